#pragma once

// The conditionings of one brew, short: for each conditioning load of the brew
// its date, product, lot, pieces, litres and expiry, and the litres in all; in
// the preview and in "CONDIZIONATI.TXT" of the temporary folder.

#include "production/UKIT_CONDIZIONAMENTI.h"

#include <vector>

namespace dati {

// The report's lines of the brew, whose folder is of year `anno`.
std::vector<RigaCondizionamento> RIGHE_CONDIZIONATI(const REC_ARTICOLO& cotta, int anno);

} // namespace dati

class TFPROD_RIC_CONDIZIONATO : public TFCONDIZIONAMENTI_COTTA {
public:
    TFPROD_RIC_CONDIZIONATO();

protected:
    std::vector<RigaCondizionamento> righe(const REC_ARTICOLO& cotta, int anno) override;
};

void MOSTRA_PROD_RIC_CONDIZIONATO();
