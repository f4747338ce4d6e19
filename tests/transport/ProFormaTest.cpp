// The pro forma from the menus "Compila Pro Forma senza scarico prodotti",
// "Modifica Pro Forma senza scarico prodotti" and "Cancella Pro Forma": the number
// of its own register per year, the default note, the main warehouse's rows; the
// customer, its destination and chargeability; the lines and the summary; the
// save without movements with its PDF and preview; the modification that keeps
// the id and takes the customer's data again; the deletion.

#include "transport/UFORMS_TRANSPORT.h"
#include "transport/UPROD_PRO_FORMA.h"

#include "core/UFORMS_CORE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGRIGLIA_PRODOTTI.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"
#include "sales/UFAT_CANCELLA.h"
#include "sales/UFAT_SCEGLI.h"
#include "sales/UFORMS_SALES.h"

#include "tests/support/DocumentEditor.h"
#include "tests/support/Keyboard.h"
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
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using files::joinPath;

namespace test_pro_forma {

// The menu entries are started by these numbers, through useFromMenu or CERCA_AZIONE, so they have
// to agree with the program's own table of actions.
constexpr int AZIONE_COMPILA = 293;  // "Compila Pro Forma senza scarico prodotti"
constexpr int AZIONE_MODIFICA = 294; // "Modifica Pro Forma senza scarico prodotti"
constexpr int AZIONE_CANCELLA = 295; // "Cancella Pro Forma"
// The customers' numbers are the ids of the records sown from pro_forma.txt: the tests compare
// them with REC_DITTA.ID and with CODICE_DITTA of the saved header, so a change in the sown
// records has to be repeated here.
constexpr std::int32_t BIRRERIA_ROSSI = 1; // a default operating seat
constexpr std::int32_t BAR_BIANCHI = 2;    // operating seats, none default
constexpr std::int32_t ENOTECA_VERDI = 3;  // no operating seat
constexpr std::int32_t PUB_GIALLI = 4;     // chargeability "R"
constexpr std::int32_t MENSA = 5;          // chargeability "S"
// In the text of the grid this is the row "BIONDA-33/L1:10=0": the code, the lot, the 10 pieces in
// stock and the quantity taken, which becomes 4 when a test takes 4.
constexpr int RIGA_BIONDA = 1;             // the grid row of the main warehouse's lot L1

// Called by SetUp and once more ahead of the attempts of the failed-write test, so it also has to
// put the files back over what an earlier save changed.
void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("pro_forma.txt")), CARTELLA_BASE);
    MODO_STAMPA = QLatin1Char(' ');
}

// The forms date a new document today and the register is kept by year, so the tests look for it
// in the current year and not in a fixed one.
int anno()
{
    return QDate::currentDate().year();
}

using registri::cartellaAnno;
using registri::registro;

// Reads the register from disk at each call, so a test sees what was really saved and not what the
// form or the global records hold. The headers come in the order of the file: after two saves, [1]
// is the one with number 2.
std::vector<REC_DOCUMENTO> proForma()
{
    return files::readRecords<REC_DOCUMENTO>(registro(QStringLiteral("PRO_FORMA")));
}

// The files beside the register carry the id of the document, not its number: "DGD" holds its one
// REC_DATI_DOCUMENTO and "DTT" its lines. The folder is that of the current year.
QString fileProForma(std::int32_t id, const char* estensione)
{
    return FILE_DEL_DOCUMENTO(cartellaAnno(), QStringLiteral("PRO_FORMA"), id, estensione);
}

// A line typed by hand at the next free number.
struct Digitata {
    // The fields are texts because they are typed into the form as a user would. A field given as
    // {} stays blank: a line without quantity but with 2 gifts comes out as "PZ 0 + omaggi: 2".
    QString descrizione;
    QString prezzo;
    QString quantita;
    QString omaggi;
    QString sconto1;
    QString sconto2;
};

void digitaRiga(TFPROD_PRO_FORMA& f, const Digitata& r)
{
    // The focus passes through the line number before it reaches the description, as with a user,
    // so that whatever the form does on entering and leaving NDETT is over before the typing
    // starts.
    f.RIGHE->NDETT->setFocus();
    f.RIGHE->DESCOD->setFocus();
    typeInField(f.RIGHE->DESCOD, r.descrizione);
    typeInField(f.RIGHE->UNIMIS, QStringLiteral("PZ"));
    chooseItem(*f.RIGHE->ALIIVA, 0);
    typeInField(f.RIGHE->IMPORT, r.prezzo);
    typeInField(f.RIGHE->SCONT1, r.sconto1);
    typeInField(f.RIGHE->SCONT2, r.sconto2);
    typeInField(f.RIGHE->QUANTI, r.quantita);
    typeInField(f.RIGHE->OMAGGI, r.omaggi);
    click(f.RIGHE->BCONFdett);
}

