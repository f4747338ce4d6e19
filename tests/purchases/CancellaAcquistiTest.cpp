// The deletion form of purchase documents, handed a document as the purchase
// chooser hands it (DOCUMENTO_CORRENTE, DOCUMENTO, DATI_DOCUMENTO, TEMP
// "DETTAGLI.DAT"): its captions and summary; "SI" removes it, a goods-in
// document with its loads taken back and its lines file kept, an invoice-like
// one with its payments emptied; another text deletes nothing; a failing write
// at any step leaves every file and the form open. Then the whole road from
// "Cancella carico da DDT".

#include "purchases/UACQ_CANCELLA.h"
#include "purchases/UACQ_SCEGLI.h"
#include "purchases/UFORMS_PURCHASES.h"

#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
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
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace test_cancella_acquisti {

// Registration day of the documents in this file. Its year is why registers and movements are read
// back from 2024; the supplier's own document is dated 1 March, so a form that showed the wrong
// one of the two dates would be caught.
const double MARZO_5 = giorno(2024, 3, 5);
// Menu action that opens the purchase chooser on goods-in DDTs for deletion.
constexpr int CANCELLA_CARICO_DDT = 215;

using registri::leggi;

// Counts how often the scripted deletion form ran. The expectations on the form sit inside its
// script, so without this count a form that did not open would go unnoticed.
int mostrati = 0;

// A line of class 5 with a lot, an expiry and 22% VAT. The description is set to the code itself,
// which is why the summary expected below shows the code twice. The extra fields in altro are
// applied last and so win over the defaults.
REC_DETTAGLIO birra(std::int32_t id, const char* codice, const char* lotto, double quantita, double prezzo = 2,
                    const Campi<REC_DETTAGLIO>& altro = {})
{
    return dettaglio(id, QString::fromLatin1(codice), quantita, [&](REC_DETTAGLIO& d) {
        d.TIPO_ARTICOLO = 5;
        d.LOTTO.setText(QString::fromLatin1(lotto));
        d.SCADENZA_LOTTO = giorno(2027, 6, 30);
        d.PREZZO = prezzo;
        d.UNITA_MISURA.setText(QStringLiteral("PZ"));
        d.DESCRIZIONE.setText(QString::fromLatin1(codice));
        d.CODICE_IVA.setText(QStringLiteral("22"));
        d.ALIQUOTA_IVA = 22;
        // altro is empty when the caller passes no extra fields, and an empty function must not be
        // called.
        if (altro)
            altro(d);
    });
}

// Tells the kinds that load a warehouse (11, 13, 14) from those that do not (12, 15, 16). It picks
// the warehouse and the saving function in registra, and later the expected stock change and the
// fate of the lines file.
bool conMovimenti(std::int32_t tipo)
{
    return tipo == 11 || tipo == 13 || tipo == 14;
}

// A purchase document of 5 March 2024 from supplier document "F-12" of 1 March,
// saved as its editor saves it; its register record.
REC_DOCUMENTO registra(std::int32_t tipo, std::int32_t numero, const std::vector<REC_DETTAGLIO>& righe)
{
    // The document is handed over through globals and registra runs several times within one test,
    // so the current document is reset before the new one is filled in.
    AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
    // The id is passed as 0 and is not known until the document is saved; that is why the record
    // is read back from the register at the end.
    DOCUMENTO = documento(0, numero, MARZO_5, [&](REC_DOCUMENTO& d) {
        d.TIPO = tipo;
        d.CODICE_DITTA = 1;
        d.RAGIONE_SOCIALE.setText(QStringLiteral("MALTERIA ROSSI"));
        d.PARTITA_IVA.setText(QStringLiteral("09876543210"));
        d.RIFERIMENTO.setText(QStringLiteral("F-12"));
        d.DATA_RIFERIMENTO = giorno(2024, 3, 1);
        // -1 stands for no warehouse. No document here unloads one, and the kinds with movements
        // load warehouse 0, the one that stock() and movimenti() look at.
        d.MAGAZZINO_SCARICO = -1;
        d.MAGAZZINO_CARICO = conMovimenti(tipo) ? 0 : -1;
    });
    DATI_DOCUMENTO = datiDocumento([](REC_DATI_DOCUMENTO& d) {
        d.INDIRIZZO.setText(QStringLiteral("VIA ORZO 4"));
        d.CAP.setText(QStringLiteral("10100"));
        d.LOCALITA.setText(QStringLiteral("TORINO"));
        d.PROVINCIA.setText(QStringLiteral("TO"));
    });
    DEPOSITO_DOCUMENTO = -1;
    // The saving functions take no arguments: the lines reach them through this file, so it has to
    // be written before either is called.
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), righe);
    const bool fatto = conMovimenti(tipo) ? REGISTRA_DOCUMENTO_CON_MOVIMENTI() : REGISTRA_DOCUMENTO();
    // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and this
    // function returns a record.
    EXPECT_TRUE(fatto) << ERRORE_REGISTRAZIONE.toStdString();
    // Finds the saved record by its number, which is enough because a test gives each document of
    // a register a different number. If it is missing the test is marked failed and an empty
    // record goes back.
    for (const REC_DOCUMENTO& r : leggi<REC_DOCUMENTO>(registri::registro(CARTELLA_DEL_TIPO(tipo, false, 0), 2024)))
        if (r.NUMERO == numero)
            return r;
    ADD_FAILURE() << "not registered";
    return {};
}

