// The packaging from its menu road and from the movement chooser's road
// (ARTICOLO_IN_MODIFICA): the pack and its composition, the products and
// materials grids, the page changes and the checks they run, the questions of the
// confirmation, and the one save that writes the head and its lines and moves the
// stock, or leaves every file as it was.

#include "production/UFORMS_PRODUCTION.h"
#include "production/UKIT_PRODUZIONE.h"
#include "production/UPROD_CONFEZIONAMENTO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include "tests/production/GiornaleTest.h"
#include "tests/production/MateriePrimeTest.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <tuple>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_confezionamento {

using namespace test_giornale;
using namespace test_materie_prime;

constexpr int CONFEZIONAMENTO = 69; // "Produzioni > Confezioni > Carica confezioni"
constexpr int PAGINA_PRODOTTI = 1;
constexpr int PAGINA_MATERIALI = 2;
constexpr int PAGINA_CONFERMA = 3;
const double GIORNO = giorno(2026, 3, 10);
const double SCADENZA_L1 = giorno(2027, 6, 1);
const double SCADENZA_L2 = giorno(2027, 3, 1);
const double SCADENZA_R1 = giorno(2027, 1, 1);

const QString DOMANDA_COMPOSIZIONE =
    QStringLiteral("Attenzione, non è stata rispettata la composizione già codificata! Premi \"OK\" per CONFERMARE "
                   "la registrazione ");
const QString DOMANDA_MATERIALI = QStringLiteral("Attenzione, non sono stati indicati materiali usati per il "
                                                 "confezionamento! Premi \"OK\" per CONFERMARE la registrazione ");

REC_ARTICOLO componente(std::int32_t id, const char* codice, double perConfezione)
{
    return articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& r) {
        r.QUANTITA = perConfezione;
        r.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
        r.DESCRIZIONE = "Birra in bottiglia";
        r.VALORE2 = 99; // what a check once left there
    });
}

// A stock lot of own beer, carrying the data of its brew: brew 12 of 2026, in
// bottles of 0,33.
REC_ARTICOLO birra(std::int32_t id, const char* codice, const char* l, double quantita, double scadenza)
{
    return lotto(id, codice, l, quantita, TIPO_ARTICOLO::BF, scadenza, [](REC_ARTICOLO& r) {
        r.NUMERO = 12;
        r.ANNO = 2026;
        r.VALORE2 = 0.33;
    });
}

QByteArray bytes(const REC_ARTICOLO& r)
{
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

// A head of a packaging of PACCO6 as stored: packs of 3,5 with the expiry of L2.
REC_ARTICOLO testaConfezionamento(std::int32_t id, const char* l, double confezioni, double data, const char* nota)
{
    const auto campi = [&](REC_ARTICOLO& r) {
        r.TIPO_ARTICOLO = TIPO_ARTICOLO::CB;
        r.DATA = data;
        r.VALORE1 = 3.5;
        r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::CONFEZIONAMENTO;
        r.DESCRIZIONE = (QByteArray("Confezionamento ") + nota).constData();
        r.EAN13 = "C";
    };
    return articolo(id, QStringLiteral("PACCO6"), QString::fromLatin1(l), SCADENZA_L2, confezioni, campi);
}

// A line of that head as stored: a copy of the stock lot, the quantity taken of
// what was available.
REC_ARTICOLO rigaConfezionamento(std::int32_t id, const REC_ARTICOLO& testa, const REC_ARTICOLO& lotto,
                                 double quantita, double disponibile)
{
    return con(lotto, [&](REC_ARTICOLO& r) {
        r.ID = id;
        r.ID_RIFERIMENTO = testa.ID;
        r.QUANTITA = quantita;
        r.VALORE1 = disponibile;
        r.DATA = testa.DATA;
        r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::CONFEZIONAMENTO_COMPONENTI;
        r.DESCRIZIONE = testa.DESCRIZIONE.text().trimmed() + QStringLiteral(" di Confezione da 6 lotto ")
                        + testa.LOTTO.text().trimmed();
        r.EAN13 = "S";
    });
}

// Own beer in bottles and a red one, cartons, malt; the pack of 6 bottles
// (composition BIONDA33 x 6), the pack of 6 red ones and a pack without a
// composition file. Stock: BIONDA33 L1 40 and L2 20 (the earlier expiry), 100
// cartons, 50 malt, 30 red. The journal of 2026 holds a load of GIORNO and one
// of the day after.
void semina()
{
    scriviCodifiche({
        codifica(1, "BIONDA33", TIPO_ARTICOLO::BF),
        codifica(2, "CARTONE", TIPO_ARTICOLO::CN),
        codifica(3, "MALTO", TIPO_ARTICOLO::MP),
        codifica(4, "PACCO6", TIPO_ARTICOLO::CB, "", "Confezione da 6"),
        codifica(5, "PACCOROSSA", TIPO_ARTICOLO::CB),
        codifica(6, "PACCOX", TIPO_ARTICOLO::CB, "", "Confezione senza composizione"),
        codifica(7, "ROSSA33", TIPO_ARTICOLO::BF),
    });
    files::writeRecords(FILE_COMPOSIZIONE(4), std::vector<REC_ARTICOLO>{componente(1, "BIONDA33", 6)});
    files::writeRecords(FILE_COMPOSIZIONE(5), std::vector<REC_ARTICOLO>{componente(1, "ROSSA33", 6)});
    scriviGiacenze({
        birra(1, "BIONDA33", "L1", 40, SCADENZA_L1),
        birra(2, "BIONDA33", "L2", 20, SCADENZA_L2),
        lotto(3, "CARTONE", "C1", 100, TIPO_ARTICOLO::CN),
        lotto(4, "MALTO", "M0", 0, TIPO_ARTICOLO::MP),
        lotto(5, "MALTO", "M1", 50, TIPO_ARTICOLO::MP),
        birra(6, "ROSSA33", "R1", 30, SCADENZA_R1),
    });
    scriviGiornale(QStringLiteral("2026"), {caricoManuale(4, GIORNO), caricoManuale(6, GIORNO + 1)});
}

QStringList lista(std::initializer_list<const char*> testi)
{
    QStringList out;
    for (const char* t : testi)
        out << QString::fromLatin1(t);
    return out;
}

// The rows of a grid as "code lot available taken".
QStringList righeGriglia(const ui::StringGrid& griglia)
{
    QStringList out;
    for (int r = 1; r < griglia.rowCount(); ++r)
        out << QStringList{griglia.cell(0, r).section(QLatin1Char('-'), 0, 0), griglia.cell(1, r).section(' ', 0, 0),
                           griglia.cell(2, r), griglia.cell(SCARICO, r)}
                   .join(QLatin1Char(' '));
    return out;
}

struct Scarico {
    const char* codice;
    const char* lotto;
    const char* quantita;
};

// A quantity typed into a lot's cell of one of the two grids; returns the messages shown.
QStringList scarica(TFPROD_CONFEZIONAMENTO& f, ui::StringGrid& griglia, const Scarico& s)
{
    return scrivi(f, griglia, s.codice, s.lotto, QString::fromLatin1(s.quantita), SCARICO);
}

// What the user fills in, page by page; the note is the key that takes the form
// out of its idle state. 10 packs of 6 from L1 and L2, with 10 cartons.
struct Immissione {
    QString data = QStringLiteral("10/03/2026");
    QString codice = QStringLiteral("PACCO6");
    QString confezioni = QStringLiteral("10");
    QString nota = QStringLiteral("PRIMO");
    std::vector<Scarico> prodotti{{"BIONDA33", "L1", "40"}, {"BIONDA33", "L2", "20"}};
    std::vector<Scarico> materiali{{"CARTONE", "C1", "10"}};
    QString peso = QStringLiteral("3,5");
};

void compilaPagina1(TFPROD_CONFEZIONAMENTO& f, const Immissione& c)
{
    f.DOUBL1->setText(c.data);
    f.CODICE->setText(c.codice);
    f.QUANTI->setText(c.confezioni);
    f.DESCOD->setText(QString());
    f.DESCOD->setFocus();
    typeText(f.DESCOD, c.nota);
}

// Pages 1 to 3 filled, each left by its forward button, page 4 shown with the
// weight typed: the messages shown on the way.
QStringList allaPagina4(TFPROD_CONFEZIONAMENTO& f, const Immissione& c = {})
{
    compilaPagina1(f, c);
    QStringList mostrati = messaggi([&] { click(f.BDAPAG1A2); });
    for (const Scarico& s : c.prodotti)
        mostrati << scarica(f, *f.STGRID1, s);
    mostrati << messaggi([&] { click(f.BitBtn1); });
    for (const Scarico& s : c.materiali)
        mostrati << scarica(f, *f.STGRID2, s);
    mostrati << messaggi([&] { click(f.BitBtn2); });
    f.DOUBL2->setText(c.peso);
    return mostrati;
}

class Confezionamento : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_PRODUCTION();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    // The form from the menu, used and left.
    static void usa(const std::function<void(TFPROD_CONFEZIONAMENTO&)>& utente)
    {
        usaDalMenu(CONFEZIONAMENTO, utente);
    }

    // The form as the movement chooser opens it on a head.
    static void modifica(const REC_ARTICOLO& testa, const std::function<void(TFPROD_CONFEZIONAMENTO&)>& utente)
    {
        usaSullaTesta(QStringLiteral("FPROD_CONFEZIONAMENTO"), testa, utente);
    }

    TempFolder cartella;
};

