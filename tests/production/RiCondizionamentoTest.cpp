// The reconditioning from its menu road and from the movement chooser's road
// (ARTICOLO_IN_MODIFICA): the lot taken from the list of own-beer lots and its
// pieces checked against it, the details of the reconditioned products edited by
// their number, the materials grid, and the one save that writes the head and its
// lines and moves the stock, or leaves every file as it was.

#include "production/UFORMS_PRODUCTION.h"
#include "production/UPROD_RI_CONDIZIONAMENTO.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/ULISTVIEW.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"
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

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <tuple>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_ri_condizionamento {

using namespace test_giornale;
using namespace test_materie_prime;

constexpr int RICONDIZIONAMENTO = 345; // "Produzioni > Ricondizionamenti > Ricondizionamento"
const double GIORNO = giorno(2026, 3, 10);
const double SCADENZA_L = giorno(2027, 3, 1);
const double SCADENZA_NUOVA = giorno(2027, 9, 30);
const double FINE_ANNO = giorno(2026, 12, 31);
const double IN_2027 = giorno(2027, 1, 2);

// The ids of the stock lots that the list of the product offers.
constexpr std::int32_t LOTTO_L = 1;
constexpr std::int32_t LOTTO_R1 = 6;
constexpr std::int32_t LOTTO_R2 = 7;

// A movement of a journal: a manual load unless told otherwise.
REC_ARTICOLO movimento(std::int32_t id, double data, const char* codice, const char* l, double quantita,
                       const Campi<REC_ARTICOLO>& campi = {})
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(l), 0, quantita, [&](REC_ARTICOLO& r) {
        r.DATA = data;
        r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
        r.EAN13 = "C";
        if (campi)
            campi(r);
    });
}

// The details of the reconditioned products, as the form keeps them while it is open.
std::vector<REC_ARTICOLO> dettagliDiLavoro()
{
    return files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("DETT_GIACENZE.DAT")));
}

// Own beer of the BIONDA type in bottles of 0,33 and of 0,75 and an article
// without a default line; ROSSA33 of another type; labels and tape for
// conditioning; a raw material. Stock: 24 bottles of BIONDA33 in lot L, lots of
// ROSSA33 of 23,9999 and 23,9998, 300 labels, 50 of malt, and an empty lot. The
// journal of 2026 holds a load of GIORNO and one of the day after.
void semina()
{
    scriviCodifiche({
        codifica(1, "BIONDA33", TIPO_ARTICOLO::BF, "BIONDA"),
        codifica(2, "BIONDA75", TIPO_ARTICOLO::BF, "BIONDA"),
        codifica(3, "ETICHETTE", TIPO_ARTICOLO::CN),
        codifica(4, "MALTO", TIPO_ARTICOLO::MP),
        codifica(5, "NASTRO", TIPO_ARTICOLO::CN),
        codifica(6, "ROSSA33", TIPO_ARTICOLO::BF, "ROSSA"),
        codifica(7, "SENZAVOLUME", TIPO_ARTICOLO::BF, "BIONDA"),
    });
    scriviVolumi({{1, 0.33}, {2, 0.75}, {6, 0.33}});
    scriviGiacenze({
        lotto(LOTTO_L, "BIONDA33", "L", 24, TIPO_ARTICOLO::BF, SCADENZA_L),
        lotto(2, "BIONDA33", "VUOTO", 0.0000005, TIPO_ARTICOLO::BF, SCADENZA_L),
        lotto(3, "ETICHETTE", "E1", 300, TIPO_ARTICOLO::CN),
        lotto(4, "ETICHETTE", "E0", 0, TIPO_ARTICOLO::CN),
        lotto(5, "MALTO", "M1", 50, TIPO_ARTICOLO::MP),
        lotto(LOTTO_R1, "ROSSA33", "R1", 23.9999, TIPO_ARTICOLO::BF, SCADENZA_L),
        lotto(LOTTO_R2, "ROSSA33", "R2", 23.9998, TIPO_ARTICOLO::BF, SCADENZA_L),
    });
    scriviGiornale(QStringLiteral("2026"), {caricoManuale(4, GIORNO), caricoManuale(6, GIORNO + 1)});
}

// Page 1 as the user fills it: the date left with Enter opens the list of the
// lots, where the lot is picked (none with 0), then the pieces and the note.
struct Pagina1 {
    double data = GIORNO;
    std::int32_t lotto = LOTTO_L;
    QString pezzi = QStringLiteral("24");
    QString nota = QStringLiteral("NOTA");
};

void compila(TFPROD_RI_CONDIZIONAMENTO& f, const Pagina1& p)
{
    f.DOUBL1->setFocus();
    f.DOUBL1->setDayCount(p.data);
    {
        DialogScript lista;
        lista.then<TFLISTVIEW>(pickRecord(p.lotto > 0 ? p.lotto : -1));
        pressEnter(f);
    }
    f.DESCOD->setText(p.nota);
    f.QUANTI->setFocus();
    f.QUANTI->clear();
    typeText(f.QUANTI, p.pezzi);
}

// Page 1 filled, then "Pagina 2": the messages shown.
QStringList allaPagina2(TFPROD_RI_CONDIZIONAMENTO& f, const Pagina1& p = {})
{
    compila(f, p);
    return messaggi([&] { click(f.BDAPAG1A2); });
}

// A field of a detail typed anew, then Enter.
void scrivi(TFPROD_RI_CONDIZIONAMENTO& f, QLineEdit* campo, const QString& testo)
{
    EXPECT_EQ(focusedControl(f), campo->objectName());
    campo->clear();
    typeText(campo, testo);
    pressEnter(f);
}

