// The party editor: the pages stay put until the user acts, each page check
// speaks once with its first failure, a save writes the index in name order, the
// legal seat as the checks built it and the seats, a modification keeps the id
// and the files and writes all or nothing, and a new party never takes the id of
// a deleted one.

#include "masterdata/UKIT_DITTE.h"
#include "masterdata/UKIT_RIC_DITTE.h"
#include "masterdata/UTAB_DITTE.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "masterdata/UFORMS_MASTERDATA.h"
#include "masterdata/UTAB_CATEGORIE_LISTINI.h"
#include "masterdata/UTAB_CODICI.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/Ditte.h"
#include "tests/support/Keyboard.h"
#include "tests/support/RecordImage.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <cstring>

namespace {

void clickTab(TFTAB_DITTE& f, int pagina)
{
    // Goes through a mouse click on the tab, since setting the page index directly would bypass
    // what the form does with a user's click. `pagina` counts from 0, so 3 is the summary.
    QTabBar* tabs = f.PageControl1->tabBar();
    click(tabs, tabs->tabRect(pagina).center());
}

class Ditte : public EditoreDitte {};

// Right after the form opens, and right after a new party was saved, a click on
// another page's tab does nothing; a key typed into a field lets the tab check
// the page.
TEST_F(Ditte, TheTabsDoNothingUntilAKeyIsTyped)
{
    messaggi.allowUnscripted();
    nuovaDitta([&](TFTAB_DITTE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Nuova Ditta"));
        EXPECT_EQ(f.TPAGAM->text(), QStringLiteral("MP05"));
        // Both rounds use the same form: the first finds it just opened, the second finds it as
        // the save at the end of the first round left it.
        for (int giro = 0; giro < 2; ++giro) {
            SCOPED_TRACE(giro == 0 ? "aperto" : "dopo un salvataggio");
            // Messages pile up over the whole test; counting from here keeps the second round from
            // seeing those of the first.
            const std::size_t da = messaggi.requests().size();
            clickTab(f, 1);
            clickTab(f, 3);
            // Choosing an option and ticking a box change the page without a typed key, so the tab
            // must stay dead. TIPOSO is left unchosen on purpose: it is what the check has to
            // complain about later.
            chooseOption(*f.AREASO, 0);
            tick(*f.FORNIT);
            clickTab(f, 1);
            EXPECT_EQ(f.PageControl1->currentIndex(), 0);
            EXPECT_EQ(messaggi.requests().size(), da);

            // One letter in a field that has no part in the expected message is enough to bring
            // the tabs to life.
            typeText(f.NUMBIC, QStringLiteral("B"));
            clickTab(f, 1);
            EXPECT_EQ(f.PageControl1->currentIndex(), 0);
            // In the second round this message also proves that the save cleared the TIPOSO chosen
            // in the first.
            EXPECT_EQ(messaggiDistinti(messaggi, da), QStringList{QStringLiteral("Indica la tipologia fiscale")});
            EXPECT_EQ(focusedControl(f), QStringLiteral("TIPOSO"));

            chooseOption(*f.TIPOSO, 1);
            clickTab(f, 1);
            ASSERT_EQ(f.PageControl1->currentIndex(), 1);
            if (giro == 0) {
                // The summary checks page 2, which the tab of page 4 skipped.
                const std::size_t primaDelRiepilogo = messaggi.requests().size();
                // Back to page 1 with page 2 still empty, so that the jump to page 4 passes over a
                // page that cannot be accepted.
                click(f.DAPAG2APAG1);
                ASSERT_EQ(f.PageControl1->currentIndex(), 0);
                clickTab(f, 3);
                EXPECT_EQ(messaggiDistinti(messaggi, primaDelRiepilogo),
                          QStringList{QStringLiteral("La Ragione sociale è obbligatoria")});
                // The jump ends on the page at fault, not on the page it started from.
                ASSERT_EQ(f.PageControl1->currentIndex(), 1);
                EXPECT_EQ(focusedControl(f), QStringLiteral("RAGSOC"));
                digita(f, societaItaliana());
                clickTab(f, 3);
                ASSERT_EQ(f.PageControl1->currentIndex(), 3);
                click(f.BCONF);
                ASSERT_TRUE(f.isVisible()) << "a new party leaves the form open for the next one";
                EXPECT_EQ(f.PageControl1->currentIndex(), 0);
                EXPECT_TRUE(f.RAGSOC->text().isEmpty());
                EXPECT_EQ(indice().size(), 1u);
                // The supplier box ticked in this round must be clear again, or the next party
                // would inherit it.
                EXPECT_FALSE(f.FORNIT->isChecked());
            }
        }
    });
}

// What the user does on the first two pages, and where the form stops: the
// messages each shown (once or more), the page on display and the field with
// the focus.
struct PaginaRifiutata {
    const char* caso;
    Tipologie tipologie;
    // Typed only when page 1 lets the user through; a case stopped on page 1 leaves it empty.
    CampiDigitati sedeLegale;
    // Compared as a whole list: an extra message or another order fails the case, a repeated one
    // does not.
    QStringList messaggi;
    // Counted from 0: 1 is the page of the legal seat, 2 that of the seats.
    int pagina;
    const char* campo;
};

// The VAT number's check digit is right and the address is there, so the fiscal code is the one
// thing left to refuse. It has no CODFIS entry, which lets a case add a wrong one with con().
const CampiDigitati PRIVATO_SENZA_CODICE_FISCALE = {
    {"COGNPF", QStringLiteral("Rossi")},      {"NOMEPF", QStringLiteral("Mario")},
    {"INDIRI", QStringLiteral("Via Roma")},   {"LOCALI", QStringLiteral("Asti")},
    {"PROVIN", QStringLiteral("AT")},         {"PARIVA", QStringLiteral("01234567897")},
    {"RAGSOC", QStringLiteral("Mario Rossi")}};

// An Italian company typing that fiscal code: page 2 refuses it.
PaginaRifiutata codiceFiscaleRifiutato(const char* caso, const char* codice)
{
    // The empty braces keep the defaults of Tipologie: area 0, type 1, a customer of category BAR.
    // Page 1 therefore passes and the code typed last is the only fault.
    return {caso, {}, con(societaItaliana(), {{"CODFIS", QString::fromLatin1(codice)}}),
            {QStringLiteral("Codice fiscale errato")}, 1, "CODFIS"};
}

TEST_F(Ditte, EachPageSaysWhatStopsItAndKeepsTheFocusThere)
{
    // The members not given keep their defaults, customer and BAR included, so page 1 accepts both
    // this and the next one.
    const Tipologie privato{0, 0};
    const Tipologie pubblica{0, 3};
    // The values are picked so that one rule decides each. In 01234567897 the weighted digits add
    // up to 20 + 23 = 43, which asks for a final 7, so 01234567890 fails. Eleven zeros add up to 0
    // and would satisfy that sum, yet must be refused. "RSS MRA80A01H501" is 16 characters long,
    // the right length, so the space has to be what condemns it. The last two cases type the same
    // six-character CODELE: the company is stopped, type 3 goes on.
    const PaginaRifiutata casi[] = {
        {"cliente senza categoria",
         {0, 1, true, false, {}},
         {},
         {QStringLiteral("Scegli la tipologia del listino cliente")},
         0,
         "LISEAN"},
        {"dopo il primo errore gli altri tacciono",
         {0, -1, false, false, {}, QStringLiteral("IT00")},
         {},
         {QStringLiteral("CODICE IBAN ERRATO"), QStringLiteral("Indica la tipologia fiscale")},
         0,
         "TIPOSO"},
        {"IBAN errato: solo un avviso",
         {0, 1, true, false, QStringLiteral("BAR"), QStringLiteral("IT00")},
         societaItaliana(),
         {QStringLiteral("CODICE IBAN ERRATO")},
         2,
         "NDETT"},
        {"partita IVA errata",
         {},
         con(societaItaliana(), {{"PARIVA", QStringLiteral("01234567890")}}),
         {QStringLiteral("Partita IVA errata")},
         1,
         "PARIVA"},
        {"partita IVA di undici zeri",
         {},
         con(societaItaliana(), {{"PARIVA", QStringLiteral("00000000000")}}),
         {QStringLiteral("Partita IVA errata")},
         1,
         "PARIVA"},
        codiceFiscaleRifiutato("codice fiscale di tre lettere", "ABC"),
        codiceFiscaleRifiutato("codice fiscale di cinque cifre", "12345"),
        codiceFiscaleRifiutato("codice fiscale con uno spazio", "RSS MRA80A01H501"),
        {"privato senza codice fiscale",
         privato,
         PRIVATO_SENZA_CODICE_FISCALE,
         {QStringLiteral("Codice fiscale OBBLIGATORIO")},
         1,
         "CODFIS"},
        {"privato con codice fiscale errato",
         privato,
         con(PRIVATO_SENZA_CODICE_FISCALE, {{"CODFIS", QStringLiteral("RSSMRA80A01H501A")}}),
         {QStringLiteral("Codice fiscale errato")},
         1,
         "CODFIS"},
        {"italiana senza indirizzo",
         {},
         {{"PARIVA", QStringLiteral("01234567897")}, {"RAGSOC", QStringLiteral("Rossi")}},
         {QStringLiteral("Indirizzo, località, provincia, nazione OBBLIGATORI")},
         1,
         "INDIRI"},
        {"codice destinatario di 6 per una societa`",
         {},
         con(societaItaliana(), {{"CODELE", QStringLiteral("ABCDEF")}}),
         {QStringLiteral("Identificativo fatturazione elettronica incompleto")},
         1,
         "CODELE"},
        {"codice destinatario di 6 per la Pubblica Amministrazione",
         pubblica,
         con(societaItaliana(), {{"CODELE", QStringLiteral("ABCDEF")}}),
         {},
         2,
         "NDETT"},
    };
    for (const PaginaRifiutata& c : casi) {
        SCOPED_TRACE(c.caso);
        // Taken before the form opens, so a message shown while opening would count against the
        // case too.
        const std::size_t da = messaggi.requests().size();
        messaggi.allowUnscripted();
        nuovaDitta([&](TFTAB_DITTE& f) {
            compilaTipologie(f, c.tipologie);
            // If page 1 refused, the index is still 0 and there is no page 2 to type into; the
            // checks below then look at page 1.
            if (f.PageControl1->currentIndex() == 1) {
                digita(f, c.sedeLegale);
                paginaSeguente(f);
            }
            EXPECT_EQ(messaggiDistinti(messaggi, da), c.messaggi);
            EXPECT_EQ(f.PageControl1->currentIndex(), c.pagina);
            EXPECT_EQ(focusedControl(f), QString::fromLatin1(c.campo));
        });
    }
    // No case reaches CONFERMA, so not even those that get to page 3 may leave a party behind.
    EXPECT_TRUE(indice().empty());
}

// The payment mode and the category: an unknown one opens its list as the field
// is left, the list buttons put the row picked, and the new-entry buttons show
// the table's editor as another form does and bring back what it saved.
TEST_F(Ditte, PaymentModeAndCategoryComeFromTheirListsAndNewOnesFromTheirEditors)
{
    // An arbitrary value to recognise later: the nested editor must leave this global as it found
    // it.
    MODO_SCELTA = 7;
    nuovaDitta([&](TFTAB_DITTE& f) {
        // The answer has to be queued before the step that opens the list.
        forms.then<TFLISTVIEW>(pickRecord(1));
        scrivi(f.TPAGAM, QStringLiteral("XX"));
        // Moving the focus away is what makes the form look up "XX"; no button is involved. Record
        // 1 replaces the unknown code and fills in its description.
        f.COIBAN->setFocus();
        EXPECT_EQ(f.TPAGAM->text(), QStringLiteral("MP01"));
        EXPECT_EQ(f.DTPAGAM->text(), QStringLiteral("Contanti"));
        // Here the field holds a known code, so the list opens because of the button and not
        // because of the lookup.
        forms.then<TFLISTVIEW>(pickRecord(2));
        click(f.BTIPPAG);
        EXPECT_EQ(f.TPAGAM->text(), QStringLiteral("MP05"));
        EXPECT_EQ(f.DTPAGAM->text(), QStringLiteral("Bonifico"));

        forms.then<TFTAB_CODICI>([](TFTAB_CODICI& varie) {
            activate(varie);
            EXPECT_EQ(varie.windowTitle(), QStringLiteral("Codici modalità di pagamento"));
            scrivi(varie.STR200, QStringLiteral("MP08"));
            scrivi(varie.STR240, QStringLiteral("Bonifico estero"));
            // Takes the focus out of STR240 before the click, as it would leave the field for a
            // user.
            varie.BCONF->setFocus();
            click(varie.BCONF);
            EXPECT_FALSE(varie.isVisible()) << "opened by another form, it closes after the save";
        });
        click(f.BNTIPPAG);
        // The nested editor took the activation; this window needs it back for the focus changes
        // that follow to work.
        activate(f);
        EXPECT_EQ(f.TPAGAM->text(), QStringLiteral("MP08"));
        EXPECT_EQ(f.DTPAGAM->text(), QStringLiteral("Bonifico estero"));
        // Still the value set at the start, after a list and another editor were opened from this
        // form.
        EXPECT_EQ(MODO_SCELTA, 7);

        forms.then<TFLISTVIEW>(pickRecord(1));
        // PUB is not in the table yet, so it is replaced by BAR; the editor opened below then
        // creates it and the same code is accepted.
        scrivi(f.LISEAN, QStringLiteral("PUB"));
        f.SCONTB->setFocus();
        EXPECT_EQ(f.LISEAN->text(), QStringLiteral("BAR"));
        forms.then<TFTAB_CATEGORIE_LISTINI>([](TFTAB_CATEGORIE_LISTINI& categorie) {
            activate(categorie);
            scrivi(categorie.STR200, QStringLiteral("PUB"));
            categorie.BCONF->setFocus();
            click(categorie.BCONF);
        });
        click(f.BNLISEAN);
        EXPECT_EQ(f.LISEAN->text(), QStringLiteral("PUB"));
    });
    // Two seeded modes and MP08 make 3; BAR and PUB make 2. The unknown "XX" must not have been
    // stored.
    EXPECT_EQ(righe(QStringLiteral("TIPPAG.TAB")).size(), 3u);
    EXPECT_EQ(righe(QStringLiteral("CATLISTINI.TAB")).size(), 2u);
}

// With a refused VAT number in its field, "Pagina 1" goes back in silence and
// keeps nothing from turning the page forward again once it is right.
TEST_F(Ditte, ThePreviousPageButtonsCheckNothing)
{
    // Lets an unexpected message through to requests(), where the checks below would find it.
    messaggi.allowUnscripted();
    nuovaDitta([&](TFTAB_DITTE& f) {
        compilaTipologie(f, {});
        ASSERT_EQ(f.PageControl1->currentIndex(), 1);
        // Typed directly into the focused field, so that it is the click on the button that leaves
        // PARIVA with its wrong number.
        f.PARIVA->setFocus();
        typeText(f.PARIVA, QStringLiteral("01234567890"));
        click(f.DAPAG2APAG1);
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        EXPECT_TRUE(messaggi.requests().empty());
        paginaSeguente(f);
        ASSERT_EQ(f.PageControl1->currentIndex(), 1);
        // Starts with PARIVA, so the wrong number is replaced by the right one before the page is
        // turned.
        digita(f, societaItaliana());
        paginaSeguente(f);
        EXPECT_EQ(f.PageControl1->currentIndex(), 2);
        // The same silence is expected of page 3's way back.
        click(f.SpeedButton1);
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
    });
    EXPECT_TRUE(messaggi.requests().empty());
}

// The legal seat as the checks built it: the fields they fill with blanks
// (codes, name, town, payment mode, IBAN, category) and those kept as typed
// (VAT number, address, e-mail), the untouched texts blank, the numbers.
std::string sedeLegaleAttesa(const std::string& ragioneSociale)
{
    // Builds the record byte by byte at the struct's own offsets, so the comparison also catches a
    // field with the right text but the wrong filling. Fields without a line here are expected as
    // RecordImage starts them.
    RecordImage r(sizeof(REC_SEDE));
    r.int32(offsetof(REC_SEDE, TIPOSO), 1);
    r.text(offsetof(REC_SEDE, CODFIS), 16, "");
    // Nobody types IDPIVA or NAZION in this test: "IT" comes from the form for an Italian party.
    r.textAsTyped(offsetof(REC_SEDE, IDPIVA), "IT");
    r.textAsTyped(offsetof(REC_SEDE, PARIVA), "01234567897");
    // Typed as "abc1234": the form turns it to capitals, then three blanks fill the 10 characters.
    r.text(offsetof(REC_SEDE, CODELE), 10, "ABC1234");
    r.text(offsetof(REC_SEDE, RAGSOC), 80, ragioneSociale);
    r.textAsTyped(offsetof(REC_SEDE, DENOM2), "");
    r.text(offsetof(REC_SEDE, NOMEPF), 20, "");
    r.text(offsetof(REC_SEDE, COGNPF), 30, "");
    r.textAsTyped(offsetof(REC_SEDE, INDIRI), "Via Roma");
    r.textAsTyped(offsetof(REC_SEDE, NUMCIV), "3");
    r.textAsTyped(offsetof(REC_SEDE, CODPST), "14100");
    r.text(offsetof(REC_SEDE, LOCALI), 60, "Asti");
    r.textAsTyped(offsetof(REC_SEDE, PROVIN), "AT");
    r.textAsTyped(offsetof(REC_SEDE, NAZION), "IT");
    // Typed in capitals and stored in small letters, the opposite of the codes.
    r.textAsTyped(offsetof(REC_SEDE, E_MAIL), "info@rossi.it");
    r.text(offsetof(REC_SEDE, TPAGAM), 4, "MP01");
    r.int32(offsetof(REC_SEDE, GPAGCL), 30);
    // The agent's id in AGENTI.TAB, not his place in the box: the test picks item 1, and ROSSI has
    // id 3.
    r.int32(offsetof(REC_SEDE, CHIAGE), 3);
    r.text(offsetof(REC_SEDE, COIBAN), 34, "IT60X0542811101000000123456");
    r.textAsTyped(offsetof(REC_SEDE, NUMBIC), "");
    // Blank although the user types a note: the note goes to the index record, where the test
    // looks for it.
    r.text(offsetof(REC_SEDE, ANNOTA), 250, "");
    r.text(offsetof(REC_SEDE, LIBER1), 100, "");
    r.text(offsetof(REC_SEDE, LIBER2), 100, "");
    r.text(offsetof(REC_SEDE, LISEAN), 20, "BAR");
    r.textAsTyped(offsetof(REC_SEDE, ESIIVA), "S");
    r.real64(offsetof(REC_SEDE, SCONTB), 2.5);
    // Typed "1,234567": the comma is taken as the decimal separator and the number is stored
    // rounded. SCONTB, typed with a point, is accepted as well.
    r.real64(offsetof(REC_SEDE, SCONTE), 1.23457);
    r.int32(offsetof(REC_SEDE, INTER2), 1);
    return r.bytes();
}

std::string contenuto(const QString& percorso)
{
    // The size is passed on because records hold zero bytes, at which a plain C string would end.
    const QByteArray b = readBytes(percorso);
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// ALBERGO (1), "bar sport" as an old version stored it (2) and CAFFE (3).
void semineIndice()
{
    // The name in small letters lies between two in capitals, so a comparison that minded case
    // would put the new "Bar sport" somewhere else. The highest id is 3, which makes 4 the next.
    files::writeRecords(PERCORSO_DITTE(),
                        std::vector<REC_DITTA>{ditta(1, "ALBERGO"), ditta(2, "bar sport"), ditta(3, "CAFFE")});
}

// A party saved with its seats, killed before any of its file-system calls: the
// next start leaves the index, the legal seat <id>.DTT and the seats <id>.SOP as
// before or complete, never a party without its seats. A new party creates its
// two files; a renamed one moves in the index, and with one seat fewer its
// seats file gets shorter.
TEST_F(Ditte, APartySaveKilledAtAnyFileSystemCallIsWholeOrUndoneAtTheNextStart)
{
    // The state every trial starts from. It writes all the files a save can touch, so nothing is
    // carried over from a trial that was killed.
    const auto semina = [] {
        semineIndice();
        for (std::int32_t id : {1, 2, 3})
            files::writeRecords(FILE_SEDE_LEGALE(id), std::vector<REC_SEDE>{sede(1, QStringLiteral("SEDE %1").arg(id))});
        // Two seats stored against one in the edit file below: saving party 2 has to shorten its
        // file from 2 records to 1.
        files::writeRecords(FILE_SEDI_OPERATIVE(2), std::vector<REC_SEDE>{sede(1, "SPACCIO"), sede(2, "MAGAZZINO")});
        files::writeRecords(PERCORSO_SEDI_IN_MODIFICA(), std::vector<REC_SEDE>{sede(1, "DEPOSITO")});
    };
    struct Caso {
        const char* nome;
        // Makes one save without the form and tells whether it was written.
        std::function<bool()> salva;
    };
    const std::vector<Caso> casi = {
        {"a new party",
         [] { return SALVA_DITTA(ditta(0, "BIRRERIA"), sede(1, "BIRRERIA"), std::nullopt).scritto.has_value(); }},
        {"a party renamed, one seat fewer",
         [] {
             // The last argument is the index record as it was read, "bar sport" at position 1;
             // the new-party case passes nullopt there. ZAFFIRO sorts after CAFFE, so the record
             // moves from second to last place.
             return SALVA_DITTA(ditta(2, "ZAFFIRO"), sede(1, "ZAFFIRO"), indice().at(1)).scritto.has_value();
         }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The lower limit on the count keeps the test from passing when hardly any call was
        // interrupted.
        EXPECT_GT(expectAKillAtEveryCallLeavesTheFilesBeforeOrAfter(semina, caso.salva), 10);
    }
}

// A new customer with every page-1 field the user can fill, and a seat.
TEST_F(Ditte, ASaveWritesTheIndexInNameOrderTheLegalSeatAsCheckedAndTheSeats)
{
    semineIndice();
    // Page 1 is filled by hand because compilaTipologie covers only a few of its fields. Codes are
    // typed in small letters so that the stored capitals are seen to come from the form.
    nuovaDitta([](TFTAB_DITTE& f) {
        chooseOption(*f.TIPOSO, 1);
        // The second agent in the box, ROSSI.
        chooseItem(*f.CHIAGE, 1);
        scrivi(f.TPAGAM, QStringLiteral("mp01"));
        scrivi(f.COIBAN, QStringLiteral("it60x0542811101000000123456"));
        tick(*f.CLIENT);
        scrivi(f.GPAGCL, QStringLiteral("30"));
        scrivi(f.LISEAN, QStringLiteral("bar"));
        scrivi(f.SCONTB, QStringLiteral("2.5"));
        scrivi(f.SCONTE, QStringLiteral("1,234567"));
        f.ANNOTA->setFocus();
        // The blanks around the note must be gone both in the summary and in the index.
        typeText(f.ANNOTA, QStringLiteral("  cliente storico  "));
        chooseOption(*f.ESIIVA, 1);
        tick(*f.INTER2);
        paginaSeguente(f);
        // The description is there although "mp01" was typed, so the lookup found MP01.
        EXPECT_EQ(f.DTPAGAM->text(), QStringLiteral("Contanti"));
        ASSERT_EQ(f.PageControl1->currentIndex(), 1);
        // RAGSOC is typed twice, and "bar sport" takes the place of "birreria rossi".
        digita(f, con(societaItaliana(), {{"RAGSOC", QStringLiteral("bar sport")},
                                          {"E_MAIL", QStringLiteral("INFO@ROSSI.IT")},
                                          {"CODELE", QStringLiteral("abc1234")}}));
        paginaSeguente(f);
        scrivi(f.ORAGSOC, QStringLiteral("spaccio"));
        // Puts the seat into the edit file; the party's own seats file is written later, by
        // CONFERMA.
        click(f.BCONFdett);
        ASSERT_EQ(sediInModifica().size(), 1u);
        paginaSeguente(f);
        ASSERT_EQ(f.PageControl1->currentIndex(), 3);
        // The summary shows the values as the checks left them: capital first letters, codes in
        // capitals, e-mail in small letters, note trimmed.
        EXPECT_EQ(f.RLEGALE->toPlainText(), QStringLiteral("IT 01234567897  ABC1234 BAR\nBar sport\nVia Roma 3\n"
                                                           "14100 Asti AT IT\ninfo@rossi.it\ncliente storico"));
        EXPECT_EQ(f.ROPERATIVE->toPlainText(), QStringLiteral("Spaccio\n   IT\n") + QString(95, QLatin1Char('-')));
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
    });
    const auto ditte = indice();
    ASSERT_EQ(ditte.size(), 4u);
    // Equal but for the case to the stored "bar sport" at position 1, the new party goes right
    // after it and pushes CAFFE to position 3.
    EXPECT_EQ(ditte[2].RAGSOC.text().trimmed(), QStringLiteral("Bar sport")) << "after the equal name";
    EXPECT_EQ(ditte[3].ID, 3);
    const REC_DITTA& nuova = ditte[2];
    EXPECT_EQ(nuova.ID, 4);
    EXPECT_EQ(nuova.CLIENT, 1);
    EXPECT_EQ(nuova.FORNIT, 0);
    EXPECT_EQ(nuova.ANNOTA.text().trimmed(), QStringLiteral("cliente storico"));
    // 11 digits and 9 blanks fill the 20 characters. In the index the VAT number is padded, while
    // the legal seat keeps it as typed.
    EXPECT_EQ(nuova.PARIVA.bytes(), std::string("01234567897").append(9, ' '));
    EXPECT_EQ(nuova.LOCALI.text().trimmed(), QStringLiteral("Asti"));

    // Compares the whole file, so it also proves that it holds exactly one record.
    EXPECT_EQ(contenuto(PERCORSO_SEDE_LEGALE(4)), sedeLegaleAttesa("Bar sport"));

    const auto sedi = sediOperative(4);
    ASSERT_EQ(sedi.size(), 1u);
    EXPECT_EQ(sedi[0].ID, 1);
    // 7 letters and 73 blanks fill the 80 characters.
    EXPECT_EQ(sedi[0].RAGSOC.bytes(), std::string("Spaccio").append(73, ' '));
    // The user chose no agent for the seat: it takes the 3 of the party.
    EXPECT_EQ(sedi[0].CHIAGE, 3);
    // The edit file is emptied by the save, or the next party entered in the open form would start
    // with this one's seat.
    EXPECT_TRUE(sediInModifica().empty());
}

// Area 1 relaxes the Italian rules: no address is asked for, and VAT numbers and fiscal codes of
// other shapes are accepted.
TEST_F(Ditte, AnEuropeanPartyNeedsNoAddressAndItsVatCountryBecomesItsCountry)
{
    nuovaDitta([](TFTAB_DITTE& f) {
        // A supplier who is not a customer, so page 1 asks for no price-list category.
        compilaTipologie(f, {1, 1, false, true, {}});
        ASSERT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_TRUE(f.IDPIVA->isEnabled());
        digita(f, {{"IDPIVA", QStringLiteral("IT")}, {"PARIVA", QStringLiteral("DE123456789012")}});
        EXPECT_EQ(f.IDPIVA->text(), QString()) << "\"IT\" is no European country here";
        // a foreign party's own tax number is no Italian fiscal code, and is kept
        digita(f, {{"IDPIVA", QStringLiteral("DE")},
                   {"RAGSOC", QStringLiteral("Brauerei Koch")},
                   {"CODFIS", QStringLiteral("12345")}});
        // Copied from IDPIVA; the test does not type NAZION.
        EXPECT_EQ(f.NAZION->text(), QStringLiteral("DE"));
        paginaSeguente(f);
        conferma(f);
    });
    const auto ditte = indice();
    ASSERT_EQ(ditte.size(), 1u);
    EXPECT_EQ(ditte[0].PARIVA.text().trimmed(), QStringLiteral("DE123456789012"));
    // The same five digits stop an Italian company in the table of refused pages.
    EXPECT_EQ(ditte[0].CODFIS.text().trimmed(), QStringLiteral("12345"));
    const auto sede = dati::LEGGI_SEDE(PERCORSO_SEDE_LEGALE(ditte[0].ID));
    ASSERT_TRUE(sede);
    EXPECT_EQ(sede->AREASO, 1);
    EXPECT_EQ(sede->NAZION.text(), QStringLiteral("DE"));
    EXPECT_EQ(sede->INDIRI.text(), QString());
}

// BIRRERIA ROSSI (1) has the VAT number the user types; ALBERGO VERDI (2) the
// fiscal code.
TEST_F(Ditte, AVatNumberAnotherPartyHasWarnsAndAFiscalCodeIsRefused)
{
    // Name order and id order differ here, so the messages must find each owner by his code and
    // not by his position.
    files::writeRecords(
        PERCORSO_DITTE(),
        std::vector<REC_DITTA>{ditta(2, "ALBERGO VERDI", [](REC_DITTA& d) { d.CODFIS = "RSSMRA80A01H501U"; }),
                               ditta(1, "BIRRERIA ROSSI", [](REC_DITTA& d) { d.PARIVA = "01234567897"; })});
    messaggi.allowUnscripted();
    nuovaDitta([&](TFTAB_DITTE& f) {
        compilaTipologie(f, {});
        // Collides with both parties at once: with one on the VAT number, with the other on the
        // fiscal code.
        digita(f, con(societaItaliana(), {{"CODFIS", QStringLiteral("RSSMRA80A01H501U")}}));
        paginaSeguente(f);
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODFIS"));
        // The VAT warning comes first and does not end the checks; the fiscal code is what holds
        // the page.
        EXPECT_EQ(messaggiDistinti(messaggi),
                  (QStringList{QStringLiteral("Partita IVA già attribuita a: BIRRERIA ROSSI"),
                               QStringLiteral("Codice Fiscale già attribuito a: ALBERGO VERDI")}));
        EXPECT_EQ(indice().size(), 2u);

        const std::size_t da = messaggi.requests().size();
        // With the fiscal code emptied the VAT number is still a duplicate, and the party is saved
        // all the same after another warning.
        scrivi(f.CODFIS, QString());
        paginaSeguente(f);
        conferma(f);
        EXPECT_EQ(messaggiDistinti(messaggi, da),
                  QStringList{QStringLiteral("Partita IVA già attribuita a: BIRRERIA ROSSI")});
    });
    const auto ditte = indice();
    ASSERT_EQ(ditte.size(), 3u);
    EXPECT_EQ(ditte[2].RAGSOC.text().trimmed(), QStringLiteral("Birreria rossi")) << "after the equal name";
    EXPECT_EQ(ditte[2].PARIVA.text().trimmed(), QStringLiteral("01234567897"));
    // One more than the highest id, 2, although the last record of the index has id 1.
    EXPECT_EQ(ditte[2].ID, 3);
}

// Another workstation saves a party with the fiscal code while page 4 is open.
TEST_F(Ditte, AFiscalCodeTakenWhileTheSummaryIsOpenMakesConfermaWriteNothing)
{
    messaggi.allowUnscripted();
    nuovaDitta([&](TFTAB_DITTE& f) {
        // A company's fiscal code may be 11 digits like its VAT number; here the two are the same
        // and page 2 accepts them.
        finoAlleSedi(f, {}, con(societaItaliana(), {{"CODFIS", QStringLiteral("01234567897")}}));
        paginaSeguente(f);
        ASSERT_EQ(f.PageControl1->currentIndex(), 3);
        // Nothing was wrong up to here, so the refusal below can come only from a check made again
        // at CONFERMA.
        ASSERT_TRUE(messaggi.requests().empty());
        files::writeRecords(PERCORSO_DITTE(),
                            std::vector<REC_DITTA>{ditta(1, "ALTRA", [](REC_DITTA& d) { d.CODFIS = "01234567897"; })});
        // Read after the other party was written: the reference is the other workstation's file,
        // which must survive.
        const QByteArray prima = readBytes(PERCORSO_DITTE());
        click(f.BCONF);
        EXPECT_EQ(readBytes(PERCORSO_DITTE()), prima);
        EXPECT_EQ(messaggiDistinti(messaggi), QStringList{QStringLiteral("Codice Fiscale già attribuito a: ALTRA")});
        // The form goes back to the page and field to be corrected, as if page 2 had just refused
        // it.
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODFIS"));
    });
    // 2 would have been the new party's id, next after ALTRA's 1.
    EXPECT_FALSE(files::fileExists(PERCORSO_SEDE_LEGALE(2)));
}

// A deleted party left 5.DTT and 5.SOP emptied, and a customer's list 7; the
// category "9" has a general list, which names no party.
TEST_F(Ditte, ANewPartyNeverTakesTheIdOfADeletedOneNorItsPriceList)
{
    // The index alone would give 3 as the next id.
    files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(1, "ALBERGO"), ditta(2, "BAR")});
    // Empty files are enough to keep an id taken. The highest number naming a party is the 7 of
    // the customer's list; counting the category "9" too would give 10 instead of 8.
    for (const QString& vuoto :
         {PERCORSO_SEDE_LEGALE(5), PERCORSO_SEDI_OPERATIVE(5), listini::PERCORSO_LISTINO_CLIENTE(7),
          *listini::PERCORSO_LISTINO_CATEGORIA(QStringLiteral("9"))})
        writeBytesFile(vuoto, {});
    nuovaDitta([](TFTAB_DITTE& f) {
        finoAlleSedi(f, {}, societaItaliana());
        conferma(f);
    });
    const auto ditte = indice();
    ASSERT_EQ(ditte.size(), 3u);
    EXPECT_EQ(ditte[2].ID, 8);
    // Compared without trimming: the file pads the name to 80 characters, and LEGGI_SEDE takes the
    // blanks off.
    EXPECT_EQ(dati::LEGGI_SEDE(PERCORSO_SEDE_LEGALE(8))->RAGSOC.text(), QStringLiteral("Birreria rossi"));
    // Taking 7 would have given the new party the old customer's list; under 8 there must be none.
    EXPECT_FALSE(files::fileExists(listini::PERCORSO_LISTINO_CLIENTE(8)));
}

// ALFA (1), ROSSI SRL (4) and ZETA (2). ROSSI is a customer of BAR with the
// agent VERDI, 60 days, a discount, reverse charge, two seats and his own list.
void semineRossi()
{
    // In name order, which puts ROSSI SRL at position 1 of the index; SalvataggiDitte::salva picks
    // him up there. The ids are deliberately out of step with the order.
    files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(1, "ALFA"),
                                                                 ditta(4, "ROSSI SRL",
                                                                       [](REC_DITTA& d) {
                                                                           d.CLIENT = 1;
                                                                           d.PARIVA = "07654321012";
                                                                           d.IDPIVA = "IT";
                                                                           d.LOCALI = "Asti";
                                                                           d.PROVIN = "AT";
                                                                           d.ANNOTA = "dal 1998";
                                                                       }),
                                                                 ditta(2, "ZETA")});
    // Only ROSSI gets a legal seat file, so of these three he is the one that can be opened for
    // modification.
    files::writeRecords(PERCORSO_SEDE_LEGALE(4), std::vector<REC_SEDE>{sede(0, "ROSSI SRL", [](REC_SEDE& s) {
                            s.TIPOSO = 1;
                            s.IDPIVA = "IT";
                            s.PARIVA = "07654321012";
                            s.INDIRI = "Corso Alfieri";
                            s.LOCALI = "Asti";
                            s.PROVIN = "AT";
                            s.NAZION = "IT";
                            s.TPAGAM = "MP05";
                            s.CHIAGE = 1;
                            s.GPAGCL = 60;
                            s.LISEAN = "BAR";
                            // Shown by the form as the third option of ESIIVA, index 2.
                            s.ESIIVA = "R";
                            s.SCONTA = 3;
                        })});
    // Ids 2 and 5, with gaps, so a save that numbered the seats again would change the file.
    files::writeRecords(PERCORSO_SEDI_OPERATIVE(4), std::vector<REC_SEDE>{sede(2, "Magazzino"), sede(5, "Negozio")});
    files::writeRecords(listini::PERCORSO_LISTINO_CLIENTE(4), std::vector<REC_DETTAGLIO>{dettaglio(1, "A1")});
}

