// The data the sales summaries, the invoice searches, the agents' commissions
// and the document exports are measured on, generated small and read back:
// every sales register of the deposits with its lines, general data and
// payments, the agents with their rates files and on the documents, the
// transport documents of the seat and of the deposits (transfers and invoiced
// ones among them) and the delivery notes, the takings with their lines, the
// articles with their default lines and packs, and the journals of every
// deposit with movements of every kind. Says what it found and fails (exit 1)
// when a generator left something out. With [documents] [movements] on the
// command line, the sizes of a year.

#include "CartellaBench.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

using files::joinPath;

namespace {

constexpr int kAnni = 2;
constexpr int kArticoli = 50;
constexpr int kConti = 12;
constexpr int kAgenti = 7;
const std::vector<std::int32_t> kDepositi = {1, 2};
const std::vector<std::int32_t> kFattureDepositi = {CODICE_DEPOSITO::SPACCIO, CODICE_DEPOSITO::TENTATA_VENDITA, 1, 2};
const std::vector<std::int32_t> kGiornali = {CODICE_DEPOSITO::PRINCIPALE, CODICE_DEPOSITO::SPACCIO, 1, 2};

int errori = 0;

void controlla(bool vero, const QString& cosa)
{
    if (!vero) {
        std::printf("  MISSING: %s\n", qPrintable(cosa));
        ++errori;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int documenti = argc > 1 ? std::max(20, std::atoi(argv[1])) : 200;
    const int movimenti = argc > 2 ? std::max(100, std::atoi(argv[2])) : 2000;
    QTemporaryDir cartella(joinPath(QDir::tempPath(), QStringLiteral("dati-riepiloghi-XXXXXX")));
    if (!cartella.isValid())
        return 1;
    bench::preparaCartella(cartella.path());

    const auto t0 = std::chrono::steady_clock::now();
    bench::generaDepositi(kDepositi);
    bench::generaConti(kConti, kConti);
    bench::generaVendite(kAnni, kArticoli, documenti, 5, 4, false, 40, false, true, kFattureDepositi, true, kConti,
                         true);
    bench::generaScontrini(kAnni, documenti / 4, kConti, 3, kArticoli);
    bench::generaGiornali(kGiornali, kAnni, movimenti, kArticoli);
    bench::generaArticoli(kArticoli, kConti, kConti);
    bench::generaPagamenti(kAnni);
    bench::generaTrasporti(kAnni, kArticoli, documenti, 3, kDepositi);
    bench::generaNoteConsegna(kAnni, kArticoli, 100, documenti / 4, 3);
    bench::generaAgenti(kAgenti, kArticoli);
    bench::generaAgentiSuiDocumenti(kAnni, kAgenti);
    const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    // The articles: each its default line, each pack its composition.
    const auto articoli = files::readRecords<REC_ARTICOLO>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")));
    controlla(articoli.size() == kArticoli, QStringLiteral("%1 articles").arg(kArticoli));
    std::set<std::int32_t> classi;
    int confezioni = 0;
    for (const REC_ARTICOLO& a : articoli) {
        classi.insert(a.TIPO_ARTICOLO);
        const auto descrizione = files::readRecords<REC_DETTAGLIO>(FILE_DESCRIZIONE(a.ID));
        controlla(descrizione.size() == 1 && descrizione.front().CODICE.trimmedBytes() == a.CODICE.trimmedBytes(),
                  QStringLiteral("the default line of article %1").arg(a.ID));
        if (a.TIPO_ARTICOLO == TIPO_ARTICOLO::CB) {
            ++confezioni;
            controlla(!files::readRecords<REC_ARTICOLO>(FILE_COMPOSIZIONE(a.ID)).empty(),
                      QStringLiteral("the composition of pack %1").arg(a.ID));
        }
    }
    for (const std::int32_t c : {TIPO_ARTICOLO::MP, TIPO_ARTICOLO::PF, TIPO_ARTICOLO::SV, TIPO_ARTICOLO::BF,
                                 TIPO_ARTICOLO::CB})
        controlla(classi.count(c) == 1, QStringLiteral("an article of class %1").arg(c));

    // The agents: one managed by another, one without the bottle rate, each his rates.
    const auto agenti = files::readRecords<REC_TABELLA>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("AGENTI.TAB")));
    controlla(agenti.size() == kAgenti, QStringLiteral("%1 agents").arg(kAgenti));
    bool capoArea = false, senzaBottiglie = false;
    for (const REC_TABELLA& a : agenti) {
        capoArea = capoArea || (a.CHIRIF > 0 && a.DOUBL[1] > 0);
        senzaBottiglie = senzaBottiglie || (a.DOUBL[0] == 0 && a.DOUBL[2] > 0);
        const auto tariffe = files::readRecords<REC_ARTICOLO>(
            joinPath(CARTELLA_DATI_GEN, QStringLiteral("PERCAGENTE_%1.DAT").arg(a.ID)));
        controlla(tariffe.size() == kArticoli && tariffe.front().DATA > 0 && tariffe.front().VALORE1 > 0,
                  QStringLiteral("the rates of agent %1").arg(a.ID));
    }
    controlla(capoArea, QStringLiteral("an agent under an area manager"));
    controlla(senzaBottiglie, QStringLiteral("an agent with the bottle rate 0"));

