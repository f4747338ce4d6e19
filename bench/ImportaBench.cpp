// Measures the import of the online shop's orders (transport/UKIT_IMPORTA_ORDINI)
// as its form runs it: the file prepared into TEMP "ORDINI.TXT", the price list,
// the lots of the main warehouse, the parties and the articles read, every line
// read, each order's customer looked up, its packs replaced by their components,
// its items allocated over the lots, and each order registered with its
// movements (from the main warehouse into 30000), a new customer with it.
//
// The folder, at scale 1 (10: ten times each): 1,000 orders of 5 items (one in
// ten with a pack of two components as its fifth), six in ten of a party of
// the archive found by its VAT number, four in ten of a new customer (a valid
// VAT number, a name that sorts in the middle of the index); 20,000 lots of 500
// articles (40 each) in the main warehouse, 10 packs; an "ECOMMERCE" list of
// the 500 articles; 5,000 parties with two operating seats each
// (bench/support/PartiesFolder). Each round imports into a folder generated
// anew.
//
// Two targets:
// - the run apart from its registrations and the new customers' writes (the
//   time spent outside REGISTRA_ORDINE_IMPORTATO: the pre-pass, the reads,
//   parsing, the look-ups, the allocation) within 3 times the time of streaming
//   the order file, the stock file and DITTE.DAT once each; beside it, its
//   floor: the same work by the simplest code, each order's run between the
//   same registrations (a registration leaves the processor's caches cold for
//   the work after it: alone, the floor runs in little more than half that
//   time);
// - each registration, with a new customer's files: no byte read twice, bytes
//   written within twice the bytes that had to change. Twenty registrations of
//   a round are watched (every 100th order at scale 1, of a new customer, and
//   the second after it, of a customer of the archive), the folder weighed
//   before and after each.
//
// With BENCH_SENZA_REGISTRAZIONI=1 no order is registered (each is taken as
// registered, a new customer given an id of its own): the run apart from its
// registrations alone, in a second.
//
// Usage: bench_importa [runs=3] [scale=1]

#include "CartellaBench.h"
#include "StreamedRead.h"
#include "support/PartiesFolder.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "transport/UKIT_IMPORTA_ORDINI.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using files::joinPath;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ARTICOLI = 500;
constexpr int LOTTI_PER_ARTICOLO = 40;
constexpr int CONFEZIONI = 10;
constexpr int ARTICOLI_PER_ORDINE = 5;
constexpr int ORDINI_OSSERVATI = 10;

QString codice(int articolo)
{
    return QStringLiteral("ART%1").arg(articolo, 5, 10, QLatin1Char('0'));
}

QString confezione(int n)
{
    return QStringLiteral("CONF%1").arg(n, 3, 10, QLatin1Char('0'));
}

// A valid Italian VAT number from ten digits.
std::string partitaIva(long long base)
{
    std::string s = std::to_string(base);
    s.insert(0, 10 - s.size(), '0');
    int somma = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        int c = s[i] - '0';
        if (i % 2 == 1) {
            c *= 2;
            if (c > 9)
                c -= 9;
        }
        somma += c;
    }
    return s + char('0' + (10 - somma % 10) % 10);
}

struct Cartella {
    QString ordini;  // the order file
    int ordiniNuovi = 0;
};

