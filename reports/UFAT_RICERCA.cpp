/*
 * Searches the invoices and credit notes of a period and delivers the result three ways: a CSV, a
 * list for print, and a file of the documents found. RICERCA_FATTURE builds one FatturaRicercata
 * per document, with signed totals, payments and note, and both the CSV and the list are made from
 * that same vector. The form translates its controls into CriteriFatture, then cerca runs the
 * search and shares the vector with a print job that lays the list out later. Documents outside
 * the chosen province stay in the vector but are marked as not listed.
 */
#include "reports/UFAT_RICERCA.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileMemo.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "transport/UKIT_RICERCA_REGISTRO.h"

#include <QCheckBox>
#include <QComboBox>

#include <optional>
#include <span>
#include <string>

// Named after the unit: the sources of a batch are compiled together.
namespace fat_ricerca {

const QString NOME_CSV = QStringLiteral("RIC_FATTURE.CSV");

constexpr std::int32_t NOTE_CREDITO = 7;
constexpr std::int32_t TIPO_NOTA_CREDITO = 7; // kinds 7 and 8
constexpr int LUNGHEZZA_NOTA = 160;
constexpr double RESIDUO_IN_GRASSETTO = 1.00;

// The list: "TIMES NEW ROMAN" 9, 45 "Z" either side of the centre; the rows of
// two lines; the holder fitted to 34 "Z" and its second line to 27 from 9.5
// points; the note as it stands down to 7 points, then cut in two halves.
constexpr double CORPO = 9;
constexpr double MEZZA_LARGHEZZA = 45;
constexpr double ADATTA_DA = 9.5;
constexpr double TESTA_SOTTO = 6.2;
constexpr double LARGHEZZA_NOTA = 26;
constexpr double LARGHEZZA_TITOLARE = 34;
constexpr int LARGHEZZA_TOTALI = 12;

// The number before the page is perDataOltre, the register after which documents are sorted in by
// date; 0 means the mode offers no such sorting. Mode 14 names no registers of its own, as it
// works on a deposit.
const std::vector<dati::ModoRicercaFatture> MODI = {
    {1, "Ricerca Fatture Differite di bolle XAB", {1}, false, false, 0, "19"},
    {2, "Ricerca Fatture Differite di DDT", {2}, false, false, 0, "19"},
    {3, "Ricerca Fatture Immediate per acconti, servizi, altro", {3}, false, false, 0, "20"},
    {4, "Ricerca Fatture Accompagnatorie su CARTA FISCALE - merce in uscita dal magazzino principale", {4}, false,
     false, 0, "18"},
    {5, "Ricerca Fatture Accompagnatorie su CARTA SEMPLICE - merce in uscita dalla sede", {5}, false, false, 0, "18"},
    {7, "Ricerca Note di Credito", {7}, false, false, 0, nullptr},
    {10, "Ricerca tutte le Fatture Accompagnatorie", {4, 5}, true, false, 4, "18"},
    {14, "Ricerca Fatture Accompagnatorie su CARTA SEMPLICE fuori sede da: ", {}, false, true, 0, "18"},
    {20, "Ricerca tutte le fatture", {1, 2, 3, 4, 5}, true, false, 1, nullptr},
    {21, "Ricerca tutte le fatture e le note di credito", {1, 2, 3, 4, 5, 7}, true, false, 1, nullptr},
};

// Indexed by STATO_DOCUMENTO, so the order of the texts must follow the stored values.
const QStringList STATI_INVIO = {QStringLiteral("da inviare al cliente"), QStringLiteral("inviata tramite e-mail"),
                                 QStringLiteral("inviata per posta"), QStringLiteral("consegnata a mano"),
                                 QStringLiteral("fattura elettronica")};

bool notaDiCredito(const REC_DOCUMENTO& d)
{
    // Any kind from 7 up counts, which takes in both 7 and 8.
    return d.TIPO >= TIPO_NOTA_CREDITO;
}

QString importo(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 2, valore);
}

// What the note shows of the last payment entry.
struct UltimoPagamento {
    std::int32_t modalita = 0;
    QString conto;
    QString note;
};

