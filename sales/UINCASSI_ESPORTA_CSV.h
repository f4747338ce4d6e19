#pragma once

// The export of every till-receipt takings of a period with its products into
// "EXP_SCONTRINI.CSV" of the temporary folder: a row per line, the VAT rate
// and the amount on each takings' first line. Nothing is printed.

#include "sales/UKIT_INCASSI.h"

#include <vector>

// The rows of the takings' lines, every field followed by ";".
void SCRIVI_CSV_ESPORTA_INCASSI(const std::vector<dati::Incasso>& incassi, FileCsv& csv);

class TFINCASSI_ESPORTA_CSV : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFINCASSI_ESPORTA_CSV();

protected:
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
};

// "EXP_SCONTRINI.CSV" of the temporary folder.
QString PERCORSO_EXP_SCONTRINI_CSV();

void MOSTRA_INCASSI_ESPORTA_CSV();
