// The HACCP goods-in sheet, from the menu "Situazione HACCP": which movements
// are loads of the sheet under each filter, the sheet read back from its PDF,
// the wrapped and shrunk texts of a row, the period refused and a damaged
// journal. The CSV of a period across two years and its sheet are a golden case
// (tests/golden/FACQ_SIT_HACCP-dicembre-gennaio).

#include "purchases/UACQ_SIT_HACCP.h"
#include "purchases/UFORMS_PURCHASES.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/RadioGroup.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test_haccp {

// The menu action's number, which useFromMenu takes to open the form; the tests here that need the
// form go through it instead of building the form directly.
constexpr int SITUAZIONE_HACCP = 268; // "Depositi > Situazioni > Situazione HACCP"
// A fixed printing day for sheets drawn straight from StampaHaccp, so that their title does not
// change with the day the tests run. Sheets asked for through the menu carry the current date
// instead.
const QDate STAMPATO_IL(2024, 1, 20);

// "<date> <code>/<lot>" of each load, in order.
QStringList carichi(const std::vector<dati::CaricoHaccp>& trovati)
{
    QStringList out;
    // The order of the vector is kept, so comparing the result with a list of strings also checks
    // the sorting. The three texts go into one arg() call, which replaces the places in a single
    // pass: a code holding "%2" would stay as it is.
    for (const dati::CaricoHaccp& c : trovati)
        out << QStringLiteral("%1 %2/%3")
                   .arg(files::formatDayCount(c.data), QString::fromStdString(c.codice), QString::fromStdString(c.lotto));
    return out;
}

// What a run leaves once its form is gone. The loads are held by value, so they outlive the form
// they were read from.
struct Sheet {
    std::vector<dati::CaricoHaccp> carichi;
    // Taken from the number of titles collected, so it stays 0 when the preview is sent to a PDF:
    // that road does not fill titoli.
    int anteprime = 0;
    QStringList titoli; // the previews' windows
};

// The sheet of a period as the user asks for it, with the filter's option;
// the PDF of its preview into `pdf` when given.
Sheet daMenu(const QString& dal, const QString& al, int filtro = 0, const QString& pdf = {})
{
    Sheet s;
    DialogScript script;
    MenuRoad strada;
    // The preview opens during the search, so what is done with it has to be set before the form
    // is used. Without a path the previews are closed and their titles noted; with one, the
    // preview is written to the PDF. Both lambdas hold references to locals of this function,
    // which live until useFromMenu has returned.
    if (pdf.isEmpty())
        strada.meanwhile = [&](DialogScript& d) { closePreviewsNamed(d, s.titoli); };
    else
        strada.meanwhile = [&](DialogScript& d) { previewToPdf(d, pdf); };
    useFromMenu<TFACQ_SIT_HACCP>(
        script, SITUAZIONE_HACCP,
        [&](TFACQ_SIT_HACCP& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Situazione HACCP"));
            EXPECT_EQ(f.lfile->text(),
                      QStringLiteral("La ricerca verrà salvata nel file: ") + PERCORSO_SITUAZIONE_HACCP_CSV());
            // Checked before the option is chosen: destroyForms at the end of each run means that
            // the next one meets a new form, with its first option selected again.
            EXPECT_EQ(f.TIPO->itemIndex(), 0) << "\"Solo materie prime\" first";
            chooseOption(*f.TIPO, filtro);
            searchPeriod(f, dal, al);
            EXPECT_EQ(focusedControl(f), QStringLiteral("DADATNMC"));
            // Read here, inside the callback, because the form is destroyed before the function
            // returns.
            s.carichi = f.carichi();
        },
        strada);
    s.anteprime = int(s.titoli.size());
    ui::destroyForms();
    return s;
}

// FACQ_SIT_HACCP <dal> <al> [<filter option>]. Outputs: SITUAZIONE_HACCP.CSV,
// and report.txt, the loads drawn as the preview draws them on a fixed day.
GoldenOutputs haccpGolden(const QStringList& parole, const TempFolder&)
{
    // A golden runner does not go through the Haccp fixture, so it registers the forms itself.
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_PURCHASES();
    // value() gives an empty string for a missing word and toInt() turns that into 0, so a case
    // without the third word runs with the first filter option.
    const Sheet s = daMenu(parole.value(0), parole.value(1), parole.value(2).toInt());
    // The sheet is drawn again from the loads the form found, with the fixed day in its title; the
    // preview's own sheet bears the current date and could not be compared with a kept file. The
    // CSV needs no such step and is read as the search wrote it.
    StampaHaccp stampa(std::make_shared<const std::vector<dati::CaricoHaccp>>(s.carichi), STAMPATO_IL);
    return {{QStringLiteral("SITUAZIONE_HACCP.CSV"), readBytes(PERCORSO_SITUAZIONE_HACCP_CSV())},
            {QStringLiteral("report.txt"), dumpReport(report::render(stampa)).toUtf8()}};
}

