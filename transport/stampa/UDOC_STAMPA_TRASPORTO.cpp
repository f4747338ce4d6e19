/*
 * Prints transport documents and delivery notes, with or without amounts, in one of three sheet
 * layouts. BSTAMPAClick loads the settings and passes the job to the preview; the job then reads
 * the headers from the work file and, for each, loads the lines, wraps and draws the rows, and
 * closes every sheet with the frame around them. The frame comes after the rows because its grid
 * depends on whether free goods were met. Rows and frame share the position m_y and the row height
 * h, which changes with the font, so the page is measured again before anything is placed by page
 * rows. The header, general data and lines pass through globals and a temporary detail file.
 */
#include "transport/stampa/UDOC_STAMPA_TRASPORTO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_STAMPA_DOCUMENTI.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/TextFit.h"
#include "platform/ui/BitmapImage.h"
#include "transport/stampa/UKIT_IMPOSTAZIONI_TRASPORTO.h"
#include "transport/stampa/UKIT_PAGINA_TRASPORTO.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace FDOC_STAMPA_TRASPORTO {

namespace {

using files::joinPath;

const QString ARIAL = QStringLiteral("ARIAL");
const QString TIMES = QStringLiteral("TIMES NEW ROMAN");

using pagina_trasporto::CORPO_MINIMO;
using pagina_trasporto::NOTFAT_CON_IMPORTI;
using pagina_trasporto::NOTFAT_PRIMA_PAGINA;
using pagina_trasporto::NOTFAT_SENZA_IMPORTI;
using pagina_trasporto::RIGA_INIZIO_RIGHE;

// Columns of the rows without amounts (u from the left edge L).
constexpr double COL_DESCRIZIONE = 6;
constexpr double COL_UM = 55.5;
// Without amounts the free goods have this column to themselves; with amounts they go on a line of
// their own below the description, in the ordinary quantity column.
constexpr double COL_OMAGGI = 61;
constexpr double COL_QUANTITA = 69;
// ... and with amounts.
constexpr double COL_UM_IMPORTI = 44.5;
constexpr double COL_QUANTITA_IMPORTI = 50.5;
constexpr double COL_PREZZO = 59.5;
// Centred and at most 5 u wide, so a discount stays between 60 and 65, clear of the price that
// ends at 59.5.
constexpr double COL_SCONTO = 62.5;
constexpr double COL_IMPORTO = 71.5;
// Right edge of the bracketed value of free goods, half a unit short of that of the amounts.
constexpr double COL_VALORE_OMAGGIO = 71;
constexpr double COL_IVA = 73;
// The grid's left and right rules.
constexpr double COL_SINISTRA = 5;
constexpr double COL_DESTRA = 74;

using stampa::PIENO;
using stampa::NUMERO;
using stampa::ALMENO_DUE_DECIMALI;

QString data(double giorni)
{
    return files::formatDayCount(giorni);
}

// Kinds 2 and 10 share a title; a kind not listed gives an empty one.
QString titolo(std::int32_t tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("Bolla di accompagnamento");
    case 2:
    case 10: return QStringLiteral("Documento di trasporto");
    case 3: return QStringLiteral("Nota di consegna");
    default: return {};
    }
}

// The returns printer uses the same temporary file, so each job must fill it or find it filled by
// its caller before reading.
QString fileDettagli()
{
    return FILE_TEMP(QStringLiteral("DETTAGLI.DAT"));
}

} // namespace

