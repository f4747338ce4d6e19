// The small balance "Bilancino" by competence and by cash: the line valuation
// and the merge of the rows on tables of cases, and the form run from the menu
// ("Bilancino per competenza", "Bilancino per cassa") on a quarter of sales,
// purchases, takings and taxes (tests/fixtures/bilancino.txt): the work files,
// the printout, the periods refused, the files that fail, the golden cases.

#include "reports/UBILANCINO.h"
#include "reports/UFORMS_REPORTS.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <random>

namespace test_bilancino {

// Both numbers open the same form, TFBILANCINO, and the number picks its mode.
// TheFormShowsItsModeAndTheCategories ties 386 to the title "Bilancino per competenza" and 387 to
// "Bilancino per cassa", so a renumbered menu shows up there first.
constexpr int PER_COMPETENZA = 386;
constexpr int PER_CASSA = 387;

// The arguments run quantity, returns, gifts, gift VAT flag, price, two discounts in percent, VAT
// rate. They are plain numbers that convert into each other, so a swapped pair compiles. The
// fields not named here keep what dati::nuovo gives them.
REC_DETTAGLIO riga(double quantita, double reso, double omaggi, std::int32_t ivaOmaggi, double prezzo,
                   double sconto1, double sconto2, double aliquota)
{
    REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
    r.QUANTITA = quantita;
    r.RESO = reso;
    r.OMAGGI = omaggi;
    r.IVA_OMAGGI = ivaOmaggi;
    r.PREZZO = prezzo;
    r.SCONTO1 = sconto1;
    r.SCONTO2 = sconto2;
    r.ALIQUOTA_IVA = aliquota;
    return r;
}

// The taxable is quantity times price less the discounts, rounded after the multiplication: 2 at
// 10.004 give 20.008 and so 20.01, where a price rounded first would give 20.00. With both
// discounts, 30 becomes 27 and then 25.65, and its VAT of 5.643 becomes 5.64. A gift with the VAT
// flag adds VAT but no taxable: for quantity 1, return 2 and one gift at 10, the taxable is -10
// and the VAT is -2.20 + 2.20 = 0.
TEST(ValoreRigaBilancino, EachLineIsValuedAndRoundedOnItsOwn)
{
    const struct {
        const char* caso;
        REC_DETTAGLIO riga;
        // When true the returns are taken off the quantity; when false they are ignored, so 2
        // pieces at 50 with 1 returned still count 100.
        bool netto;
        // Turns the sign of both amounts, as a register of credit notes needs: 50 and 11 become
        // -50 and -11.
        bool negativa;
        // An empty value means that the line adds no entry, which differs from an entry of zero.
        // The case with all goods returned and a charged gift has a taxable of 0 but still carries
        // 1.10 of VAT.
        std::optional<dati::ImportoBilancino> atteso;
    } casi[] = {
        {"plain line", riga(1, 0, 0, 0, 100, 0, 0, 22), true, false, dati::ImportoBilancino{100, 22}},
        {"returns all, a gift charged with VAT", riga(2, 2, 1, 1, 5, 0, 0, 22), true, false,
         dati::ImportoBilancino{0, 1.10}},
        {"returns beyond the quantity, no gift", riga(2, 3, 0, 0, 5, 0, 0, 22), true, false, std::nullopt},
        {"returns beyond the quantity, a gift with VAT: negative taxable", riga(1, 2, 1, 1, 10, 0, 0, 22), true,
         false, dati::ImportoBilancino{-10, 0}},
        {"a gift without VAT counts nothing", riga(0, 0, 3, 0, 10, 0, 0, 22), true, false, std::nullopt},
        {"both discounts, VAT rounded per line", riga(3, 0, 0, 0, 10, 10, 5, 22), true, false,
         dati::ImportoBilancino{25.65, 5.64}},
        {"purchase by competence: returns ignored", riga(2, 1, 0, 0, 50, 0, 0, 22), false, false,
         dati::ImportoBilancino{100, 22}},
        {"credit-note register", riga(1, 0, 0, 0, 50, 0, 0, 22), true, true, dati::ImportoBilancino{-50, -11}},
        {"zero rate", riga(2, 0, 0, 0, 10.004, 0, 0, 0), true, false, dati::ImportoBilancino{20.01, 0}},
        {"half cent rounds away from zero", riga(1, 0, 0, 0, 0.125, 0, 0, 0), true, false,
         dati::ImportoBilancino{0.13, 0}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const std::optional<dati::ImportoBilancino> v = dati::VALORE_RIGA_BILANCINO(c.riga, c.netto, c.negativa);
        // This has to be an ASSERT: the block below reads through both optionals, and reading an
        // empty one is undefined behaviour.
        ASSERT_EQ(v.has_value(), c.atteso.has_value());
        if (v) {
            EXPECT_NEAR(v->imponibile, c.atteso->imponibile, 1e-9);
            EXPECT_NEAR(v->iva, c.atteso->iva, 1e-9);
        }
    }
}

// The merge as the work file's linear search makes it: the first row of the
// kind within 0.00009, else a new row with the account to 5 decimals.
std::vector<REC_DOCUMENTO> sommaLineare(const std::vector<std::tuple<char, double, double>>& voci)
{
    std::vector<REC_DOCUMENTO> righe;
    for (const auto& [tipo, conto, importo] : voci) {
        bool trovata = false;
        for (REC_DOCUMENTO& r : righe) {
            // Being within the tolerance does not carry over from one account to the next.
            // 12.00008 is near both 12.00000 and 12.00016, which are not near each other, so the
            // rows that result depend on the order of arrival. An index that replaces this search
            // has to keep that dependence.
            if (dati::TIPO_VOCE(r) == tipo && std::abs(r.VALORE_ELENCO - conto) < 0.00009) {
                r.SCADENZA_RATA_1 += importo;
                trovata = true;
                // The first row in order of creation wins, even if a later one is nearer to the
                // account. Without the break an amount could be added to two rows.
                break;
            }
        }
        if (!trovata) {
            REC_DOCUMENTO r;
            AZZERA_DOCUMENTO(r);
            // The view is given its length of 1 because a single char has no terminator to stop
            // at.
            r.ESIGIBILITA_IVA.setBytes(std::string_view(&tipo, 1));
            // Later entries are compared with this rounded account and not with the one that
            // created the row: 12.000041 is kept as 12.00004.
            r.VALORE_ELENCO = numeri::ARROTONDA(conto, 5);
            r.SCADENZA_RATA_1 = importo;
            righe.push_back(r);
        }
    }
    return righe;
}

TEST(SommaVoce, TheIndexMergesAsTheLinearSearchOfTheWorkFile)
{
    // Accounts close to each other (steps of 0.00004 around a few codes), of two
    // kinds, in random order: the rows, their order and their sums as the
    // linear search gives them.
    std::mt19937 caso(56);
    // One sequence feeds both merges, so the test does not depend on the order in which the
    // compiler evaluates the calls to caso() inside one expression. That order may change the
    // accounts drawn, but both sides still see the same ones.
    std::vector<std::tuple<char, double, double>> voci;
    for (int i = 0; i < 3000; ++i) {
        // The base codes are 0.0001 apart, just beyond the tolerance, and the steps of 0.00004
        // fill the gaps: 12.0000 + 0.00008 lies 0.00002 from 12.0001. The extra 0.000001 makes
        // some accounts need the rounding to 5 decimals when a row is created.
        const double conto = 12 + static_cast<int>(caso() % 7) / 10000.0 + static_cast<int>(caso() % 5) * 0.00004
            + (caso() % 3 == 0 ? 0.000001 : 0);
        voci.emplace_back(caso() % 2 ? 'E' : 'S', conto, static_cast<double>(caso() % 1000) / 100);
    }
    // The VAT is passed as 0 because the linear search sums the taxable alone.
    dati::VociBilancino indicizzate;
    for (const auto& [tipo, conto, importo] : voci)
        indicizzate.SOMMA_VOCE(tipo, conto, {importo, 0});
    const std::vector<REC_DOCUMENTO> attese = sommaLineare(voci);
    ASSERT_EQ(indicizzate.righe().size(), attese.size());
    for (std::size_t i = 0; i < attese.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dati::TIPO_VOCE(indicizzate.righe()[i]), dati::TIPO_VOCE(attese[i]));
        // The accounts are compared exactly, since both merges must round the same first entry to
        // the same double. The sums get a tolerance because hundredths are not exact in binary.
        EXPECT_EQ(indicizzate.righe()[i].VALORE_ELENCO, attese[i].VALORE_ELENCO);
        EXPECT_NEAR(indicizzate.righe()[i].SCADENZA_RATA_1, attese[i].SCADENZA_RATA_1, 1e-6);
    }
}

// A TempFolder must already exist when this is called. The fixture has one as a member, built
// before SetUp, and the golden runner passes one in.
void prepara()
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    writeRecordFiles(fixturePath(QStringLiteral("bilancino.txt")), CARTELLA_BASE);
}

