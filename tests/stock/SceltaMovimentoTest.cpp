// The movement and brew chooser from its menu roads: what each lists of a year,
// newest first, and whom it hands the chosen record to (forms standing in for the
// editors and printouts record what they were handed); the lines and details it
// shows; the year and the code filter; the hidden flag of a brew switched in one
// unit of work; and a confirmation with nothing chosen, or with a record gone
// meanwhile, that hands nothing on.

#include "stock/UFORMS_STOCK.h"
#include "stock/ULOTTI.h"
#include "stock/UPROD_MOV_MAGAZZINO.h"
#include "stock/UKIT_SCELTA.h"
#include "stock/UPROD_SCEGLI_MOVIMENTO.h"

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
#include "platform/files/TextFile.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_scelta_movimento {

// The menu actions that open the chooser, by the mode they hand it.
constexpr int MODIFICA_COTTA = 44;              // 1
constexpr int MOSTRA_NASCONDE = 45;             // 2
constexpr int MODIFICA_CONDIZIONAMENTO = 56;    // 5
constexpr int MODIFICA_CARICO_SCARICO = 61;     // 3
constexpr int MODIFICA_CONFEZIONE = 70;         // 6
constexpr int MOSTRA_CONFEZIONAMENTI = 72;      // 7
constexpr int AGGIUNTE = 277;                   // 8
constexpr int MODIFICA_AGGIUNTE = 278;          // 9
constexpr int MODIFICA_RESO_VUOTI = 307;        // 10
constexpr int MODIFICA_RICONDIZIONAMENTO = 346; // 11
constexpr int MOSTRA_RICONDIZIONAMENTO = 348;   // 12
constexpr int MODIFICA_REGISTRO = 351;          // 13
constexpr int MATERIE_PRIME_COTTA = 352;        // 14
constexpr int MODIFICA_IN_DEPOSITO = 369;       // the deposit picker, 15

// The tests type this year into the form because the chooser opens on the current one. The
// expected lists would otherwise change with the date of the run.
const QString ANNO = QStringLiteral("2025");

// Builds a journal record on top of articolo(), which sets id, code, lot and quantity. A verso of
// 'C' makes a load, and whatever else is passed makes an unload.
REC_ARTICOLO movimento(std::int32_t id, double data, std::int32_t tipo, char verso, const char* codice,
                       const char* lotto = "", double quantita = 1, const Campi<REC_ARTICOLO>& campi = {})
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), 0, quantita, [&](REC_ARTICOLO& r) {
        r.DATA = data;
        r.TIPO_MOVIMENTO = tipo;
        // The direction of a movement is kept in EAN13: "C" shows in the lists as CARICO, "S" as
        // SCARICO.
        r.EAN13 = verso == 'C' ? "C" : "S";
        // The default argument leaves campi empty, hence the test before the call. It runs last,
        // so a caller can add to or overwrite what was set above.
        if (campi)
            campi(r);
    });
}

// The kind of movement the load/unload chooser lists. The other kinds in the same journal must
// stay out of it.
REC_ARTICOLO manuale(std::int32_t id, double data, char verso, const char* codice, const char* lotto = "",
                     double quantita = 1)
{
    return movimento(id, data, TIPO_MOVIMENTO::MANUALE, verso, codice, lotto, quantita);
}

// NUMERO and VALORE2 together point to the brew: the number alone is ambiguous, since the seeded
// files hold a brew 7 in both 2024 and 2025. The description is long enough to push the chooser's
// line past its 92 characters, which the test of the lines relies on.
REC_ARTICOLO aggiunta(std::int32_t id, double data, std::int32_t numero, double dataCotta)
{
    return movimento(id, data, TIPO_MOVIMENTO::AGGIUNTA_COTTA, 'S', "LUPPOLO", "H1", 3, [&](REC_ARTICOLO& r) {
        r.NUMERO = numero;
        r.VALORE2 = dataCotta;
        r.DESCRIZIONE = ("luppolo Aggiunta alla cotta n. " + std::to_string(numero)).c_str();
    });
}

// Every text and amount is fixed or derived from the number, so an expected line can be written by
// hand: number 12 gives lot "L12" and note "nota 12", and 1500.5 shows as "1.500,5".
REC_ARTICOLO cotta(std::int32_t id, std::int32_t numero, double data, std::int32_t nascosta = 0)
{
    return record<REC_ARTICOLO>(id, [&](REC_ARTICOLO& r) {
        r.NUMERO = numero;
        r.DATA = data;
        // Derived from the date, so that year and date of a brew cannot disagree.
        r.ANNO = ANNO_DI(data).toInt();
        r.TIPO_BIRRA = "BIONDA";
        r.QUANTITA = 1500.5;
        r.VALORE1 = 12.5;
        r.VALORE2 = 5.2;
        r.LOTTO = ("L" + std::to_string(numero)).c_str();
        r.DESCRIZIONE = ("nota " + std::to_string(numero)).c_str();
        // In a brew record this field holds the hidden flag instead of a movement kind: 0 is
        // shown, 1 is hidden. The switch changes this field and nothing else.
        r.TIPO_MOVIMENTO = nascosta;
    });
}

// A return of empties keeps the customer in TIPO_BIRRA, which the chooser prints after "VUOTI da".
// It has no direction and no lot, and its quantity may be negative.
REC_ARTICOLO reso(std::int32_t id, double data, const char* cliente, const char* codice, double quantita)
{
    return record<REC_ARTICOLO>(id, [&](REC_ARTICOLO& r) {
        r.ID_RIFERIMENTO = 7;
        r.DATA = data;
        r.QUANTITA = quantita;
        r.CODICE = codice;
        r.TIPO_BIRRA = cliente;
        r.DESCRIZIONE = "Fusto da 30 litri reso";
    });
}

// Two brews with the same number 7, one in each year's file. The additions of the journal carry
// one date or the other, so a lookup by number alone would hand on the wrong brew for one of them.
const double DATA_COTTA_7 = giorno(2025, 2, 5);
const double DATA_COTTA_7_PRIMA = giorno(2024, 12, 20);

