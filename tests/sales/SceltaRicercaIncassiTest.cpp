// The till-receipt takings after their entry: the chooser (the year's list
// latest first with the id at characters 95 to 100, the takings shown with its
// products, what the editor and the deletion form are handed, the years up to
// 2018 refused), and the two searches and the export over a December-January
// period (deposit, account, lot, text and payment-mode filters, the totals of
// the lists). The three CSV files are golden cases (tests/golden/FINCASSI_*).

#include "sales/UFORMS_SALES.h"
#include "sales/UINCASSI_ESPORTA_CSV.h"
#include "sales/UINCASSI_RICERCA.h"
#include "sales/UINCASSI_RIC_DETTAGLI.h"
#include "sales/UINCASSI_SCEGLI.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_REGISTRI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <map>
#include <vector>

namespace test_scelta_incassi {

// The menu actions of "Scontrini".
constexpr int MODIFICA_INCASSO = 207;
constexpr int CANCELLA_INCASSO = 208;
constexpr int RICERCA_INCASSI = 209;
constexpr int ESPORTA_INCASSI = 210;
constexpr int RICERCA_DETTAGLI = 211;

// Positions in the radio group TIPORD, not payment modes: dati::MODALITA_DELL_OPZIONE turns one
// into the other. The two numberings differ, since cash is option 1 here but mode 0 in the filter
// that TheProductListTotalsOnlyTheLinesThatPass fills in by hand.
constexpr int OPZIONE_CONTANTI = 1;
constexpr int OPZIONE_BONIFICO = 0;
// The option TFINCASSI_RIC_DETTAGLI opens with; it sets no filter on the payment mode.
constexpr int OPZIONE_TUTTI = 8;

// The period crosses the end of the year, so a search has to join the registers of 2023 and 2024.
// It holds five takings of the fixture: 2023/2, 2023/3, 2023/4, 2024/1 and 2024/2. Takings 2023/2
// is dated 15/12/2023 itself, so the first day counts as inside.
const QString DAL = QStringLiteral("15/12/2023");
const QString AL = QStringLiteral("15/01/2024");

// CARTELLA_BASE is read at the call and not kept, so the path follows the base folder in force at
// that moment. The year is that of the folder, which need not be the year of the dates in the
// records.
QString registro(int anno)
{
    return files::joinPath(files::joinPath(files::joinPath(CARTELLA_BASE, QString::number(anno)),
                                           QStringLiteral("SCONTRINI")),
                           NOME_REGISTRO);
}

// "<year>/<id>" of each takings, in order.
QStringList elencati(const std::vector<dati::Incasso>& incassi)
{
    QStringList out;
    // The year comes from the date of the document, because the ids start again in each register:
    // 2023/2 and 2024/2 are two different takings.
    for (const dati::Incasso& i : incassi)
        out << QString::number(files::dateFromDayCount(i.documento.DATA).year()) + QLatin1Char('/')
                   + QString::number(i.documento.ID);
    return out;
}

// The words of a golden run: the period, then key=value filters.
std::map<QString, QString> filtriDi(const QStringList& parole)
{
    std::map<QString, QString> out;
    // Words 0 and 1 are the two dates, so the filters start at the third.
    for (qsizetype i = 2; i < parole.size(); ++i) {
        // Only the first equals sign splits the word, so a value may hold others: "deposito=10000"
        // gives the key "deposito" and the value "10000". A key given twice keeps its last value.
        const qsizetype uguale = parole[i].indexOf(QLatin1Char('='));
        out[parole[i].left(uguale)] = parole[i].mid(uguale + 1);
    }
    return out;
}

// FINCASSI_RICERCA <dal> <al> [deposito=N] [conto=N]. Output: RICERCA_SCONTRINI.CSV.
GoldenOutputs ricercaDaMenu(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_SALES();
    const auto filtri = filtriDi(parole);
    DialogScript script;
    // One search opens one print preview, and the script is told to expect exactly that many. A
    // run with more searches has to raise the number, as the tests below do with the size of their
    // case tables.
    useFromMenu<TFINCASSI_RICERCA>(
        script, RICERCA_INCASSI,
        [&](TFINCASSI_RICERCA& f) {
            // A field without a filter word is left as the form opens it, so a run with the two
            // dates alone also covers the starting values of the form.
            if (filtri.count(QStringLiteral("deposito")))
                f.CMAGDA->setText(filtri.at(QStringLiteral("deposito")));
            if (filtri.count(QStringLiteral("conto")))
                f.PNCNVN->setText(filtri.at(QStringLiteral("conto")));
            // The search starts here, so the fields above have to be filled first. value() gives
            // an empty string when a date was left out, where an index would go out of range.
            searchPeriod(f, parole.value(0), parole.value(1));
        },
        {.previews = 1});
    ui::destroyForms();
    // The file is handed over as raw bytes, so a change of encoding or of line ends shows up in
    // the comparison too.
    return {{QStringLiteral("RICERCA_SCONTRINI.CSV"), readBytes(PERCORSO_RICERCA_SCONTRINI_CSV())}};
}

// FINCASSI_RIC_DETTAGLI <dal> <al> [lotto=L] [testo=T] [codice=C] [opzione=N].
// Output: RIC_DETT_SCONTRINI.CSV.
GoldenOutputs dettagliDaMenu(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_SALES();
    const auto filtri = filtriDi(parole);
    DialogScript script;
    useFromMenu<TFINCASSI_RIC_DETTAGLI>(
        script, RICERCA_DETTAGLI,
        [&](TFINCASSI_RIC_DETTAGLI& f) {
            if (filtri.count(QStringLiteral("lotto")))
                f.CLOTTO->setText(filtri.at(QStringLiteral("lotto")));
            if (filtri.count(QStringLiteral("testo")))
                f.DESCOD->setText(filtri.at(QStringLiteral("testo")));
            if (filtri.count(QStringLiteral("codice")))
                f.CODICE->setText(filtri.at(QStringLiteral("codice")));
            // The word carries the position of the radio button, for example opzione=1 for cash,
            // and not the payment mode.
            if (filtri.count(QStringLiteral("opzione")))
                chooseOption(*f.TIPORD, filtri.at(QStringLiteral("opzione")).toInt());
            // Last, because it runs the search with whatever the filter fields hold at that
            // moment.
            searchPeriod(f, parole.value(0), parole.value(1));
        },
        {.previews = 1});
    ui::destroyForms();
    return {{QStringLiteral("RIC_DETT_SCONTRINI.CSV"), readBytes(PERCORSO_RIC_DETT_SCONTRINI_CSV())}};
}

// FINCASSI_ESPORTA_CSV <dal> <al>. Output: EXP_SCONTRINI.CSV.
GoldenOutputs esportaDaMenu(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_SALES();
    DialogScript script;
    // Unlike the two searches, the export opens no preview, so none is announced to the script.
    useFromMenu<TFINCASSI_ESPORTA_CSV>(
        script, ESPORTA_INCASSI,
        [&](TFINCASSI_ESPORTA_CSV& f) {
            searchPeriod(f, parole.value(0), parole.value(1));
            // The button appears once the file has been written; the deposit search test checks
            // that on its own form it is hidden before the first search.
            EXPECT_TRUE(f.BAPRI->isVisible());
        });
    ui::destroyForms();
    return {{QStringLiteral("EXP_SCONTRINI.CSV"), readBytes(PERCORSO_EXP_SCONTRINI_CSV())}};
}

// ---------------------------------------------------------------- the chooser

// What a form standing in for the editor or the deletion form was handed.
struct Consegna {
    QString form;
    REC_DOCUMENTO corrente;  // DOCUMENTO_CORRENTE
    REC_DOCUMENTO documento; // DOCUMENTO
    REC_DATI_DOCUMENTO dati;
    std::vector<REC_DETTAGLIO> dettagli; // TEMP DETTAGLI.DAT
    // DA_MENU as the opened form finds it. SetUp sets it to true, and the editor's test expects
    // false here.
    bool daMenu;
};
std::vector<Consegna> consegne;
// What the stand-in does besides recording, as the form it stands for would.
std::function<void()> azioneSostituto;

// SetUp replaces these two forms and TearDown takes the replacements off again, both walking this
// one table, so a name added here is handled at both ends.
const char* const SOSTITUITI[] = {"FINCASSI", "FDOC_CANCELLA_TRASPORTO"};

// The ids in the order of the lines on screen, taken back out of the text of each line. Position i
// here is item i of the list, which scegli relies on.
std::vector<std::int32_t> idElencati(const TFINCASSI_SCEGLI& f)
{
    std::vector<std::int32_t> id;
    for (int i = 0; i < f.CELENCO->count(); ++i)
        id.push_back(ID_RIGA_SCELTA(f.CELENCO->itemText(i)));
    return id;
}

// Enters the year as a user would. The list is built when the field is left, so without the Tab
// the tests would look at the lines of the year before. The field is cleared first so that the
// typed year is its whole content.
void scriviAnno(TFINCASSI_SCEGLI& f, const QString& anno)
{
    f.LANNO->setFocus();
    f.LANNO->clear();
    typeText(f.LANNO, anno);
    pressTab(f);
}

// Chooses by id and not by position, so a test doesn't depend on the order: in the 2023 list {4,
// 3, 2, 1}, id 2 is item 2.
void scegli(TFINCASSI_SCEGLI& f, std::int32_t id)
{
    const std::vector<std::int32_t> ids = idElencati(f);
    const auto riga = std::find(ids.begin(), ids.end(), id);
    // A failed ASSERT leaves only this helper; the body of the test goes on with nothing chosen.
    ASSERT_NE(riga, ids.end()) << "no line for " << id;
    chooseItem(*f.CELENCO, static_cast<int>(riga - ids.begin()));
}

class SceltaIncassi : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_SALES();
        for (const char* nome : SOSTITUITI) {
            const QString form = QString::fromLatin1(nome);
            // The name is captured by value, since the function is called long after this turn of
            // the loop has ended.
            REGISTRA_FORM(form, [form] {
                // Copies of the globals and of the temporary file, taken the moment the form
                // opens, because the chooser goes on working after the form closes and may change
                // them.
                consegne.push_back({form, DOCUMENTO_CORRENTE, DOCUMENTO, DATI_DOCUMENTO,
                                    files::readRecords<REC_DETTAGLIO>(FILE_TEMP(QStringLiteral("DETTAGLI.DAT"))),
                                    DA_MENU});
                // Runs after the recording, so the entry shows what was handed over even when the
                // action then alters the register.
                if (azioneSostituto)
                    azioneSostituto();
            });
        }
        // These two are globals and keep their content from one test to the next unless emptied
        // here.
        consegne.clear();
        azioneSostituto = {};
        writeRecordFiles(fixturePath(QStringLiteral("scelta_incassi.txt")), cartella.path());
        DA_MENU = true;
    }
    void TearDown() override
    {
        for (const char* nome : SOSTITUITI)
            REGISTRA_FORM(QString::fromLatin1(nome), {});
        ui::destroyForms();
    }

    static void usa(int azione, const std::function<void(TFINCASSI_SCEGLI&)>& utente)
    {
        DialogScript forms;
        useFromMenu<TFINCASSI_SCEGLI>(forms, azione, utente);
    }

    // The 2023 register copied into another year's folder.
    void copiaIn(int anno)
    {
        QDir().mkpath(QFileInfo(registro(anno)).path());
        // The records keep their ids and their 2023 dates. The chooser still lists them under the
        // new year, so it goes by the folder of the register and not by the date of the documents.
        files::writeRecords(registro(anno), files::readRecords<REC_DOCUMENTO>(registro(2023)));
        const QString da = QFileInfo(registro(2023)).path();
        const QString a = QFileInfo(registro(anno)).path();
        // Only the two files of takings 2 are copied along, so in a copied year id 2 is the one a
        // test can choose and see with its products.
        for (const QString& nome : {QStringLiteral("2.DGD"), QStringLiteral("2.DTT")})
            QFile::copy(files::joinPath(da, nome), files::joinPath(a, nome));
    }

    TempFolder cartella;
};

