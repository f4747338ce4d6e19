#pragma once

// Articles, stock lots, movement journals, brews and the other roles of
// REC_ARTICOLO; the list of produced lots (REC_LOTTO).

#include "URECORD.h"
#include "UGLOBALI_DETTAGLI.h"
#include "platform/files/KeyIndex.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// REC_ARTICOLO, 440 bytes. The meaning of several fields changes with the file
// that holds the record: article, stock lot, movement, brew, recipe line, pack
// component, empties return, agent's commission, production-cost item.
struct REC_ARTICOLO {
    std::int32_t ID;             // record id; the line number in multi-line operations
    std::int32_t ID_RIFERIMENTO; // owner: document register id, head movement, brew, customer of an empties return
    std::int32_t TIPO_ARTICOLO;  // article class (TIPO_ARTICOLO)
    char _filler12[4];
    double QUANTITA;   // stock of the lot; quantity moved; litres of a brew; dose; units per pack
    double SCADENZA;   // expiry of the lot
    double DATA;       // date of the movement, brew or return; agent's percentage; yearly depreciation
    double VALORE1;    // Plato of a brew; unit price of a manual load; unit weight of a pack
    double VALORE2;    // alcohol of a brew; brew date of an addition; unit volume of a reconditioning
    std::int32_t NUMERO;         // yearly brew number; the document's sale type in document movements
    std::int32_t ANNO;           // year of the brew
    std::int32_t TIPO_MOVIMENTO; // movement kind in journals; flag ELENCO in articles and lots; hidden brew
    ShortString<20> CODICE;      // article code; code of the empty in a return
    ShortString<50> TIPO_BIRRA;  // beer type; the line's origin text in document movements
    ShortString<250> DESCRIZIONE;
    ShortString<13> EAN13;       // EAN-13; in journals the direction letter TIPO_CARICO and 12 blanks
    ShortString<20> LOTTO;
    ShortString<10> UNITA_MISURA;
    char _filler437[3];
};
static_assert(sizeof(REC_ARTICOLO) == 440);
CHECK_OFFSET(REC_ARTICOLO, ID, 0);
CHECK_OFFSET(REC_ARTICOLO, ID_RIFERIMENTO, 4);
CHECK_OFFSET(REC_ARTICOLO, TIPO_ARTICOLO, 8);
CHECK_OFFSET(REC_ARTICOLO, QUANTITA, 16);
CHECK_OFFSET(REC_ARTICOLO, SCADENZA, 24);
CHECK_OFFSET(REC_ARTICOLO, DATA, 32);
CHECK_OFFSET(REC_ARTICOLO, VALORE1, 40);
CHECK_OFFSET(REC_ARTICOLO, VALORE2, 48);
CHECK_OFFSET(REC_ARTICOLO, NUMERO, 56);
CHECK_OFFSET(REC_ARTICOLO, ANNO, 60);
CHECK_OFFSET(REC_ARTICOLO, TIPO_MOVIMENTO, 64);
CHECK_OFFSET(REC_ARTICOLO, CODICE, 68);
CHECK_OFFSET(REC_ARTICOLO, TIPO_BIRRA, 89);
CHECK_OFFSET(REC_ARTICOLO, DESCRIZIONE, 140);
CHECK_OFFSET(REC_ARTICOLO, EAN13, 391);
CHECK_OFFSET(REC_ARTICOLO, LOTTO, 405);
CHECK_OFFSET(REC_ARTICOLO, UNITA_MISURA, 426);

template <class F>
void forEachText(REC_ARTICOLO& r, F&& f)
{
    f(r.CODICE);
    f(r.TIPO_BIRRA);
    f(r.DESCRIZIONE);
    f(r.EAN13);
    f(r.LOTTO);
    f(r.UNITA_MISURA);
}

// REC_LOTTO, 76 bytes: an entry of the list of produced lots TEMP/"COTTE_PRODOTTE.DAT"
// (and of the chosen article codes "SCELTI.APP", LOTTO then holding a code).
struct REC_LOTTO {
    std::int32_t NUMERO;         // progressive 1 to n: the id of the list
    ShortString<20> LOTTO;
    ShortString<50> DESCRIZIONE; // beer type of the first own-beer stock lot of that lot
};
static_assert(sizeof(REC_LOTTO) == 76);
CHECK_OFFSET(REC_LOTTO, NUMERO, 0);
CHECK_OFFSET(REC_LOTTO, LOTTO, 4);
CHECK_OFFSET(REC_LOTTO, DESCRIZIONE, 25);

