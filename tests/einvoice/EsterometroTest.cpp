// "Esterometro": the cross-border documents of a quarter listed by
// counterparty, the DTR and DTE files (golden files, each valid against the
// published DatiFattura 2.1 schema), the sending number of "NUMINVIO.DAT",
// a counterparty unticked, a kind with nothing to report, a code holding "&" or
// "<", and a failing write.

#include "einvoice/UESTEROMETRO.h"

#include "core/UFORMS_CORE.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UAZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "einvoice/UFORMS_EINVOICE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/TextEdit.h"

#include "SchemaFatturaPa.h"
#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/RecordText.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QXmlStreamReader>

#include <functional>
#include <optional>

namespace test_esterometro {

// Menu action number that conferma hands to CERCA_AZIONE, so the form is opened through the action
// table and not built directly by the tests.
constexpr int ESTEROMETRO = 359; // "Esterometro"
const QString PRIMO_TRIMESTRE_DAL = QStringLiteral("01/01/2025");
const QString PRIMO_TRIMESTRE_AL = QStringLiteral("31/03/2025");

// Writes the records described in esterometro.txt under CARTELLA_BASE. The names, document numbers
// and counts expected by the tests come from that fixture, so a change there moves many
// expectations here.
void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("esterometro.txt")), CARTELLA_BASE);
}

QString temp(const QString& nome)
{
    return files::joinPath(CARTELLA_TEMP, nome);
}

QString numinvio()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("NUMINVIO.DAT"));
}

// The number is the ID of the first record. An empty result gives nullopt, which lets a test tell
// "nothing saved yet" from a saved number.
std::optional<std::int32_t> numeroSalvato()
{
    const auto letti = files::readRecords<REC_TABELLA>(numinvio());
    if (letti.empty())
        return std::nullopt;
    return letti.front().ID;
}

// What the user saw and got.
struct Esito {
    QString proposto;
    QStringList clienti;
    QStringList fornitori;
    // Ticked items of both lists together, counted before conferma unticks any, so it shows the
    // state in which the form offers them.
    int spuntati = 0;
    QString ldte;
    QString ldtr;
    // Taken right after the click on BCONF: true when the form hid itself, false when it stayed
    // open and conferma had to reject it.
    bool chiuso = false;
};

