// The general list of a category: one row per article on sale in code order with
// the same settings in every row, the thresholds as one rising chain, prices typed
// with VAT stored net, a category loaded after another keeping nothing of it, and
// a category field that takes letters and digits only.

#include "masterdata/UTAB_LISTINO.h"
#include "masterdata/UTAB_CODICI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UKIT_LISTINI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/masterdata/Listini.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QPushButton>

#include <array>
#include <functional>

namespace {

// The menu action that listinoDalMenu hands to usa() to open the general list's editor.
constexpr int LISTINI_GENERALI = 22;

// Dereferences the path without a check, so it is for names that do yield one, such as the
// categories seeded below.
QString listino(const char* categoria)
{
    return *listini::PERCORSO_LISTINO_CATEGORIA(QString::fromLatin1(categoria));
}

// The user types the text into the price cell of that band and row, then Enter.
void scriviPrezzo(TFTAB_LISTINO& f, int fascia, int riga, const QString& testo)
{
    // clickCell takes the column before the row. Band numbers serve as columns and articles count
    // from row 1, because column 0 holds the articles and row 0 the headings.
    clickCell(*f.STGRID, fascia, riga);
    // The keys are sent to the form, not to a cell, so the click above must come first to choose
    // where they land.
    typeKeys(f, testo);
    pressEnter(f);
}

// BAR prices every article on sale; RIST only A1; PUB has no list.
class Listino : public EditoriTabelle {
protected:
    Listino()
    {
        semineArticoliListini();
        // BAR and RIST differ in prices, thresholds, discount and flag, so that anything carried
        // over from one to the other shows. A1 alone has a second price.
        scriviListino(listino("BAR"), {{"A1", {10, 9}, {24, 48, NON_USATA, NON_USATA}, 2, 1},
                                       {"C3", {20}, {24, 48, NON_USATA, NON_USATA}, 2, 1},
                                       {"D4", {30}, {24, 48, NON_USATA, NON_USATA}, 2, 1}});
        scriviListino(listino("RIST"), {{"A1", {11}, {12, NON_USATA, NON_USATA, NON_USATA}}});
    }

