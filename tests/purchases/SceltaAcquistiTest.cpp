// The purchase chooser from its menu roads: the register of a kind and year,
// newest first, each line with its number in 5 digits and its id at characters
// 95 to 100; the name filter; the years it takes; the caption of each
// operation; whom it hands the chosen document to (forms standing in for the
// editors and the deletion form record what they were handed); a tax payment
// deleted at once.

#include "purchases/UACQ_SCEGLI.h"
#include "purchases/UFORMS_PURCHASES.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Choosers.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace test_scelta_acquisti {

// The menu actions that open the chooser, by the value they give MODO_SCELTA.
constexpr int MODIFICA_CARICO_DDT = 214;  // 11
// In the values on the right the tens give the operation, 1 to modify, 2 to delete, 3 to print,
// and the units give the kind of document: 1 DDT, 2 deferred invoice, 3 accompanying invoice, 4
// other document, 5 expense, 6 credit note, 9 tax payment. So 25 deletes an expense and 36 prints
// a credit note.
constexpr int CANCELLA_CARICO_DDT = 215;  // 21
constexpr int STAMPA_CARICO_DDT = 216;    // 31
constexpr int MODIFICA_DIFFERITA = 222;   // 12
constexpr int MODIFICA_ACCOMPAGNATORIA = 235; // 13
constexpr int MODIFICA_ALTRO = 243;       // 14
constexpr int MODIFICA_SPESA = 251;       // 15
constexpr int CANCELLA_SPESA = 252;       // 25
constexpr int STAMPA_SPESA = 253;         // 35
constexpr int MODIFICA_TRIBUTI = 260;     // 19
constexpr int CANCELLA_TRIBUTI = 261;     // 29
constexpr int MODIFICA_NOTA = 270;        // 16
constexpr int STAMPA_NOTA = 272;          // 36

// The year that usa types into the form. registro below builds its paths with the same year as a
// number, so the two have to change together.
const QString ANNO = QStringLiteral("2024");

using registri::leggi;

QString registro(const char* cartella)
{
    return registri::registro(QString::fromLatin1(cartella), 2024);
}

// A file that cannot be opened gives empty contents, so a missing list shows up in the caller as
// too few lines.
QByteArray contenuto(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a form standing in for an editor or the deletion form was handed.
struct Consegna {
    // The values are copied when the form is asked for, because the globals they come from are
    // shared and may have changed by the time the test looks at them.
    QString form;
    std::int32_t modo;
    std::int32_t corrente;  // DOCUMENTO_CORRENTE.ID
    std::int32_t documento; // DOCUMENTO.ID
    QString indirizzo;      // DATI_DOCUMENTO.INDIRIZZO
    std::vector<QString> dettagli; // codes of TEMP DETTAGLI.DAT
    // DA_MENU at the moment of the hand-over: false when the form was reached from the chooser.
    bool daMenu;
};
std::vector<Consegna> consegne;

const char* const SOSTITUITI[] = {"FACQ_CARICO", "FACQ_FAT_DIFFERITA", "FACQ_FAT_ACCOMPAGNATORIA", "FACQ_SPESE",
                                  "FACQ_NOTE_CRED", "FACQ_TRIBUTI_ALTRO", "FACQ_CANCELLA"};

// Puts under each name a function that only records the hand-over and shows no form. The name is
// captured by value, since the function outlives the loop that makes it.
void registraSostituti()
{
    for (const char* nome : SOSTITUITI) {
        const QString form = QString::fromLatin1(nome);
        REGISTRA_FORM(form, [form] {
            std::vector<QString> codici;
            // The detail lines travel in a temporary file, not in a global, so they too have to be
            // read at this moment.
            for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))))
                codici.push_back(r.CODICE.text().trimmed());
            consegne.push_back({form, MODO, DOCUMENTO_CORRENTE.ID, DOCUMENTO.ID,
                                DATI_DOCUMENTO.INDIRIZZO.text().trimmed(), codici, DA_MENU});
        });
    }
}

