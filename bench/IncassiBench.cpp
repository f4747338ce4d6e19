// Measures the payment searches, the payment list and the takings search over
// years of sales, as the routines behind their forms run them (no form, no
// page drawn):
// - the payments received (dati::INCASSI_DEL_PERIODO): every year's invoice
//   registers and the payments files <id>.PGM of their invoices;
// - the invoices marked paid whose payments do not make their total and those
//   not marked paid (dati::FATTURE_DA_INCASSARE): the registers, the lines
//   <id>.DTT of each invoice listed for its total and its payments;
// - the list of "Registra pagamento fattura" (dati::DOCUMENTI_INCASSI): the
//   registers of the sales invoices;
// - the takings with their lines (dati::SCONTRINI_DEL_PERIODO): the registers
//   "SCONTRINI", the general data <id>.DGD and the lines <id>.DTT.
// Then a takings of 20 lines saved as its editor confirms it (kind 9 in
// "SCONTRINI", CONFERMA_DOCUMENTO(true), its unloads from the main warehouse).
//
// The save unloads from the main warehouse (10000, the editor's default when its
// stock file holds lots), dated the last day of the newest year.
//
// The folder: ten years (or `years`) at the sizes of bench_registrazione
// (genera, then generaVendite of invoices only: 2,000 or 20,000 invoices of 5
// lines a year, nine in ten accompanying invoices and one in ten an immediate
// invoice), two deposits in "MAGAZZINI.TAB". Of the invoices, two in
// three have a payments file of one payment (every other one marked "SALDO",
// the rest "ACCONTO") and the third none. Each year has 300 or 3,000 takings of
// 5 lines, their modes 0 ("cassa") to 2 by turns. Both sizes run, 1x first.
//
// Targets: for the searches and the list, within twice the stream of the files
// each read, each whole once, in the same round, the payments received and
// the list each within twice its floor beside (pavimentoPagamenti,
// pavimentoDocumenti); for the save, no byte read
// twice and bytes written within twice the bytes that had to change.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_incassi [runs=5] [years=10]

#include "CartellaBench.h"
#include "StreamedRead.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "sales/UKIT_INCASSI.h"
#include "sales/UKIT_INCASSI_DOCUMENTI.h"
#include "sales/UKIT_PAGAMENTI.h"
#include "sales/UKIT_RICERCA_INCASSI.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <unistd.h>

using files::joinPath;

namespace bench_incassi {

constexpr std::int32_t kDepositiElenco[] = {1, 2};
constexpr int kRigheVendita = 5;
constexpr int kRigheIncasso = 5;
constexpr int kRigheSalvate = 20;
constexpr std::int32_t kIncasso = 9;
// The deposit the takings unload: the main warehouse, whose stock file holds the
// generated lots (the editor's default then).
constexpr std::int32_t kScarico = 10000;

double giorno(const QString& testo)
{
    return *files::parseDayCount(testo);
}


// The payments files of the generated invoices (kinds 3 and 5) and their paid
// states in the registers.
void generaPagamenti(int anni)
{
    std::int64_t file = 0;
    for (int y = 0; y < anni; ++y) {
        IMPOSTA_ANNO(giorno(QStringLiteral("01/01/%1").arg(2026 - anni + 1 + y)));
        for (const std::int32_t tipo : {3, 5}) {
            const QString cartella = joinPath(CARTELLA_ANNO, CARTELLA_DEL_TIPO(tipo, true, 0));
            const QString registro = joinPath(cartella, NOME_REGISTRO);
            std::vector<REC_DOCUMENTO> documenti = files::readRecords<REC_DOCUMENTO>(registro);
            for (std::size_t i = 0; i < documenti.size(); ++i) {
                REC_DOCUMENTO& d = documenti[i];
                if (i % 3 == 2)
                    continue;
                d.STATO_PAGAMENTO = i % 2 == 0 ? STATO_PAGAMENTO::SALDO : STATO_PAGAMENTO::ACCONTO;
                REC_PAGAMENTO p;
                AZZERA_DATI_DOCUMENTO(p);
                p.NUMERO_PAGAMENTO = 1;
                p.MODALITA = static_cast<std::int32_t>(i % 4) + 1;
                p.DATA_PAGAMENTO = d.DATA + 20;
                p.DATA_VALUTA = d.DATA + 20;
                p.IMPORTO = 100 + static_cast<double>(i % 50);
                p.NOTE.setText(QStringLiteral("ACCONTO FATTURA"));
                RIEMPI_SPAZI_DATI_DOCUMENTO(p);
                bench::scrivi(QFile::encodeName(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, CARTELLA_DEL_TIPO(tipo, true, 0),
                                                                   d.ID, "PGM")),
                              std::vector<REC_PAGAMENTO>{p});
                ++file;
            }
            bench::scrivi(QFile::encodeName(registro), documenti);
        }
    }
    std::printf("payments: %s files of one payment over %d years\n", qPrintable(bench::migliaia(file)), anni);
}

