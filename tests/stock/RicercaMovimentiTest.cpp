// The movement searches from their menu roads, on the journals of 2013 to 2016 of
// the main warehouse and of the other deposits: the article's page with its
// running stock, the lot and the note sought as words, the kinds and classes of
// movement, a deposit's search, the search over every deposit with its rows in
// date order, the click refused while a date does not read, the totals of the
// printout against the CSV's rows.

#include "stock/UFORMS_STOCK.h"
#include "stock/UPROD_RIC_MOVIMENTI.h"
#include "stock/UPROD_RIC_MOVIMENTI_TUTTI.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_NUMERI.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/UnitOfWork.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

namespace test_ric_movimenti {

constexpr int RICERCA_MOVIMENTI = 63; // "Depositi > Deposito fiscale > Ricerca i movimenti di magazzino"
constexpr int RICERCA_DEPOSITO = 82;  // "Altri Depositi > Ricerca i movimenti"
constexpr int RICERCA_TUTTI = 264;    // "Situazioni > Ricerca i movimenti di tutti i magazzini"

constexpr int SOLO_CARICHI = 1;
constexpr int SOLO_SCARICHI = 2;

// What the user types and chooses before "&CONFERMA".
struct Criteri {
    QString dal = QStringLiteral("15/03/2016");
    QString al = QStringLiteral("31/12/2016");
    QString codice;
    QString lotto;
    QString nota;
    int tipmov = 0;
    int elenco = 0;
    int tipart = dati::CLASSI_TUTTE;
};

Criteri periodo(const char* dal, const char* al, const std::function<void(Criteri&)>& altro = {})
{
    Criteri c;
    c.dal = QString::fromLatin1(dal);
    c.al = QString::fromLatin1(al);
    if (altro)
        altro(c);
    return c;
}

// The user fills the form and confirms.
void cerca(TFRICERCA_MOVIMENTI& f, const Criteri& c)
{
    f.CODICE->setFocus();
    typeText(f.CODICE, c.codice);
    typeText(f.CLOTTO, c.lotto);
    typeText(f.NOTAMOV, c.nota);
    f.DALLADATA->setText(c.dal);
    f.ALLADATA->setText(c.al);
    if (f.TIPMOV->itemIndex() != c.tipmov)
        chooseOption(*f.TIPMOV, c.tipmov);
    if (f.ELENCO->itemIndex() != c.elenco)
        chooseOption(*f.ELENCO, c.elenco);
    if (f.TIPART->itemIndex() != c.tipart)
        chooseOption(*f.TIPART, c.tipart);
    f.BCONF->setFocus();
    click(f.BCONF);
}

// The CSV's lines, without their line ends.
QList<QByteArray> lineeCsv()
{
    return csvLines(PERCORSO_RIC_MOVIMENTI_CSV());
}

QList<QByteArray> righeCsv()
{
    return csvRows(PERCORSO_RIC_MOVIMENTI_CSV());
}

// Each CSV row as its date, code and lot, and its sixth field.
QList<QByteArray> chiaviCsv()
{
    QList<QByteArray> chiavi;
    for (const QByteArray& r : righeCsv()) {
        const QList<QByteArray> campi = r.split(';');
        chiavi << campi[0] + ' ' + campi[3] + ' ' + campi[4] + ' ' + campi[5];
    }
    return chiavi;
}

class RicercaMovimenti : public testing::Test {
protected:
    RicercaMovimenti()
    {
        REGISTRA_FORMS_STOCK();
        writeRecordFiles(files::joinPath(qEnvironmentVariable("TORVENAL_GOLDEN"),
                                         QStringLiteral("FPROD_RIC_MOVIMENTI-articolo/dati.txt")),
                         cartella.path());
    }
    void TearDown() override { ui::destroyForms(); }

    // The user chooses the menu action (for a deposit, picks the one of that id),
    // does what `utente` says in the form and leaves it; each preview opened
    // meanwhile is counted and closed.
    template <class F>
    void usa(int azione, const std::function<void(F&)>& utente, int anteprimePreviste = 1, std::int32_t deposito = -1)
    {
        useFromMenu<F>(forms, azione, utente,
                       {.picked = azione == RICERCA_DEPOSITO ? std::optional(deposito) : std::nullopt,
                        .previews = anteprimePreviste,
                        .previewsOpened = &anteprime});
    }

    // Either search, as the action opens it.
    void usaRicerca(int azione, const std::function<void(TFRICERCA_MOVIMENTI&)>& utente, int anteprimePreviste = 1)
    {
        if (azione == RICERCA_TUTTI)
            usa<TFPROD_RIC_MOVIMENTI_TUTTI>(azione, utente, anteprimePreviste);
        else
            usa<TFPROD_RIC_MOVIMENTI>(azione, utente, anteprimePreviste);
    }