// Also serves the returns printer, which keeps the settings and the company header.
DATI_STAMPA_TRASPORTO CARICA_DATI_STAMPA_TRASPORTO(std::int32_t tipo)
{
    DATI_STAMPA_TRASPORTO dati;
    dati.IMPOSTAZIONI = dati::LEGGI_IMPOSTAZIONI_TRASPORTO(tipo);
    QString note;
    if (const auto fatture = dati::LEGGI_IMPOSTAZIONI(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT"))))
        note = fatture->STR240.text();
    // One field of 240 characters holds both notes: positions 0 to 119 for free goods without VAT,
    // 120 to 239 for those with VAT. If the settings are not found, both stay empty.
    dati.NOTA_OMAGGI_ESENTI = note.left(120).trimmed();
    dati.NOTA_OMAGGI_IVA = note.mid(120, 120).trimmed();
    const auto intestazione = files::readRecords<REC_SEDE>(PERCORSO_INTESTAZIONE());
    // The first record counts; a file without records gives the blank header instead.
    dati.INTESTAZIONE = intestazione.empty() ? dati::INTESTAZIONE_VUOTA() : intestazione.front();
    TOGLI_SPAZI_SEDE(dati.INTESTAZIONE);
    return dati;
}

void BSTAMPAClick()
{
    // The kind in the global DOCUMENTO picks the settings for the whole job, while each header's
    // own kind decides its title and its reference lines.
    DATI_STAMPA_TRASPORTO dati = CARICA_DATI_STAMPA_TRASPORTO(DOCUMENTO.TIPO);
    // Taken before dati is moved into the job.
    const double zoom = PARAMETRI_STAMPA_TRASPORTO(dati.IMPOSTAZIONI).zoom;
    STAMPA_TRASPORTO stampa(std::move(dati));
    report::preview(stampa, report::PreviewZoom::percent(zoom));
}

// m_layout is worked out from m_dati, so m_dati must stay declared before it in the class: members
// are initialised in the order of declaration.
STAMPA_TRASPORTO::STAMPA_TRASPORTO(DATI_STAMPA_TRASPORTO dati)
    : m_dati(std::move(dati)), m_layout(PARAMETRI_STAMPA_TRASPORTO(m_dati.IMPOSTAZIONI).posizioneLogo)
{
}

// --- the document loop ---

void STAMPA_TRASPORTO::draw(report::ReportCanvas& canvas)
{
    m_canvas = &canvas;
    // A row with free goods sets this and the grid reads it, so a second draw must not start with
    // the value the first one left.
    OMAGGI_PRESENTI = false;
    CONTATORE_PAGINE = 0;
    // The sheets printed beforehand carry their logo.
    m_logo = m_layout == 2 ? QImage() : ui::readBitmap(PERCORSO_LOGO());
    // Kept for the whole draw: causale looks up in it the deposits the goods leave and reach.
    m_depositi = files::readRecords<REC_DITTA>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")));
    const auto testate = stampa::LEGGI_FILE_LAVORO<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT")));
    canvas.setPen({Qt::black, Qt::SolidLine, 0.01 * report::MillimetresPerInch});
    for (std::size_t i = 0; i < testate.size(); ++i) {
        // The first document uses the page already open.
        if (i > 0)
            canvas.newPage();
        stampaDocumento(testate[i]);
    }
    m_canvas = nullptr;
}

void STAMPA_TRASPORTO::stampaDocumento(const REC_DOCUMENTO& testata)
{
    report::ReportCanvas& canvas = *m_canvas;
    DOCUMENTO_LETTO = testata;
    // Comes before PREPARA_NOTFAT, which chooses the wrap by it.
    m_importi = DOCUMENTO_LETTO.STATO_DOCUMENTO != 0;
    PREPARA_NOTFAT();
    TOGLI_SPAZI_DOCUMENTO(DOCUMENTO_LETTO);
    m_documento = DOCUMENTO_LETTO;
    IMPOSTA_GEOMETRIA_TRASPORTO();
    // Each document numbers its own pages.
    CONTATORE_PAGINE = 0;
    // Has to come before the detail file is read just below, because it replaces that file's
    // contents.
    if (m_documento.ID > 0)
        caricaDocumentoSalvato();

    // m_righe keeps the lines as read, for the totals; stampate holds trimmed copies of those that
    // become rows.
    m_righe = stampa::LEGGI_FILE_LAVORO<REC_DETTAGLIO>(fileDettagli());
    std::vector<REC_DETTAGLIO> stampate;
    for (const REC_DETTAGLIO& letta : m_righe) {
        // Sold and free quantities are added, so a line with 0 sold and 1 free is printed, while
        // one with neither is left out of the rows but stays in m_righe.
        if (letta.QUANTITA + letta.OMAGGI > 0.0009) {
            REC_DETTAGLIO riga = letta;
            TOGLI_SPAZI_DETTAGLIO(riga);
            stampate.push_back(riga);
        }
    }

    // The size of every description line of the document.
    QStringList testiRighe;
    for (const REC_DETTAGLIO& riga : stampate)
        testiRighe << testoRiga(riga);
    // One size is chosen from the texts of the whole document, so its descriptions look alike on
    // all pages.
    m_corpoDescrizione = pagina_trasporto::CORPO_DESCRIZIONI(canvas, misure(), testiRighe, m_importi);

    TOGLI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    m_generali = DATI_DOCUMENTO;
    // Drawn before the rows, which then lie over the red text.
    if (m_documento.NUMERO == 0)
        anteprima();
    m_y = RIGA_INIZIO_RIGHE * h;
    // Replaces the width set by PREPARA_NOTFAT, which is the one for the pages after the first.
    m_pixelNotfat = m_importi ? NOTFAT_PRIMA_PAGINA : NOTFAT_SENZA_IMPORTI;
    m_corpoNotfat = m_importi ? 8 : 9;

    for (const REC_DETTAGLIO& riga : stampate) {
        const QString testo = testoRiga(riga);
        QStringList linee = aCapo(testo);
        if (double(linee.size()) * h + m_y > B) {
            // The new page can have another wrap width, so the text is wrapped again before it is
            // drawn.
            nuovaPagina();
            linee = aCapo(testo);
        }
        // The two methods leave m_y in different places: with amounts it is one line below the
        // last text, without amounts on the last text itself. The step back of 0.8 h below makes
        // up for it.
        if (m_importi)
            rigaConImporti(riga, linee);
        else
            rigaSenzaImporti(riga, linee);
        // the rule under the row
        if (m_importi)
            m_y -= 0.8 * h;
        // With h at 4 and two lines from 100, a row without amounts ends at 104, its rule falls at
        // 105.2 and the next row at 109.2. With amounts and no free goods it ends at 108, goes
        // back to 104.8, and has the rule at 106 and the next row at 110.
        m_y += 0.3 * h;
        canvas.drawLine(col(COL_SINISTRA), m_y, col(COL_DESTRA), m_y);
        m_y += h;
    }
    // 'T' marks the last sheet, the one that can carry the total; it is drawn even for a document
    // without rows.
    DISEGNA_PAGINA_TRASPORTO(QLatin1Char('T'));
}

void STAMPA_TRASPORTO::caricaDocumentoSalvato()
{
    // Saved lines go through the same file as unsaved ones, so the reading step after this serves
    // both. Unlike the returns printer, it passes on all of them.
    files::writeRecords(fileDettagli(), pagina_trasporto::LEGGI_DOCUMENTO_SALVATO(m_documento));
}

void STAMPA_TRASPORTO::nuovaPagina()
{
    // 'P' closes a sheet that is not the last: no total, and the notes slightly higher.
    DISEGNA_PAGINA_TRASPORTO(QLatin1Char('P'));
    m_canvas->newPage();
    IMPOSTA_GEOMETRIA_TRASPORTO();
    // Back to the thin pen of the row rules, since the frame set one twice as thick.
    m_canvas->setPen({Qt::black, Qt::SolidLine, 0.01 * report::MillimetresPerInch});
    // A document without a number carries the mark on each of its pages, again before the rows.
    if (m_documento.NUMERO == 0)
        anteprima();
    PREPARA_NOTFAT();
    m_y = RIGA_INIZIO_RIGHE * h;
}

void STAMPA_TRASPORTO::anteprima()
{
    report::ReportCanvas& canvas = *m_canvas;
    // Kept to be put back at the end, so that the red and the 45 degree slant do not pass to what
    // is drawn next.
    const report::ReportFont prima = canvas.font();
    canvas.setFont(QStringLiteral("arial"), 48);
    canvas.setFontColor(Qt::red);
    canvas.setFontRotation(45);
    canvas.drawText(col(12), 45 * h, QStringLiteral("ANTEPRIMA DI STAMPA"));
    canvas.setFont(prima);
}

QString STAMPA_TRASPORTO::testoRiga(const REC_DETTAGLIO& riga) const
{
    // Called once to choose the type size and again to print, so both work on the same text.
    return pagina_trasporto::TESTO_RIGA(riga, m_documento.DATA,
                                        PARAMETRI_STAMPA_TRASPORTO(m_dati.IMPOSTAZIONI).mostraScadenza);
}

QStringList STAMPA_TRASPORTO::aCapo(const QString& testo) const
{
    // The wrap is measured in screen pixels at its own size, not at the m_corpoDescrizione used
    // for drawing, and it holds for the current page's width: after a page change the text must be
    // wrapped anew.
    return pagina_trasporto::A_CAPO(m_pixelNotfat, m_corpoNotfat, testo);
}

// The quantities stand beside the first line of the description. On return m_y is on the last line
// printed, and h is the line height at 9 pt.
void STAMPA_TRASPORTO::rigaSenzaImporti(const REC_DETTAGLIO& riga, const QStringList& linee)
{
    report::ReportCanvas& canvas = *m_canvas;
    canvas.setFont(ARIAL, 9);
    canvas.setBold(true);
    const auto um = report::shrinkToWidth(canvas, riga.UNITA_MISURA.text(), 5 * u, {9, CORPO_MINIMO, 1});
    canvas.setFontSize(um.pointSize);
    canvas.drawText(col(COL_UM), m_y, riga.UNITA_MISURA.text(), report::Align::Center);
    // Puts the size back to 9 after the unit of measure, which may have been shrunk to fit 5 u.
    ARIAL_GRASSETTO_TRASPORTO(9);
    if (riga.OMAGGI > 0) {
        OMAGGI_PRESENTI = true;
        canvas.drawText(col(COL_OMAGGI), m_y, NUMERO(riga.OMAGGI), report::Align::Center);
    }
    if (riga.QUANTITA > 0)
        canvas.drawText(col(COL_QUANTITA), m_y, NUMERO(riga.QUANTITA), report::Align::Center);
    // Must precede the step back below: it sets h to the line height of the description, the step
    // used between its lines.
    ARIAL_GRASSETTO_TRASPORTO(m_corpoDescrizione);
    // a wrapped line left blank takes no room
    m_y -= h;
    for (const QString& linea : linee) {
        if (linea.trimmed().isEmpty())
            continue;
        m_y += h;
        canvas.drawText(col(COL_DESCRIZIONE), m_y, linea);
    }
    ARIAL_GRASSETTO_TRASPORTO(9);
}

// Draws the sold quantity with its price and amount, then the description, then a further line for
// free goods if there are some. On return m_y is one line below the last one used, unlike
// rigaSenzaImporti.
void STAMPA_TRASPORTO::rigaConImporti(const REC_DETTAGLIO& riga, const QStringList& linee)
{
    report::ReportCanvas& canvas = *m_canvas;
    // bold Arial from 8 pt down until the text is at most 5 u wide, centred on the column
    auto stretto = [&](double colonna, const QString& testo) {
        // Starts again from 8 pt, as the text before may have left a smaller size.
        canvas.setFontSize(8);
        const auto adattato = report::shrinkToWidth(canvas, testo, 5 * u, {8, CORPO_MINIMO, 1});
        canvas.setFontSize(adattato.pointSize);
        canvas.drawText(col(colonna), m_y, testo, report::Align::Center);
    };
    canvas.setFont(ARIAL, 8);
    canvas.setBold(true);
    stretto(COL_UM_IMPORTI, riga.UNITA_MISURA.text());
    ARIAL_GRASSETTO_TRASPORTO(8);

    const QString sconto = stampa::TESTO_SCONTO(riga).left(20);
    // A line with free goods alone skips price and amount here and shows its figures further down.
    if (riga.QUANTITA > 0) {
        canvas.drawText(col(COL_QUANTITA_IMPORTI), m_y, NUMERO(riga.QUANTITA), report::Align::Center);
        canvas.drawText(col(COL_PREZZO), m_y, ALMENO_DUE_DECIMALI(riga.PREZZO), report::Align::Right);
        double prezzo = riga.PREZZO;
        if (!sconto.isEmpty()) {
            // The price column keeps the full price; the discount goes into the amount. With a
            // price of 10 brought down to 9 and a quantity of 3, the row shows 10 and an amount of
            // 27.
            prezzo = stampa::PREZZO_SCONTATO(riga, riga.PREZZO);
            stretto(COL_SCONTO, sconto);
            ARIAL_GRASSETTO_TRASPORTO(8);
        }
        // Each factor is rounded before the product, not the product itself.
        const double importo = numeri::ARROTONDA(prezzo, 10) * numeri::ARROTONDA(riga.QUANTITA, 5);
        canvas.drawText(col(COL_IMPORTO), m_y, ALMENO_DUE_DECIMALI(importo), report::Align::Right);
        canvas.drawText(col(COL_IVA), m_y, stampa::TESTO_IVA(riga), report::Align::Center);
    }

    ARIAL_GRASSETTO_TRASPORTO(m_corpoDescrizione);
    // Here a blank wrapped line does take up its room, and m_y ends below the last one, where the
    // line of free goods goes.
    for (const QString& linea : linee) {
        canvas.drawText(col(COL_DESCRIZIONE), m_y, linea);
        m_y += h;
    }
    ARIAL_GRASSETTO_TRASPORTO(8);

    if (riga.OMAGGI > 0) {
        OMAGGI_PRESENTI = true;
        // With 1 the free goods show price, discount, VAT and a bracketed value; otherwise the
        // price column says "Omaggio" and no value is printed.
        const bool conIva = riga.IVA_OMAGGI == 1;
        const QString nota = conIva ? m_dati.NOTA_OMAGGI_IVA : m_dati.NOTA_OMAGGI_ESENTI;
        // The note is fitted to 40 u so that it stops before the quantity column, where the free
        // quantity stands on the same line.
        const auto adattata = report::shrinkToWidth(canvas, nota, 40 * u, {8, CORPO_MINIMO, 1});
        canvas.setFontSize(adattata.pointSize);
        canvas.drawText(col(COL_DESCRIZIONE), m_y, nota);
        canvas.setFontSize(8);
        canvas.setItalic(true);
        double prezzo = riga.PREZZO;
        canvas.drawText(col(COL_QUANTITA_IMPORTI), m_y, NUMERO(riga.OMAGGI), report::Align::Center);
        canvas.drawText(col(COL_PREZZO), m_y, conIva ? ALMENO_DUE_DECIMALI(prezzo) : QStringLiteral("Omaggio"),
                        report::Align::Right);
        if (!sconto.isEmpty()) {
            prezzo = stampa::PREZZO_SCONTATO(riga, prezzo);
            if (conIva)
                stretto(COL_SCONTO, sconto);
        }
        if (conIva) {
            // The value after discount: 2 free pieces at 3 each give 6, shown in brackets and with
            // an asterisk to keep it apart from the amounts.
            const double valore = numeri::ARROTONDA(prezzo, 5) * numeri::ARROTONDA(riga.OMAGGI, 5);
            canvas.setFontSize(7);
            canvas.drawText(col(COL_VALORE_OMAGGIO), m_y, QLatin1Char('(') + ALMENO_DUE_DECIMALI(valore) + QStringLiteral(")*"),
                            report::Align::Right);
            canvas.drawText(col(COL_IVA), m_y, stampa::TESTO_IVA(riga), report::Align::Center);
        }
        // Switched off here so that what follows is upright again.
        canvas.setItalic(false);
        m_y += h;
    }
}

// --- the steps the line area and the frame share ---

void STAMPA_TRASPORTO::PREPARA_NOTFAT()
{
    // The wrap for the pages after the first; stampaDocumento sets another width for a first page
    // with amounts.
    m_pixelNotfat = m_importi ? NOTFAT_CON_IMPORTI : NOTFAT_SENZA_IMPORTI;
    m_corpoNotfat = m_importi ? 8 : 9;
}

void STAMPA_TRASPORTO::ARIAL_GRASSETTO_TRASPORTO(double punti)
{
    m_canvas->setFont(ARIAL, punti);
    m_canvas->setBold(true);
    // From here steps in h follow this font, so call it before moving m_y down by lines of that
    // size.
    h = m_canvas->lineHeight();
}

void STAMPA_TRASPORTO::IMPOSTA_GEOMETRIA_TRASPORTO()
{
    // To be called on every new page and before the frame, so that positions are counted in page
    // rows and not in the line height of the last row's font.
    m_misure = pagina_trasporto::MISURA_PAGINA(*m_canvas);
}

void STAMPA_TRASPORTO::ADATTA_TESTO_TRASPORTO(const QString& testo, QChar famiglia, double larghezza)
{
    // Leaves the canvas on the font that fits the text, so the text has to be drawn straight
    // after.
    pagina_trasporto::ADATTA_TESTO(*m_canvas, testo, famiglia, larghezza);
}

// --- the page frame ---

void STAMPA_TRASPORTO::DISEGNA_PAGINA_TRASPORTO(QChar codice)
{
    report::ReportCanvas& canvas = *m_canvas;
    // The rows left h at the line height of their own fonts.
    IMPOSTA_GEOMETRIA_TRASPORTO();
    canvas.setPen({Qt::black, Qt::SolidLine, 0.02 * report::MillimetresPerInch});
    // No fill, so that the boxes do not hide the rows already drawn.
    canvas.setBrush({Qt::white, Qt::NoBrush});
    // Layout 2 gets neither heading nor grid: it is for sheets printed beforehand.
    if (m_layout == 0)
        intestazione0();
    else if (m_layout == 1)
        intestazione1();
    destinazioneCliente();
    numeroData();
    // Both choices write on rows 21 and 22, so a document gets one or the other.
    if (m_documento.TIPO == 3)
        datiNotaConsegna();
    else
        causale();
    numeroPagina();
    if (m_layout != 2)
        griglia();
    // Goes before totale, which borrows the type size found here for the carrier.
    datiTrasporto();
    if (codice == QLatin1Char('T'))
        totale();
    note(codice);
}

void STAMPA_TRASPORTO::intestazione0()
{
    report::ReportCanvas& canvas = *m_canvas;
    const REC_SEDE& sede = m_dati.INTESTAZIONE;
    const pagina_trasporto::MISURE& m = misure();
    const QSizeF logo = pagina_trasporto::DISEGNA_LOGO(canvas, m, m_logo, 15 * u, 5, 4 * h);
    pagina_trasporto::DISEGNA_TITOLO(canvas, m, titolo(m_documento.TIPO), 21, {6, 7.5, 9});

    pagina_trasporto::COLONNA_DITTA ditta(canvas, m, 6 * h + logo.height());
    ditta.righeDitta(sede);
    // The second line of the operating seat is looked at when the first one is filled, so it
    // cannot appear alone.
    if (PIENO(sede.LIBER1.text())) {
        ditta.riga(QStringLiteral("Sede op. ") + sede.LIBER1.text(), 35);
        if (PIENO(sede.LIBER2.text()))
            ditta.riga(sede.LIBER2.text(), 35, 10.5);
    }

    pagina_trasporto::DISEGNA_RIQUADRI(canvas, m, 41, 5, QStringLiteral("Cliente"));
}

void STAMPA_TRASPORTO::intestazione1()
{
    report::ReportCanvas& canvas = *m_canvas;
    const pagina_trasporto::MISURE& m = misure();
    const QSizeF logo = pagina_trasporto::DISEGNA_LOGO(canvas, m, m_logo, 55 * u, 4, 0);
    pagina_trasporto::DISEGNA_TITOLO(canvas, m, titolo(m_documento.TIPO), 56, {5, 6.2, 7.5});
    // The company paragraph starts 4.8 rows below the foot of the logo, whatever its height.
    pagina_trasporto::DISEGNA_PARAGRAFO_DITTA(canvas, m, m_dati.INTESTAZIONE, 4 * h + logo.height() + 0.8 * h);
    pagina_trasporto::DISEGNA_RIQUADRI(canvas, m, 5, 12, QStringLiteral("Cliente"));
}

void STAMPA_TRASPORTO::destinazioneCliente()
{
    report::ReportCanvas& canvas = *m_canvas;
    const bool traverso = m_layout == 1;
    // Five lines, from row 14 at the left in layout 1 and from row 7 at the right in the others;
    // each is fitted to 31 u by itself.
    for (int k = 0; k < 5; ++k) {
        const QString testo = m_generali.DESTINAZIONE[k].text();
        ADATTA_TESTO_TRASPORTO(testo, QLatin1Char('A'), 31 * u);
        canvas.drawText(col(traverso ? 6 : 42.2), ((traverso ? 14 : 7) + k) * h, testo);
    }
    pagina_trasporto::DISEGNA_CLIENTE(canvas, misure(), m_documento, m_generali, traverso ? 42.1 : 42.2);
}

void STAMPA_TRASPORTO::numeroData()
{
    report::ReportCanvas& canvas = *m_canvas;
    // Number 12 becomes "12/ sez.3" for deposit 3. Without a deposit it is "12/XAB" in layout 2
    // whatever the kind, takes a suffix by kind in layout 0 and stays "12" in layout 1; number 0
    // prints "anteprima".
    QString numero = QStringLiteral("anteprima");
    if (m_documento.NUMERO != 0) {
        numero = QString::number(m_documento.NUMERO);
        if (m_documento.MAGAZZINO_SCARICO > 0)
            numero += QStringLiteral("/ sez.") + QString::number(m_documento.MAGAZZINO_SCARICO);
        else if (m_layout == 2 || (m_layout == 0 && m_documento.TIPO == 1))
            numero += QStringLiteral("/XAB");
        else if (m_layout == 0 && (m_documento.TIPO == 2 || m_documento.TIPO == 10))
            numero += QStringLiteral("/DDT");
        else if (m_layout == 0 && m_documento.TIPO == 3)
            numero += QStringLiteral("/nc");
    }
    pagina_trasporto::DISEGNA_NUMERO_DATA(canvas, misure(), numero, m_documento.DATA, m_layout == 1);
}

QString STAMPA_TRASPORTO::testoDeposito(std::int32_t deposito, const char* prima) const
{
    const auto trovato = std::find_if(m_depositi.begin(), m_depositi.end(),
                                      [&](const REC_DITTA& d) { return d.INTER1 == deposito; });
    // Empty even without the prefix, so causale can tell that the deposit is not listed and leave
    // it out.
    if (trovato == m_depositi.end())
        return {};
    return QLatin1String(prima) + trovato->LOCALI.text().trimmed() + QLatin1Char(' ') + trovato->RAGSOC.text().trimmed();
}

void STAMPA_TRASPORTO::causale()
{
    report::ReportCanvas& canvas = *m_canvas;
    // In layout 2 the labels are not drawn, but their widths are still measured so that the texts
    // start to the right of their place.
    if (m_layout == 2) {
        canvas.setFont(ARIAL, 10);
        canvas.setBold(true);
    } else {
        canvas.setFont(TIMES, 10);
        canvas.drawText(col(5), 21 * h, QStringLiteral("Causale trasporto:"));
        canvas.drawText(col(5), 22 * h, QStringLiteral("Riferimento:"));
    }
    const double w1 = canvas.textWidth(QStringLiteral("Causale trasporto: "));
    const double w2 = canvas.textWidth(QStringLiteral("Riferimento:"));

    const std::int32_t scarico = m_documento.MAGAZZINO_SCARICO;
    const std::int32_t carico = m_documento.MAGAZZINO_CARICO;
    QString testo = m_generali.CAUSALE.text();
    // The bracket opens with the deposit the goods leave, or else the one they
    // reach, and closes after the latter; a deposit not in the list adds nothing,
    // and a bracket is never left open nor closed that was not opened.
    QString partenza;
    // 10000 and 20000 are not looked up in the deposit list but have wordings of their own; the
    // same two codes are used for the arrival.
    if (scarico == 10000)
        partenza = QStringLiteral(" (dallo spaccio - ");
    else if (scarico == 20000)
        partenza = QStringLiteral(" (da tentata vendita - ");
    else if (const QString deposito = testoDeposito(scarico, " (da "); scarico > 0 && !deposito.isEmpty())
        partenza = deposito + QStringLiteral(" - ");
    QString arrivo;
    // Code 0 as arrival is the main warehouse and is written out, while as departure it adds
    // nothing.
    if (carico == 0)
        arrivo = QStringLiteral(" al mag.principale)");
    else if (carico == 10000)
        arrivo = QStringLiteral(" allo spaccio)");
    else if (carico == 20000)
        arrivo = QStringLiteral(" mag. tentata vendita)");
    else if (const QString deposito = testoDeposito(carico, " al "); carico > 0 && !deposito.isEmpty())
        arrivo = deposito + QLatin1Char(')');
    // Leaving the shop (10000) for the main warehouse (0) adds " (dallo spaccio -  al
    // mag.principale)"; with 0 on both sides it adds "( al mag.principale)"; with an arrival that
    // is not listed the first becomes " (dallo spaccio - )".
    testo += partenza;
    if (!arrivo.isEmpty())
        testo += (partenza.isEmpty() ? QStringLiteral("(") : QString()) + arrivo;
    else if (!partenza.isEmpty())
        testo += QLatin1Char(')');
    ADATTA_TESTO_TRASPORTO(testo, QLatin1Char('A'), 70 * u - w1);
    canvas.drawText(col(5) + w1, 21 * h, testo);
    ADATTA_TESTO_TRASPORTO(m_generali.RIFERIMENTI.text(), QLatin1Char('A'), 83 * u - w2);
    canvas.drawText(col(5) + w2, 22 * h, m_generali.RIFERIMENTI.text());
}

void STAMPA_TRASPORTO::datiNotaConsegna()
{
    report::ReportCanvas& canvas = *m_canvas;
    // Row 21 is filled when the note refers to one written by hand; the label on row 22 is printed
    // in either case.
    const bool riferita = PIENO(m_documento.RIFERIMENTO.text());
    canvas.setFont(TIMES, 10);
    if (riferita)
        canvas.drawText(col(5), 21 * h, QStringLiteral("Dati della Nota di consegna compilata a mano:"));
    const QString etichetta = QStringLiteral("Riferimento documento di TENTATA VENDITA:");
    canvas.drawText(col(5), 22 * h, etichetta);
    // Measured while the label's own font is still set, before the change to Arial, or the
    // reference would start in the wrong place.
    const double w2 = canvas.textWidth(etichetta);
    canvas.setFont(ARIAL, 10);
    canvas.setBold(true);
    if (riferita)
        canvas.drawText(col(33), 21 * h,
                        m_documento.RIFERIMENTO.text() + QStringLiteral(" del ") + data(m_documento.DATA_RIFERIMENTO));
    ADATTA_TESTO_TRASPORTO(m_generali.RIFERIMENTI.text(), QLatin1Char('A'), 83 * u - w2);
    canvas.drawText(col(5) + w2, 22 * h, m_generali.RIFERIMENTI.text());
}

void STAMPA_TRASPORTO::numeroPagina()
{
    pagina_trasporto::DISEGNA_NUMERO_PAGINA(*m_canvas, misure(), DA_MENU, CONTATORE_PAGINE);
}

void STAMPA_TRASPORTO::griglia()
{
    // Called once the rows of the page are drawn, when OMAGGI_PRESENTI already tells whether they
    // had free goods.
    pagina_trasporto::DISEGNA_GRIGLIA(*m_canvas, misure(), m_importi, OMAGGI_PRESENTI);
}

void STAMPA_TRASPORTO::datiTrasporto()
{
    report::ReportCanvas& canvas = *m_canvas;
    canvas.setFont(ARIAL, 10);
    canvas.setBold(true);
    // The footer is placed from B, the limit the rows may not pass, so it stays clear of them.
    const double riga = B + 1.6 * h;
    if (m_generali.NUMERO_COLLI != 0)
        canvas.drawText(col(45), riga, QString::number(m_generali.NUMERO_COLLI), report::Align::Center);
    // A weight below 0.0001 leaves its box blank instead of printing a zero.
    if (m_generali.PESO_LORDO >= 0.0001)
        canvas.drawText(col(54), riga, NUMERO(m_generali.PESO_LORDO), report::Align::Center);
    if (m_generali.PESO_NETTO >= 0.0001)
        canvas.drawText(col(64), riga, NUMERO(m_generali.PESO_NETTO), report::Align::Center);
    QString mezzo = m_generali.TRASPORTO_A_MEZZO.text();
    if (PIENO(m_generali.PORTO.text()))
        mezzo += QStringLiteral(" - PORTO ") + m_generali.PORTO.text();
    canvas.drawText(col(15), B + 3 * h, mezzo);
    // With a lower date neither the pickup date nor its time is printed.
    if (m_generali.DATA_RITIRO > 39000) {
        QString ora = stampa::ORA_DEL_GIORNO(m_generali.ORA_RITIRO);
        // A time that begins with 00 is left blank and the date stands without it.
        if (ora.startsWith(QLatin1String("00")))
            ora = QStringLiteral(" ");
        canvas.drawText(col(57), B + 3 * h, data(m_generali.DATA_RITIRO) + QStringLiteral(" -- ") + ora);
    }
    ADATTA_TESTO_TRASPORTO(m_generali.ASPETTO_BENI.text(), QLatin1Char('A'), 35 * u);
    canvas.drawText(col(6), riga, m_generali.ASPETTO_BENI.text());
    ADATTA_TESTO_TRASPORTO(m_generali.VETTORE.text(), QLatin1Char('A'), 55 * u);
    canvas.drawText(col(11), B + 4.5 * h, m_generali.VETTORE.text());
    // The carrier's text may have been shrunk; totale takes the same size for the line below it.
    m_corpoVettore = canvas.font().pointSize;
}

void STAMPA_TRASPORTO::totale()
{
    // The total is printed when the settings ask for it or when the document shows amounts. It is
    // worked out on m_righe, so lines not printed as rows are passed to it as well.
    if (!PARAMETRI_STAMPA_TRASPORTO(m_dati.IMPOSTAZIONI).totaleNelleNote && !m_importi)
        return;
    report::ReportCanvas& canvas = *m_canvas;
    // a document the totals refuse (a sixth VAT rate) stops the job, named
    const dati::Totali totali = dati::TOTALI_DEL_DOCUMENTO(m_documento, m_righe, false);
    canvas.setFont(ARIAL, m_corpoVettore);
    canvas.drawText(col(12), B + 5.9 * h,
                    QStringLiteral("Totale ivato: ") + numeri::FORMATTA_NUMERO(0, 2, totali.totale) + QStringLiteral(" € -"));
}

void STAMPA_TRASPORTO::note(QChar codice)
{
    report::ReportCanvas& canvas = *m_canvas;
    canvas.setFont(ARIAL, 10);
    canvas.setBold(true);
    // The box width is given in screen pixels and converted to millimetres for the canvas; the
    // type goes down from 10 pt to fit the notes in two lines.
    const auto note = report::shrinkToLines(canvas, m_generali.NOTE.text(),
                                            report::screenPixelsToMillimetres(stampa::BOX_NOTE), 2,
                                            {10, CORPO_MINIMO, 1});
    canvas.setFont(ARIAL, note.pointSize);
    // On the last sheet the notes start at B + 6.7 h, below the total at B + 5.9 h, and a second
    // line falls at B + 7.5 h; on the others they start at B + 6.2 h.
    double y = (codice == QLatin1Char('T') ? B + 5.9 * h : B + 5.4 * h) + 0.8 * h;
    for (const QString& linea : note.lines) {
        canvas.drawText(col(6), y, linea);
        y += 0.8 * h;
    }
}

} // namespace FDOC_STAMPA_TRASPORTO
