// Measures the food-traceability reports, each as its confirmation computes it
// without the screen (the report's lines, the work files and the text file; the
// preview's drawing is not counted): the trace of a lot of the brewery's own
// production (production/UPROD_TRACCIA_COTTA) and of a purchased lot
// (production/UPROD_TRACCIA_LOTTO_ACQ).
//
// The folder: ten years (or `years`) of the main warehouse's journal at the size
// of bench_registrazione (genera: 20,000 movements a year at 1x, 200,000 at 10x),
// three deposits, the company shop (10000) and two of "MAGAZZINI.TAB" (1 and 2),
// each with a tenth of that (generaGiornali) and a stock file of every lot. Into
// the main journal of every year, merged by date: a brew for every 1,000
// movements of the year, each of 20 raw-material lots bought ten days before (a
// purchase load each), an addition, its conditioning with 5 materials, and every
// other brew's beer packed. The own lot traced, "LT2026", was conditioned in 2026
// from two brews and packed twice, is sold from the main warehouse and moved to
// the deposits, and every deposit holds some. The purchased lot, "ACQ-STORICO",
// was bought every year into the main warehouse, used there, moved to one of the
// deposits in turn and used there; the main warehouse, the shop and deposit 1
// hold some.
//
// The operations:
// - the trace of "LT2026" produced in 2026 (dati::TRACCIA_COTTA): the main
//   journals of 2021 to 2026 read once, their production movements joined
//   through indexes, the purchases of every raw-material lot, the stock file of
//   every deposit and the articles;
// - the trace of "ACQ-STORICO" (dati::TRACCIA_LOTTO_ACQ) from 2014 to 2026: the
//   journal of every deposit of every year read once for both directions, and
//   each deposit's stock file once.
// Target of each: within twice the stream of the files it read, each whole once,
// in the same round; the table shows how many times a byte of one file was read.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_tracciabilita [runs=5] [years=10, at least 6]

#include "CartellaBench.h"
#include "OperazioniProduzione.h"
#include "StreamedRead.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "production/UKIT_TRACCIA.h"
#include "production/UPROD_TRACCIA_COTTA.h"
#include "production/UPROD_TRACCIA_LOTTO_ACQ.h"

#include <QDate>
#include <QFile>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::int32_t kDepositiElenco[] = {1, 2};
// The deposits besides the main warehouse: the company shop and the two of the list.
constexpr std::int32_t kDepositi[] = {CODICE_DEPOSITO::SPACCIO, 1, 2};
// A deposit's journal holds this fraction of the main warehouse's movements.
constexpr int kFrazioneDeposito = 10;
// A brew a year for every so many movements of the main journal.
constexpr int kMovimentiPerCotta = 1000;
constexpr int kAnnoTracciato = 2026;
const QString kLottoProprio = QStringLiteral("LT2026");
const QString kLottoAcquistato = QStringLiteral("ACQ-STORICO");
// The article of the purchased lot: one of the generated lots' articles.
constexpr int kArticoloAcquistato = 7;
constexpr int kVenditeLotto = 20;
// What the deposits hold of the purchased lot: the main warehouse, the shop, 1 and 2.
constexpr double kGiacenzeAcquistato[] = {1234, 50, 50, 0};

int annoDi(double data)
{
    return files::dateFromDayCount(data).year();
}

double giornoDi(int anno, int mese, int giorno)
{
    return files::dayCountFromDate(QDate(anno, mese, giorno));
}

// The movements added to the generated journals, by deposit and year; a head
// carries a provisional negative id, and its lines the same id as owner, until
// the journal is merged.
class Aggiunte {
public:
    // A movement of an article (lotto(i) or lottoPreso) under `lotto`.
    REC_ARTICOLO movimento(REC_ARTICOLO m, const QString& lotto, std::int32_t classe, std::int32_t tipo,
                           const char* verso, double data, double quantita)
    {
        m.ID = 0;
        m.ID_RIFERIMENTO = 0;
        m.LOTTO.setText(lotto);
        m.LOTTO.fillBlanks();
        m.TIPO_ARTICOLO = classe;
        m.TIPO_MOVIMENTO = tipo;
        m.EAN13.setBytes(verso);
        m.EAN13.fillBlanks();
        m.DATA = data;
        m.QUANTITA = quantita;
        m.ANNO = annoDi(data);
        return m;
    }

    std::int32_t testa() { return --m_provvisorio; }

