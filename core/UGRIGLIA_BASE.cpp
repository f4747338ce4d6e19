/*
 * Shows the detail records of a sales document, or the rows copied out by a text search, as an
 * editable grid that works directly on a record file. impostaColonne builds the columns for the
 * document in the globals DOCUMENTO and DOCUMENTO_CORRENTE and hooks up drawing and the
 * after-change step; caricaRighe then fills the grid from the file. It has to be called in that
 * order, since loading, re-pricing and the general discounts dereference m_griglia, which is empty
 * until the columns exist. A cell edit passes through its column's writer and then dopoCambio,
 * while a discount box rewrites the whole file and reloads the grid.
 */
#include "core/UGRIGLIA_BASE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UKIT_FORM.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusEvents.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/StringGrid.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// The longest text of an edited cell.
constexpr int LUNGHEZZA_CELLA = 10;
// Rounding allowed in the checks of quantity and returns.
constexpr double TOLLERANZA = 1e-5;
// The room left blank at either side of a cell's text.
constexpr int MARGINE_CELLA = 2;
// The smallest size, in points, a title is drawn at to fit its column.
constexpr double CORPO_MINIMO_TITOLO = 6;

QString testoValore(double valore)
{
    // The test is on the signed value, so 0.005 and any negative number both give a blank cell,
    // while 0.009 is shown.
    return valore < VALORE_VISIBILE_MINIMO ? QString() : numeri::FORMATTA_NUMERO(0, 0, valore);
}

// The font, from its own size down by half a point to CORPO_MINIMO_TITOLO, at
// which the text fits the width.
QFont fontCheEntra(QFont font, const QString& testo, int larghezza)
{
    // A font sized in pixels reports a point size of -1, so the size really in use is taken from
    // QFontInfo; without it the loop below would have nothing to step down from.
    if (font.pointSizeF() <= 0)
        font.setPointSizeF(QFontInfo(font).pointSizeF());
    // A 7 point title can go to 6.5 and 6, then stops because 5.5 is under the minimum. Text still
    // too wide at that point is returned at that size, so the caller can't count on a fit.
    while (QFontMetricsF(font).horizontalAdvance(testo) > larghezza
           && font.pointSizeF() - 0.5 >= CORPO_MINIMO_TITOLO)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

bool modificaInCorso()
{
    // An ID above 0 stands for a registered document being modified. Both the "Modifica " caption
    // and the returns column hang on this one test.
    return DOCUMENTO_CORRENTE.ID > 0;
}

// Classes whose lines show their lot's expiry.
bool mostraScadenza(std::int32_t classe)
{
    return classe == 0 || classe == 2 || classe == 5 || classe == 6;
}

QString testoDescrizione(const REC_DETTAGLIO& r)
{
    // The description is lowered as a whole before INIZIALE_MAIUSCOLA gets it, so capitals stored
    // inside it are lost on screen. The record itself is not changed.
    return r.CODICE.text().trimmed() + QStringLiteral(" == ") +
           INIZIALE_MAIUSCOLA(r.DESCRIZIONE.text().trimmed().toLower());
}

QString testoScadenza(const REC_DETTAGLIO& r)
{
    // Other classes give an empty text, so their description stands without brackets or date.
    if (!mostraScadenza(r.TIPO_ARTICOLO))
        return {};
    return QStringLiteral(" (") + files::dateFromDayCount(r.SCADENZA_LOTTO).toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(")");
}

} // namespace

QString FILE_FILTRO_GRIGLIA()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("FILTRO.DAT"));
}

