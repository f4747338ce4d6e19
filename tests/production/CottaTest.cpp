// The brew from its menu road and from the modification road: the lots the
// recipe offers, the one confirmation that writes the brew, its lines, its
// movements and its stock effect, the input it refuses with nothing written, the
// modification that replaces the old version (also into the next year), and the
// save that fails or dies half way leaving every file as it was.

#include "production/UFORMS_PRODUCTION.h"
#include "production/UKIT_MATERIE_PRIME.h"
#include "production/UPROD_COTTA.h"
#include "stock/UPROD_CANCELLA.h"

#include "core/UAZIONI.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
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
#include <QDate>
#include <QPushButton>

#include <gtest/gtest.h>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_cotta {

using namespace test_giornale;
using namespace test_materie_prime;

constexpr int NUOVA_COTTA = 43; // "Produzioni > Cotte > Nuova cotta"
const double GIORNO = giorno(2026, 3, 14);
const QString ANNO = QStringLiteral("2026");
const QString NUMERO_USATO = QStringLiteral("il numero della cotta è già registrato");

REC_ARTICOLO codifica(std::int32_t id, const char* codice, const char* descrizione,
                      std::int32_t classe = TIPO_ARTICOLO::MP)
{
    return articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& r) {
        r.DESCRIZIONE = descrizione;
        r.TIPO_ARTICOLO = classe;
        r.UNITA_MISURA = "KG";
    });
}

REC_ARTICOLO lotto(std::int32_t id, const char* codice, const char* l, double quantita, double scadenza,
                   std::int32_t classe = TIPO_ARTICOLO::MP)
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(l), scadenza, quantita, [&](REC_ARTICOLO& r) {
        r.TIPO_ARTICOLO = classe;
        r.UNITA_MISURA = "KG";
        r.DESCRIZIONE = QStringLiteral("LOTTO %1 %2").arg(QString::fromLatin1(codice), QString::fromLatin1(l));
    });
}

REC_ARTICOLO movimento(std::int32_t id, double data, char verso)
{
    return articolo(id, QStringLiteral("ALTRO"), QStringLiteral("X"), 0, 1, [&](REC_ARTICOLO& r) {
        r.DATA = data;
        r.EAN13 = verso == 'C' ? "C" : "S";
        r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
    });
}

REC_ARTICOLO cotta(std::int32_t id, std::int32_t numero, double data)
{
    return record<REC_ARTICOLO>(id, [&](REC_ARTICOLO& r) {
        r.NUMERO = numero;
        r.DATA = data;
        r.ANNO = ANNO_DI(data).toInt();
        r.TIPO_BIRRA = "BIONDA";
        r.QUANTITA = 500;
        r.LOTTO = "L";
    });
}

// Malt, hop, yeast and sugar are raw materials, the caps are not. BIONDA's
// recipe names the malt and the hop (the yeast with a dose of 0); SCURA has none.
// The lots: yeast Y, hop H0 (expired before the brew day) and H1, malt A, B and
// C (empty), caps T, sugar Z. The day of the brew has a load and an unload, the
// day after a load; brews 10 and 15 of the year are there.
void semina()
{
    files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{
                                              codifica(1, "LIEVITO", "Lievito secco"),
                                              codifica(2, "LUPPOLO", "Luppolo Cascade"),
                                              codifica(3, "MALTO", "Malto pils"),
                                              codifica(4, "TAPPI", "Tappi corona", TIPO_ARTICOLO::CN),
                                              codifica(5, "ZUCCHERO", "Zucchero di canna"),
                                          });
    files::writeRecords(FILE_TIPI_BIRRA(), std::vector<REC_TABELLA>{tabella(1, "BIONDA", {}, {}, {12.5, 5.2}),
                                                                    tabella(2, "SCURA", {}, {}, {16, 7})});
    files::writeRecords(FILE_RICETTA(1), std::vector<REC_ARTICOLO>{rigaRicetta(1, "MALTO", 200),
                                                                   rigaRicetta(2, "LIEVITO", 0),
                                                                   rigaRicetta(3, "LUPPOLO", 2)});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{
                            lotto(1, "LIEVITO", "Y", 5, giorno(2027, 1, 1)),
                            lotto(2, "LUPPOLO", "H0", 2, giorno(2026, 1, 31)),
                            lotto(3, "LUPPOLO", "H1", 10, giorno(2027, 6, 30)),
                            lotto(4, "MALTO", "A", 100, giorno(2027, 12, 31)),
                            lotto(5, "MALTO", "B", 50, giorno(2028, 1, 31)),
                            lotto(6, "MALTO", "C", 0, giorno(2028, 2, 28)),
                            lotto(7, "TAPPI", "T", 1000, giorno(2030, 1, 1), TIPO_ARTICOLO::CN),
                            lotto(8, "ZUCCHERO", "Z", 3, giorno(2029, 1, 1)),
                        });
    files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{movimento(4, GIORNO, 'C'), movimento(7, GIORNO, 'S'),
                                                  movimento(5, GIORNO + 1, 'C')});
    IMPOSTA_ANNO(GIORNO);
    files::writeRecords(FILE_COTTE(ANNO), std::vector<REC_ARTICOLO>{cotta(1, 10, giorno(2026, 3, 1)),
                                                                    cotta(2, 15, giorno(2026, 3, 20))});
}

// What the user types for a brew; the note is typed last, as a key.
struct Cotta {
    QString data = QStringLiteral("14/03/2026");
    const char* numero = "12";
    const char* litri = "1000";
    const char* lotto = "L12";
    QString scadenza = QStringLiteral("14/03/2027");
    const char* plato = "12,5";
    const char* alcol = "5,2";
    const char* nota = "PRIMA COTTA";
};

