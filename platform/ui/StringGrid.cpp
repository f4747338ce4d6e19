/*
 * Keeps a grid of texts whose row numbers include the fixed row, on top of a Qt table that shows
 * that row as its header and numbers only the rows below it. GridModel owns the texts, and
 * fixedRows is the shift between the two numberings. During an edit each change passes from the
 * editor through editorTextChanged() into the model, and only then to the listeners. Enter ends in
 * enterPressed() whether an editor is open or not. When a cell painter is set, the delegate and
 * the header both hand their drawing to it.
 */
#include "StringGrid.h"

#include "TextEdit.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace ui {

// The texts of every row, the fixed row included; the fixed row is shown as the
// view's header, the other rows as the model's rows.
class GridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The grid reads these directly but changes them through setFixedRows() and setFlags(), which
    // also tell the view.
    int fixedRows = 0;
    int fixedCols = 0;
    bool editable = false;

    int cols() const { return m_cols; }
    int rows() const { return static_cast<int>(m_cells.size()); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A valid parent is a cell, and the cells of a table have no children.
        return parent.isValid() ? 0 : rows() - fixedRows;
    }

    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_cols;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        // With one fixed row, the model's row 0 is the grid's row 1.
        return text(index.column(), index.row() + fixedRows);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && fixedRows > 0)
            return text(section, 0);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Cells of the fixed columns can be neither selected nor edited; they stay enabled so that
        // they are not drawn as greyed out.
        if (index.column() < fixedCols)
            return Qt::ItemIsEnabled;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (editable)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        setText(index.column(), index.row() + fixedRows, value.toString());
        return true;
    }

    QString text(int col, int row) const
    {
        // Reading outside the grid gives an empty text, and setText() there does nothing.
        if (row < 0 || row >= rows() || col < 0 || col >= m_cols)
            return {};
        return m_cells[row][col];
    }

    void setText(int col, int row, const QString& text)
    {
        // An unchanged text stops here too. The commit that closes an edit normally brings a text
        // already written key by key, so it signals no second change.
        if (row < 0 || row >= rows() || col < 0 || col >= m_cols || m_cells[row][col] == text)
            return;
        m_cells[row][col] = text;
        // The fixed row has no model index, so its change is announced as header data.
        if (row < fixedRows) {
            emit headerDataChanged(Qt::Horizontal, col, col);
        } else {
            const QModelIndex at = index(row - fixedRows, col);
            emit dataChanged(at, at);
        }
    }

    void setRows(int count)
    {
        // The fixed rows cannot be removed this way.
        count = std::max(count, fixedRows);
        if (count > rows()) {
            // The view must hear the range before the rows change, in model rows: with one fixed
            // row, growing from 3 rows to 5 inserts model rows 2 to 3.
            beginInsertRows({}, rows() - fixedRows, count - fixedRows - 1);
            while (rows() < count)
                m_cells.append(QStringList(m_cols, QString()));
            endInsertRows();
        } else if (count < rows()) {
            // The same range in reverse: with one fixed row, shrinking from 5 rows to 3 removes
            // model rows 2 to 3.
            beginRemoveRows({}, count - fixedRows, rows() - fixedRows - 1);
            m_cells.resize(count);
            endRemoveRows();
        }
    }

    void setCols(int count)
    {
        count = std::max(count, 0);
        if (count > m_cols) {
            beginInsertColumns({}, m_cols, count - 1);
            // Texts in the columns that remain are kept; new columns start empty.
            resizeRows(count);
            endInsertColumns();
        } else if (count < m_cols) {
            beginRemoveColumns({}, count, m_cols - 1);
            resizeRows(count);
            endRemoveColumns();
        }
    }

    void setFixedRows(int count)
    {
        // A new number of fixed rows shifts every model row against its grid row, so the model is
        // reset as a whole. The view loses its current cell and selection with it.
        beginResetModel();
        fixedRows = count;
        // Rows are added when there are too few, so the header has a row to read.
        while (rows() < fixedRows)
            m_cells.append(QStringList(m_cols, QString()));
        endResetModel();
    }

    void setFlags(int fixedColumns, bool isEditable)
    {
        fixedCols = fixedColumns;
        editable = isEditable;
        // Flags have no change signal of their own, so the whole table is reported as changed. An
        // empty table has no first or last cell to name.
        if (rowCount() > 0 && m_cols > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1));
    }

private:
    void resizeRows(int count)
    {
        m_cols = count;
        for (QStringList& row : m_cells)
            row.resize(count);
    }

    // Every row holds exactly m_cols texts. text() and setText() check a column against m_cols
    // alone, so rows must be added and resized at that length.
    QList<QStringList> m_cells;
    int m_cols = 0;
};

