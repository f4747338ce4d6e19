// The conditioning of a brew from its menu road and from the movement chooser's
// road (ARTICOLO_IN_MODIFICA): the brew found by year and number with its litres
// already conditioned, the checks of page 1 and the page changes they guard, the
// materials grid, and the one save that writes the head and its lines and moves
// the stock, or leaves every file as it was.

#include "production/UFORMS_PRODUCTION.h"
#include "production/UPROD_CONDIZIONAMENTO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include "tests/production/CotteTest.h"
#include "tests/production/GiornaleTest.h"
#include "tests/production/MateriePrimeTest.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <tuple>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_condizionamento {

using namespace test_giornale;
using namespace test_materie_prime;

constexpr int CONDIZIONAMENTO = 55; // "Condizionamento > Carico da condizionamento cotta"
const double GIORNO = giorno(2026, 3, 10);
const double DATA_COTTA = giorno(2026, 3, 1);
const double SCADENZA_COTTA = giorno(2027, 3, 1);

// A brew of 2026 as the brew form stores it.
REC_ARTICOLO cotta(std::int32_t id, std::int32_t numero, const char* lotto, double litri, std::int32_t elenco = 0)
{
    return articolo(id, QString(), QString::fromLatin1(lotto), SCADENZA_COTTA, litri, [&](REC_ARTICOLO& r) {
        r.DATA = DATA_COTTA;
        r.NUMERO = numero;
        r.ANNO = 2026;
        r.VALORE1 = 12.5;
        r.TIPO_MOVIMENTO = elenco;
        r.TIPO_BIRRA = "BIONDA";
    });
}

// A movement of a journal: a conditioning's head unless told otherwise.
REC_ARTICOLO movimento(std::int32_t id, double data, const char* codice, const char* l, double quantita,
                       const Campi<REC_ARTICOLO>& campi = {})
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(l), SCADENZA_COTTA, quantita,
                    [&](REC_ARTICOLO& r) {
                        r.DATA = data;
                        r.NUMERO = 12;
                        r.ANNO = 2026;
                        r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::CONDIZIONAMENTO;
                        r.EAN13 = "C";
                        r.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
                        if (campi)
                            campi(r);
                    });
}

// Own beer of the BIONDA type in bottles of 0,33, kegs of 20 litres and an
// article without a default line; ROSSA33 of another type; caps, labels and
// tape for conditioning; a raw material. Stock: 500 caps, 300 labels, 2,5 of
// tape and lots that are not offered. Brews of 2026: 11, 12 (500 litres of
// wort, lot L12), 13 hidden, 20 (33 litres). The journal of 2026 holds a load of
// GIORNO and one of the day after.
void semina()
{
    scriviCodifiche({
        codifica(1, "BIONDA33", TIPO_ARTICOLO::BF, "BIONDA"),
        codifica(2, "ETICHETTE", TIPO_ARTICOLO::CN),
        codifica(3, "FUSTO20", TIPO_ARTICOLO::BF, "BIONDA"),
        codifica(4, "MALTO", TIPO_ARTICOLO::MP),
        codifica(5, "NASTRO", TIPO_ARTICOLO::CN),
        codifica(6, "ROSSA33", TIPO_ARTICOLO::BF, "ROSSA"),
        codifica(7, "SENZAVOLUME", TIPO_ARTICOLO::BF, "BIONDA"),
        codifica(8, "TAPPI", TIPO_ARTICOLO::CN),
    });
    scriviVolumi({{1, 0.33}, {3, 20.0}, {6, 0.33}});
    scriviGiacenze({
        lotto(1, "ETICHETTE", "E1", 300, TIPO_ARTICOLO::CN),
        lotto(2, "MALTO", "M1", 50, TIPO_ARTICOLO::MP),
        lotto(3, "NASTRO", "N1", 2.5, TIPO_ARTICOLO::CN),
        lotto(4, "NASTRO", "N2", 0.0000005, TIPO_ARTICOLO::CN),
        lotto(5, "TAPPI", "T0", 0, TIPO_ARTICOLO::CN),
        lotto(6, "TAPPI", "T1", 500, TIPO_ARTICOLO::CN),
    });
    test_cotte::scriviCotte(2026, {cotta(1, 11, "L11", 300), cotta(2, 12, "L12", 500),
                                   cotta(3, 13, "L13", 400, test_cotte::NASCOSTA), cotta(4, 20, "L20", 33)});
    scriviGiornale(QStringLiteral("2026"), {caricoManuale(4, GIORNO), caricoManuale(6, GIORNO + 1)});
}

// What the user fills in on page 1; the note is typed last, as the key that
// takes the form out of its idle state.
struct Pagina1 {
    QString anno = QStringLiteral("2026");
    QString numero = QStringLiteral("12");
    QString data = QStringLiteral("10/03/2026");
    QString codice = QStringLiteral("BIONDA33");
    QString lotto = QStringLiteral("L12");
    QString pezzi = QStringLiteral("100");
    QString scadenza; // empty: the field left empty
    QString nota = QStringLiteral("PROVA");
};

void compila(TFPROD_CONDIZIONAMENTO& f, const Pagina1& p)
{
    f.INTER2->setText(p.anno);
    f.INTER1->setText(p.numero);
    f.DOUBL1->setText(p.data);
    f.CODICE->setText(p.codice);
    f.CLOTTO->setText(p.lotto);
    f.QUANTI->setText(p.pezzi);
    f.DATSCA->setText(p.scadenza);
    f.DESCOD->setText(QString());
    f.DESCOD->setFocus();
    typeText(f.DESCOD, p.nota);
}

// The field typed anew, then Enter.
void scrivi(TFPROD_CONDIZIONAMENTO& f, QLineEdit* campo, const QString& testo)
{
    campo->setFocus();
    campo->clear();
    typeText(campo, testo);
    pressEnter(f);
}

// Page 1 filled and checked, page 2 shown: the messages of the checks.
QStringList allaPagina2(TFPROD_CONDIZIONAMENTO& f, const Pagina1& p = {})
{
    compila(f, p);
    return messaggi([&] { click(f.BDAPAG1A2); });
}

