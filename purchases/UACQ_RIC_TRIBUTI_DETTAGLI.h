#pragma once

// The tax-payment search: the payments of taxes and other charges (kind 19,
// "TASSE" of each year folder) made in a period, of one cost account or all,
// with a word in their causale, note or reference; read straight from the
// registers, with no work file, into "RIC_DETT_TRIBUTI_ALTRO.CSV" and a
// landscape list with their total. The registers are only read.

#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "purchases/UACQ_RIC_DETTAGLI.h"
#include "stock/UKIT_ELENCHI.h"

#include <QString>

#include <vector>

class FileCsv;

namespace ui {
class TextEdit;
} // namespace ui

namespace dati {

struct CriteriTributi {
    Periodo periodo;
    double conto = 0; // the cost account (SCADENZA_RATA_1); 0 every account
    QString testo;    // a word of the causale, the note or the reference
};

// Every year of the period the program manages, its "TASSE" register in file
// order: the payments dated in the period that pass the filters, trimmed.
std::vector<REC_DOCUMENTO> TRIBUTI_CERCATI(const CriteriTributi& criteri);

} // namespace dati

// "Data;Importo;Modalità;P.Conti;Conto;Riferimenti;Causale / note;", " " and 22
// ";", then a line a payment: its date, amount (5 decimals), the mode as printed
// with its blanks, the account (4 decimals), the account text (its two stored
// parts joined), the reference, the causale and note.
void SCRIVI_CSV_TRIBUTI(const std::vector<REC_DOCUMENTO>& tributi, FileCsv& csv);

// The list: A4 landscape, "TIMES NEW ROMAN" 8, a table 160 "Z" wide centred on
// the page, a row a payment, texts fitted from 8 points down to 4.5; the total
// of the amounts under the last row, with no label.
ElencoStock ELENCO_TRIBUTI(const std::vector<REC_DOCUMENTO>& tributi, const QString& caption);

class TFACQ_RIC_TRIBUTI_DETTAGLI : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFACQ_RIC_TRIBUTI_DETTAGLI();

    ui::TextEdit* DESCOD;
    CampoConto conto;

    // The payments of the last search.
    const std::vector<REC_DOCUMENTO>& tributi() const { return m_tributi; }

protected:
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    void dopoRicerca() override;

private:
    dati::CriteriTributi m_criteri;
    std::vector<REC_DOCUMENTO> m_tributi;
};

// "RIC_DETT_TRIBUTI_ALTRO.CSV" of the temporary folder.
QString PERCORSO_RIC_DETT_TRIBUTI_CSV();

void MOSTRA_ACQ_RIC_TRIBUTI_DETTAGLI();
