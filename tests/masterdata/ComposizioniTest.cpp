// The packs: the units of each component typed into the grid, the composition
// <id>KIT.CDF beside the default line, the checks of a confirmation, a modified
// pack under the id it keeps, and a save that fails at any write step.

#include "masterdata/UTAB_COMPOSIZIONI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"

#include <QLabel>

#include <functional>

namespace {

// The description is derived from the code, so the grid's text can be foretold: B2 becomes
// "B2***B2 IN BOTTIGLIA". The units go into QUANTITA, which matters for the rows of a composition
// and stays 0 for an article.
REC_ARTICOLO componente(std::int32_t id, const char* codice, std::int32_t classe, double unita = 0)
{
    return articolo(id, codice, [&](REC_ARTICOLO& r) {
        r.TIPO_ARTICOLO = classe;
        r.DESCRIZIONE = QString::fromLatin1(codice) + QStringLiteral(" IN BOTTIGLIA");
        r.QUANTITA = unita;
    });
}

// The constructor writes a complete set of files for each test, and the helpers drive the editor
// through its two ways in: daAltroForm for an opening by another form, usa or dalMenu for one from
// the menu. The difference shows on saving: the first closes the form, the second empties it.
class Composizioni : public EditoriTabelle {
protected:
    // Two candidates A1 (class 2) and B2 (class 5), a raw material, and the pack
    // P1 of 6 A1 and of a component no longer in the article file, with its
    // barcode, VAT code and sales account.
    Composizioni()
    {
        // The prefix from which new barcodes are built. P1 below holds item reference 00004, so
        // the next proposal is 801234500005.
        files::writeRecords(datiGen(QStringLiteral("TIMBRO.DAT")),
                            std::vector<REC_SEDE>{sede(1, "BIRRIFICIO", [](REC_SEDE& s) { s.LISEAN = "8012345"; })});
        scriviRighe(QStringLiteral("ALIQIVA.TAB"), {tabella(1, "22", "IVA 22%", {}, {22})});
        scriviRighe(QStringLiteral("CAT_RICAVI.TAB"), {tabella(1, "VENDITA BIRRA", {}, {}, {501.0002})});
        // Written in code order with ids 1 to 4, so a new pack gets id 5. MALTO, of class 0, and
        // P1, of class 6, are there to be kept out of the grid, which lists A1 and B2.
        files::writeRecords(FILE_CODIFICHE(),
                            std::vector<REC_ARTICOLO>{componente(1, "A1", 2), componente(2, "B2", 5),
                                                      componente(3, "MALTO", 0),
                                                      articolo(4, "P1", [](REC_ARTICOLO& r) {
                                                          r.TIPO_ARTICOLO = 6;
                                                          r.DESCRIZIONE = "SEI CHIARE";
                                                          r.EAN13 = EAN13_COMPLETO(QStringLiteral("801234500004"));
                                                      })});
        files::writeRecords(FILE_DESCRIZIONE(4), std::vector<REC_DETTAGLIO>{dettaglio(4, "P1", 0, [](REC_DETTAGLIO& d) {
                                                     d.TIPO_ARTICOLO = 6;
                                                     d.DESCRIZIONE = "SEI CHIARE";
                                                     d.EAN13 = EAN13_COMPLETO(QStringLiteral("801234500004"));
                                                     d.UNITA_MISURA = "NR";
                                                     d.CODICE_IVA = "22";
                                                     d.CONTO_VENDITE = 501.0002;
                                                 })});
        // Component 9 has no record in the article file. Loading P1 has to cope with it, and a new
        // save of the pack drops it.
        files::writeRecords(FILE_COMPOSIZIONE(4),
                            std::vector<REC_ARTICOLO>{componente(1, "A1", 2, 6), componente(9, "VECCHIO", 2, 3)});
    }

