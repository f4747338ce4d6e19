// The sales per product: what a line counts (returns, gifts, credit notes,
// discounts) and how lines make the rows of their articles (litres, lowest and
// highest price, the one article asked for) on tables of hand-computed cases;
// then the form run from the menu over two years of invoices, credit notes,
// takings and a deposit's invoices (tests/fixtures/riepilogo_prodotto.txt): the
// work file, the CSV, the printout, the self-invoices left out, the periods
// refused, the files that fail, the golden cases.

#include "reports/UFAT_RIEP_PRODOTTO.h"
#include "reports/UFORMS_REPORTS.h"

#include "core/UCSV.h"
#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/ULISTVIEW.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>

#include <optional>
#include <vector>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_riep_prodotto {

constexpr int RIEPILOGO_PRODOTTO = 333; // "Riepilogo vendite di un prodotto"

REC_DETTAGLIO riga(const char* codice, double quantita, double omaggi, double reso, double prezzo,
                   double sconto1 = 0, double sconto2 = 0, double volume = 0, const char* descrizione = "")
{
    REC_DETTAGLIO r = dettaglio(1, QString::fromLatin1(codice), quantita);
    r.OMAGGI = omaggi;
    r.RESO = reso;
    r.PREZZO = prezzo;
    r.SCONTO1 = sconto1;
    r.SCONTO2 = sconto2;
    r.VOLUME = volume;
    r.DESCRIZIONE = descrizione;
    return dati::padded(r);
}

TEST(QuantitaRigaProdotto, ReturnsComeOffTheUnitsThenTheGiftsAndCreditNotesCountNegative)
{
    const struct {
        const char* caso;
        REC_DETTAGLIO riga;
        bool notaCredito;
        double quantita;
        double omaggi;
        std::optional<double> prezzo;
        double imponibile;
    } casi[] = {
        {"10 units, 2 gifts, 3 returned", riga("B", 10, 2, 3, 2), false, 7, 2, 2, 14},
        {"2 units, 1 gift, 4 returned: nothing left", riga("B", 2, 1, 4, 1), false, 0, 0, std::nullopt, 0},
        {"2 units, 3 gifts, 4 returned: one gift left", riga("B", 2, 3, 4, 1), false, 0, 1, std::nullopt, 0},
        {"returns under 0.000009 count nothing", riga("B", 1, 0, 0.000005, 3), false, 1, 0, 3, 3},
        {"a credit note: both negative, its returns ignored", riga("B", 5, 1, 2, 2), true, -5, -1, 2, -10},
        {"gifts alone: no price", riga("B", 0, 5, 0, 1.5), false, 0, 5, std::nullopt, 0},
        {"both discounts", riga("B", 10, 0, 0, 3, 10, 5), false, 10, 0, 2.565, 25.65},
        {"the net price rounded to 5 decimals, the taxable not", riga("B", 3, 0, 0, 1.23456, 10, 10), false, 3, 0,
         0.99999, 2.99997},
        {"discounts adding up to no more than 0.0001 leave the price", riga("B", 2, 0, 0, 1.5, 0.00005, 0.00005),
         false, 2, 0, 1.5, 3},
        {"units rounded to 5 decimals", riga("B", 1.000004, 0, 0, 10), false, 1, 0, 10, 10},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const dati::QuantitaProdotto q = dati::QUANTITA_RIGA_PRODOTTO(c.riga, c.notaCredito);
        EXPECT_DOUBLE_EQ(q.quantita, c.quantita);
        EXPECT_DOUBLE_EQ(q.omaggi, c.omaggi);
        ASSERT_EQ(q.prezzo.has_value(), c.prezzo.has_value());
        if (q.prezzo) {
            EXPECT_DOUBLE_EQ(*q.prezzo, *c.prezzo);
        }
        EXPECT_NEAR(q.imponibile, c.imponibile, 1e-9);
    }
}

// What a row of the summary shows, as the CSV and the list read it.
struct Attesa {
    const char* codice;
    const char* caption;
    double litriUnita;
    double quantita;
    double omaggi;
    double litri;
    double minimo;
    double massimo;
    double imponibile;
};

