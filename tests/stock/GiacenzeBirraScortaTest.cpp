// The beer stock and the products below their minimum stock, from their menu
// roads over small archives: the rows of each format with their litres and
// hectolitre-degrees, the packs through their compositions, the minimum against
// the stock of the main warehouse and of the deposits ticked, the CSV files byte
// for byte, the printouts and their totals, and the data folder left as it was.

#include "stock/UFORMS_STOCK.h"
#include "stock/UPROD_GIACENZE_BIRRA.h"
#include "stock/UPROD_SOTTO_SCORTA.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/RadioGroup.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <map>
#include <vector>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_giacenze_birra_scorta {

constexpr int AZIONE_BIRRA = 76;        // "Deposito fiscale > Giacenza Birra in magazzino"
constexpr int AZIONE_SOTTO_SCORTA = 290; // "Situazioni > Ricerca i prodotti sotto scorta"

// Beer in bottles and in a keg, a glass, and packs: six blondes with a glass and
// a keg counted -1 times, a mix of two beers of their own Plato (and a component
// that is no article), one without a composition. The main warehouse holds two
// lots of one blonde, a glass, a beer and a pack no article has, a lot at
// 0,00001 and a negative one; a deposit holds beer that this list never counts.
const char* const ARCHIVIO_BIRRA = R"(
file DATI_GEN/CODIFICHE.TAB REC_ARTICOLO
ID=4 CODICE=BICCHIERE TIPO_ARTICOLO=1 DESCRIZIONE="BICCHIERE DA PINTA"
ID=1 CODICE=BIONDA-33 TIPO_ARTICOLO=5 DESCRIZIONE="BIONDA 33 CL"
ID=3 CODICE=CONF-6 TIPO_ARTICOLO=6 DESCRIZIONE="6 BIONDE 33 CL E BICCHIERE"
ID=5 CODICE=CONF-MISTA TIPO_ARTICOLO=6 DESCRIZIONE="2 BIONDE E 1 ROSSA"
ID=6 CODICE=CONF-SENZA TIPO_ARTICOLO=6 DESCRIZIONE="CONFEZIONE SENZA COMPOSIZIONE"
ID=2 CODICE=FUSTO-20 TIPO_ARTICOLO=5 DESCRIZIONE="BIONDA IN FUSTO 20 L"
ID=7 CODICE=NERA-100 TIPO_ARTICOLO=5 DESCRIZIONE="NERA 1 L"
ID=8 CODICE=ROSSA-50 TIPO_ARTICOLO=5 DESCRIZIONE="ROSSA 50 CL"

file DATI_GEN/1DSC.CDF REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 VOLUME=0.33 GRADO_PLATO=12 TIPO_CONTENITORE=0
file DATI_GEN/2DSC.CDF REC_DETTAGLIO
ID=1 CODICE=FUSTO-20 VOLUME=20 GRADO_PLATO=14 TIPO_CONTENITORE=1
file DATI_GEN/4DSC.CDF REC_DETTAGLIO
ID=1 CODICE=BICCHIERE VOLUME=0.5 GRADO_PLATO=10
file DATI_GEN/7DSC.CDF REC_DETTAGLIO
ID=1 CODICE=NERA-100 VOLUME=1 GRADO_PLATO=18 TIPO_CONTENITORE=0
file DATI_GEN/8DSC.CDF REC_DETTAGLIO
ID=1 CODICE=ROSSA-50 VOLUME=0.5 GRADO_PLATO=16 TIPO_CONTENITORE=0

file DATI_GEN/3KIT.CDF REC_ARTICOLO
ID=1 CODICE=BIONDA-33 TIPO_ARTICOLO=5 QUANTITA=6
ID=2 CODICE=BICCHIERE TIPO_ARTICOLO=1 QUANTITA=1
ID=3 CODICE=FUSTO-20 TIPO_ARTICOLO=5 QUANTITA=-1
file DATI_GEN/5KIT.CDF REC_ARTICOLO
ID=1 CODICE=BIONDA-33 TIPO_ARTICOLO=5 QUANTITA=2
ID=2 CODICE=ROSSA-50 TIPO_ARTICOLO=5 QUANTITA=1
ID=3 CODICE=GHOST TIPO_ARTICOLO=5 QUANTITA=1

