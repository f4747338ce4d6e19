/*
 * Turns the goods-in movements of a period into one list of loads and renders that list twice, as
 * CSV lines and as a printed table. CARICHI_HACCP filters the journals through CARICO_HACCP and
 * then fills in the article descriptions in a later pass. The form's cerca keeps the list behind a
 * shared pointer to const, writes the CSV from it and gives the same pointer to StampaHaccp, so
 * form, file and sheet show the same loads. Texts stay in Windows-1252 bytes in the list; the
 * drawing converts them.
 */
#include "purchases/UACQ_SIT_HACCP.h"

#include "core/UCSV.h"
#include "core/UGLOBALI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/Cp1252.h"
#include "platform/report/ColumnTable.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportFont.h"
#include "platform/report/TextFit.h"
#include "platform/ui/RadioGroup.h"
#include "stock/UKIT_RICERCHE.h"

#include <QStringList>

#include <unordered_map>
#include <utility>

// Named after the unit: the sources of a batch are compiled together.
namespace sit_haccp {

const QString NOME_CSV = QStringLiteral("SITUAZIONE_HACCP.CSV");

// The goods-in kinds of movement: from a supplier's transport document, an
// accompanying invoice, another document.
constexpr std::int32_t DDT_FORNITORE = 11;
constexpr std::int32_t FATTURA_ACCOMPAGNATORIA = 13;
constexpr std::int32_t ALTRO_DOCUMENTO = 14;

// The sheet, in line heights of its font from the top of the page and in
// widths of "Z" across it.
const QString CARATTERE = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO = 8;
// Half of the 154 widths the ten columns add up to (18 + 31 + 9 + 9 + 14 + 9 + 31 + 10 + 10 + 13).
// A changed column width needs this value changed too, or the table is no longer centred.
constexpr double SINISTRA = 77; // column 0 this far left of the page's centre
constexpr double RIGA_TITOLO = 6;
constexpr double TESTA_SOPRA = 7;
constexpr double TITOLI_COLONNE = 8;
constexpr double TESTA_SOTTO = 8.5; // also the top of the first row
constexpr double BASE_RIGA = 1;     // from a row's top to its first baseline
constexpr double SOTTO_RIGA = 0.3;  // from its last baseline to its rule
constexpr double RIGHE_SOTTO = 10;  // the limit line, above the bottom edge
const report::ReportPen PENNA_CORNICE{Qt::black, Qt::SolidLine, 2 * report::ReportPen{}.width};

// The boxes that wrap the description and the references on the form: 250
// pixels wide, in Times New Roman 8.
constexpr double BOX_TESTI = 250;
// The description and the references fit into 30 widths of their 31, the lot
// into 13 of its 14.
constexpr double LARGHEZZA_TESTI = 30;
constexpr double LARGHEZZA_LOTTO = 13;
const report::FontSizes CORPI_CODICE{CORPO, 4, 1};
const report::FontSizes CORPI_LOTTO{CORPO, 4.5, 0.5};
const report::FontSizes CORPI_TESTI{CORPO, 4, 1};

constexpr int DECIMALI_CSV = 5;

QString testo(const std::string& bytes)
{
    return files::fromCp1252(bytes);
}

// The lines of a text as the form's box wraps it.
QString aCapo(const QString& t)
{
    // The text is broken at the full 8 points, before any shrinking. The lines therefore depend on
    // the 250-pixel box and not on the column's width.
    const report::ReportFont box{.family = CARATTERE, .pointSize = CORPO};
    return report::wrapText(box, t, report::screenPixelsToMillimetres(BOX_TESTI)).join(QLatin1Char('\n'));
}

} // namespace sit_haccp

