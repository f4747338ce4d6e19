// The agents' commission statement, from the menu "Prospetto liquidaz.
// provvigioni": a line's value and rate, the beneficiaries of an agent (those
// he manages at the area manager's rates), the invoices issued or collected in
// the period, the settled ones included on request, the periods and names that
// run nothing, a damaged file, and the printout. The CSV and the printout are
// golden cases (tests/golden/FACQ_PROVVIGIONI-*).

#include "reports/UACQ_PROVVIGIONI.h"
#include "reports/UFORMS_REPORTS.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/URECORD.h"
#include "masterdata/UTAB_AGENTI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace test_provvigioni {

constexpr int PROVVIGIONI = 298; // "Prospetto liquidaz. provvigioni"

// "<date> <number>/<register> <holder> [inc. <date>] <mark>: <code> <net qty> x <price> = <taxable> al <rate> = <commission>"
QStringList righe(const std::vector<REC_DETTAGLIO>& r)
{
    QStringList out;
    for (const REC_DETTAGLIO& x : r) {
        const dati::ValoriProvvigione v = dati::VALORI_PROVVIGIONE(x);
        QString riga = QStringLiteral("%1 %2/%3 %4").arg(files::formatDayCount(x.DATA_DOC_ORIGINE))
                           .arg(x.NUMERO_DOC_ORIGINE)
                           .arg(x.LAVORO1)
                           .arg(x.NOTE.text().trimmed());
        if (x.SCORTA_MINIMA != 0)
            riga += QStringLiteral(" inc. ") + files::formatDayCount(x.SCORTA_MINIMA);
        if (!x.CODICE_VUOTO.text().trimmed().isEmpty())
            riga += QLatin1Char(' ') + x.CODICE_VUOTO.text().trimmed();
        out << riga + QStringLiteral(": %1 %2 x %3 = %4 al %5 = %6")
                          .arg(x.CODICE.text().trimmed())
                          .arg(v.quantita)
                          .arg(x.PREZZO)
                          .arg(v.imponibile)
                          .arg(x.ALIQUOTA_IVA)
                          .arg(v.provvigione);
    }
    return out;
}

// What the user does in the form, driven from the menu.
struct Uso {
    QString agente;
    int modo = 0;
    QString dal;
    QString al;
    bool includi = false;
    int anteprime = 1;
};

struct Esito {
    std::vector<REC_DETTAGLIO> righe;
    QString titolo;
    QString fuoco; // after CONFERMA
};

Esito provvigioniDaMenu(const Uso& uso)
{
    Esito esito;
    DialogScript script;
    int aperte = 0;
    useFromMenu<TFACQ_PROVVIGIONI>(
        script, PROVVIGIONI,
        [&](TFACQ_PROVVIGIONI& f) {
            EXPECT_EQ(focusedControl(f), QStringLiteral("DADATNMC"));
            f.INTER1->setEditText(uso.agente);
            chooseOption(*f.TIPO, uso.modo);
            if (uso.includi)
                tick(*f.INCLUDI);
            searchPeriod(f, uso.dal, uso.al);
            esito.fuoco = focusedControl(f);
            EXPECT_EQ(f.BAPRI->isVisible(), uso.anteprime == 1);
            if (uso.anteprime == 1) {
                esito.righe = f.righe();
                esito.titolo = f.titolo();
            }
        },
        {.previews = uso.anteprime, .previewsOpened = &aperte});
    EXPECT_EQ(aperte, uso.anteprime);
    return esito;
}

class Provvigioni : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_REPORTS();
        writeRecordFiles(fixturePath(QStringLiteral("fatture_ricerche.txt")), CARTELLA_BASE);
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

REC_DETTAGLIO riga(const char* codice, int contenitore, double quantita, double reso, double omaggi, double prezzo,
                   double sconto1 = 0, double sconto2 = 0)
{
    REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
    r.CODICE.setText(QString::fromLatin1(codice));
    r.TIPO_CONTENITORE = contenitore;
    r.QUANTITA = quantita;
    r.RESO = reso;
    r.OMAGGI = omaggi;
    r.PREZZO = prezzo;
    r.SCONTO1 = sconto1;
    r.SCONTO2 = sconto2;
    return r;
}

