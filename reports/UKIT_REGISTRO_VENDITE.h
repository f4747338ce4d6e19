#pragma once

// What the sales VAT register shows, computed before a page is drawn: the
// self-invoices (purchases whose VAT the company owes: reverse charge and
// intra-EU) picked out of the purchase registers into their work files, and
// for each section of the register, file by file, the rows of the period (each
// document's amounts spread over the rate columns), the totals of the period
// and those carried from 1 January.
//
//     const dati::Autofatture a = dati::PREPARA_AUTOFATTURE(anno, {.al = al + 0.01});
//     const dati::RegistroVendite r = dati::CALCOLA_REGISTRO_VENDITE(sezionale, dal, al, a);
//     for (const dati::FileRegistroVendite& f : r.file) ... f.righe, f.periodo ...
//
// The registers and their lines are read once (dati::PER_OGNI_DOCUMENTO); a
// missing register or lines file reads as none, so such a document counts 0. A
// damaged file throws files::FileError naming it; a document the totals refuse
// (a sixth VAT rate) throws TotaliRifiutati naming it: nothing is printed.

#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_REGISTRO_IVA.h"
#include "stock/UKIT_REGISTRI.h"

#include <QString>

#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace dati {

// ---- Self-invoices ---------------------------------------------------------

// The class of a self-invoice, kept in its REC_DOCUMENTO.DEPOSITO_ORIGINE.
constexpr std::int32_t AUTOFATTURA_INTRA_CEE = 1;
constexpr std::int32_t AUTOFATTURA_REVERSE_CHARGE = 3;

// Which purchases a register takes: the classes, and the registration dates
// (both days included).
struct FiltroAutofatture {
    bool reverseCharge = true;
    bool intraCee = true;
    double dal = -std::numeric_limits<double>::infinity();
    double al = std::numeric_limits<double>::infinity();
};

// The self-invoices as the work files hold them, each with its lines: a copy of
// the purchase register record with TIPO_ORIGINE its register (12 to 16, which
// names the folder of its lines, CARTELLE_ACQUISTI) and DEPOSITO_ORIGINE its
// class; each list in order of date (dates within 0.1 day equal) and number, a
// record equal to one before it after it.
struct Autofatture {
    std::vector<DocumentoRegistro> ACQ_UISTI;    // reverse charge, "ACQ_UISTI.DAT"
    std::vector<DocumentoRegistro> ACQ_UISTI_UE; // intra-EU, "ACQ_UISTI_UE.DAT"
};

// The purchases of the registers 12 to 16 of the year the filter takes (never
// the goods-in from transport documents nor the tax payments), classified by
// their supplier (SEZIONE_ACQUISTO of purchases/UKIT_REGISTRO_ACQUISTI: the
// seat's area for a VAT country not "IT", "R" making an Italian one reverse
// charge; outside the EU in neither list). Both work files of the temporary
// folder are rewritten with them in one unit of work.
Autofatture PREPARA_AUTOFATTURE(int anno, const FiltroAutofatture& filtro);

// ---- The printed register --------------------------------------------------

// The sections ("sezionale") of the register, by the item of RSEZIONALE.
constexpr int SEZIONALE_TUTTI = 0;
constexpr int SEZIONE_DEPOSITI = 6;     // FATTURE_ACC_<code> of every deposit
constexpr int SEZIONE_NOTE_CREDITO = 7; // every amount negative
constexpr int SEZIONE_REVERSE_CHARGE = 8;
constexpr int SEZIONE_INTRA_CEE = 9;
constexpr int ULTIMA_SEZIONE = 9;

// The caption of a section (0 "TUTTI" to 9), its title on the page too.
QString TITOLO_SEZIONE(int sezione);

// The self-invoice classes a register of that choice needs (none for sections
// 1 to 7).
FiltroAutofatture AUTOFATTURE_DEL_SEZIONALE(int sezionale, double al);

// A row of the period: the document as stored (for a self-invoice as its work
// file holds it), the number text the row shows, its amounts, the VAT codes of
// its zero-rate lines, and the section's rate columns as they stood before it
// was valued (what a page closed before it shows). `stampata` false: a document
// of a register of one account with no amount on it, drawn not at all, whose
// place still tests whether the page is full.
struct RigaRegistroVendite {
    REC_DOCUMENTO documento;
    QString numero;
    IMPORTI_REGISTRO importi;
    QString codiciEsenti;
    ColonneAliquota colonnePrima{};
    bool stampata = true;
};

// A register file of a section as printed: its rows, then its totals. In the
// deposits' section the sums and the rate columns run on from one deposit's
// file to the next.
struct FileRegistroVendite : TOTALI_REGISTRO {
    int sezione = 0;
    QString deposito; // the deposit's trimmed name (section 6)
    std::vector<RigaRegistroVendite> righe;
    ColonneAliquota colonne{}; // after the file's last document
};

struct RegistroVendite {
    double dal = 0;
    double al = 0;
    // The files printed, in order: a register that cannot be read is left out.
    std::vector<FileRegistroVendite> file;
};

// The register of the sezionale chosen (0: sections 1 to 9) for a period
// inside one year (the year of `dal`), the self-invoices as PREPARA_AUTOFATTURE
// made them. With an account, only the lines whose revenue account is within
// 9e-5 of it count (none for 0 or less), and a document of the period whose
// total on it is within 0.001 of 0 is not printed nor summed. Writes the deposit
// list "MAGAZZINI.TAB" of the temporary folder (CREA_ELENCO_MAGAZZINI).
RegistroVendite CALCOLA_REGISTRO_VENDITE(int sezionale, double dal, double al, const Autofatture& autofatture,
                                         std::optional<double> conto = std::nullopt);

// The totals of a document as the sales registers (printed, of one account and
// in CSV) value it, REC_DOCUMENTO.TIPO_ORIGINE its register: a self-invoice's
// lines (registers 12 to 16) as a sale's, whole at their rate, for what of a
// purchase is not deductible is a matter of the purchase side; a sale under
// split payment (ESIGIBILITA_IVA "S") with the VAT of each rate as the share
// set apart (IVA_DETRAIBILE), the "Split payment" column's, its taxable at its
// rate. With an account, only the lines whose revenue account is within 9e-5
// of it. A document the totals refuse throws TotaliRifiutati naming it.
Totali TOTALI_REGISTRO_VENDITE(const REC_DOCUMENTO& documento, std::span<const REC_DETTAGLIO> righe,
                               std::optional<double> conto = std::nullopt);

// The folder of a document's lines by the register it was read from
// (REC_DOCUMENTO.TIPO_ORIGINE: 1 to 7 a sales register, 6 with the deposit in
// DEPOSITO_ORIGINE, 12 to 16 a purchase register).
QString CARTELLA_RIGHE_REGISTRO(const REC_DOCUMENTO& documento);

} // namespace dati