    void aggiungi(std::int32_t deposito, const REC_ARTICOLO& m) { m_perGiornale[{deposito, annoDi(m.DATA)}].push_back(m); }

    // Each journal with its movements added, in date order, ids renumbered
    // from 1 and the owners given their heads' new ids.
    void unisci() const
    {
        for (const auto& [giornale, aggiunti] : m_perGiornale) {
            const QString percorso = FILE_MOVIMENTI(QString::number(giornale.second), giornale.first);
            std::vector<REC_ARTICOLO> movimenti = files::readRecords<REC_ARTICOLO>(percorso);
            movimenti.insert(movimenti.end(), aggiunti.begin(), aggiunti.end());
            std::stable_sort(movimenti.begin(), movimenti.end(),
                             [](const REC_ARTICOLO& a, const REC_ARTICOLO& b) { return a.DATA < b.DATA; });
            std::unordered_map<std::int32_t, std::int32_t> teste;
            for (std::size_t i = 0; i < movimenti.size(); ++i) {
                REC_ARTICOLO& m = movimenti[i];
                if (m.ID < 0)
                    teste[m.ID] = static_cast<std::int32_t>(i) + 1;
                m.ID = static_cast<std::int32_t>(i) + 1;
            }
            for (REC_ARTICOLO& m : movimenti) {
                if (m.ID_RIFERIMENTO < 0)
                    m.ID_RIFERIMENTO = teste.at(m.ID_RIFERIMENTO);
            }
            bench::scrivi(QFile::encodeName(percorso), movimenti);
        }
    }

private:
    std::int32_t m_provvisorio = 0;
    std::map<std::pair<std::int32_t, int>, std::vector<REC_ARTICOLO>> m_perGiornale;
};

// A brew of year `anno` and its conditioning into `lotto`: its raw-material lots
// each bought ten days before, an addition, the conditioning a week later with
// its materials. Returns the conditioning's date.
double cottaCondizionata(Aggiunte& a, int anno, std::int32_t numero, double data, const QString& lotto, int lotti)
{
    using namespace TIPO_MOVIMENTO;
    const auto dellaCotta = [&](REC_ARTICOLO m) {
        m.NUMERO = numero;
        m.ANNO = anno;
        return m;
    };
    for (int r = 0; r < bench::kRigheCotta; ++r) {
        const REC_ARTICOLO articolo = bench::lottoPreso(numero * bench::kRigheCotta + r, lotti);
        const QString lottoMp = QStringLiteral("M%1-%2-%3").arg(anno).arg(numero).arg(r);
        REC_ARTICOLO acquisto = a.movimento(articolo, lottoMp, TIPO_ARTICOLO::MP, 11, "C", data - 10, 25);
        acquisto.DESCRIZIONE.setText(QStringLiteral("Fattura n. %1/%2 MALTERIA FORNITRICE").arg(numero).arg(anno));
        acquisto.DESCRIZIONE.fillBlanks();
        a.aggiungi(CODICE_DEPOSITO::PRINCIPALE, acquisto);
        a.aggiungi(CODICE_DEPOSITO::PRINCIPALE,
                   dellaCotta(a.movimento(articolo, lottoMp, TIPO_ARTICOLO::MP, COTTA, "S", data, 1 + r % 7)));
        if (r == 0) {
            REC_ARTICOLO aggiunta =
                dellaCotta(a.movimento(articolo, lottoMp, TIPO_ARTICOLO::MP, AGGIUNTA_COTTA, "S", data + 1, 2));
            aggiunta.VALORE2 = data;
            a.aggiungi(CODICE_DEPOSITO::PRINCIPALE, aggiunta);
        }
    }
    const double condizionata = data + 7;
    REC_ARTICOLO carico = dellaCotta(
        a.movimento(bench::lottoPreso(numero, lotti), lotto, TIPO_ARTICOLO::BF, CONDIZIONAMENTO, "C", condizionata, 3000));
    carico.ID = a.testa();
    a.aggiungi(CODICE_DEPOSITO::PRINCIPALE, carico);
    for (int k = 0; k < bench::kMateriali; ++k) {
        const REC_ARTICOLO articolo = bench::lottoPreso(numero + k, lotti);
        REC_ARTICOLO m = dellaCotta(a.movimento(articolo, articolo.LOTTO.text().trimmed(), TIPO_ARTICOLO::CN,
                                                CONDIZIONAMENTO_MATERIALI, "S", condizionata, 100));
        m.ID_RIFERIMENTO = carico.ID;
        a.aggiungi(CODICE_DEPOSITO::PRINCIPALE, m);
    }
    return condizionata;
}

