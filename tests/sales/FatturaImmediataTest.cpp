// The immediate invoice and the credit note without references, from the menus
// "Fatture Immediate" and "Note di Credito": the number proposed, the customer's
// defaults, the summary, the confirmation with what it writes and what follows
// it, the refusals that write nothing, a failed write at any step, and a
// modification that keeps the id, the payments and the paid state.

#include "sales/UFAT_IMMEDIATA.h"
#include "sales/UFORMS_SALES.h"
#include "sales/UNC_SENZA_RIFERIMENTI.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_NUMERAZIONE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UFORM_REGISTRO.h"
#include "sales/UFAT_INCASSI_DATI.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/DocumentEditor.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordLayouts.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using files::joinPath;

namespace {

constexpr int AZIONE_FATTURA = 159;  // "Fatture Immediate > Fattura Immediata per acconti/servizi/altro"
constexpr int AZIONE_NOTA = 195;    // "Note di Credito > Nota di Credito senza riferimenti"
constexpr std::int32_t BAR_ROSSI = 1;   // a customer with 30 payment days
constexpr std::int32_t SENZA_CAP = 2;   // a customer whose seat has no postcode

// The date typed as 15/01/2024 in most tests, as a day count for comparing with stored records.
const double GENNAIO_15 = giorno(2024, 1, 15);

// The folder of one kind of document in a year. Tests that seed a register make this folder first
// with ensureFolderTree.
QString cartellaRegistro(const char* registro, int anno = 2024)
{
    return joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), QString::fromLatin1(registro));
}

QString registro(const char* cartella, int anno = 2024)
{
    return joinPath(cartellaRegistro(cartella, anno), QStringLiteral("REGISTRO.DAT"));
}

// The files that differ between two snapshots.
QStringList cambiati(const std::map<QString, QByteArray>& prima, const std::map<QString, QByteArray>& dopo)
{
    // Takes two passes: the first finds files that are new or hold other bytes, the second those
    // that have disappeared. An empty result therefore means that nothing was added, changed or
    // removed.
    QStringList diversi;
    for (const auto& [percorso, byte] : dopo) {
        const auto it = prima.find(percorso);
        if (it == prima.end() || it->second != byte)
            diversi << percorso;
    }
    for (const auto& [percorso, byte] : prima)
        if (!dopo.count(percorso))
            diversi << percorso;
    return diversi;
}

// A line of the invoice, as the line editor stores it.
REC_DETTAGLIO riga(std::int32_t id, double quantita, double prezzo, const QString& iva, double aliquota,
                   const Campi<REC_DETTAGLIO>& campi = {})
{
    // The given fields are set last, so a caller can override any default above them. With no
    // function given, the test on campi keeps an empty one from being called.
    return dettaglio(id, QStringLiteral("+"), quantita, [&](REC_DETTAGLIO& r) {
        r.TIPO_ARTICOLO = 4;
        r.DESCRIZIONE = QStringLiteral("Servizio %1").arg(id);
        r.UNITA_MISURA = "PZ";
        r.PREZZO = prezzo;
        r.CODICE_IVA = iva;
        r.ALIQUOTA_IVA = aliquota;
        if (campi)
            campi(r);
    });
}

// 2 × 100 less 10 and 5 %.
std::vector<REC_DETTAGLIO> righeScontate()
{
    // The discounts apply one after the other: 200 less 10 % is 180, less 5 % is 171. Adding them
    // up to 15 % would give 170, so the 171 in the summaries also checks this rule.
    return {riga(1, 2, 100, "22", 22, [](REC_DETTAGLIO& r) {
        r.SCONTO1 = 10;
        r.SCONTO2 = 5;
    })};
}

// The general data of a stored invoice.
REC_DATI_DOCUMENTO datiSalvati()
{
    return datiDocumento([](REC_DATI_DOCUMENTO& d) {
        d.MODALITA_PAGAMENTO_FE = "MP05";
        d.TIPO_DOCUMENTO_FE = "TD01";
        d.CONDIZIONI_PAGAMENTO = "TP02";
        d.DATA_ATTO = GENNAIO_15;
    });
}

void scriviRighe(const std::vector<REC_DETTAGLIO>& righe)
{
    // Puts the lines straight into the working file, going round the line editor. For a new
    // invoice the tests call it once the form is open, and always before the summary page, which
    // is built from these lines.
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), righe);
}

// What the tables, the parties and the settings hold before each test.
void semina(std::int32_t numerazioneUnica = 0)
{
    // Six rates, one more than a document may hold, so that the refusal of a sixth can be tried
    // with codes that are all in the table.
    files::writeRecords(listini::FILE_ALIQUOTE_IVA(),
                        std::vector<REC_TABELLA>{tabella(1, "22", "Aliquota ordinaria", {}, {22}),
                                                 tabella(2, "10", "Ridotta", {}, {10}),
                                                 tabella(3, "4", "Minima", {}, {4}),
                                                 tabella(4, "5", "Cinque", {}, {5}),
                                                 tabella(5, "6", "Sei", {}, {6}),
                                                 tabella(6, "7", "Sette", {}, {7})});
    const auto tab = [](const char* nome, std::vector<REC_TABELLA> righe) {
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(nome)), righe);
    };
    tab("TIPPAG.TAB", {tabella(1, "MP05", "bonifico")});
    tab("TIPDOC.TAB", {tabella(1, "TD01", "fattura"), tabella(2, "TD04", "nota di credito")});
    tab("CONDPAG.TAB", {tabella(1, "TP02", "pagamento completo")});
    // CHIRIF chooses the numbering: 0 gives each register its own, 1 shares one among the
    // invoices.
    tab("IMPFATTURE.DAT", {tabella(1, "1  2  A  4  5  6", {}, {}, {},
                                   [&](REC_TABELLA& t) { t.CHIRIF = numerazioneUnica; })});
    files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{sede(1, "BIRRIFICIO TORVENAL")});
    files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{
                                              ditta(BAR_ROSSI, "BAR ROSSI", [](REC_DITTA& d) {
                                                  d.CLIENT = 1;
                                                  d.IDPIVA = "IT";
                                                  d.PARIVA = "09876543210";
                                              }),
                                              ditta(SENZA_CAP, "BAR VERDI", [](REC_DITTA& d) {
                                                  d.IDPIVA = "IT";
                                                  d.PARIVA = "01234567890";
                                              })});
    // Builds the legal seat of a customer. An empty postcode gives the customer that the form must
    // refuse, and only BAR_ROSSI gets 30 payment days, which move the due date away from the
    // invoice date.
    const auto seggio = [](std::int32_t id, const char* nome, const char* cap) {
        return sede(0, nome, [&](REC_SEDE& s) {
            s.TIPOSO = 2;
            s.IDPIVA = "IT";
            s.INDIRI = "VIA ROMA";
            s.NUMCIV = "1";
            s.CODPST = cap;
            s.LOCALI = "ASTI";
            s.PROVIN = "AT";
            s.NAZION = "IT";
            s.CODELE = "ABC1234";
            s.GPAGCL = id == BAR_ROSSI ? 30 : 0;
        });
    };
    files::writeRecords(PERCORSO_SEDE_LEGALE(BAR_ROSSI), std::vector<REC_SEDE>{seggio(BAR_ROSSI, "BAR ROSSI", "14100")});
    files::writeRecords(PERCORSO_SEDE_LEGALE(SENZA_CAP), std::vector<REC_SEDE>{seggio(SENZA_CAP, "BAR VERDI", "")});
    MODO_STAMPA = QLatin1Char(' ');
}

