// The manual unloads from their menu roads: the lots offered, the quantity each
// key leaves in the grid, the filter that loses nothing, and the one
// confirmation that writes every unload after the movements of its day and
// lowers each lot, or nothing at all.

#include "stock/UFORMS_STOCK.h"
#include "stock/UKIT_GRIGLIA_LOTTI.h"
#include "stock/UPROD_SCAR_MAGAZZINO.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <tuple>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_scarico {

constexpr int SCARICHI = 60;          // "Deposito fiscale > Scarichi"
constexpr int PERDITA_SCARICO = 368;  // "Altri Depositi > Rinvenimenti o perdite... > Perdita / Scarico"
// The seeded movements fall on this day, the day before and the day after. It must stay inside the
// year of ANNO, because giornale() reads the journal of that year alone.
const double GIORNO = giorno(2026, 3, 10);
const QString ANNO = QStringLiteral("2026");
constexpr int SCARICO = 3; // the column of the quantities

// The expiry is derived from the id: lot 2 expires on 2 January 2027. An id therefore has to be a
// valid day of January, and the tests that check an expiry rely on this link.
REC_ARTICOLO lotto(std::int32_t id, const char* codice, const char* l, double quantita, const char* descrizione)
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(l), giorno(2027, 1, id), quantita,
                    [&](REC_ARTICOLO& r) {
                        r.DESCRIZIONE = descrizione;
                        r.UNITA_MISURA = "KG";
                        r.TIPO_BIRRA = "NESSUNA";
                    });
}

// Any verso other than 'C' gives an "S" movement. Code and lot match no seeded lot, so these
// records can't be mistaken for an unload written by a test.
REC_ARTICOLO movimento(std::int32_t id, double data, char verso)
{
    return articolo(id, QStringLiteral("ALTRO"), QStringLiteral("X"), 0, 1, [&](REC_ARTICOLO& r) {
        r.DATA = data;
        r.EAN13 = verso == 'C' ? "C" : "S";
        r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
    });
}

// LUPPOLO A (4,9999995), MALTO A (10), MALTO B (7), MALTO C (0) and MALTO D (-2)
// in the main warehouse; the articles' descriptions differ from the lots'.
void semina(std::int32_t deposito = CODICE_DEPOSITO::PRINCIPALE)
{
    files::writeRecords(FILE_CODIFICHE(),
                        std::vector<REC_ARTICOLO>{
                            articolo(1, QStringLiteral("LUPPOLO"), [](REC_ARTICOLO& r) { r.DESCRIZIONE = "Luppolo Cascade"; }),
                            articolo(2, QStringLiteral("MALTO"), [](REC_ARTICOLO& r) { r.DESCRIZIONE = "Malto pils"; })});
    // The order matters: tests pick the lots by position, so giacenze()[0] is LUPPOLO A, [1] is
    // MALTO A and [2] is MALTO B.
    files::writeRecords(FILE_GIACENZE(deposito), std::vector<REC_ARTICOLO>{
                                                     lotto(1, "LUPPOLO", "A", 4.9999995, "VECCHIA"),
                                                     lotto(2, "MALTO", "A", 10, "VECCHIA"),
                                                     lotto(3, "MALTO", "B", 7, "VECCHIA"),
                                                     lotto(4, "MALTO", "C", 0, "VECCHIA"),
                                                     lotto(5, "MALTO", "D", -2, "VECCHIA"),
                                                 });
    // The ids are deliberately out of order: GIORNO holds 9 and then 4, and the last record is 6.
    // The next id can only be 10 if it comes from the highest id in the file, not from the last
    // record or from the last one of the day.
    files::writeRecords(FILE_MOVIMENTI(ANNO, deposito),
                        std::vector<REC_ARTICOLO>{movimento(3, GIORNO - 1, 'C'), movimento(9, GIORNO, 'S'),
                                                  movimento(4, GIORNO, 'C'), movimento(6, GIORNO + 1, 'C')});
}

std::vector<REC_ARTICOLO> giacenze(std::int32_t deposito = CODICE_DEPOSITO::PRINCIPALE)
{
    return files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(deposito));
}