// A packaging of the beer of `lotto` into packs of the same lot, with a box each.
void confezionamento(Aggiunte& a, int n, double data, const QString& lotto, int lotti)
{
    using namespace TIPO_MOVIMENTO;
    REC_ARTICOLO testa = a.movimento(bench::lottoPreso(n + 1, lotti), lotto, TIPO_ARTICOLO::CB, CONFEZIONAMENTO,
                                     "C", data, 200);
    testa.ID = a.testa();
    a.aggiungi(CODICE_DEPOSITO::PRINCIPALE, testa);
    const REC_ARTICOLO birra = bench::lottoPreso(n, lotti);
    const REC_ARTICOLO scatola = bench::lottoPreso(n + 2, lotti);
    for (REC_ARTICOLO c : {a.movimento(birra, lotto, TIPO_ARTICOLO::BF, CONFEZIONAMENTO_COMPONENTI, "S", data, 1200),
                           a.movimento(scatola, scatola.LOTTO.text().trimmed(), TIPO_ARTICOLO::CN,
                                       CONFEZIONAMENTO_COMPONENTI, "S", data, 200)}) {
        c.ID_RIFERIMENTO = testa.ID;
        a.aggiungi(CODICE_DEPOSITO::PRINCIPALE, c);
    }
}

// The production of every year, the own lot traced and its sales, into the main
// journals; the purchased lot's movements into the journals of every deposit.
void generaProduzione(Aggiunte& a, int anni, const bench::Dimensione& d)
{
    const int cotte = d.movimenti / kMovimentiPerCotta;
    const int primaTracciata = cotte / 2;
    for (int y = 0; y < anni; ++y) {
        const int anno = 2026 - anni + 1 + y;
        const double inizio = giornoDi(anno, 1, 15);
        for (int n = 1; n <= cotte; ++n) {
            const bool tracciata = anno == kAnnoTracciato && (n == primaTracciata || n == primaTracciata + 1);
            const QString lotto = tracciata ? kLottoProprio : QStringLiteral("L%1-%2").arg(anno).arg(n);
            const double condizionata = cottaCondizionata(a, anno, n, inizio + (n - 1) * 320.0 / cotte, lotto, d.lotti);
            if (!tracciata && n % 2 == 0)
                confezionamento(a, n, condizionata + 3, lotto, d.lotti);
        }
    }
    // the own lot: packed twice, sold from the main warehouse, moved to each deposit and sold there
    const double dopo = giornoDi(kAnnoTracciato, 1, 15) + primaTracciata * 320.0 / cotte + 10;
    confezionamento(a, primaTracciata, dopo, kLottoProprio, d.lotti);
    confezionamento(a, primaTracciata, dopo + 5, kLottoProprio, d.lotti);
    const REC_ARTICOLO confezione = bench::lottoPreso(primaTracciata + 1, d.lotti);
    for (int v = 0; v < kVenditeLotto; ++v) {
        REC_ARTICOLO vendita =
            a.movimento(confezione, kLottoProprio, TIPO_ARTICOLO::CB, 2, "S", dopo + 10 + v, 3);
        vendita.DESCRIZIONE.setText(QStringLiteral("DDT n. %1 - CLIENTE %2").arg(v + 1).arg(v % 7));
        vendita.DESCRIZIONE.fillBlanks();
        a.aggiungi(CODICE_DEPOSITO::PRINCIPALE, vendita);
    }
    for (const std::int32_t deposito : kDepositi) {
        a.aggiungi(CODICE_DEPOSITO::PRINCIPALE, a.movimento(confezione, kLottoProprio, TIPO_ARTICOLO::CB,
                                                            TIPO_MOVIMENTO::MANUALE, "S", dopo + 40, 20));
        a.aggiungi(deposito, a.movimento(confezione, kLottoProprio, TIPO_ARTICOLO::CB, TIPO_MOVIMENTO::MANUALE, "C",
                                         dopo + 40, 20));
        a.aggiungi(deposito, a.movimento(confezione, kLottoProprio, TIPO_ARTICOLO::CB, 2, "S", dopo + 50, 5));
    }

    // the purchased lot, every year
    const REC_ARTICOLO malto = bench::lotto(kArticoloAcquistato);
    for (int y = 0; y < anni; ++y) {
        const int anno = 2026 - anni + 1 + y;
        const std::int32_t deposito = kDepositi[static_cast<std::size_t>(y) % std::size(kDepositi)];
        REC_ARTICOLO acquisto =
            a.movimento(malto, kLottoAcquistato, TIPO_ARTICOLO::MP, 11, "C", giornoDi(anno, 2, 1), 500);
        acquisto.DESCRIZIONE.setText(QStringLiteral("Fattura n. %1 MALTERIA FORNITRICE").arg(anno));
        acquisto.DESCRIZIONE.fillBlanks();
        a.aggiungi(CODICE_DEPOSITO::PRINCIPALE, acquisto);
        a.aggiungi(CODICE_DEPOSITO::PRINCIPALE, a.movimento(malto, kLottoAcquistato, TIPO_ARTICOLO::MP,
                                                            TIPO_MOVIMENTO::MANUALE, "S", giornoDi(anno, 3, 1), 300));
        a.aggiungi(CODICE_DEPOSITO::PRINCIPALE, a.movimento(malto, kLottoAcquistato, TIPO_ARTICOLO::MP,
                                                            TIPO_MOVIMENTO::MANUALE, "S", giornoDi(anno, 4, 1), 100));
        a.aggiungi(deposito, a.movimento(malto, kLottoAcquistato, TIPO_ARTICOLO::MP, TIPO_MOVIMENTO::MANUALE, "C",
                                         giornoDi(anno, 4, 1), 100));
        a.aggiungi(deposito, a.movimento(malto, kLottoAcquistato, TIPO_ARTICOLO::MP, TIPO_MOVIMENTO::MANUALE, "S",
                                         giornoDi(anno, 6, 1), 60));
    }
    std::printf("brews: %d a year of %d raw-material lots bought, with their conditionings and packagings; the "
                "own lot %s and the purchased lot %s\n",
                cotte, bench::kRigheCotta, qPrintable(kLottoProprio), qPrintable(kLottoAcquistato));
}

