/*
 * Searches the single lines of a period's invoices and credit notes, giving a row and a CSV line
 * for each line that passes the article, lot, text and account filters. The form collects those
 * filters in leggiAltriCriteri, and cerca hands them to RICERCA_DETTAGLI_FATTURE, which in one
 * pass writes the CSV, adds up the totals and keeps the rows in memory. The work list of documents
 * is written once that pass has ended. ELENCO_DETTAGLI_FATTURE then builds the printed list from
 * the kept rows alone, both for the report job and for elenco(), so drawing it does not repeat the
 * search.
 */
#include "reports/UFAT_RIC_DETTAGLI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"
#include "transport/UKIT_RICERCA_REGISTRO.h"
#include "transport/UKIT_RICERCA_RIGHE.h"

#include <QPlainTextEdit>
#include <QPushButton>

// Named after the unit: the sources of a batch are compiled together.
namespace fat_ric_dettagli {

const QString NOME_CSV = QStringLiteral("RIC_DETT_FATTURE.CSV");
const QString CONTI_RICAVI = QStringLiteral("CAT_RICAVI.TAB");

constexpr std::int32_t TIPO_NOTA_CREDITO = 7; // kinds 7 and 8
constexpr std::int32_t IMMEDIATE = 3;
constexpr int LUNGHEZZA_NUMERO = 12;
constexpr int LUNGHEZZA_TITOLARE = 120;
constexpr int LUNGHEZZA_DESCRIZIONE = 160;
constexpr int LUNGHEZZA_CODICE = 20;
constexpr int LUNGHEZZA_TESTO = 250;
constexpr int LUNGHEZZA_CAMPO_TESTO = 200;
constexpr int DECIMALI_CSV = 5;
constexpr int DECIMALI_PREZZO = 5;
// Compared with the sum of a line's two discounts: at or below it the stored price is taken
// without the discount formula.
constexpr double SENZA_SCONTI = 0.0001;
constexpr int LARGHEZZA_TOTALI = 8;

// The list: landscape, "TIMES NEW ROMAN" 8, 80 "Z" either side of the centre.
constexpr double CORPO = 8;
// Twice this is the 160 "Z" that the column widths of ELENCO_DETTAGLI_FATTURE add up to (9 + 9 +
// 38 + 72 + 4 x 8); a column made wider needs another made narrower, or this changed.
constexpr double MEZZA_LARGHEZZA = 80;

// Number 3, the immediate invoices, is also the constant IMMEDIATE that FormShow tests, so the two
// must change together.
const std::vector<dati::ModoRicercaFatture> MODI = {
    {1, "Ricerca dettagli Fatture Differite di XAB", {1}, false, false, 0, "19"},
    {2, "Ricerca dettagli Fatture Differite di DDT", {2}, false, false, 0, "19"},
    {3, "Ricerca dettagli Fatture Immediate per acconti, servizi, altro", {3}, false, false, 0, "20"},
    {4,
     "Ricerca dettagli Fatture Accompagnatorie su CARTA FISCALE - merce in uscita dal magazzino principale",
     {4},
     false,
     false,
     0,
     "18"},
    {5, "Ricerca dettagli Fatture Accompagnatorie su CARTA SEMPLICE - merce in uscita dalla sede", {5}, false, false,
     0, "18"},
    {7, "Ricerca dettagli Note di Credito", {7}, false, false, 0, nullptr},
    {10, "Ricerca dettagli tutte le Fatture Accompagnatorie", {4, 5}, true, false, 0, "18"},
    {15, "Ricerca dettagli Fatture Accompagnatorie su CARTA SEMPLICE fuori sede da: ", {}, false, true, 0, "18"},
    {20, "Ricerca dettagli tutte le Fatture e Note di credito", {1, 2, 3, 4, 5, 7}, true, false, 0, nullptr},
};

// Texts joined by one blank each, empty ones too (two blanks around an empty one).
std::string unisci(std::initializer_list<std::string_view> parti)
{
    // made once at its length: a search joins the texts of every line it lists
    std::size_t lunghezza = parti.size();
    // One blank is counted for each part, one more than is written: parts of 3, 0 and 2 characters
    // reserve 8 and give 7.
    for (std::string_view p : parti)
        lunghezza += p.size();
    std::string testo;
    testo.reserve(lunghezza);
    bool primo = true;
    for (std::string_view p : parti) {
        // A flag and not a test for empty text: when the first part is empty, the second must
        // still get its blank.
        if (!primo)
            testo += ' ';
        primo = false;
        testo.append(p);
    }
    return testo;
}

QString numero(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 0, valore);
}

