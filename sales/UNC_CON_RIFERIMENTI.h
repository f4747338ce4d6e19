#pragma once

// The credit note of an issued invoice (FNC_CON_RIFERIMENTI, kind 8 in the
// register NOTE_CREDITO, numbered by itself): the lines of the credited invoice
// offered with what the customer kept as upper bounds, the customer, payment
// mode and VAT liability of the invoice, the reference to it in the general
// data, and on saving the credited goods loaded back into the return warehouse
// chosen, or into none for scrapped goods. The typed-document editor
// (sales/UKIT_DOCUMENTO_DIGITATO) with its row and, on "Dati Generali", the
// reference and the return warehouse; the bounds and the lists are
// sales/UKIT_NOTA_RIFERITA.
//
// Opened by an invoice chooser for a new note (DOCUMENTO_CORRENTE the invoice's
// register record, DATI_DOCUMENTO its general data) or by FFAT_SCEGLI for a
// stored note (DOCUMENTO_CORRENTE of kind 8). A new note takes the invoice off
// DOCUMENTO_CORRENTE as it opens: it is numbered, checked and saved as a new
// document, and the invoice is never removed.

#include "sales/UKIT_DOCUMENTO_DIGITATO.h"
#include "sales/UKIT_NOTA_RIFERITA.h"

const DocumentoDigitato& NOTA_CON_RIFERIMENTI();

class TFNC_CON_RIFERIMENTI : public TFDOCUMENTO_DIGITATO {
public:
    TFNC_CON_RIFERIMENTI();

    QWidget* TBS1;
    QWidget* TBS3;
    QWidget* TBS4;
    QWidget* TBS5;

    // "Dati Generali"
    ui::TextEdit* NUMDATRIF;
    ui::TextEdit* CMAGAL;
    QPushButton* SpeedButton4;
    ui::TextEdit* DCMAGAL;

    // "Dettagli "
    QPushButton* BRICARICA;
    ui::TextEdit* TOTALEIVATO3;

    bool CONTROLLA_DATI_GENERALI() override;
    // The return warehouse of CMAGAL, in the list of the return warehouses.
    bool CONTROLLA_MAGAZZINO();
    void SpeedButton4Click();
    void BRICARICAClick();

    const dati::FatturaRiferita& riferimento() const { return m_riferimento; }

protected:
    void FormShow() override;
    bool CON_MOVIMENTI() const override { return true; }
    void PRIMA_DEL_SALVATAGGIO() override;
    void SALVATAGGIO_FALLITO() override;
    void DETTAGLI_CAMBIATI() override;

private:
    void costruisciRiferimento();
    // The lines listed again, with the total.
    void elencaRighe();

    dati::FatturaRiferita m_riferimento;
    QString m_esigibilita;              // the invoice's VAT liability, or the stored note's
    std::vector<REC_DITTA> m_magazzini; // the return warehouses
    std::vector<REC_DETTAGLIO> m_righePrimaDelSalvataggio;
};

void MOSTRA_NC_CON_RIFERIMENTI();