// Every deposit's stock file: a lot of every article, and what it holds of the
// two lots traced.
void generaGiacenze(int lotti)
{
    const std::int32_t depositi[] = {CODICE_DEPOSITO::PRINCIPALE, CODICE_DEPOSITO::SPACCIO, 1, 2};
    for (std::size_t k = 0; k < std::size(depositi); ++k) {
        std::vector<REC_ARTICOLO> giacenze;
        for (int i = 0; i < lotti; ++i)
            giacenze.push_back(bench::lotto(i));
        REC_ARTICOLO proprio = bench::lotto(1);
        proprio.LOTTO.setText(kLottoProprio);
        proprio.LOTTO.fillBlanks();
        proprio.TIPO_ARTICOLO = TIPO_ARTICOLO::CB;
        proprio.QUANTITA = 15;
        REC_ARTICOLO acquistato = bench::lotto(kArticoloAcquistato);
        acquistato.LOTTO.setText(kLottoAcquistato);
        acquistato.LOTTO.fillBlanks();
        acquistato.TIPO_ARTICOLO = TIPO_ARTICOLO::MP;
        acquistato.QUANTITA = kGiacenzeAcquistato[k];
        // among the lots of their articles, as the stock file keeps them by code
        giacenze.insert(giacenze.begin() + 2, proprio);
        giacenze.insert(giacenze.begin() + kArticoloAcquistato + 2, acquistato);
        for (std::size_t i = 0; i < giacenze.size(); ++i)
            giacenze[i].ID = static_cast<std::int32_t>(i) + 1;
        bench::scrivi(QFile::encodeName(FILE_GIACENZE(depositi[k])), giacenze);
    }
}

std::size_t quante(const std::vector<RigaTraccia>& righe, RigaTraccia::Posto posto)
{
    return static_cast<std::size_t>(
        std::count_if(righe.begin(), righe.end(), [&](const RigaTraccia& r) { return r.posto == posto; }));
}

bool contiene(const std::vector<RigaTraccia>& righe, const QString& testo)
{
    return std::any_of(righe.begin(), righe.end(), [&](const RigaTraccia& r) { return r.testo.contains(testo); });
}