// Articles with their default lines, packs, the lots, the price list and the order file.
Cartella genera(int scala, int ditte)
{
    const int articoli = ARTICOLI * scala;
    std::vector<REC_ARTICOLO> codifiche;
    std::vector<REC_ARTICOLO> lotti;
    std::vector<REC_DETTAGLIO> listino;
    for (int a = 1; a <= articoli + CONFEZIONI; ++a) {
        const bool pacco = a > articoli;
        REC_ARTICOLO art = dati::nuovo<REC_ARTICOLO>();
        art.ID = a;
        art.TIPO_ARTICOLO = pacco ? TIPO_ARTICOLO::CB : TIPO_ARTICOLO::BF;
        art.CODICE.setText(pacco ? confezione(a - articoli) : codice(a));
        art.DESCRIZIONE.setText(QStringLiteral("BIRRA ") + art.CODICE.text());
        art.UNITA_MISURA.setText(QStringLiteral("PZ"));
        RIEMPI_SPAZI(art);
        codifiche.push_back(art);

        REC_DETTAGLIO riga = dati::nuovo<REC_DETTAGLIO>();
        riga.ID = a;
        riga.TIPO_ARTICOLO = art.TIPO_ARTICOLO;
        riga.CODICE = art.CODICE;
        riga.DESCRIZIONE = art.DESCRIZIONE;
        riga.UNITA_MISURA = art.UNITA_MISURA;
        riga.CODICE_IVA.setText(QStringLiteral("22"));
        riga.ALIQUOTA_IVA = 22;
        RIEMPI_SPAZI_DETTAGLIO(riga);
        bench::scrivi(QFile::encodeName(FILE_DESCRIZIONE(a)), std::vector<REC_DETTAGLIO>{riga});
        if (pacco) {
            std::vector<REC_ARTICOLO> componenti;
            for (int c = 0; c < 2; ++c) {
                REC_ARTICOLO comp = dati::nuovo<REC_ARTICOLO>();
                comp.ID = c + 1;
                comp.CODICE.setText(codice((a * 31 + c * 17) % articoli + 1));
                comp.QUANTITA = 6;
                RIEMPI_SPAZI(comp);
                componenti.push_back(comp);
            }
            bench::scrivi(QFile::encodeName(FILE_COMPOSIZIONE(a)), componenti);
            continue;
        }
        REC_DETTAGLIO prezzo = riga;
        prezzo.PREZZO = 2 + a % 5;
        listino.push_back(prezzo);
        for (int l = 1; l <= LOTTI_PER_ARTICOLO; ++l) {
            REC_ARTICOLO lotto = art;
            lotto.ID = static_cast<std::int32_t>(lotti.size()) + 1;
            lotto.LOTTO.setText(QStringLiteral("L%1").arg(l, 3, 10, QLatin1Char('0')));
            lotto.QUANTITA = l % 10 == 0 ? 0 : 24;
            lotto.SCADENZA = 47000 + l;
            RIEMPI_SPAZI(lotto);
            lotti.push_back(lotto);
        }
    }
    bench::scrivi(QFile::encodeName(FILE_CODIFICHE()), codifiche);
    bench::scrivi(QFile::encodeName(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE)), lotti);
    bench::scrivi(QFile::encodeName(*listini::PERCORSO_LISTINO_CATEGORIA(dati::CATEGORIA_ECOMMERCE)), listino);

    Cartella c;
    c.ordini = joinPath(CARTELLA_BASE, QStringLiteral("ordini.csv"));
    std::string file = "Numero;" + std::string(37, ';') + "\r\n";
    const int ordini = 1000 * scala;
    for (int k = 1; k <= ordini; ++k) {
        const bool nuovo = k % 5 < 2;
        std::string iva;
        std::string nome;
        if (nuovo) {
            ++c.ordiniNuovi;
            iva = partitaIva(5000000000LL + k);
            nome = QStringLiteral("DITTA %1 CLIENTE WEB %2").arg((k * 37) % ditte + 1, 5, 10, QLatin1Char('0')).arg(k).toStdString();
        } else {
            const int ditta = (k * 13) % ditte + 1;
            iva = QStringLiteral("%1").arg(ditta, 11, 10, QLatin1Char('0')).toStdString();
            nome = "CLIENTE " + std::to_string(ditta);
        }
        const QDate data = QDate(2026, 1, 2).addDays(k * 360 / ordini);
        for (int j = 1; j <= ARTICOLI_PER_ORDINE; ++j) {
            const bool pacco = j == ARTICOLI_PER_ORDINE && k % 10 == 0;
            const QString articolo = pacco ? confezione(k / 10 % CONFEZIONI + 1) : codice((k * 7 + j * 13) % (ARTICOLI * scala) + 1);
            std::vector<std::string> f(39);
            f[1] = std::to_string(k);
            f[4] = data.toString(QStringLiteral("dd/MM/yyyy")).toStdString() + " 10:00";
            f[5] = "Consegna al mattino\r\nsuonare al citofono";
            f[7] = iva;
            f[8] = "Anna";
            f[9] = "Verdi";
            f[10] = nome;
            f[11] = "Via Roma " + std::to_string(k);
            f[12] = "Torino";
            f[13] = "TO";
            f[14] = "10121";
            f[16] = "ordini" + std::to_string(k) + "@example.it";
            f[17] = "011 555" + std::to_string(k);
            f[18] = "Verdi";
            f[19] = "Anna";
            f[20] = "Via Po 3";
            f[21] = "Moncalieri";
            f[22] = "TO";
            f[23] = "10024";
            f[25] = "carta di credito";
            f[28] = "6,10";
            f[30] = "100,00";
            f[32] = articolo.toStdString();
            f[33] = std::to_string(j);
            f[35] = std::to_string(1 + (k + j) % 12);
            f[36] = "2,50";
            for (int n = 1; n <= dati::SEPARATORI_PER_RECORD; ++n)
                file += f[static_cast<std::size_t>(n)] + ';';
            file += "\r\n";
        }
    }
    const QByteArray percorso = QFile::encodeName(c.ordini);
    bench::scrivi(percorso, std::vector<char>(file.begin(), file.end()));
    return c;
}

