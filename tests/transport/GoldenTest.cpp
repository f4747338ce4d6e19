// The golden cases of tests/golden whose runners drive the transport forms
// (`program transport_file_spedizione_tests` in their manifests).

#include "tests/support/Golden.h"

#include <gtest/gtest.h>

// The runner of the carrier's shipping file, beside its form's tests
// (FileSpedizioneTest.cpp).
namespace test_file_spedizione {
GoldenOutputs fileDaStampaMultipli(const QStringList& parole, const TempFolder&);
} // namespace test_file_spedizione

// The transport register search (RicercaTrasportoTest.cpp).
namespace test_ric_trasporto {
GoldenOutputs ricercaDaMenu(const QStringList& parole, const TempFolder&);
} // namespace test_ric_trasporto

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FDOC_FILE_SPEDIZIONE"), test_file_spedizione::fileDaStampaMultipli},
                    {QStringLiteral("FDOC_RIC_TRASPORTO"), test_ric_trasporto::ricercaDaMenu}},
                   QStringLiteral("transport_file_spedizione_tests"));
}
