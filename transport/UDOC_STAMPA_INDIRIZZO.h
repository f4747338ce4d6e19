#pragma once

// The shipping-address sheet of one document of the multiple printing: shown
// with the company header in INTESTAZIONE and the document's general data in
// DATI_DOCUMENTO, it lets the user correct the destination and the handling
// note, then prints the sheet (once a showing), passes to the next document or
// stops the batch (INTERROMPI).

#include "platform/ui/Form.h"
#include "transport/UDOC_STAMPA_INDIRIZZO_STAMPA.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFDOC_STAMPA_INDIRIZZO : public ui::Form {
public:
    TFDOC_STAMPA_INDIRIZZO();

    QPlainTextEdit* Memo1; // the destination, one printed line a line
    QLineEdit* Edit1;      // the handling note
    QPushButton* BCONF;
    QPushButton* BNEXT;
    QPushButton* BSTOP;
    QPushButton* BABBANDONA;

    void BCONFClick();
    void BNEXTClick();
    void BSTOPClick();

    // The sheet as the fields and the batch's buffers say.
    STAMPA_INDIRIZZO FOGLIO_INDIRIZZO() const;

protected:
    void FormShow() override;

private:
    bool m_stampato = false; // a showing prints one sheet
};

void MOSTRA_DOC_STAMPA_INDIRIZZO();
