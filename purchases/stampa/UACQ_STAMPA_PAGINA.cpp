/*
 * Draws the fixed parts of one printed page and, when asked, the closing block of totals.
 * DISEGNA_CORNICE measures the page, then runs the steps of a Cornice in order: header boxes,
 * title, grid, notes and page number, totals. The steps share the canvas, whose selected font
 * carries over from one to the next, and the MISURE, from which every position is computed. Each
 * step therefore selects the font it needs before it measures or draws. The only thing changed in
 * the caller's CORNICE is the document's page counter.
 */
#include "purchases/stampa/UACQ_STAMPA_PAGINA.h"

#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/DayCount.h"
#include "platform/report/ReportCanvas.h"

#include <algorithm>

namespace FACQ_STAMPA_DOC {

namespace {

using stampa::NUMERO;
using stampa::PIENO;

// The boxes of the header, in wO from L and hH from the top.
constexpr double BOX_ALTO = 4;
// Text in the boxes starts at 6 hH and moves down one hH a line, so five lines (6 to 10) lie above
// this edge; a sixth would be at 11, outside it.
constexpr double BOX_BASSO = 10.5;
constexpr double BOX_SINISTRO_DA = 7, BOX_SINISTRO_A = 40;
constexpr double BOX_FORNITORE_DA = 43, BOX_FORNITORE_A = 76;
constexpr double COLONNA_BOX_SINISTRO = 8;
// The left text starts at 8, one width inside its box, and 31 more ends at 39, one short of the
// edge at 40. The supplier's starts at 44.1 and ends at 75.1, before 76.
constexpr double LARGHEZZA_BOX = 31;

// The grid, in rows h: its rules and where its columns end.
constexpr double RIGA_GRIGLIA = 15;
constexpr double RIGA_TITOLI = 16;
constexpr double RIGA_SOTTO_TITOLI = 16.2;
constexpr double RIGA_FINE_COLONNE = 66;
constexpr double RIGA_NOTE = 67;
constexpr double RIGA_SOTTO_NOTE = 68;
// The side borders go below the rule under the notes on each page, with or without totals.
constexpr double RIGA_FINE_BORDI = 72.8;
constexpr double RIGA_PAGINA = 83;

// The totals, in rows h and columns wX.
constexpr double RIGA_TITOLI_TOTALI = 69;
// Row n of the VAT and exemption lists is placed n body lines below this, so the first is at about
// 70.3, under the headings at 69.
constexpr double RIGA_BASE_TOTALI = 69.3;
constexpr double COLONNA_ESENTE = 59;
constexpr double COLONNA_IMPONIBILE = 71.5;
constexpr double COLONNA_ALIQUOTA = 75;
constexpr double COLONNA_IMPOSTA = 87.5;
constexpr double COLONNA_DA_PAGARE = 101.5;

// The wrap box of the notes, in screen pixels, and their sizes.
constexpr report::FontSizes CORPI_NOTE{8, 5, 1};

QString data(double giorni)
{
    return files::formatDayCount(giorni);
}

QString dueDecimali(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 2, valore);
}

// The kinds that get a box on the left. Cornice::intestazione chooses the box's contents with its
// own tests on the kind, so a kind added here needs a branch there too, or its box stays empty.
bool boxSinistro(std::int32_t tipo)
{
    return tipo == 11 || tipo == 13 || tipo == 14 || tipo == 98 || tipo == 99;
}

// The own company, as the left box of a received e-invoice shows it.
QStringList righeCommittente(const REC_SEDE& sede)
{
    // Four lines, or five when the second name is filled: as many as the box has room for from 6
    // hH down.
    QStringList righe{sede.RAGSOC.text()};
    if (PIENO(sede.DENOM2.text()))
        righe << sede.DENOM2.text();
    righe << sede.INDIRI.text();
    righe << sede.CODPST.text() + QLatin1Char(' ') + sede.LOCALI.text() + QLatin1Char(' ') + sede.PROVIN.text();
    QString fiscale = QStringLiteral("P.IVA ") + sede.PARIVA.text();
    if (PIENO(sede.CODFIS.text()))
        fiscale += QStringLiteral(" Cod.Fisc. ") + sede.CODFIS.text();
    righe << fiscale;
    return righe;
}

// Holds references only, so the canvas, the CORNICE and the MISURE must outlive it. A change to
// the MISURE is seen at once by col() and riga().
class Cornice {
public:
    Cornice(report::ReportCanvas& canvas, const CORNICE& c, MISURE& m)
        : canvas(canvas), c(c), m(m), d(c.documento)
    {
    }

