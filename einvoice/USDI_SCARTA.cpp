/*
 * Lets the user refuse a received invoice: writes the outcome message for the SDI and, when the
 * company sends by its own certified mail, opens the forms that sign and send it. BRFEClick loads
 * the chosen invoice into the members; BCONFClick runs SCRIVI_ESITO and, only if that succeeds,
 * FIRMA_E_INVIA. The file paths, the document and the mode are also kept in globals shared with
 * other forms, so they are set before those forms are shown. An enabled RMFE1 is the sign that an
 * invoice has been chosen.
 */
#include "einvoice/USDI_SCARTA.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "core/UKIT_FORM.h"
#include "einvoice/UFATTURE_RICEVUTE.h"
#include "einvoice/USDI_INVIA_PEC.h"
#include "einvoice/fatturapa/UFATTURE_FORNITORI.h"
#include "einvoice/fatturapa/UFILE_SDI.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/RadioGroup.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// Named after the unit: the sources of a batch are compiled together.
namespace sdi_scarta {

// Counts the characters of the reason as typed, before escaping; the memo field and SCRIVI_ESITO
// both apply it.
constexpr int LUNGHEZZA_MOTIVO = 255;
constexpr int LARGHEZZA_CASELLE = 520;
// The kind of a received credit note in the converted header.
constexpr std::int32_t NOTA_CREDITO_RICEVUTA = 99;

// A text as an XML element holds it: "&", "<", ">", the quotes and the
// apostrophe as their entities.
QString testoEscapato(const QString& testo)
{
    // Each character is looked at once, so the "&" of an entity just added is not escaped again,
    // as would happen when replacing over the whole text one sign after another.
    QString r;
    r.reserve(testo.size());
    for (const QChar c : testo) {
        switch (c.unicode()) {
        case '&': r += QLatin1String("&amp;"); break;
        case '<': r += QLatin1String("&lt;"); break;
        case '>': r += QLatin1String("&gt;"); break;
        case '"': r += QLatin1String("&quot;"); break;
        case '\'': r += QLatin1String("&apos;"); break;
        default: r += c;
        }
    }
    return r;
}

} // namespace sdi_scarta

QString FILE_ESITO_RIFIUTO(const QString& fileFattura)
{
    QString nome = QFileInfo(fileFattura).fileName();
    // Cutting at the first ".XML" also drops what follows it: "IT123_ab.xml.p7m" gives
    // "IT123_ab_EC_002.XML". A name without it is kept whole. The result depends on the file's
    // name alone, so the same name leads to the same outcome file.
    const qsizetype xml = nome.indexOf(QLatin1String(".XML"), 0, Qt::CaseInsensitive);
    if (xml >= 0)
        nome.truncate(xml);
    return files::joinPath(files::joinPath(CARTELLA_BASE, QStringLiteral("_RIFIUTATE")),
                           nome + QStringLiteral("_EC_002.XML"));
}

QString ESITO_RIFIUTO_NON_VALIDO(const EsitoRifiuto& esito)
{
    // Trimmed as in ESITO_RIFIUTO_XML, so the text checked is the text written.
    const QString id = esito.identificativoSdi.trimmed();
    if (id.isEmpty())
        return QStringLiteral("La fattura scelta non ha l'identificativo Sdi (manca il suo file di ricezione): "
                              "il rifiuto non può essere comunicato al Sdi");
    for (const QChar c : id) {
        // Compared with "0" to "9" directly, because QChar::isDigit would also accept the digits
        // of other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("L'identificativo Sdi della fattura scelta non è un numero (%1): "
                                  "il rifiuto non può essere comunicato al Sdi")
                .arg(id);
    }
    return {};
}

QByteArray ESITO_RIFIUTO_XML(const EsitoRifiuto& esito)
{
    using sdi_scarta::testoEscapato;
    // The fixed parts are literal markup and must not go through testoEscapato; only the values
    // put between them do.
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<?xml-stylesheet type=\"text/xsl\" href=\"EC_v1.0.xsl\"?>"
        "<types:NotificaEsitoCommittente xmlns:types=\"http://www.fatturapa.gov.it/sdi/messaggi/v1.0\""
        " xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " versione=\"1.0\" xsi:schemaLocation=\"http://www.fatturapa.gov.it/sdi/messaggi/v1.0 MessaggiTypes_v1.0.xsd \">");
    xml += QStringLiteral("<IdentificativoSdI>") + testoEscapato(esito.identificativoSdi.trimmed())
           + QStringLiteral("</IdentificativoSdI>");
    xml += QStringLiteral("<RiferimentoFattura><NumeroFattura>") + testoEscapato(esito.numero)
           + QStringLiteral("</NumeroFattura><AnnoFattura>") + testoEscapato(esito.anno)
           + QStringLiteral("</AnnoFattura></RiferimentoFattura><Esito>EC02</Esito>");
    // An empty reason leaves the element out altogether. When present it comes after the outcome
    // code, since the order of the elements is part of the message format.
    if (!esito.motivo.isEmpty())
        xml += QStringLiteral("<Descrizione>") + testoEscapato(esito.motivo) + QStringLiteral("</Descrizione>");
    xml += QStringLiteral("</types:NotificaEsitoCommittente>\r\n");
    // UTF-8 must agree with the encoding declared at the start of the message.
    return xml.toUtf8();
}

