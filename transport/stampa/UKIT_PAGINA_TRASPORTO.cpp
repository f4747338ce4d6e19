/*
 * Measures a transport-document page and draws its blocks at multiples of the units found.
 * MISURA_PAGINA comes first, because the drawing functions take their positions from the MISURE it
 * returns. They share one canvas and its current font, so those that print text set the font
 * themselves. For the rows, LEGGI_DOCUMENTO_SALVATO fills the global DATI_DOCUMENTO and returns
 * the lines, TESTO_RIGA makes the text of each, A_CAPO breaks it, and CORPO_DESCRIZIONI finds one
 * size for them all.
 */
#include "transport/stampa/UKIT_PAGINA_TRASPORTO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UKIT_STAMPA_DOCUMENTI.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportFont.h"
#include "platform/report/TextFit.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace pagina_trasporto {

namespace {

const QString ARIAL_PAGINA = QStringLiteral("ARIAL");
const QString TIMES_PAGINA = QStringLiteral("TIMES NEW ROMAN");

// The grid's left and right rules and the columns of the rows without amounts.
constexpr double COL_SINISTRA_PAGINA = 5;
constexpr double COL_DESTRA_PAGINA = 74;
constexpr double COL_UM_PAGINA = 55.5;
constexpr double COL_OMAGGI_PAGINA = 61;
constexpr double COL_QUANTITA_PAGINA = 69;
// ... and with amounts.
constexpr double COL_UM_IMPORTI_PAGINA = 44.5;
constexpr double COL_QUANTITA_IMPORTI_PAGINA = 50.5;
constexpr double COL_IVA_PAGINA = 73;

// The corners of the boxes: ellipses a tenth of an inch across.
constexpr double RAGGIO_RIQUADRI = 0.05 * report::MillimetresPerInch;

} // namespace

// The font must be set before u and h are read, since both are measured in it. With W 210, H 297,
// u 2.5 and h 4 the result is C 105, L 5, R 205 and B 217: 80 columns centred on the sheet, with
// 20 rows kept below B.
MISURE MISURA_PAGINA(report::ReportCanvas& canvas)
{
    MISURE m;
    m.H = canvas.pageHeight();
    m.W = canvas.pageWidth();
    canvas.setFont(TIMES_PAGINA, 10);
    m.u = canvas.textWidth(QStringLiteral("O"));
    m.h = canvas.lineHeight();
    m.C = m.W / 2;
    m.L = m.C - 40 * m.u;
    m.R = m.C + 40 * m.u;
    m.B = m.H - 20 * m.h;
    return m;
}

void ADATTA_TESTO(report::ReportCanvas& canvas, const QString& testo, QChar famiglia, double larghezza)
{
    // One flag picks both family and weight; any letter other than 'A' gives regular Times.
    const bool arial = famiglia == QLatin1Char('A');
    stampa::ADATTA_CARATTERE(canvas, testo, arial ? ARIAL_PAGINA : TIMES_PAGINA, arial, larghezza, 1);
}

// PERPDC is cut by position: characters 1-22 are printed trimmed, and an "S" as the 23rd adds the
// sole shareholder. "NN" counts as no data, and a share capital of 0 is left out.
QString TESTO_REA(const REC_SEDE& sede)
{
    const QString dati = sede.PERPDC.text();
    if (!stampa::PIENO(dati) || dati == QLatin1String("NN"))
        return {};
    QString testo = QStringLiteral("REA ") + dati.left(22).trimmed() + QLatin1Char(' ');
    if (sede.SCONTB > 0)
        testo += QStringLiteral("Cap.Soc. € ") + numeri::FORMATTA_NUMERO(0, 2, sede.SCONTB);
    if (dati.mid(22, 1) == QLatin1String("S"))
        testo += QStringLiteral(" Socio Unico");
    return testo;
}

// The three steps depend on their order, each working on the size left by the one before. A 300 x
// 20 pixel logo in a box 60 wide with a minimum height of 10 becomes 60 x 4, then 60 x 10: the
// last step changes the height alone, so proportions are kept only down to the minimum. A null
// image gives width 0 and height `minima`.
QSizeF MISURA_LOGO(const QImage& logo, double larghezza, double altezza, double minima)
{
    double w = logo.isNull() ? 0 : logo.width() * report::MillimetresPerInch;
    double v = logo.isNull() ? 0 : logo.height() * report::MillimetresPerInch;
    if (w > larghezza) {
        v = larghezza * v / w;
        w = larghezza;
    }
    if (v > altezza) {
        w = altezza * w / v;
        v = altezza;
    }
    if (v < minima)
        v = minima;
    return {w, v};
}

