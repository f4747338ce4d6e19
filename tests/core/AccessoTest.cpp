// The login, the user forms and the rights in the main window's activation, driven
// as a user drives them; the users and rights files are read back afterwards.

#include "core/UACCESSO.h"
#include "core/UCANC_UTENTI.h"
#include "core/UGLOBALI.h"
#include "core/UNUOVAPASSWORD.h"
#include "core/UNUOVOUTENTE.h"
#include "core/UPASSWORD.h"
#include "core/UPRINCIPALE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

using files::joinPath;

namespace {

// Both literals are 14 characters long and are compared with the stored fields as they stand;
// shorter ones, such as MARIO as a first password, go through A_14 before the comparison.
const QString AMMINISTRATORE = QStringLiteral("AMMINISTRATORE");
const QString PASSWORD_DEFAULT = QStringLiteral("PLOVK_ZUMHARIT");

// Calls LEGGI_UTENTI again each time and keeps nothing, so a check made after a form has closed
// doesn't see a list taken before it opened.
std::vector<dati::UTENTE> utenti()
{
    return dati::LEGGI_UTENTI();
}

// Names come back trimmed but in the order LEGGI_UTENTI gives them, so comparing this list also
// checks where a new user was placed.
QStringList nomiUtenti()
{
    QStringList nomi;
    for (const dati::UTENTE& u : utenti())
        nomi << u.nome.trimmed();
    return nomi;
}

// A data folder with the main window and its menu actions, and nobody logged in.
class Accesso : public testing::Test {
protected:
    // Starts without a login, whatever the previous test left in the globals. FPRINCIPALE only
    // points to the window; finestra owns it. A test that points FPRINCIPALE at a window of its
    // own must set it back before it ends.
    void SetUp() override
    {
        logOut();
        finestra = std::make_unique<TFPRINCIPALE>();
        FPRINCIPALE = finestra.get();
    }

    // The forms are destroyed first, while the main window that FPRINCIPALE points to still
    // exists.
    void TearDown() override
    {
        ui::destroyForms();
        finestra.reset();
    }

    QList<QAction*> azioni() const { return AZIONI_PRINCIPALI(*finestra); }

    // Object names of the enabled actions, as a set, so that they can be compared with the names
    // in a rights file whatever the order of either.
    std::set<QString> abilitate() const
    {
        std::set<QString> nomi;
        for (const QAction* a : azioni()) {
            if (a->isEnabled())
                nomi.insert(a->objectName());
        }
        return nomi;
    }

    // Its size is the number of rows expected in a rights file once the rights have been applied.
    std::set<QString> tutte() const
    {
        std::set<QString> nomi;
        for (const QAction* a : azioni())
            nomi.insert(a->objectName());
        return nomi;
    }

    // The administrator creates a user and ticks these lines of the list.
    void creaUtente(const QString& nome, const std::vector<int>& righe)
    {
        // The script is only queued here; the function runs when MOSTRA_FNUOVOUTENTE opens the
        // form below. Capturing by reference is therefore fine, as nome and righe outlive that
        // call.
        DialogScript forms;
        forms.then<TFNUOVOUTENTE>([&](TFNUOVOUTENTE& f) {
            activate(f);
            typeText(f.EPASSW, PASSWORD_DEFAULT);
            pressEnter(f);
            typeText(f.EUTENTE, nome);
            pressEnter(f);
            // A tick toggles the line, so a row given twice would end up unticked. An empty list
            // creates a user with nothing enabled.
            for (int riga : righe)
                tick(*f.CPERMESSI, riga);
            pressEnter(f);
            // A failed ASSERT here leaves only this function, not the test that called creaUtente.
            ASSERT_EQ(focusedControl(f), QStringLiteral("BCONF"));
            pressEnter(f);
            // Confirming leaves the form open and ready for another user, so it has to be closed
            // explicitly.
            click(f.BABBAN);
        });
        MOSTRA_FNUOVOUTENTE();
    }

    // The rows of the new-user form's list file that these lines of its list
    // stand for, in the order of the file.
    static std::vector<REC_TABELLA> righeDelleVoci(const std::vector<std::size_t>& voci)
    {
        // Two orders are in play: the rows as they go to the file, and the lines as the form shows
        // them. Each shown line carries in riga the index of its row, which is how one is turned
        // into the other.
        const std::vector<REC_TABELLA> possibili = dati::PERMESSI_POSSIBILI(AZIONI_MENU(), std::nullopt);
        const std::vector<dati::VOCE_PERMESSO> elenco = dati::VOCI_PERMESSI(possibili, AZIONI_MENU());
        std::vector<std::size_t> righe;
        // A line number beyond the list throws from at() instead of reading past the end.
        for (const std::size_t voce : voci)
            righe.push_back(elenco.at(voce).riga);
        std::sort(righe.begin(), righe.end());
        std::vector<REC_TABELLA> risultato;
        for (const std::size_t riga : righe)
            risultato.push_back(possibili[riga]);
        return risultato;
    }

