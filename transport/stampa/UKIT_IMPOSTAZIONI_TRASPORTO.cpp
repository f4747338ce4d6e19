/*
 * Picks the settings file for a kind of transport document and moves its single record between
 * disk and caller. Reading and saving both pass the record through alzaZoom, while creation writes
 * the blank record as it is and leaves its zoom to be raised by the next read. Creation and saving
 * write inside a unit of work of the same name; reading enters none.
 */
#include "transport/stampa/UKIT_IMPOSTAZIONI_TRASPORTO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include <vector>

namespace dati {

namespace {

// Also a zoom that is not a number.
void alzaZoom(REC_TABELLA& r)
{
    // The negated >= catches NaN, for which a plain < would be false: 0 and NaN become 50, 120
    // stays.
    if (!(r.DOUBL[0] >= ZOOM_MINIMO_TRASPORTO))
        r.DOUBL[0] = ZOOM_MINIMO_TRASPORTO;
}

QString unitaImpostazioni()
{
    return QStringLiteral("IMPOSTAZIONI DI STAMPA DEI DOCUMENTI DI TRASPORTO");
}

} // namespace

QString FILE_IMPOSTAZIONI_TRASPORTO(std::int32_t tipo)
{
    QString nome;
    switch (tipo) {
    case 1: nome = QStringLiteral("IMPXAB.DAT"); break;
    case 2:
    case 7:
    case 10: nome = QStringLiteral("IMPDDT.DAT"); break;
    case 3: nome = QStringLiteral("IMPNOTE_CONSEGNA.DAT"); break;
    default: nome = QStringLiteral("IMPFATTURE.DAT"); break;
    }
    return files::joinPath(CARTELLA_DATI_GEN, nome);
}

REC_TABELLA LEGGI_IMPOSTAZIONI_TRASPORTO(std::int32_t tipo)
{
    REC_TABELLA impostazioni{};
    AZZERA_TABELLA(impostazioni);
    if (const auto letta = LEGGI_IMPOSTAZIONI(FILE_IMPOSTAZIONI_TRASPORTO(tipo)))
        impostazioni = *letta;
    alzaZoom(impostazioni);
    return impostazioni;
}

void CREA_IMPOSTAZIONI_TRASPORTO(std::int32_t tipo)
{
    const QString percorso = FILE_IMPOSTAZIONI_TRASPORTO(tipo);
    if (files::fileExists(percorso))
        return;
    ESEGUI_IN_UNITA(unitaImpostazioni(), [&] {
        // another workstation may have created it meanwhile
        if (!files::fileExists(percorso))
            files::writeRecords(percorso, std::vector<REC_TABELLA>{nuovo<REC_TABELLA>()});
    });
}

void SALVA_IMPOSTAZIONI_TRASPORTO(std::int32_t tipo, REC_TABELLA impostazioni)
{
    alzaZoom(impostazioni);
    RIEMPI_SPAZI_TABELLA(impostazioni);
    ESEGUI_IN_UNITA(unitaImpostazioni(), [&] {
        files::writeRecords(FILE_IMPOSTAZIONI_TRASPORTO(tipo), std::vector<REC_TABELLA>{impostazioni});
    });
}

} // namespace dati

// The arrays count from 0 here but from 1 in the header's field notes, so INTERI[0] is their
// INTERI[1]. A flag is true for exactly 1, false for any other number.
PARAMETRI_STAMPA_TRASPORTO::PARAMETRI_STAMPA_TRASPORTO(const REC_TABELLA& r)
    : importi(r.CHIRIF == 1),
      totaleNelleNote(r.INTERI[0] == 1),
      posizioneLogo(r.INTERI[1]),
      mostraScadenza(r.INTERI[2] == 1),
      zoom(r.DOUBL[0]),
      notaPredefinita(r.STR250.text())
{
}
