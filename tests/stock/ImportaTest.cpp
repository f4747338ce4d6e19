// The legacy stock import from its hidden menu action: the legacy record read at
// the offsets of its layout, the bytes it refuses and says so, the articles with
// their default lines, each lot a load of the import's day in the journal and
// where its lot lands, the journals giving back the stock file, a second import
// into a warehouse that holds stock refused, lots out of measure refusing the
// import, and a run that fails or dies half way leaving every file as it was.

#include "stock/UFORMS_STOCK.h"
#include "stock/UZIMPORT.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DETTAGLI.h"
#include "core/URICERCA_PERIODO.h"
#include "stock/UPROD_GIACENZE_PERIODO.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "tests/support/RecordImage.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A namespace of its own: the test files of a program are compiled in batches.
namespace test_importa {

constexpr int IMPORTA_DA_QUERZAL = 75; // "Dati Aziendali > IMPORTA DA QUERZAL", hidden

// The legacy record's layout, 920 bytes: the offsets and capacities of the fields read.
constexpr std::size_t DIMENSIONE = 920;
constexpr std::size_t TIPO = 12;
constexpr std::size_t CODICE = 54;          // 20
constexpr std::size_t DESCRIZIONE = 75;     // 250
constexpr std::size_t EAN13 = 326;          // 13
constexpr std::size_t LOTTO = 347;          // 20
constexpr std::size_t CODICE_IVA = 368;     // 20
constexpr std::size_t ALIQUOTA_IVA = 392;
constexpr std::size_t UNITA_MISURA = 400;   // 10
constexpr std::size_t CONTO_ACQUISTI = 416;
constexpr std::size_t PESO_LORDO = 432;
constexpr std::size_t VOLUME = 440;
constexpr std::size_t GRADO_PLATO = 448;
constexpr std::size_t GRADO_ALCOLICO = 456;
constexpr std::size_t QUANTITA = 464;
constexpr std::size_t PREZZO = 480;
constexpr std::size_t PERC_DEDUCIBILE = 512;
constexpr std::size_t NOTE = 520;           // 250
constexpr std::size_t CONTO_VENDITE = 776;
constexpr std::size_t SCADENZA = 784;
constexpr std::size_t TIPO_BIRRA = 804;     // 50
constexpr std::size_t TIPO_CONTENITORE = 908;

const double SCADENZA_MALTO = giorno(2027, 5, 31);
const double SCADENZA_LUPPOLO = giorno(2026, 12, 31);
const double SCADENZA_COMUNE = giorno(2026, 6, 30);
const double NAN_ = std::numeric_limits<double>::quiet_NaN();

// A legacy record as the legacy program wrote it: texts as typed, zeros after them.
using Legacy = std::function<void(RecordImage&)>;

std::string legacyArticle(std::int32_t tipo, const std::string& codice, const Legacy& altro = {})
{
    RecordImage r(DIMENSIONE);
    r.int32(TIPO, tipo);
    r.textAsTyped(CODICE, codice);
    r.textAsTyped(DESCRIZIONE, "DESCRIZIONE " + codice);
    r.textAsTyped(UNITA_MISURA, "KG");
    if (altro)
        altro(r);
    return r.bytes();
}

std::string legacyLot(const std::string& codice, const std::string& lotto, double quantita,
                      double scadenza = SCADENZA_COMUNE, const Legacy& altro = {})
{
    RecordImage r(DIMENSIONE);
    r.textAsTyped(CODICE, codice);
    r.textAsTyped(LOTTO, lotto);
    r.real64(QUANTITA, quantita);
    r.real64(SCADENZA, scadenza);
    if (altro)
        altro(r);
    return r.bytes();
}

// The numbers of the legacy PILS: where its record holds each and where its
// default line takes it (none for a lot's number).
struct NumeroPils {
    const char* nome;
    std::size_t offset;
    double REC_QUERZAL::*legacy;
    double REC_DETTAGLIO::*riga;
    double valore;
};
const std::vector<NumeroPils> NUMERI_PILS = {
    {"ALIQUOTA_IVA", ALIQUOTA_IVA, &REC_QUERZAL::ALIQUOTA_IVA, &REC_DETTAGLIO::ALIQUOTA_IVA, 22},
    {"CONTO_ACQUISTI", CONTO_ACQUISTI, &REC_QUERZAL::CONTO_ACQUISTI, &REC_DETTAGLIO::CONTO_ACQUISTI, 60.01},
    {"PESO_LORDO", PESO_LORDO, &REC_QUERZAL::PESO_LORDO, &REC_DETTAGLIO::PESO_LORDO, 0.9},
    {"VOLUME", VOLUME, &REC_QUERZAL::VOLUME, &REC_DETTAGLIO::VOLUME, 0.33},
    {"GRADO_PLATO", GRADO_PLATO, &REC_QUERZAL::GRADO_PLATO, &REC_DETTAGLIO::GRADO_PLATO, 11.5},
    {"GRADO_ALCOLICO", GRADO_ALCOLICO, &REC_QUERZAL::GRADO_ALCOLICO, &REC_DETTAGLIO::GRADO_ALCOLICO, 4.8},
    {"QUANTITA", QUANTITA, &REC_QUERZAL::QUANTITA, nullptr, 99},
    {"PREZZO", PREZZO, &REC_QUERZAL::PREZZO, &REC_DETTAGLIO::PREZZO, 1.25},
    {"PERC_DEDUCIBILE", PERC_DEDUCIBILE, &REC_QUERZAL::PERC_DEDUCIBILE, &REC_DETTAGLIO::PERC_DEDUCIBILE, 100},
    {"CONTO_VENDITE", CONTO_VENDITE, &REC_QUERZAL::CONTO_VENDITE, &REC_DETTAGLIO::CONTO_VENDITE, 70.02},
    {"SCADENZA", SCADENZA, &REC_QUERZAL::SCADENZA, nullptr, 46000},
};

// A legacy article with every field the import reads, and those of a lot too.
std::string legacyPils()
{
    return legacyArticle(1, "PILS", [](RecordImage& r) {
        r.textAsTyped(DESCRIZIONE, "BIRRA PILS \xE0 BASSA FERMENTAZIONE");
        r.textAsTyped(EAN13, "8001234567890");
        r.textAsTyped(LOTTO, "LX");
        r.textAsTyped(CODICE_IVA, "22");
        r.textAsTyped(UNITA_MISURA, "BT");
        r.textAsTyped(NOTE, "FORNITORE ABITUALE");
        r.textAsTyped(TIPO_BIRRA, "PILS");
        r.int32(TIPO_CONTENITORE, 1);
        for (const NumeroPils& n : NUMERI_PILS)
            r.real64(n.offset, n.valore);
    });
}

void writeLegacy(const QString& nome, const std::vector<std::string>& records, const std::string& coda = {})
{
    const QString cartella = files::joinPath(CARTELLA_BASE, QStringLiteral("OLDMAGAZZINO"));
    QDir().mkpath(cartella);
    std::string bytes;
    for (const std::string& r : records)
        bytes += r;
    bytes += coda;
    writeBytesFile(files::joinPath(cartella, nome), QByteArray::fromStdString(bytes));
}

REC_ARTICOLO codifica(std::int32_t id, const char* codice, std::int32_t classe = TIPO_ARTICOLO::MP)
{
    return articolo(id, QString::fromLatin1(codice), [&](REC_ARTICOLO& r) {
        r.TIPO_ARTICOLO = classe;
        r.DESCRIZIONE = (std::string("ARTICOLO ") + codice).c_str();
        r.UNITA_MISURA = "KG";
    });
}

REC_ARTICOLO giacenza(std::int32_t id, const char* codice, const char* lotto, double scadenza, double quantita)
{
    return con(codifica(id, codice), [&](REC_ARTICOLO& r) {
        r.LOTTO = lotto;
        r.SCADENZA = scadenza;
        r.QUANTITA = quantita;
    });
}

std::vector<REC_ARTICOLO> articoli()
{
    return files::readRecords<REC_ARTICOLO>(FILE_CODIFICHE());
}

std::vector<REC_ARTICOLO> lotti()
{
    return files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE));
}

