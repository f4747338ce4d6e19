/*
 * Checks how text is broken into lines and how a font size is chosen so that text fits a width.
 * Most cases use a font of equal character widths and give widths as a number of characters at 10
 * points, so the expected lines and sizes can be worked out by counting. Arial comes in where the
 * measuring itself is tested. Wrapping is checked first, from a canvas and from a font given by
 * itself, then shrinking to one line and shrinking to a number of lines, which relies on the same
 * breaking rules.
 */
#include "platform/report/ReportCanvas.h"
#include "platform/report/TextFit.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// Courier New: every character as wide as the next, and as wide as its size.
const QString Mono = QStringLiteral("Courier New");

double characterWidth(double pointSize)
{
    return FontMetrics(ReportFont{Mono, pointSize}).width(QStringLiteral("M"));
}

// Room for this many characters at 10 points and not one more.
double characters(int count)
{
    // The quarter of a character absorbs rounding without letting one more in: for 4 the room is
    // 4.25 characters. For 0 it is a quarter, narrower than any character but not zero.
    return (count + 0.25) * characterWidth(10);
}

ReportCanvas canvasIn(const QString& family, double pointSize)
{
    ReportCanvas canvas(QPageLayout::Portrait, QString());
    canvas.setFont(family, pointSize);
    return canvas;
}

