// Measures the stock lists and valuations that only read (stock/UPROD_VALORE_MAG_ACQUISTI,
// UPROD_GIACENZE_P_CONTI, UPROD_SOTTO_SCORTA, UPROD_VALORE_MAGAZZINO) at the two
// sizes of bench_registrazione, on a data folder of their own: the main
// warehouse's stock file of one lot for each article (2,000 or 20,000 articles:
// raw materials, packaging materials, own beer, bought goods and packs by turns,
// one lot in 50 exhausted), the stock files of the shop, of the van sales, of two
// deposits of "MAGAZZINI.TAB" and of the goods set aside for orders, each holding
// a lot of every saleable article; each article's default line (its class, an
// average cost, a minimum stock, its purchase and sales categories among 40 each
// of "CAT_COSTI.TAB" and "CAT_RICAVI.TAB", its container); the price list
// "LISTINO_BAR_G.DAT" of the category "BAR" of "CATLISTINI.TAB", a price for
// every saleable article; and six years of purchase registers ("ACQ_CARDDT" to
// "ACQ_DIVERSI", generaAcquisti: 2,000 documents of 10 lines a year) that bought
// every article but the last one in 20, whose lots are then valued at their
// average cost.
//
// Each operation is what the form's confirmation computes before the preview
// opens: the rows, its list (ElencoStock) and its CSV saved into the temporary
// folder; the pages are not drawn:
// - the purchase valuation of every raw and packaging material (RTIPO "Tutti"):
//   each lot priced from the registers of this year and the five before;
// - the stock per account category of every deposit (-100, every class);
// - the articles below their minimum stock, every deposit ticked;
// - the sales valuation of every deposit (-100) at the list "BAR": the
//   default option (every saleable class), and the bottles only, which reads
//   the articles' default lines for their container.
// Target of each: within twice the stream of the files it read (each whole,
// once). The valuations write their summary work file and their CSV beside
// reading: the same work done by the simplest code (each lot decoded once, the
// two files written once; for the bottles, each code's default line read once;
// for the purchase valuation, every register and lines file of the six years
// read once, each line offered to the lots of its code) is their floor,
// printed beside their ratio.
// BENCH_ROUNDS=1 prints every round.
//
// Usage: bench_valori_giacenze [runs=5]

#include "CamminaRegistri.h"
#include "CartellaBench.h"

#include "core/UCSV.h"
#include "core/UGLOBALI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/KeyIndex.h"
#include "platform/files/Paths.h"
#include "StreamedRead.h"
#include "support/Misure.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/UKIT_VALORI.h"
#include "stock/UPROD_GIACENZE_P_CONTI.h"
#include "stock/UPROD_SOTTO_SCORTA.h"
#include "stock/UPROD_VALORE_MAGAZZINO.h"
#include "stock/UPROD_VALORE_MAG_ACQUISTI.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kAnniAcquisti = 6;
constexpr int kDocumentiAcquisto = 2000; // a year, in all its registers
constexpr int kRigheAcquisto = 10;
// One article in this many was never bought: its lots are valued at its average cost.
constexpr int kOgniMaiAcquistato = 20;
// One lot in this many of the main warehouse is exhausted.
constexpr int kOgniEsaurito = 50;
constexpr int kCategorie = 40; // of costs and of revenues each
const QString kCategoriaListino = QStringLiteral("BAR");
// The deposits of "MAGAZZINI.TAB".
const std::vector<std::int32_t> kDepositiUtente = {1, 2};

// The class of the article i: raw material, packaging, own beer (bottles and kegs
// by turns), bought goods and packs by turns.
std::int32_t classe(int i)
{
    switch (i % 4) {
    case 0:
        return TIPO_ARTICOLO::MP;
    case 1:
        return TIPO_ARTICOLO::CN;
    case 2:
        return TIPO_ARTICOLO::BF;
    default:
        return (i / 4) % 2 ? TIPO_ARTICOLO::PF : TIPO_ARTICOLO::CB;
    }
}