// SetUp seeds separate numbering; a test that needs other settings calls semina again, usually
// inside a temporary folder of its own. TearDown destroys the forms before the folder and the
// scripts go.
class FatturaImmediata : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_SALES();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
};

// The header as the user fills it: the date, the number, the customer from the list.
template <class F>
void intestazione(DialogScript& forms, F& f, const QString& data, const QString& numero,
                  std::optional<std::int32_t> cliente = BAR_ROSSI)
{
    // The date goes before the number, because leaving the date makes the form propose a number,
    // which would take the place of one already typed.
    replaceText(f.DATDOC, data);
    replaceText(f.NUMDOC, numero);
    // Without a customer the header stays incomplete on purpose, for the tests of the refusal and
    // of the draft.
    if (cliente) {
        // Queued before the click, which opens the list and waits for it to be closed.
        forms.then<TFLISTVIEW>(pickRecord(*cliente));
        click(f.BLISTA);
    }
}

// The confirm button reached by the focus and clicked.
template <class F>
void conferma(F& f)
{
    // Turning to the summary runs the checks, so the button is clicked only if the page was really
    // reached. After a refusal the form is left open for the caller to look at and close.
    f.PCBOLLA->setCurrentWidget(f.TabSheet3);
    if (f.PCBOLLA->currentWidget() == f.TabSheet3) // a failed check shows another page
        click(f.BCONF);
}

} // namespace

