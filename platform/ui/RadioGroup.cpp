/*
 * Lays out radio buttons column by column and leaves the choice to a button group. Each button's
 * id is its item's index, so the group's answers serve as item indexes directly.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace ui {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent),
      m_group(new QButtonGroup(this)),
      m_layout(new QGridLayout(this)),
      m_columns(std::max(columns, 1))
{
    // idClicked follows a click by the user, not setChecked(), so setItemIndex() does not emit
    // itemClicked.
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
    setItems(items);
}

void RadioGroup::setColumns(int columns)
{
    m_columns = std::max(columns, 1);
}

void RadioGroup::setItems(const QStringList& items)
{
    for (QAbstractButton* old : m_group->buttons()) {
        m_group->removeButton(old);
        delete old;
    }
    // Rounded up: 5 items in 2 columns give 3 rows, so items 0 to 2 fill the first column and item
    // 4 lands in row 1 of the second.
    const int rows = (static_cast<int>(items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* option = new QRadioButton(items[i], this);
        m_group->addButton(option, i);
        m_layout->addWidget(option, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
    }
}

int RadioGroup::count() const
{
    return static_cast<int>(m_group->buttons().size());
}

QRadioButton* RadioGroup::button(int index) const
{
    // Null when no option has this index.
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // An index without an option, such as -1, falls through and clears the choice.
    if (QAbstractButton* option = m_group->button(index)) {
        option->setChecked(true);
        return;
    }
    // An exclusive group cannot uncheck its checked button by itself.
    if (QAbstractButton* checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

} // namespace ui
