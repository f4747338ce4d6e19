// The brews of a period against their conditionings: the brews of one lot and
// year taken together, the conditionings of the period's main journals counted
// by container, the work file, the CSV, the list and the form's buttons.

#include "production/UFORMS_PRODUCTION.h"
#include "production/UPROD_SIT_COTTE_CONDIZ.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/DateEdit.h"

#include "tests/production/CotteTest.h"
#include "tests/production/GiornaleTest.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <vector>

namespace test_situazione_cotte {

using test_giornale::codifica;
using test_giornale::scriviCodifiche;
using test_giornale::scriviGiornale;

using test_cotte::cotte;
using test_cotte::NASCOSTA;

constexpr int SITUAZIONE_COTTE = 48; // "Cotte > Situazione cotte/condizionamenti"

constexpr std::int32_t BOTTIGLIA = 0;
constexpr std::int32_t FUSTO = 1;

// A brew of a lot, of 12 degrees Plato, BIONDA unless of another type.
test_cotte::Cotta cotta(std::int32_t numero, double data, const char* lotto, double litri,
                        const char* tipo = "BIONDA", std::int32_t elenco = 0)
{
    return {numero, data, tipo, litri, 12, 0, lotto, {}, elenco};
}

// A movement of the main journal for brew `numero` of `anno`: by default the
// head of a conditioning (kind 101, a load) of `pezzi` pieces of `codice`.
REC_ARTICOLO condizionamento(std::int32_t id, std::int32_t anno, std::int32_t numero, const char* codice,
                             double pezzi, std::int32_t tipo = TIPO_MOVIMENTO::CONDIZIONAMENTO, const char* verso = "C")
{
    return articolo(id, QString::fromLatin1(codice), QStringLiteral("L"), 0, pezzi, [&](REC_ARTICOLO& r) {
        r.DATA = giorno(anno, 6, 1);
        r.ANNO = anno;
        r.NUMERO = numero;
        r.TIPO_MOVIMENTO = tipo;
        r.EAN13 = verso;
    });
}

// The default line of an article: its unit volume and container kind.
void contenitore(std::int32_t id, double volume, std::int32_t tipo)
{
    const REC_DETTAGLIO riga = dettaglio(1, QString(), 0, [&](REC_DETTAGLIO& d) {
        d.VOLUME = volume;
        d.TIPO_CONTENITORE = tipo;
    });
    files::writeRecords(FILE_DESCRIZIONE(id), std::vector<REC_DETTAGLIO>{riga});
}

// Bottles of 0,33 and 0,5 l (container kind 2 is a bottle too), kegs of 20 l,
// and 0,75 l bottles without a default line.
void articoli()
{
    scriviCodifiche({codifica(1, "B33", TIPO_ARTICOLO::BF), codifica(2, "FUSTO", TIPO_ARTICOLO::BF),
                     codifica(3, "B75", TIPO_ARTICOLO::BF), codifica(4, "B50", TIPO_ARTICOLO::BF)});
    contenitore(1, 0.33, BOTTIGLIA);
    contenitore(2, 20, FUSTO);
    contenitore(4, 0.5, 2);
}

// 2021 and 2022, a lot brewed twice in 2021 (the second time stored with a
// leading blank) and again in 2022, a hidden brew, a brew after the period;
// conditionings in the journals of both years and of the year after.
void semina()
{
    articoli();
    cotte(2021, {cotta(5, giorno(2021, 3, 10), "L1", 1000),
                 cotta(6, giorno(2021, 3, 11), "L2", 500, "IPA"),
                 cotta(7, giorno(2021, 3, 20), " L1", 800, "IPA"),
                 cotta(8, giorno(2021, 4, 1), "L3", 300, "SCURA", NASCOSTA)});
    cotte(2022, {cotta(1, giorno(2022, 1, 5), "L1", 400), cotta(2, giorno(2022, 7, 1), "L9", 100)});
    scriviGiornale(QStringLiteral("2021"),
                   {condizionamento(1, 2021, 5, "B33", 300),
                    condizionamento(2, 2021, 7, "FUSTO", 10),
                    condizionamento(3, 2021, 5, "B33", 1000, TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI, "S"),
                    condizionamento(4, 2021, 6, "B33", 100, TIPO_MOVIMENTO::CONDIZIONAMENTO, "S"),
                    condizionamento(5, 2021, 6, "B75", 50),
                    condizionamento(6, 2021, 6, "SPARITO", 50),
                    condizionamento(7, 2021, 6, "B50", 100),
                    condizionamento(8, 2020, 5, "FUSTO", 5),
                    condizionamento(9, 2021, 8, "B33", 30)});
    scriviGiornale(QStringLiteral("2022"),
                   {condizionamento(1, 2021, 7, "B33", 100), condizionamento(2, 2022, 1, "FUSTO", 5)});
    scriviGiornale(QStringLiteral("2023"), {condizionamento(1, 2022, 1, "B33", 100)});
}

const QString DAL = QStringLiteral("01/01/2021");
const QString AL = QStringLiteral("30/06/2022");

QString percorsoCsv()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("COTTE_CONDIZ.CSV"));
}

