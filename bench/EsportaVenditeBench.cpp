// Measures the export of every sold line of a year (dati::ESPORTA_VENDITE_CSV
// of reports/UEXP_CSV_VENDITE, no form) with EXP_DATI_VENDITE.CSV saved, over
// ten years (or `years`) of sales: each year 2,000 or 20,000 documents of 5
// lines shared out among every register of sales invoices and credit notes
// (the shop's and two deposits' accompanying invoices among them; generaVendite
// with the general data the summaries read), as many transport documents of 5
// lines among "XAB", "DDT" and the two deposits' "DDT_"<code> (one "DDT" in ten
// a transfer of causal 2, left out), a quarter as many delivery notes
// "NOTE_CONS", 3,000 receipts of 3 lines, the agents on the documents.
//
// Target: within twice the stream of the files it read, each whole once. What
// is left over the stream is the format's: a CSV row formatted for every line
// sold, 24 MB of them at 10x; the floor beside it reads the same registers and
// lines and writes a row a line with the simplest code
// (bench/PavimentoDocumenti.h). BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_esporta_vendite [runs=5] [years=10]

#include "CartellaBench.h"
#include "PavimentoDocumenti.h"

#include "core/UCSV.h"
#include "reports/UEXP_CSV_VENDITE.h"

#include <string>
#include <vector>

#include <unistd.h>

namespace bench_esporta_vendite {

constexpr int kRighe = 5;
constexpr int kScontrini = 3000;
constexpr int kRigheScontrino = 3;
constexpr int kAgenti = 20;
constexpr int kMovimentiNote = 100;
const std::vector<std::int32_t> kDepositi = {30001, 30002};
const std::vector<std::int32_t> kFattureDepositi = {bench::DEPOSITO_FATTURE_VENDITE, 30001, 30002};

// The floor of the export of 2026: every sales register it exports (the
// seat's invoices, credit notes, transport documents and delivery notes, each
// deposit's accompanying invoices and DDTs) and the receipts, each document of
// the sales causal with its lines, a CSV row a line (date, code, quantities,
// volume, degrees, customer, register, number, country, price, holder). The rows.
std::size_t pavimentoEsportazione()
{
    const QStringList sede = {QStringLiteral("FATTURE_IMM"), QStringLiteral("FATTURE_XD"), QStringLiteral("FATTURE_ACC"),
                              QStringLiteral("NOTE_CREDITO"), QStringLiteral("XAB"),      QStringLiteral("DDT"),
                              QStringLiteral("NOTE_CONS")};
    const QStringList registri = bench::registriDegliAnni(2026, 2026, [&](const QString& nome) {
        return sede.contains(nome) || nome.startsWith(QStringLiteral("FATTURE_ACC_")) || nome.startsWith(QStringLiteral("DDT_"));
    });
    const QStringList scontrini =
        bench::registriDegliAnni(2026, 2026, [](const QString& nome) { return nome == QStringLiteral("SCONTRINI"); });
    const Periodo anno = bench::anniInteri(1);
    std::string csv;
    std::size_t righe = 0;
    const auto vendita = [&](const bench::DocumentoLetto& letto) {
        const REC_DOCUMENTO& d = letto.documento;
        for (const REC_DETTAGLIO& r : letto.righe) {
            bench::RigaCsv(csv)
                .data(d.DATA)
                .testo(r.CODICE.trimmedBytes())
                .numero(r.QUANTITA + r.OMAGGI - r.RESO, 3)
                .numero(r.VOLUME, 3)
                .numero(r.GRADO_PLATO, 1)
                .testo(d.PARTITA_IVA.trimmedBytes())
                .intero(d.TIPO)
                .intero(d.NUMERO)
                .testo(d.PAESE_IVA.trimmedBytes())
                .numero(r.PREZZO, 5)
                .numero(r.QUANTITA - r.RESO, 3)
                .numero(r.OMAGGI, 3)
                .testo(d.RAGIONE_SOCIALE.trimmedBytes())
                .fine();
            ++righe;
        }
    };
    bench::perOgniDocumento(
        registri, [&](const REC_DOCUMENTO& d) { return anno.contiene(d.DATA) && d.CAUSALE == 0; }, {".DTT"}, vendita);
    bench::perOgniDocumento(
        scontrini, [&](const REC_DOCUMENTO& d) { return anno.contiene(d.DATA); }, {".DTT"}, vendita);
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_VENDITE.CSV")), csv.data(), csv.size());
    return righe;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_esporta_vendite"), anni, d);
    bench::generaDepositi(kDepositi);
    bench::generaVendite(anni, d.lotti, d.documenti, kRighe, 4, false, 500, false, true, kFattureDepositi, true, 0,
                         true);
    bench::generaTrasporti(anni, d.lotti, d.documenti, kRighe, kDepositi);
    bench::generaNoteConsegna(anni, d.lotti, kMovimentiNote, d.documenti / 4, kRighe);
    bench::generaScontrini(anni, kScontrini, 10, kRigheScontrino, d.lotti);
    bench::generaAgenti(kAgenti, d.lotti);
    bench::generaAgentiSuiDocumenti(anni, kAgenti);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const Periodo anno = bench::anniInteri(1);
    std::vector<bench::Misura> misure = {
        {.nome = "EXP_DATI_VENDITE.CSV, 2026", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            FileCsv csv;
            dati::ESPORTA_VENDITE_CSV(anno, csv);
            csv.salva(QStringLiteral("EXP_DATI_VENDITE.CSV"));
            return csv.bytes().size() > 1000;
        }, pesa);
        if (!pesa)
            bench::notaPavimento(misure[0], bench::pavimento([] { pavimentoEsportazione(); }), pesa);
    });
    return misure;
}

} // namespace bench_esporta_vendite

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, bench_esporta_vendite::esegui);
}
