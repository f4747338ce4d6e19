#pragma once

// The brews of a period totalled per beer type: the number of brews, the litres
// of wort and the hectolitre-degrees, listed in the preview with the totals and
// written into "TOT_COTTE.CSV" of the temporary folder. The brew files are only
// read; the rows are kept in the work file "TOTCOTTE.DAT".

#include "core/URICERCA_PERIODO.h"
#include "production/UKIT_RICERCA_RIPETIBILE.h"
#include "stock/UKIT_ELENCHI.h"

#include <optional>
#include <vector>

struct REC_ARTICOLO;

namespace dati {

// The rows of "TOTCOTTE.DAT" (rewritten with them): one per beer type (trimmed,
// case counts), in the order the types are first met, the brews of the period
// read year by year, hidden ones included. A row is the first brew of its type
// with NUMERO the brews counted, QUANTITA their litres and VALORE1 their
// hectolitre-degrees.
std::vector<REC_ARTICOLO> TOTALI_COTTE(const Periodo& periodo);

} // namespace dati

// The CSV rows and the list of the totals.
void SCRIVI_CSV_TOT_COTTE(const std::vector<REC_ARTICOLO>& righe, FileCsv& csv);
ElencoStock ELENCO_TOT_COTTE(const std::vector<REC_ARTICOLO>& righe, const Periodo& periodo);

class TFPROD_TOT_COTTE : public TFRICERCA_RIPETIBILE {
    Q_OBJECT
public:
    TFPROD_TOT_COTTE();

    // The list of the last search, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;

private:
    std::optional<ElencoStock> m_elenco;
};

void MOSTRA_PROD_TOT_COTTE();
