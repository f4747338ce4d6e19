/*
 * Prints invoices, credit notes, orders and pro formas to a preview or a PDF. BSTAMPAClick loads
 * the settings and hands a STAMPA_DOCUMENTI to the report engine, whose draw goes through the
 * headings of a work file. For each document the lines are measured once to settle the description
 * size, then printed, and the frame is drawn around them when a page closes, with the totals on
 * the last. Positions are products of units that change with the font (x and r for Arial, o and rT
 * for Times), so the order of font calls matters throughout.
 */
#include "UFAT_STAMPA_ACCOMPAGNATORIA.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_STAMPA_DOCUMENTI.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/TextFit.h"
#include "platform/ui/BitmapImage.h"
#include "platform/ui/Dialogs.h"

#include <QTime>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace FFAT_STAMPA_ACCOMPAGNATORIA {

namespace {

using files::joinPath;
using stampa::ALMENO_DUE_DECIMALI;
using stampa::BOX_DITTA;
using stampa::BOX_NOTE;
using stampa::NUMERO;
using stampa::IDENTIFICATIVI_CLIENTE;
using stampa::PIENO;
using stampa::RIGHE_CLIENTE;

const QString ARIAL = QStringLiteral("ARIAL");
const QString TIMES = QStringLiteral("Times New Roman");

// The wrap boxes of the printer: bold Arial 8 pt, their widths in screen pixels.
constexpr double BOX_RIGHE = 300;

// The line table, in columns x from the left edge L.
using stampa::COLONNA_DESCRIZIONE;
using stampa::COLONNA_IMPORTO;
using stampa::COLONNA_IVA;
using stampa::COLONNA_PREZZO;
using stampa::COLONNA_QUANTITA;
using stampa::COLONNA_SCONTO;
using stampa::COLONNA_UM;

// The line table, in rows r from the top: the print line before the first line
// of a page, and the row no line may pass (accompanying invoices keep room for
// their transport box).
constexpr double RIGA_INIZIO_RIGHE = 32;
// Both limits stop short of the bottom rule of the line table, which griglia draws at row 66, or
// at 61.2 for accompanying invoices.
constexpr double RIGA_FINE_RIGHE = 64;
constexpr double RIGA_FINE_RIGHE_ACCOMPAGNATORIA = 58;

// The smallest size a text is shrunk to; a text that does not fit even there is
// printed whole at it.
constexpr double CORPO_MINIMO = 4;

QString data(double giorni)
{
    return files::formatDayCount(giorni);
}

QString dueDecimali(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 2, valore);
}

// The lines of a text broken as a wrap box of that many pixels in bold Arial 8 pt.
QStringList aCapo(const QString& testo, double pixel,
                  report::LongWords paroleLunghe = report::LongWords::Broken)
{
    // The breaks are worked out at this fixed font whatever size the text is drawn at later, so
    // shrinking the text does not change the number of lines.
    report::ReportFont font;
    font.family = ARIAL;
    font.pointSize = 8;
    font.bold = true;
    return report::wrapText(font, testo, report::screenPixelsToMillimetres(pixel), paroleLunghe);
}

// The register folder of a saved document; empty for a kind this printer does not
// print or a date outside the years kept.
QString cartellaRegistro(const REC_DOCUMENTO& documento)
{
    // the kinds this printer prints; an order printed as pro forma (21) is an order
    const std::int32_t tipo = documento.TIPO == 21 ? 17 : documento.TIPO;
    const bool stampato = (tipo >= 1 && tipo <= 8) || tipo == 17 || tipo == 20;
    const QString nome = stampato ? CARTELLA_DEL_TIPO(tipo, true, documento.MAGAZZINO_SCARICO) : QString();
    // The year is set only for a kind that has a folder. The caller builds its paths from
    // CARTELLA_ANNO right after this call.
    if (nome.isEmpty() || !IMPOSTA_ANNO(documento.DATA))
        return {};
    return nome;
}

QString fileDettagli()
{
    return FILE_TEMP(QStringLiteral("DETTAGLI.DAT"));
}

// Kinds 4 to 6. This one test moves the row limit, the bottom of the line table, the transport
// box, the signature boxes and the closing notice together.
bool accompagnatoria(std::int32_t tipo)
{
    return tipo >= 4 && tipo <= 6;
}

// Credit notes get a pink title band and the other kinds a yellow one; the totals area uses the
// same colour.
QColor coloreTitolo(std::int32_t tipo)
{
    return (tipo == 7 || tipo == 8) ? QColor(247, 217, 202) : QColor(244, 235, 123);
}

// The row of "ALIQIVA.TAB" of a VAT code, read without creating the table.
std::optional<REC_TABELLA> aliquotaIva(const QString& codice)
{
    // The key is a blank row with just the code filled in, compared with the table's own key rule.
    // The file is read again at each call, and the first match wins.
    REC_TABELLA chiave{};
    AZZERA_TABELLA(chiave);
    chiave.STR200 = codice.trimmed();
    for (const REC_TABELLA& aliquota : files::readRecords<REC_TABELLA>(listini::FILE_ALIQUOTE_IVA())) {
        if (dati::CHIAVE_TABELLA_UGUALE(1, aliquota, chiave))
            return aliquota;
    }
    return std::nullopt;
}

} // namespace

