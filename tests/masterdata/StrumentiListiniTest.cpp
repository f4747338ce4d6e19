// The tools that keep the price lists in order, driven as a user drives them: the
// categories' editor, the copy of a category's list onto another, the move of a
// group of customers to another category and the new VAT code of chosen rows of
// a list. The files they write are read back byte for byte.

#include "core/UAZIONI.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UTAB_CATEGORIE_LISTINI.h"
#include "masterdata/UTAB_CATEGORIE_LISTINI_COPIA.h"
#include "masterdata/UTAB_DITTE_LISTINO.h"
#include "masterdata/UTAB_LISTINO_MOD_IVA.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include <cstring>
#include <functional>

namespace {

// The bare file name: scriviRighe and righe take it as it is, while datiGen turns it into the full
// path that the byte comparisons need.
const QString CATEGORIE = QStringLiteral("CATLISTINI.TAB");

// The result is dereferenced with no check, so pass only a category for which the function yields
// a path; the tests here use BAR, PUB and RIST.
QString listinoCategoria(const char* categoria)
{
    return *listini::PERCORSO_LISTINO_CATEGORIA(QString::fromLatin1(categoria));
}

// A row of a price list: prices in the five bands, the list's thresholds and
// discount, the article's VAT code and rate.
REC_DETTAGLIO rigaListino(std::int32_t id, const char* codice, const char* descrizione, double prezzo)
{
    return dettaglio(id, QString::fromLatin1(codice), 0, [&](REC_DETTAGLIO& r) {
        r.DESCRIZIONE = QString::fromLatin1(descrizione);
        r.PREZZO_F1 = prezzo;
        // The second band follows from the price given, so 3 is stored with 2.5 and 90 with 89.5.
        // The two bands differ, and a tool that mixed them up would change the bytes compared
        // later.
        r.PREZZO_F2 = prezzo - 0.5;
        r.SOGLIA_F2 = 100;
        r.SOGLIA_F3 = listini::SOGLIA_NON_USATA;
        r.SCONTO_ANTICIPATO = 2;
        // Code and rate are two separate fields: a change of VAT has to reach both, which the byte
        // comparison of the VAT tests checks.
        r.CODICE_IVA = "22";
        r.ALIQUOTA_IVA = 22;
    });
}

void scriviListino(const QString& percorso, const std::vector<REC_DETTAGLIO>& righe)
{
    files::writeRecords(percorso, righe);
}

// The records laid end to end as they stand in memory, with no header or separator: three rows
// give three times sizeof(REC_DETTAGLIO) bytes. The array copies them, so it does not depend on
// the vector afterwards. Comparing a file with it checks each field, the blank filling and the
// order of the rows.
QByteArray immagine(const std::vector<REC_DETTAGLIO>& righe)
{
    return QByteArray(reinterpret_cast<const char*>(righe.data()), static_cast<qsizetype>(righe.size() * sizeof(REC_DETTAGLIO)));
}

// Each test starts with three categories whose ids, 1 to 3, are also their positions in key order,
// so pickRecord(1) means BAR, pickRecord(2) PUB and pickRecord(3) RIST. A test that needs other
// categories writes the file again before it opens a form.
class StrumentiListini : public EditoriTabelle {
protected:
    StrumentiListini()
    {
        // Messages may come up without an answer set beforehand; the tests that care compare the
        // texts afterwards through testiMessaggi.
        messaggi.allowUnscripted();
        scriviRighe(CATEGORIE, {tabella(1, "BAR"), tabella(2, "PUB"), tabella(3, "RIST")});
    }
};

// ---------------------------------------------------------------------------
// The categories

TEST_F(StrumentiListini, TheCategoriesAreEditedFromTheListsMenu)
{
    EXPECT_EQ(PERCORSO_AZIONE(voce::CATEGORIE_LISTINI), QStringLiteral("Dati Gen. › Listini › Categorie listini"));
    // The expectations inside the callback count for nothing if the form never opens, so this flag
    // proves that the callback ran.
    bool aperto = false;
    usa<TFTAB_CATEGORIE_LISTINI>(voce::CATEGORIE_LISTINI, [&](TFTAB_CATEGORIE_LISTINI& f) {
        aperto = true;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Categoria listino"));
        EXPECT_EQ(f.LNOTA->text(), QStringLiteral("(caratteri ammessi: A..Z, 0..9)"));
    });
    EXPECT_TRUE(aperto);
}

// The name becomes part of a file name: only A-Z and 0-9 reach the field, typed
// or pasted, and what else is typed is dropped without a sound.
TEST_F(StrumentiListini, OnlyLettersAndDigitsReachACategoryName)
{
    usa<TFTAB_CATEGORIE_LISTINI>(voce::CATEGORIE_LISTINI, [](TFTAB_CATEGORIE_LISTINI& f) {
        BeepCounter beeps;
        // Of these characters only b, r and 2 are admitted, and the letters come out as capitals,
        // hence BR2.
        typeText(f.STR200, QStringLiteral("b-r ./\\:2"));
        EXPECT_EQ(f.STR200->text(), QStringLiteral("BR2"));
        EXPECT_EQ(beeps.count(), 0);
        // A paste is taken whole or not at all: B/R is not cut down to BR, so the field still
        // holds BR2 after each of the three attempts.
        for (const char* incollato : {"B/R", "..", "A B"}) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(incollato));
            pressKey(f.STR200, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(f.STR200->text(), QStringLiteral("BR2")) << incollato;
        }
        // Small letters are no reason to refuse a paste: pub is admitted, turned into capitals and
        // added after BR2.
        QGuiApplication::clipboard()->setText(QStringLiteral("pub"));
        pressKey(f.STR200, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.STR200->text(), QStringLiteral("BR2PUB"));
        // The name is the only field to fill in, so the first Enter moves on to the confirmation
        // button and the second one presses it.
        pressEnter(f);
        pressEnter(f);
    });
    const auto r = righe(CATEGORIE);
    ASSERT_EQ(r.size(), 4u);
    // The new row is second because rows are kept in key order: BAR, BR2PUB, PUB, RIST. The stored
    // text is filled with blanks, so it is trimmed before the comparison.
    EXPECT_EQ(r[1].STR200.text().trimmed(), QStringLiteral("BR2PUB"));
}

