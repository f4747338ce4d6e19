// The deferred supplier invoice from the menu "Fattura differita di DDT" and
// from the purchase chooser: the suppliers and DDTs it offers, the lines built
// from the ticked DDTs with their corrections kept, the lines typed by hand, the
// save that ties the DDTs, and what another workstation's invoice does to it.

#include "purchases/UACQ_FAT_DIFFERITA.h"
#include "purchases/UACQ_SCEGLI.h"
#include "purchases/UFORMS_PURCHASES.h"
#include "purchases/URICHIAMO_FATTURA.h"
#include "purchases/stampa/UACQ_STAMPA_DOC.h"

#include "core/UAZIONI.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UKIT_RIGHE_DOCUMENTO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Choosers.h"
#include "tests/support/FatturaRicevuta.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

using files::joinPath;
using namespace FACQ_STAMPA_DOC;

namespace test_differita_acquisti {

// Each test seeds a fresh data folder, drives the form through scripted dialogs, then reads the
// register and line files back from disk to see what the save did. Two things are shared by all
// the helpers: the folder and the program's current year, which IMPOSTA_ANNO sets and
// CARTELLA_ANNO paths depend on. An answer to a dialog is queued before the click that opens it.
// Action 221 opens the form on a new invoice, 222 goes through the chooser to a stored one.
constexpr int AZIONE_DIFFERITA = 221;          // "Fattura differita di DDT"
constexpr int AZIONE_MODIFICA_DIFFERITA = 222; // "Modifica fattura differita di DDT"
constexpr std::int32_t MALTERIA = 1;  // seat "R"
constexpr std::int32_t LUPPOLI = 2;   // seat "I"
constexpr std::int32_t VETRERIA = 3;  // DDTs of last year only
constexpr std::int32_t TRASPORTO = 3; // the service "tabella" offers

// A day count, the form in which the records hold their dates, so it can be compared directly with
// DATA_COLLEGATA. It is the registration date that the testata helper types.
const double GENNAIO_31 = giorno(2024, 1, 31);

// Built from the year passed in, not from the current year, so a test can reach the 2023 and 2024
// registers whatever year the form has left set: "ACQ_CARDDT" and 2023 give 2023/ACQ_CARDDT under
// CARTELLA_BASE.
QString cartella(const char* registro, int anno)
{
    return joinPath(joinPath(CARTELLA_BASE, QString::number(anno)), QString::fromLatin1(registro));
}

QString registro(const char* registro, int anno = 2024)
{
    return joinPath(cartella(registro, anno), QStringLiteral("REGISTRO.DAT"));
}

// The class is 0 even for BOTTIGLIA, which the code table of semina files under 1: the expected
// invoice lines end in ":0", so they show the class taken from the DDT line. VAT 22 and account
// 61.0001 differ from what the article files give (10 and 62.0002), which keeps the two sources
// apart.
REC_DETTAGLIO riga(std::int32_t id, const char* codice, const char* lotto, double quantita, double prezzo)
{
    return dettaglio(id, QString::fromLatin1(codice), quantita, [&](REC_DETTAGLIO& r) {
        r.TIPO_ARTICOLO = 0;
        r.LOTTO = lotto;
        r.DESCRIZIONE = QStringLiteral("Articolo ") + QString::fromLatin1(codice);
        r.UNITA_MISURA = "KG";
        r.PREZZO = prezzo;
        r.CODICE_IVA = "22";
        r.ALIQUOTA_IVA = 22;
        r.CONTO_ACQUISTI = 61.0001;
        r.PERC_DETRAIBILE = 40;
    });
}

// A goods-in DDT of a supplier: its register record and its lines.
struct Carico {
    // Names the file of the lines and is unique only within a year: in 2023 id 1 is DDT number 40.
    std::int32_t id;
    std::int32_t numero;
    double data;
    std::int32_t fornitore;
    // The supplier's own number, by which the form lists the DDT ("DDT n.B-1") and by which the
    // tests look it up.
    const char* riferimento;
    std::vector<REC_DETTAGLIO> righe;
    // Number of the invoice that already holds this DDT; 0 means it is free to be invoiced.
    std::int32_t collegato = 0;
};

REC_DOCUMENTO testata(const Carico& c)
{
    return documento(c.id, c.numero, c.data, [&](REC_DOCUMENTO& d) {
        d.TIPO = 11;
        d.CODICE_DITTA = c.fornitore;
        d.RIFERIMENTO = c.riferimento;
        // One day before the registration, so that the two dates cannot be confused: the DDT
        // registered on 10/01/2024 is listed as "del 09/01/2024".
        d.DATA_RIFERIMENTO = c.data - 1;
        // The saved invoice is expected with -1 in both warehouse fields, so the 0 written below
        // must not pass from the DDT to the invoice.
        d.MAGAZZINO_SCARICO = -1;
        d.MAGAZZINO_CARICO = 0;
        d.NUMERO_COLLEGATO = c.collegato;
        // The linked date follows the linked number: both are set or both are 0.
        d.DATA_COLLEGATA = c.collegato ? giorno(2024, 1, 20) : 0;
        // a value the register may hold for another reason: it ticks nothing
        d.PRESELEZIONATO = 1;
    });
}

// Leaves the given year as the current one, so whoever calls it last decides the year that later
// CARTELLA_ANNO paths use.
void scriviCarichi(int anno, const std::vector<Carico>& carichi)
{
    // Must come before the loop: the line files are placed under CARTELLA_ANNO, and with another
    // year set they would not sit beside the register written at the end.
    IMPOSTA_ANNO(giorno(anno, 6, 1));
    std::vector<REC_DOCUMENTO> testate;
    for (const Carico& c : carichi) {
        testate.push_back(testata(c));
        files::writeRecords(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, "ACQ_CARDDT", c.id, "DTT"), c.righe);
    }
    // The register is written whole, in the order of the list; tests that index carichi() count on
    // that order.
    files::writeRecords(registro("ACQ_CARDDT", anno), testate);
}