class Condizionamento : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_PRODUCTION();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    // The form from the menu, used and left.
    static void usa(const std::function<void(TFPROD_CONDIZIONAMENTO&)>& utente)
    {
        usaDalMenu(CONDIZIONAMENTO, utente);
    }

    // The form as the movement chooser opens it on a head.
    static void modifica(const REC_ARTICOLO& testa, const std::function<void(TFPROD_CONDIZIONAMENTO&)>& utente)
    {
        usaSullaTesta(QStringLiteral("FPROD_CONDIZIONAMENTO"), testa, utente);
    }

    TempFolder cartella;
};

// 100 bottles of 0,33 from brew 12 with 100 caps and 100 labels, as the user
// goes through the fields with Enter: the head and its two lines with the next
// ids after every movement of their day, the bottles loaded into the brew's lot
// with the brew's expiry, caps and labels unloaded. Opened again, the 33 litres
// count as conditioned.
TEST_F(Condizionamento, ConditioningABrewLoadsTheBottlesAndUnloadsTheMaterials)
{
    usa([](TFPROD_CONDIZIONAMENTO& f) {
        EXPECT_EQ(f.windowTitle(),
                  QStringLiteral("Carico del prodotto condizionato e scarico dei materiali utilizzati"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER2"));
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        scrivi(f, f.INTER2, QStringLiteral("2026"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER1"));
        typeText(f.INTER1, QStringLiteral("12"));
        pressEnter(f);
        EXPECT_EQ(f.DESCOTTA->toPlainText(),
                  QStringLiteral(" - Cotta n. 12 del 01/03/2026 lotto: L12 scadenza: 01/03/2027\n"
                                 "   litri di mosto BIONDA: 500"));
        EXPECT_EQ(f.LLITRI_MOSTO->text(), QStringLiteral("Totale litri di mosto prodotti: 500"));
        EXPECT_EQ(f.LLITRI_CND->text(), QStringLiteral("Totale litri già condizionati: 0"));
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L12")) << "the brew's lot proposed";
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        f.DOUBL1->setDayCount(GIORNO);
        pressEnter(f);
        typeText(f.CODICE, QStringLiteral("BIONDA33"));
        pressEnter(f);
        EXPECT_EQ(f.DESTABCOD->toPlainText(), QStringLiteral("Articolo BIONDA33 - PZ\nvolume unitario: 0,33"));
        EXPECT_EQ(f.LMAXQUANTI->text(), QStringLiteral("(Max: 1515)"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CLOTTO"));
        pressEnter(f);
        typeText(f.QUANTI, QStringLiteral("100"));
        pressEnter(f);
        pressEnter(f); // the expiry left empty
        EXPECT_EQ(f.DATSCA->dayCount(), SCADENZA_COTTA) << "the brew's expiry";
        typeText(f.DESCOD, QStringLiteral("PRIMO"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("BDAPAG1A2"));
        pressEnter(f);
        ASSERT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(f.Label5->text(), QStringLiteral("BIONDA33 Articolo BIONDA33 - PZ\nvolume unitario: 0,33 100"));
        EXPECT_TRUE(scarica(f, "TAPPI", "T1", QStringLiteral("100")).isEmpty());
        EXPECT_TRUE(scarica(f, "ETICHETTE", "E1", QStringLiteral("100")).isEmpty());
        EXPECT_TRUE(conferma(f).isEmpty());
        EXPECT_FALSE(f.isVisible()) << "a save closes the form";
    });

    const auto movimenti = giornale();
    ASSERT_EQ(movimenti.size(), 5u);
    EXPECT_EQ(idERiferimenti(movimenti),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 0}, {7, 0}, {8, 7}, {9, 7}, {6, 0}}))
        << "after every movement of their day";
    const REC_ARTICOLO& testa = movimenti[1];
    EXPECT_EQ(testa.TIPO_MOVIMENTO, TIPO_MOVIMENTO::CONDIZIONAMENTO);
    EXPECT_EQ(testa.EAN13.bytes(), "C            ");
    EXPECT_EQ(testa.CODICE.text().trimmed(), QStringLiteral("BIONDA33"));
    EXPECT_EQ(testa.LOTTO.text().trimmed(), QStringLiteral("L12"));
    EXPECT_EQ(testa.QUANTITA, 100);
    EXPECT_EQ(testa.DATA, GIORNO);
    EXPECT_EQ(testa.SCADENZA, SCADENZA_COTTA);
    EXPECT_EQ(testa.NUMERO, 12);
    EXPECT_EQ(testa.ANNO, 2026);
    EXPECT_EQ(testa.TIPO_ARTICOLO, TIPO_ARTICOLO::BF);
    EXPECT_EQ(testa.UNITA_MISURA.text().trimmed(), QStringLiteral("PZ"));
    EXPECT_EQ(testa.TIPO_BIRRA.text().trimmed(), QString());
    EXPECT_EQ(testa.VALORE1, 0);
    EXPECT_EQ(testa.DESCRIZIONE.text().trimmed(),
              QStringLiteral("Condizionamento cotta n. 12/2026 PRIMO --> BIONDA33 L12"));
    EXPECT_EQ(testa.DESCRIZIONE.length(), 250u) << "stored filled with blanks";
    EXPECT_EQ(movimenti[2].CODICE.text().trimmed(), QStringLiteral("ETICHETTE")) << "in the grid's order";
    EXPECT_EQ(movimenti[2].VALORE1, 300);
    const REC_ARTICOLO& tappi = movimenti[3];
    EXPECT_EQ(tappi.TIPO_MOVIMENTO, TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI);
    EXPECT_EQ(tappi.EAN13.bytes(), "S            ");
    EXPECT_EQ(tappi.CODICE.text().trimmed(), QStringLiteral("TAPPI"));
    EXPECT_EQ(tappi.LOTTO.text().trimmed(), QStringLiteral("T1"));
    EXPECT_EQ(tappi.QUANTITA, 100);
    EXPECT_EQ(tappi.VALORE1, 500) << "the quantity that was available";
    EXPECT_EQ(tappi.SCADENZA, SCADENZA_MATERIALI) << "the lot's own";
    EXPECT_EQ(tappi.DATA, GIORNO);
    EXPECT_EQ(tappi.NUMERO, 12);
    EXPECT_EQ(tappi.ANNO, 2026);
    EXPECT_EQ(tappi.DESCRIZIONE.bytes(), testa.DESCRIZIONE.bytes());

    const auto bottiglie = lottoIn(QStringLiteral("BIONDA33"), QStringLiteral("L12"));
    ASSERT_TRUE(bottiglie);
    EXPECT_EQ(bottiglie->QUANTITA, 100);
    EXPECT_EQ(bottiglie->SCADENZA, SCADENZA_COTTA);
    EXPECT_EQ(bottiglie->DESCRIZIONE.text().trimmed(), QStringLiteral("Articolo BIONDA33")) << "made from the article";
    EXPECT_EQ(lottoIn(QStringLiteral("TAPPI"), QStringLiteral("T1"))->QUANTITA, 400);
    EXPECT_EQ(lottoIn(QStringLiteral("ETICHETTE"), QStringLiteral("E1"))->QUANTITA, 200);

    usa([](TFPROD_CONDIZIONAMENTO& f) {
        scrivi(f, f.INTER2, QStringLiteral("2026"));
        typeText(f.INTER1, QStringLiteral("12"));
        pressEnter(f);
        EXPECT_EQ(f.LLITRI_CND->text(), QStringLiteral("Totale litri già condizionati: 33"));
        f.DOUBL1->setDayCount(GIORNO);
        scrivi(f, f.CODICE, QStringLiteral("BIONDA33"));
        EXPECT_EQ(f.LMAXQUANTI->text(), QStringLiteral("(Max: 1415)")) << "(500 - 33) / 0,33";
        scrivi(f, f.CODICE, QStringLiteral("FUSTO20"));
        EXPECT_EQ(f.LMAXQUANTI->text(), QStringLiteral("(Max: 23)"));
    });
}

// The year of the brew: a text that is no number or a year out of 2011-2050
// keeps the focus in INTER2 and loads nothing; an accepted year sets the shared
// year folder and lists its brews, and one without brews gives an empty list.
TEST_F(Condizionamento, TheBrewYearIsRefusedWhenItIsNoYearOfTheBrews)
{
    struct Caso {
        const char* anno;
        bool accettato;
        std::size_t cotte;  // listed afterwards
        const char* numero; // then typed into INTER1, with Enter
        const char* dopo;   // where the focus goes
    };
    const Caso casi[] = {
        {"2026", true, 3, "12", "DOUBL1"}, {"20X4", false, 3}, {"2010", false, 3}, {"2051", false, 3},
        {"2011", true, 0, "1", "INTER2"}, // no brews: no list to choose from
        {"2050", true, 0, "1", "INTER2"},
    };
    usa([&](TFPROD_CONDIZIONAMENTO& f) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.anno);
            CARTELLA_ANNO = QStringLiteral("prima");
            scrivi(f, f.INTER2, QString::fromLatin1(c.anno));
            EXPECT_EQ(focusedControl(f), c.accettato ? QStringLiteral("INTER1") : QStringLiteral("INTER2"));
            const QString cartellaAnno = cartella.file(QString::fromLatin1(c.anno));
            EXPECT_EQ(CARTELLA_ANNO, c.accettato ? cartellaAnno : QStringLiteral("prima"));
            EXPECT_EQ(files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("COTTE.DAT"))).size(), c.cotte);
            if (c.numero) {
                typeText(f.INTER1, QString::fromLatin1(c.numero));
                pressEnter(f);
                EXPECT_EQ(focusedControl(f), QString::fromLatin1(c.dopo));
            }
        }
    });
}

