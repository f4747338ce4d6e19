/*
 * Shows one stored document and then either deletes it or records the invoice that covers it.
 * FormShow fills the form from DOCUMENTO_CORRENTE and picks the mode through riferimenti();
 * leaving ECONF starts a deletion, while BCONF copies the two invoice fields into DOCUMENTO and
 * saves them. Both functions in dati do their file work inside ESEGUI_REGISTRAZIONE and take their
 * data from globals, so DOCUMENTO_CORRENTE and DOCUMENTO must already describe the same document.
 * DEPOSITO_DOCUMENTO, set by FormShow, is needed later to find the register.
 */
#include "transport/UDOC_CANCELLA_TRASPORTO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_FORM.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileFacts.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"
#include "sales/UFAT_CANCELLA.h"
#include "transport/UKIT_ORDINI.h"

#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QLatin1Char>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QVBoxLayout>

namespace doc_cancella {

constexpr std::int32_t TIPO_ORDINE = 17;

struct Tipo {
    std::int32_t tipo;
    QString numero;
    QString operazione;
};

// Returns a pointer into a static table, so it stays valid after the call. The numbers have gaps:
// 10 finds its row, 7 finds none and gives nullptr.
const Tipo* tipoDi(std::int32_t tipo)
{
    static const Tipo tipi[] = {
        {1, QStringLiteral("XAB n°"), {}},
        {2, QStringLiteral("DDT n°"), {}},
        {3, QStringLiteral("Nota Consegna n°"), {}},
        {4, QStringLiteral("Fatt. Accomp. n°"), QStringLiteral("Cancella fattura accompagnatoria su carta fiscale")},
        {5, QStringLiteral("Fatt. Accomp. n°"), QStringLiteral("Cancella fatt. accompagn. su carta semplice - sede")},
        {6, QStringLiteral("Fatt. Accomp. n°"),
         QStringLiteral("Cancella fatt. acc. su carta semplice - fuori sede")},
        {8, QStringLiteral("Nota di Credito n°"), {}},
        {9, QStringLiteral("Scontrino/ricevuta"), {}},
        {10, QStringLiteral("DDT n°"), {}},
        {TIPO_ORDINE, QStringLiteral("Ordine n°"), {}},
    };
    for (const Tipo& t : tipi) {
        if (t.tipo == tipo)
            return &t;
    }
    return nullptr;
}

// The kinds whose payments file goes with them: a later document given the same
// id must not find those payments.
bool conPagamenti(std::int32_t tipo)
{
    // Kind 5 falls in the range and gives true, 8 is added by hand, 7 and 17 give false.
    return (tipo >= 4 && tipo <= 6) || tipo == 8;
}

QString paginaManuale(std::int32_t tipo)
{
    switch (tipo) {
    case 1:
    case 2:
    case 10: return QStringLiteral("16");
    case 3: return QStringLiteral("17");
    case 4:
    case 5:
    case 6: return QStringLiteral("18");
    default: return {};
    }
}

double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

} // namespace doc_cancella

namespace dati {

void CANCELLA_DOCUMENTO_TRASPORTO()
{
    // Copied before anything is removed: the branch, the payments test and the file path below
    // then use the same kind, number and date, whatever the deletion calls do to the global.
    const REC_DOCUMENTO cancellato = DOCUMENTO_CORRENTE;
    dati::ESEGUI_REGISTRAZIONE(QStringLiteral("CANCELLAZIONE DEL DOCUMENTO N. %1 DEL %2")
                             .arg(cancellato.NUMERO)
                             .arg(files::formatDayCount(cancellato.DATA)),
                         [&cancellato] {
                             if (cancellato.TIPO == doc_cancella::TIPO_ORDINE)
                                 dati::CANCELLA_ORDINE();
                             else
                                 dati::CANCELLA_DOCUMENTO_CON_MOVIMENTI();
                             if (!doc_cancella::conPagamenti(cancellato.TIPO))
                                 return;
                             const QString pagamenti = FILE_DEL_DOCUMENTO(cancellato, true, "PGM");
                             // An existing file is rewritten with an empty list; the test keeps a
                             // missing one from being created.
                             if (files::fileExists(pagamenti))
                                 files::writeRecords(pagamenti, std::vector<REC_PAGAMENTO>{});
                         });
}

void SCRIVI_RIFERIMENTI_FATTURA()
{
    const REC_DOCUMENTO documento = DOCUMENTO;
    dati::ESEGUI_REGISTRAZIONE(
        QStringLiteral("RIFERIMENTI DELLA FATTURA DEL DOCUMENTO N. %1 DEL %2")
            .arg(documento.NUMERO)
            .arg(files::formatDayCount(documento.DATA)),
        [&documento] {
            // The path is built from the base folder, the year of the document, the folder of its
            // kind and REGISTRO.DAT. The folder also depends on DEPOSITO_DOCUMENTO, so a caller
            // that bypasses FormShow must set that global first.
            const QString cartella = CARTELLA_DEL_TIPO(documento.TIPO, false, DEPOSITO_DOCUMENTO);
            const QString registro = files::joinPath(
                files::joinPath(files::joinPath(CARTELLA_BASE, ANNO_DI(documento.DATA)), cartella),
                QStringLiteral("REGISTRO.DAT"));
            // Tested before opening, because ReadEmpty would turn a missing register into one with
            // no records and the user would read the other refusal. There is no return after
            // RIFIUTA_REGISTRAZIONE: the code relies on it not to come back.
            if (cartella.isEmpty() || !files::fileExists(registro))
                RIFIUTA_REGISTRAZIONE(QStringLiteral("Il registro del documento non è stato trovato: "
                                                     "nessuna modifica è stata registrata."));
            // Declared before the file, hence destroyed after it: the lock object outlives the
            // search, the write and the closing.
            BloccoFile blocco(registro);
            files::RecordFile<REC_DOCUMENTO> file(registro, files::RecordFileBase::IfMissing::ReadEmpty);
            const std::int64_t n = file.count();
            for (std::int64_t i = 0; i < n; ++i) {
                // The record is read afresh and just two fields change, so the rest keeps what the
                // register holds now, even if DOCUMENTO in memory differs.
                REC_DOCUMENTO r = file.read(i);
                if (r.ID != documento.ID)
                    continue;
                r.NUMERO_COLLEGATO = documento.NUMERO_COLLEGATO;
                r.DATA_COLLEGATA = documento.DATA_COLLEGATA;
                file.write(i, r);
                return;
            }
            RIFIUTA_REGISTRAZIONE(QStringLiteral("Il documento non è più nel registro: "
                                                 "nessuna modifica è stata registrata."));
        });
}

} // namespace dati

