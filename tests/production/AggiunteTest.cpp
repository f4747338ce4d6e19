// The additions after a brew, as the movement chooser opens the form: the
// kind-105 movements one confirmation writes and the stock they take, the dates
// and quantities refused, and the modification that shows the addition with its
// bare note and replaces exactly its movements (not those of a brew of another
// year with the same number, also after its brew's date changed), all or nothing.

#include "production/UFORMS_PRODUCTION.h"
#include "production/UKIT_MATERIE_PRIME.h"
#include "production/UPROD_COTTA_AGGIUNTE.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_TABELLE.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MemoEdit.h"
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
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_aggiunte {

using namespace test_giornale;
using namespace test_materie_prime;

const double DATA_COTTA = giorno(2026, 3, 14);
const double GIORNO = giorno(2026, 3, 20);
const QString ANNO = QStringLiteral("2026");
const QString TESTO_DRY_HOP = QStringLiteral("DRY HOP Aggiunta alla cotta n. 12 del 14/03/2026");

REC_ARTICOLO cotta12(double data = DATA_COTTA, const char* tipo = "BIONDA")
{
    return record<REC_ARTICOLO>(9, [&](REC_ARTICOLO& r) {
        r.NUMERO = 12;
        r.DATA = data;
        r.ANNO = ANNO_DI(data).toInt();
        r.TIPO_BIRRA = tipo;
        r.QUANTITA = 1000;
        r.LOTTO = "L12";
        r.DESCRIZIONE = "PRIMA COTTA";
    });
}

REC_ARTICOLO lotto(std::int32_t id, const char* codice, const char* l, double quantita, double scadenza)
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(l), scadenza, quantita, [&](REC_ARTICOLO& r) {
        r.UNITA_MISURA = "KG";
        r.DESCRIZIONE = QStringLiteral("LOTTO %1 %2").arg(QString::fromLatin1(codice), QString::fromLatin1(l));
    });
}

REC_ARTICOLO altro(std::int32_t id, double data)
{
    return articolo(id, QStringLiteral("ALTRO"), QStringLiteral("X"), 0, 1, [&](REC_ARTICOLO& r) {
        r.DATA = data;
        r.EAN13 = "C";
        r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
    });
}

// A movement of an addition of that day to brew 12 of that date, as the form writes it.
REC_ARTICOLO aggiunta(std::int32_t id, const char* l, double quantita, double dataCotta, double data = GIORNO)
{
    return con(lotto(id, "LUPPOLO", l, quantita, giorno(2027, 6, 30)), [&](REC_ARTICOLO& r) {
        r.DATA = data;
        r.VALORE2 = dataCotta;
        r.NUMERO = 12;
        r.ANNO = ANNO_DI(data).toInt();
        r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::AGGIUNTA_COTTA;
        r.EAN13 = "S";
        r.DESCRIZIONE = dati::DESCRIZIONE_AGGIUNTA(QStringLiteral("DRY HOP"), 12, dataCotta);
    });
}

// The stock of the lot, whatever its code; a lot that is not there fails the test.
double giacenza(const char* l)
{
    for (const REC_ARTICOLO& g : giacenze()) {
        if (g.LOTTO.text().trimmed() == QLatin1String(l))
            return g.QUANTITA;
    }
    ADD_FAILURE() << "no lot " << l;
    return 0;
}

// BIONDA's recipe names the hop; the stock holds hop H1 and H2 and malt A; the
// day of the addition has a load before and after which the additions go, the
// day after another load.
void semina()
{
    files::writeRecords(FILE_TIPI_BIRRA(), std::vector<REC_TABELLA>{tabella(1, "BIONDA")});
    files::writeRecords(FILE_RICETTA(1), std::vector<REC_ARTICOLO>{rigaRicetta(1, "LUPPOLO", 2)});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{lotto(1, "LUPPOLO", "H1", 10, giorno(2027, 6, 30)),
                                                  lotto(2, "LUPPOLO", "H2", 4, giorno(2026, 3, 18)),
                                                  lotto(3, "MALTO", "A", 100, giorno(2027, 12, 31))});
    files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{altro(3, GIORNO), altro(6, GIORNO), altro(5, GIORNO + 1)});
}

