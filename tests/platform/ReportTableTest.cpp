/*
 * Checks how a ColumnTable spreads rows over the pages of a ReportCanvas and where it puts
 * headings, rules, cell texts and blocks under the rows. Each test starts from the same millimetre
 * layout, changes the few settings it is about and feeds rows, either through drawTable() or to a
 * table of its own when it has to act between the rows. The document is taken from the canvas only
 * after finish(), and its recorded texts and lines are then compared with positions computed from
 * the constants below. Tests share those constants and helpers but no canvas or table, so they can
 * run in any order.
 */
#include "platform/report/ColumnTable.h"
#include "platform/report/ReportCanvas.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>

using namespace report;

namespace {

// Positions on the page in millimetres, except RowBaseline and Inset, which are offsets: the first
// one from the top of a row, the second from a column's edge. The first row's texts therefore
// stand at 42 + 4 = 46, while TitleBaseline is used as it is. FirstRowTop lies 2 mm below the
// heading's box, so a rule that ends at the heading can be told from one that ends at the first
// row's top.
constexpr double Left = 20;
constexpr double HeadingTop = 30;
constexpr double HeadingBottom = 40;
constexpr double TitleBaseline = 37;
constexpr double FirstRowTop = 42;
constexpr double RowHeight = 5;
constexpr double RowBaseline = 4;
constexpr double Inset = 2;

// Widths in millimetres: 20, 60 and 30.
QList<TableColumn> threeColumns()
{
    // One column of each alignment, so a single table covers the left edge, the middle and the
    // right edge as places for a text.
    return {{QStringLiteral("Codice"), 20, Align::Left},
            {QStringLiteral("Descrizione"), 60, Align::Center},
            {QStringLiteral("Importo"), 30, Align::Right}};
}

// The running sums of the widths above, starting at Left: 20, 20 + 20, 40 + 60, 100 + 30. They
// must be changed together with Left or threeColumns(), as nothing derives them.
constexpr double Edges[] = {20, 40, 100, 130};

// Sets only the geometry. Row limits, rules, line spacing and pens keep the defaults of
// TableLayout, so each test shows the settings it depends on, and several expectations, such as no
// rules between rows, rest on those defaults.
TableLayout millimetreLayout()
{
    TableLayout layout;
    layout.left = Left;
    layout.inset = Inset;
    layout.headingTop = HeadingTop;
    layout.headingBottom = HeadingBottom;
    layout.titleBaseline = TitleBaseline;
    layout.firstRowTop = FirstRowTop;
    layout.rowHeight = RowHeight;
    layout.rowBaseline = RowBaseline;
    return layout;
}

// Row 3 is "R3", "Riga 3", "3,00". The first text has to keep the form that rowsOf() looks for, or
// the tests would count no rows.
QStringList row(int number)
{
    return {QStringLiteral("R%1").arg(number), QStringLiteral("Riga %1").arg(number), QStringLiteral("%1,00").arg(number)};
}

// Draws a table of numbered rows; the heading of each page says "Pagina n".
ReportDocument drawTable(const TableLayout& layout, int rows, const QStringList& totals = {},
                         QList<TableColumn> columns = threeColumns())
{
    // The font is set before the table is constructed, because the table goes on using the font it
    // found on the canvas at that moment.
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    canvas.setFont(QStringLiteral("Times New Roman"), 9);
    ColumnTable table(canvas, layout, std::move(columns), [](ReportCanvas& c) {
        c.drawText(105, 15, QStringLiteral("Pagina %1").arg(c.pageNumber()), Align::Center);
    });
    // Numbering starts at 1, and with zero rows the loop is skipped, so the table is finished with
    // nothing but its heading.
    for (int r = 1; r <= rows; ++r)
        table.addRow(row(r));
    // finish() has to come before takeDocument(): it is what receives the totals, and a document
    // taken earlier would lack them.
    table.finish(totals);
    return canvas.takeDocument();
}

// The first-column texts of the rows of a page ("R1", "R2", ...), in order.
QList<const TextItem*> rowsOf(const ReportPage& page)
{
    // Anchored at both ends, so "R12" counts as a row while "Riga 12" from the second column does
    // not. Being static, the pattern is built once for all calls.
    static const QRegularExpression rowCode(QStringLiteral("^R\\d+$"));
    // The pointers lead into page.items, so the page must outlive the returned list.
    QList<const TextItem*> rows;
    for (const ReportItem& item : page.items) {
        const auto* text = std::get_if<TextItem>(&item);
        if (text && rowCode.match(text->text).hasMatch())
            rows << text;
    }
    return rows;
}

bool isHorizontal(const LineItem& line)
{
    // The exact comparison of doubles is enough here, since a horizontal rule is expected to carry
    // the very same y at both ends. Whatever is not horizontal is taken by the tests for a column
    // rule.
    return line.from.y() == line.to.y();
}

// Collects the rules drawn under rows. The comparison is strict, so the lower rule of the
// heading's box, at exactly 40, stays out. The values come in drawing order, and a caller that
// does not want to depend on it sorts them.
QList<double> horizontalRulesBelowTheHeading(const ReportPage& page)
{
    QList<double> ys;
    for (const LineItem& line : page.lines()) {
        if (isHorizontal(line) && line.from.y() > HeadingBottom)
            ys << line.from.y();
    }
    return ys;
}

// Runs the page-breaking rules as a table of cases, each giving the number of rows expected on
// every page. A rowsPerPage of 0 means no limit by count, and an empty bottomLimit leaves the end
// of the page as the limit.
TEST(ColumnTable, PagesTurnAtTheRowLimitOrWhenTheNextRowWouldStartBelowTheLimit)
{
    struct Case {
        const char* name;
        int rows;
        int rowsPerPage;
        std::optional<double> bottomLimit;
        QList<int> rowsOnPages;
    };
    // The bottom limit is compared with the top of a row and is inclusive: with 62, the fifth row
    // starts at 42 + 4 * 5 = 62 and still fits, and the sixth turns the page. Without a limit the
    // row with k = 51 starts at 42 + 255 = 297, so 52 rows fit. With a limit of 10 even the first
    // top, 42, is too low, yet each page must take one row or the table would never advance.
    const Case cases[] = {
        {"row limit", 25, 10, std::nullopt, {10, 10, 5}},
        {"a full last page leaves no empty page", 20, 10, std::nullopt, {10, 10}},
        // Rows start at 42, 47, 52, 57 and 62 (below 60): four a page.
        {"bottom limit", 10, 0, 60.0, {4, 4, 2}},
        {"a row may start on the limit", 6, 0, 62.0, {5, 1}},
        {"whichever comes first", 10, 3, 60.0, {3, 3, 3, 1}},
        // Tops 42 + 5 k down to 297, the page's end.
        {"the page's end when no limit is given", 60, 0, std::nullopt, {52, 8}},
        {"a page takes one row even below the limit", 2, 0, 10.0, {1, 1}},
        {"no rows: one page with its heading", 0, 10, std::nullopt, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableLayout layout = millimetreLayout();
        layout.rowsPerPage = c.rowsPerPage;
        layout.bottomLimit = c.bottomLimit;
        const ReportDocument document = drawTable(layout, c.rows);

        QList<int> rowsOnPages;
        // Runs on across the pages, while i starts again on each one. A row lost, repeated or
        // swapped at a page break therefore shows up as a wrong number.
        int next = 1;
        for (const ReportPage& page : document.pages) {
            const QList<const TextItem*> rows = rowsOf(page);
            rowsOnPages << int(rows.size());
            for (int i = 0; i < rows.size(); ++i, ++next) {
                EXPECT_EQ(rows[i]->text, QStringLiteral("R%1").arg(next)) << "every row once, in order";
                // Every page starts its rows at the same height: the third row of any page has i =
                // 2 and stands at 42 + 10 + 4 = 56.
                EXPECT_DOUBLE_EQ(rows[i]->pos.y(), FirstRowTop + i * RowHeight + RowBaseline);
            }
        }
        EXPECT_EQ(rowsOnPages, c.rowsOnPages);
    }
}

// Guards the separation between the table's drawing state and everyone else's: neither the font
// set by the heading callback nor the font and pen set between rows may leak into the table, and
// later headings must start from the table's own state.
TEST(ColumnTable, EveryPageHasTheReportHeadingAndTheTableHeading)
{
    TableLayout layout = millimetreLayout();
    layout.rowsPerPage = 4;
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    canvas.setFont(QStringLiteral("Times New Roman"), 9);
    // Filled by the callback through references, so both lists are declared before the table and
    // outlive it.
    QList<ReportFont> headingFonts;
    QList<ReportPen> headingPens;
    ColumnTable table(canvas, layout, threeColumns(), [&](ReportCanvas& c) {
        headingFonts << c.font();
        headingPens << c.pen();
        c.setFont(QStringLiteral("Arial"), 14); // the heading's own font does not reach the table
        c.setBold(true);
        c.drawText(105, 15, QStringLiteral("Elenco, pagina %1").arg(c.pageNumber()), Align::Center);
    });
    for (int r = 1; r <= 10; ++r) {
        table.addRow(row(r));
        // These settings are still on the canvas when rows 5 and 9 turn the page, so the headings
        // of pages 2 and 3 are the ones that show whether the table puts its own font and pen back
        // first.
        canvas.setFont(QStringLiteral("Arial"), 20); // the report draws between the rows
        canvas.setPen({Qt::red, Qt::DashLine, 1});
    }
    table.finish();
    const ReportDocument document = canvas.takeDocument();

    // Ten rows at four a page make pages of 4, 4 and 2. The ASSERT forms stop the test here, since
    // the loop below indexes the pages.
    ASSERT_EQ(document.pageCount(), 3);
    ASSERT_EQ(headingFonts.size(), 3) << "once a page";
    for (const ReportFont& font : headingFonts)
        EXPECT_EQ(font, (ReportFont{QStringLiteral("Times New Roman"), 9})) << "drawn starting in the table's font";
    for (const ReportPen& pen : headingPens)
        EXPECT_EQ(pen, ReportPen{}) << "and its pen";

    for (int p = 0; p < document.pageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        const ReportPage& page = document.pages[p];
        ASSERT_NE(page.findText(QStringLiteral("Elenco, pagina %1").arg(p + 1)), nullptr);
        for (const char* title : {"Codice", "Descrizione", "Importo"}) {
            const TextItem* text = page.findText(QString::fromLatin1(title));
            ASSERT_NE(text, nullptr) << title;
            EXPECT_EQ(text->pos.y(), TitleBaseline);
            EXPECT_EQ(text->font, (ReportFont{QStringLiteral("Times New Roman"), 9}));
        }
        for (const TextItem* text : rowsOf(page))
            EXPECT_EQ(text->font, (ReportFont{QStringLiteral("Times New Roman"), 9})) << text->text.toStdString();

        // The heading's box: two rules across the table, one at each column's
        // left edge and one at its right edge, between them.
        QList<QLineF> rules;
        // Looks at all lines of the page, so a rule in the red dashed pen of the report would fail
        // here wherever it stood.
        for (const LineItem& line : page.lines()) {
            rules << QLineF(line.from, line.to);
            EXPECT_EQ(line.pen, ReportPen{});
        }
        QList<QLineF> expected = {QLineF(Left, HeadingTop, 130, HeadingTop), QLineF(Left, HeadingBottom, 130, HeadingBottom)};
        for (double x : Edges)
            expected << QLineF(x, HeadingTop, x, HeadingBottom);
        for (const QLineF& rule : expected)
            EXPECT_TRUE(rules.contains(rule)) << rule.x1() << "," << rule.y1() << " - " << rule.x2() << "," << rule.y2();
        // Two horizontal rules and four column edges make six. Together with the search above, the
        // equal count shows that nothing else is drawn, so the default layout puts no rule under
        // the rows.
        EXPECT_EQ(rules.size(), expected.size());
    }
}

// Separates the place of a title from that of its column's cells: without titleAlign a title
// follows its column, with it all titles share one alignment while the cells stay where they were.
TEST(ColumnTable, TextsStandAgainstTheirColumnEdgeOrInItsMiddle)
{
    struct Case {
        const char* name;
        std::optional<Align> titleAlign;
        bool boldTitles;
        Align titleAligns[3];
    };
    const Case cases[] = {
        {"titles as their columns", std::nullopt, false, {Align::Left, Align::Center, Align::Right}},
        {"titles all centred and bold", Align::Center, true, {Align::Center, Align::Center, Align::Center}},
    };
    // Gives 22, 70 and 128: the inset moves a text inwards from a left or right edge, but plays no
    // part in centring.
    const double places[] = {Edges[0] + Inset, (Edges[1] + Edges[2]) / 2, Edges[3] - Inset};
    // Where centred titles stand: 30, 70 and 115. Only the second value agrees with the places of
    // the cells, so the first and third columns are the ones that tell the two arrangements apart.
    const double middles[] = {(Edges[0] + Edges[1]) / 2, (Edges[1] + Edges[2]) / 2, (Edges[2] + Edges[3]) / 2};
    const Align aligns[] = {Align::Left, Align::Center, Align::Right};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableLayout layout = millimetreLayout();
        layout.titleAlign = c.titleAlign;
        layout.boldTitles = c.boldTitles;
        // The page is kept by value because the document returned by drawTable() is gone at the
        // end of this statement, while the texts found below are held as pointers.
        const ReportPage page = drawTable(layout, 1).pages[0];
        const QStringList titles = {QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("Importo")};
        for (int k = 0; k < 3; ++k) {
            const TextItem* cell = page.findText(row(1)[k]);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->align, aligns[k]);
            EXPECT_DOUBLE_EQ(cell->pos.x(), places[k]);
            EXPECT_FALSE(cell->font.bold);

            const TextItem* title = page.findText(titles[k]);
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->align, c.titleAligns[k]);
            EXPECT_DOUBLE_EQ(title->pos.x(), c.titleAligns[k] == Align::Center ? middles[k] : places[k]);
            EXPECT_EQ(title->font.bold, c.boldTitles);
        }
    }
}

