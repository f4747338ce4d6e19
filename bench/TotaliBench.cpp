// Measures the totals of a year's registers as a register, the settlement or a
// summary computes them (core/UGLOBALI_TOTALI): the documents of the year's
// registers one at a time with their lines (dati::PER_OGNI_DOCUMENTO), each
// totalled from its lines in memory (dati::TOTALI_DEL_DOCUMENTO), at the two
// sizes of bench_registrazione on a data folder of their own:
// - the sales registers "DDT", "FATTURE_ACC" and "NOTE_CREDITO" of 2026
//   (generaVendite: 2,000 or 20,000 documents of 5 lines);
// - the purchase registers "ACQ_DIFFERITE" to "ACQ_DIVERSI" of 2026
//   (generaAcquisti: 2,000 or 20,000 documents of 10 lines), their deductible
//   shares counted;
// - the same purchase registers totalled as the editors total one document:
//   each lines file read by CALCOLA_TOTALI, which rewrites the trace
//   "DETTAGLI.TXT" every time. What the routines above replace for many
//   documents, shown beside them; each file opened is the operation's own work,
//   so its floor (pavimentoOgniFile: each lines file read, each trace replaced
//   whole by a new file, with no unit of work) is printed beside it;
// - the same registers only walked, their lines read and nothing totalled: the
//   reader's share of the first rows.
// Target of each: within twice the stream of the files it read (each whole,
// once). BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_totali [runs=5]

#include "CartellaBench.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAnno = 2026;
constexpr int kRigheAcquisto = 10;
constexpr int kRigheVendita = 5;

const std::vector<dati::Registro> kRegistriVendite = {{2, QStringLiteral("DDT")},
                                                      {5, QStringLiteral("FATTURE_ACC")},
                                                      {7, QStringLiteral("NOTE_CREDITO")}};
const std::vector<std::int32_t> kTipiAcquisti = {12, 13, 14, 15};

std::vector<dati::Registro> registriAcquisti()
{
    std::vector<dati::Registro> registri;
    for (const std::int32_t tipo : kTipiAcquisti)
        registri.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    return registri;
}

// The documents totalled and the sum of their totals.
struct Somma {
    std::size_t documenti = 0;
    double totale = 0;
};

Somma totaliInMemoria(const std::vector<dati::Registro>& registri, bool acquisto)
{
    Somma s;
    dati::PER_OGNI_DOCUMENTO(kAnno, registri, [&](const dati::DocumentoRegistro& d) {
        s.totale += dati::TOTALI_DEL_DOCUMENTO(d.documento, d.righe, acquisto).totale;
        ++s.documenti;
    });
    return s;
}

Somma totaliConTraccia(const std::vector<dati::Registro>& registri)
{
    IMPOSTA_ANNO(files::dayCountFromDate(QDate(kAnno, 1, 1)));
    Somma s;
    for (const dati::Registro& r : registri) {
        const QString cartella = files::joinPath(CARTELLA_ANNO, r.cartella);
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(files::joinPath(cartella, NOME_REGISTRO))) {
            const QString righe = files::joinPath(cartella, QStringLiteral("%1.DTT").arg(d.ID));
            s.totale += dati::CALCOLA_TOTALI(righe, files::fromCp1252(d.ESIGIBILITA_IVA.bytes())).totale;
            ++s.documenti;
        }
    }
    return s;
}

