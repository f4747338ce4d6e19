// The data the invoice searches, the commission statement and the document
// exports are measured on, generated small and read back: every invoice
// register of the deposits with lines, general data and payments, the agents
// with their rates files and on the documents, the transport documents of the
// seat and of the deposits (transfers and invoiced ones among them) and the
// delivery notes. Says what it found and fails (exit 1) when a generator left
// something out. With [documents] on the command line, the documents of a year.

#include "CartellaBench.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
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

// The newest year is always 2026, so 2 means 2025 and 2026; the generators and the loop that reads
// back both take this count.
constexpr int kAnni = 2;
// Also the number of rates expected in the file of each agent.
constexpr int kArticoli = 30;
constexpr int kAgenti = 7;
const std::vector<std::int32_t> kDepositi = {1, 2};
// SPACCIO and TENTATA_VENDITA are here but not in kDepositi: an invoice register
// FATTURE_ACC_<code> is read for them, but no transport register DDT_<code>.
const std::vector<std::int32_t> kFattureDepositi = {CODICE_DEPOSITO::SPACCIO, CODICE_DEPOSITO::TENTATA_VENDITA, 1, 2};

// Raised by controlla alone; main reads it at the end to choose the exit code.
int errori = 0;

// A failed check is printed and counted without stopping, so one run lists everything that is
// missing.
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
    // At least 40 documents: "12" gives 40, and so does a text that is not a number, which atoi
    // turns into 0. Without an argument it is 210.
    const int documenti = argc > 1 ? std::max(40, std::atoi(argv[1])) : 210;
    // The folder and all that was generated in it are removed when this object goes out of scope,
    // on every return of main.
    QTemporaryDir cartella(joinPath(QDir::tempPath(), QStringLiteral("dati-fatture-XXXXXX")));
    if (!cartella.isValid())
        return 1;
    // The only call given the temporary folder's path. The generators and the reads below take no
    // path, so this has to come before them.
    bench::preparaCartella(cartella.path());

    // Started after the folder is ready and read before the first check, so the seconds printed
    // are those of the generators alone.
    const auto t0 = std::chrono::steady_clock::now();
    bench::generaDepositi(kDepositi);
    bench::generaVendite(kAnni, kArticoli, documenti, 5, 4, false, 40, false, true, kFattureDepositi, true, 10, true);
    // It is given no number of documents, only the years, so it follows the sales whose payments
    // it writes.
    bench::generaPagamenti(kAnni);
    bench::generaTrasporti(kAnni, kArticoli, documenti, 3, kDepositi);
    // The division drops the remainder: 210 documents give 52 here, and the minimum of 40 gives
    // 10.
    bench::generaNoteConsegna(kAnni, kArticoli, 100, documenti / 4, 3);
    bench::generaAgenti(kAgenti, kArticoli);
    // Last, once the agents and all the documents they are put on have been generated.
    bench::generaAgentiSuiDocumenti(kAnni, kAgenti);
    const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    // The agents: one managed by another, one without the bottle rate, each his rates.
    const auto agenti = files::readRecords<REC_TABELLA>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("AGENTI.TAB")));
    controlla(agenti.size() == kAgenti, QStringLiteral("%1 agents").arg(kAgenti));
    // One agent of each kind is enough. With no agents read, both stay false and are reported too.
    bool capoArea = false, senzaBottiglie = false;
    for (const REC_TABELLA& a : agenti) {
        capoArea = capoArea || (a.CHIRIF > 0 && a.DOUBL[1] > 0);
        // Both conditions must hold for the same agent: one with DOUBL[2] at 0 as well does not
        // count.
        senzaBottiglie = senzaBottiglie || (a.DOUBL[0] == 0 && a.DOUBL[2] > 0);
        const auto tariffe = files::readRecords<REC_ARTICOLO>(
            joinPath(CARTELLA_DATI_GEN, QStringLiteral("PERCAGENTE_%1.DAT").arg(a.ID)));
        // The size is compared first: on an empty file the test ends there and front() is not
        // called.
        controlla(tariffe.size() == kArticoli && tariffe.front().DATA > 0 && tariffe.front().VALORE1 > 0,
                  QStringLiteral("the rates of agent %1").arg(a.ID));
    }
    controlla(capoArea, QStringLiteral("an agent under an area manager"));
    controlla(senzaBottiglie, QStringLiteral("an agent with the bottle rate 0"));

    // The invoice registers of each year, each document its lines, general data
    // and (two in three) payments, most an agent.
    std::int64_t fatture = 0, righe = 0, pagate = 0, conAgente = 0;
    std::int64_t trasporti = 0, trasferimenti = 0, fatturati = 0, noteConsegna = 0;
    for (int y = 0; y < kAnni; ++y) {
        // Sets the year before CARTELLA_ANNO is used below. With kAnni at 2, y = 0 gives 2025 and
        // y = 1 gives 2026.
        IMPOSTA_ANNO(*files::parseDayCount(QStringLiteral("01/01/%1").arg(2026 - kAnni + 1 + y)));
        QStringList cartelle;
        // Entries 1 to 5, the four deposit registers and entry 7 make ten registers a year; entry
        // 6 is not read here.
        for (int tipo = 1; tipo <= 5; ++tipo)
            cartelle << CARTELLE_VENDITE[tipo];
        for (const std::int32_t d : kFattureDepositi)
            cartelle << QStringLiteral("FATTURE_ACC_%1").arg(d);
        cartelle << CARTELLE_VENDITE[7];
        for (const QString& nome : cartelle) {
            const QString registro = joinPath(joinPath(CARTELLA_ANNO, nome), NOME_REGISTRO);
            const auto letti = files::readRecords<REC_DOCUMENTO>(registro);
            controlla(!letti.empty(), registro);
            for (const REC_DOCUMENTO& d : letti) {
                // The path without extension, shared by the document's .DGD, .DTT and .PGM files.
                const QString base = joinPath(joinPath(CARTELLA_ANNO, nome), QString::number(d.ID));
                controlla(files::readRecords<REC_DATI_DOCUMENTO>(base + QStringLiteral(".DGD")).size() == 1,
                          base + QStringLiteral(".DGD"));
                righe += static_cast<std::int64_t>(files::readRecords<REC_DETTAGLIO>(base + QStringLiteral(".DTT")).size());
                const auto pagamenti = files::readRecords<REC_PAGAMENTO>(base + QStringLiteral(".PGM"));
                // Checked both ways: a document with state 0 must have no payments, and one with
                // any other state must have at least one.
                controlla(pagamenti.empty() == (d.STATO_PAGAMENTO == 0), base + QStringLiteral(".PGM"));
                // Counts documents with payments, not the payments, so that it can be compared
                // with fatture below.
                pagate += pagamenti.empty() ? 0 : 1;
                conAgente += d.AGENTE > 0 ? 1 : 0;
                ++fatture;
            }
        }
        // The transport documents of the seat and of the deposits, the delivery notes.
        QStringList registriTrasporto = {QStringLiteral("XAB"), QStringLiteral("DDT")};
        for (const std::int32_t d : kDepositi)
            registriTrasporto << QStringLiteral("DDT_%1").arg(d);
        registriTrasporto << QStringLiteral("NOTE_CONS");
        for (const QString& nome : registriTrasporto) {
            const QString registro = joinPath(joinPath(CARTELLA_ANNO, nome), NOME_REGISTRO);
            const auto letti = files::readRecords<REC_DOCUMENTO>(registro);
            controlla(!letti.empty(), registro);
            for (const REC_DOCUMENTO& d : letti) {
                const QString base = joinPath(joinPath(CARTELLA_ANNO, nome), QString::number(d.ID));
                controlla(!files::readRecords<REC_DETTAGLIO>(base + QStringLiteral(".DTT")).empty(),
                          base + QStringLiteral(".DTT"));
                // Comes before the branch for the delivery notes, so the total covers invoices,
                // transport documents and delivery notes.
                conAgente += d.AGENTE > 0 ? 1 : 0;
                if (nome == QStringLiteral("NOTE_CONS")) {
                    ++noteConsegna;
                    // Keeps the delivery notes out of trasporti; counted there, they would let the
                    // check on fatturati pass even with every transport document invoiced.
                    continue;
                }
                trasferimenti += d.CAUSALE == 2 ? 1 : 0;
                fatturati += d.NUMERO_COLLEGATO > 0 ? 1 : 0;
                ++trasporti;
            }
        }
    }
    // Strict on both sides, over the two years together: none paid fails, and so does all paid.
    controlla(pagate > 0 && pagate < fatture, QStringLiteral("invoices paid and not"));
    controlla(trasferimenti > 0, QStringLiteral("a transfer (causal 2)"));
    controlla(fatturati > 0 && fatturati < trasporti, QStringLiteral("transport documents invoiced and not"));
    controlla(conAgente > 0, QStringLiteral("documents with an agent"));

    // Printed before the errors are looked at, so the totals appear on a failed run too. The casts
    // are there because %lld wants a long long, which std::int64_t is not on every platform.
    std::printf("read back: %lld invoices with %lld lines (%lld paid), %lld transport documents (%lld transfers, "
                "%lld invoiced), %lld delivery notes, %lld documents with an agent, %zu agents; generated in "
                "%.2f s\n",
                static_cast<long long>(fatture), static_cast<long long>(righe), static_cast<long long>(pagate),
                static_cast<long long>(trasporti), static_cast<long long>(trasferimenti),
                static_cast<long long>(fatturati), static_cast<long long>(noteConsegna),
                static_cast<long long>(conAgente), agenti.size(), secondi);
    if (errori > 0) {
        std::printf("%d things missing\n", errori);
        return 1;
    }
    return 0;
}