// A detail typed on page 2 from NDETT, as the user goes through its fields with
// Enter and confirms it: the messages shown.
QStringList dettaglioDa(TFPROD_RI_CONDIZIONAMENTO& f, const QString& codice, const QString& l, const QString& pezzi,
                        double scadenza = SCADENZA_NUOVA)
{
    return messaggi([&] {
        EXPECT_EQ(focusedControl(f), QStringLiteral("NDETT"));
        pressEnter(f);
        scrivi(f, f.DETT_CODICE, codice);
        scrivi(f, f.DETT_CLOTTO, l);
        scrivi(f, f.DETT_QUANTI, pezzi);
        f.DETT_DATSCA->setDayCount(scadenza);
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("BCONFdett"));
        pressEnter(f);
    });
}

// The detail of that number loaded, as NDETT typed and left with Enter loads it.
void richiama(TFPROD_RI_CONDIZIONAMENTO& f, int numero)
{
    f.NDETT->setFocus();
    f.NDETT->clear();
    typeText(f.NDETT, QString::number(numero));
    pressEnter(f);
}

class RiCondizionamento : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_PRODUCTION();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    // The form from the menu, used and left.
    static void usa(const std::function<void(TFPROD_RI_CONDIZIONAMENTO&)>& utente)
    {
        usaDalMenu(RICONDIZIONAMENTO, utente);
    }

    // The form as the movement chooser opens it on a head.
    static void modifica(const REC_ARTICOLO& testa, const std::function<void(TFPROD_RI_CONDIZIONAMENTO&)>& utente)
    {
        usaSullaTesta(QStringLiteral("FPROD_RI_CONDIZIONAMENTO"), testa, utente);
    }

    TempFolder cartella;
};

// 24 bottles of lot L reconditioned into 24 bottles of BIONDA75 of lot L2 with
// 24 labels, as the user goes through the fields with Enter: the head, its 107
// line and its 108 line with consecutive ids after every movement of their day;
// L down by 24, L2 made with 24 and its expiry, the labels down by 24.
TEST_F(RiCondizionamento, ReconditioningALotLoadsTheNewProductAndUnloadsTheMaterials)
{
    usa([](TFPROD_RI_CONDIZIONAMENTO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricondizionamento e scarico dei materiali utilizzati"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        EXPECT_EQ(f.Label7->text(), QStringLiteral("()"));
        f.DOUBL1->setDayCount(GIORNO);
        QList<std::int32_t> offerti;
        {
            DialogScript lista;
            lista.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
                for (const REC_ARTICOLO& r : files::readRecords<REC_ARTICOLO>(PERCORSO_ELENCO))
                    offerti << r.ID;
                pickRecord(LOTTO_L)(l);
            });
            pressEnter(f); // leaving the date opens the list of the lots
        }
        EXPECT_EQ(offerti, (QList<std::int32_t>{LOTTO_L, LOTTO_R1, LOTTO_R2})) << "own beer in stock, as stored";
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("BIONDA33"));
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L"));
        EXPECT_EQ(f.DCODICE->toPlainText(), QStringLiteral("DESCRIZIONE DEL LOTTO"));
        EXPECT_EQ(f.Label7->text(), QStringLiteral("(max 24)"));
        EXPECT_EQ(f.DETT_CLOTTO->text(), QStringLiteral("L")) << "proposed for the details";
        EXPECT_EQ(f.DETT_DATSCA->dayCount(), SCADENZA_L);
        EXPECT_EQ(focusedControl(f), QStringLiteral("QUANTI"));
        f.DESCOD->setText(QStringLiteral("PROVA"));
        typeText(f.QUANTI, QStringLiteral("24"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("BDAPAG1A2"));
        pressEnter(f);

        ASSERT_EQ(f.PageControl1->currentIndex(), 1);
        EXPECT_EQ(f.NDETT->text(), QStringLiteral("1"));
        EXPECT_EQ(f.LSCARICATI->text(), QStringLiteral("totale litri scaricati: 7,92"));
        EXPECT_EQ(f.LCARICATI->text(), QStringLiteral("totale litri caricati: 0"));
        EXPECT_TRUE(dettaglioDa(f, QStringLiteral("BIONDA75"), QStringLiteral("L2"), QStringLiteral("24")).isEmpty());
        EXPECT_EQ(f.NDETT->text(), QStringLiteral("2"));
        EXPECT_EQ(f.LCARICATI->text(), QStringLiteral("totale litri caricati: 18"));
        EXPECT_EQ(f.DETT_CODICE->text(), QString()) << "emptied for the next detail";
        click(f.BitBtn1);

        ASSERT_EQ(f.PageControl1->currentIndex(), 2);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID"));
        EXPECT_EQ(f.STGRID->rowCount(), 3) << "the labels and the malt in stock";
        EXPECT_EQ(f.STGRID->cell(1, 1), QStringLiteral("E1 (01/01/2028)"));
        EXPECT_TRUE(scarica(f, "ETICHETTE", "E1", QStringLiteral("24")).isEmpty());
        EXPECT_TRUE(conferma(f).isEmpty());
        EXPECT_FALSE(f.isVisible()) << "a save closes the form";
    });

    const auto movimenti = giornale();
    EXPECT_EQ(idERiferimenti(movimenti),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 0}, {7, 0}, {8, 7}, {9, 7}, {6, 0}}))
        << "head, product loaded, material, after every movement of their day";
    ASSERT_EQ(movimenti.size(), 5u);
    const REC_ARTICOLO& testa = movimenti[1];
    EXPECT_EQ(testa.TIPO_MOVIMENTO, TIPO_MOVIMENTO::RICONDIZIONAMENTO);
    EXPECT_EQ(testa.EAN13.bytes(), "S            ");
    EXPECT_EQ(testa.CODICE.text().trimmed(), QStringLiteral("BIONDA33"));
    EXPECT_EQ(testa.LOTTO.text().trimmed(), QStringLiteral("L"));
    EXPECT_EQ(testa.QUANTITA, 24);
    EXPECT_EQ(testa.DATA, GIORNO);
    EXPECT_EQ(std::tie(testa.TIPO_ARTICOLO, testa.NUMERO, testa.ANNO), std::make_tuple(0, 0, 0));
    EXPECT_EQ(std::tie(testa.SCADENZA, testa.VALORE1, testa.VALORE2), std::make_tuple(0.0, 0.0, 0.0));
    EXPECT_EQ(testa.TIPO_BIRRA.text().trimmed(), QString());
    EXPECT_EQ(testa.DESCRIZIONE.text().trimmed(),
              QStringLiteral("PROVA | Ricondizionamento da: BIONDA33 a: BIONDA75 -"));
    EXPECT_EQ(testa.DESCRIZIONE.length(), 250u) << "stored filled with blanks";

    const REC_ARTICOLO& caricato = movimenti[2];
    EXPECT_EQ(caricato.TIPO_MOVIMENTO, TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO);
    EXPECT_EQ(caricato.EAN13.bytes(), "C            ");
    EXPECT_EQ(caricato.CODICE.text().trimmed(), QStringLiteral("BIONDA75"));
    EXPECT_EQ(caricato.TIPO_ARTICOLO, TIPO_ARTICOLO::BF);
    EXPECT_EQ(caricato.LOTTO.text().trimmed(), QStringLiteral("L2"));
    EXPECT_EQ(caricato.QUANTITA, 24);
    EXPECT_EQ(caricato.SCADENZA, SCADENZA_NUOVA);
    EXPECT_EQ(caricato.VALORE2, 0.75) << "the unit volume of today";
    EXPECT_EQ(caricato.DATA, GIORNO);
    EXPECT_EQ(caricato.DESCRIZIONE.bytes(), testa.DESCRIZIONE.bytes());

    const REC_ARTICOLO& etichette = movimenti[3];
    EXPECT_EQ(etichette.TIPO_MOVIMENTO, TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI);
    EXPECT_EQ(etichette.EAN13.bytes(), "S            ");
    EXPECT_EQ(etichette.CODICE.text().trimmed(), QStringLiteral("ETICHETTE"));
    EXPECT_EQ(etichette.LOTTO.text().trimmed(), QStringLiteral("E1"));
    EXPECT_EQ(etichette.QUANTITA, 24);
    EXPECT_EQ(etichette.VALORE1, 300) << "the quantity that was available";
    EXPECT_EQ(etichette.SCADENZA, SCADENZA_MATERIALI) << "the lot's own";
    EXPECT_EQ(etichette.DATA, GIORNO);
    EXPECT_EQ(etichette.DESCRIZIONE.bytes(), testa.DESCRIZIONE.bytes());

    EXPECT_EQ(quantitaIn("BIONDA33", "L"), 0);
    EXPECT_EQ(lottoIn(QStringLiteral("BIONDA33"), QStringLiteral("L"))->SCADENZA, SCADENZA_L) << "its expiry kept";
    const auto nuovo = lottoIn(QStringLiteral("BIONDA75"), QStringLiteral("L2"));
    ASSERT_TRUE(nuovo);
    EXPECT_EQ(nuovo->QUANTITA, 24);
    EXPECT_EQ(nuovo->SCADENZA, SCADENZA_NUOVA);
    EXPECT_EQ(nuovo->DESCRIZIONE.text().trimmed(), QStringLiteral("Articolo BIONDA75")) << "made from the article";
    EXPECT_EQ(quantitaIn("ETICHETTE", "E1"), 276);
}