// 10 packs of 6 bottles from the two lots of the beer (40 and 20) and 10
// cartons, as the user goes through the fields with Enter: no question; the
// lot of the first beer lot and the earliest expiry proposed; a head and three
// lines with consecutive ids after every movement of their day, the beer before
// the carton; the beer and the cartons unloaded, the packs loaded with their
// unit weight into a lot made from the pack article.
TEST_F(Confezionamento, TenPacksFromTwoLotsLoadThePacksAndUnloadTheBeerAndTheCartons)
{
    usa([](TFPROD_CONFEZIONAMENTO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Confezionamento di prodotto finito condizionato"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        f.DOUBL1->setDayCount(GIORNO);
        pressEnter(f);
        typeText(f.CODICE, QStringLiteral("PACCO6"));
        pressEnter(f);
        EXPECT_EQ(f.DESTABCOD->toPlainText(), QStringLiteral("Confezione da 6 - CF\n") + QString(47, QLatin1Char('='))
                                                   + QStringLiteral("\nQ. 6 BIONDA33 Birra in bottiglia"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("QUANTI"));
        typeText(f.QUANTI, QStringLiteral("10"));
        pressEnter(f);
        typeText(f.DESCOD, QStringLiteral("PRIMO"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("BDAPAG1A2"));
        pressEnter(f);
        ASSERT_EQ(f.PageControl1->currentIndex(), PAGINA_PRODOTTI);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID1"));
        typeKeys(f, QStringLiteral("40"));
        pressEnter(f);
        typeKeys(f, QStringLiteral("20"));
        pressEnter(f);
        pressEnter(f); // the red beer and the malt left as they are
        pressEnter(f);
        ASSERT_EQ(f.PageControl1->currentIndex(), PAGINA_MATERIALI) << "Enter in the last row";
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID2"));
        typeKeys(f, QStringLiteral("10"));
        {
            MessageScript nessuno;
            pressEnter(f);
        }
        ASSERT_EQ(f.PageControl1->currentIndex(), PAGINA_CONFERMA);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CLOTTO"));
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L1")) << "the lot of the first beer used";
        EXPECT_EQ(f.DATSCA->dayCount(), SCADENZA_L2) << "the earliest expiry of the beer used";
        EXPECT_EQ(f.RIEP1->toPlainText(), f.DESTABCOD->toPlainText());
        EXPECT_EQ(f.RIEPQUANTI->text(), QStringLiteral("10"));
        EXPECT_EQ(f.RIEP23->toPlainText(), QStringLiteral(" Q. 40 --- BIONDA33 L1 Articolo BIONDA33\n"
                                                          " Q. 20 --- BIONDA33 L2 Articolo BIONDA33\n"
                                                          "---------- altri materiali -----------------------------\n"
                                                          " Q. 10 --- CARTONE C1 Articolo CARTONE"));
        pressEnter(f);
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL2"));
        typeText(f.DOUBL2, QStringLiteral("3,5"));
        MessageScript nessuno;
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        pressEnter(f);
        EXPECT_FALSE(f.isVisible()) << "a save closes the form";
    });

    const auto movimenti = giornale();
    ASSERT_EQ(idsDi(movimenti), (std::vector<std::int32_t>{4, 7, 8, 9, 10, 6}));
    const REC_ARTICOLO testa = testaConfezionamento(7, "L1", 10, GIORNO, "PRIMO");
    EXPECT_EQ(bytes(movimenti[1]), bytes(testa)) << "every other field 0 or blank";
    const REC_ARTICOLO l1 = birra(1, "BIONDA33", "L1", 40, SCADENZA_L1);
    EXPECT_EQ(bytes(movimenti[2]), bytes(rigaConfezionamento(8, testa, l1, 40, 40)))
        << "a copy of the lot, its brew's data kept";
    const REC_ARTICOLO l2 = birra(2, "BIONDA33", "L2", 20, SCADENZA_L2);
    EXPECT_EQ(bytes(movimenti[3]), bytes(rigaConfezionamento(9, testa, l2, 20, 20)));
    const REC_ARTICOLO c1 = lotto(3, "CARTONE", "C1", 100, TIPO_ARTICOLO::CN);
    EXPECT_EQ(bytes(movimenti[4]), bytes(rigaConfezionamento(10, testa, c1, 10, 100)));

    EXPECT_EQ(quantitaIn("BIONDA33", "L1"), 0);
    EXPECT_EQ(quantitaIn("BIONDA33", "L2"), 0);
    EXPECT_EQ(quantitaIn("CARTONE", "C1"), 90);
    const auto confezioni = lottoIn(QStringLiteral("PACCO6"), QStringLiteral("L1"));
    ASSERT_TRUE(confezioni);
    EXPECT_EQ(confezioni->QUANTITA, 10);
    EXPECT_EQ(confezioni->VALORE1, 3.5) << "the unit weight";
    EXPECT_EQ(confezioni->SCADENZA, SCADENZA_L2);
    EXPECT_EQ(confezioni->TIPO_ARTICOLO, TIPO_ARTICOLO::CB);
    EXPECT_EQ(confezioni->DESCRIZIONE.text().trimmed(), QStringLiteral("Confezione da 6")) << "made from the article";
}

// The work files of an opening: a file per class 0 to 5 of the lots in stock;
// the products (own beer, bought goods, raw materials) holding stock; the
// materials; the packs to choose from.
TEST_F(Confezionamento, TheOpeningListsTheLotsInStockByClass)
{
    usa([](TFPROD_CONFEZIONAMENTO& f) {
        const auto codici = [](const QString& nome) {
            QStringList out;
            for (const REC_ARTICOLO& r : files::readRecords<REC_ARTICOLO>(FILE_TEMP(nome)))
                out << r.CODICE.text().trimmed() + QLatin1Char(' ') + r.LOTTO.text().trimmed();
            return out;
        };
        const QStringList classi[] = {{QStringLiteral("MALTO M1")}, {QStringLiteral("CARTONE C1")}, {}, {}, {},
                                      {QStringLiteral("BIONDA33 L1"), QStringLiteral("BIONDA33 L2"),
                                       QStringLiteral("ROSSA33 R1")}};
        for (int classe = 0; classe < 6; ++classe) {
            const QString nome = QString::number(classe) + QStringLiteral(".APP");
            EXPECT_TRUE(files::fileExists(FILE_TEMP(nome))) << classe;
            EXPECT_EQ(codici(nome), classi[classe]) << classe;
        }
        EXPECT_EQ(codici(QStringLiteral("TUTTI.APP")),
                  lista({"BIONDA33 L1", "BIONDA33 L2", "ROSSA33 R1", "MALTO M1"}));
        EXPECT_EQ(righeGriglia(*f.STGRID1),
                  lista({"BIONDA33 L1 40 ", "BIONDA33 L2 20 ", "ROSSA33 R1 30 ", "MALTO M1 50 "}));
        EXPECT_EQ(righeGriglia(*f.STGRID2), QStringList{QStringLiteral("CARTONE C1 100 ")});
        EXPECT_EQ(codici(QStringLiteral("CODIFICHE.TAB")),
                  lista({"PACCO6 ", "PACCOROSSA ", "PACCOX "}));
        EXPECT_TRUE(files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("PRECMOV.ART"))).empty());
    });
}

