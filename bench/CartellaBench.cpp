/*
 * Builds throwaway data folders of generated years, measures the program's own operations on them
 * and prints what each one cost. preparaCartella points the program's global paths at the folder;
 * the generators then write whole record files, mostly on several threads. IMPOSTA_ANNO moves a
 * global year folder, so it is called on the calling thread before any worker starts.
 * Banco::misura times one operation under several watches, eseguiGiri repeats the rounds and keeps
 * a last one for weighing changed bytes, and the printing functions turn the collected Misura
 * lists into tables. Generators that amend documents (suppliers, payments, agents) read registers
 * that another generator must have written first.
 */
#include "CartellaBench.h"
#include "StreamedRead.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/Cp1252.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/FileFacts.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/ui/Dialogs.h"
#include "support/Misure.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using files::joinPath;
using Clock = std::chrono::steady_clock;

namespace bench {

namespace {

double secondiDa(Clock::time_point t0, Clock::time_point t1)
{
    return std::chrono::duration<double>(t1 - t0).count();
}

// Under `perf record -D -1 --control=fifo:CTL,ACK` with BENCH_PROFILE_CTL=CTL
// and BENCH_PROFILE_ACK=ACK, the profiler records the operations measured and
// nothing else (not the generation of the folders, nor their removal).
void profiler(const char* comando)
{
    // Opened at the first call and kept for the life of the process; -1 when the variable is not
    // set, and then every call returns at once. Opening a FIFO for writing waits until the other
    // side has it open for reading.
    static const int ctl = qEnvironmentVariableIsSet("BENCH_PROFILE_CTL")
                               ? ::open(qgetenv("BENCH_PROFILE_CTL").constData(), O_WRONLY | O_CLOEXEC)
                               : -1;
    // Opened only when the control side is, so a run without profiling touches neither.
    static const int ack = ctl >= 0 ? ::open(qgetenv("BENCH_PROFILE_ACK").constData(), O_RDONLY | O_CLOEXEC) : -1;
    if (ctl < 0 || ack < 0)
        return;
    // The profiler reads its commands a line at a time, so the newline is part of the command.
    const std::string riga = std::string(comando) + "\n";
    char risposta[8];
    // The answer is waited for, so that recording has really started or stopped when this returns;
    // misura starts its clock right after "enable". A command not written whole gets no answer,
    // and none is waited for.
    if (::write(ctl, riga.data(), riga.size()) == ssize_t(riga.size()))
        [[maybe_unused]] const ssize_t letti = ::read(ack, risposta, sizeof risposta);
}

} // namespace

// Points the global paths at `base` and makes the folders the generators write to, so it must run
// before any of them. The folder must exist already: canonicalFilePath gives an empty string for a
// path that is not there.
void preparaCartella(const QString& base)
{
    CARTELLA_BASE = QFileInfo(base).canonicalFilePath();
    CARTELLA_TEMP = joinPath(CARTELLA_BASE, QStringLiteral("TEMP_TORVENAL"));
    // Called with the base already set and before the loop below, which reads the data folders'
    // paths.
    IMPOSTA_CARTELLE_DATI();
    for (const QString& c : {CARTELLA_TEMP, CARTELLA_DATI_GEN, CARTELLA_DITTE, CARTELLA_MAGAZZINO})
        files::ensureFolderTree(c);
    // The journal lives under the measured folder; fotografa leaves out whatever lies in GIORNALE,
    // so its files do not count as changed data.
    files::UnitOfWork::setJournalFolder(joinPath(CARTELLA_BASE, QStringLiteral("GIORNALE")), CARTELLA_BASE);
    // As the program keeps them: what the routines know of the files without a scan.
    files::setFactsFile(joinPath(CARTELLA_TEMP, kFatti));
}

// The same `i` gives the same article and lot everywhere: 7 is ID 8, code ART000007, lot L7. Stock
// files, journals and document lines built from the same `i` therefore match without any lookup,
// and the zero padding keeps the codes in the order of `i` up to 999999.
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

// The years always end with 2026: ten years start with 2017.
QString primoAnno(int anni)
{
    return QString::number(2026 - anni + 1);
}

// From 1 January of the first year to 31 December 2026. The dates are written here in full, so the
// parsed values are used without a check.
Periodo anniInteri(int anni)
{
    Periodo p;
    p.annoDal = 2026 - anni + 1;
    p.annoAl = 2026;
    p.dal = *files::parseDayCount(QStringLiteral("01/01/%1").arg(p.annoDal));
    p.al = *files::parseDayCount(QStringLiteral("31/12/2026"));
    return p;
}

// The years older than the newest `ultimi`: of ten years with `ultimi` 2, those from 2017 to 2024.
// The list is empty when `ultimi` is not less than `anni`. Snapshots take such a list to know
// whose bytes need not be kept.
QStringList anniPrima(int anni, int ultimi)
{
    QStringList anniPrima;
    for (int y = 0; y < anni - ultimi; ++y)
        anniPrima << QString::number(2026 - anni + 1 + y);
    return anniPrima;
}

UltimiGiorni ultimiGiorni()
{
    return {*files::parseDayCount(QStringLiteral("31/12/2026")), *files::parseDayCount(QStringLiteral("30/12/2026")),
            *files::parseDayCount(QStringLiteral("31/12/2025"))};
}

// Ten years (or `anni`) of documents and of the two journals of a transfer, the
// years written side by side; every record is a copy of a few made once.
void genera(int anni, const Dimensione& d)
{
    // Made once before the threads start, which only copy from it; it is changed again only after
    // they have been joined.
    std::vector<REC_ARTICOLO> lotti;
    for (int i = 0; i < d.lotti; ++i)
        lotti.push_back(lotto(i));
    // Only the EAN13 of these two is used: the field carries the direction of a movement, S for an
    // unload and C for a load.
    REC_ARTICOLO scarico = dati::nuovo<REC_ARTICOLO>();
    scarico.EAN13.setBytes("S");
    scarico.EAN13.fillBlanks();
    REC_ARTICOLO carico = scarico;
    carico.EAN13.setBytes("C");
    carico.EAN13.fillBlanks();
    REC_DOCUMENTO vuoto;
    AZZERA_DOCUMENTO(vuoto);
    vuoto.TIPO = 2;
    // The names are kept in the type of the field itself, already padded, so giving one to a
    // document copies bytes and encodes no text.
    std::vector<decltype(REC_DOCUMENTO::RAGIONE_SOCIALE)> clienti(500);
    for (std::size_t c = 0; c < clienti.size(); ++c) {
        clienti[c].setText(QStringLiteral("Cliente %1").arg(c));
        clienti[c].fillBlanks();
    }

    // What a worker needs of a year, worked out beforehand: the paths come from global folders
    // that the loop below moves from year to year.
    struct Anno {
        double inizio;
        QByteArray registro, giornaleScarico, giornaleCarico;
    };
    std::vector<Anno> elenco;
    const double primo = *files::parseDayCount(QStringLiteral("01/01/") + primoAnno(anni));
    for (int y = 0; y < anni; ++y) {
        const double inizio = primo + 365.25 * y;
        // The extra day keeps the date inside the year meant. With three years from 2024, y = 1
        // gives 365.25 days after 1 January 2024, still 31 December of a leap year; one day more
        // is 1 January 2025.
        IMPOSTA_ANNO(inizio + 1);
        const QString anno = ANNO_DI(inizio + 1);
        // The two journals belong to deposits 0 and 10000, the same pair componiTrasferimento
        // moves goods between.
        elenco.push_back({inizio, QFile::encodeName(joinPath(CARTELLA_ANNO, QStringLiteral("DDT/REGISTRO.DAT"))),
                          QFile::encodeName(FILE_MOVIMENTI(anno, 0)), QFile::encodeName(FILE_MOVIMENTI(anno, 10000))});
    }

    // The next year to write. Each thread takes a number and adds one in a single atomic step, so
    // no year is written twice and none is left out, whatever the number of threads.
    std::atomic<std::size_t> prossimo{0};
    auto lavora = [&] {
        for (std::size_t y; (y = prossimo++) < elenco.size();) {
            const Anno& a = elenco[y];
            std::vector<REC_DOCUMENTO> documenti(static_cast<std::size_t>(d.documenti), vuoto);
            for (int i = 0; i < d.documenti; ++i) {
                REC_DOCUMENTO& r = documenti[static_cast<std::size_t>(i)];
                r.ID = i + 1;
                r.NUMERO = i + 1;
                // Spread over 360 days, so that the last documents stay inside the year: with 1000
                // documents the last falls 359.64 days after the first.
                r.DATA = a.inizio + i * 360.0 / d.documenti;
                r.RAGIONE_SOCIALE = clienti[static_cast<std::size_t>(i) % clienti.size()];
            }
            scrivi(a.registro, documenti);
            std::vector<REC_ARTICOLO> giornale(static_cast<std::size_t>(d.movimenti));
            for (int m = 0; m < d.movimenti; ++m) {
                REC_ARTICOLO& r = giornale[static_cast<std::size_t>(m)];
                // The lots come round in turn, so `lotti` must be greater than zero; the fields
                // set below replace those of the stock record.
                r = lotti[static_cast<std::size_t>(m % d.lotti)];
                r.ID = m + 1;
                // Ten movements to a document: 0 to 9 refer to document 1, 10 to 19 to document 2.
                r.ID_RIFERIMENTO = m / 10 + 1;
                r.TIPO_MOVIMENTO = 2;
                r.DATA = a.inizio + m * 360.0 / d.movimenti;
                r.EAN13 = scarico.EAN13;
            }
            scrivi(a.giornaleScarico, giornale);
            // The same records serve for the load journal with only the direction changed, so the
            // two journals agree movement by movement. The unload journal must have been written
            // by now.
            for (REC_ARTICOLO& r : giornale)
                r.EAN13 = carico.EAN13;
            scrivi(a.giornaleCarico, giornale);
        }
    };
    std::vector<std::thread> fili;
    // hardware_concurrency may return 0 when the number is not known; at least one thread is
    // started even then.
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        fili.emplace_back(lavora);
    for (std::thread& f : fili)
        f.join();

    // Both deposits of the transfer get the same lots with the same quantities.
    scrivi(QFile::encodeName(FILE_GIACENZE(0)), lotti);
    scrivi(QFile::encodeName(FILE_GIACENZE(10000)), lotti);
    // The articles' file names no lot, so the lots are blanked here, after the stock files that
    // need them have been written.
    for (REC_ARTICOLO& a : lotti)
        a.LOTTO.blank();
    scrivi(QFile::encodeName(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB"))), lotti);
}

// Writes purchase registers and a lines file for each document. The lines of the oldest year carry
// the lots of the stock files, those of later years a lot made of the year and the article. With
// `contiCosti` 0 the lines get no cost account; `registri` and `lotti` must not be empty or zero,
// as both are divided by.
void generaAcquisti(const std::vector<std::int32_t>& registri, int anni, int lotti, int documenti, int righe,
                    int contiCosti)
{
    const auto g0 = Clock::now();
    // One line a lot, made once: the article and the lot of the stock files.
    std::vector<REC_DETTAGLIO> perLotto;
    for (int i = 0; i < lotti; ++i) {
        const REC_ARTICOLO a = lotto(i);
        REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
        r.TIPO_ARTICOLO = TIPO_ARTICOLO::MP;
        r.CODICE.setBytes(a.CODICE.trimmedBytes());
        r.LOTTO.setBytes(a.LOTTO.trimmedBytes());
        r.DESCRIZIONE.setText(QStringLiteral("Malto d'orzo %1").arg(i));
        r.UNITA_MISURA.setBytes("KG");
        r.QUANTITA = 25;
        // Prices go from 1.00 to 10.90 in steps of ten cents and start again every hundred lots.
        r.PREZZO = 1 + (i % 100) / 10.0;
        r.ALIQUOTA_IVA = 22;
        dati::RIEMPI(r);
        perLotto.push_back(r);
    }
    REC_DOCUMENTO vuoto;
    AZZERA_DOCUMENTO(vuoto);
    vuoto.RAGIONE_SOCIALE.setText(QStringLiteral("Malteria Fornitrice"));
    dati::RIEMPI(vuoto);

    // A year's documents shared out among its registers, the first ones taking
    // one more when they do not divide evenly.
    struct Registro {
        // The calendar year, from which the worker works out the dates and the names of the new
        // lots.
        int anno;
        bool lottiInGiacenza; // the oldest year: its lines carry the stock lots
        std::int32_t tipo;
        // The documents of this register alone, not of the whole year.
        int documenti;
        std::int64_t primaRiga; // the place of its first line among the lines of its year
        // Worked out while the year folder is set, because the workers run when the global one
        // stands on the last year.
        QString cartella;
    };
    const int quanti = static_cast<int>(registri.size());
    std::vector<Registro> elenco;
    for (int y = 0; y < anni; ++y) {
        const int anno = 2026 - anni + 1 + y;
        // the year folder with its register folders, as the program makes it
        IMPOSTA_ANNO(*files::parseDayCount(QStringLiteral("01/01/%1").arg(anno)));
        std::int64_t primaRiga = 0;
        for (int k = 0; k < quanti; ++k) {
            // Ten documents over three registers make 4, 3 and 3, so the sum is exactly what was
            // asked for.
            const int propri = documenti / quanti + (k < documenti % quanti ? 1 : 0);
            elenco.push_back({anno, y == 0, registri[static_cast<std::size_t>(k)], propri, primaRiga,
                              joinPath(CARTELLA_ANNO, CARTELLE_ACQUISTI[registri[static_cast<std::size_t>(k)]])});
            files::ensureFolderTree(elenco.back().cartella);
            // The next register goes on where this one ends. With ten documents of five lines over
            // three registers, the first lines are at 0, 20 and 35, so the registers of a year do
            // not all start again from the first article.
            primaRiga += static_cast<std::int64_t>(propri) * righe;
        }
    }

    std::atomic<std::size_t> prossimo{0};
    std::atomic<std::int64_t> scritti{0};
    auto lavora = [&] {
        // The index is taken before it is compared, so at the end the counter passes the size by
        // as much as one for each thread; nothing reads it afterwards.
        for (std::size_t n; (n = prossimo++) < elenco.size();) {
            const Registro& reg = elenco[n];
            const double inizio = *files::parseDayCount(QStringLiteral("01/01/%1").arg(reg.anno));
            std::vector<REC_DOCUMENTO> registro(static_cast<std::size_t>(reg.documenti), vuoto);
            // One buffer for all the documents of a register; each document has `righe` lines, so
            // every one of them is overwritten before the next write.
            std::vector<REC_DETTAGLIO> linee(static_cast<std::size_t>(righe));
            char lottoProprio[24];
            for (int i = 0; i < reg.documenti; ++i) {
                REC_DOCUMENTO& d = registro[static_cast<std::size_t>(i)];
                d.ID = i + 1;
                d.NUMERO = i + 1;
                d.TIPO = reg.tipo;
                // Kind 6 names its deposit in the document; the others keep what the empty
                // template has.
                if (reg.tipo == 6)
                    d.MAGAZZINO_SCARICO = DEPOSITO_FATTURE_VENDITE;
                d.DATA = inizio + i * 360.0 / reg.documenti;
                for (int j = 0; j < righe; ++j) {
                    // the lines of a year spread over every article
                    const std::int64_t riga = reg.primaRiga + static_cast<std::int64_t>(i) * righe + j;
                    // The remainder is taken in 64 bits before narrowing, so a great number of
                    // lines does not overflow an int.
                    const int indice = static_cast<int>(riga % lotti);
                    REC_DETTAGLIO& l = linee[static_cast<std::size_t>(j)];
                    l = perLotto[static_cast<std::size_t>(indice)];
                    l.ID = j + 1;
                    // Taken from the place of the line in the year, so the accounts come round in
                    // turn across documents too.
                    if (contiCosti > 0)
                        l.CONTO_ACQUISTI = contoCosti(static_cast<int>(riga % contiCosti));
                    if (!reg.lottiInGiacenza) {
                        // For the year 2020 and the index 57 this gives A2020-57. The length
                        // snprintf returns is what bounds the bytes handed to the field.
                        const int lunghezza =
                            std::snprintf(lottoProprio, sizeof lottoProprio, "A%d-%d", reg.anno, indice);
                        l.LOTTO.setBytes(std::string_view(lottoProprio, static_cast<std::size_t>(lunghezza)));
                        // The template was padded with its own lot in place, so the padding is
                        // done again for the one field just replaced.
                        l.LOTTO.fillBlanks();
                    }
                }
                // Named after the ID of the document, which is how the readers here find the lines
                // of a register's entry.
                scrivi(QFile::encodeName(joinPath(reg.cartella, QStringLiteral("%1.DTT").arg(d.ID))), linee);
            }
            scrivi(QFile::encodeName(joinPath(reg.cartella, NOME_REGISTRO)), registro);
            // Reckoned from the record sizes, not read back from the disk. The cast makes the
            // product a 64-bit one.
            scritti += static_cast<std::int64_t>(reg.documenti) * (sizeof(REC_DOCUMENTO) + righe * sizeof(REC_DETTAGLIO));
        }
    };
    std::vector<std::thread> fili;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        fili.emplace_back(lavora);
    for (std::thread& f : fili)
        f.join();
    std::printf("purchase registers: %zu, %d years of %s documents of %d lines (%s lines a year), %s, "
                "generated in %.1f s\n",
                registri.size(), anni, qPrintable(migliaia(documenti)), righe,
                qPrintable(migliaia(static_cast<std::int64_t>(documenti) * righe)), qPrintable(mega(scritti)),
                secondiDa(g0, Clock::now()));
}

namespace {

// `lavoro(i)` for i from 0 to quanti - 1, shared out among a thread per core.
void inParallelo(std::size_t quanti, const std::function<void(std::size_t)>& lavoro)
{
    // The jobs run side by side and in no fixed order, so a job must write only its own files and
    // its own element of a list, and must not move the global year folder. An exception that left
    // a job would end the program, as with any std::thread.
    std::atomic<std::size_t> prossimo{0};
    std::vector<std::thread> fili;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        fili.emplace_back([&] {
            // With `quanti` 0 every thread leaves at its first test.
            for (std::size_t n; (n = prossimo++) < quanti;)
                lavoro(n);
        });
    for (std::thread& f : fili)
        f.join();
}

double inizioAnno(int anno)
{
    return *files::parseDayCount(QStringLiteral("01/01/%1").arg(anno));
}

// The register folders of the newest `anni` years that end with 2026 whose name
// `scelta` takes and that hold a register, year by year in the order of the names.
std::vector<QString> registriDegliAnni(int anni, const std::function<bool(const QString&)>& scelta)
{
    std::vector<QString> cartelle;
    for (int y = 0; y < anni; ++y) {
        // Moves the global year folder and leaves it on 2026, the last year walked; callers gather
        // this list before they start their threads.
        IMPOSTA_ANNO(inizioAnno(2026 - anni + 1 + y));
        const QDir anno(CARTELLA_ANNO);
        for (const QString& nome : anno.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            // A folder made but never given a register is passed over, so the callers can read the
            // register of each folder returned.
            if (scelta(nome) && QFileInfo::exists(joinPath(anno.filePath(nome), NOME_REGISTRO)))
                cartelle.push_back(anno.filePath(nome));
        }
    }
    return cartelle;
}

// The line that sells the beer of the lot i (lotto(i)) at `prezzo`, 0.33 litres.
REC_DETTAGLIO rigaDelLotto(int i, double prezzo)
{
    // Code, lot and kind are taken from lotto(i), so the line points to an article and a lot that
    // the stock files hold. The quantity and the VAT rate are left to the caller.
    const REC_ARTICOLO a = lotto(i);
    REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
    r.TIPO_ARTICOLO = a.TIPO_ARTICOLO;
    r.CODICE.setBytes(a.CODICE.trimmedBytes());
    r.LOTTO.setBytes(a.LOTTO.trimmedBytes());
    r.DESCRIZIONE.setText(QStringLiteral("Birra chiara 33 cl %1").arg(i));
    r.UNITA_MISURA.setBytes("PZ");
    r.VOLUME = 0.33;
    r.PREZZO = prezzo;
    dati::RIEMPI(r);
    return r;
}

// The line a generated sales document sells the beer of the lot i on: at 2.00,
// 12 degrees Plato, VAT 22 %.
REC_DETTAGLIO rigaVenduta(int i)
{
    REC_DETTAGLIO r = rigaDelLotto(i, 2);
    r.GRADO_PLATO = 12;
    r.ALIQUOTA_IVA = 22;
    return r;
}

// The provinces of the generated customers, by the customer's id.
constexpr const char* kProvince[] = {"CN", "AT", "TO", "AL", "NO", "VC", "BI", "VB", "MI", "BG",
                                     "BS", "GE", "SV", "IM", "SP", "PC", "PV", "VA", "CO", "LC"};

// The empties codes the returnable articles send out.
constexpr int kTipiVuoto = 10;

QString codiceVuoto(int i)
{
    // Only ten codes exist, so 13 gives CASSA3, the same as 3.
    return QStringLiteral("CASSA%1").arg(i % kTipiVuoto);
}

} // namespace

namespace {

// A movement's kind, direction and causal.
struct Specie {
    std::int32_t tipo;
    // C for a load and S for an unload, written to the movement's EAN13.
    const char* verso;
    // Written to the movement's NUMERO; zero for the kinds that name none.
    std::int32_t causale = 0;
};

// The journals of one deposit of the newest `anni` years that end with 2026:
// `movimenti` a year dated over the year, over the articles of the lots in
// turn, of the kinds `specie` by turns.
void scriviGiornali(std::int32_t deposito, int anni, int movimenti, int lotti, const std::vector<Specie>& specie)
{
    // Built once and only read by the threads, one of which fills the journal of a whole year.
    std::vector<REC_ARTICOLO> perLotto;
    for (int i = 0; i < lotti; ++i)
        perLotto.push_back(lotto(i));
    // The paths are made before the threads start, one for each year and in the order the jobs are
    // numbered.
    std::vector<QByteArray> percorsi;
    for (int y = 0; y < anni; ++y)
        percorsi.push_back(QFile::encodeName(FILE_MOVIMENTI(QString::number(2026 - anni + 1 + y), deposito)));
    inParallelo(percorsi.size(), [&](std::size_t y) {
        const double inizio = inizioAnno(2026 - anni + 1 + static_cast<int>(y));
        std::vector<REC_ARTICOLO> giornale(static_cast<std::size_t>(movimenti));
        for (int m = 0; m < movimenti; ++m) {
            REC_ARTICOLO& r = giornale[static_cast<std::size_t>(m)];
            // The kinds come round in their order, so a kind weighs as much as the times it is
            // listed. The list must not be empty, since its size is the divisor.
            const Specie& s = specie[static_cast<std::size_t>(m) % specie.size()];
            r = perLotto[static_cast<std::size_t>(m % lotti)];
            r.ID = m + 1;
            r.ID_RIFERIMENTO = m / 10 + 1;
            r.TIPO_MOVIMENTO = s.tipo;
            r.NUMERO = s.causale;
            // From 1 to 24 pieces, in place of the thousand that lotto gives the stock.
            r.QUANTITA = 1 + m % 24;
            r.DATA = inizio + m * 360.0 / movimenti;
            r.EAN13.setBytes(s.verso);
            r.EAN13.fillBlanks();
        }
        scrivi(percorsi[y], giornale);
    });
}

} // namespace

// The journals of one deposit with four kinds in turn, so one load to three unloads.
// generaNoteConsegna uses it for the van-sales deposit.
void generaGiornali(std::int32_t deposito, int anni, int movimenti, int lotti)
{
    // Loads and unloads by turns: a manual load, a sale, an accompanying
    // invoice, a manual unload.
    scriviGiornali(deposito, anni, movimenti, lotti,
                   {{TIPO_MOVIMENTO::MANUALE, "C"}, {2, "S"}, {5, "S"}, {TIPO_MOVIMENTO::MANUALE, "S"}});
}

// The journals of several deposits with a longer round of kinds, loads and unloads mixed.
// `movimenti` is the total of a year over all the deposits, not the number for each.
void generaGiornali(const std::vector<std::int32_t>& depositi, int anni, int movimenti, int lotti)
{
    const auto g0 = Clock::now();
    using namespace TIPO_MOVIMENTO;
    // Sales weigh most, as in a brewery's year; a transfer has the causal 5.
    const std::vector<Specie> specie = {
        {11, "C"}, {1, "S"}, {2, "S"}, {MANUALE, "C"}, {COTTA, "S"}, {5, "S"}, {13, "C"}, {9, "S"},
        {CONDIZIONAMENTO, "C"}, {3, "S"}, {2, "S", 5}, {CONDIZIONAMENTO_MATERIALI, "S"}, {4, "S"}, {14, "C"},
        {CONFEZIONAMENTO, "C"}, {6, "S"}, {8, "C"}, {CONFEZIONAMENTO_COMPONENTI, "S"}, {MANUALE, "S"},
        {2, "C", 5}, {AGGIUNTA_COTTA, "S"}, {1, "S"}, {RICONDIZIONAMENTO, "S"}, {11, "S"},
        {RICONDIZIONAMENTO_CARICO, "C"}, {17, "S"}, {RICONDIZIONAMENTO_MATERIALI, "S"}, {STORNO_ACCANTONATO, "C"},
        {2, "S"}, {9, "S"},
    };
    // The first takes what the others leave: half, or a little more.
    const int quanti = static_cast<int>(depositi.size());
    // With 1000 movements and four deposits the others get 500 / 3 = 166 each, and the first 1000
    // - 498 = 502. A single deposit takes them all and the division is not reached.
    const int altri = quanti > 1 ? (movimenti - movimenti / 2) / (quanti - 1) : 0;
    for (int k = 0; k < quanti; ++k) {
        // The first is given the rest by subtraction, so the remainder of the division is not lost
        // and the total is exact.
        const int propri = k == 0 ? movimenti - altri * (quanti - 1) : altri;
        scriviGiornali(depositi[static_cast<std::size_t>(k)], anni, propri, lotti, specie);
    }
    std::printf("journals of %d deposits, every kind: %d years of %s movements, %s lots, generated in %.1f s\n",
                quanti, anni, qPrintable(migliaia(movimenti)), qPrintable(migliaia(lotti)),
                secondiDa(g0, Clock::now()));
}

// Writes the articles' file, a default line for each article and the composition of the packs.
// Every ten articles hold six beers, a pack, a juice, a raw material and a service, so `quanti`
// decides how many of each there are.
void generaArticoli(int quanti, int contiRicavi, int contiCosti)
{
    const auto g0 = Clock::now();
    struct Birra {
        double volume;
        double plato;
        const char* nome;
    };
    static constexpr Birra birre[] = {{0.33, 12, "Bionda 33 cl"}, {0.5, 14, "Rossa 50 cl"},
                                      {0.75, 16, "Scura 75 cl"},   {20, 12, "Bionda in fusto 20 l"},
                                      {30, 11, "Chiara in fusto 30 l"}, {1, 18, "Doppio malto 1 l"}};
    static constexpr double unitaConfezione[] = {6, 12, 24};
    // The three lists are filled first and written after the loop; descrizioni[i] belongs to the
    // article with ID i + 1.
    std::vector<REC_ARTICOLO> articoli;
    std::vector<REC_DETTAGLIO> descrizioni;
    std::vector<std::pair<std::int32_t, std::vector<REC_ARTICOLO>>> composizioni;
    int senzaConto = 0, conConfezioni = 0;
    for (int i = 0; i < quanti; ++i) {
        REC_ARTICOLO a = lotto(i);
        // An article is not tied to a lot, so the one lotto gives is taken off.
        a.LOTTO.blank();
        REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
        r.ID = 1;
        r.CODICE.setBytes(a.CODICE.trimmedBytes());
        r.UNITA_MISURA.setBytes("PZ");
        r.ALIQUOTA_IVA = 22;
        r.CODICE_IVA.setText(QStringLiteral("22"));
        QString nome;
        // The last digit of `i` decides the kind, and the tens (i / 10) vary the articles of one
        // kind among themselves.
        const int k = i % 10;
        if (k < 6) {
            const Birra& b = birre[k];
            a.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
            r.VOLUME = b.volume;
            r.GRADO_PLATO = b.plato;
            nome = QStringLiteral("%1 n. %2").arg(QLatin1String(b.nome)).arg(i);
        } else if (k == 6) {
            a.TIPO_ARTICOLO = TIPO_ARTICOLO::CB;
            // Pack 6 holds 6 pieces, pack 16 holds 12, pack 26 holds 24, and pack 36 starts again
            // with 6.
            const double unita = unitaConfezione[static_cast<std::size_t>(i / 10) % std::size(unitaConfezione)];
            nome = QStringLiteral("Confezione da %1 n. %2").arg(unita).arg(i);
            // i - 6 is the first beer of the same ten, already generated: pack 16 is made of
            // ART000010.
            REC_ARTICOLO componente = lotto(i - 6);
            componente.LOTTO.blank();
            componente.ID = 1;
            componente.QUANTITA = unita;
            std::vector<REC_ARTICOLO> kit{componente};
            // One pack in three (26, 56 and so on) gets a second component whose code is in no
            // article: with 1000 articles, pack 26 names ART001026. The numbers from `quanti` up
            // are never written to the articles' file, so a reader of compositions meets a code it
            // cannot find.
            if (i / 10 % 3 == 2) {
                REC_ARTICOLO perso = lotto(quanti + i);
                perso.LOTTO.blank();
                perso.ID = 2;
                perso.QUANTITA = 1;
                kit.push_back(perso);
            }
            // The ID of an article is its place plus one; the composition file is named with the
            // same number.
            composizioni.emplace_back(i + 1, std::move(kit));
            ++conConfezioni;
        } else if (k == 7) {
            a.TIPO_ARTICOLO = TIPO_ARTICOLO::PF;
            r.VOLUME = 0.2;
            r.ALIQUOTA_IVA = 10;
            r.CODICE_IVA.setText(QStringLiteral("10"));
            nome = QStringLiteral("Succo di mela 20 cl n. %1").arg(i);
        } else if (k == 8) {
            a.TIPO_ARTICOLO = TIPO_ARTICOLO::MP;
            a.UNITA_MISURA.setText(QStringLiteral("KG"));
            r.UNITA_MISURA.setBytes("KG");
            // Only every other raw material gets a cost account: 8 and 28 do, 18 does not. The
            // first condition also keeps the remainder from a division by zero.
            if (contiCosti > 0 && i / 10 % 2 == 0)
                r.CONTO_ACQUISTI = contoCosti(i / 10 % contiCosti);
            nome = QStringLiteral("Malto d'orzo n. %1").arg(i);
        } else {
            a.TIPO_ARTICOLO = TIPO_ARTICOLO::SV;
            r.UNITA_MISURA.setBytes("NR");
            nome = QStringLiteral("Servizio di spillatura n. %1").arg(i);
        }
        // Raw materials take no revenue account here. Of the rest, those whose number leaves 3
        // when divided by 7 go without one and are counted for the message at the end.
        if (k != 8 && contiRicavi > 0) {
            if (i % 7 == 3)
                ++senzaConto;
            else
                r.CONTO_VENDITE = contoRicavi(i % contiRicavi);
        }
        a.DESCRIZIONE.setText(nome);
        r.TIPO_ARTICOLO = a.TIPO_ARTICOLO;
        r.DESCRIZIONE.setText(nome);
        // The padding comes last, once the name and the unit have been set for the kind, so no
        // text is written after it.
        RIEMPI_SPAZI(a);
        dati::RIEMPI(r);
        articoli.push_back(a);
        descrizioni.push_back(r);
    }
    scrivi(QFile::encodeName(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB"))), articoli);
    // One small file for each article, so the writing is shared out; each job reads only its own
    // entry.
    inParallelo(descrizioni.size(), [&](std::size_t i) {
        scrivi(QFile::encodeName(FILE_DESCRIZIONE(static_cast<std::int32_t>(i) + 1)),
               std::vector<REC_DETTAGLIO>{descrizioni[i]});
    });
    for (auto& [id, kit] : composizioni) {
        for (REC_ARTICOLO& c : kit)
            RIEMPI_SPAZI(c);
        scrivi(QFile::encodeName(FILE_COMPOSIZIONE(id)), kit);
    }
    std::printf("articles: %s with default lines, %d packs, %d sold without revenue account, generated in %.1f s\n",
                qPrintable(migliaia(quanti)), conConfezioni, senzaConto, secondiDa(g0, Clock::now()));
}

// Writes the legal seat of each supplier and then hands the suppliers out to the purchase
// documents already generated, rewriting their registers. It must come after generaAcquisti with
// the same registers and years, and `quanti` must be greater than zero.
void generaFornitori(const std::vector<std::int32_t>& registri, int anni, std::int32_t quanti)
{
    // Two suppliers in three are in area 0; 3 gives 1 and 6 gives 2. The same number picks the
    // country below, so the seat of a supplier and its documents agree.
    const auto areaDi = [](std::int32_t fornitore) { return fornitore % 3 == 0 ? (fornitore % 2 ? 1 : 2) : 0; };
    for (std::int32_t f = 1; f <= quanti; ++f) {
        REC_SEDE sede = dati::nuovo<REC_SEDE>();
        sede.ID = f;
        sede.RAGSOC.setText(QStringLiteral("FORNITORE %1").arg(f));
        sede.AREASO = areaDi(f);
        dati::RIEMPI(sede);
        files::writeRecords(PERCORSO_SEDE_LEGALE(f), std::vector<REC_SEDE>{sede});
    }
    static const char* const paesi[] = {"IT", "DE", "US"};
    for (int y = 0; y < anni; ++y) {
        // The year folder has to be moved before the paths of its registers are joined.
        IMPOSTA_ANNO(files::dayCountFromDate(QDate(2026 - y, 1, 1)));
        for (const std::int32_t tipo : registri) {
            const QString registro = joinPath(joinPath(CARTELLA_ANNO, CARTELLE_ACQUISTI[tipo]), NOME_REGISTRO);
            std::vector<REC_DOCUMENTO> documenti = files::readRecords<REC_DOCUMENTO>(registro);
            for (REC_DOCUMENTO& d : documenti) {
                // Always from 1 to `quanti`: with five suppliers, document 4 of kind 2 goes to 1 +
                // 6 % 5 = 2. Adding the kind makes the registers start from different suppliers.
                d.CODICE_DITTA = 1 + (d.ID + tipo) % quanti;
                d.PAESE_IVA.setText(QString::fromLatin1(paesi[areaDi(d.CODICE_DITTA)]));
                // Suppliers 1, 6, 11 and so on get R. The choice rests on the supplier and not on
                // the document, so all the documents of one supplier agree.
                d.ESIGIBILITA_IVA.setText(d.CODICE_DITTA % 5 == 1 ? QStringLiteral("R") : QStringLiteral("I"));
                // Texts have just been replaced in a record read from the file, so it is padded
                // again before it goes back.
                dati::RIEMPI(d);
            }
            files::writeRecords(registro, documenti);
        }
    }
}

void generaDepositi(const std::vector<std::int32_t>& codici)
{
    std::vector<REC_DITTA> depositi;
    for (const std::int32_t codice : codici) {
        REC_DITTA d = dati::nuovo<REC_DITTA>();
        // The ID is only the place in the table; the code by which the rest knows a deposit is in
        // INTER1.
        d.ID = static_cast<std::int32_t>(depositi.size()) + 1;
        d.INTER1 = codice;
        d.RAGSOC.setText(QStringLiteral("DEPOSITO %1").arg(codice));
        depositi.push_back(dati::padded(d));
    }
    scrivi(QFile::encodeName(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB"))), depositi);
}

// A line typed by hand, of the service kind: the code is a plus sign and no lot is set, so it
// points to no article in stock. The quantity, the price and the text are the caller's.
REC_DETTAGLIO rigaDiServizio(std::int32_t numero, const QString& descrizione, double quantita, double prezzo)
{
    REC_DETTAGLIO r;
    AZZERA_DETTAGLIO(r);
    r.ID = numero;
    r.TIPO_ARTICOLO = TIPO_ARTICOLO::SV;
    r.CODICE.setText(QStringLiteral("+"));
    r.DESCRIZIONE.setText(descrizione);
    r.UNITA_MISURA.setText(QStringLiteral("NR"));
    r.QUANTITA = quantita;
    r.PREZZO = prezzo;
    r.CODICE_IVA.setText(QStringLiteral("22"));
    r.ALIQUOTA_IVA = 22;
    RIEMPI_SPAZI_DETTAGLIO(r);
    return r;
}

// Fills the global DOCUMENTO and DATI_DOCUMENTO with a new document's header, ready for
// CONFERMA_DOCUMENTO. The lines are not touched: the caller writes them apart. DEPOSITO_DOCUMENTO
// must be set beforehand, as it becomes the deposit the goods leave from.
void intestaFattura(std::int32_t tipo, double data, std::int32_t cliente, const QString& registro,
                    const QString& tipoFe, const QString& causale)
{
    // Both records are cleared, so nothing of a document chosen earlier, its ID above all, is left
    // in the new one.
    AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
    AZZERA_DOCUMENTO(DOCUMENTO);
    DOCUMENTO.TIPO = tipo;
    DOCUMENTO.MAGAZZINO_SCARICO = DEPOSITO_DOCUMENTO;
    DOCUMENTO.MAGAZZINO_CARICO = -1;
    DOCUMENTO.DATA = data;
    DOCUMENTO.DATA_SCADENZA = data + 30;
    DOCUMENTO.CODICE_DITTA = cliente;
    DOCUMENTO.RAGIONE_SOCIALE.setText(QStringLiteral("Cliente %1").arg(cliente));
    DOCUMENTO.PAESE_IVA.setText(QStringLiteral("IT"));
    DOCUMENTO.PARTITA_IVA.setText(QStringLiteral("01234567890"));
    DOCUMENTO.CODICE_FISCALE.setText(QStringLiteral("01234567890"));
    DOCUMENTO.CODICE_DESTINATARIO.setText(QStringLiteral("0000000"));
    DOCUMENTO.ESIGIBILITA_IVA.setText(QStringLiteral("I"));
    // The next number is left in DOCUMENTO_APPOGGIO, from where the line below takes it; the
    // register handed in must be the one the document will be saved to.
    PROSSIMO_NUMERO(registro, NUMERAZIONE_UNICA);
    DOCUMENTO.NUMERO = DOCUMENTO_APPOGGIO.NUMERO;
    // Padded after the last text of the document is set; the general data has its own padding
    // further down.
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);

    AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
    DATI_DOCUMENTO.INDIRIZZO.setText(QStringLiteral("Via dei Mulini"));
    DATI_DOCUMENTO.NUMERO_CIVICO.setText(QStringLiteral("12"));
    DATI_DOCUMENTO.CAP.setText(QStringLiteral("37100"));
    DATI_DOCUMENTO.LOCALITA.setText(QStringLiteral("Verona"));
    DATI_DOCUMENTO.PROVINCIA.setText(QStringLiteral("VR"));
    DATI_DOCUMENTO.NAZIONE.setText(QStringLiteral("IT"));
    DATI_DOCUMENTO.CONTO_CORRENTE.setText(QStringLiteral("IT60X0542811101000000123456"));
    DATI_DOCUMENTO.MODALITA_PAGAMENTO_FE.setText(QStringLiteral("MP05"));
    DATI_DOCUMENTO.NOTE_PAGAMENTO.setText(QStringLiteral(" GG. 30"));
    DATI_DOCUMENTO.TIPO_DOCUMENTO_FE.setText(tipoFe);
    DATI_DOCUMENTO.CAUSALE.setText(causale);
    RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
}

QString registroDel(std::int32_t tipo, std::int32_t deposito, double data)
{
    // Moves the global year folder to the year of `data` and leaves it there. The path joined
    // below depends on it.
    IMPOSTA_ANNO(data);
    return joinPath(joinPath(CARTELLA_ANNO, CARTELLA_DEL_TIPO(tipo, false, deposito)), NOME_REGISTRO);
}

// Composes a transport document or, for kind 3, a note with a reference: header first, then what
// differs from an invoice, then the lines. The header call clears both global records, so whatever
// is set here has to follow it.
void componiTrasporto(std::int32_t tipo, double data, int lotti, int righe)
{
    constexpr std::int32_t cliente = 17;
    constexpr double quantita = 5;
    intestaFattura(tipo, data, cliente, registroDel(tipo, DEPOSITO_DOCUMENTO, data), QString(),
                   QStringLiteral("VENDITA"));
    DOCUMENTO.CAUSALE = 0;
    // Takes away the due date of 30 days that intestaFattura has just given.
    DOCUMENTO.DATA_SCADENZA = 0;
    DATI_DOCUMENTO.DESTINAZIONE[0].setText(QStringLiteral("Cliente 17"));
    DATI_DOCUMENTO.DESTINAZIONE[1].setText(QStringLiteral("Via dei Mulini 12"));
    DATI_DOCUMENTO.DESTINAZIONE[2].setText(QStringLiteral("37100 Verona VR"));
    if (tipo == 3) {
        // The reference repeats the number that intestaFattura took from the register, so it can
        // be read only now.
        DOCUMENTO.RIFERIMENTO.setText(QString::number(DOCUMENTO.NUMERO));
        DOCUMENTO.DATA_RIFERIMENTO = data;
    } else {
        DATI_DOCUMENTO.DATA_RITIRO = data;
        DATI_DOCUMENTO.NUMERO_COLLI = righe;
    }
    // Texts were added after the padding done by intestaFattura, so both records are padded a
    // second time.
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    righeDiLotti(lotti, righe, quantita);
}

void righeDiLotti(int lotti, int righe, double quantita, double gradoPlato)
{
    std::vector<REC_DETTAGLIO> linee;
    for (int i = 0; i < righe; ++i) {
        // Steps of 997 pick lots far apart: with 1000 lots they are 0, 997, 994. As 997 is prime,
        // no lot repeats while the lines are no more than the lots and the number of lots is not a
        // multiple of 997.
        const REC_ARTICOLO l = lotto(i * 997 % lotti);
        REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
        r.ID = i + 1;
        r.TIPO_ARTICOLO = l.TIPO_ARTICOLO;
        r.CODICE.setBytes(l.CODICE.trimmedBytes());
        r.LOTTO.setBytes(l.LOTTO.trimmedBytes());
        r.DESCRIZIONE.setText(QStringLiteral("Birra chiara 33 cl"));
        r.UNITA_MISURA.setBytes("PZ");
        r.VOLUME = 0.33;
        r.GRADO_PLATO = gradoPlato;
        r.QUANTITA = quantita;
        r.PREZZO = 2;
        r.CODICE_IVA.setText(QStringLiteral("22"));
        r.ALIQUOTA_IVA = 22;
        // The quantity in stock, as lotto gives it to the stock files.
        r.DISPONIBILE = l.QUANTITA;
        RIEMPI_SPAZI_DETTAGLIO(r);
        linee.push_back(r);
    }
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), linee);
    // Emptied because a new document has no earlier lines; when a saved transfer is taken up
    // again, scegliUltimoTrasferimento writes its old lines there.
    files::writeRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DAMODIFICARE.DAT")), {});
}

// Puts a saved document back in the state of one picked for editing: the two global records, the
// general data and the lines in the work file. `registroFatture` is passed on to find its files
// among the invoices or not.
void scegliFattura(const REC_DOCUMENTO& salvata, bool registroFatture)
{
    DOCUMENTO_CORRENTE = salvata;
    DOCUMENTO = salvata;
    const auto dati = files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(salvata, registroFatture, "DGD"));
    // A document without general data gets cleared ones, not those of the document handled before
    // it.
    if (dati.empty())
        AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
    else
        DATI_DOCUMENTO = dati.front();
    // The lines go to the temporary file and not to memory; the saved .DTT file is only read.
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")),
                        files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(salvata, registroFatture, "DTT")));
}

// Composes a transfer from deposit 0 to deposit 10000, the two that genera fills with stock. The
// lines give only the article, the lot and the quantity. The number is left at 0.
void componiTrasferimento(double data, double quantita, int lotti, int righe)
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
    std::vector<REC_DETTAGLIO> linee;
    for (int i = 0; i < righe; ++i) {
        // The same choice of lots as in righeDiLotti, so both load the stock in the same scattered
        // way.
        const REC_ARTICOLO l = lotto(i * 997 % lotti);
        REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
        r.ID = i + 1;
        r.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
        r.CODICE.setBytes(l.CODICE.trimmedBytes());
        r.LOTTO.setBytes(l.LOTTO.trimmedBytes());
        r.QUANTITA = quantita;
        linee.push_back(r);
    }
    files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")), linee);
}

