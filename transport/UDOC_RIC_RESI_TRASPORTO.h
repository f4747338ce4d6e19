#pragma once

// The search of the returned goods of one register of transport documents
// (XAB, DDT of the seat or of a deposit, delivery notes) dated in a period:
// each line with a returned quantity, the list in the preview (landscape,
// "TIMES NEW ROMAN" 8) and "RIC_RESI_TRASPORTO.CSV" of the temporary folder.
// The registers are only read.

#include "transport/UKIT_RICERCA_RIGHE.h"

class TFDOC_RIC_RESI_TRASPORTO : public TFRICERCA_RIGHE_TRASPORTO {
    Q_OBJECT
public:
    TFDOC_RIC_RESI_TRASPORTO();

protected:
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
};

// "RIC_RESI_TRASPORTO.CSV" of the temporary folder.
QString PERCORSO_RIC_RESI_TRASPORTO_CSV();

void MOSTRA_DOC_RIC_RESI_TRASPORTO();
