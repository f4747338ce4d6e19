// The two stock valuations from their menu roads. At sales prices: which stock
// files each road values, the options of RTIPO with the bottles and kegs of the
// articles' default lines, the lots summed per code, the first price of the
// list, "Non TRovato" for a value not above 0, the price-list check and its
// picker. At purchase prices: the price of each lot searched in the registers of
// this year and the five before (this year first, the last line of the first
// document holding the lot, the registers from "ACQ_DIVERSI" down to
// "ACQ_CARDDT"), the fallback " (*)" from another lot or the average cost, the
// lines at price 0, the years without a year folder. Both: the CSV's rows, the
// totals of the list against them, the work file, the data folder left as it
// was, the list's pages.

#include "stock/UFORMS_STOCK.h"
#include "stock/UKIT_VALORI.h"
#include "stock/UPROD_VALORE_MAGAZZINO.h"
#include "stock/UPROD_VALORE_MAG_ACQUISTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/stock/AcquistiTest.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <optional>

namespace test_valore_magazzino {

// The menu actions.
constexpr int VALORE_VENDITE = 67;   // "Deposito fiscale > Valore del magazzino vendite"
constexpr int VALORE_DEPOSITO = 84;  // "Altri Depositi > Valore della giacenza" (a deposit picked)
constexpr int VALORE_TUTTI = 291;    // "Situazioni > Valore di tutti i magazzini vendite"
constexpr int VALORE_ACQUISTI = 360; // "Deposito fiscale > Valore del magazzino acquisti"

// The user deposit: its code, and its id in the list of deposits.
constexpr std::int32_t DEPOSITO_NORD = 1;
constexpr std::int32_t ID_DEPOSITO_NORD = 7;

QString oggiValori()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// A lot of a stock file.
REC_ARTICOLO lottoValore(std::int32_t id, const char* codice, const char* lotto, double quantita, std::int32_t classe,
                         const char* descrizione)
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), giorno(2027, 6, 30), quantita,
                    [&](REC_ARTICOLO& r) {
                        r.TIPO_ARTICOLO = classe;
                        r.DESCRIZIONE = descrizione;
                        r.UNITA_MISURA = classe == 0 ? "KG" : "PZ";
                    });
}

// An article of "CODIFICHE.TAB" with, when `riga` is given, its default line.
struct CodificaProva {
    std::int32_t id;
    const char* codice;
    std::int32_t classe;
    Campi<REC_DETTAGLIO> riga;
};

void scriviCodifiche(const std::vector<CodificaProva>& codifiche)
{
    std::vector<REC_ARTICOLO> articoli;
    for (const CodificaProva& c : codifiche) {
        articoli.push_back(
            articolo(c.id, QString::fromLatin1(c.codice), [&](REC_ARTICOLO& r) { r.TIPO_ARTICOLO = c.classe; }));
        if (c.riga)
            files::writeRecords(FILE_DESCRIZIONE(c.id),
                                std::vector<REC_DETTAGLIO>{dettaglio(1, QString::fromLatin1(c.codice), 0, c.riga)});
    }
    files::writeRecords(FILE_CODIFICHE(), articoli);
}

Campi<REC_DETTAGLIO> contenitore(std::int32_t tipo)
{
    return [tipo](REC_DETTAGLIO& r) { r.TIPO_CONTENITORE = tipo; };
}

Campi<REC_DETTAGLIO> costoMedio(double costo)
{
    return [costo](REC_DETTAGLIO& r) { r.PREZZO = costo; };
}

QString datiGen(const char* nome)
{
    return files::joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(nome));
}

