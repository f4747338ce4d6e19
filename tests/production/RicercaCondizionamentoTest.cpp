// The conditioning display and the conditioned-products search of a brew: the
// brew by year and number among every brew of its year (hidden ones too), the
// journals of its year and the next only, the additions of this brew and not of
// last year's of the same number, each conditioning with its own materials and
// its litres, articles gone, the text files byte for byte, the page layout, the
// busy flag, years that are no year, a journal that fails, "apri il file".

#include "production/UFORMS_PRODUCTION.h"
#include "production/UKIT_CONDIZIONAMENTI.h"
#include "production/UPROD_RIC_CONDIZIONAMENTO.h"
#include "production/UPROD_RIC_CONDIZIONATO.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextEdit.h"

#include "tests/production/CotteTest.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace test_ricerca_condizionamento {

constexpr int MOSTRA_CONDIZIONAMENTO = 58;  // "Condizionamento > Mostra il condizionamento di una cotta"
constexpr int PRODOTTI_CONDIZIONATI = 188;  // "Condizionamento > Ricerca i prodotti condizionati"

using test_cotte::NASCOSTA;
using test_cotte::scriviCotte;

const double DATA_COTTA_12 = giorno(2025, 3, 10);
const double DATA_COTTA_12_2024 = giorno(2024, 6, 1);
const double SCADENZA_C12 = giorno(2026, 3, 10);

// A brew of COTTE.DAT.
REC_ARTICOLO cotta(std::int32_t id, std::int32_t numero, double data, double litri, std::int32_t elenco = 0)
{
    return articolo(id, QString(), [&](REC_ARTICOLO& r) {
        r.NUMERO = numero;
        r.ANNO = files::dateFromDayCount(data).year();
        r.DATA = data;
        r.QUANTITA = litri;
        r.SCADENZA = data + 365;
        r.LOTTO = QStringLiteral("C%1").arg(numero);
        r.TIPO_BIRRA = "BIONDA";
        r.TIPO_MOVIMENTO = elenco;
    });
}

// A movement of the main journal of brew `numero` of year `anno`.
REC_ARTICOLO movimento(std::int32_t id, std::int32_t tipo, std::int32_t numero, std::int32_t anno, const char* codice,
                       const char* lotto, double quantita, double data, const Campi<REC_ARTICOLO>& campi = {})
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), SCADENZA_C12, quantita,
                    [&](REC_ARTICOLO& r) {
                        r.TIPO_MOVIMENTO = tipo;
                        r.NUMERO = numero;
                        r.ANNO = anno;
                        r.DATA = data;
                        r.DESCRIZIONE = "descrizione del movimento";
                        r.EAN13 = tipo == TIPO_MOVIMENTO::CONDIZIONAMENTO ? "C" : "S";
                        if (campi)
                            campi(r);
                    });
}

REC_ARTICOLO condizionamento(std::int32_t id, std::int32_t anno, const char* codice, double pezzi, double data,
                             std::int32_t numero = 12)
{
    return movimento(id, TIPO_MOVIMENTO::CONDIZIONAMENTO, numero, anno, codice, "C12", pezzi, data);
}

REC_ARTICOLO materiale(std::int32_t id, std::int32_t testa, const char* codice, const char* lotto, double quantita,
                       double data)
{
    return movimento(id, TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI, 12, 2025, codice, lotto, quantita, data,
                     [&](REC_ARTICOLO& r) { r.ID_RIFERIMENTO = testa; });
}

// An addition, dated `data`, to the brew of number 12 dated `dataCotta`: its ANNO
// is the year it was made in.
REC_ARTICOLO aggiunta(std::int32_t id, const char* lotto, double quantita, double data, double dataCotta)
{
    return movimento(id, TIPO_MOVIMENTO::AGGIUNTA_COTTA, 12, files::dateFromDayCount(data).year(), "LUPPOLO", lotto,
                     quantita, data, [&](REC_ARTICOLO& r) { r.VALORE2 = dataCotta; });
}

void scriviGiornale(int anno, const std::vector<REC_ARTICOLO>& movimenti)
{
    files::writeRecords(FILE_MOVIMENTI(QString::number(anno), CODICE_DEPOSITO::PRINCIPALE), movimenti);
}

