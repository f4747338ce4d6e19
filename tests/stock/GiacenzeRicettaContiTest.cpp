// The raw-material stock of a recipe and the stock by chart-of-accounts
// category, from their menu roads over one small archive: the grid the recipe
// preselects and the values typed into it, the confirm guard, the stock counted
// per row and per category, the rows of "GIACENZE.CSV" and the printouts, and
// the data folder left byte for byte as it was.

#include "stock/UFORMS_STOCK.h"
#include "stock/UPROD_GIACENZE.h"
#include "stock/UPROD_GIACENZE_P_CONTI.h"
#include "stock/UPROD_GIACENZE_X_RICETTA.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <vector>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_giacenze_ricetta_conti {

constexpr int GIACENZE_RICETTA = 373; // "Cotte > Giacenze materie prime di una ricetta"
constexpr int CONTI = 362;           // "Deposito fiscale > Giacenze per Piano dei Conti"
constexpr int CONTI_DEPOSITO = 363;  // "Altri Depositi > Giacenze per Piano dei conti" (Tag 32)
constexpr int CONTI_TUTTI = 364;     // "Situazioni > Giacenza per Piano dei conti tutti i mag."

constexpr int SELEZIONE = 1; // the grid's column of the values

// Raw materials, a cap and a beer; GHOST has no default line. BIONDA's recipe
// takes malt and hops, and yeast with a dose of 0; ROSSA has no recipe.
// The main warehouse holds three malt lots (10, 5, -2), one stored as class 1,
// and the lots of a code that is no article.
const char* const ARCHIVIO = R"(
file DATI_GEN/CODIFICHE.TAB REC_ARTICOLO
ID=5 CODICE=BIONDA-33 TIPO_ARTICOLO=5 DESCRIZIONE="BIONDA 33 CL" UNITA_MISURA=PZ
ID=6 CODICE=GHOST TIPO_ARTICOLO=2 DESCRIZIONE="SENZA DESCRITTIVA" UNITA_MISURA=PZ
ID=3 CODICE=LIEVITO TIPO_ARTICOLO=0 DESCRIZIONE="LIEVITO US05" UNITA_MISURA=GR
ID=1 CODICE=LUPPOLO TIPO_ARTICOLO=0 DESCRIZIONE="LUPPOLO CASCADE" UNITA_MISURA=KG
ID=2 CODICE=MALTO TIPO_ARTICOLO=0 DESCRIZIONE="MALTO PILS" UNITA_MISURA=KG
ID=4 CODICE=TAPPI TIPO_ARTICOLO=1 DESCRIZIONE="TAPPI A CORONA" UNITA_MISURA=PZ

file DATI_GEN/1DSC.CDF REC_DETTAGLIO
ID=1 CODICE=LUPPOLO TIPO_ARTICOLO=0 CONTO_ACQUISTI=5.0002 CONTO_VENDITE=9.0009
file DATI_GEN/2DSC.CDF REC_DETTAGLIO
ID=1 CODICE=MALTO TIPO_ARTICOLO=0 CONTO_ACQUISTI=5.0002
file DATI_GEN/3DSC.CDF REC_DETTAGLIO
ID=1 CODICE=LIEVITO TIPO_ARTICOLO=0 CONTO_ACQUISTI=5.0002
file DATI_GEN/4DSC.CDF REC_DETTAGLIO
ID=1 CODICE=TAPPI TIPO_ARTICOLO=1 CONTO_ACQUISTI=5.0003 CONTO_VENDITE=9.0009
file DATI_GEN/5DSC.CDF REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 TIPO_ARTICOLO=5 CONTO_ACQUISTI=5.0002 CONTO_VENDITE=7.0001

file DATI_GEN/CAT_COSTI.TAB REC_TABELLA
ID=1 STR200="MATERIE PRIME" DOUBL[0]=5.0002
ID=2 STR200=IMBALLAGGI DOUBL[0]=5.0003
file DATI_GEN/CAT_RICAVI.TAB REC_TABELLA
ID=1 STR200="VENDITA BIRRA" DOUBL[0]=7.0001

