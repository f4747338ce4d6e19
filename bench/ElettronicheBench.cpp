// Writes a month's e-invoices into "_ELETTRONICHE", the folder that keeps the
// e-invoices of every year, as the program writes each file there
// (SALVA_FILE_SDI: one unit of work, the file written whole under its temporary
// name and renamed into place at the commit): at the two sizes of brewery of
// bench_registrazione (2,000 or 20,000 documents a year, an e-invoice each, a
// month's being a twelfth), with the folder holding two years of e-invoices and
// then ten. For each it prints the time of one e-invoice against the floor of
// the same bytes written by hand under a temporary name, synced and renamed
// into the same folder, with the target of twice the floor; the listings of the
// folder made for the month's files (target none); and how the time grows from
// two years to ten (target: the same time, within a quarter).
// Then an e-invoice as its writer saves it, its progressive drawn in the same
// unit of work (which asks whether the general data hold the optional
// "LEGNA.TXT", missing there), with the general-data folder holding a file per
// article, 2,000 or 20,000 (one size's lots): the time at 20,000 against 2,000
// (target: within a fifth), and the listings of that folder (target none).
//
// Usage: bench_elettroniche [runs=3]

#include "CartellaBench.h"
#include "support/Misure.h"

#include "einvoice/fatturapa/UFILE_SDI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "platform/files/DayCount.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <unistd.h>

using files::joinPath;

