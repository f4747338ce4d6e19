// The purchase VAT register: which documents it lists in which order and
// section, how their amounts fill the columns, the progressive numbers and the
// totals carried from January, the register of one account, and the two forms
// as the user drives them from the menu, read back from the PDF of their
// preview and from the recording of the pages.

#include "purchases/UACQ_REGISTRO.h"
#include "purchases/UACQ_REGISTRO_PIANO_CONTI.h"
#include "purchases/UFORMS_PURCHASES.h"
#include "purchases/UKIT_REGISTRO_ACQUISTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_TOTALI.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include <map>
#include <vector>

namespace test_registro_acquisti {

// Numbers of the menu actions handed to useFromMenu: 303 is run with TFACQ_REGISTRO, 376 with
// TFACQ_REGISTRO_PIANO_CONTI, so the number and the form type must change together.
constexpr int REGISTRO_COSTI = 303;
constexpr int REGISTRO_PIANO_CONTI = 376;
// registra files documents under this year whatever date they carry, so the dates passed to it
// must lie in 2024.
constexpr int ANNO = 2024;

// The parsed day is dereferenced without a check, so the text must be a readable dd/mm/yyyy date.
// Dates meant to be refused, such as 32/01/2024, go to the form as text instead.
double g(const char* data)
{
    return *files::parseDayCount(QString::fromLatin1(data));
}

// A line of one unit at this price and rate; the deductible share 100 % unless said.
REC_DETTAGLIO riga(std::int32_t id, double aliquota, double imponibile, double deducibile = 100, double conto = 0,
                   const char* codiceIva = "")
{
    // With a quantity of 1 the price is the taxable amount: riga(1, 22, 100) gives 100 of taxable
    // and 22 of VAT. The deductible share comes before the account, so a test that sets an account
    // has to write the 100 as well.
    return dettaglio(id, QStringLiteral("SPESA"), 1, [&](REC_DETTAGLIO& r) {
        r.PREZZO = imponibile;
        r.ALIQUOTA_IVA = aliquota;
        r.PERC_DEDUCIBILE = deducibile;
        r.CONTO_ACQUISTI = conto;
        r.CODICE_IVA = QString::fromLatin1(codiceIva);
    });
}

// A supplier: its name, country and, when it has a seat file, its area.
struct Fornitore {
    std::int32_t id;
    const char* nome;
    const char* paese;
    // An empty area is not the same as 0: with 0 the constructor writes a seat file saying 0, with
    // nullopt it writes none, and the two lead to different cases for a supplier abroad.
    std::optional<std::int32_t> area;
};

// The areas follow the sections the tests expect: 0 for a supplier at home, 1 for the EU, 2 for
// outside it.
const Fornitore ROSSI{1, "BIRRIFICIO ROSSI", "IT", 0};
const Fornitore MULLER{2, "MULLER GMBH", "DE", 1};
const Fornitore SMITH{3, "SMITH LTD", "US", 2};
const Fornitore DUPONT{4, "DUPONT SARL", "FR", std::nullopt}; // no seat file

class RegistroAcquisti : public testing::Test {
protected:
    // Lays down what the calculation and the forms read besides the documents. Runs afresh for
    // each test, after the member cartella has been constructed and before the test body.
    RegistroAcquisti()
    {
        REGISTRA_FORMS_PURCHASES();
        for (const Fornitore& f : {ROSSI, MULLER, SMITH, DUPONT}) {
            // DUPONT is skipped here, which is what makes it the supplier abroad without a seat
            // file.
            if (f.area)
                files::writeRecords(PERCORSO_SEDE_LEGALE(f.id), std::vector<REC_SEDE>{sede(f.id, QString::fromLatin1(f.nome), [&](REC_SEDE& s) {
                                                                    s.AREASO = *f.area;
                                                                })});
        }
        // The company heading of the printed pages: these fields come back in the PDF as
        // "BIRRIFICIO TORVENAL SRL" and "ASTI AT - 01234567890".
        files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("TIMBRO.DAT")),
                            std::vector<REC_SEDE>{sede(1, QStringLiteral("BIRRIFICIO TORVENAL SRL"), [](REC_SEDE& s) {
                                s.LOCALI = QStringLiteral("ASTI");
                                s.PROVIN = QStringLiteral("AT");
                                s.PARIVA = QStringLiteral("01234567890");
                            })});
        // The two accounts that can be chosen in the register of one account. Their codes have
        // different numbers of decimals, so the form must show both 12,0005 and 12,5 without
        // rounding. The order matters too: the pick list test takes record 1 and expects MATERIE
        // PRIME.
        files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("CAT_COSTI.TAB")),
                            std::vector<REC_TABELLA>{tabella(1, QStringLiteral("MATERIE PRIME"), {}, {}, {12.0005}),
                                                     tabella(2, QStringLiteral("UTENZE"), {}, {}, {12.5})});
    }
    // Forms opened from the menu may still exist when a test ends, as daMenu ticks the box that
    // keeps them open; they are destroyed here, before the fixture's members go.
    void TearDown() override { ui::destroyForms(); }

    // A document registered in the register of its kind, with its lines file
    // (none: no lines file at all).
    REC_DOCUMENTO registra(std::int32_t tipo, std::int32_t numero, const char* data, const Fornitore& f,
                           std::optional<std::vector<REC_DETTAGLIO>> righe, const char* esigibilita = "I")
    {
        // The kind chooses the folder, so each kind has its own REGISTRO.DAT; kind 15 lives in
        // ACQ_DIVERSI. This local cartella hides the fixture's member of the same name.
        const QString cartella = files::joinPath(registri::cartellaAnno(ANNO), CARTELLE_ACQUISTI[tipo]);
        QDir().mkpath(cartella);
        const QString percorso = files::joinPath(cartella, QStringLiteral("REGISTRO.DAT"));
        std::vector<REC_DOCUMENTO> registro = registri::leggi<REC_DOCUMENTO>(percorso);
        // Ids run from 1 within each kind, in the order of the calls, and are independent of the
        // printed number: the first document of kind 12 and the first of kind 15 both have id 1.
        // The id names the lines file.
        const std::int32_t id = std::int32_t(registro.size()) + 1;
        registro.push_back(documento(id, numero, g(data), [&](REC_DOCUMENTO& d) {
            // Only TIPO is set; TIPO_ORIGINE, which voci and righeDi print, is left to the
            // calculation to fill in.
            d.TIPO = tipo;
            d.CODICE_DITTA = f.id;
            d.RAGIONE_SOCIALE = QString::fromLatin1(f.nome);
            d.PAESE_IVA = QString::fromLatin1(f.paese);
            d.PARTITA_IVA = QStringLiteral("0000%1").arg(f.id);
            d.ESIGIBILITA_IVA = QString::fromLatin1(esigibilita);
            // The reference is built from the number, so document 11 can be found in the PDF as
            // F11. The reference date is the registration date.
            d.RIFERIMENTO = QStringLiteral("F%1").arg(numero);
            d.DATA_RIFERIMENTO = g(data);
        }));
        // The whole register is rewritten with the new document at its end, so file order is the
        // order of the calls, even where the dates go backwards.
        files::writeRecords(percorso, registro);
        // An empty vector would still write a lines file without records; nullopt writes no file,
        // the case of a missing one.
        if (righe)
            files::writeRecords(files::joinPath(cartella, QStringLiteral("%1.DTT").arg(id)), *righe);
        return registro.back();
    }

    static QString testo(const auto& campo) { return campo.text().trimmed(); }

    // "<kind>/<number>" of each document of a work list.
    static QStringList voci(const std::vector<REC_DOCUMENTO>& documenti)
    {
        QStringList v;
        // The kind is needed beside the number because each register numbers its own documents:
        // 12/5 and 15/5 are different documents.
        for (const REC_DOCUMENTO& d : documenti)
            v << QStringLiteral("%1/%2").arg(d.TIPO_ORIGINE).arg(d.NUMERO);
        return v;
    }

    // As voci, with the progressive number after a #: "15/3#4" is document 3 of kind 15, fourth in
    // the numbering of the year.
    static QStringList righeDi(const dati::SezioneAcquisti& s)
    {
        QStringList v;
        for (const dati::RigaRegistroAcquisti& r : s.righe)
            v << QStringLiteral("%1/%2#%3").arg(r.documento.TIPO_ORIGINE).arg(r.documento.NUMERO).arg(r.progressivo);
        return v;
    }

    // The register run from the menu with the form kept open: the preview
    // printed into a PDF whose text is returned; `prima` sets the form before.
    template <class F>
    QString daMenu(int azione, const QString& dal, const QString& al, const QString& pagina = {},
                   const std::function<void(F&)>& prima = {})
    {
        const QString pdf = cartella.file(QStringLiteral("registro.pdf"));
        // A test may run the form twice. Without this, a second run that printed nothing would
        // return the text of the first run's PDF and could pass.
        QFile::remove(pdf);
        DialogScript script;
        useFromMenu<F>(script, azione, [&](F& f) {
            // Keeps the form open after the run, so that the focus can still be read from it
            // below.
            f.CLASCIAAPERTO->setChecked(true);
            // Runs before the dates are set and before the focus is moved, so `prima` finds the
            // form with the focus where it opened and can type into the first field.
            if (prima)
                prima(f);
            f.DADAT->setText(dal);
            f.ADAT->setText(al);
            f.IDAPAG->setText(pagina);
            // Moves the focus out of the fields first, as a user's click on the button would, and
            // then clicks.
            f.BCONF->setFocus();
            click(f.BCONF);
            // After a run the focus is expected back on the form's first field, ready for another:
            // the start date for the plain register, the account for the register of one account.
            EXPECT_EQ(focusedControl(f), f.objectName() == QLatin1String("FACQ_REGISTRO") ? "DADAT" : "CATEGO");
        }, {.meanwhile = [&](DialogScript& s) { previewSavedAsPdf(s, pdf); }});
        // The preview opens while the click above is still being handled, so it is driven by the
        // `meanwhile` script. If it never came up there is no file and the text is empty, which
        // makes the callers' searches for expected text fail.
        return QFile::exists(pdf) ? pdfText(pdf) : QString();
    }

    TempFolder cartella;
};