void confronta(const std::vector<REC_DATI_DOCUMENTO>& righe, const std::vector<Attesa>& attese)
{
    ASSERT_EQ(righe.size(), attese.size());
    for (std::size_t i = 0; i < attese.size(); ++i) {
        const REC_DATI_DOCUMENTO& r = righe[i];
        const Attesa& a = attese[i];
        SCOPED_TRACE(a.codice);
        EXPECT_EQ(r.NUMERO_ATTO.bytes(), QString::fromLatin1(a.codice).leftJustified(20).toStdString());
        EXPECT_EQ(r.VETTORE.text().trimmed(), QString::fromLatin1(a.caption));
        EXPECT_NEAR(r.PESO_LORDO, a.litriUnita, 1e-9);
        EXPECT_NEAR(r.RISERVATO_1832, a.quantita, 1e-9);
        EXPECT_NEAR(r.SCONTO_A, a.omaggi, 1e-9);
        EXPECT_NEAR(r.SCONTO_B, a.litri, 1e-9);
        EXPECT_NEAR(r.SCONTO_E, a.minimo, 1e-9);
        EXPECT_NEAR(r.IMPORTO_BOLLO, a.massimo, 1e-9);
        EXPECT_NEAR(r.PESO_NETTO, a.imponibile, 1e-9);
    }
}

class RiepilogoProdotto : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_REPORTS();
        writeRecordFiles(fixturePath(QStringLiteral("riepilogo_prodotto.txt")), CARTELLA_BASE);
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

// A description of 100 characters: the caption keeps the first 80 of the code,
// a blank and it.
const char* const DESCRIZIONE_LUNGA =
    "A123456789B123456789C123456789D123456789E123456789F123456789G123456789H123456789I123456789J123456789";
const char* const CAPTION_LUNGA = "IGNOTO A123456789B123456789C123456789D123456789E123456789F123456789G123456789H12";

