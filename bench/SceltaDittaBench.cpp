// Times the party chooser on an archive of realistic size (5,000 parties with two
// operating seats each, bench/support/ArchivioDitte): the rebuild of its list
// (AGGIORNA_ELENCO_DITTE: the text list written from the index and loaded into
// the drop-down list) and the name filter over the index and every operating
// seat (leaving FILTRADEN with "MIL", found only in seats). Each time is the
// median of several runs, beside the reference read in the same run: the index
// once for the rebuild, the index and every .DTT and .SOP once for the filter,
// each file streamed whole through one reused block. Targets: both within twice
// their reference; the rebuild also within twice its floor beside: the index
// read, each party's line made and written plainly into a text file, the lines
// loaded into a drop-down list. Also the bytes the file layer read for one run.
//
// Usage: bench_scelta_ditta [runs] [parties] [seats per party]

#include "support/ArchivioDitte.h"
#include "support/DatiDiProva.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "masterdata/USCEGLI_DITTA.h"
#include "platform/files/Cp1252.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/TextEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

int g_runs = 7;

// Median time of `work` over the runs asked for.
double timed(const std::function<void()>& work, const std::function<void()>& prepare = {})
{
    return bench::timed(g_runs, work, prepare);
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    g_runs = bench::argument(argc, argv, 1, g_runs);
    bench::ArchivioDitte archivio;
    archivio.ditte = bench::argument(argc, argv, 2, archivio.ditte);
    archivio.sediPerDitta = bench::argument(argc, argv, 3, archivio.sediPerDitta, 0);

    QTemporaryDir dir;
    bench::PREPARA_CARTELLE(dir.path());
    bench::GENERA_ARCHIVIO_DITTE(archivio);
    ::sync();
    const std::vector<QString> indice = {bench::fileIndiceDitte()};
    std::vector<QString> tutti = bench::fileSediDitte();
    tutti.push_back(bench::fileIndiceDitte());

    std::vector<char> block;
    std::int64_t bytesIndice = 0;
    std::int64_t bytesTutti = 0;
    const double leggiIndice = timed([&] { bytesIndice = bench::leggiUnaVolta(indice, block); });
    const double leggiTutti = timed([&] { bytesTutti = bench::leggiUnaVolta(tutti, block); });
    // For information: the index read whole into fresh memory, as the routines read it.
    const double leggiIndiceIntero = timed([&] {
        if (static_cast<std::int64_t>(files::readRecords<REC_DITTA>(bench::fileIndiceDitte()).size() * sizeof(REC_DITTA))
            != bytesIndice)
            std::abort();
    });

    TIPO_MAGAZZINO = TipoMagazzino::PRINCIPALE;
    TFSCEGLI_DITTA& f = ui::Form::instance<TFSCEGLI_DITTA>();
    f.AGGIORNA_ELENCO_DITTE();

    const double ricostruzione = timed([&] { f.AGGIORNA_ELENCO_DITTE(); });
    const int righe = f.CELENCO->count();
    // The floor of the rebuild, what any program must do to show the parties:
    // the index read whole once, each party's line made and written plainly
    // into a text file, the lines loaded into a drop-down list of their own.
    QComboBox elencoPavimento;
    const QString testoPavimento = files::joinPath(CARTELLA_TEMP, QStringLiteral("PAVIMENTO_DITTE.TXT"));
    const double pavimento = timed([&] {
        QFile in(bench::fileIndiceDitte());
        if (!in.open(QIODevice::ReadOnly))
            std::abort();
        const QByteArray letto = in.readAll();
        const auto n = static_cast<std::size_t>(letto.size()) / sizeof(REC_DITTA);
        std::string testo;
        QStringList lista;
        lista.reserve(static_cast<qsizetype>(n));
        for (std::size_t i = 0; i < n; ++i) {
            REC_DITTA d;
            std::memcpy(&d, letto.constData() + i * sizeof(REC_DITTA), sizeof d);
            lista << dati::RIGA_DITTA_TESTO(d);
            testo += files::toCp1252(lista.back()).value_or(std::string());
            testo += "\r\n";
        }
        QFile out(testoPavimento);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(testo.data(), static_cast<qint64>(testo.size()));
        ui::setComboLines(&elencoPavimento, lista);
    });
    const std::int64_t bytesRicostruzione = bench::bytesReadBy([&] { f.AGGIORNA_ELENCO_DITTE(); });

    // Each run starts from the whole list, the filter forgotten.
    const auto filtra = [&] {
        f.FILTRADEN->setText(QStringLiteral("MIL"));
        f.FILTRADENExit();
        f.CELENCO->hidePopup();
    };
    const auto daCapo = [&] { f.AGGIORNA_ELENCO_DITTE(); };
    const double filtro = timed(filtra, daCapo);
    const int trovate = f.CELENCO->count();
    daCapo();
    const std::int64_t bytesFiltro = bench::bytesReadBy(filtra);

    std::printf("%d runs each; %d parties with %d operating seats each: index %.2f MB, %zu files %.1f MB in all\n\n",
                g_runs, archivio.ditte, archivio.sediPerDitta, bytesIndice / 1e6, tutti.size(), bytesTutti / 1e6);
    bench::printHeader();
    bench::printRow("list rebuild (ref: the index)", ricostruzione * 1e3, leggiIndice * 1e3, 2.0, bytesRicostruzione,
                    bytesIndice, "time/floor " + bench::ratio(ricostruzione / pavimento, 2) + " (<= 2)");
    bench::printRow("name filter \"MIL\" (ref: all files)", filtro * 1e3, leggiTutti * 1e3, 2.0, bytesFiltro,
                    bytesTutti);
    std::printf("\nthe rebuilt list holds %d lines; the filter finds %d parties; the index read whole into memory "
                "takes %.2f ms; the rebuild's floor %.2f ms\n",
                righe, trovate, leggiIndiceIntero * 1e3, pavimento * 1e3);
    ui::destroyForms();
    return 0;
}
