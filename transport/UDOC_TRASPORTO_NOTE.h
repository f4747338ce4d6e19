#pragma once

// The print settings of one kind of transport document, by MODO: 1 the XABs
// ("IMPXAB.DAT"), 2 the DDTs of the seat and of the other deposits
// ("IMPDDT.DAT"), 3 the delivery notes ("IMPNOTE_CONSEGNA.DAT"). The file is
// created blank when the form opens without it; a confirmation rewrites its one
// record with the fields shown and every other field as it was read.

#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_RECORD.h"
#include "platform/ui/Form.h"

#include <cstdint>

class QCheckBox;
class QPushButton;

namespace ui {
class MemoEdit;
class NumberEdit;
class RadioGroup;
} // namespace ui

class TFDOC_TRASPORTO_NOTE : public ui::Form {
public:
    TFDOC_TRASPORTO_NOTE();

    ui::RadioGroup* CHIRIF;
    ui::MemoEdit* STR250;
    QCheckBox* CINTERI1;
    ui::RadioGroup* INTERI2;
    QCheckBox* CINTERI3;
    ui::NumberEdit* DOUBL1;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void BCONFClick();

protected:
    void FormShow() override;

private:
    LegameRecord<REC_TABELLA> m_legame;
    REC_TABELLA m_letta{}; // the record read at opening, with the fields the form does not show
    std::int32_t m_modo = 1;
};

void MOSTRA_DOC_TRASPORTO_NOTE();
