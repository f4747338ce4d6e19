// Registers, modifies and deletes a 20-line transfer transport document dated in
// the last month of a generated data folder, and registers one dated early in
// that year, which goes before nearly all of the year's movements. It does so at
// two sizes of brewery, ten years of data each: a realistic one (2,000 documents
// and 20,000 movements a year in each of the two journals, 2,000 lots) and ten
// times that. For each operation it prints its time against streaming the files
// it read, the bytes it read and wrote against the bytes it had to change, the
// most times one byte of a file was read from the disk and how long the lock
// markers were held; then how time and hold grow from one size to the other,
// against the targets.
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
// Usage: bench_registrazione [runs=5] [years=10]

#include "CartellaBench.h"
#include "Osservatori.h"
#include "StreamedRead.h"

#include "core/UGLOBALI.h"

#include "platform/files/DayCount.h"
#include "platform/files/FileFacts.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

using files::joinPath;
using Clock = std::chrono::steady_clock;

namespace {

using bench::Dimensione;
using bench::genera;
using bench::Istantanea;
using bench::istantanea;
using bench::lotto;
using bench::mega;
using bench::migliaia;

constexpr int kRighe = 20;

constexpr Dimensione kDimensioni[] = {
    {"1x", 2000, 20000, 2000},
    {"10x", 20000, 200000, 20000},
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double secondiDa(Clock::time_point t0, Clock::time_point t1)
{
    return std::chrono::duration<double>(t1 - t0).count();
}


void componi(double data, double quantita, int lotti)
{
    AZZERA_DOCUMENTO(DOCUMENTO);
    DOCUMENTO.TIPO = 2;
    DOCUMENTO.NUMERO = 0;
    DOCUMENTO.DATA = data;
    DOCUMENTO.MAGAZZINO_SCARICO = 0;
    DOCUMENTO.MAGAZZINO_CARICO = 10000;
    DOCUMENTO.RAGIONE_SOCIALE.setText(QStringLiteral("Spaccio"));
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
    std::vector<REC_DETTAGLIO> righe;
    for (int i = 0; i < kRighe; ++i) {
        const REC_ARTICOLO l = lotto(i * 997 % lotti);
        REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
        r.ID = i + 1;
        r.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
        r.CODICE.setBytes(l.CODICE.trimmedBytes());
        r.LOTTO.setBytes(l.LOTTO.trimmedBytes());
        r.QUANTITA = quantita;
        righe.push_back(r);
    }
    files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")), righe);
}

// Makes the stored document with the highest id of the year of `data` the one
// being modified or deleted, its lines the editor's starting point.
void scegliUltimoRegistrato(double data)
{
    IMPOSTA_ANNO(data);
    const auto registro = files::readRecords<REC_DOCUMENTO>(joinPath(CARTELLA_ANNO, QStringLiteral("DDT/REGISTRO.DAT")));
    DOCUMENTO_CORRENTE = *std::max_element(registro.begin(), registro.end(),
                                           [](const REC_DOCUMENTO& a, const REC_DOCUMENTO& b) { return a.ID < b.ID; });
    const QString righe = joinPath(CARTELLA_ANNO, QStringLiteral("DDT/%1.DTT").arg(DOCUMENTO_CORRENTE.ID));
    files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DAMODIFICARE.DAT")),
                        files::readRecords<REC_DETTAGLIO>(righe));
}

// ---- One operation, measured ----

// One run of an operation.
struct Giro {
    bool ok = true;
    double tempo = 0;
    double tenuta = 0;
    double flusso = 0; // streaming the files it read, each whole once
    int marcatori = 0;
    std::int64_t letti = 0, scritti = 0;
    int piuLetture = 0;       // the most times one byte of one file was read
    std::int64_t riletti = 0; // bytes read that the operation had read already
    std::vector<std::pair<letture::Copertura, QString>> perFile; // most bytes first
};

// An operation over the rounds. The first round is the first time this process
// meets the files since they were written, and may learn what later rounds know;
// the figures are those of the later rounds (time, hold and stream: the median;
// bytes: the last round), the first round shown beside them.
struct Misura {
    const char* nome;
    bool meseCorrente; // dated in the current month, not back-dated
    std::vector<Giro> giri;
    std::int64_t cambiati = 0;

    const Giro& primo() const { return giri.front(); }
    const Giro& ultimo() const { return giri.back(); }
    double mediana(double Giro::*campo) const
    {
        std::vector<double> v;
        for (std::size_t i = giri.size() > 1 ? 1 : 0; i < giri.size(); ++i)
            v.push_back(giri[i].*campo);
        return ::mediana(v);
    }
    double tempo() const { return mediana(&Giro::tempo); }
    double tenuta() const { return mediana(&Giro::tenuta); }
    double flusso() const { return mediana(&Giro::flusso); }
    bool ok() const
    {
        return std::all_of(giri.begin(), giri.end(), [](const Giro& g) { return g.ok; });
    }
    double scrittiSuCambiati() const { return cambiati ? double(ultimo().scritti) / double(cambiati) : 0.0; }
};

class Banco {
public:
    Banco(const QString& base, const QStringList& altriAnni)
        : m_base(base)
        , m_altriAnni(altriAnni)
    {
    }

