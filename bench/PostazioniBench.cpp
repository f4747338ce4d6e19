// Workstations contending for the same data files. Each workstation is a process
// of its own, named as a workstation of its own, on one shared data folder; each
// runs its units of work one after the other through ESEGUI_IN_UNITA, and each
// unit locks the shared file and appends one record to it. Almost all of a
// unit's time is the wait for the lock, so the spread of the unit times says how
// fairly the waiters are served, and the units a second say what the hand-over
// of the lock costs: the time from the end of one unit to the take of the next,
// while the file is free and nobody has it yet, printed beside the time a unit
// holds its locks.
//
//   coda      every unit locks one file and appends a record to it;
//   incrocio  half the workstations lock A then B, the other half B then A, and
//             append a record to both: no circle of waits may form, and a unit
//             that would have to wait out of order starts again; the benchmark
//             counts how many times the work ran against the units.
//
// At the end the files must hold every record exactly once: the benchmark says
// so and ends with a failure when they do not.
//
// Usage: bench_postazioni [workstations=8] [units each=200] [coda|incrocio] [time limit s=300]

#include "core/UGLOBALI.h"

#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/ui/Dialogs.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using files::joinPath;

namespace {

// The clock every process reads alike, so that the parent can line up their times.
std::int64_t adessoNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Prova {
    int postazioni = 8;
    int unita = 200;
    bool incrocio = false;
    int limiteSecondi = 300;
};

QString fileA() { return joinPath(CARTELLA_MAGAZZINO, QStringLiteral("CONTESA_A.DAT")); }
QString fileB() { return joinPath(CARTELLA_MAGAZZINO, QStringLiteral("CONTESA_B.DAT")); }
QString fileTempi(int postazione) { return joinPath(CARTELLA_BASE, QStringLiteral("TEMPI_%1.TXT").arg(postazione)); }

// The record of the k-th unit of a workstation: its id says which, so that a
// record lost or written twice shows.
REC_ARTICOLO registrazione(const Prova& prova, int postazione, int k)
{
    REC_ARTICOLO r = dati::nuovo<REC_ARTICOLO>();
    r.ID = postazione * prova.unita + k + 1;
    r.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
    r.CODICE = QStringLiteral("POST%1").arg(postazione, 3, 10, QLatin1Char('0'));
    r.LOTTO = QStringLiteral("U%1").arg(k, 6, 10, QLatin1Char('0'));
    r.QUANTITA = 1;
    RIEMPI_SPAZI(r);
    return r;
}

// One workstation: waits for the start, runs its units and writes, one line per
// unit, when it started, when it had taken its locks and when it ended, and how
// many times its work ran; the first line holds how many messages it was shown.
// Returns the exit status of the process.
int postazione(const Prova& prova, int numero, int partenza)
{
    // A workstation of its own, with its own work folder, as on the shop floor.
    qputenv("TORVENAL_POSTAZIONE", QByteArray("POSTAZIONE") + QByteArray::number(numero));
    CARTELLA_TEMP = joinPath(CARTELLA_BASE, QStringLiteral("TEMP_%1").arg(numero));
    files::ensureFolderTree(CARTELLA_TEMP);

    // Nobody answers at the screen: every message is acknowledged, and no take-over
    // question is ever answered yes, since every owner here is alive.
    int messaggi = 0;
    ui::setMessageHook([&messaggi](const ui::MessageRequest& r) {
        ++messaggi;
        return r.kind == ui::MessageKind::Question ? ui::Button::No : ui::Button::Ok;
    });

    char via = 0;
    if (::read(partenza, &via, 1) < 0) // every workstation starts when the parent closes the pipe
        return 2;
    ::close(partenza);

    const bool primaB = prova.incrocio && numero % 2 == 1;
    const QString primo = primaB ? fileB() : fileA();
    const QString secondo = primaB ? fileA() : fileB();
    struct Tempo {
        std::int64_t inizio, preso, fine; // preso: every lock of the unit taken, in its last run
        int volte;
    };
    std::vector<Tempo> tempi;
    tempi.reserve(static_cast<std::size_t>(prova.unita));
    try {
        for (int k = 0; k < prova.unita; ++k) {
            const REC_ARTICOLO r = registrazione(prova, numero, k);
            int volte = 0;
            std::int64_t preso = 0;
            const std::int64_t inizio = adessoNs();
            ESEGUI_IN_UNITA(QStringLiteral("PROVA DI CONTESA"), [&] {
                ++volte;
                BloccoFile bloccoPrimo(primo);
                std::unique_ptr<BloccoFile> bloccoSecondo;
                if (prova.incrocio)
                    bloccoSecondo = std::make_unique<BloccoFile>(secondo);
                preso = adessoNs();
                files::RecordFile<REC_ARTICOLO>(primo).append(r);
                if (prova.incrocio)
                    files::RecordFile<REC_ARTICOLO>(secondo).append(r);
            });
            tempi.push_back({inizio, preso, adessoNs(), volte});
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "workstation %d: %s\n", numero, e.what());
        return 1;
    }

    FILE* out = std::fopen(QFile::encodeName(fileTempi(numero)).constData(), "w");
    if (!out)
        return 1;
    std::fprintf(out, "%d\n", messaggi);
    for (const Tempo& t : tempi)
        std::fprintf(out, "%lld %lld %lld %d\n", static_cast<long long>(t.inizio), static_cast<long long>(t.preso),
                     static_cast<long long>(t.fine), t.volte);
    return std::fclose(out) == 0 ? 0 : 1;
}

struct Unita {
    int postazione;
    std::int64_t inizio, preso, fine;
    int volte;
};

bool leggiTempi(const Prova& prova, int numero, std::vector<Unita>& unita, int& messaggi)
{
    FILE* in = std::fopen(QFile::encodeName(fileTempi(numero)).constData(), "r");
    if (!in)
        return false;
    int m = 0, letti = 0;
    bool ok = std::fscanf(in, "%d", &m) == 1;
    long long inizio = 0, preso = 0, fine = 0;
    int volte = 0;
    while (ok && std::fscanf(in, "%lld %lld %lld %d", &inizio, &preso, &fine, &volte) == 4) {
        unita.push_back({numero, inizio, preso, fine, volte});
        ++letti;
    }
    std::fclose(in);
    messaggi += m;
    return ok && letti == prova.unita;
}

// Waits for every workstation until the time limit; then ends those still running.
// Returns the number that did not end well.
int aspettaTutte(std::vector<pid_t> figli, int limiteSecondi)
{
    int falliti = 0;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(limiteSecondi);
    while (!figli.empty() && std::chrono::steady_clock::now() < limite) {
        int stato = 0;
        const pid_t finito = ::waitpid(-1, &stato, WNOHANG);
        if (finito > 0) {
            figli.erase(std::remove(figli.begin(), figli.end(), finito), figli.end());
            if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0)
                ++falliti;
        } else if (finito < 0 && errno != EINTR) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (!figli.empty()) {
        std::printf("ERROR: %zu workstations still running after %d s (a deadlock?): ended\n", figli.size(),
                    limiteSecondi);
        for (const pid_t f : figli) {
            ::kill(f, SIGKILL);
            ::waitpid(f, nullptr, 0);
        }
        falliti += static_cast<int>(figli.size());
    }
    return falliti;
}

double ms(std::int64_t ns) { return double(ns) / 1e6; }

// The records of the file, each unit's exactly once; false (and says why) otherwise.
bool controllaFile(const Prova& prova, const QString& percorso, const char* nome)
{
    const std::size_t attesi = static_cast<std::size_t>(prova.postazioni) * static_cast<std::size_t>(prova.unita);
    std::vector<REC_ARTICOLO> registrati;
    try {
        registrati = files::readRecords<REC_ARTICOLO>(percorso);
    } catch (const std::exception& e) {
        std::printf("ERROR: file %s cannot be read: %s\n", nome, e.what());
        return false;
    }
    std::vector<int> volte(attesi, 0);
    std::size_t estranei = 0;
    for (const REC_ARTICOLO& r : registrati) {
        if (r.ID >= 1 && static_cast<std::size_t>(r.ID) <= attesi)
            ++volte[static_cast<std::size_t>(r.ID - 1)];
        else
            ++estranei;
    }
    const auto mancanti = static_cast<std::size_t>(std::count(volte.begin(), volte.end(), 0));
    const auto doppi = static_cast<std::size_t>(std::count_if(volte.begin(), volte.end(), [](int v) { return v > 1; }));
    std::printf("records %-6s %zu of %zu\n", nome, registrati.size(), attesi);
    if (registrati.size() == attesi && mancanti == 0 && doppi == 0 && estranei == 0)
        return true;
    std::printf("ERROR: file %s holds %zu records, %zu expected: %zu missing, %zu written more than once, %zu "
                "foreign\n",
                nome, registrati.size(), attesi, mancanti, doppi, estranei);
    return false;
}

struct Quantili {
    double mediana, p99, massimo;
};

Quantili quantili(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[static_cast<std::size_t>(std::ceil(0.99 * double(v.size()))) - 1], v.back()};
}

