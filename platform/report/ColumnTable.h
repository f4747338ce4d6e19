#pragma once

// A report of columns over pages: titles, rows, totals, page breaks. Used by the
// list printouts (core/ULISTVIEW_STAMPA.cpp), the VAT registers
// (core/UKIT_STAMPA_REGISTRO_IVA.cpp) and the searches over a period. Example to
// copy: sales/UINCASSI_RICERCA.cpp.

#include "ReportDocument.h"
#include "TextFit.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace report {

class ReportCanvas;

struct TableColumn {
    QString title;
    // In the table's unit (TableLayout::unit).
    double width = 0;
    // Where the title and the texts stand: against the column's left edge, in
    // its middle or against its right edge, TableLayout::inset from that edge.
    Align align = Align::Left;
    // A text wider than the column is drawn in the largest of these sizes at
    // which it fits; without them, in the table's size however wide it is.
    std::optional<FontSizes> shrink;
    // The further lines of a text holding line feeds (and of the title)
    // aligned this way; unset: as the first. A date over its amount.
    std::optional<Align> lowerAlign;
    // Where a row's first line, and its further lines, stand: units from the
    // column's left edge, aligned there as align (lowerAlign) says; unset: the
    // inset from the edge that alignment names. A taxable amount over its VAT,
    // each at its own place in one column. Titles keep their own alignment.
    std::optional<double> at;
    std::optional<double> lowerAt;
    // Where the title's lines stand, each its own: units from the column's
    // left edge, aligned as the titles are; a line beyond them where the
    // column's alignment puts it. The rate, taxable and VAT of a register's
    // column, each centred over what it heads.
    std::vector<double> titleAt;
    // With shrink: the lines of a text holding line feeds fitted as one, all in
    // the largest size at which every one fits, standing that size's share of
    // lineSpacing apart (a wrapped note printed in one size); unset: each line
    // fitted alone.
    bool shrinkLinesTogether = false;
    // The width a shrunk text must fit, in the table's unit; unset: the column's.
    std::optional<double> fitWidth;
    // A text of one line that does not fit even at the smallest of `shrink` is
    // cut in two halves (its length divided by 2, rounded down, then the rest),
    // on the row's line and the next, both in the largest of these sizes at
    // which the first half fits: a long note on a row of two lines.
    std::optional<FontSizes> halves;
    // A line of a text that begins with a tab is a paragraph: wrapped (the tab
    // dropped) at the fit width in the table's size, each of its lines drawn in
    // the largest of these sizes at which it fits, the first tried from their
    // largest and each next one from the size of the line before. The notes
    // under a row's figures; the other lines as `shrink` says.
    std::optional<FontSizes> paragraphs;
};

// How a row is drawn: bold as a whole (a negative document), or in the
// table's font.
struct RowStyle {
    bool bold = false;
};

// Rules across the table: none, one under the last row on each page, or one
// under every row.
enum class RowRules { None, UnderLastRow, UnderEachRow };

// Rules at the left edge of each column and at the table's right edge: between
// the heading's two rules only, or from the heading's top down to the last row
// of the page.
enum class ColumnRules { InHeading, DownToLastRow };

// Where a table stands on its pages. Horizontal positions are millimetres from
// the left edge of the page, vertical ones from its top.
struct TableLayout {
    double left = 0;
    // Millimetres per unit of column width: the width of a letter in the
    // table's font for widths in characters, 1 for widths in millimetres.
    double unit = 1;
    // Units between a column's edge and a text aligned against it.
    double inset = 0;

    // The heading: a rule across the table at its top and one at its bottom,
    // the column titles on their baseline.
    double headingTop = 0;
    double headingBottom = 0;
    double titleBaseline = 0;
    // Every title aligned this way; unset: as the texts of its column.
    std::optional<Align> titleAlign;
    bool boldTitles = false;
    ColumnRules columnRules = ColumnRules::InHeading;
    // The pen of the heading's and the columns' rules; unset: the table's pen.
    std::optional<ReportPen> headingPen;
    // The report's heading and the table's drawn when the page ends rather
    // than when it starts: titles set while the page was filled (setTitle)
    // show what its rows met, the rates of a register's columns.
    bool headingWhenFinished = false;

    double firstRowTop = 0;
    double rowHeight = 0;
    // From a row's top to the baseline of its texts.
    double rowBaseline = 0;
    // Texts may hold line feeds: their further lines stand this much lower
    // each, and the row grows by as much for each line of its tallest text.
    // The titles too: a title's further lines stand as much lower.
    double lineSpacing = 0;
    RowRules rowRules = RowRules::None;
    // An empty text (or an empty line of a text) draws nothing rather than an
    // empty item: a register's many blank amounts, on pages of thousands of rows.
    bool skipEmptyTexts = false;