file MAGAZZINO/GIACENZE.DAT REC_ARTICOLO
ID=1 CODICE=BICCHIERE LOTTO=V1 QUANTITA=50 TIPO_ARTICOLO=1 DESCRIZIONE="BICCHIERE DA PINTA"
ID=2 CODICE=BIONDA-33 LOTTO=B1 QUANTITA=100 TIPO_ARTICOLO=5 DESCRIZIONE="BIONDA 33 CL"
ID=3 CODICE=BIONDA-33 LOTTO=B2 QUANTITA=20 TIPO_ARTICOLO=5 DESCRIZIONE="BIONDA 33 CL NUOVA ETICHETTA"
ID=4 CODICE=CONF-6 LOTTO=C1 QUANTITA=10 TIPO_ARTICOLO=6 DESCRIZIONE="6 BIONDE 33 CL E BICCHIERE"
ID=5 CODICE=CONF-MISTA LOTTO=M1 QUANTITA=5 TIPO_ARTICOLO=6 DESCRIZIONE="2 BIONDE E 1 ROSSA"
ID=6 CODICE=CONF-SENZA LOTTO=S1 QUANTITA=2 TIPO_ARTICOLO=6 DESCRIZIONE="CONFEZIONE SENZA COMPOSIZIONE"
ID=7 CODICE=FUSTO-20 LOTTO=F1 QUANTITA=3 TIPO_ARTICOLO=5 DESCRIZIONE="BIONDA IN FUSTO 20 L"
ID=8 CODICE=GHOST LOTTO=G1 QUANTITA=7 TIPO_ARTICOLO=5 DESCRIZIONE="BIRRA SCONOSCIUTA"
ID=9 CODICE=NERA-100 LOTTO=N1 QUANTITA=0.00001 TIPO_ARTICOLO=5 DESCRIZIONE="NERA 1 L"
ID=10 CODICE=PACK-IGNOTO LOTTO=P1 QUANTITA=1 TIPO_ARTICOLO=6 DESCRIZIONE="CONFEZIONE SCONOSCIUTA"
ID=11 CODICE=ROSSA-50 LOTTO=R1 QUANTITA=-4 TIPO_ARTICOLO=5 DESCRIZIONE="ROSSA 50 CL"

file MAGAZZINO/GIACENZE_10000.DAT REC_ARTICOLO
ID=1 CODICE=BIONDA-33 LOTTO=B1 QUANTITA=999 TIPO_ARTICOLO=5 DESCRIZIONE="BIONDA 33 CL"
)";

// Each article's minimum and the stock that meets it. MALTO (100) holds
// 99,9999995, within the margin; LUPPOLO (100) holds 99,99, and 0,01 more in
// the user deposit; LIEVITO (50) has no lot; TAPPI's minimum is below the
// threshold; BIONDA-33 (30) holds 10 here and more in every other deposit;
// CAPSULE (10) holds an expired lot of 20 and a negative one of -15. SENZA-RIGA
// has no default line, RIGA-VUOTA an empty one.
const char* const ARCHIVIO_SCORTA = R"(
file DATI_GEN/CODIFICHE.TAB REC_ARTICOLO
ID=1 CODICE=MALTO TIPO_ARTICOLO=0 DESCRIZIONE="MALTO PILS"
ID=2 CODICE=LUPPOLO TIPO_ARTICOLO=0 DESCRIZIONE="LUPPOLO CASCADE"
ID=3 CODICE=LIEVITO TIPO_ARTICOLO=0 DESCRIZIONE="LIEVITO US05"
ID=4 CODICE=TAPPI TIPO_ARTICOLO=1 DESCRIZIONE="TAPPI A CORONA"
ID=5 CODICE=BIONDA-33 TIPO_ARTICOLO=5 DESCRIZIONE="BIONDA 33 CL"
ID=6 CODICE=SENZA-RIGA TIPO_ARTICOLO=2 DESCRIZIONE="SENZA RIGA DESCRITTIVA"
ID=7 CODICE=RIGA-VUOTA TIPO_ARTICOLO=2 DESCRIZIONE="RIGA DESCRITTIVA VUOTA"
ID=8 CODICE=CAPSULE TIPO_ARTICOLO=1 DESCRIZIONE="CAPSULE ROSSE"

file DATI_GEN/1DSC.CDF REC_DETTAGLIO
ID=1 CODICE=MALTO SCORTA_MINIMA=100
file DATI_GEN/2DSC.CDF REC_DETTAGLIO
ID=1 CODICE=LUPPOLO SCORTA_MINIMA=100
file DATI_GEN/3DSC.CDF REC_DETTAGLIO
ID=1 CODICE=LIEVITO SCORTA_MINIMA=50
file DATI_GEN/4DSC.CDF REC_DETTAGLIO
ID=1 CODICE=TAPPI SCORTA_MINIMA=0.00000005
file DATI_GEN/5DSC.CDF REC_DETTAGLIO
ID=1 CODICE=BIONDA-33 SCORTA_MINIMA=30
file DATI_GEN/7DSC.CDF REC_DETTAGLIO
file DATI_GEN/8DSC.CDF REC_DETTAGLIO
ID=1 CODICE=CAPSULE SCORTA_MINIMA=10

