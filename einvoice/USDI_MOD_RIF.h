#pragma once

// The SDI references of one issued invoice or credit note corrected by hand: the
// progressive of its e-invoice file (its case kept), the date it was sent and
// the identifier the SDI gave it. The opener puts the document's register record
// into DOCUMENTO_LETTO. A confirmation writes the progressive and the date into
// the register record and the identifier into an existing <id>.DGD, as one unit
// of work (dati::REGISTRA_STATO_SDI); the last notification code and the history
// stay as they are. A blank progressive lists the document again for sending.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "platform/ui/Form.h"

#include <QString>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace ui {
class DateEdit;
class TextEdit;
} // namespace ui

class TFSDI_MOD_RIF : public ui::Form {
public:
    TFSDI_MOD_RIF();

    ui::TextEdit* NUMDOC;
    ui::TextEdit* DATDOC;
    ui::TextEdit* TOTFAT;
    QPlainTextEdit* CLIENTE;
    ui::TextEdit* PRUNEL;
    ui::DateEdit* DATPEC;
    ui::TextEdit* ID_SDI;
    QPushButton* BANTE;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void DATPECExit();
    void BCONFClick();
    void BANTEClick();

protected:
    void FormShow() override;

private:
    // The sending date typed: 0 for a field left blank, none for one that is no date.
    std::optional<double> dataInvio() const;

    REC_DOCUMENTO m_documento{};
    QString m_cartellaRegistro;
};

void MOSTRA_SDI_MOD_RIF();