// The bytes of a file, read whole into memory of its size (no block copied
// again, no buffer grown); empty when it cannot be read.
std::string contenuto(const QString& percorso)
{
    std::string out;
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t letti = 0;
        for (ssize_t n; letti < out.size() && (n = ::read(fd, out.data() + letti, out.size() - letti)) > 0;)
            letti += static_cast<std::size_t>(n);
        out.resize(letti);
    }
    ::close(fd);
    return out;
}

template <class R>
std::span<const R> records(const std::string& bytes)
{
    return {reinterpret_cast<const R*>(bytes.data()), bytes.size() / sizeof(R)};
}

template <std::size_t N>
std::string_view senzaSpazi(const files::ShortString<N>& campo)
{
    return campo.trimmedBytes();
}

// The floor of the run apart from its registrations: the work no import can
// leave out, by the simplest code. The order file read and copied as the work
// file "ORDINI.TXT" (plainly), cut into its records of 38 fields; the price
// list, the stock file, DITTE.DAT and CODIFICHE.TAB read whole and indexed by
// code and by VAT number; for each line its article looked up, its default line
// read the first time (its fields go into the order's lines) and its quantity
// taken from the lots of its code; for each order its customer looked up and
// his legal seat read the first time (its fields go into the order).
//
// The files are read when it is made; `ordine()` then does the work of the next
// order, so that the benchmark can run it between the import's registrations,
// which leave the processor's caches as cold for it as for the import.
class Pavimento {
public:
    explicit Pavimento(const QString& ordini)
        : m_file(contenuto(ordini))
    {
        bench::scrivi(QFile::encodeName(FILE_TEMP(QStringLiteral("ORDINI_PAVIMENTO.TXT"))),
                      std::vector<char>(m_file.begin(), m_file.end()));
        // the files looked up in streamed through one block, as the import streams them
        std::vector<char> blocco;
        bench::forEachRecord<REC_DETTAGLIO>(*listini::PERCORSO_LISTINO_CATEGORIA(dati::CATEGORIA_ECOMMERCE), blocco,
                                            [&](const REC_DETTAGLIO& r) {
                                                m_prezzi.emplace(senzaSpazi(r.CODICE), r.PREZZO);
                                            });
        bench::forEachRecord<REC_ARTICOLO>(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), blocco,
                                           [&](const REC_ARTICOLO& l) {
                                               if (l.QUANTITA > 0) {
                                                   m_lottiPerCodice[std::string(senzaSpazi(l.CODICE))].push_back(
                                                       m_lotti.size());
                                                   m_lotti.push_back(l.QUANTITA);
                                               }
                                           });
        bench::forEachRecord<REC_DITTA>(PERCORSO_DITTE(), blocco, [&](const REC_DITTA& d) {
            m_ditte.emplace(senzaSpazi(d.PARIVA), d.ID);
        });
        bench::forEachRecord<REC_ARTICOLO>(FILE_CODIFICHE(), blocco, [&](const REC_ARTICOLO& a) {
            m_articoli.emplace(senzaSpazi(a.CODICE), a.ID);
        });
        m_inizio = m_file.find('\n') + 1; // the heading
        m_campi.reserve(dati::SEPARATORI_PER_RECORD);
    }

    // The lines of the next order; false when none is left.
    bool ordine()
    {
        std::string_view numero;
        while (m_inizio < m_file.size()) {
            // a record: 38 fields, each followed by ";", a note's line feeds within
            m_campi.clear();
            std::size_t p = m_inizio;
            while (m_campi.size() < dati::SEPARATORI_PER_RECORD) {
                const std::size_t fine = m_file.find(';', p);
                if (fine == std::string::npos)
                    break;
                m_campi.push_back(std::string_view(m_file).substr(p, fine - p));
                p = fine + 1;
            }
            if (m_campi.size() < dati::SEPARATORI_PER_RECORD) {
                m_inizio = m_file.size();
                break;
            }
            // field n of the line is m_campi[n - 1]
            if (!numero.empty() && m_campi[0] != numero)
                return true; // the next order's first line, read again by the next call
            numero = m_campi[0];
            const std::size_t riga = m_file.find('\n', p);
            m_inizio = riga == std::string::npos ? m_file.size() : riga + 1;
            riga_();
        }
        return !numero.empty();
    }

    double presi() const { return m_presi; }