// The floor of the trace of an own lot: the work no program can be spared, by the
// simplest code. The main journals of the years walked decoded once, each
// production movement and each of the lot copied; every deposit's stock file
// decoded once for the lot's stock; the production movements written as a work
// file, a new file renamed into place. The articles' descriptions and the
// purchases' texts are left out. Gives the movements of the lot found.
std::size_t pavimentoLottoProprio(int primo, int ultimo, const std::string& lotto, std::vector<char>& blocco)
{
    using namespace TIPO_MOVIMENTO;
    std::vector<REC_ARTICOLO> produzione;
    std::vector<REC_ARTICOLO> delLotto;
    for (int anno = primo; anno <= ultimo; ++anno) {
        const QString giornale = FILE_MOVIMENTI(QString::number(anno), CODICE_DEPOSITO::PRINCIPALE);
        bench::forEachRecord<REC_ARTICOLO>(giornale, blocco, [&](const REC_ARTICOLO& m) {
            const std::int32_t t = m.TIPO_MOVIMENTO;
            if (m.LOTTO.trimmedBytes() == lotto)
                delLotto.push_back(m);
            else if (t == COTTA || t == CONDIZIONAMENTO || t == CONDIZIONAMENTO_MATERIALI || t == CONFEZIONAMENTO_COMPONENTI
                     || t == AGGIUNTA_COTTA || t == RICONDIZIONAMENTO || t == RICONDIZIONAMENTO_MATERIALI)
                produzione.push_back(m);
        });
    }
    for (const DepositoTraccia& d : DEPOSITI_TRACCIABILITA()) {
        bench::forEachRecord<REC_ARTICOLO>(FILE_GIACENZE(d.codice), blocco, [&](const REC_ARTICOLO& g) {
            if (g.QUANTITA > 0 && g.LOTTO.trimmedBytes() == lotto)
                delLotto.push_back(g);
        });
    }
    bench::writeRenamed(FILE_TEMP(QStringLiteral("MOVIMENTI_PAVIMENTO.DAT")), produzione);
    return delLotto.size();
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_tracciabilita"), anni, d);
    const int movimentiDeposito = d.movimenti / kFrazioneDeposito;
    // genera's journal of the shop has as many movements as the main warehouse's: replaced.
    for (const std::int32_t deposito : kDepositi)
        bench::generaGiornali(deposito, anni, movimentiDeposito, d.lotti);
    bench::generaDepositi({std::begin(kDepositiElenco), std::end(kDepositiElenco)});
    Aggiunte aggiunte;
    generaProduzione(aggiunte, anni, d);
    aggiunte.unisci();
    generaGiacenze(d.lotti);
    std::printf("deposits 10000, 1 and 2: %s movements a year each\n", qPrintable(bench::migliaia(movimentiDeposito)));
    ::sync();
    // Nothing of the data changes: only the work files of the temporary folder.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const QDateTime adesso(QDate(2026, 12, 31), QTime(12, 0));
    REC_ARTICOLO malto = bench::lotto(kArticoloAcquistato);
    malto.TIPO_ARTICOLO = TIPO_ARTICOLO::MP;
    double totaleAcquistato = 0;
    for (const double g : kGiacenzeAcquistato)
        totaleAcquistato += g;
    const QString totale = QStringLiteral(" TOTALE giacenza: ") + numeri::FORMATTA_NUMERO(0, 0, totaleAcquistato);

    std::vector<char> blocco;
    std::vector<bench::Misura> misure = {
        {.nome = "own lot of 2026", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "purchased lot", .meseCorrente = true, .rapportoMassimo = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            const std::vector<RigaTraccia> righe = dati::TRACCIA_COTTA(kAnnoTracciato, kLottoProprio, 2026, adesso);
            // each raw material of the two brews, the addition among them, with its purchase
            return quante(righe, RigaTraccia::Posto::Riferimento) == 2 * (bench::kRigheCotta + 1)
                   && contiene(righe, QStringLiteral("Confezionamenti - carichi"));
        }, pesa);
        if (!pesa) {
            // the journals walked: from five years before the production year
            const std::string lotto = kLottoProprio.toStdString();
            bench::notaPavimento(misure[0], bench::seconds([&] {
                if (pavimentoLottoProprio(kAnnoTracciato - 5, 2026, lotto, blocco) == 0)
                    std::printf("  the own lot's floor found none of its movements\n");
            }), pesa);
        }
        banco.misura(misure[1], [&] {
            return contiene(dati::TRACCIA_LOTTO_ACQ(malto, kLottoAcquistato, 2026, adesso), totale);
        }, pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 6, esegui);
}