// The pieces: whole, at least one, up to the lot's stock + 0,0001; a failing
// check keeps the focus in QUANTI and the form on page 1. With no lot taken the
// check opens the list of the lots.
TEST_F(RiCondizionamento, ThePiecesAreTakenUpToTheLotsStockAndAFourthDecimal)
{
    struct Caso {
        const char* nome;
        std::int32_t lotto;
        const char* pezzi;
        QStringList messaggi;
        int pagina;
    };
    const QString obbligatoria = QStringLiteral("quantità obbligatoria");
    const QString superiore = QStringLiteral("quantità superiore alla giacenza");
    const Caso casi[] = {
        {"all of the lot", LOTTO_L, "24", {}, 1},
        {"one more than the lot", LOTTO_L, "25", {superiore}, 0},
        {"the lot + 0,0001", LOTTO_R1, "24", {}, 1},
        {"the lot + 0,0002", LOTTO_R2, "24", {superiore}, 0},
        {"none", LOTTO_L, "0", {obbligatoria}, 0},
        {"nothing typed", LOTTO_L, "", {obbligatoria}, 0},
        {"fewer than none", LOTTO_L, "-3", {obbligatoria}, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        usa([&](TFPROD_RI_CONDIZIONAMENTO& f) {
            EXPECT_EQ(allaPagina2(f, {.lotto = c.lotto, .pezzi = QString::fromLatin1(c.pezzi)}), c.messaggi);
            EXPECT_EQ(f.PageControl1->currentIndex(), c.pagina);
            if (c.pagina == 0) {
                EXPECT_EQ(focusedControl(f), QStringLiteral("QUANTI"));
            }
        });
    }

    usa([&](TFPROD_RI_CONDIZIONAMENTO& f) {
        f.DESCOD->setFocus();
        typeText(f.DESCOD, QStringLiteral("X"));
        DialogScript lista;
        lista.then<TFLISTVIEW>(pickRecord(-1));
        EXPECT_EQ(messaggi([&] { click(f.BDAPAG1A2); }), QStringList{obbligatoria});
        EXPECT_EQ(f.PageControl1->currentIndex(), 0);
        EXPECT_EQ(focusedControl(f), QStringLiteral("QUANTI")) << "after the list of the lots";
    });
}

// Untouched, the form changes no page and leaving the date opens nothing; a date
// that is no date, or of a year the journals do not keep, keeps the focus.
TEST_F(RiCondizionamento, TheDateOpensTheListOfTheLotsOnlyWhenItIsAReconditioningDate)
{
    usa([](TFPROD_RI_CONDIZIONAMENTO& f) {
        QTabBar* linguette = f.PageControl1->tabBar();
        click(linguette, linguette->tabRect(1).center());
        click(f.BDAPAG1A2);
        EXPECT_EQ(f.PageControl1->currentIndex(), 0) << "untouched";
        f.DOUBL1->setFocus();
        pressTab(f); // no list opens: none is scripted
        EXPECT_EQ(focusedControl(f), QStringLiteral("DESCOD"));

        for (const char* data : {"31/02/2026", "10/03/2040", "10/03/2000"}) {
            SCOPED_TRACE(data);
            f.DOUBL1->setFocus();
            f.DOUBL1->setText(QString::fromLatin1(data));
            pressEnter(f);
            EXPECT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        }
        f.DOUBL1->setText(QStringLiteral("10/03/2037"));
        DialogScript lista;
        lista.then<TFLISTVIEW>(pickRecord(-1));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("QUANTI"));
        EXPECT_EQ(f.CODICE->text(), QString()) << "no lot picked, none taken";
    });
}

