// The revenue summary per account, from the menu "Riepilogo ricavi per Piano
// dei Conti": the amounts a sales line and a takings add, the accounts in the
// order the lines post them and the takings' after them, a year and a period
// across two years over tests/fixtures/riepilogo_ricavi.txt, the periods
// refused before anything is written, a damaged register. The CSV and the
// printout are golden cases (RiepilogoContiGoldenTest.cpp).

#include "reports/UFAT_RIEP_PIANO_CONTI.h"
#include "reports/UFORMS_REPORTS.h"

#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_STATO.h"
#include "core/URECORD.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/Records.h"
#include "tests/support/RiepiloghiConti.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace test_riepilogo_conti {

constexpr int RIEPILOGO_RICAVI = 300; // "Riepilogo ricavi per Piano dei Conti"
const QString CAPTION = QStringLiteral("Riepilogo ricavi per Piano dei Conti");
const QDateTime MOMENTO(QDate(2025, 3, 3), QTime(18, 45, 0));

constexpr auto& righe = righeRiepilogoConti;

std::vector<REC_DOCUMENTO> riepilogoDaMenu(const QString& dal, const QString& al, int anteprime = 1)
{
    return riepilogoContiDaMenu<TFFAT_RIEP_PIANO_CONTI>(RIEPILOGO_RICAVI, CAPTION, dal, al, anteprime);
}

// FFAT_RIEP_PIANO_CONTI <dal> <al>. Outputs: RIEP_PIANO_CONTI.CSV, and
// report.txt, the rows found drawn as the preview draws them at a fixed moment.
GoldenOutputs riepilogoGolden(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    return usciteRiepilogoConti(riepilogoDaMenu(parole.value(0), parole.value(1)), CAPTION, MOMENTO);
}

class RiepilogoRicavi : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_REPORTS();
        writeRecordFiles(fixturePath(QStringLiteral("riepilogo_ricavi.txt")), CARTELLA_BASE);
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

