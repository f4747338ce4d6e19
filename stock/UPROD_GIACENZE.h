#pragma once

// The stock by lot: the lots of one deposit, of the goods set aside for orders or
// of every deposit (DEPOSITO_CORRENTE.INTER1: 0, a deposit's code, or -100),
// filtered by class, code, lot and expiry, optionally with the lots at zero and
// optionally summed per article. Shown in the preview and written into
// "GIACENZE.CSV" of the temporary folder; the stock files are only read.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QPushButton;

namespace ui {
class MemoEdit;
class RadioGroup;
class TextEdit;
} // namespace ui

struct REC_DITTA;

// The option of TIPART that lists every class.
constexpr int GIACENZE_TUTTE_LE_CLASSI = 4;

namespace dati {

struct FiltroGiacenze {
    double dal = 0; // expiry range, both days included
    double al = 0;
    QString codice; // trimmed; empty: every code
    QString lotto;  // trimmed; empty: every lot
    int classe = GIACENZE_TUTTE_LE_CLASSI;
    bool zero = false;       // the lots at zero too
    bool senzaLotto = false; // one row per article, its lots summed
};

// The rows of the list: copies of the stock lots that pass the filter, with the
// article's description (a blank when the code is not in the article file),
// TIPO_MOVIMENTO the deposit the lot comes from and, summed per article, LOTTO
// blank. Deposit 0 or a deposit's code reads that stock file and filters by the
// article's class of today; -100 adds every other deposit, 30000 last, each lot
// filtered by the class it was stored with and placed by code. Also written into
// "RIEPILOGO.DAT" of the temporary folder.
std::vector<REC_ARTICOLO> SELEZIONA_GIACENZE(std::int32_t deposito, const FiltroGiacenze& filtro);

} // namespace dati

// The CSV of the rows: its two header lines and a line per row.
void SCRIVI_CSV_GIACENZE(const std::vector<REC_ARTICOLO>& righe, bool senzaLotto, FileCsv& csv);

// The printout of the rows for that deposit, printed on that day.
ElencoStock ELENCO_GIACENZE(const std::vector<REC_ARTICOLO>& righe, const REC_DITTA& deposito,
                            const dati::FiltroGiacenze& filtro, const QDate& oggi);

class TFPROD_GIACENZE : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFPROD_GIACENZE();

    ui::RadioGroup* TIPART;
    ui::TextEdit* CODICE;
    QPushButton* BCODICE;
    ui::MemoEdit* DESCOD;
    ui::TextEdit* CLOTTO;
    QCheckBox* CZERO;
    QCheckBox* SENZALOTTO;

    void TIPARTClick();
    void CODICEExit();
    void BCODICEClick();
    void CLOTTOExit();

    // The list of the last search, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    void FormShow() override;
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    QWidget* primoCampo() const override;

private:
    // The article of the code typed in the work list; shows its description.
    const REC_ARTICOLO* cercaCodice();

    std::vector<REC_ARTICOLO> m_codifiche; // the work list of the chosen class
    dati::FiltroGiacenze m_filtro;
    std::optional<ElencoStock> m_elenco;
};

// "GIACENZE.CSV" of the temporary folder.
QString PERCORSO_GIACENZE_CSV();

void MOSTRA_PROD_GIACENZE();