// The work line's price is the net price; the gifts play no part, the returns
// come off the quantity alone, taxable and commission rounded to 5 decimals.
TEST(ValoriProvvigione, TheTaxableIsNetQuantityTimesNetPriceAndTheCommissionItsShare)
{
    const struct {
        const char* caso;
        REC_DETTAGLIO riga;
        double aliquota;
        double quantita, imponibile, provvigione;
    } casi[] = {
        {"quantity 10, returned 2, gifts 3, price 5, discounts 10 and 5", riga("B", 0, 10, 2, 3, 5, 10, 5), 2, 8, 34.2,
         0.684},
        {"returns beyond the quantity go below 0", riga("B", 0, 2, 5, 4, 3), 5, -3, -9, -0.45},
        {"rounded to 5 decimals", riga("B", 0, 3, 0, 0, 1.0000033), 3.3333333, 3, 3.00001, 0.1},
        {"a credit note's negative price", riga("B", 0, 5, 0, 0, -2), 5, 5, -10, -0.5},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        REC_DETTAGLIO r = c.riga;
        r.PREZZO = PREZZO_SCONTATO(r);
        r.ALIQUOTA_IVA = c.aliquota;
        const dati::ValoriProvvigione v = dati::VALORI_PROVVIGIONE(r);
        EXPECT_DOUBLE_EQ(v.quantita, c.quantita);
        EXPECT_DOUBLE_EQ(v.imponibile, c.imponibile);
        EXPECT_DOUBLE_EQ(v.provvigione, c.provvigione);
    }
}

// An agent's own row reads the per-article file's DATA, an area manager's row
// its VALORE1, for bottles and other goods alike; a per-article rate of 0
// keeps the row's rate for the kind of goods.
TEST(AliquotaProvvigione, TheArticlesRateAboveZeroReplacesTheRowsRateForItsKindOfGoods)
{
    dati::Beneficiario agente{dati::nuovo<REC_TABELLA>(), {}};
    agente.riga.DOUBL[0] = 5; // bottles
    agente.riga.DOUBL[2] = 3; // other goods
    agente.perArticolo = {{"ROSSA-33", 7}, {"FUSTO-20", 6}, {"BIONDA-33", 0}, {"CONF-6", 0.00009}};
    const struct {
        const char* caso;
        REC_DETTAGLIO riga;
        double aliquota;
    } casi[] = {
        {"a bottle at the row's bottle rate", riga("ALTRA", 0, 1, 0, 0, 1), 5},
        {"other goods at the row's other rate", riga("ALTRO", 1, 1, 0, 0, 1), 3},
        {"a bottle with its article's rate", riga("ROSSA-33", 0, 1, 0, 0, 1), 7},
        {"other goods with their article's rate", riga("FUSTO-20", 1, 1, 0, 0, 1), 6},
        {"an article's rate of 0 keeps the row's", riga("BIONDA-33", 0, 1, 0, 0, 1), 5},
        {"an article's rate not above 0,0001 keeps the row's", riga("CONF-6", 1, 1, 0, 0, 1), 3},
        {"the code compared trimmed", riga("ROSSA-33  ", 0, 1, 0, 0, 1), 7},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        EXPECT_DOUBLE_EQ(dati::ALIQUOTA_PROVVIGIONE(agente, c.riga), c.aliquota);
    }
}