// The sales side: the main warehouse, a user deposit, the shop, the goods set
// aside for orders, the articles with their containers, the category BAR with
// its list and PUB without one.
void seminaVendite()
{
    scriviCodifiche({{1, "ACQ-ROSSA", 2, {}},
                     {2, "ALFA", 2, {}},
                     {3, "BIONDA-33", 5, contenitore(0)},
                     {4, "BIONDA-FUSTO", 5, contenitore(1)},
                     {5, "CONFEZ-6", 6, {}},
                     {6, "MALTO", 0, {}},
                     {7, "NEGATIVA", 2, {}}});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{lottoValore(1, "ACQ-ROSSA", "A1", 12, 2, "ROSSA ACQUISTATA"),
                                                  lottoValore(2, "BIONDA-33", "B1", 10, 5, "BIONDA 33 CL"),
                                                  lottoValore(3, "BIONDA-33", "B2", 20, 5, "BIONDA 33 CL SECONDA"),
                                                  lottoValore(4, "BIONDA-33", "B3", 0.000001, 5, "BIONDA 33 CL"),
                                                  lottoValore(5, "BIONDA-FUSTO", "F1", 4, 5, "BIONDA FUSTO 30 L"),
                                                  lottoValore(6, "CONFEZ-6", "C1", 2, 6, "CONFEZIONE 6 BIONDE"),
                                                  lottoValore(7, "MALTO", "M1", 100, 0, "MALTO PILS"),
                                                  lottoValore(8, "NEGATIVA", "N1", -7, 2, "VENDUTA IN ANTICIPO"),
                                                  lottoValore(9, "NEGATIVA", "N2", 2, 2, "VENDUTA IN ANTICIPO"),
                                                  lottoValore(10, "ZZ-SENZA", "Z1", 3, 5, "NON IN ANAGRAFICA")});
    const REC_DITTA nord = ditta(ID_DEPOSITO_NORD, "DEPOSITO NORD", [](REC_DITTA& r) {
        r.INTER1 = DEPOSITO_NORD;
        r.LOCALI = "ASTI";
    });
    files::writeRecords(datiGen("MAGAZZINI.TAB"), std::vector<REC_DITTA>{nord});
    files::writeRecords(FILE_GIACENZE(DEPOSITO_NORD),
                        std::vector<REC_ARTICOLO>{lottoValore(1, "ALFA", "X1", 1, 2, "ALFA SENZA PREZZO"),
                                                  lottoValore(2, "BIONDA-33", "B1", 5, 5, "BIONDA 33 CL")});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::SPACCIO),
                        std::vector<REC_ARTICOLO>{lottoValore(1, "BIONDA-FUSTO", "F1", 1, 5, "BIONDA FUSTO 30 L")});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::ORDINI),
                        std::vector<REC_ARTICOLO>{lottoValore(1, "ACQ-ROSSA", "A1", 1, 2, "ROSSA ACQUISTATA"),
                                                  lottoValore(2, "BIONDA-33", "B1", 6, 5, "BIONDA 33 CL")});

    files::writeRecords(datiGen("CATLISTINI.TAB"), std::vector<REC_TABELLA>{tabella(1, "BAR"), tabella(2, "PUB")});
    const auto prezzo = [](std::int32_t id, const char* codice, double p) {
        return dettaglio(id, QString::fromLatin1(codice), 0, [p](REC_DETTAGLIO& r) { r.PREZZO_F1 = p; });
    };
    files::writeRecords(datiGen("LISTINO_BAR_G.DAT"),
                        std::vector<REC_DETTAGLIO>{prezzo(1, "ACQ-ROSSA", 2), prezzo(2, "BIONDA-33", 1.25),
                                                   prezzo(3, "BIONDA-33", 9.99), prezzo(4, "BIONDA-FUSTO", 30),
                                                   prezzo(5, "NEGATIVA", 1.25), prezzo(6, "ZZ-SENZA", 1),
                                                   prezzo(7, "MALTO", 0.5)});
}

// The purchase side, this year and the years before: the cases of each lot are
// told beside it.
void seminaAcquisti(int anno)
{
    using test_acquisti::fattura;
    using test_acquisti::rigaAcquisto;
    using test_acquisti::scriviRegistro;
    scriviCodifiche({{10, "CARAMELLO", 0, {}},
                     {11, "FRUMENTO", 0, {}},
                     {12, "LIEVITO", 0, {}},
                     {13, "LUPPOLO", 0, {}},
                     {14, "MALTO", 0, costoMedio(9)},
                     {15, "ORZO", 0, costoMedio(9)},
                     {16, "SALE", 0, {}},
                     {17, "SPEZIE", 0, {}},
                     {18, "TAPPI", 1, {}},
                     {19, "ZUCCHERO", 0, costoMedio(2)},
                     {20, "BIONDA", 5, {}}});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{lottoValore(1, "BIONDA", "B1", 10, 5, "BIONDA"),
                                                  lottoValore(2, "CARAMELLO", "C1", -4, 0, "MALTO CARAMELLO"),
                                                  lottoValore(3, "FRUMENTO", "F2", 10, 0, "FRUMENTO"),
                                                  lottoValore(4, "LIEVITO", "L2", 2, 0, "LIEVITO SECCO"),
                                                  lottoValore(5, "LUPPOLO", "H1", 5, 0, "LUPPOLO SAAZ"),
                                                  lottoValore(6, "MALTO", "L1", 100, 0, "MALTO PILS"),
                                                  lottoValore(7, "MALTO", "L0", 0.000005, 0, "MALTO PILS"),
                                                  lottoValore(8, "ORZO", "L5", 10, 0, "ORZO"),
                                                  lottoValore(9, "SALE", "S9", 3, 0, "SALE"),
                                                  lottoValore(10, "SPEZIE", "S1", 2, 0, "SPEZIE"),
                                                  lottoValore(11, "TAPPI", "T1", 1000, 1, "TAPPI A CORONA"),
                                                  lottoValore(12, "ZUCCHERO", "Z1", 5, 0, "ZUCCHERO")});
    // ACQ_DIVERSI: the lot S1 at price 0 is no purchase of it; S2 gives the fallback
    scriviRegistro(anno, 15,
                   {{fattura(1, anno), {rigaAcquisto(1, "SPEZIE", "S1", 0)}},
                    {fattura(2, anno), {rigaAcquisto(1, "SPEZIE", "S2", 4)}}});
    // ACQ_CARALT before ACQ_CARDDT for L2
    scriviRegistro(anno, 14, {{fattura(1, anno), {rigaAcquisto(1, "LIEVITO", "L2", 3)}}});
    // the last line of H1 in the first document holding it; the next document is not read
    scriviRegistro(anno, 13,
                   {{fattura(1, anno),
                     {rigaAcquisto(1, "LUPPOLO", "H1", 0.70), rigaAcquisto(2, "LUPPOLO", "H1", 0.72)}},
                    {fattura(2, anno), {rigaAcquisto(1, "LUPPOLO", "H1", 0.99)}}});
    scriviRegistro(anno, 11,
                   {{fattura(1, anno),
                     {rigaAcquisto(1, "LIEVITO", "L2", 2.50), rigaAcquisto(2, "MALTO", "L1", 0.80),
                      rigaAcquisto(3, "CARAMELLO", "C1", 1.50), rigaAcquisto(4, "TAPPI", "T1", 0.01),
                      rigaAcquisto(5, "FRUMENTO", "F1", 5)}}});
    // last year: L1 again at 0.75 (this year's comes first); F2 found after F1's
    // fallback, F3 after it in the same document
    scriviRegistro(anno - 1, 13,
                   {{fattura(1, anno - 1),
                     {rigaAcquisto(1, "MALTO", "L1", 0.75), rigaAcquisto(2, "FRUMENTO", "F2", 4),
                      rigaAcquisto(3, "FRUMENTO", "F3", 6)}}});
    // another lot of the article two years ago
    scriviRegistro(anno - 2, 12, {{fattura(1, anno - 2), {rigaAcquisto(1, "ORZO", "L9", 1.10)}}});
}

