// The payment of a registered document: the payments file <id>.PGM beside its
// register (entries in the order entered, numbered highest + 1, a modified one
// kept in its place) and the document's paid state in its register record,
// written together or not at all; what the form shows for each family of
// documents, the proposal of the paid state and the over-payment warning.

#include "sales/UFAT_INCASSI_DATI.h"
#include "sales/UFORMS_SALES.h"
#include "sales/UKIT_PAGAMENTI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Compared as a whole with the texts the message boxes show, so a change of wording in the form
// has to be made here too.
const QString SUPERA = QStringLiteral("Il pagamento totale supera l'importo del documento");
// These are positions in the radio group, with -1 for no choice. They are kept apart from
// STATO_PAGAMENTO::SALDO and STATO_PAGAMENTO::ACCONTO, the values stored in the register: the
// tests compare itemIndex() with the former and the record's field with the latter.
constexpr int SALDO = 0;   // the options of STATOP
constexpr int ACCONTO = 1;

// A day count held as a number, so days can be added or subtracted: DATA - 5 is 10/01/2024.
const double DATA = giorno(2024, 1, 15);

// An immediate invoice (kind 3) numbered 12 of 15/01/2024, id 5.
REC_DOCUMENTO fattura(const Campi<REC_DOCUMENTO>& campi = {})
{
    // The caller's changes run last and therefore win over the defaults set here: a case that sets
    // TIPO to 6 gets kind 6, with the party's data still filled in. The test on campi is needed
    // because the default argument is an empty function, and calling one throws.
    return documento(5, 12, DATA, [&](REC_DOCUMENTO& d) {
        d.TIPO = 3;
        d.RAGIONE_SOCIALE = "BIRRERIA DEL PONTE SRL";
        d.PAESE_IVA = "IT";
        d.PARTITA_IVA = "01234567890";
        d.CODICE_FISCALE = "01234567890";
        d.ESIGIBILITA_IVA = "I";
        if (campi)
            campi(d);
    });
}

// A line of `prezzo` at 22 %.
REC_DETTAGLIO riga(double prezzo, double aliquota = 22)
{
    // With the default rate a price of 100 gives a document total of 122,00 and a price of 300
    // gives 366,00. The amounts expected by the tests below are worked out from these two totals.
    return dettaglio(1, "+", 1, [&](REC_DETTAGLIO& r) {
        r.PREZZO = prezzo;
        r.ALIQUOTA_IVA = aliquota;
        r.TIPO_ARTICOLO = 4;
    });
}

// A stored bank-transfer payment. The payment date and the value date are one day apart, so a form
// or a summary that swapped them would fail the comparisons. Changing these dates or the account
// means changing the summary lines expected in the modification test.
REC_PAGAMENTO voce(std::int32_t numero, double importo, const QString& nota = {})
{
    // The same builder serves payments and general data; starting from its initialised record
    // leaves the fields not named here in their blank state rather than undefined.
    return datiDocumento([&](REC_PAGAMENTO& p) {
        p.NUMERO_PAGAMENTO = numero;
        p.IMPORTO = importo;
        p.MODALITA = MODALITA_PAGAMENTO::BONIFICO;
        p.DATA_PAGAMENTO = giorno(2024, 2, 1);
        p.DATA_VALUTA = giorno(2024, 2, 2);
        p.CONTO = "IT60X0542811101000000123456";
        p.NOTE_PAGAMENTO = nota;
    });
}

// The numbers come back in file order, unsorted, so comparing them with an expected list checks
// the place of the entries as well as their numbering.
std::vector<std::int32_t> numeri(const std::vector<REC_PAGAMENTO>& voci)
{
    std::vector<std::int32_t> n;
    for (const REC_PAGAMENTO& p : voci)
        n.push_back(p.NUMERO_PAGAMENTO);
    return n;
}

// GoogleTest builds a new fixture for each test, so the folder and the dialog script start afresh,
// while the application's globals survive from one test to the next and have to be set again. A
// typical test stores a document with registra, drives the form through apri, then reads the files
// back and compares them.
class Pagamento : public testing::Test {
protected:
    void SetUp() override
    {
        // MOSTRA_FORM opens a form by its name, so the sales forms have to be registered before a
        // test calls apri.
        REGISTRA_FORMS_SALES();
        // A global that "Esci" sets to true; without the reset its value would leak from one test
        // into the next.
        INTERROMPI = false;
    }
    // TearDown runs before the fixture's members are destroyed, so the forms go while the
    // temporary folder and the dialog script still exist.
    void TearDown() override { ui::destroyForms(); }

    // The document stored in its register (after `prima`), with its lines, its
    // general data and its payments (no file when none).
    static void registra(const REC_DOCUMENTO& d, const std::vector<REC_DETTAGLIO>& righe,
                         const std::vector<REC_PAGAMENTO>& pagamenti = {}, const std::vector<REC_DOCUMENTO>& prima = {},
                         const REC_DATI_DOCUMENTO& generali = datiDocumento())
    {
        // The year comes first because the folder created below hangs from CARTELLA_ANNO; for a
        // document dated DATA the files end up under 2024 in the temporary folder.
        IMPOSTA_ANNO(d.DATA);
        const QString registro = dati::REGISTRO_DEL_DOCUMENTO(d);
        files::ensureFolder(files::joinPath(CARTELLA_ANNO, CARTELLA_DEL_TIPO(d.TIPO, true, d.MAGAZZINO_SCARICO)));
        // The document goes after the records in `prima`. The register is then written whole,
        // replacing what an earlier call left there, so a loop can call registra again for the
        // same id without piling up records.
        std::vector<REC_DOCUMENTO> registrati = prima;
        registrati.push_back(d);
        files::writeRecords(registro, registrati);
        files::writeRecords(FILE_DEL_DOCUMENTO(d, true, "DTT"), righe);
        files::writeRecords(FILE_DEL_DOCUMENTO(d, true, "DGD"), std::vector<REC_DATI_DOCUMENTO>{generali});
        // An empty list writes nothing, and it does not delete a file that is already there. A
        // loop that reuses the same document therefore removes the payments file itself before
        // calling registra.
        if (!pagamenti.empty())
            files::writeRecords(dati::FILE_PAGAMENTI(d), pagamenti);
    }