// Lines one after the other into the rows of their codes (the articles of the
// fixture: BIONDA-33 0,33 l, CONF-6 a pack of 6 of them, SIDRO-75 bought for
// resale 0,75 l, BICCHIERE of class 1 whose default line says 0,40 l).
TEST_F(RiepilogoProdotto, EachLineGoesIntoTheRowOfItsArticle)
{
    struct Riga {
        REC_DETTAGLIO riga;
        bool notaCredito = false;
    };
    const struct {
        const char* caso;
        const char* codice; // the only code counted
        std::vector<Riga> righe;
        std::vector<Attesa> attese;
    } casi[] = {
        {"the lowest and highest price over the lines with units, a gift first",
         "",
         {{riga("BIONDA-33", 0, 4, 0, 0.5, 0, 0, 0, "BIONDA")},
          {riga("BIONDA-33", 2, 0, 0, 1.8)},
          {riga("BIONDA-33", 1, 0, 0, 2)}},
         {{"BIONDA-33", "BIONDA-33 BIONDA", 0.33, 3, 4, 2.31, 1.8, 2, 5.6}}},
        {"the lowest and highest price over the lines with units, a gift between",
         "",
         {{riga("BIONDA-33", 1, 0, 0, 2, 0, 0, 0, "BIONDA")},
          {riga("BIONDA-33", 0, 1, 0, 9)},
          {riga("BIONDA-33", 1, 0, 0, 1.8)},
          {riga("BIONDA-33", 2, 0, 2, 0.1)}},
         {{"BIONDA-33", "BIONDA-33 BIONDA", 0.33, 2, 1, 0.99, 1.8, 2, 3.8}}},
        {"a row without units shows no price",
         "",
         {{riga("BIONDA-33", 0, 2, 0, 1, 0, 0, 0, "BIONDA")}},
         {{"BIONDA-33", "BIONDA-33 BIONDA", 0.33, 0, 2, 0.66, 0, 0, 0}}},
        {"a credit note's price counts among the others",
         "",
         {{riga("BIONDA-33", 2, 0, 0, 2, 0, 0, 0, "BIONDA")}, {riga("BIONDA-33", 1, 0, 0, 1.5), true}},
         {{"BIONDA-33", "BIONDA-33 BIONDA", 0.33, 1, 0, 0.33, 1.5, 2, 2.5}}},
        {"a pack sold 10 with 1 given: its composition's litres",
         "",
         {{riga("CONF-6", 10, 1, 0, 10, 0, 0, 7, "CONFEZIONE")}},
         {{"CONF-6", "CONF-6 CONFEZIONE", 1.98, 10, 1, 21.78, 10, 10, 100}}},
        {"finished goods bought for resale have their litres, another class none",
         "",
         {{riga("SIDRO-75", 2, 0, 0, 3, 0, 0, 0, "SIDRO")}, {riga("BICCHIERE", 6, 0, 0, 1, 0, 0, 0.4, "BICCHIERE")}},
         {{"SIDRO-75", "SIDRO-75 SIDRO", 0.75, 2, 0, 1.5, 3, 3, 6},
          {"BICCHIERE", "BICCHIERE BICCHIERE", 0, 6, 0, 0, 1, 1, 6}}},
        {"a code that is no article: its first line's litres for the row",
         "",
         {{riga("IGNOTO", 2, 0, 0, 4, 0, 0, 0.5, "BIRRA DI PROVA")}, {riga("IGNOTO", 2, 0, 0, 4, 0, 0, 0.75)}},
         {{"IGNOTO", "IGNOTO BIRRA DI PROVA", 0.5, 4, 0, 2, 4, 4, 16}}},
        {"the caption of the first line met, cut to 80 characters",
         "",
         {{riga("IGNOTO", 1, 0, 0, 1, 0, 0, 0, DESCRIZIONE_LUNGA)}, {riga("IGNOTO", 1, 0, 0, 1, 0, 0, 0, "ALTRA")}},
         {{"IGNOTO", CAPTION_LUNGA, 0, 2, 0, 0, 1, 1, 2}}},
        {"one article asked for: the others' lines pass by",
         "SIDRO-75",
         {{riga("BIONDA-33", 1, 0, 0, 2)}, {riga("SIDRO-75", 1, 0, 0, 3, 0, 0, 0, "SIDRO")}, {riga("SIDRO-75 X", 1, 0, 0, 3)}},
         {{"SIDRO-75", "SIDRO-75 SIDRO", 0.75, 1, 0, 0.75, 3, 3, 3}}},
        {"rows in the order their codes are met",
         "",
         {{riga("SIDRO-75", 1, 0, 0, 3)}, {riga("BIONDA-33", 1, 0, 0, 2)}, {riga("SIDRO-75", 1, 0, 0, 3)}},
         {{"SIDRO-75", "SIDRO-75", 0.75, 2, 0, 1.5, 3, 3, 6}, {"BIONDA-33", "BIONDA-33", 0.33, 1, 0, 0.33, 2, 2, 2}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        dati::RiepilogoProdotti riepilogo(c.codice);
        for (const Riga& r : c.righe)
            riepilogo.AGGREGA_RIGA_PRODOTTO(r.riga, r.notaCredito);
        confronta(riepilogo.righe(), c.attese);
    }
}

QString csvProdotti()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("RIEP_PROD.CSV"));
}

QByteArray righeCsv(std::initializer_list<const char*> linee)
{
    QByteArray testo = QByteArray("Descrizione prodotto;Quantit\xe0;Omaggi;Litri;Imp.minimo;Imp.massimo;Imponibile fatturato;\r\n"
                                  " ;;;;;;;;;;;;;;\r\n");
    for (const char* l : linee)
        testo += QByteArray(l) + "\r\n";
    return testo;
}

struct Esito {
    std::optional<report::ReportDocument> stampa;
    std::vector<REC_DATI_DOCUMENTO> righe;
};

// A run from the menu: the period typed, the article, "Escludi Autofatture",
// CONFERMA pressed; the printout returned. `dopo` looks at the form after it.
Esito daMenu(const QString& dal, const QString& al, const QString& codice = {}, bool escludi = false,
             const std::function<void(TFFAT_RIEP_PRODOTTO&)>& dopo = {}, int anteprime = 1)
{
    Esito esito;
    DialogScript script;
    useFromMenu<TFFAT_RIEP_PRODOTTO>(
        script, RIEPILOGO_PRODOTTO,
        [&](TFFAT_RIEP_PRODOTTO& f) {
            f.DALLADATA->setText(dal);
            f.ALLADATA->setText(al);
            f.CODICE->setText(codice);
            f.CAUTOFATTURE->setChecked(escludi);
            f.BCONF->setFocus();
            click(f.BCONF);
            if (f.elenco() && f.BAPRI->isVisible()) {
                StampaElencoStock job(*f.elenco());
                esito.stampa = report::render(job);
                esito.righe = f.righe();
            }
            if (dopo)
                dopo(f);
        },
        {.previews = anteprime});
    return esito;
}