bool vendibile(int i)
{
    const std::int32_t c = classe(i);
    return c == TIPO_ARTICOLO::PF || c == TIPO_ARTICOLO::BF || c == TIPO_ARTICOLO::CB;
}

// The lot of the article i in the main warehouse (the lot of the purchase
// registers' oldest year) or in another deposit.
REC_ARTICOLO lottoDi(int i, bool principale)
{
    REC_ARTICOLO r = bench::lotto(i);
    r.TIPO_ARTICOLO = classe(i);
    r.UNITA_MISURA.setBytes(classe(i) == TIPO_ARTICOLO::MP ? "KG" : "PZ");
    r.UNITA_MISURA.fillBlanks();
    r.QUANTITA = principale ? (i % kOgniEsaurito == 7 ? 0 : 200 + i % 1000) : 10 + i % 90;
    return r;
}

REC_DETTAGLIO rigaPredefinita(int i)
{
    const REC_ARTICOLO a = bench::lotto(i);
    REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
    r.TIPO_ARTICOLO = classe(i);
    r.CODICE.setBytes(a.CODICE.trimmedBytes());
    r.DESCRIZIONE.setText(QStringLiteral("Articolo %1").arg(i));
    r.UNITA_MISURA.setBytes(classe(i) == TIPO_ARTICOLO::MP ? "KG" : "PZ");
    r.PREZZO = 2.5 + (i % 10) / 4.0;  // the average cost
    r.SCORTA_MINIMA = 300 * (i % 5); // none for one article in five
    // every class meets every category of its side
    r.CONTO_ACQUISTI = 5 + ((i / 4) % kCategorie + 1) / 10000.0;
    r.CONTO_VENDITE = 7 + ((i / 4) % kCategorie + 1) / 10000.0;
    r.TIPO_CONTENITORE = (i / 4) % 2;
    r.ALIQUOTA_IVA = 22;
    dati::RIEMPI(r);
    return r;
}

std::vector<REC_TABELLA> categorie(int mastro, const QString& nome)
{
    std::vector<REC_TABELLA> tabella;
    for (int c = 1; c <= kCategorie; ++c) {
        REC_TABELLA t = dati::nuovo<REC_TABELLA>();
        t.ID = c;
        t.DOUBL[0] = mastro + c / 10000.0;
        t.STR200.setText(QStringLiteral("%1 %2").arg(nome).arg(c));
        tabella.push_back(dati::padded(t));
    }
    return tabella;
}

QByteArray datiGen(const char* nome)
{
    return QFile::encodeName(files::joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(nome)));
}

// What the lists expect of the generated folder.
struct Attesi {
    std::size_t lottiAcquisti = 0; // lots of raw and packaging materials in stock
    std::size_t codiciVendita = 0; // saleable codes in stock
    std::size_t bottiglie = 0;     // of which own beer in bottles
};

