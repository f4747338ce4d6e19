// Measures the payments due to suppliers and the search of the payments made,
// as the routines behind their forms run them (no form, no page drawn): the
// selection and the CSV.
// - payments due (dati::PAGAMENTI_DA_FARE with SCRIVI_CSV_PAGAMENTI_DA_FARE),
//   "Tutti " and "Solo già scaduti": every year's registers of kinds 12 to 15,
//   and for each document listed its lines <id>.DTT (its total), its payments
//   <id>.PGM and its general data <id>.DGD (its down payment);
// - the payment search (dati::PAGAMENTI_ACQUISTI with
//   SCRIVI_CSV_PAGAMENTI_ACQUISTI): the registers and the payments files.
//
// The folder: ten years (or `years`) of the registration benchmark's folder
// (genera) with the purchases of kinds 12 to 15 (generaAcquisti: 2,000 or
// 20,000 documents of 5 lines a year) and their payments added: every third
// document in three installments 30 days apart, the others in one due 30 days
// after its registration; one in four marked paid in full ("SALDO") with a
// payment of its total, one in four partly paid ("ACCONTO") with two payments;
// one in five with a down payment in its general data. Both sizes run, 1x first.
//
// Target: within twice the stream of the files each read, each whole once. A
// document listed as due opens its lines, payments and general data files;
// the payment search writes each payment found (1,848 bytes) into its work
// file besides its CSV row: the floors beside both payments due (the overdue
// ones by their date or an installment's) and the search do the same with the
// simplest code (bench/PavimentoDocumenti.h).
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_pagamenti_acquisti [runs=5] [years=10]

#include "CartellaBench.h"
#include "PavimentoDocumenti.h"
#include "support/Misure.h"

#include "core/UCSV.h"
#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "purchases/UACQ_PAGAMENTI_DA_FARE.h"
#include "purchases/UACQ_PAGAMENTI_RICERCA.h"

#include <QFile>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using files::joinPath;

namespace bench_pagamenti_acquisti {

const std::vector<std::int32_t> kRegistri = {12, 13, 14, 15};
constexpr int kRighe = 5;

double giorno(const QString& testo)
{
    return *files::parseDayCount(testo);
}

REC_PAGAMENTO pagamento(std::int32_t numero, double data, double importo, std::int32_t modalita)
{
    REC_PAGAMENTO p;
    AZZERA_DATI_DOCUMENTO(p);
    p.NUMERO_PAGAMENTO = numero;
    p.MODALITA = modalita;
    p.DATA_PAGAMENTO = data;
    p.DATA_VALUTA = data;
    p.IMPORTO = importo;
    p.CONTO.setText(QStringLiteral("IT60X0542811101000000123456"));
    p.NOTE_PAGAMENTO.setText(QStringLiteral("PAGAMENTO FORNITORE"));
    RIEMPI_SPAZI_DATI_DOCUMENTO(p);
    return p;
}

// The installments, due dates and paid states of the generated documents, their
// payments files and the down payments of their general data.
void generaPagamenti(int anni)
{
    std::int64_t pagati = 0;
    std::int64_t generali = 0;
    for (int y = 0; y < anni; ++y) {
        IMPOSTA_ANNO(giorno(QStringLiteral("01/01/%1").arg(2026 - anni + 1 + y)));
        for (const std::int32_t tipo : kRegistri) {
            const QString cartella = CARTELLE_ACQUISTI[tipo];
            const QString registro = joinPath(joinPath(CARTELLA_ANNO, cartella), NOME_REGISTRO);
            std::vector<REC_DOCUMENTO> documenti = files::readRecords<REC_DOCUMENTO>(registro);
            for (std::size_t i = 0; i < documenti.size(); ++i) {
                REC_DOCUMENTO& d = documenti[i];
                const std::vector<REC_DETTAGLIO> righe =
                    files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, d.ID, "DTT"));
                double totale = 0;
                for (const REC_DETTAGLIO& r : righe)
                    totale += r.QUANTITA * r.PREZZO * 1.22;
                if (i % 3 == 0) {
                    d.STATO_DOCUMENTO = 3;
                    d.SCADENZA_RATA_1 = d.DATA + 30;
                    d.SCADENZA_RATA_2 = d.DATA + 60;
                    d.DATA_SCADENZA = d.DATA + 90;
                } else {
                    d.STATO_DOCUMENTO = 1;
                    d.DATA_SCADENZA = d.DATA + 30;
                }
                std::vector<REC_PAGAMENTO> pagamenti;
                if (i % 4 == 0) {
                    d.STATO_PAGAMENTO = STATO_PAGAMENTO::SALDO;
                    pagamenti.push_back(pagamento(1, d.DATA + 30, totale, 1));
                } else if (i % 4 == 1) {
                    d.STATO_PAGAMENTO = STATO_PAGAMENTO::ACCONTO;
                    pagamenti.push_back(pagamento(1, d.DATA + 10, totale / 4, 0));
                    pagamenti.push_back(pagamento(2, d.DATA + 40, totale / 8, static_cast<std::int32_t>(i % 10)));
                }
                if (!pagamenti.empty()) {
                    bench::scrivi(QFile::encodeName(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, d.ID, "PGM")),
                                  pagamenti);
                    ++pagati;
                }
                if (i % 5 == 0) {
                    REC_DATI_DOCUMENTO g;
                    AZZERA_DATI_DOCUMENTO(g);
                    g.ID_DOCUMENTO = d.ID;
                    g.SCONTO_B = 50;
                    RIEMPI_SPAZI_DATI_DOCUMENTO(g);
                    bench::scrivi(QFile::encodeName(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, d.ID, "DGD")),
                                  std::vector<REC_DATI_DOCUMENTO>{g});
                    ++generali;
                }
            }
            bench::scrivi(QFile::encodeName(registro), documenti);
        }
    }
    std::printf("payments: %s payments files, %s general data files over %d years\n",
                qPrintable(bench::migliaia(pagati)), qPrintable(bench::migliaia(generali)), anni);
}