// The CSV gives the prices with the decimals the list prints and the taxable
// with 2, without the list's thousands separator: in whole euros 1,50 and 2,25
// were both 2. Units, gifts and litres stay whole.
TEST_F(RiepilogoProdotto, TheCsvGivesThePricesAndTheTaxableAsTheListPrintsThem)
{
    dati::RiepilogoProdotti riepilogo;
    riepilogo.AGGREGA_RIGA_PRODOTTO(riga("BIONDA-33", 3, 0, 0, 1.5, 0, 0, 0, "BIONDA"), false);
    riepilogo.AGGREGA_RIGA_PRODOTTO(riga("BIONDA-33", 1, 0, 0, 2.25), false);
    riepilogo.AGGREGA_RIGA_PRODOTTO(riga("IGNOTO", 1, 0, 0, 1234.5, 0, 0, 0, "IMPIANTO"), false);
    FileCsv csv;
    SCRIVI_CSV_RIEPILOGO_PRODOTTI(riepilogo.righe(), csv);
    // 4 x 0,33 = 1,32 litres; 3 x 1,50 + 2,25 = 6,75
    EXPECT_EQ(QByteArray::fromStdString(csv.bytes()), righeCsv({"BIONDA-33 BIONDA;4;0;1;1,5;2,25;6,75;",
                                                               "IGNOTO IMPIANTO;1;0;0;1234,5;1234,5;1234,50;"}));
    const ElencoStock elenco = ELENCO_RIEPILOGO_PRODOTTI(riepilogo.righe());
    ASSERT_EQ(elenco.righe.size(), 2u);
    EXPECT_EQ(elenco.righe[0].mid(4), (QStringList{"1,5", "2,25", "6,75"}));
    EXPECT_EQ(elenco.righe[1].mid(4), (QStringList{"1.234,5", "1.234,5", "1.234,50"}));
}

// Two years of invoices, a deposit's, a credit note and the takings: each line
// counted as the header of the fixture tells, the documents outside the period,
// the transport documents and a year's order of registers as they should be.
TEST_F(RiepilogoProdotto, ThePeriodSumsInvoicesCreditNotesAndTakingsOfEveryYear)
{
    const auto prima = dataFiles(CARTELLA_BASE);
    const Esito e = daMenu(QStringLiteral("01/02/2024"), QStringLiteral("28/02/2025"));
    ASSERT_TRUE(e.stampa);
    const std::vector<Attesa> attese = {
        {"BIONDA-33", "BIONDA-33 BIONDA IN BOTTIGLIA", 0.33, 11, 6, 5.61, 1.8, 2.5, 22.7},
        {"SIDRO-75", "SIDRO-75 SIDRO 75 CL", 0.75, 4, 0, 3, 3, 3, 12},
        {"CONF-6", "CONF-6 CONFEZIONE 6 BIONDE", 1.98, 10, 1, 21.78, 9, 9, 90},
        {"IGNOTO", "IGNOTO BIRRA DI PROVA", 0.5, 2, 0, 1, 4, 4, 8},
        {"BICCHIERE", "BICCHIERE BICCHIERE DA PINTA", 0, 6, 0, 0, 1, 1, 6},
    };
    confronta(e.righe, attese);
    confronta(files::readRecords<REC_DATI_DOCUMENTO>(PERCORSO_RICERCA_RIEP_PROD()), attese);
    EXPECT_EQ(readBytes(csvProdotti()), righeCsv({"BIONDA-33 BIONDA IN BOTTIGLIA;11;6;6;1,8;2,5;22,70;",
                                                  "SIDRO-75 SIDRO 75 CL;4;0;3;3;3;12,00;",
                                                  "CONF-6 CONFEZIONE 6 BIONDE;10;1;22;9;9;90,00;",
                                                  "IGNOTO BIRRA DI PROVA;2;0;1;4;4;8,00;",
                                                  "BICCHIERE BICCHIERE DA PINTA;6;0;0;1;1;6,00;"}));
    EXPECT_EQ(dataFiles(CARTELLA_BASE), prima) << "a summary writes no data file";

    // the printout: the rows as counted, the totals of units, gifts, litres
    // and taxable
    ASSERT_EQ(e.stampa->pages.size(), 1u);
    const QStringList t = pageTexts(e.stampa->pages[0]);
    const qsizetype bionda = t.indexOf(QStringLiteral("BIONDA-33 BIONDA IN BOTTIGLIA"));
    ASSERT_GE(bionda, 0);
    EXPECT_EQ(t.mid(bionda, 7), (QStringList{"BIONDA-33 BIONDA IN BOTTIGLIA", "11", "6", "5,61", "1,8", "2,5", "22,70"}));
    const qsizetype totali = t.indexOf(QStringLiteral("TOTALI:"));
    ASSERT_GE(totali, 6);
    EXPECT_EQ(t.mid(totali - 6, 7), (QStringList{"33", "7", "31,39", "", "", "138,70", "TOTALI:"}));
    for (const char* titolo : {"Riepilogo vendite di un prodotto", "Descrizione prodotto", "Quantit\xc3\xa0", "venduta",
                               "Omaggi", "litri", "Prezzo un.", "minimo", "massimo", "Imponibile", "fatturato"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(titolo))) << titolo;
}

