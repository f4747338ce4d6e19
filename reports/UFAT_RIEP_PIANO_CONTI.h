#pragma once

// The revenue of a period per sales account: the taxable amount and the VAT of
// every line of the invoices and credit notes, year after year of the period
// (registers 1 to 5, the deposits' accompanying invoices, the credit notes),
// summed by the account of "CAT_RICAVI.TAB" the line is booked to
// (CONTO_VENDITE), and after each year's registers the year's till takings on
// the account recorded with them. The rows, their files ("DOCUMENTI.DAT",
// "RIEP_PIANO_CONTI.CSV") and the list are those of the summaries per account
// (purchases/UKIT_RIEPILOGO_CONTI); the registers are only read.
//
//     const std::vector<REC_DOCUMENTO> righe = dati::RIEPILOGO_RICAVI(periodo);

#include "purchases/UKIT_RIEPILOGO_CONTI.h"

#include <optional>
#include <vector>

namespace dati {

// The amounts of a sales line on its CONTO_VENDITE, its quantity less the
// returned one (IMPORTI_RIGA_CONTO: a line whose net quantity is not above 0
// counts only for its gifts with VAT, whose VAT is posted, and may post a
// negative taxable amount), negated for a credit note (register 7).
std::optional<ImportiConto> IMPORTI_RIGA_RICAVO(const REC_DETTAGLIO& riga, bool notaCredito);

// A takings (SCONTRINI) on its account SCADENZA_RATA_1: the amount with VAT
// (SCADENZA_RATA_4) split at the rate SCADENZA_RATA_2 rounded to 2 decimals,
// taxable amount / (100 + rate) × 100 and the VAT the rest, neither rounded.
ImportiConto IMPORTI_INCASSO(const REC_DOCUMENTO& incasso);

// The summary of the period (whose years the program manages): each year's
// invoices and credit notes dated in it (PER_OGNI_FATTURA_DEL_PERIODO) line by
// line, accounts in code order, then the year's takings dated in it, an account
// met only there last. Missing registers and lines files count nothing; a
// damaged one throws files::FileError naming it. The rows are written into
// "DOCUMENTI.DAT" of the temporary folder, replacing it, and returned.
std::vector<REC_DOCUMENTO> RIEPILOGO_RICAVI(const Periodo& periodo);

} // namespace dati

// "Riepilogo ricavi per Piano dei Conti": a period whose every year the program
// keeps a folder for (else the focus back on the start date, no message).
class TFFAT_RIEP_PIANO_CONTI : public TFRIEPILOGO_CONTI {
    Q_OBJECT
public:
    TFFAT_RIEP_PIANO_CONTI();

protected:
    bool leggiCriteri() override;
    std::vector<REC_DOCUMENTO> riepiloga(const Periodo& periodo) override;
};

void MOSTRA_FAT_RIEP_PIANO_CONTI();
