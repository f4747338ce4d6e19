// The golden cases of tests/golden whose runners drive the purchase searches
// (`program purchases_ricerche_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

// The runner of the HACCP goods-in sheet (HaccpTest.cpp).
namespace test_haccp {
GoldenOutputs haccpGolden(const QStringList& parole, const TempFolder&);
} // namespace test_haccp

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({
                       {QStringLiteral("FACQ_SIT_HACCP"), test_haccp::haccpGolden},
                   },
                   QStringLiteral("purchases_ricerche_tests"));
}
