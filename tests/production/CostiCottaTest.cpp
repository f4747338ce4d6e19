// The cost of a brew and of a conditioned product: the net price of a purchase
// line, the manual loads as a price source, every letter of both reports on a
// fixture computed by hand, the additions taken by the year of their brew, the
// litres and Plato of the chosen brew alone, the settings file only read, an
// empty one, a period without brews, unreadable years and dates, a missing
// load: each form from its menu action.

#include "production/UFORMS_PRODUCTION.h"
#include "production/UKIT_COSTI.h"
#include "production/UPROD_COSTO_COTTA.h"
#include "production/UPROD_COSTO_PRODOTTO.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextEdit.h"

#include "tests/production/CotteTest.h"
#include "tests/production/GiornaleTest.h"
#include "tests/production/MateriePrimeTest.h"
#include "tests/stock/AcquistiTest.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <QDate>

#include <optional>
#include <tuple>

namespace test_costi_cotta {

using namespace test_acquisti;
using namespace test_giornale;
using test_cotte::scriviCotte;

constexpr int COSTO_COTTA = 52;    // "Produzioni > Cotte > Costo di una cotta"
constexpr int COSTO_PRODOTTO = 53; // "Produzioni > Cotte > Costo di un prodotto di una cotta"

const QString NESSUNA_COTTA = QStringLiteral("Nel periodo richiesto non ci sono cotte");
const QString IMPOSTAZIONI_VUOTE =
    QStringLiteral("Attenzione non è stata compilata la tabella dei costi di ammortamento e funzionamento impianto");

// A movement of the main warehouse's journal.
REC_ARTICOLO movimento(std::int32_t id, std::int32_t tipo, std::int32_t numero, std::int32_t anno, const char* codice,
                       const char* lotto, double quantita, double data, const Campi<REC_ARTICOLO>& campi = {})
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), giorno(2028, 1, 1), quantita,
                    [&](REC_ARTICOLO& r) {
                        r.TIPO_MOVIMENTO = tipo;
                        r.NUMERO = numero;
                        r.ANNO = anno;
                        r.DATA = data;
                        r.UNITA_MISURA = "KG";
                        r.DESCRIZIONE = "testo";
                        const bool carico = tipo == TIPO_MOVIMENTO::CONDIZIONAMENTO || tipo == TIPO_MOVIMENTO::MANUALE;
                        r.EAN13 = carico ? "C" : "S";
                        if (campi)
                            campi(r);
                    });
}

// An addition made to the brew of that number dated `dataCotta`.
REC_ARTICOLO aggiunta(std::int32_t id, std::int32_t numero, const char* codice, const char* lotto, double quantita,
                      double data, double dataCotta)
{
    return movimento(id, TIPO_MOVIMENTO::AGGIUNTA_COTTA, numero, ANNO_DI(data).toInt(), codice, lotto, quantita, data,
                     [&](REC_ARTICOLO& r) { r.VALORE2 = dataCotta; });
}

// A manual load at a unit price.
REC_ARTICOLO caricoManuale(std::int32_t id, const char* codice, const char* lotto, double prezzo, double data)
{
    return movimento(id, TIPO_MOVIMENTO::MANUALE, 0, 0, codice, lotto, 1, data,
                     [&](REC_ARTICOLO& r) { r.VALORE1 = prezzo; });
}

// A brew of COTTE.DAT.
REC_ARTICOLO cotta(std::int32_t id, std::int32_t numero, double data, double litri, double plato = 12)
{
    return articolo(id, QString(), [&](REC_ARTICOLO& r) {
        r.NUMERO = numero;
        r.ANNO = files::dateFromDayCount(data).year();
        r.DATA = data;
        r.QUANTITA = litri;
        r.VALORE1 = plato;
        r.SCADENZA = data + 365;
        r.LOTTO = QStringLiteral("C%1").arg(numero);
        r.TIPO_BIRRA = "BIONDA";
    });
}

// A line of a brew's <id>.CTT.
REC_ARTICOLO rigaCotta(std::int32_t id, const char* codice, const char* lotto, double quantita, const char* descrizione)
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), 0, quantita, [&](REC_ARTICOLO& r) {
        r.UNITA_MISURA = "KG";
        r.DESCRIZIONE = descrizione;
    });
}

// A purchase line of a class, with its discounts.
REC_DETTAGLIO acquisto(std::int32_t id, std::int32_t classe, const char* codice, const char* lotto, double quantita,
                       double prezzo, double sconto1 = 0, double sconto2 = 0)
{
    return dettaglio(id, QString::fromLatin1(codice), quantita, [&](REC_DETTAGLIO& r) {
        r.TIPO_ARTICOLO = classe;
        r.LOTTO = lotto;
        r.PREZZO = prezzo;
        r.SCONTO1 = sconto1;
        r.SCONTO2 = sconto2;
    });
}

REC_DOCUMENTO documentoDel(std::int32_t id, double data)
{
    return documento(id, id, data);
}

// A cost item of the settings, carrying the three settings.
REC_ARTICOLO voce(std::int32_t id, const char* codice, const char* descrizione)
{
    return articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& r) {
        r.TIPO_ARTICOLO = TIPO_ARTICOLO::SV;
        r.DESCRIZIONE = descrizione;
        r.DATA = 3650;   // yearly depreciation: 10 € a day
        r.VALORE1 = 0.1; // other costs per litre
        r.VALORE2 = 2.5; // excise per hectolitre and degree
    });
}

// An article with its default line: average cost, unit volume, Plato.
using Articolo = std::tuple<std::int32_t, const char*, const char*, double, double, double>;
void scriviArticoli(const std::vector<Articolo>& righe)
{
    std::vector<REC_ARTICOLO> articoli;
    for (const auto& [id, codice, descrizione, costoMedio, volume, plato] : righe) {
        articoli.push_back(articolo(id, QString::fromLatin1(codice),
                                    [&](REC_ARTICOLO& r) { r.DESCRIZIONE = descrizione; }));
        const REC_DETTAGLIO predefinita = dettaglio(id, QString::fromLatin1(codice), 0, [&](REC_DETTAGLIO& d) {
            d.DESCRIZIONE = descrizione;
            d.PREZZO = costoMedio;
            d.VOLUME = volume;
            d.GRADO_PLATO = plato;
        });
        files::writeRecords(FILE_DESCRIZIONE(id), std::vector<REC_DETTAGLIO>{predefinita});
    }
    files::writeRecords(FILE_CODIFICHE(), articoli);
}