QString TITOLO_GRIGLIA_PRODOTTI(bool prezzi)
{
    const std::int32_t tipo = DOCUMENTO.TIPO;
    const QString data = files::dateFromDayCount(DOCUMENTO.DATA).toString(QStringLiteral("dd/MM/yyyy"));
    QString titolo;
    // Only the quantity grid words type 9 as receipts, with the warehouse in place of a number and
    // a party. In the price grid the same type goes through the switch below and finds no prefix.
    if (!prezzi && tipo == 9) {
        titolo = QStringLiteral("Scontrini dal magazzino ") + QString::number(DOCUMENTO.MAGAZZINO_SCARICO) +
                 QStringLiteral(" del ") + data;
    } else {
        QString prefisso;
        if (prezzi) {
            // The two grids word the same type differently: type 2 number 15 starts "DDT Conto
            // Vendita n. 15" here and "DDT n. 15" in the quantity grid. Types 2 and 10 share a
            // caption here but not there. An unlisted type keeps an empty prefix, and its caption
            // starts with the number.
            switch (tipo) {
            case 1: prefisso = QStringLiteral("XAB Conto Vendita n. "); break;
            case 2:
            case 10: prefisso = QStringLiteral("DDT Conto Vendita n. "); break;
            case 3: prefisso = QStringLiteral("Nota di Consegna n. "); break;
            case 4: prefisso = QStringLiteral("Fattura accompagnatoria su carta fiscale n. "); break;
            case 5: prefisso = QStringLiteral("Fattura accompagnatoria su carta semplice n. "); break;
            case 6: prefisso = QStringLiteral("Fattura accompagnatoria su carta semplice fuori sede n. "); break;
            case 17: prefisso = QStringLiteral("Ordine n. "); break;
            case 20: prefisso = QStringLiteral("Fattura Pro Forma n. "); break;
            default: break;
            }
        } else {
            switch (tipo) {
            case 1: prefisso = QStringLiteral("XAB n. "); break;
            case 2: prefisso = QStringLiteral("DDT n. "); break;
            case 10: prefisso = QStringLiteral("DDT Fuori Sede n. "); break;
            default: break;
            }
        }
        // The price grid names the party by its business name, the quantity grid by the first
        // destination line.
        const QString parte =
            prezzi ? DOCUMENTO.RAGIONE_SOCIALE.text().trimmed() : DATI_DOCUMENTO.DESTINAZIONE[0].text().trimmed();
        titolo = prefisso + QString::number(DOCUMENTO.NUMERO) + QStringLiteral(" del ") + data + QLatin1Char(' ') +
                 parte;
    }
    return modificaInCorso() ? QStringLiteral("Modifica ") + titolo : titolo;
}

TFGRIGLIA_BASE::TFGRIGLIA_BASE(const QString& nome, bool prezzi, bool filtro)
    : Form(nome), m_prezzi(prezzi), m_filtro(filtro)
{
    STGRID = ui::named(new ui::StringGrid(this), "STGRID");
    // disegna compares each row with RIGA_CORRENTE, so the new row is stored before the redraw.
    // The whole grid is redrawn because the row just left must lose its highlight too.
    QObject::connect(STGRID, &ui::StringGrid::cellSelected, this, [this](int, int riga) {
        RIGA_CORRENTE = riga;
        STGRID->redraw();
    });
}

bool TFGRIGLIA_BASE::conResi() const
{
    // Returns exist only against a registered document. The quantity grids then show them for any
    // type, the price grids for types 1, 2 and 3, and for type 10 in the main grid but not in its
    // filter.
    if (!modificaInCorso())
        return false;
    if (!m_prezzi)
        return true;
    const std::int32_t tipo = DOCUMENTO.TIPO;
    return tipo == 1 || tipo == 2 || tipo == 3 || (!m_filtro && tipo == 10);
}

int TFGRIGLIA_BASE::numeroColonne() const
{
    // The count must agree with what colonne builds: 7 or 8 columns with prices, 3 or 4 without.
    return (m_prezzi ? 7 : 3) + (conResi() ? 1 : 0);
}

QString TFGRIGLIA_BASE::fileRighe() const
{
    return m_filtro ? FILE_FILTRO_GRIGLIA() : FILE_DETTAGLI_DOCUMENTO();
}

QString TFGRIGLIA_BASE::titolo() const
{
    return TITOLO_GRIGLIA_PRODOTTI(m_prezzi);
}

QString TFGRIGLIA_BASE::motivoRifiuto(const REC_DETTAGLIO& r) const
{
    // Gifts are taken as 0 in the quantity grids, which have no column for them; a refusal caused
    // by gifts could not be understood there.
    const double omaggi = m_prezzi ? r.OMAGGI : 0;
    // What leaves the stock is quantity plus gifts less returns. With 11 available, 10 + 2 - 1 =
    // 11 passes and 10 + 2 - 0 = 12 is refused. Type 4, the services, has no stock limit but still
    // goes through the returns check below.
    if (r.QUANTITA + omaggi - r.RESO > r.DISPONIBILE + TOLLERANZA && r.TIPO_ARTICOLO != 4)
        return QStringLiteral("Quantità superiore alla giacenza");
    if (r.QUANTITA + omaggi + TOLLERANZA < r.RESO)
        return QStringLiteral("Reso superiore alla Quantità ceduta");
    return {};
}