void CARICA_DATI_STAMPA()
{
    // Cleared first, so without a settings file the run works with blank settings and not with
    // those of an earlier run.
    AZZERA_TABELLA(IMPOSTAZIONI_FATTURE);
    if (const auto letta = dati::LEGGI_IMPOSTAZIONI(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT"))))
        IMPOSTAZIONI_FATTURE = *letta;
    // One text of 240 characters holds two notes: the first 120 are printed under gifts without
    // VAT, the next 120 under gifts with VAT (see stampaRiga).
    const QString note = IMPOSTAZIONI_FATTURE.STR240.text();
    TABELLA_APPOGGIO.STR200 = note.left(120).trimmed();
    TABELLA_APPOGGIO.STR240 = note.mid(120, 120).trimmed();
    // Read, never created: a run writes nothing but its file and the work files.
    const auto intestazione = files::readRecords<REC_SEDE>(PERCORSO_INTESTAZIONE());
    INTESTAZIONE = intestazione.empty() ? dati::INTESTAZIONE_VUOTA() : intestazione.front();
    TOGLI_SPAZI_SEDE(INTESTAZIONE);
    SUFFISSI_REGISTRI = dati::SUFFISSI_DA_IMPOSTAZIONI(dati::LEGGI_IMPOSTAZIONI_FATTURE());
}

QString FILE_PDF()
{
    // The length is given explicitly and the whole field must equal these two bytes. Such a
    // document gets a PDF among the temporary files: kind 7 number 12 becomes NOTA_CRED_12.PDF.
    const std::string_view marcatore("\xF9\xEC", 2);
    if (DOCUMENTO.ULTIMO_CODICE_SDI.bytes() == marcatore) {
        const QString prefisso = DOCUMENTO.TIPO == 7 ? QStringLiteral("NOTA_CRED_") : QStringLiteral("FATT_");
        return FILE_TEMP(prefisso + QString::number(DOCUMENTO.NUMERO) + QStringLiteral(".PDF"));
    }
    // An empty path tells the caller that no PDF can be written for this document's date.
    return dati::NOME_PDF(DOCUMENTO).value_or(QString());
}

void BSTAMPAClick()
{
    // Must come before either output: the preview zoom below and the drawing itself read these
    // settings.
    CARICA_DATI_STAMPA();
    STAMPA_DOCUMENTI stampa;
    if (MODO_STAMPA == QLatin1Char('R')) {
        const QString percorso = FILE_PDF();
        // The PDF request counts for one run. It is cleared before the early return too, so the
        // next run is a preview unless asked again.
        MODO_STAMPA = QLatin1Char(' ');
        if (percorso.isEmpty()) {
            // A year the program does not keep has no PDF folder: nothing is written.
            ui::information(MESSAGGIO_ANNO_NON_GESTITO(DOCUMENTO.DATA));
            return;
        }
        report::writePdf(stampa, percorso);
    } else {
        report::preview(stampa, report::PreviewZoom::percent(IMPOSTAZIONI_FATTURE.DOUBL[0]));
    }
}

// Previews a copy of one document. The state is changed on a local record, so the caller's stays
// as it was. The heading work file is replaced by this single record, and the blank mode makes
// BSTAMPAClick take the preview branch.
void ANTEPRIMA_COPIA(const REC_DOCUMENTO& documento)
{
    REC_DOCUMENTO copia = documento;
    copia.STATO_DOCUMENTO = COPIA_STAMPA;
    dati::RIEMPI(copia);
    files::writeRecords(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT")), std::vector<REC_DOCUMENTO>{copia});
    MODO_STAMPA = QLatin1Char(' ');
    BSTAMPAClick();
}

// --- the document loop ---

void STAMPA_DOCUMENTI::draw(report::ReportCanvas& canvas)
{
    // The canvas belongs to the report engine and is held only while draw runs; the methods below
    // reach it through this pointer, which is cleared at the end.
    m_canvas = &canvas;
    PAGINA_DOCUMENTO = 0;
    // Logo and deposits are read once per run and shared by the documents in it.
    m_logo = ui::readBitmap(PERCORSO_LOGO());
    m_depositi = files::readRecords<REC_DITTA>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")));
    const auto testate = stampa::LEGGI_FILE_LAVORO<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT")));
    for (std::size_t i = 0; i < testate.size(); ++i)
        stampaDocumento(testate[i], i == 0);
    m_canvas = nullptr;
}

void STAMPA_DOCUMENTI::stampaDocumento(const REC_DOCUMENTO& testata, bool primo)
{
    report::ReportCanvas& canvas = *m_canvas;
    // The break comes before each document except the first, so the run ends without a blank page.
    if (!primo)
        canvas.newPage();
    DOCUMENTO_LETTO = testata;
    TOGLI_SPAZI_DOCUMENTO(DOCUMENTO_LETTO);
    m_documento = DOCUMENTO_LETTO;
    // Group headings are printed for numbers above zero, so -100 cannot match and the first group
    // of each document gets its heading.
    ULTIMO_GRUPPO_NUMERO = -100;
    ULTIMO_GRUPPO_TIPO = -100;
    PRIMA_RIGA_PAGINA = true;
    PAGINA_DOCUMENTO = 0;
    MISURE_PAGINA();
    // A saved document is read back from its register folder. One without an ID is printed from
    // DATI_DOCUMENTO and the line work file as they stand.
    if (m_documento.ID > 0)
        caricaDocumentoSalvato();

    // Read after caricaDocumentoSalvato, which rewrites this file for a saved document.
    const auto righe = stampa::LEGGI_FILE_LAVORO<REC_DETTAGLIO>(fileDettagli());
    IMPOSTA_CARATTERE(8);
    x = canvas.textWidth(QStringLiteral("X"));
    TOGLI_SPAZI_DATI_DOCUMENTO(DATI_DOCUMENTO);
    m_dati = DATI_DOCUMENTO;
    // Needs x, m_documento and m_dati already set: testoRiga reads the two records and the width
    // limit is counted in x.
    misuraDescrizioni(righe);

    // Setting the font also sets r, so the first page's watermark takes its height from the last
    // size measured. The call with 8 below brings r back for the lines.
    IMPOSTA_CARATTERE(m_ultimoCorpoMisurato);
    filigrane(x, r);

    // The measuring pass has already put the exemption codes into this table. Without the reset no
    // code would count as new while printing, and the exemption descriptions would be missing from
    // the lines.
    TABELLA_ESENZIONI = {};
    IMPOSTA_CARATTERE(8);
    x = canvas.textWidth(QStringLiteral("X"));
    // The limit is kept in page units: 58 rows of Arial 8 for accompanying invoices, 64 for the
    // others.
    m_limite = (accompagnatoria(m_documento.TIPO) ? RIGA_FINE_RIGHE_ACCOMPAGNATORIA : RIGA_FINE_RIGHE) * r;
    Y = RIGA_INIZIO_RIGHE * r;
    for (const REC_DETTAGLIO& letta : righe) {
        // Lines with neither quantity nor gifts stay in the work file but are not printed.
        if (letta.QUANTITA + letta.OMAGGI > 0) {
            REC_DETTAGLIO riga = letta;
            TOGLI_SPAZI_DETTAGLIO(riga);
            stampaRiga(riga);
        }
    }
    // Closes the last page, with the totals; nuovaPagina closes the earlier ones with 'P', without
    // them.
    DISEGNA_PAGINA(QLatin1Char('T'));
}

void STAMPA_DOCUMENTI::caricaDocumentoSalvato()
{
    // Blanked before the read, so a document whose folder or file is not found prints with empty
    // data and not with that of the document before it.
    AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
    const QString cartella = cartellaRegistro(m_documento);
    std::vector<REC_DETTAGLIO> righe;
    if (!cartella.isEmpty()) {
        const auto dati = files::readRecords<REC_DATI_DOCUMENTO>(
            FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, m_documento.ID, "DGD"));
        if (!dati.empty())
            DATI_DOCUMENTO = dati.front();
        righe = files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, cartella, m_documento.ID, "DTT"));
    }
    // Written even when no lines were found. Otherwise the previous document's lines would stay in
    // the file and be printed and added up by zonaTotali.
    files::writeRecords(fileDettagli(), righe);
}

void STAMPA_DOCUMENTI::misuraDescrizioni(const std::vector<REC_DETTAGLIO>& righe)
{
    report::ReportCanvas& canvas = *m_canvas;
    // The document gets one description size, the smallest any of its lines needs: lines that fit
    // at 9, 7 and 9 points make it 7. The last measured size is kept apart for the watermark, and
    // is 8 when nothing was measured.
    CORPO_DESCRIZIONE = 9;
    m_ultimoCorpoMisurato = 8;
    TABELLA_ESENZIONI = {};
    for (const REC_DETTAGLIO& letta : righe) {
        if (letta.QUANTITA + letta.OMAGGI <= 0.0009)
            continue;
        REC_DETTAGLIO riga = letta;
        TOGLI_SPAZI_DETTAGLIO(riga);
        // Measures the same text that will be printed. Exemption codes are met in the same order,
        // so the extra description line falls on the same document line in both passes.
        for (const QString& linea : righeTesto(testoRiga(riga, false))) {
            IMPOSTA_CARATTERE(9);
            const auto adattato = report::shrinkToWidth(canvas, linea, 48 * x, {9, CORPO_MINIMO, 1});
            CORPO_DESCRIZIONE = std::min(CORPO_DESCRIZIONE, adattato.pointSize);
            m_ultimoCorpoMisurato = adattato.pointSize;
        }
    }
}

QStringList STAMPA_DOCUMENTI::righeTesto(const QString& testo) const
{
    // broken at blanks only: a word wider than the box makes the document's
    // descriptions smaller, never cut
    return aCapo(testo, BOX_RIGHE, report::LongWords::KeptWhole);
}

