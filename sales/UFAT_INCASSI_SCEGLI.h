#pragma once

// The payment chooser of the payment list: the payments of the document in
// DOCUMENTO_CORRENTE, each with a tick box. MODO says the operation: modify (2,
// 5, 8) opens the payment form on each ticked payment in turn, up to an "Esci";
// cancel (3, 6, 9) removes the ticked payments, the others keeping their numbers
// and order, and the document's paid state goes back to none when no payment is
// left (dati::CANCELLA_PAGAMENTI, one unit of work). TEMP "PAGAMENTI.dat" holds
// the payments as listed, row i entry i. "Successivo" goes on with the list's
// next document; "Esci" sets INTERROMPI, which stops the list's batch.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "platform/ui/Form.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class CheckList;
class TextEdit;
} // namespace ui

class TFFAT_INCASSI_SCEGLI : public ui::Form {
public:
    TFFAT_INCASSI_SCEGLI();

    QPlainTextEdit* CLIENTE;
    QLabel* Label2;
    ui::TextEdit* NUMDOC;
    ui::TextEdit* DATDOC;
    ui::TextEdit* TOTFAT;
    ui::CheckList* ELENCO;
    QPushButton* BTUTTI;
    QPushButton* BNESSUNO;
    QPushButton* BCONF;
    QPushButton* BSUCCESSIVO;
    QPushButton* BABBANDONA;

    void BCONFClick();
    void BSUCCESSIVOClick();
    void BABBANDONAClick();

protected:
    void FormShow() override;

private:
    REC_DOCUMENTO m_documento{}; // DOCUMENTO_CORRENTE as shown, trimmed
};

void MOSTRA_FAT_INCASSI_SCEGLI();

// TEMP "PAGAMENTI.dat": the payments of the chooser as listed.
QString FILE_PAGAMENTI_INCASSI();
