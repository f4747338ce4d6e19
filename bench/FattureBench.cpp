// Measures the writers of an immediate invoice (kind 3, register "FATTURE_IMM")
// on a sales folder of its own at the two sizes of bench_registrazione: the sales
// registers of the newest two years (generaVendite: 2,000 or 20,000 documents of
// 5 lines a year, one in ten an immediate invoice: 200 or 2,000 a year in
// "FATTURE_IMM"). Only those two years are generated: the operations touch no
// other year's files. Each round:
// - saves a new immediate invoice of 20 lines typed by hand (code "+", class 4,
//   no stock movement) dated the last day of the newest year, as its editor's
//   confirmation does: DOCUMENTO and DATI_DOCUMENTO filled and padded, the lines
//   in the temporary "DETTAGLI.DAT", DOCUMENTO_CORRENTE id 0, the number the
//   editor proposes, then CONFERMA_DOCUMENTO(false);
// - records a payment of the whole of it with its paid state "SALDO", as the
//   payment form opened after the save confirms it (dati::SALVA_PAGAMENTO);
// - modifies it into the last day of the year before, as the editor confirms a
//   modification the chooser handed it (DOCUMENTO_CORRENTE and DOCUMENTO the
//   stored header, DATI_DOCUMENTO its <id>.DGD, "DETTAGLI.DAT" its <id>.DTT,
//   the number proposed for the new date): the old version removed, the new one
//   saved under a new id in the older register, its payments file following;
// - lists the newest year's immediate invoices in the sales invoice chooser,
//   as its button that reads the list again does: the register read newest
//   first into "ELENCO_FATTURE.DAT" and "ELENCO_FATTURE.TXT" and the list; then
//   the same work files built by the chooser's routine alone (ELENCA_FATTURE),
//   without the form's drop-down list.
// The modification takes the round's invoice out of the newest year, so every
// round saves, pays and lists as the first did, and its moved invoice goes to
// the end of the year before's register. For each operation it prints the table
// of bench_produzione (CartellaBench.h), then the targets: for the writers no
// byte read twice and bytes written within twice the bytes that had to change;
// for the list its time within twice the stream of the files it read (the
// register), and beside it within twice its floor: the register read, each
// invoice trimmed and its line made, the two work files written plainly
// (bench::pavimentoElenco). BENCH_ROUNDS=1 prints every round.
//
// The folder has no "MAGAZZINI.TAB" (a brewery without further deposits): each
// time a routine sets a year folder (IMPOSTA_ANNO) it reads that file, and a
// missing file makes the file layer search its folder for another spelling
// (files::resolveCase), a listing of DATI_GEN, which holds a default line
// <id>DSC.CDF per article (2,000 or 20,000). BENCH_DEPOSITI=1 writes the file
// with two deposits first, for the same operations without those listings.
//
// Usage: bench_fatture [runs=5]

#include "CartellaBench.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/TextEdit.h"
#include "sales/UFAT_SCEGLI.h"
#include "sales/UKIT_PAGAMENTI.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include <unistd.h>

using files::joinPath;

namespace {

constexpr int kAnni = 2; // the newest year and the one before, where the invoice moves
constexpr int kRigheFattura = 20;
constexpr int kRigheVendita = 5;
constexpr std::int32_t kImmediata = 3;
constexpr std::int32_t kModificaImmediata = 3; // the chooser's MODO_SCELTA "Modifica fattura immediata"
// The further deposits of "MAGAZZINI.TAB" with BENCH_DEPOSITI.
constexpr std::int32_t kDepositi[] = {1, 2};

QString cartellaImmediate()
{
    return CARTELLA_DEL_TIPO(kImmediata, true, 0);
}

// The register of the immediate invoices of the year of `data`, that year's
// folder set.
QString registroDelGiorno(double data)
{
    IMPOSTA_ANNO(data);
    return joinPath(joinPath(CARTELLA_ANNO, cartellaImmediate()), NOME_REGISTRO);
}

// The number the editor proposes for the date of DOCUMENTO, each register
// numbering by itself.
void numera()
{
    PROSSIMO_NUMERO(registroDelGiorno(DOCUMENTO.DATA), false);
    DOCUMENTO.NUMERO = DOCUMENTO_APPOGGIO.NUMERO;
}

// A new immediate invoice of `data` as the editor hands it to its confirmation:
// header and general data filled and padded, 20 lines typed by hand in
// "DETTAGLI.DAT", nothing chosen to modify.
void componiFattura(double data)
{
    bench::intestaFattura(kImmediata, data, 17, registroDelGiorno(data), QStringLiteral("TD01"),
                          QStringLiteral("Servizi per evento"));
    DOCUMENTO.CAUSALE = 1; // "Saldo servizi/altro"

    std::vector<REC_DETTAGLIO> righe;
    for (int i = 0; i < kRigheFattura; ++i) {
        REC_DETTAGLIO r = bench::rigaDiServizio(i + 1, QStringLiteral("Servizio di spillatura, giornata %1").arg(i + 1),
                                                1 + i % 3, 80 + i);
        r.SCONTO1 = i % 4 == 0 ? 10 : 0;
        r.CONTO_VENDITE = 70.0101;
        righe.push_back(r);
    }
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), righe);
}

