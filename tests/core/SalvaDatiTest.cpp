/*
 * Drives the backup form through real files: a data folder, a backup folder, and either the
 * installed 7z or a shell script posing as it. A test arranges the files and the archiver, queues
 * the replies to dialogs and messages, and then opens the form, because the queued handlers run
 * while it is open. Afterwards it checks the message text, whether the form stayed open and what
 * is on disk. The work archive is built in CARTELLA_TEMP and moved or copied to the backup folder
 * only on success, so failure tests look for an untouched archive of the day.
 */
#include "core/UGLOBALI_CARTELLE.h"
#include "core/USALVADATI.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/UnitOfWork.h"
#include "platform/shell/Shell.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Programs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/stat.h>

using files::joinPath;

namespace {

// Not a valid ZIP on purpose: finding these exact bytes afterwards proves the archive of the day
// was left alone.
const QByteArray VECCHIO = "the archive of this morning";

// Builds the name without calling NOME_ARCHIVIO_SALVATAGGIO, so the form is checked against an
// independent result.
QString archivioDiOggi()
{
    return QDate::currentDate().toString(QStringLiteral("dd_MM_yyyy")) + QStringLiteral(".ZIP");
}

// A data folder with a few files, and a backup folder outside it remembered from
// the last backup.
class SalvaDati : public ::testing::Test {
protected:
    // The members, temporary folders included, are constructed before this body runs, so
    // cartella() is already valid here.
    SalvaDati()
    {
        writeBytesFile(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TORVENAL.CCS")), "users");
        writeBytesFile(joinPath(CARTELLA_DITTE, QStringLiteral("1.DTT")), "party");
        // A file without an extension, two levels down, reaches the archive only if the backup
        // recurses and does not select by extension.
        QDir().mkpath(dati.file(QStringLiteral("2025/VENDITE")));
        writeBytesFile(dati.file(QStringLiteral("2025/VENDITE/NOTE")), "no extension");
        // The form takes its initial folder from SALVA.DAT, so this must be written before
        // MOSTRA_SALVADATI; tests that need another folder overwrite it.
        writeBytesFile(joinPath(CARTELLA_TEMP, QStringLiteral("SALVA.DAT")), cartella().toUtf8() + "\r\n");
    }
    // The destructor body runs before the members are destroyed, so the forms go while their
    // folders still exist.
    ~SalvaDati() override { ui::destroyForms(); }

    QString cartella() const { return m_salvataggi.path(); }
    QString destinazione() const { return joinPath(cartella(), archivioDiOggi()); }

    // Shows the form, confirms and reports the messages; the form is left as the backup left it.
    void conferma(MessageScript& boxes, int archiviatore = 0)
    {
        // Queued before the form opens, since the message appears inside the click on Button1. One
        // reply is queued per call, matching the single message that the tests expect.
        boxes.answer(ui::Button::Ok);
        DialogScript forms;
        forms.then<TFSALVADATI>([&](TFSALVADATI& f) {
            f.REXE->setItemIndex(archiviatore);
            click(f.Button1);
            // Both flags are read before Button2 is clicked; once the form is closed they could no
            // longer tell a finished backup from a refused one.
            chiusoDopoConferma = !f.isVisible();
            confermaVisibile = f.Button1->isVisible();
            if (f.isVisible())
                f.Button2->click();
        });
        MOSTRA_SALVADATI();
    }

    // Writes the script under the name the program searches for, replacing any earlier one. Tests
    // pair it with a PathOverride on cartellaProgrammi().
    void archiviatoreFinto(const QByteArray& corpo)
    {
        writeScript(m_programmi.filePath(QStringLiteral("7z")), corpo);
    }
    QString cartellaProgrammi() const { return m_programmi.path(); }

    TempFolder dati;
    bool chiusoDopoConferma = false;
    bool confermaVisibile = false;

private:
    // Kept apart from the programs folder, so a test can list or compare backups without meeting
    // the fake archiver.
    QTemporaryDir m_salvataggi;
    QTemporaryDir m_programmi;
};

// Guards the tests that need a genuine ZIP; the others use a script and run without 7-Zip.
bool setteZipPresente()
{
    return !shell::findProgram(QStringLiteral("7z")).isEmpty();
}

} // namespace

TEST(SalvaDatiNome, TheArchiveIsNamedAfterTheDay)
{
    // Day 10 and month 12 would show a swapped order, and 1 February below shows that single
    // digits are padded to two.
    EXPECT_EQ(NOME_ARCHIVIO_SALVATAGGIO(QDate(2026, 12, 10)), QStringLiteral("10_12_2026.ZIP"));
    EXPECT_EQ(NOME_ARCHIVIO_SALVATAGGIO(QDate(2025, 2, 1)), QStringLiteral("01_02_2025.ZIP"));
}

TEST_F(SalvaDati, TheFormShowsTheRememberedFolderAndTodaysArchive)
{
    DialogScript forms;
    forms.then<TFSALVADATI>([&](TFSALVADATI& f) {
        EXPECT_EQ(f.esalva->text(), cartella());
        EXPECT_EQ(f.Label2->text(), archivioDiOggi());
        EXPECT_EQ(f.REXE->itemIndex(), 0);
        EXPECT_TRUE(f.Button1->isVisible());
        pressKey(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible()) << "Esc abandons";
    });

    MOSTRA_SALVADATI();

    EXPECT_FALSE(QFile::exists(destinazione()));
}

TEST_F(SalvaDati, BrowsingTakesTheFolderOfTheChosenName)
{
    QTemporaryDir altra;
    QString scelta;
    DialogScript forms;
    forms
        .then<TFSALVADATI>([&](TFSALVADATI& f) {
            // The file dialog opens inside this click and its handler finishes before click()
            // returns, so the next line already reads the new folder.
            f.bsfoglia->click();
            scelta = f.esalva->text();
            f.reject();
        })
        .then<QFileDialog>([&](QFileDialog& d) {
            // No file called ZIP exists there: the name only carries the folder, which is the part
            // the form keeps.
            d.selectFile(joinPath(altra.path(), QStringLiteral("ZIP")));
            QMetaObject::invokeMethod(&d, "accept", Qt::DirectConnection); // a protected slot
        });

    MOSTRA_SALVADATI();

    // Canonical paths are compared because the same folder may be spelled differently, for example
    // through a symbolic link.
    EXPECT_EQ(QDir(scelta).canonicalPath(), QDir(altra.path()).canonicalPath());
}

TEST_F(SalvaDati, TheBackupHoldsTheWholeDataFolderAndReplacesTheArchiveOfTheSameDay)
{
    if (!setteZipPresente())
        GTEST_SKIP() << "7-Zip is not installed";
    // These bytes are not a ZIP, so the entries listed below can come only from a new archive that
    // replaced them.
    writeBytesFile(destinazione(), VECCHIO);
    MessageScript boxes;

    conferma(boxes);

    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("Premi OK ad operazione completata"));
    EXPECT_TRUE(chiusoDopoConferma);
    const QStringList nomi = archiveEntries(destinazione());
    for (const char* atteso : {"DATI_GEN/TORVENAL.CCS", "DITTE/1.DTT", "2025/VENDITE/NOTE", "TEMP_TORVENAL/SALVA.DAT"})
        EXPECT_TRUE(nomi.contains(QLatin1String(atteso))) << atteso << " in " << nomi.join(QLatin1Char(' ')).toStdString();
    // The work archive is built in a folder that is itself backed up, so it has to be left out
    // while SALVA.DAT beside it is kept.
    EXPECT_FALSE(nomi.contains(QStringLiteral("TEMP_TORVENAL/") + archivioDiOggi())) << "not inside itself";
    EXPECT_FALSE(QFile::exists(joinPath(CARTELLA_TEMP, archivioDiOggi()))) << "the work archive was moved";
    EXPECT_EQ(readBytes(joinPath(CARTELLA_TEMP, QStringLiteral("SALVA.DAT"))), cartella().toUtf8() + "\r\n");
}

