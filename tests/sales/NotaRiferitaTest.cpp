// The credit note of an issued invoice, without its form: the bounds taken
// from the credited invoice's lines, the accompanying invoice of a deposit found
// by its id, number and date whatever the return warehouse, the lines file that
// is gone, the check of a credited line and the return warehouses.

#include "sales/UKIT_NOTA_RIFERITA.h"

#include "core/UAZIONI.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_STATO.h"
#include "core/USEGNAPOSTO.h"
#include "platform/files/DayCount.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/RadioGroup.h"
#include "sales/UFAT_SCEGLI.h"
#include "sales/UFORMS_SALES.h"
#include "sales/UKIT_DIFFERITA.h"
#include "sales/UNC_SCEGLI_TIPO_FATTURA.h"

#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace test_nota_riferita {

double giorno(const char* testo)
{
    return *files::parseDayCount(QLatin1String(testo));
}

// "<code> <quantity>/<gifts> rif <bound>/<bound> orig <kind>/<number>" of each line.
QStringList righe(const QString& percorso)
{
    QStringList out;
    for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(percorso))
        out << QStringLiteral("%1 %2/%3 rif %4/%5 orig %6/%7")
                   .arg(r.CODICE.text().trimmed())
                   .arg(r.QUANTITA)
                   .arg(r.OMAGGI)
                   .arg(r.QUANTITA_RIF)
                   .arg(r.OMAGGI_RIF)
                   .arg(r.TIPO_DOC_ORIGINE)
                   .arg(r.NUMERO_DOC_ORIGINE);
    return out;
}

class NotaRiferita : public testing::Test {
protected:
    NotaRiferita() { writeRecordFiles(fixturePath(QStringLiteral("nota_riferita.txt")), cartella.path()); }

    TempFolder cartella;
};

const dati::FatturaRiferita IMMEDIATA_5{12, giorno("15/03/2024"), 5, 3, -1};

TEST_F(NotaRiferita, TheInvoiceLinesBoundWhatTheCustomerKeptAndTheGifts)
{
    const auto depositi = dati::CREA_ELENCO_MAGAZZINI_RIENTRO();
    ASSERT_TRUE(dati::PREPARA_DATI_FATTURA(IMMEDIATA_5, depositi));
    // 12 less 2 returned, 1 gift; the emptied line is left out; nothing credited yet
    const QStringList attese{QStringLiteral("BIONDA-33 0/0 rif 10/1 orig 8/5"), QStringLiteral("TRASPORTO 0/0 rif 1/0 orig 8/5")};
    EXPECT_EQ(righe(dati::FILE_DATI_FATTURA()), attese);
    for (const REC_DETTAGLIO& r : files::readRecords<REC_DETTAGLIO>(dati::FILE_DATI_FATTURA())) {
        EXPECT_EQ(r.DATA_DOC_ORIGINE, giorno("15/03/2024"));
        EXPECT_EQ(r.RESO, 0);
    }
}

