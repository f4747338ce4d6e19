// The further deposits: numbered 1 to 9999, each number held by one deposit,
// and a modified deposit keeps the record id that documents keep.

#include "masterdata/UTAB_ALTRI_DEPOSITI.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QPushButton>

#include <cstring>
#include <functional>

namespace {

// Exercises the deposit editor from its menu entry and compares the records it leaves on disk with
// expected ones, byte for byte. The builder here keeps the record id apart from the deposit number
// in INTER1, so a test can tell whether an edit preserved both. A new deposit starts from no
// seeded records, while the tests on existing ones call semina first. User actions run inside
// depositiDalMenu, and the file is checked once that returns.
REC_DITTA deposito(std::int32_t id, std::int32_t numero, const char* nome)
{
    return ditta(id, QString::fromLatin1(nome), [numero](REC_DITTA& d) { d.INTER1 = numero; });
}

class AltriDepositi : public EditoriTabelle {
protected:
    void depositiDalMenu(const std::function<void(TFTAB_ALTRI_DEPOSITI&)>& utente)
    {
        usa(voce::ALTRI_DEPOSITI, utente);
    }

    // The records stand in order of name, while their numbers run 5, 12, 7, so a file sorted by
    // number would fail the comparisons.
    void semina() { files::writeRecords(datiGen(magazzini), std::vector<REC_DITTA>{alfa, cantina, zeta}); }

