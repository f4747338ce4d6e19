/*
 * Runs the creation and activation of TFPRINCIPALE against throwaway folders and checks the
 * folders, pages, pictures, message boxes and globals they leave behind. An Avvio comes first in a
 * test, because it sets the current folder and TORVENAL_TEMP from which FormCreate derives
 * CARTELLA_BASE and CARTELLA_TEMP. Activation tests then replace the window's steps with those of
 * a Passi, which logs their order, while scripted dialogs answer whatever is shown modally. Tests
 * of a second program or a crashed run fork a child process, since locks and crashes need a
 * process of their own. Globals such as ACCESSO_OK and the journal folder outlive a test, so they
 * are reset before the start that depends on them.
 */
#include "core/UGLOBALI.h"
#include "core/UPRINCIPALE.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/ProcessLock.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"

#include "tests/support/JpegFixtures.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using files::folderExists;
using files::joinPath;

namespace {

// A start of the program in a fresh, empty folder, with its temporary folder elsewhere.
class Avvio {
public:
    // The old current folder is saved in the initialiser list, before the body moves into the
    // fresh one.
    Avvio()
        : m_cwd(QDir::currentPath())
    {
        // ACCESSO_OK is a global that an earlier test in this process may have left true; without
        // the reset a first activation would not count as the first.
        QDir::setCurrent(m_base.path());
        qputenv("TORVENAL_TEMP", temp().toLocal8Bit());
        ACCESSO_OK = false;
    }
    // The body runs before the members are destroyed, so the process has already left m_base when
    // QTemporaryDir removes it.
    ~Avvio()
    {
        QDir::setCurrent(m_cwd);
        qunsetenv("TORVENAL_TEMP");
    }

    // Symbolic links are resolved because the tests compare this path as text with CARTELLA_BASE;
    // a temporary root reached through a link would otherwise give two spellings of one folder.
    QString base() const { return QDir(m_base.path()).canonicalPath(); }
    QString inBase(const QString& name) const { return joinPath(base(), name); }
    // Only the path is given here: the parent exists, the folder itself is left for the start to
    // create. A test that needs it earlier calls mkpath.
    QString temp() const { return joinPath(m_other.path(), QStringLiteral("TEMP_TORVENAL")); }

    // Every folder the start creates, in its order.
    QStringList cartelle() const
    {
        // Twelve entries: the temporary folder at index 0, then the eleven under the base. The
        // order matters, since the blocked-folder test takes a lower index to mean created
        // earlier.
        QStringList all{temp()};
        for (const char* name : {"SPEDIZIONI", "IMMAGINI", "_ELETTRONICHE", "_RIFIUTATE", "SDI_DOWNLOAD",
                                 "SDI_DA_REGISTRARE", "SDI_REGISTRATE", "SDI_STORICO", "DATI_GEN", "MAGAZZINO",
                                 "DITTE"})
            all << inBase(QString::fromLatin1(name));
        return all;
    }

    void writePicture(const QString& name, const QByteArray& bytes) const
    {
        // Pictures are written before FormCreate, when IMMAGINI does not exist yet.
        QDir().mkpath(inBase(QStringLiteral("IMMAGINI")));
        writeBytesFile(joinPath(inBase(QStringLiteral("IMMAGINI")), name), bytes);
    }

private:
    QString m_cwd;
    QTemporaryDir m_base;
    QTemporaryDir m_other;
};

// Records the activation steps as they run.
struct Passi {
    // The names of the steps in the order they ran; a nested or repeated activation shows up as
    // extra entries.
    std::vector<std::string> fatti;
    bool accessoRiesce = true;
    std::function<void()> duranteAccesso; // e.g. the login form shown modally