namespace dati {

// A movement must pass four tests: kind, direction, class and date. The kind alone is not enough,
// as a movement of kind 11 that is not a CARICO is refused.
bool CARICO_HACCP(const REC_ARTICOLO& movimento, const Periodo& periodo, ClassiHaccp classi)
{
    using namespace sit_haccp;
    const std::int32_t tipo = movimento.TIPO_MOVIMENTO;
    if (tipo != DDT_FORNITORE && tipo != FATTURA_ACCOMPAGNATORIA && tipo != ALTRO_DOCUMENTO)
        return false;
    if (VERSO_MOVIMENTO(movimento) != TIPO_CARICO::CARICO)
        return false;
    // MP passes under either option, CN only under the wider one. A CN load of kind 14 is listed
    // with MateriePrimeECondizionamento and dropped with MateriePrime.
    const bool classe = movimento.TIPO_ARTICOLO == TIPO_ARTICOLO::MP
                        || (classi == ClassiHaccp::MateriePrimeECondizionamento
                            && movimento.TIPO_ARTICOLO == TIPO_ARTICOLO::CN);
    // Journals are read by whole years, so the date decides here: for 15 November to 10 January
    // both years are read and the days outside the period fall out.
    return classe && periodo.contiene(movimento.DATA);
}

// Works in two passes: the journals give the loads and the set of codes, then one scan of the
// article file gives the descriptions, however many loads share a code.
std::vector<CaricoHaccp> CARICHI_HACCP(const Periodo& periodo, ClassiHaccp classi)
{
    std::vector<CaricoHaccp> carichi;
    // The codes met, each with the description of its first article in the file.
    struct Descrizione {
        bool trovata = false;
        // Stays as it is for a code the article file does not hold.
        std::string testo = " ";
    };
    std::unordered_map<std::string, Descrizione> codici;
    PER_OGNI_MOVIMENTO(CODICE_DEPOSITO::PRINCIPALE, periodo.annoDal, periodo.annoAl,
                       [&](int, const REC_ARTICOLO& m) {
                           if (!CARICO_HACCP(m, periodo, classi))
                               return;
                           CaricoHaccp c;
                           // Trimmed in the same way as the article's code in the scan below;
                           // otherwise the two would not match as keys.
                           c.codice = m.CODICE.trimmedBytes();
                           c.data = m.DATA;
                           c.quantita = m.QUANTITA;
                           c.lotto = m.LOTTO.trimmedBytes();
                           c.scadenza = m.SCADENZA;
                           // The movement's own description goes into the references; the
                           // article's description is filled in after the scan.
                           c.estremi = m.DESCRIZIONE.trimmedBytes();
                           // Must come before the move below, which leaves c.codice unspecified. A
                           // code met again keeps its single entry.
                           codici.try_emplace(c.codice);
                           carichi.push_back(std::move(c));
                       });
    // With no loads there is no code to look up, so the article file is not opened.
    if (carichi.empty())
        return carichi;
    // The article file read once, through a block: only the codes met are kept.
    files::RecordFile<REC_ARTICOLO>(FILE_CODIFICHE(), files::RecordFileBase::IfMissing::ReadEmpty)
        .scan([&](const REC_ARTICOLO& a) {
            // The first article with a code wins: once trovata is set, a later record with the
            // same code changes nothing.
            const auto codice = codici.find(std::string(a.CODICE.trimmedBytes()));
            if (codice != codici.end() && !codice->second.trovata)
                codice->second = {true, std::string(a.DESCRIZIONE.trimmedBytes())};
            return true;
        });
    // The lookup needs no test for a missing key, because every load put its code into the map
    // when it was collected.
    for (CaricoHaccp& c : carichi)
        c.descrizione = codici.find(c.codice)->second.testo;
    return carichi;
}

} // namespace dati

