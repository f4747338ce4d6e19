#pragma once

// The printed list of the list picker: its title, a head of column titles and
// one line per row, in Courier New, as wide as the list's columns.

#include "platform/report/ColumnTable.h"
#include "platform/report/ReportJob.h"

#include <QString>
#include <QStringList>

#include <vector>

struct ColonnaStampata {
    QString titolo;
    int larghezza; // characters
};

class StampaElenco : public report::ReportJob {
public:
    StampaElenco(QString titolo, std::vector<ColonnaStampata> colonne, std::vector<QStringList> righe);

    // The total line width in characters: every column's width plus 1.
    int larghezzaRiga() const;

    // Portrait up to 90 characters a line, landscape beyond.
    QPageLayout::Orientation orientation() const override;
    QString title() const override { return m_titolo; }
    void draw(report::ReportCanvas& canvas) override;

private:
    // The page number and the list's title; the table draws the head's box
    // and the column titles under them.
    void INTESTA_PAGINA(report::ReportCanvas& canvas) const;
    QList<report::TableColumn> colonne() const;
    report::TableLayout disposizione(const report::ReportCanvas& canvas) const;

    QString m_titolo;
    std::vector<ColonnaStampata> m_colonne;
    std::vector<QStringList> m_righe;
    // Measures of the font chosen for the page, in millimetres.
    double m_carattere = 0;
    double m_riga = 0;
};
