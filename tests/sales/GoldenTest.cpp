// The golden cases of tests/golden whose runners drive the sales forms
// (`program tests_sales` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

// The runner of the documents not yet invoiced, beside its form's tests
// (RicercaDaFatturareTest.cpp).
namespace test_ric_da_fatturare {
GoldenOutputs daFatturareDaMenu(const QStringList& parole, const TempFolder&);
} // namespace test_ric_da_fatturare

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FDOC_RIC_DA_FATTURARE"), test_ric_da_fatturare::daFatturareDaMenu}},
                   QStringLiteral("tests_sales"));
}
