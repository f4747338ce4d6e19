#pragma once

// The export of the delivery notes ("NOTE_CONS", kind 3) of a period into
// "EXP_NOTE_CONS.CSV" of the temporary folder: a CSV line a document line,
// the registration and the note's own date and number, the invoice that took
// it, the line's fields; the customer's fields on the note's first line only,
// 31 ";" in their place on the others. No totals. The file is opened as soon
// as written.

#include "reports/UKIT_ESPORTA_VENDITE.h"

void SCRIVI_CSV_ESPORTA_NOTE(const Periodo& periodo, FileCsv& csv);

class TFNOTA_ESPORTA_CSV : public TFESPORTA_CSV_VENDITE {
    Q_OBJECT
public:
    TFNOTA_ESPORTA_CSV();

protected:
    QString titolo() const override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
};

// "EXP_NOTE_CONS.CSV" of the temporary folder.
QString PERCORSO_EXP_NOTE_CONS_CSV();

void MOSTRA_NOTA_ESPORTA_CSV();
