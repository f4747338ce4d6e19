// The golden cases of tests/golden whose runners drive the export of every
// sold line (`program reports_esporta_vendite_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace test_esporta_vendite {
GoldenOutputs esportaVenditeGolden(const QStringList& parole, const TempFolder&);
} // namespace test_esporta_vendite

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FEXP_CSV_VENDITE"), test_esporta_vendite::esportaVenditeGolden}},
                   QStringLiteral("reports_esporta_vendite_tests"));
}
