// Document numbering: proposals for a date, the check of a typed number, the
// shared invoice sequence and the register suffixes of the invoice settings.

#include "core/UGLOBALI.h"

#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using files::joinPath;

namespace {

// The tests compare these texts word for word. This one belongs to a register numbered on its own,
// the next one to the shared invoice sequence.
const QString AVVISO_DOCUMENTI = QStringLiteral("Potrebbe non essere possibile emettere altri documenti in questa data");
const QString AVVISO_FATTURE = QStringLiteral("Potrebbe non essere possibile emettere altre fatture in questa data");
const QString ORDINE_ROTTO = QStringLiteral("Numero e/o data incompatibili con l'ordinamento esistente");

// A day of January 2024; a fraction is a time of day.
double gennaio(double giorno)
{
    // Days count from 1, so gennaio(1) is 1 January itself and gennaio(10.2) is 10 January plus
    // two tenths of a day.
    return files::dayCountFromDate(QDate(2024, 1, 1)) + giorno - 1;
}

QString registroDi(const QString& cartella)
{
    // CARTELLA_ANNO is read at the moment of the call, so a path must be built after IMPOSTA_ANNO
    // and built again when a test changes year.
    return joinPath(joinPath(CARTELLA_ANNO, cartella), NOME_REGISTRO);
}

// A document of a day of January, to a customer named after its number unless named.
REC_DOCUMENTO emesso(std::int32_t id, std::int32_t numero, double giorno, const QString& nome = {})
{
    // The default name, such as CLIENTE 3 for number 3, lets a refusal message show which stored
    // document was hit.
    return documento(id, numero, gennaio(giorno), [&](REC_DOCUMENTO& d) {
        d.RAGIONE_SOCIALE = nome.isEmpty() ? QStringLiteral("CLIENTE %1").arg(numero) : nome;
    });
}

struct Riga {
    std::int32_t numero;
    double giorno;
};

// A register in number order; ids follow the rows.
std::vector<REC_DOCUMENTO> scriviRegistro(const QString& registro, const std::vector<Riga>& righe)
{
    std::vector<REC_DOCUMENTO> documenti;
    // The id comes from the position and not from the number: rows numbered 1, 2 and 5 get ids 1,
    // 2 and 3.
    for (const Riga& r : righe)
        documenti.push_back(emesso(static_cast<std::int32_t>(documenti.size()) + 1, r.numero, r.giorno));
    files::writeRecords(registro, documenti);
    return documenti;
}

// The texts keep the order in which the messages came, so a comparison checks order and count as
// well as wording.
QStringList testi(const MessageScript& script)
{
    QStringList t;
    for (const auto& r : script.requests())
        t << r.text;
    return t;
}

class Numerazione : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The numbering works on globals that outlive a test, so they are set again here. The year
        // comes first because the register paths depend on it; if this assertion fails, the test
        // body is not run.
        ASSERT_TRUE(IMPOSTA_ANNO(gennaio(1)));
        DOCUMENTO = dati::nuovo<REC_DOCUMENTO>();
        DOCUMENTO_CORRENTE = dati::nuovo<REC_DOCUMENTO>();
        // With id 0 there is no stored version, so the document counts as new and no number in a
        // register is its own.
        DOCUMENTO_CORRENTE.ID = 0;
        DOCUMENTO_APPOGGIO = dati::nuovo<REC_DOCUMENTO>();
        DATA_NUMERAZIONE = 0;
    }

    // A deposit of the deposit file, whose folders the year folder then gets.
    void aggiungiDeposito(std::int32_t codice)
    {
        // INTER1 holds the deposit code that ends the register folder's name: 30001 gives
        // FATTURE_ACC_30001. Call this before writing to that register.
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
                            std::vector<REC_DITTA>{ditta(1, "DEPOSITO", [&](REC_DITTA& d) { d.INTER1 = codice; })});
        ASSERT_TRUE(IMPOSTA_ANNO(gennaio(1)));
    }

    // The framework builds a new fixture object for each test, so this member exists before SetUp
    // runs and is destroyed after the test body.
    TempFolder cartella;
};

struct CasoProposta {
    const char* nome;
    std::vector<Riga> registro;
    double giorno;
    // 0 when a document of a later date exists, because the number after the last would then break
    // the date order.
    std::int32_t proposta;            // PROSSIMO_NUMERO
    // Where the plain proposal is 0, this is the number expected to fit before the first later
    // document.
    std::int32_t propostaControllata; // PROSSIMO_NUMERO_CONTROLLATO
    bool avviso;
};

