// The summaries of one year's sales: per province ("Riepilogo fatturato per
// provincia") and per customer and month ("Riepilogo per cliente per mesi").
// The rows of each on tables of small registers worked out by hand (a customer
// abroad, a pack with a gift, a zero-rate invoice, credit notes, a month that
// nets to 0, the two modes, the registers met in their order), the forms run
// from the menu (the period refused, the files read and never written, a
// damaged register, a document the totals refuse) and the printouts.

#include "reports/UFAT_RIEP_CLIENTE_MESI.h"
#include "reports/UFAT_RIEP_PROVINCIA.h"
#include "reports/UFORMS_REPORTS.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_TOTALI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <string>
#include <type_traits>
#include <vector>

namespace test_riepiloghi_anno {

// The menu actions that the tests hand to useFromMenu.
// ADamagedRegisterOrARefusedDocumentStopsTheRunNamingIt also loops over both numbers to pick the
// form, so each must stay paired with its own form class.
constexpr int RIEPILOGO_PROVINCIA = 372; // "Riepilogo fatturato per provincia"
constexpr int RIEPILOGO_CLIENTE_MESI = 335; // "Riepilogo per cliente per mesi"

// A beer of 0,33 l, a keg of 20 l, a pack of six beers (its own line says 5 l:
// the composition counts), a service without volume; one deposit, code 1.
const char* const ARTICOLI = R"(
file DATI_GEN/CODIFICHE.TAB REC_ARTICOLO
ID=1 TIPO_ARTICOLO=5 CODICE=BIONDA-33 DESCRIZIONE="BIONDA 33 CL"
ID=2 TIPO_ARTICOLO=5 CODICE=FUSTO-20 DESCRIZIONE="FUSTO 20 L"
ID=3 TIPO_ARTICOLO=6 CODICE=CARTONE-6 DESCRIZIONE="CARTONE 6 BIONDE"
ID=4 TIPO_ARTICOLO=4 CODICE=TRASPORTO DESCRIZIONE="SPESE DI TRASPORTO"
file DATI_GEN/1DSC.CDF REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 VOLUME=0.33
file DATI_GEN/2DSC.CDF REC_DETTAGLIO
ID=2 CODICE=FUSTO-20 VOLUME=20
file DATI_GEN/3DSC.CDF REC_DETTAGLIO
ID=3 CODICE=CARTONE-6 VOLUME=5
file DATI_GEN/3KIT.CDF REC_ARTICOLO
ID=1 CODICE=BIONDA-33 QUANTITA=6
file DATI_GEN/4DSC.CDF REC_DETTAGLIO
ID=4 CODICE=TRASPORTO
file DATI_GEN/MAGAZZINI.TAB REC_DITTA
ID=1 INTER1=1 RAGSOC="DEPOSITO NORD"
)";

// Seeds the data folder of a test: the shared articles and the given registers become one text,
// which writeRecordFiles turns into binary record files under CARTELLA_BASE. The callers hold a
// TempFolder before they call this, since both paths used here are global.
void semina(const QString& registri)
{
    // The articles and the registers join without a separator: ARTICOLI ends with a line break and
    // each registers text opens with one, so the first "file" line stands on a line of its own.
    const QString testo = QString::fromUtf8(ARTICOLI) + registri;
    const QString percorso = files::joinPath(CARTELLA_TEMP, QStringLiteral("seme.txt"));
    writeBytesFile(percorso, testo.toUtf8());
    writeRecordFiles(percorso, CARTELLA_BASE);
    // The seed text has served once the records are written; removing it leaves nothing but the
    // record files behind from the seeding.
    QFile::remove(percorso);
}

Periodo periodo(int annoDal, int meseDal, int giornoDal, int annoAl, int meseAl, int giornoAl)
{
    // The years are passed on as given and not taken from the dates, so a caller must keep the two
    // in step: periodo(2026, 2, 1, 2026, 2, 28) gives the day counts of 1 and 28 February and the
    // years 2026 and 2026.
    return {files::dayCountFromDate(QDate(annoDal, meseDal, giornoDal)),
            files::dayCountFromDate(QDate(annoAl, meseAl, giornoAl)), annoDal, annoAl};
}

// The default period of the cases in the province table, and the period that the customer test
// hands over directly.
const Periodo ANNO_2026 = periodo(2026, 1, 1, 2026, 12, 31);

// "<key>: <litres> / <taxable> / <total>" of each row, in order.
QStringList province(const std::vector<REC_DETTAGLIO>& righe)
{
    // The summary rows borrow the fields of a document line: the key is in NATURA, the litres in
    // ALIQUOTA_IVA, the taxable amount in SCADENZA_LOTTO and the total in QUANTITA_RIF. A row
    // without a province has a blank key and so comes out as ": 20.0000 / 100.00 / 122.00". The
    // fixed decimals keep the tiny errors of summed doubles out of the comparison.
    QStringList out;
    for (const REC_DETTAGLIO& r : righe)
        out << QStringLiteral("%1: %2 / %3 / %4")
                   .arg(r.NATURA.text().trimmed())
                   .arg(r.ALIQUOTA_IVA + 0.0, 0, 'f', 4) // + 0.0: no "-0"
                   .arg(r.SCADENZA_LOTTO + 0.0, 0, 'f', 2)
                   .arg(r.QUANTITA_RIF + 0.0, 0, 'f', 2);
    return out;
}

// "<id> <name>: <month>=<value> ..." of each row, the months not 0 alone.
QStringList mesi(const std::vector<REC_DETTAGLIO>& righe)
{
    // The customer's code is read from RISERVATO_4 and his name from DESCRIZIONE, trimmed because
    // the record text may carry padding.
    QStringList out;
    for (const REC_DETTAGLIO& r : righe) {
        QString riga = QStringLiteral("%1 %2:").arg(r.RISERVATO_4).arg(r.DESCRIZIONE.text().trimmed());
        for (int mese = 1; mese <= 12; ++mese) {
            // The comparison with 0 is exact on purpose: a month that nets to a tiny remainder
            // instead of 0 would be listed, for instance as "3=0.0000", and the expected text
            // would no longer match.
            if (dati::MESE(r, mese) != 0)
                riga += QStringLiteral(" %1=%2").arg(mese).arg(dati::MESE(r, mese), 0, 'f', 4);
        }
        out << riga;
    }
    return out;
}