    // The search goes by id and not by position, so it still works after a test has rearranged the
    // register. When the id is missing the failure is recorded but does not stop the test, and the
    // document passed in is returned so that the caller has something to compare.
    static REC_DOCUMENTO registrato(const REC_DOCUMENTO& d)
    {
        for (const REC_DOCUMENTO& r : files::readRecords<REC_DOCUMENTO>(dati::REGISTRO_DEL_DOCUMENTO(d))) {
            if (r.ID == d.ID)
                return r;
        }
        ADD_FAILURE() << "the document is gone from its register";
        return d;
    }

    // The form opened for the document, a new payment (`modificato` none) or
    // that one modified; left by "Esci" when the test left it open.
    void apri(const REC_DOCUMENTO& d, std::optional<REC_PAGAMENTO> modificato,
              const std::function<void(TFFAT_INCASSI_DATI&)>& utente)
    {
        // The form takes no arguments: it finds the document and the payment in these two globals,
        // which must be set before it is shown. A blank payment record stands for a new payment, a
        // filled one for a modification.
        DOCUMENTO_CORRENTE = d;
        PAGAMENTO = modificato ? *modificato : datiDocumento();
        // The user's actions and their expectations run inside the callback. If the form did not
        // open they would be skipped silently and the test would pass, which is what the check on
        // this flag prevents.
        bool aperta = false;
        // The callback is queued before MOSTRA_FORM and runs when the form appears. It rejects the
        // form only if it is still visible, because a successful confirmation has already closed
        // it; a test that wants to know whether the form closed by itself must therefore look
        // inside its own callback.
        forms.then<TFFAT_INCASSI_DATI>([&](TFFAT_INCASSI_DATI& f) {
            aperta = true;
            activate(f);
            utente(f);
            if (f.isVisible())
                f.reject();
        });
        MOSTRA_FORM(QStringLiteral("FFAT_INCASSI_DATI"));
        EXPECT_TRUE(aperta);
    }

    // The amount typed and left, as the user does.
    static void importo(TFFAT_INCASSI_DATI& f, const QString& testo)
    {
        // The amount already in the field is selected and deleted first, otherwise the typed text
        // would be added to it: in a modification the field starts at 30,00. Moving the focus to
        // the notes at the end is essential, since leaving the amount is what triggers the
        // proposed state and the over-payment warning.
        f.SCONTB->setFocus();
        f.SCONTB->selectAll();
        pressKey(f.SCONTB, Qt::Key_Backspace);
        typeText(f.SCONTB, testo);
        f.NOTPAG->setFocus();
    }

    static void conferma(TFFAT_INCASSI_DATI& f)
    {
        // The focus is moved before the click because entering the button is an event of its own:
        // an over-payment is warned of a second time at this point.
        f.BCONF->setFocus();
        click(f.BCONF);
    }

    // A new payment: the mode chosen, the amount typed, the proposal taken.
    static void paga(TFFAT_INCASSI_DATI& f, int modalita, const QString& testo)
    {
        // The paid state is not chosen here. It comes from the proposal made when importo leaves
        // the field, and without it the confirmation would stop at "Saldo o Acconto?".
        chooseOption(*f.TIPORD, modalita);
        importo(f, testo);
        conferma(f);
    }

    // Members are destroyed in reverse order, so the dialog script declared below goes before the
    // folder.
    TempFolder cartella;
    DialogScript forms;
};