TEST_F(RegistroAcquisti, TheWorkListsHoldThePeriodByDateAndNumberAndTheEarlierDocumentsAsRead)
{
    // The calls are out of order on purpose: kind 12 holds 10 March, 15 January and 9 March in
    // that file order, so the test can tell sorting from reading order.
    registra(12, 5, "10/03/2024", ROSSI, std::vector{riga(1, 22, 100)});
    registra(12, 2, "15/01/2024", ROSSI, std::vector{riga(1, 22, 100)});
    registra(12, 6, "09/03/2024", ROSSI, std::vector{riga(1, 22, 100)}); // appended as read, out of date order
    registra(13, 1, "09/03/2024", ROSSI, std::vector{riga(1, 22, 100)});
    registra(15, 3, "10/03/2024", ROSSI, std::vector{riga(1, 22, 100)});
    registra(15, 5, "10/03/2024", ROSSI, std::vector{riga(1, 22, 100)}); // the same day and number as 12/5
    registra(15, 1, "20/01/2024", ROSSI, std::vector{riga(1, 22, 100)});
    registra(16, 7, "11/03/2024", ROSSI, std::vector{riga(1, 22, 100)});
    registra(16, 8, "01/04/2024", ROSSI, std::vector{riga(1, 22, 100)}); // after the period
    registra(11, 9, "10/03/2024", ROSSI, std::vector{riga(1, 22, 100)}); // goods-in DDTs never count

    const dati::RegistroAcquisti r = dati::CALCOLA_REGISTRO_ACQUISTI(g("01/02/2024"), g("31/03/2024"));
    // The first register read keeps its file order, so 12/6 of 9 March stays behind 12/5 of 10
    // March. Documents of the later kinds go before one with a later date, as 13/1 does, or with
    // the same date and a higher number, as 15/3 does. 15/5 ties with 12/5 on both and ends up
    // after 12/6. 16/8 and 11/9 are in neither list.
    EXPECT_EQ(voci(r.ACQ_UISTI), (QStringList{"13/1", "15/3", "12/5", "12/6", "15/5", "16/7"}));
    // Both fall before 1 February. They stay kind by kind as read, and since there are two of them
    // the period's numbering starts at 3.
    EXPECT_EQ(voci(r.ACQ_PREC), (QStringList{"12/2", "15/1"}));
    EXPECT_EQ(righeDi(r.sezioni[0]), (QStringList{"13/1#3", "15/3#4", "12/5#5", "12/6#6", "15/5#7", "16/7#8"}))
        << "the progressive numbers go on from the earlier documents";

    dati::SCRIVI_FILE_REGISTRO_ACQUISTI(r);
    // Reads the files back to check that both lists reach the disk complete and in the same order.
    EXPECT_EQ(voci(files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("ACQ_UISTI.DAT")))), voci(r.ACQ_UISTI));
    EXPECT_EQ(voci(files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("ACQ_PREC.DAT")))), voci(r.ACQ_PREC));
}