// Takes the last transfer up again as one to be changed, with its lines as the ones to be undone.
// The year folder is left on the year of `data`.
void scegliUltimoTrasferimento(double data)
{
    IMPOSTA_ANNO(data);
    const auto registro = files::readRecords<REC_DOCUMENTO>(joinPath(CARTELLA_ANNO, QStringLiteral("DDT/REGISTRO.DAT")));
    // The latest is the one with the highest ID, wherever it stands in the register. The register
    // must hold at least one document, because the result is used without a check.
    DOCUMENTO_CORRENTE = *std::max_element(registro.begin(), registro.end(),
                                           [](const REC_DOCUMENTO& a, const REC_DOCUMENTO& b) { return a.ID < b.ID; });
    const QString righe = joinPath(CARTELLA_ANNO, QStringLiteral("DDT/%1.DTT").arg(DOCUMENTO_CORRENTE.ID));
    files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DAMODIFICARE.DAT")),
                        files::readRecords<REC_DETTAGLIO>(righe));
}

// A made-up invoice text of forty equal lines, so its size hardly depends on `numero`, which
// appears only at the end.
QByteArray fatturaElettronica(int numero)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronica versione=\"FPR12\">";
    for (int i = 0; i < 40; ++i)
        xml += "<DettaglioLinee><NumeroLinea>" + QByteArray::number(i + 1)
               + "</NumeroLinea><Descrizione>Birra chiara in fusto da 20 litri</Descrizione>"
                 "<PrezzoUnitario>80.00</PrezzoUnitario></DettaglioLinee>";
    return xml + "<Numero>" + QByteArray::number(numero) + "</Numero></p:FatturaElettronica>\n";
}

