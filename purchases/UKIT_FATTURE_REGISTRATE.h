#pragma once

// Whether a supplier's invoice already stands in the purchase registers: the
// recall of a received e-invoice refuses one registered before, and moves a
// received file out of "SDI_DA_REGISTRARE" only when every invoice it holds is
// registered. An invoice is its supplier's (the party, or its VAT number), its
// number (blanks and letter case aside) and its date; invoices are looked for
// among the deferred invoices, accompanying invoices and cost documents (12,
// 13, 15), credit notes among the supplier credit notes (16), in the headers of
// the registers of the years asked.
//
//     if (const auto registrata = dati::FATTURA_GIA_REGISTRATA(estremi, 2024, 2025, {13, 7}))
//         ui::information(dati::TESTO_FATTURA_REGISTRATA(estremi, *registrata));

#include <QString>

#include <cstdint>
#include <optional>

namespace dati {

// What tells one supplier's invoice from another.
struct EstremiFatturaFornitore {
    std::int32_t fornitore = 0; // the party's id; 0 when not known
    QString partitaIva;         // the supplier's VAT number; empty when not known
    QString numero;
    double data = 0;
    bool notaDiCredito = false;
};

// A purchase document of a register: its kind and id.
struct DocumentoAcquistoRegistrato {
    std::int32_t tipo = 0;
    std::int32_t id = 0;
    std::int32_t numero = 0; // its registration number
    double data = 0;         // its registration date
};

// The document of the registers of the years from `dalAnno` to `alAnno` that
// registers the invoice, `escluso` (the document being modified) left out;
// none when none. A register that cannot be read throws files::FileError.
std::optional<DocumentoAcquistoRegistrato> FATTURA_GIA_REGISTRATA(const EstremiFatturaFornitore& fattura,
                                                                  int dalAnno, int alAnno,
                                                                  const DocumentoAcquistoRegistrato& escluso = {});

// "La fattura n. 123 del 18/12/2014 è già registrata: <kind> n. 7 del 20/12/2014."
QString TESTO_FATTURA_REGISTRATA(const EstremiFatturaFornitore& fattura, const DocumentoAcquistoRegistrato& registrata);

} // namespace dati
