// The cost document from the menu "Registra spesa di gestione " and from the
// purchase chooser: the header without a warehouse, the recall of a
// recurring-expense template, the amount to pay net of withholding, charge and
// down payment, the modification, and what a failing or refused save leaves.

#include "purchases/UACQ_SCEGLI.h"
#include "purchases/UACQ_SPESE.h"
#include "purchases/UTAB_SPESE_RICORSIVE.h"
#include "purchases/UFORMS_PURCHASES.h"
#include "purchases/URICHIAMO_FATTURA.h"

#include "core/UAZIONI.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/DocumentEditor.h"
#include "tests/support/Choosers.h"
#include "tests/support/FatturaRicevuta.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using files::folderExists;
using files::joinPath;

namespace test_spese {

constexpr int AZIONE_SPESA = 250;          // "Registra spesa di gestione "
constexpr int AZIONE_MODIFICA_SPESA = 251; // "Modifica spesa di gestione"
constexpr std::int32_t MALTERIA = 1;       // seat "R", country "IT"
constexpr std::int32_t LUPPOLI = 2;        // seat "I"
constexpr std::int32_t BOLLETTA = 7;       // a template of three lines
constexpr std::int32_t SENZA_RIGHE = 8;    // a template whose lines file is gone
// Its table row points at supplier 99, an id that semina never writes to the company file.
constexpr std::int32_t ORFANA = 9;         // a template whose supplier is gone
// The same number is the position in INTERI1, the value a template keeps in INTERI[0] and the
// TIPO_ORIGINE of the registered document, so one constant serves for all three.
constexpr std::int32_t PARCELLA = 2;       // "Parcella" of INTERI1

// The default year matches the 31/01/2024 that testata types. A test that registers in another
// year must pass that year, as the 2031 one does.
QString registro(int anno = 2024)
{
    return joinPath(joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), CARTELLE_ACQUISTI[15]), NOME_REGISTRO);
}

// The lines file sits beside the 2024 register and is named by the document's id, so a document of
// another year cannot be looked up here.
QString righeRegistrate(std::int32_t id)
{
    return joinPath(QFileInfo(registro()).path(), QStringLiteral("%1.DTT").arg(id));
}

// A cost line of article type 4. The rate follows the VAT code: "22" gives 22, any other code,
// such as "ES", gives 0. Default and template lines pass quantity 0 where none is stored.
REC_DETTAGLIO voce(std::int32_t id, const char* codice, double quantita, double prezzo, const char* iva = "22")
{
    return dettaglio(id, QString::fromLatin1(codice), quantita, [&](REC_DETTAGLIO& r) {
        r.TIPO_ARTICOLO = 4;
        r.DESCRIZIONE = QStringLiteral("Spesa ") + QString::fromLatin1(codice);
        r.UNITA_MISURA = "NR";
        r.PREZZO = prezzo;
        r.CODICE_IVA = iva;
        // The QByteArray makes this a comparison of the text; two plain char pointers would be
        // compared by address.
        r.ALIQUOTA_IVA = QByteArray(iva) == "22" ? 22 : 0;
        r.CONTO_ACQUISTI = 62.0002;
    });
}

// "<code>:<quantity>:<price>" of each line of TEMP "DETTAGLI.DAT".
QStringList righe()
{
    // The lines are read back from the work file on disk, so the result shows what is really
    // stored there, whatever the form has on display. A price of 40.5 comes out as "40.5" and 120
    // as "120".
    QStringList out;
    for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))))
        out << QStringLiteral("%1:%2:%3").arg(r.CODICE.text().trimmed()).arg(r.QUANTITA).arg(r.PREZZO);
    return out;
}