class SceltaAcquisti : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_PURCHASES();
        registraSostituti();
        consegne.clear();
        writeRecordFiles(fixturePath(QStringLiteral("scelta_acquisti.txt")), CARTELLA_BASE);
        // Starts as true, so that a false found later shows that the run changed it.
        DA_MENU = true;
    }
    void TearDown() override
    {
        for (const char* nome : SOSTITUITI)
            REGISTRA_FORM(QString::fromLatin1(nome), {});
        ui::destroyForms();
    }

    // The chooser opened by the menu action, the year typed, used and left.
    static void usa(int azione, const std::function<void(TFACQ_SCEGLI&)>& utente, const MenuRoad& strada = {})
    {
        DialogScript forms;
        useFromMenu<TFACQ_SCEGLI>(
            forms, azione,
            [&](TFACQ_SCEGLI& f) {
                // Each use begins with the 2024 list already built, and its work files written. A
                // test that wants to see whether the list is written again must therefore delete
                // those files first.
                typeYear(f, ANNO);
                utente(f);
            },
            strada);
    }

    TempFolder cartellaDati;
};

// Checks the same register in four places: the drop-down list, the memo of the chosen document,
// the text work file and the record work file. Document 9 has registration number 7, so a mix-up
// of id and number would show.
TEST_F(SceltaAcquisti, TheWorkFilesHoldTheRegisterNewestFirstWithTheNumberInFiveDigits)
{
    usa(MODIFICA_CARICO_DDT, [&](TFACQ_SCEGLI& f) {
        EXPECT_EQ(listedIds(f), (std::vector<std::int32_t>{9, 4, 3}));
        EXPECT_TRUE(f.CELENCO->itemText(0).startsWith(QStringLiteral("00007 del ")));
        chooseId(f, 9);
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("Data reg. 20/01/2024 n.reg. 7\n"
                                                         "Data doc. 18/01/2024 n.doc. B77\n"
                                                         "LUPPOLI VERDI \n"
                                                         "01234567890 LPPVRD80A01H501Z"));
    });
    // The text takes 90 characters and is padded to 92; the 8 that follow are a space, a dash and
    // the id right-aligned in 6 places. The id thus ends at character 100, which the size check
    // below confirms.
    const QString riga7 = QStringLiteral("00007 del 20/01/2024 N.doc. B77 del 18/01/2024 LUPPOLI VERDI  01234567890 "
                                         "LPPVRD80A01H501Z")
                              .leftJustified(92, QLatin1Char(' '))
                          + QStringLiteral(" -     9");
    const QList<QByteArray> righe = contenuto(FILE_TEMP(QStringLiteral("ELENCO_ACQUISTI.TXT"))).split('\n');
    ASSERT_GE(righe.size(), 3);
    EXPECT_EQ(QString::fromLatin1(righe[0]).trimmed(), riga7.trimmed());
    EXPECT_EQ(righe[0].trimmed().size(), 100);
    EXPECT_TRUE(righe[2].startsWith("00005 del 10/01/2024 N.doc. A1 del 08/01/2024 Birrificio Alpino  01111111111"));
    std::vector<std::int32_t> ids;
    // The records must follow the same order as the lines of the text file.
    for (const REC_DOCUMENTO& d : leggi<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("ELENCO_ACQUISTI.DAT"))))
        ids.push_back(d.ID);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{9, 4, 3}));
}

