// The agents: a modified agent keeps his id, the area manager is kept with his
// name and every rate that is not 0, a negative rate is refused, a name another
// agent holds is refused, the rates of
// the articles survive a change of the list and a save, a new agent never takes
// a deleted agent's id, and a save that fails leaves every file as it was.

#include "masterdata/UTAB_AGENTI.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_STATO.h"
#include "masterdata/UFORMS_MASTERDATA.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>
#include <functional>

namespace {

constexpr int AGENTI_DI_COMMERCIO = 10;

const QString FILE_AGENTI = QStringLiteral("AGENTI.TAB");

// BIANCHI (id 3, the highest), ROSSI (id 1, whose area manager is BIANCHI) and
// VERDI (id 2). Three articles: A1 and C3 offered in sales documents, B2 not.
// ROSSI has rates for A1 and B2; BIANCHI for A1.
void semineAgenti()
{
    scriviRighe(FILE_AGENTI, {tabella(3, "BIANCHI", {}, {}, {6, 0, 5, 0}),
                              tabella(1, "ROSSI", "BIANCHI", {}, {5, 1, 4, 0.5}, [](REC_TABELLA& r) { r.CHIRIF = 3; }),
                              tabella(2, "VERDI", {}, {}, {3, 0, 3, 0})});
    const auto descritto = [](const char* descrizione, std::int32_t fuoriVendita = 0) {
        return [=](REC_ARTICOLO& a) {
            a.DESCRIZIONE = QString::fromLatin1(descrizione);
            a.TIPO_ARTICOLO = 5;
            a.TIPO_MOVIMENTO = fuoriVendita;
        };
    };
    const std::vector<REC_ARTICOLO> articoli = {articolo(7, "A1", descritto("ALE IN BOTTIGLIA DA 33 CL")),
                                                articolo(8, "B2", descritto("FUSTO AD USO INTERNO", 1)),
                                                articolo(9, "C3", descritto("CARTONE DA 12"))};
    files::writeRecords(datiGen(QStringLiteral("CODIFICHE.TAB")), articoli);
    const auto tariffe = [](REC_ARTICOLO a, double agente, double capoArea) {
        a.DATA = agente;
        a.VALORE1 = capoArea;
        return a;
    };
    files::writeRecords(PERCORSO_PROVVIGIONI_AGENTE(1),
                        std::vector<REC_ARTICOLO>{tariffe(articoli[0], 1.5, 0.5), tariffe(articoli[1], 2, 0)});
    files::writeRecords(PERCORSO_PROVVIGIONI_AGENTE(3), std::vector<REC_ARTICOLO>{tariffe(articoli[0], 9, 0)});
}

std::vector<REC_ARTICOLO> tariffeDi(std::int32_t id)
{
    return files::readRecords<REC_ARTICOLO>(PERCORSO_PROVVIGIONI_AGENTE(id));
}

class Agenti : public EditoriTabelle {
protected:
    Agenti() { semineAgenti(); }

    void agentiDalMenu(const std::function<void(TFTAB_AGENTI&)>& utente) { usa(AGENTI_DI_COMMERCIO, utente); }
};

// ROSSI is saved while the grid lists the articles for sale.
TEST_F(Agenti, AModifiedAgentKeepsHisIdAndASecondConfirmWritesNothing)
{
    QByteArray dopoIlSalvataggio;
    agentiDalMenu([&](TFTAB_AGENTI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Agenti di commercio"));
        scriviEAvanti(f, QStringLiteral("ROSSI"));
        EXPECT_TRUE(f.LMODCANC->isVisible());
        EXPECT_EQ(f.DOUBL1->text(), QStringLiteral("5"));
        EXPECT_EQ(f.DOUBL3->text(), QStringLiteral("4"));
        EXPECT_EQ(f.STR240->currentText(), QStringLiteral("BIANCHI"));
        EXPECT_EQ(f.STR240->currentIndex(), 0);
        EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("1"));
        EXPECT_EQ(f.DOUBL4->text(), QStringLiteral("0,5"));
        ASSERT_EQ(focusedControl(f), QStringLiteral("DOUBL1"));
        pressEnter(f);
        sostituisciEAvanti(f, QStringLiteral("4,123456"));
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_FALSE(f.LMODCANC->isVisible()) << "the form is emptied for the next agent";
        dopoIlSalvataggio = readBytes(datiGen(FILE_AGENTI));
        f.BCONF->setFocus();
        click(f.BCONF);
    });
    EXPECT_EQ(readBytes(datiGen(FILE_AGENTI)), dopoIlSalvataggio);
    const auto agenti = righe(FILE_AGENTI);
    ASSERT_EQ(agenti.size(), 3u);
    EXPECT_EQ(agenti[1].STR200.text().trimmed(), QStringLiteral("ROSSI"));
    EXPECT_EQ(agenti[1].ID, 1);
    EXPECT_EQ(agenti[1].CHIRIF, 3);
    EXPECT_EQ(agenti[1].STR240.text().trimmed(), QStringLiteral("BIANCHI"));
    EXPECT_EQ(agenti[1].DOUBL[0], 5.0);
    EXPECT_EQ(agenti[1].DOUBL[1], 1.0);
    EXPECT_EQ(agenti[1].DOUBL[2], 4.12346);
    EXPECT_EQ(agenti[1].DOUBL[3], 0.5);
    const auto tariffe = tariffeDi(1);
    ASSERT_EQ(tariffe.size(), 3u) << "B2, not for sale, keeps its rates";
    EXPECT_EQ(tariffe[1].CODICE.text().trimmed(), QStringLiteral("B2"));
    EXPECT_EQ(tariffe[1].DATA, 2.0);
}

