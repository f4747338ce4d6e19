// Times the detailed search of the parties on 5,000 parties with two operating
// seats each, with no filter (every party listed) and with a town filter (a few
// parties, found by their legal seat or by a seat):
// - the search: the index read, every party's legal seat and seats read and
//   matched;
// - the search as its form runs it: that, then RICERCA.DAT and RIC_DITTE.CSV
//   written and the printout prepared (the preview aside).
// Each time is the median of several runs, given as a ratio to the reference
// the target is set against: reading DITTE.DAT and every .DTT and .SOP once,
// each streamed through one reused block (the target: within twice that). The
// bytes read are those the file layer counts; the drawing of the printout on
// the recording back end, which the preview does after the search, is shown for
// information. Beside each, the format's floor (bench/PavimentoDocumenti.h):
// the same parties gathered by the simplest code, each party's legal seat and
// seats files opened and read whole and kept with it; for the run as the form
// runs it, a CSV row a seat and the parties' work file written besides.
//
// Usage: bench_ricerca_ditte [runs] [parties] [seats each]

#include "PavimentoDocumenti.h"
#include "StreamedRead.h"
#include "support/PartiesFolder.h"
#include "support/Misure.h"

#include "masterdata/URIC_DITTE_DETTAGLI.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/report/ReportOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

int g_runs = 7;

double timed(const std::function<void()>& work, const std::function<void()>& prepare = {})
{
    return bench::timed(g_runs, work, prepare);
}

// The bytes the file layer reads in one run of the work.
double megabytesRead(const std::function<void()>& work)
{
    return double(bench::bytesReadBy(work)) / 1e6;
}

// `floor`: the time of the format's floor of the same work, 0 where none is measured.
void row(const char* what, double time, double reference, double read, const QString& more, double floor = 0)
{
    std::printf("%-50s %8.1f ms  %5.2f%s %7.1f MB  %s\n", what, time * 1e3, time / reference,
                time / reference <= 2 ? " " : "!", read, qPrintable(more));
    if (floor > 0)
        std::printf("%-50s %8.1f ms  time/floor %.2f\n", "  its floor", floor * 1e3, time / floor);
    bench::printResult({.operation = what, .reference = "stream of its files", .target = bench::atMost(2),
                        .at1x = bench::ratio(time / reference, 2),
                        .floor = floor > 0 ? "time/floor " + bench::ratio(time / floor, 2) + " (<= 2)" : "-"});
}

// A party as the floor gathers it.
struct Ditta {
    REC_DITTA ditta;
    REC_SEDE legale;
    std::vector<REC_SEDE> sedi;
};

// The records of the file at `path` read whole into `bytes`; none when it is missing.
template <class R>
std::vector<R> records(const QByteArray& path, std::vector<char>& bytes)
{
    const std::string_view read = bench::pavimento_documenti::leggiTutto(path.constData(), bytes, 0);
    std::vector<R> out(read.size() / sizeof(R));
    std::memcpy(static_cast<void*>(out.data()), read.data(), out.size() * sizeof(R));
    return out;
}

// The floor of the search with no filter: the index read, each party's legal
// seat and seats files opened and read whole, the party kept with them. With
// `output`, as the form runs it: a CSV row a seat and the parties' records
// written as a work file besides.
std::size_t floorOfSearch(bool output, std::vector<char>& block)
{
    std::vector<Ditta> found;
    const QString folder = CARTELLA_DITTE + QLatin1Char('/');
    const QByteArray encoded = QFile::encodeName(folder);
    std::vector<char> bytes;
    bench::forEachRecord<REC_DITTA>(folder + QStringLiteral("DITTE.DAT"), block, [&](const REC_DITTA& d) {
        Ditta& p = found.emplace_back();
        p.ditta = d;
        char path[4096];
        std::snprintf(path, sizeof path, "%s%d.DTT", encoded.constData(), d.ID);
        const std::vector<REC_SEDE> legal = records<REC_SEDE>(path, bytes);
        if (!legal.empty())
            p.legale = legal.front();
        std::snprintf(path, sizeof path, "%s%d.SOP", encoded.constData(), d.ID);
        p.sedi = records<REC_SEDE>(path, bytes);
    });
    if (!output)
        return found.size();
    std::string csv;
    std::vector<REC_DITTA> parties;
    for (const Ditta& p : found) {
        parties.push_back(p.ditta);
        for (const REC_SEDE* seat = &p.legale; seat;
             seat = seat == &p.legale ? (p.sedi.empty() ? nullptr : p.sedi.data())
                                      : (seat + 1 == p.sedi.data() + p.sedi.size() ? nullptr : seat + 1)) {
            bench::RigaCsv(csv)
                .testo(p.ditta.RAGSOC.trimmedBytes())
                .testo(seat->RAGSOC.trimmedBytes())
                .testo(seat->INDIRI.trimmedBytes())
                .testo(seat->PARIVA.trimmedBytes())
                .fine();
        }
    }
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_RICERCA.DAT")), parties);
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_RIC_DITTE.CSV")), csv.data(), csv.size());
    return found.size();
}

