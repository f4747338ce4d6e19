// The manual load from its menu roads: where the load lands in the journal and
// what it does to the stock, the input it refuses with nothing written, the
// modification of a load or an unload handed in ARTICOLO_IN_MODIFICA, and the
// save that fails or dies half way leaving every file as it was.

#include "stock/UFORMS_STOCK.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/UPROD_MOSTRA_MOV_MAGAZZINO.h"
#include "stock/UPROD_MOV_MAGAZZINO.h"

#include "core/UAZIONI.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_carico {

constexpr int CARICHI = 59;                // "Deposito fiscale > Carichi"
constexpr int RINVENIMENTO_CARICO = 367;   // "Altri Depositi > Rinvenimenti o perdite... > Rinvenimento / Carico"
// The day most tests work on. A movement's journal is chosen by the year of its date, so
// everything dated GIORNO goes to the 2026 file unless a test moves it to another year.
const double GIORNO = giorno(2026, 3, 10);
const double SCADENZA = giorno(2027, 6, 30);

// FILE_MOVIMENTI takes the year as text. Taking it from the date ties a movement to its journal:
// 31/12/2025 gives the 2025 file and 02/01/2026 the 2026 one.
QString anno(double data)
{
    return ANNO_DI(data);
}

// Builds an article of the code file. The description is derived from the code, so a stock record
// showing "DESCRIZIONE DI MALTO" can be recognised as made from the article and not from the note
// typed with a load.
REC_ARTICOLO codifica(std::int32_t id, const char* codice, std::int32_t classe)
{
    return articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& r) {
        r.TIPO_ARTICOLO = classe;
        r.DESCRIZIONE = (QStringLiteral("DESCRIZIONE DI ") + QString::fromLatin1(codice)).toLatin1().constData();
        r.UNITA_MISURA = "KG";
        // Own beer alone carries a beer type here; the other classes leave the field as articolo()
        // gives it.
        if (classe == TIPO_ARTICOLO::BF)
            r.TIPO_BIRRA = "BIONDA";
    });
}

// Builds a journal movement with the fixed expiry SCADENZA. Whatever the code, the class is raw
// material and the unit KG, TAPPI included, so tests must not read an article's class from these
// seeded records.
REC_ARTICOLO movimento(std::int32_t id, const char* codice, const char* lotto, double data, char verso, double quantita)
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), SCADENZA, quantita,
                    [&](REC_ARTICOLO& r) {
                        r.DATA = data;
                        r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
                        // The direction of a movement is held in EAN13: "C" for a load, "S" for an
                        // unload. Any verso other than 'C' gives an unload.
                        r.EAN13 = verso == 'C' ? "C" : "S";
                        r.TIPO_ARTICOLO = TIPO_ARTICOLO::MP;
                        r.UNITA_MISURA = "KG";
                    });
}

// Reads the journal from disk at each call, so a test sees what was really written and not what a
// form holds in memory. The date serves just to choose the year's file.
std::vector<REC_ARTICOLO> giornale(std::int32_t deposito = CODICE_DEPOSITO::PRINCIPALE, double data = GIORNO)
{
    return files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(anno(data), deposito));
}

// Reads a deposit's stock file afresh. The records come in file order, which the tests rely on
// when they take [0] for the seeded lot and [1] for the one added.
std::vector<REC_ARTICOLO> giacenze(std::int32_t deposito = CODICE_DEPOSITO::PRINCIPALE)
{
    return files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(deposito));
}

// MALTO (raw material), TAPPI (packaging), BIONDA (own beer), CONFEZIONE (pack),
// TRASPORTO (service); the day's journal holds a load and an unload of the day
// and a load of the day after, the stock file MALTO L0 with 50.
void semina()
{
    files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{
                                              codifica(1, "BIONDA", TIPO_ARTICOLO::BF),
                                              codifica(2, "CONFEZIONE", TIPO_ARTICOLO::CB),
                                              codifica(3, "MALTO", TIPO_ARTICOLO::MP),
                                              codifica(4, "TAPPI", TIPO_ARTICOLO::CN),
                                              codifica(5, "TRASPORTO", TIPO_ARTICOLO::SV),
                                          });
    // The ids are deliberately out of step with the positions: the last record has id 5 and the
    // highest id is 7. A new movement must therefore get 8, which neither "last id + 1" (6) nor
    // "count + 1" (4) would give.
    files::writeRecords(FILE_MOVIMENTI(anno(GIORNO), CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{movimento(4, "MALTO", "L0", GIORNO, 'C', 50),
                                                  movimento(7, "TAPPI", "", GIORNO, 'S', 3),
                                                  movimento(5, "MALTO", "L0", GIORNO + 1, 'C', 1)});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{con(codifica(1, "MALTO", TIPO_ARTICOLO::MP), [](REC_ARTICOLO& r) {
                            r.LOTTO = "L0";
                            // The two seeded loads of MALTO L0, 50 and 1, add up to this 51. The
                            // later expected quantities start from it.
                            r.QUANTITA = 51;
                        })});
    // Written with no records, so the table exists but lists nothing.
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")), std::vector<REC_DITTA>{});
}