file DATI_GEN/TIPIBIRRA.TAB REC_TABELLA
ID=1 STR200=BIONDA
ID=2 STR200=ROSSA
file DATI_GEN/1.RCT REC_ARTICOLO
ID=1 CODICE=MALTO DESCRIZIONE="MALTO PILS" UNITA_MISURA=KG QUANTITA=150
ID=2 CODICE=LIEVITO DESCRIZIONE="LIEVITO US05" UNITA_MISURA=GR QUANTITA=0
ID=3 CODICE=LUPPOLO DESCRIZIONE="LUPPOLO CASCADE" UNITA_MISURA=KG QUANTITA=1.2

file MAGAZZINO/GIACENZE.DAT REC_ARTICOLO
ID=1 CODICE=BIONDA-33 LOTTO=B1 QUANTITA=24 TIPO_ARTICOLO=5
ID=2 CODICE=GHOST LOTTO=G1 QUANTITA=3 TIPO_ARTICOLO=2
ID=3 CODICE=IGNOTO LOTTO=I1 QUANTITA=2 TIPO_ARTICOLO=2
ID=4 CODICE=LIEVITO LOTTO=V1 QUANTITA=7 TIPO_ARTICOLO=0
ID=5 CODICE=LUPPOLO LOTTO=L1 QUANTITA=100 TIPO_ARTICOLO=0
ID=6 CODICE=MALTO LOTTO=M1 QUANTITA=10 TIPO_ARTICOLO=0
ID=7 CODICE=MALTO LOTTO=M2 QUANTITA=5 TIPO_ARTICOLO=0
ID=8 CODICE=MALTO LOTTO=M3 QUANTITA=-2 TIPO_ARTICOLO=0
ID=9 CODICE=MALTO LOTTO=M4 QUANTITA=35 TIPO_ARTICOLO=1
ID=10 CODICE=TAPPI LOTTO=T1 QUANTITA=-4 TIPO_ARTICOLO=1

file DATI_GEN/MAGAZZINI.TAB REC_DITTA
ID=1 RAGSOC="DEPOSITO NORD" LOCALI=ASTI INTER1=1
file MAGAZZINO/GIACENZE_1.DAT REC_ARTICOLO
ID=1 CODICE=LUPPOLO LOTTO=L1 QUANTITA=10 TIPO_ARTICOLO=0
file MAGAZZINO/GIACENZE_10000.DAT REC_ARTICOLO
ID=1 CODICE=MALTO LOTTO=M1 QUANTITA=5 TIPO_ARTICOLO=0
file MAGAZZINO/GIACENZE_30000.DAT REC_ARTICOLO
ID=1 CODICE=LUPPOLO LOTTO=L1 QUANTITA=1 TIPO_ARTICOLO=0
ID=2 CODICE=BIONDA-33 LOTTO=B1 QUANTITA=6 TIPO_ARTICOLO=5
)";

class GiacenzeRicettaConti : public testing::Test {
protected:
    GiacenzeRicettaConti()
    {
        REGISTRA_FORMS_STOCK();
        const QString descrizione = FILE_TEMP(QStringLiteral("archivio.txt"));
        writeBytesFile(descrizione, QByteArray(ARCHIVIO));
        writeRecordFiles(descrizione, cartella.path());
    }
    void TearDown() override { ui::destroyForms(); }

    // Every data file with its bytes, the temporary folder's work files aside.
    std::map<QString, QByteArray> datiPermanenti() const { return dataFiles(cartella.path()); }

    // A preview expected next: counted and closed.
    void anteprima() { closePreviews(forms, 1, &anteprime); }

    TempFolder cartella;
    DialogScript forms;
    int anteprime = 0;
};

// ---------------------------------------------------------------- the recipe

class GiacenzeRicetta : public GiacenzeRicettaConti {
protected:
    // The user opens the form from the menu, does what `utente` says, and leaves it.
    void usa(const std::function<void(TFPROD_GIACENZE_X_RICETTA&)>& utente)
    {
        useFromMenu(forms, GIACENZE_RICETTA, utente);
    }

    // The beer type typed and the field left with Enter.
    static void tipo(TFPROD_GIACENZE_X_RICETTA& f, const QString& nome)
    {
        f.RICETT->setFocus();
        f.RICETT->selectAll();
        typeKeys(f, nome);
        pressEnter(f);
    }

