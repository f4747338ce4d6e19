// The transport document editor from the menus "Nuovo XAB ", "Nuovo DDT" and
// "Nuovo DDT fuori sede": the number proposed on each register; the causes and
// what each loads; the addressee and the destination; the line checks; the
// summary; the preview; the save with its stock movements; the modification
// that gives the stock back and keeps the invoice link; a failed write at any
// step.

#include "transport/UDOC_TRASPORTO.h"
#include "transport/UFORMS_TRANSPORT.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGRIGLIA_PRODOTTI.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UFORMS_MASTERDATA.h"
#include "masterdata/UTAB_DITTE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "sales/UFORMS_SALES.h"
#include "transport/stampa/UDOC_STAMPA_TRASPORTO.h"

#include "tests/support/DocumentEditor.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/Records.h"
#include "tests/support/Registers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using files::joinPath;

namespace test_doc_trasporto {

constexpr int AZIONE_XAB = 78;        // "Nuovo XAB "
constexpr int AZIONE_DDT = 89;        // "Nuovo DDT"
constexpr int AZIONE_FUORI_SEDE = 103; // "Nuovo DDT fuori sede"
// Ids of the seeded customers, each chosen for one trait the tests lean on: 1 has no marked seat
// and a 5 % discount, 2 has a marked seat, 3 has a second name line, 4 has neither recipient code
// nor PEC. Changing their records in the fixture text breaks the expectations that name them.
constexpr std::int32_t BIRRERIA_ROSSI = 1;
constexpr std::int32_t BAR_BIANCHI = 2;
constexpr std::int32_t ENOTECA_VERDI = 3;
constexpr std::int32_t PUB_NERI = 4;
// Rows count from 1 and hold for the main warehouse alone: in deposit 20000 row 1 is ROSSA-33 of
// lot V1, which is why the tests of that deposit pass a plain 1.
constexpr int RIGA_BIONDA = 1; // the grid rows of the main warehouse's candidates
constexpr int RIGA_ROSSA = 2;

// Puts the seeded records back under CARTELLA_BASE and blanks the global print mode, which would
// otherwise carry over from an earlier test. Tests that loop over cases call it again for each
// case, so that every case starts from the same stock: 10 of BIONDA lot L1 and 24 of ROSSA lot R1.
void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("doc_trasporto.txt")), CARTELLA_BASE);
    MODO_STAMPA = QLatin1Char(' ');
}

using registri::cartellaAnno;
using registri::movimenti;
using registri::oggi;
using registri::registro;

// Replaces the whole register of the year, so documents already in it are lost. The folder is
// created first because a test may write the register before any document has been saved there. An
// empty list is useful too: it makes the register file exist before a test takes its picture of
// the files.
void scriviRegistro(const QString& cartella, const std::vector<REC_DOCUMENTO>& documenti)
{
    files::ensureFolderTree(joinPath(cartellaAnno(), cartella));
    files::writeRecords(registro(cartella), documenti);
}

// Reads one of the files kept per document, told apart by extension: "DTT" holds the lines, "DGD"
// the general data. T has to match the extension, since nothing here checks it. The temporary
// behind constData() lives until the end of the full expression, so the pointer is good for the
// path call but must not be stored.
template <class T>
std::vector<T> delDocumento(const QString& cartella, std::int32_t id, const char* estensione)
{
    return files::readRecords<T>(FILE_DEL_DOCUMENTO(cartellaAnno(), cartella.toLatin1().constData(), id, estensione));
}

// Calls back a line already entered, by its number from 1, changes its quantity and confirms it.
// The confirmation may be refused, and some tests want just that, so nothing is checked here.
void quantitaRiga(TFDOC_TRASPORTO& f, int n, const QString& quantita)
{
    showLine(f, n);
    typeInField(f.RIGHE->QUANTI, quantita);
    click(f.RIGHE->BCONFdett);
}

// The cause chosen as the user clicks it.
void scegliCausale(TFDOC_TRASPORTO& f, int causale)
{
    // The index goes in before the signal, so a handler that reads the radio group finds the new
    // cause. The signal is emitted by hand to stand for the click, which also allows a click on
    // the cause already chosen.
    f.INCAUS->setItemIndex(causale);
    emit f.INCAUS->itemClicked(causale);
}

// A cause-0 document: the customer, the lines page, the quantity of a grid row.
void componi(DialogScript& forms, TFDOC_TRASPORTO& f, int riga = RIGA_BIONDA,
             const QString& quantita = QStringLiteral("4"), std::int32_t cliente = BIRRERIA_ROSSI)
{
    // Entering the addressee comes before the lines page, because leaving "Destinatario" without a
    // customer is refused. A failed ASSERT here ends this function alone: the calling test goes on
    // with a half-filled form, so the first failure reported is the one to read.
    enterRecipientPage(forms, f, cliente);
    ASSERT_TRUE(f.PCBOLLA->selectPage(2));
    quantityFromGrid(forms, f, riga, quantita);
}

// A DDT of the seat saved from the menu: customer 1, 4 of the lot of 10.
void salvaCon(DialogScript& script)
{
    // Queued before the menu action runs, since the form it fills opens inside that action. The
    // script comes from the caller so that the helper also works where the fixture's own script
    // must stay out of play; the captures by reference hold because the handler runs before this
    // function returns.
    script.then<TFDOC_TRASPORTO>([&](TFDOC_TRASPORTO& f) {
        activate(f);
        componi(script, f);
        f.cstampa->setChecked(false);
        confirmOnSummary(f);
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_DDT));
}

// Common ground of the tests: forms registered, records seeded, and two scripts that stand for the
// user. A test queues handlers in `forms`, then opens the editor from its menu action; each
// handler fills and closes the form it is meant for, and the checks on registers, journals and
// stock follow once the editor has returned. `messaggi` collects the messages shown, so an empty
// list at the end proves that no check complained along the way.
class DocTrasporto : public testing::Test {
protected:
    // Registration comes before anything opens a form. A test that calls destroyForms halfway has
    // to register again before its next opening, as salvaDdt does.
    void SetUp() override
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_MASTERDATA();
        REGISTRA_FORMS_SALES();
        REGISTRA_FORMS_TRANSPORT();
        semina();
    }
    // gtest runs this before the members are destroyed, so the forms go while the temporary folder
    // and the scripts still exist.
    void TearDown() override { ui::destroyForms(); }

    // A new document saved from the menu, without printing.
    void salva(int azione, const std::function<void(TFDOC_TRASPORTO&)>& componiDocumento,
               std::optional<std::int32_t> deposito = std::nullopt)
    {
        // Printing is switched off so that no preview or print form has to be scripted. The hidden
        // form is the sign that the save went through, since a refused confirmation leaves the
        // editor open. `deposito` answers the choice of deposit that "Nuovo DDT fuori sede" asks
        // for; the other two entries pass none.
        useFromMenu<TFDOC_TRASPORTO>(
            forms, azione,
            [&](TFDOC_TRASPORTO& f) {
                componiDocumento(f);
                f.cstampa->setChecked(false);
                confirmOnSummary(f);
                EXPECT_FALSE(f.isVisible());
            },
            {.picked = deposito});
    }

    // Declared first, hence destroyed last: the scripts go before the folder the files live in.
    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

