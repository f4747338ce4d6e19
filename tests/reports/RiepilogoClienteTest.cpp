// The sales to one customer per product, from the menu "Riepilogo vendite ad
// un cliente": what a line adds to its product's row, a period across two
// years with the customer's documents alone read, the customer kept from one
// opening to the next, the periods and the missing customer that run nothing, a
// register that cannot be read, and the list as drawn. The CSV and the printout
// are golden cases (tests/golden/FFAT_RIEP_CLIENTE-*).

#include "reports/UFAT_RIEP_CLIENTE.h"
#include "reports/UFORMS_REPORTS.h"

#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/URECORD.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace test_riepilogo_cliente {

constexpr int RIEPILOGO_CLIENTE = 334; // "Riepilogo vendite ad un cliente"
const QString BAR_CENTRALE = QStringLiteral("BAR CENTRALE DI ROSSI MARIO ASTI AT 01234567897 RSSMRA70A01A479X");

// "<code> <description>: <sold> / <free> / <returns> / <litres> / <amount>" of
// each row, in order.
QStringList righe(const std::vector<dati::RigaRiepilogoCliente>& r)
{
    QStringList out;
    for (const dati::RigaRiepilogoCliente& x : r)
        out << QStringLiteral("%1 %2: %3 / %4 / %5 / %6 / %7")
                   .arg(x.riga.CODICE.text().trimmed(), x.riga.DESCRIZIONE.text().trimmed())
                   .arg(x.riga.QUANTITA)
                   .arg(x.riga.OMAGGI)
                   .arg(x.riga.RESO)
                   .arg(x.litri, 0, 'f', 4)
                   .arg(x.riga.PREZZO, 0, 'f', 4);
    return out;
}

const QStringList DICEMBRE_GENNAIO = {
    "BIONDA-33 BIONDA 33 CL: 14 / 1 / 0 / 4.9500 / 37.6500",
    "FUSTO-20 FUSTO BIONDA 20 LT: 2 / 0 / 0 / 40.0000 / 200.0000",
    "ROSSA-33 ROSSA 33 CL: 10 / 0 / 12 / -0.6600 / -4.0000",
    "VECCHIA BIRRA DI UNA VOLTA: 3 / 0 / 0 / 0.0000 / 15.0000",
    "CARTONE-6 CARTONE 6 BIONDE: 2 / 1 / 0 / 5.9400 / 24.0000",
    "AMBRATA-75 AMBRATA 75 CL: 0 / -1 / 5 / -4.5000 / -10.0000",
};

// What the user does in the form, driven from the menu; `scelto` the party
// picked with "Filtra per cliente" first (none: no pick).
struct Uso {
    std::optional<std::int32_t> scelto;
    QString dal;
    QString al;
    int anteprime = 1;
};

struct Esito {
    std::vector<dati::RigaRiepilogoCliente> righe;
    std::optional<ElencoStock> elenco;
    QString fuoco; // after CONFERMA
    QString filtro;
};

Esito riepilogoDaMenu(const Uso& uso)
{
    Esito esito;
    DialogScript script;
    int aperte = 0;
    useFromMenu<TFFAT_RIEP_CLIENTE>(
        script, RIEPILOGO_CLIENTE,
        [&](TFFAT_RIEP_CLIENTE& f) {
            if (uso.scelto)
                click(f.BLISTA);
            searchPeriod(f, uso.dal, uso.al);
            esito.fuoco = focusedControl(f);
            esito.filtro = f.FILTRO->text();
            EXPECT_EQ(f.BAPRI->isVisible(), uso.anteprime == 1);
            if (uso.anteprime == 1) {
                esito.righe = f.righe();
                esito.elenco = f.elenco();
            }
        },
        {.meanwhile =
             [&](DialogScript& s) {
                 if (uso.scelto)
                     s.then<TFLISTVIEW>(pickRecord(*uso.scelto));
             },
         .previews = uso.anteprime,
         .previewsOpened = &aperte});
    EXPECT_EQ(aperte, uso.anteprime);
    return esito;
}