// Writes the complete starting state, and is called again to restore it before the runs of the
// failing-write test. New fixture data belongs here, or those runs would start from different
// files.
void semina()
{
    // The ids run against the alphabet on purpose of the checks: by name the suppliers come out as
    // 2, 1, 3, so a list ordered by id would fail.
    files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(MALTERIA, "MALTERIA BIRRA ALPINA",
                                                                       [](REC_DITTA& d) {
                                                                           d.IDPIVA = "IT";
                                                                           d.PARIVA = "01234567890";
                                                                       }),
                                                                 ditta(LUPPOLI, "LUPPOLI DEL PIAVE"),
                                                                 ditta(VETRERIA, "VETRERIA VENETA")});
    // The seat carries the VAT chargeability that the form takes over when the supplier is picked:
    // "R" selects item 1 of ESIIVA.
    const auto seggio = [](const char* esigibilita) {
        return sede(0, QString(), [&](REC_SEDE& s) {
            s.LOCALI = "TREVISO";
            s.ESIIVA = esigibilita;
        });
    };
    files::writeRecords(PERCORSO_SEDE_LEGALE(MALTERIA), std::vector<REC_SEDE>{seggio("R")});
    files::writeRecords(PERCORSO_SEDE_LEGALE(LUPPOLI), std::vector<REC_SEDE>{seggio("I")});
    files::writeRecords(PERCORSO_SEDE_LEGALE(VETRERIA), std::vector<REC_SEDE>{seggio("I")});
    // The order of the rows counts: the test picks item 1 of ALIIVA and expects rate 10, with 22
    // as item 0.
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("ALIQIVA.TAB")),
                        std::vector<REC_TABELLA>{tabella(1, "22", "Aliquota ordinaria", {}, {22}),
                                                 tabella(2, "10", "Ridotta", {}, {10})});
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CAT_COSTI.TAB")),
                        std::vector<REC_TABELLA>{tabella(1, "MATERIE PRIME", {}, {}, {61.0001}),
                                                 tabella(2, "SERVIZI", {}, {}, {62.0002})});
    std::vector<REC_ARTICOLO> codifiche;
    // Id, code and class of each article. The id is what pickRecord selects and also names the
    // article's own file below, such as 3DSC.CDF for TRASPORTO.
    for (const auto& [id, codice, classe] : {std::tuple{1, "MALTO", 0}, std::tuple{2, "BOTTIGLIA", 1},
                                             std::tuple{TRASPORTO, "TRASPORTO", 4}}) {
        codifiche.push_back(articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& a) {
            a.TIPO_ARTICOLO = classe;
            a.DESCRIZIONE = QStringLiteral("Servizio ") + QString::fromLatin1(codice);
            a.UNITA_MISURA = "NR";
        }));
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("%1DSC.CDF").arg(id)),
                            std::vector<REC_DETTAGLIO>{dettaglio(id, QString::fromLatin1(codice), 0, [&](REC_DETTAGLIO& d) {
                                // These values fill a line typed by hand once its article is
                                // picked: VAT 10 and a deductible share of 50, which the test
                                // reads back from DEDUCI.
                                d.TIPO_ARTICOLO = classe;
                                d.CODICE_IVA = "10";
                                d.ALIQUOTA_IVA = 10;
                                d.PERC_DEDUCIBILE = 50;
                                d.CONTO_ACQUISTI = 62.0002;
                            })});
    }
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")), codifiche);

    // For MALTERIA, DDTs 1, 3 and 5 are free, while 2 is already tied to invoice 9 and must never
    // be offered. DDT 5 is registered in February, so a limit of 31/01/2024 drops it. DDT 4
    // belongs to the other supplier. The third line of B-1 has a quantity of 0.00009 and is
    // expected to be left out of the invoice.
    scriviCarichi(2024, {
        {1, 1, giorno(2024, 1, 10), MALTERIA, "B-1",
         {riga(1, "MALTO", "L1", 10, 2), riga(2, "BOTTIGLIA", "", 100, 0.3), riga(3, "MALTO", "L9", 0.00009, 1)}},
        {2, 2, giorno(2024, 1, 12), MALTERIA, "B-0", {riga(1, "MALTO", "L0", 1, 2)}, 9},
        {3, 3, giorno(2024, 1, 20), MALTERIA, "B-2", {riga(1, "MALTO", "L2", 5, 2.1)}},
        {4, 4, giorno(2024, 1, 25), LUPPOLI, "C-7", {riga(1, "BOTTIGLIA", "", 50, 0.3)}},
        {5, 5, giorno(2024, 2, 5), MALTERIA, "B-3", {riga(1, "MALTO", "L3", 2, 2)}},
    });
    // Ids start again from 1, so a DDT is told apart by year as well as id. VETRERIA has DDTs only
    // here and is therefore offered only when last year is included.
    scriviCarichi(2023, {
        {1, 40, giorno(2023, 12, 15), MALTERIA, "B-40", {riga(1, "MALTO", "L40", 3, 1.9)}},
        {2, 41, giorno(2023, 12, 16), VETRERIA, "V-1", {riga(1, "BOTTIGLIA", "", 10, 0.4)}},
    });
    // The forms open before a test types a date of 2024, so the year of today's date gets an empty
    // invoice register too. The loop also leaves today's year as the current one, not the 2023 of
    // the DDTs just written.
    for (const int anno : {2024, QDate::currentDate().year()}) {
        IMPOSTA_ANNO(giorno(anno, 6, 1));
        files::writeRecords(registro("ACQ_DIFFERITE", anno), std::vector<REC_DOCUMENTO>{});
    }
    // A global that outlives each test, so it is put back to a blank with the files.
    MODO_STAMPA = QLatin1Char(' ');
}

