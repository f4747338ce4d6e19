// The recipes: every raw material listed with its dose, the recipe <id>.RCT
// rewritten whole with the rows as they were saved, the doses kept while the same
// type is chosen again and dropped for another, and a name that is no beer type.

#include "masterdata/UTAB_RICETTE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UTAB_TIPI_BIRRA.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QFile>
#include <QPushButton>

#include <cstring>
#include <functional>

namespace {

REC_ARTICOLO materiaPrima(std::int32_t id, const char* codice, const char* descrizione, const char* unita,
                          double dose = 0, std::int32_t classe = TIPO_ARTICOLO::MP)
{
    return articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& a) {
        a.TIPO_ARTICOLO = classe;
        a.DESCRIZIONE = QString::fromLatin1(descrizione);
        a.UNITA_MISURA = QString::fromLatin1(unita);
        a.QUANTITA = dose;
    });
}

// Three raw materials and a bottle, in code order; the stock left in LIEVITO's
// record is no dose. ALE (id 1) has a recipe of MALTO, saved while it was
// described otherwise, LUPPOLO and ZUCCHERO, no longer a raw material; STOUT
// (id 2) has none.
void semineRicette()
{
    semineTipiBirra();
    files::writeRecords(datiGen(QStringLiteral("CODIFICHE.TAB")),
                        std::vector<REC_ARTICOLO>{materiaPrima(5, "BOTTIGLIA", "BOTTIGLIA 33 CL", "PZ", 0, 1),
                                                  materiaPrima(2, "LIEVITO", "LIEVITO SECCO", "GR", 7),
                                                  materiaPrima(3, "LUPPOLO", "LUPPOLO CASCADE", "KG"),
                                                  materiaPrima(1, "MALTO", "MALTO PILS", "KG")});
    files::writeRecords(PERCORSO_RICETTA_TIPO_BIRRA(1),
                        std::vector<REC_ARTICOLO>{materiaPrima(3, "LUPPOLO", "LUPPOLO CASCADE", "KG", 1.5),
                                                  materiaPrima(1, "MALTO", "MALTO PILS 2023", "KG", 200),
                                                  materiaPrima(4, "ZUCCHERO", "ZUCCHERO CANDITO", "KG", 3)});
    QFile::remove(PERCORSO_RICETTA_TIPO_BIRRA(2));
}

std::vector<REC_ARTICOLO> ricetta(std::int32_t id)
{
    return files::readRecords<REC_ARTICOLO>(PERCORSO_RICETTA_TIPO_BIRRA(id));
}

// The texts of a column of the grid, row 1 on.
QStringList colonna(const TFTAB_RICETTE& f, int col)
{
    QStringList testi;
    for (int riga = 1; riga < f.STGRID->rowCount(); ++riga)
        testi << f.STGRID->cell(col, riga);
    return testi;
}

// The user writes the name in place of the one in RICETT and presses Enter.
void scriviTipo(TFTAB_RICETTE& f, const QString& nome)
{
    f.RICETT->setFocus();
    f.RICETT->selectAll();
    typeText(f.RICETT, nome);
    pressEnter(f);
}

bool stessiByteTranneDose(REC_ARTICOLO riga, const REC_ARTICOLO& articolo)
{
    riga.QUANTITA = articolo.QUANTITA;
    return std::memcmp(&riga, &articolo, sizeof riga) == 0;
}

class Ricette : public EditoriTabelle {
protected:
    Ricette() { semineRicette(); }

    void ricetteDalMenu(const std::function<void(TFTAB_RICETTE&)>& utente) { usa(voce::RICETTE, utente); }
};