TEST_F(RegistroAcquisti, ASupplierSectionComesFromItsSeatAbroadAndFromReverseChargeAtHome)
{
    struct Caso {
        const char* cosa;
        Fornitore fornitore;
        const char* esigibilita;
        int sezione;
    };
    // The country decides first: for "IT" the area is ignored and "R" alone separates reverse
    // charge from national. Abroad, the area picks EU or extra-EU and "R" changes nothing for the
    // EU. Abroad without a seat file the supplier is treated as one at home, "R" included.
    const Caso casi[] = {
        {"national", ROSSI, "I", dati::NAZIONALI},
        {"national in reverse charge", ROSSI, "R", dati::REVERSE_CHARGE},
        {"\"IT\" whatever its seat says", {5, "ROSSI BIS", "IT", 2}, "I", dati::NAZIONALI},
        {"EU in reverse charge stays EU", MULLER, "R", dati::INTRA_CEE},
        {"outside the EU", SMITH, "I", dati::EXTRA_UE},
        {"abroad without a seat file", DUPONT, "I", dati::NAZIONALI},
        {"abroad without a seat file, reverse charge", DUPONT, "R", dati::REVERSE_CHARGE},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        // Starts each case with an empty register, so the document gets id 1 again, its 1.DTT is
        // overwritten, and the counts below concern one document.
        QFile::remove(files::joinPath(registri::cartellaAnno(ANNO), QStringLiteral("ACQ_DIVERSI/REGISTRO.DAT")));
        // Supplier 5 is not among the four of the constructor. Its seat says area 2, which would
        // mean extra-EU if the country were not looked at first.
        if (c.fornitore.id == 5)
            files::writeRecords(PERCORSO_SEDE_LEGALE(5), std::vector<REC_SEDE>{sede(5, QStringLiteral("X"), [](REC_SEDE& s) { s.AREASO = 2; })});
        registra(15, 1, "10/03/2024", c.fornitore, std::vector{riga(1, 22, 100)}, c.esigibilita);
        const dati::RegistroAcquisti r = dati::CALCOLA_REGISTRO_ACQUISTI(g("01/01/2024"), g("31/12/2024"));
        // Goes through all the sections, so a document listed in a second section as well would
        // fail the case.
        for (const dati::SezioneAcquisti& s : r.sezioni)
            EXPECT_EQ(s.righe.size(), s.sezione == c.sezione ? 1u : 0u) << s.sezione;
    }
}

