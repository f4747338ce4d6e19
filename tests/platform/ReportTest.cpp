/*
 * Checks a report's whole way from drawing to paper. A small sample job draws a list on a
 * ReportCanvas, and the tests look at the pages render() records, the PDF writePdf() makes, and
 * what preview() and print() do with their dialogs. Finished PDFs are read back through the
 * command line tools pdfinfo, pdftotext, pdffonts and pdfimages, so these and the Liberation fonts
 * must be installed. The canvas works in millimetres with texts placed by their baseline, while
 * pdftotext answers in points. Dialogs are answered by handlers put in a DialogScript before the
 * call that opens them. SampleList counts its drawings, which tells a replay of recorded pages
 * from a fresh run.
 */
#include "platform/files/FileError.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportJob.h"
#include "platform/report/ReportOutput.h"

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <cerrno>

using namespace report;

namespace {

// A list of numbered rows under a header with a logo, running over several
// pages; every page ends with "Pagina n di N" at its bottom right.
class SampleList : public ReportJob {
public:
    // The layout values are public because the tests work out the expected positions from them.
    static constexpr double Margin = 20;           // left and right
    static constexpr double HeaderLine = 35;       // print line above the first row
    static constexpr double BottomLimit = 25;      // rows stay this far above the page end
    // Must stay smaller than BottomLimit to keep the footer below the rows: on a portrait page the
    // last row's baseline is at 297 - 25 = 272 at the lowest, the footer's at 297 - 12 = 285.
    static constexpr double FooterFromBottom = 12; // baseline of the page number
    static constexpr double TitleY = 20;
    static constexpr QRectF Logo{Margin, 10, 30, 15};

    SampleList(int rows, QPageLayout::Orientation orientation)
        : m_rows(rows)
        , m_orientation(orientation)
    {
    }

    QPageLayout::Orientation orientation() const override { return m_orientation; }
    QString title() const override { return QStringLiteral("prova"); }

    // Breaks the pages itself: a page is closed with its footer before newPage(), and the next one
    // opened with its header before any row goes on it. With no rows at all, one page with header
    // and footer still comes out.
    void draw(ReportCanvas& c) override
    {
        // Counted on entry, so each call that makes the job draw adds one.
        ++runs;
        startPage(c);
        for (int row = 1; row <= m_rows; ++row) {
            // Asks whether the next row would still fit, before moving to it. In portrait a row
            // may reach 297 - 25 = 272, in landscape 210 - 25 = 185. The line height must be that
            // of the row font, which is why startPage() and endPage() both finish by setting it.
            if (c.lineY() + c.lineHeight() > c.pageHeight() - BottomLimit) {
                endPage(c);
                c.newPage();
                startPage(c);
            }
            // Moves down before printing, so the first row stands one line height below HeaderLine
            // and not on it.
            c.newLine();
            c.printLeft(Margin, QStringLiteral("Riga %1").arg(row));
            // The amount is ten times the row number, so row 7 ends in "70,00"; the ",00" ending
            // is how the tests tell amounts from other texts.
            c.printRight(right(c), QStringLiteral("%1,00").arg(row * 10));
        }
        // The loop closes only the pages it breaks away from; the last page gets its footer here.
        endPage(c);
    }

    // How many times draw() has run on this object.
    int runs = 0;

private:
    static double right(const ReportCanvas& c) { return c.pageWidth() - Margin; }