// What the search keeps of a document's payments file.
struct PagamentiTrovati {
    double pagato = 0;
    double data = 0; // of the last entry
    // Empty when the document has no payments; it holds just the texts the note needs, since these
    // summaries are kept between searches.
    std::optional<UltimoPagamento> ultimo;
};

// Adds up all the entries but takes date, method and notes from the last one in the sequence,
// whatever its date: payments of 100 and then 50 give 150 with the details of the 50.
PagamentiTrovati riassumiPagamenti(std::span<const REC_DATI_DOCUMENTO> pagamenti)
{
    PagamentiTrovati t;
    for (const REC_DATI_DOCUMENTO& p : pagamenti)
        t.pagato += p.IMPORTO;
    if (!pagamenti.empty()) {
        const REC_DATI_DOCUMENTO& u = pagamenti.back();
        t.data = u.DATA_PAGAMENTO;
        t.ultimo = UltimoPagamento{u.MODALITA, u.CONTO.text().trimmed(), u.NOTE_PAGAMENTO.text().trimmed()};
    }
    return t;
}

// The province of the general data, as stored; blank without them.
std::string provinciaDeiDati(std::span<const REC_DATI_DOCUMENTO> generali)
{
    // Built once, from a cleared record, so that missing general data give the same stored bytes
    // as a blank province field.
    static const std::string nessuna = [] {
        REC_DATI_DOCUMENTO vuoti;
        AZZERA_DATI_DOCUMENTO(vuoti);
        return std::string(vuoti.PROVINCIA.bytes());
    }();
    return generali.empty() ? nessuna : std::string(generali.front().PROVINCIA.bytes());
}

QString notaRicerca(const REC_DOCUMENTO& d, double pagato, const UltimoPagamento* ultimo)
{
    // value() returns an empty text for a state outside the list, where indexing would go out of
    // range.
    QString nota = STATI_INVIO.value(d.STATO_DOCUMENTO);
    // the accompanying invoices travel with the goods
    if (d.TIPO >= 4 && d.TIPO <= 6)
        nota = QStringLiteral("inviata con la merce");
    // The order matters: no payment keeps the sending state and goes in front of it ("nessun
    // pagamento da inviare al cliente"), while a paid or part-paid invoice replaces it altogether.
    switch (d.STATO_PAGAMENTO) {
    case STATO_PAGAMENTO::NESSUNO:
        nota.prepend(QStringLiteral("nessun pagamento "));
        break;
    case STATO_PAGAMENTO::SALDO:
        nota = QStringLiteral("saldata");
        break;
    case STATO_PAGAMENTO::ACCONTO:
        nota = QStringLiteral("acconto");
        break;
    default:
        break;
    }
    // Payment details need both an amount above zero and an entry to take them from. The cut to
    // 160 characters comes last, so it can shorten them.
    if (pagato > 0 && ultimo)
        nota += MODALITA_PAGAMENTO::TESTO_STAMPA(ultimo->modalita) + ultimo->conto + QLatin1Char(' ') + ultimo->note;
    return nota.left(LUNGHEZZA_NOTA);
}

} // namespace fat_ricerca

