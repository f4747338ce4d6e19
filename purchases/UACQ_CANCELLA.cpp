/*
 * Deletes one registered purchase document once the user confirms it. FormShow takes the document
 * from the global DOCUMENTO_CORRENTE, words the form for its kind and shows the lines the deletion
 * will take back. Leaving ECONF passes the typed answer to CONFERMA_CANCELLAZIONE together with
 * CANCELLA_DOCUMENTO_ACQUISTO, which picks the removal by kind and runs it as one registration.
 * The global must therefore be set before the form is shown and still name the same document when
 * the answer is given.
 */
#include "purchases/UACQ_CANCELLA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "sales/UFAT_CANCELLA.h"

#include <QFormLayout>
#include <QLabel>
#include <QLatin1Char>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <vector>

namespace acq_cancella {

// What the form says of a document of each kind.
struct Tipo {
    std::int32_t tipo;
    // Becomes the window title.
    QString titolo;
    // Caption of the number field, set on LNUMDOC.
    QString numero;
    // Heading shown in Label1.
    QString operazione;
};

// Finds the wording by a walk of the table and gives nullptr for a kind outside 11 to 16, so the
// caller has to test the result. The table is static: the pointer stays good after the return.
const Tipo* tipoDi(std::int32_t tipo)
{
    static const Tipo tipi[] = {
        {11, QStringLiteral("Cancella DDT di carico merce acquistata"), QStringLiteral("DDT di carico n°"),
         QStringLiteral("Cancella DDT di carico merce")},
        {12, QStringLiteral("Cancella Fattura differita DDT di merce acquistata"), QStringLiteral("Fattura differita n°"),
         QStringLiteral("Cancella Fattura differita")},
        {13, QStringLiteral("Cancella Fattura accompagnatoria di merce acquistata"),
         QStringLiteral("Fattura accompagnatoria n°"), QStringLiteral("Cancella Fattura accompagnatoria")},
        {14, QStringLiteral("Cancella documento diverso da fattura di merce acquistata"), QStringLiteral("Documento n°"),
         QStringLiteral("Cancella Documento d'acquisto ")},
        {15, QStringLiteral("Cancella documento di spese/costi di gestione senza carico merce"),
         QStringLiteral("Documento n°"), QStringLiteral("Cancella Documento di spesa/costo ")},
        {16, QStringLiteral("Cancella Nota di Credito emessa da fornitore"), QStringLiteral("Nota Credito n°"),
         QStringLiteral("Cancella Nota di Credito da fornitore ")},
    };
    for (const Tipo& t : tipi) {
        if (t.tipo == tipo)
            return &t;
    }
    return nullptr;
}

// The goods-in kinds, whose loads go back to the stock.
bool conMovimenti(std::int32_t tipo)
{
    // Kinds 12, 15 and 16 answer false and are removed through CANCELLA_FATTURA instead.
    return tipo == 11 || tipo == 13 || tipo == 14;
}

// The kinds whose payments the payment form records.
bool conPagamenti(std::int32_t tipo)
{
    // 13 and 14 pass both tests: their loads are taken back and their payments emptied as well. 11
    // and 16 get no payments file written here.
    return tipo >= 12 && tipo <= 15;
}

} // namespace acq_cancella

namespace dati {

void CANCELLA_DOCUMENTO_ACQUISTO()
{
    // A copy, not a reference: the kind and the path of the payments file are still needed after
    // the removal routine has run, whatever that does to the global.
    const REC_DOCUMENTO cancellato = DOCUMENTO_CORRENTE;
    dati::ESEGUI_REGISTRAZIONE(QStringLiteral("CANCELLAZIONE DEL DOCUMENTO DI ACQUISTO N. %1 DEL %2")
                                   .arg(cancellato.NUMERO)
                                   .arg(files::formatDayCount(cancellato.DATA)),
                               [&cancellato] {
                                   // Kind 14, for example, goes through
                                   // CANCELLA_DOCUMENTO_CON_MOVIMENTI and then has its PGM file
                                   // emptied; 12 goes through CANCELLA_FATTURA and then the same
                                   // emptying; 16 ends with CANCELLA_FATTURA.
                                   if (acq_cancella::conMovimenti(cancellato.TIPO))
                                       dati::CANCELLA_DOCUMENTO_CON_MOVIMENTI();
                                   else
                                       dati::CANCELLA_FATTURA();
                                   // a later document given the same id must not find these payments
                                   if (acq_cancella::conPagamenti(cancellato.TIPO))
                                       files::writeRecords(FILE_DEL_DOCUMENTO(cancellato, false, "PGM"),
                                                           std::vector<REC_PAGAMENTO>{});
                               });
}

} // namespace dati