// The floor of totalling each document as the editors do, what any program must
// do for it in this file format: each register read whole, each document's lines
// file read whole once, and the trace of its lines (one line of 107 characters a
// line) replaced whole, with no unit of work: written to a new file that takes
// the trace's name in one step and the old one removed, since a trace written
// over itself where it stands would be left half written by a crash. The names
// are swapped (a rename over the old file would make ext4 send the new one to
// the disk at once, a cost of the way of writing, not of the format); the folder
// of every lines file is known, so no listing. In seconds: the quickest of three.
double pavimentoOgniFile(const std::vector<dati::Registro>& registri)
{
    const auto unaVolta = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        const QByteArray traccia = QFile::encodeName(FILE_TEMP(QStringLiteral("PAVIMENTO_DETTAGLI.TXT")));
        std::vector<char> righe;
        std::string testo;
        double somma = 0;
        const auto leggi = [](const QByteArray& percorso, std::vector<char>& dove) {
            dove.clear();
            const int fd = ::open(percorso.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            struct stat st {};
            if (::fstat(fd, &st) == 0 && st.st_size > 0) {
                dove.resize(static_cast<std::size_t>(st.st_size));
                if (::pread(fd, dove.data(), dove.size(), 0) != static_cast<ssize_t>(dove.size()))
                    dove.clear();
            }
            ::close(fd);
        };
        // the trace stands before the first document, as the program's does
        const QByteArray nuova = traccia + ".~nuova";
        ::close(::open(traccia.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
        std::vector<char> registro;
        for (const dati::Registro& r : registri) {
            const QString cartella = files::joinPath(files::joinPath(CARTELLA_BASE, QString::number(kAnno)), r.cartella);
            leggi(QFile::encodeName(files::joinPath(cartella, NOME_REGISTRO)), registro);
            const std::size_t documenti = registro.size() / sizeof(REC_DOCUMENTO);
            const QByteArray base = QFile::encodeName(cartella) + '/';
            for (std::size_t i = 0; i < documenti; ++i) {
                REC_DOCUMENTO d;
                std::memcpy(&d, registro.data() + i * sizeof d, sizeof d);
                leggi(base + QByteArray::number(d.ID) + ".DTT", righe);
                testo.clear();
                for (std::size_t k = 0; k < righe.size() / sizeof(REC_DETTAGLIO); ++k) {
                    REC_DETTAGLIO riga;
                    std::memcpy(&riga, righe.data() + k * sizeof riga, sizeof riga);
                    somma += riga.QUANTITA * riga.PREZZO;
                    char linea[128];
                    std::snprintf(linea, sizeof linea, "%-3zu %-20.20s %-20.20s %-34.34s | %9.2f x %9.2f|\r\n", k + 1,
                                  riga.CODICE.C, riga.LOTTO.C, riga.DESCRIZIONE.C, riga.QUANTITA, riga.PREZZO);
                    testo += linea;
                }
                const int fd = ::open(nuova.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
                const bool scritta = fd >= 0 && ::write(fd, testo.data(), testo.size()) == static_cast<ssize_t>(testo.size());
                if (fd >= 0)
                    ::close(fd);
                if (!scritta
                    || (::renameat2(AT_FDCWD, nuova.constData(), AT_FDCWD, traccia.constData(), RENAME_EXCHANGE) != 0
                        && ::rename(nuova.constData(), traccia.constData()) != 0))
                    somma = -somma;
                ::unlink(nuova.constData()); // the old trace
            }
        }
        if (somma == 0)
            std::printf("  the floor of each file read no line\n");
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    double piuBreve = unaVolta();
    for (int i = 0; i < 2; ++i)
        piuBreve = std::min(piuBreve, unaVolta());
    return piuBreve;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int, int giri)
{
    std::printf("\n%s:\n", d.nome);
    // kept until both sizes are measured, as the benchmarks of ten years
    const bench::CartellaGenerata cartella(QStringLiteral("bench_totali"), d, [&] {
        bench::generaVendite(1, d.lotti, d.documenti, kRigheVendita);
        bench::generaAcquisti(kTipiAcquisti, 1, d.lotti, d.documenti, kRigheAcquisto);
    });
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(1, 0));
    const auto documenti = static_cast<std::size_t>(d.documenti);

    std::vector<bench::Misura> misure = {
        {.nome = "sales registers", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "purchase registers", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "purchases, each file", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "purchases, lines only", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            const Somma s = totaliInMemoria(kRegistriVendite, false);
            return s.documenti == documenti && s.totale > 0;
        }, pesa);
        banco.misura(misure[1], [&] {
            const Somma s = totaliInMemoria(registriAcquisti(), true);
            return s.documenti == documenti && s.totale > 0;
        }, pesa);
        banco.misura(misure[2], [&] {
            const Somma s = totaliConTraccia(registriAcquisti());
            return s.documenti == documenti && s.totale > 0;
        }, pesa);
        bench::notaPavimento(misure[2], pesa ? 0 : pavimentoOgniFile(registriAcquisti()), pesa);
        banco.misura(misure[3], [&] {
            std::size_t n = 0;
            dati::PER_OGNI_DOCUMENTO(kAnno, registriAcquisti(), [&](const dati::DocumentoRegistro&) { ++n; });
            return n == documenti;
        }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
