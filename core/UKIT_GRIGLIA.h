#pragma once

// The write-through grid: a ui::StringGrid whose rows are the records of a work
// file, and whose edited cells write each accepted key into their row's record
// at once.
//
//     griglia.emplace(STGRID,
//                     std::vector<ColonnaGriglia<REC_TABELLA>>{
//                         colonnaFissa<REC_TABELLA>(QStringLiteral("Fase di produzione"), 600,
//                                                   [](const REC_TABELLA& r) { return r.STR200.text().trimmed(); }),
//                         colonnaNumero<REC_TABELLA>(QStringLiteral("Dopo giorni"), 70,
//                                                    [](REC_TABELLA& r) -> auto& { return r.DOUBL[0]; }, 1)},
//                     10, BCONF);
//     griglia->carica(files::joinPath(CARTELLA_TEMP, QStringLiteral("FASILAV.APP")));
//
// - Row 0 holds the titles; row r (from 1) is record r of the work file.
// - A cell is drawn from its row's record, never from its text: the grid keeps a
//   copy of the file's records for drawing, and every write of a record refreshes
//   its copy. The texts of the cells are only what an edit of a cell starts from,
//   the column's testo unless it gives a testoModifica of its own.
// - A fixed column's text is shortened five characters at a time until it fits
//   its cell, or a width of its own with a tail kept whole (colonnaFissaAdattata),
//   or drawn whole and cut off at the cell's end (colonnaFissaIntera).
// - An edited cell takes digits and one decimal comma ("." typed becomes ","),
//   or digits only in a column of whole numbers (colonnaIntero), up to the grid's
//   longest text (or its column's); a refused key beeps unless the grid is told to
//   refuse in silence.
// - Each change of an edited cell's text goes through its column into the row's
//   record, which is written back at its place in the work file at once. A column
//   may refuse the text: then the row's record and the cell go back to what they
//   were when the edit of the cell began, in the work file too, so that nothing
//   typed on the way to the refused text stays (the 30 of a 300); the text put
//   back is selected, the next key replaces it. A file that cannot be written
//   shows the runtime's error box; the record keeps the value the file holds, on
//   the disk and in the drawing.
// - Enter moves to the first edited column of the next row, and from the last row
//   to the control the grid names.
//
// - A form may draw the cells itself (disegno) and be told of each change of an
//   edited cell, with whether it was taken or refused (dopoCambio); after it
//   rewrote a record on its own it reads it again with rileggi().
//
// The columns without `scrivi` come first and are the grid's fixed columns. The
// form keeps the grid's file up to date: after it rewrote the work file itself it
// loads it again with carica(), which may give the edited cells a placeholder to
// show in place of nothing ("*" where no value was loaded yet).

#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/FileError.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/StringGrid.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

template <class R>
struct ColonnaGriglia {
    QString titolo;
    int larghezza = 0;
    // What the cell shows of its row's record.
    std::function<QString(const R&)> testo;
    // An edited column takes the cell's text into the record; false refuses the
    // text. A fixed column has none.
    std::function<bool(R&, const QString&)> scrivi;
    // The longest text of an edited cell; 0: the grid's.
    int lunghezzaMassima = 0;
    // A fixed column's text as drawn, when it fits a width of its own; none: the
    // text shortened to the cell.
    std::function<ui::CellText(const R&)> adattato;
    // What an edit of the cell starts from, when it is not what the cell shows (a
    // price shown with its VAT rounded otherwise); none: `testo`.
    std::function<QString(const R&)> testoModifica;
    // Whether an edited cell takes a decimal comma; false: digits only.
    bool decimali = true;
};

// A number as an edited cell shows it: automatic decimals, empty when below 0.0009.
inline QString testoNumeroCella(double valore)
{
    return valore < 0.0009 ? QString() : numeri::FORMATTA_NUMERO(0, 0, valore);
}

