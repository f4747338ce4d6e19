// Measures the cost reports and the brew totals that read years of registers,
// journals and brew files, each as its confirmation computes it without the
// screen (the report's lines, the work files; the preview's drawing is not
// counted): the cost of a brew (production/UPROD_COSTO_COTTA), the unit cost of
// a conditioned product (UPROD_COSTO_PRODOTTO), the quote (UPROD_PREVENTIVO) and
// the raw-material totals of the brews (UPROD_MP_COTTE).
//
// The folder: ten years (or `years`) of the main warehouse's journal at the size
// of bench_registrazione (genera), six years of supplier invoices in the purchase
// registers (generaAcquisti: 2,000 documents of 10 lines a year), and each year
// 300 brews ("COTTE.DAT", each with its lines file of 20 raw materials) with
// their movements merged by date into the year's main journal: the 20 unloads of
// the brew, an addition, a conditioning load a week later and its 5 materials.
// One movement of the journal in 20 is a manual load with its unit price, the
// price source the cost reports read with the brews' movements.
//
// The operations:
// - the cost of brew 150 of 2026 over 01/01/2026 to 31/12/2026: its lines and the
//   movements of the brew (PREPARA_COSTO_COTTA), then the period's purchases, the
//   brews of the period and the prices (COSTO_COTTA);
// - the unit cost of the conditioning of that brew over the same period
//   (PREPARA_COSTO_PRODOTTO, COSTO_PRODOTTO);
// - the quote of 1,000 litres with 20 materials from 01/01/2016 to today
//   (CALCOLA_PREVENTIVO), the last a code no register holds, which sends the
//   quote to the manual loads of every journal of the period;
// - the raw-material totals of the brews of ten years, 01/01/2017 to 31/12/2026
//   (MATERIE_PRIME_DELLE_COTTE).
// Target of each: within twice the stream of the files it read, each whole once,
// in the same round. BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_costi_cotte [runs=5] [years=10, at least 6]

#include "CartellaBench.h"
#include "OperazioniProduzione.h"
#include "StreamedRead.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/URICERCA_PERIODO.h"
#include "production/UKIT_COSTI.h"
#include "production/UPROD_COSTO_COTTA.h"
#include "production/UPROD_COSTO_PRODOTTO.h"
#include "production/UPROD_MP_COTTA.h"
#include "production/UPROD_MP_COTTE.h"
#include "production/UPROD_PREVENTIVO.h"
#include "platform/files/DayCount.h"
#include "platform/files/KeyIndex.h"
#include "platform/files/RecordFile.h"
#include "stock/UKIT_ACQUISTI.h"

#include <QDate>
#include <QFile>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnniAcquisti = 6;
constexpr int kDocumentiAcquisto = 2000;
constexpr int kRigheAcquisto = 10;
constexpr int kCotteAnno = 300;
// The brew whose costs are computed, in the newest year.
constexpr std::int32_t kCottaCostata = 150;
constexpr int kMaterialiPreventivo = 20;
// One movement of the generated journal in this many is a manual load.
constexpr int kOgniCaricoManuale = 20;

double giornoDi(int anno, int mese, int giorno)
{
    return files::dayCountFromDate(QDate(anno, mese, giorno));
}

Periodo periodo(double dal, double al)
{
    return {.dal = dal, .al = al, .annoDal = ANNO_DI(dal).toInt(), .annoAl = ANNO_DI(al).toInt()};
}

// A raw material of the brews: the article of a lot, as a raw material.
REC_ARTICOLO materiaPrima(REC_ARTICOLO r)
{
    r.TIPO_ARTICOLO = TIPO_ARTICOLO::MP;
    return r;
}

struct CotteGenerate {
    REC_ARTICOLO cotta;  // kCottaCostata of the newest year, as stored
    REC_ARTICOLO carico; // its conditioning load, as stored
};