void SCRIVI_CSV_HACCP(const std::vector<dati::CaricoHaccp>& carichi, FileCsv& csv)
{
    using namespace sit_haccp;
    const QString vuota = QStringLiteral(" ");
    csv.aggiungi(vuota).fineRiga();
    csv.aggiungi(vuota).fineRiga();
    // The first seven titles must keep the order of the values written for each load below;
    // nothing else ties a value to its title.
    csv.intestazione({QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("Data carico"),
                      QStringLiteral("Quantità"), QStringLiteral("Lotto"), QStringLiteral("Scadenza"),
                      QStringLiteral("Estremi carico"), QStringLiteral("Controllo"),
                      QStringLiteral("Azione correttiva"), QStringLiteral("Dich.Conformità")},
                     QStringLiteral(" ;;;;;;;;;;;;;"));
    // Raw separators instead of values: a load has no data for the columns completed by hand.
    const QString manuali = QStringLiteral(";;;;");
    for (const dati::CaricoHaccp& c : carichi) {
        csv.campo({c.codice})
            .campo({c.descrizione})
            .data(c.data)
            .numero(c.quantita, DECIMALI_CSV)
            .campo({c.lotto})
            .data(c.scadenza)
            .campo({c.estremi})
            .aggiungi(manuali)
            .fineRiga();
    }
}

// The day is zero-padded, so 5 March 2024 reads 05/03/2024. The blanks at both ends belong to the
// printed title; previewTitle trims them.
QString TITOLO_HACCP(const QDate& stampatoIl)
{
    return QStringLiteral(" Scheda MP 1- rev 1 - 0116 (periodicità: ad ogni ricevimento merci, stampa del ")
           + stampatoIl.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(") ");
}

// Shares ownership of the list, so a sheet still being shown keeps its loads after the form has
// moved on to another search.
StampaHaccp::StampaHaccp(std::shared_ptr<const std::vector<dati::CaricoHaccp>> carichi, const QDate& stampatoIl)
    : m_carichi(std::move(carichi))
    , m_stampatoIl(stampatoIl)
{
}

QString StampaHaccp::previewTitle() const
{
    return TITOLO_HACCP(m_stampatoIl).trimmed();
}

void StampaHaccp::draw(report::ReportCanvas& canvas)
{
    using namespace sit_haccp;
    using report::Align;
    // The font comes first: the line height and the width of "Z" are measured with it, and every
    // position below is a multiple of one of them.
    canvas.setFont(CARATTERE, CORPO);
    const double riga = canvas.lineHeight();
    const double unita = canvas.textWidth(QStringLiteral("Z"));

    // The frame's rules at 0, 18, 49, 58, 67, 81, 90, 121, 131, 141 and 154 "Z".
    QList<report::TableColumn> colonne = {
        {QStringLiteral("Codice"), 18, Align::Center, CORPI_CODICE},
        {QStringLiteral("Descrizione"), 31, Align::Left, CORPI_TESTI},
        {QStringLiteral("Data carico"), 9, Align::Center},
        {QStringLiteral("Quantità"), 9, Align::Center},
        {QStringLiteral("Lotto"), 14, Align::Center, CORPI_LOTTO},
        {QStringLiteral("Scadenza"), 9, Align::Center},
        {QStringLiteral("Estremi carico"), 31, Align::Left, CORPI_TESTI},
        {QStringLiteral("Controllo"), 10, Align::Center},
        {QStringLiteral("Az.Correttiva"), 10, Align::Center},
        {QStringLiteral("Dich.Conformità"), 13, Align::Center},
    };
    // Columns are addressed by position: 1 is the description, 6 the references and, below, 4 the
    // lot. Inserting or moving a column means changing these indexes.
    for (const int testi : {1, 6}) {
        colonne[testi].shrinkLinesTogether = true;
        colonne[testi].fitWidth = LARGHEZZA_TESTI;
    }
    colonne[4].fitWidth = LARGHEZZA_LOTTO;

    report::TableLayout d;
    // The left edge lies 77 widths before the page's centre, which leaves 77 of the 154 on the
    // other side.
    d.left = canvas.pageWidth() / 2 - SINISTRA * unita;
    d.unit = unita;
    d.inset = 0.5;
    d.headingTop = TESTA_SOPRA * riga;
    d.headingBottom = TESTA_SOTTO * riga;
    d.titleBaseline = TITOLI_COLONNE * riga;
    d.titleAlign = Align::Center;
    d.boldTitles = true;
    d.columnRules = report::ColumnRules::DownToLastRow;
    d.headingPen = PENNA_CORNICE;
    d.headingWhenFinished = true;
    d.firstRowTop = TESTA_SOTTO * riga;
    // A row of one line is 1.3 line heights tall: 1 down to the baseline and 0.3 from there to the
    // rule.
    d.rowHeight = (BASE_RIGA + SOTTO_RIGA) * riga;
    d.rowBaseline = BASE_RIGA * riga;
    d.lineSpacing = riga;
    d.rowRules = report::RowRules::UnderEachRow;
    d.bottomLimit = canvas.pageHeight() - RIGHE_SOTTO * riga;
    d.limitByLastLine = true;

    const QString titolo = TITOLO_HACCP(m_stampatoIl);
    report::ColumnTable tabella(canvas, d, colonne, [titolo, riga](report::ReportCanvas& c) {
        c.drawText(c.pageWidth() / 2, RIGA_TITOLO * riga, titolo, Align::Center);
    });
    for (const dati::CaricoHaccp& c : *m_carichi) {
        // Seven cells for ten columns: the last three stay empty to be filled in by hand. Texts
        // are converted from Windows-1252 before they are wrapped, since the wrapping measures
        // characters.
        tabella.addRow({testo(c.codice), aCapo(testo(c.descrizione)), files::formatDayCount(c.data),
                        numeri::FORMATTA_NUMERO(0, 0, c.quantita), testo(c.lotto), files::formatDayCount(c.scadenza),
                        aCapo(testo(c.estremi))});
    }
    tabella.finish();
}

