// The golden cases of tests/golden whose runners drive the balance
// (`program reports_bilancio_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

// The printed balance and the closing balances it stores (BilancioTest.cpp).
namespace test_bilancio {
GoldenOutputs bilancioGolden(const QStringList& parole, const TempFolder&);
} // namespace test_bilancio

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FBILANCIO"), test_bilancio::bilancioGolden}},
                   QStringLiteral("reports_bilancio_tests"));
}
