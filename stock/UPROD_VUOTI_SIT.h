#pragma once

// The empties balance: for a period, how many returnable empties of each kind
// each customer received with the goods ("Uscite"), how many he brought back
// ("Rientri") and the difference ("Saldo"), for every customer or for one.
// Shown in the preview and written into "SIT_VUOTI.CSV" of the temporary
// folder; the data files are only read.

#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"
#include "stock/UKIT_VUOTI.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QPushButton;

namespace ui {
class TextEdit;
} // namespace ui

namespace dati {

// The rows of the balance, also written into "VUOTI.DAT" of the temporary
// folder: one per empties code and customer (one per code with a customer in
// the filter), in the order of their trimmed codes, the rows of one code in the
// order the period made them. A row is a copy of the returnable article
// (CREA_CODIFICHE_VUOTI) of the first line that made it, with CODICE the empties
// code, ID_RIFERIMENTO and TIPO_BIRRA the customer and his name on that
// document (50 characters), DATA the empties that went out and VALORE1 those
// returned. Every return of the period counts under the row of its code and
// customer: one of a code the period has not sent him (or not yet) makes the
// row, a copy of the return with his name as the return keeps it and the
// description of the empty (of the first returnable article of that code, else
// of the empties table), so the balance counts what the movement search lists.
std::vector<REC_ARTICOLO> SITUAZIONE_VUOTI(const std::vector<REC_ARTICOLO>& articoli, const FiltroVuoti& filtro);

// The rows the balance shows: all of them, or without those whose outgoing and
// returned empties are the same (within 0.00001).
std::vector<REC_ARTICOLO> RIGHE_SITUAZIONE_VUOTI(const std::vector<REC_ARTICOLO>& righe, bool senzaSaldiAZero);

} // namespace dati

// The CSV of the rows shown: its two header lines and a line per row.
void SCRIVI_CSV_SITUAZIONE_VUOTI(const std::vector<REC_ARTICOLO>& righe, FileCsv& csv);

// The printout of the rows shown for that customer filter (the text of FILTRO),
// printed at that moment; the totals are those of the rows shown.
ElencoStock ELENCO_SITUAZIONE_VUOTI(const std::vector<REC_ARTICOLO>& righe, const QString& filtro,
                                    const QDateTime& momento);

class TFPROD_VUOTI_SIT : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFPROD_VUOTI_SIT();

    QPushButton* BLISTA;
    ui::TextEdit* FILTRO;
    QCheckBox* CZERO;

    void BLISTAClick();

    // The list of the last search, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    void FormShow() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;

private:
    std::vector<REC_ARTICOLO> m_articoli; // the returnable articles, as the form was shown
    std::optional<std::int32_t> m_cliente;
    std::optional<ElencoStock> m_elenco;
};

// "SIT_VUOTI.CSV" of the temporary folder.
QString PERCORSO_SITUAZIONE_VUOTI_CSV();

void MOSTRA_PROD_VUOTI_SIT();
