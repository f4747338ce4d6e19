// The deletion form from its menu roads: what each mode lists and how its lines
// read, what a confirmed pass takes away with each record ticked (the lines of a
// production head, the raw materials of a brew, the stock effect of every
// movement), the confirmation that needs "SI", the year, and a pass that is
// all or nothing: a record changed meanwhile is left alone, a write that fails
// or a process that dies leaves every file as it was.

#include "stock/UFORMS_STOCK.h"
#include "stock/UPROD_CANCELLA.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_cancella {

constexpr int CANCELLA_COTTA = 46;                    // "Cotte > Cancella cotta"
constexpr int CANCELLA_CONDIZIONAMENTO = 57;          // "Condizionamento > Cancella condizionamento cotta"
constexpr int CANCELLA_CARICO_SCARICO = 62;           // "Deposito fiscale > Cancella carico/scarico"
constexpr int CANCELLA_LOTTI_ESAURITI = 68;           // "Deposito fiscale > Cancella i lotti esauriti"
constexpr int CANCELLA_CONFEZIONE = 71;               // "Confezioni > Cancella confezione"
constexpr int CANCELLA_LOTTI_DEPOSITO = 85;           // "Altri Depositi > Cancella i lotti esauriti"
constexpr int CANCELLA_AGGIUNTE = 279;                // "Cotte > Cancella aggiunte"
constexpr int CANCELLA_RESO_VUOTI = 308;              // "Vuoti a rendere > Cancella Reso Vuoti"
constexpr int CANCELLA_RICONDIZIONAMENTO = 347;       // "Ricondizionamenti > Cancella ricondizionamento"
constexpr int CANCELLA_CARICO_SCARICO_DEPOSITO = 370; // "Rinvenimenti o perdite in altri depositi > Cancella ..."
constexpr int CANCELLA_LOTTI_ACCANTONATI = 377;       // "Cancella i lotti esauriti già accantonati"

const QString ANNO = QStringLiteral("2025");
const double GIORNO = giorno(2025, 3, 10);
const double SCADENZA = giorno(2027, 6, 30);
constexpr std::int32_t NESSUN_DEPOSITO = -1;

REC_ARTICOLO movimento(std::int32_t id, const char* codice, const char* lotto, double quantita, std::int32_t tipo,
                       char verso, double data = GIORNO, const Campi<REC_ARTICOLO>& campi = {})
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(lotto), SCADENZA, quantita,
                    [&](REC_ARTICOLO& r) {
                        r.DATA = data;
                        r.TIPO_MOVIMENTO = tipo;
                        r.EAN13 = verso == 'C' ? "C" : "S";
                        if (campi)
                            campi(r);
                    });
}

REC_ARTICOLO riga(std::int32_t id, std::int32_t testa, const char* codice, const char* lotto, double quantita,
                  std::int32_t tipo, char verso, double data = GIORNO)
{
    return movimento(id, codice, lotto, quantita, tipo, verso, data,
                     [&](REC_ARTICOLO& r) { r.ID_RIFERIMENTO = testa; });
}

REC_ARTICOLO lotto(std::int32_t id, const char* codice, const char* l, double quantita, double scadenza = SCADENZA)
{
    return articolo(id, QString::fromLatin1(codice), QString::fromLatin1(l), scadenza, quantita);
}

// BIONDA (own beer), TAPPI and ETICHETTE (materials), MALTO and LUPPOLO (raw
// materials, with their long descriptions).
void articoli()
{
    const auto codifica = [](std::int32_t id, const char* codice, std::int32_t classe) {
        return articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& r) {
            r.TIPO_ARTICOLO = classe;
            r.DESCRIZIONE = (QStringLiteral("ARTICOLO ") + QString::fromLatin1(codice)).toLatin1().constData();
            r.UNITA_MISURA = "KG";
        });
    };
    files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{
                                              codifica(1, "BIONDA", TIPO_ARTICOLO::BF),
                                              codifica(2, "TAPPI", TIPO_ARTICOLO::CN),
                                              codifica(3, "ETICHETTE", TIPO_ARTICOLO::CN),
                                              codifica(4, "MALTO", TIPO_ARTICOLO::MP),
                                              codifica(5, "LUPPOLO", TIPO_ARTICOLO::MP),
                                          });
    const auto descrizione = [](std::int32_t id, const char* codice, const char* testo) {
        files::writeRecords(FILE_DESCRIZIONE(id),
                            std::vector<REC_DETTAGLIO>{dettaglio(1, QString::fromLatin1(codice), 0,
                                                                 [&](REC_DETTAGLIO& d) { d.DESCRIZIONE = testo; })});
    };
    descrizione(4, "MALTO", "Malto pils");
    descrizione(5, "LUPPOLO", "Luppolo Cascade");
}

std::vector<REC_ARTICOLO> leggi(const QString& percorso)
{
    return files::readRecords<REC_ARTICOLO>(percorso);
}

std::vector<REC_ARTICOLO> giornale(std::int32_t deposito = CODICE_DEPOSITO::PRINCIPALE)
{
    return leggi(FILE_MOVIMENTI(ANNO, deposito));
}

std::vector<std::int32_t> ids(const std::vector<REC_ARTICOLO>& records)
{
    std::vector<std::int32_t> tutti;
    for (const REC_ARTICOLO& r : records)
        tutti.push_back(r.ID);
    return tutti;
}

// The lot of that code and lot in a stock file; none when there is no such lot.
std::optional<REC_ARTICOLO> lottoIn(const QString& codice, const QString& l,
                                    std::int32_t deposito = CODICE_DEPOSITO::PRINCIPALE)
{
    for (const REC_ARTICOLO& r : leggi(FILE_GIACENZE(deposito))) {
        if (r.CODICE.text().trimmed() == codice && r.LOTTO.text().trimmed() == l)
            return r;
    }
    return std::nullopt;
}

double giacenza(const char* codice, const char* l, std::int32_t deposito = CODICE_DEPOSITO::PRINCIPALE)
{
    const auto trovato = lottoIn(QString::fromLatin1(codice), QString::fromLatin1(l), deposito);
    EXPECT_TRUE(trovato) << codice << " " << l;
    return trovato ? trovato->QUANTITA : 0;
}