// The beer type typed and left, which loads its recipe, then the fields.
void compila(TFPROD_COTTA& f, const Cotta& c, const char* tipo = "BIONDA")
{
    f.RICETT->setFocus();
    typeText(f.RICETT, QString::fromLatin1(tipo));
    f.DESCOD->setFocus();
    f.DOUBL1->setText(c.data);
    f.INTER1->setText(QString::fromLatin1(c.numero));
    f.QUANTI->setText(QString::fromLatin1(c.litri));
    f.CLOTTO->setText(QString::fromLatin1(c.lotto));
    f.DATSCA->setText(c.scadenza);
    f.DOUBL2->setText(QString::fromLatin1(c.plato));
    f.DOUBL3->setText(QString::fromLatin1(c.alcol));
    f.DESCOD->clear();
    typeText(f.DESCOD, QString::fromLatin1(c.nota));
}

double usata(const QString& candidati, const char* codice, const char* l)
{
    for (const REC_ARTICOLO& r : leggi(candidati)) {
        if (r.CODICE.text().trimmed() == QLatin1String(codice) && r.LOTTO.text().trimmed() == QLatin1String(l))
            return r.QUANTITA;
    }
    ADD_FAILURE() << "no row " << codice << " " << l;
    return -1;
}

const QString COTTA_APP = QStringLiteral("COTTA.APP");

// Every data file, the work files of the temporary folder left out.
std::map<QString, QByteArray> fileDati(const TempFolder& cartella)
{
    auto files = folderSnapshot(cartella.path());
    std::erase_if(files, [](const auto& f) { return f.first.startsWith(CARTELLA_TEMP); });
    return files;
}

class CottaForm : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_PRODUCTION(); }
    void TearDown() override { ui::destroyForms(); }

    // The form opened from "Nuova cotta".
    static void nuova(const std::function<void(TFPROD_COTTA&)>& utente)
    {
        usaForm<TFPROD_COTTA>([] { ESEGUI_GESTORE(*CERCA_AZIONE(NUOVA_COTTA)); }, utente);
    }

    // The form opened by the movement chooser for a stored brew.
    static void modifica(const REC_ARTICOLO& vecchia, const std::function<void(TFPROD_COTTA&)>& utente)
    {
        ARTICOLO_IN_MODIFICA = vecchia;
        DA_MENU = false;
        usaForm<TFPROD_COTTA>([] { MOSTRA_FORM(QStringLiteral("FPROD_COTTA")); }, utente);
    }

    TempFolder cartella;
};

// Brew 12 (two malt lots and the hop) as stored by a first save: of 14/03 it
// takes id 3.
REC_ARTICOLO registraCotta12(double data = GIORNO)
{
    std::vector<REC_ARTICOLO> candidati = dati::CANDIDATI_MATERIE_PRIME({});
    for (REC_ARTICOLO& r : candidati) {
        const QString chiave = r.CODICE.text().trimmed() + QLatin1Char(' ') + r.LOTTO.text().trimmed();
        if (chiave == QLatin1String("MALTO A"))
            r.QUANTITA = 60;
        else if (chiave == QLatin1String("MALTO B"))
            r.QUANTITA = 40;
        else if (chiave == QLatin1String("LUPPOLO H1"))
            r.QUANTITA = 2.5;
    }
    REC_ARTICOLO c = dati::nuovo<REC_ARTICOLO>();
    c.TIPO_BIRRA = "BIONDA";
    c.DATA = data;
    c.NUMERO = 12;
    c.QUANTITA = 1000;
    c.LOTTO = "L12";
    c.SCADENZA = giorno(2027, 3, 14);
    c.VALORE1 = 12.5;
    c.VALORE2 = 5.2;
    c.DESCRIZIONE = "PRIMA COTTA";
    return *dati::SALVA_COTTA(c, candidati, std::nullopt).salvata;
}

