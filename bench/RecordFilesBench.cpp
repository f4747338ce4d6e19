// Times the record routines on files of a brewery of realistic size: a movement
// journal of 200,000 movements (88 MB), a stock file of 20,000 lots and a party
// file of 5,000 parties. Each time is the median of several runs, given as a
// ratio to reading the same file once in the same run, streamed through one
// reused block of a megabyte: the cost of the bytes themselves, and what the
// targets are set against (a find by id or any full scan within twice that, a
// change within three times; a find by id reads its record alone once the
// process has indexed the file, and indexes it again in one pass after another
// workstation's write). Reading the file whole into fresh memory is
// shown beside it for information. The last rows do the journal's work in
// streamed passes, to show what it could cost.
//
// Usage: bench_record_files [runs]

#include "StreamedRead.h"
#include "support/DatiDiProva.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"

#include "platform/files/FileFacts.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

using files::joinPath;

namespace {

constexpr int kMovimenti = 200000;
constexpr int kLotti = 20000;
constexpr int kLottiPerArticolo = 20;
constexpr int kDitte = 5000;

int g_runs = 7;

double seconds(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Median time of `work`; `restore`, untimed, puts the file back after each run.
double timed(const std::function<void()>& work, const std::function<void()>& restore = {})
{
    std::vector<double> t;
    for (int i = 0; i < g_runs; ++i) {
        t.push_back(seconds(work));
        if (restore)
            restore();
    }
    return median(t);
}

// Two ways of reading a file once: streamed through one reused block, the
// reference, and into fresh memory whole, as the routines used to read it.
struct Reads {
    double streamed;
    double whole;
};

template <class R>
Reads readOnce(const QString& path)
{
    Reads r;
    std::vector<char> block;
    r.streamed = timed([&] {
        if (bench::streamFile(path, block) != files::fileSize(path))
            std::abort();
    });
    r.whole = timed([&] {
        if (files::readRecords<R>(path).empty())
            std::abort();
    });
    return r;
}

QString codice(int articolo)
{
    return QStringLiteral("ART%1").arg(articolo, 5, 10, QLatin1Char('0'));
}

REC_ARTICOLO articolo(int id, int numeroArticolo)
{
    REC_ARTICOLO a = dati::nuovo<REC_ARTICOLO>();
    a.ID = id;
    a.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
    a.CODICE = codice(numeroArticolo);
    a.TIPO_BIRRA = QStringLiteral("Blanche");
    a.DESCRIZIONE = QStringLiteral("Birra artigianale in bottiglia da 33 cl, articolo %1").arg(numeroArticolo);
    a.UNITA_MISURA = QStringLiteral("PZ");
    RIEMPI_SPAZI(a);
    return a;
}

void generate(const QString& movimenti, const QString& giacenze, const QString& ditte)
{
    std::vector<REC_ARTICOLO> codifiche;
    for (int i = 0; i < kLotti / kLottiPerArticolo; ++i)
        codifiche.push_back(articolo(i + 1, i));
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")), codifiche);

    std::vector<REC_ARTICOLO> mov;
    mov.reserve(kMovimenti);
    for (int i = 0; i < kMovimenti; ++i) {
        REC_ARTICOLO m = codifiche[static_cast<std::size_t>(i % codifiche.size())];
        m.ID = i + 1;
        m.DATA = 45292 + i / 600; // about 600 movements a day through 2024
        m.QUANTITA = 24;
        m.TIPO_MOVIMENTO = 2;
        m.LOTTO = QStringLiteral("L%1").arg(i % 5000, 6, 10, QLatin1Char('0'));
        m.EAN13 = QStringLiteral("S");
        RIEMPI_SPAZI(m);
        mov.push_back(m);
    }
    files::writeRecords(movimenti, mov);

    std::vector<REC_ARTICOLO> lotti;
    for (int i = 0; i < kLotti; ++i) {
        REC_ARTICOLO l = codifiche[static_cast<std::size_t>(i / kLottiPerArticolo)];
        l.ID = i + 1;
        l.LOTTO = QStringLiteral("L%1").arg(i % kLottiPerArticolo, 4, 10, QLatin1Char('0'));
        l.SCADENZA = 45292 + 10 * (i % kLottiPerArticolo);
        l.QUANTITA = 100;
        RIEMPI_SPAZI(l);
        lotti.push_back(l);
    }
    files::writeRecords(giacenze, lotti);

    std::vector<REC_DITTA> elenco;
    for (int i = 0; i < kDitte; ++i) {
        REC_DITTA d = dati::nuovo<REC_DITTA>();
        d.ID = i + 1;
        d.CLIENT = 1;
        d.RAGSOC = QStringLiteral("Ditta %1 S.r.l.").arg(i, 5, 10, QLatin1Char('0'));
        d.LOCALI = QStringLiteral("Bergamo");
        RIEMPI_SPAZI_DITTA(d);
        elenco.push_back(d);
    }
    files::writeRecords(ditte, elenco);
}

// ---- The same work in streamed passes: a sketch of what the routines could cost
// if they went through the file block by block instead of holding it whole. ----

class Streamed {
public:
    explicit Streamed(std::size_t recordSize)
        : m_recordSize(recordSize)
        , m_block((1 << 20) / recordSize * recordSize)
    {
    }

    // Visits the records block by block until `visit(index, record)` returns false.
    void scan(const QString& path, const std::function<bool(std::int64_t, const char*)>& visit)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        std::int64_t index = 0;
        for (ssize_t n; (n = ::read(fd, m_block.data(), m_block.size())) > 0;) {
            for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(m_recordSize))
                if (!visit(index++, m_block.data() + at)) {
                    ::close(fd);
                    return;
                }
        }
        ::close(fd);
    }