    // The pack editor opened as another form opens it: DA_MENU 0, ARTICOLO_NUOVO.ID 0.
    void daAltroForm(const std::function<void(TFTAB_COMPOSIZIONI&)>& utente)
    {
        // The handler holds utente by reference; that works because the form opens and closes
        // within MOSTRA_FORM, before this function returns.
        forms.then<TFTAB_COMPOSIZIONI>([&](TFTAB_COMPOSIZIONI& f) {
            activate(f);
            utente(f);
            // A pack that was saved has closed the form already. In the other cases Abbandona ends
            // it, so a test can stop halfway through the typing.
            if (f.isVisible())
                click(f.BABBANDONA);
        });
        DA_MENU = false;
        MODO_SCELTA = 6;
        // Cleared before each opening, so a value other than 0 afterwards is the id of a pack
        // saved in this one.
        ARTICOLO_NUOVO.ID = 0;
        MOSTRA_FORM(QStringLiteral("FTAB_COMPOSIZIONI"));
    }

    // Types the units of the grid's rows, from row 1; Enter after each.
    static void unita(TFTAB_COMPOSIZIONI& f, const QStringList& righe)
    {
        // Column 1 holds the units and row 0 the titles, so this is the first component's cell.
        // The grid is addressed as column, row throughout.
        clickCell(*f.STGRID, 1, 1);
        // An empty text types nothing and just lets Enter move on, which is how a test skips a
        // row: {"", "3"} gives B2 its units and leaves A1 alone.
        for (const QString& testo : righe) {
            typeKeys(f, testo);
            pressEnter(f);
        }
    }

    // A new pack P2 as far as the grid: code, description, VAT code.
    static void nuovoPacco(TFTAB_COMPOSIZIONI& f)
    {
        // Leaving the code field is what brings up the proposed barcode, so the code has to go
        // first. The VAT field is reached by focus, without depending on how many fields lie
        // between.
        scriviEAvanti(f, QStringLiteral("P2"));
        scriviEAvanti(f, QStringLiteral("DUE BIONDE"));
        f.ALIIVA->setFocus();
        typeText(f.ALIIVA, QStringLiteral("22"));
    }

    static std::vector<REC_ARTICOLO> composizione(std::int32_t id)
    {
        return files::readRecords<REC_ARTICOLO>(FILE_COMPOSIZIONE(id));
    }
};

TEST_F(Composizioni, OpenedByAnotherFormItSavesOnePackWithItsComponentsAndHandsItBack)
{
    daAltroForm([](TFTAB_COMPOSIZIONI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Composizioni di unità di birra finita"));
        EXPECT_EQ(f.STGRID->rowCount(), 3) << "the titles, A1 and B2";
        EXPECT_EQ(f.STGRID->cell(0, 2), QStringLiteral("B2***B2 IN BOTTIGLIA"));
        EXPECT_EQ(f.UNIMIS->text(), QStringLiteral("NR"));
        EXPECT_EQ(f.PNCNVN->text(), QStringLiteral("501,0002")) << "the account of the first pack";
        nuovoPacco(f);
        EXPECT_EQ(f.CEAN13->text(), QStringLiteral("801234500005"));
        // 6,456 is stored as 6.46, rounded to two decimals. The empty second row stands for B2;
        // the Enter after it leaves the last row of the grid and lands on BCONF.
        unita(f, {QStringLiteral("6,456"), QString()});
        EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible()) << "closed after one save";
    });
    EXPECT_EQ(ARTICOLO_NUOVO.ID, 5);
    EXPECT_EQ(ARTICOLO_NUOVO.CODICE.text(), QStringLiteral("P2").leftJustified(20));

