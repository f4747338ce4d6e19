#pragma once

// A read-only list in columns, sorted by a click on a title. Used by the list
// windows of core/ULISTVIEW.cpp, the one user and the example.

#include <QStringList>
#include <QTableView>

#include <vector>

namespace ui {

class ListModel;

// A read-only list of items in columns: each row is an item, its caption in the
// first column and its sub-items in the others, with an id that no column shows
// (the record it stands for). Whole rows are selected. A click on a column's
// title sorts the rows by that column, ascending, comparing the texts exactly
// (character codes, case counts). The texts lie in one model, not one object
// per cell, so a list of tens of thousands of rows fills and clears at once.
class ListView : public QTableView {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    // Removes every column and every item.
    void clearAll();
    // Appends a column; returns its index.
    int addColumn(const QString& title, int width);
    int columnCount() const;
    QString columnTitle(int column) const;

    // Appends an item; returns its row.
    int addItem(const QString& caption, const QStringList& subItems = {}, qint64 id = 0);
    // Appends many items at once, as addItem each (the texts of row i in
    // rows[i], caption first; its id ids[i]).
    void addItems(const std::vector<QStringList>& rows, const std::vector<qint64>& ids);
    int itemCount() const;
    // column 0 is the caption, column k the k-th sub-item.
    QString itemText(int row, int column) const;
    qint64 itemId(int row) const;

    // The selected row, -1 when none.
    int selectedRow() const;
    void setSelectedRow(int row);

    // The column the rows were last sorted by, -1 before any sorting.
    int sortColumn() const { return m_sortColumn; }
    void sortRows(int column);

signals:
    void columnClicked(int column);
    // Double click or Enter on a selected row.
    void itemChosen(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ListModel* m_model;
    int m_sortColumn = -1;
};

} // namespace ui