// The details: a number past the listed ones adds one with the next id, a listed
// one is loaded, replaced and keeps its id, "Cancella dettaglio" deletes it; the
// list lists them by id. Two details of one code give two 107 lines and the code
// twice in the description.
TEST_F(RiCondizionamento, TheDetailsAreAddedReplacedAndDeletedByTheirNumber)
{
    usa([](TFPROD_RI_CONDIZIONAMENTO& f) {
        ASSERT_TRUE(allaPagina2(f).isEmpty());
        EXPECT_FALSE(f.BCADE->isVisible());
        dettaglioDa(f, QStringLiteral("BIONDA75"), QStringLiteral("L2"), QStringLiteral("10"));
        dettaglioDa(f, QStringLiteral("BIONDA33"), QStringLiteral("L3"), QStringLiteral("5"));
        dettaglioDa(f, QStringLiteral("ROSSA33"), QStringLiteral("L4"), QStringLiteral("1"));
        EXPECT_EQ(f.NDETT->text(), QStringLiteral("4"));

        richiama(f, 2);
        EXPECT_TRUE(f.BCADE->isVisible());
        EXPECT_EQ(f.DETT_CODICE->text(), QStringLiteral("BIONDA33"));
        EXPECT_EQ(f.DETT_CLOTTO->text(), QStringLiteral("L3"));
        EXPECT_EQ(f.DETT_QUANTI->text(), QStringLiteral("5"));
        EXPECT_EQ(f.DETT_DATSCA->dayCount(), SCADENZA_NUOVA);
        EXPECT_EQ(f.DETT_DESCOD->toPlainText(), QStringLiteral("Articolo BIONDA33"));
        f.DETT_CODICE->setFocus();
        scrivi(f, f.DETT_CODICE, QStringLiteral("BIONDA75"));
        scrivi(f, f.DETT_CLOTTO, QStringLiteral("L2"));
        scrivi(f, f.DETT_QUANTI, QStringLiteral("6"));
        pressEnter(f);
        pressEnter(f);
        EXPECT_FALSE(f.BCADE->isVisible());

        richiama(f, 3);
        click(f.BCADE);
        EXPECT_EQ(f.NDETT->text(), QStringLiteral("3"));

        std::vector<std::tuple<std::int32_t, QString, QString, double>> dettagli;
        for (const REC_ARTICOLO& d : dettagliDiLavoro())
            dettagli.emplace_back(d.ID, d.CODICE.text().trimmed(), d.LOTTO.text().trimmed(), d.QUANTITA);
        EXPECT_EQ(dettagli, (std::vector<std::tuple<std::int32_t, QString, QString, double>>{
                                {1, QStringLiteral("BIONDA75"), QStringLiteral("L2"), 10},
                                {2, QStringLiteral("BIONDA75"), QStringLiteral("L2"), 6}}));
        EXPECT_EQ(f.LCARICATI->text(), QStringLiteral("totale litri caricati: 12"));

        QList<std::int32_t> elencati;
        DialogScript lista;
        lista.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
            for (const REC_ARTICOLO& r : files::readRecords<REC_ARTICOLO>(PERCORSO_ELENCO))
                elencati << r.ID;
            pickRecord(2)(l);
        });
        click(f.BELENCA);
        EXPECT_EQ(elencati, (QList<std::int32_t>{1, 2}));
        EXPECT_EQ(f.NDETT->text(), QStringLiteral("2"));
        EXPECT_EQ(f.DETT_QUANTI->text(), QStringLiteral("6"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DETT_CODICE")) << "the detail picked, there to change";

        click(f.BitBtn1);
        EXPECT_EQ(conferma(f, 1).size(), 1) << "no materials: the question";
        EXPECT_FALSE(f.isVisible());
    });
    const auto movimenti = giornale();
    ASSERT_EQ(movimenti.size(), 5u);
    EXPECT_EQ(movimenti[1].DESCRIZIONE.text().trimmed(),
              QStringLiteral("NOTA | Ricondizionamento da: BIONDA33 a: BIONDA75 - BIONDA75 -"));
    EXPECT_EQ(std::make_tuple(movimenti[2].QUANTITA, movimenti[3].QUANTITA), std::make_tuple(10.0, 6.0));
    for (const REC_ARTICOLO& m : {movimenti[2], movimenti[3]})
        EXPECT_EQ(m.TIPO_MOVIMENTO, TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO);
    EXPECT_EQ(quantitaIn("BIONDA75", "L2"), 16);
    EXPECT_EQ(quantitaIn("BIONDA33", "L"), 0);
}

