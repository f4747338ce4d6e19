// The write-through grid: keys typed into its cells rewrite their row's record in
// the work file at once, and the grid draws what the file holds.

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UKIT_GRIGLIA.h"
#include "core/URECORD.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"

#include "tests/support/Keyboard.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// A phase of work with its days and a dose: a small record of a work file.
struct REC_FASE {
    std::int32_t ID;
    files::ShortString<27> FASE;
    double GIORNI;
    double DOSE;
};
static_assert(sizeof(REC_FASE) == 48);

template <class F>
void forEachText(REC_FASE& r, F&& f)
{
    f(r.FASE);
}

REC_FASE fase(std::int32_t id, const QString& nome, double giorni = 0, double dose = 0)
{
    REC_FASE r = dati::nuovo<REC_FASE>();
    r.ID = id;
    r.FASE.setText(nome);
    r.GIORNI = giorni;
    r.DOSE = dose;
    dati::RIEMPI(r);
    return r;
}

// Days with 1 decimal up to 10 characters, a dose with 3 decimals up to 13.
std::vector<ColonnaGriglia<REC_FASE>> colonne()
{
    return {colonnaFissa<REC_FASE>(QStringLiteral("Fase"), 200,
                                   [](const REC_FASE& r) { return r.FASE.text().trimmed(); }),
            colonnaNumero<REC_FASE>(QStringLiteral("Giorni"), 70, &REC_FASE::GIORNI, 1),
            colonnaNumero<REC_FASE>(QStringLiteral("Dose"), 90, &REC_FASE::DOSE, 3, 13)};
}

class GrigliaScritturaTest : public ::testing::Test {
protected:
    GrigliaScritturaTest()
    {
        files::writeRecords(percorso, std::vector<REC_FASE>{fase(1, "MACINATURA"), fase(2, "BOLLITURA", 0, 2.5),
                                                         fase(3, "TRAVASO", 7)});
        auto* layout = new QVBoxLayout(&finestra);
        layout->addWidget(STGRID);
        layout->addWidget(BCONF);
        STGRID->setObjectName(QStringLiteral("STGRID"));
        BCONF->setObjectName(QStringLiteral("BCONF"));
        finestra.resize(500, 300);
    }

    void apri(ui::Refusal rifiuto = ui::Refusal::Beep)
    {
        griglia.emplace(STGRID, colonne(), 10, BCONF, rifiuto);
        griglia->carica(percorso);
        activate(finestra);
        STGRID->setFocus();
    }

    std::vector<REC_FASE> file() const { return files::readRecords<REC_FASE>(percorso); }

    QImage aspetto()
    {
        QCoreApplication::processEvents();
        return STGRID->grab().toImage();
    }

    TempFolder dati;
    QString percorso = files::joinPath(CARTELLA_TEMP, QStringLiteral("FASI.APP"));
    QWidget finestra;
    ui::StringGrid* STGRID = new ui::StringGrid;
    QPushButton* BCONF = new QPushButton(QStringLiteral("&CONFERMA"));
    std::optional<GrigliaScrittura<REC_FASE>> griglia;
};