// Writes the whole starting archive: companies with their seats, VAT and cost tables, three
// services, three templates and empty registers. SetUp calls it, and the failing-write test calls
// it again to go back to a known state.
void semina()
{
    files::writeRecords(PERCORSO_DITTE(),
                        std::vector<REC_DITTA>{ditta(MALTERIA, "MALTERIA BIRRA ALPINA"), ditta(LUPPOLI, "LUPPOLI DEL PIAVE")});
    // The two seats differ in ESIIVA alone, "R" against "I", so a test that changes supplier can
    // tell whether the chargeability followed it.
    const auto seggio = [](const char* esigibilita) {
        return sede(0, QString(), [&](REC_SEDE& s) {
            s.LOCALI = "TREVISO";
            s.NAZION = "IT";
            s.ESIIVA = esigibilita;
        });
    };
    files::writeRecords(PERCORSO_SEDE_LEGALE(MALTERIA), std::vector<REC_SEDE>{seggio("R")});
    files::writeRecords(PERCORSO_SEDE_LEGALE(LUPPOLI), std::vector<REC_SEDE>{seggio("I")});
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB")),
                        std::vector<REC_TABELLA>{tabella(1, "22", "Aliquota ordinaria", {}, {22}),
                                                 tabella(2, "ES", "Esente", {}, {0})});
    // The account is the 62.0002 that voce puts in CONTO_ACQUISTI, so the lines refer to a
    // category that exists.
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CAT_COSTI.TAB")),
                        std::vector<REC_TABELLA>{tabella(1, "SERVIZI", {}, {}, {62.0002})});
    std::vector<REC_ARTICOLO> codifiche;
    for (const auto& [id, codice] : {std::pair{1, "LUCE"}, std::pair{2, "ACQUA"}, std::pair{3, "GAS"}}) {
        codifiche.push_back(articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& a) {
            a.TIPO_ARTICOLO = 4;
            a.DESCRIZIONE = QStringLiteral("Spesa ") + QString::fromLatin1(codice);
            a.UNITA_MISURA = "NR";
        }));
        // A service's default line lives in a file named by the service's id, "1DSC.CDF" for LUCE.
        // It carries no price and no deductible share here; a test that needs a share rewrites the
        // file.
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("%1DSC.CDF").arg(id)),
                            std::vector<REC_DETTAGLIO>{voce(id, codice, 0, 0)});
    }
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")), codifiche);

    // the templates as their table keeps them, by code
    const auto modello = [](std::int32_t id, const char* codice, const char* nota, std::int32_t fornitore = MALTERIA) {
        // The name on the row is the same for all three templates, even for ORFANA. What sets
        // ORFANA apart is CHIRIF, which matches no company.
        return tabella(id, QString::fromLatin1(codice), QStringLiteral("MALTERIA BIRRA ALPINA"), QString::fromLatin1(nota),
                       {}, [&](REC_TABELLA& t) {
                           t.CHIRIF = fornitore;
                           t.INTERI[0] = PARCELLA;
                       });
    };
    files::writeRecords(PERCORSO_SPESE_RICORSIVE(),
                        std::vector<REC_TABELLA>{modello(BOLLETTA, "BOLLETTA", "Bolletta del mese"),
                                                 modello(ORFANA, "ORFANA", "Fornitore cancellato", 99),
                                                 modello(SENZA_RIGHE, "SMARRITA", "Senza dettagli")});
    // Lines are written for ORFANA and BOLLETTA but not for SENZA_RIGHE: its row in the table
    // without a file is the case the missing-lines test needs.
    files::writeRecords(PERCORSO_RIGHE_SPESA_RICORSIVA(ORFANA), std::vector<REC_DETTAGLIO>{voce(1, "GAS", 0, 80)});
    // ACQUA is stored with quantity 3 and the other two with 0, so the recall test can see that
    // each line comes back at quantity 1 whatever the template holds, with its price unchanged.
    files::writeRecords(PERCORSO_RIGHE_SPESA_RICORSIVA(BOLLETTA),
                        std::vector<REC_DETTAGLIO>{voce(1, "LUCE", 0, 120), voce(2, "ACQUA", 3, 40.5),
                                                   voce(3, "GAS", 0, 80, "ES")});

    // Run in 2024, the loop writes the same empty register twice, which changes nothing. The year
    // 2031 must stay out of this list, because a test checks that its folder does not exist yet.
    for (const int anno : {2024, QDate::currentDate().year()}) {
        files::ensureFolderTree(QFileInfo(registro(anno)).path());
        files::writeRecords(registro(anno), std::vector<REC_DOCUMENTO>{});
    }
}

