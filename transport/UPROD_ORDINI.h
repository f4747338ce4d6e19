#pragma once

// The customer order (FPROD_ORDINI): goods a customer ordered, set aside at the
// save out of the deposit they are taken from into the orders deposit 30000
// (kind 17, register ORDINI), until a delivering document gives them back and
// sells them. Opened by the menu for a new order and by the transport chooser
// to modify an open one (DOCUMENTO_CORRENTE, DOCUMENTO, DATI_DOCUMENTO and TEMP
// "DETTAGLI.DAT" handed over).
//
// The pages are the order editors' (transport/UKIT_ORDINI); "Dati Generali"
// adds the expected delivery date and the source deposit, whose change rebuilds
// the product-grid rows from that deposit's stock.

#include "transport/UKIT_ORDINI.h"

const DocumentoOrdine& ORDINE_CLIENTE();

class TFPROD_ORDINI : public TFEDITORE_ORDINI {
public:
    TFPROD_ORDINI();

    ui::DateEdit* DATSPE;
    ui::TextEdit* CMAGDA;
    QPushButton* BCMAGDA;
    ui::TextEdit* DCMAGDA;

    // The source deposit of CMAGDA (empty: the main warehouse) into
    // DEPOSITO_DOCUMENTO, shown with its description; false, and the focus on
    // CMAGDA, when TEMP "MAGAZZINI.TAB" does not offer it.
    bool CONTROLLA_DEPOSITO();

    void CMAGDAExit();
    void BCMAGDAClick();
    void DATSPEExit();

protected:
    void MOSTRA_NUOVO() override;
    void MOSTRA_SALVATO(const REC_DATI_DOCUMENTO& salvati) override;
    bool CONTROLLA_DATI_PROPRI() override;
    void LEGGI_DATI_RIEPILOGO() override;

private:
    void mostraDeposito(const REC_DITTA& deposito);
};

void MOSTRA_PROD_ORDINI();