ColonnaGriglia<REC_DETTAGLIO> TFGRIGLIA_BASE::colonnaValore(const QString& titolo, int larghezza,
                                                            double REC_DETTAGLIO::*membro, int decimali,
                                                            bool controllata) const
{
    ColonnaGriglia<REC_DETTAGLIO> colonna = colonnaNumero<REC_DETTAGLIO>(titolo, larghezza, membro, decimali);
    // Replaces the text made by colonnaNumero, so that a zero leaves the cell blank.
    colonna.testo = [membro](const REC_DETTAGLIO& r) { return testoValore(r.*membro); };
    if (controllata) {
        colonna.scrivi = [this, membro, decimali](REC_DETTAGLIO& r, const QString& testo) {
            // The value goes into the record before the check, because motivoRifiuto weighs
            // quantity, gifts and returns of the line together. On false the record still holds
            // the refused value, and the grid has to put the old line back.
            r.*membro = numeri::TESTO_A_REALE(testo, decimali);
            const QString motivo = motivoRifiuto(r);
            if (motivo.isEmpty())
                return true;
            ui::information(motivo);
            return false;
        };
    }
    return colonna;
}

std::vector<ColonnaGriglia<REC_DETTAGLIO>> TFGRIGLIA_BASE::colonne(bool resi) const
{
    const int larghezzaForm = width();
    // The returns column is 70 wide, and both pairs of figures differ by 70, so the first column
    // gives up exactly the room that returns take. A price grid 1000 wide gives the description
    // 520, or 450 with returns.
    const int primaColonna = m_prezzi ? larghezzaForm - (resi ? 550 : 480) : larghezzaForm - (resi ? 405 : 335);
    // Reads the member that impostaColonne has just set, so this method must not run before it. It
    // is narrower than the column: 450 in a column of 520 for a price grid 1000 wide without
    // returns.
    const int adattaA = static_cast<int>(LARGHEZZA_DESCRIZIONE);
    std::vector<ColonnaGriglia<REC_DETTAGLIO>> colonne;
    colonne.push_back(colonnaFissaAdattata<REC_DETTAGLIO>(
        QStringLiteral("Codice / Descrizione (data di scadenza)"), primaColonna, adattaA, testoDescrizione, testoScadenza));
    const bool prezzi = m_prezzi;
    colonne.push_back(colonnaFissa<REC_DETTAGLIO>(
        prezzi ? QStringLiteral("Lotto") : QStringLiteral("Lotto (MAX)"), prezzi ? 150 : 200,
        [prezzi](const REC_DETTAGLIO& r) {
            // Services show neither lot nor available quantity, in line with their exemption from
            // the stock check.
            if (r.TIPO_ARTICOLO == 4)
                return QString();
            return r.LOTTO.text().trimmed() + (prezzi ? QStringLiteral(" (max ") : QStringLiteral(" (")) +
                   numeri::FORMATTA_NUMERO(0, 0, r.DISPONIBILE) + QStringLiteral(")");
        }));
    if (m_prezzi) {
        colonne.push_back(colonnaFissa<REC_DETTAGLIO>(QStringLiteral("IVA"), 24, [](const REC_DETTAGLIO& r) {
            return numeri::FORMATTA_NUMERO(0, 0, r.ALIQUOTA_IVA);
        }));
        // The price plays no part in motivoRifiuto, so this column keeps the writer of
        // colonnaNumero.
        colonne.push_back(colonnaValore(QStringLiteral("Imponibile"), 70, &REC_DETTAGLIO::PREZZO, 4, false));
    }
    colonne.push_back(colonnaValore(QStringLiteral("Quantità"), 70, &REC_DETTAGLIO::QUANTITA, 3, true));
    if (m_prezzi) {
        colonne.push_back(colonnaValore(QStringLiteral("Omaggi"), 50, &REC_DETTAGLIO::OMAGGI, 3, true));
        ColonnaGriglia<REC_DETTAGLIO> sconto =
            colonnaValore(QStringLiteral("Sconto"), 50, &REC_DETTAGLIO::SCONTO1, 3, false);
        // Unlike the checked columns, this writer tests the value first and stores it only when it
        // is a valid percentage, so a refusal leaves the record untouched.
        sconto.scrivi = [](REC_DETTAGLIO& r, const QString& testo) {
            const double valore = numeri::TESTO_A_REALE(testo, 3);
            if (!PERCENTUALE_VALIDA(valore)) {
                ui::information(MESSAGGIO_PERCENTUALE(QStringLiteral("Sconto")));
                return false;
            }
            r.SCONTO1 = valore;
            return true;
        };
        colonne.push_back(std::move(sconto));
    }
    // Returns come last so that the other columns keep their indexes whether or not it is there;
    // dopoCambio and colonnaQuantita rely on fixed numbers.
    if (resi)
        colonne.push_back(colonnaValore(QStringLiteral("Resi"), 70, &REC_DETTAGLIO::RESO, 3, true));
    return colonne;
}

