#pragma once

// The movement search of one deposit: the movements of a period of the main
// warehouse's journals, or of the deposit in DEPOSITO_CORRENTE, narrowed by
// article, lot, note, direction, kind and class, in the preview and in
// "RIC_MOVIMENTI.CSV" of the temporary folder. Searched for one article, every
// row carries the article's running stock: its page of the register.

#include "stock/UKIT_RICERCHE.h"

#include <cstdint>
#include <vector>

namespace dati {

// A movement listed, with the stock of its article and lot after it.
struct RigaMovimento {
    REC_ARTICOLO movimento;
    double giacenza = 0;
};

// The movements of the deposit's journals that pass the criteria, the years in
// order and each journal in its order. With `conGiacenza` (the code is an
// article's) each row carries the running stock: from 0, every movement of the
// code whose lot passes, of the journals from PRIMO_ANNO_GIORNALI dated before
// the period, then of the period, listed or not.
std::vector<RigaMovimento> CERCA_MOVIMENTI(std::int32_t deposito, const CriteriMovimenti& criteri, bool conGiacenza);

} // namespace dati

class TFPROD_RIC_MOVIMENTI : public TFRICERCA_MOVIMENTI {
    Q_OBJECT
public:
    TFPROD_RIC_MOVIMENTI();

protected:
    void FormShow() override;
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override;
};

void MOSTRA_PROD_RIC_MOVIMENTI();
