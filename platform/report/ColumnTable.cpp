/*
 * Lays rows of text out in columns and turns them into text and line calls on a ReportCanvas, page
 * after page. Construction fixes the column edges and opens the first page. Each added row is
 * first tested against the page, which may be closed and followed by another, and is then drawn at
 * m_y, which moves down by the row's height. What depends on where the rows ended is drawn when a
 * page is closed, so closing has to come before the canvas gets its next page. Counting a row's
 * lines and drawing them go through the same splitting and wrapping, and must stay in step.
 */
#include "ColumnTable.h"

#include "ReportCanvas.h"

#include <algorithm>

namespace report {

ColumnTable::ColumnTable(ReportCanvas& canvas, const TableLayout& layout, QList<TableColumn> columns,
                         PageHeading heading)
    : m_canvas(canvas)
    , m_layout(layout)
    , m_columns(std::move(columns))
    , m_heading(std::move(heading))
    , m_font(canvas.font())
    , m_pen(canvas.pen())
{
    // With left 10, unit 2 and widths 5 and 8 the edges are 10, 20 and 36: one more than the
    // columns, so column k spans m_edges[k] to m_edges[k + 1].
    double x = m_layout.left;
    m_edges.push_back(x);
    for (const TableColumn& column : m_columns) {
        x += column.width * m_layout.unit;
        m_edges.push_back(x);
    }
    // Last, because a heading drawn at the start needs the edges, the font and the pen.
    startPage();
}

void ColumnTable::addRow(const QStringList& texts, RowStyle style)
{
    // Lines are counted only when the limit looks at the last one; otherwise fullFor ignores the
    // number, and the splitting and wrapping are spared.
    if (fullFor(m_layout.limitByLastLine ? rowLines(texts) : 1))
        turnPage();
    m_y = drawRow(texts, style);
    // Kept apart from m_y, which drawUnder moves further down, while the rules endPage draws must
    // find the last row.
    m_lastRowBottom = m_y;
    ++m_rowsOnPage;
    if (m_layout.rowRules == RowRules::UnderEachRow)
        drawRule(m_y);
}

bool ColumnTable::fullFor(qsizetype lines) const
{
    const double limit = m_layout.bottomLimit.value_or(m_canvas.pageHeight());
    const double y = m_layout.limitByLastLine ? m_y + m_layout.rowBaseline + double(lines - 1) * m_layout.lineSpacing
                                              : m_y;
    // A page without rows is never full, so a row taller than a page is drawn past the limit
    // instead of turning pages for nothing. A position equal to the limit still fits.
    return m_rowsOnPage > 0
        && ((m_layout.rowsPerPage > 0 && m_rowsOnPage >= m_layout.rowsPerPage) || y > limit);
}

void ColumnTable::finish(const QStringList& totals)
{
    // Closed before the totals, so the rules stop at the last row and the totals stand below them.
    // The totals skip the page test and stay on this page even past its limit.
    endPage();
    if (!totals.isEmpty())
        m_y = drawRow(totals, {});
}

void ColumnTable::turnPage()
{
    endPage();
    m_canvas.newPage();
    startPage();
}

void ColumnTable::setTitle(int column, const QString& title)
{
    m_columns[column].title = title;
}

void ColumnTable::drawUnder(double height, int firstColumn,
                            const std::function<void(ReportCanvas&, double top)>& draw)
{
    draw(m_canvas, m_y);
    // The callback may have changed both.
    m_canvas.setFont(m_font);
    m_canvas.setPen(m_pen);
    m_y += height;
    // The leftmost block of the page decides where the longer rules begin, the latest one how far
    // they reach: blocks from columns 3 and then 2 give column 2.
    m_underFrom = std::min(m_underFrom.value_or(firstColumn), firstColumn);
    m_underBottom = m_y;
}

void ColumnTable::drawCell(int column, const QString& text, double baseline, bool lower)
{
    const TableColumn& c = m_columns[column];
    // Without shrinking or a size of its own, the text takes the canvas's current font, which may
    // be one the report has set for its block.
    drawText(column, text, baseline, lower ? c.lowerAlign.value_or(c.align) : c.align,
             lower ? c.lowerAt : c.at, false);
}

void ColumnTable::startPage()
{
    if (!m_layout.headingWhenFinished)
        drawHeading();
    m_y = m_layout.firstRowTop;
    // m_lastRowBottom still holds the previous page's value; endPage reads it only when this count
    // is above 0.
    m_rowsOnPage = 0;
    m_underFrom.reset();
}

void ColumnTable::drawHeading()
{
    m_canvas.setFont(m_font);
    m_canvas.setPen(m_pen);
    m_heading(m_canvas);
    // Set again because the report's heading may have left another font; the pen follows for the
    // same reason.
    m_canvas.setFont(m_font);

    m_canvas.setPen(m_layout.headingPen.value_or(m_pen));
    drawRule(m_layout.headingTop);
    drawRule(m_layout.headingBottom);
    // Rules that run down to the last row wait for endPage, since their lower end is not known
    // here.
    if (m_layout.columnRules == ColumnRules::InHeading)
        drawColumnRules(m_layout.headingBottom, false);
    m_canvas.setPen(m_pen);

    m_canvas.setBold(m_layout.boldTitles);
    for (int k = 0; k < m_columns.size(); ++k) {
        const TableColumn& column = m_columns[k];
        const QStringList titleLines = column.title.split(QLatin1Char('\n'));
        for (int i = 0; i < titleLines.size(); ++i) {
            // The table's titleAlign outranks the columns' own alignments, for a title's further
            // lines too.
            const Align align = m_layout.titleAlign.value_or(i > 0 ? column.lowerAlign.value_or(column.align)
                                                                   : column.align);
            // With two places given and a title of three lines, the third falls back to its
            // alignment.
            const std::optional<double> at = std::size_t(i) < column.titleAt.size()
                                                 ? std::optional<double>(column.titleAt[std::size_t(i)])
                                                 : std::nullopt;
            drawText(k, titleLines[i], m_layout.titleBaseline + i * m_layout.lineSpacing, align, at, false);
        }
    }
    m_canvas.setFont(m_font);
}

void ColumnTable::endPage()
{
    m_canvas.setPen(m_pen);
    if (m_rowsOnPage > 0 && m_layout.rowRules == RowRules::UnderLastRow)
        drawRule(m_lastRowBottom);
    if (m_layout.columnRules == ColumnRules::DownToLastRow) {
        m_canvas.setPen(m_layout.headingPen.value_or(m_pen));
        // A page without rows closes its column rules at the heading's bottom.
        drawColumnRules(m_rowsOnPage > 0 ? m_lastRowBottom : m_layout.headingBottom, true);
        m_canvas.setPen(m_pen);
    }
    if (m_layout.headingWhenFinished)
        drawHeading();
}

qsizetype ColumnTable::rowLines(const QStringList& texts) const
{
    // Starts at 1 because an empty text still splits into one empty line. Texts beyond the last
    // column are ignored, as in drawRow.
    qsizetype lines = 1;
    const qsizetype count = std::min(texts.size(), m_columns.size());
    for (int k = 0; k < count; ++k) {
        QStringList textLines = texts[k].split(QLatin1Char('\n'));
        splitInHalves(k, textLines);
        if (m_columns[k].paragraphs)
            textLines = wrapParagraphs(k, textLines, nullptr);
        lines = std::max(lines, textLines.size());
    }
    return lines;
}

// Returns the row's bottom.
double ColumnTable::drawRow(const QStringList& texts, RowStyle style)
{
    // The report may have drawn in other fonts since the last row.
    m_canvas.setFont(m_font);
    m_canvas.setBold(style.bold);
    m_canvas.setPen(m_pen);
    const qsizetype count = std::min(texts.size(), m_columns.size());
    for (int k = 0; k < count; ++k) {
        const TableColumn& column = m_columns[k];
        QStringList textLines = texts[k].split(QLatin1Char('\n'));
        std::optional<double> together = splitInHalves(k, textLines);
        std::vector<double> sizes;
        if (column.paragraphs)
            textLines = wrapParagraphs(k, textLines, &sizes);
        double spacing = m_layout.lineSpacing;
        if (!together && column.shrink && column.shrinkLinesTogether) {
            // Starts from the largest size and falls to the smallest that any of the lines needs.
            // In a table of size 10, a common size of 8 brings a spacing of 5 down to 4.
            together = column.shrink->largest;
            for (const QString& line : textLines)
                together = std::min(*together, shrinkToWidth(m_canvas, line, fitWidth(k), *column.shrink).pointSize);
            spacing *= *together / m_font.pointSize;
        }
        for (int i = 0; i < textLines.size(); ++i) {
            const double baseline = m_y + m_layout.rowBaseline + i * spacing;
            std::optional<double> size = together;
            // A size of 0 marks a line outside any paragraph, left for drawText to shrink as the
            // column says.
            if (!size && std::size_t(i) < sizes.size() && sizes[std::size_t(i)] > 0)
                size = sizes[std::size_t(i)];
            drawText(k, textLines[i], baseline, i > 0 ? column.lowerAlign.value_or(column.align) : column.align,
                     i > 0 ? column.lowerAt : column.at, true, size);
        }
    }
    m_canvas.setFont(m_font);
    // Counts whole lineSpacing even where the lines were drawn closer: height 6, spacing 4 and
    // three lines give 14.
    return m_y + m_layout.rowHeight + double(rowLines(texts) - 1) * m_layout.lineSpacing;
}

double ColumnTable::fitWidth(int column) const
{
    const std::optional<double>& width = m_columns[column].fitWidth;
    return width ? *width * m_layout.unit : m_edges[std::size_t(column) + 1] - m_edges[std::size_t(column)];
}

// A text the column cuts in halves becomes its two lines; returns the size both
// are drawn at.
std::optional<double> ColumnTable::splitInHalves(int column, QStringList& lines) const
{
    const TableColumn& c = m_columns[column];
    // A text that already holds several lines is never cut.
    if (!c.halves || !c.shrink || lines.size() != 1)
        return std::nullopt;
    const double width = m_edges[std::size_t(column) + 1] - m_edges[std::size_t(column)];
    if (shrinkToWidth(m_canvas, lines.front(), width, *c.shrink).fits)
        return std::nullopt;
    const QString text = lines.front();
    const qsizetype half = text.size() / 2;
    lines = QStringList{text.left(half), text.mid(half)};
    return shrinkToWidth(m_canvas, lines.front(), width, *c.halves).pointSize;
}

QStringList ColumnTable::wrapParagraphs(int column, const QStringList& lines, std::vector<double>* sizes) const
{
    const FontSizes& fit = *m_columns[column].paragraphs;
    // Wrapping is measured in the table's plain font, so a bold row breaks where rowLines counted
    // it. The caller's font is put back at the end.
    const ReportFont font = m_canvas.font();
    m_canvas.setFont(m_font);
    QStringList wrapped;
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1Char('\t'))) {
            wrapped << line;
            // Keeps sizes parallel to wrapped, as drawRow reads both with one index.
            if (sizes)
                sizes->push_back(0);
            continue;
        }
        // Begins anew for each paragraph, then carries over: once a line needs 8, the next is
        // tried from 8 even if it would fit at 10.
        double size = fit.largest;
        for (const QString& part : wrapText(m_canvas, line.mid(1), fitWidth(column))) {
            wrapped << part;
            if (!sizes)
                continue;
            size = shrinkToWidth(m_canvas, part, fitWidth(column), {size, fit.smallest, fit.step}).pointSize;
            sizes->push_back(size);
        }
    }
    m_canvas.setFont(font);
    return wrapped;
}