std::vector<REC_ARTICOLO> giornale(std::int32_t deposito = CODICE_DEPOSITO::PRINCIPALE)
{
    return files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(ANNO, deposito));
}

// The row of the grid showing that code and lot; 0 when none does.
int riga(const TFPROD_SCAR_MAGAZZINO& f, const QString& codice, const QString& lotto)
{
    // Row 0 holds the headings, so the search starts at 1 and 0 is free to mean that nothing was
    // found.
    for (int r = 1; r < f.STGRID->rowCount(); ++r) {
        // The separator is part of each comparison, so a code or lot that merely begins with the
        // text asked for does not match: "A " finds "A  (01/01/2027)" but would not find a lot
        // named "AB".
        if (f.STGRID->cell(0, r).startsWith(codice + QLatin1Char('-')) && f.STGRID->cell(1, r).startsWith(lotto + QLatin1Char(' ')))
            return r;
    }
    return 0;
}

// Keys typed where the focus is; returns the messages shown.
QStringList tasti(TFPROD_SCAR_MAGAZZINO& f, const QString& testo)
{
    // The script has to exist before the keys are typed, since a message may come up at any of
    // them. Unscripted ones are allowed here, so that the caller can compare their texts, or check
    // that there were none.
    MessageScript messaggi;
    messaggi.allowUnscripted();
    typeKeys(f, testo);
    QStringList testi;
    for (const auto& m : messaggi.requests())
        testi << m.text;
    return testi;
}

// Types a quantity into a lot's cell; returns the messages shown.
QStringList scrivi(TFPROD_SCAR_MAGAZZINO& f, const char* codice, const char* lotto, const QString& quantita)
{
    const int r = riga(f, QString::fromLatin1(codice), QString::fromLatin1(lotto));
    EXPECT_GT(r, 0) << codice << " " << lotto;
    // The click puts the focus in the cell, which tasti needs. No Enter follows, so the edit stays
    // open and a later call of tasti goes on typing in the same cell.
    clickCell(*f.STGRID, SCARICO, r);
    return tasti(f, quantita);
}

class ScaricoManuale : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_STOCK(); }
    void TearDown() override { ui::destroyForms(); }

    // Runs `utente` on the form opened from its menu action. With the default of -1 the action is
    // SCARICHI; a deposit code from 0 up takes PERDITA_SCARICO, where the deposit is first picked
    // in a list.
    void usa(const std::function<void(TFPROD_SCAR_MAGAZZINO&)>& utente, std::int32_t deposito = -1)
    {
        // The answers are queued in the order in which the windows appear, the deposit list before
        // the unload form, and all of them must be in place before the action is run on the last
        // line.
        DialogScript forms;
        if (deposito >= 0)
            forms.then<TFLISTVIEW>(pickRecord(deposito));
        forms.then<TFPROD_SCAR_MAGAZZINO>([&](TFPROD_SCAR_MAGAZZINO& f) {
            activate(f);
            utente(f);
            // A confirmation that succeeds has already closed the form; one left open by the steps
            // is abandoned here, so that a test can call usa more than once.
            if (f.isVisible())
                click(f.BABBANDONA);
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(deposito >= 0 ? PERDITA_SCARICO : SCARICHI));
    }

    // Google Test builds a new fixture for each test, so each starts from a folder of its own.
    // Being a member, it outlives TearDown: the forms are destroyed while the folder still exists.
    TempFolder cartella;
};

