#pragma once

// The figures of the VAT settlement "Riepilogo IVA" of a period inside one
// year, computed before a page is drawn: the VAT rows of each sales register,
// of the takings and of the purchases by the supplier's class, and the credit
// carried from one period to the next in DATI_GEN/"RIPORTO.IVA".
//
//     const dati::RiepilogoIva r = dati::CALCOLA_RIEPILOGO_IVA(dal, al);
//     dati::SCRIVI_FILE_RIEPILOGO_IVA(r);  // the work files, once each
//     const dati::TotaliLiquidazione t = dati::TOTALI_LIQUIDAZIONE(r);
//
// A document's lines are valued here, not as the document totals them: the
// net price rounded to 5 decimals, the taxable summed unrounded per VAT code
// and rate over the document and rounded to 2 only for the document's row,
// the VAT computed once per row, gifts bearing VAT inside the taxable. The
// registers and their lines are read once (dati::PER_OGNI_DOCUMENTO); a missing
// register or lines file reads as none; a damaged one throws files::FileError
// naming it.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_TABELLE.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The VAT row of the settlement's work files, laid over REC_ARTICOLO: its rate
// (QUANTITA), VAT (SCADENZA), taxable (DATA), the non-deductible share of the
// taxable (VALORE1) and its VAT (VALORE2; for sales the VAT of a split-payment
// invoice), and the VAT code (CODICE) of a rate of at most 0,1 %, blank above.
namespace RIGA_IVA {
inline double& ALIQUOTA(REC_ARTICOLO& r) { return r.QUANTITA; }
inline double ALIQUOTA(const REC_ARTICOLO& r) { return r.QUANTITA; }
inline double& IVA(REC_ARTICOLO& r) { return r.SCADENZA; }
inline double IVA(const REC_ARTICOLO& r) { return r.SCADENZA; }
inline double& IMPONIBILE(REC_ARTICOLO& r) { return r.DATA; }
inline double IMPONIBILE(const REC_ARTICOLO& r) { return r.DATA; }
inline double& IMPONIBILE_INDEDUCIBILE(REC_ARTICOLO& r) { return r.VALORE1; }
inline double IMPONIBILE_INDEDUCIBILE(const REC_ARTICOLO& r) { return r.VALORE1; }
inline double& IVA_INDEDUCIBILE(REC_ARTICOLO& r) { return r.VALORE2; }
inline double IVA_INDEDUCIBILE(const REC_ARTICOLO& r) { return r.VALORE2; }
inline ShortString<20>& CODICE_IVA(REC_ARTICOLO& r) { return r.CODICE; }
inline const ShortString<20>& CODICE_IVA(const REC_ARTICOLO& r) { return r.CODICE; }
} // namespace RIGA_IVA

namespace dati {

// The work files: VENIVA_1 to VENIVA_7 the sales registers in the order of
// CARTELLE_VENDITE (6 every deposit's, 7 the credit notes, stored positive),
// VENIVA_8 the takings, VENIVA_9 the purchases in reverse charge, VENIVA_10
// those from the EU and San Marino, VENIVA_11 those from outside the EU.
constexpr int NUMERO_FILE_VENDITE = 11;
constexpr int FILE_NOTE_CREDITO = 7;
constexpr int FILE_SCONTRINI = 8;
constexpr int FILE_REVERSE_CHARGE = 9;
constexpr int FILE_INTRA_UE = 10;
constexpr int FILE_EXTRA_UE = 11;

QString PERCORSO_VENIVA(int numero); // TEMP/"VENIVA_<n>.DAT"
QString PERCORSO_ACQIVA();           // TEMP/"ACQIVA.DAT"
QString PERCORSO_APPOGGIO_IVA();     // TEMP/"APPOGGIO.DAT"
QString PERCORSO_RIPORTO_IVA();      // DATI_GEN/"RIPORTO.IVA"

// What a row adds into the row of its rate and code: its taxable, the
// non-deductible share and its VAT, and its VAT.
struct ImportiIva {
    double imponibile = 0;
    double imponibileIndeducibile = 0;
    double ivaIndeducibile = 0;
    double iva = 0;
};

// The rows of a work file, each row once: a row is added into the row of the
// same trimmed code and a rate within 0.0001 (its taxable, non-deductible
// share and VAT, and VAT summed), else appended; rows stay in the order they
// were first met. A file holds a row per rate and VAT code, a handful: adding
// compares the keys of the rows kept beside them, no record is made for a row
// that is added into another and no text for its code.
class RigheIva {
public:
    void SOMMA_RIGA_IVA(const REC_ARTICOLO& riga);
    // The same for a row of that rate and VAT code (the code kept only at a rate
    // of at most 0,1 %, as RIGA_IVA holds it) bearing these amounts.
    void SOMMA_IMPORTI(double aliquota, const ShortString<20>& codice, const ImportiIva& importi);
    const std::vector<REC_ARTICOLO>& righe() const { return m_righe; }
    bool empty() const { return m_righe.empty(); }
    void clear();

private:
    // A row's rate and trimmed code.
    struct Chiave {
        double aliquota;
        std::uint8_t lunghezza;
        char codice[20];
        std::string_view testo() const { return {codice, lunghezza}; }
    };
    // The first row of the trimmed code and a rate within 0.0001; none when no row is.
    REC_ARTICOLO* riga(std::string_view codice, double aliquota);
    void aggiungi(const REC_ARTICOLO& nuova, std::string_view codice);