TFDOC_CANCELLA_TRASPORTO::TFDOC_CANCELLA_TRASPORTO()
    : Form(QStringLiteral("FDOC_CANCELLA_TRASPORTO"))
{
    setWindowTitle(QStringLiteral("Cancella DOCUMENTO"));
    auto* colonna = new QVBoxLayout(this);
    Label1 = ui::named(new QLabel(this), "Label1");
    colonna->addWidget(Label1);

    ui::FieldColumn campi(new QFormLayout);
    const auto etichetta = [&campi](QWidget* campo, const char* nome) {
        return ui::named(qobject_cast<QLabel*>(campi.layout()->labelForField(campo)), nome);
    };
    DATDOC = campi.text("DATDOC", QStringLiteral("Data"), 90, 10);
    DATDOC->setReadOnly(true);
    DATDOC->setFocusPolicy(Qt::NoFocus);
    NUMDOC = campi.text("NUMDOC", QStringLiteral("Numero"), 120, 20);
    NUMDOC->setReadOnly(true);
    NUMDOC->setFocusPolicy(Qt::NoFocus);
    LNUMDOC = etichetta(NUMDOC, "LNUMDOC");
    CLIENTE = CASELLA_DI_LETTURA(campi, "CLIENTE", 560, 90, QStringLiteral("Destinazione"));
    RIEPILOGO = CASELLA_DI_LETTURA(campi, "RIEPILOGO", 760, 220);
    RIEPILOGO->setFocusPolicy(Qt::ClickFocus);
    ECONF = campi.text("ECONF", QStringLiteral("Digita \"SI\" per cancellare "), 40, 2, ui::TextCase::Upper);
    LCANC = etichetta(ECONF, "LCANC");
    NUMPAR = campi.text("NUMPAR", QStringLiteral("Numero Fattura (digita -1 se non deve essere emessa fattura)"), 90,
                        10);
    // The key filter takes a minus sign just in an empty field, which lets -1 be typed; the
    // pattern also accepts an empty text or a lone minus.
    NUMPAR->setCharFilter(ui::numberKeys({false, ui::Sign::WhenEmpty}));
    NUMPAR->setPattern(QRegularExpression(QStringLiteral("-?[0-9]*")));
    LNUMPAR = etichetta(NUMPAR, "LNUMPAR");
    DATPAR = campi.date("DATPAR", QStringLiteral("Data della Fattura"));
    LDATPAR = etichetta(DATPAR, "LDATPAR");
    colonna->addLayout(campi.layout());

    colonna->addLayout(ui::buttonRow(
        this, {ui::stretch(),
               {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
               {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
               BOTTONE_INFO(&BINFO, [] { return doc_cancella::paginaManuale(DOCUMENTO_CORRENTE.TIPO); })}));

    ui::onExit(ECONF, [this] { ECONFExit(); });
    ui::onEnter(BCONF, [this] { BCONFEnter(); });
}

bool TFDOC_CANCELLA_TRASPORTO::riferimenti() const
{
    // Both ends count: 20 and 24 save references, 19 and 25 delete.
    return MODO_SCELTA >= 20 && MODO_SCELTA <= 24;
}

void TFDOC_CANCELLA_TRASPORTO::FormShow()
{
    DEPOSITO_DOCUMENTO = DOCUMENTO_CORRENTE.MAGAZZINO_SCARICO;
    m_fatto = false;
    Label1->clear();
    if (const doc_cancella::Tipo* tipo = doc_cancella::tipoDi(DOCUMENTO_CORRENTE.TIPO)) {
        LNUMDOC->setText(tipo->numero);
        Label1->setText(tipo->operazione);
    }
    TOGLI_SPAZI_DOCUMENTO(DOCUMENTO_CORRENTE);
    DATDOC->setText(files::formatDayCount(DOCUMENTO_CORRENTE.DATA));

    const bool modoRiferimenti = riferimenti();
    for (QWidget* w : std::initializer_list<QWidget*>{LCANC, ECONF})
        w->setVisible(!modoRiferimenti);
    // BCONF belongs to this group: in deletion mode there is no confirm button and ECONF does its
    // work.
    for (QWidget* w : std::initializer_list<QWidget*>{LNUMPAR, NUMPAR, LDATPAR, DATPAR, BCONF})
        w->setVisible(modoRiferimenti);

    QStringList destinazione;
    for (const auto& riga : DATI_DOCUMENTO.DESTINAZIONE)
        destinazione << riga.text().trimmed();
    CLIENTE->setPlainText(destinazione.join(QLatin1Char('\n')));

    QString numero = QString::number(DOCUMENTO_CORRENTE.NUMERO);
    // Number 125 of deposit 3 is shown as 125/3; with deposit 0 it stays 125.
    if (DEPOSITO_DOCUMENTO > 0)
        numero += QLatin1Char('/') + QString::number(DEPOSITO_DOCUMENTO);
    NUMDOC->setText(numero);

    // Emptied first, so a failed preparation leaves a blank summary instead of the previous
    // document's. The form stays open, as the result of the guarded call is not used.
    RIEPILOGO->clear();
    OPERAZIONE_PROTETTA([this] { RIEPILOGO->setPlainText(dati::RIEPILOGO_CANCELLAZIONE(dati::PREPARA_RIGHE_DA_TOGLIERE())); });

    if (!modoRiferimenti) {
        setWindowTitle(QStringLiteral("Cancella DOCUMENTO"));
        ECONF->clear();
        ECONF->setFocus();
        return;
    }
    setWindowTitle(QStringLiteral("Riferimenti della fattura emessa"));
    NUMPAR->clear();
    // With no invoice number, or with -1, today is the proposed date and NUMPAR stays empty.
    // Number 45 is shown with its stored date, or with today if that date is 0. The change touches
    // the global in memory, not the register.
    if (DOCUMENTO_CORRENTE.NUMERO_COLLEGATO <= 0)
        DOCUMENTO_CORRENTE.DATA_COLLEGATA = doc_cancella::oggi();
    DATPAR->setDayCount(DOCUMENTO_CORRENTE.DATA_COLLEGATA > 0 ? DOCUMENTO_CORRENTE.DATA_COLLEGATA
                                                              : doc_cancella::oggi());
    if (DOCUMENTO_CORRENTE.NUMERO_COLLEGATO > 0)
        NUMPAR->setText(QString::number(DOCUMENTO_CORRENTE.NUMERO_COLLEGATO));
    NUMPAR->setFocus();
}

void TFDOC_CANCELLA_TRASPORTO::ECONFExit()
{
    // Runs at each exit from ECONF; the deletion is passed as a function and the form closes when
    // the helper returns true. m_fatto is a member, so the flag lasts from one exit to the next
    // within a showing.
    if (CONFERMA_CANCELLAZIONE(*ECONF, *RIEPILOGO, m_fatto, dati::CANCELLA_DOCUMENTO_TRASPORTO))
        accept();
}

bool TFDOC_CANCELLA_TRASPORTO::BCONFEnter()
{
    const std::optional<double> data = DATPAR->dayCount();
    if (!data) {
        DATPAR->setFocus();
        return false;
    }
    DOCUMENTO.DATA_COLLEGATA = *data;
    DOCUMENTO.NUMERO_COLLEGATO = numeri::TESTO_A_INTERO(NUMPAR->text());
    return true;
}

void TFDOC_CANCELLA_TRASPORTO::BCONFClick()
{
    // Runs the check again so that the values saved are those in the fields at the click, not
    // those copied when the button was entered. Entering with a bad date just moves the focus; the
    // message comes from here.
    if (!BCONFEnter()) {
        ui::information(QStringLiteral("Data della fattura non corretta"));
        return;
    }
    // On a file error the form stays open with the typed values, ready for another try.
    try {
        dati::SCRIVI_RIFERIMENTI_FATTURA();
    } catch (const files::FileError&) {
        MOSTRA_ERRORE_REGISTRAZIONE();
        NUMPAR->setFocus();
        return;
    }
    accept();
}

void MOSTRA_DOC_CANCELLA_TRASPORTO()
{
    ui::Form::instance<TFDOC_CANCELLA_TRASPORTO>().showModal();
}