TEST_F(ScaricoManuale, TheLotsInStockAreOfferedWithTheArticlesDescription)
{
    semina();
    usa([](TFPROD_SCAR_MAGAZZINO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Scarico magazzino "));
        EXPECT_EQ(f.Label1->text(), f.windowTitle());
        // The heading plus LUPPOLO A, MALTO A and MALTO B; C at 0 and D at -2 are left out.
        ASSERT_EQ(f.STGRID->rowCount(), 4) << "lots at 0 or below are not offered";
        EXPECT_EQ(f.STGRID->cell(0, 0), QStringLiteral("Codice / Descrizione"));
        EXPECT_EQ(f.STGRID->cell(0, 1), QStringLiteral("LUPPOLO-Luppolo Cascade"));
        EXPECT_EQ(f.STGRID->cell(1, 1), QStringLiteral("A  (01/01/2027)"));
        // The stock file holds 4.9999995; the grid shows it rounded.
        EXPECT_EQ(f.STGRID->cell(2, 1), QStringLiteral("5"));
        EXPECT_EQ(f.STGRID->cell(2, 2), QStringLiteral("10"));
        EXPECT_EQ(f.STGRID->cell(SCARICO, 2), QString());
        EXPECT_EQ(f.STGRID->colWidth(0), f.width() - 480);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
    });
}

// 3 from MALTO A and 2 from MALTO B on a day that already has movements: two
// unloads with the next ids, after every movement of the day, A first; each lot
// lowered where it stands.
TEST_F(ScaricoManuale, OneConfirmationUnloadsEachLotAfterTheMovementsOfItsDay)
{
    semina();
    usa([](TFPROD_SCAR_MAGAZZINO& f) {
        f.DOUBL1->setDayCount(GIORNO);
        f.DESCOD->setFocus();
        typeText(f.DESCOD, QStringLiteral("ROTTURA"));
        // B is typed before A on purpose: the journal must follow the order of the stock file, not
        // the order of typing.
        EXPECT_TRUE(scrivi(f, "MALTO", "B", QStringLiteral("2")).isEmpty());
        EXPECT_TRUE(scrivi(f, "MALTO", "A", QStringLiteral("3")).isEmpty());
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible()) << "the confirmation closes the form";
    });
    const auto movimenti = giornale();
    ASSERT_EQ(movimenti.size(), 6u);
    std::vector<std::int32_t> ids;
    for (const REC_ARTICOLO& m : movimenti)
        ids.push_back(m.ID);
    // 10 and 11 are the new unloads. They stand after 9 and 4, the movements of the same day, and
    // before 6, which belongs to the day after.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{3, 9, 4, 10, 11, 6}));
    const REC_ARTICOLO& a = movimenti[3];
    EXPECT_EQ(a.LOTTO.text().trimmed(), QStringLiteral("A"));
    EXPECT_EQ(a.QUANTITA, 3);
    EXPECT_EQ(a.DATA, GIORNO);
    EXPECT_EQ(a.EAN13.bytes(), "S            ");
    EXPECT_EQ(a.TIPO_MOVIMENTO, TIPO_MOVIMENTO::MANUALE);
    // An offered lot carries its available stock in VALORE1, as the LottiOfferti test below shows;
    // for this lot that is 10, and it must not end up in the journal.
    EXPECT_EQ(a.VALORE1, 0);
    EXPECT_EQ(a.SCADENZA, giorno(2027, 1, 2)) << "the lot's own fields";
    EXPECT_EQ(a.TIPO_BIRRA.text().trimmed(), QStringLiteral("NESSUNA"));
    // The text typed in DESCOD takes the place of both the lot's "VECCHIA" and the article's
    // "Malto pils".
    EXPECT_EQ(a.DESCRIZIONE.text().trimmed(), QStringLiteral("ROTTURA"));
    EXPECT_EQ(movimenti[4].LOTTO.text().trimmed(), QStringLiteral("B"));
    EXPECT_EQ(movimenti[4].QUANTITA, 2);

    const auto lotti = giacenze();
    ASSERT_EQ(lotti.size(), 5u);
    // 10 - 3 = 7 for A and, on the next line, 7 - 2 = 5 for B, each in its old position.
    EXPECT_EQ(lotti[1].QUANTITA, 7);
    EXPECT_EQ(lotti[2].QUANTITA, 5);
    EXPECT_EQ(lotti[1].DESCRIZIONE.text().trimmed(), QStringLiteral("VECCHIA")) << "only the quantity changes";
}