// The form from the menu: the period typed, the list items of these names
// unticked, the number retyped when given, CONFERMA.
Esito conferma(const QString& dal, const QString& al, const QStringList& togli = {},
               const QString& numero = {}, const std::function<void()>& primaDiScrivere = {}, int* passi = nullptr)
{
    Esito e;
    // The script must be in place before ESEGUI_GESTORE runs at the end, because the form is
    // driven from inside that call. The lambda fills e by reference, so its values are complete
    // once the call returns.
    DialogScript script;
    script.then<TFESTEROMETRO>([&](TFESTEROMETRO& f) {
        activate(f);
        e.proposto = f.NINVIO->text();
        retypeText(f.DALLADATA, dal);
        retypeText(f.ALLADATA, al);
        // Takes the focus off the last date field, so that the typed period is finished before the
        // lists are read.
        f.CCLIENTI->setFocus();
        e.clienti = checkListLines(*f.CCLIENTI);
        e.fornitori = checkListLines(*f.CFORNITORI);
        for (ui::CheckList* lista : {f.CCLIENTI, f.CFORNITORI})
            for (int i = 0; i < lista->count(); ++i)
                e.spuntati += lista->isChecked(i) ? 1 : 0;
        // tick acts on items that start ticked, so here it unticks them. Names are matched on the
        // whole item text, and a name found in both lists would be changed in both.
        for (ui::CheckList* lista : {f.CCLIENTI, f.CFORNITORI})
            for (int i = 0; i < lista->count(); ++i)
                if (togli.contains(lista->itemText(i)))
                    tick(*lista, i);
        // An empty numero leaves the proposed number in place.
        if (!numero.isEmpty())
            retypeText(f.NINVIO, numero);
        // Focus leaves NINVIO before the two file names are read, so the labels are taken after a
        // retyped number has been entered. They must also be read before the click, while the form
        // is still showing this sending.
        f.BCONF->setFocus();
        e.ldte = f.LDTE->text();
        e.ldtr = f.LDTR->text();
        // With passi given, the click runs inside writeStepsOf, which receives the hook
        // primaDiScrivere and whose result goes back to the caller. Without it the hook is ignored
        // and the click is a plain one.
        if (passi)
            *passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
        else
            click(f.BCONF);
        e.chiuso = !f.isVisible();
        // A refused confirmation leaves the form open; rejecting it lets the menu action return.
        // This comes after chiuso is set, otherwise a refusal would look like a success.
        if (f.isVisible())
            f.reject();
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(ESTEROMETRO));
    return e;
}

QByteArray leggi(const QString& percorso)
{
    return readBytes(percorso);
}

// FESTEROMETRO <dal> <al>: the form from the menu, everything ticked, the
// number proposed. Outputs: DTE.xml and DTR.xml, each checked against the schema.
GoldenOutputs esterometroGolden(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_EINVOICE();
    const Esito e = conferma(parole.value(0), parole.value(1));
    // The file names are already copied into e, so the forms can go before the files are read.
    ui::destroyForms();
    const QByteArray dte = leggi(temp(e.ldte));
    const QByteArray dtr = leggi(temp(e.ldtr));
    // The schema check returns its errors as text, and an empty string means valid. Comparing with
    // QString() makes a failure print the errors themselves.
    EXPECT_EQ(test_fatturapa::erroriSchemaDatiFattura(dte), QString());
    EXPECT_EQ(test_fatturapa::erroriSchemaDatiFattura(dtr), QString());
    return {{QStringLiteral("DTE.xml"), dte}, {QStringLiteral("DTR.xml"), dtr}};
}

// Common ground for the tests that open the form: forms registered, records seeded in a temporary
// folder, forms destroyed at the end.
class Esterometro : public testing::Test {
protected:
    // The member cartella is constructed before this body runs, so the temporary folder is in
    // place when semina writes.
    Esterometro()
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_EINVOICE();
        semina();
    }
    // Runs before cartella is destroyed, so no form outlives the folder it worked on.
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

TEST_F(Esterometro, AQuarterListsTheForeignDocumentsByCounterpartyAndWritesBothValidFiles)
{
    MessageScript messaggi;
    const Esito e = conferma(PRIMO_TRIMESTRE_DAL, PRIMO_TRIMESTRE_AL);
    // a sale with an e-invoice, an Italian party, another quarter, a goods-in: not listed;
    // a blank VAT country counts as foreign
    // in register order, each counterparty once, every one ticked
    EXPECT_EQ(e.clienti, (QStringList{"JOHN SMITH", "BRASSERIE DUPONT", "BIERHAUS & CO"}));
    EXPECT_EQ(e.fornitori, (QStringList{"(LIEVITI) NORGE", "HOPFEN GMBH", "MALTERIE SUISSE"}));
    EXPECT_EQ(e.spuntati, 6);
    EXPECT_EQ(e.proposto, QStringLiteral("1"));
    EXPECT_EQ(e.ldte, QStringLiteral("IT01234567890_DF_00001.xml"));
    EXPECT_EQ(e.ldtr, QStringLiteral("IT01234567890_DF_00002.xml"));
    EXPECT_TRUE(e.chiuso);
    EXPECT_EQ(messaggi.texts(), QStringList());
    const QByteArray dte = leggi(temp(e.ldte));
    const QByteArray dtr = leggi(temp(e.ldtr));
    EXPECT_EQ(test_fatturapa::erroriSchemaDatiFattura(dte), QString()) << dte.constData();
    EXPECT_EQ(test_fatturapa::erroriSchemaDatiFattura(dtr), QString()) << dtr.constData();
    // the work files: every document selected with its register and deposit
    QStringList vendite;
    // Each entry reads register:deposit/number, so "6:7/4" is document 4 of register 6 in deposit
    // 7. Four sales stand against three listed customers, since a customer is listed once however
    // many documents he has.
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(temp(QStringLiteral("VENDITE.DAT"))))
        vendite << QStringLiteral("%1:%2/%3").arg(d.REGISTRO_ESTEROMETRO).arg(d.DEPOSITO_ESTEROMETRO).arg(d.NUMERO);
    EXPECT_EQ(vendite, (QStringList{"2:0/3", "3:0/5", "7:0/2", "6:7/4"}));
    QStringList acquisti;
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(temp(QStringLiteral("ACQUISTI.DAT"))))
        acquisti << QStringLiteral("%1/%2").arg(d.REGISTRO_ESTEROMETRO).arg(d.NUMERO);
    EXPECT_EQ(acquisti, (QStringList{"12/1", "13/1", "14/1", "14/2", "15/1", "16/1"}));
    // the number of the DTR file is kept; the next confirmation proposes the one after
    EXPECT_EQ(numeroSalvato(), 2);
    // Dropping the forms makes the second confirmation start from a new one, so its proposal has
    // to come from the saved number. The first run used 1 and 2 and saved 2; the second proposes
    // 3, uses 3 and 4, and saves 4.
    ui::destroyForms();
    const Esito dopo = conferma(PRIMO_TRIMESTRE_DAL, PRIMO_TRIMESTRE_AL);
    EXPECT_EQ(dopo.proposto, QStringLiteral("3"));
    EXPECT_EQ(numeroSalvato(), 4);
}

