/*
 * Edits the single record that says who transmits invoices to the SDI: the company, an
 * intermediary or nobody. CARICA_TRASMITTENTE reads the record and the company's heading, m_legame
 * moves values between record and fields in both directions, and BCONFClick builds a new record
 * and saves it. The "untouched" state silences the exit checks while code fills the fields and
 * also blocks saving. Choosing a mode in CHIRIF rewrites the identity fields by comparing the
 * identifier with the company's own.
 */
#include "einvoice/UTRASMITTENTE.h"

#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "core/UKIT_FORM.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int LARGHEZZA_CARTELLA = 420;
// Shared by the field, its link to the record and the cut in PROPONI_DATI_AZIENDA, so the three
// stay equal.
constexpr int LUNGHEZZA_TELEFONO = 12;

// The character of the identifier that tells a VAT number (a digit) from a
// fiscal code (a capital letter); a blank when it is shorter.
QChar terzoCarattere(const QString& identificativo)
{
    // The blank is neither digit nor letter, so an identifier such as "12" fails both tests in
    // IDENTIFICATIVO_VALIDO.
    return identificativo.size() >= 3 ? identificativo[2] : QLatin1Char(' ');
}

bool letteraMaiuscola(QChar c)
{
    // Only the unaccented letters A to Z pass; QChar::isUpper would accept accented capitals as
    // well.
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool cifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

TFTRASMITTENTE::TFTRASMITTENTE()
    : Form(QStringLiteral("FTRASMITTENTE"))
{
    setWindowTitle(QStringLiteral("Dati del trasmittente al Sdi"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* identita = new QWidget(this);
    ui::FieldColumn campi(new QFormLayout(identita));
    IDPIVA = campi.text("IDPIVA", QStringLiteral("Identificativo Nazione"), 40, 2, ui::TextCase::Upper);
    pariva = campi.text("pariva", QStringLiteral("Identificativo fiscale"), 200, 20, ui::TextCase::Upper);
    TELEFO = campi.text("TELEFO", QStringLiteral("Telefono"), 140, LUNGHEZZA_TELEFONO);
    E_MAIL = campi.text("E_MAIL", QStringLiteral("e-mail"), LARGHEZZA_CARTELLA, 120, ui::TextCase::Lower);

    // The position of each caption is compared with the MODO_TRASMISSIONE constants and linked to
    // the record's CHIRIF, so reordering the captions would change the meaning of records already
    // saved.
    CHIRIF = ui::named(new ui::RadioGroup(QStringLiteral("Modàalità"),
                                          {QStringLiteral("In proprio"), QStringLiteral("Da terzi"),
                                           QStringLiteral("NON OBBLIGATO")},
                                          3, this),
                       "CHIRIF");
    INTER1 = ui::named(new QCheckBox(QStringLiteral("Firma digitale anche per le fatture tra privati"), this),
                       "INTER1");

    auto* cartelle = new QWidget(this);
    ui::FieldColumn scambio(new QFormLayout(cartelle));
    scambio.setCaptionWidth(260);
    P_E_C_ = scambio.text(
        "P_E_C_", QStringLiteral("Cartella scambio dati con trasmittente delle fatture ai clienti (max 120 caratteri)"),
        LARGHEZZA_CARTELLA, 120);
    BP_E_C_ = ui::makeButton(cartelle, "BP_E_C_", QStringLiteral("..."), ui::Focus::None);
    scambio.beside({BP_E_C_});
    WEBIND = scambio.text("WEBIND", QStringLiteral("Cartella scambio dati fatture dei fornitori (max 120 caratteri)"),
                          LARGHEZZA_CARTELLA, 120);
    BWEBIND = ui::makeButton(cartelle, "BWEBIND", QStringLiteral("..."), ui::Focus::None);
    scambio.beside({BWEBIND});
    // Kept so that MOSTRA_CARTELLA_CLIENTI can hide the whole row, caption included, and not just
    // the field.
    m_campi = scambio.layout();

    OpenD = ui::named(new QFileDialog(this), "OpenD");
    // AnyFile accepts a name that does not exist, which SCEGLI_CARTELLA relies on: it proposes a
    // made-up file name only to learn the folder.
    OpenD->setFileMode(QFileDialog::AnyFile);

    // A field missing from this list is neither shown nor saved: BCONFClick starts from a new
    // record, so whatever is not linked keeps the value of a new record. The widgets must exist
    // before they are linked.
    m_legame.testo(IDPIVA, &REC_SEDE::IDPIVA)
        .testo(pariva, &REC_SEDE::PARIVA)
        .testo(TELEFO, &REC_SEDE::TELEFO, LUNGHEZZA_TELEFONO)
        .testo(E_MAIL, &REC_SEDE::E_MAIL)
        .scelta(CHIRIF, &REC_SEDE::CHIRIF)
        .spunta(INTER1, &REC_SEDE::INTER1)
        .testo(P_E_C_, &REC_SEDE::P_E_C_)
        .testo(WEBIND, &REC_SEDE::WEBIND);

    // DATI_VALIDI is handed over here together with the button, since BCONFClick does not call it.
    QHBoxLayout* pulsanti =
        ui::buttonRow(this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); },
                              ui::Focus::Takes, [this] { return DATI_VALIDI(); }},
                             {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { reject(); },
                              ui::Focus::ByTab},
                             ui::stretch(),
                             BOTTONE_INFO(&BINFO, QStringLiteral("33"))});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(identita);
    layout->addWidget(CHIRIF);
    layout->addWidget(INTER1);
    layout->addWidget(cartelle);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CHIRIF, &ui::RadioGroup::itemClicked, this, [this] { CHIRIFClick(); });
    connect(BP_E_C_, &QPushButton::clicked, this, [this] { BP_E_C_Click(); });
    connect(BWEBIND, &QPushButton::clicked, this, [this] { BWEBINDClick(); });
    ui::onExit(IDPIVA, [this] { IDPIVAExit(); });
    ui::onExit(pariva, [this] { parivaExit(); });
}

