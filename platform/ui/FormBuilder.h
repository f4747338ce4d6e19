#pragma once

#include "NumberEdit.h"
#include "TextEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QString>

class QComboBox;
class QPushButton;

namespace ui {

class DateEdit;

// Names a widget as the member that holds it, so that tests and accessibility
// find it under that name.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

enum class Focus {
    Takes, // reached by Tab and Enter, pressed by Enter
    None,  // clicked only: the focus stays in the field the user left
    ByTab, // reached by Tab, but a click leaves the focus in its field: a button
           // that leaves the form runs no check of the field it is clicked from
};

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, Focus focus = Focus::Takes);

// Fields one under the other, each with its caption on the left; the caption is
// the field's buddy, so screen readers and automation find the field by it.
// The focus runs through the fields in the order they are added.
//
//     ui::FieldColumn fields(new QFormLayout(page));
//     PREZZO = fields.number("PREZZO", "Prezzo", 90);
//     CODICE = fields.text("CODICE", "Codice", 160, 20, ui::TextCase::Upper);
class FieldColumn {
public:
    explicit FieldColumn(QFormLayout* layout);

    NumberEdit* number(const char* name, const QString& caption, int width, NumberFormat format = {});
    // maxLength 0: no limit.
    TextEdit* text(const char* name, const QString& caption, int width, int maxLength,
                   TextCase textCase = TextCase::AsTyped);
    DateEdit* date(const char* name, const QString& caption);
    // A drop-down list; an editable one types into a TextEdit (its lineEdit()) and
    // never adds the typed text to its list.
    QComboBox* combo(const char* name, const QString& caption, int width, bool editable = false);

    // Any other field: a combo box, a check list, ...; width 0 leaves it to the layout.
    template <class W>
    W* add(W* field, const char* name, const QString& caption, int width = 0)
    {
        addRow(named(field, name), caption, width);
        return field;
    }

    QFormLayout* layout() const { return m_layout; }

private:
    void addRow(QWidget* field, const QString& caption, int width);

    QFormLayout* m_layout;
};

} // namespace ui