file MAGAZZINO/GIACENZE.DAT REC_ARTICOLO
ID=1 CODICE=BIONDA-33 LOTTO=B1 QUANTITA=10 TIPO_ARTICOLO=5
ID=2 CODICE=CAPSULE LOTTO=C1 QUANTITA=20 SCADENZA=01/01/2020 TIPO_ARTICOLO=1
ID=3 CODICE=CAPSULE LOTTO=C2 QUANTITA=-15 TIPO_ARTICOLO=1
ID=4 CODICE=IGNOTO LOTTO=I1 QUANTITA=5 TIPO_ARTICOLO=2
ID=5 CODICE=LUPPOLO LOTTO=L1 QUANTITA=99.99 TIPO_ARTICOLO=0
ID=6 CODICE=MALTO LOTTO=M1 QUANTITA=60 TIPO_ARTICOLO=0
ID=7 CODICE=MALTO LOTTO=M2 QUANTITA=39.9999995 TIPO_ARTICOLO=0
ID=8 CODICE=TAPPI LOTTO=T1 QUANTITA=0 TIPO_ARTICOLO=1

file DATI_GEN/MAGAZZINI.TAB REC_DITTA
ID=1 RAGSOC="DEPOSITO NORD" LOCALI=ASTI INTER1=1
file MAGAZZINO/GIACENZE_1.DAT REC_ARTICOLO
ID=1 CODICE=LUPPOLO LOTTO=L1 QUANTITA=0.01 TIPO_ARTICOLO=0
file MAGAZZINO/GIACENZE_10000.DAT REC_ARTICOLO
ID=1 CODICE=BIONDA-33 LOTTO=B1 QUANTITA=15 TIPO_ARTICOLO=5
file MAGAZZINO/GIACENZE_20000.DAT REC_ARTICOLO
ID=1 CODICE=BIONDA-33 LOTTO=B1 QUANTITA=10 TIPO_ARTICOLO=5
file MAGAZZINO/GIACENZE_30000.DAT REC_ARTICOLO
ID=1 CODICE=BIONDA-33 LOTTO=B1 QUANTITA=5 TIPO_ARTICOLO=5
)";

// The first two lines of the CSV files, as the lists write them.
const QByteArray TESTA_BIRRA = "Cod.Prodotto;Descrizione;Quantit\xe0;Litri; Ettogradi\r\n ;;;;;;;;;;\r\n";
const QByteArray TESTA_SCORTA = "Cod.Prodotto;Descrizione;Sotto Scorta;Giacenza;\r\n ;;;;;;;;;;\r\n";

const QString OGGI_TESTO = QStringLiteral("dd/MM/yyyy");

class GiacenzeBirraScorta : public testing::Test {
protected:
    explicit GiacenzeBirraScorta(const char* archivio)
    {
        REGISTRA_FORMS_STOCK();
        scriviArchivio(archivio);
    }
    void TearDown() override { ui::destroyForms(); }

    void scriviArchivio(const char* archivio) const
    {
        const QString descrizione = FILE_TEMP(QStringLiteral("archivio.txt"));
        writeBytesFile(descrizione, QByteArray(archivio));
        writeRecordFiles(descrizione, cartella.path());
    }

    // Every data file with its bytes, the temporary folder's work files aside.
    std::map<QString, QByteArray> datiPermanenti() const { return dataFiles(cartella.path()); }

    // The user opens the form of the menu action, does what `utente` says, and
    // leaves it; each preview opened meanwhile is counted and closed.
    template <class F>
    void usa(int azione, const std::function<void(F&)>& utente)
    {
        useFromMenu<F>(forms, azione, utente);
    }

    // A confirmation, its preview expected and closed; the list it printed.
    ElencoStock conferma(TFELENCO_STOCK& f)
    {
        closePreviews(forms, 1, &anteprime);
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_TRUE(f.elenco());
        return f.elenco().value_or(ElencoStock{});
    }

    TempFolder cartella;
    DialogScript forms;
    int anteprime = 0;
};

// ---------------------------------------------------------------- the beer stock