// The floor of the payments due over `periodo`: each purchase document not
// paid in full and `dovuto` with its lines, payments and general data read,
// its total with VAT less what was paid, a CSV row each, written with the
// work file of the documents listed. The documents.
std::size_t pavimentoDaFare(const Periodo& periodo, const std::function<bool(const REC_DOCUMENTO&)>& dovuto)
{
    std::vector<REC_DOCUMENTO> elencati;
    std::string csv;
    bench::perOgniDocumento(
        bench::registriDegliAnni(periodo.annoDal, periodo.annoAl,
                                 [](const QString& nome) { return nome.startsWith(QStringLiteral("ACQ_")); }),
        [&](const REC_DOCUMENTO& d) {
            return periodo.contiene(d.DATA) && d.STATO_PAGAMENTO != STATO_PAGAMENTO::SALDO && dovuto(d);
        },
        {".DTT", ".PGM", ".DGD"},
        [&](const bench::DocumentoLetto& letto) {
            const REC_DOCUMENTO& d = letto.documento;
            double totale = 0;
            for (const REC_DETTAGLIO& r : letto.righe)
                totale += r.QUANTITA * r.PREZZO * (1 + r.ALIQUOTA_IVA / 100.0);
            double pagato = 0;
            const std::string_view voci = letto.altri[0];
            for (std::size_t da = 0; da + sizeof(REC_PAGAMENTO) <= voci.size(); da += sizeof(REC_PAGAMENTO)) {
                REC_PAGAMENTO p;
                std::memcpy(static_cast<void*>(&p), voci.data() + da, sizeof p);
                pagato += p.IMPORTO;
            }
            elencati.push_back(d);
            bench::RigaCsv(csv)
                .testo(d.RIFERIMENTO.trimmedBytes())
                .data(d.DATA_RIFERIMENTO)
                .testo(d.RAGIONE_SOCIALE.trimmedBytes())
                .numero(totale, 2)
                .numero(pagato, 2)
                .numero(totale - pagato, 2)
                .data(d.DATA_SCADENZA)
                .fine();
        });
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_DA_FARE.DAT")), elencati);
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_DA_FARE.CSV")), csv.data(), csv.size());
    return elencati.size();
}