    const auto articoli = files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE());
    ASSERT_EQ(articoli.size(), 5u);
    // P2 sorts after P1, so it is the fifth record, at index 4.
    const REC_ARTICOLO& pacco = articoli[4];
    EXPECT_EQ(pacco.ID, 5);
    EXPECT_EQ(pacco.TIPO_ARTICOLO, 6);
    EXPECT_EQ(pacco.TIPO_MOVIMENTO, 0);
    EXPECT_EQ(pacco.EAN13.text(), EAN13_COMPLETO(QStringLiteral("801234500005")));

    const auto componenti = composizione(5);
    ASSERT_EQ(componenti.size(), 1u) << "B2, of no units, is left out";
    EXPECT_EQ(componenti[0].ID, 1);
    EXPECT_EQ(componenti[0].CODICE.text().trimmed(), QStringLiteral("A1"));
    EXPECT_EQ(componenti[0].QUANTITA, 6.46);

    const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_DESCRIZIONE(5));
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].ID, 5);
    EXPECT_EQ(righe[0].TIPO_ARTICOLO, 6);
    EXPECT_EQ(righe[0].CODICE_IVA.text().trimmed(), QStringLiteral("22"));
    EXPECT_EQ(righe[0].ALIQUOTA_IVA, 22);
    EXPECT_EQ(righe[0].CONTO_VENDITE, 501.0002);
    EXPECT_EQ(righe[0].EAN13.text(), pacco.EAN13.text());

    // The second opening types a pack and leaves without confirming; nothing may be handed back,
    // although the first opening had handed back id 5.
    daAltroForm([](TFTAB_COMPOSIZIONI& f) { nuovoPacco(f); });
    EXPECT_EQ(ARTICOLO_NUOVO.ID, 0) << "left with Abbandona";
}

TEST_F(Composizioni, NoUnitsAtAllOrABarcodeOfAnotherArticleSaveNothing)
{
    // A null barcode means that the proposed one is kept and no units are typed. The second case
    // needs units, or the save would stop at the missing quantity before it came to the barcode.
    const struct {
        const char* nome;
        const char* barcode;
        const char* messaggio;
    } casi[] = {
        {"no units", nullptr, "Nessuna quantità indicata"},
        {"P1's barcode", "801234500004", "Codice a barre già attribuito a: P1 SEI CHIARE"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto prima = folderSnapshot(CARTELLA_DATI_GEN);
        // A script for each case, so the list compared below holds the messages of that case
        // alone.
        MessageScript avvisi;
        avvisi.answer(ui::Button::Ok);
        daAltroForm([&](TFTAB_COMPOSIZIONI& f) {
            nuovoPacco(f);
            if (caso.barcode) {
                unita(f, {QStringLiteral("1")});
                f.CEAN13->setFocus();
                // The proposal is selected first so that typing replaces it; otherwise the new
                // digits would be added to the twelve already there.
                f.CEAN13->selectAll();
                typeText(f.CEAN13, QString::fromLatin1(caso.barcode));
            }
            click(f.BCONF);
            EXPECT_TRUE(f.isVisible());
        });
        EXPECT_EQ(testiMessaggi(avvisi), QStringList{QString::fromUtf8(caso.messaggio)});
        EXPECT_EQ(folderSnapshot(CARTELLA_DATI_GEN), prima);
        EXPECT_EQ(ARTICOLO_NUOVO.ID, 0);
    }
}

// P1's composition named a component that is no longer an article: it is left
// out of the grid, and out of the composition saved again.
TEST_F(Composizioni, AModifiedPackKeepsItsIdAndItsOwnUnits)
{
    usa<TFTAB_COMPOSIZIONI>(35, [](TFTAB_COMPOSIZIONI& f) {
        // Loading must overwrite what was typed: 5 becomes the pack's own 6, and the 7 beside B2
        // is cleared because P1 does not contain B2. Units left over would end up in the saved
        // composition.
        unita(f, {QStringLiteral("5"), QStringLiteral("7")}); // typed before the pack is loaded
        f.CODICE->setFocus();
        scriviEAvanti(f, QStringLiteral("P1"));
        EXPECT_TRUE(f.modifica());
        EXPECT_TRUE(f.LMODCANC->isVisible());
        EXPECT_EQ(f.STGRID->cell(1, 1), QStringLiteral("6"));
        EXPECT_EQ(f.STGRID->cell(1, 2), QString());
        EXPECT_EQ(f.CEAN13->text(), QStringLiteral("801234500004"));
        EXPECT_EQ(f.DALIIVA->text(), QStringLiteral("IVA 22%"));
        EXPECT_EQ(f.DPNCNVN->text(), QStringLiteral("VENDITA BIRRA"));
        unita(f, {QStringLiteral("6"), QStringLiteral("12")});
        click(f.BCONF);
        EXPECT_FALSE(f.modifica()) << "emptied for the next pack";
    });
    const auto articoli = files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE());
    // Still four articles: the record was replaced under id 4, not added a second time.
    ASSERT_EQ(articoli.size(), 4u);
    EXPECT_EQ(articoli[3].ID, 4);
    EXPECT_EQ(articoli[3].CODICE.text().trimmed(), QStringLiteral("P1"));
    const auto componenti = composizione(4);
    // A1 and B2 with the units typed last, 6 and 12. The former component VECCHIO is gone, and B2,
    // which the old composition lacked, has been added.
    ASSERT_EQ(componenti.size(), 2u);
    EXPECT_EQ(componenti[0].CODICE.text().trimmed(), QStringLiteral("A1"));
    EXPECT_EQ(componenti[0].QUANTITA, 6);
    EXPECT_EQ(componenti[1].CODICE.text().trimmed(), QStringLiteral("B2"));
    EXPECT_EQ(componenti[1].QUANTITA, 12);
}

