// Measures the enquiries that read years of journals and registers, each as its
// confirmation runs it (the rows, the work files, the CSV saved and the list;
// the preview's drawing of the pages is not counted): the movement search of one
// deposit and of every deposit (stock/UPROD_RIC_MOVIMENTI, _TUTTI), the stock for
// a period (stock/UPROD_GIACENZE_PERIODO, UPROD_TUTTE_GIACENZE_PERIODO), the
// litres moved (stock/UPROD_RIC_LITRI) and the empties balance
// (stock/UPROD_VUOTI_SIT).
//
// The folder: ten years (or `years`) of the main warehouse's journal at the
// size of bench_registrazione (20,000 movements a year at 1x, 200,000 at 10x:
// genera), the journals of three deposits, the company shop (10000) and two of
// "MAGAZZINI.TAB" (1 and 2), a tenth of that each, of loads and unloads of
// several kinds (generaGiornali), and the sales of every year (generaVendite: as
// many documents as bench_registrazione's, of 5 lines, one article in four
// returnable) with the returns of empties. One article a lot, each with its
// default line.
//
// The operations, each on the newest year (01/01/2026 to 31/12/2026):
// - the movement search of the main warehouse for one article: its page with
//   the running stock, whose opening reads every journal from 2014;
// - the stock for a period of every product of the main warehouse, by lot: every
//   journal from 2014 counted, each row with its article's default line;
// - the same over the main warehouse and the three deposits, ticked;
// - the movement search over every deposit for one article;
// - the litres moved of every product in the main warehouse, the shop and the
//   deposits;
// - the empties balance of every customer: the year's sales registers with
//   their lines, and its returns.
// Target of each: within twice the stream of the files it read, each whole
// once, in the same round. Each also beside its floor, the same unavoidable
// work done by the simplest code: every movement of the journals it reads
// decoded once and its code compared (the searches) or its row found by its
// key (the period stock and the litres, with each row's default line read
// once: PavimentoGiornali.h); for the empties, each register's documents and
// their lines files read once and each line's row found by its key
// (pavimentoVuoti); and its files written once. BENCH_ROUNDS=1 prints every
// round.
//
// Usage: bench_ricerche_giacenze [runs=5] [years=10]

#include "CamminaRegistri.h"
#include "CartellaBench.h"
#include "RicercaBench.h"
#include "PavimentoGiornali.h"
#include "StreamedRead.h"
#include "support/Misure.h"

#include "core/UCSV.h"
#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "platform/files/DayCount.h"
#include "platform/files/KeyIndex.h"
#include "platform/files/Paths.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/TextEdit.h"
#include "stock/UPROD_GIACENZE_PERIODO.h"
#include "stock/UPROD_RIC_LITRI.h"
#include "stock/UPROD_RIC_MOVIMENTI.h"
#include "stock/UPROD_RIC_MOVIMENTI_TUTTI.h"
#include "stock/UPROD_TUTTE_GIACENZE_PERIODO.h"
#include "stock/UKIT_VUOTI.h"
#include "stock/UPROD_VUOTI_SIT.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The deposits besides the main warehouse: the company shop and two of "MAGAZZINI.TAB".
constexpr std::int32_t kDepositiElenco[] = {1, 2};
// A deposit's journal holds this fraction of the main warehouse's movements.
constexpr int kFrazioneDeposito = 10;
constexpr int kRigheVendita = 5;
// The article searched: one of the lots of every size.
const QString kArticolo = QStringLiteral("ART000123");

