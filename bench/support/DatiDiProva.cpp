#include "DatiDiProva.h"

#include "../StreamedRead.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/FileFacts.h"
#include "platform/files/Paths.h"
#include "platform/files/UnitOfWork.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>

#include <fcntl.h>
#include <unistd.h>

using files::joinPath;

namespace bench {

void PREPARA_CARTELLE(const QString& base)
{
    CARTELLA_BASE = base;
    CARTELLA_TEMP = joinPath(CARTELLA_BASE, QStringLiteral("TEMP_TORVENAL"));
    IMPOSTA_CARTELLE_DATI();
    for (const QString& f : {CARTELLA_TEMP, CARTELLA_DATI_GEN, CARTELLA_DITTE, CARTELLA_MAGAZZINO})
        QDir().mkpath(f);
    files::UnitOfWork::setJournalFolder(joinPath(CARTELLA_BASE, QStringLiteral("GIORNALE")), CARTELLA_BASE);
    files::setFactsFile(joinPath(CARTELLA_TEMP, QStringLiteral("ARCHIVI.FAT")));
}

void scriviDiretto(const QByteArray& percorso, const char* dati, std::size_t n)
{
    const int fd = ::open(percorso.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        std::abort();
    // In blocks, as a file grown by years of saves stands in the page cache: one
    // large write leaves it in large folios (ext4 on Linux 6.16 and later), and
    // every later write of a record into one of them costs several times more.
    constexpr std::size_t kBlocco = 64 * 1024;
    while (n > 0) {
        const ssize_t scritti = ::write(fd, dati, std::min(n, kBlocco));
        if (scritti <= 0)
            std::abort();
        dati += scritti;
        n -= static_cast<std::size_t>(scritti);
    }
    ::close(fd);
}

void svuota(const QString& cartella)
{
    // Every file named first, then shared out file by file: the waits are the
    // disk's, one a file, and a folder of thousands would keep one thread busy
    // while the others had finished.
    std::vector<std::string> cartelle{QFile::encodeName(cartella).toStdString()};
    std::vector<std::string> file;
    for (std::size_t i = 0; i < cartelle.size(); ++i) {
        DIR* d = ::opendir(cartelle[i].c_str());
        if (!d)
            continue;
        while (const dirent* e = ::readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                continue;
            (e->d_type == DT_DIR ? cartelle : file).push_back(cartelle[i] + '/' + e->d_name);
        }
        ::closedir(d);
    }
    std::atomic<std::size_t> prossimo{0};
    constexpr std::size_t kAllaVolta = 64;
    const auto togli = [&] {
        for (std::size_t i; (i = prossimo.fetch_add(kAllaVolta)) < file.size();) {
            for (std::size_t j = i; j < std::min(i + kAllaVolta, file.size()); ++j)
                ::unlink(file[j].c_str());
        }
    };
    std::vector<std::thread> fili;
    for (int i = 0; i < 32; ++i)
        fili.emplace_back(togli);
    for (std::thread& f : fili)
        f.join();
}

std::int64_t leggiUnaVolta(const std::vector<QString>& file, std::vector<char>& block)
{
    std::int64_t letti = 0;
    for (const QString& f : file)
        letti += streamFile(f, block);
    return letti;
}

} // namespace bench
