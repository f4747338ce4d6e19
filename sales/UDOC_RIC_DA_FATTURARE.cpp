/*
 * Finds the transport documents still to be invoiced and delivers them as a list, a CSV and a
 * printout. The form gathers customer and period into m_criteri, daCercare compares them with
 * those of the last report, and cerca runs the search, writes the CSV and builds the print job
 * from the same list. The totals travel in the three SCADENZA_RATA fields of each record copy,
 * which the CSV and the printout both read as money. The form overrides steps of
 * TFRICERCA_PERIODO, and m_criteri must be filled by leggiCriteri before daCercare, cerca or
 * dopoRicerca uses it.
 */
#include "sales/UDOC_RIC_DA_FATTURARE.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ColumnTable.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/TextFit.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>
#include <QPlainTextEdit>
#include <QPushButton>

#include <map>

// Named after the unit: the sources of a batch are compiled together.
namespace ric_da_fatturare {

const QString NOME_CSV = QStringLiteral("RIC_DOCUMENTI.CSV");
const QString NOME_DOCUMENTI = QStringLiteral("DOCUMENTI.DAT");

// The registers' kinds, as the registration routines know them.
constexpr std::int32_t TIPO_XAB = 1;
constexpr std::int32_t TIPO_DDT = 2;
// One kind serves every deposit; the folder name alone tells them apart.
constexpr std::int32_t TIPO_DDT_DEPOSITO = 10;
// The transport causals listed: sale and van sale.
constexpr std::int32_t CAUSALE_VENDITA = 0;
constexpr std::int32_t CAUSALE_TENTATA_VENDITA = 1;

// The printout, in line heights of its font from the top of the page.
const QString CARATTERE = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO = 9;
constexpr double RIGA_TITOLO = 3;
// These heights must keep their order: the headings lie between 3.6 and 5 lines, the first row
// starts at 5.5, and the third at 5.5 + 2 * 1.2 = 7.9.
constexpr double TESTA_SOPRA = 3.6;
constexpr double TESTA_SOTTO = 5;
constexpr double PRIMA_RIGA = 5.5;
constexpr double PASSO_RIGA = 1.2;
constexpr double RIGHE_SOTTO = 10; // a page ends this many lines above its bottom
constexpr int TITOLARE = 160;      // characters of the holder printed at most
constexpr int LARGHEZZA_TOTALI = 12;
// Widths in "Z" of the table's font.
constexpr double COLONNA_DATA = 9;
constexpr double COLONNA_NUMERO = 6;
constexpr double COLONNA_TITOLARE = 52;
constexpr double COLONNA_IMPORTO = 11;
// 9 + 6 + 52 + 3 * 11 = 100 "Z". The table is centred by this sum, so a column added in draw must
// be added here too.
constexpr double LARGHEZZA_TABELLA = COLONNA_DATA + COLONNA_NUMERO + COLONNA_TITOLARE + 3 * COLONNA_IMPORTO;

// Asks for the deposits at each call, so a search sees the present list. A deposit whose INTER1 is
// 3 gives the folder "DDT_3". The order here is the order of the documents within a year.
std::vector<dati::Registro> registri()
{
    std::vector<dati::Registro> r = {{TIPO_XAB, QStringLiteral("XAB")}, {TIPO_DDT, QStringLiteral("DDT")}};
    for (const REC_DITTA& deposito : dati::CREA_ELENCO_MAGAZZINI())
        r.push_back({TIPO_DDT_DEPOSITO, QStringLiteral("DDT_") + QString::number(deposito.INTER1)});
    return r;
}

// The town and province of a document's general data <id>.DGD, trimmed; each
// register folder listed once, so a document without general data costs no
// search of its folder.
class Luoghi {
public:
    // Fills `d` only when the file exists and holds a record; otherwise both fields keep the
    // blanks they were created with.
    void luogo(const QString& cartella, dati::DocumentoDaFatturare& d)
    {
        auto nomi = m_cartelle.find(cartella);
        if (nomi == m_cartelle.end())
            nomi = m_cartelle.try_emplace(cartella, files::joinPath(CARTELLA_ANNO, cartella)).first;
        const QString percorso = nomi->second.path(QString::number(d.documento.ID) + QStringLiteral(".DGD"));
        if (percorso.isEmpty())
            return;
        // ReadEmpty covers a file gone since its folder was listed: it counts 0 records and is
        // treated like a document without general data.
        const files::RecordFile<REC_DATI_DOCUMENTO> dati(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
        if (dati.count() == 0)
            return;
        const REC_DATI_DOCUMENTO g = dati.read(0);
        d.localita = g.LOCALITA;
        d.provincia = g.PROVINCIA;
    }

private:
    std::map<QString, files::FolderNames> m_cartelle;
};

QString cifra(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 2, valore);
}

QString totale(double valore)
{
    return numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALI, 2, valore);
}

} // namespace ric_da_fatturare