// 5 is taken from a lot of 4,9999995 (the grid's tolerance), 5,1 refused: the
// lot goes back to what it held when the edit began, nothing when the 5 was
// typed in the same edit, 5 when it was typed in an earlier one. The lot is
// rounded before the unload and ends at 0.
TEST_F(ScaricoManuale, AKeyThatGoesBeyondTheStockIsRefusedAndTheQuantityBeforeTheEditStays)
{
    semina();
    usa([](TFPROD_SCAR_MAGAZZINO& f) {
        const QStringList superiore{QStringLiteral("Quantità superiore alla giacenza")};
        // Reads the work file while the form is open; its first record is LUPPOLO A. This shows
        // what has been stored for the lot before any confirmation, apart from what the cell
        // displays.
        const auto scaricato = [] {
            return files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("SCARICO.APP")))[0].QUANTITA;
        };
        f.DOUBL1->setDayCount(GIORNO);
        EXPECT_TRUE(scrivi(f, "LUPPOLO", "A", QStringLiteral("5")).isEmpty());
        // This continues the edit that already holds "5". The comma alone still reads as 5 and
        // passes; the 1 makes 5,1 and is refused, hence exactly one message.
        EXPECT_EQ(tasti(f, QStringLiteral(",1")), superiore);
        EXPECT_EQ(f.STGRID->cell(SCARICO, 1), QString());
        EXPECT_EQ(scaricato(), 0) << "the 5 typed on the way";
        EXPECT_TRUE(tasti(f, QStringLiteral("5")).isEmpty());
        // Enter ends the edit, so 5 becomes the quantity to which the next refused edit must
        // return.
        pressEnter(f);
        EXPECT_EQ(scaricato(), 5);

        // The click starts a new edit. On the way to 5,1 the same single message appears, but this
        // time the cell falls back to 5 instead of to empty.
        EXPECT_EQ(scrivi(f, "LUPPOLO", "A", QStringLiteral("5,1")), superiore);
        EXPECT_EQ(f.STGRID->cell(SCARICO, 1), QStringLiteral("5"));
        EXPECT_EQ(scaricato(), 5) << "the quantity of the earlier edit";
        click(f.BCONF);
    });
    ASSERT_EQ(giornale().size(), 5u);
    // Index 3 is the first place after the seeded 3, 9 and 4, so the new unload is there.
    EXPECT_EQ(giornale()[3].QUANTITA, 5);
    // Without the rounding the lot would end at -0.0000005, and this exact comparison with 0 would
    // fail.
    EXPECT_EQ(giacenze()[0].QUANTITA, 0) << "4,9999995 rounded to 5 before the unload";
    EXPECT_EQ(giacenze().size(), 5u) << "a lot at 0 stays";
}

TEST_F(ScaricoManuale, TheFilterShowsTheLotsByDescriptionOrCodeAndLosesNoQuantity)
{
    semina();
    usa([](TFPROD_SCAR_MAGAZZINO& f) {
        f.DOUBL1->setDayCount(GIORNO);
        EXPECT_TRUE(scrivi(f, "MALTO", "B", QStringLiteral("1,5")).isEmpty());
        f.FILTRO->setFocus();
        typeText(f.FILTRO, QStringLiteral("cascade"));
        pressEnter(f);
        ASSERT_EQ(f.STGRID->rowCount(), 2) << "found in the upper-cased description";
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID"));
        // This quantity is typed while MALTO B, with its 1,5, is filtered out of the grid.
        EXPECT_TRUE(scrivi(f, "LUPPOLO", "A", QStringLiteral("1")).isEmpty());
        f.FILTRO->setFocus();
        // The field still holds "cascade"; it is emptied so that the second filter is "MALT"
        // alone.
        f.FILTRO->clear();
        typeText(f.FILTRO, QStringLiteral("MALT"));
        pressEnter(f);
        ASSERT_EQ(f.STGRID->rowCount(), 3) << "found in the code";
        EXPECT_EQ(f.STGRID->cell(SCARICO, riga(f, QStringLiteral("MALTO"), QStringLiteral("B"))),
                  QStringLiteral("1,5"));
        // The grid now shows only the MALTO lots, yet the confirmation must also unload the hidden
        // LUPPOLO A: four seeded movements plus two make the six expected below.
        click(f.BCONF);
    });
    const auto movimenti = giornale();
    ASSERT_EQ(movimenti.size(), 6u);
    EXPECT_EQ(movimenti[3].CODICE.text().trimmed(), QStringLiteral("LUPPOLO")) << "in the order of the stock file";
    EXPECT_EQ(movimenti[4].CODICE.text().trimmed(), QStringLiteral("MALTO"));
    EXPECT_EQ(movimenti[4].QUANTITA, 1.5);
}

