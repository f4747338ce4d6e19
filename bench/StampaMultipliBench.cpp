// Measures the listings of the multiple printing (transport/UDOC_STAMPA_MULTIPLI)
// over a period of two years, as the form lists when ALLADATA is left: the
// listing file TEMP "DOCUMENTI.DAT" rewritten and the items' texts made (the
// check list itself is not filled):
// - "Stampa più DDT" (MODO 2): the register "DDT" of each year, newest first;
// - "Stampa più carichi da DDT" (MODO 11): the register "ACQ_CARDDT", its items
//   with the supplier's number and date;
// - "Stampa il reso di un DDT" (MODO 19): the register "DDT" and the lines
//   <id>.DTT of each of its documents, for the lines given back;
// - "Stampa indirizzo spedizione" and "File per spedizioni" (MODO 32, 33): every
//   transport and accompanying register of the seat and of the deposits, and
//   the general data <id>.DGD of each of their documents.
//
// The folder: two years (or `years`) at the sizes of bench_registrazione, with
// the sales of its two newest years (generaVendite: 2,000 or 20,000 documents of
// 5 lines a year, shared among "DDT", "FATTURE_ACC" and "NOTE_CREDITO"), the
// general data of each DDT and accompanying invoice, the goods-in DDTs of those
// years (generaAcquisti: 2,000 or 20,000 documents of 10 lines a year in
// "ACQ_CARDDT") and two deposits in "MAGAZZINI.TAB".
// Target: each listing within twice the stream of the files it read, each whole
// once, in the same round; the DDTs and the goods-in DDTs also within twice
// their floor: the registers read, each item made, "DOCUMENTI.DAT" written
// plainly (bench::pavimentoElenco) over a file that holds on the disk as many
// bytes as the program's did before (the listing of the mode before it, whose
// blocks the new one frees). BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_stampa_multipli [runs=5] [years=2]

#include "CartellaBench.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "transport/UDOC_STAMPA_MULTIPLI.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::int32_t kDepositiElenco[] = {1, 2};
constexpr int kAnniVendite = 2;
constexpr int kRigheVendita = 5;
constexpr int kRigheAcquisto = 10;
constexpr std::int32_t kCaricoDaDdt = 11;

// The general data of every DDT and accompanying invoice of the newest `anni`
// years, one record each, as the editors save them.
void generaDatiGenerali(int anni)
{
    std::int64_t file = 0;
    for (int y = 0; y < anni; ++y) {
        IMPOSTA_ANNO(*files::parseDayCount(QStringLiteral("01/01/%1").arg(2026 - anni + 1 + y)));
        for (const QString& registro : {QStringLiteral("DDT"), QStringLiteral("FATTURE_ACC")}) {
            const auto documenti =
                files::readRecords<REC_DOCUMENTO>(files::joinPath(files::joinPath(CARTELLA_ANNO, registro), NOME_REGISTRO));
            for (const REC_DOCUMENTO& d : documenti) {
                REC_DATI_DOCUMENTO g = dati::nuovo<REC_DATI_DOCUMENTO>();
                g.ID_DOCUMENTO = d.ID;
                g.CAUSALE.setText(QStringLiteral("VENDITA"));
                g.DESTINAZIONE[0].setText(QStringLiteral("Birreria del Porto"));
                g.DESTINAZIONE[1].setText(QStringLiteral("Via dei Mulini 12"));
                g.DESTINAZIONE[2].setText(QStringLiteral("37100 Verona VR"));
                g.NUMERO_COLLI = 1 + d.ID % 20;
                g.PESO_LORDO = 12.5;
                dati::RIEMPI(g);
                bench::scrivi(QFile::encodeName(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, registro, d.ID, "DGD")),
                              std::vector<REC_DATI_DOCUMENTO>{g});
                ++file;
            }
        }
    }
    std::printf("general data: %s files of one record\n", qPrintable(bench::migliaia(file)));
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_stampa_multipli"), anni, d);
    bench::generaDepositi({std::begin(kDepositiElenco), std::end(kDepositiElenco)});
    bench::generaVendite(kAnniVendite, d.lotti, d.documenti, kRigheVendita);
    bench::generaAcquisti({kCaricoDaDdt}, kAnniVendite, d.lotti, d.documenti, kRigheAcquisto);
    generaDatiGenerali(kAnniVendite);
    ::sync();
    // Nothing of the data changes: only the listing file of the temporary folder.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, kAnniVendite));

    Periodo periodo;
    periodo.annoDal = 2026 - kAnniVendite + 1;
    periodo.annoAl = 2026;
    periodo.dal = *files::parseDayCount(QStringLiteral("01/01/%1").arg(periodo.annoDal));
    periodo.al = *files::parseDayCount(QStringLiteral("31/12/2026"));

    std::vector<bench::Misura> misure = {
        {.nome = "DDTs (2), 2 years", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "goods-in DDTs (11), 2 years", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "DDT returns (19), 2 years", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "address sheets (32), 2 years", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "carrier file (33), 2 years", .meseCorrente = true, .rapportoMassimo = 2},
    };
    const std::int32_t modi[] = {2, kCaricoDaDdt, 19, 32, 33};
    bench::eseguiGiri(giri, [&](bool pesa) {
        for (std::size_t i = 0; i < misure.size(); ++i) {
            // what the listing file held before: the listing of the mode before
            const std::int64_t vecchia = QFileInfo(dati::FILE_DOCUMENTI_MULTIPLI()).size();
            banco.misura(
                misure[i],
                [&] {
                    const QStringList voci = dati::ELENCA_STAMPA_MULTIPLI({modi[i], 0, periodo, 0});
                    // the returns: no generated line is given back
                    return modi[i] == 19 ? voci.isEmpty() : !voci.isEmpty();
                },
                pesa);
            if (!pesa && misure[i].rapportoPavimento > 0) {
                // the headers as stored, of the newest year first; every one in the period
                QStringList registri;
                for (int anno = periodo.annoAl; anno >= periodo.annoDal; --anno)
                    registri << files::joinPath(
                        files::joinPath(files::joinPath(CARTELLA_BASE, QString::number(anno)),
                                        QString::fromLatin1(dati::MODO_STAMPA_MULTIPLI(modi[i]).registro)),
                        NOME_REGISTRO);
                const bool fornitore = modi[i] == kCaricoDaDdt;
                bench::notaPavimento(
                    misure[i],
                    bench::pavimentoElenco(
                        registri, [](const REC_DOCUMENTO&) { return true; },
                        [fornitore](const REC_DOCUMENTO& r) { return dati::RIGA_STAMPA_MULTIPLI(r, fornitore); },
                        {.togliSpazi = false, .fileRighe = false, .vecchiaDi = std::max<std::int64_t>(vecchia, 0)}),
                    pesa);
            }
        }
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, kAnniVendite, esegui);
}