QString nomeFatturaElettronica(int anno, int numero)
{
    // Here `anno` is a small index and not a calendar year: anno 2 and numero 1007 give
    // IT01234567890_B007C.XML. The letter of the thousands comes round after 26, so the names of
    // one year are distinct up to 26000.
    return QStringLiteral("IT01234567890_%1%2.XML")
        .arg(QChar(u'A' + numero / 1000 % 26))
        .arg(QStringLiteral("%1%2").arg(numero % 1000, 3, 10, QLatin1Char('0')).arg(QChar(u'A' + anno)));
}

// Fills a folder with many names at little cost: one real file and then hard links to it. All the
// names of a group share one inode, so writing into one of them changes the content seen through
// the others. The years run from `da` up to, but not including, `a`.
void riempiElettroniche(const QString& cartella, int da, int a, int perAnno)
{
    // well within the links one file of any file system takes
    constexpr int kNomiUnFile = 60000;
    const QByteArray xml = fatturaElettronica(0);
    QByteArray origine;
    // Starts full, so the first name makes a real file: there is no origin to link to yet.
    int nomi = kNomiUnFile;
    for (int anno = da; anno < a; ++anno) {
        for (int n = 0; n < perAnno; ++n) {
            const QByteArray percorso = QFile::encodeName(joinPath(cartella, nomeFatturaElettronica(anno, n)));
            // When the link cannot be made the code goes on to write a real file, which becomes
            // the origin of the next links; a lower limit of the file system is met in this way
            // too.
            if (nomi < kNomiUnFile && ::link(origine.constData(), percorso.constData()) == 0) {
                ++nomi;
                continue;
            }
            const int fd = ::open(percorso.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            // A write that fails or is cut short ends the program, so no measure is taken on a
            // folder filled only in part.
            if (fd < 0 || ::write(fd, xml.constData(), std::size_t(xml.size())) != xml.size())
                std::abort();
            ::close(fd);
            origine = percorso;
            // The file just written counts as the first name of its group.
            nomi = 1;
        }
    }
}

// Reads the register whole and gives the document as it stands on the disk, or nothing when the ID
// is not in it.
std::optional<REC_DOCUMENTO> registrato(const QString& registro, std::int32_t id)
{
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registro)) {
        if (d.ID == id)
            return d;
    }
    return std::nullopt;
}

// Saves the document composed in the globals and, if the register really holds it, chooses it
// again so that the next operation can change it. On failure the message is printed and the
// globals are left as the save left them.
bool salvaEConsegna(const QString& registro)
{
    // A save that reports success but leaves no ID counts as failed, since the document could not
    // be looked up.
    const bool salvato = CONFERMA_DOCUMENTO(true) && DOCUMENTO.ID > 0;
    const std::optional<REC_DOCUMENTO> salvata = salvato ? registrato(registro, DOCUMENTO.ID) : std::nullopt;
    if (!salvata) {
        std::printf("  the document to hand over was not written: %s\n", qPrintable(ERRORE_REGISTRAZIONE));
        return false;
    }
    scegliFattura(*salvata, false);
    return true;
}