// Shows tick and text together, in list order, so one comparison covers which DDTs are offered,
// how they are sorted and which are chosen.
QStringList voci(const TFACQ_FAT_DIFFERITA& f)
{
    QStringList out;
    for (int i = 0; i < f.CBOLLE->count(); ++i)
        out << (f.CBOLLE->isChecked(i) ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + f.CBOLLE->itemText(i);
    return out;
}

// Returns the first row that starts with the text. Callers end it with a space, so that "DDT n.B-1
// " cannot match a B-10. When nothing matches the test is marked as failed but goes on with row 0.
int voce(const TFACQ_FAT_DIFFERITA& f, const QString& inizio)
{
    for (int i = 0; i < f.CBOLLE->count(); ++i)
        if (f.CBOLLE->itemText(i).startsWith(inizio))
            return i;
    ADD_FAILURE() << "no entry " << inizio.toStdString();
    return 0;
}

// Flips the tick: on a row already ticked the same call frees the DDT, as the modification test
// does with B-40.
void spunta(TFACQ_FAT_DIFFERITA& f, const QString& inizio)
{
    // selectPage can be refused by the header check. The ASSERT then leaves this helper only, and
    // the calling test runs on, already failed.
    if (f.PCBOLLA->currentWidget() != f.TBS2)
        ASSERT_TRUE(f.PCBOLLA->selectPage(f.PCBOLLA->indexOf(f.TBS2)));
    tick(*f.CBOLLE, voce(f, inizio));
}

// "<DDT number>:<code>/<lot>:<quantity>:<price>:<VAT>:<class>" of each line of the invoice.
QStringList righe()
{
    // Read from the working file of the lines, not from the grid, so it shows what the form has
    // really stored so far. A line typed by hand has no source DDT and starts with "0:".
    QStringList out;
    for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()))
        out << QStringLiteral("%1:%2/%3:%4:%5:%6:%7")
                   .arg(r.NUMERO_DOC_ORIGINE)
                   .arg(r.CODICE.text().trimmed(), r.LOTTO.text().trimmed())
                   .arg(r.QUANTITA)
                   .arg(r.PREZZO)
                   .arg(r.CODICE_IVA.text().trimmed())
                   .arg(r.TIPO_ARTICOLO);
    return out;
}

// Registered on 31/01/2024 with that number, the supplier picked, its invoice "FD-1" of the same day.
void testata(DialogScript& forms, TFACQ_FAT_DIFFERITA& f, const QString& numero, std::int32_t fornitore = MALTERIA)
{
    // Typed first because the suppliers and DDTs on offer depend on the year of this date. DATDOC
    // is the registration date, while DATREG below is the date of the supplier's invoice.
    replaceText(f.DATDOC, QStringLiteral("31/01/2024"));
    replaceText(f.NUMDOC, numero);
    // Queued before the click, because the list opens and waits for its answer inside the click.
    forms.then<TFLISTVIEW>(pickRecord(fornitore));
    click(f.BLISTA);
    replaceText(f.DATREG, QStringLiteral("31/01/2024"));
    replaceText(f.NUMSTR, QStringLiteral("FD-1"));
    replaceText(f.RICHIAMO->DATPEC, QStringLiteral("31/01/2024"));
    replaceText(f.NOTDOC, QString());
}

// Typing the number is not enough: the focus has to leave NDETT for the line to be shown. A number
// one past the last line opens a new one, as 4 does after three lines.
void mostraRiga(TFACQ_FAT_DIFFERITA& f, int n)
{
    replaceText(f.RIGHE->NDETT, QString::number(n));
    f.RIGHE->DESCOD->setFocus();
}

void conferma(TFACQ_FAT_DIFFERITA& f)
{
    // The payment option is switched off so that the save concerns the invoice alone.
    f.CPAGAMENTO->setChecked(false);
    f.PCBOLLA->setCurrentWidget(f.TBS5);
    // The change of page can be refused, and then there is nothing to confirm. The helper reports
    // no failure itself: callers look at whether the form is still visible.
    if (f.PCBOLLA->currentWidget() == f.TBS5)
        click(f.BCONF);
}

// Reads the disk at each call, so it shows the register after the latest save. Positions follow
// the seeded order: [2] is DDT number 3, B-2.
std::vector<REC_DOCUMENTO> carichi(int anno = 2024)
{
    return files::readRecords<REC_DOCUMENTO>(registro("ACQ_CARDDT", anno));
}