namespace dati {

const ModoRicercaFatture& MODO_RIC_FATTURE(std::int32_t modo)
{
    return MODO_RICERCA(fat_ricerca::MODI, modo);
}

QString NUMERO_RICERCA_FATTURE(const REC_DOCUMENTO& d)
{
    // Credit notes take a fixed mark in place of the register's suffix: number 12 becomes "12/NC".
    if (fat_ricerca::notaDiCredito(d))
        return QString::number(d.NUMERO) + QStringLiteral("/NC");
    return TESTO_NUMERO_FATTURA(d.NUMERO, d.TIPO, d.MAGAZZINO_SCARICO, false, SUFFISSI_REGISTRI,
                                DepositoNelNumero::Sempre);
}

QString NOTA_RICERCA_FATTURE(const REC_DOCUMENTO& d, double pagato, const REC_DATI_DOCUMENTO* ultimo)
{
    // Treats the one record as a list of one to reuse the same extraction. The amount summed there
    // is dropped: `pagato` comes from the caller and may cover several payments.
    const std::optional<fat_ricerca::UltimoPagamento> u =
        ultimo ? fat_ricerca::riassumiPagamenti(std::span(ultimo, 1)).ultimo : std::nullopt;
    return fat_ricerca::notaRicerca(d, pagato, u ? &*u : nullptr);
}

std::vector<FatturaRicercata> RICERCA_FATTURE(const Periodo& periodo, const ModoRicercaFatture& modo,
                                              const CriteriFatture& criteri)
{
    // Before the walk, because NUMERO_RICERCA_FATTURE uses the suffixes.
    CARICA_IMPOSTAZIONI_FATTURE();
    OrdinePerData<FatturaRicercata> ordine;
    const bool perData = criteri.perData && modo.perDataOltre > 0;
    // what each document's files gave, kept while they stand as they were: a
    // search run again opens only the files that changed
    static files::FileMemo<std::string> province;
    static files::FileMemo<fat_ricerca::PagamentiTrovati> pagamenti;
    // The walk is told to read none of the three in advance; province and payments are fetched
    // below through the memos, when a document needs them.
    const LettureFattura letture{.righe = false, .generali = false, .pagamenti = false};
    PER_OGNI_FATTURA_TROVATA(periodo, modo, criteri, letture, [&](const FatturaTrovata& f) {
        using namespace fat_ricerca;
        FatturaRicercata r;
        const REC_DOCUMENTO& d = f.documento.documento;
        r.documento = d;
        // the general data only for a province asked for
        r.elencata = OGNI_PROVINCIA(criteri.provincia)
                     || PROVINCIA_SCELTA(criteri.provincia,
                                         f.generali.riassunto(f.documento, province, provinciaDeiDati));
        // A document of another province skips the costly part and keeps its default amounts, but
        // still enters the result and the file of documents. Readers of the vector must test
        // `elencata`.
        if (r.elencata) {
            r.numero = NUMERO_RICERCA_FATTURE(d);
            const TotaliFattura t = TOTALI_FATTURA_TROVATA(f.documento);
            // Credit notes are turned negative so that they reduce the sums of a mixed search: a
            // note of 100 counts as -100.
            const double segno = notaDiCredito(d) ? -1 : 1;
            r.totale = segno * t.totale;
            r.imponibile = segno * t.imponibile;
            const PagamentiTrovati p = f.pagamentiAnno.riassunto(f.documento, pagamenti, riassumiPagamenti);
            r.pagato = p.pagato;
            r.dataPagamento = p.data;
            r.nota = notaRicerca(d, r.pagato, p.ultimo ? &*p.ultimo : nullptr);
            // Strictly more than 1.00 must remain unpaid: a total of 100 with 99 paid stays plain,
            // with 98.50 paid it is bold.
            r.grassetto = r.totale - r.pagato > RESIDUO_IN_GRASSETTO;
        }
        // In mode 10 the limit is 4: documents of register 4 are appended as they come, those of
        // higher registers are inserted by date. With sorting off everything is appended in the
        // order of the walk.
        if (perData && f.documento.registro > modo.perDataOltre)
            ordine.inserisci(d.DATA, std::move(r));
        else
            ordine.accoda(d.DATA, std::move(r));
    });
    std::vector<FatturaRicercata> trovate = std::move(ordine).elenco();
    // Takes the header record of every document, listed or not, in the order of the returned
    // vector.
    files::writeRecordsOf(PERCORSO_DOCUMENTI_TROVATI(), trovate, &FatturaRicercata::documento);
    return trovate;
}

void CSV_RICERCA_FATTURE(const std::vector<FatturaRicercata>& trovate, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Numero"), QStringLiteral("Titolare"),
                      QStringLiteral("Importo"), QStringLiteral("Note pag."), QStringLiteral("Imp. pagato"),
                      QStringLiteral("Data pag.")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;;"));
    for (const FatturaRicercata& r : trovate) {
        if (!r.elencata)
            continue;
        const REC_DOCUMENTO& d = r.documento;
        csv.data(d.DATA)
            .testo(r.numero)
            .campo({d.RAGIONE_SOCIALE.trimmedBytes(), " ", d.DENOMINAZIONE_2.trimmedBytes(), " ",
                    d.PARTITA_IVA.trimmedBytes()})
            .numero(r.totale, 2)
            .testo(r.nota);
        // An unpaid document leaves amount and date empty, with the two separators that keep the
        // fields in place.
        if (r.pagato > 0)
            csv.numero(r.pagato, 2).data(r.dataPagamento);
        else
            csv.aggiungi(QStringLiteral(";;"));
        csv.fineRiga();
    }
}

// Lays out the columns, then makes one row and adds to the three sums for each listed document.
// The texts of a row and of the totals follow the order of the five columns.
ElencoStock ELENCO_RICERCA_FATTURE(const std::vector<FatturaRicercata>& trovate, const QString& titolo)
{
    using namespace fat_ricerca;
    using report::Align;
    ElencoStock elenco;
    elenco.disposizione = DISPOSIZIONE_RICERCA(CORPO, MEZZA_LARGHEZZA);
    elenco.disposizione.testaSotto = TESTA_SOTTO;
    elenco.disposizione.primaRiga = TESTA_SOTTO;
    elenco.titolo = titolo;
    const report::FontSizes adatta = ADATTA_RICERCA(ADATTA_DA);
    // the column rules at 0, 9, 44, 53, 62 and 90 "Z" from the left edge
    elenco.colonne = {{.titolo = QStringLiteral("N°Fat.\nData"), .larghezza = 9, .adatta = true, .corpi = adatta},
                      {.titolo = QStringLiteral("Titolare"),
                       .larghezza = 35,
                       .adatta = true,
                       .corpi = adatta,
                       .larghezzaAdatta = LARGHEZZA_TITOLARE},
                      {QStringLiteral("Importo"), 9, Align::Right},
                      {.titolo = QStringLiteral("Imp. pag.\nData pag."),
                       .larghezza = 9,
                       .allinea = Align::Right,
                       .allineaSotto = Align::Center},
                      {.titolo = QStringLiteral("Note"),
                       .larghezza = 28,
                       .adatta = true,
                       .corpi = report::FontSizes{CORPO, 7, 0.5},
                       .meta = adatta,
                       .larghezzaAdatta = LARGHEZZA_NOTA}};
    double totali = 0;
    double pagati = 0;
    double imponibili = 0;
    for (const FatturaRicercata& r : trovate) {
        if (!r.elencata)
            continue;
        totali += r.totale;
        pagati += r.pagato;
        imponibili += r.imponibile;
        // Comes before push_back: the current size is the index the new row is about to get.
        if (r.grassetto)
            elenco.righeInGrassetto.insert(elenco.righe.size());
        const REC_DOCUMENTO& d = r.documento;
        elenco.righe.push_back(
            {r.numero + QLatin1Char('\n') + files::formatDayCount(d.DATA),
             d.RAGIONE_SOCIALE.text().trimmed() + QLatin1Char('\n') + d.DENOMINAZIONE_2.text().trimmed(),
             importo(r.totale),
             r.pagato > 0 ? importo(r.pagato) + QLatin1Char('\n') + files::formatDayCount(r.dataPagamento) : QString(),
             r.nota});
    }
    // One entry per column, empty where there is nothing to sum; the total and taxable amounts
    // share the "Importo" column.
    elenco.totali = {QString(), QString(), TOTALI_RICERCA(totali, imponibili),
                     numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALI, 2, pagati), QString()};
    return elenco;
}

} // namespace dati