// The day the form imports on, and the main warehouse's journal of its year.
double oggi()
{
    return files::dayCountFromDate(QDate::currentDate());
}

QString giornale(double data = oggi())
{
    return FILE_MOVIMENTI(ANNO_DI(data), CODICE_DEPOSITO::PRINCIPALE);
}

// The import run directly, on a day of 2026.
const double GIORNO_IMPORTAZIONE = giorno(2026, 3, 2);

dati::EsitoQuerzal importaIl(double data = GIORNO_IMPORTAZIONE)
{
    return dati::IMPORTA_QUERZAL(data);
}

// "id code" of each article, in file order.
std::vector<std::string> codici(const std::vector<REC_ARTICOLO>& record)
{
    std::vector<std::string> out;
    for (const REC_ARTICOLO& r : record)
        out.push_back(std::to_string(r.ID) + " " + std::string(r.CODICE.trimmedBytes()));
    return out;
}

// "id code lot quantity" of each lot, in file order.
std::vector<std::string> descritti(const std::vector<REC_ARTICOLO>& record)
{
    std::vector<std::string> out;
    for (const REC_ARTICOLO& r : record)
        out.push_back(std::to_string(r.ID) + " " + std::string(r.CODICE.trimmedBytes()) + " " +
                      std::string(r.LOTTO.trimmedBytes()) + " " + QString::number(r.QUANTITA).toStdString());
    return out;
}

// The articles LUPPOLO (3) and ZUCCHERO (7), an exhausted lot of each; the legacy
// articles MALTO (a raw material) and ABBAZIA (bought beer); the legacy lots:
// LUPPOLO L1 (a lot of the stock file), MALTO M1 (its code's length byte beyond its
// capacity) and one of a code that is no article, LOTTI_MP.DAT cut in the middle of
// a record.
void semina()
{
    files::writeRecords(FILE_CODIFICHE(),
                        std::vector<REC_ARTICOLO>{codifica(3, "LUPPOLO"), codifica(7, "ZUCCHERO")});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{giacenza(1, "LUPPOLO", "L1", SCADENZA_LUPPOLO, 0),
                                                  giacenza(4, "ZUCCHERO", "Z1", 0, 0)});
    writeLegacy(QStringLiteral("COSTI.TAB"), {legacyArticle(2, "MALTO"), legacyArticle(1, "ABBAZIA")});
    std::string maltoLungo =
        legacyLot("MALTO", "M1", 30, SCADENZA_MALTO, [](RecordImage& r) { r.text(CODICE, 20, "MALTO"); });
    maltoLungo[CODICE] = static_cast<char>(0xFF); // 255 characters claimed in a field of 20
    writeLegacy(QStringLiteral("LOTTI_MP.DAT"),
                {legacyLot("LUPPOLO", "L1", 9, SCADENZA_MALTO), maltoLungo},
                legacyLot("ORZO", "O1", 7).substr(0, 500));
    writeLegacy(QStringLiteral("LOTTI_CF.DAT"), {legacyLot("SCONOSCIUTO", "S1", 4)});
}