    void intestazione();
    void titolo();
    void griglia();
    void note();
    void totali();

private:
    double col(double k) const { return m.colonna(k); }
    double riga(double k) const { return k * m.h; }
    void regola(double x1, double y1, double x2, double y2) { canvas.drawLine(x1, y1, x2, y2); }
    void arial10() { canvas.setFont(ARIAL, 10), canvas.setBold(true); }

    report::ReportCanvas& canvas;
    const CORNICE& c;
    MISURE& m;
    const REC_DOCUMENTO& d;
};

void Cornice::intestazione()
{
    // The pen is a hundredth of an inch wide, about 0.25 mm. It is set once here and no later step
    // changes it, so the grid and the totals use it too.
    canvas.setPen({Qt::black, Qt::SolidLine, 0.01 * report::MillimetresPerInch});
    canvas.setBrush({Qt::white, Qt::SolidPattern});
    canvas.setFont(TIMES, 10);
    // Taken before the boxes, whose top and bottom edges are multiples of it.
    m.hH = canvas.lineHeight();
    const double raggio = 0.1 * report::MillimetresPerInch;
    const double alto = BOX_ALTO * m.hH;
    const double basso = BOX_BASSO * m.hH;
    canvas.drawRoundedRect(m.L + BOX_FORNITORE_DA * m.wO, alto, m.L + BOX_FORNITORE_A * m.wO, basso, raggio);
    if (boxSinistro(d.TIPO))
        canvas.drawRoundedRect(m.L + BOX_SINISTRO_DA * m.wO, alto, m.L + BOX_SINISTRO_A * m.wO, basso, raggio);

    const double sinistra = m.L + COLONNA_BOX_SINISTRO * m.wO;
    canvas.drawText(m.C + 4 * m.wO, 5 * m.hH, QStringLiteral("Fornitore"));
    if (d.TIPO == 11 || d.TIPO == 13 || d.TIPO == 14) {
        canvas.drawText(sinistra, 5 * m.hH, QStringLiteral("Magazzino di carico "));
        const QString deposito = TESTO_MAGAZZINO(c.magazzini, d.MAGAZZINO_CARICO);
        // Selects the font that the deposit's text is then drawn in, so it must come after the
        // label above, which stays in Times.
        ADATTA_TESTO(canvas, deposito, ARIAL, true, false, {10, CORPO_MINIMO, 0.5}, LARGHEZZA_BOX * m.wO);
        canvas.drawText(sinistra, 6 * m.hH, deposito);
    } else if (d.TIPO == 98 || d.TIPO == 99) {
        canvas.drawText(sinistra, 5 * m.hH, QStringLiteral("Committente "));
        canvas.setFont(TIMES, 10);
        double y = 6 * m.hH;
        for (const QString& linea : righeCommittente(c.intestazione)) {
            canvas.drawText(sinistra, y, linea);
            y += m.hH;
        }
    }

    QStringList fornitore = stampa::RIGHE_CLIENTE(d, c.generali);
    fornitore << stampa::IDENTIFICATIVI_CLIENTE(d);
    double y = 6 * m.hH;
    // Each line is fitted on its own: a long name shrinks alone and the others keep size 10. The
    // step between lines stays hH whatever size was chosen.
    for (const QString& linea : fornitore) {
        ADATTA_TESTO(canvas, linea, ARIAL, true, false, {10, CORPO_MINIMO, 0.5}, LARGHEZZA_BOX * m.wO);
        canvas.drawText(m.C + 4.1 * m.wO, y, linea);
        y += m.hH;
    }
}

void Cornice::titolo()
{
    CARATTERE_CORPO(canvas, m);
    QString testo = TITOLO_DEL_TIPO(d.TIPO) + d.RIFERIMENTO.text() + QStringLiteral(" del ") + data(d.DATA_RIFERIMENTO);
    // A document without a registration number shows only the supplier's number and date; with
    // number 7 the title goes on with "registrato al n° 7" and the registration date.
    if (d.NUMERO > 0)
        testo += QStringLiteral("  --  registrato al n° ") + QString::number(d.NUMERO) + QStringLiteral(" in data ")
                 + data(d.DATA);
    // 14.5 body lines from the top, half a line above the first rule of the grid at 15.
    const double y = riga(13.2) + riga(1.3);
    arial10();
    canvas.drawText(m.C, y, testo, report::Align::Center);
    // The grid that follows draws its "Note: " label without choosing a font, so the body font has
    // to be selected again here.
    CARATTERE_CORPO(canvas, m);
}

void Cornice::griglia()
{
    const double sinistra = col(9);
    // Measured back from the right edge, not as a column from L: L and R are set by the width of
    // "O" in Times, the columns by the width of "X" in Arial.
    const double destra = m.R - 4.5 * m.wX;
    for (double k : {RIGA_GRIGLIA, RIGA_SOTTO_TITOLI, RIGA_FINE_COLONNE, RIGA_SOTTO_NOTE})
        regola(sinistra, riga(k), destra, riga(k));
    canvas.drawText(col(10), riga(RIGA_NOTE), QStringLiteral("Note: "));
    regola(sinistra, riga(RIGA_GRIGLIA), sinistra, riga(RIGA_FINE_BORDI));
    regola(destra, riga(RIGA_GRIGLIA), destra, riga(RIGA_FINE_BORDI));
    // The column rules stop at row 66, which leaves the notes row below open across the whole
    // width.
    for (double k : stampa::REGOLE_COLONNE)
        regola(col(k), riga(RIGA_GRIGLIA), col(k), riga(RIGA_FINE_COLONNE));
    stampa::TITOLI_COLONNE(canvas, m.L, m.wX, riga(RIGA_TITOLI));
}

void Cornice::note()
{
    // shrinkToLines is given sizes but no family, so it measures in the font selected on the
    // canvas; the body font must be in place first.
    CARATTERE_CORPO(canvas, m);
    const auto note = report::shrinkToLines(canvas, c.generali.NOTE.text(),
                                            report::screenPixelsToMillimetres(stampa::BOX_NOTE), 2, CORPI_NOTE);
    canvas.setFontSize(note.pointSize);
    double y = riga(RIGA_NOTE);
    for (const QString& linea : note.lines) {
        canvas.drawText(col(15), y, linea);
        // Two lines at most, at rows 67 and 67.8, both above the rule at 68. A full line of step
        // would put the second on the rule.
        y += 0.8 * m.h;
    }
    QString pagina;
    // The counter is a reference inside the const CORNICE, so raising it here changes the caller's
    // variable. It must go up once a page, and the caller has to start it again for each document.
    if (DA_MENU)
        pagina = QStringLiteral("Pagina ") + QString::number(++c.paginaDocumento);
    else
        pagina = QStringLiteral("Pagina ") + QString::number(canvas.pageNumber()) + QStringLiteral(" di ")
                 + report::ReportCanvas::pageCountText();
    canvas.drawText(m.C + 3 * m.wX, riga(RIGA_PAGINA), pagina, report::Align::Right);
}

void Cornice::totali()
{
    const dati::Totali& t = c.totali;
    canvas.setBrush({Qt::white, Qt::SolidPattern});
    // Painted before the headings, which would otherwise be covered. It ends at row 69.6, where
    // the totals box begins when there are no VAT or exemption rows.
    canvas.fillRect(col(9), riga(RIGA_SOTTO_NOTE), col(88), riga(69.6));
    canvas.setFont(TIMES, 10);
    canvas.setBold(true);
    // Each heading is centred between the rules of its column: 34.5 is midway between 9 and 60, 66
    // between 60 and 72, 75 between 72 and 78, 83 between 78 and 88.
    canvas.drawText(col(34.5), riga(RIGA_TITOLI_TOTALI), QStringLiteral("Esenzioni"), report::Align::Center);
    canvas.drawText(col(66), riga(RIGA_TITOLI_TOTALI), QStringLiteral("Imponibile  €"), report::Align::Center);
    canvas.drawText(col(75), riga(RIGA_TITOLI_TOTALI), QStringLiteral("IVA%"), report::Align::Center);
    canvas.drawText(col(83), riga(RIGA_TITOLI_TOTALI), QStringLiteral("I.V.A.  €"), report::Align::Center);
    arial10();

    const double imponibile = t.imponibile;
    const double iva = t.iva;
    // a received e-invoice states the value of its gifts itself
    const double omaggi = (d.TIPO == 98 || d.TIPO == 99) ? -d.VALORE_ELENCO : t.IMPONIBILE_OMAGGI;

    int righeIva = 0;
    // Slots count from 1. Those with no taxable amount are skipped without using up a row, so the
    // printed rows follow each other without gaps.
    for (int slot = 1; slot <= SLOT_ALIQUOTE; ++slot) {
        if (t.IMPONIBILE_ALIQUOTA[slot] == 0)
            continue;
        ++righeIva;
        const double y = riga(RIGA_BASE_TOTALI) + righeIva * m.h + riga(0.2);
        const double base = numeri::ARROTONDA(t.IMPONIBILE_ALIQUOTA[slot], 2);
        // The tax is worked out on the base already rounded, then rounded itself: 100.10 at 22%
        // gives 22.022, printed as 22.02. The I.V.A. in the totals row comes from t.iva, not from
        // adding up these rows.
        const double imposta = numeri::ARROTONDA(base * t.ALIQUOTA[slot] / 100, 2);
        canvas.drawText(col(COLONNA_IMPONIBILE), y, dueDecimali(base), report::Align::Right);
        canvas.drawText(col(COLONNA_ALIQUOTA), y, NUMERO(t.ALIQUOTA[slot]), report::Align::Center);
        canvas.drawText(col(COLONNA_IMPOSTA), y, dueDecimali(imposta), report::Align::Right);
    }

    int righeEsenzioni = 0;
    auto esenzione = [&](const QString& descrizione, double importo) {
        ++righeEsenzioni;
        const double y = riga(RIGA_BASE_TOTALI) + righeEsenzioni * m.h;
        // 39 widths from column 10 end at 49, well before the amount, which is right-aligned at
        // 59.
        ADATTA_TESTO(canvas, descrizione, ARIAL, true, false, {10, CORPO_MINIMO, 1}, 39 * m.wX);
        canvas.drawText(col(10), y, descrizione);
        // The fit may have left a smaller size selected; the amount goes back to size 10.
        arial10();
        canvas.drawText(col(COLONNA_ESENTE), y, dueDecimali(importo), report::Align::Right);
    };
    for (const stampa::ESENZIONE& riga : c.esenzioni.RIGA)
        if (riga.importo != 0)
            esenzione(riga.descrizione, riga.importo);
    // the codes beyond the fifth, together
    if (c.esenzioni.ALTRE != 0)
        esenzione(QStringLiteral("Altre esenzioni"), c.esenzioni.ALTRE);
    const double esente = c.esenzioni.TOTALE();

    const int k = std::max(righeIva, righeEsenzioni);
    // The top of the totals box, at row 69.6 + 1.2 k, below the longer of the two lists: with two
    // VAT rows and one exemption k is 2 and the box starts at row 72.
    const double YT = riga(RIGA_BASE_TOTALI) + k * m.h + 0.2 * k * m.h + riga(0.3);
    // Filled before the rule along YT is drawn, so that the rule stays visible over its upper
    // edge.
    canvas.fillRect(col(88), YT, col(102), YT + riga(1.4));
    regola(col(9), YT, col(102), YT);
    regola(col(9), riga(RIGA_FINE_COLONNE), col(9), YT);

    double y = YT + riga(2.6);
    arial10();
    canvas.drawText(col(COLONNA_ESENTE), y, dueDecimali(esente), report::Align::Right);
    canvas.drawText(col(COLONNA_IMPONIBILE), y, dueDecimali(imponibile), report::Align::Right);
    canvas.drawText(col(COLONNA_IMPOSTA), y, dueDecimali(iva), report::Align::Right);

    double totale = imponibile + iva + esente;
    const bool inversione = d.ESIGIBILITA_IVA.text() == QLatin1String("R");
    const double acconto = c.generali.SCONTO_B;
    // With something to deduct, the full total is printed small and in italics, then each
    // deduction as a negative amount, then what is left. For 100 plus 22 of tax under reverse
    // charge and a 50 deposit: 122, -22, -50, and 50 to pay. With nothing to deduct, the amount to
    // pay stays on the row of the other totals.
    if (omaggi > 0 || inversione || acconto > 0) {
        canvas.setFont(TIMES, 9);
        canvas.setItalic(true);
        canvas.drawText(col(COLONNA_DA_PAGARE), y, dueDecimali(totale), report::Align::Right);
        // Moves y down and lowers the total at each call, so the deductions print in the order of
        // the calls below.
        auto rettifica = [&](const QString& testo, double importo) {
            y += 0.8 * m.h;
            canvas.drawText(col(COLONNA_DA_PAGARE), y, testo + dueDecimali(-importo), report::Align::Right);
            totale -= importo;
        };
        if (inversione)
            rettifica(QStringLiteral("reverse charge "), iva);
        if (omaggi > 0)
            rettifica(QStringLiteral("*omaggi  "), omaggi);
        if (acconto > 0)
            rettifica(QStringLiteral("acconto "), acconto);
        y += 1.2 * m.h;
    }
    canvas.setFont(ARIAL, 12);
    canvas.setBold(true);
    canvas.drawText(col(COLONNA_DA_PAGARE), y, dueDecimali(totale), report::Align::Right);

    // The bottom of the box depends on how many deductions were printed, so the vertical rules
    // that reach it can only be drawn now.
    y += 0.6 * m.h;
    regola(col(9), y, col(72), y);
    regola(col(78), y, col(102), y);
    for (double colonna : {49.0, 102.0, 9.0})
        regola(col(colonna), YT, col(colonna), y);
    for (double colonna : {60.0, 72.0, 78.0, 88.0})
        regola(col(colonna), riga(RIGA_SOTTO_NOTE), col(colonna), y);

    canvas.setFont(TIMES, 8);
    canvas.drawText(col(10.5), YT + m.h, QStringLiteral("Modalità di pagamento"));
    canvas.drawText(col(49.5), YT + m.h, QStringLiteral("Totale Esente"));
    canvas.drawText(col(60.5), YT + m.h, QStringLiteral("Totale Imponibile"));
    canvas.drawText(col(78.5), YT + m.h, QStringLiteral("Totale I.V.A."));
    canvas.setFont(TIMES, 9);
    canvas.setBold(true);
    canvas.drawText(col(95), YT + m.h, QStringLiteral("Totale da pagare"), report::Align::Center);

    // Back to the totals row: y was moved down by the deductions and the bottom rule, while the
    // payment terms start beside the totals.
    y = YT + riga(2.6);
    canvas.setFont(TIMES, 10);
    canvas.setBold(true);
    // a blank due date (day 0) is no date, whatever the supplier's date
    if (d.DATA_SCADENZA > 0 && d.DATA_SCADENZA >= d.DATA_RIFERIMENTO) {
        canvas.drawText(col(10), y, QStringLiteral("scadenza ") + data(d.DATA_SCADENZA));
        y += m.h;
    }
    const std::int32_t rate = d.STATO_DOCUMENTO;
    if (rate > 1) {
        QString testo = QStringLiteral("n.") + QString::number(rate) + QStringLiteral(" rate ") + data(d.SCADENZA_RATA_1);
        const double scadenze[] = {d.SCADENZA_RATA_2, d.SCADENZA_RATA_3, d.SCADENZA_RATA_4};
        for (int i = 0; i < 3; ++i)
            if (rate > i + 2)
                testo += QStringLiteral(" - ") + data(scadenze[i]);
        // 35 widths from column 10 end at 45, inside the rule at column 49.
        ADATTA_TESTO(canvas, testo, TIMES, true, false, {10, CORPO_MINIMO, 0.5}, 35 * m.wX);
        canvas.drawText(col(10), y, testo);
    }
}

} // namespace