// A line of a takings: the article of lot i sold from the main warehouse.
REC_DETTAGLIO rigaIncasso(int i, int id)
{
    const REC_ARTICOLO a = bench::lotto(i);
    REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
    r.ID = id;
    r.TIPO_ARTICOLO = a.TIPO_ARTICOLO;
    r.CODICE.setBytes(a.CODICE.trimmedBytes());
    r.LOTTO.setBytes(a.LOTTO.trimmedBytes());
    r.DESCRIZIONE.setText(QStringLiteral("Birra alla spina"));
    r.UNITA_MISURA.setText(QStringLiteral("PZ"));
    r.QUANTITA = 1 + id % 3;
    r.PREZZO = 3.5;
    r.CODICE_IVA.setText(QStringLiteral("22"));
    r.ALIQUOTA_IVA = 22;
    r.CONTO_VENDITE = 70.0102;
    RIEMPI_SPAZI_DETTAGLIO(r);
    return r;
}

// A takings header of `data` as the editor stores it: NUMERO 0, the VAT code in
// RIFERIMENTO, the account in SCADENZA_RATA_1, the rate in _2, the amount in _4.
REC_DOCUMENTO testataIncasso(std::int32_t id, double data, double importo)
{
    REC_DOCUMENTO d;
    AZZERA_DOCUMENTO(d);
    d.ID = id;
    d.NUMERO = 0;
    d.TIPO = kIncasso;
    d.DATA = data;
    d.RIFERIMENTO.setText(QStringLiteral("22"));
    d.SCADENZA_RATA_1 = 70.0102;
    d.SCADENZA_RATA_2 = 22;
    d.SCADENZA_RATA_4 = importo;
    RIEMPI_SPAZI_DOCUMENTO(d);
    return d;
}

REC_DATI_DOCUMENTO datiIncasso(std::int32_t id, std::int32_t modalita)
{
    REC_DATI_DOCUMENTO g;
    AZZERA_DATI_DOCUMENTO(g);
    g.ID_DOCUMENTO = id;
    g.TIPO_ATTO = modalita;
    g.NOTE.setText(QStringLiteral("Serata in birreria"));
    RIEMPI_SPAZI_DATI_DOCUMENTO(g);
    return g;
}

