// Measures the export of every invoice and credit note of a year into
// "EXP_FATTURE.CSV" (SCRIVI_CSV_ESPORTA_FATTURE of reports/UFAT_ESPORTA_CSV,
// MODO 20, no form) over two years of sales (the year before the exported one
// shows it is not read; more would only lengthen the run): each year 2,000 or
// 20,000 documents of 5 lines shared out among every register of sales invoices and
// credit notes (the accompanying invoices of the shop, of van sales and of two
// deposits among them), with their general data, discounts, gifts and returns
// (generaVendite for the summaries), their payments <id>.PGM (generaPagamenti)
// and their agents (generaAgenti, generaAgentiSuiDocumenti). Each round exports
// 2026: every register of the year read, each document's general data, lines
// and payments, its totals worked out, the agents' table, the file written
// once.
//
// Target: within twice the stream of the files it read, each whole once. What
// is left over the stream is the format's: three files of each document opened
// and read, a CSV row of some sixty fields formatted for every line, 22 MB of
// them at 10x; the floor beside it reads the same registers and each
// document's lines, general data and payments, totals each document and writes
// a row a line with the simplest code (bench/PavimentoDocumenti.h).
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_esporta_fatture [runs=5] [years=10]

#include "CartellaBench.h"
#include "PavimentoDocumenti.h"

#include "core/UCSV.h"
#include "platform/files/DayCount.h"
#include "reports/UFAT_ESPORTA_CSV.h"

#include <QDate>

#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnni = 2;
constexpr int kRighe = 5;
constexpr int kArticoli = 500;
constexpr int kAgenti = 12;
constexpr std::int32_t kTutte = 20;
const std::vector<std::int32_t> kDepositi = {1, 2};
const std::vector<std::int32_t> kFattureDepositi = {CODICE_DEPOSITO::SPACCIO, CODICE_DEPOSITO::TENTATA_VENDITA, 1, 2};