TEST_F(Numerazione, PerRegisterProposalsFollowTheDates)
{
    // On day 7, numbers 1, 2 and 5 leave room below the later 5, so 4 is proposed. With 1, 2 and 3
    // nothing is free: the proposal is 3, already taken, and the warning appears. Dates are told
    // apart by tenths of a day: 10.2 is later than 10.1, while 10.04 counts as the same date as
    // 10.
    const std::vector<CasoProposta> casi = {
        {"empty register", {}, 7, 1, 1, false},
        {"empty register, another date", {}, 31, 1, 1, false},
        {"after the last", {{1, 1}, {2, 5}, {5, 10}}, 12, 6, 6, false},
        {"same date as the last", {{1, 1}, {2, 5}, {5, 10}}, 10, 6, 6, false},
        {"before the last, a free number below the first later", {{1, 1}, {2, 5}, {5, 10}}, 7, 0, 4, false},
        {"before the last, no free number", {{1, 1}, {2, 5}, {3, 10}}, 7, 0, 3, true},
        {"before the first, numbered 1", {{1, 5}}, 3, 0, 0, true},
        {"before the first, numbered above 1", {{5, 5}}, 3, 0, 4, false},
        {"a tenth of a day earlier is earlier", {{1, 1}, {2, 10.2}}, 10.1, 0, 2, true},
        {"a time of day that rounds to the same date", {{1, 1}, {2, 10.04}}, 10, 3, 3, false},
    };
    const QString registro = registroDi(QStringLiteral("DDT"));
    for (const CasoProposta& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The cases share one path, so the register of the previous case is removed first.
        files::removeFile(registro);
        scriviRegistro(registro, caso.registro);

        DOCUMENTO.DATA = gennaio(caso.giorno);
        // No case expects -1, so a proposal of 0 proves that the call wrote the field and did not
        // just leave it alone.
        DOCUMENTO_APPOGGIO.NUMERO = -1;
        PROSSIMO_NUMERO(registro, false);
        EXPECT_EQ(DOCUMENTO_APPOGGIO.NUMERO, caso.proposta);

        MessageScript script;
        script.allowUnscripted();
        // The checked proposal does nothing when the document still has the date last used for
        // numbering. This date lies outside all the cases, so the proposal has to run.
        DATA_NUMERAZIONE = gennaio(20) + 100;
        DOCUMENTO_APPOGGIO.NUMERO = 0;
        PROSSIMO_NUMERO_CONTROLLATO(registro, false);
        EXPECT_EQ(DOCUMENTO_APPOGGIO.NUMERO, caso.propostaControllata);
        EXPECT_EQ(testi(script), caso.avviso ? QStringList{AVVISO_DOCUMENTI} : QStringList{});
        // The call must also remember the date it numbered for, which is what lets it stay idle
        // next time.
        EXPECT_DOUBLE_EQ(DATA_NUMERAZIONE, DOCUMENTO.DATA);
    }
}

struct CasoControllo {
    const char* nome;
    std::vector<Riga> registro;
    std::int32_t numero;
    double giorno;
    bool valido;
    QStringList messaggi;
};

TEST_F(Numerazione, CheckRefusesTakenNumbersAndBrokenOrder)
{
    // A lower number may not be dated later, nor a higher one earlier; equal dates are fine.
    // Number 4 on day 3 fails because number 2 is dated day 5, and number 3 on day 12 fails
    // because number 5 is dated day 10. A taken number gives its own message alone, without the
    // one about order.
    const std::vector<CasoControllo> casi = {
        {"free number between the dates", {{1, 1}, {2, 5}, {5, 10}}, 4, 7, true, {}},
        {"same date as a higher number", {{1, 1}, {5, 10}}, 3, 10, true, {}},
        {"after the last", {{1, 1}, {2, 5}}, 3, 5, true, {}},
        {"number already issued", {{1, 1}, {2, 5}, {3, 10}}, 3, 7, false,
         {QStringLiteral("Numero del documento già emesso a: CLIENTE 3")}},
        {"lower number dated later", {{1, 1}, {2, 5}, {5, 10}}, 4, 3, false, {ORDINE_ROTTO}},
        {"higher number dated earlier", {{1, 1}, {5, 10}}, 3, 12, false, {ORDINE_ROTTO}},
        {"empty register", {}, 1, 3, true, {}},
    };
    const QString registro = registroDi(QStringLiteral("DDT"));
    for (const CasoControllo& caso : casi) {
        SCOPED_TRACE(caso.nome);
        files::removeFile(registro);
        scriviRegistro(registro, caso.registro);
        // Id 0 makes it a new document, so a stored record with its number belongs to someone
        // else.
        DOCUMENTO = emesso(0, caso.numero, caso.giorno);

        MessageScript script;
        // Messages without a scripted answer are let through here, so that the comparison below
        // can report their texts.
        script.allowUnscripted();
        EXPECT_EQ(CONTROLLA_NUMERO(registro, false), caso.valido);
        EXPECT_EQ(testi(script), caso.messaggi);
    }
}

