// The loads and unloads per account and the products sold in litres and
// hectolitre-degrees, from their menu roads ("Movimenti di carico/scarico per p.
// conti", "Situazione prodotti venduti") over the journals of 2013 to 2026 of
// tests/fixtures/riepiloghi_magazzino.txt: what a movement does by its kind and
// direction, the rows of each CSV and of the work files, the printouts, the
// filters, the periods refused, a damaged journal, the golden cases.

#include "reports/UFORMS_REPORTS.h"
#include "reports/UPROD_PIANO_CONTI.h"
#include "reports/UPROD_SIT_VENDITE.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/URECORD.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/TextEdit.h"
#include "stock/UKIT_LITRI.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>
#include <vector>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_riepiloghi_magazzino {

constexpr int PIANO_CONTI = 355;  // "Situazioni > Movimenti di carico/scarico per p. conti"
constexpr int SIT_VENDITE = 350;  // "Situazioni > Situazione prodotti venduti"

QString temp(const char* nome)
{
    return files::joinPath(CARTELLA_TEMP, QString::fromLatin1(nome));
}

QList<QByteArray> righe(std::initializer_list<const char*> attese)
{
    QList<QByteArray> r;
    for (const char* a : attese)
        r << QByteArray(a);
    return r;
}

// A run from the menu: `prima` fills the form, then CONFERMA is pressed with the
// focus brought to it, then `dopo` looks at the form; the previews it opened
// are counted.
template <class F>
int daMenu(int azione, const std::function<void(F&)>& prima, const std::function<void(F&)>& dopo = {},
           int previste = 1)
{
    DialogScript script;
    int anteprime = 0;
    useFromMenu<F>(
        script, azione,
        [&](F& f) {
            prima(f);
            f.BCONF->setFocus();
            click(f.BCONF);
            if (dopo)
                dopo(f);
        },
        {.previews = previste, .previewsOpened = &anteprime});
    ui::destroyForms();
    return anteprime;
}

template <class F>
std::function<void(F&)> periodo(const QString& dal, const QString& al)
{
    return [=](F& f) {
        f.DALLADATA->setText(dal);
        f.ALLADATA->setText(al);
    };
}

class RiepiloghiMagazzino : public testing::Test {
protected:
    RiepiloghiMagazzino()
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_REPORTS();
        writeRecordFiles(fixturePath(QStringLiteral("riepiloghi_magazzino.txt")), CARTELLA_BASE);
    }
    ~RiepiloghiMagazzino() override { ui::destroyForms(); }

    TempFolder cartella;
};

// ---------------------------------------------------------------------------
// What a movement does

// The kind and direction of a movement say where its quantity goes: purchases
// and the products of production load, the uses of production and the sales
// (documents of causale 0) unload, a movement of the other direction gives
// them back; documents of another causale (a transfer), orders, goods set
// aside and kinds of no table move nothing, nor does a movement without
// direction.
TEST(EffettoMovimento, EachKindAndDirectionGoesWhereTheTableSays)
{
    struct Caso {
        std::int32_t tipo;
        char verso;
        std::int32_t numero;
        double caricate;
        double scaricate;
    };
    const Caso casi[] = {
        {11, 'C', 0, 4, 0},  {11, 'S', 0, -4, 0}, {13, 'C', 0, 4, 0}, {16, 'S', 0, -4, 0}, // purchases
        {99, 'C', 0, 4, 0},  {99, 'S', 0, 0, 4},                                          // manual
        {101, 'C', 0, 4, 0}, {103, 'S', 0, -4, 0}, {107, 'C', 0, 4, 0},                   // products
        {100, 'S', 0, 0, 4}, {102, 'C', 0, 0, -4}, {104, 'S', 0, 0, 4}, {105, 'S', 0, 0, 4},
        {106, 'S', 0, 0, 4}, {108, 'C', 0, 0, -4},                                         // uses
        {1, 'S', 0, 0, 4},   {10, 'S', 0, 0, 4},   {8, 'C', 0, 0, -4},                     // sales, a return
        {2, 'S', 3, 0, 0},   {2, 'C', 3, 0, 0},                                            // a transfer
        {12, 'C', 0, 0, 0},  {17, 'S', 0, 0, 0},   {18, 'C', 0, 0, 0},  {0, 'C', 0, 0, 0}, // nowhere
        {99, ' ', 0, 0, 0},  {11, 'X', 0, 0, 0},                                           // no direction
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.tipo << "'" << c.verso << "' causale " << c.numero);
        const REC_ARTICOLO m = articolo(1, QStringLiteral("B"), QStringLiteral("L"), 0, 4, [&](REC_ARTICOLO& r) {
            r.TIPO_MOVIMENTO = c.tipo;
            r.EAN13 = QString(QLatin1Char(c.verso));
            r.NUMERO = c.numero;
        });
        const dati::EffettoLitri e = dati::EFFETTO_MOVIMENTO(m);
        EXPECT_EQ(e.caricate, c.caricate);
        EXPECT_EQ(e.scaricate, c.scaricate);
    }
}

