#pragma once

// Paints a drawn report on a Qt paint device (printer, PDF, preview). Used only
// by the back ends of ReportOutput.h; a report never calls it.

#include "ReportDocument.h"

#include <QPageLayout>

class QPagedPaintDevice;

namespace report {

// A4 in this orientation, no margins: page coordinates start at the sheet's corner.
QPageLayout a4Layout(QPageLayout::Orientation orientation);

// Paints the pages of a document on a printer, a PDF writer or the preview's
// printer, one device page per report page. False when the device cannot be
// painted on.
bool paintDocument(const ReportDocument& document, QPagedPaintDevice& device);

} // namespace report
