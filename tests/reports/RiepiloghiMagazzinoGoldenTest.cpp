// The golden cases of tests/golden whose runners drive the loads and unloads per
// account and the products sold (`program reports_riepiloghi_magazzino_tests`
// in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

// RiepiloghiMagazzinoTest.cpp
namespace test_riepiloghi_magazzino {
GoldenOutputs pianoContiGolden(const QStringList& parole, const TempFolder&);
GoldenOutputs sitVenditeGolden(const QStringList& parole, const TempFolder&);
} // namespace test_riepiloghi_magazzino

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FPROD_PIANO_CONTI"), test_riepiloghi_magazzino::pianoContiGolden},
                    {QStringLiteral("FPROD_SIT_VENDITE"), test_riepiloghi_magazzino::sitVenditeGolden}},
                   QStringLiteral("reports_riepiloghi_magazzino_tests"));
}