    // The steps keep the address of this Passi, so it must not be copied, moved or destroyed while
    // the window can still activate.
    void installa(TFPRINCIPALE& finestra)
    {
        // The step is logged before duranteAccesso runs, so anything set off by the login form
        // closing is listed after "accesso".
        finestra.attivazione.accesso = [this] {
            fatti.push_back("accesso");
            if (duranteAccesso)
                duranteAccesso();
            return accessoRiesce;
        };
        finestra.attivazione.controllaAggiornamenti = [this] { fatti.push_back("aggiornamenti"); };
        finestra.attivazione.applicaPermessi = [this] { fatti.push_back("permessi"); };
        finestra.attivazione.caricaDatiAvvio = [this] { fatti.push_back("dati"); };
    }
};

using Sequenza = std::vector<std::string>;

const std::array<QColor, 4> colori = {Qt::red, Qt::green, Qt::blue, Qt::white};

// Searches the whole widget tree, so pictures on pages that are not current count as well. Labels
// whose name does not begin with IM are left out even if they carry a picture.
std::set<std::string> componentiConImmagine(const TFPRINCIPALE& finestra)
{
    std::set<std::string> names;
    for (const QLabel* label : finestra.findChildren<QLabel*>()) {
        if (label->objectName().startsWith(QLatin1String("IM")) && !label->pixmap().isNull())
            names.insert(label->objectName().toStdString());
    }
    return names;
}

// Two 32-bit numbers with no padding between them, enough to tell by its bytes whether a file was
// changed.
struct Rec {
    std::int32_t id;
    std::int32_t value;
};

} // namespace

TEST(Principale, StartInAnEmptyFolderCreatesTheTemporaryAndTheElevenFolders)
{
    Avvio avvio;
    // No answer is scripted, because a clean start must not ask anything; the last check of the
    // test confirms it.
    MessageScript boxes;
    TFPRINCIPALE finestra;
    finestra.FormCreate();

    EXPECT_EQ(CARTELLA_BASE, avvio.base());
    EXPECT_EQ(CARTELLA_TEMP, avvio.temp());
    EXPECT_EQ(CARTELLA_DATI_GEN, avvio.inBase(QStringLiteral("DATI_GEN")));
    EXPECT_EQ(CARTELLA_MAGAZZINO, avvio.inBase(QStringLiteral("MAGAZZINO")));
    EXPECT_EQ(CARTELLA_DITTE, avvio.inBase(QStringLiteral("DITTE")));
    for (const QString& cartella : avvio.cartelle())
        EXPECT_TRUE(folderExists(cartella)) << cartella.toStdString();
    // Eleven is the twelve of cartelle() less the temporary folder, which lies outside the base.
    // GIORNALE would make it twelve, so the start sets the journal folder without creating it.
    EXPECT_EQ(files::listFolder(avvio.base()).size(), 11) << "nothing else, no year folder";
    EXPECT_EQ(files::UnitOfWork::journalFolder(), joinPath(avvio.base(), QStringLiteral("GIORNALE")));

    const QSize schermo = QGuiApplication::primaryScreen()->size();
    // The limits follow from the primary screen: 1920 by 1080 gives 1870 and 980.
    EXPECT_EQ(LARGHEZZA_MASSIMA_FORM, schermo.width() - 50);
    EXPECT_EQ(ALTEZZA_MASSIMA_FORM, schermo.height() - 100);
    EXPECT_TRUE(boxes.requests().empty());
}

