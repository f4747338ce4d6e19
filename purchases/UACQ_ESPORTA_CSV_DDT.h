#pragma once

// The export of the goods received with suppliers' transport documents
// ("ACQ_CARDDT", kind 11) registered in a period into "EXP_DDT_ACQUISTI.CSV" of
// the temporary folder: a CSV line a document line, the supplier's data on the
// document's first line only, the file opened as soon as it is written.

#include "purchases/UKIT_ESPORTA_ACQUISTI.h"

// The header line, the second line, then the lines of each document: "Data
// reg.", "Num.reg.", "Data DDT", "Num.DDT", "Estremi Fattura" (a blank, or the
// deferred invoice's number, " del " and its date), "Magazzino", the article's
// fields, "%IVA" (" (R)" after it under reverse charge), "Pr.Unit.",
// "Quantità", "Omaggi" (" (+IVA)" after it when the gifts carry VAT), the
// discounts, account and note; on the first line the supplier's ten fields,
// on the others 31 semicolons in their place.
void SCRIVI_CSV_ESPORTA_DDT_ACQUISTI(const Periodo& periodo, FileCsv& csv);

class TFACQ_ESPORTA_CSV_DDT : public TFESPORTA_CSV_ACQUISTI {
    Q_OBJECT
public:
    TFACQ_ESPORTA_CSV_DDT();

protected:
    QString titolo() const override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
};

// "EXP_DDT_ACQUISTI.CSV" of the temporary folder.
QString PERCORSO_EXP_DDT_ACQUISTI_CSV();

void MOSTRA_ACQ_ESPORTA_CSV_DDT();
