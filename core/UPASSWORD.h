#pragma once

// The login: a user's name and password checked against the users file.

#include "platform/ui/Form.h"

class QComboBox;
class QPushButton;

namespace ui {
class TextEdit;
}

class TFPASSWORD : public ui::Form {
    Q_OBJECT
public:
    TFPASSWORD();

    QComboBox* CUTENTE;
    ui::TextEdit* EPASS;
    QPushButton* BCONF;

    void BCONFClick();

protected:
    void FormActivate() override;
};

// Shows the login form on top of every window, while nobody is logged in. On the
// first run it creates the users file with the administrator and logs nobody in.
// Returns whether a user logged in (ACCESSO_OK).
bool MOSTRA_FPASSWORD();
