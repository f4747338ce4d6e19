#pragma once

// Where a report's pages go: the preview, a printer, a PDF file, or the recording
// a test reads. Called once a report is made. Example to copy: the preview of
// core/URICERCA_PERIODO.cpp.

#include "ReportDocument.h"

#include <QString>

namespace report {

class ReportJob;

// The zoom the preview opens at.
class PreviewZoom {
public:
    // The page's width fills the window.
    static PreviewZoom pageWidth();
    // A factor in per cent; the preview shows at least 10 % and at most 200 %.
    static PreviewZoom percent(double value);

    bool fitsWidth() const { return m_fitsWidth; }
    // 1.0 is 100 %; meaningful when not fitting the width.
    double factor() const { return m_factor; }

private:
    PreviewZoom(bool fitsWidth, double factor);
    bool m_fitsWidth;
    double m_factor;
};

// Where a job's pages go. Each runs the job's drawing once, before any page goes
// out: a failure of the job (a FileError of a file it reads) leaves no half-made
// preview, printout or file.

// The recording: every page with what was drawn on it, for tests.
ReportDocument render(ReportJob& job);

// Whether the preview also saves its pages as a PDF file: a "Salva PDF" button
// beside the printer's asks where (a file dialog named "SalvaPdf") and writes
// the pages shown; a file that cannot be written is told and nothing is left.
enum class PdfFromPreview { NotOffered, Offered };

// A maximised print preview, from which the user prints; returns when it closes.
void preview(ReportJob& job, PreviewZoom zoom = PreviewZoom::pageWidth(),
             PdfFromPreview pdf = PdfFromPreview::NotOffered);

// The printer the user chooses in the print dialog. False when the dialog is
// cancelled; then the job is not drawn at all. A printer that cannot be
// started throws files::FileError.
bool print(ReportJob& job);

// A PDF file, A4, written without any dialog; an existing file is replaced.
// A file that cannot be created or written throws files::FileError.
void writePdf(ReportJob& job, const QString& path);

} // namespace report
