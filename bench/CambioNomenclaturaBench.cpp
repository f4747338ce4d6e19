// Renames an article code on the data folder of bench_registrazione at its
// realistic size (ten years of 2,000 documents and of 20,000 movements a year in
// each of the two journals, 2,000 lots and articles), with each article's default
// line and 50 price lists of every article: 25 categories' lists and 25
// customers' own lists among 500 parties. The article's new code sorts after
// every other, so its lots cross each stock file to its end.
//
// The renaming runs `runs` times, back and forth between the two codes, each
// time from a folder on the disk. For the last round it prints, by kind of file,
// the files and bytes in the folder, the bytes read, the most times one byte of
// a file was read, the bytes written and the bytes that had to change (whole
// records, weighed by a last round that reads the folder before and after), and
// the time against streaming every file it read once.
//
// Usage: bench_cambio_nomenclatura [runs=3] [years=10]

#include "CartellaBench.h"
#include "Osservatori.h"
#include "StreamedRead.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_LISTINI.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "masterdata/UTAB_CN.h"

#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include <unistd.h>

using files::joinPath;
using Clock = std::chrono::steady_clock;

namespace {

constexpr bench::Dimensione kDimensione = {"1x", 2000, 20000, 2000};
constexpr int kCategorie = 25;
constexpr int kClientiConListino = 25;
constexpr int kDitte = 500;
constexpr int kArticolo = 1000; // the article renamed, back and forth
const QString kCodiceNuovo = QStringLiteral("ZZ%1").arg(kArticolo, 6, 10, QLatin1Char('0'));

REC_DETTAGLIO rigaListino(const REC_ARTICOLO& a, double prezzo)
{
    REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
    r.ID = a.ID;
    r.CODICE = a.CODICE;
    r.DESCRIZIONE.setBytes(a.DESCRIZIONE.trimmedBytes());
    r.PREZZO_F1 = prezzo;
    r.QUANTITA = listini::SOGLIA_NON_USATA;
    dati::RIEMPI(r);
    return r;
}

// The article file's default lines, the price-list categories, the parties and
// the lists.
void aggiungiListini(const std::vector<REC_ARTICOLO>& articoli)
{
    for (const REC_ARTICOLO& a : articoli) {
        REC_DETTAGLIO d = rigaListino(a, 0);
        bench::scrivi(QFile::encodeName(FILE_DESCRIZIONE(a.ID)), std::vector<REC_DETTAGLIO>{d});
    }
    std::vector<REC_TABELLA> categorie;
    for (int c = 0; c < kCategorie; ++c) {
        REC_TABELLA t = dati::nuovo<REC_TABELLA>();
        t.ID = c + 1;
        t.STR200.setText(QStringLiteral("CAT%1").arg(c));
        dati::RIEMPI(t);
        categorie.push_back(t);
    }
    bench::scrivi(QFile::encodeName(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CATLISTINI.TAB"))), categorie);
    std::vector<REC_DITTA> ditte;
    for (int d = 0; d < kDitte; ++d) {
        REC_DITTA r = dati::nuovo<REC_DITTA>();
        r.ID = d + 1;
        r.RAGSOC.setText(QStringLiteral("Cliente %1").arg(d));
        dati::RIEMPI(r);
        ditte.push_back(r);
    }
    bench::scrivi(QFile::encodeName(joinPath(CARTELLA_DITTE, QStringLiteral("DITTE.DAT"))), ditte);
    // One deposit besides the shop and the van sales.
    REC_DITTA deposito = dati::nuovo<REC_DITTA>();
    deposito.ID = 1;
    deposito.INTER1 = 12;
    deposito.RAGSOC.setText(QStringLiteral("Deposito del porto"));
    dati::RIEMPI(deposito);
    bench::scrivi(QFile::encodeName(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB"))),
                  std::vector<REC_DITTA>{deposito});

    std::vector<REC_DETTAGLIO> righe;
    for (const REC_ARTICOLO& a : articoli)
        righe.push_back(rigaListino(a, 2.5));
    for (const REC_TABELLA& c : categorie)
        bench::scrivi(QFile::encodeName(*listini::PERCORSO_LISTINO_CATEGORIA(c.STR200.text())), righe);
    for (int d = 0; d < kClientiConListino; ++d)
        bench::scrivi(QFile::encodeName(listini::PERCORSO_LISTINO_CLIENTE(d * (kDitte / kClientiConListino) + 1)), righe);
}

// The kind of a file of the folder, for the table.
QString tipo(const QString& percorso)
{
    const QString p = percorso.section(QStringLiteral(".~new"), 0, 0);
    const QString nome = QFileInfo(p).fileName();
    if (percorso == QLatin1String("(journal)"))
        return QStringLiteral("undo and lock journals");
    if (p.contains(QStringLiteral("/TEMP_TORVENAL/")))
        return QStringLiteral("work files");
    if (nome == QLatin1String("CODIFICHE.TAB"))
        return QStringLiteral("article file");
    if (nome.endsWith(QStringLiteral("DSC.CDF")))
        return QStringLiteral("default lines");
    if (nome.startsWith(QStringLiteral("LISTINO_")))
        return nome.endsWith(QStringLiteral("_G.DAT")) ? QStringLiteral("category lists") : QStringLiteral("customer lists");
    if (nome.startsWith(QStringLiteral("GIACENZE")))
        return QStringLiteral("stock files");
    if (nome.startsWith(QStringLiteral("MOV")))
        return QStringLiteral("movement journals");
    if (nome == QLatin1String("REGISTRO.DAT"))
        return QStringLiteral("registers");
    if (nome.endsWith(QStringLiteral(".DTT")))
        return QStringLiteral("document lines");
    return QStringLiteral("tables and others");
}

struct Riga {
    int file = 0;
    std::int64_t dimensione = 0;
    std::int64_t letti = 0;
    int volte = 0;
    std::int64_t scritti = 0;
    qint64 cambiati = 0;
};

struct Giro {
    double tempo = 0;
    double flusso = 0;
    marcatori::Tenuta tenuta;
    std::map<std::string, std::vector<letture::Tratto>> lette;
    files::IoStats io;
};

// One renaming of the article of that code to the other one, measured.
Giro rinomina(const QString& da, const QString& a, std::vector<char>& blocco)
{
    ::sync(); // each round starts with the folder on the disk
    const std::optional<REC_ARTICOLO> articolo = ARTICOLO_CON_CODICE(da);
    if (!articolo)
        std::abort();
    Giro g;
    files::resetIoStats();
    letture::inizia();
    marcatori::inizia();
    const auto t0 = Clock::now();
    if (!CAMBIA_CODICE_ARTICOLO(*articolo, a))
        std::abort();
    g.tempo = std::chrono::duration<double>(Clock::now() - t0).count();
    g.tenuta = marcatori::finisci();
    g.lette = letture::finisci();
    g.io = files::ioStats();
    const auto s0 = Clock::now();
    for (const auto& [percorso, tratti] : g.lette) {
        const QString p = QFile::decodeName(QByteArray::fromStdString(percorso));
        if (!p.contains(QStringLiteral("/GIORNALE/")) && QFileInfo::exists(p))
            bench::streamFile(p, blocco);
    }
    g.flusso = std::chrono::duration<double>(Clock::now() - s0).count();
    return g;
}

void stampa(const Giro& g, const bench::Istantanea& cartella, const std::map<QString, qint64>& cambiati)
{
    std::map<QString, Riga> righe;
    for (const auto& [p, s] : cartella.stampi) {
        Riga& r = righe[tipo(p)];
        ++r.file;
        r.dimensione += s.dimensione;
    }
    int piuVolte = 0;
    std::int64_t riletti = 0;
    for (const auto& [percorso, tratti] : g.lette) {
        const letture::Copertura c = letture::copertura(tratti);
        riletti += c.letti - c.distinti;
        const QString p = QFile::decodeName(QByteArray::fromStdString(percorso));
        Riga& r = righe[p.contains(QStringLiteral("/GIORNALE/")) ? QStringLiteral("undo and lock journals") : tipo(p)];
        r.letti += c.letti;
        r.volte = std::max(r.volte, c.volte);
        piuVolte = std::max(piuVolte, c.volte);
    }
    for (const auto& [p, n] : g.io.bytesWrittenPerFile)
        righe[tipo(p)].scritti += n;
    for (const auto& [p, n] : cambiati)
        righe[tipo(p)].cambiati += n;

    std::printf("%-24s %7s %13s | %13s %5s | %11s %11s %6s\n", "kind of file", "files", "bytes", "bytes read",
                "reads", "written", "must change", "w/c");
    Riga totale;
    std::int64_t scrittiDati = 0;
    for (const auto& [nome, r] : righe) {
        std::printf("%-24s %7d %13s | %13s %5d | %11s %11s %6s\n", qPrintable(nome), r.file,
                    qPrintable(bench::migliaia(r.dimensione)), qPrintable(bench::migliaia(r.letti)), r.volte,
                    qPrintable(bench::migliaia(r.scritti)), qPrintable(bench::migliaia(r.cambiati)),
                    r.cambiati ? qPrintable(QString::number(double(r.scritti) / double(r.cambiati), 'f', 2)) : "");
        totale.file += r.file;
        totale.dimensione += r.dimensione;
        totale.letti += r.letti;
        totale.scritti += r.scritti;
        totale.cambiati += r.cambiati;
        if (nome != QLatin1String("undo and lock journals"))
            scrittiDati += r.scritti;
    }
    std::printf("%-24s %7d %13s | %13s %5d | %11s %11s %6.2f\n", "all", totale.file,
                qPrintable(bench::migliaia(totale.dimensione)), qPrintable(bench::migliaia(totale.letti)), piuVolte,
                qPrintable(bench::migliaia(totale.scritti)), qPrintable(bench::migliaia(totale.cambiati)),
                totale.cambiati ? double(totale.scritti) / double(totale.cambiati) : 0.0);
    std::printf("\ntime %.1f ms, streaming every file it read once %.1f ms: ratio %.2f; bytes read again %s; data "
                "files written %s bytes (%.2f of what had to change), journals beside them; lock markers taken %d, "
                "held %.1f ms from the first to the last\n",
                g.tempo * 1e3, g.flusso * 1e3, g.flusso > 0 ? g.tempo / g.flusso : 0.0,
                qPrintable(bench::migliaia(riletti)), qPrintable(bench::migliaia(scrittiDati)),
                totale.cambiati ? double(scrittiDati) / double(totale.cambiati) : 0.0, g.tenuta.presi,
                g.tenuta.secondi * 1e3);
    bench::printResult({.operation = "rename an article code", .reference = "stream of what it read", .target = "-",
                        .at1x = bench::ratio(g.flusso > 0 ? g.tempo / g.flusso : 0.0, 1e9)});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int giri = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int anni = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 25) : 10;

    QTemporaryDir cartella(joinPath(QDir::tempPath(), QStringLiteral("bench_cambio_nomenclatura-XXXXXX")));
    if (!cartella.isValid())
        std::abort();
    bench::preparaCartella(cartella.path());
    const auto g0 = Clock::now();
    bench::genera(anni, kDimensione);
    std::vector<REC_ARTICOLO> articoli;
    for (int i = 0; i < kDimensione.lotti; ++i) {
        REC_ARTICOLO a = bench::lotto(i);
        a.LOTTO.blank();
        a.LOTTO.fillBlanks();
        articoli.push_back(a);
    }
    aggiungiListini(articoli);
    const auto istantaneaIniziale = bench::istantanea(CARTELLA_BASE, {});
    qint64 totale = 0;
    for (const auto& [p, s] : istantaneaIniziale.stampi)
        totale += s.dimensione;
    std::printf("%d years of %s documents and %s movements a year in each of the two journals, %s lots and articles, "
                "%d category lists and %d customer lists of every article: %s files, %s; generated in %.1f s\n",
                anni, qPrintable(bench::migliaia(kDimensione.documenti)),
                qPrintable(bench::migliaia(kDimensione.movimenti)), qPrintable(bench::migliaia(kDimensione.lotti)),
                kCategorie, kClientiConListino, qPrintable(bench::migliaia(qint64(istantaneaIniziale.stampi.size()))),
                qPrintable(bench::mega(totale)), std::chrono::duration<double>(Clock::now() - g0).count());

    QString da = articoli[kArticolo].CODICE.text().trimmed();
    QString a = kCodiceNuovo;
    std::vector<char> blocco;
    Giro ultimo;
    for (int giro = 0; giro < giri; ++giro) {
        if (giro > 0)
            std::swap(da, a);
        ultimo = rinomina(da, a, blocco);
        std::printf("round %d, %s to %s: %.1f ms\n", giro + 1, qPrintable(da), qPrintable(a), ultimo.tempo * 1e3);
    }
    // The weighing round: the last renaming again, from the state it started from.
    const auto rinominaSoltanto = [](const QString& vecchio, const QString& nuovo) {
        const std::optional<REC_ARTICOLO> articolo = ARTICOLO_CON_CODICE(vecchio);
        if (!articolo || !CAMBIA_CODICE_ARTICOLO(*articolo, nuovo))
            std::abort();
    };
    rinominaSoltanto(a, da);
    const bench::Istantanea prima = bench::istantanea(CARTELLA_BASE, {});
    rinominaSoltanto(da, a);
    std::map<QString, qint64> cambiati;
    bench::daCambiare(prima, bench::istantanea(CARTELLA_BASE, {}), &cambiati);

    std::printf("\nthe last round, by kind of file (reads: the most times one byte of a file was read from the disk):\n");
    stampa(ultimo, prima, cambiati);
    return 0;
}