// "<number>-><linked number>" of each goods-in DDT of the year.
QStringList collegamenti(int anno = 2024)
{
    // The DDT already tied in the fixture has to stay "2->9" in every expected list; a change
    // there would mean that a save touched another invoice's DDT.
    QStringList out;
    for (const REC_DOCUMENTO& d : carichi(anno))
        out << QStringLiteral("%1->%2").arg(d.NUMERO).arg(d.NUMERO_COLLEGATO);
    return out;
}

// A small received deferred invoice (TD24) of MALTERIA ("FT-7" of 30/01/2024, VAT immediately
// chargeable) waiting in SDI_DA_REGISTRARE.
QString fatturaInAttesa()
{
    const QString cartella = joinPath(CARTELLA_BASE, QStringLiteral("SDI_DA_REGISTRARE"));
    files::ensureFolderTree(cartella);
    files::ensureFolderTree(joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD")));
    // The number in the file name is the VAT number of MALTERIA, the only seeded supplier that has
    // one. The path is returned so that a test can check whether the file still waits or has been
    // moved.
    const QString percorso = joinPath(cartella, QStringLiteral("IT01234567890_00007.xml"));
    FatturaRicevuta f;
    f.denominazione = QStringLiteral("MALTERIA BIRRA ALPINA");
    f.tipo = QStringLiteral("TD24");
    f.data = QStringLiteral("2024-01-30");
    f.codice.clear();
    writeBytesFile(percorso, testoFatturaRicevuta(f));
    return percorso;
}

// The stored invoice chosen in "Modifica fattura differita di DDT".
void modifica(DialogScript& script, std::int32_t id, const std::function<void(TFACQ_FAT_DIFFERITA&)>& editore)
{
    // The id is that of the stored record, picked in the chooser; the editor function then runs on
    // the invoice form that opens.
    modificaScelto<TFACQ_SCEGLI>(script, AZIONE_MODIFICA_DIFFERITA, id, editore);
}

class FatturaDifferitaAcquisti : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_PURCHASES();
        semina();
    }
    // Runs before the members are destroyed, so the forms go while the data folder and the scripts
    // still exist.
    void TearDown() override { ui::destroyForms(); }

    // Declared first, hence built before the other members and destroyed after them; it already
    // exists when SetUp writes the fixture.
    TempFolder cartellaDati;
    DialogScript forms;
    MessageScript messaggi;
};

} // namespace test_differita_acquisti

using namespace test_differita_acquisti;