// The defaults make a load that is accepted as it stands, so a test names just what differs. The
// cases fill it by position, as in {GIORNO, {}, "TAPPI", "", "5"}: reordering the fields would
// silently change their meaning. Numbers are text with a decimal comma, as typed.
struct Carico {
    double data = GIORNO;
    QString dataTesto; // typed in place of the date when not empty
    const char* codice = "MALTO";
    const char* lotto = "L1";
    const char* quantita = "12,5";
    const char* prezzo = "3,25";
    const char* nota = "FORNITURA 12";
};

// What the user types into the form and the confirmation; the messages shown are
// returned. The note is typed last, as the key that takes the form out of its
// idle state.
std::vector<QString> conferma(TFPROD_MOV_MAGAZZINO& f, const Carico& c, const std::function<void()>& primaDiScrivere = {})
{
    // A valid date is set as a day count; a text is used where the test needs a date that no day
    // count can express, such as 31/02/2026.
    if (c.dataTesto.isEmpty())
        f.DOUBL1->setDayCount(c.data);
    else
        f.DOUBL1->setText(c.dataTesto);
    f.CODICE->setText(QString::fromLatin1(c.codice));
    f.CLOTTO->setText(QString::fromLatin1(c.lotto));
    f.DATSCA->setDayCount(SCADENZA);
    f.QUANTI->setText(QString::fromLatin1(c.quantita));
    f.DOUBL2->setText(QString::fromLatin1(c.prezzo));
    // The note is typed key by key, so the field is emptied first; otherwise text left from an
    // earlier use would mix with the new one.
    f.DESCOD->setText(QString());
    f.DESCOD->setFocus();
    typeText(f.DESCOD, QString::fromLatin1(c.nota));
    // Made just before the confirmation, so that messages raised while the fields were being
    // filled are not counted. Unscripted messages are allowed because the caller judges them from
    // the returned texts.
    MessageScript messaggi;
    messaggi.allowUnscripted();
    if (primaDiScrivere)
        primaDiScrivere();
    click(f.BCONF);
    // An empty result means that the confirmation showed no message at all, which is how the tests
    // recognise an accepted load.
    std::vector<QString> testi;
    for (const auto& r : messaggi.requests())
        testi.push_back(r.text);
    return testi;
}

// Each test gets a new fixture, with cartella built before SetUp and removed after TearDown. The
// forms are thus destroyed while the data folder still exists.
class CaricoManuale : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_STOCK(); }
    void TearDown() override { ui::destroyForms(); }

    // The form opened from "Carichi" (or, for another deposit, from "Rinvenimento
    // / Carico" with that deposit picked), used and left.
    void usa(const std::function<void(TFPROD_MOV_MAGAZZINO&)>& utente, std::int32_t deposito = -1)
    {
        // The answers must be scripted before the action runs, in the order the windows appear:
        // first the deposit list, when there is one, then the load form. The script has to outlive
        // ESEGUI_GESTORE, so it stays in this scope.
        DialogScript forms;
        // The default of -1 means no deposit list and the "Carichi" road; 0 or more picks a
        // deposit in the list first.
        if (deposito >= 0)
            forms.then<TFLISTVIEW>(pickRecord(deposito));
        forms.then<TFPROD_MOV_MAGAZZINO>([&](TFPROD_MOV_MAGAZZINO& f) {
            activate(f);
            utente(f);
            // A saved load leaves the form open for the next one, so it has to be left by its
            // button. The check covers a form that the test has closed itself.
            if (f.isVisible())
                click(f.BABBANDONA);
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(deposito >= 0 ? RINVENIMENTO_CARICO : CARICHI));
    }

    // The form opened by the movement chooser for the movement of that id.
    static void modifica(const REC_ARTICOLO& vecchio, const std::function<void(TFPROD_MOV_MAGAZZINO&)>& utente)
    {
        // This road skips the menu, so the state the form starts from is set by hand before it
        // opens: the kind of store, the deposit and the movement to modify. With
        // ARTICOLO_IN_MODIFICA filled the form opens as a modification, with its own title and the
        // old values in the fields.
        TIPO_MAGAZZINO = TipoMagazzino::PRINCIPALE;
        DEPOSITO_CORRENTE.INTER1 = CODICE_DEPOSITO::PRINCIPALE;
        ARTICOLO_IN_MODIFICA = vecchio;
        DialogScript forms;
        forms.then<TFPROD_MOV_MAGAZZINO>([&](TFPROD_MOV_MAGAZZINO& f) {
            activate(f);
            utente(f);
            // A modification that succeeds closes the form by itself; after a refusal or a failed
            // write it is still open and is left here.
            if (f.isVisible())
                click(f.BABBANDONA);
        });
        MOSTRA_FORM(QStringLiteral("FPROD_MOV_MAGAZZINO"));
    }

    TempFolder cartella;
};