TEST_F(FatturaImmediata, ProposesTheNextNumberOfItsRegisterOrOfTheSharedNumbering)
{
    struct Caso {
        const char* nome;
        int azione;
        std::int32_t unica;
        std::vector<std::pair<const char*, std::int32_t>> registri; // register, highest number on 10/01/2024
        QString atteso;
    };
    // With registers at 4 and 9, separate numbering gives 4 + 1 = 5 and shared numbering 9 + 1 =
    // 10. A credit note looks at its own register even when the numbering is shared: 2 + 1 = 3,
    // not 10.
    const std::vector<Caso> casi = {
        {"registro vuoto", AZIONE_FATTURA, 0, {}, QStringLiteral("1")},
        {"il proprio registro", AZIONE_FATTURA, 0, {{"FATTURE_IMM", 4}, {"FATTURE_XAB", 9}}, QStringLiteral("5")},
        {"numerazione unica", AZIONE_FATTURA, 1, {{"FATTURE_IMM", 4}, {"FATTURE_XAB", 9}}, QStringLiteral("10")},
        {"nota: solo NOTE_CREDITO", AZIONE_NOTA, 1, {{"NOTE_CREDITO", 2}, {"FATTURE_IMM", 9}}, QStringLiteral("3")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Each case gets its own folder, so a register written for an earlier case cannot raise
        // the highest number.
        TempFolder proprio;
        semina(caso.unica);
        for (const auto& [cartellaReg, numero] : caso.registri) {
            files::ensureFolderTree(cartellaRegistro(cartellaReg));
            // One record is enough, since only the highest number counts. It is dated before the
            // 15/01 typed below, so the next number also fits the order of the dates.
            files::writeRecords(registro(cartellaReg),
                                std::vector<REC_DOCUMENTO>{documento(numero, numero, giorno(2024, 1, 10))});
        }
        QString proposto;
        DialogScript script;
        // The invoice and the credit note are both handled through this common type, so one body
        // serves both menu actions.
        useFromMenu<TFDOCUMENTO_DIGITATO>(script, caso.azione, [&](TFDOCUMENTO_DIGITATO& f) {
            replaceText(f.DATDOC, QStringLiteral("15/01/2024"));
            f.CODELE->setFocus(); // leaving the date proposes for it
            proposto = f.NUMDOC->text();
        });
        EXPECT_EQ(proposto, caso.atteso);
        // The next case must open a new form and not find this one with its fields filled.
        ui::destroyForms();
    }
}

TEST_F(FatturaImmediata, TheCustomerGivesTheDueDateTheDaysThePaymentModeAndTheRecipientCode)
{
    // Blanks the recipient code and the payment mode of the seat, so that what the form shows for
    // them can only be its own defaults.
    files::writeRecords(PERCORSO_SEDE_LEGALE(BAR_ROSSI),
                        std::vector<REC_SEDE>{con(files::readRecords<REC_SEDE>(PERCORSO_SEDE_LEGALE(BAR_ROSSI))[0],
                                                  [](REC_SEDE& s) {
                                                      s.CODELE = "";
                                                      s.TPAGAM = "";
                                                  })});
    useFromMenu<TFFAT_IMMEDIATA>(forms, AZIONE_FATTURA, [&](TFFAT_IMMEDIATA& f) {
        intestazione(forms, f, QStringLiteral("15/01/2024"), QStringLiteral("1"));
        // Thirty days from 15/01: 16 of them reach 31/01 and the other 14 lead to 14/02.
        EXPECT_EQ(f.DTSCPG->text(), QStringLiteral("14/02/2024"));
        // The seat names no payment mode, so the one in the table is proposed. Its description and
        // the customer's days make up the note checked next.
        EXPECT_EQ(f.TIPPAG->text(), QStringLiteral("MP05"));
        EXPECT_EQ(f.NOTPAG->text(), QStringLiteral("bonifico GG. 30"));
        // Seven zeros are the recipient code the Italian e-invoice uses when the customer has
        // given none.
        EXPECT_EQ(f.CODELE->text(), QStringLiteral("0000000"));
        EXPECT_TRUE(f.INTESTATARIO->toPlainText().startsWith(QStringLiteral("BAR ROSSI\nVIA ROMA 1\n14100 ASTI AT IT")));
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
    });
}

TEST_F(FatturaImmediata, TheConfirmationWritesRegisterDataAndLinesThenThePdfThePreviewAndThePayment)
{
    files::ensureFolderTree(cartellaRegistro("FATTURE_IMM"));
    // Number 2 of 15/01 has to fit between these two, in number and in date alike. Their ids are 1
    // and 2, so the new invoice gets id 3 and its number and id differ.
    files::writeRecords(registro("FATTURE_IMM"),
                        std::vector<REC_DOCUMENTO>{documento(1, 1, giorno(2024, 1, 10), [](REC_DOCUMENTO& d) { d.TIPO = 3; }),
                                                   documento(2, 3, giorno(2024, 1, 20), [](REC_DOCUMENTO& d) { d.TIPO = 3; })});
    int anteprime = 0;
    QString riepilogo;
    bool pagamentoAperto = false;
    forms.then<TFFAT_IMMEDIATA>([&](TFFAT_IMMEDIATA& f) {
        activate(f);
        intestazione(forms, f, QStringLiteral("15/01/2024"), QStringLiteral("2"));
        scriviRighe(righeScontate());
        // The pages are turned one at a time, as a user would, so a check that wrongly stops on an
        // intermediate page makes the test fail at that page.
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        ASSERT_TRUE(f.PCBOLLA->selectPage(3));
        // Read now, because the form will have closed by the time it is checked.
        riepilogo = f.RIEPILOGO->toPlainText();
        tick(*f.CPAGAMENTO);
        // The preview and then the payment form are scripted before the confirmation, in the order
        // in which they open: the click returns only when both have been dealt with.
        closePreviews(forms, 1, &anteprime);
        forms.then<TFFAT_INCASSI_DATI>([&](TFFAT_INCASSI_DATI& p) {
            pagamentoAperto = true;
            EXPECT_EQ(p.NUMDOC->text(), QStringLiteral("2/A"));
            click(p.BSUCCESSIVO);
        });
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_FATTURA));

    EXPECT_TRUE(riepilogo.contains(QStringLiteral("Imponibile totale € 171"))) << riepilogo.toStdString();
    EXPECT_TRUE(riepilogo.startsWith(QStringLiteral("   N° Documento: 2 - del 15/01/2024\nCliente: \n  - BAR ROSSI\n")));
    EXPECT_EQ(messaggi.texts(), QStringList());

    const auto testate = files::readRecords<REC_DOCUMENTO>(registro("FATTURE_IMM"));
    ASSERT_EQ(testate.size(), 3u);
    std::vector<std::int32_t> numeri;
    for (const auto& t : testate)
        numeri.push_back(t.NUMERO);
    // The register is kept in order of number: the new invoice has the highest id but stands
    // second.
    EXPECT_EQ(numeri, (std::vector<std::int32_t>{1, 2, 3}));
    // the header and the general data, byte for byte: what the form shows, blank elsewhere
    const REC_DOCUMENTO testata = documento(3, 2, GENNAIO_15, [](REC_DOCUMENTO& d) {
        d.TIPO = 3;
        d.DATA_SCADENZA = giorno(2024, 2, 14);
        d.CODICE_DITTA = BAR_ROSSI;
        d.PAESE_IVA = "IT";
        d.PARTITA_IVA = "09876543210";
        d.RAGIONE_SOCIALE = "BAR ROSSI";
        d.MAGAZZINO_CARICO = -1;
        d.CODICE_DESTINATARIO = "ABC1234";
        d.ESIGIBILITA_IVA = "I";
    });
    // Skips one record's length to reach the second record, where number 2 was inserted.
    // campiDiversi lists the fields that differ, so an empty list means equality and a failure
    // names the field.
    const QByteArray registroScritto = readBytes(registro("FATTURE_IMM"));
    EXPECT_EQ(campiDiversi(registroScritto.mid(sizeof(REC_DOCUMENTO), sizeof(REC_DOCUMENTO)), testata, layoutDocumento()),
              std::vector<std::string>());
    const REC_DATI_DOCUMENTO datiAttesi = datiDocumento([](REC_DATI_DOCUMENTO& d) {
        // The id of the header, which ties the general data to their invoice.
        d.ID_DOCUMENTO = 3;
        d.TIPO_SOGGETTO = 2;
        d.INDIRIZZO = "VIA ROMA";
        d.NUMERO_CIVICO = "1";
        d.CAP = "14100";
        d.LOCALITA = "ASTI";
        d.PROVINCIA = "AT";
        d.NAZIONE = "IT";
        d.MODALITA_PAGAMENTO_FE = "MP05";
        d.NOTE_PAGAMENTO = "bonifico GG. 30";
        d.TIPO_DOCUMENTO_FE = "TD01";
        d.CONDIZIONI_PAGAMENTO = "TP02";
        d.BOLLO_VIRTUALE = "N";
        d.DATA_ATTO = files::dayCountFromDate(QDate::currentDate()); // the date the form opened with
    });
    EXPECT_EQ(campiDiversi(readBytes(FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, "2024"), "FATTURE_IMM", 3, "DGD")),
                           datiAttesi, layoutDatiDocumento()),
              std::vector<std::string>());

    // the lines saved are the lines typed, byte for byte
    const QString dtt = FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, "2024"), "FATTURE_IMM", 3, "DTT");
    // The working file survives the save, so it can be compared with the stored lines.
    EXPECT_EQ(readBytes(dtt), readBytes(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))));

    // The PDF is named after number 2, while the data files above go by id 3.
    const QString pdf = joinPath(CARTELLA_BASE, QStringLiteral("2024/PDF/FATT_IMM_2-BAR_ROSSI.PDF"));
    ASSERT_TRUE(files::fileExists(pdf));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("BAR ROSSI")));
    EXPECT_EQ(anteprime, 1);
    EXPECT_TRUE(pagamentoAperto);
    // After the save the globals stand on the new invoice: the payment form relies on them.
    EXPECT_EQ(DOCUMENTO_CORRENTE.ID, 3);
    EXPECT_EQ(PAGAMENTO.NUMERO_PAGAMENTO, 0);
}

