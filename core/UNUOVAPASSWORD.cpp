#include "core/UNUOVAPASSWORD.h"

#include "core/UCANC_UTENTI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_UTENTI.h"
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
    // The fields come first in the focus order, the buttons after them.
    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    EPASSW = password(colonna, "EPASSW", QStringLiteral("PASSWORD ATTUALE"));
    ENPASSW = password(colonna, "ENPASSW", QStringLiteral("NUOVA PASSWORD"));
    ECONFNP = password(colonna, "ECONFNP", QStringLiteral("RIDIGITA NUOVA PASSWORD"));

    BCONF = ui::makeButton(this, "BCONF", QStringLiteral("&CONFERMA"));
    BABBAN = ui::makeButton(this, "BABBAN", QStringLiteral("&Abbandona"), ui::Focus::ByTab);
    BINFO = ui::makeButton(this, "BINFO", QStringLiteral("Info"), ui::Focus::None);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(BCONF);
    pulsanti->addWidget(BABBAN);
    pulsanti->addWidget(BINFO);

    Panel1 = ui::named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    SpeedButton1 = ui::makeButton(Panel1, "SpeedButton1", QStringLiteral("Nuovo Utente"), ui::Focus::None);
    SpeedButton2 = ui::makeButton(Panel1, "SpeedButton2", QStringLiteral("Cancella Utente"), ui::Focus::None);
    auto* amministratore = new QHBoxLayout(Panel1);
    amministratore->addWidget(SpeedButton1);
    amministratore->addWidget(SpeedButton2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(campi);
    layout->addLayout(pulsanti);
    layout->addWidget(Panel1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::onExit(EPASSW, [this] { EPASSWExit(); });
    ui::onEnter(BCONF, [this] { BCONFEnter(); });
    connect(BCONF, &QPushButton::clicked, this, [this] { BCONFClick(); });
    connect(BABBAN, &QPushButton::clicked, this, &QDialog::reject);
    connect(BINFO, &QPushButton::clicked, this, [] { APRI_MANUALE(QStringLiteral("3")); });
    connect(SpeedButton1, &QPushButton::clicked, this, [] { MOSTRA_FNUOVOUTENTE(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [] { MOSTRA_FCANC_UTENTI(); });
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

bool TFNUOVAPASSWORD::BCONFEnter()
{
    if (!passwordAttualeGiusta())
        return false;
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

void TFNUOVAPASSWORD::BCONFClick()
{
    // A check on leaving a field or entering the button that sent the focus back
    // stops the click.
    if (focusWidget() != BCONF || !BCONFEnter())
        return;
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
