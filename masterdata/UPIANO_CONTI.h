#pragma once

// The chart of accounts of one side, costs or revenues, as the group and category
// editors see it: the side's files, its name in the captions, and how its files
// are kept (rows found by code, in order of description).

#include "core/UGLOBALI_TABELLE.h"
#include "core/UKIT_ARCHIVIO.h"

struct LatoPianoConti {
    QString nome;      // "COSTI", "RICAVI"
    QString gruppi;    // the groups file
    QString categorie; // the categories file
};

// The side the menu chose: MODO_SCELTA 1 the revenues, else the costs.
LatoPianoConti LATO_PIANO_CONTI();

// A file of the chart of accounts: a row is found by its code DOUBL[1] (within
// 0.00001) and kept in order of its description STR200.
ArchivioChiavi<REC_TABELLA> ARCHIVIO_PIANO_CONTI(const QString& percorso);