// The folder described at the top, the data files written straight to the disk.
Attesi generaValori(int articoli)
{
    Attesi attesi;
    std::vector<REC_ARTICOLO> codifiche, principale, deposito;
    std::vector<REC_DETTAGLIO> listino;
    for (int i = 0; i < articoli; ++i) {
        REC_ARTICOLO a = lottoDi(i, true);
        principale.push_back(a);
        const bool inGiacenza = a.QUANTITA != 0;
        if (!vendibile(i) && inGiacenza)
            ++attesi.lottiAcquisti;
        if (vendibile(i)) {
            deposito.push_back(lottoDi(i, false));
            ++attesi.codiciVendita;
            if (classe(i) == TIPO_ARTICOLO::BF && (i / 4) % 2 == 0)
                ++attesi.bottiglie;
            REC_DETTAGLIO prezzo = rigaPredefinita(i);
            prezzo.ID = static_cast<std::int32_t>(listino.size()) + 1;
            prezzo.PREZZO_F1 = 3 + (i % 7) / 2.0;
            listino.push_back(prezzo);
        }
        a.LOTTO.blank();
        codifiche.push_back(a);
        bench::scrivi(QFile::encodeName(FILE_DESCRIZIONE(a.ID)), std::vector<REC_DETTAGLIO>{rigaPredefinita(i)});
    }
    bench::scrivi(QFile::encodeName(FILE_CODIFICHE()), codifiche);
    bench::scrivi(QFile::encodeName(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE)), principale);
    std::vector<std::int32_t> altri = {CODICE_DEPOSITO::SPACCIO, CODICE_DEPOSITO::TENTATA_VENDITA,
                                       CODICE_DEPOSITO::ORDINI};
    altri.insert(altri.end(), kDepositiUtente.begin(), kDepositiUtente.end());
    for (const std::int32_t codice : altri)
        bench::scrivi(QFile::encodeName(FILE_GIACENZE(codice)), deposito);
    bench::generaDepositi(kDepositiUtente);

    REC_TABELLA categoria = dati::nuovo<REC_TABELLA>();
    std::vector<REC_TABELLA> categorieListini;
    for (const char* nome : {"BAR", "INGROSSO", "PUB"}) {
        categoria.ID = static_cast<std::int32_t>(categorieListini.size()) + 1;
        categoria.STR200.setText(QString::fromLatin1(nome));
        categorieListini.push_back(dati::padded(categoria));
    }
    bench::scrivi(datiGen("CATLISTINI.TAB"), categorieListini);
    bench::scrivi(QFile::encodeName(*listini::PERCORSO_LISTINO_CATEGORIA(kCategoriaListino)), listino);
    bench::scrivi(datiGen("CAT_COSTI.TAB"), categorie(5, QStringLiteral("Acquisti di")));
    bench::scrivi(datiGen("CAT_RICAVI.TAB"), categorie(7, QStringLiteral("Vendite di")));

    bench::generaAcquisti(dati::REGISTRI_VALORE_ACQUISTI, kAnniAcquisti, articoli - articoli / kOgniMaiAcquistato,
                          kDocumentiAcquisto, kRigheAcquisto);
    std::printf("stock: %s articles, each its default line; %s lots in the main warehouse, %s in each of 5 other "
                "deposits; a price list of %s rows\n",
                qPrintable(bench::migliaia(articoli)), qPrintable(bench::migliaia(articoli)),
                qPrintable(bench::migliaia(static_cast<std::int64_t>(deposito.size()))),
                qPrintable(bench::migliaia(static_cast<std::int64_t>(listino.size()))));
    return attesi;
}

