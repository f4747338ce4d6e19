#pragma once

// Saves every file under the data folder into a dated archive in a folder of the
// user's choice.

#include "platform/shell/Shell.h"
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

// Why an archiver run failed, as a sentence to follow "..." in a message: it
// could not start, it crashed, or its exit code with 7-Zip's meaning of it.
QString ESITO_ARCHIVIATORE(const shell::ProgramRun& esito, const QString& programma);
// The archiver found neither in the program's folder nor on the PATH.
QString ARCHIVIATORE_MANCANTE(const QString& programma);

// Shows the backup form.
void MOSTRA_SALVADATI();
