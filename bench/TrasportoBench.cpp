// Measures the confirmations of a transport document, saved with its stock
// movements, on the data folder of bench_registrazione at its two sizes (ten
// years of documents and of the two journals of the main warehouse and the
// shop, 2,000 or 20,000 lots in each stock file), with the sales registers of
// its two newest years (generaVendite). Each round, as the transport document
// editor's confirmation calls the registration (CONFERMA_DOCUMENTO(true)):
// - saves a new DDT of the seat (kind 2, cause 0 "VENDITA") of 20 lines, each of
//   a lot of the main warehouse, dated the last day of the newest year:
//   DOCUMENTO and DATI_DOCUMENTO filled and padded, the number the editor
//   proposes, the lines in "DETTAGLI.DAT", "DAMODIFICARE.DAT" empty,
//   DOCUMENTO_CORRENTE id 0. It writes the register record, <id>.DGD and <id>.DTT
//   in "DDT", appends an unloading movement a line to the newest year's journal
//   and lowers the 20 lots of GIACENZE.DAT;
// - modifies it into the last day of the year before, as the editor confirms a
//   modification the chooser handed it: the old version leaves the newest
//   year's register and journal and gives its lots back, the new one goes into
//   the year before's register and journal and lowers them again.
// The modification takes the round's DDT out of the newest year, so every round
// saves as the first did. For each operation at each size it prints the table of
// bench_registrazione, then the targets: no byte read twice, bytes read within
// 1 MB + 4 times the bytes that had to change, bytes written within twice them.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_trasporto [runs=5] [years=10]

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

#include <QCoreApplication>

#include <cstdio>
#include <optional>
#include <vector>

#include <unistd.h>

using files::joinPath;

namespace {

constexpr int kRigheDdt = 20;
constexpr int kRigheVendita = 5;
constexpr int kAnniVendite = 2; // the newest year and the one before, where the DDT moves
constexpr std::int32_t kDdtSede = 2;
constexpr double kLettiFissi = 1e6; // the bytes any save may read besides 4 times what it changes
constexpr double kLettiSuCambiati = 4;

// The register of a kind of the main warehouse in the year of `data`, that
// year's folder set.
QString registroDi(std::int32_t tipo, double data)
{
    return bench::registroDel(tipo, CODICE_DEPOSITO::PRINCIPALE, data);
}

// A new cause-0 DDT of `data` as its editor hands it to the confirmation: 20
// lines of lots of the main warehouse as the product grid leaves them, nothing
// to modify.
void componiDdt(double data, int lotti)
{
    DEPOSITO_DOCUMENTO = CODICE_DEPOSITO::PRINCIPALE;
    bench::componiTrasporto(kDdtSede, data, lotti, kRigheDdt);
}

// The editors' preparation of "DAMODIFICARE.DAT", reached as the editors reach it.
struct PreparaModificaDdt : TFEDITORE_DOCUMENTO {
    using TFEDITORE_DOCUMENTO::PREPARA_DAMODIFICARE;
};

// The stored DDT handed to its editor for a modification into `data`.
void scegliPerModifica(const REC_DOCUMENTO& salvato, double data)
{
    bench::scegliFattura(salvato, false);
    PreparaModificaDdt::PREPARA_DAMODIFICARE();
    DOCUMENTO.DATA = data;
    PROSSIMO_NUMERO(registroDi(kDdtSede, data), false);
    DOCUMENTO.NUMERO = DOCUMENTO_APPOGGIO.NUMERO;
    RIEMPI_SPAZI_DOCUMENTO(DOCUMENTO);
    RIEMPI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_trasporto"), anni, d);
    bench::generaVendite(kAnniVendite, d.lotti, d.documenti, kRigheVendita);
    ::sync();
    NUMERAZIONE_UNICA = false;
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, kAnniVendite));

    const bench::UltimiGiorni giorni = bench::ultimiGiorni();
    std::vector<bench::Misura> misure = {
        {.nome = "DDT, 20 lines", .meseCorrente = true},
        {.nome = "into the year before", .meseCorrente = false},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        componiDdt(giorni.ultimo, d.lotti);
        const std::optional<REC_DOCUMENTO> salvato = banco.conferma(misure[0], true, pesa);
        const std::optional<REC_DOCUMENTO> daModificare =
            salvato ? bench::registrato(registroDi(kDdtSede, giorni.ultimo), salvato->ID) : std::nullopt;
        if (!daModificare)
            return;
        scegliPerModifica(*daModificare, giorni.annoPrima);
        banco.conferma(misure[1], true, pesa);
    });
    return misure;
}

void stampaObiettivi(const std::vector<bench::Misura>& uno, const std::vector<bench::Misura>& dieci)
{
    using bench::contro;
    std::printf("\ntargets (! = missed)\n");
    std::printf("%-22s | %-13s | %-21s | %-15s\n", "", "reads of one", "read/(1 MB + 4 changed)", "written/changed");
    std::printf("%-22s | %-13s | %-21s | %-15s\n", "operation", "<= 1  1x  10x", "<= 1   1x     10x",
                "<= 2  1x   10x");
    const auto letti = [](const bench::Misura& m) {
        return double(m.ultimo().letti) / (kLettiFissi + kLettiSuCambiati * double(m.cambiati));
    };
    for (std::size_t i = 0; i < uno.size(); ++i) {
        const bench::Misura& a = uno[i];
        const bench::Misura& b = dieci[i];
        const int la = a.ultimo().piuLetture;
        const int lb = b.ultimo().piuLetture;
        std::printf("%-22s | %7d%s %3d%s | %9s %9s | %9s %5s\n", a.nome, la, la <= 1 ? " " : "!", lb,
                    lb <= 1 ? " " : "!", qPrintable(contro(letti(a), 1)), qPrintable(contro(letti(b), 1)),
                    qPrintable(contro(a.scrittiSuCambiati(), 2)), qPrintable(contro(b.scrittiSuCambiati(), 2)));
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