// The main journal of 2025: manual movements of A12, B7 and C120, a
// conditioning, a packaging and a reconditioning with a line each, and two
// additions to brews numbered 7, one of this year's brew, one of last year's.
std::vector<REC_ARTICOLO> giornale2025()
{
    // Ids rise with the dates, so newest first means descending ids. Records 4 and 9 point to
    // their heads 3 and 8 through ID_RIFERIMENTO and must not be listed themselves. Record 10 has
    // to stay last: the test of a record gone meanwhile removes it with pop_back().
    return {
        manuale(1, giorno(2025, 1, 10), 'C', "A12", "L1", 5),
        manuale(2, giorno(2025, 1, 15), 'S', "B7", "", 2),
        movimento(3, giorno(2025, 1, 20), TIPO_MOVIMENTO::CONDIZIONAMENTO, 'C', "BIONDA33", "C1", 100),
        movimento(4, giorno(2025, 1, 20), TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI, 'S', "TAPPI", "", 100,
                  [](REC_ARTICOLO& r) { r.ID_RIFERIMENTO = 3; }),
        movimento(5, giorno(2025, 2, 1), TIPO_MOVIMENTO::CONFEZIONAMENTO, 'C', "PACK6", "P1", 10),
        aggiunta(6, giorno(2025, 2, 10), 7, DATA_COTTA_7),
        aggiunta(7, giorno(2025, 2, 12), 7, DATA_COTTA_7_PRIMA),
        movimento(8, giorno(2025, 3, 1), TIPO_MOVIMENTO::RICONDIZIONAMENTO, 'S', "BIONDA33", "C1", 24),
        movimento(9, giorno(2025, 3, 1), TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO, 'C', "BIONDA66", "C1", 12,
                  [](REC_ARTICOLO& r) { r.ID_RIFERIMENTO = 8; }),
        manuale(10, giorno(2025, 3, 20), 'C', "C120", "L2", 1250.5),
    };
}

// The brews of 2025 in number order, brew 8 hidden; and last year's brew 7.
std::vector<REC_ARTICOLO> cotte2025()
{
    // Tests reach these by position, where the index is the id less one: [0] is brew 7 and [2] is
    // brew 12. The numbers have one, two and four digits to show how the line pads them.
    return {cotta(1, 7, DATA_COTTA_7), cotta(2, 8, giorno(2025, 3, 10), 1), cotta(3, 12, giorno(2025, 3, 20)),
            cotta(4, 1234, giorno(2025, 3, 28))};
}

std::vector<REC_ARTICOLO> cotte2024()
{
    return {cotta(1, 7, DATA_COTTA_7_PRIMA)};
}

std::vector<REC_ARTICOLO> vuoti2025()
{
    // The second return has a quantity of -1, to show that the sign reaches the line unchanged.
    return {reso(1, giorno(2025, 1, 10), "BAR ROSSI", "FUSTO", 3), reso(2, giorno(2025, 2, 15), "BAR VERDI", "CASSA", -1)};
}

std::vector<REC_ARTICOLO> spaccio2025()
{
    // The ids and codes repeat those of the main journal, but dates and quantities differ: record
    // 1 is 4 pieces of 5 January here and 5 pieces of 10 January there. Comparing the bytes of the
    // record handed on therefore tells which journal it was read from.
    return {manuale(1, giorno(2025, 1, 5), 'C', "A12", "L1", 4), manuale(2, giorno(2025, 1, 6), 'S', "B7", "", 1)};
}

std::vector<REC_ARTICOLO> giornale2018()
{
    // The year on which the register correction opens by itself, so its list is filled before
    // anything is typed.
    return {manuale(1, giorno(2018, 5, 10), 'C', "A12", "L1", 5), manuale(2, giorno(2018, 6, 1), 'S', "A12", "L1", 1)};
}

void scriviCotte(const QString& anno, const std::vector<REC_ARTICOLO>& cotte)
{
    // The folder of a year's brews may not exist yet in the temporary folder. mkpath() also
    // succeeds when it does, so the function can be called again for the same year.
    QDir().mkpath(QFileInfo(FILE_COTTE(anno)).path());
    files::writeRecords(FILE_COTTE(anno), cotte);
}

// Writes the same contents at each call, as it serves both SetUp() and the failing-step test,
// which takes it as its seeding function. What a test changes in the files has to be changed after
// this has run.
void semina()
{
    // One article of each type that the code pickers tell apart. The manual movements offer all
    // but TRASPORTO, which is of type SV, and the conditionings offer just BIONDA33, of type BF.
    files::writeRecords(FILE_CODIFICHE(),
                        std::vector<REC_ARTICOLO>{
                            con(articolo(1, QStringLiteral("A12")), [](REC_ARTICOLO& r) { r.TIPO_ARTICOLO = TIPO_ARTICOLO::MP; }),
                            con(articolo(2, QStringLiteral("BIONDA33")),
                                [](REC_ARTICOLO& r) { r.TIPO_ARTICOLO = TIPO_ARTICOLO::BF; }),
                            con(articolo(3, QStringLiteral("PACK6")), [](REC_ARTICOLO& r) { r.TIPO_ARTICOLO = TIPO_ARTICOLO::CB; }),
                            con(articolo(4, QStringLiteral("TRASPORTO")),
                                [](REC_ARTICOLO& r) { r.TIPO_ARTICOLO = TIPO_ARTICOLO::SV; }),
                        });
    // Written without rows: the deposit SPACCIO picked by the tests does not come from a record
    // seeded here.
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")), std::vector<REC_DITTA>{});
    files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE), giornale2025());
    files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::SPACCIO), spaccio2025());
    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2018"), CODICE_DEPOSITO::PRINCIPALE), giornale2018());
    files::writeRecords(FILE_VUOTI(ANNO), vuoti2025());
    scriviCotte(ANNO, cotte2025());
    scriviCotte(QStringLiteral("2024"), cotte2024());
}

// What a form standing in for an editor or a printout was handed.
struct Consegna {
    QString form;
    // Copies taken at the moment the form opens. The globals are shared by all the forms and may
    // hold something else by the time the test looks at them.
    REC_ARTICOLO articolo; // ARTICOLO_IN_MODIFICA
    REC_ARTICOLO cotta;    // ARTICOLO_LETTO_2
    // Set to true before the chooser is opened and expected false here: the editor is opened by
    // the chooser, not straight from the menu.
    bool daMenu;
    char magazzino;
    std::int32_t deposito;
};
std::vector<Consegna> consegne;

// Has to run after REGISTRA_FORMS_STOCK(), so that these registrations take the place of the real
// forms. The chooser is not among the names and stays the real one.
void registraSostituti()
{
    for (const char* nome : {"FPROD_COTTA", "FPROD_MOV_MAGAZZINO", "FPROD_CONDIZIONAMENTO", "FPROD_CONFEZIONAMENTO",
                             "FPROD_RIC_CONFEZIONAMENTO", "FPROD_COTTA_AGGIUNTE", "FPROD_VUOTI_MOV",
                             "FPROD_RI_CONDIZIONAMENTO", "FPROD_RIC_RI_CONDIZIONAMENTO", "FPROD_MOD_REGISTRO",
                             "FPROD_MP_COTTA"}) {
        const QString form = QString::fromLatin1(nome);
        // The name is captured by value because the function runs long after the loop has ended.
        // The globals are read inside it, hence at the opening and not at the registration.
        REGISTRA_FORM(form, [form] {
            consegne.push_back({form, ARTICOLO_IN_MODIFICA, ARTICOLO_LETTO_2, DA_MENU, TIPO_MAGAZZINO,
                                DEPOSITO_CORRENTE.INTER1});
        });
    }
}

