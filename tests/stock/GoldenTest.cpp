// The golden cases of tests/golden whose runners drive the stock forms
// (`program tests_stock` in their manifests).

#include "stock/UFORMS_STOCK.h"
#include "stock/UPROD_GIACENZE.h"


#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QPushButton>

namespace {

// FPROD_GIACENZE <action>: the stock by lot opened from that menu action, searched
// as it opens, its preview closed. Output: GIACENZE.CSV.
GoldenOutputs giacenzeDaMenu(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_STOCK();
    DialogScript script;
    useFromMenu<TFPROD_GIACENZE>(
        script, parole.value(0).toInt(),
        [](TFPROD_GIACENZE& f) {
            f.BCONF->setFocus();
            click(f.BCONF);
        },
        {.previews = 1});
    ui::destroyForms();
    return {{QStringLiteral("GIACENZE.CSV"), readBytes(PERCORSO_GIACENZE_CSV())}};
}

} // namespace

// The runners of the empties balance and search, beside their forms' tests
// (SituazioneVuotiTest.cpp).
namespace test_situazione_vuoti {
GoldenOutputs situazioneVuotiDaMenu(const QStringList& parole, const TempFolder&);
GoldenOutputs movimentiVuotiDaMenu(const QStringList& parole, const TempFolder&);
} // namespace test_situazione_vuoti

// The runners of the stock for a period, beside their forms' tests (GiacenzePeriodoTest.cpp).
namespace test_giacenze_periodo {
GoldenOutputs giacenzePeriodoDaMenu(const QStringList& parole, const TempFolder&);
GoldenOutputs tutteGiacenzePeriodoDaMenu(const QStringList& parole, const TempFolder&);
} // namespace test_giacenze_periodo

// The runners of the movement searches, beside their forms' tests (RicercaMovimentiTest.cpp).
namespace test_ric_movimenti {
GoldenOutputs ricercaMovimentiDaMenu(const QStringList& parole, const TempFolder&);
GoldenOutputs ricercaTuttiDaMenu(const QStringList& parole, const TempFolder&);
} // namespace test_ric_movimenti

// The runners of the raw-material stock with notes and of the litres moved,
// beside their forms' tests (GiacenzeNoteLitriTest.cpp).
namespace test_giacenze_note_litri {
GoldenOutputs giacenzeMpNoteDaMenu(const QStringList& parole, const TempFolder&);
GoldenOutputs litriDaMenu(const QStringList& parole, const TempFolder&);
} // namespace test_giacenze_note_litri

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FPROD_GIACENZE"), giacenzeDaMenu},
                    {QStringLiteral("FPROD_GIACENZE_MP_NOTE"), test_giacenze_note_litri::giacenzeMpNoteDaMenu},
                    {QStringLiteral("FPROD_RIC_LITRI"), test_giacenze_note_litri::litriDaMenu},
                    {QStringLiteral("FPROD_RIC_MOVIMENTI"), test_ric_movimenti::ricercaMovimentiDaMenu},
                    {QStringLiteral("FPROD_RIC_MOVIMENTI_TUTTI"), test_ric_movimenti::ricercaTuttiDaMenu},
                    {QStringLiteral("FPROD_GIACENZE_PERIODO"), test_giacenze_periodo::giacenzePeriodoDaMenu},
                    {QStringLiteral("FPROD_TUTTE_GIACENZE_PERIODO"), test_giacenze_periodo::tutteGiacenzePeriodoDaMenu},
                    {QStringLiteral("FPROD_VUOTI_SIT"), test_situazione_vuoti::situazioneVuotiDaMenu},
                    {QStringLiteral("FPROD_VUOTI_RIC"), test_situazione_vuoti::movimentiVuotiDaMenu}},
                   QStringLiteral("tests_stock"));
}
