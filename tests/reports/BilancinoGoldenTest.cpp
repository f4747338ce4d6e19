// The golden cases of tests/golden whose runners drive the small balance
// (`program reports_bilancino_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace test_bilancino {
GoldenOutputs bilancinoGolden(const QStringList& parole, const TempFolder&);
} // namespace test_bilancino

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FBILANCINO"), test_bilancino::bilancinoGolden}},
                   QStringLiteral("reports_bilancino_tests"));
}