QSizeF DISEGNA_LOGO(report::ReportCanvas& canvas, const MISURE& m, const QImage& logo, double larghezza, double riga,
                    double minima)
{
    // The top row also serves as the height limit: a logo placed at row 3 may be 3 rows high,
    // unless `minima` asks for more. The size is returned without an image too, so the caller can
    // place what follows.
    const QSizeF misura = MISURA_LOGO(logo, larghezza, riga * m.h, minima);
    if (!logo.isNull())
        canvas.drawImage(m.col(5), riga * m.h, m.col(5) + misura.width(), riga * m.h + misura.height(), logo);
    return misura;
}

void DISEGNA_TITOLO(report::ReportCanvas& canvas, const MISURE& m, const QString& titolo, double colonna,
                    const double (&righe)[3])
{
    canvas.setFont(TIMES_PAGINA, 10);
    canvas.drawText(m.col(colonna), righe[0] * m.h, titolo);
    canvas.drawText(m.col(colonna), righe[1] * m.h, QStringLiteral("N."));
    canvas.drawText(m.col(colonna), righe[2] * m.h, QStringLiteral("del"));
}

// Keeps references to the canvas and the measures, so both must outlive this object.
COLONNA_DITTA::COLONNA_DITTA(report::ReportCanvas& canvas, const MISURE& m, double y)
    : m_canvas(canvas), m_m(m), m_y(y)
{
}

void COLONNA_DITTA::riga(const QString& testo, double larghezza, double colonna, double scarto)
{
    // The first line is printed at the starting y and its `scarto` is ignored. Later lines move
    // down before printing, at 0.85 and 1.7 rows with the default, so m_y rests on the last
    // printed line and added lines continue from there.
    if (!m_prima)
        m_y += scarto * m_m.h;
    m_prima = false;
    ADATTA_TESTO(m_canvas, testo, QLatin1Char('R'), larghezza * m_m.u);
    m_canvas.drawText(m_m.col(colonna), m_y, testo);
}

void COLONNA_DITTA::righeDitta(const REC_SEDE& sede)
{
    for (const QString& testo : stampa::RIGHE_DITTA(sede))
        riga(testo);
    // Only riga moves the position, so a text skipped here leaves no gap.
    if (const QString rea = TESTO_REA(sede); !rea.isEmpty())
        riga(rea);
    riga(stampa::RIGA_PARTITA_IVA(sede));
    if (stampa::PIENO(sede.COIBAN.text()))
        riga(QStringLiteral("IBAN: ") + sede.COIBAN.text(), 35, 5, 1);
}

void DISEGNA_PARAGRAFO_DITTA(report::ReportCanvas& canvas, const MISURE& m, const REC_SEDE& sede, double y)
{
    QString testo = stampa::PARAGRAFO_DITTA(sede, sede.COIBAN.text());
    if (const QString rea = TESTO_REA(sede); !rea.isEmpty())
        testo += QStringLiteral(" - ") + rea;
    report::ReportFont box;
    box.family = ARIAL_PAGINA;
    box.pointSize = 8;
    box.bold = true;
    canvas.setFont(ARIAL_PAGINA, 7.5);
    // The breaks come from `box`, not from the canvas font: changing the printed size does not
    // move them.
    for (const QString& linea : report::wrapText(box, testo, report::screenPixelsToMillimetres(stampa::BOX_DITTA))) {
        canvas.drawText(m.C, y, linea, report::Align::Center);
        y += 0.8 * m.h;
    }
}

void DISEGNA_RIQUADRI(report::ReportCanvas& canvas, const MISURE& m, double colonna, double riga,
                      const QString& etichettaCliente)
{
    canvas.setFont(TIMES_PAGINA, 10);
    // Both boxes measure 33 columns by 6.5 rows. The customer's stays fixed because
    // DISEGNA_CLIENTE starts its text at row 14 whatever the layout.
    canvas.drawRoundedRect(m.col(colonna), riga * m.h, m.col(colonna + 33), (riga + 6.5) * m.h, RAGGIO_RIQUADRI);
    canvas.drawRoundedRect(m.col(41), 12 * m.h, m.col(74), 18.5 * m.h, RAGGIO_RIQUADRI);
    canvas.drawText(m.col(colonna + 1), (riga + 1) * m.h, QStringLiteral("Destinazione merce"));
    canvas.drawText(m.col(42), 13 * m.h, etichettaCliente);
}

void DISEGNA_CLIENTE(report::ReportCanvas& canvas, const MISURE& m, const REC_DOCUMENTO& documento,
                     const REC_DATI_DOCUMENTO& generali, double colonna)
{
    // One row below the caption of the customer's box, whose lower edge is at 18.5: rows 14 to 18
    // give five positions, the identifiers' line included.
    double riga = 14;
    auto cliente = [&](const QString& testo) {
        ADATTA_TESTO(canvas, testo, QLatin1Char('A'), 31 * m.u);
        canvas.drawText(m.col(colonna), riga * m.h, testo);
        riga += 1;
    };
    for (const QString& linea : stampa::RIGHE_CLIENTE(documento, generali))
        cliente(linea);
    cliente(stampa::IDENTIFICATIVI_CLIENTE(documento));
}

