/*
 * Searches the goods-in registered from purchase delivery notes in a period, filtered by supplier
 * and by whether they are invoiced. RICERCA_DDT_ACQUISTO reads the documents once and fills the
 * CSV file and the printed list together, so both hold the same rows in the same order. The form
 * only gathers the two filters and passes them on through cerca(). The supplier filter is
 * short-lived: a search, a click on the invoicing choice or a new pick empties it.
 */
#include "purchases/UACQ_RICERCA_DDT.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"
#include "transport/UKIT_RICERCA_REGISTRO.h"
#include "transport/UKIT_TITOLARE_DOCUMENTO.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Named after the unit: the sources of a batch are compiled together.
namespace acq_ricerca_ddt {

const QString NOME_CSV = QStringLiteral("RIC_CARICHI_DDT.CSV");
// Picks the register's folder out of CARTELLE_ACQUISTI.
constexpr std::int32_t TIPO_CARICO_DDT = 11;

// The list: "TIMES NEW ROMAN" 8, 60 "Z" either side of the centre, the holder
// fitted from 8.5 points; widths in "Z".
constexpr double CORPO = 8;
// Half of the column widths added up: 15 + 22 + 60 + 9 + 14 = 120. A change to a column's width
// has to be carried over here.
constexpr double MEZZA_LARGHEZZA = 60;
constexpr double ADATTA_DA = 8.5;

// Both filters must agree. Supplier 0 stands for all of them; a linked number above 0 marks a note
// as invoiced, exactly 0 as not invoiced, and any other choice lets every document through.
bool scelto(const REC_DOCUMENTO& d, const dati::CriteriRicercaDdt& criteri)
{
    using namespace dati::FATTURAZIONE_DDT;
    if (criteri.fornitore != 0 && d.CODICE_DITTA != criteri.fornitore)
        return false;
    switch (criteri.fatturazione) {
    case FATTURATI:
        return d.NUMERO_COLLEGATO > 0;
    case NON_FATTURATI:
        return d.NUMERO_COLLEGATO == 0;
    default:
        return true;
    }
}

} // namespace acq_ricerca_ddt

namespace dati {

// The text of the invoice column: the linked document, or a fixed wording when there is no linked
// number to show.
QString FATTURA_DEL_CARICO(const REC_DOCUMENTO& d)
{
    if (d.NUMERO_COLLEGATO <= 0)
        return QStringLiteral("fattura non registrata");
    return DOCUMENTO_COLLEGATO(d);
}

ElencoStock RICERCA_DDT_ACQUISTO(const Periodo& periodo, const CriteriRicercaDdt& criteri, const QString& titolo,
                                 const QDateTime& momento, FileCsv& csv)
{
    using namespace acq_ricerca_ddt;
    using report::Align;
    csv.intestazione({QStringLiteral("Data reg."), QStringLiteral("N° Reg."), QStringLiteral("Data doc."),
                      QStringLiteral("N° doc."), QStringLiteral("Titolare"), QStringLiteral("Importo"),
                      QStringLiteral("Dati Fatt.")},
                     QStringLiteral(" ;;;;;;;;;;;;;;;"));

    ElencoStock elenco;
    elenco.disposizione = DISPOSIZIONE_RICERCA(CORPO, MEZZA_LARGHEZZA);
    elenco.titolo = TITOLO_RICERCA(titolo, momento);
    // the column rules at 0, 15, 37, 97, 106 and 120 "Z" from the left edge
    elenco.colonne = {{QStringLiteral("Dati Registrazione"), 15},
                      {QStringLiteral("N° e Data DDT"), 22},
                      {QStringLiteral("Fornitore"), 60, Align::Center, true, ADATTA_RICERCA(ADATTA_DA)},
                      {QStringLiteral("Importo"), 9, Align::Right},
                      {QStringLiteral("Fattura differita"), 14}};
    double totali = 0;
    double imponibili = 0;
    // The lines are asked for on every chosen document, since its total is worked out from them
    // and not taken from the record.
    PER_OGNI_DOCUMENTO_DEL_PERIODO(
        periodo,
        {.cartella = CARTELLE_ACQUISTI[TIPO_CARICO_DDT],
         .scelta = [&](const REC_DOCUMENTO& d) { return scelto(d, criteri); },
         .conRighe = [](const REC_DOCUMENTO&) { return true; }},
        [&](const DocumentoDelPeriodo& letto) {
            const REC_DOCUMENTO& d = letto.documento;
            // Worked out before the row is written, as the CSV, the list and the sums all use it.
            // The taxable amount has no column and shows up only in the totals.
            const Totali t = TOTALI_DEL_DOCUMENTO(d, letto.righe, true);
            totali += t.totale;
            imponibili += t.imponibile;
            const QString fattura = FATTURA_DEL_CARICO(d);
            csv.data(d.DATA)
                .intero(d.NUMERO)
                .data(d.DATA_RIFERIMENTO)
                .campo({d.RIFERIMENTO.trimmedBytes()})
                .campo({TITOLARE_DOCUMENTO_CSV(d, letto.dati)})
                .numero(t.totale, 2)
                .testo(fattura)
                .fineRiga();
            // The cells follow the order of elenco.colonne. Five columns hold the seven CSV fields
            // because date and number share a cell, the registration's as date then number, the
            // supplier's as number then date.
            elenco.righe.push_back(
                {files::formatDayCount(d.DATA) + QStringLiteral(" - ") + QString::number(d.NUMERO),
                 d.RIFERIMENTO.text().trimmed() + QStringLiteral(" - ") + files::formatDayCount(d.DATA_RIFERIMENTO),
                 TITOLARE_DOCUMENTO(d, letto.dati), numeri::FORMATTA_NUMERO(0, 2, t.totale), fattura});
        });
    // Three empty cells bring the totals under the fourth column, the amounts.
    elenco.totali = {QString(), QString(), QString(),
                     TOTALI_RICERCA(totali, imponibili)};
    return elenco;
}

} // namespace dati