// The brews of every year with their lines files, and their movements merged by
// date into the main warehouse's journal genera wrote, one movement of it in
// kOgniCaricoManuale made a manual load (ids renumbered in date order, each
// conditioning's materials owned by its load's id).
CotteGenerate generaCotte(int anni, int lotti)
{
    CotteGenerate costata;
    for (int y = 0; y < anni; ++y) {
        const int anno = 2026 - anni + 1 + y;
        const QString annoTesto = QString::number(anno);
        const double inizio = giornoDi(anno, 1, 1);
        const QString giornale = FILE_MOVIMENTI(annoTesto, CODICE_DEPOSITO::PRINCIPALE);
        std::vector<REC_ARTICOLO> movimenti = files::readRecords<REC_ARTICOLO>(giornale);
        for (std::size_t i = 0; i < movimenti.size(); i += kOgniCaricoManuale) {
            REC_ARTICOLO& m = movimenti[i];
            m.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
            m.EAN13.setBytes("C");
            m.EAN13.fillBlanks();
            m.VALORE1 = 1 + double(i % 97) / 10;
        }
        std::vector<REC_ARTICOLO> cotte;
        const auto movimento = [&](REC_ARTICOLO m, std::int32_t tipo, const char* verso, double data,
                                   std::int32_t numero) {
            m.TIPO_MOVIMENTO = tipo;
            m.EAN13.setBytes(verso);
            m.EAN13.fillBlanks();
            m.DATA = data;
            m.NUMERO = numero;
            m.ANNO = anno;
            movimenti.push_back(m);
        };
        for (int n = 1; n <= kCotteAnno; ++n) {
            const double data = inizio + (n - 1) * 350.0 / kCotteAnno;
            REC_ARTICOLO c = bench::cotta(n, data);
            c.ID = n;
            cotte.push_back(c);
            std::vector<REC_ARTICOLO> righe;
            for (int r = 0; r < bench::kRigheCotta; ++r) {
                REC_ARTICOLO riga = materiaPrima(bench::lottoPreso(n * bench::kRigheCotta + r, lotti));
                riga.ID = r + 1;
                riga.QUANTITA = 1 + r % 7;
                righe.push_back(riga);
                movimento(riga, TIPO_MOVIMENTO::COTTA, "S", data, n);
            }
            bench::scrivi(QFile::encodeName(FILE_RIGHE_COTTA(annoTesto, c.ID)), righe);
            REC_ARTICOLO aggiunta = materiaPrima(bench::lottoPreso(n, lotti));
            aggiunta.QUANTITA = 2;
            aggiunta.VALORE2 = data;
            movimento(aggiunta, TIPO_MOVIMENTO::AGGIUNTA_COTTA, "S", data + 1, n);
            // the load and its materials are found again after the sort by this mark
            REC_ARTICOLO carico = bench::testaCondizionamento(n, c, data + 7, 3000, lotti);
            carico.ID_RIFERIMENTO = -n;
            movimento(carico, TIPO_MOVIMENTO::CONDIZIONAMENTO, "C", data + 7, n);
            for (REC_ARTICOLO m : bench::lottiUsati(n, bench::kMateriali, lotti, 100)) {
                m.TIPO_ARTICOLO = TIPO_ARTICOLO::CN;
                m.ID_RIFERIMENTO = -n;
                movimento(m, TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI, "S", data + 7, n);
            }
        }
        std::stable_sort(movimenti.begin(), movimenti.end(),
                         [](const REC_ARTICOLO& a, const REC_ARTICOLO& b) { return a.DATA < b.DATA; });
        std::vector<std::int32_t> caricoDi(kCotteAnno + 1, 0);
        for (std::size_t i = 0; i < movimenti.size(); ++i) {
            REC_ARTICOLO& m = movimenti[i];
            m.ID = static_cast<std::int32_t>(i) + 1;
            if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::CONDIZIONAMENTO && m.ID_RIFERIMENTO < 0) {
                caricoDi[static_cast<std::size_t>(-m.ID_RIFERIMENTO)] = m.ID;
                m.ID_RIFERIMENTO = 0;
                if (anno == 2026 && m.NUMERO == kCottaCostata)
                    costata.carico = m;
            }
        }
        for (REC_ARTICOLO& m : movimenti) {
            if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI && m.ID_RIFERIMENTO < 0)
                m.ID_RIFERIMENTO = caricoDi[static_cast<std::size_t>(-m.ID_RIFERIMENTO)];
        }
        bench::scrivi(QFile::encodeName(giornale), movimenti);
        bench::scrivi(QFile::encodeName(FILE_COTTE(annoTesto)), cotte);
        if (anno == 2026)
            costata.cotta = cotte[kCottaCostata - 1];
    }
    std::printf("brews: %d a year of %d lines, with their movements in the main journal; one movement in %d a "
                "manual load\n",
                kCotteAnno, bench::kRigheCotta, kOgniCaricoManuale);
    return costata;
}

