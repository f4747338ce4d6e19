// The stock for a period from the movement journals, of one deposit and over
// the deposits ticked: how each movement counts (the period's days, the
// directions, the journals from 2014), the rows by code as stored and lot in
// first-met order, the rows left out, the litres of a pack, the product choice
// with its marks, and the CSV and totals of both forms.

#include "stock/UFORMS_STOCK.h"
#include "stock/UKIT_MOVIMENTI.h"
#include "stock/UPROD_GIACENZE_PERIODO.h"
#include "stock/UPROD_SCEGLI_PRODOTTI_GIACENTI.h"
#include "stock/UPROD_TUTTE_GIACENZE_PERIODO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_giacenze_periodo {

constexpr int GIACENZE_PERIODO = 66;       // "Deposito fiscale > Giacenze dai movimenti di un periodo"
constexpr int GIACENZA_DEPOSITO = 83;      // "Altri Depositi > Giacenza dai movimenti di un periodo"
constexpr int TUTTE_GIACENZE_PERIODO = 388; // "Situazioni > Giacenze per periodo"

const char* const INTESTAZIONE = "Articolo;Lotto;Descrizione;U.M.;Iniziale;Carichi;Scarichi;Quantit\xE0 finale;"
                                 "Litri finali;\r\n ;;;;;;;;;;;;;\r\n";
const char* const INTESTAZIONE_TUTTI = "Articolo;Descrizione;U.M.;Iniziale;Carichi;Scarichi;Quantit\xE0 finale;"
                                       "Litri finali;\r\n ;;;;;;;;;;;;;;;;\r\n";

// A movement of a journal, stored as the editors store it.
REC_ARTICOLO mov(std::int32_t id, const char* codice, const char* lotto, double data, char verso, double quantita,
                 std::int32_t tipo = TIPO_MOVIMENTO::MANUALE)
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), 0, quantita, [&](REC_ARTICOLO& r) {
        r.DATA = data;
        r.EAN13 = QString(QLatin1Char(verso));
        r.TIPO_MOVIMENTO = tipo;
    });
}

void giornale(int anno, std::int32_t deposito, const std::vector<REC_ARTICOLO>& movimenti)
{
    files::writeRecords(FILE_MOVIMENTI(QString::number(anno), deposito), movimenti);
}

// An article with its default line (a description and unit of its own, its litres).
struct Articolo {
    std::int32_t id;
    const char* codice;
    std::int32_t classe;
    const char* descrizione; // of the default line
    const char* unita;
    double volume;
};

void articoli(const std::vector<Articolo>& elenco)
{
    std::vector<REC_ARTICOLO> codifiche;
    for (const Articolo& a : elenco) {
        codifiche.push_back(articolo(a.id, QString::fromLatin1(a.codice), [&](REC_ARTICOLO& r) {
            r.TIPO_ARTICOLO = a.classe;
            r.DESCRIZIONE = "COME IN ANAGRAFICA";
            r.UNITA_MISURA = a.unita;
        }));
        files::writeRecords(FILE_DESCRIZIONE(a.id), std::vector<REC_DETTAGLIO>{dettaglio(
                                                        1, QString::fromLatin1(a.codice), 0, [&](REC_DETTAGLIO& d) {
                                                            d.DESCRIZIONE = a.descrizione;
                                                            d.UNITA_MISURA = a.unita;
                                                            d.VOLUME = a.volume;
                                                        })});
    }
    files::writeRecords(FILE_CODIFICHE(), codifiche);
}

