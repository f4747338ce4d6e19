// The article editor and the class chooser: the code check, the barcode proposal,
// the validation and what a save writes (the article in code order under the id it
// keeps, its default line <id>DSC.CDF), the stock that keeps a code from changing, the
// openers that read the saved article back, and a save that fails at any write step.

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO.h"
#include "masterdata/UFORMS_MASTERDATA.h"
#include "masterdata/UTAB_CODIFICHE.h"
#include "masterdata/UTAB_MENU_CODIFICHE.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include <map>

namespace {

namespace voce_articoli {
// These two numbers are the ends of the range that the layout tests walk with ++azione, from 29 to
// 34 inclusive, which gives six article classes. A class entry added outside that range would not
// be visited by those loops.
constexpr int MATERIE_PRIME = 29;
constexpr int BIRRA_PROPRIA = 34;
} // namespace voce_articoli

// The class goes into TIPO_ARTICOLO and the barcode into EAN13 exactly as given, so a caller has
// to pass all 13 digits, check digit included. Without the last argument the barcode is set to an
// empty text.
REC_ARTICOLO codifica(std::int32_t id, const char* codice, std::int32_t classe, const char* ean13 = "")
{
    return articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& a) {
        a.TIPO_ARTICOLO = classe;
        a.EAN13.setText(QString::fromLatin1(ean13));
    });
}

// A company with the GS1 prefix 8012345; a VAT rate, a sales and a purchase
// account, two beer types; the raw materials LUPPOLO (1) and MALTO (3), and the
// beer BIONDA (2), whose barcode holds the item reference 12.
void semina()
{
    // Must run once a data folder is in place and before an editor opens. The company header comes
    // first here, and its prefix is what the barcode field shows when a new article is started.
    REC_SEDE intestazione = dati::INTESTAZIONE_VUOTA();
    intestazione.LISEAN.setText(QStringLiteral("8012345"));
    dati::SALVA_INTESTAZIONE(intestazione, std::nullopt);
    scriviRighe(QStringLiteral("ALIQIVA.TAB"), {tabella(1, "22", "Aliquota ordinaria", {}, {22})});
    scriviRighe(QStringLiteral("CAT_RICAVI.TAB"), {tabella(1, "VENDITE BIRRA", {}, {}, {410.1})});
    scriviRighe(QStringLiteral("CAT_COSTI.TAB"), {tabella(1, "ACQUISTI MATERIE", {}, {}, {310.2})});
    semineTipiBirra();
    // The records are written in code order, BIONDA, LUPPOLO, MALTO, so their ids run 2, 1, 3.
    // Tests pick articles by position and rely on this: codifiche()[1] is LUPPOLO with id 1. The
    // ids 1 to 3 are taken, which is why a new article is expected under 4.
    files::writeRecords(datiGen(QStringLiteral("CODIFICHE.TAB")),
                        std::vector<REC_ARTICOLO>{codifica(2, "BIONDA", TIPO_ARTICOLO::BF, "8012345000124"),
                                                  codifica(1, "LUPPOLO", TIPO_ARTICOLO::MP),
                                                  codifica(3, "MALTO", TIPO_ARTICOLO::MP)});
    for (std::int32_t id : {1, 2, 3})
        files::writeRecords(datiGen(QStringLiteral("%1DSC.CDF").arg(id)),
                            std::vector<REC_DETTAGLIO>{dettaglio(id, {}, 0, [](REC_DETTAGLIO& d) {
                                d.CODICE_IVA.setText(QStringLiteral("22"));
                                // The raw materials get a volume too, although their class has no
                                // such field. The test that modifies LUPPOLO can therefore see the
                                // 0.33 turn into 0 on saving.
                                d.VOLUME = 0.33;
                            })});
}

// Returns the records in file order without sorting them, so that a comparison with a list of
// codes also checks the order in which the save wrote them.
std::vector<REC_ARTICOLO> codifiche()
{
    return files::readRecords<REC_ARTICOLO>(datiGen(QStringLiteral("CODIFICHE.TAB")));
}

std::vector<REC_DETTAGLIO> rigaPredefinita(std::int32_t id)
{
    return files::readRecords<REC_DETTAGLIO>(datiGen(QStringLiteral("%1DSC.CDF").arg(id)));
}

// Codes are stored padded with blanks to 20 characters; trimming lets the tests compare them with
// plain literals. The order of the input is kept.
QStringList codici(const std::vector<REC_ARTICOLO>& articoli)
{
    QStringList out;
    for (const REC_ARTICOLO& a : articoli)
        out << a.CODICE.text().trimmed();
    return out;
}