// The filter acts when the field is left, and the field then shows the text in capitals.
TEST_F(SceltaAcquisti, TheFilterKeepsTheNamesThatHoldItInAnyCase)
{
    struct Caso {
        QString digitato;
        std::vector<std::int32_t> elencati;
    };
    const std::vector<Caso> casi = {
        {QStringLiteral("bir"), {4, 3}}, // "Birrificio Alpino", and "birra e malto" as second name
        {QStringLiteral("VERDI"), {9}},
        {QStringLiteral("ZZZ"), {}},
        {QString(), {9, 4, 3}},
    };
    usa(MODIFICA_CARICO_DDT, [&](TFACQ_SCEGLI& f) {
        // All the cases run in one opened form, so each also shows that the filter before it is
        // gone. The empty text comes last, after a filter that found nothing, and must bring back
        // the full list.
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.digitato.toStdString());
            // The field needs the focus for the Tab that follows to leave it, and leaving it is
            // what applies the filter.
            f.RAGSOC->setFocus();
            f.RAGSOC->clear();
            typeText(f.RAGSOC, c.digitato);
            pressTab(f);
            EXPECT_EQ(f.RAGSOC->text(), c.digitato.toUpper());
            EXPECT_EQ(listedIds(f), c.elencati);
        }
    });
}

// The deleted text file serves as a probe: it comes back only if the list is built again. Typing
// the same year and leaving the filter as it was must not bring it back, while the button must.
TEST_F(SceltaAcquisti, TheListIsBuiltAgainOnlyForAnotherYearOrFilterOrAggiorna)
{
    usa(MODIFICA_CARICO_DDT, [&](TFACQ_SCEGLI& f) {
        const QString testo = FILE_TEMP(QStringLiteral("ELENCO_ACQUISTI.TXT"));
        ASSERT_TRUE(QFile::remove(testo));
        typeYear(f, ANNO);
        f.RAGSOC->setFocus();
        pressTab(f);
        EXPECT_FALSE(QFile::exists(testo));
        click(f.SpeedButton1);
        EXPECT_TRUE(QFile::exists(testo));
        EXPECT_EQ(listedIds(f), (std::vector<std::int32_t>{9, 4, 3}));
    });
}

// The year 2023 is the counterpart: inside the range, it lists its own register and lets the focus
// go on to the list. The refused years must also empty the list of 2024 that was there before.
TEST_F(SceltaAcquisti, AYearOutside2011To2050OrNoNumberBuildsNothingAndKeepsTheFocus)
{
    struct Caso {
        QString anno;
        std::vector<std::int32_t> elencati;
        QString fuoco;
    };
    const std::vector<Caso> casi = {{QStringLiteral("2010"), {}, QStringLiteral("LANNO")},
                                    {QStringLiteral("2051"), {}, QStringLiteral("LANNO")},
                                    {QStringLiteral("20A4"), {}, QStringLiteral("LANNO")},
                                    {QStringLiteral("2023"), {1}, QStringLiteral("CELENCO")}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.anno.toStdString());
        usa(MODIFICA_CARICO_DDT, [&](TFACQ_SCEGLI& f) {
            // Opening the form has already written the files for 2024; left in place, they would
            // look like the result of the year typed next.
            QFile::remove(FILE_TEMP(QStringLiteral("ELENCO_ACQUISTI.TXT")));
            QFile::remove(FILE_TEMP(QStringLiteral("ELENCO_ACQUISTI.DAT")));
            typeYear(f, c.anno);
            EXPECT_EQ(listedIds(f), c.elencati);
            EXPECT_EQ(focusedControl(f), c.fuoco);
            EXPECT_EQ(QFile::exists(FILE_TEMP(QStringLiteral("ELENCO_ACQUISTI.TXT"))), !c.elencati.empty());
            EXPECT_EQ(QFile::exists(FILE_TEMP(QStringLiteral("ELENCO_ACQUISTI.DAT"))), !c.elencati.empty());
        });
    }
}