// Follows one invoice through its whole life: header, DDTs ticked, lines corrected and typed,
// save, print. Each step relies on the files and form state left by the one before, so the blocks
// cannot be reordered.
TEST_F(FatturaDifferitaAcquisti, TicksDdtsOfTheYearKeepsCorrectionsAndTiesTheDdtsWhenSaved)
{
    // what an earlier form left: it ticks nothing here
    DOCUMENTO_CORRENTE.NUMERO = 9;
    useFromMenu<TFACQ_FAT_DIFFERITA>(forms, AZIONE_DIFFERITA, [&](TFACQ_FAT_DIFFERITA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Fattura differita di DDT di carico "));
        EXPECT_EQ(f.PCBOLLA->tabText(1), QStringLiteral("DDT fatturati"));
        EXPECT_EQ(f.BDAPAG2A3->text(), QStringLiteral("Pagina 4"));
        EXPECT_EQ(f.BDAPAG4A3->text(), QStringLiteral("Pagina 4"));
        EXPECT_TRUE(f.CMAGAL->isHidden());
        // only the suppliers with DDTs of the year not invoiced, by name
        replaceText(f.DATDOC, QStringLiteral("31/01/2024"));
        // Leaving the date makes the form rebuild the temporary supplier file that is read next.
        f.NUMDOC->setFocus();
        std::vector<std::int32_t> ditte;
        for (const REC_DITTA& d : files::readRecords<REC_DITTA>(FILE_TEMP(QStringLiteral("DITTE.DAT"))))
            ditte.push_back(d.ID);
        EXPECT_EQ(ditte, (std::vector<std::int32_t>{LUPPOLI, MALTERIA}));

        testata(forms, f, QStringLiteral("1"));
        EXPECT_EQ(f.ESIIVA->itemIndex(), 1);
        // DDT 2 is tied to 9, the same number left in DOCUMENTO_CORRENTE above, so a form that
        // trusted the old value would list it as its own. DDT 4 is missing because it is another
        // supplier's. No row is ticked although each record has PRESELEZIONATO at 1.
        EXPECT_EQ(voci(f), (QStringList{"[ ] DDT n.B-1 del 09/01/2024 registrato il 10/01/2024 al n. 1",
                                        "[ ] DDT n.B-2 del 19/01/2024 registrato il 20/01/2024 al n. 3",
                                        "[ ] DDT n.B-3 del 04/02/2024 registrato il 05/02/2024 al n. 5"}));
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        // B-3, registered on 05/02/2024, falls beyond this limit: three rows become two, and
        // BTUTTI then ticks only those.
        replaceText(f.FINOAL, QStringLiteral("31/01/2024"));
        f.CBOLLE->setFocus();
        EXPECT_EQ(voci(f).size(), 2);
        click(f.BTUTTI);
        // the lines of both, a line of 9e-5 left out
        EXPECT_EQ(righe(), (QStringList{"1:MALTO/L1:10:2:22:0", "1:BOTTIGLIA/:100:0.3:22:0", "3:MALTO/L2:5:2.1:22:0"}));
        const auto prima = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
        // Lines are numbered afresh across the DDTs: this one had id 1 in B-2, and the line left
        // out of B-1 uses up no number.
        EXPECT_EQ(prima[2].ID, 3);
        EXPECT_EQ(prima[2].TIPO_DOC_ORIGINE, 12);
        // The source date is the registration of the DDT, 20/01, while the text in ORIGINE quotes
        // the supplier's number and date, 19/01.
        EXPECT_EQ(prima[2].DATA_DOC_ORIGINE, giorno(2024, 1, 20));
        EXPECT_EQ(prima[2].DEPOSITO_ORIGINE, -1);
        EXPECT_EQ(prima[2].ORIGINE.text().trimmed(), QStringLiteral("DDT n. B-2 del 19/01/2024"));
        EXPECT_FALSE(f.TOTALEIVATO2->text().isEmpty());

        // a DDT line: its price and VAT corrected, its quantity not, no deletion
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        mostraRiga(f, 1);
        EXPECT_FALSE(f.RIGHE->Label_QUANTITA->isHidden());
        EXPECT_EQ(f.RIGHE->Label_QUANTITA->text(),
                  QStringLiteral("(le quantità e gli omaggi possono essere modificate solo nella registrazione del DDT)"));
        EXPECT_TRUE(f.RIGHE->QUANTI->isReadOnly());
        EXPECT_FALSE(f.RIGHE->BARTICOLI->isEnabled());
        EXPECT_TRUE(f.RIGHE->BCADE->isHidden());
        replaceText(f.RIGHE->IMPORT, QStringLiteral("2,5"));
        // Typed into a read-only field, so it must have no effect: the line is still expected with
        // quantity 10 after the confirmation.
        replaceText(f.RIGHE->QUANTI, QStringLiteral("99"));
        chooseItem(*f.RIGHE->ALIIVA, 1);
        click(f.RIGHE->BCONFdett);
        // a line typed by hand from "tabella"
        replaceText(f.RIGHE->NDETT, QStringLiteral("4"));
        f.RIGHE->DESCOD->setFocus();
        EXPECT_TRUE(f.RIGHE->BARTICOLI->isEnabled());
        forms.then<TFLISTVIEW>(pickRecord(TRASPORTO));
        click(f.RIGHE->BARTICOLI);
        EXPECT_EQ(f.RIGHE->CODICE->text(), QStringLiteral("TRASPORTO"));
        EXPECT_EQ(f.RIGHE->DEDUCI->text(), QStringLiteral("50"));
        replaceText(f.RIGHE->QUANTI, QStringLiteral("1"));
        replaceText(f.RIGHE->IMPORT, QStringLiteral("40"));
        click(f.RIGHE->BCONFdett);
        EXPECT_EQ(messaggi.texts(), QStringList());

        // leaving the lines and coming back rebuilds them: the corrections and the typed line stay
        ASSERT_TRUE(f.PCBOLLA->selectPage(1));
        ASSERT_TRUE(f.PCBOLLA->selectPage(2));
        // The first line keeps price 2.5 and VAT 10 instead of the DDT's 2 and 22. The typed line
        // follows those of the DDTs and has class 100, not the 4 of the code table.
        EXPECT_EQ(righe(), (QStringList{"1:MALTO/L1:10:2.5:10:0", "1:BOTTIGLIA/:100:0.3:22:0", "3:MALTO/L2:5:2.1:22:0",
                                        "0:TRASPORTO/:1:40:10:100"}));
        // the typed line changes its quantity, then goes
        mostraRiga(f, 4);
        EXPECT_FALSE(f.RIGHE->QUANTI->isReadOnly());
        EXPECT_FALSE(f.RIGHE->BCADE->isHidden());
        replaceText(f.RIGHE->QUANTI, QStringLiteral("2"));
        click(f.RIGHE->BCONFdett);
        EXPECT_EQ(righe().last(), QStringLiteral("0:TRASPORTO/:2:40:10:100"));
        mostraRiga(f, 4);
        click(f.RIGHE->BCADE);
        EXPECT_EQ(righe().size(), 3);

        conferma(f);
        EXPECT_FALSE(f.isVisible()) << messaggi.texts().join(QLatin1Char('|')).toStdString();
        // the summary tells the chargeability and no code or lot
        const QString riepilogo = f.RIEPILOGO->toPlainText();
        EXPECT_TRUE(riepilogo.contains(QStringLiteral("\n   Esigibilità IVA R\n"))) << riepilogo.toStdString();
        EXPECT_TRUE(riepilogo.contains(QStringLiteral(" - 1 - KG 10 - Articolo MALTO"))) << riepilogo.toStdString();
        EXPECT_FALSE(riepilogo.contains(QStringLiteral("cod."))) << riepilogo.toStdString();
    });
    const auto fatture = files::readRecords<REC_DOCUMENTO>(registro("ACQ_DIFFERITE"));
    ASSERT_EQ(fatture.size(), 1u);
    EXPECT_EQ(fatture[0].TIPO, 12);
    EXPECT_EQ(fatture[0].NUMERO, 1);
    EXPECT_EQ(fatture[0].MAGAZZINO_CARICO, -1);
    EXPECT_EQ(fatture[0].MAGAZZINO_SCARICO, -1);
    // Only the two ticked DDTs take number 1. DDT 5, hidden by the date limit, stays free even
    // though BTUTTI was pressed.
    EXPECT_EQ(collegamenti(), (QStringList{"1->1", "2->9", "3->1", "4->0", "5->0"}));
    EXPECT_EQ(carichi()[0].DATA_COLLEGATA, GENNAIO_31);

    // the printer puts the lines under the heading of their DDT
    files::writeRecords(FILE_TEMP(QStringLiteral("DOCUMENTO_ACQUISTO.DAT")), fatture);
    STAMPA_ACQUISTI stampa(CARICA_DATI_STAMPA_ACQUISTI());
    const report::ReportDocument stampato = report::render(stampa);
    QStringList testi;
    for (const auto& pagina : stampato.pages)
        for (const auto& t : pagina.texts())
            testi << t.text;
    // The search wants a text that is exactly the heading. Texts are collected page by page, so a
    // greater index means that B-2 is printed after B-1.
    const auto primo = testi.indexOf(QStringLiteral("DDT n. B-1 del 09/01/2024"));
    const auto secondo = testi.indexOf(QStringLiteral("DDT n. B-2 del 19/01/2024"));
    ASSERT_GE(primo, 0) << testi.join(QLatin1Char('|')).toStdString();
    ASSERT_GT(secondo, primo);
}