TEST_F(NotaRiferita, FindsTheAccompanyingInvoiceOfItsDepositByIdNumberAndDate)
{
    const auto depositi = dati::CREA_ELENCO_MAGAZZINI_RIENTRO();
    struct Caso {
        const char* nome;
        dati::FatturaRiferita riferimento;
        QStringList attese; // empty: lines not found
    };
    const QStringList ambrata{QStringLiteral("AMBRATA-75 0/0 rif 6/0 orig 8/7")};
    const Caso casi[] = {
        {"nuova nota, deposito noto", {3, giorno("10/11/2023"), 7, 6, 5}, ambrata},
        // a saved note knows no deposit: the shop's invoice of the same id is another number
        {"modifica, deposito ignoto", {3, giorno("10/11/2023"), 7, 6, -1}, ambrata},
        {"deposito sbagliato", {3, giorno("10/11/2023"), 7, 6, 10000}, ambrata},
        {"altro giorno", {3, giorno("11/11/2023"), 7, 6, -1}, {}},
        {"registrata senza righe", {4, giorno("20/11/2023"), 9, 6, 5}, {}},
        {"fattura immediata senza righe", {13, giorno("15/03/2024"), 6, 3, -1}, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // what an earlier note left must not survive
        ASSERT_TRUE(dati::PREPARA_DATI_FATTURA(IMMEDIATA_5, depositi));
        EXPECT_EQ(dati::PREPARA_DATI_FATTURA(c.riferimento, depositi), !c.attese.isEmpty());
        EXPECT_EQ(righe(dati::FILE_DATI_FATTURA()), c.attese);
    }
}

TEST_F(NotaRiferita, ListsTheBoundLinesCreditsTheWholeInvoiceAndSavesNoBounds)
{
    const auto depositi = dati::CREA_ELENCO_MAGAZZINI_RIENTRO();
    ASSERT_TRUE(dati::PREPARA_DATI_FATTURA(IMMEDIATA_5, depositi));
    dati::COPIA_DATI_FATTURA();
    // a saved line of the note being modified carries no bounds: kept, not listed
    std::vector<REC_DETTAGLIO> dettagli = files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO());
    REC_DETTAGLIO salvata = dettagli.front();
    salvata.QUANTITA = 3;
    salvata.QUANTITA_RIF = 0;
    salvata.OMAGGI_RIF = 0;
    dettagli.push_back(salvata);
    files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), dettagli);
    EXPECT_EQ(dati::ELENCA_RIGHE_RIFERITE(), 2);
    EXPECT_EQ(righe(dati::FILE_APPO_DETTAGLI()).size(), 2);

    dati::RICARICA_DATI_FATTURA();
    EXPECT_EQ(righe(FILE_DETTAGLI_DOCUMENTO()),
              (QStringList{QStringLiteral("BIONDA-33 10/1 rif 10/1 orig 8/5"), QStringLiteral("TRASPORTO 1/0 rif 1/0 orig 8/5")}));

    dati::AZZERA_LIMITI();
    EXPECT_EQ(righe(FILE_DETTAGLI_DOCUMENTO()),
              (QStringList{QStringLiteral("BIONDA-33 10/1 rif 0/0 orig 8/5"), QStringLiteral("TRASPORTO 1/0 rif 0/0 orig 8/5")}));
    EXPECT_EQ(dati::ELENCA_RIGHE_RIFERITE(), 0);
}