// The unit multiplies both the column widths and the inset, but not Left. Columns of 4 and 10
// units become 10 and 25 mm, so the table runs from 20 to 55. The inset of 1 unit becomes 2.5 mm,
// which puts the left text at 22.5 and the right-aligned one at 52.5.
TEST(ColumnTable, ColumnWidthsCountInTheTableUnit)
{
    TableLayout layout = millimetreLayout();
    layout.unit = 2.5; // as the width of a letter of the font
    layout.inset = 1;
    const ReportPage page = drawTable(layout, 1, {}, {{QStringLiteral("A"), 4}, {QStringLiteral("B"), 10, Align::Right}}).pages[0];
    EXPECT_DOUBLE_EQ(page.findText(QStringLiteral("R1"))->pos.x(), Left + 2.5);
    EXPECT_DOUBLE_EQ(page.findText(QStringLiteral("Riga 1"))->pos.x(), Left + 14 * 2.5 - 2.5);
    const QList<LineItem> lines = page.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LineItem& l) { return l.to.x() == Left + 35; }))
        << "the table ends after 14 units";
}

// Totals do not count as a row for rowsPerPage: with six rows at three a page, the second page is
// already full and still receives them instead of a third page being opened.
TEST(ColumnTable, TotalsStandUnderTheLastRowOnItsPage)
{
    TableLayout layout = millimetreLayout();
    layout.rowsPerPage = 3;
    layout.rowRules = RowRules::UnderEachRow;
    const ReportDocument document =
        drawTable(layout, 6, {QStringLiteral("TOTALE"), QString(), QStringLiteral("21,00")});

    ASSERT_EQ(document.pageCount(), 2) << "a full page still takes the totals";
    const ReportPage& last = document.pages[1];
    const TextItem* label = last.findText(QStringLiteral("TOTALE"));
    const TextItem* amount = last.findText(QStringLiteral("21,00"));
    // Stops the test before either pointer is used below, as findText() gives null for a text that
    // is not on the page.
    ASSERT_TRUE(label && amount);
    // The totals take the place of a fourth row: the top is 42 + 15 = 57 and the baseline 61.
    const double totalsTop = FirstRowTop + 3 * RowHeight;
    EXPECT_DOUBLE_EQ(label->pos.y(), totalsTop + RowBaseline);
    EXPECT_EQ(amount->align, Align::Right);
    EXPECT_DOUBLE_EQ(amount->pos.x(), Edges[3] - Inset);
    // The three rules are those at 47, 52 and 57. One closing the totals would be a fourth, at 62.
    EXPECT_EQ(horizontalRulesBelowTheHeading(last).size(), 3) << "a rule under each row, none under the totals";
    EXPECT_EQ(document.pages[0].findText(QStringLiteral("TOTALE")), nullptr);
}

