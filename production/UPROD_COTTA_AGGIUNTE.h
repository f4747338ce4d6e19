#pragma once

// The raw materials added to a brew after its day: the brew handed in
// ARTICOLO_LETTO_2, the date and a note, the lots and their quantities typed
// into the grid of the brew form. One confirmation writes a kind-105 movement per
// lot used and lowers its stock in one unit of work, and closes the form. With a
// movement of an addition in ARTICOLO_IN_MODIFICA (ID above 0) the form shows
// that addition and replaces it, in the same unit.

#include "production/UKIT_MATERIE_PRIME.h"
#include "platform/ui/Form.h"

#include <optional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class DateEdit;
class MemoEdit;
class StringGrid;
class TextEdit;
} // namespace ui

// The lower part of the form, its grid and buttons, are the ControlliMateriePrime.
class TFPROD_COTTA_AGGIUNTE : public ui::Form, public ControlliMateriePrime {
public:
    TFPROD_COTTA_AGGIUNTE();

    QPlainTextEdit* RIEPILOGO;
    ui::DateEdit* DOUBL1;
    ui::MemoEdit* DESCOD;

    void DOUBL1Exit();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    std::optional<GrigliaMateriePrime> m_materie;
    REC_ARTICOLO m_cotta{};                 // the brew the addition belongs to
    std::optional<REC_ARTICOLO> m_scelta;   // the movement of the addition being modified
};

void MOSTRA_PROD_COTTA_AGGIUNTE();