// Writes the sales side: default lines, the table of empties, the documents with their lines and
// the returned empties. The flags pick the registers used and what the lines carry. `lotti`,
// `ogniReso`, `documenti` and `quantiClienti` must be greater than zero; `riepiloghi` also writes
// the company's header.
void generaVendite(int anni, int lotti, int documenti, int righe, int ogniReso, bool fattureImmediate, int quantiClienti,
                   bool soloFatture, bool ogniRegistroFatture, const std::vector<std::int32_t>& depositi, bool codiciIva,
                   int contiRicavi, bool riepiloghi, bool fileDatiGenerali)
{
    const auto g0 = Clock::now();
    // Each article's default line, which is also the line it is sold on.
    std::vector<REC_DETTAGLIO> perArticolo;
    for (int i = 0; i < lotti; ++i) {
        REC_DETTAGLIO r = rigaVenduta(i);
        // With `ogniReso` 4 the articles 0, 4, 8 are returnable, and 8 gets the empties code 2.
        // The code counts the returnable articles, not all of them, so the ten codes are used in
        // turn.
        if (i % ogniReso == 0) {
            r.CAUZIONE = 1;
            r.CODICE_VUOTO.setText(codiceVuoto(i / ogniReso));
        }
        dati::RIEMPI(r);
        perArticolo.push_back(r);
    }
    inParallelo(perArticolo.size(), [&](std::size_t i) {
        scrivi(QFile::encodeName(FILE_DESCRIZIONE(static_cast<std::int32_t>(i) + 1)),
               std::vector<REC_DETTAGLIO>{perArticolo[i]});
    });
    // The table lists exactly the codes that codiceVuoto can give, so each returnable line finds
    // its empty.
    std::vector<REC_TABELLA> vuoti;
    for (int v = 0; v < kTipiVuoto; ++v) {
        REC_TABELLA t = dati::nuovo<REC_TABELLA>();
        t.ID = v + 1;
        t.STR200.setText(codiceVuoto(v));
        t.STR240.setText(QStringLiteral("Cassa da 24 bottiglie, tipo %1").arg(v));
        vuoti.push_back(dati::padded(t));
    }
    scrivi(QFile::encodeName(joinPath(CARTELLA_DATI_GEN, QStringLiteral("VUOTI.TAB"))), vuoti);

    std::vector<decltype(REC_DOCUMENTO::RAGIONE_SOCIALE)> clienti(static_cast<std::size_t>(quantiClienti));
    for (std::size_t c = 0; c < clienti.size(); ++c) {
        // Numbered from 1, so that the name agrees with the customer code given to the document
        // below.
        clienti[c].setText(QStringLiteral("Cliente %1").arg(c + 1));
        clienti[c].fillBlanks();
    }
    REC_DOCUMENTO vuoto;
    AZZERA_DOCUMENTO(vuoto);
    dati::RIEMPI(vuoto);
    // The line of an immediate invoice, typed by hand: no article, no stock.
    REC_DETTAGLIO aMano = dati::nuovo<REC_DETTAGLIO>();
    aMano.TIPO_ARTICOLO = TIPO_ARTICOLO::SV;
    aMano.CODICE.setBytes("+");
    aMano.DESCRIZIONE.setText(QStringLiteral("Servizio di spillatura per evento"));
    aMano.UNITA_MISURA.setBytes("NR");
    aMano.PREZZO = 50;
    aMano.ALIQUOTA_IVA = 22;
    dati::RIEMPI(aMano);

    // For the summaries: the company's header, whose VAT number customer 1 has,
    // and each customer's province or foreign nation.
    static constexpr const char* estero[] = {"DE", "FR", "AT"};
    const QString partitaIvaAzienda = QStringLiteral("01234567890");
    const auto partitaIva = [&](std::int32_t cliente) {
        // Eleven digits, one number for each customer: 17 gives 02000000017. Customer 1 shares the
        // company's own number, so its documents can be recognised as made out to the company
        // itself.
        return cliente == 1 ? partitaIvaAzienda : QStringLiteral("%1").arg(cliente + 2000000000LL, 11, 10, QLatin1Char('0'));
    };
    // Customers 25, 50, 75 and so on are foreign, one in twenty-five.
    const auto straniero = [](std::int32_t cliente) { return cliente % 25 == 0; };
    if (riepiloghi) {
        REC_SEDE azienda = dati::nuovo<REC_SEDE>();
        azienda.ID = 1;
        azienda.RAGSOC.setText(QStringLiteral("BIRRIFICIO GENERATO SRL"));
        azienda.IDPIVA.setText(QStringLiteral("IT"));
        azienda.PARIVA.setText(partitaIvaAzienda);
        azienda.CODFIS.setText(partitaIvaAzienda);
        scrivi(QFile::encodeName(PERCORSO_INTESTAZIONE()), std::vector<REC_SEDE>{dati::padded(azienda)});
    }

    // A year's documents by turns: a transport document, an accompanying
    // invoice, one in ten a credit note and, when asked, one in ten an
    // immediate invoice.
    struct Registro {
        // The calendar year the dates are reckoned from.
        int anno;
        std::int32_t tipo;
        QString cartella;
        std::int32_t deposito = 0; // kind 6
    };
    std::vector<Registro> elenco;
    // In the first case each kind has an equal share, as the documents go through this list in
    // turn; in the second the list only says which folders to make, and delRegistro sets the
    // shares.
    const std::vector<std::int32_t> tipi =
        ogniRegistroFatture ? std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7} : std::vector<std::int32_t>{2, 5, 7, 3};
    for (int y = 0; y < anni; ++y) {
        const int anno = 2026 - anni + 1 + y;
        IMPOSTA_ANNO(inizioAnno(anno));
        for (const std::int32_t tipo : tipi) {
            // Without immediate invoices the second list has no use for kind 3, so no folder is
            // made for it.
            if (tipo == 3 && !fattureImmediate && !ogniRegistroFatture)
                continue;
            // Kind 6 has a folder for each deposit, every other kind a single one. With no
            // deposits kind 6 has no folder at all, and the documents whose turn it is are not
            // written.
            for (const std::int32_t deposito : tipo == 6 ? depositi : std::vector<std::int32_t>{0}) {
                // The second argument sets invoices apart from the other registers: kind 3 is
                // asked for as an invoice here and as a delivery note in generaNoteConsegna.
                const QString cartella = CARTELLA_DEL_TIPO(tipo, tipo == 3 || ogniRegistroFatture, deposito);
                elenco.push_back({anno, tipo, joinPath(CARTELLA_ANNO, cartella), deposito});
                files::ensureFolderTree(elenco.back().cartella);
            }
        }
    }
    // The deposit of a document of kind 6: the deposits by turns.
    const auto delDeposito = [&](int documento) {
        // The round is counted and not the document: with seven kinds and two deposits, the
        // documents of kind 6 are 5, 12 and 19, and go to the first, the second and the first
        // again. It is called only for a folder of kind 6, which exists only when there are
        // deposits.
        return depositi[static_cast<std::size_t>(documento) / tipi.size() % depositi.size()];
    };
    // With VAT codes, the rates of the lines by turns, the last a zero rate of
    // its own code, and two revenue accounts.
    static constexpr double aliquote[] = {22, 10, 4, 5, 0};
    // Which kind a document of the year has. Of ten in the usual mix, 0, 2, 4, 6 and 8 are kind 2,
    // 9 is kind 7 and the other odd ones kind 5. Immediate invoices take number 7, and this is
    // tested before `soloFatture`, so they are there even among invoices only.
    const auto delRegistro = [fattureImmediate, soloFatture, ogniRegistroFatture, &tipi](int documento) {
        if (ogniRegistroFatture)
            return tipi[static_cast<std::size_t>(documento) % tipi.size()];
        if (fattureImmediate && documento % 10 == 7)
            return 3;
        if (soloFatture)
            return 5;
        if (documento % 10 == 9)
            return 7;
        return documento % 2 == 0 ? 2 : 5;
    };
    std::atomic<std::int64_t> scritti{0};
    // Each folder goes through all the documents of its year and keeps its own, so the threads
    // need not agree on anything: the choice depends only on the number of the document.
    inParallelo(elenco.size(), [&](std::size_t n) {
        const Registro& reg = elenco[n];
        const double inizio = inizioAnno(reg.anno);
        std::vector<REC_DOCUMENTO> registro;
        std::vector<REC_DETTAGLIO> linee(static_cast<std::size_t>(righe));
        REC_DATI_DOCUMENTO generali;
        AZZERA_DATI_DOCUMENTO(generali);
        for (int i = 0; i < documenti; ++i) {
            if (delRegistro(i) != reg.tipo || (reg.tipo == 6 && delDeposito(i) != reg.deposito))
                continue;
            REC_DOCUMENTO d = vuoto;
            // The ID counts within the register, without gaps, while the date, the customer and
            // the articles follow the place in the year.
            d.ID = static_cast<std::int32_t>(registro.size()) + 1;
            d.NUMERO = d.ID;
            d.TIPO = reg.tipo;
            if (reg.tipo == 6)
                d.MAGAZZINO_SCARICO = reg.deposito;
            d.DATA = inizio + i * 360.0 / documenti;
            d.CODICE_DITTA = i % static_cast<int>(clienti.size()) + 1;
            d.RAGIONE_SOCIALE = clienti[static_cast<std::size_t>(i) % clienti.size()];
            if (riepiloghi) {
                const bool fuori = straniero(d.CODICE_DITTA);
                // The foreign customers change nation in turn: 25 is FR, 50 is AT, 75 is DE.
                const char* nazione = fuori ? estero[static_cast<std::size_t>(d.CODICE_DITTA / 25) % std::size(estero)] : "IT";
                d.PAESE_IVA.setText(QString::fromLatin1(nazione));
                d.PARTITA_IVA.setText(partitaIva(d.CODICE_DITTA));
                // One document in fifty gets S, the others I.
                d.ESIGIBILITA_IVA.setText(i % 50 == 49 ? QStringLiteral("S") : QStringLiteral("I"));
                dati::RIEMPI(d);
                generali.ID_DOCUMENTO = d.ID;
                // Customer 17 gets VA and customer 20 is back to CN; for a foreign customer EE
                // takes the place of the province.
                generali.PROVINCIA.setText(QString::fromLatin1(
                    fuori ? "EE" : kProvince[static_cast<std::size_t>(d.CODICE_DITTA) % std::size(kProvince)]));
                generali.NAZIONE.setText(QString::fromLatin1(nazione));
                generali.LOCALITA.setText(QStringLiteral("LOCALITA %1").arg(d.CODICE_DITTA));
                RIEMPI_SPAZI_DATI_DOCUMENTO(generali);
                // The data is made up in any case and only its file is left out, which gives a
                // folder whose documents have no general data file.
                if (fileDatiGenerali)
                    scrivi(QFile::encodeName(joinPath(reg.cartella, QStringLiteral("%1.DGD").arg(d.ID))),
                           std::vector<REC_DATI_DOCUMENTO>{generali});
            }
            for (int j = 0; j < righe; ++j) {
                REC_DETTAGLIO& l = linee[static_cast<std::size_t>(j)];
                // Each document goes on from the article where the one before it in the year
                // stopped, so all the articles are sold. The product is taken in 64 bits because
                // documents times lines may not fit an int.
                l = reg.tipo == 3 && fattureImmediate ? aMano
                                  : perArticolo[static_cast<std::size_t>((static_cast<std::int64_t>(i) * righe + j) % lotti)];
                l.ID = j + 1;
                l.QUANTITA = 1 + (i + j) % 24;
                if (codiciIva) {
                    const std::size_t k = static_cast<std::size_t>(i + j) % std::size(aliquote);
                    l.ALIQUOTA_IVA = aliquote[k];
                    // Only the zero rate carries a code; the others have it blank, so the rate
                    // alone tells them apart.
                    l.CODICE_IVA.setBytes(aliquote[k] > 0 ? "" : "N3");
                    l.CONTO_VENDITE = (i + j) % 2 ? 1.0002 : 1.0001;
                    l.CODICE_IVA.fillBlanks();
                }
                // Comes after the VAT codes on purpose: when both are asked for, the account from
                // the chart replaces the two fixed ones.
                if (contiRicavi > 0)
                    l.CONTO_VENDITE = contoRicavi((i + j) % contiRicavi);
                if (riepiloghi) {
                    // discounts, gifts with and without VAT and returns by turns
                    const int n = i + j;
                    l.SCONTO1 = n % 5 == 0 ? 10 : 0;
                    l.SCONTO2 = n % 13 == 0 ? 5 : 0;
                    // A gift is every seventh or every seventeenth line: n = 14 is one with
                    // IVA_OMAGGI 0, n = 34 one with IVA_OMAGGI 1.
                    l.OMAGGI = n % 7 == 0 || n % 17 == 0 ? 1 : 0;
                    l.IVA_OMAGGI = n % 17 == 0 ? 1 : 0;
                    l.RESO = n % 11 == 0 ? 2 : 0;
                }
            }
            scrivi(QFile::encodeName(joinPath(reg.cartella, QStringLiteral("%1.DTT").arg(d.ID))), linee);
            registro.push_back(d);
        }
        // Written even when no document fell to this register, so a folder made above is not left
        // without a call to write its register.
        scrivi(QFile::encodeName(joinPath(reg.cartella, NOME_REGISTRO)), registro);
        scritti += static_cast<std::int64_t>(registro.size()) * (sizeof(REC_DOCUMENTO) + righe * sizeof(REC_DETTAGLIO));
    });
    inParallelo(static_cast<std::size_t>(anni), [&](std::size_t y) {
        const int anno = 2026 - anni + 1 + static_cast<int>(y);
        const double inizio = inizioAnno(anno);
        std::vector<REC_ARTICOLO> resi;
        // Empties come back for every other document. As `i` is odd and there are ten codes, only
        // those with an odd number come back.
        for (int i = 1; i < documenti; i += 2) {
            REC_ARTICOLO r = dati::nuovo<REC_ARTICOLO>();
            r.ID = static_cast<std::int32_t>(resi.size()) + 1;
            r.ID_RIFERIMENTO = i % static_cast<int>(clienti.size()) + 1;
            r.CODICE.setText(codiceVuoto(i));
            r.QUANTITA = 1 + i % 5;
            // One day after the date of document i, whose customer is the one named in
            // ID_RIFERIMENTO.
            r.DATA = inizio + i * 360.0 / documenti + 1;
            resi.push_back(dati::padded(r));
        }
        scrivi(QFile::encodeName(FILE_VUOTI(QString::number(anno))), resi);
    });
    std::printf("sales registers%s%s%s: %d years of %s documents of %d lines, returnable one article in %d, %s, "
                "generated in %.1f s\n",
                codiciIva ? " with five VAT rates and codes" : "",
                riepiloghi ? (fileDatiGenerali ? " with general data, gifts, returns and discounts"
                                               : " with gifts, returns and discounts (no general data files)")
                           : "",
                ogniRegistroFatture ? " in every invoice register"
                : soloFatture       ? " of invoices only"
                : fattureImmediate  ? " with immediate invoices"
                                    : "",
                anni,
                qPrintable(migliaia(documenti)), righe, ogniReso, qPrintable(mega(scritti)), secondiDa(g0, Clock::now()));
}

double contoRicavi(int i)
{
    // Whole part for the group, four decimals for the account: 0 gives 100.0001, 9998 gives
    // 100.9999 and 9999 gives 101.0001. The decimals are never zero, so an account is never
    // confused with its group.
    return 100 + i / 9999 + (i % 9999 + 1) / 10000.0;
}

double contoCosti(int i)
{
    // The same numbering from 200 on: 0 gives 200.0001. The costs stay apart from the revenues as
    // long as these fill fewer than a hundred groups.
    return 200 + i / 9999 + (i % 9999 + 1) / 10000.0;
}

// Writes the two tables of categories with the same functions that number the accounts on the
// lines. The counts should be no lower than those handed to the other generators, or some lines
// would name an account without a category.
void generaConti(int ricavi, int costi)
{
    const auto tabella = [](const QString& nome, int quanti, double (*conto)(int), const QString& testo, int lato) {
        std::vector<REC_TABELLA> righe;
        for (int i = 0; i < quanti; ++i) {
            REC_TABELLA t = dati::nuovo<REC_TABELLA>();
            t.ID = i + 1;
            t.DOUBL[0] = conto(i);
            t.STR200.setText(testo.arg(i + 1));
            t.INTERI[0] = 0;
            // Tells the two sides apart: 1 for revenues and 0 for costs, as passed in the two
            // calls below.
            t.INTERI[1] = lato;
            righe.push_back(dati::padded(t));
        }
        scrivi(QFile::encodeName(joinPath(CARTELLA_DATI_GEN, nome)), righe);
    };
    tabella(QStringLiteral("CAT_RICAVI.TAB"), ricavi, contoRicavi, QStringLiteral("Ricavi vendite %1"), 1);
    tabella(QStringLiteral("CAT_COSTI.TAB"), costi, contoCosti, QStringLiteral("Costi di acquisto %1"), 0);
    std::printf("chart of accounts: %d revenue and %d cost categories\n", ricavi, costi);
}

