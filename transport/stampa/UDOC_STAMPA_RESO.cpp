/*
 * Prints a page of returned goods for each transport document header in the work file, using the
 * drawing helpers it shares with the ordinary transport printer. BSTAMPAClick loads the settings,
 * builds the job and passes it to the preview, which has the job draw itself. Drawing takes the
 * headers in turn: the lines are loaded and wrapped, the rows go down the sheet, and the frame is
 * added once a sheet's rows are done. Data travel through the globals DOCUMENTO, DOCUMENTO_LETTO
 * and DATI_DOCUMENTO and through a temporary detail file, so a saved document has to be loaded
 * before its lines are read.
 */
#include "transport/stampa/UDOC_STAMPA_RESO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_STAMPA_DOCUMENTI.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/TextFit.h"
#include "platform/ui/BitmapImage.h"
#include "transport/stampa/UDOC_STAMPA_TRASPORTO.h"
#include "transport/stampa/UKIT_IMPOSTAZIONI_TRASPORTO.h"

#include <optional>
#include <utility>

namespace FDOC_STAMPA_RESO {

namespace {

using namespace pagina_trasporto;

const QString ARIAL_RESO = QStringLiteral("ARIAL");

// A line is returned when its returned quantity is above this.
constexpr double RESO_MINIMO = 0.00009;

// Columns of the rows.
constexpr double COL_DESCRIZIONE_RESO = 6;
constexpr double COL_UM_RESO = 55.5;
constexpr double COL_RESO = 69;
// The rule under a row runs between these two columns, 69 u long.
constexpr double COL_SINISTRA_RESO = 5;
constexpr double COL_DESTRA_RESO = 74;

// The pens: the rules between the rows, and the frame of the page.
const report::ReportPen PENNA_RIGHE_RESO{Qt::black, Qt::SolidLine, 0.01 * report::MillimetresPerInch};
const report::ReportPen PENNA_PAGINA_RESO{Qt::black, Qt::SolidLine, 0.02 * report::MillimetresPerInch};

// Kinds 2 and 10 share a title. Another kind gives an empty text: previewTitle then falls back to
// "RESO", while the page headings pass it on empty.
QString titoloReso(std::int32_t tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("RESO di XAB");
    case 2:
    case 10: return QStringLiteral("RESO di DDT");
    case 3: return QStringLiteral("RESO di Nota di consegna");
    default: return {};
    }
}

// Written by caricaDocumentoSalvato and read back by stampaDocumento, which must agree on the
// name.
QString fileDettagliReso()
{
    return FILE_TEMP(QStringLiteral("DETTAGLI.DAT"));
}

// The deposit the goods go back to, by its code, in the list rebuilt by the job.
std::optional<REC_DITTA> depositoReso(std::int32_t codice)
{
    // The key is a new record with the code in INTER1. An empty result means the deposit is not in
    // the list, and destinazione then draws nothing.
    REC_DITTA chiave = dati::nuovo<REC_DITTA>();
    chiave.INTER1 = codice;
    return dati::CERCA_DITTA(4, chiave, FILE_TEMP(QStringLiteral("MAGAZZINI.TAB")));
}

} // namespace

// Goes through the transport printer's loader, so a change there reaches this job too; its two
// notes on free goods are dropped, having no place on a return.
DATI_STAMPA_RESO CARICA_DATI_STAMPA_RESO(std::int32_t tipo)
{
    FDOC_STAMPA_TRASPORTO::DATI_STAMPA_TRASPORTO trasporto = FDOC_STAMPA_TRASPORTO::CARICA_DATI_STAMPA_TRASPORTO(tipo);
    return {trasporto.IMPOSTAZIONI, trasporto.INTESTAZIONE};
}

void BSTAMPAClick()
{
    DATI_STAMPA_RESO dati = CARICA_DATI_STAMPA_RESO(DOCUMENTO.TIPO);
    // Read before dati is moved into the job on the next line.
    const double zoom = PARAMETRI_STAMPA_TRASPORTO(dati.IMPOSTAZIONI).zoom;
    STAMPA_RESO stampa(std::move(dati));
    report::preview(stampa, report::PreviewZoom::percent(zoom));
}