TEST_F(Provvigioni, AnAgentsBeneficiariesAreHimAndThoseHeManagesAtTheManagersRates)
{
    const std::vector<dati::Beneficiario> mario = dati::BENEFICIARI_PROVVIGIONI(1);
    ASSERT_EQ(mario.size(), 2u);
    EXPECT_EQ(mario[0].riga.ID, 1);
    EXPECT_FALSE(mario[0].capoArea());
    EXPECT_EQ(mario[0].riga.DOUBL[0], 5);
    EXPECT_EQ(mario[0].perArticolo.at("ROSSA-33"), 7) << "his own rate: DATA";
    EXPECT_EQ(mario[1].riga.ID, 2);
    EXPECT_TRUE(mario[1].capoArea());
    EXPECT_EQ(mario[1].riga.DOUBL[0], 2);
    EXPECT_EQ(mario[1].riga.DOUBL[2], 1);
    EXPECT_EQ(mario[1].perArticolo.at("FUSTO-20"), 2.5) << "the area manager's: VALORE1";
    EXPECT_EQ(mario[1].perArticolo.at("ROSSA-33"), 3);

    const std::vector<dati::Beneficiario> luca = dati::BENEFICIARI_PROVVIGIONI(2);
    ASSERT_EQ(luca.size(), 1u);
    EXPECT_FALSE(luca[0].capoArea());
    EXPECT_EQ(luca[0].riga.DOUBL[0], 8);
    EXPECT_EQ(luca[0].perArticolo.at("FUSTO-20"), 6);

    // PAOLO BRUNI's bottle rate is 0, his rate on other goods 6: he keeps his statement
    ASSERT_EQ(dati::BENEFICIARI_PROVVIGIONI(3).size(), 1u);

    // every rate 0, his own and per article: left out; a missing rates file reads empty
    std::vector<REC_TABELLA> agenti = files::readRecords<REC_TABELLA>(files::joinPath(CARTELLA_DATI_GEN, "AGENTI.TAB"));
    agenti[2].DOUBL[2] = 0;
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, "AGENTI.TAB"), agenti);
    EXPECT_TRUE(dati::BENEFICIARI_PROVVIGIONI(3).empty());
    ASSERT_TRUE(QFile::remove(PERCORSO_PROVVIGIONI_AGENTE(3)));
    agenti[2].DOUBL[0] = 0.00002;
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, "AGENTI.TAB"), agenti);
    EXPECT_EQ(dati::BENEFICIARI_PROVVIGIONI(3).size(), 1u);
    EXPECT_FALSE(QFile::exists(PERCORSO_PROVVIGIONI_AGENTE(3))) << "no data file is created";
}

// The collected statements stand on the fixture's paid states: a document
// marked paid in full has payments adding up to its total as the totals
// routine computes it, one paid in part less.
TEST_F(Provvigioni, TheFixturesPaidStatesAgreeWithTheDocumentsTotals)
{
    int saldati = 0;
    for (const char* registro : {"2025/FATTURE_XAB", "2026/FATTURE_XAB", "2026/FATTURE_DDT", "2026/NOTE_CREDITO"}) {
        const QString cartella = files::joinPath(CARTELLA_BASE, QString::fromLatin1(registro));
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(files::joinPath(cartella, "REGISTRO.DAT"))) {
            SCOPED_TRACE(std::string(registro) + " " + std::to_string(d.NUMERO));
            const auto linee = files::readRecords<REC_DETTAGLIO>(files::joinPath(cartella, QString::number(d.ID) + ".DTT"));
            const dati::Totali t = dati::TOTALI_DEL_DOCUMENTO(d, linee, false);
            ASSERT_TRUE(t.calcolati());
            double pagato = 0;
            for (const REC_PAGAMENTO& p :
                 files::readRecords<REC_PAGAMENTO>(files::joinPath(cartella, QString::number(d.ID) + ".PGM")))
                pagato += p.IMPORTO;
            if (d.STATO_PAGAMENTO == STATO_PAGAMENTO::SALDO) {
                ++saldati;
                EXPECT_NEAR(pagato, t.totale, 0.001);
            } else if (d.STATO_PAGAMENTO == STATO_PAGAMENTO::ACCONTO) {
                EXPECT_LT(pagato, t.totale - 0.001);
            }
        }
    }
    EXPECT_EQ(saldati, 6);
}

