#pragma once

// A list of lines with tick boxes. Used by the forms that choose several items
// (users, documents to invoice). Example to copy: core/UCANC_UTENTI.cpp.

#include <QListWidget>

namespace ui {

// A list of lines, each with a tick box; Space or a click on the box ticks.
class CheckList : public QListWidget {
    Q_OBJECT
public:
    explicit CheckList(QWidget* parent = nullptr);

    // Appends a line; returns its index.
    int appendItem(const QString& text, bool checked = false);
    QString itemText(int index) const;

    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    void setAllChecked(bool checked);
};

} // namespace ui