TEST_F(CottaForm, TheRecipeListsItsLotsAndOneConfirmationWritesTheBrewItsLinesMovementsAndStock)
{
    semina();
    nuova([](TFPROD_COTTA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cotte - scarico materie prime"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("RICETT"));
        EXPECT_EQ(f.STGRID->rowCount(), 3) << "the titles and two empty rows until a beer type is chosen";
        compila(f, {});
        EXPECT_FALSE(f.CMP->isChecked());
        EXPECT_EQ(righeMostrate(*f.STGRID), (QStringList{QStringLiteral("LUPPOLO H0"), QStringLiteral("LUPPOLO H1"),
                                                         QStringLiteral("MALTO A"), QStringLiteral("MALTO B")}))
            << "the recipe's lots in stock, not the yeast of dose 0";
        EXPECT_EQ(f.STGRID->cell(0, 0), QStringLiteral("Materia prima / data scadenza (quantità max)"));
        EXPECT_EQ(f.STGRID->cell(0, 3), QStringLiteral("MALTO-LOTTO MALTO A-31/12/2027 -(100KG)"));
        EXPECT_TRUE(scrivi(f, *f.STGRID, "MALTO", "A", QStringLiteral("60")).isEmpty());
        EXPECT_TRUE(scrivi(f, *f.STGRID, "MALTO", "B", QStringLiteral("40")).isEmpty());
        EXPECT_TRUE(scrivi(f, *f.STGRID, "LUPPOLO", "H1", QStringLiteral("2,5")).isEmpty());
        EXPECT_TRUE(messaggi([&] { click(f.BCONF); }).isEmpty());
        EXPECT_FALSE(f.isVisible()) << "the save closes the form";
    });

    const auto cotte = leggi(FILE_COTTE(ANNO));
    ASSERT_EQ(cotte.size(), 3u);
    EXPECT_EQ(idsDi(cotte), (std::vector<std::int32_t>{1, 3, 2})) << "in number order, the next id";
    const REC_ARTICOLO c = cotte[1];
    EXPECT_EQ(c.NUMERO, 12);
    EXPECT_EQ(c.DATA, GIORNO);
    EXPECT_EQ(c.ANNO, 2026);
    EXPECT_EQ(c.QUANTITA, 1000);
    EXPECT_EQ(c.SCADENZA, giorno(2027, 3, 14));
    EXPECT_EQ(c.VALORE1, 12.5);
    EXPECT_EQ(c.VALORE2, 5.2);
    EXPECT_EQ(c.TIPO_MOVIMENTO, 0);
    EXPECT_EQ(c.ID_RIFERIMENTO, 0);
    EXPECT_EQ(c.TIPO_BIRRA.text().trimmed(), QStringLiteral("BIONDA"));
    EXPECT_EQ(c.LOTTO.text().trimmed(), QStringLiteral("L12"));
    EXPECT_EQ(c.DESCRIZIONE.text().trimmed(), QStringLiteral("PRIMA COTTA"));
    EXPECT_EQ(c.CODICE.bytes(), std::string(20, ' '));

    const auto righe = leggi(FILE_RIGHE_COTTA(ANNO, 3));
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(idsDi(righe), (std::vector<std::int32_t>{1, 2, 3}));
    const std::pair<const char*, double> attese[] = {{"H1", 2.5}, {"A", 60}, {"B", 40}};
    for (std::size_t i = 0; i < righe.size(); ++i) {
        EXPECT_EQ(righe[i].LOTTO.text().trimmed(), QLatin1String(attese[i].first)) << "in the order of the candidates";
        EXPECT_EQ(righe[i].QUANTITA, attese[i].second);
        EXPECT_EQ(righe[i].ID_RIFERIMENTO, 3);
        EXPECT_EQ(righe[i].DATA, GIORNO);
        EXPECT_EQ(righe[i].NUMERO, 12);
    }
    EXPECT_EQ(righe[1].DESCRIZIONE.text().trimmed(), QStringLiteral("LOTTO MALTO A")) << "the stock lot's fields";
    EXPECT_EQ(righe[1].SCADENZA, giorno(2027, 12, 31));

    const auto movimenti = giornale();
    EXPECT_EQ(idsDi(movimenti), (std::vector<std::int32_t>{4, 7, 8, 9, 10, 5})) << "after the day's movements";
    for (std::size_t i = 0; i < 3; ++i) {
        const REC_ARTICOLO& m = movimenti[2 + i];
        EXPECT_EQ(m.TIPO_MOVIMENTO, TIPO_MOVIMENTO::COTTA);
        EXPECT_EQ(m.EAN13.bytes(), "S            ");
        EXPECT_EQ(m.DESCRIZIONE.text().trimmed(), QStringLiteral("Cotta n. 12 del 14/03/2026"));
        EXPECT_EQ(m.ID_RIFERIMENTO, 3);
        EXPECT_EQ(m.NUMERO, 12);
        EXPECT_EQ(m.ANNO, 2026);
        EXPECT_EQ(m.DATA, GIORNO);
        EXPECT_EQ(m.LOTTO.bytes(), righe[i].LOTTO.bytes());
        EXPECT_EQ(m.QUANTITA, righe[i].QUANTITA);
        EXPECT_EQ(m.SCADENZA, righe[i].SCADENZA);
    }
    EXPECT_EQ(quantitaIn("MALTO", "A"), 40);
    EXPECT_EQ(quantitaIn("MALTO", "B"), 10);
    EXPECT_EQ(quantitaIn("LUPPOLO", "H1"), 7.5);
    EXPECT_EQ(quantitaIn("LUPPOLO", "H0"), 2);
}

// Another workstation deleted malt B as exhausted while the brew was typed: the
// brew would take 40 of a lot that holds nothing. It is refused at the save,
// naming the lot and the deposit; nothing is written and the form keeps what
// was typed.
TEST_F(CottaForm, ALotDeletedMeanwhileRefusesTheBrew)
{
    semina();
    nuova([&](TFPROD_COTTA& f) {
        compila(f, {});
        scrivi(f, *f.STGRID, "MALTO", "B", QStringLiteral("40"));
        auto lotti = giacenze();
        std::erase_if(lotti, [](const REC_ARTICOLO& l) { return l.LOTTO.text().trimmed() == QLatin1String("B"); });
        files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), lotti);
        const auto prima = fileDati(cartella);
        EXPECT_EQ(messaggi([&] { click(f.BCONF); }),
                  QStringList{QStringLiteral("Quantità superiore alla giacenza: MALTO lotto B nel deposito MAGAZZINO "
                                             "PRINCIPALE (giacenza 0, richiesta 40)")});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(fileDati(cartella), prima);
        EXPECT_EQ(usata(FILE_TEMP(COTTA_APP), "MALTO", "B"), 40);
        f.reject();
    });
}