double numeroCsv(const QByteArray& riga, int colonna)
{
    return QString::fromLatin1(riga.split(';').value(colonna)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// A number as the list shows it: "." between thousands, "," before the decimals.
double numeroStampa(QString testo)
{
    return testo.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// The totals line against the CSV: the stocks of every row, the values of the
// rows the list counts (those above 0).
void expectTotaliDelCsv(const ElencoStock& elenco, const QList<QByteArray>& righe)
{
    double giacenza = 0;
    double valore = 0;
    for (const QByteArray& r : righe) {
        giacenza += numeroCsv(r, 3);
        if (numeroCsv(r, 4) > 0)
            valore += numeroCsv(r, 4);
    }
    ASSERT_EQ(elenco.totali.size(), 5);
    const QString etichetta = QStringLiteral("Giacenza totale:             ");
    ASSERT_TRUE(elenco.totali[3].startsWith(etichetta)) << elenco.totali[3].toStdString();
    EXPECT_NEAR(numeroStampa(elenco.totali[3].mid(etichetta.size())), giacenza, 1e-9);
    EXPECT_NEAR(numeroStampa(elenco.totali[4]), valore, 1e-9);
}

// Every data file and folder: a valuation reads and leaves them as they were.
struct StatoDati {
    std::map<QString, QByteArray> file;
    QStringList cartelle;
    bool operator==(const StatoDati&) const = default;
};

StatoDati statoDati(const QString& cartella)
{
    StatoDati stato{dataFiles(cartella), {}};
    QDirIterator it(cartella, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        stato.cartelle << it.next();
    stato.cartelle.sort();
    return stato;
}

// Every data file a valuation read was read once: the stock files, the
// articles, the default lines, the price list, the registers. The categories
// are read by each check of the field, the work files are the run's own.
void expectOgniFileLettoUnaVolta()
{
    for (const auto& [percorso, letture] : files::ioStats().readsPerFile) {
        if (!percorso.startsWith(CARTELLA_TEMP) && !percorso.endsWith(QStringLiteral("CATLISTINI.TAB"))) {
            EXPECT_EQ(letture, 1) << percorso.toStdString();
        }
    }
}

class ValoreMagazzino : public testing::Test {
protected:
    ValoreMagazzino() { REGISTRA_FORMS_STOCK(); }
    void TearDown() override { ui::destroyForms(); }

    // The user opens the form from its menu action (for a deposit, picks it) and
    // does what `utente` says; `prima` queues what the form opens meanwhile;
    // each preview is counted and closed.
    template <class F>
    void usa(int azione, const std::function<void(F&)>& utente, int anteprimePreviste = 1,
             const std::function<void(DialogScript&)>& prima = {})
    {
        DialogScript forms;
        useFromMenu<F>(forms, azione, utente,
                       {.picked = azione == VALORE_DEPOSITO ? std::optional(ID_DEPOSITO_NORD) : std::nullopt,
                        .meanwhile = prima,
                        .previews = anteprimePreviste,
                        .previewsOpened = &anteprime});
    }

    // The category typed, the option chosen, the focus into "&CONFERMA", the click.
    static void confermaVendite(TFPROD_VALORE_MAGAZZINO& f, const QString& categoria,
                                std::optional<int> tipo = std::nullopt)
    {
        f.TIPADE->setFocus();
        f.TIPADE->clear();
        typeKeys(f, categoria);
        if (tipo)
            chooseOption(*f.RTIPO, *tipo);
        f.BCONF->setFocus();
        click(f.BCONF);
    }

    static void confermaAcquisti(TFPROD_VALORE_MAG_ACQUISTI& f)
    {
        f.BCONF->setFocus();
        click(f.BCONF);
    }

    TempFolder cartella;
    int anteprime = 0;
};

// Each road values its own stock files, summed per code in the order the codes
// are first met: the main warehouse, a deposit picked, or the main warehouse
// then every deposit with the goods set aside for orders last. A code summing
// -5 prints "Non TRovato" and keeps its value in the CSV; an article without a
// price too. The list's totals are those of the CSV's rows.
TEST_F(ValoreMagazzino, EachRoadValuesItsStockFilesSummedPerCode)
{
    seminaVendite();
    struct Caso {
        const char* nome;
        int azione;
        const char* titoloForm;
        const char* dove; // after the date in the list's title
        QList<QByteArray> righe;
        QStringList valoriStampati;
    };
    const std::vector<Caso> casi = {
        {"main warehouse", VALORE_VENDITE, "Stampa i valori dei prodotti", " MAGAZZINO PRINCIPALE",
         {"ACQ-ROSSA;ROSSA ACQUISTATA;PZ;12,00000;24,00;", "BIONDA-33;BIONDA 33 CL;PZ;30,00000;37,50;",
          "BIONDA-FUSTO;BIONDA FUSTO 30 L;PZ;4,00000;120,00;", "CONFEZ-6;CONFEZIONE 6 BIONDE;PZ;2,00000;0,00;",
          "NEGATIVA;VENDUTA IN ANTICIPO;PZ;-5,00000;-6,25;", "ZZ-SENZA;NON IN ANAGRAFICA;PZ;3,00000;3,00;"},
         {"24,00", "37,50", "120,00", "Non TRovato", "Non TRovato", "3,00"}},
        {"a deposit picked", VALORE_DEPOSITO, "Stampa i valori dei prodotti DEPOSITO NORD ASTI", " DEPOSITO NORD ASTI",
         {"ALFA;ALFA SENZA PREZZO;PZ;1,00000;0,00;", "BIONDA-33;BIONDA 33 CL;PZ;5,00000;6,25;"},
         {"Non TRovato", "6,25"}},
        {"every deposit", VALORE_TUTTI, "Stampa i valori dei prodotti TUTTI i MAGAZZINI", " TUTTI i MAGAZZINI",
         {"ACQ-ROSSA;ROSSA ACQUISTATA;PZ;13,00000;26,00;", "BIONDA-33;BIONDA 33 CL;PZ;41,00000;51,25;",
          "BIONDA-FUSTO;BIONDA FUSTO 30 L;PZ;5,00000;150,00;", "CONFEZ-6;CONFEZIONE 6 BIONDE;PZ;2,00000;0,00;",
          "NEGATIVA;VENDUTA IN ANTICIPO;PZ;-5,00000;-6,25;", "ZZ-SENZA;NON IN ANAGRAFICA;PZ;3,00000;3,00;",
          "ALFA;ALFA SENZA PREZZO;PZ;1,00000;0,00;"},
         {"26,00", "51,25", "150,00", "Non TRovato", "Non TRovato", "3,00", "Non TRovato"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        anteprime = 0;
        std::optional<ElencoStock> elenco;
        usa<TFPROD_VALORE_MAGAZZINO>(c.azione, [&](TFPROD_VALORE_MAGAZZINO& f) {
            EXPECT_EQ(f.windowTitle(), QString::fromLatin1(c.titoloForm));
            EXPECT_EQ(f.RTIPO->itemIndex(), TIPO_VALORE_VENDITE::TUTTI);
            EXPECT_EQ(focusedControl(f), QStringLiteral("TIPADE"));
            EXPECT_FALSE(f.BAPRI->isVisible());
            EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ") + PERCORSO_VALORI_CSV());
            confermaVendite(f, QStringLiteral("BAR"));
            EXPECT_TRUE(f.BAPRI->isVisible());
            ASSERT_TRUE(f.elenco());
            elenco = f.elenco();
        });
        EXPECT_EQ(anteprime, 1);
        QList<QByteArray> intestazione;
        const QList<QByteArray> righe = csvRows(PERCORSO_VALORI_CSV(), &intestazione);
        EXPECT_EQ(intestazione, (QList<QByteArray>{"Codice;Descrizione;U.M.;Giacenza;Valore;", ";;;;;;;;;;"}));
        EXPECT_EQ(righe, c.righe);

        ASSERT_TRUE(elenco);
        EXPECT_EQ(elenco->titolo, QStringLiteral("Valori dei prodotti alla data: ") + oggiValori() + c.dove);
        QStringList valori;
        for (const QStringList& r : elenco->righe)
            valori << r.value(4);
        EXPECT_EQ(valori, c.valoriStampati);
        expectTotaliDelCsv(*elenco, righe);
    }
}

// The acceptance case: lots of 10, 20 and 0,000001 of one bottled beer at 1,25
// (listed twice, the first price counts) make one row of 30 valued 37,50, the
// total of the list; the work file holds the code's first lot with the sum, the
// price and the value.
TEST_F(ValoreMagazzino, ThreeLotsOfOneBeerMakeOneRowAtTheFirstPriceOfTheList)
{
    seminaVendite();
    std::optional<ElencoStock> elenco;
    usa<TFPROD_VALORE_MAGAZZINO>(VALORE_VENDITE, [&](TFPROD_VALORE_MAGAZZINO& f) {
        confermaVendite(f, QStringLiteral("BAR"), TIPO_VALORE_VENDITE::BOTTIGLIE);
        elenco = f.elenco();
    });
    EXPECT_EQ(csvRows(PERCORSO_VALORI_CSV()), QList<QByteArray>{"BIONDA-33;BIONDA 33 CL;PZ;30,00000;37,50;"});
    ASSERT_TRUE(elenco);
    ASSERT_EQ(elenco->righe.size(), 1u);
    EXPECT_EQ(elenco->righe[0], (QStringList{"BIONDA-33", "BIONDA 33 CL", "PZ", "30", "37,50"}));
    EXPECT_EQ(elenco->totali[3], QStringLiteral("Giacenza totale:             30"));
    EXPECT_EQ(elenco->totali[4], QStringLiteral("37,50"));

    const auto riepilogo = files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")));
    ASSERT_EQ(riepilogo.size(), 1u);
    EXPECT_EQ(riepilogo[0].LOTTO.text().trimmed(), QStringLiteral("B1")) << "a copy of the first lot";
    EXPECT_EQ(riepilogo[0].QUANTITA, 30.0);
    EXPECT_EQ(riepilogo[0].DATA, 1.25);
    EXPECT_EQ(riepilogo[0].VALORE1, 37.5);
}

// The options of RTIPO: the classes of the lots, and for bottles and kegs the
// container of the article's default line; a code missing from the articles is
// no bottle nor keg.
TEST_F(ValoreMagazzino, EachOptionTakesItsClassesAndTheBottlesAndKegsByTheirContainer)
{
    seminaVendite();
    const struct {
        int tipo;
        QStringList codici;
    } casi[] = {
        {TIPO_VALORE_VENDITE::BIRRA_PRODOTTA, {"BIONDA-33", "BIONDA-FUSTO", "CONFEZ-6", "ZZ-SENZA"}},
        {TIPO_VALORE_VENDITE::BOTTIGLIE, {"BIONDA-33"}},
        {TIPO_VALORE_VENDITE::FUSTI, {"BIONDA-FUSTO"}},
        {TIPO_VALORE_VENDITE::CONFEZIONI, {"CONFEZ-6"}},
        {TIPO_VALORE_VENDITE::ACQUISTATI, {"ACQ-ROSSA", "NEGATIVA"}},
        {TIPO_VALORE_VENDITE::TUTTI, {"ACQ-ROSSA", "BIONDA-33", "BIONDA-FUSTO", "CONFEZ-6", "NEGATIVA", "ZZ-SENZA"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tipo);
        usa<TFPROD_VALORE_MAGAZZINO>(VALORE_VENDITE, [&](TFPROD_VALORE_MAGAZZINO& f) {
            confermaVendite(f, QStringLiteral("BAR"), c.tipo);
        });
        QStringList codici;
        for (const QByteArray& r : csvRows(PERCORSO_VALORI_CSV()))
            codici << QString::fromLatin1(r.split(';').value(0));
        EXPECT_EQ(codici, c.codici);
    }
}

// The category must be one of "CATLISTINI.TAB" and have its list file. One that
// is not there fails silently and leaving the field opens the picker, whose
// choice is then valued; one without its list says "Listino non presente" on
// leaving the field and as the focus enters "&CONFERMA", which sends it back:
// nothing is valued. The button beside the field opens the picker too.
TEST_F(ValoreMagazzino, APriceListMissingIsRefusedAndTheCategoryPickerOffered)
{
    seminaVendite();
    {
        SCOPED_TRACE("a category without its list");
        MessageScript messaggi;
        messaggi.allowUnscripted();
        usa<TFPROD_VALORE_MAGAZZINO>(
            VALORE_VENDITE,
            [](TFPROD_VALORE_MAGAZZINO& f) {
                f.TIPADE->setFocus();
                typeKeys(f, QStringLiteral("pub"));
                f.BCONF->setFocus();
                EXPECT_EQ(f.TIPADE->text(), QStringLiteral("PUB"));
                EXPECT_EQ(focusedControl(f), QStringLiteral("TIPADE"));
                EXPECT_FALSE(f.elenco());
            },
            0, [](DialogScript& forms) { forms.then<TFLISTVIEW>(pickRecord(-1)); });
        ASSERT_EQ(messaggi.requests().size(), 2u);
        for (const ui::MessageRequest& m : messaggi.requests())
            EXPECT_EQ(m.text, QStringLiteral("Listino non presente"));
        EXPECT_FALSE(files::fileExists(PERCORSO_VALORI_CSV()));
    }
    {
        SCOPED_TRACE("a category that is not there, then the one picked");
        MessageScript messaggi;
        usa<TFPROD_VALORE_MAGAZZINO>(
            VALORE_VENDITE, [](TFPROD_VALORE_MAGAZZINO& f) { confermaVendite(f, QStringLiteral("BIRRERIE")); }, 1,
            [](DialogScript& forms) { forms.then<TFLISTVIEW>(pickRecord(1)); });
        EXPECT_TRUE(messaggi.requests().empty());
        EXPECT_EQ(anteprime, 1);
        EXPECT_EQ(csvRows(PERCORSO_VALORI_CSV()).size(), 6);
    }
    {
        SCOPED_TRACE("the button beside the field");
        usa<TFPROD_VALORE_MAGAZZINO>(
            VALORE_VENDITE,
            [](TFPROD_VALORE_MAGAZZINO& f) {
                click(f.BTIPADE);
                EXPECT_EQ(f.TIPADE->text(), QStringLiteral("PUB"));
            },
            0, [](DialogScript& forms) { forms.then<TFLISTVIEW>(pickRecord(2)); });
    }
}

// The purchase valuation of this year's lots, each priced as the registers of
// this year and the five before give it; the CSV has neither the lot nor the
// mark " (*)" of a price taken from another lot or from the average cost; the
// negative lot bought prints "Non Trovato" and adds nothing.
TEST_F(ValoreMagazzino, EachLotIsPricedByThePurchaseLineThatBroughtItIn)
{
    const int anno = QDate::currentDate().year();
    seminaAcquisti(anno);
    std::optional<ElencoStock> elenco;
    usa<TFPROD_VALORE_MAG_ACQUISTI>(VALORE_ACQUISTI, [&](TFPROD_VALORE_MAG_ACQUISTI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Stampa i valori dei prodotti nel magazzino acquisti"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("RTIPO"));
        EXPECT_EQ(f.RTIPO->itemIndex(), TIPO_VALORE_ACQUISTI::TUTTI);
        EXPECT_FALSE(f.BAPRI->isVisible());
        confermaAcquisti(f);
        EXPECT_TRUE(f.BAPRI->isVisible());
        elenco = f.elenco();
    });
    EXPECT_EQ(anteprime, 1);
    QList<QByteArray> intestazione;
    const QList<QByteArray> righe = csvRows(PERCORSO_VALORE_ACQUISTI_CSV(), &intestazione);
    EXPECT_EQ(intestazione, (QList<QByteArray>{"Codice;Descrizione;U.M.;Giacenza;Valore;", ";;;;;;;;;;"}));
    EXPECT_EQ(righe, (QList<QByteArray>{
                         "CARAMELLO;MALTO CARAMELLO;KG;-4,00000;0,00;",  // bought at 1,50, negative: at the fallback, 0
                         "FRUMENTO;FRUMENTO;KG;10,00000;40,00;",         // found last year, after F1's fallback
                         "LIEVITO;LIEVITO SECCO;KG;2,00000;6,00;",       // ACQ_CARALT before ACQ_CARDDT
                         "LUPPOLO;LUPPOLO SAAZ;KG;5,00000;3,60;",        // the last line of the first document
                         "MALTO;MALTO PILS;KG;100,00000;80,00;",         // this year's register first
                         "ORZO;ORZO;KG;10,00000;11,00;",                 // another lot of the article
                         "SALE;SALE;KG;3,00000;0,00;",                   // never bought, no average cost
                         "SPEZIE;SPEZIE;KG;2,00000;8,00;",               // the line at price 0 is no purchase
                         "TAPPI;TAPPI A CORONA;PZ;1000,00000;10,00;",
                         "ZUCCHERO;ZUCCHERO;KG;5,00000;10,00;",          // the average cost
                     }));

    ASSERT_TRUE(elenco);
    EXPECT_EQ(elenco->titolo, QStringLiteral("Valori del magazzino acquisti alla data: ") + oggiValori());
    QStringList stampate;
    for (const QStringList& r : elenco->righe)
        stampate << r.value(1) + QStringLiteral(" = ") + r.value(4);
    EXPECT_EQ(stampate, (QStringList{"(C1) MALTO CARAMELLO = Non Trovato", "(F2) FRUMENTO = 40,00",
                                     "(L2) LIEVITO SECCO = 6,00", "(H1) LUPPOLO SAAZ = 3,60", "(L1) MALTO PILS = 80,00",
                                     "(L5) ORZO = 11,00 (*)", "(S9) SALE = Non Trovato", "(S1) SPEZIE = 8,00 (*)",
                                     "(T1) TAPPI A CORONA = 10,00", "(Z1) ZUCCHERO = 10,00 (*)"}));
    EXPECT_EQ(elenco->totali[4], QStringLiteral("168,60"));
    expectTotaliDelCsv(*elenco, righe);
    ASSERT_TRUE(elenco->nota);
    EXPECT_EQ(elenco->nota->testo,
              QStringLiteral("(*) L'importo è stato calcolato sul prezzo unitario di un lotto diverso"));

    // the work file: the lot's price, the fallback (after the lot was found, the
    // next line of the code in its document) and the value
    const auto riepilogo = files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")));
    ASSERT_EQ(riepilogo.size(), 10u);
    QStringList prezzi;
    for (const REC_ARTICOLO& r : riepilogo)
        prezzi << QStringLiteral("%1 %2 %3 %4")
                      .arg(r.CODICE.text().trimmed())
                      .arg(r.DATA)
                      .arg(r.VALORE1)
                      .arg(r.VALORE2);
    EXPECT_EQ(prezzi, (QStringList{"CARAMELLO 1.5 0 0", "FRUMENTO 4 6 40", "LIEVITO 3 0 6", "LUPPOLO 0.72 0 3.6",
                                   "MALTO 0.8 0 80", "ORZO 0 1.1 11", "SALE 0 0 0", "SPEZIE 0 4 8", "TAPPI 0.01 0 10",
                                   "ZUCCHERO 0 2 10"}));
}

// The options of RTIPO: the raw materials, the packaging materials, both.
TEST_F(ValoreMagazzino, ThePurchaseOptionsTakeRawOrPackagingMaterials)
{
    seminaAcquisti(QDate::currentDate().year());
    const struct {
        int tipo;
        int righe;
    } casi[] = {{TIPO_VALORE_ACQUISTI::MATERIE_PRIME, 9}, {TIPO_VALORE_ACQUISTI::CONFEZIONAMENTO, 1},
                {TIPO_VALORE_ACQUISTI::TUTTI, 10}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tipo);
        usa<TFPROD_VALORE_MAG_ACQUISTI>(VALORE_ACQUISTI, [&](TFPROD_VALORE_MAG_ACQUISTI& f) {
            chooseOption(*f.RTIPO, c.tipo);
            confermaAcquisti(f);
        });
        const QList<QByteArray> righe = csvRows(PERCORSO_VALORE_ACQUISTI_CSV());
        EXPECT_EQ(righe.size(), c.righe);
        EXPECT_EQ(righe.contains("TAPPI;TAPPI A CORONA;PZ;1000,00000;10,00;"),
                  c.tipo != TIPO_VALORE_ACQUISTI::MATERIE_PRIME);
    }
}

// A year before 2001 has no year folder of the system: the registers of a folder
// named after it are not read, nor the last year's read again in its place; no
// folder is created. A run reads every file once, however many lots it prices.
TEST_F(ValoreMagazzino, AYearWithoutAYearFolderGivesNoPriceAndEachFileIsReadOnce)
{
    using test_acquisti::fattura;
    using test_acquisti::rigaAcquisto;
    scriviCodifiche({{1, "MALTO", 0, costoMedio(9)}});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{lottoValore(1, "MALTO", "L1", 10, 0, "MALTO"),
                                                  lottoValore(2, "MALTO", "L2", 1, 0, "MALTO"),
                                                  lottoValore(3, "MALTO", "L3", 1, 0, "MALTO")});
    test_acquisti::scriviRegistro(2001, 13, {{fattura(1, 2001), {rigaAcquisto(1, "MALTO", "L7", 0.90)}}});
    test_acquisti::scriviRegistro(2000, 13, {{fattura(1, 2000), {rigaAcquisto(1, "MALTO", "L1", 0.50)}}});
    const StatoDati prima = statoDati(cartella.path());

    files::resetIoStats();
    const std::vector<REC_ARTICOLO> righe = dati::RIGHE_VALORE_ACQUISTI(TIPO_VALORE_ACQUISTI::TUTTI, 2003);
    expectOgniFileLettoUnaVolta();
    for (const auto& [percorso, letture] : files::ioStats().readsPerFile)
        EXPECT_FALSE(percorso.contains(QStringLiteral("/2000/"))) << percorso.toStdString();
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].DATA, 0) << "L1 was bought only in a folder of no managed year";
    EXPECT_EQ(righe[0].VALORE1, 0.90);
    EXPECT_EQ(righe[0].VALORE2, 9);
    EXPECT_EQ(statoDati(cartella.path()), prima);
}

// Every valuation only reads, each file once: the data files and folders stay
// as they were, also the year folders of the years searched that have none.
TEST_F(ValoreMagazzino, AValuationReadsEachFileOnceAndLeavesTheDataFolderAsItWas)
{
    seminaVendite();
    seminaAcquisti(QDate::currentDate().year());
    const StatoDati prima = statoDati(cartella.path());
    for (const int azione : {VALORE_VENDITE, VALORE_DEPOSITO, VALORE_TUTTI}) {
        SCOPED_TRACE(azione);
        usa<TFPROD_VALORE_MAGAZZINO>(azione, [](TFPROD_VALORE_MAGAZZINO& f) {
            files::resetIoStats();
            confermaVendite(f, QStringLiteral("BAR"), TIPO_VALORE_VENDITE::FUSTI);
            expectOgniFileLettoUnaVolta();
        });
        EXPECT_EQ(statoDati(cartella.path()), prima);
    }
    usa<TFPROD_VALORE_MAG_ACQUISTI>(VALORE_ACQUISTI, [](TFPROD_VALORE_MAG_ACQUISTI& f) {
        files::resetIoStats();
        confermaAcquisti(f);
        expectOgniFileLettoUnaVolta();
    });
    EXPECT_EQ(statoDati(cartella.path()), prima);
    EXPECT_EQ(anteprime, 4);
}

// "apri il file" opens the CSV and gives the focus back to the first field.
TEST_F(ValoreMagazzino, OpenTheFileOpensTheCsvOfEachValuation)
{
    seminaVendite();
    seminaAcquisti(QDate::currentDate().year());
    QStringList aperti;
    const auto apri = shell::setOpenHook([&](const QString& percorso) {
        aperti << percorso;
        return true;
    });
    usa<TFPROD_VALORE_MAGAZZINO>(VALORE_VENDITE, [](TFPROD_VALORE_MAGAZZINO& f) {
        confermaVendite(f, QStringLiteral("BAR"));
        click(f.BAPRI);
        EXPECT_EQ(focusedControl(f), QStringLiteral("TIPADE"));
    });
    usa<TFPROD_VALORE_MAG_ACQUISTI>(VALORE_ACQUISTI, [](TFPROD_VALORE_MAG_ACQUISTI& f) {
        confermaAcquisti(f);
        click(f.BAPRI);
        EXPECT_EQ(focusedControl(f), QStringLiteral("RTIPO"));
    });
    shell::setOpenHook(apri);
    EXPECT_EQ(aperti, (QStringList{PERCORSO_VALORI_CSV(), PERCORSO_VALORE_ACQUISTI_CSV()}));
}

// The texts of a page: "<y> <text>" of every text item, and the rows' baselines.
struct PaginaValori {
    QList<double> righe; // the baselines of the codes
    QStringList testi;
    double fondo = 0; // the lowest baseline
};

std::vector<PaginaValori> pagine(const report::ReportDocument& stampa)
{
    std::vector<PaginaValori> out(std::size_t(stampa.pageCount()));
    for (const QString& voce : dumpReport(stampa).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList c = voce.split(QLatin1Char(' '));
        if (c.value(1) != QStringLiteral("T"))
            continue;
        PaginaValori& p = out[std::size_t(c[0].toInt() - 1)];
        const double y = c[3].toDouble();
        const QString testo = voce.section(QLatin1Char(' '), 7);
        p.testi << testo;
        p.fondo = std::max(p.fondo, y);
        if (testo.startsWith(QStringLiteral("COD")))
            p.righe << y;
    }
    return out;
}

// The list of n rows of one unit each, valued 1,00, with a note, and its pages.
report::ReportDocument elencoDiRighe(int n)
{
    FileCsv csv;
    ValutazioneStock valutazione(csv, QStringLiteral("TITOLO"), QStringLiteral("(lotto) Descrizione"),
                                 QStringLiteral("Valore acq."));
    for (int i = 0; i < n; ++i)
        valutazione.aggiungi(lottoValore(i, qPrintable(QStringLiteral("COD%1").arg(i)), "L", 1, 0, "D"),
                             QStringLiteral("(L) D"), {1, QStringLiteral("1,00"), true});
    StampaElencoStock job(valutazione.chiudi(QStringLiteral("NOTA")));
    return report::render(job);
}

// The list's pages: the rows go down to 2 line heights above the page's end,
// the title and the column titles on every page; the totals line and the note
// under it are never drawn off the page: when the last page of rows has no room
// for them, they go on a page of their own.
TEST_F(ValoreMagazzino, TheRowsFillThePageToTwoLinesAboveItsEndAndTheTotalsStayOnAPage)
{
    const report::ReportDocument lunga = elencoDiRighe(200);
    const double altezza = lunga.pageSize().height();
    const std::vector<PaginaValori> primePagine = pagine(lunga);
    ASSERT_GE(primePagine.size(), 2u);
    const QList<double>& righe = primePagine[0].righe;
    const double riga = (righe[1] - righe[0]) / 1.3;
    // a full page: its last row starts past the height less 3.3 line heights,
    // none past the height less 2
    EXPECT_GT(righe.back() - riga, altezza - 3.3 * riga - 0.01);
    EXPECT_LE(righe.back() - riga, altezza - 2 * riga + 0.01);

    bool paginaPropria = false;
    const int perPagina = int(righe.size());
    for (int n = perPagina - 4; n <= perPagina + 1; ++n) {
        SCOPED_TRACE(n);
        const std::vector<PaginaValori> p = pagine(elencoDiRighe(n));
        for (const PaginaValori& pagina : p) {
            EXPECT_EQ(pagina.testi.count(QStringLiteral("TITOLO")), 1);
            EXPECT_EQ(pagina.testi.count(QStringLiteral("Valore acq.")), 1);
            EXPECT_LE(pagina.fondo, altezza - 0.2 * riga) << "every text stands on its page";
        }
        const PaginaValori& ultima = p.back();
        EXPECT_TRUE(ultima.testi.contains(QStringLiteral("Giacenza totale:             %1").arg(n)));
        EXPECT_TRUE(ultima.testi.contains(QStringLiteral("%1,00").arg(n)));
        EXPECT_TRUE(ultima.testi.contains(QStringLiteral("NOTA")));
        paginaPropria = paginaPropria || ultima.righe.isEmpty();
    }
    EXPECT_TRUE(paginaPropria) << "some count leaves no room for the totals on the last page of rows";
}

} // namespace test_valore_magazzino