TEST_F(CaricoManuale, ALoadLandsBeforeTheFirstUnloadOfItsDayWithTheNextIdAndMakesItsLot)
{
    semina();
    usa([](TFPROD_MOV_MAGAZZINO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Carico magazzino"));
        EXPECT_EQ(f.LTITOLO->text(), f.windowTitle());
        // The empty braces stand for the default load: 12,5 of MALTO, lot L1, at 3,25.
        EXPECT_TRUE(conferma(f, {}).empty());
        // cleared for the next load, the date and expiry kept
        EXPECT_EQ(f.CODICE->text(), QString());
        EXPECT_EQ(f.QUANTI->text(), QString());
        EXPECT_EQ(f.DOUBL1->dayCount(), GIORNO);
        EXPECT_EQ(f.DATSCA->dayCount(), SCADENZA);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
    });

    // Expected order of ids: 4, 8, 7, 5. The new load follows the load already there for its day,
    // comes before the day's unload and stays ahead of the movement of the day after.
    const auto movimenti = giornale();
    ASSERT_EQ(movimenti.size(), 4u);
    EXPECT_EQ(movimenti[0].ID, 4);
    EXPECT_EQ(movimenti[2].ID, 7) << "the day's unload after the new load";
    const REC_ARTICOLO& m = movimenti[1];
    EXPECT_EQ(m.ID, 8) << "the highest id + 1";
    EXPECT_EQ(m.TIPO_MOVIMENTO, TIPO_MOVIMENTO::MANUALE);
    // bytes() gives the field as stored, filled with blanks to its 13 characters, so the
    // comparison includes the 12 blanks. Comparisons through text() need trimmed() for the same
    // reason.
    EXPECT_EQ(m.EAN13.bytes(), "C            ");
    EXPECT_EQ(m.CODICE.text().trimmed(), QStringLiteral("MALTO"));
    EXPECT_EQ(m.LOTTO.text().trimmed(), QStringLiteral("L1"));
    EXPECT_EQ(m.QUANTITA, 12.5);
    EXPECT_EQ(m.VALORE1, 3.25) << "a raw material keeps its price";
    EXPECT_EQ(m.SCADENZA, SCADENZA);
    EXPECT_EQ(m.DATA, GIORNO);
    EXPECT_EQ(m.DESCRIZIONE.text().trimmed(), QStringLiteral("FORNITURA 12"));
    EXPECT_EQ(m.UNITA_MISURA.text().trimmed(), QStringLiteral("KG"));
    // A manual movement belongs to no other one, unlike the lines of a production operation, which
    // carry the id of their head here.
    EXPECT_EQ(m.ID_RIFERIMENTO, 0);
    EXPECT_EQ(m.DESCRIZIONE.length(), 250u) << "stored filled with blanks";

    // L1 is not in the seeded stock file, so the load adds a second record after L0. Its
    // description is the article's, while the journal record keeps the typed note in the same
    // field.
    const auto lotti = giacenze();
    ASSERT_EQ(lotti.size(), 2u);
    const REC_ARTICOLO& nuovo = lotti[1];
    EXPECT_EQ(nuovo.LOTTO.text().trimmed(), QStringLiteral("L1"));
    EXPECT_EQ(nuovo.QUANTITA, 12.5);
    EXPECT_EQ(nuovo.SCADENZA, SCADENZA);
    EXPECT_EQ(nuovo.DESCRIZIONE.text().trimmed(), QStringLiteral("DESCRIZIONE DI MALTO")) << "a copy of the article";
}

