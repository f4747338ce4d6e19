#pragma once

// The sales of a period inside one year spread over the twelve months, one row
// a customer: the litres of product or the taxable amount of the invoices and
// credit notes issued (the registers the sales per province read). The rows go
// into "RICERCA.DAT" of the temporary folder (one REC_DETTAGLIO a customer in the
// order met: RISERVATO_4 his id, DESCRIZIONE his name, the months January to
// December in the twelve fields of CAMPI_MESI), into "RIEP_CLIENTE_MESE.CSV" and
// into a landscape list in the preview, the list in whole numbers.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "reports/UKIT_RIEPILOGHI.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class FileCsv;

namespace ui {
class RadioGroup;
}

namespace dati {

// What the months hold: the litres sold line by line, or the documents' taxable
// amounts (the lines at a VAT rate above 0).
enum class ValoreMesi { LITRI = 0, IMPONIBILE = 1 };

// The fields of a row holding January to December.
extern const std::array<double REC_DETTAGLIO::*, 12> CAMPI_MESI;

// A row's month, 1 to 12, and the sum of its twelve months.
double& MESE(REC_DETTAGLIO& riga, int mese);
double MESE(const REC_DETTAGLIO& riga, int mese);
double TOTALE_MESI(const REC_DETTAGLIO& riga);

// The rows in the order their customers were met, in memory; a customer found by
// a map, not by a walk of the rows.
class RiepilogoClientiMesi {
public:
    // Adds a value to the document's customer in the document's month; a value
    // that is 0 is dropped, so a customer has a row only once something of his
    // is not 0. A new row takes the name of the document that starts it.
    void registra(const REC_DOCUMENTO& documento, double valore);

    const std::vector<REC_DETTAGLIO>& righe() const { return m_righe; }

private:
    std::vector<REC_DETTAGLIO> m_righe;
    std::unordered_map<std::int32_t, std::size_t> m_posto;
    // the customer and date last registered, with their row and month: a
    // document's lines in litres are registered one by one
    struct Ultimo {
        std::int32_t ditta;
        double data;
        std::size_t riga;
        int mese;
    };
    std::optional<Ultimo> m_ultimo;
};

// The summary of the period, whose year folder is in force (PERIODO_IN_UN_ANNO):
// every invoice and credit note of the year's registers dated in it; in litres
// each line's litres (negative from the credit-note register), in taxable
// amounts the document's as its totals give it (negative for kinds 7 and 8).
// "RICERCA.DAT" of the temporary folder is written once with the rows, which are
// returned. A document the totals refuse throws TotaliRifiutati naming it, a
// damaged file files::FileError naming it: nothing is written then.
std::vector<REC_DETTAGLIO> RIEPILOGO_CLIENTI_MESI(const Periodo& periodo, ValoreMesi valore);

} // namespace dati

// "Cliente;Gen;...;Dic;Totale;", " ;;;;;;;;;;;;;;;;;;;;;;;;", then a line a row:
// the name, the twelve months and their total, litres with no decimals, euros
// with 2.
void SCRIVI_CSV_CLIENTI_MESI(const std::vector<REC_DETTAGLIO>& righe, dati::ValoreMesi valore, FileCsv& csv);

// The list: A4 landscape, "TIMES NEW ROMAN" 10, the table 65 "Z" either side of
// the page's centre; a row a customer at 9 points (his name shrunk to its
// column down to 4), "TOTALI" and the sums of the columns under the last.
// `periodo` is "dal <from> al <to>" as typed.
ElencoStock ELENCO_CLIENTI_MESI(const std::vector<REC_DETTAGLIO>& righe, dati::ValoreMesi valore,
                                const QString& periodo);

// "Riepilogo vendite mensili per cliente": "Riepilogo per " litres of beer or
// taxable amounts invoiced, the period of this year to today; CONFERMA builds
// the summary, shows it and offers "apri il file".
class TFFAT_RIEP_CLIENTE_MESI : public TFRIEPILOGO_VENDITE_ANNO {
    Q_OBJECT
public:
    TFFAT_RIEP_CLIENTE_MESI();

    ui::RadioGroup* TIPOR;

    // The rows and the list of the last summary.
    const std::vector<REC_DETTAGLIO>& righe() const { return m_righe; }
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    // A click on the form's background puts the focus on the from-date.
    void mousePressEvent(QMouseEvent* evento) override;

private:
    std::vector<REC_DETTAGLIO> m_righe;
    std::optional<ElencoStock> m_elenco;
};

// "RIEP_CLIENTE_MESE.CSV" of the temporary folder.
QString PERCORSO_RIEP_CLIENTE_MESE_CSV();

void MOSTRA_FAT_RIEP_CLIENTE_MESI();
