/*
 * Prints purchase documents as paged tables of lines inside a frame. CARICA_DATI_STAMPA_ACQUISTI
 * reads the headers to print from a work file and gathers everything the job needs, and only then
 * rewrites the work files and the global data other code shares. The job owns that data: draw
 * takes the documents in order, stampaDocumento opens a Stato for each, and stampaRiga moves its Y
 * down the page, breaking to a new one when a line would not fit. Positions are multiples of the
 * units measured on the current page, so they are measured again after each break.
 */
#include "purchases/stampa/UACQ_STAMPA_DOC.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UKIT_STAMPA_DOCUMENTI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/TextFit.h"
#include "purchases/stampa/UACQ_STAMPA_PAGINA.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace FACQ_STAMPA_DOC {

namespace {

using files::joinPath;
using stampa::ALMENO_DUE_DECIMALI;
using stampa::NUMERO;
using stampa::PIENO;

// The wrap box of the descriptions, in screen pixels of bold Arial 8.
constexpr double BOX_DESCRIZIONI = 380;

// The rows of the lines, in h: where the first print line of a document's first
// page and of the pages after it stand before their first step, and the row no
// line may pass.
constexpr double RIGA_INIZIO_PRIMA_PAGINA = 17;
constexpr double RIGA_INIZIO_ALTRE_PAGINE = 32;
constexpr double RIGA_LIMITE = 64;

// The columns of the lines, in wX from L.
using stampa::COLONNA_DESCRIZIONE;
using stampa::COLONNA_IMPORTO;
using stampa::COLONNA_IVA;
using stampa::COLONNA_PREZZO;
using stampa::COLONNA_QUANTITA;
using stampa::COLONNA_SCONTO;
using stampa::COLONNA_UM;

constexpr report::FontSizes CORPI_RIGA{8, CORPO_MINIMO, 1};

QString fileDettagli()
{
    return FILE_TEMP(QStringLiteral("DETTAGLI.DAT"));
}

// The folder holding the files of a registered header: the register of its
// kind in the year of its date, the temporary folder for a received e-invoice;
// empty for a kind or a year that has none. The printer only reads: a year
// without its folders is not given them.
QString cartellaDocumento(const REC_DOCUMENTO& testata)
{
    if (testata.TIPO == 98 || testata.TIPO == 99)
        return CARTELLA_TEMP;
    // The range test comes first because TIPO also indexes CARTELLE_ACQUISTI below; CARTELLA_ANNO
    // is used only once SCEGLI_ANNO has accepted the year.
    if (testata.TIPO < 11 || testata.TIPO > 16 || !SCEGLI_ANNO(testata.DATA))
        return {};
    return joinPath(CARTELLA_ANNO, CARTELLE_ACQUISTI[testata.TIPO]);
}

DOCUMENTO_DA_STAMPARE leggiDocumento(const REC_DOCUMENTO& letta)
{
    DOCUMENTO_DA_STAMPARE documento;
    documento.testata = letta;
    TOGLI_SPAZI_DOCUMENTO(documento.testata);
    const REC_DOCUMENTO& testata = documento.testata;
    // A header with an id has its files on disk, named after that id; any other is the document
    // being worked on, whose general data are in DATI_DOCUMENTO and whose lines are in the work
    // file.
    if (testata.ID > 0) {
        // Blank values to fall back on: without a folder or a .DGD record the document is still
        // printed, with empty general data.
        AZZERA_DATI_DOCUMENTO(documento.generali);
        const QString cartella = cartellaDocumento(testata);
        if (!cartella.isEmpty()) {
            const QString nome = QString::number(testata.ID);
            const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(joinPath(cartella, nome + QStringLiteral(".DGD")));
            if (!generali.empty())
                documento.generali = generali.front();
            documento.righe = files::readRecords<REC_DETTAGLIO>(joinPath(cartella, nome + QStringLiteral(".DTT")));
        }
    } else {
        documento.generali = DATI_DOCUMENTO;
        documento.righe = stampa::LEGGI_FILE_LAVORO<REC_DETTAGLIO>(fileDettagli());
    }
    TOGLI_SPAZI_DATI_DOCUMENTO(documento.generali);
    // Comes last because the totals are worked out from the lines just loaded.
    documento.totali = dati::TOTALI_DEL_DOCUMENTO(testata, documento.righe, false);
    return documento;
}

// The description of an exempt line's VAT code in "ALIQIVA.TAB", if the code is there.
std::optional<QString> descrizioneEsenzione(const std::vector<REC_TABELLA>& aliquote, const QString& codice)
{
    // The code is put in a key record so that it is compared by the table's own rule; the first
    // match wins.
    REC_TABELLA chiave{};
    AZZERA_TABELLA(chiave);
    chiave.STR200 = codice.trimmed();
    for (const REC_TABELLA& aliquota : aliquote)
        if (dati::CHIAVE_TABELLA_UGUALE(1, aliquota, chiave))
            return aliquota.STR240.text().trimmed().left(100);
    return std::nullopt;
}

// The description lines of a line: code, description, lot, expiry and notes
// broken as the wrap box breaks them.
QStringList righeDescrizione(const REC_DETTAGLIO& riga, double dataDocumento)
{
    // Starts as one blank, so that description and notes stay apart when there is no lot.
    QString lotto = QStringLiteral(" ");
    if (PIENO(riga.LOTTO.text()))
        lotto = (QStringLiteral(" L. ") + riga.LOTTO.text()).left(24);
    static const double finePeriodo = *files::parseDayCount(QStringLiteral("01/01/2050"));
    // The expiry is printed only strictly between the document's date and 01/01/2050: 31/12/2049
    // appears, 01/01/2050 does not.
    if (riga.SCADENZA_LOTTO > dataDocumento && riga.SCADENZA_LOTTO < finePeriodo)
        lotto += QStringLiteral(" scad. ") + files::formatDayCount(riga.SCADENZA_LOTTO) + QLatin1Char(' ');
    // The cut at 23 leaves room for a code of 20 characters and the 3 of " - "; a longer code
    // loses its end and the separator.
    const QString testo = (riga.CODICE.text() + QStringLiteral(" - ")).left(23) + riga.DESCRIZIONE.text() + lotto
                          + QLatin1Char(' ') + riga.NOTE.text();
    report::ReportFont font;
    font.family = ARIAL;
    font.pointSize = 8;
    font.bold = true;
    return report::wrapText(font, testo, report::screenPixelsToMillimetres(BOX_DESCRIZIONI));
}

} // namespace