TEST_F(Esterometro, ATypedNumberNamesTheFilesAndIsKeptAdvanced)
{
    MessageScript messaggi;
    // The typed number goes to the DTE file and the following one to the DTR file. The last one
    // used, 42, is saved, not the 41 that was typed.
    const Esito e = conferma(PRIMO_TRIMESTRE_DAL, PRIMO_TRIMESTRE_AL, {}, QStringLiteral("41"));
    EXPECT_EQ(e.ldte, QStringLiteral("IT01234567890_DF_00041.xml"));
    EXPECT_EQ(e.ldtr, QStringLiteral("IT01234567890_DF_00042.xml"));
    EXPECT_TRUE(QFile::exists(temp(e.ldte)));
    EXPECT_TRUE(QFile::exists(temp(e.ldtr)));
    EXPECT_EQ(numeroSalvato(), 42);
}

TEST_F(Esterometro, AnUntickedCounterpartyWithoutVatNumberLeavesOutOnlyHisDocuments)
{
    MessageScript messaggi;
    const Esito e = conferma(PRIMO_TRIMESTRE_DAL, PRIMO_TRIMESTRE_AL,
                             {QStringLiteral("MALTERIE SUISSE"), QStringLiteral("JOHN SMITH")});
    const QString dtr = QString::fromUtf8(leggi(temp(e.ldtr)));
    const QString dte = QString::fromUtf8(leggi(temp(e.ldte)));
    EXPECT_FALSE(dtr.contains(QStringLiteral("MALTERIE"))) << qPrintable(dtr);
    // the other supplier without VAT number keeps his own tick
    EXPECT_TRUE(dtr.contains(QStringLiteral("<Numero>L 5</Numero>"))) << qPrintable(dtr);
    // The pattern starts with "<" right before the name, so closing tags are not counted. Blocks
    // follow documents, not counterparties: of the six purchases four remain for two suppliers,
    // and of the four sales three remain for two customers.
    EXPECT_EQ(dtr.count(QStringLiteral("<CedentePrestatoreDTR>")), 4);
    EXPECT_FALSE(dte.contains(QStringLiteral("SMITH"))) << qPrintable(dte);
    EXPECT_EQ(dte.count(QStringLiteral("<CessionarioCommittenteDTE>")), 3);
    EXPECT_EQ(test_fatturapa::erroriSchemaDatiFattura(dtr.toUtf8()), QString());
    EXPECT_EQ(test_fatturapa::erroriSchemaDatiFattura(dte.toUtf8()), QString());
}