QStringList righe(const TFPROD_CANCELLA& f)
{
    QStringList testi;
    for (int i = 0; i < f.ELENCO->count(); ++i)
        testi << f.ELENCO->itemText(i);
    return testi;
}

// The list of a year: typed into LANNO and left with Enter.
void scegliAnno(TFPROD_CANCELLA& f, const QString& anno)
{
    f.ELENCO->setFocus();
    f.LANNO->setFocus();
    f.LANNO->setText(anno);
    pressEnter(f);
}

// The text typed into ECONF, which Enter then leaves; returns the messages shown.
QStringList conferma(TFPROD_CANCELLA& f, const QString& testo)
{
    MessageScript messaggi;
    messaggi.allowUnscripted();
    f.ECONF->setFocus();
    f.ECONF->clear();
    typeText(f.ECONF, testo);
    pressEnter(f);
    QStringList testi;
    for (const auto& m : messaggi.requests())
        testi << m.text;
    return testi;
}

class Cancella : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_STOCK(); }
    void TearDown() override { ui::destroyForms(); }

    // The form opened by the action (after the deposit picker, when a deposit is
    // given) on the list of ANNO, used and left.
    static void usa(int azione, const std::function<void(TFPROD_CANCELLA&)>& utente,
                    std::int32_t deposito = NESSUN_DEPOSITO)
    {
        DialogScript forms;
        if (deposito != NESSUN_DEPOSITO)
            forms.then<TFLISTVIEW>(pickRecord(deposito));
        forms.then<TFPROD_CANCELLA>([&](TFPROD_CANCELLA& f) {
            activate(f);
            scegliAnno(f, ANNO);
            utente(f);
            if (f.isVisible())
                click(f.BABBANDONA);
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(azione));
    }

    QString dati() const { return files::joinPath(cartella.path(), QStringLiteral("MAGAZZINO")); }

    TempFolder cartella;
};

// ---------------------------------------------------------------------------
// Production heads

struct CasoOperazione {
    const char* nome;
    int azione;
    std::int32_t tipoTesta;
    char versoTesta;
    std::int32_t tipoTappi;
    char versoTappi;
    std::int32_t tipoEtichette;
    char versoEtichette;
    const char* etichetta; // in front of the head's date in its line
};

// A head of 100 BIONDA B1 on GIORNO (id 10) with 100 TAPPI T1 (11) and 100
// ETICHETTE E1 (12), a sale whose register id is 10 too (13), and a later head
// of the same kind (20) with its line (21); an older manual load (5).
void seminaOperazione(const CasoOperazione& c)
{
    articoli();
    files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{
                            movimento(5, "MALTO", "M1", 3, TIPO_MOVIMENTO::MANUALE, 'C', GIORNO - 1),
                            movimento(10, "BIONDA", "B1", 100, c.tipoTesta, c.versoTesta),
                            riga(11, 10, "TAPPI", "T1", 100, c.tipoTappi, c.versoTappi),
                            riga(12, 10, "ETICHETTE", "E1", 100, c.tipoEtichette, c.versoEtichette),
                            riga(13, 10, "TAPPI", "T1", 7, 1, 'S'),
                            movimento(20, "BIONDA", "B2", 50, c.tipoTesta, c.versoTesta, GIORNO + 1),
                            riga(21, 20, "TAPPI", "T1", 50, c.tipoTappi, c.versoTappi, GIORNO + 1),
                        });
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{lotto(1, "BIONDA", "B1", 100), lotto(2, "BIONDA", "B2", 50),
                                                  lotto(3, "ETICHETTE", "E1", 0), lotto(4, "TAPPI", "T1", 900)});
}

double dopo(double prima, char verso, double quantita)
{
    return verso == 'C' ? prima - quantita : prima + quantita;
}

class CancellaOperazione : public Cancella, public testing::WithParamInterface<CasoOperazione> {};

