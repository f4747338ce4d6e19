// Measures the invoice search and the invoice line search (dati::RICERCA_FATTURE
// with its list and CSV of reports/UFAT_RICERCA, dati::RICERCA_DETTAGLI_FATTURE
// of reports/UFAT_RIC_DETTAGLI; no form, no page drawn) over five years of
// sales at 1x, three at 10x (five would take the run past a minute, most of it
// in removing their files; the ratio to the stream holds over three): each
// year 2,000 or 20,000 documents of 5 lines shared out among every register of
// sales invoices and credit notes (the accompanying invoices of the shop, of
// van sales and of two deposits among them), with their general data
// (generaVendite for the summaries), agents and sending states on them
// (generaAgentiSuiDocumenti) and their payments <id>.PGM (generaPagamenti).
// "Ricerca fatture e note di credito" runs over those years in date order:
// every register read, "DOCUMENTI.DAT" and "RIC_FATTURE.CSV" written (the list
// is laid out only when a page is drawn); the lines and payments of each
// document read in the first round, and after it only where they changed: the
// rounds after the first are compared with the floor of that work (each
// document's files checked by a stat, pavimentoRicerca), the first round is
// printed beside. The line search runs over the
// last year with nothing typed: every line listed, "RIC_DETT_FATTURE.CSV"
// written; what is left over its stream is the format's: two files of each
// document opened and read, a line of the list kept and a CSV row formatted for
// every line, so beside it the floor of that work (pavimentoDettagli).
//
// Target: each within twice the stream of the files it read, each whole once.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_ricerca_fatture [runs=5] [years=10]

#include "CartellaBench.h"
#include "PavimentoDocumenti.h"

#include "core/UCSV.h"
#include "core/UGLOBALI_DITTE.h"
#include "platform/files/DayCount.h"
#include "reports/UFAT_RICERCA.h"
#include "reports/UFAT_RIC_DETTAGLI.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAnni = 5;
constexpr int kAnni10x = 3;
constexpr int kRighe = 5;
constexpr int kArticoli = 500;
constexpr int kClienti = 200;
constexpr int kAgenti = 10;
constexpr std::int32_t kFattureENote = 21;
constexpr std::int32_t kDettagliFatture = 20;
const std::vector<std::int32_t> kDepositi = {1, 2};
const std::vector<std::int32_t> kFattureDepositi = {CODICE_DEPOSITO::SPACCIO, CODICE_DEPOSITO::TENTATA_VENDITA, 1, 2};

Periodo anni(int dal, int al)
{
    Periodo p;
    p.annoDal = dal;
    p.annoAl = al;
    p.dal = files::dayCountFromDate(QDate(dal, 1, 1));
    p.al = files::dayCountFromDate(QDate(al, 12, 31));
    return p;
}

// The floor of the search run again over documents it read before, in this file
// format: each register of the period's years read whole once, each document of the
// period checked to stand as it was (a stat of its lines file, and of its
// payments file when it has one), its CSV line made, and the work list and the
// CSV written plainly. In seconds.
double pavimentoRicerca(const Periodo& periodo, const dati::ModoRicercaFatture& modo)
{
    double secondi = 0;
    for (int anno = periodo.annoDal; anno <= periodo.annoAl; ++anno) {
        for (const dati::Registro& r : dati::REGISTRI_RICERCA(modo)) {
            const QString cartella = files::joinPath(files::joinPath(CARTELLA_BASE, QString::number(anno)), r.cartella);
            const auto stat = [&](std::int32_t id, const char* estensione) {
                struct stat st;
                return ::stat(QFile::encodeName(files::joinPath(cartella, QString::number(id) + QLatin1String(estensione))).constData(), &st) == 0;
            };
            secondi += bench::pavimentoElenco(
                {files::joinPath(cartella, QStringLiteral("REGISTRO.DAT"))},
                [&](const REC_DOCUMENTO& d) { return periodo.contiene(d.DATA); },
                [&](const REC_DOCUMENTO& d) {
                    stat(d.ID, ".DTT");
                    stat(d.ID, ".PGM");
                    return files::formatDayCount(d.DATA) + QLatin1Char(';') + QString::number(d.NUMERO) + QLatin1Char(';')
                           + d.RAGIONE_SOCIALE.text().trimmed() + QLatin1Char(';')
                           + QString::number(d.ID * 1.25, 'f', 2); // an amount, formatted
                },
                {.togliSpazi = false, .piuRecentiPrima = false});
        }
    }
    return secondi;
}

