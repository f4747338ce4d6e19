#pragma once

// Sets a new VAT code, and its rate, on chosen rows of a price list: the general
// list of the category in DETTAGLIO_IN_MODIFICA.LOTTO when DITTA_IN_MODIFICA has
// no id, else that customer's own list. Each ticked row is rewritten in place
// with the code and the rate of the VAT table's row; nothing else of it changes.

#include "platform/ui/Form.h"

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
struct REC_TABELLA;
namespace ui {
class CheckList;
}

class TFTAB_LISTINO_MOD_IVA : public ui::Form {
public:
    TFTAB_LISTINO_MOD_IVA();

    QLabel* DENOM;
    QComboBox* ALIIVA;
    ui::CheckList* CELENCO;
    QPushButton* BTUTTI;
    QPushButton* BNESSUNO;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void ALIIVAEnter();
    void ALIIVAExit();
    bool BCONFEnter();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    // The row of the VAT table whose code is the first 20 characters of ALIIVA.
    std::optional<REC_TABELLA> aliquotaScelta() const;
    bool qualcheRigaSpuntata() const;

    std::vector<QString> m_articoli; // the article code of each line, trimmed
};

void MOSTRA_TAB_LISTINO_MOD_IVA();