// The user renames ROSSI SRL on page 2; "Zucca" puts him last.
void rinominaRossi(TFTAB_DITTE& f)
{
    // Page 1 is passed as it was stored; it already has a type, a category and a payment mode.
    paginaSeguente(f);
    ASSERT_EQ(f.PageControl1->currentIndex(), 1);
    scrivi(f.RAGSOC, QStringLiteral("Zucca srl"));
    paginaSeguente(f);
    ASSERT_EQ(f.PageControl1->currentIndex(), 2);
    paginaSeguente(f);
    ASSERT_EQ(f.PageControl1->currentIndex(), 3);
}

TEST_F(Ditte, AModificationKeepsTheIdAndTheFilesAndClosesTheForm)
{
    semineRossi();
    const QByteArray sedi = readBytes(PERCORSO_SEDI_OPERATIVE(4));
    const QByteArray listino = readBytes(listini::PERCORSO_LISTINO_CLIENTE(4));
    // Noted inside the script, because modificaDitta abandons a form that is still open and
    // afterwards the two endings would look alike.
    bool chiuso = false;
    modificaDitta(4, [&](TFTAB_DITTE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica Ditta: ROSSI SRL"));
        EXPECT_EQ(f.CHIAGE->currentText(), QStringLiteral("VERDI"));
        EXPECT_EQ(f.DTPAGAM->text(), QStringLiteral("Bonifico"));
        EXPECT_EQ(f.GPAGCL->text(), QStringLiteral("60"));
        EXPECT_EQ(f.GPAGFO->text(), QString()) << "0 days show as nothing";
        EXPECT_EQ(f.SCONTA->text(), QStringLiteral("3"));
        EXPECT_EQ(f.SCONTB->text(), QString());
        EXPECT_EQ(f.ESIIVA->itemIndex(), 2);
        EXPECT_EQ(f.ANNOTA->text(), QStringLiteral("dal 1998"));
        // Opening the party copies his seats into the edit file before the user touches anything.
        EXPECT_EQ(sediInModifica().size(), 2u);
        rinominaRossi(f);
        // One line of 95 dashes closes each seat in the summary, hence two.
        EXPECT_EQ(f.ROPERATIVE->toPlainText().count(QString(95, QLatin1Char('-'))), 2);
        click(f.BCONF);
        chiuso = !f.isVisible();
    });
    EXPECT_TRUE(chiuso);
    const auto ditte = indice();
    ASSERT_EQ(ditte.size(), 3u);
    // The new name moves him from position 1 to the last one, and the id goes with him.
    EXPECT_EQ(ditte[2].ID, 4);
    EXPECT_EQ(ditte[2].RAGSOC.text().trimmed(), QStringLiteral("Zucca srl"));
    EXPECT_EQ(ditte[2].ANNOTA.text().trimmed(), QStringLiteral("dal 1998"));
    const auto legale = dati::LEGGI_SEDE(PERCORSO_SEDE_LEGALE(4));
    EXPECT_EQ(legale->RAGSOC.text(), QStringLiteral("Zucca srl"));
    EXPECT_EQ(legale->CHIAGE, 1);
    EXPECT_EQ(legale->ESIIVA.text(), QStringLiteral("R"));
    EXPECT_EQ(legale->SCONTA, 3.0);
    // Byte for byte the same although the save writes the seats again from the edit file; the list
    // belongs to the id, so the new name must not affect it.
    EXPECT_EQ(readBytes(PERCORSO_SEDI_OPERATIVE(4)), sedi);
    EXPECT_EQ(readBytes(listini::PERCORSO_LISTINO_CLIENTE(4)), listino);
    // 5 would be the next free id: its file would mean that the modification was saved as a new
    // party.
    EXPECT_FALSE(files::fileExists(PERCORSO_SEDE_LEGALE(5)));
}