    // Puts the logo, the title and the rule on a page, then leaves the row font and the print line
    // ready for the first row.
    static void startPage(ReportCanvas& c)
    {
        QImage logo(60, 30, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        // drawImage() takes two corners, not a corner and a size: the logo goes from (20, 10) to
        // (50, 25).
        c.drawImage(Logo.left(), Logo.top(), Logo.right(), Logo.bottom(), logo);
        c.setFont(QStringLiteral("Arial"), 14);
        // Has to follow setFont(), which leaves the font plain.
        c.setBold(true);
        c.drawText(c.pageWidth() / 2, TitleY, QStringLiteral("Elenco di prova"), Align::Center);
        c.drawLine(Margin, HeaderLine - 5, right(c), HeaderLine - 5);
        c.setFont(QStringLiteral("Times New Roman"), 10);
        // Set last, and on every page, since the page break check counts from here.
        c.setLineY(HeaderLine);
    }

    // Writes the footer of the current page, so it has to run before newPage() while pageNumber()
    // is still that page's.
    static void endPage(ReportCanvas& c)
    {
        c.setFont(QStringLiteral("Arial"), 8);
        // The total is not known while drawing, so pageCountText() stands in its place and the
        // finished document shows the number, as in "Pagina 1 di 3".
        c.drawText(right(c), c.pageHeight() - FooterFromBottom,
                   QStringLiteral("Pagina %1 di ").arg(c.pageNumber()) + ReportCanvas::pageCountText(), Align::Right);
        c.setFont(QStringLiteral("Times New Roman"), 10);
    }

    int m_rows;
    QPageLayout::Orientation m_orientation;
};

// The rows have 297 - 35 - 25 = 237 mm on a portrait page and 210 - 35 - 25 = 150 mm on a
// landscape one. Several tests expect exactly three portrait pages, so a change to this number,
// the row font or the margins can break them.
constexpr int SampleRows = 130; // three portrait pages, four landscape ones

// The row labels in printing order; comparing whole lists catches a row lost, doubled or moved at
// a page break.
QStringList expectedRows()
{
    QStringList rows;
    for (int i = 1; i <= SampleRows; ++i)
        rows << QStringLiteral("Riga %1").arg(i);
    return rows;
}

// Runs a program to its end and returns what it wrote to standard output. A failure is recorded
// without stopping the test, and the empty result then goes on to the caller's own checks.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // False after 60 seconds without an end, and also when the program could not be started, for
    // instance because it is not installed.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One word of a PDF page, in points measured from the top left corner; yMax is the bottom of its
// box.
struct Word {
    double xMin;
    double xMax;
    double yMax;
    QString text;
};

// The words of a PDF with their boxes, in reading order (pdftotext -bbox).
QList<Word> pdfWords(const QString& path)
{
    // yMin is matched but not captured, so groups 1 to 4 are xMin, xMax, yMax and the text, in the
    // order of Word's fields.
    static const QRegularExpression wordPattern(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> words;
    auto matches = wordPattern.globalMatch(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    while (matches.hasNext()) {
        const auto m = matches.next();
        words.append({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4)});
    }
    return words;
}

// A point is 1/72 inch and an inch 25.4 mm: a width of 595 points gives 209.9 mm, A4 to within
// rounding.
double pointsToMillimetres(double points)
{
    return points * 25.4 / 72;
}

} // namespace

TEST(Report, RecordingKeepsEveryTextAtItsPlaceOnEveryPage)
{
    SampleList job(SampleRows, QPageLayout::Portrait);
    const ReportDocument document = render(job);

    ASSERT_EQ(document.pageCount(), 3);
    EXPECT_EQ(document.pageSize(), QSizeF(210, 297));
    // The font is given by family alone, so its default size has to equal the 10 points the rows
    // are drawn with.
    const double rowPitch = FontMetrics(ReportFont{QStringLiteral("Times New Roman")}).lineHeight();
    ASSERT_GT(rowPitch, 3.0);

    QStringList rows;
    for (int p = 0; p < document.pageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        const ReportPage& page = document.pages[p];

        const TextItem* title = page.findText(QStringLiteral("Elenco di prova"));
        ASSERT_NE(title, nullptr);
        // The middle of a 210 mm wide page.
        EXPECT_NEAR((title->left() + title->right()) / 2, 105, 1e-9);
        EXPECT_TRUE(title->font.bold);
        EXPECT_EQ(title->font.pointSize, 14);

        ASSERT_EQ(page.images().size(), 1);
        EXPECT_EQ(page.images()[0].rect, SampleList::Logo);
        EXPECT_EQ(page.images()[0].image.size(), QSize(60, 30));

        // The page count is filled in, and the text is measured and aligned as the number.
        const TextItem* footer = page.findText(QStringLiteral("Pagina %1 di 3").arg(p + 1));
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->align, Align::Right);
        EXPECT_NEAR(footer->right(), 190, 1e-9);
        EXPECT_EQ(footer->pos.y(), 297 - SampleList::FooterFromBottom);
        // A width measured with the placeholder still in the text would differ here and push the
        // right-aligned footer off its edge.
        EXPECT_DOUBLE_EQ(footer->width, FontMetrics(footer->font).width(footer->text));
        EXPECT_EQ(footer->font.family, QStringLiteral("Arial"));
        EXPECT_EQ(footer->font.pointSize, 8);
        EXPECT_FALSE(footer->font.bold) << "setting a font leaves it plain";

        // Starts again on each page at the header line, so the first row's distance is checked
        // like the others.
        double previousY = SampleList::HeaderLine;
        for (const TextItem& text : page.texts()) {
            if (text.text.startsWith(QStringLiteral("Riga "))) {
                rows << text.text;
                EXPECT_EQ(text.align, Align::Left);
                EXPECT_EQ(text.pos.x(), SampleList::Margin);
                EXPECT_NEAR(text.pos.y() - previousY, rowPitch, 1e-9) << text.text.toStdString();
                EXPECT_LE(text.pos.y(), 297 - SampleList::BottomLimit);
                previousY = text.pos.y();
            } else if (text.text.endsWith(QStringLiteral(",00"))) {
                EXPECT_NEAR(text.right(), 190, 1e-9) << text.text.toStdString();
            }
        }
    }
    EXPECT_EQ(rows, expectedRows()) << "every row once, in order, across the pages";
    EXPECT_EQ(job.runs, 1);
}

TEST(Report, PdfHoldsThePagesAsDrawn)
{
    struct Case {
        const char* name;
        QPageLayout::Orientation orientation;
        // Either spelling is accepted, whole points or exact ones.
        QStringList pageSizes; // Qt rounds the media box to whole points
        double pageWidth;
    };
    const Case cases[] = {
        {"portrait", QPageLayout::Portrait, {QStringLiteral("595 x 842"), QStringLiteral("595.28 x 841.89")}, 210},
        {"landscape", QPageLayout::Landscape, {QStringLiteral("842 x 595"), QStringLiteral("841.89 x 595.28")}, 297},
    };
    TempFolder tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleList job(SampleRows, c.orientation);
        // render() supplies the page count that the written PDF is held against; writePdf() then
        // draws the job anew.
        const int pages = render(job).pageCount();
        const QString pdf = tmp.file(QStringLiteral("%1.PDF").arg(QLatin1String(c.name)));
        writePdf(job, pdf);

        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        // The line end after the number keeps an expected 3 from matching 30.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+(.*) pts")).match(info);
        EXPECT_TRUE(c.pageSizes.contains(size.captured(1))) << info.toStdString();

        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // pdftotext ends each page with a form feed, the last one too, so the empty piece after it
        // is skipped.
        const QStringList pageTexts = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(pageTexts.size(), pages);
        for (int p = 0; p < pages; ++p) {
            EXPECT_TRUE(pageTexts[p].contains(QStringLiteral("Elenco di prova")));
            EXPECT_TRUE(pageTexts[p].contains(QStringLiteral("Pagina %1 di %2").arg(p + 1).arg(pages))) << p + 1;
        }
        QStringList rows;
        auto found = QRegularExpression(QStringLiteral("Riga \\d+")).globalMatch(text);
        while (found.hasNext())
            rows << found.next().captured();
        EXPECT_EQ(rows, expectedRows());

        // Millimetres land where they should: rows start at the margin, the title
        // stands in the middle, the page number ends at the right edge and stands
        // on its baseline, only the descent hanging below.
        const double rightEdge = c.pageWidth - SampleList::Margin;
        // 297 - 12 = 285 in portrait, 210 - 12 = 198 in landscape.
        const double footerBaseline = a4Size(c.orientation).height() - SampleList::FooterFromBottom;
        const QList<Word> words = pdfWords(pdf);
        ASSERT_GE(words.size(), 4);
        int footers = 0;
        // Looks at up to four words at once, the length of "Pagina n di N"; stopping three short
        // of the end still takes in a footer made of the last four words.
        for (qsizetype i = 0; i + 3 < words.size(); ++i) {
            // The second word is compared whole, so "Riga 10" does not count as row 1.
            if (words[i].text == QStringLiteral("Riga") && words[i + 1].text == QStringLiteral("1")) {
                EXPECT_NEAR(pointsToMillimetres(words[i].xMin), SampleList::Margin, 0.2);
            }
            if (words[i].text == QStringLiteral("Pagina") && words[i + 2].text == QStringLiteral("di")) {
                ++footers;
                EXPECT_NEAR(pointsToMillimetres(words[i + 3].xMax), rightEdge, 0.2);
                // The box reaches below the baseline by the descent, which for 8 point type is
                // less than a millimetre.
                EXPECT_GT(pointsToMillimetres(words[i].yMax), footerBaseline);
                EXPECT_LT(pointsToMillimetres(words[i].yMax), footerBaseline + 1);
            }
            if (words[i].text == QStringLiteral("Elenco") && words[i + 2].text == QStringLiteral("prova")) {
                // The title is three words, so its middle lies between the left of the first and
                // the right of the third.
                EXPECT_NEAR(pointsToMillimetres(words[i].xMin + words[i + 2].xMax) / 2, c.pageWidth / 2, 0.2);
            }
        }
        EXPECT_EQ(footers, pages);

        const QString fonts = runTool(QStringLiteral("pdffonts"), {pdf});
        // The bold title and the rows were asked for as Arial and Times New Roman; the PDF must
        // carry their Liberation counterparts.
        EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSans-Bold"))) << fonts.toStdString();
        EXPECT_TRUE(fonts.contains(QStringLiteral("LiberationSerif"))) << fonts.toStdString();
        const QString images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        // The list has one line for each image used on a page, so one logo per page gives as many
        // as there are pages.
        EXPECT_EQ(images.count(QStringLiteral(" image ")), pages) << images.toStdString();
    }
}