// Gives payments to two documents in three in the registers already on the disk and marks those
// documents as settled. It needs the lines files too, since the amounts are worked out from them.
// The registers are rewritten in place.
void generaPagamenti(int anni)
{
    const auto g0 = Clock::now();
    // Every register of a year that takes payments.
    const std::vector<QString> cartelle = registriDegliAnni(anni, [](const QString& nome) {
        const bool vendite = nome.startsWith(QStringLiteral("FATTURE_")) || nome == QStringLiteral("NOTE_CREDITO");
        // Of the purchase registers only ACQ_CARDDT is left out.
        const bool acquisti = nome.startsWith(QStringLiteral("ACQ_")) && nome != QStringLiteral("ACQ_CARDDT");
        return vendite || acquisti;
    });
    std::atomic<std::int64_t> file{0}, pagamenti{0};
    inParallelo(cartelle.size(), [&](std::size_t n) {
        const QString& cartella = cartelle[n];
        const QString registro = joinPath(cartella, NOME_REGISTRO);
        std::vector<REC_DOCUMENTO> documenti = leggi<REC_DOCUMENTO>(QFile::encodeName(registro));
        REC_PAGAMENTO vuoto;
        // A payment is cleared and padded with the routines of the general data; recordOf likewise
        // gives .PGM files the size of that record.
        AZZERA_DATI_DOCUMENTO(vuoto);
        vuoto.NOTE.setText(QStringLiteral("PAGAMENTO FATTURA"));
        vuoto.CONTO.setText(QStringLiteral("CASSA"));
        RIEMPI_SPAZI_DATI_DOCUMENTO(vuoto);
        for (std::size_t i = 0; i < documenti.size(); ++i) {
            REC_DOCUMENTO& d = documenti[i];
            // By threes: the first document is paid at once, the second in two parts and the third
            // not at all.
            if (i % 3 == 2)
                continue;
            // Ends with the dot, so that both the lines file and the payments file are made by
            // adding an extension.
            const QString percorso = joinPath(cartella, QStringLiteral("%1.").arg(d.ID));
            double totale = 0;
            // Each line is rounded to the cent before VAT is added, and the sum once more at the
            // end: 3 pieces at 2.00 make 6.00, and 7.32 with 22 % VAT.
            for (const REC_DETTAGLIO& r : leggi<REC_DETTAGLIO>(QFile::encodeName(percorso + QStringLiteral("DTT"))))
                totale += std::round(r.QUANTITA * r.PREZZO * 100) / 100 * (100 + r.ALIQUOTA_IVA) / 100;
            totale = std::round(totale * 100) / 100;
            std::vector<REC_PAGAMENTO> propri;
            // The number and the mode are read from the size of the list before the payment is
            // added, so the payments count from 1 and the modes go from 0 to 3 in turn.
            const auto paga = [&](double giorni, double importo) {
                REC_PAGAMENTO p = vuoto;
                p.NUMERO_PAGAMENTO = static_cast<std::int32_t>(propri.size()) + 1;
                p.MODALITA = static_cast<std::int32_t>((i + propri.size()) % 4);
                p.DATA_PAGAMENTO = d.DATA + giorni;
                p.DATA_VALUTA = d.DATA + giorni;
                p.IMPORTO = importo;
                propri.push_back(p);
            };
            if (i % 3 == 0) {
                paga(30, totale);
                d.STATO_PAGAMENTO = STATO_PAGAMENTO::SALDO;
            } else {
                const double meta = std::round(totale * 50) / 100;
                paga(10, meta);
                // The second part is what remains and not another rounded half, so the two always
                // make up the total even when its cents are odd.
                paga(45, totale - meta);
                d.STATO_PAGAMENTO = STATO_PAGAMENTO::SALDO;
            }
            scrivi(QFile::encodeName(percorso + QStringLiteral("PGM")), propri);
            ++file;
            pagamenti += static_cast<std::int64_t>(propri.size());
        }
        // The states were changed only in memory, so the whole register goes back once all its
        // documents are done.
        scrivi(QFile::encodeName(registro), documenti);
    });
    std::printf("payments: %s files of %s payments in %zu registers, generated in %.1f s\n",
                qPrintable(migliaia(file)), qPrintable(migliaia(pagamenti)), cartelle.size(),
                secondiDa(g0, Clock::now()));
}

void generaAgenti(int quanti, int lotti)
{
    std::vector<REC_TABELLA> agenti;
    const auto nome = [](int k) { return QStringLiteral("AGENTE %1").arg(k); };
    for (int k = 1; k <= quanti; ++k) {
        REC_TABELLA a = dati::nuovo<REC_TABELLA>();
        a.ID = k;
        a.STR200.setText(nome(k));
        // Every seventh agent has 0 here, the others a value from 3 to 7.
        a.DOUBL[0] = k % 7 == 0 ? 0 : 3 + k % 5;
        a.DOUBL[2] = 2 + k % 3;
        // Agents 2, 5, 8 and so on stand under the one just before them (1, 4, 7), named both by
        // ID and by name. The two extra values are set only for these.
        if (k % 3 == 2 && k > 1) {
            a.CHIRIF = k - 1;
            a.STR240.setText(nome(k - 1));
            a.DOUBL[1] = 1;
            a.DOUBL[3] = 0.5;
        }
        agenti.push_back(dati::padded(a));
    }
    scrivi(QFile::encodeName(joinPath(CARTELLA_DATI_GEN, QStringLiteral("AGENTI.TAB"))), agenti);
    // The codes of lotto(i) are in the order of i.
    inParallelo(static_cast<std::size_t>(quanti), [&](std::size_t n) {
        // Each job writes the file of one agent and nothing shared; the agents count from 1.
        const int k = static_cast<int>(n) + 1;
        std::vector<REC_ARTICOLO> tariffe;
        for (int i = 0; i < lotti; ++i) {
            REC_ARTICOLO t = lotto(i);
            t.LOTTO.blank();
            t.QUANTITA = 0;
            // In this file DATA holds a small number and not a day: from 1 to 9 for one article in
            // three, 0 for the others. Agent 1 has 1 + 7 % 9 = 8 for article 6, and 0.5 + 7 % 3 =
            // 1.5 in VALORE1.
            t.DATA = i % 3 == 0 ? 1 + (i + k) % 9 : 0;
            t.VALORE1 = i % 6 == 0 ? 0.5 + (i + k) % 3 : 0;
            tariffe.push_back(dati::padded(t));
        }
        // the name the agent editor gives an agent's rates file
        scrivi(QFile::encodeName(joinPath(CARTELLA_DATI_GEN, QStringLiteral("PERCAGENTE_%1.DAT").arg(k))), tariffe);
    });
    std::printf("agents: %d, one in three under an area manager, each his rates of %d articles\n", quanti, lotti);
}

// Sets an agent and a state on the sales and transport documents already generated, so it must
// come after them. Only the registers are rewritten. `agenti` must be greater than zero, as it is
// a divisor.
void generaAgentiSuiDocumenti(int anni, int agenti)
{
    const auto g0 = Clock::now();
    const std::vector<QString> registri = registriDegliAnni(anni, [](const QString& nome) {
        return nome.startsWith(QStringLiteral("FATTURE_")) || nome == QStringLiteral("NOTE_CREDITO") ||
               nome == QStringLiteral("XAB") || nome == QStringLiteral("DDT") || nome.startsWith(QStringLiteral("DDT_")) ||
               nome == QStringLiteral("NOTE_CONS");
    });
    std::atomic<std::int64_t> documenti{0};
    inParallelo(registri.size(), [&](std::size_t n) {
        const QString percorso = joinPath(registri[n], NOME_REGISTRO);
        std::vector<REC_DOCUMENTO> registro = leggi<REC_DOCUMENTO>(QFile::encodeName(percorso));
        for (std::size_t i = 0; i < registro.size(); ++i) {
            // One document in ten has no agent (0); the others take them in turn from 1. With five
            // agents document 7 gets agent 3 and document 9 none.
            registro[i].AGENTE = i % 10 == 9 ? 0 : static_cast<std::int32_t>(i % static_cast<std::size_t>(agenti)) + 1;
            // The five states from 0 to 4 in turn, whatever the agent.
            registro[i].STATO_DOCUMENTO = static_cast<std::int32_t>(i % 5);
        }
        scrivi(QFile::encodeName(percorso), registro);
        documenti += static_cast<std::int64_t>(registro.size());
    });
    std::printf("agents on %s documents of %zu registers, set in %.1f s\n", qPrintable(migliaia(documenti)),
                registri.size(), secondiDa(g0, Clock::now()));
}

// Writes transport documents shared equally among the main registers and those of the deposits,
// some of them transfers and half of them already invoiced. Each document gets a general data file
// and a lines file.
void generaTrasporti(int anni, int lotti, int documenti, int righe, const std::vector<std::int32_t>& depositi)
{
    const auto g0 = Clock::now();
    std::vector<REC_DETTAGLIO> perLotto;
    for (int i = 0; i < lotti; ++i) {
        REC_DETTAGLIO r = rigaVenduta(i);
        // Ten revenue accounts in turn, numbered as in the chart that generaConti writes.
        r.CONTO_VENDITE = contoRicavi(i % 10);
        perLotto.push_back(r);
    }
    // The registers of a year by turns: XAB, DDT, then each deposit's DDT_<code>.
    struct Registro {
        std::int32_t tipo;
        std::int32_t deposito;
    };
    std::vector<Registro> turni = {{1, CODICE_DEPOSITO::PRINCIPALE}, {2, CODICE_DEPOSITO::PRINCIPALE}};
    for (const std::int32_t d : depositi)
        turni.push_back({10, d});
    // The transfers need a deposit to arrive at: the first of those given, or the shop when there
    // are none.
    const std::int32_t destinazione = depositi.empty() ? CODICE_DEPOSITO::SPACCIO : depositi.front();
    struct Cartella {
        int anno;
        // An index into `turni`, also used to tell which documents of the year belong to this
        // folder.
        std::size_t turno;
        QString percorso;
    };
    std::vector<Cartella> cartelle;
    for (int y = 0; y < anni; ++y) {
        const int anno = 2026 - anni + 1 + y;
        IMPOSTA_ANNO(inizioAnno(anno));
        for (std::size_t t = 0; t < turni.size(); ++t) {
            cartelle.push_back({anno, t, joinPath(CARTELLA_ANNO, CARTELLA_DEL_TIPO(turni[t].tipo, false, turni[t].deposito))});
            files::ensureFolderTree(cartelle.back().percorso);
        }
    }
    REC_DOCUMENTO vuoto;
    AZZERA_DOCUMENTO(vuoto);
    dati::RIEMPI(vuoto);
    std::atomic<std::int64_t> trasferimenti{0}, fatturati{0};
    inParallelo(cartelle.size(), [&](std::size_t n) {
        const Cartella& c = cartelle[n];
        const Registro& reg = turni[c.turno];
        const double inizio = inizioAnno(c.anno);
        std::vector<REC_DOCUMENTO> registro;
        std::vector<REC_DETTAGLIO> linee(static_cast<std::size_t>(righe));
        REC_DATI_DOCUMENTO generali;
        AZZERA_DATI_DOCUMENTO(generali);
        for (int i = 0; i < documenti; ++i) {
            // Document i goes to the register i % turni.size(), so each folder can pick its own
            // without asking the others, and the registers differ by one document at the most.
            if (static_cast<std::size_t>(i) % turni.size() != c.turno)
                continue;
            REC_DOCUMENTO d = vuoto;
            d.ID = static_cast<std::int32_t>(registro.size()) + 1;
            d.NUMERO = d.ID;
            d.TIPO = reg.tipo;
            d.DATA = inizio + i * 360.0 / documenti;
            d.MAGAZZINO_SCARICO = reg.deposito;
            d.MAGAZZINO_CARICO = CODICE_DEPOSITO::NESSUNO;
            // The documents 2, 12, 22 of the DDT register are transfers: they name a deposit as
            // receiver and have no customer.
            if (reg.tipo == 2 && d.ID % 10 == 2) {
                d.CAUSALE = 2;
                d.MAGAZZINO_CARICO = destinazione;
                d.RAGIONE_SOCIALE.setText(QStringLiteral("DEPOSITO %1").arg(destinazione));
                ++trasferimenti;
            } else {
                d.CODICE_DITTA = i % 500 + 1;
                d.RAGIONE_SOCIALE.setText(QStringLiteral("Cliente %1").arg(d.CODICE_DITTA));
                d.PAESE_IVA.setText(QStringLiteral("IT"));
                d.PARTITA_IVA.setText(QStringLiteral("%1").arg(d.CODICE_DITTA + 2000000000LL, 11, 10, QLatin1Char('0')));
                // Those with an odd ID are linked to an invoice of the end of their month: one of
                // 10 March gets the number 3 and the date 31 March. The transfers all have an even
                // ID and are in the other branch anyway.
                if (d.ID % 2 == 1) {
                    const QDate giorno = files::dateFromDayCount(d.DATA);
                    const QDate fine(giorno.year(), giorno.month(), giorno.daysInMonth());
                    d.NUMERO_COLLEGATO = giorno.month();
                    d.DATA_COLLEGATA = files::dayCountFromDate(fine);
                    // The state differs with the register: 1 for the documents of kind 1, 2 for
                    // the other kinds.
                    d.STATO_PAGAMENTO = reg.tipo == 1 ? 1 : 2;
                    ++fatturati;
                }
            }
            dati::RIEMPI(d);
            generali.ID_DOCUMENTO = d.ID;
            // Worked out from `i` and not from CODICE_DITTA, because a transfer leaves that field
            // unset.
            generali.PROVINCIA.setText(QString::fromLatin1(kProvince[static_cast<std::size_t>(i % 500 + 1) % std::size(kProvince)]));
            generali.NAZIONE.setText(QStringLiteral("IT"));
            generali.LOCALITA.setText(QStringLiteral("LOCALITA %1").arg(i % 500 + 1));
            RIEMPI_SPAZI_DATI_DOCUMENTO(generali);
            scrivi(QFile::encodeName(joinPath(c.percorso, QStringLiteral("%1.DGD").arg(d.ID))),
                   std::vector<REC_DATI_DOCUMENTO>{generali});
            for (int j = 0; j < righe; ++j) {
                REC_DETTAGLIO& l = linee[static_cast<std::size_t>(j)];
                l = perLotto[static_cast<std::size_t>((static_cast<std::int64_t>(i) * righe + j) % lotti)];
                l.ID = j + 1;
                l.QUANTITA = 1 + (i + j) % 24;
                const int k = i + j;
                // Discounts, gifts and returns follow the line number plus the document's, so they
                // fall on different lines from one document to the next.
                l.SCONTO1 = k % 5 == 0 ? 10 : 0;
                l.SCONTO2 = k % 13 == 0 ? 5 : 0;
                l.OMAGGI = k % 7 == 0 ? 1 : 0;
                l.RESO = k % 11 == 0 ? 2 : 0;
            }
            scrivi(QFile::encodeName(joinPath(c.percorso, QStringLiteral("%1.DTT").arg(d.ID))), linee);
            registro.push_back(d);
        }
        scrivi(QFile::encodeName(joinPath(c.percorso, NOME_REGISTRO)), registro);
    });
    std::printf("transport documents: %d years of %s documents of %d lines in %zu registers (%s transfers, %s "
                "invoiced), generated in %.1f s\n",
                anni, qPrintable(migliaia(documenti)), righe, turni.size(), qPrintable(migliaia(trasferimenti)),
                qPrintable(migliaia(fatturati)), secondiDa(g0, Clock::now()));
}

namespace {

// The register `nome` of each of the newest `anni` years that end with 2026:
// `perAnno` documents of kind `tipo` dated over the year, each completed by
// `completa` (the document, its place in the year).
void generaRegistroAnnuo(const QString& nome, std::int32_t tipo, int anni, int perAnno,
                         const std::function<void(REC_DOCUMENTO&, int)>& completa)
{
    // The years are written one after the other on the calling thread, so `completa` may use the
    // caller's variables freely and the year folder can be moved at each turn.
    for (int y = 0; y < anni; ++y) {
        const double inizio = inizioAnno(2026 - anni + 1 + y);
        IMPOSTA_ANNO(inizio);
        std::vector<REC_DOCUMENTO> registro;
        for (int i = 0; i < perAnno; ++i) {
            REC_DOCUMENTO d;
            AZZERA_DOCUMENTO(d);
            d.ID = i + 1;
            d.NUMERO = i + 1;
            d.TIPO = tipo;
            d.DATA = inizio + i * 360.0 / perAnno;
            // Called with ID, number, kind and date already set and before the padding, so it may
            // change any of them and write texts without padding them.
            completa(d, i);
            dati::RIEMPI(d);
            registro.push_back(d);
        }
        const QString cartella = joinPath(CARTELLA_ANNO, nome);
        files::ensureFolderTree(cartella);
        scrivi(QFile::encodeName(joinPath(cartella, NOME_REGISTRO)), registro);
    }
}

} // namespace