// Crosses the settings for row rules with those for column rules, on a full first page and a
// second page with a single row, so that each page has to work out its own last row. The totals
// are there to show that neither kind of rule counts them as a row.
TEST(ColumnTable, RulesCloseTheRowsAsTheLayoutSays)
{
    struct Case {
        const char* name;
        RowRules rowRules;
        ColumnRules columnRules;
        QList<double> rowRulesOnPages[2];
        double columnRulesBottom[2];
    };
    // Three rows on the first page, one on the second: rows end at 57 and 47.
    const Case cases[] = {
        {"none", RowRules::None, ColumnRules::InHeading, {{}, {}}, {HeadingBottom, HeadingBottom}},
        {"under the last row of each page", RowRules::UnderLastRow, ColumnRules::InHeading, {{57}, {47}},
         {HeadingBottom, HeadingBottom}},
        {"under every row, columns down to the last row", RowRules::UnderEachRow, ColumnRules::DownToLastRow,
         {{47, 52, 57}, {47}}, {57, 47}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableLayout layout = millimetreLayout();
        layout.rowsPerPage = 3;
        layout.rowRules = c.rowRules;
        layout.columnRules = c.columnRules;
        // Only the first column has a total: the list may be shorter than the columns.
        const ReportDocument document = drawTable(layout, 4, {QStringLiteral("TOTALE")});
        ASSERT_EQ(document.pageCount(), 2);
        for (int p = 0; p < 2; ++p) {
            SCOPED_TRACE(p + 1);
            // Sorted because the cases list the rules from top to bottom, and the order in which
            // the table draws them is not what is tested here.
            QList<double> rows = horizontalRulesBelowTheHeading(document.pages[p]);
            std::sort(rows.begin(), rows.end());
            EXPECT_EQ(rows, c.rowRulesOnPages[p]);
            int columnRules = 0;
            for (const LineItem& line : document.pages[p].lines()) {
                if (isHorizontal(line))
                    continue;
                ++columnRules;
                EXPECT_EQ(line.from.y(), HeadingTop);
                // On the second page the single row ends at 47 and the totals follow it. A column
                // rule that took them in would reach 52.
                EXPECT_DOUBLE_EQ(line.to.y(), c.columnRulesBottom[p]) << "not down to the totals";
            }
            // Three columns have four edges, with a single rule on each edge shared by two
            // columns. Counting them also keeps the loop above from passing on a page without any
            // column rules.
            EXPECT_EQ(columnRules, 4);
        }
    }

    // With no rows there is no last row to reach, so the rules must end with the heading's box at
    // 40 and not run on to the first row's top at 42.
    TableLayout layout = millimetreLayout();
    layout.columnRules = ColumnRules::DownToLastRow;
    for (const LineItem& line : drawTable(layout, 0).pages[0].lines()) {
        if (!isHorizontal(line)) {
            EXPECT_EQ(line.to.y(), HeadingBottom) << "no rows: the columns' rules stay in the heading";
        }
    }
}

// What a report draws under the rows may not fit their last page: the table
// turns to a page of its own, with both headings and no row.
TEST(ColumnTable, ATurnedPageHasItsHeadingsAndNoRow)
{
    TableLayout layout = millimetreLayout();
    layout.rowRules = RowRules::UnderEachRow;
    layout.columnRules = ColumnRules::DownToLastRow;
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    canvas.setFont(QStringLiteral("Times New Roman"), 9);
    ColumnTable table(canvas, layout, threeColumns(), [](ReportCanvas& c) {
        c.drawText(105, 15, QStringLiteral("Pagina %1").arg(c.pageNumber()), Align::Center);
    });
    table.addRow(row(1));
    table.addRow(row(2));
    // Ends the page after two rows although there was room for more, which closes its column rules
    // at 42 + 2 * 5 = 52.
    table.turnPage();
    EXPECT_EQ(table.bottom(), FirstRowTop) << "the report goes on under the heading";
    table.finish();
    const ReportDocument document = canvas.takeDocument();

    ASSERT_EQ(document.pageCount(), 2);
    // The second page has no row, so its column rules end with the heading at 40, even though
    // bottom() already reports 42 as the place to go on drawing.
    const double lastRowBottom[] = {FirstRowTop + 2 * RowHeight, HeadingBottom};
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p + 1);
        const ReportPage& page = document.pages[p];
        EXPECT_NE(page.findText(QStringLiteral("Pagina %1").arg(p + 1)), nullptr);
        EXPECT_NE(page.findText(QStringLiteral("Descrizione")), nullptr);
        EXPECT_EQ(rowsOf(page).size(), p == 0 ? 2 : 0);
        int columnRules = 0;
        for (const LineItem& line : page.lines()) {
            if (isHorizontal(line))
                continue;
            ++columnRules;
            EXPECT_DOUBLE_EQ(line.to.y(), lastRowBottom[p]);
        }
        EXPECT_EQ(columnRules, 4);
    }
}

