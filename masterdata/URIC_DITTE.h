#pragma once

// The simple search of the parties: the index records of "DITTE.DAT" that match
// the role ticked, the fiscal code, VAT number and province given whole, and the
// texts given for the name, the town and the note, written into "RICERCA.DAT" and
// "RIC_DITTE.CSV" and shown as a printed list.

#include "masterdata/UKIT_RIC_DITTE.h"

#include <QDateTime>

#include <vector>

class QCheckBox;

// The CSV of the parties found: its header, the separator line and a line per
// party.
void SCRIVI_CSV_DITTE(const std::vector<REC_DITTA>& ditte, FileCsv& csv);

// The printed list: a party's data on a bold line, its note under it.
class StampaDitte : public StampaRicercaDitte {
public:
    StampaDitte(std::vector<REC_DITTA> ditte, QDateTime momento);

    int ditte() const override { return int(m_ditte.size()); }

protected:
    void disegnaDitta(report::ReportCanvas& canvas, int indice) override;

private:
    std::vector<REC_DITTA> m_ditte;
};

// The search as the form runs it: the parties found written into "RICERCA.DAT",
// their CSV into `csv`, and their printed list, dated `momento`.
std::unique_ptr<StampaDitte> RICERCA_DITTE(const FiltriDitte& filtri, FileCsv& csv, const QDateTime& momento);

class TFRIC_DITTE : public TFRICERCA_DITTE {
public:
    TFRIC_DITTE();

    QCheckBox* FORNIT;
    QCheckBox* CLIENT;

protected:
    bool leggiFiltri(FiltriDitte& filtri) override;
    std::unique_ptr<report::ReportJob> cerca(const FiltriDitte& filtri, FileCsv& csv) override;
};

void MOSTRA_RIC_DITTE();
