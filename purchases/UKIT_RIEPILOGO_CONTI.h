#pragma once

// What the two summaries per account share, the costs per purchase account
// (purchases/UACQ_RIEP_PIANO_CONTI) and the revenue per sales account
// (reports/UFAT_RIEP_PIANO_CONTI): the amounts a line adds to its account, the
// rows in memory (one REC_DOCUMENTO an account: VALORE_ELENCO the code,
// RAGIONE_SOCIALE its description, SCADENZA_RATA_1 the taxable amount,
// SCADENZA_RATA_2 the VAT), "DOCUMENTI.DAT" and "RIEP_PIANO_CONTI.CSV" of the
// temporary folder, the landscape list and the form. Each summary says which
// quantity and account of a line count, when a line is negated, which table
// describes the accounts and what stands beside the lines (the tax payments,
// the takings), and reads its own registers:
//
//     dati::RiepilogoConti riepilogo(dati::CONTI_DEL_PIANO(tabelle_articoli::CONTI_VENDITE));
//     if (const auto importi = dati::IMPORTI_RIGA_CONTO(riga, quantita, riga.CONTO_VENDITE, notaCredito))
//         riepilogo.registraRiga(*importi);
//     riepilogo.registraInCoda({conto, imponibile, iva});
//     return dati::SCRIVI_RIEPILOGO_CONTI(riepilogo);

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

class FileCsv;

namespace dati {

// What a line or a payment adds to its account.
struct ImportiConto {
    double conto = 0;
    double imponibile = 0;
    double iva = 0;
};

// The amounts of a line posted with this quantity to this account, or nothing
// for a line that does not count: one counts when the quantity is above 0, or
// when the line has gifts above 0 that carry VAT. The net price (the two
// discounts applied when they add up to more than 0.0001) and the quantity
// rounded to 5 decimals, the taxable amount their product rounded to 2; the VAT
// that amount's at the line's rate, plus the VAT of the gifts at the net price
// when they carry it, rounded to 2 (none for a rate not above 0.0001); both
// negated when `negativo`. The gifts' value adds no taxable amount.
std::optional<ImportiConto> IMPORTI_RIGA_CONTO(const REC_DETTAGLIO& riga, double quantita, double conto, bool negativo);

// The accounts of that table of DATI_GEN ("CAT_COSTI.TAB", "CAT_RICAVI.TAB"),
// read once; none when it is missing.
std::vector<REC_TABELLA> CONTI_DEL_PIANO(const QString& tabella);

// The rows of a summary as they are posted, in memory.
class RiepilogoConti {
public:
    explicit RiepilogoConti(std::vector<REC_TABELLA> conti);

    // A line: added to the row whose code is within 0.00009 of its account,
    // wherever it stands; otherwise a new row stands before the first whose
    // code is greater than the account by more than 0.000001, or last.
    void registraRiga(const ImportiConto& importi);
    // What stands beside the lines (a payment, a takings): added to the row of
    // its account (within 0.00009), otherwise a new row last, so that accounts
    // met only there follow those of the lines in the order they were met.
    void registraInCoda(const ImportiConto& importi);
    // A tax or other payment: its amount rounded to 2 decimals, no VAT, in coda.
    void registraPagamento(double conto, double importo);

    // One row an account: VALORE_ELENCO its code rounded to 5 decimals,
    // RAGIONE_SOCIALE "NON INDICATO" (blank-filled to 80) for code 0, the
    // account's description for one found in the table (first within 0.00001),
    // blanks for one that is not; SCADENZA_RATA_1 and _2 the sums.
    const std::vector<REC_DOCUMENTO>& righe() const { return m_righe; }

private:
    // The row of the account, found as a scan of the rows in order finds it;
    // none when no row is within 0.00009. Each account's answer is kept until
    // a new row moves the rows.
    REC_DOCUMENTO* riga(double conto);
    REC_DOCUMENTO nuovaRiga(const ImportiConto& importi) const;

    std::vector<REC_TABELLA> m_conti;
    std::vector<REC_DOCUMENTO> m_righe;
    std::unordered_map<double, std::ptrdiff_t> m_trovate; // -1: no row
};

// The rows written into "DOCUMENTI.DAT" of the temporary folder, replacing it,
// and returned.
std::vector<REC_DOCUMENTO> SCRIVI_RIEPILOGO_CONTI(const RiepilogoConti& riepilogo);

} // namespace dati

// "Codice;Imponibile;IVA;Totale;Causale;", " ;;;;;;;;;", then a line a row: the
// code with 5 decimals, the taxable amount, the VAT and their sum with 2, and the
// description trimmed, with no ";" after it.
void SCRIVI_CSV_RIEPILOGO_CONTI(const std::vector<REC_DOCUMENTO>& righe, FileCsv& csv);

// The list: A4 landscape, "TIMES NEW ROMAN" 10, a table 121 "Z" wide whose left
// edge stands 60 "Z" left of the page's centre; on each page the caption with
// the moment of the run, the column titles and the frame; a row an account (the
// description fitted into its column from 10 points down to 4.5), the totals
// under the last row.
ElencoStock ELENCO_RIEPILOGO_CONTI(const std::vector<REC_DOCUMENTO>& righe, const QString& caption,
                                   const QDateTime& momento);

// "RIEP_PIANO_CONTI.CSV" and "DOCUMENTI.DAT" of the temporary folder, the same
// for both summaries.
QString PERCORSO_RIEP_PIANO_CONTI_CSV();
QString PERCORSO_DOCUMENTI_RIEP_PIANO_CONTI();

// The form of a summary per account: the period from 1 January of this year to
// today, CONFERMA builds the summary (riepiloga), writes the CSV, shows the list
// and offers "apri il file", which a key typed into a date withdraws; the form
// stays open until "Abbandona".
class TFRIEPILOGO_CONTI : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    // The rows of the last summary.
    const std::vector<REC_DOCUMENTO>& righe() const { return m_righe; }

protected:
    TFRIEPILOGO_CONTI(const QString& nomeForm, const QString& titolo, const QString& etichettaDal);

    // The rows of the period, "DOCUMENTI.DAT" written.
    virtual std::vector<REC_DOCUMENTO> riepiloga(const Periodo& periodo) = 0;

    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;

private:
    std::vector<REC_DOCUMENTO> m_righe;
};
