#pragma once

// The pro forma invoice (FPROD_PRO_FORMA, kind 20, register PRO_FORMA of its
// year): a priced offer to a customer that moves no goods. The order editors'
// four pages (transport/UKIT_ORDINI) with its own row: the lines are offered
// from the main warehouse's stock lots, built as the form opens, and typed by
// hand; the confirmation saves the header, <id>.DGD and <id>.DTT without stock
// movements (a modification first removes the old version, keeping its id in
// the same year), then writes PRO_FORMA_<n>-<NAME>.PDF and shows the preview.
// Leaving "Dati Generali" checks the number against the register too.

#include "transport/UKIT_ORDINI.h"

class QLabel;

const DocumentoOrdine& PRO_FORMA();

class TFPROD_PRO_FORMA : public TFEDITORE_ORDINI {
public:
    TFPROD_PRO_FORMA();

    // "Dati Generali": what the document is.
    QLabel* LPROFORMA;

protected:
    void MOSTRA_NUOVO() override;
    bool CONTROLLA_DATI_PROPRI() override;
    QWidget* PRIMO_CAMPO_DETTAGLI() const override;
};

void MOSTRA_PROD_PRO_FORMA();