TFSDI_SCARTA::TFSDI_SCARTA()
    : Form(QStringLiteral("FSDI_SCARTA"))
{
    using namespace sdi_scarta;
    setWindowTitle(QStringLiteral("Comunica il RIFIUTO della fattura ricevuta al Sdi"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    Label1 = ui::makeWarning(this, "Label1",
                             QStringLiteral("Attenzione la fattura del fornitore indicata verrà segnalata come RIFIUTATA "));
    Label2 = ui::makeWarning(this, "Label2",
                             QStringLiteral("Dopo l'invio verificare che il Sdi non lo scarti con messaggio _SE_ "));

    BRFE = ui::makeButton(this, "BRFE", QStringLiteral("Scegli la fattura da RIFIUTARE"));
    connect(BRFE, &QPushButton::clicked, this, [this] { BRFEClick(); });

    DASCARTARE = ui::named(new QPlainTextEdit(this), "DASCARTARE");
    DASCARTARE->setReadOnly(true);
    DASCARTARE->setFocusPolicy(Qt::NoFocus);
    DASCARTARE->setFixedSize(LARGHEZZA_CASELLE, 110);

    // RMFE1 is created enabled; it is SVUOTA, run by FormShow, that disables it until an invoice
    // is chosen. The position of a caption becomes a FormatoFattura in RMFE1Click, so captions and
    // enumeration must keep the same order.
    RMFE1 = ui::named(new ui::RadioGroup(QStringLiteral("Mostra la fattura elettronica nel formato:"),
                                         VOCI_FORMATO_FATTURA(), 3, this),
                      "RMFE1");
    connect(RMFE1, &ui::RadioGroup::itemClicked, this, [this](int voce) { RMFE1Click(voce); });

    auto* motivo = new QLabel(QStringLiteral("Motivo del RIFIUTO"), this);
    MOTIVO = ui::named(new ui::MemoEdit(this), "MOTIVO");
    MOTIVO->setMaxLength(LUNGHEZZA_MOTIVO);
    MOTIVO->setFixedSize(LARGHEZZA_CASELLE, 80);
    motivo->setBuddy(MOTIVO);

    QHBoxLayout* pulsanti =
        ui::buttonRow(this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
                             {&BABBANDONA, "BABBANDONA", QStringLiteral("Abbandona"), [this] { reject(); },
                              ui::Focus::ByTab},
                             ui::stretch(), BOTTONE_INFO(&BINFO, QStringLiteral("33"))});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(BRFE, 0, Qt::AlignLeft);
    layout->addWidget(DASCARTARE);
    layout->addWidget(RMFE1);
    layout->addWidget(motivo);
    layout->addWidget(MOTIVO);
    layout->addWidget(Label2);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // BCONF and BABBANDONA get their values from buttonRow through their addresses, so the focus
    // order can only be set after that call.
    ui::setFocusOrder({BRFE, RMFE1, MOTIVO, BCONF, BABBANDONA});
}

void TFSDI_SCARTA::FormShow()
{
    // Each showing starts with nothing chosen, whatever the last use left in the members.
    MODO_SCELTA = MODO_RIFIUTO;
    SVUOTA();
    BRFE->setFocus();
}

void TFSDI_SCARTA::SVUOTA()
{
    // Fields, members and the enabled state of RMFE1 are reset together: leaving RMFE1 enabled
    // would let BCONFClick go on with an empty path and identifier.
    DASCARTARE->clear();
    MOTIVO->clear();
    RMFE1->setEnabled(false);
    m_fattura.clear();
    m_identificativo.clear();
}

void TFSDI_SCARTA::BRFEClick()
{
    // Emptied before the choice, so cancelling it or failing to read the file leaves no earlier
    // invoice that could be refused by mistake. A reason already typed is lost too.
    SVUOTA();
    const std::optional<REC_DITTA> scelta = SCEGLI_FATTURA_DA_REGISTRARE(QLatin1Char(' '));
    if (!scelta)
        return;

    const QString percorso = scelta->ANNOTA.text().trimmed();
    QString errore;
    // Invoices within a file are counted from 1, so a listed 0 is taken as the first one.
    const int corpo = std::max(1, scelta->INTER1);
    if (!XML_A_DOCUMENTO(percorso, corpo, errore)) {
        ui::information(errore);
        return;
    }
    // The members are set only once the file has been read. The document and its data are copied
    // out of the globals because other forms share these; SCRIVI_ESITO puts the copies back.
    m_fattura = percorso;
    m_corpo = corpo;
    m_identificativo = scelta->LOCALI.text().trimmed();
    m_documento = DOCUMENTO_LETTO;
    m_dati = DATI_DOCUMENTO;
    FILE_DA_INVIARE = percorso;
    FILE_DA_MOSTRARE = percorso;
    RMFE1->setEnabled(true);
    const REC_DOCUMENTO& d = m_documento;
    DASCARTARE->setPlainText(QStringList{
        (d.TIPO == sdi_scarta::NOTA_CREDITO_RICEVUTA ? QStringLiteral("Nota di credito n. ")
                                                     : QStringLiteral("Fattura n. "))
            + d.RIFERIMENTO.text().trimmed() + QStringLiteral("  del ") + files::formatDayCount(d.DATA_RIFERIMENTO),
        d.RAGIONE_SOCIALE.text().trimmed(),
        d.PARTITA_IVA.text().trimmed(),
        m_dati.LOCALITA.text().trimmed(),
        QFileInfo(percorso).fileName(),
    }.join(QLatin1Char('\n')));
    MOTIVO->setFocus();
}

void TFSDI_SCARTA::RMFE1Click(int voce)
{
    // A negative item means that no format is selected.
    if (m_fattura.isEmpty() || voce < 0)
        return;
    MOSTRA_FATTURA_RICEVUTA(m_fattura, static_cast<FormatoFattura>(voce), m_corpo);
}

void TFSDI_SCARTA::BCONFClick()
{
    // Stops a confirmation with no invoice chosen, before the members are used.
    if (!RMFE1->isEnabled()) {
        ui::information(QStringLiteral("Scegli il documento da scartare"));
        SVUOTA();
        return;
    }
    if (!SCRIVI_ESITO())
        return;
    // This returns no result: once the outcome file is written the form closes as accepted,
    // whether or not the message was then signed and sent.
    FIRMA_E_INVIA();
    accept();
}

bool TFSDI_SCARTA::SCRIVI_ESITO()
{
    // The cut comes before escaping, so it cannot split an entity. The escaped text may therefore
    // be longer than 255 characters: a reason of 255 "&" takes 1275.
    const QString motivo = MOTIVO->text().trimmed().left(sdi_scarta::LUNGHEZZA_MOTIVO);
    const EsitoRifiuto esito{m_identificativo, m_documento.RIFERIMENTO.text().trimmed(),
                             ANNO_DI(m_documento.DATA_RIFERIMENTO), motivo};
    // Checked before the folder or the file is touched, so a refused identifier leaves nothing on
    // disk.
    if (const QString errore = ESITO_RIFIUTO_NON_VALIDO(esito); !errore.isEmpty()) {
        ui::information(errore);
        return false;
    }
    const QString percorso = FILE_ESITO_RIFIUTO(m_fattura);
    const bool scritto = OPERAZIONE_PROTETTA([&] {
        // The folder is settled and created first, because the file's path is then built on it.
        const QString cartella = files::resolveCase(QFileInfo(percorso).path());
        files::ensureFolder(cartella);
        SALVA_FILE_SDI(files::resolveCase(files::joinPath(cartella, QFileInfo(percorso).fileName())),
                       ESITO_RIFIUTO_XML(esito));
    });
    if (!scritto)
        return false;
    // Reached only after a successful write, so a failure leaves the globals as they were. The
    // reason travels in NOTE.
    m_dati.NOTE.setText(motivo);
    DATI_DOCUMENTO = m_dati;
    DOCUMENTO_LETTO = m_documento;
    // BRFEClick had pointed this at the received invoice; from here on the file to send is the
    // outcome message, while the one to show remains the invoice.
    FILE_DA_INVIARE = files::resolveCase(percorso);
    FILE_DA_MOSTRARE = m_fattura;
    return true;
}

void TFSDI_SCARTA::FIRMA_E_INVIA()
{
    std::optional<REC_SEDE> trasmittente;
    // With no transmitter record, or one that cannot be read, it stops here and the outcome file
    // stays written but unsent.
    if (!OPERAZIONE_PROTETTA([&] { trasmittente = dati::LEGGI_TRASMITTENTE(); }) || !trasmittente)
        return;
    // Cleared beforehand, so that leaving the signing form without signing counts as not signed.
    FIRMA_ESEGUITA = false;
    const bool proprio = trasmittente->CHIRIF == MODO_TRASMISSIONE::PEC_AZIENDA;
    bool avanti = true;
    // Three cases: own certified mail with INTER1 at 1 signs first and sends only if signed; with
    // INTER1 at another value it goes straight to sending; any other transmission mode opens
    // neither form.
    if (proprio && trasmittente->INTER1 == 1) {
        MODO_SCELTA = MODO_RIFIUTO;
        MOSTRA_FORM(QStringLiteral("FSDI_ATTESA_FIRMA"));
        avanti = FIRMA_ESEGUITA;
    }
    if (avanti && proprio) {
        // Set again just before the form opens, because the mode is a global and the signing form
        // has run in between.
        MODO_SCELTA = MODO_RIFIUTO;
        PEC_INVIATA = false;
        MOSTRA_FORM(QStringLiteral("FSDI_INVIA_PEC"));
    }
}

void MOSTRA_SDI_SCARTA()
{
    ui::Form::instance<TFSDI_SCARTA>().showModal();
}