// The list starts empty rather than null, so carichi() can be dereferenced before the first
// search.
TFACQ_SIT_HACCP::TFACQ_SIT_HACCP()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FACQ_SIT_HACCP"),
                         .titolo = QStringLiteral("Situazione HACCP"),
                         .nomeCsv = sit_haccp::NOME_CSV,
                         .etichettaDal = QStringLiteral("Carichi dal"),
                         .etichettaAl = QStringLiteral("al "),
                         .paginaManuale = QStringLiteral("14"),
                         .nomeDal = "DADATNMC",
                         .nomeAl = "ADATNMC"})
    , m_carichi(std::make_shared<const std::vector<dati::CaricoHaccp>>())
{
    TIPO = filtri().add(new ui::RadioGroup(QStringLiteral("Filtro"),
                                           {QStringLiteral("Solo materie prime"),
                                            QStringLiteral("Materie prime e articoli per condizionamento")},
                                           1, this),
                        "TIPO", QString());
    // Position 0 is raw materials only. cerca tests for position 1, so the order of the two
    // options carries meaning.
    TIPO->setItemIndex(0);
}

std::unique_ptr<report::ReportJob> TFACQ_SIT_HACCP::cerca(const Periodo& periodo, FileCsv& csv)
{
    const dati::ClassiHaccp classi =
        TIPO->itemIndex() == 1 ? dati::ClassiHaccp::MateriePrimeECondizionamento : dati::ClassiHaccp::MateriePrime;
    // A new list replaces the pointer instead of changing the old list, which an earlier sheet may
    // still be reading.
    m_carichi = std::make_shared<const std::vector<dati::CaricoHaccp>>(dati::CARICHI_HACCP(periodo, classi));
    SCRIVI_CSV_HACCP(*m_carichi, csv);
    // The day is fixed when the search runs, so a sheet drawn again after midnight keeps its date.
    return std::make_unique<StampaHaccp>(m_carichi, QDate::currentDate());
}

QString PERCORSO_SITUAZIONE_HACCP_CSV()
{
    // Uses the same constant the constructor passes as nomeCsv, so the file name is changed in one
    // place.
    return files::joinPath(CARTELLA_TEMP, sit_haccp::NOME_CSV);
}

void MOSTRA_ACQ_SIT_HACCP()
{
    ui::Form::instance<TFACQ_SIT_HACCP>().showModal();
}