// ROSSI SRL stored with codes the editor now refuses: he opens as he is, his
// page 2 says what is wrong, and once mended he is saved.
TEST_F(Ditte, AStoredPartyWhoseCodesFailIsShownAndCanBeMended)
{
    semineRossi();
    // indice() returns its own copy, so rewriting the file inside the loop does not disturb the
    // iteration.
    for (REC_DITTA d : indice()) {
        if (d.ID == 4) {
            // Changed in the index alone; the legal seat file has no fiscal code. The form shows
            // "12345" all the same, so it takes this field from DITTA_IN_MODIFICA.
            d.CODFIS = "12345";
            files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(1, "ALFA"), d, ditta(2, "ZETA")});
        }
    }
    messaggi.allowUnscripted();
    modificaDitta(4, [&](TFTAB_DITTE& f) {
        // Opening runs no checks that speak: the complaint has to wait until the user leaves page
        // 2.
        EXPECT_TRUE(messaggi.requests().empty());
        paginaSeguente(f);
        ASSERT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(f.CODFIS->text(), QStringLiteral("12345"));
        paginaSeguente(f);
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODFIS"));
        EXPECT_EQ(messaggiDistinti(messaggi), QStringList{QStringLiteral("Codice fiscale errato")});
        // The digits add up to 12 + 16 = 28, which asks for a final 2: a valid code, equal to the
        // party's VAT number.
        scrivi(f.CODFIS, QStringLiteral("07654321012"));
        paginaSeguente(f);
        conferma(f);
        EXPECT_FALSE(f.isVisible());
    });
    const auto legale = dati::LEGGI_SEDE(PERCORSO_SEDE_LEGALE(4));
    ASSERT_TRUE(legale);
    // The mended code reaches the legal seat too, which had none before.
    EXPECT_EQ(legale->CODFIS.text(), QStringLiteral("07654321012"));
}

