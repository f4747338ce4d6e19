// The sales VAT register in CSV: the scan of the year (the work list of the
// period in the file's order, the rate columns the whole year names) and the
// form "Registro in CSV (excel)" driven from the menu.

#include "reports/UFAT_REGISTRO_CSV.h"
#include "reports/UFORMS_REPORTS.h"
#include "reports/UKIT_REGISTRO_CSV.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace test_registro_csv {

constexpr int REGISTRO_CSV = 349; // "Registro in CSV (excel)"

double g(const char* data)
{
    return *files::parseDayCount(QString::fromLatin1(data));
}

QString percorsoCsv()
{
    return FILE_TEMP(dati::NOME_REGISTRO_CSV);
}

QString dati2024(const char* relativo)
{
    return files::joinPath(CARTELLA_BASE, QStringLiteral("2024/") + QLatin1String(relativo));
}

void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("registro_csv.txt")), CARTELLA_BASE);
}

void appendi(const QString& percorso, const QByteArray& byte)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(byte);
}

// The form from its menu action, the period confirmed, then `dopo` in it.
void registroDaMenu(const QString& dal, const QString& al, const std::function<void(TFFAT_REGISTRO_CSV&)>& dopo = {})
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    DialogScript script;
    useFromMenu<TFFAT_REGISTRO_CSV>(script, REGISTRO_CSV, [&](TFFAT_REGISTRO_CSV& f) {
        searchPeriod(f, dal, al);
        if (dopo)
            dopo(f);
    });
    ui::destroyForms();
}

// FFAT_REGISTRO_CSV <dal> <al>: REGISTRO.CSV.
GoldenOutputs registroCsvGolden(const QStringList& parole, const TempFolder&)
{
    registroDaMenu(parole.value(0), parole.value(1));
    return {{dati::NOME_REGISTRO_CSV, readBytes(percorsoCsv())}};
}

class RegistroCsv : public testing::Test {
protected:
    RegistroCsv() { semina(); }
    TempFolder dati;
};

// The work list: the invoices of the deposits' registers (10000, 20000, then
// deposit 7) and of registers 1 to 5 by date, one date's in the order read;
// the credit notes after them; the reverse-charge self-invoices, then the
// intra-EU one. The columns: the rates of the whole year as read, those of the
// self-invoices not among them.
TEST_F(RegistroCsv, TheScanListsThePeriodInTheFileOrderAndNamesTheYearsRates)
{
    ASSERT_TRUE(IMPOSTA_ANNO(g("01/04/2024")));
    const dati::ScansioneRegistroCsv s = dati::SCANSIONE_REGISTRO_CSV(g("01/04/2024"), g("30/06/2024"));
    EXPECT_EQ(s.colonne, (dati::ColonneAliquota{10, 22, 4, 5, 0}));

    QStringList voci; // "<register>/<deposit or class>/<number>"
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(FILE_TEMP(dati::NOME_DOCUMENTI_REGISTRO_CSV)))
        voci << QStringLiteral("%1/%2/%3").arg(d.TIPO_ORIGINE).arg(d.TIPO_ORIGINE == 6 || d.TIPO_ORIGINE >= 12
                                                                        ? d.DEPOSITO_ORIGINE
                                                                        : 0).arg(d.NUMERO);
    EXPECT_EQ(voci, (QStringList{"1/0/1", "6/7/1", "2/0/1", "5/0/3", "6/10000/2", "3/0/5", "7/0/4", "7/0/5",
                                 "12/3/12", "16/3/1", "14/1/2"}));
    ASSERT_EQ(s.documenti.size(), std::size_t(voci.size()));
    EXPECT_DOUBLE_EQ(s.documenti[1].totali.totale, 172) << "each document kept with its totals";
    EXPECT_DOUBLE_EQ(s.documenti[8].totali.IMPONIBILE_DETRAIBILE[1], 0) << "a self-invoice valued whole, as a sale";
}

// A period with no document: the header still names the year's rates; then
// the line of 83 ";" and a totals line of 0,00 with empty columns.
TEST_F(RegistroCsv, AnEmptyPeriodGivesTheHeaderTheSeparatorAndZeroTotals)
{
    registroDaMenu(QStringLiteral("01/08/2024"), QStringLiteral("31/08/2024"), [](TFFAT_REGISTRO_CSV& f) {
        EXPECT_TRUE(f.BAPRI->isVisible());
        EXPECT_EQ(f.lfile->text(), QStringLiteral("Verrà salvata nel file: ") + percorsoCsv());
    });
    EXPECT_EQ(csvLines(percorsoCsv()),
              (QList<QByteArray>{
                  "N. doc.;Data doc.;Titolare;Totale;Imp. 10,00%;IVA 10,00%;Imp. 22,00%;IVA 22,00%;Imp. 4,00%;"
                  "IVA 4,00%;Imp. 5,00%;IVA 5,00%;Imp. 0,00%;IVA 0,00%;Split payment;Imp. esente;Art. esente;",
                  QByteArray(83, ';'),
                  ";;Totali vendite dal 01/08/2024 al 31/08/2024;0,00;;;;;;;;;;;;;",
              }));
}

