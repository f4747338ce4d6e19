#pragma once

// The costs of a period per purchase account: the taxable amount and the VAT of
// every purchase line of kinds 12 to 16 and every tax or other payment of
// "TASSE", year after year of the period, summed by the account of
// "CAT_COSTI.TAB" the line is booked to. The rows, their files and the list are
// those of the summaries per account (purchases/UKIT_RIEPILOGO_CONTI); the
// registers are only read.
//
//     dati::RiepilogoConti riepilogo(dati::CONTI_DI_COSTO());
//     if (const auto importi = dati::IMPORTI_RIGA_COSTO(riga, notaCredito))
//         riepilogo.registraRiga(*importi);
//     riepilogo.registraPagamento(conto, importo);

#include "purchases/UKIT_RIEPILOGO_CONTI.h"

#include <optional>
#include <vector>

namespace dati {

using ImportiCosto = ImportiConto;

// The amounts of a purchase line on its CONTO_ACQUISTI (IMPORTI_RIGA_CONTO with
// its quantity: returned quantities change nothing), negated for a credit note.
std::optional<ImportiCosto> IMPORTI_RIGA_COSTO(const REC_DETTAGLIO& riga, bool notaCredito);

// The accounts of "CAT_COSTI.TAB" of DATI_GEN, read once; none when it is missing.
std::vector<REC_TABELLA> CONTI_DI_COSTO();

// The summary of the period: for each year of it the program manages, the
// documents of "ACQ_DIFFERITE", "ACQ_CARFAT", "ACQ_CARALT", "ACQ_DIVERSI",
// "ACQ_NOTE_CRED" dated in it with their lines, then the payments of "TASSE"
// dated in it. Missing registers and lines files count nothing. The rows are
// written into "DOCUMENTI.DAT" of the temporary folder, replacing it, and
// returned.
std::vector<REC_DOCUMENTO> RIEPILOGO_COSTI(const Periodo& periodo);

} // namespace dati

// The list of the summaries per account, drawn for the costs.
inline constexpr auto& ELENCO_RIEPILOGO_COSTI = ELENCO_RIEPILOGO_CONTI;

// "Riepilogo costi per Piano dei Conti" (MODO 1: "a valore").
class TFACQ_RIEP_PIANO_CONTI : public TFRIEPILOGO_CONTI {
    Q_OBJECT
public:
    TFACQ_RIEP_PIANO_CONTI();

protected:
    std::vector<REC_DOCUMENTO> riepiloga(const Periodo& periodo) override;
};

void MOSTRA_ACQ_RIEP_PIANO_CONTI();
