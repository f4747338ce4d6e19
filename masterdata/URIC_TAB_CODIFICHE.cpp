/*
 * Lists the article codes of one class, or of all, as a records file, a CSV and a printed table.
 * ELENCO_CODIFICHE joins each entry of the code index with its own description file and, for
 * packs, with the composition file; the rows it returns feed all three outputs. The class number
 * doubles as the position in TABELLE_CODIFICHE, which serves both as the form's options and as the
 * text of the TABELLA column. The form runs the search on confirmation and then offers a button
 * that opens the CSV until the focus moves on.
 */
#include "masterdata/URIC_TAB_CODIFICHE.h"

#include "core/UCSV.h"
#include "masterdata/UKIT_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ColumnTable.h"
#include "platform/report/ReportCanvas.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/RadioGroup.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Used both for writing the CSV and in PERCORSO_RIC_CODIFICHE, so the button opens the file that
// the search wrote.
const QString NOME_CSV = QStringLiteral("RIC_CODIFICHE.CSV");

// A component is named when a pack holds more than this of it.
constexpr int LUNGHEZZA_COMPOSIZIONE = 250;

// The printout, in millimetres from the page's edges; Times New Roman at 8 points.
const QString CARATTERE = QStringLiteral("TIMES NEW ROMAN");
constexpr double CORPO = 8;
const report::FontSizes ADATTA = {CORPO, 4, 0.5}; // a text fitted to its column
constexpr double MARGINE = 10;
constexpr double RIGA_TITOLO = 10;
constexpr double TESTA_SOPRA = 15;
constexpr double TESTA_SOTTO = 20;
constexpr double SPAZIO_RIGA = 1.2; // a row's height in text heights
constexpr double RIENTRO = 1;       // between a column's edge and its text

QString opzione(std::int32_t classe)
{
    // The range is checked first because at() must not be given an index outside the list. The
    // last entry, "TUTTI", is a choice of the form and not a class, so it is left out as well.
    return classe >= 0 && classe < TUTTE_LE_CODIFICHE ? TABELLE_CODIFICHE().at(classe) : QString();
}

// The two-valued choices of the default line as the listing words them; empty
// for any other value.
QString sceltaTra(std::int32_t valore, const char* zero, const char* uno)
{
    switch (valore) {
    case 0: return QString::fromUtf8(zero);
    case 1: return QString::fromUtf8(uno);
    default: return {};
    }
}

QString tipoContenitore(const REC_DETTAGLIO& r)
{
    // The same number reads differently by class: 0 is "SI tracc.alim." for MP and CN but
    // "bottiglia" for PF and BF. The remaining classes leave the column empty.
    switch (r.TIPO_ARTICOLO) {
    case TIPO_ARTICOLO::MP:
    case TIPO_ARTICOLO::CN:
        return sceltaTra(r.TIPO_CONTENITORE, "SI tracc.alim.", "NO tracc.alim.");
    case TIPO_ARTICOLO::PF:
    case TIPO_ARTICOLO::BF:
        return sceltaTra(r.TIPO_CONTENITORE, "bottiglia", "altro");
    default:
        return {};
    }
}

QString cauzione(const REC_DETTAGLIO& r)
{
    // An SV row leaves the column empty whatever its value; otherwise 0 gives "a perdere" and 1
    // "da rendere".
    return r.TIPO_ARTICOLO == TIPO_ARTICOLO::SV ? QString() : sceltaTra(r.CAUZIONE, "a perdere", "da rendere");
}

QString fileRicerca()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("RICERCA.DAT"));
}

} // namespace

const QStringList& TABELLE_CODIFICHE()
{
    // The position of each text is the class number stored in TIPO_ARTICOLO, and "TUTTI" must sit
    // at TUTTE_LE_CODIFICHE. Reordering the list would change both what a choice searches for and
    // how the rows are labelled.
    static const QStringList tabelle = {
        QStringLiteral("Materie prime per le cotte"),
        QStringLiteral("Articoli per il condizionamento e imballaggi"),
        QStringLiteral("Prodotti finiti acquistati da altri e pronti per la rivendita"),
        QStringLiteral("Cespiti - Beni strumentali annortizzabili"),
        QStringLiteral("Altri costi o ricavi immateriali (servizi, lavori, utenze...)"),
        QStringLiteral("Unità di birra finita di produzione propria"),
        QStringLiteral("Composizioni - Confezioni di Unità"),
        QStringLiteral("TUTTI"),
    };
    return tabelle;
}

