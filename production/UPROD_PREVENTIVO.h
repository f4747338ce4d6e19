#pragma once

// The cost quote of a planned brew: the user types the litres to brew, their
// degrees Plato, the start of the period whose running costs count, and in a
// grid the planned quantity of each raw or packaging material; the quote prices
// the running costs of the period up to today as the brew cost does (letters A
// to E), the materials at their latest purchase price of the period, and the
// excise, and shows the computation in the preview.
//
// The grid writes through into "RICETTA.APP" of the temporary folder. Nothing
// else is written: the production-cost settings are only read.

#include "core/URICERCA_PERIODO.h"
#include "core/UKIT_GRIGLIA.h"
#include "production/UKIT_COSTI.h"
#include "platform/ui/Form.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace ui {
class DateEdit;
class NumberEdit;
class StringGrid;
} // namespace ui

// "RICETTA.APP" of the temporary folder: the grid's rows.
QString PERCORSO_RICETTA_PREVENTIVO();

namespace dati {

// The rows of the grid: a copy of every article of class 0 or 1 of
// "CODIFICHE.TAB" (created empty when missing), in its order, with no quantity,
// price or price date.
std::vector<REC_ARTICOLO> RIGHE_PREVENTIVO();

// A material of the quote with the unit price it is valued at.
struct MaterialePreventivo {
    REC_ARTICOLO riga;
    double prezzo = 0;
};

// What the quote computed, at full precision.
struct Preventivo {
    Periodo periodo;                // from the start typed to today
    ImpostazioniCosti impostazioni; // the cost items with their period totals
    CostiFunzionamento costi;       // A (at least 1) to E
    std::vector<MaterialePreventivo> materiali; // the rows with a quantity, in their order
    double F = 0; // litres to brew
    double G = 0; // running costs of the brew: E x F
    double H = 0; // the materials
    double I = 0; // excise
    double gradoPlato = 0;
    double totale() const { return G + H + I; }
};

// The quote of `litri` at `gradoPlato` with the planned quantities of `righe`
// (QUANTITA), the running costs of the period. Each material takes the unit
// price of its latest purchase in the period (on equal dates the one read
// last), else of its last manual load, else its average cost. `anno` is told
// each year before its purchases are read.
Preventivo CALCOLA_PREVENTIVO(const Periodo& periodo, double litri, double gradoPlato,
                              const std::vector<REC_ARTICOLO>& righe,
                              const std::function<void(int anno)>& anno = {});

} // namespace dati

// The lines of the quote's report; `litri` as the user typed them.
std::vector<RigaCosto> RIGHE_STAMPA_PREVENTIVO(const dati::Preventivo& preventivo, const QString& litri);

// The form's untouched flag is its busy flag: set when it is shown and while a
// quote runs, cleared by a key typed into a field or the grid and at the end of
// a quote. While it is set, confirming only sends the focus to the grid.
class TFPROD_PREVENTIVO : public ui::Form {
public:
    TFPROD_PREVENTIVO();

    QLabel* Label1;
    ui::StringGrid* STGRID;
    ui::NumberEdit* QUANTI;
    ui::NumberEdit* GRADOPLATO;
    ui::DateEdit* DALLADATA;
    QPushButton* BCONF;
    QPushButton* BSVUOTA;
    QPushButton* BABBANDONA;

    bool BCONFEnter();
    void BCONFClick();
    void BSVUOTAClick();

    // The report of the last quote, empty before the first.
    const std::vector<RigaCosto>& stampa() const { return m_stampa; }

protected:
    void FormShow() override;

private:
    // No litres, no Plato, no quantity planned; the focus on the grid's first row.
    void azzera();

    std::optional<GrigliaScrittura<REC_ARTICOLO>> m_griglia;
    Periodo m_periodo;
    std::vector<RigaCosto> m_stampa;
};

void MOSTRA_PROD_PREVENTIVO();