// Deleting a conditioning of 100 bottles that used 100 caps and 100 labels: the
// head and its two lines leave the journal, the bottles' lot loses 100, the caps
// and labels get 100 back; so for a packaging, and for a reconditioning, whose
// head and materials are unloads and whose products are loads.
TEST_P(CancellaOperazione, TheHeadGoesWithItsLinesAndEveryStockEffectIsGivenBack)
{
    const CasoOperazione& c = GetParam();
    seminaOperazione(c);
    usa(c.azione, [&](TFPROD_CANCELLA& f) {
        const QStringList testi = righe(f);
        ASSERT_EQ(testi.size(), 2) << "heads only, newest first";
        const QString etichetta = QString::fromLatin1(c.etichetta);
        EXPECT_EQ(testi[0], etichetta + QStringLiteral("11/03/2025 Q.tà        50    | BIONDA B2 "));
        EXPECT_EQ(testi[1], etichetta + QStringLiteral("10/03/2025 Q.tà       100    | BIONDA B1 "));
        tick(*f.ELENCO, 1);
        EXPECT_TRUE(conferma(f, QStringLiteral("SI")).isEmpty());
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(ids(giornale()), (std::vector<std::int32_t>{5, 13, 20, 21}))
        << "the sale owned by a register record of the same id stays";
    EXPECT_EQ(giacenza("BIONDA", "B1"), dopo(100, c.versoTesta, 100));
    EXPECT_EQ(giacenza("TAPPI", "T1"), dopo(900, c.versoTappi, 100));
    EXPECT_EQ(giacenza("ETICHETTE", "E1"), dopo(0, c.versoEtichette, 100));
    EXPECT_EQ(giacenza("BIONDA", "B2"), 50);
}

INSTANTIATE_TEST_SUITE_P(
    Teste, CancellaOperazione,
    testing::Values(
        CasoOperazione{"Condizionamento", CANCELLA_CONDIZIONAMENTO, TIPO_MOVIMENTO::CONDIZIONAMENTO, 'C',
                       TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI, 'S', TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI, 'S',
                       "Condizionamento del "},
        CasoOperazione{"Confezionamento", CANCELLA_CONFEZIONE, TIPO_MOVIMENTO::CONFEZIONAMENTO, 'C',
                       TIPO_MOVIMENTO::CONFEZIONAMENTO_COMPONENTI, 'S', TIPO_MOVIMENTO::CONFEZIONAMENTO_COMPONENTI, 'S',
                       "Confezionamento del "},
        CasoOperazione{"Ricondizionamento", CANCELLA_RICONDIZIONAMENTO, TIPO_MOVIMENTO::RICONDIZIONAMENTO, 'S',
                       TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO, 'C', TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI, 'S',
                       "RIcondizionamento del "}),
    [](const testing::TestParamInfo<CasoOperazione>& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------
// Brews

const double SCADENZA_MALTO = giorno(2026, 6, 1);
const double SCADENZA_LUPPOLO = giorno(2026, 9, 1);

REC_ARTICOLO cotta(std::int32_t id, std::int32_t numero, double data)
{
    return articolo(id, QString(), [&](REC_ARTICOLO& r) {
        r.NUMERO = numero;
        r.DATA = data;
        r.ANNO = 2025;
        r.QUANTITA = 1000;
        r.TIPO_BIRRA = "BIONDA";
        r.LOTTO = "C7";
        r.DESCRIZIONE = "PRIMA";
    });
}

// Brew 7 (id 1) took 200 MALTO M1 and 5 LUPPOLO H1, brew 8 (id 2) 30 MALTO M1;
// the journal holds their kind-100 movements (3, 4 and 5) and an addition to
// brew 7 (6); the stock holds M1 with another expiry, and no H1 any more.
void seminaCotte()
{
    articoli();
    IMPOSTA_ANNO(GIORNO);
    files::writeRecords(FILE_COTTE(ANNO), std::vector<REC_ARTICOLO>{cotta(1, 7, GIORNO), cotta(2, 8, GIORNO + 2)});
    files::writeRecords(FILE_RIGHE_COTTA(ANNO, 1),
                        std::vector<REC_ARTICOLO>{lotto(1, "MALTO", "M1", 200, SCADENZA_MALTO),
                                                  lotto(2, "LUPPOLO", "H1", 5, SCADENZA_LUPPOLO)});
    files::writeRecords(FILE_RIGHE_COTTA(ANNO, 2), std::vector<REC_ARTICOLO>{lotto(1, "MALTO", "M1", 30)});
    const auto dellaCotta = [](std::int32_t numero) {
        return [numero](REC_ARTICOLO& r) { r.NUMERO = numero; };
    };
    files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{
                            movimento(3, "MALTO", "M1", 200, TIPO_MOVIMENTO::COTTA, 'S', GIORNO, dellaCotta(7)),
                            movimento(4, "LUPPOLO", "H1", 5, TIPO_MOVIMENTO::COTTA, 'S', GIORNO, dellaCotta(7)),
                            movimento(5, "MALTO", "M1", 30, TIPO_MOVIMENTO::COTTA, 'S', GIORNO + 2, dellaCotta(8)),
                            movimento(6, "MALTO", "M1", 4, TIPO_MOVIMENTO::AGGIUNTA_COTTA, 'S', GIORNO + 3,
                                      [](REC_ARTICOLO& r) {
                                          r.NUMERO = 7;
                                          r.ANNO = 2025;
                                          r.VALORE2 = GIORNO;
                                      }),
                        });
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{lotto(1, "MALTO", "M1", 10, giorno(2025, 12, 31))});
}

// Deleting a brew gives every raw-material lot of its lines back (the lot keeps
// its expiry; a lot gone is made again from its article, with the line's), empties its
// lines file, takes its kind-100 movements out of the year's journal and leaves
// its additions and the other brews in place.
TEST_F(Cancella, ABrewGivesItsRawMaterialsBackAndTakesItsMovementsButNotItsAdditions)
{
    seminaCotte();
    usa(CANCELLA_COTTA, [](TFPROD_CANCELLA& f) {
        EXPECT_EQ(righe(f), (QStringList{QStringLiteral("10/03/2025 Cotta n. 7 BIONDA lotto: C7 PRIMA"),
                                         QStringLiteral("12/03/2025 Cotta n. 8 BIONDA lotto: C7 PRIMA")}))
            << "in file order";
        tick(*f.ELENCO, 0);
        conferma(f, QStringLiteral("SI"));
    });
    EXPECT_EQ(ids(leggi(FILE_COTTE(ANNO))), (std::vector<std::int32_t>{2}));
    EXPECT_TRUE(files::fileExists(FILE_RIGHE_COTTA(ANNO, 1)));
    EXPECT_TRUE(leggi(FILE_RIGHE_COTTA(ANNO, 1)).empty()) << "emptied, not erased";
    EXPECT_EQ(leggi(FILE_RIGHE_COTTA(ANNO, 2)).size(), 1u);
    EXPECT_EQ(ids(giornale()), (std::vector<std::int32_t>{5, 6}));

    const auto malto = lottoIn(QStringLiteral("MALTO"), QStringLiteral("M1"));
    ASSERT_TRUE(malto);
    EXPECT_EQ(malto->QUANTITA, 210);
    EXPECT_EQ(malto->SCADENZA, giorno(2025, 12, 31)) << "the lot's own expiry, not the line's";
    const auto luppolo = lottoIn(QStringLiteral("LUPPOLO"), QStringLiteral("H1"));
    ASSERT_TRUE(luppolo) << "the lot gone is made again";
    EXPECT_EQ(luppolo->ID, 2);
    EXPECT_EQ(luppolo->QUANTITA, 5);
    EXPECT_EQ(luppolo->SCADENZA, SCADENZA_LUPPOLO);
    EXPECT_EQ(luppolo->TIPO_ARTICOLO, TIPO_ARTICOLO::MP) << "from its article";
    EXPECT_EQ(luppolo->DESCRIZIONE.text().trimmed(), QStringLiteral("ARTICOLO LUPPOLO"));
}

// ---------------------------------------------------------------------------
// Single movements

struct CasoManuale {
    const char* nome;
    int azione;
    std::int32_t deposito; // picked, or NESSUN_DEPOSITO
};

class CancellaManuale : public Cancella, public testing::WithParamInterface<CasoManuale> {};

// Deleting a manual unload of 5 gives 5 back to its lot; deleting a manual load
// of 5 takes 5 away, down to negative stock when the lot holds less. Only the
// manual movements of the deposit's journal are listed, newest first.
TEST_P(CancellaManuale, AnUnloadGivesItsQuantityBackAndALoadTakesItAway)
{
    const CasoManuale& c = GetParam();
    const std::int32_t deposito = std::max(c.deposito, CODICE_DEPOSITO::PRINCIPALE);
    articoli();
    files::writeRecords(FILE_MOVIMENTI(ANNO, deposito),
                        std::vector<REC_ARTICOLO>{
                            movimento(1, "MALTO", "M1", 5, TIPO_MOVIMENTO::MANUALE, 'C'),
                            movimento(2, "BIONDA", "B1", 100, TIPO_MOVIMENTO::CONDIZIONAMENTO, 'C'),
                            movimento(3, "LUPPOLO", "H1", 5, TIPO_MOVIMENTO::MANUALE, 'S', GIORNO + 1),
                        });
    files::writeRecords(FILE_GIACENZE(deposito),
                        std::vector<REC_ARTICOLO>{lotto(1, "LUPPOLO", "H1", 10), lotto(2, "MALTO", "M1", 3)});
    const auto principale = folderSnapshot(dati());
    usa(
        c.azione,
        [&](TFPROD_CANCELLA& f) {
            EXPECT_EQ(righe(f), (QStringList{QStringLiteral("SCARICO del 11/03/2025 Q.tà         5    | LUPPOLO H1 "
                                                            "Luppolo Cascade"),
                                             QStringLiteral("CARICO  del 10/03/2025 Q.tà         5    | MALTO M1 "
                                                            "Malto pils")}));
            tick(*f.ELENCO, 0);
            tick(*f.ELENCO, 1);
            conferma(f, QStringLiteral("SI"));
        },
        c.deposito);
    EXPECT_EQ(ids(giornale(deposito)), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(giacenza("LUPPOLO", "H1", deposito), 15);
    EXPECT_EQ(giacenza("MALTO", "M1", deposito), -2);
    if (deposito != CODICE_DEPOSITO::PRINCIPALE) {
        EXPECT_FALSE(files::fileExists(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE)))
            << "the main warehouse is not touched";
        EXPECT_FALSE(files::fileExists(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE)));
    }
}

INSTANTIATE_TEST_SUITE_P(Depositi, CancellaManuale,
                         testing::Values(CasoManuale{"Principale", CANCELLA_CARICO_SCARICO, NESSUN_DEPOSITO},
                                         CasoManuale{"TentataVendita", CANCELLA_CARICO_SCARICO_DEPOSITO,
                                                     CODICE_DEPOSITO::TENTATA_VENDITA}),
                         [](const testing::TestParamInfo<CasoManuale>& info) { return std::string(info.param.nome); });

// An addition after a brew is listed with its brew and given back to its lot; an
// empties return leaves its year's file and no stock file is written.
TEST_F(Cancella, AnAdditionGivesItsRawMaterialBackAndAReturnTouchesNoStock)
{
    seminaCotte();
    usa(CANCELLA_AGGIUNTE, [](TFPROD_CANCELLA& f) {
        EXPECT_EQ(righe(f), QStringList{QStringLiteral("Aggiunta cotta n.7/2025 del 13/03/2025 Q.tà         4    | "
                                                       "MALTO M1 Malto pils")});
        tick(*f.ELENCO, 0);
        conferma(f, QStringLiteral("SI"));
    });
    EXPECT_EQ(ids(giornale()), (std::vector<std::int32_t>{3, 4, 5}));
    EXPECT_EQ(giacenza("MALTO", "M1"), 14);
    EXPECT_EQ(lottoIn(QStringLiteral("MALTO"), QStringLiteral("M1"))->SCADENZA, giorno(2025, 12, 31))
        << "the lot's own expiry, not the addition's";

    files::writeRecords(FILE_VUOTI(ANNO), std::vector<REC_ARTICOLO>{
                                              movimento(1, "FUSTO", "", 3, 0, ' ', GIORNO,
                                                        [](REC_ARTICOLO& r) {
                                                            r.ID_RIFERIMENTO = 4;
                                                            r.TIPO_BIRRA = "BAR ROSSI";
                                                            r.EAN13 = "";
                                                        }),
                                              movimento(2, "CASSA", "", 2, 0, ' ', GIORNO + 1, [](REC_ARTICOLO& r) {
                                                  r.ID_RIFERIMENTO = 5;
                                                  r.TIPO_BIRRA = "ALBERGO BIANCHI";
                                                  r.EAN13 = "";
                                              })});
    const auto giacenze = readBytes(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE));
    usa(CANCELLA_RESO_VUOTI, [](TFPROD_CANCELLA& f) {
        ASSERT_EQ(righe(f).size(), 2);
        EXPECT_EQ(righe(f)[1], QStringLiteral("Vuoti da BAR ROSSI del 10/03/2025 Q.tà         3    | FUSTO  "));
        tick(*f.ELENCO, 1);
        conferma(f, QStringLiteral("SI"));
    });
    EXPECT_EQ(ids(leggi(FILE_VUOTI(ANNO))), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(readBytes(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE)), giacenze);
}