// Every line taken from the invoice is bound, its services and the lines typed
// into an immediate invoice (class 4) too; a service added by hand to the note
// has no origin and is bound by nothing.
TEST(LimiteNotaRiferita, AllowsTheBoundsWithinAMillionthAndBindsEveryLineOfTheInvoice)
{
    constexpr std::int32_t DALLA_FATTURA = dati::TIPO_DOCUMENTO_NOTA_RIFERITA;
    struct Caso {
        const char* nome;
        std::int32_t classe;
        std::int32_t origine;
        double quantita, omaggi;
        bool oltre;
    };
    const Caso casi[] = {
        {"al limite", 5, DALLA_FATTURA, 10, 1, false},
        {"entro la tolleranza", 5, DALLA_FATTURA, 10.0000009, 1, false},
        {"quantità oltre", 5, DALLA_FATTURA, 10.0001, 1, true},
        {"omaggi oltre", 5, DALLA_FATTURA, 10, 1.0001, true},
        {"riga digitata della fattura al limite", 4, DALLA_FATTURA, 10, 1, false},
        {"riga digitata della fattura oltre", 4, DALLA_FATTURA, 11, 1, true},
        {"servizio della fattura, omaggi oltre", 4, DALLA_FATTURA, 10, 2, true},
        {"servizio aggiunto a mano", 4, 0, 500, 7, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        REC_DETTAGLIO r{};
        r.TIPO_ARTICOLO = c.classe;
        r.TIPO_DOC_ORIGINE = c.origine;
        r.QUANTITA_RIF = 10;
        r.OMAGGI_RIF = 1;
        r.QUANTITA = c.quantita;
        r.OMAGGI = c.omaggi;
        EXPECT_EQ(dati::OLTRE_IL_LIMITE(r), c.oltre);
    }
    // a line added by hand stays listed with what it credits
    REC_DETTAGLIO aMano{};
    aMano.TIPO_ARTICOLO = 4;
    aMano.QUANTITA = 2;
    aMano.OMAGGI = 0.5;
    dati::LIMITI_DI_RIGA_NUOVA(aMano);
    EXPECT_EQ(aMano.QUANTITA_RIF + aMano.OMAGGI_RIF, 2.5);
}

// What the notes registered before credited is no longer there to credit, line
// by line of the invoice, in the invoice's year and after it; a line added by
// hand, a note of another invoice or without reference and the note being
// modified take nothing away.
TEST_F(NotaRiferita, TheNotesAlreadyRegisteredOfTheInvoiceLowerItsBounds)
{
    writeRecordFiles(fixturePath(QStringLiteral("note_gia_emesse.txt")), cartella.path());
    const auto depositi = dati::CREA_ELENCO_MAGAZZINI_RIENTRO();
    const auto nota = [](std::int32_t id, const char* data) {
        REC_DOCUMENTO n{};
        n.ID = id;
        n.TIPO = dati::TIPO_DOCUMENTO_NOTA_RIFERITA;
        n.DATA = giorno(data);
        return n;
    };
    struct Caso {
        const char* nome;
        REC_DOCUMENTO inModifica;
        QStringList attese;
    };
    const Caso casi[] = {
        {"nuova nota", REC_DOCUMENTO{},
         {QStringLiteral("BIONDA-33 0/0 rif 5/0 orig 8/5"), QStringLiteral("TRASPORTO 0/0 rif 0/0 orig 8/5")}},
        {"modifica della nota del 2025", nota(1, "10/01/2025"),
         {QStringLiteral("BIONDA-33 0/0 rif 6/0 orig 8/5"), QStringLiteral("TRASPORTO 0/0 rif 1/0 orig 8/5")}},
        {"modifica della prima nota del 2024", nota(1, "20/03/2024"),
         {QStringLiteral("BIONDA-33 0/0 rif 9/1 orig 8/5"), QStringLiteral("TRASPORTO 0/0 rif 0/0 orig 8/5")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(dati::PREPARA_DATI_FATTURA(IMMEDIATA_5, depositi, c.inModifica));
        EXPECT_EQ(righe(dati::FILE_DATI_FATTURA()), c.attese);
    }
}

// The first invoices of one day of deposits 5 and 7 share id, number and day:
// a note lowers the bounds of its own deposit's invoice alone. A note saved
// before the notes kept their invoice's deposit is told by its return
// warehouse when that is one of the two; one returned elsewhere counts against
// both, since nothing tells whose it is (fixtures fatture_stesso_giorno.txt and
// note_stesso_giorno.txt).
TEST(NotaRiferitaDepositi, ANoteLowersTheBoundsOfItsOwnDepositsInvoiceOnly)
{
    TempFolder cartella;
    writeRecordFiles(fixturePath(QStringLiteral("fatture_stesso_giorno.txt")), cartella.path());
    writeRecordFiles(fixturePath(QStringLiteral("note_stesso_giorno.txt")), cartella.path());
    const auto depositi = dati::CREA_ELENCO_MAGAZZINI_RIENTRO();
    const double data = giorno("05/02/2024");
    const auto nota = [](std::int32_t id, const char* data, std::int32_t rientro) {
        REC_DOCUMENTO n{};
        n.ID = id;
        n.TIPO = dati::TIPO_DOCUMENTO_NOTA_RIFERITA;
        n.DATA = giorno(data);
        n.MAGAZZINO_CARICO = rientro;
        return n;
    };
    struct Caso {
        const char* nome;
        dati::FatturaRiferita riferimento;
        REC_DOCUMENTO inModifica;
        const char* limiti;
    };
    const Caso casi[] = {
        {"nuova nota della fattura del deposito 5", {1, data, 1, 6, 5}, REC_DOCUMENTO{},
         "AMBRATA-75 0/0 rif 4/0 orig 8/1"},
        {"nuova nota della fattura del deposito 7", {1, data, 1, 6, 7}, REC_DOCUMENTO{},
         "AMBRATA-75 0/0 rif 7/0 orig 8/1"},
        {"modifica della nota 2, rientrata nel deposito 7", {1, data, 1, 6, -1}, nota(2, "11/02/2024", 7),
         "AMBRATA-75 0/0 rif 8/0 orig 8/1"},
        {"modifica della nota 3, di deposito ignoto", {1, data, 1, 6, -1}, nota(3, "12/02/2024", 0),
         "AMBRATA-75 0/0 rif 5/0 orig 8/1"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(dati::PREPARA_DATI_FATTURA(c.riferimento, depositi, c.inModifica));
        EXPECT_EQ(righe(dati::FILE_DATI_FATTURA()), QStringList{QString::fromUtf8(c.limiti)});
    }
    // the deposit told, kept with the reference
    const dati::FatturaRiferita risolto = dati::RIFERIMENTO_RISOLTO({1, data, 1, 6, -1}, 7, depositi);
    EXPECT_EQ(risolto.deposito, 7);
    REC_DATI_DOCUMENTO generali{};
    dati::SCRIVI_RIFERIMENTO(risolto, generali);
    EXPECT_EQ(dati::RIFERIMENTO_DI(generali).deposito, 7);
    EXPECT_EQ(dati::RIFERIMENTO_RISOLTO({1, data, 1, 6, -1}, 0, depositi).deposito, -1);
}

TEST_F(NotaRiferita, TheReturnWarehousesEndWithTheMainOneAndTheScrap)
{
    dati::CREA_ELENCO_MAGAZZINI_RIENTRO();
    QStringList elenco;
    for (const REC_DITTA& d : files::readRecords<REC_DITTA>(dati::FILE_MAGAZZINI_RIENTRO()))
        elenco << QStringLiteral("%1/%2 %3").arg(d.ID).arg(d.INTER1).arg(d.RAGSOC.text().trimmed());
    EXPECT_EQ(elenco, (QStringList{QStringLiteral("10000/10000 SPACCIO AZIENDALE"),
                                   QStringLiteral("20000/20000 TENTATA VENDITA"), QStringLiteral("1/5 DEPOSITO LAGO"),
                                   QStringLiteral("0/0 MAGAZZINO PRINCIPALE"),
                                   QStringLiteral("100000/-1 PRODOTTO DA SCARTARE, DA NON RIPRENDERE IN CARICO")}));
}

// "Nota di Credito di fattura emessa" of the main menu.
constexpr int AZIONE_NOTA_RIFERITA = 196;

class SceltaTipoFattura : public NotaRiferita {
protected:
    void SetUp() override { REGISTRA_FORMS_SALES(); }
    void TearDown() override { ui::destroyForms(); }

    DialogScript forms;
};

TEST_F(SceltaTipoFattura, EachKindOpensTheChooserOfItsInvoicesWithEmptyWorkFiles)
{
    struct Caso {
        int voce;
        std::int32_t modoScelta;
        const char* chooser;      // the form opened; empty: none
        std::optional<std::int32_t> deposito; // the deposit row picked first (-1: none)
    };
    const Caso casi[] = {
        {0, 31, "FFAT_SCEGLI", std::nullopt},
        {1, 32, "FFAT_SCEGLI", std::nullopt},
        {2, 33, "FFAT_SCEGLI", std::nullopt},
        {3, 34, "FDOC_SCEGLI_MOVIMENTO", std::nullopt},
        {4, 35, "FDOC_SCEGLI_MOVIMENTO", std::nullopt},
        {5, 36, "FDOC_SCEGLI_MOVIMENTO", 1}, // DEPOSITO LAGO, code 5
        {5, 36, "", -1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        REC_DETTAGLIO vecchia{};
        vecchia.QUANTITA = 1;
        files::writeRecords(FILE_DETTAGLI_DOCUMENTO(), std::vector<REC_DETTAGLIO>{vecchia});
        DOCUMENTO_CORRENTE.ID = 9;
        DEPOSITO_CORRENTE = REC_DITTA{};
        QString aperto;
        forms.then<TFNC_SCEGLI_TIPO_FATTURA>([&](TFNC_SCEGLI_TIPO_FATTURA& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Nota di Credito riferita ad una fattura emessa"));
            EXPECT_EQ(f.RTIPO->itemIndex(), 0);
            chooseOption(*f.RTIPO, c.voce);
            click(f.BCONF);
        });
        if (c.deposito)
            forms.then<TFLISTVIEW>(pickRecord(*c.deposito));
        if (QLatin1String(c.chooser) == QLatin1String("FFAT_SCEGLI")) {
            forms.then<TFFAT_SCEGLI>([&](TFFAT_SCEGLI& s) {
                aperto = QStringLiteral("FFAT_SCEGLI");
                click(s.BABBAN);
            });
        } else if (*c.chooser) {
            // the transport chooser is not built yet: its placeholder
            forms.then<TFSEGNAPOSTO>([&](TFSEGNAPOSTO& p) {
                aperto = p.NOME_FORM();
                click(p.BCHIUDI);
            });
        }
        ESEGUI_GESTORE(*CERCA_AZIONE(AZIONE_NOTA_RIFERITA));
        EXPECT_EQ(aperto, QLatin1String(c.chooser));
        EXPECT_EQ(MODO_SCELTA, c.modoScelta);
        EXPECT_EQ(DOCUMENTO_CORRENTE.ID, 0);
        EXPECT_TRUE(files::readRecords<REC_DETTAGLIO>(FILE_DETTAGLI_DOCUMENTO()).empty());
        if (c.deposito == 1) {
            EXPECT_EQ(DEPOSITO_CORRENTE.INTER1, 5);
            EXPECT_EQ(static_cast<char>(TIPO_MAGAZZINO), TipoMagazzino::DEPOSITO);
        }
    }
}

} // namespace test_nota_riferita