// Saves an invoice across two years, reopens it to change only the note, then reopens it to free
// last year's DDT. After each save both years' registers are checked, since the ties live in
// separate files.
TEST_F(FatturaDifferitaAcquisti, LastYearsDdtsStayWithTheInvoiceAndAreListedOnce)
{
    useFromMenu<TFACQ_FAT_DIFFERITA>(forms, AZIONE_DIFFERITA, [&](TFACQ_FAT_DIFFERITA& f) {
        replaceText(f.DATDOC, QStringLiteral("31/01/2024"));
        f.NUMDOC->setFocus();
        // Adds the DDTs of 2023 and with them VETRERIA, which has none in 2024.
        tick(*f.CANNOPREC);
        std::vector<std::int32_t> ditte;
        for (const REC_DITTA& d : files::readRecords<REC_DITTA>(FILE_TEMP(QStringLiteral("DITTE.DAT"))))
            ditte.push_back(d.ID);
        EXPECT_EQ(ditte, (std::vector<std::int32_t>{LUPPOLI, MALTERIA, VETRERIA}));
        testata(forms, f, QStringLiteral("1"));
        spunta(f, QStringLiteral("DDT n.B-40 "));
        spunta(f, QStringLiteral("DDT n.B-1 "));
        conferma(f);
        EXPECT_FALSE(f.isVisible()) << messaggi.texts().join(QLatin1Char('|')).toStdString();
    });
    EXPECT_EQ(collegamenti(2023), (QStringList{"40->1", "41->0"}));

    // only the note changes: both stay ticked, tied and in the lines
    modifica(forms, 1, [&](TFACQ_FAT_DIFFERITA& f) {
        EXPECT_FALSE(f.BLISTA->isEnabled());
        // CANNOPREC has not been ticked in this form: a DDT tied to the invoice is listed whatever
        // its year, otherwise saving the note would drop B-40.
        EXPECT_EQ(voci(f).filter(QStringLiteral("[x]")),
                  (QStringList{"[x] DDT n.B-1 del 09/01/2024 registrato il 10/01/2024 al n. 1",
                               "[x] DDT n.B-40 del 14/12/2023 registrato il 15/12/2023 al n. 40"}));
        replaceText(f.NOTDOC, QStringLiteral("NOTA CAMBIATA"));
        conferma(f);
        EXPECT_FALSE(f.isVisible()) << messaggi.texts().join(QLatin1Char('|')).toStdString();
    });
    EXPECT_EQ(collegamenti(2023), (QStringList{"40->1", "41->0"}));
    EXPECT_EQ(collegamenti(), (QStringList{"1->1", "2->9", "3->0", "4->0", "5->0"}));
    // The path of the line file depends on the current year, so it is set again rather than
    // trusted to be as the forms left it.
    IMPOSTA_ANNO(GENNAIO_31);
    QStringList origini;
    for (const REC_DETTAGLIO& r :
         files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(CARTELLA_ANNO, "ACQ_DIFFERITE", 1, "DTT")))
        origini << QString::number(r.NUMERO_DOC_ORIGINE);
    // B-1 gives two lines, its tiny third one being left out, and B-40 gives one. They come after
    // those of B-1 although B-40 was ticked first.
    EXPECT_EQ(origini, (QStringList{"1", "1", "40"}));

    // "anche anno scorso" lists each DDT once; unticking B-40 frees it
    modifica(forms, 1, [&](TFACQ_FAT_DIFFERITA& f) {
        // Each call flips the box: on, off, on. The list is rebuilt each time and ends with last
        // year included, where B-40 could appear both as tied and as found in 2023.
        tick(*f.CANNOPREC);
        tick(*f.CANNOPREC);
        tick(*f.CANNOPREC);
        EXPECT_EQ(voci(f).filter(QStringLiteral("B-40 ")).size(), 1);
        EXPECT_EQ(voci(f).size(), 3) << voci(f).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(righe().filter(QStringLiteral("40:")).size(), 1);
        spunta(f, QStringLiteral("DDT n.B-40 "));
        conferma(f);
        EXPECT_FALSE(f.isVisible()) << messaggi.texts().join(QLatin1Char('|')).toStdString();
    });
    EXPECT_EQ(collegamenti(2023), (QStringList{"40->0", "41->0"}));
    EXPECT_EQ(collegamenti(), (QStringList{"1->1", "2->9", "3->0", "4->0", "5->0"}));
}