// ---------------------------------------------------------------------------
// What a deletion gives back

// The expiry a lot was given after the movement that took from it, and the one a
// reconditioning gave the products it loaded.
const double CAMBIATA = giorno(2027, 12, 31);
const double RICONDIZIONATA = giorno(2027, 9, 30);

// A lot as the deletion leaves it: its stock, its expiry and its class.
struct LottoReso {
    const char* codice;
    const char* lotto;
    double quantita;
    double scadenza;
    std::int32_t classe;
};

struct CasoResa {
    const char* nome;
    int azione;
    std::vector<REC_ARTICOLO> movimenti; // the operation, its movements stored with the expiry SCADENZA
    std::vector<REC_ARTICOLO> lotti;     // the stock file as the deletion finds it
    std::vector<LottoReso> attesi;
};

// A reconditioning's head as stored: the pieces taken, with no expiry of their own.
REC_ARTICOLO testaRicondizionamento()
{
    return movimento(10, "BIONDA", "B1", 100, TIPO_MOVIMENTO::RICONDIZIONAMENTO, 'S', GIORNO,
                     [](REC_ARTICOLO& r) { r.SCADENZA = 0; });
}

// The reconditioning's products loaded, of their own expiry, and its materials.
std::vector<REC_ARTICOLO> righeRicondizionamento()
{
    REC_ARTICOLO prodotto = riga(11, 10, "BIONDA75", "R1", 100, TIPO_MOVIMENTO::RICONDIZIONAMENTO_CARICO, 'C');
    prodotto.SCADENZA = RICONDIZIONATA;
    return {prodotto, riga(12, 10, "TAPPI", "T1", 3, TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI, 'S'),
            riga(13, 10, "ETICHETTE", "E1", 4, TIPO_MOVIMENTO::RICONDIZIONAMENTO_MATERIALI, 'S')};
}

