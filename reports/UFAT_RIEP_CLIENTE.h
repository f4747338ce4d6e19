#pragma once

// "Riepilogo vendite ad un cliente": for one customer picked from the parties
// and a period that may cross years, every product sold to him on invoices and
// credit notes (the registers of each year of the period, the deposits'
// accompanying invoices among them), one row per article code: the quantity
// sold, the free quantity, the returns, the litres and the amount. The rows go
// into "RICERCA.DAT" of the temporary folder (REC_DETTAGLIO: the first line met
// with the code, QUANTITA, OMAGGI, RESO and PREZZO the sums), into
// "RIEP_CLIENTE.CSV" and into a landscape list in the preview. The registers
// are only read.
//
//     const std::vector<dati::RigaRiepilogoCliente> righe = dati::RIEPILOGO_CLIENTE(periodo, cliente);

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QString>

#include <cstdint>
#include <vector>

class QPushButton;
class FileCsv;

namespace ui {
class TextEdit;
} // namespace ui

namespace dati {

// What a document line adds to its product's row. A credit note's line
// (register 7) moves its quantity into the returns (RESO the quantity,
// QUANTITA 0) and its free quantity changes sign. The price is net of the two
// discounts when they add up to more than 0.0001; PREZZO becomes the line's
// amount, (QUANTITA − RESO) × that price, not rounded: returns beyond the
// quantity make it negative, free goods carry no value, no VAT.
void VALORE_RIGA_CLIENTE(REC_DETTAGLIO& riga, bool notaCredito);

// A row of the summary: the first line met with its code (its code and
// description) with QUANTITA, OMAGGI, RESO and PREZZO the sums of the lines of
// that code, and the litres of (quantity + free quantity − returns) units of
// its article (0 for a code the article file no longer holds).
struct RigaRiepilogoCliente {
    REC_DETTAGLIO riga;
    double litri = 0;
};

// The summary of a customer (a party's id) over the period: each year of it in
// order, its invoices and credit notes of that customer dated in it (the other
// customers' documents are passed by unread), every line of each, the rows by
// code (compared trimmed) in the order the codes are first met. Written into
// "RICERCA.DAT" of the temporary folder, replacing it, and returned. What the
// process learnt of each register (the customer's headers) and article at a run
// serves the next while that file stands as it was then.
// A register or lines file that cannot be read throws files::FileError naming
// it, before anything is written.
std::vector<RigaRiepilogoCliente> RIEPILOGO_CLIENTE(const Periodo& periodo, std::int32_t cliente);

} // namespace dati

// "Codice;Descrizione;Venduti;Omaggi;Resi;Litri;Imponibile;", " ;;;;;;;;;;;;;;;;;;",
// then a line a row: code and description trimmed, the quantities and the litres
// with 0 decimals, the amount with 2.
void SCRIVI_CSV_RIEPILOGO_CLIENTE(const std::vector<dati::RigaRiepilogoCliente>& righe, FileCsv& csv);

// The list: A4 landscape, "TIMES NEW ROMAN" 10, a table of 110 "Z" centred on
// the page under "Riepilogo vendite a: " + `cliente`; a row a product (its
// description fitted from 9 points down to 4, the quantities blank when 0, the
// amount ending half a "Z" before the table's right edge), the totals under the
// last row (their zeros printed).
ElencoStock ELENCO_RIEPILOGO_CLIENTE(const std::vector<dati::RigaRiepilogoCliente>& righe, const QString& cliente);

// The form: "Filtra per cliente" picks the customer from the parties' list and
// FILTRO shows him (what is typed there changes only the title); he stays
// chosen while the program runs, until the next pick. CONFERMA without a
// customer puts the focus on FILTRO; the period may cross years, each of them
// one the program keeps.
class TFFAT_RIEP_CLIENTE : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFFAT_RIEP_CLIENTE();

    QPushButton* BLISTA;
    ui::TextEdit* FILTRO;

    void BLISTAClick();

    std::int32_t cliente() const { return m_cliente; }
    // The rows of the last summary.
    const std::vector<dati::RigaRiepilogoCliente>& righe() const { return m_righe; }
    // The list of the last summary, as the preview showed it.
    const ElencoStock& elenco() const { return m_elenco; }

protected:
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    QWidget* primoCampo() const override;

private:
    std::int32_t m_cliente = 0;
    std::vector<dati::RigaRiepilogoCliente> m_righe;
    ElencoStock m_elenco;
};

// "RICERCA.DAT" and "RIEP_CLIENTE.CSV" of the temporary folder.
QString PERCORSO_RICERCA_RIEP_CLIENTE();
QString PERCORSO_RIEP_CLIENTE_CSV();

void MOSTRA_FAT_RIEP_CLIENTE();