    // Writes the file again beside the old one with `record` put at `index` (or the
    // record at `index` left out when `record` is null), keeps the old one as a
    // backup link and renames the new one over it, as the journaled rewrite does.
    void rewrite(const QString& path, std::int64_t index, const char* record)
    {
        const QByteArray name = QFile::encodeName(path);
        const QByteArray temp = name + ".~new", backup = name + ".~undo";
        const int in = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        const std::int64_t cut = index * static_cast<std::int64_t>(m_recordSize);
        copy(in, 0, cut, out);
        if (record) {
            if (::write(out, record, m_recordSize) != static_cast<ssize_t>(m_recordSize))
                std::abort();
            copy(in, cut, -1, out);
        } else {
            copy(in, cut + static_cast<std::int64_t>(m_recordSize), -1, out);
        }
        ::close(in);
        ::close(out);
        if (::link(name.constData(), backup.constData()) != 0 || ::rename(temp.constData(), name.constData()) != 0)
            std::abort();
        ::unlink(backup.constData());
    }

private:
    void copy(int in, std::int64_t from, std::int64_t size, int out)
    {
        while (size != 0) {
            const std::size_t want = size < 0 ? m_block.size() : std::min<std::size_t>(m_block.size(), size);
            const ssize_t n = ::pread(in, m_block.data(), want, from);
            if (n <= 0)
                return;
            if (::write(out, m_block.data(), static_cast<std::size_t>(n)) != n)
                std::abort();
            from += n;
            if (size > 0)
                size -= n;
        }
    }

    std::size_t m_recordSize;
    std::vector<char> m_block;
};