    // The grid's rows: the text of the raw material and the value's cell.
    static std::vector<std::pair<QString, QString>> righe(const TFPROD_GIACENZE_X_RICETTA& f)
    {
        std::vector<std::pair<QString, QString>> out;
        for (int r = 1; r < f.STGRID->rowCount(); ++r)
            out.emplace_back(f.STGRID->cell(0, r), f.STGRID->cell(SELEZIONE, r));
        return out;
    }

    // The value typed into the row of a code.
    static void scrivi(TFPROD_GIACENZE_X_RICETTA& f, const QString& codice, const QString& valore)
    {
        for (int r = 1; r < f.STGRID->rowCount(); ++r) {
            if (f.STGRID->cell(0, r).startsWith(codice + QLatin1Char('-'))) {
                clickCell(*f.STGRID, SELEZIONE, r);
                ASSERT_EQ(f.STGRID->currentRow(), r);
                if (valore.isEmpty()) {
                    // a key opens the cell's editor, which Backspace then empties
                    typeKeys(f, QStringLiteral("0"));
                    pressKey(f.focusWidget(), Qt::Key_Backspace);
                    EXPECT_EQ(f.STGRID->cell(SELEZIONE, r), QString());
                } else {
                    typeKeys(f, valore);
                }
                return;
            }
        }
        ADD_FAILURE() << "no row of " << codice.toStdString();
    }

    // The confirmation with its preview, the printed rows (code, stock, description).
    std::vector<QStringList> conferma(TFPROD_GIACENZE_X_RICETTA& f)
    {
        anteprima();
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_TRUE(f.elenco());
        return f.elenco() ? f.elenco()->righe : std::vector<QStringList>{};
    }

    static std::vector<REC_ARTICOLO> ricettaApp()
    {
        return files::readRecords<REC_ARTICOLO>(PERCORSO_RICETTA_GIACENZE());
    }
};

TEST_F(GiacenzeRicetta, TheRecipeRowsComeFirstWithTheirDosesThenEveryOtherRawMaterial)
{
    usa([&](TFPROD_GIACENZE_X_RICETTA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Elenca le giacenze in magazzino delle materie prime necessarie "
                                                  "per una ricetta di birra"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("RICETT"));
        EXPECT_EQ(f.STGRID->cell(0, 0), QStringLiteral("Materia prima"));
        EXPECT_EQ(f.STGRID->cell(1, 0), QStringLiteral("0/1"));
        EXPECT_EQ(f.STGRID->colWidth(0), 635);
        EXPECT_EQ(f.STGRID->colWidth(1), 105);
        // before a beer type: every raw material in the master's order, "*" to edit
        using Righe = std::vector<std::pair<QString, QString>>;
        EXPECT_EQ(righe(f), (Righe{{"LIEVITO-LIEVITO US05-GR", "*"},
                                   {"LUPPOLO-LUPPOLO CASCADE-KG", "*"},
                                   {"MALTO-MALTO PILS-KG", "*"}}));

        tipo(f, QStringLiteral("bionda"));
        // the dose-0 yeast is no recipe row but stands among the others, empty
        EXPECT_EQ(righe(f), (Righe{{"MALTO-MALTO PILS-KG", "150"},
                                   {"LUPPOLO-LUPPOLO CASCADE-KG", "1,2"},
                                   {"LIEVITO-LIEVITO US05-GR", ""}}));
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID"));
        EXPECT_EQ(f.STGRID->currentRow(), 1);
        EXPECT_EQ(f.STGRID->currentCol(), SELEZIONE);
        for (const REC_ARTICOLO& r : ricettaApp())
            EXPECT_EQ(r.DATA, 0);

        // three malt lots of 10, 5 and -2; the one stored as another class is not counted
        EXPECT_EQ(conferma(f), (std::vector<QStringList>{{"MALTO", "13", "MALTO PILS"},
                                                          {"LUPPOLO", "100", "LUPPOLO CASCADE"}}));
        EXPECT_EQ(anteprime, 1);
        const auto riepilogo = files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")));
        ASSERT_EQ(riepilogo.size(), 2u);
        EXPECT_EQ(riepilogo[0].DATA, 13);
        EXPECT_EQ(riepilogo[0].QUANTITA, 150);

        // the form starts again, and the guard is clear for the next one
        EXPECT_EQ(f.RICETT->text(), QString());
        EXPECT_EQ(focusedControl(f), QStringLiteral("RICETT"));
        EXPECT_EQ(righe(f).front().second, QStringLiteral("*"));
        f.RICETT->setText(QStringLiteral("BIONDA"));
        EXPECT_EQ(conferma(f).size(), 2u);
    });
    EXPECT_EQ(anteprime, 2);
}