const QString VUOTO = QStringLiteral("Il numero lascia un vuoto nella numerazione: confermi?");

// A number above the one proposed for its date (a mistyped digit) asks before it
// leaves a gap that every later proposal would carry on from; a number that
// fits, or one refused anyway, asks nothing.
TEST_F(Numerazione, ANumberAboveTheProposalAsksBeforeLeavingAGap)
{
    struct Caso {
        const char* nome;
        std::vector<Riga> registro;
        std::int32_t numero;
        double giorno;
        std::optional<ui::Button> risposta; // none: no question
        // ESITO_NUMERO tells a refused number from a gap the user did not confirm;
        // CONTROLLA_NUMERO returns false for both.
        EsitoNumero esito;
        QStringList messaggi;
    };
    // After 1 and 3 the proposal is 4, so 9 would skip 4 to 8 and the question comes up. In an
    // empty register the proposal is 1, so 7 asks and 1 does not. Number 4 on day 7 lies below the
    // later 5 and fits. A taken 9 is also above the proposal, but the refusal comes before the
    // question.
    const std::vector<Caso> casi = {
        {"9 after 1 and 3, no", {{1, 1}, {3, 5}}, 9, 10, ui::Button::No, EsitoNumero::VuotoNonConfermato, {VUOTO}},
        {"9 after 1 and 3, yes", {{1, 1}, {3, 5}}, 9, 11, ui::Button::Yes, EsitoNumero::Libero, {VUOTO}},
        {"the next number", {{1, 1}, {3, 5}}, 4, 10, std::nullopt, EsitoNumero::Libero, {}},
        {"below the next document of a later date", {{1, 1}, {2, 5}, {5, 10}}, 4, 7, std::nullopt,
         EsitoNumero::Libero, {}},
        {"the first of an empty register", {}, 1, 3, std::nullopt, EsitoNumero::Libero, {}},
        {"7 in an empty register", {}, 7, 3, ui::Button::No, EsitoNumero::VuotoNonConfermato, {VUOTO}},
        {"taken: refused without a question", {{1, 1}, {9, 5}}, 9, 10, std::nullopt, EsitoNumero::Rifiutato,
         {QStringLiteral("Numero del documento già emesso a: CLIENTE 9")}},
    };
    const QString registro = registroDi(QStringLiteral("FATTURE_IMM"));
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        files::removeFile(registro);
        scriviRegistro(registro, caso.registro);
        DOCUMENTO = emesso(0, caso.numero, caso.giorno);

        MessageScript script;
        script.allowUnscripted();
        // An answer is queued just for the cases that expect the question. An unexpected one would
        // still show up in the texts and in the count below.
        if (caso.risposta)
            script.answer(*caso.risposta);
        EXPECT_EQ(ESITO_NUMERO(registro, false), caso.esito);
        EXPECT_EQ(testi(script), caso.messaggi);
        // The texts alone do not say whether a message was a question or a plain notice.
        EXPECT_EQ(script.count(ui::MessageKind::Question), caso.risposta ? 1 : 0);
    }
}