TEST(Principale, AFolderThatCannotBeCreatedEndsTheCreationThere)
{
    // A plain file standing where each folder in turn should go.
    const qsizetype quante = Avvio().cartelle().size();
    // Each round has its own Avvio, so folders made in one round cannot hide a failure in the
    // next.
    for (int bloccata = 0; bloccata < quante; ++bloccata) {
        Avvio avvio;
        const QStringList cartelle = avvio.cartelle();
        SCOPED_TRACE(QFileInfo(cartelle[bloccata]).fileName().toStdString());
        // A plain file with the folder's name makes its creation fail whatever the rights of the
        // user running the test.
        writeBytesFile(cartelle[bloccata], "not a folder");

        MessageScript boxes;
        boxes.answer(ui::Button::Ok);
        TFPRINCIPALE finestra;
        finestra.FormCreate();

        ASSERT_EQ(boxes.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_TRUE(boxes.requests()[0].text.contains(cartelle[bloccata])) << boxes.requests()[0].text.toStdString();
        // With bloccata at 2 the file stands in for IMMAGINI: the temporary folder and SPEDIZIONI
        // must exist, and _ELETTRONICHE up to DITTE must not. The blocked entry itself is skipped,
        // as it exists as a file.
        for (int i = 0; i < cartelle.size(); ++i) {
            if (i < bloccata) {
                EXPECT_TRUE(folderExists(cartelle[i])) << "created before: " << cartelle[i].toStdString();
            } else if (i > bloccata) {
                EXPECT_FALSE(QFileInfo::exists(cartelle[i])) << "created after: " << cartelle[i].toStdString();
            }
        }
        // A complete creation ends up showing TabSheet3, so another current page proves that the
        // later steps were skipped.
        EXPECT_NE(finestra.PageControl1->currentWidget(), finestra.TabSheet3) << "the rest of the creation ran";
    }
}

namespace {

// Another program of this workstation, started on the temporary folder: a child
// process that takes the folder as the program does and holds it until it ends.
class AltroProgramma {
public:
    // Two pipes join parent and child: pronto carries one byte saying whether the lock was
    // obtained, m_fine tells the child when to end. If a pipe cannot be made, m_preso stays false
    // and the caller's assertion stops the test.
    explicit AltroProgramma(const QString& temp)
    {
        int pronto[2];
        if (::pipe(pronto) != 0 || ::pipe(m_fine) != 0)
            return;
        m_pid = fork();
        // The child first closes its own copy of the writing end of m_fine. If it kept it, its
        // read would never see the end of the pipe and termina would wait forever.
        if (m_pid == 0) {
            ::close(m_fine[1]);
            // The lock is taken after the fork, so that it belongs to the child and not to the
            // process running the tests.
            const char preso = files::lockForThisProcess(joinPath(temp, QStringLiteral("TORVENAL.LCK"))) ? 1 : 0;
            (void)!::write(pronto[1], &preso, 1);
            char fine;
            (void)!::read(m_fine[0], &fine, 1); // until the test closes its end
            // Leaves without running exit handlers or destructors, which the child has inherited
            // as copies from the test process.
            _exit(0);
        }
        ::close(pronto[1]);
        ::close(m_fine[0]);
        char preso = 0;
        // A child that dies before reporting gives an end of file, so read returns 0 and the
        // result is false. This works because the parent has already closed its own writing end of
        // pronto.
        m_preso = ::read(pronto[0], &preso, 1) == 1 && preso == 1;
        ::close(pronto[0]);
    }
    ~AltroProgramma() { termina(); }

    bool tieneLaCartella() const { return m_preso; }
    // Closing the pipe wakes the child, and waitpid returns only once it has ended, so its lock is
    // gone by then. Setting m_pid to 0 makes the later call from the destructor do nothing.
    void termina()
    {
        if (m_pid <= 0)
            return;
        ::close(m_fine[1]);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    int m_fine[2] = {-1, -1};
    bool m_preso = false;
};

} // namespace

TEST(Principale, ASecondProgramOnTheSameTemporaryFolderIsToldAndEnds)
{
    Avvio avvio;
    // The child locks a file inside this folder before any start has had the chance to create it.
    QDir().mkpath(avvio.temp());
    AltroProgramma altro(avvio.temp());
    ASSERT_TRUE(altro.tieneLaCartella());

    MessageScript boxes;
    boxes.answer(ui::Button::Ok);
    {
        TFPRINCIPALE finestra;
        // Shown before the creation, so that the window disappearing later can be observed.
        finestra.show();
        EXPECT_FALSE(finestra.FormCreate());
        ASSERT_EQ(boxes.count(ui::MessageKind::Information), 1);
        EXPECT_EQ(boxes.requests()[0].text,
                  QStringLiteral("IL PROGRAMMA È GIÀ APERTO SU QUESTA POSTAZIONE (CARTELLA DI LAVORO %1): USARE "
                                 "QUELLO GIÀ APERTO, OPPURE CHIUDERLO PRIMA DI AVVIARNE UN ALTRO")
                      .arg(avvio.temp()));
        EXPECT_FALSE(folderExists(avvio.inBase(QStringLiteral("DATI_GEN")))) << "the start went no further";
        // No event loop runs here, so the closing that FormCreate has posted takes effect only
        // when the queue is delivered by hand.
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(finestra.isVisible()) << "the program ends";
    }

    // Once the other program has ended the start goes on, and a start again within
    // this same program is no second program.
    altro.termina();
    // The first round shows that the lock is free again, the second that this process may take it
    // twice.
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        TFPRINCIPALE finestra;
        EXPECT_TRUE(finestra.FormCreate());
        EXPECT_TRUE(folderExists(avvio.inBase(QStringLiteral("DATI_GEN"))));
    }
    // Still the single box of the refused start: neither of the two later starts showed one.
    EXPECT_EQ(boxes.requests().size(), 1u);
}

TEST(Principale, WorkACrashedRunLeftHalfDoneIsUndoneAtStart)
{
    Avvio avvio;
    const QString percorso = joinPath(avvio.inBase(QStringLiteral("DATI_GEN")), QStringLiteral("PROVA.DAT"));
    QDir().mkpath(avvio.inBase(QStringLiteral("DATI_GEN")));
    files::writeRecords(percorso, std::vector<Rec>{{1, 10}});
    const QByteArray prima = readBytes(percorso);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child sets the journal as a start would, so that what it leaves behind lies where
        // the parent's start will look for it.
        files::UnitOfWork::setJournalFolder(joinPath(avvio.base(), QStringLiteral("GIORNALE")), avvio.base());
        files::UnitOfWork unit;
        files::RecordFile<Rec>(percorso).append(Rec{2, 20});
        files::FaultInjection::crashAtStep(2); // dies after its first write, before the commit point
        files::RecordFile<Rec>(joinPath(avvio.inBase(QStringLiteral("DATI_GEN")), QStringLiteral("ALTRO.DAT")))
            .append(Rec{3, 30});
        unit.commit();
        // Reached only if the crash did not happen; it keeps the child from running on into the
        // rest of the test.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Makes sure that the child really left the file changed; otherwise the final comparison would
    // pass with nothing undone.
    ASSERT_NE(readBytes(percorso), prima);

    // The journal folder is static and may still hold the value of an earlier test; emptied, it
    // has to be set by this start.
    files::UnitOfWork::setJournalFolder(QString());
    TFPRINCIPALE finestra;
    finestra.FormCreate();
    EXPECT_EQ(readBytes(percorso), prima);
}

// What a crashed run left outside the data is cleared at start too: a work
// file's backup link in the temporary folder, whose removal failed after its
// commit. The e-invoicing step comes after the recovery, once the files stand
// as the crashed run's units left them.
TEST(Principale, ACrashedRunsLeftoverInTheTemporaryFolderGoesAtStartBeforeTheEInvoicingStep)
{
    Avvio avvio;
    QDir().mkpath(avvio.temp());
    QDir().mkpath(avvio.inBase(QStringLiteral("GIORNALE")));
    // A child that ends at once and is waited for provides the pid of a process known to be dead.
    const pid_t morto = fork();
    ASSERT_GE(morto, 0);
    if (morto == 0)
        _exit(0);
    waitpid(morto, nullptr, 0);
    // The pid is part of the name: 4321 gives DETTAGLI.DAT.~undo4321_1.
    const QString resto = joinPath(avvio.temp(), QStringLiteral("DETTAGLI.DAT.~undo%1_1").arg(morto));
    writeBytesFile(resto, "vecchio");

    // Empty means that the step never ran, which a plain bool could not tell apart from a step
    // that found the file gone.
    std::optional<bool> restoAlPasso;
    SERVIZIO_CONSEGNE_INTERROTTE.registra([&] { restoAlPasso = QFile::exists(resto); });
    files::UnitOfWork::setJournalFolder(QString());
    {
        TFPRINCIPALE finestra;
        finestra.FormCreate();
    }
    // The registered function refers to locals of this test, so it is withdrawn before they go out
    // of scope.
    SERVIZIO_CONSEGNE_INTERROTTE.registra({});
    EXPECT_FALSE(QFile::exists(resto));
    ASSERT_TRUE(restoAlPasso.has_value()) << "the e-invoicing step ran";
    EXPECT_FALSE(*restoAlPasso) << "after the recovery";
}

TEST(Principale, EightPagesInTheirOrderWithDocTrasportoShownFirst)
{
    Avvio avvio;
    TFPRINCIPALE finestra;
    finestra.FormCreate();

    const struct {
        const char* foglio;
        const char* titolo;
        const char* immagine;
        const char* menu;
    } pagine[] = {
        {"TabSheet2", " Produzioni ", "IMPRODUZIONI", "ActionMainMenuBar2"},
        {"TabSheet1", " Costi", "IMCOSTI", "ActionMainMenuBar1"},
        {"TabSheet7", " Depositi ", "IMMAGAZZINI", "ActionMainMenuBar7"},
        {"TabSheet3", "Doc.Trasporto", "IMTRASPORTO", "ActionMainMenuBar3"},
        {"TabSheet6", " Vendite ", "IMVENDITE", "ActionMainMenuBar6"},
        {"TabSheet8", "  Sdi", "IMSDI", "ActionMainMenuBar8"},
        {"TabSheet5", " Registri ", "IMREGISTRI", "ActionMainMenuBar5"},
        {"TabSheet4", "Dati Gen.", "IMDATIGEN", "ActionMainMenuBar4"},
    };
    // Fatal, because the loop below dereferences the widget at each of the eight positions.
    ASSERT_EQ(finestra.PageControl1->count(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(pagine[i].foglio);
        const QWidget* foglio = finestra.PageControl1->widget(i);
        EXPECT_EQ(foglio->objectName(), QLatin1String(pagine[i].foglio));
        EXPECT_EQ(finestra.PageControl1->tabText(i), QLatin1String(pagine[i].titolo));
        EXPECT_NE(foglio->findChild<QLabel*>(QLatin1String(pagine[i].immagine)), nullptr);
        EXPECT_NE(foglio->findChild<QMenuBar*>(QLatin1String(pagine[i].menu)), nullptr);
    }
    EXPECT_EQ(finestra.PageControl1->currentWidget(), finestra.TabSheet3);
    EXPECT_EQ(finestra.PageControl1->tabText(finestra.PageControl1->currentIndex()), QLatin1String("Doc.Trasporto"));
    // Checks that the members point at the objects bearing their names, which the lookups by name
    // in the loop do not show.
    EXPECT_EQ(finestra.TabSheet3->objectName(), QLatin1String("TabSheet3"));
    EXPECT_EQ(finestra.IMREGISTRI->objectName(), QLatin1String("IMREGISTRI"));
    EXPECT_EQ(finestra.ActionMainMenuBar5->objectName(), QLatin1String("ActionMainMenuBar5"));
    EXPECT_EQ(finestra.windowTitle(), QLatin1String("Torvenal"));
    EXPECT_EQ(finestra.StatusBar1->currentMessage(), QLatin1String("Accedi alla cartella di lavoro"));
}

TEST(Principale, EachSheetShowsOnlyItsOwnPictureFile)
{
    const QByteArray jpeg = encodeJpeg(quadrants(colori));
    // The first half keeps a valid JPEG beginning and then breaks off, unlike the GIF89a case,
    // which is no JPEG from its first byte.
    const QByteArray damaged = jpeg.left(jpeg.size() / 2);
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QByteArray>> files;
        std::set<std::string> pictured;
    };
    // The file name does not always follow the component: IMVENDITE is filled from IMRICAVI.jpg
    // and IMDATIGEN from DATIGENERALI.jpg, while a file called IMVENDITE.jpg fills nothing.
    const Case cases[] = {
        {"only Registri", {{"IMREGISTRI.jpg", jpeg}}, {"IMREGISTRI"}},
        {"only Produzioni", {{"IMPRODUZIONI.jpg", jpeg}}, {"IMPRODUZIONI"}},
        {"name in another case", {{"imregistri.JPG", jpeg}}, {"IMREGISTRI"}},
        {"Vendite shows IMRICAVI", {{"IMRICAVI.jpg", jpeg}}, {"IMVENDITE"}},
        {"no file named after Vendite's component", {{"IMVENDITE.jpg", jpeg}}, {}},
        {"Dati Gen. shows DATIGENERALI", {{"DATIGENERALI.jpg", jpeg}}, {"IMDATIGEN"}},
        {"a damaged picture is skipped",
         {{"IMPRODUZIONI.jpg", damaged}, {"IMREGISTRI.jpg", jpeg}},
         {"IMREGISTRI"}},
        {"a file that is no picture is skipped",
         {{"IMPRODUZIONI.jpg", "GIF89a"}, {"IMSDI.jpg", jpeg}},
         {"IMSDI"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Avvio avvio;
        for (const auto& [name, bytes] : c.files)
            avvio.writePicture(QString::fromLatin1(name), bytes);
        MessageScript boxes;
        TFPRINCIPALE finestra;
        finestra.FormCreate();
        // Comparing whole sets catches a picture on the wrong sheet as well as a missing one.
        EXPECT_EQ(componentiConImmagine(finestra), c.pictured);
        EXPECT_EQ(finestra.PageControl1->currentWidget(), finestra.TabSheet3) << "the start went on";
        EXPECT_TRUE(folderExists(avvio.inBase(QStringLiteral("DITTE"))));
    }
}

TEST(Principale, TheFirstActivationLogsInAndChecksForUpdatesLaterOnesOnlyApplyRightsAndData)
{
    Avvio avvio;
    TFPRINCIPALE finestra;
    finestra.FormCreate();
    Passi passi;
    passi.installa(finestra);

    // Any value other than a blank would do; it makes the reset done by the activation visible.
    MODO_STAMPA = QLatin1Char('R');
    finestra.FormActivate();
    EXPECT_EQ(passi.fatti, (Sequenza{"accesso", "aggiornamenti", "permessi", "dati"}));
    EXPECT_TRUE(ACCESSO_OK);
    EXPECT_EQ(MODO_STAMPA, QLatin1Char(' '));

    // Cleared so that the second activation is judged by its own steps alone.
    passi.fatti.clear();
    MODO_STAMPA = QLatin1Char('R');
    finestra.FormActivate();
    EXPECT_EQ(passi.fatti, (Sequenza{"permessi", "dati"}));
    EXPECT_EQ(MODO_STAMPA, QLatin1Char(' '));
}

TEST(Principale, WithoutALoginStepNobodyIsLoggedIn)
{
    Avvio avvio;
    TFPRINCIPALE finestra;
    finestra.FormCreate();
    Passi passi;
    passi.installa(finestra);
    // An empty step stands for a program without a login, which must count as not logged in; the
    // start-up data is still loaded.
    finestra.attivazione.accesso = nullptr;

    finestra.FormActivate();
    EXPECT_FALSE(ACCESSO_OK);
    EXPECT_EQ(passi.fatti, (Sequenza{"dati"})) << "no update check and no rights without a login";
}

TEST(Principale, ClosingTheLastModalFormActivatesTheWindowOnScreenAgain)
{
    Avvio avvio;
    TFPRINCIPALE finestra;
    finestra.FormCreate();
    Passi passi;
    passi.installa(finestra);
    DialogScript forms;
    auto chiudi = [](QDialog& d) { d.accept(); };
    QDialog modulo;

    // not yet on screen: no activation
    forms.then<QDialog>(chiudi);
    // Closing the last modal form normally activates the window, but here it has not been shown
    // yet.
    ui::execModal(modulo);
    EXPECT_TRUE(passi.fatti.empty());

    finestra.show();
    // Uses up the first activation with its login, so the one set off by the closing form has only
    // the two recurring steps.
    finestra.FormActivate();
    passi.fatti.clear();

    forms.then<QDialog>(chiudi);
    ui::execModal(modulo);
    EXPECT_EQ(passi.fatti, (Sequenza{"permessi", "dati"}));
}

TEST(Principale, TheLoginFormClosingInsideTheSequenceStartsNoSecondActivation)
{
    Avvio avvio;
    TFPRINCIPALE finestra;
    finestra.FormCreate();
    finestra.show();
    Passi passi;
    passi.installa(finestra);
    DialogScript forms;
    QDialog login;
    // The login form closes while FormActivate is still inside its first step. That closing is
    // also the end of the last modal form, and a second activation from it would add entries to
    // the log.
    passi.duranteAccesso = [&] { ui::execModal(login); };

    forms.then<QDialog>([](QDialog& d) { d.accept(); });
    finestra.FormActivate();
    EXPECT_EQ(passi.fatti, (Sequenza{"accesso", "aggiornamenti", "permessi", "dati"}));
}

TEST(Principale, AnAbandonedLoginEndsTheProgramWithoutApplyingRights)
{
    Avvio avvio;
    TFPRINCIPALE finestra;
    finestra.FormCreate();
    finestra.show();
    Passi passi;
    passi.installa(finestra);
    passi.accessoRiesce = false;
    DialogScript forms;
    QDialog login;
    passi.duranteAccesso = [&] { ui::execModal(login); };

    forms.then<QDialog>([](QDialog& d) { d.reject(); });
    finestra.FormActivate();
    // A refused login skips the update check and the rights, but not the last step.
    EXPECT_EQ(passi.fatti, (Sequenza{"accesso", "dati"}));
    EXPECT_FALSE(ACCESSO_OK);
    EXPECT_TRUE(finestra.isVisible()) << "the sequence ends before the program does";

    // The closing is posted, not immediate, which is why the window was still visible one line
    // earlier.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(finestra.isVisible());
}

// A data file that fails a step of the activation (the rights, the start-up data)
// ends that step with the error box; the box closing starts no new activation,
// and the sequence goes on to its last step.
TEST(Principale, AFileThatFailsAnActivationStepShowsTheErrorBoxAndTheSequenceGoesOn)
{
    // The two names pick the step that fails: 1.FNZ the rights, TIMBRO.DAT the start-up data.
    for (const char* guasto : {"1.FNZ", "TIMBRO.DAT"}) {
        SCOPED_TRACE(guasto);
        Avvio avvio;
        TFPRINCIPALE finestra;
        {
            // Scripted boxes serve for the creation only; the script is gone before the test sets
            // its own hook.
            MessageScript nessuno;
            finestra.FormCreate();
        }
        ACCESSO_OK = false;
        int scatole = 0;
        bool ultimoPasso = false;
        // The real boxes, closed as the user would: their closing runs the activation hook.
        const auto prima = ui::setExecHook([&](QDialog&) {
            ++scatole;
            return static_cast<int>(QMessageBox::Ok);
        });
        // Throws only for the file chosen in this round, so the other step succeeds.
        const auto rotto = [&](const char* file) {
            if (QLatin1String(file) == QLatin1String(guasto))
                throw files::FileError(joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(file)), QStringLiteral("read"), EIO);
        };
        finestra.attivazione.accesso = [] { return true; };
        finestra.attivazione.applicaPermessi = [&] { rotto("1.FNZ"); };
        finestra.attivazione.caricaDatiAvvio = [&] {
            // Set before the possible throw, so the step counts as reached even in the round where
            // it fails.
            ultimoPasso = true;
            rotto("TIMBRO.DAT");
        };
        EXPECT_NO_THROW(finestra.FormActivate());
        // The hook refers to locals of this round, so the previous one is put back before they
        // end.
        ui::setExecHook(prima);
        // A new activation started by the closing box would run the failing step again and raise
        // the count.
        EXPECT_EQ(scatole, 1);
        EXPECT_TRUE(ultimoPasso);
        EXPECT_TRUE(ACCESSO_OK);
    }
}