// The day's movements so far in the main warehouse's journal: ZUCCHERO Z1
// loaded and unloaded again.
void seminaGiornale()
{
    const auto movimento = [](std::int32_t id, const char* verso) {
        return con(giacenza(id, "ZUCCHERO", "Z1", 0, 2), [&](REC_ARTICOLO& m) {
            m.DATA = oggi();
            m.TIPO_MOVIMENTO = TIPO_MOVIMENTO::MANUALE;
            m.EAN13 = verso;
        });
    };
    files::writeRecords(giornale(), std::vector<REC_ARTICOLO>{movimento(1, "C"), movimento(2, "S")});
}

QString messaggioSemina()
{
    return QStringLiteral("Importazione terminata. Dati della cartella %1 non importati:\n"
                          "LOTTI_MP.DAT: un record incompleto alla fine del file\n"
                          "LOTTI_CF.DAT: 1 lotto di un codice che non è tra gli articoli")
        .arg(files::joinPath(CARTELLA_BASE, QStringLiteral("OLDMAGAZZINO")));
}

std::map<QString, QByteArray> datiScritti()
{
    auto dati = folderSnapshot(CARTELLA_DATI_GEN);
    dati.merge(folderSnapshot(CARTELLA_MAGAZZINO));
    return dati;
}

class ImportaQuerzal : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_STOCK(); }
    void TearDown() override { ui::destroyForms(); }

    // The import from its menu action, confirmed; the form is left when it stays
    // open. Returns the messages shown.
    static std::vector<ui::MessageRequest> importa(const std::function<void(TFZIMPORT&)>& dopo = {})
    {
        MessageScript messaggi;
        messaggi.allowUnscripted();
        DialogScript forms;
        forms.then<TFZIMPORT>([&](TFZIMPORT& f) {
            activate(f);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("IMPORTA DA QUERZAL"));
            click(f.BCONF);
            if (dopo)
                dopo(f);
            if (f.isVisible())
                f.reject();
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(IMPORTA_DA_QUERZAL));
        return messaggi.requests();
    }

    TempFolder cartella;
};

TEST(RecordQuerzal, IsReadAtTheOffsetsOfItsLayout)
{
    TempFolder cartella;
    writeLegacy(QStringLiteral("COSTI.TAB"), {legacyPils()});
    const auto letto = dati::LEGGI_QUERZAL(QStringLiteral("COSTI.TAB"), dati::RuoloQuerzal::Articoli);
    ASSERT_EQ(letto.record.size(), 1u);
    const REC_QUERZAL& q = letto.record[0];
    EXPECT_EQ(q.TIPO, 1);
    EXPECT_EQ(q.CODICE.bytes(), "PILS");
    EXPECT_EQ(q.DESCRIZIONE.text(), QStringLiteral("BIRRA PILS à BASSA FERMENTAZIONE")) << "Windows-1252";
    EXPECT_EQ(q.EAN13.bytes(), "8001234567890");
    EXPECT_EQ(q.LOTTO.bytes(), "LX");
    EXPECT_EQ(q.CODICE_IVA.bytes(), "22");
    EXPECT_EQ(q.UNITA_MISURA.bytes(), "BT");
    EXPECT_EQ(q.NOTE.bytes(), "FORNITORE ABITUALE");
    for (const NumeroPils& n : NUMERI_PILS)
        EXPECT_EQ(q.*n.legacy, n.valore) << n.nome;
    EXPECT_EQ(q.TIPO_BIRRA.bytes(), "PILS");
    EXPECT_EQ(q.TIPO_CONTENITORE, 1);
}

