#pragma once

// The data folder the benchmarks work on: generated years of documents, movement
// journals and stock lots, written straight to the disk; what an operation had
// to change in it, read from the folder before and after; and an operation
// measured over several rounds, with the watch on its reads and lock markers.

#include "Osservatori.h"
#include "support/DatiDiProva.h"
#include "support/Misure.h"

#include "core/UGLOBALI.h"
#include "core/URICERCA_PERIODO.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

// The facts this workstation keeps of the data files: not data, left out of what
// had to change.
inline const QString kFatti = QStringLiteral("ARCHIVI.FAT");

struct Dimensione {
    const char* nome;
    int documenti; // a year
    int movimenti; // a year, in each of the two journals
    int lotti;
};

// The two sizes of brewery the journal writers are measured at: a realistic one
// and ten times that.
inline constexpr Dimensione kDimensioni[] = {
    {"1x", 2000, 20000, 2000},
    {"10x", 20000, 200000, 20000},
};

// Points the folder globals, the journal folder and the facts file into `base`
// (an empty folder), creating the data folders.
void preparaCartella(const QString& base);

// The lot i of the generated stock files; without its lot, the article i.
REC_ARTICOLO lotto(int i);

// Writes the records as they are, with no journal: the folder is new and no one
// else uses it.
template <class R>
void scrivi(const QByteArray& percorso, const std::vector<R>& records)
{
    scriviDiretto(percorso, records);
}

