#pragma once

// "Registro in CSV (excel)": the sales VAT register of a period within one year
// written as "REGISTRO.CSV" of the temporary folder (reports/UKIT_REGISTRO_CSV),
// offered by "apri il file". No preview.
//
// A run whose file could not be saved keeps the scan it made: a new
// confirmation writes the file again from it, until a key is typed in a date.

#include "core/URICERCA_PERIODO.h"
#include "reports/UKIT_REGISTRO_CSV.h"

#include <optional>

class TFFAT_REGISTRO_CSV : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFFAT_REGISTRO_CSV();

    // The date fields as the form calls them.
    ui::DateEdit* DADAT() const { return DALLADATA; }
    ui::DateEdit* ADAT() const { return ALLADATA; }

    // Whether a scan is kept for the next confirmation.
    bool scansioneTenuta() const { return m_scansione.has_value(); }

protected:
    // The period within one year, whose year folder the program keeps
    // (IMPOSTA_ANNO); otherwise the focus goes back to the start date.
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void dopoRicerca() override;
    void FormShow() override;

private:
    std::optional<dati::ScansioneRegistroCsv> m_scansione;
};

void MOSTRA_FAT_REGISTRO_CSV();