// wO and hH must be taken while Times 10 is selected, before CARATTERE_CORPO switches to the body
// font for h and wX.
MISURE MISURA_PAGINA(report::ReportCanvas& canvas)
{
    MISURE m;
    m.C = canvas.pageWidth() / 2;
    canvas.setFont(TIMES, 10);
    m.wO = canvas.textWidth(QStringLiteral("O"));
    m.hH = canvas.lineHeight();
    m.L = m.C - 40 * m.wO;
    m.R = m.C + 40 * m.wO;
    CARATTERE_CORPO(canvas, m);
    return m;
}

void CARATTERE_CORPO(report::ReportCanvas& canvas, MISURE& m)
{
    canvas.setFont(ARIAL, 8);
    canvas.setBold(true);
    m.h = canvas.lineHeight();
    m.wX = canvas.textWidth(QStringLiteral("X"));
}

// Family, weight and slant are set before measuring because they change the width of the text. The
// fitted font stays selected, so the caller draws the text straight afterwards and then selects
// its next font.
void ADATTA_TESTO(report::ReportCanvas& canvas, const QString& testo, const QString& famiglia, bool grassetto,
                  bool corsivo, const report::FontSizes& corpi, double larghezza)
{
    canvas.setFont(famiglia, corpi.largest);
    canvas.setBold(grassetto);
    canvas.setItalic(corsivo);
    canvas.setFontSize(report::shrinkToWidth(canvas, testo, larghezza, corpi).pointSize);
}