// A run from the menu: the period typed, the categories ticked (places in the
// two lists), CONFERMA pressed; the printout returned.
std::optional<report::ReportDocument> daMenu(int azione, const QString& dal, const QString& al,
                                             const std::vector<int>& entrate = {},
                                             const std::vector<int>& uscite = {},
                                             const std::function<void(TFBILANCINO&)>& dopo = {})
{
    // Stays empty when the form printed nothing, so callers assert on it before they read pages.
    std::optional<report::ReportDocument> stampata;
    DialogScript script;
    useFromMenu<TFBILANCINO>(
        script, azione,
        [&](TFBILANCINO& f) {
            for (const int i : entrate)
                tick(*f.CENTRATE, i);
            for (const int i : uscite)
                tick(*f.CUSCITE, i);
            f.DALLADATA->setText(dal);
            f.ALLADATA->setText(al);
            // The form opens with the focus on DALLADATA. Moving it to the button first makes the
            // date field lose the focus before the press, as it does when a user leaves it.
            f.BCONF->setFocus();
            click(f.BCONF);
            // Rendered here because the printout is reached through the form. The document is a
            // value of its own and can be read after the form has closed.
            if (f.stampa())
                stampata = report::render(*f.stampa());
            // The default is an empty std::function, and calling that would throw
            // std::bad_function_call.
            if (dopo)
                dopo(f);
        },
        {.previews = 1});
    return stampata;
}

