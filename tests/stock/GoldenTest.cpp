// The golden cases of tests/golden whose runners drive the stock forms
// (`program tests_stock` in their manifests).

#include "stock/UFORMS_STOCK.h"
#include "stock/UPROD_GIACENZE.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"

#include "tests/support/Golden.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QPrintPreviewDialog>
#include <QPushButton>

namespace {

// FPROD_GIACENZE <action>: the stock by lot opened from that menu action, searched
// as it opens, its preview closed. Output: GIACENZE.CSV.
GoldenOutputs giacenzeDaMenu(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_STOCK();
    DialogScript script;
    script.then<TFPROD_GIACENZE>([](TFPROD_GIACENZE& f) {
        activate(f);
        f.BCONF->setFocus();
        click(f.BCONF);
        click(f.BABBANDONA);
    });
    script.then<QPrintPreviewDialog>([](QPrintPreviewDialog& d) { d.reject(); });
    ESEGUI_GESTORE(*CERCA_AZIONE(parole.value(0).toInt()));
    ui::destroyForms();
    return {{QStringLiteral("GIACENZE.CSV"), readBytes(PERCORSO_GIACENZE_CSV())}};
}

} // namespace

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FPROD_GIACENZE"), giacenzeDaMenu}}, QStringLiteral("tests_stock"));
}