// A manages B: A's statement lists B's invoices at the area manager's rates of
// B's row with "(Capo area)"; B's lists his own at his own rates.
TEST_F(Provvigioni, TheIssuedInvoicesOfAManagerAndOfTheAgentHeManages)
{
    const std::map<QString, QByteArray> prima = dataFiles(cartella.path());
    const Esito mario = provvigioniDaMenu({QStringLiteral("mario verdi"), 0, QStringLiteral("01/03/2026"),
                                           QStringLiteral("31/03/2026")});
    EXPECT_EQ(righe(mario.righe),
              (QStringList{
                  "10/03/2026 2/1 ENOTECA ROSSI (Capo area): FUSTO-20 1 x 81.97 = 81.97 al 2.5 = 2.04925",
                  "10/03/2026 3/1 OSTERIA DEL PONTE: FUSTO-20 1 x 81.97 = 81.97 al 3 = 2.4591",
                  "10/03/2026 1/2 OSTERIA DEL PONTE inc. 15/04/2026 (Capo area): BIONDA-33 8 x 4.275 = 34.2 al 2 = 0.684",
                  "10/03/2026 1/2 OSTERIA DEL PONTE inc. 15/04/2026 (Capo area): FUSTO-20 3 x 55 = 165 al 2.5 = 4.125",
              }));
    EXPECT_EQ(mario.titolo, QStringLiteral("Provvigioni agente: MARIO VERDI delle fatture EMESSE dal 01/03/2026 al "
                                           "31/03/2026"))
        << "the name typed in other letters chooses the agent's row";
    EXPECT_EQ(mario.fuoco, QStringLiteral("DADATNMC"));

    const Esito luca = provvigioniDaMenu({QStringLiteral("LUCA NERI"), 0, QStringLiteral("01/03/2026"),
                                          QStringLiteral("31/03/2026")});
    EXPECT_EQ(righe(luca.righe),
              (QStringList{
                  "10/03/2026 2/1 ENOTECA ROSSI: FUSTO-20 1 x 81.97 = 81.97 al 6 = 4.9182",
                  "10/03/2026 1/2 OSTERIA DEL PONTE inc. 15/04/2026: BIONDA-33 8 x 4.275 = 34.2 al 8 = 2.736",
                  "10/03/2026 1/2 OSTERIA DEL PONTE inc. 15/04/2026: FUSTO-20 3 x 55 = 165 al 6 = 9.9",
              }));

    // the work files as written
    const std::vector<REC_DETTAGLIO> dat = files::readRecords<REC_DETTAGLIO>(PERCORSO_PROVVIGIONI_DAT());
    ASSERT_EQ(dat.size(), luca.righe.size());
    for (std::size_t i = 0; i < dat.size(); ++i)
        EXPECT_EQ(std::memcmp(&dat[i], &luca.righe[i], sizeof dat[i]), 0) << i;
    EXPECT_EQ(dat[1].LAVORO2, 2) << "the second document counted";
    EXPECT_EQ(dat[2].LAVORO2, 2);
    EXPECT_EQ(dat[0].CODICE_VUOTO.bytes(), std::string(21, ' '));
    EXPECT_EQ(mario.righe[0].CODICE_VUOTO.bytes(), std::string("(Capo area)") + std::string(10, ' '));
    EXPECT_EQ(files::readRecords<REC_TABELLA>(PERCORSO_AGENTI_APP()).size(), 1u);
    EXPECT_EQ(dataFiles(cartella.path()), prima) << "the statement changes no data file";
}

