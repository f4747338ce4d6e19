#pragma once

// A captioned group of options, one chosen. Used by the forms that choose a kind
// or an order. Example to copy: core/UKIT_SCELTA_TIPO.cpp.

#include <QGroupBox>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace ui {

// A captioned group of options, one of which (or none) is chosen; the options run
// down the given number of columns, one column after the other. Arrow keys move
// between the options; the group is one stop of the Tab and Enter order.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(const QString& caption, const QStringList& items = {}, int columns = 1,
                        QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    // The options in that many columns from the next setItems on.
    void setColumns(int columns);
    int count() const;
    QRadioButton* button(int index) const;

    // The chosen option, -1 when none.
    int itemIndex() const;
    void setItemIndex(int index);

signals:
    // The user chose an option.
    void itemClicked(int index);

private:
    QButtonGroup* m_group;
    QGridLayout* m_layout;
    int m_columns;
};

} // namespace ui
