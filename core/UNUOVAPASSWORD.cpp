/*
 * Replaces the password of the logged-in user and gives the administrator two buttons that open
 * the forms for enabling and deleting users. Leaving the current-password field checks it at once;
 * the confirm button has an entry check, BCONFEnter, and a click handler, BCONFClick, which asks
 * for the change. They work on the field texts and the global UTENTE_CORRENTE and keep no other
 * state. FormActivate blanks the fields, so an activation starts with no password typed.
 */
#include "core/UNUOVAPASSWORD.h"

#include "core/UCANC_UTENTI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_UTENTI.h"
#include "core/UKIT_FORM.h"
#include "core/UNUOVOUTENTE.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString PASSWORD_NON_IMPOSTATA = QStringLiteral("ATTENZIONE PASSWORD NON IMPOSTATA");
const QString PASSWORD_ERRATA = QStringLiteral("ATTENZIONE PASSWORD ATTUALE ERRATA");

// One shape for the three password fields: the same length limit and upper case, so that the new
// password and its repetition cannot differ by case alone.
ui::TextEdit* password(ui::FieldColumn& colonna, const char* nome, const QString& etichetta)
{
    ui::TextEdit* campo = colonna.text(nome, etichetta, 160, LUNGHEZZA_UTENTE, ui::TextCase::Upper);
    campo->setEchoMode(QLineEdit::Password);
    return campo;
}

} // namespace

TFNUOVAPASSWORD::TFNUOVAPASSWORD()
    : Form(QStringLiteral("FNUOVAPASSWORD"))
{
    setWindowTitle(QStringLiteral("NUOVA PASSWORD"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    Label1 = ui::named(new QLabel(this), "Label1");
    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    EPASSW = password(colonna, "EPASSW", QStringLiteral("PASSWORD ATTUALE"));
    ENPASSW = password(colonna, "ENPASSW", QStringLiteral("NUOVA PASSWORD"));
    ECONFNP = password(colonna, "ECONFNP", QStringLiteral("RIDIGITA NUOVA PASSWORD"));
    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {
                  {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                   [this] { return BCONFEnter(); }},
                  {&BABBAN, "BABBAN", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
                  BOTTONE_INFO(&BINFO, QStringLiteral("3")),
              });

    Panel1 = ui::named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* amministratore = ui::buttonRow(
        Panel1, {
                    {&SpeedButton1, "SpeedButton1", QStringLiteral("Nuovo Utente"), [] { MOSTRA_FNUOVOUTENTE(); },
                     ui::Focus::None},
                    {&SpeedButton2, "SpeedButton2", QStringLiteral("Cancella Utente"), [] { MOSTRA_FCANC_UTENTI(); },
                     ui::Focus::None},
                });
    Panel1->setLayout(amministratore);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(campi);
    layout->addLayout(pulsanti);
    layout->addWidget(Panel1);
    // The window keeps the size its contents ask for, so hiding Panel1 in FormActivate also takes
    // its space away.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::onExit(EPASSW, [this] { EPASSWExit(); });
}

void TFNUOVAPASSWORD::FormActivate()
{
    Label1->setText(UTENTE_CORRENTE);
    EPASSW->clear();
    ENPASSW->clear();
    ECONFNP->clear();
    EPASSW->setFocus();
    Panel1->setVisible(E_AMMINISTRATORE());
}

// A wrong current password gets one answer, whether the user leaves the field or
// confirms: the message, and the focus back in the field.
bool TFNUOVAPASSWORD::passwordAttualeGiusta()
{
    if (dati::PASSWORD_GIUSTA(UTENTE_CORRENTE, EPASSW->text()))
        return true;
    EPASSW->setFocus();
    ui::information(PASSWORD_ERRATA);
    return false;
}

void TFNUOVAPASSWORD::EPASSWExit()
{
    passwordAttualeGiusta();
}

// Checks the current password, then the repetition, then whether the new one counts as a password
// at all. The first failure puts the focus where typing must resume. A repetition that differs
// gets no message, only the focus back in ENPASSW.
bool TFNUOVAPASSWORD::BCONFEnter()
{
    if (!passwordAttualeGiusta())
        return false;
    // The blank test below needs the A_14 form too: on the raw text of an empty field startsWith
    // would be false, and the field would pass.
    const QString nuova = A_14(ENPASSW->text());
    if (nuova != A_14(ECONFNP->text())) {
        ENPASSW->setFocus();
        return false;
    }
    // An empty password, or one that begins with a blank, is no password.
    if (nuova.startsWith(QLatin1Char(' '))) {
        ENPASSW->setFocus();
        ui::information(PASSWORD_NON_IMPOSTATA);
        return false;
    }
    return true;
}

// The current password goes along with the new one, so CAMBIA_PASSWORD can refuse the change even
// after BCONFEnter accepted it. Only a successful change closes the form.
void TFNUOVAPASSWORD::BCONFClick()
{
    if (!dati::CAMBIA_PASSWORD(UTENTE_CORRENTE, EPASSW->text(), ENPASSW->text())) {
        // changed meanwhile from another workstation
        EPASSW->setFocus();
        ui::information(PASSWORD_ERRATA);
        return;
    }
    accept();
}

void MOSTRA_FNUOVAPASSWORD()
{
    ui::Form::instance<TFNUOVAPASSWORD>().showModal();
}
