#pragma once

// The brews of a period against what was conditioned of them: the brews of one
// production lot in one year taken together, their litres of wort, the litres
// conditioned into bottles and into other containers (kegs), and the litres
// still to condition. Listed in the preview with the totals and written into
// "COTTE_CONDIZ.CSV" of the temporary folder; the rows are kept in the work file
// "RIEPILOGO.DAT". The brew files and the main warehouse's journals are only read.

#include "core/URICERCA_PERIODO.h"
#include "stock/UKIT_ELENCHI.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

struct REC_ARTICOLO;

// The work file "RIEPILOGO.DAT" of the temporary folder.
QString PERCORSO_RIEPILOGO_COTTE_CONDIZ();

namespace dati {

// The rows of "RIEPILOGO.DAT" (rewritten with them): one per trimmed lot and brew
// year (ANNO) of the brews dated in the period (hidden ones too), in the order
// the groups are first met. A row is the group's first brew with CODICE the
// numbers of its brews ("-5-7-", cut to 20 characters), QUANTITA their litres,
// VALORE1 the litres conditioned into bottles and VALORE2 those into other
// containers. A conditioning (a kind-101 load of the main journals of the
// period's years) counts for a group when its ANNO is the group's and its
// NUMERO one of the group's brews, however many numbers the cut left out: its
// pieces times the unit volume of its article, under "other" when the article's
// default line says container kind 1. Each journal is read once.
std::vector<REC_ARTICOLO> RIEPILOGO_COTTE_CONDIZ(const Periodo& periodo);

} // namespace dati

// The litres a row still has to condition: wort less other containers less bottles.
double DIFFERENZA_COTTE_CONDIZ(const REC_ARTICOLO& riga);

// The CSV rows and the list of the summary, printed at `stampa`.
void SCRIVI_CSV_COTTE_CONDIZ(const std::vector<REC_ARTICOLO>& righe, FileCsv& csv);
ElencoStock ELENCO_COTTE_CONDIZ(const std::vector<REC_ARTICOLO>& righe, const Periodo& periodo,
                                const QDateTime& stampa);

class TFPROD_SIT_COTTE_CONDIZ : public TFRICERCA_PERIODO {
    Q_OBJECT
public:
    TFPROD_SIT_COTTE_CONDIZ();

    // The list of the last run, none before the first.
    const std::optional<ElencoStock>& elenco() const { return m_elenco; }

protected:
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
    void dopoRicerca() override;

private:
    std::optional<ElencoStock> m_elenco;
};

void MOSTRA_PROD_SIT_COTTE_CONDIZ();
