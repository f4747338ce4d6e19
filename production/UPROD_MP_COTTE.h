#pragma once

// The raw materials used by the brews of a period, totalled per article code:
// the brew and addition movements of the main warehouse's journals, shown in the
// preview and written into "TOT_MP_COTTE.CSV" of the temporary folder. The
// journals are only read.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/report/ReportJob.h"

#include <QString>

#include <optional>
#include <vector>

namespace dati {

struct MateriePrimeCotte {
    // One row per code, trimmed and compared exactly, in the order first met:
    // the code's first movement with QUANTITA the sum of the code's and
    // DESCRIZIONE the article's, or a single blank when the code is no article.
    std::vector<REC_ARTICOLO> righe;
    // Every quantity of the period added together, whatever its unit.
    double totale = 0;
};

// The movements of kind 100 and 105 of the main warehouse's journals of the
// period's years, dated from its first to its last day as stored; a missing
// journal, and a year the program does not manage, add nothing. The rows are
// written into "MPCOTTE.DAT" of the temporary folder.
MateriePrimeCotte MATERIE_PRIME_DELLE_COTTE(const Periodo& periodo);

} // namespace dati

// The CSV of the rows: its two heading lines, then code - description, unit and
// quantity with 3 decimals; no totals line.
void SCRIVI_CSV_MP_COTTE(const std::vector<REC_ARTICOLO>& righe, FileCsv& csv);

// The printout: A4 portrait, "TIMES NEW ROMAN" 10, a table of 90 widths of "Z"
// centred on the page; on every page the title with the period and the period's
// total under it; the totals of the rows after the last.
class StampaMpCotte : public report::ReportJob {
public:
    StampaMpCotte(const Periodo& periodo, dati::MateriePrimeCotte materie);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString title() const override { return m_titolo; }
    void draw(report::ReportCanvas& canvas) override;

private:
    QString m_titolo;
    dati::MateriePrimeCotte m_materie;
};

class TFPROD_MP_COTTE : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFPROD_MP_COTTE();

    // What the last search found, nothing before the first.
    const std::optional<dati::MateriePrimeCotte>& materie() const { return m_materie; }

protected:
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;

private:
    std::optional<dati::MateriePrimeCotte> m_materie;
};

void MOSTRA_PROD_MP_COTTE();