// Ticked, the documents whose VAT number is the company's own (trimmed) are
// left out: the self-invoice of SIDRO-75 and no other.
TEST_F(RiepilogoProdotto, SelfInvoicesAreLeftOutWhenAsked)
{
    daMenu(QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), {}, true);
    EXPECT_EQ(readBytes(csvProdotti()), righeCsv({"BIONDA-33 BIONDA 33 CL;60;6;22;1,8;2,5;120,50;",
                                                  "CONF-6 CONFEZIONE 6 BIONDE;10;1;22;9;9;90,00;",
                                                  "IGNOTO BIRRA DI PROVA;2;0;1;4;4;8,00;"}));
    // A company without a VAT number has no self-invoice: the documents without
    // one (the takings) stay.
    files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{sede(0, QStringLiteral("BIRRIFICIO"))});
    daMenu(QStringLiteral("01/07/2024"), QStringLiteral("31/07/2024"), {}, true);
    EXPECT_EQ(readBytes(csvProdotti()),
              righeCsv({"BIONDA-33 BIONDA 33 CL;3;0;1;2,5;2,5;7,50;", "IGNOTO BIRRA DI PROVA;2;0;1;4;4;8,00;"}));
}

// One article: only its lines count, whatever the others; a code no article
// has is warned about and still limits the summary to its lines.
TEST_F(RiepilogoProdotto, OneArticleCountsItsLinesOnly)
{
    const struct {
        const char* codice;
        const char* descrizione;
        QByteArray csv;
    } casi[] = {
        {"CONF-6", "CONFEZIONE 6 BIONDE", righeCsv({"CONF-6 CONFEZIONE 6 BIONDE;10;1;22;9;9;90,00;"})},
        {"IGNOTO", "ATTENZIONE, il codice digitato per la ricerca non \xc3\xa8 presente nella tabella",
         righeCsv({"IGNOTO BIRRA DI PROVA;2;0;1;4;4;8,00;"})},
        {"   ", "TUTTI", {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        daMenu(QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), QString::fromLatin1(c.codice), false,
               [&](TFFAT_RIEP_PRODOTTO& f) {
                   EXPECT_EQ(f.Memo1->toPlainText(), QString::fromUtf8(c.descrizione));
               });
        if (!c.csv.isEmpty()) {
            EXPECT_EQ(readBytes(csvProdotti()), c.csv);
        } else {
            EXPECT_EQ(csvLines(csvProdotti()).size(), 2 + 4);
        }
    }
}

// The form: this year to today, the focus on the start date; the code checked
// as it is left; after a run the criteria stay, the file is offered and the
// focus is on the code; entering the start date withdraws the file; "apri il
// file" empties the article.
TEST_F(RiepilogoProdotto, TheFormKeepsItsCriteriaAfterARun)
{
    QStringList aperti;
    const auto prima = shell::setOpenHook([&](const QString& documento) {
        aperti << documento;
        return true;
    });
    DialogScript script;
    useFromMenu<TFFAT_RIEP_PRODOTTO>(
        script, RIEPILOGO_PRODOTTO,
        [&](TFFAT_RIEP_PRODOTTO& f) {
            const QDate oggi = QDate::currentDate();
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Riepilogo vendite di un prodotto"));
            EXPECT_EQ(f.DALLADATA->text(), QStringLiteral("01/01/%1").arg(oggi.year()));
            EXPECT_EQ(f.ALLADATA->dayCount(), files::dayCountFromDate(oggi));
            EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ") + csvProdotti());
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
            EXPECT_FALSE(f.BAPRI->isVisible());
            EXPECT_FALSE(f.CAUTOFATTURE->isChecked());
            EXPECT_EQ(f.BARTICOLI->toolTip(), QStringLiteral("mostra la tabella"));
            pressEnter(f);
            EXPECT_EQ(focusedControl(f), QStringLiteral("ALLADATA"));
            pressEnter(f);
            EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
            typeKeys(f, QStringLiteral("sidro-75"));
            pressEnter(f);
            EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("SIDRO 75 CL"));
            EXPECT_EQ(f.CODICE->text(), QStringLiteral("SIDRO-75"));

            f.DALLADATA->setText(QStringLiteral("01/01/2024"));
            f.ALLADATA->setText(QStringLiteral("31/12/2024"));
            f.CAUTOFATTURE->setChecked(true);
            f.BCONF->setFocus();
            click(f.BCONF);
            EXPECT_TRUE(f.BAPRI->isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
            EXPECT_EQ(f.CODICE->text(), QStringLiteral("SIDRO-75"));
            EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("SIDRO 75 CL"));
            EXPECT_TRUE(f.CAUTOFATTURE->isChecked());
            EXPECT_EQ(f.DALLADATA->text(), QStringLiteral("01/01/2024"));
            // the self-invoice left out: nothing of SIDRO-75
            EXPECT_EQ(readBytes(csvProdotti()), righeCsv({}));

            f.DALLADATA->setFocus();
            EXPECT_FALSE(f.BAPRI->isVisible());
            f.BCONF->setFocus();
            click(f.BCONF);
            ASSERT_TRUE(f.BAPRI->isVisible());
            click(f.BAPRI);
            EXPECT_FALSE(f.BAPRI->isVisible());
            EXPECT_EQ(f.CODICE->text(), QString());
            EXPECT_EQ(f.Memo1->toPlainText(), QString());
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        },
        {.previews = 2});
    shell::setOpenHook(prima);
    EXPECT_EQ(aperti, QStringList{csvProdotti()});
}