TEST_F(FatturaDifferitaAcquisti, ADdtTakenByAnotherWorkstationRefusesTheSaveWritingNothing)
{
    messaggi.allowUnscripted();
    const QString attesa = fatturaInAttesa();
    useFromMenu<TFACQ_FAT_DIFFERITA>(forms, AZIONE_DIFFERITA, [&](TFACQ_FAT_DIFFERITA& f) {
        testata(forms, f, QStringLiteral("1"));
        forms.then<TFLISTVIEW>(pickRecord(1));
        // Recalling after the header is typed replaces its number: "FD-1" becomes the "FT-7"
        // expected further down.
        click(f.RICHIAMO->BRFE);
        spunta(f, QStringLiteral("DDT n.B-1 "));
        spunta(f, QStringLiteral("DDT n.B-2 "));
        // another workstation's invoice 7 takes B-2
        auto ddt = carichi();
        // Changed on disk after the form has listed and ticked B-2, so only a fresh reading of the
        // register at save time can notice it.
        ddt[2].NUMERO_COLLEGATO = 7;
        ddt[2].DATA_COLLEGATA = GENNAIO_31;
        files::writeRecords(registro("ACQ_CARDDT"), ddt);
        // Taken after the other workstation's write, so that any difference comes from the refused
        // save. B-1 is still free, and tying it before finding B-2 taken would show up here.
        const auto prima = dataFiles(cartellaDati.path());
        conferma(f);
        EXPECT_TRUE(f.isVisible());
        ASSERT_FALSE(messaggi.texts().isEmpty());
        EXPECT_TRUE(messaggi.texts().front().startsWith(QStringLiteral("Documento già fatturato o cancellato: DDT di carico B-2")))
            << messaggi.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(dataFiles(cartellaDati.path()) == prima);
        // the form keeps what was typed, the recalled file waits still
        EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("FT-7"));
        EXPECT_EQ(voci(f).filter(QStringLiteral("[x]")).size(), 2);
        EXPECT_TRUE(files::fileExists(attesa));
        // The refused save leaves the form open, so the test has to close it.
        f.reject();
    });
    EXPECT_TRUE(files::fileExists(attesa));
}

// Runs a new invoice and a modification through the same check. The modification is the harder
// case, since the files already hold an invoice and a tied DDT that must survive the failure.
TEST_F(FatturaDifferitaAcquisti, AFailingWriteAtAnyStepLeavesEveryFileAsItWas)
{
    for (const bool modificata : {false, true}) {
        SCOPED_TRACE(modificata ? "modifica" : "nuova");
        // Rebuilds the starting files for a run. For the modification it also enters and saves a
        // real invoice, so the run starts from files the form itself wrote.
        const auto seme = [modificata] {
            semina();
            if (!modificata)
                return;
            // invoice 1 of B-1, which the modification extends to B-2
            REGISTRA_FORMS_PURCHASES();
            DialogScript script;
            script.then<TFACQ_FAT_DIFFERITA>([&](TFACQ_FAT_DIFFERITA& f) {
                activate(f);
                testata(script, f, QStringLiteral("1"));
                spunta(f, QStringLiteral("DDT n.B-1 "));
                conferma(f);
            });
            ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_DIFFERITA));
            // Removes the forms used for seeding, so the run being tested opens its own.
            ui::destroyForms();
        };
        expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& primaDiScrivere) {
            REGISTRA_FORMS_PURCHASES();
            int passi = 0;
            DialogScript script;
            const auto editore = [&](TFACQ_FAT_DIFFERITA& f) {
                activate(f);
                // A stored invoice brings its own header, so only a new one needs it typed.
                if (!modificata)
                    testata(script, f, QStringLiteral("1"));
                spunta(f, QStringLiteral("DDT n.B-2 "));
                // The steps of conferma are written out here so that the click on BCONF alone
                // falls inside writeStepsOf: only the writes of the save are counted and made to
                // fail.
                f.CPAGAMENTO->setChecked(false);
                f.PCBOLLA->setCurrentWidget(f.TBS5);
                passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
                // A save that succeeds closes the form; after a failed one it is still open and
                // must be closed here.
                if (f.isVisible())
                    f.reject();
            };
            if (modificata) {
                modifica(script, 1, editore);
            } else {
                script.then<TFACQ_FAT_DIFFERITA>(editore);
                ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_DIFFERITA));
            }
            ui::destroyForms();
            return passi;
        });
    }
}

