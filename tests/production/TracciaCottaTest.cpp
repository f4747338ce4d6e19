// The traceability of an own lot: the brews and raw-material lots it came from
// with their purchases (five years back, up to the day of use), the
// conditionings and every packaging of the lot with their materials, the lots
// it was packed or reconditioned from, its sales from the main warehouse, the
// stock of every deposit; the work files and the text file; the page; and the
// form as the menu opens it: the year (a text that is no year refused), the lot
// or its list, the busy flag, a damaged journal.

#include "production/UFORMS_PRODUCTION.h"
#include "production/UPROD_RI_CONDIZIONAMENTO.h"
#include "production/UPROD_TRACCIA_COTTA.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_traccia_cotta {

constexpr int TRACCIA_COTTA = 73; // "Tracciabilità alimentare > Lotto di produzione propria"

const QDateTime ADESSO(QDate(2026, 6, 15), QTime(10, 30));
const QString ISTANTE = QStringLiteral("15/06/2026 10:30:00");

using Posto = RigaTraccia::Posto;

REC_ARTICOLO codifica(std::int32_t id, const char* codice, std::int32_t classe, const char* descrizione,
                      const char* unita)
{
    return articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& r) {
        r.TIPO_ARTICOLO = classe;
        r.DESCRIZIONE = descrizione;
        r.UNITA_MISURA = unita;
    });
}

// A movement of a journal: direction 'C' or 'S', "Movimento" as its text.
REC_ARTICOLO movimento(std::int32_t id, const char* codice, const char* lotto, std::int32_t classe, double data,
                       std::int32_t tipo, double quantita, char verso, const Campi<REC_ARTICOLO>& campi = {})
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), 0, quantita, [&](REC_ARTICOLO& r) {
        r.TIPO_ARTICOLO = classe;
        r.DATA = data;
        r.TIPO_MOVIMENTO = tipo;
        r.EAN13 = verso == 'C' ? "C" : "S";
        r.DESCRIZIONE = "Movimento";
        r.UNITA_MISURA = "KG";
        if (campi)
            campi(r);
    });
}

// A production movement of the brew of that number and year, its head's id in ID_RIFERIMENTO.
REC_ARTICOLO produzione(std::int32_t id, const char* codice, const char* lotto, std::int32_t classe, double data,
                        std::int32_t tipo, double quantita, std::int32_t numero = 0, std::int32_t anno = 0,
                        std::int32_t testa = 0)
{
    const char verso = tipo == TIPO_MOVIMENTO::CONDIZIONAMENTO || tipo == TIPO_MOVIMENTO::CONFEZIONAMENTO
                               || tipo == TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO
                           ? 'C'
                           : 'S';
    return movimento(id, codice, lotto, classe, data, tipo, quantita, verso, [&](REC_ARTICOLO& r) {
        r.NUMERO = numero;
        r.ANNO = anno;
        r.ID_RIFERIMENTO = testa;
    });
}

// A purchase load (kind 11 to 15) with the text its registration gave it.
REC_ARTICOLO acquisto(std::int32_t id, const char* codice, const char* lotto, double data, std::int32_t tipo,
                      const char* testo)
{
    return movimento(id, codice, lotto, TIPO_ARTICOLO::MP, data, tipo, 1000, 'C',
                     [&](REC_ARTICOLO& r) { r.DESCRIZIONE = testo; });
}

// An addition to brew 12 of the brew's date `dataCotta`.
REC_ARTICOLO aggiunta(std::int32_t id, double data, double dataCotta, double quantita)
{
    REC_ARTICOLO r = produzione(id, "LUPPOLO", "H1", TIPO_ARTICOLO::MP, data, TIPO_MOVIMENTO::AGGIUNTA_COTTA, quantita,
                                12, 2026);
    r.VALORE2 = dataCotta;
    return r;
}

// Boxes S1 put into the packs of a packaging head: an article no longer coded.
REC_ARTICOLO scatola(std::int32_t id, double data, double quantita, std::int32_t testa)
{
    return movimento(id, "SCATOLA", "S1", TIPO_ARTICOLO::CN, data, TIPO_MOVIMENTO::CONFEZIONAMENTO_COMPONENTI,
                     quantita, 'S', [&](REC_ARTICOLO& r) {
                         r.ID_RIFERIMENTO = testa;
                         r.DESCRIZIONE = "Scatola del movimento";
                     });
}

void giornale(int anno, const std::vector<REC_ARTICOLO>& movimenti, std::int32_t deposito = CODICE_DEPOSITO::PRINCIPALE)
{
    files::writeRecords(FILE_MOVIMENTI(QString::number(anno), deposito), movimenti);
}

void giacenze(std::int32_t deposito, const std::vector<REC_ARTICOLO>& lotti)
{
    files::writeRecords(FILE_GIACENZE(deposito), lotti);
}

REC_ARTICOLO lottoInGiacenza(std::int32_t id, const char* codice, const char* lotto, std::int32_t classe,
                             double quantita)
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), giorno(2027, 1, 1), quantita,
                    [&](REC_ARTICOLO& r) { r.TIPO_ARTICOLO = classe; });
}