Periodo periodo(double dal, double al)
{
    return Periodo{dal, al, files::dateFromDayCount(dal).year(), files::dateFromDayCount(al).year()};
}

class SituazioneCotte : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_PRODUCTION(); }
    void TearDown() override { ui::destroyForms(); }

    // The user chooses the menu action, does what `utente` says (opening
    // `anteprimeAttese` previews) and leaves the form.
    void usa(const std::function<void(TFPROD_SIT_COTTE_CONDIZ&)>& utente, int anteprimeAttese)
    {
        useFromMenu<TFPROD_SIT_COTTE_CONDIZ>(forms, SITUAZIONE_COTTE, utente,
                                             {.previews = anteprimeAttese, .previewsOpened = &anteprime});
    }

    // The period typed, the focus on CONFERMA and the click.
    static void conferma(TFPROD_SIT_COTTE_CONDIZ& f, const QString& dal, const QString& al)
    {
        searchPeriod(f, dal, al);
    }

    TempFolder cartella;
    DialogScript forms;
    int anteprime = 0;
};

// Brews 5 and 7 (the second lot stored " L1") make one row with the first
// brew's date and type; the same lot in 2022 makes a row of its own. Bottles and
// other containers by the article's default line: kind 2 is a bottle, an article
// without a default line or no longer coded adds nothing. Left out: material
// unloads (102), a head that is an unload, brew 5 of 2020, a brew after the
// period, the journal of 2023. A hidden brew counts. The CSV by the decimals of
// each column; the list with automatic decimals and the totals.
TEST_F(SituazioneCotte, BrewsOfALotInAYearMakeOneRowWithTheirConditioningsByContainer)
{
    semina();
    usa(
        [&](TFPROD_SIT_COTTE_CONDIZ& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Riepilogo Cotte e Condizionamenti"));
            EXPECT_EQ(f.lfile->text(), QStringLiteral("Il riepilogo verrà salvato nel file: ") + percorsoCsv());
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
            EXPECT_FALSE(f.BAPRI->isVisible());
            const QDate oggi = QDate::currentDate();
            EXPECT_EQ(f.DALLADATA->dayCount(), files::dayCountFromDate(QDate(oggi.year(), 1, 1)));
            EXPECT_EQ(f.ALLADATA->dayCount(), files::dayCountFromDate(oggi));

            conferma(f, DAL, AL);
            EXPECT_TRUE(f.BAPRI->isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("BABBANDONA"));
            ASSERT_TRUE(f.elenco());
            EXPECT_TRUE(f.elenco()->titolo.startsWith(
                QStringLiteral("Riepilogo Cotte e Condizionamenti dal 01/01/2021 al 30/06/2022        (stampa del ")));
            EXPECT_EQ(f.elenco()->righe,
                      (std::vector<QStringList>{{"10/03/2021", "-5-7-", "BIONDA", "L1", "1.800", "132", "200", "1.468"},
                                                {"11/03/2021", "-6-", "IPA", "L2", "500", "50", "0", "450"},
                                                {"01/04/2021", "-8-", "SCURA", "L3", "300", "9,9", "0", "290,1"},
                                                {"05/01/2022", "-1-", "BIONDA", "L1", "400", "0", "100", "300"}}));
            EXPECT_EQ(f.elenco()->totali, (QStringList{{}, {}, {}, "TOTALI", "3.000", "191,9", "300", "2.508,1"}));
        },
        1);
    EXPECT_EQ(anteprime, 1);
    EXPECT_EQ(csvLines(percorsoCsv()),
              (QList<QByteArray>{"Data;Numero;Tipo di birra;Lotto birra;Lt Mosto;Lt bottiglie;Lt altro;Differenza;",
                                 " ;;;;;;;;;;",
                                 "10/03/2021;-5-7-;BIONDA;L1;1800,000;132,00;200,000;1468,000;",
                                 "11/03/2021;-6-;IPA;L2;500,000;50,00;0,000;450,000;",
                                 "01/04/2021;-8-;SCURA;L3;300,000;9,90;0,000;290,100;",
                                 "05/01/2022;-1-;BIONDA;L1;400,000;0,00;100,000;300,000;"}));

    // each row is the first brew of its group with the group's figures
    const std::vector<REC_ARTICOLO> righe = files::readRecords<REC_ARTICOLO>(PERCORSO_RIEPILOGO_COTTE_CONDIZ());
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[0].CODICE.text().trimmed(), QStringLiteral("-5-7-"));
    EXPECT_EQ(righe[0].NUMERO, 5);
    EXPECT_EQ(righe[0].ANNO, 2021);
    EXPECT_EQ(righe[0].DATA, giorno(2021, 3, 10));
    EXPECT_DOUBLE_EQ(righe[0].QUANTITA, 1800);
    EXPECT_DOUBLE_EQ(righe[0].VALORE1, 132);
    EXPECT_DOUBLE_EQ(righe[0].VALORE2, 200);
    EXPECT_EQ(righe[2].TIPO_MOVIMENTO, NASCOSTA);
    EXPECT_EQ(righe[3].ANNO, 2022);
}

