// Measures the confirmations of an accompanying invoice and of a credit note of
// an issued invoice, both saved with their stock movements, on the data folder
// of bench_registrazione at its two sizes (ten years of documents and of the two
// journals of the main warehouse and the shop, 2,000 or 20,000 lots in each
// stock file), with the sales registers of its two newest years (generaVendite:
// 2,000 or 20,000 documents of 5 lines a year, about half of them accompanying
// invoices in "FATTURE_ACC", one in ten a credit note in "NOTE_CREDITO", and a
// default line per article in DATI_GEN). Each round, as the editors' confirmations
// call the registration (CONFERMA_DOCUMENTO(true)):
// - saves a new accompanying invoice on plain paper from the seat (kind 5) of 20
//   lines, each of a lot of the main warehouse, dated the last day of the newest
//   year: DOCUMENTO and DATI_DOCUMENTO filled and padded, the number the editor
//   proposes, the lines in "DETTAGLI.DAT", "DAMODIFICARE.DAT" empty,
//   DOCUMENTO_CORRENTE id 0. It writes the register record, <id>.DGD and <id>.DTT
//   in "FATTURE_ACC", appends an unloading movement a line to MOV2026.DAT and
//   lowers the 20 lots of GIACENZE.DAT;
// - modifies it into the last day of the year before, as the editor confirms a
//   modification the chooser handed it: DOCUMENTO_CORRENTE the stored header,
//   DOCUMENTO that header with the new date and the number proposed for it,
//   DATI_DOCUMENTO its <id>.DGD, "DETTAGLI.DAT" its <id>.DTT and
//   "DAMODIFICARE.DAT" the lines it took, each available for nothing more. The
//   old version leaves the newest year's register, its movements leave
//   MOV2026.DAT and the lots get their quantities back; the new one goes into
//   the year before's register and MOV2025.DAT, and the lots are lowered again;
// - saves a credit note of that invoice (kind 8), dated the last day of the
//   newest year, crediting 10 of its 20 lines into the shop (deposit 10000) as
//   its editor prepares the lines (sales/UKIT_NOTA_RIFERITA: the return
//   warehouses, the invoice's lines as bounds, copied into "DETTAGLI.DAT", ten of
//   them credited, the bounds cleared before the save): the register record,
//   <id>.DGD and <id>.DTT in "NOTE_CREDITO", a loading movement a credited line
//   appended to MOV2026_10000.DAT and the lots raised in GIACENZE_10000.DAT.
// The modification takes the round's invoice out of the newest year, so every
// round saves as the first did. For each operation at each size it prints the
// table of bench_registrazione (time against streaming the files it read, bytes
// read and written against the bytes that had to change, the most times one byte
// was read, the lock hold), then the targets: no byte read twice, bytes written
// within twice the bytes that had to change, the hold at 10x within twice the
// hold at 1x. BENCH_ROUNDS=1 prints every round.
//
// The folder has no "MAGAZZINI.TAB" (a brewery without further deposits);
// BENCH_DEPOSITI=1 writes the file with two deposits first.
//
// Usage: bench_accompagnatorie [runs=5] [years=10]

#include "CartellaBench.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "sales/UKIT_NOTA_RIFERITA.h"

#include <QCoreApplication>

#include <cstdio>
#include <optional>
#include <vector>

#include <unistd.h>

using files::joinPath;

