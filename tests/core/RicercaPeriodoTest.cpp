/*
 * Runs a period search form the way a user would, then checks its dates, focus, file button, CSV
 * and previews. A small search form logs the years it is given and writes one CSV row for each; a
 * variant changes only its settings and where the focus lands after a run. The fixture queues the
 * user's steps and the closing of the expected previews first, and only then shows the form
 * modally, because that call returns only once the form is closed. Each test makes its checks
 * inside the queued steps, while the form is open, or on files and counters afterwards.
 */
#include "core/URICERCA_PERIODO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/DayCount.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/report/ReportCanvas.h"
#include "platform/shell/Shell.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <type_traits>

namespace {

// The smallest report a search can return: one line of text, enough for a preview to open.
class Pagina : public report::ReportJob {
public:
    QPageLayout::Orientation orientation() const override { return QPageLayout::Portrait; }
    void draw(report::ReportCanvas& canvas) override { canvas.drawText(10, 10, QStringLiteral("Ricerca")); }
};

// A search with one filter field, whose rows are the years it went through.
class TFRICERCA_PROVA : public TFRICERCA_PERIODO {
public:
    TFRICERCA_PROVA()
        : TFRICERCA_PROVA({QStringLiteral("FRICERCA_PROVA"), QStringLiteral("Ricerca di prova"),
                           QStringLiteral("RIC_PROVA.CSV")})
    {
    }

    ui::TextEdit* CODICE;
    // Holds the years of the latest run that did not fail, since each such run clears it first.
    std::vector<int> anni;
    int ricerche = 0;
    bool guasto = false;

protected:
    std::unique_ptr<report::ReportJob> cerca(const Periodo& periodo, FileCsv& csv) override
    {
        // Counted before the possible throw, so a failed run counts too: one failure and one
        // success give 2.
        ++ricerche;
        if (guasto)
            throw files::FileError(QStringLiteral("MOV2026.DAT"), QStringLiteral("read"), EIO);
        anni.clear();
        // The second argument becomes a row of its own under the column names.
        csv.intestazione({QStringLiteral("Anno"), QStringLiteral("Codice")}, QStringLiteral(" ;;"));
        PER_OGNI_ANNO(periodo, [&](int anno) {
            anni.push_back(anno);
            csv.intero(anno).testo(CODICE->text()).fineRiga();
        });
        return std::make_unique<Pagina>();
    }
    void azzera() override { CODICE->clear(); }
    QWidget* primoCampo() const override { return CODICE; }

    // Takes the settings as a parameter so that a derived search can pass its own; the public
    // constructor delegates here, and CODICE is created in one place.
    explicit TFRICERCA_PROVA(Impostazioni impostazioni)
        : TFRICERCA_PERIODO(std::move(impostazioni))
    {
        CODICE = filtri().text("CODICE", QStringLiteral("Codice"), 120, 20, ui::TextCase::Upper);
    }
};

// The same search offering its file only for the search just made, and waiting
// on BABBANDONA after a run.
class TFRICERCA_ATTESA : public TFRICERCA_PROVA {
public:
    TFRICERCA_ATTESA()
        : TFRICERCA_PROVA({.nomeForm = QStringLiteral("FRICERCA_ATTESA"),
                           .titolo = QStringLiteral("Ricerca che attende"),
                           .nomeCsv = QStringLiteral("RIC_PROVA.CSV"),
                           .apriNascostoSulleDate = true})
    {
    }

protected:
    void dopoRicerca() override { BABBANDONA->setFocus(); }
};

class RicercaPeriodo : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the forms go while the temporary folder
    // and the dialog script still exist.
    ~RicercaPeriodo() override { ui::destroyForms(); }

    // Shows the search, lets the user act, and closes it; the previews the user
    // sees meanwhile are counted and closed.
    template <class F = TFRICERCA_PROVA>
    void usa(const std::type_identity_t<std::function<void(F&)>>& utente, int previste = 0)
    {
        // Queued before the form is shown, because showModal blocks and nothing after it could act
        // on the open form.
        forms.then<F>([&](F& f) {
            activate(f);
            utente(f);
            // Ends the modal loop; without it showModal would not return.
            f.reject();
        });
        closePreviews(forms, previste, &anteprime);
        ui::Form::instance<F>().showModal();
    }

    // Adds up over all the calls of usa in one test; it is not reset between them.
    int anteprime = 0;

    TempFolder cartella;
    DialogScript forms;
};

} // namespace

