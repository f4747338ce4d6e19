#pragma once

// The SDI notifications of the issued e-invoices that the intermediary leaves in
// its exchange folder, registered in one pass (REGISTRA_NOTIFICA_TERZI_SDI):
// only for a company that sends its e-invoices through an intermediary. Each
// file of the company with a notification code goes into the "SDI" folder of
// its invoice's year; the form lists the documents found and closes.

#include "platform/ui/Form.h"

#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace ui {
class TextEdit;
} // namespace ui

class TFSDI_LEGGI_TERZI : public ui::Form {
    Q_OBJECT
public:
    TFSDI_LEGGI_TERZI();

    QPlainTextEdit* MESSAGGI;
    ui::TextEdit* P_E_C_;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void BCONFClick();

protected:
    void FormShow() override;

private:
    QString m_cartella; // the exchange folder; empty: the company sends no e-invoice through an intermediary
};

void MOSTRA_SDI_LEGGI_TERZI();