namespace dati {

std::vector<DocumentoDaFatturare> DOCUMENTI_DA_FATTURARE(const Periodo& periodo, std::optional<std::int32_t> cliente)
{
    using namespace ric_da_fatturare;
    const std::vector<Registro> elenco = registri();
    // Judges by the register record alone, needing neither the lines nor the totals. Without a
    // customer the first condition lets every CODICE_DITTA through.
    const auto scelta = [&](const REC_DOCUMENTO& d) {
        return (!cliente || d.CODICE_DITTA == *cliente) && d.DATA >= periodo.dal && d.DATA <= periodo.al
               && (d.CAUSALE == CAUSALE_VENDITA || d.CAUSALE == CAUSALE_TENTATA_VENDITA) && d.NUMERO_COLLEGATO == 0;
    };
    std::vector<DocumentoDaFatturare> out;
    // the later year first
    for (int anno = periodo.annoAl; anno >= periodo.annoDal; --anno) {
        // A year that cannot be set is passed over and the search goes on with the earlier ones.
        if (!IMPOSTA_ANNO(files::dayCountFromDate(QDate(anno, 1, 1))))
            continue;
        // A new cache for each year: its key is the register's name alone, while the folder listed
        // lies under CARTELLA_ANNO. Kept across years, "XAB" would answer with the file names of
        // another year.
        Luoghi luoghi;
        PER_OGNI_DOCUMENTO(
            anno, elenco,
            [&](const DocumentoRegistro& letto) {
                const Totali t = TOTALI_DEL_DOCUMENTO(letto.documento, letto.righe, false);
                DocumentoDaFatturare& d = out.emplace_back();
                d.documento = letto.documento;
                // Only the copy in `out` is changed: the instalment fields of the register's own
                // record stay as they are. Whoever reads this list must take them as total,
                // taxable and VAT, not as due dates.
                d.documento.SCADENZA_RATA_1 = t.totale;
                d.documento.SCADENZA_RATA_2 = t.imponibile;
                d.documento.SCADENZA_RATA_3 = t.iva;
                luoghi.luogo(letto.cartella, d);
            },
            scelta);
    }
    // Written once, after the last year, so a search that throws leaves the file of the one
    // before. The records go without town and province, which REC_DOCUMENTO does not take from
    // here.
    std::vector<REC_DOCUMENTO> righe;
    righe.reserve(out.size());
    for (const DocumentoDaFatturare& d : out)
        righe.push_back(d.documento);
    files::writeRecords(PERCORSO_DOCUMENTI_DA_FATTURARE(), righe);
    return out;
}

} // namespace dati

void SCRIVI_CSV_DA_FATTURARE(const std::vector<dati::DocumentoDaFatturare>& documenti, FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Numero"), QStringLiteral("Titolare"),
                      QStringLiteral("Totale"), QStringLiteral("Imponibile"), QStringLiteral("IVA")},
                     QStringLiteral(" ;;;;;;;;;;"));
    for (const dati::DocumentoDaFatturare& d : documenti) {
        const REC_DOCUMENTO& r = d.documento;
        // The holder's five parts make one field. The separators are fixed, so an empty second
        // name leaves two blanks in a row, where the printout skips it.
        csv.data(r.DATA)
            .intero(r.NUMERO)
            .campo({r.RAGIONE_SOCIALE.trimmedBytes(), " ", r.DENOMINAZIONE_2.trimmedBytes(), " ",
                    r.PARTITA_IVA.trimmedBytes(), " ", d.localita.trimmedBytes(), " ", d.provincia.trimmedBytes()})
            .numero(r.SCADENZA_RATA_1, 2)
            .numero(r.SCADENZA_RATA_2, 2)
            .numero(r.SCADENZA_RATA_3, 2)
            .fineRiga();
    }
}