void stampaTempi(const Prova& prova, std::vector<Unita> unita, int messaggi)
{
    std::int64_t primo = unita.front().inizio, ultimo = 0;
    std::vector<std::int64_t> fine(static_cast<std::size_t>(prova.postazioni), 0);
    std::vector<double> durate, tenuto;
    std::vector<double> mediaPerPostazione(static_cast<std::size_t>(prova.postazioni), 0);
    long long volte = 0;
    for (const Unita& u : unita) {
        primo = std::min(primo, u.inizio);
        ultimo = std::max(ultimo, u.fine);
        auto& f = fine[static_cast<std::size_t>(u.postazione)];
        f = std::max(f, u.fine);
        durate.push_back(ms(u.fine - u.inizio));
        tenuto.push_back(ms(u.fine - u.preso));
        mediaPerPostazione[static_cast<std::size_t>(u.postazione)] += ms(u.fine - u.inizio) / prova.unita;
        volte += u.volte;
    }
    // Every unit holds A when it writes, so the units follow one another: the time
    // from the end of one to the take of the next is the hand-over of the lock.
    std::sort(unita.begin(), unita.end(), [](const Unita& a, const Unita& b) { return a.preso < b.preso; });
    std::vector<double> passaggi;
    for (std::size_t i = 1; i < unita.size(); ++i)
        passaggi.push_back(ms(unita[i].preso - unita[i - 1].fine));

    const Quantili d = quantili(durate);
    const Quantili t = quantili(tenuto);
    const double secondi = double(ultimo - primo) / 1e9;
    const auto [primaFinita, ultimaFinita] = std::minmax_element(fine.begin(), fine.end());
    const auto [piuVeloce, piuLenta] = std::minmax_element(mediaPerPostazione.begin(), mediaPerPostazione.end());

    std::printf("throughput     %.1f units/s (%zu units in %.2f s)\n", double(unita.size()) / secondi, unita.size(),
                secondi);
    std::printf("unit time      median %.2f ms  p99 %.2f ms  max %.2f ms  max/median %.2f\n", d.mediana, d.p99,
                d.massimo, d.massimo / d.mediana);
    std::printf("workstations   mean unit time from %.2f to %.2f ms; first done after %.2f s, last after %.2f s\n",
                *piuVeloce, *piuLenta, double(*primaFinita - primo) / 1e9, double(*ultimaFinita - primo) / 1e9);
    std::printf("lock held      median %.2f ms  p99 %.2f ms (locks taken to the unit's end)\n", t.mediana, t.p99);
    if (!passaggi.empty()) {
        const Quantili p = quantili(passaggi);
        std::printf("hand-over      median %.2f ms  p99 %.2f ms  max %.2f ms (one unit's end to the next one's take)\n",
                    p.mediana, p.p99, p.massimo);
    }
    std::printf("work runs      %lld for %zu units: %lld restarts (%.3f a unit)\n", volte, unita.size(),
                volte - static_cast<long long>(unita.size()),
                double(volte - static_cast<long long>(unita.size())) / double(unita.size()));
    if (prova.incrocio) {
        // the workstations that take B first are the ones that may meet A out of order
        for (int gruppo = 0; gruppo < 2; ++gruppo) {
            long long v = 0, n = 0;
            for (const Unita& u : unita) {
                if (u.postazione % 2 == gruppo) {
                    v += u.volte;
                    ++n;
                }
            }
            std::printf("  %s first      %lld runs for %lld units: %lld restarts\n", gruppo == 0 ? "A" : "B", v, n,
                        v - n);
        }
    }
    std::printf("messages       %d shown\n", messaggi);
}

} // namespace