    // Runs the operation once and keeps its figures; or, `pesa`, only weighs the
    // bytes it had to change (the same in every round): reading the folder
    // before and after would disturb its time.
    void misura(Misura& m, const std::function<bool()>& operazione, bool pesa = false)
    {
        Istantanea prima;
        if (pesa)
            prima = istantanea(m_base, m_altriAnni);
        files::resetIoStats();
        letture::inizia();
        marcatori::inizia();
        const auto t0 = Clock::now();
        const bool ok = operazione();
        const auto t1 = Clock::now();
        const marcatori::Tenuta tenuta = marcatori::finisci();
        const auto lette = letture::finisci();
        const files::IoStats io = files::ioStats();

        if (!ok)
            std::printf("  %s FAILED: %s\n", m.nome, qPrintable(ERRORE_REGISTRAZIONE));
        if (tenuta.restati != 0)
            std::printf("  %s left %d markers held\n", m.nome, tenuta.restati);
        if (pesa) {
            m.cambiati = bench::daCambiare(prima, istantanea(m_base, m_altriAnni));
            return;
        }

        Giro g;
        g.ok = ok;
        g.tempo = secondiDa(t0, t1);
        g.tenuta = tenuta.secondi;
        g.marcatori = tenuta.presi;
        g.letti = io.bytesRead;
        g.scritti = io.bytesWritten;

        std::int64_t visti = 0;
        QStringList daScorrere;
        for (const auto& [percorso, tratti] : lette) {
            const letture::Copertura c = letture::copertura(tratti);
            visti += c.letti;
            g.riletti += c.letti - c.distinti;
            g.piuLetture = std::max(g.piuLetture, c.volte);
            const QString p = QFile::decodeName(QByteArray::fromStdString(percorso));
            g.perFile.emplace_back(c, p);
            if (!p.contains(QStringLiteral("/GIORNALE/")) && QFileInfo::exists(p))
                daScorrere << p;
        }
        std::sort(g.perFile.begin(), g.perFile.end(),
                  [](const auto& a, const auto& b) { return a.first.letti > b.first.letti; });
        if (visti < g.letti)
            std::printf("  %s: the file layer counted %lld bytes read, pread saw %lld\n", m.nome,
                        static_cast<long long>(g.letti), static_cast<long long>(visti));

        const auto s0 = Clock::now();
        for (const QString& p : daScorrere)
            bench::streamFile(p, m_blocco);
        g.flusso = secondiDa(s0, Clock::now());

        if (qEnvironmentVariableIsSet("BENCH_ROUNDS"))
            std::printf("  %-20s %9.1f ms  hold %9.1f ms  read %13s B\n", m.nome, g.tempo * 1e3, g.tenuta * 1e3,
                        qPrintable(QString::number(g.letti)));
        m.giri.push_back(std::move(g));
    }