    void listinoDalMenu(const std::function<void(TFTAB_LISTINO&)>& utente) { usa(LISTINI_GENERALI, utente); }
};

// Needs no fixture: the rule is a plain function from the four typed numbers to the four saved
// ones.
TEST(SoglieListino, EachThresholdIsSetOnlyAboveThePreviousAndTheChainStopsAtTheFirstThatIsNot)
{
    struct Caso {
        std::array<double, 4> digitate;
        std::array<double, 4> salvate;
    };
    // In the first case 50 is not above 100, so the chain ends there and 500 is dropped as well,
    // although it exceeds 100. An unset first threshold drops all the others, and 0,000009 counts
    // as unset. Equality also ends the chain: after 10, 20 a second 20 is refused, and the 30
    // behind it goes too.
    const Caso casi[] = {
        {{100, 50, 500, 0}, {100, NON_USATA, NON_USATA, NON_USATA}},
        {{0, 5, 6, 7}, {NON_USATA, NON_USATA, NON_USATA, NON_USATA}},
        {{0.000009, 5, 6, 7}, {NON_USATA, NON_USATA, NON_USATA, NON_USATA}},
        {{1, 2, 3, 4}, {1, 2, 3, 4}},
        {{10, 20, 20, 30}, {10, 20, NON_USATA, NON_USATA}},
        {{10, 20, 30, 0}, {10, 20, 30, NON_USATA}},
    };
    for (const Caso& caso : casi)
        EXPECT_EQ(listini::SOGLIE_CRESCENTI(caso.digitate), caso.salvate) << caso.digitate[0] << " " << caso.digitate[1];
}

TEST_F(Listino, ConfermaWritesEveryArticleOnSaleInCodeOrderEachRowWithTheSameSettings)
{
    listinoDalMenu([](TFTAB_LISTINO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Listino generale"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CLOTTO"));
        typeText(f.CLOTTO, QStringLiteral("bar"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("PNCNAC"));
        // The record being edited is a global. It holds the category in capitals, padded to 20
        // characters, although "bar" was typed.
        EXPECT_EQ(DETTAGLIO_IN_MODIFICA.LOTTO.text(), QStringLiteral("BAR").leftJustified(20));
        // These replace BAR's 24 and 48. With 100, 50 and 500 the chain breaks at the second, so
        // the rows below are expected to hold 100 alone.
        scrivi(f.PNCNAC, QStringLiteral("100"));
        scrivi(f.PESLOR, QStringLiteral("50"));
        scrivi(f.VOLUME, QStringLiteral("500"));
        scrivi(f.DEDUCI, QStringLiteral("2,5"));
        // BAR's rows carry the flag at 1, so a 0 in the file proves that the box was read on
        // saving.
        f.CNCOST->setChecked(false);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    // Rows have a fixed size and the file holds nothing else: three articles make 3 x 976 = 2928
    // bytes.
    EXPECT_EQ(readBytes(listino("BAR")).size(), 3 * 976);
    const auto righe = files::readRecords<REC_DETTAGLIO>(listino("BAR"));
    ASSERT_EQ(righe.size(), 3u);
    const char* const codici[] = {"A1", "C3", "D4"};
    // Paired by position with the codes above. The rows must come in code order for both arrays to
    // match.
    const std::int32_t id[] = {7, 9, 10};
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const REC_DETTAGLIO& r = righe[i];
        SCOPED_TRACE(codici[i]);
        EXPECT_EQ(r.CODICE.text(), QString::fromLatin1(codici[i]).leftJustified(20)) << "padded";
        EXPECT_EQ(r.ID, id[i]);
        EXPECT_EQ(r.TIPO_ARTICOLO, 5);
        EXPECT_EQ(r.UNITA_MISURA.text(), QStringLiteral("PZ").leftJustified(10));
        EXPECT_EQ(soglieDi(r), (std::vector<double>{100, NON_USATA, NON_USATA, NON_USATA}));
        EXPECT_EQ(r.SCONTO_ANTICIPATO, 2.5);
        EXPECT_EQ(r.FASCIA_SU_TOTALE, 0);
    }
    // Changing the settings must not touch the prices, though the rows are written anew.
    EXPECT_EQ(righe[0].PREZZO_F1, 10.0) << "the loaded prices are kept";
    EXPECT_EQ(righe[0].PREZZO_F2, 9.0);
    EXPECT_EQ(righe[0].CODICE_IVA.text().trimmed(), QStringLiteral("22"));
    EXPECT_EQ(righe[0].ALIQUOTA_IVA, 22.0) << "the rate of ALIQIVA.TAB";
    EXPECT_EQ(righe[2].CODICE_IVA.text().trimmed(), QString()) << "no default line";
    EXPECT_EQ(righe[2].ALIQUOTA_IVA, 0.0);
}

// A1 (rate 22) holds 10 in band 1 and 9 in band 2 from BAR's list.
TEST_F(Listino, WithImportiGiaIvatiPricesAreShownWithVatAndTypedGrossPricesAreStoredNet)
{
    listinoDalMenu([](TFTAB_LISTINO& f) {
        // No Enter is pressed: completing the name of an existing category is enough to load its
        // list.
        typeText(f.CLOTTO, QStringLiteral("BAR"));
        EXPECT_EQ(f.STGRID->cell(1, 0), QStringLiteral("F1 Imponib."));
        EXPECT_EQ(prezzi(f, 1), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));
        // Set to off first, so the click is sure to switch to prices with VAT, whatever state the
        // form opened in.
        f.CIVATO->setChecked(false);
        click(f.CIVATO);
        EXPECT_EQ(f.STGRID->cell(1, 0), QStringLiteral("F1 IVATO"));
        EXPECT_EQ(f.STGRID->cell(5, 0), QStringLiteral("F5 IVATO"));
        // 10 + 2,2 = 12,2 and, in band 2, 9 + 1,98 = 10,98.
        EXPECT_EQ(f.STGRID->cell(1, 1), QStringLiteral("12,2"));
        EXPECT_EQ(f.STGRID->cell(2, 1), QStringLiteral("10,98"));
        EXPECT_EQ(f.STGRID->cell(1, 3), QStringLiteral("30")) << "no default line: rate 0";

        // The dot is taken as a decimal point: 1,234 / 1,22 = 1,01148, stored net as 1,011.
        scriviPrezzo(f, 2, 1, QStringLiteral("1.234"));
        // The working copy in the temporary folder is read while the form is still open. Its first
        // row is A1, and it already holds the net price before any CONFERMA.
        EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(files::joinPath(CARTELLA_TEMP, QStringLiteral("LISTINO.APP")))[0].PREZZO_F2,
                  1.011)
            << "each key is written at once";
        scriviPrezzo(f, 1, 1, QStringLiteral("12,2"));
        // Replaces C3's 20: 10 / 1,22 = 8,19672, kept at three decimals as 8,197.
        scriviPrezzo(f, 1, 2, QStringLiteral("10"));
        // D4 has rate 0, so net equals gross, and 0,0004 at three decimals becomes 0. The file
        // must then hold no price for that band.
        scriviPrezzo(f, 3, 3, QStringLiteral("0,0004"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DEDUCI")) << "Enter in the last row";

        click(f.CIVATO);
        EXPECT_EQ(prezzi(f, 1), (QStringList{QStringLiteral("10"), QStringLiteral("8,197"), QStringLiteral("30")}));
        EXPECT_EQ(f.STGRID->cell(2, 1), QStringLiteral("1,011"));
        click(f.CIVATO);
        // The gross price typed is not remembered but worked out again from the net one: 22% of
        // 1,011 is 0,22242, rounded to 0,222. The 1,234 typed therefore comes back as 1,233.
        EXPECT_EQ(f.STGRID->cell(2, 1), QStringLiteral("1,233")) << "VAT at 3 decimals on every band: 1,011 + 0,222";
        // Confirmed while the grid shows prices with VAT, so the checks below also prove that the
        // net values are saved and not the ones on show.
        click(f.BCONF);
    });
    const auto righe = files::readRecords<REC_DETTAGLIO>(listino("BAR"));
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].PREZZO_F1, 10.0) << "12,2 / 122 x 100";
    EXPECT_EQ(righe[1].PREZZO_F1, 8.197) << "10 / 122 x 100";
    EXPECT_EQ(righe[2].PREZZO_F3, 0.0);
}

