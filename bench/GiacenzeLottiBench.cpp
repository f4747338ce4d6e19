// Times the stock by lot of every deposit on data of realistic size: 2,000
// articles, 20,000 lots in the main warehouse, 2,000 in each of the shop and the
// van sales, 1,000 in each of three deposits of the user and 500 set aside for
// orders, one lot in four at zero. The operation timed is what a confirmation
// does before the preview: the selection (SELEZIONA_GIACENZE, "RIEPILOGO.DAT"
// included) and "GIACENZE.CSV", by lot and summed per article. The reference is
// reading once, each streamed whole, the stock files, the article file and the
// deposit list, and writing the two files of the result once (bytes made
// beforehand, each file in one write). Target: within three times the reference
// by lot. The list per article prints beside it its floor: each lot decoded
// once and its article looked up by its code, the lots summed per code, the two
// files written once. Each time is the median of several runs; also the bytes
// the file layer read and wrote (no copy of the old work files, no reading them).
//
// Usage: bench_giacenze_lotti [runs]

#include "StreamedRead.h"
#include "support/DatiDiProva.h"
#include "support/Misure.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "platform/files/IoStats.h"
#include "platform/files/KeyIndex.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "stock/UPROD_GIACENZE.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

constexpr int ARTICOLI = 2000;
constexpr int LOTTI_PRINCIPALE = 20000;
constexpr int A_ZERO_OGNI = 4; // one lot in 4 has no stock
constexpr int DEPOSITI_UTENTE = 3;

int g_runs = 7;

QString codice(int i)
{
    return QStringLiteral("ART%1").arg(i, 5, 10, QLatin1Char('0'));
}

template <class R>
void scrivi(const QString& percorso, const std::vector<R>& records)
{
    bench::scriviDiretto(QFile::encodeName(percorso), records);
}

// The lots of a deposit, in code order, spread over every article.
std::vector<REC_ARTICOLO> lotti(const std::vector<REC_ARTICOLO>& articoli, int quanti)
{
    std::vector<REC_ARTICOLO> risultato;
    const int perArticolo = std::max(1, quanti / ARTICOLI);
    for (int n = 0; static_cast<int>(risultato.size()) < quanti; ++n) {
        const std::size_t i = static_cast<std::size_t>(n / perArticolo % ARTICOLI);
        REC_ARTICOLO lotto = articoli[i];
        lotto.ID = static_cast<std::int32_t>(risultato.size()) + 1;
        lotto.LOTTO = QStringLiteral("L%1").arg(n % perArticolo + 2400);
        lotto.QUANTITA = risultato.size() % A_ZERO_OGNI == 0 ? 0 : 48;
        lotto.SCADENZA = 46000 + n % 10;
        risultato.push_back(lotto);
    }
    return risultato;
}