// GoogleTest builds a new fixture for each test, so the seeded files are written afresh and no
// test sees the articles saved by another. The seeding runs in the constructor, after the base
// class has been constructed.
class Codifiche : public EditoriTabelle {
protected:
    Codifiche() { semina(); }

    void editore(int azione, const std::function<void(TFTAB_CODIFICHE&)>& utente)
    {
        usa<TFTAB_CODIFICHE>(azione, utente);
    }
};

TEST_F(Codifiche, ANewBeerUnitTakesTheNextBarcodeNeedsItsVolumeAndIsSavedInCodeOrderWithItsDefaultLine)
{
    messaggi.answer(ui::Button::Ok);
    // Kept to show that the refused confirmation writes nothing: the bytes are compared again
    // after the first click on BCONF, while the volume is still missing.
    const QByteArray prima = readBytes(datiGen(QStringLiteral("CODIFICHE.TAB")));
    editore(voce_articoli::BIRRA_PROPRIA, [&](TFTAB_CODIFICHE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Unità di birra finita di produzione propria"));
        EXPECT_EQ(f.CEAN13->text(), QStringLiteral("8012345"));
        EXPECT_FALSE(f.PNCNAC->isVisible());
        // Typed in lower case on purpose: the saved code is expected as AMBRATA, so the conversion
        // to capitals is covered as well.
        scrivi(f.CODICE, QStringLiteral("ambrata"));
        pressEnter(f);
        // Twelve digits without the check digit: the prefix 8012345 followed by a five-digit item
        // reference. BIONDA holds 00012, so the proposal is 00013. The check digit is added on the
        // way to the file, as the comparison with EAN13_COMPLETO below shows.
        EXPECT_EQ(f.CEAN13->text(), QStringLiteral("801234500013"));
        scrivi(f.DESCOD, QStringLiteral("Ambrata 33 cl"));
        scrivi(f.RICETT, QStringLiteral("ALE"));
        scrivi(f.ALIIVA, QStringLiteral("22"));
        EXPECT_EQ(f.GRAPLA->text(), QStringLiteral("12,5")) << "an accepted beer type fills its degrees";
        EXPECT_EQ(f.GRAALC->text(), QStringLiteral("4,8"));
        scrivi(f.PNCNVN, QStringLiteral("410,1"));
        // The first confirmation lacks just the volume. It must show one message, put the focus on
        // VOLUME and leave the article file alone; the second one, after 0,33 is typed, saves.
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("VOLUME"));
        EXPECT_EQ(readBytes(datiGen(QStringLiteral("CODIFICHE.TAB"))), prima);
        typeText(f.VOLUME, QStringLiteral("0,33"));
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.CODICE->text(), QString()) << "emptied for the next article";
    });
    EXPECT_EQ(testiMessaggi(messaggi), QStringList{QStringLiteral("Volume unitario obbligatorio")});

    const auto articoli = codifiche();
    EXPECT_EQ(codici(articoli), (QStringList{"AMBRATA", "BIONDA", "LUPPOLO", "MALTO"}));
    const REC_ARTICOLO& a = articoli[0];
    EXPECT_EQ(a.ID, 4);
    EXPECT_EQ(a.TIPO_ARTICOLO, TIPO_ARTICOLO::BF);
    EXPECT_EQ(a.TIPO_MOVIMENTO, 0);
    EXPECT_EQ(a.EAN13.text(), EAN13_COMPLETO(QStringLiteral("801234500013")));
    EXPECT_EQ(a.TIPO_BIRRA.text().trimmed(), QStringLiteral("ALE"));

    // Pins the size on disk: the file holds a single record, so a REC_DETTAGLIO takes 976 bytes. A
    // change to the record's layout shows up here before it makes existing files unreadable.
    EXPECT_EQ(readBytes(datiGen(QStringLiteral("4DSC.CDF"))).size(), 976);
    const auto righe = rigaPredefinita(4);
    ASSERT_EQ(righe.size(), 1u);
    const REC_DETTAGLIO& d = righe[0];
    EXPECT_EQ(d.ID, 4);
    EXPECT_EQ(d.TIPO_ARTICOLO, TIPO_ARTICOLO::BF);
    EXPECT_EQ(d.ALIQUOTA_IVA, 22.0);
    EXPECT_EQ(d.VOLUME, 0.33);
    EXPECT_EQ(d.GRADO_PLATO, 12.5);
    EXPECT_EQ(d.GRADO_ALCOLICO, 4.8);
    EXPECT_EQ(d.CONTO_VENDITE, 410.1);
    EXPECT_EQ(d.CONTO_ACQUISTI, 0.0);
    EXPECT_EQ(d.PERC_DEDUCIBILE, 100.0) << "the purchase fields are read though hidden";
    // The raw bytes are compared, not the trimmed text, so the padding counts: 7 letters and 13
    // blanks make the 20 bytes of the field.
    EXPECT_EQ(d.CODICE.bytes(), std::string_view("AMBRATA             "));
    EXPECT_EQ(d.ORIGINE.text().trimmed(), QStringLiteral("ALE"));
    EXPECT_EQ(d.EAN13.bytes(), a.EAN13.bytes());
    EXPECT_EQ(d.CODICE_IVA.bytes(), std::string_view("22")) << "stored as typed";
}

