// The marker-file lock of shared data files: the wait and take-over dialogue, the
// release on every way out, and real processes contending for one marker.

#include "core/UGLOBALI.h"

#include "platform/files/FaultInjection.h"
#include "platform/files/FileError.h"
#include "platform/files/MarkerLock.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/files/UnitOfWork.h"

#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using files::joinPath;

namespace {

QString marcatore(const QString& percorso)
{
    return percorso + QLatin1Char('$');
}

QString messaggioAttesa(const QString& percorso)
{
    return QStringLiteral("ATTENDERE! IL FILE: ") + percorso
        + QStringLiteral(" E` APERTO DA UN ALTRO UTENTE \r\r PREMI OK PER RIPROVARE (al 5° tentativo si potrà sbloccare)");
}

QString domandaSubentro(const QString& percorso)
{
    return QStringLiteral("ATTENZIONE! ACCERTARSI CHE IL FILE: ") + percorso
        + QStringLiteral(" NON SIA APERTO DA UN ALTRO UTENTE\r\r PREMI \"YES\" SE NESSUN UTENTE STA UTILIZZANDO IL FILE");
}

// A marker left long ago by an older program, which does not name its owner.
void marcatoreAbbandonato(const QString& percorso)
{
    writeBytesFile(marcatore(percorso), {});
    makeOld(marcatore(percorso));
}

} // namespace

TEST(BloccaFile, FreeFileIsTakenAtOnceAndReleased)
{
    TempFolder tmp;
    const QString percorso = joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB"));
    MessageScript script; // any message fails the test
    BLOCCA_FILE(percorso);
    EXPECT_TRUE(files::fileExists(marcatore(percorso)));
    const files::MarkerInfo info = files::readMarker(marcatore(percorso));
    ASSERT_TRUE(info.owner.has_value()) << "the marker names its owner";
    EXPECT_EQ(*info.owner, files::thisProcess());
    SBLOCCA_FILE(percorso);
    EXPECT_FALSE(files::fileExists(marcatore(percorso)));
    EXPECT_FALSE(files::fileExists(percorso)) << "the lock does not create the data file";
}

