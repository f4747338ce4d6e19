// The raw-material stock at a date with its load notes and the litres moved, from
// their menu roads, over one set of journals of 2013 to 2016: manual, production
// and document movements of the main warehouse, the company shop and a deposit of
// the user, beside the van stock and the goods set aside for orders, which neither
// search reads. What each search counts, the rows of its CSV and of its work file,
// its printout and its totals, and what the form does around the search.

#include "stock/UFORMS_STOCK.h"
#include "stock/UPROD_GIACENZE_MP_NOTE.h"
#include "stock/UPROD_RIC_LITRI.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>
#include <vector>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_giacenze_note_litri {

constexpr int GIACENZE_MP_NOTE = 371; // "Deposito fiscale > Giacenza Materie Prime con note"
constexpr int LITRI = 65;             // "Situazioni > Movimenti di carico/scarico in litri "

constexpr std::int32_t NORD = 1; // the user's deposit
// A description of 120 characters: the printout shows its first 100.
const QString LIEVITO_LUNGO = QStringLiteral("LIEVITO SECCO ") + QString(106, QLatin1Char('X'));

struct Movimento {
    double data;
    const char* codice;
    const char* lotto;
    char verso;
    double quantita;
    std::int32_t tipo;
    std::int32_t classe;
    const char* testo = "";
    std::int32_t numero = 0; // the causale of a document movement
};

void scriviGiornale(int anno, std::int32_t deposito, const std::vector<Movimento>& movimenti)
{
    std::vector<REC_ARTICOLO> righe;
    for (const Movimento& m : movimenti) {
        righe.push_back(articolo(std::int32_t(righe.size()) + 1, QString::fromLatin1(m.codice),
                                 QString::fromLatin1(m.lotto), 0, m.quantita, [&](REC_ARTICOLO& r) {
                                     r.DATA = m.data;
                                     r.EAN13 = QString(QLatin1Char(m.verso));
                                     r.TIPO_MOVIMENTO = m.tipo;
                                     r.TIPO_ARTICOLO = m.classe;
                                     r.DESCRIZIONE = m.testo;
                                     r.NUMERO = m.numero;
                                 }));
    }
    files::writeRecords(FILE_MOVIMENTI(QString::number(anno), deposito), righe);
}

struct Articolo {
    std::int32_t id;
    const char* codice;
    std::int32_t classe;
    QString descrizione;
    const char* unita;
    // the default line: its description, litres of a unit and degrees Plato
    const char* scheda;
    double volume = 0;
    double plato = 0;
};

// The articles, in this order, and their default lines (ROSSA-75 has none);
// a pack of 24 BIONDA-33 and a carton. TAPPI was class 0 when its movements
// were stored; A10's movement was stored as class 2.
void scriviArticoli()
{
    const std::vector<Articolo> articoli = {
        {1, "MALTO-PILS", 0, QStringLiteral("MALTO PILSNER"), "KG", "MALTO PILSNER IN SACCHI"},
        {2, "A2", 0, QStringLiteral("LUPPOLO A2"), "KG", "LUPPOLO A2 IN PELLET"},
        {3, "A10", 0, LIEVITO_LUNGO, "GR", "LIEVITO"},
        {4, "TAPPI", 1, QStringLiteral("TAPPI A CORONA"), "PZ", "TAPPI"},
        {5, "BIONDA-33", 5, QStringLiteral("BIONDA 33"), "PZ", "BIONDA IN BOTTIGLIA DA 33 CL", 0.33, 12},
        {6, "CONF-24", 6, QStringLiteral("CONFEZIONE 24"), "CF", "CONFEZIONE DA 24 BIONDE", 0, 0},
        {7, "CARTONE", 1, QStringLiteral("CARTONE"), "PZ", "CARTONE", 0},
        {8, "ROSSA-75", 5, QStringLiteral("ROSSA 75"), "PZ", nullptr},
        {9, "AMBRATA-50", 5, QStringLiteral("AMBRATA 50"), "PZ", "AMBRATA DA 50 CL", 0.5, 14},
    };
    std::vector<REC_ARTICOLO> codifiche;
    for (const Articolo& a : articoli) {
        codifiche.push_back(articolo(a.id, QString::fromLatin1(a.codice), [&](REC_ARTICOLO& r) {
            r.TIPO_ARTICOLO = a.classe;
            r.DESCRIZIONE = a.descrizione;
            r.UNITA_MISURA = a.unita;
        }));
        if (!a.scheda)
            continue;
        files::writeRecords(FILE_DESCRIZIONE(a.id),
                            std::vector<REC_DETTAGLIO>{dettaglio(a.id, QString::fromLatin1(a.codice), 0, [&](REC_DETTAGLIO& r) {
                                r.TIPO_ARTICOLO = a.classe;
                                r.DESCRIZIONE = a.scheda;
                                r.UNITA_MISURA = a.unita;
                                r.VOLUME = a.volume;
                                r.GRADO_PLATO = a.plato;
                            })});
    }
    files::writeRecords(FILE_CODIFICHE(), codifiche);
    files::writeRecords(FILE_COMPOSIZIONE(6),
                        std::vector<REC_ARTICOLO>{articolo(1, QStringLiteral("BIONDA-33"), 0, 0, 24),
                                                  articolo(2, QStringLiteral("CARTONE"), 0, 0, 1)});
}

