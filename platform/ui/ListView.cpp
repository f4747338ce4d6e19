/*
 * Shows rows of text in a table, each with a numeric id, sorted by a click on a column title and
 * chosen by double click or Enter. ListView is the face the forms use; it hands the data to
 * ListModel, which owns titles and rows and tells the view about every change. Columns have to be
 * added before the rows, because append() cuts each row to the columns that exist. Row numbers are
 * positions, so a sort changes them, while the id travels with its row.
 */
#include "ListView.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>
#include <numeric>

namespace ui {

// The rows of a ListView: each row's texts, one per column that stood when it
// was added (a column added later shows empty cells in it), and its id.
class ListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    struct Row {
        QStringList texts;
        qint64 id = 0;
    };

    // The table is flat: an index that is itself a cell has no rows or columns below it.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_titles.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid())
            return {};
        return text(index.row(), index.column());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return title(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    QString text(int row, int column) const
    {
        // Only the row needs a check here: value() gives an empty text for a column outside the
        // list, as in a row older than the column.
        if (row < 0 || row >= int(m_rows.size()))
            return {};
        return m_rows[std::size_t(row)].texts.value(column);
    }
    // A row out of range gives 0, the same as an item added without an id.
    qint64 id(int row) const { return row < 0 || row >= int(m_rows.size()) ? 0 : m_rows[std::size_t(row)].id; }
    QString title(int column) const
    {
        return column < 0 || column >= int(m_titles.size()) ? QString() : m_titles[std::size_t(column)];
    }

    void clear()
    {
        // The titles go as well as the rows, so columns must be added again before the next rows.
        beginResetModel();
        m_rows.clear();
        m_titles.clear();
        endResetModel();
    }

    int addColumn(const QString& title)
    {
        const int column = int(m_titles.size());
        beginInsertColumns({}, column, column);
        m_titles.push_back(title);
        endInsertColumns();
        return column;
    }

    // Appends the rows, each cut to the columns there are.
    void append(const std::vector<QStringList>& rows, const std::vector<qint64>& ids)
    {
        // With no rows the range announced below would end before it starts, which Qt does not
        // allow.
        if (rows.empty())
            return;
        const int first = int(m_rows.size());
        // The last row is included: 3 rows added to 5 are announced as 5 to 7.
        beginInsertRows({}, first, first + int(rows.size()) - 1);
        m_rows.reserve(m_rows.size() + rows.size());
        const int columns = int(m_titles.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // With 2 columns a row of 3 texts loses its third. Rows beyond the end of ids get id
            // 0.
            Row row{rows[i].size() > columns ? rows[i].mid(0, columns) : rows[i], i < ids.size() ? ids[i] : 0};
            m_rows.push_back(std::move(row));
        }
        endInsertRows();
    }

    // Ascending by the column's texts, stable: equal texts keep their order.
    void sort(int column, Qt::SortOrder order) override
    {
        if (column < 0 || column >= int(m_titles.size()))
            return;
        std::vector<int> order_(m_rows.size());
        std::iota(order_.begin(), order_.end(), 0);
        const auto cell = [&](int r) { return m_rows[std::size_t(r)].texts.value(column); };
        std::vector<QString> keys(m_rows.size());
        for (std::size_t r = 0; r < m_rows.size(); ++r)
            keys[r] = cell(int(r));
        // Texts compare by character code, so "10" comes before "9" and "Z" before "a". Descending
        // order swaps the two sides instead of negating the result, which keeps equal texts in
        // their order.
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            return order == Qt::AscendingOrder ? keys[std::size_t(a)] < keys[std::size_t(b)]
                                               : keys[std::size_t(b)] < keys[std::size_t(a)];
        });

        // Has to come before the rows move, so that views can save their state as persistent
        // indexes, remapped below.
        emit layoutAboutToBeChanged({}, VerticalSortHint);
        std::vector<int> newRow(m_rows.size());
        std::vector<Row> sorted;
        sorted.reserve(m_rows.size());
        for (std::size_t i = 0; i < order_.size(); ++i) {
            // Maps old row to new: texts C, A, B give order_ 1, 2, 0 and newRow 2, 0, 1.
            newRow[std::size_t(order_[i])] = int(i);
            sorted.push_back(std::move(m_rows[std::size_t(order_[i])]));
        }
        m_rows = std::move(sorted);
        // The selection and the current row follow their items.
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before)
            after << createIndex(newRow[std::size_t(index.row())], index.column());
        changePersistentIndexList(before, after);
        emit layoutChanged({}, VerticalSortHint);
    }

private:
    std::vector<QString> m_titles;
    std::vector<Row> m_rows;
};

ListView::ListView(QWidget* parent)
    : QTableView(parent)
    , m_model(new ListModel(this))
{
    setModel(m_model);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    // Tab then leaves the list for the next control instead of walking through the cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(true);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Sorted first, so that a handler of columnClicked() already sees the rows in their new order.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        sortRows(column);
        emit columnClicked(column);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        emit itemChosen(index.row());
    });
}

void ListView::clearAll()
{
    m_model->clear();
}

int ListView::addColumn(const QString& title, int width)
{
    // The column must exist before its width can be set.
    const int column = m_model->addColumn(title);
    setColumnWidth(column, width);
    return column;
}

int ListView::columnCount() const
{
    return m_model->columnCount();
}

QString ListView::columnTitle(int column) const
{
    return m_model->title(column);
}

int ListView::addItem(const QString& caption, const QStringList& subItems, qint64 id)
{
    // The row goes to the end even after a sort; the list is not sorted again by itself.
    m_model->append({QStringList{caption} + subItems}, {id});
    return itemCount() - 1;
}

void ListView::addItems(const std::vector<QStringList>& rows, const std::vector<qint64>& ids)
{
    m_model->append(rows, ids);
}

int ListView::itemCount() const
{
    return m_model->rowCount();
}

QString ListView::itemText(int row, int column) const
{
    return m_model->text(row, column);
}

qint64 ListView::itemId(int row) const
{
    return m_model->id(row);
}

int ListView::selectedRow() const
{
    // Whole rows are selected, so there is one index per column, all of the same row, and the
    // first is enough.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListView::setSelectedRow(int row)
{
    // Any row outside the list, such as -1, means no selection.
    if (row < 0 || row >= itemCount()) {
        clearSelection();
        return;
    }
    setCurrentIndex(m_model->index(row, 0));
    selectRow(row);
}

void ListView::sortRows(int column)
{
    m_sortColumn = column;
    // Always ascending, also on a second click. As the sort is stable, sorting by column 1 and
    // then by column 0 orders equal texts of column 0 by column 1.
    m_model->sort(column, Qt::AscendingOrder);
}

void ListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (const int row = selectedRow(); row >= 0)
            emit itemChosen(row);
        // Accepted even with nothing selected, so that Enter stays in the list and does not reach
        // the form, which would move the focus on.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace ui
