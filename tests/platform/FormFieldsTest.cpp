/*
 * Drives the form fields with simulated keys and pastes, then compares the text shown, the beeps
 * heard and the value read back. Most typing rules are tables of cases: a parameterized test puts
 * one field in a Shown window and sends the keys through press, with expectTyped checking text and
 * beeps together. Rules about the cursor, pastes and assigned text have tests of their own. The
 * clipboard is shared by the whole process, so each paste is preceded by setting its content.
 */
#include "platform/files/DayCount.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"
#include "tests/support/Keyboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <QRegularExpression>
#include <QVBoxLayout>

#include <optional>

namespace {

// Keys as the user presses them: characters are typed, "⌫" is Backspace, "⇤" is
// Home, "←" is the left arrow, "▣" selects the whole text.
void press(QWidget* field, const QString& keys)
{
    // Goes one UTF-16 unit at a time. The marker keys each fit in one unit; a character needing a
    // surrogate pair would reach the field as two halves.
    for (QChar key : keys) {
        if (key == u'⌫')
            pressKey(field, Qt::Key_Backspace);
        else if (key == u'▣')
            pressKey(field, Qt::Key_A, Qt::ControlModifier);
        else if (key == u'⇤')
            pressKey(field, Qt::Key_Home);
        else if (key == u'←')
            pressKey(field, Qt::Key_Left);
        else
            typeText(field, QString(key));
    }
}

// A shown window holding one field, as the field would be in a form.
template <class Field>
struct Shown {
    // Must stay declared before the field: members are built in this order, and the field's
    // constructor already receives the window as its parent.
    QWidget window;
    // Owned by the window as its child, so it is never deleted here.
    Field* field;

    // The arguments go to the field ahead of the parent, as in NumberEdit(format, parent); with
    // none, the parent is the only argument.
    template <class... Args>
    explicit Shown(Args&&... args)
        : field(new Field(std::forward<Args>(args)..., &window))
    {
        (new QVBoxLayout(&window))->addWidget(field);
        window.show();
        field->setFocus();
    }
};

// Presses the keys in the field, then checks the text it shows and the beeps heard.
void expectTyped(QLineEdit* field, const char* keys, const char* shown, int beeps)
{
    // Created before the keys are pressed, so that the beeps of these keys are counted and nothing
    // earlier.
    BeepCounter heard;
    press(field, QString::fromUtf8(keys));
    EXPECT_EQ(field->text(), QString::fromUtf8(shown));
    EXPECT_EQ(heard.count(), beeps);
}

// The name becomes part of the test's name, so it must be unique in its table and hold only
// letters and digits. Keys and shown text are read as UTF-8.
struct NumberCase {
    const char* name;
    ui::NumberFormat format;
    const char* keys;
    const char* shown;
    int beeps;
};

// The first value admits the decimal comma, the second says where a minus may go: Leading takes it
// in front of digits already typed, WhenEmpty only as the first key of an empty field, None
// nowhere.
const ui::NumberFormat kDecimal{true, ui::Sign::Leading};
const ui::NumberFormat kInteger{false, ui::Sign::Leading};
const ui::NumberFormat kUnsigned{true, ui::Sign::None};
const ui::NumberFormat kMinusWhenEmpty{true, ui::Sign::WhenEmpty};

class NumberFieldKeys : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberFieldKeys, ShowsTheTextAndBeepsAtRefusedKeys)
{
    const NumberCase& c = GetParam();
    Shown<ui::NumberEdit> shown(c.format);
    expectTyped(shown.field, c.keys, c.shown, c.beeps);
}

