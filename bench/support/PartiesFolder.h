#pragma once

// A data folder of parties for the benchmarks of the party forms: the index
// "DITTE.DAT" in name order, a legal seat <id>.DTT and the operating seats
// <id>.SOP of every party, filled as the party editor leaves them (texts
// blank-filled, customers and suppliers, several towns and provinces, agents and
// price-list categories). The files are written directly, not through units of
// work, so generating thousands of parties takes well under a second.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace bench {

struct PartiesFolder {
    QString index;       // DITTE.DAT
    QStringList files;   // every .DTT and .SOP written
    std::int64_t bytes = 0; // of the index and of those files
};

// Points the folder globals at `base` (CARTELLA_BASE, CARTELLA_TEMP, the data
// folders, the journal and facts files) and creates the folders.
void useDataFolder(const QString& base);

// Writes `parties` parties with `seatsEach` operating seats each into
// CARTELLA_DITTE; with `seatFiles` false no party has a .SOP file at all, as in a
// folder whose parties never had a seat. Party n (from 1) is "DITTA nnnnn ...":
// the index is in name order and in id order at once. One party in `townEvery`
// has its legal seat in "LOCALITA RARA" and its last seat in "SEDE RARA", so a
// town filter finds a few parties, by either seat.
PartiesFolder writePartiesFolder(int parties, int seatsEach, bool seatFiles = true, int townEvery = 100);

} // namespace bench
