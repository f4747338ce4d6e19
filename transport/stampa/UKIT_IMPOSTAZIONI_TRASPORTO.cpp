#include "transport/stampa/UKIT_IMPOSTAZIONI_TRASPORTO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"

namespace dati {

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
    return impostazioni;
}

} // namespace dati

PARAMETRI_STAMPA_TRASPORTO::PARAMETRI_STAMPA_TRASPORTO(const REC_TABELLA& r)
    : importi(r.CHIRIF == 1),
      totaleNelleNote(r.INTERI[0] == 1),
      posizioneLogo(r.INTERI[1]),
      mostraScadenza(r.INTERI[2] == 1),
      zoom(r.DOUBL[0]),
      notaPredefinita(r.STR250.text())
{
}
