// The brews of a period: the years' brew files read once (a year the program
// does not manage never read), the search of one beer type or of all with its
// CSV and list, and the totals per beer type with their work file, CSV, list and
// buttons.

#include "production/UFORMS_PRODUCTION.h"
#include "production/UKIT_COTTE_PERIODO.h"
#include "production/UPROD_RIC_COTTE.h"
#include "production/UPROD_TOT_COTTE.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/production/CotteTest.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPushButton>

#include <functional>
#include <utility>
#include <vector>

namespace test_ricerca_totali_cotte {

constexpr int RICERCA_COTTE = 47; // "Cotte > Ricerca cotte"
constexpr int TOTALI_COTTE = 50;  // "Cotte > Totali cotte per tipo di birra"

using test_cotte::cotte;
using test_cotte::NASCOSTA;

const QString NOTA_LUNGA = QString(110, QLatin1Char('N')) + QStringLiteral(" FINE");

// 2020 and 2021 with a beer type in other names, a hidden brew, the last day of
// 2021 and the first of 2022; and a brew in the folder of 2000, a year the
// program does not manage.
void semina()
{
    files::writeRecords(FILE_TIPI_BIRRA(), std::vector<REC_TABELLA>{tabella(1, "IPA"), tabella(2, "BIONDA"),
                                                                    tabella(3, "IPANEMA")});
    cotte(2000, {{1, giorno(2000, 7, 1), "IPA", 5000, 20}});
    cotte(2020, {{1, giorno(2020, 1, 10), "IPA", 1000, 12, 5.5, "L1", NOTA_LUNGA},
                 {2, giorno(2020, 12, 31), "IPANEMA", 500, 11, 4, "L2"}});
    cotte(2021, {{1, giorno(2021, 1, 5), "DOPPIA IPA", 800.5, 15.3, 8, "L3", {}, NASCOSTA},
                 {2, giorno(2021, 6, 30), "IPA DOPPIA", 1200, 14, 6, "L4"},
                 {3, giorno(2021, 12, 31), "BIONDA", 300, 10, 4.5, "L5"}});
    cotte(2022, {{1, giorno(2022, 1, 1), "IPA", 700, 12}});
}

Periodo periodo(double dal, double al)
{
    return Periodo{dal, al, files::dateFromDayCount(dal).year(), files::dateFromDayCount(al).year()};
}

// The CSV's lines, without their line ends (CR LF).
QStringList righeCsv(const QString& nome)
{
    QStringList righe;
    for (const QByteArray& riga : csvLines(files::joinPath(CARTELLA_TEMP, nome)))
        righe << QString::fromLatin1(riga);
    return righe;
}

// The sums of the CSV's columns after its two header lines, as the list shows numbers.
QStringList sommeCsv(const QString& nome, const std::vector<int>& colonne)
{
    std::vector<double> somme(colonne.size(), 0);
    for (const QString& riga : righeCsv(nome).mid(2)) {
        const QStringList campi = riga.split(QLatin1Char(';'));
        for (std::size_t i = 0; i < colonne.size(); ++i)
            somme[i] += numeri::TESTO_A_REALE(campi.value(colonne[i]), 5);
    }
    QStringList testi;
    for (const double s : somme)
        testi << numeri::FORMATTA_NUMERO(0, 0, numeri::ARROTONDA(s, 5));
    return testi;
}

class RicercaTotaliCotte : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_PRODUCTION(); }
    void TearDown() override { ui::destroyForms(); }

    // The user chooses the menu action, does what `utente` says and leaves the form.
    template <class F>
    void usa(int azione, const std::function<void(F&)>& utente)
    {
        forms.then<F>([&](F& f) {
            activate(f);
            utente(f);
            click(f.BABBANDONA);
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(azione));
    }

    // The search over the period of the two texts as the form stands; its
    // preview, when one opens, counted and closed.
    void cerca(TFRICERCA_PERIODO& f, const QString& dal, const QString& al)
    {
        forms.then<QPrintPreviewDialog>([this](QPrintPreviewDialog& d) {
            ++anteprime;
            d.reject();
        });
        searchPeriod(f, dal, al);
    }

    TempFolder cartella;
    DialogScript forms;
    int anteprime = 0;
};

