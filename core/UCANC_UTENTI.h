#pragma once

// The administrator deletes users: their records go, their rights files are emptied.

#include "platform/ui/Form.h"

#include <QStringList>

class QPushButton;

namespace ui {
class CheckList;
class TextEdit;
}

class TFCANC_UTENTI : public ui::Form {
    Q_OBJECT
public:
    TFCANC_UTENTI();

    ui::CheckList* CPERMESSI;
    ui::TextEdit* EPASSW;
    QPushButton* BABBAN;

    void EPASSWExit();

protected:
    void FormActivate() override;

private:
    QStringList m_nomi; // the listed users, as the users file compares them
};

void MOSTRA_FCANC_UTENTI();