TEST_F(Pagamento, TheFirstPaymentCreatesTheFileNumberedOneAndSetsThePaidState)
{
    const REC_DOCUMENTO d = fattura();
    registra(d, {riga(100)});
    // Without this precondition a file left over from elsewhere would make the creation of the
    // first one unproven.
    ASSERT_FALSE(files::fileExists(dati::FILE_PAGAMENTI(d)));
    // Read inside the callback, because apri closes a form that is still open and the answer would
    // be lost afterwards.
    bool chiusa = false;
    apri(d, std::nullopt, [&](TFFAT_INCASSI_DATI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Incasso fattura"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DATORD"));
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("12/3"));
        EXPECT_EQ(f.DATDOC->text(), QStringLiteral("15/01/2024"));
        // One line of 100 at 22 % makes 122,00, and with nothing paid yet the remainder is the
        // same amount.
        EXPECT_EQ(f.TOTFAT->text(), QStringLiteral("122,00"));
        EXPECT_EQ(f.RESTANO->text(), QStringLiteral("122,00"));
        // With no payments the summary still shows its rule of 86 signs and a zero total, with no
        // line above them.
        EXPECT_EQ(f.RIEPILOGO->toPlainText(), QString(86, u'=') + QStringLiteral("\nTotale: 0,00"));
        EXPECT_EQ(f.DATORD->text(), files::formatDayCount(files::dayCountFromDate(QDate::currentDate())));
        EXPECT_EQ(f.DATSPE->text(), f.DATORD->text());
        // Neither the mode nor the paid state is preselected on a new payment, so a confirmation
        // cannot go through on a default nobody chose.
        EXPECT_EQ(f.TIPORD->itemIndex(), -1);
        EXPECT_EQ(f.STATOP->itemIndex(), -1);

        chooseOption(*f.TIPORD, MODALITA_PAGAMENTO::CASSA);
        EXPECT_EQ(f.COIBAN->currentText(), QStringLiteral("CASSA")) << "cash goes to CASSA";
        f.SCONTB->setFocus();
        // The single key does three things in a row: it writes the remainder into the field, moves
        // the focus on to the account and so leaves the amount, which brings the balance to 0,00
        // and proposes "SALDO".
        typeText(f.SCONTB, QStringLiteral("="));
        EXPECT_EQ(f.SCONTB->text(), QStringLiteral("122,00")) << "'=' copies the remainder as shown";
        EXPECT_EQ(focusedControl(f), QStringLiteral("COIBAN"));
        EXPECT_EQ(f.SALDO->text(), QStringLiteral("0,00"));
        EXPECT_EQ(f.STATOP->itemIndex(), SALDO);
        conferma(f);
        chiusa = !f.isVisible();
    });
    EXPECT_TRUE(chiusa);

    const auto voci = files::readRecords<REC_PAGAMENTO>(dati::FILE_PAGAMENTI(d));
    ASSERT_EQ(voci.size(), 1u);
    // The expected record starts from the same initialised blank and is compared byte by byte with
    // the stored one, so a field the form left undefined or filled by mistake is caught even
    // though no line here names it.
    REC_PAGAMENTO atteso = datiDocumento([](REC_PAGAMENTO& p) {
        p.NUMERO_PAGAMENTO = 1;
        p.MODALITA = MODALITA_PAGAMENTO::CASSA;
        p.DATA_PAGAMENTO = files::dayCountFromDate(QDate::currentDate());
        p.DATA_VALUTA = p.DATA_PAGAMENTO;
        p.IMPORTO = 122;
        p.CONTO = "CASSA";
    });
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&voci[0]), sizeof(REC_PAGAMENTO)),
              QByteArray(reinterpret_cast<const char*>(&atteso), sizeof(REC_PAGAMENTO)))
        << "an initialised entry, blank-filled, with what was typed";
    EXPECT_EQ(registrato(d).STATO_PAGAMENTO, STATO_PAGAMENTO::SALDO);
}

TEST_F(Pagamento, AModifiedPaymentKeepsItsNumberAndItsPlaceAndTheSummaryLeavesItOut)
{
    const REC_DOCUMENTO d = fattura([](REC_DOCUMENTO& r) { r.STATO_PAGAMENTO = STATO_PAGAMENTO::ACCONTO; });
    // Payments 1 and 3 carry a note and differ in amount, so each can be recognised in the
    // summary; the one being modified sits between them, where a move to the end of the file would
    // show.
    registra(d, {riga(100)}, {voce(1, 20, "primo"), voce(2, 30), voce(3, 40, "terzo")});
    apri(d, voce(2, 30), [&](TFFAT_INCASSI_DATI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Incasso fattura"));
        EXPECT_EQ(f.TIPORD->itemIndex(), MODALITA_PAGAMENTO::BONIFICO);
        EXPECT_EQ(f.DATORD->text(), QStringLiteral("01/02/2024"));
        EXPECT_EQ(f.DATSPE->text(), QStringLiteral("02/02/2024"));
        EXPECT_EQ(f.SCONTB->text(), QStringLiteral("30,00"));
        EXPECT_EQ(f.COIBAN->currentText(), QStringLiteral("IT60X0542811101000000123456"));
        EXPECT_EQ(f.STATOP->itemIndex(), ACCONTO) << "the document's present state";
        EXPECT_EQ(f.RIEPILOGO->toPlainText(),
                  QStringLiteral("01/02/2024 02/02/2024 bonifico 20,00€ IT60X0542811101000000123456 primo\n"
                                 "01/02/2024 02/02/2024 bonifico 40,00€ IT60X0542811101000000123456 terzo\n")
                      + QString(86, u'=') + QStringLiteral("\nTotale: 60,00"));
        // The payment being modified does not count as paid: 122 less 20 and 40 leaves 62, where
        // counting its own 30 would leave 32. Typing 62 therefore settles the document exactly.
        EXPECT_EQ(f.RESTANO->text(), QStringLiteral("62,00"));
        importo(f, QStringLiteral("62"));
        EXPECT_EQ(f.STATOP->itemIndex(), SALDO);
        conferma(f);
    });
    const auto voci = files::readRecords<REC_PAGAMENTO>(dati::FILE_PAGAMENTI(d));
    EXPECT_EQ(numeri(voci), (std::vector<std::int32_t>{1, 2, 3}));
    ASSERT_EQ(voci.size(), 3u);
    // The new amount is looked for at index 1, between the untouched neighbours: the entry is
    // replaced where it stood, not removed and appended.
    EXPECT_EQ(voci[1].IMPORTO, 62);
    EXPECT_EQ(voci[0].IMPORTO, 20);
    EXPECT_EQ(voci[2].IMPORTO, 40);
    EXPECT_EQ(registrato(d).STATO_PAGAMENTO, STATO_PAGAMENTO::SALDO);
}

