#pragma once

// The sales VAT register as a spreadsheet: "REGISTRO.CSV" of the temporary
// folder, a line a document of the period (the invoices of every deposit's and
// sales register by date, then the credit notes, then the reverse-charge and
// the intra-EU self-invoices), the rate columns named in its header by the
// rates the whole year meets and those its self-invoices add, and a totals line.
//
//     const dati::ScansioneRegistroCsv s = dati::SCANSIONE_REGISTRO_CSV(dal, al);
//     FileCsv csv;
//     dati::SCRIVI_REGISTRO_CSV(s, csv);
//     csv.salva(dati::NOME_REGISTRO_CSV);
//
// The scan reads the year's registers and their lines once and values each
// document once: the documents of the period keep their totals for the file.
// A damaged file throws files::FileError naming it, a document the totals
// refuse (a sixth VAT rate) TotaliRifiutati naming it; nothing of the file is
// written then.

#include "core/UGLOBALI_TOTALI.h"
#include "core/UKIT_REGISTRO_IVA.h"

#include <QString>

#include <vector>

class FileCsv;

namespace dati {

inline const QString NOME_REGISTRO_CSV = QStringLiteral("REGISTRO.CSV");
// The work list of the file's documents, in the temporary folder.
inline const QString NOME_DOCUMENTI_REGISTRO_CSV = QStringLiteral("DOCUMENTI.DAT");

// A document of the work list: the record as read, REC_DOCUMENTO.TIPO_ORIGINE
// its register (1 to 7, 6 with the deposit in DEPOSITO_ORIGINE; 12 to 16 for a
// self-invoice, its class in DEPOSITO_ORIGINE), and its totals.
struct DocumentoRegistroCsv {
    REC_DOCUMENTO documento;
    Totali totali;
};

// What the scan of a period hands to the file.
struct ScansioneRegistroCsv {
    double dal = 0;
    double al = 0;
    // The rates of the columns before the lines: claimed (within 0.001) by
    // every document of the year's registers up to 31 December, the deposits'
    // registers first, then registers 1 to 5 and 7, in file order; the
    // self-invoices claim none here.
    ColonneAliquota colonne{};
    // The documents of the period (both days included) in the file's order.
    std::vector<DocumentoRegistroCsv> documenti;
};

// The scan of the year of `dal` (CARTELLA_ANNO chosen by the caller): the
// self-invoice work files of the period (PREPARA_AUTOFATTURE, both classes),
// the deposit list "MAGAZZINI.TAB" and the work list "DOCUMENTI.DAT" of the
// temporary folder rewritten. A register that is missing reads as empty.
ScansioneRegistroCsv SCANSIONE_REGISTRO_CSV(double dal, double al);

// The whole file: the header with the rate of each column, a line a document
// (its amounts spread over the columns, the rates it meets that none holds yet
// claiming a free one within 0.0001, so that a rate met only by a
// self-invoice is named too; "Split payment" the VAT of a sale under split
// payment), the line of 83 ";" and the totals of the period. The credit notes
// (register 7) and the supplier credit notes (16) negative. Reads the invoice
// settings for the registers' suffixes; the credit notes' is "NC".
void SCRIVI_REGISTRO_CSV(const ScansioneRegistroCsv& scansione, FileCsv& csv);

} // namespace dati