// The same load twice is told but written twice; a class without a stored price
// keeps none; "Mostra i movimenti del prodotto" shows the loads under CARICO.
TEST_F(CaricoManuale, TheSameLoadTwiceIsWarnedAndWrittenTwiceAndShowsUnderCarico)
{
    semina();
    usa([](TFPROD_MOV_MAGAZZINO& f) {
        // Packaging, so the empty lot is accepted. A price is typed all the same, to show further
        // down that it is not stored.
        const Carico tappi{GIORNO, {}, "TAPPI", "", "100", "0,5", "SCATOLA"};
        // The seeded movement of TAPPI does not count as equal: it is an unload of 3, this is a
        // load of 100. The warning can appear from the second confirmation on.
        EXPECT_TRUE(conferma(f, tappi).empty());
        EXPECT_EQ(conferma(f, tappi),
                  std::vector<QString>{QStringLiteral("Attenzione in memoria è presente un movimento uguale")});

        // The save cleared the code, so it is entered again before asking for the movements.
        f.DOUBL1->setDayCount(GIORNO);
        f.CODICE->setText(QStringLiteral("TAPPI"));
        f.CLOTTO->setFocus();
        typeText(f.CLOTTO, QStringLiteral("X"));
        pressTab(f); // the stock is shown on leaving the lot
        // The stock shown is that of the lot typed: the 200 just loaded lie under the empty lot,
        // and lot X of TAPPI holds nothing.
        EXPECT_EQ(f.LGIACENZA->text(), QStringLiteral("Giacenza attuale: 0"));
        // Inside a lambda a failed ASSERT leaves just the lambda; the checks after usa() still
        // run.
        ASSERT_TRUE(f.BMOSTRA->isVisible());
        QString tabella;
        DialogScript forms;
        forms.then<TFPROD_MOSTRA_MOV_MAGAZZINO>([&](TFPROD_MOSTRA_MOV_MAGAZZINO& m) {
            // The text is copied while the window is open, because the checks run after it has
            // been closed.
            tabella = m.RIEP->toPlainText();
            m.reject();
        });
        click(f.BMOSTRA);
        const QStringList righe = tabella.split(QLatin1Char('\n'));
        ASSERT_EQ(righe.size(), 5);
        // The first 38 characters cover the date and the two quantity columns: 10 + 12 + 12
        // characters and four bars. A load fills the first column, an unload the second.
        EXPECT_EQ(righe[2].left(38), QStringLiteral("|10/03/2026|      100   |            |"));
        EXPECT_EQ(righe[4].left(38), QStringLiteral("|10/03/2026|            |        3   |"));
    });
    const auto movimenti = giornale();
    // The three seeded movements and two loads, in the order 4, 8, 9, 7, 5: the second load goes
    // after the first and still before the unload.
    ASSERT_EQ(movimenti.size(), 5u);
    EXPECT_EQ(movimenti[1].ID, 8);
    EXPECT_EQ(movimenti[2].ID, 9);
    EXPECT_EQ(movimenti[1].VALORE1, 0) << "no price for packaging materials";
}

