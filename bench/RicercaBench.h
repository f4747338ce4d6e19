#pragma once

// A search over a period (a form over TFRICERCA_PERIODO) measured as its
// confirmation runs it, without its preview: the period of the newest `anni`
// years to 31/12/2026 read as the focus enters BCONF (untimed), then the search
// itself, its CSV saved and its report made; the pages are not drawn.
//
//     bench::RicercaConfermata<TFDOC_RIC_TRASPORTO> ricerca;
//     return bench::misuraRicerca(ricerca, "DDT register, years", anni, giri,
//                                 [](const report::ReportJob* stampa) { return stampa != nullptr; });

#include "CartellaBench.h"
#include "PavimentoDocumenti.h"

#include "core/UCSV.h"
#include "core/URICERCA_PERIODO.h"
#include "platform/ui/DateEdit.h"

#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

template <class Ricerca>
class RicercaConfermata : public Ricerca {
public:
    using Ricerca::Ricerca;

    // The criteria read as the focus enters BCONF: this period.
    bool prepara(const QString& dal, const QString& al)
    {
        this->DALLADATA->setText(dal);
        this->ALLADATA->setText(al);
        return this->BCONFEnter();
    }

    // The newest `anni` years, to 31/12/2026.
    bool prepara(int anni)
    {
        return prepara(QStringLiteral("01/01/%1").arg(2026 - anni + 1), QStringLiteral("31/12/2026"));
    }

    // What BCONFClick does before it opens the preview: the report made.
    std::unique_ptr<report::ReportJob> conferma()
    {
        FileCsv csv;
        std::unique_ptr<report::ReportJob> stampa = this->cerca(this->periodo(), csv);
        csv.salva(QFileInfo(this->percorsoCsv()).fileName());
        return stampa;
    }
};

// The search, shown, measured over the rounds as `nome` against twice the
// stream of the files it read; a round whose report `riuscita` refuses failed.
// Nothing of the data changes but the work files and the CSV. With
// `pavimento`, the seconds of the file format's floor of the same search,
// measured each round beside it (its target: twice that floor).
template <class Ricerca>
std::vector<Misura> misuraRicerca(RicercaConfermata<Ricerca>& ricerca, const char* nome, int anni, int giri,
                                  const std::function<bool(const report::ReportJob*)>& riuscita,
                                  const std::function<double()>& pavimento = {})
{
    Banco banco(CARTELLA_BASE, anniPrima(anni, 1));
    ricerca.show();
    std::vector<Misura> misure = {
        {.nome = nome, .meseCorrente = true, .rapportoMassimo = 2, .rapportoPavimento = pavimento ? 2.0 : 0.0}};
    eseguiGiri(giri, [&](bool pesa) {
        if (!ricerca.prepara(anni)) {
            std::printf("  %s: the criteria were refused\n", misure[0].nome);
            return;
        }
        banco.misura(misure[0], [&] { return riuscita(ricerca.conferma().get()); }, pesa);
        if (pavimento && !pesa)
            notaPavimento(misure[0], pavimento(), pesa);
    });
    ricerca.hide();
    return misure;
}

} // namespace bench