// A period across two years, in a year the program keeps no folder for, or
// ending before it starts: the focus back on the start date, no message, no
// file written, the year folder as it was.
TEST_F(RegistroCsv, ABadPeriodRunsNothing)
{
    ASSERT_TRUE(IMPOSTA_ANNO(g("01/01/2024")));
    const QString anno = CARTELLA_ANNO;
    const auto prima = dataFiles(CARTELLA_BASE);
    for (const auto& [dal, al] : {std::pair{"01/12/2024", "31/01/2025"}, std::pair{"01/01/2040", "31/03/2040"},
                                  std::pair{"30/06/2024", "01/04/2024"}}) {
        SCOPED_TRACE(dal);
        MessageScript messaggi; // any box fails
        registroDaMenu(QLatin1String(dal), QLatin1String(al), [](TFFAT_REGISTRO_CSV& f) {
            EXPECT_EQ(focusedControl(f), QStringLiteral("DADAT"));
            EXPECT_FALSE(f.BAPRI->isVisible());
        });
        EXPECT_FALSE(QFile::exists(percorsoCsv()));
        EXPECT_FALSE(QFile::exists(FILE_TEMP(dati::NOME_DOCUMENTI_REGISTRO_CSV)));
        EXPECT_EQ(CARTELLA_ANNO, anno);
        EXPECT_EQ(dataFiles(CARTELLA_BASE), prima);
    }
}

// A damaged register or lines file, even of a document after the period: the
// runtime's error box naming it. A document of six rates: the message naming
// it. No CSV either way.
TEST_F(RegistroCsv, ADamagedFileOrARefusedDocumentTellsAndWritesNoCsv)
{
    struct Caso {
        const char* nome;
        std::function<void(const TempFolder&)> guasta;
        ui::MessageKind tipo;
        const char* nominato;
    };
    const Caso casi[] = {
        {"register", [](const TempFolder&) { appendi(dati2024("FATTURE_XD/REGISTRO.DAT"), "x"); }, ui::MessageKind::RuntimeError,
         "REGISTRO.DAT"},
        {"lines", [](const TempFolder&) { appendi(dati2024("FATTURE_DDT/1.DTT"), "x"); }, ui::MessageKind::RuntimeError, "1.DTT"},
        {"six rates",
         [](const TempFolder& cartella) {
             QByteArray righe;
             for (int k = 1; k <= 6; ++k)
                 righe += QStringLiteral("ID=%1 CODICE=BIRRA QUANTITA=1 PREZZO=10 ALIQUOTA_IVA=%2\n")
                              .arg(k)
                              .arg(k + 10)
                              .toLatin1();
             const QString descrizione = cartella.file(QStringLiteral("sei.txt"));
             writeBytesFile(descrizione, "file 2024/FATTURE_XD/1.DTT REC_DETTAGLIO\n" + righe);
             writeRecordFiles(descrizione, CARTELLA_BASE);
         },
         ui::MessageKind::Information, "20/11/2024"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const TempFolder cartella; // each case on a folder of its own
        semina();
        c.guasta(cartella);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        registroDaMenu(QStringLiteral("01/04/2024"), QStringLiteral("30/06/2024"), [&](TFFAT_REGISTRO_CSV& f) {
            EXPECT_FALSE(f.BAPRI->isVisible());
        });
        ASSERT_EQ(messaggi.requests().size(), 1u);
        EXPECT_EQ(messaggi.count(c.tipo), 1);
        EXPECT_TRUE(messaggi.texts().value(0).contains(QLatin1String(c.nominato))) << messaggi.texts().value(0).toStdString();
        EXPECT_FALSE(QFile::exists(percorsoCsv()));
    }
}

// A file that could not be saved: the next confirmation writes it from the scan
// already made (a register deleted since is still in it); a key typed in a
// date scans again.
TEST_F(RegistroCsv, AFailedSaveKeepsTheScanUntilADateIsTyped)
{
    ASSERT_TRUE(QDir().mkpath(percorsoCsv())); // a folder where the file goes
    MessageScript messaggi;
    messaggi.allowUnscripted();
    registroDaMenu(QStringLiteral("01/04/2024"), QStringLiteral("30/06/2024"), [&](TFFAT_REGISTRO_CSV& f) {
        EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_TRUE(f.scansioneTenuta());
        ASSERT_TRUE(QDir(percorsoCsv()).removeRecursively());
        ASSERT_TRUE(QDir(dati2024("FATTURE_XAB")).removeRecursively());

        searchPeriod(f, QStringLiteral("01/04/2024"), QStringLiteral("30/06/2024"));
        EXPECT_TRUE(f.BAPRI->isVisible());
        EXPECT_FALSE(f.scansioneTenuta());
        EXPECT_TRUE(csvLines(percorsoCsv()).value(1).startsWith("1\\A;01/04/2024;BIRRERIA ROSSI;366,00;"));

        f.DADAT()->setFocus();
        typeKeys(f, QStringLiteral("0"));
        searchPeriod(f, QStringLiteral("01/04/2024"), QStringLiteral("30/06/2024"));
        EXPECT_TRUE(csvLines(percorsoCsv()).value(1).startsWith("1\\F;10/04/2024;ENOTECA VERDI;172,00;"));
    });
    EXPECT_EQ(messaggi.requests().size(), 1u);
}

} // namespace test_registro_csv
