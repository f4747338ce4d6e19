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
// Reads and markers are watched from outside the library: the benchmark stands
// in front of the C library's pread, close, link and unlink. So it sees which file
// every read of the file layer hits, and the moment each lock marker (a name
// ending in '$') is linked into place and removed. The hold is the time from the
// first marker taken to the last one released.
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

#include "StreamedRead.h"
#include "support/DatiDiProva.h"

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
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using files::joinPath;
using Clock = std::chrono::steady_clock;

// ---- Reads seen from outside the library: every pread of the process, by file ----

namespace letture {

struct Tratto {
    std::int64_t inizio;
    std::int64_t fine;
};

struct Registro {
    std::mutex mutex;
    std::unordered_map<int, std::string> percorsi; // descriptor -> file, learnt at its first read
    std::map<std::string, std::vector<Tratto>> perFile;
};

std::atomic<bool> g_attive{false};

// Never destroyed: close() is called until the process ends.
Registro& registro()
{
    static Registro* r = new Registro;
    return *r;
}

template <class F>
F reale(const char* nome)
{
    F f = reinterpret_cast<F>(::dlsym(RTLD_NEXT, nome));
    if (!f)
        std::abort();
    return f;
}

void annota(int fd, std::int64_t offset, ssize_t letti)
{
    if (letti <= 0 || !g_attive.load(std::memory_order_relaxed))
        return;
    Registro& r = registro();
    std::lock_guard lock(r.mutex);
    auto it = r.percorsi.find(fd);
    if (it == r.percorsi.end()) {
        char link[64];
        char percorso[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = ::readlink(link, percorso, sizeof percorso);
        it = r.percorsi.emplace(fd, std::string(percorso, n > 0 ? static_cast<std::size_t>(n) : 0)).first;
    }
    r.perFile[it->second].push_back({offset, offset + letti});
}

void dimentica(int fd)
{
    Registro& r = registro();
    std::lock_guard lock(r.mutex);
    r.percorsi.erase(fd);
}

void inizia()
{
    {
        Registro& r = registro();
        std::lock_guard lock(r.mutex);
        r.perFile.clear();
    }
    g_attive = true;
}

std::map<std::string, std::vector<Tratto>> finisci()
{
    g_attive = false;
    Registro& r = registro();
    std::lock_guard lock(r.mutex);
    return std::move(r.perFile);
}

// How the reads of one file covered it.
struct Copertura {
    std::int64_t letti = 0;    // bytes read
    std::int64_t distinti = 0; // bytes read at least once
    int volte = 0;             // the most times one byte was read
};

Copertura copertura(const std::vector<Tratto>& tratti)
{
    std::vector<std::pair<std::int64_t, int>> bordi;
    for (const Tratto& t : tratti) {
        bordi.emplace_back(t.inizio, 1);
        bordi.emplace_back(t.fine, -1);
    }
    std::sort(bordi.begin(), bordi.end()); // at one offset an end comes before a start
    Copertura c;
    int aperti = 0;
    std::int64_t da = 0;
    for (const auto& [offset, passo] : bordi) {
        if (aperti > 0)
            c.distinti += offset - da;
        da = offset;
        aperti += passo;
        c.volte = std::max(c.volte, aperti);
    }
    for (const Tratto& t : tratti)
        c.letti += t.fine - t.inizio;
    return c;
}

} // namespace letture

// ---- Lock markers seen from outside the library: taken by link, released by unlink ----

namespace marcatori {

struct Registro {
    std::mutex mutex;
    bool visto = false;
    Clock::time_point primo, ultimo;
    int presi = 0;
    int tenuti = 0;
};

std::atomic<bool> g_attivi{false};

Registro& registro()
{
    static Registro* r = new Registro;
    return *r;
}

bool marcatore(const char* percorso)
{
    const std::size_t n = std::strlen(percorso);
    return n > 0 && percorso[n - 1] == '$';
}

void preso()
{
    const Clock::time_point adesso = Clock::now();
    Registro& r = registro();
    std::lock_guard lock(r.mutex);
    if (!r.visto)
        r.primo = r.ultimo = adesso;
    r.visto = true;
    ++r.presi;
    ++r.tenuti;
}

void lasciato()
{
    const Clock::time_point adesso = Clock::now();
    Registro& r = registro();
    std::lock_guard lock(r.mutex);
    r.ultimo = adesso;
    --r.tenuti;
}

void inizia()
{
    {
        Registro& r = registro();
        std::lock_guard lock(r.mutex);
        r.visto = false;
        r.presi = 0;
        r.tenuti = 0;
    }
    g_attivi = true;
}

struct Tenuta {
    double secondi = 0;
    int presi = 0;   // markers taken
    int restati = 0; // markers still held at the end
};

Tenuta finisci()
{
    g_attivi = false;
    Registro& r = registro();
    std::lock_guard lock(r.mutex);
    Tenuta t;
    t.secondi = r.visto ? std::chrono::duration<double>(r.ultimo - r.primo).count() : 0;
    t.presi = r.presi;
    t.restati = r.tenuti;
    return t;
}

} // namespace marcatori

extern "C" ssize_t pread(int fd, void* buf, size_t n, off_t offset)
{
    static const auto reale = letture::reale<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    const ssize_t letti = reale(fd, buf, n, offset);
    letture::annota(fd, offset, letti);
    return letti;
}

extern "C" ssize_t pread64(int fd, void* buf, size_t n, off64_t offset)
{
    static const auto reale = letture::reale<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    const ssize_t letti = reale(fd, buf, n, offset);
    letture::annota(fd, offset, letti);
    return letti;
}

// A marker is created by linking a file that names its owner to the marker's name.
extern "C" int link(const char* da, const char* a)
{
    static const auto reale = letture::reale<int (*)(const char*, const char*)>("link");
    const int esito = reale(da, a);
    if (esito == 0 && marcatori::g_attivi.load(std::memory_order_relaxed) && marcatori::marcatore(a))
        marcatori::preso();
    return esito;
}

extern "C" int unlink(const char* percorso)
{
    static const auto reale = letture::reale<int (*)(const char*)>("unlink");
    const int esito = reale(percorso);
    if (esito == 0 && marcatori::g_attivi.load(std::memory_order_relaxed) && marcatori::marcatore(percorso))
        marcatori::lasciato();
    return esito;
}

// A descriptor number is reused by the next open: what it named is forgotten.
extern "C" int close(int fd)
{
    static const auto reale = letture::reale<int (*)(int)>("close");
    letture::dimentica(fd);
    return reale(fd);
}

namespace {

constexpr int kRighe = 20;
// The facts this workstation keeps of the data files: not data, left out of what
// had to change.
const QString kFatti = QStringLiteral("ARCHIVI.FAT");

struct Dimensione {
    const char* nome;
    int documenti; // a year
    int movimenti; // a year, in each of the two journals
    int lotti;
};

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

// ---- The data folder ----

REC_ARTICOLO lotto(int i)
{
    REC_ARTICOLO a = dati::nuovo<REC_ARTICOLO>();
    a.ID = i + 1;
    a.CODICE.setText(QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')));
    a.LOTTO.setText(QStringLiteral("L%1").arg(i));
    a.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
    a.QUANTITA = 1000;
    a.DESCRIZIONE.setText(QStringLiteral("Birra in bottiglia"));
    RIEMPI_SPAZI(a);
    return a;
}

QString primoAnno(int anni)
{
    return QString::number(2026 - anni + 1);
}

// Ten years (or `anni`) of documents and of the two journals of a transfer, the
// years written side by side; every record is a copy of a few made once.
void genera(int anni, const Dimensione& d)
{
    std::vector<REC_ARTICOLO> lotti;
    for (int i = 0; i < d.lotti; ++i)
        lotti.push_back(lotto(i));
    REC_ARTICOLO scarico = dati::nuovo<REC_ARTICOLO>();
    scarico.EAN13.setBytes("S");
    scarico.EAN13.fillBlanks();
    REC_ARTICOLO carico = scarico;
    carico.EAN13.setBytes("C");
    carico.EAN13.fillBlanks();
    REC_DOCUMENTO vuoto;
    AZZERA_DOCUMENTO(vuoto);
    vuoto.TIPO = 2;
    std::vector<decltype(REC_DOCUMENTO::RAGIONE_SOCIALE)> clienti(500);
    for (std::size_t c = 0; c < clienti.size(); ++c) {
        clienti[c].setText(QStringLiteral("Cliente %1").arg(c));
        clienti[c].fillBlanks();
    }

    struct Anno {
        double inizio;
        QByteArray registro, giornaleScarico, giornaleCarico;
    };
    std::vector<Anno> elenco;
    const double primo = *files::parseDayCount(QStringLiteral("01/01/") + primoAnno(anni));
    for (int y = 0; y < anni; ++y) {
        const double inizio = primo + 365.25 * y;
        IMPOSTA_ANNO(inizio + 1);
        const QString anno = ANNO_DI(inizio + 1);
        elenco.push_back({inizio, QFile::encodeName(joinPath(CARTELLA_ANNO, QStringLiteral("DDT/REGISTRO.DAT"))),
                          QFile::encodeName(FILE_MOVIMENTI(anno, 0)), QFile::encodeName(FILE_MOVIMENTI(anno, 10000))});
    }

    std::atomic<std::size_t> prossimo{0};
    auto lavora = [&] {
        for (std::size_t y; (y = prossimo++) < elenco.size();) {
            const Anno& a = elenco[y];
            std::vector<REC_DOCUMENTO> documenti(static_cast<std::size_t>(d.documenti), vuoto);
            for (int i = 0; i < d.documenti; ++i) {
                REC_DOCUMENTO& r = documenti[static_cast<std::size_t>(i)];
                r.ID = i + 1;
                r.NUMERO = i + 1;
                r.DATA = a.inizio + i * 360.0 / d.documenti;
                r.RAGIONE_SOCIALE = clienti[static_cast<std::size_t>(i) % clienti.size()];
            }
            bench::scriviDiretto(a.registro, documenti);
            std::vector<REC_ARTICOLO> giornale(static_cast<std::size_t>(d.movimenti));
            for (int m = 0; m < d.movimenti; ++m) {
                REC_ARTICOLO& r = giornale[static_cast<std::size_t>(m)];
                r = lotti[static_cast<std::size_t>(m % d.lotti)];
                r.ID = m + 1;
                r.ID_RIFERIMENTO = m / 10 + 1;
                r.TIPO_MOVIMENTO = 2;
                r.DATA = a.inizio + m * 360.0 / d.movimenti;
                r.EAN13 = scarico.EAN13;
            }
            bench::scriviDiretto(a.giornaleScarico, giornale);
            for (REC_ARTICOLO& r : giornale)
                r.EAN13 = carico.EAN13;
            bench::scriviDiretto(a.giornaleCarico, giornale);
        }
    };
    std::vector<std::thread> fili;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        fili.emplace_back(lavora);
    for (std::thread& f : fili)
        f.join();

    bench::scriviDiretto(QFile::encodeName(FILE_GIACENZE(0)), lotti);
    bench::scriviDiretto(QFile::encodeName(FILE_GIACENZE(10000)), lotti);
    for (REC_ARTICOLO& a : lotti)
        a.LOTTO.blank();
    bench::scriviDiretto(QFile::encodeName(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB"))), lotti);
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

// ---- What had to change ----

struct Stampo {
    qint64 dimensione;
    qint64 modificato; // ns
    qint64 inode;
    bool operator==(const Stampo&) const = default;
};

struct Istantanea {
    std::map<QString, QByteArray> contenuto; // the files the operation may change
    std::map<QString, Stampo> stampi;        // every file
};

// Every file of the data folder (the journal and the facts aside) by size, time
// and inode, and the bytes of those that are not another year's: the operation
// works on one year, and the other years' journals are most of the folder.
Istantanea istantanea(const QString& base, const QStringList& altriAnni)
{
    Istantanea out;
    QDirIterator it(base, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (p.contains(QStringLiteral("/GIORNALE/")) || p.endsWith(QLatin1Char('/') + kFatti))
            continue;
        struct stat st {};
        if (::stat(QFile::encodeName(p).constData(), &st) != 0)
            continue;
        out.stampi[p] = {st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                         static_cast<qint64>(st.st_ino)};
        const QString relativo = p.mid(base.size() + 1);
        const QString nome = QFileInfo(p).fileName();
        const bool altroAnno = std::any_of(altriAnni.begin(), altriAnni.end(), [&](const QString& a) {
            return relativo.startsWith(a + QLatin1Char('/')) || nome.startsWith(QStringLiteral("MOV") + a);
        });
        if (altroAnno)
            continue;
        QFile f(p);
        if (f.open(QIODevice::ReadOnly))
            out.contenuto[p] = f.readAll();
    }
    return out;
}

// The record size of a data file, from its name.
qsizetype recordOf(const QString& p)
{
    if (p.endsWith(QStringLiteral("REGISTRO.DAT")))
        return sizeof(REC_DOCUMENTO);
    if (p.endsWith(QStringLiteral(".DGD")) || p.endsWith(QStringLiteral(".SDI")) || p.endsWith(QStringLiteral(".PGM")))
        return sizeof(REC_DATI_DOCUMENTO);
    if (p.endsWith(QStringLiteral(".DTT")) || p.endsWith(QStringLiteral("DETTAGLI.DAT"))
        || p.endsWith(QStringLiteral("DAMODIFICARE.DAT")))
        return sizeof(REC_DETTAGLIO);
    return sizeof(REC_ARTICOLO);
}

// The least a writer of whole records must write to turn one state into the
// other: per file, the records from the first difference to the end when the
// size changed (they all move), else the records that differ. A file whose
// bytes were not kept and that changed all the same is counted whole and named.
qint64 daCambiare(const Istantanea& prima, const Istantanea& dopo)
{
    qint64 totale = 0;
    std::map<QString, bool> tutti;
    for (const auto& [p, s] : prima.stampi)
        tutti[p] = true;
    for (const auto& [p, s] : dopo.stampi)
        tutti[p] = true;
    for (const auto& [p, ignorato] : tutti) {
        const bool conosciuto = prima.contenuto.count(p) || !prima.stampi.count(p);
        if (!conosciuto) {
            if (!dopo.stampi.count(p) || !(dopo.stampi.at(p) == prima.stampi.at(p))) {
                std::printf("  (changed, bytes not kept: %s)\n", qPrintable(p));
                totale += dopo.stampi.count(p) ? dopo.stampi.at(p).dimensione : 0;
            }
            continue;
        }
        const QByteArray a = prima.contenuto.count(p) ? prima.contenuto.at(p) : QByteArray();
        const QByteArray b = dopo.contenuto.count(p) ? dopo.contenuto.at(p) : QByteArray();
        if (a == b)
            continue;
        const qsizetype rs = recordOf(p);
        qsizetype primo = 0;
        while (primo + rs <= std::min(a.size(), b.size()) && std::memcmp(a.constData() + primo, b.constData() + primo, rs) == 0)
            primo += rs;
        if (a.size() != b.size()) {
            totale += std::max(a.size(), b.size()) - primo;
        } else {
            for (qsizetype i = primo; i < a.size(); i += rs)
                totale += std::memcmp(a.constData() + i, b.constData() + i, rs) != 0 ? rs : 0;
        }
    }
    return totale;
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
            m.cambiati = daCambiare(prima, istantanea(m_base, m_altriAnni));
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

// ---- Printing ----

QString migliaia(std::int64_t n)
{
    QString s = QString::number(n);
    for (qsizetype i = s.size() - 3; i > (n < 0 ? 1 : 0); i -= 3)
        s.insert(i, QLatin1Char(','));
    return s;
}

QString mega(std::int64_t n)
{
    if (n < 1000000)
        return QStringLiteral("%1 KB").arg(n / 1e3, 0, 'f', n < 10000 ? 1 : 0);
    return QStringLiteral("%1 MB").arg(n / 1e6, 0, 'f', n < 10000000 ? 2 : 1);
}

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
    CARTELLA_BASE = QFileInfo(cartella.path()).canonicalFilePath();
    CARTELLA_TEMP = joinPath(CARTELLA_BASE, QStringLiteral("TEMP_TORVENAL"));
    IMPOSTA_CARTELLE_DATI();
    for (const QString& c : {CARTELLA_TEMP, CARTELLA_DATI_GEN, CARTELLA_DITTE, CARTELLA_MAGAZZINO})
        files::ensureFolderTree(c);
    files::UnitOfWork::setJournalFolder(joinPath(CARTELLA_BASE, QStringLiteral("GIORNALE")), CARTELLA_BASE);
    // As the program keeps them: what the routines know of the files without a scan.
    files::setFactsFile(joinPath(CARTELLA_TEMP, kFatti));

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