// An article with the description of "CODIFICHE.TAB" and, when `volume` is not
// negative, its default line with another description and the unit volume.
struct Articolo {
    std::int32_t id;
    const char* codice;
    const char* descrizione;
    const char* descrizioneEstesa;
    double volume;
};

void scriviArticoli(const std::vector<Articolo>& elenco)
{
    std::vector<REC_ARTICOLO> articoli;
    for (const Articolo& a : elenco) {
        articoli.push_back(
            articolo(a.id, QString::fromLatin1(a.codice), [&](REC_ARTICOLO& r) { r.DESCRIZIONE = a.descrizione; }));
        const REC_DETTAGLIO riga = dettaglio(1, QString::fromLatin1(a.codice), 0, [&](REC_DETTAGLIO& d) {
            d.DESCRIZIONE = a.descrizioneEstesa;
            d.VOLUME = a.volume;
        });
        files::writeRecords(FILE_DESCRIZIONE(a.id), std::vector<REC_DETTAGLIO>{riga});
    }
    files::writeRecords(FILE_CODIFICHE(), articoli);
}

// Brew 12 of 2025, hidden from the lists (1000 litres, lot C12), and its world:
// - its lines file: malt and hops;
// - 2025: an addition of hops H2, an addition made in 2025 to brew 12 of 2024
//   (not its), conditioning 10 of 300 BIONDA33 (0,33 l) with caps and a label
//   no longer coded; a conditioning of brew 12 of 2024 and one of brew 11;
// - 2026: conditioning 5 of 10 kegs FUSTO20 (20 l) with caps, conditioning 7 of
//   an article gone, an addition made in 2026 (its ANNO 2026), a material of
//   2026 naming head 10 (an id of another journal);
// - 2027: a conditioning two years after the brew.
// Brew 11 of 2025 (500 litres) has one conditioning of 100 BIONDA33.
void semina()
{
    scriviArticoli({{1, "MALTO", "Malto Pils", "Malto Pils estratto", 0},
                    {2, "LUPPOLO", "Luppolo Cascade", "Luppolo Cascade in pellet", 0},
                    {5, "BIONDA33", "Bionda 33", "Bionda 33 cl", 0.33},
                    {6, "FUSTO20", "Fusto 20", "Fusto 20 litri", 20},
                    {7, "TAPPO", "Tappo corona", "Tappo corona 26 mm", 0}});
    scriviCotte(2025, {cotta(3, 11, giorno(2025, 3, 1), 500), cotta(4, 12, DATA_COTTA_12, 1000, NASCOSTA)});
    scriviCotte(2024, {cotta(1, 12, DATA_COTTA_12_2024, 800)});
    files::writeRecords(FILE_RIGHE_COTTA(QStringLiteral("2025"), 4),
                        std::vector<REC_ARTICOLO>{articolo(1, QStringLiteral("MALTO"), QStringLiteral("L1"), 0, 200,
                                                           [](REC_ARTICOLO& r) { r.DESCRIZIONE = "Malto in cotta"; }),
                                                  articolo(2, QStringLiteral("LUPPOLO"), QStringLiteral("H1"), 0, 3.5,
                                                           [](REC_ARTICOLO& r) { r.DESCRIZIONE = "Luppolo"; })});
    const double marzo = giorno(2025, 3, 20);
    scriviGiornale(2025, {aggiunta(8, "H2", 1.5, giorno(2025, 3, 15), DATA_COTTA_12),
                          aggiunta(9, "H9", 4, giorno(2025, 3, 16), DATA_COTTA_12_2024),
                          condizionamento(10, 2025, "BIONDA33", 300, marzo),
                          materiale(11, 10, "TAPPO", "T1", 300, marzo),
                          materiale(12, 10, "ETICHETTA", "E1", 300, marzo),
                          condizionamento(13, 2024, "BIONDA33", 40, marzo),
                          condizionamento(14, 2025, "BIONDA33", 100, marzo, 11)});
    scriviGiornale(2026, {condizionamento(5, 2025, "FUSTO20", 10, giorno(2026, 1, 5)),
                          materiale(6, 5, "TAPPO", "T2", 10, giorno(2026, 1, 5)),
                          condizionamento(7, 2025, "VECCHIO", 50, giorno(2026, 1, 6)),
                          aggiunta(8, "H3", 2, giorno(2026, 1, 7), DATA_COTTA_12),
                          materiale(9, 10, "TAPPO", "T9", 9, giorno(2026, 1, 8))});
    scriviGiornale(2027, {condizionamento(1, 2025, "BIONDA33", 1000, giorno(2027, 2, 1))});
}

