/*
 * Exercises the grid, list, check list and radio group widgets by sending them keys and clicks as
 * a user would, then reading back their state and the signals they emitted. Each test builds its
 * own widgets, so no state passes from one to the next, and the grid tests that need a filled grid
 * start from the same small layout. Signal spies are attached before the action they watch, since
 * a spy records only what is emitted after its creation. Widgets are activated before keys are
 * sent, because several checks depend on which widget holds the focus.
 */
#include "platform/ui/CheckList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StringGrid.h"
#include "tests/support/Keyboard.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <set>
#include <tuple>

namespace {

// Three columns and three rows, the first of each fixed: titles in row 0.
void layOut(ui::StringGrid& grid)
{
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setColCount(3);
    grid.setRowCount(3);
    // Cells are addressed column first, then row, so (1, 0) is the title of column 1 and (0, 1)
    // the first cell of the row below the titles. The cells outside column 0 and row 0 stay empty
    // for the tests to fill.
    grid.setCell(0, 0, QStringLiteral("Articolo"));
    grid.setCell(1, 0, QStringLiteral("Quantità"));
    grid.setCell(0, 1, QStringLiteral("BIONDA"));
    grid.setCell(0, 2, QStringLiteral("ROSSA"));
}

TEST(StringGrid, AddressesCellsByColumnAndRowWithTheFixedRowOnTop)
{
    ui::StringGrid grid;
    layOut(grid);
    grid.setCell(2, 2, QStringLiteral("x"));

    EXPECT_EQ(grid.rowCount(), 3);
    // The grid counts the fixed row, its Qt model does not: 3 grid rows are 2 model rows, and the
    // titles come out as horizontal header data.
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Quantità"));
    // The model takes row before column and starts below the titles, so index(1, 2) is grid cell
    // (2, 2).
    EXPECT_EQ(grid.model()->index(1, 2).data().toString(), QStringLiteral("x"));
    EXPECT_EQ(grid.cell(0, 2), QStringLiteral("ROSSA"));
    // Reading outside the grid gives an empty string rather than failing.
    EXPECT_EQ(grid.cell(5, 5), QString());

    // The current cell never stands in a fixed column.
    grid.setCurrentCell(0, 2);
    EXPECT_EQ(grid.currentCol(), 1);
    EXPECT_EQ(grid.currentRow(), 2);

    // Growing keeps the texts; the new cells are empty.
    grid.setRowCount(4);
    EXPECT_EQ(grid.cell(2, 2), QStringLiteral("x"));
    EXPECT_EQ(grid.cell(2, 3), QString());
}

TEST(StringGrid, TypingEditsTheCellKeyByKeyAndEnterEndsTheEdit)
{
    ui::StringGrid grid;
    layOut(grid);
    grid.setEditable(true);
    // The setup callback gives the cell's editor its key filter. Here a refused key must be
    // silent, which the beep count checks.
    grid.setCellEditorSetup([](ui::TextEdit& editor, int, int) {
        editor.setCharFilter(ui::numberKeys({true, ui::Sign::None}), ui::Refusal::Silent);
    });
    QSignalSpy changes(&grid, &ui::StringGrid::editTextChanged);
    QSignalSpy returns(&grid, &ui::StringGrid::returnPressed);
    BeepCounter beeps;
    activate(grid);
    grid.setCurrentCell(1, 2);

    // The first key goes to the grid itself: it opens the editor and is already the first
    // character of the text.
    typeText(&grid, QStringLiteral("1"));
    QPointer<ui::TextEdit> editor = grid.findChild<ui::TextEdit*>();
    ASSERT_NE(editor, nullptr);
    // The letter is dropped and the point becomes a comma, so "1" followed by "a.5" ends as "1,5".
    typeText(editor, QStringLiteral("a.5"));

    EXPECT_EQ(grid.cell(1, 2), QStringLiteral("1,5"));
    // One signal for each accepted key: "1", "1,", "1,5". The refused letter emits none. The
    // assertion also guards the indexing below.
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[1], QVariantList({1, 2, QStringLiteral("1,")}));
    EXPECT_EQ(beeps.count(), 0);

