#pragma once

// The purchase documents still to pay ("Ricerca pagamenti da effettuare"): the
// deferred supplier invoices, the goods-in from an accompanying invoice or
// another document and the cost documents (kinds 12 to 15) registered in a
// period and not marked paid in full, listed whole when their last due date
// meets the choice, or by their latest installment already due when enough of
// it is still to pay. The rows go into "DOCUMENTI.DAT" of the temporary folder
// (the register records with the row's label, installment and due date), into
// "RIC_PAGAMENTI_DA_FARE.CSV" and into a list in the preview. The registers and
// the documents' files are only read.
//
//     const auto righe = dati::PAGAMENTI_DA_FARE(criteri);
//     SCRIVI_CSV_PAGAMENTI_DA_FARE(righe, csv);
//     StampaElencoStock stampa(ELENCO_PAGAMENTI_DA_FARE(righe, caption, momento));

#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDateTime>
#include <QString>

#include <vector>

class FileCsv;

namespace ui {
class RadioGroup;
} // namespace ui

namespace dati {

// The items of "Pagamenti da effettuare": which last due dates list a document whole.
enum class ScadenzeCercate {
    GIA_SCADUTE = 0, // "Solo già scaduti": due on or before today
    IN_SCADENZA = 1, // "In scadenza dal": due within the range, 0.1 days either side
    TUTTE = 2,       // "Tutti ": every document
};

struct CriteriPagamentiDaFare {
    Periodo periodo; // of the registration dates, both days included
    ScadenzeCercate scadenze = ScadenzeCercate::GIA_SCADUTE;
    double scadeDal = 0; // the due range of IN_SCADENZA, as typed
    double scadeAl = 0;
    double oggi = 0;
};

// A row of the list: the register record as read with CODICE_DESTINATARIO its
// label (ten blanks for the whole document, "2^rata" for its second
// installment), VALORE_ELENCO the installment (0 for the whole document) and,
// on an installment's row, DATA_SCADENZA that installment's due date; what the
// supplier is owed (dati::DOVUTO_AL_FORNITORE: no VAT of a reverse charge, the
// withholding off, the charge on) less the down payment, what its payments
// file holds and what is still to pay up to the row's installment.
struct PagamentoDaFare {
    REC_DOCUMENTO documento;
    double importo = 0;
    double pagato = 0;
    double daPagare = 0;
};

// The rows of the search, year after year of the period (each year the program
// manages, PER_OGNI_ANNO), the registers of kinds 12 to 15 in this order, each
// in file order. A document is listed whole when its last due date meets the
// choice, with no look at its payments. Otherwise, with n installments (n =
// STATO_DOCUMENTO, 2 to 5), the highest of installments 1 to n - 1 due on or
// before today is listed when its share of what the supplier is owed, D / n x
// i, less the payments exceeds 5,00 by a cent or more (D not reduced by the
// down payment).
// The totals come from the lines read (TOTALI_DEL_DOCUMENTO): a document they
// refuse throws TotaliRifiutati naming it, and nothing is written. The rows are
// written into "DOCUMENTI.DAT" of the temporary folder, replacing it.
std::vector<PagamentoDaFare> PAGAMENTI_DA_FARE(const CriteriPagamentiDaFare& criteri);

} // namespace dati

// "Numero;Data;Titolare;Importo;Pagato;Da pagare;Scadenza;", " ;;;;;;;;;;;;;;;;;;",
// then a line a row: the supplier's number and date, the holder (not cut), the
// amounts with 2 decimals (the paid one only above 0), the label and the due date.
void SCRIVI_CSV_PAGAMENTI_DA_FARE(const std::vector<dati::PagamentoDaFare>& righe, FileCsv& csv);

// The frame of the lists of the purchase searches: that of the transport
// searches (DISPOSIZIONE_RICERCA of transport/UKIT_RICERCA_REGISTRO) in
// "TIMES NEW ROMAN" 9, the titles' box from line 4 to 5.2, the rows from 5.2,
// the table's left edge `sinistra` "Z" left of the page's centre.
DisposizioneElenco DISPOSIZIONE_RICERCA_ACQUISTI(double sinistra);

// The list: A4 portrait, "TIMES NEW ROMAN" 9, a table 96 "Z" wide whose left
// edge stands 48 "Z" left of the page's centre; on each page the caption with
// the moment of the search; the number and the holder fitted into their
// columns from 9.5 points down to 4.5; "TOTALE   " and the three sums under
// the last row.
ElencoStock ELENCO_PAGAMENTI_DA_FARE(const std::vector<dati::PagamentoDaFare>& righe, const QString& caption,
                                     const QDateTime& momento);

// "Riceca i pagamenti da effettuare": the registration period, the choice of
// STATOP (kept from one showing to the next) and the due range SCADEDAL -
// SCADEAL (today and 45 days later at each showing), enabled only for "In
// scadenza dal" and checked as the period is when the focus enters CONFERMA.
class TFACQ_PAGAMENTI_DA_FARE : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFACQ_PAGAMENTI_DA_FARE();

    ui::RadioGroup* STATOP;
    ui::DateEdit* SCADEDAL;
    ui::DateEdit* SCADEAL;

    void STATOPClick();

    // The rows of the last search.
    const std::vector<dati::PagamentoDaFare>& righe() const { return m_righe; }

protected:
    void FormShow() override;
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;

private:
    dati::CriteriPagamentiDaFare m_criteri;
    std::vector<dati::PagamentoDaFare> m_righe;
};

// "RIC_PAGAMENTI_DA_FARE.CSV" and "DOCUMENTI.DAT" of the temporary folder.
QString PERCORSO_PAGAMENTI_DA_FARE_CSV();
QString PERCORSO_DOCUMENTI_PAGAMENTI_DA_FARE();

void MOSTRA_ACQ_PAGAMENTI_DA_FARE();
