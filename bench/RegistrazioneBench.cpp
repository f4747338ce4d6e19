// Registers, modifies and deletes a 20-line transfer transport document dated in
// the last month of a generated data folder, and registers one dated early in
// that year, which goes before nearly all of the year's movements. It does so at
// two sizes of brewery, ten years of data each: a realistic one (2,000 documents
// and 20,000 movements a year in each of the two journals, 2,000 lots) and ten
// times that. For each operation it prints its time against streaming the files
// it read, the bytes it read and wrote against the bytes it had to change, the
// most times one byte of a file was read from the disk and how long the lock
// markers were held; then how time and hold grow from one size to the other,
// against the targets, and the back-dated registration against its floor: the
// tails of the two journals from its date on, read and written once, measured
// in the same rounds.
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

#include "core/UGLOBALI.h"
#include "core/URECORD.h"

#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using files::joinPath;

namespace {

using bench::Banco;
using bench::contro;
using bench::Dimensione;
using bench::kDimensioni;
using bench::lotto;
using bench::Misura;

constexpr int kRighe = 20;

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

// The floor of a back-dated registration in this file format: the tail of each
// of the two journals of the year, from the first movement after `data` to the
// end, read once and written once (streamed through one reused buffer into a new
// file beside it, removed at once), in the same run as the operation.
struct Pavimento {
    std::vector<double> tempi;
    std::int64_t code = 0; // bytes of the two tails
    double tempo() const { return bench::mediana(tempi); }
};

void misuraPavimento(Pavimento& p, double data)
{
    std::vector<char> blocco(1 << 20);
    std::int64_t code = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (const std::int32_t deposito : {0, 10000}) {
        const QString percorso = FILE_MOVIMENTI(QStringLiteral("2026"), deposito);
        std::int64_t da = 0;
        {
            const files::RecordFile<REC_ARTICOLO> f(percorso, files::RecordFileBase::IfMissing::ReadEmpty);
            da = dati::primoDopo(f, 0, f.count(), [data](const REC_ARTICOLO& r) { return r.DATA > data; })
                 * std::int64_t(sizeof(REC_ARTICOLO));
        }
        const QByteArray origine = QFile::encodeName(percorso);
        const QByteArray copia = origine + ".~pavimento";
        const int in = ::open(origine.constData(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(copia.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (in < 0 || out < 0)
            std::abort();
        for (off_t a = da;;) {
            const ssize_t n = ::pread(in, blocco.data(), blocco.size(), a);
            if (n <= 0)
                break;
            if (::pwrite(out, blocco.data(), std::size_t(n), a - da) != n)
                std::abort();
            a += n;
            code += n;
        }
        ::close(in);
        ::close(out);
        ::unlink(copia.constData());
    }
    p.tempi.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    p.code = code;
}

Pavimento g_pavimento[2]; // 1x, 10x

void stampaPavimento(const char* dimensione, const Pavimento& p, const Misura& m)
{
    std::printf("  back-dated register against its floor (%s): two tails %s, read and written once in %.1f ms; "
                "time/floor %s, written/tails %s\n",
                dimensione, qPrintable(bench::mega(p.code)), p.tempo() * 1e3,
                qPrintable(contro(m.tempo() / p.tempo(), 3)),
                qPrintable(contro(double(m.ultimo().scritti) / double(p.code), 1.2)));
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
    stampaPavimento("1x", g_pavimento[0], uno[3]);
    stampaPavimento("10x", g_pavimento[1], dieci[3]);
}

std::vector<Misura> esegui(const Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_registrazione"), anni, d);
    Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const double ultimoMese = *files::parseDayCount(QStringLiteral("30/12/2026"));
    const double inizioAnno = *files::parseDayCount(QStringLiteral("05/01/2026"));
    std::vector<Misura> misure = {
        {"register", true},
        {"modify", true},
        {"delete", true},
        {"back-dated register", false},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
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
        if (!pesa)
            misuraPavimento(g_pavimento[d.movimenti > kDimensioni[0].movimenti ? 1 : 0], inizioAnno);
        banco.misura(misure[3], [] { return REGISTRA_DOCUMENTO_CON_MOVIMENTI(); }, pesa);

        // Back as it was for the next round.
        scegliUltimoRegistrato(inizioAnno);
        DOCUMENTO = DOCUMENTO_CORRENTE;
        if (!CANCELLA_DOCUMENTO_CON_MOVIMENTI())
            std::printf("  removing the back-dated document FAILED: %s\n", qPrintable(ERRORE_REGISTRAZIONE));
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto risultati = bench::misuraOgniDimensione(argc, argv, 1, esegui);
    stampaObiettivi(risultati[0], risultati[1]);
    bench::stampaLegenda();
    return 0;
}
