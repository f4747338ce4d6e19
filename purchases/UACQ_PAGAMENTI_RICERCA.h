#pragma once

// The payments made to suppliers ("Ricerca pagamenti"): the entries of the
// payments files <id>.PGM of the purchase documents of kinds 12 to 15
// registered from a date on, paid in a period, of one supplier or all, of one
// mode or all, with a word in their note. The entries found go into
// "DOCUMENTI.DAT" of the temporary folder (each entry as stored, with NOME the
// supplier's number of its document, DATA_RIFERITA its date and VETTORE its
// holder), into "RIC_PAGAMENTI.CSV" and into a list in the preview with the
// total and the totals by mode. The registers and payments are only read.

#include "sales/UFAT_INCASSI_RICERCA.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDateTime>
#include <QString>

class FileCsv;

namespace dati {

// The payments of the criteria (the customer the supplier), as the sales
// invoices' search finds them (PAGAMENTI_DEL_PERIODO) in the purchase registers.
IncassiTrovati PAGAMENTI_ACQUISTI(const CriteriIncassi& criteri);

} // namespace dati

// "Data;Modalità;Pagamento;N.Fatt;Data Fatt.;Titolare;Conto;Note;",
// " ;;;;;;;;;;;;;;;;;;", then a line a payment: its date, the mode's printed
// name with its blanks, the amount with 2 decimals, the supplier's number and
// date, the holder, the account and the note.
void SCRIVI_CSV_PAGAMENTI_ACQUISTI(const dati::IncassiTrovati& trovati, FileCsv& csv);

// The list: A4 portrait, "TIMES NEW ROMAN" 9, a table 90 "Z" wide centred, two
// lines a payment (the date over nothing, the mode over the amount, the number
// over the date, the holder over the account, the note); the total under the
// amounts; 3 lines under the frame "Riepilogo: " with the total of each mode
// found, fitted into 80 "Z" from 10 points down to 4.5.
ElencoStock ELENCO_PAGAMENTI_ACQUISTI(const dati::IncassiTrovati& trovati, const QDateTime& momento);

// "Ricerca pagamenti": the payment period, "di fatture registrate dal", the
// supplier filter, the mode and the note's words; the filters kept after a
// search, emptied after the file is opened and at each showing.
class TFACQ_PAGAMENTI_RICERCA : public TFRICERCA_PAGAMENTI {
    Q_OBJECT
public:
    TFACQ_PAGAMENTI_RICERCA();

protected:
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void dopoRicerca() override;
};

// "RIC_PAGAMENTI.CSV" of the temporary folder.
QString PERCORSO_RIC_PAGAMENTI_CSV();

void MOSTRA_ACQ_PAGAMENTI_RICERCA();
