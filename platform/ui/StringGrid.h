#pragma once

// The grid of texts every grid of the program stands on, through the grid kit
// (core/UKIT_GRIGLIA.h, core/UGRIGLIA_BASE.h). Example to copy:
// sales/UCAMBIA_SEQUENZA.cpp.

#include <QPointer>
#include <QTableView>

#include <functional>

class QFontMetrics;
class QPainter;

namespace ui {

class GridModel;
class TextEdit;

// The cell a painter draws.
struct GridCell {
    int col = 0;
    int row = 0;
    bool fixed = false;      // in the fixed row or a fixed column
    bool current = false;    // the grid's current cell
    bool title = false;      // in the fixed row
    bool inCurrentRow = false; // in the row of the current cell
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
// Enter moves to the first column after the fixed ones of the next row; from the
// last row it moves the focus to the grid's next control, when it names one.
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
    // The text of a cell; when the cell's editor is open it shows it too, selected
    // whole, so that the next key replaces it.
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

    // Where Enter in the last row leads; nullptr: it stays in the grid.
    QWidget* nextControl() const { return m_nextControl; }
    void setNextControl(QWidget* control);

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
    // Enter, in the grid or in a cell's editor (which Enter closes), in the cell
    // (col, row), before the grid moves on.
    void returnPressed(int col, int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class GridDelegate;
    friend class GridHeader;

    void editorTextChanged(int col, int row, const QString& text);
    void enterPressed();
    GridCell cellAt(const QModelIndex& index) const;

    GridModel* m_model;
    bool m_editable = false;
    QPointer<QWidget> m_nextControl;
    CellPainter m_painter;
    CellEditorSetup m_editorSetup;
};

// What a cell shows: its text, then a tail that a fixed column never shortens (a
// unit of measure after a description), fitted to a width of its own or, when
// fitWidth is 0, to the cell.
struct CellText {
    QString text;
    QString tail;
    int fitWidth = 0;
};

// The text shortened five characters at a time from its end until, followed by
// the tail, it fits the width in that font, or nothing of it is left; the tail
// comes after it.
QString shortenToFit(const QFontMetrics& metrics, const CellText& cell, int width);

// Draws a cell as the system's grids look: a cream background under the titles
// and the fixed columns, white under the others; titles bold, green and centred;
// a fixed column's text blue and left-aligned, bold black in the current row,
// shortened by shortenToFit; the other cells' texts bold, black and centred.
void drawGridCell(QPainter& painter, const QRect& rect, const GridCell& cell, const CellText& text);
inline void drawGridCell(QPainter& painter, const QRect& rect, const GridCell& cell, const QString& text)
{
    drawGridCell(painter, rect, cell, CellText{text, {}, 0});
}

} // namespace ui