TEST_F(CaricoManuale, RefusedInputShowsItsMessageKeepsTheFocusThereAndWritesNothing)
{
    struct Caso {
        const char* nome;
        Carico carico;
        QString messaggio;
        QString campo;
    };
    // Each case spoils one field and leaves the others at valid defaults, so the message and the
    // focus can come from that field alone. The lot of a single blank shows that blanks count as
    // no lot. The year 2204 is a real date and is refused all the same.
    const Caso casi[] = {
        {"no lot for a raw material", {GIORNO, {}, "MALTO", ""}, QStringLiteral("Lotto obbligatorio"),
         QStringLiteral("CLOTTO")},
        {"no lot for own beer", {GIORNO, {}, "BIONDA", ""}, QStringLiteral("Lotto obbligatorio"),
         QStringLiteral("CLOTTO")},
        {"no lot for a pack", {GIORNO, {}, "CONFEZIONE", " "}, QStringLiteral("Lotto obbligatorio"),
         QStringLiteral("CLOTTO")},
        {"a quantity of 0", {GIORNO, {}, "MALTO", "L1", "0"}, QStringLiteral("quantità obbligatoria"),
         QStringLiteral("QUANTI")},
        {"an unknown code", {GIORNO, {}, "LIEVITO"}, QStringLiteral("codice sconosciuto"), QStringLiteral("CODICE")},
        {"an unreadable date", {0, QStringLiteral("31/02/2026")}, QStringLiteral("Data errata"),
         QStringLiteral("DOUBL1")},
        {"a year the journals do not keep", {giorno(2204, 3, 10)}, QStringLiteral("Data errata"),
         QStringLiteral("DOUBL1")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A data folder for each case: the fixture's is made once for the whole test, and files
        // from one case would carry over into the next.
        TempFolder dati;
        semina();
        // Taken after the seeding, so that any later difference comes from the form.
        const auto prima = folderSnapshot(files::joinPath(dati.path(), QStringLiteral("MAGAZZINO")));
        usa([&](TFPROD_MOV_MAGAZZINO& f) {
            // Comparing the whole list also proves that the first error stops the confirmation:
            // one message and no second one.
            EXPECT_EQ(conferma(f, c.carico), std::vector<QString>{c.messaggio});
            EXPECT_EQ(focusedControl(f), c.campo);
        });
        EXPECT_EQ(folderSnapshot(files::joinPath(dati.path(), QStringLiteral("MAGAZZINO"))), prima);
        // TearDown runs once, after the loop, so the form is destroyed here to give the next case
        // a new one.
        ui::destroyForms();
    }
}

TEST_F(CaricoManuale, AnEmptyLotIsTakenForPackagingAndANegativeQuantityLowersTheStock)
{
    semina();
    usa([](TFPROD_MOV_MAGAZZINO& f) {
        EXPECT_TRUE(conferma(f, {GIORNO, {}, "TAPPI", "", "5"}).empty());
        // Just a quantity of 0 is refused; a load with a minus sign is written. On the existing
        // lot L0 it gives 51 - 1,5 = 49,5 and adds no record, so the second stock record is that
        // of TAPPI.
        EXPECT_TRUE(conferma(f, {GIORNO, {}, "MALTO", "L0", "-1,5"}).empty());
    });
    const auto lotti = giacenze();
    ASSERT_EQ(lotti.size(), 2u);
    EXPECT_EQ(lotti[0].QUANTITA, 49.5);
    EXPECT_EQ(lotti[1].CODICE.text().trimmed(), QStringLiteral("TAPPI"));
    EXPECT_EQ(lotti[1].QUANTITA, 5);
}

TEST_F(CaricoManuale, AnUnknownCodeOpensTheListAndANewArticleComesBackIntoTheCode)
{
    semina();
    // The article editor, as the class chooser opens it: it saves one article and hands it back.
    REGISTRA_FORM(QStringLiteral("FTAB_MENU_CODIFICHE"), [] {
        // The article file is replaced by one with two articles, so a list kept from before this
        // call would be told apart from one made again.
        files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{codifica(1, "BIONDA", TIPO_ARTICOLO::BF),
                                                                         codifica(9, "LIEVITO", TIPO_ARTICOLO::MP)});
        ARTICOLO_NUOVO = codifica(9, "LIEVITO", TIPO_ARTICOLO::MP);
    });
    usa([](TFPROD_MOV_MAGAZZINO& f) {
        // The typed key takes the form out of its idle state; what it left in the date is then
        // overwritten with a valid day.
        typeText(f.DOUBL1, QStringLiteral("1"));
        f.DOUBL1->setDayCount(GIORNO);
        f.CODICE->setFocus();
        // The start of an existing code but not a code itself: the match must be exact, so Enter
        // opens the list.
        typeText(f.CODICE, QStringLiteral("MALT"));
        QStringList offerti;
        DialogScript lista;
        lista.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
            // The list window shows the records of the file at PERCORSO_ELENCO, so reading that
            // file while the window is open tells what is offered.
            for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(PERCORSO_ELENCO))
                offerti << a.CODICE.text().trimmed();
            pickRecord(4)(l);
        });
        pressEnter(f);
        EXPECT_EQ(offerti, (QStringList{QStringLiteral("BIONDA"), QStringLiteral("CONFEZIONE"), QStringLiteral("MALTO"),
                                        QStringLiteral("TAPPI")}))
            << "every article but the services";
        EXPECT_EQ(f.CODICE->text().trimmed(), QStringLiteral("TAPPI"));
        EXPECT_EQ(f.TABDESCOD->toPlainText(), QStringLiteral("DESCRIZIONE DI TAPPI - KG"));
        EXPECT_TRUE(f.DOUBL2->isVisible());

        // The button opens the article editor registered above; the form then takes the code and
        // description from ARTICOLO_NUOVO.
        click(f.BNCODICE);
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("LIEVITO"));
        EXPECT_EQ(f.TABDESCOD->toPlainText(), QStringLiteral("DESCRIZIONE DI LIEVITO - KG"));
        QStringList dopo;
        DialogScript ancora;
        ancora.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
            for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(PERCORSO_ELENCO))
                dopo << a.CODICE.text().trimmed();
            pickRecord(-1)(l);
        });
        // Opened again after the article file changed: LIEVITO is now offered, and CONFEZIONE,
        // MALTO and TAPPI are gone.
        click(f.BCODICE);
        EXPECT_EQ(dopo, (QStringList{QStringLiteral("BIONDA"), QStringLiteral("LIEVITO")})) << "the list made again";
    });
}

TEST_F(CaricoManuale, ALoadIntoADepositWritesItsJournalAndItsStockFile)
{
    semina();
    usa(
        [](TFPROD_MOV_MAGAZZINO& f) {
            EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("Carico magazzino TENTATA VENDITA")))
                << f.windowTitle().toStdString();
            EXPECT_TRUE(conferma(f, {}).empty());
        },
        CODICE_DEPOSITO::TENTATA_VENDITA);
    // The deposit's journal does not exist yet, so the load starts it with id 1, although the main
    // journal already reaches 7: ids are counted within a journal.
    ASSERT_EQ(giornale(CODICE_DEPOSITO::TENTATA_VENDITA).size(), 1u);
    EXPECT_EQ(giornale(CODICE_DEPOSITO::TENTATA_VENDITA)[0].ID, 1);
    ASSERT_EQ(giacenze(CODICE_DEPOSITO::TENTATA_VENDITA).size(), 1u);
    EXPECT_EQ(giacenze(CODICE_DEPOSITO::TENTATA_VENDITA)[0].QUANTITA, 12.5);
    EXPECT_EQ(giornale().size(), 3u) << "the main journal untouched";
    EXPECT_EQ(giacenze()[0].QUANTITA, 51);
}