TEST_F(GiacenzeRicetta, TheValuesTypedChooseTheRowsOfThePrintout)
{
    usa([&](TFPROD_GIACENZE_X_RICETTA& f) {
        tipo(f, QStringLiteral("BIONDA"));
        scrivi(f, QStringLiteral("LIEVITO"), QStringLiteral("1"));
        scrivi(f, QStringLiteral("LUPPOLO"), QString()); // the dose cleared
        EXPECT_EQ(ricettaApp()[1].QUANTITA, 0);
        EXPECT_EQ(ricettaApp()[2].QUANTITA, 1);
        EXPECT_EQ(conferma(f), (std::vector<QStringList>{{"MALTO", "13", "MALTO PILS"},
                                                          {"LIEVITO", "7", "LIEVITO US05"}}));
    });
}

// Keys in a cell: "." is a decimal comma, letters and a second comma drop in
// silence, and so does any key once the cell holds 13 characters; the value
// is read with 5 decimals.
TEST_F(GiacenzeRicetta, ACellTakesDigitsAndOneCommaUpToThirteenCharacters)
{
    struct Caso {
        const char* tasti;
        const char* cella;
        double valore;
    };
    const std::vector<Caso> casi = {
        {"1.5", "1,5", 1.5},
        {"2a,b3,", "2,3", 2.3},
        {"0,1234567", "0,1234567", 0.12346},
        {"123456789,1234567", "123456789,123", 123456789.123},
    };
    usa([&](TFPROD_GIACENZE_X_RICETTA& f) {
        tipo(f, QStringLiteral("BIONDA"));
        BeepCounter beeps;
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.tasti);
            scrivi(f, QStringLiteral("LIEVITO"), QString::fromLatin1(c.tasti));
            EXPECT_EQ(f.STGRID->cell(SELEZIONE, 3), QString::fromLatin1(c.cella));
            EXPECT_DOUBLE_EQ(ricettaApp()[2].QUANTITA, c.valore);
        }
        EXPECT_EQ(beeps.count(), 0);
    });
}

// Loading the beer type again keeps what was typed; another type starts over.
TEST_F(GiacenzeRicetta, TheSameBeerTypeAgainKeepsTheValuesTyped)
{
    usa([&](TFPROD_GIACENZE_X_RICETTA& f) {
        tipo(f, QStringLiteral("BIONDA"));
        scrivi(f, QStringLiteral("MALTO"), QStringLiteral("0"));
        scrivi(f, QStringLiteral("LIEVITO"), QStringLiteral("2"));
        tipo(f, QStringLiteral("BIONDA"));
        EXPECT_EQ(f.STGRID->cell(SELEZIONE, 1), QString());
        EXPECT_EQ(f.STGRID->cell(SELEZIONE, 3), QStringLiteral("2"));
        EXPECT_EQ(ricettaApp()[2].QUANTITA, 2);

        // a type without a recipe: every raw material, none selected
        tipo(f, QStringLiteral("ROSSA"));
        for (const REC_ARTICOLO& r : ricettaApp())
            EXPECT_EQ(r.QUANTITA, 0) << r.CODICE.text().toStdString();
        EXPECT_EQ(ricettaApp().size(), 3u);
        EXPECT_EQ(conferma(f), std::vector<QStringList>{});
    });
}

