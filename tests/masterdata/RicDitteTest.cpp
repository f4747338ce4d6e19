// The two searches of the parties from "Dati Gen. > Indirizzari": which parties
// their filters keep, the files each search rewrites, the file opened from the
// form, and their printed lists as the recording back end draws them. The whole
// CSV files are the golden cases FRIC_DITTE-tutti and
// FRIC_DITTE_DETTAGLI-quattro-sedi.

#include "masterdata/URIC_DITTE.h"
#include "masterdata/URIC_DITTE_DETTAGLI.h"

#include "core/UAZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPrintPreviewDialog>

#include <functional>

namespace {

// VOCE_RICERCA starts TFRIC_DITTE and VOCE_DETTAGLI starts TFRIC_DITTE_DETTAGLI. The menu test
// ties both numbers to their menu paths, so a renumbered action shows up there first.
constexpr int VOCE_RICERCA = 7;
constexpr int VOCE_DETTAGLI = 8;

// The printouts get their moment as an argument, so their headings can be compared with a constant
// text: this one must print as 05/03/2025 14:30:15.
const QDateTime MOMENTO(QDate(2025, 3, 5), QTime(14, 30, 15));

// The ids keep the order and the repeats of the list, so a comparison with the expected ids also
// checks the order of the parties and that none is listed twice.
std::vector<std::int32_t> ids(const std::vector<REC_DITTA>& ditte)
{
    std::vector<std::int32_t> v;
    for (const REC_DITTA& d : ditte)
        v.push_back(d.ID);
    return v;
}

// In the detailed result the id sits in the party record beside the seats. A party found through
// two of its seats must still give its id once.
std::vector<std::int32_t> ids(const std::vector<DittaConSedi>& ditte)
{
    std::vector<std::int32_t> v;
    for (const DittaConSedi& d : ditte)
        v.push_back(d.ditta.ID);
    return v;
}

// Tests that need parties call semina() before they search or open a form. righeCsv() reads the
// file from disk at each call, so it shows what the latest search left there.
class RicDitte : public EditoriTabelle {
protected:
    // Four parties in name order. ALBERGO BIANCHI (2), customer and supplier, a
    // person; BIRRERIA ROSSI (1), a customer with two seats in Milan; CAFFÈ VERDI
    // (4), of neither role, stored in lower case and without a legal seat file;
    // MALTERIA DEL PO (3), a supplier of the EU whose second line names a Rossi
    // and whose one seat has ALBERGO BIANCHI's postcode.
    void semina() const
    {
        // The order here is the file order, which both searches keep: without filters they return
        // 2, 1, 4, 3. Since it differs from the order of the ids, a result sorted by id would
        // fail.
        files::writeRecords(FILE_DITTE(), std::vector<REC_DITTA>{
            ditta(2, "ALBERGO BIANCHI", [](REC_DITTA& r) {
                r.CLIENT = 1;
                r.FORNIT = 1;
                r.LOCALI = "ASTI";
                r.PROVIN = "AT";
            }),
            ditta(1, "BIRRERIA ROSSI", [](REC_DITTA& r) {
                r.CLIENT = 1;
                r.DENOM2 = "SNC";
                r.CODFIS = "RSSMRA80A01L219X";
                r.LOCALI = "TORINO";
                r.PROVIN = "TO";
                r.ANNOTA = "CLIENTE STORICO";
            }),
            ditta(4, "caffè verdi", [](REC_DITTA& r) { r.LOCALI = "Asti"; }),
            ditta(3, "MALTERIA DEL PO", [](REC_DITTA& r) {
                r.FORNIT = 1;
                // This ROSSI in the second line, beside the one in the name of party 1, makes the
                // name filter "ROSSI" return 1 and 3.
                r.DENOM2 = "DI ROSSI & C.";
                r.IDPIVA = "DE";
                r.PARIVA = "123456789";
                r.LOCALI = "MONACO";
                r.PROVIN = "EE";
                r.ANNOTA = "ORZO";
            }),
        });
        // Each legal seat has a file of its own, chosen by the party's id. No call is made for
        // party 4, and the detailed search has to cope with that.
        files::writeRecords(FILE_SEDE_LEGALE(2), std::vector<REC_SEDE>{sede(0, "ALBERGO BIANCHI", [](REC_SEDE& r) {
            r.TIPOSO = 0;
            r.COGNPF = "BIANCHI";
            r.CODPST = "14100";
            r.ESIIVA = "S";
        })});
        files::writeRecords(FILE_SEDE_LEGALE(1), std::vector<REC_SEDE>{sede(0, "BIRRERIA ROSSI", [](REC_SEDE& r) {
            r.TIPOSO = 1;
            r.CODPST = "10121";
            r.ESIIVA = "I";
            r.LISEAN = "BAR";
            // Agent 7 is MARIO NERI in the AGENTI.TAB written below. The agent filter, the combo
            // and the name in the CSV row all depend on this match.
            r.CHIAGE = 7;
        })});
        // Both seats are in Milan but have different postcodes, so a search by town meets the
        // party twice and must list it once.
        files::writeRecords(FILE_SEDI_OPERATIVE(1), std::vector<REC_SEDE>{
            sede(1, "MAGAZZINO NORD", [](REC_SEDE& r) { r.LOCALI = "MILANO"; r.PROVIN = "MI"; r.CODPST = "20100"; }),
            sede(2, "DEPOSITO", [](REC_SEDE& r) { r.LOCALI = "MILANO"; r.PROVIN = "MI"; r.CODPST = "20121"; }),
        });
        files::writeRecords(FILE_SEDE_LEGALE(3), std::vector<REC_SEDE>{sede(0, "MALTERIA DEL PO", [](REC_SEDE& r) {
            // The area 1 keeps this party out of the case "Italian with split payment", although
            // its ESIIVA is "S" like that of party 2.
            r.AREASO = 1;
            r.TIPOSO = 1;
            r.ESIIVA = "S";
        })});
        // These values are found only through an operating seat: the postcode 14100 and the name
        // BIANCHI make party 3 appear beside party 2 in the detailed search.
        files::writeRecords(FILE_SEDI_OPERATIVE(3), std::vector<REC_SEDE>{sede(1, "PUNTO VENDITA", [](REC_SEDE& r) {
            r.DENOM2 = "PRESSO BIANCHI";
            r.LOCALI = "ASTI";
            r.PROVIN = "AT";
            r.CODPST = "14100";
        })});
        // The order matters to the form tests: the combo lists MARIO NERI at index 0 and LUCA
        // GRIGI at index 1, which is not alphabetical.
        scriviRighe(QStringLiteral("AGENTI.TAB"), {tabella(7, "MARIO NERI"), tabella(8, "LUCA GRIGI")});
    }