// Comparing raw bytes covers every field at once, also those a test does not name. Both sides must
// have been prepared alike, which is why the expected records go through dati::trimmed() where the
// chooser hands on trimmed ones.
QByteArray byte(const REC_ARTICOLO& r)
{
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

// The records one after the other with nothing between them, the same layout as the data files.
// The result can be compared with a whole file read by readBytes().
QByteArray byte(const std::vector<REC_ARTICOLO>& rr)
{
    return QByteArray(reinterpret_cast<const char*>(rr.data()), static_cast<qsizetype>(rr.size() * sizeof(REC_ARTICOLO)));
}

REC_ARTICOLO conId(const std::vector<REC_ARTICOLO>& archivio, std::int32_t id)
{
    for (const REC_ARTICOLO& r : archivio) {
        if (r.ID == id)
            return r;
    }
    // A non-fatal failure: the function returns a value, so it cannot use ASSERT, and the caller
    // goes on with an empty record.
    ADD_FAILURE() << "no record " << id;
    return {};
}

// The ids are read back from the texts of the drop-down list, in its order. One comparison checks
// which records are listed, how they are sorted and that each line still carries a readable id.
std::vector<std::int32_t> elencati(const TFPROD_SCEGLI_MOVIMENTO& f)
{
    std::vector<std::int32_t> id;
    for (int i = 0; i < f.CELENCO->count(); ++i)
        id.push_back(ID_RIGA_SCELTA(f.CELENCO->itemText(i)));
    return id;
}

QStringList righe(const TFPROD_SCEGLI_MOVIMENTO& f)
{
    QStringList testi;
    for (int i = 0; i < f.CELENCO->count(); ++i)
        testi << f.CELENCO->itemText(i);
    return testi;
}

// Every data file with its bytes: the folder but for the work files of the temporary folder.
std::map<QString, QByteArray> fileDeiDati(const QString& cartella)
{
    auto dati = folderSnapshot(cartella);
    // The chooser writes its lines and records to work files whenever it loads a list. Left in,
    // they would count as changes even when no data file was touched.
    std::erase_if(dati, [](const auto& f) { return f.first.contains(QStringLiteral("TEMP_TORVENAL")); });
    return dati;
}

// The year typed into LANNO, then Tab.
void scriviAnno(TFPROD_SCEGLI_MOVIMENTO& f, const QString& anno)
{
    // The text is cleared first because the form opens with a year already there. Leaving the
    // field with Tab is what makes the form check the year and, if it is accepted, load the list.
    f.LANNO->setFocus();
    f.LANNO->clear();
    typeText(f.LANNO, anno);
    pressTab(f);
}

// The same road as for the year: the list is narrowed once Tab leaves the field. An empty filter
// types nothing and so lifts the one before.
void scriviFiltro(TFPROD_SCEGLI_MOVIMENTO& f, const QString& filtro)
{
    f.CODICE->setFocus();
    f.CODICE->clear();
    typeText(f.CODICE, filtro);
    pressTab(f);
}

// The codes the list button of the code filter offers; the article of that id
// picked (-1: none).
QStringList codiciOfferti(TFPROD_SCEGLI_MOVIMENTO& f, std::int32_t scelto)
{
    QStringList offerti;
    DialogScript lista;
    // The script must be in place before the click below, because the list is answered while the
    // click is still being handled. By the time click() returns, offerti is filled.
    lista.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
        // The codes are read from the file behind the list, before a pick closes it.
        for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(PERCORSO_ELENCO))
            offerti << a.CODICE.text().trimmed();
        pickRecord(scelto)(l);
    });
    click(f.BCODICE);
    return offerti;
}

// The line of the record of that id chosen in the drop-down list.
void scegli(TFPROD_SCEGLI_MOVIMENTO& f, std::int32_t id)
{
    // Goes by id and not by position, so that a test does not depend on where the line stands.
    const std::vector<std::int32_t> ids = elencati(f);
    const auto riga = std::find(ids.begin(), ids.end(), id);
    // A failed ASSERT leaves this function alone, not the test that called it. The steps after it
    // still run, with nothing newly chosen.
    ASSERT_NE(riga, ids.end()) << "no line for " << id;
    chooseItem(*f.CELENCO, static_cast<int>(riga - ids.begin()));
}

class SceltaMovimento : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_STOCK();
        registraSostituti();
        consegne.clear();
        semina();
        DA_MENU = true;
    }
    // The forms live on between two calls of usa() within a test, which lets a test check what is
    // kept from the last showing. Destroying them here keeps such choices from reaching the next
    // test.
    void TearDown() override { ui::destroyForms(); }

    // The chooser opened by the menu action (for another deposit, picking the
    // deposit first), used and left.
    static void usa(int azione, const std::function<void(TFPROD_SCEGLI_MOVIMENTO&)>& utente,
                    std::int32_t deposito = -1)
    {
        // The forms are scripted in the order they will open, before the action runs: the deposit
        // list first, when there is one, then the chooser. A deposito of -1 means that the action
        // leads straight to the chooser.
        DialogScript forms;
        if (deposito >= 0)
            forms.then<TFLISTVIEW>(pickRecord(deposito));
        forms.then<TFPROD_SCEGLI_MOVIMENTO>([&](TFPROD_SCEGLI_MOVIMENTO& f) {
            activate(f);
            utente(f);
            // A confirmation may already have closed the form, when it is not kept open. Otherwise
            // it is left here, also when an ASSERT has ended utente early, since that returns from
            // utente alone.
            if (f.isVisible())
                click(f.BABBAN);
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(azione));
    }

    TempFolder cartella;
};

// One row of the table of menu roads: how the chooser is reached, what it must show, and what the
// form behind it must receive.
struct Strada {
    const char* nome;
    int azione;
    std::int32_t deposito; // -1: straight from the menu
    // Empty: no year is typed and the one the form opens with is kept, as on the road of the
    // register correction.
    QString anno;
    // Compared with the start of the window title, so more text may follow it.
    QString titolo;
    std::vector<std::int32_t> elencati;
    std::int32_t scelto;
    std::vector<REC_ARTICOLO> archivio; // where the chosen record stands
    QString form;
    // Left empty where the road hands on no brew; ARTICOLO_LETTO_2 is then not looked at.
    std::optional<REC_ARTICOLO> cotta; // handed in ARTICOLO_LETTO_2
    // 0 means that the warehouse type is not checked on this road.
    char magazzino = 0;
};