// Checks the layout of a line first, then the order of the lines, then the two work files the
// chooser leaves in the temporary folder.
TEST_F(SceltaIncassi, TheYearIsListedLatestFirstEachLineWithItsIdAtCharacters95To100)
{
    REC_DOCUMENTO incasso = files::readRecords<REC_DOCUMENTO>(registro(2024))[0];
    // The text is padded to 92 characters; a space and a dash fill 93 and 94, and the id stands
    // right-aligned in the six characters from 95 to 100, here five spaces and "1". ID_RIGA_SCELTA
    // reads the id back from there, so a change of width breaks the choice of a takings.
    const QString atteso =
        QStringLiteral("05/01/2024 incasso: 1.234,56 al.IVA 22 scarico mag. N° 10000 p.c. 58,0001")
            .leftJustified(92, QLatin1Char(' '))
        + QStringLiteral(" -     1");
    ASSERT_EQ(atteso.size(), 100);
    EXPECT_EQ(dati::RIGA_INCASSO(incasso), atteso);

    usa(MODIFICA_INCASSO, [&](TFINCASSI_SCEGLI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica incasso"));
        scriviAnno(f, QStringLiteral("2023"));
        EXPECT_EQ(idElencati(f), (std::vector<std::int32_t>{4, 3, 2, 1}));
        EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("ELENCO_SCONTRINI.DAT"))).size(), 4u);
        scriviAnno(f, QStringLiteral("2024"));
        ASSERT_EQ(f.CELENCO->count(), 3);
        // The last of the three lines is takings 1, the oldest of the year, and it has to match
        // the line built by hand above.
        EXPECT_EQ(f.CELENCO->itemText(2), atteso);
        EXPECT_EQ(idElencati(f), (std::vector<std::int32_t>{3, 2, 1}));
        // the work file of the lines holds the same lines
        const QStringList testo = QString::fromUtf8(readBytes(FILE_TEMP(QStringLiteral("ELENCO_SCONTRINI.TXT"))))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(testo.size(), 3);
        EXPECT_EQ(ID_RIGA_SCELTA(testo[0]), 3);
    });
}

