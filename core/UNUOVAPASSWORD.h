#pragma once

// Change of the logged-in user's password; the administrator also reaches the
// forms that enable and delete users from here.

#include "platform/ui/Form.h"

class QFrame;
class QLabel;
class QPushButton;

namespace ui {
class TextEdit;
}

class TFNUOVAPASSWORD : public ui::Form {
    Q_OBJECT
public:
    TFNUOVAPASSWORD();

    QLabel* Label1;
    ui::TextEdit* EPASSW;
    ui::TextEdit* ENPASSW;
    ui::TextEdit* ECONFNP;
    QPushButton* BCONF;
    QPushButton* BABBAN;
    QPushButton* BINFO;
    QFrame* Panel1;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;

    void EPASSWExit();
    bool BCONFEnter();
    void BCONFClick();

protected:
    void FormActivate() override;

private:
    bool passwordAttualeGiusta();
};

void MOSTRA_FNUOVAPASSWORD();
