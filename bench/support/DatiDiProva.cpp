#include "DatiDiProva.h"

#include "../StreamedRead.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/FileFacts.h"
#include "platform/files/Paths.h"
#include "platform/files/UnitOfWork.h"

#include <QDir>

#include <cstdlib>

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
    while (n > 0) {
        const ssize_t scritti = ::write(fd, dati, n);
        if (scritti <= 0)
            std::abort();
        dati += scritti;
        n -= static_cast<std::size_t>(scritti);
    }
    ::close(fd);
}

std::int64_t leggiUnaVolta(const std::vector<QString>& file, std::vector<char>& block)
{
    std::int64_t letti = 0;
    for (const QString& f : file)
        letti += streamFile(f, block);
    return letti;
}

} // namespace bench
