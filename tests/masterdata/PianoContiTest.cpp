// The chart of accounts: groups with a whole code, categories whose code's
// integer part is a group of the same side, kept in order of description.

#include "masterdata/UTAB_PIANO_CONTI_CATEGORIA.h"
#include "masterdata/UTAB_PIANO_CONTI_GRUPPI.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <functional>

namespace {

// Compared word for word with the message shown, as is the next one. This one answers a code whose
// whole part belongs to the other side.
const QString MANCA_GRUPPO = QStringLiteral("La parte intera del codice non corrisponde ad alcun GRUPPO in memoria");
// Shown when the group is right but nothing follows it, as in "100".
const QString MANCA_CATEGORIA =
    QStringLiteral("La parte decimale che corrisponde alla categoria non è stata valorizzata");

// What tells costs from revenues: the word in the titles, the two menu actions and the two files.
// `nome` also ends the names of the generated tests, so it must be unique and made of characters
// that GoogleTest accepts there.
struct Lato {
    const char* nome;
    int gruppi;
    int categorie;
    const char* fileGruppi;
    const char* fileCategorie;
};

// Runs the same tests on both sides of the chart. Each side starts with one group, and that group
// doubles as the wrong one for the other side.
class PianoConti : public EditoriTabelle, public testing::WithParamInterface<Lato> {
protected:
    PianoConti()
    {
        // the same group code on the other side only
        scriviRighe(QStringLiteral("GR_COSTI.TAB"), {tabella(1, "Materie prime", "", "", {100})});
        scriviRighe(QStringLiteral("GR_RICAVI.TAB"), {tabella(1, "Vendite birra", "", "", {250})});
    }

    void gruppi(int azione, const std::function<void(TFTAB_PIANO_CONTI_GRUPPI&)>& utente) { usa(azione, utente); }

