/*
 * Builds the short report of one brew, its title followed by its conditionings, and feeds it to
 * the shared conditioning form through the overridden righe(), which passes the brew and the year
 * straight on.
 */
#include "production/UPROD_RIC_CONDIZIONATO.h"

namespace dati {

std::vector<RigaCondizionamento> RIGHE_CONDIZIONATI(const REC_ARTICOLO& cotta, int anno)
{
    std::vector<RigaCondizionamento> righe = TITOLO_CONDIZIONAMENTO(cotta);
    IndiceCodifiche articoli;
    // false leaves the materials used out of the lines.
    RIGHE_CONDIZIONAMENTI(MovimentiCotta::LEGGI(cotta.NUMERO, anno), articoli, false, righe);
    return righe;
}

} // namespace dati

TFPROD_RIC_CONDIZIONATO::TFPROD_RIC_CONDIZIONATO()
    : TFCONDIZIONAMENTI_COTTA(QStringLiteral("FPROD_RIC_CONDIZIONATO"),
                              QStringLiteral("Ricerca i prodotti condizionati di una cotta"),
                              QStringLiteral("CONDIZIONATI.TXT"))
{
}

std::vector<RigaCondizionamento> TFPROD_RIC_CONDIZIONATO::righe(const REC_ARTICOLO& cotta, int anno)
{
    return dati::RIGHE_CONDIZIONATI(cotta, anno);
}

void MOSTRA_PROD_RIC_CONDIZIONATO()
{
    ui::Form::instance<TFPROD_RIC_CONDIZIONATO>().showModal();
}