TEST(Report, PdfThatCannotBeCreatedIsAnError)
{
    TempFolder tmp;
    SampleList job(3, QPageLayout::Portrait);
    // The folder MANCANTE is never created, so opening the file fails with ENOENT.
    const QString pdf = tmp.file(QStringLiteral("MANCANTE/ELENCO.PDF"));
    try {
        writePdf(job, pdf);
        // Reached only if writePdf() returned normally; it ends the test here.
        FAIL() << "no error";
    } catch (const files::FileError& e) {
        EXPECT_EQ(e.path(), pdf);
        EXPECT_EQ(e.systemError(), ENOENT);
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(Report, PreviewOpensMaximisedAtItsZoomAndShowsEveryPage)
{
    struct Case {
        const char* name;
        PreviewZoom zoom;
        QPrintPreviewWidget::ZoomMode mode;
        double factor; // checked for a custom zoom
    };
    const Case cases[] = {
        {"page width", PreviewZoom::pageWidth(), QPrintPreviewWidget::FitToWidth, 0},
        {"stored zoom", PreviewZoom::percent(150), QPrintPreviewWidget::CustomZoom, 1.5},
        {"below the smallest", PreviewZoom::percent(0), QPrintPreviewWidget::CustomZoom, 0.1},
        {"above the largest", PreviewZoom::percent(500), QPrintPreviewWidget::CustomZoom, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleList job(SampleRows, QPageLayout::Portrait);
        DialogScript script;
        // Put in place before preview() is called, because it runs while that dialog is open.
        script.then<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            auto* view = d.findChild<QPrintPreviewWidget*>();
            if (view) {
                EXPECT_EQ(view->pageCount(), 3);
                EXPECT_EQ(view->zoomMode(), c.mode);
                if (c.mode == QPrintPreviewWidget::CustomZoom) {
                    EXPECT_DOUBLE_EQ(view->zoomFactor(), c.factor);
                }
                // Makes the widget ask for its pages again. The count must stay at 3, and the
                // check on runs below shows that the job was not drawn a second time.
                view->updatePreview(); // as when the user prints from it
                EXPECT_EQ(view->pageCount(), 3);
            } else {
                ADD_FAILURE() << "no preview widget";
            }
            EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
            d.reject();
        });
        preview(job, c.zoom);
        EXPECT_EQ(job.runs, 1) << "repaints replay the recorded pages";
    }
}

// The preview's window names the report, in the dialog's own words; the print
// job, which the printer's queue and the PDF show, keeps its title.
TEST(Report, ThePreviewWindowNamesTheReportAndThePrintJobKeepsItsTitle)
{
    class Named : public SampleList {
    public:
        Named(QString title, QString name)
            : SampleList(1, QPageLayout::Portrait)
            , m_title(std::move(title))
            , m_name(std::move(name))
        {
        }
        QString title() const override { return m_title; }
        // Only a null name falls back to the job's default; an empty one that is not null would be
        // used as it is.
        QString previewTitle() const override { return m_name.isNull() ? SampleList::previewTitle() : m_name; }

    private:
        QString m_title;
        QString m_name;
    };
    struct Case {
        const char* name;
        QString title;
        QString previewTitle; // null: the job's default
        QString window;
    };
    const Case cases[] = {
        {"named", QStringLiteral("SCHEDA PERSONALE"), QStringLiteral("Registro fatture"),
         QStringLiteral("Print Preview: Registro fatture")},
        {"named after its print job", QStringLiteral("Riepilogo IVA"), QString(),
         QStringLiteral("Print Preview: Riepilogo IVA")},
        {"nameless", QString(), QString(), QStringLiteral("Print Preview")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Named job(c.title, c.previewTitle);
        DialogScript script;
        script.then<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            EXPECT_EQ(d.windowTitle(), c.window);
            // The window's caption must not leak into the document name: in the first case the two
            // differ.
            EXPECT_EQ(d.printer()->docName(), c.title);
            d.reject();
        });
        preview(job);
    }
}

