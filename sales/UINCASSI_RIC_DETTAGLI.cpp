/*
 * Searches the product lines of a period's takings and lists the lines that pass, in a CSV file
 * and in a printed table. Filtering has two levels: period and VAT code choose whole takings in
 * cerca(), while article, lot, text and payment mode are tested line by line in
 * RIGA_INCASSO_PASSA. leggiCriteri() must run before cerca(), since it turns the form's fields
 * into m_filtro and m_aliquota. The CSV and the print both take their lines from passanti(), which
 * keeps them in agreement. A takings' amount is counted whole and once, however many of its lines
 * pass.
 */
#include "sales/UINCASSI_RIC_DETTAGLI.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ColumnTable.h"
#include "platform/report/ReportCanvas.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_RICERCHE.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace incassi_ric_dettagli {

const QString NOME_CSV = QStringLiteral("RIC_DETT_SCONTRINI.CSV");
const QString TITOLO = QStringLiteral("Ricerca dettagli scontrini e ricevute");
const QString TUTTE = QStringLiteral("TUTTE");
constexpr int LUNGHEZZA_CODICE = 20;
constexpr int LUNGHEZZA_TESTO = 200;

// The options of TIPORD and the payment mode each seeks.
const QStringList OPZIONI = {QStringLiteral("Bonifico"),       QStringLiteral("Contanti"),  QStringLiteral("Assegno"),
                             QStringLiteral("Bancomat"),       QStringLiteral("Carta credito "),
                             QStringLiteral("Ricarica "),      QStringLiteral("PayPal"),    QStringLiteral("Altro"),
                             QStringLiteral("TUTTI")};
// Runs parallel to OPZIONI without its last entry: option 1, "Contanti", seeks CASSA. A new option
// needs its text, its mode at the same position and a new OPZIONE_TUTTI, which is both the index
// of "TUTTI" and the length of this array.
constexpr int MODALITA_OPZIONI[] = {MODALITA_PAGAMENTO::BONIFICO, MODALITA_PAGAMENTO::CASSA,
                                    MODALITA_PAGAMENTO::ASSEGNO,  MODALITA_PAGAMENTO::BANCOMAT,
                                    MODALITA_PAGAMENTO::CARTA_CREDITO, MODALITA_PAGAMENTO::RICARICA,
                                    MODALITA_PAGAMENTO::PAYPAL,   MODALITA_PAGAMENTO::ALTRO};
constexpr int OPZIONE_TUTTI = 8;

// The list.
const QString CARATTERE = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO = 8;
constexpr int NOTA = 160;
constexpr int LARGHEZZA_TOTALI = 8;
// Widths in "Z" of the list's font.
constexpr double COLONNA_DATA = 9;
constexpr double COLONNA_MODALITA = 10;
constexpr double COLONNA_CONTO = 8;
constexpr double COLONNA_MAGAZZINO = 9;
constexpr double COLONNA_DESCRIZIONE = 75;
constexpr double COLONNA_QUANTITA = 9;
constexpr double COLONNA_IVA = 6;
constexpr double COLONNA_IMPORTO = 10;
// The sum is 145 "Z", with COLONNA_QUANTITA counted twice because the sold and the returned
// quantities share that width.
constexpr double LARGHEZZA_TABELLA = COLONNA_DATA + COLONNA_MODALITA + COLONNA_CONTO + COLONNA_MAGAZZINO
                                     + COLONNA_DESCRIZIONE + 2 * COLONNA_QUANTITA + COLONNA_IVA + COLONNA_IMPORTO;
const report::FontSizes RIDOTTO{CORPO, 4.5, 0.5};

QString riga(const REC_DETTAGLIO& r)
{
    return r.CODICE.text().trimmed() + QLatin1Char(' ') + r.LOTTO.text().trimmed() + QLatin1Char(' ')
           + r.DESCRIZIONE.text().trimmed();
}