TEST_F(RicercaPeriodo, OpensOnThisYearUpToTodayWithTheFieldsFirst)
{
    usa([&](TFRICERCA_PROVA& f) {
        const QDate oggi = QDate::currentDate();
        EXPECT_EQ(f.DALLADATA->dayCount(), giorno(oggi.year(), 1, 1));
        EXPECT_EQ(f.ALLADATA->dayCount(), files::dayCountFromDate(oggi));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ") + f.percorsoCsv());
        EXPECT_FALSE(f.BAPRI->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        // Each Enter moves one step, which fixes the order CODICE, DALLADATA, ALLADATA, BCONF.
        for (const char* atteso : {"DALLADATA", "ALLADATA", "BCONF"}) {
            pressEnter(f);
            EXPECT_EQ(focusedControl(f), QLatin1String(atteso));
        }
    });
}

TEST_F(RicercaPeriodo, AnUnreadableOrReversedPeriodRunsNoSearch)
{
    struct Caso {
        const char* nome;
        std::function<void(TFRICERCA_PROVA&)> date;
    };
    const Caso casi[] = {
        {"no start", [](TFRICERCA_PROVA& f) { f.DALLADATA->clear(); }},
        {"no end", [](TFRICERCA_PROVA& f) { f.ALLADATA->clear(); }},
        {"end before start",
         [](TFRICERCA_PROVA& f) {
             // Reversed by a single day, the smallest period that must be refused.
             f.DALLADATA->setDayCount(giorno(2026, 3, 2));
             f.ALLADATA->setDayCount(giorno(2026, 3, 1));
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        usa([&](TFRICERCA_PROVA& f) {
            c.date(f);
            click(f.BCONF);
            EXPECT_EQ(f.ricerche, 0);
            // The focus goes to the start date even when the end date is the one missing.
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        });
        EXPECT_FALSE(files::fileExists(files::joinPath(CARTELLA_TEMP, QStringLiteral("RIC_PROVA.CSV"))));
    }
}

TEST_F(RicercaPeriodo, ASearchWritesItsCsvShowsItsReportAndOffersTheFile)
{
    usa([&](TFRICERCA_PROVA& f) {
        typeText(f.CODICE, QStringLiteral("b12"));
        // The period touches three years, 2000 by its last day only, yet the years expected are
        // 2001 and 2002.
        f.DALLADATA->setDayCount(giorno(2000, 12, 31));
        f.ALLADATA->setDayCount(giorno(2002, 1, 2));
        click(f.BCONF);
        EXPECT_EQ(f.ricerche, 1);
        EXPECT_EQ(f.anni, (std::vector<int>{2001, 2002})) << "a year the program does not manage is skipped";
        EXPECT_EQ(f.periodo().dal, giorno(2000, 12, 31));
        EXPECT_TRUE(f.periodo().contiene(giorno(2002, 1, 2) + 0.5)) << "the last day whole";
        EXPECT_TRUE(f.BAPRI->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
    }, 1);
    EXPECT_EQ(anteprime, 1);
    // Comparing bytes also pins the CRLF line ends, the semicolon after the last field and the
    // typed b12 stored in upper case.
    EXPECT_EQ(readBytes(files::joinPath(CARTELLA_TEMP, QStringLiteral("RIC_PROVA.CSV"))),
              QByteArray("Anno;Codice;\r\n ;;\r\n2001;B12;\r\n2002;B12;\r\n"));
}

TEST_F(RicercaPeriodo, AFileThatFailsShowsTheErrorBoxAndTheNextSearchRuns)
{
    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    usa([&](TFRICERCA_PROVA& f) {
        f.guasto = true;
        click(f.BCONF);
        EXPECT_FALSE(f.BAPRI->isVisible());
        f.guasto = false;
        f.BCONF->setFocus();
        // Only this second run gets as far as a preview, hence the single one announced to usa.
        click(f.BCONF);
        EXPECT_EQ(f.ricerche, 2);
        EXPECT_TRUE(f.BAPRI->isVisible());
    }, 1);
    ASSERT_EQ(messaggi.requests().size(), 1u);
    EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
}

// A search that waits for something else after a run takes the focus there; once
// the file was opened the focus is back on its first field.
TEST_F(RicercaPeriodo, ASearchThatWaitsElsewhereTakesTheFocusThereAfterARun)
{
    QStringList aperti;
    // The hook records the path instead of opening it. It captures a local list by reference, so
    // the previous hook must be put back before the test ends.
    const auto prima = shell::setOpenHook([&](const QString& documento) {
        aperti << documento;
        return true;
    });
    // The form is named because type_identity_t keeps it from being deduced from the lambda; a
    // plain usa runs TFRICERCA_PROVA.
    usa<TFRICERCA_ATTESA>([&](TFRICERCA_ATTESA& f) {
        click(f.BCONF);
        EXPECT_TRUE(f.BAPRI->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("BABBANDONA"));
        click(f.BAPRI);
        EXPECT_FALSE(f.BAPRI->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
    }, 1);
    shell::setOpenHook(prima);
    EXPECT_EQ(aperti, QStringList{files::joinPath(CARTELLA_TEMP, QStringLiteral("RIC_PROVA.CSV"))});
}

// Offered only for the search just made, the file is withdrawn as either date is
// entered or left; otherwise it stays offered there.
TEST_F(RicercaPeriodo, TheFileOfferedOnlyForTheSearchJustMadeGoesAsADateIsEnteredOrLeft)
{
    struct Caso {
        const char* nome;
        std::function<void(TFRICERCA_PROVA&)> passo;
    };
    const Caso casi[] = {
        {"DALLADATA entered", [](TFRICERCA_PROVA& f) { f.DALLADATA->setFocus(); }},
        {"ALLADATA entered", [](TFRICERCA_PROVA& f) { f.ALLADATA->setFocus(); }},
        {"DALLADATA left",
         [](TFRICERCA_PROVA& f) {
             f.DALLADATA->setFocus();
             // Entering the date has already hidden the button, so it is shown again to test
             // leaving on its own.
             f.BAPRI->show();
             f.CODICE->setFocus();
         }},
        {"ALLADATA left",
         [](TFRICERCA_PROVA& f) {
             f.ALLADATA->setFocus();
             f.BAPRI->show();
             f.CODICE->setFocus();
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        usa<TFRICERCA_ATTESA>([&](TFRICERCA_ATTESA& f) {
            click(f.BCONF);
            ASSERT_TRUE(f.BAPRI->isVisible());
            c.passo(f);
            EXPECT_FALSE(f.BAPRI->isVisible());
        }, 1);
        // The same step on the form without apriNascostoSulleDate: the button must stay, so the
        // setting alone makes the difference.
        usa([&](TFRICERCA_PROVA& f) {
            click(f.BCONF);
            ASSERT_TRUE(f.BAPRI->isVisible());
            c.passo(f);
            EXPECT_TRUE(f.BAPRI->isVisible());
        }, 1);
    }
    // Four cases, each with one search on both forms: 4 x 2 = 8 previews.
    EXPECT_EQ(anteprime, 8);
}