// A preview that offers a PDF writes the pages it shows where the user says; one
// that cannot be written is told and leaves no file; a preview that does not offer
// it has no such button.
TEST(Report, PreviewOffersItsPagesAsAPdfFileWhenAsked)
{
    TempFolder tmp;
    struct Case {
        const char* name;
        PdfFromPreview offer;
        QString path; // empty: no button expected
        bool written;
    };
    const Case cases[] = {
        {"written", PdfFromPreview::Offered, tmp.file(QStringLiteral("REGISTRO.pdf")), true},
        {"folder missing", PdfFromPreview::Offered, tmp.file(QStringLiteral("MANCANTE/REGISTRO.pdf")), false},
        {"not offered", PdfFromPreview::NotOffered, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleList job(SampleRows, QPageLayout::Portrait);
        MessageScript messages;
        // The failing case brings up a message no handler was written for; its text is read back
        // after the preview has closed.
        messages.allowUnscripted();
        DialogScript script;
        script.then<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            auto* save = d.findChild<QAction*>(QStringLiteral("SalvaPdf"));
            if (c.path.isEmpty()) {
                EXPECT_EQ(save, nullptr);
            } else if (save) {
                EXPECT_EQ(save->text(), QStringLiteral("Salva PDF"));
                // Added from inside the preview's handler, before the button is triggered, because
                // the trigger is what opens the file dialog.
                script.then<QFileDialog>([&](QFileDialog& f) {
                    EXPECT_EQ(f.objectName(), QStringLiteral("SalvaPdf"));
                    EXPECT_EQ(f.acceptMode(), QFileDialog::AcceptSave);
                    f.selectFile(c.path);
                    // done() is protected in QFileDialog but public in QDialog, hence the cast;
                    // the call is virtual and still reaches the file dialog's own version. It
                    // closes the dialog as accepted without going through accept().
                    static_cast<QDialog&>(f).done(QDialog::Accepted);
                });
                save->trigger();
            } else {
                ADD_FAILURE() << "no button to save the PDF";
            }
            d.reject();
        });
        preview(job, PreviewZoom::pageWidth(), c.offer);
        // Holds for all three cases: saving replays the recorded pages and does not draw the job
        // again.
        EXPECT_EQ(job.runs, 1) << "the file holds the pages shown";
        if (!c.path.isEmpty()) {
            EXPECT_EQ(QFile::exists(c.path), c.written);
        }
        if (c.written) {
            const QString text = runTool(QStringLiteral("pdftotext"), {c.path, QStringLiteral("-")});
            EXPECT_TRUE(text.contains(QStringLiteral("Elenco di prova"))) << text.toStdString();
            EXPECT_TRUE(messages.texts().isEmpty());
        } else if (!c.path.isEmpty()) {
            // Exactly one message, and only its beginning is compared, as the rest gives the
            // reason of the failure.
            ASSERT_EQ(messages.texts().size(), 1);
            EXPECT_TRUE(messages.texts().front().startsWith(QStringLiteral("Il file PDF non è stato salvato: ")))
                << messages.texts().front().toStdString();
        }
    }
}