// Ids are counted within each register, so the 1 in several of these cases is a different document
// each time. The choice from a list is disabled only in the two cases of tax payments.
TEST_F(SceltaAcquisti, EachOperationHasItsCaptionAndRegister)
{
    struct Caso {
        int azione;
        QString titolo;
        bool lista; // "Seleziona da lista" enabled
        std::vector<std::int32_t> elencati;
    };
    const std::vector<Caso> casi = {
        {MODIFICA_CARICO_DDT, QStringLiteral("Modifica  DDT da caricare in magazzino"), true, {9, 4, 3}},
        {CANCELLA_CARICO_DDT, QStringLiteral("Cancella  DDT da caricare in magazzino"), true, {9, 4, 3}},
        {MODIFICA_DIFFERITA, QStringLiteral("Modifica  Fatture differite DDT di merce acquistata"), true, {1}},
        {MODIFICA_ACCOMPAGNATORIA, QStringLiteral("Modifica  Fattura accompagnatoria da caricare in magazzino"), true,
         {1}},
        {MODIFICA_ALTRO, QStringLiteral("Modifica  Altro documento diverso da fattura da caricare in magazzino"), true,
         {2}},
        {MODIFICA_SPESA, QStringLiteral("Modifica  Documenti di spese e costi di gestione"), true, {1}},
        {CANCELLA_SPESA, QStringLiteral("Cancella  Documenti di spese e costi di gestione"), true, {1}},
        {STAMPA_SPESA, QStringLiteral("Stampa  Documenti di spese e costi di gestione"), true, {1}},
        {STAMPA_NOTA, QStringLiteral("Stampa  Note di Credito emesse da fornitore"), true, {1}},
        {MODIFICA_TRIBUTI, QStringLiteral("Modifica  Tributi, oneri, altro non deducibile nè detraibile"), false, {2, 1}},
        {CANCELLA_TRIBUTI, QStringLiteral("Cancella  Tributi, oneri, altro non deducibile nè detraibile"), false, {2, 1}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.titolo.toStdString());
        usa(c.azione, [&](TFACQ_SCEGLI& f) {
            EXPECT_EQ(f.windowTitle(), c.titolo);
            EXPECT_EQ(f.BLISTA->isEnabled(), c.lista);
            EXPECT_EQ(listedIds(f), c.elencati);
        });
    }
}

TEST_F(SceltaAcquisti, ATaxPaymentIsListedAndShownWithItsAmountAndDates)
{
    usa(MODIFICA_TRIBUTI, [&](TFACQ_SCEGLI& f) {
        // Position 1 is the payment with id 1, as the newer 2 comes first. These lines begin with
        // the payment date and the amount, not with a registration number in 5 digits.
        EXPECT_TRUE(f.CELENCO->itemText(1).startsWith(
            QStringLiteral("16/02/2024 importo: 1.234,50 F24 IVA ERARIO GENNAIO ")));
        chooseId(f, 1);
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("F24 IVA\n"
                                                         "GENNAIO ERARIO\n"
                                                         "importo 1.234,50 data del pagamento 16/02/2024 "
                                                         "data valuta 17/02/2024"));
    });
}