// Lot L26 of 2026: brew 12 (malt M1, hops H1 and an addition of H1) and brew 13
// (malt M2 in two lines) conditioned into it, each with its caps; two
// packagings of it into packs CONF6 with their boxes (SCATOLA, no article) and
// the beer they took; a sale, a line of another causale, a sale from the shop;
// an addition made this year to last year's brew 12; purchases of M1 in 2025
// and 2026, of H1 after the brew but before the addition, of the caps in 2025
// and of M2 in 2020 only. 2027 holds a conditioning of another lot whose head
// has the id of the first conditioning of 2026. The stock: the shop and the
// main warehouse, with a lot of another class and one at 0.
void semina(const std::vector<REC_ARTICOLO>& altri2026 = {})
{
    using namespace TIPO_MOVIMENTO;
    using namespace TIPO_ARTICOLO;
    files::writeRecords(FILE_CODIFICHE(),
                        std::vector<REC_ARTICOLO>{codifica(1, "MALTO", MP, "Malto Pils", "KG"),
                                                  codifica(2, "LUPPOLO", MP, "Luppolo Cascade", "KG"),
                                                  codifica(3, "TAPPO", CN, "Tappo corona", "PZ"),
                                                  codifica(4, "BIRRA33", BF, "Bionda 33 cl", "PZ"),
                                                  codifica(5, "CONF6", CB, "Confezione 6 bottiglie", "CF"),
                                                  codifica(6, "CASSA", PF, "Cassa in legno", "PZ")});
    giornale(2020, {acquisto(1, "MALTO", "M2", giorno(2020, 5, 1), 11, "Fattura M2 del 2020")});
    giornale(2025, {acquisto(1, "MALTO", "M1", giorno(2025, 9, 1), 11, "Fattura 2025 MALTERIA"),
                    acquisto(2, "TAPPO", "T1", giorno(2025, 10, 1), 13, "Fattura tappi 2025")});
    std::vector<REC_ARTICOLO> anno2026{
        acquisto(1, "MALTO", "M1", giorno(2026, 1, 15), 11, "Fattura 2026 MALTERIA"),
        aggiunta(2, giorno(2026, 1, 10), giorno(2025, 12, 1), 9),
        produzione(3, "MALTO", "M1", MP, giorno(2026, 2, 1), COTTA, 100, 12, 2026),
        produzione(4, "LUPPOLO", "H1", MP, giorno(2026, 2, 1), COTTA, 2, 12, 2026),
        acquisto(5, "LUPPOLO", "H1", giorno(2026, 2, 5), 14, "Fattura luppolo"),
        produzione(6, "MALTO", "M2", MP, giorno(2026, 2, 6), COTTA, 50, 13, 2026),
        produzione(7, "MALTO", "M2", MP, giorno(2026, 2, 6), COTTA, 25, 13, 2026),
        aggiunta(8, giorno(2026, 2, 10), giorno(2026, 2, 1), 1),
        produzione(10, "BIRRA33", "L26", BF, giorno(2026, 3, 1), CONDIZIONAMENTO, 100, 12, 2026),
        produzione(11, "TAPPO", "T1", CN, giorno(2026, 3, 1), CONDIZIONAMENTO_MATERIALI, 100, 12, 2026, 10),
        produzione(20, "BIRRA33", "L26", BF, giorno(2026, 3, 2), CONDIZIONAMENTO, 50, 13, 2026),
        produzione(21, "TAPPO", "T1", CN, giorno(2026, 3, 2), CONDIZIONAMENTO_MATERIALI, 50, 13, 2026, 20),
        produzione(30, "CONF6", "L26", CB, giorno(2026, 4, 1), CONFEZIONAMENTO, 10),
        produzione(31, "BIRRA33", "L26", BF, giorno(2026, 4, 1), CONFEZIONAMENTO_COMPONENTI, 60, 0, 0, 30),
        scatola(32, giorno(2026, 4, 1), 10, 30),
        produzione(40, "CONF6", "L26", CB, giorno(2026, 5, 1), CONFEZIONAMENTO, 5),
        produzione(41, "BIRRA33", "L26", BF, giorno(2026, 5, 1), CONFEZIONAMENTO_COMPONENTI, 30, 0, 0, 40),
        scatola(42, giorno(2026, 5, 1), 5, 40),
        movimento(50, "CONF6", "L26", CB, giorno(2026, 5, 10), 2, 3, 'S',
                  [](REC_ARTICOLO& r) { r.DESCRIZIONE = "DDT n. 7 - BAR ROSSI"; }),
        movimento(51, "CONF6", "L26", CB, giorno(2026, 5, 11), 2, 1, 'S', [](REC_ARTICOLO& r) { r.NUMERO = 4; }),
        produzione(52, "BIRRA33", "L99", BF, giorno(2026, 6, 1), CONDIZIONAMENTO, 10, 14, 2026),
    };
    anno2026.insert(anno2026.end(), altri2026.begin(), altri2026.end());
    giornale(2026, anno2026);
    giornale(2026, {movimento(1, "CONF6", "L26", CB, giorno(2026, 5, 12), 5, 1, 'S')}, CODICE_DEPOSITO::SPACCIO);
    giornale(2027, {produzione(10, "BIRRA33", "L27", BF, giorno(2027, 1, 10), CONDIZIONAMENTO, 10, 12, 2026),
                    produzione(11, "TAPPO", "T9", CN, giorno(2027, 1, 10), CONDIZIONAMENTO_MATERIALI, 10, 12, 2026,
                               10)});
    giacenze(CODICE_DEPOSITO::PRINCIPALE, {lottoInGiacenza(1, "BIRRA33", "L26", BF, 10),
                                           lottoInGiacenza(2, "CASSA", "L26", PF, 1),
                                           lottoInGiacenza(3, "CONF6", "L25", CB, 4),
                                           lottoInGiacenza(4, "CONF6", "L26", CB, 2),
                                           lottoInGiacenza(5, "TAPPO", "L26", CN, 0)});
    giacenze(CODICE_DEPOSITO::SPACCIO, {lottoInGiacenza(1, "CONF6", "L26", CB, 2)});
}