// Packs are found by code: P1 cannot take the code of P0, and nothing is written.
TEST_F(Composizioni, APackRecodedToTheCodeOfAnotherIsRefused)
{
    auto articoli = files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE());
    // Index 3 lies between MALTO and P1, which keeps the file in code order. The snapshot is taken
    // after this write, so P0 belongs to the state that has to stay unchanged.
    articoli.insert(articoli.begin() + 3, articolo(5, "P0", [](REC_ARTICOLO& r) { r.TIPO_ARTICOLO = 6; }));
    files::writeRecords(FILE_CODIFICHE(), articoli);
    const auto prima = folderSnapshot(CARTELLA_DATI_GEN);
    messaggi.answer(ui::Button::Ok);
    usa<TFTAB_COMPOSIZIONI>(35, [](TFTAB_COMPOSIZIONI& f) {
        scriviEAvanti(f, QStringLiteral("P1"));
        f.CODICE->setFocus();
        f.CODICE->selectAll();
        typeText(f.CODICE, QStringLiteral("P0"));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
    });
    EXPECT_EQ(testiMessaggi(messaggi), QStringList{QStringLiteral("CODICE già inserito")});
    EXPECT_EQ(folderSnapshot(CARTELLA_DATI_GEN), prima);
}

// A copy takes the header of P1 but not its units; the sales account stays from
// one pack to the next.
TEST_F(Composizioni, ACopyTakesTheHeaderButNotTheComposition)
{
    forms.then<TFTAB_COMPOSIZIONI>([](TFTAB_COMPOSIZIONI& f) {
        activate(f);
        // Typed before copying to show the contrast with loading a pack: here the 3 beside B2
        // survives, and the 6 units of A1 in P1 are not brought over.
        unita(f, {QString(), QStringLiteral("3")});
        click(f.BCOPIA);
        // The copy is a new pack, not a modification of P1: the code is empty, and the save below
        // goes to id 5.
        EXPECT_FALSE(f.modifica());
        EXPECT_EQ(f.CODICE->text(), QString());
        EXPECT_EQ(f.DESCOD->text(), QStringLiteral("SEI CHIARE"));
        EXPECT_EQ(f.ALIIVA->text(), QStringLiteral("22"));
        EXPECT_EQ(f.STGRID->cell(1, 1), QString());
        EXPECT_EQ(f.STGRID->cell(1, 2), QStringLiteral("3"));
        scriviEAvanti(f, QStringLiteral("P3"));
        EXPECT_EQ(f.CEAN13->text(), QStringLiteral("801234500005")) << "a barcode of its own";
        click(f.BCONF);
        EXPECT_EQ(f.PNCNVN->text(), QStringLiteral("501,0002"));
        click(f.BABBANDONA);
    });
    // The list opens while the editor's handler is still running, at the click on BCOPIA, so its
    // step is queued second. It picks record 4, which is P1. Both steps must be queued before
    // dalMenu opens the editor.
    forms.then<TFLISTVIEW>(pickRecord(4));
    dalMenu(35);
    const auto componenti = composizione(5);
    ASSERT_EQ(componenti.size(), 1u);
    EXPECT_EQ(componenti[0].CODICE.text().trimmed(), QStringLiteral("B2"));
    EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(FILE_DESCRIZIONE(5)).at(0).DESCRIZIONE.text().trimmed(),
              QStringLiteral("SEI CHIARE"));
}

