#pragma once

// The purchase document search: the documents of one purchase register, or of
// all of them and the tax and other payments ("Ricerca tutti i costi", MODO 19),
// registered in a period, of one supplier or all, in one payment state or any,
// each with its total, what was paid and how. The documents found go into
// "DOCUMENTI.DAT" of the temporary folder as read, their rows into
// "RIC_ACQUISTI.CSV" and into a list in the preview. The registers, lines and
// payments files are only read.
//
//     const std::vector<dati::AcquistoTrovato> trovati = dati::ACQUISTI_CERCATI(criteri);
//     SCRIVI_CSV_ACQUISTI(trovati, csv);
//     StampaElencoStock stampa(ELENCO_ACQUISTI(trovati, caption, QDateTime::currentDateTime()));

#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

class FileCsv;
class QPushButton;

namespace ui {
class RadioGroup;
class TextEdit;
} // namespace ui

namespace dati {

// The items of STATOP: the paid state a document must have, or any.
namespace STATO_CERCATO {
constexpr int SENZA_PAGAMENTI = 0; // STATO_PAGAMENTO::NESSUNO
constexpr int SALDATI = 1;         // STATO_PAGAMENTO::SALDO
constexpr int CON_ACCONTO = 2;     // STATO_PAGAMENTO::ACCONTO
constexpr int TUTTI = 3;
} // namespace STATO_CERCATO

// MODO 19: the five purchase registers and then the tax payments.
constexpr std::int32_t TUTTI_I_COSTI = 19;

struct CriteriAcquisti {
    Periodo periodo;
    std::int32_t modo = TUTTI_I_COSTI; // a purchase kind 12 to 16, or TUTTI_I_COSTI
    std::int32_t fornitore = 0;        // a party id; 0 every supplier
    int stato = STATO_CERCATO::TUTTI;
};

// A document found as the list and the CSV show it. A tax payment (kind 19)
// shows its payment date as the document's date, its amount as total, taxable
// and paid, its mode and account in the note and a blank as its VAT number.
struct AcquistoTrovato {
    REC_DOCUMENTO documento; // trimmed, a tax payment changed as said
    double totale = 0;       // negative for a supplier credit note
    double imponibile = 0;   // likewise
    double pagato = 0;       // the sum of its payments
    double dataPagamento = 0; // of its last payment, when something was paid
    QString nota;            // the paid state and how the last payment was made, at most 160 characters

    // What is still owed is above 1,00: the row is printed in bold.
    bool daSaldare() const;
};

// Every year of the period the program manages, the registers of the kind asked
// (MODO 19: kinds 12 to 16 in this order, then "TASSE" when no supplier is
// asked for) in file order: a document dated in the period, of the supplier,
// whose paid state is the one asked (credit notes in any state; tax payments by
// their date alone). The documents found are written into "DOCUMENTI.DAT" as
// read, replacing it, once all of them are totalled: a document the totals
// refuse (a sixth VAT rate) throws TotaliRifiutati naming it, and nothing is
// written. Missing registers, lines and payments files count as empty.
std::vector<AcquistoTrovato> ACQUISTI_CERCATI(const CriteriAcquisti& criteri);

} // namespace dati

// "Data;Numero;Titolare;Importo;Note pag.;Imp. pagato;Data pag.;", " " and 18
// ";", then a line a document: its date, number, holder (name, second line and
// VAT number, a blank between them), total, note, and what was paid with its
// date or two empty fields; amounts with 2 decimals.
void SCRIVI_CSV_ACQUISTI(const std::vector<dati::AcquistoTrovato>& trovati, FileCsv& csv);

// The list: A4 portrait, "TIMES NEW ROMAN" 9, a table 90 "Z" wide centred on
// the page, two lines a document (number over date, name over second line,
// paid over its date), the note fitted from 9 points down to 7 and cut in two
// halves on both lines when even 7 is too large; a document owing more than
// 1,00 in bold; "TOTALE   " and "(Imponibile  " under the rows.
ElencoStock ELENCO_ACQUISTI(const std::vector<dati::AcquistoTrovato>& trovati, const QString& caption,
                            const QDateTime& momento);

// The form, opened by A_ACQ_RICERCA_DOCUMENTI with MODO the kind searched:
// the period, the paid state (STATOP: hidden for credit notes, which are all
// listed), the supplier filter (BLISTA, FILTRO: "TUTTI" after each search).
class TFACQ_RICERCA_DOCUMENTI : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFACQ_RICERCA_DOCUMENTI();

    ui::RadioGroup* STATOP;
    QPushButton* BLISTA;
    ui::TextEdit* FILTRO;

    void BLISTAClick();

    // The documents of the last search.
    const std::vector<dati::AcquistoTrovato>& trovati() const { return m_trovati; }

protected:
    void FormShow() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    void dopoRicerca() override;

private:
    std::int32_t m_fornitore = 0;
    std::vector<dati::AcquistoTrovato> m_trovati;
};

// "RIC_ACQUISTI.CSV" and "DOCUMENTI.DAT" of the temporary folder.
QString PERCORSO_RIC_ACQUISTI_CSV();
QString PERCORSO_DOCUMENTI_RICERCA_ACQUISTI();

void MOSTRA_ACQ_RICERCA_DOCUMENTI();
