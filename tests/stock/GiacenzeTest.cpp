// The stock by lot from its four menu actions: which stock files each lists, the
// rows of "GIACENZE.CSV", the lots at zero and the negative ones, the rows summed
// per article, and the printout drawn on the recording back end.

#include "stock/UFORMS_STOCK.h"
#include "stock/UPROD_GIACENZE.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/RadioGroup.h"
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

#include <QCheckBox>
#include <QPrintPreviewDialog>
#include <QPushButton>

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

// The menu actions that open the form.
constexpr int GIACENZE_PRINCIPALE = 64;
constexpr int GIACENZA_DEPOSITO = 77;
constexpr int GIACENZE_TUTTI = 262;
constexpr int GIACENZE_ACCANTONATE = 288;

class Giacenze : public testing::Test {
protected:
    Giacenze()
    {
        REGISTRA_FORMS_STOCK();
        writeRecordFiles(files::joinPath(qEnvironmentVariable("TORVENAL_GOLDEN"),
                                         QStringLiteral("FPROD_GIACENZE-tutti/dati.txt")),
                         cartella.path());
    }
    void TearDown() override { ui::destroyForms(); }

    // The user chooses the menu action (and, for a deposit, picks the one of that
    // id), does what `utente` says in the form, and leaves it; each preview
    // opened meanwhile is counted and closed.
    void usa(int azione, const std::function<void(TFPROD_GIACENZE&)>& utente, std::int32_t deposito = -1,
             int anteprimePreviste = 1)
    {
        useFromMenu(forms, azione, utente,
                    {.picked = azione == GIACENZA_DEPOSITO ? std::optional(deposito) : std::nullopt,
                     .previews = anteprimePreviste,
                     .previewsOpened = &anteprime});
    }

    // A search as the form stands, its preview closed.
    static void conferma(TFPROD_GIACENZE& f)
    {
        f.BCONF->setFocus();
        click(f.BCONF);
    }

    // The CSV's lines after its two header lines, without their line ends.
    static QList<QByteArray> righeCsv() { return csvRows(PERCORSO_GIACENZE_CSV()); }

    TempFolder cartella;
    DialogScript forms;
    int anteprime = 0;
};

TEST_F(Giacenze, EachMenuActionListsItsOwnStockFiles)
{
    struct Caso {
        const char* nome;
        int azione;
        std::int32_t deposito; // picked in the list of deposits
        const char* titolo;
        QList<QByteArray> righe;
    };
    const std::vector<Caso> casi = {
        {"main warehouse", GIACENZE_PRINCIPALE, -1, "Giacenze di magazzino",
         {"BIONDA-33;B1;120,00000;30/06/2027;BIONDA 33 CL;0", "MALTO-PILS;M1;25,50000;01/03/2027;MALTO PILSNER;0",
          "TAPPI;T1;-3,00000;31/12/2099;TAPPI A CORONA;0", "ZZ-IGNOTO;Z1;2,00000;15/05/2028;;0"}},
        {"a picked deposit", GIACENZA_DEPOSITO, 1, "Giacenze di magazzino DEPOSITO NORD ASTI",
         {"ALFA-LUPPOLO;A1;3,25000;10/10/2027;;1"}},
        {"goods set aside for orders", GIACENZE_ACCANTONATE, -1,
         "Giacenze di magazzino giacenza dei prodotti accantonati per ordini da evadere ",
         {"BIONDA-33;B1;6,00000;30/06/2027;BIONDA 33 CL;30000", "MALTO-PILS;M1;1,00000;01/03/2027;MALTO PILSNER;30000"}},
        {"every deposit", GIACENZE_TUTTI, -1, "Giacenze di magazzino di TUTTI I DEPOSITI",
         {"ALFA-LUPPOLO;A1;3,25000;10/10/2027;;1", "BIONDA-33;B1;120,00000;30/06/2027;BIONDA 33 CL;0",
          "BIONDA-33;B1;24,00000;30/06/2027;BIONDA 33 CL;10000", "BIONDA-33;B2;12,00000;31/07/2027;BIONDA 33 CL;20000",
          "BIONDA-33;B1;6,00000;30/06/2027;BIONDA 33 CL;30000", "MALTO-PILS;M1;25,50000;01/03/2027;MALTO PILSNER;0",
          "MALTO-PILS;M1;1,00000;01/03/2027;MALTO PILSNER;30000", "TAPPI;T1;-3,00000;31/12/2099;TAPPI A CORONA;0",
          "ZZ-IGNOTO;Z1;2,00000;15/05/2028;;0"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        anteprime = 0;
        usa(
            c.azione,
            [&](TFPROD_GIACENZE& f) {
                EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.titolo));
                EXPECT_EQ(f.TIPART->itemIndex(), GIACENZE_TUTTE_LE_CLASSI);
                EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
                EXPECT_EQ(f.DALLADATA->objectName(), QStringLiteral("DALLASCAD"));
                EXPECT_EQ(f.DALLADATA->text(), QStringLiteral("01/01/1800"));
                EXPECT_EQ(f.ALLADATA->text(), QStringLiteral("31/12/9999"));
                conferma(f);
                EXPECT_TRUE(f.BAPRI->isVisible());
            },
            c.deposito);
        EXPECT_EQ(anteprime, 1);
        EXPECT_EQ(righeCsv(), c.righe);
    }
}