// Each category typed in turn, and what the grid and the fields then show; the
// last, RIST, is saved.
TEST_F(Listino, ACategoryLoadedAfterAnotherKeepsNothingOfItAndIsSavedSo)
{
    // `soglia2` and `soglia3` are where bands 2 and 3 begin, shown in PNCNAC and PESLOR. An empty
    // string stands for a blank cell or field.
    struct Caricamento {
        const char* categoria;
        QStringList banda1;
        QStringList banda2;
        const char* soglia2;
        const char* soglia3;
        const char* sconto;
        bool fasciaSuTotale;
    };
    // BAR comes back after PUB to show that blanking the form for a category without a list left
    // BAR's file alone. PUB has no row to set the flag, and the box is expected checked; RIST's
    // row has it off.
    const Caricamento caricamenti[] = {
        {"BAR", {"10", "20", "30"}, {"9", "", ""}, "24", "48", "2", true},
        {"PUB", {"", "", ""}, {"", "", ""}, "", "", "", true},
        {"BAR", {"10", "20", "30"}, {"9", "", ""}, "24", "48", "2", true},
        {"RIST", {"11", "", ""}, {"", "", ""}, "12", "", "", false},
    };
    listinoDalMenu([&](TFTAB_LISTINO& f) {
        f.CIVATO->setChecked(false);
        // Starts off, so that the first BAR has to switch it on from its rows.
        f.CNCOST->setChecked(false);
        for (const Caricamento& c : caricamenti) {
            SCOPED_TRACE(c.categoria);
            scrivi(f.CLOTTO, QString::fromLatin1(c.categoria));
            pressEnter(f);
            // Asks for the category whose list is loaded, which can differ from the text in the
            // field until loading has taken place.
            EXPECT_EQ(f.categoriaCaricata(), QString::fromLatin1(c.categoria));
            EXPECT_EQ(prezzi(f, 1), c.banda1);
            EXPECT_EQ(prezzi(f, 2), c.banda2);
            EXPECT_EQ(f.PNCNAC->text(), QString::fromLatin1(c.soglia2));
            EXPECT_EQ(f.PESLOR->text(), QString::fromLatin1(c.soglia3));
            EXPECT_EQ(f.VOLUME->text(), QString()) << "an unused threshold is not shown";
            EXPECT_EQ(f.DEDUCI->text(), QString::fromLatin1(c.sconto));
            EXPECT_EQ(f.CNCOST->isChecked(), c.fasciaSuTotale);
        }
        // Saves under the category loaded last, RIST.
        click(f.BCONF);
    });
    const auto righe = files::readRecords<REC_DETTAGLIO>(listino("RIST"));
    // RIST's file had a row for A1 alone. C3 and D4 are now added with price 0; BAR's 20 and 30
    // there would mean that its prices had leaked through.
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].PREZZO_F1, 11.0);
    for (const REC_DETTAGLIO& r : righe) {
        SCOPED_TRACE(r.CODICE.text().trimmed().toStdString());
        if (r.ID != 7) {
            for (int fascia = 1; fascia <= 5; ++fascia)
                EXPECT_EQ(listini::PREZZO(r, fascia), 0.0) << fascia;
        }
        EXPECT_EQ(soglieDi(r), (std::vector<double>{12, NON_USATA, NON_USATA, NON_USATA}));
        EXPECT_EQ(r.SCONTO_ANTICIPATO, 0.0);
        EXPECT_EQ(r.FASCIA_SU_TOTALE, 0);
    }
}

