#pragma once

// The sales per product: for a period that may span years, article by article,
// the units sold, the gifts, the litres, the lowest and highest net unit price
// and the taxable amount of the sales invoices, the credit notes and the
// till-receipt takings, for every article or one. The rows go into "RICERCA.DAT"
// of the temporary folder (REC_DATI_DOCUMENTO records, the fields named below),
// "RIEP_PROD.CSV" and a landscape list in the preview. The registers are only read.
//
//     dati::RiepilogoProdotti riepilogo("BIONDA-33");
//     riepilogo.AGGREGA_RIGA_PRODOTTO(riga, notaCredito);
//     ... riepilogo.righe() ...

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URICERCA_PERIODO.h"
#include "reports/UKIT_RIEPILOGHI.h"
#include "stock/UKIT_ELENCHI.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class TextEdit;
}

namespace dati {

// What a line counts for its article: units and gifts after the returns (a
// credit note's both negative), and, for a line with units, its net unit price
// and its taxable amount.
struct QuantitaProdotto {
    double quantita = 0;
    double omaggi = 0;
    std::optional<double> prezzo; // none for a line without units
    double imponibile = 0;
};

// Except on a credit note, returns above 0.000009 come off the units, and what
// they exceed them by off the gifts (never below 0), the units then 0; both
// rounded to 5 decimals. On a credit note both change sign and the returns
// count nothing. A line with units (above 0.0001 either way) has its net unit
// price, the price after both discounts when they add up to more than 0.0001,
// rounded to 5 decimals, and its taxable, that price times the units, not
// rounded. The gifts count nothing in the taxable, and there is no VAT.
QuantitaProdotto QUANTITA_RIGA_PRODOTTO(const REC_DETTAGLIO& riga, bool notaCredito);

// The rows of the summary, one an article code in the order met:
// NUMERO_ATTO the code (20 characters), VETTORE the caption (the code, a blank
// and the description of the first line met, trimmed, cut to 80), PESO_LORDO the
// litres of a unit, RISERVATO_1832 the units, SCONTO_A the gifts, SCONTO_B the
// litres, SCONTO_E and IMPORTO_BOLLO the lowest and highest net unit price,
// PESO_NETTO the taxable amount.
class RiepilogoProdotti {
public:
    // `codice`: the only code counted (its trimmed bytes); empty: every code.
    explicit RiepilogoProdotti(std::string codice = {});

    // One line of a document into the row of its code (compared trimmed), made
    // when the code is met first: its litres of a unit those of the article
    // found of class 2, 5 or 6 (a pack: of its composition), 0 for an article of
    // another class, the line's own VOLUME for a code that is no article. The
    // row's litres grow by (units + gifts) times its litres of a unit; the
    // lowest and highest price are those of the lines with units, 0 until one.
    void AGGREGA_RIGA_PRODOTTO(const REC_DETTAGLIO& riga, bool notaCredito);

    const std::vector<REC_DATI_DOCUMENTO>& righe() const { return m_righe; }

private:
    std::string m_codice;
    LitriArticoli m_litri;
    PerCodice<std::size_t> m_perCodice;
    std::vector<REC_DATI_DOCUMENTO> m_righe;
    std::vector<bool> m_conPrezzo;
};

struct CriteriProdotti {
    Periodo periodo;
    QString codice; // trimmed; empty: every article
    // The self-invoices left out: the documents whose VAT number (trimmed) is
    // the company's own. A company without a VAT number has none.
    bool escludiAutofatture = false;
    QString partitaIvaAzienda;
};

// The summary of the period: each year of it, the documents dated in it of
// "FATTURE_XAB" to "FATTURE_ACC", the deposits' FATTURE_ACC_<code>,
// "NOTE_CREDITO" (counted negative) and "SCONTRINI", each line through
// AGGREGA_RIGA_PRODOTTO. The rows are written into "RICERCA.DAT" of the
// temporary folder, replacing it, and returned. A damaged register, lines or
// article file throws files::FileError naming it.
std::vector<REC_DATI_DOCUMENTO> RIEPILOGO_PRODOTTI(const CriteriProdotti& criteri);

} // namespace dati

// The header, the line " ;;;;;;;;;;;;;;", then a line a row: the caption, the
// units, gifts and litres rounded to whole numbers, the lowest and highest
// price with the decimals the list shows, the taxable with 2 decimals.
void SCRIVI_CSV_RIEPILOGO_PRODOTTI(const std::vector<REC_DATI_DOCUMENTO>& righe, FileCsv& csv);

// The list: A4 landscape, "TIMES NEW ROMAN" 9, 140 "Z" wide centred on the page,
// the headings on two lines, a row an article, the totals of units, gifts,
// litres and taxable under the last.
ElencoStock ELENCO_RIEPILOGO_PRODOTTI(const std::vector<REC_DATI_DOCUMENTO>& righe);

// "Riepilogo vendite di un prodotto": the period, the article (CODICE with its
// list and description, blank for every article) and "Escludi Autofatture",
// kept after a run.
class TFFAT_RIEP_PRODOTTO : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFFAT_RIEP_PRODOTTO();

    ui::TextEdit* CODICE;
    QPushButton* BARTICOLI;
    QPlainTextEdit* Memo1;
    QCheckBox* CAUTOFATTURE;

    void CODICEExit();
    void BARTICOLIClick();

    // The rows and the list of the last run; none before the first.
    const std::vector<REC_DATI_DOCUMENTO>& righe() const { return m_righe; }
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    void FormShow() override;
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    void dopoRicerca() override;

private:
    QString m_codice;
    QString m_partitaIvaAzienda;
    std::vector<REC_DATI_DOCUMENTO> m_righe;
    std::optional<ElencoStock> m_elenco;
};

// "RIEP_PROD.CSV" and "RICERCA.DAT" of the temporary folder.
QString PERCORSO_RIEP_PROD_CSV();
QString PERCORSO_RICERCA_RIEP_PROD();

void MOSTRA_FAT_RIEP_PRODOTTO();