// The journals of 2013 to 2016 and the deposits.
void semina()
{
    scriviArticoli();
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
                        std::vector<REC_DITTA>{ditta(1, QStringLiteral("DEPOSITO NORD"), [](REC_DITTA& d) {
                            d.INTER1 = NORD;
                            d.LOCALI = "ASTI";
                        })});
    scriviGiornale(2013, 0, {
        {giorno(2013, 12, 10), "MALTO-PILS", "M0", 'C', 100, 99, 0, "GIACENZA DEL 2013"},
        {giorno(2013, 12, 20), "BIONDA-33", "B0", 'C', 1000, 101, 5},
    });
    scriviGiornale(2014, 0, {
        {giorno(2014, 1, 15), "MALTO-PILS", "M1", 'C', 50, 11, 0, "DDT 12 MALTERIA ROSSI"},
        {giorno(2014, 1, 20), "A2", "L2", 'S', 3, 99, 0, "SCARICO PER PROVA"},
        {giorno(2014, 1, 21), "A2", "L2", 'C', 10, 99, 0, "CARICO LUPPOLO"},
        {giorno(2014, 1, 22), "MALTO-PILS", "M9", 'C', 1, 99, 0, "CAMPIONE"},
        {giorno(2014, 2, 1), "TAPPI", "T1", 'C', 500, 99, 0, "TAPPI"},
        {giorno(2014, 2, 2), "IGNOTO", "X1", 'C', 7, 99, 0, "CARICO IGNOTO"},
        {giorno(2014, 12, 31), "BIONDA-33", "B1", 'C', 1000, 101, 5},
    });
    scriviGiornale(2015, 0, {
        {giorno(2015, 1, 1), "ROSSA-75", "R1", 'C', 3, 99, 5, "RINVENIMENTO"},
        {giorno(2015, 2, 10), "BIONDA-33", "B1", 'C', 100, 101, 5, "CONDIZIONAMENTO COTTA 3"},
        {giorno(2015, 2, 10), "TAPPI", "T1", 'S', 100, 102, 1},
        // a reconditioning's head is stored without a class
        {giorno(2015, 2, 20), "BIONDA-33", "B1", 'S', 24, 106, 0, "RICONDIZIONAMENTO"},
        {giorno(2015, 3, 1), "CONF-24", "P1", 'C', 2, 103, 6},
        {giorno(2015, 3, 1), "BIONDA-33", "B1", 'S', 48, 104, 5},
        {giorno(2015, 3, 5), "BIONDA-33", "B1", 'S', 10, 2, 5, "DDT 7", 0},
        {giorno(2015, 3, 6), "BIONDA-33", "B1", 'S', 6, 2, 5, "DDT 8 ALLO SPACCIO", 3},
        {giorno(2015, 3, 7), "BIONDA-33", "B1", 'C', 1, 7, 5, "NOTA DI CREDITO 1", 0},
        {giorno(2015, 3, 8), "ROSSA-75", "R2", 'C', 5, 11, 5, "ACQUISTO"},
        {giorno(2015, 3, 9), "ROSSA-75", "R1", 'S', 2, 18, 5, "ORDINE EVASO"},
        {giorno(2015, 3, 10), "MALTO-PILS", "M1", 'S', 20, 100, 0, "COTTA 3"},
        {giorno(2015, 3, 11), "A10", "L10", 'C', 4, 99, 2, "LIEVITO SECCO"},
        {giorno(2015, 3, 12), "MALTO-PILS", "M2", 'C', 30, 11, 0, "DDT 5 MALTERIA ROSSI"},
        {giorno(2015, 6, 15), "MALTO-PILS", "M2", 'S', 30, 100, 0, "COTTA 4"},
        {giorno(2015, 6, 20), "SCURA-50", "S1", 'C', 6, 101, 5, "CONDIZIONAMENTO COTTA 4"},
        // a use given back: 5 loaded and 5 unloaded less
        {giorno(2015, 7, 1), "AMBRATA-50", "Z5", 'C', 5, 101, 5},
        {giorno(2015, 7, 2), "AMBRATA-50", "Z5", 'C', 5, 104, 5},
        {giorno(2015, 12, 31), "ROSSA-75", "R1", 'C', 10, 107, 5},
    });
    scriviGiornale(2016, 0, {
        {giorno(2016, 1, 1), "BIONDA-33", "B1", 'C', 500, 101, 5},
        {giorno(2016, 5, 5), "MALTO-PILS", "M1", 'S', 5, 100, 0, "COTTA 1"},
        {giorno(2016, 5, 5), "MALTO-PILS", "M0", 'C', 2, 99, 0, "RINVENIMENTO M0"},
        {giorno(2016, 5, 6), "A2", "L2", 'S', 2.5, 100, 0, "COTTA 2"},
    });
    scriviGiornale(2015, CODICE_DEPOSITO::SPACCIO, {
        {giorno(2015, 3, 6), "BIONDA-33", "B1", 'C', 6, 2, 5, "DDT 8 ALLO SPACCIO", 3},
        {giorno(2015, 3, 7), "BIONDA-33", "B1", 'S', 4, 9, 5, "SCONTRINI", 0},
        {giorno(2015, 3, 8), "MALTO-PILS", "M1", 'C', 999, 99, 0},
    });
    scriviGiornale(2015, NORD, {{giorno(2015, 3, 9), "BIONDA-33", "B1", 'S', 2, 99, 5, "ROTTURA"}});
    scriviGiornale(2015, CODICE_DEPOSITO::TENTATA_VENDITA, {{giorno(2015, 3, 9), "BIONDA-33", "B1", 'S', 50, 9, 5, "", 0}});
    scriviGiornale(2015, CODICE_DEPOSITO::ORDINI, {{giorno(2015, 3, 9), "BIONDA-33", "B1", 'S', 70, 99, 5}});
}