// Until the user types, edits or picks, confirming only sends the focus to the
// beer type; an unknown type sends it there too, without a message.
TEST_F(GiacenzeRicetta, ConfirmingCountsOnlyAfterTheUserDidSomethingAndWithAKnownType)
{
    MessageScript messaggi;
    usa([&](TFPROD_GIACENZE_X_RICETTA& f) {
        // a known type that the user did not type: neither the grid nor the button reacts
        f.RICETT->setText(QStringLiteral("BIONDA"));
        clickCell(*f.STGRID, SELEZIONE, 2);
        EXPECT_EQ(f.STGRID->cell(SELEZIONE, 1), QStringLiteral("*"));
        f.BCONF->setFocus();
        pressEnter(f);
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("RICETT"));
        EXPECT_FALSE(f.elenco());

        // an unknown type: leaving the field opens the picker, left without a choice
        forms.then<TFLISTVIEW>(pickRecord(-1));
        f.RICETT->setFocus();
        f.RICETT->selectAll();
        typeKeys(f, QStringLiteral("NERA"));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("RICETT"));
        EXPECT_EQ(f.RICETT->text(), QStringLiteral("NERA"));
        EXPECT_FALSE(f.elenco());
    });
    EXPECT_EQ(anteprime, 0);
    EXPECT_TRUE(messaggi.requests().empty());
}

// A type picked from the list loads its recipe; the focus comes back to the field.
TEST_F(GiacenzeRicetta, AnUnknownTypeOpensThePickerWhoseChoiceLoadsItsRecipe)
{
    usa([&](TFPROD_GIACENZE_X_RICETTA& f) {
        forms.then<TFLISTVIEW>(pickRecord(1));
        tipo(f, QStringLiteral("XYZ"));
        EXPECT_EQ(f.RICETT->text(), QStringLiteral("BIONDA"));
        EXPECT_EQ(f.STGRID->cell(SELEZIONE, 1), QStringLiteral("150"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("RICETT"));
        // the picker is a choice: the confirmation counts
        EXPECT_EQ(conferma(f).size(), 2u);
    });
}

TEST_F(GiacenzeRicetta, ThePrintoutShowsItsTitleColumnsAndRows)
{
    report::ReportDocument stampa;
    usa([&](TFPROD_GIACENZE_X_RICETTA& f) {
        tipo(f, QStringLiteral("BIONDA"));
        conferma(f);
        ASSERT_TRUE(f.elenco());
        StampaElencoStock job(*f.elenco());
        stampa = report::render(job);
    });
    const QString dump = dumpReport(stampa);
    for (const QString& testo :
         {QStringLiteral("Giacenze dei prodotti selezionati - (stampa del ")
              + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')'),
          QStringLiteral("8 B Codice prodotto"), QStringLiteral("8 B Giacenza"), QStringLiteral("8 B Descrizione"),
          QStringLiteral(" R 8 - 13"), QStringLiteral(" C 8 - LUPPOLO CASCADE")})
        EXPECT_TRUE(dump.contains(testo)) << testo.toStdString();
    EXPECT_FALSE(dump.contains(QStringLiteral("TOTALE")));
}

TEST_F(GiacenzeRicetta, ARunLeavesTheDataFolderAsItWas)
{
    const auto prima = datiPermanenti();
    usa([&](TFPROD_GIACENZE_X_RICETTA& f) {
        tipo(f, QStringLiteral("BIONDA"));
        scrivi(f, QStringLiteral("LIEVITO"), QStringLiteral("1"));
        conferma(f);
    });
    EXPECT_EQ(datiPermanenti(), prima);
}

// ---------------------------------------------------------- the categories

const QStringList OPZIONI_TIPART = {"Materie prime per le cotte",
                                    "Articoli per il condizionamento e imballaggi",
                                    "Prodotti finiti acquistati da altri e pronti per la rivendita",
                                    "Cespiti - Beni strumentali ammortizzabili",
                                    "TUTTI",
                                    "Unità di birra finita di produzione propria",
                                    "Composizioni - Confezioni di Unità"};

class GiacenzeConti : public GiacenzeRicettaConti {
protected:
    // The user chooses the menu action (for a deposit, picking the one of that
    // id), chooses the class, confirms and leaves; the CSV's lines come back.
    QList<QByteArray> usa(int azione, int classe = GIACENZE_TUTTE_LE_CLASSI, std::int32_t deposito = -1,
                          const std::function<void(TFPROD_GIACENZE_P_CONTI&)>& dopo = {})
    {
        useFromMenu<TFPROD_GIACENZE_P_CONTI>(
            forms, azione,
            [&](TFPROD_GIACENZE_P_CONTI& f) {
                if (classe != GIACENZE_TUTTE_LE_CLASSI)
                    chooseOption(*f.TIPART, classe);
                anteprima();
                f.BCONF->setFocus();
                click(f.BCONF);
                if (dopo)
                    dopo(f);
            },
            {.picked = azione == CONTI_DEPOSITO ? std::optional(deposito) : std::nullopt});
        return csvLines(PERCORSO_GIACENZE_CSV());
    }
};