// A gap confirmed once is not asked again by the checks of the summary and the
// confirmation; another number is.
TEST_F(Numerazione, AConfirmedGapIsAskedOnce)
{
    const QString registro = registroDi(QStringLiteral("FATTURE_IMM"));
    scriviRegistro(registro, {{1, 1}, {3, 5}});
    // The proposal for day 10 is 4, so 9 leaves a gap.
    DOCUMENTO = emesso(0, 9, 10);
    {
        MessageScript script;
        // One answer serves two checks: if the second check asked again, there would be no answer
        // left for it.
        script.answer(ui::Button::Yes);
        EXPECT_TRUE(CONTROLLA_NUMERO(registro, false));
        EXPECT_TRUE(CONTROLLA_NUMERO(registro, false));
        EXPECT_EQ(testi(script), QStringList{VUOTO});
    }
    // 8 is still above the proposed 4, and the confirmation given for 9 does not cover it.
    DOCUMENTO.NUMERO = 8;
    MessageScript script;
    script.answer(ui::Button::No);
    EXPECT_FALSE(CONTROLLA_NUMERO(registro, false));
    EXPECT_EQ(testi(script), QStringList{VUOTO});
}

// With single numbering the gap is measured over the whole shared sequence.
TEST_F(Numerazione, ASharedSequenceGapAsksToo)
{
    // The immediate register ends at 1 and the accompanying one at 2, so the shared sequence goes
    // on at 3. Measured on the immediate register alone, 3 would already leave a gap.
    const QString immediate = registroDi(QStringLiteral("FATTURE_IMM"));
    files::writeRecords(immediate, std::vector<REC_DOCUMENTO>{emesso(1, 1, 1)});
    files::writeRecords(registroDi(QStringLiteral("FATTURE_ACC")), std::vector<REC_DOCUMENTO>{emesso(1, 2, 5)});
    DOCUMENTO = emesso(0, 3, 10);
    {
        MessageScript script; // any message fails the test
        EXPECT_EQ(ESITO_NUMERO(immediate, true), EsitoNumero::Libero);
    }
    // 5 skips 3 and 4 of the shared sequence.
    DOCUMENTO = emesso(0, 5, 10);
    MessageScript script;
    script.answer(ui::Button::No);
    EXPECT_EQ(ESITO_NUMERO(immediate, true), EsitoNumero::VuotoNonConfermato);
    EXPECT_EQ(testi(script), QStringList{VUOTO});
}

TEST_F(Numerazione, ProposalWithoutFreeNumberIsRefusedAsTaken)
{
    const QString registro = registroDi(QStringLiteral("DDT"));
    scriviRegistro(registro, {{1, 1}, {2, 5}, {3, 10}});
    DOCUMENTO.DATA = gennaio(7);
    // A date other than the document's, or the checked proposal would do nothing.
    DATA_NUMERAZIONE = gennaio(1);

    MessageScript script;
    script.allowUnscripted();
    PROSSIMO_NUMERO_CONTROLLATO(registro, false);
    // The proposal is taken over as the document's number, as if the user had accepted it. The
    // warning does not block it; the check that follows does.
    DOCUMENTO.NUMERO = DOCUMENTO_APPOGGIO.NUMERO;
    EXPECT_FALSE(CONTROLLA_NUMERO(registro, false));
    EXPECT_EQ(testi(script),
              (QStringList{AVVISO_DOCUMENTI, QStringLiteral("Numero del documento già emesso a: CLIENTE 3")}));
}

TEST_F(Numerazione, ModifiedDocumentKeepsItsOwnNumber)
{
    const QString registro = registroDi(QStringLiteral("FATTURE_IMM"));
    const std::vector<REC_DOCUMENTO> salvati = scriviRegistro(registro, {{1, 1}, {2, 5}, {3, 10}});
    // Both globals start from the stored number 2 of 5 January. The stored version is what the
    // check uses to recognise the document's own record.
    DOCUMENTO_CORRENTE = dati::trimmed(salvati[1]);
    DOCUMENTO = dati::trimmed(salvati[1]);
    DATA_NUMERAZIONE = DOCUMENTO.DATA;

    MessageScript script; // any message fails the test
    PROSSIMO_NUMERO_CONTROLLATO(registro, false);
    EXPECT_EQ(DOCUMENTO_APPOGGIO.NUMERO, 0) << "leaving the date field with the same date proposes nothing";
    // Number 2 is in the register, but under this same document, so it does not count as taken.
    EXPECT_TRUE(CONTROLLA_NUMERO(registro, false));

    DATA_NUMERAZIONE = gennaio(7); // the date was changed and then set back
    PROSSIMO_NUMERO_CONTROLLATO(registro, false);
    // The document again has the date of its stored version, so its own number 2 comes back. No
    // warning appears, although 1 and 3 stand on either side of it.
    EXPECT_EQ(DOCUMENTO_APPOGGIO.NUMERO, 2);

    NUMERAZIONE_UNICA = true;
    EXPECT_TRUE(CONTROLLA_NUMERO(registro, NUMERAZIONE_UNICA));
    // SetUp does not reset this global, so leaving it true would carry over into later tests.
    NUMERAZIONE_UNICA = false;
}