// A load of 10 made 12: one movement of 12 with a new id, the lot 2 up; an unload
// moved from 31/12 to 02/01 leaves its year's journal for the next one.
TEST_F(CaricoManuale, AModificationReplacesTheOldMovementAndItsStockEffectAndCloses)
{
    semina();
    // Dated the day before, so it goes at the head of the journal, which is kept in date order.
    // The stock file is left at 51, taken as already including these 10.
    const REC_ARTICOLO dieci = movimento(2, "MALTO", "L0", GIORNO - 1, 'C', 10);
    auto giorno0 = giornale();
    giorno0.insert(giorno0.begin(), dieci);
    files::writeRecords(FILE_MOVIMENTI(anno(GIORNO), CODICE_DEPOSITO::PRINCIPALE), giorno0);
    modifica(dieci, [](TFPROD_MOV_MAGAZZINO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica carico magazzino"));
        EXPECT_EQ(f.QUANTI->text(), QStringLiteral("10"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        f.QUANTI->setText(QStringLiteral("12"));
        f.QUANTI->setFocus();
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible()) << "a modification closes the form";
    });
    auto movimenti = giornale();
    // The three seeded movements and the replacement. Its id is new, 8, but its date is the
    // earliest, so it takes the first place that the old one had.
    ASSERT_EQ(movimenti.size(), 4u);
    EXPECT_EQ(std::count_if(movimenti.begin(), movimenti.end(), [](const REC_ARTICOLO& m) { return m.ID == 2; }), 0);
    EXPECT_EQ(movimenti[0].ID, 8);
    EXPECT_EQ(movimenti[0].QUANTITA, 12);
    // The old load is taken off and the new one put on: 51 - 10 + 12 = 53.
    EXPECT_EQ(giacenze()[0].QUANTITA, 53);

    const double fineAnno = giorno(2025, 12, 31);
    const REC_ARTICOLO scarico = movimento(3, "MALTO", "L0", fineAnno, 'S', 5);
    files::writeRecords(FILE_MOVIMENTI(anno(fineAnno), CODICE_DEPOSITO::PRINCIPALE), std::vector<REC_ARTICOLO>{scarico});
    modifica(scarico, [](TFPROD_MOV_MAGAZZINO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica scarico magazzino"));
        EXPECT_EQ(f.LDATA->text(), QStringLiteral("Data dello scarico"));
        EXPECT_FALSE(f.DATSCA->isVisible());
        // the lot holds 53 and the unload gave back 5: up to 58 may go
        f.QUANTI->setText(QStringLiteral("58,0001"));
        f.QUANTI->setFocus();
        // The refusal leaves the form open, so the same form is corrected and confirmed again
        // below.
        MessageScript troppo;
        troppo.allowUnscripted();
        click(f.BCONF);
        ASSERT_EQ(troppo.requests().size(), 1u);
        EXPECT_EQ(troppo.requests()[0].text, QStringLiteral("quantità superiore alla giacenza"));
        EXPECT_EQ(f.LGIACENZA->text(), QStringLiteral("Giacenza attuale: 58"));
        f.QUANTI->setText(QStringLiteral("6"));
        // The change of year moves the movement to another file: it must leave the 2025 journal
        // and enter the 2026 one in the same save.
        f.DOUBL1->setDayCount(giorno(2026, 1, 2));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(QStringLiteral("2025"), CODICE_DEPOSITO::PRINCIPALE))
                    .empty());
    movimenti = files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(QStringLiteral("2026"), CODICE_DEPOSITO::PRINCIPALE));
    // The four movements left by the first half and the moved unload, which comes first because 2
    // January precedes 9 March.
    ASSERT_EQ(movimenti.size(), 5u);
    EXPECT_EQ(movimenti[0].DATA, giorno(2026, 1, 2));
    EXPECT_EQ(movimenti[0].EAN13.bytes().front(), 'S') << "an unload stays one";
    EXPECT_EQ(movimenti[0].QUANTITA, 6);
    EXPECT_EQ(movimenti[0].SCADENZA, SCADENZA);
    // 53 + 5 given back - 6 unloaded = 52.
    EXPECT_EQ(giacenze()[0].QUANTITA, 52);
}