const QString TITOLO_12 =
    QStringLiteral("Cotta n.: 12, litri di mosto prodotti: 1.000, il 10/03/2025, data di scadenza: 10/03/2026");
const QString CONDIZIONAMENTO_10 =
    QStringLiteral(" Data condiz.: 20/03/2025, BIONDA33, Bionda 33 cl, lotto C12,  quantità: 300 pari a litri: 99 "
                   "scadenza: 10/03/2026");
const QString CONDIZIONAMENTO_5 =
    QStringLiteral(" Data condiz.: 05/01/2026, FUSTO20, Fusto 20 litri, lotto C12,  quantità: 10 pari a litri: 200 "
                   "scadenza: 10/03/2026");
const QString CONDIZIONAMENTO_7 =
    QStringLiteral(" Data condiz.: 06/01/2026, VECCHIO, , lotto C12,  quantità: 50 pari a litri:  scadenza: 10/03/2026");
const QString MATERIALI = QStringLiteral("    --- materiali utilizzati per il confezionamento ---");
const QString SEPARATORE = QString(82, QLatin1Char('-'));

// The bytes of a text file of these lines: Windows-1252, CR LF.
QByteArray testo(const QStringList& righe)
{
    return (righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

class RicercaCondizionamento : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_PRODUCTION();
        semina();
    }
    void TearDown() override { ui::destroyForms(); }

    template <class F>
    void usa(int azione, const std::function<void(F&)>& utente)
    {
        useFromMenu<F>(forms, azione, utente);
    }

    // The year and the number typed, each left with Enter.
    static void scegli(TFCONDIZIONAMENTI_COTTA& f, const QString& anno, const QString& numero)
    {
        f.INTER2->setFocus();
        f.INTER2->clear();
        typeText(f.INTER2, anno);
        pressEnter(f);
        f.INTER1->clear();
        typeText(f.INTER1, numero);
        pressEnter(f);
    }

    // CONFERMA clicked, expecting the preview it opens: counted and closed.
    void conferma(TFCONDIZIONAMENTI_COTTA& f)
    {
        closePreviews(forms, 1, &anteprime);
        f.BCONF->setFocus();
        click(f.BCONF);
    }

    TempFolder cartella;
    DialogScript forms;
    int anteprime = 0;
};

// Brew 12 of 2025, hidden from the lists, through the menu: its raw materials,
// its own addition only, the conditionings of 2025 and 2026 each with the
// materials of its own journal, litres from the articles' volume (blank for an
// article gone), a material gone with its own description; nothing of 2027.
TEST_F(RicercaCondizionamento, TheDisplayShowsTheBrewItsAdditionsAndEachConditioningWithItsMaterials)
{
    usa<TFPROD_RIC_CONDIZIONAMENTO>(MOSTRA_CONDIZIONAMENTO, [&](TFPROD_RIC_CONDIZIONAMENTO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Mostra il condizionamento di una cotta"));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ")
                                       + FILE_TEMP(QStringLiteral("CONDIZIONAMENTO.TXT")));
        EXPECT_TRUE(f.BAPRI->isHidden());
        scegli(f, QStringLiteral("2025"), QStringLiteral("12"));
        EXPECT_EQ(f.DESCOTTA->toPlainText(),
                  QStringLiteral(" - Cotta n. 12 del 10/03/2025 lotto: C12 scadenza: 10/03/2026\n"
                                 "   litri di mosto BIONDA: 1.000"));
        EXPECT_EQ(CARTELLA_ANNO, files::joinPath(CARTELLA_BASE, QStringLiteral("2025")));
        conferma(f);
        EXPECT_FALSE(f.BAPRI->isHidden());
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER1"));
    });
    EXPECT_EQ(anteprime, 1);
    EXPECT_EQ(readBytes(FILE_TEMP(QStringLiteral("CONDIZIONAMENTO.TXT"))),
              testo({TITOLO_12,
                     QStringLiteral(" "),
                     QStringLiteral("Materie prime utilizzate per la cotta:"),
                     QStringLiteral(" - MALTO Malto in cotta lotto: L1 quantità: 200"),
                     QStringLiteral(" - LUPPOLO Luppolo lotto: H1 quantità: 3,5"),
                     QStringLiteral(" - aggiunta LUPPOLO Luppolo Cascade in pellet lotto: H2 quantità: 1,5"),
                     QLatin1Char(' ') + QString(79, QLatin1Char('-')) + QLatin1Char(' '),
                     QStringLiteral(" "),
                     QStringLiteral("Condizionamenti della cotta"),
                     CONDIZIONAMENTO_10,
                     MATERIALI,
                     QStringLiteral("    --- TAPPO Tappo corona lotto: T1 quantità: 300"),
                     QStringLiteral("    --- ETICHETTA descrizione del movimento lotto: E1 quantità: 300"),
                     SEPARATORE,
                     CONDIZIONAMENTO_5,
                     MATERIALI,
                     QStringLiteral("    --- TAPPO Tappo corona lotto: T2 quantità: 10"),
                     SEPARATORE,
                     CONDIZIONAMENTO_7,
                     MATERIALI,
                     SEPARATORE,
                     QStringLiteral(" TOTALE LITRI CONDIZIONATI: 299")}));
}