TEST_F(SceltaMovimento, EveryMenuRoadListsItsYearNewestFirstAndHandsTheChosenRecordOn)
{
    const std::vector<Strada> strade = {
        {"Modifica cotta: the brews not hidden", MODIFICA_COTTA, -1, ANNO, QStringLiteral("Modifica cotta"), {4, 3, 1}, 3,
         cotte2025(), QStringLiteral("FPROD_COTTA")},
        {"Modifica carico/scarico: the manual movements", MODIFICA_CARICO_SCARICO, -1, ANNO,
         QStringLiteral("Modifica movimenti di magazzino"), {10, 2, 1}, 2, giornale2025(),
         QStringLiteral("FPROD_MOV_MAGAZZINO"), std::nullopt, TipoMagazzino::PRINCIPALE},
        {"Modifica condizionamento: the conditioning heads", MODIFICA_CONDIZIONAMENTO, -1, ANNO,
         QStringLiteral("Modifica il condizionamento di una cotta"), {3}, 3, giornale2025(),
         QStringLiteral("FPROD_CONDIZIONAMENTO")},
        {"Modifica confezione: the packaging heads", MODIFICA_CONFEZIONE, -1, ANNO,
         QStringLiteral("Modifica il confezionamento del prodotto finito"), {5}, 5, giornale2025(),
         QStringLiteral("FPROD_CONFEZIONAMENTO")},
        {"Mostra confezionamenti: the card printed", MOSTRA_CONFEZIONAMENTI, -1, ANNO,
         QStringLiteral("Mostra il confezionamento del prodotto finito"), {5}, 5, giornale2025(),
         QStringLiteral("FPROD_RIC_CONFEZIONAMENTO")},
        {"Modifica aggiunte: the brew is last year's of that number", MODIFICA_AGGIUNTE, -1, ANNO,
         QStringLiteral("Modfica aggiunta ingredienti dopo la cotta"), {7, 6}, 7, giornale2025(),
         QStringLiteral("FPROD_COTTA_AGGIUNTE"), cotte2024()[0]},
        {"Modifica aggiunte: the brew of this year", MODIFICA_AGGIUNTE, -1, ANNO,
         QStringLiteral("Modfica aggiunta ingredienti dopo la cotta"), {7, 6}, 6, giornale2025(),
         QStringLiteral("FPROD_COTTA_AGGIUNTE"), cotte2025()[0]},
        {"Modifica Reso Vuoti: the empties returns", MODIFICA_RESO_VUOTI, -1, ANNO,
         QStringLiteral("Modifica il RIENTRO di VUOTI a RENDERE"), {2, 1}, 1, vuoti2025(),
         QStringLiteral("FPROD_VUOTI_MOV")},
        {"Modifica ricondizionamento: the reconditioning heads", MODIFICA_RICONDIZIONAMENTO, -1, ANNO,
         QStringLiteral("Modifica RIcondizionamento"), {8}, 8, giornale2025(),
         QStringLiteral("FPROD_RI_CONDIZIONAMENTO")},
        {"Mostra ricondizionamento: the card printed", MOSTRA_RICONDIZIONAMENTO, -1, ANNO,
         QStringLiteral("Mostra RIcondizionamento"), {8}, 8, giornale2025(),
         QStringLiteral("FPROD_RIC_RI_CONDIZIONAMENTO")},
        {"Modifica il registro prima del 2019: it opens on 2018", MODIFICA_REGISTRO, -1, QString(),
         QStringLiteral("Modifica il registro prima del 2019"), {2, 1}, 1, giornale2018(),
         QStringLiteral("FPROD_MOD_REGISTRO")},
        {"Materie prime di una cotta: every brew, the hidden one too", MATERIE_PRIME_COTTA, -1, ANNO,
         QStringLiteral("Materie prime di una cotta"), {4, 3, 2, 1}, 2, cotte2025(), QStringLiteral("FPROD_MP_COTTA")},
        {"Modifica Carico/Scarico of a deposit: its journal", MODIFICA_IN_DEPOSITO, CODICE_DEPOSITO::SPACCIO, ANNO,
         QStringLiteral("Modifica movimenti di magazzino SPACCIO AZIENDALE"), {2, 1}, 1, spaccio2025(),
         QStringLiteral("FPROD_MOV_MAGAZZINO"), std::nullopt, TipoMagazzino::DEPOSITO},
    };
    for (const Strada& s : strade) {
        SCOPED_TRACE(s.nome);
        consegne.clear();
        // The road before left this false and may have changed the warehouse type. Both are set
        // again, so that what is found afterwards comes from this road.
        DA_MENU = true;
        TIPO_MAGAZZINO = '\0';
        usa(
            s.azione,
            [&](TFPROD_SCEGLI_MOVIMENTO& f) {
                if (!s.anno.isEmpty())
                    scriviAnno(f, s.anno);
                EXPECT_TRUE(f.windowTitle().startsWith(s.titolo)) << f.windowTitle().toStdString();
                EXPECT_EQ(elencati(f), s.elencati);
                scegli(f, s.scelto);
                click(f.BCONF);
                // With the form kept open, a confirmation ends with the chooser ready for another
                // choice: still visible, the focus back in the list and the details emptied.
                EXPECT_TRUE(f.isVisible()) << "mantieni il form aperto";
                EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
                EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
            },
            s.deposito);
        // Exactly one form must have opened. It is an ASSERT because the next line takes the first
        // element.
        ASSERT_EQ(consegne.size(), 1u);
        const Consegna& c = consegne[0];
        EXPECT_EQ(c.form, s.form);
        EXPECT_EQ(byte(c.articolo), byte(dati::trimmed(conId(s.archivio, s.scelto)))) << "the record, trimmed";
        EXPECT_FALSE(c.daMenu);
        // Both additions belong to a brew numbered 7. Addition 7 carries the date 20/12/2024 and
        // must bring the brew of the 2024 file, addition 6 carries 05/02/2025 and must bring that
        // of 2025.
        if (s.cotta) {
            EXPECT_EQ(byte(c.cotta), byte(dati::trimmed(*s.cotta)));
        }
        if (s.magazzino) {
            EXPECT_EQ(c.magazzino, s.magazzino);
        }
        if (s.deposito >= 0) {
            EXPECT_EQ(c.deposito, s.deposito);
        }
        // The next road starts from new forms, without the choices or the year this one left in
        // the chooser.
        ui::destroyForms();
    }
}

// A new addition: the brew goes in ARTICOLO_LETTO_2, and the addition is a new one.
TEST_F(SceltaMovimento, AnAdditionTakesTheChosenBrewAndStartsNew)
{
    // Here the list offers brews, while the form that opens works on an addition. The record
    // chosen therefore travels as the brew, not as the record to modify.
    usa(AGGIUNTE, [](TFPROD_SCEGLI_MOVIMENTO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Aggiunta ingredienti dopo la cotta"));
        scriviAnno(f, ANNO);
        EXPECT_EQ(elencati(f), (std::vector<std::int32_t>{4, 3, 1})) << "the hidden brew 8 is not offered";
        scegli(f, 1);
        click(f.BCONF);
    });
    ASSERT_EQ(consegne.size(), 1u);
    EXPECT_EQ(consegne[0].form, QStringLiteral("FPROD_COTTA_AGGIUNTE"));
    EXPECT_EQ(byte(consegne[0].cotta), byte(dati::trimmed(cotte2025()[0])));
    // An id of 0 marks the addition as new: the chosen brew, whose id is 1, must not end up as the
    // record being edited.
    EXPECT_EQ(consegne[0].articolo.ID, 0);
}