// Composes the description of a line and, as a side effect, leaves in m_slotRiga the place of its
// exemption code. The measuring pass asks for the text alone and gets no slot.
QString STAMPA_DOCUMENTI::testoRiga(const REC_DETTAGLIO& riga, bool registraEsenzione)
{
    QString lotto = QStringLiteral(" ");
    // The prefix takes 4 of the 24 characters, so at most 20 of the lot code are printed.
    if (PIENO(riga.LOTTO.text()))
        lotto = (QStringLiteral(" L. ") + riga.LOTTO.text()).left(24);
    // Parsed once for the program. An expiry is printed when it falls after the document date and
    // before this day, and when the setting asks for it.
    static const double finePeriodo = *files::parseDayCount(QStringLiteral("01/01/2050"));
    if (riga.SCADENZA_LOTTO > m_documento.DATA && riga.SCADENZA_LOTTO < finePeriodo
        && IMPOSTAZIONI_FATTURE.INTERI[2] == 1)
        lotto += QStringLiteral(" scad. ") + data(riga.SCADENZA_LOTTO) + QLatin1Char(' ');

    QString testo = riga.CODICE.text() + QStringLiteral(" - ") + riga.DESCRIZIONE.text();
    // The strengths are added when neither the destination nation nor the VAT country is "IT"; one
    // of the two being Italian is enough to leave them out.
    if (m_dati.NAZIONE.text() != QLatin1String("IT") && m_documento.PAESE_IVA.text() != QLatin1String("IT")) {
        QString estero;
        if (riga.GRADO_ALCOLICO > 0)
            estero += NUMERO(riga.GRADO_ALCOLICO) + QStringLiteral("%Vol ");
        if (riga.GRADO_PLATO > 0)
            estero += NUMERO(riga.GRADO_PLATO) + QStringLiteral("°Pl ");
        testo += QLatin1Char(' ') + estero;
    }
    testo += lotto + QLatin1Char(' ') + riga.NOTE.text();
    if (riga.RESO > 0.0009)
        testo += QStringLiteral(" (reso ") + NUMERO(riga.RESO) + QLatin1Char(')');

    // Cleared first, so a line with VAT does not inherit the exemption slot of the line before it.
    m_slotRiga.reset();
    // A rate below 0.0001 counts as zero, and the line is filed under its VAT code.
    if (riga.ALIQUOTA_IVA < 0.0001) {
        m_slotRiga = TABELLA_ESENZIONI.POSTO(riga.CODICE_IVA.text());
        // The first line with a given code carries the description; later lines with that code do
        // not repeat it. The slot keeps the text, cut to 100 characters, for the exemption rows of
        // the totals.
        if (m_slotRiga->nuova) {
            ESENZIONE& slot = TABELLA_ESENZIONI.RIGA[std::size_t(m_slotRiga->riga)];
            if (const auto aliquota = aliquotaIva(slot.codice)) {
                slot.descrizione = aliquota->STR240.text().trimmed().left(100);
                testo += QStringLiteral("\n(E)-") + slot.descrizione;
            }
        }
    }
    if (!registraEsenzione)
        m_slotRiga.reset();
    return testo;
}

void STAMPA_DOCUMENTI::nuovaPagina()
{
    // The frame is drawn once the page's lines are in place and has to be finished before the page
    // changes, as it goes onto the current page.
    DISEGNA_PAGINA(QLatin1Char('P'));
    m_canvas->newPage();
    // Drawing the frame and changing page leave other fonts and units behind. The sheet measures,
    // then r and x at Arial 8, are taken again before Y is worked out.
    MISURE_PAGINA();
    filigrane(o, rT);
    IMPOSTA_CARATTERE(8);
    x = m_canvas->textWidth(QStringLiteral("X"));
    Y = RIGA_INIZIO_RIGHE * r;
    PRIMA_RIGA_PAGINA = true;
}

void STAMPA_DOCUMENTI::filigrane(double colonna, double riga)
{
    report::ReportCanvas& canvas = *m_canvas;
    // The watermark switches to large red slanted text; putting this font back at the end keeps
    // that from reaching what is drawn next.
    const report::ReportFont prima = canvas.font();
    auto filigrana = [&](double colonne, const QString& testo) {
        canvas.setFont(QStringLiteral("arial"), 48);
        canvas.setFontColor(Qt::red);
        canvas.setFontRotation(45);
        canvas.drawText(L + colonne * colonna, 59 * riga, testo);
    };
    // Number 0 marks a document not yet numbered. The two marks stand at different columns, so a
    // document that is both shows both.
    if (m_documento.NUMERO == 0)
        filigrana(12, QStringLiteral("ANTEPRIMA DI STAMPA"));
    if (m_documento.STATO_DOCUMENTO == -1000)
        filigrana(35, QStringLiteral("COPIA"));
    canvas.setFont(prima);
}

// Prints the origin document above its lines, once per run of lines sharing number and kind: lines
// from 12, 12 and 15 give two headings. A line without an origin number prints nothing and leaves
// the current group as it is.
void STAMPA_DOCUMENTI::intestazioneGruppo(const REC_DETTAGLIO& riga)
{
    report::ReportCanvas& canvas = *m_canvas;
    if (riga.NUMERO_DOC_ORIGINE <= 0
        || (riga.NUMERO_DOC_ORIGINE == ULTIMO_GRUPPO_NUMERO && riga.TIPO_DOC_ORIGINE == ULTIMO_GRUPPO_TIPO))
        return;
    // The separating rule is left out on the first line of a page, where the rule under the column
    // titles already does that job.
    if (!PRIMA_RIGA_PAGINA) {
        Y += 0.3 * r;
        canvas.drawLine(L + 9 * x, Y, R - 4.5 * x, Y);
        Y += r;
    }
    ULTIMO_GRUPPO_NUMERO = riga.NUMERO_DOC_ORIGINE;
    ULTIMO_GRUPPO_TIPO = riga.TIPO_DOC_ORIGINE;
    QString testo;
    // An unknown kind gets no label, just the number and date.
    switch (riga.TIPO_DOC_ORIGINE) {
    case 1: testo = QStringLiteral("Bolla XAB n. "); break;
    case 2:
    case 10: testo = QStringLiteral("D.D.T. n. "); break;
    case 3: testo = QStringLiteral("Nota di cons. n. "); break;
    case 8: testo = QStringLiteral("rif. Fattura n. "); break;
    default: break;
    }
    testo += QString::number(riga.NUMERO_DOC_ORIGINE);
    // Kind 10 adds the deposit to the number, so document 12 of deposit 3 reads "D.D.T. n. 12/3".
    if (riga.TIPO_DOC_ORIGINE == 10)
        testo += QLatin1Char('/') + QString::number(riga.DEPOSITO_ORIGINE);
    testo += QStringLiteral(" del ") + data(riga.DATA_DOC_ORIGINE) + QLatin1Char(' ') + riga.ORIGINE.text();
    canvas.drawText(L + COLONNA_DESCRIZIONE * x, Y + 0.3 * r, testo);
    canvas.setFont(ARIAL, 8);
    canvas.setBold(true);
    Y += 0.5 * r;
}