// `quanti` takings a year of kRigheIncasso lines each, in date order.
void generaIncassi(int anni, int quanti, int lotti)
{
    for (int y = 0; y < anni; ++y) {
        const double inizio = giorno(QStringLiteral("01/01/%1").arg(2026 - anni + 1 + y));
        IMPOSTA_ANNO(inizio);
        const QString cartella = joinPath(CARTELLA_ANNO, dati::CARTELLA_INCASSI);
        files::ensureFolderTree(cartella);
        std::vector<REC_DOCUMENTO> registro;
        std::vector<REC_DETTAGLIO> righe(kRigheIncasso);
        for (int i = 0; i < quanti; ++i) {
            const std::int32_t id = i + 1;
            for (int j = 0; j < kRigheIncasso; ++j)
                righe[static_cast<std::size_t>(j)] = rigaIncasso((i * kRigheIncasso + j) % lotti, j + 1);
            registro.push_back(testataIncasso(id, inizio + i * 360.0 / quanti, 120));
            bench::scrivi(QFile::encodeName(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, dati::CARTELLA_INCASSI, id, "DTT")),
                          righe);
            bench::scrivi(QFile::encodeName(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, dati::CARTELLA_INCASSI, id, "DGD")),
                          std::vector<REC_DATI_DOCUMENTO>{datiIncasso(id, i % 3)});
        }
        bench::scrivi(QFile::encodeName(joinPath(cartella, NOME_REGISTRO)), registro);
    }
    std::printf("takings: %d years of %s takings of %d lines\n", anni, qPrintable(bench::migliaia(quanti)),
                kRigheIncasso);
}

// A new takings of 20 lines dated `data` as the editor hands it to its
// confirmation: the header, its general data, the lines in "DETTAGLI.DAT".
void componiIncasso(double data, int lotti)
{
    DOCUMENTO_CORRENTE = REC_DOCUMENTO{};
    AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
    std::vector<REC_DETTAGLIO> righe;
    for (int j = 0; j < kRigheSalvate; ++j)
        righe.push_back(rigaIncasso((j * 7) % lotti, j + 1));
    DOCUMENTO = testataIncasso(0, data, 20 * 3.5 * 2 * 1.22);
    DOCUMENTO.MAGAZZINO_SCARICO = kScarico;
    DOCUMENTO.MAGAZZINO_CARICO = CODICE_DEPOSITO::NESSUNO;
    DATI_DOCUMENTO = datiIncasso(0, 0);
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), righe);
}

// The floor of the list of "Registra pagamento fattura" in this file format:
// every invoice register of each year of the period read whole once, in
// order, each document the list takes copied into a list in memory. In
// seconds: the quickest of three runs.
double pavimentoDocumenti(const FiltroIncassi& filtro)
{
    std::vector<char> blocco;
    return bench::floorSeconds({}, [&] {
        std::vector<REC_DOCUMENTO> elencati;
        for (int anno = filtro.periodo.annoDal; anno <= filtro.periodo.annoAl; ++anno) {
            for (const dati::Registro& r : dati::REGISTRI_INCASSI(filtro.famiglia)) {
                const QString registro = files::joinPath(
                    files::joinPath(files::joinPath(CARTELLA_BASE, QString::number(anno)), r.cartella), NOME_REGISTRO);
                bench::forEachRecord<REC_DOCUMENTO>(registro, blocco, [&](const REC_DOCUMENTO& d) {
                    if (dati::ELENCATO_INCASSI(d, filtro))
                        elencati.push_back(d);
                });
            }
        }
    });
}