// Every class's form, an article with the longest texts loaded, fits a screen of
// 1280 x 1024 with every button in reach.
TEST_F(Codifiche, EveryClassOfArticleFitsTheScreen)
{
    // The phrase has 38 characters with its final blank; seven copies make 266, cut to 250 so that
    // the description is loaded with a text of known length.
    const QString lungo = QStringLiteral("BIRRA CHIARA ARTIGIANALE NON FILTRATA ").repeated(7).left(250);
    for (int azione = voce_articoli::MATERIE_PRIME; azione <= voce_articoli::BIRRA_PROPRIA; ++azione) {
        editore(azione, [&](TFTAB_CODIFICHE& f) {
            SCOPED_TRACE(f.windowTitle().toStdString());
            typeText(f.DESCOD, lungo);
            // Set directly instead of by a click, so the step does not depend on the class showing
            // the group.
            f.CAUZIO->setItemIndex(1); // the returnable empty shows its row
            const QStringList fuori = buttonsOutOfReach(f);
            EXPECT_TRUE(fuori.isEmpty()) << fuori.join(u' ').toStdString();
            EXPECT_LE(f.width(), 1280);
            EXPECT_LE(f.height(), 1024);
        });
    }
}

// Every field a class shows is drawn with room to be seen and clicked (the
// volume an own beer requires among them), the returnable empty's too once
// "Vuoto a rendere" is chosen, whichever class the form showed before.
TEST_F(Codifiche, EveryFieldAClassShowsHasRoomOnScreen)
{
    // The first round opens the classes in rising order only. The second begins with class entry
    // 29 right after 34, a change of class the first round never makes, so a layout left behind by
    // the last form would be noticed.
    for (int giro = 0; giro < 2; ++giro) {
        for (int azione = voce_articoli::MATERIE_PRIME; azione <= voce_articoli::BIRRA_PROPRIA; ++azione) {
            editore(azione, [&](TFTAB_CODIFICHE& f) {
                SCOPED_TRACE(f.windowTitle().toStdString());
                EXPECT_EQ(fieldsWithoutRoom(f).join(u' ').toStdString(), "");
                // isVisibleTo asks whether the control would show if the form did, so it tells a
                // field hidden for this class from one that is merely not on screen yet.
                if (f.CAUZIO->isVisibleTo(&f)) {
                    chooseOption(*f.CAUZIO, 1);
                    // Inside a lambda a failed ASSERT leaves the lambda alone: the loops go on
                    // with the next class, but the steps below it, including the return to option
                    // 0, are skipped.
                    ASSERT_TRUE(f.PRODOG->isVisibleTo(&f));
                    EXPECT_EQ(fieldsWithoutRoom(f).join(u' ').toStdString(), "") << "Vuoto a rendere";
                    chooseOption(*f.CAUZIO, 0);
                }
            });
        }
    }
    editore(voce_articoli::BIRRA_PROPRIA, [&](TFTAB_CODIFICHE& f) {
        // The volume is measured directly as well, without fieldsWithoutRoom, because an own beer
        // cannot be saved while this field is empty.
        ASSERT_TRUE(f.VOLUME->isVisibleTo(&f));
        EXPECT_GT(f.VOLUME->height(), 0);
        EXPECT_GT(f.VOLUME->width(), 0);
    });
}