// The page is made current before the text is read. It is set directly, without the yes or no that
// selectPage gives, so the earlier pages must already be filled in.
QString riepilogo(TFPROD_PRO_FORMA& f)
{
    f.PCBOLLA->setCurrentWidget(f.TabSheet3);
    return f.RIEPILOGO->toPlainText();
}

// "<kind><direction> <code>/<lot>" of every journal of the warehouse folder.
QStringList giornali()
{
    // Goes by the file names that start with MOV, not by what the files contain. QDir also gives
    // an empty list for a folder that does not exist, so an empty result means that no journal was
    // written in either case.
    return QDir(CARTELLA_MAGAZZINO).entryList({QStringLiteral("MOV*")}, QDir::Files);
}

// The saved pro forma 1 opened for a modification, as the invoice chooser hands it over.
void apriSalvata()
{
    // Sets by hand the global state that the form starts from, so the failed-write test can do
    // without the chooser. At least one pro forma must be in the register, since the first one is
    // taken without a check.
    MODO = 20;
    DA_MENU = false;
    DOCUMENTO_CORRENTE = proForma()[0];
    DOCUMENTO = DOCUMENTO_CORRENTE;
    DATI_DOCUMENTO = files::readRecords<REC_DATI_DOCUMENTO>(fileProForma(DOCUMENTO_CORRENTE.ID, "DGD"))[0];
    // The saved lines are copied to the working file of the document before the form is shown: the
    // form edits that copy, and the saved "DTT" file changes only when the form is confirmed.
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(),
                        files::readRecords<REC_DETTAGLIO>(fileProForma(DOCUMENTO_CORRENTE.ID, "DTT")));
    MOSTRA_FORM(QStringLiteral("FPROD_PRO_FORMA"));
}