// The years in order, each file in its order, hidden brews included; a missing
// file and the years outside 2001-2037 give none (the folder of 2000 holds a
// file of its own); the period's ends compared as stored.
TEST_F(RicercaTotaliCotte, TheBrewsOfThePeriodComeYearByYearFromManagedYearsOnly)
{
    semina();
    cotte(2040, {{1, giorno(2040, 1, 1), "IPA", 1, 1}});
    using Chiave = std::pair<int, std::int32_t>;
    const auto chiavi = [](const std::vector<dati::CottaAnno>& lette) {
        std::vector<Chiave> k;
        for (const dati::CottaAnno& c : lette)
            k.emplace_back(c.anno, c.cotta.NUMERO);
        return k;
    };
    EXPECT_EQ(chiavi(dati::COTTE_DEGLI_ANNI(1999, 2040)),
              (std::vector<Chiave>{{2020, 1}, {2020, 2}, {2021, 1}, {2021, 2}, {2021, 3}, {2022, 1}}));
    EXPECT_EQ(chiavi(dati::COTTE_NEL_PERIODO(periodo(giorno(2000, 1, 1), giorno(2021, 12, 31)))),
              (std::vector<Chiave>{{2020, 1}, {2020, 2}, {2021, 1}, {2021, 2}, {2021, 3}}));
    EXPECT_EQ(chiavi(dati::COTTE_NEL_PERIODO(periodo(giorno(2020, 1, 11), giorno(2021, 6, 30) - 0.5))),
              (std::vector<Chiave>{{2020, 2}, {2021, 1}}))
        << "a day before the brew's date, as stored, leaves it out";
    EXPECT_TRUE(QDir(files::joinPath(CARTELLA_BASE, QStringLiteral("2010"))).exists() == false)
        << "reading creates no year folder";
}

TEST_F(RicercaTotaliCotte, TheSearchFindsTheTypeFollowedByABlankOrAllTypes)
{
    semina();
    struct Caso {
        const char* nome;
        const char* tipo;
        const char* dal;
        const char* tipoLetto; // RICETT after the check
        QStringList numeri; // "date;number" of the rows, in order
    };
    const QStringList tutte = {"10/01/2020;1", "31/12/2020;2", "05/01/2021;1", "30/06/2021;2",
                                           "31/12/2021;3"};
    const Caso casi[] = {
        {"every type", "", "01/01/2020", "", tutte},
        {"IPA, not IPANEMA", "IPA", "01/01/2020", "IPA", {"10/01/2020;1", "05/01/2021;1", "30/06/2021;2"}},
        {"IPANEMA", "IPANEMA", "01/01/2020", "IPANEMA", {"31/12/2020;2"}},
        {"an unknown type is dropped", "ROSSA", "01/01/2020", "", tutte},
        {"the year 2000 is never read", "", "01/06/2000", "", tutte},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        usa<TFPROD_RIC_COTTE>(RICERCA_COTTE, [&](TFPROD_RIC_COTTE& f) {
            typeText(f.RICETT, QString::fromLatin1(c.tipo));
            cerca(f, QString::fromLatin1(c.dal), QStringLiteral("31/12/2021"));
            EXPECT_EQ(f.RICETT->text(), QString::fromLatin1(c.tipoLetto));
            EXPECT_TRUE(f.BAPRI->isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("RICETT"));
        });
        QStringList trovate;
        for (const QString& riga : righeCsv(QStringLiteral("RIC_COTTE.CSV")).mid(2))
            trovate << riga.section(QLatin1Char(';'), 0, 1);
        EXPECT_EQ(trovate, c.numeri);
    }
    EXPECT_EQ(anteprime, 5);
}

// The CSV byte for byte and the list: a row's values, the note whole in the
// CSV and cut to 100 characters in the list, the totals the sums of the CSV.
TEST_F(RicercaTotaliCotte, TheSearchWritesItsCsvAndListsItsRowsWithTheTotals)
{
    semina();
    usa<TFPROD_RIC_COTTE>(RICERCA_COTTE, [&](TFPROD_RIC_COTTE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca le cotte"));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ")
                                       + files::joinPath(CARTELLA_TEMP, QStringLiteral("RIC_COTTE.CSV")));
        typeText(f.RICETT, QStringLiteral("IPA"));
        cerca(f, QStringLiteral("01/01/2020"), QStringLiteral("31/12/2021"));
        ASSERT_TRUE(f.elenco());
        const ElencoStock& elenco = *f.elenco();
        EXPECT_EQ(elenco.titolo, QStringLiteral("Ricerca le cotte dal 01/01/2020 al 31/12/2021"));
        ASSERT_EQ(elenco.righe.size(), 3u);
        EXPECT_EQ(elenco.righe[0], (QStringList{QStringLiteral("10/01/2020"), QStringLiteral("1"),
                                                QStringLiteral("IPA"), QStringLiteral("L1"),
                                                QStringLiteral("1.000"), QStringLiteral("12"),
                                                QStringLiteral("120"), QStringLiteral("5,5"),
                                                NOTA_LUNGA.left(100)}));
        const QStringList somme = sommeCsv(QStringLiteral("RIC_COTTE.CSV"), {4, 6});
        EXPECT_EQ(elenco.totali, (QStringList{{}, {}, {}, QStringLiteral("TOTALI"), somme[0], {}, somme[1]}));
        EXPECT_EQ(somme, (QStringList{QStringLiteral("3.000,5"), QStringLiteral("410,4765")}));

        // the file is offered for the search just made
        f.DALLADATA->setFocus();
        EXPECT_FALSE(f.BAPRI->isVisible());
    });
    EXPECT_EQ(righeCsv(QStringLiteral("RIC_COTTE.CSV")),
              (QStringList{"Data;Numero;Tipo di birra;Lotto birra;Litri;Gr.Pl.;Ettogradi;Gr.alc.;Note;",
                                 " ;;;;;;;;;;",
                                 "10/01/2020;1;IPA;L1;1000,000;12,0;120,00000;5,50000;" + NOTA_LUNGA + ";",
                                 "05/01/2021;1;DOPPIA IPA;L3;800,500;15,3;122,47650;8,00000;;",
                                 "30/06/2021;2;IPA DOPPIA;L4;1200,000;14,0;168,00000;6,00000;;"}));
}

