// The search of the received supplier e-invoices ("Ricerca fatture ricevute da
// Sdi", "Ricerca per data di consegna Sdi"): which invoices of the list the
// period and the two filters keep, the CSV, and the printout with its total.

#include "einvoice/USDI_RIC_FORNITORI.h"

#include "core/UCSV.h"
#include "einvoice/UFORMS_EINVOICE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>

#include <vector>

namespace test_ric_fornitori {

// Builds five invoice records in memory, runs them through FATTURE_RICERCATE with a period and
// filters, and checks what comes out as identifiers, as CSV bytes and as a rendered page. A second
// group goes through the real form: scaricate() lays sample invoices and reception files in a
// temporary folder, a menu entry opens the search, and the form's list and the CSV on disk are
// read back. The forms must be registered before a menu entry is used and destroyed before the
// temporary folder goes. The golden case at the end takes the same menu route with the period
// given as words.
double g(int anno, int mese, int giorno)
{
    return files::dayCountFromDate(QDate(anno, mese, giorno));
}

// A record of "ELENCO.XML" as the listing stores it: filled with blanks.
REC_DITTA elencata(std::int32_t id, const QString& numero, const QString& denominazione, const QString& cognome,
                   const QString& nome, const QString& identificativo, double data, double importo, double consegna)
{
    // A received invoice borrows the fields of a company record: CODFIS holds its number, DENOM2
    // and PARIVA the surname and first name, LOCALI the Sdi identifier, PROVIN the document type,
    // DOUBL1 the document date, DOUBL2 the amount, DOUBL3 the delivery date.
    REC_DITTA r = ditta(id, denominazione, [&](REC_DITTA& d) {
        d.CODFIS = numero;
        d.DENOM2 = cognome;
        d.PARIVA = nome;
        d.LOCALI = identificativo;
        d.PROVIN = QStringLiteral("01");
        // The whole path is stored, but the CSV and the printout are expected to show its last
        // part, such as IT0123_1.xml.
        d.ANNOTA = QStringLiteral("C:/TORVENAL/SDI_DOWNLOAD/IT0123_") + QString::number(id) + QStringLiteral(".xml");
        d.DOUBL1 = data;
        d.DOUBL2 = importo;
        d.DOUBL3 = consegna;
    });
    // Padding comes last, once every field has its value; a field assigned after it would not be
    // padded by this call.
    RIEMPI_SPAZI_DITTA(r);
    return r;
}

// Each record serves a case: 1 has ROSSI as a middle word, 2 is dated in March but delivered on 1
// April, 3 only begins with ROSSI, 4 is a person dated in February and delivered in March, 5 has
// no identifier, no amount and no delivery.
std::vector<REC_DITTA> elenco()
{
    return {
        elencata(1, "15", "DE ROSSI MALTI", "", "", "1001", g(2024, 3, 1), 100, g(2024, 3, 2)),
        elencata(2, "A/7", "ROSSI SRL", "", "", "1002", g(2024, 3, 31), 1234.5, g(2024, 4, 1)),
        elencata(3, "8", "ROSSIGNOLI SPA", "", "", "1003", g(2024, 3, 10), 50, g(2024, 3, 10)),
        elencata(4, "9", "", "ROSSI", "MARIO", "1004", g(2024, 2, 10), 20, g(2024, 3, 20)),
        elencata(5, "10", "LUPPOLI SNC", "", "", "", g(2024, 3, 5), 0, 0),
    };
}

// Reduces the result to its identifiers in the order found, so the comparisons check the order of
// the list as well as its content.
QList<std::int32_t> trovate(const std::vector<REC_DITTA>& fatture)
{
    QList<std::int32_t> out;
    for (const REC_DITTA& f : fatture)
        out << f.ID;
    return out;
}

TEST(RicercaFattureRicevute, ThePeriodAndTheFiltersKeepTheirInvoices)
{
    const Periodo marzo{g(2024, 3, 1), g(2024, 3, 31), 2024, 2024};
    // One row of the table: the mode and the two filters as a user would type them, and the
    // identifiers expected back in list order.
    struct Caso {
        const char* nome;
        std::int32_t modo;
        const char* ragioneSociale;
        const char* identificativo;
        QList<std::int32_t> attese;
    };
    // The two filters narrow each other: ROSSI alone keeps 1, 2 and 4, identifier 1003 belongs to
    // 3, so both together keep nothing. In mode 2 the period leaves 1, 3 and 4, and ROSSI then
    // leaves 1 and 4. The rows also show that case does not matter in the name and that blanks
    // around an identifier are ignored.
    const Caso casi[] = {
        // the listing already chose the dates of MODO 1: every record is kept
        {"tutte", 1, "", "", {1, 2, 3, 4, 5}},
        // delivered within the period, both days included; never delivered: never listed
        {"consegnate", 2, "", "", {1, 3, 4}},
        {"altro modo", 3, "", "", {}},
        // a word at its end: not ROSSIGNOLI; the surname of a person too
        {"ROSSI", 1, "rossi", "", {1, 2, 4}},
        {"nome di persona", 1, "MARIO", "", {4}},
        {"identificativo", 1, "", " 1002 ", {2}},
        {"identificativo nel nome", 1, "1003", "", {3}},
        {"entrambi", 1, "ROSSI", "1003", {}},
        {"consegnate ROSSI", 2, "ROSSI", "", {1, 4}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const FiltriRicFornitori filtri =
            FILTRI_RIC_FORNITORI(c.modo, QString::fromUtf8(c.ragioneSociale), QString::fromUtf8(c.identificativo));
        // Every row uses the same March period, so record 4, dated 10/02/2024, shows that mode 1
        // does not check the dates again.
        EXPECT_EQ(trovate(FATTURE_RICERCATE(elenco(), marzo, filtri)), c.attese);
    }
}

TEST(RicercaFattureRicevute, TheCsvHasItsTwoHeadingLinesAndAnAmountWithADecimalCommaUngrouped)
{
    const TempFolder cartella;
    const Periodo marzo{g(2024, 3, 1), g(2024, 3, 31), 2024, 2024};
    // Leaves records 1 and 4, a company and a person, so that both ways of filling the Titolare
    // column appear in the file.
    const std::vector<REC_DITTA> fatture =
        FATTURE_RICERCATE(elenco(), marzo, FILTRI_RIC_FORNITORI(2, "ROSSI", ""));
    FileCsv csv;
    SCRIVI_CSV_RIC_FORNITORI(fatture, csv);
    // Titolare is the company name, the surname and the first name joined by single blanks, even
    // where a part is empty: a company ends with two blanks, a person begins with one. The last
    // column also closes with a semicolon, and lines end with CR LF.
    EXPECT_EQ(QByteArray::fromStdString(csv.bytes()),
              QByteArray("Data;Numero;Tipo;Titolare;Importo;Data consegna e Id. Sdi;Nome file XML;\r\n"
                         " ;;;;;;;;;;;;;;;;;\r\n"
                         "01/03/2024;15;01;DE ROSSI MALTI  ;100,00;02/03/2024-1001;IT0123_1.xml;\r\n"
                         "10/02/2024;9;01; ROSSI MARIO;20,00;20/03/2024-1004;IT0123_4.xml;\r\n"));

    FileCsv vuoto;
    // An empty result still writes both heading lines, so the file is never left without content.
    SCRIVI_CSV_RIC_FORNITORI({}, vuoto);
    EXPECT_EQ(QByteArray::fromStdString(vuoto.bytes()),
              QByteArray("Data;Numero;Tipo;Titolare;Importo;Data consegna e Id. Sdi;Nome file XML;\r\n"
                         " ;;;;;;;;;;;;;;;;;\r\n"));
}

TEST(RicercaFattureRicevute, ThePrintoutShowsTheGroupedAmountsAndTheirTotalUnderThem)
{
    const Periodo marzo{g(2024, 3, 1), g(2024, 3, 31), 2024, 2024};
    const QString titolo = QStringLiteral("Ricerca le fatture dei fornitori per data di emissione");
    // Mode 1 without filters prints all five records; the total to look for is 100 + 1234,5 + 50 +
    // 20 + 0 = 1.404,50.
    StampaElencoStock stampa(ELENCO_RIC_FORNITORI(titolo, FATTURE_RICERCATE(elenco(), marzo, FILTRI_RIC_FORNITORI(1, "", ""))));
    const report::ReportDocument pagine = report::render(stampa);
    // Stops the test here if the count is wrong, before the first page is taken from the list.
    ASSERT_EQ(pagine.pageCount(), 1);
    const report::ReportPage& p = pagine.pages.first();
    ASSERT_TRUE(p.findText(titolo));
    const report::TextItem* importo = p.findText(QStringLiteral("1.234,5"));
    const report::TextItem* totale = p.findText(QStringLiteral("1.404,50"));
    ASSERT_TRUE(importo);
    ASSERT_TRUE(totale);
    // The two texts differ in width, so their right edges are compared: that is where a column of
    // amounts lines up. A greater y means lower on the page.
    EXPECT_NEAR(totale->right(), importo->right(), 0.01);
    EXPECT_GT(totale->pos.y(), importo->pos.y());
    EXPECT_TRUE(p.findText(QStringLiteral("02/03/2024-1001")));
    EXPECT_TRUE(p.findText(QStringLiteral("IT0123_2.xml")));
    // never delivered: no date of the year 1899
    EXPECT_TRUE(p.findText(QStringLiteral("-")));
    // Record 5 has delivery 0, and day 0 of the count is 30/12/1899. Its cell must leave the date
    // out, and as its identifier is blank too, only the joining hyphen remains.
    EXPECT_FALSE(p.findText(QStringLiteral("30/12/1899-")));

    // nothing found: the headings and a total of 0
    StampaElencoStock nessuna(ELENCO_RIC_FORNITORI(titolo, {}));
    const report::ReportDocument vuota = report::render(nessuna);
    ASSERT_EQ(vuota.pageCount(), 1);
    EXPECT_TRUE(vuota.pages.first().findText(titolo));
    EXPECT_TRUE(vuota.pages.first().findText(QStringLiteral("Titolare")));
    EXPECT_TRUE(vuota.pages.first().findText(QStringLiteral("0,00")));
}

constexpr int PER_DATA_DI_CONSEGNA = 357; // "Riceve Fatture > Ricerca per data di consegna Sdi"

// SDI_DOWNLOAD with three received invoices: FPA01 (18/01/2017) delivered on
// 20/01/2017, FPA03 (18/01/2017) delivered on 02/02/2017, FPR01 (18/12/2014)
// without its reception file.
void scaricate(const QString& base)
{
    const QString download = files::joinPath(base, QStringLiteral("SDI_DOWNLOAD"));
    // The folder has to exist first, because QFile::copy does not create missing folders.
    QDir().mkpath(download);
    for (const char* nome : {"IT01234567890_FPA01.xml", "IT01234567890_FPA03.xml", "IT01234567890_FPR01.xml"}) {
        QFile::copy(files::joinPath(QStringLiteral(TORVENAL_ESEMPI_FATTURAPA), QString::fromLatin1(nome)),
                    files::joinPath(download, QString::fromLatin1(nome)));
    }
    // Writes the reception file of an invoice, which carries the identifier and the delivery date.
    // The two are matched by name: IT01234567890_FPA01.xml goes with
    // IT01234567890_FPA01_DR_001.xml.
    const auto ricevuta = [&](const char* nome, const char* identificativo, const char* data) {
        writeBytesFile(files::joinPath(download, QString::fromLatin1(nome)),
                       QByteArray("<MetadatiInvioFile><IdentificativoSdI>") + identificativo
                           + "</IdentificativoSdI><NomeFile>x</NomeFile><DATA_RICEZIONE>" + data
                           + "</DATA_RICEZIONE></MetadatiInvioFile>\r\n");
    };
    ricevuta("IT01234567890_FPA01_DR_001.xml", "111", "20/01/2017");
    ricevuta("IT01234567890_FPA03_DR_001.xml", "222", "02/02/2017");
}

// FSDI_RIC_FORNITORI <dal> <al>: "Ricerca per data di consegna Sdi" of the
// invoices of scaricate(), the preview closed. Output: RIC_FATTURE_SDI_FORNITORI.CSV.
GoldenOutputs consegnateDaMenu(const QStringList& parole, const TempFolder& cartella)
{
    // The golden runner calls this as a plain function, without the fixture below, so it registers
    // the forms, fills the folder and destroys the forms by itself.
    REGISTRA_FORMS_EINVOICE();
    scaricate(cartella.path());
    DialogScript script;
    useFromMenu<TFSDI_RIC_FORNITORI>(
        script, PER_DATA_DI_CONSEGNA,
        [&](TFSDI_RIC_FORNITORI& f) { searchPeriod(f, parole.value(0), parole.value(1)); }, {.previews = 1});
    ui::destroyForms();
    return {{QStringLiteral("RIC_FATTURE_SDI_FORNITORI.CSV"), readBytes(PERCORSO_RIC_FATTURE_SDI_FORNITORI())}};
}

// Prepares each menu test in its constructor; the folder member is already built when the
// constructor body runs, so its path can be used there.
class RicercaDaMenu : public testing::Test {
protected:
    RicercaDaMenu()
    {
        REGISTRA_FORMS_EINVOICE();
        scaricate(cartella.path());
    }
    ~RicercaDaMenu() override { ui::destroyForms(); }

    // Members are destroyed after the destructor body, so the folder is still there while
    // ui::destroyForms() runs.
    TempFolder cartella;
};

TEST_F(RicercaDaMenu, APeriodWithoutDeliveriesGivesTheTwoHeadingLinesAndATotalOfZero)
{
    DialogScript forms;
    report::ReportDocument anteprima;
    useFromMenu<TFSDI_RIC_FORNITORI>(
        forms, PER_DATA_DI_CONSEGNA,
        [&](TFSDI_RIC_FORNITORI& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca le fatture dei fornitori per data di consegna del Sdi"));
            // the real temporary folder, where the file is written
            EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ")
                                           + PERCORSO_RIC_FATTURE_SDI_FORNITORI());
            // The period starts after both deliveries, 20/01/2017 and 02/02/2017, so nothing can
            // match, yet one preview is still expected.
            searchPeriod(f, QStringLiteral("01/03/2017"), QStringLiteral("31/12/2017"));
            EXPECT_TRUE(f.fatture().empty());
            // isHidden() tells whether the button itself was hidden; isVisible() would also depend
            // on the windows that contain it.
            EXPECT_FALSE(f.BAPRI->isHidden());
        },
        {.previews = 1});
    EXPECT_EQ(csvLines(PERCORSO_RIC_FATTURE_SDI_FORNITORI()),
              (QList<QByteArray>{"Data;Numero;Tipo;Titolare;Importo;Data consegna e Id. Sdi;Nome file XML;",
                                 " ;;;;;;;;;;;;;;;;;"}));
}

TEST_F(RicercaDaMenu, ByDocumentDateTheDayAfterTheEndIsListedAndTheNameFilterKeepsWholeWords)
{
    constexpr int RICERCA_FATTURE_RICEVUTE = 322; // "Riceve Fatture > Ricerca fatture ricevute da Sdi"
    DialogScript forms;
    // The same form class serves both menu entries; the entry number decides the title and whether
    // the document date or the delivery date is searched.
    useFromMenu<TFSDI_RIC_FORNITORI>(
        forms, RICERCA_FATTURE_RICEVUTE,
        [&](TFSDI_RIC_FORNITORI& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca le fatture dei fornitori per data di emissione"));
            // 18/01/2017 is the day after the end
            searchPeriod(f, QStringLiteral("01/01/2017"), QStringLiteral("17/01/2017"));
            // FPA01 and FPA03, both dated 18/01/2017, are the two; FPR01, of 2014, lies before the
            // start.
            EXPECT_EQ(f.fatture().size(), 2u);
            // a name filter matches whole words only, and the search empties it
            f.RAGSOC->setText(QStringLiteral("alph"));
            // From 01/12/2014 the period covers all three invoices, so an empty list can only come
            // from the name filter.
            searchPeriod(f, QStringLiteral("01/12/2014"), QStringLiteral("17/01/2017"));
            EXPECT_TRUE(f.fatture().empty());
            EXPECT_TRUE(f.RAGSOC->text().isEmpty());
            f.RAGSOC->setText(QStringLiteral("SOCIETA'"));
            searchPeriod(f, QStringLiteral("01/12/2014"), QStringLiteral("17/01/2017"));
            ASSERT_EQ(f.fatture().size(), 1u);
            // A delivery date of 0 marks FPR01, the one invoice without a reception file.
            EXPECT_EQ(f.fatture()[0].DOUBL3, 0);
            f.LOCALI->setText(QStringLiteral("222"));
            searchPeriod(f, QStringLiteral("01/12/2014"), QStringLiteral("17/01/2017"));
            // Identifier 222 belongs to FPA03. It is found only because the previous search
            // emptied the name filter: SOCIETA' kept FPR01 alone, and both filters together would
            // leave nothing.
            ASSERT_EQ(f.fatture().size(), 1u);
            EXPECT_EQ(f.fatture()[0].CODFIS.text(), QStringLiteral("12"));
        },
        {.previews = 4});
}

} // namespace test_ric_fornitori

TEST(Golden, EveryFormsCaseGivesTheOutputsKeptBesideIt)
{
    // The runner finds the function by the case's name and hands it the remaining words as parole.
    runGoldenCases({{QStringLiteral("FSDI_RIC_FORNITORI"), test_ric_fornitori::consegnateDaMenu}},
                   QStringLiteral("tests_einvoice_forms"));
}