void DISEGNA_NUMERO_DATA(report::ReportCanvas& canvas, const MISURE& m, const QString& numero, double data,
                         bool traverso)
{
    canvas.setFont(ARIAL_PAGINA, 12);
    canvas.setBold(true);
    const double colonna = traverso ? 59 : 24;
    canvas.drawText(m.col(colonna), (traverso ? 6.2 : 7.5) * m.h, numero);
    canvas.drawText(m.col(colonna), (traverso ? 7.5 : 9) * m.h, files::formatDayCount(data));
}

void DISEGNA_GRIGLIA(report::ReportCanvas& canvas, const MISURE& m, bool importi, bool omaggi)
{
    auto orizzontale = [&](double y) { canvas.drawLine(m.col(COL_SINISTRA_PAGINA), y, m.col(COL_DESTRA_PAGINA), y); };
    auto verticale = [&](double colonna, double da, double a) { canvas.drawLine(m.col(colonna), da, m.col(colonna), a); };
    auto intestazioni = [&](double corpo, std::initializer_list<std::pair<double, QString>> colonne) {
        canvas.setFont(TIMES_PAGINA, corpo);
        canvas.setBold(true);
        for (const auto& [colonna, testo] : colonne)
            canvas.drawText(m.col(colonna), 24 * m.h, testo, report::Align::Center);
    };
    if (importi) {
        intestazioni(7, {{23.5, QStringLiteral("Descrizione")},
                         {COL_UM_IMPORTI_PAGINA, QStringLiteral("U.M.")},
                         {COL_QUANTITA_IMPORTI_PAGINA, QStringLiteral("Quantità")},
                         {57, QStringLiteral("Prezzo Un.")},
                         {63, QStringLiteral("Sconto %")},
                         {69, QStringLiteral("Imponibile")},
                         {COL_IVA_PAGINA, QStringLiteral("Al.")}});
    } else {
        intestazioni(10, {{29, QStringLiteral("Codice - Descrizione prodotto")},
                          {COL_UM_PAGINA, QStringLiteral("U.M.")},
                          {COL_QUANTITA_PAGINA, QStringLiteral("Quantità")}});
        // Uses the bold Times 10 that `intestazioni` has just set, so it must come after that
        // call.
        if (omaggi)
            canvas.drawText(m.col(COL_OMAGGI_PAGINA), 24 * m.h, QStringLiteral("Omaggio"), report::Align::Center);
    }
    orizzontale(23 * m.h);
    orizzontale((importi ? 24.5 : 24.4) * m.h);
    // Offsets in rows below B: 0 closes the rows and 11 closes the footer. The page number goes at
    // 12, still within the 20 rows that B leaves.
    for (double sotto : {0.0, 2.0, 3.5, 5.0, 8.5, 11.0})
        orizzontale(m.B + sotto * m.h);
    verticale(COL_SINISTRA_PAGINA, 23 * m.h, m.B + 11 * m.h);
    verticale(COL_DESTRA_PAGINA, 23 * m.h, m.B + 11 * m.h);
    // The headings stand midway between these rules, so a moved rule needs its heading moved too:
    // U.M. is at 55.5 between 53 and 58, or at 44.5 between 42 and 47 with amounts. The gift
    // column, 58 to 64, is ruled even when its heading is not printed.
    const auto colonne = importi ? std::vector<double>{42, 47, 54, 60, 66, 72} : std::vector<double>{53, 58, 64};
    for (double colonna : colonne)
        verticale(colonna, 23 * m.h, m.B);
    // the three signature boxes
    verticale(27, m.B + 8.5 * m.h, m.B + 11 * m.h);
    verticale(48, m.B + 8.5 * m.h, m.B + 11 * m.h);

    canvas.setFont(TIMES_PAGINA, 8);
    const std::pair<double, double> posti[] = {{6, 0.6}, {42, 0.6}, {52, 0.6}, {62, 0.6}, {6, 3}, {50, 3},
                                               {6, 4.5}, {6, 5.8}, {6, 9.5}, {28, 9.5}, {49, 9.5}};
    const char* etichette[] = {"Aspetto esteriore dei beni", "Numero colli", "Peso lordo", "Peso netto",
                               "Consegna a mezzo: ", "Data e ora: ", "Vettore: ", "Annotazioni: ",
                               "Firma Vettore ", "Firma Conducente ", "Firma Destinatario "};
    // The two arrays run in parallel and the loop counts `posti`: a position added without its
    // caption would read past the end of `etichette`.
    for (std::size_t k = 0; k < std::size(posti); ++k)
        canvas.drawText(m.col(posti[k].first), m.B + posti[k].second * m.h, QString::fromUtf8(etichette[k]));
}