TEST_F(Codifiche, ACodeBelowZeroIsRefusedSilentlyAndOneOfAnotherClassWithItsMessage)
{
    messaggi.answer(ui::Button::Ok);
    struct Caso {
        const char* codice;
        const char* fuoco;
    };
    // The first character is compared with '0', which is 48 in ASCII: '+' is 43, '-' is 45 and a
    // blank is 32, so these three are refused. "0A" sits exactly on the limit and passes, which
    // moves the focus to DESCOD. LUPPOLO passes that test but belongs to the raw materials, not to
    // this editor's class.
    const Caso casi[] = {{"+A", "CODICE"}, {"-A", "CODICE"}, {" A", "CODICE"}, {"LUPPOLO", "CODICE"},
                         {"0A", "DESCOD"}};
    editore(voce_articoli::BIRRA_PROPRIA, [&](TFTAB_CODIFICHE& f) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.codice);
            scrivi(f.CODICE, QString::fromLatin1(c.codice));
            pressEnter(f);
            EXPECT_EQ(focusedControl(f), QString::fromLatin1(c.fuoco));
            EXPECT_FALSE(f.modifica());
        }
    });
    // One message for five codes: the three refused by their first character show none, and
    // neither does the accepted one.
    EXPECT_EQ(testiMessaggi(messaggi), QStringList{QStringLiteral("Codice già utilizzato")});
}

TEST_F(Codifiche, AModifiedArticleKeepsItsIdItsPercentagesAreBoundAndItCannotTakeAnotherArticlesCode)
{
    messaggi.answer(ui::Button::Ok);
    editore(voce_articoli::MATERIE_PRIME, [&](TFTAB_CODIFICHE& f) {
        scrivi(f.CODICE, QStringLiteral("LUPPOLO"));
        pressEnter(f);
        ASSERT_TRUE(f.modifica());
        EXPECT_TRUE(f.BCANCELLA1->isVisible());
        scrivi(f.DESCOD, QStringLiteral("Luppolo Cascade"));
        // 150 is over the limit and comes back as 100. With the whole amount deductible, the 10
        // typed into DETRAI is emptied, and the saved line holds 100 and 0.
        scrivi(f.DEDUCI, QStringLiteral("150"));
        scrivi(f.DETRAI, QStringLiteral("10"));
        EXPECT_FALSE(f.ELENCO->isChecked()) << "as the article was stored";
        click(f.ELENCO);
        // Moves the focus out of the entry fields before their texts are read, so that the
        // corrected values are there to be compared.
        f.BCONF->setFocus();
        EXPECT_EQ(f.DEDUCI->text(), QStringLiteral("100"));
        EXPECT_EQ(f.DETRAI->text(), QString());
        click(f.BCONF);
        EXPECT_FALSE(f.modifica());
    });
    const auto articoli = codifiche();
    EXPECT_EQ(codici(articoli), (QStringList{"BIONDA", "LUPPOLO", "MALTO"}));
    EXPECT_EQ(articoli[1].ID, 1);
    EXPECT_EQ(articoli[1].DESCRIZIONE.text().trimmed(), QStringLiteral("Luppolo Cascade"));
    EXPECT_EQ(articoli[1].TIPO_MOVIMENTO, 1);
    const auto riga = rigaPredefinita(1);
    // Exactly one line: the save replaces the default line of article 1 and does not add a second
    // one behind it.
    ASSERT_EQ(riga.size(), 1u);
    EXPECT_EQ(riga[0].PERC_DEDUCIBILE, 100.0);
    EXPECT_EQ(riga[0].PERC_DETRAIBILE, 0.0);
    EXPECT_EQ(riga[0].TIPO_DOC_ORIGINE, 1);
    EXPECT_EQ(riga[0].VOLUME, 0.0) << "a class without the field stores 0";

    const QByteArray dopo = readBytes(datiGen(QStringLiteral("CODIFICHE.TAB")));
    editore(voce_articoli::MATERIE_PRIME, [&](TFTAB_CODIFICHE& f) {
        scrivi(f.CODICE, QStringLiteral("LUPPOLO"));
        pressEnter(f);
        // No Enter follows the new code, so it is the check made on confirmation that has to
        // refuse MALTO. The file must keep the bytes it had after the first save.
        scrivi(f.CODICE, QStringLiteral("MALTO"));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
    });
    EXPECT_EQ(testiMessaggi(messaggi), QStringList{QStringLiteral("CODICE già inserito")});
    EXPECT_EQ(readBytes(datiGen(QStringLiteral("CODIFICHE.TAB"))), dopo);
}