// Eight brews of one lot, 10 to 17: their numbers take 25 characters, of which
// the row and its outputs keep 20; the conditionings of brews 16 and 17 still
// count. A brew of another lot numbered 1 keeps its own conditioning.
TEST_F(SituazioneCotte, AGroupOfManyBrewsCountsEveryConditioningThoughItsNumbersAreCut)
{
    articoli();
    std::vector<test_cotte::Cotta> elenco;
    for (std::int32_t n = 10; n <= 17; ++n)
        elenco.push_back(cotta(n, giorno(2023, 2, n), "LG", 100));
    elenco.push_back(cotta(1, giorno(2023, 3, 1), "LX", 50));
    cotte(2023, elenco);
    scriviGiornale(QStringLiteral("2023"),
                   {condizionamento(1, 2023, 10, "B33", 100), condizionamento(2, 2023, 16, "FUSTO", 1),
                    condizionamento(3, 2023, 17, "FUSTO", 5), condizionamento(4, 2023, 1, "B50", 10)});

    const std::vector<REC_ARTICOLO> righe =
        dati::RIEPILOGO_COTTE_CONDIZ(periodo(giorno(2023, 1, 1), giorno(2023, 12, 31)));
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].CODICE.text().trimmed(), QStringLiteral("-10-11-12-13-14-15-1"));
    EXPECT_DOUBLE_EQ(righe[0].QUANTITA, 800);
    EXPECT_DOUBLE_EQ(righe[0].VALORE1, 33);
    EXPECT_DOUBLE_EQ(righe[0].VALORE2, 120);
    EXPECT_DOUBLE_EQ(righe[1].VALORE1, 5);
    EXPECT_DOUBLE_EQ(righe[1].VALORE2, 0);

    FileCsv csv;
    SCRIVI_CSV_COTTE_CONDIZ(righe, csv);
    EXPECT_NE(csv.bytes().find("\r\n10/02/2023;-10-11-12-13-14-15-1;BIONDA;LG;800,000;33,00;120,000;647,000;\r\n"),
              std::string::npos);
}

