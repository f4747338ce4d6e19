// The golden cases of tests/golden whose runners drive the VAT settlement
// (`program reports_liquidazione_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace test_riepilogo_iva {
GoldenOutputs riepilogoGolden(const QStringList& parole, const TempFolder&);
} // namespace test_riepilogo_iva

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FRIEPILOGO_IVA"), test_riepilogo_iva::riepilogoGolden}},
                   QStringLiteral("reports_liquidazione_tests"));
}