// The floor of the payments received in this file format: every invoice
// register of each year of the period read whole once, in order, and its folder
// listed once; of each of its invoices that has one the payments file read
// whole once, each payment of the period kept with its invoice's kind, date,
// number, deposit and holder; the payments written as the work file, a new file
// put in place of the one before as the program puts its own, which stands on
// the disk as the program's does. In seconds: the quickest of three runs.
double pavimentoPagamenti(const Periodo& periodo)
{
    const QStringList scritti = {FILE_TEMP(QStringLiteral("PAVIMENTO_INCASSI.DAT"))};
    std::vector<char> blocco;
    std::vector<char> piccolo;
    return bench::floorSeconds(scritti, [&] {
        std::vector<REC_PAGAMENTO> pagamenti;
        for (int anno = periodo.annoDal; anno <= periodo.annoAl; ++anno) {
            const QString cartellaAnno = files::joinPath(CARTELLA_BASE, QString::number(anno));
            for (const dati::Registro& r : dati::REGISTRI_INCASSI(FamigliaIncassi::FATTURE)) {
                const QString cartella = files::joinPath(cartellaAnno, r.cartella);
                std::vector<REC_DOCUMENTO> fatture;
                bench::forEachRecord<REC_DOCUMENTO>(files::joinPath(cartella, NOME_REGISTRO), blocco,
                                                    [&](const REC_DOCUMENTO& d) {
                    if (d.DATA >= periodo.dal)
                        fatture.push_back(d);
                });
                std::unordered_set<std::string> nomi;
                if (DIR* elenco = ::opendir(QFile::encodeName(cartella).constData())) {
                    while (const dirent* voce = ::readdir(elenco))
                        nomi.emplace(voce->d_name);
                    ::closedir(elenco);
                }
                for (const REC_DOCUMENTO& d : fatture) {
                    const std::string nome = std::to_string(d.ID) + ".PGM";
                    if (!nomi.contains(nome))
                        continue;
                    bench::forEachRecord<REC_PAGAMENTO>(
                        files::joinPath(cartella, QString::fromLatin1(nome)), piccolo,
                        [&](REC_PAGAMENTO p) {
                        if (!periodo.contiene(p.DATA_PAGAMENTO))
                            return;
                        p.ID_DOCUMENTO = d.TIPO;
                        p.DATA_RIFERITA = d.DATA;
                        p.NUMERO_RIFERITO = d.NUMERO;
                        p.TIPO_SOGGETTO = d.MAGAZZINO_SCARICO;
                        p.VETTORE.setBytes(dati::TITOLARE_PAGAMENTI(d, 80));
                        pagamenti.push_back(p);
                    });
                }
            }
        }
        bench::writeSwapped(scritti[0], pagamenti);
    });
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_incassi"), anni, d);
    bench::generaDepositi({std::begin(kDepositiElenco), std::end(kDepositiElenco)});
    bench::generaVendite(anni, d.lotti, d.documenti, kRigheVendita, 4, true, 500, true);
    generaPagamenti(anni);
    generaIncassi(anni, d.documenti * 3 / 20, d.lotti);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    const Periodo periodo = bench::anniInteri(anni);
    const bench::UltimiGiorni giorni = bench::ultimiGiorni();
    std::vector<bench::Misura> misure = {
        {.nome = "payments, years", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "under-paid, years", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "not paid, years", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "batch list, years", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "takings lines, years", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "takings, 20 lines", .meseCorrente = true},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            dati::CriteriIncassi criteri;
            criteri.periodo = periodo;
            criteri.dallaFattura = periodo.dal;
            return !dati::INCASSI_DEL_PERIODO(criteri).pagamenti.empty();
        }, pesa);
        bench::notaPavimento(misure[0], pesa ? 0 : pavimentoPagamenti(periodo), pesa);
        banco.misura(misure[1], [&] {
            dati::FATTURE_DA_INCASSARE(dati::FattureCercate::SALDATE_IN_DIFETTO, periodo, 0, giorni.ultimo);
            return true;
        }, pesa);
        banco.misura(misure[2], [&] {
            return !dati::FATTURE_DA_INCASSARE(dati::FattureCercate::NON_SALDATE, periodo, 0, giorni.ultimo).empty();
        }, pesa);
        FiltroIncassi filtro;
        filtro.periodo = periodo;
        banco.misura(misure[3], [&] { return !dati::DOCUMENTI_INCASSI(filtro).empty(); }, pesa);
        bench::notaPavimento(misure[3], pesa ? 0 : pavimentoDocumenti(filtro), pesa);
        banco.misura(misure[4], [&] {
            return !dati::SCONTRINI_DEL_PERIODO(periodo, [](const REC_DOCUMENTO&) { return true; }, true).empty();
        }, pesa);
        componiIncasso(giorni.ultimo, d.lotti);
        banco.conferma(misure[5], true, pesa);
    });
    return misure;
}

} // namespace bench_incassi

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, bench_incassi::esegui);
}
