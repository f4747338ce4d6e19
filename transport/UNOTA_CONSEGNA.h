#pragma once

// The delivery-note editor (FNOTA_CONSEGNA): a delivery of goods out of the
// van-sales deposit 20000 to a customer, on a note filled in by hand. The
// transport document editor fixed to one row: kind 3 of the "NOTE_CONS"
// register, a party always, no cause of transport, no transport data,
// packages or pick-up; besides its registration number and date it records
// the hand-written note's number (NUMSTR) and the day of delivery (DATREG),
// never after the registration date. New from the menu, or handed over for a
// modification as the transport document is.

#include "transport/UDOC_TRASPORTO.h"

class TFNOTA_CONSEGNA : public TFDOC_TRASPORTO {
public:
    TFNOTA_CONSEGNA();

    ui::DateEdit* DATREG;
    ui::TextEdit* NUMSTR;

    bool CONTROLLA_DATA_NUMERO() override;
    bool CONTROLLA_DATI_GENERALI() override;
    bool CONTROLLA_E_RIEPILOGA() override;
    void DATREGExit();

protected:
    void FormShow() override;
    void PREPARA_APERTURA(bool modifica) override;
    void MOSTRA_SALVATO(const REC_DATI_DOCUMENTO& salvati) override;
    void CLIENTE_SCELTO() override;
    std::int32_t DEPOSITO() const override;
    int CAUSALE_SCELTA() const override { return CAUSALE_TRASPORTO::VENDITA; }
    bool CONTROLLA_ALTRE_DATE() override;
    QWidget* PRIMO_CAMPO_RIEPILOGO() const override;
    void PREPARA_RIGHE() override;
    // A seat's street and town lines stand even when empty.
    dati::RigaVia RIGA_VIA_SEDE() const override { return dati::RigaVia::Sempre; }

private:
    // DATREG into the header's delivery date, brought back to the registration
    // date when after it; false when it is not a date.
    bool CONTROLLA_DATA_CONSEGNA();
};

void MOSTRA_NOTA_CONSEGNA();