// The floor of the export of 2026: every register of sales invoices and credit
// notes of the year (the deposits' accompanying invoices among them), each
// document with its lines, general data and payments read, its totals summed
// over its lines, a CSV row a line with the line's fields and, on the
// document's first, its holder, shipping, payments and totals (the other lines
// the same count of empty fields), the file written and renamed into place.
// The rows.
std::size_t pavimentoEsportazione()
{
    const QStringList registri = bench::registriFattureDegliAnni(2026, 2026);
    const Periodo anno = bench::anniInteri(1);
    std::string csv;
    std::size_t righe = 0;
    bench::perOgniDocumento(
        registri, [&](const REC_DOCUMENTO& d) { return anno.contiene(d.DATA); }, {".DTT", ".DGD", ".PGM"},
        [&](const bench::DocumentoLetto& letto) {
            const REC_DOCUMENTO& d = letto.documento;
            const REC_DATI_DOCUMENTO g = bench::primoRecord<REC_DATI_DOCUMENTO>(letto.altri[0]);
            double imponibile = 0;
            double iva = 0;
            for (const REC_DETTAGLIO& r : letto.righe) {
                const double importo = r.QUANTITA * r.PREZZO * (100 - r.SCONTO1) * (100 - r.SCONTO2) / 10000;
                imponibile += importo;
                iva += importo * r.ALIQUOTA_IVA / 100;
            }
            bool prima = true;
            for (const REC_DETTAGLIO& r : letto.righe) {
                bench::RigaCsv riga(csv);
                riga.data(d.DATA)
                    .intero(d.NUMERO)
                    .testo(" ")
                    .testo(r.CODICE.trimmedBytes())
                    .testo(r.LOTTO.trimmedBytes())
                    .data(r.SCADENZA_LOTTO)
                    .testo(r.DESCRIZIONE.trimmedBytes())
                    .testo(r.UNITA_MISURA.trimmedBytes())
                    .testo(r.CODICE_IVA.trimmedBytes())
                    .numero(r.ALIQUOTA_IVA, 2)
                    .testo("Imm.")
                    .numero(r.PREZZO, 5)
                    .numero(r.QUANTITA, 3)
                    .numero(r.RESO, 3)
                    .numero(r.OMAGGI, 3)
                    .testo("")
                    .numero((r.QUANTITA + r.OMAGGI - r.RESO) * r.VOLUME, 3)
                    .numero(r.SCONTO1, 5)
                    .numero(r.SCONTO2, 5)
                    .numero(r.CONTO_VENDITE, 5)
                    .testo(r.NOTE.trimmedBytes())
                    .intero(d.NUMERO);
                if (prima) {
                    riga.testo(d.PROGRESSIVO_INVIO.trimmedBytes())
                        .testo(g.IDENTIFICATIVO_SDI.trimmedBytes())
                        .intero(d.CODICE_DITTA)
                        .testo(d.RAGIONE_SOCIALE.trimmedBytes())
                        .testo(g.INDIRIZZO.trimmedBytes())
                        .testo(g.CAP.trimmedBytes())
                        .testo(g.LOCALITA.trimmedBytes())
                        .testo(g.PROVINCIA.trimmedBytes())
                        .testo(d.CODICE_FISCALE.trimmedBytes())
                        .testo(d.PARTITA_IVA.trimmedBytes())
                        .testo(d.CODICE_DESTINATARIO.trimmedBytes())
                        .intero(d.ID_DEPOSITO_DESTINAZIONE);
                    for (const auto& destinazione : g.DESTINAZIONE)
                        csv.append(destinazione.trimmedBytes()).push_back(' ');
                    riga.testo("")
                        .intero(d.MAGAZZINO_SCARICO)
                        .intero(d.AGENTE)
                        .testo(g.NOTE.trimmedBytes())
                        .testo(g.RIFERIMENTI.trimmedBytes())
                        .testo(g.ASPETTO_BENI.trimmedBytes())
                        .testo(g.TRASPORTO_A_MEZZO.trimmedBytes())
                        .testo(g.PORTO.trimmedBytes())
                        .intero(g.NUMERO_COLLI)
                        .numero(g.PESO_NETTO, 5)
                        .numero(g.PESO_LORDO, 5)
                        .data(g.DATA_RITIRO)
                        .testo(g.VETTORE.trimmedBytes())
                        .testo(g.MODALITA_PAGAMENTO_FE.trimmedBytes())
                        .testo(g.NOTE_PAGAMENTO.trimmedBytes())
                        .data(d.DATA_SCADENZA)
                        .intero(d.STATO_DOCUMENTO)
                        .intero(d.STATO_PAGAMENTO)
                        .intero(d.NUMERO)
                        .numero(imponibile + iva, 2)
                        .numero(imponibile, 2)
                        .numero(iva, 2);
                    const std::string_view pagamenti = letto.altri[1];
                    for (std::size_t p = 0; p + sizeof(REC_PAGAMENTO) <= pagamenti.size(); p += sizeof(REC_PAGAMENTO)) {
                        const auto pagamento = bench::primoRecord<REC_PAGAMENTO>(pagamenti.substr(p));
                        bench::RigaCsv(csv)
                            .intero(pagamento.MODALITA)
                            .numero(pagamento.IMPORTO, 2)
                            .testo(pagamento.CONTO.trimmedBytes())
                            .testo(pagamento.NOTE.trimmedBytes());
                    }
                    csv.push_back(';');
                } else {
                    csv.append(35, ';');
                }
                riga.fine();
                prima = false;
                ++righe;
            }
        });
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_FATTURE.CSV")), csv.data(), csv.size());
    return righe;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_esporta_fatture"), anni, d);
    bench::generaDepositi(kDepositi);
    bench::generaVendite(kAnni, kArticoli, d.documenti, kRighe, 4, false, 500, false, true, kFattureDepositi, true,
                         0, true);
    bench::generaPagamenti(kAnni);
    bench::generaAgenti(kAgenti, kArticoli);
    bench::generaAgentiSuiDocumenti(kAnni, kAgenti);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    Periodo periodo;
    periodo.annoDal = 2026;
    periodo.annoAl = 2026;
    periodo.dal = files::dayCountFromDate(QDate(2026, 1, 1));
    periodo.al = files::dayCountFromDate(QDate(2026, 12, 31));

    std::vector<bench::Misura> misure = {
        {.nome = "EXP_FATTURE.CSV of a year, every register", .meseCorrente = true, .rapportoMassimo = 2,
         .rapportoPavimento = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            FileCsv csv;
            SCRIVI_CSV_ESPORTA_FATTURE(kTutte, 0, periodo, csv);
            return !csv.salva(QStringLiteral("EXP_FATTURE.CSV")).isEmpty();
        }, pesa);
        // the first round's floor would not count: its time is the files learnt
        if (!pesa && (giri == 1 || misure[0].giri.size() > 1))
            bench::notaPavimento(misure[0], bench::pavimento([] { pavimentoEsportazione(); }), pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
