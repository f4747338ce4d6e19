// The brew cost quote from its menu road: the grid of the materials and the
// quantities typed into it, the running costs of a period up to today, each
// material at its latest purchase price of the period, else its last manual
// load, else its average cost, the report's lines against a hand computation,
// the refused start dates, the busy flag, and the data folder left as it was.
// With it, what the cost computations share in their reads: no folder made for
// a year they read, and the manual loads of each journal read once.

#include "production/UFORMS_PRODUCTION.h"
#include "production/UPROD_COSTO_COTTA.h"
#include "production/UPROD_COSTO_PRODOTTO.h"
#include "production/UPROD_PREVENTIVO.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/DayCount.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/StringGrid.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test_preventivo {

constexpr int PREVENTIVO = 383; // "Cotte > Preventivo costi cotta"
constexpr int QUANTITA_PREV = 1; // the grid's column of the planned quantities

// The last year and the one before: the quote's period starts on 1 January of
// the last year, so every date of it is past whatever today is.
int annoScorso()
{
    return QDate::currentDate().year() - 1;
}

// %1 the last year, %2 the one before.
//
// The settings: ENERGIA and ACQUA, the yearly depreciation 3650 (10 a day),
// 0.1 per litre, excise 2.5 (the last record's).
// Purchases of the last year: ENERGIA twice (100 + 2 x 25), a cost article not
// in the settings; MALTO at 1.2, then at 1.5 less 10 % and 5 % (1.2825) on the
// 10th, then at 9 in a document dated the 5th read after it; TAPPI twice on the
// 2nd, the register read last at 0.05; LIEVITO with no quantity (no price);
// ZUCCHERO only in a transport document. The year before: ACQUA and LUPPOLO,
// before the period.
// LUPPOLO is loaded by hand at 20 and then 22; LIEVITO has an average cost of 7,
// ZUCCHERO no default line.
// Brews: 1000 and 500 litres (hidden) in the period, 700 before it.
const char* const ARCHIVIO = R"(
file DATI_GEN/CODIFICHE.TAB REC_ARTICOLO
ID=1 CODICE=ACQUA TIPO_ARTICOLO=4 DESCRIZIONE="ACQUA DI RETE" UNITA_MISURA=MC
ID=2 CODICE=BIONDA-33 TIPO_ARTICOLO=5 DESCRIZIONE="BIONDA 33 CL" UNITA_MISURA=PZ
ID=3 CODICE=ENERGIA TIPO_ARTICOLO=4 DESCRIZIONE="ENERGIA ELETTRICA" UNITA_MISURA=KWH
ID=4 CODICE=LIEVITO TIPO_ARTICOLO=0 DESCRIZIONE="LIEVITO US05" UNITA_MISURA=KG
ID=5 CODICE=LUPPOLO TIPO_ARTICOLO=0 DESCRIZIONE="LUPPOLO CASCADE" UNITA_MISURA=KG
ID=6 CODICE=MALTO TIPO_ARTICOLO=0 DESCRIZIONE="MALTO PILS" UNITA_MISURA=KG
ID=7 CODICE=TAPPI TIPO_ARTICOLO=1 DESCRIZIONE="TAPPI A CORONA" UNITA_MISURA=PZ
ID=8 CODICE=ZUCCHERO TIPO_ARTICOLO=0 DESCRIZIONE=ZUCCHERO UNITA_MISURA=KG
file DATI_GEN/4DSC.CDF REC_DETTAGLIO
ID=1 CODICE=LIEVITO PREZZO=7
file DATI_GEN/5DSC.CDF REC_DETTAGLIO
ID=1 CODICE=LUPPOLO PREZZO=99
file DATI_GEN/6DSC.CDF REC_DETTAGLIO
ID=1 CODICE=MALTO PREZZO=99
file DATI_GEN/COSTI_PRODUZIONE.DAT REC_ARTICOLO
ID=3 CODICE=ENERGIA TIPO_ARTICOLO=4 DESCRIZIONE="ENERGIA ELETTRICA" DATA=1 VALORE1=5 VALORE2=7
ID=1 CODICE=ACQUA TIPO_ARTICOLO=4 DESCRIZIONE="ACQUA DI RETE" DATA=3650 VALORE1=0.1 VALORE2=2.5