// A pack looked up puts the lots of its components first, in the composition's
// order, and drops what was typed; the same code again keeps it; another code
// orders the list again.
TEST_F(Confezionamento, APackLookedUpPutsItsComponentsFirstAndAnotherCodeDiscardsTheQuantities)
{
    usa([](TFPROD_CONFEZIONAMENTO& f) {
        const auto codice = [&](const char* testo) {
            click(f.BDAPAG2A1);
            f.CODICE->setFocus();
            f.CODICE->clear();
            typeText(f.CODICE, QString::fromLatin1(testo));
            pressEnter(f);
            click(f.BDAPAG1A2);
            return righeGriglia(*f.STGRID1);
        };
        compilaPagina1(f, {.codice = QStringLiteral("PACCOROSSA")});
        click(f.BDAPAG1A2);
        EXPECT_EQ(righeGriglia(*f.STGRID1),
                  lista({"ROSSA33 R1 30 ", "BIONDA33 L1 40 ", "BIONDA33 L2 20 ", "MALTO M1 50 "}));
        scarica(f, *f.STGRID1, {"ROSSA33", "R1", "6"});
        scarica(f, *f.STGRID1, {"BIONDA33", "L1", "5"});
        EXPECT_EQ(codice("PACCOROSSA"),
                  lista({"ROSSA33 R1 30 6", "BIONDA33 L1 40 5", "BIONDA33 L2 20 ", "MALTO M1 50 "}));
        MessageScript messaggi;
        messaggi.allowUnscripted(); // nothing used any more when page 2 is left
        EXPECT_EQ(codice("PACCO6"), lista({"BIONDA33 L1 40 ", "BIONDA33 L2 20 ", "ROSSA33 R1 30 ", "MALTO M1 50 "}));
        for (const REC_ARTICOLO& r : files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("PRODOTTI.APP"))))
            EXPECT_EQ(r.QUANTITA, 0) << "discarded";
    });
}