// Two reports in a row in one opening of the search: each totals its own brew;
// a brew without conditionings gives the title, the heading and 0.
TEST_F(RicercaCondizionamento, TheSearchTotalsItsOwnBrewEachTime)
{
    const QString file = FILE_TEMP(QStringLiteral("CONDIZIONATI.TXT"));
    QByteArray prima;
    usa<TFPROD_RIC_CONDIZIONATO>(PRODOTTI_CONDIZIONATI, [&](TFPROD_RIC_CONDIZIONATO& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca i prodotti condizionati di una cotta"));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ") + file);
        scegli(f, QStringLiteral("2025"), QStringLiteral("12"));
        conferma(f);
        prima = readBytes(file);
        f.INTER1->clear();
        typeText(f.INTER1, QStringLiteral("11"));
        conferma(f);
    });
    EXPECT_EQ(anteprime, 2);
    EXPECT_EQ(prima, testo({TITOLO_12, QStringLiteral(" "), QStringLiteral("Condizionamenti della cotta"),
                            CONDIZIONAMENTO_10, SEPARATORE, CONDIZIONAMENTO_5, SEPARATORE, CONDIZIONAMENTO_7,
                            SEPARATORE, QStringLiteral(" TOTALE LITRI CONDIZIONATI: 299")}));
    EXPECT_EQ(readBytes(file),
              testo({QStringLiteral("Cotta n.: 11, litri di mosto prodotti: 500, il 01/03/2025, data di scadenza: "
                                    "01/03/2026"),
                     QStringLiteral(" "), QStringLiteral("Condizionamenti della cotta"),
                     QStringLiteral(" Data condiz.: 20/03/2025, BIONDA33, Bionda 33 cl, lotto C12,  quantità: 100 "
                                    "pari a litri: 33 scadenza: 10/03/2026"),
                     SEPARATORE, QStringLiteral(" TOTALE LITRI CONDIZIONATI: 33")}));

    QStringList senza;
    for (const RigaCondizionamento& r : dati::RIGHE_CONDIZIONATI(cotta(9, 3, giorno(2024, 2, 1), 800), 2024)) {
        if (r.file)
            senza << *r.file;
    }
    EXPECT_EQ(senza, (QStringList{QStringLiteral("Cotta n.: 3, litri di mosto prodotti: 800, il 01/02/2024, data di "
                                                 "scadenza: 31/01/2025"),
                                  QStringLiteral(" "), QStringLiteral("Condizionamenti della cotta"),
                                  QStringLiteral(" TOTALE LITRI CONDIZIONATI: 0")}));
}

// CONFERMA right after the form opened, before any key or the list, produces
// nothing in either form: no preview, no text file, "apri il file" hidden.
TEST_F(RicercaCondizionamento, ConfermaRightAfterOpeningProducesNothing)
{
    const auto prova = [](TFCONDIZIONAMENTI_COTTA& f) {
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER2"));
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_TRUE(f.BAPRI->isHidden());
        EXPECT_FALSE(QFileInfo::exists(f.percorsoFile()));
    };
    usa<TFPROD_RIC_CONDIZIONAMENTO>(MOSTRA_CONDIZIONAMENTO, [&](TFPROD_RIC_CONDIZIONAMENTO& f) { prova(f); });
    usa<TFPROD_RIC_CONDIZIONATO>(PRODOTTI_CONDIZIONATI, [&](TFPROD_RIC_CONDIZIONATO& f) { prova(f); });
    EXPECT_EQ(anteprime, 0);
}