// A period without brews: the CSV holds its two first lines, the list no row
// and totals 0, the work file is emptied and no journal is needed.
TEST_F(SituazioneCotte, APeriodWithoutBrewsGivesAnEmptySummaryWithZeroTotals)
{
    semina();
    files::writeRecords(PERCORSO_RIEPILOGO_COTTE_CONDIZ(), std::vector<REC_ARTICOLO>{articolo(1, QStringLiteral("VECCHIA"))});
    writeBytesFile(FILE_MOVIMENTI(QStringLiteral("2024"), CODICE_DEPOSITO::PRINCIPALE), QByteArray(500, 'x'));
    usa(
        [&](TFPROD_SIT_COTTE_CONDIZ& f) {
            conferma(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
            ASSERT_TRUE(f.elenco());
            EXPECT_TRUE(f.elenco()->righe.empty());
            EXPECT_EQ(f.elenco()->totali, (QStringList{{}, {}, {}, "TOTALI", "0", "0", "0", "0"}));
        },
        1);
    EXPECT_EQ(readBytes(percorsoCsv()),
              QByteArray("Data;Numero;Tipo di birra;Lotto birra;Lt Mosto;Lt bottiglie;Lt altro;Differenza;\r\n"
                         " ;;;;;;;;;;\r\n"));
    EXPECT_TRUE(files::readRecords<REC_ARTICOLO>(PERCORSO_RIEPILOGO_COTTE_CONDIZ()).empty());
}

// A date that does not read and an end before the start: the click runs
// nothing, and the focus goes back to the first date.
TEST_F(SituazioneCotte, AClickWithAPeriodThatDoesNotReadRunsNothing)
{
    semina();
    const std::pair<const char*, const char*> periodi[] = {
        {"31/02/2021", "31/12/2021"}, {"01/01/2021", "32/12/2021"}, {"01/01/2022", "31/12/2021"}};
    for (const auto& [dal, al] : periodi) {
        SCOPED_TRACE(dal);
        usa(
            [&](TFPROD_SIT_COTTE_CONDIZ& f) {
                conferma(f, QString::fromLatin1(dal), QString::fromLatin1(al));
                EXPECT_FALSE(f.elenco());
                EXPECT_FALSE(f.BAPRI->isVisible());
                EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
            },
            0);
        EXPECT_FALSE(files::fileExists(percorsoCsv()));
        EXPECT_FALSE(files::fileExists(PERCORSO_RIEPILOGO_COTTE_CONDIZ()));
    }
    EXPECT_EQ(anteprime, 0);
}

// "apri il file" opens the CSV just written, hides itself and goes back to the
// dates; entering a date hides it too.
TEST_F(SituazioneCotte, TheFileIsOfferedOnlyForTheSummaryJustMade)
{
    semina();
    QStringList aperti;
    const auto apri = shell::setOpenHook([&](const QString& percorso) {
        aperti << percorso;
        return true;
    });
    usa(
        [&](TFPROD_SIT_COTTE_CONDIZ& f) {
            conferma(f, DAL, AL);
            f.ALLADATA->setFocus();
            EXPECT_FALSE(f.BAPRI->isVisible());
            conferma(f, DAL, AL);
            EXPECT_EQ(focusedControl(f), QStringLiteral("BABBANDONA"));
            click(f.BAPRI);
            EXPECT_FALSE(f.BAPRI->isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        },
        2);
    shell::setOpenHook(apri);
    EXPECT_EQ(aperti, QStringList{percorsoCsv()});
}

// A brew file or a journal that is not a data file stops the run with the
// error box: no preview, no file offered.
TEST_F(SituazioneCotte, ADamagedFileStopsTheRunWithTheErrorBox)
{
    const QString danneggiati[] = {FILE_COTTE(QStringLiteral("2021")),
                                   FILE_MOVIMENTI(QStringLiteral("2022"), CODICE_DEPOSITO::PRINCIPALE)};
    for (const QString& danneggiato : danneggiati) {
        SCOPED_TRACE(danneggiato.toStdString());
        semina();
        writeBytesFile(danneggiato, QByteArray(500, 'x'));
        MessageScript messaggi;
        messaggi.allowUnscripted();
        usa(
            [&](TFPROD_SIT_COTTE_CONDIZ& f) {
                conferma(f, DAL, AL);
                EXPECT_FALSE(f.BAPRI->isVisible());
            },
            0);
        EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
    }
    EXPECT_EQ(anteprime, 0);
}

// The printout draws its title with the moment of printing, the rows and the
// totals on its page.
TEST_F(SituazioneCotte, ThePrintoutDrawsTitleRowsAndTotals)
{
    semina();
    const Periodo p = periodo(giorno(2021, 1, 1), giorno(2022, 6, 30));
    StampaElencoStock stampa(ELENCO_COTTE_CONDIZ(dati::RIEPILOGO_COTTE_CONDIZ(p), p,
                                                 QDateTime(QDate(2026, 3, 2), QTime(10, 20, 30))));
    const QString dump = dumpReport(report::render(stampa));
    for (const QString& testo :
         {QStringLiteral("Riepilogo Cotte e Condizionamenti dal 01/01/2021 al 30/06/2022        (stampa del "
                         "02/03/2026 10:20:30)"),
          QStringLiteral("Lt bott."), QStringLiteral("-5-7-"), QStringLiteral("SCURA"), QStringLiteral("TOTALI"),
          QStringLiteral("2.508,1")})
        EXPECT_TRUE(dump.contains(testo)) << testo.toStdString();
}

} // namespace test_situazione_cotte