TEST_F(Numerazione, NewDocumentCannotTakeAStoredNumber)
{
    const QString registro = registroDi(QStringLiteral("FATTURE_IMM"));
    const std::vector<REC_DOCUMENTO> salvati = scriviRegistro(registro, {{1, 1}, {2, 5}, {3, 10}});
    DOCUMENTO = dati::trimmed(salvati[1]);
    // Clearing the id is the whole difference from the modified document: the same number and date
    // now collide with the stored record.
    DOCUMENTO.ID = 0;

    MessageScript script;
    script.allowUnscripted();
    EXPECT_FALSE(CONTROLLA_NUMERO(registro, false));
    EXPECT_EQ(testi(script), QStringList{QStringLiteral("Numero del documento già emesso a: CLIENTE 2")});
}

TEST_F(Numerazione, SharedSequenceSpansImmediateAndDepositRegisters)
{
    // The deposit must exist before its register is written below and before the shared sequence
    // is read.
    aggiungiDeposito(30001);
    const QString immediate = registroDi(QStringLiteral("FATTURE_IMM"));
    files::writeRecords(immediate, std::vector<REC_DOCUMENTO>{emesso(1, 1, 1, QStringLiteral("CLIENTE IMMEDIATA"))});
    files::writeRecords(registroDi(QStringLiteral("FATTURE_ACC_30001")),
                        std::vector<REC_DOCUMENTO>{emesso(1, 2, 5, QStringLiteral("CLIENTE ACCOMPAGNATORIA"))});

    DOCUMENTO.DATA = gennaio(10);
    PROSSIMO_NUMERO(immediate, true);
    // The highest number, 2, is in the deposit register; the immediate register alone would have
    // given 2 as the next.
    EXPECT_EQ(DOCUMENTO_APPOGGIO.NUMERO, 3);
    // CAUSALE of the scratch document carries the number of the first later invoice, or this
    // constant when no invoice is dated later.
    EXPECT_EQ(DOCUMENTO_APPOGGIO.CAUSALE, NESSUN_NUMERO_SUCCESSIVO);

    // Number 2 is free in the immediate register but held in the deposit's, so the result depends
    // on the numbering flag.
    DOCUMENTO = emesso(0, 2, 10);
    {
        MessageScript script;
        script.allowUnscripted();
        EXPECT_FALSE(CONTROLLA_NUMERO(immediate, true));
        EXPECT_EQ(testi(script),
                  QStringList{QStringLiteral("Numero del documento già emesso a: CLIENTE ACCOMPAGNATORIA")});
    }
    {
        MessageScript script; // numbered per register, the immediate register alone counts
        EXPECT_TRUE(CONTROLLA_NUMERO(immediate, false));
    }
}

TEST_F(Numerazione, SharedProposalWarnsWhenALaterInvoiceHoldsTheNextNumber)
{
    const QString immediate = registroDi(QStringLiteral("FATTURE_IMM"));
    files::writeRecords(immediate, std::vector<REC_DOCUMENTO>{emesso(1, 1, 1)});
    files::writeRecords(registroDi(QStringLiteral("FATTURE_ACC")), std::vector<REC_DOCUMENTO>{emesso(1, 2, 10)});
    DOCUMENTO.DATA = gennaio(5);

    MessageScript script;
    script.allowUnscripted();
    PROSSIMO_NUMERO_CONTROLLATO(immediate, true);
    EXPECT_EQ(DOCUMENTO_APPOGGIO.NUMERO, 2);
    // The first invoice dated after 5 January is number 2, the same as the proposal, hence the
    // warning.
    EXPECT_EQ(DOCUMENTO_APPOGGIO.CAUSALE, 2);
    EXPECT_EQ(testi(script), QStringList{AVVISO_FATTURE});
}

