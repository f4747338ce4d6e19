/*
 * Asks for user and password at login and leaves the outcome in the globals ACCESSO_OK,
 * NUMERO_UTENTE and UTENTE_CORRENTE. FormActivate fills the combo with the known users and
 * proposes the last one who logged in; BCONFClick looks up the name and password and, on a match,
 * sets the globals and saves the name for the next start. On the first run the user file is
 * created instead and the dialog closes without a login.
 */
#include "core/UPASSWORD.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_UTENTI.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "platform/ui/FormBuilder.h"

#include <QComboBox>
#include <QCompleter>
#include <QPushButton>
#include <QVBoxLayout>

TFPASSWORD::TFPASSWORD()
    : Form(QStringLiteral("FPASSWORD"))
{
    setWindowTitle(QStringLiteral("PASSWORD"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    CUTENTE = colonna.combo("CUTENTE", QStringLiteral("UTENTE"), 180, true);
    CUTENTE->lineEdit()->setMaxLength(LUNGHEZZA_UTENTE);
    // A name matches only as stored: neither completion nor the list's matching
    // may turn "mario" into MARIO.
    if (CUTENTE->completer())
        CUTENTE->completer()->setCaseSensitivity(Qt::CaseSensitive);
    EPASS = colonna.text("EPASS", QStringLiteral("PASSWORD"), 180, LUNGHEZZA_UTENTE, ui::TextCase::Upper);
    EPASS->setEchoMode(QLineEdit::Password);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campi);
    layout->addLayout(
        ui::buttonRow(this, {ui::stretch(), {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }}}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFPASSWORD::FormActivate()
{
    QString ultimo;
    const QStringList righe = files::readTextLines(PERCORSO_ULTIMO_UTENTE());
    // With no line to read the proposal stays empty. The cut keeps the name within the length
    // limit of the edit field.
    if (!righe.isEmpty())
        ultimo = righe.first().left(LUNGHEZZA_UTENTE);

    const auto utenti = dati::UTENTI_PER_ACCESSO();
    if (!utenti) {
        // The first run: the administrator alone, proposed at the next start.
        dati::CREA_FILE_UTENTI();
        files::TextWriter().text(NOME_AMMINISTRATORE).save(PERCORSO_ULTIMO_UTENTE());
        // A dialog cannot end its modal run before the run has begun.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    files::TextWriter elenco;
    for (const dati::UTENTE& u : *utenti)
        elenco.line(u.nome);
    elenco.save(files::joinPath(CARTELLA_TEMP, QStringLiteral("APPOGGIO.TXT")));
    CUTENTE->clear();
    for (const dati::UTENTE& u : *utenti)
        CUTENTE->addItem(u.nome.trimmed());
    CUTENTE->hidePopup();
    // trailing blanks would leave no room to type a name over them
    CUTENTE->setEditText(ultimo.trimmed());
    EPASS->clear();
    EPASS->setFocus();
}

void TFPASSWORD::BCONFClick()
{
    // The name goes in as picked or typed. Without a match there is no message: the focus returns
    // to EPASS and the globals stay untouched.
    const auto utente = dati::CERCA_UTENTE(CUTENTE->currentText(), EPASS->text());
    if (!utente) {
        EPASS->setFocus();
        return;
    }
    ACCESSO_OK = true;
    NUMERO_UTENTE = utente->numero;
    UTENTE_CORRENTE = utente->nome;
    files::TextWriter().text(UTENTE_CORRENTE).save(PERCORSO_ULTIMO_UTENTE());
    accept();
}

// The result is the global flag and not the dialog's own: the first run, or closing the dialog
// without a match, leaves ACCESSO_OK as it was before the call.
bool MOSTRA_FPASSWORD()
{
    TFPASSWORD FPASSWORD;
    FPASSWORD.setWindowFlag(Qt::WindowStaysOnTopHint);
    FPASSWORD.showModal();
    return ACCESSO_OK;
}