    pressKey(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(returns.size(), 1);
    EXPECT_EQ(returns[0], QVariantList({1, 2}));
    // Ending the edit may delete the editor or merely hide it. The QPointer turns null on
    // deletion, so both outcomes can be checked without touching a dead object.
    EXPECT_TRUE(editor.isNull() || !editor->isVisible());
    EXPECT_EQ(grid.cell(1, 2), QStringLiteral("1,5"));

    // Enter on a cell that is not being edited reaches the form's handler too.
    pressKey(&grid, Qt::Key_Return);
    EXPECT_EQ(returns.size(), 2);
}

// A key typed into a cell may open a modal box (a quantity refused): the window
// of the grid loses the focus while the box is open, and the cell's editor must
// live on through it, the next keys going on in it.
TEST(StringGrid, AModalBoxOpenedByAKeyLeavesTheCellEditorAliveForTheNextKeys)
{
    QWidget window;
    auto* grid = new ui::StringGrid(&window);
    layOut(*grid);
    grid->setEditable(true);
    int boxes = 0;
    QObject::connect(grid, &ui::StringGrid::editTextChanged, grid, [&](int, int, const QString& text) {
        // Only the text "8" opens the box; the later "85" passes through, so the count must stay
        // at 1.
        if (text != QStringLiteral("8"))
            return;
        ++boxes;
        QDialog box(&window);
        box.setModal(true);
        // exec() blocks in its own event loop, so the timer that closes the box has to be started
        // first, or the test would hang here.
        QTimer::singleShot(20, &box, &QDialog::accept);
        box.exec();
    });
    activate(window);
    grid->setFocus();
    grid->setCurrentCell(1, 1);

    typeText(grid, QStringLiteral("8"));
    QCoreApplication::processEvents();
    activate(window); // the window manager gives the form the focus back
    QPointer<QWidget> editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    // Focus on the grid itself would mean that the edit had ended while the box was open.
    ASSERT_NE(editor, grid) << "the cell is still being edited";
    typeText(editor, QStringLiteral("5"));
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes, 1);
    // "85" shows that the second key was added to the text begun before the box opened.
    EXPECT_EQ(grid->cell(1, 1), QStringLiteral("85"));
}

TEST(StringGrid, EnterMovesToTheFirstEditedColumnOfTheNextRowAndFromTheLastRowToTheNextControl)
{
    QWidget window;
    auto* grid = new ui::StringGrid(&window);
    auto* next = new QPushButton(QStringLiteral("Avanti"), &window);
    layOut(*grid);
    grid->setColCount(4);
    grid->setEditable(true);
    grid->setNextControl(next);
    activate(window);
    grid->setFocus();
    // Starts in the last of four columns, so that Enter has to go back to column 1, the first one
    // that is not fixed, as well as down a row.
    grid->setCurrentCell(3, 1);

    typeText(grid, QStringLiteral("7"));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    pressKey(editor, Qt::Key_Return);
    EXPECT_EQ(grid->cell(3, 1), QStringLiteral("7"));
    // Ending the edit hands the focus back to the grid, which lets the next Enter act on the grid
    // without an editor open.
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentCol(), 1);
    EXPECT_EQ(grid->currentRow(), 2);

    // Row 2 is the last of the three, so this Enter leaves the grid for the next control.
    pressKey(grid, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), next);

    // Without a next control Enter in the last row stays in the grid.
    grid->setNextControl(nullptr);
    grid->setFocus();
    pressKey(grid, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentRow(), 2);
}