    std::vector<REC_ARTICOLO> m_righe;
    std::vector<Chiave> m_chiavi; // m_chiavi[i] is the key of m_righe[i]
};

// A document's lines valued and added into `appoggio` (a purchase's with their
// non-deductible share from PERC_DEDUCIBILE): unrounded, as step one of a
// document's rows.
void SOMMA_DETTAGLI_IVA(RigheIva& appoggio, const std::vector<REC_DETTAGLIO>& righe, bool acquisto);

// What a settlement computed.
struct RiepilogoIva {
    double dal = 0;
    double al = 0;
    std::array<RigheIva, NUMERO_FILE_VENDITE> VENIVA; // VENIVA[n - 1] is VENIVA_<n>
    RigheIva ACQIVA;                                  // the domestic purchases
    RigheIva APPOGGIO;                                // the rows of the last document added

    const RigheIva& veniva(int numero) const { return VENIVA[std::size_t(numero - 1)]; }
};

// The settlement of a period of one year, read from that year's registers:
// the purchase registers ACQ_DIFFERITE to ACQ_NOTE_CRED (the credit notes
// negative), every sales register of CARTELLE_VENDITE (FATTURE_ACC_<code> of
// each deposit of CREA_ELENCO_MAGAZZINI), and the takings of SCONTRINI.
RiepilogoIva CALCOLA_RIEPILOGO_IVA(double dal, double al);

// Rewrites the thirteen work files with the rows, each file once, in one unit.
void SCRIVI_FILE_RIEPILOGO_IVA(const RiepilogoIva& riepilogo);

// The settlement: the sales VAT (VENIVA_1 to VENIVA_11, the credit notes
// negative), the purchase VAT and its deductible part (ACQIVA, VENIVA_9 to
// VENIVA_11), and the result owed after the previous credit.
struct TotaliLiquidazione {
    double ivaVendite = 0;
    double ivaAcquisti = 0;
    double ivaDetraibile = 0;
    double risultato(double creditoPrecedente) const { return ivaVendite - creditoPrecedente - ivaDetraibile; }
    // What the period carries to the next: the result turned into a credit, 0
    // when VAT is to pay.
    double credito(double creditoPrecedente) const { return std::max(0.0, -risultato(creditoPrecedente)); }
};
TotaliLiquidazione TOTALI_LIQUIDAZIONE(const RiepilogoIva& riepilogo);

// "RIPORTO.IVA" holds a record (REC_TABELLA) per period settled: DOUBL[0] its
// last day, DOUBL[1] the credit it carries, DOUBL[2] its first day. A record
// written before the first day was kept has 0 there: a period of unknown start.
namespace RIPORTO_IVA {
inline double& FINE(REC_TABELLA& r) { return r.DOUBL[0]; }
inline double FINE(const REC_TABELLA& r) { return r.DOUBL[0]; }
inline double& CREDITO(REC_TABELLA& r) { return r.DOUBL[1]; }
inline double CREDITO(const REC_TABELLA& r) { return r.DOUBL[1]; }
inline double& INIZIO(REC_TABELLA& r) { return r.DOUBL[2]; }
// The first day of the record's period; none for a record of unknown start.
std::optional<double> INIZIO_NOTO(const REC_TABELLA& r);
} // namespace RIPORTO_IVA

// The first day of the period as long as [dal, al] that ends the day before
// `dal`: as many whole months back when the period runs from the first day of
// a month to the last day of one (a quarter after a quarter, whatever their
// days), else as many days.
double INIZIO_PERIODO_PRECEDENTE(double dal, double al);

// The credit proposed for the period starting on `dal` (and ending on `al`,
// when known): among the periods settled that ended the day before (within 0.1
// of a day), the one of the same length; else one of unknown start (it may
// well be of the same length); else the one stored last. None when no period
// ended then. "RIPORTO.IVA" is created empty when missing.
std::optional<double> CREDITO_RIPORTATO(double dal, std::optional<double> al);

// Stores the credit carried from the period [dal, al] (0 for a period that
// pays) in place in the record of that very period (both days within 0.1),
// else appended: a period settled again replaces its own figure, and a period
// ending the same day, shorter or longer (or of unknown start), keeps its own.
// One unit of work: the file changes whole or stays as it was.
void SALVA_CREDITO_IVA(double dal, double al, double credito);

} // namespace dati
