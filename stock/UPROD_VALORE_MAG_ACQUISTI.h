#pragma once

// The purchase stock valuation: the raw materials and packaging materials of the
// main warehouse, lot by lot, at the unit price of the purchase line that
// brought the lot in, else of another lot of the article, else at the article's
// average cost. Shown in the preview and written into "VALORE_ACQUISTI.CSV" of
// the temporary folder; the stock file, the registers and the articles are only
// read, and no year folder is created.

#include "core/UGLOBALI_ARTICOLI.h"
#include "stock/UKIT_VALORI.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

// The options of RTIPO: which lots are valued.
namespace TIPO_VALORE_ACQUISTI {
constexpr int MATERIE_PRIME = 0; // class 0
constexpr int CONFEZIONAMENTO = 1; // class 1
constexpr int TUTTI = 2;           // classes 0 and 1
} // namespace TIPO_VALORE_ACQUISTI

namespace dati {

// The purchase registers searched for a lot's price, in this order: "ACQ_DIVERSI",
// "ACQ_CARALT", "ACQ_CARFAT", "ACQ_DIFFERITE", "ACQ_CARDDT".
extern const std::vector<std::int32_t> REGISTRI_VALORE_ACQUISTI;

// The rows of the valuation of the main warehouse in `anno`: a copy of each lot
// of "GIACENZE.DAT" taken by the option of RTIPO, in file order, with DATA the
// price of the lot (0 when not found) and VALORE1 the fallback price (0 when
// none), found in the registers of `anno` and the five years before, the newest
// first; when neither is found, the article's average cost above 0.001 is the
// fallback. VALORE2 the value: stock x the lot's price, else stock x the
// fallback, rounded to 2 decimals when above 0; else the last product. Written
// into "RIEPILOGO.DAT" of the temporary folder.
//
// The walk of a lot: years, registers, their documents and each document's lines
// in order; a line counts with a price above 0 and the lot's code. The first
// such line gives the fallback, and a line of the lot itself gives the price
// (and sets the fallback back to 0); the walk ends with the document where the
// lot was found, so the price is that of its last line of the lot there.
std::vector<REC_ARTICOLO> RIGHE_VALORE_ACQUISTI(int tipo, int anno);

} // namespace dati

// The list and the CSV of the rows, printed on that day.
ElencoStock ELENCO_VALORE_ACQUISTI(const std::vector<REC_ARTICOLO>& righe, const QDate& oggi, FileCsv& csv);

class TFPROD_VALORE_MAG_ACQUISTI : public TFVALORE_STOCK {
    Q_OBJECT
public:
    TFPROD_VALORE_MAG_ACQUISTI();

protected:
    ElencoStock elenca(FileCsv& csv) override;
    QWidget* primoCampo() const override;
};

// "VALORE_ACQUISTI.CSV" of the temporary folder.
QString PERCORSO_VALORE_ACQUISTI_CSV();

void MOSTRA_PROD_VALORE_MAG_ACQUISTI();