TEST_F(RicercaTotaliCotte, APeriodWithoutBrewsGivesTheHeaderAndZeroTotals)
{
    semina();
    usa<TFPROD_RIC_COTTE>(RICERCA_COTTE, [&](TFPROD_RIC_COTTE& f) {
        cerca(f, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"));
        ASSERT_TRUE(f.elenco());
        EXPECT_TRUE(f.elenco()->righe.empty());
        EXPECT_EQ(f.elenco()->totali.value(4), QStringLiteral("0"));
        EXPECT_EQ(f.elenco()->totali.value(6), QStringLiteral("0"));
    });
    EXPECT_EQ(readBytes(files::joinPath(CARTELLA_TEMP, QStringLiteral("RIC_COTTE.CSV"))),
              QByteArray("Data;Numero;Tipo di birra;Lotto birra;Litri;Gr.Pl.;Ettogradi;Gr.alc.;Note;\r\n"
                         " ;;;;;;;;;;\r\n"));
    usa<TFPROD_TOT_COTTE>(TOTALI_COTTE, [&](TFPROD_TOT_COTTE& f) {
        cerca(f, QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"));
        ASSERT_TRUE(f.elenco());
        EXPECT_TRUE(f.elenco()->righe.empty());
        EXPECT_EQ(f.elenco()->totali, (QStringList{{}, QStringLiteral("TOTALI"), QStringLiteral("0"),
                                                   QStringLiteral("0")}));
    });
    EXPECT_EQ(readBytes(files::joinPath(CARTELLA_TEMP, QStringLiteral("TOT_COTTE.CSV"))),
              QByteArray("Cotte;Tipo di birra;Litri;Ettogradi;\r\n ;;;;;;;;;;\r\n"));
    EXPECT_TRUE(files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("TOTCOTTE.DAT"))).empty());
    EXPECT_EQ(anteprime, 2);
}