TEST_F(SalvaDati, AnArchiveLeftByAnEarlierAttemptIsNotAddedTo)
{
    if (!setteZipPresente())
        GTEST_SKIP() << "7-Zip is not installed";
    const QTemporaryDir estranea;
    writeBytesFile(joinPath(estranea.path(), QStringLiteral("ESTRANEO.TXT")), "not ours");
    // The 7z command "a" adds to an archive that already exists, so a leftover work archive would
    // carry ESTRANEO.TXT into the new backup unless it is removed first.
    ASSERT_EQ(QProcess::execute(QStringLiteral("7z"), {QStringLiteral("a"), QStringLiteral("-tzip"),
                                                        joinPath(CARTELLA_TEMP, archivioDiOggi()),
                                                        joinPath(estranea.path(), QStringLiteral("ESTRANEO.TXT"))}),
              0);
    MessageScript boxes;

    conferma(boxes);

    EXPECT_FALSE(archiveEntries(destinazione()).contains(QStringLiteral("ESTRANEO.TXT")));
}

TEST_F(SalvaDati, AMissingArchiverIsReportedAndTheArchiveOfTheDayStays)
{
    writeBytesFile(destinazione(), VECCHIO);
    // The folder is still empty because archiviatoreFinto has not been called.
    const PathOverride path(cartellaProgrammi()); // no archiver there
    MessageScript boxes;

    conferma(boxes);

    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text,
              QStringLiteral("I dati non sono stati salvati: il programma di archiviazione \"7z\" non si trova né "
                             "nella cartella del programma né nei percorsi di ricerca dei programmi."));
    EXPECT_FALSE(chiusoDopoConferma) << "the user may choose again";
    EXPECT_TRUE(confermaVisibile);
    EXPECT_EQ(readBytes(destinazione()), VECCHIO);
}