TEST_F(RegistroAcquisti, AmountsFillTheRateNonDeductibleAndExemptColumns)
{
    registra(15, 1, "10/03/2024", ROSSI, std::vector{riga(1, 22, 100, 40), riga(2, 4, 50)});
    registra(16, 2, "11/03/2024", ROSSI, std::vector{riga(1, 22, 10)});
    registra(15, 3, "12/03/2024", ROSSI, std::vector{riga(1, 0, 30, 100, 0, "N2"), riga(2, 0, 20, 50, 0, "N4")});
    // Still expected as a row, with zero amounts, rather than dropped from the register.
    registra(15, 4, "13/03/2024", ROSSI, std::nullopt); // its lines file is missing

    const dati::RegistroAcquisti r = dati::CALCOLA_REGISTRO_ACQUISTI(g("01/01/2024"), g("31/12/2024"));
    const auto& righe = r.sezioni[0].righe;
    // Stops the test here if a row is missing, since the loop below indexes four of them.
    ASSERT_EQ(righe.size(), 4u);
    using I = dati::IMPORTI_REGISTRO;
    struct Atteso {
        double totale;
        std::array<double, 7> imponibile;
        std::array<double, 6> iva;
    };
    // Taxable columns 0 to 4 belong to the rates, 5 to the non-deductible share and 6 to exempt
    // amounts; VAT has the first six. Document 1: 100 at 22 % splits into 40 and 8.80 deductible,
    // 60 and 13.20 not; 50 at 4 % adds 50 and 2; together 174. Document 3: 30 on N2 is exempt in
    // full, 20 on N4 is halved, so 40 is exempt and 10 non-deductible.
    const Atteso attesi[] = {
        {174, {40, 50, 0, 0, 0, 60, 0}, {8.8, 2, 0, 0, 0, 13.2}},   // 22 % deductible for 40 %, then 4 %
        {-12.2, {-10, 0, 0, 0, 0, 0, 0}, {-2.2, 0, 0, 0, 0, 0}},     // a credit note, negative
        {50, {0, 0, 0, 0, 0, 10, 40}, {0, 0, 0, 0, 0, 0}},           // exempt less its non-deductible share
        {0, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},              // no lines file: 0 everywhere
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const I& a = righe[i].importi;
        EXPECT_NEAR(a.TOTALE, attesi[i].totale, 1e-9);
        for (std::size_t k = 0; k < 7; ++k)
            EXPECT_NEAR(a.IMPONIBILE[k], attesi[i].imponibile[k], 1e-9) << "taxable " << k;
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_NEAR(a.IVA[k], attesi[i].iva[k], 1e-9) << "VAT " << k;
    }
    EXPECT_EQ(righe[2].codiciEsenti, QStringLiteral("N2 N4"));
    // Rates take columns in the order they are met, not by size, and the credit note at 22 %
    // shares the first one. Lines at 0 % take no column; the zeros mark columns still free.
    EXPECT_EQ(r.sezioni[0].COLONNE_ALIQUOTA, (std::array<double, 5>{22, 4, 0, 0, 0}));
    // The credit note lowers the period's totals: 174 - 12.20 + 50 = 211.80 overall, and 40 - 10 =
    // 30 in the first taxable column.
    EXPECT_NEAR(r.sezioni[0].periodo.TOTALE, 174 - 12.2 + 50, 1e-9);
    EXPECT_NEAR(r.sezioni[0].periodo.IMPONIBILE[0], 30, 1e-9);
    EXPECT_TRUE(dati::AVVISO_ALIQUOTE_SENZA_COLONNA(r).isEmpty());
}

TEST_F(RegistroAcquisti, ASixthRateOfASectionIsNamedAndADocumentOfSixRatesStopsTheRegister)
{
    // Three rates in each document keep both under the limit of one document, while together they
    // bring six to the section, one more than its five columns.
    registra(15, 1, "10/03/2024", MULLER, std::vector{riga(1, 4, 10), riga(2, 5, 10), riga(3, 10, 10)});
    registra(15, 2, "11/03/2024", MULLER, std::vector{riga(1, 22, 10), riga(2, 21, 10), riga(3, 19, 100)});
    const dati::RegistroAcquisti r = dati::CALCOLA_REGISTRO_ACQUISTI(g("01/01/2024"), g("31/12/2024"));
    const dati::SezioneAcquisti& ue = r.sezioni[dati::INTRA_CEE];
    EXPECT_EQ(ue.COLONNE_ALIQUOTA, (std::array<double, 5>{4, 5, 10, 22, 21}));
    // Columns go to 4, 5, 10, 22 and 21, in the order met, so 19 is the one left over.
    ASSERT_EQ(ue.senzaColonna.size(), 1u);
    EXPECT_DOUBLE_EQ(ue.senzaColonna[0].aliquota, 19);
    // The row's total is 143.30 although 119 of it appears in none of the rate columns.
    EXPECT_NEAR(ue.righe[1].importi.TOTALE, 10 + 2.2 + 10 + 2.1 + 100 + 19, 1e-9) << "the document's total keeps it";
    // Five lines of 10 have a column, hence 50; the 100 at 19 % is missing from the sum, which is
    // why the user has to be warned.
    EXPECT_NEAR(ue.periodo.IMPONIBILE[0] + ue.periodo.IMPONIBILE[1] + ue.periodo.IMPONIBILE[2]
                    + ue.periodo.IMPONIBILE[3] + ue.periodo.IMPONIBILE[4],
                50, 1e-9)
        << "no column total takes it";
    const QString avviso = dati::AVVISO_ALIQUOTE_SENZA_COLONNA(r);
    for (const char* atteso : {"Registro acquisti e spese - fornitori intra CEE e San Marino: ", "aliquota 19%", "imponibile 100,00", "I.V.A. 19,00"})
        EXPECT_TRUE(avviso.contains(QString::fromLatin1(atteso))) << atteso << " in " << avviso.toStdString();

    // A national supplier, whose section has met no rate yet: the refusal comes from the six rates
    // of this one document and not from columns taken by others.
    registra(15, 3, "12/03/2024", ROSSI,
             std::vector{riga(1, 4, 1), riga(2, 5, 1), riga(3, 10, 1), riga(4, 22, 1), riga(5, 21, 1), riga(6, 19, 1)});
    try {
        dati::CALCOLA_REGISTRO_ACQUISTI(g("01/01/2024"), g("31/12/2024"));
        // Reached only if the calculation returned normally; the expected path leaves through the
        // exception.
        ADD_FAILURE() << "a document of six rates was totalled";
    } catch (const TotaliRifiutati& e) {
        // The message must tell the user which document to look for, by number and date.
        EXPECT_TRUE(e.messaggio().contains(QStringLiteral("IL DOCUMENTO N. 3 DEL 12/03/2024"))) << e.what();
    }
}