// A year that is not a number, confirmed: no conversion error, nothing written,
// the focus back on the year.
TEST_F(Condizionamento, AYearThatIsNoNumberWritesNothingOnConfirm)
{
    const auto prima = magazzino(cartella);
    usa([](TFPROD_CONDIZIONAMENTO& f) {
        compila(f, {.anno = QStringLiteral("20X4")});
        EXPECT_TRUE(conferma(f).isEmpty());
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER2"));
    });
    EXPECT_EQ(magazzino(cartella), prima);
}

// Brew 13 is hidden from the lists: not found by its number, and the list that
// opens instead offers the others; a brew picked there is shown.
TEST_F(Condizionamento, AHiddenBrewIsNeitherListedNorFoundAndTheListShowsAPickedBrew)
{
    usa([](TFPROD_CONDIZIONAMENTO& f) {
        scrivi(f, f.INTER2, QStringLiteral("2026"));
        typeText(f.INTER1, QStringLiteral("13"));
        QList<std::int32_t> offerte;
        DialogScript lista;
        lista.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
            for (const REC_ARTICOLO& c : files::readRecords<REC_ARTICOLO>(PERCORSO_ELENCO))
                offerte << c.NUMERO;
            pickRecord(4)(l);
        });
        pressEnter(f);
        EXPECT_EQ(offerte, (QList<std::int32_t>{11, 12, 20}));
        EXPECT_EQ(f.INTER1->text(), QStringLiteral("20"));
        EXPECT_EQ(f.LLITRI_MOSTO->text(), QStringLiteral("Totale litri di mosto prodotti: 33"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER1"));
        pressEnter(f);
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L20"));
    });
}