// headingPen applies to the heading's box and to the column rules along their whole length, even
// where these run down beside the rows. Only the rules under the rows keep the default pen.
TEST(ColumnTable, HeadingRulesTakeTheirOwnPen)
{
    TableLayout layout = millimetreLayout();
    layout.rowRules = RowRules::UnderEachRow;
    layout.columnRules = ColumnRules::DownToLastRow;
    layout.headingPen = ReportPen{Qt::black, Qt::SolidLine, 0.5};
    const ReportPage page = drawTable(layout, 2).pages[0];
    for (const LineItem& line : page.lines()) {
        // Column rules start in the heading and are not horizontal, so this picks out the row
        // rules alone. The heading's lower rule, at exactly 40, is not among them.
        const bool rowRule = isHorizontal(line) && line.from.y() > HeadingBottom;
        EXPECT_EQ(line.pen.width, rowRule ? ReportPen{}.width : 0.5) << line.from.x() << "," << line.from.y();
    }
}

TEST(ColumnTable, AColumnShrinksATextTooWideForIt)
{
    QList<TableColumn> columns = threeColumns();
    columns[1].shrink = FontSizes{9.5, 4.5, 0.5};
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    canvas.setFont(QStringLiteral("Times New Roman"), 9);
    const QString wide = QStringLiteral("Birrificio artigianale della valle, consegna in montagna");
    // Without this the test could pass on a machine whose fonts make the text narrow enough to
    // need no shrinking at all.
    ASSERT_GT(canvas.textWidth(wide), 60);
    ColumnTable table(canvas, millimetreLayout(), columns, [](ReportCanvas&) {});
    table.addRow({QStringLiteral("R1"), wide, QStringLiteral("1,00")});
    // The row has two texts for three columns, so a row may leave out its last cells.
    table.addRow({QStringLiteral("R2"), QStringLiteral("Corta")});
    table.finish();
    EXPECT_EQ(canvas.font(), (ReportFont{QStringLiteral("Times New Roman"), 9})) << "the table's font comes back";
    const ReportPage page = canvas.takeDocument().pages[0];

    const TextItem* shrunk = page.findText(wide);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_LT(shrunk->font.pointSize, 9);
    EXPECT_LE(shrunk->width, 60);
    // Measures the same text one step larger. If it fitted there as well, the table would have
    // shrunk it further than needed.
    ReportFont halfPointLarger = shrunk->font;
    halfPointLarger.pointSize += 0.5;
    EXPECT_GT(FontMetrics(halfPointLarger).width(wide), 60) << "the largest size that fits";

    EXPECT_EQ(page.findText(QStringLiteral("Corta"))->font.pointSize, 9.5) << "a short text takes the largest size";
    EXPECT_EQ(page.findText(QStringLiteral("1,00"))->font.pointSize, 9) << "other columns keep the table's size";
    EXPECT_EQ(page.findText(QStringLiteral("Descrizione"))->font.pointSize, 9) << "titles do not shrink";
}