// A category stored earlier with a blank keeps its row, which can be deleted but
// not saved again under that name.
TEST_F(StrumentiListini, ACategoryStoredWithABlankIsNotSavedAgain)
{
    // Replaces the three categories of the fixture, so that the row with id 2 is the one holding
    // the blank.
    scriviRighe(CATEGORIE, {tabella(1, "BAR"), tabella(2, "BAR SPORT")});
    forms.then<TFTAB_CATEGORIE_LISTINI>([](TFTAB_CATEGORIE_LISTINI& f) {
        activate(f);
        click(f.BELENCA);
        EXPECT_EQ(f.STR200->text(), QStringLiteral("BAR SPORT"));
        // The character added is an admitted one, yet the name still contains the blank, so the
        // confirmation has to refuse it.
        typeText(f.STR200, QStringLiteral("1"));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STR200"));
        // Read while the editor is still open, before the deletion, so that the refused save is
        // told apart from what the delete button does next.
        EXPECT_EQ(righe(CATEGORIE).size(), 2u);
        click(f.BCANCELLA);
        click(f.BABBANDONA);
    });
    // Handlers are queued in the order in which the windows open: the editor first, then the list
    // shown by its BELENCA button. Both must be queued before dalMenu, which opens the editor.
    forms.then<TFLISTVIEW>(pickRecord(2));
    dalMenu(voce::CATEGORIE_LISTINI);
    // Exactly one message is expected, the one for the refused save; deleting the row adds none.
    EXPECT_EQ(testiMessaggi(messaggi), QStringList{CATEGORIA_NON_AMMESSA});
    const auto r = righe(CATEGORIE);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].STR200.text().trimmed(), QStringLiteral("BAR"));
}

