// The golden cases of tests/golden whose runners drive the sales VAT registers
// (`program reports_registro_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

// The register in CSV (RegistroCsvTest.cpp).
namespace test_registro_csv {
GoldenOutputs registroCsvGolden(const QStringList& parole, const TempFolder&);
} // namespace test_registro_csv

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({
                       {QStringLiteral("FFAT_REGISTRO_CSV"), test_registro_csv::registroCsvGolden},
                   },
                   QStringLiteral("reports_registro_tests"));
}
