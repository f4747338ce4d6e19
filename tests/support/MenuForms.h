#pragma once

// A form of the menu driven as the user drives it: the action chosen, the list
// picker it opens first answered (a deposit), the form made active, what the
// test does in it, the form left by its abandon button; the previews the form
// opens meanwhile counted and closed.
//
//     DialogScript forms;
//     useFromMenu<TFPROD_GIACENZE>(forms, 77, [](TFPROD_GIACENZE& f) { ... },
//                                  {.picked = 7, .previews = 1, .previewsOpened = &anteprime});

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/ULISTVIEW.h"

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/UserActions.h"

#include <QPushButton>

#include <cstdint>
#include <functional>
#include <optional>

// The abandon button of a form: BABBANDONA, or BABBAN or SpeedButton3 where the
// form calls it so.
template <class F>
QPushButton* abandonButton(F& form)
{
    if constexpr (requires { form.BABBANDONA; })
        return form.BABBANDONA;
    else if constexpr (requires { form.BABBAN; })
        return form.BABBAN;
    else
        return form.SpeedButton3;
}

// A search of a period as the user starts it: the dates typed, the focus into
// CONFERMA (which reads the criteria), the click.
template <class F>
void searchPeriod(F& form, const QString& from, const QString& to)
{
    form.DALLADATA->setText(from);
    form.ALLADATA->setText(to);
    form.BCONF->setFocus();
    click(form.BCONF);
}

// A period typed as the user types it into a list of documents: the two dates,
// then the focus into the list, which leaving ALLADATA builds.
template <class F>
void typePeriodIntoList(F& form, const QString& from, const QString& to)
{
    form.DALLADATA->setFocus();
    form.DALLADATA->setText(from);
    form.ALLADATA->setFocus();
    form.ALLADATA->setText(to);
    form.ELENCO->setFocus();
}

// The modal forms a test meets around the form of a menu action, besides the form.
struct MenuRoad {
    // The record the list picker picks, which the action opens before its form.
    std::optional<std::int32_t> picked;
    // Queues what the form opens while the test acts in it, before its previews.
    std::function<void(DialogScript&)> meanwhile;
    // The previews the form opens, each counted into *previewsOpened (when given)
    // and closed.
    int previews = 0;
    int* previewsOpened = nullptr;
};

// The user chooses the menu action and, in the form of class F it opens, does
// what `user` says, then leaves it by its abandon button. `script` answers the
// modal forms in the order they open; what it holds already comes first.
template <class F>
void useFromMenu(DialogScript& script, int action, const std::function<void(F&)>& user, const MenuRoad& road = {})
{
    if (road.picked)
        script.then<TFLISTVIEW>(pickRecord(*road.picked));
    script.then<F>([&](F& f) {
        activate(f);
        user(f);
        click(abandonButton(f));
    });
    if (road.meanwhile)
        road.meanwhile(script);
    closePreviews(script, road.previews, road.previewsOpened);
    ESEGUI_GESTORE(*CERCA_AZIONE(action));
}
