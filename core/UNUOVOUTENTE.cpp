/*
 * Enables a user under the administrator's password and records which menu actions that user may
 * run. Leaving EUTENTE with an accepted name builds the list of actions, writes it to a work file
 * in CARTELLA_TEMP and fills CPERMESSI from it. BCONFClick reads that file back and saves the
 * ticked rows under the user's number. m_righe ties the two steps together by holding the work
 * file's row for each line shown, so the file, the check list and m_righe must change together.
 */
#include "core/UNUOVOUTENTE.h"

#include "core/UACCESSO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_UTENTI.h"
#include "platform/files/Paths.h"
#include "platform/files/UnitOfWork.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Every action with its category, the user's enabled ones marked: the rows the
// check list shows, one for one.
QString percorsoPermessi()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("PERMESSI.TAB"));
}

} // namespace

TFNUOVOUTENTE::TFNUOVOUTENTE()
    : Form(QStringLiteral("FNUOVOUTENTE"))
{
    setWindowTitle(QStringLiteral("ABILITA L'ACCESSO AD UN NUOVO UTENTE"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto* campi = new QWidget(this);
    ui::FieldColumn colonna(new QFormLayout(campi));
    EPASSW = colonna.text("EPASSW", QStringLiteral("PASSWORD AMMINISTRATORE"), 160, LUNGHEZZA_UTENTE,
                          ui::TextCase::Upper);
    EPASSW->setEchoMode(QLineEdit::Password);
    EUTENTE = colonna.text("EUTENTE", QStringLiteral("UTENTE DA ABILITARE (min. 3 car.)"), 160, LUNGHEZZA_UTENTE,
                           ui::TextCase::Upper);
    Label1 = ui::named(new QLabel(QStringLiteral("LA 1^ PASSWORD ATTRIBUITA COINCIDE CON IL NOME DELL'UTENTE"), campi),
                       "Label1");
    colonna.layout()->addRow(Label1);
    CPERMESSI = colonna.add(new ui::CheckList, "CPERMESSI", QStringLiteral("Funzioni Permesse:"));
    CPERMESSI->setMinimumSize(680, 320);

    // One row under the list: Enter in the list moves on to the confirmation.
    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {
                  {&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }, ui::Focus::Takes,
                   [this] { return BCONFEnter(); }},
                  {&BABBAN, "BABBAN", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab},
                  ui::stretch(),
                  {&BTUTTE, "BTUTTE", QStringLiteral("&Tutte"), [this] { CPERMESSI->setAllChecked(true); }},
                  {&BNESSUNA, "BNESSUNA", QStringLiteral("&Nessuna"), [this] { CPERMESSI->setAllChecked(false); }},
              });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(campi);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::onExit(EPASSW, [this] { EPASSWExit(); });
    ui::onExit(EUTENTE, [this] { EUTENTEExit(); });
}

// Also called by BCONFClick after a save, so the administrator's password has to be typed again
// for the next user.
void TFNUOVOUTENTE::FormActivate()
{
    Label1->hide();
    CPERMESSI->clear();
    m_righe.clear();
    EPASSW->clear();
    EUTENTE->clear();
    EPASSW->setFocus();
    if (!E_AMMINISTRATORE())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// Blanks at the ends go before the cut, so they neither count towards the minimum length nor use
// up room: "  AB " gives "AB", which nomeAccettato refuses for its 2 characters.
QString TFNUOVOUTENTE::nomeScritto() const
{
    return EUTENTE->text().trimmed().left(LUNGHEZZA_UTENTE);
}

// A name of at least 3 characters, and not the administrator's.
bool TFNUOVOUTENTE::nomeAccettato()
{
    const QString nome = nomeScritto();
    if (nome.size() >= 3 && nome != NOME_AMMINISTRATORE)
        return true;
    EUTENTE->setFocus();
    return false;
}

void TFNUOVOUTENTE::EPASSWExit()
{
    if (!dati::PASSWORD_GIUSTA(NOME_AMMINISTRATORE, EPASSW->text()))
        EPASSW->setFocus();
}

// Rebuilds the list for the name just typed, so unsaved ticks are lost. A refused name returns
// early and leaves the earlier list in place. Label1 appears only when no user has the name, since
// its text is about a first password.
bool TFNUOVOUTENTE::EUTENTEExit()
{
    Label1->hide();
    if (!nomeAccettato())
        return false;
    const QString nome = A_14(nomeScritto());
    std::optional<std::int32_t> esistente;
    for (const dati::UTENTE& u : dati::LEGGI_UTENTI()) {
        if (u.nome == nome) {
            esistente = u.numero;
            break;
        }
    }
    const std::vector<AZIONE_MENU> azioni = AZIONI_MENU();
    const std::vector<REC_TABELLA> righe = dati::PERMESSI_POSSIBILI(azioni, esistente);
    files::writeRecords(percorsoPermessi(), righe);
    if (!esistente)
        Label1->show();
    CPERMESSI->clear();
    m_righe.clear();
    for (const dati::VOCE_PERMESSO& voce : dati::VOCI_PERMESSI(righe, azioni)) {
        // The lines need not follow the order of the file, so the row number is kept for each. The
        // two calls go in pairs: line i of CPERMESSI is row m_righe[i] of the file.
        CPERMESSI->appendItem(voce.testo, righe[voce.riga].CHIRIF == 1);
        m_righe.push_back(voce.riga);
    }
    return true;
}

// Repeats both field checks but does not rebuild the list, so the ticks stay as they are.
bool TFNUOVOUTENTE::BCONFEnter()
{
    if (!dati::PASSWORD_GIUSTA(NOME_AMMINISTRATORE, EPASSW->text())) {
        EPASSW->setFocus();
        return false;
    }
    return nomeAccettato();
}

void TFNUOVOUTENTE::BCONFClick()
{
    // The ticked rows in the order of the list file: by action name.
    const std::vector<REC_TABELLA> righe = files::readRecords<REC_TABELLA>(percorsoPermessi());
    std::vector<std::size_t> spuntate;
    // The bounds keep the indexes inside m_righe and inside the file as read back now, which may
    // hold fewer rows than when the list was filled.
    for (int i = 0; i < std::min<int>(CPERMESSI->count(), static_cast<int>(m_righe.size())); ++i) {
        if (CPERMESSI->isChecked(i) && m_righe[static_cast<std::size_t>(i)] < righe.size())
            spuntate.push_back(m_righe[static_cast<std::size_t>(i)]);
    }
    // Ticked lines that stand for rows 7, 2 and 5 are saved as 2, 5, 7.
    std::sort(spuntate.begin(), spuntate.end());
    std::vector<REC_TABELLA> permesse;
    for (const std::size_t riga : spuntate) {
        permesse.push_back(righe[riga]);
        // The file still holds the marks from when the list was built, so a row ticked since then
        // needs its mark set here.
        permesse.back().CHIRIF = 1;
    }
    // The user comes first because the path of the permissions file depends on the number
    // ABILITA_UTENTE returns. The commit follows both steps, so an exception in either one skips
    // it.
    files::UnitOfWork lavoro;
    const std::int32_t numero = dati::ABILITA_UTENTE(nomeScritto());
    files::writeRecords(PERCORSO_PERMESSI(numero), permesse);
    lavoro.commit();
    FormActivate(); // ready for the next user
}

void MOSTRA_FNUOVOUTENTE()
{
    ui::Form::instance<TFNUOVOUTENTE>().showModal();
}