    // One search of the deposit's movements, its list kept.
    void cercaMovimenti(const Criteri& c, int azione = RICERCA_MOVIMENTI, std::int32_t deposito = -1)
    {
        usa<TFPROD_RIC_MOVIMENTI>(
            azione,
            [&](TFPROD_RIC_MOVIMENTI& f) {
                cerca(f, c);
                elenco = f.elenco();
            },
            1, deposito);
    }

    void cercaTutti(const Criteri& c)
    {
        usa<TFPROD_RIC_MOVIMENTI_TUTTI>(RICERCA_TUTTI, [&](TFPROD_RIC_MOVIMENTI_TUTTI& f) {
            cerca(f, c);
            elenco = f.elenco();
        });
    }

    TempFolder cartella;
    DialogScript forms;
    int anteprime = 0;
    std::optional<ElencoStock> elenco;
};

// The page of the beer from 15/03/2016: its stock opens with the movements of
// 2014, 2015 and 2016 up to 14/03 (those of 2013 never read), of the lots the
// typed lot finds as a word (12, A12 and the 20-character lot ending in 12, not
// 123), and moves with every movement of the period, listed or not.
TEST_F(RicercaMovimenti, TheArticlesPageCarriesItsStockFromTheOpeningOf2014)
{
    struct Caso {
        const char* nome;
        Criteri criteri;
        QList<QByteArray> righe;
    };
    const auto bionda = [](Criteri& c) { c.codice = QStringLiteral("BIONDA-33"); };
    const auto lotto12 = [](Criteri& c) {
        c.codice = QStringLiteral("BIONDA-33");
        c.lotto = QStringLiteral("12");
    };
    const std::vector<Caso> casi = {
        {"lot 12 from 15/03/2016: 130 from 2014, -3,5 from 2015, -5 up to 14/03",
         periodo("15/03/2016", "31/12/2016", lotto12),
         {"15/03/2016;2,50000;0;BIONDA-33;12;124,00000;reso da citt\xe0 BIRRA BIONDA BOTTIGLIA 33 CL;5;",
          "16/03/2016;0;3,00000;BIONDA-33;A12;121,00000;FATTURA N. 9 DEL 16/03/2016 ENOTECA VERDI BIRRA BIONDA "
          "BOTTIGLIA 33 CL;5;",
          "20/03/2016;0;60,00000;BIONDA-33;12;61,00000;CONFEZIONAMENTO BIRRA BIONDA BOTTIGLIA 33 CL;5;",
          "05/04/2016;0;12,00000;BIONDA-33;12;49,00000;ORDINE N. 3 BAR ROSSI BIRRA BIONDA BOTTIGLIA 33 CL;5;",
          "06/04/2016;12,00000;0;BIONDA-33;12;61,00000;STORNO ORDINE N. 3 BIRRA BIONDA BOTTIGLIA 33 CL;5;",
          "31/12/2016;6,00000;0;BIONDA-33;12;67,00000;INVENTARIO BIRRA BIONDA BOTTIGLIA 33 CL;5;"}},
        {"only the loads listed, the stock still falls after each unload",
         periodo("15/03/2016", "31/12/2016",
                 [&](Criteri& c) {
                     lotto12(c);
                     c.tipmov = SOLO_CARICHI;
                 }),
         {"15/03/2016;2,50000;0;BIONDA-33;12;124,00000;reso da citt\xe0 BIRRA BIONDA BOTTIGLIA 33 CL;5;",
          "06/04/2016;12,00000;0;BIONDA-33;12;61,00000;STORNO ORDINE N. 3 BIRRA BIONDA BOTTIGLIA 33 CL;5;",
          "31/12/2016;6,00000;0;BIONDA-33;12;67,00000;INVENTARIO BIRRA BIONDA BOTTIGLIA 33 CL;5;"}},
        {"the 20-character lot ending in 12 is listed too",
         periodo("01/01/2015", "31/12/2015", lotto12),
         {"05/02/2015;0;10,50000;BIONDA-33;12;119,50000;FATTURA N. 4 DEL 05/02/2015 BAR ROSSI BIRRA BIONDA "
          "BOTTIGLIA 33 CL;5;",
          "01/06/2015;7,00000;0;BIONDA-33;ABCDEFGHIJKLMNOPQR12;126,50000;RINVENIMENTO IN CANTINA BIRRA BIONDA "
          "BOTTIGLIA 33 CL;5;"}},
        {"every lot of the article, 123 with them",
         periodo("16/03/2016", "20/03/2016", bionda),
         {"16/03/2016;0;3,00000;BIONDA-33;A12;151,00000;FATTURA N. 9 DEL 16/03/2016 ENOTECA VERDI BIRRA BIONDA "
          "BOTTIGLIA 33 CL;5;",
          "16/03/2016;0;5,00000;BIONDA-33;123;146,00000;FATTURA N. 9 DEL 16/03/2016 ENOTECA VERDI BIRRA BIONDA "
          "BOTTIGLIA 33 CL;5;",
          "20/03/2016;0;60,00000;BIONDA-33;12;86,00000;CONFEZIONAMENTO BIRRA BIONDA BOTTIGLIA 33 CL;5;"}},
        {"a start before 2014 opens at 0", periodo("01/01/2012", "31/12/2013", bionda),
         {"10/05/2013;1000,00000;0;BIONDA-33;12;1000,00000;CONDIZIONAMENTO COTTA N. 3 BIRRA BIONDA BOTTIGLIA 33 "
          "CL;5;"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        anteprime = 0;
        cercaMovimenti(c.criteri);
        EXPECT_EQ(anteprime, 1);
        const QList<QByteArray> linee = lineeCsv();
        ASSERT_GE(linee.size(), 2);
        EXPECT_EQ(linee[0], QByteArray("Data;Carico;Scarico;Codice;Lotto;Giacenza;Note / Descrizione;T;"));
        EXPECT_EQ(linee[1], QByteArray(" ;;;;;;;;;;;;"));
        EXPECT_EQ(righeCsv(), c.righe);
    }
}

// Without an article the sixth column is the lot's expiry, shown for a lot not
// blank expiring from 06/07/2009 to 01/01/2050; a code that is no article's is
// still searched, with a warning.
TEST_F(RicercaMovimenti, WithoutAnArticleTheRowsShowTheExpiryOfTheirLot)
{
    usa<TFPROD_RIC_MOVIMENTI>(RICERCA_MOVIMENTI, [](TFPROD_RIC_MOVIMENTI& f) {
        cerca(f, periodo("16/03/2016", "02/04/2016"));
        EXPECT_EQ(f.DESCOD->toPlainText(), QStringLiteral("TUTTI"));
        EXPECT_TRUE(f.BAPRI->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
    });
    EXPECT_EQ(lineeCsv().value(0), QByteArray("Data;Carico;Scarico;Codice;Lotto;Data scad.;Note / Descrizione;T;"));
    EXPECT_EQ(chiaviCsv(), (QList<QByteArray>{"16/03/2016 BIONDA-33 A12  ", // expires 02/01/2050
                                              "16/03/2016 BIONDA-33 123  ", // expired 01/01/2009
                                              "20/03/2016 CONF-6 LX 20/03/2017",
                                              "20/03/2016 BIONDA-33 12 31/12/2049",
                                              "01/04/2016 MALTO-PILS M2 01/04/2017",
                                              "02/04/2016 TAPPI   "})); // no lot

    usa<TFPROD_RIC_MOVIMENTI>(RICERCA_MOVIMENTI, [](TFPROD_RIC_MOVIMENTI& f) {
        cerca(f, periodo("01/01/2013", "31/12/2016", [](Criteri& c) { c.codice = QStringLiteral("bionda"); }));
        EXPECT_EQ(f.DESCOD->toPlainText(),
                  QStringLiteral("ATTENZIONE, il codice digitato per la ricerca non è presente nella tabella"));
    });
    EXPECT_EQ(readBytes(PERCORSO_RIC_MOVIMENTI_CSV()),
              QByteArray("Data;Carico;Scarico;Codice;Lotto;Data scad.;Note / Descrizione;T;\r\n ;;;;;;;;;;;;\r\n"));
}

// The list button puts the article picked into the code, with its description
// and unit beside it; the search then carries its stock.
TEST_F(RicercaMovimenti, TheArticlePickedFromTheListIsSearchedWithItsStock)
{
    usa<TFPROD_RIC_MOVIMENTI>(
        RICERCA_MOVIMENTI,
        [this](TFPROD_RIC_MOVIMENTI& f) {
            forms.then<TFLISTVIEW>(pickRecord(2));
            click(f.BCODICE);
            EXPECT_EQ(f.CODICE->text(), QStringLiteral("BIONDA-33"));
            EXPECT_EQ(f.DESCOD->toPlainText(), QStringLiteral("BIONDA 33 CL - PZ"));
            EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
            forms.then<QPrintPreviewDialog>([](QPrintPreviewDialog& d) { d.reject(); });
            cerca(f, periodo("20/03/2016", "20/03/2016"));
        },
        0);
    EXPECT_EQ(righeCsv(), QList<QByteArray>{"20/03/2016;0;60,00000;BIONDA-33;12;86,00000;CONFEZIONAMENTO BIRRA BIONDA "
                                            "BOTTIGLIA 33 CL;5;"});
}

// The note is a word of the description upper-cased, the description's end
// counting as a blank: the last word of a full 250-character description is
// found, and an empty note passes that description too.
TEST_F(RicercaMovimenti, TheNoteIsAWordOfTheUpperCasedDescription)
{
    struct Caso {
        const char* nota;
        QList<QByteArray> chiavi;
    };
    const std::vector<Caso> casi = {
        {"SILOS", {"01/04/2016 MALTO-PILS M2 01/04/2017"}},
        {"SILO", {}},
        {"CITTÀ", {"15/03/2016 BIONDA-33 12 31/12/2049"}},
        {"RIF. FORNITORE", {"01/04/2016 MALTO-PILS M2 01/04/2017"}},
        {"", {"01/04/2016 MALTO-PILS M2 01/04/2017", "02/04/2016 TAPPI   "}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nota);
        cercaMovimenti(periodo("15/03/2016", "02/04/2016", [&](Criteri& k) {
            k.nota = QString::fromUtf8(c.nota);
            if (k.nota.isEmpty())
                k.dal = QStringLiteral("01/04/2016");
        }));
        EXPECT_EQ(chiaviCsv(), c.chiavi);
    }
}

// ELENCO chooses kinds of movement, TIPART classes, TIPMOV the direction; the
// direction and the class keep their choice from one opening to the next, the
// kind starts again from "Tutti".
TEST_F(RicercaMovimenti, TheOptionsChooseKindsClassesAndDirection)
{
    struct Caso {
        const char* nome;
        int elenco;
        int tipart;
        int tipmov;
        QList<QByteArray> date; // date and code of each row
    };
    const std::vector<Caso> casi = {
        {"Solo vendite", 1, dati::CLASSI_TUTTE, 0,
         {"05/02/2015 BIONDA-33", "16/03/2016 BIONDA-33", "16/03/2016 BIONDA-33"}},
        {"Solo ordini", 2, dati::CLASSI_TUTTE, 0, {"05/04/2016 BIONDA-33", "06/04/2016 BIONDA-33"}},
        {"XAB/DDT NON traslativi", 3, dati::CLASSI_TUTTE, 0, {"14/03/2016 BIONDA-33"}},
        {"Solo magazzino", 4, dati::CLASSI_TUTTE, 0,
         {"01/06/2015 BIONDA-33", "10/03/2016 BIONDA-33", "15/03/2016 BIONDA-33", "31/12/2016 BIONDA-33"}},
        {"Solo cotte", 5, dati::CLASSI_TUTTE, 0, {"06/02/2015 MALTO-PILS"}},
        {"Solo condizionamenti", 6, dati::CLASSI_TUTTE, 0, {"02/04/2016 TAPPI"}},
        {"Solo confezionamenti", 7, dati::CLASSI_TUTTE, 0, {"20/03/2016 CONF-6", "20/03/2016 BIONDA-33"}},
        {"Solo acquisti", 8, dati::CLASSI_TUTTE, 0, {"01/04/2016 MALTO-PILS"}},
        {"raw materials", 0, 0, 0, {"06/02/2015 MALTO-PILS", "01/04/2016 MALTO-PILS"}},
        {"raw materials unloaded", 0, 0, SOLO_SCARICHI, {"06/02/2015 MALTO-PILS"}},
        {"packs", 0, 6, 0, {"20/03/2016 CONF-6"}},
        {"units and packs loaded in the production", 7, dati::CLASSI_UNITA_E_COMPOSIZIONI, SOLO_CARICHI,
         {"20/03/2016 CONF-6"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        usa<TFPROD_RIC_MOVIMENTI>(RICERCA_MOVIMENTI, [&](TFPROD_RIC_MOVIMENTI& f) {
            EXPECT_EQ(f.ELENCO->count(), 9);
            EXPECT_EQ(f.ELENCO->itemIndex(), 0) << "starts again from Tutti";
            cerca(f, periodo("01/01/2015", "31/12/2016", [&](Criteri& k) {
                k.elenco = c.elenco;
                k.tipart = c.tipart;
                k.tipmov = c.tipmov;
            }));
        });
        QList<QByteArray> date;
        for (const QByteArray& r : righeCsv())
            date << r.split(';')[0] + ' ' + r.split(';')[3];
        EXPECT_EQ(date, c.date);
        usa<TFPROD_RIC_MOVIMENTI>(
            RICERCA_MOVIMENTI,
            [&](TFPROD_RIC_MOVIMENTI& f) {
                EXPECT_EQ(f.TIPART->itemIndex(), c.tipart) << "kept";
                EXPECT_EQ(f.TIPMOV->itemIndex(), c.tipmov) << "kept";
                EXPECT_TRUE(f.CODICE->text().isEmpty());
            },
            0);
    }
}

// A deposit picked from "Altri Depositi": its own journals, its name in the
// caption and the title, five kinds of movement.
TEST_F(RicercaMovimenti, ADepositIsSearchedInItsOwnJournalsUnderItsName)
{
    usa<TFPROD_RIC_MOVIMENTI>(
        RICERCA_DEPOSITO,
        [&](TFPROD_RIC_MOVIMENTI& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca movimenti magazzino prodotti DEPOSITO NORD ASTI"));
            EXPECT_EQ(f.ELENCO->count(), 5);
            cerca(f, periodo("01/01/2016", "31/12/2016", [](Criteri& c) { c.codice = QStringLiteral("BIONDA-33"); }));
            elenco = f.elenco();
        },
        1, 1);
    EXPECT_EQ(righeCsv(),
              QList<QByteArray>{"16/03/2016;0;1,00000;BIONDA-33;12;-1,00000;ROTTURA BIRRA BIONDA BOTTIGLIA 33 CL;5;"});
    ASSERT_TRUE(elenco);
    EXPECT_EQ(elenco->titolo, QStringLiteral("Ricerca movimenti del magazzino dal 01/01/2016 al 31/12/2016 DEPOSITO "
                                             "NORD ASTI  (stampa del ")
                                  + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + u')');

    usa<TFPROD_RIC_MOVIMENTI>(RICERCA_MOVIMENTI, [](TFPROD_RIC_MOVIMENTI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca movimenti magazzino prodotti"));
        EXPECT_EQ(f.ELENCO->count(), 9);
        cerca(f, periodo("01/01/2016", "31/12/2016"));
    });
    EXPECT_EQ(righeCsv().size(), 12);
}

// A click on "&CONFERMA" while a date does not read, or the period is reversed,
// runs nothing in either search, even after a search of a good period: the
// focus goes back to the first date and the last CSV stays as it was.
TEST_F(RicercaMovimenti, AClickWhileADateDoesNotReadRunsNothing)
{
    struct Caso {
        const char* nome;
        const char* dal;
        const char* al;
    };
    const Caso casi[] = {
        {"a day that does not exist", "31/02/2016", "31/12/2016"},
        {"an end that does not read", "01/01/2016", "__/__/2016"},
        {"an end before the start", "02/04/2016", "01/04/2016"},
    };
    for (const int azione : {RICERCA_MOVIMENTI, RICERCA_TUTTI}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.nome);
            SCOPED_TRACE(azione);
            anteprime = 0;
            QByteArray prima;
            usaRicerca(azione, [&](TFRICERCA_MOVIMENTI& f) {
                cerca(f, periodo("01/01/2016", "31/12/2016"));
                prima = readBytes(PERCORSO_RIC_MOVIMENTI_CSV());
                f.DALLADATA->setText(QString::fromLatin1(c.dal));
                f.ALLADATA->setText(QString::fromLatin1(c.al));
                f.CODICE->setFocus();
                click(f.BCONF);
                EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
                click(f.BCONF);
                EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
            });
            EXPECT_EQ(anteprime, 1) << "only the first search";
            EXPECT_EQ(readBytes(PERCORSO_RIC_MOVIMENTI_CSV()), prima);
        }
    }
}

// The totals under the rows are the sums of the CSV's columns, with their
// difference; the title stands on every page.
TEST_F(RicercaMovimenti, TheTotalsAreTheSumsOfTheCsvRows)
{
    for (const int azione : {RICERCA_MOVIMENTI, RICERCA_TUTTI}) {
        SCOPED_TRACE(azione);
        const Criteri c = periodo("01/01/2013", "31/12/2016");
        if (azione == RICERCA_TUTTI)
            cercaTutti(c);
        else
            cercaMovimenti(c);
        double carichi = 0;
        double scarichi = 0;
        for (const QByteArray& r : righeCsv()) {
            const QList<QByteArray> campi = r.split(';');
            carichi += numeri::TESTO_A_REALE(QString::fromLatin1(campi[1]), 5);
            scarichi += numeri::TESTO_A_REALE(QString::fromLatin1(campi[2]), 5);
        }
        ASSERT_TRUE(elenco);
        EXPECT_EQ(elenco->righe.size(), static_cast<std::size_t>(righeCsv().size()));
        EXPECT_EQ(elenco->totali, (QStringList{QStringLiteral("TOTALI"), numeri::FORMATTA_NUMERO(0, 0, carichi),
                                               numeri::FORMATTA_NUMERO(0, 0, scarichi)}));
        ASSERT_TRUE(elenco->testoTotale);
        EXPECT_EQ(elenco->testoTotale->testo,
                  QStringLiteral("(Differenza: ") + numeri::FORMATTA_NUMERO(0, 0, carichi - scarichi) + u')');
    }

    StampaElencoStock job(*elenco);
    const report::ReportDocument stampa = report::render(job);
    const QString testo = dumpReport(stampa);
    EXPECT_EQ(testo.count(QStringLiteral("Ricerca movimenti di tutti i magazzini dal 01/01/2013 al 31/12/2016  (stampa del ")),
              stampa.pageCount());
    for (const char* atteso : {"TOTALI", "magazzino", "Note / Descrizione", "(Differenza: "})
        EXPECT_TRUE(testo.contains(QLatin1String(atteso))) << atteso;
}

// A journal that is damaged shows the runtime's error box and no preview.
TEST_F(RicercaMovimenti, ADamagedJournalIsReportedAndNothingIsShown)
{
    writeBytesFile(FILE_MOVIMENTI(QStringLiteral("2015"), CODICE_DEPOSITO::PRINCIPALE), QByteArray("ROTTO"));
    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    usa<TFPROD_RIC_MOVIMENTI>(
        RICERCA_MOVIMENTI,
        [](TFPROD_RIC_MOVIMENTI& f) {
            cerca(f, periodo("15/03/2016", "31/12/2016", [](Criteri& c) { c.codice = QStringLiteral("BIONDA-33"); }));
            EXPECT_FALSE(f.BAPRI->isVisible());
        },
        0);
    ASSERT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
    EXPECT_TRUE(messaggi.requests().front().text.contains(QStringLiteral("MOV2015.DAT")));
}

// Over every deposit: on one date the main warehouse's rows first, then each
// deposit's in the order of the list (10000, 20000, those of "MAGAZZINI.TAB"),
// a deposit's row earlier than every other first; the goods set aside for
// orders never. "RIEPILOGO.DAT" holds the rows with their deposit's code.
TEST_F(RicercaMovimenti, OverEveryDepositTheRowsFollowTheDatesMainWarehouseFirst)
{
    cercaTutti(periodo("01/01/2016", "31/12/2016"));
    const QList<QByteArray> linee = lineeCsv();
    ASSERT_GE(linee.size(), 2);
    EXPECT_EQ(linee[0], QByteArray("Data;Carico;Scarico;Codice;Lotto;Magazzino;Note / Descrizione;T;"));
    EXPECT_EQ(linee[1], QByteArray(" ;;;;;;;;;;"));
    EXPECT_EQ(chiaviCsv(), (QList<QByteArray>{
                               "01/03/2016 BIONDA-33 12 10000",   "10/03/2016 BIONDA-33 12 0",
                               "14/03/2016 BIONDA-33 12 0",       "15/03/2016 BIONDA-33 12 0",
                               "15/03/2016 BIONDA-33 A12 10000",  "15/03/2016 TAPPI T1 1",
                               "16/03/2016 BIONDA-33 A12 0",      "16/03/2016 BIONDA-33 123 0",
                               "16/03/2016 BIONDA-33 12 1",       "20/03/2016 CONF-6 LX 0",
                               "20/03/2016 BIONDA-33 12 0",       "01/04/2016 MALTO-PILS M2 0",
                               "02/04/2016 TAPPI  0",             "05/04/2016 BIONDA-33 12 0",
                               "06/04/2016 BIONDA-33 12 0",       "31/12/2016 BIONDA-33 12 0",
                           }));

    const auto riepilogo = files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("RIEPILOGO.DAT")));
    ASSERT_EQ(riepilogo.size(), 16u);
    EXPECT_EQ(riepilogo[0].TIPO_MOVIMENTO, 10000);
    EXPECT_EQ(riepilogo[0].DESCRIZIONE.bytes().size(), 250u) << "as stored, padded";
    EXPECT_EQ(riepilogo[5].TIPO_MOVIMENTO, 1);
    EXPECT_EQ(riepilogo[5].ID, 1);
    EXPECT_EQ(riepilogo[1].TIPO_MOVIMENTO, 0);
}

// The lot typed is the whole lot in the main warehouse and a word of the lot in
// the other deposits; the class chosen acts on every deposit; the three option
// groups keep their choice.
TEST_F(RicercaMovimenti, OverEveryDepositTheLotAndTheClassActOnEachDeposit)
{
    struct Caso {
        const char* nome;
        Criteri criteri;
        QList<QByteArray> chiavi;
    };
    const std::vector<Caso> casi = {
        {"lot 12",
         periodo("01/03/2016", "16/03/2016", [](Criteri& c) { c.lotto = QStringLiteral("12"); }),
         {"01/03/2016 BIONDA-33 12 10000", "10/03/2016 BIONDA-33 12 0", "14/03/2016 BIONDA-33 12 0",
          "15/03/2016 BIONDA-33 12 0", "15/03/2016 BIONDA-33 A12 10000", "16/03/2016 BIONDA-33 12 1"}},
        {"crown caps, of the class chosen, in every deposit",
         periodo("01/01/2016", "31/12/2016", [](Criteri& c) { c.tipart = 1; }),
         {"15/03/2016 TAPPI T1 1", "02/04/2016 TAPPI  0"}},
        {"manual unloads of own beer",
         periodo("01/01/2015", "31/12/2016",
                 [](Criteri& c) {
                     c.tipart = 5;
                     c.elenco = 1;
                     c.tipmov = SOLO_SCARICHI;
                 }),
         {"01/03/2016 BIONDA-33 12 10000", "10/03/2016 BIONDA-33 12 0", "16/03/2016 BIONDA-33 12 1"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cercaTutti(c.criteri);
        EXPECT_EQ(chiaviCsv(), c.chiavi);
        usa<TFPROD_RIC_MOVIMENTI_TUTTI>(
            RICERCA_TUTTI,
            [&](TFPROD_RIC_MOVIMENTI_TUTTI& f) {
                EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca movimenti di tutti i prodotti"));
                EXPECT_EQ(f.ELENCO->itemIndex(), c.criteri.elenco);
                EXPECT_EQ(f.TIPART->itemIndex(), c.criteri.tipart);
                EXPECT_EQ(f.TIPMOV->itemIndex(), c.criteri.tipmov);
            },
            0);
    }
}

// A manual load, of a beer that no journal of the fixture moves.
REC_ARTICOLO movimento(std::int32_t id, double data, double quantita = 1)
{
    return articolo(id, QStringLiteral("BIONDA-50"), QStringLiteral("12"), 0, quantita, [&](REC_ARTICOLO& r) {
        r.DATA = data;
        r.EAN13 = "C";
        r.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
    });
}

// A deposit's row goes before the first row dated later in the rows gathered so
// far, also when the main warehouse's journal is out of date order.
TEST_F(RicercaMovimenti, ADepositRowGoesBeforeTheFirstRowDatedLater)
{
    struct Caso {
        const char* nome;
        std::vector<REC_ARTICOLO> principale;
        std::vector<int> attesi; // ids: deposit rows from 100
    };
    const std::vector<Caso> casi = {
        {"in order",
         {movimento(1, giorno(2017, 3, 5)), movimento(2, giorno(2017, 3, 7)), movimento(3, giorno(2017, 3, 10))},
         {1, 2, 100, 101, 3}},
        {"out of order", {movimento(1, giorno(2017, 3, 10)), movimento(2, giorno(2017, 3, 5))}, {100, 101, 1, 2}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2017"), CODICE_DEPOSITO::PRINCIPALE), c.principale);
        files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2017"), CODICE_DEPOSITO::SPACCIO),
                            std::vector<REC_ARTICOLO>{movimento(100, giorno(2017, 3, 7))});
        files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2017"), 1),
                            std::vector<REC_ARTICOLO>{movimento(101, giorno(2017, 3, 7))});
        dati::CriteriMovimenti criteri;
        criteri.periodo = {giorno(2017, 1, 1), giorno(2017, 12, 31), 2017, 2017};
        std::vector<int> ids;
        for (const REC_ARTICOLO& r : dati::CERCA_MOVIMENTI_TUTTI(criteri))
            ids.push_back(r.ID);
        EXPECT_EQ(ids, c.attesi);
    }
}

// The period's days compare with the dates as stored: a movement late on the day
// before the start opens the running stock, one late on the last day is out of
// the period, in both searches.
TEST_F(RicercaMovimenti, ThePeriodTakesTheDatesAsStored)
{
    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2017"), CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{movimento(1, giorno(2017, 3, 4) + 0.5, 10),
                                                  movimento(2, giorno(2017, 3, 5), 1),
                                                  movimento(3, giorno(2017, 3, 10) + 0.5, 100)});
    dati::CriteriMovimenti criteri;
    criteri.periodo = {giorno(2017, 3, 5), giorno(2017, 3, 10), 2017, 2017};
    criteri.codice = "BIONDA-50";

    const std::vector<dati::RigaMovimento> righe = dati::CERCA_MOVIMENTI(CODICE_DEPOSITO::PRINCIPALE, criteri, true);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].movimento.ID, 2);
    EXPECT_EQ(righe[0].giacenza, 11);

    const std::vector<REC_ARTICOLO> tutti = dati::CERCA_MOVIMENTI_TUTTI(criteri);
    ASSERT_EQ(tutti.size(), 1u);
    EXPECT_EQ(tutti[0].ID, 2);
}