// Registered on 31/01/2024 with that number, the supplier picked, its document
// "F-1" of the same day, delivered by the SDI that day.
void testata(DialogScript& forms, TFACQ_SPESE& f, const QString& numero = QStringLiteral("1"),
             std::int32_t fornitore = LUPPOLI)
{
    // DATDOC and NUMDOC are the registration date and number, and the year of DATDOC decides which
    // register is written. DATREG and NUMSTR, further down, belong to the supplier's own document.
    replaceText(f.DATDOC, QStringLiteral("31/01/2024"));
    replaceText(f.NUMDOC, numero);
    // The pick is queued before the click because the list opens while the click is being handled
    // and needs its answer ready.
    forms.then<TFLISTVIEW>(pickRecord(fornitore));
    click(f.BLISTA);
    replaceText(f.DATREG, QStringLiteral("31/01/2024"));
    replaceText(f.NUMSTR, QStringLiteral("F-1"));
    replaceText(f.RICHIAMO->DATPEC, QStringLiteral("31/01/2024"));
    // A note that no template carries, so a test can tell a recall that replaced the note from one
    // that left it alone.
    replaceText(f.NOTDOC, QStringLiteral("Scritta a mano"));
}

// Replaces all the document's lines in the work file without going through the line fields. A page
// already on display does not follow: turn to another page and back, as the recalled invoice test
// does, to have the totals made again.
void scriviRighe(const std::vector<REC_DETTAGLIO>& r)
{
    files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")), r);
}

// Turns to the summary page and confirms there. It reports nothing itself, so callers look at
// whether the form is still visible to know if the document was saved.
void conferma(TFACQ_SPESE& f)
{
    f.PCBOLLA->setCurrentWidget(f.TabSheet3);
    // The form may refuse to leave the current page. Then the button is not clicked and the form
    // simply stays open.
    if (f.PCBOLLA->currentWidget() == f.TabSheet3)
        click(f.BCONF);
}

// A "Parcella" of LUPPOLI registered through the form: 31/01/2024 number 1, one
// line of 1.000,00 without VAT, withholding 200, charge 40, down payment 100.
void parcella(DialogScript& script, TFACQ_SPESE& f)
{
    testata(script, f);
    f.INTERI1->setItemIndex(PARCELLA);
    // SCONTB holds the down payment, SCONTA3 the withholding and SCONTE the charge. The amount to
    // pay is therefore 1000 - 200 - 100 + 40 = 740.
    replaceText(f.SCONTB, QStringLiteral("100"));
    // The line must be in the work file before the next page is shown, since that page displays
    // the document's total.
    scriviRighe({voce(1, "LUCE", 1, 1000, "ES")});
    f.PCBOLLA->setCurrentWidget(f.TabSheet4);
    replaceText(f.SCONTA3, QStringLiteral("200"));
    replaceText(f.SCONTE, QStringLiteral("40"));
    // Takes the focus out of SCONTE, as a user does after typing the last amount.
    f.STADOC->setFocus();
}

// Runs a complete registration with a script of its own, so nothing is left queued in the
// caller's. It destroys the forms at the end, and both callers register the purchase forms again
// before they open another.
void registraParcella()
{
    DialogScript script;
    script.then<TFACQ_SPESE>([&](TFACQ_SPESE& f) {
        activate(f);
        parcella(script, f);
        // Left checked, this box would open the payment form after the save.
        f.CPAGAMENTO->setChecked(false);
        conferma(f);
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_SPESA));
    ui::destroyForms();
}

// The stored cost document chosen in "Modifica spesa di gestione".
void modifica(DialogScript& script, std::int32_t id, const std::function<void(TFACQ_SPESE&)>& editore)
{
    modificaScelto<TFACQ_SCEGLI>(script, AZIONE_MODIFICA_SPESA, id, editore);
}

// Counts how many times the payment form was asked for. It stands outside the fixture because the
// free function registered in its place increments it; whoever repeats a save within one test must
// reset it.
int pagamentiAperti = 0;

// The members are built before SetUp runs, so the temporary folder is there when semina writes.
// TearDown runs before they are destroyed, so the forms go while the folder and the scripts still
// exist.
class Spese : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_PURCHASES();
        pagamentiAperti = 0;
        // Puts a counter in the place of the payment form: a test can check that a save asked for
        // it without having to drive a second form.
        REGISTRA_FORM(QStringLiteral("FFAT_INCASSI_DATI"), [] { ++pagamentiAperti; });
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartellaDati;
    DialogScript forms;
    MessageScript messaggi;
};

} // namespace test_spese

using namespace test_spese;

