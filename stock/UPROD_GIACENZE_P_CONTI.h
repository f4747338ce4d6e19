#pragma once

// The stock per chart-of-accounts category: the lots of one deposit, or of every
// deposit (DEPOSITO_CORRENTE.INTER1: 0, a deposit's code, or -100), of one class
// or of all, summed per category of their article: the purchase category for raw
// materials, conditioning materials and capital goods, the sales category for
// the other classes. Shown in the preview and written into "GIACENZE.CSV" of the
// temporary folder; the stock files and the master data are only read.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "stock/UKIT_ELENCHI.h"
#include "stock/UKIT_FORM_ELENCO.h"
#include "stock/UPROD_GIACENZE.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class FileCsv;

namespace ui {
class RadioGroup;
}

namespace dati {

// The category of a lot and the class that chose it: the article's class from
// its default line, and its purchase category (classes 0, 1 and 3) or its sales
// category (the others); for a code that is no article, category 0 and the
// lot's own class. The articles are read once, into the index; each call reads
// the article's default line, not kept: the rows ask once for each code.
struct CategoriaLotto {
    double categoria = 0;
    std::int32_t classe = 0;
};
CategoriaLotto CATEGORIA_LOTTO(const IndiceCodifiche& codifiche, const REC_ARTICOLO& lotto);

// The rows: for each category, in the order first met, a copy of its first lot
// with DATA the category code, TIPO_ARTICOLO the class that chose it and
// QUANTITA the sum of every lot of the category (a lot joins the first row whose
// code is within 0.000001 of its own), zero and negative lots included. The
// stock file of the deposit (the main warehouse for 0 and -100); with -100 then
// every other deposit, the goods set aside for orders last. With a class other
// than GIACENZE_TUTTE_LE_CLASSI only the lots of that class count. Also written
// into "RIEPILOGO.DAT" of the temporary folder.
std::vector<REC_ARTICOLO> GIACENZE_PER_CONTO(std::int32_t deposito, int classe);

} // namespace dati

// A category code as the list writes it: 4 decimals and a point ("5.0002").
QString TESTO_CATEGORIA(double categoria);

// The names of the categories, "CAT_COSTI.TAB" and "CAT_RICAVI.TAB" read once
// (a missing table names nothing and stays missing).
class NomiCategorie {
public:
    NomiCategorie();
    // The name of a row's category, first 80 characters: from the purchase
    // categories when its class is 0, 1 or 3, else from the sales ones; empty
    // when the table has no such code (within 0.00001).
    QString nome(const REC_ARTICOLO& riga) const;
    // The whole name (trimmed) of the category of that code, rounded to 4
    // decimals, in the purchase or the sales table; none when it has no such
    // code (within 0.00001).
    std::optional<QString> nomeConto(double conto, bool acquisto) const;

private:
    std::vector<REC_TABELLA> m_costi;
    std::vector<REC_TABELLA> m_ricavi;
};

// The CSV of the rows: its two header lines and a line per row.
void SCRIVI_CSV_GIACENZE_P_CONTI(const std::vector<REC_ARTICOLO>& righe, const NomiCategorie& nomi, FileCsv& csv);

// The printout of the rows for the deposit of DEPOSITO_CORRENTE, printed on that
// day; the total is that of the quantities as the rows show them.
ElencoStock ELENCO_GIACENZE_P_CONTI(const std::vector<REC_ARTICOLO>& righe, const NomiCategorie& nomi,
                                    const QDate& oggi);

class TFPROD_GIACENZE_P_CONTI : public TFELENCO_STOCK {
public:
    TFPROD_GIACENZE_P_CONTI();

    ui::RadioGroup* TIPART;

protected:
    void FormShow() override;
    ElencoStock elenca(FileCsv& csv) override;
    QWidget* primoCampo() const override;
};

void MOSTRA_PROD_GIACENZE_P_CONTI();
