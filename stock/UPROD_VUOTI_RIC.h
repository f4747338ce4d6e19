#pragma once

// The empties movement search: every movement of returnable empties of a
// period in date order, the empties that went out with the lines of the sales
// documents ("Uscite") and the returns ("Rientri"), for one empties code or all,
// for one customer or all. Shown in the preview and written into
// "RIC_MOVIMENTI.CSV" of the temporary folder; the data files are only read.

#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"
#include "stock/UKIT_VUOTI.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace ui {
class TextEdit;
} // namespace ui

namespace dati {

// The movements, also written into "VUOTI.DAT" of the temporary folder, each
// before the first dated later: within a day, year by year, the lines of the
// registers in their order, then the returns. An outgoing row is a copy of the
// returnable article (CREA_CODIFICHE_VUOTI) with its empties code in LOTTO, the
// document's customer and date, the line's quantity, direction "C", TIPO_BIRRA
// the empties code and the line's description, DESCRIZIONE the register ("\DDT",
// "\DDT_" for a deposit's), the document's number, its customer's name and the
// line's notes. A return row is the return with direction "S", LOTTO and
// TIPO_BIRRA blank and DESCRIZIONE "RIENTRO da " with the customer's name and
// the return's description.
std::vector<REC_ARTICOLO> MOVIMENTI_VUOTI(const std::vector<REC_ARTICOLO>& articoli, const FiltroVuoti& filtro);

} // namespace dati

// The CSV of the movements: its two header lines and a line per movement.
void SCRIVI_CSV_MOVIMENTI_VUOTI(const std::vector<REC_ARTICOLO>& righe, FileCsv& csv);

// The printout of the movements of that period, printed on that day.
ElencoStock ELENCO_MOVIMENTI_VUOTI(const std::vector<REC_ARTICOLO>& righe, const Periodo& periodo,
                                   const QDate& oggi);

class TFPROD_VUOTI_RIC : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFPROD_VUOTI_RIC();

    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    QPlainTextEdit* DESCOD;
    QPushButton* BLISTA;
    QPlainTextEdit* Memo1;

    void CODICEExit();
    void BCODICEClick();
    void BLISTAClick();

    // The list of the last search, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    void FormShow() override;
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    QWidget* primoCampo() const override;

private:
    std::vector<REC_ARTICOLO> m_articoli; // the returnable articles, as the form was shown
    std::optional<std::int32_t> m_cliente;
    QString m_codice; // the empties code searched, trimmed; empty: every code
    std::optional<ElencoStock> m_elenco;
};

// "RIC_MOVIMENTI.CSV" of the temporary folder.
QString PERCORSO_MOVIMENTI_VUOTI_CSV();

void MOSTRA_PROD_VUOTI_RIC();