TEST_F(Numerazione, StoredVersionIsRecognisedOnlyInItsOwnRegister)
{
    // Ids are keys within one register: the accompanying invoice with the same id
    // as the immediate one being modified is another document.
    const QString immediate = registroDi(QStringLiteral("FATTURE_IMM"));
    files::writeRecords(immediate, std::vector<REC_DOCUMENTO>{emesso(1, 1, 1)});
    files::writeRecords(registroDi(QStringLiteral("FATTURE_ACC_10000")),
                        std::vector<REC_DOCUMENTO>{emesso(1, 2, 5, QStringLiteral("SPACCIO"))});
    // The document being modified is immediate invoice 1 with id 1. The register passed to
    // DOCUMENTO_CON_NUMERO says where that id applies.
    DOCUMENTO_CORRENTE = emesso(1, 1, 1);

    DOCUMENTO = emesso(1, 2, 10);
    const auto altro = dati::DOCUMENTO_CON_NUMERO(immediate, true, DOCUMENTO, DOCUMENTO_CORRENTE);
    ASSERT_TRUE(altro.has_value());
    EXPECT_EQ(altro->RAGIONE_SOCIALE.text(), QStringLiteral("SPACCIO"));

    // Number 1 in the immediate register is the document's own record, so nothing is reported even
    // though the date has moved to day 2.
    DOCUMENTO = emesso(1, 1, 2);
    EXPECT_FALSE(dati::DOCUMENTO_CON_NUMERO(immediate, true, DOCUMENTO, DOCUMENTO_CORRENTE).has_value());
}

// A document modified into the next year is a new one there: the record of its
// id in that year's register is another document, whose number it may not take.
TEST_F(Numerazione, StoredVersionIsRecognisedOnlyInTheYearItWasSavedIn)
{
    const QString questo = registroDi(QStringLiteral("ORDINI"));
    const std::vector<REC_DOCUMENTO> salvati = scriviRegistro(questo, {{1, 5}});
    const double gennaioProssimo = files::dayCountFromDate(QDate(2025, 1, 1));
    ASSERT_TRUE(IMPOSTA_ANNO(gennaioProssimo));
    // The same folder name now leads to the register of 2025, because the year folder has changed.
    const QString prossimo = registroDi(QStringLiteral("ORDINI"));
    files::writeRecords(prossimo, std::vector<REC_DOCUMENTO>{documento(1, 1, gennaioProssimo + 9)});
    // The stored version has id 1 and number 1 in 2024, and the 2025 register also holds an id 1
    // with number 1. Only the year tells them apart.
    DOCUMENTO_CORRENTE = dati::trimmed(salvati[0]);
    DATA_NUMERAZIONE = DOCUMENTO_CORRENTE.DATA;
    DOCUMENTO = DOCUMENTO_CORRENTE;
    DOCUMENTO.DATA = gennaioProssimo + 14;

    MessageScript script;
    // One answer for the one message expected, the refusal; the proposal before it must stay
    // silent.
    script.answer(ui::Button::Ok);
    PROSSIMO_NUMERO_CONTROLLATO(prossimo, false);
    // The 2025 register holds number 1 on 10 January and the document is dated 15 January, so the
    // next number is 2 and not the old 1.
    EXPECT_EQ(DOCUMENTO_APPOGGIO.NUMERO, 2);
    DOCUMENTO.NUMERO = 1;
    EXPECT_FALSE(CONTROLLA_NUMERO(prossimo, false));
    // This must stop the test when the list is empty, since the next line reads its first element.
    // That line compares just the start of the text because the stored record was given no
    // customer name.
    ASSERT_EQ(testi(script).size(), 1);
    EXPECT_TRUE(testi(script)[0].startsWith(QStringLiteral("Numero del documento già emesso a: "))) << testi(script)[0].toStdString();
}

TEST_F(Numerazione, SaveTimeCheckFindsOnlyIssuedNumbers)
{
    const QString registro = registroDi(QStringLiteral("PRO_FORMA"));
    // Number 0 stands for a document not yet numbered. The first record has it, so a plain
    // comparison of numbers would match it with the unnumbered document below.
    files::writeRecords(registro, std::vector<REC_DOCUMENTO>{emesso(1, 0, 1), emesso(2, 4, 3)});
    const REC_DOCUMENTO nessuno = dati::nuovo<REC_DOCUMENTO>();

    EXPECT_FALSE(dati::DOCUMENTO_CON_NUMERO(registro, false, emesso(0, 0, 5), nessuno).has_value())
        << "a document without a number takes none";
    EXPECT_FALSE(dati::DOCUMENTO_CON_NUMERO(registro, false, emesso(0, 5, 5), nessuno).has_value());
    const auto preso = dati::DOCUMENTO_CON_NUMERO(registro, false, emesso(0, 4, 5), nessuno);
    ASSERT_TRUE(preso.has_value());
    EXPECT_EQ(preso->ID, 2);
}