file MAGAZZINO/MOV%1.DAT REC_ARTICOLO
ID=1 CODICE=LUPPOLO LOTTO=H1 TIPO_MOVIMENTO=99 EAN13=C DATA=01/03/%1 VALORE1=20 QUANTITA=5
ID=2 CODICE=LUPPOLO LOTTO=H2 TIPO_MOVIMENTO=99 EAN13=C DATA=01/04/%1 VALORE1=22 QUANTITA=5
ID=3 CODICE=LUPPOLO LOTTO=H2 TIPO_MOVIMENTO=99 EAN13=S DATA=01/05/%1 VALORE1=50 QUANTITA=1
ID=4 CODICE=LIEVITO LOTTO=Y1 TIPO_MOVIMENTO=100 EAN13=S DATA=15/01/%1 VALORE1=60 QUANTITA=1

file %1/ACQ_DIFFERITE/REGISTRO.DAT REC_DOCUMENTO
ID=1 NUMERO=1 DATA=02/01/%1
file %1/ACQ_DIFFERITE/1.DTT REC_DETTAGLIO
ID=1 CODICE=ENERGIA TIPO_ARTICOLO=4 QUANTITA=1 PREZZO=100
ID=2 CODICE=MALTO TIPO_ARTICOLO=0 LOTTO=M1 QUANTITA=10 PREZZO=1.2
ID=3 CODICE=TAPPI TIPO_ARTICOLO=1 QUANTITA=1000 PREZZO=0.04
file %1/ACQ_CARFAT/REGISTRO.DAT REC_DOCUMENTO
ID=1 NUMERO=1 DATA=10/01/%1
ID=2 NUMERO=2 DATA=05/01/%1
file %1/ACQ_CARFAT/1.DTT REC_DETTAGLIO
ID=1 CODICE=MALTO TIPO_ARTICOLO=0 LOTTO=M2 QUANTITA=5 PREZZO=1.5 SCONTO1=10 SCONTO2=5
ID=2 CODICE=ENERGIA TIPO_ARTICOLO=4 QUANTITA=2 PREZZO=25
ID=3 CODICE=NOLEGGIO TIPO_ARTICOLO=4 QUANTITA=1 PREZZO=500
file %1/ACQ_CARFAT/2.DTT REC_DETTAGLIO
ID=1 CODICE=MALTO TIPO_ARTICOLO=0 QUANTITA=1 PREZZO=9
file %1/ACQ_DIVERSI/REGISTRO.DAT REC_DOCUMENTO
ID=1 NUMERO=1 DATA=02/01/%1
file %1/ACQ_DIVERSI/1.DTT REC_DETTAGLIO
ID=1 CODICE=TAPPI TIPO_ARTICOLO=1 QUANTITA=1000 PREZZO=0.05
ID=2 CODICE=LIEVITO TIPO_ARTICOLO=0 QUANTITA=0 PREZZO=3
file %1/ACQ_CARDDT/REGISTRO.DAT REC_DOCUMENTO
ID=1 NUMERO=1 DATA=03/01/%1
file %1/ACQ_CARDDT/1.DTT REC_DETTAGLIO
ID=1 CODICE=ZUCCHERO TIPO_ARTICOLO=0 QUANTITA=1 PREZZO=4
file %2/ACQ_CARFAT/REGISTRO.DAT REC_DOCUMENTO
ID=1 NUMERO=1 DATA=20/12/%2
file %2/ACQ_CARFAT/1.DTT REC_DETTAGLIO
ID=1 CODICE=ACQUA TIPO_ARTICOLO=4 QUANTITA=1 PREZZO=80
ID=2 CODICE=LUPPOLO TIPO_ARTICOLO=0 QUANTITA=1 PREZZO=40

file %1/PRODUZIONI/COTTE.DAT REC_ARTICOLO
ID=1 NUMERO=1 ANNO=%1 DATA=15/01/%1 QUANTITA=1000 TIPO_BIRRA=BIONDA
ID=2 NUMERO=2 ANNO=%1 DATA=15/02/%1 QUANTITA=500 TIPO_BIRRA=ROSSA TIPO_MOVIMENTO=1
file %2/PRODUZIONI/COTTE.DAT REC_ARTICOLO
ID=1 NUMERO=1 ANNO=%2 DATA=15/12/%2 QUANTITA=700 TIPO_BIRRA=BIONDA
)";

// A printed line: its text and whether it is bold.
using Riga = std::pair<QString, bool>;