void TFGRIGLIA_BASE::impostaColonne()
{
    const bool resi = conResi();
    // Must precede the call to colonne, which reads this width.
    LARGHEZZA_DESCRIZIONE = m_prezzi ? width() - (resi ? 570 : 550) : width() - (resi ? 425 : 405);
    m_griglia.reset();
    // Needs BCONF already created, so it can't be called from the base constructor, where that
    // pointer is still null. The checking writers show their own message before they refuse.
    m_griglia.emplace(STGRID, colonne(resi), LUNGHEZZA_CELLA, BCONF, ui::Refusal::Silent);
    STGRID->setDefaultRowHeight(m_filtro ? 20 : 23);
    // Both callbacks belong to the grid object just built, so they have to be set again each time
    // the columns are.
    m_griglia->impostaDisegno([this](QPainter& painter, const QRect& rect, const ui::GridCell& cella,
                                     const ui::CellText& testo) { disegna(painter, rect, cella, testo); });
    m_griglia->impostaDopoCambio([this](int col, int riga, bool preso) { dopoCambio(col, riga, preso); });
}

void TFGRIGLIA_BASE::caricaRighe()
{
    // Row 0 holds the titles, so the first line is row 1. It is set by hand because no cell is
    // selected when the file has no rows.
    RIGA_CORRENTE = 1;
    m_griglia->carica(fileRighe());
    if (m_griglia->righe() > 0)
        STGRID->setCurrentCell(colonnaQuantita(), 1);
    else if (m_filtro)
        STGRID->setRowCount(2);
    STGRID->redraw();
}

// Quantity and gifts price the line again; in the filter also the returns, and
// the band total then counts the filter's rows only. A refused change put the
// line back as it was before the edit, its price included: nothing to price.
void TFGRIGLIA_BASE::dopoCambio(int col, int riga, bool preso)
{
    if (!m_prezzi || !preso)
        return;
    // In the price grids column 4 is the quantity, 5 the gifts and 7 the returns. A price typed in
    // column 3 is not in the list, so it stands until one of the others changes.
    const bool riprezza = col == 4 || col == 5 || (m_filtro && col == 7);
    if (!riprezza)
        return;
    OPERAZIONE_PROTETTA([&] {
        QString testo;
        // The pricing works on the file, not on the grid's copy of the record. The row must
        // therefore be read again before its new price is put into column 3.
        PREZZO_PER_QUANTITA(fileRighe(), riga, testo);
        m_griglia->rileggi(riga);
        STGRID->setCell(3, riga, testoValore(m_griglia->record(riga).PREZZO));
    });
}

void TFGRIGLIA_BASE::applicaSconto(double valore, double REC_DETTAGLIO::*sconto, bool servizi)
{
    // The cell is noted before the reload, since caricare the rows may move the selection.
    const int col = STGRID->currentCol();
    const int riga = STGRID->currentRow();
    OPERAZIONE_PROTETTA([&] {
        std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(fileRighe());
        for (REC_DETTAGLIO& r : righe) {
            // Type 4 lines are skipped unless `servizi` is set; the main grid leaves them out, the
            // filter includes them.
            if (servizi || r.TIPO_ARTICOLO != 4)
                r.*sconto = valore;
        }
        files::writeRecords(fileRighe(), righe);
        m_griglia->carica(fileRighe());
    });
    // The old row is selected again only if it still exists, which also covers an empty grid.
    if (riga >= 1 && riga <= m_griglia->righe())
        STGRID->setCurrentCell(col, riga);
}

void TFGRIGLIA_BASE::collegaSconto(ui::NumberEdit* casella, double REC_DETTAGLIO::*sconto, bool servizi,
                                   const QString& nome)
{
    m_sconti.push_back({casella, sconto, servizi});
    casella->installEventFilter(this);
    ui::onExit(casella, [this, casella, nome] {
        // This handler deals only with a bad percentage, such as 150; a good one is applied in
        // eventFilter when the focus goes. Until a key is pressed neither does anything, so merely
        // passing through a box changes no line.
        if (!SCONTI_BLOCCATI && !PERCENTUALE_VALIDA(numeri::TESTO_A_REALE(casella->plainText(), 5))) {
            casella->setFocus();
            ui::information(MESSAGGIO_PERCENTUALE(nome));
        }
    });
}

