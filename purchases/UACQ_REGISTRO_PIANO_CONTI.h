#pragma once

// The purchase VAT register of one account of the purchase chart of accounts
// ("CAT_COSTI.TAB"): the register of TFACQ_REGISTRO where only the lines booked
// to the account count and a document without an amount on it has no row; each
// page title ends with the account's code and description.

#include "purchases/UACQ_REGISTRO.h"

class QLabel;
namespace ui {
class TextEdit;
}

class TFACQ_REGISTRO_PIANO_CONTI : public TFACQ_REGISTRO {
public:
    TFACQ_REGISTRO_PIANO_CONTI();

    QLabel* LCODICE;
    ui::NumberEdit* CATEGO;
    QPushButton* BCATEGO;
    ui::TextEdit* DCATEGO;

    void CATEGOExit();
    void BCATEGOClick();

protected:
    void FormShow() override;
    bool controllaConto() override;
    std::optional<double> conto() const override { return m_conto; }
    QString dopoTitolo() const override;
    void pronto() override;

private:
    // The account typed or picked found in the table: its text beside it.
    bool contoTrovato();
    void svuota();

    double m_conto = 0;
    // Set until an account is typed or picked: CONFERMA only sends the focus
    // back to the account.
    bool m_daScegliere = true;
};

void MOSTRA_ACQ_REGISTRO_PIANO_CONTI();
