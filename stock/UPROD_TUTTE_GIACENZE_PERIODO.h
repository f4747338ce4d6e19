#pragma once

// The stock for a period of the main warehouse together with the deposits the
// user ticks: one row per product, its lots summed, recomputed from the movement
// journals as FPROD_GIACENZE_PERIODO recomputes them. A movement between two
// deposits counted counts on both sides, so it leaves the final stock unchanged.

#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
namespace ui {
class CheckList;
class RadioGroup;
} // namespace ui

class TFPROD_TUTTE_GIACENZE_PERIODO : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFPROD_TUTTE_GIACENZE_PERIODO();

    ui::RadioGroup* TIPART;
    QLabel* Label3;
    ui::CheckList* ELENCO;

    // The list of the last search, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    void FormShow() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;

private:
    // The deposits of the list, in the order of ELENCO's lines.
    std::vector<std::int32_t> m_depositi;
    std::optional<ElencoStock> m_elenco;
};

void MOSTRA_PROD_TUTTE_GIACENZE_PERIODO();