bool TFGRIGLIA_BASE::eventFilter(QObject* oggetto, QEvent* evento)
{
    for (const CasellaSconto& s : m_sconti) {
        if (oggetto != s.casella)
            continue;
        // One flag serves all the boxes of the form: a key in any of them unblocks the others too,
        // until the next show sets it again.
        if (evento->type() == QEvent::KeyPress)
            SCONTI_BLOCCATI = false;
        if (evento->type() == QEvent::FocusOut && !SCONTI_BLOCCATI) {
            const double valore = numeri::TESTO_A_REALE(s.casella->plainText(), 5);
            // another value is refused as the box is left (collegaSconto)
            if (PERCENTUALE_VALIDA(valore))
                applicaSconto(valore, s.sconto, s.servizi);
        }
    }
    // The event is passed on and not swallowed, so the box still handles its keys and its loss of
    // focus.
    return ui::Form::eventFilter(oggetto, evento);
}

void TFGRIGLIA_BASE::BELENCAClick()
{
    // The picker gets a separate file, so leaving lines out of the summary does not remove them
    // from the document.
    const QString appoggio = files::joinPath(CARTELLA_TEMP, QStringLiteral("APPO_DETTAGLI.DAT"));
    bool pronto = OPERAZIONE_PROTETTA([&] {
        std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
        // A line with quantity 0 but one gift stays in; one with all three at 0 is dropped.
        std::erase_if(righe, [](const REC_DETTAGLIO& r) { return r.QUANTITA + r.OMAGGI + r.RESO <= 0; });
        files::writeRecords(appoggio, righe);
    });
    // If reading or writing failed the picker stays closed, as it could otherwise list the rows of
    // an earlier summary.
    if (pronto)
        SCEGLI_DA_ELENCO(appoggio);
}

void TFGRIGLIA_BASE::disegna(QPainter& painter, const QRect& rect, const ui::GridCell& cella,
                             const ui::CellText& testo) const
{
    const bool corrente = cella.row == RIGA_CORRENTE && cella.row > 0;
    const bool modificabile = !cella.fixed;
    // Rows alternate between two colours in the main grids; in the filter the colour tells fixed
    // cells from editable ones instead.
    QColor sfondo = cella.row % 2 == 1 ? QColor(255, 251, 240) : QApplication::palette().color(QPalette::Button);
    if (m_filtro)
        sfondo = cella.fixed ? QColor(255, 251, 240) : QColor(Qt::white);
    // Painted before the early return below, so the blank row of an empty filter still gets its
    // background.
    painter.fillRect(rect, sfondo);
    QFont font = painter.font();
    QColor colore(Qt::blue);
    Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignVCenter;
    if (cella.title) {
        colore = QColor(0, 128, 0);
        font.setBold(true);
        allineamento = Qt::AlignCenter;
    } else {
        font.setBold(modificabile);
        if (modificabile || (m_prezzi && cella.col == 2))
            allineamento = Qt::AlignCenter;
        // Also tests that the grid object exists, because it is empty until impostaColonne has
        // run. Titles have been dealt with above and are drawn even without rows.
        const bool haRighe = m_griglia && m_griglia->righe() > 0;
        if (m_filtro && !haRighe)
            return;
        // In the main grids the whole current row turns dark red and larger. In the filter only
        // its fixed cells change, to bold black; the editable ones stay blue.
        if (corrente) {
            if (m_filtro) {
                if (cella.fixed) {
                    colore = QColor(Qt::black);
                    font.setBold(true);
                }
            } else {
                colore = QColor(128, 0, 0);
                font.setPointSize(12);
                font.setBold(true);
            }
        }
    }
    const QRect interno = rect.adjusted(MARGINE_CELLA, 0, -MARGINE_CELLA, 0);
    // A title shows whole: where its column is narrower than it, it is drawn smaller.
    if (cella.title)
        font = fontCheEntra(font, testo.text + testo.tail, interno.width());
    // The font must be set before the text is shortened, because the shortening measures with the
    // painter's own metrics.
    painter.setFont(font);
    painter.setPen(colore);
    // A column may ask for less than its cell offers, as the description does, but never gets more
    // than the room inside the margins.
    const int larghezza = testo.fitWidth > 0 ? std::min(testo.fitWidth, interno.width()) : interno.width();
    // Only fixed cells below the title are shortened; an editable value is drawn as it is.
    const QString mostrato =
        cella.fixed && !cella.title ? ui::shortenToFit(painter.fontMetrics(), testo, larghezza) : testo.text + testo.tail;
    painter.drawText(interno, allineamento, mostrato);
}