TEST_F(Numerazione, SharedSequenceListsEveryDepositRegister)
{
    aggiungiDeposito(30001);
    const QStringList registri = dati::REGISTRI_NUMERAZIONE_UNICA();
    QStringList attese;
    // The lists are compared in order. Deposits 10000 and 20000 appear although the deposit file
    // holds just 30001.
    for (const char* cartella : {"FATTURE_XAB", "FATTURE_DDT", "FATTURE_IMM", "FATTURE_XD", "FATTURE_ACC",
                                 "FATTURE_ACC_10000", "FATTURE_ACC_20000", "FATTURE_ACC_30001"})
        attese << registroDi(QString::fromLatin1(cartella));
    EXPECT_EQ(registri, attese);
}

struct CasoImpostazioni {
    const char* nome;
    std::optional<std::string> suffissi; // the stored first text; nothing = no record
    std::array<QString, 8> attesi;
};

TEST_F(Numerazione, InvoiceSettingsGiveTheRegisterSuffixes)
{
    const std::array<QString, 8> predefiniti = {"1", "2", "3", "4", "5", "6", "", ""};
    // The text is cut into eight fields of three characters, one per kind, and each is trimmed on
    // both sides. CCC fills its field, so D follows with no space; the seventh field is a space
    // and XY, the eighth two spaces and Z. A text that ends early leaves the remaining kinds
    // blank.
    const std::vector<CasoImpostazioni> casi = {
        {"stored suffixes, trimmed", std::string("FA BB CCCD  E  F   XY  Z"), {"FA", "BB", "CCC", "D", "E", "F", "XY", "Z"}},
        {"a short text", std::string("A"), {"A", "", "", "", "", "", "", ""}},
        {"a file without records", std::nullopt, predefiniti},
    };
    const QString impostazioni = joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT"));
    for (const CasoImpostazioni& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Without suffixes the list stays empty but is still written, which tests a settings file
        // with no records and not a missing one.
        std::vector<REC_TABELLA> record;
        if (caso.suffissi) {
            REC_TABELLA t = dati::nuovo<REC_TABELLA>();
            t.STR200.setBytes(*caso.suffissi);
            record.push_back(t);
        }
        files::writeRecords(impostazioni, record);
        CARICA_IMPOSTAZIONI_FATTURE();
        EXPECT_EQ(SUFFISSI_REGISTRI.voci(), caso.attesi);
    }
}

TEST_F(Numerazione, MissingInvoiceSettingsGiveDefaultsWithoutCreatingTheFile)
{
    const QString impostazioni = joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT"));
    CARICA_IMPOSTAZIONI_FATTURE();
    EXPECT_EQ(SUFFISSI_REGISTRI.voci(), (std::array<QString, 8>{"1", "2", "3", "4", "5", "6", "", ""}));
    // voci() counts from 0 while the index is the kind, so kind 3 is the third entry.
    EXPECT_EQ(SUFFISSI_REGISTRI[3], "3") << "indexed by kind";
    // The defaults are laid out as a stored record would be, three characters per kind. The
    // padding to 200 leaves kinds 7 and 8 blank.
    std::string atteso = "1  2  3  4  5  6";
    atteso.resize(200, ' ');
    EXPECT_EQ(TABELLA_LETTA.STR200.bytes(), atteso);
    EXPECT_EQ(IMPOSTAZIONI_FATTURE.STR200.bytes(), atteso) << "the editors read the settings there";
    EXPECT_FALSE(files::fileExists(impostazioni));
}

// The register suffixes of kinds 1 to 8: kind 1 blank, and suffixes stored for the
// credit notes, which they never print.
std::string suffissiMemorizzati(const char* sesto)
{
    // Kinds 1 to 5 take 15 characters. The sixth suffix, at most three characters long, is padded
    // to position 18 so that N and M fall in the fields of kinds 7 and 8 even when it is empty.
    std::string testo = std::string("   X  A  F  G  ") + sesto;
    testo.resize(18, ' ');
    return testo + "N  M  ";
}

struct CasoNumeroFattura {
    const char* nome;
    bool unica;         // the settings' single numbering
    const char* sesto;  // the suffix of kind 6
    std::int32_t tipo;
    std::int32_t numero;
    std::int32_t magazzino;
    DepositoNelNumero deposito;
    const char* atteso;
};

