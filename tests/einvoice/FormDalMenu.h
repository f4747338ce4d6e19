#pragma once

// What the tests of the e-invoice settings forms share: a fresh data folder
// with the forms registered, the form of a menu action used once, and a
// confirmation whose every write step fails in turn.

#include "einvoice/UFORMS_EINVOICE.h"

#include "platform/ui/Form.h"

#include "tests/support/MenuForms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

template <class F, int AZIONE>
class FormDalMenu : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_EINVOICE(); }
    void TearDown() override { ui::destroyForms(); }

    // The user chooses the menu action and does this in the form it opens.
    void usaForm(const std::function<void(F&)>& utente)
    {
        bool aperta = false;
        useFromMenu<F>(forms, AZIONE, [&](F& f) {
            aperta = true;
            utente(f);
        });
        EXPECT_TRUE(aperta);
    }

    // The file as `seme` writes it, the form changed by `cambia` and confirmed
    // by `conferma`, each write step failing in turn: the old file stays and the
    // form stays open; the confirmation that succeeds closes it.
    static void confermaCheFallisceLasciaIlFileELaFormAperta(const std::function<void()>& seme,
                                                             const std::function<void(F&)>& cambia,
                                                             QPushButton* F::*conferma)
    {
        std::vector<bool> aperta;
        expectEveryFailingStepLeavesTheFiles(
            seme,
            [&](const std::function<void()>& primaDiScrivere) {
                int passi = 0;
                REGISTRA_FORMS_EINVOICE();
                DialogScript script;
                useFromMenu<F>(script, AZIONE, [&](F& f) {
                    cambia(f);
                    passi = writeStepsOf(primaDiScrivere, [&] { click(f.*conferma); });
                    aperta.push_back(f.isVisible());
                });
                return passi;
            },
            1);
        ASSERT_GE(aperta.size(), 2u);
        EXPECT_FALSE(aperta.front()) << "the confirmation that succeeds closes the form";
        for (std::size_t i = 1; i < aperta.size(); ++i)
            EXPECT_TRUE(aperta[i]) << "failed at step " << i;
    }

    TempFolder cartella;
    DialogScript forms;
};