DATI_STAMPA_ACQUISTI CARICA_DATI_STAMPA_ACQUISTI()
{
    DATI_STAMPA_ACQUISTI letti;
    // Without a settings file the zoom keeps the default of the structure; a stored one is raised
    // to ZOOM_MINIMO if lower.
    if (const auto impostazioni = dati::LEGGI_IMPOSTAZIONI(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT"))))
        letti.zoom = std::max(impostazioni->DOUBL[0], ZOOM_MINIMO);
    const auto intestazione = files::readRecords<REC_SEDE>(PERCORSO_INTESTAZIONE());
    letti.INTESTAZIONE = intestazione.empty() ? dati::INTESTAZIONE_VUOTA() : intestazione.front();
    TOGLI_SPAZI_SEDE(letti.INTESTAZIONE);
    letti.ALIQUOTE = files::readRecords<REC_TABELLA>(listini::FILE_ALIQUOTE_IVA());

    const auto testate = stampa::LEGGI_FILE_LAVORO<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCUMENTO_ACQUISTO.DAT")));
    const std::vector<REC_DETTAGLIO>* ultimeRegistrate = nullptr;
    for (const REC_DOCUMENTO& testata : testate)
        letti.DOCUMENTI.push_back(leggiDocumento(testata));
    // A second loop on purpose: push_back may move the documents in memory, so a pointer to their
    // lines holds only once all are loaded. The last document with an id wins.
    for (const DOCUMENTO_DA_STAMPARE& documento : letti.DOCUMENTI)
        if (documento.testata.ID > 0)
            ultimeRegistrate = &documento.righe;

    // Everything read: now the work files.
    letti.MAGAZZINI = dati::CREA_ELENCO_MAGAZZINI();
    // Must wait until every document is read, since this same file supplies the lines of a header
    // without an id. With ids 5, 0 and 9 it ends up with the lines of 9; with no registered
    // document it stays as it was.
    if (ultimeRegistrate)
        files::writeRecords(fileDettagli(), *ultimeRegistrate);
    // Same rule as for the lines: leggiDocumento reads this global for a header without an id, so
    // it changes only at the end, to the data of the last document.
    if (!letti.DOCUMENTI.empty())
        DATI_DOCUMENTO = letti.DOCUMENTI.back().generali;
    return letti;
}

void BSTAMPAClick()
{
    DATI_STAMPA_ACQUISTI letti = CARICA_DATI_STAMPA_ACQUISTI();
    // Taken out before letti is moved into the job and can no longer be relied on.
    const double zoom = letti.zoom;
    STAMPA_ACQUISTI stampa(std::move(letti));
    report::preview(stampa, report::PreviewZoom::percent(zoom));
}

void ANTEPRIMA_FATTURA_CONVERTITA()
{
    std::vector<REC_DOCUMENTO> testata = files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("APPELE.DAT")));
    // Keeps one header at most. The minimum matters for an empty file: a plain resize to 1 would
    // add a blank header and print it.
    testata.resize(std::min<std::size_t>(testata.size(), 1));
    files::writeRecords(FILE_TEMP(QStringLiteral("DOCUMENTO_ACQUISTO.DAT")), testata);
    BSTAMPAClick();
}

