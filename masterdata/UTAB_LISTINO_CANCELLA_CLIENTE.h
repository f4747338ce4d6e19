#pragma once

// Empties a customer's own price list once the user typed "SI": the file
// LISTINO_<customer id>.DAT stays, with no row, which counts as no list. The
// party chooser hands the customer in DITTA_IN_MODIFICA and his seat in SEDE.

#include "platform/ui/Form.h"

class QPlainTextEdit;
class QPushButton;
namespace ui {
class TextEdit;
}

class TFTAB_LISTINO_CANCELLA_SPEC : public ui::Form {
public:
    TFTAB_LISTINO_CANCELLA_SPEC();

    QPlainTextEdit* RICHNOME;
    ui::TextEdit* ECONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    // "SI" empties the list and closes the form; anything else sends the focus
    // to the customer's details.
    void ECONFExit();

protected:
    void FormActivate() override;
};

void MOSTRA_TAB_LISTINO_CANCELLA_SPEC();
