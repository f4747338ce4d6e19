// The code tables edited by the code-table editor, driven from the menu as a user
// drives them; the table files are read back, byte for byte where the layout
// matters.

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UTAB_CODICI.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QPushButton>

#include <cstring>
#include <functional>

namespace {

// The check digits, 60, fit the rest of the number. The test of a wrong account changes only the
// last digit, from 6 to 7, so that this check alone can refuse it.
const QString IBAN = QStringLiteral("IT60X0542811101000000123456");

// Compares the whole record, so the id, the numbers and the filling of the texts count too: a text
// padded with zeros differs from the same text padded with blanks.
bool stessoRecord(const REC_TABELLA& a, const REC_TABELLA& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A row of a code table as the layout places it, made by hand: 800 bytes, zero
// but for the id at 0 and the three texts at 8, 209 and 450, each a length byte
// equal to its capacity and the text filled with blanks.
QByteArray rigaSulDisco(std::int32_t id, const QByteArray& str200, const QByteArray& str240)
{
    QByteArray riga(800, '\0');
    // The id takes the first four bytes in the machine's own order; bytes 4 to 7 stay zero up to
    // the first text.
    std::memcpy(riga.data(), &id, 4);
    const auto testo = [&](int posizione, int capacita, const QByteArray& t) {
        // Capacities such as 200 are beyond a signed char; the cast keeps the bit pattern, so the
        // byte in the file still reads as 200.
        riga[posizione] = static_cast<char>(capacita);
        // The padded text is exactly as long as the bytes it replaces, so the row stays at 800. A
        // text longer than its capacity would not be cut and would push the rest along.
        riga.replace(posizione + 1, capacita, t.leftJustified(capacita, ' '));
    };
    // The positions follow from one another: 8 + 1 + 200 = 209, 209 + 1 + 240 = 450, and the last
    // text ends at 701, leaving zeros up to 800.
    testo(8, 200, str200);
    testo(209, 240, str240);
    // The third text is written even when empty, as a length of 250 followed by 250 blanks, not as
    // zeros.
    testo(450, 250, QByteArray());
    return riga;
}

// A member's first row typed as the user types it: the key, then each further
// field in the tab order, Enter after each; the focus then is on "CONFERMA".
struct PrimaRiga {
    const char* nome;
    int azione;
    // The object name of the editor; four of the tables share FTAB_VARIE, so it does not tell them
    // apart and the title and the file are checked as well.
    const char* form;
    const char* file;
    const char* titolo;
    QStringList digitati; // the key first
    REC_TABELLA attesa;
};

class PrimaRigaDiOgniTabella : public EditoriTabelle, public testing::WithParamInterface<PrimaRiga> {};

TEST_P(PrimaRigaDiOgniTabella, IsWrittenWithItsFieldsFilledWithBlanksAndIdOne)
{
    const PrimaRiga& caso = GetParam();
    forms.then<TFTAB_CODICI>([&](TFTAB_CODICI& f) {
        activate(f);
        EXPECT_EQ(f.objectName(), QString::fromLatin1(caso.form));
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(caso.titolo));
        // The editor sets the global path of the list when it becomes active, before any list is
        // asked for.
        EXPECT_EQ(PERCORSO_ELENCO, datiGen(QString::fromLatin1(caso.file)));
        EXPECT_EQ(focusedControl(f), QStringLiteral("STR200"));
        for (const QString& testo : caso.digitati)
            scriviEAvanti(f, testo);
        // Stops here if the number of texts typed does not match the fields of the table, since
        // Enter would otherwise go to the wrong control.
        ASSERT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        pressEnter(f);
        EXPECT_TRUE(f.isVisible()) << "opened from the menu, the editor stays for the next row";
        EXPECT_EQ(focusedControl(f), QStringLiteral("STR200"));
        EXPECT_TRUE(f.STR200->text().isEmpty());
        click(f.BABBANDONA);
    });
    dalMenu(caso.azione);
    const auto scritte = righe(QString::fromLatin1(caso.file));
    ASSERT_EQ(scritte.size(), 1u);
    // The record has no readable form of its own, so its texts and first number are added to the
    // message of a failure.
    EXPECT_TRUE(stessoRecord(scritte[0], caso.attesa)) << scritte[0].STR200.text().toStdString() << "|"
                                                        << scritte[0].STR240.text().toStdString() << "|"
                                                        << scritte[0].STR250.text().toStdString() << "|"
                                                        << scritte[0].DOUBL[0];
}

// The expected rows show where each table keeps its fields and how typing is changed. Keys become
// capitals, so mp05 is stored as MP05, while Bonifico keeps its case. The notes leave the second
// text empty and use the third. The bank code of an account also becomes capitals. For the
// empties, 1234,567 is typed with a decimal comma and stored rounded to 1234.57. Tables with a key
// alone have a single text typed.
INSTANTIATE_TEST_SUITE_P(
    Membri, PrimaRigaDiOgniTabella,
    testing::Values(
        PrimaRiga{"ModalitaPagamento", voce::MODALITA_PAGAMENTO, "FTAB_VARIE", "TIPPAG.TAB",
                  "Codici modalità di pagamento", {"mp05", "Bonifico"}, tabella(1, "MP05", "Bonifico")},
        PrimaRiga{"TipiDocumento", voce::MODALITA_PAGAMENTO + 1, "FTAB_VARIE", "TIPDOC.TAB", "Codici tipo documento",
                  {"TD01", "Fattura"}, tabella(1, "TD01", "Fattura")},
        PrimaRiga{"CondizioniPagamento", voce::MODALITA_PAGAMENTO + 2, "FTAB_VARIE", "CONDPAG.TAB",
                  "Codici condizioni di pagamento", {"TP02", "Completo"}, tabella(1, "TP02", "Completo")},
        PrimaRiga{"RegimiFiscali", voce::REGIMI_FISCALI, "FTAB_VARIE", "REGIMI.TAB", "Codici regimi fiscali",
                  {"RF01", "Ordinario"}, tabella(1, "RF01", "Ordinario")},
        PrimaRiga{"Note", voce::NOTE, "FTAB_NOTE", "NOTE.TAB", "Note varie ricorrenti",
                  {"RITIRO", "Merce ritirata dal cliente"}, tabella(1, "RITIRO", "", "Merce ritirata dal cliente")},
        PrimaRiga{"ResponsabileTrasporto", voce::RESP_TRASPORTO, "FTAB_RESP_TRASPORTO", "RESPTRA.TAB",
                  "Responsabile del trasporto", {"Mittente"}, tabella(1, "MITTENTE")},
        PrimaRiga{"AspettoBeni", voce::ASPETTO_BENI, "FTAB_ASPETTO_BENI", "ASPBENI.TAB", "Aspetto esteriore dei beni",
                  {"Cartoni"}, tabella(1, "CARTONI")},
        PrimaRiga{"Vettori", voce::VETTORI, "FTAB_VETTORI", "VETTORI.TAB", "Vettori", {"Trasporti Alpi"},
                  tabella(1, "TRASPORTI ALPI")},
        PrimaRiga{"FasiLavorazione", voce::FASI_LAVORAZIONE, "FTAB_FASI_LAVORAZIONE", "FASILAV.TAB",
                  "Fasi di produzione della birra", {"Imbottigliamento"}, tabella(1, "IMBOTTIGLIAMENTO")},
        PrimaRiga{"Natura", voce::NATURA, "FTAB_NATURA", "NATURA.TAB", "Natura operazioni con aliquota IVA a zero",
                  {"N2.2", "Non soggette"}, tabella(1, "N2.2", "Non soggette")},
        PrimaRiga{"ContiCorrenti", voce::CONTI_CORRENTI, "FTAB_CC_AZIENDA", "CCAZIENDA.TAB", "Conti Correnti Aziendali",
                  {IBAN, "bpmoit22", "Conto principale"}, tabella(1, IBAN, "BPMOIT22", "Conto principale")},
        PrimaRiga{"Vuoti", voce::VUOTI, "FTAB_VUOTI", "VUOTI.TAB", "Tabella dei Vuoti a rendere",
                  {"FUSTO30", "1234,567", "Fusto da 30 litri"}, tabella(1, "FUSTO30", "Fusto da 30 litri", "", {1234.57})},
        PrimaRiga{"CategorieListini", voce::CATEGORIE_LISTINI, "FTAB_CATEGORIE_LISTINI", "CATLISTINI.TAB",
                  "Categoria listino", {"bar"}, tabella(1, "BAR")}),
    [](const testing::TestParamInfo<PrimaRiga>& info) { return std::string(info.param.nome); });

// Each test starts without a table file unless it writes one itself; most use the payment modes, a
// plain table with a key and one description.
class TabelleCodici : public EditoriTabelle {
protected:
    void modalitaPagamento(const std::function<void(TFTAB_CODICI&)>& utente)
    {
        usa(voce::MODALITA_PAGAMENTO, utente);
    }

