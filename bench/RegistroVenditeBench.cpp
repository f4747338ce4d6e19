// Measures the sales VAT registers (reports/UKIT_REGISTRO_VENDITE and
// reports/UKIT_REGISTRO_CSV) over a year, 2026, of sales invoices of ten lines
// (2,000 at 1x, 20,000 at 10x) shared out by turns among every register of
// issued invoices and credit notes, the accompanying invoices out of the seat
// among four deposits (the shop, the van sales and two of the deposits file),
// the lines over five VAT rates (one a zero rate with its VAT code) and two
// revenue accounts (generaVendite); and a tenth as many purchases of five
// lines in the five purchase registers, each of one of 60 suppliers by turns
// (Italian, some in reverse charge, of the EU and from outside it) with its
// seat file: the self-invoices. Each round computes, for 1 April to 30 June:
//   - the register "TUTTI" as its form does (the self-invoice work files,
//     then every section's rows and totals, the documents from January as the
//     carried totals) and every page drawn to the recording back end;
//   - the register of one revenue account, the same with only its lines;
//   - "REGISTRO.CSV": the scan of the whole year (each document valued once),
//     the work list and the file written;
// and, for comparison, the same registers walked with their lines
// (dati::PER_OGNI_DOCUMENTO) and nothing computed. Target: each within twice
// the stream of the files it read, each whole once. What is left over the
// stream is the format's: every document's lines file opened and totalled by
// rate, the rows made, the pages drawn, the CSV written; the floor beside
// each does the same with the simplest code (bench/PavimentoDocumenti.h), the
// pages drawn by the register's own report from the rows the round computed.
//
// Usage: bench_registro_vendite [runs=5] [years=1]

#include "CamminaRegistri.h"
#include "CartellaBench.h"
#include "PavimentoDocumenti.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/report/ReportOutput.h"
#include "reports/UFAT_REGISTRO.h"
#include "reports/UKIT_REGISTRO_CSV.h"
#include "reports/UKIT_REGISTRO_VENDITE.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnno = 2026;
constexpr int kRigheVendita = 10;
constexpr int kRigheAcquisto = 5;
constexpr std::int32_t kFornitori = 60;
constexpr double kConto = 1.0001;
const std::vector<std::int32_t> kAcquisti = {12, 13, 14, 15, 16};
const std::vector<std::int32_t> kDepositi = {10000, 20000, 1, 2};

// Every register the three read, sales and purchases, for the walk alone.
std::vector<dati::Registro> registri()
{
    std::vector<dati::Registro> r;
    for (const std::int32_t codice : kDepositi)
        r.push_back({6, CARTELLE_VENDITE[6] + QString::number(codice)});
    for (const std::int32_t tipo : {1, 2, 3, 4, 5, 7})
        r.push_back({tipo, CARTELLE_VENDITE[tipo]});
    for (const std::int32_t tipo : kAcquisti)
        r.push_back({tipo, CARTELLE_ACQUISTI[tipo]});
    return r;
}

std::size_t righe(const dati::RegistroVendite& r)
{
    std::size_t n = 0;
    for (const dati::FileRegistroVendite& f : r.file)
        n += f.righe.size();
    return n;
}

// The register's pages drawn as its form previews them: how many.
int pagine(const dati::RegistroVendite& r)
{
    StampaRegistroVendite stampa(r, dati::CARICA_INTESTAZIONE(), 1);
    return report::render(stampa).pageCount();
}