    // The registers of each year: every one of the invoice registers, the
    // deposits' and the credit notes, each document its lines, general data and
    // (two in three) payments; the transport documents of the seat and of the
    // deposits and the delivery notes, each its lines; most with an agent.
    std::int64_t letti = 0, righe = 0, scontrini = 0, pagati = 0, conAgente = 0;
    std::int64_t trasporti = 0, trasferimenti = 0, fatturati = 0;
    for (int y = 0; y < kAnni; ++y) {
        IMPOSTA_ANNO(*files::parseDayCount(QStringLiteral("01/01/%1").arg(2026 - kAnni + 1 + y)));
        QStringList cartelle;
        for (int tipo = 1; tipo <= 5; ++tipo)
            cartelle << CARTELLE_VENDITE[tipo];
        for (const std::int32_t d : kFattureDepositi)
            cartelle << QStringLiteral("FATTURE_ACC_%1").arg(d);
        cartelle << CARTELLE_VENDITE[7];
        for (const QString& nome : cartelle) {
            const QString registro = joinPath(joinPath(CARTELLA_ANNO, nome), NOME_REGISTRO);
            const auto documentiLetti = files::readRecords<REC_DOCUMENTO>(registro);
            controlla(!documentiLetti.empty(), registro);
            for (const REC_DOCUMENTO& d : documentiLetti) {
                const QString base = joinPath(joinPath(CARTELLA_ANNO, nome), QString::number(d.ID));
                const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(base + QStringLiteral(".DGD"));
                controlla(generali.size() == 1 && !generali.front().NAZIONE.trimmedBytes().empty(),
                          base + QStringLiteral(".DGD"));
                righe += static_cast<std::int64_t>(files::readRecords<REC_DETTAGLIO>(base + QStringLiteral(".DTT")).size());
                const auto pagamenti = files::readRecords<REC_PAGAMENTO>(base + QStringLiteral(".PGM"));
                controlla(pagamenti.empty() == (d.STATO_PAGAMENTO == 0), base + QStringLiteral(".PGM"));
                pagati += pagamenti.empty() ? 0 : 1;
                conAgente += d.AGENTE > 0 ? 1 : 0;
                ++letti;
            }
        }
        QStringList registriTrasporto = {QStringLiteral("XAB"), QStringLiteral("DDT"), QStringLiteral("NOTE_CONS")};
        for (const std::int32_t d : kDepositi)
            registriTrasporto << QStringLiteral("DDT_%1").arg(d);
        for (const QString& nome : registriTrasporto) {
            const QString registro = joinPath(joinPath(CARTELLA_ANNO, nome), NOME_REGISTRO);
            const auto documentiLetti = files::readRecords<REC_DOCUMENTO>(registro);
            controlla(!documentiLetti.empty(), registro);
            for (const REC_DOCUMENTO& d : documentiLetti) {
                const QString righeDocumento = joinPath(joinPath(CARTELLA_ANNO, nome), QStringLiteral("%1.DTT").arg(d.ID));
                controlla(!files::readRecords<REC_DETTAGLIO>(righeDocumento).empty(), righeDocumento);
                conAgente += d.AGENTE > 0 ? 1 : 0;
                trasferimenti += d.CAUSALE == 2 ? 1 : 0;
                fatturati += d.NUMERO_COLLEGATO > 0 ? 1 : 0;
                ++trasporti;
            }
        }
        const QString incassi = joinPath(CARTELLA_ANNO, QStringLiteral("SCONTRINI"));
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(joinPath(incassi, NOME_REGISTRO))) {
            controlla(!files::readRecords<REC_DETTAGLIO>(joinPath(incassi, QStringLiteral("%1.DTT").arg(d.ID))).empty(),
                      QStringLiteral("the lines of takings %1").arg(d.ID));
            ++scontrini;
        }
    }

    // The journals: every deposit, every year, every kind.
    std::int64_t movimentiLetti = 0;
    std::set<std::int32_t> specie;
    for (int y = 0; y < kAnni; ++y) {
        for (const std::int32_t d : kGiornali) {
            const QString giornale = FILE_MOVIMENTI(QString::number(2026 - kAnni + 1 + y), d);
            const auto letti = files::readRecords<REC_ARTICOLO>(giornale);
            controlla(!letti.empty(), giornale);
            for (const REC_ARTICOLO& m : letti)
                specie.insert(m.TIPO_MOVIMENTO);
            movimentiLetti += static_cast<std::int64_t>(letti.size());
        }
    }
    for (const std::int32_t k : {1, 2, 3, 4, 5, 6, 8, 9, 11, 13, 14, 17, 18, 99, 100, 101, 102, 103, 104, 105, 106,
                                 107, 108})
        controlla(specie.count(k) == 1, QStringLiteral("a movement of kind %1").arg(k));

    controlla(pagati > 0 && pagati < letti, QStringLiteral("invoices paid and not"));
    controlla(trasferimenti > 0, QStringLiteral("a transfer (causal 2)"));
    controlla(fatturati > 0 && fatturati < trasporti, QStringLiteral("transport documents invoiced and not"));
    controlla(conAgente > 0 && conAgente < letti + trasporti, QStringLiteral("documents with an agent and without"));

    std::printf("read back: %lld sales documents with %lld lines (%lld paid), %lld transport documents and "
                "delivery notes (%lld transfers, %lld invoiced), %lld documents with an agent, %zu agents, %lld "
                "takings, %zu articles (%d packs), %lld movements of %zu kinds; generated in %.2f s\n",
                static_cast<long long>(letti), static_cast<long long>(righe), static_cast<long long>(pagati),
                static_cast<long long>(trasporti), static_cast<long long>(trasferimenti),
                static_cast<long long>(fatturati), static_cast<long long>(conAgente), agenti.size(),
                static_cast<long long>(scontrini), articoli.size(), confezioni, static_cast<long long>(movimentiLetti),
                specie.size(), secondi);
    if (errori > 0) {
        std::printf("%d things missing\n", errori);
        return 1;
    }
    return 0;
}