// The litres already conditioned of brew 12 of 2026: its loads of kind 101 in
// the journals of 2026 to 2031, each pieces x the article's volume; not those of
// 2032, of another brew or brew year, unloads, other kinds, codes that are no
// article, nor, in a modification, the head being modified.
TEST_F(Condizionamento, TheLitresConditionedCountTheBrewsLoadsOfSixYears)
{
    const auto di = [](std::int32_t numero, std::int32_t anno, const char* verso, std::int32_t tipo) {
        return [=](REC_ARTICOLO& r) {
            r.NUMERO = numero;
            r.ANNO = anno;
            r.EAN13 = verso;
            r.TIPO_MOVIMENTO = tipo;
        };
    };
    const std::int32_t C = TIPO_MOVIMENTO::CONDIZIONAMENTO;
    const REC_ARTICOLO modificata = movimento(20, giorno(2026, 5, 1), "BIONDA33", "L12", 100);
    auto anno2026 = giornale();
    anno2026.insert(anno2026.end(), {modificata,
                                     movimento(21, giorno(2026, 5, 2), "BIONDA33", "L12", 1000, di(12, 2025, "C", C)),
                                     movimento(22, giorno(2026, 5, 2), "BIONDA33", "L12", 1000, di(11, 2026, "C", C)),
                                     movimento(23, giorno(2026, 5, 2), "BIONDA33", "L12", 1000, di(12, 2026, "S", C)),
                                     movimento(24, giorno(2026, 5, 2), "BIONDA33", "L12", 1000,
                                               di(12, 2026, "C", TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI)),
                                     movimento(25, giorno(2026, 5, 2), "IGNOTO", "L12", 1000)});
    scriviGiornale(QStringLiteral("2026"), anno2026);
    scriviGiornale(QStringLiteral("2027"), {movimento(1, giorno(2027, 1, 5), "SENZAVOLUME", "L12", 10)});
    scriviGiornale(QStringLiteral("2031"), {movimento(1, giorno(2031, 1, 5), "FUSTO20", "L12", 2)});
    scriviGiornale(QStringLiteral("2032"), {movimento(1, giorno(2032, 1, 5), "FUSTO20", "L12", 1)});

    usa([](TFPROD_CONDIZIONAMENTO& f) {
        scrivi(f, f.INTER2, QStringLiteral("2026"));
        scrivi(f, f.INTER1, QStringLiteral("12"));
        EXPECT_EQ(f.LLITRI_CND->text(), QStringLiteral("Totale litri già condizionati: 73"));
    });
    modifica(modificata, [](TFPROD_CONDIZIONAMENTO& f) {
        scrivi(f, f.INTER1, QStringLiteral("12"));
        EXPECT_EQ(f.LLITRI_CND->text(), QStringLiteral("Totale litri già condizionati: 40"));
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L12")) << "a modification keeps its lot";
    });
}

// The greatest number of pieces the rest of the wort fills, whole pieces only;
// "?" for an article without a volume. Until a brew is shown, a new opening
// keeps the litres and the beer type of the brew shown last.
TEST_F(Condizionamento, TheMaximumOfPiecesIsWhatTheRestOfTheWortFills)
{
    struct Caso {
        const char* cotta;
        const char* codice;
        const char* massimo;
    };
    const Caso casi[] = {
        {"20", "BIONDA33", "(Max: 100)"}, // 33 litres in bottles of 0,33: all of them
        {"20", "FUSTO20", "(Max: 1)"},
        {"20", "SENZAVOLUME", "(Max: ?)"},
        {"12", "ROSSA33", "(Max: 1515)"}, // any article is taken, whatever its beer type
        {"12", "TAPPI", "(Max: ?)"},
    };
    usa([&](TFPROD_CONDIZIONAMENTO& f) {
        scrivi(f, f.INTER2, QStringLiteral("2026"));
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.codice);
            scrivi(f, f.INTER1, QString::fromLatin1(c.cotta));
            f.CODICE->setFocus();
            f.CODICE->clear();
            typeText(f.CODICE, QString::fromLatin1(c.codice));
            pressEnter(f); // found: no list opens
            EXPECT_EQ(f.LMAXQUANTI->text(), QString::fromLatin1(c.massimo));
        }
    });
    usa([](TFPROD_CONDIZIONAMENTO& f) {
        EXPECT_EQ(f.LLITRI_MOSTO->text(), QString()) << "emptied at each opening";
        QStringList offerti;
        DialogScript lista;
        lista.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
            for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(PERCORSO_ELENCO))
                offerti << a.CODICE.text().trimmed();
            pickRecord(-1)(l);
        });
        click(f.BCODICE);
        EXPECT_EQ(offerti, (QStringList{QStringLiteral("BIONDA33"), QStringLiteral("FUSTO20"),
                                        QStringLiteral("SENZAVOLUME")}))
            << "own beer of the type of the brew shown last";
        scrivi(f, f.CODICE, QStringLiteral("FUSTO20"));
        EXPECT_EQ(f.LMAXQUANTI->text(), QStringLiteral("(Max: 25)")) << "the 500 litres of brew 12, shown last";
    });
}