QString PERCORSO_RIC_FATTURE_CSV()
{
    return files::joinPath(CARTELLA_TEMP, fat_ricerca::NOME_CSV);
}

TFFAT_RICERCA::TFFAT_RICERCA()
    : TFRICERCA_FATTURE({.impostazioni = {.nomeForm = QStringLiteral("FFAT_RICERCA"),
                                          .titolo = QStringLiteral("Ricerca fatture"),
                                          .nomeCsv = fat_ricerca::NOME_CSV,
                                          .etichettaDal = QStringLiteral("Emesse dal"),
                                          .etichettaAl = QStringLiteral("al ")},
                         .nomeCliente = "FILTRO",
                         .clienteSuTreRighe = false,
                         .modi = fat_ricerca::MODI})
{
    ui::FieldColumn& c = filtri();
    // The index of the chosen item goes into the criteria as it is, so the order of these texts is
    // the meaning of the filter.
    STATOP = c.add(new ui::RadioGroup(QString(),
                                      {QStringLiteral("Solo le fatture senza pagamenti"),
                                       QStringLiteral("Solo le fatture saldate"),
                                       QStringLiteral("Solo le fatture con acconto"),
                                       QStringLiteral("Tutte le fatture")},
                                      1, this),
                   "STATOP", QString());
    STATOP->setItemIndex(dati::OGNI_PAGAMENTO);
    CORDINA = c.add(new QCheckBox(QStringLiteral("Ordina per data (necessita maggior tempo)"), this), "CORDINA",
                    QString());
}

