#pragma once

// The parties of a brewery of realistic size for the benchmarks of the party
// forms: the index "DITTE.DAT" of CARTELLA_DITTE in name order, and for each party
// its legal seat <id>.DTT and its operating seats <id>.SOP, every text as the
// editor stores it (blank-filled). Towns and names come from short lists, so a
// filter finds a known share: no party of the index is in Milano and one party in
// 8 has its second operating seat there ("MIL" reads every operating-seat file);
// one name in 16 holds "BIRRERIA".
//
// Also the reference the targets are set against: every file of the parties read
// once, streamed through one reused block.

#include <QString>

#include <cstdint>
#include <vector>

namespace bench {

struct ArchivioDitte {
    int ditte = 5000;
    int sediPerDitta = 2;
    bool soloIndice = false; // the index alone, no seat files
};

// Writes the files straight to the disk, as a copy of a real archive would be
// (no journal): CARTELLA_DITTE must be set and exist.
void GENERA_ARCHIVIO_DITTE(const ArchivioDitte& archivio);

// The index and every legal-seat and operating-seat file of the parties folder.
QString fileIndiceDitte();
std::vector<QString> fileSediDitte();

} // namespace bench