TEST_F(Composizioni, ADeletedPackLeavesItsCompositionAndDefaultLineEmpty)
{
    usa<TFTAB_COMPOSIZIONI>(35, [](TFTAB_COMPOSIZIONI& f) {
        scriviEAvanti(f, QStringLiteral("P1"));
        click(f.BCANCELLA);
        EXPECT_FALSE(f.modifica());
    });
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE()).size(), 3u);
    // The size alone would not show that the file is still there, so its existence is checked too:
    // deletion empties the composition and keeps the file.
    EXPECT_TRUE(files::fileExists(FILE_COMPOSIZIONE(4)));
    EXPECT_EQ(files::fileSize(FILE_COMPOSIZIONE(4)), 0);
    EXPECT_EQ(files::fileSize(FILE_DESCRIZIONE(4)), 0);
}

// Modifying P1 deletes and inserts its record and rewrites its default line and
// its composition: a write that fails at any step leaves every file as it was.
TEST_F(Composizioni, ASaveThatFailsAtAnyWriteStepLeavesEveryFileAsItWas)
{
    // Returns the number of write steps taken by the click. The counter is reset after the typing
    // and before primaDelClic, so that step 1 belongs to the save and a planned failure is not
    // erased. The reset after the click comes before daAltroForm leaves a form that is still open.
    const auto salva = [this](const std::function<void()>& primaDelClic) {
        int passi = 0;
        daAltroForm([&](TFTAB_COMPOSIZIONI& f) {
            scriviEAvanti(f, QStringLiteral("P1"));
            f.DESCOD->setFocus();
            f.DESCOD->selectAll();
            typeText(f.DESCOD, QStringLiteral("SEI CHIARE E DUE BIONDE"));
            unita(f, {QStringLiteral("6"), QStringLiteral("2")});
            files::FaultInjection::reset();
            primaDelClic();
            click(f.BCONF);
            passi = files::FaultInjection::stepsSoFar();
            files::FaultInjection::reset();
        });
        return passi;
    };
    const auto dati = [] { return folderSnapshot(CARTELLA_DATI_GEN); };
    // Taken before the first save. That run succeeds and changes P1, so this copy is what each
    // round of the loop goes back to.
    const auto iniziale = dati();
    int passi = 0;
    {
        const auto prima = dati();
        passi = salva([] {});
        ASSERT_NE(dati(), prima);
        ASSERT_EQ(composizione(4).size(), 2u);
    }
    // At least one step for each of the three files involved: the articles, the default line and
    // the composition. A lower count would leave some partial save untried.
    ASSERT_GE(passi, 3);
    for (int passo = 1; passo <= passi; ++passo) {
        SCOPED_TRACE(passo);
        // Puts back the bytes of the files in the first snapshot, as all rounds share the
        // fixture's folder. It removes no file; the modified pack keeps id 4, so its files are
        // ones the snapshot already has.
        for (const auto& [file, byte] : iniziale)
            writeBytesFile(file, byte);
        const auto prima = dati();
        MessageScript errori;
        errori.answer(ui::Button::Ok);
        salva([passo] { files::FaultInjection::failAtStep(passo); });
        // Exactly one error for each failed save, the files as before, and no id handed back to
        // the opener, which would otherwise take the pack for saved.
        EXPECT_EQ(errori.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_EQ(dati(), prima);
        EXPECT_EQ(ARTICOLO_NUOVO.ID, 0);
    }
}

} // namespace