    // The CSV's lines after its header and separator, without their line ends.
    static QList<QByteArray> righeCsv() { return csvRows(PERCORSO_RIC_DITTE()); }
};

// A case of the filters' tables: the filters given and the ids of the parties found.
struct CasoFiltri {
    const char* caso;
    FiltriDitte filtri;
    // The ids are expected in file order, not just as a set.
    std::vector<std::int32_t> attese;
};

// Starts from the default filters, which have both roles ticked and no other condition, and lets
// the caller change some of them. Each row of a table therefore shows only what differs from a
// search for everything.
FiltriDitte filtri(const std::function<void(FiltriDitte&)>& imposta)
{
    FiltriDitte f;
    imposta(f);
    return f;
}

TEST_F(RicDitte, TheSimpleSearchKeepsThePartiesThatEveryFilterMatches)
{
    semina();
    // The role filters exclude by what is unticked. Party 4 has no role, yet it is found with both
    // ticked; with suppliers unticked only 2 and 1 remain, and with customers unticked only 2 and
    // 3. Codes and provinces are compared whole, while names, towns and notes are compared without
    // regard to case, names and notes also by a part of them.
    const CasoFiltri casi[] = {
        {"no filter, both roles: every party in file order", {}, {2, 1, 4, 3}},
        {"only customers: also one who supplies too",
         filtri([](FiltriDitte& f) { f.fornitori = false; }), {2, 1}},
        {"only suppliers", filtri([](FiltriDitte& f) { f.clienti = false; }), {2, 3}},
        {"neither role ticked: nobody", filtri([](FiltriDitte& f) { f.fornitori = f.clienti = false; }), {}},
        {"a whole fiscal code", filtri([](FiltriDitte& f) { f.CODFIS = "RSSMRA80A01L219X"; }), {1}},
        {"the start of a fiscal code finds nothing", filtri([](FiltriDitte& f) { f.CODFIS = "RSSMRA80"; }), {}},
        {"a code beginning with a blank sets no condition", filtri([](FiltriDitte& f) { f.CODFIS = " RSS"; }),
         {2, 1, 4, 3}},
        {"a whole VAT number", filtri([](FiltriDitte& f) { f.PARIVA = "123456789"; }), {3}},
        {"a province", filtri([](FiltriDitte& f) { f.PROVIN = "AT"; }), {2}},
        {"a name anywhere in the name, stored in any case", filtri([](FiltriDitte& f) { f.RAGSOC = "VERD"; }), {4}},
        {"a name in the second heading line", filtri([](FiltriDitte& f) { f.RAGSOC = "ROSSI"; }), {1, 3}},
        {"accented letters count as typed", filtri([](FiltriDitte& f) { f.RAGSOC = "CAFFE"; }), {}},
        {"a town, stored in any case", filtri([](FiltriDitte& f) { f.LOCALI = "ASTI"; }), {2, 4}},
        {"a note: a party without one is never found", filtri([](FiltriDitte& f) { f.ANNOTA = "O"; }), {1, 3}},
        {"filters together", filtri([](FiltriDitte& f) { f.RAGSOC = "ROSSI"; f.clienti = false; }), {3}},
    };
    // The name of the case is added to a failure, because the loop would otherwise not tell which
    // filters went wrong.
    for (const auto& c : casi)
        EXPECT_EQ(ids(dati::CERCA_DITTE(c.filtri)), c.attese) << c.caso;
}

TEST_F(RicDitte, TheDetailedSearchMatchesTheLegalSeatOrAnyOperatingSeat)
{
    semina();
    // Some conditions concern the party and its legal seat, others may be met by a single seat. In
    // the last case tipo 0 leaves parties 2 and 4; party 1 has seats in MILANO but its legal seat
    // has type 1, so nothing is found. The missing legal seat of party 4 counts as area 0 and type
    // 0, which is why the case before it returns 2 and 4.
    const CasoFiltri casi[] = {
        {"no filter: every party once", {}, {2, 1, 4, 3}},
        {"a fiscal code: only its party, whatever the others' seats",
         filtri([](FiltriDitte& f) { f.CODFIS = "RSSMRA80A01L219X"; f.LOCALI = "MILANO"; }), {1}},
        {"two seats in the town: the party once", filtri([](FiltriDitte& f) { f.LOCALI = "MILANO"; }), {1}},
        {"the index record's town", filtri([](FiltriDitte& f) { f.LOCALI = "TORINO"; }), {1}},
        {"a postcode: a legal seat's and a seat's", filtri([](FiltriDitte& f) { f.CODPST = "14100"; }), {2, 3}},
        {"a postcode is compared whole", filtri([](FiltriDitte& f) { f.CODPST = "141"; }), {}},
        {"a seat's province", filtri([](FiltriDitte& f) { f.PROVIN = "MI"; }), {1}},
        {"a seat's name", filtri([](FiltriDitte& f) { f.RAGSOC = "DEPOSITO"; }), {1}},
        {"a surname: a person's legal seat and a seat's second line",
         filtri([](FiltriDitte& f) { f.COGNPF = "BIANCHI"; }), {2, 3}},
        {"the filters of a seat all hold on the same seat",
         filtri([](FiltriDitte& f) { f.LOCALI = "MILANO"; f.CODPST = "14100"; }), {}},
        {"only suppliers", filtri([](FiltriDitte& f) { f.clienti = false; }), {2, 3}},
        {"a price-list category of the legal seat", filtri([](FiltriDitte& f) { f.LISEAN = "BAR"; }), {1}},
        {"an agent of the legal seat", filtri([](FiltriDitte& f) { f.agente = 7; }), {1}},
        {"Italian with split payment", filtri([](FiltriDitte& f) { f.area = 0; f.esigibilita = "S"; }), {2}},
        {"a missing legal seat: Italian, a person",
         filtri([](FiltriDitte& f) { f.area = 0; f.tipo = 0; }), {2, 4}},
        {"the party's own filters hold before any seat",
         filtri([](FiltriDitte& f) { f.tipo = 0; f.LOCALI = "MILANO"; }), {}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ids(dati::CERCA_DITTE_DETTAGLI(c.filtri)), c.attese) << c.caso;

    // The other checks look at ids alone; this one looks at what a found party carries. Both seats
    // of party 1 are in MI, and its legal seat must come along although the province was matched
    // on the operating ones.
    const std::vector<DittaConSedi> rossi = dati::CERCA_DITTE_DETTAGLI(filtri([](FiltriDitte& f) { f.PROVIN = "MI"; }));
    ASSERT_EQ(rossi.size(), 1u);
    EXPECT_EQ(rossi[0].legale.LISEAN.text().trimmed(), QStringLiteral("BAR"));
    // An ASSERT, because the next line reads index 1 and must not run on a shorter list.
    ASSERT_EQ(rossi[0].sedi.size(), 2u);
    EXPECT_EQ(rossi[0].sedi[1].RAGSOC.text().trimmed(), QStringLiteral("DEPOSITO"));
}

TEST_F(RicDitte, BothSearchesOpenFromTheMenuWithTheirFiltersEmpty)
{
    EXPECT_EQ(PERCORSO_AZIONE(VOCE_RICERCA), QStringLiteral("Dati Gen. › Indirizzari › Ricerca ditte"));
    EXPECT_EQ(PERCORSO_AZIONE(VOCE_DETTAGLI), QStringLiteral("Dati Gen. › Indirizzari › Ricerca dettagli ditte"));
    const QString etichetta =
        QStringLiteral("Il risultato della ricerca verrà memorizzato nel file: ") + PERCORSO_RIC_DITTE();
    // The two forms share one window title, so the title alone does not tell which of them is
    // open.
    const QString titolo = QStringLiteral("Ricerca dettagli ditte - sedi legali ed operative");
    // The last argument of usa is the number of print previews expected. It is 0 here because the
    // form is only looked at and no search is started.
    usa<TFRIC_DITTE>(
        VOCE_RICERCA,
        [&](TFRIC_DITTE& f) {
            EXPECT_EQ(f.windowTitle(), titolo);
            EXPECT_EQ(f.Label7->text(), etichetta);
            EXPECT_FALSE(f.BAPRI->isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("CODFIS"));
            EXPECT_TRUE(f.FORNIT->isChecked());
            EXPECT_TRUE(f.CLIENT->isChecked());
            // Typed in lower case on purpose: the field itself turns the text into capitals.
            typeText(f.CODFIS, QStringLiteral("rss"));
            EXPECT_EQ(f.CODFIS->text(), QStringLiteral("RSS"));
        },
        0);
    // Must be written before the detailed form opens, since its agent combo is filled from this
    // table.
    scriviRighe(QStringLiteral("AGENTI.TAB"), {tabella(7, "MARIO NERI"), tabella(8, "LUCA GRIGI")});
    usa<TFRIC_DITTE_DETTAGLI>(
        VOCE_DETTAGLI,
        [&](TFRIC_DITTE_DETTAGLI& f) {
            EXPECT_EQ(f.windowTitle(), titolo);
            EXPECT_EQ(f.Label7->text(), etichetta);
            EXPECT_FALSE(f.BAPRI->isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("CODFIS"));
            EXPECT_EQ(f.CHIRAP->count(), 2);
            EXPECT_EQ(f.CHIRAP->itemText(1), QStringLiteral("LUCA GRIGI"));
            // The combo has two agents but none chosen, so an untouched form does not filter by
            // agent.
            EXPECT_EQ(f.CHIRAP->currentText(), QString());
            // These starting choices of the four groups set no condition: the test of the second
            // start runs the search with the form untouched and gets all four parties.
            EXPECT_EQ(f.FC->itemIndex(), 2);
            EXPECT_EQ(f.AREASO->itemIndex(), 3);
            EXPECT_EQ(f.TIPOSO->itemIndex(), 4);
            EXPECT_EQ(f.ESIIVA->itemIndex(), 3);
        },
        0);
}

TEST_F(RicDitte, WithNeitherRoleTickedTheSearchIsRefusedWithItsMessage)
{
    semina();
    // The answer is queued before the form opens, because the click on BCONF brings up the message
    // and needs a reply at once.
    messaggi.answer(ui::Button::Ok);
    usa<TFRIC_DITTE>(
        VOCE_RICERCA,
        [](TFRIC_DITTE& f) {
            // Both boxes start ticked, so one click on each clears them.
            click(f.FORNIT);
            click(f.CLIENT);
            click(f.BCONF);
            EXPECT_EQ(focusedControl(f), QStringLiteral("FORNIT"));
            EXPECT_FALSE(f.BAPRI->isVisible());
        },
        0);
    // Comparing the whole list also checks that the message appears once and that no other follows
    // it.
    EXPECT_EQ(testiMessaggi(messaggi), QStringList{QStringLiteral("Fornitore o Cliente obbligatorio")});
    // The refusal comes before anything is written, so no CSV exists afterwards.
    EXPECT_FALSE(files::fileExists(PERCORSO_RIC_DITTE()));
}

// Both searches write the same two files; the later search replaces them.
TEST_F(RicDitte, EachSearchRewritesTheFilesAndItsFileOpensFromTheForm)
{
    semina();
    // The record file that the searches write beside the CSV. It is read after each run: first it
    // holds parties 1 and 3, then 1 alone, which shows that it is replaced and not extended.
    const auto ricercaDitte = files::joinPath(CARTELLA_TEMP, QStringLiteral("RICERCA.DAT"));
    usa<TFRIC_DITTE>(VOCE_RICERCA, [](TFRIC_DITTE& f) {
        typeText(f.RAGSOC, QStringLiteral("rossi"));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODFIS"));
        EXPECT_TRUE(f.BAPRI->isVisible());
    }, 1);
    EXPECT_EQ(ids(files::readRecords<REC_DITTA>(ricercaDitte)), (std::vector<std::int32_t>{1, 3}));
    // A row starts with its running number and then the party's id, so MALTERIA DEL PO, second in
    // the list, begins "2;3;". The VAT column joins the country and the number: DE and 123456789
    // give DE123456789.
    EXPECT_EQ(righeCsv(), (QList<QByteArray>{"1;1;RSSMRA80A01L219X ; ;BIRRERIA ROSSI SNC;TORINO;TO;CLIENTE STORICO;",
                                             "2;3; ;DE123456789 ;MALTERIA DEL PO DI ROSSI & C.;MONACO;EE;ORZO;"}));

    QStringList aperti;
    // The hook notes the path and reports success in place of opening the file. The previous hook
    // is returned and must be put back below, or later tests would still call a lambda that refers
    // to this test's local list.
    const auto prima = shell::setOpenHook([&](const QString& percorso) {
        aperti << percorso;
        return true;
    });
    usa<TFRIC_DITTE_DETTAGLI>(VOCE_DETTAGLI, [](TFRIC_DITTE_DETTAGLI& f) {
        typeText(f.LOCALI, QStringLiteral("MILANO"));
        click(f.BCONF);
        // The button has to be visible before it is clicked. A failed ASSERT leaves only this
        // lambda, and the test goes on after usa.
        ASSERT_TRUE(f.BAPRI->isVisible());
        click(f.BAPRI);
        // Opening the file brings the form back to its start: the button is hidden, the filters
        // are emptied and the focus returns to the first field.
        EXPECT_FALSE(f.BAPRI->isVisible());
        EXPECT_EQ(f.LOCALI->text(), QString());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODFIS"));
    }, 1);
    shell::setOpenHook(prima);
    // The counter runs over the whole test, one preview for each of the two searches.
    EXPECT_EQ(anteprime, 2) << "each search opened its printout";
    EXPECT_EQ(aperti, QStringList{PERCORSO_RIC_DITTE()});
    EXPECT_EQ(ids(files::readRecords<REC_DITTA>(ricercaDitte)), std::vector<std::int32_t>{1});
    const QList<QByteArray> righe = righeCsv();
    ASSERT_EQ(righe.size(), 1);
    EXPECT_TRUE(righe[0].startsWith("1;1;RSSMRA80A01L219X ; ; ;BIRRERIA ROSSI SNC; ;BAR;")) << righe[0].toStdString();
    // The operating seats follow the party's own columns on the same row, each led by its running
    // number: 1 for MAGAZZINO NORD and 2 for DEPOSITO. The agent appears by name, looked up from
    // the 7 in the legal seat.
    EXPECT_TRUE(righe[0].endsWith(";MARIO NERI;CLIENTE STORICO;1;MAGAZZINO NORD ; ;20100;MILANO;MI;;;;;;;;"
                                  "2;DEPOSITO ; ;20121;MILANO;MI;;;;;;;;;"))
        << righe[0].toStdString();
}

// The agent is the one the combo names; a category the table does not hold is
// dropped as the field is left.
TEST_F(RicDitte, TheDetailedSearchTakesTheAgentChosenAndOnlyAKnownCategory)
{
    semina();
    usa<TFRIC_DITTE_DETTAGLI>(VOCE_DETTAGLI, [](TFRIC_DITTE_DETTAGLI& f) {
        // The check of the category runs when the field loses the focus, so the field must first
        // have it and then give it up to COGNPF.
        f.LISEAN->setFocus();
        typeText(f.LISEAN, QStringLiteral("BAR"));
        f.COGNPF->setFocus();
        // BAR is the category in the legal seat of party 1, but semina() writes no table of
        // categories, so the form does not accept it.
        EXPECT_EQ(f.LISEAN->text(), QString()) << "no category BAR in the table";
        chooseItem(*f.CHIRAP, 0);
        EXPECT_EQ(f.CHIRAP->currentText(), QStringLiteral("MARIO NERI"));
        click(f.BCONF);
    }, 1);
    EXPECT_EQ(righeCsv().size(), 1);
    // value(0) gives an empty array when there is no row, so an empty result fails this check
    // instead of reading past the end of the list.
    EXPECT_TRUE(righeCsv().value(0).startsWith("1;1;")) << "BIRRERIA ROSSI's agent is MARIO NERI";
}

TEST_F(RicDitte, ASecondStartIsRefusedWhileThePrintoutIsOpen)
{
    semina();
    // The handlers are queued in the order in which the windows will appear: first the search
    // form, then the preview that its BCONF opens. Both must be in place before dalMenu starts the
    // action.
    forms.then<TFRIC_DITTE_DETTAGLI>([](TFRIC_DITTE_DETTAGLI& f) {
        activate(f);
        click(f.BCONF);
        click(f.BABBAN);
    });
    forms.then<QPrintPreviewDialog>([](QPrintPreviewDialog& d) {
        EXPECT_TRUE(d.windowTitle().startsWith(QStringLiteral("Print Preview: Ricerca dettagli ditte aggiornata al ")))
            << d.windowTitle().toStdString();
        // a second preview would find no handler and fail the test
        ui::Form::instance<TFRIC_DITTE_DETTAGLI>().BCONFClick();
        d.reject();
    });
    dalMenu(VOCE_DETTAGLI);
    // Four rows, one per party: the refused second start has neither added to the file nor emptied
    // it.
    EXPECT_EQ(righeCsv().size(), 4);
}

// The printouts on the recording back end.

// The printouts' units at a size of their font: the width of "Z" and the line height.
struct Unita {
    double z;
    double l;
};

// Measures on a canvas of its own with the font of the printouts. Positions can then be checked as
// multiples of these units, such as 65 z from the centre, without fixed measures that depend on
// the fonts installed.
Unita unita(double corpo)
{
    report::ReportCanvas c(QPageLayout::Landscape, {});
    c.setFont(QStringLiteral("TIMES NEW ROMAN"), corpo);
    return {c.textWidth(QStringLiteral("Z")), c.lineHeight()};
}

// Returns copies in the order in which the page lists its texts, so callers may use an index as a
// position in the list, as with the fourth seat below.
QList<report::TextItem> testiCheIniziano(const report::ReportPage& pagina, const QString& inizio)
{
    QList<report::TextItem> trovati;
    for (const report::TextItem& t : pagina.texts()) {
        if (t.text.startsWith(inizio))
            trovati << t;
    }
    return trovati;
}

TEST(StampaRicercaDitte, TheSimpleListHasItsHeadingOnEveryPageAndALinePerPartyFittedToItsWidth)
{
    std::vector<REC_DITTA> ditte;
    // Forty parties are enough to fill more than one page, which the checks on the repeated
    // heading need.
    for (int i = 1; i <= 40; ++i)
        ditte.push_back(ditta(i, QStringLiteral("DITTA %1").arg(i), [i](REC_DITTA& r) {
            r.CODFIS = "RSSMRA80A01L219X";
            r.IDPIVA = "IT";
            r.PARIVA = "01234567890";
            r.LOCALI = "TORINO";
            r.PROVIN = "TO";
            if (i == 1)
                r.ANNOTA = "CONSEGNA AL MATTINO";
            // A name of 80 W and a second line of 60 do not fit in the 128 z allowed to a line, so
            // this party forces the smaller font. Its neighbours stay short, to show that the size
            // is reset after it.
            if (i == 2) {
                r.RAGSOC = QString(80, QLatin1Char('W'));
                r.DENOM2 = QString(60, QLatin1Char('W'));
            }
        }));
    StampaDitte stampa(ditte, MOMENTO);
    const report::ReportDocument documento = report::render(stampa);

    EXPECT_EQ(documento.title, QStringLiteral("SCHEDA PERSONALE"));
    EXPECT_EQ(documento.orientation, QPageLayout::Landscape);
    ASSERT_GE(documento.pages.size(), 2);
    // Measured at 10 points, the base size of this list; the detailed list uses 8.
    const auto [z, l] = unita(10);
    const double centro = documento.pageSize().width() / 2;
    // Counts the party lines over all pages. Checked against 40 after the loop, it reveals both a
    // party lost at a page break and one printed twice.
    int righe = 0;
    for (const report::ReportPage& pagina : documento.pages) {
        const report::TextItem* titolo =
            pagina.findText(QStringLiteral("Ricerca ditte aggiornata al 05/03/2025 14:30:15"));
        ASSERT_NE(titolo, nullptr) << "each page has its heading";
        EXPECT_EQ(titolo->align, report::Align::Center);
        EXPECT_NEAR(titolo->pos.x(), centro, 0.01);
        const report::TextItem* legenda = pagina.findText(QStringLiteral("7 Note "));
        ASSERT_NE(legenda, nullptr);
        EXPECT_TRUE(legenda->font.bold);
        ASSERT_EQ(pagina.rects().size(), 1);
        // The frame of the legend is 130 z wide around the centre of the page. The party lines
        // start at 62 z left of the centre, which is 3 z inside its left edge.
        EXPECT_NEAR(pagina.rects()[0].rect.left(), centro - 65 * z, 0.01);
        EXPECT_NEAR(pagina.rects()[0].rect.right(), centro + 65 * z, 0.01);
        for (const report::TextItem& t : testiCheIniziano(pagina, QStringLiteral("1: "))) {
            ++righe;
            EXPECT_TRUE(t.font.bold);
            EXPECT_EQ(t.font.family, QStringLiteral("TIMES NEW ROMAN"));
            EXPECT_GT(t.pos.y(), pagina.rects()[0].rect.bottom());
            // Two line heights stay free at the foot of the page.
            EXPECT_LE(t.pos.y(), documento.pageSize().height() - 2 * l) << "above the bottom limit";
            EXPECT_NEAR(t.pos.x(), centro - 62 * z, 0.01);
        }
    }
    EXPECT_EQ(righe, 40) << "a bold line per party, none repeated on the next page";

    const report::ReportPage& prima = documento.pages[0];
    // The two blanks after "DITTA 1" are intended: the name and the second line are joined by a
    // blank, and here the second line is empty.
    const report::TextItem* uno = prima.findText(
        QStringLiteral("1: 1 - 2: 1 - 3: IT01234567890 - 4: RSSMRA80A01L219X - 5: DITTA 1  - 6: TORINO TO"));
    ASSERT_NE(uno, nullptr);
    EXPECT_EQ(uno->font.pointSize, 10);
    const report::TextItem* nota = prima.findText(QStringLiteral("7: CONSEGNA AL MATTINO"));
    ASSERT_NE(nota, nullptr);
    EXPECT_FALSE(nota->font.bold);
    EXPECT_GT(nota->pos.y(), uno->pos.y());
    EXPECT_EQ(testiCheIniziano(prima, QStringLiteral("7: ")).size(), 1) << "no note line for a party without one";

    // The dash belongs to the prefix: "1: 2" alone would also match the parties 20 to 29.
    const QList<report::TextItem> lunga = testiCheIniziano(prima, QStringLiteral("1: 2 - "));
    ASSERT_EQ(lunga.size(), 1);
    // The font may go down from 10 points but not below 4, and the line must then fit in 128 z
    // measured at the base size.
    EXPECT_LT(lunga[0].font.pointSize, 10) << "a long line shrinks";
    EXPECT_GE(lunga[0].font.pointSize, 4);
    EXPECT_LE(lunga[0].width, 128 * z);
    EXPECT_EQ(testiCheIniziano(prima, QStringLiteral("1: 3 - ")).value(0).font.pointSize, 10)
        << "the next line is back at the base size";
    EXPECT_GE(prima.lines().size(), 2) << "a rule under each party";
}

TEST(StampaRicercaDitte, TheDetailedListShowsEachOperatingSeatUnderItsParty)
{
    // The legal seat is given no town, so the TORINO TO expected in its address line further down
    // comes from the party record. With both roles set, the payment terms of supplier and customer
    // are both printed.
    DittaConSedi rossi{ditta(1, "BIRRERIA ROSSI", [](REC_DITTA& r) {
                           r.CLIENT = 1;
                           r.FORNIT = 1;
                           r.LOCALI = "TORINO";
                           r.PROVIN = "TO";
                       }),
                       dati::trimmed(sede(0, "BIRRERIA ROSSI", [](REC_SEDE& r) {
                           r.AREASO = 1;
                           r.TIPOSO = 3;
                           r.GPAGFO = 30;
                           r.GPAGCL = 60;
                           r.CHIAGE = 7;
                           r.INDIRI = "VIA ROMA";
                           r.NUMCIV = "1";
                           r.CODPST = "10121";
                           r.NAZION = "IT";
                       })),
                       {}};
    // The seats get the ids 11 to 14, so that the running number and the id cannot be confused:
    // the fourth seat must print as "n. 4 - 2: 14".
    for (int k = 1; k <= 4; ++k)
        rossi.sedi.push_back(dati::trimmed(sede(10 + k, QStringLiteral("SEDE %1").arg(k), [](REC_SEDE& r) {
            r.LOCALI = "MILANO";
            r.PROVIN = "MI";
        })));
    // The agents are passed as pairs of key and name; the 7 of the legal seat must come out as
    // "20: MARIO NERI".
    StampaDitteDettagli stampa({rossi}, {{7, QStringLiteral("MARIO NERI")}}, MOMENTO);
    const report::ReportDocument documento = report::render(stampa);
    ASSERT_EQ(documento.pages.size(), 1);
    const report::ReportPage& pagina = documento.pages[0];
    const double z = unita(8).z;
    const double sinistra = documento.pageSize().width() / 2 - 82 * z;

    ASSERT_NE(pagina.findText(QStringLiteral("Ricerca dettagli ditte aggiornata al 05/03/2025 14:30:15")), nullptr);
    ASSERT_NE(pagina.findText(QStringLiteral("21 Punto di contatto - 22 Listino - 23 Note ")), nullptr);
    // Empty values keep their number and colon, so the numbering always agrees with the legend.
    const report::TextItem* ditta =
        pagina.findText(QStringLiteral("1: 1 - 2: 1 - 3:  - 4:  - 5:  - 6: BIRRERIA ROSSI  - 7: -"));
    ASSERT_NE(ditta, nullptr);
    EXPECT_TRUE(ditta->font.bold);
    EXPECT_EQ(ditta->font.pointSize, 8);
    EXPECT_NEAR(ditta->pos.x(), sinistra + 3 * z, 0.01);
    // Listed from top to bottom. The codes appear as words: area 1 as "UE" and type 3 as "Pubblica
    // Amm.ne".
    const QStringList altre = {
        "8: VIA ROMA 1 10121 TORINO TO IT - 9:  - 10:  - 11: ",
        "12:  - 13:  - 14: ",
        "15: UE - 16: Pubblica Amm.ne - 17: Fornitore pagam. a gg.30 Cliente pagam. a gg.60 - 18:  - 19:  - "
        "20: MARIO NERI",
        "21:  - 22:  - 23: ",
    };
    // Holds the height of the last line checked. Each line must lie below it, and after the loop
    // it serves as the limit for the first seat.
    double sopra = ditta->pos.y();
    for (const QString& testo : altre) {
        const report::TextItem* t = pagina.findText(testo);
        ASSERT_NE(t, nullptr) << testo.toStdString();
        EXPECT_FALSE(t->font.bold);
        EXPECT_GT(t->pos.y(), sopra);
        sopra = t->pos.y();
    }
    const QList<report::TextItem> sedi = testiCheIniziano(pagina, QStringLiteral("1: Sede Operativa n. "));
    ASSERT_EQ(sedi.size(), 4);
    EXPECT_EQ(sedi[3].text, QStringLiteral("1: Sede Operativa n. 4 - 2: 14 - 5:  - 6: SEDE 4 "));
    EXPECT_TRUE(sedi[3].font.bold);
    EXPECT_NEAR(sedi[3].pos.x(), sinistra + 6 * z, 0.01);
    EXPECT_GT(sedi[0].pos.y(), sopra);
    // An empty street, number and postcode each leave their blank, hence the four spaces before
    // MILANO; the empty country leaves the second one after MI.
    EXPECT_EQ(testiCheIniziano(pagina, QStringLiteral("8:    MILANO MI  - 9: ")).size(), 4)
        << "a seat's address with its own town";
    // One rule for the party, not one for each of its four seats.
    EXPECT_EQ(pagina.lines().size(), 1);
    EXPECT_GT(pagina.lines()[0].from.y(), sedi[3].pos.y()) << "the rule after the party's last seat";
}

} // namespace
