#pragma once

// The raw-material stock at a date with the load notes: every lot of a class-0
// article in the main warehouse, recomputed from the journals of 2014 up to the
// date's year, with the text of the first movement of the lot. Shown in the
// preview and written into "GIAC_MOV.CSV" of the temporary folder; the journals
// are only read.

#include "core/UGLOBALI_DETTAGLI.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace ui {
class TextEdit;
}

namespace dati {

// The rows of "GIACENZE_MOV.TMP" (rewritten with them): one per code and lot of
// the raw materials moved up to `data` (both trimmed; `codice` empty: every
// code), in the order of their codes as stored, the lots of a code in the order
// the scan met them; CODICE, LOTTO, the article's DESCRIZIONE and UNITA_MISURA
// (blank without an article), NOTE the text of the first movement counted and
// QUANTITA_RIF the loads less the unloads. The class of a movement is its
// article's today, or the one it was stored with when the code is no article.
std::vector<REC_DETTAGLIO> GIACENZE_MP_NOTE(double data, const QString& codice);

} // namespace dati

// The CSV of the rows with stock, trimmed: the two header lines and a line per row.
void SCRIVI_CSV_GIACENZE_MP_NOTE(const std::vector<REC_DETTAGLIO>& righe, FileCsv& csv);

// The printout of the rows with stock at that date, printed on that day.
ElencoStock ELENCO_GIACENZE_MP_NOTE(const std::vector<REC_DETTAGLIO>& righe, double data, const QDate& oggi);

class TFPROD_GIACENZE_MP_NOTE : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFPROD_GIACENZE_MP_NOTE();

    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    QPlainTextEdit* DESCOD;

    void CODICEExit();
    void BCODICEClick();

    // The list of the last search, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    void FormShow() override;
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    QWidget* primoCampo() const override;

private:
    QString m_codice; // the code of the enquiry, trimmed
    std::optional<ElencoStock> m_elenco;
};

void MOSTRA_PROD_GIACENZE_MP_NOTE();