// The chooser's hand-over of a registered document to the deletion form.
void consegna(const REC_DOCUMENTO& scelto)
{
    registri::consegnaScelto(scelto);
    // Turns the kind into the chooser's mode for deletion: kind 11 gives 20 + 11 - 10 = 21, kind
    // 16 gives 26.
    MODO_SCELTA = 20 + scelto.TIPO - 10;
    MODO = MODO_SCELTA;
    // The form is driven while this call runs, so callers queue their script before calling
    // consegna and check the files after it.
    MOSTRA_FORM(QStringLiteral("FACQ_CANCELLA"));
}

// The lots of the main warehouse that hold goods.
std::string stock()
{
    return lottiConMerce(0);
}

// Number of movement records of the main warehouse in 2024. Comparing it before and after shows
// that a deletion removes the movements it made and does not add opposite ones.
std::size_t movimenti()
{
    return leggi<REC_ARTICOLO>(FILE_MOVIMENTI(QStringLiteral("2024"), 0)).size();
}

// Searches by id in the register of the document's own kind, since ids are counted per register
// and the same id can occur under another kind.
bool nelRegistro(const REC_DOCUMENTO& d)
{
    for (const REC_DOCUMENTO& r : leggi<REC_DOCUMENTO>(registri::registro(CARTELLA_DEL_TIPO(d.TIPO, false, 0), 2024)))
        if (r.ID == d.ID)
            return true;
    return false;
}

// Lays the fixture's records under CARTELLA_BASE. Tests read their "before" values after this
// call, so what they expect is relative to the fixture and not a fixed figure.
void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("cancella_trasporto.txt")), CARTELLA_BASE);
}

// The members are built before SetUp and destroyed after TearDown, so the folder is there when the
// fixture is written, and the forms are destroyed while the folder and the scripts still exist.
class CancellaAcquisti : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_PURCHASES();
        semina();
        // The counter is global and would otherwise carry over from the preceding test.
        mostrati = 0;
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