// The bytes of a legacy file are not trusted: what the reader keeps, refuses and reports.
TEST(RecordQuerzal, TheReaderHoldsTextsToTheirFieldsAndRefusesWhatItCannotRead)
{
    static constexpr double INF = std::numeric_limits<double>::infinity();
    std::string lungo = legacyArticle(2, "MALTO");
    lungo[CODICE] = static_cast<char>(200);      // a code of 20 characters claiming 200
    lungo[DESCRIZIONE] = static_cast<char>(255); // a description of 250 claiming 255
    struct Caso {
        const char* nome;
        dati::RuoloQuerzal ruolo;
        std::vector<std::string> record;
        std::string coda;
        std::size_t letti;
        int rifiutati;
        bool troncato;
    };
    const auto articoli = dati::RuoloQuerzal::Articoli;
    const auto lottiQ = dati::RuoloQuerzal::Lotti;
    const std::vector<Caso> casi = {
        {"a length byte beyond the capacity is held to it", articoli, {lungo}, {}, 1, 0, false},
        {"an article with a price that is no number", articoli,
         {legacyArticle(2, "A"), legacyArticle(2, "B", [](RecordImage& r) { r.real64(PREZZO, NAN_); })}, {}, 1, 1, false},
        {"an article with an infinite sales category", articoli,
         {legacyArticle(2, "B", [](RecordImage& r) { r.real64(CONTO_VENDITE, -INF); })}, {}, 0, 1, false},
        {"a lot with an infinite quantity", lottiQ, {legacyLot("A", "L", INF)}, {}, 0, 1, false},
        {"a lot with an expiry that is no number", lottiQ, {legacyLot("A", "L", 1, NAN_)}, {}, 0, 1, false},
        {"a lot is not refused for an article's number it does not read", lottiQ,
         {legacyLot("A", "L", 1, 0, [](RecordImage& r) { r.real64(PREZZO, NAN_); })}, {}, 1, 0, false},
        {"a record without a code", articoli, {legacyArticle(2, "   ")}, {}, 0, 1, false},
        {"a partial record at the end is told, the whole ones read", lottiQ,
         {legacyLot("A", "L", 1), legacyLot("B", "L", 1)}, std::string(919, 'X'), 2, 0, true},
        {"a file of less than a record", lottiQ, {}, std::string(10, 'X'), 0, 0, true},
        {"a missing file holds nothing", lottiQ, {}, {}, 0, 0, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartella;
        if (!c.record.empty() || !c.coda.empty())
            writeLegacy(QStringLiteral("LEGACY.DAT"), c.record, c.coda);
        const auto letto = dati::LEGGI_QUERZAL(QStringLiteral("LEGACY.DAT"), c.ruolo);
        EXPECT_EQ(letto.record.size(), c.letti);
        EXPECT_EQ(letto.rifiutati, c.rifiutati);
        EXPECT_EQ(letto.troncato, c.troncato);
        EXPECT_EQ(letto.nome, QStringLiteral("LEGACY.DAT"));
        for (const REC_QUERZAL& q : letto.record) {
            EXPECT_LE(q.CODICE.L, 20);
            EXPECT_LE(q.DESCRIZIONE.L, 250);
        }
    }
    TempFolder cartella;
    writeLegacy(QStringLiteral("LEGACY.DAT"), {lungo});
    const REC_QUERZAL q = dati::LEGGI_QUERZAL(QStringLiteral("LEGACY.DAT"), articoli).record.at(0);
    EXPECT_EQ(q.CODICE.L, 20);
    EXPECT_EQ(q.CODICE.trimmedBytes(), "MALTO");
    EXPECT_EQ(q.DESCRIZIONE.L, 250);
}

// Each lot the import takes is a manual load of the import's day in the main
// warehouse's journal: after the day's loads, before its first unload, with the
// next ids; the lot of the stock file takes it, or a new lot is made from the
// article; the journals then give every lot the stock the stock file holds.
TEST_F(ImportaQuerzal, EachLotIsALoadOfTheImportsDayAndTheJournalsGiveTheStockFileBack)
{
    semina();
    seminaGiornale();
    const auto messaggi = importa();
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(messaggi[0].text, messaggioSemina());

    EXPECT_EQ(codici(articoli()), (std::vector<std::string>{"9 ABBAZIA", "3 LUPPOLO", "8 MALTO", "7 ZUCCHERO"}))
        << "each new article in code order, the ids on from the highest";
    EXPECT_EQ(descritti(lotti()), (std::vector<std::string>{"1 LUPPOLO L1 9", "5 MALTO M1 30", "4 ZUCCHERO Z1 0"}))
        << "LUPPOLO L1 takes the legacy quantity, MALTO M1 is new, the unknown code and the cut record are left out";
    const REC_ARTICOLO malto = lotti()[1];
    EXPECT_EQ(malto.SCADENZA, SCADENZA_MALTO);
    EXPECT_EQ(malto.TIPO_ARTICOLO, TIPO_ARTICOLO::MP);
    EXPECT_EQ(malto.TIPO_MOVIMENTO, 1);
    EXPECT_EQ(malto.ID_RIFERIMENTO, 0);
    EXPECT_EQ(malto.DESCRIZIONE.text().trimmed(), QStringLiteral("DESCRIZIONE MALTO")) << "made from the article";
    EXPECT_EQ(malto.LOTTO.length(), 20u) << "stored filled with blanks";
    EXPECT_EQ(lotti()[0].SCADENZA, SCADENZA_LUPPOLO) << "a lot of the stock file keeps its expiry";

    const auto movimenti = files::readRecords<REC_ARTICOLO>(giornale());
    ASSERT_EQ(movimenti.size(), 4u);
    EXPECT_EQ(movimenti[0].ID, 1);
    EXPECT_EQ(movimenti[3].ID, 2) << "the day's unload after the loads";
    struct Carico {
        const char* codice;
        const char* lotto;
        double quantita;
        double scadenza;
        const char* unita;
    };
    const Carico attesi[] = {{"LUPPOLO", "L1", 9, SCADENZA_LUPPOLO, "KG"}, {"MALTO", "M1", 30, SCADENZA_MALTO, "KG"}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(attesi[i].codice);
        const REC_ARTICOLO& m = movimenti[i + 1];
        EXPECT_EQ(m.ID, static_cast<std::int32_t>(i + 3));
        EXPECT_EQ(m.ID_RIFERIMENTO, 0);
        EXPECT_EQ(m.TIPO_ARTICOLO, TIPO_ARTICOLO::MP);
        EXPECT_EQ(m.QUANTITA, attesi[i].quantita);
        EXPECT_EQ(m.SCADENZA, attesi[i].scadenza);
        EXPECT_EQ(m.DATA, oggi());
        EXPECT_EQ(m.VALORE1, 0) << "no price: the cost reports take the article's average cost";
        EXPECT_EQ(m.TIPO_MOVIMENTO, TIPO_MOVIMENTO::MANUALE);
        EXPECT_EQ(m.CODICE.bytes(), std::string(attesi[i].codice).append(20 - std::strlen(attesi[i].codice), ' '));
        EXPECT_EQ(m.LOTTO.trimmedBytes(), attesi[i].lotto);
        EXPECT_EQ(m.EAN13.bytes(), "C            ");
        EXPECT_EQ(m.DESCRIZIONE.text().trimmed(), QStringLiteral("IMPORTAZIONE DA QUERZAL"));
        EXPECT_EQ(m.UNITA_MISURA.trimmedBytes(), attesi[i].unita);
    }

    // The stock of each lot for the year from its journal, as the stock for a
    // period shows it, is what the stock file holds.
    Periodo anno;
    anno.dal = files::dayCountFromDate(QDate(QDate::currentDate().year(), 1, 1));
    anno.al = oggi();
    anno.annoDal = anno.annoAl = QDate::currentDate().year();
    std::map<std::string, double> dalGiornale;
    for (const REC_ARTICOLO& r : dati::GIACENZE_PERIODO(CODICE_DEPOSITO::PRINCIPALE, anno, std::nullopt, false))
        dalGiornale[std::string(r.CODICE.trimmedBytes()) + " " + std::string(r.LOTTO.trimmedBytes())] =
            r.DATA + r.VALORE1 - r.VALORE2;
    std::map<std::string, double> dalleGiacenze;
    for (const REC_ARTICOLO& r : lotti())
        dalleGiacenze[std::string(r.CODICE.trimmedBytes()) + " " + std::string(r.LOTTO.trimmedBytes())] = r.QUANTITA;
    EXPECT_EQ(dalGiornale, dalleGiacenze);
}

// The import runs once: a main warehouse with a lot beyond 9e-5 either way
// refuses it, and every file stays as it was; the form stays open.
TEST_F(ImportaQuerzal, ASecondImportIntoAWarehouseThatHoldsStockIsRefused)
{
    const auto rifiuto = [](const char* lotto) {
        return QStringLiteral("Importazione non eseguita: il magazzino principale ha già delle giacenze (%1). "
                              "L'importazione da QUERZAL si fa una volta sola, in un magazzino senza giacenze.")
            .arg(QString::fromUtf8(lotto));
    };
    struct Caso {
        const char* nome;
        double quantita; // of ZUCCHERO Z1 before the import; none: after a first import
        std::optional<QString> messaggio;
    };
    const std::vector<Caso> casi = {
        {"a lot of 0.0001", 0.0001, rifiuto("ZUCCHERO lotto Z1: 0,0001")},
        {"a lot of -0.0001", -0.0001, rifiuto("ZUCCHERO lotto Z1: -0,0001")},
        {"a lot of 0.00009 is no stock", 0.00009, std::nullopt},
        {"a lot of -0.00009 is no stock", -0.00009, std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder dati;
        semina();
        auto prima = lotti();
        prima[1].QUANTITA = c.quantita;
        files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), prima);
        const auto datiPrima = datiScritti();
        const auto messaggi = importa();
        ASSERT_EQ(messaggi.size(), 1u);
        if (c.messaggio) {
            EXPECT_EQ(messaggi[0].text, *c.messaggio);
            EXPECT_EQ(datiScritti(), datiPrima);
        } else {
            EXPECT_EQ(messaggi[0].text, messaggioSemina());
            EXPECT_EQ(descritti(lotti()).front(), "1 LUPPOLO L1 9");
        }
    }

    // Imported, then 80 of the 100 sold: a second import would put them back.
    TempFolder venduto;
    semina();
    writeLegacy(QStringLiteral("LOTTI_MP.DAT"), {legacyLot("LUPPOLO", "L1", 100)});
    writeLegacy(QStringLiteral("LOTTI_CF.DAT"), {});
    EXPECT_TRUE(importa().empty());
    EXPECT_EQ(descritti(lotti()).front(), "1 LUPPOLO L1 100");
    auto venduti = lotti();
    venduti[0].QUANTITA = 20;
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), venduti);
    const auto dopoLaVendita = datiScritti();
    const auto secondo = importa([&](TFZIMPORT& f) {
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("IMPORTA DA QUERZAL"));
    });
    ASSERT_EQ(secondo.size(), 1u);
    EXPECT_EQ(secondo[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(secondo[0].text, rifiuto("LUPPOLO lotto L1: 20"));
    EXPECT_EQ(datiScritti(), dopoLaVendita) << "LUPPOLO L1 stays at 20, no load written twice";
}

// A legacy lot out of measure refuses the whole import, nothing written, each
// such lot named by its file and record; the lots at the edges go in.
TEST_F(ImportaQuerzal, ALotOutOfMeasureRefusesTheImportNamingItsRecord)
{
    static constexpr double INF = std::numeric_limits<double>::infinity();
    const QString intestazione = QStringLiteral("Importazione non eseguita: nessun dato è stato importato. "
                                                "Lotti da correggere nella cartella %1:\n");
    struct Caso {
        const char* nome;
        double quantita;
        double scadenza;
        const char* difetto; // none: imported
    };
    const char* QUANTITA_ERRATA = "quantità non valida";
    const char* QUANTITA_ASSURDA = "quantità oltre 1.000.000.000";
    const char* SCADENZA_ERRATA = "scadenza non valida";
    const char* SCADENZA_FUORI = "scadenza fuori dagli anni dal 2001 al 2037";
    const std::vector<Caso> casi = {
        {"a quantity beyond 1e9", 1e12, SCADENZA_COMUNE, QUANTITA_ASSURDA},
        {"a quantity below -1e9", -2e9, SCADENZA_COMUNE, QUANTITA_ASSURDA},
        {"an infinite quantity", INF, SCADENZA_COMUNE, QUANTITA_ERRATA},
        {"a quantity that is no number", std::numeric_limits<double>::quiet_NaN(), SCADENZA_COMUNE, QUANTITA_ERRATA},
        {"an expiry of 1899", 5, 0, SCADENZA_FUORI},
        {"an expiry of 2000", 5, giorno(2000, 12, 31), SCADENZA_FUORI},
        {"an expiry of 2038", 5, giorno(2038, 1, 1), SCADENZA_FUORI},
        {"an expiry beyond every calendar", 5, 1e300, SCADENZA_FUORI},
        {"an expiry that is no number", 5, NAN_, SCADENZA_ERRATA},
        {"a quantity of 1e9", 1e9, SCADENZA_COMUNE, nullptr},
        {"expiry 01/01/2001", 5, giorno(2001, 1, 1), nullptr},
        {"expiry 31/12/2037", 5, giorno(2037, 12, 31), nullptr},
        {"a lot not imported keeps its expiry unread", 0, 0, nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder dati;
        semina();
        writeLegacy(QStringLiteral("LOTTI_CF.DAT"),
                    {legacyLot("LUPPOLO", "L2", 1), legacyLot("MALTO", "M9", c.quantita, c.scadenza)});
        const auto prima = datiScritti();
        const auto messaggi = importa();
        ASSERT_EQ(messaggi.size(), 1u);
        if (c.difetto) {
            EXPECT_EQ(messaggi[0].text, intestazione.arg(CARTELLA_QUERZAL()) +
                                            QStringLiteral("LOTTI_CF.DAT, record 2 (MALTO lotto M9): ") +
                                            QString::fromUtf8(c.difetto));
            EXPECT_EQ(datiScritti(), prima);
        } else {
            EXPECT_EQ(messaggi[0].text, QStringLiteral("Importazione terminata. Dati della cartella %1 non importati:\n"
                                                       "LOTTI_MP.DAT: un record incompleto alla fine del file")
                                            .arg(CARTELLA_QUERZAL()));
            EXPECT_EQ(files::readRecords<REC_ARTICOLO>(giornale()).size(), c.quantita > 0 ? 4u : 3u);
        }
    }

    // Every lot at fault named, file by file in record order.
    TempFolder tutti;
    semina();
    writeLegacy(QStringLiteral("LOTTI_MP.DAT"),
                {legacyLot("MALTO", "A", 5, 0), legacyLot("MALTO", "B", 5), legacyLot("MALTO", "C", INF)});
    writeLegacy(QStringLiteral("LOTTI_CF.DAT"), {legacyLot("LUPPOLO", "D", 2e9)});
    const auto prima = datiScritti();
    const auto messaggi = importa();
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0].text,
              intestazione.arg(CARTELLA_QUERZAL()) +
                  QStringLiteral("LOTTI_MP.DAT, record 1 (MALTO lotto A): %1\n"
                                 "LOTTI_MP.DAT, record 3 (MALTO lotto C): %2\n"
                                 "LOTTI_CF.DAT, record 1 (LUPPOLO lotto D): %3")
                      .arg(QString::fromUtf8(SCADENZA_FUORI), QString::fromUtf8(QUANTITA_ERRATA),
                           QString::fromUtf8(QUANTITA_ASSURDA)));
    EXPECT_EQ(datiScritti(), prima);
}