// The register is copied to both sides of each limit, so an empty list for 2010 or 2051 comes from
// the range check and not from a folder without a register.
TEST_F(SceltaIncassi, OnlyTheYearsFrom2011To2050AreListed)
{
    for (int anno : {2010, 2011, 2050, 2051})
        copiaIn(anno);
    usa(MODIFICA_INCASSO, [&](TFINCASSI_SCEGLI& f) {
        const struct {
            const char* anno;
            int righe;
        } casi[] = {{"2010", 0}, {"2011", 4}, {"2050", 4}, {"2051", 0}, {"20x1", 0}};
        // The cases run in one open form, so a refused year after a good one, 2051 after 2050,
        // also proves that the old lines are cleared away.
        for (const auto& c : casi) {
            SCOPED_TRACE(c.anno);
            scriviAnno(f, QString::fromLatin1(c.anno));
            EXPECT_EQ(f.CELENCO->count(), c.righe);
            // A year that is refused, or is no number, keeps the cursor in the year field although
            // Tab was pressed.
            if (c.righe == 0) {
                EXPECT_EQ(focusedControl(f), QStringLiteral("LANNO"));
            }
        }
    });
}

TEST_F(SceltaIncassi, TheChosenTakingsIsShownWithItsProductsAndHandedToTheEditor)
{
    usa(MODIFICA_INCASSO, [&](TFINCASSI_SCEGLI& f) {
        scriviAnno(f, QStringLiteral("2023"));
        scegli(f, 2);
        // The total of 17 is 10 + 5 + 2: the one piece returned on the third line is printed there
        // but not taken off.
        EXPECT_EQ(f.Memo1->toPlainText(),
                  QStringLiteral("Data incasso 15/12/2023  cassa  122,50\n"
                                 "Incasso negozio\n"
                                 " - 1 - BT 10 cod.BIONDA-33 -  - lotto: L1 - BIONDA 33 CL\n"
                                 " - 2 - BT 5 cod.BIONDA-33 -  - lotto: L12 - BIONDA 33 CL\n"
                                 " - 3 - NR 2 - reso: 1 cod.ROSSA-FUSTO -  - lotto: XL1 - ROSSA FUSTO 20 L\n")
                      + QString(66, QLatin1Char('-'))
                      + QStringLiteral("\n             Numero totale prodotti: 17"));
        click(f.BCONF);
        // kept open: the list built again
        EXPECT_EQ(f.CELENCO->count(), 4);
        EXPECT_EQ(f.CELENCO->currentText(), QString());
    });
    ASSERT_EQ(consegne.size(), 1u);
    const Consegna& c = consegne[0];
    EXPECT_EQ(c.form, QStringLiteral("FINCASSI"));
    EXPECT_EQ(c.corrente.ID, 2);
    EXPECT_EQ(c.documento.ID, 2);
    // The amount of the takings is kept in this field; it is the 122,50 shown in the text above.
    EXPECT_DOUBLE_EQ(c.corrente.SCADENZA_RATA_4, 122.5);
    EXPECT_EQ(c.corrente.RIFERIMENTO.text(), QStringLiteral("22")) << "trimmed";
    EXPECT_EQ(c.dati.NOTE.text(), QStringLiteral("Incasso negozio"));
    EXPECT_FALSE(c.daMenu);
    ASSERT_EQ(c.dettagli.size(), 3u);
    EXPECT_EQ(c.dettagli[2].LOTTO.text(), QStringLiteral("XL1"));
}

