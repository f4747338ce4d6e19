#pragma once

// The export of every sold line of a period into "EXP_DATI_VENDITE.CSV" of the
// temporary folder, for a spreadsheet: the lines of the immediate, XD and
// accompanying invoices, the credit notes, the transport documents of causal 0
// and the delivery notes of the seat, then each deposit's accompanying invoices
// and transport documents, then the till receipts, year after year. Deferred
// invoices are never read: the documents they invoice stand for them, so no line
// counts twice. Nothing is printed, and the file is opened only on request
// ("apri il file").
//
//     FileCsv csv;
//     dati::ESPORTA_VENDITE_CSV(periodo, csv);   // the four leading lines, then the rows
//
// The registers are only read, without the marker-file lock; the deposit list
// TEMP "MAGAZZINI.TAB" is rebuilt first (CREA_ELENCO_MAGAZZINI).

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "masterdata/URIC_DITTE_DETTAGLI.h"

#include <QString>

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class FileCsv;

namespace dati {

// A register the export reads, with the code and the label of its rows
// ("Tipo", "Doc."): {12, "DDT", "DDT"}, {6, "FATTURE_ACC_10000", "FATT. ACC. FS"}.
struct RegistroEsportato {
    std::int32_t codice = 0;
    QString cartella;
    const char* etichetta = "";
};

// The registers of a year in reading order: "FATTURE_IMM" (3), "FATTURE_XD"
// (4), "FATTURE_ACC" (5), "NOTE_CREDITO" (8), "XAB" (11), "DDT" (12),
// "NOTE_CONS" (13), then for each deposit of the list CREA_ELENCO_MAGAZZINI
// rebuilds its "FATTURE_ACC_"<code> (6) and "DDT_"<code> (14). The takings
// ("SCONTRINI", 15) come after them.
std::vector<RegistroEsportato> REGISTRI_VENDITE_CSV();

// The four lines before the rows: the period, 51 semicolons and a blank, the
// column titles, a blank and 34 semicolons.
void INTESTAZIONE_VENDITE_CSV(const Periodo& periodo, FileCsv& csv);

// The row of a document line (as stored): date, code, units with gifts less
// returns, litres of a unit, degrees Plato, the customer's VAT number (its first
// 16 characters) or else fiscal code, code, number, label, country, the unit
// price net of both discounts, units less returns, gifts, holder, agent, and for
// a transport document or delivery note (11 to 14) already invoiced the
// invoice's number and date. Credit notes as written, with positive quantities.
void RIGA_VENDITA_CSV(const RegistroEsportato& registro, const REC_DOCUMENTO& documento, const REC_DETTAGLIO& riga,
                      const NomiAgenti& agenti, FileCsv& csv);

// The rows of a till receipt: one a line, the takings net of VAT and "TOTALE
// INCASSO: " with the amount taken on its first line only; a receipt without
// lines is one row of the amount taken.
void RIGHE_SCONTRINO_CSV(const REC_DOCUMENTO& scontrino, std::span<const REC_DETTAGLIO> righe, FileCsv& csv);

// The whole export of the period: the leading lines, then for each year of the
// period the registers of REGISTRI_VENDITE_CSV (the documents dated in the
// period with causal 0), then the year's receipts dated in the period. Missing
// registers and lines files add nothing; a damaged one throws files::FileError
// naming it.
void ESPORTA_VENDITE_CSV(const Periodo& periodo, FileCsv& csv);

} // namespace dati

class TFEXP_CSV_VENDITE : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFEXP_CSV_VENDITE();

protected:
    // A period reaching a year the program keeps no folder for runs nothing.
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
};

// "EXP_DATI_VENDITE.CSV" of the temporary folder.
QString PERCORSO_EXP_DATI_VENDITE_CSV();

void MOSTRA_EXP_CSV_VENDITE();
