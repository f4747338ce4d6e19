// Measures the agents' commission statement (dati::RIGHE_PROVVIGIONI of
// reports/UACQ_PROVVIGIONI, no form, no page drawn) in collected mode over a
// year: three years of sales (the oldest, which no payment of the year's
// reaches, shows it is not read; more would only lengthen the run), each year
// 2,000 or 20,000 documents of 5 lines shared out among every register of sales invoices and credit notes (the
// accompanying invoices of the shop, of van sales and of two deposits among
// them), with their payments <id>.PGM (one in three paid in full, the December
// ones in the next year) and the agents on them (generaAgentiSuiDocumenti: 20
// agents by turns, one document in ten without); "AGENTI.TAB" with per-article
// rates for 500 articles (generaAgenti: agent 2 managed by agent 1). Each round
// the statement of agent 1 for 2026: the registers of 2025 and 2026 read, the
// payments of the documents paid in full of his and his agent's, the lines of
// those counted, the two rates files, "AGENTI.APP" and "PROVVIGIONI.DAT" written.
//
// Target: within twice the stream of the files it read, each whole once, and
// within twice its floor beside (pavimentoProvvigioni).
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_provvigioni [runs=5] [years=10]

#include "CartellaBench.h"
#include "StreamedRead.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "platform/files/DayCount.h"
#include "masterdata/UTAB_AGENTI.h"
#include "reports/UACQ_PROVVIGIONI.h"
#include "stock/UKIT_REGISTRI.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kAnni = 3;
constexpr int kRighe = 5;
constexpr int kArticoli = 500;
constexpr int kAgenti = 20;
constexpr std::int32_t kAgente = 1;
const std::vector<std::int32_t> kDepositi = {1, 2};
const std::vector<std::int32_t> kFattureDepositi = {CODICE_DEPOSITO::SPACCIO, CODICE_DEPOSITO::TENTATA_VENDITA, 1, 2};

// The floor of the statement in this file format, done by the simplest code:
// the agents' table and the rates of the agent and of those he manages read
// whole once; every invoice register of 2025 and 2026 read whole once; of each
// of their documents paid in full the payments read whole once for the day it
// was collected (a credit note: its own date); of each collected in the period
// the lines read whole once, each line with a price kept with its rate, found
// by one look-up of its code; the agents' rows and the lines written as new
// files put in place of the ones before as the program puts its own, which
// stand on the disk as the program's do. In seconds: the quickest of three
// runs.
double pavimentoProvvigioni(const dati::CriteriProvvigioni& criteri)
{
    const QStringList scritti = {FILE_TEMP(QStringLiteral("PAVIMENTO_AGENTI.APP")),
                                 FILE_TEMP(QStringLiteral("PAVIMENTO_PROVVIGIONI.DAT"))};
    std::vector<char> blocco;
    std::vector<char> piccolo;
    return bench::floorSeconds(scritti, [&] {
        std::vector<REC_TABELLA> agenti;
        std::unordered_map<std::int32_t, std::unordered_map<std::string, double>> aliquote;
        bench::forEachRecord<REC_TABELLA>(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("AGENTI.TAB")), blocco,
                                          [&](const REC_TABELLA& r) {
            if (r.ID == criteri.agente || r.CHIRIF == criteri.agente)
                agenti.push_back(r);
        });
        for (const REC_TABELLA& a : agenti) {
            auto& perCodice = aliquote[a.ID];
            const bool capoArea = a.ID != criteri.agente;
            bench::forEachRecord<REC_ARTICOLO>(PERCORSO_PROVVIGIONI_AGENTE(a.ID), blocco, [&](const REC_ARTICOLO& r) {
                perCodice.emplace(std::string(r.CODICE.trimmedBytes()), capoArea ? r.VALORE1 : r.DATA);
            });
        }
        std::vector<REC_DETTAGLIO> righe;
        for (int anno = criteri.periodo.annoDal - 1; anno <= criteri.periodo.annoAl; ++anno) {
            const QString cartellaAnno = files::joinPath(CARTELLA_BASE, QString::number(anno));
            for (const dati::Registro& registro : dati::REGISTRI_FATTURE()) {
                const QString cartella = files::joinPath(cartellaAnno, registro.cartella);
                std::vector<REC_DOCUMENTO> documenti;
                bench::forEachRecord<REC_DOCUMENTO>(files::joinPath(cartella, NOME_REGISTRO), blocco,
                                                    [&](const REC_DOCUMENTO& d) {
                    const bool notaCredito = registro.tipo == 7;
                    if (aliquote.contains(d.AGENTE) && d.PROVVIGIONATA == 0
                        && (notaCredito ? criteri.periodo.contiene(d.DATA)
                                        : d.STATO_PAGAMENTO == STATO_PAGAMENTO::SALDO))
                        documenti.push_back(d);
                });
                for (const REC_DOCUMENTO& d : documenti) {
                    const QString id = QString::number(d.ID);
                    double incasso = d.DATA;
                    if (registro.tipo != 7) {
                        incasso = 0;
                        bench::forEachRecord<REC_DATI_DOCUMENTO>(
                            files::joinPath(cartella, id + QStringLiteral(".PGM")), piccolo,
                            [&](const REC_DATI_DOCUMENTO& p) { incasso = std::max(incasso, p.DATA_PAGAMENTO); });
                    }
                    if (!criteri.periodo.contiene(incasso))
                        continue;
                    const auto& perCodice = aliquote[d.AGENTE];
                    bench::forEachRecord<REC_DETTAGLIO>(files::joinPath(cartella, id + QStringLiteral(".DTT")), piccolo,
                                                        [&](REC_DETTAGLIO r) {
                        if (r.TIPO_ARTICOLO == 4 || std::abs(r.PREZZO) <= 0.000001)
                            return;
                        const auto aliquota = perCodice.find(std::string(r.CODICE.trimmedBytes()));
                        r.ALIQUOTA_IVA = aliquota == perCodice.end() ? 0 : aliquota->second;
                        r.DATA_DOC_ORIGINE = d.DATA;
                        r.NUMERO_DOC_ORIGINE = d.NUMERO;
                        r.SCORTA_MINIMA = incasso;
                        righe.push_back(r);
                    });
                }
            }
        }
        bench::writeSwapped(scritti[0], agenti);
        bench::writeSwapped(scritti[1], righe);
    });
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_provvigioni"), anni, d);
    bench::generaDepositi(kDepositi);
    bench::generaVendite(kAnni, kArticoli, d.documenti, kRighe, 4, false, 500, false, true, kFattureDepositi, false, 0,
                         true);
    bench::generaArticoli(kArticoli);
    bench::generaPagamenti(kAnni);
    bench::generaAgenti(kAgenti, kArticoli);
    bench::generaAgentiSuiDocumenti(kAnni, kAgenti);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 2));

    dati::CriteriProvvigioni criteri;
    criteri.periodo.annoDal = 2026;
    criteri.periodo.annoAl = 2026;
    criteri.periodo.dal = files::dayCountFromDate(QDate(2026, 1, 1));
    criteri.periodo.al = files::dayCountFromDate(QDate(2026, 12, 31));
    criteri.agente = kAgente;
    criteri.modo = dati::ModoProvvigioni::INCASSATE;

    std::vector<bench::Misura> misure = {
        {.nome = "one agent's commissions on the invoices collected in a year", .meseCorrente = true,
         .rapportoMassimo = 2, .rapportoPavimento = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] { return !dati::RIGHE_PROVVIGIONI(criteri).empty(); }, pesa);
        bench::notaPavimento(misure[0], pesa ? 0 : pavimentoProvvigioni(criteri), pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