// The payment search's floor over `periodo`: each purchase document's payments
// read, those paid in the period kept with the supplier's number and date and
// the holder, a CSV row each, written with the work file of the entries. The
// payments.
std::size_t pavimentoPagamenti(const Periodo& periodo)
{
    const QStringList registri = bench::registriDegliAnni(
        periodo.annoDal, periodo.annoAl, [](const QString& nome) { return nome.startsWith(QStringLiteral("ACQ_")); });
    std::vector<REC_PAGAMENTO> trovati;
    std::string csv;
    bench::perOgniDocumento(
        registri, [&](const REC_DOCUMENTO& d) { return d.DATA >= periodo.dal; }, {".PGM"},
        [&](const bench::DocumentoLetto& letto) {
            const REC_DOCUMENTO& d = letto.documento;
            const std::string_view pagamenti = letto.altri[0];
            for (std::size_t da = 0; da + sizeof(REC_PAGAMENTO) <= pagamenti.size(); da += sizeof(REC_PAGAMENTO)) {
                REC_PAGAMENTO& p = trovati.emplace_back();
                std::memcpy(static_cast<void*>(&p), pagamenti.data() + da, sizeof p);
                if (!periodo.contiene(p.DATA_PAGAMENTO)) {
                    trovati.pop_back();
                    continue;
                }
                p.NOME.setBytes(d.RIFERIMENTO.trimmedBytes());
                p.DATA_RIFERITA = d.DATA_RIFERIMENTO;
                p.VETTORE.setBytes(d.RAGIONE_SOCIALE.trimmedBytes());
                bench::RigaCsv(csv)
                    .data(p.DATA_PAGAMENTO)
                    .intero(p.MODALITA)
                    .numero(p.IMPORTO, 2)
                    .testo(p.NOME.trimmedBytes())
                    .data(p.DATA_RIFERITA)
                    .testo(p.VETTORE.trimmedBytes())
                    .testo(p.CONTO.trimmedBytes())
                    .testo(p.NOTE_PAGAMENTO.trimmedBytes())
                    .fine();
            }
        });
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_PAGAMENTI.DAT")), trovati);
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_PAGAMENTI.CSV")), csv.data(), csv.size());
    return trovati.size();
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_pagamenti_acquisti"), anni, d);
    bench::generaAcquisti(kRegistri, anni, d.lotti, d.documenti, kRighe);
    generaPagamenti(anni);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const Periodo periodo = bench::anniInteri(anni);
    const bench::UltimiGiorni giorni = bench::ultimiGiorni();

    const auto daFare = [&](dati::ScadenzeCercate scadenze) {
        dati::CriteriPagamentiDaFare criteri;
        criteri.periodo = periodo;
        criteri.scadenze = scadenze;
        criteri.oggi = giorni.ultimo;
        const std::vector<dati::PagamentoDaFare> righe = dati::PAGAMENTI_DA_FARE(criteri);
        FileCsv csv;
        SCRIVI_CSV_PAGAMENTI_DA_FARE(righe, csv);
        csv.salva(QStringLiteral("RIC_PAGAMENTI_DA_FARE.CSV"));
        return !righe.empty();
    };
    const auto tutti = [](const REC_DOCUMENTO&) { return true; };
    // due by its date, or by an installment before the last
    const auto scaduto = [oggi = std::floor(giorni.ultimo)](const REC_DOCUMENTO& d) {
        const double rate[] = {d.SCADENZA_RATA_1, d.SCADENZA_RATA_2, d.SCADENZA_RATA_3, d.SCADENZA_RATA_4};
        bool dovuto = std::floor(d.DATA_SCADENZA) <= oggi;
        for (int i = 1; i <= 4 && i < d.STATO_DOCUMENTO; ++i)
            dovuto = dovuto || std::floor(rate[i - 1]) <= oggi;
        return dovuto;
    };
    std::vector<bench::Misura> misure = {
        {.nome = "payments due, all, years", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "payments due, overdue, years", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "payment search, years", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] { return daFare(dati::ScadenzeCercate::TUTTE); }, pesa);
        if (!pesa)
            bench::notaPavimento(misure[0], bench::pavimento([&] { pavimentoDaFare(periodo, tutti); }), pesa);
        banco.misura(misure[1], [&] { return daFare(dati::ScadenzeCercate::GIA_SCADUTE); }, pesa);
        if (!pesa)
            bench::notaPavimento(misure[1], bench::pavimento([&] { pavimentoDaFare(periodo, scaduto); }), pesa);
        banco.misura(misure[2], [&] {
            dati::CriteriIncassi criteri;
            criteri.periodo = periodo;
            criteri.dallaFattura = periodo.dal;
            const dati::IncassiTrovati trovati = dati::PAGAMENTI_ACQUISTI(criteri);
            FileCsv csv;
            SCRIVI_CSV_PAGAMENTI_ACQUISTI(trovati, csv);
            csv.salva(QStringLiteral("RIC_PAGAMENTI.CSV"));
            return !trovati.pagamenti.empty();
        }, pesa);
        if (!pesa)
            bench::notaPavimento(misure[2], bench::pavimento([&] { pavimentoPagamenti(periodo); }), pesa);
    });
    return misure;
}

} // namespace bench_pagamenti_acquisti

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, bench_pagamenti_acquisti::esegui);
}