void STAMPA_DOCUMENTI::stampaRiga(REC_DETTAGLIO riga)
{
    report::ReportCanvas& canvas = *m_canvas;
    const QStringList linee = righeTesto(testoRiga(riga, true));
    // Copied at once, since the next call to testoRiga overwrites the member.
    const std::optional<stampa::ESENZIONI_DOCUMENTO::Posto> slot = m_slotRiga;
    // A line is moved to the next page whole. With Y at row 56 and three text lines the end would
    // be row 59: too far for an accompanying invoice, whose limit is 58, but within the 64 of the
    // others.
    if (double(linee.size()) * r + Y > m_limite)
        nuovaPagina();
    const std::int32_t tipo = m_documento.TIPO;
    // Only these kinds show the documents their lines come from. This runs after a possible page
    // break, because the heading reads PRIMA_RIGA_PAGINA and moves Y.
    if (tipo == 1 || tipo == 2 || tipo == 8)
        intestazioneGruppo(riga);
    PRIMA_RIGA_PAGINA = false;
    // Y holds the baseline of the last thing printed, so each line steps down before drawing. On a
    // fresh page the first line lands at row 33.1, or lower under a group heading.
    Y += 1.1 * r;
    canvas.setLineY(Y);

    IMPOSTA_CARATTERE(8);
    const auto um = report::shrinkToWidth(canvas, riga.UNITA_MISURA.text(), 5 * x, {8, CORPO_MINIMO, 1});
    canvas.setFontSize(um.pointSize);
    canvas.drawText(L + COLONNA_UM * x, Y, riga.UNITA_MISURA.text(), report::Align::Center);
    IMPOSTA_CARATTERE(8);

    // The quantities as read decide which parts of the line are printed; the figures shown and
    // multiplied are those QUANTITA_DOPO_RESO returns.
    const double quantitaLetta = riga.QUANTITA;
    const double omaggiLetti = riga.OMAGGI;
    double prezzo = numeri::ARROTONDA(riga.PREZZO, 5);
    const auto [quantita, omaggi, reso] = dati::QUANTITA_DOPO_RESO(riga);
    const QString sconto = stampa::TESTO_SCONTO(riga);
    auto stampaSconto = [&](bool corsivo) {
        canvas.setFont(ARIAL, 8);
        canvas.setBold(true);
        canvas.setItalic(corsivo);
        const auto adattato = report::shrinkToWidth(canvas, sconto, 7 * x, {8, CORPO_MINIMO, 1});
        canvas.setFontSize(adattato.pointSize);
        canvas.drawText(L + COLONNA_SCONTO * x, Y, sconto, report::Align::Center);
    };

    if (quantitaLetta > 0) {
        canvas.drawText(L + COLONNA_QUANTITA * x, Y, NUMERO(quantita), report::Align::Center);
        canvas.drawText(L + COLONNA_PREZZO * x, Y, ALMENO_DUE_DECIMALI(prezzo), report::Align::Right);
        double netto = prezzo;
        if (!sconto.isEmpty()) {
            netto = stampa::PREZZO_SCONTATO(riga, prezzo);
            stampaSconto(false);
            IMPOSTA_CARATTERE(8);
        }
        // Price and quantity are rounded, the product is not: 1.25 by 3 gives 3.75, and an amount
        // with more decimals is passed on with them.
        const double importo = numeri::ARROTONDA(netto, 10) * numeri::ARROTONDA(quantita, 5);
        // Only the sold quantity adds to the exemption here; the gift branch below leaves the
        // table alone.
        if (slot)
            TABELLA_ESENZIONI.AGGIUNGI(*slot, importo);
        canvas.drawText(L + COLONNA_IMPORTO * x, Y, ALMENO_DUE_DECIMALI(importo), report::Align::Right);
        canvas.drawText(L + COLONNA_IVA * x, Y, stampa::TESTO_IVA(riga), report::Align::Center);
    }

    // The first description line shares the baseline of the figures, in the size misuraDescrizioni
    // settled for the whole document.
    canvas.setFont(ARIAL, CORPO_DESCRIZIONE);
    canvas.setBold(true);
    const double passo = 0.8 * canvas.lineHeight();
    for (const QString& linea : linee) {
        // Blank lines take up no height.
        if (PIENO(linea)) {
            canvas.drawText(L + COLONNA_DESCRIZIONE * x, Y, linea);
            Y += passo;
        }
    }
    IMPOSTA_CARATTERE(8);
    // The loop has already stepped past the last text line, so one step is taken back. At 8 points
    // three lines move Y by 2.4 rows, and 1.6 remain after this.
    Y -= 0.8 * r;

    // Gifts get a row of their own under the description, also on a line that has a sold quantity.
    if (omaggiLetti > 0) {
        const bool conIva = riga.IVA_OMAGGI == 1;
        Y += 0.8 * r;
        // The two halves of the settings text, split in CARICA_DATI_STAMPA.
        const QString nota = conIva ? TABELLA_APPOGGIO.STR240.text() : TABELLA_APPOGGIO.STR200.text();
        canvas.setItalic(true);
        const auto adattata = report::shrinkToWidth(canvas, nota, 52 * x, {8, CORPO_MINIMO, 1});
        canvas.setFontSize(adattata.pointSize);
        canvas.drawText(L + COLONNA_DESCRIZIONE * x, Y, nota);
        canvas.setFontSize(8);
        canvas.drawText(L + COLONNA_QUANTITA * x, Y, NUMERO(omaggi), report::Align::Center);
        // With VAT the price is shown; without it the word "Omaggio" stands in its place, and the
        // amount and VAT columns stay empty.
        canvas.drawText(L + COLONNA_PREZZO * x, Y, conIva ? ALMENO_DUE_DECIMALI(prezzo) : QStringLiteral("Omaggio"),
                        report::Align::Right);
        double prezzoOmaggio = prezzo;
        if (!sconto.isEmpty()) {
            prezzoOmaggio = stampa::PREZZO_SCONTATO(riga, prezzo);
            if (conIva)
                stampaSconto(true);
        }
        const double valore = numeri::ARROTONDA(prezzoOmaggio, 10) * numeri::ARROTONDA(omaggi, 5);
        canvas.setFont(ARIAL, 7);
        canvas.setBold(true);
        canvas.setItalic(true);
        // The brackets and asterisk tie this amount to the "*omaggi" deduction that zonaTotali
        // takes off the amount to pay.
        if (conIva) {
            canvas.drawText(L + COLONNA_IMPORTO * x, Y, QLatin1Char('(') + ALMENO_DUE_DECIMALI(valore) + QStringLiteral(")*"),
                            report::Align::Right);
            canvas.drawText(L + COLONNA_IVA * x, Y, stampa::TESTO_IVA(riga), report::Align::Center);
        }
        // Setting the font changes r too, so the step below is a row of 7 points.
        IMPOSTA_CARATTERE(7);
        Y += r;
    }
}

// --- the page frame ---

void STAMPA_DOCUMENTI::MISURE_PAGINA()
{
    report::ReportCanvas& canvas = *m_canvas;
    // The sheet is 80 widths of the letter O in Times 10, centred on the page: L and R lie 40 to
    // either side of C. The layout follows the printer's font metrics and not fixed lengths.
    C = canvas.pageWidth() / 2;
    canvas.setFont(TIMES, 10);
    o = canvas.textWidth(QStringLiteral("O"));
    rT = canvas.lineHeight();
    L = C - 40 * o;
    R = C + 40 * o;
}

// Selects bold Arial and takes r from its line height, so each call changes the row unit. The
// column unit x is left alone, and callers that need a new one measure it themselves.
void STAMPA_DOCUMENTI::IMPOSTA_CARATTERE(double punti)
{
    m_canvas->setFont(ARIAL, punti);
    m_canvas->setBold(true);
    r = m_canvas->lineHeight();
}

void STAMPA_DOCUMENTI::ADATTA_FONT_COLONNA(const QString& testo, const QString& famiglia, bool grassetto,
                                           double larghezza)
{
    stampa::ADATTA_CARATTERE(*m_canvas, testo, famiglia, grassetto, larghezza, 0.5);
}

void STAMPA_DOCUMENTI::DISEGNA_PAGINA(QChar modo)
{
    report::ReportCanvas& canvas = *m_canvas;
    // The units are taken again because the lines printed before have changed the font.
    MISURE_PAGINA();
    canvas.setPen({Qt::black, Qt::SolidLine, 0.02 * report::MillimetresPerInch});
    canvas.setBrush({Qt::white, Qt::SolidPattern});
    canvas.setFont(TIMES, 10);
    canvas.setBold(true);
    rT = canvas.lineHeight();
    // The setting picks the heading: 0 puts the company block at the left with the customer beside
    // it, any other value puts the company centred above the boxes.
    if (IMPOSTAZIONI_FATTURE.INTERI[1] == 0)
        intestazioneA();
    else
        intestazioneB();
    zonaTitolo();
    // Sets x and r at Arial 8 for what follows: the transport box uses both as they are, the notes
    // and totals measure r again but rely on this x.
    griglia();
    if (accompagnatoria(m_documento.TIPO))
        riquadroTrasporto();
    notePagina();
    if (modo == QLatin1Char('T'))
        zonaTotali();
}

