/*
 * Keeps each tick in the check state of its list item, with no list of its own beside it.
 */
#include "CheckList.h"

namespace ui {

CheckList::CheckList(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(SingleSelection);
}

int CheckList::appendItem(const QString& text, bool checked)
{
    // Given the list as parent, the item is appended at once, hence count() - 1 below.
    auto* line = new QListWidgetItem(text, this);
    line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    line->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return count() - 1;
}

QString CheckList::itemText(int index) const
{
    // item() gives null for an index out of range, which reads as an empty text.
    const QListWidgetItem* line = item(index);
    return line ? line->text() : QString();
}

bool CheckList::isChecked(int index) const
{
    const QListWidgetItem* line = item(index);
    return line && line->checkState() == Qt::Checked;
}

void CheckList::setChecked(int index, bool checked)
{
    if (QListWidgetItem* line = item(index))
        line->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckList::setAllChecked(bool checked)
{
    for (int i = 0; i < count(); ++i)
        setChecked(i, checked);
}

} // namespace ui