std::vector<QString> genera()
{
    std::vector<REC_ARTICOLO> articoli;
    for (int i = 1; i <= ARTICOLI; ++i) {
        REC_ARTICOLO a = dati::nuovo<REC_ARTICOLO>();
        a.ID = i;
        a.CODICE = codice(i);
        a.TIPO_ARTICOLO = i % 3 == 0 ? TIPO_ARTICOLO::MP : TIPO_ARTICOLO::BF;
        a.DESCRIZIONE = QStringLiteral("BIRRA ARTIGIANALE %1 BOTTIGLIA 33 CL").arg(i);
        a.UNITA_MISURA = "PZ";
        dati::RIEMPI(a);
        articoli.push_back(a);
    }
    scrivi(FILE_CODIFICHE(), articoli);

    std::vector<REC_DITTA> depositi;
    for (int d = 1; d <= DEPOSITI_UTENTE; ++d) {
        REC_DITTA deposito = dati::nuovo<REC_DITTA>();
        deposito.ID = d;
        deposito.INTER1 = d;
        deposito.RAGSOC = QStringLiteral("DEPOSITO %1").arg(d);
        dati::RIEMPI(deposito);
        depositi.push_back(deposito);
    }
    const QString elenco = files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB"));
    scrivi(elenco, depositi);

    std::vector<QString> ingressi = {FILE_CODIFICHE(), elenco};
    const auto deposito = [&](std::int32_t codiceDeposito, int quanti) {
        scrivi(FILE_GIACENZE(codiceDeposito), lotti(articoli, quanti));
        ingressi.push_back(FILE_GIACENZE(codiceDeposito));
    };
    deposito(CODICE_DEPOSITO::PRINCIPALE, LOTTI_PRINCIPALE);
    deposito(CODICE_DEPOSITO::SPACCIO, 2000);
    deposito(CODICE_DEPOSITO::TENTATA_VENDITA, 2000);
    for (int d = 1; d <= DEPOSITI_UTENTE; ++d)
        deposito(d, 1000);
    deposito(CODICE_DEPOSITO::ORDINI, 500);
    return ingressi;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    g_runs = bench::argument(argc, argv, 1, g_runs);

    QTemporaryDir dir;
    bench::PREPARA_CARTELLE(dir.path());
    const std::vector<QString> ingressi = genera();
    ::sync();

    std::vector<char> block;
    std::int64_t bytesIngressi = 0;
    const double leggi = bench::timed(g_runs, [&] { bytesIngressi = bench::leggiUnaVolta(ingressi, block); });

    dati::FiltroGiacenze filtro;
    filtro.dal = 0;
    filtro.al = 3000000;
    std::size_t righe = 0;
    const auto seleziona = [&] {
        const std::vector<REC_ARTICOLO> elenco = dati::SELEZIONA_GIACENZE(CODICE_DEPOSITO::TUTTI, filtro);
        FileCsv csv;
        SCRIVI_CSV_GIACENZE(elenco, filtro.senzaLotto, csv);
        csv.salva(QStringLiteral("GIACENZE.CSV"));
        righe = elenco.size();
    };

    // The floor of one way of listing: the inputs read once, and its two files
    // written once from their bytes, made beforehand.
    const QByteArray rifRiepilogo = QFile::encodeName(files::joinPath(CARTELLA_TEMP, QStringLiteral("RIEPILOGO.RIF")));
    const QByteArray rifCsv = QFile::encodeName(files::joinPath(CARTELLA_TEMP, QStringLiteral("GIACENZE.RIF")));
    std::int64_t bytesUscita = 0;
    const auto pavimento = [&] {
        const std::vector<REC_ARTICOLO> elenco = dati::SELEZIONA_GIACENZE(CODICE_DEPOSITO::TUTTI, filtro);
        FileCsv csv;
        SCRIVI_CSV_GIACENZE(elenco, filtro.senzaLotto, csv);
        bytesUscita = static_cast<std::int64_t>(elenco.size() * sizeof(REC_ARTICOLO) + csv.bytes().size());
        return bench::timed(g_runs, [&] {
            bench::leggiUnaVolta(ingressi, block);
            bench::scriviDiretto(rifRiepilogo, elenco);
            bench::scriviDiretto(rifCsv, csv.bytes().data(), csv.bytes().size());
        });
    };
    struct Misura {
        double ms, pavimentoMs;
        std::int64_t letti, scritti, uscita;
        std::size_t righe;
    };
    const auto misura = [&](bool senzaLotto) {
        filtro.senzaLotto = senzaLotto;
        Misura m{};
        m.pavimentoMs = pavimento() * 1e3;
        m.uscita = bytesUscita;
        m.ms = bench::timed(g_runs, seleziona) * 1e3;
        files::resetIoStats();
        seleziona();
        m.letti = files::ioStats().bytesRead;
        m.scritti = files::ioStats().bytesWritten;
        m.righe = righe;
        return m;
    };
    const Misura perLotto = misura(false);
    const Misura perArticolo = misura(true);

    // The floor of the list per article, the work it cannot be spared done by the
    // simplest code: every lot of the stock files decoded once and its article
    // looked up by its code (a lot of the main warehouse takes its article's
    // class), the lots in stock summed into the first row of their code, and the
    // rows written as the work file and as a CSV line each, both new files.
    const double pavimentoPerArticolo = bench::timed(g_runs, [&] {
        files::KeyIndex articoli;
        std::vector<std::int32_t> classi;
        bench::forEachRecord<REC_ARTICOLO>(FILE_CODIFICHE(), block, [&](const REC_ARTICOLO& a) {
            if (articoli.insert(a.CODICE.trimmedBytes(), classi.size()).second)
                classi.push_back(a.TIPO_ARTICOLO);
        });
        files::KeyIndex perCodice;
        std::vector<REC_ARTICOLO> righe;
        for (std::size_t i = 2; i < ingressi.size(); ++i) {
            bench::forEachRecord<REC_ARTICOLO>(ingressi[i], block, [&](const REC_ARTICOLO& lotto) {
                const std::string_view codice = lotto.CODICE.trimmedBytes();
                const std::size_t articolo = articoli.find(codice);
                const std::int32_t classe = articolo == files::KeyIndex::npos ? lotto.TIPO_ARTICOLO : classi[articolo];
                if (classe < 0 || std::fabs(lotto.QUANTITA) <= 0.00001)
                    return;
                const auto [posto, nuova] = perCodice.insert(codice, righe.size());
                if (nuova)
                    righe.push_back(lotto);
                else
                    righe[posto].QUANTITA += lotto.QUANTITA;
            });
        }
        std::string csv;
        char riga[512];
        for (const REC_ARTICOLO& r : righe) {
            const std::string_view codice = r.CODICE.trimmedBytes();
            const std::string_view descrizione = r.DESCRIZIONE.trimmedBytes();
            const int n = std::snprintf(riga, sizeof riga, "%.*s;;%.5f; ;%.*s;%d\r\n", int(codice.size()),
                                        codice.data(), r.QUANTITA, int(descrizione.size()), descrizione.data(),
                                        int(r.TIPO_MOVIMENTO));
            csv.append(riga, static_cast<std::size_t>(std::clamp(n, 0, int(sizeof riga) - 1)));
        }
        bench::writeRenamed(QFile::decodeName(rifRiepilogo), reinterpret_cast<const char*>(righe.data()),
                            righe.size() * sizeof(REC_ARTICOLO));
        bench::writeRenamed(QFile::decodeName(rifCsv), csv.data(), csv.size());
    }) * 1e3;

    std::printf("%d runs each; %d articles, %d lots in the main warehouse, %d stock files in all (1 lot in %d at "
                "zero); the reference reads %.2f MB and writes the two files\n\n",
                g_runs, ARTICOLI, LOTTI_PRINCIPALE, static_cast<int>(ingressi.size()) - 2, A_ZERO_OGNI,
                bytesIngressi / 1e6);
    bench::printHeader();
    bench::printRow("every deposit, by lot (selection + CSV)", perLotto.ms, perLotto.pavimentoMs, 3.0, perLotto.letti,
                    bytesIngressi);
    bench::printRow("every deposit, per article (selection + CSV)", perArticolo.ms, perArticolo.pavimentoMs, 2.0,
                    perArticolo.letti, bytesIngressi,
                    "time/floor " + bench::ratio(perArticolo.ms / pavimentoPerArticolo, 2) + " (<= 2)");
    std::printf("\nby lot %zu rows, written %.2f MB for %.2f MB of files; per article %zu rows, written %.2f MB for "
                "%.2f MB\n",
                perLotto.righe, perLotto.scritti / 1e6, perLotto.uscita / 1e6, perArticolo.righe,
                perArticolo.scritti / 1e6, perArticolo.uscita / 1e6);
    std::printf("reading the inputs alone %.2f ms; the floor per article %.2f ms\n", leggi * 1e3,
                pavimentoPerArticolo);

    // Where the time of the rows by lot goes: the work file of the rows and the CSV alone.
    filtro.senzaLotto = false;
    const std::vector<REC_ARTICOLO> elenco = dati::SELEZIONA_GIACENZE(CODICE_DEPOSITO::TUTTI, filtro);
    const QString riepilogo = files::joinPath(CARTELLA_TEMP, QStringLiteral("RIEPILOGO.DAT"));
    const double lavoro = bench::timed(g_runs, [&] { files::writeRecords(riepilogo, elenco); });
    const double soloCsv = bench::timed(g_runs, [&] {
        FileCsv csv;
        SCRIVI_CSV_GIACENZE(elenco, false, csv);
        csv.salva(QStringLiteral("GIACENZE.CSV"));
    });
    std::printf("of which rewriting \"RIEPILOGO.DAT\" %.2f ms, \"GIACENZE.CSV\" %.2f ms\n", lavoro * 1e3,
                soloCsv * 1e3);
    return 0;
}
