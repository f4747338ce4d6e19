/*
 * Rebuilds the warehouse stock of a period from the movement journals: what was there before the
 * first day, what came in, what went out and what is left. RigheGiacenzePeriodo sums the movements
 * per code, or per code and lot, and hands back records whose DATA, VALORE1 and VALORE2 carry
 * opening, loads and unloads. RIGHE_GIACENZE_PERIODO turns these into rounded rows, from which
 * both the CSV and the printout are made. The form keeps its candidate products in a work file,
 * where ANNO is the mark of a chosen one. A search reads that choice first, counts, builds the
 * outputs and only then resets the form.
 */
#include "stock/UPROD_GIACENZE_PERIODO.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/UKIT_RICERCHE.h"
#include "stock/UPROD_SCEGLI_PRODOTTI_GIACENTI.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>

namespace giacenze_periodo {

// The raw-material list with notes uses the same file name, so the file holds whichever of the two
// lists was written last.
const QString NOME_CSV = QStringLiteral("GIAC_MOV.CSV");
// Also the width of the code inside the key built by RigheGiacenzePeriodo::conta. The code's bytes
// are copied into that space, so this must not be smaller than the longest code a record can hold.
constexpr int LUNGHEZZA_CODICE = 20;
// A row whose opening, loads and unloads are each this near zero moved nothing.
constexpr double QUASI_ZERO = 0.00001;
// Shared by the rounding of the rows, the totals and the CSV; changing it in one place only would
// make them disagree.
constexpr int DECIMALI = 5;
// "TOTALI" starts this many widths of "Z" from the table's left edge.
constexpr double POSIZIONE_TOTALI = 97;
// The title's baseline, in line heights from the top of the page.
constexpr double RIGA_TITOLO = 6;

QString testo(std::string_view byte)
{
    return files::fromCp1252(byte);
}

QString data(double giorni)
{
    return files::formatDayCount(giorni);
}

} // namespace giacenze_periodo

// One text per class in ascending order, so that the list index can serve as the class number: the
// packs, class 6, stand at index 6. The form compares the index with TIPO_ARTICOLO, hence no class
// may be skipped, and "TUTTI" takes the place of the number that stands for all classes.
QStringList CLASSI_GIACENZE_PERIODO()
{
    QStringList classi;
    for (std::int32_t classe = TIPO_ARTICOLO::MP; classe <= TIPO_ARTICOLO::CB; ++classe) {
        if (classe == GIACENZE_PERIODO_TUTTE_LE_CLASSI)
            classi << QStringLiteral("TUTTI");
        else if (classe == TIPO_ARTICOLO::CB)
            classi << QStringLiteral("Composizioni - Confezioni di Unità");
        else
            classi << TIPO_ARTICOLO::DESCRIZIONE(classe);
    }
    return classi;
}

// The day of printing is appended after the deposit has been worked in, so it closes the title in
// both cases.
QString TITOLO_GIACENZE_PERIODO(const Periodo& periodo, bool conDeposito, const QDate& oggi)
{
    const QString titolo = QStringLiteral("Giacenze di magazzino per il periodo di riferimento dal ") + giacenze_periodo::data(periodo.dal)
                           + QStringLiteral(" al ") + giacenze_periodo::data(periodo.al);
    return (conDeposito ? TITOLO_CON_DEPOSITO(titolo) : titolo) + QStringLiteral(" (stampa del ")
           + oggi.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')');
}