TEST_F(Codifiche, AnArticleWithStockInTheMainWarehouseKeepsItsCodeOneWhoseLotsAreExhaustedCanBeDeleted)
{
    // The two cases differ in the last argument, the quantity: LUPPOLO has 5 in the main
    // warehouse, MALTO has a lot of 0 in warehouse 12. That second stock file is tied to the
    // MAGAZZINI.TAB row through INTER1, which carries the same 12.
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{articolo(1, "LUPPOLO", "L1", 0, 5)});
    files::writeRecords(datiGen(QStringLiteral("MAGAZZINI.TAB")),
                        std::vector<REC_DITTA>{ditta(1, "Cantina", [](REC_DITTA& d) { d.INTER1 = 12; })});
    files::writeRecords(FILE_GIACENZE(12), std::vector<REC_ARTICOLO>{articolo(1, "MALTO", "L2", 0, 0)});
    messaggi.answer(ui::Button::Ok);
    editore(voce_articoli::MATERIE_PRIME, [&](TFTAB_CODIFICHE& f) {
        scrivi(f.CODICE, QStringLiteral("LUPPOLO"));
        pressEnter(f);
        EXPECT_TRUE(f.modifica());
        EXPECT_TRUE(f.CODICE->isReadOnly());
        EXPECT_FALSE(f.BCANCELLA1->isVisible());
        click(f.BSVUOTA);
        // Emptying the form must also lift the read-only state that LUPPOLO's stock had put on the
        // code; otherwise MALTO could not be typed next.
        EXPECT_FALSE(f.CODICE->isReadOnly());
        scrivi(f.CODICE, QStringLiteral("MALTO"));
        pressEnter(f);
        ASSERT_TRUE(f.BCANCELLA1->isVisible());
        click(f.BCANCELLA1);
        EXPECT_FALSE(f.modifica());
    });
    EXPECT_EQ(testiMessaggi(messaggi), QStringList{QStringLiteral("Il codice è già utilizzato non può essere "
                                                                  "cancellato: giacenza nel magazzino MAGAZZINO "
                                                                  "PRINCIPALE")});
    EXPECT_EQ(codici(codifiche()), (QStringList{"BIONDA", "LUPPOLO"}));
    // Existence and content are checked separately, since deletion is expected to leave the file
    // of the default line in place with zero bytes, not to remove it.
    EXPECT_TRUE(QFile::exists(datiGen(QStringLiteral("3DSC.CDF"))));
    EXPECT_EQ(readBytes(datiGen(QStringLiteral("3DSC.CDF"))), QByteArray());
}

// As the editors of other folders open them: the chooser, or the editor itself
// with the class and DA_MENU 0; they read the saved article in ARTICOLO_NUOVO.
TEST_F(Codifiche, AnOpenerFindsTheSavedArticleInArticoloNuovoAndIdZeroAfterAbandoning)
{
    // The record is a global, so it is cleared first; an id found in it afterwards can only have
    // been put there by what follows.
    AZZERA_RECORD(ARTICOLO_NUOVO);
    // The two steps are queued in the order in which the forms open: the chooser, then the editor
    // it leads to. The option's index is the class value itself, which is why SV can be passed to
    // chooseOption and then be expected from classe().
    forms.then<TFTAB_MENU_CODIFICHE>([](TFTAB_MENU_CODIFICHE& m) {
            activate(m);
            EXPECT_EQ(m.RMENU->itemIndex(), -1);
            chooseOption(*m.RMENU, TIPO_ARTICOLO::SV);
        })
        .then<TFTAB_CODIFICHE>([](TFTAB_CODIFICHE& f) {
            activate(f);
            EXPECT_EQ(f.classe(), TIPO_ARTICOLO::SV);
            scrivi(f.CODICE, QStringLiteral("TRASPORTO"));
            scrivi(f.ALIIVA, QStringLiteral("22"));
            click(f.BCONF);
            EXPECT_FALSE(f.isVisible()) << "opened by another form, it closes after the save";
        });
    DA_MENU = true;
    MOSTRA_FORM(QStringLiteral("FTAB_MENU_CODIFICHE"));
    // The chooser was opened with the flag set, and it is expected cleared afterwards. This goes
    // with the editor closing after one save, where from the menu it stays open for the next
    // article.
    EXPECT_FALSE(DA_MENU);
    EXPECT_EQ(ARTICOLO_NUOVO.ID, 4);
    EXPECT_EQ(ARTICOLO_NUOVO.CODICE.bytes(), std::string_view("TRASPORTO           "));
    EXPECT_EQ(codifiche()[3].TIPO_ARTICOLO, TIPO_ARTICOLO::SV);

    MODO_SCELTA = TIPO_ARTICOLO::SV;
    DA_MENU = false;
    forms.then<TFTAB_CODIFICHE>([](TFTAB_CODIFICHE& f) {
        activate(f);
        scrivi(f.CODICE, QStringLiteral("NOLEGGIO"));
        click(f.BABBANDONA);
    });
    MOSTRA_FORM(QStringLiteral("FTAB_CODIFICHE"));
    // ARTICOLO_NUOVO still held id 4 from the first half, so a 0 here proves that the second
    // opening reset it.
    EXPECT_EQ(ARTICOLO_NUOVO.ID, 0);
}

