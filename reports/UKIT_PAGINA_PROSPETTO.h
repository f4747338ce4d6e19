#pragma once

// The portrait page of the accounting reports (the VAT settlement, the balance,
// the small balance): A4, Times New Roman 10, z the width of "Z" and h the line
// height in it, a text block 90 z wide centred on the page (L = centre - 45 z,
// R = centre + 45 z), a page full once the line passes 10 h above the bottom;
// and the company box some of them head their pages with.
//
//     const PaginaProspetto p = PAGINA_PROSPETTO(canvas);
//     double y = RIQUADRO_DITTA(canvas, p, 5 * p.h, intestazione); // the line of the box's last text
//     canvas.drawText(p.x(15), y + p.h, ...);

#include "core/UGLOBALI_DITTE.h"

namespace report {
class ReportCanvas;
}

struct PaginaProspetto {
    double z = 0;
    double h = 0;
    double centro = 0;
    double sinistra = 0; // L
    double destra = 0;   // R
    double limite = 0;   // the page is full past it

    // A position `unita` widths of "Z" from L.
    double x(double unita) const { return sinistra + unita * z; }
    bool piena(double y) const { return y > limite; }
};

// Sets the canvas's font (Times New Roman 10, not bold) and a black pen, and
// measures the page in them.
PaginaProspetto PAGINA_PROSPETTO(report::ReportCanvas& canvas);

// The company box from `y`: a rectangle from L to R 5.3 h high; a line lower,
// at 3 z, the name and its second line; a line lower the address and number,
// with "Partita IVA:   " and the VAT number right-aligned at R - 3 z when there
// is one; a line lower postcode, town and province, with "Codice Fiscale:   "
// and the fiscal code the same way. Returns the line of the last of them.
double RIQUADRO_DITTA(report::ReportCanvas& canvas, const PaginaProspetto& pagina, double y, const REC_SEDE& ditta);
