#pragma once

// The sales VAT register "Registro fatture" of a period inside one year: the
// form that asks for the section ("Sezionale Registro", "TUTTI" for every
// one), the period and the first page number, and the landscape register it
// previews (dati::CALCOLA_REGISTRO_VENDITE of reports/UKIT_REGISTRO_VENDITE
// computes every figure; this unit only draws them). Each register file starts
// a new page and ends with its totals; a page's headings are drawn when it
// ends, with the rates its columns held then. TFFAT_REGISTRO_PIANO_CONTI
// (reports/UFAT_REGISTRO_PIANO_CONTI) is the same form restricted to one
// revenue account.

#include "core/UGLOBALI_DITTE.h"
#include "core/UKIT_FORM_REGISTRO.h"
#include "platform/report/ReportJob.h"
#include "reports/UKIT_REGISTRO_VENDITE.h"

#include <QString>

#include <memory>
#include <optional>

namespace ui {
class RadioGroup;
}

// The register's pages: A4 landscape, Times New Roman 8, the table from the
// page's centre - 75 to + 77 widths of "Z". Each page's heading (the company
// line, "     * Pag. n" from `primaPagina` when above 0, running on across the
// files; the title; the column titles with the rates) is drawn when the page
// is finished.
class StampaRegistroVendite : public report::ReportJob {
public:
    // `dopoTitolo` follows each page title (the account of a register of one,
    // which names no deposit).
    StampaRegistroVendite(const dati::RegistroVendite& registro, const REC_SEDE& intestazione, int primaPagina,
                          QString dopoTitolo = {});

    QPageLayout::Orientation orientation() const override { return QPageLayout::Landscape; }
    QString title() const override { return QStringLiteral("SCHEDA PERSONALE"); }
    QString previewTitle() const override { return QStringLiteral("Registro fatture") + m_dopoTitolo; }
    void draw(report::ReportCanvas& canvas) override;

private:
    const dati::RegistroVendite& m_registro;
    REC_SEDE m_intestazione;
    int m_primaPagina;
    QString m_dopoTitolo;
};

class TFFAT_REGISTRO : public TFREGISTRO_IVA {
public:
    TFFAT_REGISTRO();

    ui::RadioGroup* RSEZIONALE;

    // The run: the self-invoices the section needs, the register computed and
    // previewed. The run mark stays set after a file that fails, until a key
    // is typed in a date: CONFERMA then only closes the form or, kept open,
    // sends the focus back to the start date.
    void BCONFClick() override;

    // The printout of the last run, as the preview showed it; none after a
    // run that failed.
    StampaRegistroVendite* stampa() { return m_stampa.get(); }

protected:
    TFFAT_REGISTRO(const QString& nome, const QString& titolo);
    std::vector<QWidget*> ordineFuoco() const override;
    // A section chosen, else the focus on RSEZIONALE.
    bool controllaScelte() override;

private:
    std::optional<dati::RegistroVendite> m_registro;
    std::unique_ptr<StampaRegistroVendite> m_stampa;
};

void MOSTRA_FAT_REGISTRO();
