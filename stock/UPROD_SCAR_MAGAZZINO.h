#pragma once

// The manual unloads: a grid of the lots in stock of the main warehouse or of the
// deposit in DEPOSITO_CORRENTE, the quantity to take typed per lot; one
// confirmation writes one movement of kind 99 "S" per lot and lowers its stock,
// all in one unit of work, and closes the form.

#include "stock/UKIT_GRIGLIA_LOTTI.h"
#include "platform/ui/Form.h"

#include <optional>

class QLabel;
class QPushButton;
namespace ui {
class DateEdit;
class MemoEdit;
class StringGrid;
class TextEdit;
} // namespace ui

class TFPROD_SCAR_MAGAZZINO : public ui::Form {
public:
    TFPROD_SCAR_MAGAZZINO();

    QLabel* Label1;
    ui::DateEdit* DOUBL1;
    ui::MemoEdit* DESCOD;
    ui::TextEdit* FILTRO;
    ui::StringGrid* STGRID;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;
    QPushButton* BINFO;

    void FILTROExit();
    void DOUBL1Exit();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    std::optional<double> dataScarico() const;

    std::optional<GrigliaLotti> m_lotti;
};

// "SCARICO.APP" written from the stock file: a copy of each lot holding more
// than 0, in the file's order, with the article's description of today, its
// stock in VALORE1 and 0 to unload in QUANTITA.
void PREPARA_SCARICO(const QString& percorsoGiacenze);

void MOSTRA_PROD_SCAR_MAGAZZINO();