// ---- The file format's floor of a change that moves a file's tail ----
//
// A record inserted or removed before the end moves every record after it. The
// least a crash-safe change can do is read that tail once and write it once, and
// keep the old one until the change is whole; with plain system calls that is one
// of two ways, whichever costs less for the place of the change:
//  - anew: the file written again into a new file beside it (the records before
//    the change copied too), the old one kept by a link, the new one renamed over it;
//  - in place: the old tail read once, kept in a file of its own (as a journal keeps
//    it), and written back where it now stands.
// Each way is measured on a twin of the file, put back (untimed) after each run.
class TailFloor {
public:
    TailFloor(const QString& path, std::size_t recordSize)
        : m_recordSize(recordSize)
        , m_twin(QFile::encodeName(path) + ".~floor")
        , m_block(1 << 20)
    {
        if (!QFile::copy(path, QFile::decodeName(m_twin)))
            std::abort();
    }
    ~TailFloor() { ::unlink(m_twin.constData()); }

    // The median time of inserting a record at `index`, and of removing it again.
    struct Times {
        double insert;
        double remove;
    };
    Times atIndex(std::int64_t index)
    {
        std::vector<char> record(m_recordSize, 'F');
        const auto cut = static_cast<off_t>(index) * static_cast<off_t>(m_recordSize);
        std::vector<double> in[2], out[2];
        for (int i = 0; i < g_runs; ++i) {
            in[0].push_back(seconds([&] { anew(cut, record.data()); }));
            out[0].push_back(seconds([&] { anew(cut, nullptr); }));
            in[1].push_back(seconds([&] { inPlace(cut, record.data()); }));
            out[1].push_back(seconds([&] { inPlace(cut, nullptr); }));
        }
        return {std::min(median(in[0]), median(in[1])), std::min(median(out[0]), median(out[1]))};
    }

private:
    // Copies [from, from + size) of `in` to the end of `out`, through one reused block.
    void copy(int in, off_t from, off_t size, int out)
    {
        while (size > 0) {
            const ssize_t n = ::pread(in, m_block.data(), std::min<off_t>(size, off_t(m_block.size())), from);
            if (n <= 0 || ::write(out, m_block.data(), std::size_t(n)) != n)
                std::abort();
            from += n;
            size -= n;
        }
    }