class GiacenzeBirra : public GiacenzeBirraScorta {
protected:
    GiacenzeBirra()
        : GiacenzeBirraScorta(ARCHIVIO_BIRRA)
    {
    }

    // The list of a format, with the lots at zero or not.
    ElencoStock elenca(int formato, bool zero)
    {
        ElencoStock elenco;
        usa<TFPROD_GIACENZE_BIRRA>(AZIONE_BIRRA, [&](TFPROD_GIACENZE_BIRRA& f) {
            chooseOption(*f.TIPART, formato);
            if (f.CZERO->isChecked() != zero)
                tick(*f.CZERO);
            elenco = conferma(f);
        });
        return elenco;
    }

    static QList<QByteArray> righeCsv() { return csvRows(FILE_TEMP(QStringLiteral("GIACENZE.CSV"))); }
};

// The rows of the whole archive, one a code in the order of its first lot.
const QByteArray BIONDA = "BIONDA-33;BIONDA 33 CL NUOVA ETICHETTA;120,00000;39,60000;4,75200;";
const QByteArray CONF_6 = "CONF-6;6 BIONDE 33 CL E BICCHIERE;10,00000;19,80000;2,37600;";
const QByteArray CONF_MISTA = "CONF-MISTA;2 BIONDE E 1 ROSSA;5,00000;5,80000;0,79600;";
const QByteArray CONF_SENZA = "CONF-SENZA;CONFEZIONE SENZA COMPOSIZIONE;2,00000;0,00000;0,00000;";
const QByteArray FUSTO = "FUSTO-20;BIONDA IN FUSTO 20 L;3,00000;60,00000;8,40000;";
const QByteArray NERA = "NERA-100;NERA 1 L;0,00001;0,00001;0,00000;";
const QByteArray IGNOTO = "PACK-IGNOTO;CONFEZIONE SCONOSCIUTA;1,00000;0,00000;0,00000;";
const QByteArray ROSSA = "ROSSA-50;ROSSA 50 CL;-4,00000;-2,00000;-0,32000;";

TEST_F(GiacenzeBirra, TheMenuOpensTheFormOnEveryFormatWithItsCaption)
{
    usa<TFPROD_GIACENZE_BIRRA>(AZIONE_BIRRA, [&](TFPROD_GIACENZE_BIRRA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Giacenze di Birra nel magazzino"));
        EXPECT_EQ(f.TIPART->itemIndex(), FORMATO_BIRRA::TUTTI);
        EXPECT_EQ(f.TIPART->button(FORMATO_BIRRA::TUTTI)->text(), QStringLiteral("TUTTI i formati"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("TIPART"));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ")
                                       + files::joinPath(CARTELLA_TEMP, QStringLiteral("GIACENZE.CSV")));
        EXPECT_FALSE(f.BAPRI->isVisible());
        conferma(f);
        EXPECT_TRUE(f.BAPRI->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("TIPART"));
    });
    EXPECT_EQ(anteprime, 1);
}

