#pragma once

// What a benchmark sees of the file layer from outside it: the program stands in
// front of the C library's open, pread, close, link, unlink, rename and opendir
// (dlsym finds the real ones), so it sees which file every read hits, the moment
// each lock marker (a name ending in '$') is linked into place and removed, each
// folder listed and each folder written into.

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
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

// The folders written into: a file opened to write or created there, or renamed
// into it.
namespace scritture {

void inizia();
// Stops watching: the folders, by path.
std::set<std::string> finisci();

} // namespace scritture
