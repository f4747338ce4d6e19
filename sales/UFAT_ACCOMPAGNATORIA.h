#pragma once

// The accompanying invoice (FFAT_ACCOMPAGNATORIA): an invoice that travels with
// the goods, on fiscal paper (MODO 4, register FATTURE_XD) or on plain paper from
// the seat (MODO 5, FATTURE_ACC), both leaving the main warehouse, or from
// another deposit (MODO 6, FATTURE_ACC_<code>, its own stock and journal).
//
// The editor of the sales documents with the transport data on "Dati Generali"
// (carrier, port, appearance of the goods), the customer with the delivery place
// and the category discounts on a page of its own, "Destinatario", the lines
// taken from the deposit's stock lots through the product grid (each up to what
// its lot holds) or typed by hand, and packages, weights and the pick-up date and
// time on the summary. The confirmation saves the invoice with one unloading
// movement per stocked line (a modification first puts back the stock of the
// old version), then writes the XML, shows the preview and opens the payment form
// when asked.

#include "sales/UKIT_DOCUMENTO_VIAGGIANTE.h"

const DocumentoDigitato& FATTURA_ACCOMPAGNATORIA_FISCALE();
const DocumentoDigitato& FATTURA_ACCOMPAGNATORIA_SEDE();

class TFFAT_ACCOMPAGNATORIA : public TFDOCUMENTO_VIAGGIANTE {
public:
    TFFAT_ACCOMPAGNATORIA();

    // "Dettagli "
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton6;
    QPushButton* SpeedButton7;
    QPushButton* BANTE2;

    bool CONTROLLA_DATA_NUMERO() override;
    bool CONTROLLA_DATI_GENERALI() override;
    bool CONTROLLA_E_RIEPILOGA() override;

    void PAGANTClick();
    void SpeedButton6Click();
    void SpeedButton7Click();

protected:
    void FormShow() override;
    void PREPARA_APERTURA(bool modifica) override;
    void MOSTRA_SALVATO(const REC_DATI_DOCUMENTO& salvati) override;
    void CLIENTE_SCELTO() override;
    void DITTA_MODIFICATA() override;
    std::int32_t DEPOSITO() const override;

private:
    void costruisciDestinatario();
    void costruisciDettagli();
    // The customer's price list and delivery place, when another customer than
    // the one they were last loaded for.
    void caricaListinoEConsegna();

    DocumentoDigitato m_fuoriSede; // MODO 6: its caption names the deposit
    std::int32_t m_clienteCaricato = -1;
};

void MOSTRA_FAT_ACCOMPAGNATORIA();