// A payment of the whole of the invoice just saved, as the payment form the
// editor opens after its save confirms it: DOCUMENTO_CORRENTE the saved header,
// a new payment (number 0) by bank transfer of the total of its lines, "SALDO".
bool pagaFattura(const REC_DOCUMENTO& salvata, const REC_PAGAMENTO& pagamento)
{
    DOCUMENTO_CORRENTE = salvata;
    REC_PAGAMENTO voce = pagamento;
    return dati::SALVA_PAGAMENTO(DOCUMENTO_CORRENTE, voce, STATO_PAGAMENTO::SALDO) == dati::EsitoPagamento::REGISTRATO
           && voce.NUMERO_PAGAMENTO == 1;
}

// The payment the form builds of what the user typed, the amount the remainder
// of the saved invoice's total (what the form shows; not timed).
REC_PAGAMENTO pagamentoDi(const REC_DOCUMENTO& salvata)
{
    double totale = 0, imponibile = 0, iva = 0;
    CALCOLA_TOTALI(FILE_DEL_DOCUMENTO(salvata, true, "DTT"), QStringLiteral("I"), totale, imponibile, iva);
    REC_PAGAMENTO p;
    AZZERA_DATI_DOCUMENTO(p);
    p.NUMERO_PAGAMENTO = 0;
    p.MODALITA = MODALITA_PAGAMENTO::BONIFICO;
    p.DATA_PAGAMENTO = salvata.DATA;
    p.DATA_VALUTA = salvata.DATA;
    p.IMPORTO = totale;
    p.CONTO.setText(QStringLiteral("IT60X0542811101000000123456"));
    p.NOTE.setText(QStringLiteral("Saldo fattura"));
    return p;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int, int giri)
{
    QTemporaryDir cartella(
        joinPath(QDir::tempPath(), QStringLiteral("bench_fatture-%1-XXXXXX").arg(QLatin1String(d.nome))));
    if (!cartella.isValid())
        std::abort();
    bench::preparaCartella(cartella.path());
    std::printf("\n%s:\n", d.nome);
    bench::generaVendite(kAnni, d.lotti, d.documenti, kRigheVendita, 4, true);
    if (qEnvironmentVariableIsSet("BENCH_DEPOSITI"))
        bench::generaDepositi({std::begin(kDepositi), std::end(kDepositi)});
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(kAnni, kAnni));

    // The chooser as the menu shows it for "Modifica fattura immediata"; it
    // opens on the current year.
    MODO_SCELTA = kModificaImmediata;
    TFFAT_SCEGLI scelta;
    scelta.show();
    const QString annoElencato = QStringLiteral("2026");
    const QString registroElencato = registroDelGiorno(bench::ultimiGiorni().ultimo);
    const qint64 elencate = files::fileSize(registroElencato) / qint64(sizeof(REC_DOCUMENTO));

    const bench::UltimiGiorni giorni = bench::ultimiGiorni();
    std::vector<bench::Misura> misure = {
        {.nome = "save, 20 lines", .meseCorrente = true},
        {.nome = "pay it", .meseCorrente = true},
        {.nome = "move to last year", .meseCorrente = false},
        {.nome = "list a year", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "list, routine only", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        componiFattura(giorni.ultimo);
        const std::optional<REC_DOCUMENTO> salvata = banco.conferma(misure[0], false, pesa);
        if (!salvata)
            return;

        const REC_PAGAMENTO pagamento = pagamentoDi(*salvata);
        banco.misura(misure[1], [&] { return pagaFattura(*salvata, pagamento); }, pesa);

        const std::optional<REC_DOCUMENTO> daModificare = bench::registrato(registroDelGiorno(giorni.ultimo), salvata->ID);
        if (!daModificare)
            return;
        bench::scegliFattura(*daModificare);
        DOCUMENTO.DATA = giorni.annoPrima;
        numera();
        RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
        RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
        banco.misura(misure[2], [&] { return CONFERMA_DOCUMENTO(false) && DOCUMENTO.ID > 0; }, pesa);
        if (dati::PAGAMENTI_DEL_DOCUMENTO(DOCUMENTO).size() != 1)
            std::printf("  the payments did not follow the invoice into the year before\n");

        banco.misura(misure[3], [&] {
            scelta.LANNO->setText(annoElencato);
            scelta.SpeedButton1Click();
            return scelta.CELENCO->count() == elencate;
        }, pesa);

        banco.misura(misure[4], [&] {
            return dati::ELENCA_FATTURE(kModificaImmediata, registroElencato).size() == elencate;
        }, pesa);
        // none of the year's invoices went out as an e-invoice: every one is listed
        bench::notaPavimentoScelta({&misure[3], &misure[4]}, registroElencato, dati::RIGA_FATTURA, pesa);
    });
    scelta.hide();
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    // The chooser is a form: drawn off screen.
    return bench::misuraFormControObiettivi(argc, argv, 1, esegui);
}