// The lot sought is the stored lot, trimmed, and nothing longer or shorter.
TEST(LottoVenduto, TheLotMustEqualTheOneSought)
{
    struct Caso {
        const char* cercato;
        const char* lotto;
        bool passa;
    };
    const Caso casi[] = {
        {"L12", "L12", true},   {"L12", "L123", false}, {"L123", "L12", false}, {"", "L123", true},
        {"L12", "  L12", true}, {"L12", "XL12", false},
        {"L2345678901234567890", "L2345678901234567890", true}, // a lot filling its field
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.cercato << " / " << c.lotto);
        const REC_ARTICOLO m = articolo(1, QStringLiteral("B"), QString::fromLatin1(c.lotto), 0, 1);
        EXPECT_EQ(dati::LOTTO_VENDUTO(m, {.lotto = c.cercato}), c.passa);
    }
}

// ---------------------------------------------------------------------------
// The loads and unloads per account

// What the owner checks, from 01/03/2025 to 30/11/2025: every journal from 2014
// counts into the opening (not 2013's), a manual unload the day before the
// period lowers it; purchase credit notes and uses given back count against
// their column; a transfer, an order, the van sales and the goods for orders
// count nothing; two beers on one account make one row with each beer's litres;
// a pack's litres from its bottles; the default account 100 "non definito", a
// sales account the table lacks "non trovato"; the carton, -10 + 5 + 5, and the
// service are not listed; 2026 and the days after the period are not read.
TEST_F(RiepiloghiMagazzino, LoadsAndUnloadsPerAccount)
{
    const auto prima = dataFiles(cartella.path());
    EXPECT_EQ(daMenu<TFPROD_PIANO_CONTI>(PIANO_CONTI, periodo<TFPROD_PIANO_CONTI>("01/03/2025", "30/11/2025")), 1);
    EXPECT_EQ(dataFiles(cartella.path()), prima);

    QList<QByteArray> testata;
    EXPECT_EQ(csvRows(temp("P_CONTI.CSV"), &testata),
              righe({"5.0001;MALTI E CEREALI;95,00000;0,00000;40,00000;0,00000;34,00000;0,00000;101,00000;0,00000;",
                     "100.0000;non definito;0,00000;0,00000;8,00000;0,00000;0,00000;0,00000;8,00000;0,00000;",
                     "7.0001;VENDITA BIRRA;90,00000;29,70000;260,00000;89,20000;28,00000;9,92000;322,00000;"
                     "108,98000;",
                     "7.0002;non trovato;0,00000;0,00000;10,00000;19,80000;3,00000;5,94000;7,00000;13,86000;"}));
    EXPECT_EQ(testata, righe({"P.Conti;Descrizione;Q.iniz.;Litri iniz.;Q.Car.;Litri Car.;Q.Scar.;Litri Scar.;"
                              "Q.Finale;Litri Fin.;",
                              " ;;;;;;;;;;;;;;;;;"}));

    // the work files: a row per article and the code no article has; the
    // accounts by class, the litres only of the goods sold
    const auto litri = files::readRecords<REC_DETTAGLIO>(temp("LITRI.DAT"));
    ASSERT_EQ(litri.size(), 8u);
    EXPECT_EQ(litri[7].CODICE.trimmedBytes(), "ZZ-VECCHIA");
    EXPECT_EQ(litri[7].CONTO_ACQUISTI, 0);
    struct Atteso {
        double acquisti, vendite, volume, apertura, carichi, scarichi;
    };
    const Atteso attesi[] = {{5.0001, -100, 0, 95, 40, 34},   {100, -100, 0, 0, 8, 0},
                             {-100, 7.0001, 0.33, 90, 240, 24}, {-100, 7.0001, 0.5, 0, 20, 4},
                             {-100, 7.0002, 1.98, 0, 10, 3},  {-100, -100, 0, 0, 1, 0},
                             {5.0002, -100, 0, -10, 5, 5}};
    for (std::size_t i = 0; i < std::size(attesi); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(litri[i].CONTO_ACQUISTI, attesi[i].acquisti);
        EXPECT_EQ(litri[i].CONTO_VENDITE, attesi[i].vendite);
        EXPECT_NEAR(litri[i].VOLUME, attesi[i].volume, 1e-9);
        EXPECT_NEAR(litri[i].VALORE_LAVORO, attesi[i].apertura, 1e-9);
        EXPECT_NEAR(litri[i].QUANTITA_RIF, attesi[i].carichi, 1e-9);
        EXPECT_NEAR(litri[i].OMAGGI_RIF, attesi[i].scarichi, 1e-9);
    }
    // the accounts in the order met, the carton's among them
    const auto conti = files::readRecords<REC_DETTAGLIO>(temp("APPOGGIO.DAT"));
    ASSERT_EQ(conti.size(), 5u);
    EXPECT_EQ(conti[4].CONTO_ACQUISTI, 5.0002);
    EXPECT_NEAR(conti[2].SCONTO1, 89.2, 1e-9);
    // the deposits read
    const auto magazzini = files::readRecords<REC_DITTA>(temp("TUTTI_MAGAZZINI.TAB"));
    ASSERT_EQ(magazzini.size(), 3u);
    EXPECT_EQ(magazzini[1].INTER1, 10000);
    EXPECT_EQ(magazzini[2].RAGSOC.trimmedBytes(), "DEPOSITO NORD");
}