private:
    void riga_()
    {
        if (const auto d = m_ditte.find(m_campi[6]); d != m_ditte.end() && !m_sedi.count(d->second))
            m_sedi.emplace(d->second, contenuto(PERCORSO_SEDE_LEGALE(d->second)));
        const std::string_view codice = m_campi[31];
        const auto a = m_articoli.find(codice);
        if (a == m_articoli.end())
            return;
        if (!m_descrizioni.count(a->second))
            m_descrizioni.emplace(a->second, contenuto(FILE_DESCRIZIONE(a->second)));
        double quantita = std::strtod(std::string(m_campi[34]).c_str(), nullptr);
        if (const auto l = m_lottiPerCodice.find(codice); l != m_lottiPerCodice.end()) {
            for (const std::size_t i : l->second) {
                const double parte = std::min(quantita, m_lotti[i]);
                m_lotti[i] -= parte;
                quantita -= parte;
                m_presi += parte;
                if (quantita <= 0)
                    break;
            }
        }
        m_presi += m_prezzi.count(codice) ? 0 : 1;
    }

    // Looked up by a field of the order file, a string_view into m_file.
    struct Hash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    template <class V>
    using PerCodice = std::unordered_map<std::string, V, Hash, std::equal_to<>>;

    const std::string m_file;
    PerCodice<double> m_prezzi;
    std::vector<double> m_lotti;
    PerCodice<std::vector<std::size_t>> m_lottiPerCodice;
    PerCodice<std::int32_t> m_ditte;
    PerCodice<std::int32_t> m_articoli;
    std::unordered_map<std::int32_t, std::string> m_descrizioni;
    std::unordered_map<std::int32_t, std::string> m_sedi;
    std::vector<std::string_view> m_campi;
    std::size_t m_inizio = 0;
    double m_presi = 0;
};