// The lines of a takings that pass, in file order.
std::vector<const REC_DETTAGLIO*> passanti(const dati::FiltroRigheIncasso& filtro, const dati::Incasso& incasso)
{
    // The pointers refer to the lines inside incasso, so they hold only while that takings lives
    // and its vector is unchanged. Both callers use them up within one turn of their loop.
    std::vector<const REC_DETTAGLIO*> out;
    for (const REC_DETTAGLIO& r : incasso.righe) {
        if (dati::RIGA_INCASSO_PASSA(filtro, incasso, r))
            out.push_back(&r);
    }
    return out;
}

} // namespace incassi_ric_dettagli

namespace dati {

bool RIGA_INCASSO_PASSA(const FiltroRigheIncasso& filtro, const Incasso& incasso, const REC_DETTAGLIO& riga)
{
    // Trimmed bytes are compared whole, so a code "AB1" does not find "AB10". The filter must
    // therefore be held in the same form as the stored field, which leggiCodice() sees to.
    if (!filtro.codice.empty() && riga.CODICE.trimmedBytes() != filtro.codice)
        return false;
    if (!CONTIENE_PAROLA(riga.LOTTO.bytes(), riga.LOTTO.capacity, filtro.lotto))
        return false;
    if (filtro.modalita >= 0 && incasso.dati.TIPO_ATTO != filtro.modalita)
        return false;
    // The note belongs to the whole takings: when the text is found there, every line that met the
    // tests above passes, even if its own description lacks the text.
    return CONTIENE_PAROLA(riga.DESCRIZIONE.bytes(), riga.DESCRIZIONE.capacity, filtro.testo, true)
           || CONTIENE_PAROLA(incasso.dati.NOTE.bytes(), incasso.dati.NOTE.capacity, filtro.testo, true);
}

int MODALITA_DELL_OPZIONE(int opzione)
{
    using namespace incassi_ric_dettagli;
    // The upper bound keeps the index inside the eight modes of the array. "TUTTI" (8) and no
    // selection (-1) both give -1, which RIGA_INCASSO_PASSA takes as no filter on the mode.
    if (opzione < 0 || opzione >= OPZIONE_TUTTI)
        return -1;
    return MODALITA_OPZIONI[opzione];
}

} // namespace dati