// The sales valuation's floor: the work it cannot be spared done by the simplest
// code. Every lot of the stock files decoded once, the saleable ones in stock
// summed per code (with `bottiglie`, the own beer's whose article's default
// line, read once per code, names the bottle as container); the list's first
// price of each code; the rows written as the summary work file and as a CSV
// line each (code, description, quantity, price, value), both new files renamed
// into place.
std::size_t pavimentoValoreVendite(const std::vector<QString>& giacenze, const QString& listino,
                                   std::vector<char>& blocco, bool bottiglie = false)
{
    files::KeyIndex idArticoli;
    std::vector<std::int32_t> ids;
    if (bottiglie) {
        bench::forEachRecord<REC_ARTICOLO>(FILE_CODIFICHE(), blocco, [&](const REC_ARTICOLO& a) {
            if (idArticoli.insert(a.CODICE.trimmedBytes(), ids.size()).second)
                ids.push_back(a.ID);
        });
    }
    // an article without a default line stands in a bottle, as a blank line says
    std::vector<char> bloccoRiga; // the stock file's block is in use meanwhile
    const auto inBottiglia = [&](std::string_view codice) {
        const std::size_t articolo = idArticoli.find(codice);
        if (articolo == files::KeyIndex::npos)
            return false;
        std::optional<bool> bottiglia;
        bench::forEachRecord<REC_DETTAGLIO>(FILE_DESCRIZIONE(ids[articolo]), bloccoRiga, [&](const REC_DETTAGLIO& d) {
            if (!bottiglia)
                bottiglia = d.TIPO_CONTENITORE == 0;
        });
        return bottiglia.value_or(true);
    };
    std::vector<REC_ARTICOLO> righe;
    std::unordered_map<std::string, std::size_t> perCodice;
    std::unordered_map<std::string, bool> valutati;
    for (const QString& percorso : giacenze) {
        bench::forEachRecord<REC_ARTICOLO>(percorso, blocco, [&](const REC_ARTICOLO& lotto) {
            const std::int32_t c = lotto.TIPO_ARTICOLO;
            const bool classe = bottiglie ? c == TIPO_ARTICOLO::BF
                                          : c == TIPO_ARTICOLO::PF || c == TIPO_ARTICOLO::BF || c == TIPO_ARTICOLO::CB;
            if (!classe || std::fabs(lotto.QUANTITA) <= GIACENZA_MINIMA_VALORI)
                return;
            std::string codice(lotto.CODICE.trimmedBytes());
            if (bottiglie) {
                auto valutato = valutati.find(codice);
                if (valutato == valutati.end())
                    valutato = valutati.emplace(codice, inBottiglia(codice)).first;
                if (!valutato->second)
                    return;
            }
            const auto [riga, nuova] = perCodice.try_emplace(std::move(codice), righe.size());
            if (nuova)
                righe.push_back(lotto);
            else
                righe[riga->second].QUANTITA += lotto.QUANTITA;
        });
    }
    std::unordered_map<std::string, double> prezzi;
    bench::forEachRecord<REC_DETTAGLIO>(listino, blocco, [&](const REC_DETTAGLIO& r) {
        prezzi.try_emplace(std::string(r.CODICE.trimmedBytes()), r.PREZZO_F1);
    });
    std::string csv;
    char riga[512];
    for (REC_ARTICOLO& r : righe) {
        const auto prezzo = prezzi.find(std::string(r.CODICE.trimmedBytes()));
        r.DATA = prezzo == prezzi.end() ? 0 : prezzo->second;
        r.VALORE1 = r.QUANTITA * r.DATA;
        const std::string_view codice = r.CODICE.trimmedBytes();
        const std::string_view descrizione = r.DESCRIZIONE.trimmedBytes();
        const int n = std::snprintf(riga, sizeof riga, "%.*s;%.*s;%.2f;%.2f;%.2f\r\n", int(codice.size()),
                                    codice.data(), int(descrizione.size()), descrizione.data(), r.QUANTITA, r.DATA,
                                    r.VALORE1);
        csv.append(riga, static_cast<std::size_t>(std::clamp(n, 0, int(sizeof riga) - 1)));
    }
    bench::writeRenamed(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")), reinterpret_cast<const char*>(righe.data()),
                      righe.size() * sizeof(REC_ARTICOLO));
    bench::writeRenamed(FILE_TEMP(QStringLiteral("VALORI.CSV")), csv.data(), csv.size());
    return righe.size();
}

