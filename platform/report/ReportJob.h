#pragma once

// The base of every report: a class that draws its pages on a canvas. Derive
// from it for a printout. Example to copy: sales/UINCASSI_RICERCA.h.

#include <QPageLayout>
#include <QString>

namespace report {

class ReportCanvas;

// A report: draws all its pages, in code, on the canvas it is given, starting
// new pages as it needs them. It does not know where its pages go; the back ends
// of ReportOutput.h send them to the preview, a printer, a PDF file or a test.
class ReportJob {
public:
    virtual ~ReportJob() = default;

    // The pages are A4, turned this way.
    virtual QPageLayout::Orientation orientation() const = 0;
    // The title of the print job.
    virtual QString title() const { return {}; }
    // The report's own name, which its preview window shows: as its form's
    // caption or its heading says. Unset: the title of the print job. Asked
    // once the pages are drawn.
    virtual QString previewTitle() const { return title(); }
    // Draws the whole job. The canvas starts on page 1. Runs once per output.
    virtual void draw(ReportCanvas& canvas) = 0;
};

} // namespace report