class Haccp : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_PURCHASES();
        writeRecordFiles(fixturePath(QStringLiteral("situazione_haccp.txt")), CARTELLA_BASE);
    }
    // Runs before the members are destroyed, so the forms go while the temporary folder still
    // exists.
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

TEST_F(Haccp, OnlyTheSuppliersLoadsOfTheClassesChosenIntoTheMainWarehouseAreListed)
{
    // Ordered by date, with one load on the first day of the period and one on the last: a bound
    // that left out its own day would lose LUPPOLO-CASC at one end or the other.
    const QStringList materiePrime = {"15/12/2023 LUPPOLO-CASC/CA23", "03/01/2024 ZUCCHERO-CANDITO/ZUCCHERO-CANDITO-001",
                                      "10/01/2024 MALTO-PILS/M2401", "15/01/2024 LUPPOLO-CASC/CA24"};
    struct Caso {
        const char* nome;
        int filtro;
        QStringList attesi;
    };
    const Caso casi[] = {
        {"raw materials: no manual load, brew, unload, juice, beer or deposit; both ends of the period", 0,
         materiePrime},
        {"with the conditioning materials: the crown caps as well", 1,
         {"15/12/2023 LUPPOLO-CASC/CA23", "19/12/2023 TAPPI-26/T88", "03/01/2024 ZUCCHERO-CANDITO/ZUCCHERO-CANDITO-001",
          "10/01/2024 MALTO-PILS/M2401", "15/01/2024 LUPPOLO-CASC/CA24"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The period crosses the end of the year, so loads of both 2023 and 2024 have to come back
        // in one list.
        const Sheet s = daMenu(QStringLiteral("15/12/2023"), QStringLiteral("15/01/2024"), c.filtro);
        EXPECT_EQ(carichi(s.carichi), c.attesi);
        EXPECT_EQ(s.anteprime, 1);
        // The menu prints with today's date, so the expected title is built from it too. It is
        // trimmed because the window's title shows it without outer blanks.
        EXPECT_EQ(s.titoli, QStringList{QStringLiteral("Print Preview: ") + TITOLO_HACCP(QDate::currentDate()).trimmed()});
        // Four opening lines, then one line for each load: 4 + 4 = 8 with the first filter, 4 + 5
        // = 9 with the second. The test of the empty period spells out the four lines.
        EXPECT_EQ(csvLines(PERCORSO_SITUAZIONE_HACCP_CSV()).size(), 4 + c.attesi.size());
    }
}

TEST_F(Haccp, AYearTheProgramDoesNotManageIsNotReadInPlaceOfAnother)
{
    // The period begins in 2037 and ends in 2038. Were the second year read from the journal of
    // another one, or 2037 read twice, the list would hold more than this one load.
    EXPECT_EQ(carichi(daMenu(QStringLiteral("01/12/2037"), QStringLiteral("31/01/2038")).carichi),
              QStringList{"20/12/2037 MALTO-PILS/M3712"})
        << "2037 once; 2038 is no year of the program";
}

TEST_F(Haccp, TheSheetReadsBackFromItsPdfWithTheTitleOfTheDayAndTheRows)
{
    const QString pdf = cartella.file(QStringLiteral("haccp.pdf"));
    const Sheet s = daMenu(QStringLiteral("01/01/2024"), QStringLiteral("15/01/2024"), 0, pdf);
    // Three of the four raw material loads of the first test fall in this period; the one of
    // 15/12/2023 stays out.
    ASSERT_EQ(s.carichi.size(), 3u);
    const QString testo = pdfText(pdf);
    // The title is written out here instead of being taken from TITOLO_HACCP, so that a change of
    // its wording or of its date format shows up.
    const QString titolo = QStringLiteral("Scheda MP 1- rev 1 - 0116 (periodicità: ad ogni ricevimento merci, stampa del ")
                           + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')');
    EXPECT_TRUE(testo.contains(titolo)) << qPrintable(testo);
    // The column headings first, then values of the rows. The literals hold accented letters in
    // UTF-8, hence the conversion with fromUtf8.
    for (const char* atteso : {"Codice", "Descrizione", "Data carico", "Quantità", "Lotto", "Scadenza", "Estremi carico",
                               "Controllo", "Az.Correttiva", "Dich.Conformità", "MALTO-PILS", "M2401", "10/01/2024",
                               "500", "10/01/2025", "12,125", "LUPPOLO CASCADE IN PELLET", "MALTERIA ROSSI"}) {
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso;
    }
    EXPECT_FALSE(testo.contains(QStringLiteral("M2402"))) << "after the period";
}

TEST_F(Haccp, LongTextsWrapAndShrinkWholeAndTheRowGrowsByTheLongerOfThem)
{
    // The first row has a code and a lot of twenty "W", a wide letter, and a description of
    // several lines. The second is a copy with these three shortened, so both rows carry the same
    // "DDT n. 3".
    dati::CaricoHaccp lungo;
    lungo.codice = std::string(20, 'W');
    lungo.descrizione = "MALTO D'ORZO PILSNER IN SACCHI DA 25 KG, MACINATURA GROSSA PER LE COTTE DA 20 ETTOLITRI DELLA "
                        "SALA COTTURA, CONSEGNA SU BANCALE";
    lungo.lotto = std::string(20, 'W');
    lungo.estremi = "DDT n. 3";
    dati::CaricoHaccp breve = lungo;
    breve.codice = "LUPPOLO";
    breve.lotto = "CA24";
    breve.descrizione = "LUPPOLO";
    StampaHaccp stampa(std::make_shared<const std::vector<dati::CaricoHaccp>>(std::vector{lungo, breve}), STAMPATO_IL);
    const report::ReportDocument documento = report::render(stampa);
    ASSERT_EQ(documento.pageCount(), 1);
    const report::ReportPage& pagina = documento.pages[0];

    // The word is both the code and the description of the second row and occurs nowhere in the
    // first, so whichever is found lies in the second row.
    const report::TextItem* secondo = pagina.findText(QStringLiteral("LUPPOLO"));
    ASSERT_TRUE(secondo);
    // The description's lines: from its first, at its place, above the second row.
    QList<const report::TextItem*> righeDescrizione;
    // Collection starts at the text that begins with "MALTO" and goes on with those at exactly the
    // same x and above the second row. The other columns fall out by their x, the short
    // description by its y. It relies on the lines being listed from the first one down.
    for (const report::TextItem& t : pagina.texts()) {
        if (t.text.startsWith(QStringLiteral("MALTO")) || (!righeDescrizione.isEmpty() && t.pos.x() == righeDescrizione[0]->pos.x()
                                                           && t.pos.y() < secondo->pos.y()))
            righeDescrizione << &t;
    }
    ASSERT_GE(righeDescrizione.size(), 2) << "wrapped as the form's box wraps it";
    // The size has to come out below 8 points, at least 4 and whole, so between 4 and 7, and the
    // same for all the lines of the description.
    const double corpo = righeDescrizione[0]->font.pointSize;
    EXPECT_LT(corpo, 8) << "a line as wide as the box does not fit 30 widths of \"Z\" at 8 points";
    EXPECT_GE(corpo, 4);
    EXPECT_EQ(corpo, std::floor(corpo)) << "whole points";
    for (const report::TextItem* t : righeDescrizione)
        EXPECT_EQ(t->font.pointSize, corpo) << "one size for the whole description";

    const report::TextItem* codice = pagina.findText(QString::fromStdString(lungo.codice));
    ASSERT_TRUE(codice);
    EXPECT_GE(codice->font.pointSize, 4) << "the fitting stops at 4 points, the code drawn whole";
    const report::TextItem* estremi = pagina.findText(QStringLiteral("DDT n. 3"));
    // A text that fits its column keeps the full 8 points, although its neighbours in the same row
    // are shrunk.
    EXPECT_EQ(estremi->font.pointSize, 8);
    // A canvas of its own, used just to ask for the height of a line at 8 points, the size the
    // row's height is reckoned in.
    report::ReportCanvas misura(QPageLayout::Landscape, QString());
    misura.setFont(QStringLiteral("TIMES NEW ROMAN"), 8);
    // The row's height counts the lines at the height of 8 points, though they are drawn smaller,
    // plus 0.3 of a line as a gap: a description of 2 lines would give 2.3 line heights. The
    // difference of the two y holds if the "DDT n. 3" found is the first row's.
    EXPECT_NEAR(secondo->pos.y() - estremi->pos.y(), (righeDescrizione.size() + 0.3) * misura.lineHeight(), 1e-6)
        << "the first row as tall as its description's lines";
}

TEST_F(Haccp, AnEmptyPeriodGivesTheFrameAndTheFourOpeningLines)
{
    const Sheet s = daMenu(QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"));
    EXPECT_TRUE(s.carichi.empty());
    // Compared byte by byte, because the encoding and the line ends count: "à" is the single byte
    // E0, as in Latin-1, and each line closes with CR and LF. The four lines are two blank ones,
    // the headings and a line of separators.
    EXPECT_EQ(readBytes(PERCORSO_SITUAZIONE_HACCP_CSV()),
              QByteArray(" \r\n \r\nCodice;Descrizione;Data carico;Quantit\xE0;Lotto;Scadenza;Estremi carico;Controllo;"
                         "Azione correttiva;Dich.Conformit\xE0;\r\n ;;;;;;;;;;;;;\r\n"));
    StampaHaccp stampa(std::make_shared<const std::vector<dati::CaricoHaccp>>(), STAMPATO_IL);
    const report::ReportDocument documento = report::render(stampa);
    ASSERT_EQ(documento.pageCount(), 1);
    EXPECT_EQ(documento.orientation, QPageLayout::Landscape);
    const report::ReportPage& pagina = documento.pages[0];
    EXPECT_TRUE(pagina.findText(TITOLO_HACCP(STAMPATO_IL)));
    EXPECT_TRUE(pagina.findText(QStringLiteral("Dich.Conformità"))->font.bold);
    int verticali = 0;
    for (const report::LineItem& l : pagina.lines())
        verticali += l.from.x() == l.to.x() ? 1 : 0;
    // Ten columns have eleven borders, and they are drawn even when there is no row to put between
    // them.
    EXPECT_EQ(verticali, 11);
}

TEST_F(Haccp, AnUnreadableOrInvertedPeriodWritesNothing)
{
    // The first pair is readable but ends before it starts; the second starts on a day that does
    // not exist.
    for (const auto& [dal, al] : {std::pair{"15/01/2024", "15/12/2023"}, std::pair{"31/02/2024", "01/03/2024"}}) {
        SCOPED_TRACE(dal);
        DialogScript script;
        useFromMenu<TFACQ_SIT_HACCP>(script, SITUAZIONE_HACCP, [&](TFACQ_SIT_HACCP& f) {
            searchPeriod(f, QLatin1String(dal), QLatin1String(al));
            EXPECT_EQ(focusedControl(f), QStringLiteral("DADATNMC"));
            // BAPRI appears after a search that has written its file, as the test of the damaged
            // journal shows, so here it must stay hidden.
            EXPECT_FALSE(f.BAPRI->isVisible());
        });
        // The second pair must start from a new form and not from what the first one left in it.
        ui::destroyForms();
        EXPECT_FALSE(QFile::exists(PERCORSO_SITUAZIONE_HACCP_CSV()));
    }
}

TEST_F(Haccp, ADamagedJournalGivesTheErrorBoxAndTheNextSearchRuns)
{
    QFile giornale(files::joinPath(CARTELLA_MAGAZZINO, QStringLiteral("MOV2024.DAT")));
    ASSERT_TRUE(giornale.open(QIODevice::Append));
    // The journal is a sequence of records of one size, so a single byte more is enough to make
    // its length wrong. The file is closed before the search so that the byte is on disk when the
    // form reads it.
    giornale.write("x", 1); // no longer a whole number of records
    giornale.close();
    MessageScript errori;
    // Lets the error box come up without a prepared answer; the script still counts it and keeps
    // its text for the checks below.
    errori.allowUnscripted();
    DialogScript script;
    int anteprime = 0;
    useFromMenu<TFACQ_SIT_HACCP>(
        script, SITUAZIONE_HACCP,
        [&](TFACQ_SIT_HACCP& f) {
            searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024"));
            EXPECT_EQ(errori.count(ui::MessageKind::RuntimeError), 1);
            EXPECT_TRUE(errori.texts().value(0).contains(QStringLiteral("MOV2024.DAT")));
            EXPECT_FALSE(f.BAPRI->isVisible());
            // The failure has to come before the CSV is created, otherwise the user would find a
            // file with part of the period.
            EXPECT_FALSE(QFile::exists(PERCORSO_SITUAZIONE_HACCP_CSV()));
            // MOV2024.DAT is still damaged at this point. A period inside 2023 succeeds all the
            // same, so a search must not stumble on the journal of a year it does not touch.
            searchPeriod(f, QStringLiteral("01/12/2023"), QStringLiteral("31/12/2023"));
            EXPECT_TRUE(f.BAPRI->isVisible()) << "the next search runs";
            // The filter was left on its first option, so the crown caps of 19/12/2023 do not
            // appear. The load of 14/12/2023, one day too early for the first test, does.
            EXPECT_EQ(carichi(f.carichi()), QStringList{"14/12/2023 MALTO-PILS/M2311"} << "15/12/2023 LUPPOLO-CASC/CA23");
        },
        {.previews = 1, .previewsOpened = &anteprime});
    EXPECT_EQ(anteprime, 1);
}

} // namespace test_haccp