// A column of texts of the record, never edited.
template <class R>
ColonnaGriglia<R> colonnaFissa(const QString& titolo, int larghezza, std::function<QString(const R&)> testo)
{
    return {titolo, larghezza, std::move(testo), {}, 0};
}

// A fixed column whose text is `testo` followed by `coda`: `testo` is shortened
// five characters at a time until the two fit `adattaA` pixels, the tail kept whole.
template <class R>
ColonnaGriglia<R> colonnaFissaAdattata(const QString& titolo, int larghezza, int adattaA,
                                       std::function<QString(const R&)> testo, std::function<QString(const R&)> coda)
{
    ColonnaGriglia<R> colonna =
        colonnaFissa<R>(titolo, larghezza, [testo, coda](const R& r) { return testo(r) + coda(r); });
    colonna.adattato = [testo, coda, adattaA](const R& r) { return ui::CellText{testo(r), coda(r), adattaA}; };
    return colonna;
}

// A fixed column whose text the form has fitted already: drawn whole, cut off
// where the cell ends.
template <class R>
ColonnaGriglia<R> colonnaFissaIntera(const QString& titolo, int larghezza, std::function<QString(const R&)> testo)
{
    ColonnaGriglia<R> colonna = colonnaFissa<R>(titolo, larghezza, testo);
    colonna.adattato = [testo](const R& r) { return ui::CellText{testo(r), {}, std::numeric_limits<int>::max()}; };
    return colonna;
}

// An edited real member of the record (a pointer to member, or a function
// returning a reference to it): shown by testoNumeroCella, the typed text read
// with TESTO_A_REALE at that many decimals.
template <class R, class M>
ColonnaGriglia<R> colonnaNumero(const QString& titolo, int larghezza, M membro, int decimali,
                                int lunghezzaMassima = 0)
{
    static_assert(std::is_same_v<std::remove_cvref_t<std::invoke_result_t<M, R&>>, double>,
                  "a number column edits a real member");
    return {titolo, larghezza,
            [membro](const R& r) { return testoNumeroCella(std::invoke(membro, const_cast<R&>(r))); },
            [membro, decimali](R& r, const QString& testo) {
                std::invoke(membro, r) = numeri::TESTO_A_REALE(testo, decimali);
                return true;
            },
            lunghezzaMassima};
}

// An edited whole-number member of the record (a pointer to member, or a function
// returning a reference to it): digits only, shown blank below 1, the typed text
// read with TESTO_A_INTERO (an empty cell is 0).
template <class R, class M>
ColonnaGriglia<R> colonnaIntero(const QString& titolo, int larghezza, M membro, int lunghezzaMassima = 0)
{
    static_assert(std::is_same_v<std::remove_cvref_t<std::invoke_result_t<M, R&>>, std::int32_t>,
                  "a whole-number column edits a 32-bit integer member");
    ColonnaGriglia<R> colonna{
        titolo, larghezza,
        [membro](const R& r) {
            const std::int32_t valore = std::invoke(membro, const_cast<R&>(r));
            return valore < 1 ? QString() : QString::number(valore);
        },
        [membro](R& r, const QString& testo) {
            std::invoke(membro, r) = numeri::TESTO_A_INTERO(testo);
            return true;
        },
        lunghezzaMassima};
    colonna.decimali = false;
    return colonna;
}