TFACQ_CANCELLA::TFACQ_CANCELLA()
    : Form(QStringLiteral("FACQ_CANCELLA"))
{
    auto* colonna = new QVBoxLayout(this);
    Label1 = ETICHETTA_TITOLO(this, "Label1");
    colonna->addWidget(Label1);

    ui::FieldColumn campi(new QFormLayout);
    CLIENTE = CASELLA_DI_LETTURA(campi, "CLIENTE", 560, 90, QStringLiteral("Fornitore"));
    DATDOC = campi.text("DATDOC", QStringLiteral("Data"), 90, 10);
    DATDOC->setReadOnly(true);
    DATDOC->setFocusPolicy(Qt::NoFocus);
    NUMDOC = campi.text("NUMDOC", QStringLiteral("Numero"), 160, 20);
    NUMDOC->setReadOnly(true);
    NUMDOC->setFocusPolicy(Qt::NoFocus);
    // The form layout made this label itself, so it is fetched back from the field and kept:
    // FormShow changes its text with the kind of document.
    LNUMDOC = ui::named(qobject_cast<QLabel*>(campi.layout()->labelForField(NUMDOC)), "LNUMDOC");
    RIEPILOGO = CASELLA_DI_LETTURA(campi, "RIEPILOGO", 760, 220);
    // where the focus goes when the deletion is not confirmed
    RIEPILOGO->setFocusPolicy(Qt::ClickFocus);
    // Typing is turned to upper case, so "si" counts as "SI".
    ECONF = campi.text("ECONF", QStringLiteral("Digita \"SI\" per cancellare "), 40, 2, ui::TextCase::Upper);
    colonna->addLayout(campi.layout());

    colonna->addLayout(ui::buttonRow(
        this, {ui::stretch(),
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}}));

    // Leaving the field is what starts the deletion; there is no confirm button.
    ui::onExit(ECONF, [this] { ECONFExit(); });
}

// Fills the form afresh for the document now in DOCUMENTO_CORRENTE, since values of an earlier
// showing may still be in the fields.
void TFACQ_CANCELLA::FormShow()
{
    DEPOSITO_DOCUMENTO = DOCUMENTO_CORRENTE.MAGAZZINO_SCARICO;
    // Cleared at the start of a showing, or a deletion made in the previous one would count for
    // this document.
    m_fatto = false;
    // Emptied before the look-up, so that a kind missing from the table shows no heading of an
    // earlier document.
    Label1->clear();
    if (const acq_cancella::Tipo* tipo = acq_cancella::tipoDi(DOCUMENTO_CORRENTE.TIPO)) {
        setWindowTitle(tipo->titolo);
        LNUMDOC->setText(tipo->numero);
        Label1->setText(tipo->operazione);
    }
    // Done before the header's values are put in the fields; the reference taken next sees the
    // same global.
    TOGLI_SPAZI_DOCUMENTO(DOCUMENTO_CORRENTE);
    const REC_DOCUMENTO& d = DOCUMENTO_CORRENTE;
    DATDOC->setText(files::formatDayCount(d.DATA_RIFERIMENTO));
    CLIENTE->setPlainText(dati::INTESTATARIO_CANCELLAZIONE(d, DATI_DOCUMENTO));
    NUMDOC->setText(d.RIFERIMENTO.text().trimmed());

    // Emptied outside the protected operation: if preparing the lines fails, the box stays blank
    // instead of showing another document's summary.
    RIEPILOGO->clear();
    OPERAZIONE_PROTETTA([this, &d] {
        // the loads the deletion takes back
        const std::vector<REC_DETTAGLIO> righe = dati::PREPARA_RIGHE_DA_TOGLIERE();
        RIEPILOGO->setPlainText(QStringList{QStringLiteral("registrato in data ") + files::formatDayCount(d.DATA)
                                                + QStringLiteral(" al numero ") + QString::number(d.NUMERO),
                                            QStringLiteral(" "), dati::RIEPILOGO_CANCELLAZIONE(righe, false)}
                                    .join(QLatin1Char('\n')));
    });
    ECONF->clear();
    ECONF->setFocus();
}

// Closes the form when the shared routine reports success. m_fatto outlives the single exit, so
// the routine can tell that the deletion is already done if the focus leaves ECONF again.
void TFACQ_CANCELLA::ECONFExit()
{
    if (CONFERMA_CANCELLAZIONE(*ECONF, *RIEPILOGO, m_fatto, dati::CANCELLA_DOCUMENTO_ACQUISTO))
        accept();
}

// DOCUMENTO_CORRENTE and the work files of the document have to be ready before this call, as
// FormShow reads them at once.
void MOSTRA_ACQ_CANCELLA()
{
    ui::Form::instance<TFACQ_CANCELLA>().showModal();
}
