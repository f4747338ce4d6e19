#pragma once

// The editor FACQ_SPESE: a cost that brings no goods into stock (a utility bill,
// works, a professional's fee, an advance, another expense), saved as kind 15 in
// the register "ACQ_DIVERSI" of its registration year without stock movements.
// The goods-in editor without a warehouse, with the recall of a received
// e-invoice (not its lines), the payment form offered, and the recall of a
// recurring-expense template ("RICORSIVE.TAB" and its lines file <id>.SPR of
// "DATI_GEN"): the template's note, expense type and supplier come into the
// header (the VAT chargeability stays as chosen) and its lines, each at
// quantity 1, replace the lines typed. The menu opens it on a new document, the
// purchase chooser on a registered one, where neither recall is offered.

#include "purchases/UKIT_EDITORE_ACQUISTO.h"

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_TABELLE.h"

#include <cstdint>
#include <optional>
#include <vector>

// The cost document (15).
const DocumentoAcquisto& SPESA_DI_GESTIONE();

namespace dati {

// A recurring-expense template as the cost document takes it: its record of
// "RICORSIVE.TAB" and its lines.
struct SpesaRicorsiva {
    REC_TABELLA tabella;
    std::vector<REC_DETTAGLIO> righe;
};

// The template of that id with its lines at quantity 1, in file order; none
// when the id is no longer in the file. Reads only: a missing lines file
// leaves `righeMancanti` set and the template without lines.
std::optional<SpesaRicorsiva> LEGGI_SPESA_RICORSIVA(std::int32_t id, bool& righeMancanti);

} // namespace dati

class TFACQ_SPESE : public TFEDITORE_ACQUISTO {
public:
    TFACQ_SPESE();

    QPushButton* BRICORSIVE;

    // Pick a template and take it into the document; a template whose lines
    // file is missing is told and changes nothing.
    void BRICORSIVEClick();
    // The installment check; a fee ("Parcella") first reads its charge and
    // withholding to the cent, and without installments the amounts keep what
    // the header check read.
    bool CONTROLLA_DATI_GENERALI() override;

protected:
    void FormShow() override;
};

void MOSTRA_ACQ_SPESE();