// Generates the folder and prints the rows of one data set.
void measure(int parties, int seats, bool seatFiles)
{
    QTemporaryDir folder(files::joinPath(QDir::tempPath(), QStringLiteral("bench_ricerca_ditte-XXXXXX")));
    if (!folder.isValid())
        std::abort();
    bench::useDataFolder(QFileInfo(folder.path()).canonicalFilePath());
    const bench::PartiesFolder data = bench::writePartiesFolder(parties, seats, seatFiles);
    if (seatFiles)
        std::printf("%d parties with %d operating seats each", parties, seats);
    else
        std::printf("%d parties without a file of operating seats", parties);
    std::printf(": DITTE.DAT and %lld files, %.1f MB\n", static_cast<long long>(data.files.size()),
                data.bytes / 1e6);

    std::vector<char> block;
    const double reference = timed([&] {
        std::int64_t bytes = bench::streamFile(data.index, block);
        for (const QString& f : data.files)
            bytes += bench::streamFile(f, block);
        if (bytes != data.bytes)
            std::abort();
    });
    row("reference: DITTE.DAT, every .DTT and .SOP once", reference, reference, data.bytes / 1e6, {});

    FiltriDitte town;
    town.LOCALI = QStringLiteral("RARA");
    const struct {
        const char* search;
        FiltriDitte filters;
    } cases[] = {{"search, no filter", {}}, {"search, a town (legal seat or seat)", town}};
    for (const auto& c : cases) {
        std::vector<DittaConSedi> found;
        const auto search = [&] { found = dati::CERCA_DITTE_DETTAGLI(c.filters); };
        const bool noFilter = c.filters.LOCALI.isEmpty();
        // as the other benchmarks' first round: the first run meets the files
        // and the memory for the first time, and is not counted
        search();
        const double searchTime = timed(search);
        const double searchRead = megabytesRead(search);
        row(c.search, searchTime, reference, searchRead, QStringLiteral("%1 parties").arg(found.size()),
            noFilter ? timed([&] { floorOfSearch(false, block); }) : 0);

        std::unique_ptr<StampaDitteDettagli> printout;
        const auto run = [&] {
            FileCsv csv;
            printout = RICERCA_DITTE_DETTAGLI(c.filters, csv, QDateTime::currentDateTime());
            csv.salva(QStringLiteral("RIC_DITTE.CSV"));
        };
        const double runTime = timed(run);
        const double runRead = megabytesRead(run);
        row("  as the form runs it", runTime, reference, runRead,
            QStringLiteral("RIC_DITTE.CSV %1 MB").arg(QFileInfo(PERCORSO_RIC_DITTE()).size() / 1e6, 0, 'f', 2),
            noFilter ? timed([&] { floorOfSearch(true, block); }) : 0);
        const double drawing = bench::seconds([&] { report::render(*printout); });
        std::printf("%-50s %8.1f ms  (for information)\n", "  its printout drawn", drawing * 1e3);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv); // the printout measures its texts in real fonts
    g_runs = bench::argument(argc, argv, 1, 7);
    const int parties = bench::argument(argc, argv, 2, 5000);
    const int seats = bench::argument(argc, argv, 3, 2, 0);
    std::printf("median of %d runs; ratio to the reference, target 2; MB read as the file layer counts them "
                "(the run as the form runs it also reads the RICERCA.DAT and RIC_DITTE.CSV it replaces)\n\n",
                g_runs);
    measure(parties, seats, true);
    measure(parties, 0, false);
    return 0;
}