namespace {

constexpr int kAnniPochi = 2;
constexpr int kAnniMolti = 10;

// The floor: the same bytes under a temporary name, synced, renamed into place.
void scriviAMano(const QString& percorso, const QByteArray& xml)
{
    const QByteArray finale = QFile::encodeName(percorso);
    const QByteArray temporaneo = finale + ".tmp";
    const int fd = ::open(temporaneo.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, xml.constData(), std::size_t(xml.size())) != xml.size() || ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
    if (::rename(temporaneo.constData(), finale.constData()) != 0)
        std::abort();
}

struct Esito {
    double ms = 0;      // one e-invoice
    double floorMs = 0; // one by hand
    double listings = 0;
};

// A month's e-invoices written by the program, then as many by hand, into the
// same folder (so both meet a folder of the same size); `anno` names the files
// of this measure apart from those of the years before and of other measures.
Esito misura(const QString& elettroniche, const bench::Dimensione& d, int anno, int giri)
{
    const int mese = d.documenti / 12;
    int prossimo = 0;
    Esito e;
    e.ms = bench::timed(giri, [&] {
        files::resetIoStats();
        for (int i = 0; i < mese; ++i, ++prossimo)
            SALVA_FILE_SDI(joinPath(elettroniche, bench::nomeFatturaElettronica(anno, prossimo)), bench::fatturaElettronica(prossimo));
        e.listings = double(files::ioStats().listingsPerFolder[QDir(elettroniche).path()]);
    }) * 1000 / mese;
    prossimo = 0;
    e.floorMs = bench::timed(giri, [&] {
        for (int i = 0; i < mese; ++i, ++prossimo)
            scriviAMano(joinPath(elettroniche, bench::nomeFatturaElettronica(anno + 1, prossimo)), bench::fatturaElettronica(prossimo));
    }) * 1000 / mese;
    return e;
}

constexpr int kConProgressivo = 200;

// An e-invoice as the writer saves it (SCRIVI_FATTURA_XML): in one unit of work
// its progressive drawn, and its file written under the name it makes.
void scriviConProgressivo(const QString& elettroniche, const QByteArray& xml)
{
    ESEGUI_IN_UNITA(QStringLiteral("FATTURA ELETTRONICA"), [&] {
        const QString progressivo = dati::NUOVO_PROGRESSIVO_INVIO(files::dayCountFromDate(QDate::currentDate()));
        const QString percorso = files::ownName(
            joinPath(elettroniche, QStringLiteral("IT01234567890_") + progressivo.left(5) + QStringLiteral(".XML")));
        files::writeBytes(files::ownName(NOME_TEMPORANEO_SDI(percorso)),
                          std::string_view(xml.constData(), std::size_t(xml.size())));
        RINOMINA_FILE_SDI(percorso);
    });
}

struct EsitoProgressivo {
    double ms = 0; // one e-invoice
    int listings = 0; // of the general data, the most in a run
};

// The general data given a file per article, then e-invoices with their progressive.
EsitoProgressivo misuraConProgressivo(const QString& elettroniche, int articoli, int giri)
{
    for (int i = 1; i <= articoli; ++i) {
        const QByteArray nome = QFile::encodeName(joinPath(CARTELLA_DATI_GEN, QStringLiteral("%1DSC.CDF").arg(i)));
        const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            std::abort();
        ::close(fd);
    }
    const QByteArray xml = bench::fatturaElettronica(0);
    scriviConProgressivo(elettroniche, xml); // the counter made, as by the first e-invoice of all
    EsitoProgressivo e;
    const QString datiGenerali = QDir(CARTELLA_DATI_GEN).path();
    e.ms = bench::timed(giri, [&] {
        files::resetIoStats();
        for (int i = 0; i < kConProgressivo; ++i)
            scriviConProgressivo(elettroniche, xml);
        e.listings = std::max(e.listings, files::ioStats().listingsPerFolder[datiGenerali]);
    }) * 1000 / kConProgressivo;
    return e;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int giri = bench::argument(argc, argv, 1, 3);
    std::printf("%-34s %9s %9s %7s %6s %10s %7s\n", "a month's e-invoices, one", "ms", "floor ms", "ratio", "target",
                "listings", "target");
    std::string rapporti[2][2];
    std::string crescita[2];
    EsitoProgressivo conProgressivo[2];
    int k = 0;
    for (const bench::Dimensione& d : bench::kDimensioni) {
        // One folder grows from two years to ten: the years are written once.
        QTemporaryDir cartella(joinPath(QDir::tempPath(), QStringLiteral("bench_elettroniche-XXXXXX")));
        if (!cartella.isValid())
            std::abort();
        bench::preparaCartella(cartella.path());
        const QString elettroniche = joinPath(CARTELLA_BASE, QStringLiteral("_ELETTRONICHE"));
        files::ensureFolderTree(elettroniche);
        // first, while the folder of the e-invoices holds only these: the same at both sizes
        conProgressivo[k] = misuraConProgressivo(elettroniche, d.lotti, giri);
        std::printf("%-34s %9.3f %9s %7s %6s %10d %7d\n",
                    QStringLiteral("%1, with progressive, %2 articles").arg(QLatin1String(d.nome)).arg(d.lotti).toUtf8().constData(),
                    conProgressivo[k].ms, "", "", "", conProgressivo[k].listings, 0);
        double perAnni[2] = {0, 0};
        int j = 0;
        int anniScritti = 0;
        for (const int anni : {kAnniPochi, kAnniMolti}) {
            bench::riempiElettroniche(elettroniche, anniScritti, anni, d.documenti);
            anniScritti = anni;
            ::sync();
            const Esito e = misura(elettroniche, d, 20 + 2 * j, giri);
            perAnni[j] = e.ms;
            rapporti[j][k] = bench::ratio(e.ms / e.floorMs, 2.0) + "; " + std::to_string(int(e.listings));
            ++j;
            const QByteArray riga = QStringLiteral("%1, %2 years (%3 files)")
                                        .arg(QLatin1String(d.nome))
                                        .arg(anni)
                                        .arg(anni * d.documenti)
                                        .toUtf8();
            std::printf("%-34s %9.3f %9.3f %7.2f %6.1f %10.0f %7d\n", riga.constData(), e.ms, e.floorMs,
                        e.ms / e.floorMs, 2.0, e.listings, 0);
        }
        // the files removed many at once: one by one, their removal would take most of the run
        bench::svuota(cartella.path());
        crescita[k] = bench::ratio(perAnni[1] / perAnni[0], 1.25);
        std::printf("%-34s %9s %9s %7.2f %6.2f\n", QByteArray(d.nome).append(", 10 years / 2 years").constData(), "",
                    "", perAnni[1] / perAnni[0], 1.25);
        ++k;
    }
    for (int j = 0; j < 2; ++j)
        bench::printResult({j == 0 ? "a month's e-invoices, two years" : "a month's e-invoices, ten years",
                            "floor: the bytes written and renamed; listings", "<= 2; 0", rapporti[j][0],
                            rapporti[j][1]});
    bench::printResult({"ten years against two", "the same at two years", "<= 1.25", crescita[0], crescita[1]});
    bench::printResult({"an e-invoice with its progressive: 2,000 / 20,000 articles",
                        "the same with 2,000 articles; listings of the general data", "<= 1.2; 0",
                        bench::ratio(1.0, 1.2) + "; " + std::to_string(conProgressivo[0].listings),
                        bench::ratio(conProgressivo[1].ms / conProgressivo[0].ms, 1.2) + "; "
                            + std::to_string(conProgressivo[1].listings)});
    return 0;
}