template <class T>
std::vector<T> piu(std::vector<T> prima, const std::vector<T>& dopo)
{
    prima.insert(prima.end(), dopo.begin(), dopo.end());
    return prima;
}

// Each deletion that gives a quantity back leaves the lot's expiry as it is now,
// changed since the movement; a lot gone since comes back from its article with
// the movement's expiry, and the pieces of a reconditioning, whose head has no
// expiry of its own, with that of the products made of them.
TEST_F(Cancella, WhatADeletionGivesBackKeepsTheLotsExpiryAndAGoneLotComesBackWithTheMovements)
{
    const auto lottoDi = [](std::int32_t id, const char* codice, const char* l, double quantita, double scadenza,
                            std::int32_t classe) {
        return con(lotto(id, codice, l, quantita, scadenza), [&](REC_ARTICOLO& r) { r.TIPO_ARTICOLO = classe; });
    };
    const REC_ARTICOLO tappi = lottoDi(1, "TAPPI", "T1", 900, CAMBIATA, TIPO_ARTICOLO::CN); // E1 gone
    const REC_ARTICOLO bionda = lottoDi(2, "BIONDA", "B1", 100, CAMBIATA, TIPO_ARTICOLO::BF);
    const REC_ARTICOLO ricondizionata = lottoDi(3, "BIONDA75", "R1", 100, RICONDIZIONATA, TIPO_ARTICOLO::BF);
    const auto materiali = [](std::int32_t tipo) {
        return std::vector<REC_ARTICOLO>{riga(11, 10, "TAPPI", "T1", 3, tipo, 'S'),
                                         riga(12, 10, "ETICHETTE", "E1", 4, tipo, 'S')};
    };
    const std::vector<LottoReso> resiMateriali = {{"TAPPI", "T1", 903, CAMBIATA, TIPO_ARTICOLO::CN},
                                                  {"ETICHETTE", "E1", 4, SCADENZA, TIPO_ARTICOLO::CN}};
    const std::vector<CasoResa> casi = {
        {"a manual unload", CANCELLA_CARICO_SCARICO,
         {movimento(1, "TAPPI", "T1", 3, TIPO_MOVIMENTO::MANUALE, 'S'),
          movimento(2, "ETICHETTE", "E1", 4, TIPO_MOVIMENTO::MANUALE, 'S')},
         {tappi},
         resiMateriali},
        {"a conditioning's materials", CANCELLA_CONDIZIONAMENTO,
         piu<REC_ARTICOLO>({movimento(10, "BIONDA", "B1", 100, TIPO_MOVIMENTO::CONDIZIONAMENTO, 'C')},
                           materiali(TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI)),
         {bionda, tappi},
         piu<LottoReso>({{"BIONDA", "B1", 0, CAMBIATA, TIPO_ARTICOLO::BF}}, resiMateriali)},
        {"a packaging's components", CANCELLA_CONFEZIONE,
         piu<REC_ARTICOLO>({movimento(10, "BIONDA", "B1", 100, TIPO_MOVIMENTO::CONFEZIONAMENTO, 'C')},
                           materiali(TIPO_MOVIMENTO::CONFEZIONAMENTO_COMPONENTI)),
         {bionda, tappi},
         piu<LottoReso>({{"BIONDA", "B1", 0, CAMBIATA, TIPO_ARTICOLO::BF}}, resiMateriali)},
        {"a reconditioning", CANCELLA_RICONDIZIONAMENTO,
         piu<REC_ARTICOLO>({testaRicondizionamento()}, righeRicondizionamento()),
         {con(bionda, [](REC_ARTICOLO& r) { r.QUANTITA = 20; }), ricondizionata, tappi},
         piu<LottoReso>({{"BIONDA", "B1", 120, CAMBIATA, TIPO_ARTICOLO::BF},
                         {"BIONDA75", "R1", 0, RICONDIZIONATA, TIPO_ARTICOLO::BF}},
                        resiMateriali)},
        {"a reconditioning whose lot is gone", CANCELLA_RICONDIZIONAMENTO,
         piu<REC_ARTICOLO>({testaRicondizionamento()}, righeRicondizionamento()),
         {ricondizionata, tappi},
         piu<LottoReso>({{"BIONDA", "B1", 100, RICONDIZIONATA, TIPO_ARTICOLO::BF},
                         {"BIONDA75", "R1", 0, RICONDIZIONATA, TIPO_ARTICOLO::BF}},
                        resiMateriali)},
    };
    for (const CasoResa& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartellaDelCaso;
        articoli();
        auto codifiche = leggi(FILE_CODIFICHE());
        codifiche.push_back(articolo(6, QStringLiteral("BIONDA75"),
                                     [](REC_ARTICOLO& r) { r.TIPO_ARTICOLO = TIPO_ARTICOLO::BF; }));
        files::writeRecords(FILE_CODIFICHE(), codifiche);
        files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE), c.movimenti);
        files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), c.lotti);
        usa(c.azione, [](TFPROD_CANCELLA& f) {
            click(f.BTUTTI);
            EXPECT_TRUE(conferma(f, QStringLiteral("SI")).isEmpty());
        });
        EXPECT_TRUE(giornale().empty());
        ASSERT_EQ(leggi(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE)).size(), c.attesi.size());
        for (const LottoReso& atteso : c.attesi) {
            SCOPED_TRACE(atteso.lotto);
            const auto l = lottoIn(QString::fromLatin1(atteso.codice), QString::fromLatin1(atteso.lotto));
            ASSERT_TRUE(l);
            EXPECT_EQ(l->QUANTITA, atteso.quantita);
            EXPECT_EQ(files::formatDayCount(l->SCADENZA).toStdString(),
                      files::formatDayCount(atteso.scadenza).toStdString());
            EXPECT_EQ(l->TIPO_ARTICOLO, atteso.classe);
        }
    }
}