TEST_F(Numerazione, TheInvoiceNumberTextCarriesSuffixAndDepositOnlyWithoutSingleNumbering)
{
    using D = DepositoNelNumero;
    // Number 3 of kind 6 and deposit 5 gives 3/B_5. With a blank suffix, DopoIlSuffisso drops the
    // deposit as well and gives 3, while Sempre keeps it and gives 3_5. Kinds 7 and 8 ignore the
    // stored N and M, and kind 17, past the eight suffixes, gives the bare number. Single
    // numbering removes both parts, whatever the deposit option.
    const CasoNumeroFattura casi[] = {
        {"immediate invoice", false, "B", 3, 12, -1, D::DopoIlSuffisso, "12/A"},
        {"out of the seat", false, "B", 6, 3, 5, D::DopoIlSuffisso, "3/B_5"},
        {"out of the seat, list row", false, "B", 6, 3, 5, D::Mai, "3/B"},
        {"out of the seat, search", false, "B", 6, 3, 5, D::Sempre, "3/B_5"},
        {"blank suffix, title", false, "", 6, 3, 5, D::DopoIlSuffisso, "3"},
        {"blank suffix, search", false, "", 6, 3, 5, D::Sempre, "3_5"},
        {"blank suffix of kind 1", false, "B", 1, 9, -1, D::Sempre, "9"},
        {"only kind 6 takes the deposit", false, "B", 5, 8, 5, D::Sempre, "8/G"},
        {"credit note", false, "B", 7, 4, 5, D::Sempre, "4"},
        {"credit note of a deposit", false, "B", 8, 4, 5, D::Sempre, "4"},
        {"order", false, "B", 17, 5, 5, D::Sempre, "5"},
        {"single numbering", true, "B", 3, 12, -1, D::DopoIlSuffisso, "12"},
        {"single numbering out of the seat", true, "B", 6, 3, 5, D::DopoIlSuffisso, "3"},
        {"single numbering, search", true, "B", 6, 3, 5, D::Sempre, "3"},
    };
    const QString impostazioni = joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT"));
    for (const CasoNumeroFattura& caso : casi) {
        SCOPED_TRACE(caso.nome);
        REC_TABELLA t = dati::nuovo<REC_TABELLA>();
        // CHIRIF is the field of the settings record that switches on single numbering.
        t.CHIRIF = caso.unica ? 1 : 0;
        t.STR200.setBytes(suffissiMemorizzati(caso.sesto));
        files::writeRecords(impostazioni, std::vector<REC_TABELLA>{t});
        // TESTO_NUMERO_FATTURA receives no settings and uses the loaded ones, so they must be
        // loaded again after each write.
        CARICA_IMPOSTAZIONI_FATTURE();
        REC_DOCUMENTO fattura = documento(1, caso.numero, gennaio(10));
        fattura.TIPO = caso.tipo;
        fattura.MAGAZZINO_SCARICO = caso.magazzino;
        EXPECT_EQ(TESTO_NUMERO_FATTURA(fattura, caso.deposito), QString::fromLatin1(caso.atteso));
    }
}

} // namespace

// These tables need neither a year folder nor the fixture's globals, so this is a plain test.
TEST(TabelleDeiRegistri, AreIndexedByKindAndRefuseAKindOutsideThem)
{
    EXPECT_EQ(CARTELLE_VENDITE[1], "FATTURE_XAB");
    EXPECT_EQ(CARTELLE_VENDITE[9], "SCONTRINI");
    EXPECT_EQ(CARTELLE_ACQUISTI[11], "ACQ_CARDDT");
    EXPECT_EQ(CARTELLE_ACQUISTI[16], "ACQ_NOTE_CRED");
    // The values lie just outside kinds 1 to 9. Kind 0 must throw too, because the tables count
    // from 1.
    for (const std::int32_t tipo : {0, 10, -1})
        EXPECT_THROW((void)CARTELLE_VENDITE[tipo], std::out_of_range) << tipo;
    // Purchase kinds start at 11 and end at 16, so 10 and 17 are the nearest values refused.
    for (const std::int32_t tipo : {10, 17, 19})
        EXPECT_THROW((void)CARTELLE_ACQUISTI[tipo], std::out_of_range) << tipo;
    // There are eight suffixes, so kind 9 is refused here although the sales folders accept it.
    EXPECT_THROW((void)SUFFISSI_REGISTRI[9], std::out_of_range);
}
