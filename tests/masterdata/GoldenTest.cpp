// The golden cases of tests/golden whose runners drive the forms of the master
// data (`program tests_masterdata` in their manifests).

#include "masterdata/URIC_DITTE.h"
#include "masterdata/URIC_DITTE_DETTAGLI.h"
#include "masterdata/URIC_TAB_CODIFICHE.h"
#include "masterdata/USTAMPA_LISTINO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QPrintPreviewDialog>
#include <QPushButton>

namespace {

// FRIC_TAB_CODIFICHE <option>: the article listing for that option (7: "TUTTI"),
// its preview closed. Output: RIC_CODIFICHE.CSV.
GoldenOutputs listaCodifiche(const QStringList& parole, const TempFolder&)
{
    DialogScript script;
    script.then<TFRIC_TAB_CODIFICHE>([&](TFRIC_TAB_CODIFICHE& f) {
        activate(f);
        chooseOption(*f.TIPART, parole.value(0).toInt());
        click(f.BCONF);
        click(f.BABBAN);
    });
    script.then<QPrintPreviewDialog>([](QPrintPreviewDialog& d) { d.reject(); });
    MOSTRA_RIC_TAB_CODIFICHE();
    return {{QStringLiteral("RIC_CODIFICHE.CSV"), readBytes(PERCORSO_RIC_CODIFICHE())}};
}

// FRIC_DITTE, FRIC_DITTE_DETTAGLI: the search F with the filters as the form
// shows them, its preview closed. Output: RIC_DITTE.CSV.
template <class F>
GoldenOutputs ricercaDitte(void (*mostra)())
{
    DialogScript script;
    script.then<F>([&](F& f) {
        activate(f);
        click(f.BCONF);
        click(f.BABBAN);
    });
    script.then<QPrintPreviewDialog>([](QPrintPreviewDialog& d) { d.reject(); });
    mostra();
    return {{QStringLiteral("RIC_DITTE.CSV"), readBytes(PERCORSO_RIC_DITTE())}};
}

// FSTAMPA_LISTINO <category> <amounts>: the general list of the category typed,
// the amounts chosen (0 net, 1 with VAT), printed; its preview closed. Output:
// the printout's recording as report.txt.
GoldenOutputs stampaListino(const QStringList& parole, const TempFolder&)
{
    DialogScript script;
    script.then<TFSTAMPA_LISTINO>([&](TFSTAMPA_LISTINO& f) {
        activate(f);
        typeText(f.CLOTTO, parole.value(0));
        chooseOption(*f.RIVA, parole.value(1).toInt());
        click(f.BCONF);
    });
    script.then<QPrintPreviewDialog>([](QPrintPreviewDialog& d) { d.reject(); });
    MOSTRA_STAMPA_LISTINO();
    report::ReportJob* stampa = ui::Form::instance<TFSTAMPA_LISTINO>().stampa();
    if (!stampa)
        return {};
    return {{QStringLiteral("report.txt"), dumpReport(report::render(*stampa)).toUtf8()}};
}

} // namespace

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    runGoldenCases({{QStringLiteral("FRIC_TAB_CODIFICHE"), listaCodifiche},
                    {QStringLiteral("FSTAMPA_LISTINO"), stampaListino},
                    {QStringLiteral("FRIC_DITTE"),
                     [](const QStringList&, const TempFolder&) { return ricercaDitte<TFRIC_DITTE>(MOSTRA_RIC_DITTE); }},
                    {QStringLiteral("FRIC_DITTE_DETTAGLI"),
                     [](const QStringList&, const TempFolder&) {
                         return ricercaDitte<TFRIC_DITTE_DETTAGLI>(MOSTRA_RIC_DITTE_DETTAGLI);
                     }}}, QStringLiteral("tests_masterdata"));
}
