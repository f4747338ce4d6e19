// The golden cases of tests/golden whose runners drive the sales forms
// (`program tests_sales` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

// The runner of the documents not yet invoiced, beside its form's tests
// (RicercaDaFatturareTest.cpp).
namespace test_ric_da_fatturare {
GoldenOutputs daFatturareDaMenu(const QStringList& parole, const TempFolder&);
} // namespace test_ric_da_fatturare

// The runners of the payment searches (RicercaIncassiTest.cpp).
namespace test_ricerca_incassi {
GoldenOutputs incassiDaMenu(const QStringList& parole, const TempFolder&);
GoldenOutputs saldateInDifettoDaMenu(const QStringList& parole, const TempFolder&);
GoldenOutputs nonSaldateDaMenu(const QStringList& parole, const TempFolder&);
} // namespace test_ricerca_incassi

// The runners of the takings searches and export (SceltaRicercaIncassiTest.cpp).
namespace test_scelta_incassi {
GoldenOutputs ricercaDaMenu(const QStringList& parole, const TempFolder&);
GoldenOutputs dettagliDaMenu(const QStringList& parole, const TempFolder&);
GoldenOutputs esportaDaMenu(const QStringList& parole, const TempFolder&);
} // namespace test_scelta_incassi

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({
                       {QStringLiteral("FDOC_RIC_DA_FATTURARE"), test_ric_da_fatturare::daFatturareDaMenu},
                       {QStringLiteral("FFAT_INCASSI_RICERCA"), test_ricerca_incassi::incassiDaMenu},
                       {QStringLiteral("FFAT_INCASSI_SALDATI_IN_DIFETTO"), test_ricerca_incassi::saldateInDifettoDaMenu},
                       {QStringLiteral("FFAT_INCASSI_NON_SALDATI"), test_ricerca_incassi::nonSaldateDaMenu},
                       {QStringLiteral("FINCASSI_RICERCA"), test_scelta_incassi::ricercaDaMenu},
                       {QStringLiteral("FINCASSI_RIC_DETTAGLI"), test_scelta_incassi::dettagliDaMenu},
                       {QStringLiteral("FINCASSI_ESPORTA_CSV"), test_scelta_incassi::esportaDaMenu},
                   },
                   QStringLiteral("tests_sales"));
}