// Edits cells in a TextEdit that writes each change into its cell at once, and
// hands the drawing to the grid's painter when it has one.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(StringGrid* grid)
        : QStyledItemDelegate(grid), m_grid(grid)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new TextEdit(parent);
        editor->setFrame(false);
        const int col = index.column();
        const int row = index.row() + m_grid->fixedRows();
        // The setup runs on an editor that is still empty: the view fills it through
        // setEditorData() afterwards.
        if (m_grid->m_editorSetup)
            m_grid->m_editorSetup(*editor, col, row);
        StringGrid* grid = m_grid;
        // textEdited reports only the user's edits, so the setText() in setEditorData() does not
        // come back through here. The column and row are those of the cell the editor was opened
        // on.
        QObject::connect(editor, &QLineEdit::textEdited, grid,
                         [grid, col, row](const QString& text) { grid->editorTextChanged(col, row, text); });
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // The cell follows the editor while the user types; setting the same text
        // back would only move the cursor. A text the cell takes from elsewhere
        // while the editor is open (a refused value put back) is selected whole,
        // as at the start of an edit: the next key replaces it.
        auto* edit = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (edit->text() != text) {
            edit->setText(text);
            edit->selectAll();
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_grid->m_painter) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // A pen or font the painter sets must not carry over to the next cell.
        painter->save();
        m_grid->m_painter(*painter, option.rect, m_grid->cellAt(index));
        painter->restore();
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // A box opened over the form while the editor is at work (a key refused
        // with a message) takes the focus for a moment: the edit goes on after it.
        // Closing the editor there would delete it under the key it is handling.
        if (event->type() == QEvent::FocusOut) {
            // The grid's own window may itself be modal; only another modal window keeps the
            // editor open.
            const QWidget* modale = QApplication::activeModalWidget();
            if (modale && modale != m_grid->window())
                return false;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto* editor = static_cast<QWidget*>(object);
                // The order matters: the text is committed and the editor closed before
                // enterPressed() moves the current cell. NoHint keeps the view from choosing a
                // next cell itself, and returning true keeps the key from being handled again.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_grid->enterPressed();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    StringGrid* m_grid;
};

// The fixed row: the grid's painter draws it too.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(StringGrid* grid)
        : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
    {
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (!m_grid->m_painter) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        painter->save();
        // A section of the header is passed on as a fixed title cell in grid row 0, never as the
        // current one.
        m_grid->m_painter(*painter, rect, GridCell{logicalIndex, 0, true, false, true, false});
        painter->restore();
    }

private:
    StringGrid* m_grid;
};

StringGrid::StringGrid(QWidget* parent)
    : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    auto* header = new GridHeader(this);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    setHorizontalHeader(header);
    // Hidden until setFixedRows() asks for a fixed row.
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(SelectItems);
    setSelectionMode(SingleSelection);
    setEditTriggers(AnyKeyPressed | DoubleClicked | EditKeyPressed);
    // Tab leaves the grid for the next control instead of walking through the cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
}

StringGrid::~StringGrid() = default;

int StringGrid::colCount() const
{
    return m_model->cols();
}

void StringGrid::setColCount(int count)
{
    m_model->setCols(count);
}

int StringGrid::rowCount() const
{
    // Counts the fixed row, unlike the model's own rowCount(): a grid of 3 rows with one fixed has
    // 2 model rows.
    return m_model->rows();
}

void StringGrid::setRowCount(int count)
{
    m_model->setRows(count);
}

int StringGrid::fixedCols() const
{
    return m_model->fixedCols;
}

void StringGrid::setFixedCols(int count)
{
    // setFlags() replaces both settings, so the one that does not change is passed along.
    m_model->setFlags(std::max(count, 0), m_editable);
}

int StringGrid::fixedRows() const
{
    return m_model->fixedRows;
}

void StringGrid::setFixedRows(int count)
{
    Q_ASSERT(count == 0 || count == 1);
    // The view has a single header line, so one fixed row is the most it can show. Without
    // assertions, other counts are brought into range.
    m_model->setFixedRows(std::clamp(count, 0, 1));
    horizontalHeader()->setVisible(m_model->fixedRows > 0);
}

QString StringGrid::cell(int col, int row) const
{
    return m_model->text(col, row);
}

void StringGrid::setCell(int col, int row, const QString& text)
{
    m_model->setText(col, row, text);
}

int StringGrid::colWidth(int col) const
{
    return columnWidth(col);
}

void StringGrid::setColWidth(int col, int width)
{
    setColumnWidth(col, width);
}