// Each case starts from a valid header and spoils it in one way, then tries to leave the first
// page. The last case changes nothing and proves that the header itself passes.
TEST_F(FatturaDifferitaAcquisti, TheHeaderCheckTellsTheFirstFaultInOrder)
{
    struct Caso {
        const char* nome;
        std::function<void(TFACQ_FAT_DIFFERITA&)> cambia;
        // An empty text means that the page change is allowed and no message appears.
        QString messaggio;
    };
    const std::vector<Caso> casi = {
        {"registrazione illeggibile", [](TFACQ_FAT_DIFFERITA& f) { replaceText(f.DATDOC, QStringLiteral("32/13/2024")); },
         QStringLiteral("Data e/o numero di registrazione non corretti")},
        {"fattura dopo la registrazione", [](TFACQ_FAT_DIFFERITA& f) { replaceText(f.DATREG, QStringLiteral("01/02/2024")); },
         QStringLiteral("Controlla la data del documento, non può essere successiva a quella di registrazione")},
        {"consegna dopo la registrazione",
         [](TFACQ_FAT_DIFFERITA& f) { replaceText(f.RICHIAMO->DATPEC, QStringLiteral("01/02/2024")); },
         MESSAGGIO_DATA_CONSEGNA()},
        {"numero vuoto, consegna sbagliata",
         [](TFACQ_FAT_DIFFERITA& f) {
             // A number made only of a space counts as empty. The delivery date is wrong too, so
             // the single message expected shows that the number is checked first.
             replaceText(f.NUMSTR, QStringLiteral(" "));
             f.RICHIAMO->DATPEC->setText(QStringLiteral("01/02/2024"));
         },
         QStringLiteral("Il numero del documento va valorizzato")},
        {"tutto giusto", [](TFACQ_FAT_DIFFERITA&) {}, QString()},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A new script for each case, so its texts hold only the messages of that case.
        MessageScript testi;
        testi.allowUnscripted();
        useFromMenu<TFACQ_FAT_DIFFERITA>(forms, AZIONE_DIFFERITA, [&](TFACQ_FAT_DIFFERITA& f) {
            testata(forms, f, QStringLiteral("1"));
            caso.cambia(f);
            // selectPage tells whether the page was reached, so a message that does not also stop
            // the user would fail the test.
            EXPECT_EQ(f.PCBOLLA->selectPage(1), caso.messaggio.isEmpty());
            EXPECT_EQ(testi.texts(), caso.messaggio.isEmpty() ? QStringList() : QStringList{caso.messaggio});
        });
    }
}

TEST_F(FatturaDifferitaAcquisti, ARecalledInvoiceGivesTheSupplierAndItsDdtsNeverItsLines)
{
    const QString attesa = fatturaInAttesa();
    useFromMenu<TFACQ_FAT_DIFFERITA>(forms, AZIONE_DIFFERITA, [&](TFACQ_FAT_DIFFERITA& f) {
        EXPECT_TRUE(f.RICHIAMO->BRFE->isEnabled());
        ASSERT_NE(f.RICHIAMO->RMFE3, nullptr);
        EXPECT_FALSE(f.RICHIAMO->RMFE3->isEnabled());
        replaceText(f.DATDOC, QStringLiteral("31/01/2024"));
        replaceText(f.NUMDOC, QStringLiteral("1"));
        forms.then<TFLISTVIEW>(pickRecord(1));
        click(f.RICHIAMO->BRFE);
        // No supplier was picked from the list: it comes from the recalled invoice, and the three
        // free DDTs of MALTERIA are listed as if it had been.
        EXPECT_EQ(f.ID_CLIENTE, MALTERIA);
        EXPECT_EQ(f.NUMSTR->text(), QStringLiteral("FT-7"));
        // the seat says "R", the invoice does not
        EXPECT_EQ(f.ESIIVA->itemIndex(), 0);
        EXPECT_EQ(voci(f).size(), 3);
        // The recalled invoice adds no lines of its own; they come from the DDT ticked further
        // down.
        EXPECT_TRUE(righe().isEmpty());
        for (QWidget* vista : {static_cast<QWidget*>(f.RICHIAMO->RMFE1), static_cast<QWidget*>(f.RICHIAMO->RMFE2),
                               static_cast<QWidget*>(f.RICHIAMO->RMFE3)})
            EXPECT_TRUE(vista->isEnabled());
        replaceText(f.RICHIAMO->DATPEC, QStringLiteral("31/01/2024"));
        spunta(f, QStringLiteral("DDT n.B-1 "));
        conferma(f);
        EXPECT_FALSE(f.isVisible()) << messaggi.texts().join(QLatin1Char('|')).toStdString();
    });
    // The received file leaves the waiting folder only with a successful save, and is then found
    // under the same name in SDI_REGISTRATE.
    EXPECT_FALSE(files::fileExists(attesa));
    EXPECT_TRUE(files::fileExists(
        joinPath(joinPath(CARTELLA_BASE, QStringLiteral("SDI_REGISTRATE")), QStringLiteral("IT01234567890_00007.xml"))));
    EXPECT_EQ(collegamenti(), (QStringList{"1->1", "2->9", "3->0", "4->0", "5->0"}));
    modifica(forms, 1, [&](TFACQ_FAT_DIFFERITA& f) {
        // A stored invoice cannot recall another file, but it does give back the delivery date
        // typed when it was registered.
        EXPECT_FALSE(f.RICHIAMO->BRFE->isEnabled());
        EXPECT_EQ(f.RICHIAMO->DATPEC->text(), QStringLiteral("31/01/2024"));
        f.reject();
    });
}