// The floor of a register of 2026 from `dal` to `al`: every sales and purchase
// register read, each document to `fino` (`conto`: only its lines of that
// revenue account) with its lines totalled into five rate columns, those of
// the period a row each (number, date, holder, total, the columns) made as
// text, those before it carried. With `csv` the rows are written as a CSV
// file. The rows.
std::size_t pavimentoRegistro(double dal, double al, double fino, std::optional<double> conto, bool csv)
{
    const QStringList registri = bench::registriDegliAnni(kAnno, kAnno, [](const QString& nome) {
        return nome.startsWith(QStringLiteral("FATTURE_")) || nome == QStringLiteral("NOTE_CREDITO")
            || nome.startsWith(QStringLiteral("ACQ_"));
    });
    constexpr double kAliquote[] = {22, 10, 4, 5, 0};
    std::array<double, 2 * std::size(kAliquote)> riporto{};
    std::string righe;
    std::size_t quante = 0;
    bench::perOgniDocumento(
        registri, [fino](const REC_DOCUMENTO& d) { return d.DATA <= fino; }, {".DTT"},
        [&](const bench::DocumentoLetto& letto) {
            std::array<double, 2 * std::size(kAliquote)> colonne{};
            double totale = 0;
            for (const REC_DETTAGLIO& r : letto.righe) {
                if (conto && std::abs(r.CONTO_VENDITE - *conto) > 1e-4)
                    continue;
                const double imponibile = (r.QUANTITA - r.RESO) * r.PREZZO;
                const std::size_t c = static_cast<std::size_t>(
                    std::find(std::begin(kAliquote), std::end(kAliquote) - 1, r.ALIQUOTA_IVA) - std::begin(kAliquote));
                colonne[2 * c] += imponibile;
                colonne[2 * c + 1] += imponibile * r.ALIQUOTA_IVA / 100;
                totale += imponibile * (1 + r.ALIQUOTA_IVA / 100);
            }
            const REC_DOCUMENTO& d = letto.documento;
            if (d.DATA < dal || d.DATA > al) {
                for (std::size_t c = 0; c < colonne.size(); ++c)
                    riporto[c] += colonne[c];
                return;
            }
            bench::RigaCsv riga(righe);
            riga.intero(d.NUMERO).data(d.DATA).testo(d.RAGIONE_SOCIALE.trimmedBytes()).numero(totale, 2);
            for (const double c : colonne)
                riga.numero(c, 2);
            riga.fine();
            ++quante;
        });
    if (csv)
        bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_REGISTRO.CSV")), righe.data(), righe.size());
    return quante;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_registro_vendite"), anni, d);
    bench::generaDepositi({1, 2});
    bench::generaVendite(1, d.lotti, d.documenti, kRigheVendita, 4, false, 500, false, true, kDepositi, true);
    bench::generaAcquisti(kAcquisti, 1, d.lotti, d.documenti / 10, kRigheAcquisto);
    bench::generaFornitori(kAcquisti, 1, kFornitori);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const double dal = files::dayCountFromDate(QDate(kAnno, 4, 1));
    const double al = files::dayCountFromDate(QDate(kAnno, 6, 30));
    std::vector<bench::Misura> misure = {
        {.nome = "register TUTTI", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "register of an account", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "REGISTRO.CSV", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "the walk alone", .meseCorrente = true, .rapportoMassimo = 2},
    };
    // the register the round computed, whose pages the floor draws again
    std::optional<dati::RegistroVendite> calcolato;
    const auto pavimentoStampato = [&](bench::Misura& m, std::optional<double> conto, bool pesa) {
        if (pesa || !calcolato)
            return;
        const double disegno = bench::pavimento([&] { pagine(*calcolato); });
        bench::notaPavimento(m, bench::pavimento([&] { pavimentoRegistro(dal, al, al, conto, false); }) + disegno, pesa);
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            IMPOSTA_ANNO(dal);
            const dati::Autofatture a =
                dati::PREPARA_AUTOFATTURE(kAnno, dati::AUTOFATTURE_DEL_SEZIONALE(dati::SEZIONALE_TUTTI, al));
            const dati::RegistroVendite r = dati::CALCOLA_REGISTRO_VENDITE(dati::SEZIONALE_TUTTI, dal, al, a);
            const bool fatto = righe(r) > std::size_t(d.documenti / 5) && !a.ACQ_UISTI.empty()
                && !a.ACQ_UISTI_UE.empty() && pagine(r) > 9;
            calcolato = r;
            return fatto;
        }, pesa);
        pavimentoStampato(misure[0], std::nullopt, pesa);
        banco.misura(misure[1], [&] {
            IMPOSTA_ANNO(dal);
            const dati::Autofatture a =
                dati::PREPARA_AUTOFATTURE(kAnno, dati::AUTOFATTURE_DEL_SEZIONALE(dati::SEZIONALE_TUTTI, al));
            const dati::RegistroVendite r = dati::CALCOLA_REGISTRO_VENDITE(dati::SEZIONALE_TUTTI, dal, al, a, kConto);
            const bool fatto = righe(r) > std::size_t(d.documenti / 5) && pagine(r) > 9;
            calcolato = r;
            return fatto;
        }, pesa);
        pavimentoStampato(misure[1], kConto, pesa);
        banco.misura(misure[2], [&] {
            IMPOSTA_ANNO(dal);
            const dati::ScansioneRegistroCsv s = dati::SCANSIONE_REGISTRO_CSV(dal, al);
            FileCsv csv;
            dati::SCRIVI_REGISTRO_CSV(s, csv);
            csv.salva(dati::NOME_REGISTRO_CSV);
            return s.documenti.size() > std::size_t(d.documenti / 5) && s.colonne[3] > 0;
        }, pesa);
        if (!pesa)
            bench::notaPavimento(misure[2], bench::pavimento([&] {
                                     pavimentoRegistro(dal, al, files::dayCountFromDate(QDate(kAnno, 12, 31)), {}, true);
                                 }),
                                 pesa);
        banco.misura(misure[3], [&] { return bench::camminaRegistri(kAnno, registri()); }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraFormControObiettivi(argc, argv, 1, esegui);
}