    // Declared before the window, so it is built before it and destroyed after it: the folder
    // exists for the window's whole life.
    TempFolder cartella;
    std::unique_ptr<TFPRINCIPALE> finestra;
};

// ---- login ----

TEST_F(Accesso, TheFirstRunCreatesTheAdministratorAndLogsNobodyIn)
{
    DialogScript forms;
    // Nothing is typed or clicked. Delivering the posted events is enough for the form to close by
    // itself, and the login then reports failure.
    forms.then<TFPASSWORD>([](TFPASSWORD&) { QCoreApplication::sendPostedEvents(); });
    EXPECT_FALSE(MOSTRA_FPASSWORD());
    EXPECT_FALSE(ACCESSO_OK);

    ASSERT_EQ(utenti().size(), 1u);
    EXPECT_EQ(utenti()[0].numero, 1);
    EXPECT_EQ(utenti()[0].nome, AMMINISTRATORE);
    EXPECT_EQ(utenti()[0].password, PASSWORD_DEFAULT);
    // The whole content is compared byte by byte, so even a trailing line break would fail the
    // test.
    EXPECT_EQ(readBytes(PERCORSO_ULTIMO_UTENTE()), QByteArray("AMMINISTRATORE")) << "no line end";
}

TEST_F(Accesso, TheNextStartProposesTheAdministratorAndAcceptsTheDefaultPassword)
{
    // Builds by hand what a first run leaves behind: the users file and the name of the last user.
    dati::CREA_FILE_UTENTI();
    files::TextWriter().text(AMMINISTRATORE).save(PERCORSO_ULTIMO_UTENTE());
    // No answer is queued, as a good login shows no message.
    MessageScript messaggi;
    DialogScript forms;
    forms.then<TFPASSWORD>([](TFPASSWORD& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("PASSWORD"));
        // The name comes from the last-user file and the list holds the single user on file. With
        // the name already filled in, the focus starts on the password.
        EXPECT_EQ(f.CUTENTE->currentText(), AMMINISTRATORE);
        EXPECT_EQ(f.CUTENTE->count(), 1);
        EXPECT_EQ(focusedControl(f), QStringLiteral("EPASS"));
        typeText(f.EPASS, QStringLiteral("plovk_zumharit")); // the field turns letters to upper case
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        // The first Enter only moved to the button; this second one confirms the login.
        pressEnter(f);
    });
    EXPECT_TRUE(MOSTRA_FPASSWORD());
    EXPECT_TRUE(ACCESSO_OK);
    EXPECT_EQ(NUMERO_UTENTE, 1);
    EXPECT_EQ(UTENTE_CORRENTE, AMMINISTRATORE);
    // A successful login also leaves the user's name as the only line of this file in the
    // temporary folder.
    EXPECT_EQ(files::readTextLines(joinPath(CARTELLA_TEMP, QStringLiteral("APPOGGIO.TXT"))),
              QStringList({AMMINISTRATORE}));
}

TEST_F(Accesso, AZeroLengthUsersFileIsRecreatedWithTheAdministratorAlone)
{
    // The file exists but is empty, which must be treated like a missing one: the administrator is
    // created and nobody is logged in.
    writeBytesFile(PERCORSO_UTENTI(), {});
    DialogScript forms;
    forms.then<TFPASSWORD>([](TFPASSWORD&) { QCoreApplication::sendPostedEvents(); });
    EXPECT_FALSE(MOSTRA_FPASSWORD());
    // The length of a users file that holds the administrator and nobody else.
    EXPECT_EQ(files::fileSize(PERCORSO_UTENTI()), 116);
}

TEST_F(Accesso, AWrongLoginKeepsTheFormOpenWithoutAMessage)
{
    dati::CREA_FILE_UTENTI();
    // Gives MARIO a first password equal to his name, which the attempts below rely on: there the
    // password is right and only the case of the name is wrong.
    dati::ABILITA_UTENTE(QStringLiteral("MARIO"));
    MessageScript messaggi; // none expected
    DialogScript forms;
    forms.then<TFPASSWORD>([](TFPASSWORD& f) {
        activate(f);
        EXPECT_EQ(f.CUTENTE->currentText(), QString()) << "no last user on this workstation";
        EXPECT_EQ(f.CUTENTE->count(), 2);

        f.CUTENTE->setFocus();
        f.CUTENTE->setEditText(QStringLiteral("MARIO"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("EPASS"));
        typeText(f.EPASS, QStringLiteral("SBAGLIATA"));
        // With a right password the first Enter would reach BCONF and the second would confirm.
        // Here, after both, the form is still open and the focus is on the password again.
        pressEnter(f);
        pressEnter(f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("EPASS"));

        // a name typed in lower case is not the name stored in upper case
        f.CUTENTE->setEditText(QStringLiteral("mario"));
        // typeText adds to what the field holds, so the earlier wrong password is cleared first.
        f.EPASS->clear();
        typeText(f.EPASS, QStringLiteral("MARIO"));
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("EPASS"));

        // ... nor when typed key by key, where the list could complete it
        f.CUTENTE->setFocus();
        // setEditText replaces the text in one go, while typing sends single keys and gives
        // completion a chance to act. The field is emptied so that only the typed keys count.
        f.CUTENTE->setEditText(QString());
        typeText(f.CUTENTE, QStringLiteral("mario"));
        pressEnter(f);
        // MARIO is in the list, yet the lower-case text must stay as typed and not be completed to
        // the stored name.
        EXPECT_EQ(f.CUTENTE->currentText(), QStringLiteral("mario"));
        {
            // Lives in its own block so that it counts the beeps of this one key only. The letter
            // has no place in Windows-1252, so it is dropped with a single beep and the text stays
            // mario.
            BeepCounter beeps;
            typeText(f.CUTENTE, QStringLiteral("ł"));
            EXPECT_EQ(f.CUTENTE->currentText(), QStringLiteral("mario")) << "a name is written in Windows-1252";
            EXPECT_EQ(beeps.count(), 1);
        }
        f.EPASS->clear();
        typeText(f.EPASS, QStringLiteral("MARIO"));
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        f.reject(); // closing the window
    });
    EXPECT_FALSE(MOSTRA_FPASSWORD());
    // The last user is recorded only by a successful login, so three refused attempts and a closed
    // window leave no file.
    EXPECT_FALSE(files::fileExists(PERCORSO_ULTIMO_UTENTE()));
}