QStringList scrivi(TFPROD_COTTA_AGGIUNTE& f, const char* codice, const char* l, const QString& quantita)
{
    return test_materie_prime::scrivi(f, *f.STGRID, codice, l, quantita);
}

class AggiunteForm : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_PRODUCTION(); }
    void TearDown() override { ui::destroyForms(); }

    // The form as the movement chooser opens it: for a new addition to the brew,
    // or for the addition of a movement.
    static void apri(const REC_ARTICOLO& cotta, const REC_ARTICOLO& scelto,
                     const std::function<void(TFPROD_COTTA_AGGIUNTE&)>& utente)
    {
        ARTICOLO_LETTO_2 = cotta;
        ARTICOLO_IN_MODIFICA = scelto;
        usaForm<TFPROD_COTTA_AGGIUNTE>([] { MOSTRA_FORM(QStringLiteral("FPROD_COTTA_AGGIUNTE")); }, utente);
    }

    static REC_ARTICOLO nessuno() { return record<REC_ARTICOLO>(0); }

    TempFolder cartella;
};

TEST_F(AggiunteForm, AnAdditionWritesKind105MovementsOfTheBrewAfterTheDaysMovementsAndLowersTheStock)
{
    semina();
    apri(cotta12(), nessuno(), [](TFPROD_COTTA_AGGIUNTE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Scarico materie prime aggiunte dopo la cotta"));
        EXPECT_EQ(f.RIEPILOGO->toPlainText(),
                  QStringLiteral("Cotta n. 12 del 14/03/2026 - BIONDA\nLitri di mosto: 1.000 lotto: L12\nPRIMA COTTA"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID"));
        EXPECT_EQ(f.STGRID->cell(0, 0), QStringLiteral("Materia prima / scadenza (quantità max)"));
        EXPECT_EQ(righeMostrate(*f.STGRID), (QStringList{QStringLiteral("LUPPOLO H1"), QStringLiteral("LUPPOLO H2")}));
        f.DOUBL1->setDayCount(GIORNO);
        f.DESCOD->setFocus();
        typeText(f.DESCOD, QStringLiteral("DRY HOP"));
        EXPECT_EQ(scrivi(f, "LUPPOLO", "H2", QStringLiteral("1")),
                  QStringList{QStringLiteral("LUPPOLO lotto H2 materia prima SCADUTA")})
            << "expired two days before the addition";
        EXPECT_TRUE(scrivi(f, "LUPPOLO", "H1", QStringLiteral("1,5")).isEmpty());
        tick(*f.CMP);
        EXPECT_TRUE(scrivi(f, "MALTO", "A", QStringLiteral("2")).isEmpty());
        EXPECT_EQ(messaggi([&] { click(f.BCONF); }),
                  QStringList{QStringLiteral("LUPPOLO lotto H2 materia prima SCADUTA")});
        EXPECT_FALSE(f.isVisible());
    });

    const auto movimenti = giornale();
    EXPECT_EQ(idsDi(movimenti), (std::vector<std::int32_t>{3, 6, 7, 8, 9, 5}));
    const std::pair<const char*, double> attese[] = {{"H1", 1.5}, {"H2", 1}, {"A", 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        const REC_ARTICOLO& m = movimenti[2 + i];
        EXPECT_EQ(m.LOTTO.text().trimmed(), QLatin1String(attese[i].first)) << "in the order of the stock";
        EXPECT_EQ(m.QUANTITA, attese[i].second);
        EXPECT_EQ(m.TIPO_MOVIMENTO, TIPO_MOVIMENTO::AGGIUNTA_COTTA);
        EXPECT_EQ(m.EAN13.bytes(), "S            ");
        EXPECT_EQ(m.ID_RIFERIMENTO, 0);
        EXPECT_EQ(m.DATA, GIORNO);
        EXPECT_EQ(m.VALORE2, DATA_COTTA);
        EXPECT_EQ(m.NUMERO, 12);
        EXPECT_EQ(m.ANNO, 2026);
        EXPECT_EQ(m.DESCRIZIONE.text().trimmed(), TESTO_DRY_HOP);
    }
    EXPECT_EQ(movimenti[4].SCADENZA, giorno(2027, 12, 31)) << "the lot's own fields";
    EXPECT_EQ(giacenza("H1"), 8.5);
    EXPECT_EQ(giacenza("H2"), 3);
    EXPECT_EQ(giacenza("A"), 98);
}

// 5 of hop H1 (10 in stock) typed, then 15 in another edit: the 1 taken on the
// way to the refused 15 does not stay; the addition unloads the 5 of before.
TEST_F(AggiunteForm, AQuantityRefusedInTheGridLeavesTheLotAsItWasBeforeTheEdit)
{
    semina();
    apri(cotta12(), nessuno(), [](TFPROD_COTTA_AGGIUNTE& f) {
        f.DOUBL1->setDayCount(GIORNO);
        EXPECT_TRUE(scrivi(f, "LUPPOLO", "H1", QStringLiteral("5")).isEmpty());
        pressEnter(f);
        EXPECT_EQ(scrivi(f, "LUPPOLO", "H1", QStringLiteral("15")),
                  QStringList{QStringLiteral("Quantità superiore alla giacenza")});
        EXPECT_EQ(f.STGRID->cell(QUANTITA, riga(*f.STGRID, "LUPPOLO", "H1")), QStringLiteral("5"));
        EXPECT_TRUE(messaggi([&] { click(f.BCONF); }).isEmpty());
        EXPECT_FALSE(f.isVisible());
    });
    const auto movimenti = giornale();
    ASSERT_EQ(movimenti.size(), 4u);
    EXPECT_EQ(movimenti[2].QUANTITA, 5);
    EXPECT_EQ(giacenza("H1"), 5);
}

// Dated before its brew, in the year before: that year's journal; an empty note
// leaves the text beginning with its blank.
TEST_F(AggiunteForm, AnAdditionBeforeItsBrewGoesIntoTheJournalOfItsOwnYear)
{
    semina();
    const double vigilia = giorno(2025, 12, 30);
    apri(cotta12(), nessuno(), [&](TFPROD_COTTA_AGGIUNTE& f) {
        f.DOUBL1->setDayCount(vigilia);
        scrivi(f, "LUPPOLO", "H1", QStringLiteral("3"));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    const auto movimenti = giornale(QStringLiteral("2025"));
    ASSERT_EQ(movimenti.size(), 1u);
    EXPECT_EQ(movimenti[0].ID, 1);
    EXPECT_EQ(movimenti[0].ANNO, 2025);
    EXPECT_EQ(movimenti[0].VALORE2, DATA_COTTA);
    EXPECT_EQ(movimenti[0].DESCRIZIONE.text().trimmed(), QStringLiteral("Aggiunta alla cotta n. 12 del 14/03/2026"));
    EXPECT_EQ(movimenti[0].DESCRIZIONE.bytes().front(), ' ');
    EXPECT_EQ(giornale().size(), 3u);
    EXPECT_EQ(giacenza("H1"), 7);
}

TEST_F(AggiunteForm, RefusedInputShowsItsMessageKeepsTheFocusThereAndWritesNothing)
{
    struct Caso {
        const char* nome;
        QString data;
        const char* quantita;
        QStringList messaggi;
        QString campo;
    };
    const Caso casi[] = {
        {"the day before the first", QStringLiteral("05/07/2009"), "1", {QStringLiteral("Data errata")},
         QStringLiteral("DOUBL1")},
        {"a year the journals do not keep", QStringLiteral("20/03/2038"), "1", {QStringLiteral("Data errata")},
         QStringLiteral("DOUBL1")},
        {"no date", QStringLiteral("31/02/2026"), "1", {QStringLiteral("Data errata")}, QStringLiteral("DOUBL1")},
        {"a row the grid took above the stock", QStringLiteral("20/03/2026"), "10,00001",
         {QStringLiteral("Quantità di LUPPOLO lotto H1 superiore alla giacenza")}, QStringLiteral("STGRID")},
        {"nothing added, the question answered", QStringLiteral("20/03/2026"), "",
         {QStringLiteral("Attenzione non sono state indicate le materie prime da scaricare! Premi \"OK\" per "
                         "CONFERMARE la registrazione ")},
         {}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder dati;
        semina();
        const auto prima = folderSnapshot(CARTELLA_MAGAZZINO);
        apri(cotta12(), nessuno(), [&](TFPROD_COTTA_AGGIUNTE& f) {
            f.DOUBL1->setText(caso.data);
            scrivi(f, "LUPPOLO", "H1", QString::fromLatin1(caso.quantita));
            MessageScript script;
            script.allowUnscripted();
            script.answer(ui::Button::Ok);
            click(f.BCONF);
            EXPECT_EQ(testi(script), caso.messaggi);
            if (!caso.campo.isEmpty()) {
                EXPECT_EQ(focusedControl(f), caso.campo);
            }
        });
        EXPECT_EQ(folderSnapshot(CARTELLA_MAGAZZINO), prima);
        ui::destroyForms();
    }
}

// Two additions on 20/03 numbered 12: to brew 12 of 2026 (lots H1 and H2) and to
// brew 12 of 2025 (H1). Modifying the first shows its note without the text the
// save put after it and its lots with their quantities, available with what
// they took; it replaces them and leaves the other brew's alone.
TEST_F(AggiunteForm, AModificationShowsTheBareNoteAndReplacesOnlyItsOwnMovements)
{
    semina();
    files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{altro(3, GIORNO), aggiunta(10, "H1", 1, DATA_COTTA),
                                                  aggiunta(11, "H2", 0.5, DATA_COTTA),
                                                  aggiunta(12, "H1", 3, giorno(2025, 11, 10)), altro(5, GIORNO + 1)});
    apri(cotta12(), giornale()[1], [](TFPROD_COTTA_AGGIUNTE& f) {
        EXPECT_EQ(f.DOUBL1->dayCount(), GIORNO);
        EXPECT_EQ(f.DESCOD->text(), QStringLiteral("DRY HOP"));
        EXPECT_EQ(f.STGRID->cell(0, 1),
                  QStringLiteral("LUPPOLO-DRY HOP Aggiunta alla cotta n. 12 del 14/03/2026-30/06/2027 -(11KG)"));
        EXPECT_EQ(f.STGRID->cell(QUANTITA, 1), QStringLiteral("1"));
        EXPECT_EQ(f.STGRID->cell(QUANTITA, 2), QStringLiteral("0,5"));
        EXPECT_EQ(f.STGRID->rowCount(), 3);
        EXPECT_EQ(leggi(FILE_TEMP(QStringLiteral("AGGIUNTE.PRE"))).size(), 2u);
        scrivi(f, "LUPPOLO", "H1", QStringLiteral("2"));
        cambiaScadenza("LUPPOLO", "H1", giorno(2028, 6, 30));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(lottoIn(QStringLiteral("LUPPOLO"), QStringLiteral("H1"))->SCADENZA, giorno(2028, 6, 30))
        << "what is given back leaves the lot's expiry";
    const auto movimenti = giornale();
    EXPECT_EQ(idsDi(movimenti), (std::vector<std::int32_t>{3, 12, 13, 14, 5}));
    EXPECT_EQ(movimenti[1].VALORE2, giorno(2025, 11, 10)) << "the other brew's addition stays";
    EXPECT_EQ(movimenti[2].QUANTITA, 2);
    EXPECT_EQ(movimenti[3].QUANTITA, 0.5);
    EXPECT_EQ(movimenti[2].DESCRIZIONE.text().trimmed(), TESTO_DRY_HOP) << "the text once";
    EXPECT_EQ(giacenza("H1"), 9);
    EXPECT_EQ(giacenza("H2"), 4);
}

// The brew was moved from 13/03 to 14/03 after its addition was made: the
// addition is still found by its brew's year and replaced, not written twice.
TEST_F(AggiunteForm, AnAdditionMadeBeforeItsBrewsDateChangedIsReplacedNotDoubled)
{
    semina();
    const double primaData = giorno(2026, 3, 13);
    files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{aggiunta(10, "H1", 1, primaData),
                                                  aggiunta(11, "H2", 0.5, primaData)});
    apri(cotta12(), giornale()[0], [](TFPROD_COTTA_AGGIUNTE& f) {
        EXPECT_EQ(f.DESCOD->text(), QStringLiteral("DRY HOP"));
        f.STGRID->repaint();
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    const auto movimenti = giornale();
    EXPECT_EQ(idsDi(movimenti), (std::vector<std::int32_t>{12, 13}));
    for (const REC_ARTICOLO& m : movimenti) {
        EXPECT_EQ(m.VALORE2, DATA_COTTA);
        EXPECT_EQ(m.DESCRIZIONE.text().trimmed(), TESTO_DRY_HOP);
    }
    EXPECT_EQ(giacenza("H1"), 10);
    EXPECT_EQ(giacenza("H2"), 4);
}

// Another form left a recipe of malt: a brew whose beer type is gone offers every
// raw-material lot.
TEST_F(AggiunteForm, ABrewWhoseBeerTypeIsGoneListsEveryLotNotAnotherFormsRecipe)
{
    semina();
    files::writeRecords(PERCORSO_RICETTA_DI_LAVORO(),
                        std::vector<REC_ARTICOLO>{rigaRicetta(1, "MALTO", 9)});
    apri(cotta12(DATA_COTTA, "SPARITA"), nessuno(), [](TFPROD_COTTA_AGGIUNTE& f) {
        EXPECT_TRUE(f.CMP->isChecked());
        EXPECT_EQ(righeMostrate(*f.STGRID).size(), 3);
        EXPECT_TRUE(leggi(PERCORSO_RICETTA_DI_LAVORO()).empty());
    });
}

// The addition moved from 30/12/2025 to 02/01/2026 leaves the 2025 journal for
// 2026's, all or nothing.
TEST_F(AggiunteForm, AModificationIntoTheNextYearMovesItsMovementsAllOrNothing)
{
    const double vecchiaData = giorno(2025, 12, 30);
    const auto seme = [&] {
        semina();
        files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2025"), CODICE_DEPOSITO::PRINCIPALE),
                            std::vector<REC_ARTICOLO>{aggiunta(1, "H1", 1, DATA_COTTA, vecchiaData),
                                                      aggiunta(2, "H2", 0.5, DATA_COTTA, vecchiaData)});
    };
    const auto sposta = [&](const std::function<void()>& scrive) {
        int passi = 0;
        apri(cotta12(), giornale(QStringLiteral("2025"))[0], [&](TFPROD_COTTA_AGGIUNTE& f) {
            f.DOUBL1->setFocus();
            f.DOUBL1->setText(QStringLiteral("02/01/2026"));
            passi = confermaContandoPassi(f.BCONF, scrive);
            if (f.isVisible()) {
                EXPECT_EQ(f.DOUBL1->text(), QStringLiteral("02/01/2026")) << "what was typed stays";
            }
        });
        ui::destroyForms();
        return passi;
    };
    seme();
    sposta([] {});
    EXPECT_TRUE(giornale(QStringLiteral("2025")).empty());
    const auto movimenti = giornale();
    ASSERT_EQ(movimenti.size(), 5u);
    EXPECT_EQ(movimenti[0].DATA, giorno(2026, 1, 2));
    EXPECT_EQ(movimenti[0].ANNO, 2026);
    EXPECT_EQ(movimenti[1].LOTTO.text().trimmed(), QStringLiteral("H2"));
    EXPECT_EQ(giacenza("H1"), 10);

    expectEveryFailingStepLeavesTheFiles(seme, sposta);
}

// The note an addition's text was made from, whatever room the note left.
TEST(NotaAggiunta, TheNoteComesBackFromTheTextMadeOfItAndAnyOtherTextStaysAsItIs)
{
    const double data = giorno(2026, 3, 14);
    for (int lunghezza = 0; lunghezza <= 250; ++lunghezza) {
        const QString nota(lunghezza, QLatin1Char('X'));
        const QString testo = dati::DESCRIZIONE_AGGIUNTA(nota, 12, data);
        ASSERT_LE(testo.size(), 250);
        EXPECT_EQ(dati::NOTA_AGGIUNTA(testo.leftJustified(250), 12, data), nota) << lunghezza;
    }
    struct Caso {
        const char* testo;
        const char* nota;
    };
    const Caso casi[] = {
        {"LUPPOLO IN DRY HOP Aggiunta alla cotta n. 12 del 14/03/2026", "LUPPOLO IN DRY HOP"},
        {"Aggiunta alla cotta n. 12 del 14/03/2026", ""},
        {"LUPPOLO Aggiunta alla cotta n. 7 del 14/03/2026", "LUPPOLO Aggiunta alla cotta n. 7 del 14/03/2026"},
        {"CARICO A MANO", "CARICO A MANO"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(dati::NOTA_AGGIUNTA(QString::fromLatin1(c.testo), 12, data), QString::fromLatin1(c.nota)) << c.testo;
}

} // namespace test_aggiunte