TEST_F(Pagamento, ANewPaymentTakesTheHighestNumberPlusOneAfterTheLastEntry)
{
    struct Caso {
        const char* nome;
        std::vector<std::int32_t> presenti;
        std::vector<std::int32_t> dopo;
    };
    // A gap is not filled: with 1 and 3 present the next number is 4. A cancelled highest number
    // is used again: with 1 and 2 left the next is 3. The last case tells the highest number from
    // the last one: after 3, 1 the new entry is 4, not 2, and the file is not sorted.
    const Caso casi[] = {
        {"none yet", {}, {1}},
        {"1, 2, 3", {1, 2, 3}, {1, 2, 3, 4}},
        {"2 cancelled", {1, 3}, {1, 3, 4}},
        {"3 cancelled", {1, 2}, {1, 2, 3}},
        {"not in order", {3, 1}, {3, 1, 4}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const REC_DOCUMENTO d = fattura();
        std::vector<REC_PAGAMENTO> voci;
        for (std::int32_t n : caso.presenti)
            voci.push_back(voce(n, 10));
        // The first case has no entries and registra writes no file for an empty list, so the
        // absence of the file has to be brought about here.
        files::removeFile(dati::FILE_PAGAMENTI(d));
        registra(d, {riga(100)}, voci);
        // Not const because SALVA_PAGAMENTO writes the assigned number back into the record it is
        // given, as the check below expects. This test calls it directly, without going through
        // the form.
        REC_PAGAMENTO nuovo = datiDocumento([](REC_PAGAMENTO& p) { p.IMPORTO = 5; });
        ASSERT_EQ(dati::SALVA_PAGAMENTO(d, nuovo, STATO_PAGAMENTO::ACCONTO), dati::EsitoPagamento::REGISTRATO);
        EXPECT_EQ(nuovo.NUMERO_PAGAMENTO, caso.dopo.back());
        EXPECT_EQ(numeri(files::readRecords<REC_PAGAMENTO>(dati::FILE_PAGAMENTI(d))), caso.dopo);
        EXPECT_EQ(registrato(d).STATO_PAGAMENTO, STATO_PAGAMENTO::ACCONTO);
    }
}

// Against a remainder of 100,00 (a total of 122,00, 22,00 paid): the proposal
// on leaving the amount, the warning when it goes beyond, the amount saved as typed.
TEST_F(Pagamento, LeavingTheAmountProposesTheStateAndWarnsOfAnOverPayment)
{
    struct Caso {
        const char* importo;
        int proposta;
        int avvisi; // on leaving the amount and on entering CONFERMA
        double salvato;
        std::int32_t stato;
    };
    // The limit lies between the first two rows: 99,01 leaves 0,99 and is proposed as settled,
    // 99,00 leaves 1,00 and stays a part payment. Going over by 20 also proposes "SALDO"; the two
    // warnings do not block the confirmation, and the 120 is stored uncut.
    const Caso casi[] = {
        {"99,01", SALDO, 0, 99.01, STATO_PAGAMENTO::SALDO},
        {"99,00", ACCONTO, 0, 99, STATO_PAGAMENTO::ACCONTO},
        {"100", SALDO, 0, 100, STATO_PAGAMENTO::SALDO},
        {"120,00", SALDO, 2, 120, STATO_PAGAMENTO::SALDO},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.importo);
        const REC_DOCUMENTO d = fattura();
        files::removeFile(dati::FILE_PAGAMENTI(d));
        registra(d, {riga(100)}, {voce(1, 22)});
        // A new script for each case, so the texts collected belong to that case alone. Unscripted
        // messages are allowed because their number varies, and they are compared afterwards.
        MessageScript messaggi;
        messaggi.allowUnscripted();
        apri(d, std::nullopt, [&](TFFAT_INCASSI_DATI& f) {
            EXPECT_EQ(f.RESTANO->text(), QStringLiteral("100,00"));
            chooseOption(*f.TIPORD, MODALITA_PAGAMENTO::BONIFICO);
            importo(f, QString::fromLatin1(caso.importo));
            EXPECT_EQ(f.STATOP->itemIndex(), caso.proposta);
            conferma(f);
        });
        // The list holds the same text repeated as many times as expected; zero gives an empty
        // list, so the cases without a warning also prove that no other message appeared.
        EXPECT_EQ(messaggi.texts(), QStringList(caso.avvisi, SUPERA));
        const auto voci = files::readRecords<REC_PAGAMENTO>(dati::FILE_PAGAMENTI(d));
        ASSERT_EQ(voci.size(), 2u);
        EXPECT_DOUBLE_EQ(voci[1].IMPORTO, caso.salvato);
        EXPECT_EQ(registrato(d).STATO_PAGAMENTO, caso.stato);
    }
}

// Leaving the payment date after typing: a date that reads is copied into the
// value date of a new payment (a modified one keeps its own); one that does not
// read keeps the focus, without a message.
TEST_F(Pagamento, LeavingThePaymentDateCopiesItIntoTheValueDateOfANewPayment)
{
    struct Caso {
        const char* nome;
        std::optional<REC_PAGAMENTO> modificato;
        const char* digitata;
        const char* valuta;
        const char* fuoco;
    };
    // The stored payment has 02/02/2024 as its value date, which must survive the change of the
    // payment date. A null `valuta` stands for "unchanged"; 31022024 is complete but names no day
    // of the calendar.
    const Caso casi[] = {
        {"new payment", std::nullopt, "01032024", "01/03/2024", "DATSPE"},
        {"modified payment", voce(1, 10), "01032024", "02/02/2024", "DATSPE"},
        {"no date", std::nullopt, "31022024", nullptr, "DATORD"},
    };
    // Stored once for the three cases: none of them confirms, and apri leaves the form by
    // rejecting it.
    const REC_DOCUMENTO d = fattura();
    registra(d, {riga(100)}, {voce(1, 10)});
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        apri(d, caso.modificato, [&](TFFAT_INCASSI_DATI& f) {
            const QString valutaPrima = f.DATSPE->text();
            f.DATORD->setFocus();
            // The field already holds a date, so the cursor is put at its start and the eight
            // digits are typed from the first position.
            f.DATORD->setCursorPosition(0);
            typeText(f.DATORD, QString::fromLatin1(caso.digitata));
            pressTab(f);
            EXPECT_EQ(focusedControl(f), QString::fromLatin1(caso.fuoco));
            EXPECT_EQ(f.DATSPE->text(), caso.valuta ? QString::fromLatin1(caso.valuta) : valutaPrima);
        });
    }
}

