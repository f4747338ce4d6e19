#pragma once

// The product grids of the sales documents, in which the user enters the lines of
// "DETTAGLI.DAT" the editor prepared (candidates, lines and list in force):
// TFGRIGLIA_PRODOTTI with prices, gifts, discounts and the VAT rate for every
// line, and TFGRIGLIA_PRODOTTI_QUANTITA with quantities only. Both keep the
// filter chosen between openings and pass nothing back but the work file.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGRIGLIA_BASE.h"

class QLabel;

namespace ui {
class NumberEdit;
class RadioGroup;
} // namespace ui

class TFGRIGLIA_PRODOTTI : public TFGRIGLIA_BASE {
    Q_OBJECT
public:
    TFGRIGLIA_PRODOTTI();

    QLabel* Label21 = nullptr;
    QLabel* Label26 = nullptr;
    ui::RadioGroup* RPRODOTTI;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    ui::NumberEdit* SCONTOGEN = nullptr;
    ui::NumberEdit* SCONTOPIU = nullptr;

    void RPRODOTTIClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BCONFClick();
    // Shows the lines: with prices, the category discounts or the advance-payment
    // discount first go to the lines that have no first discount.
    void CARICA_GRIGLIA();

protected:
    TFGRIGLIA_PRODOTTI(const QString& nome, bool prezzi);
    void FormShow() override;
};

class TFGRIGLIA_PRODOTTI_QUANTITA : public TFGRIGLIA_PRODOTTI {
    Q_OBJECT
public:
    TFGRIGLIA_PRODOTTI_QUANTITA();
};

// The first discount a line takes when the grid fills, none when it keeps its
// own: the category discounts of DATI_DOCUMENTO, or else with advance payment
// the advance-payment discount of the code's first row of the list in force.
namespace dati {
std::optional<double> SCONTO_INIZIALE(const REC_DETTAGLIO& riga, const REC_DATI_DOCUMENTO& datiDocumento,
                                      double scontoAnticipato);
}

void MOSTRA_FGRIGLIA_PRODOTTI();
void MOSTRA_FGRIGLIA_PRODOTTI_QUANTITA();