// The printout: landscape, the title with the period, the pairs' titles over
// their columns, the numbers as they are, with no more decimals than they have.
TEST_F(RiepiloghiMagazzino, ThePrintoutOfTheAccounts)
{
    QString dump;
    daMenu<TFPROD_PIANO_CONTI>(PIANO_CONTI, periodo<TFPROD_PIANO_CONTI>("01/03/2025", "30/11/2025"),
                               [&](TFPROD_PIANO_CONTI& f) {
                                   ASSERT_TRUE(f.elenco());
                                   StampaElencoStock stampa(*f.elenco());
                                   EXPECT_EQ(stampa.orientation(), QPageLayout::Landscape);
                                   dump = dumpReport(report::render(stampa));
                                   EXPECT_EQ(f.elenco()->righe.size(), 4u);
                                   EXPECT_EQ(f.elenco()->righe[2],
                                             QStringList({"7.0001", "VENDITA BIRRA", "90", "29,7", "260", "89,2",
                                                          "28", "9,92", "322", "108,98"}));
                                   EXPECT_TRUE(f.elenco()->totali.isEmpty());
                               });
    for (const char* testo : {"Carichi e scarichi per piano dei conti dal 01/03/2025 al 30/11/2025", "Precedente",
                              "Carichi", "Scarichi", "Rimanenza", "P.Conti", "non definito", "108,98"})
        EXPECT_TRUE(dump.contains(QString::fromUtf8(testo))) << testo;
}