// The area manager as typed with his two rates, and what the agent's row keeps.
struct CapoArea {
    const char* caso;
    const char* agente;
    const char* nome;
    const char* perBottiglie;
    const char* perAltro;
    std::int32_t chirif;
    const char* nomeScritto;
    double bottiglie;
    double altro;
};

TEST_F(Agenti, TheAreaManagerIsKeptWithHisNameAndAnyRateThatIsNotZero)
{
    const CapoArea casi[] = {
        {"un agente", "NERI", "BIANCHI", "2", "1,5", 3, "BIANCHI", 2, 1.5},
        {"senza provvigione sulle bottiglie", "NERI", "BIANCHI", "0", "2", 3, "BIANCHI", 0, 2},
        {"senza provvigioni", "NERI", "BIANCHI", "0", "0", 0, "", 0, 0},
        {"senza nome", "NERI", "", "2", "1,5", 0, "", 0, 0},
        {"che non e` un agente", "NERI", "ESTERNO", "2", "1,5", 0, "ESTERNO", 2, 1.5},
        {"l'agente stesso", "VERDI", "VERDI", "1", "0", 2, "VERDI", 1, 0},
    };
    for (const CapoArea& c : casi) {
        SCOPED_TRACE(c.caso);
        agentiDalMenu([&](TFTAB_AGENTI& f) {
            scriviEAvanti(f, QString::fromLatin1(c.agente));
            sostituisciEAvanti(f, QStringLiteral("3"));
            sostituisciEAvanti(f, QStringLiteral("2"));
            ASSERT_EQ(focusedControl(f), QStringLiteral("STR240"));
            sostituisciEAvanti(f, QString::fromLatin1(c.nome));
            sostituisciEAvanti(f, QString::fromLatin1(c.perBottiglie));
            sostituisciEAvanti(f, QString::fromLatin1(c.perAltro));
            f.BCONF->setFocus();
            click(f.BCONF);
        });
        REC_TABELLA chiave = dati::nuovo<REC_TABELLA>();
        chiave.STR200.setText(QString::fromLatin1(c.agente));
        const auto s = dati::CERCA_TABELLA(1, chiave, datiGen(FILE_AGENTI));
        ASSERT_TRUE(s.trovato);
        const REC_TABELLA& agente = s.trovato->record;
        EXPECT_EQ(agente.CHIRIF, c.chirif);
        EXPECT_EQ(agente.STR240.text(), QString::fromLatin1(c.nomeScritto));
        EXPECT_EQ(agente.DOUBL[0], 3.0);
        EXPECT_EQ(agente.DOUBL[1], c.bottiglie);
        EXPECT_EQ(agente.DOUBL[2], 2.0);
        EXPECT_EQ(agente.DOUBL[3], c.altro);
    }
}

// A negative rate, the agent's or his area manager's, is refused with its message
// and takes the focus back; nothing is written.
TEST_F(Agenti, ANegativeRateIsRefusedAndNothingIsWritten)
{
    const char* campi[] = {"DOUBL1", "DOUBL3", "DOUBL2", "DOUBL4"};
    for (const char* campo : campi) {
        SCOPED_TRACE(campo);
        const QByteArray agenti = readBytes(datiGen(FILE_AGENTI));
        const QByteArray tariffe = readBytes(PERCORSO_PROVVIGIONI_AGENTE(1));
        MessageScript negativa;
        negativa.allowUnscripted();
        agentiDalMenu([&](TFTAB_AGENTI& f) {
            scriviEAvanti(f, QStringLiteral("ROSSI"));
            scrivi(&child<QLineEdit>(f, campo), QStringLiteral("-2"));
            f.BCONF->setFocus();
            EXPECT_EQ(focusedControl(f), QString::fromLatin1(campo));
            click(f.BCONF);
        });
        EXPECT_GE(negativa.requests().size(), 1u);
        for (const QString& testo : testiMessaggi(negativa))
            EXPECT_EQ(testo, QStringLiteral("La provvigione non può essere negativa"));
        EXPECT_EQ(readBytes(datiGen(FILE_AGENTI)), agenti);
        EXPECT_EQ(readBytes(PERCORSO_PROVVIGIONI_AGENTE(1)), tariffe);
        ui::destroyForms();
    }
}