TEST_F(RegistroAcquisti, ProgressiveNumbersAndCarriedTotalsStartFromTheEarlierDocumentsOfTheYear)
{
    // Ten documents of 10 plus 2.20 of VAT, 122 in all, to be carried into a register that starts
    // in February.
    for (int n = 1; n <= 10; ++n)
        registra(15, n, "15/01/2024", ROSSI, std::vector{riga(1, 22, 10)});
    registra(15, 11, "10/02/2024", ROSSI, std::vector{riga(1, 22, 100)});

    const dati::RegistroAcquisti dalPrimoFebbraio = dati::CALCOLA_REGISTRO_ACQUISTI(g("01/02/2024"), g("31/03/2024"));
    const dati::SezioneAcquisti& s = dalPrimoFebbraio.sezioni[0];
    // The ten January documents are not listed but have used up numbers 1 to 10.
    EXPECT_EQ(righeDi(s), QStringList{"15/11#11"});
    EXPECT_TRUE(s.conRiporto());
    EXPECT_NEAR(s.riporto.TOTALE, 122, 1e-9);
    // Carried and period together: 122 + 122 = 244, of which VAT 22 + 22 = 44.
    EXPECT_NEAR(s.progressivi().TOTALE, 244, 1e-9);
    EXPECT_NEAR(s.progressivi().IVA[0], 44, 1e-9);

    const dati::RegistroAcquisti dalPrimoGennaio = dati::CALCOLA_REGISTRO_ACQUISTI(g("01/01/2024"), g("31/03/2024"));
    // From 1 January nothing in the year can be earlier, so there is no carried block and the
    // numbering starts at 1.
    EXPECT_TRUE(dalPrimoGennaio.ACQ_PREC.empty());
    EXPECT_FALSE(dalPrimoGennaio.sezioni[0].conRiporto());
    EXPECT_EQ(dalPrimoGennaio.sezioni[0].righe.front().progressivo, 1);
}

TEST_F(RegistroAcquisti, OneAccountCountsItsLinesAndLeavesOutTheDocumentsWithout)
{
    registra(15, 1, "15/01/2024", ROSSI, std::vector{riga(1, 22, 10, 100, 3)}); // earlier, another account
    registra(15, 2, "10/02/2024", ROSSI, std::vector{riga(1, 22, 100, 100, 12.5), riga(2, 10, 70, 100, 3)});
    registra(12, 3, "11/02/2024", ROSSI, std::vector{riga(1, 22, 80, 100, 3)}); // nothing on the account
    // Has a line on the account, but of amount 0: the document is left out just like one without
    // the account.
    registra(16, 4, "12/02/2024", ROSSI, std::vector{riga(1, 22, 0, 100, 12.5), riga(2, 22, 5, 100, 3)});

    // The third argument restricts the amounts to the lines on account 12.5; without it the
    // register takes them all.
    const dati::RegistroAcquisti r = dati::CALCOLA_REGISTRO_ACQUISTI(g("01/02/2024"), g("31/03/2024"), 12.5);
    const dati::SezioneAcquisti& s = r.sezioni[0];
    EXPECT_EQ(righeDi(s), QStringList{"15/2#2"}) << "the earlier document counts, those without the account do not";
    // Just the line on the account counts, 100 + 22. The 70 at 10 % of the same document adds
    // nothing and, as the next check shows, takes no rate column.
    EXPECT_NEAR(s.righe[0].importi.TOTALE, 122, 1e-9);
    EXPECT_EQ(s.COLONNE_ALIQUOTA, (std::array<double, 5>{22, 0, 0, 0, 0}));
    EXPECT_FALSE(s.conRiporto()) << "the earlier document has nothing on the account";
    // The filter applies to the sections and not to the work list, which still holds 15/2, 12/3
    // and 16/4.
    EXPECT_EQ(r.ACQ_UISTI.size(), 3u) << "the work list keeps every document";
}

