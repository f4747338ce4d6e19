// The movement chooser leading into the real production forms: the brew form
// opened on the brew chosen, and an addition written to a brew chosen and then
// opened again, with its brew, from the list of the additions.

#include "production/UFORMS_PRODUCTION.h"
#include "production/UPROD_COTTA.h"
#include "production/UPROD_COTTA_AGGIUNTE.h"
#include "stock/UFORMS_STOCK.h"
#include "stock/ULOTTI.h"
#include "stock/UPROD_SCEGLI_MOVIMENTO.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/production/CotteTest.h"
#include "tests/production/MateriePrimeTest.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_scelta_produzione {

using namespace test_materie_prime;

constexpr int MODIFICA_COTTA = 44;     // "Cotte > Modifica cotta"
constexpr int AGGIUNTE = 277;          // "Cotte > Aggiunte dopo la cotta"
constexpr int MODIFICA_AGGIUNTE = 278; // "Cotte > Modifica aggiunte"
const QString ANNO = QStringLiteral("2025");
const double GIORNO_AGGIUNTA = giorno(2025, 3, 25);

REC_ARTICOLO cotta(std::int32_t id, std::int32_t numero, double data)
{
    return record<REC_ARTICOLO>(id, [&](REC_ARTICOLO& r) {
        r.NUMERO = numero;
        r.DATA = data;
        r.ANNO = ANNO_DI(data).toInt();
        r.SCADENZA = data + 365;
        r.TIPO_BIRRA = "BIONDA";
        r.QUANTITA = 1500.5;
        r.VALORE1 = 12.5;
        r.VALORE2 = 5.2;
        r.LOTTO = ("L" + std::to_string(numero)).c_str();
        r.DESCRIZIONE = ("nota " + std::to_string(numero)).c_str();
    });
}

// BIONDA's recipe names the hop, which the stock holds; brews 7 and 12 of 2025,
// and a brew 12 of 2024 that the additions of 2025's brew 12 must not reach.
void semina()
{
    files::writeRecords(FILE_TIPI_BIRRA(), std::vector<REC_TABELLA>{tabella(1, "BIONDA", {}, {}, {12.5, 5.2})});
    files::writeRecords(FILE_RICETTA(1), std::vector<REC_ARTICOLO>{rigaRicetta(1, "LUPPOLO", 2)});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{articolo(1, QStringLiteral("LUPPOLO"), QStringLiteral("H1"),
                                                           giorno(2027, 6, 30), 10)});
    test_cotte::scriviCotte(ANNO.toInt(), {cotta(1, 7, giorno(2025, 2, 5)), cotta(2, 12, giorno(2025, 3, 20))});
    test_cotte::scriviCotte(2024, {cotta(1, 12, giorno(2024, 12, 20))});
}

class SceltaProduzione : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_STOCK();
        REGISTRA_FORMS_PRODUCTION();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    // The chooser from the menu action on the year 2025, the line of the record
    // of that id chosen and confirmed; `editore` drives the form it opens.
    template <class F>
    static void conferma(int azione, std::int32_t id, const std::function<void(F&)>& editore)
    {
        DialogScript forms;
        forms.then<TFPROD_SCEGLI_MOVIMENTO>([&](TFPROD_SCEGLI_MOVIMENTO& f) {
            activate(f);
            f.LANNO->setFocus();
            f.LANNO->clear();
            typeText(f.LANNO, ANNO);
            pressTab(f);
            int riga = -1;
            for (int i = 0; i < f.CELENCO->count(); ++i) {
                if (ID_RIGA_SCELTA(f.CELENCO->itemText(i)) == id)
                    riga = i;
            }
            ASSERT_GE(riga, 0);
            chooseItem(*f.CELENCO, riga);
            DialogScript editori;
            editori.then<F>([&](F& e) {
                activate(e);
                editore(e);
                if (e.isVisible())
                    click(e.BABBANDONA);
            });
            click(f.BCONF);
            click(f.BABBAN);
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(azione));
    }

    TempFolder cartella;
};

TEST_F(SceltaProduzione, ModificaCottaOpensTheBrewFormOnTheBrewChosen)
{
    conferma<TFPROD_COTTA>(MODIFICA_COTTA, 2, [](TFPROD_COTTA& f) {
        EXPECT_EQ(f.RICETT->text(), QStringLiteral("BIONDA"));
        EXPECT_EQ(f.DOUBL1->dayCount(), giorno(2025, 3, 20));
        EXPECT_EQ(f.INTER1->text(), QStringLiteral("12"));
        EXPECT_EQ(f.QUANTI->text(), QStringLiteral("1.500,5"));
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L12"));
        EXPECT_EQ(f.DESCOD->text(), QStringLiteral("nota 12"));
    });
}

TEST_F(SceltaProduzione, AnAdditionToTheBrewChosenIsOpenedAgainWithItsBrew)
{
    conferma<TFPROD_COTTA_AGGIUNTE>(AGGIUNTE, 2, [](TFPROD_COTTA_AGGIUNTE& f) {
        EXPECT_TRUE(f.RIEPILOGO->toPlainText().startsWith(QStringLiteral("Cotta n. 12 del 20/03/2025 - BIONDA\n")));
        f.DOUBL1->setDayCount(GIORNO_AGGIUNTA);
        f.DESCOD->setFocus();
        typeText(f.DESCOD, QStringLiteral("DRY HOP"));
        EXPECT_TRUE(scrivi(f, *f.STGRID, "LUPPOLO", "H1", QStringLiteral("1,5")).isEmpty());
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible()) << "saved";
    });
    const auto giornale = files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE));
    ASSERT_EQ(giornale.size(), 1u);
    EXPECT_EQ(giornale[0].NUMERO, 12);
    EXPECT_EQ(giornale[0].VALORE2, giorno(2025, 3, 20));

    conferma<TFPROD_COTTA_AGGIUNTE>(MODIFICA_AGGIUNTE, giornale[0].ID, [](TFPROD_COTTA_AGGIUNTE& f) {
        EXPECT_TRUE(f.RIEPILOGO->toPlainText().startsWith(QStringLiteral("Cotta n. 12 del 20/03/2025 - BIONDA\n")))
            << "this year's brew 12, not last year's";
        EXPECT_EQ(f.DOUBL1->dayCount(), GIORNO_AGGIUNTA);
        EXPECT_EQ(f.DESCOD->text(), QStringLiteral("DRY HOP"));
    });
}

} // namespace test_scelta_produzione