// The list button offers every article; the one picked gives the code and its
// description, and the focus goes back to the code.
TEST_F(RiepilogoProdotto, TheListButtonPicksAnArticle)
{
    DialogScript script;
    useFromMenu<TFFAT_RIEP_PRODOTTO>(
        script, RIEPILOGO_PRODOTTO,
        [&](TFFAT_RIEP_PRODOTTO& f) {
            const auto elenco = files::readRecords<REC_ARTICOLO>(files::joinPath(CARTELLA_TEMP, QStringLiteral("CODIFICHE.TAB")));
            EXPECT_EQ(elenco.size(), 5u);
            click(f.BARTICOLI);
            EXPECT_EQ(f.CODICE->text(), QStringLiteral("CONF-6"));
            EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("CONFEZIONE 6 BIONDE"));
            EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        },
        {.meanwhile = [](DialogScript& s) { s.then<TFLISTVIEW>(pickRecord(2)); }});
}

// An unreadable or reversed period, or one reaching a year the program keeps no
// folder for, runs nothing and says nothing: the focus goes back to the start
// date, and the year folder in force stays. A period across years is fine.
TEST_F(RiepilogoProdotto, APeriodThatDoesNotReadOrWithoutAYearFolderRunsNothing)
{
    ASSERT_TRUE(IMPOSTA_ANNO(*files::parseDayCount(QStringLiteral("01/01/2024"))));
    const QString anno = CARTELLA_ANNO;
    const struct {
        const char* dal;
        const char* al;
    } casi[] = {{"31/03/2024", "01/01/2024"},
                {"01/01/2040", "31/01/2040"},
                {"01/12/2037", "31/01/2038"},
                {"  /  /    ", "31/01/2024"},
                {"01/01/2024", "31/02/2024"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.dal);
        MessageScript messaggi; // a box would fail the test
        const Esito e = daMenu(QString::fromLatin1(c.dal), QString::fromLatin1(c.al), {}, false,
                               [&](TFFAT_RIEP_PRODOTTO& f) {
                                   EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
                                   EXPECT_FALSE(f.BAPRI->isVisible());
                               },
                               0);
        EXPECT_FALSE(e.stampa);
        EXPECT_TRUE(messaggi.texts().isEmpty());
        EXPECT_EQ(CARTELLA_ANNO, anno) << "the year's folder kept";
        EXPECT_FALSE(QFile::exists(PERCORSO_RICERCA_RIEP_PROD()));
        EXPECT_FALSE(QFile::exists(csvProdotti()));
    }
}

