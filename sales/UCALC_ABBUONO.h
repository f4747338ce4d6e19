#pragma once

// The rounding allowance: shows the total with VAT of the lines in TEMP
// "DETTAGLI.DAT" and takes the total wanted; on confirmation it returns, in
// scratch fields of DOCUMENTO_LETTO, the taxable of one extra line at the
// document's highest VAT rate that brings the total there. It writes no file;
// the calling editor turns the result into a line (TFEDITORE_DOCUMENTO::
// PREPARA_RIGA_ABBUONO). Other editors open it by MOSTRA_FORM("FCALC_ABBUONO").
//
// Results in DOCUMENTO_LETTO:
// - SCADENZA_RATA_1: the allowance, 5 decimals; negative a discount, positive a
//   surcharge, 0 when the dialog was left without confirming;
// - SCADENZA_RATA_2: the highest rate of the lines (0 without lines or with exempt
//   lines only);
// - SCADENZA_RATA_3: the divisor used, set on confirmation: 1 + rate / 100, or 1
//   under split payment, whose total leaves the VAT out.

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class NumberEdit;
} // namespace ui

class TFCALC_ABBUONO : public ui::Form {
public:
    TFCALC_ABBUONO();

    ui::NumberEdit* TOTALEIVATO3;
    ui::NumberEdit* TOTALEFINALE;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    void BCONFClick();

protected:
    void FormShow() override;

private:
    double m_totale = 0;
};

void MOSTRA_CALC_ABBUONO();
