#pragma once

// The products sold in a period, which may span years: from the journals of
// every deposit of the company, the quantity of every article that left by
// sale (documents 1 to 10 of the sale causale; goods taken back by a credit
// note come off), with its litres and hectolitre-degrees (hectolitres times
// degrees Plato, the measure of the beer excise), optionally of one code and
// one lot. Shown in the preview and written into "SIT_VENDITE.CSV" of the
// temporary folder; the journals and the master data are only read.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"
#include "reports/UPROD_PIANO_CONTI.h"
#include "stock/UKIT_LITRI.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace dati {

// The filters of the products sold, as typed and trimmed (Windows-1252).
struct FiltroVendite {
    std::string codice; // empty: every code
    std::string lotto;  // empty: every lot; else the lots equal to it only
};

// Whether the movement's lot passes the lot filter: the stored lot, trimmed,
// equal to the filter ("L12" does not pass "L123", nor "L123" "L12").
bool LOTTO_VENDUTO(const REC_ARTICOLO& movimento, const FiltroVendite& filtro);

// The rows of "LITRI.DAT" (rewritten with them): one per article of the article
// file, in its order, holding its default line (a blank row for an article
// without one) with VOLUME the litres of one unit (a pack's from its
// composition) and GRADO_PLATO its own; then one row per code sold that no row
// holds, with only that code. OMAGGI_RIF the quantity sold in the period: the
// units unloaded by a sale, less those a credit note took back, in the journals
// of the years of the period.
std::vector<REC_DETTAGLIO> PRODOTTI_VENDUTI(const Periodo& periodo, const FiltroVendite& filtro);

} // namespace dati

// The products listed, those whose quantity sold is not 0: code, description,
// quantity, litres and hectolitre-degrees.
std::vector<RigaGiornali> RIGHE_SIT_VENDITE(const std::vector<REC_DETTAGLIO>& righe);

// The CSV of the products listed: the two header lines and a line per product.
void SCRIVI_CSV_SIT_VENDITE(const std::vector<RigaGiornali>& righe, FileCsv& csv);

// The printout of the products listed for the period, printed at `stampa`, with
// the totals of the rows as they show.
ElencoStock ELENCO_SIT_VENDITE(const std::vector<RigaGiornali>& righe, const Periodo& periodo,
                               const QDateTime& stampa);

class TFPROD_SIT_VENDITE : public TFRICERCA_ARTICOLO_LOTTO {
    Q_OBJECT
public:
    TFPROD_SIT_VENDITE();

protected:
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;

private:
    dati::FiltroVendite m_filtro;
};

void MOSTRA_PROD_SIT_VENDITE();