TEST_F(SceltaAcquisti, TheChosenDocumentGoesToTheFormOfTheOperation)
{
    struct Caso {
        int azione;
        std::int32_t scelto;
        QString form;
        // The value expected in MODO when the form is asked for, for instance 11 to modify a DDT
        // and 21 to delete it.
        std::int32_t modo;
    };
    const std::vector<Caso> casi = {
        {MODIFICA_CARICO_DDT, 9, QStringLiteral("FACQ_CARICO"), 11},
        {MODIFICA_ALTRO, 2, QStringLiteral("FACQ_CARICO"), 14},
        {MODIFICA_DIFFERITA, 1, QStringLiteral("FACQ_FAT_DIFFERITA"), 12},
        {MODIFICA_ACCOMPAGNATORIA, 1, QStringLiteral("FACQ_FAT_ACCOMPAGNATORIA"), 13},
        {MODIFICA_SPESA, 1, QStringLiteral("FACQ_SPESE"), 15},
        {MODIFICA_NOTA, 1, QStringLiteral("FACQ_NOTE_CRED"), 16},
        {MODIFICA_TRIBUTI, 2, QStringLiteral("FACQ_TRIBUTI_ALTRO"), 19},
        {CANCELLA_CARICO_DDT, 9, QStringLiteral("FACQ_CANCELLA"), 21},
        {CANCELLA_SPESA, 1, QStringLiteral("FACQ_CANCELLA"), 25},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.form.toStdString() + " " + std::to_string(c.modo));
        // Each case must count its own hand-over alone; without this the size of 1 expected below
        // would fail from the second case on.
        consegne.clear();
        usa(c.azione, [&](TFACQ_SCEGLI& f) {
            chooseId(f, c.scelto);
            click(f.BCONF);
            // kept open for the next choice
            EXPECT_TRUE(f.isVisible());
            // After the hand-over the chooser is ready for another choice: focus on the list, memo
            // empty.
            EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
            EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
        });
        ASSERT_EQ(consegne.size(), 1u);
        const Consegna& k = consegne[0];
        EXPECT_EQ(k.form, c.form);
        EXPECT_EQ(k.modo, c.modo);
        // The chosen id has to be both in DOCUMENTO_CORRENTE and in the loaded DOCUMENTO; a
        // document loaded from another row would differ here.
        EXPECT_EQ(k.corrente, c.scelto);
        EXPECT_EQ(k.documento, c.scelto);
        EXPECT_FALSE(k.daMenu);
        // Only the DDT cases expect an address and detail lines. The first case is one of them, so
        // the empty values required of the next one also show that nothing of the DDT was left in
        // the global or in the temporary file.
        if (c.azione == MODIFICA_CARICO_DDT || c.azione == CANCELLA_CARICO_DDT) {
            EXPECT_EQ(k.indirizzo, QStringLiteral("VIA DEI LUPPOLI 3"));
            EXPECT_EQ(k.dettagli, (std::vector<QString>{QStringLiteral("LUPPOLO-CASC"), QStringLiteral("MALTO-PILS")}));
        } else {
            EXPECT_TRUE(k.indirizzo.isEmpty());
            EXPECT_TRUE(k.dettagli.empty());
        }
    }
}

