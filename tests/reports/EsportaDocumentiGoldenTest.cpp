// The golden cases of tests/golden whose runners drive the CSV exports of
// sales documents (`program reports_esporta_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

namespace test_esporta_vendite {
GoldenOutputs fattureGolden(const QStringList& parole, const TempFolder&);
GoldenOutputs noteGolden(const QStringList& parole, const TempFolder&);
GoldenOutputs trasportoGolden(const QStringList& parole, const TempFolder&);
} // namespace test_esporta_vendite

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FFAT_ESPORTA_CSV"), test_esporta_vendite::fattureGolden},
                    {QStringLiteral("FNOTA_ESPORTA_CSV"), test_esporta_vendite::noteGolden},
                    {QStringLiteral("FDOC_ESPORTA_CSV_TRASPORTO"), test_esporta_vendite::trasportoGolden}},
                   QStringLiteral("reports_esporta_tests"));
}
