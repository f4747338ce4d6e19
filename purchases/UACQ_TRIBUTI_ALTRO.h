#pragma once

// A payment that is neither a purchase document nor deductible or detraible (a
// tax, a charge, another outlay): a register record of kind 19 in "TASSE" of the
// year of its payment date, with no party, no number (0: the register keeps the
// entries in date order), all-blank general data and an empty lines file.
//
// How an entry uses the header record (the searches, the cost summary and the
// balances that read "TASSE" rely on it):
//   SCADENZA_RATA_1  the cost account of "CAT_COSTI.TAB" (0: none)
//   SCADENZA_RATA_2  the amount paid
//   NUMERO_COLLEGATO the payment mode (MODALITA_PAGAMENTO)
//   DATA             the payment date; DATA_COLLEGATA the value date
//   RIFERIMENTO      "Riferimenti"; RAGIONE_SOCIALE the reason; DENOMINAZIONE_2 the notes
//   PARTITA_IVA, CODICE_FISCALE the account the money left ("In conto"), its
//                    first 20 and its next 16 characters
//
// FACQ_TRIBUTI_ALTRO records a series of new entries (the menu: DOCUMENTO_CORRENTE
// id 0) or shows the entry its chooser hands over in DOCUMENTO_CORRENTE; each save
// clears it for the next new entry, and it stays open until "Abbandona".

#include "core/UKIT_RECORD.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "platform/ui/Form.h"

class QComboBox;
class QPushButton;

namespace ui {
class DateEdit;
class NumberEdit;
class RadioGroup;
class TextEdit;
} // namespace ui

class TFACQ_TRIBUTI_ALTRO : public ui::Form {
public:
    TFACQ_TRIBUTI_ALTRO();

    ui::NumberEdit* DOUBL1;
    QPushButton* BDOUBL1;
    ui::TextEdit* DDOUBL1;
    ui::TextEdit* NUMSTR;
    ui::TextEdit* RAGSOC;
    ui::NumberEdit* DOUBL2;
    ui::RadioGroup* NUMPAR;
    ui::DateEdit* DATDOC;
    ui::DateEdit* DATPAR;
    QComboBox* COIBAN;
    ui::TextEdit* DENOM2;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    void DOUBL1Exit();
    void DATDOCExit();
    void DATPARExit();
    void BDOUBL1Click();
    void NUMPARClick(int voce);
    void BCONFClick();
    void BABBANDONAClick();

    // What the check found: the first failure, in this order; CONTI_ILLEGGIBILI:
    // the table of the accounts could not be read, its error box shown.
    enum Esito { CORRETTO = 0, SENZA_MODALITA = 1, DATA_ERRATA = 2, VALUTA_ERRATA = 3, CONTI_ILLEGGIBILI = 4 };

protected:
    void FormShow() override;

private:
    // Builds DOCUMENTO and DATI_DOCUMENTO from the fields, the account looked up.
    Esito CONTROLLA();
    void CERCA_CONTO();
    void PULISCI();
    bool nuovo() const;

    LegameRecord<REC_DOCUMENTO> m_legame;
};

void MOSTRA_ACQ_TRIBUTI_ALTRO();