const double DATA_COTTA_5 = giorno(2026, 3, 10);
const double DICEMBRE_2025 = giorno(2025, 12, 10);

// Brew 5 of 2026 (1000 litres at 12 °P, lot C5) and its world, for a period of
// 01/03/2026 to 30/03/2026 (its last conditioning load):
// - brews dated in the period: 5 and 6 (500 litres), A = 1500; brew 7 of
//   April and brew 5 of 2025 outside it;
// - ENERGIA bought twice in the period (200 and 2 x 50), once before it, B = 300;
//   TELEFONO bought but not in the settings; AFFITTO in the settings, never bought;
// - malt L1 bought as its own lot at 1,2 (and before the period at 9);
//   hops bought as another lot at 20 less 10 % and 5 % = 17,1; yeast only loaded
//   by hand (Y0 at 25, Y1 at 30 ends the search, Y2 at 99 after it); sugar only
//   with its average cost 0,8;
// - an addition of 50 kg of malt L1 to the brew, an addition to brew 5 of 2025
//   made in 2026 that is not its;
// - conditioning of 300 BIONDA33 (0,33 l, 12 °P) and 100 BIONDA75 (0,75 l,
//   12,5 °P) under lot C5, with caps, labels and bottles.
void semina()
{
    using namespace TIPO_MOVIMENTO;
    scriviArticoli({{1, "MALTO", "Malto Pils", 5, 0, 0},
                    {2, "LUPPOLO", "Luppolo Cascade", 50, 0, 0},
                    {3, "LIEVITO", "Lievito secco", 70, 0, 0},
                    {4, "ZUCCHERO", "Zucchero di canna", 0.8, 0, 0},
                    {5, "BIONDA33", "Bionda 33 cl", 0, 0.33, 12},
                    {6, "BIONDA75", "Bionda 75 cl", 0, 0.75, 12.5},
                    {7, "TAPPO", "Tappo corona", 0, 0, 0},
                    {8, "ETICHETTA", "Etichetta bionda", 0, 0, 0},
                    {9, "BOTTIGLIA75", "Bottiglia 75 cl", 0, 0, 0}});
    files::writeRecords(FILE_COSTI_PRODUZIONE(),
                        std::vector<REC_ARTICOLO>{voce(1, "ENERGIA", "Energia elettrica"),
                                                  voce(2, "AFFITTO", "Affitto capannone")});

    scriviCotte(2025, std::vector<REC_ARTICOLO>{cotta(1, 5, DICEMBRE_2025, 9999, 20)});
    scriviCotte(2026, std::vector<REC_ARTICOLO>{cotta(1, 5, DATA_COTTA_5, 1000), cotta(2, 6, giorno(2026, 3, 20), 500),
                                                  cotta(3, 7, giorno(2026, 4, 5), 300)});
    files::writeRecords(FILE_RIGHE_COTTA(QStringLiteral("2026"), 1),
                        std::vector<REC_ARTICOLO>{rigaCotta(1, "MALTO", "L1", 200, "Malto Pils"),
                                                  rigaCotta(2, "LUPPOLO", "H1", 5, "Luppolo Cascade"),
                                                  rigaCotta(3, "LIEVITO", "Y1", 2, "Lievito secco"),
                                                  rigaCotta(4, "ZUCCHERO", "S1", 10, "Zucchero di canna"),
                                                  rigaCotta(5, "ACQUA", "", 0, "Acqua")});

    scriviGiornale(QStringLiteral("2026"),
                   {caricoManuale(1, "LIEVITO", "Y0", 25, giorno(2026, 3, 2)),
                    caricoManuale(2, "LIEVITO", "Y1", 30, giorno(2026, 3, 3)),
                    caricoManuale(3, "LIEVITO", "Y2", 99, giorno(2026, 3, 4)),
                    movimento(4, COTTA, 5, 2026, "MALTO", "L1", 200, DATA_COTTA_5),
                    movimento(5, COTTA, 5, 2026, "LUPPOLO", "H1", 5, DATA_COTTA_5),
                    aggiunta(6, 5, "MALTO", "L1", 50, giorno(2026, 3, 15), DATA_COTTA_5),
                    aggiunta(7, 5, "LUPPOLO", "H1", 100, giorno(2026, 3, 16), DICEMBRE_2025),
                    movimento(20, CONDIZIONAMENTO, 5, 2026, "BIONDA33", "C5", 300, giorno(2026, 3, 25)),
                    movimento(21, CONDIZIONAMENTO_MATERIALI, 5, 2026, "TAPPO", "T1", 300, giorno(2026, 3, 25),
                              [](REC_ARTICOLO& r) { r.ID_RIFERIMENTO = 20; }),
                    movimento(22, CONDIZIONAMENTO_MATERIALI, 5, 2026, "ETICHETTA", "E1", 300, giorno(2026, 3, 25),
                              [](REC_ARTICOLO& r) { r.ID_RIFERIMENTO = 20; }),
                    movimento(30, CONDIZIONAMENTO, 5, 2026, "BIONDA75", "C5", 100, giorno(2026, 3, 30)),
                    movimento(31, CONDIZIONAMENTO_MATERIALI, 5, 2026, "TAPPO", "T1", 100, giorno(2026, 3, 30),
                              [](REC_ARTICOLO& r) { r.ID_RIFERIMENTO = 30; }),
                    movimento(32, CONDIZIONAMENTO_MATERIALI, 5, 2026, "BOTTIGLIA75", "B1", 100, giorno(2026, 3, 30),
                              [](REC_ARTICOLO& r) { r.ID_RIFERIMENTO = 30; })});

    scriviRegistro(2026, 12,
                   {{documentoDel(1, giorno(2026, 2, 15)),
                     {acquisto(1, TIPO_ARTICOLO::SV, "ENERGIA", "", 1, 1000), acquisto(2, 0, "MALTO", "L1", 10, 9)}}});
    scriviRegistro(2026, 13,
                   {{documentoDel(1, giorno(2026, 3, 5)),
                     {acquisto(1, TIPO_ARTICOLO::SV, "ENERGIA", "", 1, 200), acquisto(2, 0, "MALTO", "L1", 100, 1.2),
                      acquisto(3, 0, "LUPPOLO", "HX", 10, 20, 10, 5), acquisto(4, 1, "TAPPO", "T1", 1000, 0.05),
                      acquisto(5, 1, "ETICHETTA", "EX", 1000, 0.1)}}});
    scriviRegistro(2026, 14,
                   {{documentoDel(1, giorno(2026, 3, 20)), {acquisto(1, TIPO_ARTICOLO::SV, "ENERGIA", "", 2, 50)}}});
    scriviRegistro(2026, 15,
                   {{documentoDel(1, giorno(2026, 3, 25)), {acquisto(1, TIPO_ARTICOLO::SV, "TELEFONO", "", 1, 80)}}});
}