// Takes kinds 11 to 16 one after the other through registration, the deletion form and a look at
// the files, comparing stock, movements and payments with what was there before.
TEST_F(CancellaAcquisti, SiRemovesTheDocumentWithItsLoadsAndThePaymentsOfItsKind)
{
    struct Caso {
        std::int32_t tipo;
        const char* titolo;
        const char* numero;     // LNUMDOC
        const char* operazione; // Label1
        bool pagamentiPrima;    // a payments file with a payment
        bool pagamentiVuoti;    // afterwards: there and empty; otherwise as it was
    };
    // Kinds 11 and 16 must keep their payments file byte for byte, 12 to 15 must end with an empty
    // one. The texts are compared exactly, trailing blanks included.
    const std::vector<Caso> casi = {
        {11, "Cancella DDT di carico merce acquistata", "DDT di carico n°", "Cancella DDT di carico merce", true, false},
        {12, "Cancella Fattura differita DDT di merce acquistata", "Fattura differita n°", "Cancella Fattura differita",
         true, true},
        {13, "Cancella Fattura accompagnatoria di merce acquistata", "Fattura accompagnatoria n°",
         "Cancella Fattura accompagnatoria", true, true},
        {14, "Cancella documento diverso da fattura di merce acquistata", "Documento n°",
         "Cancella Documento d'acquisto ", true, true},
        // a missing payments file is made empty: a later document of the same id finds none
        {15, "Cancella documento di spese/costi di gestione senza carico merce", "Documento n°",
         "Cancella Documento di spesa/costo ", false, true},
        {16, "Cancella Nota di Credito emessa da fornitore", "Nota Credito n°", "Cancella Nota di Credito da fornitore ",
         true, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        // A folder of its own for each kind, so that numbers, ids and stock start afresh; being
        // empty, it needs the fixture again.
        TempFolder caso;
        semina();
        const std::string primaStock = stock();
        const std::size_t primaMovimenti = movimenti();
        const std::vector<REC_DETTAGLIO> righe = {birra(1, "BIONDA-33", "L1", 10), birra(2, "ROSSA-33", "R1", 4)};
        const REC_DOCUMENTO d = registra(c.tipo, 3, righe);
        const QString pagamenti = FILE_DEL_DOCUMENTO(d, false, "PGM");
        if (c.pagamentiPrima)
            files::writeRecords(pagamenti, std::vector<REC_PAGAMENTO>{datiDocumento()});
        // The raw bytes are kept so that an untouched file can be told from one rewritten with
        // similar content. A missing file counts as empty bytes, here and in the comparison after
        // the deletion.
        const QByteArray pagamentiPrima = QFile(pagamenti).exists() ? [&] {
            QFile f(pagamenti);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }() : QByteArray();
        // Checks that the registration did change the stock; otherwise finding the old stock after
        // the deletion would prove nothing.
        if (conMovimenti(c.tipo))
            ASSERT_NE(stock(), primaStock);

        forms.then<TFACQ_CANCELLA>([&](TFACQ_CANCELLA& f) {
            activate(f);
            ++mostrati;
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.titolo));
            EXPECT_EQ(f.LNUMDOC->text(), QString::fromUtf8(c.numero));
            EXPECT_EQ(f.Label1->text(), QString::fromUtf8(c.operazione));
            // The form names the document by the supplier's number and date, not by register
            // number 3 and 5 March.
            EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("F-12"));
            EXPECT_EQ(f.DATDOC->text(), QStringLiteral("01/03/2024"));
            EXPECT_EQ(f.CLIENTE->toPlainText(), QStringLiteral("MALTERIA ROSSI\nVIA ORZO 4\n10100 TORINO TO\n09876543210 "));
            EXPECT_EQ(focusedControl(f), QStringLiteral("ECONF"));
            // Typed in lower case on purpose: the field turns it into "SI", and leaving the field
            // with Tab starts the deletion, with no button pressed.
            typeKeys(f, QStringLiteral("si"));
            EXPECT_EQ(f.ECONF->text(), QStringLiteral("SI"));
            pressTab(f);
            EXPECT_FALSE(f.isVisible());
        });
        consegna(d);
        // Checks that the form ran once and sets the counter back to 0 for the next kind in the
        // same step.
        EXPECT_EQ(std::exchange(mostrati, 0), 1);
        EXPECT_FALSE(nelRegistro(d));
        EXPECT_TRUE(leggi<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(d, false, "DGD")).empty());
        EXPECT_EQ(stock(), primaStock);
        EXPECT_EQ(movimenti(), primaMovimenti);
        // the lines of a goods-in document stay for the record
        EXPECT_EQ(leggi<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(d, false, "DTT")).size(),
                  conMovimenti(c.tipo) ? righe.size() : 0u);
        if (c.pagamentiVuoti) {
            // Both are checked because the file has to exist and to hold no payment.
            EXPECT_TRUE(QFile::exists(pagamenti));
            EXPECT_TRUE(leggi<REC_PAGAMENTO>(pagamenti).empty());
        } else {
            QFile f(pagamenti);
            EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), pagamentiPrima);
        }
        EXPECT_TRUE(messaggi.texts().isEmpty()) << messaggi.texts().join(QLatin1Char('|')).toStdString();
        // Done while this kind's folder still exists, and so that the next kind opens a new form.
        ui::destroyForms();
    }
}