// The checks of a detail as the focus enters "Conferma dettaglio", each failing
// one with its message, if it has one, and the focus on its field; nothing added.
TEST_F(RiCondizionamento, ADetailIsAddedOnlyWhenItsChecksPass)
{
    struct Caso {
        const char* nome;
        const char* numero;
        const char* codice;
        const char* lotto;
        const char* pezzi;
        const char* scadenza;
        QStringList messaggi;
        const char* campo;
    };
    const QString obbligatoria = QStringLiteral("quantità obbligatoria");
    const Caso casi[] = {
        {"no number", "0", "BIONDA75", "L2", "5", "30/09/2027", {}, "NDETT"},
        {"a code that is no article", "1", "IGNOTO", "L2", "5", "30/09/2027", {}, "DETT_CODICE"},
        {"no lot", "1", "BIONDA75", " ", "5", "30/09/2027", {QStringLiteral("lotto obbligatorio")}, "DETT_CLOTTO"},
        {"no pieces", "1", "BIONDA75", "L2", "0", "30/09/2027", {obbligatoria}, "DETT_QUANTI"},
        {"fewer than none", "1", "BIONDA75", "L2", "-2", "30/09/2027", {obbligatoria}, "DETT_QUANTI"},
        {"an unreadable expiry", "1", "BIONDA75", "L2", "5", "31/02/2027", {}, "DETT_DATSCA"},
    };
    usa([&](TFPROD_RI_CONDIZIONAMENTO& f) {
        ASSERT_TRUE(allaPagina2(f).isEmpty());
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.nome);
            // a valid detail first, so that the field the last case left passes its exit check
            f.DETT_CODICE->setText(QStringLiteral("BIONDA75"));
            f.DETT_CLOTTO->setText(QStringLiteral("L2"));
            f.DETT_QUANTI->setText(QStringLiteral("5"));
            f.DETT_DATSCA->setDayCount(SCADENZA_NUOVA);
            f.NDETT->setFocus();
            f.NDETT->setText(QString::fromLatin1(c.numero));
            f.DETT_CODICE->setText(QString::fromLatin1(c.codice));
            f.DETT_CLOTTO->setText(QString::fromLatin1(c.lotto));
            f.DETT_QUANTI->setText(QString::fromLatin1(c.pezzi));
            f.DETT_DATSCA->setText(QString::fromLatin1(c.scadenza));
            EXPECT_EQ(messaggi([&] { click(f.BCONFdett); }), c.messaggi);
            EXPECT_EQ(focusedControl(f), QString::fromLatin1(c.campo));
            EXPECT_TRUE(dettagliDiLavoro().empty());
        }
    });
}

// The list of the reconditioned products: the own beer of the taken lot's beer
// type, or all of it with "elenca i codici di tutte le ricette"; a code that is
// no article opens it; an article made with "Nuovo" comes back into the code
// and into the list.
TEST_F(RiCondizionamento, TheProductListOffersTheTakenBeerTypeOrAllOwnBeer)
{
    REGISTRA_FORM(QStringLiteral("FTAB_CODIFICHE"), [] {
        EXPECT_EQ(MODO_SCELTA, TIPO_ARTICOLO::BF);
        EXPECT_FALSE(DA_MENU);
        EXPECT_EQ(ARTICOLO_NUOVO.ID, 0);
        auto articoli = files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE());
        ARTICOLO_NUOVO = codifica(9, "BIONDA50", TIPO_ARTICOLO::BF, "BIONDA");
        articoli.insert(articoli.begin() + 1, ARTICOLO_NUOVO);
        files::writeRecords(FILE_CODIFICHE(), articoli);
    });
    usa([](TFPROD_RI_CONDIZIONAMENTO& f) {
        ASSERT_TRUE(allaPagina2(f).isEmpty());
        const auto offerti = [&](QPushButton* bottone, std::int32_t scelto) {
            QStringList codici;
            DialogScript lista;
            lista.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
                for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(PERCORSO_ELENCO))
                    codici << a.CODICE.text().trimmed();
                pickRecord(scelto)(l);
            });
            click(bottone);
            return codici;
        };
        const QStringList bionde{QStringLiteral("BIONDA33"), QStringLiteral("BIONDA75"), QStringLiteral("SENZAVOLUME")};
        EXPECT_EQ(offerti(f.BDETT_CODICE, -1), bionde);
        tick(*f.CTUTTI);
        EXPECT_EQ(offerti(f.BDETT_CODICE, 6), (QStringList{QStringLiteral("BIONDA33"), QStringLiteral("BIONDA75"),
                                                           QStringLiteral("ROSSA33"), QStringLiteral("SENZAVOLUME")}));
        EXPECT_EQ(f.DETT_CODICE->text(), QStringLiteral("ROSSA33"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DETT_CODICE"));
        tick(*f.CTUTTI);

        f.DETT_CODICE->clear();
        typeText(f.DETT_CODICE, QStringLiteral("IGNOTO"));
        QStringList aperta;
        {
            DialogScript lista;
            lista.then<TFLISTVIEW>([&](TFLISTVIEW& l) {
                for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(PERCORSO_ELENCO))
                    aperta << a.CODICE.text().trimmed();
                pickRecord(2)(l);
            });
            pressEnter(f);
        }
        EXPECT_EQ(aperta, bionde);
        EXPECT_EQ(f.DETT_CODICE->text(), QStringLiteral("BIONDA75"));
        EXPECT_EQ(f.DETT_DESCOD->toPlainText(), QStringLiteral("Articolo BIONDA75"));

        click(f.BNCODICE);
        EXPECT_EQ(f.DETT_CODICE->text(), QStringLiteral("BIONDA50"));
        EXPECT_EQ(offerti(f.BDETT_CODICE, -1),
                  (QStringList{QStringLiteral("BIONDA33"), QStringLiteral("BIONDA50"), QStringLiteral("BIONDA75"),
                               QStringLiteral("SENZAVOLUME")}));
    });
}