// The products against the composition of 6 bottles a pack, 10 packs: the lots
// of the component must make 60 within 0,0001 and no product stand outside it,
// else the question, whose No goes back to the products with nothing written.
// The composition file stays byte for byte as it was through every check.
TEST_F(Confezionamento, APackagingOffItsCompositionIsAskedAndTheCompositionFileIsOnlyRead)
{
    struct Caso {
        const char* nome;
        std::vector<Scarico> prodotti;
        bool domanda;
    };
    const Caso casi[] = {
        {"one bottle short", {{"BIONDA33", "L1", "39"}, {"BIONDA33", "L2", "20"}}, true},
        {"a hundredth short", {{"BIONDA33", "L1", "40"}, {"BIONDA33", "L2", "19,99"}}, true},
        {"a product outside it", {{"BIONDA33", "L1", "40"}, {"BIONDA33", "L2", "20"}, {"MALTO", "M1", "1"}}, true},
        {"one bottle too many", {{"BIONDA33", "L1", "40"}, {"BIONDA33", "L2", "20"}, {"ROSSA33", "R1", "1"}}, true},
        {"two lots making 60", {{"BIONDA33", "L1", "40"}, {"BIONDA33", "L2", "20"}}, false}, // saves: the last case
    };
    const QByteArray composizione = readBytes(FILE_COMPOSIZIONE(4));
    ASSERT_FALSE(composizione.isEmpty());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto prima = magazzino(cartella);
        usa([&](TFPROD_CONFEZIONAMENTO& f) {
            Immissione immissione;
            immissione.prodotti = c.prodotti;
            EXPECT_TRUE(allaPagina4(f, immissione).isEmpty());
            EXPECT_EQ(readBytes(FILE_COMPOSIZIONE(4)), composizione);
            EXPECT_EQ(conferma(f), c.domanda ? QStringList{DOMANDA_COMPOSIZIONE} : QStringList{});
            EXPECT_EQ(f.isVisible(), c.domanda);
            if (c.domanda) {
                EXPECT_EQ(f.PageControl1->currentIndex(), PAGINA_PRODOTTI);
                EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID1"));
            }
        });
        EXPECT_EQ(readBytes(FILE_COMPOSIZIONE(4)), composizione);
        if (c.domanda)
            EXPECT_EQ(magazzino(cartella), prima);
        else
            EXPECT_EQ(giornale().size(), 6u);
    }
}