// A text as one printed line: a line break typed into a note becomes a blank.
QString suUnaRiga(QString testo)
{
    // Each character below 32 is replaced on its own, tabs included, so the length stays the same
    // and a CR LF pair becomes two blanks. The text is a copy, and the caller's stays as it was.
    for (QChar& c : testo) {
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    }
    return testo;
}

} // namespace fat_ric_dettagli

namespace dati {

const ModoRicercaFatture& MODO_RIC_DETTAGLI(std::int32_t modo)
{
    return MODO_RICERCA(fat_ric_dettagli::MODI, modo);
}

QString NUMERO_DETTAGLI_FATTURE(const REC_DOCUMENTO& d)
{
    using namespace fat_ric_dettagli;
    QString testo;
    // A credit note gets its number and its register's suffix but no deposit: number 3 with a
    // suffix "NC" gives "3/NC", and with a blank suffix just "3". TIPO is the index into
    // SUFFISSI_REGISTRI, so it must lie within that table.
    if (d.TIPO >= TIPO_NOTA_CREDITO) {
        testo = QString::number(d.NUMERO);
        if (const QString suffisso = SUFFISSI_REGISTRI[d.TIPO]; !suffisso.trimmed().isEmpty())
            testo += QLatin1Char('/') + suffisso.trimmed();
    } else {
        testo = TESTO_NUMERO_FATTURA(d.NUMERO, d.TIPO, d.MAGAZZINO_SCARICO, false, SUFFISSI_REGISTRI,
                                     DepositoNelNumero::Sempre);
    }
    return testo.left(LUNGHEZZA_NUMERO);
}

// Works out one line's net price, signed quantities and amount. Price 10 with discounts 10 and 5
// gives 8.55; quantity 5 with 1 returned and 1 gift gives 4, 1 and 34.20 on an invoice, and -4, -1
// and -34.20 on a credit note.
RigaDettagli VALORI_RIGA_FATTURA(const REC_DOCUMENTO& d, const REC_DETTAGLIO& r)
{
    using namespace fat_ric_dettagli;
    RigaDettagli v;
    double prezzo = r.PREZZO;
    if (r.SCONTO1 + r.SCONTO2 > SENZA_SCONTI)
        prezzo = prezzo * (100 - r.SCONTO1) * (100 - r.SCONTO2) / 10000;
    // Rounded before the multiplication below, so the amount follows from the five-decimal price
    // that the CSV shows; the amount itself is not rounded here.
    prezzo = numeri::ARROTONDA(prezzo, DECIMALI_PREZZO);
    double quantita = r.QUANTITA;
    quantita = numeri::ARROTONDA(quantita, DECIMALI_PREZZO);
    // a credit note gives back: the quantity net of its returns, and the gifts, below 0
    const double segno = d.TIPO >= TIPO_NOTA_CREDITO ? -1 : 1;
    v.prezzo = prezzo;
    v.quantita = segno * (quantita - r.RESO);
    v.omaggi = segno * r.OMAGGI;
    // The sign comes in through the quantity alone, and the price keeps its own. Gifts are left
    // out of the amount.
    v.importo = v.quantita * v.prezzo;
    return v;
}

// Walks the documents once, writing to csv as it goes, and returns the same lines for the list.
// The caller owns the CSV file.
DettagliFatture RICERCA_DETTAGLI_FATTURE(const Periodo& periodo, const ModoRicercaFatture& modo,
                                         const CriteriFatture& criteri, const CriteriDettagliTrasporto& filtri,
                                         FileCsv& csv)
{
    using namespace fat_ric_dettagli;
    CARICA_IMPOSTAZIONI_FATTURE();
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Numero"), QStringLiteral("Titolare"),
                      QStringLiteral("Descrizione"), QStringLiteral("Quantità"), QStringLiteral("Omaggi"),
                      QStringLiteral("Pr.Unit."), QStringLiteral("Totale Imp."), QStringLiteral("Note")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;"));
    DettagliFatture trovati;
    std::vector<REC_DOCUMENTO> documenti;
    // A copy, because the payment state is no filter here: it is widened to every payment whatever
    // the caller passed, while the other criteria stay.
    CriteriFatture scelta = criteri;
    scelta.pagamento = OGNI_PAGAMENTO;
    PER_OGNI_FATTURA_TROVATA(periodo, modo, scelta, {}, [&](const FatturaTrovata& f) {
        const REC_DOCUMENTO& d = f.documento.documento;
        // Kept before the province and line filters, so the work list also holds documents that
        // end up with no row and no CSV line.
        documenti.push_back(d);
        if (!PROVINCIA_SCELTA(criteri.provincia, f.dati))
            return;
        const REC_DATI_DOCUMENTO& g = f.dati;
        std::string inizioCsv;
        // Empty until the document's first passing line, and never empty afterwards since it then
        // holds semicolons. It therefore serves both as the CSV text to repeat and as the mark of
        // the first line.
        for (const REC_DETTAGLIO& r : f.documento.righe) {
            if (!RIGA_DETTAGLI_PASSA(filtri, r, g))
                continue;
            RigaDettagli v = VALORI_RIGA_FATTURA(d, r);
            v.prima = inizioCsv.empty();
            // The document is entered here and not before the loop, so one whose lines all fail
            // the filters leaves no entry.
            if (v.prima) {
                const QString numeroTesto = NUMERO_DETTAGLI_FATTURE(d);
                const std::string titolare =
                    unisci({d.RAGIONE_SOCIALE.trimmedBytes(), d.PARTITA_IVA.trimmedBytes(), g.LOCALITA.trimmedBytes(),
                            g.PROVINCIA.trimmedBytes()});
                // The cut comes after the conversion from Cp1252, so it counts characters and not
                // bytes.
                trovati.documenti.push_back({d.DATA, numeroTesto,
                                             suUnaRiga(files::fromCp1252(titolare).left(LUNGHEZZA_TITOLARE))});
                // written again on each line of the document
                inizioCsv = files::formatDayCount(d.DATA).toStdString() + ';' + files::toCp1252(numeroTesto).value_or(std::string()) + ';';
                // The CSV's holder also carries DENOMINAZIONE_2, which the printed one leaves out,
                // and it is not shortened.
                inizioCsv += unisci({d.RAGIONE_SOCIALE.trimmedBytes(), d.DENOMINAZIONE_2.trimmedBytes(),
                                     d.PARTITA_IVA.trimmedBytes(), g.LOCALITA.trimmedBytes(),
                                     g.PROVINCIA.trimmedBytes()});
                inizioCsv += ';';
            }
            // An index and not a pointer, because the vector may move its elements as it grows.
            // The current document is the last one entered, so the lines of the first document get
            // 0.
            v.documento = std::uint32_t(trovati.documenti.size() - 1);
            // Left as Cp1252 bytes at full length for the CSV; the list converts and shortens it
            // only when it is drawn.
            v.descrizione = unisci({r.CODICE.trimmedBytes(), r.LOTTO.trimmedBytes(), r.DESCRIZIONE.trimmedBytes(),
                                    r.NOTE.trimmedBytes()});
            // The totals add signed values: an invoice line of 34.20 and a credit note line of
            // -34.20 cancel out.
            trovati.quantita += v.quantita;
            trovati.omaggi += v.omaggi;
            trovati.importi += v.importo;
            // inizioCsv already holds date, number and holder, each with its semicolon, so it goes
            // in as one piece. With the description, the four numbers and the notes it fills the
            // nine columns of the heading.
            csv.campoFinale({inizioCsv})
                .campo({v.descrizione})
                .numero(v.quantita, DECIMALI_CSV)
                .numero(v.omaggi, DECIMALI_CSV)
                .numero(v.prezzo, DECIMALI_CSV)
                .numero(v.importo, DECIMALI_CSV);
            if (v.prima)
                csv.campoFinale({unisci({g.NOTE.trimmedBytes(), g.RIFERIMENTI.trimmedBytes(),
                                         g.NOTE_PAGAMENTO.trimmedBytes()})});
            csv.fineRiga();
            // Moved only now, because the CSV line above still reads the description and the
            // first-line mark.
            trovati.righe.push_back(std::move(v));
        }
    });
    // Reached only when the whole walk has succeeded; an exception on the way leaves the work list
    // unwritten. With nothing found it is still called, with an empty list.
    SCRIVI_DOCUMENTI_TROVATI(documenti);
    return trovati;
}

// Depends only on its arguments, so it can be run again for the same search and give the same
// list.
ElencoStock ELENCO_DETTAGLI_FATTURE(const DettagliFatture& trovati, const QString& titolo)
{
    using namespace fat_ric_dettagli;
    using report::Align;
    ElencoStock e;
    e.orientamento = QPageLayout::Landscape;
    e.disposizione = DISPOSIZIONE_RICERCA(CORPO, MEZZA_LARGHEZZA);
    e.titolo = titolo;
    const report::FontSizes adatta = ADATTA_RICERCA(CORPO);
    // the frame's rules at 0, 9, 18, 56, 128, 136, 144, 152 and 160 "Z" from the left edge
    e.colonne = {{QStringLiteral("Data"), 9},
                 {QStringLiteral("Num."), 9, Align::Center, true, adatta},
                 {QStringLiteral("Titolare"), 38, Align::Center, true, adatta},
                 {QStringLiteral("Descrizione"), 72, Align::Center, true, adatta},
                 {QStringLiteral("Quantità"), 8, Align::Right},
                 {QStringLiteral("Omaggio"), 8, Align::Right},
                 {QStringLiteral("pr.Unit."), 8, Align::Right},
                 {QStringLiteral("Tot.Imp."), 8, Align::Right}};
    e.righe.reserve(trovati.righe.size());
    for (const RigaDettagli& r : trovati.righe) {
        const DocumentoDettagli& d = trovati.documenti[r.documento];
        // Date and number stand on each row, the holder only on the document's first one. The
        // eight values must keep the order of the columns above.
        e.righe.push_back({files::formatDayCount(d.data), d.numero, r.prima ? d.titolare : QString(),
                           suUnaRiga(files::fromCp1252(r.descrizione).left(LUNGHEZZA_DESCRIZIONE)),
                           numero(r.quantita), numero(r.omaggi), numero(r.prezzo), numero(r.importo)});
    }
    // One entry for each column: the empty texts hold the places of those without a total, the
    // unit price among them.
    e.totali = {QString(),
                QString(),
                QString(),
                QString(),
                numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALI, 0, trovati.quantita),
                numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALI, 0, trovati.omaggi),
                QString(),
                numeri::FORMATTA_NUMERO(LARGHEZZA_TOTALI, 0, trovati.importi)};
    return e;
}

} // namespace dati