// The journal of a year the program does not keep is out of every chooser's
// reach: an import on such a day is refused before anything is read.
TEST_F(ImportaQuerzal, AnImportOnADayOfAYearNotKeptIsRefused)
{
    semina();
    const auto prima = datiScritti();
    for (const double data : {giorno(2000, 12, 31), giorno(2038, 1, 1)}) {
        const dati::EsitoQuerzal esito = importaIl(data);
        EXPECT_EQ(esito.rifiuto, MESSAGGIO_ANNO_NON_GESTITO(data));
        EXPECT_EQ(datiScritti(), prima);
    }
    EXPECT_TRUE(importaIl(giorno(2037, 12, 31)).rifiuto.isEmpty());
    EXPECT_EQ(files::readRecords<REC_ARTICOLO>(giornale(giorno(2037, 12, 31))).size(), 2u);
}

TEST_F(ImportaQuerzal, ALegacyTypeOneIsOfferedInSalesAndEveryArticleHasItsDefaultLine)
{
    files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), std::vector<REC_ARTICOLO>{});
    struct Caso {
        std::int32_t tipo;
        std::int32_t classe;
        std::int32_t elenco; // 1: not offered in sales documents
    };
    const std::vector<Caso> casi = {{0, TIPO_ARTICOLO::CN, 1}, {1, TIPO_ARTICOLO::PF, 0}, {2, TIPO_ARTICOLO::MP, 1},
                                    {3, TIPO_ARTICOLO::BS, 1}, {4, TIPO_ARTICOLO::SV, 1}, {5, TIPO_ARTICOLO::MP, 1},
                                    {-1, TIPO_ARTICOLO::MP, 1}};
    std::vector<std::string> legacy;
    for (std::size_t i = 0; i < casi.size(); ++i)
        legacy.push_back(legacyArticle(casi[i].tipo, "T" + std::to_string(i)));
    writeLegacy(QStringLiteral("COSTI.TAB"), legacy);
    EXPECT_TRUE(importa().empty()) << "nothing left out: silent";

    const auto scritti = articoli();
    ASSERT_EQ(scritti.size(), casi.size());
    for (std::size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(casi[i].tipo);
        const REC_ARTICOLO& a = scritti[i];
        EXPECT_EQ(a.CODICE.trimmedBytes(), "T" + std::to_string(i));
        EXPECT_EQ(a.ID, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(a.TIPO_ARTICOLO, casi[i].classe);
        EXPECT_EQ(a.TIPO_MOVIMENTO, casi[i].elenco);
        const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_DESCRIZIONE(a.ID));
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe[0].ID, a.ID);
        EXPECT_EQ(righe[0].TIPO_ARTICOLO, casi[i].classe);
        EXPECT_EQ(righe[0].TIPO_DOC_ORIGINE, casi[i].elenco);
        const auto codifica = dati::CERCA_CODIFICA(a);
        ASSERT_TRUE(codifica.articolo);
        EXPECT_EQ(codifica.descrizione.DESCRIZIONE.text(), QStringLiteral("DESCRIZIONE T%1").arg(i))
            << "the article searches find its default line";
    }
}