// A search's floor, the work any program must do for it in this file format:
// every movement of the journals decoded once and its code compared with the
// code sought, the article's movements of the year kept with the running
// stock, and a CSV line of each written as a new file. In seconds.
double pavimentoRicerca(const QStringList& percorsi, const std::string& codice, std::vector<char>& blocco)
{
    return bench::seconds([&] {
        const double dal = files::dayCountFromDate(QDate(2026, 1, 1));
        std::vector<REC_ARTICOLO> righe;
        double giacenza = 0;
        for (const QString& p : percorsi) {
            bench::forEachRecord<REC_ARTICOLO>(p, blocco, [&](const REC_ARTICOLO& m) {
                if (m.CODICE.trimmedBytes() != codice)
                    return;
                const double q = dati::VERSO_MOVIMENTO(m) == TIPO_CARICO::CARICO ? m.QUANTITA : -m.QUANTITA;
                if (m.DATA < dal) {
                    giacenza += q;
                    return;
                }
                righe.push_back(m);
                righe.back().VALORE1 = giacenza += q;
            });
        }
        std::string csv;
        char riga[256];
        for (const REC_ARTICOLO& r : righe) {
            const std::string_view lotto = r.LOTTO.trimmedBytes();
            const int n = std::snprintf(riga, sizeof riga, "%.0f;%.5f;%s;%.*s;%.5f\r\n", r.DATA, r.QUANTITA,
                                        codice.c_str(), int(lotto.size()), lotto.data(), r.VALORE1);
            csv.append(riga, static_cast<std::size_t>(std::clamp(n, 0, int(sizeof riga) - 1)));
        }
        bench::writeRenamed(FILE_TEMP(QStringLiteral("RIC_MOVIMENTI.CSV")), csv.data(), csv.size());
    });
}

// The empties balance's floor, the work any program must do for it in this
// file format: each register of the year's sales that sends empties out read
// whole once, the lines file of each of its documents of the sale causale read
// once, each line's code found among the returnable articles and its quantity
// summed into the row of its empties code and customer found by that key; the
// year's returns summed into theirs; the rows put in the order of their code,
// and written as the balance's work file and as a CSV line each, both new files
// renamed into place. In seconds.
double pavimentoVuoti(const std::vector<REC_ARTICOLO>& articoli, std::vector<char>& blocco)
{
    std::vector<char> bloccoRighe; // the register's block is in use meanwhile
    return bench::seconds([&] {
        const double dal = files::dayCountFromDate(QDate(2026, 1, 1));
        const double al = files::dayCountFromDate(QDate(2026, 12, 31));
        files::KeyIndex perCodice;
        for (std::size_t i = 0; i < articoli.size(); ++i)
            perCodice.insert(articoli[i].CODICE.trimmedBytes(), i);
        files::KeyIndex perChiave;
        std::vector<REC_ARTICOLO> righe;
        const auto riga = [&](std::string_view codice, std::int32_t cliente, const REC_ARTICOLO& prima) -> REC_ARTICOLO& {
            char chiave[64];
            std::memcpy(chiave, &cliente, sizeof cliente);
            const std::size_t n = std::min(codice.size(), sizeof chiave - sizeof cliente);
            std::memcpy(chiave + sizeof cliente, codice.data(), n);
            const auto [posto, nuova] = perChiave.insert({chiave, sizeof cliente + n}, righe.size());
            if (nuova) {
                righe.push_back(prima);
                righe.back().ID_RIFERIMENTO = cliente;
                righe.back().DATA = righe.back().VALORE1 = 0;
            }
            return righe[posto];
        };
        const QString anno = files::joinPath(CARTELLA_BASE, QStringLiteral("2026"));
        for (const dati::Registro& registro : dati::REGISTRI_VUOTI()) {
            const QString cartella = files::joinPath(anno, registro.cartella);
            const double segno = registro.tipo == 7 ? -1 : 1; // the credit notes give back
            const auto tiene = [&](const REC_DOCUMENTO& d) {
                return d.CAUSALE == 0 && d.DATA >= dal && d.DATA <= al;
            };
            bench::righeDeiDocumenti(cartella, blocco, bloccoRighe, tiene,
                                     [&](const REC_DOCUMENTO& d, const REC_DETTAGLIO& r) {
                const std::size_t articolo = perCodice.find(r.CODICE.trimmedBytes());
                if (articolo == files::KeyIndex::npos)
                    return;
                const REC_ARTICOLO& a = articoli[articolo];
                riga(a.LOTTO.trimmedBytes(), d.CODICE_DITTA, a).DATA += segno * (r.QUANTITA + r.OMAGGI - r.RESO);
            });
        }
        bench::forEachRecord<REC_ARTICOLO>(FILE_VUOTI(QStringLiteral("2026")), blocco, [&](const REC_ARTICOLO& reso) {
            if (reso.DATA >= dal && reso.DATA <= al)
                riga(reso.CODICE.trimmedBytes(), reso.ID_RIFERIMENTO, reso).VALORE1 += reso.QUANTITA;
        });
        std::stable_sort(righe.begin(), righe.end(), [](const REC_ARTICOLO& a, const REC_ARTICOLO& b) {
            return a.LOTTO.trimmedBytes() < b.LOTTO.trimmedBytes();
        });
        std::string csv;
        char testo[256];
        for (const REC_ARTICOLO& r : righe) {
            const std::string_view codice = r.LOTTO.trimmedBytes();
            const std::string_view descrizione = r.DESCRIZIONE.trimmedBytes();
            const int n = std::snprintf(testo, sizeof testo, "%d;%.*s;%.3f;%.3f;%.3f;%.*s\r\n", r.ID_RIFERIMENTO,
                                        int(codice.size()), codice.data(), r.DATA, r.VALORE1, r.DATA - r.VALORE1,
                                        int(descrizione.size()), descrizione.data());
            csv.append(testo, static_cast<std::size_t>(std::clamp(n, 0, int(sizeof testo) - 1)));
        }
        bench::writeRenamed(PERCORSO_RIGHE_VUOTI(), righe);
        bench::writeRenamed(FILE_TEMP(QStringLiteral("SIT_VUOTI.CSV")), csv.data(), csv.size());
    });
}