// Bottles and other containers by the article's container, packs alone, or
// all; a lot at 0,00001 only with the lots at zero, a negative one always.
TEST_F(GiacenzeBirra, EachFormatListsItsCodesWithTheirLitresAndHectolitreDegrees)
{
    struct Caso {
        const char* nome;
        int formato;
        bool zero;
        QList<QByteArray> righe;
    };
    const std::vector<Caso> casi = {
        {"all", FORMATO_BIRRA::TUTTI, false, {BIONDA, CONF_6, CONF_MISTA, CONF_SENZA, FUSTO, IGNOTO, ROSSA}},
        {"all with zero", FORMATO_BIRRA::TUTTI, true,
         {BIONDA, CONF_6, CONF_MISTA, CONF_SENZA, FUSTO, NERA, IGNOTO, ROSSA}},
        {"bottles", FORMATO_BIRRA::BOTTIGLIE, false, {BIONDA, ROSSA}},
        {"bottles with zero", FORMATO_BIRRA::BOTTIGLIE, true, {BIONDA, NERA, ROSSA}},
        {"other containers", FORMATO_BIRRA::ALTRI_RECIPIENTI, true, {FUSTO}},
        {"packs", FORMATO_BIRRA::CONFEZIONI, true, {CONF_6, CONF_MISTA, CONF_SENZA, IGNOTO}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        elenca(c.formato, c.zero);
        EXPECT_EQ(readBytes(FILE_TEMP(QStringLiteral("GIACENZE.CSV"))).left(TESTA_BIRRA.size()), TESTA_BIRRA);
        EXPECT_EQ(righeCsv(), c.righe);
    }
}

// 10 packs of 6 bottles of 0,33 l at 12 degrees Plato: 19,8 litres and 2,376
// hectolitre-degrees, the glass of the pack adding nothing; lots of 100 and 20
// of one beer make one row of 120; the totals are those of the rows.
TEST_F(GiacenzeBirra, APackCountsTheLitresOfItsBeerAndOneCodeMakesOneRow)
{
    const ElencoStock elenco = elenca(FORMATO_BIRRA::TUTTI, false);
    ASSERT_EQ(elenco.righe.size(), 7u);
    EXPECT_EQ(elenco.righe[0], (QStringList{QStringLiteral("BIONDA-33"), QStringLiteral("BIONDA 33 CL NUOVA ETICHETTA"),
                                            QStringLiteral("120"), QStringLiteral("39,6"), QStringLiteral("4,752")}));
    EXPECT_EQ(elenco.righe[1], (QStringList{QStringLiteral("CONF-6"), QStringLiteral("6 BIONDE 33 CL E BICCHIERE"),
                                            QStringLiteral("10"), QStringLiteral("19,8"), QStringLiteral("2,376")}));
    EXPECT_EQ(elenco.totali, (QStringList{QString(), QString(), QStringLiteral("137"), QStringLiteral("123,2"),
                                          QStringLiteral("16,004")}));

    // the summary: a row a code, the fields of its last lot, litres and degrees
    const auto riepilogo = files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")));
    ASSERT_EQ(riepilogo.size(), 7u);
    EXPECT_EQ(riepilogo[0].LOTTO.text().trimmed(), QStringLiteral("B2"));
    EXPECT_EQ(riepilogo[0].ID, 3);
    EXPECT_DOUBLE_EQ(riepilogo[0].QUANTITA, 120);
    EXPECT_DOUBLE_EQ(riepilogo[0].DATA, 39.6);
    EXPECT_DOUBLE_EQ(riepilogo[0].VALORE1, 4.752);
    EXPECT_DOUBLE_EQ(riepilogo[2].VALORE1, 0.796) << "each beer of a pack at its own Plato";
}

// The totals add the numbers as the rows show them: two rows of 0,333334
// litres each show 0,33333, and the total shows their sum, 0,66666.
TEST_F(GiacenzeBirra, TheTotalsAreTheSumsOfTheCsvRows)
{
    const auto sommeCsv = [] {
        double somme[3] = {0, 0, 0};
        for (const QByteArray& riga : righeCsv()) {
            const QList<QByteArray> campi = riga.split(';');
            for (int i = 0; i < 3; ++i)
                somme[i] += numeri::TESTO_A_REALE(QString::fromLatin1(campi.value(2 + i)), 5);
        }
        return QStringList{QString(), QString(), numeri::FORMATTA_NUMERO(0, 0, somme[0]),
                           numeri::FORMATTA_NUMERO(0, 0, somme[1]), numeri::FORMATTA_NUMERO(0, 0, somme[2])};
    };
    const QStringList totali = elenca(FORMATO_BIRRA::TUTTI, true).totali;
    EXPECT_EQ(totali, sommeCsv());

    scriviArchivio(R"(
file DATI_GEN/CODIFICHE.TAB REC_ARTICOLO
ID=1 CODICE=A TIPO_ARTICOLO=5
ID=2 CODICE=B TIPO_ARTICOLO=5
file DATI_GEN/1DSC.CDF REC_DETTAGLIO
ID=1 VOLUME=0.333334 GRADO_PLATO=10
file DATI_GEN/2DSC.CDF REC_DETTAGLIO
ID=1 VOLUME=0.333334 GRADO_PLATO=10
file MAGAZZINO/GIACENZE.DAT REC_ARTICOLO
ID=1 CODICE=A LOTTO=1 QUANTITA=1 TIPO_ARTICOLO=5
ID=2 CODICE=B LOTTO=1 QUANTITA=1 TIPO_ARTICOLO=5
)");
    const ElencoStock elenco = elenca(FORMATO_BIRRA::TUTTI, false);
    EXPECT_EQ(righeCsv(), (QList<QByteArray>{"A;;1,00000;0,33333;0,03333;", "B;;1,00000;0,33333;0,03333;"}));
    EXPECT_EQ(elenco.totali, sommeCsv());
    EXPECT_EQ(elenco.totali.value(3), QStringLiteral("0,66666"));
}

TEST_F(GiacenzeBirra, ThePrintoutDrawsItsTitleColumnsRowsAndTotal)
{
    report::ReportDocument stampa;
    usa<TFPROD_GIACENZE_BIRRA>(AZIONE_BIRRA, [&](TFPROD_GIACENZE_BIRRA& f) {
        conferma(f);
        ASSERT_TRUE(f.elenco());
        StampaElencoStock job(*f.elenco());
        stampa = report::render(job);
    });
    EXPECT_EQ(stampa.pageCount(), 1);
    const QString dump = dumpReport(stampa);
    for (const QString& testo :
         {QStringLiteral(" C 8 - Giacenze Birra al ") + QDate::currentDate().toString(OGGI_TESTO),
          QStringLiteral("8 B Codice\n"), QStringLiteral("8 B Descrizione\n"), QStringLiteral("8 B Quantità\n"),
          QStringLiteral("8 B Litri\n"), QStringLiteral("8 B Ettogradi\n"), QStringLiteral(" C 8 - CONF-6\n"),
          QStringLiteral(" R 8 - 2,376\n"), QStringLiteral(" C 8 - TOTALE\n"), QStringLiteral(" R 8 - 16,004\n")})
        EXPECT_TRUE(dump.contains(testo)) << testo.toStdString();
}

// A second click while the list is in the preview makes no second list.
TEST_F(GiacenzeBirra, AClickWhileTheListIsShownIsIgnored)
{
    usa<TFPROD_GIACENZE_BIRRA>(AZIONE_BIRRA, [&](TFPROD_GIACENZE_BIRRA& f) {
        forms.then<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            ++anteprime;
            click(f.BCONF);
            d.reject();
        });
        f.BCONF->setFocus();
        click(f.BCONF);
        conferma(f);
    });
    EXPECT_EQ(anteprime, 2);
}

