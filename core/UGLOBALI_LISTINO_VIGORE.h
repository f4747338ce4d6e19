#pragma once

// The product entry of a sales document: the price list in force for the
// document's customer, the candidate rows (what the document may sell from its
// deposit), the document's lines rebuilt from them under the grid's filter, the
// price of a line from the quantity bands, and the packages and weights.
//
// Everything here works on work files of REC_DETTAGLIO in CARTELLA_TEMP, which
// only this workstation uses; the shared data files (price lists, articles, their
// default lines and compositions, stock lots, VAT rates) are only read.
//
// How a document editor and its product grids use them:
//   - when the editor is shown: PREPARA_GIACENZE_DOCUMENTO with its deposit's
//     stock file, PREPARA_DETTAGLI_GRIGLIA(FILTRO_PRODOTTI::TUTTI), then
//     CARICA_LISTINO with the customer's category and id (again at every change
//     of customer; the e-commerce import passes "ECOMMERCE" and id 0);
//   - each opening of a product grid: PREPARA_DETTAGLI_GRIGLIA with the grid's
//     filter, then the grid shows "DETTAGLI.DAT" row by row;
//   - after each change of a line's quantity (or gifts) in a grid:
//     PREZZO_PER_QUANTITA on that line;
//   - the editor's count button: CALCOLA_COLLI_PESI, then it shows the three
//     fields of DATI_DOCUMENTO.
//
// Codes and lots are matched trimmed; two blank lots are equal. A line whose
// code begins with "+" was typed by hand.

#include "UGLOBALI_DETTAGLI.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The work files, in CARTELLA_TEMP.
QString FILE_LISTINO_TMP();         // "LISTINO.TMP": the price list in force, one row per article
QString FILE_GIACENZE_DOCUMENTO();  // "GIACENZE.DAT": the candidate rows (not the stock file of MAGAZZINO)
QString FILE_DETTAGLI_DOCUMENTO();  // "DETTAGLI.DAT": the lines of the document being edited
QString FILE_DAMODIFICARE();        // "DAMODIFICARE.DAT": the lines the document had; empty for a new one
QString FILE_APPOGGIO();            // "APPOGGIO.DAT": scratch of PREPARA_DETTAGLI_GRIGLIA and CALCOLA_COLLI_PESI

// The filter of the product grids: the item index of their radio group RPRODOTTI.
namespace FILTRO_PRODOTTI {
constexpr std::int32_t SOLO_VENDITA = 0;    // rows whose article's ELENCO flag is 0
constexpr std::int32_t TUTTI = 1;           // every row
constexpr std::int32_t SOLO_BIRRA = 2;      // classes 5 and 6
constexpr std::int32_t SOLO_IN_LISTINO = 3; // rows whose first "LISTINO.TMP" row has a band-1 price above 0
} // namespace FILTRO_PRODOTTI

// A customer's price counts over the category's above this.
inline constexpr double PREZZO_CLIENTE_MINIMO = 9e-5;
// A stock lot is a candidate above this quantity.
inline constexpr double GIACENZA_MINIMA = 9e-6;

// True when the price band of a line follows the total quantity of the whole
// document, false when it follows the total of the lines of its code. Set by
// CARICA_LISTINO, read by PREZZO_PER_QUANTITA; valid while the customer stays.
inline bool LISTINO_FASCIA_SU_TOTALE = false;

// Rewrites "LISTINO.TMP" for the customer's price-list category (REC_SEDE.LISEAN
// of his seat, trimmed here) and his id, and sets LISTINO_FASCIA_SU_TOTALE. A
// category that has no list shows "Nessun listino in memoria" (not when MODO is
// 3) and leaves the list in force empty, so every price then is 0. A list file
// that cannot be read throws FileError and leaves the list in force empty too.
void CARICA_LISTINO(const QString& categoria, std::int32_t idCliente);

// Rewrites "GIACENZE.DAT" from "DAMODIFICARE.DAT" and the stock file of the
// document's deposit (full path; created empty when missing). `righeScaricate`
// false: the document being modified was saved without stock movements (a pro
// forma), so its lines took nothing and are offered for what their lots hold.
void PREPARA_GIACENZE_DOCUMENTO(const QString& percorsoGiacenze, bool righeScaricate = true);

// Rewrites "DETTAGLI.DAT": one line per candidate row the filter offers (a
// FILTRO_PRODOTTI kind), each carrying what was entered on its code and lot,
// then the lines typed by hand. Lines entered on rows the filter does not offer
// are dropped.
void PREPARA_DETTAGLI_GRIGLIA(std::int32_t tipo);

