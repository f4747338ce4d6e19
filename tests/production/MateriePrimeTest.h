#pragma once

// What the tests of the brew and of the additions do with their forms: open one
// and leave it when done, read the grid of the raw materials as the user sees
// it, type a quantity into a lot's cell, collect the messages shown.

#include "core/UGLOBALI_ARTICOLI.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/StringGrid.h"

#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace test_materie_prime {

// The column of the quantities.
constexpr int QUANTITA = 2;

// The form opened by `apri`, used, and left if still open.
template <class F>
void usaForm(const std::function<void()>& apri, const std::function<void(F&)>& utente)
{
    DialogScript forms;
    forms.then<F>([&](F& f) {
        activate(f);
        utente(f);
        if (f.isVisible())
            click(f.BABBANDONA);
    });
    apri();
}

// A line of a recipe: a raw material and its dose.
inline REC_ARTICOLO rigaRicetta(std::int32_t id, const char* codice, double dose)
{
    return articolo(id, QLatin1String(codice), [dose](REC_ARTICOLO& r) { r.QUANTITA = dose; });
}

inline std::vector<REC_ARTICOLO> leggi(const QString& percorso)
{
    return files::readRecords<REC_ARTICOLO>(percorso);
}

inline std::vector<std::int32_t> idsDi(const std::vector<REC_ARTICOLO>& records)
{
    std::vector<std::int32_t> ids;
    for (const REC_ARTICOLO& r : records)
        ids.push_back(r.ID);
    return ids;
}

// "<code> <lot>" of each row the grid shows.
inline QStringList righeMostrate(const ui::StringGrid& g)
{
    QStringList righe;
    for (int r = 1; r < g.rowCount(); ++r)
        righe << g.cell(0, r).section(QLatin1Char('-'), 0, 0) + QLatin1Char(' ') + g.cell(1, r);
    return righe;
}

// The row of the lot, shown alone or followed by its expiry; 0 when the grid
// does not show it.
inline int riga(const ui::StringGrid& g, const char* codice, const char* lotto)
{
    const QString l = QLatin1String(lotto);
    for (int r = 1; r < g.rowCount(); ++r) {
        if (g.cell(0, r).section(QLatin1Char('-'), 0, 0) == QLatin1String(codice)
            && (g.cell(1, r) == l || g.cell(1, r).startsWith(l + QLatin1Char(' '))))
            return r;
    }
    return 0;
}

// The messages shown while it runs.
inline QStringList messaggi(const std::function<void()>& azione)
{
    MessageScript script;
    script.allowUnscripted();
    azione();
    QStringList testi;
    for (const auto& m : script.requests())
        testi << m.text;
    return testi;
}

// A quantity typed into a lot's cell of that column, key by key; the messages shown.
inline QStringList scrivi(QWidget& form, ui::StringGrid& g, const char* codice, const char* lotto,
                          const QString& quantita, int colonna = QUANTITA)
{
    const int r = riga(g, codice, lotto);
    EXPECT_GT(r, 0) << codice << " " << lotto;
    clickCell(g, colonna, r);
    return messaggi([&] { typeKeys(form, quantita); });
}

// A click on the confirmation, its writing made to fail by `scrive` or not; the
// write steps it took.
inline int confermaContandoPassi(QPushButton* BCONF, const std::function<void()>& scrive)
{
    const int passi = writeStepsOf(scrive, [&] { click(BCONF); });
    return passi;
}

} // namespace test_materie_prime
