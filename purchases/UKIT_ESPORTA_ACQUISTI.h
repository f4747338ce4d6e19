#pragma once

// The exports of purchase documents into a CSV file of the temporary folder,
// on the skeleton of every document export (stock/UKIT_ESPORTA_CSV): the
// period "Documenti registrati dal" ... "al ", the registers of the purchase
// kinds asked for, and the fields both purchase exports share:
//
//     class TFACQ_ESPORTA_CSV_DDT : public TFESPORTA_CSV_ACQUISTI {
//         QString titolo() const override { return "Esporta i dati dei DDT ..."; }
//         std::unique_ptr<report::ReportJob> cerca(const Periodo& p, FileCsv& csv) override;
//     };

#include "stock/UKIT_ESPORTA_CSV.h"

#include <cstdint>
#include <vector>

// The registers of these purchase kinds (CARTELLE_ACQUISTI), in their order.
std::vector<dati::Registro> REGISTRI_ESPORTA_ACQUISTI(const std::vector<std::int32_t>& tipi);

// The fields both exports write, each followed by ";".
// "Data reg.", "Num.reg.", the supplier document's date and number:
void CSV_REGISTRAZIONE_ACQUISTO(const REC_DOCUMENTO& documento, FileCsv& csv);
// "Sconto1", "Sconto2", "P.Conti" (the purchase account) with 5 decimals, "Note":
void CSV_SCONTI_ACQUISTO(const REC_DETTAGLIO& riga, FileCsv& csv);
// The supplier's fields of a document's first line: the holder's eight
// (CSV_TITOLARE_DOCUMENTO), "Note" (of the general data), "Acconto" with 5
// decimals.
void CSV_FORNITORE_ACQUISTO(const dati::DocumentoDaEsportare& d, FileCsv& csv);

class TFESPORTA_CSV_ACQUISTI : public TFESPORTA_CSV {
    Q_OBJECT
protected:
    TFESPORTA_CSV_ACQUISTI(const QString& nomeForm, const QString& nomeCsv);
};