TEST_F(Esterometro, AKindWithNothingToReportWritesNoFileAndSaysSo)
{
    // One period with its unticked names, whether each file must exist afterwards, and the exact
    // messages expected.
    struct Caso {
        const char* nome;
        QString dal;
        QString al;
        QStringList togli;
        bool dte;
        bool dtr;
        QStringList messaggi;
    };
    const QString nessunAcquisto =
        QStringLiteral("Nessun acquisto dall'estero da comunicare: il file DTR non è stato creato");
    const QString nessunaVendita =
        QStringLiteral("Nessuna vendita all'estero da comunicare: il file DTE non è stato creato");
    const Caso casi[] = {
        {"April: a sale, no purchase", "01/04/2025", "30/04/2025", {}, true, false, {nessunAcquisto}},
        {"every customer unticked",
         PRIMO_TRIMESTRE_DAL,
         PRIMO_TRIMESTRE_AL,
         {"BRASSERIE DUPONT", "JOHN SMITH", "BIERHAUS & CO"},
         false,
         true,
         {nessunaVendita}},
        {"a period without documents", "01/06/2025", "30/06/2025", {}, false, false,
         {nessunAcquisto + QLatin1Char('\n') + nessunaVendita}},
        {"May: a sale without lines, named", "01/05/2025", "31/05/2025", {}, false, false,
         {nessunAcquisto + QLatin1Char('\n')
          + QStringLiteral("Il documento n. 30 del 05/05/2025 di BRASSERIE DUPONT non ha righe da comunicare e non "
                           "è stato incluso\n")
          + nessunaVendita}},
    };
    // The cases share one fixture folder, so the saved number can carry over from one to the next.
    // For that reason the file names are taken from e and not written out here.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        MessageScript messaggi;
        messaggi.answer(ui::Button::Ok);
        const Esito e = conferma(c.dal, c.al, c.togli);
        EXPECT_EQ(QFile::exists(temp(e.ldte)), c.dte);
        EXPECT_EQ(QFile::exists(temp(e.ldtr)), c.dtr);
        // All remarks arrive in a single message, joined by line breaks: purchases first, then any
        // document left out, then sales. A separate message for each remark would fail this
        // comparison.
        EXPECT_EQ(messaggi.texts(), c.messaggi);
        if (c.dte)
            EXPECT_EQ(test_fatturapa::erroriSchemaDatiFattura(leggi(temp(e.ldte))), QString())
                << leggi(temp(e.ldte)).constData();
        if (c.dtr)
            EXPECT_EQ(test_fatturapa::erroriSchemaDatiFattura(leggi(temp(e.ldtr))), QString());
        ui::destroyForms();
        // Removed so that a leftover file cannot upset the existence checks of a later case that
        // is offered the same name.
        QFile::remove(temp(e.ldte));
        QFile::remove(temp(e.ldtr));
    }
}

// The values of the elements of this name, as an XML reader reads them; the
// text must read whole.
QStringList valori(const QByteArray& xml, const QString& nome)
{
    QStringList trovati;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == nome)
            trovati << r.readElementText();
    }
    EXPECT_FALSE(r.hasError()) << qPrintable(r.errorString()) << "\n" << xml.constData();
    return trovati;
}

TEST_F(Esterometro, ACodeWithAnAmpersandOrAngleBracketIsWrittenAsStoredInAFileThatReads)
{
    const QString registro = files::joinPath(CARTELLA_BASE, QStringLiteral("2025/FATTURE_ACC_7/REGISTRO.DAT"));
    std::vector<REC_DOCUMENTO> documenti = files::readRecords<REC_DOCUMENTO>(registro);
    // Stops the test here if the register does not hold exactly one document, since the next lines
    // index the first.
    ASSERT_EQ(documenti.size(), 1u);
    documenti[0].PARTITA_IVA.setText(QStringLiteral("8112&<33>"));
    documenti[0].CODICE_FISCALE.setText(QStringLiteral("BR<HS&1"));
    // The changed register must be on disk before conferma opens the form, which works from the
    // stored records.
    files::writeRecords(registro, documenti);
    MessageScript messaggi;
    const Esito e = conferma(PRIMO_TRIMESTRE_DAL, PRIMO_TRIMESTRE_AL);
    const QByteArray dte = leggi(temp(e.ldte));
    // The comparison is on decoded values, so "&amp;" and "&lt;" in the file count as "&" and "<".
    // A search in the raw bytes would miss the code.
    EXPECT_TRUE(valori(dte, QStringLiteral("IdCodice")).contains(QStringLiteral("8112&<33>")));
    EXPECT_TRUE(valori(dte, QStringLiteral("CodiceFiscale")).contains(QStringLiteral("BR<HS&1")));
}

TEST_F(Esterometro, APeriodAcrossTheYearEndIsRefused)
{
    MessageScript messaggi;
    const Esito e = conferma(QStringLiteral("01/12/2024"), PRIMO_TRIMESTRE_AL);
    // Three signs of a refusal: the form stayed open, no number was saved, and the first file
    // name, the one number 1 would give, does not exist.
    EXPECT_FALSE(e.chiuso);
    EXPECT_EQ(numeroSalvato(), std::nullopt);
    EXPECT_FALSE(QFile::exists(temp(QStringLiteral("IT01234567890_DF_00001.xml"))));
}