TEST_F(SceltaMovimento, TheLinesAndTheDetailsFollowTheMode)
{
    // Builds the expected line without calling RIGA_SCELTA, so that a mistake there cannot hide
    // itself. 92 characters of text, " -" and 6 for the id make 100: id 10 ends the line as " -
    // 10". The text is read as UTF-8 for the accent in "Q.tà".
    const auto riga = [](const char* testo, std::int32_t id) {
        return QString::fromUtf8(testo).leftJustified(92, QLatin1Char(' '), true) + QStringLiteral(" -")
               + QString::number(id).rightJustified(6);
    };
    usa(MOSTRA_NASCONDE, [&](TFPROD_SCEGLI_MOVIMENTO& f) {
        scriviAnno(f, ANNO);
        // The number is padded to three digits and left whole when longer: 7 gives 007, 12 gives
        // 012, 1234 stays. Amounts use the point for thousands and the comma for decimals. This
        // mode lists the hidden brew 8 as well, since it has to be possible to show it again.
        const QStringList attese{riga("1234 del 28/03/2025 litri: 1.500,5 BIONDA L1234 nota 1234", 4),
                                 riga("012 del 20/03/2025 litri: 1.500,5 BIONDA L12 nota 12", 3),
                                 riga("008 del 10/03/2025 litri: 1.500,5 BIONDA L8 nota 8", 2),
                                 riga("007 del 05/02/2025 litri: 1.500,5 BIONDA L7 nota 7", 1)};
        EXPECT_EQ(righe(f), attese);
        // The chooser leaves its list in two work files, the lines in one and their records in the
        // other. Both must keep the same order, newest first, because the list picker works on
        // them.
        EXPECT_EQ(files::readTextLines(FILE_TEMP(QStringLiteral("MOVIMENTI.TXT"))), attese);
        EXPECT_EQ(byte(files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("COTTE.DAT")))),
                  byte(std::vector<REC_ARTICOLO>{cotte2025()[3], cotte2025()[2], cotte2025()[1], cotte2025()[0]}))
            << "the records of the lines, for the list picker";
        scegli(f, 3);
        // In the details the number is not padded: "n. 12", where the line has 012.
        EXPECT_EQ(f.Memo1->toPlainText(),
                  QStringLiteral("Cotta del 20/03/2025 n. 12 lotto: L12\nBIONDA\n"
                                 "Quantità: 1.500,5  - grado plato: 12,5  - grado alcolico: 5,2\nnota 12\n "));
        // The two labels announce what a confirmation would do. LSI shows for a brew now visible,
        // LNO for one now hidden, and never both.
        EXPECT_TRUE(f.LSI->isVisible());
        EXPECT_FALSE(f.LNO->isVisible());
        scegli(f, 2);
        EXPECT_FALSE(f.LSI->isVisible());
        EXPECT_TRUE(f.LNO->isVisible()) << "a hidden brew comes back";
    });
    usa(MODIFICA_CARICO_SCARICO, [&](TFPROD_SCEGLI_MOVIMENTO& f) {
        scriviAnno(f, ANNO);
        // CARICO is padded to the width of SCARICO, so that the quantities line up. Code, lot and
        // description are joined by single spaces even when empty: B7 has neither lot nor
        // description and ends with two spaces.
        EXPECT_EQ(righe(f), (QStringList{riga("20/03/2025 CARICO   Q.tà: 1.250,5 C120 L2 ", 10),
                                         riga("15/01/2025 SCARICO  Q.tà: 2 B7  ", 2),
                                         riga("10/01/2025 CARICO   Q.tà: 5 A12 L1 ", 1)}));
        scegli(f, 10);
        EXPECT_EQ(f.Memo1->toPlainText(),
                  QStringLiteral("Carico del 20/03/2025\nC120\nQuantità: 1.250,5\nLotto: L2\n\n "));
        scegli(f, 2);
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("Scarico del 15/01/2025\nB7\nQuantità: 2\n\n "))
            << "no lot line without a lot";
        // The labels belong to the mode that hides brews and stay out of sight here, although the
        // same form was used in that mode just before.
        EXPECT_FALSE(f.LSI->isVisible());
    });
    // The line names the brew by number and by the date held in VALORE2, 20/12/2024, beside the
    // date of the addition itself. The description begins at the 68th character, so 25 characters
    // of it fit and it breaks off within "cotta".
    usa(MODIFICA_AGGIUNTE, [&](TFPROD_SCEGLI_MOVIMENTO& f) {
        scriviAnno(f, ANNO);
        // cut to 92 characters before the id
        EXPECT_EQ(f.CELENCO->itemText(0),
                  QStringLiteral("12/02/2025 AGGIUNTA a cotta n. 7 del 20/12/2024 Q.tà: 3 LUPPOLO H1 luppolo Aggiunta "
                                 "alla cot -     7"));
    });
    usa(MODIFICA_RICONDIZIONAMENTO, [&](TFPROD_SCEGLI_MOVIMENTO& f) {
        scriviAnno(f, ANNO);
        // The load of the same day, record 9, refers to head 8 and gets no line of its own.
        EXPECT_EQ(righe(f), QStringList{riga("01/03/2025 RIcondizionamento  Q.tà: 24 BIONDA33 C1 ", 8)});
    });
    // The list picker chooses a return as the drop-down list does, and the focus goes on to "&CONFERMA".
    usa(MODIFICA_RESO_VUOTI, [&](TFPROD_SCEGLI_MOVIMENTO& f) {
        scriviAnno(f, ANNO);
        // Neither return has a lot, which leaves two spaces between the code and the description.
        EXPECT_EQ(righe(f), (QStringList{riga("15/02/2025 VUOTI da BAR VERDI Q.tà: -1 CASSA  Fusto da 30 litri reso", 2),
                                         riga("10/01/2025 VUOTI da BAR ROSSI Q.tà: 3 FUSTO  Fusto da 30 litri reso", 1)}));
        DialogScript lista;
        lista.then<TFLISTVIEW>([](TFLISTVIEW& l) {
            // The returns are picked from MOVIMENTI.DAT, whereas the brews are written to
            // COTTE.DAT.
            EXPECT_EQ(PERCORSO_ELENCO, FILE_TEMP(QStringLiteral("MOVIMENTI.DAT")));
            pickRecord(1)(l);
        });
        click(f.BLISTA);
        // The return with id 1 is the older of the two and so stands on the second line, index 1.
        EXPECT_EQ(f.CELENCO->currentText(), f.CELENCO->itemText(1));
        EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        EXPECT_EQ(f.Memo1->toPlainText(),
                  QStringLiteral("VUOTI da BAR ROSSI del 10/01/2025\nFUSTO\nQuantità: 3\nFusto da 30 litri reso\n "));
        // Enter acts on the button that has the focus. It is the one confirmation of this test,
        // which is why a single form is expected below.
        pressEnter(f);
    });
    ASSERT_EQ(consegne.size(), 1u);
    EXPECT_EQ(consegne[0].form, QStringLiteral("FPROD_VUOTI_MOV"));
    EXPECT_EQ(consegne[0].articolo.ID, 1);
}