void SCRIVI_CSV_DETTAGLI_INCASSI(const std::vector<dati::Incasso>& incassi, const dati::FiltroRigheIncasso& filtro,
                                 FileCsv& csv)
{
    csv.intestazione({QStringLiteral("Data"), QStringLiteral("Modalità"), QStringLiteral("P.Conti"),
                      QStringLiteral("Magazzino"), QStringLiteral("Descrizione"), QStringLiteral("Quantità"),
                      QStringLiteral("Resi"), QStringLiteral("Al.IVA"), QStringLiteral("Incasso"),
                      QStringLiteral("Note")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;;;"));
    for (const dati::Incasso& i : incassi) {
        const REC_DOCUMENTO& d = i.documento;
        bool prima = true;
        // Takings with no line that passes write nothing at all.
        for (const REC_DETTAGLIO* r : incassi_ric_dettagli::passanti(filtro, i)) {
            csv.data(d.DATA)
                .testo(dati::MODALITA_INCASSO(i.dati.TIPO_ATTO))
                .numero(d.SCADENZA_RATA_1, 4)
                .intero(d.MAGAZZINO_SCARICO)
                .campo({r->CODICE.trimmedBytes(), " ", r->LOTTO.trimmedBytes(), " ", r->DESCRIZIONE.trimmedBytes()})
                .numero(r->QUANTITA, 5)
                .numero(r->RESO, 5)
                .numero(d.SCADENZA_RATA_2, 2);
            // the amount once, on the takings' first line
            if (prima)
                csv.numero(d.SCADENZA_RATA_4, 5).campoFinale({i.dati.NOTE.trimmedBytes()});
            // Lines after the first end at the VAT rate. A takings of 30 with three lines that
            // pass thus shows 30 once, and adding up the "Incasso" column does not triple it.
            csv.fineRiga();
            prima = false;
        }
    }
}

StampaDettagliIncassi::StampaDettagliIncassi(std::vector<dati::Incasso> incassi, dati::FiltroRigheIncasso filtro)
    : m_incassi(std::move(incassi))
    , m_filtro(std::move(filtro))
{
}

QString StampaDettagliIncassi::title() const
{
    return incassi_ric_dettagli::TITOLO;
}

void StampaDettagliIncassi::draw(report::ReportCanvas& canvas)
{
    using namespace incassi_ric_dettagli;
    using report::Align;
    using numeri::FORMATTA_NUMERO;
    canvas.setFont(CARATTERE, CORPO);
    // Measured after setFont; the closing rule of each takings gets its length from it.
    const double z = canvas.textWidth(QStringLiteral("Z"));
    const QList<report::TableColumn> colonne = {
        {QStringLiteral("Data"), COLONNA_DATA, Align::Left},
        {QStringLiteral("Modalità"), COLONNA_MODALITA, Align::Left, RIDOTTO},
        {QStringLiteral("P.no C."), COLONNA_CONTO, Align::Right},
        {QStringLiteral("Magazzino"), COLONNA_MAGAZZINO, Align::Right},
        {QStringLiteral("Descrizione"), COLONNA_DESCRIZIONE, Align::Left, RIDOTTO},
        {QStringLiteral("Quantità"), COLONNA_QUANTITA, Align::Right},
        {QStringLiteral("Reso"), COLONNA_QUANTITA, Align::Right},
        {QStringLiteral("al.IVA"), COLONNA_IVA, Align::Right},
        {QStringLiteral("Tot.Inc."), COLONNA_IMPORTO, Align::Right}};

    const ImpaginazioneIncassi pagina = IMPAGINAZIONE_INCASSI(canvas, LARGHEZZA_TABELLA);
    report::TableLayout d = pagina.tabella;

    report::ColumnTable tabella(canvas, d, colonne, [&](report::ReportCanvas& c) {
        c.drawText(c.pageWidth() / 2, pagina.rigaTitolo, TITOLO, Align::Center);
    });
    double quantita = 0;
    double resi = 0;
    double importi = 0;
    for (const dati::Incasso& i : m_incassi) {
        const std::vector<const REC_DETTAGLIO*> righe = passanti(m_filtro, i);
        // Skipped before the amount is added, so takings without a line that passes stay out of
        // the totals too.
        if (righe.empty())
            continue;
        const REC_DOCUMENTO& r = i.documento;
        // The full amount is added even when only some lines pass. From a takings of 50 where a
        // single line of quantity 2 passes, quantita grows by 2 and importi by 50.
        importi += r.SCADENZA_RATA_4;
        // The takings' own row carries the note in the description column and leaves both
        // quantities empty; the product rows below do the reverse, leaving date, mode, account and
        // deposit blank.
        tabella.addRow({files::formatDayCount(r.DATA), dati::MODALITA_INCASSO(i.dati.TIPO_ATTO),
                        FORMATTA_NUMERO(0, 4, r.SCADENZA_RATA_1), QString::number(r.MAGAZZINO_SCARICO),
                        i.dati.NOTE.text().trimmed().left(NOTA), QString(), QString(),
                        FORMATTA_NUMERO(0, 0, r.SCADENZA_RATA_2), FORMATTA_NUMERO(0, 2, r.SCADENZA_RATA_4)});
        for (const REC_DETTAGLIO* dettaglio : righe) {
            quantita += dettaglio->QUANTITA;
            resi += dettaglio->RESO;
            tabella.addRow({QString(), QString(), QString(), QString(), riga(*dettaglio),
                            FORMATTA_NUMERO(0, 0, dettaglio->QUANTITA), FORMATTA_NUMERO(0, 0, dettaglio->RESO)});
        }
        // a rule closes the takings
        canvas.drawLine(d.left, tabella.bottom(), d.left + LARGHEZZA_TABELLA * z, tabella.bottom());
    }
    // The empty cells place the three totals under "Quantità", "Reso" and "Tot.Inc."; the VAT rate
    // has no total.
    tabella.finish({QString(), QString(), QString(), QString(), QString(),
                    FORMATTA_NUMERO(LARGHEZZA_TOTALI, 0, quantita), FORMATTA_NUMERO(LARGHEZZA_TOTALI, 0, resi),
                    QString(), FORMATTA_NUMERO(LARGHEZZA_TOTALI, 0, importi)});
}

QString PERCORSO_RIC_DETT_SCONTRINI_CSV()
{
    return FILE_TEMP(incassi_ric_dettagli::NOME_CSV);
}

TFINCASSI_RIC_DETTAGLI::TFINCASSI_RIC_DETTAGLI()
    : TFRICERCA_SCONTRINI(QStringLiteral("FINCASSI_RIC_DETTAGLI"), incassi_ric_dettagli::TITOLO,
                        incassi_ric_dettagli::NOME_CSV)
{
    using namespace incassi_ric_dettagli;
    ui::FieldColumn& c = filtri();
    CODICE = c.text("CODICE", QStringLiteral("Codice articolo"), 200, LUNGHEZZA_CODICE, ui::TextCase::Upper);
    BARTICOLI = ui::makeButton(this, "BARTICOLI", QStringLiteral("..."), ui::Focus::None);
    BARTICOLI->setToolTip(QStringLiteral("mostra la tabella"));
    c.beside({BARTICOLI});
    Memo1 = CASELLA_DI_LETTURA(c, "Memo1", 420, 40);
    DESCOD = c.text("DESCOD", QStringLiteral("Descrizione / Note"), 420, LUNGHEZZA_TESTO, ui::TextCase::Upper);
    CLOTTO = c.text("CLOTTO", QStringLiteral("Numero Lotto"), 200, LUNGHEZZA_CODICE, ui::TextCase::Upper);
    NUMSTR = c.combo("NUMSTR", QStringLiteral("Aliquota IVA"), 420, true);
    // The option's index is what leggiCriteri() hands to MODALITA_DELL_OPZIONE, so the buttons
    // must keep the order of OPZIONI.
    TIPORD = new ui::RadioGroup(QStringLiteral("Modalità d'incasso"), OPZIONI, 3, this);
    c.add(TIPORD, "TIPORD", QString());

    connect(BARTICOLI, &QPushButton::clicked, this, [this] { BARTICOLIClick(); });
    // Leaving the field looks the code up at once, so that Memo1 shows the article before the
    // search starts. leggiCriteri() repeats the reading.
    ui::onExit(CODICE, [this] { OPERAZIONE_PROTETTA([this] { leggiCodice(); }); });
}

void TFINCASSI_RIC_DETTAGLI::FormShow()
{
    using namespace incassi_ric_dettagli;
    NUMSTR->clear();
    // Entry 0 means no VAT filter. Its word is padded to 20 characters because leggiAliquota()
    // takes the first 20 characters of an entry as the code. It is added before the file is read,
    // so it is there even if the reading yields nothing.
    NUMSTR->addItem(TUTTE.leftJustified(20, QLatin1Char(' ')) + QStringLiteral(" - NESSUN FILTRO PER ALIQUOTA IVA "));
    OPERAZIONE_PROTETTA([this] {
        for (const REC_TABELLA& aliquota : files::readRecords<REC_TABELLA>(listini::FILE_ALIQUOTE_IVA()))
            NUMSTR->addItem(VOCE_ALIQUOTA(aliquota));
    });
    NUMSTR->setCurrentIndex(0);
    TIPORD->setItemIndex(OPZIONE_TUTTI);
    TFRICERCA_SCONTRINI::FormShow();
}

void TFINCASSI_RIC_DETTAGLI::azzera()
{
    // NUMSTR and TIPORD are not touched here but set back in FormShow(). m_filtro also keeps its
    // old values until the criteria are read again.
    TFRICERCA_SCONTRINI::azzera();
    CODICE->clear();
    Memo1->clear();
    DESCOD->clear();
    CLOTTO->clear();
}

void TFINCASSI_RIC_DETTAGLI::leggiCodice()
{
    const QString codice = CODICE->text().trimmed();
    // An empty string is a valid result and lets every article through; the value is replaced
    // below when a code was typed.
    m_filtro.codice = codice.toStdString();
    if (codice.isEmpty()) {
        Memo1->setPlainText(QStringLiteral("TUTTI"));
        return;
    }
    REC_ARTICOLO chiave = dati::nuovo<REC_ARTICOLO>();
    chiave.CODICE = codice;
    const auto ricerca = dati::CERCA_ARTICOLO(1, chiave, FILE_CODIFICHE());
    // a code no longer in the article file still filters
    Memo1->setPlainText(ricerca.trovato ? ricerca.trovato->record.DESCRIZIONE.text().trimmed()
                                        : QStringLiteral("ATTENZIONE, il codice digitato per la ricerca non è "
                                                         "presente nella tabella"));
    chiave.CODICE.fillBlanks();
    // The code is read back from the record field, so the filter holds it as such a field stores
    // it. toStdString() gives UTF-8, which could differ from the stored bytes that
    // RIGA_INCASSO_PASSA compares.
    m_filtro.codice = std::string(chiave.CODICE.trimmedBytes());
}

void TFINCASSI_RIC_DETTAGLI::leggiAliquota()
{
    using namespace incassi_ric_dettagli;
    const QString codice = NUMSTR->currentText().left(20);
    // Starts at 1 because entry 0 is the "no filter" line. The first entry with the same code wins
    // and is selected; a blank code matches nothing.
    for (int i = 1; i < NUMSTR->count(); ++i) {
        if (!codice.trimmed().isEmpty() && NUMSTR->itemText(i).left(20).trimmed() == codice.trimmed()) {
            NUMSTR->setCurrentIndex(i);
            m_aliquota = codice.trimmed();
            return;
        }
    }
    // Reached for entry 0, whose first 20 characters trim to "TUTTE", and for a text that matches
    // no entry. The combo is moved to entry 0 so that it shows what will really be searched.
    NUMSTR->setCurrentIndex(0);
    m_aliquota = TUTTE;
}

bool TFINCASSI_RIC_DETTAGLI::leggiCriteri()
{
    // If the base class refuses its own criteria, the filters here stay as they were and no search
    // should rely on them.
    if (!TFRICERCA_SCONTRINI::leggiCriteri())
        return false;
    return OPERAZIONE_PROTETTA([this] {
        leggiCodice();
        leggiAliquota();
        // A scratch record: lot and text pass through the fields they will be compared with, so
        // the filters have the same byte form as the stored lines.
        REC_DETTAGLIO chiave{};
        chiave.LOTTO = CLOTTO->text().trimmed();
        m_filtro.lotto = std::string(chiave.LOTTO.trimmedBytes());
        chiave.DESCRIZIONE = DESCOD->text().trimmed().toUpper();
        m_filtro.testo = std::string(chiave.DESCRIZIONE.trimmedBytes());
        m_filtro.modalita = dati::MODALITA_DELL_OPZIONE(TIPORD->itemIndex());
    });
}

std::unique_ptr<report::ReportJob> TFINCASSI_RIC_DETTAGLI::cerca(const Periodo& periodo, FileCsv& csv)
{
    const QString aliquota = m_aliquota;
    // Here the VAT code is matched against the document's RIFERIMENTO, not against the rate
    // printed from SCADENZA_RATA_2. The line filters are not applied yet, so m_incassi, and with
    // it incassi(), may hold takings that neither the CSV nor the list shows.
    m_incassi = selezionati(periodo, true, [&](const REC_DOCUMENTO& d) {
        return aliquota == incassi_ric_dettagli::TUTTE || d.RIFERIMENTO.text().trimmed() == aliquota;
    });
    SCRIVI_CSV_DETTAGLI_INCASSI(m_incassi, m_filtro, csv);
    // The report receives its own copies of takings and filter and repeats the line test in
    // draw(), so later changes in the form do not reach it.
    return std::make_unique<StampaDettagliIncassi>(m_incassi, m_filtro);
}

void TFINCASSI_RIC_DETTAGLI::BARTICOLIClick()
{
    // The picker works on the two fields only; m_filtro follows when leggiCodice() next runs.
    SCEGLI_CODICE_ARTICOLO(CODICE, Memo1);
}

void MOSTRA_INCASSI_RIC_DETTAGLI()
{
    ui::Form::instance<TFINCASSI_RIC_DETTAGLI>().showModal();
}
