#pragma once

// The payment list: the sales invoices, purchase documents or credit notes
// registered in a period, optionally of one party, each with a tick box. MODO
// (the menu action's tag, 1 to 9) says the family and the operation; a
// confirmation opens, for each ticked document in list order, the payment form
// for a new payment (register) or the payment chooser (modify, cancel), and stops
// at the first "Esci" (INTERROMPI). TEMP "DOCUMENTI.DAT" holds the documents as
// listed, row i record i, so a confirmation works on what the user saw.

#include "core/URICERCA_PERIODO.h"
#include "platform/ui/Form.h"

#include <QString>

#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;

namespace ui {
class CheckList;
class DateEdit;
class TextEdit;
} // namespace ui

class TFFAT_INCASSI_REGISTRA : public ui::Form {
public:
    TFFAT_INCASSI_REGISTRA();

    QLabel* Label2;
    ui::DateEdit* DALLADATA;
    ui::DateEdit* ALLADATA;
    QPushButton* BLISTA;
    ui::TextEdit* FILTRO;
    ui::CheckList* ELENCO;
    QPushButton* BTUTTI;
    QPushButton* BNESSUNO;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void ALLADATAExit();
    void BLISTAClick();
    void BCONFClick();
    void BABBANDONAClick();

protected:
    void FormShow() override;

private:
    // Rebuilds the list and its snapshot when the party or a date differs from
    // the last rebuild; an invalid period only sends the focus to DALLADATA.
    void CARICA_ELENCO_DOCUMENTI();
    std::optional<Periodo> CONTROLLA_PERIODO() const;
    bool ALMENO_UNO_SCELTO() const;
    // All parties again, and the list rebuilt.
    void AZZERA_FILTRO();

    struct Elencati {
        std::int32_t ditta = 0;
        double dal = 0;
        double al = 0;
    };
    std::int32_t m_ditta = 0;            // the party filter; 0 all
    std::optional<Elencati> m_elencati;  // what the list shown was built for; none forces a rebuild
};

void MOSTRA_FAT_INCASSI_REGISTRA();

// TEMP "DOCUMENTI.DAT": the documents of the payment list as listed.
QString FILE_DOCUMENTI_INCASSI();
