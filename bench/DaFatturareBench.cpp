// Measures the search of the transport documents not yet invoiced
// (sales/UDOC_RIC_DA_FATTURARE) over ten years, as its confirmation runs it: the
// registers "XAB", "DDT" and every deposit's DDT_<code> of each year read, the
// lines <id>.DTT and the general data <id>.DGD of each document listed, the
// work file "DOCUMENTI.DAT", the CSV saved and the report made (its pages are
// not drawn).
//
// The folder: ten years (or `years`) of sales at the sizes of
// bench_registrazione (generaVendite: 2,000 or 20,000 documents of 5 lines a
// year, shared among "DDT", "FATTURE_ACC" and "NOTE_CREDITO", causale 0 and none
// invoiced, so every DDT is listed), with two deposits in "MAGAZZINI.TAB".
// Target: within twice the stream of the files it read, each whole once, in the
// same round, and within twice its floor beside (pavimentoDaFatturare). BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_da_fatturare [runs=5] [years=10]

#include "CartellaBench.h"
#include "RicercaBench.h"
#include "StreamedRead.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "sales/UDOC_RIC_DA_FATTURARE.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::int32_t kDepositiElenco[] = {1, 2};
constexpr int kRigheVendita = 5;

// The floor of the search in this file format, done by the simplest code: each
// year's registers "XAB", "DDT" and every deposit's read whole once; of each
// transport document of a sale not invoiced its lines read whole once and
// summed (taxable and VAT), its general data read for its town; the documents
// written as the work file, a CSV line each, both new files put in place of the
// ones before as the program puts its own, which stand on the disk as the
// program's do. In seconds: the quickest of three runs.
double pavimentoDaFatturare(int anni)
{
    const QStringList scritti = {FILE_TEMP(QStringLiteral("PAVIMENTO_DOCUMENTI.DAT")),
                                 FILE_TEMP(QStringLiteral("PAVIMENTO_DOCUMENTI.CSV"))};
    QStringList registri = {QStringLiteral("XAB"), QStringLiteral("DDT")};
    for (const std::int32_t deposito : kDepositiElenco)
        registri << QStringLiteral("DDT_%1").arg(deposito);
    std::vector<char> blocco;
    std::vector<char> piccolo;
    return bench::floorSeconds(scritti, [&] {
        std::vector<REC_DOCUMENTO> trovati;
        std::string csv;
        char riga[512];
        for (int anno = 2026; anno > 2026 - anni; --anno) {
            const QString cartellaAnno = files::joinPath(CARTELLA_BASE, QString::number(anno));
            for (const QString& registro : registri) {
                const QString cartella = files::joinPath(cartellaAnno, registro);
                const std::size_t primo = trovati.size();
                bench::forEachRecord<REC_DOCUMENTO>(files::joinPath(cartella, NOME_REGISTRO), blocco,
                                                    [&](const REC_DOCUMENTO& d) {
                    if ((d.CAUSALE == 0 || d.CAUSALE == 1) && d.NUMERO_COLLEGATO == 0)
                        trovati.push_back(d);
                });
                for (std::size_t i = primo; i < trovati.size(); ++i) {
                    REC_DOCUMENTO& d = trovati[i];
                    const QString id = QString::number(d.ID);
                    double imponibile = 0;
                    double iva = 0;
                    bench::forEachRecord<REC_DETTAGLIO>(files::joinPath(cartella, id + QStringLiteral(".DTT")),
                                                        piccolo, [&](const REC_DETTAGLIO& r) {
                        const double importo = (r.QUANTITA - r.RESO) * r.PREZZO * (1 - r.SCONTO1 / 100)
                                               * (1 - r.SCONTO2 / 100);
                        imponibile += importo;
                        iva += importo * r.ALIQUOTA_IVA / 100;
                    });
                    d.SCADENZA_RATA_1 = imponibile + iva;
                    d.SCADENZA_RATA_2 = imponibile;
                    d.SCADENZA_RATA_3 = iva;
                    REC_DATI_DOCUMENTO g{};
                    bool letto = false;
                    bench::forEachRecord<REC_DATI_DOCUMENTO>(files::joinPath(cartella, id + QStringLiteral(".DGD")),
                                                             piccolo, [&](const REC_DATI_DOCUMENTO& r) {
                        if (!letto)
                            g = r;
                        letto = true;
                    });
                    char data[10];
                    files::formatDayCountDigits(d.DATA, data);
                    const std::string_view nome = d.RAGIONE_SOCIALE.trimmedBytes();
                    const std::string_view seconda = d.DENOMINAZIONE_2.trimmedBytes();
                    const std::string_view piva = d.PARTITA_IVA.trimmedBytes();
                    const std::string_view localita = g.LOCALITA.trimmedBytes();
                    const std::string_view provincia = g.PROVINCIA.trimmedBytes();
                    const int n = std::snprintf(
                        riga, sizeof riga, "%.10s;%d;%.*s %.*s %.*s %.*s %.*s;%.2f;%.2f;%.2f\r\n", data, d.NUMERO,
                        int(nome.size()), nome.data(), int(seconda.size()), seconda.data(), int(piva.size()),
                        piva.data(), int(localita.size()), localita.data(), int(provincia.size()), provincia.data(),
                        d.SCADENZA_RATA_1, d.SCADENZA_RATA_2, d.SCADENZA_RATA_3);
                    csv.append(riga, static_cast<std::size_t>(std::clamp(n, 0, int(sizeof riga) - 1)));
                }
            }
        }
        bench::writeSwapped(scritti[0], trovati);
        bench::writeSwapped(scritti[1], csv.data(), csv.size());
    });
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_da_fatturare"), anni, d);
    bench::generaDepositi({std::begin(kDepositiElenco), std::end(kDepositiElenco)});
    bench::generaVendite(anni, d.lotti, d.documenti, kRigheVendita);
    ::sync();

    bench::RicercaConfermata<TFDOC_RIC_DA_FATTURARE> ricerca;
    return bench::misuraRicerca(ricerca, "not invoiced, years", anni, giri,
                                [&](const report::ReportJob* stampa) {
                                    return stampa != nullptr && !ricerca.documenti().empty();
                                },
                                [&] { return pavimentoDaFatturare(anni); });
}

} // namespace

int main(int argc, char** argv)
{
    // The search is a form: drawn off screen.
    return bench::misuraFormControObiettivi(argc, argv, 1, esegui);
}