// Collected: the scan reaches back a year; an invoice paid in full counts on
// its latest payment, one paid in part never; a credit note on its own date,
// negative; services and lines without a price are left out.
TEST_F(Provvigioni, TheCollectedInvoicesCountOnTheirLatestPayment)
{
    const Esito mario = provvigioniDaMenu({QStringLiteral("MARIO VERDI"), 1, QStringLiteral("01/01/2026"),
                                           QStringLiteral("31/03/2026")});
    EXPECT_EQ(righe(mario.righe),
              (QStringList{
                  "15/12/2025 2/1 OSTERIA DEL PONTE inc. 10/01/2026 (Capo area): FUSTO-20 2 x 55 = 110 al 2.5 = 2.75",
                  "15/01/2026 1/1 BAR CENTRALE inc. 15/02/2026: BIONDA-33 24 x 1.5 = 36 al 5 = 1.8",
                  "15/01/2026 1/1 BAR CENTRALE inc. 15/02/2026: FUSTO-20 2 x 51.3 = 102.6 al 3 = 3.078",
                  "20/02/2026 1/7 BAR CENTRALE inc. 20/02/2026: BIONDA-33 5 x -2 = -10 al 5 = -0.5",
              }));
    EXPECT_EQ(mario.titolo, QStringLiteral("Provvigioni agente: MARIO VERDI delle fatture INCASSATE dal 01/01/2026 al "
                                           "31/03/2026"));

    // the issued ones of the same period: dated in it, paid or not
    const Esito emesse = provvigioniDaMenu({QStringLiteral("MARIO VERDI"), 0, QStringLiteral("01/01/2026"),
                                            QStringLiteral("31/03/2026")});
    EXPECT_EQ(emesse.righe.size(), 7u);
    EXPECT_EQ(righe({emesse.righe.back()}).value(0),
              QStringLiteral("20/02/2026 1/7 BAR CENTRALE inc. 20/02/2026: BIONDA-33 5 x -2 = -10 al 5 = -0.5"));
}

// An agent paid on other goods alone (bottle rate 0) gets his lines: his
// bottles at 0 and his other goods at his rate.
TEST_F(Provvigioni, AnAgentWithoutABottleRateKeepsHisOtherGoods)
{
    const Esito paolo = provvigioniDaMenu({QStringLiteral("PAOLO BRUNI"), 0, QStringLiteral("01/01/2025"),
                                           QStringLiteral("31/12/2025")});
    EXPECT_EQ(righe(paolo.righe),
              (QStringList{"15/10/2025 1/6 ENOTECA ROSSI: ROSSA-33 6 x 2.5 = 15 al 0 = 0",
                           "15/10/2025 1/6 ENOTECA ROSSI: FUSTO-20 1 x 60 = 60 al 6 = 3.6"}));
}

// A document marked settled is left out, unless the box brings it back; the
// statement marks nothing.
TEST_F(Provvigioni, ASettledInvoiceCountsOnlyWithTheBoxTicked)
{
    const QString registro = files::joinPath(CARTELLA_BASE, QStringLiteral("2026/FATTURE_XAB/REGISTRO.DAT"));
    std::vector<REC_DOCUMENTO> documenti = files::readRecords<REC_DOCUMENTO>(registro);
    documenti[2].PROVVIGIONATA = 1; // 3 of 10/03/2026, MARIO VERDI
    files::writeRecords(registro, documenti);
    const std::map<QString, QByteArray> prima = dataFiles(cartella.path());

    const Uso uso{QStringLiteral("MARIO VERDI"), 0, QStringLiteral("10/03/2026"), QStringLiteral("10/03/2026")};
    EXPECT_EQ(provvigioniDaMenu(uso).righe.size(), 3u);
    Uso includi = uso;
    includi.includi = true;
    const Esito tutte = provvigioniDaMenu(includi);
    ASSERT_EQ(tutte.righe.size(), 4u);
    EXPECT_EQ(tutte.righe[1].NUMERO_DOC_ORIGINE, 3);
    EXPECT_EQ(dataFiles(cartella.path()), prima);
}