// Markers taken one after the other, the last after a pause: each names this
// process and counts as just taken (another workstation would otherwise offer to
// take a live writer's file over), and once all are released nothing of them is
// left beside the files; the journal folder keeps the process's owner file for
// its next operation, and nothing once the process has ended.
TEST(BloccaFile, MarkersTakenAfterAPauseAreFreshAndLeaveNothingOnceReleased)
{
    TempFolder tmp;
    const QStringList percorsi = {joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")),
                                  joinPath(CARTELLA_MAGAZZINO, QStringLiteral("GIACENZE.DAT")),
                                  joinPath(CARTELLA_MAGAZZINO, QStringLiteral("MOV2024.DAT"))};
    MessageScript script; // any message fails the test
    BLOCCA_FILE(percorsi[0]);
    BLOCCA_FILE(percorsi[1]);
    ::usleep(1500 * 1000);
    BLOCCA_FILE(percorsi[2]);
    for (const QString& p : percorsi) {
        const files::MarkerInfo info = files::readMarker(marcatore(p));
        ASSERT_TRUE(info.owner.has_value()) << p.toStdString();
        EXPECT_EQ(*info.owner, files::thisProcess());
    }
    EXPECT_LT(files::readMarker(marcatore(percorsi[2])).ageMs, 1000) << "the last marker counts from when it was taken";
    for (const QString& p : percorsi)
        SBLOCCA_FILE(p);
    for (const QString& p : percorsi) {
        EXPECT_FALSE(files::fileExists(marcatore(p)));
        EXPECT_TRUE(files::listFolder(QFileInfo(p).path(), QStringLiteral("*$*")).isEmpty());
    }
    const QString giornale = files::UnitOfWork::journalFolder();
    const QStringList proprietari = files::listFolder(giornale, QStringLiteral("*$.~*"));
    ASSERT_EQ(proprietari.size(), 1);
    const files::MarkerInfo proprio = files::readMarker(joinPath(giornale, proprietari.front()));
    ASSERT_TRUE(proprio.owner.has_value());
    EXPECT_EQ(*proprio.owner, files::thisProcess());

    const pid_t senzaBlocchi = fork();
    if (senzaBlocchi == 0) // a child that takes no marker, and ends as the program does
        std::exit(0);
    int statoSenza = 0;
    waitpid(senzaBlocchi, &statoSenza, 0);
    EXPECT_EQ(files::listFolder(giornale, QStringLiteral("*$.~*")), proprietari)
        << "a child that took no marker removed its parent's owner file";

    const pid_t figlio = fork();
    if (figlio == 0) { // another process of this workstation, which ends as the program does
        BLOCCA_FILE(percorsi[0]);
        SBLOCCA_FILE(percorsi[0]);
        std::exit(files::listFolder(giornale, QStringLiteral("*$.~*")).size() == 2 ? 0 : 4);
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "the other process kept its own owner file";
    EXPECT_EQ(files::listFolder(giornale, QStringLiteral("*$.~*")), proprietari) << "and removed it as it ended";
}

// The owner file kept between operations may be removed meanwhile (by hand, or
// by a workstation that took this one's files over): the next marker makes it
// again, and names this process.
TEST(BloccaFile, AnOwnerFileRemovedBetweenOperationsIsMadeAgain)
{
    TempFolder tmp;
    const QString percorso = joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB"));
    MessageScript script; // any message fails the test
    BLOCCA_FILE(percorso);
    SBLOCCA_FILE(percorso);
    const QString giornale = files::UnitOfWork::journalFolder();
    const QStringList proprietari = files::listFolder(giornale, QStringLiteral("*$.~*"));
    ASSERT_EQ(proprietari.size(), 1);
    ASSERT_TRUE(QFile::remove(joinPath(giornale, proprietari.front())));

    BLOCCA_FILE(percorso);
    const files::MarkerInfo info = files::readMarker(marcatore(percorso));
    ASSERT_TRUE(info.owner.has_value());
    EXPECT_EQ(*info.owner, files::thisProcess());
    EXPECT_EQ(files::listFolder(giornale, QStringLiteral("*$.~*")), proprietari);
    SBLOCCA_FILE(percorso);
    EXPECT_FALSE(files::fileExists(marcatore(percorso)));
}

TEST(BloccaFile, ReleasingAFileWithoutAMarkerSucceeds)
{
    TempFolder tmp;
    const QString percorso = tmp.file("GIACENZE.DAT");
    EXPECT_NO_THROW(SBLOCCA_FILE(percorso));
    EXPECT_FALSE(files::fileExists(marcatore(percorso)));
}

TEST(BloccaFile, StaleMarkerShowsTheWaitFiveTimesThenAlsoAsksToTakeTheFileOver)
{
    TempFolder tmp;
    const QString percorso = tmp.file("GIACENZE.DAT");
    marcatoreAbbandonato(percorso);
    MessageScript script;
    script.answerTimes(5, ui::Button::Ok)                  // detections 1 to 5
        .answer(ui::Button::Ok).answer(ui::Button::No)     // detection 6: No waits on
        .answer(ui::Button::Ok).answer(ui::Button::Yes);   // detection 7: Yes takes it over
    BLOCCA_FILE(percorso);

    const auto& richieste = script.requests();
    ASSERT_EQ(richieste.size(), 9u);
    for (std::size_t i = 0; i < richieste.size(); ++i) {
        SCOPED_TRACE(i);
        const bool domanda = i == 6 || i == 8;
        EXPECT_EQ(richieste[i].kind, domanda ? ui::MessageKind::Question : ui::MessageKind::Information);
        EXPECT_EQ(richieste[i].text, domanda ? domandaSubentro(percorso) : messaggioAttesa(percorso));
        const QList<ui::Button> bottoni = domanda ? QList<ui::Button>{ui::Button::Yes, ui::Button::No}
                                                  : QList<ui::Button>{ui::Button::Ok};
        EXPECT_EQ(richieste[i].buttons, bottoni);
    }
    EXPECT_TRUE(files::fileExists(marcatore(percorso))) << "the file is now held by this workstation";
    SBLOCCA_FILE(percorso);
    EXPECT_FALSE(files::fileExists(marcatore(percorso)));
}

TEST(BloccaFile, AfterNoTheMarkerIsTestedAgainAndAReleasedFileIsTakenWithoutAsking)
{
    TempFolder tmp;
    const QString percorso = tmp.file("GIACENZE.DAT");
    marcatoreAbbandonato(percorso);
    int informazioni = 0, domande = 0;
    const auto previous = ui::setMessageHook([&](const ui::MessageRequest& r) {
        if (r.kind == ui::MessageKind::Information) {
            ++informazioni;
            return ui::Button::Ok;
        }
        ++domande;
        files::removeFile(marcatore(percorso)); // meanwhile the other workstation finished
        return ui::Button::No;
    });
    BLOCCA_FILE(percorso);
    ui::setMessageHook(previous);
    EXPECT_EQ(informazioni, 6);
    EXPECT_EQ(domande, 1);
    EXPECT_TRUE(files::fileExists(marcatore(percorso)));
    SBLOCCA_FILE(percorso);
}

TEST(BloccaFile, MarkerOfAFileIsNamedAfterTheFileAsItExistsWhateverTheSpelling)
{
    TempFolder tmp;
    const QString esistente = joinPath(CARTELLA_DATI_GEN, QStringLiteral("imballaggi.DAT"));
    writeBytesFile(esistente, {});
    const QString chiesto = joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMBALLAGGI.DAT"));
    BLOCCA_FILE(chiesto);
    EXPECT_EQ(files::listFolder(CARTELLA_DATI_GEN, QStringLiteral("*$")), QStringList{"imballaggi.DAT$"});
    SBLOCCA_FILE(chiesto);
    EXPECT_TRUE(files::listFolder(CARTELLA_DATI_GEN, QStringLiteral("*$")).isEmpty());
}

TEST(BloccaFile, AWriteThatFailsInsideTheLockLeavesNoMarkerAndTheFileAsItWas)
{
    auto movimento = [](std::int32_t id, const char* codice, const char* lotto, double data) {
        return articolo(id, codice, lotto, 0, 0, [&](REC_ARTICOLO& r) { r.DATA = data; });
    };
    const std::pair<const char*, std::function<void(const QString&)>> routines[] = {
        {"INSERISCI_PER_DATA at the start",
         [&](const QString& p) {
             ARTICOLO_NUOVO = movimento(0, "B", "L9", 1);
             INSERISCI_PER_DATA(p);
         }},
        {"INSERISCI_PER_CODICE at the end",
         [&](const QString& p) {
             ARTICOLO_NUOVO = movimento(0, "Z", "", 0);
             INSERISCI_PER_CODICE(p);
         }},
        {"AGGIORNA_GIACENZA on an existing lot",
         [&](const QString& p) {
             MOVIMENTO_GIACENZA = movimento(0, "B", "L2", 0);
             MOVIMENTO_GIACENZA.QUANTITA = 3;
             AGGIORNA_GIACENZA('+', p);
         }},
        {"AGGIORNA_GIACENZA on a new lot",
         [&](const QString& p) {
             MOVIMENTO_GIACENZA = movimento(0, "A", "L0", 0);
             AGGIORNA_GIACENZA('-', p);
         }},
        {"CANCELLA_PER_ID", [](const QString& p) { CANCELLA_PER_ID(1, p); }},
    };
    for (const auto& [name, routine] : routines) {
        for (int passo = 1; passo <= 2; ++passo) {
            SCOPED_TRACE(std::string(name) + ", failing at step " + std::to_string(passo));
            TempFolder tmp;
            const QString percorso = tmp.file("GIACENZE.DAT");
            files::writeRecords(percorso, std::vector<REC_ARTICOLO>{movimento(1, "B", "L1", 10),
                                                                    movimento(2, "B", "L2", 20),
                                                                    movimento(3, "C", "L3", 30)});
            const QByteArray prima = readBytes(percorso);
            files::FaultInjection::failAtStep(passo);
            bool fallito = false;
            try {
                routine(percorso);
            } catch (const files::FileError&) {
                fallito = true;
            }
            files::FaultInjection::reset();
            EXPECT_TRUE(fallito || passo > 1) << "the first write step did not fail";
            if (fallito) {
                EXPECT_EQ(readBytes(percorso), prima);
            }
            EXPECT_FALSE(files::fileExists(marcatore(percorso)));
            EXPECT_TRUE(files::listFolder(tmp.path(), QStringLiteral("*~*")).isEmpty()) << "temporary files left";
        }
    }
}

// A unit that is undone releases its marker once, when it ends: the marker that
// another workstation creates afterwards is left alone.
TEST(BloccaFile, AnUndoneUnitReleasesItsMarkerOnceAndNeverAnotherWorkstations)
{
    TempFolder tmp;
    const QString percorso = tmp.file("REGISTRO.DAT");
    MessageScript script;
    {
        files::UnitOfWork unita;
        BloccoFile blocco(percorso);
        files::writeRecords(percorso, std::vector<REC_DOCUMENTO>{dati::nuovo<REC_DOCUMENTO>()});
        unita.rollback();
        EXPECT_TRUE(files::fileExists(marcatore(percorso))) << "the marker went while still held";
    }
    EXPECT_FALSE(files::fileExists(marcatore(percorso)));
    EXPECT_FALSE(files::fileExists(percorso));
    marcatoreAbbandonato(percorso); // another workstation takes the file now
    {
        files::UnitOfWork unita;
        files::writeRecords(tmp.file("ALTRO.DAT"), std::vector<REC_DOCUMENTO>{dati::nuovo<REC_DOCUMENTO>()});
    }
    EXPECT_TRUE(files::fileExists(marcatore(percorso)));
}

// Several processes take the lock of one file in a loop and, holding it, add one
// to a counter with an unprotected read, pause and write: any two holders at once
// would lose an increment.
TEST(BloccaFileTraProcessi, NoIncrementIsLostSoTwoProcessesNeverHeldTheMarkerAtOnce)
{
    constexpr int kProcessi = 6;
    constexpr int kVolte = 40;
    TempFolder tmp;
    const QString dati = tmp.file("GIACENZE.DAT");
    const QString contatore = tmp.file("CONTATORE.TXT");
    files::writeBytes(contatore, "0");

    std::vector<std::unique_ptr<QProcess>> processi;
    for (int i = 0; i < kProcessi; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(LOCK_CONTENDER), {dati, contatore, QString::number(kVolte)});
        processi.push_back(std::move(p));
    }
    for (auto& p : processi) {
        ASSERT_TRUE(p->waitForFinished(30000)) << "a contender did not finish";
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(files::readText(contatore).toInt(), kProcessi * kVolte);
    EXPECT_FALSE(files::fileExists(marcatore(dati)));
}

// A writer that had to wait leaves no queue once it has the file: the writers
// after it, who never wait, find none to read.
TEST(BloccaFile, AWaiterServedLeavesNoQueueBehind)
{
    TempFolder tmp;
    const QString dati = tmp.file("GIACENZE.DAT");
    files::writeBytes(dati, "x");
    const QString coda = joinPath(files::UnitOfWork::journalFolder(), QStringLiteral("CODA"));
    BLOCCA_FILE(dati);
    const pid_t figlio = fork();
    if (figlio == 0) { // another writer of this workstation, which waits
        files::acquireMarker(marcatore(dati), dati, {});
        _exit(files::removeOwnMarker(marcatore(dati)) ? 0 : 4);
    }
    bool inCoda = false;
    for (int i = 0; i < 5000 && !inCoda; ++i) {
        inCoda = files::folderExists(coda);
        if (!inCoda)
            usleep(1000);
    }
    EXPECT_TRUE(inCoda) << "the other writer waits in the queue";
    SBLOCCA_FILE(dati);
    int stato = 0;
    waitpid(figlio, &stato, 0);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    EXPECT_FALSE(files::folderExists(coda));
    EXPECT_FALSE(files::fileExists(marcatore(dati)));
}

// Writers of several workstations queue for their files and leave the queue at
// the same moments: the queue folder is made by one while another removes it as
// it leaves, again and again. Every waiter takes its place, none is told that
// the journal folder does not exist, and the last to leave removes the queue.
TEST(BloccaFileTraProcessi, WaitersArrivingAsOthersLeaveAllTakeTheirPlaceInTheQueue)
{
    constexpr int kProcessi = 6;
    constexpr int kGiri = 4000;
    TempFolder tmp;
    const QString coda = joinPath(files::UnitOfWork::journalFolder(), QStringLiteral("CODA"));
    expectEveryWorkstationEndsWell(
        kProcessi,
        [&](int i) {
            const QString dati = tmp.file(QStringLiteral("ARCHIVIO%1.DAT").arg(i % 2));
            try {
                for (int giro = 0; giro < kGiri; ++giro) {
                    files::QueueTicket posto(marcatore(dati));
                    posto.take();
                    if (!posto.taken())
                        return 3;
                }
            } catch (const files::FileError& e) {
                std::fprintf(stderr, "%s\n", e.what());
                return 4;
            }
            return 0;
        },
        "a waiter found no place");
    EXPECT_FALSE(files::folderExists(coda)) << "the last to leave removed the queue";
}

// What stops the queue from being made is no race: a file in its place is
// reported, in Italian and naming it, at once.
TEST(BloccaFile, AQueueThatCannotBeMadeIsReportedNotRetriedForever)
{
    TempFolder tmp;
    const QString coda = joinPath(files::UnitOfWork::journalFolder(), QStringLiteral("CODA"));
    files::ensureFolderTree(files::UnitOfWork::journalFolder());
    writeBytesFile(coda, "x");
    files::QueueTicket posto(marcatore(tmp.file("GIACENZE.DAT")));
    try {
        posto.take();
        ADD_FAILURE() << "no error";
    } catch (const files::FileError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("impossibile creare la cartella %1: al suo posto c'è un file").arg(coda));
    }
    EXPECT_FALSE(posto.taken());
}