// What the job keeps while it prints one document.
struct STAMPA_ACQUISTI::Stato {
    // Both references point to objects the caller holds, so a Stato must not outlive the call that
    // made it.
    report::ReportCanvas& canvas;
    const DOCUMENTO_DA_STAMPARE& documento;
    MISURE m;
    stampa::ESENZIONI_DOCUMENTO esenzioni;
    int paginaDocumento = 0;
    double Y = 0;
    bool primaRiga = true;
    std::int32_t ultimoDdt = -100; // the transport document whose heading was printed last

    CORNICE cornice(const DATI_STAMPA_ACQUISTI& dati)
    {
        // Put together at each call, so every frame shows the exemptions gathered up to that page.
        return {documento.testata, documento.generali, documento.totali, esenzioni, dati.INTESTAZIONE, dati.MAGAZZINI,
                paginaDocumento};
    }
};

STAMPA_ACQUISTI::STAMPA_ACQUISTI(DATI_STAMPA_ACQUISTI dati)
    : m_dati(std::move(dati))
{
}

void STAMPA_ACQUISTI::draw(report::ReportCanvas& canvas)
{
    for (std::size_t i = 0; i < m_dati.DOCUMENTI.size(); ++i) {
        // The break goes before each document except the first, which leaves no blank page at
        // either end.
        if (i > 0)
            canvas.newPage();
        stampaDocumento(canvas, m_dati.DOCUMENTI[i]);
    }
}

void STAMPA_ACQUISTI::stampaDocumento(report::ReportCanvas& canvas, const DOCUMENTO_DA_STAMPARE& documento)
{
    // each document numbers its own pages, whether read from its register or not
    Stato s{canvas, documento, MISURA_PAGINA(canvas), {}};
    s.Y = RIGA_INIZIO_PRIMA_PAGINA * s.m.h;
    for (const REC_DETTAGLIO& riga : documento.righe) {
        // A line with no quantity but 2 gifts is printed; one with neither is left out.
        if (riga.QUANTITA + riga.OMAGGI > 0) {
            REC_DETTAGLIO letta = riga;
            TOGLI_SPAZI_DETTAGLIO(letta);
            stampaRiga(s, letta);
        }
    }
    // Closes the document's last page, the only one drawn with true, and runs for a document
    // without lines too.
    DISEGNA_CORNICE(canvas, s.cornice(m_dati), s.m, true);
}