// GoogleTest builds a new fixture for each test, so a pro forma saved by one test is not in the
// register of the next and the numbering starts from 1 again.
class ProForma : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_SALES();
        REGISTRA_FORMS_TRANSPORT();
        semina();
    }
    // The forms go before the members do, while the temporary folder and the scripts of dialogs
    // and messages still exist.
    void TearDown() override { ui::destroyForms(); }

    // A new pro forma of PUB GIALLI saved: 4 of the lot L1 from the grid and a typed line.
    void salvaNuova(bool stampa, int* anteprime = nullptr)
    {
        // An ASSERT that fails in here leaves only this lambda and not the test, so the tests that
        // call it check the register afterwards.
        useFromMenu<TFPROD_PRO_FORMA>(forms, AZIONE_COMPILA, [&](TFPROD_PRO_FORMA& f) {
            enterRecipientPage(forms, f, PUB_GIALLI);
            ASSERT_TRUE(f.PCBOLLA->selectPage(2));
            quantityFromGrid(forms, f, RIGA_BIONDA, QStringLiteral("4"));
            digitaRiga(f, {QStringLiteral("Spillatore"), QStringLiteral("100"), QStringLiteral("1"), {}, {}, {}});
            // The box is checked when the form opens, so it has to be set in both cases: left
            // alone, a save meant to be silent would print and open a preview that nobody closes.
            f.cstampa->setChecked(stampa);
            // The closing is scripted before the confirmation because the preview comes up while
            // that click is still at work. The count goes to anteprime, when the caller gave one.
            if (stampa)
                closePreviews(forms, 1, anteprime);
            confirmOnSummary(f);
            EXPECT_FALSE(f.isVisible());
        });
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives both
    // scripts.
    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

TEST_F(ProForma, ANewProFormaTakesTheNextNumberOfItsOwnRegisterTheDefaultNoteAndTheMainWarehouseRows)
{
    const double oggi = files::dayCountFromDate(QDate::currentDate());
    // The one number serves as id and as document number. The kind is 20 for the header put in the
    // register of the orders too, so what keeps it out of the count is the register it lies in and
    // not its kind.
    const auto proFormaN = [](std::int32_t numero, double data) {
        return documento(numero, numero, data, [](REC_DOCUMENTO& d) { d.TIPO = 20; });
    };
    struct Caso {
        const char* nome;
        std::vector<std::pair<QString, REC_DOCUMENTO>> registri; // register file, its one header
        QString numero;
    };
    // The next number is the highest of this year's own register plus one: 3 gives 4. Order 7 of
    // this year and pro forma 9 of last year both leave it at 1. A date 366 days back is out of
    // the current year even on 31 December of a leap year.
    const Caso casi[] = {
        {"an empty register", {}, QStringLiteral("1")},
        {"this year's pro forma 3", {{registro(QStringLiteral("PRO_FORMA")), proFormaN(3, oggi)}}, QStringLiteral("4")},
        {"an order of this year and a pro forma of last year",
         {{registro(QStringLiteral("ORDINI")), proFormaN(7, oggi)},
          {registro(QStringLiteral("PRO_FORMA"), anno() - 1), proFormaN(9, oggi - 366)}},
         QStringLiteral("1")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The cases share one folder, so both years are emptied first. Otherwise pro forma 3 of
        // the second case would still be there in the third, which would then propose 4 instead of
        // 1.
        for (const int a : {anno(), anno() - 1})
            QDir(cartellaAnno(a)).removeRecursively();
        for (const auto& [percorso, testata] : c.registri) {
            files::ensureFolderTree(QFileInfo(percorso).path());
            files::writeRecords(percorso, std::vector<REC_DOCUMENTO>{testata});
        }
        useFromMenu<TFPROD_PRO_FORMA>(forms, AZIONE_COMPILA, [&](TFPROD_PRO_FORMA& f) {
            EXPECT_EQ(MODO, 20);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Fattura Pro Forma "));
            EXPECT_EQ(f.DATDOC->dayCount(), oggi);
            EXPECT_EQ(f.NUMDOC->text(), c.numero);
            EXPECT_EQ(f.NOTDOC->text(), QStringLiteral("Offerta valida 30 giorni"));
            EXPECT_EQ(f.LPROFORMA->text(),
                      QStringLiteral("Fattura Pro Forma - i materiali indicati non verranno scaricati dal magazzino"));
            // the main warehouse's lots and the service; not the shop's
            EXPECT_EQ(righeGriglia(), "BIONDA-33/L1:10=0|ROSSA-33/R1:24=0|TRASPORTO/:0=0");
            QStringList pagine;
            // The order of the pages is not that of their names: TabSheet4 stands second. This is
            // why the tests reach the recipient with selectPage(1) and the lines with
            // selectPage(2).
            for (int i = 0; i < f.PCBOLLA->count(); ++i)
                pagine << f.PCBOLLA->widget(i)->objectName() + QLatin1Char('=') + f.PCBOLLA->tabText(i);
            EXPECT_EQ(pagine.join(QLatin1Char('|')).toStdString(),
                      "TabSheet1=Dati Generali|TabSheet4=Destinatario|TabSheet2=Dettagli |"
                      "TabSheet3=Riepilogo - Conferma");
            EXPECT_TRUE(f.cstampa->isChecked());
            EXPECT_EQ(f.cstampa->text(), QStringLiteral("Dopo la conferma stampa la fattura Pro Forma"));
            EXPECT_EQ(f.BANTE->text(), QStringLiteral("Anteprima Pro Forma"));
            // the label stands right under the number
            EXPECT_LT(f.NUMDOC->mapTo(&f, QPoint()).y(), f.LPROFORMA->mapTo(&f, QPoint()).y());
            // The positions are mapped to the form before they are compared, since the widgets may
            // have different parents and their own y would then not be on the same scale.
            EXPECT_LT(f.LPROFORMA->mapTo(&f, QPoint()).y(), f.NOTRIF->mapTo(&f, QPoint()).y());
            EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        });
    }
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(ProForma, ADateOrNumberThatIsNotRightKeepsTheFirstPage)
{
    // the register holds pro forma 1 of today
    files::ensureFolderTree(QFileInfo(registro(QStringLiteral("PRO_FORMA"))).path());
    files::writeRecords(registro(QStringLiteral("PRO_FORMA")), std::vector<REC_DOCUMENTO>{documento(
                                        1, 1, files::dayCountFromDate(QDate::currentDate()), [](REC_DOCUMENTO& d) {
                                            d.TIPO = 20;
                                            d.RAGIONE_SOCIALE = "BAR BIANCHI";
                                        })});
    // No answer is scripted in this test, so the question about the gap counts as not confirmed
    // and the refusal follows it.
    messaggi.allowUnscripted();
    const QString rifiuto = QStringLiteral("Data e/o numero PRO FORMA non corretti");
    struct Caso {
        const char* nome;
        QString data;
        QString numero;
        QStringList messaggi;
    };
    // A number already given and a number leaving a gap bring their own message first and then the
    // common refusal; the number 0 and the missing date bring only the refusal. With 1 in the
    // register, 5 would leave 2, 3 and 4 unused.
    const Caso casi[] = {
        {"number 0", {}, QStringLiteral("0"), {rifiuto}},
        {"no date", QStringLiteral("  /  /    "), QStringLiteral("2"), {rifiuto}},
        {"a number already given",
         {},
         QStringLiteral("1"),
         {QStringLiteral("Numero del documento già emesso a: BAR BIANCHI"), rifiuto}},
        {"a number leaving a gap, not confirmed",
         {},
         QStringLiteral("5"),
         {QStringLiteral("Il numero lascia un vuoto nella numerazione: confermi?"), rifiuto}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        useFromMenu<TFPROD_PRO_FORMA>(forms, AZIONE_COMPILA, [&](TFPROD_PRO_FORMA& f) {
            EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("2"));
            // An empty date in the table means that today's date, proposed by the form, stays.
            if (!c.data.isEmpty())
                f.DATDOC->setText(c.data);
            f.NUMDOC->setText(c.numero);
            // The messages pile up from one case to the next, so only those that came after this
            // point are compared.
            const qsizetype prima = messaggi.texts().size();
            EXPECT_FALSE(f.PCBOLLA->selectPage(1));
            EXPECT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet1);
            EXPECT_EQ(messaggi.texts().mid(prima), c.messaggi);
        });
    }
}

TEST_F(ProForma, TheDestinationIsTheDefaultSeatElseTheCustomerWithTheTelephoneOfItsFirstSeat)
{
    struct Caso {
        std::int32_t cliente;
        const char* destinazione;
    };
    // The default seat gives its own address, without a telephone. Without a default seat the
    // customer's own name and address are used, and a line with the telephone closes them.
    const Caso casi[] = {
        {BIRRERIA_ROSSI, "PUNTO VENDITA\nPIAZZA ALFIERI 4\n14100 ASTI AT IT"},
        {BAR_BIANCHI, "BAR BIANCHI\nVIA PO 2\n20100 MILANO MI IT\nTel. 02 222222 333 1234567"},
        {ENOTECA_VERDI, "ENOTECA VERDI\nDI LUCA VERDI\nVIA ROMA 1\n14100 ASTI AT IT\nTel. 0141 123456"},
    };
    useFromMenu<TFPROD_PRO_FORMA>(forms, AZIONE_COMPILA, [&](TFPROD_PRO_FORMA& f) {
        enterRecipientPage(forms, f, BIRRERIA_ROSSI);
        EXPECT_EQ(f.CHIAGE->currentText(), QStringLiteral("MARIO BRUNI")) << "the agent of the legal seat";
        EXPECT_EQ(f.SCONTB->text(), QString()) << "the customer's discounts are not proposed";
        EXPECT_EQ(f.NOTE_INT->toPlainText(), QStringLiteral("consegna al mattino"));
        // The order of the cases counts: ENOTECA VERDI has to come last, because the tax codes
        // checked below are its own and because picking it once more must be picking the same
        // customer again.
        for (const Caso& c : casi) {
            pickCustomer(forms, f, c.cliente);
            EXPECT_EQ(f.DESTIN->toPlainText().toStdString(), c.destinazione) << c.cliente;
        }
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        EXPECT_TRUE(f.INTESTATARIO->toPlainText().endsWith(
            QStringLiteral("Codice Fiscale VRDLCU70A01A479X   Partita IVA IT11223344556")));

        // the same customer again keeps a destination typed by hand; another replaces it
        f.DESTIN->setPlainText(QStringLiteral("ALLA FIERA\nPADIGLIONE 3"));
        pickCustomer(forms, f, ENOTECA_VERDI);
        EXPECT_EQ(f.DESTIN->toPlainText(), QStringLiteral("ALLA FIERA\nPADIGLIONE 3"));
        // Leaving the page copies the destination into the record, one line of the text for each
        // element: the second typed line lands in [1], and [2], past the end of the text, is
        // blank.
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        EXPECT_EQ(DATI_DOCUMENTO.DESTINAZIONE[1].text().trimmed(), QStringLiteral("PADIGLIONE 3"));
        EXPECT_EQ(DATI_DOCUMENTO.DESTINAZIONE[2].text().trimmed(), QString());
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        pickCustomer(forms, f, BAR_BIANCHI);
        EXPECT_TRUE(f.DESTIN->toPlainText().startsWith(QStringLiteral("BAR BIANCHI\n")));
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(ProForma, ChargeabilitySShowsSplitPaymentAndAnythingElseIsSavedAsImmediate)
{
    struct Caso {
        std::int32_t cliente;
        int voce;
        const char* salvata;
    };
    // The second value is the position in the radio group and the third the letter saved. PUB
    // GIALLI has "R" in its own record, yet it shows position 0 and is saved as "I".
    const Caso casi[] = {{BIRRERIA_ROSSI, 0, "I"}, {PUB_GIALLI, 0, "I"}, {MENSA, 1, "S"}};
    useFromMenu<TFPROD_PRO_FORMA>(forms, AZIONE_COMPILA, [&](TFPROD_PRO_FORMA& f) {
        enterRecipientPage(forms, f, BIRRERIA_ROSSI);
        for (const Caso& c : casi) {
            pickCustomer(forms, f, c.cliente);
            EXPECT_EQ(f.ESIIVA->itemIndex(), c.voce) << c.cliente;
            // Moving on to the lines is what writes the choice into DOCUMENTO, so each case goes
            // forward to read it and then back to pick the next customer.
            ASSERT_TRUE(f.PCBOLLA->selectPage(2));
            EXPECT_EQ(DOCUMENTO.ESIGIBILITA_IVA.text().toStdString(), c.salvata) << c.cliente;
            ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        }
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(ProForma, TheSummaryTakesBothDiscountsInCascadeAndCountsGiftsOnlyAsProducts)
{
    useFromMenu<TFPROD_PRO_FORMA>(forms, AZIONE_COMPILA, [&](TFPROD_PRO_FORMA& f) {
        enterRecipientPage(forms, f, BIRRERIA_ROSSI);
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("1"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DAPAG3APAG4"));
        // The second discount is taken on what the first one leaves: 100 becomes 90 and then 81,
        // where a single discount of 20 % would give 80. The gift piece adds nothing to the
        // amount.
        digitaRiga(f, {QStringLiteral("Spillatore"), QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("1"),
                       QStringLiteral("10"), QStringLiteral("10")});
        // gifts alone make a line
        digitaRiga(f, {QStringLiteral("Bicchieri"), QStringLiteral("3"), {}, QStringLiteral("2"), {}, {}});
        EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("3"));
        // The list may also hold grid rows with no quantity, so its size is only checked from
        // below and the two typed lines are taken from its end.
        const std::vector<REC_DETTAGLIO> salvate = documentLines();
        ASSERT_GE(salvate.size(), 2u);
        const REC_DETTAGLIO& omaggi = salvate.back();
        EXPECT_EQ(omaggi.CODICE.text().trimmed().toStdString(), "+" + std::to_string(omaggi.ID));
        EXPECT_EQ(omaggi.TIPO_ARTICOLO, TIPO_ARTICOLO::SV);
        EXPECT_EQ(omaggi.OMAGGI, 2);

        const QStringList testo = riepilogo(f).split(QLatin1Char('\n'));
        ASSERT_GE(testo.size(), 6);
        EXPECT_EQ(testo[0].toStdString(), "   N° Pro Forma: 1 - del " + f.DATDOC->text().toStdString());
        EXPECT_TRUE(testo.contains(QStringLiteral("Agente: MARIO BRUNI")));
        EXPECT_TRUE(testo.contains(QStringLiteral("Note: Offerta valida 30 giorni")));
        // The summary is read from its end, because what precedes the lines varies in length: the
        // two lines are the fourth and third from last, and the totals are the last one.
        EXPECT_EQ(testo.mid(testo.size() - 4, 2).join(QLatin1Char('|')).toStdString(),
                  " - 1 - PZ 1 + omaggi: 1 cod.+" + std::to_string(salvate[salvate.size() - 2].ID)
                      + " -  - Spillatore| - 2 - PZ 0 + omaggi: 2 cod.+" + std::to_string(omaggi.ID)
                      + " -  - Bicchieri");
        // 100 less 10 % and 10 % counts 81 a unit; the gifts count as products only
        EXPECT_EQ(testo.back().toStdString(), "             Numero totale prodotti: 4       Imponibile totale € 81");

        // the preview prints the draft and saves nothing
        int anteprime = 0;
        // The preview is printed from a header in the temporary folder whose number is still 0.
        // The register stays empty, so looking at a preview uses up no number.
        closePreviews(forms, 1, &anteprime);
        click(f.BANTE);
        EXPECT_EQ(anteprime, 1);
        EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT")))[0].NUMERO, 0);
        EXPECT_EQ(proForma().size(), 0u);
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(ProForma, DeletingLineTwoOfThreeRenumbersTheLinesAndKeepsTheIds)
{
    useFromMenu<TFPROD_PRO_FORMA>(forms, AZIONE_COMPILA, [&](TFPROD_PRO_FORMA& f) {
        enterRecipientPage(forms, f, BIRRERIA_ROSSI);
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        for (const char* descrizione : {"Prima", "Seconda", "Terza"})
            digitaRiga(f, {QString::fromLatin1(descrizione), QStringLiteral("1"), QStringLiteral("1"), {}, {}, {}});
        // Gives the id of the line with that description, or 0 when there is none, which is how
        // the test sees below that the deleted line is gone.
        const auto idDi = [](const char* descrizione) {
            for (const REC_DETTAGLIO& r : documentLines())
                if (r.DESCRIZIONE.text().trimmed() == QLatin1String(descrizione))
                    return r.ID;
            return 0;
        };
        // The id is taken before the deletion, to show that the line which moves from place 3 to
        // place 2 is the same one and was not made again.
        const std::int32_t terza = idDi("Terza");
        showLine(f, 2);
        EXPECT_EQ(f.RIGHE->DESCOD->text(), QStringLiteral("Seconda"));
        ASSERT_TRUE(f.RIGHE->BCADE->isVisible());
        click(f.RIGHE->BCADE);
        // Two lines are left, so the next free number goes back from 4 to 3.
        EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("3"));
        EXPECT_EQ(idDi("Seconda"), 0);
        showLine(f, 2);
        EXPECT_EQ(f.RIGHE->DESCOD->text(), QStringLiteral("Terza"));
        EXPECT_EQ(idDi("Terza"), terza);
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(ProForma, AGridLineRaisedAboveItsLotIsOnlyWarnedAbout)
{
    useFromMenu<TFPROD_PRO_FORMA>(forms, AZIONE_COMPILA, [&](TFPROD_PRO_FORMA& f) {
        enterRecipientPage(forms, f, BIRRERIA_ROSSI);
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        quantityFromGrid(forms, f, RIGA_BIONDA, QStringLiteral("4"));
        showLine(f, 1);
        EXPECT_EQ(f.RIGHE->IDDETTAGLIO->text(), QStringLiteral("codice: BIONDA-33 - lotto: L1 "));
        EXPECT_EQ(f.RIGHE->IMPORT->text(), QStringLiteral("2")) << "the customer's price list";
        typeInField(f.RIGHE->QUANTI, QStringLiteral("12"));
        // The answer is scripted before the click, since the warning comes up during it: 12 pieces
        // are asked of a lot that holds 10. After Ok the line keeps the 12.
        messaggi.answer(ui::Button::Ok);
        click(f.RIGHE->BCONFdett);
        std::vector<REC_DETTAGLIO> bionda = documentLines();
        // Only the lines of lot L1 are kept. Exactly one must remain: changing the quantity
        // rewrites the line taken from the grid and does not add a second one.
        std::erase_if(bionda, [](const REC_DETTAGLIO& r) { return r.LOTTO.text().trimmed() != QLatin1String("L1"); });
        ASSERT_EQ(bionda.size(), 1u);
        EXPECT_EQ(bionda[0].QUANTITA, 12);
        EXPECT_EQ(bionda[0].CODICE.text().trimmed(), QStringLiteral("BIONDA-33"));
    });
    EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("Quantità superiore alla giacenza")});
}

TEST_F(ProForma, ConfirmingSavesKind20WithoutMovementsThenWritesThePdfAndPreviews)
{
    // The stock file is read before the save and compared byte by byte after it, so a change to
    // any row would show, not only one to the lot that was used.
    const QByteArray giacenze = readBytes(FILE_GIACENZE(0));
    int anteprime = 0;
    salvaNuova(true, &anteprime);
    EXPECT_EQ(messaggi.texts(), QStringList());
    EXPECT_EQ(anteprime, 1);

    const auto testate = proForma();
    ASSERT_EQ(testate.size(), 1u);
    const REC_DOCUMENTO& t = testate[0];
    EXPECT_EQ(t.TIPO, 20);
    EXPECT_EQ(t.NUMERO, 1);
    EXPECT_EQ(t.CODICE_DITTA, PUB_GIALLI);
    EXPECT_EQ(t.RAGIONE_SOCIALE.text().trimmed(), QStringLiteral("PUB GIALLI"));
    EXPECT_EQ(t.ESIGIBILITA_IVA.text(), QStringLiteral("I")) << "the customer's R saved as I";
    EXPECT_EQ(t.MAGAZZINO_SCARICO, 0);
    EXPECT_EQ(t.MAGAZZINO_CARICO, 0);
    const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(fileProForma(t.ID, "DGD"));
    ASSERT_EQ(generali.size(), 1u);
    EXPECT_EQ(generali[0].NOTE.text().trimmed(), QStringLiteral("Offerta valida 30 giorni"));
    EXPECT_EQ(generali[0].DESTINAZIONE[0].text().trimmed(), QStringLiteral("PUB GIALLI"));
    EXPECT_EQ(generali[0].LOCALITA.text().trimmed(), QStringLiteral("AVIGLIANA"));
    const auto linee = files::readRecords<REC_DETTAGLIO>(fileProForma(t.ID, "DTT"));
    // Of the grid only the row with a quantity is saved, and it comes before the typed line, so
    // linee[0] is the BIONDA-33.
    ASSERT_EQ(linee.size(), 2u) << "the grid rows of nothing are not saved";
    EXPECT_EQ(linee[0].CODICE.text().trimmed(), QStringLiteral("BIONDA-33"));
    EXPECT_EQ(linee[0].QUANTITA, 4);

    // no goods moved
    EXPECT_EQ(readBytes(FILE_GIACENZE(0)), giacenze);
    EXPECT_EQ(giornali(), QStringList());

    // The name is made of the register, the number and the customer, with the space turned into an
    // underscore.
    const QString pdf = joinPath(cartellaAnno(), QStringLiteral("PDF/PRO_FORMA_1-PUB_GIALLI.PDF"));
    ASSERT_TRUE(QFile::exists(pdf));
    const QString testo = pdfText(pdf);
    EXPECT_TRUE(testo.contains(QStringLiteral("Pro Forma n°"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("Spillatore")));

    // without the print box: saved, no PDF, no preview
    salvaNuova(false);
    // The second save takes number 2, while the folder still lists only the PDF of number 1.
    ASSERT_EQ(proForma().size(), 2u);
    EXPECT_EQ(proForma()[1].NUMERO, 2);
    EXPECT_EQ(QDir(joinPath(cartellaAnno(), QStringLiteral("PDF"))).entryList(QDir::Files),
              QStringList{QStringLiteral("PRO_FORMA_1-PUB_GIALLI.PDF")});
}

TEST_F(ProForma, AModificationKeepsTheIdAndTakesTheCustomersDataAgainThenTheDeletionRemovesIt)
{
    salvaNuova(false);
    ASSERT_EQ(proForma().size(), 1u);
    const std::int32_t id = proForma()[0].ID;
    // the customer renamed since
    std::vector<REC_DITTA> ditte = files::readRecords<REC_DITTA>(PERCORSO_DITTE());
    for (REC_DITTA& d : ditte)
        if (d.ID == PUB_GIALLI)
            d.RAGSOC = QStringLiteral("PUB GIALLI SNC");
    // The name is changed in the customers' file behind the program's back, so the new one can
    // reach the pro forma only if the modification reads the customer again.
    files::writeRecords(PERCORSO_DITTE(), ditte);

    // Serves both the modification and the deletion. The list of documents follows the year, so
    // the year is typed and left with Tab before the one entry is chosen.
    const auto scegli = [](TFFAT_SCEGLI& s) {
        s.LANNO->setFocus();
        s.LANNO->clear();
        typeText(s.LANNO, QString::number(anno()));
        pressTab(s);
        ASSERT_EQ(s.CELENCO->count(), 1);
        chooseItem(*s.CELENCO, 0);
        click(s.BCONF);
    };
    // The form that follows the chooser opens while the chooser's confirmation is still being
    // handled, so its steps are handed over beforehand in meanwhile.
    useFromMenu<TFFAT_SCEGLI>(forms, AZIONE_MODIFICA, scegli, {.meanwhile = [&](DialogScript& s) {
        s.then<TFPROD_PRO_FORMA>([&](TFPROD_PRO_FORMA& f) {
            activate(f);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Fattura Pro Forma "));
            EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("1"));
            // The saved destination keeps the old name, while the header checked after the save
            // carries PUB GIALLI SNC: the destination belongs to the document, the company name is
            // taken from the customer.
            EXPECT_EQ(f.DESTIN->toPlainText().split(QLatin1Char('\n'))[0], QStringLiteral("PUB GIALLI"))
                << "the saved destination";
            EXPECT_EQ(f.SCONTB->text(), QStringLiteral("0")) << "a saved discount of 0 shows as 0";
            // its own line offered for what the lot holds: a pro forma took nothing
            EXPECT_EQ(righeGriglia(), "BIONDA-33/L1:10=4|ROSSA-33/R1:24=0|TRASPORTO/:0=0|+4/:1=1");
            f.PCBOLLA->setCurrentWidget(f.TabSheet2);
            showLine(f, 1);
            typeInField(f.RIGHE->QUANTI, QStringLiteral("6"));
            click(f.RIGHE->BCONFdett);
            f.cstampa->setChecked(false);
            confirmOnSummary(f);
            EXPECT_FALSE(f.isVisible());
        });
    }});
    const auto testate = proForma();
    ASSERT_EQ(testate.size(), 1u);
    EXPECT_EQ(testate[0].ID, id);
    EXPECT_EQ(testate[0].NUMERO, 1);
    EXPECT_EQ(testate[0].RAGIONE_SOCIALE.text().trimmed(), QStringLiteral("PUB GIALLI SNC"));
    EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(fileProForma(id, "DTT"))[0].QUANTITA, 6);
    EXPECT_EQ(giornali(), QStringList());

    useFromMenu<TFFAT_SCEGLI>(forms, AZIONE_CANCELLA, scegli, {.meanwhile = [&](DialogScript& s) {
        s.then<TFFAT_CANCELLA>([&](TFFAT_CANCELLA& k) {
            activate(k);
            // The deletion goes through only with SI typed in the field, and leaving the field is
            // enough: no button is clicked and the form closes.
            typeText(k.ECONF, QStringLiteral("SI"));
            pressTab(k);
            EXPECT_FALSE(k.isVisible());
        });
    }});
    EXPECT_EQ(proForma().size(), 0u);
    // The size is 0 both for an emptied file and for one that no longer exists, so the check
    // accepts either.
    EXPECT_EQ(QFileInfo(fileProForma(id, "DTT")).size(), 0);
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(ProForma, AFailedWriteAtAnyStepOfTheSaveLeavesEveryFileAndTheFormFilled)
{
    for (const bool modifica : {false, true}) {
        SCOPED_TRACE(modifica ? "modification" : "new pro forma");
        // Prepares the files that every attempt must leave as they were. For the modification that
        // includes a pro forma already saved, made with the fixture's own script; its forms are
        // then destroyed so that the attempt starts from new ones.
        const auto seme = [&] {
            semina();
            // the year's folders and register, which the form makes as it opens
            IMPOSTA_ANNO(files::dayCountFromDate(QDate::currentDate()));
            files::writeRecords(registro(QStringLiteral("PRO_FORMA")), std::vector<REC_DOCUMENTO>{});
            if (modifica) {
                REGISTRA_FORMS_CORE();
                REGISTRA_FORMS_SALES();
                REGISTRA_FORMS_TRANSPORT();
                salvaNuova(false);
                ui::destroyForms();
            }
        };
        // Each attempt gets a hook to be run before the writes and returns the number of write
        // steps it counted, from which the caller knows how many failures there are to try.
        expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
            REGISTRA_FORMS_CORE();
            REGISTRA_FORMS_SALES();
            REGISTRA_FORMS_TRANSPORT();
            int passi = 0;
            // The script is local, so steps left over from an attempt that stopped halfway cannot
            // run in the next one.
            DialogScript script;
            script.then<TFPROD_PRO_FORMA>([&](TFPROD_PRO_FORMA& f) {
                activate(f);
                if (!modifica) {
                    enterRecipientPage(script, f, PUB_GIALLI);
                    ASSERT_TRUE(f.PCBOLLA->selectPage(2));
                    digitaRiga(f, {QStringLiteral("Spillatore"), QStringLiteral("100"), QStringLiteral("1"), {}, {}, {}});
                } else {
                    f.PCBOLLA->setCurrentWidget(f.TabSheet2);
                    showLine(f, 1);
                    typeInField(f.RIGHE->QUANTI, QStringLiteral("6"));
                    click(f.RIGHE->BCONFdett);
                }
                f.cstampa->setChecked(false);
                f.PCBOLLA->setCurrentWidget(f.TabSheet3);
                // Only the confirming click is measured. What the form writes while it is opened
                // and filled in lies outside, so the failures fall on the steps of the save.
                passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
                // a failed save leaves the form open and filled
                if (f.isVisible()) {
                    EXPECT_NE(f.RIGHE->NDETT->text(), QStringLiteral("1"));
                    f.reject();
                }
            });
            // The new pro forma goes through the menu action, while the modification opens the
            // form directly on the saved record.
            if (modifica)
                apriSalvata();
            else
                ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_COMPILA));
            // Nothing of the form may survive into the next attempt, which registers the forms
            // again and begins with clean fields.
            ui::destroyForms();
            return passi;
        });
    }
}

} // namespace test_pro_forma