// Without a reconditioned product nothing can be saved; without materials the
// question: No brings back the grid with nothing written, OK saves the head and
// its product alone.
TEST_F(RiCondizionamento, WithoutAProductNothingIsSavedAndWithoutMaterialsTheQuestionDecides)
{
    const QString domanda =
        QStringLiteral("Attenzione, non sono stati indicati materiali usati per il RIcondizionamento! "
                       "Premi \"OK\" per CONFERMARE la registrazione ");
    const auto prima = magazzino(cartella);
    usa([&](TFPROD_RI_CONDIZIONAMENTO& f) {
        ASSERT_TRUE(allaPagina2(f).isEmpty());
        click(f.BitBtn1);
        scarica(f, "ETICHETTE", "E1", QStringLiteral("24"));
        EXPECT_EQ(conferma(f), QStringList{QStringLiteral("non è stato indicato il prodotto RICONDIZIONATO")});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(magazzino(cartella), prima);

        click(f.BDAPAG2A1);
        ASSERT_EQ(f.PageControl1->currentIndex(), 1);
        dettaglioDa(f, QStringLiteral("BIONDA75"), QStringLiteral("L2"), QStringLiteral("24"));
        click(f.BitBtn1);
        scarica(f, "ETICHETTE", "E1", QStringLiteral("0"));
        ASSERT_NO_FATAL_FAILURE(confermaRispondendoNo(f, domanda));
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID"));
        EXPECT_EQ(magazzino(cartella), prima);
        EXPECT_EQ(conferma(f, 1), QStringList{domanda});
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(idERiferimenti(giornale()),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 0}, {7, 0}, {8, 7}, {6, 0}}));
}

// The same reconditioning twice: told the second time, saved twice.
TEST_F(RiCondizionamento, TheSameReconditioningTwiceIsToldAndSavedTwice)
{
    const auto una = [](TFPROD_RI_CONDIZIONAMENTO& f, const QStringList& avvisi) {
        EXPECT_EQ(allaPagina2(f, {.pezzi = QStringLiteral("5")}), avvisi);
        dettaglioDa(f, QStringLiteral("BIONDA75"), QStringLiteral("L2"), QStringLiteral("2"));
        click(f.BitBtn1);
        scarica(f, "ETICHETTE", "E1", QStringLiteral("2"));
        EXPECT_EQ(conferma(f), avvisi);
    };
    usa([&](TFPROD_RI_CONDIZIONAMENTO& f) { una(f, {}); });
    usa([&](TFPROD_RI_CONDIZIONAMENTO& f) {
        una(f, {QStringLiteral("Attenzione in memoria è presente un movimento uguale")});
    });
    EXPECT_EQ(giornale().size(), 8u);
    EXPECT_EQ(quantitaIn("BIONDA33", "L"), 14);
}

// The head's description lists the codes of the details with pieces after the
// note, cut at 250 characters; a modification shows again what stands before
// its first "|", and nothing of a description without one.
TEST(RiCondizionamentoTesti, TheDescriptionCarriesTheNoteAndTheCodesAndGivesTheNoteBack)
{
    const auto dettaglio = [](const char* codice, double pezzi) {
        return articolo(1, QString::fromLatin1(codice), [&](REC_ARTICOLO& r) { r.QUANTITA = pezzi; });
    };
    const std::vector<REC_ARTICOLO> dettagli{dettaglio("B75", 2), dettaglio("ZERO", 0), dettaglio("B75", 1)};
    EXPECT_EQ(DESCRIZIONE_RI_CONDIZIONAMENTO(QStringLiteral(" NOTA "), QStringLiteral("B33 "), dettagli),
              QStringLiteral("NOTA | Ricondizionamento da: B33 a: B75 - B75 - "));
    const QString lunga = DESCRIZIONE_RI_CONDIZIONAMENTO(QString(240, QLatin1Char('N')), QStringLiteral("B33"), {});
    EXPECT_EQ(lunga, (QString(240, QLatin1Char('N')) + QStringLiteral(" | Ricondizionamento")).left(250));

    const std::pair<const char*, const char*> note[] = {
        {"NOTA  | Ricondizionamento da: B33 a: B75 - ", "NOTA"},
        {"A|B | Ricondizionamento da: B33 a: ", "A"},
        {" | Ricondizionamento da: B33 a: ", ""},
        {"RICONDIZIONAMENTO SENZA BARRA", ""},
    };
    for (const auto& [descrizione, nota] : note)
        EXPECT_EQ(NOTA_RI_CONDIZIONAMENTO(QString::fromLatin1(descrizione)), QString::fromLatin1(nota)) << descrizione;
}

// Both "Info" buttons open the manual's page " ".
TEST_F(RiCondizionamento, BothInfoButtonsOpenTheManualsBlankPage)
{
    QStringList aperti;
    const auto prima = shell::setOpenHook([&](const QString& documento) {
        aperti << documento;
        return true;
    });
    usa([](TFPROD_RI_CONDIZIONAMENTO& f) {
        click(f.BINFO);
        ASSERT_TRUE(allaPagina2(f).isEmpty());
        click(f.BitBtn1);
        click(f.SpeedButton1);
    });
    shell::setOpenHook(prima);
    EXPECT_EQ(aperti, QStringList(2, INDIRIZZO_MANUALE + QStringLiteral(" .pdf")));
}