// The title is composed once, so every page, and every later drawing, shows the moment of the
// search and not that of printing.
StampaDaFatturare::StampaDaFatturare(std::vector<dati::DocumentoDaFatturare> documenti, const QDateTime& momento)
    : m_titolo(QStringLiteral("Ricerca i documenti di trasporto da fatturare (")
               + momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QLatin1Char(')'))
    , m_documenti(std::move(documenti))
{
}

void StampaDaFatturare::draw(report::ReportCanvas& canvas)
{
    using namespace ric_da_fatturare;
    using report::Align;
    canvas.setFont(CARATTERE, CORPO);
    const double riga = canvas.lineHeight();
    const double z = canvas.textWidth(QStringLiteral("Z"));
    const QList<report::TableColumn> colonne = {
        {QStringLiteral("Data"), COLONNA_DATA, Align::Left},
        {QStringLiteral("Num."), COLONNA_NUMERO, Align::Right},
        {QStringLiteral("Titolare"), COLONNA_TITOLARE, Align::Left, report::FontSizes{9.5, 4.5, 0.5}},
        {QStringLiteral("Totale"), COLONNA_IMPORTO, Align::Right},
        {QStringLiteral("Imponibile"), COLONNA_IMPORTO, Align::Right},
        {QStringLiteral("IVA"), COLONNA_IMPORTO, Align::Right}};

    report::TableLayout d;
    // Half of what the table leaves free: on a page 600 wide with "Z" 5 wide, (600 - 100 * 5) / 2
    // = 50.
    d.left = (canvas.pageWidth() - LARGHEZZA_TABELLA * z) / 2;
    d.unit = z;
    d.inset = 0.5;
    d.headingTop = TESTA_SOPRA * riga;
    d.headingBottom = TESTA_SOTTO * riga;
    // Centres the titles in the heading band: the halved difference is the top of the text, and
    // the ascent takes it to the baseline. With a band from 36 to 50, height 10 and ascent 8, (36
    // + 50 - 10) / 2 + 8 = 46.
    d.titleBaseline = (d.headingTop + d.headingBottom - canvas.textHeight()) / 2 + canvas.textAscent();
    d.boldTitles = true;
    d.firstRowTop = PRIMA_RIGA * riga;
    d.rowHeight = PASSO_RIGA * riga;
    d.rowBaseline = riga;
    d.rowRules = report::RowRules::UnderEachRow;
    d.bottomLimit = canvas.pageHeight() - RIGHE_SOTTO * riga;

    report::ColumnTable tabella(canvas, d, colonne, [&](report::ReportCanvas& c) {
        c.drawText(c.pageWidth() / 2, RIGA_TITOLO * riga, m_titolo, Align::Center);
    });
    // Local to the call, so drawing the report again starts the sums from 0. They add the values
    // as held, not the two-decimal text of the rows.
    double totali = 0;
    double imponibili = 0;
    double iva = 0;
    for (const dati::DocumentoDaFatturare& documento : m_documenti) {
        const REC_DOCUMENTO& r = documento.documento;
        totali += r.SCADENZA_RATA_1;
        imponibili += r.SCADENZA_RATA_2;
        iva += r.SCADENZA_RATA_3;
        QStringList titolare = {r.RAGIONE_SOCIALE.text().trimmed()};
        if (const QString seconda = r.DENOMINAZIONE_2.text().trimmed(); !seconda.isEmpty())
            titolare << seconda;
        titolare << r.PARTITA_IVA.text().trimmed() << documento.localita.text().trimmed()
                 << documento.provincia.text().trimmed();
        // The cut at 160 characters comes after the joining, so a very long holder loses its end
        // first: province, then town, then VAT number.
        tabella.addRow({files::formatDayCount(r.DATA), QString::number(r.NUMERO),
                        titolare.join(QLatin1Char(' ')).left(TITOLARE), cifra(r.SCADENZA_RATA_1),
                        cifra(r.SCADENZA_RATA_2), cifra(r.SCADENZA_RATA_3)});
    }
    // The label shares the cell of the first sum, as the three columns before it stay empty.
    tabella.finish({QString(), QString(), QString(), QStringLiteral("TOTALE   ") + totale(totali), totale(imponibili),
                    totale(iva)});
}

QString PERCORSO_RIC_DOCUMENTI_CSV()
{
    return files::joinPath(CARTELLA_TEMP, ric_da_fatturare::NOME_CSV);
}