const QString MALTO_M1 = QStringLiteral("        - MALTO Malto Pils lotto: M1 quantità: 100 KG (cotta n. 12/2026)");
const QString MATERIE_DOPO_M1[] = {
    QStringLiteral("        - LUPPOLO Luppolo Cascade lotto: H1 quantità: 2 KG (cotta n. 12/2026)"),
    QStringLiteral("        - aggiunta del 10/02/2026 LUPPOLO Luppolo Cascade lotto: H1 quantità: 1 KG (cotta n. 12/2026)"),
};

// The raw-material lines of brews 12 and 13, with their purchase references.
std::vector<RigaTraccia> materiePrime()
{
    return {{Posto::Intestazione, QStringLiteral("Materie prime utilizzate:")},
            {Posto::Voce, MALTO_M1},
            {Posto::Riferimento, QStringLiteral("        *** rif. acquisto Fattura 2026 MALTERIA")},
            {Posto::Voce, MATERIE_DOPO_M1[0]},
            {Posto::Voce, MATERIE_DOPO_M1[1]},
            {Posto::Riferimento, QStringLiteral("        *** rif. acquisto Fattura luppolo")},
            {Posto::Voce, QStringLiteral("        - MALTO Malto Pils lotto: M2 quantità: 75 KG (cotta n. 13/2026)")},
            {Posto::SoloFile, QStringLiteral(" ------------------------------------------------------------------- ")},
            {Posto::SoloFile, QStringLiteral(" ")}};
}

std::vector<RigaTraccia> titolo(const char* lotto)
{
    return {{Posto::Titolo, QStringLiteral("Tracciabilità del lotto ") + QLatin1String(lotto)
                                + QStringLiteral(" prodotto nel 2026        (stampa del ") + ISTANTE + QLatin1Char(')')},
            {Posto::SoloFile, QStringLiteral(" ")}};
}

std::vector<RigaTraccia> operator+(std::vector<RigaTraccia> a, const std::vector<RigaTraccia>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The whole report of L26.
std::vector<RigaTraccia> rapportoL26()
{
    const RigaTraccia tappi{Posto::Riferimento, QStringLiteral("        *** rif. acquisto Fattura tappi 2025")};
    return titolo("L26") + materiePrime()
           + std::vector<RigaTraccia>{
               {Posto::Intestazione, QStringLiteral("Condizionamenti - carichi prodotti finiti da vendere")},
               {Posto::Voce, QStringLiteral("        - 01/03/2026 BIRRA33 Bionda 33 cl lotto: L26 quantità: 100")},
               {Posto::Voce, QStringLiteral("        - 02/03/2026 BIRRA33 Bionda 33 cl lotto: L26 quantità: 50")},
               {Posto::Intestazione,
                QStringLiteral("Condizionamenti - scarichi materiali utilizzati durante le operazioni")},
               {Posto::Voce, QStringLiteral("        - 01/03/2026 TAPPO Tappo corona lotto: T1 quantità: 100")},
               tappi,
               {Posto::Voce, QStringLiteral("        - 02/03/2026 TAPPO Tappo corona lotto: T1 quantità: 50")},
               tappi,
               {Posto::Intestazione, QStringLiteral("Confezionamenti - carichi confezioni di prodotti finiti da vendere")},
               {Posto::Voce, QStringLiteral("        - 01/04/2026 CONF6 Confezione 6 bottiglie lotto: L26 quantità: 10")},
               {Posto::Voce, QStringLiteral("        - 01/05/2026 CONF6 Confezione 6 bottiglie lotto: L26 quantità: 5")},
               {Posto::Intestazione,
                QStringLiteral("Confezionamenti - scarichi materiali e prodotti utilizzati durante le operazioni")},
               {Posto::Voce, QStringLiteral("        - 01/04/2026 SCATOLA Scatola del movimento lotto: S1 quantità: 10")},
               {Posto::Voce, QStringLiteral("        - 01/05/2026 SCATOLA Scatola del movimento lotto: S1 quantità: 5")},
               {Posto::Intestazione, QStringLiteral("Movimentazioni dei prodotti finiti")},
               {Posto::Voce, QStringLiteral("        - SCARICO 10/05/2026 CONF6 Confezione 6 bottiglie lotto: L26 "
                                            "quantità: 3 DDT n. 7 - BAR ROSSI")},
               {Posto::Intestazione, QStringLiteral("Altre movimentazioni dei prodotti finiti")},
               {Posto::Voce,
                QStringLiteral("        - SCARICO 01/04/2026 BIRRA33 Bionda 33 cl lotto: L26 quantità: 60 Movimento")},
               {Posto::Voce,
                QStringLiteral("        - SCARICO 01/05/2026 BIRRA33 Bionda 33 cl lotto: L26 quantità: 30 Movimento")},
               {Posto::Voce,
                QStringLiteral("        - SCARICO 11/05/2026 CONF6 Confezione 6 bottiglie lotto: L26 quantità: 1 Movimento")},
               {Posto::Intestazione, QStringLiteral("Giacenze attuali dei prodotti ottenuti dalla cotta")},
               {Posto::Voce,
                QStringLiteral("        - SPACCIO AZIENDALE CONF6 Confezione 6 bottiglie lotto: L26 quantità: 2")},
               {Posto::Voce, QStringLiteral("        - MAGAZZINO PRINCIPALE BIRRA33 Bionda 33 cl lotto: L26 quantità: 10")},
               {Posto::Voce, QStringLiteral("        - MAGAZZINO PRINCIPALE CASSA Cassa in legno lotto: L26 quantità: 1")},
               {Posto::Voce,
                QStringLiteral("        - MAGAZZINO PRINCIPALE CONF6 Confezione 6 bottiglie lotto: L26 quantità: 2")},
               {Posto::Intestazione, QStringLiteral(" TOTALE giacenza: 15  al ") + ISTANTE}};
}

// The texts of the lines after the heading, up to the next heading.
QStringList sezione(const std::vector<RigaTraccia>& righe, const QString& intestazione)
{
    QStringList out;
    bool dentro = false;
    for (const RigaTraccia& r : righe) {
        if (r.posto == Posto::Intestazione || r.posto == Posto::Titolo) {
            if (dentro)
                break;
            dentro = r.testo == intestazione;
            continue;
        }
        if (dentro && r.posto != Posto::SoloFile)
            out << r.testo;
    }
    return out;
}

// The texts of the lines, each on a line of its own: a failure shows them all.
std::string testo(const std::vector<RigaTraccia>& righe)
{
    std::string out;
    for (const RigaTraccia& r : righe)
        out += std::to_string(int(r.posto)) + " " + r.testo.toStdString() + "\n";
    return out;
}

std::vector<std::int32_t> id(const char* file)
{
    std::vector<std::int32_t> out;
    for (const REC_ARTICOLO& r : files::readRecords<REC_ARTICOLO>(FILE_TEMP(QLatin1String(file))))
        out.push_back(r.ID);
    return out;
}

class TracciaCotta : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_PRODUCTION(); }
    void TearDown() override { ui::destroyForms(); }

    void usa(const std::function<void(TFPROD_TRACCIA_COTTA&)>& utente) { useFromMenu<TFPROD_TRACCIA_COTTA>(forms, TRACCIA_COTTA, utente); }

    // The year and the lot typed, each left with Enter.
    static void scrivi(TFPROD_TRACCIA_COTTA& f, const QString& anno, const QString& lotto)
    {
        f.INTER2->setFocus();
        f.INTER2->clear();
        typeText(f.INTER2, anno);
        pressEnter(f);
        f.CLOTTO->clear();
        typeText(f.CLOTTO, lotto);
    }

    // CONFERMA clicked, expecting the preview it opens: counted and closed.
    void conferma(TFPROD_TRACCIA_COTTA& f)
    {
        closePreviews(forms, 1, &anteprime);
        f.BCONF->setFocus();
        click(f.BCONF);
    }

    TempFolder cartella;
    DialogScript forms;
    int anteprime = 0;
};

