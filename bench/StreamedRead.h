#pragma once

// The reference the benchmarks weigh the record routines against: reading a
// file from start to end through one reused block of a megabyte, as a plain
// copy reads it. No fresh memory is touched, so it is the cost of the bytes
// themselves.

#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

inline constexpr std::size_t kStreamBlock = 1 << 20;

// Reads the file whole through `block` and returns the bytes read.
inline std::int64_t streamFile(const QString& path, std::vector<char>& block)
{
    if (block.size() < kStreamBlock)
        block.resize(kStreamBlock);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        std::abort();
    std::int64_t total = 0;
    for (ssize_t n; (n = ::read(fd, block.data(), block.size())) > 0;)
        total += n;
    ::close(fd);
    return total;
}

// What a file format's floor is measured with, the simplest code doing the work
// no program can be spared.

// Each record of a data file, decoded once through one reused block of whole
// records (a missing file has none).
template <class R, class F>
void perOgniRecord(const QString& percorso, std::vector<char>& blocco, F each)
{
    const std::size_t quanti = kStreamBlock / sizeof(R);
    blocco.resize(quanti * sizeof(R));
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::size_t pieno = 0;
    for (ssize_t n; (n = ::read(fd, blocco.data() + pieno, blocco.size() - pieno)) > 0;) {
        pieno += static_cast<std::size_t>(n);
        const std::size_t interi = pieno / sizeof(R);
        for (std::size_t i = 0; i < interi; ++i) {
            R r;
            std::memcpy(static_cast<void*>(&r), blocco.data() + i * sizeof(R), sizeof(R));
            each(r);
        }
        pieno -= interi * sizeof(R);
        std::memmove(blocco.data(), blocco.data() + interi * sizeof(R), pieno);
    }
    ::close(fd);
}

// Writes the bytes as a new file renamed over `percorso`, as a work file is
// written, with no unit of work.
inline void scriviRinominando(const QString& percorso, const char* dati, std::size_t quanti)
{
    const QByteArray nome = QFile::encodeName(percorso);
    const QByteArray nuovo = nome + ".~pavimento";
    const int fd = ::open(nuovo.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, dati, quanti) != static_cast<ssize_t>(quanti))
        std::abort();
    ::close(fd);
    if (::rename(nuovo.constData(), nome.constData()) != 0)
        std::abort();
}

// The records as a work file (scriviRinominando).
template <class R>
void scriviRinominando(const QString& percorso, const std::vector<R>& righe)
{
    scriviRinominando(percorso, reinterpret_cast<const char*>(righe.data()), righe.size() * sizeof(R));
}

} // namespace bench