template <class R>
class GrigliaScrittura {
public:
    // lunghezzaMassima: the longest text of an edited cell, unless its column says
    // otherwise; dopoUltimaRiga: where Enter in the last row leads.
    GrigliaScrittura(ui::StringGrid* griglia, std::vector<ColonnaGriglia<R>> colonne, int lunghezzaMassima,
                     QWidget* dopoUltimaRiga, ui::Refusal rifiuto = ui::Refusal::Beep)
        : m_griglia(griglia), m_colonne(std::move(colonne)), m_lunghezzaMassima(lunghezzaMassima),
          m_rifiuto(rifiuto)
    {
        int fisse = 0;
        while (fisse < static_cast<int>(m_colonne.size()) && !m_colonne[fisse].scrivi)
            ++fisse;
        griglia->setFixedRows(1);
        griglia->setFixedCols(fisse);
        griglia->setColCount(static_cast<int>(m_colonne.size()));
        griglia->setEditable(true);
        griglia->setNextControl(dopoUltimaRiga);
        for (int col = 0; col < griglia->colCount(); ++col) {
            griglia->setColWidth(col, m_colonne[col].larghezza);
            griglia->setCell(col, 0, m_colonne[col].titolo);
        }
        griglia->setCellEditorSetup([this](ui::TextEdit& editor, int col, int riga) {
            editor.setCharFilter(ui::numberCellKeys(lunghezzaDi(col), m_colonne[col].decimali), m_rifiuto);
            editor.setAlignment(Qt::AlignCenter);
            iniziaModifica(col, riga);
        });
        griglia->setCellPainter([this](QPainter& painter, const QRect& rect, const ui::GridCell& cella) {
            if (m_disegno)
                m_disegno(painter, rect, cella, testoDisegnato(cella.col, cella.row));
            else
                ui::drawGridCell(painter, rect, cella, testoDisegnato(cella.col, cella.row));
        });
        m_cambio = QObject::connect(griglia, &ui::StringGrid::editTextChanged,
                                    [this](int col, int riga, const QString& testo) { cambiata(col, riga, testo); });
    }

    ~GrigliaScrittura()
    {
        QObject::disconnect(m_cambio);
        if (m_griglia) {
            m_griglia->setCellPainter({});
            m_griglia->setCellEditorSetup({});
        }
    }

    GrigliaScrittura(const GrigliaScrittura&) = delete;
    GrigliaScrittura& operator=(const GrigliaScrittura&) = delete;

    // Shows the work file: one row per record, each cell's text from its record,
    // the first edited cell of row 1 current when there is a row. Until the next
    // carica, an edited cell whose value shows nothing shows `segnaposto`; a text
    // typed after it is read by the column as it stands (a number column skips it).
    void carica(const QString& percorso, const QString& segnaposto = {})
    {
        m_percorso = percorso;
        m_segnaposto = segnaposto;
        m_inizio.reset();
        m_copia = files::readRecords<R>(percorso);
        m_griglia->setRowCount(righe() + 1);
        for (int riga = 1; riga <= righe(); ++riga) {
            for (int col = 0; col < m_griglia->colCount(); ++col)
                m_griglia->setCell(col, riga, testoCella(col, riga, true));
        }
        if (righe() > 0)
            m_griglia->setCurrentCell(m_griglia->fixedCols(), 1);
        m_griglia->redraw();
    }

    // A column's title, drawn in row 0 (none: an empty title row).
    void impostaTitolo(int col, const QString& titolo)
    {
        m_colonne[col].titolo = titolo;
        m_griglia->setCell(col, 0, titolo);
        m_griglia->redraw();
    }

    // Draws each cell in place of ui::drawGridCell, given the text the grid would draw.
    using Disegno = std::function<void(QPainter&, const QRect&, const ui::GridCell&, const ui::CellText&)>;
    void impostaDisegno(Disegno disegno)
    {
        m_disegno = std::move(disegno);
        m_griglia->redraw();
    }

    // Called after each change of an edited cell's text, with whether its column
    // took it (false: the row is back as it was when the edit began).
    void impostaDopoCambio(std::function<void(int col, int riga, bool preso)> dopo) { m_dopoCambio = std::move(dopo); }

    // Reads row r's record again from the work file, after the form rewrote it.
    void rileggi(int riga)
    {
        if (riga < 1 || riga > righe())
            return;
        m_copia[static_cast<std::size_t>(riga - 1)] = files::RecordFile<R>(m_percorso).read(riga - 1);
        m_griglia->redraw();
    }