STAMPA_RESO::STAMPA_RESO(DATI_STAMPA_RESO dati)
    : m_dati(std::move(dati))
{
    // Read from m_dati, since the parameter has already been moved from. Logo position 0 is layout
    // A, any other value layout B.
    const PARAMETRI_STAMPA_TRASPORTO parametri(m_dati.IMPOSTAZIONI);
    m_logoInAlto = parametri.posizioneLogo == 0;
    m_scadenze = parametri.mostraScadenza;
}

QString STAMPA_RESO::previewTitle() const
{
    // The kind is that of the document last taken up by stampaDocumento, so the title depends on
    // draw having run.
    const QString titolo = titoloReso(m_documento.TIPO);
    return titolo.isEmpty() ? QStringLiteral("RESO") : titolo;
}

// --- the document loop ---

void STAMPA_RESO::draw(report::ReportCanvas& canvas)
{
    // Borrowed from the caller for the length of this call; the drawing methods reach the canvas
    // through it.
    m_canvas = &canvas;
    CONTATORE_PAGINE = 0;
    m_logo = ui::readBitmap(PERCORSO_LOGO());
    // the list an editor left may lack deposits: the one of every deposit is made again
    dati::CREA_ELENCO_MAGAZZINI();
    const auto testate = stampa::LEGGI_FILE_LAVORO<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT")));
    canvas.setPen(PENNA_RIGHE_RESO);
    for (std::size_t i = 0; i < testate.size(); ++i) {
        // The canvas opens on a page of its own, so a new one is asked for between documents and
        // none is left blank at the end.
        if (i > 0)
            canvas.newPage();
        stampaDocumento(testate[i]);
    }
    m_canvas = nullptr;
}

void STAMPA_RESO::stampaDocumento(const REC_DOCUMENTO& testata)
{
    report::ReportCanvas& canvas = *m_canvas;
    // Trimmed in the global first and then copied, so that DOCUMENTO_LETTO and m_documento hold
    // the same header.
    DOCUMENTO_LETTO = testata;
    TOGLI_SPAZI_DOCUMENTO(DOCUMENTO_LETTO);
    m_documento = DOCUMENTO_LETTO;
    // No prices are drawn on a return: here the flag picks the wrap width and its type size, 8
    // instead of 9.
    m_importi = m_documento.STATO_DOCUMENTO != 0;
    misura();
    // Each document numbers its own pages.
    CONTATORE_PAGINE = 0;
    if (m_documento.ID > 0)
        caricaDocumentoSalvato();

    // testi keeps the order of righe, one text for each line, and the loop below pairs them by
    // index. With ID 0 the lines are taken as found, without the RESO_MINIMO test.
    std::vector<REC_DETTAGLIO> righe = stampa::LEGGI_FILE_LAVORO<REC_DETTAGLIO>(fileDettagliReso());
    QStringList testi;
    for (REC_DETTAGLIO& riga : righe) {
        TOGLI_SPAZI_DETTAGLIO(riga);
        testi << TESTO_RIGA(riga, m_documento.DATA, m_scadenze);
    }
    m_corpoDescrizione = CORPO_DESCRIZIONI(canvas, m_m, testi, m_importi);

    TOGLI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    m_generali = DATI_DOCUMENTO;
    m_y = RIGA_INIZIO_RIGHE * m_m.h;
    // With amounts the first page has a wrap width of its own and nuovaPagina sets another for the
    // pages after it; without amounts the width stays the same.
    m_pixelNotfat = m_importi ? NOTFAT_PRIMA_PAGINA : NOTFAT_SENZA_IMPORTI;
    m_corpoNotfat = m_importi ? 8 : 9;

    for (std::size_t k = 0; k < righe.size(); ++k) {
        // The room needed is the number of wrapped lines by the current line height: 3 lines of 4
        // at 250 reach 262, and with B at 260 the row moves on.
        QStringList linee = A_CAPO(m_pixelNotfat, m_corpoNotfat, testi[k]);
        // a row never splits: it goes whole to the next page
        if (double(linee.size()) * m_altezzaRiga + m_y > m_m.B) {
            // The new page may have another wrap width, so the text is wrapped again after it.
            nuovaPagina();
            linee = A_CAPO(m_pixelNotfat, m_corpoNotfat, testi[k]);
        }
        riga(righe[k], linee);
    }
    // Closes the last sheet; the earlier ones were closed by nuovaPagina. A document without lines
    // still gets its frame.
    DISEGNA_PAGINA_RESO();
}