namespace {

constexpr int kRigheFattura = 20;
constexpr int kRigheNota = 10;
constexpr int kRigheVendita = 5;
constexpr int kAnniVendite = 2; // the newest year and the one before, where the invoice moves
constexpr std::int32_t kAccompagnatoria = 5; // on plain paper, from the seat
constexpr std::int32_t kCliente = 17;
constexpr double kQuantitaFattura = 5;
constexpr double kQuantitaResa = 2;
// The further deposits of "MAGAZZINI.TAB" with BENCH_DEPOSITI.
constexpr std::int32_t kDepositiAltri[] = {1, 2};

// The register of a kind in the year of `data`, that year's folder set.
QString registroDi(std::int32_t tipo, double data)
{
    IMPOSTA_ANNO(data);
    return joinPath(joinPath(CARTELLA_ANNO, CARTELLA_DEL_TIPO(tipo, false, DEPOSITO_DOCUMENTO)), NOME_REGISTRO);
}

// A new accompanying invoice of `data` as its editor hands it to the
// confirmation: 20 lines of lots of the main warehouse, as the product grid
// leaves them (description, unit, price and VAT of the article, the lot's
// quantity available), nothing to modify.
void componiFattura(double data, int lotti)
{
    DEPOSITO_DOCUMENTO = CODICE_DEPOSITO::PRINCIPALE;
    bench::intestaFattura(kAccompagnatoria, data, kCliente, registroDi(kAccompagnatoria, data), QStringLiteral("TD01"),
                          QStringLiteral("Vendita"));
    bench::righeDiLotti(lotti, kRigheFattura, kQuantitaFattura, 12);
}

// The editors' preparation of "DAMODIFICARE.DAT" from the lines of the
// document chosen, reached as the editors reach it.
struct PreparaModifica : TFEDITORE_DOCUMENTO {
    using TFEDITORE_DOCUMENTO::PREPARA_DAMODIFICARE;
};

// The stored invoice handed to its editor for a modification into `data`:
// header, general data and lines as the chooser hands them, "DAMODIFICARE.DAT"
// the lines it took (each available for nothing more, the lines on the form
// for what they take), the number proposed for the new date.
void scegliPerModifica(const REC_DOCUMENTO& salvata, double data)
{
    bench::scegliFattura(salvata);
    PreparaModifica::PREPARA_DAMODIFICARE();
    DOCUMENTO.DATA = data;
    PROSSIMO_NUMERO(registroDi(kAccompagnatoria, data), NUMERAZIONE_UNICA);
    DOCUMENTO.NUMERO = DOCUMENTO_APPOGGIO.NUMERO;
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
}

// A new credit note of `data` of the stored invoice `fattura`, its goods back
// into the shop, as its editor hands it to the confirmation: the invoice's
// lines as bounds, ten of them credited in part, the bounds cleared.
void componiNota(const REC_DOCUMENTO& fattura, double data)
{
    const dati::FatturaRiferita riferimento = dati::RIFERIMENTO_DI(fattura);
    const std::vector<REC_DITTA> magazzini = dati::CREA_ELENCO_MAGAZZINI_RIENTRO();
    if (!dati::PREPARA_DATI_FATTURA(riferimento, magazzini))
        std::printf("  the credited invoice's lines were not found\n");
    dati::COPIA_DATI_FATTURA();
    std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
    for (std::size_t i = 0; i < righe.size() && i < static_cast<std::size_t>(kRigheNota); ++i)
        righe[i].QUANTITA = kQuantitaResa;
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
    dati::AZZERA_LIMITI();

    DEPOSITO_DOCUMENTO = CODICE_DEPOSITO::PRINCIPALE;
    bench::intestaFattura(dati::TIPO_DOCUMENTO_NOTA_RIFERITA, data, fattura.CODICE_DITTA,
                          registroDi(dati::TIPO_DOCUMENTO_NOTA_RIFERITA, data), QStringLiteral("TD04"),
                          QStringLiteral("Reso merce"));
    DOCUMENTO.MAGAZZINO_SCARICO = CODICE_DEPOSITO::NESSUNO;
    DOCUMENTO.MAGAZZINO_CARICO = CODICE_DEPOSITO::SPACCIO;
    DOCUMENTO.ESIGIBILITA_IVA = fattura.ESIGIBILITA_IVA;
    dati::SCRIVI_RIFERIMENTO(riferimento, DATI_DOCUMENTO);
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    files::writeRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DAMODIFICARE.DAT")), {});
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_accompagnatorie"), anni, d);
    bench::generaVendite(kAnniVendite, d.lotti, d.documenti, kRigheVendita);
    if (qEnvironmentVariableIsSet("BENCH_DEPOSITI"))
        bench::generaDepositi({std::begin(kDepositiAltri), std::end(kDepositiAltri)});
    ::sync();
    NUMERAZIONE_UNICA = false; // the invoice settings as they come
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, kAnniVendite));

    const bench::UltimiGiorni giorni = bench::ultimiGiorni();
    std::vector<bench::Misura> misure = {
        {.nome = "invoice, 20 lines", .meseCorrente = true},
        {.nome = "into the year before", .meseCorrente = false},
        {.nome = "credit note, 10 lines", .meseCorrente = true},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        componiFattura(giorni.ultimo, d.lotti);
        const std::optional<REC_DOCUMENTO> salvata = banco.conferma(misure[0], true, pesa);
        const std::optional<REC_DOCUMENTO> daModificare =
            salvata ? bench::registrato(registroDi(kAccompagnatoria, giorni.ultimo), salvata->ID) : std::nullopt;
        if (!daModificare)
            return;

        scegliPerModifica(*daModificare, giorni.annoPrima);
        const std::optional<REC_DOCUMENTO> spostata = banco.conferma(misure[1], true, pesa);
        const std::optional<REC_DOCUMENTO> accreditata =
            spostata ? bench::registrato(registroDi(kAccompagnatoria, giorni.annoPrima), spostata->ID) : std::nullopt;
        if (!accreditata)
            return;

        componiNota(*accreditata, giorni.ultimo);
        banco.conferma(misure[2], true, pesa);
    });
    return misure;
}

// The targets of each operation: no byte read twice and bytes written within
// twice the bytes that had to change, at each size; the hold at 10x within
// twice the hold at 1x.
void stampaObiettivi(const std::vector<bench::Misura>& uno, const std::vector<bench::Misura>& dieci)
{
    using bench::contro;
    std::printf("\ntargets (! = missed)\n");
    std::printf("%-22s | %-13s | %-15s | %-29s\n", "", "reads of one", "written/changed", "hold ms");
    std::printf("%-22s | %-13s | %-15s | %-29s\n", "operation", "<= 1  1x  10x", "<= 2  1x   10x",
                "     1x      10x  10x/1x <= 2");
    for (std::size_t i = 0; i < uno.size(); ++i) {
        const bench::Misura& a = uno[i];
        const bench::Misura& b = dieci[i];
        const int la = a.ultimo().piuLetture;
        const int lb = b.ultimo().piuLetture;
        const double tenuta = a.tenuta() > 0 ? b.tenuta() / a.tenuta() : 0;
        std::printf("%-22s | %7d%s %3d%s | %9s %5s | %7.2f %8.2f %7s\n", a.nome, la, la <= 1 ? " " : "!", lb,
                    lb <= 1 ? " " : "!", qPrintable(contro(a.scrittiSuCambiati(), 2)),
                    qPrintable(contro(b.scrittiSuCambiati(), 2)), a.tenuta() * 1e3, b.tenuta() * 1e3,
                    qPrintable(contro(tenuta, 2)));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto risultati = bench::misuraOgniDimensione(argc, argv, kAnniVendite, esegui);
    stampaObiettivi(risultati[0], risultati[1]);
    bench::stampaRisultati(risultati);
    bench::stampaLegenda();
    return 0;
}