// A save that fails at any of its write steps leaves the index, the legal seat
// and the seats byte for byte as they were, and the form open.
struct SalvataggioDitta {
    const char* nome;
    std::int32_t id; // 0: a new party
};

// Does not derive from EditoreDitte, so it registers and destroys the forms itself and salva()
// sets up the globals on its own.
class SalvataggiDitte : public testing::TestWithParam<SalvataggioDitta> {
protected:
    void SetUp() override { REGISTRA_FORMS_MASTERDATA(); }
    void TearDown() override { ui::destroyForms(); }

    // `scrive` runs right before the click on CONFERMA; the write steps of the click.
    static int salva(const SalvataggioDitta& s, const std::function<void()>& scrive)
    {
        int passi = 0;
        // A script for each call, so no queued answer is left over for the next attempt.
        DialogScript forms;
        forms.then<TFTAB_DITTE>([&](TFTAB_DITTE& f) {
            activate(f);
            if (s.id > 0) {
                rinominaRossi(f);
            } else {
                finoAlleSedi(f, {}, societaItaliana());
                paginaSeguente(f);
            }
            // Covers the click alone: what the pages write on the way to the summary, such as the
            // edit file of the seats, is not among the counted steps.
            passi = writeStepsOf(scrive, [&] { click(f.BCONF); });
            // A modification still open means that the save failed, and the user must find himself
            // on the summary, ready to try again. A new party is left out because its form stays
            // open after a good save too, back on page 1.
            if (f.isVisible() && s.id > 0) {
                EXPECT_EQ(f.PageControl1->currentIndex(), 3);
            }
            // Ends the form whichever way the save went, so that MOSTRA_FORM can return.
            f.reject();
        });
        // The global outlives each call; without this a new party would start from the record of
        // an earlier modification.
        AZZERA_DITTA(DITTA_IN_MODIFICA);
        if (s.id > 0) {
            // Position 1 is ROSSI SRL as semineRossi writes the index, which matches the id 4
            // given by the test's parameter.
            DITTA_IN_MODIFICA = indice()[1];
            SEDE = *dati::LEGGI_SEDE(PERCORSO_SEDE_LEGALE(s.id));
        }
        MOSTRA_FORM(QStringLiteral("FTAB_DITTE"));
        return passi;
    }
};

TEST_P(SalvataggiDitte, AWriteThatFailsAtAnyStepLeavesEveryFileAsItWas)
{
    const SalvataggioDitta s = GetParam();
    // The first function lays down the starting files, the second performs the save and reports
    // its write steps. The tables are seeded here because this fixture has no constructor that
    // does it.
    expectEveryFailingStepLeavesTheFiles(
        [] {
            semineTabelleDitte();
            semineRossi();
        },
        [&](const std::function<void()>& primaDiScrivere) { return salva(s, primaDiScrivere); }, 3);
}

INSTANTIATE_TEST_SUITE_P(Ditte, SalvataggiDitte,
                         testing::Values(SalvataggioDitta{"Modifica", 4}, SalvataggioDitta{"NuovaDitta", 0}),
                         [](const testing::TestParamInfo<SalvataggioDitta>& info) {
                             // Becomes part of the test's name, which googletest limits to
                             // letters, digits and underscores; hence "NuovaDitta" without a
                             // space.
                             return std::string(info.param.nome);
                         });

} // namespace
