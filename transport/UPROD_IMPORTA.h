#pragma once

// "Importa gli ordini da file CSV": the orders of the online shop in a file of
// lines separated by ";" become customer orders that set their goods aside
// (transport/UKIT_IMPORTA_ORDINI does the work). The user names the file and
// the period of the orders to take; each event goes into the list RISULTATO.
// Only a file that is there and a readable period start a run: the file is
// then prepared into TEMP "ORDINI.TXT" and imported; otherwise nothing is read
// or written.

#include "platform/ui/Form.h"

class QFileDialog;
class QListWidget;
class QPushButton;

namespace ui {
class DateEdit;
class TextEdit;
} // namespace ui

class TFPROD_IMPORTA : public ui::Form {
public:
    TFPROD_IMPORTA();

    ui::TextEdit* EFILEORDINI;
    QPushButton* BFATTURE;
    QFileDialog* OpenD;
    ui::DateEdit* DALLADATA;
    ui::DateEdit* ALLADATA;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QListWidget* RISULTATO;

    void EFILEORDINIExit();
    void DALLADATAExit();
    void ALLADATAExit();
    void BFATTUREClick();
    void BCONFClick();
    void BABBANDONAClick();

    // What the last check of "&CONFERMA" found.
    enum Controllo { VALIDO = 0, FILE_MANCANTE = 2, DATA_INIZIALE_ERRATA = 3, DATA_FINALE_ERRATA = 4 };

protected:
    void FormShow() override;

private:
    // The file, the start date and the end date in turn; the first that fails
    // takes the focus (a missing file opens the file dialog).
    Controllo CONTROLLA();
    // The file dialog from the typed path; a file chosen goes into EFILEORDINI.
    void SCEGLI_FILE();
    // An empty file field, the last 30 days, the focus on the file field.
    void AZZERA();

    bool m_occupato = false; // from the start of a run to its end
    Controllo m_controllo = VALIDO;
};

void MOSTRA_PROD_IMPORTA();