    const QString magazzini = QStringLiteral("MAGAZZINI.TAB");
    const REC_DITTA alfa = deposito(1, 5, "Alfa");
    const REC_DITTA cantina = deposito(2, 12, "Cantina");
    const REC_DITTA zeta = deposito(3, 7, "Zeta");
};

bool stessoRecord(const REC_DITTA& a, const REC_DITTA& b)
{
    // Every byte counts, also those of fields the form does not show, so an expected record must
    // be built with the same helpers as the stored one.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(AltriDepositi, ANewDepositIsNumberedFromOneTo9999AndNamedWithACapital)
{
    depositiDalMenu([](TFTAB_ALTRI_DEPOSITI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Magazzini Conto Deposito o Altro "));
        // The object name is shorter than the member's name, and a lookup by object name has to
        // use this one.
        EXPECT_EQ(f.BABBANDONA->objectName(), QStringLiteral("BABBAN"));
        // The first two values lie just outside 1 to 9999, and the third is too large for a 32-bit
        // integer, so it must be refused rather than wrap into the range.
        for (const char* numero : {"0", "10000", "99999999999"}) {
            SCOPED_TRACE(numero);
            f.INTER1->clear();
            typeText(f.INTER1, QString::fromLatin1(numero));
            pressEnter(f);
            EXPECT_EQ(focusedControl(f), QStringLiteral("INTER1"));
        }
        f.INTER1->clear();
        BeepCounter beep;
        // The minus and the blank are each rejected with a beep, which leaves 12, the number
        // expected in the record below.
        typeText(f.INTER1, QStringLiteral("-1 2"));
        EXPECT_EQ(beep.count(), 2);
        pressEnter(f);
        scriviEAvanti(f, QStringLiteral("cantina nord"));
        EXPECT_EQ(f.RAGSOC->text(), QStringLiteral("Cantina nord"));
        scriviEAvanti(f, QStringLiteral("Via Roma 1"));
        // An accented initial is capitalised too, and the blank at the end is dropped.
        scriviEAvanti(f, QStringLiteral("èrba "));
        EXPECT_EQ(f.LOCALI->text(), QStringLiteral("Èrba"));
        scriviEAvanti(f, QStringLiteral("co"));
        // This text has 23 characters and the record keeps the first 20, so "sera" is stored as
        // "s".
        scriviEAvanti(f, QStringLiteral("031 123456 int. 22 sera"));
        scriviEAvanti(f, QStringLiteral("Consegne al mattino"));
        ASSERT_EQ(focusedControl(f), QStringLiteral("BCONF")) << "Enter leaves the notes";
        pressEnter(f);
    });
    const auto d = depositi();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(stessoRecord(d[0], ditta(1, QStringLiteral("Cantina nord"), [](REC_DITTA& r) {
        r.INTER1 = 12;
        r.DENOM2 = "Via Roma 1";
        r.LOCALI = QStringLiteral("Èrba");
        r.PROVIN = "CO";
        r.PARIVA = "031 123456 int. 22 s";
        r.ANNOTA = "Consegne al mattino";
    })));
}

TEST_F(AltriDepositi, ADepositNeedsAName)
{
    // The message comes twice, once on leaving the name with Enter and once on confirming.
    messaggi.answerTimes(2, ui::Button::Ok);
    depositiDalMenu([](TFTAB_ALTRI_DEPOSITI& f) {
        scriviEAvanti(f, QStringLiteral("3"));
        // A single blank counts as no name.
        scriviEAvanti(f, QStringLiteral(" "));
        EXPECT_EQ(focusedControl(f), QStringLiteral("RAGSOC"));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("RAGSOC"));
    });
    const QString obbligatoria = QStringLiteral("La Ragione sociale è obbligatoria");
    EXPECT_EQ(testiMessaggi(messaggi), (QStringList{obbligatoria, obbligatoria}));
    EXPECT_TRUE(depositi().empty());
}

TEST_F(AltriDepositi, AModifiedDepositKeepsItsIdInItsPlaceByName)
{
    semina();
    depositiDalMenu([](TFTAB_ALTRI_DEPOSITI& f) {
        // Typing a number already in use brings up its deposit for modification, and LMODCANC is
        // visible until the confirmation is done.
        scriviEAvanti(f, QStringLiteral("12"));
        EXPECT_TRUE(f.LMODCANC->isVisibleTo(&f));
        EXPECT_EQ(f.RAGSOC->text(), QStringLiteral("Cantina"));
        f.RAGSOC->selectAll();
        scriviEAvanti(f, QStringLiteral("bottega"));
        click(f.BCONF);
        EXPECT_FALSE(f.LMODCANC->isVisibleTo(&f));
    });
    const auto d = depositi();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(stessoRecord(d[0], alfa));
    // Only the name differs: id 2 and number 12 stay, and Bottega still sorts between Alfa and
    // Zeta.
    EXPECT_TRUE(stessoRecord(d[1], deposito(2, 12, "Bottega")));
    EXPECT_TRUE(stessoRecord(d[2], zeta));
}

// Two deposits of one number would share their stock files and journals.
TEST_F(AltriDepositi, ANumberAnotherDepositHoldsIsRefused)
{
    semina();
    const QByteArray prima = readBytes(datiGen(magazzini));
    messaggi.answer(ui::Button::Ok);
    depositiDalMenu([](TFTAB_ALTRI_DEPOSITI& f) {
        // Number 7 brings up Zeta, so the 12 typed next tries to give Zeta the number that Cantina
        // holds.
        scriviEAvanti(f, QStringLiteral("7"));
        f.INTER1->setFocus();
        f.INTER1->selectAll();
        scriviEAvanti(f, QStringLiteral("12"));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER1"));
    });
    EXPECT_EQ(testiMessaggi(messaggi), QStringList{QStringLiteral("Numero di magazzino già assegnato a: Cantina")});
    EXPECT_EQ(readBytes(datiGen(magazzini)), prima);
}

// The deletion holds the file's lock like every other writer: a marker left by a
// workstation that may still be writing is waited for.
TEST_F(AltriDepositi, TheDeletionWaitsForTheFilesLock)
{
    semina();
    // The lock marker is a file named like the data file with a "$" added, and it is given an old
    // time as if left behind.
    writeBytesFile(datiGen(magazzini) + QLatin1Char('$'), {});
    makeOld(datiGen(magazzini) + QLatin1Char('$'));
    // The answers are used in order: the Ok replies come first, for the waiting box, and the Yes
    // comes last.
    messaggi.answerTimes(6, ui::Button::Ok).answer(ui::Button::Yes);
    depositiDalMenu([](TFTAB_ALTRI_DEPOSITI& f) {
        scriviEAvanti(f, QStringLiteral("12"));
        click(f.BCANCELLA);
        EXPECT_TRUE(f.INTER1->text().isEmpty());
    });
    ASSERT_FALSE(messaggi.requests().empty());
    EXPECT_TRUE(messaggi.requests()[0].text.startsWith(QStringLiteral("ATTENDERE! IL FILE: ") + datiGen(magazzini)));
    // The deletion goes through in the end and removes Cantina alone, with its neighbours
    // unchanged.
    const auto d = depositi();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_TRUE(stessoRecord(d[0], alfa));
    EXPECT_TRUE(stessoRecord(d[1], zeta));
}

} // namespace