// Writes a takings register for each year and, when `righe` is greater than zero, a lines file for
// each entry. `conti` must be greater than zero, and `lotti` too when lines are asked for.
void generaScontrini(int anni, int perAnno, int conti, int righe, int lotti)
{
    static constexpr double aliquote[] = {22, 10, 4, 0};
    const auto aliquotaDi = [](int i) { return aliquote[static_cast<std::size_t>(i) % std::size(aliquote)]; };
    generaRegistroAnnuo(QStringLiteral("SCONTRINI"), 9, anni, perAnno, [&](REC_DOCUMENTO& d, int i) {
        const double aliquota = aliquotaDi(i);
        // The rate as a text, or the code N4 when the rate is zero.
        d.RIFERIMENTO.setText(aliquota > 0 ? QString::number(aliquota) : QStringLiteral("N4"));
        // In these entries the instalment fields hold no due dates: the first has the revenue
        // account, the second the VAT rate and the fourth a figure from 20 to 139.
        d.SCADENZA_RATA_1 = contoRicavi(i % conti);
        d.SCADENZA_RATA_2 = aliquota;
        d.SCADENZA_RATA_4 = 20 + i % 120;
        d.RAGIONE_SOCIALE.setText(QStringLiteral("INCASSO DA SCONTRINI"));
    });
    if (righe > 0) {
        std::vector<REC_DETTAGLIO> perLotto;
        for (int k = 0; k < lotti; ++k)
            perLotto.push_back(rigaDelLotto(k, 2.5));
        std::vector<QString> cartelle;
        for (int y = 0; y < anni; ++y) {
            // The folders were made by generaRegistroAnnuo just above; here only their paths are
            // gathered, before the threads start.
            IMPOSTA_ANNO(inizioAnno(2026 - anni + 1 + y));
            cartelle.push_back(joinPath(CARTELLA_ANNO, QStringLiteral("SCONTRINI")));
        }
        inParallelo(cartelle.size(), [&](std::size_t y) {
            std::vector<REC_DETTAGLIO> linee(static_cast<std::size_t>(righe));
            for (int i = 0; i < perAnno; ++i) {
                for (int j = 0; j < righe; ++j) {
                    REC_DETTAGLIO& l = linee[static_cast<std::size_t>(j)];
                    l = perLotto[static_cast<std::size_t>((static_cast<std::int64_t>(i) * righe + j) % lotti)];
                    l.ID = j + 1;
                    l.QUANTITA = 1 + (i + j) % 6;
                    // Rate and account are worked out from the same `i` as in the register, so the
                    // lines of an entry agree with it.
                    l.ALIQUOTA_IVA = aliquotaDi(i);
                    l.CONTO_VENDITE = contoRicavi(i % conti);
                }
                // i + 1 is the ID that generaRegistroAnnuo gave the entry.
                scrivi(QFile::encodeName(joinPath(cartelle[y], QStringLiteral("%1.DTT").arg(i + 1))), linee);
            }
        });
    }
    std::printf("takings: %s a year over %d years%s\n", qPrintable(migliaia(perAnno)), anni,
                righe > 0 ? qPrintable(QStringLiteral(", %1 lines each").arg(righe)) : "");
}

void generaTasse(int anni, int perAnno, int conti)
{
    generaRegistroAnnuo(QStringLiteral("TASSE"), 19, anni, perAnno, [&](REC_DOCUMENTO& d, int i) {
        // Here too the instalment fields serve for something else: the first holds the cost
        // account, the second a figure from 150 to 219.
        d.SCADENZA_RATA_1 = contoCosti(i % conti);
        d.SCADENZA_RATA_2 = 150 + i % 70;
        d.RAGIONE_SOCIALE.setText(QStringLiteral("F24"));
    });
    std::printf("taxes: %s payments a year over %d years\n", qPrintable(migliaia(perAnno)), anni);
}

// Sets up the van-sales deposit whole: its stock, its journals and a register of delivery notes a
// year with their lines. All three are built on the same lots, so each line finds its lot in the
// deposit.
void generaNoteConsegna(int anni, int lotti, int movimenti, int documenti, int righe)
{
    const auto g0 = Clock::now();
    constexpr std::int32_t deposito = CODICE_DEPOSITO::TENTATA_VENDITA;
    std::vector<REC_ARTICOLO> giacenze;
    for (int i = 0; i < lotti; ++i)
        giacenze.push_back(lotto(i));
    scrivi(QFile::encodeName(FILE_GIACENZE(deposito)), giacenze);
    // Starts threads of its own and joins them, so it is finished before the notes are begun.
    generaGiornali(deposito, anni, movimenti, lotti);

    std::vector<REC_DETTAGLIO> perLotto;
    for (const REC_ARTICOLO& a : giacenze) {
        REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
        r.TIPO_ARTICOLO = a.TIPO_ARTICOLO;
        r.CODICE.setBytes(a.CODICE.trimmedBytes());
        r.LOTTO.setBytes(a.LOTTO.trimmedBytes());
        r.DESCRIZIONE.setText(QStringLiteral("Birra chiara 33 cl"));
        r.UNITA_MISURA.setBytes("PZ");
        r.VOLUME = 0.33;
        r.PREZZO = 2;
        r.ALIQUOTA_IVA = 22;
        dati::RIEMPI(r);
        perLotto.push_back(r);
    }
    REC_DOCUMENTO vuoto;
    AZZERA_DOCUMENTO(vuoto);
    // What the notes have in common: kind 3, leaving the van-sales deposit and arriving at none.
    vuoto.TIPO = 3;
    vuoto.MAGAZZINO_SCARICO = deposito;
    vuoto.MAGAZZINO_CARICO = CODICE_DEPOSITO::NESSUNO;
    dati::RIEMPI(vuoto);
    std::vector<QString> cartelle;
    for (int y = 0; y < anni; ++y) {
        IMPOSTA_ANNO(inizioAnno(2026 - anni + 1 + y));
        // With false in the second place kind 3 is a delivery note of the deposit and not an
        // invoice.
        cartelle.push_back(joinPath(CARTELLA_ANNO, CARTELLA_DEL_TIPO(3, false, deposito)));
        files::ensureFolderTree(cartelle.back());
    }
    inParallelo(cartelle.size(), [&](std::size_t y) {
        const double inizio = inizioAnno(2026 - anni + 1 + static_cast<int>(y));
        std::vector<REC_DOCUMENTO> registro(static_cast<std::size_t>(documenti), vuoto);
        std::vector<REC_DETTAGLIO> linee(static_cast<std::size_t>(righe));
        char numero[24];
        for (int i = 0; i < documenti; ++i) {
            REC_DOCUMENTO& d = registro[static_cast<std::size_t>(i)];
            d.ID = i + 1;
            d.NUMERO = i + 1;
            d.DATA = inizio + i * 360.0 / documenti;
            d.DATA_RIFERIMENTO = d.DATA;
            d.CODICE_DITTA = i % 500 + 1;
            d.RAGIONE_SOCIALE.setText(QStringLiteral("Cliente %1").arg(d.CODICE_DITTA));
            d.RAGIONE_SOCIALE.fillBlanks();
            // Each note carries a reference of its own, TV-1, TV-2 and so on; the length snprintf
            // returns bounds the text.
            const int lunghezza = std::snprintf(numero, sizeof numero, "TV-%d", i + 1);
            d.RIFERIMENTO.setBytes(std::string_view(numero, static_cast<std::size_t>(lunghezza)));
            d.RIFERIMENTO.fillBlanks();
            for (int j = 0; j < righe; ++j) {
                REC_DETTAGLIO& l = linee[static_cast<std::size_t>(j)];
                l = perLotto[static_cast<std::size_t>((static_cast<std::int64_t>(i) * righe + j) % lotti)];
                l.ID = j + 1;
                l.QUANTITA = 1 + (i + j) % 24;
            }
            scrivi(QFile::encodeName(joinPath(cartelle[y], QStringLiteral("%1.DTT").arg(d.ID))), linee);
        }
        scrivi(QFile::encodeName(joinPath(cartelle[y], NOME_REGISTRO)), registro);
    });
    std::printf("van-sales deposit %d: %d years of %s movements and %s delivery notes of %d lines, %s lots, "
                "generated in %.1f s\n",
                deposito, anni, qPrintable(migliaia(movimenti)), qPrintable(migliaia(documenti)), righe,
                qPrintable(migliaia(lotti)), secondiDa(g0, Clock::now()));
}