TEST(EsterometroScrittura, EveryFailingStepOfTheSendingNumberLeavesTheFiles)
{
    // The helper gets the seeding and one complete run. The run registers and destroys the forms
    // itself, as this test has no fixture to do it, and returns the step count that conferma
    // stored in passi.
    expectEveryFailingStepLeavesTheFiles(semina, [](const std::function<void()>& primaDiScrivere) {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_EINVOICE();
        int passi = 0;
        conferma(PRIMO_TRIMESTRE_DAL, PRIMO_TRIMESTRE_AL, {}, {}, primaDiScrivere, &passi);
        ui::destroyForms();
        return passi;
    });
}

TEST(EsterometroTesti, TheCleaningKeepsDigitsAndPlainLettersOnly)
{
    const struct {
        const char* testo;
        const char* pulito;
    } casi[] = {
        {"BIERHAUS & CO", "BIERHAUS   CO"}, {"(LIEVITI) NORGE", "n n"}, {"'T HOF", "n n"},
        {"L'ORTO", "L ORTO"},             {"...", "n n"},             {"", "n n"},
        {"CAFÉ 2", "CAF  2"},              {"HF-2025/17", "HF 2025 17"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(dati::PULISCI_TESTO_ESTERO(QString::fromUtf8(c.testo)), QString::fromUtf8(c.pulito)) << c.testo;
}

TEST(EsterometroRiepilogo, FiveRatesAndFiveNaturesASixthLeftOut)
{
    std::vector<REC_TABELLA> aliquote;
    // Six natures, one more than the summary has room for. STR200 holds the code that the rows
    // refer to.
    for (const char* natura : {"N1", "N2.1", "N2.2", "N3.1", "N4", "N5"}) {
        REC_TABELLA t = dati::nuovo<REC_TABELLA>();
        t.STR200.setText(QString::fromLatin1(natura));
        t.STR250.setText(QString::fromLatin1(natura) + QStringLiteral(" - natura"));
        aliquote.push_back(t);
    }
    std::vector<REC_DETTAGLIO> righe;
    const auto riga = [&](double aliquota, const char* codice, double quantita, double prezzo) {
        REC_DETTAGLIO r = dati::nuovo<REC_DETTAGLIO>();
        r.ALIQUOTA_IVA = aliquota;
        r.CODICE_IVA.setText(QString::fromLatin1(codice));
        r.QUANTITA = quantita;
        r.PREZZO = prezzo;
        righe.push_back(r);
    };
    // Slots are taken in order of first appearance, not sorted: 22 comes before 21, and 23 finds
    // the five slots full.
    for (double a : {4.0, 5.0, 10.0, 22.0, 21.0, 23.0})
        riga(a, "", 1, 10);
    // Joins the 22 rate already present: 10 + 2 × 1.005 = 12.01, and 22% of that is 2.6422, kept
    // as 2.64.
    riga(22, "", 2, 1.005);
    // Rows at rate 0 are summed by nature, so 0 takes no place among the rates. N5 comes sixth and
    // is left out; ZZ is not in the table and does not appear either.
    for (const char* n : {"N1", "N2.1", "N2.2", "N3.1", "N4", "N5", "ZZ"})
        riga(0, n, 1, 3);
    riga(4, "", 0, 100); // no quantity, no gifts: not counted
    const dati::RiepilogoEstero r = dati::RIEPILOGO_IVA_ESTERO(righe, aliquote);
    EXPECT_EQ(r.aliquota, (std::array<double, 5>{4, 5, 10, 22, 21}));
    // The arrays compare doubles exactly, without tolerance, so the amounts must come out rounded
    // to the very values written here.
    EXPECT_EQ(r.imponibile, (std::array<double, 5>{10, 10, 10, 12.01, 10}));
    EXPECT_EQ(r.iva, (std::array<double, 5>{0.4, 0.5, 1, 2.64, 2.1}));
    EXPECT_EQ(r.natura, (std::array<QString, 5>{"N1", "N2.1", "N2.2", "N3.1", "N4"}));
    EXPECT_EQ(r.importoNatura, (std::array<double, 5>{3, 3, 3, 3, 3}));
}

TEST(Golden, EveryCaseGivesTheOutputsKeptBesideIt)
{
    // Ties the command word FESTEROMETRO of the golden cases to esterometroGolden, which takes the
    // words after it as the two dates.
    runGoldenCases({{QStringLiteral("FESTEROMETRO"), esterometroGolden}}, QStringLiteral("einvoice_esterometro_tests"));
}

} // namespace test_esterometro