void DISEGNA_NUMERO_PAGINA(report::ReportCanvas& canvas, const MISURE& m, bool daMenu, int& contatore)
{
    canvas.setFont(TIMES_PAGINA, 10);
    QString pagina;
    if (!daMenu) {
        pagina = QStringLiteral("Pagina ") + QString::number(canvas.pageNumber()) + QStringLiteral(" di ")
                 + report::ReportCanvas::pageCountText();
    } else {
        // Raised before printing, so a counter at 0 gives "Pagina 1"; a second call on the same
        // page would skip a number. The other branch leaves it untouched.
        ++contatore;
        pagina = QStringLiteral("Pagina ") + QString::number(contatore);
    }
    canvas.drawText(m.col(43), m.B + 12 * m.h, pagina, report::Align::Right);
}

std::vector<REC_DETTAGLIO> LEGGI_DOCUMENTO_SALVATO(const REC_DOCUMENTO& documento)
{
    // Cleared before anything can return, so that the previous document's general data never
    // remain when the kind is refused or the DGD file has no record.
    AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
    const std::int32_t tipo = documento.TIPO;
    const bool trasporto = tipo == 1 || tipo == 2 || tipo == 3 || tipo == 10;
    // The year is set only for the four kinds. An empty result from here looks the same to the
    // caller as a document without lines.
    if (!trasporto || !IMPOSTA_ANNO(documento.DATA))
        return {};
    const QString cartella = CARTELLA_DEL_TIPO(tipo, false, documento.MAGAZZINO_SCARICO);
    const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(
        FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, documento.ID, "DGD"));
    if (!generali.empty())
        DATI_DOCUMENTO = generali.front();
    return files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, documento.ID, "DTT"));
}

QString TESTO_RIGA(const REC_DETTAGLIO& riga, double dataDocumento, bool scadenze)
{
    const QString lotto = riga.LOTTO.text().trimmed();
    QString testoLotto = QStringLiteral(" ");
    // A lot starting with '!' or a character sorting before it counts as none. The test uses the
    // trimmed text, but the field is printed as it stands.
    if (!lotto.isEmpty() && lotto.at(0) > QLatin1Char('!'))
        testoLotto = QStringLiteral(" L. ") + riga.LOTTO.text();
    static const double finePeriodo = *files::parseDayCount(QStringLiteral("01/01/2050"));
    // Both limits are strict: an expiry equal to the document's date or to `finePeriodo` is not
    // printed. The limit is parsed once, at the first call.
    if (scadenze && riga.SCADENZA_LOTTO > dataDocumento && riga.SCADENZA_LOTTO < finePeriodo)
        testoLotto += QStringLiteral(" scad. ") + files::formatDayCount(riga.SCADENZA_LOTTO) + QLatin1Char(' ');
    return riga.CODICE.text() + QStringLiteral(" - ") + riga.DESCRIZIONE.text() + testoLotto + QLatin1Char(' ')
           + riga.NOTE.text();
}

// Needs no canvas: the breaks depend on the width, the size and the text alone, so equal arguments
// give the same lines wherever it is called.
QStringList A_CAPO(double pixel, double corpo, const QString& testo)
{
    report::ReportFont font;
    font.family = ARIAL_PAGINA;
    font.pointSize = corpo;
    font.bold = true;
    return report::wrapText(font, testo, report::screenPixelsToMillimetres(pixel));
}

// The texts are wrapped at the fixed 9 or 8 points, so the breaks do not change while the size
// falls. Each line is then measured from 9 down to CORPO_MINIMO and the smallest result wins:
// without amounts, lines fitting at 9, 7 and 8 give 7. With amounts a line that fits at 9 still
// gives 8, the starting value, which is also what an empty list returns.
double CORPO_DESCRIZIONI(report::ReportCanvas& canvas, const MISURE& m, const QStringList& testi, bool importi)
{
    double corpo = importi ? 8 : 9;
    const double larghezza = (importi ? 40 : 46) * m.u;
    for (const QString& testo : testi) {
        for (const QString& linea : A_CAPO(importi ? NOTFAT_CON_IMPORTI : NOTFAT_SENZA_IMPORTI, importi ? 8 : 9, testo)) {
            // Set again for each line, so that a size left by the previous measurement does not
            // carry over.
            canvas.setFont(ARIAL_PAGINA, 9);
            canvas.setBold(true);
            corpo = std::min(corpo, report::shrinkToWidth(canvas, linea, larghezza, {9, CORPO_MINIMO, 1}).pointSize);
        }
    }
    return corpo;
}

} // namespace pagina_trasporto
