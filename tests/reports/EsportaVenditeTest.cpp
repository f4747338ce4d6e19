// The export of every sold line: a document line's and a receipt's rows and the
// leading lines on tables of hand-computed cases; then the form run from the
// menu over the two years of tests/fixtures/fatture_ricerche.txt: the registers
// read and left out, their order, the deposits on a fresh temporary folder, the
// file offered and opened on request, the periods refused, the files that fail,
// the golden cases.

#include "reports/UEXP_CSV_VENDITE.h"
#include "reports/UFORMS_REPORTS.h"

#include "core/UCSV.h"
#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/DateEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <vector>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_esporta_vendite {

constexpr int ESPORTA_VENDITE = 366; // "Esporta tutte le vendite in CSV (excel)"

double giorno(const char* data)
{
    return *files::parseDayCount(QString::fromLatin1(data));
}

// A document as the registers store it, its texts blank-filled.
REC_DOCUMENTO documento(const char* data, std::int32_t numero, const char* partitaIva, const char* codiceFiscale,
                        std::int32_t agente, std::int32_t collegato = 0, const char* dataCollegata = nullptr)
{
    REC_DOCUMENTO d = ::documento(1, numero, giorno(data));
    d.RAGIONE_SOCIALE = "OSTERIA DEL PONTE";
    d.DENOMINAZIONE_2 = "DI BIANCHI LUCA";
    d.PAESE_IVA = "IT";
    d.PARTITA_IVA = partitaIva;
    d.CODICE_FISCALE = codiceFiscale;
    d.AGENTE = agente;
    d.NUMERO_COLLEGATO = collegato;
    if (dataCollegata)
        d.DATA_COLLEGATA = giorno(dataCollegata);
    return dati::padded(d);
}

REC_DETTAGLIO riga(const char* codice, double quantita, double omaggi, double reso, double prezzo,
                   double sconto1 = 0, double sconto2 = 0)
{
    REC_DETTAGLIO r = dettaglio(1, QString::fromLatin1(codice), quantita);
    r.OMAGGI = omaggi;
    r.RESO = reso;
    r.PREZZO = prezzo;
    r.SCONTO1 = sconto1;
    r.SCONTO2 = sconto2;
    r.VOLUME = 0.33;
    r.GRADO_PLATO = 12;
    return dati::padded(r);
}

QByteArray righe(const FileCsv& csv)
{
    return QByteArray::fromStdString(csv.bytes());
}