// The unload of 3 of a lot of 8 expiring on 30/06/2027, whose expiry then became
// 31/12/2027, deleted: at any failing write every file stays as it was.
TEST_F(Cancella, AGivingBackThatFailsAtAnyWriteLeavesEveryFileAsItWas)
{
    const auto semina = [] {
        articoli();
        files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE),
                            std::vector<REC_ARTICOLO>{movimento(1, "BIONDA", "B1", 3, TIPO_MOVIMENTO::MANUALE, 'S'),
                                                      movimento(2, "TAPPI", "T1", 2, TIPO_MOVIMENTO::MANUALE, 'S')});
        files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                            std::vector<REC_ARTICOLO>{lotto(1, "BIONDA", "B1", 5, CAMBIATA)});
    };
    expectEveryFailingStepLeavesTheFiles(semina, [&](const std::function<void()>& scrive) {
        int passi = 0;
        usa(CANCELLA_CARICO_SCARICO, [&](TFPROD_CANCELLA& f) {
            click(f.BTUTTI);
            f.ECONF->setFocus();
            typeText(f.ECONF, QStringLiteral("SI"));
            passi = writeStepsOf(scrive, [&] { pressEnter(f); });
        });
        return passi;
    });
    TempFolder intera;
    semina();
    usa(CANCELLA_CARICO_SCARICO, [](TFPROD_CANCELLA& f) {
        click(f.BTUTTI);
        conferma(f, QStringLiteral("SI"));
    });
    EXPECT_EQ(giacenza("BIONDA", "B1"), 8);
    EXPECT_EQ(files::formatDayCount(lottoIn(QStringLiteral("BIONDA"), QStringLiteral("B1"))->SCADENZA).toStdString(),
              "31/12/2027");
}

// ---------------------------------------------------------------------------
// Exhausted lots

// 0,00005 (A), -0,0002 (B), 1 (C), a lot without a code (D), 0 (E), -0,00008 (F).
void seminaLotti(std::int32_t deposito)
{
    articoli();
    files::writeRecords(FILE_GIACENZE(deposito),
                        std::vector<REC_ARTICOLO>{lotto(1, "MALTO", "A", 0.00005), lotto(2, "MALTO", "B", -0.0002),
                                                  lotto(3, "MALTO", "C", 1), lotto(4, "", "D", 3),
                                                  lotto(5, "TAPPI", "E", 0), lotto(6, "TAPPI", "F", -0.00008)});
}

QStringList lottiElencati(const TFPROD_CANCELLA& f)
{
    QStringList lotti;
    for (const QString& r : righe(f))
        lotti << r.left(20).trimmed();
    return lotti;
}

struct CasoLotti {
    const char* nome;
    int azione;
    std::int32_t picked;   // deposit picked, or NESSUN_DEPOSITO
    std::int32_t deposito; // whose stock file
    QStringList elencati;
};

class CancellaLotti : public Cancella, public testing::WithParamInterface<CasoLotti> {};

// "Cancella i lotti esauriti" lists 0,00005 but not -0,0002; "Cancella i lotti
// esauriti già accantonati" lists both. The lots ticked leave the stock file.
TEST_P(CancellaLotti, TheExhaustedLotsAreListedAndTheTickedOnesLeaveTheStockFile)
{
    const CasoLotti& c = GetParam();
    seminaLotti(c.deposito);
    usa(
        c.azione,
        [&](TFPROD_CANCELLA& f) {
            EXPECT_EQ(lottiElencati(f), c.elencati);
            EXPECT_EQ(righe(f)[0], QStringLiteral("A                    Q.tà:         0,00 | MALTO Malto pils"))
                << "the quantity cut to 12 characters";
            tick(*f.ELENCO, 0);
            tick(*f.ELENCO, 2);
            conferma(f, QStringLiteral("SI"));
        },
        c.picked);
    QStringList restano;
    for (const REC_ARTICOLO& l : leggi(FILE_GIACENZE(c.deposito)))
        restano << l.LOTTO.text().trimmed();
    QStringList attesi = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                          QStringLiteral("E"), QStringLiteral("F")};
    attesi.removeOne(c.elencati[0]);
    attesi.removeOne(c.elencati[2]);
    EXPECT_EQ(restano, attesi);
}