// With invoices 1 and 3 registered, 9 typed on a later date (a mistyped digit)
// asks before it leaves a gap: "No" takes the focus back to the number, "Si"
// keeps it, and the confirmation saves it without asking again.
TEST_F(FatturaImmediata, ANumberLeavingAGapAsksFirstAndNoTakesTheFocusBackToIt)
{
    files::ensureFolderTree(cartellaRegistro("FATTURE_IMM"));
    // The highest number is 3, so the next would be 4. Typing 9 leaves 4 to 8 unissued, and the
    // later date keeps the order of the dates from being the reason for the question.
    files::writeRecords(registro("FATTURE_IMM"),
                        std::vector<REC_DOCUMENTO>{documento(1, 1, giorno(2024, 1, 10), [](REC_DOCUMENTO& d) { d.TIPO = 3; }),
                                                   documento(2, 3, giorno(2024, 1, 12), [](REC_DOCUMENTO& d) { d.TIPO = 3; })});
    const QString vuoto = QStringLiteral("Il numero lascia un vuoto nella numerazione: confermi?");
    forms.then<TFFAT_IMMEDIATA>([&](TFFAT_IMMEDIATA& f) {
        activate(f);
        replaceText(f.DATDOC, QStringLiteral("20/01/2024"));
        replaceText(f.NUMDOC, QStringLiteral("9"));
        // The answer is queued first, because moving the focus off the number asks the question at
        // once.
        messaggi.answer(ui::Button::No);
        f.CODELE->setFocus();
        EXPECT_EQ(messaggi.texts(), QStringList{vuoto});
        EXPECT_TRUE(f.NUMDOC->hasFocus());

        // The refused number is still in the field, so leaving it once more must ask again; the
        // list therefore holds the same question twice.
        messaggi.answer(ui::Button::Yes);
        f.CODELE->setFocus();
        EXPECT_EQ(messaggi.texts(), (QStringList{vuoto, vuoto}));
        EXPECT_TRUE(f.CODELE->hasFocus());

        forms.then<TFLISTVIEW>(pickRecord(BAR_ROSSI));
        click(f.BLISTA);
        scriviRighe(righeScontate());
        f.cstampa->setChecked(false);
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_FATTURA));
    // Still two questions after the save: a gap that was confirmed is not brought up by the
    // summary or by the confirmation.
    EXPECT_EQ(messaggi.texts(), (QStringList{vuoto, vuoto}));
    const auto testate = files::readRecords<REC_DOCUMENTO>(registro("FATTURE_IMM"));
    ASSERT_EQ(testate.size(), 3u);
    EXPECT_EQ(testate[2].NUMERO, 9);
}

// The page turned from a number that leaves a gap, its box shown as on the
// desktop: the question comes before the page turns. "No" keeps the first page
// with the focus on the number, and turning it again asks again; "Si" turns
// it, and the summary asks no more.
TEST_F(FatturaImmediata, TurningThePageFromANumberLeavingAGapAsksBeforeItTurns)
{
    files::ensureFolderTree(cartellaRegistro("FATTURE_IMM"));
    files::writeRecords(registro("FATTURE_IMM"),
                        std::vector<REC_DOCUMENTO>{documento(1, 1, giorno(2024, 1, 10), [](REC_DOCUMENTO& d) { d.TIPO = 3; }),
                                                   documento(2, 3, giorno(2024, 1, 12), [](REC_DOCUMENTO& d) { d.TIPO = 3; })});
    for (const PageTurn giro : {PageTurn::TabClicked, PageTurn::CtrlTab}) {
        SCOPED_TRACE(giro == PageTurn::TabClicked ? "its tab clicked" : "Ctrl+Tab");
        // each its own number: a gap once confirmed is not asked again
        const QString numero = QString::number(8 + int(giro));
        forms.then<TFFAT_IMMEDIATA>([&](TFFAT_IMMEDIATA& f) {
            activate(f);
            // The customer is picked before the date and the number are typed, so the number is
            // the last field touched and has the focus when the page is turned.
            forms.then<TFLISTVIEW>(pickRecord(BAR_ROSSI));
            click(f.BLISTA);
            // Lets the events left by the closing of the list be delivered, then the form is made
            // active again, because the focus checks need an active window.
            QCoreApplication::processEvents();
            activate(f);
            scriviRighe(righeScontate());
            replaceText(f.DATDOC, QStringLiteral("20/01/2024"));
            replaceText(f.NUMDOC, numero);
            expectTheGapAskedBeforeThePageTurns(forms, f, giro, f.TabSheet2);
            // Closed without saving, so the second way of turning the page meets the same
            // register.
            f.reject();
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_FATTURA));
    }
    // The question is answered within the helper, so the fixture's own script must have seen no
    // message at all.
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(FatturaImmediata, EachRefusalShowsItsMessageAndWritesNothing)
{
    struct Caso {
        const char* nome;
        QString data;
        QString numero;
        std::optional<std::int32_t> cliente;
        std::function<void(TFFAT_IMMEDIATA&)> prepara;
        QString messaggio; // the start of the first message
    };
    // Writes six lines with a different rate each, one rate more than a document may have. It
    // replaces the lines written before it, so the case has to run after them.
    const auto settimaAliquota = [] {
        std::vector<REC_DETTAGLIO> righe;
        const std::pair<const char*, double> aliquote[] = {{"22", 22}, {"10", 10}, {"4", 4}, {"5", 5}, {"6", 6}, {"7", 7}};
        std::int32_t id = 0;
        for (const auto& [codice, aliquota] : aliquote) {
            ++id;
            righe.push_back(riga(id, 1, 10, codice, aliquota));
        }
        scriviRighe(righe);
    };
    // The register below holds 3 of 10/01 and 5 of 20/01. On 15/01 number 4 is free and in order,
    // so the cases that use it fail for their own reason alone; 3 is taken, and 6 would be dated
    // before 5.
    const std::vector<Caso> casi = {
        {"nessun cliente", "15/01/2024", "4", std::nullopt, {}, "Non è stato selezionato il cliente"},
        {"data illeggibile", "32/13/2024", "4", BAR_ROSSI, {}, "Data e/o numero documento non corretti"},
        {"numero 0", "15/01/2024", "0", BAR_ROSSI, {}, "Data e/o numero documento non corretti"},
        {"numero già emesso", "15/01/2024", "3", BAR_ROSSI, {}, "Numero del documento già emesso a: BAR BIANCHI"},
        {"fuori ordine", "15/01/2024", "6", BAR_ROSSI, {}, "Numero e/o data incompatibili con l'ordinamento esistente"},
        {"dati anagrafici mancanti", "15/01/2024", "4", SENZA_CAP, {}, "dati anagrafici obbligatori ma mancanti:\nCAP SEDE LEGALE\n"},
        {"codice vuoto e PEC senza @", "15/01/2024", "4", BAR_ROSSI,
         [](TFFAT_IMMEDIATA& f) {
             replaceText(f.CODELE, QString());
             replaceText(f.P_E_C_, QStringLiteral("bar.rossi.it"));
         },
         "Identificativo o PEC obbligatori per la fattura elettronica"},
        {"sesta aliquota", "15/01/2024", "4", BAR_ROSSI, [&](TFFAT_IMMEDIATA&) { settimaAliquota(); },
         "IL DOCUMENTO"},
    };
    files::ensureFolderTree(cartellaRegistro("FATTURE_IMM"));
    files::writeRecords(registro("FATTURE_IMM"),
                        std::vector<REC_DOCUMENTO>{documento(1, 3, giorno(2024, 1, 10), [](REC_DOCUMENTO& d) {
                                                       d.TIPO = 3;
                                                       d.RAGIONE_SOCIALE = "BAR BIANCHI";
                                                   }),
                                                   documento(2, 5, giorno(2024, 1, 20), [](REC_DOCUMENTO& d) { d.TIPO = 3; })});
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        std::map<QString, QByteArray> prima;
        // Each case has its own message script, so the first text belongs to this case and not to
        // an earlier one.
        MessageScript visti;
        visti.allowUnscripted();
        bool aperta = false;
        QString numeroRimasto;
        forms.then<TFFAT_IMMEDIATA>([&](TFFAT_IMMEDIATA& f) {
            activate(f);
            // Taken after the form has opened, so what the opening writes does not count. The
            // working lines are written after it and yet no difference is expected: the snapshot
            // does not cover that file.
            prima = dataFiles(cartella.path());
            intestazione(forms, f, caso.data, caso.numero, caso.cliente);
            scriviRighe(righeScontate());
            // Runs after the header and the lines are in place, so that it can spoil just one
            // thing in an invoice that is otherwise complete.
            if (caso.prepara)
                caso.prepara(f);
            // With no customer the form opens the list by itself during the check. It is closed
            // without a choice, which leaves the error standing.
            if (!caso.cliente)
                forms.then<TFLISTVIEW>([](TFLISTVIEW& l) { l.reject(); });
            f.cstampa->setChecked(false);
            conferma(f);
            // The state is noted before reject, which closes the form. The expectations follow
            // once the menu action has returned.
            aperta = f.isVisible();
            numeroRimasto = f.NUMDOC->text();
            f.reject();
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_FATTURA));
        EXPECT_TRUE(aperta);
        EXPECT_EQ(numeroRimasto, caso.numero);
        ASSERT_FALSE(visti.texts().isEmpty());
        // The message may come first or after others, so the whole sequence is searched too.
        EXPECT_TRUE(visti.texts().front().startsWith(caso.messaggio) || visti.texts().join('|').contains(caso.messaggio))
            << visti.texts().join(" | ").toStdString();
        EXPECT_TRUE(visti.texts().contains(QStringLiteral("ERRORE")));
        const QStringList diversi = cambiati(prima, dataFiles(cartella.path()));
        EXPECT_TRUE(diversi.isEmpty()) << diversi.join(QLatin1Char(' ')).toStdString();
        ui::destroyForms();
    }
}

