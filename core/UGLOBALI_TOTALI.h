#pragma once

// Document totals with VAT: the taxable and the VAT grouped by rate, the exempt
// taxable, the total to pay, the value of the gifts that bear VAT and, for
// purchases, the share set apart by each line's deductible percentage.
//
// The editors total a lines file with CALCOLA_TOTALI, which also writes the
// trace "DETTAGLI.TXT" and tells the user of a document it refuses. A routine
// that totals many documents (registers, settlement, summaries, searches) totals
// the lines it already read with dati::TOTALI_RIGHE or, when what it prints must
// not show a refused document as zeros, dati::TOTALI_DEL_DOCUMENTO: the same
// figures, no file read or written.

#include "UGLOBALI_DETTAGLI.h"
#include "UGLOBALI_DOCUMENTI.h"

#include <QString>

#include <array>
#include <span>
#include <stdexcept>

// The amounts of the six VAT slots, indexed by slot number 1 to 6: slots 1 to 5
// hold one positive rate each, in the order the rates first occur in the file;
// slot 6 holds every line whose rate is 0 or less.
class ValoriPerAliquota {
public:
    double& operator[](int slot) { return m_valori.at(static_cast<std::size_t>(slot - 1)); }
    double operator[](int slot) const { return m_valori.at(static_cast<std::size_t>(slot - 1)); }

private:
    std::array<double, 6> m_valori{};
};

constexpr int SLOT_ALIQUOTE = 5; // slots 1 to 5: the positive rates
constexpr int SLOT_ESENTI = 6;   // exempt, non-taxable and out-of-scope lines

// The results of the last CALCOLA_TOTALI or CALCOLA_TOTALI_PERIODO, all rounded to
// 2 decimals; each call overwrites them, so a caller reads them before the next.
inline ValoriPerAliquota ALIQUOTA;              // rate of each slot; 0 for slot 6 and slots not taken
inline ValoriPerAliquota IMPONIBILE_ALIQUOTA;   // taxable, gifts that bear VAT included
inline ValoriPerAliquota IVA_ALIQUOTA;          // VAT of slots 1 to 5 whose taxable is not 0
inline ValoriPerAliquota IMPONIBILE_DETRAIBILE; // stored purchases: the share (100 - PERC_DEDUCIBILE) %
inline ValoriPerAliquota IVA_DETRAIBILE;        // stored purchases: the VAT of that share
inline double IMPONIBILE_OMAGGI = 0;            // value of the gifts that bear VAT
inline QString CODICI_ESENTI;                   // VAT code of each exempt line and a blank, cut at 20

// Totals of the lines file into the globals above and the three outputs; the
// trace "DETTAGLI.TXT" of CARTELLA_TEMP is rewritten. `esigibilitaIva` is the
// document's REC_DOCUMENTO.ESIGIBILITA_IVA: under split payment ("S") the total
// leaves the VAT out. False when nothing could be computed (the lines file cannot
// be read, or it holds more than five positive rates, which is also told to the
// user): the outputs and the globals are then 0.
bool CALCOLA_TOTALI(const QString& percorso, const QString& esigibilitaIva, double& totale, double& imponibile,
                    double& iva);

// The same over only the lines booked to one account: a line counts when its
// CONTO_ACQUISTI is within 9e-5 of a purchase account above 0, or its
// CONTO_VENDITE within 9e-5 of a sales account above 0.
bool CALCOLA_TOTALI_PERIODO(const QString& percorso, const QString& esigibilitaIva, double& totale,
                            double contoAcquisti, double contoVendite, double& imponibile, double& iva);

namespace dati {

// A line's quantity and gifts after its returned quantity, each held to 5
// decimals: the return comes off the quantity, and what goes beyond it off the
// gifts (never below 0).
struct QuantitaResa {
    double quantita;
    double omaggi;
    double reso;
};
QuantitaResa QUANTITA_DOPO_RESO(const REC_DETTAGLIO& riga);

enum class EsitoTotali {
    CALCOLATI,
    FILE_ILLEGGIBILE, // the lines file is missing or cannot be read
    TROPPE_ALIQUOTE,  // a sixth positive rate has no slot
};

struct Totali {
    EsitoTotali esito = EsitoTotali::CALCOLATI;
    QString messaggio; // what the user is told when the document is refused

