// The operating seats on page 3 of the party editor: numbered by their position,
// each write giving the seat the highest id + 1 and a copy of the legal seat, a
// number beyond the seats appending, a deletion moving the later seats up with
// their ids, one default destination at most, "Incolla", and a seat without a
// name refused.

#include "masterdata/UKIT_DITTE.h"
#include "masterdata/UTAB_DITTE.h"
#include "core/ULISTVIEW.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/Ditte.h"
#include "tests/support/Keyboard.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

class SediOperative : public EditoreDitte {};

// The user types the number and the name of a seat, ticks it as the default
// destination when asked, and adds it.
void aggiungi(TFTAB_DITTE& f, const QString& numero, const QString& nome, bool destinatario = false)
{
    scrivi(f.NDETT, numero);
    scrivi(f.ORAGSOC, nome);
    if (destinatario)
        tick(*f.INTER1);
    click(f.BCONFdett);
}

// The seats of the work file: name (trimmed) and id, in their order.
std::vector<std::pair<QString, std::int32_t>> sedi()
{
    std::vector<std::pair<QString, std::int32_t>> elenco;
    for (const REC_SEDE& s : sediInModifica())
        elenco.emplace_back(s.RAGSOC.text().trimmed(), s.ID);
    return elenco;
}

using Sedi = std::vector<std::pair<QString, std::int32_t>>;

TEST_F(SediOperative, ADeletedSeatMovesTheLaterOnesUpWithTheirIds)
{
    nuovaDitta([&](TFTAB_DITTE& f) {
        finoAlleSedi(f, {}, societaItaliana());
        EXPECT_EQ(f.NDETT->text(), QStringLiteral("1"));
        aggiungi(f, QStringLiteral("1"), QStringLiteral("Asti"));
        aggiungi(f, QStringLiteral("2"), QStringLiteral("Bra"));
        aggiungi(f, QStringLiteral("3"), QStringLiteral("Cuneo"));
        EXPECT_EQ(sedi(), (Sedi{{"Asti", 1}, {"Bra", 2}, {"Cuneo", 3}}));
        EXPECT_EQ(f.NDETT->text(), QStringLiteral("4"));
        EXPECT_FALSE(f.BCADE->isVisible());

        scrivi(f.NDETT, QStringLiteral("2"));
        pressEnter(f);
        EXPECT_EQ(f.ORAGSOC->text(), QStringLiteral("Bra"));
        ASSERT_TRUE(f.BCADE->isVisible());
        click(f.BCADE);
        EXPECT_EQ(sedi(), (Sedi{{"Asti", 1}, {"Cuneo", 3}}));
        EXPECT_EQ(f.NDETT->text(), QStringLiteral("3"));
        EXPECT_EQ(f.ORAGSOC->text(), QString());
        EXPECT_EQ(focusedControl(f), QStringLiteral("NDETT"));

        // Cuneo, chosen from the list by its id, is number 2 now.
        forms.then<TFLISTVIEW>(pickRecord(3));
        click(f.BSEDI);
        EXPECT_EQ(f.NDETT->text(), QStringLiteral("2"));
        EXPECT_EQ(f.ORAGSOC->text(), QStringLiteral("Cuneo"));
        EXPECT_TRUE(f.BCADE->isVisible());
        conferma(f);
    });
    ASSERT_EQ(indice().size(), 1u);
    const auto salvate = sediOperative(indice()[0].ID);
    ASSERT_EQ(salvate.size(), 2u);
    EXPECT_EQ(salvate[1].ID, 3);
    EXPECT_EQ(salvate[1].RAGSOC.text().trimmed(), QStringLiteral("Cuneo"));
    EXPECT_TRUE(sediInModifica().empty());
}