TEST_F(Giacenze, TheCsvHeaderLinesAreWrittenAsTheyStandEvenWithNoRow)
{
    usa(GIACENZE_PRINCIPALE, [](TFPROD_GIACENZE& f) {
        f.CODICE->setText(QStringLiteral("NESSUNO"));
        conferma(f);
        EXPECT_EQ(f.DESCOD->text(),
                  QStringLiteral("ATTENZIONE, il codice digitato per la ricerca non è presente nella tabella"));
    });
    EXPECT_EQ(readBytes(PERCORSO_GIACENZE_CSV()),
              QByteArray("Cod.Prodotto;Lotto;Giacenza;Scadenza; Descrizione;Magazzino;\r\n ;;;;;;;;;;\r\n"));
}

// The code picker lists the articles of the class chosen; the code picked is
// searched with its description shown.
TEST_F(Giacenze, TheCodePickerListsTheArticlesOfTheChosenClass)
{
    forms.then<TFPROD_GIACENZE>([](TFPROD_GIACENZE& f) {
        activate(f);
        chooseOption(*f.TIPART, 5);
        const auto elenco = files::readRecords<REC_ARTICOLO>(files::joinPath(CARTELLA_TEMP, QStringLiteral("CODIFICHE.TAB")));
        ASSERT_EQ(elenco.size(), 1u);
        EXPECT_EQ(elenco.front().CODICE.text().trimmed(), QStringLiteral("BIONDA-33"));
        click(f.BCODICE);
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("BIONDA-33"));
        EXPECT_EQ(f.DESCOD->text(), QStringLiteral("BIONDA 33 CL"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        conferma(f);
        click(f.BABBANDONA);
    });
    forms.then<TFLISTVIEW>(pickRecord(2));
    forms.then<QPrintPreviewDialog>([](QPrintPreviewDialog& d) { d.reject(); });
    ESEGUI_GESTORE(*CERCA_AZIONE(GIACENZE_TUTTI));
    EXPECT_EQ(righeCsv().size(), 4);
}

// A lot counts when its quantity is further than 0,00001 from zero: 0,000005
// only with the zero lots asked for, -3 always. The box keeps its state.
TEST_F(Giacenze, ALotNearZeroIsListedOnlyWithTheZeroLotsAndANegativeOneAlways)
{
    for (const bool zero : {true, false}) {
        SCOPED_TRACE(zero);
        usa(GIACENZE_PRINCIPALE, [&](TFPROD_GIACENZE& f) {
            if (f.CZERO->isChecked() != zero)
                tick(*f.CZERO);
            f.CODICE->setText(QStringLiteral("MALTO-PILS"));
            conferma(f);
            EXPECT_EQ(f.DESCOD->text(), QStringLiteral("MALTO PILSNER - KG"));
        });
        QList<QByteArray> attese = {"MALTO-PILS;M1;25,50000;01/03/2027;MALTO PILSNER;0"};
        if (zero)
            attese << "MALTO-PILS;M2;0,00001;01/04/2027;MALTO PILSNER;0";
        EXPECT_EQ(righeCsv(), attese);
        usa(GIACENZE_PRINCIPALE, [&](TFPROD_GIACENZE& f) {
            EXPECT_EQ(f.CZERO->isChecked(), zero) << "kept from the last use";
            f.CLOTTO->setText(QStringLiteral("T1"));
            conferma(f);
        });
        EXPECT_EQ(righeCsv(), QList<QByteArray>{"TAPPI;T1;-3,00000;31/12/2099;TAPPI A CORONA;0"});
    }
}

// The main file filters by the class the article has today, the other deposits
// by the class each lot was stored with.
TEST_F(Giacenze, TheClassIsTheArticlesInTheMainFileAndTheLotsInTheOthers)
{
    usa(GIACENZE_TUTTI, [](TFPROD_GIACENZE& f) {
        chooseOption(*f.TIPART, 1);
        conferma(f);
    });
    EXPECT_EQ(righeCsv(), QList<QByteArray>{"TAPPI;T1;-3,00000;31/12/2099;TAPPI A CORONA;0"});
    usa(GIACENZE_TUTTI, [](TFPROD_GIACENZE& f) {
        chooseOption(*f.TIPART, 0);
        conferma(f);
    });
    EXPECT_EQ(righeCsv(), (QList<QByteArray>{"ALFA-LUPPOLO;A1;3,25000;10/10/2027;;1",
                                             "MALTO-PILS;M1;25,50000;01/03/2027;MALTO PILSNER;0"}));
}

// Without lot distinction an article's lots add into its first row, whatever the
// deposit; a lot typed turns the choice off, and the choice outlives the form.
TEST_F(Giacenze, WithoutLotDistinctionTheLotsOfAnArticleAddIntoItsFirstRow)
{
    usa(GIACENZE_TUTTI, [](TFPROD_GIACENZE& f) {
        if (!f.SENZALOTTO->isChecked())
            tick(*f.SENZALOTTO);
        conferma(f);
        ASSERT_TRUE(f.elenco());
        const std::vector<QStringList>& righe = f.elenco()->righe;
        ASSERT_EQ(righe.size(), 5u);
        EXPECT_EQ(righe[1], (QStringList{QStringLiteral("BIONDA-33"), QString(), QStringLiteral("162"), QString(),
                                         QStringLiteral("(0) - BIONDA 33 CL")}));
        EXPECT_EQ(f.elenco()->totali.value(2), QStringLiteral("190,75"));
    });
    EXPECT_EQ(righeCsv(), (QList<QByteArray>{"ALFA-LUPPOLO;;3,25000; ;;1", "BIONDA-33;;162,00000; ;BIONDA 33 CL;0",
                                             "MALTO-PILS;;26,50000; ;MALTO PILSNER;0",
                                             "TAPPI;;-3,00000; ;TAPPI A CORONA;0", "ZZ-IGNOTO;;2,00000; ;;0"}));

    usa(GIACENZE_TUTTI, [](TFPROD_GIACENZE& f) {
        EXPECT_TRUE(f.SENZALOTTO->isChecked()) << "kept from the last use";
        f.CLOTTO->setFocus();
        typeKeys(f, QStringLiteral("b1"));
        EXPECT_FALSE(f.SENZALOTTO->isEnabled());
        conferma(f);
        EXPECT_FALSE(f.SENZALOTTO->isChecked());
    });
    EXPECT_EQ(righeCsv(), (QList<QByteArray>{"BIONDA-33;B1;120,00000;30/06/2027;BIONDA 33 CL;0",
                                             "BIONDA-33;B1;24,00000;30/06/2027;BIONDA 33 CL;10000",
                                             "BIONDA-33;B1;6,00000;30/06/2027;BIONDA 33 CL;30000"}));
}

// The printout: the title over the table, the column titles in bold, a row per
// lot with the deposit before the description, the total, and on every page the
// column rules down to its last row.
TEST_F(Giacenze, ThePrintoutDrawsItsRowsAndTheFrameOfEachPage)
{
    std::vector<REC_ARTICOLO> lotti;
    for (int i = 1; i <= 70; ++i)
        lotti.push_back(articolo(i, QStringLiteral("BIONDA-33"), QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')),
                                 files::dayCountFromDate(QDate(2027, 1, 1)), 1, [](REC_ARTICOLO& r) { r.TIPO_ARTICOLO = 5; }));
    lotti.push_back(articolo(71, QStringLiteral("MMMMMMMMMMMMMMMMMMMM"), QStringLiteral("X"),
                             files::dayCountFromDate(QDate(2027, 1, 1)), 1));
    files::writeRecords(FILE_GIACENZE(20000), lotti);

    report::ReportDocument stampa;
    usa(GIACENZE_TUTTI, [&](TFPROD_GIACENZE& f) {
        if (f.SENZALOTTO->isChecked())
            tick(*f.SENZALOTTO);
        conferma(f);
        ASSERT_TRUE(f.elenco());
        StampaElencoStock job(*f.elenco());
        stampa = report::render(job);
    });
    const QStringList voci = dumpReport(stampa).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(stampa.pageCount(), 2);

    const auto testi = [&](const QString& testo) {
        return voci.filter(QRegularExpression(QStringLiteral("^\\d+ T \\S+ \\S+ \\S+ \\S+ \\S+ ") + QRegularExpression::escape(testo) + "$"));
    };
    const QStringList titolo = voci.filter(QStringLiteral(" TUTTI I DEPOSITI (stampa del ")
                                           + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + ")");
    EXPECT_EQ(titolo.size(), stampa.pageCount()) << "the title on every page";
    for (const char* colonna : {"Codice prodotto", "Lotto", "Giacenza", "Scadenza", " Descrizione"}) {
        const QStringList t = testi(QString::fromLatin1(colonna));
        ASSERT_EQ(t.size(), stampa.pageCount()) << colonna;
        EXPECT_EQ(t.front().section(QLatin1Char(' '), 5, 6), QStringLiteral("8 B")) << t.front().toStdString();
    }
    EXPECT_EQ(testi(QStringLiteral("(20000) - BIONDA 33 CL")).size(), 70);
    EXPECT_EQ(testi(QStringLiteral("TOTALE")).size(), 1);
    // a code wider than its column is drawn smaller, never under 4 points
    const QStringList largo = testi(QStringLiteral("MMMMMMMMMMMMMMMMMMMM"));
    ASSERT_EQ(largo.size(), 1);
    const double punti = largo.front().section(QLatin1Char(' '), 5, 5).toDouble();
    EXPECT_LT(punti, 8);
    EXPECT_GE(punti, 4);

    // On each page but the last, which closes with the totals, the six column
    // rules reach the lowest row rule.
    for (int p = 1; p < stampa.pageCount(); ++p) {
        double fondoRighe = 0;
        QList<double> verticali;
        for (const QString& v : voci) {
            const QStringList c = v.split(QLatin1Char(' '));
            if (c.value(0).toInt() != p || c.value(1) != QStringLiteral("L"))
                continue;
            if (c[2] == c[4])
                verticali << std::max(c[3].toDouble(), c[5].toDouble());
            else
                fondoRighe = std::max(fondoRighe, c[3].toDouble());
        }
        ASSERT_EQ(verticali.size(), 6) << "page " << p;
        for (double fondo : verticali)
            EXPECT_NEAR(fondo, fondoRighe, 0.01) << "page " << p;
    }
}

} // namespace