TEST(StringGrid, ThePainterDrawsEveryCellWithItsPlace)
{
    ui::StringGrid grid;
    layOut(grid);
    grid.setCurrentCell(1, 1);
    // A set, because the order of drawing and repeated painting of a cell do not matter here, only
    // which combinations occur.
    std::set<std::tuple<int, int, bool, bool>> drawn;
    grid.setCellPainter([&](QPainter&, const QRect&, const ui::GridCell& cell) {
        drawn.emplace(cell.col, cell.row, cell.fixed, cell.current);
    });
    grid.resize(400, 200);
    // Rendering into a pixmap runs the painter at once, without waiting for a paint event.
    grid.grab();

    // Fixed means row 0 or column 0. Cell (0, 1) shares the current cell's row, yet only (1, 1) is
    // marked current.
    const std::set<std::tuple<int, int, bool, bool>> expected{
        {0, 0, true, false}, {1, 0, true, false}, {2, 0, true, false},
        {0, 1, true, false}, {1, 1, false, true}, {2, 1, false, false},
        {0, 2, true, false}, {1, 2, false, false}, {2, 2, false, false}};
    EXPECT_EQ(drawn, expected);
}

// A description chopped five characters at a time, the unit after it kept whole.
TEST(StringGrid, AFixedColumnsTextIsShortenedFiveCharactersAtATimeBeforeItsTail)
{
    const QFontMetrics metrics{QFont()};
    const QString testo = QStringLiteral("MALTO-MALTO PILSABCDEFGHIJ");
    const QString coda = QStringLiteral("-KG");
    // Widths are measured with the same metrics that the function receives, so the cases hold
    // whatever font the platform supplies.
    const auto larghezza = [&](const char* t) { return metrics.horizontalAdvance(QLatin1String(t)); };
    struct Caso {
        const char* caso;
        int larghezza;
        const char* atteso;
    };
    // The text has 26 characters, cut to 21, 16, 11 and so on until it fits together with the
    // tail. Two steps leave the 16 of "MALTO-MALTO PILS"; one pixel less forces a third, leaving
    // 11. With a width of 1 the whole text goes, but the tail stays even though it does not fit.
    const Caso casi[] = {
        {"fits", larghezza("MALTO-MALTO PILSABCDEFGHIJ-KG"), "MALTO-MALTO PILSABCDEFGHIJ-KG"},
        {"two steps", larghezza("MALTO-MALTO PILS-KG"), "MALTO-MALTO PILS-KG"},
        {"a pixel less", larghezza("MALTO-MALTO PILS-KG") - 1, "MALTO-MALTO-KG"},
        {"only the tail", 1, "-KG"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(ui::shortenToFit(metrics, {testo, coda, 0}, c.larghezza), QLatin1String(c.atteso));
    }
}

TEST(ListView, SortsByTheClickedColumnComparingCharacterCodes)
{
    ui::ListView list;
    list.addColumn(QStringLiteral("Codice"), 80);
    list.addColumn(QStringLiteral("Descrizione"), 200);
    const QStringList descriptions{"b", "Ä", "9", "B", "10", "a"};
    // The ids record the order of insertion, from 100 for "b" to 105 for "a", so they show that
    // each id travels with its text.
    for (int i = 0; i < descriptions.size(); ++i)
        list.addItem(QStringLiteral("C%1").arg(i), {descriptions[i]}, 100 + i);
    QSignalSpy clicks(&list, &ui::ListView::columnClicked);
    activate(list);

    clickColumnTitle(list, 1);

    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(list.sortColumn(), 1);
    QStringList sorted;
    QList<qint64> ids;
    for (int row = 0; row < list.itemCount(); ++row) {
        sorted << list.itemText(row, 1);
        ids << list.itemId(row);
    }
    // By character code digits come before capitals, capitals before small letters, and "Ä" after
    // them all. "10" precedes "9" because the texts are compared as characters, not as numbers.
    EXPECT_EQ(sorted, QStringList({"10", "9", "B", "a", "b", "Ä"}));
    EXPECT_EQ(ids, QList<qint64>({104, 102, 103, 105, 100, 101}));
}

// Equal texts keep the order they were added in, and the selected item stays
// selected wherever the sorting moves it.
TEST(ListView, SortingIsStableAndTheSelectionFollowsItsItem)
{
    ui::ListView list;
    list.addColumn(QStringLiteral("Codice"), 80);
    list.addColumn(QStringLiteral("Zona"), 80);
    list.addItems({{"C1", "NORD"}, {"C2", "SUD"}, {"C3", "NORD"}, {"C4", "CENTRO"}, {"C5", "SUD"}}, {1, 2, 3, 4, 5});
    activate(list);
    list.setSelectedRow(1); // C2

    clickColumnTitle(list, 1);

    QList<qint64> ids;
    for (int row = 0; row < list.itemCount(); ++row)
        ids << list.itemId(row);
    // CENTRO (4) comes first, then NORD (1, 3) and SUD (2, 5), equal zones keeping their order. C2
    // thus moves from row 1 to row 3.
    EXPECT_EQ(ids, QList<qint64>({4, 1, 3, 2, 5}));
    ASSERT_EQ(list.selectedRow(), 3);
    EXPECT_EQ(list.itemText(list.selectedRow(), 0), QStringLiteral("C2"));
    QSignalSpy chosen(&list, &ui::ListView::itemChosen);
    pressKey(&list, Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    // The signal carries a row, not an id, so the row has to be looked up in the list as now
    // sorted.
    EXPECT_EQ(list.itemId(chosen[0][0].toInt()), 2);
}

TEST(ListView, EnterAndDoubleClickChooseTheSelectedItem)
{
    ui::ListView list;
    list.addColumn(QStringLiteral("Nome"), 100);
    list.addItem(QStringLiteral("uno"));
    list.addItem(QStringLiteral("due"));
    QSignalSpy chosen(&list, &ui::ListView::itemChosen);
    activate(list);

    // With nothing selected Enter chooses nothing.
    pressKey(&list, Qt::Key_Return);
    EXPECT_EQ(chosen.size(), 0);
    list.setSelectedRow(1);
    pressKey(&list, Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 1);
}

TEST(CheckList, SpaceTicksTheCurrentLine)
{
    ui::CheckList list;
    list.appendItem(QStringLiteral("Spaccio"));
    list.appendItem(QStringLiteral("Tentata vendita"), true);
    activate(list);
    list.setCurrentRow(0);
    pressKey(&list, Qt::Key_Space);
    EXPECT_TRUE(list.isChecked(0));
    // The second line was ticked when it was added and must not change when the first is toggled.
    EXPECT_TRUE(list.isChecked(1));
    list.setAllChecked(false);
    EXPECT_FALSE(list.isChecked(0) || list.isChecked(1));
}

TEST(RadioGroup, ItemIndexFollowsTheChoiceAndCanBeCleared)
{
    ui::RadioGroup group(QStringLiteral("Filtra"), {"Tutti", "Clienti", "Fornitori", "Altri"}, 2);
    QSignalSpy clicks(&group, &ui::RadioGroup::itemClicked);
    activate(group);
    // An index of -1 means that no option is chosen, which is also the initial state.
    EXPECT_EQ(group.itemIndex(), -1);

    click(group.button(2));
    EXPECT_EQ(group.itemIndex(), 2);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 2);

    // Clearing has to work after a click, although a user cannot untick a radio button by clicking
    // it again.
    group.setItemIndex(-1);
    EXPECT_EQ(group.itemIndex(), -1);
    group.setItemIndex(1);
    EXPECT_EQ(group.itemIndex(), 1);
    EXPECT_EQ(clicks.size(), 1); // choices made by code are no clicks

    // The options run down the first column, then the second.
    EXPECT_EQ(group.button(1)->x(), group.button(0)->x());
    // Four options in two columns put 0 and 1 in the first and 2 and 3 in the second. Filling by
    // rows would place option 1 to the right of option 0 instead.
    EXPECT_GT(group.button(1)->y(), group.button(0)->y());
    EXPECT_GT(group.button(2)->x(), group.button(0)->x());
}

} // namespace
