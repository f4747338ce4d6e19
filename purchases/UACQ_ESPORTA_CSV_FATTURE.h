#pragma once

// The export of the purchase documents of one kind (MODO 12 to 16), or of the
// five kinds together (MODO 19: deferred supplier invoices, goods-in from
// accompanying invoices, other goods-in documents, cost documents, supplier
// credit notes, in this order within each year), registered in a period into
// "EXP_DOC_ACQUISTI.CSV" of the temporary folder: a CSV line a document line,
// the supplier, withholdings, installments, paid state and payments on the
// document's first line only, the file opened as soon as it is written. Goods-in
// DDTs and tax payments are not exported here.

#include "purchases/UKIT_ESPORTA_ACQUISTI.h"

#include <cstdint>
#include <string>
#include <vector>

// The kinds a mode exports, in their order; none for a mode of no export.
std::vector<std::int32_t> TIPI_ESPORTA_ACQUISTI(std::int32_t modo);

// "1^rata" and the first installment's due date, "-2^rata" and the second...
// for each installment before the last of a document of more than one, then
// " scad. pag." and the last due date.
std::string SCADENZE_ESPORTA_ACQUISTI(const REC_DOCUMENTO& documento);

// The header line (with "Estremi dei DDT" for the deferred invoices, MODO 12),
// the second line, then the lines of each document: the registration and the
// supplier's document, "Id.Sdi" on every line, the article's fields, "%IVA",
// "Es.IVA" ("R.C." or "Imm."), "Pr.Unit.", "Quantità", "Omaggi", "IVA Om."
// (" SI" or "esente" for gifts, empty without), the discounts, account and
// note; on the first line the supplier's fields, "Rit.Prev.li",
// "Rit.Acconto", the due dates, the paid state and the payments, on the others
// fifteen empty fields; under MODO 12 the line's transport document last.
void SCRIVI_CSV_ESPORTA_DOC_ACQUISTI(std::int32_t modo, const Periodo& periodo, FileCsv& csv);

class TFACQ_ESPORTA_CSV_FATTURE : public TFESPORTA_CSV_ACQUISTI {
    Q_OBJECT
public:
    TFACQ_ESPORTA_CSV_FATTURE();

protected:
    void FormShow() override;
    QString titolo() const override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;

private:
    std::int32_t m_modo = 0; // MODO when the form was shown
};

// "EXP_DOC_ACQUISTI.CSV" of the temporary folder.
QString PERCORSO_EXP_DOC_ACQUISTI_CSV();

void MOSTRA_ACQ_ESPORTA_CSV_FATTURE();