TEST_F(SceltaMovimento, HidingABrewTakesItOffTheBrewListsAndSwitchingTwiceRestoresIt)
{
    // Kept to show at the end that switching twice gives back the file byte for byte.
    const auto prima = readBytes(FILE_COTTE(ANNO));
    // Takes the label as a pointer to member, so that the same steps serve both ways: LSI expected
    // when the brew is about to be hidden, LNO when it is about to return. The chooser stays open
    // after the confirmation, and the list must still hold all four brews, since this mode does
    // not leave out the hidden ones.
    const auto cambia = [](std::int32_t id, QLabel* TFPROD_SCEGLI_MOVIMENTO::*etichetta) {
        usa(MOSTRA_NASCONDE, [&](TFPROD_SCEGLI_MOVIMENTO& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Mostra / Nasconde la cotta nell'elenco"));
            scriviAnno(f, ANNO);
            scegli(f, id);
            EXPECT_TRUE((f.*etichetta)->isVisible());
            click(f.BCONF);
            EXPECT_EQ(elencati(f), (std::vector<std::int32_t>{4, 3, 2, 1}));
        });
    };
    cambia(3, &TFPROD_SCEGLI_MOVIMENTO::LSI);
    std::vector<REC_ARTICOLO> attese = cotte2025();
    // Index 2 is the brew with id 3, number 12. The expected file is the seeded one with this
    // single field changed.
    attese[2].TIPO_MOVIMENTO = 1;
    EXPECT_EQ(readBytes(FILE_COTTE(ANNO)), byte(attese)) << "only its flag changed";
    // While the brews are being written, the lock is a file with the same name and a '$' at its
    // end.
    EXPECT_FALSE(files::fileExists(FILE_COTTE(ANNO) + QLatin1Char('$'))) << "the lock released";

    struct Elenco {
        int azione;
        std::vector<std::int32_t> attesi;
    };
    // Brew 2 was hidden from the start and brew 3 is hidden now, which leaves 4 and 1 where hidden
    // brews are not offered. The raw materials of a brew stay available for all of them.
    for (const Elenco& e : {Elenco{MODIFICA_COTTA, {4, 1}}, Elenco{AGGIUNTE, {4, 1}},
                            Elenco{MATERIE_PRIME_COTTA, {4, 3, 2, 1}}}) {
        SCOPED_TRACE(e.azione);
        usa(e.azione, [&](TFPROD_SCEGLI_MOVIMENTO& f) {
            scriviAnno(f, ANNO);
            EXPECT_EQ(elencati(f), e.attesi);
        });
    }

    // The same brew again: its flag is 1 now, so the other label is expected and the confirmation
    // sets it back to 0.
    cambia(3, &TFPROD_SCEGLI_MOVIMENTO::LNO);
    EXPECT_EQ(readBytes(FILE_COTTE(ANNO)), prima);
    EXPECT_TRUE(consegne.empty()) << "no form is opened";
}

TEST_F(SceltaMovimento, ASwitchThatFailsAtAnyStepLeavesTheBrewFileAsItWas)
{
    // The helper is given the seeding and the operation under test. The operation returns how many
    // write steps it took, so that a failure can be tried at each of them.
    expectEveryFailingStepLeavesTheFiles(semina, [](const std::function<void()>& scrive) {
        int passi = 0;
        usa(MOSTRA_NASCONDE, [&](TFPROD_SCEGLI_MOVIMENTO& f) {
            // the form closes at once: the list it would load again is no part of the switch
            f.caperto->setChecked(false);
            scriviAnno(f, ANNO);
            scegli(f, 1);
            // Only the confirmation is wrapped. Opening the chooser and loading the list write
            // work files too, and those steps must not be counted or made to fail.
            passi = writeStepsOf(scrive, [&] { click(f.BCONF); });
            // With caperto unchecked a completed switch closes the form. If it is still open, the
            // focus must be back in the list.
            if (f.isVisible()) {
                EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
            }
        });
        return passi;
    });
}

TEST_F(SceltaMovimento, AYearOutOfRangeOrNotANumberKeepsTheFocusInTheYearAndTheListAsItWas)
{
    struct Anno {
        const char* testo;
        bool accettato;
    };
    // Both ends of the range are tried from each side: 2011 and 2050 are accepted, 2010 and 2051
    // are not. The rest are a year with a letter in it, an empty one and a negative one.
    const Anno anni[] = {{"2010", false}, {"2011", true}, {"2050", true}, {"2051", false},
                         {"20a5", false}, {"", false},    {"-202", false}};
    usa(MODIFICA_CARICO_SCARICO, [&](TFPROD_SCEGLI_MOVIMENTO& f) {
        // Compared with the clock, since this mode opens on the year in course.
        EXPECT_EQ(f.LANNO->text(), QString::number(QDate::currentDate().year()));
        for (const Anno& a : anni) {
            SCOPED_TRACE(a.testo);
            // Each case starts again from the three lines of 2025. A refused year is recognised by
            // those lines still being there, an accepted one by an empty list, as no journal is
            // seeded for 2011 or 2050.
            scriviAnno(f, ANNO);
            ASSERT_EQ(elencati(f).size(), 3u);
            scriviAnno(f, QString::fromLatin1(a.testo));
            if (a.accettato) {
                EXPECT_TRUE(elencati(f).empty()) << "no journal for that year";
                EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
            } else {
                EXPECT_EQ(elencati(f).size(), 3u);
                EXPECT_EQ(focusedControl(f), QStringLiteral("LANNO"));
            }
        }
        // The lines of the year read last stay, but nothing is confirmed before the year is right.
        scriviAnno(f, ANNO);
        // The year field now says 2051 while the list still shows 2025. A line can be chosen, but
        // the confirmation checks the year again, sends the focus back to it and opens nothing.
        scriviAnno(f, QStringLiteral("2051"));
        scegli(f, 10);
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("LANNO"));
    });
    EXPECT_TRUE(consegne.empty());

    usa(MODIFICA_REGISTRO, [](TFPROD_SCEGLI_MOVIMENTO& f) {
        // This mode has its own starting year and its own upper limit: 2018 is loaded without
        // typing, while 2019 and 2025, valid elsewhere, are refused and leave the 2018 lines in
        // place. The lower limit of 2011 is the same, and its list is empty for want of a journal.
        EXPECT_EQ(f.LANNO->text(), QStringLiteral("2018"));
        EXPECT_EQ(elencati(f), (std::vector<std::int32_t>{2, 1}));
        scriviAnno(f, QStringLiteral("2019"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("LANNO")) << "the register correction stops at 2018";
        EXPECT_EQ(elencati(f), (std::vector<std::int32_t>{2, 1}));
        scriviAnno(f, ANNO);
        EXPECT_EQ(focusedControl(f), QStringLiteral("LANNO"));
        scriviAnno(f, QStringLiteral("2011"));
        EXPECT_TRUE(elencati(f).empty());
    });
}

