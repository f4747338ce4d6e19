#pragma once

// The company's further deposits ("MAGAZZINI.TAB", party records): the
// code-table editor keyed by the deposit number, 1 to 9999. A modified deposit
// keeps its record id, which documents keep as their destination deposit, and no
// two deposits share a number, which names the deposit's stock files. A deposit
// whose stock or journals hold anything keeps its number and is not deleted.

#include "masterdata/UEDITORE_TABELLA.h"

#include "core/UKIT_RECORD.h"

namespace ui {
class MemoEdit;
class TextEdit;
} // namespace ui

class TFTAB_ALTRI_DEPOSITI : public TFEDITORE_TABELLA<REC_DITTA> {
public:
    TFTAB_ALTRI_DEPOSITI();

    ui::TextEdit* INTER1;
    ui::TextEdit* RAGSOC;
    ui::TextEdit* DENOM2;
    ui::TextEdit* LOCALI;
    ui::TextEdit* PROVIN;
    ui::TextEdit* PARIVA;
    ui::MemoEdit* ANNOTA;

    bool RAGSOCExit();
    void LOCALIExit();

protected:
    ArchivioChiavi<REC_DITTA> archivio() const override;
    bool chiaveAccettata(REC_DITTA& riga) override;
    bool componi(REC_DITTA& riga) override;
    void mostra(const REC_DITTA& riga) override;
    void svuotaCampi() override;
    QString messaggioChiaveOccupata(const REC_DITTA& altra) const override;
    bool cancellazioneConfermata(const REC_DITTA& riga) override;

private:
    LegameRecord<REC_DITTA> m_legame;
};

void MOSTRA_TAB_ALTRI_DEPOSITI();