    // A file's name inside the data folder.
    QString relativo(const QString& p) const
    {
        return p.startsWith(m_base + QLatin1Char('/')) ? p.mid(m_base.size() + 1) : p;
    }

private:
    QString m_base;
    QStringList m_altriAnni;
    std::vector<char> m_blocco;
};


void stampaDimensione(const Banco& banco, const std::vector<Misura>& misure)
{
    std::printf("%-20s %9s %9s %6s | %13s %11s %13s %5s | %5s %10s | %9s %3s | %9s %13s\n", "", "", "", "", "", "",
                "", "", "", "", "", "", "first round", "");
    std::printf("%-20s %9s %9s %6s | %13s %11s %13s %5s | %5s %10s | %9s %3s | %9s %13s\n", "operation", "time ms",
                "stream ms", "ratio", "bytes read", "written", "must change", "w/c", "reads", "read again",
                "hold ms", "mrk", "time ms", "bytes read");
    for (const Misura& m : misure) {
        const Giro& u = m.ultimo();
        std::printf("%-20s %9.1f %9.1f %6.2f | %13s %11s %13s %5.2f | %5d %10s | %9.1f %3d | %9.1f %13s%s\n", m.nome,
                    m.tempo() * 1e3, m.flusso() * 1e3, m.flusso() > 0 ? m.tempo() / m.flusso() : 0.0,
                    qPrintable(migliaia(u.letti)), qPrintable(migliaia(u.scritti)), qPrintable(migliaia(m.cambiati)),
                    m.scrittiSuCambiati(), u.piuLetture, qPrintable(migliaia(u.riletti)), m.tenuta() * 1e3,
                    u.marcatori, m.primo().tempo * 1e3, qPrintable(migliaia(m.primo().letti)),
                    m.ok() ? "" : "  FAILED");
    }
    std::printf("most bytes read, by file (xN: the most times one byte of it was read):\n");
    for (const Misura& m : misure) {
        for (const Giro* g : {&m.ultimo(), &m.primo()}) {
            if (g == &m.primo() && m.giri.size() == 1)
                break;
            QStringList primi;
            for (std::size_t i = 0; i < std::min<std::size_t>(4, g->perFile.size()); ++i) {
                const auto& [c, p] = g->perFile[i];
                primi << QStringLiteral("%1 %2%3").arg(banco.relativo(p), mega(c.letti),
                                                       c.volte > 1 ? QStringLiteral(" x%1").arg(c.volte) : QString());
            }
            std::printf("  %-20s %-11s %s\n", g == &m.ultimo() ? m.nome : "", g == &m.ultimo() ? "" : "first round:",
                        qPrintable(primi.join(QStringLiteral(", "))));
        }
    }
}

// "value!" when the target is missed.
QString contro(double valore, double obiettivo)
{
    return QStringLiteral("%1%2").arg(valore, 0, 'f', 2).arg(valore <= obiettivo ? QLatin1Char(' ') : QLatin1Char('!'));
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
}

std::vector<Misura> esegui(const Dimensione& d, int anni, int giri)
{
    QTemporaryDir cartella(joinPath(QDir::tempPath(), QStringLiteral("bench_registrazione-%1-XXXXXX").arg(QLatin1String(d.nome))));
    if (!cartella.isValid())
        std::abort();
    bench::preparaCartella(cartella.path());

    const auto g0 = Clock::now();
    genera(anni, d);
    const double generazione = secondiDa(g0, Clock::now());
    // The generated bytes go to the disk before anything is timed, so that no
    // operation waits behind their write-back.
    const auto s0 = Clock::now();
    ::sync();
    const double scaricamento = secondiDa(s0, Clock::now());
    qint64 totale = 0;
    for (QDirIterator it(CARTELLA_BASE, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        totale += QFileInfo(it.next()).size();
    std::printf("\n%s: %d years of %s documents and %s movements a year in each of the two journals, %s lots; "
                "data folder %s, generated in %.1f s (%.1f s more to the disk)\n",
                d.nome, anni, qPrintable(migliaia(d.documenti)), qPrintable(migliaia(d.movimenti)),
                qPrintable(migliaia(d.lotti)), qPrintable(mega(totale)), generazione, scaricamento);

    QStringList altriAnni;
    for (int y = 0; y < anni - 1; ++y)
        altriAnni << QString::number(2026 - anni + 1 + y);
    Banco banco(CARTELLA_BASE, altriAnni);

    const double ultimoMese = *files::parseDayCount(QStringLiteral("30/12/2026"));
    const double inizioAnno = *files::parseDayCount(QStringLiteral("05/01/2026"));
    std::vector<Misura> misure = {
        {"register", true},
        {"modify", true},
        {"delete", true},
        {"back-dated register", false},
    };
    // The timed rounds, then one that weighs what had to change.
    for (int giro = 0; giro <= giri; ++giro) {
        const bool pesa = giro == giri;
        // Each round starts with the folder on the disk: no operation waits for the
        // write-back of the previous round's back-dated rewrite.
        ::sync();
        componi(ultimoMese, 5, d.lotti);
        AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
        banco.misura(misure[0], [] { return REGISTRA_DOCUMENTO_CON_MOVIMENTI(); }, pesa);

        scegliUltimoRegistrato(ultimoMese);
        componi(ultimoMese, 7, d.lotti);
        banco.misura(misure[1], [] { return CONFERMA_DOCUMENTO(true); }, pesa);

        scegliUltimoRegistrato(ultimoMese);
        DOCUMENTO = DOCUMENTO_CORRENTE;
        banco.misura(misure[2], [] { return CANCELLA_DOCUMENTO_CON_MOVIMENTI(); }, pesa);

        componi(inizioAnno, 5, d.lotti);
        AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
        banco.misura(misure[3], [] { return REGISTRA_DOCUMENTO_CON_MOVIMENTI(); }, pesa);

        // Back as it was for the next round.
        scegliUltimoRegistrato(inizioAnno);
        DOCUMENTO = DOCUMENTO_CORRENTE;
        if (!CANCELLA_DOCUMENTO_CON_MOVIMENTI())
            std::printf("  removing the back-dated document FAILED: %s\n", qPrintable(ERRORE_REGISTRAZIONE));
    }
    stampaDimensione(banco, misure);
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int giri = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int anni = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 25) : 10;
    std::printf("%d rounds of each operation (after the first: median time, hold and stream, bytes of the last)\n",
                giri);

    std::vector<std::vector<Misura>> risultati;
    for (const Dimensione& d : kDimensioni)
        risultati.push_back(esegui(d, anni, giri));
    stampaObiettivi(risultati[0], risultati[1]);
    std::printf("\nratio: time to stream, reading each file the operation read whole once through a 1 MB block;\n"
                "bytes read: as the file layer counts them; reads: the most times one byte of one file was read from\n"
                "the disk; read again: bytes read that the operation had read already; hold: first lock marker\n"
                "taken to last released; mrk: markers taken\n");
    return 0;
}