namespace dati {

RigheGiacenzePeriodo::RigheGiacenzePeriodo(double dal, double al, bool perLotto)
    : m_dal(dal)
    , m_al(al)
    , m_perLotto(perLotto)
{
}

// Adds one movement to the row of its key. For a period from day 100 to day 200, a load of 10 on
// day 90 and an unload of 3 on day 95 give an opening of 7; a load of 5 on day 150 and an unload
// of 2 on day 200 go to loads and unloads. Both end days belong to the period, and the final stock
// is 7 + 5 - 2 = 10.
void RigheGiacenzePeriodo::conta(const REC_ARTICOLO& m)
{
    if (m.DATA > m_al)
        return;
    // The key: the code blank-padded to its capacity, byte for byte, then with
    // a lot its trimmed bytes after a NUL.
    constexpr std::size_t codice = giacenze_periodo::LUNGHEZZA_CODICE;
    // Room for the longest key: the padded code, the NUL and a lot that fills its field.
    char chiave[codice + 1 + decltype(m.LOTTO)::capacity];
    // Padding gives the code a fixed width, so trailing blanks make no difference and the lot
    // starts at the same place in every key. A code of 5 characters with the lot "L7" makes a key
    // of 20 + 1 + 2 = 23 bytes.
    std::memset(chiave, ' ', codice);
    std::memcpy(chiave, m.CODICE.C, m.CODICE.length());
    std::size_t lunghezza = codice;
    if (m_perLotto) {
        const std::string_view lotto = m.LOTTO.trimmedBytes();
        chiave[lunghezza++] = '\0';
        std::memcpy(chiave + lunghezza, lotto.data(), lotto.size());
        lunghezza += lotto.size();
    }
    // `posto` is the position of the row, either the one found or the one about to be added.
    const auto [posto, nuova] = m_perChiave.insert({chiave, lunghezza}, m_righe.size());
    // Rows and sums grow together, so one position serves both vectors. The row keeps the fields
    // of the first movement met, which makes the reading order matter for whatever is not summed.
    if (nuova) {
        m_righe.push_back(m);
        m_somme.emplace_back();
    }
    // Taken only after a possible emplace_back, which could move the sums and leave an earlier
    // reference dangling.
    Somme& somme = m_somme[posto];
    // front() on an empty view is undefined, so an empty field is read as a blank.
    const char direzione = m.EAN13.bytes().empty() ? ' ' : m.EAN13.bytes().front();
    if (m.DATA >= m_dal)
        (direzione == TIPO_CARICO::CARICO ? somme.carichi : somme.scarichi) += m.QUANTITA;
    else
        somme.apertura += direzione == TIPO_CARICO::SCARICO ? -m.QUANTITA : m.QUANTITA;
}

std::vector<REC_ARTICOLO> RigheGiacenzePeriodo::righe() const
{
    // A new row went after every row of its code or a smaller one: a stable sort
    // by code gives that order.
    std::vector<std::size_t> ordine(m_righe.size());
    // Positions are sorted instead of rows, because the sums lie in a second vector that has to
    // follow the same order. Rows met as B, A, B, A come out in the order 1, 3, 0, 2.
    std::iota(ordine.begin(), ordine.end(), std::size_t{0});
    std::stable_sort(ordine.begin(), ordine.end(), [this](std::size_t a, std::size_t b) {
        return files::comparePadded(m_righe[a].CODICE, m_righe[b].CODICE) < 0;
    });
    std::vector<REC_ARTICOLO> righe;
    righe.reserve(ordine.size());
    for (const std::size_t i : ordine) {
        // Works on a copy, so the counter keeps the first movements as they were. From here on
        // DATA is a quantity and no longer a day.
        REC_ARTICOLO& riga = righe.emplace_back(m_righe[i]);
        riga.DATA = m_somme[i].apertura;
        riga.VALORE1 = m_somme[i].carichi;
        riga.VALORE2 = m_somme[i].scarichi;
    }
    return righe;
}

namespace {

// The movements of the journals of PRIMO_ANNO_GIORNALI up to `annoAl`: in
// each year the journals of the deposits in the order given.
void perOgniMovimentoDal2014(int annoAl, const std::vector<std::int32_t>& depositi,
                             const std::function<void(const REC_ARTICOLO&)>& movimento)
{
    // Fetched once and lent to every call below, so it has to outlive the loops.
    const files::FolderNames giornali = GIORNALI_DEL_MAGAZZINO();
    // Starts from the first journal year even for a recent period, since the opening stock is the
    // sum of everything before it. An `annoAl` before that year gives no movements at all.
    for (int anno = PRIMO_ANNO_GIORNALI; anno <= annoAl; ++anno) {
        // One year at a time, so that all deposits of a year come before the next year. Handing
        // over the whole range of years per deposit would change which movement of a code is met
        // first.
        for (const std::int32_t deposito : depositi)
            PER_OGNI_MOVIMENTO(deposito, anno, anno, [&](int, const REC_ARTICOLO& m) { movimento(m); }, &giornali);
    }
}

// GIACENZE_MP_NOTE writes a file of the same name with REC_DETTAGLIO records, so the record layout
// in it depends on which count ran last.
std::vector<REC_ARTICOLO> scriviGiacenzeMovTmp(const RigheGiacenzePeriodo& conteggio)
{
    std::vector<REC_ARTICOLO> righe = conteggio.righe();
    files::writeRecords(FILE_TEMP(QStringLiteral("GIACENZE_MOV.TMP")), righe);
    return righe;
}

} // namespace

// Without a value `scelti` lets every code through, whereas a set that is present but empty would
// let none through.
std::vector<REC_ARTICOLO> GIACENZE_PERIODO(std::int32_t deposito, const Periodo& periodo,
                                           const std::optional<std::set<std::string>>& scelti, bool senzaLotto)
{
    RigheGiacenzePeriodo conteggio(periodo.dal, periodo.al, true);
    perOgniMovimentoDal2014(periodo.annoAl, {deposito}, [&](const REC_ARTICOLO& m) {
        if (scelti && !scelti->contains(std::string(m.CODICE.trimmedBytes())))
            return;
        if (!senzaLotto) {
            conteggio.conta(m);
            return;
        }
        // Blanking the lot in a copy merges all lots of a code under one key and also leaves the
        // row's LOTTO blank. Counting without lots would merge them too, but the row would then
        // show the lot of its first movement.
        REC_ARTICOLO senza = m;
        senza.LOTTO.blank();
        conteggio.conta(senza);
    });
    return scriviGiacenzeMovTmp(conteggio);
}

std::vector<REC_ARTICOLO> GIACENZE_PERIODO_DEPOSITI(const std::vector<std::int32_t>& depositi,
                                                    const Periodo& periodo)
{
    // Each journal once, whatever the list holds twice; the main warehouse last.
    std::vector<std::int32_t> giornali;
    // A journal read twice would double its quantities. The list 3, 1, 3, 0 gives the journals 3
    // and 1, followed by the main warehouse, which is read even when the list is empty.
    for (const std::int32_t d : depositi) {
        if (d > 0 && std::find(giornali.begin(), giornali.end(), d) == giornali.end())
            giornali.push_back(d);
    }
    giornali.push_back(CODICE_DEPOSITO::PRINCIPALE);
    // Keyed by code alone, so the movements of one article add up across all deposits.
    RigheGiacenzePeriodo conteggio(periodo.dal, periodo.al, false);
    perOgniMovimentoDal2014(periodo.annoAl, giornali, [&](const REC_ARTICOLO& m) { conteggio.conta(m); });
    return scriviGiacenzeMovTmp(conteggio);
}

} // namespace dati

