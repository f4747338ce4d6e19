#pragma once

// The purchase VAT register "Registro acquisti e spese" of a period inside one
// year: the form that asks for the period and the first page number, and the
// landscape register it previews, four supplier sections each from a new page
// (dati::CALCOLA_REGISTRO_ACQUISTI of purchases/UKIT_REGISTRO_ACQUISTI computes
// every figure; this unit only draws them). TFACQ_REGISTRO_PIANO_CONTI
// (purchases/UACQ_REGISTRO_PIANO_CONTI) is the same form restricted to one
// account.

#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_FORM_REGISTRO.h"
#include "platform/report/ReportJob.h"
#include "purchases/UKIT_REGISTRO_ACQUISTI.h"

#include <QString>

// The register's pages: A4 landscape, Times New Roman 8. Each page's heading
// (title, "Pag. n" from `primaPagina` when above 0, running on across the
// sections, the company line, the column titles with the rates met so far) is
// drawn when the page is finished; each section ends with its totals.
class StampaRegistroAcquisti : public report::ReportJob {
public:
    // `dopoTitolo` follows each page title (the account of a register of one).
    StampaRegistroAcquisti(const dati::RegistroAcquisti& registro, const REC_SEDE& intestazione, int primaPagina,
                           QString dopoTitolo = {});

    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    QString title() const override { return QStringLiteral("SCHEDA PERSONALE"); }
    QString previewTitle() const override
    {
        return (QStringLiteral("Registro acquisti e spese ") + m_dopoTitolo).trimmed();
    }
    void draw(report::ReportCanvas& canvas) override;

private:
    const dati::RegistroAcquisti& m_registro;
    REC_SEDE m_intestazione;
    int m_primaPagina;
    QString m_dopoTitolo;
};

class TFACQ_REGISTRO : public TFREGISTRO_IVA {
public:
    TFACQ_REGISTRO();

    void BCONFClick() override;

protected:
    explicit TFACQ_REGISTRO(const QString& nome);
};

void MOSTRA_ACQ_REGISTRO();
