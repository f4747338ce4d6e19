/*
 * Runs a report's drawing into a recorded document and hands that to the preview, a printer or a
 * PDF file. Each route goes through render(), and paintDocument() then replays the recording on
 * the device, so the job itself never touches a device. Drawing comes before painting, which is
 * why an exception from the job leaves no output behind. Failures of the device or the file travel
 * as FileError, except in the preview's save button, which shows them in a message.
 */
#include "ReportOutput.h"

#include "ReportCanvas.h"
#include "ReportJob.h"
#include "ReportPainter.h"

#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>

namespace report {

namespace {

// The same resolution that ReportFont.cpp measures fonts at.
constexpr int PdfDpi = 1200;
constexpr double SmallestZoomPercent = 10;
constexpr double LargestZoomPercent = 200;

void setUpPrinter(QPrinter& printer, QPageLayout::Orientation orientation, const QString& title)
{
    // Full page puts the origin at the sheet's corner, where the canvas counts its millimetres
    // from, instead of at the printable area.
    printer.setFullPage(true);
    printer.setPageLayout(a4Layout(orientation));
    printer.setDocName(title);
}

void applyZoom(QPrintPreviewDialog& dialog, PreviewZoom zoom)
{
    // The dialog gives no direct access to its view, so it is looked up among the children;
    // without it the dialog keeps its own zoom.
    auto* view = dialog.findChild<QPrintPreviewWidget*>();
    if (!view)
        return;
    if (zoom.fitsWidth())
        view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    else
        view->setZoomFactor(zoom.factor());
}

// The pages as a PDF file; an existing file is replaced.
void writeDocumentPdf(const ReportDocument& document, const QString& path)
{
    const QString target = files::resolveCase(path);
    // Opened by descriptor so that a failure still has its errno to report. O_TRUNC empties an
    // existing file here, before any page is painted.
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        files::throwErrno(target, QStringLiteral("create"));
    QFile file;
    // The file now owns the descriptor and closes it on every way out, the throws below included.
    file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    {
        // The writer lives in its own block so that it is gone before the flush and error check
        // below, and can add nothing after them.
        QPdfWriter writer(&file);
        writer.setResolution(PdfDpi);
        writer.setPageLayout(a4Layout(document.orientation));
        writer.setTitle(document.title);
        // The painter reports only success or failure, so EIO stands in for an error number.
        if (!paintDocument(document, writer))
            throw files::FileError(target, QStringLiteral("write"), EIO, QStringLiteral("impossibile disegnare le pagine"));
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        throw files::FileError(target, QStringLiteral("write"), EIO);
    file.close();
}

// Asks where the previewed pages go and writes them there; a file half written
// is removed.
void savePdf(QWidget* parent, const ReportDocument& document)
{
    QFileDialog dialog(parent, QStringLiteral("Salva in PDF"));
    dialog.setObjectName(QStringLiteral("SalvaPdf"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (ui::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    try {
        writeDocumentPdf(document, path);
    } catch (const files::FileError& e) {
        // The path is resolved as the writer resolved it, so the file removed is the one it was
        // writing. The error ends here in a message, because this runs from a button's slot and
        // must not throw through Qt's event loop.
        QFile::remove(files::resolveCase(path));
        ui::information(QStringLiteral("Il file PDF non è stato salvato: ") + e.path() + QStringLiteral("\n")
                        + e.reason());
    }
}

} // namespace

PreviewZoom::PreviewZoom(bool fitsWidth, double factor)
    : m_fitsWidth(fitsWidth)
    , m_factor(factor)
{
}

PreviewZoom PreviewZoom::pageWidth()
{
    return PreviewZoom(true, 1);
}

PreviewZoom PreviewZoom::percent(double value)
{
    // 500 becomes a factor of 2.0, and 5 becomes 0.1.
    return PreviewZoom(false, std::clamp(value, SmallestZoomPercent, LargestZoomPercent) / 100);
}

ReportDocument render(ReportJob& job)
{
    // Orientation and title are read before drawing starts; the document is taken only after
    // draw() has returned, when the page count is known.
    ReportCanvas canvas(job.orientation(), job.title());
    job.draw(canvas);
    return canvas.takeDocument();
}

void preview(ReportJob& job, PreviewZoom zoom, PdfFromPreview pdf)
{
    // Declared before the dialog, so it outlives the dialog's connections, which hold it by
    // reference.
    const ReportDocument document = render(job);
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, document.orientation, document.title);
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    // The window names the report, in the dialog's own words; the print job
    // keeps its title.
    const QString name = job.previewTitle();
    dialog.setWindowTitle(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview")
                          + (name.isEmpty() ? QString() : QStringLiteral(": ") + name));
    // The preview repaints, and prints, from the recorded pages: the job runs once.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&document](QPrinter* target) { paintDocument(document, *target); });
    applyZoom(dialog, zoom);
    if (pdf == PdfFromPreview::Offered) {
        if (auto* toolbar = dialog.findChild<QToolBar*>()) {
            QAction* save = toolbar->addAction(QStringLiteral("Salva PDF"));
            save->setObjectName(QStringLiteral("SalvaPdf"));
            QObject::connect(save, &QAction::triggered, &dialog, [&dialog, &document] { savePdf(&dialog, document); });
        }
    }
    // The whole screen also where no window manager maximises windows.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.setGeometry(screen->availableGeometry());
    dialog.setWindowState(Qt::WindowMaximized);
    ui::execModal(dialog);
}

bool print(ReportJob& job)
{
    // The job is asked for its orientation and title before the dialog opens, but drawn only once
    // the user has accepted.
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, job.orientation(), job.title());
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (ui::execModal(dialog) != QDialog::Accepted)
        return false;
    const ReportDocument document = render(job);
    if (!paintDocument(document, printer)) {
        // The error names the output file when the user prints to one, otherwise the printer.
        const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        throw files::FileError(target, QStringLiteral("print"), EIO, QStringLiteral("impossibile avviare la stampante"));
    }
    return true;
}

void writePdf(ReportJob& job, const QString& path)
{
    // The job is drawn before the file is opened, so a job that throws leaves an existing file as
    // it was.
    writeDocumentPdf(render(job), path);
}

} // namespace report
