// The golden cases of tests/golden whose runners drive the sales forms
// (`program tests_sales` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

// The runner of the documents not yet invoiced, beside its form's tests
// (RicercaDaFatturareTest.cpp).
namespace test_ric_da_fatturare {
GoldenOutputs daFatturareDaMenu(const QStringList& parole, const TempFolder&);
} // namespace test_ric_da_fatturare

// The runners of the takings searches and export (IncassiTest.cpp).
namespace test_incassi {
GoldenOutputs ricercaDaMenu(const QStringList& parole, const TempFolder&);
GoldenOutputs dettagliDaMenu(const QStringList& parole, const TempFolder&);
GoldenOutputs esportaDaMenu(const QStringList& parole, const TempFolder&);
} // namespace test_incassi

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FDOC_RIC_DA_FATTURARE"), test_ric_da_fatturare::daFatturareDaMenu},
                    {QStringLiteral("FINCASSI_RICERCA"), test_incassi::ricercaDaMenu},
                    {QStringLiteral("FINCASSI_RIC_DETTAGLI"), test_incassi::dettagliDaMenu},
                    {QStringLiteral("FINCASSI_ESPORTA_CSV"), test_incassi::esportaDaMenu}},
                   QStringLiteral("tests_sales"));
}
