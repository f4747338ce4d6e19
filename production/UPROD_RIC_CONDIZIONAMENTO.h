#pragma once

// Everything that happened to one brew: the brew, the raw materials of its
// lines file, the materials added later, each conditioning with the materials
// it used, and the litres conditioned; in the preview and in
// "CONDIZIONAMENTO.TXT" of the temporary folder.

#include "production/UKIT_CONDIZIONAMENTI.h"

#include <vector>

namespace dati {

// The report's lines of the brew, whose folder is of year `anno`.
std::vector<RigaCondizionamento> RIGHE_CONDIZIONAMENTO(const REC_ARTICOLO& cotta, int anno);

} // namespace dati

class TFPROD_RIC_CONDIZIONAMENTO : public TFCONDIZIONAMENTI_COTTA {
public:
    TFPROD_RIC_CONDIZIONAMENTO();

protected:
    std::vector<RigaCondizionamento> righe(const REC_ARTICOLO& cotta, int anno) override;
};

void MOSTRA_PROD_RIC_CONDIZIONAMENTO();