    // `record` inserted at byte `cut`, or (null) the record there removed.
    void anew(off_t cut, const char* record)
    {
        const QByteArray temp = m_twin + ".~new", backup = m_twin + ".~undo";
        const int in = ::open(m_twin.constData(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        struct stat st;
        if (in < 0 || out < 0 || ::fstat(in, &st) != 0)
            std::abort();
        const auto rs = static_cast<off_t>(m_recordSize);
        copy(in, 0, cut, out);
        if (record && ::write(out, record, m_recordSize) != ssize_t(m_recordSize))
            std::abort();
        const off_t rest = record ? cut : cut + rs;
        copy(in, rest, st.st_size - rest, out);
        ::close(in);
        ::close(out);
        if (::link(m_twin.constData(), backup.constData()) != 0 || ::rename(temp.constData(), m_twin.constData()) != 0)
            std::abort();
        ::unlink(backup.constData());
    }

    void inPlace(off_t cut, const char* record)
    {
        const QByteArray kept = m_twin + ".~kept";
        const int f = ::open(m_twin.constData(), O_RDWR | O_CLOEXEC);
        const int k = ::open(kept.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        struct stat st;
        if (f < 0 || k < 0 || ::fstat(f, &st) != 0)
            std::abort();
        const auto rs = static_cast<off_t>(m_recordSize);
        const off_t from = record ? cut : cut + rs; // the old tail that moves
        const auto tail = static_cast<std::size_t>(st.st_size - from);
        if (m_tail.size() < tail)
            m_tail.resize(tail);
        if (::pread(f, m_tail.data(), tail, from) != ssize_t(tail)
            || ::write(k, m_tail.data(), tail) != ssize_t(tail))
            std::abort();
        ::close(k);
        if (record) {
            if (::pwrite(f, m_tail.data(), tail, cut + rs) != ssize_t(tail)
                || ::pwrite(f, record, m_recordSize, cut) != ssize_t(m_recordSize))
                std::abort();
        } else if (::pwrite(f, m_tail.data(), tail, cut) != ssize_t(tail) || ::ftruncate(f, st.st_size - rs) != 0) {
            std::abort();
        }
        ::close(f);
        ::unlink(kept.constData());
    }

    std::size_t m_recordSize;
    QByteArray m_twin;
    std::vector<char> m_block;
    std::vector<char> m_tail; // kept for the next run: no fresh memory in the timing
};

// The index of the record with the id, read from the disk.
template <class R>
std::int64_t posto(const QString& path, std::int32_t id)
{
    const std::vector<R> all = files::readRecords<R>(path);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (dati::idOf(all[i]) == id)
            return static_cast<std::int64_t>(i);
    }
    std::abort();
}

std::int32_t idAt(const char* record)
{
    std::int32_t id;
    std::memcpy(&id, record, sizeof id);
    return id;
}

struct Row {
    const char* operation;
    double time;
    Reads read;
    double target;
    double floor = 0; // the file format's floor of a change that moves the tail
};

void print(const std::vector<Row>& rows)
{
    std::printf("%-46s %9s | %9s %7s %7s | %9s %7s | %9s %10s\n", "operation", "ms", "stream ms", "ratio", "target",
                "whole ms", "ratio", "floor ms", "time/floor");
    for (const Row& r : rows) {
        const double streamed = r.time / r.read.streamed;
        std::printf("%-46s %9.2f | %9.2f %6.2f%s %6.1fx | %9.2f %7.2f", r.operation, r.time * 1e3,
                    r.read.streamed * 1e3, streamed, streamed <= r.target ? " " : "!", r.target, r.read.whole * 1e3,
                    r.time / r.read.whole);
        std::string floor = "-";
        if (r.floor > 0) {
            floor = "time/floor " + bench::ratio(r.time / r.floor, r.target) + " (" + bench::atMost(r.target) + ")";
            std::printf(" | %9.2f %10s", r.floor * 1e3, bench::ratio(r.time / r.floor, r.target).c_str());
        }
        std::printf("\n");
        bench::printResult({.operation = r.operation, .reference = "stream of the file", .target = bench::atMost(r.target),
                            .at1x = bench::ratio(streamed, r.target), .floor = floor});
    }
    std::printf("\n(ratio: to streaming the file once through a 1 MB block; ! = target missed. "
                "whole: to reading it whole into fresh memory, for information. floor: the tail the change moves,\n"
                " read and written once, as safely as the unit of work writes it, the cheaper of a new file renamed\n"
                " over the old and the old tail kept aside while the new one is written in place)\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_runs = std::max(1, std::atoi(argv[1]));

    QTemporaryDir dir;
    // As in the program: every change is journaled beside the shared data, so that
    // a crash can be undone, and what the routines know of the files without a scan
    // is kept for this workstation.
    bench::PREPARA_CARTELLE(dir.path());

    const QString movimenti = FILE_MOVIMENTI(QStringLiteral("2024"), CODICE_DEPOSITO::PRINCIPALE);
    const QString giacenze = FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE);
    const QString ditte = joinPath(CARTELLA_DITTE, QStringLiteral("DITTE.DAT"));
    generate(movimenti, giacenze, ditte);
    std::printf("%d runs each; journal %.1f MB, stock %.1f MB, parties %.1f MB\n\n", g_runs,
                files::fileSize(movimenti) / 1e6, files::fileSize(giacenze) / 1e6, files::fileSize(ditte) / 1e6);

    std::vector<Row> rows;

    // The movement journal.
    const Reads leggiMov = readOnce<REC_ARTICOLO>(movimenti);
    rows.push_back({"journal: find by id of the last movement",
                    timed([&] {
                        if (!dati::CERCA_ARTICOLO_PER_ID(kMovimenti, movimenti))
                            std::abort();
                    }),
                    leggiMov, 2});
    // Another workstation's write changes the journal's time: the next find
    // indexes it again, in one pass.
    std::int64_t tocco = 1'700'000'000;
    const auto scritto = [&](const QString& path) {
        ++tocco;
        const timespec t[2] = {{static_cast<time_t>(tocco), 0}, {static_cast<time_t>(tocco), 0}};
        if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, 0) != 0)
            std::abort();
    };
    scritto(movimenti);
    rows.push_back({"journal: find by id after another's write",
                    timed(
                        [&] {
                            if (!dati::CERCA_ARTICOLO_PER_ID(kMovimenti / 2, movimenti))
                                std::abort();
                        },
                        [&] { scritto(movimenti); }),
                    leggiMov, 2});