// The pages as recorded: the rate headings of a page finished before a rate
// was met, a credit note in bold, "r" after the VAT of reverse charge, the
// totals blocks.
TEST_F(RegistroAcquisti, PagesHeadTheirColumnsWithTheRatesMetSoFar)
{
    // Forty rows at 4 % are enough to fill the first page, so the 22 % of document 41 is first met
    // on the second.
    for (int n = 1; n <= 40; ++n)
        registra(15, n, "10/02/2024", ROSSI, std::vector{riga(1, 4, 10)});
    registra(15, 41, "11/02/2024", ROSSI, std::vector{riga(1, 22, 100)});
    registra(16, 42, "12/02/2024", ROSSI, std::vector{riga(1, 22, 10)});
    registra(15, 43, "13/02/2024", ROSSI, std::vector{riga(1, 22, 100)}, "R");
    const dati::RegistroAcquisti r = dati::CALCOLA_REGISTRO_ACQUISTI(g("01/02/2024"), g("31/03/2024"));
    // A first page number of 0 means the pages carry no number.
    StampaRegistroAcquisti stampa(r, dati::CARICA_INTESTAZIONE(), 0);
    const report::ReportDocument d = report::render(stampa);

    // The pages are indexed directly below. 0 and 1 are national, 2 intra-EU, 3 extra-EU and 4
    // reverse charge.
    ASSERT_EQ(d.pageCount(), 5) << "two national pages, then one a section";
    EXPECT_EQ(d.orientation, QPageLayout::Landscape);
    // A page holds several sorts of items; only the texts are collected, in the order they were
    // drawn.
    const auto testi = [&](int pagina) {
        QStringList t;
        for (const report::ReportItem& item : d.pages[pagina].items)
            if (const auto* x = std::get_if<report::TextItem>(&item))
                t << x->text;
        return t;
    };
    EXPECT_TRUE(testi(0).contains("Aliquota 4%"));
    EXPECT_TRUE(testi(0).contains("Aliquota __%")) << "the 22 % rate was not met on the first page";
    EXPECT_FALSE(testi(0).contains("Aliquota 22%"));
    EXPECT_TRUE(testi(1).contains("Aliquota 22%"));
    EXPECT_TRUE(testi(1).contains("Totali acquisti e spese dal 01/02/2024 al 31/03/2024"));
    EXPECT_FALSE(testi(0).join('|').contains("Pag. ")) << "no page number asked for";

    // The total of credit note 42: 10 plus 2.20 of VAT, with the sign turned.
    const report::TextItem* nota = d.pages[1].findText(QStringLiteral("-12,20"));
    ASSERT_NE(nota, nullptr);
    EXPECT_TRUE(nota->font.bold) << "a credit note is bold";
    EXPECT_TRUE(d.pages[1].findText(QStringLiteral("-10,00"))->font.bold);
    // The date of document 41 is an ordinary row on the same page, so bold belongs to the credit
    // note's row and not to the page.
    EXPECT_FALSE(d.pages[1].findText(QStringLiteral("11/02/2024"))->font.bold);
    EXPECT_NE(d.pages[4].findText(QStringLiteral("22,00r")), nullptr) << "reverse charge in its section";
    EXPECT_TRUE(testi(4).contains("Registro acquisti e spese dal 01/02/2024  al 31/03/2024 - fornitori in Reverse Charge"));
    for (int p : {2, 3})
        EXPECT_TRUE(testi(p).contains("Totali acquisti e spese dal 01/02/2024 al 31/03/2024")) << "an empty section prints";
}

TEST_F(RegistroAcquisti, RegistroCostiFromTheMenu)
{
    // Fills January so that the run from February has totals to carry and prints the "Riporti"
    // block.
    for (int n = 1; n <= 10; ++n)
        registra(15, n, "15/01/2024", ROSSI, std::vector{riga(1, 22, 10)});
    registra(12, 12, "05/02/2024", ROSSI, std::vector{riga(1, 22, 100, 40)});
    registra(15, 11, "05/02/2024", ROSSI, std::vector{riga(1, 4, 50)});
    registra(15, 12, "05/02/2024", ROSSI, std::vector{riga(1, 4, 25)});
    registra(16, 13, "06/02/2024", ROSSI, std::vector{riga(1, 22, 10)});
    registra(15, 14, "07/02/2024", ROSSI, std::vector{riga(1, 22, 100)}, "R");
    // Reverse charge, but from the EU: it must print in the EU section with the "r" after its VAT,
    // unlike document 14, which goes to the section of its own.
    registra(13, 15, "08/02/2024", MULLER, std::vector{riga(1, 22, 100)}, "R");
    registra(13, 16, "09/02/2024", SMITH, std::vector{riga(1, 0, 100, 100, 0, "N3")});
    registra(13, 17, "10/02/2024", DUPONT, std::vector{riga(1, 22, 100)});

    // The last argument is the number of the first page; an empty one is used by the other runs.
    const QString t = daMenu<TFACQ_REGISTRO>(REGISTRO_COSTI, QStringLiteral("01/02/2024"), QStringLiteral("31/03/2024"),
                                              QStringLiteral("25"));
    const QStringList attesi = {
        "Registro acquisti e spese dal 01/02/2024 al 31/03/2024 - fornitori nazionali",
        "BIRRIFICIO TORVENAL SRL", "ASTI AT - 01234567890",
        "Aliquota 4%", "Aliquota 22%", "Aliquota __%", "F11", "F12",
        "60,00", "13,20", "40,00", "8,80", "-12,20",
        "Totali acquisti e spese dal 01/02/2024 al 31/03/2024",
        "Riporti acquisti e spese dal 01/01/2024 al 31/01/2024",
        "Totali acquisti/spese dal 01/01/2024 al 31/03/2024",
        "fornitori intra CEE e San Marino", "22,00r", "fornitori extra Unione Europea", "N3",
        "fornitori in Reverse Charge",
    };
    for (const QString& a : attesi)
        EXPECT_TRUE(t.contains(a)) << a.toStdString() << " in " << t.toStdString();
    // Numbering starts at the 25 given and runs on through the sections: four sections of one page
    // each make 25 to 28.
    for (int p = 25; p <= 28; ++p)
        EXPECT_TRUE(t.contains(QStringLiteral("Pag. %1").arg(p))) << p;
    EXPECT_FALSE(t.contains(QStringLiteral("Pag. 29")));
    EXPECT_EQ(t.count(QStringLiteral("DUPONT SARL")), 1);
    EXPECT_LT(t.indexOf(QStringLiteral("DUPONT SARL")), t.indexOf(QStringLiteral("fornitori intra CEE")))
        << "a foreign supplier without a seat file is national";
    // "22,00r" occurs in the EU section too, so the last occurrence is taken: it must come after
    // the reverse charge heading.
    EXPECT_LT(t.indexOf(QStringLiteral("fornitori in Reverse Charge")), t.lastIndexOf(QStringLiteral("22,00r")));
    // The run from the menu writes the work files as well: the eight documents of February and, in
    // the other file, the ten of January.
    EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("ACQ_UISTI.DAT"))).size(), 8u);
    EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("ACQ_PREC.DAT"))).size(), 10u);
}