// Fits the logo into the given box without distorting it. In a box of 20 by 6, an image of 400 by
// 100 pixels becomes 20 by 5, while a square one is held by the height and becomes 6 by 6. Without
// a logo the size is zero.
QSizeF STAMPA_DOCUMENTI::misuraLogo(double larghezza, double altezza) const
{
    if (m_logo.isNull())
        return {0, 0};
    const double proporzione = double(m_logo.height()) / m_logo.width();
    if (larghezza * proporzione <= altezza)
        return {larghezza, larghezza * proporzione};
    return {altezza / proporzione, altezza};
}

void STAMPA_DOCUMENTI::intestazioneA()
{
    report::ReportCanvas& canvas = *m_canvas;
    const REC_SEDE& sede = INTESTAZIONE;
    const QSizeF logo = misuraLogo(20 * o, 6 * rT);
    if (!logo.isEmpty())
        canvas.drawImage(L + 5 * o, 3 * rT, L + 5 * o + logo.width(), 3 * rT + logo.height(), m_logo);
    // Zero without a logo, so the company lines move up into its place.
    const double altezzaLogo = logo.height();

    double riga = 4 * rT + altezzaLogo;
    // Each line is fitted to its width and then moves the position down by 0.85 rows, so lines
    // left out leave no gap.
    auto linea = [&](const QString& testo, double larghezza = 35, double colonna = 5) {
        ADATTA_FONT_COLONNA(testo, TIMES, false, larghezza * o);
        canvas.drawText(L + colonna * o, riga, testo);
        riga += 0.85 * rT;
    };
    for (const QString& testo : stampa::RIGHE_DITTA(sede))
        linea(testo);
    const QString rea = sede.PERPDC.text();
    // The field has a fixed layout: the first 22 characters are the REA number, and an "S" in the
    // 23rd adds the sole shareholder wording. Empty, blank or "NN" content prints no REA line.
    if (rea.left(1) > QLatin1String("!") && rea != QLatin1String("NN")) {
        QString testo = QStringLiteral("REA ") + rea.left(22).trimmed() + QLatin1Char(' ');
        if (sede.SCONTB > 0)
            testo += QStringLiteral("Cap.Soc. € ") + dueDecimali(sede.SCONTB);
        if (rea.mid(22, 1) == QLatin1String("S"))
            testo += QStringLiteral(" Socio Unico");
        linea(testo, 34);
    }
    linea(stampa::RIGA_PARTITA_IVA(sede));
    // The account given on the document takes precedence over the company's own.
    const QString iban = PIENO(m_dati.CONTO_CORRENTE.text()) ? m_dati.CONTO_CORRENTE.text() : sede.COIBAN.text();
    if (PIENO(iban))
        linea(QStringLiteral("IBAN: ") + iban);
    if (PIENO(sede.LIBER1.text())) {
        linea(QStringLiteral("Sede op. ") + sede.LIBER1.text());
        if (PIENO(sede.LIBER2.text()))
            linea(sede.LIBER2.text(), 35, 10.5);
    }

    canvas.setFont(TIMES, 10);
    const std::int32_t tipo = m_documento.TIPO;
    // For kinds 1 to 3 the customer goes into the lower box and the upper one is not drawn. The
    // other kinds have the customer above, leaving the lower box to the recipient of accompanying
    // invoices and orders.
    const bool inBasso = tipo >= 1 && tipo <= 3;
    const double raggio = 0.1 * report::MillimetresPerInch;
    if (!inBasso)
        canvas.drawRoundedRect(C, 4 * rT, C + 37 * o, 11.5 * rT, raggio);
    if ((tipo >= 1 && tipo <= 6) || tipo == 17)
        canvas.drawRoundedRect(C, 13 * rT, C + 37 * o, 19.5 * rT, raggio);
    if (accompagnatoria(tipo) || tipo == 17) {
        canvas.setFont(TIMES, 10);
        canvas.drawText(C + 2 * o, 13.7 * rT, QStringLiteral("Destinatario:"));
        for (int k = 0; k < 5; ++k) {
            const QString testo = m_dati.DESTINAZIONE[k].text();
            ADATTA_FONT_COLONNA(testo, ARIAL, true, 35 * o);
            canvas.drawText(C + 1.6 * o, (14.7 + k) * rT, testo);
        }
    }
    // The starting row must agree with the boxes above: 14 lies inside the lower one, which begins
    // at 13, and 5.7 inside the upper one, which begins at 4.
    riga = (inBasso ? 14 : 5.7) * rT;
    auto cliente = [&](const QString& testo) {
        ADATTA_FONT_COLONNA(testo, ARIAL, true, 35 * o);
        canvas.drawText(C + 1.6 * o, riga, testo);
        riga += rT;
    };
    for (const QString& linea : RIGHE_CLIENTE(m_documento, m_dati))
        cliente(linea);
    cliente(QStringLiteral("P.IVA ") + m_documento.PAESE_IVA.text() + m_documento.PARTITA_IVA.text());
    if (PIENO(m_documento.CODICE_FISCALE.text()))
        cliente(QStringLiteral("Cod. Fisc.") + m_documento.CODICE_FISCALE.text());
}

void STAMPA_DOCUMENTI::intestazioneB()
{
    report::ReportCanvas& canvas = *m_canvas;
    const REC_SEDE& sede = INTESTAZIONE;
    // Here the logo may take nearly the whole width but just 4 rows, and is centred on the page.
    const QSizeF logo = misuraLogo(77 * o, 4 * rT);
    if (!logo.isEmpty())
        canvas.drawImage(C - logo.width() / 2, 4 * rT, C + logo.width() / 2, 4 * rT + logo.height(), m_logo);
    const double altezzaLogo = logo.height();

    const QString iban = PIENO(m_dati.CONTO_CORRENTE.text()) ? m_dati.CONTO_CORRENTE.text() : sede.COIBAN.text();
    QString testo = stampa::PARAGRAFO_DITTA(sede, iban);
    const QString rea = sede.PERPDC.text();
    if (PIENO(rea) && rea != QLatin1String("NN")) {
        testo += QStringLiteral(" - REA ") + rea.left(22).trimmed() + QLatin1Char(' ');
        if (sede.SCONTB > 0)
            testo += QStringLiteral("Cap.Soc. € ") + dueDecimali(sede.SCONTB);
    }
    if (rea.mid(22, 1) == QLatin1String("S"))
        testo += QStringLiteral(" Socio Unico");

    canvas.setFont(ARIAL, 7.5);
    const double passo = 0.8 * canvas.lineHeight();
    double riga = 4 * rT + altezzaLogo;
    // The breaks were measured in bold Arial at 8 points and the text is drawn at 7.5, so the
    // lines stay within the box.
    for (const QString& linea : aCapo(testo, BOX_DITTA)) {
        riga += passo;
        canvas.drawText(C, riga, linea, report::Align::Center);
    }

    // The company paragraph used another font; rT is measured again because the boxes and their
    // texts are placed in rows of Times 10.
    canvas.setFont(TIMES, 10);
    rT = canvas.lineHeight();
    const std::int32_t tipo = m_documento.TIPO;
    const double raggio = 0.1 * report::MillimetresPerInch;
    if (accompagnatoria(tipo))
        canvas.drawRoundedRect(L + 7 * o, 12 * rT, L + 40 * o, 18.5 * rT, raggio);
    canvas.drawRoundedRect(L + 43 * o, 12 * rT, L + 76 * o, 18.5 * rT, raggio);
    canvas.drawText(C + 4 * o, 13 * rT, QStringLiteral("Cliente"));
    if (accompagnatoria(tipo) || tipo == 17) {
        canvas.drawText(L + 8 * o, 13 * rT, QStringLiteral("Destinatario "));
        for (int k = 0; k < 5; ++k) {
            const QString destinazione = m_dati.DESTINAZIONE[k].text();
            ADATTA_FONT_COLONNA(destinazione, ARIAL, true, 31 * o);
            canvas.drawText(L + 8 * o, (14 + k) * rT, destinazione);
        }
    }
    // Row 14 is the first under the "Cliente" caption at 13, level with the recipient's first line
    // on the left.
    riga = 14 * rT;
    auto cliente = [&](const QString& linea) {
        ADATTA_FONT_COLONNA(linea, ARIAL, true, 31 * o);
        canvas.drawText(C + 4.1 * o, riga, linea);
        riga += rT;
    };
    for (const QString& linea : RIGHE_CLIENTE(m_documento, m_dati))
        cliente(linea);
    cliente(IDENTIFICATIVI_CLIENTE(m_documento));
}