    // A page takes at most this many rows; 0 sets no limit.
    int rowsPerPage = 0;
    // A row whose top would stand lower than this goes to a new page; unset:
    // the bottom of the page. A page always takes at least one row.
    std::optional<double> bottomLimit;
    // The row goes to a new page when the baseline of its last line would stand
    // lower than the limit, rather than its top: rows of many lines.
    bool limitByLastLine = false;
};

// A table of columns on as many pages as its rows need: every page has the
// report's own heading, drawn by a callback (title, page number), then the
// table's heading with the column titles, then the rows; a totals line may
// close the table. The table draws in the canvas's font and pen as they are
// when it is made, whatever the report draws between its rows.
//
//     ColumnTable table(canvas, layout, columns, [&](ReportCanvas& c) { ...title... });
//     for (const Record& r : records)
//         table.addRow({r.code, r.name, amount(r)});
//     table.finish({QStringLiteral("TOTALE"), QString(), amount(total)});
class ColumnTable {
public:
    // Draws the report's heading of a page, on the canvas set to the table's
    // font and pen; it may change them.
    using PageHeading = std::function<void(ReportCanvas&)>;

    // Starts the table on the canvas's current page, drawing its heading.
    ColumnTable(ReportCanvas& canvas, const TableLayout& layout, QList<TableColumn> columns, PageHeading heading);

    // One text per column, from the first; a row with fewer texts leaves the
    // last columns empty. The row starts a new page when this one is full.
    void addRow(const QStringList& texts, RowStyle style = {});
    // Ends the table's last page, under its rows a totals line laid out as a
    // row, when totals are given.
    void finish(const QStringList& totals = {});
    // Ends this page and starts the next with its headings, before any row of
    // it: where what the report draws under the rows no longer fits this page.
    void turnPage();
    // Whether the next row goes to a new page: a row the report leaves out
    // still turns the page where it would have (turnPage()).
    bool full() const { return fullFor(1); }

    // A column's title from now on: the heading of every page drawn later
    // (with headingWhenFinished, the page being filled too).
    void setTitle(int column, const QString& title);

    // A block the report draws under the rows (totals), `height` high from
    // bottom(), which it moves down by as much: `draw` gets the block's top.
    // The column rules from the left edge of column `firstColumn` on reach down
    // to the last block when the page ends (ColumnRules::DownToLastRow).
    void drawUnder(double height, int firstColumn, const std::function<void(ReportCanvas&, double top)>& draw);
    // A text where a row draws its first line (or a further line: `lower`) in
    // that column, on that baseline: the figures of a block under the rows.
    void drawCell(int column, const QString& text, double baseline, bool lower = false);
    // The left edge of a column, or the table's right edge (the column count).
    double edge(int column) const { return m_edges[std::size_t(column)]; }

    // The bottom of the last row or totals line drawn, or where rows start on
    // a page that has none: where the report may go on drawing.
    double bottom() const { return m_y; }

private:
    void startPage();
    // Whether a row of that many lines goes to a new page.
    bool fullFor(qsizetype lines) const;
    void endPage();
    void drawHeading();
    double drawRow(const QStringList& texts, RowStyle style);
    // The most lines a text of the row holds.
    qsizetype rowLines(const QStringList& texts) const;
    // In the table's font size, or in `pointSize`, or shrunk to fit when it may.
    void drawText(int column, const QString& text, double baseline, Align align, std::optional<double> at,
                  bool mayShrink, std::optional<double> pointSize = std::nullopt);
    double fitWidth(int column) const;
    std::optional<double> splitInHalves(int column, QStringList& lines) const;
    // The paragraphs of a text wrapped into their lines, with the size of each
    // line (0: as the column fits it).
    QStringList wrapParagraphs(int column, const QStringList& lines, std::vector<double>* sizes) const;
    void drawColumnRules(double bottom, bool downToBlocks);
    void drawRule(double y);
    double right() const { return m_edges.back(); }

    ReportCanvas& m_canvas;
    TableLayout m_layout;
    QList<TableColumn> m_columns;
    PageHeading m_heading;
    ReportFont m_font;
    ReportPen m_pen;
    // The left edge of each column, then the table's right edge.
    std::vector<double> m_edges;
    double m_y = 0;
    double m_lastRowBottom = 0;
    int m_rowsOnPage = 0;
    // The blocks under the rows of this page: from which column, down to where.
    std::optional<int> m_underFrom;
    double m_underBottom = 0;
};

} // namespace report
