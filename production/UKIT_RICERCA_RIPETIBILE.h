#pragma once

// A search over a period that, once run, waits for "Ripeti ricerca": after a
// search that reached its preview BCONF is hidden and the focus is on BRIPETI;
// "Ripeti ricerca", and "apri il file" after opening the file, hide BAPRI, show
// BCONF again and put the focus back on the first field. Its buttons stand in
// the order DALLADATA, ALLADATA, BCONF, BRIPETI, BAPRI, BABBANDONA:
//
//     class TFPROD_TOT_COTTE : public TFRICERCA_RIPETIBILE {
//         TFPROD_TOT_COTTE() : TFRICERCA_RIPETIBILE({"FPROD_TOT_COTTE", ...}) {}
//         std::unique_ptr<report::ReportJob> cerca(const Periodo& p, FileCsv& csv) override;
//     };

#include "core/URICERCA_PERIODO.h"

class QPushButton;

class TFRICERCA_RIPETIBILE : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    QPushButton* BRIPETI;

    void BRIPETIClick();

protected:
    explicit TFRICERCA_RIPETIBILE(Impostazioni impostazioni);

    // Shows BCONF again; a search that overrides it calls it.
    void azzera() override;
    // BCONF hidden, the focus on BRIPETI.
    void dopoRicerca() override;
};
