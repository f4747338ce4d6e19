// The VAT rates: a rate of zero carries the nature of the operation, chosen from
// the natures table; any other rate carries none.

#include "masterdata/UTAB_ALIQUOTE_IVA.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/UserActions.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>

#include <functional>

namespace {

// Drives the VAT rate editor as a user would and checks the rows it leaves on disk. The fixture
// writes two natures before a test begins, so the form finds them when it opens. Each test hands
// its keystrokes and clicks to aliquote, which runs them on the open form, and afterwards reads
// the rates file back. A nature counts only as a chosen list item, not as text that merely stands
// in the box.
class AliquoteIva : public EditoriTabelle {
protected:
    AliquoteIva()
    {
        scriviRighe(QStringLiteral("NATURA.TAB"),
                    {tabella(1, "N2.2", "Non soggette - altri casi"), tabella(2, "N4", "Esenti")});
    }

    void aliquote(const std::function<void(TFTAB_ALIQUOTE_IVA&)>& utente) { usa(voce::ALIQUOTE_IVA, utente); }

    const QString aliqiva = QStringLiteral("ALIQIVA.TAB");
};

TEST_F(AliquoteIva, AZeroRateIsWrittenOnlyWithANatureAndKeepsItsWholeItem)
{
    aliquote([&](TFTAB_ALIQUOTE_IVA& f) {
        ASSERT_EQ(f.CNATURA->count(), 2);
        EXPECT_EQ(f.CNATURA->itemText(0), QStringLiteral("N2.2 - Non soggette - altri casi"));
        scriviEAvanti(f, QStringLiteral("ns"));
        scriviEAvanti(f, QStringLiteral("0"));
        scriviEAvanti(f, QStringLiteral("Art. 7-ter DPR 633/72"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CNATURA"));
        EXPECT_TRUE(f.CNATURA->view()->isVisible()) << "a zero rate opens the natures";
        f.CNATURA->hidePopup();
        // N4 is only the code of the second item, whose whole text is "N4 - Esenti", so no item is
        // chosen and the confirmation must write nothing.
        typeText(f.CNATURA, QStringLiteral("N4"));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CNATURA")) << "a typed text is no nature chosen";
        EXPECT_TRUE(righe(aliqiva).empty());

        chooseItem(*f.CNATURA, 0);
        click(f.BCONF);
    });
    const auto r = righe(aliqiva);
    ASSERT_EQ(r.size(), 1u);
    // The code was typed as "ns" and is stored in capitals.
    EXPECT_EQ(r[0].STR200.text().trimmed(), QStringLiteral("NS"));
    EXPECT_EQ(r[0].DOUBL[0], 0);
    EXPECT_EQ(r[0].STR240.text().trimmed(), QStringLiteral("Art. 7-ter DPR 633/72"));
    EXPECT_EQ(r[0].STR250.text().trimmed(), QStringLiteral("N2.2 - Non soggette - altri casi"));
}

TEST_F(AliquoteIva, ARateAboveZeroSkipsTheNaturesAndClearsTheOneShown)
{
    // The stored text matches the second item letter for letter, code, dash and description, which
    // is why the form can select index 1.
    scriviRighe(aliqiva, {tabella(1, "ES", "Esente", "N4 - Esenti")});
    aliquote([&](TFTAB_ALIQUOTE_IVA& f) {
        scriviEAvanti(f, QStringLiteral("ES"));
        EXPECT_EQ(f.DOUBL1->text(), QStringLiteral("0"));
        EXPECT_EQ(f.CNATURA->currentText(), QStringLiteral("N4 - Esenti"));
        EXPECT_EQ(f.CNATURA->currentIndex(), 1);
        // Selecting the 0 makes the typed 22 replace it instead of joining it.
        f.DOUBL1->selectAll();
        scriviEAvanti(f, QStringLiteral("22"));
        EXPECT_TRUE(f.CNATURA->currentText().isEmpty()) << "cleared when the rate is left";
        // Nothing is typed here: the description stays as it is and only the focus moves on.
        scriviEAvanti(f, QString());
        EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF")) << "the natures are skipped";
        pressEnter(f);
    });
    const auto r = righe(aliqiva);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].DOUBL[0], 22);
    EXPECT_TRUE(r[0].STR250.text().trimmed().isEmpty());
}

// The nature stored with a rate is its item's text at the time; once the nature's
// description changes, the rate shows the old text but no item is chosen.
TEST_F(AliquoteIva, ANatureTextNoLongerInTheListMustBeChosenAnew)
{
    // The list offers "N4 - Esenti", so the extra "art. 10" leaves the index at -1 although the
    // box shows the text.
    scriviRighe(aliqiva, {tabella(1, "ES", "Esente", "N4 - Esenti art. 10")});
    const QByteArray prima = readBytes(datiGen(aliqiva));
    aliquote([&](TFTAB_ALIQUOTE_IVA& f) {
        scriviEAvanti(f, QStringLiteral("ES"));
        EXPECT_EQ(f.CNATURA->currentText(), QStringLiteral("N4 - Esenti art. 10"));
        EXPECT_EQ(f.CNATURA->currentIndex(), -1);
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CNATURA"));
        f.CNATURA->hidePopup();
    });
    // Comparing the bytes shows that the refused confirmation did not touch the stored rate.
    EXPECT_EQ(readBytes(datiGen(aliqiva)), prima);
}

} // namespace