TEST_F(Spese, ATemplateReplacesTheTypedLinesAndFillsSupplierNoteAndType)
{
    useFromMenu<TFACQ_SPESE>(forms, AZIONE_SPESA, [&](TFACQ_SPESE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Costi e spese senza carico merci"));
        // isHidden tells whether the control itself was hidden, while isVisible would also be
        // false just because its page or window is not showing.
        EXPECT_TRUE(f.CMAGAL->isHidden());
        EXPECT_TRUE(f.BRICORSIVE->isEnabled());
        testata(forms, f);
        f.INTERI1->setItemIndex(0);
        // The typed lines share two codes with the template but have other quantities and prices.
        // Lines added to them would give five, and lines merged by code would keep a 10 or a 5; a
        // true replacement gives the template's three.
        scriviRighe({voce(1, "ACQUA", 2, 10), voce(2, "LUCE", 1, 5)});

        forms.then<TFLISTVIEW>(pickRecord(BOLLETTA));
        click(f.BRICORSIVE);
        EXPECT_EQ(righe(), (QStringList{"LUCE:1:120", "ACQUA:1:40.5", "GAS:1:80"}));
        EXPECT_EQ(f.NOTDOC->text(), QStringLiteral("Bolletta del mese"));
        EXPECT_EQ(f.INTERI1->itemIndex(), PARCELLA);
        EXPECT_TRUE(f.INTESTATARIO->toPlainText().startsWith(QStringLiteral("MALTERIA BIRRA ALPINA")));
        // the chargeability, dates and numbers stay as typed
        EXPECT_EQ(f.ESIIVA->itemIndex(), 0);
        EXPECT_EQ(f.DATDOC->text(), QStringLiteral("31/01/2024"));
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("1"));
        EXPECT_EQ(f.DATREG->text(), QStringLiteral("31/01/2024"));
        EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("F-1"));

        f.CPAGAMENTO->setChecked(true);
        conferma(f);
        EXPECT_FALSE(f.isVisible()) << messaggi.texts().join(QLatin1Char('|')).toStdString();
    });
    EXPECT_EQ(pagamentiAperti, 1);
    const auto registrati = files::readRecords<REC_DOCUMENTO>(registro());
    ASSERT_EQ(registrati.size(), 1u);
    const REC_DOCUMENTO& d = registrati[0];
    // The document type is the same number as the position of its folder in CARTELLE_ACQUISTI,
    // which registro uses to build the path.
    EXPECT_EQ(d.TIPO, 15);
    EXPECT_EQ(d.CODICE_DITTA, MALTERIA);
    EXPECT_EQ(d.TIPO_ORIGINE, PARCELLA);
    EXPECT_EQ(d.MAGAZZINO_CARICO, 0);
    EXPECT_EQ(d.MAGAZZINO_SCARICO, -1);
    EXPECT_EQ(d.ESIGIBILITA_IVA.text(), QStringLiteral("I"));
    EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(righeRegistrate(d.ID)).size(), 3u);
    // the supplier's country is not copied
    const auto dati = files::readRecords<REC_DATI_DOCUMENTO>(FILE_DEL_DOCUMENTO(
        QFileInfo(QFileInfo(registro()).path()).path(), CARTELLE_ACQUISTI[15], d.ID, "DGD"));
    ASSERT_EQ(dati.size(), 1u);
    // Both seats have country "IT", so an empty field here cannot come from a seat without one.
    EXPECT_EQ(dati[0].NAZIONE.text().trimmed(), QString());
    EXPECT_EQ(dati[0].NOTE.text().trimmed(), QStringLiteral("Bolletta del mese"));
}