TEST(Report, PrintGoesToThePrinterChosenInTheDialog)
{
    TempFolder tmp;
    const QString file = tmp.file(QStringLiteral("STAMPA.PDF"));
    SampleList job(SampleRows, QPageLayout::Landscape);
    DialogScript script;
    // The two handlers answer the two print() calls below in this order: the first cancels, the
    // second prints.
    script.then<QPrintDialog>([](QPrintDialog& d) {
        EXPECT_EQ(d.printer()->pageLayout().orientation(), QPageLayout::Landscape);
        d.reject();
    });
    // The user picks Qt's own print-to-file printer and types the file name.
    script.then<QPrintDialog>([&](QPrintDialog& d) {
        // Both fields are found by the object names they have inside Qt's own print dialog.
        auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = d.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(printers && fileName);
        const int toFile = printers->findText(QStringLiteral("Print to File (PDF)"));
        ASSERT_GE(toFile, 0);
        printers->setCurrentIndex(toFile);
        fileName->setText(file);
        d.accept();
    });

    EXPECT_FALSE(print(job));
    EXPECT_EQ(job.runs, 0) << "a cancelled dialog draws nothing";

    EXPECT_TRUE(print(job));
    // Has to come before the render(job) below, which draws the job once more.
    EXPECT_EQ(job.runs, 1);
    const QString info = runTool(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(render(job).pageCount()))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+(842 x 595|841.89 x 595.28) pts"))))
        << info.toStdString();
}

