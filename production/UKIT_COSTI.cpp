/*
 * Works out what brews cost over a period and lays the result out as a printable report. Materials
 * are first merged by code and lot, then one scan of the purchases both prices them and totals the
 * cost items of the settings, and from those totals and the litres brewed come the running-cost
 * letters A to E. A material left without a price falls back, while its line is being made, on the
 * manual loads and then on its article's average cost, so the loads must be in memory by then.
 * Fields of the material records serve as working state between these steps. The lines gathered go
 * to the page drawing, and one function runs a form's confirmation around the whole computation.
 */
#include "production/UKIT_COSTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "stock/UKIT_ACQUISTI.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "production/UKIT_COTTE_PERIODO.h"
#include "stock/UKIT_RICERCHE.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

// Discounts that together do not exceed this are no discount.
constexpr double SCONTI_MINIMI = 1e-4;
// Applies to the quantity as well as to the price.
constexpr int DECIMALI_PREZZO_NETTO = 5;
// Below this the period has no litres to spread the running costs over.
constexpr double LITRI_MINIMI = 1e-6;
// Fixed in leap years too: a period covering the whole of a leap year counts 366 days and so takes
// 366/365 of the yearly depreciation.
constexpr double GIORNI_ANNO = 365;
// A brew's movements stand in the journals of its year and of the five after it.
constexpr int ANNI_DOPO_COTTA = 5;

const QString CARATTERE_COSTI = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO_COSTI = 10;
// The left margin, in millimetres; the lines start after it by so many widths of "Z".
constexpr double MARGINE_COSTI = 10;
constexpr double RIENTRO_INTESTAZIONE = 2;
constexpr double RIENTRO_VOCE = 3;
constexpr double RIENTRO_LETTERA = 4;
// The first line stands this many line heights below the top of the page.
constexpr double PRIMA_RIGA_COSTI = 5;
// A line that would stand lower than the page less these goes to a new page.
constexpr double RIGHE_SOTTO_COSTI = 10;

// The codes `codice` gives of the records, each once, in the order first met.
template <class R, class F>
std::vector<std::string_view> codiciUnaVolta(const std::vector<R>& righe, F codice)
{
    // The views point into the records passed in, so they hold only while those records stay in
    // place and keep their codes.
    std::vector<std::string_view> codici;
    for (const R& r : righe) {
        const std::string_view c = codice(r);
        // A linear search keeps the order of first meeting without a second container; its cost
        // grows with the number of distinct codes.
        if (std::find(codici.begin(), codici.end(), c) == codici.end())
            codici.push_back(c);
    }
    return codici;
}

QString data(double giorno)
{
    return files::formatDayCount(giorno);
}

QString euro(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 2, valore);
}

} // namespace