TEST_F(SceltaMovimento, TheCodeFilterAndTheDirectionNarrowTheManualMovements)
{
    usa(MODIFICA_CARICO_SCARICO, [](TFPROD_SCEGLI_MOVIMENTO& f) {
        EXPECT_TRUE(f.CODICE->isVisible());
        EXPECT_TRUE(f.RTIPO->isVisible());
        scriviAnno(f, ANNO);
        struct Filtro {
            const char* testo;
            std::vector<std::int32_t> attesi;
        };
        // The filter matches any part of the code: "12" finds both A12 and C120, and "A12" leaves
        // only the first. "B" finds B7 but not BIONDA33, whose movements are not manual. The empty
        // filter comes last and so leaves the full list for the choices of direction that follow.
        for (const Filtro& c : {Filtro{"12", {10, 1}}, Filtro{"A12", {1}}, Filtro{"B", {2}}, Filtro{"C120", {10}},
                                Filtro{"X", {}}, Filtro{"", {10, 2, 1}}}) {
            SCOPED_TRACE(c.testo);
            scriviFiltro(f, QString::fromLatin1(c.testo));
            EXPECT_EQ(elencati(f), c.attesi);
        }
        chooseOption(*f.RTIPO, 2);
        EXPECT_EQ(elencati(f), (std::vector<std::int32_t>{2})) << "Solo Scarichi";
        chooseOption(*f.RTIPO, 1);
        EXPECT_EQ(elencati(f), (std::vector<std::int32_t>{10, 1})) << "Solo Carichi";
        EXPECT_EQ(codiciOfferti(f, 1),
                  (QStringList{QStringLiteral("A12"), QStringLiteral("BIONDA33"), QStringLiteral("PACK6")}))
            << "every article but the services";
        // The code picked goes into the filter and the list narrows at once, without Tab. The
        // choice of loads still applies beside it.
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("A12"));
        EXPECT_EQ(elencati(f), (std::vector<std::int32_t>{1}));
    });
    // A deposit's chooser lists loads and unloads, whatever the choice kept from the main warehouse.
    usa(
        MODIFICA_IN_DEPOSITO,
        [](TFPROD_SCEGLI_MOVIMENTO& f) {
            // The choice "Solo Carichi" is still set from the main warehouse, but cannot be seen
            // or changed here. If it applied, movement 2, an unload, would be missing from the
            // list.
            EXPECT_FALSE(f.RTIPO->isVisible());
            scriviAnno(f, ANNO);
            EXPECT_EQ(elencati(f), (std::vector<std::int32_t>{2, 1}));
        },
        CODICE_DEPOSITO::SPACCIO);
    usa(MODIFICA_CARICO_SCARICO, [](TFPROD_SCEGLI_MOVIMENTO& f) {
        // The direction outlives the closing of the form, while the code filter starts empty
        // again. The list therefore holds the loads 10 and 1, and no longer A12 alone.
        EXPECT_EQ(f.RTIPO->itemIndex(), 1) << "kept from the last showing";
        EXPECT_TRUE(f.CODICE->text().isEmpty());
        scriviAnno(f, ANNO);
        EXPECT_EQ(elencati(f), (std::vector<std::int32_t>{10, 1}));
    });
    // The brews have no code filter; the conditionings offer the own beers only.
    usa(MODIFICA_COTTA, [](TFPROD_SCEGLI_MOVIMENTO& f) {
        EXPECT_FALSE(f.CODICE->isVisible());
        EXPECT_FALSE(f.RTIPO->isVisible());
    });
    usa(MODIFICA_CONDIZIONAMENTO, [](TFPROD_SCEGLI_MOVIMENTO& f) {
        EXPECT_FALSE(f.RTIPO->isVisible());
        // A filter is typed beforehand to show what leaving the list without a pick does: it
        // empties the filter instead of keeping the old text.
        scriviFiltro(f, QStringLiteral("BIONDA"));
        EXPECT_EQ(codiciOfferti(f, -1), QStringList{QStringLiteral("BIONDA33")});
        EXPECT_TRUE(f.CODICE->text().isEmpty()) << "nothing picked";
    });
}

// ARTICOLO_IN_MODIFICA holds a brew another form left there: "&CONFERMA" without
// a line chosen, or with a text that is no line, switches nothing and opens nothing.
TEST_F(SceltaMovimento, ConfirmWithNothingChosenChangesNothing)
{
    // The brew with id 3 is left in the global on purpose. If a confirmation went by the global
    // and not by the line chosen, it would switch this brew and the file comparison below would
    // show it.
    ARTICOLO_IN_MODIFICA = dati::trimmed(cotte2025()[2]);
    const auto prima = fileDeiDati(cartella.path());
    usa(MOSTRA_NASCONDE, [](TFPROD_SCEGLI_MOVIMENTO& f) {
        scriviAnno(f, ANNO);
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
        // The beginning of the real line of brew 12, but without the id at its end: a text that
        // looks right must not be enough to choose a record.
        f.CELENCO->setEditText(QStringLiteral("012 del 20/03/2025"));
        // The focus is moved away first. Finding it in the list afterwards then proves that the
        // confirmation was refused, and not that the focus had never left.
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
        // a line chosen, then its text changed by hand
        scegli(f, 3);
        // The brew had been loaded when its line was chosen. Changing the text must undo that
        // choice, or the confirmation would switch a brew the list no longer names.
        f.CELENCO->setEditText(f.CELENCO->currentText() + QLatin1Char('X'));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_EQ(readBytes(FILE_COTTE(ANNO)), byte(cotte2025()));
    EXPECT_TRUE(consegne.empty());
    // Wider than the check of the brew file: no data file may have been changed, added or removed,
    // a leftover lock included.
    EXPECT_EQ(fileDeiDati(cartella.path()), prima);
}

// Another workstation deleted the movement chosen, and its id went to another
// operation: the line no longer loads, and nothing is handed on.
TEST_F(SceltaMovimento, ARecordGoneMeanwhileIsNotLoadedAndNothingIsHandedOn)
{
    usa(MODIFICA_CARICO_SCARICO, [](TFPROD_SCEGLI_MOVIMENTO& f) {
        scriviAnno(f, ANNO);
        scegli(f, 10);
        ASSERT_FALSE(f.Memo1->toPlainText().isEmpty());
        // Movement 10 is the last of the journal, so pop_back() removes the very one just chosen.
        // The form still shows its line and its details.
        auto giornale = giornale2025();
        giornale.pop_back();
        files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE), giornale);
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
        // The details of a record that is gone are cleared, so that the form does not go on
        // showing what it can no longer hand on.
        EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());

        giornale.push_back(
            movimento(10, giorno(2025, 3, 20), TIPO_MOVIMENTO::CONDIZIONAMENTO, 'C', "BIONDA33", "C2", 50));
        // The list has not been loaded again, so the line of id 10 is still there to be chosen.
        // The id now leads to a conditioning, and the record found must also be of a kind this
        // mode lists.
        files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE), giornale);
        scegli(f, 10);
        EXPECT_TRUE(f.Memo1->toPlainText().isEmpty()) << "a conditioning is no manual movement";
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
    });
    EXPECT_TRUE(consegne.empty());
}