// fitWidth replaces the column's width as the measure for shrinking, but not for placing: the text
// has to fit 40 mm and is still centred in all 60.
TEST(ColumnTable, AColumnMayShrinkItsTextsToAWidthNarrowerThanItself)
{
    QList<TableColumn> columns = threeColumns();
    columns[1].shrink = FontSizes{9.5, 4.5, 0.5};
    columns[1].fitWidth = 40;
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    // Measured at 9.5, the largest size the column would try, so that the two assertions below
    // bracket the text between 40 and 60 mm. The size goes back to 9 before the table is
    // constructed and takes over the font.
    canvas.setFont(QStringLiteral("Times New Roman"), 9.5);
    const QString testo = QStringLiteral("Birrificio artigianale della valle");
    ASSERT_GT(canvas.textWidth(testo), 40);
    ASSERT_LT(canvas.textWidth(testo), 60) << "a text the column's own width would leave at 9.5 points";
    canvas.setFont(QStringLiteral("Times New Roman"), 9);
    ColumnTable table(canvas, millimetreLayout(), columns, [](ReportCanvas&) {});
    table.addRow({QStringLiteral("R1"), testo});
    table.finish();
    const ReportDocument document = canvas.takeDocument();
    const TextItem* ristretto = document.pages[0].findText(testo);
    ASSERT_NE(ristretto, nullptr);
    EXPECT_LE(ristretto->width, 40);
    // The middle of the column from 40 to 100. Centring within the 40 mm of fitWidth, counted from
    // the column's left edge, would give 60.
    EXPECT_DOUBLE_EQ(ristretto->pos.x(), 70) << "still centred in its column";
}

// A cell is split at its line breaks, and every line after the first adds lineSpacing to the
// height of the whole row. Three lines make the row 5 + 2 * 3.5 = 12 mm high, so the second row
// starts at 54 and ends at 59.
TEST(ColumnTable, ATextOfSeveralLinesMakesItsRowTaller)
{
    TableLayout layout = millimetreLayout();
    layout.lineSpacing = 3.5;
    layout.rowRules = RowRules::UnderEachRow;
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    ColumnTable table(canvas, layout, threeColumns(), [](ReportCanvas&) {});
    table.addRow({QStringLiteral("R1"), QStringLiteral("prima riga\nseconda riga\nterza riga"), QStringLiteral("1,00")});
    table.addRow(row(2));
    EXPECT_DOUBLE_EQ(table.bottom(), FirstRowTop + 2 * RowHeight + 2 * 3.5);
    table.finish();
    const ReportPage page = canvas.takeDocument().pages[0];

    // All cells of a row share the baseline of the first line, so the one-line amount stands level
    // with the first of the three lines and not in the middle of the row.
    const double baseline = FirstRowTop + RowBaseline;
    EXPECT_DOUBLE_EQ(page.findText(QStringLiteral("prima riga"))->pos.y(), baseline);
    EXPECT_DOUBLE_EQ(page.findText(QStringLiteral("seconda riga"))->pos.y(), baseline + 3.5);
    EXPECT_DOUBLE_EQ(page.findText(QStringLiteral("terza riga"))->pos.y(), baseline + 7);
    EXPECT_DOUBLE_EQ(page.findText(QStringLiteral("1,00"))->pos.y(), baseline);
    EXPECT_DOUBLE_EQ(page.findText(QStringLiteral("R2"))->pos.y(), baseline + RowHeight + 7);
    // The rules follow the real heights of the rows, at 54 and 59. The list is compared unsorted,
    // so this also expects them to be drawn from top to bottom.
    EXPECT_EQ(horizontalRulesBelowTheHeading(page),
              (QList<double>{FirstRowTop + RowHeight + 7, FirstRowTop + 2 * RowHeight + 7}));
}

// With shrinkLinesTogether one size is found for the whole cell, the one its widest line needs.
// The distance between the lines shrinks in proportion, but the height of the row does not, so the
// following row stands where it would without shrinking.
TEST(ColumnTable, TheLinesOfATextShrinkTogetherIntoTheWidthGivenAndStandCloserAsTheyShrink)
{
    TableLayout layout = millimetreLayout();
    layout.lineSpacing = 4;
    QList<TableColumn> columns = threeColumns();
    // Both columns may shrink, but only the second one ties its lines together. The first is there
    // for comparison: its short text must not be affected by the cell beside it.
    for (const int k : {0, 1}) {
        columns[k].shrink = FontSizes{9, 4, 1};
        columns[k].fitWidth = 40; // of the second column's 60 mm
    }
    columns[1].shrinkLinesTogether = true;
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    canvas.setFont(QStringLiteral("Times New Roman"), 9);
    const QString wide = QStringLiteral("Malto d'orzo Pilsner, sacchi da 25 kg");
    ASSERT_GT(canvas.textWidth(wide), 40);
    ASSERT_LT(canvas.textWidth(wide), 60) << "it would fit the column itself";
    ColumnTable table(canvas, layout, columns, [](ReportCanvas&) {});
    table.addRow({QStringLiteral("R1"), QStringLiteral("Corta\n") + wide + QStringLiteral("\nfine"),
                  QStringLiteral("1,00")});
    table.addRow(row(2));
    // The first row ends at 42 + 5 + 2 * 4 = 55 whatever size was chosen, and the second at 60.
    EXPECT_DOUBLE_EQ(table.bottom(), FirstRowTop + 2 * RowHeight + 2 * 4) << "the row grows by the table's spacing";
    table.finish();
    const ReportPage page = canvas.takeDocument().pages[0];

    const TextItem* shrunk = page.findText(wide);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_LT(shrunk->font.pointSize, 9);
    EXPECT_LE(shrunk->width, 40);
    const double size = shrunk->font.pointSize;
    const double baseline = FirstRowTop + RowBaseline;
    for (const auto& [text, line] : {std::pair{"Corta", 0}, std::pair{"fine", 2}}) {
        SCOPED_TRACE(text);
        const TextItem* item = page.findText(QString::fromLatin1(text));
        EXPECT_EQ(item->font.pointSize, size) << "every line in the size of the widest";
        EXPECT_DOUBLE_EQ(item->pos.y(), baseline + line * 4 * size / 9);
    }
    EXPECT_EQ(page.findText(QStringLiteral("R1"))->font.pointSize, 9) << "fitted alone, a short text keeps its size";
    EXPECT_DOUBLE_EQ(page.findText(QStringLiteral("R2"))->pos.y(), baseline + RowHeight + 2 * 4);
}

