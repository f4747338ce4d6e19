// Registers, modifies and deletes a 20-line transfer transport document dated in
// the last month of a generated data folder; registers and deletes one dated early
// in that year, which goes before nearly all of the year's movements, and one
// dated in its middle, before half of them. It does so at
// two sizes of brewery, ten years of data each: a realistic one (2,000 documents
// and 20,000 movements a year in each of the two journals, 2,000 lots) and ten
// times that. For each operation it prints its time against streaming the files
// it read, the bytes it read and wrote against the bytes it had to change, the
// most times one byte of a file was read from the disk and how long the lock
// markers were held; then how time and hold grow from one size to the other,
// against the targets, and each back-dated registration and deletion against its
// floor: the tails of the two journals from its date on, read and written once,
// measured in the same rounds.
//
// Reads and markers are watched from outside the library (Osservatori.h): the
// benchmark sees which file every read of the file layer hits, and the moment
// each lock marker is linked into place and removed. The hold is the time from
// the first marker taken to the last one released.
//
// Each size is generated into a folder of its own under the temporary folder,
// removed when its operations are done. Each operation runs `runs` rounds. The
// first is the first time the process meets the files, and the file layer may
// learn there what spares the later rounds a scan (another workstation's write
// brings that case back): it is shown beside the others, whose median time and
// hold and last bytes are the figures. One more round, not timed, compares the
// folder before and after each operation for the bytes that had to change.
// BENCH_ROUNDS=1 prints every round.
//
// Then, on the same folder, workstations registering in turn: first one
// workstation alone, then two taking turns, each a process of its own with its
// own name, temporary folder and facts, as on the shop floor. Each registration
// after the other workstation's finds the files changed by it: the figures are
// its time and the bytes it read, against those of one workstation alone. They
// take their turns at once, and then each 60 ms after the last registration: a
// file another process wrote in the last 50 ms may be half-way through its
// write, and a work prepared on it runs again under its locks.
//
// Usage: bench_registrazione [runs=5] [years=10]

#include "CartellaBench.h"

#include "core/UGLOBALI.h"
#include "core/URECORD.h"

#include "platform/files/DayCount.h"
#include "platform/files/FileFacts.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using files::joinPath;