void DISEGNA_CORNICE(report::ReportCanvas& canvas, const CORNICE& cornice, MISURE& m, bool conTotali)
{
    m = MISURA_PAGINA(canvas);
    Cornice disegno(canvas, cornice, m);
    disegno.intestazione();
    disegno.titolo();
    disegno.griglia();
    disegno.note();
    if (conTotali)
        disegno.totali();
    CARATTERE_CORPO(canvas, m);
}

// Each title ends with a space because the supplier's number is joined directly to it. A kind not
// listed gives an empty title, and the line then starts with that number.
QString TITOLO_DEL_TIPO(std::int32_t tipo)
{
    switch (tipo) {
    case 11: return QStringLiteral("DDT n° ");
    case 12: return QStringLiteral("Fattura differita n° ");
    case 13: return QStringLiteral("Fattura accompagnatoria n° ");
    case 14: return QStringLiteral("N°/Tipo documento: ");
    case 15: return QStringLiteral("Doc. altri costi e spese n° ");
    case 16: return QStringLiteral("Nota di credito emessa dal fornitore n° ");
    case 98: return QStringLiteral("Fattura elettronica n° ");
    case 99: return QStringLiteral("Nota di credito elettronica n° ");
    default: return {};
    }
}

QString TESTO_MAGAZZINO(const std::vector<REC_DITTA>& magazzini, std::int32_t codice)
{
    REC_DITTA chiave{};
    chiave.INTER1 = codice;
    for (const REC_DITTA& letto : magazzini) {
        if (!dati::CHIAVE_DITTA_UGUALE(4, letto, chiave))
            continue;
        // The list is const and the trimming changes its argument, so it works on a copy.
        REC_DITTA deposito = letto;
        TOGLI_SPAZI_DITTA(deposito);
        return deposito.RAGSOC.text() + QLatin1Char(' ') + deposito.DENOM2.text() + QLatin1Char(' ')
               + deposito.PROVIN.text() + QLatin1Char(' ') + deposito.PROVIN.text();
    }
    return QStringLiteral("MAGAZZINO PRINCIPALE");
}

} // namespace FACQ_STAMPA_DOC
