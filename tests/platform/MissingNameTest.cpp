// A name missing from a large folder (an optional file of the general data, whose
// folder holds a file per article) is looked for in every letter case once: the
// folder is listed at the first look-up, and later look-ups ask no listing while
// the folder's names stay known, whoever changes the folder and however soon.

#include "platform/files/IoStats.h"
#include "platform/files/MarkerLock.h"
#include "platform/files/Paths.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using files::joinPath;

namespace {

// Runs `lavoro` in another process (another program of the workstation, or a
// share this machine serves) and waits for its end.
void inUnAltroProcesso(const std::function<void()>& lavoro)
{
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        lavoro();
        ::_exit(0);
    }
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
}

void crea(const QString& percorso)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        ::_exit(3);
    ::close(fd);
}

void rinomina(const QString& da, const QString& a)
{
    if (::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) != 0)
        ::_exit(3);
}

} // namespace

// One listing, then none: the folder unchanged, or changed by this process's own
// markers (a save of its files locks them), however many look-ups. A file of
// that name made after the listing, in any letter case, by this process within
// the same second or by another, is found at once; removed, it is missing again;
// a folder put in the place of the listed one is listed again.
TEST(NomeMancante, AMissingNameCostsOneListingAndAFileMadeLaterIsFoundWhoeverMadeIt)
{
    TempFolder tmp;
    const QString cartella = QDir(tmp.file(QStringLiteral("DATI_GEN"))).path();
    for (int i = 1; i <= 2000; ++i)
        crea(joinPath(cartella, QStringLiteral("%1DSC.CDF").arg(i)));
    const QString legna = joinPath(cartella, QStringLiteral("LEGNA.TXT"));
    const QString contatore = joinPath(cartella, QStringLiteral("NPU_SDI.TAB"));
    files::resetIoStats();
    const auto listati = [&] { return files::ioStats().listingsPerFolder[cartella]; };
    ASSERT_FALSE(files::fileExists(legna));
    ASSERT_EQ(listati(), 1);

    struct Caso {
        const char* cosa;
        std::function<void()> fatto;
        const char* trovato; // the spelling found, or nothing
        int listati;         // listings of the folder it costs
    };
    const QString altrove = tmp.file(QStringLiteral("DATI_GEN_VECCHIA"));
    const Caso casi[] = {
        {"nothing changed", [] {}, nullptr, 0},
        {"this process's markers made and removed",
         [&] {
             for (int i = 0; i < 20; ++i) {
                 files::acquireMarker(contatore + QLatin1Char('$'), contatore, {});
                 files::removeOwnMarker(contatore + QLatin1Char('$'));
             }
         },
         nullptr, 0},
        {"made by this process within the same second", [&] { crea(joinPath(cartella, QStringLiteral("Legna.txt"))); },
         "Legna.txt", 0},
        {"removed by another process",
         [&] { inUnAltroProcesso([&] { ::unlink(QFile::encodeName(joinPath(cartella, QStringLiteral("Legna.txt")))); }); },
         nullptr, 0},
        {"made by another process", [&] { inUnAltroProcesso([&] { crea(joinPath(cartella, QStringLiteral("legna.txt"))); }); },
         "legna.txt", 0},
        {"renamed away by another process",
         [&] {
             inUnAltroProcesso([&] { rinomina(joinPath(cartella, QStringLiteral("legna.txt")), joinPath(cartella, QStringLiteral("1.BAK"))); });
         },
         nullptr, 0},
        {"renamed into it by another process",
         [&] {
             inUnAltroProcesso([&] { rinomina(joinPath(cartella, QStringLiteral("1.BAK")), joinPath(cartella, QStringLiteral("LeGnA.TxT"))); });
         },
         "LeGnA.TxT", 0},
        {"the folder replaced by one without it",
         [&] {
             inUnAltroProcesso([&] {
                 rinomina(cartella, altrove);
                 if (::mkdir(QFile::encodeName(cartella).constData(), 0777) != 0)
                     ::_exit(3);
             });
         },
         nullptr, 1},
        {"made in the new folder by another process",
         [&] { inUnAltroProcesso([&] { crea(joinPath(cartella, QStringLiteral("legna.TXT"))); }); }, "legna.TXT", 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const int prima = listati();
        c.fatto();
        for (int volta = 0; volta < 3; ++volta) {
            EXPECT_EQ(files::fileExists(legna), c.trovato != nullptr);
            EXPECT_EQ(files::resolveCase(legna), c.trovato ? joinPath(cartella, QString::fromLatin1(c.trovato)) : legna);
        }
        EXPECT_EQ(listati() - prima, c.listati);
    }
}