// Each case seeds its registers, runs RIEPILOGO_PROVINCE and compares the rows as text, order
// included. The same rows must also be found in the work file that the run leaves behind.
TEST(RiepilogoProvince, EachDocumentAddsItsLitresTaxableAndTotalToItsProvince)
{
    // The order case gives its documents dates that disagree with the expected order: the invoice
    // of CN is of 5 January, the earliest, yet CN comes last because its deposit register is read
    // after the others. TO stays first and gathers two invoices, 3.30 + 3.30 litres, one from the
    // first register and one from a deposit's, so a province met again adds to its row and does
    // not move.
    const struct {
        const char* caso;
        const char* registri;
        QStringList attese;
        // A case that leaves this out covers the whole of 2026. The last case sets February, with
        // prices of 1000, 100, 10 and 1 so that the sum tells which invoices were taken: 100 + 10
        // = 110, and 134.20 with VAT at 22 %. A wrongly included 31 January or 1 March would show
        // as 1110 or 111.
        Periodo periodo = ANNO_2026;
    } casi[] = {
        {"a customer abroad is listed under his nation, whatever his province",
         R"(
file 2026/FATTURE_XAB/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=1 NUMERO=1 DATA=10/02/2026 CODICE_DITTA=5 RAGIONE_SOCIALE="BIERHAUS"
file 2026/FATTURE_XAB/1.DTT REC_DETTAGLIO
ID=1 CODICE=FUSTO-20 QUANTITA=10 PREZZO=50 ALIQUOTA_IVA=22
file 2026/FATTURE_XAB/1.DGD REC_DATI_DOCUMENTO
PROVINCIA=MI NAZIONE=DE
)",
         {"DE: 200.0000 / 500.00 / 610.00"}},
        {"a pack of six 0,33 l sold 2 with 1 free: 3 x 1,98 litres; the gift without VAT is not valued",
         R"(
file 2026/FATTURE_IMM/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=3 NUMERO=1 DATA=10/02/2026 CODICE_DITTA=1
file 2026/FATTURE_IMM/1.DTT REC_DETTAGLIO
ID=1 CODICE=CARTONE-6 QUANTITA=2 OMAGGI=1 PREZZO=10 ALIQUOTA_IVA=22
file 2026/FATTURE_IMM/1.DGD REC_DATI_DOCUMENTO
PROVINCIA=TO NAZIONE=IT
)",
         {"TO: 5.9400 / 20.00 / 24.40"}},
        {"an invoice all at a zero rate adds to the total only",
         R"(
file 2026/FATTURE_IMM/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=3 NUMERO=1 DATA=10/02/2026 CODICE_DITTA=1
file 2026/FATTURE_IMM/1.DTT REC_DETTAGLIO
ID=1 CODICE=TRASPORTO QUANTITA=1 PREZZO=30 ALIQUOTA_IVA=0 CODICE_IVA=N3
file 2026/FATTURE_IMM/1.DGD REC_DATI_DOCUMENTO
PROVINCIA=TO NAZIONE=IT
)",
         {"TO: 0.0000 / 0.00 / 30.00"}},
        {"a credit note takes its litres, taxable and total off its province; returns come off the litres",
         R"(
file 2026/FATTURE_XAB/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=1 NUMERO=1 DATA=10/02/2026 CODICE_DITTA=1
file 2026/FATTURE_XAB/1.DTT REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 QUANTITA=12 RESO=2 PREZZO=2 ALIQUOTA_IVA=22
file 2026/FATTURE_XAB/1.DGD REC_DATI_DOCUMENTO
PROVINCIA=TO NAZIONE=IT
file 2026/NOTE_CREDITO/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=7 NUMERO=1 DATA=20/02/2026 CODICE_DITTA=1
ID=2 TIPO=8 NUMERO=2 DATA=21/02/2026 CODICE_DITTA=1
file 2026/NOTE_CREDITO/1.DTT REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 QUANTITA=4 PREZZO=2 ALIQUOTA_IVA=22
file 2026/NOTE_CREDITO/1.DGD REC_DATI_DOCUMENTO
PROVINCIA=TO NAZIONE=IT
file 2026/NOTE_CREDITO/2.DTT REC_DETTAGLIO
ID=1 CODICE=FUSTO-20 QUANTITA=1 PREZZO=10 ALIQUOTA_IVA=22
file 2026/NOTE_CREDITO/2.DGD REC_DATI_DOCUMENTO
PROVINCIA=TO NAZIONE=IT
)",
         // 10 x 0,33 - 4 x 0,33 - 20; 20 - 8 - 10; 24,40 - 9,76 - 12,20
         {"TO: -18.0200 / 2.00 / 2.44"}},
        {"provinces in the order met: the registers 1 to 5, the credit notes, then the deposits'",
         R"(
file 2026/FATTURE_XAB/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=1 NUMERO=1 DATA=10/02/2026 CODICE_DITTA=1
file 2026/FATTURE_XAB/1.DTT REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 QUANTITA=10 PREZZO=1 ALIQUOTA_IVA=22
file 2026/FATTURE_XAB/1.DGD REC_DATI_DOCUMENTO
PROVINCIA=TO NAZIONE=IT
file 2026/FATTURE_ACC_1/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=6 NUMERO=1 DATA=05/01/2026 CODICE_DITTA=2
file 2026/FATTURE_ACC_1/1.DTT REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 QUANTITA=10 PREZZO=1 ALIQUOTA_IVA=22
file 2026/FATTURE_ACC_1/1.DGD REC_DATI_DOCUMENTO
PROVINCIA=CN NAZIONE=IT
file 2026/NOTE_CREDITO/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=7 NUMERO=1 DATA=20/02/2026 CODICE_DITTA=3
file 2026/NOTE_CREDITO/1.DTT REC_DETTAGLIO
ID=1 CODICE=TRASPORTO QUANTITA=1 PREZZO=10 ALIQUOTA_IVA=22
file 2026/NOTE_CREDITO/1.DGD REC_DATI_DOCUMENTO
PROVINCIA=AT NAZIONE=IT
file 2026/FATTURE_DDT/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=2 NUMERO=1 DATA=11/02/2026 CODICE_DITTA=4
file 2026/FATTURE_DDT/1.DTT REC_DETTAGLIO
ID=1 CODICE=FUSTO-20 QUANTITA=1 PREZZO=100 ALIQUOTA_IVA=22
file 2026/FATTURE_ACC_10000/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=6 NUMERO=1 DATA=12/02/2026 CODICE_DITTA=1
file 2026/FATTURE_ACC_10000/1.DTT REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 QUANTITA=10 PREZZO=1 ALIQUOTA_IVA=22
file 2026/FATTURE_ACC_10000/1.DGD REC_DATI_DOCUMENTO
PROVINCIA="TO" NAZIONE=IT
)",
         // the invoice without general data shares the row of no province
         {"TO: 6.6000 / 20.00 / 24.40", ": 20.0000 / 100.00 / 122.00", "AT: 0.0000 / -10.00 / -12.20",
          "CN: 3.3000 / 10.00 / 12.20"}},
        {"the last record of the general data counts; a blank nation keeps the province",
         R"(
file 2026/FATTURE_IMM/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=3 NUMERO=1 DATA=10/02/2026 CODICE_DITTA=1
file 2026/FATTURE_IMM/1.DTT REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=22
file 2026/FATTURE_IMM/1.DGD REC_DATI_DOCUMENTO
PROVINCIA=TO NAZIONE=IT
PROVINCIA=AL
)",
         {"AL: 0.3300 / 1.00 / 1.22"}},
        {"general data whose name the disk spells in small letters count all the same",
         R"(
file 2026/FATTURE_IMM/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=3 NUMERO=1 DATA=10/02/2026 CODICE_DITTA=1
ID=2 TIPO=3 NUMERO=2 DATA=11/02/2026 CODICE_DITTA=1
file 2026/FATTURE_IMM/1.DTT REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=22
file 2026/FATTURE_IMM/2.DTT REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=22
file 2026/FATTURE_IMM/1.dgd REC_DATI_DOCUMENTO
PROVINCIA=AL NAZIONE=IT
file 2026/FATTURE_IMM/2.DGD REC_DATI_DOCUMENTO
PROVINCIA=AL NAZIONE=IT
)",
         {"AL: 0.6600 / 2.00 / 2.44"}},
        {"a code no longer an article adds its amounts and no litres; split payment leaves out the VAT",
         R"(
file 2026/FATTURE_IMM/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=3 NUMERO=1 DATA=10/02/2026 CODICE_DITTA=1 ESIGIBILITA_IVA=S
file 2026/FATTURE_IMM/1.DTT REC_DETTAGLIO
ID=1 CODICE=ROSSA-VECCHIA QUANTITA=10 PREZZO=3 ALIQUOTA_IVA=22
file 2026/FATTURE_IMM/1.DGD REC_DATI_DOCUMENTO
PROVINCIA=TO NAZIONE=IT
)",
         {"TO: 0.0000 / 30.00 / 30.00"}},
        {"only the documents of the period, both days included",
         R"(
file 2026/FATTURE_IMM/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=3 NUMERO=1 DATA=31/01/2026 CODICE_DITTA=1
ID=2 TIPO=3 NUMERO=2 DATA=01/02/2026 CODICE_DITTA=1
ID=3 TIPO=3 NUMERO=3 DATA=28/02/2026 CODICE_DITTA=1
ID=4 TIPO=3 NUMERO=4 DATA=01/03/2026 CODICE_DITTA=1
file 2026/FATTURE_IMM/1.DTT REC_DETTAGLIO
ID=1 CODICE=FUSTO-20 QUANTITA=1 PREZZO=1000 ALIQUOTA_IVA=22
file 2026/FATTURE_IMM/2.DTT REC_DETTAGLIO
ID=1 CODICE=FUSTO-20 QUANTITA=1 PREZZO=100 ALIQUOTA_IVA=22
file 2026/FATTURE_IMM/3.DTT REC_DETTAGLIO
ID=1 CODICE=FUSTO-20 QUANTITA=1 PREZZO=10 ALIQUOTA_IVA=22
file 2026/FATTURE_IMM/4.DTT REC_DETTAGLIO
ID=1 CODICE=FUSTO-20 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=22
)",
         {": 40.0000 / 110.00 / 134.20"},
         periodo(2026, 2, 1, 2026, 2, 28)},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // The folder lives for one pass of the loop, so the registers of one case cannot add to
        // the sums of the next.
        TempFolder cartella;
        semina(QString::fromUtf8(c.registri));
        const std::vector<REC_DETTAGLIO> righe = dati::RIEPILOGO_PROVINCE(c.periodo);
        EXPECT_EQ(province(righe), c.attese);
        // The returned rows and the work file are checked separately, because a run could return
        // the right rows and still save them wrongly or in another order.
        EXPECT_EQ(province(files::readRecords<REC_DETTAGLIO>(PERCORSO_RICERCA_RIEPILOGO())), c.attese);
    }
}

