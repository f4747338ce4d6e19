#pragma once

// Who hands the company's e-invoices to the SDI: DATI_GEN/"TRASMITTENTE.DAT",
// one REC_SEDE (the mode in CHIRIF, the country and identifier in IDPIVA and
// PARIVA, the contacts, the two exchange folders, the signature for private
// parties in INTER1). A confirmation replaces the whole record.

#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_RECORD.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QFileDialog;
class QFormLayout;
class QPushButton;

namespace ui {
class RadioGroup;
class TextEdit;
} // namespace ui

class TFTRASMITTENTE : public ui::Form {
public:
    TFTRASMITTENTE();

    ui::TextEdit* IDPIVA;
    ui::TextEdit* pariva;
    ui::TextEdit* TELEFO;
    ui::TextEdit* E_MAIL;
    ui::RadioGroup* CHIRIF;
    QCheckBox* INTER1;
    ui::TextEdit* P_E_C_;
    QPushButton* BP_E_C_;
    ui::TextEdit* WEBIND;
    QPushButton* BWEBIND;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;
    QFileDialog* OpenD; // the folder choice of BP_E_C_ and BWEBIND

    void CARICA_TRASMITTENTE();
    void CHIRIFClick();
    void IDPIVAExit();
    void parivaExit();
    bool DATI_VALIDI();
    void BCONFClick();
    void BP_E_C_Click();
    void BWEBINDClick();

protected:
    void FormShow() override;

private:
    bool PAESE_VALIDO() const;
    // The checks of an Italian identifier, with their messages; false for one
    // that is neither a VAT number nor a fiscal code.
    bool IDENTIFICATIVO_VALIDO() const;
    void PROPONI_DATI_AZIENDA();
    void SVUOTA_DATI_AZIENDA();
    // The customer exchange folder is the intermediary's: shown in mode 1 only.
    void MOSTRA_CARTELLA_CLIENTI(bool mostra);
    void SCEGLI_CARTELLA(ui::TextEdit* cartella, const QString& nomeFile);

    QFormLayout* m_campi = nullptr;
    LegameRecord<REC_SEDE> m_legame;
    REC_SEDE m_azienda{};
    QString m_identificativoAzienda;
};

void MOSTRA_TRASMITTENTE();