// Every check of page 1 runs, each failing one with its message, and the focus
// ends on the last that failed; nothing is written and the form stays on page 1.
TEST_F(Condizionamento, EveryCheckOfPage1RunsAndTheFocusEndsOnTheLastThatFailed)
{
    struct Caso {
        const char* nome;
        Pagina1 pagina;
        QStringList messaggi;
        QString campo;
    };
    const QString pezzi = QStringLiteral("quantità obbligatoria");
    const QString lotto = QStringLiteral("lotto obbligatorio");
    const Caso casi[] = {
        {"no pieces and no lot", {.lotto = {}, .pezzi = QStringLiteral("0")}, {pezzi, lotto}, QStringLiteral("CLOTTO")},
        {"empty pieces", {.pezzi = {}}, {pezzi}, QStringLiteral("QUANTI")},
        {"a code that is no article", {.codice = QStringLiteral("IGNOTO")}, {}, QStringLiteral("CODICE")},
        {"an unreadable date", {.data = QStringLiteral("31/02/2026")}, {}, QStringLiteral("DOUBL1")},
        {"a year whose journal is out of reach", {.data = QStringLiteral("10/03/2040")}, {}, QStringLiteral("DOUBL1")},
        {"a brew that is not there", {.numero = QStringLiteral("99")}, {}, QStringLiteral("INTER2")},
        {"all wrong",
         {.numero = QStringLiteral("99"), .data = QStringLiteral("  /  /    "), .codice = QStringLiteral("IGNOTO"),
          .lotto = QStringLiteral(" "), .pezzi = {}},
         {pezzi, lotto},
         QStringLiteral("INTER2")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto prima = magazzino(cartella);
        usa([&](TFPROD_CONDIZIONAMENTO& f) {
            compila(f, c.pagina);
            EXPECT_EQ(conferma(f), c.messaggi);
            EXPECT_EQ(focusedControl(f), c.campo);
            EXPECT_EQ(f.PageControl1->currentIndex(), 0);
            EXPECT_TRUE(f.isVisible());
        });
        EXPECT_EQ(magazzino(cartella), prima);
    }
}

// Showing a brew while the lot is empty proposes its lot, and its expiry through
// an expiry left unreadable; "=Data scadenza lotto" puts it back. A lot typed
// after the brew stays.
TEST_F(Condizionamento, TheBrewShownProposesItsLotAndItsExpiry)
{
    usa([](TFPROD_CONDIZIONAMENTO& f) {
        scrivi(f, f.INTER2, QStringLiteral("2026"));
        f.DATSCA->setDayCount(giorno(2030, 1, 1));
        scrivi(f, f.INTER1, QStringLiteral("12"));
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L12"));
        EXPECT_EQ(f.DATSCA->dayCount(), std::nullopt) << "emptied for the brew's expiry";
        f.DATSCA->setFocus();
        typeText(f.DATSCA, QStringLiteral("9"));
        pressEnter(f);
        EXPECT_EQ(f.DATSCA->dayCount(), SCADENZA_COTTA) << "an unreadable expiry becomes the brew's";
        f.DATSCA->setDayCount(giorno(2030, 1, 1));
        click(f.BDATSCA);
        EXPECT_EQ(f.DATSCA->dayCount(), SCADENZA_COTTA);

        scrivi(f, f.CLOTTO, QStringLiteral("MIO"));
        f.CODICE->setText(QStringLiteral("BIONDA33"));
        f.QUANTI->setText(QStringLiteral("100"));
        f.DATSCA->setDayCount(giorno(2030, 1, 1));
        f.INTER2->setFocus(); // not through INTER1, which empties the lot of a new conditioning
        f.INTER1->setText(QStringLiteral("11"));
        MessageScript messaggi;
        messaggi.allowUnscripted();
        click(f.BDAPAG1A2);
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("MIO"));
        EXPECT_EQ(f.DATSCA->dayCount(), giorno(2030, 1, 1));
        EXPECT_EQ(f.LLITRI_MOSTO->text(), QStringLiteral("Totale litri di mosto prodotti: 300"));
    });
}

// The pages: no change while nothing was typed; leaving page 1 runs its checks;
// page 1 is always there to go back to; page 2 repeats code, product and pieces.
TEST_F(Condizionamento, LeavingPage1RunsItsChecksAndNothingTypedChangesNoPage)
{
    usa([](TFPROD_CONDIZIONAMENTO& f) {
        QTabBar* linguette = f.PageControl1->tabBar();
        click(linguette, linguette->tabRect(1).center());
        EXPECT_EQ(f.PageControl1->currentIndex(), 0) << "untouched";
        click(f.BDAPAG1A2);
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        {
            MessageScript nessuno;
            click(f.BCONF);
            EXPECT_EQ(focusedControl(f), QStringLiteral("INTER2"));
        }

        EXPECT_EQ(allaPagina2(f, {.lotto = {}}), QStringList{QStringLiteral("lotto obbligatorio")});
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        EXPECT_EQ(allaPagina2(f), QStringList());
        ASSERT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID"));
        EXPECT_EQ(f.Label5->text(), QStringLiteral("BIONDA33 Articolo BIONDA33 - PZ\nvolume unitario: 0,33 100"));
        click(f.BDAPAG2A1);
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        f.QUANTI->setText(QStringLiteral("0"));
        MessageScript messaggi;
        messaggi.allowUnscripted();
        click(linguette, linguette->tabRect(1).center());
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        EXPECT_EQ(testi(messaggi), QStringList{QStringLiteral("quantità obbligatoria")});
        EXPECT_EQ(focusedControl(f), QStringLiteral("QUANTI"));
    });
}

// A product described at the full length of its field: page 2 repeats the
// description above the grid, and the form still fits a screen of 1280 x 1024
// with every button in reach; the text wraps inside its label.
TEST_F(Condizionamento, ALongProductDescriptionWrapsAndTheFormStaysOnTheScreen)
{
    QByteArray descrizione;
    while (descrizione.size() < 240)
        descrizione += "BIRRA CHIARA ARTIGIANALE NON FILTRATA RIFERMENTATA IN BOTTIGLIA ";
    descrizione.truncate(250);
    auto articoli = files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE());
    articoli[0] = codifica(1, "BIONDA33", TIPO_ARTICOLO::BF, "BIONDA", descrizione.constData());
    scriviCodifiche(articoli);
    usa([&](TFPROD_CONDIZIONAMENTO& f) {
        EXPECT_EQ(allaPagina2(f), QStringList());
        ASSERT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_TRUE(f.Label5->text().contains(QString::fromLatin1(descrizione)));
        const QStringList fuori = buttonsOutOfReach(f);
        EXPECT_TRUE(fuori.isEmpty()) << fuori.join(u' ').toStdString();
        EXPECT_LE(f.width(), 1280);
        EXPECT_LE(f.height(), 1024);
        const QRect etichetta(f.Label5->mapTo(&f, QPoint(0, 0)), f.Label5->size());
        EXPECT_TRUE(f.rect().contains(etichetta)) << "the whole description shows";
        EXPECT_GE(f.Label5->height(), 3 * f.Label5->fontMetrics().height()) << "wrapped onto lines of its own";
    });
}