    REC_ARTICOLO nuovo = articolo(0, 7);
    nuovo.LOTTO = QStringLiteral("NUOVO");
    std::vector<double> inserimenti, cancellazioni;
    for (int i = 0; i < g_runs; ++i) {
        REC_ARTICOLO primo = nuovo;
        primo.DATA = 45000; // before every movement
        std::int32_t id = 0;
        inserimenti.push_back(seconds([&] { id = dati::INSERISCI_PER_DATA(movimenti, primo).ID; }));
        cancellazioni.push_back(seconds([&] { CANCELLA_PER_ID(id, movimenti); }));
    }
    // At the start the tail is the whole journal.
    const TailFloor::Times pavimentoMov = TailFloor(movimenti, sizeof(REC_ARTICOLO)).atIndex(0);
    rows.push_back({"journal: INSERISCI_PER_DATA at the start", median(inserimenti), leggiMov, 3, pavimentoMov.insert});
    rows.push_back({"journal: CANCELLA_PER_ID at the start", median(cancellazioni), leggiMov, 3, pavimentoMov.remove});

    std::int32_t ultimo = 0;
    rows.push_back({"journal: INSERISCI_PER_DATA at the end",
                    timed(
                        [&] {
                            REC_ARTICOLO dopo = nuovo;
                            dopo.DATA = 46000; // after every movement
                            ultimo = dati::INSERISCI_PER_DATA(movimenti, dopo).ID;
                        },
                        [&] { CANCELLA_PER_ID(ultimo, movimenti); }),
                    leggiMov, 3});

    // The stock file.
    const Reads leggiGiac = readOnce<REC_ARTICOLO>(giacenze);
    rows.push_back({"stock: AGGIORNA_GIACENZA of an existing lot",
                    timed([&] {
                        MOVIMENTO_GIACENZA = articolo(0, kLotti / kLottiPerArticolo / 2);
                        MOVIMENTO_GIACENZA.LOTTO = QStringLiteral("L0005");
                        MOVIMENTO_GIACENZA.QUANTITA = 1;
                        AGGIORNA_GIACENZA('-', giacenze);
                    }),
                    leggiGiac, 3});
    std::int64_t postoLotto = -1; // where the new lot goes
    rows.push_back({"stock: AGGIORNA_GIACENZA of a new lot",
                    timed(
                        [&] {
                            MOVIMENTO_GIACENZA = articolo(0, kLotti / kLottiPerArticolo / 2);
                            MOVIMENTO_GIACENZA.LOTTO = QStringLiteral("NUOVO");
                            MOVIMENTO_GIACENZA.SCADENZA = 45292 + 55;
                            MOVIMENTO_GIACENZA.QUANTITA = 1;
                            AGGIORNA_GIACENZA('+', giacenze);
                        },
                        [&] {
                            postoLotto = posto<REC_ARTICOLO>(giacenze, MOVIMENTO_GIACENZA.ID);
                            CANCELLA_PER_ID(MOVIMENTO_GIACENZA.ID, giacenze);
                        }),
                    leggiGiac, 3, TailFloor(giacenze, sizeof(REC_ARTICOLO)).atIndex(postoLotto).insert});