// Each refusal names its field and writes nothing; the boundaries the checks
// take are saved.
TEST_F(CottaForm, RefusedInputShowsItsMessageKeepsTheFocusThereAndWritesNothing)
{
    struct Caso {
        const char* nome;
        Cotta cotta;
        const char* quantitaMaltoA; // typed into the grid
        QString messaggio;          // none: the brew is saved
        QString campo;
    };
    const auto con = [](auto cambia) {
        Cotta c;
        cambia(c);
        return c;
    };
    const Caso casi[] = {
        {"the day before the first", con([](Cotta& c) { c.data = QStringLiteral("05/07/2009"); }), "1",
         QStringLiteral("Data errata"), QStringLiteral("DOUBL1")},
        {"the first day", con([](Cotta& c) { c.data = QStringLiteral("06/07/2009"); }), "1", {}, {}},
        {"a year the journals do not keep", con([](Cotta& c) { c.data = QStringLiteral("14/03/2038"); }), "1",
         QStringLiteral("Data errata"), QStringLiteral("DOUBL1")},
        {"number 0", con([](Cotta& c) { c.numero = "0"; }), "1",
         QStringLiteral("il numero della cotta deve essere maggiore di zero"), QStringLiteral("INTER1")},
        {"a number of the year", con([](Cotta& c) { c.numero = "15"; }), "1",
         NUMERO_USATO, QStringLiteral("INTER1")},
        {"no litres", con([](Cotta& c) { c.litri = "0,000001"; }), "1",
         QStringLiteral("La quantità di litri prodotta deve essere maggiore di zero"), QStringLiteral("QUANTI")},
        {"a lot that begins with a blank", con([](Cotta& c) { c.lotto = " X"; }), "1",
         QStringLiteral("Lotto obbligatorio"), QStringLiteral("CLOTTO")},
        {"no lot", con([](Cotta& c) { c.lotto = ""; }), "1", QStringLiteral("Lotto obbligatorio"),
         QStringLiteral("CLOTTO")},
        {"an expiry before the brew", con([](Cotta& c) { c.scadenza = QStringLiteral("13/03/2026"); }), "1",
         QStringLiteral("Data scadenza errata"), QStringLiteral("DATSCA")},
        {"an expiry on the brew day", con([](Cotta& c) { c.scadenza = QStringLiteral("14/03/2026"); }), "1", {}, {}},
        {"Plato 0,04 rounds to 0", con([](Cotta& c) { c.plato = "0,04"; }), "1",
         QStringLiteral("Grado plato obbligatorio"), QStringLiteral("DOUBL2")},
        {"Plato 0,05 rounds to 0,1", con([](Cotta& c) { c.plato = "0,05"; }), "1", {}, {}},
        {"a row the grid took above the stock", {}, "100,00001",
         QStringLiteral("Quantità di MALTO lotto A superiore alla giacenza"), QStringLiteral("STGRID")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder dati;
        semina();
        const auto prima = fileDati(dati);
        nuova([&](TFPROD_COTTA& f) {
            compila(f, caso.cotta);
            scrivi(f, *f.STGRID, "MALTO", "A", QString::fromLatin1(caso.quantitaMaltoA));
            const QStringList testi = messaggi([&] { click(f.BCONF); });
            if (caso.messaggio.isEmpty()) {
                EXPECT_TRUE(testi.isEmpty()) << testi.join(QLatin1Char('|')).toStdString();
                EXPECT_FALSE(f.isVisible());
                return;
            }
            EXPECT_EQ(testi, QStringList{caso.messaggio});
            EXPECT_EQ(focusedControl(f), caso.campo);
            EXPECT_TRUE(f.isVisible());
        });
        if (caso.messaggio.isEmpty())
            EXPECT_NE(fileDati(dati), prima);
        else
            EXPECT_EQ(fileDati(dati), prima);
        ui::destroyForms();
    }
}

TEST_F(CottaForm, AnExpiredLotWarnsWhenTypedAndAtConfirmationAndIsSaved)
{
    semina();
    nuova([](TFPROD_COTTA& f) {
        compila(f, {});
        EXPECT_EQ(scrivi(f, *f.STGRID, "LUPPOLO", "H0", QStringLiteral("1")),
                  QStringList{QStringLiteral("LUPPOLO lotto H0 materia prima SCADUTA")});
        EXPECT_EQ(messaggi([&] { click(f.BCONF); }),
                  QStringList{QStringLiteral("LUPPOLO lotto H0 materia prima SCADUTA")});
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(quantitaIn("LUPPOLO", "H0"), 1);
    ASSERT_EQ(leggi(FILE_RIGHE_COTTA(ANNO, 3)).size(), 1u);
}

// The seed, with 250 kg of malt A.
void seminaMaltoA250()
{
    semina();
    auto lotti = giacenze();
    for (REC_ARTICOLO& l : lotti) {
        if (l.CODICE.text().trimmed() == QLatin1String("MALTO") && l.LOTTO.text().trimmed() == QLatin1String("A"))
            l.QUANTITA = 250;
    }
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), lotti);
}

// 300 typed on malt A of 250 kg, 40 on malt B: "3" and "30" are taken on the way
// to the "300" the grid refuses, which leaves the lot as it was before the edit
// began. The confirmation unloads that, never the 30: nothing, or the 60 of an
// earlier edit.
TEST_F(CottaForm, AQuantityRefusedInTheGridLeavesTheLotAsItWasBeforeTheEditNotTheKeysOnTheWay)
{
    struct Caso {
        const char* nome;
        const char* prima; // typed on malt A in an earlier edit
        double scaricato;
    };
    const Caso casi[] = {{"nothing typed before", "", 0}, {"60 typed in an earlier edit", "60", 60}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder dati;
        seminaMaltoA250();
        nuova([&](TFPROD_COTTA& f) {
            compila(f, {});
            if (*caso.prima)
                scrivi(f, *f.STGRID, "MALTO", "A", QString::fromLatin1(caso.prima));
            scrivi(f, *f.STGRID, "MALTO", "B", QStringLiteral("40"));
            EXPECT_EQ(scrivi(f, *f.STGRID, "MALTO", "A", QStringLiteral("300")),
                      QStringList{QStringLiteral("Quantità superiore alla giacenza")});
            EXPECT_EQ(f.STGRID->cell(QUANTITA, riga(*f.STGRID, "MALTO", "A")), QLatin1String(caso.prima));
            EXPECT_EQ(usata(FILE_TEMP(COTTA_APP), "MALTO", "A"), caso.scaricato);
            EXPECT_EQ(usata(FILE_TEMP(QStringLiteral("VIDEO.APP")), "MALTO", "A"), caso.scaricato);
            EXPECT_TRUE(messaggi([&] { click(f.BCONF); }).isEmpty());
            EXPECT_FALSE(f.isVisible());
        });
        double righeMaltoA = 0;
        for (const REC_ARTICOLO& r : leggi(FILE_RIGHE_COTTA(ANNO, 3))) {
            if (r.LOTTO.text().trimmed() == QLatin1String("A"))
                righeMaltoA += r.QUANTITA;
        }
        EXPECT_EQ(righeMaltoA, caso.scaricato);
        double movimentiMaltoA = 0;
        for (const REC_ARTICOLO& m : giornale()) {
            if (m.TIPO_MOVIMENTO == TIPO_MOVIMENTO::COTTA && m.LOTTO.text().trimmed() == QLatin1String("A"))
                movimentiMaltoA += m.QUANTITA;
        }
        EXPECT_EQ(movimentiMaltoA, caso.scaricato);
        EXPECT_EQ(quantitaIn("MALTO", "A"), 250 - caso.scaricato);
        EXPECT_EQ(quantitaIn("MALTO", "B"), 10);
        ui::destroyForms();
    }
}

// The confirmation after a refused key writes all of the brew or nothing: each
// of its writes made to fail leaves every data file as it was; the one that
// succeeds takes nothing of malt A.
TEST_F(CottaForm, ABrewConfirmedAfterARefusedKeyThatFailsAtAnyWriteLeavesEveryFileAsItWas)
{
    expectEveryFailingStepLeavesTheFiles(seminaMaltoA250, [&](const std::function<void()>& scrive) {
        int passi = 0;
        nuova([&](TFPROD_COTTA& f) {
            compila(f, {});
            scrivi(f, *f.STGRID, "MALTO", "B", QStringLiteral("40"));
            scrivi(f, *f.STGRID, "MALTO", "A", QStringLiteral("300"));
            passi = confermaContandoPassi(f.BCONF, scrive);
            if (!f.isVisible()) {
                EXPECT_EQ(quantitaIn("MALTO", "A"), 250);
                EXPECT_EQ(leggi(FILE_RIGHE_COTTA(ANNO, 3)).size(), 1u);
            }
        });
        ui::destroyForms();
        return passi;
    });
}

TEST_F(CottaForm, WithoutMaterialsTheQuestionsNoStaysOnTheGridAndOkSavesAnEmptyLinesFile)
{
    semina();
    const auto giornalePrima = giornale();
    nuova([&](TFPROD_COTTA& f) {
        compila(f, {});
        MessageScript no;
        no.answer(ui::Button::No);
        click(f.BCONF);
        ASSERT_EQ(no.requests().size(), 1u);
        const ui::MessageRequest& domanda = no.requests()[0];
        EXPECT_EQ(domanda.text, QStringLiteral("Attenzione non sono state indicate le materie prime da scaricare! "
                                               "Premi \"OK\" per CONFERMARE la registrazione "));
        EXPECT_EQ(domanda.buttons, (QList<ui::Button>{ui::Button::No, ui::Button::Ok}));
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID"));
        EXPECT_EQ(leggi(FILE_COTTE(ANNO)).size(), 2u);

        MessageScript ok;
        ok.answer(ui::Button::Ok);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(leggi(FILE_COTTE(ANNO)).size(), 3u);
    EXPECT_TRUE(files::fileExists(FILE_RIGHE_COTTA(ANNO, 3)));
    EXPECT_TRUE(leggi(FILE_RIGHE_COTTA(ANNO, 3)).empty());
    EXPECT_EQ(idsDi(giornale()), idsDi(giornalePrima)) << "no movements";
}

// The filter and CMP change what the grid shows, never what was typed; another
// beer type takes other materials: the quantities go back to 0. A type without a
// recipe lists every raw-material lot.
TEST_F(CottaForm, TheFilterAndCmpKeepTheQuantitiesAndAnotherBeerTypeZeroesThem)
{
    semina();
    nuova([](TFPROD_COTTA& f) {
        const QString candidati = FILE_TEMP(COTTA_APP);
        compila(f, {});
        scrivi(f, *f.STGRID, "MALTO", "A", QStringLiteral("5"));
        f.FILTRO->setFocus();
        typeText(f.FILTRO, QStringLiteral("lupp"));
        pressEnter(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID"));
        EXPECT_EQ(righeMostrate(*f.STGRID), (QStringList{QStringLiteral("LUPPOLO H0"), QStringLiteral("LUPPOLO H1")}));
        scrivi(f, *f.STGRID, "LUPPOLO", "H1", QStringLiteral("1"));
        f.FILTRO->setFocus();
        f.FILTRO->clear();
        pressEnter(f);
        tick(*f.CMP);
        EXPECT_EQ(righeMostrate(*f.STGRID).size(), 6) << "every raw-material lot in stock";
        EXPECT_EQ(f.STGRID->cell(QUANTITA, riga(*f.STGRID, "MALTO", "A")), QStringLiteral("5"));
        EXPECT_EQ(usata(candidati, "LUPPOLO", "H1"), 1);

        f.RICETT->setFocus();
        f.RICETT->clear();
        typeText(f.RICETT, QStringLiteral("SCURA"));
        f.DESCOD->setFocus();
        EXPECT_TRUE(f.CMP->isChecked());
        EXPECT_EQ(righeMostrate(*f.STGRID),
                  (QStringList{QStringLiteral("LIEVITO Y"), QStringLiteral("LUPPOLO H0"), QStringLiteral("LUPPOLO H1"),
                               QStringLiteral("MALTO A"), QStringLiteral("MALTO B"), QStringLiteral("ZUCCHERO Z")}));
        EXPECT_EQ(usata(candidati, "MALTO", "A"), 0);
        EXPECT_EQ(usata(candidati, "LUPPOLO", "H1"), 0);
        EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("12,5")) << "degrees typed stay";
    });
}

TEST_F(CottaForm, AnUnknownBeerTypeOpensTheListAndThePickedOneLoadsItsRecipeAndDegrees)
{
    semina();
    nuova([](TFPROD_COTTA& f) {
        typeText(f.RICETT, QStringLiteral("BIO"));
        DialogScript lista;
        lista.then<TFLISTVIEW>([](TFLISTVIEW& l) {
            EXPECT_EQ(PERCORSO_ELENCO, FILE_TIPI_BIRRA());
            pickRecord(1)(l);
        });
        pressTab(f);
        EXPECT_EQ(f.RICETT->text(), QStringLiteral("BIONDA"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("RICETT"));
        pressTab(f);
        EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("12,5"));
        EXPECT_EQ(f.DOUBL3->text(), QStringLiteral("5,2"));
        EXPECT_EQ(righeMostrate(*f.STGRID).size(), 4);
    });
}

// The proposal counts the brews of today's year dated up to today.
TEST_F(CottaForm, TheNumberProposedFollowsTheYearsBrewsUpToToday)
{
    semina();
    const double oggi = files::dayCountFromDate(QDate::currentDate());
    IMPOSTA_ANNO(oggi);
    files::writeRecords(FILE_COTTE(ANNO_DI(oggi)),
                        std::vector<REC_ARTICOLO>{cotta(1, 7, oggi), cotta(2, 30, oggi + 1), cotta(3, 5, oggi - 3)});
    nuova([&](TFPROD_COTTA& f) {
        EXPECT_EQ(f.INTER1->text(), QStringLiteral("8"));
        EXPECT_EQ(f.DOUBL1->dayCount(), oggi);
        EXPECT_EQ(f.DATSCA->dayCount(), oggi + 365);
    });
}

TEST_F(CottaForm, TheNumberIsCheckedOnLeavingItsField)
{
    semina();
    nuova([](TFPROD_COTTA& f) {
        compila(f, {});
        f.INTER1->setFocus();
        f.INTER1->clear();
        typeText(f.INTER1, QStringLiteral("10"));
        EXPECT_EQ(messaggi([&] { pressTab(f); }), QStringList{NUMERO_USATO});
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER1"));
        typeText(f.INTER1, QStringLiteral("1"));
        EXPECT_TRUE(messaggi([&] { pressTab(f); }).isEmpty());
        EXPECT_EQ(focusedControl(f), QStringLiteral("QUANTI"));
    });
}

// Brew 12 made again: malt A from 60 to 70, the hop left out, malt B kept while
// another workstation deleted its lot. Same number, a new id, the old movements
// and stock effect gone, malt B's lot made again from the line.
TEST_F(CottaForm, AModificationReplacesTheOldVersionUnderTheSameNumberWithANewId)
{
    semina();
    REC_ARTICOLO vecchia = registraCotta12();
    vecchia.TIPO_MOVIMENTO = 1; // hidden in the choosers' lists
    modifica(vecchia, [](TFPROD_COTTA& f) {
        EXPECT_EQ(f.RICETT->text(), QStringLiteral("BIONDA"));
        EXPECT_EQ(f.INTER1->text(), QStringLiteral("12"));
        EXPECT_EQ(f.QUANTI->text(), QStringLiteral("1.000"));
        EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("12,5"));
        EXPECT_EQ(f.DESCOD->text(), QStringLiteral("PRIMA COTTA"));
        EXPECT_EQ(f.STGRID->cell(QUANTITA, riga(*f.STGRID, "MALTO", "A")), QStringLiteral("60"));
        EXPECT_EQ(f.STGRID->cell(0, riga(*f.STGRID, "MALTO", "A")),
                  QStringLiteral("MALTO-LOTTO MALTO A-31/12/2027 -(100KG)"))
            << "its stock and what the brew took";
        EXPECT_TRUE(scrivi(f, *f.STGRID, "MALTO", "A", QStringLiteral("70")).isEmpty());
        clickCell(*f.STGRID, QUANTITA, riga(*f.STGRID, "LUPPOLO", "H1"));
        typeKeys(f, QStringLiteral("0"));
        auto lotti = giacenze();
        std::erase_if(lotti, [](const REC_ARTICOLO& l) { return l.LOTTO.text().trimmed() == QLatin1String("B"); });
        files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), lotti);
        cambiaScadenza("LUPPOLO", "H1", giorno(2028, 6, 30));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });

    const auto cotte = leggi(FILE_COTTE(ANNO));
    EXPECT_EQ(idsDi(cotte), (std::vector<std::int32_t>{1, 4, 2}));
    EXPECT_EQ(cotte[1].NUMERO, 12);
    EXPECT_EQ(cotte[1].TIPO_MOVIMENTO, 0) << "offered again in the lists";
    EXPECT_TRUE(files::fileExists(FILE_RIGHE_COTTA(ANNO, 3)));
    EXPECT_TRUE(leggi(FILE_RIGHE_COTTA(ANNO, 3)).empty()) << "the old lines stay behind, emptied";
    const auto righe = leggi(FILE_RIGHE_COTTA(ANNO, 4));
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].LOTTO.text().trimmed(), QStringLiteral("A"));
    EXPECT_EQ(righe[0].QUANTITA, 70);
    EXPECT_EQ(righe[0].ID_RIFERIMENTO, 4);

    const auto movimenti = giornale();
    EXPECT_EQ(idsDi(movimenti), (std::vector<std::int32_t>{4, 7, 11, 12, 5})) << "the old 8 to 10 gone";
    EXPECT_EQ(movimenti[2].ID_RIFERIMENTO, 4);
    EXPECT_EQ(movimenti[2].QUANTITA, 70);

    EXPECT_EQ(quantitaIn("MALTO", "A"), 30);
    EXPECT_EQ(quantitaIn("LUPPOLO", "H1"), 10) << "the hop given back";
    EXPECT_EQ(lottoIn(QStringLiteral("LUPPOLO"), QStringLiteral("H1"))->SCADENZA, giorno(2028, 6, 30))
        << "leaving the lot's expiry";
    const auto lotti = giacenze();
    const auto b = std::find_if(lotti.begin(), lotti.end(),
                                [](const REC_ARTICOLO& l) { return l.LOTTO.text().trimmed() == QLatin1String("B"); });
    ASSERT_NE(b, lotti.end());
    EXPECT_EQ(b->QUANTITA, 0) << "given back 40 and taken 40 again";
    EXPECT_EQ(b->DESCRIZIONE.text().trimmed(), QStringLiteral("LOTTO MALTO B")) << "made again from the line";
    EXPECT_EQ(b->SCADENZA, giorno(2028, 1, 31));
    EXPECT_EQ(b->ID, 9) << "the next id of the stock file";
}