// Another workstation deleted lot B as exhausted while the form was open: its
// unload is written and the lot made again, negative, so journal and stock agree.
TEST_F(ScaricoManuale, ALotDeletedMeanwhileEndsNegative)
{
    semina();
    usa([](TFPROD_SCAR_MAGAZZINO& f) {
        f.DOUBL1->setDayCount(GIORNO);
        EXPECT_TRUE(scrivi(f, "MALTO", "B", QStringLiteral("2")).isEmpty());
        auto lotti = giacenze();
        // Position 2 is MALTO B. The file is rewritten after the quantity was typed and before the
        // confirmation, so the form is still working on a lot that the stock file no longer has.
        lotti.erase(lotti.begin() + 2);
        files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), lotti);
        click(f.BCONF);
    });
    ASSERT_EQ(giornale().size(), 5u);
    const auto lotti = giacenze();
    // Four lots were left after the deletion, and the one made again brings them back to five.
    ASSERT_EQ(lotti.size(), 5u);
    // The lot is searched by name, so the test does not depend on where the new record is placed.
    // "B" occurs only once among the seeded lots.
    const auto b = std::find_if(lotti.begin(), lotti.end(),
                                [](const REC_ARTICOLO& l) { return l.LOTTO.text().trimmed() == QStringLiteral("B"); });
    ASSERT_NE(b, lotti.end());
    EXPECT_EQ(b->QUANTITA, -2);
    EXPECT_EQ(b->DESCRIZIONE.text().trimmed(), QStringLiteral("Malto pils")) << "made from the article";
}

TEST_F(ScaricoManuale, NothingTypedWritesNothingAndAnUnreadableDateKeepsTheFormOpen)
{
    semina();
    // Only the MAGAZZINO folder is compared, because the form keeps work files of its own
    // elsewhere while it is in use.
    const auto prima = folderSnapshot(files::joinPath(cartella.path(), QStringLiteral("MAGAZZINO")));
    usa([](TFPROD_SCAR_MAGAZZINO& f) {
        // With a valid quantity typed, the date is the only thing that can hold back the
        // confirmation.
        EXPECT_TRUE(scrivi(f, "MALTO", "A", QStringLiteral("1")).isEmpty());
        f.DOUBL1->setDayCount(giorno(2204, 3, 10));
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        typeText(f.DOUBL1, QStringLiteral("x"));
    });
    EXPECT_EQ(folderSnapshot(files::joinPath(cartella.path(), QStringLiteral("MAGAZZINO"))), prima);

    // The opposite case: the date is good but no quantity is typed. The confirmation closes the
    // form and still leaves the stock and the journal untouched.
    usa([](TFPROD_SCAR_MAGAZZINO& f) {
        typeText(f.DOUBL1, QStringLiteral("1"));
        f.DOUBL1->setDayCount(GIORNO);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(folderSnapshot(files::joinPath(cartella.path(), QStringLiteral("MAGAZZINO"))), prima);
}

TEST_F(ScaricoManuale, AnUnloadOfADepositWritesItsFiles)
{
    // Only this deposit gets stock and journal files. The main warehouse has none, so the check at
    // the end that its journal does not exist would catch an unload written to the wrong place.
    semina(CODICE_DEPOSITO::SPACCIO);
    usa(
        [](TFPROD_SCAR_MAGAZZINO& f) {
            EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("Scarico magazzino SPACCIO AZIENDALE")));
            f.DOUBL1->setDayCount(GIORNO);
            EXPECT_TRUE(scrivi(f, "MALTO", "A", QStringLiteral("4")).isEmpty());
            click(f.BCONF);
        },
        CODICE_DEPOSITO::SPACCIO);
    EXPECT_EQ(giornale(CODICE_DEPOSITO::SPACCIO).size(), 5u);
    EXPECT_EQ(giacenze(CODICE_DEPOSITO::SPACCIO)[1].QUANTITA, 6);
    EXPECT_FALSE(files::fileExists(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE)));
}

