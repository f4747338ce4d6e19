#pragma once

// The stock of own beer of the main warehouse (of a deposit, for a code of
// DEPOSITO_CORRENTE above 0) per article: units and packs, their litres and
// hectolitre-degrees, a pack counted through the beer units of its composition.
// Shown in the preview and written into "GIACENZE.CSV" of the temporary folder;
// the stock files and the master data are only read.

#include "core/UGLOBALI_ARTICOLI.h"
#include "stock/UKIT_FORM_ELENCO.h"

#include <QDate>

#include <cstdint>
#include <vector>

class QCheckBox;

namespace ui {
class RadioGroup;
}

// The options of TIPART: the beer in bottles, in other containers (the
// TIPO_CONTENITORE of the article's default line), the packs, or all of them.
namespace FORMATO_BIRRA {
constexpr int BOTTIGLIE = 0;
constexpr int ALTRI_RECIPIENTI = 1;
constexpr int CONFEZIONI = 2;
constexpr int TUTTI = 3;
} // namespace FORMATO_BIRRA

namespace dati {

// The rows, one per code in the order its first lot stands in the stock file:
// a copy of the code's last lot with QUANTITA the stock of its lots, DATA the
// litres and VALORE1 the hectolitre-degrees (litres / 100 x degrees Plato).
// Lots of own beer (class 5) of an article whose container the format takes,
// and packs (class 6) with the litres of the beer units (class 5, more than 0
// per pack) of their composition, each at its own Plato; a lot within 0.00001
// of zero only with `zero`. A beer unit no article has is left out, a pack no
// article has counts no litres. Also written into "RIEPILOGO.DAT" of the
// temporary folder.
std::vector<REC_ARTICOLO> GIACENZE_BIRRA(std::int32_t deposito, int formato, bool zero);

} // namespace dati

// The CSV and the printout of the rows, printed on that day for the deposit of
// DEPOSITO_CORRENTE; every number as the CSV writes it, 5 decimals, and the
// totals the sums of those.
ElencoStock ELENCO_GIACENZE_BIRRA(const std::vector<REC_ARTICOLO>& righe, const QDate& oggi, FileCsv& csv);

class TFPROD_GIACENZE_BIRRA : public TFELENCO_STOCK {
    Q_OBJECT
public:
    TFPROD_GIACENZE_BIRRA();

    ui::RadioGroup* TIPART;
    QCheckBox* CZERO;

protected:
    void FormShow() override;
    ElencoStock elenca(FileCsv& csv) override;
    QWidget* primoCampo() const override;
};

void MOSTRA_PROD_GIACENZE_BIRRA();
