#pragma once

// What every benchmark does before it measures: a fresh data folder set up as
// the program sets it up, and data files written straight to the disk.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

// Every folder global inside `base`, the folders created; every change journaled
// beside the data, and what the routines know of the files without a scan kept
// for this workstation, as in the program.
void PREPARA_CARTELLE(const QString& base);

// Writes the bytes as they are, with no journal: the folder is new and no one
// else uses it. Written in blocks of 64 KB, as a file grown by saves.
void scriviDiretto(const QByteArray& percorso, const char* dati, std::size_t n);

template <class R>
void scriviDiretto(const QByteArray& percorso, const std::vector<R>& records)
{
    scriviDiretto(percorso, reinterpret_cast<const char*>(records.data()), records.size() * sizeof(R));
}

// Removes every file under `cartella`, the folders left in place, with several
// threads at once: a disk that discards what a removal frees (mounted with
// "discard") takes a wait for each file, and the waits of many files overlap.
void svuota(const QString& cartella);

// The reference of a target: reads each file once, whole, through `block`;
// returns the bytes read.
std::int64_t leggiUnaVolta(const std::vector<QString>& file, std::vector<char>& block);

} // namespace bench