// The materials: the lots of class 1 holding more than 0,000001, with their
// article's description; a quantity read with 2 decimals and taken up to the
// stock + 0,00001, a greater one refused and its cell emptied; no key past 10
// characters, nor any but digits and the comma, and no beep.
TEST_F(Condizionamento, TheMaterialsGridOffersTheConditioningLotsAndTakesUpToTheirStock)
{
    usa([](TFPROD_CONDIZIONAMENTO& f) {
        allaPagina2(f);
        ASSERT_EQ(f.STGRID->rowCount(), 4);
        EXPECT_EQ(f.STGRID->cell(0, 0), QStringLiteral("Codice / Descrizione"));
        EXPECT_EQ(f.STGRID->cell(SCARICO, 0), QStringLiteral("Scarico"));
        EXPECT_EQ(f.STGRID->cell(0, 1), QStringLiteral("ETICHETTE-Articolo ETICHETTE"));
        EXPECT_EQ(f.STGRID->cell(1, 1), QStringLiteral("E1 (01/01/2028)"));
        EXPECT_EQ(f.STGRID->cell(2, 1), QStringLiteral("300"));
        EXPECT_EQ(f.STGRID->cell(2, 2), QStringLiteral("2,5"));
        EXPECT_EQ(f.STGRID->cell(0, 3), QStringLiteral("TAPPI-Articolo TAPPI"));

        EXPECT_TRUE(scarica(f, "TAPPI", "T1", QStringLiteral("1,234")).isEmpty());
        EXPECT_TRUE(scarica(f, "NASTRO", "N1", QStringLiteral("2,5")).isEmpty()) << "all of the stock";
        EXPECT_EQ(scarica(f, "ETICHETTE", "E1", QStringLiteral("301")),
                  QStringList{QStringLiteral("Quantità superiore alla giacenza")});
        EXPECT_EQ(f.STGRID->cell(SCARICO, 1), QString()) << "emptied";
        EXPECT_EQ(files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("ARTICOLI.APP")))[0].QUANTITA, 0)
            << "as before the edit, not the 30 typed on the way";
        BeepCounter beep;
        EXPECT_TRUE(scarica(f, "ETICHETTE", "E1", QStringLiteral("x0000000001-5")).isEmpty());
        EXPECT_EQ(beep.count(), 0);

        const auto righe = files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("ARTICOLI.APP")));
        ASSERT_EQ(righe.size(), 3u);
        EXPECT_EQ(righe[0].QUANTITA, 1) << "ten characters, the rest dropped";
        EXPECT_EQ(righe[0].VALORE1, 300);
        EXPECT_EQ(righe[1].QUANTITA, 2.5);
        EXPECT_DOUBLE_EQ(righe[2].QUANTITA, 1.23);
    });
}

// No material used: the question; No keeps the form on the grid with nothing
// written, OK saves the head alone. -5 pieces load -5; a long note is cut with
// the description at 250 characters.
TEST_F(Condizionamento, WithoutMaterialsTheQuestionDecidesAndOkSavesTheHeadAlone)
{
    // 8 bottles of the lot conditioned before: the 5 taken off leave 3
    auto lotti = giacenze();
    lotti.insert(lotti.begin(), lotto(7, "BIONDA33", "L12", 8, TIPO_ARTICOLO::BF));
    scriviGiacenze(lotti);
    const QString domanda =
        QStringLiteral("Attenzione, non sono stati indicati materiali usati per il condizionamento! "
                       "Premi \"OK\" per CONFERMARE la registrazione ");
    const auto prima = magazzino(cartella);
    const QString nota = QString(240, QLatin1Char('N'));
    usa([&](TFPROD_CONDIZIONAMENTO& f) {
        compila(f, {.pezzi = QStringLiteral("-5"), .nota = nota});
        ASSERT_NO_FATAL_FAILURE(confermaRispondendoNo(f, domanda));
        EXPECT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID"));
        EXPECT_EQ(magazzino(cartella), prima);
        EXPECT_EQ(conferma(f, 1), QStringList{domanda});
        EXPECT_FALSE(f.isVisible());
    });
    const auto movimenti = giornale();
    ASSERT_EQ(movimenti.size(), 3u);
    const REC_ARTICOLO& testa = movimenti[1];
    EXPECT_EQ(testa.QUANTITA, -5);
    EXPECT_EQ(testa.DESCRIZIONE.text(),
              (QStringLiteral("Condizionamento cotta n. 12/2026 ") + nota).left(250));
    EXPECT_EQ(lottoIn(QStringLiteral("BIONDA33"), QStringLiteral("L12"))->QUANTITA, 3);
}

// The same conditioning twice: told the second time, saved twice, each with a
// block of ids above every id before it.
TEST_F(Condizionamento, TheSameConditioningTwiceIsToldAndSavedTwice)
{
    const auto una = [](TFPROD_CONDIZIONAMENTO& f) {
        allaPagina2(f);
        scarica(f, "TAPPI", "T1", QStringLiteral("10"));
        return conferma(f);
    };
    usa([&](TFPROD_CONDIZIONAMENTO& f) { EXPECT_TRUE(una(f).isEmpty()); });
    usa([&](TFPROD_CONDIZIONAMENTO& f) {
        EXPECT_EQ(allaPagina2(f), QStringList{QStringLiteral("Attenzione in memoria è presente un movimento uguale")});
        scarica(f, "TAPPI", "T1", QStringLiteral("10"));
        EXPECT_EQ(conferma(f), QStringList{QStringLiteral("Attenzione in memoria è presente un movimento uguale")});
    });
    EXPECT_EQ(idsDi(giornale()), (std::vector<std::int32_t>{4, 7, 8, 9, 10, 6}));
    EXPECT_EQ(lottoIn(QStringLiteral("BIONDA33"), QStringLiteral("L12"))->QUANTITA, 200);
}