QString PERCORSO_RIC_CODIFICHE()
{
    return files::joinPath(CARTELLA_TEMP, NOME_CSV);
}

namespace dati {

QString TESTO_COMPOSIZIONE(const std::vector<REC_ARTICOLO>& componenti)
{
    QString testo;
    for (const REC_ARTICOLO& c : componenti) {
        // A pack with 6 of BIONDA and 2 of ROSSA gives "BIONDA=6 | ROSSA=2 | ", closing separator
        // included. Components at or below the minimum quantity are skipped.
        if (c.QUANTITA > QUANTITA_MINIMA_COMPONENTE)
            testo += c.CODICE.text().trimmed() + QLatin1Char('=') + numeri::FORMATTA_NUMERO(0, 0, c.QUANTITA)
                     + QStringLiteral(" | ");
    }
    // The cut is made by length alone and may fall in the middle of a component.
    return testo.left(LUNGHEZZA_COMPOSIZIONE);
}

std::vector<REC_DETTAGLIO> ELENCO_CODIFICHE(int classe)
{
    std::vector<REC_DETTAGLIO> righe;
    const auto articoli = files::RecordFile<REC_ARTICOLO>(FILE_CODIFICHE()).readAll();
    for (const REC_ARTICOLO& a : articoli) {
        if (classe != TUTTE_LE_CODIFICHE && a.TIPO_ARTICOLO != classe)
            continue;
        // One file is read for each article that passes the class filter. An article without a
        // description record is left out of the list; only the first record counts.
        const auto descrizione = files::readRecords<REC_DETTAGLIO>(FILE_DESCRIZIONE(a.ID));
        if (descrizione.empty())
            continue;
        REC_DETTAGLIO riga = descrizione.front();
        // The id comes from the index, whatever the description file holds in that field.
        riga.ID = a.ID;
        // For a pack the composition takes the place of the note in this copy only, and so reaches
        // the records file, the CSV and the print. A pack with no component to name keeps its own
        // note.
        if (a.TIPO_ARTICOLO == TIPO_ARTICOLO::CB) {
            const QString composizione = TESTO_COMPOSIZIONE(files::readRecords<REC_ARTICOLO>(FILE_COMPOSIZIONE(a.ID)));
            if (!composizione.isEmpty())
                riga.NOTE.setText(composizione);
        }
        righe.push_back(riga);
    }
    return righe;
}

} // namespace dati