// Drops rows that moved nothing, codes that are no article and articles of another class, then
// computes the final stock and its litres. A row with loads of 10 and unloads of 10 stays,
// although its final stock is 0.
std::vector<RigaGiacenzaPeriodo> RIGHE_GIACENZE_PERIODO(const std::vector<REC_ARTICOLO>& righe, int classe)
{
    const auto vicinoAZero = [](double v) { return std::fabs(v) <= giacenze_periodo::QUASI_ZERO; };
    dati::IndiceCodifiche codifiche;
    std::vector<RigaGiacenzaPeriodo> mostrate;
    for (const REC_ARTICOLO& r : righe) {
        if (vicinoAZero(r.DATA) && vicinoAZero(r.VALORE1) && vicinoAZero(r.VALORE2))
            continue;
        const REC_ARTICOLO* articolo = codifiche.articolo(r.CODICE.trimmedBytes());
        if (!articolo || (classe != GIACENZE_PERIODO_TUTTE_LE_CLASSI && articolo->TIPO_ARTICOLO != classe))
            continue;
        const double litriUnitari = dati::LITRI_UNITARI(codifiche, *articolo);
        const REC_DETTAGLIO descrizione = codifiche.codifica(r.CODICE.trimmedBytes()).descrizione;
        RigaGiacenzaPeriodo riga;
        riga.codice = giacenze_periodo::testo(r.CODICE.trimmedBytes());
        riga.lotto = giacenze_periodo::testo(r.LOTTO.trimmedBytes());
        riga.descrizione = giacenze_periodo::testo(descrizione.DESCRIZIONE.trimmedBytes());
        riga.unita = giacenze_periodo::testo(descrizione.UNITA_MISURA.trimmedBytes());
        // as shown, so that every total is the sum of the rows shown
        riga.iniziale = numeri::ARROTONDA(r.DATA, giacenze_periodo::DECIMALI);
        riga.carichi = numeri::ARROTONDA(r.VALORE1, giacenze_periodo::DECIMALI);
        riga.scarichi = numeri::ARROTONDA(r.VALORE2, giacenze_periodo::DECIMALI);
        // Built from the rounded parts, so the row adds up as shown: 0.000004 and 1.000004 are
        // shown as 0 and 1 and give 1, while their exact sum would round to 1.00001. The outer
        // rounding removes what binary addition leaves behind.
        riga.finale = numeri::ARROTONDA(riga.iniziale + riga.carichi - riga.scarichi, giacenze_periodo::DECIMALI);
        // Starts from the rounded final stock: 12 units of 0.33 litres give 3.96.
        riga.litri = numeri::ARROTONDA(riga.finale * litriUnitari, giacenze_periodo::DECIMALI);
        mostrate.push_back(riga);
    }
    return mostrate;
}