TEST_F(GiacenzeBirra, ARunLeavesTheDataFolderAsItWas)
{
    const auto prima = datiPermanenti();
    elenca(FORMATO_BIRRA::TUTTI, true);
    elenca(FORMATO_BIRRA::CONFEZIONI, false);
    EXPECT_EQ(datiPermanenti(), prima);
}

// Without the article file no beer unit is known and a pack counts no litres;
// the list reads the missing file as empty and does not create it.
TEST_F(GiacenzeBirra, WithoutTheArticleFileOnlyThePacksAreListedAndNoFileIsCreated)
{
    ASSERT_TRUE(QFile::remove(FILE_CODIFICHE()));
    const auto prima = datiPermanenti();
    elenca(FORMATO_BIRRA::TUTTI, false);
    EXPECT_EQ(righeCsv(), (QList<QByteArray>{"CONF-6;6 BIONDE 33 CL E BICCHIERE;10,00000;0,00000;0,00000;",
                                             "CONF-MISTA;2 BIONDE E 1 ROSSA;5,00000;0,00000;0,00000;", CONF_SENZA,
                                             IGNOTO}));
    EXPECT_EQ(datiPermanenti(), prima);
    EXPECT_FALSE(files::fileExists(FILE_CODIFICHE()));
}

// ---------------------------------------------------------------- below minimum stock

class SottoScorta : public GiacenzeBirraScorta {
protected:
    SottoScorta()
        : GiacenzeBirraScorta(ARCHIVIO_SCORTA)
    {
    }

    // The list with the deposits of those lines ticked.
    ElencoStock elenca(const std::vector<int>& spunte)
    {
        ElencoStock elenco;
        usa<TFPROD_SOTTO_SCORTA>(AZIONE_SOTTO_SCORTA, [&](TFPROD_SOTTO_SCORTA& f) {
            for (const int riga : spunte)
                tick(*f.ELENCO, riga);
            elenco = conferma(f);
        });
        return elenco;
    }

    static QList<QByteArray> righeCsv() { return csvRows(FILE_TEMP(QStringLiteral("SOTTO_SCORTA.CSV"))); }
};

// The lines of ELENCO.
constexpr int SPACCIO = 0;
constexpr int TENTATA_VENDITA = 1;
constexpr int DEPOSITO_NORD = 2;
constexpr int ORDINI = 3;

const QByteArray LUPPOLO = "LUPPOLO;LUPPOLO CASCADE;100,00000;99,99000;";
const QByteArray LIEVITO = "LIEVITO;LIEVITO US05;50,00000;0,00000;";
const QByteArray CAPSULE = "CAPSULE;CAPSULE ROSSE;10,00000;5,00000;";

