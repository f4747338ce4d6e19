#pragma once

// The categories of the chart of accounts, one side at a time ("CAT_COSTI.TAB",
// "CAT_RICAVI.TAB"): the code-table editor keyed by a real code whose integer part
// is a group of the same side (100,0001 in group 100). A category keeps the text
// of its group, its class as the balance reads it (0 income statement, 1 asset,
// 2 liability) and its side (0 debit, 1 credit). A category that an article's
// default line names is not deleted.

#include "masterdata/UEDITORE_TABELLA.h"

#include "core/UKIT_RECORD.h"

class QLabel;
class QPushButton;

namespace ui {
class NumberEdit;
class RadioGroup;
class TextEdit;
} // namespace ui

class TFTAB_PIANO_CONTI_CATEGORIA : public TFEDITORE_TABELLA<REC_TABELLA> {
public:
    TFTAB_PIANO_CONTI_CATEGORIA();

    QLabel* LCODICE;
    ui::NumberEdit* DOUBL1;
    ui::TextEdit* STR200;
    ui::RadioGroup* RINTERI1;
    ui::RadioGroup* RINTERI2;
    ui::TextEdit* STR240;
    QPushButton* BGRUPPI;

protected:
    ArchivioChiavi<REC_TABELLA> archivio() const override;
    bool chiaveAccettata(REC_TABELLA& riga) override;
    bool componi(REC_TABELLA& riga) override;
    void mostra(const REC_TABELLA& riga) override;
    void svuotaCampi() override;
    QString messaggioChiaveOccupata(const REC_TABELLA& altra) const override;
    void prepara() override;
    bool cancellazioneConfermata(const REC_TABELLA& riga) override;

private:
    // The group of the integer part of the code typed so far, shown in STR240.
    bool cercaGruppo();

    LegameRecord<REC_TABELLA> m_scelte; // the two choices
};

void MOSTRA_TAB_PIANO_CONTI_CATEGORIA();