TEST_F(Provvigioni, APeriodOrAnAgentThatDoesNotReadRunsNothing)
{
    const struct {
        const char* agente;
        int modo;
        const char* dal;
        const char* al;
        const char* fuoco;
    } casi[] = {{"MARIO VERDI", 0, "31/03/2026", "01/03/2026", "DADATNMC"},
                {"MARIO VERDI", 0, "31/02/2026", "01/03/2026", "DADATNMC"},
                {"MARIO VERDI", 0, "01/12/2037", "31/01/2038", "DADATNMC"},
                {"MARIO VERDI", 1, "01/01/2040", "31/01/2040", "DADATNMC"},
                {"MARIO", 0, "01/01/2026", "31/03/2026", "INTER1"},
                {"", 0, "01/01/2026", "31/03/2026", "INTER1"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.agente) + " " + c.dal);
        MessageScript messaggi;
        const Esito esito = provvigioniDaMenu(
            {QString::fromLatin1(c.agente), c.modo, QString::fromLatin1(c.dal), QString::fromLatin1(c.al), false, 0});
        EXPECT_EQ(esito.fuoco, QString::fromLatin1(c.fuoco));
        EXPECT_TRUE(messaggi.texts().isEmpty());
        EXPECT_FALSE(QFile::exists(PERCORSO_PROVVIGIONI_DAT()));
        EXPECT_FALSE(QFile::exists(PERCORSO_PROVVIGIONI_CSV()));
    }
}

// Collected from January 2001: the year before has no folder and is passed by.
TEST_F(Provvigioni, TheYearBeforeTheFirstKeptIsPassedBy)
{
    const Esito esito = provvigioniDaMenu({QStringLiteral("MARIO VERDI"), 1, QStringLiteral("01/01/2001"),
                                           QStringLiteral("31/01/2001")});
    EXPECT_TRUE(esito.righe.empty());
    EXPECT_TRUE(QFile::exists(PERCORSO_PROVVIGIONI_CSV()));
}

TEST_F(Provvigioni, ADamagedFileEndsTheRunNamingIt)
{
    for (const char* file : {"2026/FATTURE_XAB/REGISTRO.DAT", "2026/FATTURE_DDT/1.DTT", "2026/FATTURE_DDT/1.PGM",
                             "DATI_GEN/PERCAGENTE_2.DAT"}) {
        SCOPED_TRACE(file);
        writeRecordFiles(fixturePath(QStringLiteral("fatture_ricerche.txt")), CARTELLA_BASE);
        QFile::remove(PERCORSO_PROVVIGIONI_DAT());
        QFile danneggiato(files::joinPath(CARTELLA_BASE, QString::fromLatin1(file)));
        ASSERT_TRUE(danneggiato.open(QIODevice::Append));
        danneggiato.write("x", 1);
        danneggiato.close();
        ui::destroyForms();
        MessageScript errori;
        errori.allowUnscripted();
        provvigioniDaMenu({QStringLiteral("LUCA NERI"), 0, QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026"),
                           false, 0});
        ASSERT_EQ(errori.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_TRUE(errori.texts().value(0).contains(QFileInfo(QString::fromLatin1(file)).fileName()))
            << errori.texts().value(0).toStdString();
        EXPECT_FALSE(QFile::exists(PERCORSO_PROVVIGIONI_DAT()));
    }
}

// FACQ_PROVVIGIONI <mode 0/1> <from> <to> <agent's name>: PROVVIGIONI.CSV and
// report.txt, the printout the preview showed.
GoldenOutputs provvigioniGolden(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    const Uso uso{parole.mid(3).join(QLatin1Char(' ')), parole.value(0).toInt(), parole.value(1), parole.value(2)};
    const Esito esito = provvigioniDaMenu(uso);
    ui::destroyForms();
    StampaProvvigioni stampa(esito.righe, esito.titolo,
                             uso.modo == 1 ? dati::ModoProvvigioni::INCASSATE : dati::ModoProvvigioni::EMESSE);
    return {{QStringLiteral("PROVVIGIONI.CSV"), readBytes(PERCORSO_PROVVIGIONI_CSV())},
            {QStringLiteral("report.txt"), dumpReport(report::render(stampa)).toUtf8()}};
}

} // namespace test_provvigioni
