/*
 * Exercises the update check, which compares the date in the local VERS_TORVENAL.DAT with the one
 * published under the same name and asks whether to update when the published one is later. The
 * Controllo fixture redirects the globals the check reads, so a test publishes bytes, scripts the
 * answers to the message boxes and then runs the check. The outcome is read back from the boxes,
 * the server's requests, the recorded starts and the files on disk. Answers must be scripted
 * before the call, because the check asks while it runs. The last two tests add a main window,
 * since an accepted update also closes it.
 */
#include "core/UAGGIORNAMENTO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UPRINCIPALE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/shell/Shell.h"

#include "tests/support/Records.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Programs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <cstring>

using files::joinPath;

namespace {

const QString DOMANDA = QStringLiteral("E'disponibile un nuovo aggiornamento - premi \"OK\" per AGGIORNARE ");

double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

// A data folder, the maker's address pointed at a server of the test, the
// current folder empty, and every start of a program recorded instead of made.
class Controllo : public ::testing::Test {
protected:
    // The initializers save the current folder and the address before the body replaces them; the
    // destructor needs both old values to leave the process as it was for the next test.
    Controllo()
        : m_cwd(QDir::currentPath())
        , m_indirizzo(INDIRIZZO_AGGIORNAMENTI)
    {
        QDir::setCurrent(m_vuota.path());
        INDIRIZZO_AGGIORNAMENTI = server.baseUrl();
        // The hook reads avvioRiesce when a start is attempted, not when it is installed, so a
        // test can make starts fail later on. It captures this and therefore must not outlive the
        // fixture.
        m_startHook = shell::setStartHook([this](const QString& programma, const QStringList& argomenti) {
            avviati.push_back(programma);
            EXPECT_TRUE(argomenti.isEmpty());
            return avvioRiesce;
        });
    }
    ~Controllo() override
    {
        shell::setStartHook(m_startHook);
        INDIRIZZO_AGGIORNAMENTI = m_indirizzo;
        // Members are destroyed after this body, so the process has already left m_vuota when that
        // folder is removed. Windows does not delete a folder that is still some process's current
        // one.
        QDir::setCurrent(m_cwd);
    }

    QString installata() const { return joinPath(CARTELLA_DATI_GEN, QStringLiteral("VERS_TORVENAL.DAT")); }
    void pubblica(const QByteArray& body, int status = 200) { server.serve("VERS_TORVENAL.DAT", body, status); }
    QString cartellaCorrente() const { return m_vuota.path(); }

    TempFolder dati;
    LocalHttpServer server;
    std::vector<QString> avviati;
    bool avvioRiesce = true;

private:
    QTemporaryDir m_vuota;
    QString m_cwd;
    QString m_indirizzo;
    shell::StartHook m_startHook;
};

} // namespace