void STAMPA_DOCUMENTI::zonaTitolo()
{
    report::ReportCanvas& canvas = *m_canvas;
    IMPOSTA_CARATTERE(8);
    // The band starts at row 24.8 of Arial 8, and the causale and reference lines are placed from
    // it, ending above the line table at row 30.
    const double T = 24.8 * r;
    canvas.setBrush({coloreTitolo(m_documento.TIPO), Qt::SolidPattern});
    canvas.drawRect(C - 28 * o, T, C + 28 * o, T + 1.8 * r);

    QString titolo;
    switch (m_documento.TIPO) {
    case 4:
    case 5:
    case 6: titolo = QStringLiteral("Fattura accompagnatoria n° "); break;
    case 7:
    case 8: titolo = QStringLiteral("Nota di Credito n° "); break;
    case 17: titolo = QStringLiteral("Ordine n° "); break;
    // Kind 21 is titled as a pro forma here although cartellaRegistro looks it up among the
    // orders.
    case 20:
    case 21: titolo = QStringLiteral("Pro Forma n° "); break;
    default: titolo = QStringLiteral("Fattura n° "); break;
    }
    // A document without a number yet says "anteprima" in the title.
    titolo += m_documento.NUMERO > 0 ? TESTO_NUMERO_FATTURA(m_documento) : QStringLiteral("anteprima");
    titolo += QStringLiteral("  --  DATA ") + data(m_documento.DATA);
    canvas.setFont(ARIAL, 12);
    canvas.setBold(true);
    canvas.drawText(C, T + 1.3 * r, titolo, report::Align::Center);

    canvas.setFont(TIMES, 10);
    canvas.drawText(L + 5 * o, T + 3 * r, QStringLiteral("Causale:"));
    // Measured while the label's font is still set, so the text starts right after the label and
    // is fitted to what remains of the 70 widths.
    const double w = canvas.textWidth(QStringLiteral("Causale: "));
    QString causale = m_dati.CAUSALE.text();
    // A customer with the company's own VAT number makes the document a self-invoice.
    if (m_documento.PARTITA_IVA.text().trimmed() == INTESTAZIONE.PARIVA.text().trimmed())
        causale = QStringLiteral("AUTO-FATTURA - ") + causale;
    // The codes 10000 and 20000 have fixed wordings. Other positive codes are looked up in the
    // deposit list, and one not found there adds nothing.
    const std::int32_t deposito = m_documento.MAGAZZINO_SCARICO;
    if (deposito == 10000) {
        causale += QStringLiteral(" dallo spaccio");
    } else if (deposito == 20000) {
        causale += QStringLiteral(" da tentata vendita");
    } else if (deposito > 0) {
        const auto trovato = std::find_if(m_depositi.begin(), m_depositi.end(),
                                          [&](const REC_DITTA& d) { return d.INTER1 == deposito; });
        if (trovato != m_depositi.end())
            causale += QStringLiteral(" da ") + trovato->LOCALI.text().trimmed() + QLatin1Char(' ')
                       + trovato->RAGSOC.text().trimmed();
    }
    ADATTA_FONT_COLONNA(causale, ARIAL, true, 70 * o - w);
    canvas.drawText(L + 5 * o + w, T + 3 * r, causale);

    canvas.setFont(TIMES, 10);
    canvas.drawText(L + 5 * o, T + 4.5 * r, QStringLiteral("Riferimento:"));
    const double w2 = canvas.textWidth(QStringLiteral("Riferimento:"));
    ADATTA_FONT_COLONNA(m_dati.RIFERIMENTI.text(), ARIAL, true, 80 * o - w2);
    canvas.drawText(L + 6 * o + w2, T + 4.5 * r, m_dati.RIFERIMENTI.text());
}

void STAMPA_DOCUMENTI::griglia()
{
    report::ReportCanvas& canvas = *m_canvas;
    IMPOSTA_CARATTERE(8);
    x = canvas.textWidth(QStringLiteral("X"));
    auto regola = [&](double riga) { canvas.drawLine(L + 9 * x, riga, R - 4.5 * x, riga); };
    regola(30 * r);
    regola(31.2 * r);
    // The notes strip comes out at the same height in both layouts: the transport rules start at
    // 61.2 and their fourth is at 61.2 + 4.8 = 66, where the plain layout begins. That is why
    // notePagina can write at row 67 for either.
    double B0 = 66 * r;
    if (accompagnatoria(m_documento.TIPO)) {
        B0 = 61.2 * r;
        for (double d : {0.0, 1.8, 3.4, 4.8, 6.8})
            regola(B0 + d * r);
        canvas.drawLine(L + 74 * x, B0, L + 74 * x, B0 + 3.4 * r);
        canvas.drawText(L + 10 * x, B0 + 5.8 * r, QStringLiteral("Note: "));
    } else {
        regola(B0);
        regola(B0 + 2 * r);
        canvas.drawText(L + 10 * x, B0 + r, QStringLiteral("Note: "));
    }
    canvas.drawLine(L + 9 * x, 30 * r, L + 9 * x, B0 + 6.8 * r);
    canvas.drawLine(R - 4.5 * x, 30 * r, R - 4.5 * x, B0 + 6.8 * r);
    // The column rules end at B0, so they do not run through the transport box or the notes.
    for (double colonna : stampa::REGOLE_COLONNE)
        canvas.drawLine(L + colonna * x, 30 * r, L + colonna * x, B0);
    stampa::TITOLI_COLONNE(canvas, L, x, 31 * r);
}