// Each check of the confirmation: its message, the focus on its field, nothing written.
TEST_F(Pagamento, AConfirmationThatFailsACheckWritesNothing)
{
    struct Caso {
        const char* nome;
        std::function<void(TFFAT_INCASSI_DATI&)> prepara;
        const char* messaggio;
        const char* fuoco;
    };
    // Each case spoils a single thing and leaves the rest valid, so the message can come only from
    // the check it names. Typing 10 against 122,00 has the state proposed as a part payment, which
    // is why the cases about the mode and the dates do not stop at the missing state.
    const Caso casi[] = {
        {"no mode", [](TFFAT_INCASSI_DATI& f) { importo(f, QStringLiteral("10")); }, "Indica la modalità di pagamento",
         "TIPORD"},
        {"no payment date",
         [](TFFAT_INCASSI_DATI& f) {
             chooseOption(*f.TIPORD, 1);
             importo(f, QStringLiteral("10"));
             // Emptied after importo, with the focus already in the notes: the handling that runs
             // on leaving the date is not involved, and the confirmation itself has to find the
             // fault.
             f.DATORD->clear();
         },
         "Data errata", "DATORD"},
        {"no value date",
         [](TFFAT_INCASSI_DATI& f) {
             chooseOption(*f.TIPORD, 1);
             importo(f, QStringLiteral("10"));
             f.DATSPE->setText(QStringLiteral("31/02/2024"));
         },
         "Data errata", "DATSPE"},
        {"no paid state",
         [](TFFAT_INCASSI_DATI& f) {
             chooseOption(*f.TIPORD, 1);
             importo(f, QStringLiteral("10"));
             // Takes back the proposal that importo has just brought about, otherwise the state
             // would already be chosen.
             f.STATOP->setItemIndex(-1);
         },
         "Saldo o Acconto?", "STATOP"},
    };
    const REC_DOCUMENTO d = fattura();
    registra(d, {riga(100)});
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The snapshot holds the data files with their contents, so the comparison at the end
        // notices a changed byte as well as a file added or removed.
        const auto prima = dataFiles(cartella.path());
        MessageScript messaggi;
        messaggi.allowUnscripted();
        apri(d, std::nullopt, [&](TFFAT_INCASSI_DATI& f) {
            caso.prepara(f);
            conferma(f);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(focusedControl(f), QString::fromLatin1(caso.fuoco));
        });
        EXPECT_EQ(messaggi.texts(), QStringList{QString::fromUtf8(caso.messaggio)});
        EXPECT_EQ(dataFiles(cartella.path()), prima);
    }
}

TEST_F(Pagamento, ConfirmingBeforeTypingAnythingSendsTheFocusBackToTheDate)
{
    const REC_DOCUMENTO d = fattura();
    registra(d, {riga(100)});
    const auto prima = dataFiles(cartella.path());
    apri(d, std::nullopt, [&](TFFAT_INCASSI_DATI& f) {
        // The mode and the state are chosen but the amount is left untouched, unlike the cases
        // above, which type one. No message is scripted here: what shows the refusal is the open
        // form, the focus on the payment date and the unchanged files.
        chooseOption(*f.TIPORD, 1);
        chooseOption(*f.STATOP, SALDO);
        conferma(f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("DATORD"));
    });
    EXPECT_EQ(dataFiles(cartella.path()), prima);
}

// A payment that another workstation cancelled meanwhile, or a document gone
// from its register: the reason shown, the form open, neither file touched.
TEST_F(Pagamento, WhatIsNoLongerThereIsToldAndNothingIsWritten)
{
    struct Caso {
        const char* nome;
        std::optional<REC_PAGAMENTO> modificato;
        std::function<void(const REC_DOCUMENTO&)> altraPostazione;
        const char* messaggio;
    };
    // In the first case number 2 is open for modification while the file is rewritten with 1 and 3
    // only. In the second the register keeps only a document with id 4; the payments file is still
    // there and could be written, yet it must stay as it was.
    const Caso casi[] = {
        {"payment cancelled", voce(2, 30),
         [](const REC_DOCUMENTO& d) {
             files::writeRecords(dati::FILE_PAGAMENTI(d), std::vector<REC_PAGAMENTO>{voce(1, 20), voce(3, 40)});
         },
         "Pagamento non trovato: nessuna modifica registrata"},
        {"document deleted", std::nullopt,
         [](const REC_DOCUMENTO& d) {
             files::writeRecords(dati::REGISTRO_DEL_DOCUMENTO(d),
                                 std::vector<REC_DOCUMENTO>{documento(4, 11, DATA, [](REC_DOCUMENTO& r) { r.TIPO = 3; })});
         },
         "Documento non trovato nel suo registro: nessun pagamento registrato"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const REC_DOCUMENTO d = fattura();
        registra(d, {riga(100)}, {voce(1, 20), voce(2, 30), voce(3, 40)});
        MessageScript messaggi;
        messaggi.allowUnscripted();
        std::map<QString, QByteArray> prima;
        apri(d, caso.modificato, [&](TFFAT_INCASSI_DATI& f) {
            // The other workstation acts while the form is open, after it has loaded its data. The
            // snapshot is taken after that change, so what the comparison detects is a write made
            // by the confirmation and not the simulated one.
            caso.altraPostazione(d);
            prima = dataFiles(cartella.path());
            chooseOption(*f.TIPORD, 1);
            importo(f, QStringLiteral("10"));
            conferma(f);
            EXPECT_TRUE(f.isVisible()) << "the form stays open";
        });
        EXPECT_EQ(messaggi.texts(), QStringList{QString::fromLatin1(caso.messaggio)});
        EXPECT_EQ(dataFiles(cartella.path()), prima);
    }
}

// Another workstation's insert moved the document's record: the state goes to
// the record with its id, the others stay as they were.
TEST_F(Pagamento, ThePaidStateGoesToTheRecordWithTheDocumentsIdWhereverItMoved)
{
    const REC_DOCUMENTO d = fattura();
    const REC_DOCUMENTO altro = documento(9, 3, DATA - 5, [](REC_DOCUMENTO& r) { r.TIPO = 3; });
    registra(d, {riga(100)});
    apri(d, std::nullopt, [&](TFFAT_INCASSI_DATI& f) {
        // The document was at index 0 when the form opened and is now at index 1, behind id 9.
        // Saving by a remembered position would mark the wrong document as paid, which is why the
        // first record is also compared byte by byte.
        files::writeRecords(dati::REGISTRO_DEL_DOCUMENTO(d), std::vector<REC_DOCUMENTO>{altro, d});
        paga(f, 1, QStringLiteral("50"));
    });
    const auto registro = files::readRecords<REC_DOCUMENTO>(dati::REGISTRO_DEL_DOCUMENTO(d));
    ASSERT_EQ(registro.size(), 2u);
    EXPECT_EQ(registro[1].ID, 5);
    EXPECT_EQ(registro[1].STATO_PAGAMENTO, STATO_PAGAMENTO::ACCONTO);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&registro[0]), sizeof(REC_DOCUMENTO)),
              QByteArray(reinterpret_cast<const char*>(&altro), sizeof(REC_DOCUMENTO)));
}

