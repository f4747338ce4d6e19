#pragma once

// A form driven as a user drives it: the window made active, keys pressed in the
// control that has the focus, mouse clicks, lines ticked. Typing is typeText and
// pressKey of Keyboard.h; the modal forms and message boxes a test answers are
// DialogScript and MessageScript of ScriptedDialogs.h.

#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class TFGRIGLIA_PRODOTTI;
class TFLISTVIEW;
class QTableView;
class QWidget;

namespace ui {
class CheckList;
class RadioGroup;
class StringGrid;
} // namespace ui

// Shows the window if it is hidden and makes it the active window, as the user's
// click on it does, then lets it take the focus and its activation.
void activate(QWidget& window);

// The objectName of the control that holds the focus inside the form: the nearest
// named widget from the focus up, so a combo box's edit counts as its combo box
// and an option as its group. Empty when nothing inside has the focus.
QString focusedControl(const QWidget& form);

// The buttons of the form (by objectName, else caption) that a user could not
// reach on a screen of that size, the smallest the program runs on: those shown
// beyond the part of the form the screen holds. The form is first laid out and
// given at least the size its layout needs, as a window system shows it. A
// button inside a scroll area counts as reached when the area's view is, since
// the view scrolls to it.
QStringList buttonsOutOfReach(QWidget& form, QSize screen = {1280, 1024});

// The controls of the form that Tab reaches (by objectName, else class) which
// it shows, neither hidden nor inside something hidden, yet lays out with no
// width or no height: nothing is drawn and the mouse cannot reach them. The form
// is first laid out as buttonsOutOfReach lays it out.
QStringList fieldsWithoutRoom(QWidget& form);

// Where a key the user presses in the form goes: to the drop-down list open
// over it, else to the control that holds the focus.
QWidget* keyTarget(QWidget& form);

// Enter, or Tab, where the key goes (keyTarget).
void pressEnter(QWidget& form);
void pressTab(QWidget& form);

// Types the text key by key, each key where it goes when it comes (keyTarget):
// a grid's first key opens the cell's editor, which takes the next.
void typeKeys(QWidget& form, const QString& text);

// A left click, in the middle of the widget unless a point is given.
void click(QWidget* widget, QPoint at = {});

// A double click as the user makes it: a first click, then the second one that
// arrives as a double click.
void doubleClick(QWidget* widget, QPoint at = {});

// A double click on a row of a list (in its first column), scrolled into view first.
void doubleClickRow(QAbstractItemView& view, int row);

// A click on the title of a column (scrolled into view first), which sorts a list.
void clickColumnTitle(QTableView& view, int column);

// A click on a cell of a grid (row 0 is the title row), scrolled into view first.
void clickCell(ui::StringGrid& grid, int col, int row);

// Ticks, or unticks, a line of a check list as the user does: the line made
// current in the focused list, then Space.
void tick(ui::CheckList& list, int row);

// The texts of a check list's lines, in their order; and each cut after its
// date: what comes before " del ", " del " and the date (DD/MM/YYYY), as the
// lists of documents begin.
QStringList checkListLines(const ui::CheckList& list);
QStringList checkListLinesToDate(const ui::CheckList& list);

// Ticks, or unticks, a check box as the user does: a click on its mark.
void tick(QCheckBox& box);

// Chooses an option of a group as the user does: a click on its round mark.
void chooseOption(ui::RadioGroup& group, int option);

// Chooses a line of a drop-down list as the user does: the list opened, the line
// clicked.
void chooseItem(QComboBox& combo, int row);

// What the user does in the list picker: picks the row of the record of that id,
// or, with -1, leaves the picker without a choice. For DialogScript::then.
std::function<void(TFLISTVIEW&)> pickRecord(std::int32_t id);

// What the user does in the product grid of a sales document: every product
// shown, the quantity typed into the row (from 1), confirmed. For DialogScript::then.
std::function<void(TFGRIGLIA_PRODOTTI&)> quantityInProductGrid(int row, const QString& quantity);

// The program as a successful login leaves it, without the login form: the user
// (name as stored, 14 characters) and his number. logOut leaves nobody logged in.
void logIn(const QString& user, std::int32_t number);
void logOut();

// The texts a widget draws as the screen shows it now, children included, in
// the order drawn: each with the rectangle it takes and the part of the widget
// it may show in (the widget itself, or a cell a text is clipped to), both in
// the widget's coordinates. A text wider than where it may show is cut off.
struct DrawnText {
    QString text;
    QRectF rect;
    QRectF shownIn;
};
std::vector<DrawnText> drawnTexts(QWidget& widget);