// The floor's whole work at once, in seconds.
double pavimento(const QString& ordini)
{
    const auto t0 = Clock::now();
    Pavimento p(ordini);
    while (p.ordine()) {
    }
    if (p.presi() < 0)
        std::abort();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// What the watched registrations of one kind did, summed.
struct Registrazioni {
    const char* nome;
    std::vector<double> tempi;
    std::int64_t letti = 0, scritti = 0, cambiati = 0, riletti = 0;
    int piuLetture = 0;
    std::vector<std::pair<letture::Copertura, QString>> perFile; // of the last one
    void aggiungi(const bench::Giro& g, std::int64_t daCambiare)
    {
        perFile = g.perFile;
        tempi.push_back(g.tempo);
        letti += g.letti;
        scritti += g.scritti;
        riletti += g.riletti;
        piuLetture = std::max(piuLetture, g.piuLetture);
        cambiati += daCambiare;
    }
};

struct Giro {
    double totale = 0;
    double registrazioni = 0;
    double riferimento = 0;
    int registrati = 0;
    QString ultimaRiga;
    double pavimento = 0;   // the floor between the registrations
    double pavimentoSolo = 0; // the floor alone, the quickest of three
    double copia = 0;   // the file read, prepared and written as "ORDINI.TXT"
    double letture = 0; // the list, the lots, the parties and the articles read
};

Giro giro(int scala, Registrazioni& esistenti, Registrazioni& nuovi)
{
    QTemporaryDir cartella(joinPath(QDir::tempPath(), QStringLiteral("bench_importa-XXXXXX")));
    if (!cartella.isValid())
        std::abort();
    const QString base = QFileInfo(cartella.path()).canonicalFilePath();
    bench::useDataFolder(base);
    const int ditte = 5000 * scala;
    bench::writePartiesFolder(ditte, 2);
    const Cartella c = genera(scala, ditte);
    ::sync();

    Giro g;
    std::vector<char> blocco;
    const auto r0 = Clock::now();
    bench::streamFile(c.ordini, blocco);
    bench::streamFile(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), blocco);
    bench::streamFile(PERCORSO_DITTE(), blocco);
    g.riferimento = std::chrono::duration<double>(Clock::now() - r0).count();

    const double dal = files::dayCountFromDate(QDate(2026, 1, 1));
    const double al = files::dayCountFromDate(QDate(2026, 12, 31));
    // The process's memory as a program that has been running has it: the same
    // import once, untimed, its orders taken as registered (no data file
    // written), so that in the first round neither the import nor the floor
    // pays the first touch of fresh memory, which the later rounds do not pay
    // (the first round's figures were its, not the work's).
    {
        dati::ImportazioneOrdini prova(dal, al);
        prova.registra = [](const dati::OrdineImportato& ordine) {
            dati::EsitoOrdine esito;
            esito.registrato = true;
            esito.idCliente = 100000 + ordine.documento.NUMERO;
            return esito;
        };
        prova.importa(dati::PREPARA_FILE_ORDINI(contenuto(c.ordini)));
    }
    // Every file was written a moment ago, and the first read of each updates
    // its access time on the disk; on an office's archive, written days before,
    // no read does. The floor's files (those the import reads, the legal seats
    // and default lines among them) are read once, untimed, so that neither the
    // import nor the floor after it pays that first read (nor, in the first
    // round, the floor the first touch of its memory).
    pavimento(c.ordini);

    bench::Banco banco(base, {});
    const int ordini = 1000 * scala;
    const int ogni = ordini / ORDINI_OSSERVATI;
    // The floor's orders run between the import's registrations, as the import's
    // own work does: by turns right after a registration, when the caches are
    // coldest, and right before one, after the import's work of the same order.
    std::optional<Pavimento> pav;
    const auto pavimentoOrdine = [&] {
        const auto p0 = Clock::now();
        pav->ordine();
        g.pavimento += std::chrono::duration<double>(Clock::now() - p0).count();
    };
    int chiamate = 0;
    const auto t0 = Clock::now();
    {
        // as the form runs it
        const std::string testo = *dati::COPIA_FILE_ORDINI(c.ordini);
        g.copia = std::chrono::duration<double>(Clock::now() - t0).count();
        const auto l0 = Clock::now();
        dati::ImportazioneOrdini importazione(dal, al);
        g.letture = std::chrono::duration<double>(Clock::now() - l0).count();
        const auto p0 = Clock::now();
        pav.emplace(c.ordini);
        g.pavimento += std::chrono::duration<double>(Clock::now() - p0).count();
        importazione.registra = [&](const dati::OrdineImportato& ordine) {
            const bool dopo = chiamate++ % 2 == 1;
            if (!dopo)
                pavimentoOrdine();
            const auto r = Clock::now();
            dati::EsitoOrdine esito;
            const int k = ordine.documento.NUMERO;
            if (qEnvironmentVariableIsSet("BENCH_SENZA_REGISTRAZIONI")) {
                esito.registrato = true;
                esito.idCliente = 100000 + k;
            } else if (k % ogni == 0 || k % ogni == 2) {
                // watched: the folder weighed before and after
                const bench::Istantanea prima = bench::istantanea(base, {});
                bench::Misura m{"registrazione", true, {}};
                banco.misura(m, [&] {
                    esito = dati::REGISTRA_ORDINE_IMPORTATO(ordine);
                    return esito.registrato;
                });
                const std::int64_t cambiati = bench::daCambiare(prima, bench::istantanea(base, {}));
                (ordine.nuovoCliente ? nuovi : esistenti).aggiungi(m.giri.back(), cambiati);
            } else {
                esito = dati::REGISTRA_ORDINE_IMPORTATO(ordine);
            }
            g.registrazioni += std::chrono::duration<double>(Clock::now() - r).count();
            if (dopo)
                pavimentoOrdine();
            return esito;
        };
        importazione.importa(testo);
        g.registrati = importazione.registrati();
        g.ultimaRiga = importazione.risultato().value(importazione.risultato().size() - 1);
    }
    g.totale = std::chrono::duration<double>(Clock::now() - t0).count() - g.pavimento;
    // orders the import did not register
    const auto p0 = Clock::now();
    while (pav->ordine()) {
    }
    g.pavimento += std::chrono::duration<double>(Clock::now() - p0).count();
    if (pav->presi() < 0)
        std::abort();
    // the floor alone: the quickest of three
    g.pavimentoSolo = pavimento(c.ordini);
    for (int i = 0; i < 2; ++i)
        g.pavimentoSolo = std::min(g.pavimentoSolo, pavimento(c.ordini));
    // the files removed many at once: one by one, their removal would take a good part of the run
    bench::svuota(cartella.path());
    return g;
}