// A new article of own beer from the form: the editor opened for class 5 hands
// it back into the code, and the product list is made again.
TEST_F(Condizionamento, ANewArticleComesBackIntoTheCodeAndTheListIsMadeAgain)
{
    REGISTRA_FORM(QStringLiteral("FTAB_CODIFICHE"), [] {
        EXPECT_EQ(MODO_SCELTA, TIPO_ARTICOLO::BF);
        EXPECT_FALSE(DA_MENU);
        EXPECT_EQ(ARTICOLO_NUOVO.ID, 0);
        auto articoli = files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE());
        ARTICOLO_NUOVO = codifica(9, "BIONDA75", TIPO_ARTICOLO::BF, "BIONDA");
        articoli.insert(articoli.begin() + 1, ARTICOLO_NUOVO);
        files::writeRecords(FILE_CODIFICHE(), articoli);
    });
    usa([](TFPROD_CONDIZIONAMENTO& f) {
        scrivi(f, f.INTER2, QStringLiteral("2026"));
        scrivi(f, f.INTER1, QStringLiteral("12"));
        click(f.BNCODICE);
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("BIONDA75"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        QStringList offerti;
        DialogScript lista;
        lista.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
            for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(PERCORSO_ELENCO))
                offerti << a.CODICE.text().trimmed();
            pickRecord(3)(l);
        });
        click(f.BCODICE);
        EXPECT_EQ(offerti, (QStringList{QStringLiteral("BIONDA33"), QStringLiteral("BIONDA75"),
                                        QStringLiteral("FUSTO20"), QStringLiteral("SENZAVOLUME")}));
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("FUSTO20"));
        EXPECT_EQ(f.DESTABCOD->toPlainText(), QStringLiteral("Articolo FUSTO20 - PZ"));
    });
}

// A conditioning of 31/12/2026 (caps T1 100, labels E1 50, tape of a lot gone
// since) and the stock it left; the journal of 2027 holds one movement.
REC_ARTICOLO semina_modifica()
{
    const double data = giorno(2026, 12, 31);
    const REC_ARTICOLO testa = movimento(20, data, "BIONDA33", "L12", 100);
    const auto riga = [&](std::int32_t id, const char* codice, const char* l, double quantita) {
        return movimento(id, data, codice, l, quantita, [&](REC_ARTICOLO& r) {
            r.ID_RIFERIMENTO = 20;
            r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI;
            r.EAN13 = "S";
            r.TIPO_ARTICOLO = TIPO_ARTICOLO::CN;
            r.SCADENZA = SCADENZA_MATERIALI;
            r.DESCRIZIONE = "Condizionamento cotta n. 12/2026 VECCHIO --> BIONDA33 L12";
        });
    };
    auto anno2026 = giornale();
    anno2026.insert(anno2026.end(), {testa, riga(21, "TAPPI", "T1", 100), riga(22, "ETICHETTE", "E1", 50),
                                     riga(23, "NASTRO", "N9", 5)});
    scriviGiornale(QStringLiteral("2026"), anno2026);
    scriviGiornale(QStringLiteral("2027"), {caricoManuale(30, giorno(2027, 1, 2))});
    auto lotti = giacenze();
    lotti.push_back(lotto(7, "BIONDA33", "L12", 100, TIPO_ARTICOLO::BF));
    for (REC_ARTICOLO& l : lotti) {
        if (l.CODICE.text().trimmed() == QStringLiteral("TAPPI") && l.LOTTO.text().trimmed() == QStringLiteral("T1"))
            l.QUANTITA = 400;
        if (l.CODICE.text().trimmed() == QStringLiteral("ETICHETTE"))
            l.QUANTITA = 250;
    }
    scriviGiacenze(lotti);
    return testa;
}

// The modification moved into 2027, as the user types it: 120 bottles, 120 caps, 60 labels.
void modificaIn2027(TFPROD_CONDIZIONAMENTO& f)
{
    f.QUANTI->setFocus();
    f.QUANTI->clear();
    typeText(f.QUANTI, QStringLiteral("120"));
    f.DOUBL1->setDayCount(giorno(2027, 1, 2));
    click(f.BDAPAG1A2);
    clickCell(*f.STGRID, SCARICO, riga(*f.STGRID, "TAPPI", "T1"));
    typeKeys(f, QStringLiteral("120"));
    clickCell(*f.STGRID, SCARICO, riga(*f.STGRID, "ETICHETTE", "E1"));
    typeKeys(f, QStringLiteral("60"));
}

