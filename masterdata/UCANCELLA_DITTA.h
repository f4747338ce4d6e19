#pragma once

// Deletes the party chosen in the party chooser once the user typed "SI": its
// index record goes and its legal seat and operating seats are emptied, the
// files staying in the folder. The chooser leaves the party in DITTA and its
// legal seat in SEDE.

#include "platform/ui/Form.h"

#include <cstdint>

class QPlainTextEdit;
class QPushButton;
namespace ui {
class TextEdit;
}

class TFCANCELLA_DITTA : public ui::Form {
public:
    TFCANCELLA_DITTA();

    QPlainTextEdit* RICHNOME;
    ui::TextEdit* ECONF;
    QPushButton* BABBANDONA;

    // "SI" deletes the party; whatever the text, the form closes.
    void ECONFExit();

protected:
    void FormActivate() override;
};

// Removes the party's index record and empties <id>.DTT and <id>.SOP, in one unit
// of work under the lock of "DITTE.DAT": all three change, or none (FileError).
void CANCELLA_DITTA_E_SEDI(std::int32_t id);

void MOSTRA_CANCELLA_DITTA();