TEST(TextFit, WrapBreaksAtBlanksIntoLinesOfTheWidth)
{
    struct Case {
        const char* name;
        QString text;
        int width; // characters at 10 points
        QStringList lines;
        LongWords longWords = LongWords::Broken;
    };
    // In the second case 14 characters hold "BIRRA CHIARA" (12) but not "BIRRA CHIARA DOPPIO"
    // (19), so the break falls at the blank between. In the case with line feeds, the last one
    // ends its line and adds no empty line after it.
    const Case cases[] = {
        {"fits whole", QStringLiteral("BIRRA CHIARA"), 20, {QStringLiteral("BIRRA CHIARA")}},
        {"breaks at the last blank that fits", QStringLiteral("BIRRA CHIARA DOPPIO MALTO"), 14,
         {QStringLiteral("BIRRA CHIARA"), QStringLiteral("DOPPIO MALTO")}},
        {"a line exactly as wide", QStringLiteral("ABCD EFGH"), 4, {QStringLiteral("ABCD"), QStringLiteral("EFGH")}},
        {"blanks inside a line kept, those of a break dropped", QStringLiteral("A  B    C"), 4,
         {QStringLiteral("A  B"), QStringLiteral("C")}},
        {"leading blanks kept", QStringLiteral("  AB CD"), 5, {QStringLiteral("  AB"), QStringLiteral("CD")}},
        {"trailing blanks dropped", QStringLiteral("AB   "), 10, {QStringLiteral("AB")}},
        {"a word wider than the line is broken where it reaches the width", QStringLiteral("AB CDEFGHIJK"), 4,
         {QStringLiteral("AB"), QStringLiteral("CDEF"), QStringLiteral("GHIJ"), QStringLiteral("K")}},
        {"a word wider than the line kept whole on a line of its own", QStringLiteral("AB CDEFGHIJK L"), 4,
         {QStringLiteral("AB"), QStringLiteral("CDEFGHIJK"), QStringLiteral("L")}, LongWords::KeptWhole},
        {"line feeds break, an empty paragraph is an empty line", QStringLiteral("AB\r\n\nCD EF\n"), 10,
         {QStringLiteral("AB"), QString(), QStringLiteral("CD EF")}},
        {"narrower than a character: one a line", QStringLiteral("ABC"), 0,
         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {"blanks only", QStringLiteral("   "), 10, {QString()}},
        {"empty text, no lines", QString(), 10, {}},
    };
    const ReportCanvas canvas = canvasIn(Mono, 10);
    for (const Case& c : cases)
        EXPECT_EQ(wrapText(canvas, c.text, characters(c.width), c.longWords), c.lines) << c.name;
}

TEST(TextFit, WrapMeasuresInTheCanvasFont)
{
    const QString text = QStringLiteral("Birra chiara doppio malto");
    const ReportCanvas regular = canvasIn(QStringLiteral("Arial"), 10);
    // The room is exactly the width of the text in regular type at 10 points, with nothing to
    // spare, so bold type or one point more must push a word to a second line.
    const double width = regular.textWidth(text);
    EXPECT_EQ(wrapText(regular, text, width).size(), 1);

    ReportCanvas bold = canvasIn(QStringLiteral("Arial"), 10);
    bold.setBold(true);
    EXPECT_EQ(wrapText(bold, text, width).size(), 2);
    ReportCanvas larger = canvasIn(QStringLiteral("Arial"), 11);
    EXPECT_EQ(wrapText(larger, text, width).size(), 2);
}

// A text box of a form: its width and its font in screen pixels, the text
// broken as the report would break it in that font, whatever the canvas holds.
TEST(TextFit, WrapInAFontOfItsOwnBreaksAsAFormsTextBox)
{
    // A screen has 96 pixels to the inch and a point is 1/72 of an inch: 12 * 72 / 96 = 9.
    EXPECT_EQ(screenPixelsToPoints(12), 9);
    EXPECT_DOUBLE_EQ(screenPixelsToMillimetres(96), MillimetresPerInch);

    const ReportFont box{Mono, screenPixelsToPoints(40.0 / 3)}; // 10 points
    const QString text = QStringLiteral("BIRRA CHIARA DOPPIO MALTO");
    EXPECT_EQ(wrapText(box, text, characters(14)), (QStringList{QStringLiteral("BIRRA CHIARA"), QStringLiteral("DOPPIO MALTO")}));
    const ReportCanvas canvas = canvasIn(Mono, 10);
    // The canvas is set to the same font as the box, so both forms of the function must agree,
    // with a width of one word, of two words and of the whole text.
    for (const double width : {characters(4), characters(12), characters(30)})
        EXPECT_EQ(wrapText(box, text, width), wrapText(canvas, text, width));
}

TEST(TextFit, ShrinkTakesTheLargestSizeAtWhichTheTextFits)
{
    struct Case {
        const char* name;
        int width; // characters at 10 points
        FontSizes sizes;
        double pointSize;
        bool fits;
    };
    // Ten characters.
    const QString text = QStringLiteral("ABCDE FGHI");
    // The sizes are the largest, the smallest and the step, which is one point when left out. Ten
    // characters at size s need as much room as s characters at 10 points. With room for 8.25,
    // sizes 10 and 9 fail and 8 fits. From 10.5 down to 4 with room for 4.25, the steps reach 4.5,
    // which fails, and would then pass below 4, so 4 itself is tried and fits.
    const Case cases[] = {
        {"fits at the largest size", 10, {10, 4}, 10, true},
        {"the largest may exceed the canvas size", 12, {11, 4}, 11, true},
        {"one point at a time", 8, {10, 4}, 8, true},
        {"half a point at a time", 8, {9.5, 4.5, 0.5}, 8, true},
        {"at the smallest size the text still does not fit", 3, {10, 4}, 4, false},
        {"the smallest size is tried even off the steps", 4, {10.5, 4}, 4, true},
        {"without a step, the largest and then the smallest", 8, {10, 4, 0}, 4, true},
    };
    // The canvas size, 9, is not the expected result of any case, so a function that used it in
    // place of the sizes given would show.
    ReportCanvas canvas = canvasIn(Mono, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FittedText fitted = shrinkToWidth(canvas, text, characters(c.width), c.sizes);
        EXPECT_EQ(fitted.pointSize, c.pointSize);
        EXPECT_EQ(fitted.fits, c.fits);
        EXPECT_EQ(fitted.lines, QStringList{text}) << "never wrapped, never cut";
        EXPECT_EQ(canvas.font().pointSize, 9) << "the canvas keeps its font";
    }
    // No quarter of a character is added here: the width equals that of the text at 8 points, so
    // the comparison must accept equality.
    const double exactly = FontMetrics(ReportFont{Mono, 8}).width(text);
    EXPECT_EQ(shrinkToWidth(canvas, text, exactly, {10, 4}).pointSize, 8) << "a text exactly as wide fits";
}

TEST(TextFit, ShrinkToLinesTakesTheLargestSizeWithinTheLines)
{
    // At 10, 9 and 8 points three lines of the width, at 7 points two.
    const QString text = QStringLiteral("AAAA BBBB CCCC DDDD EEEE");
    const double width = characters(10);
    const ReportCanvas canvas = canvasIn(Mono, 10);

    const FittedText inTwo = shrinkToLines(canvas, text, width, 2, {10, 4});
    EXPECT_TRUE(inTwo.fits);
    EXPECT_EQ(inTwo.pointSize, 7);
    // The room is 10.25 characters at 10 points, so about 14.6 at 7, enough for three words (14).
    // At 8 points it is about 12.8, which takes only two words a line and leaves five words on
    // three lines.
    EXPECT_EQ(inTwo.lines, (QStringList{QStringLiteral("AAAA BBBB CCCC"), QStringLiteral("DDDD EEEE")}));

    const FittedText inThree = shrinkToLines(canvas, text, width, 3, {10, 4});
    EXPECT_TRUE(inThree.fits);
    EXPECT_EQ(inThree.pointSize, 10);
    EXPECT_EQ(inThree.lines.size(), 3);

    // Not even the smallest size takes two lines: every line is there, at that size.
    const FittedText overflowing = shrinkToLines(canvas, text, width, 2, {10, 8});
    EXPECT_FALSE(overflowing.fits);
    EXPECT_EQ(overflowing.pointSize, 8);
    // Each break dropped one blank, so joining the lines with blanks must give back the text: what
    // does not fit is still returned in full.
    EXPECT_EQ(overflowing.lines.join(QLatin1Char(' ')), text);
    EXPECT_EQ(overflowing.lines.size(), 3);
}

} // namespace