void STAMPA_RESO::caricaDocumentoSalvato()
{
    std::vector<REC_DETTAGLIO> resi;
    for (const REC_DETTAGLIO& riga : LEGGI_DOCUMENTO_SALVATO(m_documento))
        if (riga.RESO > RESO_MINIMO)
            resi.push_back(riga);
    // Written even when nothing was returned, or the lines of the document before would be read in
    // its place.
    files::writeRecords(fileDettagliReso(), resi);
}

// Takes m_y at the row's first text line and leaves it at that of the next row. With a line height
// of 4 and two lines from 100, the texts stand at 100 and 104, the rule at 105.2 and the next row
// at 109.2.
void STAMPA_RESO::riga(const REC_DETTAGLIO& riga, const QStringList& linee)
{
    report::ReportCanvas& canvas = *m_canvas;
    auto arial = [&](double punti) {
        canvas.setFont(ARIAL_RESO, punti);
        canvas.setBold(true);
        m_altezzaRiga = canvas.lineHeight();
    };
    arial(9);
    const QString um = riga.UNITA_MISURA.text();
    canvas.setFontSize(report::shrinkToWidth(canvas, um, 5 * m_m.u, {9, CORPO_MINIMO, 1}).pointSize);
    canvas.drawText(m_m.col(COL_UM_RESO), m_y, um, report::Align::Center);
    arial(9);
    canvas.drawText(m_m.col(COL_RESO), m_y, stampa::NUMERO(riga.RESO), report::Align::Center);

    // Set before the step back below, which must use the line height of the description's font.
    arial(m_corpoDescrizione);
    // a wrapped line left blank takes no room
    m_y -= m_altezzaRiga;
    for (const QString& linea : linee) {
        if (linea.trimmed().isEmpty())
            continue;
        m_y += m_altezzaRiga;
        canvas.drawText(m_m.col(COL_DESCRIZIONE_RESO), m_y, linea);
    }

    arial(9);
    m_y += 0.3 * m_altezzaRiga;
    canvas.drawLine(m_m.col(COL_SINISTRA_RESO), m_y, m_m.col(COL_DESTRA_RESO), m_y);
    m_y += m_altezzaRiga;
}

void STAMPA_RESO::nuovaPagina()
{
    // The frame belongs to the page being left, so it is drawn before newPage.
    DISEGNA_PAGINA_RESO();
    m_canvas->newPage();
    misura();
    // The frame left its thicker pen on the canvas.
    m_canvas->setPen(PENNA_RIGHE_RESO);
    m_pixelNotfat = m_importi ? NOTFAT_CON_IMPORTI : NOTFAT_SENZA_IMPORTI;
    m_corpoNotfat = m_importi ? 8 : 9;
    m_y = RIGA_INIZIO_RIGHE * m_m.h;
}

// Also puts m_altezzaRiga back to the page's own row height, which riga replaces with that of its
// fonts.
void STAMPA_RESO::misura()
{
    m_m = MISURA_PAGINA(*m_canvas);
    m_altezzaRiga = m_m.h;
}

// --- the page frame, over the page's rows ---