// The editor changed the journal: the list shown again after "&CONFERMA" is read anew.
TEST_F(SceltaMovimento, AfterAModificationTheListIsReadAgain)
{
    REGISTRA_FORM(QStringLiteral("FPROD_MOV_MAGAZZINO"), [] {
        auto giornale = giornale2025();
        std::erase_if(giornale, [](const REC_ARTICOLO& m) { return m.ID == ARTICOLO_IN_MODIFICA.ID; });
        // Dated 21 March, one day after movement 10, so that the new movement must come first in
        // the list.
        giornale.push_back(manuale(11, giorno(2025, 3, 21), 'S', "B7", "", 3));
        files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE), giornale);
    });
    usa(MODIFICA_CARICO_SCARICO, [](TFPROD_SCEGLI_MOVIMENTO& f) {
        scriviAnno(f, ANNO);
        scegli(f, 2);
        click(f.BCONF);
        // Movement 2 has gone and 11 is at the top. The year was not typed again, so the chooser
        // itself has read the journal once more.
        EXPECT_EQ(elencati(f), (std::vector<std::int32_t>{11, 10, 1}));
    });
}

TEST_F(SceltaMovimento, WithoutKeepOpenTheFormClosesAfterConfirmAndRemembersIt)
{
    usa(MODIFICA_CONFEZIONE, [](TFPROD_SCEGLI_MOVIMENTO& f) {
        EXPECT_TRUE(f.caperto->isChecked());
        // The box is checked when the form is first shown, so this click clears it.
        tick(*f.caperto);
        scriviAnno(f, ANNO);
        scegli(f, 5);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    ASSERT_EQ(consegne.size(), 1u);
    // Another action and another mode, but the box is still clear: the choice belongs to the
    // chooser and not to the single menu entry.
    usa(MOSTRA_CONFEZIONAMENTI, [](TFPROD_SCEGLI_MOVIMENTO& f) { EXPECT_FALSE(f.caperto->isChecked()); });
}

// The brew of an addition is looked for in the year of its brew date only: when
// it is gone the user is told and the form stays as it was.
TEST_F(SceltaMovimento, AnAdditionWhoseBrewIsGoneIsToldAndOpensNothing)
{
    // The 2024 file keeps a brew of the same date but numbered 6. The 2025 file still has a brew
    // 7, which must not be taken in its place.
    scriviCotte(QStringLiteral("2024"), {cotta(1, 6, DATA_COTTA_7_PRIMA)});
    usa(MODIFICA_AGGIUNTE, [](TFPROD_SCEGLI_MOVIMENTO& f) {
        scriviAnno(f, ANNO);
        scegli(f, 7);
        // Declared before the click, so that it is there to receive the message while the
        // confirmation runs.
        MessageScript messaggi;
        messaggi.allowUnscripted();
        click(f.BCONF);
        // An ASSERT, since the next line reads the first message. Exactly one is expected.
        ASSERT_EQ(messaggi.requests().size(), 1u);
        EXPECT_EQ(messaggi.requests()[0].text,
                  QStringLiteral("La cotta n. 7 del 20/12/2024 non è in archivio: l'aggiunta non si può modificare"));
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_TRUE(consegne.empty());
}

// The real editor of the manual movements opens on the movement chosen.
TEST_F(SceltaMovimento, TheManualMovementEditorOpensOnTheMovementChosen)
{
    REGISTRA_FORMS_STOCK();
    usa(MODIFICA_CARICO_SCARICO, [](TFPROD_SCEGLI_MOVIMENTO& f) {
        scriviAnno(f, ANNO);
        scegli(f, 2);
        DialogScript editore;
        // This script is nested in that of the chooser, because the editor opens while the chooser
        // is still up. The editor is left through BABBANDONA, so nothing is confirmed in it.
        editore.then<TFPROD_MOV_MAGAZZINO>([](TFPROD_MOV_MAGAZZINO& e) {
            EXPECT_EQ(e.windowTitle(), QStringLiteral("Modifica scarico magazzino"));
            EXPECT_EQ(e.CODICE->text(), QStringLiteral("B7"));
            EXPECT_EQ(e.QUANTI->text(), QStringLiteral("2"));
            click(e.BABBANDONA);
        });
        click(f.BCONF);
    });
}

// A chooser's line: the text cut or padded to 92 characters, " -", the id
// right-aligned in 6 (a longer one whole), and the id read back from it.
TEST(RigaScelta, TextCutOrPaddedThenTheIdRightAligned)
{
    // Eight characters longer than the space for the text, so that the cut shows.
    const QString lungo = QString(100, QLatin1Char('x'));
    // The cases cover a short text, an empty one and one too long, then characters that take more
    // than one byte, which must count as one each in the padding. Among the ids, 123456 fills the
    // six places exactly, 1234567 makes the line one character longer and -5 keeps its sign.
    const struct {
        QString testo;
        std::int32_t id;
        QString atteso;
    } casi[] = {
        {QStringLiteral("00012 del 03/02/2026 Birreria"), 7,
         QStringLiteral("00012 del 03/02/2026 Birreria").leftJustified(92) + QStringLiteral(" -     7")},
        {QString(), 123456, QString(92, QLatin1Char(' ')) + QStringLiteral(" -123456")},
        {lungo, 42, lungo.left(92) + QStringLiteral(" -    42")},
        {QStringLiteral("più €"), 1234567, QStringLiteral("più €").leftJustified(92) + QStringLiteral(" -1234567")},
        {QStringLiteral("a"), -5, QStringLiteral("a").leftJustified(92) + QStringLiteral(" -    -5")},
    };
    for (const auto& c : casi) {
        const QString riga = RIGA_SCELTA(c.testo, c.id);
        EXPECT_EQ(riga, c.atteso) << c.id;
        // Reading back is checked for ids from 0 to 999999, those that fit the six places. For a
        // longer or a negative id just the written line is checked.
        if (c.id >= 0 && c.id < 1000000)
            EXPECT_EQ(ID_RIGA_SCELTA(riga), c.id);
    }
}

} // namespace test_scelta_movimento