TEST(Report, WindowsFontNamesResolveToMetricCompatibleFonts)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "Liberation Sans"},
        {"TIMES NEW ROMAN", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& [name, expected] : cases) {
        const ReportFont font{QString::fromLatin1(name)};
        // QFontInfo tells the font really used, where QFont would only repeat the name asked for.
        EXPECT_EQ(QFontInfo(font.toQFont()).family(), QString::fromLatin1(expected)) << name;
    }
}

TEST(Report, AscentAndDescentMakeTheTextHeight)
{
    const ReportFont fonts[] = {
        {QStringLiteral("Arial"), 8},
        {QStringLiteral("Times New Roman"), 12, true},
        {QStringLiteral("Courier New"), 12},
    };
    for (const ReportFont& font : fonts) {
        SCOPED_TRACE(font.family.toStdString());
        const FontMetrics metrics(font);
        EXPECT_GT(metrics.descent(), 0);
        // A loose proportion that would fail if the two values were swapped.
        EXPECT_GT(metrics.ascent(), 2 * metrics.descent());
        EXPECT_NEAR(metrics.ascent() + metrics.descent(), metrics.height(), 1e-9);

        ReportCanvas canvas(QPageLayout::Portrait, QString());
        canvas.setFont(font);
        EXPECT_DOUBLE_EQ(canvas.textAscent(), metrics.ascent());
        // Twice the size, twice the ascent, to a dot or so of the measuring device.
        canvas.setFontSize(2 * font.pointSize);
        EXPECT_NEAR(canvas.textAscent(), 2 * metrics.ascent(), 0.05);
    }
}

// Texts placed by their top, as a list is laid out: in the PDF the top of each
// word's box is where the text was meant to start.
TEST(Report, TextDrawnAtItsTopPlusTheAscentStartsAtThatTop)
{
    // Draws one word in three fonts and sizes, with tops at 30, 70 and 110 mm.
    class Tops : public ReportJob {
    public:
        QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
        void draw(ReportCanvas& c) override
        {
            const std::pair<const char*, double> fonts[] = {{"Courier New", 12}, {"Arial", 20}, {"Times New Roman", 9}};
            double top = 30;
            for (const auto& [family, size] : fonts) {
                c.setFont(QString::fromLatin1(family), size);
                // drawText() places the baseline, so the ascent is added to get there from the
                // top. The font must already be set, because textAscent() is that of the current
                // one.
                c.drawText(20, top + c.textAscent(), QStringLiteral("Cima"));
                top += 40;
            }
        }
    } job;
    TempFolder tmp;
    const QString pdf = tmp.file(QStringLiteral("CIME.PDF"));
    writePdf(job, pdf);
    // Captures yMin, the top of the box, which pdfWords() leaves out, and matches only the word
    // drawn here.
    static const QRegularExpression wordPattern(
        QStringLiteral(R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">Cima</word>)re"));
    QList<double> tops;
    auto matches = wordPattern.globalMatch(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    while (matches.hasNext())
        tops << pointsToMillimetres(matches.next().captured(1).toDouble());
    // Must stop the test if a word is missing, since the lines below index the list.
    ASSERT_EQ(tops.size(), 3);
    EXPECT_NEAR(tops[0], 30, 0.2);
    EXPECT_NEAR(tops[1], 70, 0.2);
    EXPECT_NEAR(tops[2], 110, 0.2);
}
