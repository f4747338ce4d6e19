#pragma once

// The user's signing program: DATI_GEN/"FIRMA_DIGITALE.PFD", one REC_TABELLA
// with the program's full path in STR250, created blank the first time its
// settings form is shown and rewritten whole by it.

#include "platform/ui/Form.h"

#include <QString>

class QFileDialog;
class QPushButton;

namespace ui {
class TextEdit;
} // namespace ui

QString PERCORSO_SOFT_FIRMA();

// The path of the signing program as stored, trimmed; empty when none was given
// or the file is missing. A data file that fails throws files::FileError.
QString LEGGI_SOFT_FIRMA();

class TFPERCORSO_SOFT_FIRMA : public ui::Form {
public:
    TFPERCORSO_SOFT_FIRMA();

    ui::TextEdit* LE0;
    QPushButton* BLE0;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;
    QFileDialog* OpenD;

    void BLE0Click();
    void BCONFClick();

protected:
    void FormShow() override;
};

void MOSTRA_PERCORSO_SOFT_FIRMA();