// Raw materials A10 and A2, a 0,33 l beer, a carton, a pack of 24 beers and a
// carton, a pack without a composition; moved in 2015 and 2016 in the main
// warehouse, with a code that is no article and a lot that moved nothing.
void semina()
{
    articoli({{1, "A10", TIPO_ARTICOLO::MP, "MALTO A10", "KG", 0},
              {2, "A2", TIPO_ARTICOLO::MP, "MALTO PILS A2 SACCO", "KG", 0},
              {3, "BIONDA", TIPO_ARTICOLO::BF, "BIONDA 33 CL", "PZ", 0.33},
              {4, "CARTONE", TIPO_ARTICOLO::CN, "CARTONE", "PZ", 0},
              {5, "CONF24", TIPO_ARTICOLO::CB, "CONFEZIONE 24", "CF", 0},
              {6, "CONFVUOTA", TIPO_ARTICOLO::CB, "CONFEZIONE VUOTA", "CF", 0}});
    files::writeRecords(FILE_COMPOSIZIONE(5), std::vector<REC_ARTICOLO>{
                                                  articolo(1, QStringLiteral("BIONDA"), [](REC_ARTICOLO& r) { r.QUANTITA = 24; }),
                                                  articolo(2, QStringLiteral("CARTONE"), [](REC_ARTICOLO& r) { r.QUANTITA = 1; })});
    giornale(2015, CODICE_DEPOSITO::PRINCIPALE, {mov(1, "A2", "L1", giorno(2015, 12, 10), 'S', 5)});
    giornale(2016, CODICE_DEPOSITO::PRINCIPALE,
             {mov(1, "A2", "L1", giorno(2016, 1, 10), 'S', 5), mov(2, "A10", "X", giorno(2016, 2, 1), 'C', 3),
              mov(3, "A10", "X", giorno(2016, 2, 2), 'S', 3), mov(4, "CARTONE", "K", giorno(2016, 2, 3), 'C', 0),
              mov(5, "CONF24", "P1", giorno(2016, 3, 1), 'C', 1, TIPO_MOVIMENTO::CONFEZIONAMENTO),
              mov(6, "CONFVUOTA", "P2", giorno(2016, 3, 1), 'C', 2, TIPO_MOVIMENTO::CONFEZIONAMENTO),
              mov(7, "BIONDA", "B1", giorno(2016, 3, 2), 'C', 10, TIPO_MOVIMENTO::CONDIZIONAMENTO),
              mov(8, "IGNOTO", "I1", giorno(2016, 3, 3), 'C', 5)});
}

// The CSV's lines after its two header lines, without their line ends.
QList<QByteArray> righeCsv()
{
    return csvRows(PERCORSO_GIAC_MOV_CSV());
}

// Every total of the printout is the sum of its column in the CSV, as the
// report shows numbers.
void totaliUgualiAlleSomme(const ElencoStock& elenco, int colonneTesto)
{
    std::vector<double> somme(5, 0);
    for (const QByteArray& riga : righeCsv()) {
        const QList<QByteArray> campi = riga.split(';');
        for (int i = 0; i < 5; ++i)
            somme[i] += numeri::TESTO_A_REALE(QString::fromLatin1(campi[colonneTesto + i]), 5);
    }
    ASSERT_EQ(elenco.totali.size(), colonneTesto + 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(elenco.totali[colonneTesto + i], numeri::FORMATTA_NUMERO(0, 0, numeri::ARROTONDA(somme[i], 5)))
            << "column " << i;
}

// The search of a form opened from its menu action over the period of two words
// (dd/mm/yyyy), after `prima` set its own fields; its preview closed.
template <class F>
GoldenOutputs cercaDaMenu(int azione, const QStringList& parole, const std::function<void(F&)>& prima)
{
    REGISTRA_FORMS_STOCK();
    DialogScript script;
    useFromMenu<F>(
        script, azione,
        [&](F& f) {
            prima(f);
            f.DALLADATA->setText(parole.value(0));
            f.ALLADATA->setText(parole.value(1));
            f.BCONF->setFocus();
            click(f.BCONF);
        },
        {.previews = 1});
    ui::destroyForms();
    return {{QStringLiteral("GIAC_MOV.CSV"), readBytes(PERCORSO_GIAC_MOV_CSV())}};
}

// FPROD_GIACENZE_PERIODO <action> <from> <to>: the main warehouse's search, every
// class, no code. Output: GIAC_MOV.CSV.
GoldenOutputs giacenzePeriodoDaMenu(const QStringList& parole, const TempFolder&)
{
    return cercaDaMenu<TFPROD_GIACENZE_PERIODO>(parole.value(0).toInt(), parole.mid(1),
                                                [](TFPROD_GIACENZE_PERIODO&) {});
}

// FPROD_TUTTE_GIACENZE_PERIODO <from> <to> <line>...: the lines of the deposits
// ticked, every class. Output: GIAC_MOV.CSV.
GoldenOutputs tutteGiacenzePeriodoDaMenu(const QStringList& parole, const TempFolder&)
{
    return cercaDaMenu<TFPROD_TUTTE_GIACENZE_PERIODO>(TUTTE_GIACENZE_PERIODO, parole,
                                                      [&](TFPROD_TUTTE_GIACENZE_PERIODO& f) {
                                                          for (const QString& riga : parole.mid(2))
                                                              tick(*f.ELENCO, riga.toInt());
                                                      });
}

Periodo periodo(double dal, double al)
{
    return Periodo{dal, al, files::dateFromDayCount(dal).year(), files::dateFromDayCount(al).year()};
}

class GiacenzePeriodo : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_STOCK(); }
    void TearDown() override { ui::destroyForms(); }

    // The user chooses the menu action (for a deposit, picks the one of that id),
    // does what `utente` says and leaves the form; each preview is counted and closed.
    template <class F>
    void usa(int azione, const std::function<void(F&)>& utente, std::int32_t deposito = -1)
    {
        useFromMenu<F>(forms, azione, utente,
                       {.picked = azione == GIACENZA_DEPOSITO ? std::optional(deposito) : std::nullopt});
    }

    // A preview expected: counted and closed.
    void anteprima() { closePreviews(forms, 1, &anteprime); }

    // The search over that period as the form stands.
    void cerca(TFRICERCA_PERIODO& f, double dal, double al)
    {
        anteprima();
        f.DALLADATA->setDayCount(dal);
        f.ALLADATA->setDayCount(al);
        f.BCONF->setFocus();
        click(f.BCONF);
    }

    TempFolder cartella;
    DialogScript forms;
    int anteprime = 0;
};

