#include "ListView.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace ui {

namespace {
constexpr int kIdRole = Qt::UserRole;
}

ListView::ListView(QWidget* parent)
    : QTableWidget(parent)
{
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(true);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        sortRows(column);
        emit columnClicked(column);
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { emit itemChosen(row); });
}

void ListView::clearAll()
{
    setRowCount(0);
    setColumnCount(0);
}

int ListView::addColumn(const QString& title, int width)
{
    const int column = columnCount();
    setColumnCount(column + 1);
    setHorizontalHeaderItem(column, new QTableWidgetItem(title));
    setColumnWidth(column, width);
    return column;
}

int ListView::addItem(const QString& caption, const QStringList& subItems, qint64 id)
{
    const int row = rowCount();
    setRowCount(row + 1);
    // Every cell gets an item, so that sorting compares texts, empty ones included.
    for (int column = 0; column < columnCount(); ++column) {
        const QString text = column == 0 ? caption : subItems.value(column - 1);
        auto* item = new QTableWidgetItem(text);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (column == 0)
            item->setData(kIdRole, id);
        setItem(row, column, item);
    }
    return row;
}

QString ListView::itemText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

qint64 ListView::itemId(int row) const
{
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->data(kIdRole).toLongLong() : 0;
}

int ListView::selectedRow() const
{
    const QList<QTableWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->row();
}

void ListView::setSelectedRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    setCurrentCell(row, 0);
    selectRow(row);
}

void ListView::sortRows(int column)
{
    m_sortColumn = column;
    // QTableWidgetItem compares display texts exactly, without the locale.
    sortItems(column, Qt::AscendingOrder);
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (const int row = selectedRow(); row >= 0)
            emit itemChosen(row);
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace ui