template <class F>
void forEachText(REC_LOTTO& r, F&& f)
{
    f(r.LOTTO);
    f(r.DESCRIZIONE);
}

// Article class, in REC_ARTICOLO.TIPO_ARTICOLO and REC_DETTAGLIO.TIPO_ARTICOLO.
namespace TIPO_ARTICOLO {
constexpr std::int32_t MP = 0; // raw materials for brews
constexpr std::int32_t CN = 1; // conditioning and packaging materials
constexpr std::int32_t PF = 2; // finished goods bought for resale
constexpr std::int32_t BS = 3; // capital goods
constexpr std::int32_t SV = 4; // services and other costs or revenues: never moves stock
constexpr std::int32_t BF = 5; // own finished beer
constexpr std::int32_t CB = 6; // packs of own beer units
constexpr std::int32_t RIGA_MANUALE = 100; // only in lines: typed by hand in a deferred invoice

// "MP", "CN", ... for classes 0 to 6; empty for any other value.
QString SIGLA(std::int32_t tipo);
// The class's full caption for classes 0 to 5.
QString DESCRIZIONE(std::int32_t tipo);
} // namespace TIPO_ARTICOLO

// Kind of a journal movement (REC_ARTICOLO.TIPO_MOVIMENTO); document kinds 1-6,
// 8-11, 13, 14 and 17 stand for the registered document that moved the goods.
namespace TIPO_MOVIMENTO {
constexpr std::int32_t STORNO_ACCANTONATO = 18;
constexpr std::int32_t MANUALE = 99;
constexpr std::int32_t COTTA = 100;
constexpr std::int32_t CONDIZIONAMENTO = 101;
constexpr std::int32_t CONDIZIONAMENTO_MATERIALI = 102;
constexpr std::int32_t CONFEZIONAMENTO = 103;
constexpr std::int32_t CONFEZIONAMENTO_COMPONENTI = 104;
constexpr std::int32_t AGGIUNTA_COTTA = 105;
constexpr std::int32_t RICONDIZIONAMENTO = 106;
constexpr std::int32_t RICONDIZIONAMENTO_CARICO = 107;
constexpr std::int32_t RICONDIZIONAMENTO_MATERIALI = 108;
bool DOCUMENTO(std::int32_t tipo);
} // namespace TIPO_MOVIMENTO

// Two dates are the same day when they differ by less than this: the journal's
// days, a lot's expiry against an operation, the duplicate warnings.
constexpr double TOLLERANZA_GIORNO = 0.1;

// Direction of a movement: the first character of its REC_ARTICOLO.EAN13.
namespace TIPO_CARICO {
constexpr char CARICO = 'C';  // the stock of code and lot grows
constexpr char SCARICO = 'S'; // it shrinks
} // namespace TIPO_CARICO

// Deposit codes: stock and journal file suffixes, a document's source and destination.
namespace CODICE_DEPOSITO {
constexpr std::int32_t PRINCIPALE = 0;         // "MAGAZZINO PRINCIPALE": files without suffix
constexpr std::int32_t SPACCIO = 10000;        // "SPACCIO AZIENDALE"
constexpr std::int32_t TENTATA_VENDITA = 20000;// "TENTATA VENDITA"
constexpr std::int32_t ORDINI = 30000;         // "MAGAZZINO ORDINI DA EVADERE"
constexpr std::int32_t TUTTI = -100;           // all deposits, in stock enquiries
constexpr std::int32_t NESSUNO = -1;           // any negative value: no movement on that side
} // namespace CODICE_DEPOSITO

// Stock file and journal of a deposit: GIACENZE[_<code>].DAT and MOV<yyyy>[_<code>].DAT in CARTELLA_MAGAZZINO.
QString FILE_GIACENZE(std::int32_t codiceDeposito);
QString FILE_MOVIMENTI(const QString& anno, std::int32_t codiceDeposito);

// The article file "CODIFICHE.TAB" of CARTELLA_DATI_GEN; an article's default
// line <id>DSC.CDF and a pack's composition <id>KIT.CDF beside it.
QString FILE_CODIFICHE();
QString FILE_DESCRIZIONE(std::int32_t idArticolo);
QString FILE_COMPOSIZIONE(std::int32_t idArticolo);

