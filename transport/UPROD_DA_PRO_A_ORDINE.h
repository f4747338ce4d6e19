#pragma once

// A registered pro forma (DOCUMENTO_CORRENTE, DATI_DOCUMENTO, its lines in TEMP
// "DETTAGLI.DAT", as the invoice chooser hands it over) turned into a customer
// order dated today that sets the goods aside: each line split over the lots of
// the main warehouse holding its article, in their file order, and saved with
// its movements from the main warehouse into 30000. The pro forma stays.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "platform/ui/Form.h"

#include <QStringList>

#include <vector>

class QPlainTextEdit;
class QPushButton;
namespace ui {
class TextEdit;
}

namespace dati {

// The order lines of the pro forma's lines over the lots (main-warehouse stock
// lots with quantity above 0, in file order), whose quantities decrease as the
// lines take them; lines whose code is no article are dropped, what no lot
// covers is not ordered. Each line starts from the article's default line and
// keeps the pro forma line's price, discounts, gifts' VAT flag and VAT code, rate
// and nature. `prodotti` gets one text a line taken.
std::vector<REC_DETTAGLIO> RIGHE_ORDINE_DA_PRO_FORMA(const std::vector<REC_DETTAGLIO>& proForma,
                                                     std::vector<REC_ARTICOLO>& lotti, QStringList& prodotti);

} // namespace dati

class TFPROD_DA_PRO_A_ORDINE : public ui::Form {
public:
    TFPROD_DA_PRO_A_ORDINE();

    ui::TextEdit* DATDOC;
    ui::TextEdit* NUMDOC;
    QPlainTextEdit* TITOLARE;
    QPlainTextEdit* PRODOTTI;
    QPushButton* BCONF;
    QPushButton* SpeedButton1;

    void BCONFClick();

protected:
    void FormShow() override;

private:
    bool m_fatto = false;
};

void MOSTRA_PROD_DA_PRO_A_ORDINE();