// The taxable amount and the total are those the document editors show
// (CALCOLA_TOTALI over the lines file, the document's collectability), summed
// over every document of each year of the shared fixture.
TEST(RiepilogoProvince, TheAmountsAreThoseTheEditorsTotal)
{
    // No expected figures are written down here: the test adds up the documents itself, straight
    // from the registers, and compares the sums with those of the summary rows.
    TempFolder cartella;
    writeRecordFiles(fixturePath(QStringLiteral("riepiloghi_vendite.txt")), CARTELLA_BASE);
    for (const int anno : {2025, 2026}) {
        SCOPED_TRACE(anno);
        double imponibile = 0;
        double totale = 0;
        int documenti = 0;
        for (const dati::Registro& r : dati::REGISTRI_FATTURE_DELLANNO()) {
            const QString registro = files::joinPath(CARTELLA_BASE, QString::number(anno) + QLatin1Char('/') + r.cartella);
            // A year need not have every register, as with a deposit that issued nothing, so a
            // folder without REGISTRO.DAT is passed over.
            if (!QFile::exists(files::joinPath(registro, QStringLiteral("REGISTRO.DAT"))))
                continue;
            for (const REC_DOCUMENTO& d :
                 files::readRecords<REC_DOCUMENTO>(files::joinPath(registro, QStringLiteral("REGISTRO.DAT")))) {
                double t = 0;
                double i = 0;
                double iva = 0;
                // CALCOLA_TOTALI fills its arguments in the order total, taxable, VAT; swapping
                // the first two would compile just as well. The lines file is named after the
                // document's ID, not its NUMERO.
                ASSERT_TRUE(CALCOLA_TOTALI(files::joinPath(registro, QString::number(d.ID) + QStringLiteral(".DTT")),
                                           d.ESIGIBILITA_IVA.text(), t, i, iva));
                // Types 7 and 8 are the credit notes, whose amounts CALCOLA_TOTALI gives without
                // regard to the type; the sign is applied here so that they reduce the sums, as
                // they do in the summary.
                const double segno = d.TIPO == 7 || d.TIPO == 8 ? -1 : 1;
                imponibile += segno * i;
                totale += segno * t;
                ++documenti;
            }
        }
        // Without this a fixture that lost its documents would compare 0 with 0 and pass.
        EXPECT_GT(documenti, 10);
        double righeImponibile = 0;
        double righeTotale = 0;
        // Adding the rows together drops the split by province, leaving the year's sums to
        // compare. The loop above takes every document in the year's registers whatever its date,
        // so the fixture must keep documents dated in the year of their folder.
        for (const REC_DETTAGLIO& r : dati::RIEPILOGO_PROVINCE(periodo(anno, 1, 1, anno, 12, 31))) {
            righeImponibile += r.SCADENZA_LOTTO;
            righeTotale += r.QUANTITA_RIF;
        }
        // A tolerance is needed because the summary adds the same amounts grouped by province, and
        // doubles added in another order can differ in their last digits.
        EXPECT_NEAR(righeImponibile, imponibile, 1e-6);
        EXPECT_NEAR(righeTotale, totale, 1e-6);
    }
}