void SCRIVI_CSV_GIACENZE_PERIODO(const std::vector<RigaGiacenzaPeriodo>& righe, bool conLotto, FileCsv& csv)
{
    QStringList titoli = {QStringLiteral("Articolo"), QStringLiteral("Descrizione"), QStringLiteral("U.M."),
                          QStringLiteral("Iniziale"), QStringLiteral("Carichi"), QStringLiteral("Scarichi"),
                          QStringLiteral("Quantità finale"), QStringLiteral("Litri finali")};
    // Goes to index 1, right after the code, where the loop below writes the lot; the two must
    // change together.
    if (conLotto)
        titoli.insert(1, QStringLiteral("Lotto"));
    // The number of semicolons is fixed for each layout and does not follow the number of titles,
    // which is 9 with the lot and 8 without.
    csv.intestazione(titoli, QLatin1Char(' ') + QString(conLotto ? 13 : 16, QLatin1Char(';')));
    for (const RigaGiacenzaPeriodo& r : righe) {
        csv.testo(r.codice);
        if (conLotto)
            csv.testo(r.lotto);
        csv.testo(r.descrizione).testo(r.unita);
        for (const double valore : {r.iniziale, r.carichi, r.scarichi, r.finale, r.litri})
            csv.numero(valore, giacenze_periodo::DECIMALI);
        csv.fineRiga();
    }
}