    const QString& percorso() const { return m_percorso; }
    int righe() const { return static_cast<int>(m_copia.size()); }
    // The record of row r (from 1), as the work file holds it.
    const R& record(int riga) const { return m_copia.at(static_cast<std::size_t>(riga - 1)); }

private:
    int lunghezzaDi(int col) const
    {
        const int propria = m_colonne[col].lunghezzaMassima;
        return propria > 0 ? propria : m_lunghezzaMassima;
    }

    // What the cell shows, or with `modifica` what an edit of it starts from.
    QString testoCella(int col, int riga, bool modifica = false) const
    {
        const ColonnaGriglia<R>& colonna = m_colonne[col];
        const auto& testoDi = modifica && colonna.testoModifica ? colonna.testoModifica : colonna.testo;
        const QString testo = testoDi(record(riga));
        return testo.isEmpty() && colonna.scrivi ? m_segnaposto : testo;
    }

    ui::CellText testoDisegnato(int col, int riga) const
    {
        if (riga == 0)
            return {m_colonne[col].titolo, {}, 0};
        if (riga > righe())
            return {};
        if (m_colonne[col].adattato)
            return m_colonne[col].adattato(record(riga));
        return {testoCella(col, riga), {}, 0};
    }

    void cambiata(int col, int riga, const QString& testo)
    {
        const auto& scrivi = m_colonne[col].scrivi;
        if (!scrivi || riga < 1 || riga > righe())
            return;
        const bool preso = scriviCella(col, riga, testo, scrivi);
        if (m_dopoCambio)
            m_dopoCambio(col, riga, preso);
    }

    // Whether the column took the text.
    bool scriviCella(int col, int riga, const QString& testo, const std::function<bool(R&, const QString&)>& scrivi)
    {
        R nuovo = record(riga);
        if (!scrivi(nuovo, testo)) {
            annullaModifica(col, riga);
            return false;
        }
        if (scriviRecord(riga, nuovo))
            m_griglia->redraw();
        return true;
    }

    // The record written at its place in the work file and in the copy; false, with
    // the runtime's error box, when the file could not be written.
    bool scriviRecord(int riga, const R& nuovo)
    {
        try {
            files::RecordFile<R>(m_percorso).write(riga - 1, nuovo);
        } catch (const files::FileError& e) {
            ui::runtimeError(e.message());
            return false;
        }
        m_copia[static_cast<std::size_t>(riga - 1)] = nuovo;
        return true;
    }

    // The editor of a cell opens: its row's record and its text as they are now.
    void iniziaModifica(int col, int riga)
    {
        if (riga >= 1 && riga <= righe())
            m_inizio = InizioModifica{col, riga, record(riga), m_griglia->cell(col, riga)};
        else
            m_inizio.reset();
    }

    // A refused text: the row's record and the cell as they were when the edit
    // began (a cell edited with no start known is emptied and its record kept).
    void annullaModifica(int col, int riga)
    {
        if (!m_inizio || m_inizio->col != col || m_inizio->riga != riga) {
            m_griglia->setCell(col, riga, QString());
            return;
        }
        const R& prima = m_inizio->record;
        const bool cambiato = std::memcmp(&prima, &record(riga), sizeof(R)) != 0;
        if (cambiato && !scriviRecord(riga, prima)) {
            m_griglia->setCell(col, riga, testoCella(col, riga, true));
            m_griglia->redraw();
            return;
        }
        m_griglia->setCell(col, riga, m_inizio->testo);
        m_griglia->redraw();
    }

    struct InizioModifica {
        int col;
        int riga;
        R record;
        QString testo;
    };

    QPointer<ui::StringGrid> m_griglia;
    std::vector<ColonnaGriglia<R>> m_colonne;
    int m_lunghezzaMassima;
    ui::Refusal m_rifiuto;
    QString m_percorso;
    QString m_segnaposto;
    std::vector<R> m_copia;
    // The cell whose edit is open, as it was when the edit began.
    std::optional<InizioModifica> m_inizio;
    Disegno m_disegno;
    std::function<void(int, int, bool)> m_dopoCambio;
    QMetaObject::Connection m_cambio;
};