TEST_F(Agenti, AnAgentCannotTakeTheNameOfAnother)
{
    const QByteArray agenti = readBytes(datiGen(FILE_AGENTI));
    const QByteArray tariffe = readBytes(PERCORSO_PROVVIGIONI_AGENTE(1));
    messaggi.answer(ui::Button::Ok);
    agentiDalMenu([](TFTAB_AGENTI& f) {
        scriviEAvanti(f, QStringLiteral("ROSSI"));
        f.STR200->setFocus();
        f.STR200->selectAll();
        typeText(f.STR200, QStringLiteral("VERDI"));
        click(f.BCONF);
        EXPECT_TRUE(f.LMODCANC->isVisible()) << "ROSSI stays on display";
    });
    EXPECT_EQ(testiMessaggi(messaggi), QStringList{QStringLiteral("Già presente in tabella: VERDI")});
    EXPECT_EQ(readBytes(datiGen(FILE_AGENTI)), agenti);
    EXPECT_EQ(readBytes(PERCORSO_PROVVIGIONI_AGENTE(1)), tariffe);
}

// The rates stored for ROSSI and those typed stay with their article while the
// list goes to every article and back; the save keeps B2's rates, which the list
// of the articles for sale does not show, in the order of the codes.
TEST_F(Agenti, TheRatesOfEachArticleSurviveAChangeOfTheListAndASave)
{
    agentiDalMenu([](TFTAB_AGENTI& f) {
        scriviEAvanti(f, QStringLiteral("ROSSI"));
        ASSERT_EQ(f.STGRID->rowCount(), 3);
        EXPECT_EQ(f.STGRID->cell(0, 1), QStringLiteral("A1-ALE IN BOTTIGLIA DA 33 CL"));
        EXPECT_EQ(f.STGRID->cell(1, 1), QStringLiteral("1,5"));
        EXPECT_EQ(f.STGRID->cell(2, 1), QStringLiteral("0,5"));
        EXPECT_EQ(f.STGRID->cell(0, 2), QStringLiteral("C3-CARTONE DA 12"));
        clickCell(*f.STGRID, 1, 2);
        typeKeys(f, QStringLiteral("4"));

        chooseOption(*f.RPRODOTTI, 1);
        ASSERT_EQ(f.STGRID->rowCount(), 4);
        EXPECT_EQ(f.STGRID->cell(1, 1), QStringLiteral("1,5"));
        EXPECT_EQ(f.STGRID->cell(0, 2), QStringLiteral("B2-FUSTO AD USO INTERNO"));
        EXPECT_EQ(f.STGRID->cell(1, 2), QStringLiteral("2"));
        EXPECT_EQ(f.STGRID->cell(1, 3), QStringLiteral("4"));
        clickCell(*f.STGRID, 2, 2);
        typeKeys(f, QStringLiteral("1.25"));
        clickCell(*f.STGRID, 2, 3);
        typeKeys(f, QStringLiteral("0,2505"));

        chooseOption(*f.RPRODOTTI, 0);
        ASSERT_EQ(f.STGRID->rowCount(), 3);
        EXPECT_EQ(f.STGRID->cell(1, 1), QStringLiteral("1,5"));
        EXPECT_EQ(f.STGRID->cell(1, 2), QStringLiteral("4"));
        EXPECT_EQ(f.STGRID->cell(2, 2), QStringLiteral("0,251"));
        f.BCONF->setFocus();
        click(f.BCONF);
    });
    const auto articoli = files::readRecords<REC_ARTICOLO>(datiGen(QStringLiteral("CODIFICHE.TAB")));
    const auto tariffe = tariffeDi(1);
    ASSERT_EQ(tariffe.size(), 3u);
    const double attese[3][2] = {{1.5, 0.5}, {2, 1.25}, {4, 0.251}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tariffe[i].DATA, attese[i][0]);
        EXPECT_EQ(tariffe[i].VALORE1, attese[i][1]);
        REC_ARTICOLO comeArticolo = tariffe[i];
        comeArticolo.DATA = articoli[i].DATA;
        comeArticolo.VALORE1 = articoli[i].VALORE1;
        EXPECT_EQ(std::memcmp(&comeArticolo, &articoli[i], sizeof comeArticolo), 0) << "the article's own record";
    }
}

