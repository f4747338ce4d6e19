#pragma once

// The main warehouse's stock of a chosen set of raw materials: a beer type's
// recipe selects the raw materials it uses, the user selects or deselects any
// raw material in a grid, and the confirmation prints the stock of the selected
// ones. The grid writes through into "RICETTA.APP" of the temporary folder; no
// data file and no CSV is written.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_GRIGLIA.h"
#include "platform/ui/Form.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace ui {
class StringGrid;
class TextEdit;
} // namespace ui

// "RICETTA.APP" of the temporary folder: the grid's rows.
QString PERCORSO_RICETTA_GIACENZE();

namespace dati {

// The beer type of that name (trimmed) in "TIPIBIRRA.TAB"; a missing file holds none.
std::optional<REC_TABELLA> TIPO_BIRRA_PER_NOME(const QString& nome);

// The rows of the grid, DATA 0 in each: without a beer type every raw material
// (class 0) of "CODIFICHE.TAB" in its order, with QUANTITA 0; with one, first the
// lines of its recipe whose dose is above 0, in its order and as stored, the
// dose in QUANTITA, then every raw material whose code (trimmed) is not among the
// rows yet, with QUANTITA 0. A missing article file or recipe holds none.
std::vector<REC_ARTICOLO> RIGHE_GIACENZE_RICETTA(std::optional<std::int32_t> idTipo);

// The selected rows (QUANTITA above 0) in their order, each with DATA the stock
// of its code in the main warehouse: every raw-material lot, zero and negative
// ones included, counted into the first row of its code (trimmed). Also written
// into "RIEPILOGO.DAT" of the temporary folder.
std::vector<REC_ARTICOLO> GIACENZE_SELEZIONATE(const std::vector<REC_ARTICOLO>& righe);

} // namespace dati

// The printout of the selected rows, printed on that day.
ElencoStock ELENCO_GIACENZE_RICETTA(const std::vector<REC_ARTICOLO>& righe, const QDate& oggi);

// The form's untouched flag is its confirm guard: set when it is shown and while
// a report is produced, cleared by a key in the beer type or the grid and by the
// beer-type picker. While it is set, confirming only sends the focus to the beer
// type, and leaving the beer type or entering the grid loads nothing.
class TFPROD_GIACENZE_X_RICETTA : public ui::Form {
public:
    TFPROD_GIACENZE_X_RICETTA();

    ui::TextEdit* RICETT;
    QPushButton* BRICETT;
    QLabel* Label1;
    ui::StringGrid* STGRID;
    QPushButton* BCONF;
    QPushButton* BSVUOTA;
    QPushButton* BABBANDONA;

    void STR200Exit();
    void STGRIDEnter();
    void BRICETTClick();
    void BCONFClick();
    void BSVUOTAClick();

    // The list of the last confirmation, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    void FormShow() override;

private:
    // Every raw material unselected, no beer type loaded.
    void azzera();
    // The beer type typed, its recipe loaded into the rows unless it is the one
    // loaded last, and the grid shown again; false when there is no such type.
    bool caricaTipo();
    // As caricaTipo, the picker opening when the type is not found.
    void caricaOScegli();

    std::optional<GrigliaScrittura<REC_ARTICOLO>> m_griglia;
    std::optional<std::int32_t> m_tipoCaricato; // the id of the beer type loaded last
    std::optional<ElencoStock> m_elenco;
};

void MOSTRA_PROD_GIACENZE_X_RICETTA();