TEST_F(SottoScorta, TheFormListsTheDepositsNoneTickedEachTimeItIsShown)
{
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        usa<TFPROD_SOTTO_SCORTA>(AZIONE_SOTTO_SCORTA, [&](TFPROD_SOTTO_SCORTA& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Giacenze SOTTO SCORTA"));
            EXPECT_EQ(f.Label1->text(), QStringLiteral("Oltre il deposito fiscale verranno conteggiate anche "
                                                       "le giacenze dei magazzini:"));
            EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ")
                                           + files::joinPath(CARTELLA_TEMP, QStringLiteral("SOTTO_SCORTA.CSV")));
            ASSERT_EQ(f.ELENCO->count(), 4);
            const QStringList attese = {"SPACCIO AZIENDALE", "TENTATA VENDITA", "DEPOSITO NORD",
                                        "MAGAZZINO ORDINI DA EVADERE"};
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(f.ELENCO->itemText(i), attese[i]);
                EXPECT_FALSE(f.ELENCO->isChecked(i)) << "the ticks of the last showing are lost";
            }
            EXPECT_EQ(files::readRecords<REC_DITTA>(FILE_TEMP(QStringLiteral("MAGAZZINI.TAB"))).size(), 4u);
            EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));
            EXPECT_FALSE(f.BAPRI->isVisible());
            tick(*f.ELENCO, TENTATA_VENDITA);
            tick(*f.ELENCO, ORDINI);
            conferma(f);
            EXPECT_TRUE(f.BAPRI->isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("BCONF"));
        });
    }
    EXPECT_EQ(anteprime, 2);
}