void STAMPA_DOCUMENTI::riquadroTrasporto()
{
    report::ReportCanvas& canvas = *m_canvas;
    // The same 61.2 as in griglia, which draws the rules of this box; the two must move together.
    const double B0 = 61.2 * r;
    canvas.setFont(TIMES, 7);
    canvas.setBold(true);
    canvas.drawText(L + 10 * x, B0 + 0.6 * r, QStringLiteral("Aspetto esteriore dei beni"));
    canvas.drawText(L + 75 * x, B0 + 0.6 * r, QStringLiteral("Numero colli"));
    canvas.drawText(L + 85 * x, B0 + 0.6 * r, QStringLiteral("Peso lordo"));
    canvas.drawText(L + 95 * x, B0 + 0.6 * r, QStringLiteral("Peso netto"));
    canvas.drawText(L + 10 * x, B0 + 3 * r, QStringLiteral("Consegna a mezzo: "));
    canvas.drawText(L + 75 * x, B0 + 3 * r, QStringLiteral("Data e ora: "));
    canvas.drawText(L + 10 * x, B0 + 4.5 * r, QStringLiteral("Vettore: "));

    canvas.setFont(ARIAL, 10);
    canvas.setBold(true);
    // Zero weights, like a zero package count below, leave their place blank and not a printed 0.
    auto peso = [](double valore) { return valore < 0.0001 ? QString() : NUMERO(valore); };
    canvas.drawText(L + 79 * x, B0 + 1.6 * r,
                    m_dati.NUMERO_COLLI == 0 ? QString() : QString::number(m_dati.NUMERO_COLLI), report::Align::Center);
    canvas.drawText(L + 88 * x, B0 + 1.6 * r, peso(m_dati.PESO_LORDO), report::Align::Center);
    canvas.drawText(L + 98 * x, B0 + 1.6 * r, peso(m_dati.PESO_NETTO), report::Align::Center);
    QString mezzo = m_dati.TRASPORTO_A_MEZZO.text();
    if (PIENO(m_dati.PORTO.text()))
        mezzo += QStringLiteral(" - PORTO ") + m_dati.PORTO.text();
    canvas.drawText(L + 23 * x, B0 + 3 * r, mezzo);
    // An unset date of zero fails this test, and the field stays empty for filling in by hand.
    if (m_dati.DATA_RITIRO > 39000) {
        QString ora = stampa::ORA_DEL_GIORNO(m_dati.ORA_RITIRO);
        // An hour of 00 is taken as no time given: the date is printed and the time left blank.
        if (ora.startsWith(QLatin1String("00")))
            ora.clear();
        canvas.drawText(L + 83 * x, B0 + 3 * r, data(m_dati.DATA_RITIRO) + QStringLiteral(" -- ") + ora);
    }
    ADATTA_FONT_COLONNA(m_dati.ASPETTO_BENI.text(), ARIAL, true, 35 * x);
    canvas.drawText(L + 10 * x, B0 + 1.6 * r, m_dati.ASPETTO_BENI.text());
    ADATTA_FONT_COLONNA(m_dati.VETTORE.text(), ARIAL, true, 55 * x);
    canvas.drawText(L + 17 * x, B0 + 4.5 * r, m_dati.VETTORE.text());
}

void STAMPA_DOCUMENTI::notePagina()
{
    report::ReportCanvas& canvas = *m_canvas;
    IMPOSTA_CARATTERE(8);
    // The notes have room for two lines, so a long text is made smaller, from 8 points down to 5,
    // to fit them.
    const auto note = report::shrinkToLines(canvas, m_dati.NOTE.text(), report::screenPixelsToMillimetres(BOX_NOTE), 2,
                                            {8, 5, 1});
    canvas.setFontSize(note.pointSize);
    for (int k = 0; k < note.lines.size(); ++k)
        canvas.drawText(L + 15 * x, 67 * r + 0.8 * r * k, note.lines[k]);
    QString pagina;
    // Outside the menu the number runs through the whole output and shows the page count. From the
    // menu each document counts its own pages, starting at 1 because stampaDocumento resets the
    // counter.
    if (!DA_MENU) {
        pagina = QStringLiteral("Pagina ") + QString::number(canvas.pageNumber()) + QStringLiteral(" di ")
                 + report::ReportCanvas::pageCountText();
    } else {
        ++PAGINA_DOCUMENTO;
        pagina = QStringLiteral("Pagina ") + QString::number(PAGINA_DOCUMENTO);
    }
    canvas.drawText(C + 3 * x, 83 * r, pagina, report::Align::Right);
}

