// The golden cases of tests/golden whose runners drive the purchase searches
// (`program purchases_ricerche_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

// The runners of the document, line and tax-payment searches, beside their
// forms' tests (RicercaAcquistiTest.cpp).
namespace test_ricerca_acquisti {
GoldenOutputs documentiGolden(const QStringList& parole, const TempFolder&);
GoldenOutputs dettagliGolden(const QStringList& parole, const TempFolder&);
GoldenOutputs tributiGolden(const QStringList& parole, const TempFolder&);
} // namespace test_ricerca_acquisti

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({
                       {QStringLiteral("FACQ_RICERCA_DOCUMENTI"), test_ricerca_acquisti::documentiGolden},
                       {QStringLiteral("FACQ_RIC_DETTAGLI"), test_ricerca_acquisti::dettagliGolden},
                       {QStringLiteral("FACQ_RIC_TRIBUTI_DETTAGLI"), test_ricerca_acquisti::tributiGolden},
                   },
                   QStringLiteral("purchases_ricerche_tests"));
}