TFACQ_RICERCA_DDT::TFACQ_RICERCA_DDT()
    : TFRICERCA_PERIODO({.nomeForm = QStringLiteral("FACQ_RICERCA_DDT"),
                         .titolo = QStringLiteral("Ricerca carichi da DDT di acquisto"),
                         .nomeCsv = acq_ricerca_ddt::NOME_CSV,
                         .etichettaDal = QStringLiteral("Registrati dal"),
                         .etichettaAl = QStringLiteral("al ")})
{
    ui::FieldColumn& c = filtri();
    // The index of the chosen item goes straight into the criteria, so the items must stay in step
    // with the values of FATTURAZIONE_DDT.
    CAUSAL = c.add(new ui::RadioGroup(QStringLiteral(" Filtra la ricerca "),
                                      {QStringLiteral("Tutti"), QStringLiteral("Solo DDT Fatturati"),
                                       QStringLiteral("Solo DDT Non Fatturati")},
                                      3, this),
                   "CAUSAL", QString());
    CAUSAL->setItemIndex(dati::FATTURAZIONE_DDT::TUTTI);
    Memo1 = CASELLA_DI_LETTURA(c, "Memo1", 420, 60, QString());
    BLISTA = ui::makeButton(this, "BLISTA", QStringLiteral("Filtra per fornitore"), ui::Focus::None);
    c.beside({BLISTA});
    connect(CAUSAL, &ui::RadioGroup::itemClicked, this, [this] { CAUSALClick(); });
    connect(BLISTA, &QPushButton::clicked, this, [this] { BLISTAClick(); });
    // a key typed into a date withdraws the file of the search before
    for (ui::DateEdit* data : {DALLADATA, ALLADATA})
        connect(data, &QLineEdit::textEdited, BAPRI, &QWidget::hide);
}

void TFACQ_RICERCA_DDT::FormShow()
{
    DEPOSITO_DOCUMENTO = 0;
    TFRICERCA_PERIODO::FormShow();
}

// The supplier code and the text in the box change together: 0 is what scelto() takes as no
// filter, and "TUTTI" tells the user so. The invoicing choice is left as it is.
void TFACQ_RICERCA_DDT::azzera()
{
    m_fornitore = 0;
    Memo1->setPlainText(QStringLiteral("TUTTI"));
}

// The supplier counts for one search only; the next one covers all suppliers unless one is picked
// again.
void TFACQ_RICERCA_DDT::dopoRicerca()
{
    azzera();
    DALLADATA->setFocus();
}

// A click here drops the supplier, so the invoicing choice has to be made first and the supplier
// after it.
void TFACQ_RICERCA_DDT::CAUSALClick()
{
    azzera();
}

void TFACQ_RICERCA_DDT::BLISTAClick()
{
    // The button for the earlier file goes away as soon as the filter may change, and the filter
    // is emptied before the list opens: leaving the list without a pick means all suppliers, not
    // the one chosen before.
    BAPRI->hide();
    azzera();
    OPERAZIONE_PROTETTA([&] {
        if (const std::optional<REC_DITTA> scelto = SCEGLI_DESTINATARIO(PERCORSO_DITTE())) {
            m_fornitore = scelto->ID;
            Memo1->setPlainText(TESTO_DESTINATARIO(*scelto));
        }
    });
}

std::unique_ptr<report::ReportJob> TFACQ_RICERCA_DDT::cerca(const Periodo& periodo, FileCsv& csv)
{
    // The braces fill CriteriRicercaDdt by position, the invoicing choice first and the supplier
    // second. The rows are already in the CSV when the print job is returned.
    return std::make_unique<StampaElencoStock>(dati::RICERCA_DDT_ACQUISTO(
        periodo, {CAUSAL->itemIndex(), m_fornitore}, windowTitle(), QDateTime::currentDateTime(), csv));
}

void MOSTRA_ACQ_RICERCA_DDT()
{
    ui::Form::instance<TFACQ_RICERCA_DDT>().showModal();
}