// The unload of 5 of MALTO L0 stored with the expiry SCADENZA, made 2: its 5 go
// back to the lot, which keeps the expiry it was given since; a lot gone since
// comes back from its article with the unload's expiry.
TEST_F(CaricoManuale, AModifiedUnloadGivesItsQuantityBackToALotThatKeepsItsExpiry)
{
    const double cambiata = giorno(2027, 12, 31);
    struct Caso {
        const char* nome;
        bool lottoPresente;
        double quantita;
        double scadenza;
    };
    // With the lot present, 51 + 5 - 2 = 54 under the changed expiry; with the lot gone, it starts
    // from nothing and 5 - 2 = 3 remain, with the expiry held by the unload.
    const Caso casi[] = {{"the lot's expiry changed since", true, 51 + 5 - 2, cambiata},
                         {"the lot gone since", false, 5 - 2, SCADENZA}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartellaDelCaso;
        semina();
        // Put in the journal without touching the stock, so the seeded 51 counts as what was left
        // after this unload.
        const REC_ARTICOLO scarico = movimento(3, "MALTO", "L0", GIORNO - 1, 'S', 5);
        auto movimenti = giornale();
        movimenti.insert(movimenti.begin(), scarico);
        files::writeRecords(FILE_MOVIMENTI(anno(GIORNO), CODICE_DEPOSITO::PRINCIPALE), movimenti);
        auto lotti = giacenze();
        lotti[0].SCADENZA = cambiata;
        if (!c.lottoPresente)
            lotti.clear();
        files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), lotti);
        modifica(scarico, [](TFPROD_MOV_MAGAZZINO& f) {
            f.QUANTI->setText(QStringLiteral("2"));
            f.QUANTI->setFocus();
            click(f.BCONF);
            EXPECT_FALSE(f.isVisible());
        });
        // One record in both cases: the quantity given back joins the existing lot, or brings the
        // missing one back, and never makes a second.
        ASSERT_EQ(giacenze().size(), 1u);
        EXPECT_EQ(giacenze()[0].QUANTITA, c.quantita);
        // Compared as formatted dates, so that a failure prints two readable days and not two day
        // counts.
        EXPECT_EQ(files::formatDayCount(giacenze()[0].SCADENZA).toStdString(),
                  files::formatDayCount(c.scadenza).toStdString());
        EXPECT_EQ(giacenze()[0].DESCRIZIONE.text().trimmed(), QStringLiteral("DESCRIZIONE DI MALTO"));
    }
}

// Another workstation deleted the movement while it was being modified: nothing
// is given back for it and nothing is written.
TEST_F(CaricoManuale, AMovementDeletedMeanwhileIsToldAndNothingIsWritten)
{
    semina();
    // Id 99 is in no seeded journal, which is the state left when someone else has deleted the
    // movement. Giving its load back would have lowered L0 by 10.
    const REC_ARTICOLO gone = movimento(99, "MALTO", "L0", GIORNO, 'C', 10);
    const auto prima = folderSnapshot(files::joinPath(cartella.path(), QStringLiteral("MAGAZZINO")));
    modifica(gone, [](TFPROD_MOV_MAGAZZINO& f) {
        f.QUANTI->setText(QStringLiteral("12"));
        MessageScript messaggi;
        messaggi.allowUnscripted();
        click(f.BCONF);
        ASSERT_EQ(messaggi.requests().size(), 1u);
        EXPECT_TRUE(messaggi.requests()[0].text.startsWith(QStringLiteral("Il movimento da modificare")));
    });
    EXPECT_EQ(folderSnapshot(files::joinPath(cartella.path(), QStringLiteral("MAGAZZINO"))), prima);
}

TEST_F(CaricoManuale, AModificationThatFailsAtAnyWriteLeavesEveryFileAsItWasAndTheFormOpen)
{
    // Dated in 2025 and later changed from lot L0 to L9, so the save has to rewrite the journal
    // and correct two lots in the stock file.
    const REC_ARTICOLO dieci = movimento(2, "MALTO", "L0", giorno(2025, 12, 31), 'C', 10);
    // Passed as a function, because the files have to be put back to the same start before each
    // attempt.
    const auto seme = [&] {
        semina();
        files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2025"), CODICE_DEPOSITO::PRINCIPALE),
                            std::vector<REC_ARTICOLO>{dieci});
    };
    expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& scrive) {
        // Declared out here because the count is made inside the form's handler but returned after
        // the form has closed. Just the confirmation runs inside writeStepsOf, so opening the form
        // adds no steps.
        int passi = 0;
        modifica(dieci, [&](TFPROD_MOV_MAGAZZINO& f) {
            f.QUANTI->setText(QStringLiteral("12"));
            f.CLOTTO->setText(QStringLiteral("L9"));
            passi = writeStepsOf(scrive, [&] { click(f.BCONF); });
            // The form closes when the save succeeds, so these checks concern the attempts that
            // failed.
            if (f.isVisible()) {
                EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L9")) << "what was typed stays";
                EXPECT_FALSE(f.untouched()) << "ready for another try";
            }
        });
        return passi;
    });
}

