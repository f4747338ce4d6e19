#pragma once

// The exports of purchase documents into a CSV file of the temporary folder,
// one CSV line a document line, with no report: the period "Documenti
// registrati dal" ... "al ", "&CONFERMA" writes the file and opens it at once
// with the desktop's program, "apri il file" opens it again. Each export gives
// its caption, its registers and its line; the walk of the registers and the
// fields the exports share are here:
//
//     class TFACQ_ESPORTA_CSV_DDT : public TFESPORTA_CSV_ACQUISTI {
//         QString titolo() const override { return "Esporta i dati dei DDT ..."; }
//         std::unique_ptr<report::ReportJob> cerca(const Periodo& p, FileCsv& csv) override;
//     };
//
// The registers are only read, without the marker-file lock.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/files/Paths.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class FileCsv;

namespace dati {

// A purchase document as the exports write it.
struct DocumentoDaEsportare {
    REC_DOCUMENTO documento;  // its register record, trimmed
    REC_DATI_DOCUMENTO dati;  // the first record of <id>.DGD, trimmed; blank, amounts 0, without it
    const std::vector<REC_DETTAGLIO>& righe; // <id>.DTT as stored, in file order; never empty
    const files::FolderNames& cartella;      // its register folder

    // <id>.PGM as stored, in file order; none when the file is missing.
    std::vector<REC_PAGAMENTO> pagamenti() const;
    // Whether its VAT is reverse charged (ESIGIBILITA_IVA "R").
    bool reverseCharge() const;
};

// Each line of the documents of the registers of these kinds
// (CARTELLE_ACQUISTI) registered in the period (both days included), in file
// order, with its document and whether it is the document's first: year after
// year of the period, each year the program manages from its year folder, its
// registers in the order given and each register in file order. A document
// without lines, or without a lines file, gives none; missing registers count
// as empty. A damaged file throws files::FileError naming it.
void PER_OGNI_RIGA_DA_ESPORTARE(
    const Periodo& periodo, const std::vector<std::int32_t>& tipi,
    const std::function<void(const DocumentoDaEsportare& d, const REC_DETTAGLIO& riga, bool prima)>& riga);

} // namespace dati

// The fields both exports write, each followed by ";".
// "Data reg.", "Num.reg.", the supplier document's date and number:
void CSV_REGISTRAZIONE_ACQUISTO(const REC_DOCUMENTO& documento, FileCsv& csv);
// "Codifica", "Lotto" (the lot between two blanks), "Scadenza", "Descrizione",
// "UM", "Cod.IVA":
void CSV_ARTICOLO_ACQUISTO(const REC_DETTAGLIO& riga, FileCsv& csv);
// "Sconto1", "Sconto2", "P.Conti" with 5 decimals, "Note":
void CSV_SCONTI_ACQUISTO(const REC_DETTAGLIO& riga, FileCsv& csv);
// The supplier's fields of a document's first line: "Cod.Tit", "Titolare",
// "Indirizzo", "CAP", "Località", "Provincia", "Codice Fiscale", "Partita IVA",
// "Note" (of the general data), "Acconto" with 5 decimals.
void CSV_FORNITORE_ACQUISTO(const dati::DocumentoDaEsportare& d, FileCsv& csv);

// The second line of both exports: a blank and 102 semicolons.
QString RIGA_SEPARATRICE_ESPORTA_ACQUISTI();

// A number with d decimals as a CSV field writes it, followed by a text.
std::string NUMERO_CON_TESTO(double valore, int decimali, std::string_view testo);

class TFESPORTA_CSV_ACQUISTI : public TFRICERCA_PERIODO {
    Q_OBJECT
protected:
    TFESPORTA_CSV_ACQUISTI(const QString& nomeForm, const QString& nomeCsv);

    // The caption, as MODO stands when the form is shown.
    virtual QString titolo() const = 0;

    void FormShow() override;
    // The file just written is opened at once.
    void dopoRicerca() override;
};