void STAMPA_ACQUISTI::stampaRiga(Stato& s, const REC_DETTAGLIO& riga)
{
    report::ReportCanvas& canvas = s.canvas;
    const REC_DOCUMENTO& testata = s.documento.testata;
    QStringList linee = righeDescrizione(riga, testata.DATA);

    std::optional<stampa::ESENZIONI_DOCUMENTO::Posto> esenzione;
    // A rate this small is taken as zero, so an exempt line does not depend on an exact comparison
    // of doubles.
    if (riga.ALIQUOTA_IVA < 0.0001) {
        esenzione = s.esenzioni.POSTO(riga.CODICE_IVA.text());
        if (esenzione->nuova) {
            stampa::ESENZIONE& posto = s.esenzioni.RIGA[std::size_t(esenzione->riga)];
            if (const auto descrizione = descrizioneEsenzione(m_dati.ALIQUOTE, posto.codice)) {
                posto.descrizione = *descrizione;
                // Added before the height check below, so the extra line is counted. Only the
                // first line with a given code carries the description.
                linee << QStringLiteral("(E)-") + posto.descrizione;
            }
        }
    }

    // Each text line counts as a full h here. With Y at 60 h four lines give 64 and still fit; a
    // fifth gives 65 and opens a new page.
    if (double(linee.size()) * s.m.h + s.Y > RIGA_LIMITE * s.m.h) {
        DISEGNA_CORNICE(canvas, s.cornice(m_dati), s.m, false);
        canvas.newPage();
        s.m = MISURA_PAGINA(canvas);
        s.Y = RIGA_INIZIO_ALTRE_PAGINE * s.m.h;
        // Prevents a separator rule at the top of the page. ultimoDdt is kept, so a transport
        // document that continues here is not headed again.
        s.primaRiga = true;
    }
    const MISURE& m = s.m;

    // A deferred invoice heads the lines of each supplier's transport document.
    if (testata.TIPO == 12 && riga.NUMERO_DOC_ORIGINE > 0 && riga.NUMERO_DOC_ORIGINE != s.ultimoDdt) {
        if (!s.primaRiga) {
            s.Y += 0.3 * m.h;
            canvas.drawLine(m.colonna(9), s.Y, m.R - 4.5 * m.wX, s.Y);
            s.Y += m.h;
        }
        s.ultimoDdt = riga.NUMERO_DOC_ORIGINE;
        canvas.drawText(m.colonna(COLONNA_DESCRIZIONE), s.Y + 0.3 * m.h, riga.ORIGINE.text());
        CARATTERE_CORPO(canvas, s.m);
        s.Y += 0.5 * m.h;
    }
    s.primaRiga = false;
    s.Y += 1.1 * m.h;
    // The row of the figures: it stays level with the first description line while s.Y moves on.
    const double Y = s.Y;

    ADATTA_TESTO(canvas, riga.UNITA_MISURA.text(), ARIAL, true, false, CORPI_RIGA, 5 * m.wX);
    canvas.drawText(m.colonna(COLONNA_UM), Y, riga.UNITA_MISURA.text(), report::Align::Center);
    CARATTERE_CORPO(canvas, s.m);

    const QString sconto = stampa::TESTO_SCONTO(riga).left(20);
    if (riga.QUANTITA > 0) {
        canvas.drawText(m.colonna(COLONNA_QUANTITA), Y, NUMERO(riga.QUANTITA), report::Align::Center);
        canvas.drawText(m.colonna(COLONNA_PREZZO), Y, ALMENO_DUE_DECIMALI(riga.PREZZO), report::Align::Right);
        double netto = riga.PREZZO;
        if (!sconto.isEmpty()) {
            ADATTA_TESTO(canvas, sconto, ARIAL, true, false, CORPI_RIGA, 7 * m.wX);
            canvas.drawText(m.colonna(COLONNA_SCONTO), Y, sconto, report::Align::Center);
            CARATTERE_CORPO(canvas, s.m);
            netto = stampa::PREZZO_SCONTATO(riga, riga.PREZZO);
        }
        // Each factor is rounded to 5 decimals before the product: a net price of 3.333333 becomes
        // 3.33333, and 3 pieces give 9.99999.
        const double importo = numeri::ARROTONDA(netto, 5) * numeri::ARROTONDA(riga.QUANTITA, 5);
        // Only the paid quantity reaches the exemption's total.
        if (esenzione)
            s.esenzioni.AGGIUNGI(*esenzione, importo);
        canvas.drawText(m.colonna(COLONNA_IMPORTO), Y, ALMENO_DUE_DECIMALI(importo), report::Align::Right);
        canvas.drawText(m.colonna(COLONNA_IVA), Y, stampa::TESTO_IVA(riga), report::Align::Center);
    }

    for (const QString& linea : linee) {
        ADATTA_TESTO(canvas, linea, ARIAL, true, false, CORPI_RIGA, 50 * m.wX);
        canvas.drawText(m.colonna(COLONNA_DESCRIZIONE), s.Y, linea);
        CARATTERE_CORPO(canvas, s.m);
        s.Y += 0.8 * m.h;
    }
    // Takes back the last step, so Y rests on the last line drawn: after 3 lines it is 1.6 h below
    // the first.
    s.Y -= 0.8 * m.h;

    if (riga.OMAGGI > 0) {
        // the gift row, in italics; its value enters no total
        const bool conIva = riga.IVA_OMAGGI != 0;
        s.Y += 0.8 * m.h;
        canvas.setItalic(true);
        canvas.drawText(m.colonna(COLONNA_QUANTITA), s.Y, NUMERO(riga.OMAGGI), report::Align::Center);
        // A gift with VAT shows its price, and its value in brackets further on; one without shows
        // only the word.
        canvas.drawText(m.colonna(COLONNA_PREZZO), s.Y, conIva ? ALMENO_DUE_DECIMALI(riga.PREZZO) : QStringLiteral("Omaggio"),
                        report::Align::Right);
        double prezzo = riga.PREZZO;
        if (!sconto.isEmpty()) {
            prezzo = stampa::PREZZO_SCONTATO(riga, riga.PREZZO);
            const QString testo = conIva ? sconto : QStringLiteral(" ");
            ADATTA_TESTO(canvas, testo, ARIAL, true, true, CORPI_RIGA, 7 * m.wX);
            canvas.drawText(m.colonna(COLONNA_SCONTO), s.Y, testo, report::Align::Center);
            CARATTERE_CORPO(canvas, s.m);
            // Italics are switched on again because CARATTERE_CORPO has just put the body font
            // back.
            canvas.setItalic(true);
        }
        const double valore = numeri::ARROTONDA(prezzo, 5) * numeri::ARROTONDA(riga.OMAGGI, 5);
        canvas.setFont(ARIAL, 7);
        canvas.setBold(true);
        canvas.setItalic(true);
        canvas.drawText(m.colonna(COLONNA_IMPORTO), s.Y,
                        conIva ? QLatin1Char('(') + ALMENO_DUE_DECIMALI(valore) + QStringLiteral(")*") : QStringLiteral(" "),
                        report::Align::Right);
        canvas.drawText(m.colonna(COLONNA_IVA), s.Y, conIva ? stampa::TESTO_IVA(riga) : QStringLiteral(" "),
                        report::Align::Center);
        canvas.setItalic(false);
        s.Y += m.h;
    }
    // Undoes the size 7 of the gift row, so the next line starts from the body font.
    CARATTERE_CORPO(canvas, s.m);
}

} // namespace FACQ_STAMPA_DOC