bool stessiByte(const REC_FASE& a, const REC_FASE& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(GrigliaScritturaTest, ShowsTheWorkFileOneRowPerRecordUnderTheTitles)
{
    apri();
    EXPECT_EQ(STGRID->rowCount(), 4);
    EXPECT_EQ(STGRID->fixedCols(), 1);
    EXPECT_EQ(STGRID->cell(1, 0), QStringLiteral("Giorni"));
    EXPECT_EQ(STGRID->cell(0, 2), QStringLiteral("BOLLITURA"));
    EXPECT_EQ(STGRID->cell(1, 2), QString()) << "0 shows blank";
    EXPECT_EQ(STGRID->cell(2, 2), QStringLiteral("2,5"));
    EXPECT_EQ(STGRID->cell(1, 3), QStringLiteral("7"));
    EXPECT_EQ(STGRID->colWidth(0), 200);
    EXPECT_EQ(STGRID->currentCol(), 1);
    EXPECT_EQ(STGRID->currentRow(), 1);
}

// Each key typed into a cell of row 2 and what the file's record 2 then holds.
TEST_F(GrigliaScritturaTest, EachAcceptedKeyRewritesTheRowsRecordAtOnce)
{
    struct Passo {
        const char* tasto; // "\b" for Backspace
        const char* cella;
        double giorni;
        int beep;
    };
    const Passo passi[] = {
        {"1", "1", 1.0, 0},          {".", "1,", 1.0, 0},        {"5", "1,5", 1.5, 0},
        {"7", "1,57", 1.6, 0},       {"\b", "1,5", 1.5, 0},      {"a", "1,5", 1.5, 1},
        {"-", "1,5", 1.5, 1},        {",", "1,5", 1.5, 1},       {"\b", "1,", 1.0, 0},
        {"\b", "1", 1.0, 0},         {"\b", "", 0.0, 0},
    };
    apri();
    const std::vector<REC_FASE> prima = file();
    clickCell(*STGRID, 1, 2);
    BeepCounter beeps;
    for (const Passo& p : passi) {
        SCOPED_TRACE(QStringLiteral("key \"%1\"").arg(QLatin1String(p.tasto)).toStdString());
        beeps.reset();
        if (QByteArray(p.tasto) == "\b")
            pressKey(finestra.focusWidget(), Qt::Key_Backspace);
        else
            typeKeys(finestra, QLatin1String(p.tasto));
        const std::vector<REC_FASE> dopo = file();
        ASSERT_EQ(dopo.size(), 3u);
        EXPECT_EQ(STGRID->cell(1, 2), QLatin1String(p.cella));
        EXPECT_EQ(dopo[1].GIORNI, p.giorni);
        EXPECT_EQ(beeps.count(), p.beep);
        EXPECT_TRUE(stessiByte(dopo[0], prima[0]) && stessiByte(dopo[2], prima[2])) << "other rows untouched";
        EXPECT_EQ(dopo[1].DOSE, 2.5);
        EXPECT_TRUE(stessiByte(griglia->record(2), dopo[1])) << "the copy follows the file";
    }
}

TEST_F(GrigliaScritturaTest, TypingIntoAFilledCellReplacesItsText)
{
    apri();
    clickCell(*STGRID, 1, 3);
    typeKeys(finestra, QStringLiteral("2"));
    EXPECT_EQ(STGRID->cell(1, 3), QStringLiteral("2"));
    EXPECT_EQ(file()[2].GIORNI, 2.0);
}

// No character once the cell holds its column's longest text; a character that
// replaces the whole text is taken.
TEST_F(GrigliaScritturaTest, ACellTakesNoCharacterBeyondItsColumnsLongestText)
{
    apri();
    BeepCounter beeps;
    clickCell(*STGRID, 1, 1);
    typeKeys(finestra, QStringLiteral("123456789,9"));
    EXPECT_EQ(STGRID->cell(1, 1), QStringLiteral("123456789,"));
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(file()[0].GIORNI, 123456789.0);

    clickCell(*STGRID, 2, 1);
    typeKeys(finestra, QStringLiteral("1234567890,1234"));
    EXPECT_EQ(STGRID->cell(2, 1), QStringLiteral("1234567890,12"));
    EXPECT_EQ(beeps.count(), 3);
    EXPECT_EQ(file()[0].DOSE, 1234567890.12);

    clickCell(*STGRID, 1, 1);
    typeKeys(finestra, QStringLiteral("4"));
    EXPECT_EQ(STGRID->cell(1, 1), QStringLiteral("4"));
    EXPECT_EQ(file()[0].GIORNI, 4.0);
}

TEST_F(GrigliaScritturaTest, EnterGoesToColumnOneOfTheNextRowAndFromTheLastRowToTheNamedControl)
{
    apri();
    clickCell(*STGRID, 2, 1);
    typeKeys(finestra, QStringLiteral("3"));
    pressEnter(finestra);
    EXPECT_EQ(focusedControl(finestra), QStringLiteral("STGRID"));
    EXPECT_EQ(STGRID->currentCol(), 1);
    EXPECT_EQ(STGRID->currentRow(), 2);
    EXPECT_EQ(file()[0].DOSE, 3.0);

    pressEnter(finestra);
    EXPECT_EQ(STGRID->currentRow(), 3);
    typeKeys(finestra, QStringLiteral("9"));
    pressEnter(finestra);
    EXPECT_EQ(focusedControl(finestra), QStringLiteral("BCONF"));
    EXPECT_EQ(file()[2].GIORNI, 9.0);
}

TEST_F(GrigliaScritturaTest, ARefusedKeyIsSilentWhenTheGridSaysSo)
{
    apri(ui::Refusal::Silent);
    BeepCounter beeps;
    clickCell(*STGRID, 1, 1);
    typeKeys(finestra, QStringLiteral("x1-,,2"));
    EXPECT_EQ(STGRID->cell(1, 1), QStringLiteral("1,2"));
    EXPECT_EQ(beeps.count(), 0);
    EXPECT_EQ(file()[0].GIORNI, 1.2);
}

// The drawing follows the records: a cell text changed without the file leaves
// the grid as it was, and a grid that wrote a key looks like one that reads the
// file afresh.
TEST_F(GrigliaScritturaTest, CellsAreDrawnFromTheRecordsNeverFromTheirTexts)
{
    apri();
    const QImage caricata = aspetto();
    STGRID->setCell(1, 3, QStringLiteral("999"));
    STGRID->setCell(0, 1, QStringLiteral("ALTRO"));
    EXPECT_EQ(aspetto(), caricata);

    clickCell(*STGRID, 1, 2);
    typeKeys(finestra, QStringLiteral("4"));
    pressEnter(finestra);
    const QImage scritta = aspetto();
    EXPECT_NE(scritta, caricata);

    griglia->carica(percorso);
    STGRID->setCurrentCell(1, 3);
    EXPECT_EQ(aspetto(), scritta);
}

// A dose shown with one decimal but edited from its three: the cell's text is
// what an edit starts from, the drawing stays the shown text's. A title set
// afterwards is drawn in place of the first.
TEST_F(GrigliaScritturaTest, AColumnMayStartAnEditFromAnotherTextThanItShowsAndChangeItsTitle)
{
    std::vector<ColonnaGriglia<REC_FASE>> arrotondata = colonne();
    arrotondata[2].testo = [](const REC_FASE& r) { return testoNumeroCella(numeri::ARROTONDA(r.DOSE, 1)); };
    griglia.emplace(STGRID, arrotondata, 10, BCONF);
    files::writeRecords(percorso, std::vector<REC_FASE>{fase(1, "MACINATURA", 0, 2.54)});
    griglia->carica(percorso);
    activate(finestra);
    const QImage mostrata = aspetto();

    arrotondata[2].testoModifica = [](const REC_FASE& r) { return testoNumeroCella(r.DOSE); };
    griglia.emplace(STGRID, arrotondata, 10, BCONF);
    griglia->carica(percorso);
    EXPECT_EQ(STGRID->cell(2, 1), QStringLiteral("2,54"));
    EXPECT_EQ(aspetto(), mostrata);

    griglia->impostaTitolo(2, QStringLiteral("Dose %"));
    EXPECT_EQ(STGRID->cell(2, 0), QStringLiteral("Dose %"));
    EXPECT_NE(aspetto(), mostrata);
}

// Until the next load, an edited cell whose value shows nothing shows the
// placeholder; a number typed after it is read without it.
TEST_F(GrigliaScritturaTest, APlaceholderStandsInTheEmptyEditedCellsUntilTheNextLoad)
{
    apri();
    const QImage senza = aspetto();
    griglia->carica(percorso, QStringLiteral("*"));
    EXPECT_EQ(STGRID->cell(1, 1), QStringLiteral("*"));
    EXPECT_EQ(STGRID->cell(2, 1), QStringLiteral("*"));
    EXPECT_EQ(STGRID->cell(2, 2), QStringLiteral("2,5"));
    EXPECT_EQ(STGRID->cell(0, 1), QStringLiteral("MACINATURA"));
    EXPECT_NE(aspetto(), senza);
    griglia->carica(percorso);
    EXPECT_EQ(STGRID->cell(2, 1), QString());
    EXPECT_EQ(aspetto(), senza);

    griglia->carica(percorso, QStringLiteral("*"));
    clickCell(*STGRID, 1, 1);
    pressKey(STGRID, Qt::Key_F2);
    pressKey(finestra.focusWidget(), Qt::Key_End);
    typeKeys(finestra, QStringLiteral("4,5"));
    EXPECT_EQ(STGRID->cell(1, 1), QStringLiteral("*4,5"));
    EXPECT_EQ(file()[0].GIORNI, 4.5);
}

// Days up to 10: a column that refuses more.
std::vector<ColonnaGriglia<REC_FASE>> soloFinoA10()
{
    std::vector<ColonnaGriglia<REC_FASE>> c = colonne();
    c[1].scrivi = [](REC_FASE& r, const QString& testo) {
        const double giorni = numeri::TESTO_A_REALE(testo, 1);
        if (giorni > 10)
            return false;
        r.GIORNI = giorni;
        return true;
    };
    return c;
}

// A refused text puts the row's record and the cell back as they were when the
// edit of the cell began: the keys taken on the way to it ("1" of "12") are
// undone in the work file, and the next key replaces the text put back. An edit
// closed by Enter is what a later edit starts from.
TEST_F(GrigliaScritturaTest, ARefusedTextPutsTheRecordAndTheCellBackAsTheyWereWhenTheEditBegan)
{
    struct Caso {
        const char* nome;
        int riga;
        const char* primaModifica; // typed and closed by Enter before; "": none
        const char* tasti;
        double giorni;
        const char* cella;
    };
    const Caso casi[] = {
        {"an empty cell", 1, "", "12", 0, ""},
        {"a filled cell", 3, "", "12", 7, "7"},
        {"several keys taken before the refusal", 3, "", "10,1", 7, "7"},
        {"the key after the refusal replaces the text put back", 3, "", "124", 4, "4"},
        {"a value of an earlier edit stays", 2, "5", "12", 5, "5"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        files::writeRecords(percorso, std::vector<REC_FASE>{fase(1, "MACINATURA"), fase(2, "BOLLITURA", 0, 2.5),
                                                         fase(3, "TRAVASO", 7)});
        griglia.emplace(STGRID, soloFinoA10(), 10, BCONF);
        griglia->carica(percorso);
        activate(finestra);
        if (*caso.primaModifica) {
            clickCell(*STGRID, 1, caso.riga);
            typeKeys(finestra, QLatin1String(caso.primaModifica));
            pressEnter(finestra);
        }
        const std::vector<REC_FASE> prima = file();
        clickCell(*STGRID, 1, caso.riga);
        typeKeys(finestra, QLatin1String(caso.tasti));

        const std::vector<REC_FASE> dopo = file();
        ASSERT_EQ(dopo.size(), 3u);
        const auto i = static_cast<std::size_t>(caso.riga - 1);
        EXPECT_EQ(dopo[i].GIORNI, caso.giorni);
        EXPECT_EQ(STGRID->cell(1, caso.riga), QLatin1String(caso.cella));
        EXPECT_TRUE(stessiByte(griglia->record(caso.riga), dopo[i])) << "the copy follows the file";
        for (std::size_t j = 0; j < dopo.size(); ++j) {
            if (j != i)
                EXPECT_TRUE(stessiByte(dopo[j], prima[j])) << "other rows untouched";
        }
        pressKey(finestra.focusWidget(), Qt::Key_Escape);
        griglia.reset();
    }
}

// The edit of 7 takes "9", then "99" is refused, and the file cannot be written
// back: the error box, and the cell shows what the file holds.
TEST_F(GrigliaScritturaTest, ARefusalThatCannotPutTheRecordBackShowsTheErrorBoxAndTheCellShowsTheFile)
{
    griglia.emplace(STGRID, soloFinoA10(), 10, BCONF);
    griglia->carica(percorso);
    activate(finestra);
    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    clickCell(*STGRID, 1, 3);
    typeKeys(finestra, QStringLiteral("9"));
    files::FaultInjection::failAtStep(1);
    typeKeys(finestra, QStringLiteral("9"));
    files::FaultInjection::reset();

    EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
    EXPECT_EQ(file()[2].GIORNI, 9.0);
    EXPECT_EQ(griglia->record(3).GIORNI, 9.0);
    EXPECT_EQ(STGRID->cell(1, 3), QStringLiteral("9"));
}

TEST_F(GrigliaScritturaTest, AWriteThatFailsShowsTheErrorBoxAndLeavesFileAndDrawingAsTheyWere)
{
    apri();
    const QByteArray prima = readBytes(percorso);
    const QImage caricata = aspetto();
    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    clickCell(*STGRID, 1, 3);
    files::FaultInjection::failAtStep(1);
    typeKeys(finestra, QStringLiteral("5"));
    files::FaultInjection::reset();

    EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
    EXPECT_EQ(readBytes(percorso), prima);
    EXPECT_EQ(griglia->record(3).GIORNI, 7.0);
    pressKey(finestra.focusWidget(), Qt::Key_Escape);
    STGRID->setCurrentCell(1, 1);
    EXPECT_EQ(aspetto(), caricata);
}

} // namespace
