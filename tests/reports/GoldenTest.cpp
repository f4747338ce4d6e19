// The golden cases of tests/golden whose runners drive the sales VAT registers
// (`program reports_registro_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({
                   },
                   QStringLiteral("reports_registro_tests"));
}
