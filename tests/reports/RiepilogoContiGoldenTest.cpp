// The golden cases of tests/golden whose runners drive the revenue summary per
// account (`program reports_riepilogo_conti_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

// The summary from the menu (RiepilogoContiTest.cpp).
namespace test_riepilogo_conti {
GoldenOutputs riepilogoGolden(const QStringList& parole, const TempFolder&);
} // namespace test_riepilogo_conti

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FFAT_RIEP_PIANO_CONTI"), test_riepilogo_conti::riepilogoGolden}},
                   QStringLiteral("reports_riepilogo_conti_tests"));
}
