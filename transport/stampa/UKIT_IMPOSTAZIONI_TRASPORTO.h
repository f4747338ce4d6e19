#pragma once

// The print settings of transport documents (view PARAMETRI_STAMPA_TRASPORTO):
// one REC_TABELLA in a file of DATI_GEN chosen by the kind of document, read by
// the transport-document printer and by the settings form, written by the form.
//
//   kind 1            "IMPXAB.DAT"
//   kinds 2, 7, 10    "IMPDDT.DAT"
//   kind 3            "IMPNOTE_CONSEGNA.DAT"
//   any other kind    "IMPFATTURE.DAT" (the invoice settings keep the same
//                     fields at the same places)

#include "core/UGLOBALI_TABELLE.h"

#include <QString>

#include <cstdint>

namespace dati {

// The settings file of a kind of document.
QString FILE_IMPOSTAZIONI_TRASPORTO(std::int32_t tipo);

// The lowest preview zoom, in percent.
inline constexpr double ZOOM_MINIMO_TRASPORTO = 50;

// Its record; every number 0 and every text blank when the file is missing or
// empty, and a preview zoom below ZOOM_MINIMO_TRASPORTO read as that (a file
// created and never confirmed holds 0). A damaged file throws files::FileError.
REC_TABELLA LEGGI_IMPOSTAZIONI_TRASPORTO(std::int32_t tipo);

// The file of the kind created with the blank record (every number 0, every
// text blank) when it does not exist, in one unit of work; an existing file,
// even empty, is left as it is.
void CREA_IMPOSTAZIONI_TRASPORTO(std::int32_t tipo);

// The settings as the only record of the kind's file, in one unit of work:
// blank-filled, a zoom below ZOOM_MINIMO_TRASPORTO stored as that. A failed
// write leaves the old file.
void SALVA_IMPOSTAZIONI_TRASPORTO(std::int32_t tipo, REC_TABELLA impostazioni);

} // namespace dati

// The fields of the view by their meaning.
struct PARAMETRI_STAMPA_TRASPORTO {
    explicit PARAMETRI_STAMPA_TRASPORTO(const REC_TABELLA& r);

    bool importi;          // CHIRIF 1 "Stampa anche gli importi": the choice proposed for new documents
    bool totaleNelleNote;  // INTERI[1] 1 "Mostra l'importo totale nelle annotazioni "
    int posizioneLogo;     // INTERI[2]: 0 logo top left, 1 across the sheet, 2 sheets with logo and grid printed
    bool mostraScadenza;   // INTERI[3] 1 "Mostra la data di scadenza dei prodotti"
    double zoom;           // DOUBL[1] "% zoom anteprima di stampa"
    QString notaPredefinita; // STR250
};
