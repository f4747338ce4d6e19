#pragma once

// The brew: its beer type, date, yearly number, litres, lot and degrees, and the
// raw-material lots it used, typed into a grid of the lots in stock (those of
// the beer type's recipe unless `CMP` is ticked). One confirmation writes the
// brew, its lines, its kind-100 movements and its stock effect in one unit of
// work, and closes the form. The same form modifies the brew handed in
// ARTICOLO_IN_MODIFICA (ID above 0): its old version gives way to the new one in
// the same unit, in the old year's files when the date moves to another year.

#include "production/UKIT_MATERIE_PRIME.h"
#include "platform/ui/Form.h"

#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
namespace ui {
class DateEdit;
class MemoEdit;
class NumberEdit;
class StringGrid;
class TextEdit;
} // namespace ui

// The lower part of the form, its grid and buttons, are the ControlliMateriePrime.
class TFPROD_COTTA : public ui::Form, public ControlliMateriePrime {
public:
    TFPROD_COTTA();

    ui::TextEdit* RICETT;
    QPushButton* BRICETT;
    QPushButton* BNRICETT;
    ui::DateEdit* DOUBL1;
    ui::TextEdit* INTER1;
    ui::NumberEdit* QUANTI;
    ui::TextEdit* CLOTTO;
    ui::DateEdit* DATSCA;
    ui::NumberEdit* DOUBL2;
    ui::NumberEdit* DOUBL3;
    ui::MemoEdit* DESCOD;
    QPushButton* BSVUOTA;

    void RICETTExit();
    void BRICETTClick();
    void BNRICETTClick();
    void BCONFClick();
    void BSVUOTAClick();

protected:
    void FormShow() override;

private:
    // The checks of the fields, in the confirmation's order: each fills its
    // field of the brew and says what is wrong.
    enum class Controllo { Tipo, Data, Numero, Litri, Lotto, Scadenza, Plato };
    std::optional<QString> errore(Controllo controllo);
    QWidget* campo(Controllo controllo) const;
    void controllaUscendo(Controllo controllo);

    void inizializza();
    void caricaRicetta(const REC_TABELLA& tipo);

    std::optional<GrigliaMateriePrime> m_materie;
    std::optional<REC_ARTICOLO> m_vecchia; // the brew being modified, as stored
    REC_ARTICOLO m_cotta{};                 // the brew being built
    // The beer type whose recipe the grid shows: -1 none yet, -100 the stored
    // quantities of a brew being modified, which its first recipe keeps.
    std::int32_t m_tipoCaricato = -1;
};

void MOSTRA_PROD_COTTA();