// Runs both actions on either side of the limit, 2018 and 2019. The takings is shown in all four
// cases; only the confirmation makes the difference.
TEST_F(SceltaIncassi, UpTo2018ATakingsIsShownButNeitherModifiedNorDeleted)
{
    struct Caso {
        int azione;
        int anno;
        QStringList messaggi;
        QString form; // empty: none opened
    };
    const Caso casi[] = {
        {MODIFICA_INCASSO, 2018, {QStringLiteral("L'incasso non può essere modificato")}, {}},
        {CANCELLA_INCASSO, 2018, {QStringLiteral("L'incasso non può essere modificato")}, {}},
        {MODIFICA_INCASSO, 2019, {}, QStringLiteral("FINCASSI")},
        {CANCELLA_INCASSO, 2019, {}, QStringLiteral("FDOC_CANCELLA_TRASPORTO")},
    };
    copiaIn(2018);
    copiaIn(2019);
    for (const Caso& c : casi) {
        // Action and year in one number: 2072018 is the change of a takings of 2018.
        SCOPED_TRACE(c.azione * 10000 + c.anno);
        consegne.clear();
        MessageScript messaggi;
        // An answer is prepared only where a message is due; the texts are then compared, so a
        // message in 2019 or silence in 2018 both fail.
        if (!c.messaggi.isEmpty())
            messaggi.answer(ui::Button::Ok);
        usa(c.azione, [&](TFINCASSI_SCEGLI& f) {
            EXPECT_EQ(f.windowTitle(), c.azione == MODIFICA_INCASSO ? QStringLiteral("Modifica incasso")
                                                                    : QStringLiteral("Cancella incasso"));
            scriviAnno(f, QString::number(c.anno));
            scegli(f, 2);
            EXPECT_FALSE(f.Memo1->toPlainText().isEmpty());
            click(f.BCONF);
        });
        EXPECT_EQ(messaggi.texts(), c.messaggi);
        // ASSERT and not EXPECT, because the element is read just below.
        ASSERT_EQ(consegne.size(), c.form.isEmpty() ? 0u : 1u);
        if (!c.form.isEmpty()) {
            EXPECT_EQ(consegne[0].form, c.form);
        }
    }
}