// BIANCHI has the highest id. Deleted, he leaves his rates file, and the next
// new agent takes an id above it, with no rates.
TEST_F(Agenti, ANewAgentNeverTakesTheIdOfADeletedOne)
{
    const QByteArray tariffeBianchi = readBytes(PERCORSO_PROVVIGIONI_AGENTE(3));
    messaggi.answer(ui::Button::No).answer(ui::Button::Ok);
    agentiDalMenu([](TFTAB_AGENTI& f) {
        scriviEAvanti(f, QStringLiteral("BIANCHI"));
        click(f.BCANCELLA);
        EXPECT_TRUE(f.LMODCANC->isVisible()) << "No keeps the agent on display";
        EXPECT_EQ(righe(FILE_AGENTI).size(), 3u);
        click(f.BCANCELLA);
        EXPECT_FALSE(f.LMODCANC->isVisible());
        EXPECT_EQ(f.STR240->count(), 2) << "the area managers offered are the agents left";

        f.STR200->setFocus();
        scriviEAvanti(f, QStringLiteral("NERI"));
        EXPECT_EQ(f.STGRID->cell(1, 1), QString());
        sostituisciEAvanti(f, QStringLiteral("7"));
        f.BCONF->setFocus();
        click(f.BCONF);
    });
    ASSERT_EQ(messaggi.requests().size(), 2u);
    EXPECT_EQ(messaggi.requests()[0].text,
              QStringLiteral("ATTENZIONE! Eliminando il rappresentante non sarà più possibile il calcolo delle sue "
                             "provvigioni, premi \"OK\" per CANCELLARLO"));
    EXPECT_EQ(messaggi.requests()[0].buttons, (QList<ui::Button>{ui::Button::Ok, ui::Button::No}));
    const auto agenti = righe(FILE_AGENTI);
    ASSERT_EQ(agenti.size(), 3u);
    EXPECT_EQ(agenti[0].STR200.text().trimmed(), QStringLiteral("NERI"));
    EXPECT_EQ(agenti[0].ID, 4);
    EXPECT_EQ(readBytes(PERCORSO_PROVVIGIONI_AGENTE(3)), tariffeBianchi);
    const auto tariffe = tariffeDi(4);
    ASSERT_EQ(tariffe.size(), 2u) << "the articles for sale";
    for (const REC_ARTICOLO& t : tariffe) {
        EXPECT_EQ(t.DATA, 0.0);
        EXPECT_EQ(t.VALORE1, 0.0);
    }
}

// A save writes the agent's row and his rates file: a write that fails at any
// step leaves both, and every other data file, as they were.
struct SalvataggioAgente {
    const char* nome;
    const char* agente;
};

class SalvataggiAgenti : public testing::TestWithParam<SalvataggioAgente> {
protected:
    void SetUp() override { REGISTRA_FORMS_MASTERDATA(); }
    void TearDown() override { ui::destroyForms(); }

    // The user types the agent and a rate of the first article, then confirms; the
    // form, opened by another form, closes after the save. `scrive` runs right
    // before the click. Returns the write steps of the click.
    static int salva(const SalvataggioAgente& s, const std::function<void()>& scrive)
    {
        int passi = 0;
        DialogScript forms;
        forms.then<TFTAB_AGENTI>([&](TFTAB_AGENTI& f) {
            activate(f);
            scriviEAvanti(f, QString::fromLatin1(s.agente));
            clickCell(*f.STGRID, 1, 1);
            typeKeys(f, QStringLiteral("8"));
            f.BCONF->setFocus();
            passi = writeStepsOf(scrive, [&] { click(f.BCONF); });
            if (f.isVisible())
                f.reject();
        });
        DA_MENU = false;
        MOSTRA_FORM(QStringLiteral("FTAB_AGENTI"));
        return passi;
    }
};

TEST_P(SalvataggiAgenti, AWriteThatFailsAtAnyStepLeavesEveryFileAsItWas)
{
    const SalvataggioAgente& s = GetParam();
    expectEveryFailingStepLeavesTheFiles(semineAgenti, [&](const std::function<void()>& scrive) { return salva(s, scrive); });
}

INSTANTIATE_TEST_SUITE_P(Agenti, SalvataggiAgenti,
                         testing::Values(SalvataggioAgente{"ModificaDiUnAgente", "ROSSI"},
                                         SalvataggioAgente{"NuovoAgente", "NERI"}),
                         [](const testing::TestParamInfo<SalvataggioAgente>& info) {
                             return std::string(info.param.nome);
                         });

} // namespace
