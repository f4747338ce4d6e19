#pragma once

// The VAT settlement "Riepilogo IVA" of a period inside one year: the form
// that asks for the period, the credit of the previous period and the first
// page number, and the portrait report it previews in three parts (the sales
// registers, the purchases, the settlement). dati::CALCOLA_RIEPILOGO_IVA
// (reports/UKIT_RIEPILOGO_IVA) computes every figure; this unit draws them.
//
// Leaving the start date (once a key was typed since the form was shown)
// proposes the end of its quarter when it starts one, and the credit of the
// period as long that ended the day before (dati::CREDITO_RIPORTATO); leaving
// the end date changed proposes that credit again, the period's length being
// known only then. The report, when drawn, stores the credit it ends with
// under the period's first and last day (dati::SALVA_CREDITO_IVA), as the
// printed settlement is what carries it forward.

#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_FORM_REGISTRO.h"
#include "platform/report/ReportJob.h"
#include "reports/UKIT_RIEPILOGO_IVA.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace ui {
class NumberEdit;
}

class StampaRiepilogoIva : public report::ReportJob {
public:
    // `aliquote`: the description of each VAT code of "ALIQIVA.TAB", by its
    // trimmed code.
    StampaRiepilogoIva(const dati::RiepilogoIva& riepilogo, const REC_SEDE& intestazione, int primaPagina,
                       double creditoPrecedente, QHash<QString, QString> aliquote);

    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    QString title() const override { return QStringLiteral("Riepilogo IVA"); }
    void draw(report::ReportCanvas& canvas) override;

private:
    const dati::RiepilogoIva& m_riepilogo;
    REC_SEDE m_intestazione;
    int m_primaPagina;
    double m_creditoPrecedente;
    QHash<QString, QString> m_aliquote;
};

class TFRIEPILOGO_IVA : public TFREGISTRO_IVA {
public:
    TFRIEPILOGO_IVA();

    ui::NumberEdit* DOUBL2;

    void DADATExit();
    void ADATExit();
    void BCONFClick() override;

    // The printout of the last run, as the preview showed it; none after a
    // run that failed.
    StampaRiepilogoIva* stampa() { return m_stampa.get(); }

protected:
    void FormShow() override;
    std::vector<QWidget*> ordineFuoco() const override;
    // Reads the previous credit (2 decimals).
    bool controllaScelte() override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // The credit carried into the period typed, into DOUBL2 when there is one;
    // not again for the period last proposed for unless `ancheSeProposto`.
    void PROPONI_CREDITO(bool ancheSeProposto);

    double m_creditoPrecedente = 0;
    // Set when the form is shown, cleared by a key typed in a date or the credit.
    bool m_appenaMostrato = false;
    // The period whose credit was last proposed (its end date unreadable: none).
    std::optional<std::pair<double, std::optional<double>>> m_propostoPer;
    std::optional<dati::RiepilogoIva> m_riepilogo;
    std::unique_ptr<StampaRiepilogoIva> m_stampa;
};

void MOSTRA_RIEPILOGO_IVA();
