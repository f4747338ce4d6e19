#pragma once

// The brews of a period, of one beer type or of all: their litres, degrees
// Plato, hectolitre-degrees and alcohol, listed in the preview with the totals
// of litres and hectolitre-degrees, and written into "RIC_COTTE.CSV" of the
// temporary folder. The brew files are only read.

#include "core/URICERCA_PERIODO.h"
#include "production/UKIT_COTTE_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <optional>
#include <string>
#include <vector>

class QPushButton;

namespace ui {
class TextEdit;
}

// The brews of the period whose beer type, padded with blanks to 50 characters,
// holds the filter: the chosen type's name followed by a blank (so "IPA" finds
// "DOPPIA IPA" and not "IPANEMA"), or a single blank for every type.
std::vector<dati::CottaAnno> COTTE_CERCATE(const Periodo& periodo, const std::string& filtroTipo);

// The CSV rows and the list of the brews found.
void SCRIVI_CSV_RIC_COTTE(const std::vector<dati::CottaAnno>& cotte, FileCsv& csv);
ElencoStock ELENCO_RIC_COTTE(const std::vector<dati::CottaAnno>& cotte, const Periodo& periodo);

class TFPROD_RIC_COTTE : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFPROD_RIC_COTTE();

    ui::TextEdit* RICETT;
    QPushButton* BRICETT;

    void BRICETTClick();

    // The list of the last search, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    bool leggiCriteri() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void azzera() override;
    QWidget* primoCampo() const override;

private:
    std::string m_filtroTipo = " ";
    std::optional<ElencoStock> m_elenco;
};

void MOSTRA_PROD_RIC_COTTE();