// The two broken templates are treated differently. With no lines file the recall stops before it
// touches lines, note, type or supplier; with no supplier it still brings lines, note and type and
// skips just the supplier.
TEST_F(Spese, ATemplateWithoutItsLinesFileChangesNothingOneWithoutItsSupplierKeepsTheChosenOne)
{
    useFromMenu<TFACQ_SPESE>(forms, AZIONE_SPESA, [&](TFACQ_SPESE& f) {
        testata(forms, f);
        f.INTERI1->setItemIndex(0);
        scriviRighe({voce(1, "ACQUA", 2, 10)});
        const QString intestatario = f.INTESTATARIO->toPlainText();

        forms.then<TFLISTVIEW>(pickRecord(SENZA_RIGHE));
        // The message about the missing file has no answer queued for it; it is still recorded,
        // and its text is checked below.
        messaggi.allowUnscripted();
        click(f.BRICORSIVE);
        ASSERT_EQ(messaggi.texts().size(), 1);
        EXPECT_TRUE(messaggi.texts()[0].contains(QStringLiteral("SMARRITA"))) << messaggi.texts()[0].toStdString();
        EXPECT_EQ(righe(), (QStringList{"ACQUA:2:10"}));
        EXPECT_EQ(f.NOTDOC->text(), QStringLiteral("Scritta a mano"));
        EXPECT_EQ(f.INTERI1->itemIndex(), 0);
        EXPECT_EQ(f.INTESTATARIO->toPlainText(), intestatario);

        // a template whose supplier is gone leaves the supplier chosen
        forms.then<TFLISTVIEW>(pickRecord(ORFANA));
        click(f.BRICORSIVE);
        EXPECT_EQ(righe(), (QStringList{"GAS:1:80"}));
        EXPECT_EQ(f.NOTDOC->text(), QStringLiteral("Fornitore cancellato"));
        EXPECT_EQ(f.INTESTATARIO->toPlainText(), intestatario);
        EXPECT_EQ(f.ID_CLIENTE, LUPPOLI);

        // nothing picked: nothing happens
        forms.then<TFLISTVIEW>(pickRecord(-1));
        // No template has id -1, so the list closes without a choice.
        click(f.BRICORSIVE);
        EXPECT_EQ(righe(), (QStringList{"GAS:1:80"}));
        // Still the one message of SMARRITA: neither the missing supplier nor the empty choice
        // says anything.
        EXPECT_EQ(messaggi.texts().size(), 1);
    });
}

TEST_F(Spese, AFeeIsPaidNetOfWithholdingAndDownPaymentPlusTheCharge)
{
    useFromMenu<TFACQ_SPESE>(forms, AZIONE_SPESA, [&](TFACQ_SPESE& f) {
        parcella(forms, f);
        EXPECT_EQ(f.TOT3->text(), QStringLiteral("1.000,00"));
        EXPECT_EQ(f.DAPAG3->text(), QStringLiteral("740,00"));
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        // The summary page repeats the amount in a field of its own, which must agree with the one
        // on the previous page.
        EXPECT_EQ(f.DAPAG4->text(), QStringLiteral("740,00"));
        EXPECT_EQ(f.DAPAG4->text(), f.DAPAG3->text());
        EXPECT_EQ(ui::captionOf(f.DAPAG3)->text(), QStringLiteral("Totale da pagare "));
        EXPECT_EQ(ui::captionOf(f.DAPAG4)->text(),
                  QStringLiteral("Totale da pagare al netto delle ritenute e degli acconti"));
    });
}

