#pragma once

// The list reports of the stock forms, all laid out alike: A4, "TIMES NEW ROMAN"
// at 8 points, the columns measured in widths of the letter "Z", the table
// centred on the page under a centred title, the column titles in bold in a box,
// rows 1.3 line heights apart with a rule under each, a text too wide for its
// column shrunk a point at a time down to 4 points, a new page once a row would
// start below the page height less 10 line heights, the frame of each page drawn
// after its rows. A form gives its columns, title, rows and totals:
//
//     ElencoStock elenco{QPageLayout::Portrait, {}, titolo, {{"Codice", 15, CENTRO, true}, ...}};
//     elenco.righe.push_back({codice, lotto, quantita});
//     elenco.totali = {QString(), QString(), totale};
//     return std::make_unique<StampaElencoStock>(std::move(elenco));

#include "platform/report/ColumnTable.h"
#include "platform/report/ReportJob.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <set>
#include <vector>

struct ColonnaElenco {
    QString titolo;
    double larghezza = 0; // in widths of "Z"
    report::Align allinea = report::Align::Center;
    bool adatta = false; // shrunk to fit
    // The sizes a text shrunk to fit goes through; unset: from the list's size
    // down to 4 points, a point at a time.
    std::optional<report::FontSizes> corpi;
    // The further lines of a row's text aligned this way; unset: as the first.
    std::optional<report::Align> allineaSotto;
    // A text that does not fit even at the smallest of `corpi` is cut in two
    // halves on the row's two lines, both in the largest of these sizes at which
    // the first half fits.
    std::optional<report::FontSizes> meta;
    // The width a text is shrunk to fit, in widths of "Z", where it is not the
    // column's own (a holder fitted to 52 in a column of 54).
    std::optional<double> larghezzaAdatta;
    // A line of a row's text that begins with a tab is a note: wrapped at the
    // width it is fitted to in the list's size, its lines in the largest of
    // these sizes at which each fits, the first from their largest, each next
    // from the size of the line before (report::TableColumn::paragraphs).
    std::optional<report::FontSizes> paragrafi;
};

// A text of the totals line that stands on its own, centred at that many widths
// of "Z" from the table's left edge ("TOTALE"), or ending there when aligned right.
struct TestoTotale {
    double posizione = 0;
    QString testo;
    report::Align allinea = report::Align::Center;
};

// A title over neighbouring columns ("Movimenti di CARICO"), in bold in a box
// right above their titles' box.
struct GruppoColonne {
    QString titolo;
    int prima = 0;  // the first column under it, from 0
    int quante = 1; // the columns it spans
};

// Where a list stands: its font size and its vertical places, in line heights
// from the top of the page; the column titles centred in their box unless a
// baseline of their own is given.
struct DisposizioneElenco {
    double corpo = 8;
    double rigaTitolo = 5.5;  // the title's baseline
    double testaSopra = 7;    // the top of the titles' box
    double testaSotto = 9;    // its bottom
    double primaRiga = 9.5;   // the top of the first row
    std::optional<double> baseTitoli; // the column titles' baseline
    bool titoloTraRighe = false; // the title between two rules as wide as the table
    double righeSotto = 10; // a row whose top would pass the page height less these starts a new page
    double passoRiga = 1.3; // line heights from a row's top to the next
    double rientro = 0.5;   // widths of "Z" between a text aligned left or right and its column's edge
    // The table's left edge in widths of "Z" left of the page's centre; unset: the table centred.
    std::optional<double> sinistraDalCentro;
    // The pen of the titles' box and of the column rules; unset: that of the rows' rules.
    std::optional<report::ReportPen> pennaCornice;
    // Line heights between the lines of a text with line feeds (a row of two
    // lines, a title of two lines, the totals "TOTALE" over "(Imponibile"); each
    // further line lengthens its row as much. 0 leaves a list of one-line rows
    // as it always was.
    double interlinea = 0;
    // The height of the boxes of the groups of columns over the titles' box, in
    // line heights.
    double altezzaGruppi = 1.3;
};

// A text centred on the page under the totals line, its baseline that many line
// heights under theirs.
struct NotaElenco {
    double righeSotto = 0;
    QString testo;
    // Fitted into that many widths of "Z" through these sizes; unset: in the list's size.
    std::optional<report::FontSizes> corpi;
    double larghezza = 0;
};

struct ElencoStock {
    QPageLayout::Orientation orientamento = QPageLayout::Portrait;
    DisposizioneElenco disposizione;
    QString titolo;
    QList<ColonnaElenco> colonne;
    std::vector<QStringList> righe;
    // The rows drawn in bold, by their place in `righe`.
    std::set<std::size_t> righeInGrassetto;
    // The totals line under the last row, laid out as a row; none when empty.
    QStringList totali;
    std::optional<TestoTotale> testoTotale;
    std::vector<GruppoColonne> gruppi;
    // Drawn only with the totals line. The totals line, with its note, goes to
    // a new page when it would end below the page.
    std::optional<NotaElenco> nota;
};

class StampaElencoStock : public report::ReportJob {
public:
    explicit StampaElencoStock(ElencoStock elenco);

    QPageLayout::Orientation orientation() const override { return m_elenco.orientamento; }
    QString title() const override { return m_elenco.titolo; }
    void draw(report::ReportCanvas& canvas) override;

    const ElencoStock& elenco() const { return m_elenco; }

private:
    ElencoStock m_elenco;
};
