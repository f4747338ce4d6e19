#pragma once

// The printed list of a search over a period: a title over the page (the
// search's caption and when it ran), a heading of column titles between two
// rules, one row a line with a rule under it, the columns' rules from the
// heading down to the last row, and totals on the lines under the last row.
// A search gives its look, its columns and its rows; the drawing is here:
//
//     StampaRicerca stampa(caption, {.corpo = 9, .mezzaLarghezza = 45},
//                          {{"Data", 9}, {"Num.", 14}, {"Titolare", 68, Align::Center, true},
//                           {"Importo", 76, Align::Right}, {"Fattura"}});
//     stampa.riga({data, numero, titolare, importo, stato});
//     stampa.totali({{}, {}, {}, "TOTALE   " + totale + "\n(Imponibile  " + imponibile + ")"});
//
// Every measure counts in line heights of the list's font from the top of the
// page and in widths of its "Z" across it, from the left edge L, which stands
// `mezzaLarghezza` units left of the page's centre.

#include "platform/report/ColumnTable.h"
#include "platform/report/ReportJob.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// A column: its title, its right edge in "Z" from L (its left edge is the
// previous column's right edge, L for the first; the last column reaches the
// right edge R, as far right of the centre as L is left of it), where its texts stand
// (centred, or against its right edge half a "Z" in), and whether a text too
// wide for it is drawn smaller (AspettoRicerca::adatta).
struct ColonnaRicerca {
    QString titolo;
    double fine = 0;
    report::Align allineamento = report::Align::Center;
    bool adatta = false;
};

struct AspettoRicerca {
    double corpo = 9; // Times New Roman
    double mezzaLarghezza = 45;
    // The heading's lower rule, where the rows start.
    double primaRiga = 5.5;
    QPageLayout::Orientation orientamento = QPageLayout::Portrait;
    // The sizes a text too wide for its column tries, from the largest.
    report::FontSizes adatta{9.5, 4.5, 0.5};
};

class StampaRicerca : public report::ReportJob {
public:
    StampaRicerca(const QString& caption, AspettoRicerca aspetto, QList<ColonnaRicerca> colonne,
                  const QDateTime& momento = QDateTime::currentDateTime());

    // A row: one text per column from the first, already trimmed and formatted.
    void riga(QStringList testi);
    // The texts under the last row, one per column as a row's; a text with
    // line feeds takes a line each, one line height apart.
    void totali(QStringList testi) { m_totali = std::move(testi); }

    int righe() const { return int(m_righe.size()); }

    QPageLayout::Orientation orientation() const override { return m_aspetto.orientamento; }
    QString title() const override { return QStringLiteral("SCHEDA PERSONALE"); }
    void draw(report::ReportCanvas& canvas) override;

private:
    report::TableLayout disposizione(const report::ReportCanvas& canvas) const;
    QList<report::TableColumn> colonne() const;

    QString m_titolo;
    AspettoRicerca m_aspetto;
    QList<ColonnaRicerca> m_colonne;
    std::vector<QStringList> m_righe;
    QStringList m_totali;
};

// The title of a search's list: its caption and when it ran, "(dd/MM/yyyy hh:mm:ss)".
QString TITOLO_STAMPA_RICERCA(const QString& caption, const QDateTime& momento);