// One row of a work file in readable form. The work files reuse the document record: its
// VALORE_ELENCO holds the account, SCADENZA_RATA_1 the taxable and SCADENZA_RATA_2 the VAT. In the
// tests below ENTRATE.DAT has the kinds 'E' and 'S' (takings), USCITE.DAT has 'U' and 'T' (taxes).
struct Voce {
    char tipo;
    double conto;
    double imponibile;
    double iva;
};

// The rows keep the order of the file, so the comparisons made with confronta check that order as
// well.
std::vector<Voce> voci(const QString& nome)
{
    std::vector<Voce> v;
    for (const REC_DOCUMENTO& r : files::readRecords<REC_DOCUMENTO>(FILE_TEMP(nome)))
        v.push_back({dati::TIPO_VOCE(r), r.VALORE_ELENCO, r.SCADENZA_RATA_1, r.SCADENZA_RATA_2});
    return v;
}

// The ASSERT on the size leaves this helper only, not the test that called it. It keeps the loop
// from reading past the end of the shorter list.
void confronta(const std::vector<Voce>& trovate, const std::vector<Voce>& attese)
{
    ASSERT_EQ(trovate.size(), attese.size());
    for (std::size_t i = 0; i < attese.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(trovate[i].tipo, attese[i].tipo);
        EXPECT_NEAR(trovate[i].conto, attese[i].conto, 1e-9);
        EXPECT_NEAR(trovate[i].imponibile, attese[i].imponibile, 1e-9);
        EXPECT_NEAR(trovate[i].iva, attese[i].iva, 1e-9);
    }
}