void TFTRASMITTENTE::FormShow()
{
    CARICA_TRASMITTENTE();
}

// The fields are filled untouched, so that no exit check runs meanwhile.
void TFTRASMITTENTE::CARICA_TRASMITTENTE()
{
    setUntouched(true);
    REC_SEDE trasmittente{};
    if (!OPERAZIONE_PROTETTA([&] {
            trasmittente = dati::APRI_TRASMITTENTE();
            m_azienda = dati::CARICA_INTESTAZIONE();
        })) {
        // a record that could not be read must not be confirmed over
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        // The form is still untouched here, so BCONFClick saves nothing until the queued reject
        // closes it.
        return;
    }
    dati::TOGLI(trasmittente);
    dati::TOGLI(m_azienda);
    m_legame.mostra(trasmittente);
    // Needed before any click on CHIRIF, which compares the typed identifier with this one.
    m_identificativoAzienda = dati::IDENTIFICATIVO_AZIENDA(m_azienda);
    const std::int32_t modo = CHIRIF->itemIndex();
    MOSTRA_CARTELLA_CLIENTI(modo == MODO_TRASMISSIONE::DA_TERZI);
    // The company's data is proposed only into an empty identifier, so a saved one is not
    // overwritten on opening.
    if (modo == MODO_TRASMISSIONE::PEC_AZIENDA && pariva->text().isEmpty())
        PROPONI_DATI_AZIENDA();
    IDPIVA->setFocus();
    // Comes last, after the focus has moved, so that this move does not set off an exit check
    // either.
    setUntouched(false);
}

void TFTRASMITTENTE::MOSTRA_CARTELLA_CLIENTI(bool mostra)
{
    ui::setRowVisible(m_campi, P_E_C_, mostra);
}

void TFTRASMITTENTE::PROPONI_DATI_AZIENDA()
{
    // Overwrites what was typed in these three fields; the country code is left as it is.
    pariva->setText(m_identificativoAzienda);
    TELEFO->setText(m_azienda.TELEFO.text().left(LUNGHEZZA_TELEFONO));
    E_MAIL->setText(m_azienda.E_MAIL.text());
    MOSTRA_CARTELLA_CLIENTI(false);
}

void TFTRASMITTENTE::SVUOTA_DATI_AZIENDA()
{
    pariva->clear();
    TELEFO->clear();
    E_MAIL->clear();
    MOSTRA_CARTELLA_CLIENTI(true);
}

// The intermediary has an identifier of its own; the company sends under its own.
void TFTRASMITTENTE::CHIRIFClick()
{
    const std::int32_t modo = CHIRIF->itemIndex();
    // Tells whose data the fields hold. From company to intermediary the identifiers are equal, so
    // the fields are emptied; back again they differ, so the company's data returns. A second
    // click on "Da terzi" keeps an intermediary's identifier already typed.
    const bool dellAzienda = pariva->text().trimmed() == m_identificativoAzienda;
    if (modo == MODO_TRASMISSIONE::DA_TERZI) {
        if (dellAzienda)
            SVUOTA_DATI_AZIENDA();
        MOSTRA_CARTELLA_CLIENTI(true);
    } else if (!dellAzienda) {
        // "NON OBBLIGATO" comes this way too, so leaving "Da terzi" for either other mode replaces
        // the intermediary's data.
        PROPONI_DATI_AZIENDA();
    } else {
        MOSTRA_CARTELLA_CLIENTI(false);
    }
}