TEST_F(Pagamento, AFailureAtAnyWriteStepLeavesThePaymentsAndTheRegisterAsTheyWere)
{
    const REC_DOCUMENTO d = fattura();
    // One entry for each run of the confirmation. The first run is the one where nothing fails and
    // the form closes; in the later ones a write step fails and the form has to stay open, so the
    // index is also the number of the failed step.
    std::vector<bool> aperta;
    expectEveryFailingStepLeavesTheFiles(
        [&] { registra(d, {riga(100)}, {voce(1, 20)}); },
        [&](const std::function<void()>& primaDiScrivere) {
            int passi = 0;
            apri(d, std::nullopt, [&](TFFAT_INCASSI_DATI& f) {
                chooseOption(*f.TIPORD, 1);
                importo(f, QStringLiteral("50"));
                // Only the confirmation is counted, not the opening of the form or the typing. The
                // number of steps is returned so that the helper knows how many failures to try.
                passi = writeStepsOf(primaDiScrivere, [&] { conferma(f); });
                aperta.push_back(f.isVisible());
            });
            return passi;
        });
    // At least one failing run is required, otherwise the loop below would have nothing to check
    // and would pass.
    ASSERT_GE(aperta.size(), 2u);
    EXPECT_FALSE(aperta.front());
    for (std::size_t i = 1; i < aperta.size(); ++i)
        EXPECT_TRUE(aperta[i]) << "failed at step " << i;
}

// Kind 6 of deposit 3 with the register suffix B: its number, and its payments
// in FATTURE_ACC_3; a split-payment invoice measured without its VAT.
TEST_F(Pagamento, TheNumberTheFolderAndTheTotalFollowTheDocument)
{
    struct Caso {
        const char* nome;
        Campi<REC_DOCUMENTO> campi;
        const char* numero;
        const char* cartella;
        const char* totale;
    };
    // The price is the same in both cases, so the difference in total comes from the VAT alone:
    // 122,00 for the first, 100,00 for the split payment. The number gains the deposit only in the
    // first: "12/B_3" against "12/3".
    const Caso casi[] = {
        {"accompanying, other deposit",
         [](REC_DOCUMENTO& r) {
             r.TIPO = 6;
             r.MAGAZZINO_SCARICO = 3;
         },
         "12/B_3", "FATTURE_ACC_3", "122,00"},
        {"split payment", [](REC_DOCUMENTO& r) { r.ESIGIBILITA_IVA = "S"; }, "12/3", "FATTURE_IMM", "100,00"},
    };
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT")),
                        std::vector<REC_TABELLA>{tabella(0, QStringLiteral("1  2  3  4  5  B"))});
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const REC_DOCUMENTO d = fattura(caso.campi);
        registra(d, {riga(100)});
        apri(d, std::nullopt, [&](TFFAT_INCASSI_DATI& f) {
            EXPECT_EQ(f.NUMDOC->text(), QString::fromLatin1(caso.numero));
            EXPECT_EQ(f.TOTFAT->text(), QString::fromLatin1(caso.totale));
            EXPECT_EQ(f.RESTANO->text(), QString::fromLatin1(caso.totale));
            paga(f, 1, QStringLiteral("10"));
        });
        // The path is put together by hand instead of asking dati::FILE_PAGAMENTI, which would
        // agree with itself even if it chose the wrong folder. For the first case it is
        // 2024/FATTURE_ACC_3/5.PGM, where 5 is the document's id and not its number 12.
        const QString atteso = files::joinPath(
            files::joinPath(files::joinPath(cartella.path(), QStringLiteral("2024")), QString::fromLatin1(caso.cartella)),
            QStringLiteral("5.PGM"));
        EXPECT_EQ(files::readRecords<REC_PAGAMENTO>(atteso).size(), 1u) << atteso.toStdString();
        EXPECT_EQ(registrato(d).STATO_PAGAMENTO, STATO_PAGAMENTO::ACCONTO);
    }
}