TEST_F(FatturaImmediata, AFailingWriteLeavesTheFilesAndTheFormWithItsData)
{
    // The starting state of each attempt. CARTELLA_ANNO follows the year set by IMPOSTA_ANNO, so
    // after this it stands on today's year and not on 2024.
    const auto seme = [] {
        semina();
        // the register of today's year, which the form reads as it opens
        IMPOSTA_ANNO(files::dayCountFromDate(QDate::currentDate()));
        files::writeRecords(joinPath(joinPath(CARTELLA_ANNO, "FATTURE_IMM"), "REGISTRO.DAT"), std::vector<REC_DOCUMENTO>{});
        files::ensureFolderTree(cartellaRegistro("FATTURE_IMM"));
        files::writeRecords(registro("FATTURE_IMM"),
                            std::vector<REC_DOCUMENTO>{documento(1, 1, giorno(2024, 1, 10), [](REC_DOCUMENTO& d) { d.TIPO = 3; })});
    };
    struct Caso {
        const char* nome;
        bool modifica;
    };
    for (const Caso caso : {Caso{"nuova", false}, Caso{"modifica", true}}) {
        SCOPED_TRACE(caso.nome);
        // One entry for each attempt: whether the form was still open after the confirm button.
        std::vector<bool> aperta;
        expectEveryFailingStepLeavesTheFiles(
            [&] {
                seme();
                if (caso.modifica) {
                    // Brings CARTELLA_ANNO back to 2024 after seme has moved it to today's year,
                    // so that the data and the lines land beside the invoice's register.
                    IMPOSTA_ANNO(GENNAIO_15);
                    files::writeRecords(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, "FATTURE_IMM", 1, "DGD"),
                                        std::vector<REC_DATI_DOCUMENTO>{datiSalvati()});
                    files::writeRecords(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, "FATTURE_IMM", 1, "DTT"), righeScontate());
                }
            },
            [&](const std::function<void()>& primaDiScrivere) {
                REGISTRA_FORMS_SALES();
                int passi = 0;
                DialogScript script;
                script.then<TFFAT_IMMEDIATA>([&](TFFAT_IMMEDIATA& f) {
                    activate(f);
                    // A modification keeps its own number 1, which is no duplicate of itself,
                    // while a new invoice takes the next one, 2.
                    intestazione(script, f, QStringLiteral("15/01/2024"), caso.modifica ? QStringLiteral("1") : QStringLiteral("2"));
                    scriviRighe(righeScontate());
                    f.cstampa->setChecked(false);
                    // The summary comes before the counting, so the steps are only those of the
                    // confirmation.
                    f.PCBOLLA->setCurrentWidget(f.TabSheet3);
                    passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
                    aperta.push_back(f.isVisible());
                    // After a failed write the form must still show what was typed, so the user
                    // can try again without starting over.
                    if (f.isVisible()) {
                        EXPECT_EQ(f.NUMDOC->text(), caso.modifica ? QStringLiteral("1") : QStringLiteral("2"));
                        EXPECT_EQ(f.DATDOC->text(), QStringLiteral("15/01/2024"));
                        f.reject();
                    }
                });
                if (caso.modifica) {
                    // Fills by hand the globals from which the form loads a saved invoice, and
                    // must be done before it is shown.
                    MODO = 3;
                    DOCUMENTO_CORRENTE = files::readRecords<REC_DOCUMENTO>(registro("FATTURE_IMM"))[0];
                    DOCUMENTO = DOCUMENTO_CORRENTE;
                    DATI_DOCUMENTO = datiSalvati();
                    scriviRighe(righeScontate());
                    MOSTRA_FORM(QStringLiteral("FFAT_IMMEDIATA"));
                } else {
                    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_FATTURA));
                }
                ui::destroyForms();
                return passi;
            });
        // Without this check front() on an empty list would be undefined if the form had not
        // opened at all.
        ASSERT_FALSE(aperta.empty());
        EXPECT_FALSE(aperta.front()); // the run without a failure closes the form
        // The entries after the first come from the attempts with a failing step, one for each,
        // and in all of them the form must have stayed open.
        for (std::size_t i = 1; i < aperta.size(); ++i)
            EXPECT_TRUE(aperta[i]) << "failing step " << i;
    }
}