void STAMPA_DOCUMENTI::zonaTotali()
{
    report::ReportCanvas& canvas = *m_canvas;
    IMPOSTA_CARATTERE(8);
    const std::int32_t tipo = m_documento.TIPO;
    const QColor colore = coloreTitolo(tipo);
    canvas.setBrush({colore, Qt::SolidPattern});
    canvas.fillRect(L + 9 * x, 68 * r, L + 88 * x, 69.6 * r);
    canvas.setFont(TIMES, 10);
    canvas.setBold(true);
    canvas.drawText(L + 34.5 * x, 69 * r, QStringLiteral("Esenzioni"), report::Align::Center);
    canvas.drawText(L + 66 * x, 69 * r, QStringLiteral("Imponibile  €"), report::Align::Center);
    canvas.drawText(L + 75 * x, 69 * r, QStringLiteral("IVA%"), report::Align::Center);
    canvas.drawText(L + 83 * x, 69 * r, QStringLiteral("I.V.A.  €"), report::Align::Center);

    // Worked out from the line work file, not from the printed amounts. The file still holds this
    // document's lines, since it is rewritten only when the next saved document is loaded.
    const dati::Totali totali = dati::CALCOLA_TOTALI(fileDettagli(), m_documento.ESIGIBILITA_IVA.text());
    const double TI = totali.imponibile;
    const double TV = totali.iva;
    // The exempt taxable of the totals, every exemption code included: the total
    // to pay is the one of the payments and of the electronic invoice.
    const double TE = totali.IMPONIBILE_ALIQUOTA[SLOT_ESENTI];

    int righeIva = 0;
    for (int slot = 1; slot <= SLOT_ALIQUOTE; ++slot) {
        const double imponibile = numeri::ARROTONDA(totali.IMPONIBILE_ALIQUOTA[slot], 2);
        // Rates without a taxable amount take no row, so the rows printed stay packed together.
        if (totali.IMPONIBILE_ALIQUOTA[slot] == 0)
            continue;
        ++righeIva;
        const double riga = (69.5 + righeIva) * r;
        canvas.setFont(ARIAL, 10);
        canvas.setBold(true);
        canvas.drawText(L + 71.5 * x, riga, dueDecimali(imponibile), report::Align::Right);
        canvas.drawText(L + 75 * x, riga, NUMERO(totali.ALIQUOTA[slot]), report::Align::Center);
        // VAT is taken on the amount already rounded to cents, so the row can be checked by hand:
        // 10.50 at 22% gives 2.31.
        const double iva = numeri::ARROTONDA(imponibile * totali.ALIQUOTA[slot] / 100, 2);
        canvas.drawText(L + 87.5 * x, riga, dueDecimali(iva), report::Align::Right);
    }
    int righeEsenzioni = 0;
    auto rigaEsenzione = [&](const QString& descrizione, double importo) {
        ++righeEsenzioni;
        canvas.setFont(ARIAL, 10);
        canvas.setBold(true);
        const auto adattata = report::shrinkToWidth(canvas, descrizione, 39 * x, {10, CORPO_MINIMO, 1});
        canvas.setFontSize(adattata.pointSize);
        canvas.drawText(L + 10 * x, (69.3 + righeEsenzioni) * r, descrizione);
        canvas.setFontSize(10);
        canvas.drawText(L + 59 * x, (69.5 + righeEsenzioni) * r, dueDecimali(importo), report::Align::Right);
    };
    // These amounts were gathered by stampaRiga while the lines were printed, so the lines have to
    // come before the totals. Slots left at zero are skipped.
    for (const ESENZIONE& esenzione : TABELLA_ESENZIONI.RIGA)
        if (esenzione.importo != 0)
            rigaEsenzione(esenzione.descrizione, esenzione.importo);
    // the codes beyond the fifth, together: the rows add up to the exempt total
    if (TABELLA_ESENZIONI.ALTRE != 0)
        rigaEsenzione(QStringLiteral("Altre esenzioni"), TABELLA_ESENZIONI.ALTRE);

    // VAT rates and exemptions fill side by side columns, and the longer one decides where the
    // totals begin. With no rows B is 69.6, right under the coloured band; with two it is 72.
    const int n = std::max(righeIva, righeEsenzioni);
    const double B = 69.3 * r + 1.2 * r * n + 0.3 * r;
    canvas.fillRect(L + 88 * x, B, L + 102 * x, B + 1.4 * r);
    canvas.drawLine(L + 9 * x, B, L + 102 * x, B);
    canvas.drawLine(L + 9 * x, 66 * r, L + 9 * x, B);

    canvas.setFont(TIMES, 8);
    canvas.drawText(L + 10.5 * x, B + r, QStringLiteral("Modalità di pagamento"));
    canvas.drawText(L + 49.5 * x, B + r, QStringLiteral("Totale Esente"));
    canvas.drawText(L + 60.5 * x, B + r, QStringLiteral("Totale Imponibile"));
    canvas.drawText(L + 78.5 * x, B + r, QStringLiteral("Totale I.V.A."));
    canvas.setFont(TIMES, 9);
    canvas.setBold(true);
    canvas.drawText(L + 95 * x, B + r, QStringLiteral("Totale da pagare"), report::Align::Center);

    canvas.setFont(ARIAL, 10);
    canvas.setBold(true);
    const double rigaTotali = B + 2.6 * r;
    canvas.drawText(L + 59 * x, rigaTotali, dueDecimali(TE), report::Align::Right);
    canvas.drawText(L + 71.5 * x, rigaTotali, dueDecimali(TI), report::Align::Right);
    canvas.drawText(L + 87.5 * x, rigaTotali, dueDecimali(TV), report::Align::Right);

    // The gross total, reduced below by what the customer does not pay. With 100.00 taxable and
    // 22.00 VAT it is 122.00; split payment brings it to 100.00, and gifts worth 10.00 then to
    // 90.00.
    double totale = TI + TV + TE;
    const bool split = m_documento.ESIGIBILITA_IVA.text() == QLatin1String("S");
    const bool omaggi = totali.IMPONIBILE_OMAGGI > 0;
    double ultima = rigaTotali;
    // Without deductions the total is printed large at once. Otherwise it is first shown small,
    // the deductions are listed under it, and the large figure comes last.
    if (!split && !omaggi) {
        canvas.setFont(ARIAL, 12);
        canvas.setBold(true);
        canvas.drawText(L + 101.5 * x, ultima, dueDecimali(totale), report::Align::Right);
    } else {
        canvas.setFont(TIMES, 8);
        canvas.setItalic(true);
        canvas.drawText(L + 101.5 * x, ultima, dueDecimali(totale), report::Align::Right);
        if (split) {
            // Each deduction moves this position down, and the bottom rule of the box follows it.
            ultima += 0.8 * r;
            canvas.drawText(L + 101.5 * x, ultima, QStringLiteral("split payment  ") + dueDecimali(-TV),
                            report::Align::Right);
            totale -= TV;
        }
        if (omaggi) {
            ultima += 0.8 * r;
            canvas.drawText(L + 101.5 * x, ultima, QStringLiteral("*omaggi  ") + dueDecimali(-totali.IMPONIBILE_OMAGGI),
                            report::Align::Right);
            totale -= totali.IMPONIBILE_OMAGGI;
        }
        ultima += 1.2 * r;
        canvas.setFont(ARIAL, 12);
        canvas.setBold(true);
        canvas.drawText(L + 101.5 * x, ultima, dueDecimali(totale), report::Align::Right);
    }

    // Taken after the deductions, so the closing rules and the vertical ones below reach past the
    // last figure.
    const double B2 = ultima + 0.6 * r;
    canvas.drawLine(L + 9 * x, B2, L + 72 * x, B2);
    canvas.drawLine(L + 78 * x, B2, L + 102 * x, B2);
    canvas.drawLine(L + 49 * x, B, L + 49 * x, B2);
    canvas.drawLine(L + 102 * x, B, L + 102 * x, B2);
    for (double colonna : {60.0, 72.0, 78.0, 88.0})
        canvas.drawLine(L + colonna * x, 68 * r, L + colonna * x, B2);
    // Accompanying invoices get three signature boxes hanging 2.5 rows under the totals, and the
    // left side is drawn down to include them.
    if (accompagnatoria(tipo)) {
        canvas.drawLine(L + 9 * x, B, L + 9 * x, B2 + 2.5 * r);
        for (double colonna : {30.0, 51.0, 72.0})
            canvas.drawLine(L + colonna * x, B2, L + colonna * x, B2 + 2.5 * r);
        canvas.drawLine(L + 9 * x, B2 + 2.5 * r, L + 72 * x, B2 + 2.5 * r);
        canvas.setFont(TIMES, 7);
        canvas.drawText(L + 10 * x, B2 + 0.8 * r, QStringLiteral("Firma vettore"));
        canvas.drawText(L + 31 * x, B2 + 0.8 * r, QStringLiteral("Firma conducente"));
        canvas.drawText(L + 52 * x, B2 + 0.8 * r, QStringLiteral("Firma destinatario"));
    } else {
        canvas.drawLine(L + 9 * x, B, L + 9 * x, B2);
    }

    // The payment texts share the totals' row and go down from there; without payment notes the
    // split payment notice takes the first place.
    double riga = rigaTotali;
    if (PIENO(m_dati.NOTE_PAGAMENTO.text())) {
        QString termini = m_dati.NOTE_PAGAMENTO.text();
        // The due date is added only when it is later than the document's own, so a document due
        // on its date shows just the terms.
        if (m_documento.DATA_SCADENZA > m_documento.DATA)
            termini += QStringLiteral(" (") + data(m_documento.DATA_SCADENZA) + QLatin1Char(')');
        ADATTA_FONT_COLONNA(termini, ARIAL, true, 35 * x);
        canvas.drawText(L + 10 * x, riga, termini);
        riga += r;
    }
    if (split) {
        // The legal reference depends on the kind of customer: 2 cites article 17-ter, any other
        // value the 2017 decree.
        const QString avviso = m_dati.TIPO_SOGGETTO == 2
                                   ? QStringLiteral("IVA versata dal committente ai sensi dell’art. 17 –ter D.P.R. 633/1972")
                                   : QStringLiteral("IVA versata dal committente ai sensi dell’art.1 D.L. 50/2017");
        ADATTA_FONT_COLONNA(avviso, ARIAL, true, 40 * x);
        canvas.drawText(L + 10 * x, riga, avviso);
        riga += r;
        canvas.drawText(L + 10 * x, riga, QStringLiteral("scissione dei pagamenti"));
    }

    // Printed for invoices of kinds 1 to 6 that carry a transmission number; credit notes, orders
    // and pro formas have no such notice.
    if (PIENO(m_documento.PROGRESSIVO_INVIO.text()) && tipo >= 1 && tipo <= 6) {
        double base = B2 + r;
        canvas.setFont(ARIAL, 10);
        canvas.setBold(true);
        if (accompagnatoria(tipo)) {
            // Four rows down clears the signature boxes, which end at 2.5; the other invoices
            // start one row under the totals.
            base = B2 + 4 * r;
            canvas.drawText(C, base, QStringLiteral("Questo documento ha validità fiscale SOLO per il trasporto."),
                            report::Align::Center);
        } else {
            canvas.drawText(C, base, QStringLiteral("Questo documento non ha validità ai fini fiscali."),
                            report::Align::Center);
        }
        canvas.setFont(ARIAL, 8);
        canvas.drawText(L + 6 * x, base + r,
                        QStringLiteral("La Fattura Elettronica fiscalmente valida (")
                            + m_documento.PROGRESSIVO_INVIO.text().trimmed()
                            + QStringLiteral("), è stata inviata al CID o all'indirizzo PEC comunicatoci. In assenza o "
                                             "in caso di mancato recapito"));
        canvas.drawText(L + 6 * x, base + 2 * r,
                        QStringLiteral("tramite questi due canali, dovrete prenderne visione nella Vostra area Web "
                                       "dell'Agenzia delle Entrate."));
    }
}

} // namespace FFAT_STAMPA_ACCOMPAGNATORIA
