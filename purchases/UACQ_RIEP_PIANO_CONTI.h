#pragma once

// The costs of a period per purchase account: the taxable amount and the VAT of
// every purchase line of kinds 12 to 16 and every tax or other payment of
// "TASSE", year after year of the period, summed by the account of
// "CAT_COSTI.TAB" the line is booked to. The rows go into "DOCUMENTI.DAT" of the
// temporary folder (one REC_DOCUMENTO an account: VALORE_ELENCO the code,
// RAGIONE_SOCIALE its description, SCADENZA_RATA_1 the taxable amount,
// SCADENZA_RATA_2 the VAT), into "RIEP_PIANO_CONTI.CSV" and into a landscape list
// in the preview. The registers are only read.
//
//     dati::RiepilogoConti riepilogo(dati::CONTI_DI_COSTO());
//     if (const auto importi = dati::IMPORTI_RIGA_COSTO(riga, notaCredito))
//         riepilogo.registraRiga(*importi);
//     riepilogo.registraPagamento(conto, importo);

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class FileCsv;

namespace dati {

// What a purchase line adds to its account: its taxable amount and its VAT,
// both with 2 decimals, negative for a credit note.
struct ImportiCosto {
    double conto = 0;
    double imponibile = 0;
    double iva = 0;
};

// The amounts of a line, or nothing for a line that does not count: one counts
// when its quantity is above 0, or when it has gifts above 0 that carry VAT.
// The net price (the two discounts applied when they add up to more than
// 0.0001) and the quantity rounded to 5 decimals, the taxable amount their
// product rounded to 2; the VAT that amount's at the line's rate, plus the VAT of
// the gifts at the net price when they carry it, rounded to 2 (none for a rate
// not above 0.0001). Returned quantities and gifts change no taxable amount.
std::optional<ImportiCosto> IMPORTI_RIGA_COSTO(const REC_DETTAGLIO& riga, bool notaCredito);

// The accounts of "CAT_COSTI.TAB" of DATI_GEN, read once; none when it is missing.
std::vector<REC_TABELLA> CONTI_DI_COSTO();

// The rows of the summary as they are posted, in memory.
class RiepilogoConti {
public:
    explicit RiepilogoConti(std::vector<REC_TABELLA> conti);

    // A purchase line: added to the row whose code is within 0.00009 of its
    // account, wherever it stands; otherwise a new row stands before the first
    // whose code is greater than the account by more than 0.000001, or last.
    void registraRiga(const ImportiCosto& importi);
    // A tax or other payment: added to the row of its account (within 0.00009),
    // otherwise a new row last, so that accounts met only in payments follow
    // those of the purchase lines in the order they were met.
    void registraPagamento(double conto, double importo);

    // One row an account: VALORE_ELENCO its code rounded to 5 decimals,
    // RAGIONE_SOCIALE "NON INDICATO" (blank-filled to 80) for code 0, the
    // account's description for one found in the table (first within 0.00001),
    // blanks for one that is not; SCADENZA_RATA_1 and _2 the sums.
    const std::vector<REC_DOCUMENTO>& righe() const { return m_righe; }

private:
    REC_DOCUMENTO nuovaRiga(double conto) const;

    std::vector<REC_TABELLA> m_conti;
    std::vector<REC_DOCUMENTO> m_righe;
};

// The summary of the period: for each year of it the program manages, the
// documents of "ACQ_DIFFERITE", "ACQ_CARFAT", "ACQ_CARALT", "ACQ_DIVERSI",
// "ACQ_NOTE_CRED" dated in it with their lines, then the payments of "TASSE"
// dated in it. Missing registers and lines files count nothing. The rows are
// written into "DOCUMENTI.DAT" of the temporary folder, replacing it, and
// returned.
std::vector<REC_DOCUMENTO> RIEPILOGO_COSTI(const Periodo& periodo);

} // namespace dati

// "Codice;Imponibile;IVA;Totale;Causale;", " ;;;;;;;;;", then a line a row: the
// code with 5 decimals, the taxable amount, the VAT and their sum with 2, and the
// description trimmed, with no ";" after it.
void SCRIVI_CSV_RIEPILOGO_COSTI(const std::vector<REC_DOCUMENTO>& righe, FileCsv& csv);

// The list: A4 landscape, "TIMES NEW ROMAN" 10, a table 121 "Z" wide whose left
// edge stands 60 "Z" left of the page's centre; on each page the caption with
// the moment of the run, the column titles and the frame; a row an account (the
// description fitted into its column from 10 points down to 4.5), the totals
// under the last row.
ElencoStock ELENCO_RIEPILOGO_COSTI(const std::vector<REC_DOCUMENTO>& righe, const QString& caption,
                                   const QDateTime& momento);

// "Riepilogo costi per Piano dei Conti" (MODO 1: "a valore"): the period from 1
// January of this year to today, CONFERMA builds the summary, shows it and
// offers "apri il file"; the form stays open until "Abbandona".
class TFACQ_RIEP_PIANO_CONTI : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFACQ_RIEP_PIANO_CONTI();

    // The rows of the last summary.
    const std::vector<REC_DOCUMENTO>& righe() const { return m_righe; }

protected:
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;

private:
    std::vector<REC_DOCUMENTO> m_righe;
};

// "RIEP_PIANO_CONTI.CSV" and "DOCUMENTI.DAT" of the temporary folder.
QString PERCORSO_RIEP_PIANO_CONTI_CSV();
QString PERCORSO_DOCUMENTI_RIEP_PIANO_CONTI();

void MOSTRA_ACQ_RIEP_PIANO_CONTI();