// Another workstation deleted the brew while it was being modified: a save as a
// new brew would bring back what the deletion took. The confirmation names the
// brew, writes nothing and keeps what was typed.
TEST_F(CottaForm, ABrewDeletedMeanwhileIsToldWithItsNumberAndYearAndNothingIsWritten)
{
    semina();
    const REC_ARTICOLO vecchia = registraCotta12();
    std::map<QString, QByteArray> prima;
    modifica(vecchia, [&](TFPROD_COTTA& f) {
        f.STGRID->repaint();
        f.CLOTTO->setText(QStringLiteral("L99"));
        EXPECT_EQ(dati::CANCELLA_SCELTI(1, ANNO, {vecchia}), 0) << "deleted by another workstation";
        prima = fileDati(cartella);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        click(f.BCONF);
        EXPECT_EQ(testi(messaggi).join(QLatin1Char('|')).toStdString(),
                  "La cotta n. 12/2026 da modificare non è più in archivio: nessun dato è stato registrato");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L99")) << "what was typed stays";
        EXPECT_FALSE(f.untouched());
    });
    EXPECT_EQ(fileDati(cartella), prima);
    EXPECT_TRUE(leggi(FILE_RIGHE_COTTA(ANNO, 4)).empty()) << "no brew saved as new";
}

