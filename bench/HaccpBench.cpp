// Measures the HACCP goods-in sheet (purchases/UACQ_SIT_HACCP) as its
// confirmation runs it: the loads of the period picked from the main
// warehouse's journals, each with its article's description, and
// "SITUAZIONE_HACCP.CSV" written and saved; the preview's drawing of the pages
// is not counted.
//
// The folder: ten years (or `years`) of the main warehouse's journal at the
// size of bench_registrazione (20,000 movements a year at 1x, 200,000 at 10x),
// loads and unloads of several kinds by turns (generaGiornali), one manual
// load in ten made a goods-in from a supplier here (one movement in 40: a
// brewery's purchases are a small share of what moves its stock): kinds 11, 13
// and 14 by turns, of articles of classes 0, 1 and 2 by turns, each with the
// references of its document. The article file of genera, one article a lot.
//
// The operation: the sheet of raw materials over the ten years, every journal
// and the article file read. Target: within twice the stream of the files it
// read, each whole once, in the same round. What is left over the stream is the
// format's: each movement of every journal looked at, and the floor beside it
// does the same with the simplest code (each record decoded from one block,
// the loads kept, the article file read for their descriptions, the CSV rows
// formatted with snprintf and written as a new file renamed into place).
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_haccp [runs=5] [years=10]

#include "CartellaBench.h"
#include "PavimentoDocumenti.h"
#include "RicercaBench.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "purchases/UACQ_SIT_HACCP.h"

#include <QFile>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

namespace {

// generaGiornali's turns: a manual load first of every four movements; one of
// them in kOgniCarico made a goods-in.
constexpr int kTurni = 4;
constexpr int kOgniCarico = 10;
constexpr std::int32_t kTipiCarico[] = {11, 13, 14};
constexpr std::int32_t kClassi[] = {TIPO_ARTICOLO::MP, TIPO_ARTICOLO::CN, TIPO_ARTICOLO::PF};

// Some manual loads of the main warehouse's journals made goods-in from
// suppliers; returns how many of them are raw materials.
std::int64_t caricaDaFornitori(int anni)
{
    std::int64_t materiePrime = 0;
    for (int y = 0; y < anni; ++y) {
        const QString percorso = FILE_MOVIMENTI(QString::number(2026 - anni + 1 + y), CODICE_DEPOSITO::PRINCIPALE);
        std::vector<REC_ARTICOLO> giornale = files::readRecords<REC_ARTICOLO>(percorso);
        for (std::size_t m = 0; m < giornale.size(); m += kTurni * kOgniCarico) {
            REC_ARTICOLO& r = giornale[m];
            const std::size_t carico = m / (kTurni * kOgniCarico);
            r.TIPO_MOVIMENTO = kTipiCarico[carico % std::size(kTipiCarico)];
            r.TIPO_ARTICOLO = kClassi[carico / std::size(kTipiCarico) % std::size(kClassi)];
            r.SCADENZA = r.DATA + 365;
            r.DESCRIZIONE.setText(QStringLiteral("DDT n. %1 del %2 FORNITORE %3")
                                      .arg(carico + 1)
                                      .arg(files::formatDayCount(r.DATA))
                                      .arg(carico % 300 + 1));
            r.DESCRIZIONE.fillBlanks();
            materiePrime += r.TIPO_ARTICOLO == TIPO_ARTICOLO::MP ? 1 : 0;
        }
        bench::scrivi(QFile::encodeName(percorso), giornale);
    }
    return materiePrime;
}

// The sheet's floor over the newest `anni` years: each movement of the main
// warehouse's journals decoded, the raw materials' loads kept, each code's
// first description read from the article file, a CSV row a load. The rows.
std::size_t pavimentoHaccp(int anni, std::vector<char>& blocco)
{
    const Periodo periodo = bench::anniInteri(anni);
    std::vector<REC_ARTICOLO> carichi;
    std::unordered_map<std::string, std::string> descrizioni;
    for (int anno = periodo.annoDal; anno <= periodo.annoAl; ++anno) {
        bench::forEachRecord<REC_ARTICOLO>(FILE_MOVIMENTI(QString::number(anno), CODICE_DEPOSITO::PRINCIPALE), blocco,
                                           [&](const REC_ARTICOLO& m) {
                                               if (!dati::CARICO_HACCP(m, periodo, dati::ClassiHaccp::MateriePrime))
                                                   return;
                                               carichi.push_back(m);
                                               descrizioni.try_emplace(std::string(m.CODICE.trimmedBytes()));
                                           });
    }
    bench::forEachRecord<REC_ARTICOLO>(FILE_CODIFICHE(), blocco, [&](const REC_ARTICOLO& a) {
        const auto d = descrizioni.find(std::string(a.CODICE.trimmedBytes()));
        if (d != descrizioni.end() && d->second.empty())
            d->second = a.DESCRIZIONE.trimmedBytes();
    });
    std::string csv;
    for (const REC_ARTICOLO& m : carichi) {
        bench::RigaCsv(csv)
            .testo(m.CODICE.trimmedBytes())
            .testo(descrizioni.find(std::string(m.CODICE.trimmedBytes()))->second)
            .data(m.DATA)
            .numero(m.QUANTITA, 5)
            .testo(m.LOTTO.trimmedBytes())
            .data(m.SCADENZA)
            .testo(m.DESCRIZIONE.trimmedBytes())
            .fine();
    }
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_HACCP.CSV")), csv.data(), csv.size());
    return carichi.size();
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_haccp"), anni, d);
    bench::generaGiornali(CODICE_DEPOSITO::PRINCIPALE, anni, d.movimenti, d.lotti);
    const std::int64_t attesi = caricaDaFornitori(anni);
    std::printf("main warehouse: %s movements a year, %s loads of raw materials in all\n",
                qPrintable(bench::migliaia(d.movimenti)), qPrintable(bench::migliaia(attesi)));
    ::sync();
    // Nothing of the data changes: only the CSV of the temporary folder.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    bench::RicercaConfermata<TFACQ_SIT_HACCP> sheet;
    sheet.show();
    std::vector<bench::Misura> misure = {
        {.nome = "HACCP sheet, years", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        if (!sheet.prepara(anni)) {
            std::printf("  the period was refused\n");
            return;
        }
        banco.misura(misure[0], [&] {
            return sheet.conferma() && std::int64_t(sheet.carichi().size()) == attesi;
        }, pesa);
        if (pesa)
            return;
        std::vector<char> blocco;
        std::size_t righe = 0;
        bench::notaPavimento(misure[0], bench::pavimento([&] { righe = pavimentoHaccp(anni, blocco); }), pesa);
        if (std::int64_t(righe) != attesi)
            std::printf("  the floor found %zu loads, not %lld\n", righe, static_cast<long long>(attesi));
    });
    sheet.hide();
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    // The sheet's form: drawn off screen.
    return bench::misuraFormControObiettivi(argc, argv, 1, esegui);
}
