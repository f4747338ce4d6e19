#pragma once

// The production phases that fall due in a period: each beer type's phases, a
// number of days after the brew date, placed on the dates of its brews. Listed
// in the preview and written into "FASI_COTTE.CSV" of the temporary folder; the
// brew files and the beer types are only read.

#include "production/UKIT_RICERCA_RIPETIBILE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "stock/UKIT_ELENCHI.h"

#include <QString>

#include <optional>
#include <vector>

// The work file "FASI.DAT" of the temporary folder.
QString PERCORSO_FASI();

namespace dati {

// The phases falling in the period, from its first to its last day as stored,
// of the brews of its years and of the year before (hidden ones too) in the
// order read: year, brew, phase of the type's file. Each is the phase record of
// the beer type (the first of "TIPIBIRRA.TAB" of the brew's trimmed name) with
// DOUBL[0] its date and STR250 the brew: type + " Cotta n." (together cut to 59
// characters) + number + " del " + date + " lotto: " + lot. A brew whose type or
// phase file is missing gives nothing. Written into "FASI.DAT" and returned.
std::vector<REC_TABELLA> FASI_DELLE_COTTE(const Periodo& periodo);

} // namespace dati

// The CSV of the phases: its two heading lines, then date, phase and brew.
void SCRIVI_CSV_FASI(const std::vector<REC_TABELLA>& fasi, FileCsv& csv);

// The printout of the phases: A4 landscape, "TIMES NEW ROMAN" 7, no totals.
ElencoStock ELENCO_FASI(const std::vector<REC_TABELLA>& fasi, const Periodo& periodo);

class TFPROD_CALENDARIO_COTTA : public TFRICERCA_RIPETIBILE {
    Q_OBJECT
public:
    TFPROD_CALENDARIO_COTTA();

    // The list of the last run, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    void FormShow() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;

private:
    std::optional<ElencoStock> m_elenco;
};

void MOSTRA_PROD_CALENDARIO_COTTA();