const Periodo MARZO_2026{giorno(2026, 3, 1), giorno(2026, 3, 30), 2026, 2026};

// The running-cost lines of the fixture's period, as both reports print them
// after their own A line and heading.
const QStringList COSTI_MARZO = {
    QStringLiteral("(€ 300,00) - ENERGIA Energia elettrica"),
    QStringLiteral(" - B) Totali costi IVA esclusa dal 01/03/2026 al 30/03/2026: 300,00 €"),
    QStringLiteral(" - C) Ammortamento impianti dal 01/03/2026 al 30/03/2026: 300,00 €"),
    QStringLiteral(" - D) Altri costi di funzionamento per ogni litro prodotto: 0,10000 €"),
    QStringLiteral(" - E) Totale costi di funzionamento per ogni litro prodotto: ((B+C) / A)+ D = 0,50000 €")};

QStringList testi(const std::vector<RigaCosto>& righe)
{
    QStringList out;
    for (const RigaCosto& r : righe)
        out << r.testo;
    return out;
}

// The cost form F from its menu action, used as `utente` says and left by
// "&Abbandona"; the previews it opens meanwhile, `anteprime` of them, closed.
template <class F>
void usa(int azione, const std::function<void(F&)>& utente, int anteprime = 0)
{
    DialogScript forms;
    useFromMenu<F>(forms, azione, utente, {.previews = anteprime});
}

// The brew cost form from the menu: year, number, start of the period, confirm.
// The messages shown; the preview expected, if any, closed.
QStringList costoCotta(const QString& anno, const QString& numero, const QString& dal,
                       const std::function<void(TFPROD_COSTO_COTTA&)>& dopo = {}, bool anteprima = true)
{
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usa<TFPROD_COSTO_COTTA>(
        COSTO_COTTA,
        [&](TFPROD_COSTO_COTTA& f) {
            f.INTER2->setFocus();
            f.INTER2->clear();
            typeText(f.INTER2, anno);
            pressEnter(f);
            typeText(f.INTER1, numero);
            pressEnter(f);
            f.DADATNMC->setText(dal);
            f.BCONF->setFocus();
            click(f.BCONF);
            if (dopo)
                dopo(f);
        },
        anteprima ? 1 : 0);
    return test_giornale::testi(messaggi);
}

class CostiCotta : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_PRODUCTION();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