// A purchase is settled by what the supplier is owed, as the payments due list
// it: the total shows whole, but the VAT of a reverse charge is self-assessed,
// a fee's withholding tax is paid to the Treasury, its social-security charge
// to the supplier and its down payment is paid already. Paying that amount
// proposes "SALDO"; the document leaves the payments due.
TEST_F(Pagamento, APurchaseIsSettledByWhatTheSupplierIsOwed)
{
    struct Caso {
        const char* nome;
        Campi<REC_DOCUMENTO> campi;
        REC_DATI_DOCUMENTO generali;
        const char* totale;
        const char* resto;
    };
    // A line of 300 totals 366,00 in both cases. For the reverse charge the 66 of VAT is taken
    // off, leaving 300,00. For the fee the sum is 366 - 200 + 40 - 60 = 146,00: the withholding
    // and the down payment are subtracted, the charge is added.
    const Caso casi[] = {
        {"reverse charge", [](REC_DOCUMENTO& r) { r.ESIGIBILITA_IVA = "R"; }, datiDocumento(), "366,00", "300,00"},
        {"a fee: withholding 200, charge 40, down payment 60", [](REC_DOCUMENTO& r) { r.TIPO = 15; },
         datiDocumento([](REC_DATI_DOCUMENTO& g) {
             g.SCONTO_A = 200;
             g.SCONTO_E = 40;
             g.SCONTO_B = 60;
         }),
         "366,00", "146,00"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const REC_DOCUMENTO d = fattura([&](REC_DOCUMENTO& r) {
            r.TIPO = 13; // an invoice of goods, or the cost document the case makes it
            caso.campi(r);
        });
        registra(d, {riga(300)}, {}, {}, caso.generali);
        apri(d, std::nullopt, [&](TFFAT_INCASSI_DATI& f) {
            EXPECT_EQ(f.TOTFAT->text(), QString::fromLatin1(caso.totale));
            EXPECT_EQ(f.RESTANO->text(), QString::fromLatin1(caso.resto));
            chooseOption(*f.TIPORD, MODALITA_PAGAMENTO::BONIFICO);
            // The key copies the remainder and not the total shown beside it: 146,00 and not
            // 366,00 for the fee. The balance then comes to zero and the state is proposed as
            // settled.
            importo(f, QStringLiteral("="));
            EXPECT_EQ(f.SCONTB->text(), QString::fromLatin1(caso.resto));
            EXPECT_EQ(f.SALDO->text(), QStringLiteral("0,00"));
            EXPECT_EQ(f.STATOP->itemIndex(), SALDO);
            conferma(f);
        });
        EXPECT_EQ(registrato(d).STATO_PAGAMENTO, STATO_PAGAMENTO::SALDO);
    }
}

// What each family of documents shows: the party's label, the three labels of
// the payment, the number and date (the supplier's for a purchase), the party
// with its address from the general data, and whether "Info" opens page 21.
TEST_F(Pagamento, EachFamilyOfDocumentsHasItsLabelsNumberAndManualPage)
{
    struct Caso {
        const char* nome;
        std::int32_t tipo;
        const char* parte;
        const char* data;
        const char* resto;
        const char* importo;
        const char* numero;
        const char* dataDocumento;
        bool manuale;
    };
    // The number is built differently in each row: an invoice adds its suffix, a credit note shows
    // the bare 12, a purchase shows the supplier's reference and its date. A credit note is still
    // the customer's, but the money goes out, so its labels are those of a payment.
    const Caso casi[] = {
        {"invoice", 3, "Cliente", "Data dell'incasso", "Restano da incassare", "Importo riscosso", "12/3", "15/01/2024",
         true},
        {"credit note", 7, "Cliente", "Data pagamento", "Restano da pagare", "Importo pagato", "12", "15/01/2024", false},
        {"purchase", 13, "Fornitore", "Data pagamento", "Restano da pagare", "Importo pagato", "FA/77", "10/01/2024",
         false},
    };
    const REC_DATI_DOCUMENTO generali = datiDocumento([](REC_DATI_DOCUMENTO& g) {
        g.INDIRIZZO = "VIA ROMA";
        g.NUMERO_CIVICO = "3";
        g.CAP = "14100";
        g.LOCALITA = "ASTI";
        g.PROVINCIA = "AT";
        g.CONTO_CORRENTE = "IT02A0306909606100000000001";
    });
    // The first account is also the one in the general data. It must be preselected in the list
    // and appear there once, not twice, with "CASSA" closing the list after the two company
    // accounts.
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("CCAZIENDA.TAB")),
                        std::vector<REC_TABELLA>{tabella(1, QStringLiteral("IT02A0306909606100000000001")),
                                                 tabella(2, QStringLiteral("IT60X0542811101000000123456"))});
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The supplier's reference is filled in for the sales documents too, so those rows also
        // prove that it is ignored where the document's own number applies.
        const REC_DOCUMENTO d = fattura([&](REC_DOCUMENTO& r) {
            r.TIPO = caso.tipo;
            r.RIFERIMENTO = "FA/77";
            r.DATA_RIFERIMENTO = giorno(2024, 1, 10);
        });
        registra(d, {riga(100)}, {}, {}, generali);
        QStringList aperti;
        // setOpenHook returns the hook it replaces, kept here to be put back. The new one records
        // the requested document in a local list held by reference, so it must not stay installed
        // once this pass of the loop is over.
        const auto primo = shell::setOpenHook([&](const QString& documento) {
            aperti << documento;
            return true;
        });
        apri(d, std::nullopt, [&](TFFAT_INCASSI_DATI& f) {
            EXPECT_EQ(f.Label2->text(), QString::fromLatin1(caso.parte));
            EXPECT_EQ(child<QLabel>(f, "LDATORD").text(), QString::fromLatin1(caso.data));
            EXPECT_EQ(child<QLabel>(f, "LRESTANO").text(), QString::fromLatin1(caso.resto));
            EXPECT_EQ(child<QLabel>(f, "LSCONTB").text(), QString::fromLatin1(caso.importo));
            EXPECT_EQ(f.NUMDOC->text(), QString::fromLatin1(caso.numero));
            EXPECT_EQ(f.DATDOC->text(), QString::fromLatin1(caso.dataDocumento));
            EXPECT_EQ(f.CLIENTE->toPlainText(), QStringLiteral("BIRRERIA DEL PONTE SRL\nVIA ROMA 3\n14100 ASTI AT\n"
                                                               "P.IVA:IT01234567890 - 01234567890"));
            EXPECT_EQ(f.COIBAN->currentText(), QStringLiteral("IT02A0306909606100000000001"));
            QStringList conti;
            for (int i = 0; i < f.COIBAN->count(); ++i)
                conti << f.COIBAN->itemText(i);
            EXPECT_EQ(conti, (QStringList{QStringLiteral("IT02A0306909606100000000001"),
                                          QStringLiteral("IT60X0542811101000000123456"), QStringLiteral("CASSA")}));
            click(f.BINFO);
        });
        // Restored before the check below, so later cases and tests do not call a function whose
        // list no longer exists.
        shell::setOpenHook(primo);
        EXPECT_EQ(aperti, caso.manuale ? QStringList{INDIRIZZO_MANUALE + QStringLiteral("21.pdf")} : QStringList());
    }
}

