// The beer types: degrees Plato and alcohol with their decimals, the days of each
// production phase typed into the grid, the schedule <id>.FPR, and a modified or
// deleted type's files under the id it keeps.

#include "masterdata/UTAB_TIPI_BIRRA.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QFile>
#include <QPushButton>

#include <cstring>
#include <functional>

namespace {

// The constructor seeds the tables, and googletest builds a new fixture for each test, so every
// test starts from the same state: ALE with id 1, 12,5 degrees and a schedule of 1,5 days, none
// and 7, and STOUT beside it.
class TipiBirra : public EditoriTabelle {
protected:
    TipiBirra() { semineTipiBirra(); }

    void tipiDalMenu(const std::function<void(TFTAB_TIPI_BIRRA&)>& utente) { usa(voce::TIPI_BIRRA, utente); }

    // Raw bytes rather than records, so a test can take a copy beforehand and show that a whole
    // file was left untouched.
    static QByteArray contenuto(const QString& file) { return readBytes(datiGen(file)); }
};

// Takes the first record by value: the days are overwritten in that copy alone, then memcmp covers
// every remaining byte, unused ones included. A schedule row must thus be a full copy of the
// phase's row.
bool stessiByteTranneGiorni(REC_TABELLA fase, const REC_TABELLA& originale)
{
    fase.DOUBL[0] = originale.DOUBL[0];
    return std::memcmp(&fase, &originale, sizeof fase) == 0;
}

TEST_F(TipiBirra, TheDaysTypedForEachPhaseAreStoredWithOneDecimalAndAPhaseOfNoDaysNotAtAll)
{
    tipiDalMenu([](TFTAB_TIPI_BIRRA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tipi di birra da produrre"));
        // Cells are addressed as column, row. The phases stand in rows 1 to 3, so three phases
        // make four rows.
        EXPECT_EQ(f.STGRID->rowCount(), 4);
        scriviEAvanti(f, QStringLiteral("weiss"));
        scriviEAvanti(f, QStringLiteral("12,37"));
        scriviEAvanti(f, QStringLiteral("5.2"));
        // A fatal assertion inside the lambda leaves only the lambda; the checks on the files
        // below still run.
        ASSERT_EQ(focusedControl(f), QStringLiteral("STGRID"));
        // One entry for each phase, Enter moving down a row. The second is zero, so its phase must
        // be missing from the schedule; after the third, Enter leaves the grid for the button.
        for (const char* giorni : {"1,5", "0,0", "3"}) {
            typeKeys(f, QString::fromLatin1(giorni));
            pressEnter(f);
        }
        EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        click(f.BCONF);
        EXPECT_EQ(f.STGRID->cell(1, 1), QString()) << "the form is emptied for the next type";
    });
    const auto tipi = righe(QStringLiteral("TIPIBIRRA.TAB"));
    ASSERT_EQ(tipi.size(), 3u);
    // The seeded types are two, so the new one is appended with id 3, which also names its
    // schedule 3.FPR.
    EXPECT_EQ(tipi[2].ID, 3);
    EXPECT_EQ(tipi[2].STR200.text().trimmed(), QStringLiteral("WEISS"));
    // The typed 12,37 is rounded to one decimal before it is stored. The comparison is exact, so
    // an unrounded value would fail.
    EXPECT_EQ(tipi[2].DOUBL[0], 12.4);
    EXPECT_EQ(tipi[2].DOUBL[1], 5.2);

    const auto fasi = righe(QStringLiteral("FASILAV.TAB"));
    const auto programma = righe(QStringLiteral("3.FPR"));
    ASSERT_EQ(programma.size(), 2u);
    EXPECT_EQ(programma[0].DOUBL[0], 1.5);
    EXPECT_TRUE(stessiByteTranneGiorni(programma[0], fasi[0])) << "the phase's row, its id included";
    // The second row belongs to the third phase: the zero phase leaves no gap, and the row is told
    // apart by the bytes copied from fasi[2].
    EXPECT_EQ(programma[1].DOUBL[0], 3.0);
    EXPECT_TRUE(stessiByteTranneGiorni(programma[1], fasi[2]));
}

// Any key in the grid counts as a change of the form.
TEST_F(TipiBirra, ADaysCellTakesNoCharacterOnceItHoldsMoreThanNine)
{
    tipiDalMenu([](TFTAB_TIPI_BIRRA& f) {
        scriviEAvanti(f, QStringLiteral("WEISS"));
        // Typing the name has already changed the form. The flag is set back here so that only the
        // keys in the grid can clear it.
        f.setUntouched(true);
        clickCell(*f.STGRID, 1, 2);
        typeKeys(f, QStringLiteral("123456789,99"));
        // After nine digits the cell does not yet hold more than nine characters, so the comma
        // enters as the tenth; both final nines are then refused.
        EXPECT_EQ(f.STGRID->cell(1, 2), QStringLiteral("123456789,"));
        EXPECT_FALSE(f.untouched());
    });
}

// ALE is not the type with the highest id: it keeps its id, so its recipe stays
// where it is, and its schedule is rewritten under the same id.
TEST_F(TipiBirra, AModifiedOlderTypeKeepsItsIdItsScheduleAndItsRecipe)
{
    const QByteArray ricetta = contenuto(QStringLiteral("1.RCT"));
    tipiDalMenu([](TFTAB_TIPI_BIRRA& f) {
        // Entering a name already in the table loads that type for modification. The empty second
        // cell shows a phase with no row in the schedule.
        scriviEAvanti(f, QStringLiteral("ALE"));
        EXPECT_TRUE(f.LMODCANC->isVisible());
        EXPECT_EQ(f.DOUBL1->text(), QStringLiteral("12,5"));
        EXPECT_EQ(f.STGRID->cell(1, 1), QStringLiteral("1,5"));
        EXPECT_EQ(f.STGRID->cell(1, 2), QString());
        EXPECT_EQ(f.STGRID->cell(1, 3), QStringLiteral("7"));
        f.STR200->setFocus();
        // Selecting everything makes the typed name replace the old one instead of being added to
        // it.
        f.STR200->selectAll();
        typeText(f.STR200, QStringLiteral("AMBER ALE"));
        click(f.BCONF);
    });
    const auto tipi = righe(QStringLiteral("TIPIBIRRA.TAB"));
    ASSERT_EQ(tipi.size(), 2u);
    EXPECT_EQ(tipi[0].STR200.text().trimmed(), QStringLiteral("AMBER ALE"));
    EXPECT_EQ(tipi[0].ID, 1);
    EXPECT_EQ(tipi[0].DOUBL[0], 12.5);
    EXPECT_EQ(contenuto(QStringLiteral("1.RCT")), ricetta);
    const auto programma = righe(QStringLiteral("1.FPR"));
    ASSERT_EQ(programma.size(), 2u);
    EXPECT_EQ(programma[0].DOUBL[0], 1.5);
    EXPECT_EQ(programma[1].DOUBL[0], 7.0);
    // Saving the type as a new one would have taken the next free id, 3, and left this file
    // behind.
    EXPECT_FALSE(QFile::exists(datiGen(QStringLiteral("3.FPR"))));
}

TEST_F(TipiBirra, ADeletedTypeLeavesItsScheduleAndItsRecipeEmpty)
{
    // The neighbour's schedule is kept for comparison, to show that the deletion reaches only the
    // files of id 1.
    const QByteArray altroProgramma = contenuto(QStringLiteral("2.FPR"));
    tipiDalMenu([](TFTAB_TIPI_BIRRA& f) {
        scriviEAvanti(f, QStringLiteral("ALE"));
        click(f.BCANCELLA);
        EXPECT_EQ(f.STGRID->cell(1, 3), QString());
    });
    const auto tipi = righe(QStringLiteral("TIPIBIRRA.TAB"));
    ASSERT_EQ(tipi.size(), 1u);
    EXPECT_EQ(tipi[0].STR200.text().trimmed(), QStringLiteral("STOUT"));
    // Existence is checked apart from the content: the schedule is emptied, not removed.
    EXPECT_TRUE(QFile::exists(datiGen(QStringLiteral("1.FPR"))));
    EXPECT_EQ(contenuto(QStringLiteral("1.FPR")), QByteArray());
    EXPECT_EQ(contenuto(QStringLiteral("1.RCT")), QByteArray());
    EXPECT_EQ(contenuto(QStringLiteral("2.FPR")), altroProgramma);
}

TEST_F(TipiBirra, ATypeCannotTakeTheNameOfAnother)
{
    const QByteArray tipi = contenuto(QStringLiteral("TIPIBIRRA.TAB"));
    const QByteArray programma = contenuto(QStringLiteral("1.FPR"));
    // The answer is queued before the form opens, because the message box appears while the click
    // on BCONF is still being handled.
    messaggi.answer(ui::Button::Ok);
    tipiDalMenu([](TFTAB_TIPI_BIRRA& f) {
        scriviEAvanti(f, QStringLiteral("ALE"));
        f.STR200->setFocus();
        f.STR200->selectAll();
        typeText(f.STR200, QStringLiteral("STOUT"));
        click(f.BCONF);
    });
    EXPECT_EQ(testiMessaggi(messaggi), QStringList{QStringLiteral("Già presente in tabella: STOUT")});
    // The refusal must come before anything is written, so both the table and ALE's schedule stay
    // identical byte for byte.
    EXPECT_EQ(contenuto(QStringLiteral("TIPIBIRRA.TAB")), tipi);
    EXPECT_EQ(contenuto(QStringLiteral("1.FPR")), programma);
}

} // namespace