TEST_F(Controllo, TheFirstCheckRecordsTodayAsTheInstalledVersion)
{
    // With today published as well, the newly recorded version and the published one are equal, so
    // no question may follow, although the server is still asked once.
    pubblica(dateBytes(oggi()));
    MessageScript boxes;

    CONTROLLA_AGGIORNAMENTO();

    EXPECT_EQ(readBytes(installata()), dateBytes(oggi()));
    EXPECT_TRUE(boxes.requests().empty());
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(Controllo, OnlyALaterPublishedDateAsksTheQuestion)
{
    // As a day count this is 45432. The case at 45432.5 must ask and the one at 45432 must not, so
    // the comparison keeps the fraction of the day and is strict.
    const double installataIl = files::dayCountFromDate(QDate(2024, 5, 20));
    struct Caso {
        const char* nome;
        double pubblicata;
        bool domanda;
    };
    const Caso casi[] = {
        {"one day later", installataIl + 1, true},
        {"later the same day", installataIl + 0.5, true},
        {"the same date", installataIl, false},
        {"earlier", installataIl - 30, false},
    };
    // Written once for the whole loop. A check that updated this file itself would spoil the cases
    // after it, which is why its bytes are compared again at the end of each pass.
    writeBytesFile(installata(), dateBytes(installataIl));
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        pubblica(dateBytes(caso.pubblicata));
        MessageScript boxes;
        if (caso.domanda)
            boxes.answer(ui::Button::No);

        CONTROLLA_AGGIORNAMENTO();

        // This has to be an ASSERT: front() below would be undefined on an empty list.
        ASSERT_EQ(boxes.requests().size(), caso.domanda ? 1u : 0u);
        if (caso.domanda) {
            const ui::MessageRequest& domanda = boxes.requests().front();
            EXPECT_EQ(domanda.kind, ui::MessageKind::Question);
            EXPECT_EQ(domanda.text, DOMANDA);
            EXPECT_EQ(domanda.buttons, (QList<ui::Button>{ui::Button::No, ui::Button::Ok}));
            EXPECT_EQ(domanda.defaultButton, ui::Button::Ok);
        }
        EXPECT_TRUE(avviati.empty()) << "nothing starts on No";
        EXPECT_EQ(readBytes(installata()), dateBytes(installataIl)) << "the installed version is never rewritten";
        // The fetched file stays in the temporary folder under the same name, whether or not a
        // question followed.
        EXPECT_EQ(readBytes(joinPath(CARTELLA_TEMP, QStringLiteral("VERS_TORVENAL.DAT"))), dateBytes(caso.pubblicata));
    }
}

TEST_F(Controllo, NoUsablePublishedDateAsksNothing)
{
    struct Caso {
        const char* nome;
        QByteArray body;
        int status;
    };
    // The first two bodies are built from tomorrow's date, so a check that ignored the missing
    // eighth byte or the 404 status could wrongly ask. The web page is longer than a date and
    // arrives with status 200, so neither its length nor its status gives it away.
    const Caso casi[] = {
        {"a file shorter than a date", dateBytes(oggi() + 1).left(7), 200},
        {"an error status", dateBytes(oggi() + 1), 404},
        {"a web page instead of the file", "<!DOCTYPE html><html><body>Benvenuto</body></html>", 200},
        {"not a number", QByteArray("\xff\xff\xff\xff\xff\xff\xff\x7f", 8), 200},
    };
    // No installed version exists before the first pass; that check records today, and the later
    // passes compare against it in the same data folder.
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        pubblica(caso.body, caso.status);
        MessageScript boxes;

        CONTROLLA_AGGIORNAMENTO();

        EXPECT_TRUE(boxes.requests().empty());
    }
}

TEST_F(Controllo, WithoutNetworkNothingIsShown)
{
    const RefusingLocalPort nessuno;
    // Replaces the server address set by the fixture. The destructor puts back the address from
    // before the fixture, so no restoring is needed here.
    INDIRIZZO_AGGIORNAMENTI = nessuno.baseUrl();
    MessageScript boxes;

    CONTROLLA_AGGIORNAMENTO();

    EXPECT_TRUE(boxes.requests().empty());
    // Today is recorded as installed even when nothing can be fetched, so the recording does not
    // depend on the download.
    EXPECT_EQ(readBytes(installata()), dateBytes(oggi()));
}

TEST_F(Controllo, AnInstalledVersionWithoutAWholeDateStaysAsItIsAndTodayStandsIn)
{
    writeBytesFile(installata(), "abc");
    pubblica(dateBytes(oggi()));
    {
        MessageScript boxes;
        CONTROLLA_AGGIORNAMENTO();
        EXPECT_TRUE(boxes.requests().empty());
    }
    pubblica(dateBytes(oggi() + 1));
    {
        MessageScript boxes;
        boxes.answer(ui::Button::No);
        CONTROLLA_AGGIORNAMENTO();
    }
    // The three bytes survive both checks: a file that exists but is too short is not replaced,
    // unlike a missing one, for which today is written.
    EXPECT_EQ(readBytes(installata()), "abc");
}