// The journals of 2013 to 2016 over the period March 2015: what each movement
// becomes in "GIACENZE_MOV.TMP", with and without the lots, and for a choice of
// codes compared trimmed.
TEST_F(GiacenzePeriodo, EachMovementCountsByItsDayAndDirectionIntoTheRowOfItsCodeAndLot)
{
    giornale(2013, CODICE_DEPOSITO::PRINCIPALE, {mov(1, "A2", "L1", giorno(2013, 6, 1), 'C', 100)});
    giornale(2014, CODICE_DEPOSITO::PRINCIPALE,
             {mov(1, "A2", "L1", giorno(2014, 6, 1), 'C', 10), mov(2, "A10", "X", giorno(2014, 7, 1), 'C', 4),
              mov(3, "A2", "L1", giorno(2014, 8, 1), 'S', 3)});
    giornale(2015, CODICE_DEPOSITO::PRINCIPALE,
             {mov(1, "A2", "L2", giorno(2015, 2, 28), 'S', 1),   // the day before: opening
              mov(2, "A2", "L1", giorno(2015, 3, 1), 'C', 5),    // the first day: a load
              mov(3, " A2", "L1", giorno(2015, 3, 2), 'C', 7),   // another code as stored
              mov(4, "A2", " L1 ", giorno(2015, 3, 3), 'X', 1),  // the same lot trimmed; not a load
              mov(5, "A10", "X", giorno(2015, 3, 15), 'S', 1),
              mov(6, "A2", "L2", giorno(2015, 3, 31), 'S', 2),   // the last day
              mov(7, "A2", "L1", giorno(2015, 4, 1), 'C', 50),   // the day after
              mov(8, "A2", "L3", giorno(2015, 2, 1), 'X', 4)});  // before, neither C nor S: as stored
    giornale(2016, CODICE_DEPOSITO::PRINCIPALE, {mov(1, "A2", "L1", giorno(2016, 1, 2), 'C', 1000)});

    struct Riga {
        const char* codice; // as stored, blanks and all
        const char* lotto;  // trimmed
        std::int32_t id;    // of the movement that made it
        double iniziale, carichi, scarichi;
    };
    struct Caso {
        const char* nome;
        bool senzaLotto;
        std::optional<std::set<std::string>> scelti;
        std::vector<Riga> righe;
    };
    const std::vector<Caso> casi = {
        {"by lot", false, std::nullopt,
         {{" A2", "L1", 3, 0, 7, 0},
          {"A10", "X", 2, 4, 0, 1},
          {"A2", "L1", 1, 7, 5, 1},
          {"A2", "L2", 1, -1, 0, 2},
          {"A2", "L3", 8, 4, 0, 0}}},
        {"without lots", true, std::nullopt,
         {{" A2", "", 3, 0, 7, 0}, {"A10", "", 2, 4, 0, 1}, {"A2", "", 1, 10, 5, 3}}},
        {"A2 chosen", false, std::set<std::string>{"A2"},
         {{" A2", "L1", 3, 0, 7, 0}, {"A2", "L1", 1, 7, 5, 1}, {"A2", "L2", 1, -1, 0, 2}, {"A2", "L3", 8, 4, 0, 0}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::vector<REC_ARTICOLO> righe = dati::GIACENZE_PERIODO(
            CODICE_DEPOSITO::PRINCIPALE, periodo(giorno(2015, 3, 1), giorno(2015, 3, 31)), c.scelti, c.senzaLotto);
        const std::vector<REC_ARTICOLO> lavoro =
            files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("GIACENZE_MOV.TMP")));
        ASSERT_EQ(lavoro.size(), c.righe.size());
        for (std::size_t i = 0; i < lavoro.size(); ++i) {
            SCOPED_TRACE(i);
            const REC_ARTICOLO& r = lavoro[i];
            EXPECT_EQ(std::memcmp(&r, &righe[i], sizeof r), 0) << "the rows returned are the file's";
            EXPECT_EQ(r.CODICE.text().trimmed(), QString::fromLatin1(c.righe[i].codice).trimmed());
            EXPECT_EQ(r.CODICE.text().startsWith(QLatin1Char(' ')), c.righe[i].codice[0] == ' ');
            EXPECT_EQ(r.LOTTO.text().trimmed(), QString::fromLatin1(c.righe[i].lotto));
            EXPECT_EQ(r.ID, c.righe[i].id) << "a copy of the first movement counted";
            EXPECT_DOUBLE_EQ(r.DATA, c.righe[i].iniziale);
            EXPECT_DOUBLE_EQ(r.VALORE1, c.righe[i].carichi);
            EXPECT_DOUBLE_EQ(r.VALORE2, c.righe[i].scarichi);
        }
    }
}