// A date that does not read, typed before the click: the click runs nothing,
// whatever the years its text names, and the focus goes back to the dates.
TEST_F(RicercaTotaliCotte, AClickWithADateThatDoesNotReadSearchesNothing)
{
    semina();
    const std::pair<const char*, const char*> periodi[] = {{"31/02/2021", "31/12/2021"}, {"01/01/2020", "32/12/2021"}};
    for (const auto& [dal, al] : periodi) {
        SCOPED_TRACE(dal);
        usa<TFPROD_RIC_COTTE>(RICERCA_COTTE, [&](TFPROD_RIC_COTTE& f) {
            f.DALLADATA->setText(QString::fromLatin1(dal));
            f.ALLADATA->setText(QString::fromLatin1(al));
            f.BCONF->setFocus();
            click(f.BCONF);
            EXPECT_FALSE(f.elenco());
            EXPECT_FALSE(f.BAPRI->isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        });
        EXPECT_FALSE(files::fileExists(files::joinPath(CARTELLA_TEMP, QStringLiteral("RIC_COTTE.CSV"))));
    }
}

TEST_F(RicercaTotaliCotte, TheListButtonPutsThePickedBeerTypeIntoTheField)
{
    semina();
    usa<TFPROD_RIC_COTTE>(RICERCA_COTTE, [&](TFPROD_RIC_COTTE& f) {
        forms.then<TFLISTVIEW>(pickRecord(3));
        click(f.BRICETT);
        EXPECT_EQ(f.RICETT->text(), QStringLiteral("IPANEMA"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("RICETT"));
    });
}

// Two brews of a type in different years make one row; names are compared
// trimmed and case counts; the end date is included, the day after is not; a
// hidden brew counts; 1000 litres at 12 degrees Plato are 120 hectolitre-degrees.
TEST_F(RicercaTotaliCotte, TheTotalsMakeARowPerBeerTypeInTheOrderMet)
{
    cotte(2020, {{1, giorno(2020, 3, 15), "BIONDA", 1000, 12, 5, "B1"},
                 {2, giorno(2020, 3, 20), "bionda", 200, 10},
                 {3, giorno(2020, 4, 1), "SCURA", 500, 16, 7, "S1", {}, NASCOSTA}});
    cotte(2021, {{1, giorno(2021, 1, 10), "  BIONDA", 400, 11.5},
                 {2, giorno(2021, 6, 30), "SCURA", 100, 14},
                 {3, giorno(2021, 7, 1), "BIONDA", 999, 12}});
    usa<TFPROD_TOT_COTTE>(TOTALI_COTTE, [&](TFPROD_TOT_COTTE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Totali delle produzioni per tipo di birra"));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file :")
                                       + files::joinPath(CARTELLA_TEMP, QStringLiteral("TOT_COTTE.CSV")));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        cerca(f, QStringLiteral("01/01/2020"), QStringLiteral("30/06/2021"));
        ASSERT_TRUE(f.elenco());
        const ElencoStock& elenco = *f.elenco();
        EXPECT_EQ(elenco.titolo, QStringLiteral("Totali produzioni per tipo di birra dal 01/01/2020 al 30/06/2021"));
        EXPECT_EQ(elenco.righe, (std::vector<QStringList>{{"2", "BIONDA", "1.400", "166"},
                                                          {"1", "bionda", "200", "20"},
                                                          {"2", "SCURA", "600", "94"}}));
        const QStringList somme = sommeCsv(QStringLiteral("TOT_COTTE.CSV"), {2, 3});
        EXPECT_EQ(elenco.totali, (QStringList{{}, QStringLiteral("TOTALI"), somme[0], somme[1]}));
        EXPECT_EQ(somme, (QStringList{QStringLiteral("2.200"), QStringLiteral("280")}));

        // after the search the file is offered and the search can be repeated
        EXPECT_FALSE(f.BCONF->isVisible());
        EXPECT_TRUE(f.BAPRI->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("BRIPETI"));
        click(f.BRIPETI);
        EXPECT_TRUE(f.BCONF->isVisible());
        EXPECT_FALSE(f.BAPRI->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
    });
    EXPECT_EQ(righeCsv(QStringLiteral("TOT_COTTE.CSV")),
              (QStringList{"Cotte;Tipo di birra;Litri;Ettogradi;", " ;;;;;;;;;;", "2;BIONDA;1400,000;166,00000;",
                                 "1;bionda;200,000;20,00000;", "2;SCURA;600,000;94,00000;"}));
    // each row is the first brew of its type with the totals
    const std::vector<REC_ARTICOLO> righe = files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("TOTCOTTE.DAT")));
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].DATA, giorno(2020, 3, 15));
    EXPECT_EQ(righe[0].LOTTO.text().trimmed(), QStringLiteral("B1"));
    EXPECT_EQ(righe[0].NUMERO, 2);
    EXPECT_DOUBLE_EQ(righe[0].QUANTITA, 1400);
    EXPECT_DOUBLE_EQ(righe[0].VALORE1, 166);
    EXPECT_EQ(righe[2].TIPO_MOVIMENTO, NASCOSTA);
    EXPECT_EQ(anteprime, 1);
}

// The two printouts draw their titles, rows and totals on their pages.
TEST_F(RicercaTotaliCotte, ThePrintoutsDrawTitleRowsAndTotals)
{
    semina();
    const Periodo p = periodo(giorno(2020, 1, 1), giorno(2021, 12, 31));
    const std::vector<dati::CottaAnno> trovate = COTTE_CERCATE(p, "IPA ");
    StampaElencoStock ricerca(ELENCO_RIC_COTTE(trovate, p));
    const QString dumpRicerca = dumpReport(report::render(ricerca));
    StampaElencoStock totali(ELENCO_TOT_COTTE(dati::TOTALI_COTTE(p), p));
    const QString dumpTotali = dumpReport(report::render(totali));
    for (const auto& [dump, testi] :
         {std::pair{dumpRicerca, QStringList{QStringLiteral("Ricerca le cotte dal 01/01/2020 al 31/12/2021"),
                                             QStringLiteral("DOPPIA IPA"), QStringLiteral("TOTALI"),
                                             QStringLiteral("3.000,5")}},
          std::pair{dumpTotali, QStringList{QStringLiteral("Totali produzioni per tipo di birra dal 01/01/2020 al "
                                                           "31/12/2021"),
                                            QStringLiteral("IPANEMA"), QStringLiteral("TOTALI"),
                                            QStringLiteral("3.800,5")}}}) {
        for (const QString& testo : testi)
            EXPECT_TRUE(dump.contains(testo)) << testo.toStdString();
    }
}

} // namespace test_ricerca_totali_cotte