// The running stock opens with every journal from 2014 that stands, whatever the
// letter case of its name and however many years before it are missing; inside
// a unit of work a journal the unit wrote counts before it reaches the disk.
TEST_F(RicercaMovimenti, TheOpeningFindsEachJournalThatStandsInAnyCase)
{
    const QString del2019 = FILE_MOVIMENTI(QStringLiteral("2019"), CODICE_DEPOSITO::PRINCIPALE);
    const QString minuscolo = files::joinPath(CARTELLA_MAGAZZINO, QStringLiteral("mov2019.dat"));
    files::writeRecords(del2019, std::vector<REC_ARTICOLO>{movimento(1, giorno(2019, 6, 1), 10)});
    ASSERT_TRUE(QFile::rename(del2019, minuscolo));
    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2021"), CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{movimento(2, giorno(2021, 2, 1), 5)});
    dati::CriteriMovimenti criteri;
    criteri.periodo = {giorno(2021, 1, 1), giorno(2021, 12, 31), 2021, 2021};
    criteri.codice = "BIONDA-50";

    std::vector<dati::RigaMovimento> righe = dati::CERCA_MOVIMENTI(CODICE_DEPOSITO::PRINCIPALE, criteri, true);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].giacenza, 15);

    files::UnitOfWork unita;
    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2020"), CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{movimento(3, giorno(2020, 3, 1), 100)});
    righe = dati::CERCA_MOVIMENTI(CODICE_DEPOSITO::PRINCIPALE, criteri, true);
    unita.rollback();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].giacenza, 115);
}