// The article proposes "Deducibile %" 100 and the clerk types "Detraibile %"
// 40 beside it: the line asks which one stands before it is stored. Yes keeps
// the deductible share and drops the other; No stores nothing and goes back to
// "Deducibile %", where emptying it keeps the 40.
TEST_F(Spese, ARecoverableShareTypedBesideTheDeductibleOneIsAskedAboutBeforeTheLineIsStored)
{
    // Must come before the form opens: it replaces the default line that semina wrote for LUCE, so
    // that the article proposes a deductible share of 100.
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("1DSC.CDF")),
                        std::vector<REC_DETTAGLIO>{[] {
                            REC_DETTAGLIO d = voce(1, "LUCE", 0, 0);
                            d.PERC_DEDUCIBILE = 100;
                            return d;
                        }()});
    const struct {
        const char* nome;
        ui::Button risposta;
        bool correggi; // after No, "Deducibile %" emptied and the line confirmed again
        double deducibile;
        double detraibile;
    } casi[] = {
        {"resta la deducibile", ui::Button::Yes, false, 100, 0},
        {"corretta dopo il no", ui::Button::No, true, 0, 40},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A new script for each case, so the counts of questions below start from zero.
        MessageScript domande;
        domande.answer(caso.risposta);
        useFromMenu<TFACQ_SPESE>(forms, AZIONE_SPESA, [&](TFACQ_SPESE& f) {
            testata(forms, f);
            ASSERT_TRUE(f.PCBOLLA->selectPage(1));
            f.RIGHE->NDETT->setFocus();
            replaceText(f.RIGHE->CODICE, QStringLiteral("LUCE"));
            // Leaving CODICE is what loads the article's default line; until the focus moves, the
            // share is not proposed.
            f.RIGHE->QUANTI->setFocus();
            ASSERT_EQ(f.RIGHE->DEDUCI->text(), QStringLiteral("100")) << "the article's share proposed";
            replaceText(f.RIGHE->IMPORT, QStringLiteral("50"));
            replaceText(f.RIGHE->DETRAI, QStringLiteral("40"));
            click(f.RIGHE->BCONFdett);
            ASSERT_EQ(domande.count(ui::MessageKind::Question), 1) << domande.texts().join('|').toStdString();
            const QString domanda = domande.texts()[0];
            EXPECT_TRUE(domanda.contains(QStringLiteral("\"Deducibile %\" 100"))) << domanda.toStdString();
            EXPECT_TRUE(domanda.contains(QStringLiteral("\"Detraibile %\" 40"))) << domanda.toStdString();
            EXPECT_TRUE(domanda.contains(QStringLiteral("l'una esclude l'altra"))) << domanda.toStdString();
            if (caso.correggi) {
                EXPECT_TRUE(righe().isEmpty()) << "nothing stored on No";
                EXPECT_TRUE(f.RIGHE->DEDUCI->hasFocus());
                EXPECT_EQ(f.RIGHE->DETRAI->text(), QStringLiteral("40"));
                replaceText(f.RIGHE->DEDUCI, QString());
                click(f.RIGHE->BCONFdett);
                // With "Deducibile %" empty there is one share left, 40, and the line is stored
                // straight away: the count stays at the single question answered No.
                EXPECT_EQ(domande.texts().size(), 1) << "one share alone asks nothing";
            }
            // Read while the form is still open, because the lines are in the work file and the
            // document itself is never confirmed here.
            const auto salvate = files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")));
            ASSERT_EQ(salvate.size(), 1u);
            EXPECT_DOUBLE_EQ(salvate[0].PERC_DEDUCIBILE, caso.deducibile);
            EXPECT_DOUBLE_EQ(salvate[0].PERC_DETRAIBILE, caso.detraibile);
        });
    }
}

// The page turned from a registration number that leaves a gap, its box shown
// as on the desktop: the question comes before the page turns. "No" keeps the
// first page with the focus on the number, and turning it again asks again;
// "Si" turns it, and the summary asks no more.
TEST_F(Spese, TurningThePageFromANumberLeavingAGapAsksBeforeItTurns)
{
    for (const PageTurn giro : {PageTurn::TabClicked, PageTurn::CtrlTab}) {
        SCOPED_TRACE(giro == PageTurn::TabClicked ? "its tab clicked" : "Ctrl+Tab");
        // each its own number: a gap once confirmed is not asked again
        const QString numero = QString::number(5 + int(giro));
        // The 2024 register is empty, so a number this high skips the ones before it. Number 1,
        // which testata types first, leaves no gap.
        useFromMenu<TFACQ_SPESE>(forms, AZIONE_SPESA, [&](TFACQ_SPESE& f) {
            testata(forms, f);
            scriviRighe({voce(1, "LUCE", 1, 100)});
            QCoreApplication::processEvents();
            activate(f);
            replaceText(f.NUMDOC, numero);
            expectTheGapAskedBeforeThePageTurns(forms, f, giro, f.TabSheet2);
        });
    }
    // The question is answered in its own box by the helper, so nothing may have reached the
    // message script.
    EXPECT_EQ(messaggi.texts(), QStringList());
}

