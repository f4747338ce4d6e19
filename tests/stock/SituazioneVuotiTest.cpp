// The empties balance and the empties movement search from their menu roads,
// over four years of sales registers and returns (the golden case
// FPROD_VUOTI_SIT-2013-2016): which registers, documents and lines send empties
// out and how many, the credit notes, the returns counted under the rows of the
// balance and listed in the search, the filters, the CSV files and the
// printouts with their totals; and the reader of the sales registers.

#include "stock/UFORMS_STOCK.h"
#include "stock/UKIT_REGISTRI.h"
#include "stock/UKIT_VUOTI.h"
#include "stock/UPROD_VUOTI_RIC.h"
#include "stock/UPROD_VUOTI_SIT.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace test_situazione_vuoti {

constexpr int SITUAZIONE_VUOTI = 305; // "Vuoti a rendere > Situazione vuoti a rendere"
constexpr int RICERCA_VUOTI = 309;    // "Vuoti a rendere > Ricerca movimenti Vuoti a rendere"

constexpr std::int32_t ROSSI = 1;
constexpr std::int32_t BIANCHI = 2;
constexpr std::int32_t VERDI = 3;

// The period of the archive's golden cases.
const QString DAL = QStringLiteral("01/03/2013");
const QString AL = QStringLiteral("30/06/2016");

void caricaArchivio(const TempFolder& cartella)
{
    writeRecordFiles(files::joinPath(qEnvironmentVariable("TORVENAL_GOLDEN"),
                                     QStringLiteral("FPROD_VUOTI_SIT-2013-2016/dati.txt")),
                     cartella.path());
}

// A search of the period as the user starts it: the dates typed, the focus into
// "&CONFERMA" (which reads the criteria), the click.
void conferma(TFRICERCA_PERIODO& f, const QString& dal, const QString& al)
{
    searchPeriod(f, dal, al);
}