TEST(ColumnTable, ARowWhoseLastLineWouldPassTheLimitStartsANewPage)
{
    // Rows of three lines, 11 mm high from 42: tops 42, 53, 64; last baselines 52, 63, 74.
    for (const auto& [byLastLine, rowsOnPages] : {std::pair{false, QList<int>{2, 1}}, std::pair{true, QList<int>{1, 1, 1}}}) {
        SCOPED_TRACE(byLastLine);
        TableLayout layout = millimetreLayout();
        layout.lineSpacing = 3;
        layout.bottomLimit = 62;
        // Selects what is held against the limit of 62. By row tops, 42 and 53 pass and 64 does
        // not, giving pages of 2 and 1. By last baselines, 52 passes but 63 does not, so the
        // second row already turns the page, and so does the third.
        layout.limitByLastLine = byLastLine;
        ReportCanvas canvas(QPageLayout::Portrait, QString());
        ColumnTable table(canvas, layout, threeColumns(), [](ReportCanvas&) {});
        for (int r = 1; r <= 3; ++r)
            table.addRow({QStringLiteral("R%1").arg(r), QStringLiteral("uno\ndue\ntre")});
        table.finish();
        QList<int> counted;
        for (const ReportPage& page : canvas.takeDocument().pages)
            counted << int(rowsOf(page).size());
        EXPECT_EQ(counted, rowsOnPages);
    }
}

// Two sets of sizes work one after the other: shrink is tried on the whole text first, and only
// when its smallest size is still too wide is the text cut in two and fitted again with the sizes
// of halves, which may go lower.
TEST(ColumnTable, ATextTooWideEvenAtTheSmallestSizeIsCutInHalvesOnTwoLinesAtOneSize)
{
    TableLayout layout = millimetreLayout();
    layout.lineSpacing = 3.5;
    QList<TableColumn> columns = threeColumns();
    // The range stops at 7 points so that the long note fails to fit whole, while the halves may
    // still go down to 4.5.
    columns[1].shrink = FontSizes{9, 7, 0.5};
    columns[1].halves = FontSizes{9.5, 4.5, 0.5};
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    canvas.setFont(QStringLiteral("Times New Roman"), 9);
    const QString fits = QStringLiteral("Bonifico del 10 marzo");
    const QString longNote = QStringLiteral("Bonifico su conto IT60X0542811101000000123456 saldo della fornitura di "
                                            "malto e luppolo di marzo");
    ColumnTable table(canvas, layout, columns, [](ReportCanvas&) {});
    table.addRow({QStringLiteral("R1"), fits});
    const double secondTop = table.bottom();
    table.addRow({QStringLiteral("R2"), longNote, QStringLiteral("2,00")});
    // The cut adds a line to the row just as a line break in the text would: the second row starts
    // at 47 and ends at 47 + 5 + 3.5 = 55.5.
    EXPECT_DOUBLE_EQ(table.bottom(), secondTop + RowHeight + 3.5) << "the halves take two lines";
    table.finish();
    const ReportPage page = canvas.takeDocument().pages[0];

    EXPECT_EQ(page.findText(fits)->font.pointSize, 9) << "a text that fits stays whole";
    // The cut is made by number of characters, without regard to words: of the note's 95
    // characters the first line takes 47 and the second 48, which splits "saldo" after its first
    // letter. Rounding the other way would make both lookups below fail.
    const qsizetype half = longNote.size() / 2;
    const TextItem* first = page.findText(longNote.left(half));
    const TextItem* rest = page.findText(longNote.mid(half));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(first->font.pointSize, rest->font.pointSize) << "both halves at one size";
    EXPECT_LE(first->width, 60);
    EXPECT_GE(first->font.pointSize, 4.5);
    EXPECT_DOUBLE_EQ(rest->pos.y(), first->pos.y() + 3.5);
    EXPECT_EQ(page.findText(QStringLiteral("2,00"))->font.pointSize, 9);
}

// A line that begins with a tab is a paragraph: it is wrapped at fitWidth and its lines take their
// sizes from paragraphs, while a line without a tab is never wrapped and shrinks with the sizes of
// shrink. Both kinds can stand in the same cell.
TEST(ColumnTable, AParagraphIsWrappedAtTheFitWidthEachLineNoLargerThanTheOneBefore)
{
    TableLayout layout = millimetreLayout();
    layout.lineSpacing = 3.5;
    QList<TableColumn> columns = threeColumns();
    columns[1].shrink = FontSizes{9.5, 4.5, 0.5};
    columns[1].paragraphs = FontSizes{9.5, 6.5, 0.5};
    columns[1].fitWidth = 40;
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    canvas.setFont(QStringLiteral("Times New Roman"), 9);
    const QString note = QStringLiteral("1.1.1 IdFiscaleIVA del cedente non valido: il file contiene un "
                                        "identificativo che non risulta presente in Anagrafe Tributaria");
    const QString narrow = QStringLiteral("Riga di stato più lunga dei quaranta millimetri della colonna");
    ASSERT_GT(canvas.textWidth(narrow), 40);
    ColumnTable table(canvas, layout, columns, [](ReportCanvas&) {});
    table.addRow({QStringLiteral("R1"), narrow + QStringLiteral("\n\t") + note, QStringLiteral("1,00")});
    // Repeats the wrapping outside the table to learn which lines to look for. It depends on the
    // canvas being back in the 9-point font after addRow(), since other metrics could break the
    // text elsewhere.
    const QStringList wrapped = wrapText(canvas, note, 40);
    ASSERT_GE(wrapped.size(), 3);
    // The plain line takes the row's own height and each wrapped line adds one spacing: with four
    // wrapped lines the row would end at 42 + 5 + 4 * 3.5 = 61.
    EXPECT_DOUBLE_EQ(table.bottom(), FirstRowTop + RowHeight + double(wrapped.size()) * 3.5)
        << "a line for the text before and one per wrapped line";
    table.addRow(row(2));
    table.finish();
    const ReportPage page = canvas.takeDocument().pages[0];

    // A size below 6.5 is out of reach for paragraphs, so this shows that the plain line was
    // fitted with shrink, which goes down to 4.5.
    EXPECT_LT(page.findText(narrow)->font.pointSize, 6.5) << "a plain line shrinks as the column says";
    // Starts at the largest size a paragraph may have and then follows each line, so a later line
    // that fits at a larger size must still not grow again.
    double before = 9.5;
    for (qsizetype i = 0; i < wrapped.size(); ++i) {
        SCOPED_TRACE(wrapped[i].toStdString());
        const TextItem* item = page.findText(wrapped[i]);
        ASSERT_NE(item, nullptr) << "the tab is not drawn";
        EXPECT_LE(item->font.pointSize, before);
        EXPECT_GE(item->font.pointSize, 6.5);
        EXPECT_LE(item->width, 40);
        EXPECT_DOUBLE_EQ(item->pos.y(), FirstRowTop + RowBaseline + double(i + 1) * 3.5);
        before = item->font.pointSize;
    }
    EXPECT_EQ(page.findText(QStringLiteral("1,00"))->font.pointSize, 9);
}