// Opened by another form, so the save is the click's only write. Returns its steps.
int modificaLuppolo(const std::function<void()>& primaDelClic)
{
    int passi = 0;
    // A script of its own, because the fixture that calls this function has none. The handler
    // captures locals by reference, which is sound as the form is run and left before MOSTRA_FORM
    // returns.
    DialogScript forms;
    forms.then<TFTAB_CODIFICHE>([&](TFTAB_CODIFICHE& f) {
        activate(f);
        scrivi(f.CODICE, QStringLiteral("LUPPOLO"));
        pressEnter(f);
        scrivi(f.CODICE, QStringLiteral("LUPPOLO CASCADE"));
        f.BCONF->setFocus();
        // The order matters. The reset drops the steps counted so far, so that step 1 is the first
        // write of the click; primaDelClic comes after it, or the reset would wipe out the failure
        // just planned.
        files::FaultInjection::reset();
        primaDelClic();
        click(f.BCONF);
        passi = files::FaultInjection::stepsSoFar();
        // The count has been read, so the injection is switched off before the form is closed and
        // nothing outside the save can fail.
        files::FaultInjection::reset();
        // After a good save the form has closed itself. After a failed one it is still open and
        // has to be rejected, or MOSTRA_FORM would not return.
        if (f.isVisible())
            f.reject();
    });
    DA_MENU = false;
    MODO_SCELTA = TIPO_ARTICOLO::MP;
    MOSTRA_FORM(QStringLiteral("FTAB_CODIFICHE"));
    return passi;
}

// Every file but the work copy, which the form rewrites when it is shown.
std::map<QString, QByteArray> dati(const QString& cartella)
{
    auto file = folderSnapshot(cartella);
    file.erase(files::joinPath(CARTELLA_TEMP, QStringLiteral("CODIFICHE.TAB")));
    return file;
}

// Not derived from EditoriTabelle: the test needs a new folder for each write step, so it creates
// the folders, the seeding and the message scripts itself. Here the fixture just registers the
// forms that MOSTRA_FORM looks up by name and destroys them at the end.
class ScritturaArticolo : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_MASTERDATA(); }
    void TearDown() override { ui::destroyForms(); }
};

TEST_F(ScritturaArticolo, AModificationThatFailsAtAnyWriteStepLeavesEveryFileAsItWas)
{
    int passi = 0;
    {
        TempFolder prova;
        semina();
        const auto prima = dati(prova.path());
        // A run without a failure measures how many write steps the save takes. The loop below
        // then breaks them one at a time, so it follows the save if steps are added or removed.
        passi = modificaLuppolo([] {});
        ASSERT_TRUE(dati(prova.path()) != prima) << "the modification wrote";
        EXPECT_EQ(codifiche()[1].ID, 1);
        EXPECT_EQ(codifiche()[1].CODICE.text().trimmed(), QStringLiteral("LUPPOLO CASCADE"));
    }
    // Guards the loop: with a count of 0 it would not run at all and the test would pass without
    // trying a failure. At least two steps are expected, as both the article file and the default
    // line are written.
    ASSERT_GE(passi, 2);
    for (int passo = 1; passo <= passi; ++passo) {
        SCOPED_TRACE(passo);
        TempFolder cartella;
        semina();
        const auto prima = dati(cartella.path());
        MessageScript messaggi;
        messaggi.answer(ui::Button::Ok);
        modificaLuppolo([passo] { files::FaultInjection::failAtStep(passo); });
        EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
        // Compared inside EXPECT_TRUE so that a mismatch does not print the whole content of the
        // files.
        EXPECT_TRUE(dati(cartella.path()) == prima);
        // Done inside the loop, while this round's folder still exists, since the locals are
        // destroyed at the closing brace. The next round starts with a newly created form.
        ui::destroyForms();
    }
}

} // namespace