TEST_F(RegistroAcquisti, APeriodOfTwoYearsOrUnreadableIsRefusedOnTheClickToo)
{
    registra(15, 1, "10/02/2024", ROSSI, std::vector{riga(1, 22, 100)});
    // One period across two years, one that ends before it starts, and one whose start is not a
    // date.
    const struct {
        const char* dal;
        const char* al;
    } periodi[] = {{"01/12/2023", "31/01/2024"}, {"31/03/2024", "01/02/2024"}, {"32/01/2024", "31/03/2024"}};
    for (const auto& p : periodi) {
        SCOPED_TRACE(p.dal);
        DialogScript script;
        useFromMenu<TFACQ_REGISTRO>(script, REGISTRO_COSTI, [&](TFACQ_REGISTRO& f) {
            f.DADAT->setText(QString::fromLatin1(p.dal));
            f.ADAT->setText(QString::fromLatin1(p.al));
            f.BCONF->setFocus();
            click(f.BCONF);
            EXPECT_EQ(focusedControl(f), "DADAT");
            // the focus sent back, a click alone on the button
            click(f.BCONF);
            // The second click comes with the focus still on the start date, without the move to
            // the button, so the check must also be made by the button itself.
            EXPECT_EQ(focusedControl(f), "DADAT");
            EXPECT_TRUE(f.isVisible());
        });
        // The work file is written by a run that goes ahead, so its absence shows that the refusal
        // came before the calculation's results were stored.
        EXPECT_FALSE(QFile::exists(FILE_TEMP(QStringLiteral("ACQ_UISTI.DAT")))) << "nothing built";
    }
}

TEST_F(RegistroAcquisti, ASixthRateWarnsBeforeThePreviewAndADocumentOfSixStopsTheRun)
{
    registra(15, 1, "10/03/2024", ROSSI, std::vector{riga(1, 4, 10), riga(2, 5, 10), riga(3, 10, 10)});
    registra(15, 2, "11/03/2024", ROSSI, std::vector{riga(1, 22, 10), riga(2, 21, 10), riga(3, 19, 100)});
    {
        // Lives in its own block, so the second half of the test starts a new script and each
        // count of one message covers a single run.
        MessageScript messaggi;
        messaggi.answer(ui::Button::Ok);
        const QString t = daMenu<TFACQ_REGISTRO>(REGISTRO_COSTI, QStringLiteral("01/01/2024"),
                                                  QStringLiteral("31/12/2024"));
        ASSERT_EQ(messaggi.texts().size(), 1);
        EXPECT_TRUE(messaggi.texts()[0].contains(QStringLiteral("fornitori nazionali")));
        // Document 2 has the sixth rate: 100 at 19 %. The message gives the amounts that will be
        // missing from the printed columns.
        EXPECT_TRUE(messaggi.texts()[0].contains(QStringLiteral("aliquota 19%: imponibile 100,00, I.V.A. 19,00")));
        // 21 % is the fifth rate met and still has its column; the warning does not stop the
        // print.
        EXPECT_TRUE(t.contains(QStringLiteral("Aliquota 21%"))) << "the preview follows";
    }
    registra(15, 3, "12/03/2024", ROSSI,
             std::vector{riga(1, 4, 1), riga(2, 5, 1), riga(3, 10, 1), riga(4, 22, 1), riga(5, 21, 1), riga(6, 19, 1)});
    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    DialogScript script;
    useFromMenu<TFACQ_REGISTRO>(script, REGISTRO_COSTI, [&](TFACQ_REGISTRO& f) {
        f.DADAT->setText(QStringLiteral("01/01/2024"));
        f.ADAT->setText(QStringLiteral("31/12/2024"));
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
    }); // no preview queued: one would fail the test
    ASSERT_EQ(messaggi.texts().size(), 1);
    // The same text the exception carries in the calculation test, here shown to the user as a
    // message.
    EXPECT_TRUE(messaggi.texts()[0].contains(QStringLiteral("IL DOCUMENTO N. 3 DEL 12/03/2024")))
        << messaggi.texts()[0].toStdString();
}

