// The golden cases of tests/golden whose runners drive the agents' commission
// statement (`program reports_provvigioni_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace test_provvigioni {
GoldenOutputs provvigioniGolden(const QStringList& parole, const TempFolder&);
} // namespace test_provvigioni

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FACQ_PROVVIGIONI"), test_provvigioni::provvigioniGolden}},
                   QStringLiteral("reports_provvigioni_tests"));
}