// The category editor, opened by BNTIPADE before any key was typed, leaves BAR
// in CLOTTO: the first CONFERMA shows BAR's list instead of writing over it.
TEST_F(Listino, ACategoryLeftByTheCategoryEditorIsLoadedBeforeItIsSaved)
{
    const QByteArray salvato = readBytes(listino("BAR"));
    listinoDalMenu([&](TFTAB_LISTINO& f) {
        // Queued before BNTIPADE is clicked, since the click opens the editor that this handler
        // works in.
        forms.then<TFTAB_CODICI>([](TFTAB_CODICI& editor) {
            activate(editor);
            scriviEAvanti(editor, QStringLiteral("BAR"));
            // A failed ASSERT returns from this handler alone, so Enter is not pressed on some
            // other control.
            ASSERT_EQ(focusedControl(editor), QStringLiteral("BCONF"));
            pressEnter(editor);
        });
        click(f.BNTIPADE);
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("BAR"));
        // The field says BAR but its list is not loaded yet. This first CONFERMA loads it, leaves
        // the form open and must leave the file the same byte for byte.
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(readBytes(listino("BAR")), salvato);
        EXPECT_EQ(prezzi(f, 1), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));
        // The list on show now belongs to the category in the field, so this second CONFERMA saves
        // and closes.
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    const auto righe = files::readRecords<REC_DETTAGLIO>(listino("BAR"));
    ASSERT_EQ(righe.size(), 3u);
    // D4's 30 survives the save. Had the blank grid been written at the first CONFERMA, it would
    // be 0.
    EXPECT_EQ(righe[2].PREZZO_F1, 30.0);
}

// The article column: code, rate and description in lower case, the description
// cut five characters at a time until the text fits the form's width less 520.
TEST_F(Listino, TheArticleColumnShowsCodeRateAndADescriptionCutToFit)
{
    listinoDalMenu([](TFTAB_LISTINO& f) {
        // No category has been typed yet: the article column is filled as soon as the form opens.
        EXPECT_EQ(f.STGRID->cell(0, 1), QStringLiteral("A1 ==(22%) Ale in bottiglia"));
        EXPECT_EQ(f.STGRID->cell(0, 3), QStringLiteral("D4 ==(0%) Gadget"));
        const QString inizio = QStringLiteral("C3 ==(22%) ");
        const QString intera = inizio + QStringLiteral("Cartone da dodici bottiglie di birra artigianale ambrata "
                                                       "doppio malto non filtrata");
        const QString tagliata = f.STGRID->cell(0, 2);
        // Widths depend on the font, so the measure is taken with the form's own.
        const QFontMetrics metrica(f.font());
        const int larghezza = f.width() - 520;
        // Stops here if the whole text fits, because the checks below would then say nothing about
        // cutting.
        ASSERT_GT(metrica.horizontalAdvance(intera), larghezza) << "the fixture must not fit";
        EXPECT_TRUE(intera.startsWith(tagliata));
        // Code and rate are never shortened, so their length is taken off before counting in
        // fives.
        EXPECT_EQ((tagliata.size() - inizio.size()) % 5, 0);
        EXPECT_LE(metrica.horizontalAdvance(tagliata), larghezza);
        // Five more characters would be too wide: the text was cut no further than needed.
        EXPECT_GT(metrica.horizontalAdvance(intera.left(tagliata.size() + 5)), larghezza);
    });
}

// An unknown name opens the list on leaving the field (left without a choice),
// and CONFERMA then sends the focus back to it writing nothing.
TEST_F(Listino, TheCategoryFieldTakesOnlyLettersAndDigitsAndAnUnknownCategoryWritesNothing)
{
    // The whole data folder is compared at the end, so a file created for the unknown category
    // would show as well as a changed one.
    const auto prima = folderSnapshot(CARTELLA_DATI_GEN);
    listinoDalMenu([this](TFTAB_LISTINO& f) {
        // Slash, space, dot and hyphen are dropped as they are typed, and the letters turn into
        // capitals.
        typeText(f.CLOTTO, QStringLiteral("b/r .-"));
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("BR"));
        QApplication::clipboard()->setText(QStringLiteral("B/R"));
        f.CLOTTO->selectAll();
        f.CLOTTO->paste();
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("BR")) << "a paste with other characters never reaches the field";
        // A paste made of letters alone goes in, is put in capitals and loads RIST, again without
        // Enter.
        QApplication::clipboard()->setText(QStringLiteral("rist"));
        f.CLOTTO->selectAll();
        f.CLOTTO->paste();
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("RIST"));
        EXPECT_EQ(f.categoriaCaricata(), QStringLiteral("RIST"));

        scrivi(f.CLOTTO, QStringLiteral("PIZZERIA"));
        // -1 leaves the chooser without a pick. It is queued once for the Enter and once more for
        // CONFERMA, because each of them opens the chooser.
        forms.then<TFLISTVIEW>(pickRecord(-1));
        pressEnter(f);
        forms.then<TFLISTVIEW>(pickRecord(-1));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CLOTTO"));
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_EQ(folderSnapshot(CARTELLA_DATI_GEN), prima);
}

} // namespace