void SCRIVI_CSV_CODIFICHE(const std::vector<REC_DETTAGLIO>& righe, FileCsv& csv)
{
    // These 25 titles and the 25 values of the chain below are matched by position alone, so a
    // column must be added, moved or removed in both.
    csv.intestazione({QStringLiteral("CHIAVE"), QStringLiteral("TABELLA"), QStringLiteral("CODICE"),
                      QStringLiteral("DESCRIZIONE"), QStringLiteral("UM"), QStringLiteral("VOLUME P.NETTO"),
                      QStringLiteral("P.LORDO"), QStringLiteral("Gr.Pl."), QStringLiteral("Gr.Alc."),
                      QStringLiteral("N.x Conf"), QStringLiteral("Scorta min"), QStringLiteral("Tipo"),
                      QStringLiteral("T.vuoto"), QStringLiteral("Al.IVA"), QStringLiteral("Cod.Vuoto"),
                      QStringLiteral("P.C. acq."), QStringLiteral("Costo medio"), QStringLiteral("%deduc."),
                      QStringLiteral("%detraib."), QStringLiteral("P.C.vendite"), QStringLiteral("C.ean13"),
                      QStringLiteral("IVA omaggi"), QStringLiteral("x vendita"), QStringLiteral("RICETTA"),
                      QStringLiteral("IN CONFEZIONE")},
                     QString(68, QLatin1Char(';')));
    // Each row is taken by value because the next line trims it, while the caller's rows must stay
    // unchanged.
    for (REC_DETTAGLIO r : righe) {
        TOGLI_SPAZI_DETTAGLIO(r);
        csv.intero(r.ID)
            .testo(opzione(r.TIPO_ARTICOLO))
            .testo(r.CODICE.text())
            .testo(r.DESCRIZIONE.text())
            .testo(r.UNITA_MISURA.text())
            .numero(r.VOLUME, 5)
            .numero(r.PESO_LORDO, 5)
            .numero(r.GRADO_PLATO, 5)
            .numero(r.GRADO_ALCOLICO, 5)
            .numero(r.PEZZI_CONFEZIONE, 0)
            .numero(r.SCORTA_MINIMA, 3)
            .testo(tipoContenitore(r))
            .testo(cauzione(r))
            .testo(r.CODICE_IVA.text())
            .testo(r.CODICE_VUOTO.text())
            .numero(r.CONTO_ACQUISTI, 4)
            .numero(r.PREZZO, 3)
            .numero(r.PERC_DEDUCIBILE, 2)
            .numero(r.PERC_DETRAIBILE, 2)
            .numero(r.CONTO_VENDITE, 4)
            .testo(r.EAN13.text())
            .testo(sceltaTra(r.IVA_OMAGGI, "SI", "NO"))
            .testo(sceltaTra(r.TIPO_DOC_ORIGINE, "SI", "NO"))
            .testo(r.ORIGINE.text())
            .testo(r.NOTE.text())
            .fineRiga();
    }
}

StampaCodifiche::StampaCodifiche(std::vector<REC_DETTAGLIO> righe, QDateTime momento)
    : m_righe(std::move(righe))
    , m_momento(std::move(momento))
{
}

