#pragma once

// The search of the supplier e-invoices received in a period, from the archive
// folder "SDI_DOWNLOAD": by the document date (MODO 1) or by the date the SDI
// delivered them (MODO 2), filtered by supplier name and SDI identifier;
// printed in the preview (landscape) with the total of the amounts and written
// into "RIC_FATTURE_SDI_FORNITORI.CSV" of the temporary folder. The invoices
// are only read.

#include "core/UGLOBALI_DITTE.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace ui {
class TextEdit;
}

// What an invoice of the list must show to be found.
struct FiltriRicFornitori {
    std::int32_t modo = 1;  // 1: by document date; 2: by delivery date; any other: nothing found
    QString identificativo; // the SDI identifier, trimmed; empty: any
    QString nome;           // the name typed, trimmed, with its trailing blank; " ": any
};

// The filters as typed: the identifier trimmed (up to 60 characters), the name
// trimmed and followed by one blank (up to 80), both in upper case.
FiltriRicFornitori FILTRI_RIC_FORNITORI(std::int32_t modo, const QString& nome, const QString& identificativo);

// The records of the list "ELENCO.XML" (as stored, filled with blanks) that the
// filters keep, in their order, trimmed. The name filter is looked for in the
// stored name, first name, surname and SDI identifier, each filled with blanks
// to its capacity: "ROSSI " finds "DE ROSSI" and "ROSSI SRL", not "ROSSIGNOLI".
// MODO 2 keeps the invoices delivered within the period, both days included.
std::vector<REC_DITTA> FATTURE_RICERCATE(const std::vector<REC_DITTA>& elenco, const Periodo& periodo,
                                         const FiltriRicFornitori& filtri);

// The CSV of the invoices found: its two heading lines and a line per invoice.
void SCRIVI_CSV_RIC_FORNITORI(const std::vector<REC_DITTA>& fatture, FileCsv& csv);

// The printout: A4 landscape, "TIMES NEW ROMAN" 8, widths in "Z"; on each page
// the title and the column headings; a row per invoice a line apart, the
// number, the holder, the delivery and the file name fitted from 8 down to 4.5
// points; the total of the amounts under them.
ElencoStock ELENCO_RIC_FORNITORI(const QString& titolo, const std::vector<REC_DITTA>& fatture);

class TFSDI_RIC_FORNITORI : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFSDI_RIC_FORNITORI();

    ui::TextEdit* RAGSOC;
    ui::TextEdit* LOCALI;

    // The invoices of the last report, none before the first.
    const std::vector<REC_DITTA>& fatture() const { return m_fatture; }

protected:
    void FormShow() override;
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    void dopoRicerca() override;

private:
    FiltriRicFornitori m_filtri;
    std::vector<REC_DITTA> m_fatture;
};

// "RIC_FATTURE_SDI_FORNITORI.CSV" of the temporary folder.
QString PERCORSO_RIC_FATTURE_SDI_FORNITORI();

void MOSTRA_SDI_RIC_FORNITORI();