void riga(const Registrazioni& r)
{
    if (r.tempi.empty())
        return;
    std::printf("%-36s %8.2f ms  %10s B read  written/changed %5.2f  most reads of one byte %d  re-read %lld B\n",
                r.nome, bench::mediana(r.tempi) * 1e3, qPrintable(bench::migliaia(r.letti / std::int64_t(r.tempi.size()))),
                r.cambiati ? double(r.scritti) / double(r.cambiati) : 0.0, r.piuLetture,
                static_cast<long long>(r.riletti));
    for (const auto& [copertura, file] : r.perFile)
        std::printf("    %-40s %10s B read, %10s B distinct, most reads of one byte %d\n", qPrintable(file),
                    qPrintable(bench::migliaia(copertura.letti)), qPrintable(bench::migliaia(copertura.distinti)),
                    copertura.volte);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int giri = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int scala = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    std::printf("bench_importa: %d orders of %d items, %d lots, %d parties; %d rounds, each on a new folder\n",
                1000 * scala, ARTICOLI_PER_ORDINE, ARTICOLI * scala * LOTTI_PER_ARTICOLO, 5000 * scala, giri);
    Registrazioni esistenti{"registration, customer of the archive"};
    Registrazioni nuovi{"registration with a new customer"};
    std::vector<double> fuori, rapporti, totali, riferimenti, pavimenti, suPavimento, soli;
    for (int i = 0; i < giri; ++i) {
        const Giro g = giro(scala, esistenti, nuovi);
        const double resto = g.totale - g.registrazioni;
        std::printf("round %d: %s; whole run %.0f ms, registrations %.0f ms, the rest %.1f ms (the copy %.1f, "
                    "the reads %.1f, the lines %.1f), reference %.1f ms (ratio %.2f), floor between the registrations "
                    "%.1f ms (time/floor %.2f), alone %.1f ms (%.2f)\n",
                    i + 1, qPrintable(g.ultimaRiga), g.totale * 1e3, g.registrazioni * 1e3, resto * 1e3,
                    g.copia * 1e3, g.letture * 1e3, (resto - g.copia - g.letture) * 1e3, g.riferimento * 1e3,
                    resto / g.riferimento, g.pavimento * 1e3, resto / g.pavimento, g.pavimentoSolo * 1e3,
                    resto / g.pavimentoSolo);
        pavimenti.push_back(g.pavimento);
        soli.push_back(g.pavimentoSolo);
        suPavimento.push_back(resto / g.pavimento);
        fuori.push_back(resto);
        riferimenti.push_back(g.riferimento);
        rapporti.push_back(resto / g.riferimento);
        totali.push_back(g.totale);
    }
    std::printf("\nmedians: whole run %.0f ms; apart from the registrations %.1f ms against a stream of %.1f ms: "
                "ratio %s (target 3)\n",
                bench::mediana(totali) * 1e3, bench::mediana(fuori) * 1e3, bench::mediana(riferimenti) * 1e3,
                qPrintable(bench::contro(bench::mediana(rapporti), 3)));
    std::printf("floor of the same work (the files read, the records cut, the look-ups and the lots), its orders "
                "between the same registrations, %.1f ms: time/floor %s (target 3); alone %.1f ms\n",
                bench::mediana(pavimenti) * 1e3, qPrintable(bench::contro(bench::mediana(suPavimento), 3)),
                bench::mediana(soli) * 1e3);
    bench::printResult({.operation = "import apart from the registrations", .reference = "stream of what it read",
                        .target = bench::atMost(3), .at1x = bench::ratio(bench::mediana(rapporti), 3),
                        .floor = "time/floor " + bench::ratio(bench::mediana(suPavimento), 3) + " (<= 3)"});
    riga(esistenti);
    riga(nuovi);
    std::printf("targets of a registration: no byte read twice, written within twice what had to change\n");
    return 0;
}