// A refused key costs one beep and the typing goes on, so "1,2,3" ends as "1,23". In the case of
// typing inside, three steps left from the end of "1.234.567" put the cursor before the 5; the 9
// gives "12.349.567", and the 8 must land behind that 9 to give "123.498.567". A cursor kept by
// its plain position would slip when the dots move.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFieldKeys,
    testing::Values(
        NumberCase{"RegroupsWhileTyping", kDecimal, "1234567,5", "1.234.567,5", 0},
        NumberCase{"TypedDotBecomesComma", kDecimal, "12.5", "12,5", 0},
        NumberCase{"SecondCommaRefused", kDecimal, "1,2,3", "1,23", 1},
        NumberCase{"DotAfterCommaRefused", kDecimal, "1,2.3", "1,23", 1},
        NumberCase{"LettersAndSpacesRefused", kDecimal, "1a 2", "12", 2},
        NumberCase{"IntegerFieldRefusesComma", kInteger, "12,5", "125", 1},
        NumberCase{"LeadingMinusKept", kDecimal, "-1234,5", "-1.234,5", 0},
        NumberCase{"MinusInsideRefused", kDecimal, "12-3", "123", 1},
        NumberCase{"SecondMinusRefused", kDecimal, "--1", "-1", 1},
        NumberCase{"UnsignedRefusesMinus", kUnsigned, "-5", "5", 1},
        NumberCase{"LeadingMinusTypedInFront", kDecimal, "1234⇤-", "-1.234", 0},
        NumberCase{"MinusOnlyIntoEmptyField", kMinusWhenEmpty, "1234⇤-", "1.234", 1},
        NumberCase{"TypingInsideKeepsTheCursorBehindTheDigit", kDecimal, "1234567←←←98", "123.498.567", 0},
        NumberCase{"BackspaceRegroups", kDecimal, "1234⌫", "123", 0}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

struct CellCase {
    const char* name;
    const char* keys;
    const char* shown;
    int beeps;
    // Defaults to true, so only the case of a whole number has to say otherwise.
    bool decimals = true;
};

class GridCellKeys : public testing::TestWithParam<CellCase> {};

// A cell of at most 5 characters, of a real number or of a whole one.
TEST_P(GridCellKeys, ShowsTheTextAndBeepsAtRefusedKeys)
{
    const CellCase& c = GetParam();
    Shown<ui::TextEdit> shown;
    // A grid cell is a plain text field with a key filter, not a NumberEdit, which is why its
    // digits are never grouped while typing.
    shown.field->setCharFilter(ui::numberCellKeys(5, c.decimals));
    expectTyped(shown.field, c.keys, c.shown, c.beeps);
}

// The comma counts towards the five characters: "1234," is full, so the 5 and the 6 beep. The
// limit applies to the text that would result, hence a key replacing a full selection is taken,
// "12345" becoming "9".
INSTANTIATE_TEST_SUITE_P(
    Cases, GridCellKeys,
    testing::Values(CellCase{"TypedDotBecomesComma", "12.5", "12,5", 0},
                    CellCase{"SecondCommaRefused", "1,2,3", "1,23", 1},
                    CellCase{"NoSign", "-1", "1", 1},
                    CellCase{"LettersAndSpacesRefused", "1a 2", "12", 2},
                    CellCase{"NoGroupingWhileTyping", "12345", "12345", 0},
                    CellCase{"NothingOnceTheCellIsFull", "1234,56", "1234,", 2},
                    CellCase{"BackspaceMakesRoom", "12345⌫6", "12346", 0},
                    CellCase{"AKeyReplacingTheWholeTextIsTaken", "12345▣9", "9", 0},
                    CellCase{"AWholeNumberCellTakesDigitsOnly", "1,2.3", "123", 2, false}),
    [](const testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

// Removing only the dot would achieve nothing, as regrouping would put it back. The key therefore
// takes the 1 in front of it, and the cursor ends at the start of "234.567".
TEST(NumberField, BackspaceBehindAGroupingDotDeletesTheDigitBeforeIt)
{
    Shown<ui::NumberEdit> shown(kDecimal);
    press(shown.field, QStringLiteral("1234567"));
    shown.field->setCursorPosition(2); // "1.|234.567"
    pressKey(shown.field, Qt::Key_Backspace);
    EXPECT_EQ(shown.field->text(), QStringLiteral("234.567"));
    EXPECT_EQ(shown.field->cursorPosition(), 0);
}

TEST(NumberField, PlainTextLeavesOutTheGrouping)
{
    Shown<ui::NumberEdit> shown(kDecimal);
    press(shown.field, QStringLiteral("-1234567,25"));
    EXPECT_EQ(shown.field->text(), QStringLiteral("-1.234.567,25"));
    // Only the grouping dots go; the minus and the decimal comma stay as shown.
    EXPECT_EQ(shown.field->plainText(), QStringLiteral("-1234567,25"));
    EXPECT_EQ(shown.field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// Shares its name with the enumeration ui::TextCase, so the latter needs its qualifier throughout.
struct TextCase {
    const char* name;
    ui::TextCase textCase;
    int maxLength;
    const char* keys;
    const char* shown;
    int beeps;
};

class TextFieldKeys : public testing::TestWithParam<TextCase> {};

TEST_P(TextFieldKeys, ShowsTheTextAndBeepsAtRefusedKeys)
{
    const TextCase& c = GetParam();
    Shown<ui::TextEdit> shown;
    shown.field->setTextCase(c.textCase);
    // Zero means that the case sets no limit; passed on, it would leave a field that takes no
    // character at all.
    if (c.maxLength > 0)
        shown.field->setMaxLength(c.maxLength);
    expectTyped(shown.field, c.keys, c.shown, c.beeps);
}

// The length is counted in characters, not bytes: the five accented letters kept take ten bytes in
// UTF-8, and only the sixth is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldKeys,
    testing::Values(
        TextCase{"UpperCase", ui::TextCase::Upper, 0, "via Roma 1, città", "VIA ROMA 1, CITTÀ", 0},
        TextCase{"LowerCase", ui::TextCase::Lower, 0, "Birra ÀMBRA", "birra àmbra", 0},
        // ÿ has its capital in Windows-1252, µ does not (and ß has none).
        TextCase{"UpperCaseStaysInWindows1252", ui::TextCase::Upper, 0, "ÿµß", "Ÿµß", 0},
        TextCase{"CharactersOutsideWindows1252Refused", ui::TextCase::AsTyped, 0, "a€bЖc✓", "a€bc", 2},
        TextCase{"MaximumLengthInCharacters", ui::TextCase::AsTyped, 5, "àèìòùé", "àèìòù", 1}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(TextField, CaseAndCharacterSetApplyToAssignedAndPastedText)
{
    Shown<ui::TextEdit> shown;
    shown.field->setTextCase(ui::TextCase::Upper);
    shown.field->setText(QStringLiteral("lotto b"));
    EXPECT_EQ(shown.field->text(), QStringLiteral("LOTTO B"));
    // Refused as a whole: the x would be acceptable alone, but it is not inserted without its
    // neighbour.
    shown.field->insert(QStringLiteral("xЖ"));
    EXPECT_EQ(shown.field->text(), QStringLiteral("LOTTO B"));

    // A paste with a character Windows-1252 lacks is refused whole, with the beep.
    BeepCounter beeps;
    QGuiApplication::clipboard()->setText(QStringLiteral("łukasz"));
    pressKey(shown.field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown.field->text(), QStringLiteral("LOTTO B"));
    EXPECT_EQ(beeps.count(), 1);
    QGuiApplication::clipboard()->setText(QStringLiteral(" uno"));
    pressKey(shown.field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown.field->text(), QStringLiteral("LOTTO B UNO"));
    // Still one: the accepted paste makes no sound. It goes in at the cursor, behind the existing
    // text, with its leading blank kept and its letters upper-cased.
    EXPECT_EQ(beeps.count(), 1);
}

// An empty date means that the field must report no day count, whether the mask is unfilled or the
// day does not exist.
struct DateCase {
    const char* name;
    const char* keys;
    const char* shown;
    std::optional<QDate> date;
};

class DateFieldKeys : public testing::TestWithParam<DateCase> {};

TEST_P(DateFieldKeys, ShowsTheMaskAndReadsTheDate)
{
    const DateCase& c = GetParam();
    Shown<ui::DateEdit> shown;
    // With everything selected, the first digit goes to the first place of the mask, wherever the
    // cursor stood after the focus.
    shown.field->selectAll();
    press(shown.field, QString::fromUtf8(c.keys));
    // For a QLineEdit with an input mask, text() leaves out the blanks; displayText() shows the
    // underscores too.
    EXPECT_EQ(shown.field->displayText(), QString::fromUtf8(c.shown));
    const std::optional<double> days = shown.field->dayCount();
    // Fatal on purpose: past this point a case with a date is sure to have a day count to
    // dereference.
    ASSERT_EQ(days.has_value(), c.date.has_value());
    if (c.date) {
        EXPECT_EQ(*days, files::dayCountFromDate(*c.date));
    }
}

// The mask checks digits, not the calendar: 31/02/2024 can be typed in full and is shown, but
// yields no day count.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateFieldKeys,
    testing::Values(
        DateCase{"Empty", "", "__/__/____", std::nullopt},
        DateCase{"DigitsFillTheMask", "01022024", "01/02/2024", QDate(2024, 2, 1)},
        DateCase{"LettersRefused", "0a1b022024", "01/02/2024", QDate(2024, 2, 1)},
        DateCase{"YearMissing", "0102", "01/02/____", std::nullopt},
        DateCase{"NoSuchDay", "31022024", "31/02/2024", std::nullopt}),
    [](const testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

// The fraction of a day count is the time of day. The field holds a date alone, so 45000.25 is
// read back as 45000.
TEST(DateField, ShowsADayCount)
{
    Shown<ui::DateEdit> shown;
    shown.field->setDayCount(45000.25);
    EXPECT_EQ(shown.field->text(), QStringLiteral("15/03/2023"));
    EXPECT_EQ(shown.field->dayCount(), 45000.0);
}

// A note: at most its length, Windows-1252 only, typed or pasted; Enter and Tab
// belong to the form, which moves on.
TEST(MemoField, RefusesWhatTheNoteCannotHoldAndLeavesEnterToTheForm)
{
    Shown<ui::MemoEdit> shown;
    shown.field->setMaxLength(6);
    BeepCounter beeps;
    press(shown.field, QStringLiteral("Birra€Ж bionda"));
    EXPECT_EQ(shown.field->text(), QStringLiteral("Birra€"));
    // "Birra€" fills the six places. The eight keys after it, the blank included, are each refused
    // with a beep.
    EXPECT_EQ(beeps.count(), 8);

    shown.field->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("Ж"));
    pressKey(shown.field, Qt::Key_V, Qt::ControlModifier);
    // Seven characters for six places: the paste is refused whole, not cut to fit. With the one
    // before it, that makes ten beeps.
    QGuiApplication::clipboard()->setText(QStringLiteral("1234567"));
    pressKey(shown.field, Qt::Key_V, Qt::ControlModifier);
    // The line break counts as a character, so this text fits exactly.
    QGuiApplication::clipboard()->setText(QStringLiteral("12345\n"));
    pressKey(shown.field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown.field->text(), QStringLiteral("12345\n"));
    EXPECT_EQ(beeps.count(), 10);

    pressKey(shown.field, Qt::Key_Return);
    pressKey(shown.field, Qt::Key_Tab);
    EXPECT_EQ(shown.field->text(), QStringLiteral("12345\n")) << "no line break and no tab typed";
}

// A pattern describes the whole text: a paste that holds a fitting part is
// refused all the same, a key that breaks the pattern is refused as the field
// says, and the field can always be emptied.
TEST(TextField, APatternHoldsForTheWholeTextTypedOrPasted)
{
    // Upper-casing comes before the pattern is tested, so a typed b passes as B although the
    // pattern has no small letters. The hyphen and the blank are dropped without a beep because of
    // the silent refusal.
    Shown<ui::TextEdit> shown;
    shown.field->setTextCase(ui::TextCase::Upper);
    shown.field->setPattern(QRegularExpression(QStringLiteral("[A-Z0-9]{1,20}")));
    shown.field->setRefusal(ui::Refusal::Silent);
    expectTyped(shown.field, "b-r 1", "BR1", 0);

    BeepCounter beeps;
    QGuiApplication::clipboard()->setText(QStringLiteral("B/R"));
    pressKey(shown.field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown.field->text(), QStringLiteral("BR1"));
    EXPECT_EQ(beeps.count(), 1) << "a refused paste is heard";

    // The pattern asks for at least one character, yet the last Backspace must work: empty text is
    // accepted apart from the pattern.
    expectTyped(shown.field, "⌫⌫⌫", "", 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("rist"));
    pressKey(shown.field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown.field->text(), QStringLiteral("RIST"));
}

// A box of digits for a number typed as it is stored: no grouping, no sign.
TEST(DigitsField, TakesDigitsOnlyUpToItsLength)
{
    QWidget form;
    ui::FieldColumn column(new QFormLayout(&form));
    ui::TextEdit* field = column.digits("DOUBL1", QStringLiteral("Codice"), 50, 3);
    form.show();
    BeepCounter beeps;
    // The minus, the dot, the comma and the letter are refused for what they are, then 4, 5 and 6
    // because three digits fill the box: seven beeps.
    press(field, QStringLiteral("-1.2,a3456"));
    EXPECT_EQ(field->text(), QStringLiteral("123"));
    EXPECT_EQ(beeps.count(), 7);
    EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(DigitsField, APasteThatIsNotAllDigitsIsRefused)
{
    QWidget form;
    ui::FieldColumn column(new QFormLayout(&form));
    ui::TextEdit* field = column.digits("DOUBL1", QStringLiteral("Codice"), 50, 5);
    form.show();
    field->setFocus();
    // Three characters fit the length of five, so the letter alone causes the refusal, and the
    // digits before it are not kept either.
    QGuiApplication::clipboard()->setText(QStringLiteral("12a"));
    pressKey(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(field->text().isEmpty());
    QGuiApplication::clipboard()->setText(QStringLiteral("123"));
    pressKey(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("123"));
}

} // namespace
