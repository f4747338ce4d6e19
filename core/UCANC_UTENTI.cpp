/*
 * Lets the administrator tick users in a list and delete them. Each activation empties the form,
 * closes it again for anyone who is not the administrator, and otherwise lists the other users.
 * There is no delete button: leaving the password field runs EPASSWExit, which checks the password
 * and passes the ticked names on. The list rows and m_nomi run in parallel, so both must be filled
 * in the same order.
 */
#include "core/UCANC_UTENTI.h"

#include "core/UGLOBALI_UTENTI.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"

#include <QPushButton>
#include <QVBoxLayout>

TFCANC_UTENTI::TFCANC_UTENTI()
    : Form(QStringLiteral("FCANC_UTENTI"))
{
    setWindowTitle(QStringLiteral("CANCELLA L'ACCESSO AGLI UTENTI"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    CPERMESSI = ui::named(new ui::CheckList(this), "CPERMESSI");
    CPERMESSI->setMinimumSize(260, 240);
    auto* conferma = new QLabel(QStringLiteral("CONFERMA LA CANCELLAZIONE DIGITANDO LA PASSWORD "), this);
    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    EPASSW = colonna.text("EPASSW", QStringLiteral("PASSWORD AMMINISTRATORE"), 160, LUNGHEZZA_UTENTE,
                          ui::TextCase::Upper);
    EPASSW->setEchoMode(QLineEdit::Password);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CPERMESSI);
    layout->addWidget(conferma);
    layout->addWidget(campi);
    // Clicking it leaves the password field without deleting anything.
    layout->addLayout(ui::buttonRow(
        this, {ui::stretch(),
               {&BABBAN, "BABBAN", QStringLiteral("&ABBANDONA"), [this] { reject(); }, ui::Focus::None}}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::onExit(EPASSW, [this] { EPASSWExit(); });
}

void TFCANC_UTENTI::FormActivate()
{
    CPERMESSI->clear();
    EPASSW->clear();
    m_nomi.clear();
    if (!E_AMMINISTRATORE()) {
        // Queued, so the dialog closes after its activation has finished and not from inside it.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    for (const dati::UTENTE& u : dati::LEGGI_UTENTI()) {
        if (u.nome == NOME_AMMINISTRATORE)
            continue;
        // Keeps the name as stored, while the list shows it trimmed; the deletion needs the stored
        // form.
        m_nomi << u.nome;
        CPERMESSI->appendItem(u.nome.trimmed());
    }
    CPERMESSI->setFocus();
}

// Leaving the password field with the administrator's password carries out the deletion.
void TFCANC_UTENTI::EPASSWExit()
{
    if (!dati::PASSWORD_GIUSTA(NOME_AMMINISTRATORE, EPASSW->text())) {
        EPASSW->setFocus();
        return;
    }
    QStringList spuntati;
    for (int i = 0; i < CPERMESSI->count(); ++i) {
        if (CPERMESSI->isChecked(i))
            spuntati << m_nomi.value(i);
    }
    // With nothing ticked the list passed is empty, and the form still closes as accepted.
    dati::CANCELLA_UTENTI(spuntati);
    accept();
}

void MOSTRA_FCANC_UTENTI()
{
    ui::Form::instance<TFCANC_UTENTI>().showModal();
}