TEST_F(SceltaAcquisti, ADocumentModifiedWithTheFormKeptOpenShowsItsNewDataAndUntickedClosesIt)
{
    // the editor standing in renames the supplier of the document it is handed
    REGISTRA_FORM(QStringLiteral("FACQ_CARICO"), [] {
        // Changes the register on disk, as a saved modification would, and finds the document by
        // the id handed over. The chooser can show the new name only by reading the register
        // again.
        auto documenti = leggi<REC_DOCUMENTO>(registro("ACQ_CARDDT"));
        for (REC_DOCUMENTO& d : documenti)
            if (d.ID == DOCUMENTO_CORRENTE.ID)
                d.RAGIONE_SOCIALE.setText(QStringLiteral("LUPPOLI ROSSI"));
        files::writeRecords(registro("ACQ_CARDDT"), documenti);
    });
    usa(MODIFICA_CARICO_DDT, [&](TFACQ_SCEGLI& f) {
        chooseId(f, 9);
        click(f.BCONF);
        ASSERT_TRUE(f.isVisible());
        // The year and the filter have not changed, so the new name shows that coming back from a
        // modification builds the list again.
        EXPECT_TRUE(f.CELENCO->itemText(0).contains(QStringLiteral("LUPPOLI ROSSI")));
        // With the box unticked, the next confirmation closes the chooser instead of keeping it
        // for another choice.
        f.caperto->setChecked(false);
        chooseId(f, 4);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
}

TEST_F(SceltaAcquisti, ATaxPaymentIsDeletedAtOnceWithoutTheConfirmationForm)
{
    usa(CANCELLA_TRIBUTI, [&](TFACQ_SCEGLI& f) {
        chooseId(f, 1);
        click(f.BCONF);
        ASSERT_TRUE(f.isVisible());
        // The list is already without the payment while the form is still open; the register read
        // after it shows that the deletion reached the disk.
        EXPECT_EQ(listedIds(f), (std::vector<std::int32_t>{2}));
    });
    EXPECT_TRUE(consegne.empty());
    std::vector<std::int32_t> rimasti;
    for (const REC_DOCUMENTO& d : leggi<REC_DOCUMENTO>(registro("TASSE")))
        rimasti.push_back(d.ID);
    EXPECT_EQ(rimasti, (std::vector<std::int32_t>{2}));
}

TEST_F(SceltaAcquisti, AFailingDeletionOfATaxPaymentLeavesEveryFileAndTellsWhy)
{
    // The first function puts the data back as they were; the second carries out one deletion and
    // returns how many write steps it took. The forms are registered and destroyed inside it, so
    // that each run starts from a new chooser.
    expectEveryFailingStepLeavesTheFiles(
        [] { writeRecordFiles(fixturePath(QStringLiteral("scelta_acquisti.txt")), CARTELLA_BASE); },
        [&](const std::function<void()>& primaDiScrivere) {
            REGISTRA_FORMS_PURCHASES();
            // Declared outside the callback because the count is made inside it and returned after
            // the form has closed.
            int passi = 0;
            usa(CANCELLA_TRIBUTI, [&](TFACQ_SCEGLI& f) {
                chooseId(f, 1);
                // closed afterwards: the list is not written again
                f.caperto->setChecked(false);
                // Only the click is measured. The payment is chosen before, so the files written
                // on opening the chooser and building its list do not enter the count.
                passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            });
            ui::destroyForms();
            return passi;
        });
}

TEST_F(SceltaAcquisti, APrintedDocumentGoesToThePreviewAloneWithItsRegistrationNumber)
{
    struct Caso {
        int azione;
        std::int32_t scelto;
        // The printout carries the registration number and not the id: document 9 is printed as
        // number 7.
        QString nelPdf;
    };
    const std::vector<Caso> casi = {
        {STAMPA_CARICO_DDT, 9, QStringLiteral("registrato al n° 7 in data 20/01/2024")},
        {STAMPA_SPESA, 1, QStringLiteral("registrato al n° 1 in data 05/02/2024")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nelPdf.toStdString());
        const QString pdf = cartellaDati.file(QStringLiteral("stampa.pdf"));
        // Both cases print to the same file; the one left by the first must not stand in for the
        // printout of the second.
        QFile::remove(pdf);
        usa(
            c.azione,
            [&](TFACQ_SCEGLI& f) {
                chooseId(f, c.scelto);
                const QString txt = FILE_TEMP(QStringLiteral("ELENCO_ACQUISTI.TXT"));
                // Deleted as a probe before confirming: if the list were built again, the file
                // would come back.
                ASSERT_TRUE(QFile::remove(txt));
                click(f.BCONF);
                EXPECT_TRUE(f.isVisible());
                // a printout changes nothing: the list is not built again
                EXPECT_FALSE(QFile::exists(txt));
            },
            {.meanwhile = [&](DialogScript& s) { previewToPdf(s, pdf); }});
        // The document reaches the preview through a work file, which must hold the chosen one
        // alone and not the whole register.
        const auto consegnati = leggi<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCUMENTO_ACQUISTO.DAT")));
        ASSERT_EQ(consegnati.size(), 1u);
        EXPECT_EQ(consegnati[0].ID, c.scelto);
        EXPECT_FALSE(DA_MENU);
        // None of the editors or the deletion form takes part in a printout.
        EXPECT_TRUE(consegne.empty());
        const QString testo = pdfText(pdf);
        EXPECT_TRUE(testo.contains(c.nelPdf)) << testo.toStdString();
    }
}

} // namespace test_scelta_acquisti