TEST_F(FatturaImmediata, AModificationKeepsIdPaymentsAndStateAndAnotherYearGivesANewId)
{
    struct Caso {
        const char* nome;
        QString data;
        int anno;
        std::int32_t idAtteso;
    };
    // In the same year the invoice keeps id 7. The register of 2025 is empty, so there it starts
    // again from id 1, and its files must move to that id.
    const std::vector<Caso> casi = {
        {"stesso anno", "20/01/2024", 2024, 7},
        {"anno seguente", "10/01/2025", 2025, 1},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder proprio;
        semina();
        IMPOSTA_ANNO(GENNAIO_15);
        // Id and number differ on purpose, 7 and 4: code that took one for the other would look
        // for files that are not there.
        const REC_DOCUMENTO salvata = documento(7, 4, GENNAIO_15, [](REC_DOCUMENTO& d) {
            d.TIPO = 3;
            d.CODICE_DITTA = BAR_ROSSI;
            d.RAGIONE_SOCIALE = "BAR ROSSI";
            d.STATO_PAGAMENTO = STATO_PAGAMENTO::SALDO;
            d.CODICE_DESTINATARIO = "ABC1234";
            d.DATA_SCADENZA = GENNAIO_15;
        });
        files::writeRecords(registro("FATTURE_IMM"), std::vector<REC_DOCUMENTO>{salvata});
        files::writeRecords(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, "FATTURE_IMM", 7, "DGD"),
                            std::vector<REC_DATI_DOCUMENTO>{datiSalvati()});
        files::writeRecords(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, "FATTURE_IMM", 7, "DTT"), righeScontate());
        const auto pagamenti = std::vector<REC_PAGAMENTO>{datiDocumento([](REC_PAGAMENTO& p) {
            p.NUMERO_PAGAMENTO = 1;
            // The full amount of the invoice, 171 plus 22 % = 208.62, in line with the paid state
            // in the header.
            p.IMPORTO = 208.62;
        })};
        files::writeRecords(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, "FATTURE_IMM", 7, "PGM"), pagamenti);

        MODO = 3;
        DOCUMENTO_CORRENTE = salvata;
        DOCUMENTO = salvata;
        DATI_DOCUMENTO = datiSalvati();
        scriviRighe(righeScontate());
        DialogScript script;
        MessageScript visti;
        if (caso.anno != 2024) // number 4 opens the next year's register: 1 to 3 left unissued
            visti.answer(ui::Button::Yes);
        script.then<TFFAT_IMMEDIATA>([&](TFFAT_IMMEDIATA& f) {
            activate(f);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Fattura Immediata per Acconto di fornitura o Saldo di servizi"));
            EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("4"));
            replaceText(f.DATDOC, caso.data);
            replaceText(f.NUMDOC, QStringLiteral("4"));
            f.cstampa->setChecked(false);
            conferma(f);
        });
        MOSTRA_FORM(QStringLiteral("FFAT_IMMEDIATA"));

        const auto testate = files::readRecords<REC_DOCUMENTO>(registro("FATTURE_IMM", caso.anno));
        ASSERT_EQ(testate.size(), 1u);
        EXPECT_EQ(testate[0].ID, caso.idAtteso);
        // The form has no part in the paid state, so it must come from the stored header and not
        // be reset by the save.
        EXPECT_EQ(testate[0].STATO_PAGAMENTO, STATO_PAGAMENTO::SALDO);
        const QString anno = joinPath(CARTELLA_BASE, QString::number(caso.anno));
        // The payments are looked for under the expected year and id: for 2025 this means that
        // their file has followed the invoice from id 7 to id 1.
        EXPECT_EQ(files::readRecords<REC_PAGAMENTO>(FILE_DEL_DOCUMENTO(anno, "FATTURE_IMM", caso.idAtteso, "PGM")).size(), 1u);
        // Changing the year moves the invoice: it must be gone from the register of 2024, or it
        // would count twice.
        if (caso.anno != 2024)
            EXPECT_TRUE(files::readRecords<REC_DOCUMENTO>(registro("FATTURE_IMM")).empty());
        ui::destroyForms();
    }
}

TEST_F(FatturaImmediata, TheCreditNoteSavesKind7WithoutDueDateAccountOrCausaleWithItsReference)
{
    // Starts as true so that the check after the menu action fails if the form never opened.
    bool pagamentoMostrato = true;
    forms.then<TFNC_SENZA_RIFERIMENTI>([&](TFNC_SENZA_RIFERIMENTI& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Nota di Credito senza riferimenti"));
        EXPECT_EQ(f.TIPDOC->text(), QStringLiteral("TD04"));
        EXPECT_EQ(f.PCBOLLA->tabText(2), QStringLiteral("Nota di Credito Elettronica"));
        EXPECT_EQ(f.BANTE->text(), QStringLiteral("Anteprima Nota di Credito"));
        // A credit note offers no payment, so the box must be hidden. It is noted here and checked
        // once the form has closed.
        pagamentoMostrato = !f.CPAGAMENTO->isHidden();
        intestazione(forms, f, QStringLiteral("15/01/2024"), QStringLiteral("1"));
        f.NOTRIF->setFocus();
        typeText(f.NOTRIF, QStringLiteral("Reso fattura 12"));
        scriviRighe(righeScontate());
        // Printing is off, so no preview opens and none has to be scripted.
        f.cstampa->setChecked(false);
        conferma(f);
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_NOTA));
    EXPECT_FALSE(pagamentoMostrato);
    EXPECT_EQ(messaggi.texts(), QStringList());

    const auto testate = files::readRecords<REC_DOCUMENTO>(registro("NOTE_CREDITO"));
    ASSERT_EQ(testate.size(), 1u);
    EXPECT_EQ(testate[0].TIPO, 7);
    // An immediate invoice to this same customer would be due on 14/02: the 30 payment days must
    // not reach a credit note.
    EXPECT_EQ(testate[0].DATA_SCADENZA, 0);
    EXPECT_EQ(testate[0].CAUSALE, 0);
    const auto dati = files::readRecords<REC_DATI_DOCUMENTO>(
        FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, "2024"), "NOTE_CREDITO", 1, "DGD"));
    ASSERT_EQ(dati.size(), 1u);
    EXPECT_EQ(dati[0].RIFERIMENTI.text().trimmed(), QStringLiteral("Reso fattura 12"));
    EXPECT_EQ(dati[0].CONTO_CORRENTE.text().trimmed(), QString());
    EXPECT_EQ(dati[0].TIPO_DOCUMENTO_FE.text(), QStringLiteral("TD04"));

    // modified from the chooser with another MODO, it stays a note of kind 7
    MODO = 3;
    // The note just saved is put into the globals as a chooser would do, header, general data and
    // lines, before the form is shown again.
    DOCUMENTO_CORRENTE = testate[0];
    DOCUMENTO = testate[0];
    DATI_DOCUMENTO = dati[0];
    scriviRighe(righeScontate());
    forms.then<TFNC_SENZA_RIFERIMENTI>([&](TFNC_SENZA_RIFERIMENTI& f) {
        activate(f);
        EXPECT_EQ(f.NOTRIF->toPlainText(), QStringLiteral("Reso fattura 12"));
        // The same number is typed again: the form must not take the note for a duplicate of
        // itself.
        replaceText(f.NUMDOC, QStringLiteral("1"));
        f.cstampa->setChecked(false);
        conferma(f);
    });
    MOSTRA_FORM(QStringLiteral("FNC_SENZA_RIFERIMENTI"));
    // One record with the same id: the second save has replaced the note and left its kind as it
    // was.
    const auto modificate = files::readRecords<REC_DOCUMENTO>(registro("NOTE_CREDITO"));
    ASSERT_EQ(modificate.size(), 1u);
    EXPECT_EQ(modificate[0].TIPO, 7);
    EXPECT_EQ(modificate[0].ID, 1);
}