namespace {

REC_ARTICOLO lotto(std::int32_t id, double quantita)
{
    return articolo(id, "IPA", "", 0, quantita);
}

QStringList giornali()
{
    return files::listFolder(files::UnitOfWork::journalFolder(), QStringLiteral("*.GIO"));
}

// The journals of other processes: this one keeps the journal of its markers.
QStringList giornaliAltrui()
{
    QStringList out;
    for (const QString& g : giornali()) {
        if (!g.startsWith(files::thisProcess().token()))
            out << g;
    }
    return out;
}

// A unit that rewrites the stock file under its lock.
void cambiaGiacenze(const QString& percorso)
{
    files::UnitOfWork unita;
    BloccoFile blocco(percorso);
    files::RecordFile<REC_ARTICOLO> f(percorso);
    f.write(0, lotto(1, 99));
    f.append(lotto(3, 30));
    unita.commit();
}

// Runs `lavoro` in a child process that plays another workstation (or this one,
// when `postazione` is empty) and ends as `lavoro` makes it end.
int inUnAltroProcesso(const char* postazione, const std::function<void()>& lavoro)
{
    const pid_t figlio = fork();
    if (figlio == 0) {
        if (postazione)
            qputenv("TORVENAL_POSTAZIONE", postazione);
        lavoro();
        _exit(0);
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}

} // namespace

// The disk fails while a unit writes, and again while it undoes what it wrote:
// the user is told, the file stays locked for the others, the journal stays, and
// the next write of the program first puts the file back.
TEST(BloccaFile, AnUndoThatFailsKeepsTheLockAndTheJournalUntilATryRestoresTheFile)
{
    TempFolder tmp;
    const QString percorso = tmp.file("GIACENZE.DAT");
    files::writeRecords(percorso, std::vector<REC_ARTICOLO>{lotto(1, 10), lotto(2, 20)});
    const QByteArray prima = readBytes(percorso);
    MessageScript script;

    files::FaultInjection::failAtStep(3); // both records written, the commit line not
    files::FaultInjection::failUndoSteps(1);
    EXPECT_THROW(cambiaGiacenze(percorso), files::FileError);
    files::FaultInjection::reset();
    EXPECT_NE(readBytes(percorso), prima) << "the undo did fail";
    EXPECT_TRUE(files::UnitOfWork::undoFailure().contains(QStringLiteral("NON È STATO POSSIBILE RIPORTARE I DATI")));
    EXPECT_TRUE(files::fileExists(marcatore(percorso))) << "no one else may work on the file meanwhile";
    EXPECT_EQ(giornali().filter(QStringLiteral("_M.GIO")).size(), 1);
    EXPECT_EQ(giornali().size(), 2) << "the unit's journal stays: " << giornali().join(QLatin1Char(' ')).toStdString();

    // The next write of the program: the undo first, then the write.
    files::writeRecords(tmp.file("ALTRO.DAT"), std::vector<REC_ARTICOLO>{lotto(1, 1)});
    EXPECT_TRUE(files::UnitOfWork::undoFailure().isEmpty());
    EXPECT_EQ(readBytes(percorso), prima);
    EXPECT_FALSE(files::fileExists(marcatore(percorso)));
    EXPECT_TRUE(giornali().filter(QStringLiteral("_M.GIO"), Qt::CaseSensitive).size() == giornali().size());
    EXPECT_TRUE(script.requests().empty());
}

// A workstation crashes half way through writing: whoever comes next for one of
// its files puts all its files back first, without asking (its process is known
// dead); a workstation whose owner may be alive is asked about only after the
// usual detections.
TEST(BloccaFile, TheNextWriterUndoesTheWorkOfADeadOwnerBeforeTakingItsFile)
{
    struct Caso {
        const char* nome;
        const char* postazione; // of the crashed process; none: this workstation
        int domande;
    };
    for (const Caso& caso : {Caso{"this workstation", nullptr, 0}, Caso{"another workstation", "ALTRA", 1}}) {
        SCOPED_TRACE(caso.nome);
        TempFolder tmp;
        const QString percorso = tmp.file("GIACENZE.DAT");
        files::writeRecords(percorso, std::vector<REC_ARTICOLO>{lotto(1, 10), lotto(2, 20)});
        const QByteArray prima = readBytes(percorso);
        const int uscita = inUnAltroProcesso(caso.postazione, [&] {
            files::FaultInjection::crashAtStep(2);
            cambiaGiacenze(percorso);
        });
        ASSERT_EQ(uscita, 3) << "the crash happened while writing";
        ASSERT_NE(readBytes(percorso), prima);
        ASSERT_TRUE(files::fileExists(marcatore(percorso)));
        if (caso.postazione)
            makeOld(marcatore(percorso)); // its workstation no longer keeps the marker fresh

        MessageScript script;
        if (caso.domande > 0)
            script.answerTimes(6, ui::Button::Ok).answer(ui::Button::Yes);
        {
            BloccoFile blocco(percorso);
            EXPECT_EQ(readBytes(percorso), prima) << "its half-written work is undone first";
        }
        EXPECT_EQ(script.count(ui::MessageKind::Question), caso.domande);
        EXPECT_TRUE(giornaliAltrui().isEmpty()) << giornaliAltrui().join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(files::fileExists(marcatore(percorso)));
        EXPECT_EQ(files::UnitOfWork::recoverInterrupted(), 0) << "the restart finds nothing left to undo";
    }
}

// A work is prepared without a lock; its files are then taken in one order for
// every workstation (so none waits for another in a circle), waiting for a live
// holder, and it is written under them.
TEST(BloccaFile, AWorkIsPreparedWithoutLocksThenWrittenUnderThemTakenInOrder)
{
    TempFolder tmp;
    const QString primo = tmp.file("A.DAT"), secondo = tmp.file("B.DAT");
    MessageScript script;
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    const pid_t figlio = fork();
    if (figlio == 0) {
        BLOCCA_FILE(primo);
        char c = 1;
        (void)!write(pipeFd[1], &c, 1);
        usleep(300000);
        SBLOCCA_FILE(primo);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(pipeFd[0], &c, 1), 1); // the other process holds A
    int volte = 0, ripristini = 0;
    ESEGUI_IN_UNITA(
        QStringLiteral("PROVA"),
        [&] {
            ++volte;
            BloccoFile b(secondo);
            BloccoFile a(primo); // held by the other process, and it comes before B
            EXPECT_FALSE(files::fileExists(marcatore(secondo))) << "no lock while the work prepares";
            files::writeRecords(secondo, std::vector<REC_ARTICOLO>{lotto(volte, 1)});
        },
        [&] { ++ripristini; });
    int stato = 0;
    waitpid(figlio, &stato, 0);
    EXPECT_EQ(volte, 1);
    EXPECT_EQ(ripristini, 0);
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(secondo).at(0).ID, 1);
    EXPECT_FALSE(files::fileExists(marcatore(primo)));
    EXPECT_FALSE(files::fileExists(marcatore(secondo)));
    EXPECT_TRUE(script.requests().empty());
    ::close(pipeFd[0]);
    ::close(pipeFd[1]);
}

