#pragma once

// The articles below their minimum stock: the minimum of each article's default
// line against its stock in the main warehouse and in the deposits ticked.
// Shown in the preview and written into "SOTTO_SCORTA.CSV" of the temporary
// folder; the master data and the stock files are only read, and no default
// line is written back.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DITTE.h"
#include "stock/UKIT_FORM_ELENCO.h"

#include <QDate>

#include <cstdint>
#include <vector>

class QLabel;

namespace ui {
class CheckList;
}

namespace dati {

// The rows: for each article of "CODIFICHE.TAB", in its order, whose default
// line sets a minimum above 0.0000001, a copy of the article with DATA the
// minimum and QUANTITA its stock: every lot of its code (the first article of a
// code takes them) in "GIACENZE.DAT" and in the stock file of each deposit
// given, in their order. A missing master, default line or stock file holds
// nothing. Also written into "RIEPILOGO.DAT" of the temporary folder.
std::vector<REC_ARTICOLO> SCORTE_MINIME(const std::vector<std::int32_t>& depositi);

// Whether a row's stock is below its minimum, by more than 0.000001.
bool SOTTO_SCORTA(const REC_ARTICOLO& riga);

} // namespace dati

// The CSV and the printout of the rows below their minimum, printed on that day.
ElencoStock ELENCO_SOTTO_SCORTA(const std::vector<REC_ARTICOLO>& righe, const QDate& oggi, FileCsv& csv);

class TFPROD_SOTTO_SCORTA : public TFELENCO_STOCK {
    Q_OBJECT
public:
    TFPROD_SOTTO_SCORTA();

    QLabel* Label1;
    // A line per deposit of "MAGAZZINI.TAB" of the temporary folder, in its order.
    ui::CheckList* ELENCO;

protected:
    void FormShow() override;
    ElencoStock elenca(FileCsv& csv) override;
    QWidget* primoCampo() const override;

private:
    std::vector<REC_DITTA> m_depositi; // the lines of ELENCO
};

void MOSTRA_PROD_SOTTO_SCORTA();