TEST_F(ScaricoManuale, AnUnloadPassThatFailsAtAnyWriteLeavesEveryFileAsItWas)
{
    // semina is wrapped in a lambda because it has a default argument, and a function's default
    // arguments are lost when it is passed as a callable without parameters.
    expectEveryFailingStepLeavesTheFiles([] { semina(); }, [this](const std::function<void()>& scrive) {
        int passi = 0;
        usa([&](TFPROD_SCAR_MAGAZZINO& f) {
            f.DOUBL1->setDayCount(GIORNO);
            scrivi(f, "MALTO", "A", QStringLiteral("3"));
            scrivi(f, "MALTO", "B", QStringLiteral("2"));
            // Only the writes caused by the confirmation are counted. The quantities are typed
            // before this line because they too write, to the work file, and those steps are not
            // part of the unload.
            passi = writeStepsOf(scrive, [&] { click(f.BCONF); });
            // The form is still visible only when the confirmation did not go through; then record
            // 1 of the work file, MALTO A, must still hold the 3 typed.
            if (f.isVisible()) {
                EXPECT_EQ(files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("SCARICO.APP")))[1].QUANTITA, 3)
                    << "what was typed stays for another try";
            }
        });
        return passi;
    });
}

// The lots a grid offers: those the form takes, in the stock file's order, each
// with its article's description (a code that is no article keeps its own), its
// stock as available and nothing taken; the stock file only read.
TEST(LottiOfferti, CopyTheLotsTakenWithTheirArticlesDescriptionAndTheirStockAsAvailable)
{
    TempFolder cartella;
    semina();
    auto lotti = giacenze();
    // SCONOSCIUTO has no record among the articles, so this lot covers the case in which the
    // description cannot be taken from there.
    lotti.push_back(lotto(6, "SCONOSCIUTO", "Z", 8, "SUA"));
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), lotti);
    const auto prima = folderSnapshot(cartella.path());
    // The condition is the caller's: above 5 it keeps the lots with 10, 7 and 8 and drops
    // 4.9999995, 0 and -2.
    const auto offerti =
        LOTTI_OFFERTI(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), [](const REC_ARTICOLO& l) { return l.QUANTITA > 5; });
    std::vector<std::tuple<QString, QString, QString, double, double>> visti;
    for (const REC_ARTICOLO& l : offerti)
        visti.emplace_back(l.CODICE.text().trimmed(), l.LOTTO.text().trimmed(), l.DESCRIZIONE.text().trimmed(),
                           l.VALORE1, l.QUANTITA);
    // The last two values are VALORE1 and QUANTITA: the stock has moved into the first, and the
    // second starts from 0 as the quantity to take.
    EXPECT_EQ(visti, (std::vector<std::tuple<QString, QString, QString, double, double>>{
                         {QStringLiteral("MALTO"), QStringLiteral("A"), QStringLiteral("Malto pils"), 10, 0},
                         {QStringLiteral("MALTO"), QStringLiteral("B"), QStringLiteral("Malto pils"), 7, 0},
                         {QStringLiteral("SCONOSCIUTO"), QStringLiteral("Z"), QStringLiteral("SUA"), 8, 0}}));
    EXPECT_EQ(offerti[0].SCADENZA, giorno(2027, 1, 2)) << "the rest is the lot's";
    EXPECT_EQ(offerti[0].DESCRIZIONE.length(), 250u) << "filled with blanks";
    // The whole folder is compared here, so the call may not leave a work file behind either.
    EXPECT_EQ(folderSnapshot(cartella.path()), prima);
}

} // namespace test_scarico