// Prices line n (1 from the first) of the line file from the quantity bands of
// the list in force, writes it back in its place and puts the price into `testo`
// as the grid shows it. A line n the file does not hold changes nothing.
void PREZZO_PER_QUANTITA(const QString& percorso, std::int32_t n, QString& testo);

// Counts the packages and the gross and net weight of "DETTAGLI.DAT" into
// DATI_DOCUMENTO (NUMERO_COLLI, PESO_LORDO, PESO_NETTO); "APPOGGIO.DAT" is
// rewritten with one quantity total per code.
void CALCOLA_COLLI_PESI();

// The same routines as plain functions that return their results.
namespace dati {

struct ListinoInVigore {
    std::vector<REC_DETTAGLIO> righe; // as written to "LISTINO.TMP"
    bool listinoCategoria = false;    // the category's list could be read
    bool fasciaSuTotale = false;      // the band rule of the last row read
};

// The list in force: the category's rows in file order, their quantity 0, their
// notes blank and their rate that of their VAT code in "ALIQIVA.TAB"; over them
// the customer's list (none for id 0): a row of an article the category holds
// takes the customer's four thresholds and each band price of the customer above
// PREZZO_CLIENTE_MINIMO, and the rate of the customer's VAT code (its own code
// stays); a row the category lacks is appended as the customer has it, with the
// rate of its VAT code. A category that has no list gives no row, and the
// customer's list is then not read.
ListinoInVigore CARICA_LISTINO(const QString& categoria, std::int32_t idCliente);

// The candidate rows, numbered 1 to n in this order: the lines of
// "DAMODIFICARE.DAT" whose quantity + gifts is above 0, each available for its
// quantity + gifts - returns (for nothing without `righeScaricate`); the stock lots above GIACENZA_MINIMA (a lot of a
// line being modified adds its stock to that line's row instead); then every
// service (class 4) whose ELENCO flag is 0 and which no line being modified
// holds. Stock and modified rows take from their article (class other than 4,
// with a default line) its description, unit, class, beer type and ELENCO flag
// and from its default line the VAT code and rate and the other sales data; a
// pack (class 6) keeps as gross weight its lot's unit weight.
std::vector<REC_DETTAGLIO> PREPARA_GIACENZE_DOCUMENTO(const QString& percorsoGiacenze, bool righeScaricate = true);

// Whether the filter offers a candidate row; `inListino` tells whether a code's
// first row of the list in force has a band-1 price above 0 (kind 3 only). A kind
// outside 0 to 3 offers every row, as "Tutti" does.
bool RIGA_OFFERTA(std::int32_t tipo, const REC_DETTAGLIO& riga, bool inListino);

// The lines of the document under the filter, as written to "DETTAGLI.DAT".
// Each line entered before (quantity + gifts + returns above 0) goes back onto
// the offered row of its code and lot: description, unit, sales account, price,
// VAT code and rate, quantity, gifts, gifts-VAT flag, both discounts, returns,
// notes and PREZZO_F4. Two lines of one code and lot go back onto two rows of it,
// in order. The hand-typed lines whose quantity is above 0 come last.
std::vector<REC_DETTAGLIO> PREPARA_DETTAGLI_GRIGLIA(std::int32_t tipo);

// The price of a row of a list for a total quantity: band 1, replaced by each
// later band whose total is above its threshold and whose threshold is above the
// previous band's (band 2: above 0); the last such band counts.
double PREZZO_DI_FASCIA(const REC_DETTAGLIO& listino, double totale);

// Prices line n of the file (see PREZZO_PER_QUANTITA) and returns the price,
// rounded to 4 decimals; none, with nothing written, when the file has no line n.
// The total is quantity - returns over every line (`fasciaSuTotale`) or over the
// lines of line n's code; an article missing from "LISTINO.TMP" costs 0.
std::optional<double> PREZZO_PER_QUANTITA(const QString& percorso, std::int32_t n, bool fasciaSuTotale);

struct ColliPesi {
    std::int32_t colli = 0;
    double pesoLordo = 0;
    double pesoNetto = 0;
};

// The packages and weights of the document's lines (gifts included, returns
// not, services left out), per code: classes 2 and 5 in packages of their units
// per package, rounded up; any other class its quantity's whole part. A pack
// weighs what its components (<id>KIT.CDF) weigh; the net weight is the volume,
// or the gross weight where the volume is 0.
ColliPesi CALCOLA_COLLI_PESI();

} // namespace dati