// A reconditioning of 31/12/2026: 10 bottles of L into BIONDA75 of lot L2, with
// 10 labels and 5 of tape of a lot gone since; the stock it left; the journal of
// 2027 holds one movement.
REC_ARTICOLO semina_modifica()
{
    const REC_ARTICOLO testa = movimento(20, FINE_ANNO, "BIONDA33", "L", 10, [](REC_ARTICOLO& r) {
        r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::RICONDIZIONAMENTO;
        r.EAN13 = "S";
        r.DESCRIZIONE = "VECCHIA | Ricondizionamento da: BIONDA33 a: BIONDA75 - ";
    });
    const auto riga = [&](std::int32_t id, std::int32_t tipo, const char* codice, const char* l, double quantita,
                          std::int32_t classe) {
        return movimento(id, FINE_ANNO, codice, l, quantita, [&](REC_ARTICOLO& r) {
            r.ID_RIFERIMENTO = 20;
            r.TIPO_MOVIMENTO = tipo;
            r.EAN13 = tipo == TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO ? "C" : "S";
            r.TIPO_ARTICOLO = classe;
            r.SCADENZA = classe == TIPO_ARTICOLO::BF ? SCADENZA_NUOVA : SCADENZA_MATERIALI;
            r.VALORE2 = classe == TIPO_ARTICOLO::BF ? 0.7 : 0;
            r.DESCRIZIONE = testa.DESCRIZIONE;
        });
    };
    auto anno2026 = giornale();
    anno2026.insert(anno2026.end(),
                    {testa, riga(21, TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO, "BIONDA75", "L2", 10, TIPO_ARTICOLO::BF),
                     riga(22, TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI, "ETICHETTE", "E1", 10, TIPO_ARTICOLO::CN),
                     riga(23, TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI, "NASTRO", "N9", 5, TIPO_ARTICOLO::CN)});
    scriviGiornale(QStringLiteral("2026"), anno2026);
    scriviGiornale(QStringLiteral("2027"), {caricoManuale(30, IN_2027)});
    auto lotti = giacenze();
    for (REC_ARTICOLO& l : lotti) {
        if (l.CODICE.text().trimmed() == QStringLiteral("BIONDA33") && l.LOTTO.text().trimmed() == QStringLiteral("L"))
            l.QUANTITA = 14;
        if (l.LOTTO.text().trimmed() == QStringLiteral("E1"))
            l.QUANTITA = 290;
    }
    lotti.insert(lotti.begin() + 2, lotto(8, "BIONDA75", "L2", 10, TIPO_ARTICOLO::BF, SCADENZA_NUOVA));
    scriviGiacenze(lotti);
    return testa;
}

// The modification moved into 2027, as the user types it: 12 pieces, its detail
// loaded by its number and changed to 12 of lot L3, 12 labels and no tape.
void modificaIn2027(TFPROD_RI_CONDIZIONAMENTO& f)
{
    f.QUANTI->setFocus();
    f.QUANTI->clear();
    typeText(f.QUANTI, QStringLiteral("12"));
    f.DOUBL1->setDayCount(IN_2027);
    click(f.BDAPAG1A2);
    richiama(f, 1);
    scrivi(f, f.DETT_CODICE, QStringLiteral("BIONDA75"));
    scrivi(f, f.DETT_CLOTTO, QStringLiteral("L3"));
    scrivi(f, f.DETT_QUANTI, QStringLiteral("12"));
    pressEnter(f);
    pressEnter(f);
    click(f.BitBtn1);
    clickCell(*f.STGRID, SCARICO, riga(*f.STGRID, "ETICHETTE", "E1"));
    typeKeys(f, QStringLiteral("12"));
    clickCell(*f.STGRID, SCARICO, riga(*f.STGRID, "NASTRO", "N9"));
    typeKeys(f, QStringLiteral("0"));
}

// The movement chooser's road: the head shown with its note before the "|",
// its lot offered with its pieces given back, its detail and its materials
// offered again; moved into 2027, the old head and lines leave the journal of
// 2026, and the stock ends as if only the new version had been saved.
TEST_F(RiCondizionamento, AModificationIntoTheNextYearReplacesTheOldHeadAndLines)
{
    const REC_ARTICOLO testa = semina_modifica();
    modifica(testa, [](TFPROD_RI_CONDIZIONAMENTO& f) {
        EXPECT_EQ(f.DOUBL1->dayCount(), FINE_ANNO);
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("BIONDA33"));
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L"));
        EXPECT_EQ(f.QUANTI->text(), QStringLiteral("10"));
        EXPECT_EQ(f.DESCOD->text(), QStringLiteral("VECCHIA"));
        EXPECT_EQ(f.Label7->text(), QStringLiteral("(max 24)")) << "14 in stock and the 10 given back";
        EXPECT_EQ(f.DETT_CLOTTO->text(), QString());
        const auto offerti = files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("GIACENZE.DAT")));
        ASSERT_FALSE(offerti.empty());
        EXPECT_EQ(offerti[0].QUANTITA, 24);

        const int etichette = riga(*f.STGRID, "ETICHETTE", "E1");
        EXPECT_EQ(f.STGRID->cell(2, etichette), QStringLiteral("300")) << "290 in stock and the 10 given back";
        EXPECT_EQ(f.STGRID->cell(SCARICO, etichette), QStringLiteral("10"));
        const int nastro = riga(*f.STGRID, "NASTRO", "N9");
        ASSERT_GT(nastro, 0) << "a lot gone since is offered for its old quantity";
        EXPECT_EQ(f.STGRID->cell(SCARICO, nastro), QStringLiteral("5"));

        modificaIn2027(f);
        EXPECT_EQ(f.LCARICATI->text(), QStringLiteral("totale litri caricati: 9")) << "12 x 0,75 of today";
        EXPECT_TRUE(conferma(f).isEmpty()) << "no duplicate warning in a modification";
        EXPECT_FALSE(f.isVisible());
    });

    const auto nuovi = giornaleDopoLaModificaIn2027();
    EXPECT_EQ(idERiferimenti(nuovi),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{30, 0}, {31, 0}, {32, 31}, {33, 31}}));
    ASSERT_EQ(nuovi.size(), 4u);
    EXPECT_EQ(nuovi[1].QUANTITA, 12);
    EXPECT_EQ(nuovi[1].DATA, IN_2027);
    EXPECT_EQ(nuovi[1].DESCRIZIONE.text().trimmed(),
              QStringLiteral("VECCHIA | Ricondizionamento da: BIONDA33 a: BIONDA75 -"));
    EXPECT_EQ(std::make_tuple(nuovi[2].LOTTO.text().trimmed(), nuovi[2].QUANTITA, nuovi[2].VALORE2),
              std::make_tuple(QStringLiteral("L3"), 12.0, 0.75));
    EXPECT_EQ(std::make_tuple(nuovi[3].CODICE.text().trimmed(), nuovi[3].QUANTITA, nuovi[3].VALORE1),
              std::make_tuple(QStringLiteral("ETICHETTE"), 12.0, 300.0));

    EXPECT_EQ(quantitaIn("BIONDA33", "L"), 12);
    EXPECT_EQ(lottoIn(QStringLiteral("BIONDA33"), QStringLiteral("L"))->SCADENZA, SCADENZA_L)
        << "the pieces given back leave the lot's expiry";
    EXPECT_EQ(quantitaIn("BIONDA75", "L2"), 0);
    EXPECT_EQ(quantitaIn("BIONDA75", "L3"), 12);
    EXPECT_EQ(quantitaIn("ETICHETTE", "E1"), 288);
    EXPECT_EQ(quantitaIn("NASTRO", "N9"), 5) << "made again when given back";
}

