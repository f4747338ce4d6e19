#pragma once

// Stands in for a form of the menu that no unit has registered yet: it names the
// form and shows the globals the menu handed it, so the way there can be tried.

#include "platform/ui/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFSEGNAPOSTO : public ui::Form {
    Q_OBJECT
public:
    TFSEGNAPOSTO();

    // The form this one stands for, shown at the next showing.
    void IMPOSTA_FORM(const QString& nome);
    const QString& NOME_FORM() const { return m_nomeForm; }

    QLabel* LFORM;
    QPlainTextEdit* MEMO;
    QPushButton* BCHIUDI;

protected:
    void FormShow() override;

private:
    QString m_nomeForm;
};