void TFFAT_RICERCA::FormShow()
{
    const dati::ModoRicercaFatture& m = modo();
    // True only when 7 is the sole register; mode 21 lists it among others and keeps the payment
    // filter.
    const bool noteDiCredito = m.registri == std::vector<std::int32_t>{fat_ricerca::NOTE_CREDITO};
    STATOP->setVisible(!noteDiCredito);
    // A choice made earlier would go on filtering from the hidden group, so it is set back to all.
    if (noteDiCredito)
        STATOP->setItemIndex(dati::OGNI_PAGAMENTO);
    CORDINA->setVisible(m.perDataOltre > 0);
    TFRICERCA_FATTURE::FormShow();
}

bool TFFAT_RICERCA::leggiAltriCriteri(dati::CriteriFatture& criteri)
{
    // With nothing chosen the index is negative and the search takes every payment state.
    criteri.pagamento = STATOP->itemIndex() < 0 ? dati::OGNI_PAGAMENTO : STATOP->itemIndex();
    // A tick left on the hidden box does not count.
    criteri.perData = CORDINA->isVisible() && CORDINA->isChecked();
    return true;
}

std::unique_ptr<report::ReportJob> TFFAT_RICERCA::cerca(const Periodo& periodo, FileCsv& csv)
{
    // An empty title means that there is no result, so it is cleared before the search: if that
    // throws, elenco() returns nothing instead of the previous list.
    m_titolo.clear();
    // Shared and constant: the print job holds its own reference and keeps its data even after
    // another search replaces m_trovate.
    m_trovate = std::make_shared<const std::vector<dati::FatturaRicercata>>(
        dati::RICERCA_FATTURE(periodo, modo(), criteri()));
    dati::CSV_RICERCA_FATTURE(*m_trovate, csv);
    // Set after search and CSV have succeeded, and while CHIAGE still holds the text that
    // dopoRicerca clears.
    m_titolo = windowTitle() + QStringLiteral(" (") + CHIAGE->currentText().trimmed() + QLatin1Char(' ')
               + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QLatin1Char(')');
    // Captures copies of the pointer and the title, not the form, so the list can be built when it
    // is needed.
    return std::make_unique<StampaElencoDifferito>(
        QPageLayout::Portrait, m_titolo,
        [trovate = m_trovate, titolo = m_titolo] { return dati::ELENCO_RICERCA_FATTURE(*trovate, titolo); });
}

std::optional<ElencoStock> TFFAT_RICERCA::elenco() const
{
    if (m_titolo.isEmpty())
        return std::nullopt;
    // Builds the list afresh from the kept result, without searching again.
    return dati::ELENCO_RICERCA_FATTURE(*m_trovate, m_titolo);
}

void TFFAT_RICERCA::dopoRicerca()
{
    // Both the chosen item and the typed text are cleared, so the next search does not inherit the
    // filter.
    CHIAGE->setCurrentIndex(-1);
    CHIAGE->setCurrentText(QString());
    DALLADATA->setFocus();
}

void MOSTRA_FAT_RICERCA()
{
    ui::Form::instance<TFFAT_RICERCA>().showModal();
}