// Minimum 100 and 99,9999995 in stock: not listed; 99,99: listed; 50 with no
// lot: listed at 0. Every lot counts, expired and negative ones too, with those
// of the deposits ticked, each where its code first stands in the master.
TEST_F(SottoScorta, AnArticleIsListedWhenItsStockIsBelowItsMinimum)
{
    struct Caso {
        const char* nome;
        std::vector<int> spunte;
        QList<QByteArray> righe;
    };
    const std::vector<Caso> casi = {
        {"main warehouse", {}, {LUPPOLO, LIEVITO, "BIONDA-33;BIONDA 33 CL;30,00000;10,00000;", CAPSULE}},
        {"van sales", {TENTATA_VENDITA}, {LUPPOLO, LIEVITO, "BIONDA-33;BIONDA 33 CL;30,00000;20,00000;", CAPSULE}},
        {"shop and van sales reach the minimum", {SPACCIO, TENTATA_VENDITA}, {LUPPOLO, LIEVITO, CAPSULE}},
        {"goods set aside", {ORDINI}, {LUPPOLO, LIEVITO, "BIONDA-33;BIONDA 33 CL;30,00000;15,00000;", CAPSULE}},
        {"a user deposit", {DEPOSITO_NORD}, {LIEVITO, "BIONDA-33;BIONDA 33 CL;30,00000;10,00000;", CAPSULE}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        elenca(c.spunte);
        EXPECT_EQ(readBytes(FILE_TEMP(QStringLiteral("SOTTO_SCORTA.CSV"))).left(TESTA_SCORTA.size()), TESTA_SCORTA);
        EXPECT_EQ(righeCsv(), c.righe);
    }
}

TEST_F(SottoScorta, TheCsvHeaderLinesStandAloneWhenNothingIsBelowItsMinimum)
{
    scriviArchivio(R"(
file MAGAZZINO/GIACENZE.DAT REC_ARTICOLO
ID=1 CODICE=BIONDA-33 LOTTO=B1 QUANTITA=30
ID=2 CODICE=CAPSULE LOTTO=C1 QUANTITA=10
ID=3 CODICE=LIEVITO LOTTO=V1 QUANTITA=50
ID=4 CODICE=LUPPOLO LOTTO=L1 QUANTITA=100
ID=5 CODICE=MALTO LOTTO=M1 QUANTITA=100
)");
    const ElencoStock elenco = elenca({});
    EXPECT_TRUE(elenco.righe.empty());
    EXPECT_EQ(readBytes(FILE_TEMP(QStringLiteral("SOTTO_SCORTA.CSV"))), TESTA_SCORTA);
}

// The default lines are only read: one missing stays missing, an empty one
// stays empty, and no other file of the data folder is written or created; the
// summary holds every article with a minimum, its stock found.
TEST_F(SottoScorta, ARunWritesNoDefaultLineAndLeavesTheDataFolderAsItWas)
{
    const auto prima = datiPermanenti();
    ASSERT_EQ(prima.count(FILE_DESCRIZIONE(6)), 0u);
    ASSERT_EQ(prima.at(FILE_DESCRIZIONE(7)), QByteArray());
    elenca({SPACCIO, DEPOSITO_NORD});
    EXPECT_EQ(datiPermanenti(), prima);

    struct Attesa {
        const char* codice;
        double minimo;
        double giacenza;
    };
    const std::vector<Attesa> attese = {
        {"MALTO", 100, 99.9999995}, {"LUPPOLO", 100, 100}, {"LIEVITO", 50, 0},
        {"BIONDA-33", 30, 25},      {"CAPSULE", 10, 5}};
    const auto riepilogo = files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")));
    ASSERT_EQ(riepilogo.size(), attese.size());
    for (std::size_t i = 0; i < attese.size(); ++i) {
        EXPECT_EQ(riepilogo[i].CODICE.text().trimmed(), QString::fromLatin1(attese[i].codice));
        EXPECT_DOUBLE_EQ(riepilogo[i].DATA, attese[i].minimo) << attese[i].codice;
        EXPECT_NEAR(riepilogo[i].QUANTITA, attese[i].giacenza, 1e-9) << attese[i].codice;
    }
}

// Without an article file there is nothing to list, and none is created.
TEST_F(SottoScorta, WithoutAnArticleFileNothingIsListedAndNoneIsCreated)
{
    QFile::remove(FILE_CODIFICHE());
    const auto prima = datiPermanenti();
    EXPECT_TRUE(elenca({SPACCIO}).righe.empty());
    EXPECT_EQ(datiPermanenti(), prima);
    EXPECT_FALSE(QFile::exists(FILE_CODIFICHE()));
}

TEST_F(SottoScorta, ThePrintoutDrawsItsTitleColumnsAndRowsWithoutTotals)
{
    report::ReportDocument stampa;
    usa<TFPROD_SOTTO_SCORTA>(AZIONE_SOTTO_SCORTA, [&](TFPROD_SOTTO_SCORTA& f) {
        conferma(f);
        ASSERT_TRUE(f.elenco());
        EXPECT_EQ(f.elenco()->righe.front(), (QStringList{QStringLiteral("LUPPOLO"), QStringLiteral("LUPPOLO CASCADE"),
                                                          QStringLiteral("100"), QStringLiteral("99,99")}));
        StampaElencoStock job(*f.elenco());
        stampa = report::render(job);
    });
    const QString dump = dumpReport(stampa);
    for (const QString& testo :
         {QStringLiteral(" C 8 - Giacenze SOTTO SCORTA al ") + QDate::currentDate().toString(OGGI_TESTO),
          QStringLiteral("8 B Codice\n"), QStringLiteral("8 B Descrizione\n"), QStringLiteral("8 B Scorta minima\n"),
          QStringLiteral("8 B Giacenza\n"), QStringLiteral(" C 8 - LIEVITO US05\n"), QStringLiteral(" R 8 - 99,99\n")})
        EXPECT_TRUE(dump.contains(testo)) << testo.toStdString();
    EXPECT_FALSE(dump.contains(QStringLiteral("TOTALE")));
}

// ---------------------------------------------------------------- both

// A stock file that is no stock file (its size no multiple of a record) stops
// either list with the error box: no lot of it is silently dropped.
TEST(GiacenzeBirraScortaDanni, ADamagedStockFileStopsTheListWithTheErrorBox)
{
    struct Caso {
        const char* nome;
        int azione;
    };
    for (const Caso& c : {Caso{"beer", AZIONE_BIRRA}, Caso{"minimum stock", AZIONE_SOTTO_SCORTA}}) {
        SCOPED_TRACE(c.nome);
        TempFolder cartella;
        REGISTRA_FORMS_STOCK();
        files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{articolo(1, QStringLiteral("BIONDA-33"))});
        writeBytesFile(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), QByteArray(500, 'x'));
        MessageScript messaggi;
        messaggi.allowUnscripted();
        DialogScript forms;
        const auto prova = [&](auto& f) {
            activate(f);
            f.BCONF->setFocus();
            click(f.BCONF);
            EXPECT_FALSE(f.BAPRI->isVisible());
            click(f.BABBANDONA);
        };
        if (c.azione == AZIONE_BIRRA)
            forms.then<TFPROD_GIACENZE_BIRRA>(prova);
        else
            forms.then<TFPROD_SOTTO_SCORTA>(prova);
        ESEGUI_GESTORE(*CERCA_AZIONE(c.azione));
        EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
        ui::destroyForms();
    }
}

} // namespace test_giacenze_birra_scorta
