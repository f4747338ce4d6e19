// Times the list of the received supplier e-invoices with filter "T" on a
// download folder of 5,000 invoices, every second one signed, each with its
// reception file: every "*.XML.*" file read (the signed ones opened), its
// fields taken, then the SDI identifier and reception date of each listed one
// from its reception file (the folder listed once), ELENCO.XML written.
// The reference the target is set against: reading every file of the list
// once (streamed through one reused block), each also decoded by the reader
// with its TEMP.TXT rewritten (the target: within 3 times that).
// scripts/bench.py runs each once: every run of the list and of its reference
// decodes the 10,000 files and rewrites TEMP.TXT of the data folder for each (a
// unit of work a file), 4 to 20 s a run as the machine is loaded, so that a
// second run would take the whole past a minute; the ratio, 0.8 to 1.9 in runs
// of two and three, has room under its target of 3. The first run of the list
// is its slowest, if anything (nothing learnt of the files yet).
//
// Usage: bench_fatture_fornitori [runs] [invoices]

#include "StreamedRead.h"
#include "support/DatiDiProva.h"
#include "support/FattureRicevute.h"
#include "support/Misure.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "einvoice/fatturapa/UFATTURE_FORNITORI.h"
#include "einvoice/fatturapa/ULETTORE_FATTURA_XML.h"
#include "platform/files/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = bench::argument(argc, argv, 1, 5);
    const int quante = bench::argument(argc, argv, 2, 5000);
    QTemporaryDir cartella(files::joinPath(QDir::tempPath(), QStringLiteral("bench_fatture_fornitori-XXXXXX")));
    if (!cartella.isValid())
        std::abort();
    bench::PREPARA_CARTELLE(QFileInfo(cartella.path()).canonicalFilePath());
    const bench::FattureRicevute dati = bench::scriviFattureRicevute(quante);
    std::vector<QString> daLeggere;
    for (const QString& nome : files::listFolder(dati.cartella))
        if (nome.toUpper().contains(QLatin1String(".XML")))
            daLeggere.push_back(files::joinPath(dati.cartella, nome));
    std::printf("%d invoices (%d signed), %.1f MB, with their reception files: %zu files listed; median of %d runs\n\n",
                quante, quante / 2, dati.byte / 1e6, daLeggere.size(), runs);

    std::vector<char> block;
    const double riferimento = bench::timed(runs, [&] {
        for (const QString& f : daLeggere) {
            bench::streamFile(f, block);
            if (LEGGI_FATTURA_XML(f).isEmpty() && f.contains(QLatin1String(".p7m")))
                std::abort();
        }
    });
    std::size_t elencate = 0;
    const double elenco = bench::timed(runs, [&] {
        if (!ELENCO_FATTURE_FORNITORI(dati.cartella, QLatin1Char('T'), 0, 0).isEmpty())
            std::abort();
        elencate = static_cast<std::size_t>(QFileInfo(FILE_TEMP(QStringLiteral("ELENCO.XML"))).size() / 560);
    });
    std::printf("%-58s %9.1f ms\n", "reference: every file read once, decoded, TEMP.TXT", riferimento * 1e3);
    std::printf("%-58s %9.1f ms  %5.2f (target 3)  %zu invoices listed\n", "list, filter \"T\"", elenco * 1e3,
                elenco / riferimento, elencate);
    bench::printResult({.operation = "list, filter \"T\"", .reference = "every file read once, decoded",
                        .target = bench::atMost(3), .at1x = bench::ratio(elenco / riferimento, 3)});
    // a folder of 10,000 files and their backups: each removal waits for the disk
    bench::svuota(cartella.path());
    return elencate == static_cast<std::size_t>(quante) ? 0 : 1;
}