QString PERCORSO_RIC_DETT_FATTURE_CSV()
{
    // Uses the same constant that the constructor passes as nomeCsv, so a new name reaches both.
    return files::joinPath(CARTELLA_TEMP, fat_ric_dettagli::NOME_CSV);
}

TFFAT_RIC_DETTAGLI::TFFAT_RIC_DETTAGLI()
    : TFRICERCA_FATTURE({.impostazioni = {.nomeForm = QStringLiteral("FFAT_RIC_DETTAGLI"),
                                          .titolo = QStringLiteral("Ricerca dettagli fatture"),
                                          .nomeCsv = fat_ric_dettagli::NOME_CSV,
                                          .etichettaDal = QStringLiteral("Documenti emessi dal"),
                                          .etichettaAl = QStringLiteral("al ")},
                         .nomeCliente = "Memo2",
                         .clienteSuTreRighe = true,
                         .modi = fat_ric_dettagli::MODI})
{
    using namespace fat_ric_dettagli;
    ui::FieldColumn& c = filtri();
    // The fields are created before the connections below, which need them to exist.
    CAMPO_ARTICOLO(this, c, CODICE, BARTICOLI, Memo1);
    CLOTTO = c.text("CLOTTO", QStringLiteral("Numero Lotto"), 200, LUNGHEZZA_CODICE, ui::TextCase::Upper);
    DESCOD = c.text("DESCOD", QStringLiteral("Descrizione / Note"), 420, LUNGHEZZA_CAMPO_TESTO, ui::TextCase::Upper);
    CAMPO_CONTO_RICAVI(this, c, PNCNVN, BCATEGO, DPNCNVN);

    connect(BARTICOLI, &QPushButton::clicked, this, [this] { BARTICOLIClick(); });
    connect(BCATEGO, &QPushButton::clicked, this, [this] { BCATEGOClick(); });
    ui::onExit(CODICE, [this] { CODICEExit(); });
    // a key typed into a date or a filter withdraws the file of the search before
    for (QLineEdit* campo : std::initializer_list<QLineEdit*>{DALLADATA, ALLADATA, CODICE, CLOTTO, DESCOD, PNCNVN})
        connect(campo, &QLineEdit::textEdited, BAPRI, &QWidget::hide);
}