// The word tests, the field's end counting as a blank.
TEST(ParolaNelCampo, IsFoundFollowedByABlankOrTheFieldsEnd)
{
    struct Caso {
        const char* campo;
        std::size_t capacita;
        const char* parola;
        bool maiuscole;
        bool trovata;
    };
    const std::string pieno(246, 'X');
    const Caso casi[] = {
        {"12", 20, "12", false, true},
        {"A12                 ", 20, "12", false, true},
        {"123", 20, "12", false, false},
        {"ABCDEFGHIJKLMNOPQR12", 20, "12", false, true},
        {"ABCDEFGHIJKLMNOPQR12", 20, "R1", false, false},
        {"12 123", 20, "123", false, true},
        {"", 20, "", false, true},
        {"", 20, "1", false, false},
        {"reso da citt\xe0", 250, "CITT\xc0", true, true},
        {"reso da citt\xe0", 250, "CITT\xc0", false, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.campo) + " / " + c.parola);
        EXPECT_EQ(dati::CONTIENE_PAROLA(c.campo, c.capacita, c.parola, c.maiuscole), c.trovata);
    }
    EXPECT_TRUE(dati::CONTIENE_PAROLA(pieno + " FIN", 250, "FIN", true)) << "the last word of a full description";
    EXPECT_TRUE(dati::CONTIENE_PAROLA(pieno + " FIN", 250, "", true)) << "an empty note passes it";
}

