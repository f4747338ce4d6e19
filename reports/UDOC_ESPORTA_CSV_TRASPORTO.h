#pragma once

// The export of the transport documents of a period into "EXP_DOCUMENTI.CSV"
// of the temporary folder, by MODO: the seat's goods-accompanying notes "XAB"
// (1), the seat's DDTs "DDT" (2), the customers' orders "ORDINI" (17), the
// DDTs of the deposit chosen before, DDT_<code> (12). A CSV line a document
// line: the line's fields, the customer's, shipping and totals on the
// document's first line only, 31 ";" in their place on the others; the litres
// and totals summed on a closing line. The file is opened as soon as written.

#include "reports/UKIT_ESPORTA_VENDITE.h"

#include <cstdint>
#include <vector>

// The register of a mode; none for a mode of no export.
std::vector<dati::Registro> REGISTRI_ESPORTA_TRASPORTO(std::int32_t modo, std::int32_t deposito);

// The whole file of a mode over a period; `deposito` the deposit of MODO 12.
// A document the totals refuse throws TotaliRifiutati.
void SCRIVI_CSV_ESPORTA_TRASPORTO(std::int32_t modo, std::int32_t deposito, const Periodo& periodo, FileCsv& csv);

class TFDOC_ESPORTA_CSV_TRASPORTO : public TFESPORTA_CSV_VENDITE {
    Q_OBJECT
public:
    TFDOC_ESPORTA_CSV_TRASPORTO();

protected:
    QString titolo() const override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
};

// "EXP_DOCUMENTI.CSV" of the temporary folder.
QString PERCORSO_EXP_DOCUMENTI_CSV();

void MOSTRA_DOC_ESPORTA_CSV_TRASPORTO();