// Each column as the Part lays it out: units with gifts less returns, the
// discounted price, the customer by VAT number (16 characters at most) or
// fiscal code, the agent's name or a blank, the invoice of a transport
// document or delivery note in two columns, one blank otherwise.
TEST(RigaVenditaCsv, EachColumnAsHandComputed)
{
    const NomiAgenti agenti = {{1, QStringLiteral("MARIO VERDI")}, {2, QStringLiteral("LUCA NERI")}};
    const dati::RegistroEsportato ddt{12, QStringLiteral("DDT"), "DDT"};
    const dati::RegistroEsportato immediata{3, QStringLiteral("FATTURE_IMM"), "FATT. IMM."};
    const dati::RegistroEsportato nota{8, QStringLiteral("NOTE_CREDITO"), "NOTA CREDITO"};
    const dati::RegistroEsportato deposito{14, QStringLiteral("DDT_1"), "DDT_FS"};
    const struct {
        const char* caso;
        const dati::RegistroEsportato& registro;
        REC_DOCUMENTO documento;
        REC_DETTAGLIO riga;
        const char* attesa;
    } casi[] = {
        {"an invoiced transport document: 10 + 3 gifts - 2 returned, 5,00 less 10 % and 5 %", ddt,
         documento("20/01/2026", 1, "02222222222", "02222222222", 2, 1, "10/03/2026"),
         riga("BIONDA-33", 10, 3, 2, 5, 10, 5),
         "20/01/2026;BIONDA-33;11,000;0,330;12,0;02222222222;12;1;DDT;IT;4,27500;8,000;3,000;"
         "OSTERIA DEL PONTE DI BIANCHI LUCA;LUCA NERI;1;10/03/2026;;;;;;\r\n"},
        {"a deposit's transport document not invoiced yet", deposito,
         documento("15/09/2026", 4, "03333333333", "03333333333", 1), riga("ROSSA-33", 12, 0, 0, 2.5),
         "15/09/2026;ROSSA-33;12,000;0,330;12,0;03333333333;14;4;DDT_FS;IT;2,50000;12,000;0,000;"
         "OSTERIA DEL PONTE DI BIANCHI LUCA;MARIO VERDI; ;;;;;;\r\n"},
        {"an invoice shows no linked number, whatever the field holds", immediata,
         documento("11/03/2026", 7, "02222222222", "", 0, 5, "12/03/2026"), riga("FUSTO-20", 1, 0, 0, 60),
         "11/03/2026;FUSTO-20;1,000;0,330;12,0;02222222222;3;7;FATT. IMM.;IT;60,00000;1,000;0,000;"
         "OSTERIA DEL PONTE DI BIANCHI LUCA; ; ;;;;;;\r\n"},
        {"a private customer by fiscal code; an agent not in the table", immediata,
         documento("01/04/2026", 8, "", "RSSMRA80A01L219K", 9), riga("BIONDA-33", 6, 0, 0, 2),
         "01/04/2026;BIONDA-33;6,000;0,330;12,0;RSSMRA80A01L219K;3;8;FATT. IMM.;IT;2,00000;6,000;0,000;"
         "OSTERIA DEL PONTE DI BIANCHI LUCA; ; ;;;;;;\r\n"},
        {"a VAT number of 20 characters gives its first 16", immediata,
         documento("01/04/2026", 9, "DE12345678901234567X", "", 1), riga("BIONDA-33", 1, 0, 0, 2),
         "01/04/2026;BIONDA-33;1,000;0,330;12,0;DE12345678901234;3;9;FATT. IMM.;IT;2,00000;1,000;0,000;"
         "OSTERIA DEL PONTE DI BIANCHI LUCA;MARIO VERDI; ;;;;;;\r\n"},
        {"a credit note with positive quantities; discounts below the threshold leave the price", nota,
         documento("20/02/2026", 1, "01111111111", "01111111111", 1), riga("BIONDA-33", 5, 1, 0, 2, 0.00004, 0.00005),
         "20/02/2026;BIONDA-33;6,000;0,330;12,0;01111111111;8;1;NOTA CREDITO;IT;2,00000;5,000;1,000;"
         "OSTERIA DEL PONTE DI BIANCHI LUCA;MARIO VERDI; ;;;;;;\r\n"},
        {"returns beyond the units: negative as written", immediata,
         documento("01/04/2026", 10, "01111111111", "", 0), riga("BIONDA-33", 2, 0, 3, 2),
         "01/04/2026;BIONDA-33;-1,000;0,330;12,0;01111111111;3;10;FATT. IMM.;IT;2,00000;-1,000;0,000;"
         "OSTERIA DEL PONTE DI BIANCHI LUCA; ; ;;;;;;\r\n"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        FileCsv csv;
        dati::RIGA_VENDITA_CSV(c.registro, c.documento, c.riga, agenti, csv);
        EXPECT_EQ(righe(csv), QByteArray(c.attesa));
    }
}

// A receipt: the takings net of VAT and the amount taken on its first line
// only; one without lines is one row of the amount taken.
TEST(RigheScontrinoCsv, TheTakingsOnTheFirstLineOnly)
{
    REC_DOCUMENTO scontrino = ::documento(1, 1, giorno("15/03/2026"));
    scontrino.SCADENZA_RATA_2 = 22;
    scontrino.SCADENZA_RATA_4 = 122;
    std::vector<REC_DETTAGLIO> linee = {riga("BIONDA-33", 20, 0, 0, 2.5), riga("ROSSA-33", 10, 0, 1, 2.5),
                                        riga("ROSSASTRA-50", 5, 2, 0, 5)};
    FileCsv tre;
    dati::RIGHE_SCONTRINO_CSV(scontrino, linee, tre);
    EXPECT_EQ(righe(tre), QByteArray("15/03/2026;BIONDA-33;20,000;0,330;12,0;;15;;SCONTRINO;;100,00;20,000;;"
                                     "TOTALE INCASSO: 122,00;;;;;;;;;;;;\r\n"
                                     "15/03/2026;ROSSA-33;9,000;0,330;12,0;;15;;SCONTRINO;; ;9,000;; ;;;;;;;;;;;;\r\n"
                                     "15/03/2026;ROSSASTRA-50;5,000;0,330;12,0;;15;;SCONTRINO;; ;5,000;; ;;;;;;;;;;;;\r\n"));

    scontrino.DATA = giorno("20/12/2026");
    scontrino.SCADENZA_RATA_2 = 10;
    scontrino.SCADENZA_RATA_4 = 55;
    FileCsv vuoto;
    dati::RIGHE_SCONTRINO_CSV(scontrino, {}, vuoto);
    EXPECT_EQ(righe(vuoto),
              QByteArray("20/12/2026;;;;;;15;;SCONTRINO;;55,00;1;;TOTALE INCASSO: 55,00;;;;;;;;;;;;\r\n"));
}

TEST(IntestazioneVenditeCsv, TheFourLeadingLines)
{
    FileCsv csv;
    dati::INTESTAZIONE_VENDITE_CSV({giorno("01/02/2026"), giorno("31/03/2026"), 2026, 2026}, csv);
    EXPECT_EQ(righe(csv), QByteArray(";;;Periodo dal 01/02/2026 al 31/03/2026" + QByteArray(32, ';') + "\r\n"
                                     + QByteArray(51, ';') + " \r\n"
                                     "Data;Prodotto;Quantit\xe0;Volume unit.;\xb0Plato;Cliente;Tipo;N.Doc.;Doc.;Paese;"
                                     "Pr.Un.Scontato;Q.fatturata;Q.Omaggi;Titolare;Agente;N.Fatt.;Data Fatt.;;;;;;;;;;;;;\r\n"
                                     " " + QByteArray(34, ';') + "\r\n"));
}

QString csvVendite()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("EXP_DATI_VENDITE.CSV"));
}