// The golden runners (tests/stock/GoldenTest.cpp): the search opened from that
// menu action (for a deposit, picked by its id), the period and the criteria of
// the words typed, its preview closed. Output: RIC_MOVIMENTI.CSV.
//   FPROD_RIC_MOVIMENTI <action> <from> <to> [deposito=<id>] [codice=<code>] [lotto=<lot>]
//   FPROD_RIC_MOVIMENTI_TUTTI <from> <to> [codice=<code>] [lotto=<lot>]
template <class F>
GoldenOutputs ricercaDaMenu(int azione, const QStringList& parole)
{
    REGISTRA_FORMS_STOCK();
    Criteri c;
    c.dal = parole.value(0);
    c.al = parole.value(1);
    std::int32_t deposito = -1;
    for (const QString& p : parole.mid(2)) {
        const QString valore = p.section(QLatin1Char('='), 1);
        if (p.startsWith(QLatin1String("deposito=")))
            deposito = valore.toInt();
        else if (p.startsWith(QLatin1String("codice=")))
            c.codice = valore;
        else if (p.startsWith(QLatin1String("lotto=")))
            c.lotto = valore;
    }
    DialogScript script;
    useFromMenu<F>(script, azione, [&](F& f) { cerca(f, c); },
                   {.picked = deposito >= 0 ? std::optional(deposito) : std::nullopt, .previews = 1});
    ui::destroyForms();
    return {{QStringLiteral("RIC_MOVIMENTI.CSV"), readBytes(PERCORSO_RIC_MOVIMENTI_CSV())}};
}

GoldenOutputs ricercaMovimentiDaMenu(const QStringList& parole, const TempFolder&)
{
    return ricercaDaMenu<TFPROD_RIC_MOVIMENTI>(parole.value(0).toInt(), parole.mid(1));
}

GoldenOutputs ricercaTuttiDaMenu(const QStringList& parole, const TempFolder&)
{
    return ricercaDaMenu<TFPROD_RIC_MOVIMENTI_TUTTI>(RICERCA_TUTTI, parole);
}

} // namespace test_ric_movimenti