TEST_F(ImportaQuerzal, TheArticleAndItsDefaultLineTakeTheLegacyFields)
{
    files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), std::vector<REC_ARTICOLO>{});
    // a stale default line of an article deleted long ago is written anew
    files::writeRecords(FILE_DESCRIZIONE(1), std::vector<REC_DETTAGLIO>{dettaglio(1, "VECCHIO"), dettaglio(2, "X")});
    writeLegacy(QStringLiteral("COSTI.TAB"), {legacyPils()});
    EXPECT_TRUE(importa().empty());

    const auto scritti = articoli();
    ASSERT_EQ(scritti.size(), 1u);
    const REC_ARTICOLO& a = scritti[0];
    EXPECT_EQ(a.CODICE.bytes(), std::string("PILS") + std::string(16, ' ')) << "padded";
    EXPECT_EQ(a.DESCRIZIONE.text().trimmed(), QStringLiteral("BIRRA PILS à BASSA FERMENTAZIONE"));
    EXPECT_EQ(a.TIPO_BIRRA.trimmedBytes(), "PILS");
    EXPECT_EQ(a.UNITA_MISURA.trimmedBytes(), "BT");
    EXPECT_EQ(a.EAN13.bytes(), "8001234567890");
    EXPECT_EQ(a.QUANTITA, 0) << "a lot's field of the legacy record is not an article's";
    EXPECT_EQ(a.SCADENZA, 0);
    EXPECT_EQ(a.LOTTO.trimmedBytes(), "");

    const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_DESCRIZIONE(a.ID));
    ASSERT_EQ(righe.size(), 1u);
    const REC_DETTAGLIO& d = righe[0];
    for (const NumeroPils& n : NUMERI_PILS) {
        if (n.riga) {
            EXPECT_EQ(d.*n.riga, n.valore) << n.nome;
        }
    }
    EXPECT_EQ(d.TIPO_CONTENITORE, 1);
    EXPECT_EQ(d.PEZZI_CONFEZIONE, 1);
    EXPECT_EQ(d.CODICE_IVA.trimmedBytes(), "22");
    EXPECT_EQ(d.NOTE.trimmedBytes(), "FORNITORE ABITUALE");
    EXPECT_EQ(d.CODICE.bytes(), a.CODICE.bytes());
    EXPECT_EQ(d.DESCRIZIONE.bytes(), a.DESCRIZIONE.bytes());
    EXPECT_EQ(d.ORIGINE.trimmedBytes(), "PILS");
    EXPECT_EQ(d.EAN13.bytes(), a.EAN13.bytes());
    EXPECT_EQ(d.UNITA_MISURA.bytes(), a.UNITA_MISURA.bytes());
    EXPECT_EQ(d.NOTE.length(), 250u) << "padded";
}