// Each time the editor becomes the active window again it is prepared anew: a
// name typed before the list was shown is gone, and confirming writes nothing.
TEST_F(StrumentiListini, TheCategoriesEditorIsPreparedAgainWhenItIsActiveAgain)
{
    const auto prima = readBytes(datiGen(CATEGORIE));
    forms.then<TFTAB_CATEGORIE_LISTINI>([](TFTAB_CATEGORIE_LISTINI& f) {
        activate(f);
        typeText(f.STR200, QStringLiteral("BIRRERIA"));
        click(f.BELENCA);
        // Closing the list makes the editor active again, and that empties the name even though no
        // row was picked.
        EXPECT_TRUE(f.STR200->text().isEmpty());
        // The global path of the list must still lead to the categories' file once the editor has
        // been prepared again.
        EXPECT_EQ(PERCORSO_ELENCO, datiGen(CATEGORIE));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STR200"));
        click(f.BABBANDONA);
    });
    // With -1 no row is picked, so nothing is loaded into the editor that could hide the loss of
    // the typed name.
    forms.then<TFLISTVIEW>(pickRecord(-1));
    dalMenu(voce::CATEGORIE_LISTINI);
    EXPECT_EQ(readBytes(datiGen(CATEGORIE)), prima);
}

// ---------------------------------------------------------------------------
// Copying a category's list

class CopiaListino : public StrumentiListini {
protected:
    CopiaListino()
    {
        // The member bar is declared further down but is initialised before the constructor's body
        // runs, so it can be used here.
        scriviListino(listinoCategoria("BAR"), bar);
        // RIST gets a row of its own with an id and a price that BAR's list lacks: id 9 and 4 for
        // ROSSA, against id 3 and 3.5. A copy that merged the lists would leave traces of it. PUB
        // is given no list at all, which another test relies on.
        scriviListino(listinoCategoria("RIST"), {rigaListino(9, "ROSSA", "BIRRA ROSSA", 4)});
    }

    const std::vector<REC_DETTAGLIO> bar = {rigaListino(1, "BIONDA", "BIRRA BIONDA", 3),
                                            rigaListino(2, "FUSTO30", "FUSTO DA 30 LITRI", 90),
                                            rigaListino(3, "ROSSA", "BIRRA ROSSA", 3.5)};
};

// The cases are built by listing the values in the order of these members, so a member added or
// moved here means changing each case as well.
struct CopiaRifiutata {
    const char* nome;
    const char* da;   // typed into the source field, Enter; none: Enter alone
    const char* su;   // typed into the target field, Enter, when the focus gets there
    QStringList messaggi;
    // The object name of the control that must hold the focus after the refusal, so that the user
    // can correct the wrong field at once.
    const char* fuoco;
};

// The fixture already descends from the test class, so only the parameter interface is added;
// testing::TestWithParam would bring in a second copy of that base.
class CopiaRifiutataTest : public CopiaListino, public testing::WithParamInterface<CopiaRifiutata> {};

TEST_P(CopiaRifiutataTest, ShowsWhyAndWritesNothing)
{
    const CopiaRifiutata& caso = GetParam();
    // Taken over the whole test folder after the fixture has written its lists, so a stray file
    // counts as a failure just as a changed list does.
    const auto prima = folderSnapshot(cartella.path());
    usa<TFTAB_CATEGORIE_LISTINI_COPIA>(voce::COPIA_LISTINO, [&](TFTAB_CATEGORIE_LISTINI_COPIA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Copia il listino di una categoria su altra"));
        // A failed ASSERT inside the callback leaves only the callback; the checks on messages and
        // files after it still run.
        ASSERT_EQ(focusedControl(f), QStringLiteral("DALISTINO"));
        scriviEAvanti(f, QString::fromLatin1(caso.da));
        // The focus tells whether the source was accepted. With BAR it moves to the target, and
        // the second text is typed; with BIRRERIA or nothing it stays on the source, so the RIST
        // of the last case is never typed.
        if (focusedControl(f) == QStringLiteral("ALISTINO"))
            scriviEAvanti(f, QString::fromLatin1(caso.su));
        EXPECT_EQ(focusedControl(f), QString::fromLatin1(caso.fuoco));
    });
    EXPECT_EQ(testiMessaggi(messaggi), caso.messaggi);
    EXPECT_EQ(folderSnapshot(cartella.path()), prima);
}