void StringGrid::setDefaultRowHeight(int height)
{
    // A height below the header's minimum needs that minimum lowered first; a larger height leaves
    // it alone.
    verticalHeader()->setMinimumSectionSize(std::min(height, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed row gets the same height as the others.
    horizontalHeader()->setFixedHeight(height);
}

void StringGrid::setEditable(bool editable)
{
    m_editable = editable;
    m_model->setFlags(m_model->fixedCols, editable);
}

int StringGrid::currentCol() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

int StringGrid::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + fixedRows() : -1;
}

void StringGrid::setCurrentCell(int col, int row)
{
    // With one fixed row, grid row 1 is model row 0. The fixed row itself would be -1, for which
    // the model gives an invalid index.
    setCurrentIndex(m_model->index(row - fixedRows(), col));
}

void StringGrid::setNextControl(QWidget* control)
{
    m_nextControl = control;
}

void StringGrid::setCellPainter(CellPainter painter)
{
    m_painter = std::move(painter);
    redraw();
}

void StringGrid::setCellEditorSetup(CellEditorSetup setup)
{
    // Takes effect from the next editor opened.
    m_editorSetup = std::move(setup);
}

void StringGrid::redraw()
{
    viewport()->update();
    // The header draws on a viewport of its own, which the update of the cells does not reach.
    horizontalHeader()->viewport()->update();
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter arrives here when no editor is open; the delegate catches it during an edit.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        enterPressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // A click in a fixed column gives the grid the focus but leaves the current cell where it is.
    // Passed to the base class, it would make the clicked cell current, and currentChanged() would
    // then move on to the first free column of that row.
    if (at.isValid() && at.column() < fixedCols()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    // The current row is drawn apart from the others.
    if (current.row() != previous.row())
        viewport()->update();
    // The arrow keys or a call can still land in a fixed column. The current cell then moves to
    // the first free column of the same row, provided there is one.
    if (current.column() < fixedCols() && fixedCols() < colCount()) {
        // This runs currentChanged() again for the new cell, and that inner call emits
        // cellSelected; returning here avoids a second signal for the fixed cell.
        setCurrentIndex(m_model->index(current.row(), fixedCols()));
        return;
    }
    emit cellSelected(current.column(), current.row() + fixedRows());
}

void StringGrid::editorTextChanged(int col, int row, const QString& text)
{
    // The model is written before the signal, so a listener that reads the cell finds the new
    // text. If it puts another text back, the open editor takes it up through setEditorData().
    m_model->setText(col, row, text);
    emit editTextChanged(col, row, text);
}

void StringGrid::enterPressed()
{
    // Taken before the signal, so the step down counts from the row where Enter was pressed. The
    // row count is read after it, so a row that a listener appends can be stepped into.
    const int col = currentCol();
    const int row = currentRow();
    emit returnPressed(col, row);
    // In a grid of 4 rows with one fixed, Enter in row 2 goes to the first free column of row 3,
    // and in row 3 to the next control, if one is set. With no current cell the row is -1, which
    // also leads to the next control.
    if (row >= fixedRows() && row + 1 < rowCount() && fixedCols() < colCount())
        setCurrentCell(fixedCols(), row + 1);
    else if (m_nextControl)
        m_nextControl->setFocus(Qt::TabFocusReason);
}

GridCell StringGrid::cellAt(const QModelIndex& index) const
{
    const int row = index.row() + fixedRows();
    // The row is compared in grid numbering on both sides, since currentRow() adds the fixed rows
    // as well.
    return GridCell{index.column(), row, index.column() < fixedCols(), index == currentIndex(), false,
                    row == currentRow()};
}

QString shortenToFit(const QFontMetrics& metrics, const CellText& cell, int width)
{
    QString fitted = cell.text;
    // Five characters go at a time, so a text of 12 is tried at 7, at 2 and then empty. The tail
    // is never shortened, even when it alone is wider than the space.
    while (!fitted.isEmpty() && metrics.horizontalAdvance(fitted + cell.tail) > width)
        fitted.chop(5);
    return fitted + cell.tail;
}

void drawGridCell(QPainter& painter, const QRect& rect, const GridCell& cell, const CellText& text)
{
    static const QColor cream(255, 251, 240);
    static const QColor green(0, 128, 0);
    static const QColor blue(0, 0, 255);

    painter.fillRect(rect, cell.fixed ? cream : QColor(Qt::white));
    QFont font = painter.font();
    // A title cell is marked as fixed too, so the two must be told apart before the font and
    // colour are chosen.
    const bool fixedColumn = cell.fixed && !cell.title;
    font.setBold(!fixedColumn || cell.inCurrentRow);
    // Set before any text is measured, as bold text is wider.
    painter.setFont(font);
    // Titles are green, fixed columns blue outside the current row, and everything else black.
    painter.setPen(cell.title ? green : fixedColumn && !cell.inCurrentRow ? blue : QColor(Qt::black));

    const QRect inside = rect.adjusted(2, 0, -2, 0);
    if (!fixedColumn) {
        // A text wider than its cell shows its start rather than its middle.
        const QString whole = text.text + text.tail;
        const bool fits = painter.fontMetrics().horizontalAdvance(whole) <= inside.width();
        painter.drawText(inside, (fits ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, whole);
        return;
    }
    // A positive fitWidth only changes how far the text is shortened; it is still drawn inside the
    // cell's own rectangle.
    const int width = text.fitWidth > 0 ? text.fitWidth : inside.width();
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, shortenToFit(painter.fontMetrics(), text, width));
}

} // namespace ui