// A rewritten seat keeps its place and takes the highest id + 1; a number beyond
// the seats appends.
TEST_F(SediOperative, ANumberBeyondTheSeatsAppendsAndARewriteTakesANewId)
{
    nuovaDitta([&](TFTAB_DITTE& f) {
        finoAlleSedi(f, {}, societaItaliana());
        aggiungi(f, QStringLiteral("1"), QStringLiteral("Asti"));
        aggiungi(f, QStringLiteral("2"), QStringLiteral("Bra"));
        aggiungi(f, QStringLiteral("9"), QStringLiteral("cuneo"));
        EXPECT_EQ(sedi(), (Sedi{{"Asti", 1}, {"Bra", 2}, {"Cuneo", 3}}));
        scrivi(f.NDETT, QStringLiteral("1"));
        scrivi(f.OINDIRI, QStringLiteral("Via Nuova"));
        EXPECT_EQ(f.ORAGSOC->text(), QStringLiteral("Asti")) << "leaving the number loaded the seat";
        click(f.BCONFdett);
        EXPECT_EQ(sedi(), (Sedi{{"Asti", 4}, {"Bra", 2}, {"Cuneo", 3}}));
        EXPECT_EQ(sediInModifica()[0].INDIRI.text().trimmed(), QStringLiteral("Via Nuova"));
    });
}

TEST_F(SediOperative, OneSeatAtMostIsTheDefaultDestination)
{
    nuovaDitta([&](TFTAB_DITTE& f) {
        finoAlleSedi(f, {}, societaItaliana());
        aggiungi(f, QStringLiteral("1"), QStringLiteral("Asti"), true);
        aggiungi(f, QStringLiteral("2"), QStringLiteral("Bra"));
        aggiungi(f, QStringLiteral("3"), QStringLiteral("Cuneo"), true);
        std::vector<std::int32_t> destinatari;
        for (const REC_SEDE& s : sediInModifica())
            destinatari.push_back(s.INTER1);
        EXPECT_EQ(destinatari, (std::vector<std::int32_t>{0, 0, 1}));

        scrivi(f.NDETT, QStringLiteral("3"));
        pressEnter(f);
        ASSERT_TRUE(f.INTER1->isChecked());
        tick(*f.INTER1);
        click(f.BCONFdett);
        destinatari.clear();
        for (const REC_SEDE& s : sediInModifica())
            destinatari.push_back(s.INTER1);
        EXPECT_EQ(destinatari, (std::vector<std::int32_t>{0, 0, 0}));
    });
}

// "Incolla" brings the legal seat onto the page; the seat written carries the
// legal seat's other data as the checks built them, every text filled with blanks.
TEST_F(SediOperative, ASeatCopiesTheLegalSeatAndNeedsAName)
{
    messaggi.allowUnscripted();
    nuovaDitta([&](TFTAB_DITTE& f) {
        finoAlleSedi(f, {}, con(societaItaliana(), {{"CODELE", QStringLiteral("ABC1234")}}));
        scrivi(f.ORAGSOC, QString());
        click(f.BCONFdett);
        EXPECT_EQ(testiMessaggi(messaggi), QStringList{QStringLiteral("Campo obbligatorio")});
        EXPECT_EQ(focusedControl(f), QStringLiteral("ORAGSOC"));
        EXPECT_TRUE(sediInModifica().empty());

        click(f.BCOPIA);
        EXPECT_EQ(f.ORAGSOC->text(), QStringLiteral("Birreria rossi"));
        EXPECT_EQ(f.OLOCALI->text(), QStringLiteral("Asti"));
        EXPECT_EQ(f.ONAZION->text(), QStringLiteral("IT"));
        click(f.BCONFdett);
    });
    const auto scritte = sediInModifica();
    ASSERT_EQ(scritte.size(), 1u);
    const REC_SEDE& s = scritte[0];
    EXPECT_EQ(s.INDIRI.bytes(), std::string("Via Roma").append(52, ' '));
    EXPECT_EQ(s.PARIVA.bytes(), std::string("01234567897").append(9, ' '));
    EXPECT_EQ(s.CODELE.bytes(), std::string("ABC1234   "));
    EXPECT_EQ(s.LISEAN.text().trimmed(), QStringLiteral("BAR"));
    EXPECT_EQ(s.TPAGAM.text(), QStringLiteral("MP05"));
    EXPECT_EQ(s.TIPOSO, 1);
    EXPECT_EQ(s.E_MAIL.bytes(), std::string(120, ' '));
}

} // namespace