void TFFAT_RIC_DETTAGLI::FormShow()
{
    // the immediate invoices are of services and advances: no article, no lot
    const bool articoli = modo().modo != fat_ric_dettagli::IMMEDIATE;
    // Set both ways at each showing, so a form first shown for the immediate invoices gets these
    // fields back in another mode. The mode must be set before the form is shown.
    for (QWidget* w : std::initializer_list<QWidget*>{BARTICOLI, CODICE, CLOTTO})
        w->setEnabled(articoli);
    TFRICERCA_FATTURE::FormShow();
}

void TFFAT_RIC_DETTAGLI::azzera()
{
    TFRICERCA_FATTURE::azzera();
    Memo1->clear();
    // QLineEdit emits textEdited only for the user's typing, so clearing the fields here does not
    // hide BAPRI, and the file just written stays on offer.
    for (QLineEdit* campo : std::initializer_list<QLineEdit*>{CODICE, DESCOD, CLOTTO, DPNCNVN, PNCNVN})
        campo->clear();
}

void TFFAT_RIC_DETTAGLI::dopoRicerca()
{
    // Empties the fields only: m_trovati and m_righe are untouched, so the list of the search just
    // made can still be built.
    azzera();
    DALLADATA->setFocus();
}

void TFFAT_RIC_DETTAGLI::BARTICOLIClick()
{
    SCEGLI_CODICE_ARTICOLO(CODICE, Memo1);
}