// The production-cost settings "COSTI_PRODUZIONE.DAT" of CARTELLA_DATI_GEN: a
// copy of each cost article chosen (or one blank record), every record carrying
// the depreciation (DATA), the other costs per litre (VALORE1) and the excise
// (VALORE2).
QString FILE_COSTI_PRODUZIONE();

// The beer types "TIPIBIRRA.TAB" of CARTELLA_DATI_GEN (REC_TABELLA: STR200 the
// name, DOUBL[0] the Plato, DOUBL[1] the alcohol), a type's recipe <id>.RCT and
// its production phases <id>.FPR beside them.
QString FILE_TIPI_BIRRA();
QString FILE_RICETTA(std::int32_t idTipoBirra);
QString FILE_FASI(std::int32_t idTipoBirra);

// The brews of a year: <year>/PRODUZIONI/COTTE.DAT of CARTELLA_BASE, in NUMERO
// order, and a brew's raw-material lines <brew id>.CTT beside it.
QString FILE_COTTE(const QString& anno);
QString FILE_RIGHE_COTTA(const QString& anno, std::int32_t idCotta);

// The empties returned by customers in a year: VUOTI<year>.DAT of CARTELLA_MAGAZZINO.
QString FILE_VUOTI(const QString& anno);

// Buffers shared by every form (see the routines for which one each fills).
inline REC_ARTICOLO ARTICOLO;             // result of the finds and searches
inline REC_ARTICOLO ARTICOLO_NUOVO;       // record handed to the sorted inserts
inline REC_ARTICOLO ARTICOLO_LETTO;       // scan buffer
inline REC_ARTICOLO ARTICOLO_LETTO_2;     // scan buffer; the brew handed to the additions form
inline REC_ARTICOLO ARTICOLO_APPOGGIO;    // shift buffer
inline REC_ARTICOLO MOVIMENTO_GIACENZA;   // the movement AGGIORNA_GIACENZA applies (and changes)
inline REC_ARTICOLO ARTICOLO_IN_MODIFICA; // record handed to a form for modification; ID <= 0 = new
inline REC_LOTTO LOTTO;                   // entry being built
inline REC_LOTTO LOTTO_TROVATO;           // result of CERCA_LOTTO_PER_ID

void AZZERA_RECORD(REC_ARTICOLO& r);
void RIEMPI_SPAZI(REC_ARTICOLO& r);
void TOGLI_SPAZI(REC_ARTICOLO& r);

bool CERCA_ARTICOLO_PER_ID(std::int32_t id, const QString& percorso, std::int32_t& posizione);
// Kinds: 1 code, 2 code and lot, 3 NUMERO, 4 lot (texts compared trimmed).
bool CERCA_ARTICOLO(int tipo, REC_ARTICOLO chiave, const QString& percorso);
// The article of the key's code in "CODIFICHE.TAB" into ARTICOLO, its default line into DETTAGLIO.
bool CERCA_CODIFICA(REC_ARTICOLO chiave);
// The article's default line into DETTAGLIO (blank when it has none).
void CARICA_DESCRIZIONE(REC_ARTICOLO articolo);
void CANCELLA_PER_ID(std::int32_t id, const QString& percorso);
// Removes the first movement with the key's code, lot, ID_RIFERIMENTO and TIPO_MOVIMENTO.
void CANCELLA_MOVIMENTO(REC_ARTICOLO chiave, const QString& percorso);
// ARTICOLO_NUOVO inserted in code and lot order.
void INSERISCI_PER_CODICE(const QString& percorso);
// ARTICOLO_NUOVO inserted after every movement of its date or earlier.
void INSERISCI_PER_DATA(const QString& percorso);
// MOVIMENTO_GIACENZA applied to the stock lot of its code and lot ('+' load, '-' unload).
void AGGIORNA_GIACENZA(char operazione, const QString& percorsoGiacenze);
// TEMP/"COTTE_PRODOTTE.DAT" rebuilt from the loads of own production of the year's main journal.
void CREA_COTTE_PRODOTTE(const QString& anno);
bool CERCA_LOTTO_PER_ID(std::int32_t numero, const QString& percorso, std::int32_t& posizione);

