// The golden cases of tests/golden whose runners drive the sales per product
// (`program reports_riepilogo_prodotto_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace test_riep_prodotto {
GoldenOutputs prodottoGolden(const QStringList& parole, const TempFolder&);
} // namespace test_riep_prodotto

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FFAT_RIEP_PRODOTTO"), test_riep_prodotto::prodottoGolden}},
                   QStringLiteral("reports_riepilogo_prodotto_tests"));
}