// Nothing typed: the grid drawn ends the filling, and the brew saves as it was.
TEST_F(CottaForm, AnUntouchedModificationIsConfirmedOnceTheGridWasDrawn)
{
    semina();
    const REC_ARTICOLO vecchia = registraCotta12();
    modifica(vecchia, [](TFPROD_COTTA& f) {
        f.STGRID->repaint();
        EXPECT_FALSE(f.untouched());
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    const auto cotte = leggi(FILE_COTTE(ANNO));
    EXPECT_EQ(idsDi(cotte), (std::vector<std::int32_t>{1, 4, 2}));
    EXPECT_EQ(leggi(FILE_RIGHE_COTTA(ANNO, 4)).size(), 3u);
    EXPECT_EQ(quantitaIn("MALTO", "A"), 40);
    EXPECT_EQ(giornale().size(), 6u);
}

// Brew 12 of 30/12/2025 moved to 02/01/2026: the 2025 files lose it, 2026 gets
// it; into a year that has a brew 12 already (with the old brew's id, too) it is
// refused.
TEST_F(CottaForm, AModificationIntoTheNextYearLeavesTheOldYearsFilesAndMeetsTheNewYearsNumbers)
{
    semina();
    const double fineAnno = giorno(2025, 12, 30);
    const QString annoPrima = QStringLiteral("2025");
    IMPOSTA_ANNO(fineAnno);
    files::writeRecords(FILE_MOVIMENTI(annoPrima, CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{movimento(1, fineAnno, 'C')});
    files::writeRecords(FILE_COTTE(annoPrima), std::vector<REC_ARTICOLO>{cotta(1, 3, fineAnno - 5)});
    const REC_ARTICOLO vecchia = registraCotta12(fineAnno);
    ASSERT_EQ(vecchia.ID, 2);
    const auto cotte2026 = leggi(FILE_COTTE(ANNO));

    files::writeRecords(FILE_COTTE(ANNO), std::vector<REC_ARTICOLO>{cotta(2, 12, giorno(2026, 2, 1))});
    const auto prima = fileDati(cartella);
    modifica(vecchia, [](TFPROD_COTTA& f) {
        f.DOUBL1->setFocus();
        f.DOUBL1->setText(QStringLiteral("02/01/2026"));
        EXPECT_EQ(messaggi([&] { click(f.BCONF); }), QStringList{NUMERO_USATO});
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER1"));
    });
    EXPECT_EQ(fileDati(cartella), prima);

    files::writeRecords(FILE_COTTE(ANNO), cotte2026);
    modifica(vecchia, [](TFPROD_COTTA& f) {
        f.DOUBL1->setFocus();
        f.DOUBL1->setText(QStringLiteral("02/01/2026"));
        EXPECT_TRUE(messaggi([&] { click(f.BCONF); }).isEmpty());
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(idsDi(leggi(FILE_COTTE(annoPrima))), std::vector<std::int32_t>{1});
    EXPECT_TRUE(files::fileExists(FILE_RIGHE_COTTA(annoPrima, 2)));
    EXPECT_TRUE(leggi(FILE_RIGHE_COTTA(annoPrima, 2)).empty());
    EXPECT_EQ(idsDi(giornale(annoPrima)), std::vector<std::int32_t>{1});
    const auto cotte = leggi(FILE_COTTE(ANNO));
    ASSERT_EQ(cotte.size(), 3u);
    EXPECT_EQ(cotte[1].NUMERO, 12);
    EXPECT_EQ(cotte[1].DATA, giorno(2026, 1, 2));
    EXPECT_EQ(cotte[1].ANNO, 2026);
    EXPECT_EQ(cotte[1].ID, 3);
    EXPECT_EQ(leggi(FILE_RIGHE_COTTA(ANNO, 3)).size(), 3u);
    const auto movimenti = giornale();
    ASSERT_EQ(movimenti.size(), 6u);
    EXPECT_EQ(movimenti[0].DESCRIZIONE.text().trimmed(), QStringLiteral("Cotta n. 12 del 02/01/2026"))
        << "before every movement of a later day";
    EXPECT_EQ(movimenti[0].ID, 8);
    EXPECT_EQ(quantitaIn("MALTO", "A"), 40) << "given back and taken again";
}

TEST_F(CottaForm, SvuotaReloadsTheStoredBrewAndTheBeerTypeEditorStartsAgain)
{
    semina();
    const REC_ARTICOLO vecchia = registraCotta12();
    bool daMenuNellEditor = true;
    REGISTRA_FORM(QStringLiteral("FTAB_TIPI_BIRRA"), [&] {
        daMenuNellEditor = DA_MENU;
        files::writeRecords(FILE_TIPI_BIRRA(), std::vector<REC_TABELLA>{tabella(1, "BIONDA", {}, {}, {12.5, 5.2}),
                                                                        tabella(3, "ROSSA", {}, {}, {14, 6})});
    });
    modifica(vecchia, [](TFPROD_COTTA& f) {
        scrivi(f, *f.STGRID, "MALTO", "A", QStringLiteral("1"));
        f.CLOTTO->setText(QStringLiteral("ALTRO"));
        click(f.BSVUOTA);
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L12"));
        EXPECT_EQ(f.STGRID->cell(QUANTITA, riga(*f.STGRID, "MALTO", "A")), QStringLiteral("60"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("RICETT"));
    });
    ARTICOLO_IN_MODIFICA.ID = 0;
    DA_MENU = true;
    usaForm<TFPROD_COTTA>([] { MOSTRA_FORM(QStringLiteral("FPROD_COTTA")); }, [](TFPROD_COTTA& f) {
        compila(f, {});
        click(f.BNRICETT);
        EXPECT_TRUE(DA_MENU) << "given back as it was";
        EXPECT_EQ(f.RICETT->text(), QString()) << "what was typed is lost";
        EXPECT_EQ(f.QUANTI->text(), QString());
        typeText(f.RICETT, QStringLiteral("ROSSA"));
        f.DESCOD->setFocus();
        EXPECT_EQ(f.DOUBL2->text(), QStringLiteral("14"));
    });
    EXPECT_FALSE(daMenuNellEditor);
}

// Another form left its recipe: a brew whose beer type is gone shows every lot,
// its old ones with their quantities.
TEST_F(CottaForm, AModifiedBrewWhoseBeerTypeIsGoneListsEveryLot)
{
    semina();
    REC_ARTICOLO vecchia = registraCotta12();
    vecchia.TIPO_BIRRA = "SPARITA";
    files::writeRecords(PERCORSO_RICETTA_DI_LAVORO(),
                        std::vector<REC_ARTICOLO>{rigaRicetta(1, "LIEVITO", 1)});
    modifica(vecchia, [](TFPROD_COTTA& f) {
        EXPECT_TRUE(f.CMP->isChecked());
        EXPECT_EQ(righeMostrate(*f.STGRID).size(), 6);
        EXPECT_EQ(f.STGRID->cell(QUANTITA, riga(*f.STGRID, "MALTO", "B")), QStringLiteral("40"));
        EXPECT_TRUE(leggi(PERCORSO_RICETTA_DI_LAVORO()).empty());
    });
}

// The old lines come first, each available for its quantity plus its lot's
// stock; two old lines or two stock records of one lot add up; empty lots and
// other classes are not offered.
TEST(MateriePrime, TheCandidatesAreTheOldLinesThenTheStockMergedByCodeAndLot)
{
    TempFolder cartella;
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{lotto(1, "LUPPOLO", "H", 10, 0), lotto(2, "MALTO", "A", 100, 0),
                                                  lotto(3, "MALTO", "B", 0.000001, 0), lotto(4, "MALTO", "A ", 5, 0),
                                                  lotto(5, "TAPPI", "T", 9, 0, TIPO_ARTICOLO::CN)});
    const auto candidati = dati::CANDIDATI_MATERIE_PRIME({lotto(1, "MALTO", "A", 60, 0), lotto(2, "MALTO", "A", 5, 0)});
    ASSERT_EQ(candidati.size(), 2u);
    EXPECT_EQ(candidati[0].CODICE.text().trimmed(), QStringLiteral("MALTO"));
    EXPECT_EQ(candidati[0].QUANTITA, 65);
    EXPECT_EQ(candidati[0].DATA, 170);
    EXPECT_EQ(candidati[1].CODICE.text().trimmed(), QStringLiteral("LUPPOLO"));
    EXPECT_EQ(candidati[1].QUANTITA, 0);
    EXPECT_EQ(candidati[1].DATA, 10);
}

TEST_F(CottaForm, ABrewModificationAcrossYearsThatFailsAtAnyWriteLeavesEveryFileAsItWas)
{
    REC_ARTICOLO vecchia;
    const auto seme = [&] {
        semina();
        vecchia = registraCotta12();
    };
    expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& scrive) {
        int passi = 0;
        modifica(vecchia, [&](TFPROD_COTTA& f) {
            f.DOUBL1->setFocus();
            f.DOUBL1->setText(QStringLiteral("02/01/2027"));
            f.CLOTTO->setText(QStringLiteral("L99"));
            passi = confermaContandoPassi(f.BCONF, scrive);
            if (f.isVisible()) {
                EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L99")) << "what was typed stays";
                EXPECT_FALSE(f.untouched()) << "ready for another try";
            }
        });
        ui::destroyForms(); // each run its own data folder, and its own form
        return passi;
    });
}

TEST_F(CottaForm, AProcessKilledHalfWayThroughABrewModificationIsUndoneAtTheNextStart)
{
    semina();
    const REC_ARTICOLO vecchia = registraCotta12();
    expectAProcessKilledHalfWayIsUndoneAtTheNextStart(
        cartella.path(),
        [&] {
            REC_ARTICOLO nuova = vecchia;
            nuova.DATA = giorno(2027, 1, 2);
            dati::SALVA_COTTA(nuova, dati::CANDIDATI_MATERIE_PRIME(leggi(FILE_RIGHE_COTTA(ANNO, vecchia.ID))), vecchia);
        },
        4);
}

// A brew saved, or moved into the next year, killed before any of its
// file-system calls: the next start leaves its files as before or complete (the
// brew with its lines, movements and stock, or none of them).
TEST_F(CottaForm, ABrewSaveKilledAtAnyFileSystemCallIsWholeOrUndoneAtTheNextStart)
{
    struct Caso {
        const char* nome;
        std::function<void()> semina;
        std::function<bool()> salva;
    };
    const std::vector<Caso> casi = {
        {"a new brew", [] { semina(); }, [] { return registraCotta12().ID > 0; }},
        {"a brew moved into the next year", [] { semina(); registraCotta12(); },
         [] {
             const REC_ARTICOLO vecchia = leggi(FILE_COTTE(ANNO)).at(0);
             REC_ARTICOLO nuova = vecchia;
             nuova.DATA = giorno(2027, 1, 2);
             return dati::SALVA_COTTA(nuova, dati::CANDIDATI_MATERIE_PRIME(leggi(FILE_RIGHE_COTTA(ANNO, vecchia.ID))),
                                      vecchia)
                 .salvata.has_value();
         }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        EXPECT_GT(expectAKillAtEveryCallLeavesTheFilesBeforeOrAfter(caso.semina, caso.salva), 20);
    }
}

} // namespace test_cotta
