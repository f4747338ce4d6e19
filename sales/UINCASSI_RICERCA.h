#pragma once

// The search of the till-receipt takings of a period, by deposit and revenue
// account: the list in the preview (portrait, "TIMES NEW ROMAN" 10) with the
// totals by payment mode, and "RICERCA_SCONTRINI.CSV" of the temporary folder.
// The registers are only read.

#include "sales/UKIT_INCASSI.h"

#include "platform/report/ReportJob.h"

#include <QDateTime>

#include <vector>

// The CSV of the takings: its two heading lines and a row per takings, the
// note last with no ";" after it.
void SCRIVI_CSV_INCASSI(const std::vector<dati::Incasso>& incassi, FileCsv& csv);

// The list: on each page the title and the column headings; a row per takings;
// under the last the grand total and "Riepilogo: " with the total of each
// payment mode that took something.
class StampaScontrini : public report::ReportJob {
public:
    StampaScontrini(std::vector<dati::Incasso> incassi, const QString& titolo);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString title() const override { return m_titolo; }
    void draw(report::ReportCanvas& canvas) override;

private:
    QString m_titolo;
    std::vector<dati::Incasso> m_incassi;
};

// The page title of a takings list: the caption, the period and the moment.
QString TITOLO_ELENCO_INCASSI(const QString& caption, const Periodo& periodo, const QDateTime& momento);

class TFINCASSI_RICERCA : public TFRICERCA_SCONTRINI {
    Q_OBJECT
public:
    TFINCASSI_RICERCA();

    // The takings of the last search, none before the first.
    const std::vector<dati::Incasso>& incassi() const { return m_incassi; }

protected:
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;

private:
    std::vector<dati::Incasso> m_incassi;
};

// "RICERCA_SCONTRINI.CSV" of the temporary folder.
QString PERCORSO_RICERCA_SCONTRINI_CSV();

void MOSTRA_INCASSI_RICERCA();