TEST_F(FatturaImmediata, TheEInvoicePageFollowsTheTransmissionMode)
{
    struct Caso {
        const char* nome;
        // Written to CHIRIF of the transmitter's record. In the cases below a contract without a
        // number is refused in mode 0 and passes in mode 2, and mode 1 is the one that shows the
        // XML box.
        std::optional<std::int32_t> modo; // none: no "TRASMITTENTE.DAT"
        std::function<void(TFFAT_IMMEDIATA&)> prepara;
        bool salvata;
        QStringList messaggi;
        QString descrizioneTipo;
    };
    // These two helpers return the change to make on the form, so that the table of cases can hold
    // it. They capture by value, since the change is applied long after the helper has returned.
    const auto tipo = [](const char* codice) {
        return [codice](TFFAT_IMMEDIATA& f) { replaceText(f.TIPDOC, QString::fromLatin1(codice)); };
    };
    const auto atto = [](int tipoAtto) {
        return [tipoAtto](TFFAT_IMMEDIATA& f) { chooseItem(*f.TIPORD, tipoAtto); };
    };
    const QString errore = QStringLiteral("ERRORE");
    // A refusal ends with "ERRORE" and saves nothing. The 0000000 code without PEC only warns, so
    // that invoice is saved; with a PEC there is no warning either.
    const std::vector<Caso> casi = {
        {"tipo sconosciuto", std::nullopt, tipo("TD99"), false,
         {QStringLiteral("Tipo di documento: il codice \"TD99\" non è nella tabella \"Codici tipi documento\" "
                         "(TIPDOC.TAB)."),
          errore},
         QStringLiteral("scegli un codice della tabella")},
        {"contratto senza numero", 0, atto(2), false, {errore}, QStringLiteral("fattura")},
        {"contratto senza numero, non obbligato", 2, atto(2), true, {}, QStringLiteral("fattura")},
        {"altro senza numero", 0, atto(0), true, {}, QStringLiteral("fattura")},
        {"0000000 senza PEC avvisa soltanto", 1,
         [](TFFAT_IMMEDIATA& f) { replaceText(f.CODELE, QStringLiteral("0000000")); }, true,
         {QStringLiteral("Senza PEC e con identificativo 0000000 la fattura non verrà recapitata al destinatario")},
         QStringLiteral("fattura")},
        {"0000000 con PEC", 1,
         [](TFFAT_IMMEDIATA& f) {
             replaceText(f.CODELE, QStringLiteral("0000000"));
             replaceText(f.P_E_C_, QStringLiteral("bar@pec.it"));
         },
         true, {}, QStringLiteral("fattura")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A folder for each case, so that a transmitter's record or an invoice from one case does
        // not reach the next.
        TempFolder proprio;
        semina();
        // Without a mode the file is not written at all, which is a different case from mode 0.
        if (caso.modo)
            files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")),
                                std::vector<REC_SEDE>{sede(1, "INTERMEDIARIO", [&](REC_SEDE& s) { s.CHIRIF = *caso.modo; })});
        MessageScript visti;
        visti.allowUnscripted();
        DialogScript script;
        bool xmlNascosto = false;
        bool paginaElettronica = false;
        QString descrizione;
        script.then<TFFAT_IMMEDIATA>([&](TFFAT_IMMEDIATA& f) {
            activate(f);
            intestazione(script, f, QStringLiteral("15/01/2024"), QStringLiteral("1"));
            scriviRighe(righeScontate());
            caso.prepara(f);
            f.cstampa->setChecked(false);
            conferma(f);
            // isHidden tells whether the box itself was hidden and stays meaningful after the form
            // has closed, when isVisible would be false for every control.
            xmlNascosto = f.CXML->isHidden();
            // A refusal leaves the form open on the e-invoice page, where the field to correct is.
            // After a save the form is closed and this is false.
            paginaElettronica = f.isVisible() && f.PCBOLLA->currentWidget() == f.TabSheet4;
            descrizione = f.DTIPDOC->text();
            // Only a refused invoice leaves the form open, and it must be closed for the menu
            // action to return.
            if (f.isVisible())
                f.reject();
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_FATTURA));
        // the invoice's own messages, the warning repeated by the summary and the confirm button aside
        QStringList mostrati = visti.texts();
        mostrati.removeDuplicates();
        EXPECT_EQ(mostrati, caso.messaggi);
        EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(registro("FATTURE_IMM")).size(), caso.salvata ? 1u : 0u);
        EXPECT_EQ(xmlNascosto, caso.modo != 1) << "the XML box only for an intermediary";
        EXPECT_EQ(paginaElettronica, !caso.salvata);
        if (!caso.descrizioneTipo.isEmpty())
            EXPECT_EQ(descrizione, caso.descrizioneTipo);
        ui::destroyForms();
    }
}