int main(int argc, char** argv)
{
    Prova prova;
    if (argc > 1)
        prova.postazioni = std::max(1, std::atoi(argv[1]));
    if (argc > 2)
        prova.unita = std::max(1, std::atoi(argv[2]));
    if (argc > 3) {
        const std::string modo = argv[3];
        if (modo != "coda" && modo != "incrocio") {
            std::fprintf(stderr, "usage: bench_postazioni [workstations] [units each] [coda|incrocio] [time limit s]\n");
            return 2;
        }
        prova.incrocio = modo == "incrocio";
    }
    if (argc > 4)
        prova.limiteSecondi = std::max(1, std::atoi(argv[4]));

    QTemporaryDir cartella;
    CARTELLA_BASE = cartella.path();
    CARTELLA_TEMP = joinPath(CARTELLA_BASE, QStringLiteral("TEMP_TORVENAL"));
    IMPOSTA_CARTELLE_DATI();
    for (const QString& c : {CARTELLA_TEMP, CARTELLA_DATI_GEN, CARTELLA_DITTE, CARTELLA_MAGAZZINO})
        files::ensureFolderTree(c);
    // As in the program: the journals, the waiting queue and the marker journals
    // live beside the shared data, where every workstation finds them.
    files::UnitOfWork::setJournalFolder(joinPath(CARTELLA_BASE, QStringLiteral("GIORNALE")), CARTELLA_BASE);

    std::printf("%d workstations x %d units, %s\n", prova.postazioni, prova.unita,
                prova.incrocio ? "two files taken in opposite orders (incrocio)" : "one file (coda)");
    std::fflush(stdout);

    int via[2];
    if (::pipe(via) != 0) {
        std::perror("pipe");
        return 1;
    }
    std::vector<pid_t> figli;
    for (int n = 0; n < prova.postazioni; ++n) {
        const pid_t figlio = ::fork();
        if (figlio < 0) {
            std::perror("fork");
            break;
        }
        if (figlio == 0) {
            ::close(via[1]);
            // _exit: the parent's objects (its temporary folder above all) are not the child's to end
            ::_exit(postazione(prova, n, via[0]));
        }
        figli.push_back(figlio);
    }
    ::close(via[0]);
    ::close(via[1]); // everyone starts now
    const bool tutte = static_cast<int>(figli.size()) == prova.postazioni;
    const int falliti = aspettaTutte(figli, prova.limiteSecondi);

    bool ok = tutte && falliti == 0;
    if (!ok)
        std::printf("ERROR: %d of %d workstations did not end well\n",
                    falliti + prova.postazioni - static_cast<int>(figli.size()), prova.postazioni);
    ok = controllaFile(prova, fileA(), "A") && ok;
    if (prova.incrocio)
        ok = controllaFile(prova, fileB(), "B") && ok;

    std::vector<Unita> unita;
    int messaggi = 0;
    bool tempiCompleti = true;
    for (int n = 0; n < prova.postazioni; ++n)
        tempiCompleti = leggiTempi(prova, n, unita, messaggi) && tempiCompleti;
    if (!tempiCompleti) {
        std::printf("ERROR: the times of some workstations are missing\n");
        ok = false;
    }
    if (!unita.empty())
        stampaTempi(prova, std::move(unita), messaggi);
    return ok ? 0 : 1;
}