// Three lines are chosen so that each rule shows: a discount that must be ignored, gifts together
// with a return, and a line of nothing.
TEST_F(CancellaAcquisti, TheSummaryCountsWhatTheDeletionTakesBackAtThePriceWithoutDiscounts)
{
    const std::vector<REC_DETTAGLIO> righe = {
        birra(1, "BIONDA-33", "L1", 10, 2, [](REC_DETTAGLIO& r) { r.SCONTO1 = 10; }),
        birra(2, "ROSSA-33", "R1", 4, 3, [](REC_DETTAGLIO& r) {
            r.OMAGGI = 2;
            r.RESO = 1;
        }),
        birra(3, "BIONDA-33", "L1", 0),
    };
    const REC_DOCUMENTO d = registra(11, 3, righe);
    forms.then<TFACQ_CANCELLA>([&](TFACQ_CANCELLA& f) {
        activate(f);
        // Articles: 10 + 4 + 2 gifts = 16, the returned piece not subtracted. Amount: 10 x 2 + (4
        // - 1) x 3 = 29; with the 10% discount it would be 27. The third line has no quantity and
        // is not listed.
        EXPECT_EQ(f.RIEPILOGO->toPlainText(),
                  QStringLiteral("registrato in data 05/03/2024 al numero 3\n"
                                 " \n"
                                 " - 1 - PZ 10 BIONDA-33 BIONDA-33\n"
                                 " - 2 - PZ 4 + om.2 ROSSA-33 ROSSA-33\n"
                                 "------------------------------------------------------------------\n"
                                 "             Numero totale articoli: 16       Imponibile totale € 29"));
        // Closes the form without confirming, so the document must still be registered and the
        // working file can be examined.
        f.reject();
    });
    consegna(d);
    // The form leaves in this file the lines the deletion would take back. The line with no
    // quantity, id 3, must not be among them.
    std::vector<std::int32_t> daTogliere;
    for (const REC_DETTAGLIO& r : leggi<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DAMODIFICARE.DAT"))))
        daTogliere.push_back(r.ID);
    EXPECT_EQ(daTogliere, (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(nelRegistro(d));
}

TEST_F(CancellaAcquisti, AnotherTextDeletesNothingAndLeavesTheFormOpen)
{
    const REC_DOCUMENTO d = registra(14, 3, {birra(1, "BIONDA-33", "L1", 10)});
    // Taken after the registration and before the form opens, so neither opening the form nor the
    // refused texts may change a data file.
    const auto prima = dataFiles(CARTELLA_BASE);
    forms.then<TFACQ_CANCELLA>([&](TFACQ_CANCELLA& f) {
        activate(f);
        for (const QString& testo : {QStringLiteral("no"), QStringLiteral("s"), QString()}) {
            SCOPED_TRACE(testo.toStdString());
            // A refused text sends the focus to RIEPILOGO, so the field has to be entered again,
            // and cleared so that the next text is not added to the last one. The empty text
            // checks a Tab with nothing typed.
            f.ECONF->setFocus();
            f.ECONF->clear();
            typeKeys(f, testo);
            pressTab(f);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("RIEPILOGO"));
        }
        click(f.BABBANDONA);
        EXPECT_FALSE(f.isVisible());
    });
    consegna(d);
    EXPECT_EQ(dataFiles(CARTELLA_BASE), prima);
}

TEST_F(CancellaAcquisti, AFailingWriteLeavesEveryFileAsItWasAndTheFormOpen)
{
    // Declared outside the lambdas because seme fills it at each seeding and the run that follows
    // uses it.
    REC_DOCUMENTO d{};
    const auto seme = [&] {
        semina();
        d = registra(14, 3, {birra(1, "BIONDA-33", "L1", 10), birra(2, "ROSSA-33", "R1", 4)});
        files::writeRecords(FILE_DEL_DOCUMENTO(d, false, "PGM"), std::vector<REC_PAGAMENTO>{datiDocumento()});
    };
    // seme prepares a registered document of kind 14 with a payment, so that register, stock,
    // lines and payments are all at stake; the second function drives one deletion and returns the
    // number of write steps it counted.
    expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
        REGISTRA_FORMS_PURCHASES();
        int passi = 0;
        DialogScript script;
        script.then<TFACQ_CANCELLA>([&](TFACQ_CANCELLA& f) {
            activate(f);
            typeKeys(f, QStringLiteral("SI"));
            // The hook surrounds just the Tab that starts the deletion, so writes made by the
            // seeding or by opening the form are not counted as steps.
            passi = writeStepsOf(primaDiScrivere, [&] { pressTab(f); });
            // open exactly when the document is still there
            EXPECT_EQ(f.isVisible(), nelRegistro(d));
            // After a failed deletion the form is still open and must be closed here, or consegna
            // would not return.
            if (f.isVisible())
                f.reject();
        });
        consegna(d);
        ui::destroyForms();
        return passi;
    });
}