TEST_F(FatturaImmediata, ThePreviewPrintsTheDraftWithIdAndNumberZeroEvenWithoutACustomer)
{
    int anteprime = 0;
    REC_DOCUMENTO stampata{};
    MessageScript visti;
    visti.allowUnscripted();
    forms.then<TFFAT_IMMEDIATA>([&](TFFAT_IMMEDIATA& f) {
        activate(f);
        // No customer is picked, so the checks fail; the preview must be possible all the same.
        intestazione(forms, f, QStringLiteral("15/01/2024"), QStringLiteral("1"), std::nullopt);
        scriviRighe(righeScontate());
        // The preview first opens the customer list, which is dismissed here, and then the print:
        // the two scripts are queued in that order.
        forms.then<TFLISTVIEW>([](TFLISTVIEW& l) { l.reject(); });
        closePreviews(forms, 1, &anteprime);
        f.BANTEClick(); // the summary page's button, whose page the failed check would not let us reach
        // Read while the form is open, from the working file that the print uses. With no record
        // in it, at throws and the test fails clearly.
        stampata = files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT"))).at(0);
        f.reject();
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_FATTURA));
    EXPECT_EQ(anteprime, 1);
    // Number 1 was typed, but the draft carries 0 for both id and number, so a printed preview
    // cannot pass for an issued invoice.
    EXPECT_EQ(stampata.ID, 0);
    EXPECT_EQ(stampata.NUMERO, 0);
    EXPECT_EQ(stampata.TIPO, 3);
    EXPECT_TRUE(visti.texts().contains(QStringLiteral("Non è stato selezionato il cliente")));
    EXPECT_TRUE(visti.texts().contains(QStringLiteral("ERRORE")));
    // The preview leaves the register without any invoice.
    EXPECT_TRUE(files::readRecords<REC_DOCUMENTO>(registro("FATTURE_IMM")).empty());
}

TEST_F(FatturaImmediata, APrintThatFailsAfterTheSaveDoesNotUndoIt)
{
    // The steps of the save alone, then a failure at the first write of the print.
    const auto conferma_ = [&](const std::function<void()>& primaDiScrivere, bool stampa, int* anteprime) {
        int passi = 0;
        DialogScript script;
        script.then<TFFAT_IMMEDIATA>([&](TFFAT_IMMEDIATA& f) {
            activate(f);
            intestazione(script, f, QStringLiteral("15/01/2024"), QStringLiteral("1"));
            scriviRighe(righeScontate());
            f.cstampa->setChecked(stampa);
            if (anteprime)
                closePreviews(script, 1, anteprime);
            f.PCBOLLA->setCurrentWidget(f.TabSheet3);
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            // Expected in both runs: the invoice is saved before the print, so a failing print
            // must not keep the form open.
            EXPECT_FALSE(f.isVisible());
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_FATTURA));
        ui::destroyForms();
        return passi;
    };
    // Measured by a first run with the print off. If the save takes N steps, step N + 1 of the
    // second run is the first write of the print.
    int passiDelSalvataggio = 0;
    {
        TempFolder prova;
        semina();
        passiDelSalvataggio = conferma_([] {}, false, nullptr);
    }
    ASSERT_GT(passiDelSalvataggio, 0);

    // A new folder seeded in the same way: the save must take the same number of steps as in the
    // first run, or the failure would fall somewhere else.
    TempFolder dopo;
    semina();
    MessageScript visti;
    // The failure is shown as a run-time error that waits for an answer, so the answer is ready
    // beforehand.
    visti.answer(ui::Button::Ok);
    int anteprime = 0;
    conferma_([&] { files::FaultInjection::failAtStep(passiDelSalvataggio + 1); }, true, &anteprime);
    EXPECT_EQ(visti.count(ui::MessageKind::RuntimeError), 1);
    // The invoice and its line are in place, although the write that followed them failed.
    EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(registro("FATTURE_IMM")).size(), 1u);
    EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(joinPath(CARTELLA_BASE, "2024"), "FATTURE_IMM", 1, "DTT")).size(), 1u);
    EXPECT_EQ(anteprime, 1); // the preview still follows
}

TEST_F(FatturaImmediata, TheLinesTypedOnTheLinesPageGoIntoTheSummary)
{
    struct Riga {
        QString quantita;
        QString aliquota;
        QStringList messaggi;
    };
    // The first row is good. The second fails for its quantity and the third for a rate that is
    // not in the table; each must be refused without touching the line already saved.
    const std::vector<Riga> righe = {
        {QStringLiteral("2"), QStringLiteral("22"), {}},
        {QStringLiteral("0"), QStringLiteral("22"), {QStringLiteral("La quantità deve essere maggiore di zero")}},
        {QStringLiteral("1"), QStringLiteral("99"), {QStringLiteral("Specifica l'aliquota IVA")}},
    };
    QString riepilogo;
    std::vector<QStringList> mostrati;
    forms.then<TFFAT_IMMEDIATA>([&](TFFAT_IMMEDIATA& f) {
        activate(f);
        intestazione(forms, f, QStringLiteral("15/01/2024"), QStringLiteral("1"));
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        RigheDigitate& r = *f.RIGHE;
        for (const Riga& riga : righe) {
            r.NDETT->setFocus();
            r.NDETT->clear();
            // Typing the number and then moving the focus to the description makes the editor turn
            // to that line before the other fields are filled.
            typeText(r.NDETT, QStringLiteral("1"));
            r.DESCOD->setFocus();
            r.DESCOD->setText(QStringLiteral("Servizio"));
            // The text is set directly because 99 is not among the items of the list and could not
            // be chosen from it.
            r.ALIIVA->setEditText(riga.aliquota);
            r.IMPORT->setText(QStringLiteral("100"));
            r.SCONT1->setText(QStringLiteral("10"));
            r.SCONT2->setText(QStringLiteral("5"));
            r.QUANTI->setText(riga.quantita);
            // A script for each row, so the messages can be compared row by row after the form has
            // closed.
            MessageScript visti;
            visti.allowUnscripted();
            click(r.BCONFdett);
            mostrati.push_back(visti.texts());
        }
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        ASSERT_TRUE(f.PCBOLLA->selectPage(3));
        riepilogo = f.RIEPILOGO->toPlainText();
        // The invoice itself is not saved: the test is about the working lines and the summary
        // made from them.
        f.reject();
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_FATTURA));
    ASSERT_EQ(mostrati.size(), righe.size());
    for (std::size_t i = 0; i < righe.size(); ++i)
        EXPECT_EQ(mostrati[i], righe[i].messaggi) << i;
    // The two refused rows have neither added a line nor replaced the first.
    EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))).size(), 1u);
    // Quantity 2 and 2 x 100 less 10 % and 5 % = 171 are those of the first row, so nothing of the
    // refused 0 and 1 has reached the summary.
    EXPECT_TRUE(riepilogo.endsWith(QStringLiteral(" - 1 -  2 - Servizio\n"
                                                  "------------------------------------------------------------------\n"
                                                  "             Numero totale prodotti: 2       Imponibile totale € 171")))
        << riepilogo.toStdString();
}
