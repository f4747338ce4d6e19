#pragma once

#include <QTableView>

#include <functional>

class QPainter;

namespace ui {

class GridModel;
class TextEdit;

// The cell a painter draws.
struct GridCell {
    int col = 0;
    int row = 0;
    bool fixed = false;   // in the fixed row or a fixed column
    bool current = false; // the grid's current cell
};

// Draws one cell entirely, background included.
using CellPainter = std::function<void(QPainter& painter, const QRect& rect, const GridCell& cell)>;

// Prepares the editor of a cell (its character filter, its maximum length).
using CellEditorSetup = std::function<void(TextEdit& editor, int col, int row)>;

// A grid of texts addressed as (column, row). Rows and columns count from 0 at the
// top left and include the fixed ones: with a fixed row, row 0 is the title row,
// which stays in view while the rows scroll, and rowCount() counts it. Fixed
// columns are never edited and never hold the current cell.
//
// Set the fixed rows and columns first: changing them forgets the column widths.
class StringGrid : public QTableView {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    int colCount() const;
    void setColCount(int count);
    int rowCount() const;
    void setRowCount(int count);
    int fixedCols() const;
    void setFixedCols(int count);
    int fixedRows() const;
    void setFixedRows(int count); // 0 or 1

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);

    int colWidth(int col) const;
    void setColWidth(int col, int width);
    void setDefaultRowHeight(int height);

    // Whether typing into a cell that is not fixed edits it.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);

    // The current cell; -1 and -1 when there is none.
    int currentCol() const;
    int currentRow() const;
    void setCurrentCell(int col, int row);

    // Draws every cell, the title row included, in place of the plain texts.
    void setCellPainter(CellPainter painter);
    void setCellEditorSetup(CellEditorSetup setup);

    // Draws every cell again.
    void redraw();

signals:
    // The current cell moved to (col, row).
    void cellSelected(int col, int row);
    // The text of the cell being edited changed; the cell holds it already.
    void editTextChanged(int col, int row, const QString& text);
    // Enter, in the grid or in a cell's editor (which Enter closes).
    void returnPressed(int col, int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class GridDelegate;
    friend class GridHeader;

    void editorTextChanged(int col, int row, const QString& text);
    GridCell cellAt(const QModelIndex& index) const;

    GridModel* m_model;
    bool m_editable = false;
    CellPainter m_painter;
    CellEditorSetup m_editorSetup;
};

} // namespace ui