// The movement chooser's road: the head's fields shown, the note to type again,
// its old materials offered again on top of the stock; moved into 2027, the old
// head and lines leave the journal of 2026 and their stock effect is undone, the
// new ones take new ids in the journal of 2027.
TEST_F(Condizionamento, AModificationIntoTheNextYearReplacesTheOldHeadAndLines)
{
    const REC_ARTICOLO testa = semina_modifica();
    modifica(testa, [](TFPROD_CONDIZIONAMENTO& f) {
        EXPECT_EQ(f.INTER2->text(), QStringLiteral("2026"));
        EXPECT_EQ(f.INTER1->text(), QStringLiteral("12"));
        EXPECT_EQ(f.DOUBL1->dayCount(), giorno(2026, 12, 31));
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("BIONDA33"));
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L12"));
        EXPECT_EQ(f.QUANTI->text(), QStringLiteral("100"));
        EXPECT_EQ(f.DATSCA->dayCount(), SCADENZA_COTTA);
        EXPECT_EQ(f.DESCOD->text(), QString()) << "the note is typed again";
        EXPECT_EQ(f.DESTABCOD->toPlainText(), QStringLiteral("Articolo BIONDA33 - PZ\nvolume unitario: 0,33"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER2"));

        const int tappi = riga(*f.STGRID, "TAPPI", "T1");
        EXPECT_EQ(f.STGRID->cell(2, tappi), QStringLiteral("500")) << "400 in stock and the 100 given back";
        EXPECT_EQ(f.STGRID->cell(SCARICO, tappi), QStringLiteral("100"));
        const int nastro = riga(*f.STGRID, "NASTRO", "N9");
        ASSERT_GT(nastro, 0) << "a lot gone since is offered for its old quantity";
        EXPECT_EQ(f.STGRID->cell(2, nastro), QStringLiteral("5"));
        EXPECT_EQ(f.STGRID->cell(SCARICO, nastro), QStringLiteral("5"));

        modificaIn2027(f);
        EXPECT_TRUE(conferma(f).isEmpty()) << "no duplicate warning in a modification";
        EXPECT_FALSE(f.isVisible());
    });

    const auto nuovi = giornaleDopoLaModificaIn2027();
    ASSERT_EQ(nuovi.size(), 5u);
    EXPECT_EQ(idERiferimenti(nuovi), (std::vector<std::pair<std::int32_t, std::int32_t>>{
                                  {30, 0}, {31, 0}, {32, 31}, {33, 31}, {34, 31}}));
    EXPECT_EQ(nuovi[1].QUANTITA, 120);
    EXPECT_EQ(nuovi[1].DATA, giorno(2027, 1, 2));
    EXPECT_EQ(nuovi[1].DESCRIZIONE.text().trimmed(),
              QStringLiteral("Condizionamento cotta n. 12/2026  --> BIONDA33 L12"))
        << "the note typed again, here none";
    std::vector<std::tuple<QString, double, double>> righe;
    for (std::size_t i = 2; i < nuovi.size(); ++i)
        righe.emplace_back(nuovi[i].CODICE.text().trimmed(), nuovi[i].QUANTITA, nuovi[i].VALORE1);
    EXPECT_EQ(righe, (std::vector<std::tuple<QString, double, double>>{
                         {QStringLiteral("ETICHETTE"), 60, 300}, {QStringLiteral("TAPPI"), 120, 500},
                         {QStringLiteral("NASTRO"), 5, 5}}))
        << "in the grid's order, each with what was available to it";

    EXPECT_EQ(lottoIn(QStringLiteral("BIONDA33"), QStringLiteral("L12"))->QUANTITA, 120);
    EXPECT_EQ(lottoIn(QStringLiteral("TAPPI"), QStringLiteral("T1"))->QUANTITA, 380);
    EXPECT_EQ(lottoIn(QStringLiteral("ETICHETTE"), QStringLiteral("E1"))->QUANTITA, 240);
    const auto nastro = lottoIn(QStringLiteral("NASTRO"), QStringLiteral("N9"));
    ASSERT_TRUE(nastro) << "made again when given back";
    EXPECT_EQ(nastro->QUANTITA, 0);
}

// The materials the old version took go back to lots that keep the expiry they
// were given since; a lot gone since comes back with its old line's.
TEST_F(Condizionamento, AModificationGivesTheMaterialsBackToLotsThatKeepTheirExpiry)
{
    const double cambiata = giorno(2028, 6, 30);
    const REC_ARTICOLO testa = semina_modifica();
    cambiaScadenza("TAPPI", "T1", cambiata);
    modifica(testa, [](TFPROD_CONDIZIONAMENTO& f) {
        modificaIn2027(f);
        EXPECT_TRUE(conferma(f).isEmpty());
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(quantitaIn("TAPPI", "T1"), 380);
    EXPECT_EQ(lottoIn(QStringLiteral("TAPPI"), QStringLiteral("T1"))->SCADENZA, cambiata);
    EXPECT_EQ(lottoIn(QStringLiteral("ETICHETTE"), QStringLiteral("E1"))->SCADENZA, SCADENZA_MATERIALI);
    const auto nastro = lottoIn(QStringLiteral("NASTRO"), QStringLiteral("N9"));
    ASSERT_TRUE(nastro);
    EXPECT_EQ(nastro->SCADENZA, SCADENZA_MATERIALI);
    EXPECT_EQ(nastro->TIPO_ARTICOLO, TIPO_ARTICOLO::CN);
}

// Another workstation deleted the conditioning meanwhile: nothing is given back
// for it, nothing written, and the user is told.
TEST_F(Condizionamento, AConditioningDeletedMeanwhileIsToldAndNothingIsWritten)
{
    const REC_ARTICOLO testa = semina_modifica();
    scriviGiornale(QStringLiteral("2026"), {});
    const auto prima = magazzino(cartella);
    modifica(testa, [](TFPROD_CONDIZIONAMENTO& f) {
        f.DESCOD->setFocus();
        typeText(f.DESCOD, QStringLiteral("X"));
        const QStringList messaggi = conferma(f, 1);
        ASSERT_EQ(messaggi.size(), 2) << "no materials to give back: the question first";
        EXPECT_EQ(messaggi.back(), MOVIMENTO_SPARITO);
    });
    EXPECT_EQ(magazzino(cartella), prima);
}

// The modification into the next year failing at any write: every file as it
// was, the error shown, the form open with what was typed.
TEST_F(Condizionamento, AModificationThatFailsAtAnyWriteLeavesEveryFileAsItWas)
{
    modificaCheFallisce<TFPROD_CONDIZIONAMENTO>(
        [] {
            semina();
            return semina_modifica();
        },
        modifica, modificaIn2027,
        [](TFPROD_CONDIZIONAMENTO& f) {
            EXPECT_EQ(f.QUANTI->text(), QStringLiteral("120")) << "what was typed stays";
            EXPECT_EQ(files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("ARTICOLI.APP")))[0].QUANTITA, 60);
        });
}

TEST_F(Condizionamento, AProcessKilledHalfWayThroughAModificationIsUndoneAtTheNextStart)
{
    const REC_ARTICOLO vecchia = semina_modifica();
    std::vector<REC_ARTICOLO> precedenti;
    for (const REC_ARTICOLO& m : giornale()) {
        if (m.ID_RIFERIMENTO == vecchia.ID)
            precedenti.push_back(m);
    }
    expectAProcessKilledHalfWayIsUndoneAtTheNextStart(
        cartella.path(),
        [&] {
            REC_ARTICOLO nuova = vecchia;
            nuova.DATA = giorno(2027, 1, 2);
            REC_ARTICOLO tappi = lotto(6, "TAPPI", "T1", 120, TIPO_ARTICOLO::CN);
            tappi.VALORE1 = 500;
            dati::SALVA_CONDIZIONAMENTO(nuova, {tappi}, vecchia, precedenti);
        },
        5);
}

} // namespace test_condizionamento