QString StampaCodifiche::title() const
{
    return QStringLiteral("Tabella delle codifiche al ") + m_momento.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

void StampaCodifiche::draw(report::ReportCanvas& canvas)
{
    // The font is set before measuring: the row height and the baselines below are computed from
    // these two values.
    canvas.setFont(CARATTERE, CORPO);
    const double altezza = canvas.textHeight();
    const double ascesa = canvas.textAscent();

    // The first eight columns take 12 + 45 + 28 + 65 + 12 + 18 + 18 + 22 = 220 mm and the last
    // gets what is left between the margins. On a page 297 mm wide that is 297 - 20 - 220 = 57 mm.
    // When one of the fixed widths changes, the 220 must change too.
    const QList<report::TableColumn> colonne = {
        {QStringLiteral("CHIAVE"), 12, report::Align::Right},
        {QStringLiteral("TABELLA"), 45, report::Align::Left, ADATTA},
        {QStringLiteral("CODICE"), 28},
        {QStringLiteral("DESCRIZIONE"), 65, report::Align::Left, ADATTA},
        {QStringLiteral("UM"), 12},
        {QStringLiteral("Al.IVA"), 18},
        {QStringLiteral("P.C.vendite"), 18, report::Align::Right},
        {QStringLiteral("C.ean13"), 22},
        {QStringLiteral("IN CONFEZIONE"), canvas.pageWidth() - 2 * MARGINE - 220, report::Align::Left, ADATTA},
    };
    report::TableLayout d;
    d.left = MARGINE;
    d.unit = 1;
    d.inset = RIENTRO;
    d.headingTop = TESTA_SOPRA;
    d.headingBottom = TESTA_SOTTO;
    // Centres the titles in the heading band from 15 to 20 mm: with a text height of 3 mm the text
    // starts at (15 + 20 - 3) / 2 = 16, and the ascent brings that down to the baseline.
    d.titleBaseline = (TESTA_SOPRA + TESTA_SOTTO - altezza) / 2 + ascesa;
    d.boldTitles = true;
    d.firstRowTop = TESTA_SOTTO + RIENTRO;
    d.rowHeight = altezza * SPAZIO_RIGA;
    d.rowBaseline = ascesa;
    d.rowRules = report::RowRules::UnderEachRow;
    // Leaves one row's height above the bottom margin, so that a row starting at this limit still
    // ends within it.
    d.bottomLimit = canvas.pageHeight() - MARGINE - d.rowHeight;

    report::ColumnTable tabella(canvas, d, colonne, [this, ascesa](report::ReportCanvas& c) {
        c.drawText(MARGINE, RIGA_TITOLO + ascesa, title());
    });
    for (REC_DETTAGLIO r : m_righe) {
        TOGLI_SPAZI_DETTAGLIO(r);
        // An account that is not above 0 is printed as an empty cell instead of a zero.
        tabella.addRow({QString::number(r.ID), opzione(r.TIPO_ARTICOLO), r.CODICE.text(), r.DESCRIZIONE.text(),
                        r.UNITA_MISURA.text(), r.CODICE_IVA.text(),
                        r.CONTO_VENDITE > 0 ? numeri::FORMATTA_NUMERO(0, 4, r.CONTO_VENDITE) : QString(),
                        r.EAN13.text(), r.NOTE.text()});
    }
    tabella.finish();
}

TFRIC_TAB_CODIFICHE::TFRIC_TAB_CODIFICHE()
    : Form(QStringLiteral("FRIC_TAB_CODIFICHE"))
{
    setWindowTitle(QStringLiteral("Mostra la tabella delle codifiche"));
    TIPART = ui::named(new ui::RadioGroup(QString(), TABELLE_CODIFICHE(), 1, this), "TIPART");
    TIPART->setItemIndex(TIPO_ARTICOLO::SV);
    Label7 = ui::named(new QLabel(this), "Label7");
    QHBoxLayout* pulsanti = ui::buttonRow(
        this, {{&BCONF, "BCONF", QStringLiteral("&CONFERMA"), [this] { BCONFClick(); }},
               // a click leaves the focus in the choice, whose exit would hide the button
               {&BAPRI, "BAPRI", QStringLiteral("apri il file"), [this] { BAPRIClick(); }, ui::Focus::None},
               ui::stretch(),
               {&BABBAN, "BABBAN", QStringLiteral("&Abbandona"), [this] { reject(); }, ui::Focus::ByTab}});

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(TIPART);
    colonna->addWidget(Label7);
    colonna->addLayout(pulsanti);

    // The open button disappears whenever the focus enters BCONF or enters or leaves an option, so
    // it does not stay visible once the user turns to another choice.
    const auto nascondiApri = [this] { BAPRI->hide(); };
    ui::onEnter(BCONF, nascondiApri);
    for (int i = 0; i < TIPART->count(); ++i) {
        ui::onEnter(TIPART->button(i), nascondiApri);
        ui::onExit(TIPART->button(i), nascondiApri);
    }
}

void TFRIC_TAB_CODIFICHE::FormShow()
{
    // No search has been run in this showing yet, so there is no result to offer.
    BAPRI->hide();
    Label7->setText(QStringLiteral("Il risultato della ricerca verrà memorizzato nel file: ") + PERCORSO_RIC_CODIFICHE());
    TIPART->button(TIPART->itemIndex())->setFocus();
}

void TFRIC_TAB_CODIFICHE::BCONFClick()
{
    const int classe = TIPART->itemIndex();
    // The class is read once and captured by value, so the search and the focus afterwards refer
    // to the same option.
    ESEGUI_RICERCA(
        NOME_CSV,
        [classe](FileCsv& csv) {
            const std::vector<REC_DETTAGLIO> righe = dati::ELENCO_CODIFICHE(classe);
            files::writeRecords(fileRicerca(), righe);
            SCRIVI_CSV_CODIFICHE(righe, csv);
            // The print job gets its own copy of the rows, because the local vector ends with this
            // function while the job is handed back to the caller.
            return std::make_unique<StampaCodifiche>(righe, QDateTime::currentDateTime());
        },
        m_stampa);
    TIPART->button(classe)->setFocus();
    // shown once the choice has the focus again: the file of this run can be opened
    BAPRI->show();
}

void TFRIC_TAB_CODIFICHE::BAPRIClick()
{
    APRI_CSV(PERCORSO_RIC_CODIFICHE());
    BAPRI->hide();
    TIPART->button(TIPART->itemIndex())->setFocus();
}

void MOSTRA_RIC_TAB_CODIFICHE()
{
    ui::Form::instance<TFRIC_TAB_CODIFICHE>().showModal();
}