// One bottle short: the warning question, No (its default) back to page 2 with
// nothing written; OK the next time saves the packaging as it is.
TEST_F(Confezionamento, OneBottleShortAsksNoGoesBackAndOkSaves)
{
    const auto prima = magazzino(cartella);
    usa([&](TFPROD_CONFEZIONAMENTO& f) {
        Immissione immissione;
        immissione.prodotti = {{"BIONDA33", "L1", "39"}, {"BIONDA33", "L2", "20"}};
        allaPagina4(f, immissione);
        ASSERT_NO_FATAL_FAILURE(confermaRispondendoNo(f, DOMANDA_COMPOSIZIONE));
        EXPECT_EQ(f.PageControl1->currentIndex(), PAGINA_PRODOTTI);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID1"));
        EXPECT_EQ(magazzino(cartella), prima);
        click(f.BitBtn1);
        click(f.BitBtn2);
        EXPECT_EQ(conferma(f, 1), QStringList{DOMANDA_COMPOSIZIONE});
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(giornale().size(), 6u);
    EXPECT_EQ(quantitaIn("BIONDA33", "L1"), 1);
    EXPECT_EQ(quantitaIn("PACCO6", "L1"), 10);
}

// A pack whose composition file is missing has no components: whatever goes in
// is off its composition, asked, and saved on OK. Without materials the second
// question comes; its No goes back to the materials, OK saves the products alone.
TEST_F(Confezionamento, APackWithoutCompositionAndNoMaterialsAreAskedAndOkSaves)
{
    ASSERT_FALSE(files::fileExists(FILE_COMPOSIZIONE(6)));
    usa([&](TFPROD_CONFEZIONAMENTO& f) {
        Immissione immissione;
        immissione.codice = QStringLiteral("PACCOX");
        immissione.confezioni = QStringLiteral("2");
        immissione.prodotti = {{"BIONDA33", "L1", "12"}};
        immissione.materiali = {};
        EXPECT_TRUE(allaPagina4(f, immissione).isEmpty());
        EXPECT_EQ(f.DESTABCOD->toPlainText(),
                  QStringLiteral("Confezione senza composizione - CF\n") + QString(47, QLatin1Char('=')));
        EXPECT_EQ(conferma(f, 1), (QStringList{DOMANDA_COMPOSIZIONE, DOMANDA_MATERIALI}));
        EXPECT_EQ(f.PageControl1->currentIndex(), PAGINA_MATERIALI);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID2"));
        click(f.BitBtn2);
        EXPECT_EQ(conferma(f, 2), (QStringList{DOMANDA_COMPOSIZIONE, DOMANDA_MATERIALI}));
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_FALSE(files::fileExists(FILE_COMPOSIZIONE(6))) << "still missing";
    const auto movimenti = giornale();
    ASSERT_EQ(idsDi(movimenti), (std::vector<std::int32_t>{4, 7, 8, 6}));
    EXPECT_EQ(movimenti[2].CODICE.text().trimmed(), QStringLiteral("BIONDA33"));
    EXPECT_EQ(quantitaIn("PACCOX", "L1"), 2);
}

// What the confirmation refuses, each time with nothing written and the focus on
// the field at fault, and what it takes: an expiry from 31/12/2010 on, free of
// the journals' years (the date is not); one whose text sorts before 01/01/2000
// gives way to the earliest of the beer used, an empty one without beer becomes
// 08/04/2064; the weight is read with 5 decimals.
TEST_F(Confezionamento, TheConfirmationChecksTheLotTheExpiryThePacksAndTheDate)
{
    struct Caso {
        const char* nome;
        Immissione immissione;
        std::function<void(TFPROD_CONFEZIONAMENTO&)> poi; // on page 4
        int conOk;
        QStringList messaggi;
        const char* campo;  // where the focus goes; nullptr: saved
        int pagina;
        double scadenza = 0; // of the head saved
        double peso = 3.5;
    };
    const auto scadenza = [](const char* testo) {
        return [=](TFPROD_CONFEZIONAMENTO& f) { f.DATSCA->setText(QString::fromLatin1(testo)); };
    };
    Immissione senzaBirra;
    senzaBirra.codice = QStringLiteral("PACCOX");
    senzaBirra.prodotti = {{"MALTO", "M1", "6"}};
    const QString lottoObbligatorio = QStringLiteral("lotto obbligatorio");
    const Caso casi[] = {
        {"an expiry of 30/12/2010", {}, scadenza("30/12/2010"), 0, {}, "DATSCA", PAGINA_CONFERMA},
        {"an unreadable expiry", {}, scadenza("31/02/2027"), 0, {}, "DATSCA", PAGINA_CONFERMA},
        {"an expiry of 31/12/2010, a weight of 6 decimals", {.peso = QStringLiteral("1,234567")},
         scadenza("31/12/2010"), 0, {}, nullptr, 0, giorno(2010, 12, 31), 1.23457},
        {"an expiry whose text sorts before 01/01/2000", {}, scadenza("01/01/1999"), 0, {}, nullptr, 0, SCADENZA_L2},
        // told as the focus leaves the empty lot for the button, where it stays
        {"no own beer and no lot", senzaBirra, {}, 0, {lottoObbligatorio}, "CLOTTO", PAGINA_CONFERMA},
        {"no own beer, a lot and the expiry left empty", senzaBirra,
         [](TFPROD_CONFEZIONAMENTO& f) { f.CLOTTO->setText(QStringLiteral("X1")); }, 1, {DOMANDA_COMPOSIZIONE},
         nullptr, 0, giorno(2064, 4, 8)},
        {"no packs", {}, [](TFPROD_CONFEZIONAMENTO& f) { f.QUANTI->setText(QStringLiteral("0")); }, 0,
         {QStringLiteral("quantità obbligatoria")}, "QUANTI", 0},
        {"a date of a year the journals do not keep",
         {},
         [](TFPROD_CONFEZIONAMENTO& f) { f.DOUBL1->setText(QStringLiteral("10/03/2040")); },
         0,
         {},
         "DOUBL1",
         0},
        {"an unreadable date", {}, [](TFPROD_CONFEZIONAMENTO& f) { f.DOUBL1->setText(QStringLiteral("31/02/2026")); },
         0, {}, "DOUBL1", 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        semina();
        const auto prima = magazzino(cartella);
        usa([&](TFPROD_CONFEZIONAMENTO& f) {
            allaPagina4(f, c.immissione);
            if (c.poi)
                c.poi(f);
            EXPECT_EQ(conferma(f, c.conOk), c.messaggi);
            EXPECT_EQ(f.isVisible(), c.campo != nullptr);
            if (c.campo) {
                EXPECT_EQ(focusedControl(f), QString::fromLatin1(c.campo));
                EXPECT_EQ(f.PageControl1->currentIndex(), c.pagina);
            }
        });
        if (c.campo) {
            EXPECT_EQ(magazzino(cartella), prima);
            EXPECT_FALSE(files::fileExists(FILE_MOVIMENTI(QStringLiteral("2040"), CODICE_DEPOSITO::PRINCIPALE)));
        } else {
            ASSERT_EQ(giornale().size(), c.immissione.materiali.size() + c.immissione.prodotti.size() + 3);
            EXPECT_EQ(giornale()[1].SCADENZA, c.scadenza);
            EXPECT_EQ(giornale()[1].VALORE1, c.peso);
        }
    }
}

// The grids: four columns, three fixed; a quantity read with 2 decimals and
// taken up to the lot's stock + 0,00001; the key that passes it shows the
// message and puts the row back as it was before the edit, not at the 4 typed on
// the way; no key past 10 characters, nor any but digits and the comma, and no
// beep.
TEST_F(Confezionamento, TheGridsTakeUpToTheStockOfEachLot)
{
    usa([](TFPROD_CONFEZIONAMENTO& f) {
        compilaPagina1(f, {});
        click(f.BDAPAG1A2);
        ASSERT_EQ(f.PageControl1->currentIndex(), PAGINA_PRODOTTI);
        for (ui::StringGrid* griglia : {f.STGRID1, f.STGRID2}) {
            EXPECT_EQ(griglia->fixedCols(), 3);
            const std::tuple<QString, int> colonne[] = {{QStringLiteral("Codice / Descrizione"), 510},
                                                        {QStringLiteral("Lotto (scadenza)"), 180},
                                                        {QStringLiteral("Giacenza"), 70},
                                                        {QStringLiteral("Scarico"), 80}};
            for (int col = 0; col < 4; ++col) {
                EXPECT_EQ(griglia->cell(col, 0), std::get<0>(colonne[col]));
                EXPECT_EQ(griglia->colWidth(col), std::get<1>(colonne[col]));
            }
        }
        EXPECT_EQ(f.STGRID1->cell(0, 1), QStringLiteral("BIONDA33-Articolo BIONDA33"));
        EXPECT_EQ(f.STGRID1->cell(1, 1), QStringLiteral("L1 (01/06/2027)"));

        EXPECT_EQ(scarica(f, *f.STGRID1, {"BIONDA33", "L1", "41"}),
                  QStringList{QStringLiteral("Quantità superiore alla giacenza")});
        EXPECT_EQ(f.STGRID1->cell(SCARICO, 1), QString()) << "emptied";
        EXPECT_TRUE(scarica(f, *f.STGRID1, {"BIONDA33", "L2", "20,001"}).isEmpty()) << "20,00 up to the stock";
        BeepCounter beep;
        EXPECT_TRUE(scarica(f, *f.STGRID1, {"MALTO", "M1", "x0000000001-5"}).isEmpty());
        EXPECT_EQ(beep.count(), 0);

        const auto righe = files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("PRODOTTI.APP")));
        ASSERT_EQ(righe.size(), 4u);
        EXPECT_EQ(righe[0].QUANTITA, 0) << "not the 4 typed on the way";
        EXPECT_EQ(righe[1].QUANTITA, 20);
        EXPECT_EQ(righe[3].QUANTITA, 1) << "ten characters, the rest dropped";

        // The materials: 10 cartons of 100, then 150 typed in another edit.
        click(f.BitBtn1);
        EXPECT_TRUE(scarica(f, *f.STGRID2, {"CARTONE", "C1", "10"}).isEmpty());
        pressEnter(f);
        EXPECT_EQ(scarica(f, *f.STGRID2, {"CARTONE", "C1", "150"}),
                  QStringList{QStringLiteral("Quantità superiore alla giacenza")});
        EXPECT_EQ(f.STGRID2->cell(SCARICO, riga(*f.STGRID2, "CARTONE", "C1")), QStringLiteral("10"));
        const auto cartoni =
            files::readRecords<REC_ARTICOLO>(FILE_TEMP(QString::number(TIPO_ARTICOLO::CN) + QStringLiteral(".APP")));
        ASSERT_EQ(cartoni.size(), 1u);
        EXPECT_EQ(cartoni[0].QUANTITA, 10) << "the earlier edit's, not the 15 of \"150\" on the way";
    });
}

// The pages: nothing changes page while nothing was typed; a tab or a forward
// button runs the check of the page left and stays on a failure; a back button
// runs it, messages included, and moves anyway; Enter in a grid's last row moves
// on without a check.
TEST_F(Confezionamento, LeavingAPageRunsItsCheckAndABackButtonMovesAnyway)
{
    usa([](TFPROD_CONFEZIONAMENTO& f) {
        QTabBar* linguette = f.PageControl1->tabBar();
        const auto linguetta = [&](int pagina) {
            return messaggi([&] { click(linguette, linguette->tabRect(pagina).center()); });
        };
        linguetta(PAGINA_PRODOTTI);
        EXPECT_EQ(f.PageControl1->currentIndex(), 0) << "untouched";
        click(f.BDAPAG1A2);
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);

        compilaPagina1(f, {.codice = QStringLiteral("IGNOTO")});
        EXPECT_TRUE(linguetta(PAGINA_PRODOTTI).isEmpty()) << "an unknown code says nothing";
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        f.CODICE->setText(QStringLiteral("PACCO6"));
        f.QUANTI->setText(QString());
        EXPECT_EQ(linguetta(PAGINA_CONFERMA), QStringList{QStringLiteral("quantità obbligatoria")});
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        EXPECT_EQ(focusedControl(f), QStringLiteral("QUANTI"));
        f.QUANTI->setText(QStringLiteral("10"));
        EXPECT_TRUE(linguetta(PAGINA_PRODOTTI).isEmpty());
        ASSERT_EQ(f.PageControl1->currentIndex(), PAGINA_PRODOTTI);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID1"));

        const QStringList nessunProdotto{QStringLiteral("nessun prodotto selezionato")};
        EXPECT_EQ(linguetta(PAGINA_MATERIALI), nessunProdotto);
        EXPECT_EQ(f.PageControl1->currentIndex(), PAGINA_PRODOTTI);
        EXPECT_EQ(messaggi([&] { click(f.BDAPAG2A1); }), nessunProdotto);
        EXPECT_EQ(f.PageControl1->currentIndex(), 0) << "back anyway";
        click(f.BDAPAG1A2);
        clickCell(*f.STGRID1, SCARICO, f.STGRID1->rowCount() - 1);
        {
            MessageScript nessuno;
            pressEnter(f);
        }
        EXPECT_EQ(f.PageControl1->currentIndex(), PAGINA_MATERIALI) << "Enter in the last row: no check";
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID2"));
        {
            MessageScript nessuno;
            click(f.BitBtn3);
        }
        EXPECT_EQ(f.PageControl1->currentIndex(), PAGINA_PRODOTTI);
        scarica(f, *f.STGRID1, {"BIONDA33", "L1", "6"});
        click(f.BitBtn1);
        click(f.BitBtn2);
        ASSERT_EQ(f.PageControl1->currentIndex(), PAGINA_CONFERMA);
        EXPECT_EQ(focusedControl(f), QStringLiteral("CLOTTO"));
        f.DATSCA->setFocus();
        f.DATSCA->setText(QStringLiteral("30/12/2010"));
        click(f.BitBtn4);
        EXPECT_EQ(f.PageControl1->currentIndex(), PAGINA_MATERIALI);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID2")) << "a refused field no longer shown keeps no focus";
        EXPECT_TRUE(linguetta(0).isEmpty()) << "the materials need nothing";
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    });
}

// The same packaging twice: told the second time and saved twice; the packs go
// into the lot that holds the first ones, which takes the new expiry and keeps
// the first unit weight.
TEST_F(Confezionamento, TheSamePackagingTwiceIsToldAndAddsToItsLot)
{
    Immissione una;
    una.confezioni = QStringLiteral("1");
    una.prodotti = {{"BIONDA33", "L1", "6"}};
    una.materiali = {{"CARTONE", "C1", "1"}};
    usa([&](TFPROD_CONFEZIONAMENTO& f) {
        allaPagina4(f, una);
        EXPECT_TRUE(conferma(f).isEmpty());
    });
    una.peso = QStringLiteral("4");
    usa([&](TFPROD_CONFEZIONAMENTO& f) {
        allaPagina4(f, una);
        f.DATSCA->setDayCount(giorno(2030, 1, 1));
        EXPECT_EQ(conferma(f), QStringList{QStringLiteral("Attenzione in memoria è presente un movimento uguale")});
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(idsDi(giornale()), (std::vector<std::int32_t>{4, 7, 8, 9, 10, 11, 12, 6}));
    const auto confezioni = lottoIn(QStringLiteral("PACCO6"), QStringLiteral("L1"));
    ASSERT_TRUE(confezioni);
    EXPECT_EQ(confezioni->QUANTITA, 2);
    EXPECT_EQ(confezioni->SCADENZA, giorno(2030, 1, 1));
    EXPECT_EQ(confezioni->VALORE1, 3.5);
    EXPECT_EQ(quantitaIn("BIONDA33", "L1"), 28);
}

// An opening that cannot read the stock file shows the error and offers nothing:
// the quantities of the last opening are not there to be saved again.
TEST_F(Confezionamento, AnOpeningThatCannotReadTheStockLeavesNothingToSave)
{
    usa([](TFPROD_CONFEZIONAMENTO& f) {
        allaPagina4(f);
        click(f.BABBANDONA);
    });
    QByteArray giacenze = readBytes(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE));
    writeBytesFile(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), giacenze + "XYZ");
    MessageScript errori;
    errori.allowUnscripted();
    usa([](TFPROD_CONFEZIONAMENTO& f) {
        EXPECT_EQ(f.STGRID1->rowCount(), 1) << "the title row alone";
        EXPECT_EQ(f.STGRID2->rowCount(), 1);
        for (const char* nome : {"PRODOTTI.APP", "1.APP", "PRECMOV.ART"})
            EXPECT_TRUE(files::readRecords<REC_ARTICOLO>(FILE_TEMP(QString::fromLatin1(nome))).empty()) << nome;
    });
    ASSERT_EQ(errori.count(ui::MessageKind::RuntimeError), 1);
}

// The pack picker lists the packs; a new pack from the composition editor,
// opened for class 6, comes back into the code, and the picker's list is made
// again with it.
TEST_F(Confezionamento, ANewPackComesBackIntoTheCodeAndThePackListIsMadeAgain)
{
    REGISTRA_FORM(QStringLiteral("FTAB_COMPOSIZIONI"), [] {
        EXPECT_EQ(MODO_SCELTA, TIPO_ARTICOLO::CB);
        EXPECT_FALSE(DA_MENU);
        EXPECT_EQ(ARTICOLO_NUOVO.ID, 0);
        auto articoli = files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE());
        ARTICOLO_NUOVO = codifica(8, "PACCO12", TIPO_ARTICOLO::CB, "", "Confezione da 12");
        articoli.insert(articoli.begin() + 3, ARTICOLO_NUOVO);
        files::writeRecords(FILE_CODIFICHE(), articoli);
    });
    usa([](TFPROD_CONFEZIONAMENTO& f) {
        const auto scegli = [&](std::int32_t id) {
            QStringList offerti;
            DialogScript lista;
            lista.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
                for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(PERCORSO_ELENCO))
                    offerti << a.CODICE.text().trimmed();
                pickRecord(id)(l);
            });
            click(f.BCODICE);
            return offerti;
        };
        EXPECT_EQ(scegli(-1), lista({"PACCO6", "PACCOROSSA", "PACCOX"}));
        click(f.BNCODICE);
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("PACCO12"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        EXPECT_EQ(scegli(4), lista({"PACCO12", "PACCO6", "PACCOROSSA", "PACCOX"}));
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("PACCO6"));
        EXPECT_EQ(f.DESTABCOD->toPlainText(), QStringLiteral("Confezione da 6 - CF"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
    });
}

