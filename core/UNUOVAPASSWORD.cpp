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
    BABBAN = ui::makeButton(this, "BABBAN", QStringLiteral("&Abbandona"));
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

void TFNUOVAPASSWORD::EPASSWExit()
{
    m_confermaRifiutata = false;
    if (!dati::PASSWORD_GIUSTA(UTENTE_CORRENTE, EPASSW->text()))
        EPASSW->setFocus();
}

bool TFNUOVAPASSWORD::BCONFEnter()
{
    m_confermaRifiutata = true;
    if (!dati::PASSWORD_GIUSTA(UTENTE_CORRENTE, EPASSW->text())) {
        EPASSW->setFocus();
        ui::information(PASSWORD_ERRATA);
        return false;
    }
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
    m_confermaRifiutata = false;
    return true;
}

void TFNUOVAPASSWORD::BCONFClick()
{
    if (focusWidget() != BCONF) {
        // A check sent the focus back as the button was pressed: the click does
        // nothing. A current password refused on leaving its field is said here,
        // since the button's own checks never ran.
        if (!m_confermaRifiutata && !dati::PASSWORD_GIUSTA(UTENTE_CORRENTE, EPASSW->text()))
            ui::information(PASSWORD_ERRATA);
        return;
    }
    if (!BCONFEnter())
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