// A CSV's bytes: its lines, each with its line end.
QByteArray righe(const QList<QByteArray>& linee)
{
    QByteArray testo;
    for (const QByteArray& l : linee)
        testo += l + "\r\n";
    return testo;
}

const QByteArray TESTA_NOTE = righe({"Articolo;Lotto;Descrizione;U.M.;Giacenze;Note di carico;", " ;;;;;;;;;;;;;"});
const QByteArray TESTA_LITRI =
    righe({"Articolo;Descrizione;Q.Car.;Litri Car.;Hlg Car,;Q.Scar.;Litri Scar.;Hlg Scar.;", " ;;;;;;;;;;;;;"});

QString csvNote()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("GIAC_MOV.CSV"));
}

QString csvLitri()
{
    return files::joinPath(CARTELLA_TEMP, QStringLiteral("MOV_LITRI.CSV"));
}

// The sum of a column of a CSV's rows (after its two header lines).
double sommaColonna(const QByteArray& csv, int colonna)
{
    double somma = 0;
    const QList<QByteArray> linee = csv.split('\n');
    for (qsizetype i = 2; i < linee.size(); ++i) {
        if (!linee[i].trimmed().isEmpty())
            somma += QString::fromLatin1(linee[i].split(';').value(colonna)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
    return somma;
}

double numeroStampato(const QString& testo)
{
    return QString(testo).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// The texts of a printout's first page (dumpReport lines "1 T x y align points
// bold text"): the line of that text, empty when there is none.
QString voceDi(const QStringList& voci, const QString& testo)
{
    const QRegularExpression e(QStringLiteral("^1 T \\S+ \\S+ \\S+ \\S+ \\S+ ") + QRegularExpression::escape(testo)
                               + QLatin1Char('$'));
    return voci.filter(e).value(0);
}

QString campoVoce(const QString& voce, int campo)
{
    return voce.section(QLatin1Char(' '), campo, campo);
}

// A golden case's search: the user opens the form of the menu action, types
// into it (`prima`), confirms, closes the preview and leaves the form; `dopo`
// reads what the form kept of the search before it is left.
template <class F>
void cercaDaMenu(int azione, const std::function<void(F&)>& prima, const std::function<void(F&)>& dopo = {})
{
    REGISTRA_FORMS_STOCK();
    DialogScript script;
    useFromMenu<F>(
        script, azione,
        [&](F& f) {
            prima(f);
            f.BCONF->setFocus();
            click(f.BCONF);
            if (dopo)
                dopo(f);
        },
        {.previews = 1});
    ui::destroyForms();
}

// FPROD_GIACENZE_MP_NOTE <date>: the raw-material stock at the date, every code.
// Output: GIAC_MOV.CSV (its printout's title holds the day it is printed).
GoldenOutputs giacenzeMpNoteDaMenu(const QStringList& parole, const TempFolder&)
{
    cercaDaMenu<TFPROD_GIACENZE_MP_NOTE>(GIACENZE_MP_NOTE,
                                         [&](TFPROD_GIACENZE_MP_NOTE& f) { f.ALLADATA->setText(parole.value(0)); });
    return {{QStringLiteral("GIAC_MOV.CSV"), readBytes(csvNote())}};
}

// FPROD_RIC_LITRI <from> <to>: the litres moved in the period, every code and lot.
// Outputs: MOV_LITRI.CSV and the printout, report.txt.
GoldenOutputs litriDaMenu(const QStringList& parole, const TempFolder&)
{
    QByteArray stampa;
    cercaDaMenu<TFPROD_RIC_LITRI>(
        LITRI,
        [&](TFPROD_RIC_LITRI& f) {
            f.DALLADATA->setText(parole.value(0));
            f.ALLADATA->setText(parole.value(1));
        },
        [&](TFPROD_RIC_LITRI& f) {
            if (!f.elenco())
                return;
            StampaElencoStock job(*f.elenco());
            stampa = dumpReport(report::render(job)).toUtf8();
        });
    return {{QStringLiteral("MOV_LITRI.CSV"), readBytes(csvLitri())}, {QStringLiteral("report.txt"), stampa}};
}

class GiacenzeNoteLitri : public testing::Test {
protected:
    GiacenzeNoteLitri()
    {
        REGISTRA_FORMS_STOCK();
        semina();
    }
    ~GiacenzeNoteLitri() override { ui::destroyForms(); }

    // The user opens the form from its menu action, does what `utente` says in
    // it and leaves it; each preview opened meanwhile is counted and closed.
    template <class F>
    void usa(int azione, const std::function<void(F&)>& utente)
    {
        DialogScript forms;
        useFromMenu<F>(forms, azione, utente, {.previews = anteprimePreviste, .previewsOpened = &anteprime});
    }

    // The focus brought to BCONF, then a click on it.
    static void conferma(QPushButton* bconf)
    {
        bconf->setFocus();
        click(bconf);
    }

    // The raw-material stock at that date, of that code.
    void note(double data, const QString& codice, const std::function<void(TFPROD_GIACENZE_MP_NOTE&)>& dopo = {})
    {
        usa<TFPROD_GIACENZE_MP_NOTE>(GIACENZE_MP_NOTE, [&](TFPROD_GIACENZE_MP_NOTE& f) {
            f.CODICE->setText(codice);
            f.ALLADATA->setDayCount(data);
            conferma(f.BCONF);
            if (dopo)
                dopo(f);
        });
    }

    // The litres moved in the period, of that code and lot.
    void litri(double dal, double al, const QString& codice = {}, const QString& lotto = {},
               const std::function<void(TFPROD_RIC_LITRI&)>& dopo = {})
    {
        usa<TFPROD_RIC_LITRI>(LITRI, [&](TFPROD_RIC_LITRI& f) {
            f.CODICE->setText(codice);
            f.CLOTTO->setText(lotto);
            f.DALLADATA->setDayCount(dal);
            f.ALLADATA->setDayCount(al);
            conferma(f.BCONF);
            if (dopo)
                dopo(f);
        });
    }

    TempFolder cartella;
    int anteprimePreviste = 1; // each use of a form
    int anteprime = 0;
};

// ---------------------------------------------------------------------------
// The raw-material stock at a date with its load notes

// Every raw-material movement of the main warehouse from 2014 up to the date
// counts, the day itself included: a load adds, an unload takes away. The class
// is the article's of today (TAPPI is no longer a raw material, A10 was stored as
// class 2), and the stored one for a code that is no article (IGNOTO). The note
// is the text of the first movement of the lot, an unload for L2. Rows by code as
// stored, byte by byte (A10 before A2), a code's lots as first met (M1, M9, M0);
// M2, used up, is not listed; no ";" after the note.
TEST_F(GiacenzeNoteLitri, TheRawMaterialStockAtADateCountsEveryMovementFrom2014OnWithTheFirstNote)
{
    const QByteArray a10 = "A10;L10;" + LIEVITO_LUNGO.toLatin1() + ";GR;4,00000;LIEVITO SECCO";
    struct Caso {
        const char* nome;
        double data;
        const char* codice;
        QList<QByteArray> righe;
        const char* descrizione; // what DESCOD shows after the search
    };
    const std::vector<Caso> casi = {
        {"before 2014 nothing counts", giorno(2013, 12, 31), "", {}, "TUTTI"},
        {"on the day of a brew",
         giorno(2015, 3, 10),
         "",
         {"A2;L2;LUPPOLO A2;KG;7,00000;SCARICO PER PROVA", "IGNOTO;X1;;;7,00000;CARICO IGNOTO",
          "MALTO-PILS;M1;MALTO PILSNER;KG;30,00000;DDT 12 MALTERIA ROSSI",
          "MALTO-PILS;M9;MALTO PILSNER;KG;1,00000;CAMPIONE"},
         "TUTTI"},
        {"every journal up to 2016",
         giorno(2016, 12, 31),
         "",
         {a10, "A2;L2;LUPPOLO A2;KG;4,50000;SCARICO PER PROVA", "IGNOTO;X1;;;7,00000;CARICO IGNOTO",
          "MALTO-PILS;M1;MALTO PILSNER;KG;25,00000;DDT 12 MALTERIA ROSSI",
          "MALTO-PILS;M9;MALTO PILSNER;KG;1,00000;CAMPIONE", "MALTO-PILS;M0;MALTO PILSNER;KG;2,00000;RINVENIMENTO M0"},
         "TUTTI"},
        {"one code", giorno(2016, 12, 31), "a2", {"A2;L2;LUPPOLO A2;KG;4,50000;SCARICO PER PROVA"},
         "LUPPOLO A2 IN PELLET - KG"},
        {"a code no article has", giorno(2016, 12, 31), "IGNOTO", {"IGNOTO;X1;;;7,00000;CARICO IGNOTO"},
         "ATTENZIONE, il codice digitato per la ricerca non è presente nella tabella"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        anteprime = 0;
        note(c.data, QString::fromLatin1(c.codice), [&](TFPROD_GIACENZE_MP_NOTE& f) {
            EXPECT_EQ(f.DESCOD->toPlainText(), QString::fromUtf8(c.descrizione));
        });
        EXPECT_EQ(anteprime, 1);
        EXPECT_EQ(readBytes(csvNote()), TESTA_NOTE + righe(c.righe));
    }
}

// The work file holds every lot counted, the used-up one too, in the order of
// the CSV: REC_DETTAGLIO records with the texts blank-filled, the note whole
// and every field the search does not fill zero or blank.
TEST_F(GiacenzeNoteLitri, TheWorkFileHoldsEveryLotCountedInCodeOrder)
{
    note(giorno(2016, 12, 31), QString());
    const QString percorso = files::joinPath(CARTELLA_TEMP, QStringLiteral("GIACENZE_MOV.TMP"));
    EXPECT_EQ(readBytes(percorso).size(), 7 * 976);
    const std::vector<REC_DETTAGLIO> rows = files::readRecords<REC_DETTAGLIO>(percorso);
    QStringList lotti;
    for (const REC_DETTAGLIO& r : rows)
        lotti << r.CODICE.text().trimmed() + QLatin1Char('/') + r.LOTTO.text().trimmed();
    EXPECT_EQ(lotti, (QStringList{"A10/L10", "A2/L2", "IGNOTO/X1", "MALTO-PILS/M1", "MALTO-PILS/M9", "MALTO-PILS/M2",
                                  "MALTO-PILS/M0"}));
    const REC_DETTAGLIO& m2 = rows[5];
    EXPECT_EQ(m2.QUANTITA_RIF, 0);
    EXPECT_EQ(m2.NOTE.text().trimmed(), QStringLiteral("DDT 5 MALTERIA ROSSI"));
    EXPECT_EQ(m2.DESCRIZIONE.text().trimmed(), QStringLiteral("MALTO PILSNER"));
    EXPECT_EQ(m2.UNITA_MISURA.text(), QStringLiteral("KG        "));
    EXPECT_EQ(m2.CODICE.length(), 20u);
    EXPECT_EQ(m2.NOTE.length(), 250u);
    EXPECT_EQ(m2.ID, 0);
    EXPECT_EQ(m2.QUANTITA, 0);
    EXPECT_EQ(m2.EAN13.text(), QString(13, QLatin1Char(' ')));
    EXPECT_EQ(rows[2].DESCRIZIONE.text().trimmed(), QString()) << "a code that is no article";
}

// The printout: the title with the date, a row per lot listed, the description
// cut to 100 characters, and "TOTALI" with the sum of the CSV's stock column.
TEST_F(GiacenzeNoteLitri, TheRawMaterialPrintoutTotalsTheStockOfTheCsv)
{
    report::ReportDocument stampa;
    note(giorno(2016, 12, 31), QString(), [&](TFPROD_GIACENZE_MP_NOTE& f) {
        ASSERT_TRUE(f.elenco());
        const ElencoStock& e = *f.elenco();
        EXPECT_EQ(e.titolo, QStringLiteral("Giacenze materie prime con note per il periodo di riferimento alla data "
                                           "31/12/2016 (stampa del ")
                                + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(')'));
        ASSERT_EQ(e.righe.size(), 6u);
        EXPECT_EQ(e.righe[0].value(2), LIEVITO_LUNGO.left(100));
        EXPECT_EQ(e.righe[1], (QStringList{"A2", "L2", "LUPPOLO A2", "KG", "4,5", "SCARICO PER PROVA"}));
        EXPECT_EQ(e.totali.value(2), QStringLiteral("TOTALI"));
        EXPECT_EQ(e.totali.value(4), QStringLiteral("43,5"));
        StampaElencoStock job(e);
        stampa = report::render(job);
    });
    EXPECT_DOUBLE_EQ(sommaColonna(readBytes(csvNote()), 4), 43.5);
    const QStringList voci = dumpReport(stampa).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const char* titolo : {"Codice", "Lotto", "Descrizione", "U.M.", "Giacenza", "Note di carico"})
        EXPECT_EQ(campoVoce(voceDi(voci, QString::fromLatin1(titolo)), 6), QStringLiteral("B")) << titolo;
    EXPECT_EQ(numeroStampato(campoVoce(voceDi(voci, QStringLiteral("43,5")), 7)), 43.5);
}

// The form opens on today's date with the focus on the code; the only date is
// ALLADATA. An unreadable date sends the focus back to it and the click runs
// nothing; after a search the code and the date stay as typed, with the file
// offered.
TEST_F(GiacenzeNoteLitri, TheRawMaterialFormChecksItsOneDateAndKeepsWhatWasTyped)
{
    usa<TFPROD_GIACENZE_MP_NOTE>(GIACENZE_MP_NOTE, [&](TFPROD_GIACENZE_MP_NOTE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Giacenze Materie Prime con note riferite ad un periodo"));
        EXPECT_EQ(f.ALLADATA->dayCount(), files::dayCountFromDate(QDate::currentDate()));
        EXPECT_FALSE(f.DALLADATA->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ") + csvNote());
        EXPECT_FALSE(f.BAPRI->isVisible());

        f.ALLADATA->clear();
        f.CODICE->setText(QStringLiteral("MALTO-PILS"));
        conferma(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("ALLADATA"));
        EXPECT_FALSE(files::fileExists(csvNote()));

        f.ALLADATA->setDayCount(giorno(2015, 3, 10));
        conferma(f.BCONF);
        EXPECT_TRUE(f.BAPRI->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("MALTO-PILS"));
        EXPECT_EQ(f.DESCOD->toPlainText(), QStringLiteral("MALTO PILSNER IN SACCHI - KG"));
        EXPECT_EQ(f.ALLADATA->dayCount(), giorno(2015, 3, 10));
    });
    EXPECT_EQ(anteprime, 1);
    EXPECT_EQ(readBytes(csvNote()), TESTA_NOTE + righe({"MALTO-PILS;M1;MALTO PILSNER;KG;30,00000;DDT 12 MALTERIA ROSSI",
                                                        "MALTO-PILS;M9;MALTO PILSNER;KG;1,00000;CAMPIONE"}));
}

// The list button offers the raw materials only; the one picked is searched.
TEST_F(GiacenzeNoteLitri, TheRawMaterialPickerListsTheRawMaterials)
{
    DialogScript forms;
    forms.then<TFPROD_GIACENZE_MP_NOTE>([&](TFPROD_GIACENZE_MP_NOTE& f) {
        activate(f);
        const auto elenco = files::readRecords<REC_ARTICOLO>(files::joinPath(CARTELLA_TEMP, QStringLiteral("CODIFICHE.TAB")));
        QStringList codici;
        for (const REC_ARTICOLO& a : elenco)
            codici << a.CODICE.text().trimmed();
        EXPECT_EQ(codici, (QStringList{"MALTO-PILS", "A2", "A10"}));
        click(f.BCODICE);
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("A2"));
        EXPECT_EQ(f.DESCOD->toPlainText(), QStringLiteral("LUPPOLO A2"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        f.ALLADATA->setDayCount(giorno(2016, 12, 31));
        conferma(f.BCONF);
        click(f.BABBANDONA);
    });
    forms.then<TFLISTVIEW>(pickRecord(2));
    forms.then<QPrintPreviewDialog>([](QPrintPreviewDialog& d) { d.reject(); });
    ESEGUI_GESTORE(*CERCA_AZIONE(GIACENZE_MP_NOTE));
    EXPECT_EQ(readBytes(csvNote()), TESTA_NOTE + righe({"A2;L2;LUPPOLO A2;KG;4,50000;SCARICO PER PROVA"}));
}

// A journal that is no journal (its size no multiple of a record) stops the
// search with the error box: no row of it is silently dropped.
TEST_F(GiacenzeNoteLitri, ADamagedJournalStopsTheSearchWithTheErrorBox)
{
    writeBytesFile(FILE_MOVIMENTI(QStringLiteral("2015"), CODICE_DEPOSITO::PRINCIPALE), QByteArray(500, 'x'));
    for (const int azione : {GIACENZE_MP_NOTE, LITRI}) {
        SCOPED_TRACE(azione);
        MessageScript messaggi;
        messaggi.allowUnscripted();
        anteprimePreviste = 0;
        anteprime = 0;
        if (azione == GIACENZE_MP_NOTE)
            note(giorno(2016, 12, 31), QString());
        else
            litri(giorno(2015, 1, 1), giorno(2015, 12, 31));
        EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_EQ(anteprime, 0);
    }
}

// ---------------------------------------------------------------------------
// The litres moved

// The kind and direction of a movement say what it does to the units loaded and
// unloaded; documents count as sales only with causale 0.
TEST(EffettoLitri, EachKindAndDirectionMovesTheUnitsItsTableSays)
{
    struct Caso {
        std::int32_t tipo;
        char verso;
        std::int32_t numero;
        double caricate;
        double scaricate;
    };
    const Caso casi[] = {
        {99, 'C', 0, 4, 0},  {99, 'S', 0, 0, 4},                                          // manual
        {101, 'C', 0, 4, 0}, {101, 'S', 0, -4, 0}, {103, 'C', 0, 4, 0}, {107, 'S', 0, -4, 0}, // production loads
        {100, 'S', 0, 0, 4}, {102, 'C', 0, 0, -4}, {104, 'S', 0, 0, 4}, {105, 'S', 0, 0, 4},
        {106, 'S', 0, 0, 4}, {108, 'C', 0, 0, -4},                                          // production uses
        {1, 'S', 0, 0, 4},   {10, 'S', 0, 0, 4},   {7, 'C', 0, 0, -4},                      // sales, a return
        {2, 'S', 3, 0, 0},   {9, 'S', 1, 0, 0},                                             // another causale
        {11, 'C', 0, 0, 0},  {17, 'S', 0, 0, 0},   {18, 'S', 0, 0, 0},  {0, 'C', 0, 0, 0},  // nowhere
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.tipo << c.verso << " causale " << c.numero);
        const REC_ARTICOLO m = articolo(1, QStringLiteral("B"), QStringLiteral("L"), 0, 4, [&](REC_ARTICOLO& r) {
            r.TIPO_MOVIMENTO = c.tipo;
            r.EAN13 = QString(QLatin1Char(c.verso));
            r.NUMERO = c.numero;
        });
        const dati::EffettoLitri e = dati::EFFETTO_LITRI(m);
        EXPECT_EQ(e.caricate, c.caricate);
        EXPECT_EQ(e.scaricate, c.scaricate);
    }
}

// What the owner checks: a conditioning of 100 bottles of 0,33 l at 12 degrees
// Plato gives 100, 33 and 3,96 loaded; the reconditioning of 24 bottles, whose
// head is stored without a class, shows them unloaded; a document of causale 3
// (to the company shop) counts nowhere, in either journal; a sale 10 units.
// The period's days both count, and only those journals are read.
TEST_F(GiacenzeNoteLitri, TheLitresOfEachMovementAreCountedOnceInEveryDepositRead)
{
    const QByteArray bionda = "BIONDA-33;BIONDA IN BOTTIGLIA DA 33 CL;";
    struct Caso {
        const char* nome;
        double dal;
        double al;
        QList<QByteArray> righe;
    };
    const std::vector<Caso> casi = {
        {"a conditioning", giorno(2015, 2, 10), giorno(2015, 2, 10),
         {bionda + "100,00000;33,00000;3,96000;0,00000;0,00000;0,00000;"}},
        {"a reconditioning", giorno(2015, 2, 20), giorno(2015, 2, 20),
         {bionda + "0,00000;0,00000;0,00000;24,00000;7,92000;0,95040;"}},
        {"a document to the company shop", giorno(2015, 3, 6), giorno(2015, 3, 6), {}},
        {"a sale", giorno(2015, 3, 5), giorno(2015, 3, 5), {bionda + "0,00000;0,00000;0,00000;10,00000;3,30000;0,39600;"}},
        // BIONDA-33: 100 loaded; 24 + 48 + 10 - 1 + 4 (shop) + 2 (deposit) unloaded.
        // CONF-24: 24 x 0,33 + a carton of 0 litres = 7,92 litres a pack, of 0
        // degrees. ROSSA-75 has no default line: its row comes with the codes
        // met that are no article (SCURA-50), in the order they were met.
        {"the year 2015", giorno(2015, 1, 1), giorno(2015, 12, 31),
         {bionda + "100,00000;33,00000;3,96000;87,00000;28,71000;3,44520;",
          "CONF-24;CONFEZIONE DA 24 BIONDE;2,00000;15,84000;0,00000;0,00000;0,00000;0,00000;",
          "AMBRATA-50;AMBRATA DA 50 CL;5,00000;2,50000;0,35000;-5,00000;-2,50000;-0,35000;",
          "ROSSA-75;;13,00000;0,00000;0,00000;0,00000;0,00000;0,00000;",
          "SCURA-50;;6,00000;0,00000;0,00000;0,00000;0,00000;0,00000;"}},
        {"two years", giorno(2014, 12, 31), giorno(2016, 1, 1),
         {bionda + "1600,00000;528,00000;63,36000;87,00000;28,71000;3,44520;",
          "CONF-24;CONFEZIONE DA 24 BIONDE;2,00000;15,84000;0,00000;0,00000;0,00000;0,00000;",
          "AMBRATA-50;AMBRATA DA 50 CL;5,00000;2,50000;0,35000;-5,00000;-2,50000;-0,35000;",
          "ROSSA-75;;13,00000;0,00000;0,00000;0,00000;0,00000;0,00000;",
          "SCURA-50;;6,00000;0,00000;0,00000;0,00000;0,00000;0,00000;"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        anteprime = 0;
        litri(c.dal, c.al);
        EXPECT_EQ(anteprime, 1);
        EXPECT_EQ(readBytes(csvLitri()), TESTA_LITRI + righe(c.righe));
    }
}

// The deposits read: the main warehouse, the company shop and the user's, each
// journal once even when the deposit file names it twice; never the van stock
// nor the goods set aside for orders. The list is kept in "TUTTI_MAGAZZINI.TAB".
TEST_F(GiacenzeNoteLitri, TheLitresAreCountedInTheMainWarehouseTheShopAndTheUsersDeposits)
{
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAGAZZINI.TAB")),
                        std::vector<REC_DITTA>{ditta(1, QStringLiteral("DEPOSITO NORD"), [](REC_DITTA& d) { d.INTER1 = NORD; }),
                                               ditta(2, QStringLiteral("DEPOSITO NORD BIS"), [](REC_DITTA& d) { d.INTER1 = NORD; })});
    litri(giorno(2015, 3, 7), giorno(2015, 3, 9), QStringLiteral("BIONDA-33"));
    // -1 returned to the main warehouse, 4 sold at the shop, 2 broken at the deposit
    EXPECT_EQ(readBytes(csvLitri()),
              TESTA_LITRI + righe({"BIONDA-33;BIONDA IN BOTTIGLIA DA 33 CL;0,00000;0,00000;0,00000;5,00000;1,65000;0,19800;"}));
    QStringList depositi;
    for (const REC_DITTA& d : files::readRecords<REC_DITTA>(files::joinPath(CARTELLA_TEMP, QStringLiteral("TUTTI_MAGAZZINI.TAB"))))
        depositi << QStringLiteral("%1 %2").arg(d.INTER1).arg(d.RAGSOC.text().trimmed());
    EXPECT_EQ(depositi, (QStringList{"0 MAGAZZINO PRINCIPALE", "10000 SPACCIO AZIENDALE", "1 DEPOSITO NORD",
                                     "1 DEPOSITO NORD BIS"}));
}

// A lot typed limits every deposit's movements to it and names it in the title;
// a row stays listed when its units loaded and unloaded add up to zero but are
// not zero each (5 loaded, and 5 given back by a packaging).
TEST_F(GiacenzeNoteLitri, ALotLimitsTheSearchAndARowOfLoadsAndUnloadsThatCancelIsListed)
{
    litri(giorno(2015, 1, 1), giorno(2015, 12, 31), QString(), QStringLiteral("z5"), [](TFPROD_RIC_LITRI& f) {
        ASSERT_TRUE(f.elenco());
        EXPECT_EQ(f.elenco()->titolo,
                  QStringLiteral("Birra movimentata per il periodo di riferimento dal 01/01/2015 al 31/12/2015 Lotto:Z5"));
        ASSERT_EQ(f.elenco()->righe.size(), 1u);
    });
    EXPECT_EQ(readBytes(csvLitri()),
              TESTA_LITRI + righe({"AMBRATA-50;AMBRATA DA 50 CL;5,00000;2,50000;0,35000;-5,00000;-2,50000;-0,35000;"}));
}

// The work file: a row per beer and pack of the article file, in its order,
// holding its default line with the litres of a unit (a blank row for ROSSA-75,
// which has none), then the codes met that no row holds, in the order met; the
// units loaded and unloaded of each.
TEST_F(GiacenzeNoteLitri, TheLitresWorkFileHoldsEveryBeerAndPackThenTheOtherCodesMet)
{
    litri(giorno(2015, 1, 1), giorno(2015, 12, 31));
    const auto rows = files::readRecords<REC_DETTAGLIO>(files::joinPath(CARTELLA_TEMP, QStringLiteral("LITRI.DAT")));
    QStringList codici;
    for (const REC_DETTAGLIO& r : rows)
        codici << r.CODICE.text().trimmed();
    EXPECT_EQ(codici, (QStringList{"BIONDA-33", "CONF-24", "", "AMBRATA-50", "ROSSA-75", "SCURA-50"}));
    EXPECT_EQ(rows[2].QUANTITA_RIF, 0);
    EXPECT_EQ(rows[2].OMAGGI_RIF, 0);
    EXPECT_EQ(rows[4].QUANTITA_RIF, 13);
    EXPECT_DOUBLE_EQ(rows[1].VOLUME, 24 * 0.33);
    EXPECT_EQ(rows[1].DESCRIZIONE.text().trimmed(), QStringLiteral("CONFEZIONE DA 24 BIONDE"));
    EXPECT_EQ(rows[0].GRADO_PLATO, 12);
    EXPECT_EQ(rows[0].QUANTITA_RIF, 100);
    EXPECT_EQ(rows[0].OMAGGI_RIF, 87);
    EXPECT_EQ(rows[0].ID, 5) << "the default line";
    EXPECT_EQ(rows[5].QUANTITA_RIF, 6);
    EXPECT_EQ(rows[5].VOLUME, 0);
    EXPECT_EQ(rows[5].CODICE.length(), 20u);
}

// The printout: the title with the period, the two groups over their columns,
// the column titles, and "TOTALI" with the sums of the CSV's columns.
TEST_F(GiacenzeNoteLitri, TheLitresPrintoutTotalsTheColumnsOfTheCsv)
{
    report::ReportDocument stampa;
    litri(giorno(2015, 1, 1), giorno(2015, 12, 31), QString(), QString(), [&](TFPROD_RIC_LITRI& f) {
        ASSERT_TRUE(f.elenco());
        StampaElencoStock job(*f.elenco());
        stampa = report::render(job);
    });
    ASSERT_EQ(stampa.pageCount(), 1);
    const QByteArray csv = readBytes(csvLitri());
    const QStringList voci = dumpReport(stampa).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const auto testo = [&](const char* t) { return voceDi(voci, QString::fromLatin1(t)); };
    const auto y = [](const QString& voce) { return campoVoce(voce, 3).toDouble(); };
    EXPECT_FALSE(testo("Birra movimentata per il periodo di riferimento dal 01/01/2015 al 31/12/2015").isEmpty());
    for (const char* gruppo : {"Movimenti di CARICO", "Movimenti di SCARICO"}) {
        const QString voce = testo(gruppo);
        ASSERT_FALSE(voce.isEmpty()) << gruppo;
        EXPECT_EQ(campoVoce(voce, 6), QStringLiteral("B")) << gruppo;
        EXPECT_LT(y(voce), y(testo("Codice articolo"))) << "above the column titles";
    }
    EXPECT_LT(campoVoce(testo("Movimenti di CARICO"), 2).toDouble(), campoVoce(testo("Movimenti di SCARICO"), 2).toDouble());

    const QString totali = testo("TOTALI");
    ASSERT_FALSE(totali.isEmpty());
    QList<double> stampati;
    for (const QString& v : voci) {
        const QString t = v.section(QLatin1Char(' '), 7);
        if (v.startsWith(QLatin1String("1 T ")) && y(v) == y(totali) && v != totali && !t.isEmpty())
            stampati << numeroStampato(t);
    }
    ASSERT_EQ(stampati.size(), 6);
    for (int colonna = 0; colonna < 6; ++colonna)
        EXPECT_NEAR(stampati[colonna], sommaColonna(csv, colonna + 2), 1e-9) << colonna;
}

// The form opens on this year up to today with the focus on the code; the code
// check shows the article's own description and unit, "TUTTI" for no code, the
// warning for a code no article has, which still limits the search; after a
// search the fields are emptied, the file offered. A reversed period runs nothing.
TEST_F(GiacenzeNoteLitri, TheLitresFormChecksTheCodeAndEmptiesItsFieldsAfterASearch)
{
    usa<TFPROD_RIC_LITRI>(LITRI, [&](TFPROD_RIC_LITRI& f) {
        const QDate oggi = QDate::currentDate();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Movimenti di birra in litri riferiti ad un periodo"));
        EXPECT_EQ(f.DALLADATA->text(), QStringLiteral("01/01/%1").arg(oggi.year()));
        EXPECT_EQ(f.ALLADATA->dayCount(), files::dayCountFromDate(oggi));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ") + csvLitri());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));

        const struct {
            const char* codice;
            const char* descrizione;
        } codici[] = {{"BIONDA-33", "BIONDA 33 - PZ"},
                      {"  ", "TUTTI"},
                      {"SCURA-50", "ATTENZIONE, il codice digitato per la ricerca non è presente nella tabella"}};
        for (const auto& c : codici) {
            f.CODICE->setFocus();
            f.CODICE->setText(QString::fromLatin1(c.codice));
            pressTab(f);
            EXPECT_EQ(f.DESCOD->toPlainText(), QString::fromUtf8(c.descrizione)) << c.codice;
        }
        EXPECT_EQ(f.CODICE->text(), QStringLiteral("SCURA-50"));

        f.DALLADATA->setDayCount(giorno(2015, 12, 31));
        f.ALLADATA->setDayCount(giorno(2015, 1, 1));
        conferma(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        EXPECT_FALSE(files::fileExists(csvLitri()));

        f.DALLADATA->setDayCount(giorno(2015, 1, 1));
        f.ALLADATA->setDayCount(giorno(2015, 12, 31));
        f.CLOTTO->setText(QStringLiteral("S1"));
        conferma(f.BCONF);
        EXPECT_TRUE(f.BAPRI->isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("CODICE"));
        EXPECT_EQ(f.CODICE->text(), QString());
        EXPECT_EQ(f.CLOTTO->text(), QString());
        EXPECT_EQ(f.DESCOD->toPlainText(), QString());
    });
    EXPECT_EQ(anteprime, 1);
    EXPECT_EQ(readBytes(csvLitri()), TESTA_LITRI + righe({"SCURA-50;;6,00000;0,00000;0,00000;0,00000;0,00000;0,00000;"}));
}

} // namespace test_giacenze_note_litri