TEST_F(SceltaIncassi, AfterADeletionTheListKeptOpenIsReadAgainFromTheRegister)
{
    // the deletion form removes the takings it was handed
    azioneSostituto = [] {
        // DOCUMENTO_CORRENTE is what the chooser handed over, so a wrong handover would remove
        // another record and show up in the ids left in the list.
        std::vector<REC_DOCUMENTO> rimasti;
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registro(2023)))
            if (d.ID != DOCUMENTO_CORRENTE.ID)
                rimasti.push_back(d);
        files::writeRecords(registro(2023), rimasti);
    };
    usa(CANCELLA_INCASSO, [&](TFINCASSI_SCEGLI& f) {
        scriviAnno(f, QStringLiteral("2023"));
        scegli(f, 3);
        click(f.BCONF);
        EXPECT_EQ(idElencati(f), (std::vector<std::int32_t>{4, 2, 1}));
        // The text of the deleted takings must not stay on screen next to a list that no longer
        // has it.
        EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cancella incasso"));
    });
    ASSERT_EQ(consegne.size(), 1u);
    EXPECT_EQ(consegne[0].form, QStringLiteral("FDOC_CANCELLA_TRASPORTO"));
    EXPECT_EQ(consegne[0].corrente.ID, 3);
}

TEST_F(SceltaIncassi, ATakingsPickedFromTheListIsChosenAndShown)
{
    DialogScript forms;
    // Called directly and not through usa, because the list window opened by the button needs its
    // own scripted answer, given in the options at the end.
    useFromMenu<TFINCASSI_SCEGLI>(
        forms, MODIFICA_INCASSO,
        [&](TFINCASSI_SCEGLI& f) {
            scriviAnno(f, QStringLiteral("2023"));
            click(f.BLISTA);
            EXPECT_EQ(ID_RIGA_SCELTA(f.CELENCO->currentText()), 3);
            EXPECT_TRUE(f.Memo1->toPlainText().startsWith(QStringLiteral("Data incasso 20/12/2023  bonifico  33,00\n"
                                                                         "FIERA DI NATALE\n")));
            EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        },
        {.meanwhile = [](DialogScript& s) { s.then<TFLISTVIEW>(pickRecord(3)); }});
}

TEST_F(SceltaIncassi, ATextThatIsNoLineKeepsTheFocusOnTheList)
{
    copiaIn(2019);
    usa(CANCELLA_INCASSO, [&](TFINCASSI_SCEGLI& f) {
        scriviAnno(f, QStringLiteral("2019"));
        f.CELENCO->setFocus();
        // The text is the start of a real line, dated 15/12/2023, yet it isn't a whole line, so
        // nothing counts as chosen.
        typeText(f.CELENCO, QStringLiteral("15/12"));
        // Moving the focus away is what sets off the check; the list takes the focus back, so the
        // confirmation isn't reached.
        f.BCONF->setFocus();
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
    });
    EXPECT_TRUE(consegne.empty());
}

// ---------------------------------------------------------------- the searches