namespace {

using bench::Banco;
using bench::contro;
using bench::Dimensione;
using bench::kDimensioni;
using bench::Misura;

// The floor of a back-dated registration in this file format: the tail of each
// of the two journals of the year, from the first movement after `data` to the
// end, read once and written once (streamed through one reused buffer into a new
// file beside it, removed at once), in the same run as the operation.
struct Pavimento {
    std::vector<double> tempi;
    std::int64_t code = 0; // bytes of the two tails
    double tempo() const { return bench::mediana(tempi); }
};

void misuraPavimento(Pavimento& p, double data)
{
    std::vector<char> blocco(1 << 20);
    std::int64_t code = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (const std::int32_t deposito : {0, 10000}) {
        const QString percorso = FILE_MOVIMENTI(QStringLiteral("2026"), deposito);
        std::int64_t da = 0;
        {
            const files::RecordFile<REC_ARTICOLO> f(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
            da = dati::primoDopo(f, 0, f.count(), [data](const REC_ARTICOLO& r) { return r.DATA > data; })
                 * std::int64_t(sizeof(REC_ARTICOLO));
        }
        const QByteArray origine = QFile::encodeName(percorso);
        const QByteArray copia = origine + ".~pavimento";
        const int in = ::open(origine.constData(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(copia.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (in < 0 || out < 0)
            std::abort();
        for (off_t a = da;;) {
            const ssize_t n = ::pread(in, blocco.data(), blocco.size(), a);
            if (n <= 0)
                break;
            if (::pwrite(out, blocco.data(), std::size_t(n), a - da) != n)
                std::abort();
            a += n;
            code += n;
        }
        ::close(in);
        ::close(out);
        ::unlink(copia.constData());
    }
    p.tempi.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    p.code = code;
}

Pavimento g_pavimento[2];     // 1x, 10x, from the start of the year
Pavimento g_pavimentoMeta[2]; // 1x, 10x, from the middle of the year

void stampaPavimento(const char* dimensione, const Pavimento& p, const Misura& m)
{
    std::printf("  %s against its floor (%s): two tails %s, read and written once in %.1f ms; "
                "time/floor %s, written/tails %s\n",
                m.nome, dimensione, qPrintable(bench::mega(p.code)), p.tempo() * 1e3,
                qPrintable(contro(m.tempo() / p.tempo(), 3)),
                qPrintable(contro(double(m.ultimo().scritti) / double(p.code), 1.2)));
}

void stampaObiettivi(const std::vector<Misura>& uno, const std::vector<Misura>& dieci)
{
    std::printf("\ntargets (! = missed)\n");
    std::printf("%-20s %12s %12s | %-21s | %-13s | %-13s\n", "", "time 10x/1x", "hold 10x/1x",
                "read/(1MB+4xchanged)", "reads of one", "written/");
    std::printf("%-20s %12s %12s | %-21s | %-13s | %-13s\n", "operation", "<= 1.5", "<= 2", "<= 1    1x     10x",
                "<= 1  1x 10x", "changed <= 2");
    auto budget = [](const Misura& m) { return double(m.ultimo().letti) / (1e6 + 4.0 * double(m.cambiati)); };
    for (std::size_t i = 0; i < uno.size(); ++i) {
        const Misura& a = uno[i];
        const Misura& b = dieci[i];
        const double tempo = b.tempo() / a.tempo();
        const double tenuta = a.tenuta() > 0 ? b.tenuta() / a.tenuta() : 0;
        const QString colonnaTempo = a.meseCorrente ? contro(tempo, 1.5) : QStringLiteral("%1  ").arg(tempo, 0, 'f', 2);
        std::printf("%-20s %12s %12s | %10s %10s | %6d%s %4d%s | %6s %6s\n", a.nome, qPrintable(colonnaTempo),
                    qPrintable(contro(tenuta, 2)), qPrintable(contro(budget(a), 1)), qPrintable(contro(budget(b), 1)),
                    a.ultimo().piuLetture, a.ultimo().piuLetture <= 1 ? " " : "!", b.ultimo().piuLetture,
                    b.ultimo().piuLetture <= 1 ? " " : "!", qPrintable(contro(a.scrittiSuCambiati(), 2)),
                    qPrintable(contro(b.scrittiSuCambiati(), 2)));
    }
    std::printf("(time 10x/1x is a target for the current-month operations only; a back-dated register must move\n"
                " ten times the bytes at 10x)\n");
    for (std::size_t i = 3; i < uno.size(); ++i) {
        const Pavimento* p = i < 5 ? g_pavimento : g_pavimentoMeta;
        stampaPavimento("1x", p[0], uno[i]);
        stampaPavimento("10x", p[1], dieci[i]);
    }
}

// ---- Workstations registering in turn ----

// One registration, as the workstation's process measured it.
struct Turno {
    double tempo = 0;
    std::int64_t letti = 0;
    bool ok = false;
};

// How the workstations take their turns.
struct Modo {
    const char* nome;
    int postazioni;
    int pausaMs; // from the turn passed to the registration, not timed
};
// Each way of two workstations follows the way of one workstation it is weighed against.
constexpr Modo kModi[] = {
    {"one at once", 1, 0}, {"two at once", 2, 0}, {"one 60 ms apart", 1, 60}, {"two 60 ms apart", 2, 60}};
constexpr std::size_t kNumModi = std::size(kModi);

// `registrazioni` registrations dated `data`, made in turn by the workstations
// of `modo`, each a process of its own: the turn goes round through a pipe a
// workstation. Returns them in the order made.
std::vector<Turno> inTurno(const Modo& modo, int registrazioni, double data, int lotti)
{
    const int postazioni = modo.postazioni;
    std::vector<std::array<int, 2>> turni(static_cast<std::size_t>(postazioni));
    int esiti[2];
    for (auto& t : turni) {
        if (::pipe(t.data()) != 0)
            std::abort();
    }
    if (::pipe(esiti) != 0)
        std::abort();
    std::vector<pid_t> figli;
    for (int p = 0; p < postazioni; ++p) {
        const pid_t figlio = ::fork();
        if (figlio < 0)
            std::abort();
        if (figlio == 0) {
            qputenv("TORVENAL_POSTAZIONE", QByteArray("TURNO") + QByteArray::number(p));
            CARTELLA_TEMP = joinPath(CARTELLA_BASE, QStringLiteral("TEMP_%1_%2_%3").arg(postazioni).arg(modo.pausaMs).arg(p));
            files::ensureFolderTree(CARTELLA_TEMP);
            files::setFactsFile(joinPath(CARTELLA_TEMP, bench::kFatti));
            const auto& mio = turni[static_cast<std::size_t>(p)];
            const auto& prossimo = turni[static_cast<std::size_t>((p + 1) % postazioni)];
            for (int k = p; k < registrazioni; k += postazioni) {
                char via = 0;
                if (::read(mio[0], &via, 1) != 1)
                    ::_exit(2);
                std::this_thread::sleep_for(std::chrono::milliseconds(modo.pausaMs));
                bench::componiTrasferimento(data, 5, lotti);
                AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
                files::resetIoStats();
                Turno t;
                const auto t0 = std::chrono::steady_clock::now();
                t.ok = REGISTRA_DOCUMENTO_CON_MOVIMENTI();
                t.tempo = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                t.letti = files::ioStats().bytesRead;
                if (::write(esiti[1], &t, sizeof t) != sizeof t || ::write(prossimo[1], &via, 1) != 1)
                    ::_exit(3);
            }
            ::_exit(0);
        }
        figli.push_back(figlio);
    }
    const char via = 'x';
    if (::write(turni[0][1], &via, 1) != 1)
        std::abort();
    std::vector<Turno> fatti(static_cast<std::size_t>(registrazioni));
    for (Turno& t : fatti) {
        if (::read(esiti[0], &t, sizeof t) != sizeof t) // smaller than a pipe's atomic write
            std::abort();
    }
    for (pid_t f : figli)
        ::waitpid(f, nullptr, 0);
    for (auto& t : turni) {
        ::close(t[0]);
        ::close(t[1]);
    }
    ::close(esiti[0]);
    ::close(esiti[1]);
    return fatti;
}

// Each way of taking turns: the median time and bytes read of the
// registrations after each workstation's first (its first meeting with the
// files), and the most bytes one of them read.
struct Confronto {
    const char* dimensione;
    double tempo[kNumModi] = {};
    double letti[kNumModi] = {};
    double piuLetti[kNumModi] = {};
    bool ok = true;
};

Confronto registraInTurno(const char* dimensione, int giri, double data, int lotti)
{
    Confronto c{dimensione};
    for (std::size_t k = 0; k < kNumModi; ++k) {
        const Modo& modo = kModi[k];
        const std::vector<Turno> fatti = inTurno(modo, 4 * giri + 2, data, lotti);
        std::vector<double> tempi, letti;
        for (std::size_t i = static_cast<std::size_t>(modo.postazioni); i < fatti.size(); ++i) {
            tempi.push_back(fatti[i].tempo);
            letti.push_back(double(fatti[i].letti));
        }
        c.tempo[k] = bench::mediana(tempi);
        c.letti[k] = bench::mediana(letti);
        c.piuLetti[k] = *std::max_element(letti.begin(), letti.end());
        c.ok = c.ok && std::all_of(fatti.begin(), fatti.end(), [](const Turno& t) { return t.ok; });
        if (qEnvironmentVariableIsSet("BENCH_ROUNDS")) {
            for (std::size_t i = 0; i < fatti.size(); ++i)
                std::printf("  %s, registration %zu (workstation %zu) %9.1f ms  read %13lld B\n", modo.nome, i + 1,
                            i % static_cast<std::size_t>(modo.postazioni) + 1, fatti[i].tempo * 1e3,
                            static_cast<long long>(fatti[i].letti));
        }
    }
    return c;
}

std::vector<Confronto>& confronti()
{
    static std::vector<Confronto> c;
    return c;
}

void stampaTurni()
{
    std::printf("\nregistrations in turn (current month; after each workstation's first: median time and bytes "
                "read, most bytes read)\n");
    std::printf("%-5s %-16s %10s %12s %12s | %-18s %-12s\n", "size", "workstations", "time ms", "read MB",
                "most MB", "two/one <= 2", "read < 2 MB");
    for (const Confronto& c : confronti()) {
        for (std::size_t k = 0; k < kNumModi; ++k) {
            std::printf("%-5s %-16s %10.1f %12.3f %12.3f |", c.dimensione, kModi[k].nome, c.tempo[k] * 1e3,
                        c.letti[k] / 1e6, c.piuLetti[k] / 1e6);
            if (kModi[k].postazioni > 1)
                std::printf(" %-18s %-12s", qPrintable(contro(c.tempo[k] / c.tempo[k - 1], 2)),
                            qPrintable(contro(c.piuLetti[k] / 2e6, 1)));
            std::printf("\n");
        }
        if (!c.ok)
            std::printf("  a registration in turn FAILED\n");
    }
    std::printf("(read < 2 MB: the most bytes a registration of the two read, over 2 MB; at once, each registration\n"
                " finds files written less than 50 ms ago, which may be half-way through a write: its work, prepared\n"
                " without locks, runs again under them)\n");
}

std::vector<Misura> esegui(const Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_registrazione"), anni, d);
    Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const double ultimoMese = *files::parseDayCount(QStringLiteral("30/12/2026"));
    const double inizioAnno = *files::parseDayCount(QStringLiteral("05/01/2026"));
    const double metaAnno = *files::parseDayCount(QStringLiteral("01/07/2026"));
    std::vector<Misura> misure = {
        {"register", true},
        {"modify", true},
        {"delete", true},
        {"back-dated register", false},
        {"back-dated delete", false},
        {"mid-year register", false},
        {"mid-year delete", false},
    };
    const int grande = d.movimenti > kDimensioni[0].movimenti ? 1 : 0;
    bench::eseguiGiri(giri, [&](bool pesa) {
        bench::componiTrasferimento(ultimoMese, 5, d.lotti);
        AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
        banco.misura(misure[0], [] { return REGISTRA_DOCUMENTO_CON_MOVIMENTI(); }, pesa);

        bench::scegliUltimoTrasferimento(ultimoMese);
        bench::componiTrasferimento(ultimoMese, 7, d.lotti);
        banco.misura(misure[1], [] { return CONFERMA_DOCUMENTO(true); }, pesa);

        bench::scegliUltimoTrasferimento(ultimoMese);
        DOCUMENTO = DOCUMENTO_CORRENTE;
        banco.misura(misure[2], [] { return CANCELLA_DOCUMENTO_CON_MOVIMENTI(); }, pesa);

        // Back-dated to the start of the year and to its middle, then deleted: the
        // folder is back as it was for the next round.
        const struct {
            double data;
            Pavimento* pavimento;
            std::size_t misura;
        } retrodatati[] = {{inizioAnno, g_pavimento, 3}, {metaAnno, g_pavimentoMeta, 5}};
        for (const auto& r : retrodatati) {
            bench::componiTrasferimento(r.data, 5, d.lotti);
            AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
            if (!pesa)
                misuraPavimento(r.pavimento[grande], r.data);
            banco.misura(misure[r.misura], [] { return REGISTRA_DOCUMENTO_CON_MOVIMENTI(); }, pesa);
            bench::scegliUltimoTrasferimento(r.data);
            DOCUMENTO = DOCUMENTO_CORRENTE;
            banco.misura(misure[r.misura + 1], [] { return CANCELLA_DOCUMENTO_CON_MOVIMENTI(); }, pesa);
        }
    });
    confronti().push_back(registraInTurno(d.nome, giri, ultimoMese, d.lotti));
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto risultati = bench::misuraOgniDimensione(argc, argv, 1, esegui);
    stampaObiettivi(risultati[0], risultati[1]);
    stampaTurni();
    // A back-dated operation moves the tails of the journals: its floor in this
    // file format is those tails read and written once.
    for (std::size_t i = 0; i < risultati[0].size(); ++i) {
        bench::Result r = bench::risultato(risultati, i);
        if (i >= 3) {
            const Pavimento* p = i < 5 ? g_pavimento : g_pavimentoMeta;
            r.floor = "time/floor " + bench::ratio(risultati[0][i].tempo() / p[0].tempo(), 3) + " / "
                + bench::ratio(risultati[1][i].tempo() / p[1].tempo(), 3) + " (<= 3)";
        }
        bench::printResult(r);
    }
    bench::stampaLegenda();
    return 0;
}