TEST_F(SalvaDati, AFailingArchiverIsReportedAndTheArchiveOfTheDayStays)
{
    struct Caso {
        const char* nome;
        QByteArray archiviatore; // $4 is the work archive
        QString messaggio;
    };
    // The first three leave a partial file, so its mere existence must not count as success. The
    // last exits with 0 but creates nothing, so the exit code alone is not enough either. Killing
    // itself makes the script end by a signal instead of an exit code, which has its own message.
    const Caso casi[] = {
        {"fails half way", "printf 'half an archive' > \"$4\"; exit 2",
         QStringLiteral("I dati non sono stati salvati: il programma di archiviazione è terminato con il codice 2 "
                        "(errore grave).")},
        {"skips files", "printf 'most of it' > \"$4\"; exit 1",
         QStringLiteral("I dati non sono stati salvati: il programma di archiviazione è terminato con il codice 1 "
                        "(alcuni file non sono stati archiviati).")},
        {"crashes", "printf 'a bit' > \"$4\"; kill -KILL $$",
         QStringLiteral("I dati non sono stati salvati: il programma di archiviazione si è interrotto in modo "
                        "anomalo.")},
        {"writes nothing", "exit 0",
         QStringLiteral("I dati non sono stati salvati: il programma di archiviazione non ha creato l'archivio ") +
             joinPath(CARTELLA_TEMP, archivioDiOggi()) + QLatin1Char('.')},
    };
    const PathOverride path(cartellaProgrammi());
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Written again for each case, so that one case cannot affect the next.
        writeBytesFile(destinazione(), VECCHIO);
        archiviatoreFinto(caso.archiviatore);
        MessageScript boxes;

        conferma(boxes);

        ASSERT_EQ(boxes.requests().size(), 1u);
        EXPECT_EQ(boxes.requests()[0].text, caso.messaggio);
        EXPECT_FALSE(chiusoDopoConferma);
        EXPECT_EQ(readBytes(destinazione()), VECCHIO);
        EXPECT_FALSE(QFile::exists(joinPath(CARTELLA_TEMP, archivioDiOggi()))) << "no partial work archive left";
    }
}

TEST_F(SalvaDati, AMissingBackupFolderIsReportedBeforeAnythingRuns)
{
    const QString sparita = joinPath(cartella(), QStringLiteral("SPARITA"));
    writeBytesFile(joinPath(CARTELLA_TEMP, QStringLiteral("SALVA.DAT")), sparita.toUtf8() + "\r\n");
    const PathOverride path(cartellaProgrammi());
    // The script leaves a marker beside the work archive, named like 10_12_2026.ZIP.ran; its
    // absence at the end proves the archiver was never started.
    archiviatoreFinto(": > \"$4.ran\"; exit 0");
    MessageScript boxes;

    conferma(boxes);

    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text,
              QStringLiteral("I dati non sono stati salvati: la cartella %1 non esiste.").arg(sparita));
    EXPECT_FALSE(QFile::exists(joinPath(CARTELLA_TEMP, archivioDiOggi() + QStringLiteral(".ran"))));
}