// Two cases pass the source field and are refused at the target, the other two stop at the source.
// The name of each case becomes part of the test name, so it must be unique and made of plain
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Casi, CopiaRifiutataTest,
    testing::Values(
        CopiaRifiutata{"OntoItself", "BAR", "BAR", {"La nuova categoria non può essere uguale alla precedente"}, "ALISTINO"},
        CopiaRifiutata{"OntoNoCategory", "BAR", "BIRRERIA", {"Indicare la categoria su cui copiare il listino"}, "ALISTINO"},
        CopiaRifiutata{"FromNoCategory", "BIRRERIA", "", {"Indicare la categoria da cui copiare il listino"}, "DALISTINO"},
        CopiaRifiutata{"FromNothingTyped", "", "RIST", {"Indicare la categoria da cui copiare il listino"}, "DALISTINO"}),
    [](const testing::TestParamInfo<CopiaRifiutata>& info) { return std::string(info.param.nome); });

TEST_F(CopiaListino, OntoACategoryWithAListReplacesThatListWhole)
{
    forms.then<TFTAB_CATEGORIE_LISTINI_COPIA>([](TFTAB_CATEGORIE_LISTINI_COPIA& f) {
        activate(f);
        // Each button opens the list of categories; the two picks queued below answer them in
        // turn, row 1 for the source and row 3 for the target.
        click(f.BDALISTINO);
        click(f.BALISTINO);
        EXPECT_EQ(f.DALISTINO->text(), QStringLiteral("BAR"));
        EXPECT_EQ(f.ALISTINO->text(), QStringLiteral("RIST"));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible()) << "closed by the copy";
    });
    forms.then<TFLISTVIEW>(pickRecord(1));
    forms.then<TFLISTVIEW>(pickRecord(3));
    dalMenu(voce::COPIA_LISTINO);
    // Equal to BAR's three rows byte for byte, ids included: the former row with id 9 is gone and
    // nothing was renumbered.
    EXPECT_EQ(readBytes(listinoCategoria("RIST")), immagine(bar));
    EXPECT_EQ(readBytes(listinoCategoria("BAR")), immagine(bar));
}

