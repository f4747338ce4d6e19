/*
 * Lets the user choose a period, a product class and extra deposits, then turns the stock
 * recomputed for that period into a CSV and a printable list. FormShow refills the deposit lines
 * at each showing, and cerca reads the ticks back by line position, so the lines and m_depositi
 * must stay in step. The same rows feed both outputs, and the resulting list is kept in m_elenco
 * for the print job and for elenco().
 */
#include "stock/UPROD_TUTTE_GIACENZE_PERIODO.h"

#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_FORM.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/RadioGroup.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/UPROD_GIACENZE_PERIODO.h"

#include <QLabel>

TFPROD_TUTTE_GIACENZE_PERIODO::TFPROD_TUTTE_GIACENZE_PERIODO()
    : TFRICERCA_PERIODO(
          {.nomeForm = QStringLiteral("FPROD_TUTTE_GIACENZE_PERIODO"),
           .titolo = QStringLiteral("Giacenze di magazzino riferite ad un periodo"),
           .nomeCsv = QStringLiteral("GIAC_MOV.CSV"),
           .etichettaDal = QStringLiteral("Calcola le giacenze di magazzino considerando il periodo:    dal"),
           .etichettaAl = QStringLiteral("al ")})
{
    ui::FieldColumn& c = filtri();
    TIPART = c.add(new ui::RadioGroup(QString(), CLASSI_GIACENZE_PERIODO(), 1, this), "TIPART", QString());
    Label3 = ui::named(
        new QLabel(QStringLiteral("Oltre il deposito fiscale verranno conteggiate anche le giacenze dei magazzini:"),
                   this),
        "Label3");
    c.layout()->addRow(Label3);
    ELENCO = c.add(new ui::CheckList(this), "ELENCO", QString(), 420);
}

void TFPROD_TUTTE_GIACENZE_PERIODO::FormShow()
{
    TIPART->setItemIndex(GIACENZE_PERIODO_TUTTE_LE_CLASSI);
    ELENCO->clear();
    m_depositi.clear();
    OPERAZIONE_PROTETTA([this] {
        for (const REC_DITTA& d : ELENCO_DEPOSITI_CON_ORDINI()) {
            // Line and code are added in the same turn of the loop, so line i of ELENCO is deposit
            // m_depositi[i]; cerca depends on this match.
            ELENCO->appendItem(d.RAGSOC.text().trimmed());
            m_depositi.push_back(d.INTER1);
        }
    });
    TFRICERCA_PERIODO::FormShow();
}

std::unique_ptr<report::ReportJob> TFPROD_TUTTE_GIACENZE_PERIODO::cerca(const Periodo& periodo, FileCsv& csv)
{
    std::vector<std::int32_t> spuntati;
    for (std::size_t i = 0; i < m_depositi.size(); ++i) {
        if (ELENCO->isChecked(static_cast<int>(i)))
            spuntati.push_back(m_depositi[i]);
    }
    const std::vector<RigaGiacenzaPeriodo> righe =
        RIGHE_GIACENZE_PERIODO(dati::GIACENZE_PERIODO_DEPOSITI(spuntati, periodo), TIPART->itemIndex());
    SCRIVI_CSV_GIACENZE_PERIODO(righe, false, csv);
    // Kept in a member so that the list outlives this call; the next search replaces it.
    m_elenco = ELENCO_GIACENZE_PERIODO(righe, false, TITOLO_GIACENZE_PERIODO(periodo, false, QDate::currentDate()));
    return std::make_unique<StampaElencoStock>(*m_elenco);
}

void MOSTRA_PROD_TUTTE_GIACENZE_PERIODO()
{
    ui::Form::instance<TFPROD_TUTTE_GIACENZE_PERIODO>().showModal();
}
