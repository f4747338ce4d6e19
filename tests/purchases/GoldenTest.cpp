// The golden cases of tests/golden whose runners drive the purchase searches
// (`program purchases_ricerche_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

// The goods-in DDT search (RicercaDdtTest.cpp).
namespace test_ricerca_ddt {
GoldenOutputs ricercaDaMenu(const QStringList& parole, const TempFolder&);
} // namespace test_ricerca_ddt

// The purchase exports (EsportaCsvAcquistiTest.cpp).
namespace test_esporta_acquisti {
GoldenOutputs esportaDdtDaMenu(const QStringList& parole, const TempFolder&);
GoldenOutputs esportaDocumentiDaMenu(const QStringList& parole, const TempFolder&);
} // namespace test_esporta_acquisti

// The document, line and tax-payment searches (RicercaAcquistiTest.cpp).
namespace test_ricerca_acquisti {
GoldenOutputs documentiGolden(const QStringList& parole, const TempFolder&);
GoldenOutputs dettagliGolden(const QStringList& parole, const TempFolder&);
GoldenOutputs tributiGolden(const QStringList& parole, const TempFolder&);
} // namespace test_ricerca_acquisti
// The payments due and the payment search (PagamentiAcquistiTest.cpp).
namespace test_pagamenti_acquisti {
GoldenOutputs daFareGolden(const QStringList& parole, const TempFolder&);
GoldenOutputs ricercaGolden(const QStringList& parole, const TempFolder&);
} // namespace test_pagamenti_acquisti

// The HACCP goods-in sheet (HaccpTest.cpp).
namespace test_haccp {
GoldenOutputs haccpGolden(const QStringList& parole, const TempFolder&);
} // namespace test_haccp

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({
                       {QStringLiteral("FACQ_RICERCA_DDT"), test_ricerca_ddt::ricercaDaMenu},
                       {QStringLiteral("FACQ_ESPORTA_CSV_DDT"), test_esporta_acquisti::esportaDdtDaMenu},
                       {QStringLiteral("FACQ_ESPORTA_CSV_FATTURE"), test_esporta_acquisti::esportaDocumentiDaMenu},
                       {QStringLiteral("FACQ_SIT_HACCP"), test_haccp::haccpGolden},
                       {QStringLiteral("FACQ_RICERCA_DOCUMENTI"), test_ricerca_acquisti::documentiGolden},
                       {QStringLiteral("FACQ_RIC_DETTAGLI"), test_ricerca_acquisti::dettagliGolden},
                       {QStringLiteral("FACQ_RIC_TRIBUTI_DETTAGLI"), test_ricerca_acquisti::tributiGolden},
                       {QStringLiteral("FACQ_PAGAMENTI_DA_FARE"), test_pagamenti_acquisti::daFareGolden},
                       {QStringLiteral("FACQ_PAGAMENTI_RICERCA"), test_pagamenti_acquisti::ricercaGolden},
                   },
                   QStringLiteral("purchases_ricerche_tests"));
}