void STAMPA_RESO::DISEGNA_PAGINA_RESO()
{
    report::ReportCanvas& canvas = *m_canvas;
    misura();
    canvas.setPen(PENNA_PAGINA_RESO);
    // No fill: the rows are already on the sheet and a filled box would cover them.
    canvas.setBrush({Qt::white, Qt::NoBrush});
    if (m_logoInAlto)
        intestazioneA();
    else
        intestazioneB();
    destinazione();
    DISEGNA_CLIENTE(canvas, m_m, m_documento, m_generali, m_logoInAlto ? 42.2 : 42.1);
    // Number 12 gives "12", or "12/ sez.3" when the goods belong to deposit 3; number 0 gives
    // "anteprima".
    QString numero = QStringLiteral("anteprima");
    if (m_documento.NUMERO != 0) {
        numero = QString::number(m_documento.NUMERO);
        if (m_documento.MAGAZZINO_SCARICO > 0)
            numero += QStringLiteral("/ sez.") + QString::number(m_documento.MAGAZZINO_SCARICO);
    }
    DISEGNA_NUMERO_DATA(canvas, m_m, numero, m_documento.DATA, !m_logoInAlto);
    DISEGNA_GRIGLIA(canvas, m_m, false, false);
    DISEGNA_NUMERO_PAGINA(canvas, m_m, DA_MENU, CONTATORE_PAGINE);
}

void STAMPA_RESO::intestazioneA()
{
    report::ReportCanvas& canvas = *m_canvas;
    const QSizeF logo = DISEGNA_LOGO(canvas, m_m, m_logo, 15 * m_m.u, 5, 4 * m_m.h);
    DISEGNA_TITOLO(canvas, m_m, titoloReso(m_documento.TIPO), 21, {6, 7.5, 9});
    // Starts from the height of the logo as drawn, so a taller logo pushes the company lines down.
    COLONNA_DITTA ditta(canvas, m_m, 6 * m_m.h + logo.height());
    ditta.righeDitta(m_dati.INTESTAZIONE);
    DISEGNA_RIQUADRI(canvas, m_m, 41, 5, QStringLiteral("Cliente che rende la merce"));
}

void STAMPA_RESO::intestazioneB()
{
    report::ReportCanvas& canvas = *m_canvas;
    const QSizeF logo = DISEGNA_LOGO(canvas, m_m, m_logo, 55 * m_m.u, 4, 0);
    DISEGNA_TITOLO(canvas, m_m, titoloReso(m_documento.TIPO), 56, {5, 6.2, 7.5});
    DISEGNA_PARAGRAFO_DITTA(canvas, m_m, m_dati.INTESTAZIONE, 4 * m_m.h + logo.height() + 0.8 * m_m.h);
    DISEGNA_RIQUADRI(canvas, m_m, 5, 12, QStringLiteral("Cliente che rende la merce"));
}

// A code below 1 is the main warehouse and takes one line; a listed deposit takes three, at rows 7
// to 9 in layout A and 14 to 16 in layout B. Each text is fitted to 31 u by itself.
void STAMPA_RESO::destinazione()
{
    report::ReportCanvas& canvas = *m_canvas;
    const double colonna = m_logoInAlto ? 42.2 : 6;
    const double prima = m_logoInAlto ? 7 : 14;
    auto stampa = [&](double riga, const QString& testo) {
        ADATTA_TESTO(canvas, testo, QLatin1Char('A'), 31 * m_m.u);
        canvas.drawText(m_m.col(colonna), riga * m_m.h, testo);
    };
    const std::int32_t codice = m_documento.MAGAZZINO_SCARICO;
    if (codice < 1) {
        stampa(prima + 1, QStringLiteral("RESTITUZIONE al magazzino principale"));
    } else if (const auto deposito = depositoReso(codice)) {
        stampa(prima, QStringLiteral("RESTITUZIONE al magazzino di questo birrificio:"));
        stampa(prima + 1, deposito->LOCALI.text().trimmed());
        stampa(prima + 2, deposito->RAGSOC.text().trimmed());
    }
}

} // namespace FDOC_STAMPA_RESO