// With headingWhenFinished the heading is left out until its page ends, so titles can still change
// while the rows are added. A page gets the titles in force when it ends, which for the last page
// is the call to finish().
TEST(ColumnTable, AHeadingDrawnWhenThePageEndsShowsTheTitlesSetWhileItFilled)
{
    TableLayout layout = millimetreLayout();
    layout.rowsPerPage = 2;
    layout.headingWhenFinished = true;
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    QList<int> headingPages;
    ColumnTable table(canvas, layout, threeColumns(), [&](ReportCanvas& c) {
        // Records the page number the callback sees. Although the heading is drawn late, it must
        // still see the page it belongs to and not the one about to start.
        headingPages << c.pageNumber();
        c.drawText(105, 15, QStringLiteral("Pagina %1").arg(c.pageNumber()), Align::Center);
    });
    EXPECT_TRUE(headingPages.isEmpty()) << "nothing of the heading before the page ends";
    for (int r = 1; r <= 3; ++r) {
        table.addRow(row(r));
        // Columns are counted from 0, so this is the amount's title. It is set after the row:
        // adding row 3 ends the first page while the title is still "Importo 2", and only then
        // does "Importo 3" apply, to the second page.
        table.setTitle(2, QStringLiteral("Importo %1").arg(r)); // what the rows met so far
    }
    table.finish();
    const ReportDocument document = canvas.takeDocument();

    ASSERT_EQ(document.pageCount(), 2);
    EXPECT_EQ(headingPages, (QList<int>{1, 2})) << "once a page, on its own page";
    EXPECT_NE(document.pages[0].findText(QStringLiteral("Importo 2")), nullptr)
        << "the page of rows 1 and 2 ended before row 3 was added";
    EXPECT_EQ(document.pages[0].findText(QStringLiteral("Importo 3")), nullptr);
    EXPECT_NE(document.pages[1].findText(QStringLiteral("Importo 3")), nullptr);
    for (int p = 0; p < 2; ++p)
        EXPECT_NE(document.pages[p].findText(QStringLiteral("Pagina %1").arg(p + 1)), nullptr);
}

// at and lowerAt place the first and second line of a cell at a distance from the column's left
// edge, in place of the usual edge and inset. The alignment stays, so a right-aligned text ends at
// that point.
TEST(ColumnTable, ABoldRowAndLinesAtTheirOwnPlaceInAColumn)
{
    TableLayout layout = millimetreLayout();
    layout.lineSpacing = 3;
    QList<TableColumn> columns = threeColumns();
    columns[2].at = 20;     // the first line right-aligned 20 mm into the column
    columns[2].lowerAt = 28; // the second 28 mm in
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    canvas.setFont(QStringLiteral("Times New Roman"), 9);
    ColumnTable table(canvas, layout, columns, [](ReportCanvas&) {});
    // Bold is an option of the single row and covers all its cells and lines. The next row is
    // added without it, to show that the weight does not carry over.
    table.addRow({QStringLiteral("R1"), QStringLiteral("Nota"), QStringLiteral("-10,00\n-2,20")}, {.bold = true});
    table.addRow({QStringLiteral("R2"), QStringLiteral("Fattura"), QStringLiteral("10,00\n2,20")});
    table.finish();
    const ReportPage page = canvas.takeDocument().pages[0];

    for (const char* bold : {"R1", "Nota", "-10,00", "-2,20"})
        EXPECT_TRUE(page.findText(QString::fromLatin1(bold))->font.bold) << bold;
    for (const char* regular : {"R2", "Fattura", "10,00", "2,20"})
        EXPECT_FALSE(page.findText(QString::fromLatin1(regular))->font.bold) << regular;
    const TextItem* taxable = page.findText(QStringLiteral("10,00"));
    const TextItem* vat = page.findText(QStringLiteral("2,20"));
    // 100 + 20 = 120, against 128 for a right-aligned text at its usual place. The second line's
    // 100 + 28 happens to coincide with that usual place, so the first line is the one that proves
    // the setting is used.
    EXPECT_DOUBLE_EQ(taxable->pos.x(), Edges[2] + 20);
    EXPECT_EQ(taxable->align, Align::Right);
    EXPECT_DOUBLE_EQ(vat->pos.x(), Edges[2] + 28);
    EXPECT_DOUBLE_EQ(vat->pos.y(), taxable->pos.y() + 3);
    EXPECT_DOUBLE_EQ(page.findText(QStringLiteral("Codice"))->pos.x(), Edges[0] + Inset) << "titles keep their place";
}

// drawUnder() reserves a height below what has been drawn so far, hands the callback the top of
// that space and moves bottom() down by the height. Its second argument is the first column the
// block covers, and the column rules from there to the right are extended to the end of the block.
TEST(ColumnTable, BlocksUnderTheRowsTakeTheColumnRulesFromTheirFirstColumnDown)
{
    TableLayout layout = millimetreLayout();
    layout.columnRules = ColumnRules::DownToLastRow;
    layout.lineSpacing = 3;
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    ColumnTable table(canvas, layout, threeColumns(), [](ReportCanvas&) {});
    table.addRow(row(1));
    const double lastRow = table.bottom();
    QList<double> tops;
    for (const char* total : {"30,00", "45,00"}) {
        // The callback gets the top of its own block, 47 and then 55, and has to add the distance
        // to the baseline itself: drawCell() takes a position on the page and, unlike addRow(),
        // adds no row baseline.
        table.drawUnder(8, 1, [&](ReportCanvas&, double top) {
            tops << top;
            table.drawCell(1, QStringLiteral("Totali"), top + 4);
            table.drawCell(2, QString::fromLatin1(total), top + 4, true);
        });
    }
    EXPECT_EQ(tops, (QList<double>{lastRow, lastRow + 8}));
    EXPECT_DOUBLE_EQ(table.bottom(), lastRow + 16);
    table.finish();
    const ReportPage page = canvas.takeDocument().pages[0];

    // drawCell() keeps the column's alignment and inset, so the text lines up with the amounts in
    // the rows above: 128 here and the middle, 70, for the second column.
    EXPECT_DOUBLE_EQ(page.findText(QStringLiteral("45,00"))->pos.x(), Edges[3] - Inset);
    EXPECT_DOUBLE_EQ(page.findText(QStringLiteral("Totali"))->pos.x(), (Edges[1] + Edges[2]) / 2);
    QList<double> bottoms;
    for (const LineItem& line : page.lines()) {
        if (!isHorizontal(line))
            bottoms << line.to.y();
    }
    // Last row at 47 and two blocks of 8 mm give 47, 63, 63, 63. The rules are compared as drawn,
    // from left to right, so the short one must be the first.
    EXPECT_EQ(bottoms, (QList<double>{lastRow, lastRow + 16, lastRow + 16, lastRow + 16}))
        << "the first column's rule stops at the last row, the others reach the last block";
}

