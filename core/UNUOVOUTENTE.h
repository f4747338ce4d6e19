#pragma once

// The administrator enables a user and chooses the menu actions he may run.

#include "platform/ui/Form.h"

#include <cstddef>
#include <vector>

class QLabel;
class QPushButton;

namespace ui {
class CheckList;
class TextEdit;
}

class TFNUOVOUTENTE : public ui::Form {
    Q_OBJECT
public:
    TFNUOVOUTENTE();

    ui::TextEdit* EPASSW;
    ui::TextEdit* EUTENTE;
    QLabel* Label1;
    ui::CheckList* CPERMESSI;
    QPushButton* BTUTTE;
    QPushButton* BNESSUNA;
    QPushButton* BCONF;
    QPushButton* BABBAN;

    void EPASSWExit();
    bool EUTENTEExit();
    bool BCONFEnter();
    void BCONFClick();

protected:
    void FormActivate() override;

private:
    QString nomeScritto() const;
    bool nomeAccettato();

    std::vector<std::size_t> m_righe; // the row of the list file of each line of CPERMESSI

};

void MOSTRA_FNUOVOUTENTE();
