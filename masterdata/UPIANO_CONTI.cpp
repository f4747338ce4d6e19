/*
 * Maps MODO_SCELTA to the groups and categories files of one side, and builds the keyed archive,
 * searched by code and kept in description order, for such a file.
 */
#include "masterdata/UPIANO_CONTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/Paths.h"

LatoPianoConti LATO_PIANO_CONTI()
{
    // Value 1 gives GR_RICAVI.TAB and CAT_RICAVI.TAB; everything else gives the COSTI pair.
    const bool ricavi = MODO_SCELTA == 1;
    const QString nome = ricavi ? QStringLiteral("RICAVI") : QStringLiteral("COSTI");
    return {nome, files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("GR_%1.TAB").arg(nome)),
            files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("CAT_%1.TAB").arg(nome))};
}

ArchivioChiavi<REC_TABELLA> ARCHIVIO_PIANO_CONTI(const QString& percorso)
{
    return {percorso,
            [](const REC_TABELLA& r, const REC_TABELLA& chiave) { return dati::CHIAVE_TABELLA_UGUALE(2, r, chiave); },
            [](const QString& file, const REC_TABELLA& nuova) { return dati::INSERISCI_TABELLA(1, file, nuova); }};
}