// A refused article writes nothing, and its lots then have no article to come from.
TEST_F(ImportaQuerzal, ARefusedArticleIsToldAndItsLotsAreLeftOutWithIt)
{
    files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{codifica(3, "LUPPOLO")});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), std::vector<REC_ARTICOLO>{});
    writeLegacy(QStringLiteral("COSTI.TAB"),
                {legacyArticle(2, "ORZO", [](RecordImage& r) { r.real64(VOLUME, NAN_); }), legacyArticle(2, "MALTO")});
    writeLegacy(QStringLiteral("LOTTI_MP.DAT"),
                {legacyLot("ORZO", "O1", 5), legacyLot("MALTO", "M1", 0), legacyLot("MALTO", "M2", -1),
                 legacyLot("LUPPOLO", "L1", 2)});
    const auto messaggi = importa();
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0].text, QStringLiteral("Importazione terminata. Dati della cartella %1 non importati:\n"
                                               "COSTI.TAB: 1 record non valido\n"
                                               "LOTTI_MP.DAT: 1 lotto di un codice che non è tra gli articoli")
                                    .arg(CARTELLA_QUERZAL()));
    EXPECT_EQ(codici(articoli()), (std::vector<std::string>{"3 LUPPOLO", "4 MALTO"}));
    EXPECT_EQ(QDir(CARTELLA_DATI_GEN).entryList(QDir::Files),
              (QStringList{QStringLiteral("4DSC.CDF"), QStringLiteral("CODIFICHE.TAB")}))
        << "a default line for MALTO only";
    EXPECT_EQ(descritti(lotti()), std::vector<std::string>{"1 LUPPOLO L1 2"})
        << "no lot at 0 or below, none of the refused article";
}