void ColumnTable::drawText(int column, const QString& text, double baseline, Align align, std::optional<double> at,
                           bool mayShrink, std::optional<double> pointSize)
{
    if (m_layout.skipEmptyTexts && text.isEmpty())
        return;
    const double left = m_edges[std::size_t(column)];
    const double right = m_edges[std::size_t(column) + 1];
    const double inset = m_layout.inset * m_layout.unit;
    double x = (left + right) / 2;
    // A given place outranks the edges and counts from the left one whatever the alignment: left
    // 20, unit 2 and place 3 anchor the text at 26.
    if (at)
        x = left + *at * m_layout.unit;
    else if (align == Align::Left)
        x = left + inset;
    else if (align == Align::Right)
        x = right - inset;

    const std::optional<FontSizes>& shrink = m_columns[column].shrink;
    // A size handed in wins over the column's shrinking; with neither, the current font serves as
    // it is.
    if (!pointSize && (!mayShrink || !shrink)) {
        m_canvas.drawText(x, baseline, text, align);
        return;
    }
    // Only the size changes, so a bold row stays bold, and the next cell starts again from the
    // row's font.
    const ReportFont font = m_canvas.font();
    m_canvas.setFontSize(pointSize ? *pointSize : shrinkToWidth(m_canvas, text, fitWidth(column), *shrink).pointSize);
    m_canvas.drawText(x, baseline, text, align);
    m_canvas.setFont(font);
}

void ColumnTable::drawColumnRules(double bottom, bool downToBlocks)
{
    for (std::size_t k = 0; k < m_edges.size(); ++k) {
        // With four columns and blocks from column 2, edges 0 and 1 stop at the last row while 2,
        // 3 and the table's right edge go on to the blocks.
        const bool underBlocks = downToBlocks && m_underFrom && k >= std::size_t(*m_underFrom);
        m_canvas.drawLine(m_edges[k], m_layout.headingTop, m_edges[k], underBlocks ? m_underBottom : bottom);
    }
}

void ColumnTable::drawRule(double y)
{
    m_canvas.drawLine(m_layout.left, y, right(), y);
}

} // namespace report