// A lot conditioned from two brews and packed twice in one year: both brews'
// raw materials merged by code and lot (an addition dated, one to last year's
// brew of the same number left out), each followed by the purchase it came
// from (the latest year first, none for a lot bought after its use or more
// than five years before); both conditionings with their own caps only (a
// conditioning of 2027 whose head has the same id adds none); both packagings
// with their boxes; the sale of the main warehouse alone; the beer put into
// the packs and the document of another causale among the other movements; the
// stock of every deposit, any class, and the total.
TEST_F(TracciaCotta, TheLotShowsItsBrewsConditioningsPackagingsSalesAndStock)
{
    semina();
    for (const int ultimo : {2026, 2027}) {
        SCOPED_TRACE(ultimo);
        const std::vector<RigaTraccia> righe = dati::TRACCIA_COTTA(2026, QStringLiteral("L26"), ultimo, ADESSO);
        EXPECT_EQ(righe, rapportoL26()) << testo(righe);
    }
}

// The work files in their roles: every packaging head of the lot among the
// operations, its boxes among their sources, the brews once each, the sales
// and the other movements (a document of another causale among them); the
// additions keep their year in "MOVIMENTI.DAT"; "MATERIALI.DAT" holds the last
// section's materials. The text file is the report without the purchase
// references, CR LF, Windows-1252. No data file changes.
TEST_F(TracciaCotta, TheWorkFilesAndTheTextFileHoldTheWalk)
{
    semina();
    const auto prima = folderSnapshot(cartella.file(QStringLiteral("MAGAZZINO")));
    const std::vector<RigaTraccia> righe = dati::TRACCIA_COTTA(2026, QStringLiteral("L26"), 2026, ADESSO);
    EXPECT_EQ(folderSnapshot(cartella.file(QStringLiteral("MAGAZZINO"))), prima);

    EXPECT_EQ(id("104_106.DAT"), (std::vector<std::int32_t>{30, 40}));
    EXPECT_EQ(id("LOTTI.DAT"), (std::vector<std::int32_t>{32, 42}));
    EXPECT_EQ(id("CONDIZIONAMENTO.DAT"), (std::vector<std::int32_t>{10, 20}));
    EXPECT_EQ(id("CONFEZIONAMENTO.DAT"), (std::vector<std::int32_t>{30, 40}));
    EXPECT_EQ(id("VENDITE.DAT"), (std::vector<std::int32_t>{50}));
    EXPECT_EQ(id("ALTRO.DAT"), (std::vector<std::int32_t>{31, 41, 51}));
    EXPECT_EQ(id("MATERIALI.DAT"), (std::vector<std::int32_t>{32, 42}));
    const auto cotte = files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("RIFCOTTE.DAT")));
    ASSERT_EQ(cotte.size(), 2u);
    EXPECT_EQ(cotte[0].NUMERO, 12);
    EXPECT_EQ(cotte[1].NUMERO, 13);
    for (const REC_ARTICOLO& r : files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("104_106.DAT"))))
        EXPECT_EQ(r.ANNO, 2026) << "the year of its date";
    const auto movimenti = files::readRecords<REC_ARTICOLO>(FILE_TEMP(QStringLiteral("MOVIMENTI.DAT")));
    EXPECT_EQ(movimenti.size(), 11u) << "the production movements of 2021 to 2026 not of the lot";
    EXPECT_EQ(movimenti[0].ID, 2);
    EXPECT_EQ(movimenti[0].ANNO, 2026) << "an addition keeps its year there";

    QStringList attese;
    for (const RigaTraccia& r : righe) {
        if (r.posto != Posto::Riferimento)
            attese << r.testo;
    }
    const QByteArray file = readBytes(FILE_TEMP(QStringLiteral("TRACCIAB_COTTA.TXT")));
    EXPECT_EQ(file, (attese.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    EXPECT_TRUE(file.contains("quantit\xE0: 100"));
    EXPECT_FALSE(file.contains("rif. acquisto"));
}

// A lot packed from the beer of L26 lists L26's conditionings among its own,
// without their materials, and L26's brews among the raw materials; a lot
// reconditioned from L26 lists its reconditioned load with the reconditioning's
// material, and L26's brews. L26 packed twice by the same packaging lists its
// conditionings once.
TEST_F(TracciaCotta, PackedAndReconditionedLotsTraceBackToTheLotTheyCameFrom)
{
    using namespace TIPO_MOVIMENTO;
    using namespace TIPO_ARTICOLO;
    semina({produzione(60, "CONF12", "P26", CB, giorno(2026, 7, 1), CONFEZIONAMENTO, 4),
            produzione(61, "BIRRA33", "L26", BF, giorno(2026, 7, 1), CONFEZIONAMENTO_COMPONENTI, 40, 0, 0, 60),
            produzione(62, "BIRRA33", "L26", BF, giorno(2026, 7, 1), CONFEZIONAMENTO_COMPONENTI, 8, 0, 0, 60),
            produzione(63, "SCATOLA", "S2", CN, giorno(2026, 7, 1), CONFEZIONAMENTO_COMPONENTI, 4, 0, 0, 60),
            produzione(70, "BIRRA33", "L26", BF, giorno(2026, 8, 1), RICONDIZIONAMENTO, 20),
            produzione(71, "BIRRA33R", "R26", BF, giorno(2026, 8, 1), RICONDIZIONAMENTO_CARICO, 20, 0, 0, 70),
            produzione(72, "ETICHETTA", "E1", CN, giorno(2026, 8, 1), RICONDIZIONAMENTO_MATERIALI, 20, 0, 0, 70)});
    const QString condizionamenti = QStringLiteral("Condizionamenti - carichi prodotti finiti da vendere");
    const QString materialiCondizionamenti =
        QStringLiteral("Condizionamenti - scarichi materiali utilizzati durante le operazioni");
    const QString materialiConfezionamenti =
        QStringLiteral("Confezionamenti - scarichi materiali e prodotti utilizzati durante le operazioni");
    const struct {
        const char* lotto;
        QStringList condizionamenti;
        QStringList materiali;
        QStringList componenti;
    } casi[] = {
        {"P26",
         {QStringLiteral("        - 01/03/2026 BIRRA33 Bionda 33 cl lotto: L26 quantità: 100"),
          QStringLiteral("        - 02/03/2026 BIRRA33 Bionda 33 cl lotto: L26 quantità: 50")},
         {},
         {QStringLiteral("        - 01/07/2026 SCATOLA Movimento lotto: S2 quantità: 4")}},
        {"R26",
         {QStringLiteral("        - 01/08/2026 BIRRA33R Movimento lotto: R26 quantità: 20")},
         {QStringLiteral("        - 01/08/2026 ETICHETTA Movimento lotto: E1 quantità: 20")},
         {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.lotto);
        const std::vector<RigaTraccia> righe = dati::TRACCIA_COTTA(2026, QLatin1String(c.lotto), 2026, ADESSO);
        EXPECT_EQ(sezione(righe, condizionamenti), c.condizionamenti) << testo(righe);
        EXPECT_EQ(sezione(righe, materialiCondizionamenti), c.materiali);
        EXPECT_EQ(sezione(righe, materialiConfezionamenti), c.componenti);
        const QStringList materie = sezione(righe, QStringLiteral("Materie prime utilizzate:"));
        EXPECT_EQ(materie.size(), 6) << "brews 12 and 13 of L26, with their references";
        EXPECT_EQ(materie.value(0), MALTO_M1);
    }
}

// Lot L50 of brew 12: 100 conditioned, 10 sold, 5 sent to the shop by a
// document of another causale, 6 reconditioned into lot Z with malt M1 and caps
// T1, saved as the reconditioning form saves it (its head holds no class);
// what is left, 79 in the main warehouse and 5 in the shop, and Z's 6.
void seminaL50()
{
    using namespace TIPO_MOVIMENTO;
    using namespace TIPO_ARTICOLO;
    semina({produzione(80, "BIRRA33", "L50", BF, giorno(2026, 6, 2), CONDIZIONAMENTO, 100, 12, 2026),
            movimento(81, "BIRRA33", "L50", BF, giorno(2026, 6, 10), 2, 10, 'S',
                      [](REC_ARTICOLO& r) { r.DESCRIZIONE = "DDT n. 9 - BAR VERDI"; }),
            movimento(82, "BIRRA33", "L50", BF, giorno(2026, 6, 11), 2, 5, 'S',
                      [](REC_ARTICOLO& r) {
                          r.NUMERO = 3;
                          r.DESCRIZIONE = "DDT n. 10 - SPACCIO AZIENDALE";
                      })});
    const auto unita = [](REC_ARTICOLO r, const char* unita) {
        r.UNITA_MISURA = unita;
        return r;
    };
    giacenze(CODICE_DEPOSITO::PRINCIPALE, {lottoInGiacenza(1, "BIRRA33", "L50", BF, 85),
                                           unita(lottoInGiacenza(2, "MALTO", "M1", MP, 10), "KG"),
                                           unita(lottoInGiacenza(3, "TAPPO", "T1", CN, 50), "PZ")});
    giacenze(CODICE_DEPOSITO::SPACCIO, {lottoInGiacenza(1, "BIRRA33", "L50", BF, 5)});

    // the head as the form builds it from its fields
    REC_ARTICOLO testa{};
    dati::AZZERA(testa);
    testa.CODICE.setText(QStringLiteral("BIRRA33"));
    testa.LOTTO.setText(QStringLiteral("L50"));
    testa.QUANTITA = 6;
    testa.DATA = giorno(2026, 6, 12);
    REC_ARTICOLO z = lottoInGiacenza(1, "BIRRA33", "Z", BF, 6);
    z.DESCRIZIONE.setText(QStringLiteral("Bionda 33 cl"));
    REC_ARTICOLO malto = unita(lottoInGiacenza(2, "MALTO", "M1", MP, 2), "KG");
    malto.VALORE1 = 10;
    REC_ARTICOLO tappi = unita(lottoInGiacenza(3, "TAPPO", "T1", CN, 6), "PZ");
    tappi.VALORE1 = 50;
    const std::vector<REC_ARTICOLO> dettagli{z};
    testa.DESCRIZIONE.setText(DESCRIZIONE_RI_CONDIZIONAMENTO(QStringLiteral("Cartoni rovinati"),
                                                             QStringLiteral("BIRRA33"), dettagli));
    ASSERT_TRUE(dati::SALVA_RI_CONDIZIONAMENTO(testa, dettagli, {malto, tappi}, std::nullopt));
}

const QString RICONDIZIONAMENTO_L50 = QStringLiteral("Cartoni rovinati | Ricondizionamento da: BIRRA33 a: BIRRA33 -");

// Where the whole lot went: its sale, and among the other movements the
// document that sent part of it to the shop and its reconditioning, followed
// by the load of the lot it became; the stock that is left.
TEST_F(TracciaCotta, TheLotShowsWhereAllOfItWent)
{
    seminaL50();
    const std::vector<RigaTraccia> righe = dati::TRACCIA_COTTA(2026, QStringLiteral("L50"), 2026, ADESSO);
    const struct {
        QString intestazione;
        QStringList voci;
    } sezioni[] = {
        {QStringLiteral("Condizionamenti - carichi prodotti finiti da vendere"),
         {QStringLiteral("        - 02/06/2026 BIRRA33 Bionda 33 cl lotto: L50 quantità: 100")}},
        {QStringLiteral("Movimentazioni dei prodotti finiti"),
         {QStringLiteral("        - SCARICO 10/06/2026 BIRRA33 Bionda 33 cl lotto: L50 quantità: 10 DDT n. 9 - BAR VERDI")}},
        {QStringLiteral("Altre movimentazioni dei prodotti finiti"),
         {QStringLiteral("        - SCARICO 11/06/2026 BIRRA33 Bionda 33 cl lotto: L50 quantità: 5 "
                         "DDT n. 10 - SPACCIO AZIENDALE"),
          QStringLiteral("        - SCARICO 12/06/2026 BIRRA33 Bionda 33 cl lotto: L50 quantità: 6 ")
              + RICONDIZIONAMENTO_L50,
          QStringLiteral("        - carico 12/06/2026 BIRRA33 Bionda 33 cl lotto: Z quantità: 6 ") + RICONDIZIONAMENTO_L50}},
        {QStringLiteral("Giacenze attuali dei prodotti ottenuti dalla cotta"),
         {QStringLiteral("        - SPACCIO AZIENDALE BIRRA33 Bionda 33 cl lotto: L50 quantità: 5"),
          QStringLiteral("        - MAGAZZINO PRINCIPALE BIRRA33 Bionda 33 cl lotto: L50 quantità: 79")}},
    };
    for (const auto& s : sezioni) {
        SCOPED_TRACE(s.intestazione.toStdString());
        EXPECT_EQ(sezione(righe, s.intestazione), s.voci) << testo(righe);
    }
    EXPECT_EQ(righe.back().testo, QStringLiteral(" TOTALE giacenza: 84  al ") + ISTANTE);
    EXPECT_EQ(id("ALTRO.DAT"), (std::vector<std::int32_t>{82, 83, 84})) << "the head and its reconditioned load";
}

// A reconditioned lot lists, after the raw materials of the brew of the lot it
// came from, those its reconditioning used, each with its purchase; its other
// materials stay among the conditioning's.
TEST_F(TracciaCotta, AReconditionedLotListsTheRawMaterialsOfItsReconditioning)
{
    seminaL50();
    const std::vector<RigaTraccia> righe = dati::TRACCIA_COTTA(2026, QStringLiteral("Z"), 2026, ADESSO);
    const QStringList materie = sezione(righe, QStringLiteral("Materie prime utilizzate:"));
    const QStringList attese{
        MALTO_M1,
        QStringLiteral("        *** rif. acquisto Fattura 2026 MALTERIA"),
        MATERIE_DOPO_M1[0],
        MATERIE_DOPO_M1[1],
        QStringLiteral("        *** rif. acquisto Fattura luppolo"),
        QStringLiteral("        - aggiunta del 12/06/2026 MALTO Malto Pils lotto: M1 quantità: 2 KG (cotta n. 0/2026)"),
        QStringLiteral("        *** rif. acquisto Fattura 2026 MALTERIA"),
    };
    EXPECT_EQ(materie, attese) << testo(righe);
    EXPECT_EQ(sezione(righe, QStringLiteral("Condizionamenti - scarichi materiali utilizzati durante le operazioni")),
              (QStringList{QStringLiteral("        - 12/06/2026 TAPPO Tappo corona lotto: T1 quantità: 6"),
                           QStringLiteral("        *** rif. acquisto Fattura tappi 2025")}));
}

// A lot without any movement: the title, the empty raw materials, the stock
// heading and a total of 0.
TEST_F(TracciaCotta, ALotWithoutMovementsGivesTheHeadingsAndATotalOfZero)
{
    semina();
    const std::vector<RigaTraccia> righe = dati::TRACCIA_COTTA(2026, QStringLiteral("NESSUNO"), 2026, ADESSO);
    const std::vector<RigaTraccia> attese =
        titolo("NESSUNO")
        + std::vector<RigaTraccia>{
            {Posto::Intestazione, QStringLiteral("Materie prime utilizzate:")},
            {Posto::SoloFile, QStringLiteral(" ------------------------------------------------------------------- ")},
            {Posto::SoloFile, QStringLiteral(" ")},
            {Posto::Intestazione, QStringLiteral("Giacenze attuali dei prodotti ottenuti dalla cotta")},
            {Posto::Intestazione, QStringLiteral(" TOTALE giacenza: 0  al ") + ISTANTE}};
    EXPECT_EQ(righe, attese) << testo(righe);
}

// Each byte of the journals and stock files of the walk is read once, however
// many joins the lot needs; the years read run from five before the production
// year, and the shop's journal is not read.
TEST_F(TracciaCotta, EachFileOfTheWalkIsReadOnce)
{
    semina();
    qint64 daLeggere = 0;
    for (const int anno : {2025, 2026, 2027})
        daLeggere += QFileInfo(FILE_MOVIMENTI(QString::number(anno), CODICE_DEPOSITO::PRINCIPALE)).size();
    for (const std::int32_t deposito : {CODICE_DEPOSITO::PRINCIPALE, CODICE_DEPOSITO::SPACCIO})
        daLeggere += QFileInfo(FILE_GIACENZE(deposito)).size();
    daLeggere += QFileInfo(FILE_CODIFICHE()).size();
    files::resetIoStats();
    dati::TRACCIA_COTTA(2026, QStringLiteral("L26"), 2027, ADESSO);
    EXPECT_EQ(files::ioStats().bytesRead, daLeggere);
}

// The page: the title bold and centred, headings bold four widths of "Z" into
// the centred column of 124, items two widths in, a purchase reference followed
// by 0.3 line more, the text file's own lines not drawn, a new page when the
// next line would come within ten line heights of the end.
TEST(StampaTraccia, LinesRunDownACentredColumnAndTurnThePage)
{
    std::vector<RigaTraccia> righe{{Posto::Titolo, QStringLiteral("TITOLO")},
                                   {Posto::SoloFile, QStringLiteral("SOLO NEL FILE")},
                                   {Posto::Intestazione, QStringLiteral("INTESTAZIONE")},
                                   {Posto::Voce, QStringLiteral("VOCE")},
                                   {Posto::Riferimento, QStringLiteral("RIFERIMENTO")},
                                   {Posto::Voce, QStringLiteral("DOPO")}};
    for (int i = 1; i <= 40; ++i)
        righe.push_back({Posto::Voce, QStringLiteral("riga %1").arg(i)});
    StampaTraccia stampa(righe);
    const report::ReportDocument d = report::render(stampa);
    ASSERT_EQ(d.pageCount(), 2);
    const report::ReportPage& p = d.pages[0];
    EXPECT_FALSE(p.findText(QStringLiteral("SOLO NEL FILE")));
    const report::TextItem* t = p.findText(QStringLiteral("TITOLO"));
    const report::TextItem* i = p.findText(QStringLiteral("INTESTAZIONE"));
    const report::TextItem* v = p.findText(QStringLiteral("VOCE"));
    const report::TextItem* r = p.findText(QStringLiteral("RIFERIMENTO"));
    const report::TextItem* dopo = p.findText(QStringLiteral("DOPO"));
    ASSERT_TRUE(t && i && v && r && dopo);
    EXPECT_EQ(t->align, report::Align::Center);
    EXPECT_TRUE(t->font.bold);
    EXPECT_TRUE(i->font.bold);
    EXPECT_FALSE(v->font.bold);
    const double riga = i->pos.y() - t->pos.y();
    EXPECT_NEAR(t->pos.y(), 5 * riga, 0.01);
    EXPECT_NEAR(v->pos.y() - i->pos.y(), riga, 0.01);
    EXPECT_NEAR(dopo->pos.y() - r->pos.y(), 1.3 * riga, 0.01);
    const double zeta = (i->pos.x() - v->pos.x()) / 2;
    EXPECT_GT(zeta, 0);
    EXPECT_NEAR(v->pos.x() - 2 * zeta + 62 * zeta, t->pos.x(), 0.01) << "the column centred on the page";
    EXPECT_NEAR(t->pos.x(), 297.0 / 2, 0.5);
    const report::TextItem* seconda = d.pages[1].texts().isEmpty() ? nullptr : &d.pages[1].texts()[0];
    ASSERT_TRUE(seconda);
    EXPECT_NEAR(seconda->pos.y(), 5 * riga, 0.01);
    for (const report::TextItem& x : p.texts())
        EXPECT_LE(x.pos.y(), 210 - 10 * riga + 0.01);
}

// As the menu opens it: this year, the label, "apri il file" hidden, CONFERMA
// producing nothing before a key; a year that is no year of 2011 to 2050 sends
// the focus back; a blank lot says "Indica il lotto" and opens the list of the
// year's lots, where the lot picked is taken; CONFERMA shows the report, blanks
// the lot and offers the file, which "apri il file" opens.
TEST_F(TracciaCotta, TheFormTakesTheYearAndTheLotAndShowsTheReport)
{
    semina();
    QStringList aperti;
    const auto prima = shell::setOpenHook([&](const QString& documento) {
        aperti << documento;
        return true;
    });
    MessageScript messaggi;
    messaggi.allowUnscripted();
    std::vector<RigaTraccia> stampate;
    usa([&](TFPROD_TRACCIA_COTTA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tracciabilità alimentare di una cotta"));
        EXPECT_EQ(f.INTER2->text(), QString::number(QDate::currentDate().year()));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ")
                                       + FILE_TEMP(QStringLiteral("TRACCIAB_COTTA.TXT")));
        EXPECT_TRUE(f.BAPRI->isHidden());
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER2"));
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER2")) << "busy as it opens";

        for (const char* anno : {"20a6", "2010", "2051", ""}) {
            SCOPED_TRACE(anno);
            f.INTER2->clear();
            typeText(f.INTER2, QLatin1String(anno));
            pressEnter(f);
            EXPECT_EQ(focusedControl(f), QStringLiteral("INTER2"));
        }

        forms.then<TFLISTVIEW>(pickRecord(1));
        scrivi(f, QStringLiteral("2026"), QString());
        EXPECT_EQ(CARTELLA_ANNO, files::joinPath(CARTELLA_BASE, QStringLiteral("2026")));
        pressEnter(f);
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L26")) << "the first lot loaded in 2026";
        EXPECT_EQ(focusedControl(f), QStringLiteral("CLOTTO"));

        conferma(f);
        stampate = f.ultimaStampa();
        EXPECT_FALSE(f.BAPRI->isHidden());
        EXPECT_TRUE(f.CLOTTO->text().isEmpty());
        EXPECT_EQ(focusedControl(f), QStringLiteral("INTER2"));
        click(f.BAPRI);
        EXPECT_TRUE(f.BAPRI->isHidden());
    });
    shell::setOpenHook(prima);
    EXPECT_EQ(anteprime, 1);
    ASSERT_FALSE(stampate.empty());
    EXPECT_TRUE(stampate[0].testo.startsWith(QStringLiteral("Tracciabilità del lotto L26 prodotto nel 2026")));
    EXPECT_EQ(sezione(stampate, QStringLiteral("Confezionamenti - carichi confezioni di prodotti finiti da vendere")).size(),
              2);
    ASSERT_EQ(messaggi.requests().size(), 1u);
    EXPECT_EQ(messaggi.requests()[0].text, QStringLiteral("Indica il lotto"));
    EXPECT_EQ(aperti, QStringList{FILE_TEMP(QStringLiteral("TRACCIAB_COTTA.TXT"))});
}

// A journal that is no journal stops the walk with the error box: no preview,
// the text file of the last walk as it was, the lot kept for another try.
TEST_F(TracciaCotta, ADamagedJournalShowsTheErrorAndNoReport)
{
    semina();
    const QString file = FILE_TEMP(QStringLiteral("TRACCIAB_COTTA.TXT"));
    writeBytesFile(file, "prima");
    const QString giornale2026 = FILE_MOVIMENTI(QStringLiteral("2026"), CODICE_DEPOSITO::PRINCIPALE);
    writeBytesFile(giornale2026, readBytes(giornale2026) + "x");
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usa([&](TFPROD_TRACCIA_COTTA& f) {
        scrivi(f, QStringLiteral("2026"), QStringLiteral("L26"));
        f.BCONF->setFocus();
        click(f.BCONF);
        EXPECT_TRUE(f.BAPRI->isHidden());
        EXPECT_EQ(f.CLOTTO->text(), QStringLiteral("L26"));
    });
    EXPECT_EQ(anteprime, 0);
    ASSERT_EQ(messaggi.requests().size(), 1u);
    EXPECT_EQ(messaggi.requests()[0].kind, ui::MessageKind::RuntimeError);
    EXPECT_TRUE(messaggi.requests()[0].text.contains(QStringLiteral("MOV2026.DAT")));
    EXPECT_EQ(readBytes(file), "prima");
}

} // namespace test_traccia_cotta
