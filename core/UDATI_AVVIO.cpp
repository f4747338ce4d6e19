/*
 * Reloads the start-up settings into the globals in one pass, leaving the status bar for last
 * because the main window may not exist yet.
 */
#include "core/UDATI_AVVIO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UPRINCIPALE.h"
#include "core/UTABELLE_INIZIALI.h"
#include "platform/files/Paths.h"

#include <QStatusBar>

void CARICA_DATI_AVVIO()
{
    // Blanked first because it is both the record written to a missing file and the result when
    // the file holds none.
    AZZERA_TABELLA(TABELLA_LETTA);
    {
        // The block ends this file object before the tables are created.
        files::RecordFile<REC_TABELLA> omaggi(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMP_OMAGGI.DAT")),
                                              files::RecordFileBase::IfMissing::ReadEmpty);
        if (!omaggi.exists())
            omaggi.append(TABELLA_LETTA);
        else if (omaggi.count() > 0)
            TABELLA_LETTA = omaggi.read(0);
    }
    OMAGGIO_CON_IVA = TABELLA_LETTA.CHIRIF == 1;
    dati::CREA_TABELLE_INIZIALI();
    // An empty header file counts as a missing one: it gets its blank header.
    CARICA_INTESTAZIONE();
    if (FPRINCIPALE)
        FPRINCIPALE->StatusBar1->showMessage(CARTELLA_BASE);
}
