#pragma once

// The carrier's shipping file of the documents picked in the multiple printing,
// which leaves them in TEMP "SPEDIZIONE.DAT" and the company header in
// INTESTAZIONE before showing this form. The loading place, when it differs
// from the company's seat, is kept in "LUOGOCARICO.DAT" of the start folder; the
// file's name is fixed when the form opens; CONFERMA writes it, "Abbandona"
// writes nothing.

#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UKIT_RECORD.h"
#include "platform/ui/Form.h"

#include <QDateTime>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class DateEdit;
class TextEdit;
} // namespace ui

class TFDOC_FILE_SPEDIZIONE : public ui::Form {
public:
    TFDOC_FILE_SPEDIZIONE();

    ui::TextEdit* ORAGSOC;
    ui::TextEdit* OINDIRI;
    ui::TextEdit* OCODPST;
    ui::TextEdit* OLOCALI;
    ui::TextEdit* OPROVIN;
    ui::DateEdit* AFFIDAMENTO;
    QPlainTextEdit* Memo1;
    QLabel* Label1;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    void BCONFClick();

protected:
    void FormShow() override;

private:
    bool BCONFEnter();

    LegameRecord<REC_SEDE> m_legame;
    std::vector<REC_DATI_DOCUMENTO> m_documenti;
    QDateTime m_apertura;
};

void MOSTRA_DOC_FILE_SPEDIZIONE();