// "Info" opens page 11 of the manual for the main warehouse, which the menu sets.
TEST_F(RiepiloghiMagazzino, InfoOpensThePageOfTheMainWarehouse)
{
    QStringList aperte;
    const auto primo = shell::setOpenHook([&](const QString& p) {
        aperte << p;
        return true;
    });
    DialogScript script;
    useFromMenu<TFPROD_PIANO_CONTI>(script, PIANO_CONTI, [](TFPROD_PIANO_CONTI& f) { click(f.BINFO); });
    useFromMenu<TFPROD_SIT_VENDITE>(script, SIT_VENDITE, [](TFPROD_SIT_VENDITE& f) { click(f.BINFO); });
    shell::setOpenHook(primo);
    EXPECT_EQ(aperte, QStringList{INDIRIZZO_MANUALE + QStringLiteral("11.pdf")});
}

// ---------------------------------------------------------------------------
// The products sold

// What the owner checks, from 01/03/2025 to 30/11/2025: sales of every deposit
// of the company, the credit note's return taken off, a transfer and an order
// nowhere, the van sales not read; 24 bottles of 0,33 l at 12 degrees Plato
// give 7,92 litres and 0,9504 hectolitre-degrees; the pack's litres from its
// bottles and its degrees from its own line; a code no article has listed with
// no description; the totals of the rows.
TEST_F(RiepiloghiMagazzino, ProductsSold)
{
    const auto prima = dataFiles(cartella.path());
    QString dump;
    daMenu<TFPROD_SIT_VENDITE>(SIT_VENDITE, periodo<TFPROD_SIT_VENDITE>("01/03/2025", "30/11/2025"),
                               [&](TFPROD_SIT_VENDITE& f) {
                                   ASSERT_TRUE(f.elenco());
                                   StampaElencoStock job(*f.elenco());
                                   dump = dumpReport(report::render(job));
                                   EXPECT_EQ(f.elenco()->righe[0],
                                             QStringList({"BIONDA-33", "Birra bionda, bottiglia 33 cl", "24",
                                                          "7,92", "0,9504"}));
                                   EXPECT_EQ(f.elenco()->totali,
                                             QStringList({"", "TOTALI", "36", "15,86", "1,8244"}));
                                   // the fields emptied for the next search
                                   EXPECT_EQ(focusedControl(f), "CODICE");
                               });
    EXPECT_EQ(dataFiles(cartella.path()), prima);

    QList<QByteArray> testata;
    EXPECT_EQ(csvRows(temp("SIT_VENDITE.CSV"), &testata),
              righe({"BIONDA-33;Birra bionda, bottiglia 33 cl;24,00000;7,92000;0,95040;",
                     "ROSSA-50;Birra rossa, bottiglia 50 cl;4,00000;2,00000;0,28000;",
                     "CONF-6;Confezione da 6 bionde;3,00000;5,94000;0,59400;",
                     "ZZ-VECCHIA;;5,00000;0,00000;0,00000;"}));
    EXPECT_EQ(testata, righe({"Articolo;Descrizione;Quantit\xe0;Litri;Hlg;", " ;;;;;;;;;;;;;"}));
    EXPECT_TRUE(dump.contains(QStringLiteral("Prodotti venduti per il periodo di riferimento dal 01/03/2025 al "
                                             "30/11/2025        (stampa del ")));
    // the article copy the list offers
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(temp("CODIFICHE.TAB")).size(), 7u);
    EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(temp("LITRI.DAT")).size(), 8u);
}

