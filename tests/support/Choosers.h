#pragma once

// The user in a chooser of one document of a year's register (the forms on
// TFSCELTA_DOCUMENTO): the ids its list shows, the year typed and left, a
// line chosen by the id it carries.

#include "stock/UKIT_SCELTA.h"

#include "platform/ui/TextEdit.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/UserActions.h"

#include <QComboBox>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

// The ids of the list's lines, in their order.
inline std::vector<std::int32_t> listedIds(const TFSCELTA_DOCUMENTO& f)
{
    std::vector<std::int32_t> id;
    for (int i = 0; i < f.CELENCO->count(); ++i)
        id.push_back(ID_RIGA_SCELTA(f.CELENCO->itemText(i)));
    return id;
}

// The year typed into LANNO, then Tab.
inline void typeYear(TFSCELTA_DOCUMENTO& f, const QString& anno)
{
    f.LANNO->setFocus();
    f.LANNO->clear();
    typeText(f.LANNO, anno);
    pressTab(f);
}

// The line that carries the id chosen in the list.
inline void chooseId(TFSCELTA_DOCUMENTO& f, std::int32_t id)
{
    const std::vector<std::int32_t> ids = listedIds(f);
    const auto riga = std::find(ids.begin(), ids.end(), id);
    ASSERT_NE(riga, ids.end()) << "no line for " << id;
    chooseItem(*f.CELENCO, static_cast<int>(riga - ids.begin()));
}

// The stored document `id` of the year chosen in the chooser `Scelta` of the menu
// action `azione`: the chooser hands it to its editor `Editore`, which `editore`
// drives.
template <class Scelta, class Editore>
void modificaScelto(DialogScript& script, int azione, std::int32_t id, const std::function<void(Editore&)>& editore,
                    const QString& anno = QStringLiteral("2024"))
{
    useFromMenu<Scelta>(
        script, azione,
        [&](Scelta& f) {
            typeYear(f, anno);
            chooseId(f, id);
            click(f.BCONF);
        },
        {.meanwhile = [&](DialogScript& s) { s.then<Editore>(editore); }});
}
