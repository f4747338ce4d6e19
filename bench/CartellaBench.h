#pragma once

// The data folder the benchmarks work on: generated years of documents, movement
// journals and stock lots, written straight to the disk; and what an operation
// had to change in it, read from the folder before and after.

#include "core/UGLOBALI.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

// The facts this workstation keeps of the data files: not data, left out of what
// had to change.
inline const QString kFatti = QStringLiteral("ARCHIVI.FAT");

struct Dimensione {
    const char* nome;
    int documenti; // a year
    int movimenti; // a year, in each of the two journals
    int lotti;
};

// Points the folder globals, the journal folder and the facts file into `base`
// (an empty folder), creating the data folders.
void preparaCartella(const QString& base);

// The lot i of the generated stock files; without its lot, the article i.
REC_ARTICOLO lotto(int i);

// Writes the records as they are, with no journal: the folder is new and no one
// else uses it.
template <class R>
void scrivi(const QByteArray& percorso, const std::vector<R>& records)
{
    const int fd = ::open(percorso.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        std::abort();
    const char* dati = reinterpret_cast<const char*>(records.data());
    std::size_t resto = records.size() * sizeof(R);
    while (resto > 0) {
        const ssize_t n = ::write(fd, dati, resto);
        if (n <= 0)
            std::abort();
        dati += n;
        resto -= static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// The first of `anni` years that end with 2026.
QString primoAnno(int anni);

// Ten years (or `anni`) of documents and of the two journals of a transfer (the
// main warehouse to the shop), the stock files of both and the article file,
// one article a lot.
void genera(int anni, const Dimensione& d);

struct Stampo {
    qint64 dimensione;
    qint64 modificato; // ns
    qint64 inode;
    bool operator==(const Stampo&) const = default;
};

struct Istantanea {
    std::map<QString, QByteArray> contenuto; // the files the operation may change
    std::map<QString, Stampo> stampi;        // every file
};

// Every file of the data folder (the journal and the facts aside) by size, time
// and inode, and the bytes of those that are not another year's.
Istantanea istantanea(const QString& base, const QStringList& altriAnni);

// The record size of a data file, from its name.
qsizetype recordOf(const QString& p);

// The least a writer of whole records must write to turn one state into the
// other: per file, the records from the first difference to the end when the
// size changed (they all move), else the records that differ. With `perFile`,
// that of each file too.
qint64 daCambiare(const Istantanea& prima, const Istantanea& dopo, std::map<QString, qint64>* perFile = nullptr);

// 1,234,567 and 1.23 MB.
QString migliaia(std::int64_t n);
QString mega(std::int64_t n);

} // namespace bench