namespace dati {

// With a price of 10, discounts of 10 and 5 and a quantity of 3, the unit price is 90 x 10 x 95 /
// 10000 = 8.55 and the amount 25.65.
double PREZZO_NETTO(const REC_DETTAGLIO& riga, int modo)
{
    if (riga.QUANTITA <= 0)
        return 0;
    double prezzo = riga.PREZZO;
    if (riga.SCONTO1 + riga.SCONTO2 > SCONTI_MINIMI)
        prezzo = (100 - riga.SCONTO1) * prezzo * (100 - riga.SCONTO2) / 10000;
    // Rounding comes after the discounts and before the product, so the amount is the rounded
    // price times the rounded quantity and is not itself rounded again.
    prezzo = numeri::ARROTONDA(prezzo, DECIMALI_PREZZO_NETTO);
    const double quantita = numeri::ARROTONDA(riga.QUANTITA, DECIMALI_PREZZO_NETTO);
    return modo == PREZZO_IMPORTO ? prezzo * quantita : prezzo;
}

// The set is created even when no code is given, and then no load is kept. The other constructors
// leave it absent, which keeps the loads of every code.
CarichiManuali::CarichiManuali(const std::vector<std::string_view>& codici)
    : m_codici(std::in_place)
{
    for (const std::string_view codice : codici)
        m_codici->emplace(codice);
}

CarichiManuali::CarichiManuali(int primo, int ultimo)
{
    leggi(primo, ultimo);
}

void CarichiManuali::leggi(int primo, int ultimo)
{
    for (int anno = primo; anno <= ultimo; ++anno) {
        // Reading a year twice would append its loads a second time, since nota does not check
        // whether the year was read.
        if (std::find(m_anniLetti.begin(), m_anniLetti.end(), anno) != m_anniLetti.end())
            continue;
        // One year per call, so that each year is marked as read only after its own journal has
        // been gone through.
        PER_OGNI_MOVIMENTO(CODICE_DEPOSITO::PRINCIPALE, anno, anno, [&](int, const REC_ARTICOLO& m) { nota(anno, m); });
        letto(anno);
    }
}

void CarichiManuali::nota(int anno, const REC_ARTICOLO& m)
{
    if (m.TIPO_MOVIMENTO != TIPO_MOVIMENTO::MANUALE || !E_UN_CARICO(m))
        return;
    // The lookup uses the trimmed bytes directly; the set compares them with its strings without
    // building one.
    if (m_codici && !m_codici->contains(m.CODICE.trimmedBytes()))
        return;
    // The map keeps the years in ascending order whatever order they are read in, and cerca relies
    // on that to find the last load.
    m_perAnno[anno].push_back({m.DATA, m.VALORE1, m.CODICE, m.LOTTO});
}

void CarichiManuali::letto(int anno)
{
    m_anniLetti.push_back(anno);
}

std::optional<double> CarichiManuali::prezzo(std::string_view codice, double dal, double al,
                                             std::optional<std::string_view> lotto) const
{
    // The widest range of years leaves the dates alone to decide.
    return cerca(codice, dal, al, lotto, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

std::optional<double> CarichiManuali::prezzo(std::string_view codice, const Periodo& periodo,
                                             std::optional<std::string_view> lotto) const
{
    return cerca(codice, periodo.dal, periodo.al, lotto, periodo.annoDal, periodo.annoAl);
}

// Each load that fits replaces the price found before it, so the last one wins unless the lot
// stops the search. With loads at 2.10 for lot A, 2.30 for lot B and 2.50 for lot C, asking for
// lot B gives 2.30, while asking for lot D or for no lot gives 2.50.
std::optional<double> CarichiManuali::cerca(std::string_view codice, double dal, double al,
                                            std::optional<std::string_view> lotto, int primoAnno,
                                            int ultimoAnno) const
{
    std::optional<double> prezzo;
    for (const auto& [anno, carichi] : m_perAnno) {
        // The year is that of the journal, not of the load's date: a load dated within the window
        // but filed in a journal outside these years is passed over.
        if (anno < primoAnno || anno > ultimoAnno)
            continue;
        for (const Carico& c : carichi) {
            // The tolerance widens the window at both ends, so that a small fraction in a stored
            // day does not shut out a load of the first or last day.
            if (c.codice.trimmedBytes() != codice || c.data < dal - TOLLERANZA_GIORNO
                || c.data > al + TOLLERANZA_GIORNO)
                continue;
            prezzo = c.prezzo;
            // A blank lot passed by the caller still counts as a lot: it ends the search at the
            // first load whose lot is blank too. Only a missing optional turns this test off.
            if (lotto && c.lotto.trimmedBytes() == *lotto)
                return prezzo;
        }
    }
    return prezzo;
}

IndiceCodifiche& ArticoliCosti::indice()
{
    if (!m_indice)
        m_indice.emplace();
    return *m_indice;
}

// The keys of the map are the caller's own views, not copies, so the storage behind `codici` must
// outlive the map returned.
std::unordered_map<std::string_view, Codifica> CODIFICHE_DEI_CODICI(const std::vector<std::string_view>& codici)
{
    std::unordered_map<std::string_view, Codifica> trovate;
    if (codici.empty())
        return trovate;
    // Repeated codes collapse here, which lets the scan compare the number found with the number
    // of distinct codes sought.
    const std::unordered_set<std::string_view> cercati(codici.begin(), codici.end());
    // the first article of each code, as the article index keeps it
    std::vector<REC_ARTICOLO> articoli;
    files::RecordFile<REC_ARTICOLO>(FILE_CODIFICHE(), files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& a) {
            const auto cercato = cercati.find(a.CODICE.trimmedBytes());
            if (cercato != cercati.end() && !trovate.contains(*cercato)) {
                // An empty entry holds the place at the first sighting: later articles of the same
                // code are skipped and the size of the map counts the codes found.
                trovate.emplace(*cercato, Codifica{});
                articoli.push_back(a);
            }
            // Ends the scan as soon as each code has its article; a code that is no article makes
            // it run to the end of the file.
            return trovate.size() < cercati.size();
        });
    // The descriptions are loaded once the scan is over. Each key already exists, so the
    // assignment replaces only the value and the key stays the caller's view; a key inserted here
    // would point into `articoli`, which ends with this function.
    for (const REC_ARTICOLO& a : articoli)
        trovate[a.CODICE.trimmedBytes()] = Codifica{trimmed(a), dati::CARICA_DESCRIZIONE(a)};
    return trovate;
}

// The sources are tried in order of preference, and a price counts as found from
// PREZZO_NON_TROVATO upwards. The material record itself is not changed, so the price is worked
// out again at each call.
double PREZZO_MATERIA(const REC_ARTICOLO& materia, const CarichiManuali& carichi, ArticoliCosti& articoli,
                      const Periodo& periodo)
{
    double prezzo = materia.SCADENZA;
    if (prezzo >= PREZZO_NON_TROVATO)
        return prezzo;
    // A purchase of the very lot can still leave a price of 0, for instance with a discount of
    // 100. The loads are then skipped and the average cost is the next source.
    if (materia.NUMERO != 1) {
        if (const auto caricato = carichi.prezzo(materia.CODICE.trimmedBytes(), periodo, materia.LOTTO.trimmedBytes()))
            prezzo = *caricato;
    }
    // Also reached when a manual load was found but carries no price.
    if (prezzo < PREZZO_NON_TROVATO) {
        const Codifica codifica = articoli.indice().codifica(materia.CODICE.trimmedBytes());
        if (codifica.articolo)
            prezzo = codifica.descrizione.PREZZO;
    }
    return prezzo;
}

bool IMPOSTAZIONI_COSTI_VUOTE()
{
    return files::RecordFile<REC_ARTICOLO>(FILE_COSTI_PRODUZIONE(), files::RecordFileBase::IfMissing::ReadEmpty)
               .count()
           == 0;
}

// The settings stand on the last record, which is a cost item like the others: it enters `voci`
// too, and adding a record after it changes where the three values are read from.
ImpostazioniCosti ImpostazioniCosti::LEGGI()
{
    ImpostazioniCosti impostazioni;
    const std::vector<REC_ARTICOLO> righe =
        files::readRecords<REC_ARTICOLO>(FILE_COSTI_PRODUZIONE());
    for (const REC_ARTICOLO& r : righe)
        impostazioni.voci.push_back({r, 0});
    if (!righe.empty()) {
        impostazioni.ammortamento = righe.back().DATA;
        impostazioni.altriCosti = righe.back().VALORE1;
        impostazioni.accisa = righe.back().VALORE2;
    }
    return impostazioni;
}

std::vector<std::string_view> ImpostazioniCosti::codici() const
{
    return codiciUnaVolta(voci, [](const VoceCosto& v) { return v.articolo.CODICE.trimmedBytes(); });
}

// Stops at the first item of the code. An item repeated in the settings keeps a total of 0, so the
// same purchase is not counted twice in B.
void ImpostazioniCosti::conta(const REC_DETTAGLIO& riga)
{
    for (VoceCosto& v : voci) {
        if (equalTrimmed(v.articolo.CODICE, riga.CODICE)) {
            v.totale += PREZZO_NETTO(riga, PREZZO_IMPORTO);
            return;
        }
    }
}

// The pointer returned points into the vector and is good only until the next record is appended.
// nullptr means the quantity was merged into an existing record, not that something failed.
REC_ARTICOLO* MaterieCosto::unisci(const REC_ARTICOLO& movimento)
{
    for (REC_ARTICOLO& r : m_righe) {
        if (equalTrimmed(r.CODICE, movimento.CODICE) && equalTrimmed(r.LOTTO, movimento.LOTTO)) {
            r.QUANTITA += movimento.QUANTITA;
            return nullptr;
        }
    }
    REC_ARTICOLO r = movimento;
    // These four fields are reused for pricing, so the movement's own values must go: a leftover
    // DATA would make offri refuse earlier purchases, and a leftover NUMERO of 1 would pass for a
    // price already fixed by the lot.
    r.DATA = 0;
    r.VALORE1 = 0;
    r.SCADENZA = 0;
    r.NUMERO = 0;
    m_righe.push_back(r);
    return &m_righe.back();
}

// With records of one code for lots A, B and C, a line of lot B dated 100 prices A and B, fixes B
// and stops before C. A line of lot C dated 90 then skips A, priced by a later document, and B,
// already fixed, and prices and fixes C.
void MaterieCosto::offri(const REC_DETTAGLIO& riga, double data)
{
    const std::string_view codice = riga.CODICE.trimmedBytes();
    for (REC_ARTICOLO& r : m_righe) {
        // Only an earlier date is refused: of two documents of the same day, the one offered later
        // prevails.
        if (r.CODICE.trimmedBytes() != codice || r.NUMERO != 0 || data < r.DATA)
            continue;
        r.SCADENZA = PREZZO_NETTO(riga, PREZZO_UNITARIO);
        r.DATA = data;
        if (r.LOTTO.trimmedBytes() == riga.LOTTO.trimmedBytes()) {
            r.NUMERO = 1;
            break;
        }
    }
}

std::vector<std::string_view> MaterieCosto::codici() const
{
    return codiciUnaVolta(m_righe, [](const REC_ARTICOLO& r) { return r.CODICE.trimmedBytes(); });
}

std::vector<int> ANNI_DEL_PERIODO(const Periodo& periodo)
{
    std::vector<int> anni;
    for (int anno = periodo.annoDal; anno <= periodo.annoAl; ++anno)
        anni.push_back(anno);
    return anni;
}

void PER_OGNI_ACQUISTO(const std::vector<int>& anni, const std::vector<std::string_view>& codici,
                       const std::function<void(const RigaAcquisto& riga)>& riga,
                       const std::function<void(int anno)>& primaDellAnno)
{
    // Without codes no register is opened, and `primaDellAnno` is not called either.
    if (codici.empty())
        return;
    const std::unordered_set<std::string_view> cercati(codici.begin(), codici.end());
    const std::vector<Registro> registri = REGISTRI_ACQUISTO(REGISTRI_FATTURE_ACQUISTO);
    for (const int anno : anni) {
        if (primaDellAnno)
            primaDellAnno(anno);
        PER_OGNI_DOCUMENTO(anno, registri, [&](const DocumentoAcquisto& d) {
            for (const REC_DETTAGLIO& r : d.righe) {
                if (cercati.contains(r.CODICE.trimmedBytes()))
                    riga({&d, &r});
            }
        });
    }
}

// The codes gathered are views into the materials and the settings. They stay good through the
// scan because offri and conta change prices and totals, never a code or the number of records.
void SCANSIONE_ACQUISTI(const Periodo& periodo, const std::vector<std::pair<std::int32_t, MaterieCosto*>>& materie,
                        ImpostazioniCosti& impostazioni)
{
    // only the lines of the materials' and the items' codes can change them
    std::vector<std::string_view> codici = impostazioni.codici();
    for (const auto& [classe, elenco] : materie) {
        for (const std::string_view codice : elenco->codici())
            codici.push_back(codice);
    }
    PER_OGNI_ACQUISTO(ANNI_DEL_PERIODO(periodo), codici, [&](const RigaAcquisto& r) {
        const REC_DETTAGLIO& riga = *r.riga;
        const double giorno = r.documento->documento.DATA;
        if (giorno < periodo.dal || giorno > periodo.al || riga.PREZZO <= 0)
            return;
        // Service lines go to the cost items alone, even if `materie` had an entry of that class;
        // likewise a line of another class adds nothing to a cost item that has its code.
        if (riga.TIPO_ARTICOLO == TIPO_ARTICOLO::SV) {
            impostazioni.conta(riga);
            return;
        }
        // No stop at the first match: materials held in several lists of the same class are all
        // offered the line.
        for (const auto& [classe, elenco] : materie) {
            if (riga.TIPO_ARTICOLO == classe)
                elenco->offri(riga, giorno);
        }
    });
}

std::vector<REC_ARTICOLO> COTTE_DEL_PERIODO(const Periodo& periodo)
{
    std::vector<REC_ARTICOLO> cotte;
    for (const CottaAnno& c : COTTE_DEGLI_ANNI(periodo.annoDal, periodo.annoAl))
        cotte.push_back(c.cotta);
    return cotte;
}

// `carichi` should not have read these years already, because the loads are appended without a
// check. Marking them as read at the end makes a later leggi skip them.
void PER_OGNI_MOVIMENTO_DELLA_COTTA(std::int32_t numero, int anno, CarichiManuali& carichi,
                                    const std::function<void(const REC_ARTICOLO& movimento)>& movimento)
{
    const QString annoCotta = QString::number(anno);
    PER_OGNI_MOVIMENTO(CODICE_DEPOSITO::PRINCIPALE, anno, anno + ANNI_DOPO_COTTA, [&](int a, const REC_ARTICOLO& m) {
        // Must come before the test on the number: a manual load does not belong to this brew, yet
        // it may price one of its materials.
        carichi.nota(a, m);
        if (m.NUMERO != numero)
            return;
        // For brew 12 of 2023, an addition filed in January 2024 that carries a brew date of
        // December 2023 is taken, while one carrying a date of 2024 belongs to brew 12 of 2024.
        const bool dellaCotta = m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::AGGIUNTA_COTTA ? ANNO_DI(m.VALORE2) == annoCotta
                                                                                    : m.ANNO == anno;
        if (dellaCotta)
            movimento(m);
    });
    for (int a = anno; a <= anno + ANNI_DOPO_COTTA; ++a)
        carichi.letto(a);
}

// With 1000 litres, cost items for 500, a yearly depreciation of 3650, a period of 30 days and
// other costs of 0.20 a litre, C is 3650 / 365 x 30 = 300 and E is (500 + 300) / 1000 + 0.20 =
// 1.00.
CostiFunzionamento COSTI_FUNZIONAMENTO(const Periodo& periodo, const std::vector<REC_ARTICOLO>& cotte,
                                       const ImpostazioniCosti& impostazioni)
{
    CostiFunzionamento c;
    for (const REC_ARTICOLO& cotta : cotte) {
        if (cotta.DATA >= periodo.dal && cotta.DATA <= periodo.al)
            c.A += cotta.QUANTITA;
    }
    for (const VoceCosto& v : impostazioni.voci) {
        // The same test picks the items printed by RIGHE_FUNZIONAMENTO, so the lines shown add up
        // to B.
        if (v.totale > 0)
            c.B += v.totale;
    }
    // The first and the last day both count, hence the 1 added: a period of a single day bears one
    // day of depreciation.
    c.C = impostazioni.ammortamento / GIORNI_ANNO * (periodo.al - periodo.dal + 1);
    c.D = impostazioni.altriCosti;
    // Without litres E stays 0 instead of dividing by zero, so callers ask SENZA_COTTE before they
    // use it.
    if (!SENZA_COTTE(c))
        c.E = ((c.B + c.C) / c.A) + c.D;
    return c;
}

bool SENZA_COTTE(const CostiFunzionamento& costi)
{
    return costi.A < LITRI_MINIMI;
}

std::optional<FunzionamentoPeriodo>
FUNZIONAMENTO_DEL_PERIODO(const Periodo& periodo,
                          const std::vector<std::pair<std::int32_t, MaterieCosto*>>& materie)
{
    // The order matters: the settings give the codes to look for, the scan fills the items'
    // totals, and only then can B be summed. The materials are priced along the way even when the
    // period turns out to have no brews and nothing is returned.
    FunzionamentoPeriodo f{ImpostazioniCosti::LEGGI(), {}};
    SCANSIONE_ACQUISTI(periodo, materie, f.impostazioni);
    f.costi = COSTI_FUNZIONAMENTO(periodo, COTTE_DEL_PERIODO(periodo), f.impostazioni);
    if (SENZA_COTTE(f.costi))
        return std::nullopt;
    return f;
}

} // namespace dati

// Three outcomes are told apart: a failed computation, which leaves the form and `stampate` as
// they were; one without brews, which shows the message; and one with lines, which opens the
// preview. The last two reset the form.
void CONFERMA_COSTI(ui::Form& form, const std::function<std::optional<std::vector<RigaCosto>>()>& calcola,
                    std::vector<RigaCosto>& stampate, const std::function<void()>& azzera)
{
    form.setUntouched(true);
    std::optional<std::vector<RigaCosto>> righe;
    const bool calcolato = OPERAZIONE_PROTETTA([&] {
        // Lives only inside the protected step, so the hourglass is gone before a preview or a
        // message appears.
        const ui::WaitCursor clessidra;
        righe = calcola();
    });
    if (calcolato) {
        if (righe) {
            // Copied before the lines are moved into the print job; in the opposite order the
            // caller would be left with an emptied vector.
            stampate = *righe;
            StampaCosti stampa(std::move(*righe));
            // Protected on its own: a failure of the preview does not undo the computation, so the
            // lines stay in `stampate` and the form is still reset.
            OPERAZIONE_PROTETTA([&] { report::preview(stampa); });
        } else {
            ui::information(QStringLiteral("Nel periodo richiesto non ci sono cotte"));
        }
        azzera();
    }
    form.setUntouched(false);
}

QString FILE_MATERIE_PRIME_COSTO()
{
    return FILE_TEMP(QStringLiteral("MATERIEPRIME.DAT"));
}

QString TESTO_PERIODO_COSTI(const Periodo& periodo)
{
    return QStringLiteral(" dal ") + data(periodo.dal) + QStringLiteral(" al ") + data(periodo.al);
}

// Only appends, so the caller decides what stands before and after. The letters are printed as
// already computed, and the total E can be followed from the lines above it.
void RIGHE_FUNZIONAMENTO(const QString& dalAl, const dati::FunzionamentoPeriodo& funzionamento,
                         const QString& etichettaA, const QString& intestazione, std::vector<RigaCosto>& righe)
{
    using P = RigaCosto::Posto;
    const dati::CostiFunzionamento& costi = funzionamento.costi;
    const dati::ImpostazioniCosti& impostazioni = funzionamento.impostazioni;
    righe.push_back({P::Lettera, etichettaA + dalAl + QStringLiteral(": ") + numeri::FORMATTA_NUMERO(0, 0, costi.A)
                                     + QStringLiteral(" Lt")});
    righe.push_back({P::Intestazione, intestazione + dalAl + QStringLiteral(":")});
    for (const dati::VoceCosto& v : impostazioni.voci) {
        if (v.totale > 0)
            righe.push_back({P::Voce, QStringLiteral("(€ ") + euro(v.totale) + QStringLiteral(") - ")
                                          + v.articolo.CODICE.text().trimmed() + QLatin1Char(' ')
                                          + v.articolo.DESCRIZIONE.text().trimmed()});
    }
    righe.push_back({P::Lettera, QStringLiteral(" - B) Totali costi IVA esclusa") + dalAl + QStringLiteral(": ")
                                     + euro(costi.B) + QStringLiteral(" €")});
    righe.push_back({P::Lettera, QStringLiteral(" - C) Ammortamento impianti") + dalAl + QStringLiteral(": ")
                                     + euro(costi.C) + QStringLiteral(" €")});
    righe.push_back({P::Lettera, QStringLiteral(" - D) Altri costi di funzionamento per ogni litro prodotto: ")
                                     + numeri::FORMATTA_NUMERO(0, 5, costi.D) + QStringLiteral(" €")});
    righe.push_back(
        {P::Lettera, QStringLiteral(" - E) Totale costi di funzionamento per ogni litro prodotto: ((B+C) / A)+ D = ")
                         + numeri::FORMATTA_NUMERO(0, 5, costi.E) + QStringLiteral(" €")});
}

double RIGHE_MATERIE(const dati::MaterieCosto& materie, const dati::CarichiManuali& carichi,
                     dati::ArticoliCosti& articoli, const Periodo& periodo, std::vector<RigaCosto>& righe)
{
    double totale = 0;
    for (const REC_ARTICOLO& m : materie.righe()) {
        // Materials with no quantity are dropped before pricing, so they cannot cause the loads to
        // be searched or the article index to be built.
        if (m.QUANTITA <= 0)
            continue;
        const double prezzo = dati::PREZZO_MATERIA(m, carichi, articoli, periodo);
        // The sum uses the price as found, not the text printed on the line.
        totale += m.QUANTITA * prezzo;
        righe.push_back({RigaCosto::Posto::Voce, RIGA_MATERIA(m, prezzo)});
    }
    return totale;
}

// Only writes the computation out: `importo` must already be the result. An excise of 3 on 1000
// litres at 12 degrees Plato is 3 x (1000 / 100 x 12) = 360.
QString CALCOLO_ACCISA(double accisa, const QString& litri, double plato, double importo)
{
    return QStringLiteral("(") + numeri::FORMATTA_NUMERO(0, 3, accisa) + QStringLiteral("€ x (") + litri
           + QStringLiteral(" / 100 x °Pl ") + numeri::FORMATTA_NUMERO(0, 1, plato) + QStringLiteral(")= ")
           + numeri::FORMATTA_NUMERO(0, 2, importo) + QStringLiteral(" €");
}

QString RIGA_MATERIA(const REC_ARTICOLO& materia, double prezzo)
{
    return QStringLiteral("(€ ") + numeri::FORMATTA_NUMERO(0, 0, prezzo) + QStringLiteral(" x ")
           + materia.UNITA_MISURA.text().trimmed() + QLatin1Char(' ') + numeri::FORMATTA_NUMERO(0, 0, materia.QUANTITA)
           + QStringLiteral(") - ") + materia.CODICE.text().trimmed() + QLatin1Char(' ')
           + materia.DESCRIZIONE.text().trimmed();
}

StampaCosti::StampaCosti(std::vector<RigaCosto> righe)
    : m_righe(std::move(righe))
{
}

QString StampaCosti::previewTitle() const
{
    // Stops at the first title; a report without one gets an empty preview title.
    for (const RigaCosto& r : m_righe)
        if (r.posto == RigaCosto::Posto::Titolo)
            return r.testo.trimmed();
    return {};
}

// The line height and the width of "Z" are measured once, in the regular weight, and serve all the
// pages, so bold lines keep the same indents and spacing.
void StampaCosti::draw(report::ReportCanvas& canvas)
{
    canvas.setFont(CARATTERE_COSTI, CORPO_COSTI);
    const double riga = canvas.lineHeight();
    const double zeta = canvas.textWidth(QStringLiteral("Z"));
    const double fondo = canvas.pageHeight() - RIGHE_SOTTO_COSTI * riga;
    double y = PRIMA_RIGA_COSTI * riga;
    for (const RigaCosto& r : m_righe) {
        // Tested before drawing, so no empty page follows the last line. With a page 297 high and
        // lines of 4, the limit is 257: lines stand from 20 to 256, 60 to a page, and the next, at
        // 260, opens a new one.
        if (y > fondo) {
            canvas.newPage();
            // The font is set again for the new page, so that its lines match the measures taken
            // on the first.
            canvas.setFont(CARATTERE_COSTI, CORPO_COSTI);
            y = PRIMA_RIGA_COSTI * riga;
        }
        // Set for each line, so a bold line does not pass its weight on to the next.
        canvas.setBold(r.grassetto);
        switch (r.posto) {
        case RigaCosto::Posto::Titolo:
            canvas.drawText(canvas.pageWidth() / 2, y, r.testo, report::Align::Center);
            break;
        case RigaCosto::Posto::Intestazione:
            canvas.drawText(MARGINE_COSTI + RIENTRO_INTESTAZIONE * zeta, y, r.testo);
            break;
        case RigaCosto::Posto::Voce:
            canvas.drawText(MARGINE_COSTI + RIENTRO_VOCE * zeta, y, r.testo);
            break;
        case RigaCosto::Posto::Lettera:
            canvas.drawText(MARGINE_COSTI + RIENTRO_LETTERA * zeta, y, r.testo);
            break;
        }
        y += riga;
    }
    canvas.setBold(false);
}