INSTANTIATE_TEST_SUITE_P(
    Modi, CancellaLotti,
    testing::Values(CasoLotti{"Principale", CANCELLA_LOTTI_ESAURITI, NESSUN_DEPOSITO, CODICE_DEPOSITO::PRINCIPALE,
                              {"A", "D", "E", "F"}},
                    CasoLotti{"AltroDeposito", CANCELLA_LOTTI_DEPOSITO, CODICE_DEPOSITO::TENTATA_VENDITA,
                              CODICE_DEPOSITO::TENTATA_VENDITA, {"A", "D", "E", "F"}},
                    CasoLotti{"Accantonati", CANCELLA_LOTTI_ACCANTONATI, NESSUN_DEPOSITO, CODICE_DEPOSITO::ORDINI,
                              {"A", "B", "D", "E", "F"}}),
    [](const testing::TestParamInfo<CasoLotti>& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------
// The form

// The two letters typed in lower case delete as well; a single letter deletes
// nothing and sends the focus to the list; "SI" with no line ticked closes the
// form with nothing deleted.
TEST_F(Cancella, OnlySiDeletesAndWithNoLineTickedNothingIs)
{
    seminaOperazione({"", CANCELLA_CONDIZIONAMENTO, TIPO_MOVIMENTO::CONDIZIONAMENTO, 'C',
                      TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI, 'S', TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI, 'S',
                      ""});
    const auto prima = folderSnapshot(dati());
    usa(CANCELLA_CONDIZIONAMENTO, [](TFPROD_CANCELLA& f) {
        conferma(f, QStringLiteral("SI"));
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(folderSnapshot(dati()), prima);

    usa(CANCELLA_CONDIZIONAMENTO, [&](TFPROD_CANCELLA& f) {
        click(f.BTUTTI);
        conferma(f, QStringLiteral("S"));
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("ELENCO"));
        EXPECT_EQ(folderSnapshot(dati()), prima);

        click(f.BNESSUNO);
        tick(*f.ELENCO, 0);
        conferma(f, QStringLiteral("si"));
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(ids(giornale()), (std::vector<std::int32_t>{5, 10, 11, 12, 13}));
}

// A year out of 2008 to 2060, or none, keeps the focus in LANNO; another year
// lists its own records.
TEST_F(Cancella, TheYearMustBeFrom2008To2060AndAnotherYearListsItsRecords)
{
    articoli();
    files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{movimento(1, "MALTO", "M1", 5, TIPO_MOVIMENTO::MANUALE, 'C')});
    files::writeRecords(FILE_MOVIMENTI(QStringLiteral("2008"), CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{
                            movimento(1, "LUPPOLO", "H1", 2, TIPO_MOVIMENTO::MANUALE, 'S', giorno(2008, 1, 2)),
                            movimento(2, "LUPPOLO", "H2", 4, TIPO_MOVIMENTO::MANUALE, 'S', giorno(2008, 1, 3))});
    usa(CANCELLA_CARICO_SCARICO, [](TFPROD_CANCELLA& f) {
        for (const char* anno : {"", "2007", "2061"}) {
            SCOPED_TRACE(anno);
            scegliAnno(f, QString::fromLatin1(anno));
            EXPECT_EQ(focusedControl(f), QStringLiteral("LANNO"));
            EXPECT_EQ(righe(f).size(), 1) << "the list stays";
        }
        scegliAnno(f, QStringLiteral("2008"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("ECONF"));
        ASSERT_EQ(righe(f).size(), 2);
        EXPECT_TRUE(righe(f)[0].contains(QStringLiteral("H2")));
        tick(*f.ELENCO, 1);
        conferma(f, QStringLiteral("SI"));
    });
    EXPECT_EQ(ids(leggi(FILE_MOVIMENTI(QStringLiteral("2008"), CODICE_DEPOSITO::PRINCIPALE))),
              (std::vector<std::int32_t>{2}));
    EXPECT_EQ(giornale().size(), 1u);
}

struct CasoStrada {
    int azione;
    std::int32_t deposito;
    const char* titolo;
    const char* pagina;
};

// Each road shows its caption, the current year, and opens its page of the manual.
TEST_F(Cancella, EachRoadHasItsCaptionAndItsManualPage)
{
    const CasoStrada casi[] = {
        {CANCELLA_COTTA, NESSUN_DEPOSITO, "Cancella cotte", "7"},
        {CANCELLA_CONDIZIONAMENTO, NESSUN_DEPOSITO, "Cancella un condizionamento di prodotto finito", "8"},
        {CANCELLA_CARICO_SCARICO, NESSUN_DEPOSITO, "Cancella i movimenti di carico e scarico del magazzino", "11"},
        {CANCELLA_LOTTI_ESAURITI, NESSUN_DEPOSITO, "Cancella le giacenze a zero del magazzino", "11"},
        {CANCELLA_LOTTI_DEPOSITO, CODICE_DEPOSITO::SPACCIO,
         "Cancella le giacenze a zero del magazzino: SPACCIO AZIENDALE ", "12"},
        {CANCELLA_CONFEZIONE, NESSUN_DEPOSITO, "Cancella un confezionamento di prodotto finito", "9"},
        {CANCELLA_AGGIUNTE, NESSUN_DEPOSITO, "Cancella aggiunte alle cotte", "7"},
        {CANCELLA_RESO_VUOTI, NESSUN_DEPOSITO, "Cancella rientro vuoti a rendere", "15"},
        {CANCELLA_RICONDIZIONAMENTO, NESSUN_DEPOSITO, "Cancella RIcondizionamento", " "},
        {CANCELLA_CARICO_SCARICO_DEPOSITO, CODICE_DEPOSITO::TENTATA_VENDITA,
         "Cancella i movimenti di carico e scarico del magazzino TENTATA VENDITA ", "12"},
        {CANCELLA_LOTTI_ACCANTONATI, NESSUN_DEPOSITO,
         "Cancella le giacenze a zero del magazzino PRODOTTI ACCANTONATI", "12"},
    };
    QStringList aperti;
    const auto prima = shell::setOpenHook([&](const QString& documento) {
        aperti << documento;
        return true;
    });
    for (const CasoStrada& c : casi) {
        SCOPED_TRACE(c.titolo);
        aperti.clear();
        DialogScript forms;
        if (c.deposito != NESSUN_DEPOSITO)
            forms.then<TFLISTVIEW>(pickRecord(c.deposito));
        forms.then<TFPROD_CANCELLA>([&](TFPROD_CANCELLA& f) {
            activate(f);
            EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.titolo));
            EXPECT_EQ(f.LANNO->text(), QString::number(QDate::currentDate().year()));
            EXPECT_EQ(focusedControl(f), QStringLiteral("ECONF"));
            click(f.BINFO);
            click(f.BABBANDONA);
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(c.azione));
        EXPECT_EQ(aperti, QStringList{INDIRIZZO_MANUALE + QString::fromLatin1(c.pagina) + QStringLiteral(".pdf")});
    }
    shell::setOpenHook(prima);
}

// ---------------------------------------------------------------------------
// All or nothing

// Three conditionings, each with its lines, ticked in one pass: heads 10, 20, 30.
void seminaTreCondizionamenti()
{
    articoli();
    std::vector<REC_ARTICOLO> movimenti;
    for (std::int32_t n = 1; n <= 3; ++n) {
        const std::int32_t testa = 10 * n;
        const double data = GIORNO + n;
        const auto materiale = [&](std::int32_t id, const char* codice, const char* l) {
            return riga(id, testa, codice, l, 10, TIPO_MOVIMENTO::CONDIZIONAMENTO_MATERIALI, 'S', data);
        };
        movimenti.push_back(movimento(testa, "BIONDA", "B1", 10, TIPO_MOVIMENTO::CONDIZIONAMENTO, 'C', data));
        movimenti.push_back(materiale(testa + 1, "TAPPI", "T1"));
        movimenti.push_back(materiale(testa + 2, "ETICHETTE", "E1"));
    }
    files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE), movimenti);
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{lotto(1, "BIONDA", "B1", 30), lotto(2, "ETICHETTE", "E1", 0),
                                                  lotto(3, "TAPPI", "T1", 0)});
}

// Another workstation deletes the head 20 alone.
void togliTesta20()
{
    auto movimenti = giornale();
    std::erase_if(movimenti, [](const REC_ARTICOLO& m) { return m.ID == 20; });
    files::writeRecords(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE), movimenti);
}

// A write that fails at any step of the pass leaves every data file byte for
// byte as it was, says so once, and leaves the form open on its list.
TEST_F(Cancella, APassThatFailsAtAnyWriteLeavesEveryFileAsItWas)
{
    expectEveryFailingStepLeavesTheFiles(seminaTreCondizionamenti, [&](const std::function<void()>& scrive) {
        int passi = 0;
        usa(CANCELLA_CONDIZIONAMENTO, [&](TFPROD_CANCELLA& f) {
            click(f.BTUTTI);
            f.ECONF->setFocus();
            typeText(f.ECONF, QStringLiteral("SI"));
            passi = writeStepsOf(scrive, [&] { pressEnter(f); });
            if (f.isVisible()) {
                EXPECT_EQ(righe(f).size(), 3) << "the list stays for another try";
            }
        });
        return passi;
    });
}

TEST_F(Cancella, AProcessKilledHalfWayThroughAPassIsUndoneAtTheNextStart)
{
    seminaTreCondizionamenti();
    const std::vector<REC_ARTICOLO> teste = dati::DA_CANCELLARE(2, ANNO);
    ASSERT_EQ(teste.size(), 3u);
    expectAProcessKilledHalfWayIsUndoneAtTheNextStart(
        cartella.path(), [&] { dati::CANCELLA_SCELTI(2, ANNO, teste); }, 3);
}

void scrivi(const QString& percorso, const std::vector<REC_ARTICOLO>& records)
{
    files::writeRecords(percorso, records);
}

void scriviGiornale(const std::vector<REC_ARTICOLO>& movimenti)
{
    scrivi(FILE_MOVIMENTI(ANNO, CODICE_DEPOSITO::PRINCIPALE), movimenti);
}

REC_ARTICOLO manuale(std::int32_t id, const char* codice, char verso)
{
    return movimento(id, codice, "M1", 1, TIPO_MOVIMENTO::MANUALE, verso);
}

REC_ARTICOLO reso(std::int32_t id, const char* codice, double data)
{
    return movimento(id, codice, "", 1, 0, ' ', data, [](REC_ARTICOLO& r) { r.EAN13 = ""; });
}

struct CasoCambiato {
    const char* nome;
    std::int32_t modo;
    std::int32_t id; // of the record listed that changes
    std::function<void()> semina;
    // What another workstation does between the list and the pass.
    std::function<void()> cambia;
};

// A record listed that another workstation deleted, or replaced with another
// record under its id, is left alone with all that goes with it.
TEST_F(Cancella, ARecordNoLongerAsItWasListedIsLeftAloneWithWhatGoesWithIt)
{
    const CasoCambiato casi[] = {
        {"a conditioning deleted", 2, 20, seminaTreCondizionamenti, togliTesta20},
        {"a brew modified under its number", 1, 1, seminaCotte,
         [] { scrivi(FILE_COTTE(ANNO), {cotta(2, 8, GIORNO + 2), cotta(3, 7, GIORNO)}); }},
        {"a movement's id given to another", 3, 2,
         [] {
             scriviGiornale({manuale(1, "MALTO", 'C'), manuale(2, "MALTO", 'S')});
             scrivi(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), {lotto(1, "MALTO", "M1", 4)});
         },
         [] { scriviGiornale({manuale(1, "MALTO", 'C'), manuale(2, "LUPPOLO", 'S')}); }},
        {"a lot loaded again", 5, 1, [] { seminaLotti(CODICE_DEPOSITO::PRINCIPALE); },
         [] {
             scrivi(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), {lotto(1, "MALTO", "A", 5), lotto(2, "MALTO", "B", 0)});
         }},
        {"a return's id given to another", 9, 2,
         [] { scrivi(FILE_VUOTI(ANNO), {reso(1, "FUSTO", GIORNO), reso(2, "FUSTO", GIORNO + 1)}); },
         [] { scrivi(FILE_VUOTI(ANNO), {reso(1, "FUSTO", GIORNO), reso(2, "CASSA", GIORNO + 1)}); }},
    };
    for (const CasoCambiato& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartellaDelCaso;
        c.semina();
        std::vector<REC_ARTICOLO> scelto = dati::DA_CANCELLARE(c.modo, ANNO);
        std::erase_if(scelto, [&](const REC_ARTICOLO& r) { return r.ID != c.id; });
        ASSERT_EQ(scelto.size(), 1u);
        c.cambia();
        const auto cambiata = folderSnapshot(cartellaDelCaso.path());
        EXPECT_EQ(dati::CANCELLA_SCELTI(c.modo, ANNO, scelto), 1);
        EXPECT_EQ(folderSnapshot(cartellaDelCaso.path()), cambiata);
    }
}

// The others ticked go, and the user is told how many were left alone.
TEST_F(Cancella, TheOthersTickedGoAndTheUserIsToldHowManyWereLeftAlone)
{
    seminaTreCondizionamenti();
    usa(CANCELLA_CONDIZIONAMENTO, [](TFPROD_CANCELLA& f) {
        click(f.BTUTTI);
        togliTesta20();
        EXPECT_EQ(conferma(f, QStringLiteral("SI")),
                  QStringList{QStringLiteral("Elementi scelti modificati o cancellati nel frattempo, "
                                             "non cancellati: 1")});
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(ids(giornale()), (std::vector<std::int32_t>{21, 22})) << "the lines of the head gone stay";
    EXPECT_EQ(giacenza("BIONDA", "B1"), 10);
    EXPECT_EQ(giacenza("TAPPI", "T1"), 20);
}

} // namespace test_cancella