// full() answers, before a row is added, whether addRow() would start a new page. A report that
// leaves a row out can then call turnPage() itself and keep its page breaks where the row would
// have put them.
TEST(ColumnTable, FullSaysWhereTheNextRowWouldTurnThePageSoALeftOutRowMayTurnIt)
{
    TableLayout layout = millimetreLayout();
    layout.bottomLimit = FirstRowTop + 2 * RowHeight; // rows start at 42, 47, 52; 57 is below
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    ColumnTable table(canvas, layout, threeColumns(), [](ReportCanvas&) {});
    QList<bool> full;
    for (int r = 1; r <= 3; ++r) {
        // Asked before each row: the third one starts at 52, exactly on the limit, so the page is
        // not yet full. Only after it, with the next top at 57, does the answer change.
        full << table.full();
        table.addRow(row(r));
    }
    full << table.full();
    EXPECT_EQ(full, (QList<bool>{false, false, false, true}));
    table.turnPage(); // the row left out
    EXPECT_FALSE(table.full());
    table.addRow(row(4));
    table.finish();
    const ReportDocument document = canvas.takeDocument();
    ASSERT_EQ(document.pageCount(), 2);
    EXPECT_DOUBLE_EQ(rowsOf(document.pages[1]).front()->pos.y(), FirstRowTop + RowBaseline);

    TableLayout righe = millimetreLayout();
    righe.rowsPerPage = 1;
    ReportCanvas altro(QPageLayout::Portrait, QString());
    ColumnTable perRighe(altro, righe, threeColumns(), [](ReportCanvas&) {});
    // An empty page is not full even at the smallest row limit. Otherwise a caller that turns the
    // page whenever full() says so would go on turning forever.
    EXPECT_FALSE(perRighe.full()) << "a page takes at least one row";
    perRighe.addRow(row(1));
    EXPECT_TRUE(perRighe.full());
}

// titleAt holds one distance from the column's left edge for each line of the title. A line
// without an entry falls back to the place given by the alignment, and the cells of the rows are
// not affected.
TEST(ColumnTable, EachLineOfATitleMayStandAtItsOwnPlace)
{
    TableLayout layout = millimetreLayout();
    layout.lineSpacing = 3;
    layout.titleAlign = Align::Center;
    QList<TableColumn> columns = threeColumns();
    columns[2].title = QStringLiteral("Aliquota 22%\nImponibile\nI.V.A.");
    columns[2].titleAt = {15, 9, 24};
    columns[1].title = QStringLiteral("Cliente\nPartita IVA");
    columns[1].titleAt = {10}; // the second line where the alignment puts it
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    ColumnTable table(canvas, layout, columns, [](ReportCanvas&) {});
    table.addRow(row(1));
    table.finish();
    const ReportPage page = canvas.takeDocument().pages[0];

    // With the third column starting at 100, its lines stand at 115, 109 and 124. The second
    // column's first line is at 40 + 10 = 50, and its second line, for which titleAt has no entry,
    // is in the middle at 70. Baselines go down by lineSpacing from 37, so 40 and 43 follow.
    const struct {
        const char* text;
        double x;
        double y;
    } attesi[] = {{"Aliquota 22%", Edges[2] + 15, TitleBaseline},
                  {"Imponibile", Edges[2] + 9, TitleBaseline + 3},
                  {"I.V.A.", Edges[2] + 24, TitleBaseline + 6},
                  {"Cliente", Edges[1] + 10, TitleBaseline},
                  {"Partita IVA", (Edges[1] + Edges[2]) / 2, TitleBaseline + 3}};
    for (const auto& a : attesi) {
        const TextItem* t = page.findText(QString::fromLatin1(a.text));
        ASSERT_NE(t, nullptr) << a.text;
        EXPECT_DOUBLE_EQ(t->pos.x(), a.x) << a.text;
        EXPECT_DOUBLE_EQ(t->pos.y(), a.y) << a.text;
        EXPECT_EQ(t->align, Align::Center) << a.text;
    }
    EXPECT_DOUBLE_EQ(page.findText(QStringLiteral("1,00"))->pos.x(), Edges[3] - Inset) << "rows keep their place";
}

// Runs the same table with and without skipEmptyTexts. Without it an empty text is still recorded
// as an item of the page, which makes the difference countable.
TEST(ColumnTable, EmptyTextsDrawNothingWhenTheLayoutSaysSo)
{
    for (const bool salta : {false, true}) {
        TableLayout layout = millimetreLayout();
        layout.lineSpacing = 3;
        layout.skipEmptyTexts = salta;
        ReportCanvas canvas(QPageLayout::Portrait, QString());
        ColumnTable table(canvas, layout, threeColumns(), [](ReportCanvas&) {});
        // Holds two of the three empty texts: the middle cell, and the line before the break in
        // the last cell, which shows that the setting works on single lines and not only on whole
        // cells. The third comes from drawCell() below.
        table.addRow({QStringLiteral("R1"), QString(), QStringLiteral("\n2,20")});
        table.drawUnder(8, 1, [&](ReportCanvas&, double top) { table.drawCell(2, QString(), top + 4); });
        table.finish();
        const ReportPage page = canvas.takeDocument().pages[0];
        int vuoti = 0;
        for (const ReportItem& item : page.items)
            if (const auto* t = std::get_if<TextItem>(&item); t && t->text.isEmpty())
                ++vuoti;
        EXPECT_EQ(vuoti, salta ? 0 : 3) << salta;
        // Skipping the empty first line must not take the rest of its cell with it, and the titles
        // have to remain as well.
        EXPECT_NE(page.findText(QStringLiteral("2,20")), nullptr);
        EXPECT_NE(page.findText(QStringLiteral("Importo")), nullptr);
    }
}

} // namespace