void TFFAT_RIC_DETTAGLI::CODICEExit()
{
    // Run here for its effect on the form; the code it returns is dropped, and leggiAltriCriteri
    // looks the article up again for the search.
    OPERAZIONE_PROTETTA([this] { ARTICOLO_CERCATO(CODICE, Memo1); });
}

void TFFAT_RIC_DETTAGLI::BCATEGOClick()
{
    OPERAZIONE_PROTETTA([this] { SCEGLI_CONTO(PNCNVN, DPNCNVN, fat_ric_dettagli::CONTI_RICAVI); });
    // Outside the protected call, so the focus goes back to the account field even when the choice
    // fails.
    PNCNVN->setFocus();
}

// The line filters go into m_righe and not into the argument, which stays unused; cerca reads them
// from there, so this has to run before it. The result is that of the protected call.
bool TFFAT_RIC_DETTAGLI::leggiAltriCriteri(dati::CriteriFatture&)
{
    using namespace fat_ric_dettagli;
    return OPERAZIONE_PROTETTA([this] {
        dati::CriteriDettagliTrasporto r;
        r.codice = ARTICOLO_CERCATO(CODICE, Memo1);
        // an account no revenue account has: told, and no account filter
        CONTROLLA_CONTO(PNCNVN, DPNCNVN, CONTI_RICAVI, r.conto);
        r.lotto = TESTO_CERCATO(CLOTTO->text(), LUNGHEZZA_CODICE);
        r.testo = TESTO_CERCATO(DESCOD->text().toUpper(), LUNGHEZZA_TESTO);
        // Assigned last: if a lookup above throws, m_righe keeps its earlier filters and not half
        // of the new ones.
        m_righe = r;
    });
}

std::unique_ptr<report::ReportJob> TFFAT_RIC_DETTAGLI::cerca(const Periodo& periodo, FileCsv& csv)
{
    // Dropped before the new search starts, so that if it throws, elenco() gives nothing and not
    // the rows of an earlier search.
    m_trovati.reset();
    m_trovati = std::make_shared<const dati::DettagliFatture>(
        dati::RICERCA_DETTAGLI_FATTURE(periodo, modo(), criteri(), m_righe, csv));
    // The job holds its own share of the results and a copy of the title, so a later search that
    // replaces m_trovati does not change what this job prints.
    return std::make_unique<StampaElencoDifferito>(
        QPageLayout::Landscape, windowTitle(),
        [trovati = m_trovati, titolo = windowTitle()] { return dati::ELENCO_DETTAGLI_FATTURE(*trovati, titolo); });
}

std::optional<ElencoStock> TFFAT_RIC_DETTAGLI::elenco() const
{
    // Nothing before the first search, nor after one that failed. The title is the window's at the
    // time of the call.
    if (!m_trovati)
        return std::nullopt;
    return dati::ELENCO_DETTAGLI_FATTURE(*m_trovati, windowTitle());
}

void MOSTRA_FAT_RIC_DETTAGLI()
{
    ui::Form::instance<TFFAT_RIC_DETTAGLI>().showModal();
}
