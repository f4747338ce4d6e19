#pragma once

// The production-cost settings ("COSTI_PRODUZIONE.DAT"): the cost articles
// (class 4) whose purchases count in the cost of the beer produced, ticked in a
// list, and three values: the plant's yearly depreciation, the other costs per
// litre that the program does not record, and the excise per hectolitre and
// degree Plato.
//
// The file holds a copy of the article record of each ticked article, in the
// order of "CODIFICHE.TAB", or one blank record when none is ticked; every record
// carries the three values (REC_ARTICOLO.DATA, VALORE1, VALORE2) and NUMERO 1 when
// its article was already ticked before. A confirmation rewrites the whole file
// at once, so nobody ever reads it half written, and closes the form.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UKIT_RECORD.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class CheckList;
class NumberEdit;
} // namespace ui

class TFTAB_CALCOLO_COSTI : public ui::Form {
public:
    TFTAB_CALCOLO_COSTI();

    ui::CheckList* CELENCO;
    ui::NumberEdit* DOUBL1;
    ui::NumberEdit* DOUBL2;
    ui::NumberEdit* DOUBL3;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void BCONFClick();

protected:
    void FormShow() override;

private:
    // Rewrites the work file with the cost articles, the stored ones marked, and
    // shows them with the stored values.
    void preparaVoci();

    LegameRecord<REC_ARTICOLO> m_legame;
};

void MOSTRA_TAB_CALCOLO_COSTI();