// Opens the same editor from its three menu entries and checks what differs between them: caption,
// preview and print labels, source deposit and candidate products. The rest of the first page has
// to start alike for all three.
TEST_F(DocTrasporto, EachKindOpensOnItsCaptionRegisterAndStock)
{
    struct Caso {
        int azione;
        std::optional<std::int32_t> deposito;
        QString titolo;
        QString anteprima;
        QString stampa;
        // The grid written as code/lot:available=taken, rows joined by "|". "BIONDA-33/L1:10=0" is
        // 10 in the lot and none taken yet; the TRASPORTO row has no lot and no stock.
        std::string candidati;
    };
    const Caso casi[] = {
        {AZIONE_XAB, std::nullopt, QStringLiteral("XAB sede"), QStringLiteral("Anteprima XAB"),
         QStringLiteral("Dopo la conferma stampa XAB"), "BIONDA-33/L1:10=0|ROSSA-33/R1:24=0|TRASPORTO/:0=0"},
        {AZIONE_DDT, std::nullopt, QStringLiteral("DDT sede"), QStringLiteral("Anteprima DDT"),
         QStringLiteral("Dopo la conferma stampa DDT"), "BIONDA-33/L1:10=0|ROSSA-33/R1:24=0|TRASPORTO/:0=0"},
        {AZIONE_FUORI_SEDE, 20000, QStringLiteral("DDT fuori sede da: TENTATA VENDITA"),
         QStringLiteral("Anteprima DDT"), QStringLiteral("Dopo la conferma stampa DDT"),
         "ROSSA-33/V1:12=0|TRASPORTO/:0=0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.titolo.toStdString());
        useFromMenu<TFDOC_TRASPORTO>(
            forms, c.azione,
            [&](TFDOC_TRASPORTO& f) {
                EXPECT_EQ(f.windowTitle(), c.titolo);
                EXPECT_EQ(buttonsOutOfReach(f), QStringList());
                EXPECT_EQ(f.BANTE->text(), c.anteprima);
                EXPECT_EQ(f.cstampa->text(), c.stampa);
                EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("1")) << "an empty register proposes 1";
                // Deposit 0 is the main warehouse, the source of both documents of the seat.
                EXPECT_EQ(DEPOSITO_DOCUMENTO, c.deposito.value_or(0));
                EXPECT_EQ(righeGriglia(), c.candidati);
                QStringList pagine;
                // Hidden tabs are skipped because they still count in the page control. The space
                // after "Dettagli" in the expected text belongs to the caption.
                for (int i = 0; i < f.PCBOLLA->count(); ++i)
                    if (f.PCBOLLA->isTabVisible(i))
                        pagine << f.PCBOLLA->tabText(i);
                EXPECT_EQ(pagine.join(QLatin1Char('|')).toStdString(),
                          "Dati Generali|Destinatario|Dettagli |Riepilogo - Conferma");
                EXPECT_EQ(f.INCAUS->itemIndex(), 0);
                EXPECT_EQ(f.CAUTRA->text(), QStringLiteral("VENDITA"));
                EXPECT_EQ(f.DATSPE->text(), f.DATDOC->text());
                EXPECT_EQ(f.STADOC->itemIndex(), 0);
                EXPECT_TRUE(f.cstampa->isChecked());
                EXPECT_FALSE(f.RIGHE->QURESO->isEnabled()) << "returns only on a stored document";
                // the editor's own deposit list; the main warehouse only out of the seat
                const auto magazzini = files::readRecords<REC_DITTA>(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB")));
                // An ASSERT, because the next checks read the second record. From the seat the
                // list holds one deposit; out of the seat the main warehouse is added behind it
                // with ID 0, so goods can be sent back there.
                ASSERT_EQ(magazzini.size(), c.deposito ? 2u : 1u);
                if (c.deposito) {
                    EXPECT_EQ(magazzini[1].ID, 0);
                    EXPECT_EQ(magazzini[1].INTER1, 0);
                    EXPECT_EQ(magazzini[1].RAGSOC.text().trimmed(), QStringLiteral("MAGAZZINO PRINCIPALE"));
                }
            },
            {.picked = c.deposito});
    }
    EXPECT_EQ(messaggi.texts(), QStringList());
}

// Follows the proposed number through two registers. The first half shows that a form opened again
// keeps its earlier text when there is nothing to propose; the second half types dates around two
// stored documents and watches the number and the warnings.
TEST_F(DocTrasporto, TheNumberIsProposedOnTheKindsRegisterOnlyWhenTheDateChanges)
{
    // nothing proposed over a later document: the number keeps its text
    useFromMenu<TFDOC_TRASPORTO>(forms, AZIONE_XAB, [&](TFDOC_TRASPORTO& f) { typeInField(f.NUMDOC, QStringLiteral("9")); });
    // The one document in the register is dated tomorrow, so the document of today would come
    // before it. The 9 left by the opening above must survive, which also shows that the form
    // object outlives its closing.
    scriviRegistro(QStringLiteral("XAB"), {documento(1, 1, oggi() + 1, [](REC_DOCUMENTO& d) { d.TIPO = 1; })});
    useFromMenu<TFDOC_TRASPORTO>(forms, AZIONE_XAB, [&](TFDOC_TRASPORTO& f) {
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("9"));
    });
    EXPECT_EQ(messaggi.texts(), QStringList());

    // two DDTs of ten and of five days ago; the XAB register is not theirs
    scriviRegistro(QStringLiteral("DDT"), {documento(1, 1, oggi() - 10, [](REC_DOCUMENTO& d) { d.TIPO = 2; }),
                                           documento(2, 2, oggi() - 5, [](REC_DOCUMENTO& d) { d.TIPO = 2; })});
    struct Caso {
        const char* nome;
        double data; // typed into DATDOC, then left
        QString numero; // typed into NUMDOC, then left; empty: none
        QString proposto;
        QStringList messaggi;
    };
    // With number 1 ten days ago and number 2 five days ago, a date three days ago lies after both
    // and gets 2 + 1 = 3. Seven days ago lies between them, so the number after 1 is proposed, 2,
    // together with the warning. In the last case the date is left at today and a number in use is
    // typed: it stays in the field and the message tells of it.
    const Caso casi[] = {
        {"today", oggi(), QString(), QStringLiteral("3"), {}},
        {"after the last", oggi() - 3, QString(), QStringLiteral("3"), {}},
        {"between two", oggi() - 7, QString(), QStringLiteral("2"),
         {QStringLiteral("Potrebbe non essere possibile emettere altri documenti in questa data")}},
        {"a number taken", oggi(), QStringLiteral("2"), QStringLiteral("2"),
         {QStringLiteral("Numero del documento già emesso a: ")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A collector for this case alone, so that the messages of one case don't add to those of
        // the next.
        MessageScript visti;
        visti.allowUnscripted();
        useFromMenu<TFDOC_TRASPORTO>(forms, AZIONE_DDT, [&](TFDOC_TRASPORTO& f) {
            EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("3"));
            typeInField(f.DATDOC, files::formatDayCount(c.data));
            // Moving the focus away is what makes the editor look at the date; typing alone would
            // leave the proposal untested. The number field below is left in the same way.
            f.CAUTRA->setFocus();
            if (!c.numero.isEmpty()) {
                typeInField(f.NUMDOC, c.numero);
                f.CAUTRA->setFocus();
            }
            EXPECT_EQ(f.NUMDOC->text(), c.proposto);
        });
        EXPECT_EQ(visti.texts(), c.messaggi);
    }
}

// Saves an XAB with one stocked line and one typed by hand, then reads back every place the save
// writes to: register, lines, general data, journal and stock.
TEST_F(DocTrasporto, ACauseZeroXabSavesTheRegisterTheLinesAndOneUnloadPerStockedLine)
{
    // a document of yesterday stands in the register: the new one goes after it
    scriviRegistro(QStringLiteral("XAB"), {documento(1, 1, oggi() - 1, [](REC_DOCUMENTO& d) { d.TIPO = 1; })});
    salva(AZIONE_XAB, [&](TFDOC_TRASPORTO& f) {
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("2"));
        componi(forms, f, RIGA_BIONDA, QStringLiteral("4"));
        showLine(f, 1);
        typeInField(f.RIGHE->OMAGGI, QStringLiteral("1"));
        click(f.RIGHE->BCONFdett);
        // a line typed by hand moves nothing
        showLine(f, 2);
        typeInField(f.RIGHE->DESCOD, QStringLiteral("Cauzione fusti"));
        // The VAT rate has to be chosen by hand here: without it the line would be refused and the
        // file would hold one line instead of two.
        chooseItem(*f.RIGHE->ALIIVA, 0);
        typeInField(f.RIGHE->QUANTI, QStringLiteral("2"));
        click(f.RIGHE->BCONFdett);
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
    const auto xab = files::readRecords<REC_DOCUMENTO>(registro(QStringLiteral("XAB")));
    ASSERT_EQ(xab.size(), 2u);
    EXPECT_EQ(xab[1].NUMERO, 2);
    // The id follows the one already in the register, and the files of the document are then found
    // under that id.
    EXPECT_EQ(xab[1].ID, 2);
    EXPECT_EQ(xab[1].TIPO, 1);
    EXPECT_EQ(xab[1].CAUSALE, 0);
    EXPECT_EQ(xab[1].CODICE_DITTA, BIRRERIA_ROSSI);
    // 0 names the main warehouse as the source, while -1 means that no deposit is loaded: the
    // goods of a sale leave for good.
    EXPECT_EQ(xab[1].MAGAZZINO_SCARICO, 0);
    EXPECT_EQ(xab[1].MAGAZZINO_CARICO, -1);
    const auto righe = delDocumento<REC_DETTAGLIO>(QStringLiteral("XAB"), 2, "DTT");
    ASSERT_EQ(righe.size(), 2u) << "only the lines taken";
    // A line typed by hand is stored with "+" for its code and its own article type, which is how
    // it can be told from a stocked line later.
    EXPECT_EQ(righe[1].CODICE.text().trimmed(), QStringLiteral("+"));
    EXPECT_EQ(righe[1].TIPO_ARTICOLO, TIPO_ARTICOLO::SV);
    const auto generali = delDocumento<REC_DATI_DOCUMENTO>(QStringLiteral("XAB"), 2, "DGD");
    ASSERT_EQ(generali.size(), 1u);
    EXPECT_EQ(generali[0].CAUSALE.text().trimmed(), QStringLiteral("VENDITA"));
    EXPECT_EQ(generali[0].DESTINAZIONE[0].text().trimmed(), QStringLiteral("BIRRERIA ROSSI"))
        << "no default seat: the legal address";
    EXPECT_EQ(generali[0].DESTINAZIONE[3].text().trimmed(), QStringLiteral("Tel. 0141 555"))
        << "the telephone of the legal seat";
    // One journal entry, for the stocked line: 4 plus 1 gift is 5, and the lot goes from 10 to 5.
    // The 2 "Cauzione fusti" appear in neither place.
    EXPECT_EQ(movimenti(0), "1S BIONDA-33/L1:5");
    EXPECT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:5|ROSSA-33/R1:24");
}

// The document of deposit 20000 must not touch the seat: it goes into the register DDT_20000 with
// its own type 10, takes 5 of the 12 in lot V1 and leaves 7. The main warehouse is checked as
// well, to catch an unload from the wrong place.
TEST_F(DocTrasporto, ADdtOfAnotherDepositUnloadsThatDepositIntoItsOwnRegister)
{
    salva(
        AZIONE_FUORI_SEDE, [&](TFDOC_TRASPORTO& f) { componi(forms, f, 1, QStringLiteral("5")); }, 20000);
    EXPECT_EQ(messaggi.texts(), QStringList());
    const auto ddt = files::readRecords<REC_DOCUMENTO>(registro(QStringLiteral("DDT_20000")));
    ASSERT_EQ(ddt.size(), 1u);
    EXPECT_EQ(ddt[0].TIPO, 10);
    EXPECT_EQ(ddt[0].MAGAZZINO_SCARICO, 20000);
    EXPECT_EQ(lottiDelDeposito(20000), "ROSSA-33/V1:7");
    EXPECT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:10|ROSSA-33/R1:24");
}

// Causes other than a sale move goods between deposits, so the document has no customer and names
// a deposit to load instead. Each case gives the cause, how the deposit is found and what the
// register must then hold.
TEST_F(DocTrasporto, EachCauseLoadsItsDepositAndNamesItsAddressee)
{
    struct Caso {
        const char* nome;
        int azione;
        std::optional<std::int32_t> deposito;
        int causale;
        std::optional<std::int32_t> depositoScelto; // picked on "Destinatario"
        QString registro;
        std::int32_t carico;
        QString ragioneSociale;
        QString primaDestinazione;
    };
    // The van and the shop have deposits tied to their cause, 20000 and 10000. For CONTO_DEPOSITO
    // the user picks from the list, where record 1 leads to deposit 30; out of the seat the main
    // warehouse is taken without a list, so that case queues no choice.
    const Caso casi[] = {
        {"van sales", AZIONE_DDT, std::nullopt, CAUSALE_TRASPORTO::TENTATA_VENDITA, std::nullopt,
         QStringLiteral("DDT"), 20000, QString(), QStringLiteral("Varie destinazioni")},
        {"deposit of the list", AZIONE_DDT, std::nullopt, CAUSALE_TRASPORTO::CONTO_DEPOSITO, 1,
         QStringLiteral("DDT"), 30, QStringLiteral("Trasporto di beni a titolo non traslativo"),
         QStringLiteral("DEPOSITO LAGO")},
        {"main warehouse by default", AZIONE_FUORI_SEDE, 20000, CAUSALE_TRASPORTO::CONTO_DEPOSITO, std::nullopt,
         QStringLiteral("DDT_20000"), 0, QStringLiteral("Trasporto di beni a titolo non traslativo"), QString()},
        {"company shop", AZIONE_XAB, std::nullopt, CAUSALE_TRASPORTO::SPACCIO_AZIENDALE, std::nullopt,
         QStringLiteral("XAB"), 10000, QStringLiteral("Trasporto di beni a titolo non traslativo"),
         QStringLiteral("Spaccio Aziendale BIRRIFICIO TORVENAL")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Seeded again for each case, since the case before has moved stock.
        semina();
        salva(
            c.azione,
            [&](TFDOC_TRASPORTO& f) {
                scegliCausale(f, c.causale);
                EXPECT_FALSE(f.RIGHE->IMPORT->isEnabled()) << "prices only for a sale";
                EXPECT_FALSE(f.BLISTA->isEnabled());
                if (c.depositoScelto)
                    forms.then<TFLISTVIEW>(pickRecord(*c.depositoScelto));
                // Turning to this page is what opens the list of deposits, so the pick has to be
                // in the queue by now.
                ASSERT_TRUE(f.PCBOLLA->selectPage(1));
                EXPECT_EQ(f.DESTIN->toPlainText().split(QLatin1Char('\n'))[0], c.primaDestinazione);
                ASSERT_TRUE(f.PCBOLLA->selectPage(2));
                forms.then<TFGRIGLIA_PRODOTTI_QUANTITA>(quantityInProductGrid(1, QStringLiteral("2")));
                click(f.SpeedButton1);
                activate(f);
            },
            c.deposito);
        EXPECT_EQ(messaggi.texts(), QStringList());
        const auto documenti = files::readRecords<REC_DOCUMENTO>(registro(c.registro));
        ASSERT_FALSE(documenti.empty());
        // Two cases write the same DDT register, so the document just saved is looked for at the
        // end.
        const REC_DOCUMENTO& salvato = documenti.back();
        EXPECT_EQ(salvato.CAUSALE, c.causale);
        EXPECT_EQ(salvato.MAGAZZINO_CARICO, c.carico);
        EXPECT_EQ(salvato.CODICE_DITTA, 0);
        EXPECT_EQ(salvato.STATO_DOCUMENTO, 0);
        EXPECT_EQ(salvato.RAGIONE_SOCIALE.text().trimmed(), c.ragioneSociale);
        EXPECT_NE(lottiDelDeposito(c.carico).find(":2"), std::string::npos) << lottiDelDeposito(c.carico);
    }
}

// The customer and the cause text depend on the cause, and this walks from sale to deposit and
// back. Nothing of the first customer may remain, or a document could carry an addressee the user
// no longer sees chosen.
TEST_F(DocTrasporto, SwitchingTheCauseAndBackForgetsTheCustomerAndRestoresItsText)
{
    useFromMenu<TFDOC_TRASPORTO>(forms, AZIONE_DDT, [&](TFDOC_TRASPORTO& f) {
        enterRecipientPage(forms, f, BIRRERIA_ROSSI);
        EXPECT_EQ(f.ID_CLIENTE, BIRRERIA_ROSSI);
        EXPECT_FALSE(f.DESTIN->toPlainText().isEmpty());
        ASSERT_TRUE(f.PCBOLLA->selectPage(0));
        f.CAUTRA->setText(QStringLiteral("VENDITA CON RITIRO"));
        // A click on the cause already in force must change nothing, so the text typed by hand
        // stays. A real change of cause, two steps on, does replace it.
        scegliCausale(f, CAUSALE_TRASPORTO::VENDITA);
        EXPECT_EQ(f.CAUTRA->text(), QStringLiteral("VENDITA CON RITIRO")) << "the cause applied changes no text";
        scegliCausale(f, CAUSALE_TRASPORTO::CONTO_DEPOSITO);
        EXPECT_EQ(f.CAUTRA->text(), QStringLiteral("CONTO DEPOSITO"));
        EXPECT_EQ(f.INTESTATARIO->toPlainText(), QStringLiteral("Trasporto di beni a titolo non traslativo"));
        scegliCausale(f, CAUSALE_TRASPORTO::VENDITA);
        // The standard text comes back, not the "VENDITA CON RITIRO" typed before the switch.
        EXPECT_EQ(f.CAUTRA->text(), QStringLiteral("VENDITA"));
        EXPECT_EQ(f.ID_CLIENTE, 0);
        EXPECT_TRUE(f.DESTIN->toPlainText().isEmpty());
        EXPECT_TRUE(f.RIGHE->IMPORT->isEnabled());
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

// Customer 1 has no marked seat and gets the legal address with its telephone; customer 2 gets the
// marked seat, which has no telephone line here; customer 3 has a second name line, which must
// stand between the name and the street.
TEST_F(DocTrasporto, TheDefaultDestinationIsTheMarkedSeatElseTheLegalAddress)
{
    struct Caso {
        std::int32_t cliente;
        const char* destinazione;
    };
    const Caso casi[] = {
        {BIRRERIA_ROSSI, "BIRRERIA ROSSI\nVIA ROMA 1\n14100 ASTI AT\nTel. 0141 555"},
        {BAR_BIANCHI, "DEPOSITO B\nVIA B 2\n20100 MILANO MI"},
        {ENOTECA_VERDI, "ENOTECA VERDI\nDI LUCA VERDI\nVIA ROMA 1\n14100 ASTI AT\nTel. 0141 123456"},
    };
    useFromMenu<TFDOC_TRASPORTO>(forms, AZIONE_DDT, [&](TFDOC_TRASPORTO& f) {
        enterRecipientPage(forms, f, BIRRERIA_ROSSI);
        EXPECT_EQ(f.SCONTB->text(), QStringLiteral("5"));
        // All customers are picked in one opening, so each pick must also clear what the one
        // before left in the destination.
        for (const Caso& c : casi) {
            pickCustomer(forms, f, c.cliente);
            EXPECT_EQ(f.DESTIN->toPlainText().toStdString(), c.destinazione) << c.cliente;
        }
        // the same customer again keeps a destination typed by hand
        f.DESTIN->setPlainText(QStringLiteral("PORTINERIA"));
        // This has to be the last customer of the table above: picking any other would count as a
        // change and rewrite the destination.
        pickCustomer(forms, f, ENOTECA_VERDI);
        EXPECT_EQ(f.DESTIN->toPlainText(), QStringLiteral("PORTINERIA"));
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

// The warning belongs to sales, so the same customer is picked first under a sale and then under
// ALTRO_CONTO. The list of messages adds up over the whole test: a size still at 1 after the
// second pick means that no new warning was shown.
TEST_F(DocTrasporto, ACustomerWithoutRecipientCodeNorPecIsWarnedOnlyForASale)
{
    messaggi.allowUnscripted();
    useFromMenu<TFDOC_TRASPORTO>(forms, AZIONE_DDT, [&](TFDOC_TRASPORTO& f) {
        enterRecipientPage(forms, f, PUB_NERI);
        EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("Codice identificativo o PEC mancante")});
        EXPECT_EQ(f.ID_CLIENTE, PUB_NERI) << "a warning: the customer stays";
        ASSERT_TRUE(f.PCBOLLA->selectPage(0));
        scegliCausale(f, CAUSALE_TRASPORTO::ALTRO_CONTO);
        pickCustomer(forms, f, PUB_NERI);
        EXPECT_EQ(messaggi.texts().size(), 1);
    });
}

// Each case makes one mistake, then checks the message, the field that gets the focus and that no
// data file has changed. The mistakes run from the first page to the lines, in the order the user
// would meet them.
TEST_F(DocTrasporto, EachFailedCheckShowsItsMessageAndTakesTheFocusWritingNothing)
{
    struct Caso {
        const char* nome;
        std::function<void(TFDOC_TRASPORTO&)> azione;
        QString messaggio;
        // Null where the case makes no claim about the focus. The field is asked for through the
        // form because it doesn't exist yet when the table is built.
        std::function<QWidget*(TFDOC_TRASPORTO&)> fuoco;
    };
    const auto righe = [&](TFDOC_TRASPORTO& f) { componi(forms, f, RIGA_BIONDA, QStringLiteral("4")); };
    const Caso casi[] = {
        {"unreadable number",
         [](TFDOC_TRASPORTO& f) {
             // The number and the date are checked on leaving the first page, so turning to page 1
             // is enough to bring up the message.
             typeInField(f.NUMDOC, QStringLiteral("0"));
             f.PCBOLLA->selectPage(1);
         },
         QStringLiteral("Data e/o numero documento non corretti"), [](TFDOC_TRASPORTO& f) { return f.NUMDOC; }},
        {"unreadable date",
         [](TFDOC_TRASPORTO& f) {
             f.DATDOC->setText(QStringLiteral("31/02/2026"));
             f.PCBOLLA->selectPage(1);
         },
         QStringLiteral("Data e/o numero documento non corretti"), [](TFDOC_TRASPORTO& f) { return f.DATDOC; }},
        {"no customer",
         [&](TFDOC_TRASPORTO& f) {
             // The list of customers opens on entering page 1 and is closed without a choice; the
             // message comes at the next step, when the lines page is asked for.
             forms.then<TFLISTVIEW>([](TFLISTVIEW& l) { l.reject(); });
             f.PCBOLLA->selectPage(1);
             f.PCBOLLA->selectPage(2);
         },
         QStringLiteral("Non è stato selezionato il destinatario"), [](TFDOC_TRASPORTO& f) { return f.DATDOC; }},
        {"no deposit",
         [&](TFDOC_TRASPORTO& f) {
             scegliCausale(f, CAUSALE_TRASPORTO::CONTO_DEPOSITO);
             forms.then<TFLISTVIEW>([](TFLISTVIEW& l) { l.reject(); });
             f.PCBOLLA->selectPage(1);
             EXPECT_FALSE(f.PCBOLLA->selectPage(2)) << "no deposit: the page stays";
         },
         QStringLiteral("Non è stata indicata la destinazione"), nullptr},
        {"no line number",
         [&](TFDOC_TRASPORTO& f) {
             righe(f);
             typeInField(f.RIGHE->NDETT, QStringLiteral("0"));
             click(f.RIGHE->BCONFdett);
         },
         QStringLiteral("Indica il numero del dettaglio"), [](TFDOC_TRASPORTO& f) { return f.RIGHE->NDETT; }},
        {"no quantity",
         [&](TFDOC_TRASPORTO& f) {
             righe(f);
             quantitaRiga(f, 1, QStringLiteral("0"));
         },
         QStringLiteral("La quantità deve essere maggiore di zero"),
         [](TFDOC_TRASPORTO& f) { return f.RIGHE->QUANTI; }},
        {"beyond the lot",
         [&](TFDOC_TRASPORTO& f) {
             righe(f);
             // One ten-thousandth above the 10 in the lot: the limit has to hold to the fourth
             // decimal, without rounding the excess away.
             quantitaRiga(f, 1, QStringLiteral("10,0001"));
         },
         QStringLiteral("Quantità superiore alla giacenza"), [](TFDOC_TRASPORTO& f) { return f.RIGHE->QUANTI; }},
        {"no VAT",
         [&](TFDOC_TRASPORTO& f) {
             righe(f);
             showLine(f, 2);
             typeInField(f.RIGHE->DESCOD, QStringLiteral("Cauzione"));
             typeInField(f.RIGHE->QUANTI, QStringLiteral("1"));
             click(f.RIGHE->BCONFdett);
         },
         QStringLiteral("Specifica l'aliquota IVA"), [](TFDOC_TRASPORTO& f) { return f.RIGHE->ALIIVA; }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        semina();
        // The register is made to exist before the picture of the files is taken, so that the
        // comparison starts from a known, empty one.
        scriviRegistro(QStringLiteral("DDT"), {});
        const auto prima = dataFiles(CARTELLA_BASE);
        {
            MessageScript visti;
            visti.allowUnscripted();
            useFromMenu<TFDOC_TRASPORTO>(forms, AZIONE_DDT, [&](TFDOC_TRASPORTO& f) {
                c.azione(f);
                // Looks for the message among those shown, since a case may raise others on its
                // way.
                EXPECT_TRUE(visti.texts().contains(c.messaggio)) << visti.texts().join(QLatin1Char('|')).toStdString();
                if (c.fuoco) {
                    EXPECT_EQ(QApplication::focusWidget(), c.fuoco(f));
                }
            });
        }
        const auto dopo = dataFiles(CARTELLA_BASE);
        // Two halves of one comparison: the loop finds files that are new or changed, and the
        // equal count below finds files that have gone.
        for (const auto& [percorso, contenuto] : dopo)
            EXPECT_TRUE(prima.count(percorso) && prima.at(percorso) == contenuto) << percorso.toStdString();
        EXPECT_EQ(dopo.size(), prima.size());
    }
}

// The checks made while turning the pages are not enough: another window can remove the customer
// or the deposit while the editor is open. The confirmation has to look again and refuse, with the
// form still open.
TEST_F(DocTrasporto, APartyOrADepositGoneBeforeTheConfirmationWritesNothing)
{
    struct Caso {
        const char* nome;
        std::function<void(TFDOC_TRASPORTO&)> componiDocumento;
        QString archivio; // rewritten without its record 1 before the confirmation
        QString messaggio;
    };
    // Record 1 is what each case has chosen, the customer BIRRERIA ROSSI or the deposit picked
    // from the list, so erasing the first record removes exactly the one the document needs.
    const Caso casi[] = {
        {"party", [&](TFDOC_TRASPORTO& f) { componi(forms, f); }, QStringLiteral("DITTE/DITTE.DAT"),
         QStringLiteral("Non è stato selezionato il destinatario")},
        {"deposit",
         [&](TFDOC_TRASPORTO& f) {
             scegliCausale(f, CAUSALE_TRASPORTO::CONTO_DEPOSITO);
             forms.then<TFLISTVIEW>(pickRecord(1));
             ASSERT_TRUE(f.PCBOLLA->selectPage(1));
             ASSERT_TRUE(f.PCBOLLA->selectPage(2));
             forms.then<TFGRIGLIA_PRODOTTI_QUANTITA>(quantityInProductGrid(1, QStringLiteral("2")));
             click(f.SpeedButton1);
             activate(f);
         },
         QStringLiteral("DATI_GEN/MAGAZZINI.TAB"), QStringLiteral("Non è stata indicata la destinazione")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        semina();
        scriviRegistro(QStringLiteral("DDT"), {});
        MessageScript visti;
        visti.allowUnscripted();
        useFromMenu<TFDOC_TRASPORTO>(forms, AZIONE_DDT, [&](TFDOC_TRASPORTO& f) {
            c.componiDocumento(f);
            f.cstampa->setChecked(false);
            // The summary is reached while the record still exists, so the refusal can come from
            // the confirmation and not from a page change.
            f.PCBOLLA->setCurrentWidget(f.TabSheet3);
            ASSERT_EQ(f.PCBOLLA->currentWidget(), f.TabSheet3);
            const QString archivio = joinPath(CARTELLA_BASE, c.archivio);
            auto record = files::readRecords<REC_DITTA>(archivio);
            record.erase(record.begin());
            files::writeRecords(archivio, record);
            // Taken after the archive has been rewritten; otherwise the test's own change would
            // show up as a difference.
            const auto prima = dataFiles(CARTELLA_BASE);
            click(f.BCONF);
            EXPECT_TRUE(f.isVisible());
            EXPECT_TRUE(visti.texts().contains(c.messaggio)) << visti.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(dataFiles(CARTELLA_BASE) == prima);
        });
        EXPECT_TRUE(files::readRecords<REC_DOCUMENTO>(registro(QStringLiteral("DDT"))).empty());
    }
}

// A line by hand has no lot to compare with, so 1000 pass where 10,0001 of BIONDA would be
// refused. The journal then shows the stocked line alone.
TEST_F(DocTrasporto, AHandTypedLineIsNotBoundByStock)
{
    salva(AZIONE_DDT, [&](TFDOC_TRASPORTO& f) {
        componi(forms, f, RIGA_BIONDA, QStringLiteral("1"));
        showLine(f, 2);
        typeInField(f.RIGHE->DESCOD, QStringLiteral("Fusti vuoti"));
        chooseItem(*f.RIGHE->ALIIVA, 0);
        typeInField(f.RIGHE->QUANTI, QStringLiteral("1000"));
        click(f.RIGHE->BCONFdett);
        EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("3"));
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
    EXPECT_EQ(movimenti(0), "2S BIONDA-33/L1:1");
}

// Checks the totals and an incomplete shipping date on the summary page.
TEST_F(DocTrasporto, TheSummaryCountsPackagesDatesAndTheNetTaxable)
{
    useFromMenu<TFDOC_TRASPORTO>(forms, AZIONE_DDT, [&](TFDOC_TRASPORTO& f) {
        componi(forms, f, RIGA_BIONDA, QStringLiteral("10"));
        showLine(f, 1);
        // The two line discounts are applied one after the other: 100 less 10 % is 90, less 10 %
        // is 81, and 10 pieces make 810. Adding them up to 20 % would give 800. The values typed
        // here also take the place of the customer's 5 %.
        typeInField(f.RIGHE->IMPORT, QStringLiteral("100"));
        typeInField(f.RIGHE->SCONT1, QStringLiteral("10"));
        typeInField(f.RIGHE->SCONT2, QStringLiteral("10"));
        click(f.RIGHE->BCONFdett);
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        // Day 00 makes no date, so on leaving the field the whole date is zeroed, and the summary
        // shows it as a blank to be filled in by hand. The change of focus on the next line sets
        // this off.
        typeInField(f.DATSPE, QStringLiteral("00/05/2026"));
        f.BCONF->setFocus();
        EXPECT_EQ(f.DATSPE->text(), QStringLiteral("00/00/0000"));
        const QStringList riepilogo = f.RIEPILOGO->toPlainText().split(QLatin1Char('\n'));
        ASSERT_GE(riepilogo.size(), 3);
        EXPECT_TRUE(riepilogo[1].startsWith(QStringLiteral("Data e ora di spedizione: __/__/____ - ")))
            << riepilogo[1].toStdString();
        EXPECT_EQ(riepilogo.back().toStdString(),
                  "             Numero totale prodotti: 10       Imponibile totale € 810");
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

// A preview has to show the document without using up a number or touching the register. The draft
// goes to the temporary folder with ID and number 0, and the print made from it carries the words
// "ANTEPRIMA DI STAMPA".
TEST_F(DocTrasporto, ThePreviewPrintsTheDraftNumberedZero)
{
    int anteprime = 0;
    useFromMenu<TFDOC_TRASPORTO>(
        forms, AZIONE_DDT,
        [&](TFDOC_TRASPORTO& f) {
            componi(forms, f);
            // The preview's closing is queued before the click that opens it; the counter shows
            // that one was really opened.
            closePreviews(forms, 1, &anteprime);
            click(f.BANTE);
            activate(f);
        });
    EXPECT_EQ(anteprime, 1);
    const auto bozza = files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT")));
    ASSERT_EQ(bozza.size(), 1u);
    EXPECT_EQ(bozza[0].ID, 0);
    EXPECT_EQ(bozza[0].NUMERO, 0);
    FDOC_STAMPA_TRASPORTO::STAMPA_TRASPORTO stampa(FDOC_STAMPA_TRASPORTO::CARICA_DATI_STAMPA_TRASPORTO(2));
    EXPECT_TRUE(dumpReport(report::render(stampa)).contains(QStringLiteral("ANTEPRIMA DI STAMPA")));
    EXPECT_TRUE(files::readRecords<REC_DOCUMENTO>(registro(QStringLiteral("DDT"))).empty());
}

// The handler is called twice directly, as a fast double click would do: the second call arrives
// when the first has already saved. One record and one unload of 4 show that it did nothing; a
// second save would take 8 from the lot.
TEST_F(DocTrasporto, ADoubleClickOnConfirmSavesOnce)
{
    useFromMenu<TFDOC_TRASPORTO>(forms, AZIONE_DDT, [&](TFDOC_TRASPORTO& f) {
        componi(forms, f);
        f.cstampa->setChecked(false);
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        f.BCONF->setFocus();
        f.BCONFClick();
        f.BCONFClick();
    });
    EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(registro(QStringLiteral("DDT"))).size(), 1u);
    EXPECT_EQ(movimenti(0), "2S BIONDA-33/L1:4");
}

// The stored document `id` of a register handed over for a modification, as
// the transport chooser hands it: header, general data, lines, MODO, DA_MENU 0.
void apriSalvato(const QString& cartella, std::int32_t modo, std::int32_t id = 1)
{
    MODO = modo;
    DA_MENU = false;
    // The id has to exist in the register. If it doesn't, the global keeps the document of an
    // earlier call and the steps below work on the wrong one.
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registro(cartella)))
        if (d.ID == id)
            DOCUMENTO_CORRENTE = d;
    DOCUMENTO = DOCUMENTO_CORRENTE;
    IMPOSTA_ANNO(DOCUMENTO_CORRENTE.DATA);
    DATI_DOCUMENTO = delDocumento<REC_DATI_DOCUMENTO>(cartella, id, "DGD")[0];
    // The editor works on this copy of the lines, so the stored lines of the document stay as they
    // are until the save.
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), delDocumento<REC_DETTAGLIO>(cartella, id, "DTT"));
    // The handler for the form must already be queued when this runs. Tests read the files after
    // the call returns, when the modification is saved or given up.
    MOSTRA_FORM(QStringLiteral("FDOC_TRASPORTO"));
}

// The register record of document 1 marked as invoiced.
void fatturato(const QString& cartella)
{
    auto documenti = files::readRecords<REC_DOCUMENTO>(registro(cartella));
    // 77 is an arbitrary number: it needs to differ from what a new document holds, so that a save
    // which rebuilt the record from nothing would be noticed.
    documenti[0].NUMERO_COLLEGATO = 77;
    documenti[0].DATA_COLLEGATA = oggi();
    documenti[0].STATO_PAGAMENTO = 2;
    files::writeRecords(registro(cartella), documenti);
}

// Adds a stored DDT to the common ground. Its tests save first, then open the same document again
// through apriSalvato.
class ModificaTrasporto : public DocTrasporto {
protected:
    // A DDT of the seat: customer 1, 4 of the lot of 10 of BIONDA.
    void salvaDdt()
    {
        salva(AZIONE_DDT, [&](TFDOC_TRASPORTO& f) { componi(forms, f); });
        // The form keeps its fields from one opening to the next. Destroying it makes the
        // modification start from a fresh one, so whatever it shows was loaded from the files and
        // not left over from the save.
        ui::destroyForms();
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_MASTERDATA();
        REGISTRA_FORMS_SALES();
        REGISTRA_FORMS_TRANSPORT();
    }
};

// A modification gives back the old quantities before it takes the new ones, and must carry over
// the fields that tie the document to its invoice, which the editor doesn't show.
TEST_F(ModificaTrasporto, AnInvoicedDdtKeepsItsInvoiceAndMovesItsStockAgain)
{
    salvaDdt();
    fatturato(QStringLiteral("DDT"));
    ASSERT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:6|ROSSA-33/R1:24");
    messaggi.allowUnscripted();
    forms.then<TFDOC_TRASPORTO>([&](TFDOC_TRASPORTO& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica DDT sede"));
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("1"));
        EXPECT_EQ(f.CAUTRA->text(), QStringLiteral("VENDITA"));
        EXPECT_TRUE(f.RIGHE->QURESO->isEnabled());
        // The stock is down to 6, but the 4 already in this document count as available again: 6 +
        // 4 = 10, with 4 taken.
        EXPECT_EQ(righeGriglia(), "BIONDA-33/L1:10=4|ROSSA-33/R1:24=0|TRASPORTO/:0=0");
        f.PCBOLLA->setCurrentWidget(f.TabSheet2);
        // 5 returned of 5: nothing goes
        showLine(f, 1);
        typeInField(f.RIGHE->QUANTI, QStringLiteral("5"));
        typeInField(f.RIGHE->QURESO, QStringLiteral("5"));
        click(f.RIGHE->BCONFdett);
        EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("La quantità deve essere maggiore di zero")});
        // 10 at 5 with 1 returned and the customer's 5 %: 9 x 4,75
        showLine(f, 1);
        typeInField(f.RIGHE->QUANTI, QStringLiteral("10"));
        typeInField(f.RIGHE->IMPORT, QStringLiteral("5"));
        typeInField(f.RIGHE->QURESO, QStringLiteral("1"));
        click(f.RIGHE->BCONFdett);
        // Still the one message from before: this time 10 less 1 returned leaves 9, within the 10
        // available, and the line is accepted.
        EXPECT_EQ(messaggi.texts().size(), 1);
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        f.BCONF->setFocus();
        EXPECT_TRUE(f.RIEPILOGO->toPlainText().endsWith(QStringLiteral("Imponibile totale € 42,75")))
            << f.RIEPILOGO->toPlainText().toStdString();
        f.cstampa->setChecked(false);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    apriSalvato(QStringLiteral("DDT"), 2);
    EXPECT_EQ(messaggi.texts().size(), 1);
    const auto ddt = files::readRecords<REC_DOCUMENTO>(registro(QStringLiteral("DDT")));
    ASSERT_EQ(ddt.size(), 1u);
    EXPECT_EQ(ddt[0].ID, 1);
    EXPECT_EQ(ddt[0].NUMERO_COLLEGATO, 77);
    EXPECT_EQ(ddt[0].DATA_COLLEGATA, oggi());
    EXPECT_EQ(ddt[0].STATO_PAGAMENTO, 2);
    // the old 4 given back, 10 - 1 returned taken
    EXPECT_EQ(lottiDelDeposito(0), "BIONDA-33/L1:1|ROSSA-33/R1:24");
    // The entry of 4 from the first save is gone and the new one stands alone, so journal and
    // stock agree: 10 - 9 = 1.
    EXPECT_EQ(movimenti(0), "2S BIONDA-33/L1:9");
}

// With 12 returned of 10 the amount would be 10 - 12 = -2 pieces at 5; the summary must show 0 and
// not a negative taxable. The 3 gifts count in the number of products, 10 + 3 = 13, which returns
// don't lower.
TEST_F(ModificaTrasporto, TheSummaryCountsAReturnAboveTheQuantityAsNothing)
{
    salvaDdt();
    forms.then<TFDOC_TRASPORTO>([&](TFDOC_TRASPORTO& f) {
        activate(f);
        f.PCBOLLA->setCurrentWidget(f.TabSheet2);
        showLine(f, 1);
        typeInField(f.RIGHE->QUANTI, QStringLiteral("10"));
        typeInField(f.RIGHE->OMAGGI, QStringLiteral("3"));
        typeInField(f.RIGHE->IMPORT, QStringLiteral("5"));
        typeInField(f.RIGHE->QURESO, QStringLiteral("12"));
        click(f.RIGHE->BCONFdett);
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        f.BCONF->setFocus();
        EXPECT_TRUE(f.RIEPILOGO->toPlainText().endsWith(
            QStringLiteral("Numero totale prodotti: 13       Imponibile totale € 0")))
            << f.RIEPILOGO->toPlainText().toStdString();
        // Given up without saving: the summary is all this test is about.
        f.reject();
    });
    apriSalvato(QStringLiteral("DDT"), 2);
    EXPECT_EQ(messaggi.texts(), QStringList());
}

// Here the customer is entered under a sale and the cause is then changed to van sales, which
// keeps both name lines, unlike CONTO_DEPOSITO, which puts its own text there. Opening and saving
// again must preserve them.
TEST_F(ModificaTrasporto, AVanSalesDdtReopenedKeepsItsNameLines)
{
    salva(AZIONE_DDT, [&](TFDOC_TRASPORTO& f) {
        enterRecipientPage(forms, f, ENOTECA_VERDI);
        ASSERT_TRUE(f.PCBOLLA->selectPage(0));
        scegliCausale(f, CAUSALE_TRASPORTO::TENTATA_VENDITA);
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        forms.then<TFGRIGLIA_PRODOTTI_QUANTITA>(quantityInProductGrid(1, QStringLiteral("2")));
        click(f.SpeedButton1);
        activate(f);
    });
    auto ddt = files::readRecords<REC_DOCUMENTO>(registro(QStringLiteral("DDT")));
    ASSERT_EQ(ddt.size(), 1u);
    EXPECT_EQ(ddt[0].RAGIONE_SOCIALE.text().trimmed(), QStringLiteral("ENOTECA VERDI"));
    EXPECT_EQ(ddt[0].DENOMINAZIONE_2.text().trimmed(), QStringLiteral("DI LUCA VERDI"));
    ui::destroyForms();
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_SALES();
    REGISTRA_FORMS_TRANSPORT();
    forms.then<TFDOC_TRASPORTO>([&](TFDOC_TRASPORTO& f) {
        activate(f);
        EXPECT_EQ(f.INCAUS->itemIndex(), CAUSALE_TRASPORTO::TENTATA_VENDITA);
        EXPECT_EQ(f.INTESTATARIO->toPlainText(), QStringLiteral("ENOTECA VERDI\nDI LUCA VERDI"));
        f.cstampa->setChecked(false);
        // Saved again without any change, so whatever differs in the files afterwards was caused
        // by the loading or the saving itself.
        confirmOnSummary(f);
        EXPECT_FALSE(f.isVisible());
    });
    apriSalvato(QStringLiteral("DDT"), 2);
    EXPECT_EQ(messaggi.texts(), QStringList());
    ddt = files::readRecords<REC_DOCUMENTO>(registro(QStringLiteral("DDT")));
    ASSERT_EQ(ddt.size(), 1u);
    EXPECT_EQ(ddt[0].RAGIONE_SOCIALE.text().trimmed(), QStringLiteral("ENOTECA VERDI"));
    EXPECT_EQ(ddt[0].DENOMINAZIONE_2.text().trimmed(), QStringLiteral("DI LUCA VERDI"));
    EXPECT_EQ(ddt[0].MAGAZZINO_CARICO, 20000);
    // A second load without first taking back the old one would show 4 here.
    EXPECT_EQ(lottiDelDeposito(20000), "BIONDA-33/L1:2|ROSSA-33/V1:12") << "loaded once, as it was";
}

// Opening the customer's record from the editor passes the seat through the global SEDE. If that
// held an operating seat, the customer form would show it as the legal one and could store it
// there, so the file of the legal seat is compared byte for byte.
TEST_F(ModificaTrasporto, EditingTheCustomerWritesBackTheLegalSeatNotAnOperatingOne)
{
    const QString sedeLegale = joinPath(joinPath(CARTELLA_BASE, QStringLiteral("DITTE")), QStringLiteral("1.DTT"));
    QFile f1(sedeLegale);
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly));
    const QByteArray prima = f1.readAll();
    f1.close();
    messaggi.allowUnscripted();
    useFromMenu<TFDOC_TRASPORTO>(forms, AZIONE_DDT, [&](TFDOC_TRASPORTO& f) {
        enterRecipientPage(forms, f, BIRRERIA_ROSSI);
        forms.then<TFTAB_DITTE>([](TFTAB_DITTE& d) {
            activate(d);
            // Read while the customer form is open, the moment at which the global matters.
            EXPECT_EQ(SEDE.RAGSOC.text().trimmed(), QStringLiteral("BIRRERIA ROSSI"));
            EXPECT_EQ(SEDE.INDIRI.text().trimmed(), QStringLiteral("VIA ROMA"));
            d.reject();
        });
        click(f.BMODIFICADITTA);
        activate(f);
    });
    QFile f2(sedeLegale);
    ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
    EXPECT_EQ(f2.readAll(), prima);
}

// A blank record holds no zoom, so the editor has to supply 50 on opening. The handler does
// nothing but look at the setting already loaded.
TEST_F(DocTrasporto, ANeverConfirmedSettingsFileGivesZoomFifty)
{
    // the settings form creates the blank record on its first showing
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPDDT.DAT")),
                        std::vector<REC_TABELLA>{dati::nuovo<REC_TABELLA>()});
    useFromMenu<TFDOC_TRASPORTO>(forms, AZIONE_DDT, [&](TFDOC_TRASPORTO&) {
        EXPECT_EQ(IMPOSTAZIONI_FATTURE.DOUBL[0], 50);
    });
}

// Makes the save fail at its write steps in turn, for a new document and for a modification, and
// wants the files back as they were each time. The helper gets two functions: `seme` prepares the
// files, the other performs one save and returns how many write steps it counted.
TEST_F(DocTrasporto, AFailedWriteAtAnyStepLeavesRegistersJournalsAndStockAsTheyWere)
{
    for (const bool modifica : {false, true}) {
        SCOPED_TRACE(modifica ? "modification" : "new document");
        const auto seme = [&] {
            semina();
            scriviRegistro(QStringLiteral("DDT"), {});
            // A modification needs a stored document, so one is saved here with a script of its
            // own. The forms are registered for that save and destroyed after it, leaving the run
            // that follows to start with new ones.
            if (modifica) {
                REGISTRA_FORMS_CORE();
                REGISTRA_FORMS_SALES();
                REGISTRA_FORMS_TRANSPORT();
                DialogScript script;
                salvaCon(script);
                ui::destroyForms();
            }
        };
        expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
            REGISTRA_FORMS_CORE();
            REGISTRA_FORMS_SALES();
            REGISTRA_FORMS_TRANSPORT();
            int passi = 0;
            // Local to the run, so that a handler left unused by a failed run can't be served to
            // the next one.
            DialogScript script;
            script.then<TFDOC_TRASPORTO>([&](TFDOC_TRASPORTO& f) {
                activate(f);
                if (!modifica) {
                    componi(script, f);
                } else {
                    f.PCBOLLA->setCurrentWidget(f.TabSheet2);
                    // From 4 to 8, so the save must both give back and take. It fits because the
                    // document's own 4 count as available: 6 + 4 = 10.
                    quantitaRiga(f, 1, QStringLiteral("8"));
                }
                f.cstampa->setChecked(false);
                f.PCBOLLA->setCurrentWidget(f.TabSheet3);
                // The hook surrounds the click alone, so working files written while the form is
                // being filled are not among the steps counted.
                passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
                // a failed save leaves the form open and filled, the reason told
                if (f.isVisible()) {
                    EXPECT_EQ(f.RIGHE->NDETT->text(), QStringLiteral("2"));
                    f.reject();
                }
            });
            if (modifica) {
                apriSalvato(QStringLiteral("DDT"), 2);
            } else {
                ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_DDT));
            }
            // Clears the forms for the next run, which registers them again at its start.
            ui::destroyForms();
            return passi;
        });
    }
}

} // namespace test_doc_trasporto