    void categorie(int azione, const std::function<void(TFTAB_PIANO_CONTI_CATEGORIA&)>& utente)
    {
        usa(azione, utente);
    }
};

// Types two groups in one visit to the form, out of alphabetical order, then compares the file
// with the seeded group and the two new ones sorted by description.
TEST_P(PianoConti, AGroupIsAWholeCodeFromOneAndTheGroupsGoInOrderOfDescription)
{
    const Lato& lato = GetParam();
    gruppi(lato.gruppi, [&](TFTAB_PIANO_CONTI_GRUPPI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Codici Gruppi piano dei conti %1").arg(lato.nome));
        EXPECT_EQ(f.LCODICE->text(), QStringLiteral("Codice gruppo piano dei conti %1").arg(lato.nome));
        // Must exist before the keys are typed, as it counts the refusals among them.
        BeepCounter beep;
        // Comma, minus and x are refused with a beep apiece, which makes three; 1 and 9 stay and
        // read 19.
        typeText(f.DOUBL1, QStringLiteral("1,-x9"));
        EXPECT_EQ(f.DOUBL1->text(), QStringLiteral("19"));
        EXPECT_EQ(beep.count(), 3);
        f.DOUBL1->clear();
        typeText(f.DOUBL1, QStringLiteral("0"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1")) << "no group 0";
        f.DOUBL1->clear();
        // The fourth digit does not go in: a group code has three at most.
        typeText(f.DOUBL1, QStringLiteral("3000"));
        EXPECT_EQ(f.DOUBL1->text(), QStringLiteral("300"));
        pressEnter(f);
        scriviEAvanti(f, QStringLiteral("Servizi"));
        pressEnter(f);
        // The form stays open and blank after a save, ready for the next group.
        scriviEAvanti(f, QStringLiteral("7"));
        scriviEAvanti(f, QStringLiteral("Acqua"));
        pressEnter(f);
    });
    QStringList scritte;
    for (const REC_TABELLA& r : righe(QString::fromLatin1(lato.fileGruppi)))
        scritte << QStringLiteral("%1 %2").arg(r.DOUBL[0]).arg(r.STR200.text().trimmed());
    // On the revenue side the order by description is 7 Acqua, 300 Servizi, 250 Vendite birra,
    // which is not the order of the codes. Sorting by code would therefore fail there.
    QStringList attese = {QStringLiteral("7 Acqua"), QStringLiteral("300 Servizi"),
                          lato.gruppi == voce::GRUPPI_COSTI ? QStringLiteral("100 Materie prime")
                                                           : QStringLiteral("250 Vendite birra")};
    // Compares what follows the first space, so the code in front plays no part: "100 Materie
    // prime" sorts as "Materie prime".
    std::sort(attese.begin(), attese.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char(' '), 1) < b.section(QLatin1Char(' '), 1);
    });
    EXPECT_EQ(scritte, attese);
}

// Tries a group of the other side, then a group without a fraction, then saves two valid
// categories and checks the stored rows.
TEST_P(PianoConti, ACategoryNeedsAGroupOfItsSideAndAFraction)
{
    const Lato& lato = GetParam();
    const bool costi = QString::fromLatin1(lato.nome) == QStringLiteral("COSTI");
    const QString gruppo = costi ? QStringLiteral("100") : QStringLiteral("250");
    const QString altroGruppo = costi ? QStringLiteral("250") : QStringLiteral("100");
    const QString descrizioneGruppo = costi ? QStringLiteral("Materie prime") : QStringLiteral("Vendite birra");
    // One answer for each of the two refusals below, given in advance because the messages appear
    // while the keys are being typed.
    messaggi.answerTimes(2, ui::Button::Ok);
    categorie(lato.categorie, [&](TFTAB_PIANO_CONTI_CATEGORIA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Codici Categorie piano dei conti %1").arg(lato.nome));
        // For costs this is 250,0001: group 250 exists, but among the revenues, so the code is
        // refused and the focus stays on it.
        typeText(f.DOUBL1, altroGruppo + QStringLiteral(",0001"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        f.DOUBL1->clear();
        typeText(f.DOUBL1, gruppo);
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        f.DOUBL1->clear();
        // The comma ends the whole part, so the group can be looked up before the fraction is
        // typed.
        typeText(f.DOUBL1, gruppo + QStringLiteral(","));
        EXPECT_EQ(f.STR240->text(), gruppo + QStringLiteral(" - ") + descrizioneGruppo) << "shown at the comma";
        // Added to what the field already holds, giving 100,0001 for costs.
        typeText(f.DOUBL1, QStringLiteral("0001"));
        pressEnter(f);
        EXPECT_EQ(f.DOUBL1->text(), gruppo + QStringLiteral(",0001"));
        scriviEAvanti(f, QStringLiteral("Malto d'orzo"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("RINTERI1"));
        chooseOption(*f.RINTERI1, 2);
        EXPECT_EQ(focusedControl(f), QStringLiteral("RINTERI2")) << "a click on a choice moves on";
        chooseOption(*f.RINTERI2, 1);
        ASSERT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        pressEnter(f);

        // Saving has cleared the form, so the second code is typed without emptying the field
        // first.
        typeText(f.DOUBL1, gruppo + QStringLiteral(",1"));
        pressEnter(f);
        scriviEAvanti(f, QStringLiteral("Luppolo"));
        chooseOption(*f.RINTERI1, 0);
        chooseOption(*f.RINTERI2, 0);
        pressEnter(f);
    });
    EXPECT_EQ(testiMessaggi(messaggi), (QStringList{MANCA_GRUPPO, MANCA_CATEGORIA}));
    // Luppolo was entered second but comes first in the file.
    const auto r = righe(QString::fromLatin1(lato.fileCategorie));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].STR200.text().trimmed(), QStringLiteral("Luppolo")) << "in order of description";
    // 0,1 has no exact binary form, so the sum worked out here may differ from the stored number
    // in its last digits; hence the tolerance.
    EXPECT_NEAR(r[0].DOUBL[0], gruppo.toDouble() + 0.1, 1e-9);
    EXPECT_EQ(r[0].INTERI[0], 0) << "Conto economico";
    EXPECT_EQ(r[0].INTERI[1], 0) << "Dare";
    EXPECT_EQ(r[1].DOUBL[0], gruppo.toDouble() + 0.0001);
    EXPECT_EQ(r[1].STR240.text().trimmed(), gruppo + QStringLiteral(" - ") + descrizioneGruppo);
    // The position of the chosen button is stored as it is: the third choice gives 2 and, in the
    // next field, the second gives 1.
    EXPECT_EQ(r[1].INTERI[0], 2) << "Passività";
    EXPECT_EQ(r[1].INTERI[1], 1) << "Avere";
}

INSTANTIATE_TEST_SUITE_P(Lati, PianoConti,
                         testing::Values(Lato{"COSTI", voce::GRUPPI_COSTI, voce::CATEGORIE_COSTI, "GR_COSTI.TAB",
                                              "CAT_COSTI.TAB"},
                                         Lato{"RICAVI", voce::GRUPPI_RICAVI, voce::CATEGORIE_RICAVI, "GR_RICAVI.TAB",
                                              "CAT_RICAVI.TAB"}),
                         [](const testing::TestParamInfo<Lato>& info) { return std::string(info.param.nome); });

// Borrows the groups and helpers of PianoConti for tests on the cost side alone. TEST_F supplies
// no parameter, so GetParam must not be called in them.
class Categorie : public PianoConti {};

// The class is offered as the balance reads it: a category stored by the former
// editor with 1 ("Attività" there) shows as an asset, 0 as an income-statement
// account, for the user to correct.
TEST_F(Categorie, AStoredClassShowsAsTheBalanceReadsIt)
{
    // Two rows that differ in class, 0 and 1, so that the button selected for one cannot pass for
    // the other's.
    scriviRighe(QStringLiteral("CAT_COSTI.TAB"),
                {tabella(1, "Malto", "100 - Materie prime", "", {100.0001}, [](REC_TABELLA& r) { r.INTERI[0] = 0; }),
                 tabella(2, "Cantina", "100 - Materie prime", "", {100.0002}, [](REC_TABELLA& r) { r.INTERI[0] = 1; })});
    categorie(voce::CATEGORIE_COSTI, [](TFTAB_PIANO_CONTI_CATEGORIA& f) {
        // The order of the buttons is part of the file format, because a button's position is the
        // number stored.
        EXPECT_EQ(f.RINTERI1->button(0)->text(), QStringLiteral("Conto economico"));
        EXPECT_EQ(f.RINTERI1->button(1)->text(), QStringLiteral("Attività"));
        EXPECT_EQ(f.RINTERI1->button(2)->text(), QStringLiteral("Passività"));
        // Leaving the code field with a code already in the table loads that category.
        scriviEAvanti(f, QStringLiteral("100,0002"));
        EXPECT_EQ(f.STR200->text(), QStringLiteral("Cantina"));
        EXPECT_EQ(f.RINTERI1->itemIndex(), 1);
        // Empties the form, so that the next code looks up another category instead of renaming
        // Cantina.
        click(f.BSVUOTA);
        scriviEAvanti(f, QStringLiteral("100,0001"));
        EXPECT_EQ(f.RINTERI1->itemIndex(), 0);
    });
}

// Loads Cantina, changes its code to Malto's and confirms: the form must refuse and leave the
// table as it was.
TEST_F(Categorie, ACategoryCannotTakeTheCodeOfAnother)
{
    scriviRighe(QStringLiteral("CAT_COSTI.TAB"),
                {tabella(1, "Malto", "100 - Materie prime", "", {100.0001}),
                 tabella(2, "Cantina", "100 - Materie prime", "", {100.0002})});
    const QByteArray prima = readBytes(datiGen(QStringLiteral("CAT_COSTI.TAB")));
    messaggi.answer(ui::Button::Ok);
    categorie(voce::CATEGORIE_COSTI, [](TFTAB_PIANO_CONTI_CATEGORIA& f) {
        scriviEAvanti(f, QStringLiteral("100,0002"));
        // Back to the code without BSVUOTA, so the form still holds Cantina and the new code
        // counts as a change to it.
        f.DOUBL1->setFocus();
        f.DOUBL1->clear();
        scriviEAvanti(f, QStringLiteral("100,0001"));
        click(f.BCONF);
    });
    EXPECT_EQ(testiMessaggi(messaggi), QStringList{QStringLiteral("Già presente in tabella: 100,0001")});
    // Comparing bytes also rules out a rewrite that merely reorders the rows.
    EXPECT_EQ(readBytes(datiGen(QStringLiteral("CAT_COSTI.TAB"))), prima);
}

} // namespace
