#pragma once

// The print order of the lines of the document being edited: the printable
// lines of TEMP "DETTAGLI.DAT" (quantity + gifts above 0) are copied into TEMP
// "INDICE.APP", one grid row each, and the user types each one's position; on
// confirmation, when the positions are exactly 1 to n, "DETTAGLI.DAT" is
// rewritten in that order, the other lines after them as they were. It takes
// nothing but that file and gives back nothing but that file. Editors open it by
// MOSTRA_FORM("FCAMBIA_SEQUENZA").

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UKIT_GRIGLIA.h"
#include "platform/ui/Form.h"

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
namespace ui {
class StringGrid;
}

namespace dati {

// One copy of each printable line, in file order, its SEQUENZA the position it
// has now (1, 2, ...): the rows of "INDICE.APP".
std::vector<REC_DETTAGLIO> INDICE_RIGHE(const std::vector<REC_DETTAGLIO>& dettagli);

// The positions from 1 to the number of rows that no row of the index holds.
std::vector<std::int32_t> POSIZIONI_MANCANTI(const std::vector<REC_DETTAGLIO>& indice);

// The lines as they are written back: the rows of the index by their positions,
// SEQUENZA 0, then every line of `dettagli` the index does not hold (no quantity
// and no gifts, or not listed), unchanged and in its order. The index must hold
// every position (POSIZIONI_MANCANTI empty).
std::vector<REC_DETTAGLIO> RIGHE_IN_ORDINE(const std::vector<REC_DETTAGLIO>& indice,
                                           const std::vector<REC_DETTAGLIO>& dettagli);

// TEMP "DETTAGLI.DAT" replaced whole by RIGHE_IN_ORDINE of TEMP "INDICE.APP", in
// one unit of work: a failure or a crash leaves the old lines, never none. An
// index that lacks a position writes nothing (false): no line is dropped.
bool SCRIVI_ORDINE_DETTAGLI();

} // namespace dati

class TFCAMBIA_SEQUENZA : public ui::Form {
    Q_OBJECT
public:
    TFCAMBIA_SEQUENZA();

    QLabel* Label1;
    ui::StringGrid* STGRID;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    // The number of printable lines, taken when the form is shown.
    int NUMERO_RIGHE_ORDINE = 0;

    bool BCONFEnter();
    void BCONFClick();

protected:
    void FormShow() override;

private:
    std::optional<GrigliaScrittura<REC_DETTAGLIO>> m_griglia;
};

void MOSTRA_CAMBIA_SEQUENZA();