TEST_F(GiacenzeConti, EachMenuActionTotalsItsOwnStockFilesPerCategory)
{
    struct Caso {
        const char* nome;
        int azione;
        std::int32_t deposito;
        const char* titolo;
        QList<QByteArray> righe;
    };
    const std::vector<Caso> casi = {
        // lots of 100 and 50 (malt of 10, 5, -2, 35) make one line; the cap, stored
        // as class 1, counts by its article; GHOST and IGNOTO fall under 0
        {"main warehouse", CONTI, -1, "Giacenze di magazzino per Piano dei Conti",
         {"7.0001;24,00000;VENDITA BIRRA;", "0.0000;5,00000;;", "5.0002;155,00000;MATERIE PRIME;",
          "5.0003;-4,00000;IMBALLAGGI;"}},
        {"a picked deposit", CONTI_DEPOSITO, 1, "Giacenze di magazzino per Piano dei Conti DEPOSITO NORD ASTI",
         {"5.0002;10,00000;MATERIE PRIME;"}},
        // 155 + 10 of the user's deposit + 5 of the shop + 1 set aside for orders
        {"every deposit", CONTI_TUTTI, -1, "Giacenze di magazzino per Piano dei Conti di TUTTI I DEPOSITI",
         {"7.0001;30,00000;VENDITA BIRRA;", "0.0000;5,00000;;", "5.0002;171,00000;MATERIE PRIME;",
          "5.0003;-4,00000;IMBALLAGGI;"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QString titolo;
        QList<QByteArray> attese = {"Piano dei conti;Giacenza; Descrizione", " ;;;;;;;;;;"};
        attese << c.righe;
        EXPECT_EQ(usa(c.azione, GIACENZE_TUTTE_LE_CLASSI, c.deposito,
                      [&](TFPROD_GIACENZE_P_CONTI& f) {
                          titolo = f.windowTitle();
                          QStringList opzioni;
                          for (int i = 0; i < f.TIPART->count(); ++i)
                              opzioni << f.TIPART->button(i)->text();
                          EXPECT_EQ(opzioni, OPZIONI_TIPART);
                          EXPECT_EQ(f.TIPART->itemIndex(), GIACENZE_TUTTE_LE_CLASSI);
                          EXPECT_TRUE(f.BAPRI->isVisible());
                          EXPECT_EQ(focusedControl(f), QStringLiteral("TIPART"));
                          EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ")
                                                         + PERCORSO_GIACENZE_CSV());
                      }),
                  attese);
        EXPECT_EQ(titolo, QString::fromLatin1(c.titolo));
    }
}

// The class is the article's, from its default line; an article without one is
// class 0, a code that is no article keeps its lot's class.
TEST_F(GiacenzeConti, TheClassChosenIsTheArticlesOrTheLotsWhenTheCodeIsNoArticle)
{
    const std::vector<std::pair<int, QList<QByteArray>>> casi = {
        {TIPO_ARTICOLO::MP, {"0.0000;3,00000;;", "5.0002;155,00000;MATERIE PRIME;"}},
        {TIPO_ARTICOLO::CN, {"5.0003;-4,00000;IMBALLAGGI;"}},
        {TIPO_ARTICOLO::PF, {"0.0000;2,00000;;"}},
        {TIPO_ARTICOLO::BF, {"7.0001;24,00000;VENDITA BIRRA;"}},
        {TIPO_ARTICOLO::CB, {}},
    };
    for (const auto& [classe, righe] : casi) {
        SCOPED_TRACE(classe);
        EXPECT_EQ(usa(CONTI, classe).mid(2), righe);
    }
}

// A purchase and a sales category of one code make one line, named from the
// table of the class of its first lot.
TEST_F(GiacenzeConti, OneCodeOfBothTablesIsOneLineNamedByItsFirstLot)
{
    files::writeRecords(FILE_DESCRIZIONE(5), std::vector<REC_DETTAGLIO>{dettaglio(1, QStringLiteral("BIONDA-33"), 0,
                                                                                  [](REC_DETTAGLIO& d) {
                                                                                      d.TIPO_ARTICOLO = 5;
                                                                                      d.CONTO_VENDITE = 5.0003;
                                                                                  })});
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("CAT_RICAVI.TAB")),
                        std::vector<REC_TABELLA>{tabella(1, QStringLiteral("BIRRA IN BOTTIGLIA"), {}, {}, {5.0003})});
    const QList<QByteArray> righe = usa(CONTI);
    EXPECT_EQ(righe.value(2), QByteArray("5.0003;20,00000;BIRRA IN BOTTIGLIA;"));
    EXPECT_EQ(righe.size(), 5);
}

