/*
 * Edits the SDI references of the document held in DOCUMENTO_LETTO, which must be set before the
 * form is shown. FormShow copies that record into m_documento, works out its register folder and
 * fills the read-only details and the three editable fields. On confirmation dataInvio turns the
 * typed date into a day count, and the folder, the record and the new values go together to
 * REGISTRA_STATO_SDI; the form closes only if the document was found. Showing the form also
 * changes the shared DOCUMENTO_CORRENTE and DATI_DOCUMENTO, which then describe this document.
 */
#include "einvoice/USDI_MOD_RIF.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UKIT_FORM.h"
#include "core/URECORD.h"
#include "einvoice/fatturapa/UFATTURA_XML.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"
#include "sales/UKIT_INCASSI_DOCUMENTI.h"
#include "sales/stampa/UFAT_STAMPA_ACCOMPAGNATORIA.h"

#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace sdi_mod_rif {

constexpr int LARGHEZZA_CASELLE = 420;
constexpr int LARGHEZZA_NUMERI = 120;
constexpr int LUNGHEZZA_PROGRESSIVO = 10;
constexpr int LUNGHEZZA_IDENTIFICATIVO = 30;

} // namespace sdi_mod_rif

TFSDI_MOD_RIF::TFSDI_MOD_RIF()
    : Form(QStringLiteral("FSDI_MOD_RIF"))
{
    setWindowTitle(QStringLiteral("Modifica i riferimenti Sdi"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* documento = new QWidget(this);
    ui::FieldColumn intestazione(new QFormLayout(documento));
    // Makes a field a plain display: read-only, and without focus, so neither a click nor Tab
    // stops on it.
    const auto lettura = [](ui::TextEdit* campo) {
        campo->setReadOnly(true);
        campo->setFocusPolicy(Qt::NoFocus);
        return campo;
    };
    NUMDOC = lettura(intestazione.text("NUMDOC", QStringLiteral("N° Documento"), sdi_mod_rif::LARGHEZZA_NUMERI, 0));
    DATDOC = lettura(intestazione.text("DATDOC", QStringLiteral("Data documento"), sdi_mod_rif::LARGHEZZA_NUMERI, 0));
    TOTFAT = lettura(intestazione.text("TOTFAT", QStringLiteral("Totale documento"), sdi_mod_rif::LARGHEZZA_NUMERI, 0));
    TOTFAT->setAlignment(Qt::AlignRight);
    CLIENTE = CASELLA_DI_LETTURA(intestazione, "CLIENTE", sdi_mod_rif::LARGHEZZA_CASELLE, 90, QStringLiteral("Cliente"));
    BANTE = ui::makeButton(this, "BANTE", QStringLiteral("Mostra documento"), ui::Focus::None);
    connect(BANTE, &QPushButton::clicked, this, [this] { BANTEClick(); });
    intestazione.layout()->addRow(QString(), BANTE);

    auto* riferimenti = new QWidget(this);
    ui::FieldColumn campi(new QFormLayout(riferimenti));
    campi.setCaptionWidth(260);
    PRUNEL = campi.text("PRUNEL", QStringLiteral("Numero Progressivo Univoco (rispetta le maiuscole e minuscole)"),
                        sdi_mod_rif::LARGHEZZA_NUMERI, sdi_mod_rif::LUNGHEZZA_PROGRESSIVO);
    DATPEC = campi.date("DATPEC", QStringLiteral("Data dell'invio al Sdi"));
    ID_SDI = campi.text("ID_SDI", QStringLiteral("Identificativo Sdi"), sdi_mod_rif::LARGHEZZA_CASELLE - 120,
                        sdi_mod_rif::LUNGHEZZA_IDENTIFICATIVO);
    // Checks the date as soon as the field is left; BCONFClick checks it again before writing.
    ui::onExit(DATPEC, [this] { DATPECExit(); });

    QHBoxLayout* pulsanti =
        ui::buttonRow(this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
                             {&BABBANDONA, "BABBANDONA", QStringLiteral("Abbandona"), [this] { reject(); },
                              ui::Focus::ByTab},
                             ui::stretch(), BOTTONE_INFO(&BINFO, QStringLiteral("33"))});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(documento);
    layout->addWidget(riferimenti);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::setFocusOrder({PRUNEL, DATPEC, ID_SDI, BCONF, BABBANDONA});
}

void TFSDI_MOD_RIF::FormShow()
{
    // The form keeps its own copy, so the confirmation and the preview still refer to this
    // document if the global record changes meanwhile.
    m_documento = DOCUMENTO_LETTO;
    dati::RIEMPI(m_documento);
    DOCUMENTO_CORRENTE = m_documento;
    OPERAZIONE_PROTETTA([this] { IMPOSTA_ANNO(m_documento.DATA); });
    // The path is the base folder, then the year of the document's date, then the folder of its
    // type and deposit. It follows the document's own date, not today's, and BCONFClick looks for
    // the record there.
    m_cartellaRegistro = files::joinPath(files::joinPath(CARTELLA_BASE, ANNO_DI(m_documento.DATA)),
                                         CARTELLA_DEL_TIPO(m_documento.TIPO, true, m_documento.MAGAZZINO_SCARICO));
    // The trimmed copy is for display and lookups here; m_documento stays untrimmed for
    // REGISTRA_STATO_SDI and the preview.
    const REC_DOCUMENTO d = dati::trimmed(m_documento);

    OPERAZIONE_PROTETTA([] { CARICA_IMPOSTAZIONI_FATTURE(); });
    const EstremiDocumento estremi = ESTREMI_DOCUMENTO_PAGATO(d);
    NUMDOC->setText(estremi.numero);
    DATDOC->setText(estremi.data);

    // The total from the lines as stored, no trace file written; a lines file
    // that cannot be read, or a document the totals refuse, shows no total.
    TOTFAT->clear();
    OPERAZIONE_PROTETTA([&] { TOTFAT->setText(numeri::FORMATTA_NUMERO(0, 2, dati::TOTALE_DEL_DOCUMENTO_PAGATO(d))); });

    // Made before the protected read, so that a failed read still leaves a new record for the
    // customer box and the identifier below.
    REC_DATI_DOCUMENTO generali = dati::nuovo<REC_DATI_DOCUMENTO>();
    OPERAZIONE_PROTETTA([&] { generali = dati::DATI_DEL_DOCUMENTO_PAGATO(d); });
    DATI_DOCUMENTO = generali;
    CLIENTE->setPlainText(RIGHE_PARTE_DOCUMENTO(d, generali));

    PRUNEL->setText(d.PROGRESSIVO_INVIO.text());
    // A day count of 0 means no sending date. It is shown as an empty field, which dataInvio reads
    // back as 0, so confirming without touching it keeps the date unset.
    if (d.DATA_SDI > 0)
        DATPEC->setDayCount(d.DATA_SDI);
    else
        DATPEC->clear();
    ID_SDI->setText(generali.IDENTIFICATIVO_SDI.text());
    PRUNEL->setFocus();
}

std::optional<double> TFSDI_MOD_RIF::dataInvio() const
{
    QString cifre = DATPEC->text();
    // With the slashes removed, a field holding only its separators, such as "  /  /    ", is seen
    // as blank and gives 0. Anything else, even a half-typed date, goes to dayCount, which decides
    // whether it is a date.
    cifre.remove(QLatin1Char('/'));
    if (cifre.trimmed().isEmpty())
        return 0.0;
    return DATPEC->dayCount();
}

void TFSDI_MOD_RIF::DATPECExit()
{
    // Tests whether there is a value, not whether it is zero: a blank date holds 0 and lets the
    // user leave, while text that is no date brings the focus back.
    if (!dataInvio())
        DATPEC->setFocus();
}

void TFSDI_MOD_RIF::BCONFClick()
{
    const std::optional<double> data = dataInvio();
    // An invalid date stops the confirmation before anything is written.
    if (!data) {
        DATPEC->setFocus();
        return;
    }
    dati::StatoFatturaElettronica stato;
    // The three values are sent as they stand in the fields, so an emptied field is passed on as
    // blank, or as 0 for the date, and not skipped.
    stato.progressivo = PRUNEL->text().trimmed();
    stato.dataSdi = *data;
    stato.identificativoSdi = ID_SDI->text().trimmed();
    // Starts as not found, so only a call that returns normally can report success.
    dati::EsitoStatoSdi esito = dati::EsitoStatoSdi::DOCUMENTO_NON_TROVATO;
    if (!OPERAZIONE_PROTETTA([&] { esito = dati::REGISTRA_STATO_SDI(m_cartellaRegistro, m_documento, stato); }))
        return; // nothing written: the user may try again or leave
    // The record may have left its register since the form was filled. The user is told and the
    // form stays open with what was typed.
    if (esito == dati::EsitoStatoSdi::DOCUMENTO_NON_TROVATO) {
        ui::information(QStringLiteral("Il ") + NOME_DOCUMENTO_FATTURA_XML(m_documento)
                        + QStringLiteral(" non è più nel suo registro: riferimenti Sdi non registrati"));
        return;
    }
    accept();
}

void TFSDI_MOD_RIF::BANTEClick()
{
    // The preview is made from the record taken when the form was shown, so references typed but
    // not yet confirmed are not passed to it.
    OPERAZIONE_PROTETTA([this] { FFAT_STAMPA_ACCOMPAGNATORIA::ANTEPRIMA_COPIA(m_documento); });
}

void MOSTRA_SDI_MOD_RIF()
{
    ui::Form::instance<TFSDI_MOD_RIF>().showModal();
}
