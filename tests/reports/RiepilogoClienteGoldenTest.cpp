// The golden cases of tests/golden whose runners drive the sales to one
// customer per product (`program reports_riepilogo_cliente_tests` in their
// manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace test_riepilogo_cliente {
GoldenOutputs riepilogoGolden(const QStringList& parole, const TempFolder&);
} // namespace test_riepilogo_cliente

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FFAT_RIEP_CLIENTE"), test_riepilogo_cliente::riepilogoGolden}},
                   QStringLiteral("reports_riepilogo_cliente_tests"));
}
