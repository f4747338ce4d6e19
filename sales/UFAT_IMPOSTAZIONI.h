#pragma once

// The invoice settings ("IMPFATTURE.DAT", one REC_TABELLA): the register
// suffixes of kinds 1 to 6, single numbering, the gift treatment and the two gift
// notes, the default note of new documents, the logo position, the expiry dates
// printed, the XML written at confirmation and the preview zoom. A confirmation
// replaces the whole record, and the suffixes and numbering in memory with it.

#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_RECORD.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QPushButton;

namespace ui {
class MemoEdit;
class NumberEdit;
class RadioGroup;
class TextEdit;
} // namespace ui

class TFFAT_IMPOSTAZIONI : public ui::Form {
public:
    TFFAT_IMPOSTAZIONI();

    ui::TextEdit* S1;
    ui::TextEdit* S2;
    ui::TextEdit* S3;
    ui::TextEdit* S4;
    ui::TextEdit* S5;
    ui::TextEdit* S6;
    QCheckBox* CHIRIF;
    ui::RadioGroup* INTERI1;
    ui::TextEdit* STR120;
    ui::TextEdit* STR240;
    ui::MemoEdit* STR250;
    ui::RadioGroup* INTERI2;
    QCheckBox* CINTERI3;
    QCheckBox* CINTERI4;
    ui::NumberEdit* DOUBL1;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void BCONFClick();

protected:
    void FormShow() override;

private:
    LegameRecord<REC_TABELLA> m_legame;
};

void MOSTRA_FAT_IMPOSTAZIONI();