// A packaging of 31/12/2026: 5 packs of 6 into lot P1 (weight 3,5) from 24 of
// L1 and 6 of a lot L8 gone since, with 5 cartons; the stock it left. The
// journal of 2027 holds one movement.
REC_ARTICOLO seminaModifica()
{
    const REC_ARTICOLO testa = testaConfezionamento(20, "P1", 5, giorno(2026, 12, 31), "VECCHIO");
    const auto riga = [&](std::int32_t id, const REC_ARTICOLO& l, double quantita) {
        return rigaConfezionamento(id, testa, l, quantita, quantita);
    };
    auto anno2026 = giornale();
    anno2026.insert(anno2026.end(),
                    {testa, riga(21, birra(1, "BIONDA33", "L1", 0, SCADENZA_L1), 24),
                     riga(22, birra(8, "BIONDA33", "L8", 0, SCADENZA_L2), 6),
                     riga(23, lotto(3, "CARTONE", "C1", 0, TIPO_ARTICOLO::CN), 5)});
    scriviGiornale(QStringLiteral("2026"), anno2026);
    scriviGiornale(QStringLiteral("2027"), {caricoManuale(30, giorno(2027, 1, 2))});
    auto lotti = giacenze();
    lotti.insert(lotti.begin() + 5,
                 lotto(7, "PACCO6", "P1", 5, TIPO_ARTICOLO::CB, SCADENZA_L2, [](REC_ARTICOLO& r) { r.VALORE1 = 3.5; }));
    scriviGiacenze(lotti);
    return testa;
}

