#pragma once

// The movement search over every deposit: the movements of a period of the main
// warehouse and of every other deposit (10000, 20000 and those of
// "MAGAZZINI.TAB"; never the goods set aside for orders) in date order, each
// marked with its deposit, in the preview and in "RIC_MOVIMENTI.CSV" of the
// temporary folder.

#include "stock/UKIT_RICERCHE.h"

#include <vector>

namespace dati {

// The movements that pass the criteria, copies as stored with TIPO_MOVIMENTO the
// code of their deposit (0 for the main warehouse), also written into
// "RIEPILOGO.DAT" of the temporary folder. The main warehouse's come first in
// the order of its journals, its lot sought whole; each other deposit's, its lot
// sought as a word, goes before the first row dated later: on one date the main
// warehouse's rows come first, then each deposit's in the order of the list.
std::vector<REC_ARTICOLO> CERCA_MOVIMENTI_TUTTI(const CriteriMovimenti& criteri);

} // namespace dati

class TFPROD_RIC_MOVIMENTI_TUTTI : public TFRICERCA_MOVIMENTI {
    Q_OBJECT
public:
    TFPROD_RIC_MOVIMENTI_TUTTI();

protected:
    void FormShow() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
};

void MOSTRA_PROD_RIC_MOVIMENTI_TUTTI();