// A year outside 2011-2050, or a text that is no year, sends the focus back to
// the year without any box, leaves the year folder as it was and lets CONFERMA
// produce nothing.
TEST_F(RicercaCondizionamento, AYearThatIsNoYearOfTheBrewsSendsTheFocusBack)
{
    const QStringList anni = {QStringLiteral("20a5"), QStringLiteral("abcd"), QStringLiteral("2010"),
                              QStringLiteral("2051"), QString()};
    MessageScript messaggi; // any box fails the test
    usa<TFPROD_RIC_CONDIZIONAMENTO>(MOSTRA_CONDIZIONAMENTO, [&](TFPROD_RIC_CONDIZIONAMENTO& f) {
        scegli(f, QStringLiteral("2025"), QStringLiteral("12"));
        for (const QString& anno : anni) {
            SCOPED_TRACE(anno.toStdString());
            f.INTER2->setFocus();
            f.INTER2->clear();
            typeText(f.INTER2, anno);
            pressEnter(f);
            EXPECT_EQ(focusedControl(f), QStringLiteral("INTER2"));
            EXPECT_EQ(CARTELLA_ANNO, files::joinPath(CARTELLA_BASE, QStringLiteral("2025")));
            f.BCONF->setFocus();
            click(f.BCONF);
            EXPECT_EQ(focusedControl(f), QStringLiteral("INTER2"));
            EXPECT_TRUE(f.BAPRI->isHidden());
        }
    });
    EXPECT_TRUE(messaggi.requests().empty());
    EXPECT_EQ(anteprime, 0);
    EXPECT_FALSE(QFileInfo::exists(FILE_TEMP(QStringLiteral("CONDIZIONAMENTO.TXT"))));
}

// A number not found opens the brew list of the year, where the brew picked is
// shown; in a year without brews the focus goes back to the year instead.
TEST_F(RicercaCondizionamento, ANumberNotFoundOpensTheListOfTheYearsBrews)
{
    usa<TFPROD_RIC_CONDIZIONATO>(PRODOTTI_CONDIZIONATI, [&](TFPROD_RIC_CONDIZIONATO& f) {
        forms.then<TFLISTVIEW>(pickRecord(4));
        scegli(f, QStringLiteral("2025"), QStringLiteral("99"));
        EXPECT_EQ(f.INTER1->text(), QStringLiteral("12"));
        EXPECT_TRUE(f.DESCOTTA->toPlainText().startsWith(QStringLiteral(" - Cotta n. 12 del 10/03/2025")));
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER1"));

        scegli(f, QStringLiteral("2030"), QStringLiteral("12"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER2"));
        EXPECT_TRUE(f.DESCOTTA->toPlainText().isEmpty());
        EXPECT_EQ(files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("COTTE.DAT"))).size(), 0u);
    });
}

// A journal that is no journal stops the report with the error box: no
// preview, the text file of the last report as it was, "apri il file" hidden.
TEST_F(RicercaCondizionamento, ADamagedJournalShowsTheErrorAndNoReport)
{
    const QString file = FILE_TEMP(QStringLiteral("CONDIZIONAMENTO.TXT"));
    writeBytesFile(file, "prima");
    const QString giornale = FILE_MOVIMENTI(QStringLiteral("2026"), CODICE_DEPOSITO::PRINCIPALE);
    writeBytesFile(giornale, readBytes(giornale) + "x");
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usa<TFPROD_RIC_CONDIZIONAMENTO>(MOSTRA_CONDIZIONAMENTO, [&](TFPROD_RIC_CONDIZIONAMENTO& f) {
        scegli(f, QStringLiteral("2025"), QStringLiteral("12"));
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_TRUE(f.BAPRI->isHidden());
        EXPECT_EQ(f.INTER1->text(), QStringLiteral("12"));
    });
    ASSERT_EQ(messaggi.requests().size(), 1u);
    EXPECT_EQ(messaggi.requests()[0].kind, ui::MessageKind::RuntimeError);
    EXPECT_TRUE(messaggi.requests()[0].text.contains(QStringLiteral("MOV2026.DAT")));
    EXPECT_EQ(readBytes(file), "prima");
}

