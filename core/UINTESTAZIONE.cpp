/*
 * Edits the company's header and logo: FormShow fills the fields from a REC_SEDE, and BCONFClick
 * checks them, builds a new record and writes it. Three bindings carry the data both ways:
 * m_comune for everyone, m_societa and m_persona for the kind chosen in TIPOSO, of which just one
 * is compiled on saving. The untouched flag silences the exit checks while the form fills and also
 * blocks the confirmation. The logo travels in m_logo, where a null image means that the
 * placeholder is on show. Fiscal regimes and bank accounts are looked up in table files, and
 * INTESTAZIONE, the header in memory, changes after a successful write.
 */
#include "core/UINTESTAZIONE.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/ui/BitmapImage.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/JpegImage.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <optional>

using files::joinPath;

namespace {

// Both sizes concern the display alone: m_logo keeps the picture at its own size, and that is what
// gets saved.
constexpr int ALTEZZA_LOGO = 115;
constexpr int LARGHEZZA_MASSIMA_LOGO = 180;

const QString IMMAGINE_NON_VALIDA = QStringLiteral("IMMAGINE NON VALIDA");

// This path and the next are built at each call, so they follow the current value of
// CARTELLA_DATI_GEN.
QString percorsoRegimi()
{
    return joinPath(CARTELLA_DATI_GEN, QStringLiteral("REGIMI.TAB"));
}

QString percorsoConti()
{
    return joinPath(CARTELLA_DATI_GEN, QStringLiteral("CCAZIENDA.TAB"));
}

// The row of a code table whose code is the text, compared trimmed.
std::optional<REC_TABELLA> rigaConCodice(const QString& percorso, const QString& codice)
{
    // The key is a new record with just the code filled in; the row found is returned by value, so
    // the caller may keep it after the scan is gone.
    REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
    chiave.STR200 = codice;
    const auto scansione = dati::CERCA_TABELLA(1, chiave, percorso);
    if (!scansione.trovato)
        return std::nullopt;
    return scansione.trovato->record;
}

// The third character of a code tells a person's fiscal code (a capital letter),
// which a company's header does not keep.
bool terzoMaiuscola(const QString& codice)
{
    // The length is tested first, so a code of fewer than three characters gives false instead of
    // reading past its end. "01234567890" gives false because its third character is "2"; "ABC"
    // gives true.
    return codice.size() >= 3 && codice[2] >= QLatin1Char('A') && codice[2] <= QLatin1Char('Z');
}

// The header heads the company's e-invoices as an Italian subject: a VAT number
// given is an Italian one, whatever its shape.
bool partitaIvaErrata(const QString& partitaIva)
{
    // An empty number passes here; whether one is required depends on the kind of subject and is
    // decided in datiAccettati.
    return !partitaIva.isEmpty() && !CONTROLLA_PARTITA_IVA(partitaIva);
}

bool codiceFiscaleErrato(const QString& codice)
{
    // Empty passes here too. For a person datiAccettati does not use this function, but puts the
    // text to CONTROLLA_CODICE_FISCALE even when it is empty.
    return !codice.isEmpty() && !CODICE_FISCALE_ACCETTATO(codice);
}

// An Italian postcode: five digits.
bool capValido(const QString& cap)
{
    // The text is taken as typed, without trimming: "20121" passes, while "2012" and " 2012" fail.
    return cap.size() == 5 && std::all_of(cap.begin(), cap.end(), [](QChar c) { return c.isDigit(); });
}

// A code field and the field beside it that shows the code's second text (a
// description, a BIC): they show a row of the code's table.
void mostraRiga(const REC_TABELLA& riga, ui::TextEdit* codice, ui::TextEdit* descrizione)
{
    // The code is rewritten as the table spells it, so field and table agree even if the user
    // typed it with extra blanks.
    codice->setText(riga.STR200.text());
    descrizione->setText(riga.STR240.text());
}

// The row of the code shown; a code the table does not hold empties both fields.
bool cercaCodice(const QString& percorso, ui::TextEdit* codice, ui::TextEdit* descrizione)
{
    // On failure the typed code is lost, so a caller that wants to name it in a message has to
    // copy it first, as TPAGAMExit does.
    const auto riga = rigaConCodice(percorso, codice->text());
    if (riga)
        mostraRiga(*riga, codice, descrizione);
    else {
        codice->clear();
        descrizione->clear();
    }
    return riga.has_value();
}

// The row the user picks in the list of the table, if any; the focus goes to the code.
void scegliCodice(const QString& percorso, ui::TextEdit* codice, ui::TextEdit* descrizione)
{
    // The choice travels through globals: ID_SCELTO is read once the list reports a pick, and
    // TABELLA_TROVATA once the lookup succeeds. If either step fails, both fields stay as they
    // were.
    std::int32_t posizione = 0;
    if (SCEGLI_DA_ELENCO(percorso) && CERCA_TABELLA_PER_ID(ID_SCELTO, percorso, posizione))
        mostraRiga(TABELLA_TROVATA, codice, descrizione);
    codice->setFocus();
}

// The focus moves before the message opens, so the user is back on the offending field when it
// closes. The result is always false, which lets a check refuse and leave in one statement.
bool rifiuta(QWidget* campo, const QString& messaggio)
{
    campo->setFocus();
    ui::information(messaggio);
    return false;
}

// If the resource cannot be opened the image is null, and the form then shows an empty frame in
// place of the placeholder.
QImage segnaposto()
{
    QFile file(QStringLiteral(":/immagini/LOGO_SEGNAPOSTO.JPG"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ui::decodeJpeg(file.readAll());
}

} // namespace

// Scales a logo to the fixed display height and lets the width follow its proportions within
// limits. A logo without height gets a square, which also avoids a division by zero.
QSize DIMENSIONI_LOGO(const QSize& logo)
{
    if (logo.height() <= 0)
        return {ALTEZZA_LOGO, ALTEZZA_LOGO};
    // A logo of 200 x 230 gives 115 * 200 / 230 = 100 pixels. One of 400 x 200 gives 230, cut to
    // 180, so it appears squeezed; a very narrow one still keeps 1 pixel.
    const int larghezza = qRound(static_cast<double>(ALTEZZA_LOGO) * logo.width() / logo.height());
    return {std::clamp(larghezza, 1, LARGHEZZA_MASSIMA_LOGO), ALTEZZA_LOGO};
}

TFINTESTAZIONE::TFINTESTAZIONE()
    : Form(QStringLiteral("FINTESTAZIONE"))
{
    setWindowTitle(QStringLiteral("Intestazione e logo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    // The order of the choices is fixed: societa() and applicaTipo() rely on 0 for "Fisica" and 1
    // for "Giuridica", and the index is also bound to the record.
    TIPOSO = ui::named(new ui::RadioGroup(QStringLiteral("Tipo Persona"),
                                          {QStringLiteral("Fisica"), QStringLiteral("Giuridica")}, 2, this),
                       "TIPOSO");

    auto* fiscali = new QWidget(this);
    ui::FieldColumn identita(new QFormLayout(fiscali));
    pariva = identita.text("pariva", QStringLiteral("Partita IVA"), 120, 11, ui::TextCase::Upper);
    codfis = identita.text("codfis", QStringLiteral("Codice fiscale"), 160, 16, ui::TextCase::Upper);
    CODELE = identita.text("CODELE", QStringLiteral("Codice Identificativo Fatturazione elettronica"), 80, 7,
                           ui::TextCase::Upper);
    TPAGAM = identita.text("TPAGAM", QStringLiteral("Regime fiscale Fatturazione elettronica"), 60, 4,
                           ui::TextCase::Upper);
    BTPAGAM = ui::makeButton(this, "BTPAGAM", QStringLiteral("&Elenca"), ui::Focus::None);
    // Filled from the table row of the regime through mostraRiga, never by typing, and not bound
    // to the record.
    DTPAGAM = ui::named(new ui::TextEdit(this), "DTPAGAM");
    DTPAGAM->setReadOnly(true);
    DTPAGAM->setFocusPolicy(Qt::NoFocus);
    DTPAGAM->setMinimumWidth(160);
    identita.beside({BTPAGAM, DTPAGAM});
    LISEAN = identita.text("LISEAN", QStringLiteral("Prefisso aziendale GS1 (codice a barre EAN13)"), 100, 9);
    // Just the ASCII digits pass the filter. The pattern below puts the same rule to the whole
    // text and accepts an empty one, since the prefix is optional.
    LISEAN->setCharFilter(
        [](QChar c, const QLineEdit&) { return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c : QChar(); },
        ui::Refusal::Silent);
    LISEAN->setPattern(QRegularExpression(QStringLiteral("^[0-9]*$")));

    m_iscrizioneRea = new QGroupBox(QStringLiteral("Iscrizione REA"), this);
    ui::FieldColumn rea(new QFormLayout(m_iscrizioneRea));
    // Four of these fields share the text PERPDC of the record: the province takes characters 1-2,
    // the number 3-22, the sole shareholder 23 and the liquidation 24. The lengths given here must
    // agree with the parts bound further down, or one answer would run into the next.
    PERPDC12 = rea.text("PERPDC12", QStringLiteral("Provincia REA"), 40, 2, ui::TextCase::Upper);
    PERPDC320 = rea.text("PERPDC320", QStringLiteral("Numero REA"), 200, 20, ui::TextCase::Upper);
    SCONTB = rea.number("SCONTB", QStringLiteral("Capitale sociale"), 140);
    PERPDC231 = rea.text("PERPDC231", QStringLiteral("Socio Unico? S/N"), 30, 1, ui::TextCase::Upper);
    PERPDC241 = rea.text("PERPDC241", QStringLiteral("In liquidazione? S/N"), 30, 1, ui::TextCase::Upper);

    auto* indirizzi = new QWidget(this);
    ui::FieldColumn sede(new QFormLayout(indirizzi));
    RAGSOC = sede.text("RAGSOC", QStringLiteral("Intestazione"), 320, 80);
    DENOM2 = sede.text("DENOM2", QString(), 320, 60);
    INDIRI = sede.text("INDIRI", QStringLiteral("Indirizzo"), 320, 60);
    NUMCIV = sede.text("NUMCIV", QStringLiteral("N° civico"), 80, 8);
    CODPST = sede.text("CODPST", QStringLiteral("C.A.P."), 60, 5);
    LOCALI = sede.text("LOCALI", QStringLiteral("Località"), 240, 60);
    PROVIN = sede.text("PROVIN", QStringLiteral("Provincia"), 40, 2, ui::TextCase::Upper);
    TELEFO = sede.text("TELEFO", QStringLiteral("Telefono"), 200, 25);
    FAXNUM = sede.text("FAXNUM", QStringLiteral("Fax"), 200, 25);
    CELLUL = sede.text("CELLUL", QStringLiteral("Cellulare"), 200, 25);
    E_MAIL = sede.text("E_MAIL", QStringLiteral("e-mail"), 320, 120, ui::TextCase::Lower);
    WEBIND = sede.text("WEBIND", QStringLiteral("Web"), 320, 120, ui::TextCase::Lower);
    P_E_C_ = sede.text("P_E_C_", QStringLiteral("PEC"), 320, 120, ui::TextCase::Lower);
    // Account and BIC are read-only, so they change by code alone: from the record when the form
    // opens, then from rows of the account table. That keeps the BIC paired with its IBAN.
    COIBAN = sede.text("COIBAN", QStringLiteral("Coordinate IBAN "), 240, 0);
    COIBAN->setReadOnly(true);
    BELENCA = ui::makeButton(this, "BELENCA", QStringLiteral("&Elenca"), ui::Focus::None);
    BNUOVO = ui::makeButton(this, "BNUOVO", QStringLiteral("Nuovo"), ui::Focus::None);
    BNUOVO->setToolTip(QStringLiteral("Inserisce Nuovo Codice"));
    sede.beside({BELENCA, BNUOVO});
    NUMBIC = sede.text("NUMBIC", QStringLiteral("BIC"), 120, 0);
    NUMBIC->setReadOnly(true);
    LIBER1 = sede.text("LIBER1", QStringLiteral("Sede operativa riga 1"), 320, 60);
    LIBER2 = sede.text("LIBER2", QStringLiteral("Sede operativa riga 2"), 320, 60);
    COGNPF = sede.text("COGNPF", QStringLiteral("Cognome"), 240, 30);
    NOMEPF = sede.text("NOMEPF", QStringLiteral("Nome"), 170, 20);
    // Kept because applicaTipo hides the rows of surname and first name through this layout.
    m_campiPersona = sede.layout();

    Image1 = ui::named(new QLabel(this), "Image1");
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    BIMMAGINE = ui::makeButton(this, "BIMMAGINE", QStringLiteral("Carica il logo\n(solo formato BMP)"),
                               ui::Focus::None);
    ApriLogo = ui::named(new QFileDialog(this), "ApriLogo");
    ApriLogo->setFileMode(QFileDialog::ExistingFile);
    ApriLogo->setNameFilter(QStringLiteral("bitmap (*.bmp)"));
    // Decoded once here and reused whenever there is no logo to show.
    m_segnaposto = segnaposto();

    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {
                  {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
                  {&BABBANDONA, "BABBANDONA", QStringLiteral("&Abbandona"), [this] { BABBANClick(); },
                   ui::Focus::ByTab},
                  ui::stretch(),
                  BOTTONE_INFO(&BINFO, QStringLiteral("2")),
              });

    auto* logo = new QVBoxLayout;
    logo->addWidget(Image1, 0, Qt::AlignHCenter);
    logo->addWidget(BIMMAGINE, 0, Qt::AlignHCenter);
    logo->addStretch();
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(TIPOSO);
    sinistra->addWidget(fiscali);
    sinistra->addWidget(m_iscrizioneRea);
    sinistra->addLayout(logo);
    auto* colonne = new QHBoxLayout;
    colonne->addLayout(sinistra);
    colonne->addWidget(indirizzi);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(colonne);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The order differs from the layout in one place: LISEAN stands in the left column but is
    // reached after the operating address.
    ui::setFocusOrder({TIPOSO->button(0), TIPOSO->button(1), pariva, codfis, CODELE, TPAGAM, PERPDC12,
                       PERPDC320, SCONTB, PERPDC231, PERPDC241, RAGSOC, DENOM2, INDIRI, NUMCIV, CODPST, LOCALI,
                       PROVIN, TELEFO, FAXNUM, CELLUL, E_MAIL, WEBIND, P_E_C_, COIBAN, NUMBIC, LIBER1, LIBER2,
                       LISEAN, COGNPF, NOMEPF, BCONF, BABBANDONA});

    // Each link serves both mostra and compila, so a field added here is read and written without
    // further code. Fields that both kinds of subject need belong in this group.
    m_comune.scelta(TIPOSO, &REC_SEDE::TIPOSO, 1)
        .testo(pariva, &REC_SEDE::PARIVA)
        .testo(codfis, &REC_SEDE::CODFIS)
        .testo(CODELE, &REC_SEDE::CODELE)
        .testo(TPAGAM, &REC_SEDE::TPAGAM)
        .testo(RAGSOC, &REC_SEDE::RAGSOC)
        .testo(DENOM2, &REC_SEDE::DENOM2)
        .testo(INDIRI, &REC_SEDE::INDIRI)
        .testo(NUMCIV, &REC_SEDE::NUMCIV)
        .testo(CODPST, &REC_SEDE::CODPST)
        .testo(LOCALI, &REC_SEDE::LOCALI)
        .testo(PROVIN, &REC_SEDE::PROVIN)
        .testo(TELEFO, &REC_SEDE::TELEFO)
        .testo(FAXNUM, &REC_SEDE::FAXNUM)
        .testo(CELLUL, &REC_SEDE::CELLUL)
        .testo(E_MAIL, &REC_SEDE::E_MAIL)
        .testo(WEBIND, &REC_SEDE::WEBIND)
        .testo(P_E_C_, &REC_SEDE::P_E_C_)
        .testo(COIBAN, &REC_SEDE::COIBAN)
        .testo(NUMBIC, &REC_SEDE::NUMBIC)
        .testo(LIBER1, &REC_SEDE::LIBER1)
        .testo(LIBER2, &REC_SEDE::LIBER2)
        .testo(LISEAN, &REC_SEDE::LISEAN);
    // The REA data: province, number, sole shareholder, in liquidation.
    m_societa.parte(PERPDC12, &REC_SEDE::PERPDC, 1, 2)
        .parte(PERPDC320, &REC_SEDE::PERPDC, 3, 20)
        .parte(PERPDC231, &REC_SEDE::PERPDC, 23, 1)
        .parte(PERPDC241, &REC_SEDE::PERPDC, 24, 1)
        .numero(SCONTB, &REC_SEDE::SCONTB, 2, LegameRecord<REC_SEDE>::NonPositivo::Vuoto);
    // Compiled for a person alone, just as m_societa is for a company.
    m_persona.testo(COGNPF, &REC_SEDE::COGNPF).testo(NOMEPF, &REC_SEDE::NOMEPF);

    connect(TIPOSO, &ui::RadioGroup::itemClicked, this, [this] { TIPOSOClick(); });
    connect(BTPAGAM, &QPushButton::clicked, this, [this] { BTPAGAMClick(); });
    connect(BELENCA, &QPushButton::clicked, this, [this] { BELENCAClick(); });
    connect(BNUOVO, &QPushButton::clicked, this, [this] { BNUOVOClick(); });
    connect(BIMMAGINE, &QPushButton::clicked, this, [this] { BIMMAGINEClick(); });
    // None of these handlers protects the save: they help during typing, and datiAccettati applies
    // its own checks again on confirmation.
    ui::onExit(TPAGAM, [this] { TPAGAMExit(); });
    ui::onExit(COIBAN, [this] { COIBANExit(); });
    ui::onExit(pariva, [this] { parivaExit(); });
    ui::onExit(codfis, [this] { codfisExit(); });
    ui::onExit(RAGSOC, [this] { RAGSOCExit(); });
}

void TFINTESTAZIONE::FormShow()
{
    // The fields are filled untouched: no exit check runs meanwhile.
    setUntouched(true);
    // All three groups are filled whatever the kind, so switching TIPOSO afterwards shows the data
    // the record held for the other kind.
    const REC_SEDE letta = dati::CARICA_INTESTAZIONE();
    m_comune.mostra(letta);
    m_societa.mostra(letta);
    m_persona.mostra(letta);
    applicaTipo();
    // Besides adding the description, this empties a stored regime that the table no longer holds,
    // so the user has to choose another before confirming. The account is not looked up here and
    // appears as stored.
    cercaCodice(percorsoRegimi(), TPAGAM, DTPAGAM);

    // The company's own logo comes first, then the default one. Both go into m_logo, so confirming
    // with the default on show saves it as the header's logo; the placeholder alone stays out.
    if (const QImage proprio = ui::readBitmap(PERCORSO_LOGO()); !proprio.isNull()) {
        mostraLogo(proprio);
    } else if (const QImage predefinito = ui::readBitmap(PERCORSO_LOGO_DEFAULT()); !predefinito.isNull()) {
        mostraLogo(predefinito);
    } else {
        mostraSegnaposto();
        // A header without a logo is no fault; a logo file that cannot be read is.
        if (files::fileExists(PERCORSO_LOGO()))
            ui::information(IMMAGINE_NON_VALIDA);
    }
    // Cleared after the last field is filled and before the focus moves, so from here on the exit
    // checks run and the confirmation is accepted.
    setUntouched(false);
    pariva->setFocus();
}

bool TFINTESTAZIONE::societa() const
{
    // Also false when nothing is chosen (index -1), so code that takes false to mean a person must
    // first rule that out, as BCONFClick does.
    return TIPOSO->itemIndex() == 1;
}

// A company has REA data and a share capital, a person a surname and a first
// name; before a choice the form offers both.
void TFINTESTAZIONE::applicaTipo()
{
    // With -1 both tests succeed and everything is offered. Disabling and hiding do not empty the
    // fields: their text survives a change of mind and is left out when the record is compiled.
    const int tipo = TIPOSO->itemIndex();
    m_iscrizioneRea->setEnabled(tipo != 0);
    m_campiPersona->setRowVisible(COGNPF, tipo != 1);
    m_campiPersona->setRowVisible(NOMEPF, tipo != 1);
}

// A click on the kind counts as an edit. If it leaves no choice standing, the focus stays on the
// group, since the confirmation needs one.
void TFINTESTAZIONE::TIPOSOClick()
{
    setUntouched(false);
    applicaTipo();
    if (TIPOSO->itemIndex() < 0)
        TIPOSO->setFocus();
}

void TFINTESTAZIONE::TPAGAMExit()
{
    if (untouched())
        return;
    // Copied before the lookup, which empties the field on failure; the message would otherwise
    // name an empty code.
    const QString codice = TPAGAM->text();
    if (!cercaCodice(percorsoRegimi(), TPAGAM, DTPAGAM)) {
        TPAGAM->setFocus();
        ui::information(MESSAGGIO_CODICE_NON_IN_TABELLA(QStringLiteral("Regime fiscale"), codice, percorsoRegimi()));
    }
}

void TFINTESTAZIONE::BTPAGAMClick()
{
    scegliCodice(percorsoRegimi(), TPAGAM, DTPAGAM);
}

void TFINTESTAZIONE::COIBANExit()
{
    // An account missing from the table is emptied together with its BIC, without a message.
    if (!untouched())
        cercaCodice(percorsoConti(), COIBAN, NUMBIC);
}

void TFINTESTAZIONE::BELENCAClick()
{
    scegliCodice(percorsoConti(), COIBAN, NUMBIC);
}

// The account editor hands back in TABELLA the row it handled last; the header
// takes it once the table holds it, so leaving the editor without saving keeps
// the account shown.
void TFINTESTAZIONE::BNUOVOClick()
{
    {
        // DA_MENU is false just while the editor is open; the inner block ends right after it, and
        // the old value returns even if an exception leaves the block.
        const QScopedValueRollback<bool> daMenu(DA_MENU, false);
        // Emptied first, so that an IBAN found in TABELLA afterwards comes from the editor and not
        // from earlier use of this global.
        AZZERA_TABELLA(TABELLA);
        MOSTRA_FORM(QStringLiteral("FTAB_CC_AZIENDA"));
    }
    const QString iban = TABELLA.STR200.text().trimmed();
    if (iban.isEmpty())
        return;
    // Only a row found in the table file is shown; an IBAN left in TABELLA but not saved finds
    // none, and the fields stay unchanged.
    if (const auto conto = rigaConCodice(percorsoConti(), iban))
        mostraRiga(*conto, COIBAN, NUMBIC);
}

// Warns without holding the user in the field. The blanks are ignored for the check but stay in
// the field until the confirmation trims them.
void TFINTESTAZIONE::parivaExit()
{
    if (!untouched() && partitaIvaErrata(pariva->text().trimmed()))
        ui::information(QStringLiteral("Partita I.V.A. errata"));
}

// Applies one rule to both kinds and lets an empty code pass; the confirmation is where person and
// company are told apart.
void TFINTESTAZIONE::codfisExit()
{
    if (!untouched() && codiceFiscaleErrato(codfis->text().trimmed()))
        ui::information(QStringLiteral("Codice fiscale errato"));
}

// Unlike the other exit handlers, this one does not ask untouched(), because it shows no message
// and merely rewrites the text.
void TFINTESTAZIONE::RAGSOCExit()
{
    RAGSOC->setText(INIZIALE_MAIUSCOLA(RAGSOC->text()));
}

// The label scales the picture to the computed size, while m_logo keeps every pixel for saving.
void TFINTESTAZIONE::mostraLogo(const QImage& logo)
{
    m_logo = logo;
    Image1->setFixedSize(DIMENSIONI_LOGO(logo.size()));
    Image1->setPixmap(QPixmap::fromImage(logo));
}

// Nulling m_logo is what tells BCONFClick that there is no logo to write; the image on the label
// plays no part in that.
void TFINTESTAZIONE::mostraSegnaposto()
{
    m_logo = QImage();
    Image1->setFixedSize(ALTEZZA_LOGO, ALTEZZA_LOGO);
    Image1->setPixmap(QPixmap::fromImage(m_segnaposto));
}

void TFINTESTAZIONE::BIMMAGINEClick()
{
    if (ui::execModal(*ApriLogo) != QDialog::Accepted || ApriLogo->selectedFiles().isEmpty())
        return;
    const QString scelto = ApriLogo->selectedFiles().first();
    // Only the last suffix counts, in either case: "logo.old.bmp" passes, "logo.bmp.jpg" does not.
    // The content is judged afterwards by readBitmap, so a renamed picture of another type is not
    // accepted on its name alone.
    if (QFileInfo(scelto).suffix().toUpper() != QLatin1String("BMP")) {
        ui::information(QStringLiteral("SONO AMMESSE SOLO IMMAGINI DI TIPO BITMAP"));
        return;
    }
    // Decoded before anything changes, so an unreadable file leaves the previous logo in place.
    const QImage logo = ui::readBitmap(scelto);
    if (logo.isNull()) {
        ui::information(IMMAGINE_NON_VALIDA);
        return;
    }
    mostraLogo(logo);
}

// The checks of the confirmation, in their order: the first that fails says why
// and puts the focus on its field. The fields are left as the record takes them.
bool TFINTESTAZIONE::datiAccettati()
{
    pariva->setText(pariva->text().trimmed());
    codfis->setText(codfis->text().trimmed());
    // Compared after trimming, otherwise a trailing blank would make equal codes differ. A fiscal
    // code that repeats the VAT number is dropped, so the number is kept once, as the VAT number.
    if (pariva->text() == codfis->text())
        codfis->clear();
    if (partitaIvaErrata(pariva->text()))
        return rifiuta(pariva, QStringLiteral("Partita I.V.A. errata"));

    if (societa()) {
        // a person's fiscal code is not a company's
        if (terzoMaiuscola(codfis->text()))
            codfis->clear();
        if (codiceFiscaleErrato(codfis->text()))
            return rifiuta(codfis, QStringLiteral("Codice fiscale errato"));
        // Has to follow the clearing above: a company that gave no VAT number but a person's
        // fiscal code arrives here with both fields empty and is refused.
        if (pariva->text().isEmpty() && codfis->text().isEmpty())
            return rifiuta(pariva, QStringLiteral("Codice fiscale o Partita I.V.A. obbligatorio"));
    } else {
        // For a person there is no exemption for an empty code: the text goes to the check as it
        // stands, even if a VAT number is given.
        if (!CONTROLLA_CODICE_FISCALE(codfis->text()))
            return rifiuta(codfis, QStringLiteral("Codice fiscale errato"));
        COGNPF->setText(INIZIALE_MAIUSCOLA(COGNPF->text()));
        NOMEPF->setText(INIZIALE_MAIUSCOLA(NOMEPF->text()));
        if (COGNPF->text().isEmpty() || NOMEPF->text().isEmpty())
            return rifiuta(COGNPF, QStringLiteral("Cognome e nome obbligatori"));
    }

    // Whatever is not "S", an empty field included, is stored as "N", so the record never holds an
    // undecided answer for a company.
    for (ui::TextEdit* risposta : {PERPDC231, PERPDC241}) {
        if (risposta->text() != QLatin1String("S"))
            risposta->setText(QStringLiteral("N"));
    }
    // The rule works one way: a REA number needs its province, but a province without a number
    // passes.
    if (societa() && !CAMPO_VUOTO(PERPDC320->text()) && CAMPO_VUOTO(PERPDC12->text()))
        return rifiuta(PERPDC12, QStringLiteral("Provincia REA obbligatoria"));
    // Read with two decimals, as the binding of SCONTB does; zero is accepted.
    if (societa() && numeri::TESTO_A_REALE(SCONTB->plainText(), 2) < 0)
        return rifiuta(SCONTB, QStringLiteral("Il capitale sociale non può essere negativo"));

    // Uses rigaConCodice and not cercaCodice, so a code that is not in the table stays in the
    // field for the user to correct.
    if (!rigaConCodice(percorsoRegimi(), TPAGAM->text()))
        return rifiuta(TPAGAM, QStringLiteral("Regime fiscale obbligatorio"));

    RAGSOC->setText(INIZIALE_MAIUSCOLA(RAGSOC->text()));
    if (RAGSOC->text().isEmpty())
        return rifiuta(RAGSOC, QStringLiteral("Ragione sociale obbligatoria"));
    const struct {
        ui::TextEdit* campo;
        const char* messaggio;
    } obbligatori[] = {
        {INDIRI, "Indirizzo obbligatorio"},
        {CODPST, "CAP obbligatorio"},
        {LOCALI, "Località obbligatoria"},
        {PROVIN, "Provincia obbligatoria"},
    };
    // The rows are checked in the order of the table, so the first gap from the top is reported.
    // The postcode gets its shape check in its own turn, before town and province. The messages
    // are narrow strings with accented letters, hence fromUtf8.
    for (const auto& o : obbligatori) {
        if (CAMPO_VUOTO(o.campo->text()))
            return rifiuta(o.campo, QString::fromUtf8(o.messaggio));
        if (o.campo == CODPST && !capValido(CODPST->text()))
            return rifiuta(CODPST, QStringLiteral("Il CAP deve essere di cinque cifre"));
    }

    // Comes last because it refuses nothing: an account removed from the table meanwhile is
    // emptied with its BIC, and the header is saved without it.
    cercaCodice(percorsoConti(), COIBAN, NUMBIC);
    return true;
}

void TFINTESTAZIONE::BCONFClick()
{
    // Without a chosen kind datiAccettati would treat the subject as a person, so the confirmation
    // stops here and sends the user back to the fields.
    if (untouched() || TIPOSO->itemIndex() < 0) {
        pariva->setFocus();
        return;
    }
    if (!datiAccettati())
        return;

    // Built anew and not from the record read in FormShow: data of the other kind disappears after
    // a switch, and a REC_SEDE field without a binding is not carried over here.
    REC_SEDE intestazione = dati::nuovo<REC_SEDE>();
    m_comune.compila(intestazione);
    // a person's header keeps blank REA data and no share capital
    (societa() ? m_societa : m_persona).compila(intestazione);
    RIEMPI_SPAZI_SEDE(intestazione);
    // the placeholder the form carries is no logo of the company: none is written
    const std::optional<QByteArray> logo = m_logo.isNull() ? std::nullopt : ui::encodeBitmap(m_logo);
    // If the write fails, the form stays open with the fields intact for another attempt, and
    // INTESTAZIONE still holds the previous header.
    try {
        dati::SALVA_INTESTAZIONE(intestazione, logo);
    } catch (const files::FileError& e) {
        ui::runtimeError(MESSAGGIO_ERRORE_DATI(e));
        return;
    }
    // Assigned after the write and not before, so the header in memory does not run ahead of the
    // one on disk.
    INTESTAZIONE = intestazione;
    // There was a logo but it could not be encoded. The header is already saved at this point, so
    // the user is told and the form closes all the same.
    if (!m_logo.isNull() && !logo)
        ui::information(QStringLiteral("FOTO NON VALIDA"));
    accept();
}

// Edits live in the fields and in m_logo until the confirmation, so leaving simply drops them.
// Accounts saved in the editor opened by BNUOVO stay in their table.
void TFINTESTAZIONE::BABBANClick()
{
    reject();
}

void MOSTRA_FINTESTAZIONE()
{
    ui::Form::instance<TFINTESTAZIONE>().showModal();
}