// The modification moved into 2027, as the user types it: 6 packs, 30 of L1 and
// the 6 of L8 as they were, 6 cartons.
void modificaIn2027(TFPROD_CONFEZIONAMENTO& f)
{
    f.QUANTI->setFocus();
    f.QUANTI->clear();
    typeText(f.QUANTI, QStringLiteral("6"));
    f.DOUBL1->setDayCount(giorno(2027, 1, 2));
    click(f.BDAPAG1A2);
    scarica(f, *f.STGRID1, {"BIONDA33", "L1", "30"});
    click(f.BitBtn1);
    scarica(f, *f.STGRID2, {"CARTONE", "C1", "6"});
    click(f.BitBtn2);
}

// The movement chooser's road: the head's fields shown, the note to type again,
// its old lots offered again on top of the stock in the plain list; moved into
// 2027, the old head and lines leave the journal of 2026 and their stock effect
// is undone, the new ones take new ids in the journal of 2027: the stock ends as
// if only the new version had been saved.
TEST_F(Confezionamento, AModificationIntoTheNextYearReplacesTheOldHeadAndLines)
{
    const REC_ARTICOLO testa = seminaModifica();
    modifica(testa, [](TFPROD_CONFEZIONAMENTO& f) {
        EXPECT_EQ(f.DOUBL1->dayCount(), giorno(2026, 12, 31));
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("PACCO6"));
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("P1"));
        EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("3,5"));
        EXPECT_EQ(f.QUANTI->text(), QStringLiteral("5"));
        EXPECT_EQ(f.DATSCA->dayCount(), SCADENZA_L2);
        EXPECT_EQ(f.DESCOD->text(), QString()) << "the note is typed again";
        EXPECT_TRUE(f.DESTABCOD->toPlainText().startsWith(QStringLiteral("Confezione da 6 - CF\n")));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        EXPECT_EQ(righeGriglia(*f.STGRID1),
                  lista({"BIONDA33 L1 64 24", "BIONDA33 L2 20 ", "ROSSA33 R1 30 ", "BIONDA33 L8 6 6", "MALTO M1 50 "}))
            << "the plain list, a lot gone since offered for its old quantity";
        EXPECT_EQ(righeGriglia(*f.STGRID2), QStringList{QStringLiteral("CARTONE C1 105 5")});
        EXPECT_EQ(files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("PRECMOV.ART"))).size(), 3u);

        modificaIn2027(f);
        EXPECT_TRUE(conferma(f).isEmpty()) << "no duplicate warning in a modification";
        EXPECT_FALSE(f.isVisible());
    });

    const auto nuovi = giornaleDopoLaModificaIn2027();
    ASSERT_EQ(nuovi.size(), 5u);
    std::vector<std::tuple<std::int32_t, std::int32_t, QString, double>> righe;
    for (const REC_ARTICOLO& m : nuovi)
        righe.emplace_back(m.ID, m.ID_RIFERIMENTO,
                           m.CODICE.text().trimmed() + QLatin1Char(' ') + m.LOTTO.text().trimmed(), m.QUANTITA);
    EXPECT_EQ(righe, (std::vector<std::tuple<std::int32_t, std::int32_t, QString, double>>{
                         {30, 0, QStringLiteral("MALTO M1"), 1},
                         {31, 0, QStringLiteral("PACCO6 P1"), 6},
                         {32, 31, QStringLiteral("BIONDA33 L1"), 30},
                         {33, 31, QStringLiteral("BIONDA33 L8"), 6},
                         {34, 31, QStringLiteral("CARTONE C1"), 6}}));
    EXPECT_EQ(nuovi[1].DATA, giorno(2027, 1, 2));
    EXPECT_EQ(nuovi[1].DESCRIZIONE.text().trimmed(), QStringLiteral("Confezionamento")) << "no note typed";
    EXPECT_EQ(nuovi[2].DESCRIZIONE.text().trimmed(), QStringLiteral("Confezionamento  di Confezione da 6 lotto P1"));
    EXPECT_EQ(nuovi[2].VALORE1, 64) << "what the grid offered";

    EXPECT_EQ(quantitaIn("BIONDA33", "L1"), 34) << "64 before the old packaging, less 30";
    EXPECT_EQ(quantitaIn("BIONDA33", "L8"), 0) << "made again when given back, then taken";
    EXPECT_EQ(quantitaIn("BIONDA33", "L2"), 20);
    EXPECT_EQ(quantitaIn("CARTONE", "C1"), 99);
    EXPECT_EQ(quantitaIn("PACCO6", "P1"), 6);
}