// A file whose last record another live process is still writing, under its
// marker, is busy, not damaged: the work waits for the marker and reads the file
// whole once the writer is done. With no live writer the same file is damaged.
TEST(BloccaFile, AFileHalfWayThroughARecordOfAnotherWriterIsWaitedForNotDamaged)
{
    TempFolder tmp;
    const QString giacenze = tmp.file("GIACENZE.DAT"), altro = tmp.file("ALTRO.DAT");
    files::writeRecords(giacenze, std::vector<REC_ARTICOLO>{lotto(1, 10)});
    const REC_ARTICOLO secondo = lotto(2, 20);
    const QByteArray record(reinterpret_cast<const char*>(&secondo), sizeof secondo);
    MessageScript script;
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    const pid_t figlio = fork();
    if (figlio == 0) {
        BLOCCA_FILE(giacenze);
        QFile f(giacenze);
        f.open(QIODevice::Append);
        f.write(record.left(100)); // half way through the record
        f.flush();
        char c = 1;
        (void)!write(pipeFd[1], &c, 1);
        usleep(300000);
        f.write(record.mid(100));
        f.close();
        SBLOCCA_FILE(giacenze);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(pipeFd[0], &c, 1), 1);
    int volte = 0;
    ESEGUI_IN_UNITA(
        QStringLiteral("PROVA"),
        [&] {
            ++volte;
            BloccoFile blocco(giacenze);
            files::RecordFile<REC_ARTICOLO> f(giacenze);
            files::writeRecords(altro, std::vector<REC_ARTICOLO>{lotto(3, static_cast<double>(f.count()))});
        },
        {});
    int stato = 0;
    waitpid(figlio, &stato, 0);
    EXPECT_EQ(volte, 2) << "the first run met the busy file and gave its files back";
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(altro).at(0).QUANTITA, 2) << "read once the writer was done";
    EXPECT_TRUE(script.requests().empty());

    // the same half record with no live writer: damaged, as before
    writeBytesFile(giacenze, readBytes(giacenze) + record.left(100));
    try {
        files::RecordFile<REC_ARTICOLO> f(giacenze);
        ADD_FAILURE() << "a half record with no writer opened";
    } catch (const files::FileError& e) {
        EXPECT_TRUE(e.isDamaged());
        EXPECT_EQ(dynamic_cast<const files::LockConflict*>(&e), nullptr);
    }
    ::close(pipeFd[0]);
    ::close(pipeFd[1]);
}