TEST_F(CaricoManuale, AProcessKilledHalfWayThroughAModificationIsUndoneAtTheNextStart)
{
    semina();
    const REC_ARTICOLO vecchio = giornale()[0];
    expectAProcessKilledHalfWayIsUndoneAtTheNextStart(
        cartella.path(),
        [&] {
            // The seeded load of 50 becomes 40 in another year. The save involves the 2026
            // journal, the 2027 journal and the stock file, so a stop half way could leave them
            // disagreeing.
            REC_ARTICOLO nuovo = vecchio;
            nuovo.QUANTITA = 40;
            nuovo.DATA = giorno(2027, 1, 1);
            // The save is called directly, without a form, so the process can be killed within the
            // writing itself.
            dati::SALVA_MOVIMENTO_MANUALE(CODICE_DEPOSITO::PRINCIPALE, nuovo, vecchio);
        },
        3);
}

// A production operation: the head takes the next id, its lines the ids after it
// and the head's id as their owner, all after the movements of their day.
TEST(OperazioneProduzione, HeadAndLinesTakeConsecutiveIdsAfterTheMovementsOfTheirDay)
{
    TempFolder cartella;
    semina();
    const QString percorso = FILE_MOVIMENTI(anno(GIORNO), CODICE_DEPOSITO::PRINCIPALE);
    // The movements are handed over with id 0; the real ids are given on writing and returned in
    // scritta.
    const auto scritta = dati::SCRIVI_OPERAZIONE(
        percorso, movimento(0, "BIONDA", "B1", GIORNO, 'C', 100),
        {movimento(0, "MALTO", "L0", GIORNO, 'S', 20), movimento(0, "TAPPI", "", GIORNO, 'S', 300)});
    EXPECT_EQ(scritta.testa.ID, 8);
    ASSERT_EQ(scritta.righe.size(), 2u);
    const auto movimenti = giornale();
    std::vector<std::pair<std::int32_t, std::int32_t>> idERiferimenti;
    for (const REC_ARTICOLO& m : movimenti)
        idERiferimenti.emplace_back(m.ID, m.ID_RIFERIMENTO);
    EXPECT_EQ(idERiferimenti, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                                  {4, 0}, {7, 0}, {8, 0}, {9, 8}, {10, 8}, {5, 0}}));
}

// The duplicate warning's search: a movement found only when its day (within
// 0,1), code, beer type, lot, direction, kind and quantity (within 0,000009)
// agree with the one given; a missing journal holds none and stays missing.
TEST(MovimentoUguale, IsFoundOnlyWhenEveryPartOfTheMovementAgrees)
{
    TempFolder cartella;
    const REC_ARTICOLO uno =
        con(movimento(1, "MALTO", "L0", GIORNO, 'C', 10), [](REC_ARTICOLO& r) { r.TIPO_BIRRA = "BIONDA"; });
    const QString percorso = FILE_MOVIMENTI(anno(GIORNO), CODICE_DEPOSITO::PRINCIPALE);
    // Asked before the journal is written: the answer is no, and the check after it proves that
    // searching does not create the file.
    EXPECT_FALSE(ESISTE_MOVIMENTO_UGUALE(percorso, uno));
    EXPECT_FALSE(files::fileExists(percorso));
    // A different movement comes first, so the search has to go past a record that does not match.
    files::writeRecords(percorso, std::vector<REC_ARTICOLO>{movimento(2, "ALTRO", "L0", GIORNO, 'C', 10), uno});
    struct Caso {
        const char* nome;
        Campi<REC_ARTICOLO> cambia;
        bool trovato;
    };
    // Each case changes one field of the stored movement, so a wrong answer points to the
    // comparison of that field. The near values lie on either side of the limits: 0,09 of a day is
    // within 0,1, and 0,000008 is within 0,000009 while 0,00001 is not.
    const Caso casi[] = {
        {"the same", [](REC_ARTICOLO&) {}, true},
        {"later on the same day", [](REC_ARTICOLO& r) { r.DATA += 0.09; }, true},
        {"the day after", [](REC_ARTICOLO& r) { r.DATA += 1; }, false},
        {"another code", [](REC_ARTICOLO& r) { r.CODICE = "LUPPOLO"; }, false},
        {"another beer type", [](REC_ARTICOLO& r) { r.TIPO_BIRRA = "ROSSA"; }, false},
        {"another lot", [](REC_ARTICOLO& r) { r.LOTTO = "L1"; }, false},
        {"an unload", [](REC_ARTICOLO& r) { r.EAN13 = "S"; }, false},
        {"another kind", [](REC_ARTICOLO& r) { r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::CONDIZIONAMENTO; }, false},
        {"a quantity within 0,000009", [](REC_ARTICOLO& r) { r.QUANTITA += 0.000008; }, true},
        {"another quantity", [](REC_ARTICOLO& r) { r.QUANTITA += 0.00001; }, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The change goes into the movement searched for; the journal keeps uno as written, so the
        // cases do not affect one another.
        EXPECT_EQ(ESISTE_MOVIMENTO_UGUALE(percorso, con(uno, c.cambia)), c.trovato);
    }
}

} // namespace test_carico
