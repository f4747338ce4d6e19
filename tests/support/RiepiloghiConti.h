#pragma once

// The summaries per account (purchases/UKIT_RIEPILOGO_CONTI) as their tests
// read them: the rows as text, and a period summed as the user asks for it.
//
//     EXPECT_EQ(righeRiepilogoConti(riepilogoContiDaMenu<TFFAT_RIEP_PIANO_CONTI>(300, caption, dal, al)), attese);

#include "purchases/UKIT_RIEPILOGO_CONTI.h"

#include "platform/report/ReportOutput.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

// "<code>: <taxable> / <VAT> <description>" of each row, in order.
inline QStringList righeRiepilogoConti(const std::vector<REC_DOCUMENTO>& r)
{
    QStringList out;
    for (const REC_DOCUMENTO& d : r)
        out << QStringLiteral("%1: %2 / %3 %4")
                   .arg(d.VALORE_ELENCO, 0, 'f', 5)
                   .arg(d.SCADENZA_RATA_1, 0, 'f', 2)
                   .arg(d.SCADENZA_RATA_2, 0, 'f', 2)
                   .arg(d.RAGIONE_SOCIALE.text().trimmed());
    return out;
}

// The summary of a period from the menu action: the caption, the file offered
// after a run (`anteprime` 1) and withdrawn by a key typed into a date, the
// focus back on the start date; the rows it found. Without a preview the
// period was refused.
template <class F>
std::vector<REC_DOCUMENTO> riepilogoContiDaMenu(int azione, const QString& caption, const QString& dal,
                                                const QString& al, int anteprime = 1)
{
    std::vector<REC_DOCUMENTO> trovate;
    DialogScript script;
    int aperte = 0;
    useFromMenu<F>(
        script, azione,
        [&](F& f) {
            EXPECT_EQ(f.windowTitle(), caption);
            EXPECT_FALSE(f.BAPRI->isVisible());
            EXPECT_TRUE(f.lfile->text().endsWith(QStringLiteral("RIEP_PIANO_CONTI.CSV")));
            searchPeriod(f, dal, al);
            EXPECT_EQ(f.BAPRI->isVisible(), anteprime == 1);
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
            trovate = f.righe();
            if (anteprime == 1) {
                typeKeys(f, QStringLiteral("0"));
                EXPECT_FALSE(f.BAPRI->isVisible()) << "a key typed into a date withdraws the file";
            }
        },
        {.previews = anteprime, .previewsOpened = &aperte});
    EXPECT_EQ(aperte, anteprime);
    ui::destroyForms();
    return trovate;
}

// The outputs of a golden case of a summary per account: RIEP_PIANO_CONTI.CSV,
// and report.txt, the rows found drawn as the preview draws them at a fixed
// moment.
inline GoldenOutputs usciteRiepilogoConti(const std::vector<REC_DOCUMENTO>& trovate, const QString& caption,
                                          const QDateTime& momento)
{
    StampaElencoStock stampa(ELENCO_RIEPILOGO_CONTI(trovate, caption, momento));
    return {{QStringLiteral("RIEP_PIANO_CONTI.CSV"), readBytes(PERCORSO_RIEP_PIANO_CONTI_CSV())},
            {QStringLiteral("report.txt"), dumpReport(report::render(stampa)).toUtf8()}};
}