// The beer and the cartons the old version took go back to lots that keep the
// expiry they were given since; a lot gone since comes back with its old line's.
TEST_F(Confezionamento, AModificationGivesTheLotsBackKeepingTheirExpiry)
{
    const double cambiata = giorno(2028, 6, 30);
    const REC_ARTICOLO testa = seminaModifica();
    cambiaScadenza("BIONDA33", "L1", cambiata);
    cambiaScadenza("CARTONE", "C1", cambiata);
    modifica(testa, [](TFPROD_CONFEZIONAMENTO& f) {
        modificaIn2027(f);
        EXPECT_TRUE(conferma(f).isEmpty());
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(quantitaIn("BIONDA33", "L1"), 34);
    EXPECT_EQ(lottoIn(QStringLiteral("BIONDA33"), QStringLiteral("L1"))->SCADENZA, cambiata);
    EXPECT_EQ(lottoIn(QStringLiteral("CARTONE"), QStringLiteral("C1"))->SCADENZA, cambiata);
    const auto l8 = lottoIn(QStringLiteral("BIONDA33"), QStringLiteral("L8"));
    ASSERT_TRUE(l8);
    EXPECT_EQ(l8->SCADENZA, SCADENZA_L2);
    EXPECT_EQ(l8->TIPO_ARTICOLO, TIPO_ARTICOLO::BF);
}

// Another workstation deleted the packaging meanwhile: nothing is given back for
// it, nothing written, and the user is told.
TEST_F(Confezionamento, APackagingDeletedMeanwhileIsToldAndNothingIsWritten)
{
    const REC_ARTICOLO testa = seminaModifica();
    std::map<QString, QByteArray> prima;
    modifica(testa, [&](TFPROD_CONFEZIONAMENTO& f) {
        scriviGiornale(QStringLiteral("2026"), {caricoManuale(4, GIORNO)});
        prima = magazzino(cartella);
        f.DESCOD->setFocus();
        typeText(f.DESCOD, QStringLiteral("X"));
        click(f.BDAPAG1A2);
        click(f.BitBtn1);
        click(f.BitBtn2);
        EXPECT_EQ(conferma(f), QStringList{MOVIMENTO_SPARITO});
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(magazzino(cartella), prima);
}

// The modification into the next year failing at any write: every file as it
// was, the error shown, the form open with what was typed.
TEST_F(Confezionamento, AModificationThatFailsAtAnyWriteLeavesEveryFileAsItWas)
{
    modificaCheFallisce<TFPROD_CONFEZIONAMENTO>(
        [] {
            semina();
            return seminaModifica();
        },
        modifica, modificaIn2027,
        [](TFPROD_CONFEZIONAMENTO& f) {
            EXPECT_EQ(f.QUANTI->text(), QStringLiteral("6")) << "what was typed stays";
            EXPECT_EQ(files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("PRODOTTI.APP")))[0].QUANTITA, 30);
        });
}

TEST_F(Confezionamento, AProcessKilledHalfWayThroughAModificationIsUndoneAtTheNextStart)
{
    const REC_ARTICOLO vecchia = seminaModifica();
    const auto precedenti = RIGHE_PRECEDENTI(vecchia, TIPO_MOVIMENTO::CONFEZIONAMENTO_COMPONENTI);
    ASSERT_EQ(precedenti.size(), 3u);
    expectAProcessKilledHalfWayIsUndoneAtTheNextStart(
        cartella.path(),
        [&] {
            REC_ARTICOLO nuova = vecchia;
            nuova.DATA = giorno(2027, 1, 2);
            nuova.QUANTITA = 6;
            const REC_ARTICOLO l1 = con(birra(1, "BIONDA33", "L1", 36, SCADENZA_L1),
                                        [](REC_ARTICOLO& r) { r.VALORE1 = 64; });
            dati::SALVA_CONFEZIONAMENTO(nuova, QString(), QStringLiteral("Confezione da 6"), {l1}, vecchia,
                                        precedenti);
        },
        5);
}

} // namespace test_confezionamento