class RiepilogoCliente : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_REPORTS();
        writeRecordFiles(fixturePath(QStringLiteral("riepilogo_cliente.txt")), CARTELLA_BASE);
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

REC_DETTAGLIO riga(double quantita, double omaggi, double reso, double prezzo, double sconto1 = 0, double sconto2 = 0)
{
    REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
    r.QUANTITA = quantita;
    r.OMAGGI = omaggi;
    r.RESO = reso;
    r.PREZZO = prezzo;
    r.SCONTO1 = sconto1;
    r.SCONTO2 = sconto2;
    return r;
}

TEST(ValoreRigaCliente, ALineAddsItsQuantitiesAndItsUnroundedAmount)
{
    const struct {
        const char* caso;
        REC_DETTAGLIO riga;
        bool notaCredito;
        double quantita, omaggi, reso, importo;
    } casi[] = {
        {"two discounts", riga(10, 0, 0, 3, 10, 5), false, 10, 0, 0, 25.65},
        {"a credit note moves its quantity into the returns", riga(5, 1, 0, 2), true, 0, -1, 5, -10},
        {"returns above the quantity", riga(10, 0, 12, 3), false, 10, 0, 12, -6},
        {"free goods carry no value", riga(0, 3, 0, 5), false, 0, 3, 0, 0},
        {"discounts of 0,0001 in all leave the price", riga(3, 0, 0, 1.23456, 0.00005, 0.00005), false, 3, 0, 0,
         3.70368},
        {"no rounding", riga(3, 0, 0, 1.005, 33.333, 0), false, 3, 0, 0, 3 * 1.005 * (100 - 33.333) / 100},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        REC_DETTAGLIO r = c.riga;
        dati::VALORE_RIGA_CLIENTE(r, c.notaCredito);
        EXPECT_EQ(r.QUANTITA, c.quantita);
        EXPECT_EQ(r.OMAGGI, c.omaggi);
        EXPECT_FALSE(std::signbit(r.OMAGGI) && r.OMAGGI == 0) << "no negative zero";
        EXPECT_EQ(r.RESO, c.reso);
        EXPECT_DOUBLE_EQ(r.PREZZO, c.importo);
    }
}