// A damaged register, lines file or article file stops the run with the error
// box naming it; no preview, no CSV.
TEST_F(RiepilogoProdotto, ADamagedFileStopsTheRunNamingIt)
{
    const struct {
        QString file;
    } casi[] = {{files::joinPath(registri::cartellaAnno(2024), QStringLiteral("NOTE_CREDITO/REGISTRO.DAT"))},
                {files::joinPath(registri::cartellaAnno(2024), QStringLiteral("SCONTRINI/1.DTT"))},
                {files::joinPath(registri::cartellaAnno(2025), QStringLiteral("FATTURE_XD/1.DTT"))},
                {files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("2KIT.CDF"))}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        writeRecordFiles(fixturePath(QStringLiteral("riepilogo_prodotto.txt")), CARTELLA_BASE);
        QFile::remove(csvProdotti());
        QFile(c.file).resize(100);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        const Esito e = daMenu(QStringLiteral("01/01/2024"), QStringLiteral("31/12/2025"), {}, false, {}, 0);
        EXPECT_FALSE(e.stampa);
        ASSERT_EQ(messaggi.texts().size(), 1);
        EXPECT_TRUE(messaggi.texts().front().contains(QFileInfo(c.file).fileName()))
            << messaggi.texts().front().toStdString();
        EXPECT_FALSE(QFile::exists(csvProdotti()));
    }
}

// Rows beyond a page go on the next, under the same title and headings; the
// totals after the last row.
TEST_F(RiepilogoProdotto, RowsBeyondThePageGoOnTheNext)
{
    std::vector<REC_DETTAGLIO> righe;
    for (int i = 0; i < 60; ++i)
        righe.push_back(riga(QStringLiteral("ART-%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(), 1, 0, 0, 1));
    files::writeRecords(files::joinPath(registri::cartellaAnno(2024), QStringLiteral("FATTURE_XAB/2.DTT")), righe);
    const Esito e = daMenu(QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    ASSERT_TRUE(e.stampa);
    ASSERT_EQ(e.stampa->pages.size(), 2u);
    const QStringList prima = pageTexts(e.stampa->pages[0]);
    const QStringList seconda = pageTexts(e.stampa->pages[1]);
    for (const QStringList* t : {&prima, &seconda}) {
        EXPECT_TRUE(t->contains(QStringLiteral("Riepilogo vendite di un prodotto")));
        EXPECT_TRUE(t->contains(QStringLiteral("fatturato")));
    }
    EXPECT_FALSE(prima.contains(QStringLiteral("TOTALI:")));
    EXPECT_TRUE(seconda.contains(QStringLiteral("ART-59")));
    EXPECT_TRUE(seconda.contains(QStringLiteral("TOTALI:")));
    // the 60 articles at 1,00 and the self-invoice of 12,00
    EXPECT_TRUE(seconda.contains(QStringLiteral("72,00")));
}

// FFAT_RIEP_PRODOTTO <from> <to> [code|-] [A: self-invoices left out]:
// RIEP_PROD.CSV and the printout, report.txt.
GoldenOutputs prodottoGolden(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    const QString codice = parole.value(2) == QLatin1String("-") ? QString() : parole.value(2);
    const Esito e = daMenu(parole.value(0), parole.value(1), codice, parole.value(3) == QLatin1String("A"));
    ui::destroyForms();
    return {{QStringLiteral("RIEP_PROD.CSV"), readBytes(csvProdotti())},
            {QStringLiteral("report.txt"), e.stampa ? dumpReport(*e.stampa).toUtf8() : QByteArray()}};
}

} // namespace test_riep_prodotto