TEST(CostiCottaPrezzi, TheNetPriceOfAPurchaseLine)
{
    struct Caso {
        const char* nome;
        double quantita, prezzo, sconto1, sconto2;
        double unitario, importo;
    };
    const Caso casi[] = {
        {"no discount", 4, 2.5, 0, 0, 2.5, 10},
        {"10 % then 5 %", 10, 20, 10, 5, 17.1, 171},
        {"discounts of 1e-4 together are none", 1, 20, 0.00005, 0.00005, 20, 20},
        {"a 100 % discount", 3, 20, 100, 0, 0, 0},
        {"price rounded to 5 decimals", 1, 1.123456, 0, 0, 1.12346, 1.12346},
        {"quantity rounded to 5 decimals", 1.000004, 2, 0, 0, 2, 2},
        {"quantity 0", 0, 20, 0, 0, 0, 0},
        {"negative quantity", -2, 20, 0, 0, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const REC_DETTAGLIO riga = acquisto(1, 0, "X", "", c.quantita, c.prezzo, c.sconto1, c.sconto2);
        EXPECT_NEAR(dati::PREZZO_NETTO(riga, dati::PREZZO_UNITARIO), c.unitario, 1e-9);
        EXPECT_NEAR(dati::PREZZO_NETTO(riga, dati::PREZZO_IMPORTO), c.importo, 1e-9);
    }
}

// The manual loads of the period widened by 0,1 day, the last one found, or the
// first of the lot asked for; unloads, other kinds, other codes and loads
// outside the window give nothing.
TEST(CostiCottaPrezzi, TheManualLoadsPriceByTheLastLoadOfThePeriodUntilOneOfTheLot)
{
    TempFolder cartella;
    using namespace TIPO_MOVIMENTO;
    scriviGiornale(QStringLiteral("2025"), {caricoManuale(1, "LIEVITO", "Y9", 7, giorno(2025, 12, 31))});
    scriviGiornale(QStringLiteral("2026"),
                   {caricoManuale(1, "LIEVITO", "Y0", 25, giorno(2026, 3, 2)),
                    caricoManuale(2, "LIEVITO", "Y1", 30, giorno(2026, 3, 3)),
                    caricoManuale(3, "LIEVITO", "Y2", 99, giorno(2026, 3, 4)),
                    movimento(4, MANUALE, 0, 0, "LIEVITO", "Y3", 1, giorno(2026, 3, 5),
                              [](REC_ARTICOLO& r) {
                                  r.EAN13 = "S";
                                  r.VALORE1 = 55;
                              }),
                    movimento(5, COTTA, 0, 0, "LIEVITO", "Y4", 1, giorno(2026, 3, 5),
                              [](REC_ARTICOLO& r) { r.VALORE1 = 66; })});
    const dati::CarichiManuali carichi(2025, 2026);
    struct Caso {
        const char* nome;
        const char* codice;
        double dal, al;
        std::optional<std::string_view> lotto;
        std::optional<double> prezzo;
    };
    const Caso casi[] = {
        {"the last load of the period", "LIEVITO", giorno(2026, 3, 1), giorno(2026, 3, 31), std::nullopt, 99},
        {"a load of the lot ends the search", "LIEVITO", giorno(2026, 3, 1), giorno(2026, 3, 31), "Y1", 30},
        {"no load of the lot: the last one", "LIEVITO", giorno(2026, 3, 1), giorno(2026, 3, 31), "ZZ", 99},
        {"the window is widened by 0,1 day", "LIEVITO", giorno(2026, 3, 2) + 0.05, giorno(2026, 3, 3) - 0.05,
         std::nullopt, 30},
        {"the years in order", "LIEVITO", giorno(2025, 12, 1), giorno(2026, 3, 2), std::nullopt, 25},
        {"nothing in the window", "LIEVITO", giorno(2026, 4, 1), giorno(2026, 4, 30), std::nullopt, std::nullopt},
        {"another code", "MALTO", giorno(2026, 3, 1), giorno(2026, 3, 31), std::nullopt, std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(carichi.prezzo(c.codice, c.dal, c.al, c.lotto), c.prezzo);
    }
}

// A purchase line offered to the materials, in file order: the latest purchase
// of the code prices every record not yet fixed, one of the record's own lot
// fixes it and ends the visit, an older purchase is ignored even of the lot.
TEST(CostiCottaPrezzi, APurchasePricesTheMaterialsOfItsCodeUntilOneOfItsLotFixesIt)
{
    struct Offerta {
        const char* lotto;
        double prezzo;
        double data;
    };
    struct Caso {
        const char* nome;
        std::vector<Offerta> offerte;
        // price, date and NUMERO of the records L1 and L2, in this order
        std::vector<std::tuple<double, double, std::int32_t>> attese;
    };
    const double d1 = giorno(2026, 3, 1);
    const double d2 = giorno(2026, 3, 2);
    const Caso casi[] = {
        {"another lot prices both", {{"LX", 3, d1}}, {{3, d1, 0}, {3, d1, 0}}},
        {"the second's lot prices the first too and fixes the second", {{"L2", 4, d1}}, {{4, d1, 0}, {4, d1, 1}}},
        {"the first's lot fixes it and ends the visit", {{"L1", 5, d1}}, {{5, d1, 1}, {0, 0, 0}}},
        {"a fixed record keeps its price", {{"L1", 5, d1}, {"LX", 7, d2}}, {{5, d1, 1}, {7, d2, 0}}},
        {"an older purchase is ignored even of the lot", {{"LX", 3, d2}, {"L1", 5, d1}}, {{3, d2, 0}, {3, d2, 0}}},
        {"a purchase of the same day is taken", {{"LX", 3, d1}, {"LY", 6, d1}}, {{6, d1, 0}, {6, d1, 0}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        dati::MaterieCosto materie;
        materie.unisci(rigaCotta(1, "MALTO", "L1", 10, "Malto"));
        materie.unisci(rigaCotta(2, "MALTO", "L2", 10, "Malto"));
        materie.unisci(rigaCotta(3, "LUPPOLO", "L1", 10, "Luppolo"));
        for (const Offerta& o : c.offerte)
            materie.offri(acquisto(1, 0, "MALTO", o.lotto, 1, o.prezzo), o.data);
        ASSERT_EQ(materie.righe().size(), 3u);
        for (std::size_t i = 0; i < c.attese.size(); ++i) {
            const REC_ARTICOLO& r = materie.righe()[i];
            EXPECT_EQ(std::make_tuple(r.SCADENZA, r.DATA, r.NUMERO), c.attese[i]) << i;
        }
        EXPECT_EQ(materie.righe()[2].SCADENZA, 0) << "another code";
    }
}

// A register that is no register stops the computation with the error box:
// no report, and the form keeps what was typed.
TEST_F(CostiCotta, ADamagedRegisterShowsTheErrorAndKeepsWhatWasTyped)
{
    writeBytesFile(files::joinPath(cartellaRegistro(2026, 13), NOME_REGISTRO), QByteArray(500, 'x'));
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usa<TFPROD_COSTO_COTTA>(COSTO_COTTA, [](TFPROD_COSTO_COTTA& f) {
        f.INTER2->setText(QStringLiteral("2026"));
        f.INTER1->setFocus();
        typeText(f.INTER1, QStringLiteral("5"));
        pressEnter(f);
        f.DADATNMC->setText(QStringLiteral("01/03/2026"));
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_EQ(f.INTER1->text(), QStringLiteral("5"));
        EXPECT_TRUE(f.ultimaStampa().empty());
    });
    ASSERT_EQ(messaggi.requests().size(), 1u);
    EXPECT_EQ(messaggi.requests()[0].kind, ui::MessageKind::RuntimeError);
}

// Every letter of the brew's cost as computed by hand, through the menu: the
// settings file left byte for byte as it was, the period's end the brew's last
// conditioning load, the form reset after the report.
TEST_F(CostiCotta, EveryLetterOfTheBrewCostMatchesTheHandComputation)
{
    const auto impostazioni = folderSnapshot(CARTELLA_DATI_GEN);
    QStringList righe;
    QString fine;
    const QStringList messaggi = costoCotta(QStringLiteral("2026"), QStringLiteral("5"), QStringLiteral("01/03/2026"),
                                            [&](TFPROD_COSTO_COTTA& f) {
                                                righe = testi(f.ultimaStampa());
                                                EXPECT_TRUE(f.INTER1->text().isEmpty()) << "reset";
                                                EXPECT_TRUE(f.DESCOTTA->toPlainText().isEmpty());
                                            });
    EXPECT_TRUE(messaggi.isEmpty()) << messaggi.join(QLatin1Char('|')).toStdString();
    const QStringList attese =
        QStringList{QStringLiteral("Calcolo dei costi della Cotta N° 5 BIONDA"),
                    QStringLiteral(" - A) Totali litri delle cotte di tutti i tipi di birra dal 01/03/2026 al "
                                   "30/03/2026: 1.500 Lt"),
                    QStringLiteral("Costi ed ammortamenti per tutte le cotte dal 01/03/2026 al 30/03/2026:")}
        + COSTI_MARZO
        + QStringList{
            QStringLiteral(" - F) Totale litri di mosto prodotto 1.000"),
            QStringLiteral(" - G) Totale costi di funzionamento per la produzione totale della cotta E x F = "
                           "500,00 €"),
            QStringLiteral("Costi materie prime di TUTTA LA COTTA: "),
            QStringLiteral("(€ 1,2 x KG 250) - MALTO Malto Pils"),
            QStringLiteral("(€ 17,1 x KG 5) - LUPPOLO Luppolo Cascade"),
            QStringLiteral("(€ 30 x KG 2) - LIEVITO Lievito secco"),
            QStringLiteral("(€ 0,8 x KG 10) - ZUCCHERO Zucchero di canna"),
            QStringLiteral(" - H) Totale costi delle materie prime di tutta la cotta: 453,50 €"),
            QStringLiteral(" - I) Accisa su tutta la cotta: (2,500€ x (F / 100 x °Pl 12,0)= 300,00 €"),
            QStringLiteral("TOTALE COSTI per la produzione della cotta: C5 (G + H+ I)= 1.253,50 €")};
    EXPECT_EQ(righe, attese);
    EXPECT_EQ(folderSnapshot(CARTELLA_DATI_GEN), impostazioni) << "the settings are only read";

    // computed again, the same report
    QStringList ancora;
    costoCotta(QStringLiteral("2026"), QStringLiteral("5"), QStringLiteral("01/03/2026"),
               [&](TFPROD_COSTO_COTTA& f) { ancora = testi(f.ultimaStampa()); });
    EXPECT_EQ(ancora, attese);
}

// The brew described and the period's end set as the number is left: its last
// conditioning load; today for a brew never conditioned.
TEST_F(CostiCotta, TheBrewIsDescribedAndThePeriodEndsAtItsLastConditioning)
{
    usa<TFPROD_COSTO_COTTA>(COSTO_COTTA, [](TFPROD_COSTO_COTTA& f) {
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER2"));
        f.INTER2->setFocus();
        f.INTER2->setText(QStringLiteral("2026"));
        pressEnter(f);
        typeText(f.INTER1, QStringLiteral("5"));
        pressEnter(f);
        EXPECT_EQ(f.DESCOTTA->toPlainText(),
                  QStringLiteral(" - Cotta n. 5 del 10/03/2026 lotto: C5 scadenza: 10/03/2027\n"
                                 "   litri di mosto BIONDA: 1.000"));
        EXPECT_EQ(f.ADATNMC->text(), QStringLiteral("30/03/2026"));
        f.INTER1->setFocus();
        f.INTER1->clear();
        typeText(f.INTER1, QStringLiteral("6"));
        pressEnter(f);
        EXPECT_EQ(f.ADATNMC->text(), files::formatDayCount(files::dayCountFromDate(QDate::currentDate())));
    });
}

// Additions are the brew's by the year of the brew's date they carry: one made
// in 2026 to brew 5 of 2025 is not brew 5 of 2026's, one made in January to a
// December brew is.
TEST_F(CostiCotta, AnAdditionBelongsToTheBrewOfItsBrewsDate)
{
    scriviGiornale(QStringLiteral("2027"), {aggiunta(1, 5, "ZUCCHERO", "S2", 4, giorno(2027, 1, 8), DATA_COTTA_5)});
    scriviGiornale(QStringLiteral("2025"), {aggiunta(1, 5, "LIEVITO", "Y8", 9, giorno(2025, 12, 20), DICEMBRE_2025)});

    const dati::CottaDaCostare di2026 = dati::PREPARA_COSTO_COTTA(cotta(1, 5, DATA_COTTA_5, 1000), 2026);
    std::vector<std::pair<QString, double>> materie;
    for (const REC_ARTICOLO& m : di2026.materie.righe())
        materie.emplace_back(m.CODICE.text().trimmed() + QLatin1Char('/') + m.LOTTO.text().trimmed(), m.QUANTITA);
    EXPECT_EQ(materie, (std::vector<std::pair<QString, double>>{
                           {"MALTO/L1", 250},
                           {"LUPPOLO/H1", 5},
                           {"LIEVITO/Y1", 2},
                           {"ZUCCHERO/S1", 10},
                           {"ZUCCHERO/S2", 4}}));
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(FILE_MATERIE_PRIME_COSTO()).size(), 5u);

    const dati::CottaDaCostare di2025 = dati::PREPARA_COSTO_COTTA(cotta(1, 5, DICEMBRE_2025, 9999), 2025);
    materie.clear();
    for (const REC_ARTICOLO& m : di2025.materie.righe())
        materie.emplace_back(m.CODICE.text().trimmed() + QLatin1Char('/') + m.LOTTO.text().trimmed(), m.QUANTITA);
    EXPECT_EQ(materie, (std::vector<std::pair<QString, double>>{{"LIEVITO/Y8", 9}, {"LUPPOLO/H1", 100}}))
        << "its addition of December and the one made in 2026";
}

// Costed over periods reaching into other years: F and the Plato are the
// chosen brew's own (brew 5 of 2026 lends nothing to brew 5 of 2025); a year
// the program keeps no folder for reads no registers and no brews, so nothing
// of the year folder last set is counted twice.
TEST_F(CostiCotta, APeriodOverSeveralYearsCountsEachYearOnceAndTheChosenBrewAlone)
{
    struct Caso {
        const char* nome;
        REC_ARTICOLO cotta;
        Periodo periodo;
        QStringList righe;
    };
    const Caso casi[] = {
        {"brew 5 of 2025", cotta(1, 5, DICEMBRE_2025, 9999, 20),
         {giorno(2025, 12, 1), giorno(2026, 3, 30), 2025, 2026},
         {QStringLiteral(" - A) Totali litri delle cotte di tutti i tipi di birra dal 01/12/2025 al 30/03/2026: "
                         "11.499 Lt"),
          QStringLiteral(" - F) Totale litri di mosto prodotto 9.999"),
          QStringLiteral(" - I) Accisa su tutta la cotta: (2,500€ x (F / 100 x °Pl 20,0)= 4.999,50 €")}},
        {"from a year without folder", cotta(1, 5, DATA_COTTA_5, 1000),
         {giorno(2000, 12, 1), giorno(2026, 3, 30), 2000, 2026},
         {QStringLiteral(" - A) Totali litri delle cotte di tutti i tipi di birra dal 01/12/2000 al 30/03/2026: "
                         "11.499 Lt"),
          QStringLiteral(" - B) Totali costi IVA esclusa dal 01/12/2000 al 30/03/2026: 1.300,00 €"),
          QStringLiteral(" - F) Totale litri di mosto prodotto 1.000")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        CARTELLA_ANNO = files::joinPath(CARTELLA_BASE, QStringLiteral("2026"));
        dati::CottaDaCostare costata = dati::PREPARA_COSTO_COTTA(c.cotta, c.cotta.ANNO);
        const auto righe = dati::COSTO_COTTA(costata, QStringLiteral("5"), c.periodo);
        ASSERT_TRUE(righe);
        const QStringList t = testi(*righe);
        for (const QString& attesa : c.righe)
            EXPECT_TRUE(t.contains(attesa)) << attesa.toStdString() << "\n" << t.join(QLatin1Char('\n')).toStdString();
    }
}

// No brew dated in the period: the message, no report, the form reset.
TEST_F(CostiCotta, APeriodWithoutBrewsGivesTheMessage)
{
    scriviCotte(2024, std::vector<REC_ARTICOLO>{cotta(1, 1, giorno(2024, 1, 10), 100)});
    scriviGiornale(QStringLiteral("2024"), {movimento(1, TIPO_MOVIMENTO::CONDIZIONAMENTO, 1, 2024, "BIONDA33", "C1", 10,
                                                      giorno(2024, 6, 20))});
    bool azzerato = false;
    const QStringList messaggi = costoCotta(
        QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("01/02/2024"),
        [&](TFPROD_COSTO_COTTA& f) { azzerato = f.INTER1->text().isEmpty() && f.ultimaStampa().empty(); }, false);
    EXPECT_EQ(messaggi, QStringList{NESSUNA_COTTA});
    EXPECT_TRUE(azzerato);
}

// An empty settings file: the warning at show, and no depreciation, other
// costs or excise in the report.
TEST_F(CostiCotta, AnEmptySettingsFileWarnsAtShowAndCountsNoSettings)
{
    files::writeRecords<REC_ARTICOLO>(FILE_COSTI_PRODUZIONE(), {});
    QStringList righe;
    const QStringList messaggi = costoCotta(QStringLiteral("2026"), QStringLiteral("5"), QStringLiteral("01/03/2026"),
                                            [&](TFPROD_COSTO_COTTA& f) { righe = testi(f.ultimaStampa()); });
    EXPECT_EQ(messaggi, QStringList{IMPOSTAZIONI_VUOTE});
    for (const QString& attesa :
         {QStringLiteral(" - B) Totali costi IVA esclusa dal 01/03/2026 al 30/03/2026: 0,00 €"),
          QStringLiteral(" - C) Ammortamento impianti dal 01/03/2026 al 30/03/2026: 0,00 €"),
          QStringLiteral(" - D) Altri costi di funzionamento per ogni litro prodotto: 0,00000 €"),
          QStringLiteral(" - I) Accisa su tutta la cotta: (0,000€ x (F / 100 x °Pl 12,0)= 0,00 €"),
          QStringLiteral("TOTALE COSTI per la produzione della cotta: C5 (G + H+ I)= 453,50 €")})
        EXPECT_TRUE(righe.contains(attesa)) << attesa.toStdString();
}

// The cost form F from the menu: `scegli` makes the choice, then the year and
// the start are typed over it and the confirmation reached. The field the focus
// went back to; nothing computed and nothing said.
template <class F>
QString campoRifiutato(int azione, const std::function<void(F&)>& scegli, const char* anno, const char* dal)
{
    QString campo;
    MessageScript messaggi;
    usa<F>(azione, [&](F& f) {
        scegli(f);
        f.INTER2->setText(QString::fromLatin1(anno));
        f.DADATNMC->setText(QString::fromLatin1(dal));
        f.BCONF->setFocus();
        click(f.BCONF);
        campo = focusedControl(f);
        EXPECT_TRUE(f.ultimaStampa().empty());
    });
    EXPECT_TRUE(messaggi.requests().empty());
    return campo;
}

// A year or a date that does not read sends the focus back, nothing computed.
TEST_F(CostiCotta, AnUnreadableYearOrDateSendsTheFocusBack)
{
    struct Caso {
        const char* nome;
        const char* anno;
        const char* dal;
        const char* campo;
    };
    const Caso casi[] = {
        {"a year that is no number", "20x6", "01/03/2026", "INTER2"},
        {"a year before the brews", "2010", "01/03/2026", "INTER2"},
        {"a start that is no date", "2026", "31/02/2026", "DADATNMC"},
        {"a start after the end", "2026", "31/03/2026", "DADATNMC"},
    };
    const std::function<void(TFPROD_COSTO_COTTA&)> cotta5 = [](TFPROD_COSTO_COTTA& f) {
        f.INTER2->setText(QStringLiteral("2026"));
        f.INTER1->setFocus();
        typeText(f.INTER1, QStringLiteral("5"));
        pressEnter(f);
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(campoRifiutato(COSTO_COTTA, cotta5, c.anno, c.dal), QString::fromLatin1(c.campo));
    }
}

// In the product cost form: 2026 typed and the line of the product's load chosen
// among the year's lines.
void scegliCarico(TFPROD_COSTO_PRODOTTO& f, const char* prodotto)
{
    f.INTER2->setFocus();
    f.INTER2->setText(QStringLiteral("2026"));
    pressEnter(f);
    EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
    for (int i = 0; i < f.CELENCO->count(); ++i) {
        if (f.CELENCO->itemText(i).contains(QLatin1String(prodotto)))
            f.CELENCO->setEditText(f.CELENCO->itemText(i));
    }
}

// The product cost form from the menu: the load of the product chosen, the start
// of the period, confirm. The lines printed.
QStringList costoProdotto(const char* prodotto, const QString& dal)
{
    QStringList righe;
    MessageScript messaggi;
    usa<TFPROD_COSTO_PRODOTTO>(
        COSTO_PRODOTTO,
        [&](TFPROD_COSTO_PRODOTTO& f) {
            scegliCarico(f, prodotto);
            f.DADATNMC->setText(dal);
            f.BCONF->setFocus();
            click(f.BCONF);
            righe = testi(f.ultimaStampa());
        },
        1);
    EXPECT_TRUE(messaggi.requests().empty());
    return righe;
}

// Two products of brew 5: the raw materials spread over both products' litres
// (G = 300 x 0,33 + 100 x 0,75 = 174), I, L and the Plato the chosen product's;
// the caps and bottles of the other load are not the chosen product's.
TEST_F(CostiCotta, EveryLetterOfTheProductCostMatchesTheHandComputation)
{
    const auto impostazioni = folderSnapshot(CARTELLA_DATI_GEN);
    const QStringList attese =
        QStringList{QStringLiteral("Calcolo dei costi per la produzione del Lotto: C5  Articolo: BIONDA33"),
                    QStringLiteral("testo"),
                    QStringLiteral(" - A) Totali litri di mosto prodotti di tutti i tipi di birra dal 01/03/2026 al "
                                   "30/03/2026: 1.500 Lt"),
                    QStringLiteral("Costi ed ammortamenti per tutte le produzioni dal 01/03/2026 al 30/03/2026:")}
        + COSTI_MARZO
        + QStringList{
            QStringLiteral("Costi materie prime di TUTTO IL LOTTO: "),
            QStringLiteral("(€ 1,2 x KG 250) - MALTO Malto Pils"),
            QStringLiteral("(€ 17,1 x KG 5) - LUPPOLO Luppolo Cascade"),
            QStringLiteral(" - F) Totale costi delle materie prime di tutto il lotto: 385,50 €"),
            QStringLiteral(" - G) Totali litri CONDIZIONATI del lotto: 174 Lt"),
            QStringLiteral(" - H) Costo delle materie prime per ogni litro condizionato (F/G)= 2,22 €"),
            QStringLiteral(" - I) Numero totale dei pezzi condizionati del prodotto: BIONDA33, lotto: C5: n. 300"),
            QStringLiteral(" - L) Volume unitario del prodotto: BIONDA33, lotto: C5: 0,33 Lt"),
            QStringLiteral("Costi per condizionamento, etichettatura ed imballaggi del prodotto: BIONDA33, lotto: C5"),
            QStringLiteral("(€ 0,05 x KG 300) - TAPPO Tappo corona"),
            QStringLiteral("(€ 0,1 x KG 300) - ETICHETTA Etichetta bionda"),
            QStringLiteral(" - M) Costo complessivo del condizionamento: 45,00 €"),
            QStringLiteral(" - N) Costo condizionamento, etichettatura e imballaggio per ogni unità (M / I)= "
                           "0,15 €"),
            QStringLiteral(" - O) Accisa per ogni unità: (2,500€ x (L / 100 x °Pl 12,0)= 0,10 €"),
            // (0,5 + 385,5 / 174) x 0,33 + 45 / 300 + 0,099 = 1,14512
            QStringLiteral("TOTALE COSTI per la produzione di ogni unità dell'articolo: BIONDA33 Lotto: C5 "
                           "[(E + H) x L + N + O]= 1,15 €")};
    EXPECT_EQ(costoProdotto("BIONDA33", QStringLiteral("01/03/2026")), attese);
    EXPECT_EQ(folderSnapshot(CARTELLA_DATI_GEN), impostazioni) << "the settings are only read";
}

// Two conditionings of one brew that used caps of the same lot: each product is
// charged with its own conditioning's caps alone, whichever load came first.
TEST_F(CostiCotta, AProductTakesOnlyTheMaterialsOfItsOwnConditioning)
{
    using namespace TIPO_MOVIMENTO;
    const auto del = [](std::int32_t carico) { return [carico](REC_ARTICOLO& r) { r.ID_RIFERIMENTO = carico; }; };
    scriviGiornale(QStringLiteral("2026"),
                   {movimento(20, CONDIZIONAMENTO, 5, 2026, "BIONDA33", "C5", 600, giorno(2026, 3, 25)),
                    movimento(21, CONDIZIONAMENTO_MATERIALI, 5, 2026, "TAPPO", "T1", 600, giorno(2026, 3, 25), del(20)),
                    movimento(22, CONDIZIONAMENTO_MATERIALI, 5, 2026, "ETICHETTA", "E1", 600, giorno(2026, 3, 25),
                              del(20)),
                    movimento(30, CONDIZIONAMENTO, 5, 2026, "BIONDA75", "C5", 10, giorno(2026, 3, 30)),
                    movimento(31, CONDIZIONAMENTO_MATERIALI, 5, 2026, "TAPPO", "T1", 10, giorno(2026, 3, 30), del(30))});
    // the labels' own lot, bought in the period
    scriviRegistro(2026, 12, {{documentoDel(1, giorno(2026, 3, 6)), {acquisto(1, 1, "ETICHETTA", "E1", 1000, 0.02)}}});
    const QString intestazione = QStringLiteral("Costi per condizionamento, etichettatura ed imballaggi del prodotto: ");
    const struct {
        const char* prodotto;
        QStringList materiali;
    } casi[] = {
        {"BIONDA33",
         {QStringLiteral("(€ 0,05 x KG 600) - TAPPO Tappo corona"),
          QStringLiteral("(€ 0,02 x KG 600) - ETICHETTA Etichetta bionda"),
          QStringLiteral(" - M) Costo complessivo del condizionamento: 42,00 €")}},
        {"BIONDA75",
         {QStringLiteral("(€ 0,05 x KG 10) - TAPPO Tappo corona"),
          QStringLiteral(" - M) Costo complessivo del condizionamento: 0,50 €")}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.prodotto);
        const QStringList righe = costoProdotto(c.prodotto, QStringLiteral("01/03/2026"));
        const qsizetype inizio = righe.indexOf(intestazione + QLatin1String(c.prodotto) + QStringLiteral(", lotto: C5"));
        ASSERT_GE(inizio, 0) << righe.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(righe.mid(inizio + 1, c.materiali.size()), c.materiali) << righe.join(QLatin1Char('\n')).toStdString();
    }
}

// A brew whose only product has no unit volume: G is 0 and the report stops after it.
TEST_F(CostiCotta, AProductWithoutUnitVolumeStopsTheReportAfterG)
{
    scriviArticoli({{1, "MALTO", "Malto Pils", 5, 0, 0}, {2, "SENZAVOLUME", "Prodotto senza volume", 0, 0, 0}});
    scriviGiornale(QStringLiteral("2026"),
                   {movimento(1, TIPO_MOVIMENTO::COTTA, 5, 2026, "MALTO", "L1", 200, DATA_COTTA_5),
                    movimento(2, TIPO_MOVIMENTO::CONDIZIONAMENTO, 5, 2026, "SENZAVOLUME", "C5", 50,
                              giorno(2026, 3, 30))});
    const QStringList righe = costoProdotto("SENZAVOLUME", QStringLiteral("01/03/2026"));
    ASSERT_FALSE(righe.isEmpty());
    EXPECT_EQ(righe.back(), QStringLiteral(" - G) Totali litri CONDIZIONATI del lotto: 0 Lt"));
}

// The product form's confirmation finds what is missing as the brew form's does:
// the focus goes back to the year, the load or the start of the period, nothing
// computed and nothing said.
TEST_F(CostiCotta, TheProductFormSendsTheFocusBackToWhatIsMissing)
{
    struct Caso {
        const char* nome;
        const char* anno;
        const char* prodotto; // nullptr: no load chosen
        const char* dal;
        const char* campo;
    };
    const Caso casi[] = {
        {"a year that is no number", "20x6", "BIONDA33", "01/03/2026", "INTER2"},
        {"a year after the brews", "2051", "BIONDA33", "01/03/2026", "INTER2"},
        {"no load chosen", "2026", nullptr, "01/03/2026", "CELENCO"},
        {"a start that is no date", "2026", "BIONDA33", "31/02/2026", "DADATNMC"},
        {"a start after the end", "2026", "BIONDA33", "31/03/2026", "DADATNMC"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::function<void(TFPROD_COSTO_PRODOTTO&)> scegli = [&](TFPROD_COSTO_PRODOTTO& f) {
            if (c.prodotto)
                scegliCarico(f, c.prodotto);
        };
        EXPECT_EQ(campoRifiutato(COSTO_PRODOTTO, scegli, c.anno, c.dal), QString::fromLatin1(c.campo));
    }
}

// The product form warns of empty settings as it opens; a period without brews
// gives the message, no report, and the form reset for another load.
TEST_F(CostiCotta, TheProductFormWarnsOfEmptySettingsAndOfAPeriodWithoutBrews)
{
    files::writeRecords<REC_ARTICOLO>(FILE_COSTI_PRODUZIONE(), {});
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usa<TFPROD_COSTO_PRODOTTO>(COSTO_PRODOTTO, [](TFPROD_COSTO_PRODOTTO& f) {
        scegliCarico(f, "BIONDA33");
        f.DADATNMC->setText(QStringLiteral("21/03/2026")); // after brews 5 and 6, before brew 7
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_TRUE(f.ultimaStampa().empty());
        EXPECT_TRUE(f.CELENCO->currentText().isEmpty()) << "reset";
        EXPECT_TRUE(f.DESCOTTA->toPlainText().isEmpty());
        EXPECT_EQ(f.ADATNMC->text(), files::formatDayCount(files::dayCountFromDate(QDate::currentDate())));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CELENCO"));
    });
    EXPECT_EQ(test_giornale::testi(messaggi), (QStringList{IMPOSTAZIONI_VUOTE, NESSUNA_COTTA}));
}

// The year's conditioning loads, the latest first, as chooser lines with the id
// in characters 95 to 100, in "MOVIMENTI.TXT" and "MOVIMENTI.DAT".
TEST_F(CostiCotta, TheListShowsTheYearsConditioningLoadsLatestFirst)
{
    const QStringList righe = dati::ELENCA_CONDIZIONAMENTI(2026);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0], QStringLiteral("30/03/2026 CONDIZIONAMENTO  Q.tà: 100 BIONDA75 C5 testo").leftJustified(92)
                            + QStringLiteral(" -    30"));
    EXPECT_TRUE(righe[1].startsWith(QStringLiteral("25/03/2026 CONDIZIONAMENTO  Q.tà: 300 BIONDA33 C5 ")));
    EXPECT_EQ(files::readTextLines(FILE_TEMP(QStringLiteral("MOVIMENTI.TXT"))), righe);
    const auto records = files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("MOVIMENTI.DAT")));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].ID, 30);
    EXPECT_EQ(records[1].ID, 20);
    EXPECT_TRUE(dati::ELENCA_CONDIZIONAMENTI(2030).isEmpty());
}

} // namespace test_costi_cotta