// A registration date of a year without its folders, typed and left, makes
// nothing: the document may still be abandoned. The save makes the year's
// folders and writes the register there.
TEST_F(Spese, AYearGetsItsFoldersWhenADocumentIsSavedIntoItNotWhenItsDateIsTyped)
{
    const QString anno = joinPath(CARTELLA_BASE, QStringLiteral("2031"));
    useFromMenu<TFACQ_SPESE>(forms, AZIONE_SPESA, [&](TFACQ_SPESE& f) {
        replaceText(f.DATDOC, QStringLiteral("15/03/2031"));
        f.NUMDOC->setFocus();
        EXPECT_FALSE(folderExists(anno)) << "a date typed and left";
    });
    EXPECT_FALSE(folderExists(anno)) << "the document abandoned";
    EXPECT_TRUE(messaggi.texts().isEmpty()) << messaggi.texts().join('|').toStdString();

    useFromMenu<TFACQ_SPESE>(forms, AZIONE_SPESA, [&](TFACQ_SPESE& f) {
        testata(forms, f);
        // Changes the registration date alone; the supplier's document keeps its 2024 date. The
        // document still goes to 2031, as the register read below shows.
        replaceText(f.DATDOC, QStringLiteral("15/03/2031"));
        replaceText(f.NUMDOC, QStringLiteral("1"));
        scriviRighe({voce(1, "LUCE", 1, 100)});
        f.CPAGAMENTO->setChecked(false);
        conferma(f);
        EXPECT_FALSE(f.isVisible()) << messaggi.texts().join('|').toStdString();
    });
    // The save must make the year's full set of folders, not just the one that holds this
    // register.
    for (const QString& cartella : CARTELLE_ANNO())
        EXPECT_TRUE(folderExists(joinPath(anno, cartella))) << cartella.toStdString();
    const auto registrati = files::readRecords<REC_DOCUMENTO>(registro(2031));
    ASSERT_EQ(registrati.size(), 1u);
    EXPECT_EQ(registrati[0].NUMERO, 1);
}

TEST_F(Spese, AModificationOffersNoRecallAndKeepsItsId)
{
    registraParcella();
    const auto prima = files::readRecords<REC_DOCUMENTO>(registro());
    ASSERT_EQ(prima.size(), 1u);
    // Needed again because registraParcella destroyed the forms.
    REGISTRA_FORMS_PURCHASES();
    modifica(forms, prima[0].ID, [&](TFACQ_SPESE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Costi e spese senza carico merci"));
        EXPECT_FALSE(f.BRICORSIVE->isEnabled());
        EXPECT_FALSE(f.RICHIAMO->BRFE->isEnabled());
        EXPECT_EQ(f.INTERI1->itemIndex(), PARCELLA);
        EXPECT_EQ(f.SCONTA3->text(), QStringLiteral("200,00"));
        replaceText(f.NUMSTR, QStringLiteral("F-1BIS"));
        f.CPAGAMENTO->setChecked(false);
        conferma(f);
        EXPECT_FALSE(f.isVisible()) << messaggi.texts().join(QLatin1Char('|')).toStdString();
    });
    const auto dopo = files::readRecords<REC_DOCUMENTO>(registro());
    ASSERT_EQ(dopo.size(), 1u);
    // A modified document keeps its id, unlike a recurring-expense template, which takes a new one
    // each time it is saved again.
    EXPECT_EQ(dopo[0].ID, prima[0].ID);
    EXPECT_EQ(dopo[0].RIFERIMENTO.text().trimmed(), QStringLiteral("F-1BIS"));
    EXPECT_EQ(pagamentiAperti, 0);
}

TEST_F(Spese, AFailingWriteAtAnyStepOfAModificationLeavesEveryFileAsItWas)
{
    // The starting state is one registered document. The register was empty, so its id is 1, the
    // one that modifica picks below.
    const auto seme = [] {
        semina();
        REGISTRA_FORMS_PURCHASES();
        registraParcella();
    };
    expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
        REGISTRA_FORMS_PURCHASES();
        int passi = 0;
        DialogScript script;
        // An attempt that goes through opens the payment form once, so the count must start again
        // from zero for the next one.
        pagamentiAperti = 0;
        modifica(script, 1, [&](TFACQ_SPESE& f) {
            replaceText(f.NUMSTR, QStringLiteral("F-1BIS"));
            f.CPAGAMENTO->setChecked(true);
            // The page is turned before the counting starts, so that just the steps of the
            // confirmation are counted.
            f.PCBOLLA->setCurrentWidget(f.TabSheet3);
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            if (f.isVisible()) {
                // failed: the form and its data stay, no payment is asked for
                EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("F-1BIS"));
                EXPECT_EQ(f.INTERI1->itemIndex(), PARCELLA);
                EXPECT_EQ(pagamentiAperti, 0);
                // A failed save leaves the form open; closing it here lets the attempt end and
                // return its number of steps.
                f.reject();
            }
        });
        ui::destroyForms();
        return passi;
    });
}