// The purchase valuation's floor: the work it cannot be spared done by the
// simplest code. Every lot of the main warehouse decoded once, the raw and
// packaging materials in stock kept and found by their code; every register of
// the six years' purchases and each of its documents' lines files read once,
// each line's code looked up and the line offered to the lots of that code as
// the valuation's rule takes it; for a lot no line priced, its article's
// average cost from its default line (the articles read once); the rows
// written as the summary work file and as a CSV line each, both new files
// renamed into place. Gives the rows.
std::size_t pavimentoValoreAcquisti(int anno, std::vector<char>& blocco)
{
    struct Lotto {
        REC_ARTICOLO riga;
        std::size_t prossimo = files::KeyIndex::npos; // the next lot of its code
        double prezzo = 0;
        double ripiego = 0;
        std::size_t trovatoIn = files::KeyIndex::npos;
        bool finito = false;
    };
    std::vector<Lotto> lotti;
    files::KeyIndex perCodice;
    std::vector<std::size_t> ultimo;
    bench::forEachRecord<REC_ARTICOLO>(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), blocco, [&](const REC_ARTICOLO& l) {
        if ((l.TIPO_ARTICOLO != TIPO_ARTICOLO::MP && l.TIPO_ARTICOLO != TIPO_ARTICOLO::CN)
            || std::fabs(l.QUANTITA) <= GIACENZA_MINIMA_VALORI)
            return;
        const auto [codice, nuovo] = perCodice.insert(l.CODICE.trimmedBytes(), ultimo.size());
        if (nuovo)
            ultimo.push_back(lotti.size());
        else
            lotti[std::exchange(ultimo[codice], lotti.size())].prossimo = lotti.size();
        lotti.push_back({l});
    });
    // the first lot of each code, by its code's place
    std::vector<std::size_t> primo(ultimo.size(), files::KeyIndex::npos);
    for (std::size_t i = lotti.size(); i-- > 0;)
        primo[perCodice.find(lotti[i].riga.CODICE.trimmedBytes())] = i;

    std::vector<char> bloccoRighe; // the register's block is in use meanwhile
    std::size_t documento = 0;
    for (int a = anno; a > anno - kAnniAcquisti; --a) {
        const QString cartellaAnno = files::joinPath(CARTELLA_BASE, QString::number(a));
        for (const std::int32_t tipo : dati::REGISTRI_VALORE_ACQUISTI) {
            const QString cartella = files::joinPath(cartellaAnno, CARTELLE_ACQUISTI[tipo]);
            const auto tiene = [&](const REC_DOCUMENTO&) {
                ++documento;
                return true;
            };
            bench::righeDeiDocumenti(cartella, blocco, bloccoRighe, tiene,
                                     [&](const REC_DOCUMENTO&, const REC_DETTAGLIO& r) {
                const std::size_t codice = perCodice.find(r.CODICE.trimmedBytes());
                if (codice == files::KeyIndex::npos)
                    return;
                for (std::size_t i = primo[codice]; i != files::KeyIndex::npos; i = lotti[i].prossimo) {
                    Lotto& l = lotti[i];
                    if (l.finito || (l.trovatoIn != files::KeyIndex::npos && l.trovatoIn != documento)) {
                        l.finito = true;
                        continue;
                    }
                    if (!(r.PREZZO > 0))
                        continue;
                    if (l.ripiego < 0.001)
                        l.ripiego = r.PREZZO;
                    if (r.LOTTO.trimmedBytes() == l.riga.LOTTO.trimmedBytes()) {
                        l.prezzo = r.PREZZO;
                        l.ripiego = 0;
                        l.trovatoIn = documento;
                    }
                }
            });
        }
    }

    files::KeyIndex idArticoli;
    std::vector<std::int32_t> ids;
    std::vector<REC_ARTICOLO> righe;
    std::string csv;
    char testo[512];
    for (Lotto& l : lotti) {
        REC_ARTICOLO& r = l.riga;
        r.DATA = l.prezzo;
        r.VALORE1 = l.ripiego;
        if (l.prezzo + l.ripiego < 0.001) {
            if (ids.empty()) {
                bench::forEachRecord<REC_ARTICOLO>(FILE_CODIFICHE(), blocco, [&](const REC_ARTICOLO& a) {
                    if (idArticoli.insert(a.CODICE.trimmedBytes(), ids.size()).second)
                        ids.push_back(a.ID);
                });
            }
            const std::size_t articolo = idArticoli.find(r.CODICE.trimmedBytes());
            if (articolo != files::KeyIndex::npos) {
                bool letta = false;
                bench::forEachRecord<REC_DETTAGLIO>(FILE_DESCRIZIONE(ids[articolo]), bloccoRighe,
                                                    [&](const REC_DETTAGLIO& d) {
                    if (!std::exchange(letta, true) && d.PREZZO > 0.001)
                        r.VALORE1 = d.PREZZO;
                });
            }
        }
        r.VALORE2 = r.QUANTITA * (r.DATA > 0 ? r.DATA : r.VALORE1);
        righe.push_back(r);
        const std::string_view lotto = r.LOTTO.trimmedBytes();
        const std::string_view descrizione = r.DESCRIZIONE.trimmedBytes();
        const int n = std::snprintf(testo, sizeof testo, "(%.*s) %.*s;%.2f;%.2f\r\n", int(lotto.size()), lotto.data(),
                                    int(descrizione.size()), descrizione.data(), r.QUANTITA, r.VALORE2);
        csv.append(testo, static_cast<std::size_t>(std::clamp(n, 0, int(sizeof testo) - 1)));
    }
    bench::writeRenamed(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")), righe);
    bench::writeRenamed(FILE_TEMP(QStringLiteral("VALORE_ACQUISTI.CSV")), csv.data(), csv.size());
    return righe.size();
}

