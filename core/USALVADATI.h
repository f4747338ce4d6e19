#pragma once

// Saves every file under the data folder into a dated archive in a folder of the
// user's choice.

#include "platform/ui/Form.h"

#include <QDate>

class QFileDialog;
class QLabel;
class QPushButton;

namespace ui {
class RadioGroup;
class TextEdit;
} // namespace ui

class TFSALVADATI : public ui::Form {
    Q_OBJECT
public:
    TFSALVADATI();

    QLabel* Label1;
    ui::TextEdit* esalva;
    QPushButton* bsfoglia;
    QLabel* Label4;
    QLabel* Label3;
    QLabel* Label2;
    ui::RadioGroup* REXE;
    QPushButton* Button1;
    QPushButton* Button2;
    QFileDialog* saved;

    void bsfogliaClick();
    void Button1Click();
    void Button2Click();

protected:
    void FormActivate() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The archive of a day's backup: "10_12_2026.ZIP" for 10 December 2026.
QString NOME_ARCHIVIO_SALVATAGGIO(const QDate& giorno);

// Shows the backup form.
void MOSTRA_SALVADATI();