// A received invoice recalled into a cost document brings no lines: confirmed
// with none it is refused and its file waits on; with lines that differ from
// its VAT summary the summary page says so with both figures; with the lines
// the invoice makes it is registered and the file leaves the waiting folder.
TEST_F(Spese, ARecalledInvoiceIsRegisteredOnlyWithItsLinesAndTheSummaryComparesThem)
{
    // MALTERIA gets the VAT number that also appears in the invoice's file name. The recall is
    // expected to choose it as supplier, and no supplier is picked by hand.
    files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(MALTERIA, "MALTERIA BIRRA ALPINA", [](REC_DITTA& d) {
                                              d.PARIVA = "01234567890";
                                          }),
                                          ditta(LUPPOLI, "LUPPOLI DEL PIAVE")});
    const QString attesa = joinPath(CARTELLA_BASE, QStringLiteral("SDI_DA_REGISTRARE"));
    files::ensureFolderTree(attesa);
    files::ensureFolderTree(joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD")));
    const QString file = joinPath(attesa, QStringLiteral("IT01234567890_SP001.xml"));
    writeBytesFile(file, testoFatturaRicevuta({}));
    messaggi.allowUnscripted();
    bool chiusa = false;
    QString riepilogo;
    forms.then<TFACQ_SPESE>([&](TFACQ_SPESE& f) {
        activate(f);
        replaceText(f.DATDOC, QStringLiteral("31/03/2024"));
        replaceText(f.NUMDOC, QStringLiteral("1"));
        forms.then<TFLISTVIEW>(pickRecord(1));
        click(f.RICHIAMO->BRFE);
        EXPECT_EQ(f.ID_CLIENTE, MALTERIA);
        // The recall brought no lines, so this confirmation is refused with the message checked at
        // the end, and the form stays on the summary page.
        conferma(f);
        EXPECT_TRUE(f.isVisible()) << "no line: refused";
        // Two at 9 make 18,00, with 3,96 of VAT at 22%, against the invoice's 20,00 and 4,40.
        scriviRighe({voce(1, "LUCE", 2, 9)});
        // The summary page is already the current one, and choosing it again would change nothing.
        // Going back to the first page makes the summary be built anew from the lines just
        // written.
        f.PCBOLLA->setCurrentWidget(f.TabSheet1);
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        riepilogo = f.RIEPILOGO->toPlainText();
        EXPECT_TRUE(riepilogo.contains(QStringLiteral(
            "ATTENZIONE: il documento non corrisponde al riepilogo IVA della fattura elettronica:\n"
            "   Aliquota 22,00%: righe 18,00 + IVA 3,96, fattura 20,00 + IVA 4,40")))
            << riepilogo.toStdString();
        // Two at 10 make 20,00 with 4,40 of VAT, the same as the invoice, so the warning must
        // disappear.
        scriviRighe({voce(1, "LUCE", 2, 10)});
        f.PCBOLLA->setCurrentWidget(f.TabSheet1);
        f.PCBOLLA->setCurrentWidget(f.TabSheet3);
        EXPECT_FALSE(f.RIEPILOGO->toPlainText().contains(QStringLiteral("ATTENZIONE")));
        click(f.BCONF);
        chiusa = !f.isVisible();
    });
    ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_SPESA));
    EXPECT_TRUE(chiusa);
    EXPECT_TRUE(messaggi.texts().contains(
        QStringLiteral("Il documento non ha righe o il suo totale è zero, mentre la fattura elettronica richiamata "
                       "n. FT-7 del 10/03/2024 ne ha: inserisci le righe prima di confermare.")))
        << messaggi.texts().join('|').toStdString();
    const auto registrati = files::readRecords<REC_DOCUMENTO>(registro());
    ASSERT_EQ(registrati.size(), 1u);
    // No test step types this number: it comes from the recalled invoice.
    EXPECT_EQ(registrati[0].RIFERIMENTO.text().trimmed(), QStringLiteral("FT-7"));
    EXPECT_FALSE(files::fileExists(file));
    EXPECT_TRUE(files::fileExists(joinPath(joinPath(CARTELLA_BASE, QStringLiteral("SDI_REGISTRATE")),
                                           QStringLiteral("IT01234567890_SP001.xml"))));
}