// Collects the text items alone, in the order they were drawn. The tests rely on that order: the
// cells of a line follow its label, so mid(i, 4) reads the label and the three texts after it.
QStringList testi(const report::ReportPage& pagina)
{
    QStringList t;
    for (const report::ReportItem& item : pagina.items)
        if (const auto* x = std::get_if<report::TextItem>(&item))
            t << x->text;
    return t;
}

QStringList testi(const report::ReportDocument& d)
{
    QStringList t;
    for (const report::ReportPage& p : d.pages)
        t << testi(p);
    return t;
}

// TearDown runs before the member folder is destroyed, so the forms go while their files still
// exist.
class Bilancino : public testing::Test {
protected:
    void SetUp() override { prepara(); }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

// The places ticked are 12,0003 among the revenues and 30,0002 among the costs. A document counts
// at the share paid: 61,00 of 122,00 is one half, so 100 + 22 give 50 + 11. A payment of 121,50
// counts as full, and one of 250,00 does not count for more than the whole. The invoices add up to
// 200 + 50 + 100 + 100 - 50 = 400, which is the 250 and 150 of the two 'E' rows.
TEST_F(Bilancino, ByCashEachDocumentCountsAtTheShareItWasPaidInThePeriod)
{
    const std::optional<report::ReportDocument> d =
        daMenu(PER_CASSA, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"), {0}, {1});
    ASSERT_TRUE(d);
    // 2023's December invoice paid in January (200 + 44), then 61,00 of 122,00
    // (50 + 11), 121,50 and 250,00 paid (the full 100 + 22 each), the credit
    // note refunded (-50 - 11); invoice 4, paid in April, and invoice 5, its
    // payments summing to 0, nothing; the takings of 122,00 at 22 %: 100 and
    // 22, not rounded.
    confronta(voci(QStringLiteral("ENTRATE.DAT")),
              {{'E', 12.0003, 250, 55}, {'E', 12.0005, 150, 33}, {'S', 12.0003, 100, 22}});
    // the purchase with its return: 50 + 11; the supplier credit note -10 -2,20;
    // the taxes apart
    confronta(voci(QStringLiteral("USCITE.DAT")), {{'U', 30.0001, 40, 8.8}, {'T', 30.0002, 150, 0}});

    const QStringList t = testi(*d);
    EXPECT_TRUE(t.contains(QStringLiteral("BILANCINO PER CASSA, incassi introitati dal 01/01/2024 al 31/03/2024")));
    // totals: income 500 + 110, costs 40 + 8,80 (no taxes), balance 460 + 101,20
    for (const char* importo : {"500,00", "110,00", "40,00", "8,80", "460,00", "101,20", "400,00", "88,00", "150,00"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(importo))) << importo;
    // the detail of 12,0003 sums its invoices and its takings: 350 + 77
    const qsizetype dettaglio = t.indexOf(QStringLiteral("ENTRATE 12,0003"));
    ASSERT_GE(dettaglio, 0);
    EXPECT_EQ(t.mid(dettaglio, 4), (QStringList{QStringLiteral("ENTRATE 12,0003"), QStringLiteral("350,00"),
                                                QStringLiteral("77,00"), QStringLiteral("BIRRE IN FUSTO")}));
    // the taxes' account shows its taxes in its detail line only
    const qsizetype tasse = t.indexOf(QStringLiteral("IMPOSTE E TASSE"));
    ASSERT_GE(tasse, 0);
    EXPECT_EQ(t.mid(tasse, 4), (QStringList{QStringLiteral("IMPOSTE E TASSE"), QStringLiteral("150,00"),
                                            QStringLiteral("0,00"), QStringLiteral("USCITE 30,0002")}));

    // CONTI.dat keeps the ticked categories alone: CHIRIF 1 marks a revenue and 2 a cost, and the
    // first double holds the account. The other accounts have postings but no row here.
    const auto conti = files::readRecords<REC_TABELLA>(FILE_TEMP(QStringLiteral("CONTI.dat")));
    ASSERT_EQ(conti.size(), 2u);
    EXPECT_EQ(conti[0].CHIRIF, 1);
    EXPECT_EQ(conti[0].DOUBL[0], 12.0003);
    EXPECT_EQ(conti[1].CHIRIF, 2);
    EXPECT_EQ(conti[1].DOUBL[0], 30.0002);
}

// Place 2 of the revenue list is 12,0009, which has no postings in the fixture. Account 12.0007 is
// the opposite case: it has postings, though the form lists no such category, and still gets its
// row in the work file.
TEST_F(Bilancino, ByCompetenceTheDocumentsDatedInThePeriodCountWhole)
{
    const std::optional<report::ReportDocument> d =
        daMenu(PER_COMPETENZA, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"), {2});
    ASSERT_TRUE(d);
    confronta(voci(QStringLiteral("ENTRATE.DAT")), {{'E', 12.0003, 100, 22},
                                                    {'E', 12.0005, 350, 77},
                                                    {'E', 12.0007, 10, 2.2},
                                                    {'S', 12.0003, 100, 22}});
    // purchases by competence take the quantity without its return
    confronta(voci(QStringLiteral("USCITE.DAT")), {{'U', 30.0001, 90, 19.8}, {'T', 30.0002, 150, 0}});
    const QStringList t = testi(*d);
    EXPECT_TRUE(t.contains(QStringLiteral("BILANCINO PER COMPETENZA dal 01/01/2024 al 31/03/2024")));
    // a ticked category without postings prints its line with 0,00
    const qsizetype vuota = t.indexOf(QStringLiteral("ENTRATE 12,0009"));
    ASSERT_GE(vuota, 0);
    EXPECT_EQ(t.mid(vuota + 1, 2), (QStringList{QStringLiteral("0,00"), QStringLiteral("0,00")}));
}

// The takings kind 'S' is missing from the expected rows because a kind gets a row only when
// something is posted to it.
TEST_F(Bilancino, APeriodAcrossTwoYearsReadsTheRegistersOfBoth)
{
    ASSERT_TRUE(daMenu(PER_COMPETENZA, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024")));
    confronta(voci(QStringLiteral("ENTRATE.DAT")), {{'E', 12.0003, 300, 66}, {'E', 12.0005, 200, 44}});
    confronta(voci(QStringLiteral("USCITE.DAT")), {});
}

// The preview is named after the summary's heading: its kind and its period.
TEST_F(Bilancino, ThePreviewIsNamedAfterTheSummary)
{
    // Declared before the script because the callback that collects the titles refers to it. One
    // script serves both runs, so the titles add up in the order of the runs and a single
    // comparison covers them.
    QStringList titoli;
    DialogScript script;
    for (const int azione : {PER_COMPETENZA, PER_CASSA})
        useFromMenu<TFBILANCINO>(
            script, azione,
            [](TFBILANCINO& f) {
                f.DALLADATA->setText(QStringLiteral("01/01/2024"));
                f.ALLADATA->setText(QStringLiteral("31/03/2024"));
                f.BCONF->setFocus();
                click(f.BCONF);
            },
            {.meanwhile = [&](DialogScript& s) { closePreviewsNamed(s, titoli); }});
    EXPECT_EQ(titoli.join(QLatin1Char('|')).toStdString(),
              "Print Preview: BILANCINO PER COMPETENZA dal 01/01/2024 al 31/03/2024|"
              "Print Preview: BILANCINO PER CASSA, incassi introitati dal 01/01/2024 al 31/03/2024");
}

TEST_F(Bilancino, DetailLinesBeyondThePageGoOnANewOne)
{
    // The table has to be replaced before the form opens, since the form lists the categories from
    // it. The codes run from 12.0001 to 12.0080. A ticked category prints a line even without
    // postings, so ticking all 80 is enough to overflow the page.
    std::vector<REC_TABELLA> categorie;
    for (int i = 0; i < 80; ++i)
        categorie.push_back(dati::padded(tabella(i + 1, QStringLiteral("CATEGORIA %1").arg(i + 1), {}, {},
                                                 {12 + (i + 1) / 10000.0})));
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("CAT_RICAVI.TAB")), categorie);
    std::vector<int> tutte(80);
    for (int i = 0; i < 80; ++i)
        tutte[static_cast<std::size_t>(i)] = i;
    const std::optional<report::ReportDocument> d =
        daMenu(PER_CASSA, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"), tutte);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->pages.size(), 2u);
    const QStringList seconda = testi(d->pages[1]);
    ASSERT_FALSE(seconda.isEmpty());
    // The first text of the second page is already a detail line, which shows that nothing is
    // printed above the continued lines.
    EXPECT_TRUE(seconda.front().startsWith(QStringLiteral("ENTRATE 12,00"))) << seconda.front().toStdString();
    EXPECT_TRUE(seconda.contains(QStringLiteral("ENTRATE 12,0080")));
    EXPECT_FALSE(seconda.contains(QStringLiteral("Totali del periodo"))) << "the table heads the first page only";
}

TEST_F(Bilancino, TheFormShowsItsModeAndTheCategories)
{
    DialogScript script;
    useFromMenu<TFBILANCINO>(script, PER_CASSA, [&](TFBILANCINO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Bilancino per cassa"));
        EXPECT_TRUE(f.lnota->isVisible());
        EXPECT_EQ(checkListLines(*f.CENTRATE),
                  (QStringList{QStringLiteral("12,0003-BIRRE IN FUSTO"), QStringLiteral("12,0005-BIRRE IN BOTTIGLIA"),
                               QStringLiteral("12,0009-GADGET")}));
        EXPECT_EQ(checkListLines(*f.CUSCITE).size(), 2);
        EXPECT_EQ(focusedControl(f), "DALLADATA");
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), "ALLADATA");
    });
    useFromMenu<TFBILANCINO>(script, PER_COMPETENZA, [&](TFBILANCINO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Bilancino per competenza"));
        EXPECT_FALSE(f.lnota->isVisible());
        EXPECT_EQ(f.LDALLA->text(), QStringLiteral("Considera fatture, ricevute, scontrini emessi/registrati dalla data"));
    });
}

TEST_F(Bilancino, APeriodThatDoesNotReadOrWithoutAYearFolderRunsNothing)
{
    // Sets a known year first, so that the check on CARTELLA_ANNO below can tell whether a refused
    // run moved the program to another year.
    ASSERT_TRUE(IMPOSTA_ANNO(*files::parseDayCount(QStringLiteral("01/01/2024"))));
    const QString anno = CARTELLA_ANNO;
    const struct {
        const char* dal;
        const char* al;
        const char* fuoco;
    } casi[] = {{"31/03/2024", "01/01/2024", "DALLADATA"},
                {"01/01/2040", "31/01/2040", "DALLADATA"},
                {"01/12/2037", "31/01/2038", "DALLADATA"},
                {"01/01/2024", "  /  /    ", "DALLADATA"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.dal);
        MessageScript messaggi; // a box would fail the test
        DialogScript script;
        useFromMenu<TFBILANCINO>(script, PER_CASSA, [&](TFBILANCINO& f) {
            f.DALLADATA->setText(QString::fromLatin1(c.dal));
            f.ALLADATA->setText(QString::fromLatin1(c.al));
            // With the focus on the button, finding it on DALLADATA afterwards shows that the form
            // put it back there. This holds even for the case where the end date is the blank one.
            f.BCONF->setFocus();
            click(f.BCONF);
            EXPECT_EQ(focusedControl(f), c.fuoco);
            EXPECT_EQ(f.stampa(), nullptr);
        }); // no preview queued: one would fail the test
        EXPECT_TRUE(messaggi.texts().isEmpty());
        EXPECT_EQ(CARTELLA_ANNO, anno) << "the year's folder kept";
        // The work file must be missing altogether: the period is checked before anything is
        // written.
        EXPECT_FALSE(QFile::exists(FILE_TEMP(QStringLiteral("ENTRATE.DAT"))));
    }
}

TEST_F(Bilancino, ADamagedRegisterOrPaymentsFileStopsTheRunNamingIt)
{
    const QString imm = files::joinPath(registri::cartellaAnno(2024), QStringLiteral("FATTURE_IMM"));
    const struct {
        const char* file;
        int azione;
    } casi[] = {{"REGISTRO.DAT", PER_COMPETENZA}, {"1.PGM", PER_CASSA}, {"1.DTT", PER_CASSA}};
    // Each file is cut in a mode that reads it: the register by competence, the payments and the
    // invoice lines by cash.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file);
        // Restores the file cut by the case before. Otherwise the second run could stop at the
        // first file and name the wrong one.
        writeRecordFiles(fixturePath(QStringLiteral("bilancino.txt")), CARTELLA_BASE);
        QFile(files::joinPath(imm, QString::fromLatin1(c.file))).resize(100);
        MessageScript messaggi;
        // Lets the error box appear without a scripted answer; its text is still recorded and
        // checked after the run.
        messaggi.allowUnscripted();
        DialogScript script;
        useFromMenu<TFBILANCINO>(script, c.azione, [&](TFBILANCINO& f) {
            f.DALLADATA->setText(QStringLiteral("01/01/2024"));
            f.ALLADATA->setText(QStringLiteral("31/03/2024"));
            f.BCONF->setFocus();
            click(f.BCONF);
            EXPECT_EQ(f.stampa(), nullptr);
        });
        ASSERT_EQ(messaggi.texts().size(), 1);
        EXPECT_TRUE(messaggi.texts().front().contains(QString::fromLatin1(c.file))) << messaggi.texts().front().toStdString();
    }
}

// FBILANCINO <1 competence | 2 cash> <from> <to> [ticked revenue places,...]
// [ticked cost places,...] ("-" none): report.txt.
GoldenOutputs bilancinoGolden(const QStringList& parole, const TempFolder&)
{
    prepara();
    // Turns "0,2" into the places 0 and 2, and "-" into none. A missing word is read as "-". A
    // part that is not a number becomes place 0, because QString::toInt returns 0 on failure.
    const auto posti = [](const QString& testo) {
        std::vector<int> p;
        if (testo != QLatin1String("-"))
            for (const QString& n : testo.split(QLatin1Char(','), Qt::SkipEmptyParts))
                p.push_back(n.toInt());
        return p;
    };
    const std::optional<report::ReportDocument> d =
        daMenu(parole.value(0) == QLatin1String("2") ? PER_CASSA : PER_COMPETENZA, parole.value(1), parole.value(2),
               posti(parole.value(3, QStringLiteral("-"))), posti(parole.value(4, QStringLiteral("-"))));
    // The golden cases run outside the fixture, so its TearDown does not do this for them.
    ui::destroyForms();
    // A run that printed nothing gives an empty report, so the comparison with the kept file fails
    // instead of the code reading an empty optional.
    return {{QStringLiteral("report.txt"), d ? dumpReport(*d).toUtf8() : QByteArray()}};
}

} // namespace test_bilancino