TEST_F(SalvaDati, AFolderNameOutsideWindows1252IsRefusedInItalianBeforeAnythingRuns)
{
    // Windows-1252 has ó but neither Ł nor ź, so this name cannot be stored in it.
    const QString polacca = joinPath(cartella(), QStringLiteral("Łódź"));
    // The folder must exist, or the missing-folder message could appear instead.
    QDir().mkpath(polacca);
    const QByteArray ricordata = readBytes(joinPath(CARTELLA_TEMP, QStringLiteral("SALVA.DAT")));
    const PathOverride path(cartellaProgrammi());
    archiviatoreFinto(": > \"$4.ran\"; exit 0");
    MessageScript boxes;
    boxes.answer(ui::Button::Ok);
    DialogScript forms;
    // Does not use conferma(), because the folder has to be typed in before Button1 is clicked.
    forms.then<TFSALVADATI>([&](TFSALVADATI& f) {
        f.esalva->setText(polacca); // as the folder dialog leaves it
        click(f.Button1);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.Button1->isVisible());
        f.Button2->click();
    });
    MOSTRA_SALVADATI();

    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text,
              QStringLiteral("I dati non sono stati salvati: il percorso della cartella %1 contiene caratteri che il "
                             "programma non può memorizzare; scegliere un'altra cartella.")
                  .arg(polacca));
    // The refused folder must not replace the remembered one.
    EXPECT_EQ(readBytes(joinPath(CARTELLA_TEMP, QStringLiteral("SALVA.DAT"))), ricordata);
    EXPECT_FALSE(QFile::exists(joinPath(CARTELLA_TEMP, archivioDiOggi() + QStringLiteral(".ran"))));
}

TEST_F(SalvaDati, ACopyToAnotherDiskThatFailsAtItsLastWriteKeepsTheArchiveOfTheDay)
{
    // /dev/shm is normally a separate in-memory file system on Linux. A rename cannot cross file
    // systems, so the archive has to be copied; differing st_dev values confirm this, otherwise
    // the test is skipped.
    QTemporaryDir altroDisco(QStringLiteral("/dev/shm/salvataggi-XXXXXX"));
    struct stat qui {}, li {};
    if (!altroDisco.isValid() || ::stat(CARTELLA_TEMP.toLocal8Bit().constData(), &qui) != 0
        || ::stat(altroDisco.path().toLocal8Bit().constData(), &li) != 0 || qui.st_dev == li.st_dev)
        GTEST_SKIP() << "no second file system to copy the archive to";
    writeBytesFile(joinPath(CARTELLA_TEMP, QStringLiteral("SALVA.DAT")), altroDisco.path().toUtf8() + "\r\n");
    const QString archivio = joinPath(altroDisco.path(), archivioDiOggi());
    const PathOverride path(cartellaProgrammi());
    archiviatoreFinto("printf 'the whole archive' > \"$4\"; exit 0");

    // A backup that succeeds counts the write steps; the last one is the copy's last write.
    files::FaultInjection::reset();
    MessageScript riuscito;
    conferma(riuscito);
    ASSERT_EQ(readBytes(archivio), QByteArray("the whole archive"));
    // Both runs do the same backup, so the count from the good run is the number of the step to
    // fail in the second.
    const int ultimaScrittura = files::FaultInjection::stepsSoFar();

    writeBytesFile(archivio, VECCHIO);
    files::FaultInjection::failAtStep(ultimaScrittura);
    MessageScript boxes;
    conferma(boxes);
    // Reset before the assertions, since a failing ASSERT leaves the test at once and the fault
    // would stay armed for later tests.
    files::FaultInjection::reset();

    ASSERT_EQ(boxes.requests().size(), 1u);
    // Only the start is compared, because the cause after the colon depends on the error.
    EXPECT_TRUE(boxes.requests()[0].text.startsWith(
        QStringLiteral("I dati non sono stati salvati: impossibile scrivere l'archivio %1: ").arg(archivio)))
        << boxes.requests()[0].text.toStdString();
    EXPECT_EQ(readBytes(archivio), VECCHIO);
    // Listing the whole folder also catches a partial copy under a temporary name.
    EXPECT_EQ(QDir(altroDisco.path()).entryList(QDir::Files), QStringList{archivioDiOggi()}) << "no half copy left";
}
