// The golden cases of tests/golden whose runners drive the invoice search and
// the invoice line search (`program reports_ricerca_fatture_tests` in their
// manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace test_ricerca_fatture {
GoldenOutputs ricercaGolden(const QStringList& parole, const TempFolder&);
GoldenOutputs dettagliGolden(const QStringList& parole, const TempFolder&);
} // namespace test_ricerca_fatture

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FFAT_RICERCA"), test_ricerca_fatture::ricercaGolden},
                    {QStringLiteral("FFAT_RIC_DETTAGLI"), test_ricerca_fatture::dettagliGolden}},
                   QStringLiteral("reports_ricerca_fatture_tests"));
}
