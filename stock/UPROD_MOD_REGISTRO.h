#pragma once

// The correction of the tax register: the quantity of one manual movement of the
// main warehouse's journal, handed in ARTICOLO_IN_MODIFICA by the movement
// chooser, rewritten where it stands. The stock is left as it is: the register
// printed from the journal is what was wrong.

#include "core/UGLOBALI_ARTICOLI.h"
#include "platform/ui/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class NumberEdit;
}

class TFPROD_MOD_REGISTRO : public ui::Form {
public:
    TFPROD_MOD_REGISTRO();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPlainTextEdit* TABDESCOD;
    ui::NumberEdit* QUANTI;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void BCONFClick();

protected:
    void FormShow() override;

private:
    REC_ARTICOLO m_movimento{}; // the movement as it was handed, trimmed
};

namespace dati {

// The movement of the main warehouse's journal of its year with the id of
// `movimento` takes the quantity; every other byte of it stays. One unit of work
// under the journal's lock. False, and nothing written, when the journal no
// longer holds it: no movement of that id, or one of that id that is another
// movement (its day, code, lot, kind or direction differ).
bool CORREGGI_QUANTITA_REGISTRO(const REC_ARTICOLO& movimento, double quantita);

} // namespace dati

void MOSTRA_PROD_MOD_REGISTRO();