ElencoStock ELENCO_GIACENZE_PERIODO(const std::vector<RigaGiacenzaPeriodo>& righe, bool conLotto,
                                    const QString& titolo)
{
    ElencoStock elenco;
    elenco.orientamento = QPageLayout::Landscape;
    elenco.disposizione.rigaTitolo = giacenze_periodo::RIGA_TITOLO;
    elenco.titolo = titolo;
    // The leading columns add up to 100 in both layouts, 20 + 20 + 60 or 30 + 70, so the numeric
    // columns start at the same place and one POSIZIONE_TOTALI fits both.
    if (conLotto)
        elenco.colonne = {{QStringLiteral("Codice"), 20, report::Align::Center, true},
                          {QStringLiteral("Lotto"), 20, report::Align::Center, true},
                          {QStringLiteral("Descrizione"), 60, report::Align::Center, true}};
    else
        elenco.colonne = {{QStringLiteral("Codice"), 30, report::Align::Center, true},
                          {QStringLiteral("Descrizione"), 70, report::Align::Center, true}};
    elenco.colonne += {{QStringLiteral("U.M."), 4, report::Align::Center, true},
                       {QStringLiteral("Iniziale"), 11, report::Align::Right},
                       {QStringLiteral("Carichi"), 11, report::Align::Right},
                       {QStringLiteral("Scarichi"), 11, report::Align::Right},
                       {QStringLiteral("Quantità finale"), 12, report::Align::Right},
                       {QStringLiteral("Litri finali"), 12, report::Align::Right}};

    const auto numero = [](double valore) { return numeri::FORMATTA_NUMERO(0, 0, valore); };
    double iniziale = 0, carichi = 0, scarichi = 0, litri = 0;
    for (const RigaGiacenzaPeriodo& r : righe) {
        QStringList riga = {r.codice};
        if (conLotto)
            riga << r.lotto;
        riga << r.descrizione << r.unita << numero(r.iniziale) << numero(r.carichi) << numero(r.scarichi)
             << numero(r.finale) << numero(r.litri);
        elenco.righe.push_back(riga);
        iniziale += r.iniziale;
        carichi += r.carichi;
        scarichi += r.scarichi;
        litri += r.litri;
    }
    // Rounds once more, because sums of doubles pick up tiny residues: 0.1 + 0.2 is not exactly
    // 0.3.
    const auto totale = [&](double valore) { return numero(numeri::ARROTONDA(valore, giacenze_periodo::DECIMALI)); };
    // One empty cell per text column: 4 with the lot and 3 without, followed by 5 sums, match the
    // 9 or 8 columns above.
    elenco.totali = QStringList(conLotto ? 4 : 3, QString());
    elenco.totali << totale(iniziale) << totale(carichi) << totale(scarichi)
                  << totale(iniziale + carichi - scarichi) << totale(litri);
    elenco.testoTotale =
        TestoTotale{giacenze_periodo::POSIZIONE_TOTALI, QStringLiteral("TOTALI"), report::Align::Left};
    return elenco;
}

QString PERCORSO_GIAC_MOV_CSV()
{
    return files::joinPath(CARTELLA_TEMP, giacenze_periodo::NOME_CSV);
}