TEST_F(RiepilogoRicavi, ASalesLineAddsItsRoundedTaxableAndVatOrNothing)
{
    struct Caso {
        const char* nome;
        double quantita, reso, omaggi;
        std::int32_t ivaOmaggi;
        double prezzo, sconto1, sconto2, aliquota;
        bool nota;
        std::optional<std::pair<double, double>> attesi;
    };
    const Caso casi[] = {
        {"10 at 1,23456 less 10 % and 10 %: net price 0,99999", 10, 0, 0, 0, 1.23456, 10, 10, 22, false,
         std::pair{10.0, 2.2}},
        {"the returned quantity comes off", 5, 2, 0, 0, 3, 0, 0, 10, false, std::pair{9.0, 0.9}},
        {"quantity 2 returned 2 with 1 gift bearing VAT at 5,00", 2, 2, 1, 1, 5, 0, 0, 22, false,
         std::pair{0.0, 1.1}},
        {"quantity 2 returned 3 without gifts is skipped", 2, 3, 0, 0, 5, 0, 0, 22, false, std::nullopt},
        {"more returned than sold beside a gift with VAT posts a negative taxable", 2, 3, 1, 1, 5, 0, 0, 22, false,
         std::pair{-5.0, 0.0}},
        {"gifts without VAT alone do not count", 0, 0, 3, 0, 5, 0, 0, 22, false, std::nullopt},
        {"a zero rate gives no VAT", 1, 0, 0, 0, 10, 0, 0, 0, false, std::pair{10.0, 0.0}},
        {"a credit note negated", 1, 0, 1, 1, 50, 0, 0, 22, true, std::pair{-50.0, -22.0}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        REC_DETTAGLIO r = dettaglio(1, "IPA33", c.quantita);
        r.RESO = c.reso;
        r.OMAGGI = c.omaggi;
        r.IVA_OMAGGI = c.ivaOmaggi;
        r.PREZZO = c.prezzo;
        r.SCONTO1 = c.sconto1;
        r.SCONTO2 = c.sconto2;
        r.ALIQUOTA_IVA = c.aliquota;
        r.CONTO_VENDITE = 100.0003;
        r.CONTO_ACQUISTI = 3.0002;
        const std::optional<dati::ImportiConto> importi = dati::IMPORTI_RIGA_RICAVO(r, c.nota);
        ASSERT_EQ(importi.has_value(), c.attesi.has_value());
        if (!importi)
            continue;
        EXPECT_DOUBLE_EQ(importi->conto, 100.0003) << "the sales account, not the purchase one";
        EXPECT_DOUBLE_EQ(importi->imponibile, c.attesi->first);
        EXPECT_DOUBLE_EQ(importi->iva, c.attesi->second);
    }
}

TEST_F(RiepilogoRicavi, TakingsSplitTheirAmountAtTheRateWithoutRounding)
{
    struct Caso {
        double importo, aliquota, imponibile, iva;
    };
    const Caso casi[] = {
        {122, 22, 100, 22},
        {55, 10, 50, 5},
        {122, 21.999, 100, 22},                   // the rate rounded to 2 decimals
        {100, 22, 100 / 1.22, 100 - 100 / 1.22},  // 81,967213... not rounded
        {50, 0, 50, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.importo);
        REC_DOCUMENTO incasso = dati::nuovo<REC_DOCUMENTO>();
        incasso.SCADENZA_RATA_1 = 90.0001;
        incasso.SCADENZA_RATA_2 = c.aliquota;
        incasso.SCADENZA_RATA_4 = c.importo;
        const dati::ImportiConto importi = dati::IMPORTI_INCASSO(incasso);
        EXPECT_DOUBLE_EQ(importi.conto, 90.0001);
        EXPECT_NEAR(importi.imponibile, c.imponibile, 1e-9);
        EXPECT_NEAR(importi.iva, c.iva, 1e-9);
    }
}

// A line goes to the first row within 0,00009 of its account in the rows'
// order, as a scan of the rows finds it, however often the account was met
// before: a new row standing before that one takes it from then on.
TEST_F(RiepilogoRicavi, ALineGoesToTheFirstRowWithinReachOfItsAccount)
{
    dati::RiepilogoConti r(dati::CONTI_DEL_PIANO(QStringLiteral("CAT_RICAVI.TAB")));
    r.registraRiga({100.00008, 1, 0});
    r.registraRiga({100.0000, 2, 0});  // within reach of 100,00008: the same row
    r.registraRiga({99.99992, 4, 0});  // 0,00016 from it: a row of its own, before
    r.registraRiga({100.0000, 8, 0});  // now within reach of the row before first
    r.registraInCoda({100.00008, 16, 0.5});
    EXPECT_EQ(righe(r.righe()), (QStringList{"99.99992: 12.00 / 0.00 ", "100.00008: 19.00 / 0.50 "}));
}

// The accounts as the lines post them: 100,0003, 100,0001, 200,0002 come out in
// code order; a code the revenue table lacks gets no description, not the one
// of the row made before it; the takings' own account after every other row.
TEST_F(RiepilogoRicavi, AYearsAccountsStandInCodeOrderWithTheTakingsAccountAfter)
{
    const QStringList attese = {
        "0.00000: 20.00 / 4.40 NON INDICATO",
        "100.00010: 1190.00 / 259.60 Vendita birra in fusto",
        "100.00030: 20.00 / 5.50 Vendita birra in bottiglia",
        "150.00050: 30.00 / 3.00 ",
        "200.00020: 80.00 / 17.60 Vendite di gadget e accessori",
        "90.00010: 100.00 / 22.00 Corrispettivi del negozio",
    };
    const std::map<QString, QByteArray> prima = dataFiles(cartella.path());
    const std::vector<REC_DOCUMENTO> trovate = riepilogoDaMenu(QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
    EXPECT_EQ(righe(trovate), attese);
    const std::vector<REC_DOCUMENTO> scritte = files::readRecords<REC_DOCUMENTO>(PERCORSO_DOCUMENTI_RIEP_PIANO_CONTI());
    EXPECT_EQ(righe(scritte), attese);
    ASSERT_EQ(scritte.size(), attese.size());
    EXPECT_EQ(scritte[0].RAGIONE_SOCIALE.bytes(), std::string("NON INDICATO").append(68, ' '));
    EXPECT_EQ(scritte[3].RAGIONE_SOCIALE.bytes(), std::string(80, ' ')) << "no description of another account";
    EXPECT_EQ(dataFiles(cartella.path()), prima) << "the summary only reads the data";
}

TEST_F(RiepilogoRicavi, APeriodAcrossTwoYearsReadsBothYearsRegistersAndTakings)
{
    const QStringList attese = {
        "100.00030: 10.00 / 2.20 Vendita birra in bottiglia",
        "250.00010: 200.00 / 44.00 Altri ricavi",
        "90.00010: 50.00 / 5.00 Corrispettivi del negozio",
    };
    EXPECT_EQ(righe(riepilogoDaMenu(QStringLiteral("01/12/2024"), QStringLiteral("31/01/2025"))), attese)
        << "December 2024 and January 2025, November and February left out; the takings' account after the lines'";
    EXPECT_EQ(csvRows(PERCORSO_RIEP_PIANO_CONTI_CSV()),
              (QList<QByteArray>{"100,00030;10,00;2,20;12,20;Vendita birra in bottiglia",
                                 "250,00010;200,00;44,00;244,00;Altri ricavi",
                                 "90,00010;50,00;5,00;55,00;Corrispettivi del negozio"}));
}

// A period the program cannot sum: unreadable, reversed, or reaching a year it
// keeps no folder for (another year's folder would stay in force). The focus
// goes back to the start date, nothing is written and no preview opens.
TEST_F(RiepilogoRicavi, APeriodThatCannotBeSummedBuildsNothing)
{
    const std::pair<const char*, const char*> periodi[] = {
        {"31/01/2024", "01/01/2024"},
        {"31/02/2024", "01/03/2024"},
        {"01/12/2037", "31/01/2038"},
        {"01/01/2040", "31/01/2040"},
        {"01/12/2000", "31/01/2001"},
    };
    for (const auto& [dal, al] : periodi) {
        SCOPED_TRACE(dal);
        EXPECT_TRUE(riepilogoDaMenu(QLatin1String(dal), QLatin1String(al), 0).empty());
        EXPECT_FALSE(QFile::exists(PERCORSO_DOCUMENTI_RIEP_PIANO_CONTI()));
        EXPECT_FALSE(QFile::exists(PERCORSO_RIEP_PIANO_CONTI_CSV()));
    }
}

// A register or takings register that cannot be read ends the run with the
// runtime's error box naming it: no work file, no CSV, no preview.
TEST_F(RiepilogoRicavi, ADamagedRegisterEndsTheRunWithNothingWritten)
{
    for (const char* registro : {"2024/FATTURE_ACC_30001/REGISTRO.DAT", "2024/SCONTRINI/REGISTRO.DAT"}) {
        SCOPED_TRACE(registro);
        const TempFolder altra;
        writeRecordFiles(fixturePath(QStringLiteral("riepilogo_ricavi.txt")), CARTELLA_BASE);
        QFile file(files::joinPath(CARTELLA_BASE, QLatin1String(registro)));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("x", 1); // no longer a whole number of records
        file.close();
        MessageScript errori;
        errori.allowUnscripted();
        DialogScript script;
        useFromMenu<TFFAT_RIEP_PIANO_CONTI>(script, RIEPILOGO_RICAVI, [&](TFFAT_RIEP_PIANO_CONTI& f) {
            searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
            EXPECT_EQ(errori.count(ui::MessageKind::RuntimeError), 1);
            EXPECT_TRUE(errori.texts().value(0).contains(QStringLiteral("REGISTRO.DAT")));
            EXPECT_FALSE(f.BAPRI->isVisible());
        });
        ui::destroyForms();
        EXPECT_FALSE(QFile::exists(PERCORSO_DOCUMENTI_RIEP_PIANO_CONTI()));
        EXPECT_FALSE(QFile::exists(PERCORSO_RIEP_PIANO_CONTI_CSV()));
    }
}

} // namespace test_riepilogo_conti