// The code and the lot sought: the lot L12 is not L123, so the bottles sold and
// taken back in the deposit do not count; lot L123 alone nets to 0 and lists
// nothing; a code no article has is still sought, and the box says so.
TEST_F(RiepiloghiMagazzino, TheCodeAndTheLotSought)
{
    struct Caso {
        const char* codice;
        const char* lotto;
        QList<QByteArray> attese;
        QString descrizione;
    };
    const Caso casi[] = {
        {"", "L12", righe({"BIONDA-33;Birra bionda, bottiglia 33 cl;24,00000;7,92000;0,95040;"}), "TUTTI"},
        {"", "L123", {}, "TUTTI"},
        {"BIONDA-33", "", righe({"BIONDA-33;Birra bionda, bottiglia 33 cl;24,00000;7,92000;0,95040;"}),
         QStringLiteral("BIONDA 33 CL - PZ")},
        {"ZZ-VECCHIA", "", righe({"ZZ-VECCHIA;;5,00000;0,00000;0,00000;"}),
         QStringLiteral("ATTENZIONE, il codice digitato per la ricerca non è presente nella tabella")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.codice << " / " << c.lotto);
        QString descrizione;
        daMenu<TFPROD_SIT_VENDITE>(
            SIT_VENDITE,
            [&](TFPROD_SIT_VENDITE& f) {
                f.CODICE->setText(QString::fromLatin1(c.codice));
                f.CLOTTO->setText(QString::fromLatin1(c.lotto));
                f.DALLADATA->setText(QStringLiteral("01/03/2025"));
                f.ALLADATA->setText(QStringLiteral("30/11/2025"));
                f.BCONF->setFocus();
                descrizione = f.DESCOD->toPlainText();
            },
            {});
        EXPECT_EQ(csvRows(temp("SIT_VENDITE.CSV")), c.attese);
        EXPECT_EQ(descrizione, c.descrizione);
    }
}

// ---------------------------------------------------------------------------
// What neither runs on

// A period reaching a year the program keeps no folder for, or reversed: the
// focus goes back to the start date and nothing runs.
TEST_F(RiepiloghiMagazzino, APeriodOutsideTheYearsKeptRunsNothing)
{
    const std::pair<const char*, const char*> periodi[] = {
        {"01/12/2037", "31/01/2038"}, {"01/01/2040", "31/01/2040"}, {"01/03/2025", "28/02/2025"}};
    for (const auto& [dal, al] : periodi) {
        SCOPED_TRACE(dal);
        const auto controlla = [&](auto& f) {
            EXPECT_EQ(focusedControl(f), "DALLADATA");
            EXPECT_FALSE(f.elenco());
        };
        EXPECT_EQ(daMenu<TFPROD_PIANO_CONTI>(PIANO_CONTI, periodo<TFPROD_PIANO_CONTI>(dal, al),
                                             [&](TFPROD_PIANO_CONTI& f) { controlla(f); }, 0),
                  0);
        EXPECT_EQ(daMenu<TFPROD_SIT_VENDITE>(SIT_VENDITE, periodo<TFPROD_SIT_VENDITE>(dal, al),
                                             [&](TFPROD_SIT_VENDITE& f) { controlla(f); }, 0),
                  0);
        EXPECT_FALSE(QFile::exists(temp("P_CONTI.CSV")));
        EXPECT_FALSE(QFile::exists(temp("SIT_VENDITE.CSV")));
    }
}