namespace {

// Every file under the folder `cartella` with its stamp, as a listing with
// QDir::Files over the subfolders finds them (no hidden name): one fstatat a
// name, no Qt object a file.
void percorri(const std::string& cartella, const std::function<void(const std::string&, const struct stat&)>& file)
{
    // A folder that cannot be opened is passed over without a word.
    DIR* d = ::opendir(cartella.c_str());
    if (!d)
        return;
    std::vector<std::string> sotto;
    while (const dirent* e = ::readdir(d)) {
        // Leaves out the hidden names and with them the entries for the folder itself and its
        // parent, which would make the walk endless.
        if (e->d_name[0] == '.')
            continue;
        struct stat st {};
        // Flag 0 follows symbolic links, so a link is taken for what it points to. A name that
        // vanished in the meantime is skipped.
        if (::fstatat(::dirfd(d), e->d_name, &st, 0) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            sotto.push_back(cartella + '/' + e->d_name);
        else if (S_ISREG(st.st_mode))
            file(cartella + '/' + e->d_name, st);
    }
    ::closedir(d);
    // The subfolders are walked after the folder is closed, so only one is open at a time however
    // deep the tree goes.
    for (const std::string& s : sotto)
        percorri(s, file);
}

// The bytes of the file `percorso`, read whole.
bool leggiTutto(const std::string& percorso, qint64 dimensione, QByteArray& out)
{
    // Returns false only when the file cannot be opened; if a read fails further on, what was read
    // up to there is kept.
    const int fd = ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    out.resize(static_cast<qsizetype>(dimensione));
    qsizetype letti = 0;
    // A read may give fewer bytes than asked for, so it is repeated until the size is reached or
    // the file ends.
    while (letti < out.size()) {
        const ssize_t n = ::read(fd, out.data() + letti, static_cast<std::size_t>(out.size() - letti));
        if (n <= 0)
            break;
        letti += n;
    }
    // Cuts off the part not filled when the file turned out shorter than its size said.
    out.resize(letti);
    // grown since its size was taken: the rest appended (the buffer of its size
    // is not grown and copied for every file only to find its end)
    if (letti == dimensione) {
        char resto[65536];
        for (ssize_t n; (n = ::read(fd, resto, sizeof resto)) > 0;)
            out.append(resto, n);
    }
    ::close(fd);
    return true;
}

// istantanea of the whole folder, or keeping the bytes only of `file`.
Istantanea fotografa(const QString& base, const QStringList& altriAnni, const std::set<std::string>* file)
{
    // Every file gets its stamp, while the bytes are kept only where needed: never for other
    // years, and with `file` only for the paths in it. A null `file` means the bytes of all the
    // others; an empty set means no bytes at all.
    Istantanea out;
    // The names compared as the file system gives them: no string made for a
    // file but its key.
    const std::string radice = QFile::encodeName(base).toStdString();
    const std::string fatti = '/' + QFile::encodeName(kFatti).toStdString();
    std::vector<std::pair<std::string, std::string>> anni; // the folder of each other year, the journals' name
    for (const QString& a : altriAnni)
        anni.emplace_back(radice + '/' + QFile::encodeName(a).toStdString() + '/',
                          "MOV" + QFile::encodeName(a).toStdString());
    percorri(radice, [&](const std::string& percorso, const struct stat& st) {
        // The journal and the facts file change as a matter of course in any operation, so they
        // are left out of the comparison altogether.
        if (percorso.find("/GIORNALE/") != std::string::npos
            || (percorso.size() >= fatti.size() && percorso.compare(percorso.size() - fatti.size(), fatti.size(), fatti) == 0))
            return;
        const QString p = QFile::decodeName(QByteArray::fromStdString(percorso));
        // The hint costs nothing when it is wrong: the map puts the name in its place all the
        // same, and daCambiare relies on that order.
        out.stampi.emplace_hint(out.stampi.end(), p,
                                Stampo{st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                                       static_cast<qint64>(st.st_ino)});
        const std::size_t nome = percorso.rfind('/') + 1;
        // A file is another year's if it lies in the folder of that year or if its name starts
        // with MOV and the year, wherever it lies.
        const bool altroAnno = std::any_of(anni.begin(), anni.end(), [&](const auto& a) {
            return percorso.compare(0, a.first.size(), a.first) == 0
                || percorso.compare(nome, a.second.size(), a.second) == 0;
        });
        if (altroAnno) {
            out.altriAnni.insert(p);
            return;
        }
        // Only the stamp is kept for these; daCambiare can still tell from it that the file
        // changed.
        if (file && !file->count(percorso))
            return;
        QByteArray dati;
        if (leggiTutto(percorso, st.st_size, dati))
            out.contenuto[p] = std::move(dati);
    });
    return out;
}

} // namespace

// Every file of the data folder (the journal and the facts aside) by size, time
// and inode, and the bytes of those that are not another year's: the operation
// works on one year, and the other years' journals are most of the folder.
Istantanea istantanea(const QString& base, const QStringList& altriAnni)
{
    return fotografa(base, altriAnni, nullptr);
}

// Keeps the bytes only of the paths in `file`, given as the file system names them. misura passes
// an empty set before the operation and the files it wrote afterwards.
Istantanea istantanea(const QString& base, const QStringList& altriAnni, const std::set<std::string>& file)
{
    return fotografa(base, altriAnni, &file);
}

// The record size of a data file, from its name.
qsizetype recordOf(const QString& p)
{
    // Decides the unit in which daCambiare compares a file. The order of the tests counts: the
    // general endings come after the names that are exceptions to them, and whatever is not
    // recognised is taken as articles, which covers CODIFICHE.TAB, the stock files and the
    // journals.
    if (p.endsWith(QStringLiteral("REGISTRO.DAT")))
        return sizeof(REC_DOCUMENTO);
    if (p.endsWith(QStringLiteral(".DGD")) || p.endsWith(QStringLiteral(".SDI")) || p.endsWith(QStringLiteral(".PGM")))
        return sizeof(REC_DATI_DOCUMENTO);
    const QString nome = QFileInfo(p).fileName();
    if (nome.endsWith(QStringLiteral(".DTT")) || nome.endsWith(QStringLiteral(".SPR")) || nome.endsWith(QStringLiteral("DSC.CDF"))
        || nome.startsWith(QStringLiteral("LISTINO_")) || nome == QStringLiteral("DETTAGLI.DAT")
        || nome == QStringLiteral("DAMODIFICARE.DAT"))
        return sizeof(REC_DETTAGLIO);
    if (nome.endsWith(QStringLiteral(".TAB")) && nome != QStringLiteral("CODIFICHE.TAB"))
        return nome == QStringLiteral("DITTE.DAT") || nome == QStringLiteral("MAGAZZINI.TAB") ? sizeof(REC_DITTA)
                                                                                              : sizeof(REC_TABELLA);
    if (nome == QStringLiteral("DITTE.DAT"))
        return sizeof(REC_DITTA);
    return sizeof(REC_ARTICOLO);
}

// A file of another year whose bytes were not kept and that changed all the
// same is counted whole and named.
qint64 daCambiare(const Istantanea& prima, const Istantanea& dopo, std::map<QString, qint64>* perFile, bool* pesati,
                  qint64* sovrascritti)
{
    qint64 totale = 0;
    if (sovrascritti)
        *sovrascritti = 0;
    // The two listings walked side by side in the order of their names.
    auto a = prima.stampi.begin(), b = dopo.stampi.begin();
    while (a != prima.stampi.end() || b != dopo.stampi.end()) {
        // `cera` says the name is in the first listing and `ce` that it is in the second; both are
        // true when the two stand on the same name. With B in the first and A in the second only
        // `ce` is true, and only the second goes on, so a file is met once.
        const bool cera = a != prima.stampi.end() && (b == dopo.stampi.end() || !(b->first < a->first));
        const bool ce = b != dopo.stampi.end() && (a == prima.stampi.end() || !(a->first < b->first));
        // Refers to a key inside the map, which stays valid when the iterators move on below.
        const QString& p = cera ? a->first : b->first;
        const Stampo* stampoPrima = cera ? &a->second : nullptr;
        const Stampo* stampoDopo = ce ? &b->second : nullptr;
        if (cera)
            ++a;
        if (ce)
            ++b;
        // Whether the earlier bytes are known. If they are, the bytes decide and the stamps are
        // not looked at.
        const bool tenuto = prima.contenuto.count(p) != 0;
        if (cera && ce && !tenuto && *stampoPrima == *stampoDopo)
            continue; // the same file, untouched
        const bool altroAnno = prima.altriAnni.count(p) != 0 || dopo.altriAnni.count(p) != 0;
        // A new file counts as known, since it had no bytes before.
        const bool conosciuto = tenuto || !cera;
        if (!conosciuto) {
            qint64 file = 0;
            if (altroAnno) {
                // Changed though it belongs to a year the operation should not touch, so its name
                // is shown; it weighs its whole new size, or nothing if it was removed.
                std::printf("  (changed, bytes not kept: %s)\n", qPrintable(p));
                totale += ce ? stampoDopo->dimensione : 0;
                continue;
            }
            if (ce) {
                std::printf("  (changed, not opened to write, not weighed: %s)\n", qPrintable(p));
                file = stampoDopo->dimensione;
                // Tells the caller that the total rests on a whole size and not on a comparison;
                // misura then prints that the operation was not weighed.
                if (pesati)
                    *pesati = false;
            } else {
                file = stampoPrima->dimensione; // removed: every record of it goes
                if (sovrascritti)
                    *sovrascritti += file;
            }
            totale += file;
            if (perFile && file)
                (*perFile)[p] = file;
            continue;
        }
        if (!cera && !dopo.contenuto.count(p)) {
            // created where no bytes are kept: all of it is new
            const qint64 file = altroAnno ? 0 : stampoDopo->dimensione;
            totale += file;
            if (perFile && file)
                (*perFile)[p] = file;
            continue;
        }
        // A file missing on one side counts as empty, so all of a created or removed file is
        // different.
        const QByteArray vecchi = tenuto ? prima.contenuto.at(p) : QByteArray();
        const QByteArray nuovi = dopo.contenuto.count(p) ? dopo.contenuto.at(p) : QByteArray();
        if (vecchi == nuovi)
            continue;
        const qsizetype rs = recordOf(p);
        qsizetype primo = 0;
        // Looks for the first record that differs; everything before it is left out of the count.
        while (primo + rs <= std::min(vecchi.size(), nuovi.size())
               && std::memcmp(vecchi.constData() + primo, nuovi.constData() + primo, rs) == 0)
            primo += rs;
        qint64 file = 0;
        if (vecchi.size() != nuovi.size()) {
            // When the length changes, the records after the first difference have moved, so all
            // of them count up to the end of the longer file. With records of 100 bytes, three
            // before and four after, and the first two equal: 400 - 200 = 200 bytes to change and
            // 300 - 200 = 100 overwritten.
            file = std::max(vecchi.size(), nuovi.size()) - primo;
            if (sovrascritti)
                *sovrascritti += std::max<qint64>(0, vecchi.size() - primo);
        } else {
            // With equal lengths each record stands in its place, so only those that differ count,
            // each one whole.
            for (qsizetype i = primo; i < vecchi.size(); i += rs)
                file += std::memcmp(vecchi.constData() + i, nuovi.constData() + i, rs) != 0 ? rs : 0;
            if (sovrascritti)
                *sovrascritti += file;
        }
        totale += file;
        if (perFile)
            (*perFile)[p] = file;
    }
    return totale;
}

QString migliaia(std::int64_t n)
{
    QString s = QString::number(n);
    // Works from the right, so the places still to come do not shift: 1234567 becomes 1234,567 and
    // then 1,234,567. For a negative number it stops one place earlier, or -123 would get a comma
    // after the sign.
    for (qsizetype i = s.size() - 3; i > (n < 0 ? 1 : 0); i -= 3)
        s.insert(i, QLatin1Char(','));
    return s;
}

QString mega(std::int64_t n)
{
    // Decimal units, with fewer decimals as the number grows: 1500 is 1.5 KB, 15000 is 15 KB,
    // 2500000 is 2.50 MB and 25000000 is 25.0 MB.
    if (n < 1000000)
        return QStringLiteral("%1 KB").arg(n / 1e3, 0, 'f', n < 10000 ? 1 : 0);
    return QStringLiteral("%1 MB").arg(n / 1e6, 0, 'f', n < 10000000 ? 2 : 1);
}

CartellaGenerata::CartellaGenerata(const QString& programma, const Dimensione& d, const std::function<void()>& generaDati)
    : m_cartella(joinPath(QDir::tempPath(), QStringLiteral("%1-%2-XXXXXX").arg(programma, QLatin1String(d.nome))))
{
    // Without a folder there is nothing to measure on, so the program ends here.
    if (!m_cartella.isValid())
        std::abort();
    // The paths have to point at the new folder before `generaDati` runs, because the generators
    // take them from the globals. The sync that follows keeps the writing of the generated data
    // out of the first measure.
    preparaCartella(m_cartella.path());
    generaDati();
    ::sync();
}

CartellaGenerata::CartellaGenerata(const QString& programma, int anni, const Dimensione& d)
    : m_cartella(joinPath(QDir::tempPath(), QStringLiteral("%1-%2-XXXXXX").arg(programma, QLatin1String(d.nome))))
{
    if (!m_cartella.isValid())
        std::abort();
    preparaCartella(m_cartella.path());

    const auto g0 = Clock::now();
    genera(anni, d);
    const double generazione = secondiDa(g0, Clock::now());
    // Timed apart from the generation, since the data may still be in memory when the generators
    // return.
    const auto s0 = Clock::now();
    ::sync();
    const double scaricamento = secondiDa(s0, Clock::now());
    qint64 totale = 0;
    // Adds up the sizes of the files as listed, the work files included.
    for (QDirIterator it(CARTELLA_BASE, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        totale += QFileInfo(it.next()).size();
    std::printf("\n%s: %d years of %s documents and %s movements a year in each of the two journals, %s lots; "
                "data folder %s, generated in %.1f s (%.1f s more to the disk)\n",
                d.nome, anni, qPrintable(migliaia(d.documenti)), qPrintable(migliaia(d.movimenti)),
                qPrintable(migliaia(d.lotti)), qPrintable(mega(totale)), generazione, scaricamento);
}

namespace {

void rimuovi(std::vector<QString>& cartelle)
{
    for (const QString& cartella : cartelle) {
        svuota(cartella);
        QDir(cartella).removeRecursively();
    }
    // Emptied so that a second call finds nothing to do: after finisciRimozione the destructor at
    // the exit has no folder left.
    cartelle.clear();
}

// The folders of the sizes measured, removed once the last is measured (at the
// exit too, should a benchmark end before its last size).
std::vector<QString>& cartelleRimaste()
{
    // Made at the first call and destroyed at the exit of the program, when its destructor removes
    // whatever is still listed.
    static struct Rimaste {
        std::vector<QString> cartelle;
        ~Rimaste() { rimuovi(cartelle); }
    } rimaste;
    return rimaste.cartelle;
}
// While false each folder goes with its object; while true the destructor only puts it on the list
// above.
bool rimuoviDopo = false;

} // namespace

void rimuoviCartelleDopo(bool attiva)
{
    rimuoviDopo = attiva;
}

// Removes now the folders put aside. The data folders must no longer be in use.
void finisciRimozione()
{
    rimuovi(cartelleRimaste());
}

CartellaGenerata::~CartellaGenerata()
{
    if (!rimuoviDopo) {
        // Done before the temporary folder's own destructor, which runs after this body and
        // removes it.
        svuota(m_cartella.path());
        return;
    }
    // The temporary folder would otherwise be deleted as the member is destroyed, right after
    // this; from here on the list answers for it.
    m_cartella.setAutoRemove(false);
    cartelleRimaste().push_back(m_cartella.path());
}

double mediana(std::vector<double> v)
{
    // Sorts its own copy, so the order of the caller's rounds is kept. With an even number of
    // values the upper of the two middle ones is taken: 3 for 1, 2, 3, 4. No values give 0.
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs the operation once with every watch on. In a normal round it adds a Giro with times, bytes
// read and written and the stream time of the same files; in the weighing round it adds none and
// sets only what had to change. An operation with a `rapportoMassimo` counts as a reader, one
// without as a writer.
void Banco::misura(Misura& m, const std::function<bool()>& operazione, bool pesa)
{
    // A reader is not weighed, nor run in that round where no writer shares the
    // folder (nothing after it can need what it leaves); of a writer's files,
    // the bytes of those it wrote.
    if (!pesa && m.rapportoMassimo <= 0)
        m_scrittori = true;
    // The weighing round comes last, so by now the earlier rounds have shown whether any writer
    // uses this folder.
    if (pesa && m.rapportoMassimo > 0 && !m_scrittori)
        return;
    const bool pesata = pesa && m.rapportoMassimo <= 0;
    // Keeps the bytes of the whole folder before and after, slower but good also for a file
    // changed without being opened to write.
    const bool intera = qEnvironmentVariableIsSet("BENCH_WEIGH_ALL");
    Istantanea prima;
    // Normally only the stamps are taken here; the old bytes of the files written are added after
    // the operation.
    if (pesata)
        prima = intera ? istantanea(m_base, m_altriAnni) : istantanea(m_base, m_altriAnni, std::set<std::string>{});
    // Started after the snapshot and before the operation, because it must have the bytes of a
    // file as they were before the first write.
    if (pesata && !intera)
        copie::inizia();
    // Cleared at the last moment, so that the snapshot's own work is not counted.
    files::resetIoStats();
    // the totals only: the file layer's counts by name, which this watch does
    // not read, would add a search of a tree of long paths to each file read
    files::ioStats().watched = false;
    letture::inizia();
    marcatori::inizia();
    elenchi::inizia();
    QString errore;
    // Asked for before the clock starts and given back after it stops, so waiting for the profiler
    // is not part of the time.
    profiler("enable");
    const auto t0 = Clock::now();
    bool ok = false;
    try {
        ok = operazione();
        // The program leaves its message in a global, so it is copied before anything else can
        // change it.
        if (!ok)
            errore = ERRORE_REGISTRAZIONE;
    } catch (const files::FileError& e) {
        // A file error counts as a failed operation and the benchmark goes on; any other exception
        // is not held here.
        errore = e.message();
    }
    const auto t1 = Clock::now();
    profiler("disable");
    // The watches are closed before anything below reads or lists files, or those reads would be
    // put down to the operation.
    const std::map<std::string, int> elencate = elenchi::finisci();
    const marcatori::Tenuta tenuta = marcatori::finisci();
    const auto lette = letture::finisci();
    const files::IoStats io = files::ioStats();
    std::set<std::string> scritti;
    if (pesata && !intera) {
        for (auto& [percorso, dati] : copie::finisci()) {
            const QString p = QFile::decodeName(QByteArray::fromStdString(percorso));
            // The old bytes go into the first snapshot only for a file that was there and is of
            // this year. A file made by the operation stays without them, and daCambiare then
            // counts it whole as new.
            if (dati && prima.stampi.count(p) && !prima.altriAnni.count(p))
                prima.contenuto[p] = QByteArray(dati->data(), qsizetype(dati->size()));
            // All the paths written are noted, new ones too, so that the second snapshot keeps
            // their bytes.
            scritti.insert(percorso);
        }
    }

    if (!ok)
        std::printf("  %s FAILED: %s\n", m.nome, qPrintable(errore));
    if (tenuta.restati != 0)
        std::printf("  %s left %d markers held\n", m.nome, tenuta.restati);
    if (pesa) {
        // A reader run in this round only so that the writers after it find what it leaves has
        // nothing to record.
        if (!pesata)
            return;
        bool pesati = true;
        qint64 sovrascritti = 0;
        m.cambiati = daCambiare(prima, intera ? istantanea(m_base, m_altriAnni) : istantanea(m_base, m_altriAnni, scritti),
                                nullptr, &pesati, &sovrascritti);
        m.sovrascritti = sovrascritti;
        if (!pesati) {
            // Marks the figure as one not to be trusted; it is set even though `cambiati` holds a
            // number.
            m.pesata = false;
            std::printf("  %s: NOT WEIGHED: it changed a file it did not open to write "
                        "(BENCH_WEIGH_ALL=1 weighs the whole folder)\n", m.nome);
        }
        return;
    }

    Giro g;
    g.ok = ok;
    g.tempo = secondiDa(t0, t1);
    g.tenuta = tenuta.secondi;
    g.marcatori = tenuta.presi;
    g.letti = io.bytesRead;
    g.scritti = io.bytesWritten;
    for (const auto& [cartella, volte] : elencate)
        g.elencate.emplace_back(relativo(QFile::decodeName(QByteArray::fromStdString(cartella))), volte);

    std::int64_t visti = 0;
    QStringList daScorrere;
    for (const auto& [percorso, tratti] : lette) {
        const letture::Copertura c = letture::copertura(tratti);
        visti += c.letti;
        // The bytes read beyond the first time: a file of 100 bytes read twice gives 200 read, 100
        // distinct and 100 read again, and 2 as the most reads of a byte.
        g.riletti += c.letti - c.distinti;
        g.piuLetture = std::max(g.piuLetture, c.volte);
        const QString p = QFile::decodeName(QByteArray::fromStdString(percorso));
        g.perFile.emplace_back(c, relativo(p));
        // Files removed by the operation cannot be streamed, and the journal is not data it had to
        // read.
        if (!p.contains(QStringLiteral("/GIORNALE/")) && QFileInfo::exists(p))
            daScorrere << p;
    }
    const auto primi = g.perFile.begin() + static_cast<std::ptrdiff_t>(std::min(kFilePiuLetti, g.perFile.size()));
    // Only the files most read are put in order, since the rest is thrown away just below.
    std::partial_sort(g.perFile.begin(), primi, g.perFile.end(),
                      [](const auto& a, const auto& b) { return a.first.letti > b.first.letti; });
    g.perFile.erase(primi, g.perFile.end());
    g.perFile.shrink_to_fit();
    // Cross-checks the two counts: fewer bytes seen by the watch means some reads went by a way it
    // does not follow, so the figures by file are not complete.
    if (visti < g.letti)
        std::printf("  %s: the file layer counted %lld bytes read, pread saw %lld\n", m.nome,
                    static_cast<long long>(g.letti), static_cast<long long>(visti));

    // Reads the same files one after the other right after the operation, so the two times are
    // taken under like conditions. This is the stream time that a reader is compared with.
    const auto s0 = Clock::now();
    for (const QString& p : daScorrere)
        streamFile(p, m_blocco);
    g.flusso = secondiDa(s0, Clock::now());

    if (qEnvironmentVariableIsSet("BENCH_ROUNDS"))
        std::printf("  %-20s %9.1f ms  hold %9.1f ms  read %13s B\n", m.nome, g.tempo * 1e3, g.tenuta * 1e3,
                    qPrintable(QString::number(g.letti)));
    m.giri.push_back(std::move(g));
}

std::optional<REC_DOCUMENTO> Banco::conferma(Misura& m, bool conMovimenti, bool pesa)
{
    std::optional<REC_DOCUMENTO> salvato;
    misura(m, [&] {
        // A confirmation that leaves no ID is a failed one, and the result stays empty.
        if (!CONFERMA_DOCUMENTO(conMovimenti) || DOCUMENTO.ID <= 0)
            return false;
        // Copied at once, since later operations work on the same global record.
        salvato = DOCUMENTO;
        return true;
    }, pesa);
    return salvato;
}

namespace {

double pavimentoElencoUnaVolta(const QStringList& registri, const std::function<bool(const REC_DOCUMENTO&)>& tiene,
                               const std::function<QString(const REC_DOCUMENTO&)>& riga, const ComeElenca& come)
{
    // Puts an old list of the asked size in place, so that replacing a file already there is part
    // of what is measured. It is made before the clock starts.
    if (come.vecchiaDi >= 0) {
        QFile vecchia(FILE_TEMP(QStringLiteral("PAVIMENTO_ELENCO.DAT")));
        if (vecchia.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            vecchia.write(QByteArray(static_cast<qsizetype>(come.vecchiaDi), '\0'));
            vecchia.close();
        }
    }
    // Also before the clock: the old lists are first brought to the disk, so that their pending
    // writes do not fall into the time taken.
    if (come.vecchiaSulDisco || come.vecchiaDi >= 0)
        writeBack({FILE_TEMP(QStringLiteral("PAVIMENTO_ELENCO.DAT")), FILE_TEMP(QStringLiteral("PAVIMENTO_ELENCO.TXT"))});
    const auto t0 = Clock::now();
    std::vector<REC_DOCUMENTO> documenti;
    std::string righe;
    for (const QString& registro : registri) {
        QFile in(registro);
        QByteArray letto;
        if (in.open(QIODevice::ReadOnly))
            letto = in.readAll();
        // Whole records only; the bytes of an incomplete one at the end are ignored. A register
        // that cannot be opened counts as empty.
        const auto n = static_cast<std::size_t>(letto.size()) / sizeof(REC_DOCUMENTO);
        documenti.reserve(documenti.size() + n);
        for (std::size_t k = 0; k < n; ++k) {
            // With `piuRecentiPrima` the register is walked from its last record to its first: of
            // three records, 2, 1, 0.
            const std::size_t i = come.piuRecentiPrima ? n - 1 - k : k;
            REC_DOCUMENTO d;
            // Copied out rather than read in place, as the bytes of the file are not promised to
            // be aligned for the record.
            std::memcpy(&d, letto.constData() + i * sizeof(REC_DOCUMENTO), sizeof d);
            if (!tiene(d))
                continue;
            if (come.togliSpazi)
                TOGLI_SPAZI_DOCUMENTO(d);
            documenti.push_back(d);
            if (!riga)
                continue;
            // The text is made even when no text file is wanted, because making it is part of the
            // work of a list.
            const QString testo = riga(d);
            if (come.fileRighe) {
                // A text that cannot be put in the code page becomes an empty line, so the lines
                // stay as many as the documents.
                righe += files::toCp1252(testo).value_or(std::string());
                righe += "\r\n";
            }
        }
    }
    const auto scrivi = [](const QString& nome, const char* dati, std::size_t quanti) {
        QFile out(FILE_TEMP(nome));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(dati, static_cast<qint64>(quanti));
    };
    scrivi(QStringLiteral("PAVIMENTO_ELENCO.DAT"), reinterpret_cast<const char*>(documenti.data()),
           documenti.size() * sizeof(REC_DOCUMENTO));
    if (come.fileRighe)
        scrivi(QStringLiteral("PAVIMENTO_ELENCO.TXT"), righe.data(), righe.size());
    return secondiDa(t0, Clock::now());
}

} // namespace

double pavimentoElenco(const QStringList& registri, const std::function<bool(const REC_DOCUMENTO&)>& tiene,
                       const std::function<QString(const REC_DOCUMENTO&)>& riga, const ComeElenca& come)
{
    // a floor: the quickest of three
    double piuBreve = pavimentoElencoUnaVolta(registri, tiene, riga, come);
    // Each run sets up the old list again, so all three start from the same state.
    for (int i = 0; i < 2; ++i)
        piuBreve = std::min(piuBreve, pavimentoElencoUnaVolta(registri, tiene, riga, come));
    return piuBreve;
}

void notaPavimentoScelta(std::initializer_list<Misura*> misure, const QString& registro,
                         const std::function<QString(const REC_DOCUMENTO&)>& riga, bool pesa)
{
    if (pesa)
        return;
    // the chooser's list of the round before stands on the disk (eseguiGiri)
    const double pavimento =
        pavimentoElenco({registro}, [](const REC_DOCUMENTO&) { return true; }, riga, {.vecchiaSulDisco = true});
    for (Misura* m : misure)
        notaPavimento(*m, pavimento, pesa);
}

void notaPavimento(Misura& m, double secondi, bool pesa)
{
    // Belongs to the round just measured, so it has to be called after misura for that operation.
    // The weighing round adds none, and without this test its floor would fall on the round
    // before.
    if (!pesa && !m.giri.empty())
        m.giri.back().pavimento = secondi;
}

void eseguiGiri(int giri, const std::function<void(bool pesa)>& giro)
{
    // One round more than asked: with five, rounds 0 to 4 are measured and the sixth is weighed.
    // Weighing last keeps the snapshots from disturbing the times. The sync at the start of each
    // round stops the writes of the one before from weighing on it.
    for (int i = 0; i <= giri; ++i) {
        const auto s0 = Clock::now();
        ::sync();
        if (qEnvironmentVariableIsSet("BENCH_ROUNDS"))
            std::printf("  round %d: %.1f s to the disk first\n", i + 1, secondiDa(s0, Clock::now()));
        const auto g0 = Clock::now();
        giro(i == giri);
        if (qEnvironmentVariableIsSet("BENCH_ROUNDS"))
            std::printf("  round %d%s: %.1f s\n", i + 1, i == giri ? " (weighed)" : "", secondiDa(g0, Clock::now()));
    }
}

void stampaDimensione(const std::vector<Misura>& misure)
{
    std::printf("%-20s %9s %9s %6s | %13s %11s %13s %5s | %5s %10s | %9s %3s | %9s %13s\n", "", "", "", "", "", "",
                "", "", "", "", "", "", "first round", "");
    std::printf("%-20s %9s %9s %6s | %13s %11s %13s %5s | %5s %10s | %9s %3s | %9s %13s\n", "operation", "time ms",
                "stream ms", "ratio", "bytes read", "written", "must change", "w/c", "reads", "read again",
                "hold ms", "mrk", "time ms", "bytes read");
    for (const Misura& m : misure) {
        const Giro& u = m.ultimo();
        // A stream time of zero, as for an operation that read no file, prints a ratio of 0
        // instead of a division by zero.
        std::printf("%-20s %9.1f %9.1f %6.2f | %13s %11s %13s %5.2f | %5d %10s | %9.1f %3d | %9.1f %13s%s\n", m.nome,
                    m.tempo() * 1e3, m.flusso() * 1e3, m.flusso() > 0 ? m.tempo() / m.flusso() : 0.0,
                    qPrintable(migliaia(u.letti)), qPrintable(migliaia(u.scritti)), qPrintable(migliaia(m.cambiati)),
                    m.scrittiSuCambiati(), u.piuLetture, qPrintable(migliaia(u.riletti)), m.tenuta() * 1e3,
                    u.marcatori, m.primo().tempo * 1e3, qPrintable(migliaia(m.primo().letti)),
                    m.ok() ? "" : "  FAILED");
    }
    for (const Misura& m : misure)
        if (m.pavimento() > 0)
            std::printf("%-20s floor %.1f ms, time/floor %.2f\n", m.nome, m.pavimento() * 1e3,
                        m.tempo() / m.pavimento());
    std::printf("most bytes read, by file (xN: the most times one byte of it was read):\n");
    for (const Misura& m : misure) {
        for (const Giro* g : {&m.ultimo(), &m.primo()}) {
            if (g == &m.primo() && m.giri.size() == 1)
                break;
            QStringList primi;
            for (std::size_t i = 0; i < g->perFile.size(); ++i) {
                const auto& [c, p] = g->perFile[i];
                // The number of reads is shown only when some byte was read more than once.
                primi << QStringLiteral("%1 %2%3").arg(p, mega(c.letti),
                                                       c.volte > 1 ? QStringLiteral(" x%1").arg(c.volte) : QString());
            }
            std::printf("  %-20s %-11s %s\n", g == &m.ultimo() ? m.nome : "", g == &m.ultimo() ? "" : "first round:",
                        qPrintable(primi.join(QStringLiteral(", "))));
            QStringList elencate;
            // The paths are relative to the data folder, so an empty one is that folder itself and
            // is shown as a dot.
            for (const auto& [cartella, volte] : g->elencate)
                elencate << QStringLiteral("%1 x%2").arg(cartella.isEmpty() ? QStringLiteral(".") : cartella).arg(volte);
            if (!elencate.isEmpty())
                std::printf("  %-20s %-11s folders listed: %s\n", "", "", qPrintable(elencate.join(QStringLiteral(", "))));
        }
    }
}

QString contro(double valore, double obiettivo)
{
    // Compares the value itself and not the two decimals shown: 2.004 against 2 prints as 2.00
    // with the mark. The space in its place keeps the columns in line.
    return QStringLiteral("%1%2").arg(valore, 0, 'f', 2).arg(valore <= obiettivo ? QLatin1Char(' ') : QLatin1Char('!'));
}

// Takes the results by size and then by operation; every size must have the same operations in the
// same order, and there must be at least one size. The third column appears only if some operation
// is a reader.
void stampaObiettivi(const std::vector<std::vector<Misura>>& risultati)
{
    const std::vector<Misura>& operazioni = risultati.front();
    const bool rapporti = std::any_of(operazioni.begin(), operazioni.end(),
                                      [](const Misura& m) { return m.rapportoMassimo > 0; });
    QString dimensioni;
    for (const Dimensione& d : kDimensioni)
        dimensioni += QStringLiteral("%1").arg(QLatin1String(d.nome), 7);
    // A dash for each size, for the targets that do not concern the operation.
    const QString nessuno = QStringLiteral("%1").arg(QStringLiteral("-"), 7).repeated(int(std::size(kDimensioni)));
    std::printf("\ntargets (! = missed)\n");
    std::printf("%-20s | %-18s | %-18s%s\n", "", "reads of one byte", "written/changed",
                rapporti ? " | time/stream" : "");
    std::printf("%-20s | <= 1%s | <= 2%s%s\n", "operation", qPrintable(dimensioni), qPrintable(dimensioni),
                rapporti ? qPrintable(QStringLiteral(" |     %1").arg(dimensioni)) : "");
    for (std::size_t i = 0; i < operazioni.size(); ++i) {
        const double massimo = operazioni[i].rapportoMassimo;
        QString letture, scritti, tempi;
        for (const std::vector<Misura>& misure : risultati) {
            const Misura& m = misure[i];
            const int volte = m.ultimo().piuLetture;
            letture += QStringLiteral("%1%2").arg(volte, 6).arg(QLatin1Char(volte <= 1 ? ' ' : '!'));
            scritti += QStringLiteral("%1").arg(contro(m.scrittiSuCambiati(), 2), 7);
            tempi += QStringLiteral("%1").arg(contro(m.flusso() > 0 ? m.tempo() / m.flusso() : 0.0, massimo), 7);
        }
        // An operation is judged by one kind of target only: a reader by its time against the
        // stream, a writer by its reads and its bytes written.
        if (massimo > 0) {
            letture = scritti = nessuno;
        } else {
            tempi = nessuno;
        }
        const QString rapporto = massimo > 0 ? QStringLiteral("<= %1").arg(massimo) : QString();
        std::printf("%-20s | %4s%s | %4s%s%s\n", operazioni[i].nome, "", qPrintable(letture), "", qPrintable(scritti),
                    rapporti ? qPrintable(QStringLiteral(" | %1%2").arg(rapporto, 4).arg(tempi)) : "");
    }
    stampaRisultati(risultati);
}

// One result for each operation, with the sizes side by side in it.
void stampaRisultati(const std::vector<std::vector<Misura>>& risultati)
{
    for (std::size_t i = 0; i < risultati.front().size(); ++i)
        printResult(risultato(risultati, i));
}

// The results of operation i at every size: a reader's time against the stream
// of what it read, a writer's bytes written against those that had to change
// and the most reads of one byte.
Result risultato(const std::vector<std::vector<Misura>>& risultati, std::size_t i)
{
    const double massimo = risultati.front()[i].rapportoMassimo;
    Result r{.operation = risultati.front()[i].nome,
             .reference = massimo > 0 ? "stream of what it read" : "bytes that must change; reads of a byte",
             .target = massimo > 0 ? atMost(massimo) : "<= 2; <= 1"};
    // the floor's target: its own where set, else the stream's
    const double massimoPavimento =
        risultati.front()[i].rapportoPavimento > 0 ? risultati.front()[i].rapportoPavimento : massimo;
    std::vector<std::string> pavimenti;
    // Only the first two sizes are reported, because the result has a place for two.
    for (std::size_t d = 0; d < risultati.size() && d < 2; ++d) {
        const Misura& m = risultati[d][i];
        std::string cella = massimo > 0
            ? ratio(m.flusso() > 0 ? m.tempo() / m.flusso() : 0.0, massimo)
            : ratio(m.scrittiSuCambiati(), 2) + "; " + std::to_string(m.ultimo().piuLetture)
                + (m.ultimo().piuLetture <= 1 ? "" : "!");
        if (!m.ok())
            cella += " FAILED";
        (d == 0 ? r.at1x : r.at10x) = cella;
        // A size without a measured floor is passed over, so the list may be shorter than the
        // sizes.
        if (massimo > 0 && m.pavimento() > 0)
            pavimenti.push_back(ratio(m.tempo() / m.pavimento(), massimoPavimento));
    }
    // a save's bytes written over those of the same save made safe against a crash
    if (massimo <= 0 && risultati.front()[i].pavimentoScrittura) {
        r.floor = "written/floor";
        for (std::size_t d = 0; d < risultati.size() && d < 2; ++d) {
            const Misura& m = risultati[d][i];
            // What must change plus what it replaces, as the old bytes have to be kept somewhere
            // until the new ones are in place. With 200 changed, 100 overwritten and 450 written
            // the ratio is 1.5.
            const std::int64_t pavimento = m.cambiati + m.sovrascritti;
            r.floor += (d == 0 ? " " : " / ")
                       + ratio(pavimento > 0 ? double(m.ultimo().scritti) / double(pavimento) : 0.0, 2);
        }
        r.floor += " (" + atMost(2) + ")";
    }
    // where the list's own work (each record decoded, its work files written) is
    // measured: its time over that floor at each size
    if (!pavimenti.empty()) {
        // Filled only for readers, so it never takes the place of the writers' floor set above.
        r.floor = "time/floor " + pavimenti.front();
        for (std::size_t k = 1; k < pavimenti.size(); ++k)
            r.floor += " / " + pavimenti[k];
        r.floor += " (" + atMost(massimoPavimento) + ")";
    }
    return r;
}

std::vector<std::vector<Misura>> misuraOgniDimensione(int argc, char** argv, int anniMinimi, const Esecuzione& esegui)
{
    // A text that is not a number counts as 0 and so gives one round.
    const int giri = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // The bounds hold for a number given on the command line; `anniMinimi` must not be above 25.
    const int anni = argc > 2 ? std::clamp(std::atoi(argv[2]), anniMinimi, 25) : 10;
    std::printf("%d rounds of each operation (after the first: median time, hold and stream, bytes of the last)\n",
                giri);
    std::vector<std::vector<Misura>> risultati;
    // Put off for the whole loop, so that no size pays for the removal of the one before it; put
    // back to false once the folders are gone.
    rimuoviDopo = true;
    for (const Dimensione& d : kDimensioni) {
        risultati.push_back(esegui(d, anni, giri));
        // Printed as soon as a size is done, so a run cut short still shows the sizes finished.
        stampaDimensione(risultati.back());
    }
    finisciRimozione();
    rimuoviDopo = false;
    return risultati;
}

int misuraControObiettivi(int argc, char** argv, int anniMinimi, const Esecuzione& esegui)
{
    QCoreApplication app(argc, argv);
    stampaObiettivi(misuraOgniDimensione(argc, argv, anniMinimi, esegui));
    stampaLegenda();
    // Zero even when targets are missed: the marks in the tables tell it, not the exit code.
    return 0;
}

int misuraFormControObiettivi(int argc, char** argv, int anniMinimi, const Esecuzione& esegui, bool stampaMessaggi)
{
    // Must come before the QApplication, which chooses its platform as it is built.
    offscreenUnlessSet();
    QApplication app(argc, argv);
    if (stampaMessaggi) {
        // Prints the message and answers with its default button, so no dialog waits for a person
        // in the middle of a measure.
        ui::setMessageHook([](const ui::MessageRequest& r) {
            std::printf("  message: %s\n", qPrintable(r.text));
            return r.defaultButton;
        });
    }
    stampaObiettivi(misuraOgniDimensione(argc, argv, anniMinimi, esegui));
    stampaLegenda();
    return 0;
}

void stampaLegenda()
{
    std::printf("\nratio: time to stream, reading each file the operation read whole once through a 1 MB block;\n"
                "bytes read: as the file layer counts them; reads: the most times one byte of one file was read from\n"
                "the disk; read again: bytes read that the operation had read already; hold: first lock marker\n"
                "taken to last released; mrk: markers taken; folders listed: each folder the operation listed (a\n"
                "name looked up that is not there lists its folder), and how many times\n");
}

} // namespace bench
