// The golden cases of tests/golden whose runners drive the sales VAT registers
// (`program reports_registro_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

// The printed register and the register of one account (RegistroFattureTest.cpp).
namespace test_registro_fatture {
GoldenOutputs registroGolden(const QStringList& parole, const TempFolder&);
GoldenOutputs pianoContiGolden(const QStringList& parole, const TempFolder&);
} // namespace test_registro_fatture
// The register in CSV (RegistroCsvTest.cpp).
namespace test_registro_csv {
GoldenOutputs registroCsvGolden(const QStringList& parole, const TempFolder&);
} // namespace test_registro_csv

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({
                       {QStringLiteral("FFAT_REGISTRO"), test_registro_fatture::registroGolden},
                       {QStringLiteral("FFAT_REGISTRO_PIANO_CONTI"), test_registro_fatture::pianoContiGolden},
                       {QStringLiteral("FFAT_REGISTRO_CSV"), test_registro_csv::registroCsvGolden},
                   },
                   QStringLiteral("reports_registro_tests"));
}