// The sum of a column of numbers of the CSV rows.
double sommaCsv(const QList<QByteArray>& righe, int colonna)
{
    double somma = 0;
    for (const QByteArray& r : righe)
        somma += QString::fromLatin1(r.split(';').value(colonna)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    return somma;
}

// A number as the printouts show it: "." between thousands, "," before the decimals.
double numeroStampa(const QString& testo)
{
    return QString(testo).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// The runners of the golden cases (tests/stock/GoldenTest.cpp): the form opened
// from its menu action, the period of the case's words searched, the preview
// closed.
template <class F>
GoldenOutputs esegui(int azione, const QStringList& parole, const QString& percorsoCsv)
{
    REGISTRA_FORMS_STOCK();
    DialogScript script;
    useFromMenu<F>(
        script, azione, [&](F& f) { conferma(f, parole.value(0), parole.value(1)); }, {.previews = 1});
    ui::destroyForms();
    return {{QFileInfo(percorsoCsv).fileName(), readBytes(percorsoCsv)}};
}

// FPROD_VUOTI_SIT <dal> <al>: the balance of every customer, the zeros hidden.
// Output: SIT_VUOTI.CSV.
GoldenOutputs situazioneVuotiDaMenu(const QStringList& parole, const TempFolder&)
{
    return esegui<TFPROD_VUOTI_SIT>(SITUAZIONE_VUOTI, parole, PERCORSO_SITUAZIONE_VUOTI_CSV());
}

// FPROD_VUOTI_RIC <dal> <al>: every movement of empties. Output: RIC_MOVIMENTI.CSV.
GoldenOutputs movimentiVuotiDaMenu(const QStringList& parole, const TempFolder&)
{
    return esegui<TFPROD_VUOTI_RIC>(RICERCA_VUOTI, parole, PERCORSO_MOVIMENTI_VUOTI_CSV());
}

class Vuoti : public testing::Test {
protected:
    Vuoti()
    {
        REGISTRA_FORMS_STOCK();
        caricaArchivio(cartella);
    }
    void TearDown() override { ui::destroyForms(); }

    // The user opens the form from its menu action and does what `utente` says;
    // `prima` queues what the form opens meanwhile (the list picker); each
    // preview is counted and closed.
    template <class F>
    void usa(int azione, const std::function<void(F&)>& utente, const std::function<void(DialogScript&)>& prima = {},
             int anteprimePreviste = 1)
    {
        DialogScript forms;
        useFromMenu<F>(forms, azione, utente,
                       {.meanwhile = prima, .previews = anteprimePreviste, .previewsOpened = &anteprime});
    }

    void situazione(const std::function<void(TFPROD_VUOTI_SIT&)>& utente,
                    const std::function<void(DialogScript&)>& prima = {}, int anteprimePreviste = 1)
    {
        usa<TFPROD_VUOTI_SIT>(SITUAZIONE_VUOTI, utente, prima, anteprimePreviste);
    }
    void ricerca(const std::function<void(TFPROD_VUOTI_RIC&)>& utente,
                 const std::function<void(DialogScript&)>& prima = {}, int anteprimePreviste = 1)
    {
        usa<TFPROD_VUOTI_RIC>(RICERCA_VUOTI, utente, prima, anteprimePreviste);
    }

    // The customer picked by BLISTA (none: nobody picked).
    static std::function<void(DialogScript&)> cliente(std::optional<std::int32_t> id)
    {
        if (!id)
            return {};
        return [id](DialogScript& forms) { forms.then<TFLISTVIEW>(pickRecord(*id)); };
    }

    TempFolder cartella;
    int anteprime = 0;
};

// The balance: a row per empties code and customer (per code with a customer
// picked) in code order, the rows of a code in the order the period made them;
// a credit note lowers what went out; a return counts under its code and
// customer, those of other customers are left out, one of a code the customer
// was not sent makes its row; a balance at zero is hidden while CZERO is ticked. The CSV
// holds the rows shown, the printout adds their totals.
TEST_F(Vuoti, TheBalanceCountsEachCustomersEmptiesPerCodeOverThePeriod)
{
    struct Caso {
        const char* nome;
        std::optional<std::int32_t> cliente;
        bool nascondiZeri;
        QString dal = DAL;
        QString al = AL;
        QList<QByteArray> righe;
        QString filtro; // the text of FILTRO while the search runs
    };
    const std::vector<Caso> casi = {
        {"every customer, the zeros hidden", std::nullopt, true, DAL, AL,
         {"BIRRERIA ROSSI SRL;;2,000;0,000;2,000;BICCHIERE SU CAUZIONE;",
          "BAR BIANCHI;C12;7,000;5,000;2,000;Cassa da 12 bottiglie;",
          "BIRRERIA ROSSI SRL;C12;11,000;0,000;11,000;Cassa da 12 bottiglie;",
          "PUB VERDI;C12;10,000;4,000;6,000;Cassa da 12 bottiglie;",
          "BAR BIANCHI;CASSA50;0,000;3,000;-3,000;Cassa da 50;",
          "BAR BIANCHI;K30;5,000;6,000;-1,000;Fusto da 30 litri;", "PUB VERDI;K30;6,000;2,000;4,000;Fusto da 30 litri;"},
         QStringLiteral("TUTTI")},
        {"every customer, the zeros shown", std::nullopt, false, DAL, AL,
         {"BIRRERIA ROSSI SRL;;2,000;0,000;2,000;BICCHIERE SU CAUZIONE;",
          "BAR BIANCHI;C12;7,000;5,000;2,000;Cassa da 12 bottiglie;",
          "BIRRERIA ROSSI SRL;C12;11,000;0,000;11,000;Cassa da 12 bottiglie;",
          "PUB VERDI;C12;10,000;4,000;6,000;Cassa da 12 bottiglie;",
          "BAR BIANCHI;CASSA50;0,000;3,000;-3,000;Cassa da 50;",
          "BIRRERIA ROSSI SRL;K30;8,000;8,000;0,000;Fusto da 30 litri;",
          "BAR BIANCHI;K30;5,000;6,000;-1,000;Fusto da 30 litri;", "PUB VERDI;K30;6,000;2,000;4,000;Fusto da 30 litri;"},
         QStringLiteral("TUTTI")},
        {"one customer", BIANCHI, true, DAL, AL,
         {"BAR BIANCHI;C12;7,000;5,000;2,000;Cassa da 12 bottiglie;",
          "BAR BIANCHI;CASSA50;0,000;3,000;-3,000;Cassa da 50;",
          "BAR BIANCHI;K30;5,000;6,000;-1,000;Fusto da 30 litri;"},
         QStringLiteral("BAR BIANCHI ASTI AT")},
        {"one customer, part of a year", BIANCHI, true, QStringLiteral("01/01/2016"),
         QStringLiteral("31/03/2016"),
         {"BAR BIANCHI;CASSA50;0,000;3,000;-3,000;Cassa da 50;", "BAR BIANCHI;K30;2,000;5,000;-3,000;Fusto da 30 litri;"},
         QStringLiteral("BAR BIANCHI ASTI AT")},
        {"the days of the period only", ROSSI, false, QStringLiteral("10/05/2013"), QStringLiteral("15/06/2015"),
         {"BIRRERIA ROSSI SRL;;2,000;0,000;2,000;BICCHIERE SU CAUZIONE;",
          "BIRRERIA ROSSI SRL;C12;7,000;0,000;7,000;Cassa da 12 bottiglie;",
          "BIRRERIA ROSSI SRL;K30;8,000;8,000;0,000;Fusto da 30 litri;"},
         QStringLiteral("BIRRERIA ROSSI DI MARIO ROSSI TORINO TO 01234567890 RSSMRA70A01L219X")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        anteprime = 0;
        std::optional<ElencoStock> elenco;
        situazione(
            [&](TFPROD_VUOTI_SIT& f) {
                EXPECT_EQ(f.windowTitle(), QStringLiteral("Situazione vuoti a rendere"));
                EXPECT_EQ(f.FILTRO->text(), QStringLiteral("TUTTI"));
                if (c.cliente)
                    click(f.BLISTA);
                EXPECT_EQ(f.FILTRO->text(), c.filtro);
                if (f.CZERO->isChecked() != c.nascondiZeri)
                    tick(*f.CZERO);
                conferma(f, c.dal, c.al);
                EXPECT_TRUE(f.BAPRI->isVisible());
                EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
                EXPECT_EQ(f.FILTRO->text(), QStringLiteral("TUTTI")) << "the customer served one balance";
                ASSERT_TRUE(f.elenco());
                elenco = f.elenco();
            },
            cliente(c.cliente));
        EXPECT_EQ(anteprime, 1);
        const QList<QByteArray> righe = csvRows(PERCORSO_SITUAZIONE_VUOTI_CSV());
        EXPECT_EQ(righe, c.righe);

        ASSERT_TRUE(elenco);
        EXPECT_TRUE(elenco->titolo.startsWith(QStringLiteral("Situazione vuoti a rendere di ") + c.filtro + " ("))
            << elenco->titolo.toStdString();
        EXPECT_EQ(elenco->righe.size(), std::size_t(righe.size()));
        ASSERT_EQ(elenco->totali.size(), 5);
        for (int colonna : {2, 3, 4})
            EXPECT_DOUBLE_EQ(numeroStampa(elenco->totali[colonna]), sommaCsv(righe, colonna)) << colonna;
    }
}

// The acceptance case: a transport document with causale 0 of 10 kegs of K30,
// 2 free and 1 given back, sends out 11; the credit note of 3 kegs, -3.
TEST_F(Vuoti, ASaleWithFreeAndReturnedUnitsSendsOutTheirSumAndACreditNoteTakesBack)
{
    const struct {
        const char* giorno;
        QList<QByteArray> situazione;
        QList<QByteArray> movimenti;
    } casi[] = {
        {"10/05/2013", {"BIRRERIA ROSSI SRL;K30;11,000;0,000;11,000;Fusto da 30 litri;"},
         {"10/05/2013;11,00000;0;BIONDA-FUSTO;K30 BIONDA IN FUSTO \\DDT n. 2 BIRRERIA ROSSI SRL CONSEGNA SERALE;"}},
        {"15/06/2015", {"BIRRERIA ROSSI SRL;K30;-3,000;0,000;-3,000;Fusto da 30 litri;"},
         {"15/06/2015;-3,00000;0;BIONDA-FUSTO;K30 BIONDA IN FUSTO \\NOTE_CREDITO n. 1 BIRRERIA ROSSI SRL FUSTI "
          "DIFETTOSI;"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.giorno);
        const QString giorno = QString::fromLatin1(c.giorno);
        situazione(
            [&](TFPROD_VUOTI_SIT& f) {
                click(f.BLISTA);
                conferma(f, giorno, giorno);
            },
            cliente(ROSSI));
        EXPECT_EQ(csvRows(PERCORSO_SITUAZIONE_VUOTI_CSV()), c.situazione);
        ricerca([&](TFPROD_VUOTI_RIC& f) {
            f.CODICE->setText(QStringLiteral("K30"));
            conferma(f, giorno, giorno);
        });
        EXPECT_EQ(csvRows(PERCORSO_MOVIMENTI_VUOTI_CSV()), c.movimenti);
    }
}

// A return of a code the customer was not sent in the period makes its own
// row, nothing out and what came back, as the search lists it.
TEST_F(Vuoti, AReturnOfACodeTheCustomerWasNotSentMakesItsRowOfTheBalance)
{
    situazione([](TFPROD_VUOTI_SIT& f) {
        tick(*f.CZERO);
        conferma(f, DAL, AL);
    });
    const QList<QByteArray> righe = csvRows(PERCORSO_SITUAZIONE_VUOTI_CSV());
    EXPECT_EQ(std::count_if(righe.begin(), righe.end(), [](const QByteArray& r) { return r.contains("CASSA50"); }), 1);
    EXPECT_TRUE(righe.contains("BAR BIANCHI;CASSA50;0,000;3,000;-3,000;Cassa da 50;"));

    ricerca([](TFPROD_VUOTI_RIC& f) {
        f.CODICE->setText(QStringLiteral("cassa50"));
        conferma(f, DAL, AL);
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("CASSA50"));
        EXPECT_EQ(f.DESCOD->toPlainText(), QStringLiteral("Cassa da 50"));
    });
    EXPECT_EQ(csvRows(PERCORSO_MOVIMENTI_VUOTI_CSV()),
              QList<QByteArray>{"01/02/2016;0;3,00000;CASSA50; RIENTRO da BAR BIANCHI Cassa da 50;"});
}

// PUB VERDI returns 4 crates in December 2015 and receives his first crates in
// February 2016: the return counts under his crates whether the period goes on
// into 2016 or not.
TEST_F(Vuoti, AReturnCountsWhicheverYearItsCodeWasSentIn)
{
    const struct {
        const char* dal;
        const char* al;
        QList<QByteArray> righe;
    } casi[] = {
        {"01/12/2015", "31/03/2016", {"PUB VERDI;C12;10,000;4,000;6,000;Cassa da 12 bottiglie;",
                                      "PUB VERDI;K30;1,000;0,000;1,000;Fusto da 30 litri;"}},
        {"01/12/2015", "31/12/2015", {"PUB VERDI;C12;0,000;4,000;-4,000;Cassa da 12 bottiglie;"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.al);
        situazione(
            [&](TFPROD_VUOTI_SIT& f) {
                click(f.BLISTA);
                conferma(f, QString::fromLatin1(c.dal), QString::fromLatin1(c.al));
            },
            cliente(VERDI));
        EXPECT_EQ(csvRows(PERCORSO_SITUAZIONE_VUOTI_CSV()), c.righe);
    }
}

// The balance and the search count the same movements: for any period and
// customer, each row of the balance holds what the search lists for its empties
// code and customer, out and back, and every code and customer the search
// lists has its row.
TEST_F(Vuoti, TheBalanceCountsWhatTheSearchListsForEachCodeAndCustomer)
{
    const std::vector<REC_ARTICOLO> perSituazione = dati::CREA_CODIFICHE_VUOTI(true);
    const std::vector<REC_ARTICOLO> perRicerca = dati::CREA_CODIFICHE_VUOTI(false);
    struct Caso {
        const char* dal;
        const char* al;
        std::optional<std::int32_t> cliente;
    };
    const Caso casi[] = {
        {"01/03/2013", "30/06/2016", std::nullopt}, {"01/01/2015", "30/06/2016", std::nullopt},
        {"01/06/2015", "31/01/2016", std::nullopt}, {"01/12/2015", "31/03/2016", VERDI},
        {"01/01/2013", "31/12/2016", BIANCHI},      {"01/01/2016", "31/12/2016", ROSSI},
        {"01/12/2015", "31/12/2015", std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.dal) + "-" + c.al + (c.cliente ? " one customer" : ""));
        Periodo periodo;
        periodo.dal = *files::parseDayCount(QString::fromLatin1(c.dal));
        periodo.al = *files::parseDayCount(QString::fromLatin1(c.al));
        periodo.annoDal = files::dateFromDayCount(periodo.dal).year();
        periodo.annoAl = files::dateFromDayCount(periodo.al).year();
        const dati::FiltroVuoti filtro{periodo, c.cliente, QString()};
        // customer and code: what went out, what came back
        std::map<std::pair<std::int32_t, std::string>, std::pair<double, double>> elencati;
        for (const REC_ARTICOLO& m : dati::MOVIMENTI_VUOTI(perRicerca, filtro)) {
            const bool uscita = m.EAN13.trimmedBytes() == "C";
            auto& conto = elencati[{m.ID_RIFERIMENTO,
                                    std::string(uscita ? m.LOTTO.trimmedBytes() : m.CODICE.trimmedBytes())}];
            (uscita ? conto.first : conto.second) += m.QUANTITA;
        }
        std::map<std::pair<std::int32_t, std::string>, std::pair<double, double>> saldi;
        for (const REC_ARTICOLO& r : dati::SITUAZIONE_VUOTI(perSituazione, filtro))
            saldi[{r.ID_RIFERIMENTO, std::string(r.CODICE.trimmedBytes())}] = {r.DATA, r.VALORE1};
        EXPECT_EQ(saldi, elencati);
    }
}

// The work files: the returnable articles with their empties code in LOTTO (the
// balance with the description of the empty, the search with the article's),
// and the rows of the last search, the balance's zeros included.
TEST_F(Vuoti, TheWorkFilesHoldTheReturnableArticlesAndTheRowsOfTheLastSearch)
{
    const QString codifiche = files::joinPath(CARTELLA_TEMP, QStringLiteral("CODIFICHE.TAB"));
    const auto articoli = [&] {
        QStringList out;
        for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(codifiche))
            out << a.CODICE.text().trimmed() + "/" + a.LOTTO.text().trimmed() + "/" + a.DESCRIZIONE.text().trimmed();
        return out;
    };
    situazione([&](TFPROD_VUOTI_SIT& f) {
        EXPECT_EQ(articoli(), (QStringList{"BIONDA-33/C12/Cassa da 12 bottiglie", "BIONDA-FUSTO/K30/Fusto da 30 litri",
                                           "GADGET//BICCHIERE SU CAUZIONE", "ROSSA-FUSTO/K30/Fusto da 30 litri"}));
        conferma(f, DAL, AL);
    });
    const std::vector<REC_ARTICOLO> righe = files::readRecords<REC_ARTICOLO>(PERCORSO_RIGHE_VUOTI());
    ASSERT_EQ(righe.size(), 8u) << "the rows hidden too";
    EXPECT_EQ(righe[5].CODICE.text().trimmed(), QStringLiteral("K30"));
    EXPECT_EQ(righe[5].ID_RIFERIMENTO, ROSSI);
    EXPECT_EQ(righe[5].TIPO_BIRRA.text().trimmed(), QStringLiteral("BIRRERIA ROSSI SRL"));
    EXPECT_EQ(righe[5].DATA, 8);
    EXPECT_EQ(righe[5].VALORE1, 8);
    // the row a return made: the return with the description of its empty
    EXPECT_EQ(righe[4].CODICE.text().trimmed(), QStringLiteral("CASSA50"));
    EXPECT_EQ(righe[4].ID_RIFERIMENTO, BIANCHI);
    EXPECT_EQ(righe[4].TIPO_BIRRA.text().trimmed(), QStringLiteral("BAR BIANCHI"));
    EXPECT_EQ(righe[4].DESCRIZIONE.text().trimmed(), QStringLiteral("Cassa da 50"));
    EXPECT_EQ(righe[4].DATA, 0);
    EXPECT_EQ(righe[4].VALORE1, 3);

    ricerca([&](TFPROD_VUOTI_RIC& f) {
        EXPECT_EQ(articoli(), (QStringList{"BIONDA-33/C12/BIONDA 33 CL", "BIONDA-FUSTO/K30/BIONDA IN FUSTO 30 L",
                                           "GADGET//BICCHIERE SU CAUZIONE", "ROSSA-FUSTO/K30/ROSSA IN FUSTO 30 L"}));
        conferma(f, QStringLiteral("10/01/2016"), QStringLiteral("10/01/2016"));
    });
    const std::vector<REC_ARTICOLO> movimenti = files::readRecords<REC_ARTICOLO>(PERCORSO_RIGHE_VUOTI());
    ASSERT_EQ(movimenti.size(), 2u);
    EXPECT_EQ(movimenti[0].EAN13.text().trimmed(), QStringLiteral("C"));
    EXPECT_EQ(movimenti[0].LOTTO.text().trimmed(), QStringLiteral("K30"));
    EXPECT_EQ(movimenti[0].ID_RIFERIMENTO, BIANCHI);
    EXPECT_EQ(movimenti[1].EAN13.text().trimmed(), QStringLiteral("S"));
    EXPECT_EQ(movimenti[1].LOTTO.text().trimmed(), QString());
    EXPECT_EQ(movimenti[1].CODICE.text().trimmed(), QStringLiteral("K30"));
}

// The search: every movement in date order, a day's document lines before its
// returns, filtered by empties code (only the lines of articles of that code,
// and the returns of it) and by customer; the totals of the printout are those
// of the CSV rows, and the code and customer stay set for the next search.
TEST_F(Vuoti, TheSearchListsTheMovementsOfTheCodeAndCustomerInDateOrder)
{
    struct Caso {
        const char* nome;
        QString codice;
        std::optional<std::int32_t> cliente;
        QString descrizione; // DESCOD
        QString titolare;    // Memo1
        QList<QByteArray> righe;
    };
    const std::vector<Caso> casi = {
        {"a code: the other lines of its documents left out", QStringLiteral("C12"), std::nullopt,
         QStringLiteral("Cassa da 12 bottiglie"), QString(),
         {"03/03/2014;7,00000;0;BIONDA-33;C12 BIONDA 33 CL \\DDT n. 1 BAR BIANCHI;",
          "10/04/2014;0;5,00000;C12; RIENTRO da BAR BIANCHI Cassa da 12 bottiglie;",
          "20/01/2015;7,00000;0;BIONDA-33;C12 BIONDA 33 CL \\NOTE_CONS n. 7 BIRRERIA ROSSI SRL FESTA PATRONALE;",
          "15/12/2015;0;4,00000;C12; RIENTRO da PUB VERDI Cassa da 12 bottiglie;",
          "11/01/2016;4,00000;0;BIONDA-33;C12 BIONDA 33 CL \\DDT_ n. 4 BIRRERIA ROSSI SRL;",
          "12/02/2016;10,00000;0;BIONDA-33;C12 BIONDA 33 CL \\DDT_ n. 1 PUB VERDI;"}},
        {"a customer: the return on the day of a delivery after it", QString(), BIANCHI, QStringLiteral("TUTTI"),
         QStringLiteral("BAR BIANCHI\nASTI AT\n"),
         {"03/03/2014;7,00000;0;BIONDA-33;C12 BIONDA 33 CL \\DDT n. 1 BAR BIANCHI;",
          "03/03/2014;3,00000;0;ROSSA-FUSTO;K30 ROSSA IN FUSTO \\DDT n. 1 BAR BIANCHI;",
          "10/04/2014;0;5,00000;C12; RIENTRO da BAR BIANCHI Cassa da 12 bottiglie;",
          "20/12/2015;0;1,00000;K30; RIENTRO da BAR BIANCHI Fusto da 30 litri;",
          "10/01/2016;2,00000;0;BIONDA-FUSTO;K30 BIONDA IN FUSTO \\FATTURE_ACC_ n. 1 BAR BIANCHI;",
          "10/01/2016;0;5,00000;K30; RIENTRO da BAR BIANCHI Fusto da 30 litri;",
          "01/02/2016;0;3,00000;CASSA50; RIENTRO da BAR BIANCHI Cassa da 50;"}},
        {"a code and a customer", QStringLiteral("K30"), VERDI, QStringLiteral("Fusto da 30 litri"),
         QStringLiteral("PUB VERDI\nALBA CN\n"),
         {"02/05/2015;0;2,00000;K30; RIENTRO da PUB VERDI Fusto da 30 litri;",
          "01/09/2015;5,00000;0;ROSSA-FUSTO;K30 \\FATTURE_ACC n. 3 PUB VERDI;",
          "05/03/2016;1,00000;0;BIONDA-FUSTO;K30 BIONDA IN FUSTO \\FATTURE_XD n. 2 PUB VERDI;"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        anteprime = 0;
        std::optional<ElencoStock> elenco;
        ricerca(
            [&](TFPROD_VUOTI_RIC& f) {
                EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca i movimenti dei vuoti da rendere"));
                EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
                if (c.cliente)
                    click(f.BLISTA);
                EXPECT_EQ(f.Memo1->toPlainText(), c.titolare);
                f.CODICE->setText(c.codice);
                conferma(f, DAL, AL);
                EXPECT_EQ(f.DESCOD->toPlainText(), c.descrizione);
                EXPECT_TRUE(f.BAPRI->isVisible());
                EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
                EXPECT_EQ(f.Memo1->toPlainText(), c.titolare) << "kept after the search";
                elenco = f.elenco();
            },
            cliente(c.cliente));
        EXPECT_EQ(anteprime, 1);
        const QList<QByteArray> righe = csvRows(PERCORSO_MOVIMENTI_VUOTI_CSV());
        EXPECT_EQ(righe, c.righe);

        ASSERT_TRUE(elenco);
        EXPECT_EQ(elenco->titolo, QStringLiteral("Ricerca movimenti vuoti dal 01/03/2013 al 30/06/2016  (stampa del ")
                                      + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + ")");
        EXPECT_EQ(elenco->righe.size(), std::size_t(righe.size()));
        ASSERT_EQ(elenco->totali.size(), 5);
        EXPECT_EQ(elenco->totali[0], QStringLiteral("TOTALI"));
        const double uscite = sommaCsv(righe, 1);
        const double rientri = sommaCsv(righe, 2);
        EXPECT_DOUBLE_EQ(numeroStampa(elenco->totali[1]), uscite);
        EXPECT_DOUBLE_EQ(numeroStampa(elenco->totali[2]), rientri);
        EXPECT_EQ(elenco->totali[4],
                  QStringLiteral("(Differenza: ") + elenco->totali[4].section(' ', 1).chopped(1) + ")");
        EXPECT_DOUBLE_EQ(numeroStampa(elenco->totali[4].section(' ', 1).chopped(1)), uscite - rientri);
    }
}

// The code typed is looked up in the empties table: its description, "TUTTI"
// for none, a warning for a code that is not there (searched all the same); the
// table's list fills it in. Opening the CSV file empties the filters.
TEST_F(Vuoti, TheSearchCodeIsLookedUpInTheEmptiesTable)
{
    const struct {
        const char* codice;
        QString descrizione;
        int righe;
    } casi[] = {
        {"K30", QStringLiteral("Fusto da 30 litri"), 10},
        {"  ", QStringLiteral("TUTTI"), 18},
        {"K3", QStringLiteral("ATTENZIONE, il codice digitato per la ricerca non è presente nella tabella"), 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        ricerca([&](TFPROD_VUOTI_RIC& f) {
            f.CODICE->setText(QString::fromLatin1(c.codice));
            conferma(f, DAL, AL);
            EXPECT_EQ(f.DESCOD->toPlainText(), c.descrizione);
        });
        QList<QByteArray> intestazione;
        EXPECT_EQ(csvRows(PERCORSO_MOVIMENTI_VUOTI_CSV(), &intestazione).size(), c.righe);
        EXPECT_EQ(intestazione, (QList<QByteArray>{"Data;Uscite;Rientri;Codice;Note / Descrizione;", " ;;;;;;;;;;"}));
    }

    QStringList aperti;
    const auto apri = shell::setOpenHook([&](const QString& percorso) {
        aperti << percorso;
        return true;
    });
    ricerca(
        [](TFPROD_VUOTI_RIC& f) {
            click(f.BCODICE);
            EXPECT_EQ(f.CODICE->text(), QStringLiteral("C12"));
            EXPECT_EQ(f.DESCOD->toPlainText(), QStringLiteral("Cassa da 12 bottiglie"));
            click(f.BLISTA);
            conferma(f, DAL, AL);
            click(f.BAPRI);
            EXPECT_FALSE(f.BAPRI->isVisible());
            EXPECT_EQ(f.CODICE->text(), QString());
            EXPECT_EQ(f.DESCOD->toPlainText(), QString());
            EXPECT_EQ(f.Memo1->toPlainText(), QString());
            conferma(f, DAL, AL);
        },
        [](DialogScript& forms) { forms.then<TFLISTVIEW>(pickRecord(1)).then<TFLISTVIEW>(pickRecord(VERDI)); }, 2);
    shell::setOpenHook(apri);
    EXPECT_EQ(aperti, QStringList{PERCORSO_MOVIMENTI_VUOTI_CSV()});
    EXPECT_EQ(csvRows(PERCORSO_MOVIMENTI_VUOTI_CSV()).size(), 18) << "every code and customer after the reset";
}

// The texts of the search's rows are cut to their fields, 50 characters for the
// code and the line's description, 250 for the rest; only the parts the rows
// name trimmed are trimmed, so a note's leading blanks stay.
TEST_F(Vuoti, TheSearchRowsTextsAreCutToTheirFieldsAndKeepTheNotesOwnBlanks)
{
    const QString cartellaDdt = files::joinPath(cartella.path(), QStringLiteral("2017/DDT"));
    files::ensureFolderTree(cartellaDdt);
    files::writeRecords(files::joinPath(cartellaDdt, NOME_REGISTRO),
                        std::vector<REC_DOCUMENTO>{documento(1, 5, giorno(2017, 2, 1), [](REC_DOCUMENTO& d) {
                            d.CODICE_DITTA = ROSSI;
                            d.RAGIONE_SOCIALE = QStringLiteral("  BIRRERIA ROSSI SRL");
                        })});
    files::writeRecords(files::joinPath(cartellaDdt, QStringLiteral("1.DTT")),
                        std::vector<REC_DETTAGLIO>{dettaglio(1, QStringLiteral("BIONDA-FUSTO"), 1, [](REC_DETTAGLIO& r) {
                            r.DESCRIZIONE = QStringLiteral("BIONDA IN FUSTO DA TRENTA LITRI CON SPINATORE INCLUSO");
                            r.NOTE = QStringLiteral("  ") + QString(248, QLatin1Char('A'));
                        })});
    files::writeRecords(FILE_VUOTI(QStringLiteral("2017")),
                        std::vector<REC_ARTICOLO>{record<REC_ARTICOLO>(1, [](REC_ARTICOLO& r) {
                            r.DATA = giorno(2017, 2, 1);
                            r.ID_RIFERIMENTO = ROSSI;
                            r.CODICE = QStringLiteral("K30");
                            r.QUANTITA = 2;
                            r.TIPO_BIRRA = QStringLiteral("BIRRERIA ROSSI");
                            r.DESCRIZIONE = QStringLiteral("Fusto da 30 litri ") + QString(232, QLatin1Char('B'));
                        })});

    ricerca([](TFPROD_VUOTI_RIC& f) { conferma(f, QStringLiteral("01/01/2017"), QStringLiteral("31/12/2017")); });
    EXPECT_EQ(csvRows(PERCORSO_MOVIMENTI_VUOTI_CSV()),
              (QList<QByteArray>{
                  "01/02/2017;1,00000;0;BIONDA-FUSTO;K30 BIONDA IN FUSTO DA TRENTA LITRI CON SPINATORE \\DDT n. 5 "
                  "BIRRERIA ROSSI SRL   "
                      + QByteArray(219, 'A') + ";",
                  "01/02/2017;0;2,00000;K30; RIENTRO da BIRRERIA ROSSI Fusto da 30 litri " + QByteArray(206, 'B')
                      + ";"}));
}

// A period that does not read, or ends before it starts, runs neither search:
// the focus goes back to the first date, and no file is written.
TEST_F(Vuoti, AnUnreadablePeriodRunsNoSearch)
{
    const struct {
        const char* dal;
        const char* al;
    } casi[] = {{"31/02/2016", "30/06/2016"}, {"01/07/2016", "30/06/2016"}, {"  /  /    ", "30/06/2016"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.dal);
        const QString dal = QString::fromLatin1(c.dal);
        const QString al = QString::fromLatin1(c.al);
        situazione(
            [&](TFPROD_VUOTI_SIT& f) {
                conferma(f, dal, al);
                EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
                EXPECT_FALSE(f.BAPRI->isVisible());
            },
            {}, 0);
        ricerca(
            [&](TFPROD_VUOTI_RIC& f) {
                conferma(f, dal, al);
                EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
            },
            {}, 0);
    }
    EXPECT_FALSE(files::fileExists(PERCORSO_SITUAZIONE_VUOTI_CSV()));
    EXPECT_FALSE(files::fileExists(PERCORSO_MOVIMENTI_VUOTI_CSV()));
    EXPECT_FALSE(files::fileExists(PERCORSO_RIGHE_VUOTI()));
}

// The balance's printout: landscape, its title between two rules on every page,
// the rows, and the totals without a label under "Uscite", "Rientri", "Saldo".
TEST_F(Vuoti, TheBalancePrintoutFramesItsTitleAndClosesWithTheTotals)
{
    std::vector<REC_ARTICOLO> resi;
    std::vector<REC_DITTA> ditte = files::readRecords<REC_DITTA>(PERCORSO_DITTE());
    std::vector<REC_DOCUMENTO> documenti;
    const QString cartellaDdt = files::joinPath(cartella.path(), QStringLiteral("2017/DDT"));
    files::ensureFolderTree(cartellaDdt);
    for (int i = 1; i <= 60; ++i) {
        ditte.push_back(ditta(100 + i, QStringLiteral("CLIENTE %1").arg(i)));
        documenti.push_back(documento(i, i, giorno(2017, 2, 1), [i](REC_DOCUMENTO& d) {
            d.CODICE_DITTA = 100 + i;
            d.RAGIONE_SOCIALE = QStringLiteral("%1 CLIENTE CON UN NOME MOLTO LUNGO CHE NON ENTRA NELLA SUA COLONNA").arg(i);
        }));
        files::writeRecords(files::joinPath(cartellaDdt, QStringLiteral("%1.DTT").arg(i)),
                            std::vector<REC_DETTAGLIO>{dettaglio(1, QStringLiteral("BIONDA-FUSTO"), 2)});
    }
    files::writeRecords(files::joinPath(cartellaDdt, NOME_REGISTRO), documenti);
    files::writeRecords(PERCORSO_DITTE(), ditte);

    report::ReportDocument stampa;
    situazione([&](TFPROD_VUOTI_SIT& f) {
        conferma(f, QStringLiteral("01/01/2017"), QStringLiteral("31/12/2017"));
        ASSERT_TRUE(f.elenco());
        EXPECT_EQ(f.elenco()->orientamento, QPageLayout::Landscape);
        StampaElencoStock job(*f.elenco());
        stampa = report::render(job);
    });
    ASSERT_GE(stampa.pageCount(), 2);
    const QStringList voci = dumpReport(stampa).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const auto testi = [&](const QString& testo) {
        return voci.filter(QRegularExpression(QStringLiteral("^\\d+ T \\S+ \\S+ \\S+ \\S+ \\S+ ")
                                              + QRegularExpression::escape(testo) + "$"));
    };
    const QStringList titoli = voci.filter(QStringLiteral(" Situazione vuoti a rendere di TUTTI ("));
    ASSERT_EQ(titoli.size(), stampa.pageCount()) << "the title on every page";
    const double baseTitolo = titoli.front().section(' ', 3, 3).toDouble();
    // a rule over the title, and one under it nearer than the column titles' box
    QList<double> orizzontali;
    for (const QString& v : voci) {
        const QStringList c = v.split(QLatin1Char(' '));
        if (c.value(0) == QStringLiteral("1") && c.value(1) == QStringLiteral("L") && c[3] == c[5])
            orizzontali << c[3].toDouble();
    }
    std::sort(orizzontali.begin(), orizzontali.end());
    const auto sotto = std::upper_bound(orizzontali.begin(), orizzontali.end(), baseTitolo);
    ASSERT_TRUE(sotto != orizzontali.begin() && sotto + 1 < orizzontali.end());
    const double sopra = *(sotto - 1);
    EXPECT_EQ(sotto - orizzontali.begin(), 1) << "nothing over the title but its rule";
    EXPECT_LT(*sotto - baseTitolo, baseTitolo - sopra);
    EXPECT_LT(*sotto, *(sotto + 1)) << "the rule under the title stands over the column titles' box";
    for (const char* colonna : {"Titolare", "Codice", "Uscite", "Rientri", "Saldo", "Descrizione"})
        EXPECT_EQ(testi(QString::fromLatin1(colonna)).size(), stampa.pageCount()) << colonna;
    // a name too wide for its column drawn smaller, half a point at a time, not under 4.5 points
    // the name as the row keeps it, 50 characters
    const QStringList nome = testi(QStringLiteral("1 CLIENTE CON UN NOME MOLTO LUNGO CHE NON ENTRA NELLA SUA COLONNA").left(50));
    ASSERT_EQ(nome.size(), 1);
    const double punti = nome.front().section(' ', 5, 5).toDouble();
    EXPECT_LT(punti, 9.5);
    EXPECT_GE(punti, 4.5);
    EXPECT_DOUBLE_EQ(punti * 2, std::round(punti * 2));
    // the totals: 120 went out, none came back, 120 to come back
    EXPECT_EQ(testi(QStringLiteral("120")).size(), 2);
    EXPECT_EQ(testi(QStringLiteral("120")).front().section(' ', 0, 0).toInt(), stampa.pageCount());
}

// The sales registers are read in the order asked, a folder of a deposit's
// register as any other, a folder asked twice once; only the documents chosen
// are kept, and the lines file of another is not even read.
TEST(RegistriVendite, TheRegistersOfAnyFoldersAreReadInOrderWithTheLinesOfTheDocumentsChosen)
{
    TempFolder cartella;
    caricaArchivio(cartella);
    files::resetIoStats();
    const dati::RegistriAnno anno(2014, {{2, "DDT"}, {10, "DDT_20000"}, {1, "FATTURE_XAB"}, {2, "ddt"}},
                                  [](const REC_DOCUMENTO& d) { return d.CAUSALE == 0; });
    QStringList letti;
    for (const dati::RegistroLetto& r : anno.registri()) {
        for (const dati::DocumentoRegistro& d : r.documenti)
            letti << QStringLiteral("%1/%2/%3/%4").arg(r.registro.cartella).arg(d.registro).arg(d.documento.NUMERO).arg(d.righe.size());
    }
    EXPECT_EQ(letti, (QStringList{"DDT/2/1/2", "FATTURE_XAB/1/1/1"}));
    EXPECT_EQ(anno.documenti(QStringLiteral("ddt")).size(), 1u);
    EXPECT_TRUE(anno.documenti(QStringLiteral("DDT_20000")).empty()) << "a missing register";
    EXPECT_EQ(anno.righe("BIONDA-FUSTO").size(), 1u);
    for (const auto& [percorso, letture] : files::ioStats().readsPerFile) {
        EXPECT_EQ(letture, 1) << percorso.toStdString();
        EXPECT_FALSE(percorso.endsWith(QStringLiteral("/DDT/2.DTT"))) << "the van sale's lines";
    }
}

// One document at a time, the same documents in the same order as the whole
// read gives; a document without a lines file has no lines, not the lines of
// the document before it.
TEST(RegistriVendite, OneDocumentAtATimeGivesWhatTheWholeReadGives)
{
    TempFolder cartella;
    caricaArchivio(cartella);
    const QString registro = files::joinPath(CARTELLA_BASE, QStringLiteral("2014/DDT/REGISTRO.DAT"));
    std::vector<REC_DOCUMENTO> ddt = files::readRecords<REC_DOCUMENTO>(registro);
    REC_DOCUMENTO senzaRighe = ddt.front();
    senzaRighe.ID = 3;
    senzaRighe.NUMERO = 3;
    ddt.push_back(senzaRighe);
    files::writeRecords(registro, ddt);

    const std::vector<dati::Registro> registri = {{2, "DDT"}, {10, "DDT_20000"}, {1, "FATTURE_XAB"}, {2, "ddt"}};
    const auto riga = [](const dati::DocumentoRegistro& d) {
        return QStringLiteral("%1/%2/%3/%4").arg(d.cartella).arg(d.registro).arg(d.documento.NUMERO).arg(d.righe.size());
    };
    for (const dati::RegistriAnno::Scelta& scelta :
         {dati::RegistriAnno::Scelta{}, dati::RegistriAnno::Scelta([](const REC_DOCUMENTO& d) { return d.CAUSALE == 0; })}) {
        QStringList interi, unoAllaVolta;
        const dati::RegistriAnno anno(2014, registri, scelta);
        for (const dati::RegistroLetto& r : anno.registri())
            for (const dati::DocumentoRegistro& d : r.documenti)
                interi << riga(d);
        dati::PER_OGNI_DOCUMENTO(2014, registri, [&](const dati::DocumentoRegistro& d) { unoAllaVolta << riga(d); }, scelta);
        EXPECT_EQ(unoAllaVolta, interi);
        EXPECT_EQ(unoAllaVolta.back(), QStringLiteral("FATTURE_XAB/1/1/1"));
        EXPECT_TRUE(unoAllaVolta.contains(QStringLiteral("DDT/2/3/0")));
    }
    int nessuno = 0;
    dati::PER_OGNI_DOCUMENTO(2050, registri, [&](const dati::DocumentoRegistro&) { ++nessuno; });
    EXPECT_EQ(nessuno, 0) << "a year without a year folder";
}

// A register is found whatever the case of its folder's and its file's names on
// the disk, and so are its documents' lines, by the three walks alike: each
// renaming below keeps what they read.
TEST(RegistriVendite, ARegisterIsFoundWhateverTheCaseOfItsNamesOnTheDisk)
{
    TempFolder cartella;
    caricaArchivio(cartella);
    const std::vector<dati::Registro> registri = {{2, "DDT"}, {1, "FATTURE_XAB"}};
    const auto letti = [&] {
        QStringList righe;
        const auto riga = [](const dati::DocumentoRegistro& d, const char* lettura) {
            return QStringLiteral("%1 %2/%3/%4").arg(lettura, d.cartella).arg(d.documento.NUMERO).arg(d.righe.size());
        };
        const dati::RegistriAnno anno(2014, registri);
        for (const dati::RegistroLetto& r : anno.registri())
            for (const dati::DocumentoRegistro& d : r.documenti)
                righe << riga(d, "interi");
        dati::PER_OGNI_DOCUMENTO(2014, registri, [&](const dati::DocumentoRegistro& d) { righe << riga(d, "uno"); });
        dati::PER_OGNI_TESTATA(2014, registri, [&](const dati::DocumentoRegistro& d) { righe << riga(d, "testata"); });
        return righe;
    };
    const QStringList attesi = letti();
    ASSERT_EQ(attesi.size(), 9) << attesi.join(QLatin1Char('\n')).toStdString();
    const QString anno = files::joinPath(CARTELLA_BASE, QStringLiteral("2014"));
    for (const auto& [da, a] : std::vector<std::pair<const char*, const char*>>{
             {"DDT/REGISTRO.DAT", "DDT/registro.dat"},
             {"DDT/1.DTT", "DDT/1.dtt"},
             {"DDT", "ddt"},
             {"FATTURE_XAB", "Fatture_Xab"},
             {"Fatture_Xab/REGISTRO.DAT", "Fatture_Xab/Registro.Dat"},
         }) {
        ASSERT_TRUE(QFile::rename(files::joinPath(anno, QString::fromLatin1(da)), files::joinPath(anno, QString::fromLatin1(a))))
            << da;
        EXPECT_EQ(letti(), attesi) << a;
    }
}

} // namespace test_situazione_vuoti
