#pragma once

// The beer types ("TIPIBIRRA.TAB"): the code-table editor with the degrees Plato
// and alcohol and a grid of the production phases of "FASILAV.TAB", in which the
// user types after how many days from the brew each phase falls due.
//
// A type's schedule is kept in <id>.FPR and its recipe in <id>.RCT, both named
// after the type's id. Types are found by name, and only these two files use the
// id: a modified type keeps it, so neither file moves. A save writes the row and
// its schedule, a deletion removes the row and empties both files, each as one
// unit of work under the lock of "TIPIBIRRA.TAB".

#include "masterdata/UTAB_CODICI.h"

#include "core/UKIT_GRIGLIA.h"

#include <optional>

namespace ui {
class StringGrid;
}

class TFTAB_TIPI_BIRRA : public TFTAB_CODICI {
public:
    TFTAB_TIPI_BIRRA();

    ui::StringGrid* STGRID;

protected:
    ArchivioChiavi<REC_TABELLA> archivio() const override;
    void mostra(const REC_TABELLA& riga) override;
    void svuotaCampi() override;
    FileCollegati<REC_TABELLA> fileCollegati() override;
    std::function<void(std::int32_t)> fileCollegatiCancellati() override;

private:
    // Rewrites the work file from "FASILAV.TAB", each phase with the days the
    // schedule gives it (0 when it has none), and shows it in the grid.
    void preparaFasi(const std::vector<REC_TABELLA>& programma);

    std::optional<GrigliaScrittura<REC_TABELLA>> m_griglia;
};

// The schedule and the recipe of the beer type of that id.
QString PERCORSO_FASI_TIPO_BIRRA(std::int32_t id);
QString PERCORSO_RICETTA_TIPO_BIRRA(std::int32_t id);

void MOSTRA_TAB_TIPI_BIRRA();