class EsportaVendite : public testing::Test {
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

// A run from the menu: the period typed, CONFERMA pressed; whether the file was
// offered. `dopo` looks at the form after it.
bool daMenu(const QString& dal, const QString& al, const std::function<void(TFEXP_CSV_VENDITE&)>& dopo = {})
{
    bool offerto = false;
    DialogScript script;
    useFromMenu<TFEXP_CSV_VENDITE>(script, ESPORTA_VENDITE, [&](TFEXP_CSV_VENDITE& f) {
        f.DALLADATA->setText(dal);
        f.ALLADATA->setText(al);
        f.BCONF->setFocus();
        click(f.BCONF);
        offerto = f.BAPRI->isVisible();
        if (dopo)
            dopo(f);
    });
    return offerto;
}

// The columns "Tipo" and "N.Doc." of each row after the four leading lines,
// "<code>/<number>".
QStringList documentiEsportati()
{
    QStringList documenti;
    const QList<QByteArray> linee = csvLines(csvVendite());
    for (qsizetype i = 4; i < linee.size(); ++i) {
        const QList<QByteArray> campi = linee[i].split(';');
        documenti << QString::fromLatin1(campi.value(6) + '/' + campi.value(7));
    }
    return documenti;
}

// Two years: the registers in reading order year after year, the deposits'
// after the seat's (FATTURE_ACC_<code> before DDT_<code>, the shop and van
// sales first), the receipts last; the deferred invoices, the transfers of
// causal 2 and the immediate invoice of causal 1 never there. The deposit list
// is rebuilt, so a fresh temporary folder misses no deposit. No data file changes.
TEST_F(EsportaVendite, EveryRegisterInReadingOrderWithTheDepositsOfAFreshTemporaryFolder)
{
    ASSERT_FALSE(QFile::exists(files::joinPath(CARTELLA_TEMP, QStringLiteral("MAGAZZINI.TAB"))));
    const auto prima = dataFiles(CARTELLA_BASE);
    ASSERT_TRUE(daMenu(QStringLiteral("01/01/2025"), QStringLiteral("31/12/2026")));
    // a row a line: "<code>/<number>"
    EXPECT_EQ(documentiEsportati(),
              (QStringList{// 2025: the seat's registers, then FATTURE_ACC_10000, _20000, _1 (two lines), the receipt
                           "3/1", "4/1", "4/1", "5/1", "8/1", "8/2", "11/1", "11/1", "12/1", "13/1", "6/1", "6/1",
                           "6/1", "6/1", "15/",
                           // 2026: no IMM 2 (causal 1), no DDT 3 (causal 2); FATTURE_ACC_10000 n. 12, _20000,
                           // _1, then DDT_1; the receipt of three lines and the one without lines
                           "3/1", "4/1", "4/1", "5/1", "5/1", "5/2", "8/1", "8/2", "11/1", "11/1", "11/2", "11/2",
                           "12/1", "12/2", "12/4", "13/1", "13/2", "6/12", "6/1", "6/1", "14/1", "15/", "15/", "15/",
                           "15/"}));
    EXPECT_EQ(dataFiles(CARTELLA_BASE), prima) << "an export writes no data file";

    // the deferred invoices' registers are never read: damaged, they stop
    // nothing; and a deposit list another form left with one deposit only
    // is rebuilt, so every deposit is there again
    const QByteArray attesa = readBytes(csvVendite());
    files::writeRecords(files::joinPath(CARTELLA_TEMP, QStringLiteral("MAGAZZINI.TAB")),
                        std::vector<REC_DITTA>{ditta(2, QStringLiteral("DEPOSITO CUNEO"), [](REC_DITTA& r) { r.INTER1 = 2; })});
    for (const char* registro : {"FATTURE_XAB/REGISTRO.DAT", "FATTURE_DDT/REGISTRO.DAT", "FATTURE_DDT/1.DTT"})
        QFile(files::joinPath(registri::cartellaAnno(2026), QLatin1String(registro))).resize(100);
    MessageScript messaggi; // a box would fail the test
    ASSERT_TRUE(daMenu(QStringLiteral("01/01/2025"), QStringLiteral("31/12/2026")));
    EXPECT_EQ(readBytes(csvVendite()), attesa);
}

// One month: only the documents dated in it, both days included; an invoiced
// transport document with its invoice, the other without.
TEST_F(EsportaVendite, OnlyThePeriodWithTheInvoiceOfATransportDocument)
{
    ASSERT_TRUE(daMenu(QStringLiteral("20/01/2026"), QStringLiteral("25/02/2026")));
    const QList<QByteArray> linee = csvLines(csvVendite());
    ASSERT_EQ(linee.size(), 7);
    EXPECT_EQ(linee[0], ";;;Periodo dal 20/01/2026 al 25/02/2026" + QByteArray(32, ';'));
    EXPECT_EQ(linee[4], "20/02/2026;BIONDA-33;5,000;0,330;12,0;01111111111;8;1;NOTA CREDITO;IT;2,00000;5,000;0,000;"
                        "BAR CENTRALE ;MARIO VERDI; ;;;;;;");
    EXPECT_EQ(linee[5], "20/01/2026;BIONDA-33;11,000;0,330;12,0;02222222222;12;1;DDT;IT;4,27500;8,000;3,000;"
                        "OSTERIA DEL PONTE DI BIANCHI LUCA;LUCA NERI;1;10/03/2026;;;;;;");
    EXPECT_EQ(linee[6], "25/02/2026;FUSTO-20;3,000;20,000;12,0;02222222222;12;2;DDT;IT;55,00000;3,000;0,000;"
                        "OSTERIA DEL PONTE DI BIANCHI LUCA;LUCA NERI;1;10/03/2026;;;;;;");
}

// The form: its caption, the file named, the default period; the file offered
// after a run and not opened by itself, opened by "apri il file", which then
// withdraws it.
TEST_F(EsportaVendite, TheFileIsOfferedAndOpenedOnlyOnRequest)
{
    QStringList aperti;
    const auto prima = shell::setOpenHook([&](const QString& percorso) {
        aperti << percorso;
        return true;
    });
    DialogScript script;
    useFromMenu<TFEXP_CSV_VENDITE>(script, ESPORTA_VENDITE, [&](TFEXP_CSV_VENDITE& f) {
        const QDate oggi = QDate::currentDate();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Esporta i dati delle vendite"));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("I dati verranno esportati nel file: ") + csvVendite());
        EXPECT_EQ(f.DALLADATA->text(), QStringLiteral("01/01/%1").arg(oggi.year()));
        EXPECT_EQ(f.ALLADATA->dayCount(), files::dayCountFromDate(oggi));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        EXPECT_FALSE(f.BAPRI->isVisible());
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("ALLADATA"));

        f.DALLADATA->setText(QStringLiteral("01/03/2026"));
        f.ALLADATA->setText(QStringLiteral("31/03/2026"));
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_TRUE(f.BAPRI->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        EXPECT_TRUE(aperti.isEmpty());
        EXPECT_TRUE(QFile::exists(csvVendite()));

        click(f.BAPRI);
        EXPECT_FALSE(f.BAPRI->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
    });
    shell::setOpenHook(prima);
    EXPECT_EQ(aperti, QStringList{csvVendite()});
}

// An unreadable or reversed period, or one reaching a year the program keeps no
// folder for, runs nothing and says nothing: the focus goes back to the start
// date. A period across years is fine.
TEST_F(EsportaVendite, APeriodThatDoesNotReadOrWithoutAYearFolderRunsNothing)
{
    const struct {
        const char* dal;
        const char* al;
    } casi[] = {{"31/03/2026", "01/01/2026"},
                {"01/01/2040", "31/01/2040"},
                {"01/12/2037", "31/01/2038"},
                {"  /  /    ", "31/01/2026"},
                {"01/01/2026", "31/02/2026"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.dal);
        MessageScript messaggi; // a box would fail the test
        EXPECT_FALSE(daMenu(QString::fromLatin1(c.dal), QString::fromLatin1(c.al), [](TFEXP_CSV_VENDITE& f) {
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        }));
        EXPECT_TRUE(messaggi.texts().isEmpty());
        EXPECT_FALSE(QFile::exists(csvVendite()));
    }
}

// A damaged register or lines file, the seat's, a deposit's or the receipts',
// stops the run with the error box naming it; no file is offered and none is
// written.
TEST_F(EsportaVendite, ADamagedFileStopsTheRunNamingIt)
{
    const QString anno = registri::cartellaAnno(2026);
    const QString casi[] = {files::joinPath(anno, QStringLiteral("DDT/REGISTRO.DAT")),
                            files::joinPath(anno, QStringLiteral("NOTE_CONS/2.DTT")),
                            files::joinPath(anno, QStringLiteral("DDT_1/1.DTT")),
                            files::joinPath(anno, QStringLiteral("SCONTRINI/REGISTRO.DAT")),
                            files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("AGENTI.TAB"))};
    for (const QString& file : casi) {
        SCOPED_TRACE(file.toStdString());
        writeRecordFiles(fixturePath(QStringLiteral("fatture_ricerche.txt")), CARTELLA_BASE);
        QFile::remove(csvVendite());
        QFile(file).resize(100);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        EXPECT_FALSE(daMenu(QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026")));
        ASSERT_EQ(messaggi.texts().size(), 1);
        EXPECT_TRUE(messaggi.texts().front().contains(QFileInfo(file).fileName())) << messaggi.texts().front().toStdString();
        EXPECT_FALSE(QFile::exists(csvVendite()));
    }
}

// FEXP_CSV_VENDITE <from> <to>: EXP_DATI_VENDITE.CSV.
GoldenOutputs esportaVenditeGolden(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    daMenu(parole.value(0), parole.value(1));
    ui::destroyForms();
    return {{QStringLiteral("EXP_DATI_VENDITE.CSV"), readBytes(csvVendite())}};
}

} // namespace test_esporta_vendite