// ---- the main window's activation ----

TEST_F(Accesso, AFreshFolderCreatesTheUsersFileAndEndsThenTheAdministratorRunsEverything)
{
    // The two blocks below are two starts of the program on the same folder: the first finds it
    // empty, the second finds what the first one wrote.
    QTemporaryDir base;
    QTemporaryDir altro;
    const QString prima = QDir::currentPath();
    QDir::setCurrent(base.path());
    // Set before either window runs FormCreate. The path names a subfolder that doesn't exist yet,
    // in a different place from the working folder.
    qputenv("TORVENAL_TEMP", joinPath(altro.path(), QStringLiteral("TEMP")).toLocal8Bit());
    {
        TFPRINCIPALE avvio;
        FPRINCIPALE = &avvio;
        avvio.FormCreate();
        // Connects the login to the window's activation: the FormActivate below is what opens the
        // password form.
        COLLEGA_ACCESSO(avvio);
        // The window has to be visible first, otherwise the check that it ends up hidden would
        // prove nothing.
        avvio.show();
        DialogScript forms;
        forms.then<TFPASSWORD>([](TFPASSWORD&) { QCoreApplication::sendPostedEvents(); });
        avvio.FormActivate();
        EXPECT_FALSE(ACCESSO_OK);
        EXPECT_EQ(dati::LEGGI_UTENTI().size(), 1u);
        EXPECT_TRUE(files::fileExists(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMP_OMAGGI.DAT"))));
        EXPECT_TRUE(files::fileExists(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TIMBRO.DAT"))));
        EXPECT_FALSE(files::fileExists(PERCORSO_PERMESSI(1))) << "no rights applied";
        // The window closes through a posted event, so it would still be visible without this
        // call.
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(avvio.isVisible()) << "the program ends";
    }
    {
        // A new window stands for the next start; the one before was destroyed at the end of its
        // block.
        TFPRINCIPALE avvio;
        FPRINCIPALE = &avvio;
        avvio.FormCreate();
        COLLEGA_ACCESSO(avvio);
        DialogScript forms;
        forms.then<TFPASSWORD>([](TFPASSWORD& f) {
            activate(f);
            EXPECT_EQ(f.CUTENTE->currentText(), AMMINISTRATORE);
            typeText(f.EPASS, PASSWORD_DEFAULT);
            pressEnter(f);
            pressEnter(f);
        });
        avvio.FormActivate();
        EXPECT_TRUE(ACCESSO_OK);
        const auto tutteLeAzioni = AZIONI_PRINCIPALI(avvio);
        ASSERT_FALSE(tutteLeAzioni.isEmpty());
        for (const QAction* a : tutteLeAzioni) {
            if (a->isVisible()) { // a hidden action is never enabled
                EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
            }
        }
        // Applying the rights writes one row per action, hidden ones included, and for the
        // administrator each row is enabled. The count is therefore taken over the full list and
        // not over the visible actions.
        const auto righe = files::readRecords<REC_TABELLA>(PERCORSO_PERMESSI(1));
        EXPECT_EQ(righe.size(), static_cast<std::size_t>(tutteLeAzioni.size()));
        for (const REC_TABELLA& r : righe)
            EXPECT_EQ(r.CHIRIF, 1);
        EXPECT_EQ(avvio.StatusBar1->currentMessage(), CARTELLA_BASE);
    }
    // Both local windows are gone by now, so the global goes back to the fixture's window. The
    // working folder is restored before base is destroyed and deletes its directory.
    FPRINCIPALE = finestra.get();
    QDir::setCurrent(prima);
    qunsetenv("TORVENAL_TEMP");
}

// ---- new user ----

TEST_F(Accesso, AUserCreatedWithAFewActionsSeesOnlyThoseAtHisNextLogin)
{
    dati::CREA_FILE_UTENTI();
    // Sets the logged-in user directly, without the password form. The number must match the one
    // in the users file, since it also names the rights file.
    logIn(AMMINISTRATORE, 1);
    // Typed in lower case on purpose: the stored name checked below is in upper case.
    creaUtente(QStringLiteral("mario"), {0, 3});

    ASSERT_EQ(nomiUtenti(), QStringList({"AMMINISTRATORE", "MARIO"}));
    EXPECT_EQ(utenti()[1].numero, 2);
    EXPECT_EQ(utenti()[1].password, A_14(QStringLiteral("MARIO"))) << "the first password is the name";

    // His rights: the two ticked lines, in name order, with their categories.
    const std::vector<REC_TABELLA> attese = righeDelleVoci({0, 3});
    // Read before his first login, when the file holds just the two ticked rows; the other actions
    // are added only when the rights are applied.
    const auto righe = files::readRecords<REC_TABELLA>(PERCORSO_PERMESSI(2));
    ASSERT_EQ(righe.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const REC_TABELLA& attesa = attese[i];
        EXPECT_EQ(righe[i].CHIRIF, 1);
        EXPECT_EQ(righe[i].STR200.bytes(), attesa.STR200.bytes());
        EXPECT_EQ(righe[i].STR240.bytes(), attesa.STR240.bytes());
        EXPECT_EQ(righe[i].STR250.bytes(), attesa.STR250.bytes());
    }
    // STR200 holds the action's object name, so these two names can be compared directly with the
    // enabled actions.
    const std::set<QString> sue = {files::fromCp1252(righe[0].STR200.trimmedBytes()),
                                   files::fromCp1252(righe[1].STR200.trimmedBytes())};

    // He logs in with his name as password.
    ACCESSO_OK = false;
    // The login flag was cleared above, so a true result can only come from this login.
    DialogScript forms;
    forms.then<TFPASSWORD>([](TFPASSWORD& f) {
        activate(f);
        f.CUTENTE->setEditText(QStringLiteral("MARIO"));
        typeText(f.EPASS, QStringLiteral("mario"));
        pressEnter(f);
        pressEnter(f);
    });
    ASSERT_TRUE(MOSTRA_FPASSWORD());
    EXPECT_EQ(NUMERO_UTENTE, 2);
    // Does two things checked below: it enables the actions his file allows, and it completes the
    // file with a row for each action it lacked.
    APPLICA_PERMESSI(azioni());
    EXPECT_EQ(abilitate(), sue);

    // Every other action got its disabled row.
    const auto dopo = files::readRecords<REC_TABELLA>(PERCORSO_PERMESSI(2));
    EXPECT_EQ(dopo.size(), tutte().size());
    // The file grew from two rows to one per action, yet the enabled ones are still the two that
    // were ticked.
    EXPECT_EQ(std::count_if(dopo.begin(), dopo.end(), [](const REC_TABELLA& r) { return r.CHIRIF == 1; }), 2);
}

TEST_F(Accesso, TheNewUserFormMovesOnWithEnterAndRefusesShortNamesAndTheAdministrator)
{
    dati::CREA_FILE_UTENTI();
    logIn(AMMINISTRATORE, 1);
    const QByteArray prima = readBytes(PERCORSO_UTENTI());
    // No answers are queued: the refusals below show only in the focus, which stays where it was.
    MessageScript messaggi;
    DialogScript forms;
    forms.then<TFNUOVOUTENTE>([](TFNUOVOUTENTE& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("ABILITA L'ACCESSO AD UN NUOVO UTENTE"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("EPASSW"));
        typeText(f.EPASSW, QStringLiteral("SBAGLIATA"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("EPASSW")) << "a wrong administrator's password";
        f.EPASSW->clear();
        typeText(f.EPASSW, PASSWORD_DEFAULT);
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("EUTENTE"));

        // Two letters are too few, and the spaces around them don't help: \" AB \" has four
        // characters but still counts as two. The administrator's own name is refused although it
        // is long enough.
        for (const char* rifiutato : {"AB", " AB ", "AMMINISTRATORE"}) {
            f.EUTENTE->clear();
            typeText(f.EUTENTE, QLatin1String(rifiutato));
            pressEnter(f);
            EXPECT_EQ(focusedControl(f), QStringLiteral("EUTENTE")) << rifiutato;
            // The list of actions is filled only once a name has been accepted.
            EXPECT_EQ(f.CPERMESSI->count(), 0);
        }
        f.EUTENTE->clear();
        // Three letters are the shortest name that gets through.
        typeText(f.EUTENTE, QStringLiteral("ABC"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CPERMESSI"));
        EXPECT_TRUE(f.Label1->isVisible()) << "a name not yet in the users file";
        EXPECT_EQ(f.CPERMESSI->count(), static_cast<int>(AZIONI_MENU().size()));
        // Each line names its action by where it stands in the menus, so no two read alike.
        EXPECT_EQ(f.CPERMESSI->itemText(0), QStringLiteral("Produzioni › Codificazioni › Materie prime per le cotte"));
        // A set drops duplicates, so its size equals the number of lines only if no two texts are
        // the same.
        std::set<QString> testi;
        for (int i = 0; i < f.CPERMESSI->count(); ++i)
            testi.insert(f.CPERMESSI->itemText(i));
        EXPECT_EQ(static_cast<int>(testi.size()), f.CPERMESSI->count());
        // Takes the part before the first separator, which for an action in a menu would be the
        // name of that menu.
        EXPECT_EQ(f.CPERMESSI->itemText(f.CPERMESSI->count() - 1).section(QStringLiteral(" › "), 0, 0),
                  QStringLiteral("Ricerca Tutti"))
            << "the actions in no menu come last";
        click(f.BTUTTE);
        EXPECT_TRUE(f.CPERMESSI->isChecked(0) && f.CPERMESSI->isChecked(f.CPERMESSI->count() - 1));
        click(f.BNESSUNA);
        EXPECT_FALSE(f.CPERMESSI->isChecked(0) || f.CPERMESSI->isChecked(f.CPERMESSI->count() - 1));
        f.CPERMESSI->setFocus();
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        click(f.BABBAN);
    });
    MOSTRA_FNUOVOUTENTE();
    // By now the password was accepted and a valid name entered, so only the missing confirmation
    // keeps the file unchanged.
    EXPECT_EQ(readBytes(PERCORSO_UTENTI()), prima) << "Abbandona writes nothing";
    EXPECT_FALSE(files::fileExists(PERCORSO_PERMESSI(2)));
}

TEST_F(Accesso, AnExistingUserShowsHisRightsAndKeepsHisPassword)
{
    dati::CREA_FILE_UTENTI();
    logIn(AMMINISTRATORE, 1);
    creaUtente(QStringLiteral("MARIO"), {1, 2});
    // The password is changed from the first one, his name, so that a form resetting it while
    // saving the rights would be noticed below.
    ASSERT_TRUE(dati::CAMBIA_PASSWORD(QStringLiteral("MARIO"), QStringLiteral("MARIO"), QStringLiteral("LUPPOLO")));

    DialogScript forms;
    forms.then<TFNUOVOUTENTE>([](TFNUOVOUTENTE& f) {
        activate(f);
        typeText(f.EPASSW, PASSWORD_DEFAULT);
        pressEnter(f);
        typeText(f.EUTENTE, QStringLiteral("MARIO"));
        pressEnter(f);
        EXPECT_FALSE(f.Label1->isVisible());
        // The ticks shown must be rebuilt from his rights file, and be the same lines chosen when
        // he was created.
        std::vector<int> spuntate;
        for (int i = 0; i < f.CPERMESSI->count(); ++i) {
            if (f.CPERMESSI->isChecked(i))
                spuntate.push_back(i);
        }
        EXPECT_EQ(spuntate, (std::vector<int>{1, 2}));
        tick(*f.CPERMESSI, 1); // untick
        tick(*f.CPERMESSI, 4);
        // The first Enter moves from the list to BCONF, the second saves.
        pressEnter(f);
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("EPASSW")) << "ready for the next user";
        EXPECT_EQ(f.CPERMESSI->count(), 0);
        click(f.BABBAN);
    });
    MOSTRA_FNUOVOUTENTE();

    // Saving an existing name updates that user and doesn't add a second one.
    EXPECT_EQ(nomiUtenti(), QStringList({"AMMINISTRATORE", "MARIO"}));
    EXPECT_TRUE(dati::PASSWORD_GIUSTA(QStringLiteral("MARIO"), QStringLiteral("LUPPOLO")));
    const std::vector<REC_TABELLA> attese = righeDelleVoci({2, 4});
    const auto righe = files::readRecords<REC_TABELLA>(PERCORSO_PERMESSI(2));
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].STR200.bytes(), attese[0].STR200.bytes());
    EXPECT_EQ(righe[1].STR200.bytes(), attese[1].STR200.bytes());
}

TEST_F(Accesso, ANameBeforeTheAdministratorsGoesFirst)
{
    dati::CREA_FILE_UTENTI();
    logIn(AMMINISTRATORE, 1);
    creaUtente(QStringLiteral("MARIO"), {});
    creaUtente(QStringLiteral("ALBERTO"), {});
    // The users are kept in name order, while numbers follow the order of creation: ALBERTO is the
    // third user created, so he has number 3 but stands first. A position in the list must not be
    // used as a user number.
    EXPECT_EQ(nomiUtenti(), QStringList({"ALBERTO", "AMMINISTRATORE", "MARIO"}));
    EXPECT_EQ(utenti()[0].numero, 3);
    // The rights file is created even with nothing ticked, with no rows in it.
    EXPECT_EQ(files::fileSize(PERCORSO_PERMESSI(3)), 0) << "nothing ticked, nothing enabled";
}

TEST_F(Accesso, OnlyTheAdministratorManagesUsers)
{
    dati::CREA_FILE_UTENTI();
    dati::ABILITA_UTENTE(QStringLiteral("MARIO"));
    logIn(QStringLiteral("MARIO"), 2);
    DialogScript forms;
    // The functions are queued in the order of the three calls below. The first two only deliver
    // the posted events, which is enough for those forms to close for a user who isn't the
    // administrator; the password form stays open, but without its panel.
    forms.then<TFNUOVOUTENTE>([](TFNUOVOUTENTE&) { QCoreApplication::sendPostedEvents(); })
        .then<TFCANC_UTENTI>([](TFCANC_UTENTI&) { QCoreApplication::sendPostedEvents(); })
        .then<TFNUOVAPASSWORD>([](TFNUOVAPASSWORD& f) {
            EXPECT_FALSE(f.Panel1->isVisible());
            EXPECT_EQ(f.Label1->text(), A_14(QStringLiteral("MARIO")));
            f.reject();
        });
    MOSTRA_FNUOVOUTENTE();
    MOSTRA_FCANC_UTENTI();
    MOSTRA_FNUOVAPASSWORD();
    EXPECT_EQ(nomiUtenti(), QStringList({"AMMINISTRATORE", "MARIO"}));
}

// ---- delete users ----

class Cancella : public Accesso {
protected:
    // The numbers follow this order of creation: MARIO 2, LUIGI 3, ANNA 4. The tests use them to
    // find the rights files, while the form lists the same users by name.
    void SetUp() override
    {
        Accesso::SetUp();
        dati::CREA_FILE_UTENTI();
        for (const char* nome : {"MARIO", "LUIGI", "ANNA"}) {
            const std::int32_t numero = dati::ABILITA_UTENTE(QLatin1String(nome));
            // One blank record makes the file 800 bytes long, so a file that was emptied can be
            // told from one left alone.
            files::writeRecords(PERCORSO_PERMESSI(numero), std::vector<REC_TABELLA>{dati::nuovo<REC_TABELLA>()});
        }
        logIn(AMMINISTRATORE, 1);
        // Taken last, after the users are in place, as the state that a refused or abandoned
        // deletion must leave byte for byte.
        prima = readBytes(PERCORSO_UTENTI());
    }

    QByteArray prima;
};

TEST_F(Cancella, TheTickedUsersGoAndTheirRightsFilesAreEmptied)
{
    DialogScript forms;
    forms.then<TFCANC_UTENTI>([](TFCANC_UTENTI& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("CANCELLA L'ACCESSO AGLI UTENTI"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CPERMESSI"));
        // Four users are on file but three are listed: the administrator can't be chosen for
        // deletion.
        ASSERT_EQ(f.CPERMESSI->count(), 3);
        EXPECT_EQ(f.CPERMESSI->itemText(0), QStringLiteral("ANNA"));
        EXPECT_EQ(f.CPERMESSI->itemText(1), QStringLiteral("LUIGI"));
        EXPECT_EQ(f.CPERMESSI->itemText(2), QStringLiteral("MARIO"));
        tick(*f.CPERMESSI, 0);
        tick(*f.CPERMESSI, 2);
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("EPASSW"));
        typeText(f.EPASSW, PASSWORD_DEFAULT);
        // Here Enter on a right password confirms and closes at once, with no stop on a button.
        pressEnter(f);
        EXPECT_FALSE(f.isVisible());
    });
    MOSTRA_FCANC_UTENTI();
    EXPECT_EQ(nomiUtenti(), QStringList({"AMMINISTRATORE", "LUIGI"}));
    // The rights files of deleted users stay on disk with no content; they are not removed.
    EXPECT_EQ(files::fileSize(PERCORSO_PERMESSI(2)), 0);
    EXPECT_EQ(files::fileSize(PERCORSO_PERMESSI(4)), 0);
    EXPECT_EQ(files::fileSize(PERCORSO_PERMESSI(3)), 800);
}

TEST_F(Cancella, AWrongPasswordDeletesNothingAndKeepsTheFocus)
{
    DialogScript forms;
    forms.then<TFCANC_UTENTI>([](TFCANC_UTENTI& f) {
        activate(f);
        tick(*f.CPERMESSI, 0);
        pressEnter(f);
        typeText(f.EPASSW, QStringLiteral("SBAGLIATA"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("EPASSW"));
        EXPECT_TRUE(f.isVisible());
        click(f.BABBAN);
    });
    MOSTRA_FCANC_UTENTI();
    EXPECT_EQ(readBytes(PERCORSO_UTENTI()), prima);
}

TEST_F(Cancella, AbbandonaAfterTheRightPasswordDeletesNothing)
{
    DialogScript forms;
    forms.then<TFCANC_UTENTI>([](TFCANC_UTENTI& f) {
        activate(f);
        tick(*f.CPERMESSI, 1);
        pressEnter(f);
        typeText(f.EPASSW, PASSWORD_DEFAULT);
        // The password has been typed but not confirmed with Enter, which would have deleted the
        // user.
        click(f.BABBAN);
    });
    MOSTRA_FCANC_UTENTI();
    EXPECT_EQ(readBytes(PERCORSO_UTENTI()), prima);
    EXPECT_EQ(files::fileSize(PERCORSO_PERMESSI(3)), 800);
}

TEST_F(Cancella, TheRightPasswordWithNothingTickedClosesWithoutChanges)
{
    DialogScript forms;
    forms.then<TFCANC_UTENTI>([](TFCANC_UTENTI& f) {
        activate(f);
        pressEnter(f);
        typeText(f.EPASSW, PASSWORD_DEFAULT);
        pressEnter(f);
        EXPECT_FALSE(f.isVisible());
    });
    MOSTRA_FCANC_UTENTI();
    EXPECT_EQ(readBytes(PERCORSO_UTENTI()), prima);
}

// ---- change password ----

class CambiaPassword : public Accesso {
protected:
    // Logs in an ordinary user, number 2, whose current password is still his name; the tests
    // below type it as such.
    void SetUp() override
    {
        Accesso::SetUp();
        dati::CREA_FILE_UTENTI();
        dati::ABILITA_UTENTE(QStringLiteral("MARIO"));
        logIn(QStringLiteral("MARIO"), 2);
        prima = readBytes(PERCORSO_UTENTI());
    }

    // Types the three fields, each followed by Enter.
    static void compila(TFNUOVAPASSWORD& f, const QString& attuale, const QString& nuova, const QString& ripetuta)
    {
        // The text goes to the named field wherever the focus is, so a refusal halfway doesn't
        // stop the remaining fields from being filled. The focus after the last Enter is what the
        // callers check.
        typeText(f.EPASSW, attuale);
        pressEnter(f);
        typeText(f.ENPASSW, nuova);
        pressEnter(f);
        typeText(f.ECONFNP, ripetuta);
        pressEnter(f);
    }

    QByteArray prima;
};

TEST_F(CambiaPassword, TheNewPasswordReplacesTheOldInItsPlace)
{
    DialogScript forms;
    forms.then<TFNUOVAPASSWORD>([](TFNUOVAPASSWORD& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("NUOVA PASSWORD"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("EPASSW"));
        typeText(f.EPASSW, QStringLiteral("mario"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("ENPASSW"));
        typeText(f.ENPASSW, QStringLiteral("luppolo"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("ECONFNP"));
        typeText(f.ECONFNP, QStringLiteral("luppolo"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        pressEnter(f);
        EXPECT_FALSE(f.isVisible());
    });
    MOSTRA_FNUOVAPASSWORD();
    // The order of the users and MARIO's number are the same as before; only his password differs.
    ASSERT_EQ(nomiUtenti(), QStringList({"AMMINISTRATORE", "MARIO"}));
    EXPECT_EQ(utenti()[1].numero, 2);
    EXPECT_EQ(utenti()[1].password, A_14(QStringLiteral("LUPPOLO")));
}

TEST_F(CambiaPassword, AWrongCurrentPasswordGetsOneAnswerByTabByEnterAndAtConfirm)
{
    MessageScript messaggi;
    // One answer for each way of leaving the wrong password: Tab, Enter and the click on BCONF.
    messaggi.answerTimes(3, ui::Button::Ok);
    DialogScript forms;
    forms.then<TFNUOVAPASSWORD>([&](TFNUOVAPASSWORD& f) {
        activate(f);
        typeText(f.EPASSW, QStringLiteral("SBAGLIATA"));
        for (const Qt::Key tasto : {Qt::Key_Tab, Qt::Key_Return}) {
            pressKey(f.EPASSW, tasto);
            EXPECT_EQ(focusedControl(f), QStringLiteral("EPASSW"));
        }
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("EPASSW"));
        click(f.BABBAN); // leaving the form checks nothing more
    });
    MOSTRA_FNUOVAPASSWORD();
    // Exactly three also proves that BABBAN, clicked with the wrong password still in the field,
    // raised no fourth message.
    ASSERT_EQ(messaggi.requests().size(), 3u);
    for (const auto& m : messaggi.requests())
        EXPECT_EQ(m.text, QStringLiteral("ATTENZIONE PASSWORD ATTUALE ERRATA"));
    EXPECT_EQ(readBytes(PERCORSO_UTENTI()), prima);
}

TEST_F(CambiaPassword, APasswordChangedMeanwhileIsRefusedAtConfirm)
{
    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    DialogScript forms;
    forms.then<TFNUOVAPASSWORD>([&](TFNUOVAPASSWORD& f) {
        activate(f);
        typeText(f.EPASSW, QStringLiteral("MARIO"));
        // At this point MARIO is still the right password, so the form lets the user go on to the
        // next fields.
        pressEnter(f);
        typeText(f.ENPASSW, QStringLiteral("NUOVA"));
        pressEnter(f);
        typeText(f.ECONFNP, QStringLiteral("NUOVA"));
        // another workstation changes it before the confirmation
        dati::CAMBIA_PASSWORD(QStringLiteral("MARIO"), QStringLiteral("MARIO"), QStringLiteral("ALTRA"));
        // The current password is checked again against the file and no longer matches, so the
        // focus goes back to the first field, with the same message as for a mistyped one.
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("EPASSW"));
        EXPECT_TRUE(f.isVisible());
        click(f.BABBAN);
    });
    MOSTRA_FNUOVAPASSWORD();
    ASSERT_EQ(messaggi.requests().size(), 1u);
    EXPECT_EQ(messaggi.requests()[0].text, QStringLiteral("ATTENZIONE PASSWORD ATTUALE ERRATA"));
    // The password set in the meantime survives; NUOVA is never written.
    EXPECT_EQ(utenti()[1].password, A_14(QStringLiteral("ALTRA")));
}

TEST_F(CambiaPassword, AnEmptyNewPasswordIsRefused)
{
    // A new password that begins with a space counts as not set, just like an empty one, even if a
    // letter follows.
    for (const char* vuota : {"", " X"}) {
        SCOPED_TRACE(vuota);
        // The scripts are built anew in each pass, so the requests counted below belong to one
        // value only.
        MessageScript messaggi;
        messaggi.answerTimes(2, ui::Button::Ok);
        DialogScript forms;
        forms.then<TFNUOVAPASSWORD>([&](TFNUOVAPASSWORD& f) {
            activate(f);
            // Filling in the fields raises the first of the two messages, the click on BCONF the
            // second.
            compila(f, QStringLiteral("MARIO"), QLatin1String(vuota), QLatin1String(vuota));
            EXPECT_EQ(focusedControl(f), QStringLiteral("ENPASSW"));
            click(f.BCONF);
            EXPECT_TRUE(f.isVisible());
            click(f.BABBAN);
        });
        MOSTRA_FNUOVAPASSWORD();
        EXPECT_EQ(messaggi.count(ui::MessageKind::Information), 2) << "on entering and on clicking the button";
        for (const auto& m : messaggi.requests())
            EXPECT_EQ(m.text, QStringLiteral("ATTENZIONE PASSWORD NON IMPOSTATA"));
        EXPECT_EQ(readBytes(PERCORSO_UTENTI()), prima);
    }
}

TEST_F(CambiaPassword, ADifferentRepetitionSendsTheFocusToTheNewPassword)
{
    // No answer is queued: unlike an empty password, a repetition that doesn't match is refused
    // without a message.
    MessageScript messaggi;
    DialogScript forms;
    forms.then<TFNUOVAPASSWORD>([](TFNUOVAPASSWORD& f) {
        activate(f);
        // The current password is right, so the difference between the last two fields is the only
        // reason for the refusal.
        compila(f, QStringLiteral("MARIO"), QStringLiteral("NUOVA"), QStringLiteral("ALTRA"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("ENPASSW"));
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        click(f.BABBAN);
    });
    MOSTRA_FNUOVAPASSWORD();
    EXPECT_EQ(readBytes(PERCORSO_UTENTI()), prima);
}

TEST_F(CambiaPassword, AbbandonaLeavesWithoutWriting)
{
    DialogScript forms;
    forms.then<TFNUOVAPASSWORD>([](TFNUOVAPASSWORD& f) {
        activate(f);
        typeText(f.EPASSW, QStringLiteral("MARIO"));
        pressEnter(f);
        typeText(f.ENPASSW, QStringLiteral("NUOVA"));
        pressEnter(f);
        typeText(f.ECONFNP, QStringLiteral("NUOVA"));
        // The three fields hold values that could be confirmed, so the file stays unchanged only
        // because the form was abandoned.
        click(f.BABBAN);
        EXPECT_FALSE(f.isVisible());
    });
    MOSTRA_FNUOVAPASSWORD();
    EXPECT_EQ(readBytes(PERCORSO_UTENTI()), prima);
}

TEST_F(CambiaPassword, TheAdministratorReachesTheUserFormsFromThePanel)
{
    // Replaces the login of MARIO made by SetUp, as the panel is shown to the administrator only.
    logIn(AMMINISTRATORE, 1);
    DialogScript forms;
    // The three functions are nested in time: the two buttons clicked in the first one open the
    // other two forms, which take their functions from the queue in that order while the password
    // form is still open.
    forms
        .then<TFNUOVAPASSWORD>([](TFNUOVAPASSWORD& f) {
            activate(f);
            EXPECT_TRUE(f.Panel1->isVisible());
            EXPECT_EQ(f.Label1->text(), AMMINISTRATORE);
            click(f.SpeedButton1);
            click(f.SpeedButton2);
            // Closing the two inner forms must bring the user back to this one, still open.
            EXPECT_TRUE(f.isVisible());
            click(f.BABBAN);
        })
        .then<TFNUOVOUTENTE>([](TFNUOVOUTENTE& f) { click(f.BABBAN); })
        .then<TFCANC_UTENTI>([](TFCANC_UTENTI& f) { click(f.BABBAN); });
    MOSTRA_FNUOVAPASSWORD();
    EXPECT_EQ(readBytes(PERCORSO_UTENTI()), prima);
}

} // namespace