TEST_F(RiepilogoCliente, APeriodAcrossTwoYearsSumsTheCustomersProductsByCode)
{
    const std::map<QString, QByteArray> prima = dataFiles(cartella.path());
    const Esito esito = riepilogoDaMenu({1, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024")});
    EXPECT_EQ(righe(esito.righe), DICEMBRE_GENNAIO);
    EXPECT_EQ(esito.fuoco, QStringLiteral("FILTRO"));
    EXPECT_EQ(esito.filtro, BAR_CENTRALE);
    ASSERT_TRUE(esito.elenco);
    EXPECT_EQ(esito.elenco->titolo, QStringLiteral("Riepilogo vendite a: ") + BAR_CENTRALE);

    const std::vector<REC_DETTAGLIO> ricerca = files::readRecords<REC_DETTAGLIO>(PERCORSO_RICERCA_RIEP_CLIENTE());
    ASSERT_EQ(ricerca.size(), esito.righe.size());
    for (std::size_t i = 0; i < ricerca.size(); ++i)
        EXPECT_EQ(std::memcmp(&ricerca[i], &esito.righe[i].riga, sizeof ricerca[i]), 0) << i;
    EXPECT_EQ(ricerca[0].ID, 1) << "a row is the first line met with its code";
    EXPECT_EQ(dataFiles(cartella.path()), prima) << "the summary changes no data file";
}

// The lines of another customer's documents are never read: here they could
// not be.
TEST_F(RiepilogoCliente, AnotherCustomersDocumentsArePassedByUnread)
{
    for (const char* file : {"2023/FATTURE_XAB/3.DTT", "2024/FATTURE_IMM/2.DTT"}) {
        QFile linee(files::joinPath(CARTELLA_BASE, QString::fromLatin1(file)));
        ASSERT_TRUE(linee.open(QIODevice::Append));
        linee.write("x", 1);
    }
    MessageScript messaggi; // a box would fail the test
    EXPECT_EQ(righe(riepilogoDaMenu({1, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024")}).righe),
              DICEMBRE_GENNAIO);
}

// His lines files are looked up by name, not listed: one spelled in other
// letters is found all the same.
TEST_F(RiepilogoCliente, HisLinesFilesAreFoundWhateverTheCaseOfTheirNames)
{
    const QString cartella = files::joinPath(CARTELLA_BASE, QStringLiteral("2024/FATTURE_ACC_40000"));
    ASSERT_TRUE(QFile::rename(files::joinPath(cartella, QStringLiteral("1.DTT")),
                              files::joinPath(cartella, QStringLiteral("1.dtt"))));
    EXPECT_EQ(righe(riepilogoDaMenu({1, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024")}).righe),
              DICEMBRE_GENNAIO);
}

// His documents are found through what the process learnt of each register at
// the run before; a register another workstation changed since is read again.
TEST_F(RiepilogoCliente, ADocumentAnotherWorkstationGaveHimSinceTheLastRunIsSummed)
{
    const QString registro = files::joinPath(CARTELLA_BASE, QStringLiteral("2024/FATTURE_IMM/REGISTRO.DAT"));
    const auto modificato = [&](std::int64_t secondi) {
        const timespec tempi[2] = {{static_cast<time_t>(secondi), 0}, {static_cast<time_t>(secondi), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(registro).constData(), tempi, 0), 0);
    };
    modificato(1'700'000'000); // long written: what is learnt of it is kept
    Periodo periodo;
    periodo.annoDal = 2023;
    periodo.annoAl = 2024;
    periodo.dal = giorno(2023, 12, 1);
    periodo.al = giorno(2024, 1, 31);
    ASSERT_EQ(righe(dati::RIEPILOGO_CLIENTE(periodo, 1)), DICEMBRE_GENNAIO);

    // Document 2 (the second record, of another customer) becomes his, in place:
    // the register keeps its size.
    {
        QFile f(registro);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(sizeof(REC_DOCUMENTO) + offsetof(REC_DOCUMENTO, CODICE_DITTA)));
        const std::int32_t cliente = 1;
        f.write(reinterpret_cast<const char*>(&cliente), sizeof cliente);
    }
    modificato(1'700'000'001);
    QStringList attese = DICEMBRE_GENNAIO;
    attese[1] = QStringLiteral("FUSTO-20 FUSTO BIONDA 20 LT: 52 / 0 / 0 / 1040.0000 / 5200.0000");
    EXPECT_EQ(righe(dati::RIEPILOGO_CLIENTE(periodo, 1)), attese);
}

// What the process learnt at a run of his lines, the articles, their default
// lines and a pack's composition is used at the next only while each file is as
// it was: one another workstation rewrote since, in place and to the same size,
// is summed as it stands.
TEST_F(RiepilogoCliente, ALinesOrArticleFileAnotherWorkstationRewroteSinceTheLastRunIsReadAgain)
{
    struct Caso {
        const char* nome;
        const char* file;
        std::size_t posto; // of the bytes rewritten
        QByteArray byte;
        int riga; // of DICEMBRE_GENNAIO
        const char* attesa;
    };
    const auto numero = [](double v) { return QByteArray(reinterpret_cast<const char*>(&v), sizeof v); };
    const std::vector<Caso> casi = {
        {"his line of two kegs now of five", "2023/FATTURE_XAB/2.DTT",
         sizeof(REC_DETTAGLIO) + offsetof(REC_DETTAGLIO, QUANTITA), numero(5), 1,
         "FUSTO-20 FUSTO BIONDA 20 LT: 5 / 0 / 0 / 100.0000 / 500.0000"},
        {"the keg's default line of 30 litres", "DATI_GEN/4DSC.CDF", offsetof(REC_DETTAGLIO, VOLUME), numero(30), 1,
         "FUSTO-20 FUSTO BIONDA 20 LT: 2 / 0 / 0 / 60.0000 / 200.0000"},
        {"the pack of twelve blondes", "DATI_GEN/3KIT.CDF", offsetof(REC_ARTICOLO, QUANTITA), numero(12), 4,
         "CARTONE-6 CARTONE 6 BIONDE: 2 / 1 / 0 / 11.8800 / 24.0000"},
        {"the keg's article under another code", "DATI_GEN/CODIFICHE.TAB",
         3 * sizeof(REC_ARTICOLO) + offsetof(REC_ARTICOLO, CODICE) + 1, QByteArray("FUSTO-99"), 1,
         "FUSTO-20 FUSTO BIONDA 20 LT: 2 / 0 / 0 / 0.0000 / 200.0000"},
    };
    const auto modificato = [](const QString& file, std::int64_t secondi) {
        const timespec tempi[2] = {{static_cast<time_t>(secondi), 0}, {static_cast<time_t>(secondi), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), tempi, 0), 0) << qPrintable(file);
    };
    Periodo periodo;
    periodo.annoDal = 2023;
    periodo.annoAl = 2024;
    periodo.dal = giorno(2023, 12, 1);
    periodo.al = giorno(2024, 1, 31);
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        writeRecordFiles(fixturePath(QStringLiteral("riepilogo_cliente.txt")), CARTELLA_BASE);
        // every file long written: what is learnt of it is kept
        QDirIterator tutti(CARTELLA_BASE, QDir::Files, QDirIterator::Subdirectories);
        while (tutti.hasNext())
            modificato(tutti.next(), 1'700'000'000);
        ASSERT_EQ(righe(dati::RIEPILOGO_CLIENTE(periodo, 1)), DICEMBRE_GENNAIO);

        const QString file = files::joinPath(CARTELLA_BASE, QString::fromLatin1(caso.file));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek(static_cast<qint64>(caso.posto)));
            ASSERT_EQ(f.write(caso.byte), caso.byte.size());
        }
        modificato(file, 1'700'000'001);
        QStringList attese = DICEMBRE_GENNAIO;
        attese[caso.riga] = QString::fromLatin1(caso.attesa);
        EXPECT_EQ(righe(dati::RIEPILOGO_CLIENTE(periodo, 1)), attese);
    }
}

TEST_F(RiepilogoCliente, TheCustomerStaysChosenBetweenOpeningsUntilTheNextPick)
{
    riepilogoDaMenu({1, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024")});
    QStringList aperti;
    const auto apri = shell::setOpenHook([&](const QString& percorso) {
        aperti << percorso;
        return true;
    });

    // opened again: the box empty, the focus on it, the same customer
    DialogScript script;
    useFromMenu<TFFAT_RIEP_CLIENTE>(
        script, RIEPILOGO_CLIENTE,
        [&](TFFAT_RIEP_CLIENTE& f) {
            EXPECT_TRUE(f.FILTRO->text().isEmpty());
            EXPECT_EQ(focusedControl(f), QStringLiteral("FILTRO"));
            EXPECT_FALSE(f.BAPRI->isVisible());
            typeKeys(f, QStringLiteral("SOLO BIRRE"));
            searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024"));
            EXPECT_EQ(f.righe().size(), 5u);
            EXPECT_EQ(f.elenco().titolo, QStringLiteral("Riepilogo vendite a: SOLO BIRRE"))
                << "what is typed into the box changes the title alone";
            click(f.BAPRI); // the file opened: the box emptied, the customer kept
            EXPECT_FALSE(f.BAPRI->isVisible());
            EXPECT_TRUE(f.FILTRO->text().isEmpty());
            EXPECT_EQ(focusedControl(f), QStringLiteral("FILTRO"));
            EXPECT_EQ(f.cliente(), 1);

            click(f.BLISTA); // the other customer
            EXPECT_EQ(f.FILTRO->text(), QStringLiteral("OSTERIA DEL PONTE ALBA CN 02222222222"));
            searchPeriod(f, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024"));
            EXPECT_EQ(righe(f.righe()), (QStringList{"BIONDA-33 BIONDA 33 CL: 500 / 0 / 0 / 165.0000 / 1500.0000",
                                                     "FUSTO-20 FUSTO BIONDA 20 LT: 50 / 0 / 0 / 1000.0000 / 5000.0000"}));

            click(f.BLISTA); // left without a choice: no customer
            EXPECT_TRUE(f.FILTRO->text().isEmpty());
            EXPECT_EQ(f.cliente(), 0);
            searchPeriod(f, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024"));
            EXPECT_EQ(focusedControl(f), QStringLiteral("FILTRO"));
        },
        {.meanwhile = [](DialogScript& s) {
             closePreviews(s);
             s.then<TFLISTVIEW>(pickRecord(2));
             closePreviews(s);
             s.then<TFLISTVIEW>(pickRecord(-1));
         }});
    shell::setOpenHook(apri);
    EXPECT_EQ(aperti, QStringList{PERCORSO_RIEP_CLIENTE_CSV()});
}

TEST_F(RiepilogoCliente, NoCustomerOrAPeriodThatDoesNotReadRunsNothing)
{
    const struct {
        std::optional<std::int32_t> scelto;
        const char* dal;
        const char* al;
        const char* fuoco;
    } casi[] = {{std::nullopt, "01/12/2023", "31/01/2024", "FILTRO"},
                {1, "31/01/2024", "01/12/2023", "DALLADATA"},
                {1, "01/12/2039", "31/01/2040", "DALLADATA"},
                {std::nullopt, "01/12/2037", "31/01/2038", "DALLADATA"},
                {1, "31/02/2024", "01/03/2024", "DALLADATA"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.dal);
        ui::destroyForms(); // no customer kept from the case before
        MessageScript messaggi;
        const Esito esito =
            riepilogoDaMenu({c.scelto, QString::fromLatin1(c.dal), QString::fromLatin1(c.al), 0});
        EXPECT_EQ(esito.fuoco, QString::fromLatin1(c.fuoco));
        EXPECT_TRUE(messaggi.texts().isEmpty());
        EXPECT_FALSE(QFile::exists(PERCORSO_RICERCA_RIEP_CLIENTE()));
        EXPECT_FALSE(QFile::exists(PERCORSO_RIEP_CLIENTE_CSV()));
    }
}

TEST_F(RiepilogoCliente, ARegisterOrLinesFileThatCannotBeReadEndsTheRunNamingIt)
{
    for (const char* file : {"2024/FATTURE_ACC_40000/REGISTRO.DAT", "2024/NOTE_CREDITO/1.DTT"}) {
        SCOPED_TRACE(file);
        writeRecordFiles(fixturePath(QStringLiteral("riepilogo_cliente.txt")), CARTELLA_BASE);
        QFile danneggiato(files::joinPath(CARTELLA_BASE, QString::fromLatin1(file)));
        ASSERT_TRUE(danneggiato.open(QIODevice::Append));
        danneggiato.write("x", 1);
        danneggiato.close();
        ui::destroyForms();
        MessageScript errori;
        errori.allowUnscripted();
        riepilogoDaMenu({1, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024"), 0});
        ASSERT_EQ(errori.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_TRUE(errori.texts().value(0).contains(QFileInfo(QString::fromLatin1(file)).fileName()))
            << errori.texts().value(0).toStdString();
        EXPECT_FALSE(QFile::exists(PERCORSO_RICERCA_RIEP_CLIENTE()));
    }
}

TEST_F(RiepilogoCliente, ZeroQuantitiesAreBlankInTheRowsAndZeroInTheTotals)
{
    const Esito esito = riepilogoDaMenu({1, QStringLiteral("01/12/2023"), QStringLiteral("31/01/2024")});
    ASSERT_TRUE(esito.elenco);
    const ElencoStock& e = *esito.elenco;
    EXPECT_EQ(e.orientamento, QPageLayout::Landscape);
    ASSERT_EQ(e.righe.size(), 6u);
    EXPECT_EQ(e.righe[1], (QStringList{"FUSTO-20", "FUSTO BIONDA 20 LT", "2", " ", " ", "40", "200,00"}));
    EXPECT_EQ(e.righe[2], (QStringList{"ROSSA-33", "ROSSA 33 CL", "10", " ", "12", "-0,66", "-4,00"}));
    EXPECT_EQ(e.righe[5], (QStringList{"AMBRATA-75", "AMBRATA 75 CL", " ", "-1", "5", "-4,5", "-10,00"}));
    EXPECT_EQ(e.righe[3][5], QStringLiteral("0")) << "litres of a code no longer among the articles";
    EXPECT_EQ(e.totali, (QStringList{"", "", "31", "1", "17", "45,73", "262,65"}));

    // no free goods and no returns at all: the totals print 0
    std::vector<dati::RigaRiepilogoCliente> una(1);
    una[0].riga = riga(3, 0, 0, 2);
    EXPECT_EQ(ELENCO_RIEPILOGO_CLIENTE(una, QString()).totali, (QStringList{"", "", "3", "0", "0", "0", "2,00"}));
}

// A description too wide for its 40 "Z" at 9 points is drawn smaller, down to
// 4; the amount ends half a "Z" before the table's right edge, which stands 55
// "Z" right of the page's centre.
TEST_F(RiepilogoCliente, TheListFitsTheDescriptionAndAlignsTheAmounts)
{
    std::vector<dati::RigaRiepilogoCliente> molte(40);
    for (std::size_t i = 0; i < molte.size(); ++i) {
        molte[i].riga = riga(1, 0, 0, 1000.5);
        molte[i].riga.CODICE.setText(QStringLiteral("C%1").arg(i));
        molte[i].riga.DESCRIZIONE.setText(i == 0 ? QString(200, QLatin1Char('M')) : QStringLiteral("BIRRA"));
    }
    StampaElencoStock stampa(ELENCO_RIEPILOGO_CLIENTE(molte, QStringLiteral("BAR")));
    const report::ReportDocument d = report::render(stampa);
    EXPECT_EQ(d.orientation, QPageLayout::Landscape);
    ASSERT_GE(d.pageCount(), 2);
    const report::ReportPage& prima = d.pages.first();
    EXPECT_TRUE(prima.findText(QStringLiteral("Riepilogo vendite a: BAR")));
    const report::TextItem* lunga = prima.findText(QString(160, QLatin1Char('M')));
    ASSERT_TRUE(lunga) << "the first 160 characters";
    EXPECT_EQ(lunga->font.pointSize, 4);
    const report::TextItem* breve = prima.findText(QStringLiteral("BIRRA"));
    ASSERT_TRUE(breve);
    EXPECT_EQ(breve->font.pointSize, 9);
    EXPECT_TRUE(d.pages.last().findText(QStringLiteral("40.020,00"))) << "the total under the last row";
}

// FFAT_RIEP_CLIENTE <party id> <from> <to>: RIEP_CLIENTE.CSV and report.txt,
// the printout the preview showed.
GoldenOutputs riepilogoGolden(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    const Esito esito = riepilogoDaMenu({parole.value(0).toInt(), parole.value(1), parole.value(2)});
    ui::destroyForms();
    if (!esito.elenco)
        return {};
    StampaElencoStock stampa(*esito.elenco);
    return {{QStringLiteral("RIEP_CLIENTE.CSV"), readBytes(PERCORSO_RIEP_CLIENTE_CSV())},
            {QStringLiteral("report.txt"), dumpReport(report::render(stampa)).toUtf8()}};
}

} // namespace test_riepilogo_cliente