QString PERCORSO_DOCUMENTI_DA_FATTURARE()
{
    return files::joinPath(CARTELLA_TEMP, ric_da_fatturare::NOME_DOCUMENTI);
}

TFDOC_RIC_DA_FATTURARE::TFDOC_RIC_DA_FATTURARE()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FDOC_RIC_DA_FATTURARE"),
                         .titolo = QStringLiteral("Ricerca i documenti di trasporto da fatturare"),
                         .nomeCsv = ric_da_fatturare::NOME_CSV,
                         .etichettaDal = QStringLiteral("Emessi dal"),
                         .etichettaAl = QStringLiteral("al "),
                         .infoSenzaPagina = true})
{
    ui::FieldColumn& c = filtri();
    Memo1 = CASELLA_DI_LETTURA(c, "Memo1", 420, 60, QString());
    // The button takes no focus; BLISTAClick itself sends it to the start date.
    BLISTA = ui::makeButton(this, "BLISTA", QStringLiteral("Filtra destinatario"), ui::Focus::None);
    c.beside({BLISTA});
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
    // typing a date hides the file of the search before
    for (ui::DateEdit* data : {DALLADATA, ALLADATA})
        connect(data, &QLineEdit::textEdited, BAPRI, &QWidget::hide);
}

// Forgetting the last report makes the first search after opening run even when its criteria equal
// those of the previous session.
void TFDOC_RIC_DA_FATTURARE::FormShow()
{
    DEPOSITO_DOCUMENTO = 0;
    m_ultimaStampa.reset();
    TFRICERCA_PERIODO::FormShow();
}

// The number filters and the text only shows it, so the two are set together; 0 goes with "TUTTI".
void TFDOC_RIC_DA_FATTURARE::azzera()
{
    m_cliente = 0;
    Memo1->setPlainText(QStringLiteral("TUTTI"));
}

// m_criteri is saved before azzera and is not touched by it. After a search for customer 7 the
// form is back to 0, so confirming the same dates differs from what is saved and searches every
// customer.
void TFDOC_RIC_DA_FATTURARE::dopoRicerca()
{
    m_ultimaStampa = m_criteri;
    azzera();
    DALLADATA->setFocus();
}

// Cleared before the choice, so that giving it up, or a failure, leaves every customer and not the
// one chosen earlier. The new choice reaches the search only when leggiCriteri runs again.
void TFDOC_RIC_DA_FATTURARE::BLISTAClick()
{
    azzera();
    DALLADATA->setFocus();
    OPERAZIONE_PROTETTA([this] {
        const std::optional<REC_DITTA> ditta = SCEGLI_DITTA();
        if (!ditta)
            return;
        m_cliente = ditta->ID;
        Memo1->setPlainText(TESTO_DITTA_SCELTA(*ditta));
    });
}

// Refuses nothing: any customer number will do, and the dates are taken from periodo() as they
// are.
bool TFDOC_RIC_DA_FATTURARE::leggiCriteri()
{
    m_criteri = {m_cliente, periodo().dal, periodo().al};
    return true;
}

bool TFDOC_RIC_DA_FATTURARE::daCercare() const
{
    // An empty optional differs from any value, so without a last report this is true. Afterwards
    // it is false only when customer and both dates are all equal.
    return m_ultimaStampa != m_criteri;
}

std::unique_ptr<report::ReportJob> TFDOC_RIC_DA_FATTURARE::cerca(const Periodo& periodo, FileCsv& csv)
{
    // 0 must become "no customer" here: passed on as a value, it would keep only documents whose
    // CODICE_DITTA is 0.
    std::optional<std::int32_t> cliente;
    if (m_criteri.cliente != 0)
        cliente = m_criteri.cliente;
    // Assigned only once the search has returned, so one that throws leaves the previous list in
    // documenti().
    m_documenti = dati::DOCUMENTI_DA_FATTURARE(periodo, cliente);
    SCRIVI_CSV_DA_FATTURARE(m_documenti, csv);
    // The job gets its own copy of the list, so a later search can replace m_documenti without
    // changing a report already made.
    return std::make_unique<StampaDaFatturare>(m_documenti, QDateTime::currentDateTime());
}

void MOSTRA_DOC_RIC_DA_FATTURARE()
{
    ui::Form::instance<TFDOC_RIC_DA_FATTURARE>().showModal();
}