TEST_F(Controllo, AnUnreadableInstalledVersionIsReportedAndNothingIsFetched)
{
    QDir().mkpath(installata()); // a folder where the file should be
    pubblica(dateBytes(oggi() + 1));
    MessageScript boxes;
    boxes.answer(ui::Button::Ok);

    CONTROLLA_AGGIORNAMENTO();

    EXPECT_EQ(boxes.count(ui::MessageKind::RuntimeError), 1);
    // Reading the installed version comes before the download, so a failure there ends the check
    // without a request reaching the server.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(Controllo, OkAfterTheLoginStartsTheUpdaterAndEndsTheProgramAfterTheActivation)
{
    const QString aggiornatore = joinPath(cartellaCorrente(), QStringLiteral("AGGIORNAMENTO.EXE"));
    writeScript(aggiornatore, {});
    // Ten days back, so that today's published date is later and the question appears.
    writeBytesFile(installata(), dateBytes(oggi() - 10));
    pubblica(dateBytes(oggi()));

    TFPRINCIPALE finestra;
    FPRINCIPALE = &finestra;
    std::vector<std::string> passi;
    finestra.attivazione.accesso = [] { return true; };
    COLLEGA_CONTROLLO_AGGIORNAMENTO(finestra);
    finestra.attivazione.applicaPermessi = [&] { passi.push_back("permessi"); };
    finestra.attivazione.caricaDatiAvvio = [&] { passi.push_back("dati"); };
    finestra.show();
    // A global that may still hold the value of an earlier login, so it is reset before the window
    // is activated.
    ACCESSO_OK = false;
    MessageScript boxes;
    boxes.answer(ui::Button::Ok);

    finestra.FormActivate();

    EXPECT_EQ(boxes.requests().size(), 1u);
    ASSERT_EQ(avviati.size(), 1u);
    // Canonical paths resolve symbolic links, so the comparison also holds where the temporary
    // folder is reached through one.
    EXPECT_EQ(QDir(avviati.front()).canonicalPath(), QDir(aggiornatore).canonicalPath());
    EXPECT_EQ(passi, (std::vector<std::string>{"permessi", "dati"})) << "the activation runs to its end";
    // The window is still open when FormActivate returns and closes once events are processed.
    // Closing it directly would pull it away from the activation steps that are still to run.
    EXPECT_TRUE(finestra.isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(finestra.isVisible()) << "the program ends back in the event loop";
    FPRINCIPALE = nullptr;
}

TEST_F(Controllo, AnUpdaterThatCannotStartIsReportedAndTheProgramGoesOn)
{
    writeBytesFile(installata(), dateBytes(oggi() - 10));
    pubblica(dateBytes(oggi()));
    TFPRINCIPALE finestra;
    FPRINCIPALE = &finestra;
    finestra.show();

    // The order matters, because the program written in the second pass stays in the current
    // folder. First there is nothing to start, so the hook is not reached and no start is
    // recorded; then the file is found, one start is recorded and the hook refuses it.
    for (const bool trovato : {false, true}) {
        SCOPED_TRACE(trovato ? "found but refusing to start" : "found nowhere");
        if (trovato) {
            const QString aggiornatore = joinPath(cartellaCorrente(), QStringLiteral("AGGIORNAMENTO.EXE"));
            writeScript(aggiornatore, {});
        }
        avvioRiesce = false;
        avviati.clear();
        MessageScript boxes;
        // Two answers are needed: one accepts the update, the other closes the message that the
        // updater could not be started.
        boxes.answer(ui::Button::Ok).answer(ui::Button::Ok);

        CONTROLLA_AGGIORNAMENTO();

        ASSERT_EQ(boxes.requests().size(), 2u);
        EXPECT_EQ(boxes.requests()[1].kind, ui::MessageKind::Information);
        EXPECT_TRUE(boxes.requests()[1].text.startsWith(
            QStringLiteral("Impossibile avviare il programma di aggiornamento \"AGGIORNAMENTO.EXE\"")))
            << boxes.requests()[1].text.toStdString();
        EXPECT_EQ(avviati.size(), trovato ? 1u : 0u);
        // Closing goes through the event loop, so the events must be processed before a window
        // that is still visible proves anything.
        QCoreApplication::processEvents();
        EXPECT_TRUE(finestra.isVisible());
    }
    FPRINCIPALE = nullptr;
}