// PUB is a valid category, so both fields are accepted, but it has no list file. Confirming then
// closes the form with no message, and the list of RIST must neither be emptied nor removed.
TEST_F(CopiaListino, FromACategoryWithoutAListNothingIsWritten)
{
    const auto prima = folderSnapshot(cartella.path());
    usa<TFTAB_CATEGORIE_LISTINI_COPIA>(voce::COPIA_LISTINO, [](TFTAB_CATEGORIE_LISTINI_COPIA& f) {
        scriviEAvanti(f, QStringLiteral("PUB"));
        scriviEAvanti(f, QStringLiteral("RIST"));
        pressEnter(f);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(testiMessaggi(messaggi).isEmpty());
    EXPECT_EQ(folderSnapshot(cartella.path()), prima);
}

// ---------------------------------------------------------------------------
// Moving customers to another category

class DitteListino : public StrumentiListini {
protected:
    DitteListino()
    {
        // The folder has to exist before the party file and the seat files are written into it.
        files::ensureFolder(CARTELLA_DITTE);
        const auto cliente = [](std::int32_t id, const char* nome, const char* denom2, const char* localita,
                                const char* partitaIva) {
            return ditta(id, QString::fromLatin1(nome), [=](REC_DITTA& d) {
                d.CLIENT = 1;
                d.DENOM2 = QString::fromLatin1(denom2);
                d.LOCALI = QString::fromLatin1(localita);
                d.PROVIN = "AT";
                d.PARIVA = QString::fromLatin1(partitaIva);
                d.CODFIS = QString::fromLatin1(partitaIva);
                // A note of the customer's own: the listing puts the category in this field of its
                // temporary copy, so the two texts must differ for the check on that copy to mean
                // something.
                d.ANNOTA = "Consegna il martedì";
            });
        };
        files::writeRecords(files::joinPath(CARTELLA_DITTE, QStringLiteral("DITTE.DAT")),
                            std::vector<REC_DITTA>{cliente(1, "ALBERGO BIANCHI", "HOTEL", "ASTI", "01234567890"),
                                                   cliente(2, "BIRRERIA ROSSI", "DI MARIO ROSSI", "NIZZA", "09876543210"),
                                                   ditta(3, "MALTERIA VERDI", [](REC_DITTA& d) { d.FORNIT = 1; }),
                                                   cliente(4, "CIRCOLO NERI", "ARCI", "CANELLI", "11122233344")});
        // Party 3 is a supplier in category BAR, so choosing by category alone would wrongly take
        // it in. Customer 4 gets no seat file, which gives the case of a customer with no
        // category.
        scriviSede(1, "BAR");
        scriviSede(2, "RIST");
        scriviSede(3, "BAR");
    }

    // The file is named after the party's id: id 2 gives 2.DTT in the folder of the parties.
    static QString fileSede(std::int32_t id)
    {
        return files::joinPath(CARTELLA_DITTE, QString::number(id) + QStringLiteral(".DTT"));
    }

    // Besides the category in LISEAN the record carries a phone number and a discount, so the byte
    // comparison shows whether a move left the other fields alone.
    static REC_SEDE sedeConListino(std::int32_t id, const char* listino)
    {
        return sede(id, QStringLiteral("SEDE ") + QString::number(id), [=](REC_SEDE& s) {
            s.TELEFO = "0141 123456";
            s.LISEAN = QString::fromLatin1(listino);
            s.SCONTB = 5;
        });
    }

    static void scriviSede(std::int32_t id, const char* listino)
    {
        files::writeRecords(fileSede(id), std::vector<REC_SEDE>{sedeConListino(id, listino)});
    }

    // Built by the same function that writes the files, so the bytes expected after a move differ
    // from those written at the start only in the category.
    static QByteArray sedeScritta(std::int32_t id, const char* listino)
    {
        const REC_SEDE s = sedeConListino(id, listino);
        return QByteArray(reinterpret_cast<const char*>(&s), sizeof s);
    }
};

TEST_F(DitteListino, AnEmptySourceListsEveryCustomerUntickedAndOnlyTheTickedMove)
{
    usa<TFTAB_DITTE_LISTINO>(voce::DITTE_LISTINO, [](TFTAB_DITTE_LISTINO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cambia il listino ad un gruppo di clienti"));
        // One character is typed and rubbed out, so the source is empty when Enter is pressed; the
        // form then shows *.*TUTTI in its place.
        typeText(f.DALISTINO, QStringLiteral("B"));
        pressKey(f.DALISTINO, Qt::Key_Backspace);
        pressEnter(f);
        EXPECT_EQ(f.DALISTINO->text(), QStringLiteral("*.*TUTTI"));
        ASSERT_EQ(f.ELENCO->count(), 3) << "customers only";
        // Each entry joins the name, the second name, the category between asterisks, the town,
        // the province and the two tax numbers, which are equal in these records.
        EXPECT_EQ(f.ELENCO->itemText(0), QStringLiteral("ALBERGO BIANCHI HOTEL *BAR* ASTI AT 01234567890 01234567890"));
        EXPECT_EQ(f.ELENCO->itemText(1),
                  QStringLiteral("BIRRERIA ROSSI DI MARIO ROSSI *RIST* NIZZA AT 09876543210 09876543210"));
        EXPECT_EQ(f.ELENCO->itemText(2), QStringLiteral("CIRCOLO NERI ARCI ** CANELLI AT 11122233344 11122233344"))
            << "no seat record: a blank category";
        for (int i = 0; i < f.ELENCO->count(); ++i)
            EXPECT_FALSE(f.ELENCO->isChecked(i)) << i;

        // The listing also writes its rows to a file of the same name in the temporary folder,
        // where ANNOTA holds the category in place of the customer's note.
        const auto elenco = files::readRecords<REC_DITTA>(files::joinPath(CARTELLA_TEMP, QStringLiteral("DITTE.DAT")));
        ASSERT_EQ(elenco.size(), 3u);
        EXPECT_EQ(elenco[1].ID, 2);
        EXPECT_EQ(elenco[1].ANNOTA.text().trimmed(), QStringLiteral("RIST"));

        ASSERT_EQ(focusedControl(f), QStringLiteral("ALISTINO"));
        typeText(f.ALISTINO, QStringLiteral("PUB"));
        // Positions 1 and 2 are the customers with ids 2 and 4, since the supplier with id 3 is
        // not listed. Only the first of the two has a seat file that can be changed.
        tick(*f.ELENCO, 1);
        tick(*f.ELENCO, 2);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(testiMessaggi(messaggi).isEmpty());
    EXPECT_EQ(readBytes(fileSede(2)), sedeScritta(2, "PUB"));
    EXPECT_EQ(readBytes(fileSede(1)), sedeScritta(1, "BAR"));
    EXPECT_FALSE(files::fileExists(fileSede(4))) << "a customer without a seat record is not moved";
}

TEST_F(DitteListino, ACategoryListsItsCustomersTickedAndTheTargetMustBeAnotherCategory)
{
    usa<TFTAB_DITTE_LISTINO>(voce::DITTE_LISTINO, [](TFTAB_DITTE_LISTINO& f) {
        scriviEAvanti(f, QStringLiteral("BAR"));
        ASSERT_EQ(f.ELENCO->count(), 1) << "the supplier of that category is no customer";
        EXPECT_TRUE(f.ELENCO->itemText(0).startsWith(QStringLiteral("ALBERGO BIANCHI HOTEL *BAR* ")));
        EXPECT_TRUE(f.ELENCO->isChecked(0));

        scriviEAvanti(f, QStringLiteral("BAR"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("ALISTINO"));
        // The refused text is still in the field, so it is replaced instead of being typed after.
        sostituisciEAvanti(f, QStringLiteral("BIRRERIA"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("ALISTINO"));
        sostituisciEAvanti(f, QStringLiteral("RIST"));
        // No row is ticked by hand: those listed for a given category are ticked already, and
        // confirming moves them.
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(testiMessaggi(messaggi), (QStringList{QStringLiteral("Il nuovo listino non può essere uguale al precedente"),
                                                    QStringLiteral("Indicare il nuovo listino da attribure")}));
    EXPECT_EQ(readBytes(fileSede(1)), sedeScritta(1, "RIST"));
    EXPECT_EQ(readBytes(fileSede(2)), sedeScritta(2, "RIST"));
    EXPECT_EQ(readBytes(fileSede(3)), sedeScritta(3, "BAR")) << "a supplier is never moved";
}

// The customers move together: a write that fails at any step leaves every seat
// file as it was, and the confirmation that succeeds moves them all.
TEST_F(DitteListino, AFailedWriteMovesNoCustomer)
{
    // Only the parties' folder is compared, because the listing writes a file of its own in the
    // temporary folder on each turn.
    const auto prima = folderSnapshot(CARTELLA_DITTE);
    bool scritto = false;
    // Each turn makes the next step fail: step 1, then 2, and so on until a confirmation has fewer
    // steps than the number set and goes through. The limit of 40 ends the loop if that never
    // happens.
    for (int passo = 1; !scritto && passo < 40; ++passo) {
        SCOPED_TRACE(passo);
        usa<TFTAB_DITTE_LISTINO>(voce::DITTE_LISTINO, [&](TFTAB_DITTE_LISTINO& f) {
            typeText(f.DALISTINO, QStringLiteral("B"));
            pressKey(f.DALISTINO, Qt::Key_Backspace);
            pressEnter(f);
            scriviEAvanti(f, QStringLiteral("PUB"));
            click(f.BTUTTI);
            // Armed only just before the confirmation, so that opening the form and listing the
            // customers are not hit, and reset at once so that the checks can read the files.
            files::FaultInjection::failAtStep(passo);
            click(f.BCONF);
            files::FaultInjection::reset();
            // The form closes only when the move succeeds, so its being visible is the sign of a
            // failed turn.
            scritto = !f.isVisible();
        });
        if (!scritto) {
            EXPECT_EQ(folderSnapshot(CARTELLA_DITTE), prima);
        }
    }
    ASSERT_TRUE(scritto);
    // At least two turns must have failed with a message; otherwise the loop would have ended
    // without testing a write that fails halfway.
    EXPECT_GT(messaggi.count(ui::MessageKind::RuntimeError), 1);
    EXPECT_EQ(readBytes(fileSede(1)), sedeScritta(1, "PUB"));
    EXPECT_EQ(readBytes(fileSede(2)), sedeScritta(2, "PUB"));
}

// ---------------------------------------------------------------------------
// A new VAT code on chosen rows of a list

const std::vector<REC_DETTAGLIO> RIGHE_IVA = {rigaListino(1, "BIONDA", "BIRRA BIONDA 33CL", 3),
                                               rigaListino(2, "FUSTO30", "FUSTO DA 30 LITRI", 90),
                                               rigaListino(3, "ROSSA", "BIRRA ROSSA", 3.5)};

// The same check runs for two kinds of list, which differ in the way the form is opened, in the
// path of the file and in the two texts shown.
struct ListinoIva {
    const char* nome;
    bool generale; // from the menu, the category picked; else a customer's, as the party chooser opens it
    const char* titolo;
    const char* intestazione;
};

class ListinoModIva : public StrumentiListini {
protected:
    ListinoModIva()
    {
        // Each row holds the code as text and the rate as a number. The row at position 1 is code
        // 10, the one chosen below.
        scriviRighe(QStringLiteral("ALIQIVA.TAB"), {tabella(1, "22", "Ordinaria", {}, {22}), tabella(2, "10", "Ridotta", {}, {10}),
                                                    tabella(3, "4", "Minima", {}, {4})});
    }
};

class ListinoModIvaTest : public ListinoModIva, public testing::WithParamInterface<ListinoIva> {};

TEST_P(ListinoModIvaTest, OnlyTheTickedRowsGetTheNewCodeAndRate)
{
    const ListinoIva& caso = GetParam();
    QString percorso;
    if (caso.generale) {
        percorso = listinoCategoria("PUB");
        // The menu entry asks for the category before it shows the form, so this pick is queued
        // ahead of the form's handler; row 2 is PUB.
        forms.then<TFLISTVIEW>(pickRecord(2));
    } else {
        // Opened by name, the form learns whose list to change from this global record: id 7 gives
        // the path, the name and town give the heading.
        DITTA_IN_MODIFICA = ditta(7, "BIRRERIA ROSSI", [](REC_DITTA& d) { d.LOCALI = "NIZZA"; });
        percorso = listini::PERCORSO_LISTINO_CLIENTE(7);
    }
    scriviListino(percorso, RIGHE_IVA);
    forms.then<TFTAB_LISTINO_MOD_IVA>([&](TFTAB_LISTINO_MOD_IVA& f) {
        activate(f);
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(caso.titolo));
        EXPECT_EQ(f.DENOM->text(), QString::fromLatin1(caso.intestazione));
        ASSERT_EQ(f.ALIIVA->count(), 3);
        EXPECT_EQ(f.ALIIVA->itemText(1), QStringLiteral("10                   - Ridotta"));
        ASSERT_EQ(f.CELENCO->count(), 3);
        // The entry shows code and rate, then the article's code and its description, with only
        // the first letter left as a capital.
        EXPECT_EQ(f.CELENCO->itemText(0), QStringLiteral("22=22% * BIONDA == Birra bionda 33cl"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
        // The first and third rows are ticked and the one between them is not, so a change applied
        // to the whole list or to a run of rows would be noticed.
        tick(*f.CELENCO, 0);
        tick(*f.CELENCO, 2);
        chooseItem(*f.ALIIVA, 1);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    if (caso.generale)
        dalMenu(voce::LISTINO_MOD_IVA);
    else
        MOSTRA_FORM(QStringLiteral("FTAB_LISTINO_MOD_IVA"));

    std::vector<REC_DETTAGLIO> attese = RIGHE_IVA;
    for (REC_DETTAGLIO* r : {&attese[0], &attese[2]}) {
        r->CODICE_IVA = "10";
        // The form stores the code filled with blanks, so the expected rows are filled too;
        // without this the bytes after the two digits would not match.
        r->CODICE_IVA.fillBlanks();
        r->ALIQUOTA_IVA = 10;
    }
    // The whole file is compared, which also shows that FUSTO30 and the prices of the changed rows
    // stayed as they were.
    EXPECT_EQ(readBytes(percorso), immagine(attese));
}

INSTANTIATE_TEST_SUITE_P(
    Listini, ListinoModIvaTest,
    testing::Values(ListinoIva{"General", true, "Modifica l'aliquota IVA al listino GENERALE",
                               "LISTINO GENERALE: PUB"},
                    ListinoIva{"Customer", false, "Modifica l'aliquota IVA al listino di un cliente",
                               "BIRRERIA ROSSI NIZZA"}),
    [](const testing::TestParamInfo<ListinoIva>& info) { return std::string(info.param.nome); });

TEST_F(ListinoModIva, NoRowTickedOrNoCodeChosenWritesNothing)
{
    // With no customer in hand the form takes the category's list, whose name it reads from LOTTO.
    // Both globals are set here because the form is opened by name and not through the menu.
    DITTA_IN_MODIFICA.ID = 0;
    DETTAGLIO_IN_MODIFICA.LOTTO = "PUB";
    scriviListino(listinoCategoria("PUB"), RIGHE_IVA);
    forms.then<TFTAB_LISTINO_MOD_IVA>([](TFTAB_LISTINO_MOD_IVA& f) {
        activate(f);
        // The rows are checked before the code: with nothing ticked the focus goes to the list,
        // and only once a row is ticked does the missing code matter.
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
        tick(*f.CELENCO, 1);
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("ALIIVA"));
        // The drop-down list is closed first, so that the keys typed next go to the box itself.
        f.ALIIVA->hidePopup();
        typeText(f.ALIIVA, QStringLiteral("99"));
        // An unknown code cannot leave the box, and it is refused by the focus alone: the messages
        // compared below are only the two from the confirmations.
        pressTab(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("ALIIVA")) << "no such VAT code";
        f.ALIIVA->hidePopup();
        click(f.BABBANDONA);
    });
    MOSTRA_FORM(QStringLiteral("FTAB_LISTINO_MOD_IVA"));
    EXPECT_EQ(testiMessaggi(messaggi),
              (QStringList{QStringLiteral("Nessun prodotto selezionato"), QStringLiteral("SCEGLI LA NUOVA ALIQUOTA IVA")}));
    EXPECT_EQ(readBytes(listinoCategoria("PUB")), immagine(RIGHE_IVA));
}

} // namespace
