// The golden cases of tests/golden whose runners drive the purchase searches
// and exports (`program purchases_ricerche_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

// The runners of the purchase exports (EsportaCsvAcquistiTest.cpp).
namespace test_esporta_acquisti {
GoldenOutputs esportaDdtDaMenu(const QStringList& parole, const TempFolder&);
GoldenOutputs esportaDocumentiDaMenu(const QStringList& parole, const TempFolder&);
} // namespace test_esporta_acquisti

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({
                       {QStringLiteral("FACQ_ESPORTA_CSV_DDT"), test_esporta_acquisti::esportaDdtDaMenu},
                       {QStringLiteral("FACQ_ESPORTA_CSV_FATTURE"), test_esporta_acquisti::esportaDocumentiDaMenu},
                   },
                   QStringLiteral("purchases_ricerche_tests"));
}
