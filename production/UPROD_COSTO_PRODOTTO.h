#pragma once

// What one unit (a bottle, a keg) of a conditioned product cost: the running
// cost per litre of a period and the brew's raw materials per litre conditioned,
// both times the unit volume, plus the conditioning materials per unit and the
// excise per unit; shown as a report in the preview. Nothing permanent is
// written.

#include "core/UGLOBALI_ARTICOLI.h"
#include "production/UKIT_COSTI.h"
#include "production/UKIT_FORM_COSTI.h"
#include "stock/UKIT_SCELTA.h"

#include <QStringList>

#include <optional>
#include <vector>

class QComboBox;
class QPushButton;

namespace dati {

// The conditioning loads (kind 101, "C") of the year's main journal, the latest
// first, written into "MOVIMENTI.DAT" and, as chooser lines, "MOVIMENTI.TXT" of
// the temporary folder; the lines are returned.
QStringList ELENCA_CONDIZIONAMENTI(int anno);

// A conditioning load made ready for its cost: the brew's raw materials and
// additions, the conditioning materials of the load alone, the products
// conditioned from the brew (QUANTITA pieces, SCADENZA unit volume, DATA
// Plato), and the date of
// the brew's last conditioning load; and the manual loads of the journals read
// for them, which the cost reads no more.
struct ProdottoDaCostare {
    REC_ARTICOLO carico;
    MaterieCosto materie;
    MaterieCosto imballaggi;
    MaterieCosto ricavi;
    std::optional<double> ultimoCondizionamento;
    CarichiManuali carichi;
};
ProdottoDaCostare PREPARA_COSTO_PRODOTTO(const REC_ARTICOLO& carico);

// The report's lines of the unit cost over the period, the materials priced on
// the way (and the manual loads of the period's other years added to the
// load's); nothing when the period has no brews.
std::optional<std::vector<RigaCosto>> COSTO_PRODOTTO(ProdottoDaCostare& prodotto, const Periodo& periodo);

} // namespace dati

class TFPROD_COSTO_PRODOTTO : public TFCOSTI {
public:
    TFPROD_COSTO_PRODOTTO();

    QComboBox* CELENCO;
    QPushButton* BLISTA;
    QPushButton* SpeedButton1;

    void INTER2Exit();
    void BLISTAClick();
    void SpeedButton1Click();

protected:
    bool leggiScelta() override;
    bool scelto() const override { return m_prodotto.has_value(); }
    std::optional<std::vector<RigaCosto>> calcola(const Periodo& periodo) override;
    void azzeraScelta() override;

private:
    // The year typed: from 2011 to 2050 the list is built again when it is another
    // year's; any other text sends the focus back to INTER2.
    bool passoAnno();
    // The load of the line chosen, prepared unless it is the one read last.
    bool caricaScelto();

    std::optional<ElencoScelta> m_elenco;
    std::optional<dati::ProdottoDaCostare> m_prodotto;
    std::optional<std::int32_t> m_idLetto;
};

void MOSTRA_PROD_COSTO_PRODOTTO();