// The depreciation of the days from `dal` to today, both counted: 10 a day.
double ammortamento(const QDate& dal)
{
    return 10.0 * double(dal.daysTo(QDate::currentDate()) + 1);
}

QString euro(double valore)
{
    return numeri::FORMATTA_NUMERO(0, 2, valore);
}

class Preventivo : public testing::Test {
protected:
    Preventivo()
    {
        REGISTRA_FORMS_PRODUCTION();
        semina(QString::fromUtf8(ARCHIVIO).arg(annoScorso()).arg(annoScorso() - 1));
    }
    void TearDown() override { ui::destroyForms(); }

    void semina(const QString& archivio)
    {
        const QString descrizione = FILE_TEMP(QStringLiteral("archivio.txt"));
        writeBytesFile(descrizione, archivio.toUtf8());
        writeRecordFiles(descrizione, cartella.path());
    }

    // The user opens the form from the menu, does what `utente` says, and leaves it.
    void usa(const std::function<void(TFPROD_PREVENTIVO&)>& utente) { useFromMenu(forms, PREVENTIVO, utente); }

    // Every data file with its bytes, the temporary folder's work files aside.
    std::map<QString, QByteArray> datiPermanenti() const { return dataFiles(cartella.path()); }

    static void scriviCampo(TFPROD_PREVENTIVO& f, QLineEdit* campo, const QString& testo)
    {
        // a date is set whole: its mask places the slashes
        if (campo == f.DALLADATA) {
            f.DALLADATA->setText(testo);
            return;
        }
        campo->setFocus();
        campo->selectAll();
        pressKey(campo, Qt::Key_Backspace);
        typeKeys(f, testo);
    }

    // The planned quantity typed into the row of a code.
    static void quantita(TFPROD_PREVENTIVO& f, const QString& codice, const QString& valore)
    {
        for (int r = 1; r < f.STGRID->rowCount(); ++r) {
            if (f.STGRID->cell(0, r).startsWith(codice + QLatin1Char('-'))) {
                clickCell(*f.STGRID, QUANTITA_PREV, r);
                typeKeys(f, valore);
                return;
            }
        }
        ADD_FAILURE() << "no row of " << codice.toStdString();
    }

    // The confirmation; true when a preview opened (and was closed).
    bool conferma(TFPROD_PREVENTIVO& f)
    {
        const int prima = anteprime;
        forms.then<QPrintPreviewDialog>([this](QPrintPreviewDialog& d) {
            ++anteprime;
            titoloAnteprima = d.windowTitle();
            d.reject();
        });
        f.BCONF->setFocus();
        click(f.BCONF);
        return anteprime > prima;
    }

    static std::vector<Riga> righe(const TFPROD_PREVENTIVO& f)
    {
        std::vector<Riga> out;
        for (const RigaCosto& r : f.stampa())
            out.emplace_back(r.testo, r.grassetto);
        return out;
    }

    static std::vector<REC_ARTICOLO> ricettaApp()
    {
        return files::readRecords<REC_ARTICOLO>(PERCORSO_RICETTA_PREVENTIVO());
    }

    TempFolder cartella;
    DialogScript forms;
    int anteprime = 0;
    QString titoloAnteprima; // of the last preview
};