// The printout: its title, the rows as the CSV has them, and a total that adds
// the quantities as the rows show them, so that it equals the CSV's sum.
TEST_F(GiacenzeConti, ThePrintoutsTotalIsTheSumOfTheRowsAsShown)
{
    // the van holds a crumb of three categories: each row shows 0
    std::vector<REC_ARTICOLO> briciole;
    for (const char* codice : {"TAPPI", "BIONDA-33", "IGNOTO"})
        briciole.push_back(articolo(std::int32_t(briciole.size()) + 1, QString::fromLatin1(codice), QStringLiteral("X"),
                                    0, 0.000004));
    files::writeRecords(FILE_GIACENZE(20000), briciole);
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), std::vector<REC_ARTICOLO>{});
    report::ReportDocument stampa;
    const QList<QByteArray> csv = usa(CONTI_TUTTI, GIACENZE_TUTTE_LE_CLASSI, -1, [&](TFPROD_GIACENZE_P_CONTI& f) {
        ASSERT_TRUE(f.elenco());
        // 22,000012 added as stored; 22 as the rows show it
        EXPECT_EQ(f.elenco()->totali.value(1), QStringLiteral("22"));
        StampaElencoStock job(*f.elenco());
        stampa = report::render(job);
    });
    // the shop's malt, then the van's crumbs, then the user's deposit and the orders
    EXPECT_EQ(csv.mid(2), (QList<QByteArray>{"5.0002;16,00000;MATERIE PRIME;", "5.0003;0,00000;IMBALLAGGI;",
                                              "7.0001;6,00000;VENDITA BIRRA;", "0.0000;0,00000;;"}));
    const QString dump = dumpReport(stampa);
    for (const QString& testo :
         {QStringLiteral("Giacenze dei prodotti per piano dei conti TUTTI I DEPOSITI (stampa del ")
              + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')'),
          QStringLiteral("10 B Piano dei conti"), QStringLiteral("10 B Giacenza"), QStringLiteral("10 B  Descrizione"),
          QStringLiteral(" C 10 - 5.0002"), QStringLiteral(" C 10 - VENDITA BIRRA"), QStringLiteral(" C 10 - TOTALE"),
          QStringLiteral(" R 10 - 16\n"), QStringLiteral(" R 10 - 22\n")})
        EXPECT_TRUE(dump.contains(testo)) << testo.toStdString();
}

// A click that arrives while a run is being produced starts no other.
TEST_F(GiacenzeConti, AClickWhileARunIsProducedStartsNoOther)
{
    forms.then<TFPROD_GIACENZE_P_CONTI>([&](TFPROD_GIACENZE_P_CONTI& f) {
        activate(f);
        forms.then<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            ++anteprime;
            f.BCONFClick();
            d.reject();
        });
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_TRUE(f.BAPRI->isVisible());
        click(f.BABBANDONA);
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(CONTI));
    EXPECT_EQ(anteprime, 1);
}

TEST_F(GiacenzeConti, ARunOverEveryDepositLeavesTheDataFolderAsItWas)
{
    const auto prima = datiPermanenti();
    usa(CONTI_TUTTI);
    EXPECT_EQ(datiPermanenti(), prima);
    // a missing category table is not created
    QFile::remove(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("CAT_RICAVI.TAB")));
    const auto senzaRicavi = datiPermanenti();
    EXPECT_EQ(usa(CONTI).value(2), QByteArray("7.0001;24,00000;;"));
    EXPECT_EQ(datiPermanenti(), senzaRicavi);
}

} // namespace test_giacenze_ricetta_conti
