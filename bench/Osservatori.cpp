#include "Osservatori.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

// ---- Reads seen from outside the library: every pread of the process, by file ----

namespace letture {

// The ranges read of each file, found from its descriptor without a search by
// name at each read: the watch's own cost stays out of what it measures.
struct Aperto {
    std::size_t inizio, lunghezza; // its path in Registro::percorsi
    std::vector<Tratto> tratti;
};

struct Registro {
    std::mutex mutex;
    std::deque<Aperto> aperti; // each open seen, in turn: gathered by file when the watch ends
    std::string percorsi;      // their paths one after the other, without a string each
    std::vector<std::vector<Tratto>*> perDescrittore; // descriptor -> its open's ranges, learnt at its open or first read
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

// A path as the program wrote it, when it is the one /proc would give back: absolute,
// without "." or ".." steps or doubled separators.
bool percorsoPulito(const char* percorso)
{
    if (percorso[0] != '/')
        return false;
    for (const char* p = percorso; (p = std::strchr(p, '/')) != nullptr; ++p) {
        if (p[1] == '/' || (p[1] == '.' && (p[2] == '/' || (p[2] == '.' && p[3] == '/'))))
            return false;
    }
    return true;
}

std::vector<Tratto>*& descrittore(Registro& r, int fd)
{
    if (static_cast<std::size_t>(fd) >= r.perDescrittore.size())
        r.perDescrittore.resize(static_cast<std::size_t>(fd) + 1, nullptr);
    return r.perDescrittore[static_cast<std::size_t>(fd)];
}

Aperto& apri(Registro& r, const char* percorso, std::size_t lunghezza)
{
    r.percorsi.append(percorso, lunghezza);
    return r.aperti.emplace_back(Aperto{r.percorsi.size() - lunghezza, lunghezza, {}});
}

// A descriptor opened while watching names its file at once: a routine that reads
// thousands of small files would otherwise pay the watch a readlink each, a cost
// of the watch and not of the routine.
void aperto(int fd, const char* percorso)
{
    if (fd < 0 || !g_attive.load(std::memory_order_relaxed) || !percorsoPulito(percorso))
        return;
    Registro& r = registro();
    std::lock_guard lock(r.mutex);
    descrittore(r, fd) = &apri(r, percorso, std::strlen(percorso)).tratti;
}

void annota(int fd, std::int64_t offset, ssize_t letti)
{
    if (letti <= 0 || fd < 0 || !g_attive.load(std::memory_order_relaxed))
        return;
    Registro& r = registro();
    std::lock_guard lock(r.mutex);
    std::vector<Tratto>*& tratti = descrittore(r, fd);
    if (!tratti) {
        char link[64];
        char percorso[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = ::readlink(link, percorso, sizeof percorso);
        tratti = &apri(r, percorso, n > 0 ? static_cast<std::size_t>(n) : 0).tratti;
    }
    tratti->push_back({offset, offset + letti});
}

void dimentica(int fd)
{
    Registro& r = registro();
    std::lock_guard lock(r.mutex);
    if (fd >= 0 && static_cast<std::size_t>(fd) < r.perDescrittore.size())
        r.perDescrittore[static_cast<std::size_t>(fd)] = nullptr;
}

void inizia()
{
    {
        Registro& r = registro();
        std::lock_guard lock(r.mutex);
        r.aperti.clear();
        r.percorsi.clear();
        r.perDescrittore.clear();
    }
    g_attive = true;
}

std::map<std::string, std::vector<Tratto>> finisci()
{
    g_attive = false;
    Registro& r = registro();
    std::lock_guard lock(r.mutex);
    std::map<std::string, std::vector<Tratto>> perFile;
    for (Aperto& a : r.aperti) {
        if (a.tratti.empty())
            continue;
        std::vector<Tratto>& tratti = perFile[r.percorsi.substr(a.inizio, a.lunghezza)];
        tratti.insert(tratti.end(), a.tratti.begin(), a.tratti.end());
    }
    r.aperti.clear();
    r.percorsi.clear();
    r.perDescrittore.clear();
    return perFile;
}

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

// ---- Folders listed ----

namespace elenchi {

struct Registro {
    std::mutex mutex;
    std::map<std::string, int> volte;
};

std::atomic<bool> g_attivi{false};

Registro& registro()
{
    static Registro* r = new Registro;
    return *r;
}

void elencata(const char* cartella)
{
    if (!g_attivi.load(std::memory_order_relaxed))
        return;
    Registro& r = registro();
    std::lock_guard lock(r.mutex);
    ++r.volte[cartella];
}

void inizia()
{
    {
        Registro& r = registro();
        std::lock_guard lock(r.mutex);
        r.volte.clear();
    }
    g_attivi = true;
}

std::map<std::string, int> finisci()
{
    g_attivi = false;
    Registro& r = registro();
    std::lock_guard lock(r.mutex);
    return std::move(r.volte);
}

} // namespace elenchi

// ---- The bytes of each file before it was written ----

namespace copie {

struct Registro {
    std::mutex mutex;
    std::map<std::string, std::optional<std::string>> prima;
};

std::atomic<bool> g_attive{false};

Registro& registro()
{
    static Registro* r = new Registro;
    return *r;
}

// Keeps the bytes of `percorso` (a relative one joined to the working folder)
// unless kept already: read through the C library's own open, not watched.
void conserva(const char* percorso)
{
    if (!g_attive.load(std::memory_order_relaxed) || !percorso || !*percorso)
        return;
    std::string p(percorso);
    if (p[0] != '/') {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return;
        p = std::string(cwd) + '/' + p;
    }
    Registro& r = registro();
    std::lock_guard lock(r.mutex);
    if (r.prima.count(p))
        return;
    static const auto apri = letture::reale<int (*)(const char*, int, ...)>("open");
    const int fd = apri(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.prima.emplace(p, std::nullopt);
        return;
    }
    std::string dati;
    struct stat st {};
    std::size_t letti = 0;
    dati.resize(::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0);
    for (;;) {
        if (letti == dati.size())
            dati.resize(dati.size() + (1 << 16));
        const ssize_t n = ::read(fd, dati.data() + letti, dati.size() - letti);
        if (n <= 0)
            break;
        letti += static_cast<std::size_t>(n);
    }
    dati.resize(letti);
    static const auto chiudi = letture::reale<int (*)(int)>("close");
    chiudi(fd);
    r.prima.emplace(p, std::move(dati));
}

void inizia()
{
    {
        Registro& r = registro();
        std::lock_guard lock(r.mutex);
        r.prima.clear();
    }
    g_attive = true;
}

std::map<std::string, std::optional<std::string>> finisci()
{
    g_attive = false;
    Registro& r = registro();
    std::lock_guard lock(r.mutex);
    return std::move(r.prima);
}

} // namespace copie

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

// Every open of the process: the mode is there only when the file may be created.
extern "C" int open(const char* percorso, int flag, ...)
{
    static const auto reale = letture::reale<int (*)(const char*, int, ...)>("open");
    mode_t modo = 0;
    if ((flag & O_CREAT) != 0 || (flag & O_TMPFILE) == O_TMPFILE) {
        va_list argomenti;
        va_start(argomenti, flag);
        modo = static_cast<mode_t>(va_arg(argomenti, int));
        va_end(argomenti);
    }
    if ((flag & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0)
        copie::conserva(percorso);
    const int fd = reale(percorso, flag, modo);
    letture::aperto(fd, percorso);
    return fd;
}

// On a 64-bit system open64 is open under another name (Qt calls it so).
extern "C" int open64(const char* percorso, int flag, ...) __attribute__((alias("open")));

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

extern "C" int rename(const char* da, const char* a)
{
    static const auto reale = letture::reale<int (*)(const char*, const char*)>("rename");
    copie::conserva(a);
    return reale(da, a);
}

// A work file takes its name by a swap of the two names (RENAME_EXCHANGE): for
// the watch, as a rename over it. The file layer passes full paths.
extern "C" int renameat2(int cartellaDa, const char* da, int cartellaA, const char* a, unsigned int modo)
{
    static const auto reale = letture::reale<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    copie::conserva(a);
    return reale(cartellaDa, da, cartellaA, a, modo);
}

// A descriptor number is reused by the next open: what it named is forgotten.
extern "C" int close(int fd)
{
    static const auto reale = letture::reale<int (*)(int)>("close");
    letture::dimentica(fd);
    return reale(fd);
}

extern "C" DIR* opendir(const char* cartella)
{
    static const auto reale = letture::reale<DIR* (*)(const char*)>("opendir");
    DIR* d = reale(cartella);
    if (d)
        elenchi::elencata(cartella);
    return d;
}
