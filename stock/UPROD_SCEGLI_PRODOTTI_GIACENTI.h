#pragma once

// The products the stock for a period is restricted to: the candidate list
// "CODIFICHE.TAB" of the temporary folder, which FPROD_GIACENZE_PERIODO writes,
// shown one row per article; a character typed into a row's "Sel." cell marks
// it (ANNO 1), a cell emptied or beginning with a blank unmarks it. Each mark is
// written into its record of the list at once: the form hands nothing back.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UKIT_GRIGLIA.h"
#include "platform/ui/Form.h"

#include <optional>

class QLabel;
class QPushButton;
namespace ui {
class StringGrid;
}

class TFPROD_SCEGLI_PRODOTTI_GIACENTI : public ui::Form {
    Q_OBJECT
public:
    TFPROD_SCEGLI_PRODOTTI_GIACENTI();

    QLabel* Label1;
    ui::StringGrid* STGRID;
    QPushButton* BCONF;
    QPushButton* BSVUOTA;
    QPushButton* BABBANDONA;

protected:
    void FormShow() override;

private:
    std::optional<GrigliaScrittura<REC_ARTICOLO>> m_griglia;
};

void MOSTRA_PROD_SCEGLI_PRODOTTI_GIACENTI();