// "apri il file" opens the text file and resets the form for another brew.
TEST_F(RicercaCondizionamento, ApriIlFileOpensTheTextFileAndResetsTheForm)
{
    QStringList aperti;
    const auto prima = shell::setOpenHook([&](const QString& documento) {
        aperti << documento;
        return true;
    });
    usa<TFPROD_RIC_CONDIZIONAMENTO>(MOSTRA_CONDIZIONAMENTO, [&](TFPROD_RIC_CONDIZIONAMENTO& f) {
        scegli(f, QStringLiteral("2025"), QStringLiteral("12"));
        conferma(f);
        click(f.BAPRI);
        EXPECT_TRUE(f.BAPRI->isHidden());
        EXPECT_TRUE(f.INTER1->text().isEmpty());
        EXPECT_TRUE(f.DESCOTTA->toPlainText().isEmpty());
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER2"));
    });
    shell::setOpenHook(prima);
    EXPECT_EQ(aperti, QStringList{FILE_TEMP(QStringLiteral("CONDIZIONAMENTO.TXT"))});
}

// The page: the title bold and centred, the lines from the column's left edge
// (134 widths of "Z" centred on the landscape page), a rule across the column,
// the lines of the text file alone not drawn, and a new page, laid out as the
// first, when a line would come within ten line heights of the end.
TEST(StampaCondizionamento, LinesRunDownACentredColumnAndTurnThePage)
{
    std::vector<RigaCondizionamento> righe = RigaCondizionamento::titolo(QStringLiteral("TITOLO"));
    righe.push_back(RigaCondizionamento::soloFile(QStringLiteral("SOLO NEL FILE")));
    righe.push_back(RigaCondizionamento::riga(QStringLiteral("----")));
    for (int i = 1; i <= 40; ++i)
        righe.push_back(RigaCondizionamento::testoDi(QStringLiteral("riga %1").arg(i)));
    StampaCondizionamento stampa(QStringLiteral("Prova"), righe);
    const report::ReportDocument d = report::render(stampa);
    EXPECT_EQ(d.orientation, QPageLayout::Landscape);

    report::ReportCanvas misura(QPageLayout::Landscape, QString());
    misura.setFont(QStringLiteral("TIMES NEW ROMAN"), 10);
    const double riga = misura.lineHeight();
    const double larghezza = 134 * misura.textWidth(QStringLiteral("Z"));
    const double sinistra = (misura.pageWidth() - larghezza) / 2;

    ASSERT_EQ(d.pageCount(), 2);
    const report::TextItem* titolo = d.pages[0].findText(QStringLiteral("TITOLO"));
    ASSERT_TRUE(titolo);
    EXPECT_EQ(titolo->align, report::Align::Center);
    EXPECT_TRUE(titolo->font.bold);
    EXPECT_NEAR(titolo->pos.y(), 5 * riga, 0.01);
    EXPECT_FALSE(d.pages[0].findText(QStringLiteral("SOLO NEL FILE")));
    ASSERT_EQ(d.pages[0].lines().size(), 1);
    EXPECT_NEAR(d.pages[0].lines()[0].from.x(), sinistra, 0.01);
    EXPECT_NEAR(d.pages[0].lines()[0].to.x(), sinistra + larghezza, 0.01);

    const report::TextItem* prima = d.pages[0].findText(QStringLiteral("riga 1"));
    ASSERT_TRUE(prima);
    EXPECT_FALSE(prima->font.bold);
    EXPECT_NEAR(prima->pos.x(), sinistra, 0.01);
    const double fondo = misura.pageHeight() - 10 * riga;
    for (const report::TextItem& t : d.pages[0].texts())
        EXPECT_LE(t.pos.y(), fondo + 0.01) << t.text.toStdString();
    const QList<report::TextItem> seconda = d.pages[1].texts();
    ASSERT_FALSE(seconda.isEmpty());
    EXPECT_NEAR(seconda.front().pos.y(), 5 * riga, 0.01) << "the next page starts as the first";
    EXPECT_EQ(seconda.back().text, QStringLiteral("riga 40"));
    EXPECT_EQ(d.pages[0].texts().size() + seconda.size(), 41) << "every line once";
}

} // namespace test_ricerca_condizionamento