// A journal cut short in the middle of a movement: the box names it, no preview
// opens, and no CSV is written.
TEST_F(RiepiloghiMagazzino, ADamagedJournalIsToldAndNothingIsShown)
{
    QFile giornale(FILE_MOVIMENTI(QStringLiteral("2025"), 1));
    ASSERT_TRUE(giornale.open(QIODevice::Append));
    giornale.write(QByteArray(10, 'x'));
    giornale.close();
    for (const int azione : {PIANO_CONTI, SIT_VENDITE}) {
        SCOPED_TRACE(azione);
        MessageScript messaggi;
        messaggi.answer(ui::Button::Ok);
        const int anteprime =
            azione == PIANO_CONTI
                ? daMenu<TFPROD_PIANO_CONTI>(azione, periodo<TFPROD_PIANO_CONTI>("01/03/2025", "30/11/2025"), {}, 0)
                : daMenu<TFPROD_SIT_VENDITE>(azione, periodo<TFPROD_SIT_VENDITE>("01/03/2025", "30/11/2025"), {}, 0);
        EXPECT_EQ(anteprime, 0);
        ASSERT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_TRUE(messaggi.texts().value(0).contains(QStringLiteral("MOV2025_1.DAT"))) << messaggi.texts().value(0).toStdString();
    }
    EXPECT_FALSE(QFile::exists(temp("P_CONTI.CSV")));
    EXPECT_FALSE(QFile::exists(temp("SIT_VENDITE.CSV")));
}

// An article file cut short: the loads per account tell it and show nothing.
TEST_F(RiepiloghiMagazzino, ADamagedArticleFileIsToldAndNothingIsShown)
{
    QFile articoli(FILE_CODIFICHE());
    ASSERT_TRUE(articoli.open(QIODevice::Append));
    articoli.write(QByteArray(3, 'x'));
    articoli.close();
    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    EXPECT_EQ(daMenu<TFPROD_PIANO_CONTI>(PIANO_CONTI, periodo<TFPROD_PIANO_CONTI>("01/03/2025", "30/11/2025"), {}, 0),
              0);
    ASSERT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
    EXPECT_TRUE(messaggi.texts().value(0).contains(QStringLiteral("CODIFICHE.TAB")));
    EXPECT_FALSE(QFile::exists(temp("P_CONTI.CSV")));
}

// ---------------------------------------------------------------------------
// The golden cases

// FPROD_PIANO_CONTI <from> <to>, FPROD_SIT_VENDITE <from> <to> [codice=<code>]
// [lotto=<lot>]: the CSV and the printout, report.txt (the moment of printing
// written as "<stampa>").
GoldenOutputs pianoContiGolden(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    QByteArray stampa;
    daMenu<TFPROD_PIANO_CONTI>(PIANO_CONTI, periodo<TFPROD_PIANO_CONTI>(parole.value(0), parole.value(1)),
                               [&](TFPROD_PIANO_CONTI& f) {
                                   if (!f.elenco())
                                       return;
                                   StampaElencoStock job(*f.elenco());
                                   stampa = dumpReport(report::render(job)).toUtf8();
                               });
    return {{QStringLiteral("P_CONTI.CSV"), readBytes(temp("P_CONTI.CSV"))}, {QStringLiteral("report.txt"), stampa}};
}

GoldenOutputs sitVenditeGolden(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    QByteArray stampa;
    daMenu<TFPROD_SIT_VENDITE>(
        SIT_VENDITE,
        [&](TFPROD_SIT_VENDITE& f) {
            for (const QString& parola : parole.mid(2)) {
                if (parola.startsWith(QStringLiteral("codice=")))
                    f.CODICE->setText(parola.section(QLatin1Char('='), 1));
                else if (parola.startsWith(QStringLiteral("lotto=")))
                    f.CLOTTO->setText(parola.section(QLatin1Char('='), 1));
            }
            f.DALLADATA->setText(parole.value(0));
            f.ALLADATA->setText(parole.value(1));
        },
        [&](TFPROD_SIT_VENDITE& f) {
            if (!f.elenco())
                return;
            ElencoStock elenco = *f.elenco();
            elenco.titolo.replace(QRegularExpression(QStringLiteral("\\(stampa del [^)]*\\)")),
                                  QStringLiteral("(stampa del <stampa>)"));
            StampaElencoStock job(elenco);
            stampa = dumpReport(report::render(job)).toUtf8();
        });
    return {{QStringLiteral("SIT_VENDITE.CSV"), readBytes(temp("SIT_VENDITE.CSV"))},
            {QStringLiteral("report.txt"), stampa}};
}

} // namespace test_riepiloghi_magazzino