// An end year before 2014 reads no journal; a start before it opens at 0.
TEST_F(GiacenzePeriodo, JournalsBefore2014NeverCount)
{
    giornale(2013, CODICE_DEPOSITO::PRINCIPALE, {mov(1, "A2", "L1", giorno(2013, 6, 1), 'C', 100)});
    giornale(2014, CODICE_DEPOSITO::PRINCIPALE, {mov(1, "A2", "L1", giorno(2014, 6, 1), 'C', 10)});
    EXPECT_TRUE(dati::GIACENZE_PERIODO(0, periodo(giorno(2013, 1, 1), giorno(2013, 12, 31)), std::nullopt, false)
                    .empty());
    const auto righe = dati::GIACENZE_PERIODO(0, periodo(giorno(2013, 1, 1), giorno(2014, 12, 31)), std::nullopt, false);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].DATA, 0);
    EXPECT_EQ(righe[0].VALORE1, 10);
}

// The main warehouse's search of 2016: its title, the rows shown (opening -5 and
// unloads 5 ends at -10; a lot that moved only 0 and a code that is no article
// are left out), the description and unit of the default line, the litres of a
// beer and of a pack of 24 x 0,33 l and a carton, and totals that add the rows.
TEST_F(GiacenzePeriodo, TheCsvAndTheReportOfTheMainWarehouse)
{
    semina();
    usa<TFPROD_GIACENZE_PERIODO>(GIACENZE_PERIODO, [&](TFPROD_GIACENZE_PERIODO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Giacenze di magazzino riferite ad un periodo"));
        EXPECT_EQ(f.TIPART->itemIndex(), GIACENZE_PERIODO_TUTTE_LE_CLASSI);
        EXPECT_EQ(f.TIPART->button(6)->text(), QStringLiteral("Composizioni - Confezioni di Unità"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ") + PERCORSO_GIAC_MOV_CSV());
        cerca(f, giorno(2016, 1, 1), giorno(2016, 12, 31));
        EXPECT_TRUE(f.BAPRI->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        ASSERT_TRUE(f.elenco());
        const ElencoStock& e = *f.elenco();
        EXPECT_EQ(e.orientamento, QPageLayout::Landscape);
        EXPECT_TRUE(e.titolo.startsWith(
            QStringLiteral("Giacenze di magazzino per il periodo di riferimento dal 01/01/2016 al 31/12/2016 (stampa del ")));
        EXPECT_EQ(e.totali, (QStringList{"", "", "", "", "-5", "16", "8", "3", "11,22"}));
        EXPECT_EQ(e.righe[1], (QStringList{"A2", "L1", "MALTO PILS A2 SACCO", "KG", "-5", "0", "5", "-10", "0"}));
        totaliUgualiAlleSomme(e, 4);
    });
    EXPECT_EQ(anteprime, 1);
    EXPECT_TRUE(readBytes(PERCORSO_GIAC_MOV_CSV()).startsWith(INTESTAZIONE));
    EXPECT_EQ(righeCsv(), (QList<QByteArray>{
                              "A10;X;MALTO A10;KG;0,00000;3,00000;3,00000;0,00000;0,00000;",
                              "A2;L1;MALTO PILS A2 SACCO;KG;-5,00000;0,00000;5,00000;-10,00000;0,00000;",
                              "BIONDA;B1;BIONDA 33 CL;PZ;0,00000;10,00000;0,00000;10,00000;3,30000;",
                              "CONF24;P1;CONFEZIONE 24;CF;0,00000;1,00000;0,00000;1,00000;7,92000;",
                              "CONFVUOTA;P2;CONFEZIONE VUOTA;CF;0,00000;2,00000;0,00000;2,00000;0,00000;",
                          }));
}

// The class chosen keeps the rows of its articles; with no row the CSV holds its
// two header lines and the totals are zeros.
TEST_F(GiacenzePeriodo, TheClassChosenKeepsTheRowsOfItsArticles)
{
    semina();
    const std::vector<std::pair<int, QList<QByteArray>>> casi = {
        {TIPO_ARTICOLO::MP, {"A10", "A2"}},
        {TIPO_ARTICOLO::BF, {"BIONDA"}},
        {TIPO_ARTICOLO::CB, {"CONF24", "CONFVUOTA"}},
        {TIPO_ARTICOLO::PF, {}},
    };
    for (const auto& [classe, codici] : casi) {
        SCOPED_TRACE(classe);
        usa<TFPROD_GIACENZE_PERIODO>(GIACENZE_PERIODO, [&](TFPROD_GIACENZE_PERIODO& f) {
            chooseOption(*f.TIPART, classe);
            cerca(f, giorno(2016, 1, 1), giorno(2016, 12, 31));
            if (codici.isEmpty()) {
                EXPECT_EQ(f.elenco()->totali, (QStringList{"", "", "", "", "0", "0", "0", "0", "0"}));
            }
        });
        QList<QByteArray> trovati;
        for (const QByteArray& r : righeCsv())
            trovati << r.left(r.indexOf(';'));
        EXPECT_EQ(trovati, codici);
        EXPECT_TRUE(readBytes(PERCORSO_GIAC_MOV_CSV()).startsWith(INTESTAZIONE));
    }
}

// Products marked in the chooser beat a code typed; a code typed restricts the
// search even when no article has it; every mark is gone after the search.
TEST_F(GiacenzePeriodo, MarksBeatACodeTypedAndACodeMissingFromTheArticlesStillRestricts)
{
    semina();
    struct Caso {
        const char* nome;
        const char* codice;
        int riga; // marked in the chooser, 0 none
        const char* descrizione;
        QList<QByteArray> codici;
    };
    const std::vector<Caso> casi = {
        {"marks", "A2", 3, "BIONDA-", {"BIONDA"}},
        {"a code", "A2", 0, "MALTO PILS A2 SACCO - KG", {"A2"}},
        {"a code of no article", "IGNOTO", 0,
         "ATTENZIONE, il codice digitato per la ricerca non è presente nella tabella", {}},
        {"no code", "", 0, "TUTTI", {"A10", "A2", "BIONDA", "CONF24", "CONFVUOTA"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        usa<TFPROD_GIACENZE_PERIODO>(GIACENZE_PERIODO, [&](TFPROD_GIACENZE_PERIODO& f) {
            f.CODICE->setFocus();
            typeKeys(f, QString::fromLatin1(c.codice));
            if (c.riga > 0) {
                forms.then<TFPROD_SCEGLI_PRODOTTI_GIACENTI>([&](TFPROD_SCEGLI_PRODOTTI_GIACENTI& s) {
                    activate(s);
                    clickCell(*s.STGRID, 1, c.riga);
                    typeKeys(s, QStringLiteral("X"));
                    const auto candidati = files::readRecords<REC_ARTICOLO>(PERCORSO_CODIFICHE_DI_LAVORO());
                    EXPECT_EQ(candidati[c.riga - 1].ANNO, 1) << "written at once";
                    click(s.BCONF);
                });
                click(f.SpeedButton1);
                activate(f);
            }
            f.DALLADATA->setDayCount(giorno(2016, 1, 1));
            f.ALLADATA->setDayCount(giorno(2016, 12, 31));
            f.BCONF->setFocus();
            EXPECT_EQ(f.DESCOD->toPlainText(), QString::fromUtf8(c.descrizione));
            anteprima();
            click(f.BCONF);
            EXPECT_EQ(f.CODICE->text(), QString());
            EXPECT_EQ(f.DESCOD->toPlainText(), QString());
        });
        QList<QByteArray> trovati;
        for (const QByteArray& r : righeCsv())
            trovati << r.left(r.indexOf(';'));
        EXPECT_EQ(trovati, c.codici);
        QStringList scelti;
        for (const REC_LOTTO& l : files::readRecords<REC_LOTTO>(FILE_TEMP(QStringLiteral("SCELTI.APP"))))
            scelti << l.LOTTO.text();
        const QString scelto = c.riga > 0 ? QStringLiteral("BIONDA") : QString::fromLatin1(c.codice);
        EXPECT_EQ(scelti, scelto.isEmpty() ? QStringList() : QStringList{scelto.leftJustified(20)});
        for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(PERCORSO_CODIFICHE_DI_LAVORO()))
            EXPECT_EQ(a.ANNO, 0) << "no mark outlives the search";
    }
}

// A code picked from the candidates of the class chosen, or the list left with
// nothing picked: the code field and its description, the focus back on it, and
// the search restricted to the code picked.
TEST_F(GiacenzePeriodo, ACodePickedFromTheCandidatesRestrictsTheSearch)
{
    semina();
    usa<TFPROD_GIACENZE_PERIODO>(GIACENZE_PERIODO, [&](TFPROD_GIACENZE_PERIODO& f) {
        chooseOption(*f.TIPART, TIPO_ARTICOLO::BF);
        ASSERT_EQ(files::readRecords<REC_ARTICOLO>(PERCORSO_CODIFICHE_DI_LAVORO()).size(), 1u);
        forms.then<TFLISTVIEW>([](TFLISTVIEW& l) { l.reject(); });
        click(f.BCODICE);
        EXPECT_EQ(f.CODICE->text(), QString());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));

        chooseOption(*f.TIPART, GIACENZE_PERIODO_TUTTE_LE_CLASSI);
        forms.then<TFLISTVIEW>(pickRecord(3));
        click(f.BCODICE);
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("BIONDA"));
        EXPECT_EQ(f.DESCOD->toPlainText(), QStringLiteral("COME IN ANAGRAFICA"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        cerca(f, giorno(2016, 1, 1), giorno(2016, 12, 31));
    });
    EXPECT_EQ(righeCsv(), QList<QByteArray>{"BIONDA;B1;BIONDA 33 CL;PZ;0,00000;10,00000;0,00000;10,00000;3,30000;"});
}

// The "Sel." cell of the chooser: any character marks, a blank first or an
// emptied cell unmarks, a third character is refused; "Svuota" shows the list
// again with the marks as the file holds them.
TEST_F(GiacenzePeriodo, EachKeyInTheChooserWritesTheMarkIntoTheCandidates)
{
    semina();
    usa<TFPROD_GIACENZE_PERIODO>(GIACENZE_PERIODO, [&](TFPROD_GIACENZE_PERIODO& f) {
        chooseOption(*f.TIPART, TIPO_ARTICOLO::MP);
        forms.then<TFPROD_SCEGLI_PRODOTTI_GIACENTI>([](TFPROD_SCEGLI_PRODOTTI_GIACENTI& s) {
            activate(s);
            EXPECT_EQ(s.windowTitle(), QStringLiteral("Scegli i prodotti "));
            ASSERT_EQ(s.STGRID->rowCount(), 3);
            EXPECT_EQ(s.STGRID->cell(0, 0), QStringLiteral("Materia prima / U.M."));
            EXPECT_EQ(s.STGRID->cell(1, 0), QStringLiteral("Sel."));
            EXPECT_EQ(s.STGRID->cell(0, 2), QStringLiteral("A2-COME IN ANAGRAFICA-KG"));
            EXPECT_EQ(focusedControl(s), QStringLiteral("STGRID"));
            const auto marca = [](int riga) {
                return files::readRecords<REC_ARTICOLO>(PERCORSO_CODIFICHE_DI_LAVORO())[riga - 1].ANNO;
            };
            struct Passo {
                int riga;
                QString tasti;
                QString cella;
                std::int32_t marca;
            };
            // the keys of a step go on in the cell of the step before when its row is the same
            const std::vector<Passo> passi = {
                {1, QStringLiteral("?"), QStringLiteral("?"), 1},
                {1, QStringLiteral("ab"), QStringLiteral("?a"), 1},
                {2, QStringLiteral(" x"), QStringLiteral(" x"), 0},
                {1, QStringLiteral("Z"), QStringLiteral("Z"), 1}, // typed over the whole cell
            };
            int riga = 0;
            for (const Passo& p : passi) {
                SCOPED_TRACE(p.tasti.toStdString());
                if (p.riga != riga)
                    clickCell(*s.STGRID, 1, p.riga);
                riga = p.riga;
                typeKeys(s, p.tasti);
                EXPECT_EQ(s.STGRID->cell(1, p.riga), p.cella);
                EXPECT_EQ(marca(p.riga), p.marca);
            }
            clickCell(*s.STGRID, 1, 2);
            clickCell(*s.STGRID, 1, 1);
            pressKey(s.STGRID, Qt::Key_F2);
            pressKey(QApplication::focusWidget(), Qt::Key_End);
            pressKey(QApplication::focusWidget(), Qt::Key_Backspace);
            EXPECT_EQ(s.STGRID->cell(1, 1), QString());
            EXPECT_EQ(marca(1), 0) << "emptied";
            typeKeys(s, QStringLiteral("W"));
            click(s.BSVUOTA);
            EXPECT_EQ(s.STGRID->cell(1, 1), QStringLiteral("X"));
            EXPECT_EQ(s.STGRID->cell(1, 2), QString());
            click(s.BABBANDONA);
        });
        click(f.SpeedButton1);
        activate(f);
        f.BCONF->setFocus();
        EXPECT_EQ(f.DESCOD->toPlainText(), QStringLiteral("A10-"));
    });
}

// A date that does not read stops the search: the focus goes back to the first
// date and the period read before is not searched again.
TEST_F(GiacenzePeriodo, AClickWithADateThatDoesNotReadSearchesNothing)
{
    semina();
    usa<TFPROD_GIACENZE_PERIODO>(GIACENZE_PERIODO, [&](TFPROD_GIACENZE_PERIODO& f) {
        cerca(f, giorno(2016, 1, 1), giorno(2016, 12, 31));
        const QByteArray prima = readBytes(PERCORSO_GIAC_MOV_CSV());
        for (const QString& testo : {QStringLiteral("31/02/2016"), QStringLiteral("__/__/____")}) {
            f.ALLADATA->setFocus();
            f.ALLADATA->setText(testo);
            click(f.BCONF);
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        }
        f.ALLADATA->setDayCount(giorno(2015, 12, 31));
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA")) << "a period that ends before it starts";
        EXPECT_EQ(readBytes(PERCORSO_GIAC_MOV_CSV()), prima);
    });
    EXPECT_EQ(anteprime, 1);
}

// Another deposit reads only its own journals; its name is in the captions.
TEST_F(GiacenzePeriodo, ADepositReadsOnlyItsOwnJournals)
{
    semina();
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
                        std::vector<REC_DITTA>{ditta(1, QStringLiteral("DEPOSITO NORD"), [](REC_DITTA& d) {
                            d.LOCALI = "14100 ASTI";
                            d.INTER1 = 7;
                        })});
    giornale(2016, 7, {mov(1, "BIONDA", "B9", giorno(2016, 5, 1), 'C', 4)});
    usa<TFPROD_GIACENZE_PERIODO>(
        GIACENZA_DEPOSITO,
        [&](TFPROD_GIACENZE_PERIODO& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Giacenze riferite ad un periodo del magazzino: DEPOSITO NORD 14100 ASTI"));
            cerca(f, giorno(2016, 1, 1), giorno(2016, 12, 31));
            EXPECT_TRUE(f.elenco()->titolo.contains(QStringLiteral(" al 31/12/2016 DEPOSITO NORD 14100 ASTI (stampa del ")));
        },
        1);
    EXPECT_EQ(righeCsv(), QList<QByteArray>{"BIONDA;B9;BIONDA 33 CL;PZ;0,00000;4,00000;0,00000;4,00000;1,32000;"});
}

// Over all deposits: a transfer of 4 from the main warehouse to the van sales
// leaves the final stock as it was when the van sales are ticked, and counts only
// as an unload when they are not; rows by code alone, the lot of the first
// movement counted, each year's deposits before the main warehouse.
TEST_F(GiacenzePeriodo, OverTheDepositsTickedATransferLeavesTheFinalUnchanged)
{
    semina();
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
                        std::vector<REC_DITTA>{ditta(1, QStringLiteral("DEPOSITO NORD"), [](REC_DITTA& d) { d.INTER1 = 7; })});
    giornale(2016, CODICE_DEPOSITO::PRINCIPALE,
             {mov(1, "BIONDA", "B1", giorno(2016, 3, 2), 'C', 10, TIPO_MOVIMENTO::CONDIZIONAMENTO),
              mov(2, "BIONDA", "B1", giorno(2016, 4, 1), 'S', 4, 2)});
    giornale(2016, CODICE_DEPOSITO::TENTATA_VENDITA, {mov(1, "BIONDA", "B1", giorno(2016, 4, 1), 'C', 4, 2)});
    giornale(2016, 7, {mov(1, "BIONDA", "B7", giorno(2016, 5, 1), 'C', 1)});
    giornale(2016, CODICE_DEPOSITO::ORDINI, {mov(1, "BIONDA", "B0", giorno(2016, 5, 1), 'C', 100)});

    struct Caso {
        const char* nome;
        std::vector<int> spunte; // lines of ELENCO
        QByteArray riga;
        const char* lotto; // of the row of the work file
    };
    const std::vector<Caso> casi = {
        {"none", {}, "BIONDA;BIONDA 33 CL;PZ;0,00000;10,00000;4,00000;6,00000;1,98000;", "B1"},
        {"the van sales", {1}, "BIONDA;BIONDA 33 CL;PZ;0,00000;14,00000;4,00000;10,00000;3,30000;", "B1"},
        {"the deposit and the van sales", {2, 1}, "BIONDA;BIONDA 33 CL;PZ;0,00000;15,00000;4,00000;11,00000;3,63000;",
         "B1"},
        {"the deposit", {2}, "BIONDA;BIONDA 33 CL;PZ;0,00000;11,00000;4,00000;7,00000;2,31000;", "B7"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        usa<TFPROD_TUTTE_GIACENZE_PERIODO>(TUTTE_GIACENZE_PERIODO, [&](TFPROD_TUTTE_GIACENZE_PERIODO& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Giacenze di magazzino riferite ad un periodo"));
            ASSERT_EQ(f.ELENCO->count(), 4);
            EXPECT_EQ(f.ELENCO->itemText(2), QStringLiteral("DEPOSITO NORD"));
            EXPECT_EQ(f.ELENCO->itemText(3), QStringLiteral("MAGAZZINO ORDINI DA EVADERE"));
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
            for (const int riga : c.spunte)
                tick(*f.ELENCO, riga);
            chooseOption(*f.TIPART, TIPO_ARTICOLO::BF);
            cerca(f, giorno(2016, 1, 1), giorno(2016, 12, 31));
            EXPECT_TRUE(f.elenco()->titolo.startsWith(QStringLiteral(
                "Giacenze di magazzino per il periodo di riferimento dal 01/01/2016 al 31/12/2016 (stampa del ")));
            totaliUgualiAlleSomme(*f.elenco(), 3);
        });
        EXPECT_TRUE(readBytes(PERCORSO_GIAC_MOV_CSV()).startsWith(INTESTAZIONE_TUTTI));
        EXPECT_EQ(righeCsv(), QList<QByteArray>{c.riga});
        bool trovata = false;
        for (const REC_ARTICOLO& r : files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("GIACENZE_MOV.TMP")))) {
            if (r.CODICE.text().trimmed() != QStringLiteral("BIONDA"))
                continue;
            EXPECT_FALSE(trovata) << "one row per code";
            trovata = true;
            EXPECT_EQ(r.LOTTO.text().trimmed(), QString::fromLatin1(c.lotto));
        }
        EXPECT_TRUE(trovata);
    }
}

} // namespace test_giacenze_periodo