// As the confirmation runs a list: its rows into the CSV, saved under its name.
template <class Elenca>
ElencoStock elencaESalva(const QString& nomeCsv, Elenca elenca)
{
    FileCsv csv;
    ElencoStock elenco = elenca(csv);
    csv.salva(nomeCsv);
    return elenco;
}

std::vector<bench::Misura> esegui(const bench::Dimensione& d, int, int giri)
{
    QTemporaryDir cartella(files::joinPath(QDir::tempPath(),
                                           QStringLiteral("bench_valori_giacenze-%1-XXXXXX").arg(QLatin1String(d.nome))));
    if (!cartella.isValid())
        std::abort();
    bench::preparaCartella(cartella.path());
    std::printf("\n%s:\n", d.nome);
    const Attesi attesi = generaValori(d.lotti);
    ::sync();
    // Nothing but the work files changes: the registers' bytes need not be kept.
    bench::Banco banco(CARTELLA_BASE, bench::anniPrima(kAnniAcquisti, 0));

    // The deposits the minimum-stock form lists, all ticked; every deposit for
    // the other two lists, as their menu road sets it.
    std::vector<std::int32_t> spuntati;
    for (const REC_DITTA& deposito : ELENCO_DEPOSITI_CON_ORDINI())
        spuntati.push_back(deposito.INTER1);
    DEPOSITO_CORRENTE = dati::nuovo<REC_DITTA>();
    DEPOSITO_CORRENTE.INTER1 = CODICE_DEPOSITO::TUTTI;
    const QDate oggi = QDate::currentDate();

    std::vector<bench::Misura> misure = {
        {.nome = "purchase valuation", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "account categories", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "below minimum stock", .meseCorrente = true, .rapportoMassimo = 2},
        {.nome = "sales valuation", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
        {.nome = "sales val., bottles", .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = 2},
    };
    std::vector<char> bloccoPavimento;
    bench::eseguiGiri(giri, [&](bool pesa) {
        banco.misura(misure[0], [&] {
            const ElencoStock elenco = elencaESalva(QStringLiteral("VALORE_ACQUISTI.CSV"), [&](FileCsv& csv) {
                return ELENCO_VALORE_ACQUISTI(dati::RIGHE_VALORE_ACQUISTI(TIPO_VALORE_ACQUISTI::TUTTI, oggi.year()),
                                              oggi, csv);
            });
            return elenco.righe.size() == attesi.lottiAcquisti
                   && std::none_of(elenco.righe.begin(), elenco.righe.end(),
                                   [](const QStringList& r) { return r.value(4) == QStringLiteral("Non Trovato"); });
        }, pesa);

        banco.misura(misure[1], [&] {
            const ElencoStock elenco = elencaESalva(QStringLiteral("GIACENZE.CSV"), [&](FileCsv& csv) {
                const std::vector<REC_ARTICOLO> righe =
                    dati::GIACENZE_PER_CONTO(DEPOSITO_CORRENTE.INTER1, GIACENZE_TUTTE_LE_CLASSI);
                const NomiCategorie nomi;
                SCRIVI_CSV_GIACENZE_P_CONTI(righe, nomi, csv);
                return ELENCO_GIACENZE_P_CONTI(righe, nomi, oggi);
            });
            return elenco.righe.size() == std::size_t(2 * kCategorie)
                   && std::none_of(elenco.righe.begin(), elenco.righe.end(),
                                   [](const QStringList& r) { return r.value(2).isEmpty(); });
        }, pesa);

        banco.misura(misure[2], [&] {
            const ElencoStock elenco = elencaESalva(QStringLiteral("SOTTO_SCORTA.CSV"), [&](FileCsv& csv) {
                return ELENCO_SOTTO_SCORTA(dati::SCORTE_MINIME(spuntati), oggi, csv);
            });
            return !elenco.righe.empty();
        }, pesa);

        for (const auto& [misura, tipo, attese] :
             {std::tuple{&misure[3], TIPO_VALORE_VENDITE::TUTTI, attesi.codiciVendita},
              std::tuple{&misure[4], TIPO_VALORE_VENDITE::BOTTIGLIE, attesi.bottiglie}}) {
            banco.misura(*misura, [&] {
                const ElencoStock elenco = elencaESalva(QStringLiteral("VALORI.CSV"), [&](FileCsv& csv) {
                    // the check of the list runs again at the click
                    const dati::ListinoValori listino = dati::CONTROLLA_LISTINO_VALORI(kCategoriaListino);
                    const std::vector<REC_ARTICOLO> righe =
                        dati::RIGHE_VALORE_VENDITE(DEPOSITO_CORRENTE.INTER1, tipo, listino.percorso.value_or(QString()));
                    return ELENCO_VALORE_VENDITE(righe, DEPOSITO_CORRENTE, oggi, csv);
                });
                return elenco.righe.size() == attese;
            }, pesa);
        }
        // the floors of the valuations, measured beside them
        if (!pesa) {
            std::size_t valutati = 0;
            misure[0].giri.back().pavimento =
                bench::seconds([&] { valutati = pavimentoValoreAcquisti(oggi.year(), bloccoPavimento); });
            if (valutati != attesi.lottiAcquisti)
                std::printf("  the purchase valuation's floor found %zu rows, not %zu\n", valutati,
                            attesi.lottiAcquisti);
            std::vector<QString> giacenze = {FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE)};
            for (const REC_DITTA& deposito : ELENCO_DEPOSITI_CON_ORDINI())
                giacenze.push_back(FILE_GIACENZE(deposito.INTER1));
            const QString listino = listini::PERCORSO_LISTINO_CATEGORIA(kCategoriaListino).value_or(QString());
            std::size_t righe = 0;
            misure[3].giri.back().pavimento =
                bench::seconds([&] { righe = pavimentoValoreVendite(giacenze, listino, bloccoPavimento); });
            std::size_t bottiglie = 0;
            misure[4].giri.back().pavimento =
                bench::seconds([&] { bottiglie = pavimentoValoreVendite(giacenze, listino, bloccoPavimento, true); });
            if (bottiglie != attesi.bottiglie)
                std::printf("  the bottles' floor found %zu rows, not %zu\n", bottiglie, attesi.bottiglie);
            if (righe != attesi.codiciVendita)
                std::printf("  the sales valuation's floor found %zu rows, not %zu\n", righe, attesi.codiciVendita);
        }
    });
    return misure;
}

} // namespace

int main(int argc, char** argv)
{
    // No form is shown: the lists are computed as their confirmations compute them.
    return bench::misuraControObiettivi(argc, argv, 1, esegui);
}
