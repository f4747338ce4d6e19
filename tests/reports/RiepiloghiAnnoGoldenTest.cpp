// The golden cases of tests/golden whose runners drive the summaries of one
// year's sales (`program reports_riepiloghi_anno_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace test_riepiloghi_anno {
GoldenOutputs riepilogoGolden(const QStringList& parole, const TempFolder&);
} // namespace test_riepiloghi_anno

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FFAT_RIEP_PROVINCIA"), test_riepiloghi_anno::riepilogoGolden},
                    {QStringLiteral("FFAT_RIEP_CLIENTE_MESI"), test_riepiloghi_anno::riepilogoGolden}},
                   QStringLiteral("reports_riepiloghi_anno_tests"));
}