// Each new lot lands where inserting it alone would put it: before the first lot
// of a later code, or of its code with a later expiry; in a file out of order,
// before the first such lot met from the start. The lots already there hold no
// stock; an expiry is a number of days after the first of January 2026.
TEST_F(ImportaQuerzal, EachNewLotLandsBeforeTheFirstLotThatComesAfterIt)
{
    const double INIZIO = giorno(2026, 1, 1);
    struct Lotto {
        const char* codice;
        const char* lotto;
        double scadenza;
    };
    struct Caso {
        const char* nome;
        std::vector<Lotto> esistenti;
        std::vector<Lotto> legacy;
        std::vector<std::string> lotti; // in file order
    };
    const std::vector<Caso> casi = {
        {"in order: by code, then expiry; an equal expiry stays before",
         {{"A", "A10", 10}, {"B", "B5", 5}, {"B", "B20", 20}, {"D", "D1", 1}},
         {{"B", "B10", 10}, {"B", "B20BIS", 20}, {"C", "C1", 1}, {"E", "E1", 1}, {"A", "A0", 0}},
         {"A0", "A10", "B5", "B10", "B20", "B20BIS", "C1", "D1", "E1"}},
        {"in order: a later lot of the run comes before an earlier one of the run",
         {{"A", "A1", 1}},
         {{"C", "C9", 9}, {"C", "C3", 3}, {"B", "B1", 1}},
         {"A1", "B1", "C3", "C9"}},
        {"out of order: before the first lot after it from the start",
         {{"C", "C1", 1}, {"A", "A1", 1}, {"D", "D1", 1}, {"B", "B9", 9}},
         {{"B", "B5", 5}, {"E", "E1", 1}, {"A", "A0", 0}},
         {"A0", "B5", "C1", "A1", "D1", "B9", "E1"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder dati;
        std::vector<REC_ARTICOLO> esistenti;
        for (const Lotto& l : c.esistenti)
            esistenti.push_back(giacenza(static_cast<std::int32_t>(esistenti.size() + 1), l.codice, l.lotto,
                                         INIZIO + l.scadenza, 0));
        files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), esistenti);
        files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{codifica(1, "A"), codifica(2, "B"),
                                                                         codifica(3, "C"), codifica(4, "D"),
                                                                         codifica(5, "E")});
        std::vector<std::string> legacy;
        for (const Lotto& l : c.legacy)
            legacy.push_back(legacyLot(l.codice, l.lotto, 1, INIZIO + l.scadenza));
        writeLegacy(QStringLiteral("LOTTI_CF.DAT"), legacy);
        const dati::EsitoQuerzal esito = importaIl();
        EXPECT_TRUE(esito.rifiuto.isEmpty()) << esito.rifiuto.toStdString();
        EXPECT_TRUE(esito.esclusi.empty());
        std::vector<std::string> ordine;
        std::vector<std::int32_t> id;
        for (const REC_ARTICOLO& r : lotti()) {
            ordine.emplace_back(r.LOTTO.trimmedBytes());
            id.push_back(r.ID);
        }
        EXPECT_EQ(ordine, c.lotti);
        std::sort(id.begin(), id.end());
        EXPECT_EQ(std::adjacent_find(id.begin(), id.end()), id.end()) << "every id once";
        EXPECT_EQ(id.back(), static_cast<std::int32_t>(c.esistenti.size() + c.legacy.size()));
    }
}

TEST_F(ImportaQuerzal, ANewArticleLandsBeforeTheFirstArticleOfAGreaterCode)
{
    // "B" before "A" in the file: the new "AA" goes before "B", the first greater met
    files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{codifica(4, "B"), codifica(2, "A"),
                                                                     codifica(1, "C")});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE), std::vector<REC_ARTICOLO>{});
    writeLegacy(QStringLiteral("COSTI.TAB"),
                {legacyArticle(2, "AA"), legacyArticle(2, "D"), legacyArticle(2, "A"), legacyArticle(2, "AA")});
    EXPECT_TRUE(importaIl().esclusi.empty());
    EXPECT_EQ(codici(articoli()), (std::vector<std::string>{"5 AA", "4 B", "2 A", "1 C", "6 D"}))
        << "a code already there, or met twice, is taken once";
}

// The article file and the stock file must be there: without either nothing is
// written, the error is shown and the form stays open for another try.
TEST_F(ImportaQuerzal, AMissingArticleOrStockFileWritesNothing)
{
    for (const bool senzaCodifiche : {true, false}) {
        SCOPED_TRACE(senzaCodifiche ? "no CODIFICHE.TAB" : "no GIACENZE.DAT");
        TempFolder dati;
        semina();
        QFile::remove(senzaCodifiche ? FILE_CODIFICHE() : FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE));
        const auto prima = datiScritti();
        const auto messaggi = importa([](TFZIMPORT& f) {
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.windowTitle(), QStringLiteral("IMPORTA DA QUERZAL"));
        });
        ASSERT_EQ(messaggi.size(), 1u);
        EXPECT_EQ(messaggi[0].kind, ui::MessageKind::RuntimeError);
        EXPECT_TRUE(messaggi[0].text.startsWith(QStringLiteral("ERRORE DI LETTURA DEI DATI, NESSUNA MODIFICA")))
            << messaggi[0].text.toStdString();
        EXPECT_EQ(datiScritti(), prima);
    }
}

TEST_F(ImportaQuerzal, WithoutLegacyFilesItChangesNothingAndSaysNothing)
{
    files::writeRecords(FILE_CODIFICHE(), std::vector<REC_ARTICOLO>{codifica(3, "LUPPOLO")});
    files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                        std::vector<REC_ARTICOLO>{giacenza(1, "LUPPOLO", "L1", 0, 0)});
    const auto prima = datiScritti();
    EXPECT_TRUE(importa([](TFZIMPORT& f) { EXPECT_FALSE(f.isVisible()) << "closed"; }).empty());
    EXPECT_EQ(datiScritti(), prima);
}

TEST_F(ImportaQuerzal, AnImportThatFailsAtAnyWriteLeavesEveryFileAsItWas)
{
    int prova = 0;
    // the loads go between the day's load and its unload: the journal is rewritten, not appended to
    const auto seme = [] {
        semina();
        seminaGiornale();
    };
    expectEveryFailingStepLeavesTheFiles(seme, [&](const std::function<void()>& scrive) {
        int passi = 0;
        // the run that counts the steps ends with the outcome's message
        std::optional<MessageScript> resoconto;
        if (prova++ == 0)
            resoconto.emplace().allowUnscripted();
        DialogScript forms;
        forms.then<TFZIMPORT>([&](TFZIMPORT& f) {
            activate(f);
            passi = writeStepsOf(scrive, [&] { click(f.BCONF); });
            if (f.isVisible()) {
                EXPECT_GT(prova, 1) << "open after a failure only";
                f.reject();
            }
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(IMPORTA_DA_QUERZAL));
        return passi;
    });
}

TEST_F(ImportaQuerzal, AProcessKilledHalfWayThroughTheImportIsUndoneAtTheNextStart)
{
    semina();
    expectAProcessKilledHalfWayIsUndoneAtTheNextStart(cartella.path(), [] { importaIl(); }, 4);
}

} // namespace test_importa
