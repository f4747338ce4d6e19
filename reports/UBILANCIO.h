#pragma once

// The balance "Bilancio" of a period within one year, on four pages: the period
// ("Data bilancio"), the balance-sheet accounts ("Stato Patrimoniale", grid
// PATRIM over TEMP "PATRIMONIALE.DAT"), the profit-and-loss accounts ("Conto
// Economico", grid ECONOM over TEMP "ECONOMICO.DAT") and the summary with
// "STAMPA" ("Stampa"). A page change first checks the period; the tables
// (reports/UKIT_BILANCIO) are built again only for a new period, so that the
// amounts corrected in the grids, each stored at once, survive a page change.
// "STAMPA" stores the closing balances into the year's "BILANCIO.DAT" and
// previews the printed balance.

#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_GRIGLIA.h"
#include "platform/report/ReportJob.h"
#include "platform/ui/Form.h"
#include "reports/UKIT_BILANCIO.h"

#include <memory>
#include <optional>

class QPushButton;
class QTextEdit;

namespace ui {
class DateEdit;
class PageControl;
class StringGrid;
} // namespace ui

// The printed balance: A4 portrait on the portrait page of the accounting
// reports, four sections (assets, liabilities, costs, revenues) each from a new
// page, with group totals, the section's total and, after liabilities and
// after revenues, "Utile"; each page's company box, title and table frame are
// drawn once its rows are.
class StampaBilancio : public report::ReportJob {
public:
    StampaBilancio(dati::TabelleBilancio tabelle, const REC_SEDE& intestazione, double dal, double al);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString title() const override { return QStringLiteral("Bilancio"); }
    void draw(report::ReportCanvas& canvas) override;

private:
    dati::TabelleBilancio m_tabelle;
    REC_SEDE m_intestazione;
    double m_dal;
    double m_al;
};

class TFBILANCIO : public ui::Form {
    Q_OBJECT
public:
    TFBILANCIO();

    enum Pagina { PAGINA_DATA, PAGINA_PATRIMONIALE, PAGINA_ECONOMICO, PAGINA_STAMPA };

    ui::PageControl* PC;
    ui::DateEdit* DALLADATA;
    ui::DateEdit* ALLADATA;
    ui::StringGrid* PATRIM;
    ui::StringGrid* ECONOM;
    QTextEdit* RIEPILOGO;
    QPushButton* BCONF;
    QPushButton* BABBANDONA;

    // The period read and checked: one year ("L'anno deve essere il medesimo"),
    // the end not before the start ("La data finale deve essere maggiore di
    // quella iniziale"), a year the program keeps folders for; then the tables
    // built for it. A date that is no date fails in silence.
    bool CONTROLLA_PERIODO();
    // The two results and, when they differ, the warning.
    void RIEPILOGO_BILANCIO();
    // The closing balances stored, the balance previewed.
    void BCONFClick();

    // The printout of the last "STAMPA"; none before one or after a failure.
    StampaBilancio* stampa() { return m_stampa.get(); }

protected:
    void FormShow() override;

private:
    void ALLADATAExit();
    bool COSTRUISCI_BILANCIO();
    void MOSTRA_CONTI();

    double m_dal = 0;
    double m_al = 0;
    // The period the tables were last built for; none after the form is shown.
    std::optional<std::pair<double, double>> m_costruito;
    std::optional<GrigliaScrittura<REC_TABELLA>> m_patrimoniale;
    std::optional<GrigliaScrittura<REC_TABELLA>> m_economico;
    std::unique_ptr<StampaBilancio> m_stampa;
};

void MOSTRA_BILANCIO();