// A search form confirmed without its preview, for the period of the newest year.
template <class F>
class Confermata : public bench::RicercaConfermata<F> {
public:
    bool prepara() { return bench::RicercaConfermata<F>::prepara(1); }
};

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int anni, int giri)
{
    const bench::CartellaGenerata cartella(QStringLiteral("bench_ricerche_giacenze"), anni, d);
    const int movimentiDeposito = d.movimenti / kFrazioneDeposito;
    // genera's journal of the shop has as many movements as the main warehouse's: replaced.
    bench::generaGiornali(CODICE_DEPOSITO::SPACCIO, anni, movimentiDeposito, d.lotti);
    for (const std::int32_t deposito : kDepositiElenco)
        bench::generaGiornali(deposito, anni, movimentiDeposito, d.lotti);
    bench::generaDepositi({std::begin(kDepositiElenco), std::end(kDepositiElenco)});
    bench::generaVendite(anni, d.lotti, d.documenti, kRigheVendita);
    std::printf("deposits 10000, 1 and 2: %s movements a year each\n", qPrintable(bench::migliaia(movimentiDeposito)));
    ::sync();
    // Nothing of the data changes: only the work files and the CSVs of the temporary folder.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(anni, 1));

    Confermata<TFPROD_RIC_MOVIMENTI> ricerca;
    ricerca.show();
    ricerca.CODICE->setText(kArticolo);
    Confermata<TFPROD_GIACENZE_PERIODO> giacenze;
    giacenze.show();
    Confermata<TFPROD_TUTTE_GIACENZE_PERIODO> tutteGiacenze;
    tutteGiacenze.show();
    tutteGiacenze.ELENCO->setAllChecked(false);
    // the shop and the two deposits; not the van sales nor the goods set aside
    for (int i = 0; i < tutteGiacenze.ELENCO->count(); ++i) {
        const QString nome = tutteGiacenze.ELENCO->itemText(i);
        tutteGiacenze.ELENCO->setChecked(i, nome.startsWith(QStringLiteral("SPACCIO"))
                                                || nome.startsWith(QStringLiteral("DEPOSITO")));
    }
    Confermata<TFPROD_RIC_MOVIMENTI_TUTTI> ricercaTutti;
    ricercaTutti.show();
    ricercaTutti.CODICE->setText(kArticolo);
    Confermata<TFPROD_RIC_LITRI> litri;
    litri.show();
    Confermata<TFPROD_VUOTI_SIT> vuoti;
    vuoti.show();
    std::vector<char> blocco;
    // the returnable articles, as the empties form reads them when shown
    const std::vector<REC_ARTICOLO> articoliVuoti = dati::CREA_CODIFICHE_VUOTI(true);

    std::vector<bench::Misura> misure = {
        {.nome = "search, one article", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "period stock, all", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "period stock, 4 dep.", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "search, all deposits", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "litres, a year", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "empties, a year", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
    };
    bench::eseguiGiri(giri, [&](bool pesa) {
        const auto misura = [&](bench::Misura& m, auto& form, auto esito) {
            if (!form.prepara()) {
                std::printf("  %s: the criteria were refused\n", m.nome);
                return;
            }
            banco.misura(m, [&] { return form.conferma() && esito(form); }, pesa);
        };
        misura(misure[0], ricerca, [](auto& f) { return f.elenco() && !f.elenco()->righe.empty(); });
        misura(misure[1], giacenze, [&](auto& f) { return f.elenco() && int(f.elenco()->righe.size()) == d.lotti; });
        misura(misure[2], tutteGiacenze,
               [&](auto& f) { return f.elenco() && int(f.elenco()->righe.size()) == d.lotti; });
        misura(misure[3], ricercaTutti, [](auto& f) { return f.elenco() && !f.elenco()->righe.empty(); });
        misura(misure[4], litri, [](auto& f) { return f.elenco() && !f.elenco()->righe.empty(); });
        misura(misure[5], vuoti, [](auto& f) { return f.elenco() && !f.elenco()->righe.empty(); });
        // the floors, each of the files its operation read
        const std::string codice = kArticolo.toStdString();
        const std::vector<std::int32_t> principale = {CODICE_DEPOSITO::PRINCIPALE};
        const std::vector<std::int32_t> quattro = {CODICE_DEPOSITO::SPACCIO, 1, 2, CODICE_DEPOSITO::PRINCIPALE};
        const std::vector<std::int32_t> tutti = {CODICE_DEPOSITO::PRINCIPALE, CODICE_DEPOSITO::SPACCIO, 1, 2};
        const int primo = dati::PRIMO_ANNO_GIORNALI;
        const auto ogni = [](const REC_ARTICOLO&) { return true; };
        // the litres count the own beer and its packs moved in or out
        const auto birra = [](const REC_ARTICOLO& m) {
            const char verso = dati::VERSO_MOVIMENTO(m);
            return (m.TIPO_ARTICOLO == TIPO_ARTICOLO::BF || m.TIPO_ARTICOLO == TIPO_ARTICOLO::CB)
                   && (verso == TIPO_CARICO::CARICO || verso == TIPO_CARICO::SCARICO);
        };
        bench::notaPavimento(misure[0], pavimentoRicerca(bench::giornali(primo, principale), codice, blocco), pesa);
        bench::notaPavimento(misure[1],
                             bench::pavimentoConteggio(bench::giornali(primo, principale), {.perLotto = true}, ogni),
                             pesa);
        bench::notaPavimento(misure[2], bench::pavimentoConteggio(bench::giornali(primo, quattro), {}, ogni), pesa);
        bench::notaPavimento(misure[3], pavimentoRicerca(bench::giornali(2026, tutti), codice, blocco), pesa);
        bench::notaPavimento(misure[4],
                             bench::pavimentoConteggio(bench::giornali(2026, tutti),
                                                       {.composizioni = true,
                                                        .lavoro = QStringLiteral("LITRI.DAT"),
                                                        .csv = QStringLiteral("MOV_LITRI.CSV"),
                                                        .righeDettaglio = true},
                                                       birra),
                             pesa);
        bench::notaPavimento(misure[5], pavimentoVuoti(articoliVuoti, blocco), pesa);
    });
    for (QWidget* f : std::initializer_list<QWidget*>{&ricerca, &giacenze, &tutteGiacenze, &ricercaTutti, &litri, &vuoti})
        f->hide();
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    // The enquiries are forms: drawn off screen.
    return bench::misuraFormControObiettivi(argc, argv, 1, esegui);
}
