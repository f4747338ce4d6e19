#pragma once

// A search over a period (TFRICERCA_PERIODO) confirmed as its BCONFClick runs
// it, without the preview: the criteria read as the focus enters BCONF
// (untimed), then the rows into the CSV, saved under its name, and the report
// returned (timed).
//
//     bench::RicercaConfermata<TFPROD_RIC_LITRI> litri;
//     litri.show();
//     if (litri.prepara(QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026")))
//         banco.misura(m, [&] { return litri.conferma() && !litri.elenco()->righe.empty(); }, pesa);

#include "core/UCSV.h"
#include "platform/report/ReportJob.h"
#include "platform/ui/DateEdit.h"

#include <QFileInfo>
#include <QString>

#include <memory>

namespace bench {

template <class F>
class RicercaConfermata : public F {
public:
    using F::F;

    bool prepara(const QString& dal, const QString& al)
    {
        this->DALLADATA->setText(dal);
        this->ALLADATA->setText(al);
        return this->BCONFEnter();
    }

    // The `anni` years that end with 2026.
    bool prepara(int anni)
    {
        return prepara(QStringLiteral("01/01/%1").arg(2026 - anni + 1), QStringLiteral("31/12/2026"));
    }

    bool conferma()
    {
        FileCsv csv;
        const std::unique_ptr<report::ReportJob> stampa = this->cerca(this->periodo(), csv);
        csv.salva(QFileInfo(this->percorsoCsv()).fileName());
        return stampa != nullptr;
    }
};

} // namespace bench