// The same routines as plain functions that return their results.
namespace dati {

std::optional<Trovato<REC_ARTICOLO>> CERCA_ARTICOLO_PER_ID(std::int32_t id, const QString& percorso);
Scansione<REC_ARTICOLO> CERCA_ARTICOLO(int tipo, const REC_ARTICOLO& chiave, const QString& percorso);

struct Codifica {
    std::optional<REC_ARTICOLO> articolo;
    REC_DETTAGLIO descrizione; // the default line, trimmed; blank without one
};
Codifica CERCA_CODIFICA(const REC_ARTICOLO& chiave);
REC_DETTAGLIO CARICA_DESCRIZIONE(const REC_ARTICOLO& articolo);
// The first record of the article's default line as stored; none when the file
// is missing or empty.
std::optional<REC_DETTAGLIO> LEGGI_DESCRIZIONE(std::int32_t idArticolo);

// "CODIFICHE.TAB" read once (a missing one as empty, and not created), for a
// routine that looks many codes up: a code finds what CERCA_ARTICOLO kind 1 and
// CERCA_CODIFICA find, the first article of that trimmed code; each default line
// is read once.
class IndiceCodifiche {
public:
    IndiceCodifiche();
    // Every article, in file order.
    const std::vector<REC_ARTICOLO>& articoli() const { return m_articoli; }
    // The first article of the code, as stored; nullptr when there is none.
    const REC_ARTICOLO* articolo(std::string_view codice) const;
    // As CERCA_CODIFICA.
    Codifica codifica(std::string_view codice);
    // The default line codifica gives, without a copy: kept while the index
    // lives, read once per article.
    const REC_DETTAGLIO& descrizione(std::string_view codice);

private:
    std::vector<REC_ARTICOLO> m_articoli;
    files::KeyIndex m_perCodice;
    std::unordered_map<std::int32_t, REC_DETTAGLIO> m_descrizioni;
};

REC_ARTICOLO INSERISCI_PER_CODICE(const QString& percorso, const REC_ARTICOLO& nuovo);
REC_ARTICOLO INSERISCI_PER_DATA(const QString& percorso, const REC_ARTICOLO& nuovo);
// A load into a journal, under its lock: an id of 0 becomes the highest id + 1;
// the load goes before the first movement that is an unload of its day (within
// TOLLERANZA_GIORNO) or is dated later, else at the end. Returns it as stored.
REC_ARTICOLO INSERISCI_CARICO(const QString& percorso, const REC_ARTICOLO& nuovo);
// The highest id of a journal (0 when empty or missing), known without a scan
// while the journal is as this workstation last saw it: the id a writer under
// the journal's lock gives the first movement it adds is this + 1.
std::int32_t ID_MASSIMO_GIORNALE(const QString& percorso);
bool CANCELLA_MOVIMENTO(const REC_ARTICOLO& chiave, const QString& percorso);

// Applies the movement to the stock file; `movimento` ends as the buffer would:
// the quantity negated for '-', or the new lot when one was created. When the
// article was looked up, the search's outcome is returned.
std::optional<Scansione<REC_ARTICOLO>> AGGIORNA_GIACENZA(char operazione, const QString& percorsoGiacenze,
                                                          REC_ARTICOLO& movimento);

// What a '+' is. A load: the lot takes the movement's expiry (and a pack's
// weight while it has none). A quantity given back by a movement removed or
// modified: the lot keeps the expiry it has now, which may have changed since
// the movement; a lot no longer in the file is made again with the movement's
// lot, quantity and expiry, from its article as a load makes it (DallArticolo),
// or as the movement itself, an old line that is a copy of the lot it took (a
// brew's, an addition's: DallaRiga), with the next id.
enum class Restituzione : std::uint8_t { No, DallArticolo, DallaRiga };

// The same routines for several records at once, with the same outcome as calling
// them one after the other, but reading and writing each file once.
struct Aggiornamento {
    char operazione;
    REC_ARTICOLO movimento; // ends as the buffer of AGGIORNA_GIACENZA would
    std::optional<Scansione<REC_ARTICOLO>> ricerca;
    // The lot's stock rounded to 5 decimals before the movement applies (the
    // manual unloads); a lot made new takes the movement as it is.
    bool arrotondaGiacenza = false;
    Restituzione restituzione = Restituzione::No;
};
// A quantity given back, '+': what every removal or modification of a movement
// that took from a lot applies to it.
Aggiornamento RESTITUZIONE(const REC_ARTICOLO& movimento, Restituzione come = Restituzione::DallArticolo);
void AGGIORNA_GIACENZE(const QString& percorsoGiacenze, std::vector<Aggiornamento>& aggiornamenti);
std::vector<REC_ARTICOLO> INSERISCI_PER_DATA(const QString& percorso, std::vector<REC_ARTICOLO> nuovi);

// A lot may end an operation below zero by no more than this.
constexpr double TOLLERANZA_GIACENZA = 1e-5;

// A quantity an operation moves on a lot of a deposit, as the stock check counts
// it: QUANTITA above 0 what it takes (an unload, or a load taken back from the
// deposit it went into), below 0 what it gives (a load, or an unload given back).
struct Prelievo {
    std::int32_t deposito = CODICE_DEPOSITO::PRINCIPALE;
    REC_ARTICOLO lotto{}; // CODICE and LOTTO name the lot
    bool ripresa = false; // what it takes is a load taken back
};
// A lot an operation took from and left below zero.
struct LottoScoperto {
    Prelievo prelievo;     // the first that took from it
    double giacenza = 0.0; // what the lot holds as the operation left it
    double preso = 0.0;    // what the operation took from it
    double dato = 0.0;     // what it gave to it
};
// The first lot (in the order of the prelievi) that the operation lowered in all
// (took more than it gave) and that its stock file, as the operation left it,
// holds below zero beyond TOLLERANZA_GIACENZA; a lot no longer in its file holds
// 0. A lot the operation did not lower is never refused, whatever it holds. Each
// deposit's stock file is read under its lock, inside the caller's unit of work:
// the answer stands until the caller commits.
std::optional<LottoScoperto> LOTTO_SCOPERTO(const std::vector<Prelievo>& prelievi);
// Removes the movement of that id, dated `data`, from a journal, under its lock: in
// a journal in date order only the movements of that date are read (by
// bisection), and the whole journal only when it is not among them. False when
// no movement has that id.
bool CANCELLA_MOVIMENTO_PER_ID(const QString& percorso, std::int32_t id, double data);
// Removes from a journal, under its lock, every movement dated within
// TOLLERANZA_GIORNO of `data` that `togli` takes (the movements of one production
// operation: a brew's, an addition's), reading only that day's movements in a
// journal in date order. A missing journal is left missing. Returns the movements
// removed, in their order.
std::vector<REC_ARTICOLO> CANCELLA_MOVIMENTI_DEL_GIORNO(const QString& percorso, double data,
                                                        const std::function<bool(const REC_ARTICOLO&)>& togli);
// Removes, for each key in turn, the first movement matching it; returns how many were removed.
// With `data`, every movement sought is of that date: only the movements of that
// date are searched (by bisection, in a journal in date order).
int CANCELLA_MOVIMENTI(const std::vector<REC_ARTICOLO>& chiavi, const QString& percorso,
                       std::optional<double> data = std::nullopt);

std::vector<REC_LOTTO> CREA_COTTE_PRODOTTE(const QString& anno);

// Whether a lot stands after `lotto` in a stock file: its code is later, or it is
// the same code with a later expiry (codes compared trimmed).
bool LOTTO_DOPO(const REC_ARTICOLO& esistente, const REC_ARTICOLO& lotto);

// An article's code changed in a stock file: the lots whose trimmed code is
// `vecchio` take the code `nuovo` and move, one after the other in their order,
// each before the first lot that LOTTO_DOPO puts after it (or to the end); the
// other lots keep their order. One unit of work under the file's lock: the file
// is rewritten whole or not at all. A missing file stays missing. Returns the lots
// recoded.
int RICODIFICA_GIACENZE(const QString& percorso, std::string_view vecchio, const ShortString<20>& nuovo);
// The same in a movement journal: the movements take the new code where they stand.
int RICODIFICA_MOVIMENTI(const QString& percorso, std::string_view vecchio, const ShortString<20>& nuovo);


// The barcode proposed for a new article: the GS1 prefix padded with blanks and
// cut to 9 characters, then the highest item reference of the article file
// (characters 8 to 12 of every stored EAN13) plus one, right-aligned in 3
// characters and back to 0 above 999; every blank becomes "0".
QString PROPOSTA_EAN13(const QString& prefissoGs1);

} // namespace dati

// The GS1 check digit of the 12 characters of a barcode, each blank or missing
// character counted as "0" (and so is any character that is not a digit).
QChar CIFRA_CONTROLLO_EAN13(const QString& dodici);
// The 13 characters stored for a barcode field: its text padded with blanks to
// 12, then its check digit.
QString EAN13_COMPLETO(const QString& campo);