TEST_F(Ricette, ATypeWithoutARecipeShowsEveryRawMaterialWithoutDoseAndIsSavedWithZeroDoses)
{
    ricetteDalMenu([](TFTAB_RICETTE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricette per tipo di birra"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("RICETT"));
        EXPECT_EQ(colonna(f, 0), (QStringList{QStringLiteral("LIEVITO-LIEVITO SECCO-GR"),
                                              QStringLiteral("LUPPOLO-LUPPOLO CASCADE-KG"),
                                              QStringLiteral("MALTO-MALTO PILS-KG")}));
        EXPECT_EQ(colonna(f, 1), QStringList(3, QStringLiteral("*"))) << "no type chosen yet";
        scriviTipo(f, QStringLiteral("Stout"));
        EXPECT_EQ(f.RICETT->text(), QStringLiteral("STOUT"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID"));
        EXPECT_EQ(colonna(f, 1), QStringList(3, QString()));
        click(f.BCONF);
        EXPECT_EQ(f.RICETT->text(), QString()) << "emptied for the next recipe";
        EXPECT_EQ(colonna(f, 1), QStringList(3, QStringLiteral("*")));
    });
    const auto articoli = files::readRecords<REC_ARTICOLO>(datiGen(QStringLiteral("CODIFICHE.TAB")));
    const auto righe = ricetta(2);
    ASSERT_EQ(righe.size(), 3u);
    for (std::size_t i = 0; i < righe.size(); ++i) {
        EXPECT_EQ(righe[i].QUANTITA, 0.0);
        EXPECT_TRUE(stessiByteTranneDose(righe[i], articoli[i + 1])) << "the article's record, id included";
    }
}

TEST_F(Ricette, ADoseTypedAsTwelveCommaFiveIsStoredAsTwelvePointFiveAndShownSoAgain)
{
    ricetteDalMenu([](TFTAB_RICETTE& f) {
        scriviTipo(f, QStringLiteral("ALE"));
        clickCell(*f.STGRID, 1, 2);
        typeKeys(f, QStringLiteral("12.5"));
        EXPECT_EQ(f.STGRID->cell(1, 2), QStringLiteral("12,5"));
        pressEnter(f);
        EXPECT_EQ(f.STGRID->currentRow(), 3) << "the focus back from the cell is no entering the grid";
        click(f.BCONF);
        scriviTipo(f, QStringLiteral("ALE"));
        EXPECT_EQ(colonna(f, 1), (QStringList{QString(), QStringLiteral("12,5"), QStringLiteral("200")}));
    });
    const auto righe = ricetta(1);
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[1].CODICE.text().trimmed(), QStringLiteral("LUPPOLO"));
    EXPECT_EQ(righe[1].QUANTITA, 12.5);
}

// The list is left twice without a choice, then STOUT is picked in it.
TEST_F(Ricette, ANameThatIsNoBeerTypeOpensTheListAndConfirmingSendsTheFocusBackToItWritingNothing)
{
    const auto prima = folderSnapshot(CARTELLA_DATI_GEN);
    ricetteDalMenu([this](TFTAB_RICETTE& f) {
        forms.then<TFLISTVIEW>([](TFLISTVIEW& elenco) {
            EXPECT_EQ(elenco.LISTA->itemCount(), 2);
            elenco.BABBANDONA->click();
        });
        scriviTipo(f, QStringLiteral("PILS"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("RICETT"));
        EXPECT_EQ(f.RICETT->text(), QStringLiteral("PILS"));
        EXPECT_EQ(f.tipoInGriglia(), -1);

        forms.then<TFLISTVIEW>(pickRecord(-1));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("RICETT"));

        forms.then<TFLISTVIEW>(pickRecord(2));
        click(f.BRICETT);
        EXPECT_EQ(f.RICETT->text(), QStringLiteral("STOUT"));
        EXPECT_EQ(f.tipoInGriglia(), 2);
        EXPECT_EQ(focusedControl(f), QStringLiteral("RICETT"));
    });
    EXPECT_EQ(folderSnapshot(CARTELLA_DATI_GEN), prima);
}

// Each name chosen in turn and the doses the grid then shows; a 3 is typed for
// LIEVITO once ALE is first shown.
TEST_F(Ricette, TheSameTypeKeepsTheDosesBeingEditedAndAnotherTypeDiscardsThem)
{
    struct Scelta {
        const char* nome;
        QStringList dosi;
    };
    const Scelta scelte[] = {
        {"ALE", {QStringLiteral("3"), QStringLiteral("1,5"), QStringLiteral("200")}},
        {"STOUT", {QString(), QString(), QString()}},
        {"ALE", {QString(), QStringLiteral("1,5"), QStringLiteral("200")}},
    };
    ricetteDalMenu([&](TFTAB_RICETTE& f) {
        scriviTipo(f, QStringLiteral("ALE"));
        clickCell(*f.STGRID, 1, 1);
        typeKeys(f, QStringLiteral("3"));
        for (const Scelta& s : scelte) {
            SCOPED_TRACE(s.nome);
            scriviTipo(f, QString::fromLatin1(s.nome));
            EXPECT_EQ(colonna(f, 1), s.dosi);
        }
    });
}

// LIEVITO, a raw material the recipe did not list, joins it with no dose;
// ZUCCHERO, no longer a raw material, leaves it.
TEST_F(Ricette, ARecipeKeepsEachRowAsItWasSavedAndFollowsTheRawMaterialsOfTheDay)
{
    const auto salvata = ricetta(1);
    ricetteDalMenu([](TFTAB_RICETTE& f) {
        scriviTipo(f, QStringLiteral("ALE"));
        EXPECT_EQ(colonna(f, 0), (QStringList{QStringLiteral("LIEVITO-LIEVITO SECCO-GR"),
                                              QStringLiteral("LUPPOLO-LUPPOLO CASCADE-KG"),
                                              QStringLiteral("MALTO-MALTO PILS 2023-KG")}));
        click(f.BCONF);
    });
    const auto righe = ricetta(1);
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].CODICE.text().trimmed(), QStringLiteral("LIEVITO"));
    EXPECT_EQ(righe[0].QUANTITA, 0.0);
    EXPECT_EQ(std::memcmp(&righe[1], &salvata[0], sizeof righe[1]), 0);
    EXPECT_EQ(std::memcmp(&righe[2], &salvata[1], sizeof righe[2]), 0);
}

// Another workstation deleted ALE, emptying its recipe, after this one found it:
// the recipe of a type that no longer exists is not written back.
TEST_F(Ricette, NoRecipeIsWrittenForATypeDeletedMeanwhile)
{
    const auto righe = ricetta(1);
    ASSERT_TRUE(SALVA_RICETTA_TIPO_BIRRA(1, righe));
    scriviRighe(QStringLiteral("TIPIBIRRA.TAB"), {tabella(2, "STOUT")});
    files::writeRecords(PERCORSO_RICETTA_TIPO_BIRRA(1), std::vector<REC_ARTICOLO>{});
    EXPECT_FALSE(SALVA_RICETTA_TIPO_BIRRA(1, righe));
    EXPECT_EQ(readBytes(PERCORSO_RICETTA_TIPO_BIRRA(1)), QByteArray());
}

} // namespace