// "Mostra documento" hands the header, marked as a copy, to the printer of its
// family, whose preview opens: the sales printer's, or the purchase printer's
// with the document read from its register. The form stays open.
TEST_F(Pagamento, ShowingTheDocumentHandsItsHeaderToThePrinterOfItsFamily)
{
    struct Caso {
        const char* nome;
        std::int32_t tipo;
        const char* consegna;
        const char* altra;
        const char* titolo; // the start of the page's title
    };
    const Caso casi[] = {
        {"invoice", 3, "DOCUMENTO_TRASPORTO.DAT", "DOCUMENTO_ACQUISTO.DAT", "Fattura n° "},
        {"purchase", 12, "DOCUMENTO_ACQUISTO.DAT", "DOCUMENTO_TRASPORTO.DAT", "Fattura differita n° "},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const REC_DOCUMENTO d = fattura([&](REC_DOCUMENTO& r) { r.TIPO = caso.tipo; });
        registra(d, {riga(100)});
        // The second case expects no sales hand-over file, but the first case has just written
        // one; without removing it the final check would fail on a leftover.
        files::removeFile(FILE_TEMP(QString::fromLatin1(caso.altra)));
        int anteprime = 0;
        QStringList titoli;
        apri(d, std::nullopt, [&](TFFAT_INCASSI_DATI& f) {
            // The preview's callback is queued from inside the form's own callback, before the
            // click, because the preview opens during the click and has to find its script ready.
            forms.then<QPrintPreviewDialog>([&](QPrintPreviewDialog& p) {
                ++anteprime;
                // the preview paints the pages into its printer: their texts read back from it
                QPrinter pdf(QPrinter::HighResolution);
                pdf.setOutputFormat(QPrinter::PdfFormat);
                const QString file = cartella.file(QStringLiteral("anteprima.pdf"));
                pdf.setOutputFileName(file);
                // Emitting the signal makes the application paint its pages into the PDF printer
                // supplied here, as it would for the preview window; the text is then read back
                // from the file.
                emit p.paintRequested(&pdf);
                titoli << pdfText(file);
                p.reject();
            });
            click(f.BANTE);
            EXPECT_TRUE(f.isVisible()) << "the form stays open";
        });
        EXPECT_EQ(anteprime, 1);
        // Stops the test before titoli[0] is read, which would be out of range if no preview had
        // opened.
        ASSERT_EQ(titoli.size(), 1);
        EXPECT_TRUE(titoli[0].contains(QString::fromUtf8(caso.titolo))) << titoli[0].toStdString();
        const auto consegnati = files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QString::fromLatin1(caso.consegna)));
        ASSERT_EQ(consegnati.size(), 1u);
        EXPECT_EQ(consegnati[0].ID, 5);
        EXPECT_EQ(consegnati[0].TIPO, caso.tipo);
        // The mark is looked for in the handed-over header, the record the printer works from,
        // together with the id and the kind of the document the form was showing.
        EXPECT_EQ(consegnati[0].STATO_DOCUMENTO, COPIA_STAMPA);
        EXPECT_FALSE(files::fileExists(FILE_TEMP(QString::fromLatin1(caso.altra))));
    }
}

// "Successivo" and "Esci" close without writing; only "Esci" stops a batch.
TEST_F(Pagamento, LeavingWritesNothingAndEsciStopsTheBatch)
{
    const REC_DOCUMENTO d = fattura();
    registra(d, {riga(100)});
    const auto prima = dataFiles(cartella.path());
    struct Caso {
        const char* pulsante;
        bool interrompi;
    };
    // The two buttons differ only in the flag they leave behind: "Successivo" lets a batch go on
    // to the next document, "Esci" ends it.
    for (const Caso& caso : {Caso{"BSUCCESSIVO", false}, Caso{"BABBANDONA", true}}) {
        SCOPED_TRACE(caso.pulsante);
        // Reset for each case, so a true left by one button cannot be taken for the effect of the
        // other.
        INTERROMPI = false;
        bool chiusa = false;
        apri(d, std::nullopt, [&](TFFAT_INCASSI_DATI& f) {
            chooseOption(*f.TIPORD, 1);
            // A complete payment is entered first, with its mode, amount and proposed state, so
            // that there is something to lose: the unchanged files then show that leaving discards
            // it.
            importo(f, QStringLiteral("50"));
            click(&child<QPushButton>(f, caso.pulsante));
            chiusa = !f.isVisible();
        });
        EXPECT_TRUE(chiusa);
        EXPECT_EQ(INTERROMPI, caso.interrompi);
        EXPECT_EQ(dataFiles(cartella.path()), prima);
    }
}

} // namespace