// Only the widgets and their connections are set up here; the class shown and the window title
// depend on the deposit and the showing, and are left to FormShow.
TFPROD_GIACENZE_PERIODO::TFPROD_GIACENZE_PERIODO()
    : TFRICERCA_PERIODO(
          {.nomeForm = QStringLiteral("FPROD_GIACENZE_PERIODO"),
           .titolo = QStringLiteral("Giacenze di magazzino riferite ad un periodo"),
           .nomeCsv = giacenze_periodo::NOME_CSV,
           .etichettaDal = QStringLiteral("Calcola le giacenze di magazzino considerando il periodo:    dal"),
           .etichettaAl = QStringLiteral("al "),
           .paginaSecondoModo = [] { return QString::fromLatin1(DEPOSITO_CORRENTE.INTER1 > 0 ? "12" : "11"); }})
{
    ui::FieldColumn& c = filtri();
    TIPART = c.add(new ui::RadioGroup(QString(), CLASSI_GIACENZE_PERIODO(), 1, this), "TIPART", QString());
    CODICE = c.text("CODICE", QStringLiteral("Codice"), 200, giacenze_periodo::LUNGHEZZA_CODICE, ui::TextCase::Upper);
    BCODICE = ui::makeButton(this, "BCODICE", QStringLiteral("..."), ui::Focus::None);
    BCODICE->setToolTip(QStringLiteral("mostra la tabella"));
    c.beside({BCODICE});
    DESCOD = CASELLA_DI_LETTURA(c, "DESCOD", 420, 40);
    SpeedButton1 = ui::makeButton(this, "SpeedButton1", QStringLiteral("Scegli alcuni prodotti "), ui::Focus::None);
    c.add(SpeedButton1, "SpeedButton1", QString());
    SENZALOTTO = c.add(new QCheckBox(QStringLiteral("Senza distinzione del lotto"), this), "SENZALOTTO", QString());

    connect(TIPART, &ui::RadioGroup::itemClicked, this, [this] { TIPARTClick(); });
    connect(BCODICE, &QPushButton::clicked, this, [this] { BCODICEClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
}

void TFPROD_GIACENZE_PERIODO::FormShow()
{
    // Chosen before the base class runs, since azzera loads the candidates of whatever class is
    // selected.
    TIPART->setItemIndex(GIACENZE_PERIODO_TUTTE_LE_CLASSI);
    TFRICERCA_PERIODO::FormShow();
    // Comes after the base call so that this title is the one that stays.
    setWindowTitle(DEPOSITO_CORRENTE.INTER1 > 0
                       ? TITOLO_CON_DEPOSITO(QStringLiteral("Giacenze riferite ad un periodo del magazzino:"))
                       : QStringLiteral("Giacenze di magazzino riferite ad un periodo"));
}

void TFPROD_GIACENZE_PERIODO::azzera()
{
    // Rebuilds the candidates, which also wipes the marks: otherwise the products of the last
    // search would silently limit the next one. The selected class itself is kept.
    TIPARTClick();
    CODICE->clear();
    DESCOD->clear();
    m_codice.clear();
}

QWidget* TFPROD_GIACENZE_PERIODO::primoCampo() const
{
    return CODICE;
}

void TFPROD_GIACENZE_PERIODO::TIPARTClick()
{
    // A new list of candidates, none of them marked.
    OPERAZIONE_PROTETTA([this] {
        const int classe = TIPART->itemIndex();
        std::vector<REC_ARTICOLO> candidati = CREA_CODIFICHE_DI_LAVORO([classe](const REC_ARTICOLO& a) {
            return classe == GIACENZE_PERIODO_TUTTE_LE_CLASSI || a.TIPO_ARTICOLO == classe;
        });
        // Nothing to wipe, so the second writing of the file is spared. The return leaves only the
        // lambda.
        if (std::none_of(candidati.begin(), candidati.end(), [](const REC_ARTICOLO& a) { return a.ANNO != 0; }))
            return;
        for (REC_ARTICOLO& a : candidati)
            a.ANNO = 0;
        files::writeRecords(PERCORSO_CODIFICHE_DI_LAVORO(), candidati);
    });
}

void TFPROD_GIACENZE_PERIODO::CODICEExit()
{
    // The code stays the search's even when no article has it.
    m_codice = CODICE->text().left(giacenze_periodo::LUNGHEZZA_CODICE);
    REC_ARTICOLO chiave = dati::nuovo<REC_ARTICOLO>();
    chiave.CODICE.setText(m_codice);
    // Stays empty if the lookup does not complete; a code that is not blank then ends in the
    // warning below, as an unknown one does.
    std::optional<dati::Codifica> trovata;
    OPERAZIONE_PROTETTA([&] { trovata = dati::CERCA_CODIFICA(chiave); });
    if (trovata && trovata->articolo) {
        DESCOD->setPlainText(trovata->descrizione.DESCRIZIONE.text() + QStringLiteral(" - ")
                             + trovata->descrizione.UNITA_MISURA.text());
    } else if (CAMPO_VUOTO(m_codice)) {
        // Blanks alone count as no code. Clearing m_codice as well is what makes scegli add no
        // filter, in line with the "TUTTI" shown.
        CODICE->clear();
        m_codice.clear();
        DESCOD->setPlainText(QStringLiteral("TUTTI"));
    } else {
        DESCOD->setPlainText(
            QStringLiteral("ATTENZIONE, il codice digitato per la ricerca non è presente nella tabella"));
    }
}

void TFPROD_GIACENZE_PERIODO::BCODICEClick()
{
    OPERAZIONE_PROTETTA([this] {
        // Closing the table without a choice leaves code and description as they were.
        if (!SCEGLI_DA_ELENCO(PERCORSO_CODIFICHE_DI_LAVORO()) || ID_SCELTO < 0)
            return;
        if (const auto scelto = dati::CERCA_ARTICOLO_PER_ID(ID_SCELTO, PERCORSO_CODIFICHE_DI_LAVORO())) {
            CODICE->setText(scelto->record.CODICE.text());
            DESCOD->setPlainText(scelto->record.DESCRIZIONE.text());
        }
    });
    // The click fills the field but not m_codice; that follows when CODICEExit runs, on leaving
    // the field or from leggiCriteri.
    CODICE->setFocus();
}

void TFPROD_GIACENZE_PERIODO::SpeedButton1Click()
{
    // Nothing is returned here: scegli picks up the marks from the work file when the search runs.
    MOSTRA_PROD_SCEGLI_PRODOTTI_GIACENTI();
}

// Collects the products to search for: `marcati` are the codes to show, `codici` the filter for
// the count. With `conCodice` false only the marks are looked at, which is how leggiCriteri learns
// whether there are any.
SceltaProdotti TFPROD_GIACENZE_PERIODO::scegli(bool conCodice)
{
    SceltaProdotti scelta;
    std::vector<REC_LOTTO> scelti;
    for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(PERCORSO_CODIFICHE_DI_LAVORO())) {
        if (a.ANNO != 1)
            continue;
        scelta.marcati.push_back(giacenze_periodo::testo(a.CODICE.trimmedBytes()));
        REC_LOTTO l = dati::nuovo<REC_LOTTO>();
        // The field LOTTO of these records carries an article code.
        l.LOTTO.setBytes(a.CODICE.bytes());
        scelti.push_back(dati::padded(l));
    }
    // marks win over a code typed
    if (scelti.empty() && conCodice && !CAMPO_VUOTO(m_codice)) {
        REC_LOTTO l = dati::nuovo<REC_LOTTO>();
        l.LOTTO.setText(m_codice);
        scelti.push_back(dati::padded(l));
    }
    // `codici` gets a value only when something was chosen. Filling it with an empty set would
    // exclude every movement instead of admitting all.
    if (!scelti.empty()) {
        scelta.codici.emplace();
        for (const REC_LOTTO& l : scelti)
            scelta.codici->emplace(l.LOTTO.trimmedBytes());
    }
    // Written even when nothing is chosen, so no earlier choice is left in it.
    files::writeRecords(FILE_TEMP(QStringLiteral("SCELTI.APP")), scelti);
    return scelta;
}

bool TFPROD_GIACENZE_PERIODO::leggiCriteri()
{
    std::optional<SceltaProdotti> scelta;
    OPERAZIONE_PROTETTA([&] { scelta = scegli(false); });
    // With marks the typed code is not even checked, as it will not be used. Marked codes A1 and
    // B2 are shown as "A1-B2-".
    if (scelta && !scelta->marcati.empty()) {
        QString codici;
        for (const QString& codice : scelta->marcati)
            codici += codice + QLatin1Char('-');
        DESCOD->setPlainText(codici);
    } else {
        CODICEExit();
    }
    return true;
}

std::unique_ptr<report::ReportJob> TFPROD_GIACENZE_PERIODO::cerca(const Periodo& periodo, FileCsv& csv)
{
    // Has to come before azzera, which clears both the marks and m_codice.
    const SceltaProdotti scelta = scegli(true);
    const std::vector<REC_ARTICOLO> lavoro =
        dati::GIACENZE_PERIODO(DEPOSITO_DEI_FILE(), periodo, scelta.codici, SENZALOTTO->isChecked());
    const std::vector<RigaGiacenzaPeriodo> righe = RIGHE_GIACENZE_PERIODO(lavoro, TIPART->itemIndex());
    // The lot column is there even without distinction of lots; its cells are then blank.
    SCRIVI_CSV_GIACENZE_PERIODO(righe, true, csv);
    // Kept in the member, so the list is still there after this method returns, until the next
    // search replaces it.
    m_elenco = ELENCO_GIACENZE_PERIODO(righe, true, TITOLO_GIACENZE_PERIODO(periodo, true, QDate::currentDate()));
    azzera();
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void MOSTRA_PROD_GIACENZE_PERIODO()
{
    ui::Form::instance<TFPROD_GIACENZE_PERIODO>().showModal();
}