TEST_F(CancellaAcquisti, CancellaCaricoDaDdtFromTheMenuTakesTheStockBackAndListsTheRestAgain)
{
    // The stock is read before the first document and between the two: the middle value is what
    // must come back once the second document is deleted.
    const std::string primaStock = stock();
    const REC_DOCUMENTO primo = registra(11, 1, {birra(1, "ROSSA-33", "R1", 6)});
    const std::string conIlPrimo = stock();
    const REC_DOCUMENTO secondo = registra(11, 2, {birra(1, "BIONDA-33", "L1", 10)});
    useFromMenu<TFACQ_SCEGLI>(
        forms, CANCELLA_CARICO_DDT,
        [&](TFACQ_SCEGLI& f) {
            typeYear(f, QStringLiteral("2024"));
            // The later document comes first in the list.
            EXPECT_EQ(listedIds(f), (std::vector<std::int32_t>{secondo.ID, primo.ID}));
            chooseId(f, secondo.ID);
            // Confirming opens the deletion form, which the script under "meanwhile" answers. When
            // it closes, the chooser is still open and has read the register again, so one
            // document is left in its list.
            click(f.BCONF);
            ASSERT_TRUE(f.isVisible());
            EXPECT_EQ(listedIds(f), (std::vector<std::int32_t>{primo.ID}));
        },
        {.meanwhile = [&](DialogScript& s) {
            s.then<TFACQ_CANCELLA>([](TFACQ_CANCELLA& c) {
                activate(c);
                typeKeys(c, QStringLiteral("si"));
                pressTab(c);
                EXPECT_FALSE(c.isVisible());
            });
        }});
    EXPECT_EQ(stock(), conIlPrimo);
    // Together with the line above this shows that the load of the second document was taken back
    // and that of the first left alone.
    EXPECT_NE(stock(), primaStock);
    EXPECT_FALSE(nelRegistro(secondo));
    // The lines file of a goods-in document outlives its deletion, here with its single line.
    EXPECT_EQ(leggi<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(secondo, false, "DTT")).size(), 1u);
}

} // namespace test_cancella_acquisti