    // The party file.
    const Reads leggiDitte = readOnce<REC_DITTA>(ditte);
    rows.push_back({"parties: find by id of the last party",
                    timed([&] {
                        std::int32_t posizione = 0;
                        if (!CERCA_DITTA_PER_ID(kDitte, ditte, posizione))
                            std::abort();
                    }),
                    leggiDitte, 2});
    std::int32_t nuovaDitta = 0;
    std::int64_t postoDitta = -1;
    rows.push_back({"parties: INSERISCI_DITTA in the middle",
                    timed(
                        [&] {
                            REC_DITTA d = dati::nuovo<REC_DITTA>();
                            d.RAGSOC = QStringLiteral("Ditta 02500 bis");
                            nuovaDitta = dati::INSERISCI_DITTA(ditte, d).ID;
                        },
                        [&] {
                            postoDitta = posto<REC_DITTA>(ditte, nuovaDitta);
                            BloccoFile blocco(ditte);
                            CANCELLA_DITTA_PER_ID(nuovaDitta, ditte);
                        }),
                    leggiDitte, 3, TailFloor(ditte, sizeof(REC_DITTA)).atIndex(postoDitta).insert});

    // The journal again, in streamed passes.
    Streamed streamed(sizeof(REC_ARTICOLO));
    rows.push_back({"streamed: find by id of the last movement",
                    timed([&] {
                        bool found = false;
                        streamed.scan(movimenti, [&](std::int64_t, const char* r) {
                            found = idAt(r) == kMovimenti;
                            return !found;
                        });
                        if (!found)
                            std::abort();
                    }),
                    leggiMov, 2});
    std::vector<double> inseriti, tolti;
    for (int i = 0; i < g_runs; ++i) {
        REC_ARTICOLO primo = nuovo;
        primo.DATA = 45000;
        inseriti.push_back(seconds([&] {
            // one pass for the highest id and the place, then the rewrite
            std::int32_t massimo = 0;
            std::int64_t posto = -1;
            streamed.scan(movimenti, [&](std::int64_t index, const char* r) {
                massimo = std::max(massimo, idAt(r));
                double data;
                std::memcpy(&data, r + offsetof(REC_ARTICOLO, DATA), sizeof data);
                if (posto < 0 && data > primo.DATA)
                    posto = index;
                return true;
            });
            primo.ID = massimo + 1;
            streamed.rewrite(movimenti, posto, reinterpret_cast<const char*>(&primo));
        }));
        tolti.push_back(seconds([&] {
            std::int64_t posto = -1;
            streamed.scan(movimenti, [&](std::int64_t index, const char* r) {
                if (idAt(r) != primo.ID)
                    return true;
                posto = index;
                return false;
            });
            streamed.rewrite(movimenti, posto, nullptr);
        }));
    }
    rows.push_back({"streamed: insert by date at the start", median(inseriti), leggiMov, 3, pavimentoMov.insert});
    rows.push_back({"streamed: insert by date at the end",
                    timed(
                        [&] {
                            REC_ARTICOLO dopo = nuovo;
                            dopo.DATA = 46000;
                            std::int32_t massimo = 0;
                            streamed.scan(movimenti, [&](std::int64_t, const char* r) {
                                massimo = std::max(massimo, idAt(r));
                                return true;
                            });
                            dopo.ID = massimo + 1;
                            const int fd = ::open(QFile::encodeName(movimenti).constData(), O_WRONLY | O_APPEND);
                            if (::write(fd, &dopo, sizeof dopo) != static_cast<ssize_t>(sizeof dopo))
                                std::abort();
                            ::close(fd);
                        },
                        [&] {
                            if (::truncate(QFile::encodeName(movimenti).constData(), files::fileSize(movimenti)
                                                                                        - static_cast<off_t>(sizeof(REC_ARTICOLO)))
                                != 0)
                                std::abort();
                        }),
                    leggiMov, 3});
    rows.push_back({"streamed: delete by id at the start", median(tolti), leggiMov, 3, pavimentoMov.remove});

    print(rows);
    return 0;
}