bool TFTRASMITTENTE::PAESE_VALIDO() const
{
    const QString paese = IDPIVA->text();
    // Tests the form only, two capitals from A to Z: "DE" passes and "D1" does not, but no list of
    // countries is consulted.
    return paese.size() == 2 && letteraMaiuscola(paese[0]) && letteraMaiuscola(paese[1]);
}

void TFTRASMITTENTE::IDPIVAExit()
{
    // Sends the user back until the code is well formed, except while code is filling the fields.
    if (!untouched() && !PAESE_VALIDO())
        IDPIVA->setFocus();
}

bool TFTRASMITTENTE::IDENTIFICATIVO_VALIDO() const
{
    // Shows its own message when a check fails, so callers add none. A third character that is
    // neither digit nor capital gives false without a message.
    const QString identificativo = pariva->text().trimmed();
    const QChar terzo = terzoCarattere(identificativo);
    if (cifra(terzo)) {
        if (CONTROLLA_PARTITA_IVA(identificativo))
            return true;
        ui::information(QStringLiteral("Partita I.V.A. errata"));
        return false;
    }
    if (letteraMaiuscola(terzo)) {
        if (CONTROLLA_CODICE_FISCALE(identificativo))
            return true;
        ui::information(QStringLiteral("Codice fiscale errato"));
        return false;
    }
    return false;
}

void TFTRASMITTENTE::parivaExit()
{
    if (untouched())
        return;
    if (!PAESE_VALIDO()) {
        IDPIVA->setFocus();
        return;
    }
    // The result is ignored on purpose of flow: leaving the field only shows the message, and it
    // is DATI_VALIDI that refuses the data. A blank identifier raises no message here, and those
    // of other countries are not checked.
    if (IDPIVA->text() == QLatin1String("IT") && !pariva->text().trimmed().isEmpty())
        IDENTIFICATIVO_VALIDO();
}

bool TFTRASMITTENTE::DATI_VALIDI()
{
    // A company with no obligation is accepted with the identity fields in any state.
    if (CHIRIF->itemIndex() == MODO_TRASMISSIONE::NON_OBBLIGATO)
        return true;
    // The country comes first, so the identifier's message can appear only when the country is
    // "IT". For other countries the identifier may even be empty.
    const bool validi =
        PAESE_VALIDO() && (IDPIVA->text() != QLatin1String("IT") || IDENTIFICATIVO_VALIDO());
    if (!validi)
        IDPIVA->setFocus();
    return validi;
}

// The record built anew from the fields: the customer exchange folder is kept
// only while the intermediary sends.
void TFTRASMITTENTE::BCONFClick()
{
    if (untouched())
        return;
    REC_SEDE trasmittente = dati::nuovo<REC_SEDE>();
    m_legame.compila(trasmittente);
    // Written over what m_legame put there, so that the saved identifier has no outer blanks, just
    // as it was checked.
    trasmittente.PARIVA = pariva->text().trimmed();
    // Hiding the row does not empty its field, so an old folder would otherwise be saved with a
    // mode that does not use it. WEBIND is kept in every mode.
    if (trasmittente.CHIRIF != MODO_TRASMISSIONE::DA_TERZI)
        trasmittente.P_E_C_ = QString();
    // If saving fails the form stays open with the fields as typed.
    if (!OPERAZIONE_PROTETTA([&] { dati::SALVA_TRASMITTENTE(trasmittente); }))
        return;
    accept();
}

void TFTRASMITTENTE::SCEGLI_CARTELLA(ui::TextEdit* cartella, const QString& nomeFile)
{
    // Both folder buttons share OpenD, so folder and proposed name are set again at each use.
    OpenD->setDirectory(cartella->text());
    OpenD->selectFile(nomeFile);
    if (ui::execModal(*OpenD) != QDialog::Accepted || OpenD->selectedFiles().isEmpty())
        return;
    // Only the folder of the chosen file is kept, ended by a separator: choosing
    // "C:/dati/SCAMBIO_DATI_CLIENTI" on Windows gives the folder "C:\dati\" in the field.
    cartella->setText(QDir::toNativeSeparators(QFileInfo(OpenD->selectedFiles().first()).absolutePath() + QLatin1Char('/')));
}

void TFTRASMITTENTE::BP_E_C_Click()
{
    SCEGLI_CARTELLA(P_E_C_, QStringLiteral("SCAMBIO_DATI_CLIENTI"));
}

void TFTRASMITTENTE::BWEBINDClick()
{
    SCEGLI_CARTELLA(WEBIND, QStringLiteral("SCAMBIO_DATI_FORNITORI"));
}

void MOSTRA_TRASMITTENTE()
{
    ui::Form::instance<TFTRASMITTENTE>().showModal();
}
