#pragma once

// Widgets of a form made in one line each: named buttons, labelled fields,
// rows. Used by every form's constructor, most through core/UKIT_FORM.h.
// Example to copy: core/UINTESTAZIONE.cpp.

#include "MemoEdit.h"
#include "NumberEdit.h"
#include "TextEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

class QAbstractButton;
class QComboBox;
class QPlainTextEdit;
class QHBoxLayout;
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
// A note in red beside the fields it speaks of.
QLabel* makeWarning(QWidget* parent, const char* name, const QString& text);

// The confirm protocol of a button that writes: `check` runs when the focus
// enters the button (it sends the focus back to the field at fault and says why);
// a click acts only when the focus really reached the button and `check` passes
// again, so a refused check never lets the action run.
void bindConfirm(QAbstractButton* button, std::function<bool()> check, std::function<void()> action);

// Shows or hides the row of a form layout that holds the field, its caption and
// the controls beside it.
void setRowVisible(QFormLayout* layout, QWidget* field, bool visible);
// A field and its caption enabled or disabled together.
void setFieldEnabled(QFormLayout* layout, QWidget* field, bool enabled);
// The row of a field (its caption and the controls beside it) taken out of one
// column and added at the end of another, on another page of a form.
void moveRow(QFormLayout* from, QWidget* field, QFormLayout* to);

// The Enter and Tab order of a form's controls, whatever their order of creation.
void setFocusOrder(const std::vector<QWidget*>& order);
inline void setFocusOrder(std::initializer_list<QWidget*> order)
{
    setFocusOrder(std::vector<QWidget*>(order));
}

// One button of a row: where the form keeps it, its name and caption, what a click
// does, whether it takes the focus. With a `check`, the click follows the confirm
// protocol (bindConfirm).
struct ButtonSpec {
    QPushButton** member = nullptr;
    const char* name = nullptr; // nullptr: a stretch between buttons
    QString caption;
    std::function<void()> onClick;
    Focus focus = Focus::Takes;
    std::function<bool()> check;
};

// The room between the buttons on the left of a row and those on the right.
inline ButtonSpec stretch() { return {}; }

// Replaces every line of a drop-down list in one step, however many there are
// (thousands of parties): the lines are held as one list of texts.
void setComboLines(QComboBox* combo, const QStringList& lines);

// Drops the lines of an editable combo box down under its field while the typing
// goes on in the field: every key still reaches it, and the field keeps the
// focus. A line clicked becomes the current one and is activated, as a line chosen
// in the combo's own list; Enter closes the list and goes on as in the field.
void dropDownWhileTyping(QComboBox* combo);

// The lines of an editable combo box drop down, as dropDownWhileTyping, each time
// the user brings the focus into it (Tab, Shift+Tab, Enter in the field before, a
// click); the focus set by the program, as a check sends it back, leaves them up.
void dropDownOnEnter(QComboBox* combo);

// Enter in a multi-line box starts a new line while the box holds fewer than
// `lines` lines, and from then on goes to the next control, as in a field (0:
// always to the next control). Set again, the new count replaces the old.
void enterMovesOnAtLines(QPlainTextEdit* box, int lines);

// The buttons created left to right, in this order also for the focus.
QHBoxLayout* buttonRow(QWidget* parent, const std::vector<ButtonSpec>& buttons);
inline QHBoxLayout* buttonRow(QWidget* parent, std::initializer_list<ButtonSpec> buttons)
{
    return buttonRow(parent, std::vector<ButtonSpec>(buttons));
}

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
    // Rows inserted into the layout from row `firstRow` on, before the rows
    // already below it, instead of appended.
    FieldColumn(QFormLayout* layout, int firstRow);

    NumberEdit* number(const char* name, const QString& caption, int width, NumberFormat format = {});
    // maxLength 0: no limit.
    TextEdit* text(const char* name, const QString& caption, int width, int maxLength,
                   TextCase textCase = TextCase::AsTyped);
    // A right-aligned box of at most maxLength digits, any other key (or a pasted
    // text that is not all digits) refused with a beep: a number typed as it is
    // stored, without grouping.
    TextEdit* digits(const char* name, const QString& caption, int width, int maxLength);
    // A multi-line note of at most maxLength characters (MemoEdit).
    MemoEdit* memo(const char* name, const QString& caption, int width, int height, int maxLength);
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

    // Controls that stand on the right of the field added last, in its row: a
    // list button, a description. The caption stays the field's.
    void beside(std::initializer_list<QWidget*> controls);

    // The captions of the rows added from now on wrap onto further lines at this
    // width instead of widening the column (a WrappingLabel); 0: on one line.
    void setCaptionWidth(int width) { m_captionWidth = width; }

    QFormLayout* layout() const { return m_layout; }

private:
    void addRow(QWidget* field, const QString& caption, int width);

    QFormLayout* m_layout;
    int m_captionWidth = 0;
    int m_nextRow = -1; // -1: rows appended
    int m_lastRow = -1; // the row added last
};

// The caption of a field of a column (the label whose buddy it is, beside
// controls or not); null when it has none. A form built on another form's
// column words its fields through it.
QLabel* captionOf(QWidget* field);

} // namespace ui