TEST_F(RegistroAcquisti, RegistroCostiPerPianoDeiContiFromTheMenu)
{
    // On another account, but earlier in the year: it is never printed here and still counts for
    // the numbering.
    registra(15, 1, "15/01/2024", ROSSI, std::vector{riga(1, 22, 10, 100, 3)});
    registra(15, 2, "10/02/2024", ROSSI, std::vector{riga(1, 22, 100, 100, 12.5), riga(2, 10, 70, 100, 3)});
    registra(12, 3, "11/02/2024", ROSSI, std::vector{riga(1, 22, 80, 100, 3)});
    registra(15, 4, "12/02/2024", ROSSI, std::vector{riga(1, 4, 30, 100, 12.0005)});

    QString t = daMenu<TFACQ_REGISTRO_PIANO_CONTI>(
        REGISTRO_PIANO_CONTI, QStringLiteral("01/02/2024"), QStringLiteral("31/03/2024"), {},
        [](TFACQ_REGISTRO_PIANO_CONTI& f) {
            EXPECT_EQ(focusedControl(f), "CATEGO");
            // Typed with a point, shown with a comma; Enter then leaves the field and brings up
            // the account's description from CAT_COSTI.TAB.
            typeKeys(f, QStringLiteral("12.5"));
            EXPECT_EQ(f.CATEGO->text(), QStringLiteral("12,5"));
            pressEnter(f);
            EXPECT_EQ(f.DCATEGO->text().trimmed(), QStringLiteral("UTENZE"));
        });
    // The account follows the section title with nothing between them in the text taken from the
    // PDF. "10/02/2024 2" is the date followed by the progressive number.
    for (const char* atteso : {"Registro acquisti e spese dal 01/02/2024 al 31/03/2024 - fornitori nazionali12,5 UTENZE",
                               "10/02/2024 2", "100,00", "22,00", "122,00"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(atteso))) << atteso << " in " << t.toStdString();
    // 70 and 80 are on account 3, 11 February is a document wholly on that account, and 12
    // February is on 12,0005: none belongs to the register of 12,5.
    for (const char* assente : {"70,00", "80,00", "11/02/2024", "12/02/2024"})
        EXPECT_FALSE(t.contains(QString::fromLatin1(assente))) << assente;

    t = daMenu<TFACQ_REGISTRO_PIANO_CONTI>(
        REGISTRO_PIANO_CONTI, QStringLiteral("01/02/2024"), QStringLiteral("31/03/2024"), {},
        [](TFACQ_REGISTRO_PIANO_CONTI& f) {
            // The list opens from within the form, while the outer script is still running, and
            // needs a script of its own, alive until the click returns.
            DialogScript lista;
            lista.then<TFLISTVIEW>(pickRecord(1));
            click(f.BCATEGO);
            EXPECT_EQ(f.CATEGO->text(), QStringLiteral("12,0005"));
            EXPECT_EQ(f.DCATEGO->text().trimmed(), QStringLiteral("MATERIE PRIME"));
        });
    EXPECT_TRUE(t.contains(QStringLiteral("fornitori nazionali12,0005 MATERIE PRIME"))) << t.toStdString();
    // The two February documents before this one have nothing on 12,0005 and use up no number, so
    // it is the second after January's.
    EXPECT_TRUE(t.contains(QStringLiteral("12/02/2024 2"))) << "numbered after the earlier document";
}

// The preview's window names the register, and the account of a register of
// one; the print job keeps its title.
TEST_F(RegistroAcquisti, ThePreviewIsNamedAfterTheRegister)
{
    registra(15, 1, "15/01/2024", ROSSI, std::vector{riga(1, 22, 10, 100, 3)});
    QStringList titoli;
    // Notes the window title and closes the preview without printing; used for both runs.
    const auto anteprima = [&](DialogScript& s) {
        s.then<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            titoli << d.windowTitle();
            EXPECT_EQ(d.printer()->docName(), QStringLiteral("SCHEDA PERSONALE"));
            d.reject();
        });
    };
    // A generic lambda, because the two forms are different types that share the names of these
    // controls.
    const auto esegui = [](auto& f) {
        f.DADAT->setText(QStringLiteral("01/01/2024"));
        f.ADAT->setText(QStringLiteral("31/01/2024"));
        f.BCONF->setFocus();
        click(f.BCONF);
    };
    DialogScript script;
    useFromMenu<TFACQ_REGISTRO>(script, REGISTRO_COSTI, esegui, {.meanwhile = anteprima});
    useFromMenu<TFACQ_REGISTRO_PIANO_CONTI>(
        script, REGISTRO_PIANO_CONTI,
        [&](TFACQ_REGISTRO_PIANO_CONTI& f) {
            // The account field has the focus when the form opens, so the keys land there. The one
            // document is on account 3: the preview is expected even for a register without rows.
            typeKeys(f, QStringLiteral("12.5"));
            pressEnter(f);
            esegui(f);
        },
        {.meanwhile = anteprima});
    // Joining the titles checks their number and order as well: one preview for each run, the
    // second with the account's code and description added.
    EXPECT_EQ(titoli.join(QLatin1Char('|')).toStdString(),
              "Print Preview: Registro acquisti e spese|Print Preview: Registro acquisti e spese 12,5 UTENZE");
}

} // namespace test_registro_acquisti