// The floor of the line search over 2026 with nothing typed: every register of
// sales invoices and credit notes of the year read whole once, each document
// with its lines and general data read, every line kept for the list (its
// document, its text in one growing buffer, its figures) and its CSV row made,
// the documents' work list and the CSV each written and renamed into place.
// The lines listed.
std::size_t pavimentoDettagli()
{
    const QStringList registri = bench::registriFattureDegliAnni(2026, 2026);
    struct Riga {
        std::uint32_t documento;
        std::size_t testo;
        double quantita, omaggi, prezzo, importo;
    };
    const Periodo anno = anni(2026, 2026);
    std::vector<REC_DOCUMENTO> documenti;
    std::vector<Riga> righe;
    std::string testi;
    std::string csv;
    bench::perOgniDocumento(
        registri, [&](const REC_DOCUMENTO& d) { return anno.contiene(d.DATA); }, {".DTT", ".DGD"},
        [&](const bench::DocumentoLetto& letto) {
            const REC_DOCUMENTO& d = letto.documento;
            const REC_DATI_DOCUMENTO g = bench::primoRecord<REC_DATI_DOCUMENTO>(letto.altri[0]);
            documenti.push_back(d);
            const double segno = d.TIPO >= 7 ? -1 : 1;
            bool prima = true;
            for (const REC_DETTAGLIO& r : letto.righe) {
                const double prezzo = r.PREZZO * (100 - r.SCONTO1) * (100 - r.SCONTO2) / 10000;
                Riga riga{std::uint32_t(documenti.size() - 1), testi.size(), segno * (r.QUANTITA - r.RESO),
                          segno * r.OMAGGI, prezzo, 0};
                riga.importo = riga.quantita * prezzo;
                testi.append(r.CODICE.trimmedBytes()).append(" ").append(r.LOTTO.trimmedBytes()).append(" ");
                testi.append(r.DESCRIZIONE.trimmedBytes()).append(" ").append(r.NOTE.trimmedBytes());
                bench::RigaCsv(csv)
                    .data(d.DATA)
                    .intero(d.NUMERO)
                    .testo(d.RAGIONE_SOCIALE.trimmedBytes())
                    .testo(d.DENOMINAZIONE_2.trimmedBytes())
                    .testo(d.PARTITA_IVA.trimmedBytes())
                    .testo(g.LOCALITA.trimmedBytes())
                    .testo(g.PROVINCIA.trimmedBytes())
                    .testo(std::string_view(testi).substr(riga.testo))
                    .numero(riga.quantita, 5)
                    .numero(riga.omaggi, 5)
                    .numero(riga.prezzo, 5)
                    .numero(riga.importo, 5)
                    .testo(prima ? g.NOTE.trimmedBytes() : std::string_view())
                    .testo(prima ? g.RIFERIMENTI.trimmedBytes() : std::string_view())
                    .fine();
                righe.push_back(riga);
                prima = false;
            }
        });
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_DOCUMENTI.DAT")), documenti);
    bench::writeRenamed(FILE_TEMP(QStringLiteral("PAVIMENTO_DETTAGLI.CSV")), csv.data(), csv.size());
    return righe.size();
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anniCartella, int giri)
{
    const int anniVendite = d.documenti > bench::kDimensioni[0].documenti ? kAnni10x : kAnni;
    const bench::CartellaGenerata cartella(QStringLiteral("bench_ricerca_fatture"), anniCartella, d);
    bench::generaDepositi(kDepositi);
    bench::generaVendite(anniVendite, kArticoli, d.documenti, kRighe, 4, false, kClienti, false, true, kFattureDepositi,
                         true, 0, true);
    bench::generaAgentiSuiDocumenti(anniVendite, kAgenti);
    bench::generaPagamenti(anniVendite);
    ::sync();
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anniCartella, 1));

    const Periodo tuttiGliAnni = anni(2026 - anniVendite + 1, 2026);
    const Periodo unAnno = anni(2026, 2026);
    dati::CriteriFatture perData;
    perData.perData = true;

    std::vector<bench::Misura> misure = {
        {.nome = "invoices and credit notes by date, five years (three at 10x)", .meseCorrente = true,
         .rapportoMassimo = 2},
        {.nome = "invoice lines, one year", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            FileCsv csv;
            const std::vector<dati::FatturaRicercata> trovate =
                dati::RICERCA_FATTURE(tuttiGliAnni, dati::MODO_RIC_FATTURE(kFattureENote), perData);
            dati::CSV_RICERCA_FATTURE(trovate, csv);
            csv.salva(QStringLiteral("RIC_FATTURE.CSV"));
            return !trovate.empty();
        }, pesa);
        bench::notaPavimento(misure[0], pavimentoRicerca(tuttiGliAnni, dati::MODO_RIC_FATTURE(kFattureENote)), pesa);
        banco.misura(misure[1], [&] {
            FileCsv csv;
            const dati::DettagliFatture trovati = dati::RICERCA_DETTAGLI_FATTURE(
                unAnno, dati::MODO_RIC_DETTAGLI(kDettagliFatture), {}, {}, csv);
            csv.salva(QStringLiteral("RIC_DETT_FATTURE.CSV"));
            return !trovati.righe.empty();
        }, pesa);
        // the first round's floor would not count: its time is the files learnt
        if (!pesa && (giri == 1 || misure[1].giri.size() > 1))
            bench::notaPavimento(misure[1], bench::pavimento([] { pavimentoDettagli(); }), pesa);
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