// Both modes run on the same registers, so the difference between the two expected lists comes
// from the value asked for and from nothing else.
TEST(RiepilogoClientiMesi, EachCustomerGetsHisMonthsOnceAValueIsNotZero)
{
    // Customer 7 appears under three spellings of his name. The rows are joined by CODICE_DITTA,
    // and the name stays that of the first document met, its two parts trimmed and joined by one
    // blank: "BAR CENTRALE DI ROSSI", not "ALTRO NOME" of the later credit note. In March he buys
    // 2 x 50 and gives back 2 x 50, in litres 40 - 40.
    const char* const marzo = R"(
file 2026/FATTURE_XAB/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=1 NUMERO=1 DATA=15/03/2026 CODICE_DITTA=7 RAGIONE_SOCIALE="  BAR CENTRALE " DENOMINAZIONE_2="DI ROSSI"
ID=2 TIPO=1 NUMERO=2 DATA=16/03/2026 CODICE_DITTA=8 RAGIONE_SOCIALE="OSTERIA"
ID=3 TIPO=1 NUMERO=3 DATA=17/04/2026 CODICE_DITTA=9 RAGIONE_SOCIALE="PUB"
file 2026/FATTURE_XAB/1.DTT REC_DETTAGLIO
ID=1 CODICE=FUSTO-20 QUANTITA=2 PREZZO=50 ALIQUOTA_IVA=22
file 2026/FATTURE_XAB/2.DTT REC_DETTAGLIO
ID=1 CODICE=TRASPORTO QUANTITA=1 PREZZO=30 ALIQUOTA_IVA=0
file 2026/FATTURE_XAB/3.DTT REC_DETTAGLIO
ID=1 CODICE=TRASPORTO QUANTITA=1 PREZZO=30 ALIQUOTA_IVA=22
ID=2 CODICE=BIONDA-33 QUANTITA=0 OMAGGI=5 PREZZO=2 ALIQUOTA_IVA=22
file 2026/NOTE_CREDITO/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=7 NUMERO=1 DATA=20/03/2026 CODICE_DITTA=7 RAGIONE_SOCIALE="ALTRO NOME"
file 2026/NOTE_CREDITO/1.DTT REC_DETTAGLIO
ID=1 CODICE=FUSTO-20 QUANTITA=2 PREZZO=50 ALIQUOTA_IVA=22
file 2026/FATTURE_ACC_1/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=6 NUMERO=1 DATA=02/12/2026 CODICE_DITTA=7 RAGIONE_SOCIALE="BAR CENTRALE"
file 2026/FATTURE_ACC_1/1.DTT REC_DETTAGLIO
ID=1 CODICE=CARTONE-6 QUANTITA=1 PREZZO=12 ALIQUOTA_IVA=22
)";
    // The December litres of customer 7 are a pack of 6 x 0.33 = 1.98, and those of customer 9 the
    // five free beers, 5 x 0.33 = 1.65. In euros the same gift adds nothing and his April holds
    // the 30.00 of transport alone.
    const struct {
        const char* caso;
        dati::ValoreMesi valore;
        QStringList attese;
    } casi[] = {
        // the invoice and the credit note of March net to 0 and the customer
        // keeps his row; the deposit's invoice falls into it in December; the
        // zero-rate invoice of customer 8 has no taxable: no row; the gift
        // without VAT of customer 9 is not valued
        {"taxable amounts", dati::ValoreMesi::IMPONIBILE,
         {"7 BAR CENTRALE DI ROSSI: 12=12.0000", "9 PUB: 4=30.0000"}},
        // the services of customer 8 have no litres: no row; the gift counts
        // its litres
        {"litres", dati::ValoreMesi::LITRI, {"7 BAR CENTRALE DI ROSSI: 12=1.9800", "9 PUB: 4=1.6500"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        TempFolder cartella;
        semina(QString::fromUtf8(marzo));
        const std::vector<REC_DETTAGLIO> righe = dati::RIEPILOGO_CLIENTI_MESI(ANNO_2026, c.valore);
        EXPECT_EQ(mesi(righe), c.attese);
        EXPECT_EQ(mesi(files::readRecords<REC_DETTAGLIO>(PERCORSO_RICERCA_RIEPILOGO())), c.attese);
        // Stops the test here if no row came back, since front() on an empty vector is undefined.
        ASSERT_FALSE(righe.empty());
        EXPECT_EQ(dati::MESE(righe.front(), 3), 0) << "March nets to 0";
    }
}

// The CSV gives the litres whole and the euros with their cents: a row of
// whole euros would not add up to its own total.
TEST(RiepilogoClientiMesi, TheMonthsStandInTheirFieldsAndTheCsvInWholeLitresOrInEuroCents)
{
    // The row is built by hand, without registers or a data folder, so that the layout of the
    // months and the format of the CSV are tested apart from the sums.
    std::vector<REC_DETTAGLIO> righe(1);
    REC_DETTAGLIO& r = righe.front();
    // Clears the record first, so that the fields not set below hold no leftover values.
    AZZERA_DETTAGLIO(r);
    r.DESCRIZIONE.setText(QStringLiteral("BAR CENTRALE"));
    // Pads the name with blanks as a name read from a record file can be; the expected CSV line
    // has it without them.
    r.DESCRIZIONE.fillBlanks();
    // Each month gets a value of its own, so that two swapped months are noticed. Halves are exact
    // in binary, which lets the test compare doubles with ==, and they also show the rounding: 2.5
    // must become 3, where rounding to the even number would give 2.
    for (int mese = 1; mese <= 12; ++mese)
        dati::MESE(r, mese) = mese + 0.5;
    // the fields named for the months, January to December
    const double campi[] = {r.ALIQUOTA_IVA, r.SCADENZA_LOTTO, r.QUANTITA_RIF, r.PESO_LORDO, r.VOLUME,   r.GRADO_PLATO,
                            r.GRADO_ALCOLICO, r.OMAGGI,       r.SCONTO1,      r.SCONTO2,    r.RESO,     r.PERC_DEDUCIBILE};
    // Ties each month number to its field, 1 to ALIQUOTA_IVA and so on up to 12 to
    // PERC_DEDUCIBILE. The rows go to the work file in this layout, so code that reads the fields
    // by name and code that uses MESE must agree on it.
    for (int mese = 1; mese <= 12; ++mese)
        EXPECT_EQ(campi[mese - 1], mese + 0.5) << mese;
    // The total comes from the values before rounding: 1.5 + 2.5 + ... + 12.5 = 78 + 6 = 84. The
    // rounded litres 2 to 13 would add up to 90, so the line of whole litres need not match its
    // own total.
    const struct {
        dati::ValoreMesi valore;
        const char* riga;
    } casi[] = {
        {dati::ValoreMesi::LITRI, "BAR CENTRALE;2;3;4;5;6;7;8;9;10;11;12;13;84;\r\n"},
        {dati::ValoreMesi::IMPONIBILE,
         "BAR CENTRALE;1,50;2,50;3,50;4,50;5,50;6,50;7,50;8,50;9,50;10,50;11,50;12,50;84,00;\r\n"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(static_cast<int>(c.valore));
        FileCsv csv;
        SCRIVI_CSV_CLIENTI_MESI(righe, c.valore, csv);
        // The comparison is by bytes, so it also fixes the line ends, the semicolon after the last
        // column and the filler line below the headings.
        EXPECT_EQ(csv.bytes(), std::string("Cliente;Gen;Feb;Mar;Apr;Mag;Giu;Lug;Ago;Set;Ott;Nov;Dic;Totale;\r\n"
                                           " ;;;;;;;;;;;;;;;;;;;;;;;;\r\n")
                                   + c.riga);
    }
}

// The run of a summary from the menu.
class RiepiloghiAnno : public testing::Test {
protected:
    // The forms must be registered before a menu action can open one, so this precedes every
    // useFromMenu of the fixture's tests.
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_REPORTS();
    }
    // Runs before the fixture's members are destroyed, so the forms are gone while the folder they
    // worked in still exists.
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

// Made to serve several tests. The customer abroad has VAT at 0, so he has litres and a total but
// no taxable amount, and drops out of the monthly list in euros. The invoice of December 2025 must
// stay out of the summaries of 2026, and it gives a period across the two years something to find
// if it were not refused.
const char* const DUE_PROVINCE = R"(
file 2026/FATTURE_XAB/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=1 NUMERO=1 DATA=10/02/2026 CODICE_DITTA=1 RAGIONE_SOCIALE="BAR CENTRALE"
ID=2 TIPO=1 NUMERO=2 DATA=10/03/2026 CODICE_DITTA=2 RAGIONE_SOCIALE="BIERHAUS"
file 2026/FATTURE_XAB/1.DTT REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 QUANTITA=24 PREZZO=1.5 ALIQUOTA_IVA=22
file 2026/FATTURE_XAB/1.DGD REC_DATI_DOCUMENTO
PROVINCIA=TO NAZIONE=IT
file 2026/FATTURE_XAB/2.DTT REC_DETTAGLIO
ID=1 CODICE=FUSTO-20 QUANTITA=3 PREZZO=60 ALIQUOTA_IVA=0
file 2026/FATTURE_XAB/2.DGD REC_DATI_DOCUMENTO
PROVINCIA=EE NAZIONE=DE
file 2025/FATTURE_XAB/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=1 NUMERO=1 DATA=10/12/2025 CODICE_DITTA=1 RAGIONE_SOCIALE="BAR CENTRALE"
file 2025/FATTURE_XAB/1.DTT REC_DETTAGLIO
ID=1 CODICE=FUSTO-20 QUANTITA=1 PREZZO=60 ALIQUOTA_IVA=22
)";

TEST_F(RiepiloghiAnno, PerProvinceFromTheMenuWritesItsCsvAndWorkFileAndReadsOnly)
{
    semina(QString::fromUtf8(DUE_PROVINCE));
    // The state of the data folder before the run, compared with the state after it at the end of
    // the test.
    const auto prima = dataFiles(CARTELLA_BASE);
    DialogScript script;
    int aperte = 0;
    // The search has to open exactly one preview: the script expects one, and the counter confirms
    // that it really came up.
    useFromMenu<TFFAT_RIEP_PROVINCIA>(
        script, RIEPILOGO_PROVINCIA,
        [&](TFFAT_RIEP_PROVINCIA& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Riepilogo vendite/fatturato per provincia"));
            EXPECT_EQ(f.DALLADATA->objectName(), QStringLiteral("DADATNMC"));
            EXPECT_EQ(f.ALLADATA->objectName(), QStringLiteral("ADATNMC"));
            EXPECT_EQ(ui::captionOf(f.DALLADATA)->text(), QStringLiteral("Vendite dal"));
            EXPECT_EQ(f.LNOTA->text(),
                      QStringLiteral("Il riepilogo considera solo le fatture e note di credito già emesse."));
            EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ") + PERCORSO_RIEP_PROVINCIA_CSV());
            EXPECT_EQ(f.ALLADATA->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(f.DALLADATA->text(), QStringLiteral("01/01/") + QString::number(QDate::currentDate().year()));
            EXPECT_EQ(focusedControl(f), QStringLiteral("DADATNMC"));
            // The button stays hidden until a search has succeeded. The tests of refused periods
            // and damaged files rely on this to tell that a run produced nothing.
            EXPECT_FALSE(f.BAPRI->isVisible());
            searchPeriod(f, QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026"));
            EXPECT_TRUE(f.BAPRI->isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("DADATNMC"));
            // elenco() is the list behind the printout; it is asserted before use because the next
            // line reads its title through the pointer.
            ASSERT_TRUE(f.elenco());
            EXPECT_EQ(f.elenco()->titolo,
                      QStringLiteral("Riepilogo vendite/fatturato per provincia dal 01/01/2026 al 31/12/2026"));
        },
        {.previews = 1, .previewsOpened = &aperte});
    EXPECT_EQ(aperte, 1);
    // 24 x 0,33 = 7,92 l, 36,00 + 22 %; the keg abroad at no VAT: 60 l, 180,00
    EXPECT_EQ(readBytes(PERCORSO_RIEP_PROVINCIA_CSV()), QByteArray("Provincia;Litri;Imponibile;Ivato;\r\n"
                                                                   " ;;;;;;;;;;;;;;;;;;;;;;;;\r\n"
                                                                   "TO;8;36,00;43,92;\r\n"
                                                                   "DE;60;0,00;180,00;\r\n"));
    EXPECT_EQ(province(files::readRecords<REC_DETTAGLIO>(PERCORSO_RICERCA_RIEPILOGO())),
              (QStringList{"TO: 7.9200 / 36.00 / 43.92", "DE: 60.0000 / 0.00 / 180.00"}));
    EXPECT_EQ(dataFiles(CARTELLA_BASE), prima) << "the summary changes no data file";
}

// Both forms get each refused period. The focus must return to the first date, where the user
// corrects it, and no file may be written.
TEST_F(RiepiloghiAnno, APeriodNotInOneManagedYearRunsNothing)
{
    semina(QString::fromUtf8(DUE_PROVINCE));
    // The four ways to fail, in order: a period across two years, a year that is not managed, an
    // end before its start, and a day that does not exist. The third lies within a year that has
    // documents, so only the check of the order can stop it.
    for (const auto& [dal, al] : {std::pair{"01/12/2025", "31/01/2026"}, std::pair{"01/01/2040", "31/12/2040"},
                                  std::pair{"31/03/2026", "01/03/2026"}, std::pair{"31/02/2026", "01/03/2026"}}) {
        SCOPED_TRACE(dal);
        DialogScript script;
        useFromMenu<TFFAT_RIEP_CLIENTE_MESI>(script, RIEPILOGO_CLIENTE_MESI, [&](TFFAT_RIEP_CLIENTE_MESI& f) {
            searchPeriod(f, QLatin1String(dal), QLatin1String(al));
            EXPECT_EQ(focusedControl(f), QStringLiteral("DADATNMC"));
            EXPECT_FALSE(f.BAPRI->isVisible());
        });
        useFromMenu<TFFAT_RIEP_PROVINCIA>(script, RIEPILOGO_PROVINCIA, [&](TFFAT_RIEP_PROVINCIA& f) {
            searchPeriod(f, QLatin1String(dal), QLatin1String(al));
            EXPECT_EQ(focusedControl(f), QStringLiteral("DADATNMC"));
        });
        // One folder serves all the periods, so a file left by any earlier pass would be caught
        // here too.
        EXPECT_FALSE(QFile::exists(PERCORSO_RICERCA_RIEPILOGO()));
        EXPECT_FALSE(QFile::exists(PERCORSO_RIEP_PROVINCIA_CSV()));
        EXPECT_FALSE(QFile::exists(PERCORSO_RIEP_CLIENTE_MESE_CSV()));
    }
}

// Each case breaks one input and runs both summaries on it. A run that stops must show one message
// naming the culprit and leave neither the work file nor a CSV, so that nobody takes a partial
// result for a complete one.
TEST_F(RiepiloghiAnno, ADamagedRegisterOrARefusedDocumentStopsTheRunNamingIt)
{
    const struct {
        const char* caso;
        const char* registri; // none: those of DUE_PROVINCE
        const char* danneggiato; // a file of the data folder left no whole number of records
        ui::MessageKind tipo;
        const char* nominato;
    } casi[] = {
        {"a damaged register", nullptr, "2026/FATTURE_XAB/REGISTRO.DAT", ui::MessageKind::RuntimeError,
         "REGISTRO.DAT"},
        {"a damaged lines file", nullptr, "2026/FATTURE_XAB/1.DTT", ui::MessageKind::RuntimeError, "1.DTT"},
        {"a damaged article file", nullptr, "DATI_GEN/CODIFICHE.TAB", ui::MessageKind::RuntimeError,
         "CODIFICHE.TAB"},
        {"a sixth VAT rate",
         R"(
file 2026/FATTURE_IMM/REGISTRO.DAT REC_DOCUMENTO
ID=1 TIPO=3 NUMERO=12 DATA=15/03/2026 CODICE_DITTA=1 RAGIONE_SOCIALE="BIRRERIA CENTRALE"
file 2026/FATTURE_IMM/1.DTT REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=4
ID=2 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=5
ID=3 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=10
ID=4 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=22
ID=5 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=7
ID=6 CODICE=BIONDA-33 QUANTITA=1 PREZZO=1 ALIQUOTA_IVA=8
)",
         nullptr, ui::MessageKind::Information, "BIRRERIA CENTRALE"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // A folder for this case alone: the extra byte appended below must not carry over to the
        // next case.
        TempFolder fresca;
        // The case with six VAT rates brings its own registers and damages no file; the others
        // take the sound registers of DUE_PROVINCE and spoil one file.
        semina(QString::fromUtf8(c.registri ? c.registri : DUE_PROVINCE));
        if (c.danneggiato) {
            QFile registro(files::joinPath(CARTELLA_BASE, QLatin1String(c.danneggiato)));
            ASSERT_TRUE(registro.open(QIODevice::Append));
            // The records have a fixed size, so a single byte more leaves a file whose length is
            // not a multiple of it.
            registro.write("x", 1);
        }
        for (const int azione : {RIEPILOGO_PROVINCIA, RIEPILOGO_CLIENTE_MESI}) {
            MessageScript errori;
            // Lets messages through that were not announced to the script, so that they can be
            // counted and read afterwards.
            errori.allowUnscripted();
            DialogScript script;
            // One body for both forms. As f is deduced as a reference, the type has to be decayed
            // before it is compared, or the test would never be true.
            const auto esegui = [&](auto& f) {
                // The branch is dropped at compile time for the province form, so TIPOR is looked
                // up on the customer form alone. The damaged files are tried with litres, which
                // need the articles; the sixth rate needs the taxable amounts, because the litres
                // alone never ask for the totals.
                if constexpr (std::is_same_v<std::decay_t<decltype(f)>, TFFAT_RIEP_CLIENTE_MESI>)
                    chooseOption(*f.TIPOR, c.danneggiato ? 0 : 1); // the totals only for the taxable amounts
                searchPeriod(f, QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026"));
                // Exactly one message of the expected kind: a run that went on after the first
                // error could report the next document as well.
                EXPECT_EQ(errori.count(c.tipo), 1);
                // value(0) yields an empty text when no message came, so the check fails with a
                // readable result instead of reading past the end of the list.
                EXPECT_TRUE(errori.texts().value(0).contains(QLatin1String(c.nominato))) << errori.texts().value(0).toStdString();
                EXPECT_FALSE(f.BAPRI->isVisible());
            };
            if (azione == RIEPILOGO_PROVINCIA)
                useFromMenu<TFFAT_RIEP_PROVINCIA>(script, azione, esegui);
            else
                useFromMenu<TFFAT_RIEP_CLIENTE_MESI>(script, azione, esegui);
            EXPECT_FALSE(QFile::exists(PERCORSO_RICERCA_RIEPILOGO()));
            EXPECT_FALSE(QFile::exists(PERCORSO_RIEP_PROVINCIA_CSV()));
            EXPECT_FALSE(QFile::exists(PERCORSO_RIEP_CLIENTE_MESE_CSV()));
            // Closes the forms before the next action and before the folder of this case is
            // removed; TearDown would come too late for either.
            ui::destroyForms();
        }
    }
}

// The same registers give two rows in litres and one in euros: the 3 x 20 = 60 litres of BIERHAUS
// count, but his invoice at a zero rate has no taxable amount.
TEST_F(RiepiloghiAnno, PerMonthTheModeChosenGivesTheTitleTheRowsAndTheCsv)
{
    semina(QString::fromUtf8(DUE_PROVINCE));
    const struct {
        int modo;
        const char* titolo;
        QByteArray riga;
    } casi[] = {
        {0, "Riepilogo vendite mensili in litri per cliente dal 01/01/2026 al 31/12/2026",
         "BAR CENTRALE;0;8;0;0;0;0;0;0;0;0;0;0;8;\r\nBIERHAUS;0;0;60;0;0;0;0;0;0;0;0;0;60;\r\n"},
        {1, "Riepilogo vendite mensili in EURO per cliente dal 01/01/2026 al 31/12/2026",
         "BAR CENTRALE;0,00;36,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;36,00;\r\n"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.modo);
        DialogScript script;
        useFromMenu<TFFAT_RIEP_CLIENTE_MESI>(
            script, RIEPILOGO_CLIENTE_MESI,
            [&](TFFAT_RIEP_CLIENTE_MESI& f) {
                EXPECT_EQ(f.windowTitle(), QStringLiteral("Riepilogo vendite mensili per cliente"));
                EXPECT_EQ(f.TIPOR->title(), QStringLiteral("Riepilogo per "));
                EXPECT_EQ(f.TIPOR->itemIndex(), 0) << "litres of beer first";
                // The focus is first moved away from the opening date, otherwise its return after
                // the click would prove nothing.
                f.ALLADATA->setFocus();
                QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(2, 2));
                EXPECT_EQ(focusedControl(f), QStringLiteral("DADATNMC")) << "a click on the background";
                chooseOption(*f.TIPOR, c.modo);
                searchPeriod(f, QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026"));
                ASSERT_TRUE(f.elenco());
                EXPECT_EQ(f.elenco()->titolo, QLatin1String(c.titolo));
            },
            {.previews = 1});
        // Both modes write to the same CSV path, so it must be read before the next mode runs and
        // replaces it.
        EXPECT_EQ(readBytes(PERCORSO_RIEP_CLIENTE_MESE_CSV()),
                  QByteArray("Cliente;Gen;Feb;Mar;Apr;Mag;Giu;Lug;Ago;Set;Ott;Nov;Dic;Totale;\r\n"
                             " ;;;;;;;;;;;;;;;;;;;;;;;;\r\n")
                      + c.riga);
        // Makes the next mode start from a new form, on which the first option is selected again,
        // as checked above.
        ui::destroyForms();
    }
}

// Renders the two lists without a printer and checks what stands on the pages. The rows are set by
// hand, so no register or form is involved.
TEST(StampaRiepiloghiAnno, TheListsStandOnTheirPagesWithTheirSizes)
{
    // Sixty equal rows overflow one page, which is what lets the test check that title and
    // headings return on each page and that the totals stand on the last.
    std::vector<REC_DETTAGLIO> righe(60);
    for (std::size_t i = 0; i < righe.size(); ++i) {
        AZZERA_DETTAGLIO(righe[i]);
        righe[i].NATURA.setText(QStringLiteral("P%1").arg(i));
        righe[i].ALIQUOTA_IVA = 1.5;
        righe[i].SCADENZA_LOTTO = 1000;
        righe[i].QUANTITA_RIF = 1220;
    }
    StampaElencoStock perProvincia(ELENCO_RIEPILOGO_PROVINCE(righe, QStringLiteral("dal 01/01/2026 al 31/12/2026")));
    const report::ReportDocument p = report::render(perProvincia);
    EXPECT_EQ(p.orientation, QPageLayout::Portrait);
    ASSERT_GE(p.pageCount(), 2);
    for (const report::ReportPage& pagina : p.pages) {
        const report::TextItem* titolo =
            pagina.findText(QStringLiteral("Riepilogo vendite/fatturato per provincia dal 01/01/2026 al 31/12/2026"));
        ASSERT_TRUE(titolo);
        EXPECT_EQ(titolo->font.pointSize, 12);
        ASSERT_TRUE(pagina.findText(QStringLiteral("Imponibile €")));
        EXPECT_TRUE(pagina.findText(QStringLiteral("Imponibile €"))->font.bold);
    }
    // Each total is sixty times a row: 60 x 1000 = 60.000,00 and 60 x 1220 = 73.200,00. The litres
    // show decimals only when they have any: 1,5 on a row, 90 in the total.
    const report::ReportPage& ultima = p.pages.last();
    EXPECT_TRUE(ultima.findText(QStringLiteral("TOTALI")));
    EXPECT_TRUE(ultima.findText(QStringLiteral("90"))) << "60 x 1,5 litres, no decimals when whole";
    EXPECT_TRUE(ultima.findText(QStringLiteral("60.000,00")));
    EXPECT_TRUE(ultima.findText(QStringLiteral("73.200,00")));
    EXPECT_TRUE(p.pages.first().findText(QStringLiteral("1,5")));

    std::vector<REC_DETTAGLIO> clienti(2);
    for (REC_DETTAGLIO& r : clienti)
        AZZERA_DETTAGLIO(r);
    // The name is longer than the 80 characters printed and made of the widest letter, so it meets
    // both limits: it is cut, and its font shrinks to the smallest size. The short "BAR" keeps the
    // normal 9 points.
    clienti[0].DESCRIZIONE.setText(QString(120, QLatin1Char('M')));
    clienti[1].DESCRIZIONE.setText(QStringLiteral("BAR"));
    dati::MESE(clienti[0], 3) = 2.5;
    dati::MESE(clienti[1], 3) = 1234.4;
    // On paper even the taxable amounts are whole numbers, unlike the CSV with its cents: 2.5
    // prints as 3 and 1234.4 as 1234. The March total is rounded after adding: 2.5 + 1234.4 =
    // 1236.9, printed as 1237.
    StampaElencoStock perMese(ELENCO_CLIENTI_MESI(clienti, dati::ValoreMesi::IMPONIBILE, QStringLiteral("dal x al y")));
    const report::ReportDocument m = report::render(perMese);
    EXPECT_EQ(m.orientation, QPageLayout::Landscape);
    const report::ReportPage& pagina = m.pages.first();
    const report::TextItem* lungo = pagina.findText(QString(80, QLatin1Char('M')));
    ASSERT_TRUE(lungo) << "the first 80 characters of the name";
    EXPECT_EQ(lungo->font.pointSize, 4) << "too wide even at 4 points: drawn at 4";
    ASSERT_TRUE(pagina.findText(QStringLiteral("BAR")));
    EXPECT_EQ(pagina.findText(QStringLiteral("BAR"))->font.pointSize, 9);
    ASSERT_TRUE(pagina.findText(QStringLiteral("1234")));
    EXPECT_EQ(pagina.findText(QStringLiteral("1234"))->font.pointSize, 9);
    EXPECT_TRUE(pagina.findText(QStringLiteral("3"))) << "2,5 rounded away from zero";
    EXPECT_TRUE(pagina.findText(QStringLiteral("1237"))) << "the March total, rounded";
    EXPECT_TRUE(pagina.findText(QStringLiteral("Tot")));
    EXPECT_EQ(pagina.findText(QStringLiteral("Tot"))->font.pointSize, 10);
}

// FFAT_RIEP_PROVINCIA <from> <to>: RIEP_PROVINCIA.CSV and report.txt.
// FFAT_RIEP_CLIENTE_MESI <0 litres | 1 taxable> <from> <to>: RIEP_CLIENTE_MESE.CSV and report.txt.
GoldenOutputs riepilogoGolden(const QStringList& parole, const TempFolder&)
{
    // The golden runner is a plain function without the fixture, so it registers the forms itself
    // and destroys them below.
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    // Stays empty when the search yields no list; report.txt then comes out empty instead of the
    // runner failing.
    std::optional<report::ReportDocument> stampa;
    DialogScript script;
    // The number of words tells the two commands apart: three words are mode, from and to, two are
    // from and to alone. A missing word becomes an empty text through value().
    const bool perMese = parole.size() == 3;
    const QString dal = parole.value(perMese ? 1 : 0);
    const QString al = parole.value(perMese ? 2 : 1);
    if (perMese) {
        useFromMenu<TFFAT_RIEP_CLIENTE_MESI>(
            script, RIEPILOGO_CLIENTE_MESI,
            [&](TFFAT_RIEP_CLIENTE_MESI& f) {
                chooseOption(*f.TIPOR, parole.value(0).toInt());
                searchPeriod(f, dal, al);
                if (f.elenco()) {
                    // The list is reached through the form, so it is rendered here while the form
                    // is open; the finished document is kept in stampa and outlives it.
                    StampaElencoStock job(*f.elenco());
                    stampa = report::render(job);
                }
            },
            {.previews = 1});
    } else {
        useFromMenu<TFFAT_RIEP_PROVINCIA>(
            script, RIEPILOGO_PROVINCIA,
            [&](TFFAT_RIEP_PROVINCIA& f) {
                searchPeriod(f, dal, al);
                if (f.elenco()) {
                    StampaElencoStock job(*f.elenco());
                    stampa = report::render(job);
                }
            },
            {.previews = 1});
    }
    ui::destroyForms();
    const QString csv = perMese ? PERCORSO_RIEP_CLIENTE_MESE_CSV() : PERCORSO_RIEP_PROVINCIA_CSV();
    // The CSV goes under its bare file name, since the path lies in a temporary folder and would
    // differ from run to run.
    return {{QFileInfo(csv).fileName(), readBytes(csv)},
            {QStringLiteral("report.txt"), stampa ? dumpReport(*stampa).toUtf8() : QByteArray()}};
}

} // namespace test_riepiloghi_anno
