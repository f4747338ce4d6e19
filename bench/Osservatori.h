#pragma once

// What a benchmark sees of the file layer from outside it: the program stands in
// front of the C library's open, pread, close, link, unlink, rename, renameat2
// and opendir (dlsym finds the real ones), so it sees which file every read hits, the moment
// each lock marker (a name ending in '$') is linked into place and removed, each
// folder listed and the bytes of each file before it was written.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Every pread of the process, by file.
namespace letture {

struct Tratto {
    std::int64_t inizio;
    std::int64_t fine;
};

// Starts watching, forgetting what was seen before.
void inizia();
// Stops watching: the ranges read, by file path.
std::map<std::string, std::vector<Tratto>> finisci();

// How the reads of one file covered it.
struct Copertura {
    std::int64_t letti = 0;    // bytes read
    std::int64_t distinti = 0; // bytes read at least once
    int volte = 0;             // the most times one byte was read
};

Copertura copertura(const std::vector<Tratto>& tratti);

} // namespace letture

// The lock markers taken and released.
namespace marcatori {

void inizia();

struct Tenuta {
    double secondi = 0; // first marker taken to last released
    int presi = 0;      // markers taken
    int restati = 0;    // markers still held at the end
};

Tenuta finisci();

} // namespace marcatori

// The folders listed (opened with opendir, as Qt lists them).
namespace elenchi {

void inizia();
// Stops watching: how many times each folder was listed, by path.
std::map<std::string, int> finisci();

} // namespace elenchi

// The bytes a file had before the watch's first open of it to write (or its
// first rename over it): what a writer changed, kept without reading the folder.
namespace copie {

void inizia();
// Stops watching: each file opened to write or renamed over, by path, with its
// bytes before; none for a file that was not there.
std::map<std::string, std::optional<std::string>> finisci();

} // namespace copie
