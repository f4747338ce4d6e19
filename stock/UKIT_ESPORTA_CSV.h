#pragma once

// The exports of documents into a CSV file of the temporary folder, one CSV
// line a document line, with no report: purchase documents and sales
// documents alike. The period, "&CONFERMA" writes the file and opens it at once
// with the desktop's program, "apri il file" opens it again, a date typed
// withdraws it. Each export gives its labels, caption and registers and writes
// its line; the walk of the registers and the fields every export shares are
// here:
//
//     class TFNOTA_ESPORTA_CSV : public TFESPORTA_CSV {
//         QString titolo() const override { return "Esporta i dati delle Note di Consegna"; }
//         std::unique_ptr<report::ReportJob> cerca(const Periodo& p, FileCsv& csv) override;
//     };
//     dati::PER_OGNI_RIGA_DA_ESPORTARE(p, {{3, "NOTE_CONS"}}, [&](const auto& d, const auto& r, bool prima) {...});
//
// The registers are only read, without the marker-file lock.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/files/Paths.h"
#include "stock/UKIT_REGISTRI.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class FileCsv;

namespace dati {

// A document as the exports write it.
struct DocumentoDaEsportare {
    REC_DOCUMENTO documento;  // its register record, trimmed
    REC_DATI_DOCUMENTO dati;  // the first record of <id>.DGD, trimmed; blank, amounts 0, without it
    const std::vector<REC_DETTAGLIO>& righe; // <id>.DTT as stored, in file order; never empty
    const files::FolderNames& cartella;      // its register folder

    // <id>.PGM as stored, in file order; none when the file is missing.
    std::vector<REC_PAGAMENTO> pagamenti() const;
    // Whether its VAT is reverse charged (ESIGIBILITA_IVA "R").
    bool reverseCharge() const;
    // Whether its VAT is paid by the customer to the treasury (ESIGIBILITA_IVA "S").
    bool splitPayment() const;
};

// Each line of the documents of these registers dated in the period (both days
// included), in file order, with its document and whether it is the
// document's first: year after year of the period, each year the program
// manages from its year folder, its registers in the order given and each
// register in file order. A document without lines, or without a lines file,
// gives none; missing registers count as empty. A damaged file throws
// files::FileError naming it.
void PER_OGNI_RIGA_DA_ESPORTARE(
    const Periodo& periodo, const std::vector<Registro>& registri,
    const std::function<void(const DocumentoDaEsportare& d, const REC_DETTAGLIO& riga, bool prima)>& riga);

} // namespace dati

// The fields the exports share, each followed by ";".
// "Codifica", "Lotto" (the lot between two blanks), "Scadenza", "Descrizione",
// "UM", "Cod.IVA":
void CSV_ARTICOLO_DOCUMENTO(const REC_DETTAGLIO& riga, FileCsv& csv);
// "Sconto1", "Sconto2", the account ("P.Conti") with 5 decimals, "Note":
void CSV_SCONTI_DOCUMENTO(const REC_DETTAGLIO& riga, double conto, FileCsv& csv);
// The holder's fields of a document's first line: "Cod.Tit", "Titolare" (name,
// a blank, second name line), "Indirizzo" (street, a blank, house number),
// "CAP", "Località", "Provincia", "Codice Fiscale", "Partita IVA" (country
// code and number together).
void CSV_TITOLARE_DOCUMENTO(const dati::DocumentoDaEsportare& d, FileCsv& csv);

// "nessun pagamento", "saldata", "acconto" by REC_DOCUMENTO.STATO_PAGAMENTO;
// empty for another value.
const char* STATO_PAGAMENTO_ESPORTA(std::int32_t stato);
// For each payment in file order: the printed mode (" bonifico "), the amount
// with 2 decimals and the thousands grouped, "€ ", the account, " ", the note
// and " - "; Windows-1252.
std::string PAGAMENTI_ESPORTA_CSV(const std::vector<REC_PAGAMENTO>& pagamenti);

// The second line of the exports: a blank and 102 semicolons.
QString RIGA_SEPARATRICE_ESPORTA();

// A run of n semicolons (n up to 128) for FileCsv::campoFinale: the empty
// fields of a line after a document's first.
std::string_view SEMICOLONI(int n);

// A number with d decimals as a CSV field writes it, followed by a text.
std::string NUMERO_CON_TESTO(double valore, int decimali, std::string_view testo);

class TFESPORTA_CSV : public TFRICERCA_PERIODO {
    Q_OBJECT
protected:
    // The form's name, CSV and labels; the caption comes from titolo().
    explicit TFESPORTA_CSV(Impostazioni impostazioni);

    // The caption, as MODO stands when the form is shown.
    virtual QString titolo() const = 0;
    // The deposit of the documents (DEPOSITO_DOCUMENTO) while the form is open.
    virtual std::int32_t deposito() const { return 0; }

    void FormShow() override;
    // The file just written is opened at once.
    void dopoRicerca() override;
};