class RicercaScontrini : public testing::Test {
protected:
    RicercaScontrini()
    {
        REGISTRA_FORMS_SALES();
        writeRecordFiles(fixturePath(QStringLiteral("scelta_incassi.txt")), cartella.path());
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

// Both filters narrow the same period together: deposit 0 alone finds 2023/3 and 2024/2, and with
// account 58,0001 only 2024/2 is left. An unknown deposit or account widens the search to all
// instead of finding nothing.
TEST_F(RicercaScontrini, TheDepositAndTheAccountFilterTheTakingsOfBothYears)
{
    struct Caso {
        const char* deposito;
        const char* conto;
        QStringList attesi;
        QString descrizioneDeposito;
        QString descrizioneConto;
    };
    const Caso casi[] = {
        {"-1", "", {"2023/2", "2023/3", "2023/4", "2024/1", "2024/2"}, "TUTTI",
         "NESSUN PIANO DEI CONTI SELEZIONATO"},
        {"10000", "", {"2023/2", "2024/1"}, "SPACCIO AZIENDALE", "NESSUN PIANO DEI CONTI SELEZIONATO"},
        {"0", "", {"2023/3", "2024/2"}, "MAGAZZINO PRINCIPALE", "NESSUN PIANO DEI CONTI SELEZIONATO"},
        {"1", "", {"2023/4"}, "DEPOSITO NORD VIA PO 2 AT", "NESSUN PIANO DEI CONTI SELEZIONATO"},
        // not in the list: every deposit
        {"777", "", {"2023/2", "2023/3", "2023/4", "2024/1", "2024/2"}, "TUTTI",
         "NESSUN PIANO DEI CONTI SELEZIONATO"},
        {"-1", "58,0002", {"2023/3"}, "TUTTI", "VENDITE GADGET"},
        {"0", "58,0001", {"2024/2"}, "MAGAZZINO PRINCIPALE", "VENDITE BIRRA"},
        // not in the chart of accounts: emptied, no account filter
        {"-1", "12", {"2023/2", "2023/3", "2023/4", "2024/1", "2024/2"}, "TUTTI",
         "NESSUN PIANO DEI CONTI SELEZIONATO"},
    };
    DialogScript forms;
    useFromMenu<TFINCASSI_RICERCA>(
        forms, RICERCA_INCASSI,
        [&](TFINCASSI_RICERCA& f) {
            EXPECT_EQ(f.CMAGDA->text(), QStringLiteral("-1"));
            EXPECT_EQ(f.DCMAGDA->text(), QStringLiteral("TUTTI"));
            EXPECT_FALSE(f.BAPRI->isVisible());
            for (const Caso& c : casi) {
                SCOPED_TRACE(std::string(c.deposito) + " " + c.conto);
                // Both fields are written in each case, the empty one too, so that no filter is
                // carried over from the case before.
                f.CMAGDA->setText(QString::fromLatin1(c.deposito));
                f.PNCNVN->setText(QString::fromLatin1(c.conto));
                searchPeriod(f, DAL, AL);
                EXPECT_EQ(elencati(f.incassi()), c.attesi);
                EXPECT_EQ(f.DCMAGDA->text().trimmed(), c.descrizioneDeposito);
                EXPECT_EQ(f.DPNCNVN->text(), c.descrizioneConto);
                // The search also leaves its documents in a work file, which must hold as many
                // records as the takings found.
                EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(PERCORSO_DOCUMENTI_SCONTRINI()).size(), c.attesi.size());
                EXPECT_TRUE(f.BAPRI->isVisible());
            }
        },
        {.previews = static_cast<int>(std::size(casi))});
}

TEST_F(RicercaScontrini, TheListTotalsTheAmountsByPaymentMode)
{
    DialogScript forms;
    // Copied out of the form, since the printout is built after the form has been used and closed.
    std::vector<dati::Incasso> incassi;
    useFromMenu<TFINCASSI_RICERCA>(
        forms, RICERCA_INCASSI,
        [&](TFINCASSI_RICERCA& f) {
            searchPeriod(f, DAL, AL);
            incassi = f.incassi();
        },
        {.previews = 1});
    // The two day counts and the first and last year whose registers the period touches.
    // parseDayCount gives an optional; the dates are constants known to be valid.
    Periodo periodo{*files::parseDayCount(DAL), *files::parseDayCount(AL), 2023, 2024};
    // The time of printing is passed in as a fixed value, so the heading can be compared word for
    // word.
    StampaScontrini stampa(incassi, TITOLO_ELENCO_INCASSI(QStringLiteral("Ricerca scontrini e ricevute"), periodo,
                                                        QDateTime(QDate(2024, 2, 1), QTime(10, 0))));
    const report::ReportDocument pagine = report::render(stampa);
    ASSERT_EQ(pagine.pageCount(), 1);
    const report::ReportPage& p = pagine.pages.first();
    EXPECT_TRUE(p.findText(QStringLiteral(
        "Ricerca scontrini e ricevute dal 15/12/2023 al 15/01/2024      (01/02/2024 10:00:00)")));
    EXPECT_TRUE(p.findText(QStringLiteral("1.234,56")));
    // 122,50 + 33 + 10 + 1.234,56 + 20, the last text but the summary
    const QList<report::TextItem> testi = p.texts();
    ASSERT_GE(testi.size(), 2);
    // The summary is the last text and the grand total the one before it. In the summary cassa is
    // 122,50 + 1.234,56 = 1.357,06, and the four modes add up to the same 1.420,06.
    EXPECT_EQ(testi[testi.size() - 2].text.trimmed(), QStringLiteral("1.420,06"));
    EXPECT_TRUE(p.findText(QStringLiteral(
        "Riepilogo:  cassa 1.357,06  -  bonifico 33,00  -  ri.ba. 10,00  -  bancomat 20,00  - ")))
        << "the modes in their order, each with its printed name";

    // what a reader of the PDF file sees
    const QString pdf = files::joinPath(cartella.path(), QStringLiteral("incassi.pdf"));
    report::writePdf(stampa, pdf);
    const QString letto = pdfText(pdf);
    // A heading must stand between spaces, so one that runs into its neighbour fails. The space
    // added at the end lets a heading that closes the text match as well.
    for (const char* titolo : {"Data", "Modalità", "P. Conti", "Magazzino", "Incasso", "al.IVA", "Note"})
        EXPECT_TRUE((letto + QLatin1Char(' ')).contains(QLatin1Char(' ') + QString::fromUtf8(titolo) + QLatin1Char(' ')))
            << titolo;
    EXPECT_TRUE(letto.contains(QStringLiteral("Riepilogo: cassa 1.357,06 - bonifico 33,00 - ri.ba. 10,00 - bancomat 20,00 -")));
}

// The lot has to end with the text looked for: L1 finds XL1 and the lot of 20 characters, but not
// L12. Takings 2024/2 lies in the period but has no product lines, so it appears in none of the
// cases.
TEST_F(RicercaScontrini, TheDetailSearchFiltersLotsAsWordsAndModesByTheirOption)
{
    struct Caso {
        const char* nome;
        const char* lotto;
        const char* testo;
        int opzione;
        QStringList righe; // "<year>/<id> <lot>"
    };
    // An empty lot leaves a space at the end of the expected text, as in "2023/3 ", because the
    // year, the id and the lot are joined with one.
    const Caso casi[] = {
        {"every line, the lot of 20 characters too", "", "", OPZIONE_TUTTI,
         {"2023/2 L1", "2023/2 L12", "2023/2 XL1", "2023/3 ", "2023/4 L1", "2024/1 AAAAAAAAAAAAAAAAAAL1",
          "2024/1 L1"}},
        {"L1 finds L1 and XL1, not L12", "L1", "", OPZIONE_TUTTI,
         {"2023/2 L1", "2023/2 XL1", "2023/4 L1", "2024/1 AAAAAAAAAAAAAAAAAAL1", "2024/1 L1"}},
        {"Contanti is cassa; ri.ba. only under TUTTI", "L1", "", OPZIONE_CONTANTI,
         {"2023/2 L1", "2023/2 XL1", "2024/1 AAAAAAAAAAAAAAAAAAL1", "2024/1 L1"}},
        {"Bonifico", "", "", OPZIONE_BONIFICO, {"2023/3 "}},
        {"the description as a word", "", "FUSTO", OPZIONE_TUTTI, {"2023/2 XL1", "2024/1 L1"}},
        {"else the note as a word", "", "NEGOZIO", OPZIONE_TUTTI, {"2023/2 L1", "2023/2 L12", "2023/2 XL1"}},
        {"not a part of a word", "", "NEGOZ", OPZIONE_TUTTI, {}},
    };
    DialogScript forms;
    useFromMenu<TFINCASSI_RIC_DETTAGLI>(
        forms, RICERCA_DETTAGLI,
        [&](TFINCASSI_RIC_DETTAGLI& f) {
            EXPECT_EQ(f.TIPORD->itemIndex(), OPZIONE_TUTTI);
            // Entry 0 is the one without a filter.
            ASSERT_EQ(f.NUMSTR->count(), 3);
            EXPECT_EQ(f.NUMSTR->currentText(),
                      QStringLiteral("TUTTE                - NESSUN FILTRO PER ALIQUOTA IVA "));
            for (const Caso& c : casi) {
                SCOPED_TRACE(c.nome);
                f.CLOTTO->setText(QString::fromLatin1(c.lotto));
                f.DESCOD->setText(QString::fromLatin1(c.testo));
                chooseOption(*f.TIPORD, c.opzione);
                searchPeriod(f, DAL, AL);
                QStringList righe;
                // The form gives back whole takings, not the lines that passed, so the same filter
                // is built here and put to each line to find which ones the list and the CSV
                // should show.
                dati::FiltroRigheIncasso filtro;
                filtro.lotto = c.lotto;
                filtro.testo = c.testo;
                // The option is translated, not copied: option 1, cash, is not mode 1.
                filtro.modalita = dati::MODALITA_DELL_OPZIONE(c.opzione);
                for (const dati::Incasso& i : f.incassi())
                    for (const REC_DETTAGLIO& r : i.righe)
                        if (dati::RIGA_INCASSO_PASSA(filtro, i, r))
                            righe << elencati({i}).first() + QLatin1Char(' ') + r.LOTTO.text().trimmed();
                EXPECT_EQ(righe, c.righe);
                // the CSV: a row per line that passes under its two heading lines
                const QStringList csv = QString::fromLatin1(readBytes(PERCORSO_RIC_DETT_SCONTRINI_CSV()))
                                            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
                EXPECT_EQ(csv.size(), 2 + righe.size());
            }
        },
        {.previews = static_cast<int>(std::size(casi))});
}

TEST_F(RicercaScontrini, TheVatCodeFiltersTheTakingsAndAnUnknownOneSearchesThemAll)
{
    DialogScript forms;
    useFromMenu<TFINCASSI_RIC_DETTAGLI>(
        forms, RICERCA_DETTAGLI,
        [&](TFINCASSI_RIC_DETTAGLI& f) {
            // Chosen by position; the only takings of the period with this code is 2023/3.
            f.NUMSTR->setCurrentIndex(2); // 10
            searchPeriod(f, DAL, AL);
            EXPECT_EQ(elencati(f.incassi()), QStringList{"2023/3"});
            // Typed text that matches no entry. The form goes back to entry 0 and searches without
            // the code, which brings the five takings of the period; the filter set just before
            // shows that it is really dropped.
            f.NUMSTR->setEditText(QStringLiteral("99"));
            searchPeriod(f, DAL, AL);
            EXPECT_EQ(f.incassi().size(), 5u);
            EXPECT_EQ(f.NUMSTR->currentIndex(), 0);
        },
        {.previews = 2});
}

// Works without a form: the takings are read for the period with no filter, and the printout
// itself has to leave out the lines that don't pass.
TEST_F(RicercaScontrini, TheProductListTotalsOnlyTheLinesThatPass)
{
    std::vector<dati::Incasso> incassi = dati::SCONTRINI_DEL_PERIODO(
        {*files::parseDayCount(DAL), *files::parseDayCount(AL), 2023, 2024}, {}, true);
    dati::FiltroRigheIncasso filtro;
    filtro.lotto = "L1";
    // Mode 0 is cash, the one that option 1 of the form stands for.
    filtro.modalita = 0;
    StampaDettagliIncassi stampa(incassi, filtro);
    const report::ReportDocument pagine = report::render(stampa);
    ASSERT_EQ(pagine.pageCount(), 1);
    const report::ReportPage& p = pagine.pages.first();
    EXPECT_TRUE(p.findText(QStringLiteral("BIONDA-33 L1 BIONDA 33 CL")));
    EXPECT_FALSE(p.findText(QStringLiteral("BIONDA-33 L12 BIONDA 33 CL")));
    EXPECT_FALSE(p.findText(QStringLiteral("RIBA DEPOSITO"))) << "ri.ba. is no cash";
    const QList<report::TextItem> testi = p.texts();
    ASSERT_GE(testi.size(), 3);
    QStringList totali;
    // Blank texts are dropped, so the last three left are the totals of quantity, returns and
    // amount, in that order.
    for (const report::TextItem& t : testi)
        if (!t.text.trimmed().isEmpty())
            totali << t.text.trimmed();
    // In takings 2023/2 the lots L1 and XL1 pass, 10 + 2, and the 5 of L12 stay out. Each of the
    // two takings has two lines that pass, yet its amount is counted once.
    totali = totali.mid(totali.size() - 3);
    // quantities 10 + 2 + 4 + 1, returns 1, amounts 122,5 + 1.234,56
    EXPECT_EQ(totali, (QStringList{"17", "1", "1.357,06"}));

    const QString pdf = files::joinPath(cartella.path(), QStringLiteral("dettagli.pdf"));
    report::writePdf(stampa, pdf);
    // each heading a phrase of its own: no two columns run into each other
    const QString letto = pdfText(pdf) + QLatin1Char(' ');
    for (const char* titolo : {"Data", "Modalità", "P.no C.", "Magazzino", "Descrizione", "Quantità", "Reso", "al.IVA",
                               "Tot.Inc."})
        EXPECT_TRUE(letto.contains(QLatin1Char(' ') + QString::fromUtf8(titolo) + QLatin1Char(' '))) << titolo;
    // The lot of 20 characters has to come out whole, with the description after it.
    EXPECT_TRUE(letto.contains(QStringLiteral("BIONDA-33 AAAAAAAAAAAAAAAAAAL1 BIONDA 33 CL")));
}

} // namespace test_scelta_incassi