TEST_F(Preventivo, TheQuoteMatchesAHandComputation)
{
    const auto prima = datiPermanenti();
    const QDate dal(annoScorso(), 1, 1);
    const QString inizio = dal.toString(QStringLiteral("dd/MM/yyyy"));
    usa([&](TFPROD_PREVENTIVO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Preventivo costi di produzione"));
        EXPECT_EQ(f.DALLADATA->text(), QStringLiteral("01/01/2016"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID"));
        EXPECT_EQ(f.STGRID->currentRow(), 1);
        EXPECT_EQ(f.STGRID->currentCol(), QUANTITA_PREV);
        // the raw and packaging materials, in the master's order
        QStringList materiali;
        for (int r = 1; r < f.STGRID->rowCount(); ++r)
            materiali << f.STGRID->cell(0, r);
        EXPECT_EQ(materiali, (QStringList{"LIEVITO-LIEVITO US05-KG", "LUPPOLO-LUPPOLO CASCADE-KG",
                                          "MALTO-MALTO PILS-KG", "TAPPI-TAPPI A CORONA-PZ", "ZUCCHERO-ZUCCHERO-KG"}));

        quantita(f, QStringLiteral("LIEVITO"), QStringLiteral("1"));
        quantita(f, QStringLiteral("LUPPOLO"), QStringLiteral("2.5"));
        quantita(f, QStringLiteral("MALTO"), QStringLiteral("200"));
        quantita(f, QStringLiteral("TAPPI"), QStringLiteral("3000"));
        quantita(f, QStringLiteral("ZUCCHERO"), QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(ricettaApp()[1].QUANTITA, 2.5) << "each key written through";
        scriviCampo(f, f.QUANTI, QStringLiteral("1000"));
        EXPECT_EQ(f.QUANTI->text(), QStringLiteral("1.000"));
        scriviCampo(f, f.GRADOPLATO, QStringLiteral("12,5"));
        scriviCampo(f, f.DALLADATA, inizio);

        files::resetIoStats();
        ASSERT_TRUE(conferma(f));

        // A 1500, B 150, C 10 a day, D 0.1; H 7 + 22 x 2.5 + 1.2825 x 200 + 0.05 x 3000 + 0 = 468.5;
        // I 1000 x 12.5 / 100 x 2.5 = 312.5
        const double C = ammortamento(dal);
        const double E = (150 + C) / 1500 + 0.1;
        const double G = E * 1000;
        const QString da = QStringLiteral(" dal ") + inizio;
        const std::vector<Riga> attese = {
            {"Preventivo dei costi per la produzione di 1.000 litri di birra", true},
            {" - A) Totali litri delle cotte di tutti i tipi di birra" + da + ": 1.500 Lt", false},
            {"Costi ed ammortamenti per tutte le cotte" + da + ":", false},
            {"(€ 150,00) - ENERGIA ENERGIA ELETTRICA", false},
            {" - B) Totali costi IVA esclusa" + da + ": 150,00 €", false},
            {" - C) Ammortamento impianti" + da + ": " + euro(C) + " €", false},
            {" - D) Altri costi di funzionamento per ogni litro prodotto: 0,10000 €", false},
            {" - E) Totale costi di funzionamento per ogni litro prodotto: ((B+C) / A)+ D = "
                 + numeri::FORMATTA_NUMERO(0, 5, E) + " €",
             false},
            {" - F) Totale litri di mosto preventivati 1.000", false},
            {" - G) Totale costi di funzionamento per la produzione totale della cotta E x F = " + euro(G) + " €",
             true},
            {"Costi materie prime e materiali di TUTTA LA COTTA: ", false},
            {"(€ 7 x KG 1) - LIEVITO LIEVITO US05", false},
            {"(€ 22 x KG 2,5) - LUPPOLO LUPPOLO CASCADE", false},
            {"(€ 1,2825 x KG 200) - MALTO MALTO PILS", false},
            {"(€ 0,05 x PZ 3.000) - TAPPI TAPPI A CORONA", false},
            {"(€ 0 x KG 1) - ZUCCHERO ZUCCHERO", false},
            {" - H) Totale costi dei prodotti da impiegare per tutta la cotta: 468,50 €", true},
            {" - I) Accisa su tutta la cotta: (2,500€ x (F / 100 x °Pl 12,5)= 312,50 €", true},
            {"TOTALE COSTI per la produzione:  (G + H+ I)= " + euro(G + 468.5 + 312.5) + " €", true},
        };
        const std::vector<Riga> stampate = righe(f);
        EXPECT_EQ(titoloAnteprima, QStringLiteral("Print Preview: ") + attese.front().first)
            << "the preview is named after the report";
        ASSERT_EQ(stampate.size(), attese.size());
        for (std::size_t i = 0; i < attese.size(); ++i)
            EXPECT_EQ(stampate[i], attese[i]) << i;

        // each register and journal read once
        for (const auto& [percorso, letture] : files::ioStats().readsPerFile) {
            if (percorso.contains(QStringLiteral("/ACQ_")) || percorso.contains(QStringLiteral("/MOV"))) {
                EXPECT_EQ(letture, 1) << percorso.toStdString();
            }
        }

        // the form starts again with the same start
        EXPECT_EQ(f.QUANTI->text(), QString());
        EXPECT_EQ(f.GRADOPLATO->text(), QString());
        EXPECT_EQ(f.DALLADATA->text(), inizio);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Preventivo costi di produzione"));
        for (const REC_ARTICOLO& r : ricettaApp())
            EXPECT_EQ(r.QUANTITA, 0);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID"));
    });
    EXPECT_EQ(datiPermanenti(), prima) << "the settings and every data file as they were";
}

// No brew in the period counts as one litre, so E is B + C + D; no litres typed
// make G and I 0 and the total the materials alone; an empty settings file
// gives no depreciation, running cost or excise.
TEST_F(Preventivo, AnEmptyPeriodNoLitresOrNoSettingsStillGiveAQuote)
{
    struct Caso {
        const char* nome;
        QDate dal;
        const char* litri;
        bool impostazioni;
        QString A, C, E, G, I;
    };
    const QDate dopoLeCotte(annoScorso(), 2, 16);
    const QDate dal(annoScorso(), 1, 1);
    const double C = ammortamento(dopoLeCotte);
    const std::vector<Caso> casi = {
        {"no brew in the period", dopoLeCotte, "1000", true, "1", euro(C), numeri::FORMATTA_NUMERO(0, 5, C + 0.1),
         euro((C + 0.1) * 1000), "312,50"},
        {"no litres", dal, "", true, "1.500", euro(ammortamento(dal)),
         numeri::FORMATTA_NUMERO(0, 5, (150 + ammortamento(dal)) / 1500 + 0.1), "0,00", "0,00"},
        {"no settings", dal, "1000", false, "1.500", "0,00", "0,00000", "0,00", "0,00"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        if (!c.impostazioni)
            files::writeRecords<REC_ARTICOLO>(FILE_COSTI_PRODUZIONE(), {});
        const auto prima = datiPermanenti();
        usa([&](TFPROD_PREVENTIVO& f) {
            quantita(f, QStringLiteral("LIEVITO"), QStringLiteral("1"));
            scriviCampo(f, f.QUANTI, QString::fromLatin1(c.litri));
            scriviCampo(f, f.GRADOPLATO, QStringLiteral("12,5"));
            scriviCampo(f, f.DALLADATA, c.dal.toString(QStringLiteral("dd/MM/yyyy")));
            ASSERT_TRUE(conferma(f));
            const std::vector<Riga> r = righe(f);
            auto lettera = [&](const QString& inizio) {
                for (const Riga& riga : r) {
                    if (riga.first.startsWith(inizio))
                        return riga.first;
                }
                return QString();
            };
            EXPECT_TRUE(lettera(" - A)").endsWith(": " + c.A + " Lt")) << lettera(" - A)").toStdString();
            EXPECT_TRUE(lettera(" - C)").endsWith(": " + c.C + " €")) << lettera(" - C)").toStdString();
            EXPECT_TRUE(lettera(" - E)").endsWith("= " + c.E + " €")) << lettera(" - E)").toStdString();
            EXPECT_TRUE(lettera(" - G)").endsWith("= " + c.G + " €")) << lettera(" - G)").toStdString();
            EXPECT_TRUE(lettera(" - I)").endsWith("= " + c.I + " €")) << lettera(" - I)").toStdString();
            EXPECT_EQ(lettera("TOTALE"),
                      "TOTALE COSTI per la produzione:  (G + H+ I)= "
                          + euro(numeri::TESTO_A_REALE(c.G, 2) + 7 + numeri::TESTO_A_REALE(c.I, 2)) + " €");
        });
        EXPECT_EQ(datiPermanenti(), prima);
    }
}

// A start after today, or one that does not read, sends the focus back to it
// when the confirmation is reached and runs no quote: what was typed stays.
TEST_F(Preventivo, AStartAfterTodayOrUnreadableIsRefused)
{
    const char* const date[] = {"domani", "31/02/2020", ""};
    usa([&](TFPROD_PREVENTIVO& f) {
        quantita(f, QStringLiteral("MALTO"), QStringLiteral("200"));
        for (const char* d : date) {
            SCOPED_TRACE(d);
            const QString testo = QString::fromLatin1(d) == QLatin1String("domani")
                                      ? QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"))
                                      : QString::fromLatin1(d);
            scriviCampo(f, f.DALLADATA, testo);
            f.BCONF->setFocus();
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
            click(f.BCONF);
            EXPECT_TRUE(f.stampa().empty());
            EXPECT_EQ(ricettaApp()[2].QUANTITA, 200);
        }
        // today itself is a period of one day
        scriviCampo(f, f.DALLADATA, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_TRUE(conferma(f));
    });
}

// Shown, the form is busy: the first confirmation only goes to the grid; a key
// clears the flag, and so does the end of a quote.
TEST_F(Preventivo, BeforeAnyKeyTheConfirmationOnlyGoesToTheGrid)
{
    usa([&](TFPROD_PREVENTIVO& f) {
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("STGRID"));
        EXPECT_TRUE(f.stampa().empty());
        quantita(f, QStringLiteral("MALTO"), QStringLiteral("1"));
        EXPECT_TRUE(conferma(f));
        EXPECT_TRUE(conferma(f)) << "a second quote needs no key";
    });
}

// A start in a year the program does not manage: its registers and brews are not
// read, and the next year's are counted once.
TEST_F(Preventivo, AYearTheProgramDoesNotManageAddsNothing)
{
    semina(QStringLiteral(R"(
file 2000/ACQ_CARFAT/REGISTRO.DAT REC_DOCUMENTO
ID=1 NUMERO=1 DATA=31/12/2000
file 2000/ACQ_CARFAT/1.DTT REC_DETTAGLIO
ID=1 CODICE=ENERGIA TIPO_ARTICOLO=4 QUANTITA=1 PREZZO=1000
file 2000/PRODUZIONI/COTTE.DAT REC_ARTICOLO
ID=1 NUMERO=1 ANNO=2000 DATA=31/12/2000 QUANTITA=300
file 2001/ACQ_CARFAT/REGISTRO.DAT REC_DOCUMENTO
ID=1 NUMERO=1 DATA=01/06/2001
file 2001/ACQ_CARFAT/1.DTT REC_DETTAGLIO
ID=1 CODICE=ENERGIA TIPO_ARTICOLO=4 QUANTITA=1 PREZZO=10
file 2001/PRODUZIONI/COTTE.DAT REC_ARTICOLO
ID=1 NUMERO=1 ANNO=2001 DATA=01/06/2001 QUANTITA=200
)"));
    usa([&](TFPROD_PREVENTIVO& f) {
        quantita(f, QStringLiteral("MALTO"), QStringLiteral("1"));
        scriviCampo(f, f.DALLADATA, QStringLiteral("31/12/2000"));
        ASSERT_TRUE(conferma(f));
        const std::vector<Riga> r = righe(f);
        ASSERT_GT(r.size(), 13u);
        // 1000 + 500 + 700 of the last two years and 200 of 2001
        EXPECT_TRUE(r[1].first.endsWith(QStringLiteral(": 2.400 Lt"))) << r[1].first.toStdString();
        EXPECT_EQ(r[3].first, QStringLiteral("(€ 160,00) - ENERGIA ENERGIA ELETTRICA"));
        EXPECT_EQ(r[4].first, QStringLiteral("(€ 80,00) - ACQUA ACQUA DI RETE"));
        EXPECT_TRUE(r[5].first.endsWith(QStringLiteral(": 240,00 €"))) << r[5].first.toStdString();
    });
}

// A register that cannot be read: the error box, no report, and the form as the
// user left it.
TEST_F(Preventivo, ADamagedRegisterShowsTheErrorAndKeepsWhatWasTyped)
{
    const QString registro = files::joinPath(files::joinPath(CARTELLA_BASE, QString::number(annoScorso())),
                                             QStringLiteral("ACQ_CARFAT/REGISTRO.DAT"));
    writeBytesFile(registro, readBytes(registro) + "x");
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usa([&](TFPROD_PREVENTIVO& f) {
        quantita(f, QStringLiteral("MALTO"), QStringLiteral("200"));
        scriviCampo(f, f.QUANTI, QStringLiteral("1000"));
        scriviCampo(f, f.DALLADATA, QDate(annoScorso(), 1, 1).toString(QStringLiteral("dd/MM/yyyy")));
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_TRUE(f.stampa().empty());
        EXPECT_EQ(f.QUANTI->text(), QStringLiteral("1.000"));
        EXPECT_EQ(ricettaApp()[2].QUANTITA, 200);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Preventivo costi di produzione"));
    });
    ASSERT_EQ(messaggi.requests().size(), 1u);
    EXPECT_EQ(messaggi.requests()[0].kind, ui::MessageKind::RuntimeError);
    EXPECT_TRUE(messaggi.requests()[0].text.contains(QStringLiteral("REGISTRO.DAT")));
}

// The manual loads a brew's preparation hands over from the journals of its
// year on, then those of an earlier year of the period read after them: each
// journal read once, and the search still goes year by year, the last load of
// the window winning.
TEST_F(Preventivo, ManualLoadsHandedOverAndReadLaterAreSearchedYearByYear)
{
    semina(QStringLiteral(R"(
file MAGAZZINO/MOV%1.DAT REC_ARTICOLO
ID=1 CODICE=LUPPOLO LOTTO=H0 TIPO_MOVIMENTO=99 EAN13=C DATA=01/12/%1 VALORE1=30 QUANTITA=5
)")
               .arg(annoScorso() - 1));
    const int anno = annoScorso();
    files::resetIoStats();
    dati::CarichiManuali carichi;
    dati::PER_OGNI_MOVIMENTO_DELLA_COTTA(1, anno, carichi, [](const REC_ARTICOLO&) {});
    carichi.leggi(anno - 1, anno);
    carichi.leggi(anno - 1, anno);
    for (const auto& [percorso, letture] : files::ioStats().readsPerFile) {
        if (percorso.contains(QStringLiteral("/MOV")))
            EXPECT_EQ(letture, 1) << percorso.toStdString();
    }
    const auto periodo = [](QDate dal, QDate al) {
        return Periodo{files::dayCountFromDate(dal), files::dayCountFromDate(al), dal.year(), al.year()};
    };
    EXPECT_EQ(carichi.prezzo("LUPPOLO", periodo(QDate(anno - 1, 11, 1), QDate(anno, 3, 15))), 20);
    EXPECT_EQ(carichi.prezzo("LUPPOLO", periodo(QDate(anno - 1, 11, 1), QDate(anno, 2, 1))), 30);
    EXPECT_EQ(carichi.prezzo("LUPPOLO", periodo(QDate(anno, 1, 1), QDate(anno, 12, 31)), "H1"), 20);
}

// The year folders of the data folder and every folder inside them, one a line.
std::string cartelleAnno()
{
    QStringList cartelle;
    QDirIterator i(CARTELLA_BASE, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QRegularExpression anno(QStringLiteral("^[0-9]{4}(/|$)"));
    while (i.hasNext()) {
        const QString relativo = QDir(CARTELLA_BASE).relativeFilePath(i.next());
        if (anno.match(relativo).hasMatch())
            cartelle << relativo;
    }
    cartelle.sort();
    return cartelle.join(QLatin1Char('\n')).toStdString();
}

// A period reaching back to years without a folder: the brew cost, the product
// cost and the quote read those years as empty, and make no folder in them or
// in the years they find.
TEST_F(Preventivo, TheCostComputationsMakeNoFolderForTheYearsTheyRead)
{
    const int anno = annoScorso();
    const Periodo periodo{files::dayCountFromDate(QDate(anno - 4, 1, 1)),
                          files::dayCountFromDate(QDate(anno, 12, 31)), anno - 4, anno};
    const REC_ARTICOLO cotta = files::readRecords<REC_ARTICOLO>(FILE_COTTE(QString::number(anno))).front();
    REC_ARTICOLO carico = cotta;
    carico.TIPO_MOVIMENTO = TIPO_MOVIMENTO::CONDIZIONAMENTO;
    carico.DATA = files::dayCountFromDate(QDate(anno, 2, 1));
    const struct {
        const char* nome;
        std::function<bool()> calcola;
    } calcoli[] = {
        {"brew cost",
         [&] {
             dati::CottaDaCostare c = dati::PREPARA_COSTO_COTTA(cotta, anno);
             return dati::COSTO_COTTA(c, QStringLiteral("1"), periodo).has_value();
         }},
        {"product cost",
         [&] {
             dati::ProdottoDaCostare p = dati::PREPARA_COSTO_PRODOTTO(carico);
             return dati::COSTO_PRODOTTO(p, periodo).has_value();
         }},
        {"quote", [&] { return dati::CALCOLA_PREVENTIVO(periodo, 1000, 12, dati::RIGHE_PREVENTIVO()).costi.A > 1; }},
    };
    const std::string prima = cartelleAnno();
    ASSERT_EQ(prima.find(std::to_string(anno - 2)), std::string::npos);
    for (const auto& c : calcoli) {
        SCOPED_TRACE(c.nome);
        EXPECT_TRUE(c.calcola()) << "the brews of the period found";
        EXPECT_EQ(cartelleAnno(), prima);
    }
}

} // namespace test_preventivo