// The records of the file at `percorso` read straight from the disk, past the
// file layer (whose counters are one process's, not a thread's): for the
// generators, which read from several threads at once. Empty if it is missing.
template <class R>
std::vector<R> leggi(const QByteArray& percorso)
{
    std::vector<R> records;
    const int fd = ::open(percorso.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return records;
    const off_t dimensione = ::lseek(fd, 0, SEEK_END);
    records.resize(static_cast<std::size_t>(dimensione) / sizeof(R));
    char* dati = reinterpret_cast<char*>(records.data());
    std::size_t resto = records.size() * sizeof(R);
    for (off_t da = 0; resto > 0;) {
        const ssize_t n = ::pread(fd, dati, resto, da);
        if (n <= 0)
            std::abort();
        dati += n;
        da += n;
        resto -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    return records;
}

// The first of `anni` years that end with 2026.
QString primoAnno(int anni);

// The `anni` whole years that end with 2026, as a search's period.
Periodo anniInteri(int anni);

// Of the `anni` years that end with 2026, all but the last `ultimi`.
QStringList anniPrima(int anni, int ultimi);

// The days after every generated movement of the two newest years, where an
// operation dated on them appends: the last day of 2026, the day before it, and
// the last day of 2025.
struct UltimiGiorni {
    double ultimo;
    double vigilia;
    double annoPrima;
};
UltimiGiorni ultimiGiorni();

// Ten years (or `anni`) of documents and of the two journals of a transfer (the
// main warehouse to the shop), the stock files of both and the article file,
// one article a lot.
void genera(int anni, const Dimensione& d);

// The purchase registers of the kinds `registri` (joined to their year folders by
// CARTELLE_ACQUISTI) of the newest `anni` years that end with 2026: each year
// `documenti` documents of `righe` lines shared out among its registers, each
// register's dated over the whole year; the registers "REGISTRO.DAT" and the lines <id>.DTT written
// straight to the disk as genera writes its files. Each line buys the article of
// a lot of the stock files (`lotti` of them, lotto(i)), with a price: the lines
// of a year go over the articles in turn, so every article is bought every year
// when a year has as many lines as there are lots; the lines of the oldest of
// the years carry the lot of the stock file, those of the later years a lot of
// their own (each year a new lot of the article, the one in stock bought in the
// oldest year). Says what it generated.
// With `contiCosti`, the lines' purchase account goes by turns over that many
// accounts of "CAT_COSTI.TAB" (contoCosti, as generaConti writes them).
void generaAcquisti(const std::vector<std::int32_t>& registri, int anni, int lotti, int documenti = 2000,
                    int righe = 10, int contiCosti = 0);

// The suppliers of the purchases generaAcquisti wrote into the registers of the
// kinds `registri` of the newest `anni` years that end with 2026: `quanti`
// suppliers, each with its seat file, Italian for two thirds (one in five of
// them in reverse charge: ESIGIBILITA_IVA "R"), then of the EU ("DE", area 1)
// and from outside it ("US", area 2) by turns; each document of supplier
// 1 + (id + kind) % quanti.
void generaFornitori(const std::vector<std::int32_t>& registri, int anni, std::int32_t quanti = 60);

// The journals of one deposit (FILE_MOVIMENTI, any journal there replaced) of the
// newest `anni` years that end with 2026: `movimenti` a year dated over the whole
// year, over the articles of the lots in turn (lotto(i), `lotti` of them), loads
// and unloads by turns, among them manual movements, sales and productions.
void generaGiornali(std::int32_t deposito, int anni, int movimenti, int lotti);

// The journals of the deposits `depositi` (FILE_MOVIMENTI; the main warehouse
// 0, the shop 10000 and the deposits of "MAGAZZINI.TAB", say; any journal there
// replaced) of the newest `anni` years that end with 2026: `movimenti` a year
// shared out among them (half to the first, the rest evenly), dated over the
// year, over the articles of the lots in turn (lotto(i), `lotti` of them), of
// every kind by turns: purchases (11, 13, 14 loads and an 11 unload, a return),
// manual loads and unloads (99), production (100 to 108, each with its
// direction), sales documents 1 to 6 and takings 9 with the sale causal
// (NUMERO 0), goods taken back (8 "C"), transfers (2 "S" and "C" with causal
// 5), orders (17) and released goods (18). Says what it generated.
void generaGiornali(const std::vector<std::int32_t>& depositi, int anni, int movimenti, int lotti);

// The article file "CODIFICHE.TAB" of `quanti` articles (the codes of the lots,
// lotto(i), without lot), each with its default line <id>DSC.CDF, replacing
// any (generaVendite's among them): by turns of ten, six beers of class 5 (0.33,
// 0.5 and 0.75 litres, kegs of 20 and 30 litres, 1 litre; 11 to 18 degrees
// Plato), a pack of class 6 (its composition <id>KIT.CDF: 6, 12 or 24 units of
// the 0.33 litre beer six places before it, and 1 of a code no longer an
// article one pack in three; its own GRADO_PLATO 0), a finished good bought for
// resale (class 2, 0.2 litres), a raw material (class 0, in KG; a purchase
// account one in two) and a service (class 4, no volume). The sold classes take
// a revenue account by turns over `contiRicavi` (contoRicavi) and one article in
// seven none; the raw materials a cost account over `contiCosti` (contoCosti).
// 0 accounts: none. Says what it generated.
void generaArticoli(int quanti, int contiRicavi = 0, int contiCosti = 0);

// "MAGAZZINI.TAB" with a deposit of each code, in that order.
void generaDepositi(const std::vector<std::int32_t>& codici);

// The sales of the newest `anni` years that end with 2026, and what the empties
// enquiries need with them: each article of the lots (`lotti`) its default line
// (<id>DSC.CDF: 0.33 litres of 12 degrees Plato; one article in `ogniReso` is
// returnable, its empties code one of 10 kinds of "VUOTI.TAB"); each year
// `documenti` documents of `righe` lines, dated over the year, shared out among
// the registers "DDT", "FATTURE_ACC" and "NOTE_CREDITO" (replacing genera's
// "DDT"), each of one of the customers (ids 1 to `clienti`, by turns) and causale 0, the lines
// over the articles in turn; and VUOTI<yyyy>.DAT, a return of empties for every
// other document, of its customer. With `fattureImmediate`, one document in ten
// (taken from the accompanying invoices) is an immediate invoice in
// "FATTURE_IMM", its lines typed by hand (code "+", class 4). With
// `soloFatture` every document is an invoice: the transport documents and the
// credit notes are accompanying invoices too ("DDT" and "NOTE_CREDITO" stay
// empty). With `ogniRegistroFatture` the documents are shared out by turns
// among every register of issued invoices and credit notes instead: kinds 1 to
// 5 in their invoice registers ("FATTURE_XAB" ... "FATTURE_ACC"), kind 6 in
// "FATTURE_ACC_" of the `depositi` by turns and kind 7 in "NOTE_CREDITO".
// With `codiciIva` the lines' VAT rates go by turns over 22, 10, 4, 5 and 0
// (VAT code "N3"), their revenue account over 1.0001 and 1.0002; with
// `contiRicavi`, the revenue account goes by turns over that many accounts of
// "CAT_RICAVI.TAB" instead (contoRicavi). With `riepiloghi`, what the sales
// summaries read besides: each document its general data <id>.DGD (its
// customer's province out of twenty, or for one customer in twenty-five a
// foreign nation, "DE", "FR" or "AT", and province "EE"), its customer's VAT
// number (customer 1 the company's own, 01234567890, written in "TIMBRO.DAT":
// his invoices are self-invoices), one in fifty under split payment ("S"), and
// lines with discounts, gifts (some carrying VAT) and returns by turns; without
// `fileDatiGenerali`, all that but the <id>.DGD files, for a summary that never
// opens them (a file a document is most of what a benchmark's end removes).
// Says what it generated.
inline constexpr std::int32_t DEPOSITO_FATTURE_VENDITE = 10000; // the shop
void generaVendite(int anni, int lotti, int documenti, int righe = 5, int ogniReso = 4,
                   bool fattureImmediate = false, int clienti = 500, bool soloFatture = false,
                   bool ogniRegistroFatture = false,
                   const std::vector<std::int32_t>& depositi = {DEPOSITO_FATTURE_VENDITE}, bool codiciIva = false,
                   int contiRicavi = 0, bool riepiloghi = false, bool fileDatiGenerali = true);

// The account i of the chart: revenue 100.0001, 100.0002 ... (group 100), cost
// 200.0001 ... (group 200); a group takes 9,999 categories, then the next group.
double contoRicavi(int i);
double contoCosti(int i);

// The categories of the chart of accounts: "CAT_RICAVI.TAB" with `ricavi`
// revenue accounts and "CAT_COSTI.TAB" with `costi` cost accounts (DOUBL[0] the
// code, STR200 its description, INTERI[0] class 0: profit and loss, INTERI[1]
// side: revenue "Avere" 1, cost "Dare" 0).
void generaConti(int ricavi, int costi);

// The payments <id>.PGM of the documents of the newest `anni` years that end
// with 2026, in every register of sales invoices and credit notes
// ("FATTURE_*", "NOTE_CREDITO") and of purchases ("ACQ_*" but the goods-in
// "ACQ_CARDDT") that a year folder holds, each document's total taken from its
// lines (quantity x price, VAT added): of three documents, the first paid in
// full 30 days after its date (so a December document is paid in the next
// year), the second half 10 days after and the rest 45 days after, the third
// not paid; the paid state set in the register. Says what it generated.
void generaPagamenti(int anni);

// The sales agents "AGENTI.TAB" as the agent editor writes them, and their
// per-article rates PERCAGENTE_<id>.DAT: `quanti` agents "AGENTE <k>" (ids 1
// to `quanti`), each with his rates on bottles (3 to 7 %) and on other goods
// (2 to 4 %); one in three (k % 3 == 2) managed by the agent before him
// (CHIRIF and STR240, the area manager's rates 1 % and 0.5 %); one in seven
// (k % 7 == 0) with the bottle rate 0. Each agent's rates file lists the
// articles of the lots (lotto(i), `lotti` of them) in the order of their
// codes: every third article a rate of the agent's own (DATA, 1 to 9 %),
// every sixth one of his area manager's (VALORE1), the others 0. Says what it
// generated.
void generaAgenti(int quanti, int lotti);

// The agents and the sending states on the documents of every sales register a
// year folder of the newest `anni` years that end with 2026 holds (the
// invoices "FATTURE_*", "NOTE_CREDITO", the transport documents "XAB", "DDT",
// "DDT_"<code> and the delivery notes "NOTE_CONS"): AGENTE by turns over the
// agents 1 to `agenti`, one document in ten without (0), STATO_DOCUMENTO by
// turns 0 to 4. The registers are rewritten in place, nothing else. Says what
// it generated.
void generaAgentiSuiDocumenti(int anni, int agenti);

// The transport documents of the newest `anni` years that end with 2026: each
// year `documenti` documents of `righe` lines, dated over the year, shared out
// by turns among "XAB" (kind 1), "DDT" (kind 2) and "DDT_"<code> (kind 10) of
// each of the `depositi` (replacing a "DDT" generaVendite wrote), each of one
// of 500 customers by turns ("Cliente <id>", its VAT number), with its general
// data <id>.DGD (its customer's province out of twenty) and its lines <id>.DTT
// over the articles of the lots in turn (lotto(i), `lotti` of them; 0.33
// litres of 12 degrees Plato, discounts, gifts and returns by turns). One
// "DDT" in ten is a transfer to another deposit (causal 2: of the main
// warehouse to the first of `depositi` or to the shop); of the others (causal
// 0) one in two is invoiced by the deferred invoice of its month (number the
// month, dated its last day: NUMERO_COLLEGATO, DATA_COLLEGATA; STATO_PAGAMENTO
// the invoice's kind, 1 for "XAB", 2 otherwise). Says what it generated.
void generaTrasporti(int anni, int lotti, int documenti, int righe = 5, const std::vector<std::int32_t>& depositi = {});

// The till-receipt takings "SCONTRINI/REGISTRO.DAT" (kind 9, no lines) of the
// newest `anni` years that end with 2026: `perAnno` a year dated over the year,
// the amount taken 20.00 to 139.00 with VAT, the rates by turns 22, 10, 4 and 0
// (VAT code "N4"), the revenue account by turns over `conti` accounts
// (contoRicavi). With `righe`, each its lines <id>.DTT: `righe` lines over the
// articles of the lots in turn (lotto(i), `lotti` of them), at its rate and on
// its account. Says what it generated.
void generaScontrini(int anni, int perAnno, int conti = 10, int righe = 0, int lotti = 1);

// The tax payments "TASSE/REGISTRO.DAT" (kind 19) of the newest `anni` years
// that end with 2026: `perAnno` a year dated over the year, 150.00 to 219.00
// each, the cost account by turns over `conti` accounts (contoCosti). Says what
// it generated.
void generaTasse(int anni, int perAnno, int conti = 10);

// The van-sales deposit (CODICE_DEPOSITO::TENTATA_VENDITA) the delivery notes
// unload, over the newest `anni` years that end with 2026: its stock file (the
// lots of genera, `lotti` of them, lotto(i)), its journals (generaGiornali,
// `movimenti` a year) and the registers "NOTE_CONS": each year `documenti`
// delivery notes of `righe` lines, dated over the year, each of one of 500
// customers by turns, cause 0, its hand-written number and its delivery date,
// the lines <id>.DTT over the articles in turn. Says what it generated.
void generaNoteConsegna(int anni, int lotti, int movimenti, int documenti, int righe = 5);

// A new invoice of kind `tipo` dated `data` to the customer `cliente` ("Cliente
// <id>", an Italian VAT number, payable by bank transfer in 30 days) as an
// editor's checks leave it before its confirmation: DOCUMENTO and DATI_DOCUMENTO
// filled and padded, the number the editor proposes in `registro`, the
// e-invoice kind `tipoFe` and the reason `causale`; nothing chosen to modify
// (DOCUMENTO_CORRENTE cleared). The lines are the caller's.
void intestaFattura(std::int32_t tipo, double data, std::int32_t cliente, const QString& registro,
                    const QString& tipoFe, const QString& causale);

// A service line typed by hand in an invoice ("+", "NR", 22 % VAT), numbered
// `numero`, padded as the editor writes it.
REC_DETTAGLIO rigaDiServizio(std::int32_t numero, const QString& descrizione, double quantita, double prezzo);

// The register of kind `tipo` (its folder by CARTELLA_DEL_TIPO with the
// deposit `deposito`) in the year of `data`, that year's folder set.
QString registroDel(std::int32_t tipo, std::int32_t deposito, double data);

// A new transport document of kind `tipo` dated `data` as its editor hands it
// to the confirmation (CONFERMA_DOCUMENTO(true)), unloading the deposit
// DEPOSITO_DOCUMENTO: the header of intestaFattura to customer 17, cause 0
// "VENDITA", its destination, the number the editor proposes in the register
// of its kind; a DDT (2) with its pick-up and packages, a delivery note (3)
// with its hand-written number (the proposed one) and its delivery date (the
// registration date) and neither pick-up nor packages; `righe` lines of 5
// pieces (righeDiLotti).
void componiTrasporto(std::int32_t tipo, double data, int lotti, int righe);

// The lines of a new document as the product grid leaves them, in
// "DETTAGLI.DAT": `righe` lines of `quantita` pieces of beer of `gradoPlato`,
// each of a lot of the generated stock files (lotto(i) of `lotti`, 997 apart),
// its availability the lot's; "DAMODIFICARE.DAT" empty (nothing to modify).
void righeDiLotti(int lotti, int righe, double quantita, double gradoPlato = 0);

// A stored invoice handed to its editor for a modification, as the chooser hands
// it: DOCUMENTO_CORRENTE and DOCUMENTO the stored header, DATI_DOCUMENTO its
// <id>.DGD, "DETTAGLI.DAT" its <id>.DTT; with `registroFatture` false, a
// transport document (kinds 1 to 3) from the transport register of its kind,
// as the transport chooser hands it.
void scegliFattura(const REC_DOCUMENTO& salvata, bool registroFatture = true);

// A transfer transport document from the main warehouse to the shop dated
// `data`, as its editor hands it to the registration: `righe` lines of
// `quantita` pieces, each of a lot of the generated stock files (lotto(i) of
// `lotti`, 997 apart), in "DETTAGLI.DAT".
void componiTrasferimento(double data, double quantita, int lotti, int righe = 20);

// The stored transport document with the highest id of the year of `data` made
// the one modified or deleted (DOCUMENTO_CORRENTE), its lines the editor's
// starting point ("DAMODIFICARE.DAT").
void scegliUltimoTrasferimento(double data);

// An e-invoice file of a few lines, the size the writer makes, numbered
// `numero`, and a name of the folder of every year's e-invoices for the number
// `numero` of the year `anno` (an index that keeps each measure's names apart).
QByteArray fatturaElettronica(int numero);
QString nomeFatturaElettronica(int anno, int numero);

// The e-invoice files of the years [da, a), `perAnno` a year, into the folder
// `cartella`, all of the same bytes (fatturaElettronica(0)): a file written once
// for every 60,000 names and the others hard links to it, so that the folder
// holds the names of every year without the disk writing, and at the end
// freeing, the bytes of each.
void riempiElettroniche(const QString& cartella, int da, int a, int perAnno);

// The record of id `id` in the register `registro`, as a chooser reads it.
std::optional<REC_DOCUMENTO> registrato(const QString& registro, std::int32_t id);

// The document composed for the confirmation saved untimed (CONFERMA_DOCUMENTO(true)),
// read back from `registro` and handed over as the transport chooser hands it
// (scegliFattura(.., false)); false, with the reason printed, when it was not written.
bool salvaEConsegna(const QString& registro);

struct Stampo {
    qint64 dimensione;
    qint64 modificato; // ns
    qint64 inode;
    bool operator==(const Stampo&) const = default;
};

struct Istantanea {
    std::map<QString, QByteArray> contenuto; // the files the operation may change
    std::map<QString, Stampo> stampi;        // every file
    std::set<QString> altriAnni;             // the files of another year (bytes never kept)
};

// Every file of the data folder (the journal and the facts aside) by size, time
// and inode, and the bytes of those that are not another year's.
Istantanea istantanea(const QString& base, const QStringList& altriAnni);

// The same, keeping the bytes only of the files `file` (paths as the watch
// copie names them). A file whose bytes were not kept and that changed all the
// same daCambiare names and counts as not weighed.
Istantanea istantanea(const QString& base, const QStringList& altriAnni, const std::set<std::string>& file);

// The record size of a data file, from its name.
qsizetype recordOf(const QString& p);

// The least a writer of whole records must write to turn one state into the
// other: per file, the records from the first difference to the end when the
// size changed (they all move), else the records that differ. With `perFile`,
// that of each file too.
// A file created or removed weighs its size, which its stamp gives. With
// `pesati`, false when a file that is not another year's changed and its bytes
// before were not kept (istantanea of some folders only): the figure is then
// not what had to change. With `sovrascritti`, the bytes of those that stood
// before the operation and that it rewrote or cut (the old records from the
// first difference to the old end when the size changed, else the records
// that differ): what a rewrite in place must keep to undo it after a crash.
qint64 daCambiare(const Istantanea& prima, const Istantanea& dopo, std::map<QString, qint64>* perFile = nullptr,
                  bool* pesati = nullptr, qint64* sovrascritti = nullptr);

// 1,234,567 and 1.23 MB.
QString migliaia(std::int64_t n);
QString mega(std::int64_t n);

// A folder of its own under the temporary folder, removed with the object,
// holding `anni` years generated at size `d` (genera) and already on the disk, so
// that no operation waits behind their write-back. Says what it generated.
class CartellaGenerata {
public:
    CartellaGenerata(const QString& programma, int anni, const Dimensione& d);
    // The same folder holding what `generaDati` writes into it instead (each
    // generator says what it generated).
    CartellaGenerata(const QString& programma, const Dimensione& d, const std::function<void()>& generaDati);
    // Removes the folder (svuota first: removing is most of a benchmark's end);
    // after rimuoviCartelleDopo(true), only at finisciRimozione, once every size
    // is measured.
    ~CartellaGenerata();
    CartellaGenerata(const CartellaGenerata&) = delete;
    CartellaGenerata& operator=(const CartellaGenerata&) = delete;

private:
    QTemporaryDir m_cartella;
};

// Whether a folder is kept until finisciRimozione (misuraOgniDimensione sets it
// for its sizes). A folder removed just before a measure would slow every file
// the measured operation creates for a minute: ext4 without a journal, as here,
// passes over the inodes freed in the last minute each time it allocates one.
void rimuoviCartelleDopo(bool attiva);
// Removes the folders kept, once every size is measured.
void finisciRimozione();

// ---- An operation measured over rounds ----

double mediana(std::vector<double> v);

// One run of an operation.
struct Giro {
    bool ok = true;
    double tempo = 0;
    double tenuta = 0;
    double flusso = 0; // streaming the files it read, each whole once
    double pavimento = 0; // the file format's floor, where the benchmark measures one (0: none)
    int marcatori = 0;
    std::int64_t letti = 0, scritti = 0;
    int piuLetture = 0;       // the most times one byte of one file was read
    std::int64_t riletti = 0; // bytes read that the operation had read already
    // By name in the data folder, most bytes first: only the kFilePiuLetti the
    // table shows. A round keeps nothing of the rest, so the files an operation
    // read (thousands for some) weigh on no later operation.
    std::vector<std::pair<letture::Copertura, QString>> perFile;
    // The folders listed, by name in the data folder, and how many times each: a
    // name looked up that is not there makes the file layer list its folder
    // (files::resolveCase), a cost that grows with the folder, not with the bytes.
    std::vector<std::pair<QString, int>> elencate;
};

inline constexpr std::size_t kFilePiuLetti = 4;

// An operation over the rounds. The first round is the first time this process
// meets the files since they were written, and may learn what later rounds know;
// the figures are those of the later rounds (time, hold and stream: the median;
// bytes: the last round), the first round shown beside them.
struct Misura {
    const char* nome;
    bool meseCorrente; // dated in the current month, not back-dated
    std::vector<Giro> giri;
    std::int64_t cambiati = 0;
    // An operation that only reads (but for its work files) has this target
    // instead: its time within so many times the stream of the files it read;
    // 0: a writer's targets (stampaObiettivi).
    double rapportoMassimo = 0;
    // Where the rounds measured the file format's floor of the same work
    // (Giro::pavimento): the time within so many times that floor, printed
    // beside the ratio; 0: no floor.
    double rapportoPavimento = 0;
    // False when the weighing missed a file the operation changed (daCambiare):
    // the operation is then shown as failed.
    bool pesata = true;
    // A writer whose floor is that of a save made safe against a crash: the
    // bytes that must change and the old bytes it rewrites in place, which its
    // journal must hold first to undo it (daCambiare's `sovrascritti`); the
    // bytes written within twice that, printed beside the ratio.
    bool pavimentoScrittura = false;
    std::int64_t sovrascritti = 0;

    const Giro& primo() const { return giri.front(); }
    const Giro& ultimo() const { return giri.back(); }
    double mediana(double Giro::*campo) const
    {
        std::vector<double> v;
        for (std::size_t i = giri.size() > 1 ? 1 : 0; i < giri.size(); ++i)
            v.push_back(giri[i].*campo);
        return bench::mediana(v);
    }
    double tempo() const { return mediana(&Giro::tempo); }
    double tenuta() const { return mediana(&Giro::tenuta); }
    double flusso() const { return mediana(&Giro::flusso); }
    double pavimento() const { return mediana(&Giro::pavimento); }
    bool ok() const
    {
        return pesata && std::all_of(giri.begin(), giri.end(), [](const Giro& g) { return g.ok; });
    }
    double scrittiSuCambiati() const { return cambiati ? double(ultimo().scritti) / double(cambiati) : 0.0; }
};

// The operations on one generated folder, each run with the watch on.
class Banco {
public:
    // `altriAnni`: the years whose bytes the operations leave alone (anniPrima).
    Banco(const QString& base, const QStringList& altriAnni)
        : m_base(base)
        , m_altriAnni(altriAnni)
    {
    }

    // Runs the operation once and keeps its figures; or, `pesa`, only weighs the
    // bytes it had to change (the same in every round): reading the folder
    // before and after would disturb its time. A reader (rapportoMassimo) is not
    // weighed, and not even run when no writer was measured here; a writer's weighing takes the size and time of every file before
    // and after, and the bytes of each file it opened to write as they were
    // before that (the watch copie) and after (the whole folder's bytes with
    // BENCH_WEIGH_ALL set). An operation that returns false or throws a
    // FileError failed.
    void misura(Misura& m, const std::function<bool()>& operazione, bool pesa = false);

    // An editor's confirmation (CONFERMA_DOCUMENTO, with or without movements)
    // measured as `m`: the header it saved, none when it failed.
    std::optional<REC_DOCUMENTO> conferma(Misura& m, bool conMovimenti, bool pesa);

    // A deletion form shown over the document handed over, "SI" typed in its
    // ECONF and the field left (ECONFExit) measured as `m`: done when the form
    // closed accepted.
    template <class Cancellazione>
    void cancella(Misura& m, Cancellazione& form, bool pesa)
    {
        form.setResult(0);
        form.show();
        misura(m, [&] {
            form.ECONF->setText(QStringLiteral("SI"));
            form.ECONFExit();
            return form.result() == QDialog::Accepted;
        }, pesa);
        form.hide();
    }

private:
    // A file's name inside the data folder.
    QString relativo(const QString& p) const
    {
        return p.startsWith(m_base + QLatin1Char('/')) ? p.mid(m_base.size() + 1) : p;
    }

    QString m_base;
    QStringList m_altriAnni;
    std::vector<char> m_blocco;
    bool m_scrittori = false; // a writer measured on the folder
};

// What a list keeps of its documents and how: a chooser's trims them, lists
// each register newest first and writes their lines into a text file beside
// their records.
struct ComeElenca {
    bool togliSpazi = true;
    bool fileRighe = true;
    bool piuRecentiPrima = true; // else in file order
    // The list of the run before on the disk, as a list the program replaces
    // stands there in use (written back seconds after it was made): its blocks
    // are freed when the new list replaces it, as the program's old list's are.
    bool vecchiaSulDisco = false;
    // Where the program's list held another list before it (of `vecchiaDi`
    // bytes, on the disk): the floor's list holds as many before each run, so
    // that it frees the same blocks.
    std::int64_t vecchiaDi = -1;
};

// The floor of a list of documents in this file format, what any program must
// do to show them and hand them on: each register of `registri` read whole once,
// in that order, each document `tiene` keeps (trimmed, as `come` says) and its
// line made (`riga`; none without one), each register newest first, and the list's work files
// written plainly in the temporary folder, with no unit of work: its records,
// and as `come` says its lines in Windows-1252. In seconds: the quickest of
// three runs.
double pavimentoElenco(const QStringList& registri, const std::function<bool(const REC_DOCUMENTO&)>& tiene,
                       const std::function<QString(const REC_DOCUMENTO&)>& riga, const ComeElenca& come = {});
// The floor of a chooser's list of every document of `registro` (pavimentoElenco,
// lines `riga`, the list of the run before on the disk as the chooser's of the
// round before is) as the floor of each of `misure` in the round just measured;
// none in the round that only weighs.
void notaPavimentoScelta(std::initializer_list<Misura*> misure, const QString& registro,
                         const std::function<QString(const REC_DOCUMENTO&)>& riga, bool pesa);
// The floor of the round just measured as `m` (Giro::pavimento), but in the round
// that only weighs.
void notaPavimento(Misura& m, double secondi, bool pesa);

// `giri` timed rounds, then one more that only weighs what had to change
// (`giro(pesa)`, pesa true in the last). Each starts with the folder on the disk:
// no operation waits for the write-back of what the round before wrote.
void eseguiGiri(int giri, const std::function<void(bool pesa)>& giro);

// The table of the operations of one folder, then the files each read most of.
void stampaDimensione(const std::vector<Misura>& misure);

// "value!" when the target is missed.
QString contro(double valore, double obiettivo);

// What the columns of the tables mean.
void stampaLegenda();

// The targets of each operation at each size (`risultati` as misuraOgniDimensione
// gives them): no byte read twice, bytes written within twice the bytes that had
// to change; for an operation with a rapportoMassimo, its time within that many
// times the stream of the files it read instead (a column of its own, shown
// when an operation has one).
void stampaObiettivi(const std::vector<std::vector<Misura>>& risultati);

// The result of operation i at every size, as the table of bench/README.md
// shows it: a reader's time against the stream of what it read, a writer's
// bytes written against those that had to change and the most reads of a byte.
Result risultato(const std::vector<std::vector<Misura>>& risultati, std::size_t i);
// The results of every operation, for bench/run-all.sh (stampaObiettivi prints them too).
void stampaRisultati(const std::vector<std::vector<Misura>>& risultati);

// The rounds and years the command line asks for ([runs=5] [years=10], at least
// `anniMinimi` years), then `esegui(dimensione, anni, giri)` at each size of
// kDimensioni, in that order, each followed by its table: the figures of each.
using Esecuzione = std::function<std::vector<Misura>(const Dimensione& d, int anni, int giri)>;
std::vector<std::vector<Misura>> misuraOgniDimensione(int argc, char** argv, int anniMinimi, const Esecuzione& esegui);

// The whole of a benchmark whose targets are those of stampaObiettivi, under a
// QCoreApplication: each size measured (misuraOgniDimensione), then the targets
// and the legend. What main returns.
int misuraControObiettivi(int argc, char** argv, int anniMinimi, const Esecuzione& esegui);

// The same for a benchmark of forms: under a QApplication drawn off screen
// unless a platform is set; with `stampaMessaggi`, a message a form would show
// printed and answered with its default button.
int misuraFormControObiettivi(int argc, char** argv, int anniMinimi, const Esecuzione& esegui,
                              bool stampaMessaggi = false);

} // namespace bench