// The floor of the raw-material totals: the work no program can be spared, by the
// simplest code. Each main journal of the period decoded once, the brews'
// unloads and additions of the period summed per trimmed code, each row's
// description taken from its article (the articles' file read once, its codes
// indexed), the rows written as the work file, a new file renamed into place.
// Gives the rows.
std::size_t pavimentoMateriePrime(const Periodo& p, std::vector<char>& blocco)
{
    std::vector<REC_ARTICOLO> righe;
    std::unordered_map<std::string, std::size_t> perCodice;
    for (int anno = p.annoDal; anno <= p.annoAl; ++anno) {
        const QString giornale = FILE_MOVIMENTI(QString::number(anno), CODICE_DEPOSITO::PRINCIPALE);
        bench::forEachRecord<REC_ARTICOLO>(giornale, blocco, [&](const REC_ARTICOLO& m) {
            if ((m.TIPO_MOVIMENTO != TIPO_MOVIMENTO::COTTA && m.TIPO_MOVIMENTO != TIPO_MOVIMENTO::AGGIUNTA_COTTA)
                || m.DATA < p.dal || m.DATA > p.al)
                return;
            const auto [riga, nuova] = perCodice.try_emplace(std::string(m.CODICE.trimmedBytes()), righe.size());
            if (nuova)
                righe.push_back(m);
            else
                righe[riga->second].QUANTITA += m.QUANTITA;
        });
    }
    if (!righe.empty()) {
        files::KeyIndex perArticolo;
        std::vector<REC_ARTICOLO> articoli;
        bench::forEachRecord<REC_ARTICOLO>(FILE_CODIFICHE(), blocco, [&](const REC_ARTICOLO& a) {
            if (perArticolo.insert(a.CODICE.trimmedBytes(), articoli.size()).second)
                articoli.push_back(a);
        });
        for (REC_ARTICOLO& r : righe) {
            const std::size_t articolo = perArticolo.find(r.CODICE.trimmedBytes());
            if (articolo != files::KeyIndex::npos)
                r.DESCRIZIONE = articoli[articolo].DESCRIZIONE;
        }
    }
    bench::writeRenamed(PERCORSO_MP_COTTE(), righe);
    return righe.size();
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_costi_cotte"), anni, d);
    bench::generaAcquisti(dati::REGISTRI_FATTURE_ACQUISTO, kAnniAcquisti, d.lotti, kDocumentiAcquisto,
                          kRigheAcquisto);
    const CotteGenerate generate = generaCotte(anni, d.lotti);
    ::sync();
    // Nothing of the data changes: only the work files of the temporary folder.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const Periodo anno2026 = periodo(giornoDi(2026, 1, 1), giornoDi(2026, 12, 31));
    const Periodo dal2016 = periodo(giornoDi(2016, 1, 1), files::dayCountFromDate(QDate::currentDate()));
    const Periodo dieciAnni = periodo(giornoDi(2017, 1, 1), giornoDi(2026, 12, 31));
    std::vector<REC_ARTICOLO> righePreventivo;
    for (int i = 0; i < kMaterialiPreventivo; ++i) {
        // the last one is the article after the lots', never bought
        REC_ARTICOLO r = materiaPrima(i + 1 < kMaterialiPreventivo ? bench::lottoPreso(i, d.lotti) : bench::lotto(d.lotti));
        r.QUANTITA = 10 + i;
        righePreventivo.push_back(r);
    }

    std::vector<char> blocco;
    std::vector<bench::Misura> misure = {
        {.nome = "brew cost, a year", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "product cost, a year", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "quote from 2016", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "raw mat. of 10 years", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            dati::CottaDaCostare c = dati::PREPARA_COSTO_COTTA(generate.cotta, 2026);
            return dati::COSTO_COTTA(c, QString::number(kCottaCostata), anno2026).has_value();
        }, pesa);
        banco.misura(misure[1], [&] {
            dati::ProdottoDaCostare p = dati::PREPARA_COSTO_PRODOTTO(generate.carico);
            return dati::COSTO_PRODOTTO(p, anno2026).has_value();
        }, pesa);
        banco.misura(misure[2], [&] {
            const dati::Preventivo q = dati::CALCOLA_PREVENTIVO(dal2016, 1000, 12, righePreventivo);
            return int(q.materiali.size()) == kMaterialiPreventivo && q.H > 0;
        }, pesa);
        std::size_t righe = 0;
        banco.misura(misure[3], [&] {
            righe = dati::MATERIE_PRIME_DELLE_COTTE(dieciAnni).righe.size();
            return righe > 0;
        }, pesa);
        if (!pesa) {
            std::size_t righePavimento = 0;
            bench::notaPavimento(misure[3],
                                 bench::seconds([&] { righePavimento = pavimentoMateriePrime(dieciAnni, blocco); }),
                                 pesa);
            if (righePavimento != righe)
                std::printf("  the raw materials' floor found %zu rows, not %zu\n", righePavimento, righe);
        }
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    // The forms' units are linked in: a QApplication, off screen.
    return bench::misuraFormControObiettivi(argc, argv, kAnniAcquisti, esegui);
}
