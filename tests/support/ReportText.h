#pragma once

// A report's recording as text, for golden files: its title, orientation and
// page count, then page by page every item in the order drawn, positions and
// sizes in millimetres to a tenth:
//
//   report "Cotte" portrait 1 page(s)
//   page 1
//   text 185.2 10.1 left "Pagina 1" COURIER NEW 12
//   line 20.3 21.0 189.7 21.0
//   rect 10.0 10.0 50.0 20.0
//   image 10.0 10.0 50.0 20.0 320x200
//
// A text's font is its family and size, then bold, italic, underline and its
// rotation when it has them.

#include "platform/report/ReportDocument.h"

#include <QString>

QString reportText(const report::ReportDocument& document);
