#pragma once

// What one brew cost: the running costs of a period spread over the litres
// brewed in it and charged per litre, the raw materials of the brew and of its
// additions at the purchase prices of their lots, and the excise; shown as a
// report in the preview. Nothing permanent is written.

#include "core/UGLOBALI_ARTICOLI.h"
#include "production/UKIT_COSTI.h"
#include "production/UKIT_FORM_COSTI.h"
#include "production/UKIT_SCELTA_COTTA.h"

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
namespace ui {
class TextEdit;
} // namespace ui

namespace dati {

// A brew made ready for its cost: its lines (<id>.CTT) and its additions merged
// by code and lot, the date of its last conditioning load, if any, and the
// manual loads of the journals read for them, which the cost reads no more.
struct CottaDaCostare {
    REC_ARTICOLO cotta;
    MaterieCosto materie;
    std::optional<double> ultimoCondizionamento;
    CarichiManuali carichi;
};
CottaDaCostare PREPARA_COSTO_COTTA(const REC_ARTICOLO& cotta, int anno);

// The report's lines of the brew's cost over the period, the materials priced
// on the way (and the manual loads of the period's other years added to the
// brew's); nothing when the period has no brews. `numero` is the number as
// typed, for the title.
std::optional<std::vector<RigaCosto>> COSTO_COTTA(CottaDaCostare& cotta, const QString& numero, const Periodo& periodo);

} // namespace dati

class TFPROD_COSTO_COTTA : public TFCOSTI {
public:
    TFPROD_COSTO_COTTA();

    ui::TextEdit* INTER1;
    QPushButton* BCOTTE;
    QLabel* LPERIODO;
    QPushButton* BINFO;

    void INTER2Exit();
    void INTER1Exit();
    void BCOTTEClick();

protected:
    bool leggiScelta() override;
    bool scelto() const override { return m_cotta.has_value(); }
    std::optional<std::vector<RigaCosto>> calcola(const Periodo& periodo) override;
    void azzeraScelta() override;
    // The year listed again at the first year step.
    void FormShow() override;

private:
    // No brew prepared, the materials' work file emptied.
    void dimenticaCotta();
    // The brew shown made ready for its cost, the period ending at its last conditioning.
    void preparaCotta(const REC_ARTICOLO& cotta);

    // Every brew of the year, hidden ones too; "COTTA NON TROVATA" for a number not found.
    std::optional<SceltaCotta> m_scelta;
    std::optional<dati::CottaDaCostare> m_cotta;
};

void MOSTRA_PROD_COSTO_COTTA();
