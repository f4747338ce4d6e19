#pragma once

// The groups of the chart of accounts, one side at a time ("GR_COSTI.TAB",
// "GR_RICAVI.TAB"): the code-table editor keyed by a whole code from 1 to 999.

#include "masterdata/UEDITORE_TABELLA.h"

class QLabel;

namespace ui {
class TextEdit;
}

class TFTAB_PIANO_CONTI_GRUPPI : public TFEDITORE_TABELLA<REC_TABELLA> {
public:
    TFTAB_PIANO_CONTI_GRUPPI();

    QLabel* LCODICE;
    ui::TextEdit* DOUBL1;
    ui::TextEdit* STR200;

protected:
    ArchivioChiavi<REC_TABELLA> archivio() const override;
    bool chiaveAccettata(REC_TABELLA& riga) override;
    bool componi(REC_TABELLA& riga) override;
    void mostra(const REC_TABELLA& riga) override;
    void svuotaCampi() override;
    QString messaggioChiaveOccupata(const REC_TABELLA& altra) const override;
    void prepara() override;
};

void MOSTRA_TAB_PIANO_CONTI_GRUPPI();