    const QString tippag = QStringLiteral("TIPPAG.TAB");
};

TEST_F(TabelleCodici, APaymentModeIsStoredAsTheLayoutPlacesIt)
{
    modalitaPagamento([](TFTAB_CODICI& f) {
        scriviEAvanti(f, QStringLiteral("MP05"));
        scriviEAvanti(f, QStringLiteral("Bonifico"));
        pressEnter(f);
    });
    // The expected bytes are put together by hand and not through REC_TABELLA, so a change in the
    // record's layout cannot alter both sides alike.
    EXPECT_EQ(readBytes(datiGen(tippag)), rigaSulDisco(1, "MP05", "Bonifico"));
}

TEST_F(TabelleCodici, RetypingAKeyLoadsItsRowAndTheSaveGivesTheRowTheNextId)
{
    scriviRighe(tippag, {tabella(1, "MP01", "Contanti"), tabella(2, "MP05", "Bonifico"), tabella(3, "MP08", "Carta")});
    modalitaPagamento([](TFTAB_CODICI& f) {
        EXPECT_FALSE(f.LMODCANC->isVisibleTo(&f));
        EXPECT_FALSE(f.BCANCELLA->isVisibleTo(&f));
        // Leaving the key field looks the key up. When the row exists it is loaded, the label and
        // the delete button appear, and the button for the list is hidden.
        scriviEAvanti(f, QStringLiteral("MP05"));
        EXPECT_TRUE(f.LMODCANC->isVisibleTo(&f));
        EXPECT_EQ(f.LMODCANC->text(), QStringLiteral("MODIFICA o CANCELLA"));
        EXPECT_TRUE(f.BCANCELLA->isVisibleTo(&f));
        EXPECT_FALSE(f.BELENCA->isVisibleTo(&f));
        EXPECT_EQ(f.STR240->text(), QStringLiteral("Bonifico"));
        // The loaded description is selected so that the typed one replaces it instead of being
        // added to it.
        f.STR240->selectAll();
        scriviEAvanti(f, QStringLiteral("Bonifico bancario"));
        pressEnter(f);
        EXPECT_FALSE(f.LMODCANC->isVisibleTo(&f)) << "saved from the menu, the form is emptied";
    });
    const auto r = righe(tippag);
    ASSERT_EQ(r.size(), 3u);
    // A save takes the old row out and puts the new one in: ids 1 and 3 are left, so the row gets
    // 4. It returns to the middle because the order is by key and not by id.
    EXPECT_TRUE(stessoRecord(r[1], tabella(4, "MP05", "Bonifico bancario"))) << "the highest id left plus 1";
    EXPECT_TRUE(stessoRecord(r[0], tabella(1, "MP01", "Contanti")));
    EXPECT_TRUE(stessoRecord(r[2], tabella(3, "MP08", "Carta")));
}

TEST_F(TabelleCodici, KeysAreKeptInTheOrderOfTheirBytes)
{
    modalitaPagamento([](TFTAB_CODICI& f) {
        // The editor stays open after each save with the focus back on the key, so four rows can
        // be typed in one visit, here out of order.
        for (const char* chiave : {"9", "AB", "10", "A1"}) {
            scriviEAvanti(f, QString::fromLatin1(chiave));
            scriviEAvanti(f, QStringLiteral("x"));
            pressEnter(f);
        }
    });
    QStringList chiavi;
    for (const REC_TABELLA& r : righe(tippag))
        chiavi << r.STR200.text().trimmed();
    // Keys are compared as text, not as numbers: the byte of 1 comes before that of 9, so 10
    // precedes 9, and digits come before letters.
    EXPECT_EQ(chiavi, (QStringList{"10", "9", "A1", "AB"}));
}

TEST_F(TabelleCodici, AKeyThatSortsBelowZeroCannotLeaveItsField)
{
    modalitaPagamento([](TFTAB_CODICI& f) {
        // The first characters -, blank, . and / all have codes lower than that of 0, and an empty
        // key sorts lower still. Neither Enter, Tab nor a click on the confirmation gets past
        // them.
        for (const char* chiave : {"-1", " MP", ".5", "/A", ""}) {
            SCOPED_TRACE(chiave);
            // A refused key stays in the field, so it is cleared before the next one is tried.
            f.STR200->clear();
            typeText(f.STR200, QString::fromLatin1(chiave));
            pressEnter(f);
            EXPECT_EQ(focusedControl(f), QStringLiteral("STR200"));
            pressTab(f);
            EXPECT_EQ(focusedControl(f), QStringLiteral("STR200"));
        }
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STR200"));
    });
    EXPECT_TRUE(righe(tippag).empty());
}

// A row given the key of another row is refused: it would hide the other from
// every lookup by key.
TEST_F(TabelleCodici, ARowCannotTakeTheKeyOfAnotherRow)
{
    scriviRighe(tippag, {tabella(1, "MP01", "Contanti"), tabella(2, "MP05", "Bonifico")});
    const QByteArray prima = readBytes(datiGen(tippag));
    // The answer must be waiting before the message comes up, since the message appears while the
    // form is being driven.
    messaggi.answer(ui::Button::Ok);
    modalitaPagamento([](TFTAB_CODICI& f) {
        scriviEAvanti(f, QStringLiteral("MP01"));
        // Going back to the key with row MP01 loaded turns the typing into a change of that row's
        // key, not into a new lookup that would load MP05.
        f.STR200->setFocus();
        f.STR200->selectAll();
        scriviEAvanti(f, QStringLiteral("MP05"));
        // Nothing is typed in the description, so Contanti stays and Enter only moves on. The next
        // Enter presses the confirmation, and it is there that the key is refused.
        scriviEAvanti(f, QString());
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STR200"));
        EXPECT_TRUE(f.LMODCANC->isVisibleTo(&f)) << "the row stays on display";
    });
    EXPECT_EQ(testiMessaggi(messaggi), QStringList{QStringLiteral("Già presente in tabella: MP05")});
    // Nothing was taken out before the check: a save that removed the old row first would have
    // lost MP01 here.
    EXPECT_EQ(readBytes(datiGen(tippag)), prima);
}

// Another workstation saved the key after this one looked it up.
TEST_F(TabelleCodici, ANewRowWhoseKeyWasSavedMeanwhileIsRefused)
{
    const QString note = QStringLiteral("NOTE.TAB");
    messaggi.answer(ui::Button::Ok);
    usa<TFTAB_CODICI>(voce::NOTE, [&](TFTAB_CODICI& f) {
        scriviEAvanti(f, QStringLiteral("RITIRO"));
        // Written behind the editor's back after its lookup found no such key, so only a second
        // look at the file during the save can notice the row.
        scriviRighe(note, {tabella(1, "RITIRO", "", "Ritira il cliente")});
        scriviEAvanti(f, QStringLiteral("Merce ritirata dal cliente"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STR200"));
    });
    EXPECT_EQ(testiMessaggi(messaggi), QStringList{QStringLiteral("Già presente in tabella: RITIRO")});
    ASSERT_EQ(righe(note).size(), 1u);
    // The row that was there first keeps its own text; the one typed here does not overwrite it.
    EXPECT_TRUE(stessoRecord(righe(note)[0], tabella(1, "RITIRO", "", "Ritira il cliente")));
}

TEST_F(TabelleCodici, ARowAStoredFileHoldsTwiceStillSavesUnderItsOwnKey)
{
    // The two rows share one key and differ in id and description, which shows which of them was
    // loaded and which was left alone.
    scriviRighe(tippag, {tabella(1, "MP05", "Bonifico"), tabella(2, "MP05", "Doppione")});
    modalitaPagamento([](TFTAB_CODICI& f) {
        scriviEAvanti(f, QStringLiteral("MP05"));
        EXPECT_EQ(f.STR240->text(), QStringLiteral("Bonifico")) << "the first in file order";
        f.STR240->selectAll();
        scriviEAvanti(f, QStringLiteral("Bonifico bancario"));
        pressEnter(f);
    });
    const auto r = righe(tippag);
    ASSERT_EQ(r.size(), 2u);
    // Only the loaded row is replaced. Its twin keeps id 2, the saved row gets the next id, 3, and
    // is placed after the row with the same key.
    EXPECT_TRUE(stessoRecord(r[0], tabella(2, "MP05", "Doppione")));
    EXPECT_TRUE(stessoRecord(r[1], tabella(3, "MP05", "Bonifico bancario")));
}

TEST_F(TabelleCodici, TheListLoadsThePickedRowAndDeletingAsksNothing)
{
    scriviRighe(tippag, {tabella(1, "MP01", "Contanti"), tabella(2, "MP05", "Bonifico")});
    forms.then<TFTAB_CODICI>([](TFTAB_CODICI& f) {
        activate(f);
        click(f.BELENCA);
        // Picking a row fills in the fields as typing its key does, but the focus remains on the
        // key.
        EXPECT_EQ(f.STR200->text(), QStringLiteral("MP05"));
        EXPECT_EQ(f.STR240->text(), QStringLiteral("Bonifico"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("STR200"));
        // The row goes at the first click: no answer is prepared, because no question is expected.
        // The form is then empty and the list button is back.
        click(f.BCANCELLA);
        EXPECT_TRUE(f.STR200->text().isEmpty());
        EXPECT_TRUE(f.BELENCA->isVisibleTo(&f));
        click(f.BABBANDONA);
    });
    forms.then<TFLISTVIEW>(pickRecord(2));
    dalMenu(voce::MODALITA_PAGAMENTO);
    const auto r = righe(tippag);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(stessoRecord(r[0], tabella(1, "MP01", "Contanti")));
}

// The buttons but "CONFERMA" take no focus: a click on them runs no check of
// the field the user is in, so a refused key never keeps the user from leaving.
TEST_F(TabelleCodici, TheOtherButtonsRunNoCheckOfTheFieldLeft)
{
    modalitaPagamento([](TFTAB_CODICI& f) {
        // This key would be refused on leaving the field; with it in place, both emptying the form
        // and closing it must still work.
        typeText(f.STR200, QStringLiteral("-"));
        for (QPushButton* b : {f.BELENCA, f.BCANCELLA, f.BSVUOTA, f.BABBANDONA, f.BINFO})
            EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->objectName().toStdString();
        click(f.BSVUOTA);
        EXPECT_TRUE(f.STR200->text().isEmpty());
        typeText(f.STR200, QStringLiteral("-"));
        click(f.BABBANDONA);
        EXPECT_FALSE(f.isVisible());
    });
}

TEST_F(TabelleCodici, AWrongIbanIsRefusedWithItsMessage)
{
    messaggi.answer(ui::Button::Ok);
    usa<TFTAB_CODICI>(voce::CONTI_CORRENTI, [](TFTAB_CODICI& f) {
        // The number is checked on leaving the field, so the focus is kept there and no row can be
        // built from it.
        scriviEAvanti(f, QStringLiteral("IT60X0542811101000000123457"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("STR200"));
    });
    EXPECT_EQ(testiMessaggi(messaggi), QStringList{QStringLiteral("CODICE IBAN ERRATO")});
    EXPECT_TRUE(righe(QStringLiteral("CCAZIENDA.TAB")).empty());
}

TEST_F(TabelleCodici, TwoConfirmationsOfOneAccountWriteOneRow)
{
    usa<TFTAB_CODICI>(voce::CONTI_CORRENTI, [](TFTAB_CODICI& f) {
        scriviEAvanti(f, IBAN);
        scriviEAvanti(f, QStringLiteral("BPMOIT22"));
        // Typed without Enter, so the last field is still being edited when the confirmation is
        // clicked, and its text must be taken in.
        typeText(f.STR250, QStringLiteral("Conto principale"));
        // The first click saves the row and empties the form, so the second finds no key to save
        // and adds no duplicate.
        click(f.BCONF);
        click(f.BCONF);
    });
    EXPECT_EQ(righe(QStringLiteral("CCAZIENDA.TAB")).size(), 1u);
}

TEST_F(TabelleCodici, AnAmountIsShownAgainWithTheDecimalsItHas)
{
    scriviRighe(QStringLiteral("VUOTI.TAB"), {tabella(1, "FUSTO30", "Fusto", "", {25.5})});
    usa<TFTAB_CODICI>(voce::VUOTI, [](TFTAB_CODICI& f) {
        scriviEAvanti(f, QStringLiteral("FUSTO30"));
        // The number appears with a decimal comma and no zeros added, as 25,5 and not 25,50.
        EXPECT_EQ(f.DOUBL1->text(), QStringLiteral("25,5"));
    });
}

// Another form opens an editor to add a row on the fly: the editor closes after
// its first save and leaves the row written in TABELLA; left without a save, it
// leaves TABELLA blank, so the caller takes nothing.
struct AlVolo {
    const char* form;
    // Goes into MODO_SCELTA before the editor opens. In the cases below, 1 makes FTAB_VARIE work
    // on TIPPAG.TAB; the editors with a single table are given 0.
    std::int32_t modoScelta;
    const char* file;
    QStringList digitati;
};

class RigaAlVolo : public EditoriTabelle, public testing::WithParamInterface<AlVolo> {
protected:
    // What the opening form does: DA_MENU kept aside, the editor shown, DA_MENU back.
    void apri()
    {
        const bool daMenu = DA_MENU;
        // This is how the editor learns that it was not opened from the menu, and so closes after
        // a save. The old value is put back only once MOSTRA_FORM has returned, as the editor
        // reads it while it is open.
        DA_MENU = false;
        MODO_SCELTA = GetParam().modoScelta;
        MOSTRA_FORM(QString::fromLatin1(GetParam().form));
        DA_MENU = daMenu;
    }
};

TEST_P(RigaAlVolo, TheEditorClosesAfterItsFirstSaveAndLeavesTheRowInTABELLA)
{
    const AlVolo& caso = GetParam();
    // Set to true so that the check after apri can tell a value put back from one left at false.
    DA_MENU = true;
    forms.then<TFTAB_CODICI>([&](TFTAB_CODICI& f) {
        activate(f);
        for (const QString& testo : caso.digitati)
            scriviEAvanti(f, testo);
        ASSERT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        pressEnter(f);
        EXPECT_FALSE(f.isVisible()) << "closed by its save";
    });
    apri();
    EXPECT_TRUE(DA_MENU);
    const auto scritte = righe(QString::fromLatin1(caso.file));
    ASSERT_EQ(scritte.size(), 1u);
    // The caller takes the row from the global record, so it has to equal the stored one in full,
    // including the id given by the save.
    EXPECT_TRUE(stessoRecord(TABELLA, scritte[0])) << "the row as written, blank-filled, with its id";
    EXPECT_EQ(TABELLA.ID, 1);
}

TEST_P(RigaAlVolo, LeftWithoutASaveTheEditorLeavesTABELLABlank)
{
    const AlVolo& caso = GetParam();
    forms.then<TFTAB_CODICI>([&](TFTAB_CODICI& f) {
        activate(f);
        for (const QString& testo : caso.digitati)
            scriviEAvanti(f, testo);
        // The row is typed to the end before leaving, so a blank TABELLA proves that the unsaved
        // row was discarded and not merely that nothing was entered.
        ASSERT_EQ(focusedControl(f), QStringLiteral("BCONF")) << "the row was built";
        click(f.BABBANDONA);
    });
    apri();
    // Compared with a newly made record and not with zeros, since that is the blank state the
    // caller has to recognise.
    EXPECT_TRUE(stessoRecord(TABELLA, dati::nuovo<REC_TABELLA>()));
    EXPECT_TRUE(righe(QString::fromLatin1(caso.file)).empty());
}

// The name of the form serves as the test name, so it must differ in each case; a second case for
// the same form would need another name.
INSTANTIATE_TEST_SUITE_P(
    Chiamanti, RigaAlVolo,
    testing::Values(AlVolo{"FTAB_VARIE", 1, "TIPPAG.TAB", {"MP05", "Bonifico"}},
                    AlVolo{"FTAB_CC_AZIENDA", 0, "CCAZIENDA.TAB", {IBAN, "BPMOIT22", "Conto principale"}},
                    AlVolo{"FTAB_VUOTI", 0, "VUOTI.TAB", {"FUSTO30", "25", "Fusto da 30 litri"}},
                    AlVolo{"FTAB_CATEGORIE_LISTINI", 0, "CATLISTINI.TAB", {"rist"}}),
    [](const testing::TestParamInfo<AlVolo>& info) { return std::string(info.param.form); });

} // namespace