    double totale = 0;     // exempt taxable + taxable and VAT of every rate - IMPONIBILE_OMAGGI
    double imponibile = 0; // taxable of slots 1 to 5
    double iva = 0;        // VAT of slots 1 to 5

    double sestaAliquota = 0; // TROPPE_ALIQUOTE: the rate that found no slot

    ValoriPerAliquota ALIQUOTA;
    ValoriPerAliquota IMPONIBILE_ALIQUOTA;
    ValoriPerAliquota IVA_ALIQUOTA;
    ValoriPerAliquota IMPONIBILE_DETRAIBILE;
    ValoriPerAliquota IVA_DETRAIBILE;
    double IMPONIBILE_OMAGGI = 0;
    QString CODICI_ESENTI;

    bool calcolati() const { return esito == EsitoTotali::CALCOLATI; }
};

// Both rewrite the trace "DETTAGLI.TXT" (empty when the totals are not computed);
// a failure to write it throws FileError. When the totals are not computed every
// amount of the result is 0.
Totali CALCOLA_TOTALI(const QString& percorso, const QString& esigibilitaIva);
Totali CALCOLA_TOTALI_PERIODO(const QString& percorso, const QString& esigibilitaIva, double contoAcquisti,
                              double contoVendite);
// CALCOLA_TOTALI of the lines file `percorso` whose lines the caller holds as
// `righe` (just written, say): the trace rewritten, the file not read again.
Totali CALCOLA_TOTALI_DELLE_RIGHE(std::span<const REC_DETTAGLIO> righe, const QString& percorso,
                                  const QString& esigibilitaIva);

// The same totals of lines already in memory, in their file order: nothing is
// read, written or shown. `acquisto` says that they are a purchase's lines, whose
// deductible shares count (CALCOLA_TOTALI tells it from the lines file's folder).
// A refused document gives zeros and its esito, as above.
Totali TOTALI_RIGHE(std::span<const REC_DETTAGLIO> righe, const QString& esigibilitaIva, bool acquisto);
Totali TOTALI_RIGHE_PERIODO(std::span<const REC_DETTAGLIO> righe, const QString& esigibilitaIva, bool acquisto,
                            double contoAcquisti, double contoVendite);

// The totals of a stored document as a report prints them, its collectability
// taken from the document; a document they refuse throws TotaliRifiutati naming
// it, so that no register prints it with zeros.
Totali TOTALI_DEL_DOCUMENTO(const REC_DOCUMENTO& documento, std::span<const REC_DETTAGLIO> righe, bool acquisto);
Totali TOTALI_DEL_DOCUMENTO_PERIODO(const REC_DOCUMENTO& documento, std::span<const REC_DETTAGLIO> righe,
                                    bool acquisto, double contoAcquisti, double contoVendite);

// What the supplier is owed for a purchase whose lines total `totali`: the
// total less the VAT the company self-assesses under reverse charge
// (`esigibilitaIva` "R"; under split payment the total leaves it out already),
// plus the social-security charge, less the withholding tax; the down payment
// not taken off. The purchase editors' payments page and summary, the payment
// form and the payments due count with it.
double DOVUTO_AL_FORNITORE(const Totali& totali, const QString& esigibilitaIva, double onere, double ritenuta);

} // namespace dati

// A document that a report cannot total (a sixth VAT rate): the report stops,
// and the searches' and forms' error handling (ESEGUI_RICERCA,
// OPERAZIONE_PROTETTA) shows the message, which names the document.
class TotaliRifiutati : public std::runtime_error {
public:
    TotaliRifiutati(const REC_DOCUMENTO& documento, double sestaAliquota);
    const QString& messaggio() const { return m_messaggio; }

private:
    explicit TotaliRifiutati(const QString& messaggio);
    static QString testo(const REC_DOCUMENTO& documento, double sestaAliquota);

    QString m_messaggio;
};
