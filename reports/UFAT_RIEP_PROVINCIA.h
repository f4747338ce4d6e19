#pragma once

// The sales of a period inside one year per province of the customer: the
// litres of product, the taxable amount and the total with VAT of the invoices
// and credit notes issued (the registers of one year, the deposits' accompanying
// invoices after the credit notes), one row a province in the order met. The rows
// go into "RICERCA.DAT" of the temporary folder (one REC_DETTAGLIO a province:
// NATURA the key, ALIQUOTA_IVA the litres, SCADENZA_LOTTO the taxable amount,
// QUANTITA_RIF the total), into "RIEP_PROVINCIA.CSV" and into a portrait list in
// the preview. The registers are only read.
//
//     dati::LitriArticoli litri;
//     const double l = dati::LITRI_RIGA(riga, litri); // (quantity - returned + gifts) x litres of a unit
//     const std::vector<REC_DETTAGLIO> righe = dati::RIEPILOGO_PROVINCE(periodo);

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "reports/UKIT_RIEPILOGHI.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FileCsv;

namespace dati {

// The litres a sales line moves: (quantity - returned + gifts) times the litres
// of one unit of its article; none for a code that is no article.
double LITRI_RIGA(const REC_DETTAGLIO& riga, LitriArticoli& litri);

// Whether a document of that kind is a credit note (kinds 7 and 8), whose
// amounts count negative.
bool NOTA_DI_CREDITO(const REC_DOCUMENTO& documento);

// The province a document is summed under, from the last record of its general
// data: its PROVINCIA, or for a customer abroad (NAZIONE other than "IT" and not
// blank) the nation's code; trimmed. Empty without general data.
std::string CHIAVE_PROVINCIA(const std::vector<REC_DATI_DOCUMENTO>& datiGenerali);

// The rows of the summary in the order their provinces were met, in memory; a
// province found by a map, not by a walk of the rows.
class RiepilogoProvince {
public:
    // Adds a document's litres, taxable amount and total to the row of its
    // province (keys compared trimmed), or starts that row.
    void registra(std::string_view chiave, double litri, double imponibile, double totale);

    const std::vector<REC_DETTAGLIO>& righe() const { return m_righe; }

private:
    std::vector<REC_DETTAGLIO> m_righe;
    std::unordered_map<std::string, std::size_t> m_posto;
};

// The summary of the period, whose year folder is in force (PERIODO_IN_UN_ANNO):
// every invoice and credit note of the year's registers dated in it, its litres
// (negative from the credit-note register), its taxable amount and total as the
// document's totals give them (negative for kinds 7 and 8). "RICERCA.DAT" of the
// temporary folder is written once with the rows, which are returned. A
// document the totals refuse throws TotaliRifiutati naming it, a damaged file
// files::FileError naming it: nothing is written then.
std::vector<REC_DETTAGLIO> RIEPILOGO_PROVINCE(const Periodo& periodo);

} // namespace dati

// "Provincia;Litri;Imponibile;Ivato;", " ;;;;;;;;;;;;;;;;;;;;;;;;", then a line a
// row: the key, the litres with no decimals, the taxable amount and the total
// with 2. The totals are not written.
void SCRIVI_CSV_RIEPILOGO_PROVINCE(const std::vector<REC_DETTAGLIO>& righe, FileCsv& csv);

// The list: A4 portrait, "TIMES NEW ROMAN" 12, the table from 22 "Z" left of the
// page's centre to 23 right of it; a row a province, "TOTALI" and the sums under
// the last. `periodo` is "dal <from> al <to>" as typed.
ElencoStock ELENCO_RIEPILOGO_PROVINCE(const std::vector<REC_DETTAGLIO>& righe, const QString& periodo);

// "Riepilogo vendite/fatturato per provincia": the period of this year to today,
// CONFERMA builds the summary, shows it and offers "apri il file".
class TFFAT_RIEP_PROVINCIA : public TFRIEPILOGO_VENDITE_ANNO {
    Q_OBJECT
public:
    TFFAT_RIEP_PROVINCIA();

    // The rows and the list of the last summary.
    const std::vector<REC_DETTAGLIO>& righe() const { return m_righe; }
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;

private:
    std::vector<REC_DETTAGLIO> m_righe;
    std::optional<ElencoStock> m_elenco;
};

// "RIEP_PROVINCIA.CSV" and "RICERCA.DAT" of the temporary folder.
QString PERCORSO_RIEP_PROVINCIA_CSV();
QString PERCORSO_RICERCA_RIEPILOGO();

void MOSTRA_FAT_RIEP_PROVINCIA();