// The lot the old head took is gone: its pieces go back to a lot of the
// article, of class 5, with the expiry of the products made of them, and are
// taken from it again.
TEST_F(RiCondizionamento, AModificationWhoseLotIsGoneGivesThePiecesBackToALotOfTheArticle)
{
    const REC_ARTICOLO testa = semina_modifica();
    auto lotti = giacenze();
    std::erase_if(lotti, [](const REC_ARTICOLO& l) { return l.ID == LOTTO_L; });
    scriviGiacenze(lotti);
    modifica(testa, [](TFPROD_RI_CONDIZIONAMENTO& f) {
        EXPECT_EQ(f.Label7->text(), QStringLiteral("(max 10)"));
        f.QUANTI->setFocus();
        f.QUANTI->clear();
        typeText(f.QUANTI, QStringLiteral("4"));
        click(f.BDAPAG1A2);
        click(f.BitBtn1);
        EXPECT_TRUE(conferma(f).isEmpty());
        EXPECT_FALSE(f.isVisible());
    });
    const auto l = lottoIn(QStringLiteral("BIONDA33"), QStringLiteral("L"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->QUANTITA, 6);
    EXPECT_EQ(l->TIPO_ARTICOLO, TIPO_ARTICOLO::BF);
    EXPECT_EQ(l->DESCRIZIONE.text().trimmed(), QStringLiteral("Articolo BIONDA33"));
    EXPECT_EQ(l->SCADENZA, SCADENZA_NUOVA) << "the head has no expiry of its own";
}

// Another workstation deleted the head meanwhile: nothing is given back for it,
// nothing written, and the user is told.
TEST_F(RiCondizionamento, AReconditioningDeletedMeanwhileIsToldAndNothingIsWritten)
{
    const REC_ARTICOLO testa = semina_modifica();
    auto anno2026 = giornale();
    std::erase_if(anno2026, [](const REC_ARTICOLO& m) { return m.ID == 20; });
    scriviGiornale(QStringLiteral("2026"), anno2026);
    const auto prima = magazzino(cartella);
    modifica(testa, [](TFPROD_RI_CONDIZIONAMENTO& f) {
        f.DESCOD->setFocus();
        typeText(f.DESCOD, QStringLiteral("X"));
        click(f.BDAPAG1A2);
        click(f.BitBtn1);
        EXPECT_EQ(conferma(f), QStringList{MOVIMENTO_SPARITO});
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(magazzino(cartella), prima);
}

// The modification into the next year failing at any write: every file as it
// was, the error shown, the form open with what was typed.
TEST_F(RiCondizionamento, AModificationThatFailsAtAnyWriteLeavesEveryFileAsItWas)
{
    modificaCheFallisce<TFPROD_RI_CONDIZIONAMENTO>(
        [] {
            semina();
            return semina_modifica();
        },
        modifica, modificaIn2027,
        [](TFPROD_RI_CONDIZIONAMENTO& f) {
            EXPECT_EQ(f.QUANTI->text(), QStringLiteral("12")) << "what was typed stays";
            EXPECT_EQ(dettagliDiLavoro().at(0).QUANTITA, 12);
        });
}

TEST_F(RiCondizionamento, AProcessKilledHalfWayThroughAModificationIsUndoneAtTheNextStart)
{
    const REC_ARTICOLO vecchia = semina_modifica();
    const REC_ARTICOLO reso = lotto(LOTTO_L, "BIONDA33", "L", 10, TIPO_ARTICOLO::BF, SCADENZA_L);
    expectAProcessKilledHalfWayIsUndoneAtTheNextStart(
        cartella.path(),
        [&] {
            REC_ARTICOLO nuova = vecchia;
            nuova.DATA = IN_2027;
            nuova.QUANTITA = 12;
            const REC_ARTICOLO prodotto = lotto(1, "BIONDA75", "L3", 12, TIPO_ARTICOLO::BF, SCADENZA_NUOVA);
            REC_ARTICOLO etichette = lotto(3, "ETICHETTE", "E1", 12, TIPO_ARTICOLO::CN);
            etichette.VALORE1 = 300;
            dati::SALVA_RI_CONDIZIONAMENTO(nuova, {prodotto}, {etichette},
                                           dati::RiCondizionamentoPrecedente{vecchia, reso});
        },
        5);
}

} // namespace test_ri_condizionamento
