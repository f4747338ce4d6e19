// The golden cases of tests/golden whose runners drive the purchase searches
// (`program purchases_ricerche_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

// The runners, beside their forms' tests.
namespace test_pagamenti_acquisti {
GoldenOutputs daFareGolden(const QStringList& parole, const TempFolder&);
GoldenOutputs ricercaGolden(const QStringList& parole, const TempFolder&);
} // namespace test_pagamenti_acquisti

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases(
        {
            {QStringLiteral("FACQ_PAGAMENTI_DA_FARE"), test_pagamenti_acquisti::daFareGolden},
            {QStringLiteral("FACQ_PAGAMENTI_RICERCA"), test_pagamenti_acquisti::ricercaGolden},
        },
        QStringLiteral("purchases_ricerche_tests"));
}