// What the work read while it prepared may be changed by another workstation
// before the locks are taken: then it starts again, under the locks, and only
// that run is written.
TEST(BloccaFile, AFileChangedWhileTheWorkPreparedMakesItStartAgainUnderTheLocks)
{
    TempFolder tmp;
    const QString giacenze = tmp.file("GIACENZE.DAT"), altro = tmp.file("ALTRO.DAT");
    files::writeRecords(giacenze, std::vector<REC_ARTICOLO>{lotto(1, 10)});
    MessageScript script;
    int volte = 0, ripristini = 0;
    ESEGUI_IN_UNITA(
        QStringLiteral("PROVA"),
        [&] {
            ++volte;
            BloccoFile blocco(giacenze);
            files::RecordFile<REC_ARTICOLO> f(giacenze);
            const double letta = f.read(0).QUANTITA;
            if (volte == 1) {
                // meanwhile another workstation rewrites the stock
                EXPECT_FALSE(files::fileExists(marcatore(giacenze)));
                std::vector<REC_ARTICOLO> suo = {lotto(1, 50)};
                writeBytesFile(giacenze, QByteArray(reinterpret_cast<const char*>(suo.data()), sizeof(REC_ARTICOLO)));
            } else {
                EXPECT_TRUE(files::fileExists(marcatore(giacenze))) << "the second run holds its files";
            }
            files::writeRecords(altro, std::vector<REC_ARTICOLO>{lotto(2, letta + 1)});
        },
        [&] { ++ripristini; });
    EXPECT_EQ(volte, 2);
    EXPECT_EQ(ripristini, 1);
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(altro).at(0).QUANTITA, 51) << "written from what the second run read";
    EXPECT_FALSE(files::fileExists(marcatore(giacenze)));
}
