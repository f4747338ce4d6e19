#pragma once

// The sales agents ("AGENTI.TAB"): the code-table editor with the agent's two
// commission rates, his area manager (another agent, chosen by name) with the
// manager's two rates, and a grid of the articles in which the user types the
// agent's own rate ("% Agente", REC_ARTICOLO.DATA) and the area manager's
// ("% Capo Area", REC_ARTICOLO.VALORE1) for each article.
//
// Customers and documents name an agent by his id, and his per-article rates are
// kept in PERCAGENTE_<id>.DAT: a modified agent keeps his id, and a new one takes
// an id above every agent's and every rates file's, so he never inherits what a
// deleted agent left. A save writes the row and the rates file as one unit of
// work under the lock of "AGENTI.TAB"; a deletion asks first and leaves the
// rates file where it is.
//
// The grid lists the articles offered in sales documents, or all of them. The
// rates typed stay with their article while the list changes, and a save keeps
// the stored rates of the articles the grid does not list.

#include "masterdata/UTAB_CODICI.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UKIT_GRIGLIA.h"

#include <optional>
#include <vector>

class QComboBox;

namespace ui {
class RadioGroup;
class StringGrid;
} // namespace ui

class TFTAB_AGENTI : public TFTAB_CODICI {
public:
    TFTAB_AGENTI();

    ui::NumberEdit* DOUBL3;
    ui::NumberEdit* DOUBL4;
    // The area manager, chosen among the agents' names. The code tables' text
    // field of the same name stays unused here.
    QComboBox* STR240;
    ui::StringGrid* STGRID;
    ui::RadioGroup* RPRODOTTI;

    void RPRODOTTIClick();

protected:
    ArchivioChiavi<REC_TABELLA> archivio() const override;
    bool componi(REC_TABELLA& riga) override;
    void mostra(const REC_TABELLA& riga) override;
    void svuotaCampi() override;
    FileCollegati<REC_TABELLA> fileCollegati() override;
    bool cancellazioneConfermata(const REC_TABELLA& riga) override;

private:
    // Rewrites the work file with the articles the filter lists. With
    // `tariffeInCorso`, each keeps the rates being edited, or else the stored
    // rates of the agent on display; without, every rate is 0 and the rates being
    // edited are dropped.
    void preparaElenco(bool tariffeInCorso);
    // The stored rates of the agent into the rows of the same code.
    void caricaTariffe(std::int32_t id);
    // The rates being edited: the grid's, then those of the articles it no longer lists.
    std::vector<REC_ARTICOLO> tariffeInCorso() const;

    LegameRecord<REC_TABELLA> m_legame;
    std::optional<GrigliaScrittura<REC_ARTICOLO>> m_griglia;
    // The rates typed for articles the filter no longer lists.
    std::vector<REC_ARTICOLO> m_fuoriElenco;
};

// The per-article rates of the agent of that id, in DATI_GEN.
QString PERCORSO_PROVVIGIONI_AGENTE(std::int32_t id);

// The id of a new agent: 1 + the highest of the ids of the agents' file and of the
// <n> of the PERCAGENTE_<n>.DAT files. Called under the file's lock.
std::int32_t NUOVO_ID_AGENTE(const QString& percorsoAgenti);

void MOSTRA_TAB_AGENTI();
