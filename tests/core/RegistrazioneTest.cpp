#include "core/UGLOBALI.h"
#include "core/UGLOBALI_REGISTRAZIONE.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UKIT_FORM.h"

#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/FileFacts.h"
#include "platform/files/IoStats.h"
#include "platform/files/MarkerLock.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/files/UnitOfWork.h"

#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <set>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

using files::joinPath;

namespace {

double data(const char* testo)
{
    return *files::parseDayCount(QString::fromLatin1(testo));
}

// The beer of these tests: the article, or a lot or movement of it.
REC_ARTICOLO ipa(std::int32_t id, const QString& lotto = {}, double quantita = 0)
{
    return articolo(id, "IPA33", lotto, 0, quantita, [](REC_ARTICOLO& a) {
        a.TIPO_ARTICOLO = TIPO_ARTICOLO::BF;
        a.DESCRIZIONE = "Birra chiara";
    });
}

REC_DETTAGLIO riga(std::int32_t id, const char* codice, std::int32_t classe, double quantita, const char* lotto)
{
    return dettaglio(id, codice, quantita, [&](REC_DETTAGLIO& r) {
        r.TIPO_ARTICOLO = classe;
        r.LOTTO = lotto;
        r.SCADENZA_LOTTO = data("31/12/2025");
        r.DESCRIZIONE = "Riga";
        r.UNITA_MISURA = "PZ";
    });
}

// A document of this kind for the same customer, moving no goods.
REC_DOCUMENTO documentoCentrale(std::int32_t tipo, std::int32_t numero, const char* giorno)
{
    return documento(0, numero, data(giorno), [&](REC_DOCUMENTO& d) {
        d.TIPO = tipo;
        d.RAGIONE_SOCIALE = "Birreria Centrale";
        d.MAGAZZINO_SCARICO = -1;
        d.MAGAZZINO_CARICO = -1;
    });
}

// Starts one process per workstation, each running `lavoro` with its number; a
// wait message is answered with OK, the take-over question with No. Then waits
// for them all, for a minute at most, and expects each to succeed.
void postazioniInsieme(int quante, const std::function<bool(int)>& lavoro)
{
    std::vector<pid_t> figli;
    for (int p = 0; p < quante; ++p) {
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            // Each workstation has its own temporary folder, as the program's
            // single-instance lock on it demands: its work files and its facts.
            CARTELLA_TEMP = joinPath(CARTELLA_BASE, QStringLiteral("TEMP_%1").arg(p));
            QDir().mkpath(CARTELLA_TEMP);
            files::setFactsFile(joinPath(CARTELLA_TEMP, QStringLiteral("ARCHIVI.FAT")));
            ui::setMessageHook([](const ui::MessageRequest& r) {
                usleep(2000);
                return r.kind == ui::MessageKind::Question ? ui::Button::No : ui::Button::Ok;
            });
            _exit(lavoro(p) ? 0 : 1);
        }
        figli.push_back(figlio);
    }
    for (pid_t figlio : figli) {
        int stato = 0;
        for (int attese = 0; attese < 600 && waitpid(figlio, &stato, WNOHANG) == 0; ++attese)
            usleep(100000);
        if (waitpid(figlio, &stato, WNOHANG) == 0) {
            kill(figlio, SIGKILL);
            waitpid(figlio, &stato, 0);
            ADD_FAILURE() << "a workstation still waits after a minute";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    }
}

class Registrazione : public ::testing::Test {
public:
    TempFolder tmp;
    QString anno2024;

    void SetUp() override
    {
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")),
                            std::vector<REC_ARTICOLO>{ipa(1)});
        files::writeRecords(FILE_GIACENZE(0), std::vector<REC_ARTICOLO>{ipa(1, "L1", 100)});
        ASSERT_TRUE(IMPOSTA_ANNO(data("01/01/2024")));
        anno2024 = CARTELLA_ANNO;
        // Two transport documents already registered, numbered around the new one.
        files::writeRecords(joinPath(anno2024, QStringLiteral("DDT/REGISTRO.DAT")),
                            std::vector<REC_DOCUMENTO>{withId(documentoCentrale(2, 3, "10/03/2024"), 1),
                                                       withId(documentoCentrale(2, 7, "20/03/2024"), 2)});
        AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
        DEPOSITO_DOCUMENTO = 0;
        NUMERAZIONE_UNICA = false;
    }

    static REC_DOCUMENTO withId(REC_DOCUMENTO d, std::int32_t id)
    {
        d.ID = id;
        return d;
    }

    // A transfer from the main warehouse to the shop, with a stocked line that has
    // returns, a service line and a line of nothing.
    void componiTrasferimento(double quantita = 10)
    {
        DOCUMENTO = documentoCentrale(2, 5, "15/03/2024");
        DOCUMENTO.MAGAZZINO_SCARICO = 0;
        DOCUMENTO.MAGAZZINO_CARICO = 10000;
        AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
        REC_DETTAGLIO birra = riga(1, "IPA33", TIPO_ARTICOLO::BF, quantita, "L1");
        birra.RESO = 2;
        birra.NOTE = "consegna";
        files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")),
                            std::vector<REC_DETTAGLIO>{birra, riga(2, "+", TIPO_ARTICOLO::SV, 1, ""),
                                                       riga(3, "IPA33", TIPO_ARTICOLO::BF, 0, "L1")});
    }

    // An invoice or credit note of this kind, number 4 of 15/03/2024, its one line a service.
    static void componiFattura(std::int32_t tipo)
    {
        DOCUMENTO = documentoCentrale(tipo, 4, "15/03/2024");
        AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
        files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")),
                            std::vector<REC_DETTAGLIO>{riga(1, "+", TIPO_ARTICOLO::SV, 1, "")});
    }

    std::vector<REC_ARTICOLO> movimenti(std::int32_t deposito)
    {
        return files::readRecords<REC_ARTICOLO>(FILE_MOVIMENTI(QStringLiteral("2024"), deposito));
    }

    double giacenza(std::int32_t deposito)
    {
        double q = 0;
        for (const REC_ARTICOLO& l : files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(deposito)))
            q += l.QUANTITA;
        return q;
    }

    std::vector<REC_DOCUMENTO> registroDdt()
    {
        return files::readRecords<REC_DOCUMENTO>(joinPath(anno2024, QStringLiteral("DDT/REGISTRO.DAT")));
    }

    // Another process registers the composed document and is killed half way.
    static void registraECrolla()
    {
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            files::FaultInjection::crashAtStep(6);
            REGISTRA_DOCUMENTO_CON_MOVIMENTI();
            _exit(0);
        }
        int stato = 0;
        waitpid(figlio, &stato, 0);
        ASSERT_TRUE(WIFEXITED(stato));
        ASSERT_EQ(WEXITSTATUS(stato), 3) << "the crash happened half way";
    }

    // An order of the year waiting for its delivery; the path of its register.
    QString seminaOrdine()
    {
        const QString registro = joinPath(anno2024, QStringLiteral("ORDINI/REGISTRO.DAT"));
        QDir().mkpath(QFileInfo(registro).path());
        files::writeRecords(registro, std::vector<REC_DOCUMENTO>{withId(documentoCentrale(17, 1, "01/03/2024"), 1)});
        return registro;
    }

    static void salvaNuovoCliente()
    {
        dati::INSERISCI_DITTA(PERCORSO_DITTE(), ditta(0, "BIRRERIA CENTRALE"));
    }

    // The order takes the number and date of the document that delivers it.
    static void segnaOrdine(const QString& registro)
    {
        files::RecordFile<REC_DOCUMENTO> f(registro);
        REC_DOCUMENTO ordine = f.read(0);
        ordine.NUMERO_COLLEGATO = DOCUMENTO.NUMERO;
        ordine.DATA_COLLEGATA = DOCUMENTO.DATA;
        f.write(0, ordine);
    }

    // The stored transfer as an editor reopens it for modification or deletion.
    void apriPerModifica()
    {
        DOCUMENTO_CORRENTE = registroDdt()[1];
        const QString righe = joinPath(anno2024, QStringLiteral("DDT/%1.DTT").arg(DOCUMENTO_CORRENTE.ID));
        files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DAMODIFICARE.DAT")),
                            files::readRecords<REC_DETTAGLIO>(righe));
    }
};

} // namespace

TEST_F(Registrazione, TransferWritesRegisterDataLinesAndOneMovementPerJournal)
{
    componiTrasferimento();
    ASSERT_TRUE(REGISTRA_DOCUMENTO_CON_MOVIMENTI()) << ERRORE_REGISTRAZIONE.toStdString();

    const auto registro = registroDdt();
    ASSERT_EQ(registro.size(), 3u);
    EXPECT_EQ(registro[1].NUMERO, 5); // in number order, between 3 and 7
    EXPECT_EQ(registro[1].ID, 3);     // highest id + 1
    const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(joinPath(anno2024, QStringLiteral("DDT/3.DGD")));
    ASSERT_EQ(generali.size(), 1u);
    EXPECT_EQ(generali[0].ID_DOCUMENTO, 3);
    const auto righe = files::readRecords<REC_DETTAGLIO>(joinPath(anno2024, QStringLiteral("DDT/3.DTT")));
    ASSERT_EQ(righe.size(), 2u) << "the line of nothing is not stored";

    const auto uscite = movimenti(0);
    const auto entrate = movimenti(10000);
    ASSERT_EQ(uscite.size(), 1u) << "the service line moves nothing";
    ASSERT_EQ(entrate.size(), 1u);
    EXPECT_EQ(uscite[0].EAN13.bytes(), "S            ");
    EXPECT_EQ(entrate[0].EAN13.bytes(), "C            ");
    EXPECT_EQ(uscite[0].QUANTITA, 8.0) << "quantity + gifts - returns";
    EXPECT_EQ(uscite[0].ID_RIFERIMENTO, 3);
    EXPECT_EQ(uscite[0].TIPO_MOVIMENTO, 2);
    EXPECT_EQ(files::fromCp1252(uscite[0].DESCRIZIONE.trimmedBytes()),
              QStringLiteral("\\DDT\\ 5 del 15/03/2024 a: Birreria Centrale consegna compreso reso"));
    EXPECT_EQ(uscite[0].ID, 1);
    EXPECT_EQ(entrate[0].ID, 1);
    EXPECT_EQ(giacenza(0), 92.0);
    EXPECT_EQ(giacenza(10000), 8.0);
}

TEST_F(Registrazione, ModificationReversesAndPostsAgainUnderTheSameId)
{
    componiTrasferimento(10);
    ASSERT_TRUE(REGISTRA_DOCUMENTO_CON_MOVIMENTI());
    apriPerModifica();
    componiTrasferimento(30);
    ASSERT_TRUE(CONFERMA_DOCUMENTO(true)) << ERRORE_REGISTRAZIONE.toStdString();

    const auto registro = registroDdt();
    ASSERT_EQ(registro.size(), 3u);
    EXPECT_EQ(registro[1].ID, 3);
    ASSERT_EQ(movimenti(0).size(), 1u);
    ASSERT_EQ(movimenti(10000).size(), 1u);
    EXPECT_EQ(movimenti(0)[0].QUANTITA, 28.0);
    EXPECT_EQ(giacenza(0), 72.0);
    EXPECT_EQ(giacenza(10000), 28.0);
    EXPECT_TRUE(files::readRecords<REC_DETTAGLIO>(joinPath(CARTELLA_TEMP, QStringLiteral("DAMODIFICARE.DAT"))).empty());
}

// A transfer deleted gives its goods back to the source lot, which keeps the
// expiry it was given after the transfer; the shop's lot, loaded by it, loses them.
TEST_F(Registrazione, ADeletionGivesTheGoodsBackToALotThatKeepsItsExpiry)
{
    componiTrasferimento(10);
    ASSERT_TRUE(REGISTRA_DOCUMENTO_CON_MOVIMENTI());
    auto lotti = files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(0));
    ASSERT_EQ(lotti.size(), 1u);
    lotti[0].SCADENZA = data("30/06/2026");
    files::writeRecords(FILE_GIACENZE(0), lotti);
    apriPerModifica();
    ASSERT_TRUE(CANCELLA_DOCUMENTO_CON_MOVIMENTI()) << ERRORE_REGISTRAZIONE.toStdString();
    lotti = files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(0));
    ASSERT_EQ(lotti.size(), 1u);
    EXPECT_EQ(lotti[0].QUANTITA, 100);
    EXPECT_EQ(lotti[0].SCADENZA, data("30/06/2026")) << "not the line's 31/12/2025";
    EXPECT_EQ(giacenza(10000), 0);
}

TEST_F(Registrazione, MovingTheDateIntoAnotherYearCarriesPaymentsAndHistory)
{
    DOCUMENTO = documentoCentrale(3, 4, "15/03/2024");
    AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
    files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")),
                        std::vector<REC_DETTAGLIO>{riga(1, "+", TIPO_ARTICOLO::SV, 1, "")});
    ASSERT_TRUE(REGISTRA_DOCUMENTO());
    const QString cartella = joinPath(anno2024, QStringLiteral("FATTURE_IMM"));
    const std::int32_t id = DOCUMENTO.ID;
    files::writeRecords(joinPath(cartella, QStringLiteral("%1.PGM").arg(id)),
                        std::vector<REC_PAGAMENTO>{datiDocumento([](REC_PAGAMENTO& p) { p.IMPORTO = 122; })});
    files::writeRecords(joinPath(cartella, QStringLiteral("%1.SDI").arg(id)),
                        std::vector<REC_STATO_SDI>{datiDocumento([](REC_STATO_SDI& s) { s.CODICE_NOTIFICA = "NS"; })});

    DOCUMENTO_CORRENTE = files::readRecords<REC_DOCUMENTO>(joinPath(cartella, NOME_REGISTRO))[0];
    DOCUMENTO = DOCUMENTO_CORRENTE;
    DOCUMENTO.DATA = data("02/01/2025");
    ASSERT_TRUE(CONFERMA_DOCUMENTO(false)) << ERRORE_REGISTRAZIONE.toStdString();

    const QString nuova = joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2025")), QStringLiteral("FATTURE_IMM"));
    const auto registro = files::readRecords<REC_DOCUMENTO>(joinPath(nuova, NOME_REGISTRO));
    ASSERT_EQ(registro.size(), 1u);
    EXPECT_TRUE(files::readRecords<REC_DOCUMENTO>(joinPath(cartella, NOME_REGISTRO)).empty());
    const QString nuovoId = QString::number(registro[0].ID);
    ASSERT_EQ(files::readRecords<REC_PAGAMENTO>(joinPath(nuova, nuovoId + QStringLiteral(".PGM"))).size(), 1u);
    ASSERT_EQ(files::readRecords<REC_STATO_SDI>(joinPath(nuova, nuovoId + QStringLiteral(".SDI"))).size(), 1u);
    EXPECT_TRUE(files::readRecords<REC_PAGAMENTO>(joinPath(cartella, QStringLiteral("%1.PGM").arg(id))).empty());
    EXPECT_TRUE(files::readRecords<REC_STATO_SDI>(joinPath(cartella, QStringLiteral("%1.SDI").arg(id))).empty());
}

namespace {

// The e-invoice history of an invoice sent and rejected: the sending entry and
// the rejection of its file.
std::vector<REC_STATO_SDI> storiaScartata()
{
    REC_STATO_SDI scarto = datiDocumento([](REC_STATO_SDI& s) {
        s.DATA = data("18/03/2024");
        s.CODICE_NOTIFICA = "NS";
        s.NOME_FILE = "IT01234567890_A001G.xml.p7m";
        s.TESTO_STATO = "NS Notifica di scarto ";
    });
    return {dati::VOCE_INVIO_SDI(QStringLiteral("IT01234567890_A001G.XML"), data("16/03/2024")), scarto};
}

QByteArray byteDi(const std::vector<REC_STATO_SDI>& voci)
{
    return QByteArray(reinterpret_cast<const char*>(voci.data()), static_cast<qsizetype>(voci.size() * sizeof(REC_STATO_SDI)));
}

} // namespace

// Every invoice and credit note an editor can e-invoice, rejected and then
// modified as its editor confirms a modification: corrected within its year it
// keeps its history as it was (the entries of its next sending follow them);
// moved into another year the history goes with it to its new id; deleted, the
// history is set aside in the register's archive with the id and number the
// document had, and no file under the id holds it for the next document of that id.
TEST_F(Registrazione, AnEInvoicedDocumentKeepsItsHistoryWhenModifiedAndSetsItAsideWhenDeleted)
{
    struct Caso {
        std::int32_t tipo;
        bool conMovimenti;
        const char* cartella;
    };
    const Caso casi[] = {
        {1, false, "FATTURE_XAB"}, {2, false, "FATTURE_DDT"}, {3, false, "FATTURE_IMM"},
        {4, true, "FATTURE_XD"},   {5, true, "FATTURE_ACC"},  {6, true, "FATTURE_ACC_25"},
        {7, false, "NOTE_CREDITO"}, {8, true, "NOTE_CREDITO"},
    };
    const QByteArray voci = byteDi(storiaScartata());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cartella + std::to_string(c.tipo));
        TempFolder proprio;
        SetUp();
        DEPOSITO_DOCUMENTO = 25;
        componiFattura(c.tipo);
        const auto righe = files::readRecords<REC_DETTAGLIO>(joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")));
        ASSERT_TRUE(c.conMovimenti ? REGISTRA_DOCUMENTO_CON_MOVIMENTI() : REGISTRA_DOCUMENTO())
            << ERRORE_REGISTRAZIONE.toStdString();
        const QString cartella = joinPath(anno2024, QLatin1String(c.cartella));
        const QString storia = joinPath(cartella, QStringLiteral("%1.SDI").arg(DOCUMENTO.ID));
        files::writeRecords(storia, storiaScartata());

        // the stored document as its editor opens it, and confirmed with a change
        const auto modifica = [&](const QString& cartellaRegistro, const std::function<void()>& cambia) {
            DOCUMENTO_CORRENTE = files::readRecords<REC_DOCUMENTO>(joinPath(cartellaRegistro, NOME_REGISTRO)).at(0);
            files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DAMODIFICARE.DAT")), righe);
            DOCUMENTO = DOCUMENTO_CORRENTE;
            cambia();
            return CONFERMA_DOCUMENTO(c.conMovimenti);
        };
        ASSERT_TRUE(modifica(cartella, [] { DOCUMENTO.RAGIONE_SOCIALE = "Birreria Centrale srl"; }))
            << ERRORE_REGISTRAZIONE.toStdString();
        EXPECT_EQ(readBytes(storia), voci) << "corrected within its year";

        ASSERT_TRUE(modifica(cartella, [] { DOCUMENTO.DATA = data("02/01/2025"); })) << ERRORE_REGISTRAZIONE.toStdString();
        const QString cartella2025 = joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2025")), QLatin1String(c.cartella));
        const REC_DOCUMENTO spostato = files::readRecords<REC_DOCUMENTO>(joinPath(cartella2025, NOME_REGISTRO)).at(0);
        const QString storia2025 = joinPath(cartella2025, QStringLiteral("%1.SDI").arg(spostato.ID));
        EXPECT_EQ(readBytes(storia2025), voci) << "moved into another year";
        EXPECT_EQ(readBytes(storia), QByteArray()) << "not left behind";

        DOCUMENTO_CORRENTE = spostato;
        files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DAMODIFICARE.DAT")), righe);
        ASSERT_TRUE(c.conMovimenti ? CANCELLA_DOCUMENTO_CON_MOVIMENTI() : CANCELLA_FATTURA())
            << ERRORE_REGISTRAZIONE.toStdString();
        EXPECT_EQ(readBytes(storia2025), QByteArray()) << "deleted: nothing for a later document of its id";
        std::vector<REC_STATO_SDI> attese = storiaScartata();
        for (REC_STATO_SDI& v : attese) {
            v.ID_DOCUMENTO = spostato.ID;
            v.NUMERO_RIFERITO = 4;
        }
        EXPECT_EQ(readBytes(joinPath(cartella2025, ARCHIVIO_STORIE_SDI)), byteDi(attese)) << "set aside, not lost";
    }
}

// A history left under an id by a document that is gone (no register record
// names the id) is not the history of the next document given that id: it is
// set aside in the register's archive, the new document's history is empty.
TEST_F(Registrazione, ANewInvoiceDoesNotInheritAHistoryLeftUnderItsId)
{
    const QString cartella = joinPath(anno2024, QStringLiteral("FATTURE_IMM"));
    QDir().mkpath(cartella);
    files::writeRecords(joinPath(cartella, QStringLiteral("1.SDI")), storiaScartata());
    componiFattura(3);
    ASSERT_TRUE(REGISTRA_DOCUMENTO()) << ERRORE_REGISTRAZIONE.toStdString();
    ASSERT_EQ(DOCUMENTO.ID, 1);
    EXPECT_EQ(readBytes(joinPath(cartella, QStringLiteral("1.SDI"))), QByteArray());
    std::vector<REC_STATO_SDI> attese = storiaScartata();
    for (REC_STATO_SDI& v : attese)
        v.ID_DOCUMENTO = 1;
    EXPECT_EQ(readBytes(joinPath(cartella, ARCHIVIO_STORIE_SDI)), byteDi(attese));
}

// An invoice with its history moved into another year, and one deleted, killed
// before each of their file-system calls: the next start leaves the history
// whole, where it was or where the complete work puts it.
TEST_F(Registrazione, AKillAtAnyFileSystemCallLeavesAnInvoicesHistoryWhole)
{
    const auto fattura = [this] {
        SetUp();
        componiFattura(3);
        ASSERT_TRUE(REGISTRA_DOCUMENTO());
        const QString cartella = joinPath(anno2024, QStringLiteral("FATTURE_IMM"));
        files::writeRecords(joinPath(cartella, QStringLiteral("%1.SDI").arg(DOCUMENTO.ID)), storiaScartata());
        DOCUMENTO_CORRENTE = files::readRecords<REC_DOCUMENTO>(joinPath(cartella, NOME_REGISTRO)).at(0);
        DOCUMENTO = DOCUMENTO_CORRENTE;
    };
    const int spostamento = expectAKillAtEveryCallLeavesTheFilesBeforeOrAfter(
        [&] {
            fattura();
            DOCUMENTO.DATA = data("02/01/2025");
        },
        [] { return CONFERMA_DOCUMENTO(false); });
    EXPECT_GT(spostamento, 20);
    const int cancellazione = expectAKillAtEveryCallLeavesTheFilesBeforeOrAfter(fattura, [] { return CANCELLA_FATTURA(); });
    EXPECT_GT(cancellazione, 10);
}

// Transport documents are never e-invoiced: their modification and deletion
// neither look for a status history nor empty a file of that name.
TEST_F(Registrazione, ATransportDocumentHasNoEInvoiceHistoryToLookUpOrEmpty)
{
    componiTrasferimento(10);
    ASSERT_TRUE(REGISTRA_DOCUMENTO_CON_MOVIMENTI()) << ERRORE_REGISTRAZIONE.toStdString();
    const QString storia = joinPath(anno2024, QStringLiteral("DDT/%1.SDI").arg(DOCUMENTO.ID));
    files::writeBytes(storia, "non una storia");

    apriPerModifica();
    componiTrasferimento(30);
    ASSERT_TRUE(CONFERMA_DOCUMENTO(true)) << ERRORE_REGISTRAZIONE.toStdString();
    EXPECT_EQ(readBytes(storia), "non una storia") << "modified";
    apriPerModifica();
    ASSERT_TRUE(CANCELLA_DOCUMENTO_CON_MOVIMENTI()) << ERRORE_REGISTRAZIONE.toStdString();
    EXPECT_EQ(readBytes(storia), "non una storia") << "deleted";
}

TEST_F(Registrazione, DeferredInvoiceMarksItsTransportDocumentsAndItsDeletionClearsThem)
{
    REC_DOCUMENTO coperto = registroDdt()[0];
    files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DAFATTURARE.APP")), std::vector<REC_DOCUMENTO>{coperto});
    DOCUMENTO = documentoCentrale(2, 1, "31/03/2024");
    AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
    files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")),
                        std::vector<REC_DETTAGLIO>{riga(1, "IPA33", TIPO_ARTICOLO::BF, 5, "L1")});
    ASSERT_TRUE(REGISTRA_DOCUMENTO()) << ERRORE_REGISTRAZIONE.toStdString();
    EXPECT_EQ(registroDdt()[0].NUMERO_COLLEGATO, 1);
    EXPECT_EQ(registroDdt()[0].STATO_PAGAMENTO, 2);
    EXPECT_EQ(registroDdt()[1].NUMERO_COLLEGATO, 0);
    EXPECT_TRUE(movimenti(0).empty()) << "an invoice of transport documents moves no stock";

    DOCUMENTO_CORRENTE = files::readRecords<REC_DOCUMENTO>(
        joinPath(anno2024, QStringLiteral("FATTURE_DDT/REGISTRO.DAT")))[0];
    ASSERT_TRUE(CANCELLA_FATTURA()) << ERRORE_REGISTRAZIONE.toStdString();
    EXPECT_EQ(registroDdt()[0].NUMERO_COLLEGATO, 0);
    EXPECT_EQ(registroDdt()[0].STATO_PAGAMENTO, 0);
    EXPECT_TRUE(files::readRecords<REC_DOCUMENTO>(joinPath(anno2024, QStringLiteral("FATTURE_DDT/REGISTRO.DAT"))).empty());
}

// The ticked documents are found in their register whatever order it keeps:
// among those of their number, of their date, or anywhere; a document of the
// same number and another date is left alone.
TEST_F(Registrazione, DeferredInvoiceMarksItsDocumentsInARegisterOfAnyOrder)
{
    struct Caso {
        const char* nome;
        std::vector<REC_DOCUMENTO> registro;
    };
    const auto ddt = [](std::int32_t id, std::int32_t numero, const char* giorno) {
        return withId(documentoCentrale(2, numero, giorno), id);
    };
    // Each register of its own size: one written within the same clock tick as
    // the one before is another file to the facts kept of it.
    const Caso casi[] = {
        {"numbers in order",
         {ddt(1, 3, "10/03/2024"), ddt(2, 3, "28/03/2024"), ddt(3, 5, "12/03/2024"), ddt(4, 7, "20/03/2024")}},
        {"dates in order",
         {ddt(1, 3, "10/03/2024"), ddt(3, 5, "12/03/2024"), ddt(4, 7, "20/03/2024"), ddt(2, 3, "28/03/2024"),
          ddt(5, 2, "30/03/2024")}},
        {"no order", {ddt(4, 7, "20/03/2024"), ddt(1, 3, "10/03/2024"), ddt(2, 3, "28/03/2024")}},
    };
    const QString registro = joinPath(anno2024, QStringLiteral("DDT/REGISTRO.DAT"));
    const QString fatture = joinPath(anno2024, QStringLiteral("FATTURE_DDT/REGISTRO.DAT"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        files::writeRecords(registro, c.registro);
        QFile::remove(fatture);
        const auto diId = [&](std::int32_t id) {
            return *std::find_if(c.registro.begin(), c.registro.end(),
                                 [id](const REC_DOCUMENTO& d) { return d.ID == id; });
        };
        files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DAFATTURARE.APP")),
                            std::vector<REC_DOCUMENTO>{diId(2), diId(4)});
        DOCUMENTO = documentoCentrale(2, 1, "31/03/2024");
        AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
        files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")),
                            std::vector<REC_DETTAGLIO>{riga(1, "IPA33", TIPO_ARTICOLO::BF, 5, "L1")});
        ASSERT_TRUE(REGISTRA_DOCUMENTO()) << ERRORE_REGISTRAZIONE.toStdString();
        for (const REC_DOCUMENTO& d : registroDdt()) {
            SCOPED_TRACE(d.ID);
            const bool spuntato = d.ID == 2 || d.ID == 4;
            EXPECT_EQ(d.NUMERO_COLLEGATO, spuntato ? 1 : 0);
            EXPECT_EQ(d.STATO_PAGAMENTO, spuntato ? 2 : 0);
        }
    }
}

// A ticked transport document that another workstation invoiced or deleted
// since: the invoice is refused, named after the document, and nothing is written.
TEST_F(Registrazione, ATransportDocumentInvoicedOrDeletedMeanwhileRefusesTheInvoice)
{
    struct Caso {
        const char* nome;
        std::function<void(std::vector<REC_DOCUMENTO>&)> altrove;
        const char* nominato = "DDT n° 3 del 10/03/2024"; // the first ticked document refused
    };
    const Caso casi[] = {
        {"linked by another invoice",
         [](std::vector<REC_DOCUMENTO>& r) {
             r[0].NUMERO_COLLEGATO = 9;
             r[0].DATA_COLLEGATA = data("25/03/2024");
             r[0].STATO_PAGAMENTO = 2;
         }},
        {"linked by an invoice of the same number, another kind",
         [](std::vector<REC_DOCUMENTO>& r) {
             r[0].NUMERO_COLLEGATO = 1;
             r[0].DATA_COLLEGATA = data("31/03/2024");
             r[0].STATO_PAGAMENTO = 1;
         }},
        {"deleted", [](std::vector<REC_DOCUMENTO>& r) { r.erase(r.begin()); }},
        {"its register gone", [](std::vector<REC_DOCUMENTO>& r) { r.clear(); }, "DDT n° 7 del 20/03/2024"},
    };
    const QString registro = joinPath(anno2024, QStringLiteral("DDT/REGISTRO.DAT"));
    const std::vector<REC_DOCUMENTO> iniziale = registroDdt();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        files::writeRecords(registro, iniziale);
        files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DAFATTURARE.APP")),
                            std::vector<REC_DOCUMENTO>{iniziale[1], iniziale[0]});
        std::vector<REC_DOCUMENTO> ora = iniziale;
        c.altrove(ora);
        if (ora.empty())
            QFile::remove(registro);
        else
            files::writeRecords(registro, ora);
        DOCUMENTO = documentoCentrale(2, 1, "31/03/2024");
        AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
        files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")),
                            std::vector<REC_DETTAGLIO>{riga(1, "IPA33", TIPO_ARTICOLO::BF, 5, "L1")});
        const auto prima = folderSnapshot(tmp.path());
        EXPECT_FALSE(CONFERMA_DOCUMENTO(false));
        EXPECT_EQ(ERRORE_REGISTRAZIONE,
                  QStringLiteral("Documento già fatturato o cancellato: ") + QString::fromUtf8(c.nominato));
        EXPECT_EQ(folderSnapshot(tmp.path()), prima);
    }
}

// A modification that keeps its own transport documents and takes a free one
// passes: its old links are cleared before the new ones are checked and written.
TEST_F(Registrazione, AModifiedDeferredInvoiceKeepsItsOwnTransportDocuments)
{
    const QString app = joinPath(CARTELLA_TEMP, QStringLiteral("DAFATTURARE.APP"));
    files::writeRecords(app, std::vector<REC_DOCUMENTO>{registroDdt()[0]});
    DOCUMENTO = documentoCentrale(2, 1, "31/03/2024");
    AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
    files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")),
                        std::vector<REC_DETTAGLIO>{riga(1, "IPA33", TIPO_ARTICOLO::BF, 5, "L1")});
    ASSERT_TRUE(REGISTRA_DOCUMENTO()) << ERRORE_REGISTRAZIONE.toStdString();

    // Reopened: its own document, still tied to it, and a newly ticked one.
    const QString fatture = joinPath(anno2024, QStringLiteral("FATTURE_DDT/REGISTRO.DAT"));
    DOCUMENTO_CORRENTE = files::readRecords<REC_DOCUMENTO>(fatture)[0];
    DOCUMENTO = DOCUMENTO_CORRENTE;
    files::writeRecords(app, std::vector<REC_DOCUMENTO>{registroDdt()[0], registroDdt()[1]});
    ASSERT_TRUE(CONFERMA_DOCUMENTO(false)) << ERRORE_REGISTRAZIONE.toStdString();
    for (const REC_DOCUMENTO& d : registroDdt()) {
        SCOPED_TRACE(d.NUMERO);
        EXPECT_EQ(d.NUMERO_COLLEGATO, 1);
        EXPECT_DOUBLE_EQ(d.DATA_COLLEGATA, data("31/03/2024"));
        EXPECT_EQ(d.STATO_PAGAMENTO, 2);
    }
}

TEST_F(Registrazione, ANumberAlreadyIssuedIsRefusedAndNothingIsWritten)
{
    componiTrasferimento();
    DOCUMENTO.NUMERO = 7;
    const auto prima = folderSnapshot(tmp.path());
    EXPECT_FALSE(REGISTRA_DOCUMENTO_CON_MOVIMENTI());
    EXPECT_TRUE(ERRORE_REGISTRAZIONE.startsWith(QStringLiteral("Numero del documento già emesso a: Birreria Centrale")));
    EXPECT_EQ(folderSnapshot(tmp.path()), prima);
}

// A file whose highest id is the largest an id can hold takes no new record: each
// routine that numbers a new record refuses, names the file, and writes nothing.
TEST_F(Registrazione, AFileAtTheHighestIdRefusesANewRecordAndNothingIsWritten)
{
    constexpr std::int32_t massimo = std::numeric_limits<std::int32_t>::max();
    // The refusal's text; empty when the routine wrote.
    auto rifiuto = [](const std::function<void()>& scrivi) {
        try {
            scrivi();
        } catch (const files::FileError& e) {
            return e.message();
        }
        return QString();
    };
    struct Caso {
        const char* nome;
        std::function<QString()> percorso;
        std::function<void(Registrazione&, const QString&)> semina; // a record with the highest id
        std::function<QString(const QString&)> scrivi;
    };
    const auto temp = [] { return joinPath(CARTELLA_TEMP, QStringLiteral("PROVA.DAT")); };
    const std::vector<Caso> casi = {
        {"document registration", [&] { return joinPath(anno2024, QStringLiteral("DDT/REGISTRO.DAT")); },
         [](Registrazione& t, const QString& p) {
             files::writeRecords(p, std::vector<REC_DOCUMENTO>{withId(documentoCentrale(2, 3, "10/03/2024"), 1),
                                                               withId(documentoCentrale(2, 7, "20/03/2024"), massimo)});
             t.componiTrasferimento();
         },
         [](const QString&) { return REGISTRA_DOCUMENTO_CON_MOVIMENTI() ? QString() : ERRORE_REGISTRAZIONE; }},
        {"sorted insert", temp,
         [](Registrazione&, const QString& p) {
             files::writeRecords(p, std::vector<REC_DITTA>{record<REC_DITTA>(massimo)});
         },
         [&](const QString& p) {
             return rifiuto([&] { dati::INSERISCI_DITTA(p, dati::nuovo<REC_DITTA>()); });
         }},
        {"movement journal", temp,
         [](Registrazione&, const QString& p) {
             files::writeRecords(p, std::vector<REC_ARTICOLO>{ipa(massimo)});
         },
         [&](const QString& p) {
             return rifiuto([&] { dati::INSERISCI_PER_DATA(p, ipa(0)); });
         }},
        {"new stock lot", [] { return FILE_GIACENZE(0); },
         [](Registrazione&, const QString& p) {
             files::writeRecords(p, std::vector<REC_ARTICOLO>{ipa(massimo)});
         },
         [&](const QString& p) {
             REC_ARTICOLO movimento = ipa(0, "NUOVO");
             return rifiuto([&] { dati::AGGIORNA_GIACENZA('+', p, movimento); });
         }},
        {"new user", [] { return PERCORSO_UTENTI(); },
         [](Registrazione&, const QString& p) {
             files::writeRecords(p, std::vector<REC_UTENTE>{dati::CODIFICA_UTENTE(massimo, QStringLiteral("ADMIN"),
                                                                                  QStringLiteral("ADMIN"))});
         },
         [&](const QString&) { return rifiuto([] { dati::ABILITA_UTENTE(QStringLiteral("MARIO")); }); }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder cartella;
        SetUp();
        const QString percorso = caso.percorso();
        caso.semina(*this, percorso);
        const auto prima = folderSnapshot(cartella.path());

        const QString testo = caso.scrivi(percorso);
        EXPECT_TRUE(testo.contains(QStringLiteral("IL FILE %1 HA RAGGIUNTO L'IDENTIFICATIVO MASSIMO (2147483647): "
                                                  "NESSUN DATO È STATO REGISTRATO")
                                       .arg(percorso)))
            << testo.toStdString();
        EXPECT_EQ(folderSnapshot(cartella.path()), prima);
    }
}

TEST_F(Registrazione, AYearOutsideTheFoldersIsRefused)
{
    componiTrasferimento();
    DOCUMENTO.DATA = data("02/01/2038");
    EXPECT_FALSE(REGISTRA_DOCUMENTO_CON_MOVIMENTI());
    EXPECT_TRUE(ERRORE_REGISTRAZIONE.contains(QStringLiteral("2038")));
    EXPECT_TRUE(movimenti(0).empty());
}

// Each operation, failing at each of its write steps in turn, leaves every file of
// the data folder as it was and reports the failure.
TEST_F(Registrazione, AFailureAtAnyWriteStepChangesNothing)
{
    struct Caso {
        const char* nome;
        std::function<void(Registrazione&)> prepara;
        std::function<bool()> esegui;
    };
    const std::vector<Caso> casi = {
        {"registration", [](Registrazione& t) { t.componiTrasferimento(); }, [] { return REGISTRA_DOCUMENTO_CON_MOVIMENTI(); }},
        {"modification",
         [](Registrazione& t) {
             t.componiTrasferimento(10);
             ASSERT_TRUE(REGISTRA_DOCUMENTO_CON_MOVIMENTI());
             t.apriPerModifica();
             t.componiTrasferimento(30);
         },
         [] { return CONFERMA_DOCUMENTO(true); }},
        {"deletion",
         [](Registrazione& t) {
             t.componiTrasferimento(10);
             ASSERT_TRUE(REGISTRA_DOCUMENTO_CON_MOVIMENTI());
             t.apriPerModifica();
         },
         [] { return CANCELLA_DOCUMENTO_CON_MOVIMENTI(); }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // How many write steps the operation takes when nothing fails.
        int passi = 0;
        {
            TempFolder prova;
            SetUp();
            caso.prepara(*this);
            files::FaultInjection::reset();
            ASSERT_TRUE(caso.esegui()) << ERRORE_REGISTRAZIONE.toStdString();
            passi = files::FaultInjection::stepsSoFar();
        }
        ASSERT_GT(passi, 3);
        for (int passo = 1; passo <= passi; ++passo) {
            SCOPED_TRACE(passo);
            TempFolder cartella;
            SetUp();
            caso.prepara(*this);
            const auto prima = folderSnapshot(cartella.path());
            const REC_DOCUMENTO documentoPrima = DOCUMENTO;
            files::FaultInjection::failAtStep(passo);
            EXPECT_FALSE(caso.esegui());
            files::FaultInjection::reset();
            EXPECT_FALSE(ERRORE_REGISTRAZIONE.isEmpty());
            EXPECT_EQ(folderSnapshot(cartella.path()), prima);
            EXPECT_EQ(std::memcmp(&DOCUMENTO, &documentoPrima, sizeof DOCUMENTO), 0) << "the buffers are restored";
        }
    }
}

// A registration as a part of a larger work: a delivery that saves a new
// customer, registers the transfer and marks the order it delivers. When the
// registration fails, nothing of the whole work is written, whatever its caller
// does with the failure, and the caller's commit says why.
TEST_F(Registrazione, ARegistrationThatFailsAsAPartOfALargerWorkLeavesNothingOfIt)
{
    struct Guasto {
        const char* nome;
        std::function<void(Registrazione&)> prepara; // after the transfer is composed
        const char* testo;                             // what ERRORE_REGISTRAZIONE says
    };
    const std::vector<Guasto> guasti = {
        {"a number already issued", [](Registrazione&) { DOCUMENTO.NUMERO = 7; }, "Numero del documento già emesso"},
        {"the stock file of the deposit loaded is damaged, after the register is written",
         [](Registrazione&) { writeBytesFile(FILE_GIACENZE(10000), QByteArray(100, 'x')); }, "FILE DI DATI DANNEGGIATO"},
        {"a year the program does not keep", [](Registrazione&) { DOCUMENTO.DATA = data("02/01/2038"); }, "2038"},
    };
    // What the caller does with the registration.
    struct Chiamante {
        const char* nome;
        std::function<void()> registra;
        bool segnaDopo; // goes on writing after it
    };
    const std::vector<Chiamante> chiamanti = {
        {"ignores the false and marks the order", [] { REGISTRA_DOCUMENTO_CON_MOVIMENTI(); }, true},
        {"ignores the false and writes nothing more", [] { REGISTRA_DOCUMENTO_CON_MOVIMENTI(); }, false},
        {"calls the form that throws", [] { dati::REGISTRA_DOCUMENTO_CON_MOVIMENTI(); }, true},
    };
    for (const Guasto& guasto : guasti) {
        for (const Chiamante& chiamante : chiamanti) {
            SCOPED_TRACE(std::string(guasto.nome) + ", the caller " + chiamante.nome);
            TempFolder cartella;
            SetUp();
            const QString ordini = seminaOrdine();
            componiTrasferimento();
            guasto.prepara(*this);
            const auto prima = folderSnapshot(cartella.path());

            QString perche;
            try {
                ESEGUI_IN_UNITA(QStringLiteral("CONSEGNA DI UN ORDINE"), [&] {
                    salvaNuovoCliente();
                    chiamante.registra();
                    if (chiamante.segnaDopo)
                        segnaOrdine(ordini);
                });
                ADD_FAILURE() << "the work was committed";
            } catch (const files::WorkAbandoned& e) {
                perche = e.message();
            }
            EXPECT_TRUE(ERRORE_REGISTRAZIONE.contains(QString::fromUtf8(guasto.testo)))
                << ERRORE_REGISTRAZIONE.toStdString();
            EXPECT_EQ(perche, ERRORE_REGISTRAZIONE);
            EXPECT_EQ(MESSAGGIO_ERRORE_DATI(files::WorkAbandoned(perche)), ERRORE_REGISTRAZIONE);
            EXPECT_EQ(folderSnapshot(cartella.path()), prima);
            EXPECT_FALSE(files::UnitOfWork::open());
        }
    }
}

// The same delivery failing at each of its write steps in turn: every file as it was.
TEST_F(Registrazione, ALargerWorkWithARegistrationFailingAtAnyWriteStepChangesNothing)
{
    QString ordini;
    expectEveryFailingStepLeavesTheFiles(
        [&] {
            SetUp();
            ordini = seminaOrdine();
            componiTrasferimento();
        },
        [&](const std::function<void()>& scrive) {
            return writeStepsOf(scrive, [&] {
                OPERAZIONE_PROTETTA([&] {
                    ESEGUI_IN_UNITA(QStringLiteral("CONSEGNA DI UN ORDINE"), [&] {
                        salvaNuovoCliente();
                        dati::REGISTRA_DOCUMENTO_CON_MOVIMENTI();
                        segnaOrdine(ordini);
                    });
                });
            });
        },
        6);
}

TEST_F(Registrazione, AProcessKilledHalfWayIsUndoneAtTheNextStart)
{
    componiTrasferimento();
    const auto prima = folderSnapshot(tmp.path());
    ASSERT_NO_FATAL_FAILURE(registraECrolla());
    ASSERT_NE(folderSnapshot(tmp.path()), prima);
    EXPECT_EQ(files::UnitOfWork::recoverInterrupted(), 1);
    EXPECT_EQ(folderSnapshot(tmp.path()), prima);
}

// The disk fails while a transfer is written and again while it is undone: the
// editor reads the truth, and the next registration first restores the files.
TEST_F(Registrazione, AnUndoThatFailsIsToldAndTheNextRegistrationRestoresFirst)
{
    componiTrasferimento();
    files::FaultInjection::failAtStep(4);
    files::FaultInjection::failUndoSteps(1);
    EXPECT_FALSE(REGISTRA_DOCUMENTO_CON_MOVIMENTI());
    files::FaultInjection::reset();
    EXPECT_TRUE(ERRORE_REGISTRAZIONE.contains(QStringLiteral("NON È STATO POSSIBILE RIPORTARE I DATI")))
        << ERRORE_REGISTRAZIONE.toStdString();

    componiTrasferimento();
    ASSERT_TRUE(REGISTRA_DOCUMENTO_CON_MOVIMENTI()) << ERRORE_REGISTRAZIONE.toStdString();
    EXPECT_EQ(registroDdt().size(), 3u);
    EXPECT_EQ(movimenti(0).size(), 1u);
    EXPECT_EQ(movimenti(10000).size(), 1u);
    EXPECT_DOUBLE_EQ(giacenza(0) + giacenza(10000), 100);
    for (const auto& [percorso, contenuto] : folderSnapshot(tmp.path()))
        EXPECT_FALSE(percorso.endsWith(QLatin1Char('$')) || percorso.contains(QLatin1String(".~"))) << percorso.toStdString();
}

// A registration killed before any of its file-system calls (the files it
// creates, the journal's lines, the links and removals): the next start leaves
// the files as before it or complete.
TEST_F(Registrazione, AKillAtAnyFileSystemCallLeavesTheRegistrationWholeOrUndoneAtTheNextStart)
{
    const int punti = expectAKillAtEveryCallLeavesTheFilesBeforeOrAfter(
        [this] {
            SetUp();
            componiTrasferimento();
        },
        [] { return REGISTRA_DOCUMENTO_CON_MOVIMENTI(); });
    EXPECT_GT(punti, 20);
}

// The same for a deletion, whose records leave the middle of their files: the
// tails are rewritten in place and the files cut shorter.
TEST_F(Registrazione, AKillAtAnyFileSystemCallLeavesTheDeletionWholeOrUndoneAtTheNextStart)
{
    const int punti = expectAKillAtEveryCallLeavesTheFilesBeforeOrAfter(
        [this] {
            SetUp();
            componiTrasferimento(10);
            ASSERT_TRUE(REGISTRA_DOCUMENTO_CON_MOVIMENTI());
            apriPerModifica();
        },
        [] { return CANCELLA_DOCUMENTO_CON_MOVIMENTI(); });
    EXPECT_GT(punti, 20);
}

// The disk fills while a transfer is written, and an undo step fails too; the
// program is then closed without a retry. Once the disk has room, the next start
// plays the undo to the end: the files are as before, nothing set aside.
TEST_F(Registrazione, AnUndoFailedOnAFullDiskIsPlayedToTheEndAtTheNextStart)
{
    componiTrasferimento();
    const auto prima = folderSnapshot(tmp.path());
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        files::FaultInjection::fillDiskAtStep(4);
        files::FaultInjection::failUndoSteps(1);
        const bool registrato = REGISTRA_DOCUMENTO_CON_MOVIMENTI();
        const bool promesso = ERRORE_REGISTRAZIONE.contains(QStringLiteral("AL PROSSIMO AVVIO"));
        _exit(!registrato && promesso ? 0 : 1); // closed at once: no later registration retries it
    }
    int stato = 0;
    waitpid(figlio, &stato, 0);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "the undo failed and said so";
    ASSERT_NE(folderSnapshot(tmp.path()), prima) << "the failed undo left the files half restored";
    EXPECT_EQ(files::UnitOfWork::recoverInterrupted(), 1);
    EXPECT_TRUE(files::UnitOfWork::recoveryProblems().isEmpty())
        << files::UnitOfWork::recoveryProblems().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(folderSnapshot(tmp.path()), prima);
    EXPECT_TRUE(QDir(joinPath(tmp.path(), QStringLiteral("GIORNALE"))).entryList(QDir::Files).isEmpty());
}

// Accompanying invoices, saved with their movements, take their numbers from the
// invoices' shared sequence like the other invoices.
TEST_F(Registrazione, AnAccompanyingInvoiceTakesNoNumberAnotherInvoiceOfTheSharedSequenceHas)
{
    NUMERAZIONE_UNICA = true;
    files::writeRecords(joinPath(anno2024, QStringLiteral("FATTURE_IMM/REGISTRO.DAT")),
                        std::vector<REC_DOCUMENTO>{withId(documentoCentrale(3, 5, "01/03/2024"), 1)});
    componiTrasferimento();
    DOCUMENTO.TIPO = 5;
    DOCUMENTO.NUMERO = 5;
    DOCUMENTO.MAGAZZINO_CARICO = -1;
    EXPECT_FALSE(REGISTRA_DOCUMENTO_CON_MOVIMENTI());
    EXPECT_TRUE(ERRORE_REGISTRAZIONE.startsWith(QStringLiteral("Numero del documento già emesso")))
        << ERRORE_REGISTRAZIONE.toStdString();
    DOCUMENTO.NUMERO = 6;
    EXPECT_TRUE(REGISTRA_DOCUMENTO_CON_MOVIMENTI()) << ERRORE_REGISTRAZIONE.toStdString();
    NUMERAZIONE_UNICA = false;
}

// A modification keeps what the editor set: a tax payment's payment mode and value
// date, the state (the instalments) of a deferred supplier invoice and of other
// purchases.
TEST_F(Registrazione, AModificationKeepsTheFieldsTheEditorSets)
{
    struct Caso {
        std::int32_t tipo;
        const char* cartella;
        std::function<void(REC_DOCUMENTO&, int)> imposta; // the editor's value, 1 at first, 2 modified
        std::function<int(const REC_DOCUMENTO&)> letto;
    };
    const Caso casi[] = {
        {19, "TASSE",
         [](REC_DOCUMENTO& d, int v) {
             d.NUMERO_COLLEGATO = v;
             d.DATA_COLLEGATA = 45000 + v;
         },
         [](const REC_DOCUMENTO& d) { return d.DATA_COLLEGATA == 45000 + d.NUMERO_COLLEGATO ? d.NUMERO_COLLEGATO : -1; }},
        {12, "ACQ_DIFFERITE", [](REC_DOCUMENTO& d, int v) { d.STATO_DOCUMENTO = v; },
         [](const REC_DOCUMENTO& d) { return d.STATO_DOCUMENTO; }},
        {15, "ACQ_DIVERSI", [](REC_DOCUMENTO& d, int v) { d.STATO_DOCUMENTO = v; },
         [](const REC_DOCUMENTO& d) { return d.STATO_DOCUMENTO; }},
        {16, "ACQ_NOTE_CRED", [](REC_DOCUMENTO& d, int v) { d.STATO_DOCUMENTO = v; },
         [](const REC_DOCUMENTO& d) { return d.STATO_DOCUMENTO; }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        const QString registro = joinPath(anno2024, QLatin1String(c.cartella) + QStringLiteral("/REGISTRO.DAT"));
        DOCUMENTO = documentoCentrale(c.tipo, 0, "15/03/2024");
        c.imposta(DOCUMENTO, 1);
        AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
        AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
        files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")),
                            std::vector<REC_DETTAGLIO>{riga(1, "+", TIPO_ARTICOLO::SV, 1, "")});
        ASSERT_TRUE(REGISTRA_DOCUMENTO()) << ERRORE_REGISTRAZIONE.toStdString();
        DOCUMENTO_CORRENTE = files::readRecords<REC_DOCUMENTO>(registro).back();
        DOCUMENTO = DOCUMENTO_CORRENTE;
        c.imposta(DOCUMENTO, 2);
        ASSERT_TRUE(CONFERMA_DOCUMENTO(false)) << ERRORE_REGISTRAZIONE.toStdString();
        EXPECT_EQ(c.letto(files::readRecords<REC_DOCUMENTO>(registro).back()), 2);
    }
}

// A workstation crashes half way through a transfer. The next workstation that
// registers on the same files undoes the half-written transfer first, without a
// question (its process is known dead); the crashed workstation's restart then
// finds nothing to undo and leaves the new document alone.
TEST_F(Registrazione, ACrashThenATakeOverThenTheRestartLoseNoDocument)
{
    componiTrasferimento();
    const auto prima = folderSnapshot(tmp.path());
    ASSERT_NO_FATAL_FAILURE(registraECrolla());
    ASSERT_NE(folderSnapshot(tmp.path()), prima);

    MessageScript script; // no wait, no question
    componiTrasferimento(4);
    DOCUMENTO.NUMERO = 6;
    ASSERT_TRUE(REGISTRA_DOCUMENTO_CON_MOVIMENTI()) << ERRORE_REGISTRAZIONE.toStdString();
    const auto dopo = folderSnapshot(tmp.path());

    EXPECT_EQ(files::UnitOfWork::recoverInterrupted(), 0);
    EXPECT_EQ(folderSnapshot(tmp.path()), dopo);
    const auto registro = registroDdt();
    ASSERT_EQ(registro.size(), 3u);
    EXPECT_EQ(registro[1].NUMERO, 6);
    EXPECT_EQ(movimenti(0).size(), 1u);
    EXPECT_EQ(movimenti(10000).size(), 1u);
    EXPECT_DOUBLE_EQ(giacenza(0) + giacenza(10000), 100);
    for (const auto& [percorso, contenuto] : dopo)
        EXPECT_FALSE(percorso.endsWith(QLatin1Char('$')) || percorso.contains(QLatin1String(".~"))) << percorso.toStdString();
}

// Two workstations transfer goods between the same two deposits in opposite
// directions at the same time, each registering in its own deposit's register:
// each needs the other's files after its own. Neither waits for ever, and every
// transfer lands whole.
TEST_F(Registrazione, OppositeTransfersAtOnceNeitherWaitForEverNorLoseAMovement)
{
    constexpr int perProcesso = 12;
    // each deposit holds what the other may take from it, whatever the order of the transfers
    files::writeRecords(FILE_GIACENZE(10000), std::vector<REC_ARTICOLO>{ipa(1, "L1", 100)});
    postazioniInsieme(2, [&](int p) {
        const std::int32_t da = p == 0 ? 0 : 10000, a = p == 0 ? 10000 : 0;
        int registrati = 0;
        for (int i = 0; i < perProcesso; ++i) {
            componiTrasferimento(1);
            DOCUMENTO.TIPO = 10;
            DOCUMENTO.NUMERO = i + 1;
            DOCUMENTO.MAGAZZINO_SCARICO = da;
            DOCUMENTO.MAGAZZINO_CARICO = a;
            DEPOSITO_DOCUMENTO = da;
            if (REGISTRA_DOCUMENTO_CON_MOVIMENTI())
                ++registrati;
            else
                std::fprintf(stderr, "%s\n", qPrintable(ERRORE_REGISTRAZIONE));
        }
        return registrati == perProcesso;
    });
    for (const char* registro : {"DDT_0", "DDT_10000"})
        EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(joinPath(anno2024, QLatin1String(registro) + "/REGISTRO.DAT")).size(),
                  std::size_t{perProcesso});
    EXPECT_EQ(movimenti(0).size(), 2u * perProcesso);
    EXPECT_EQ(movimenti(10000).size(), 2u * perProcesso);
    EXPECT_DOUBLE_EQ(giacenza(0) + giacenza(10000), 200);
}

// Two workstations issuing invoices in one register at the same moment: each
// proposes the next number without a lock, as the editors do; the save checks the
// number again under the register's lock, so one of two equal numbers is refused
// and tried again, and no number is ever issued twice.
TEST_F(Registrazione, TwoProcessesNeverIssueOneNumberTwice)
{
    constexpr int perProcesso = 15;
    const QString registro = joinPath(anno2024, QStringLiteral("FATTURE_IMM/REGISTRO.DAT"));
    postazioniInsieme(2, [&](int) {
        int emesse = 0;
        for (int tentativi = 0; emesse < perProcesso && tentativi < 2000; ++tentativi) {
            DOCUMENTO = documentoCentrale(3, 0, "15/03/2024");
            AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
            AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
            files::writeRecords(joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")),
                                std::vector<REC_DETTAGLIO>{riga(1, "+", TIPO_ARTICOLO::SV, 1, "")});
            try {
                PROSSIMO_NUMERO(registro, false);
            } catch (const files::LockConflict&) {
                // read while the other one was appending its invoice: the
                // register is busy, and the user tries again, as told
                continue;
            }
            DOCUMENTO.NUMERO = DOCUMENTO_APPOGGIO.NUMERO;
            if (REGISTRA_DOCUMENTO())
                ++emesse;
        }
        return emesse == perProcesso;
    });
    std::set<std::int32_t> numeri;
    const auto fatture = files::readRecords<REC_DOCUMENTO>(registro);
    for (const REC_DOCUMENTO& f : fatture)
        numeri.insert(f.NUMERO);
    EXPECT_EQ(fatture.size(), 2u * perProcesso);
    EXPECT_EQ(numeri.size(), fatture.size()) << "a number was issued twice";
}

// A registration, its modification and its deletion write the document's files,
// the movements and the lock markers without listing the register folder,
// however many documents it holds, and list no other folder twice.
TEST_F(Registrazione, RegisteringModifyingAndDeletingListNeitherTheRegisterFolderNorAnyFolderTwice)
{
    const QString cartellaDdt = joinPath(anno2024, QStringLiteral("DDT"));
    for (int id = 100; id < 400; ++id) { // the files of documents of other months
        for (const char* estensione : {"DGD", "DTT", "SDI"})
            files::writeBytes(joinPath(cartellaDdt, QStringLiteral("%1.%2").arg(id).arg(QLatin1String(estensione))), "x");
    }
    const struct {
        const char* nome;
        std::function<bool()> esegui;
    } operazioni[] = {
        {"register", [&] { componiTrasferimento(10); return REGISTRA_DOCUMENTO_CON_MOVIMENTI(); }},
        {"modify", [&] { apriPerModifica(); componiTrasferimento(30); return CONFERMA_DOCUMENTO(true); }},
        {"delete", [&] { apriPerModifica(); return CANCELLA_DOCUMENTO_CON_MOVIMENTI(); }},
    };
    for (const auto& o : operazioni) {
        SCOPED_TRACE(o.nome);
        files::resetIoStats();
        ASSERT_TRUE(o.esegui()) << ERRORE_REGISTRAZIONE.toStdString();
        EXPECT_EQ(files::ioStats().listingsPerFolder.count(cartellaDdt), 0u);
        for (const auto& [cartella, volte] : files::ioStats().listingsPerFolder)
            EXPECT_EQ(volte, 1) << cartella.toStdString();
    }
}

namespace {

// A document of the stock check's cases: its kind and number, the deposit it
// unloads and the one it loads (-1 none), its lines.
struct Movimentato {
    std::int32_t tipo;
    std::int32_t numero;
    std::int32_t scarico;
    std::int32_t carico;
    std::vector<REC_DETTAGLIO> righe;
};

// A line of lot L1 of the beer.
REC_DETTAGLIO birra(std::int32_t id, double quantita, double omaggi = 0, double prezzo = 2)
{
    REC_DETTAGLIO r = riga(id, "IPA33", TIPO_ARTICOLO::BF, quantita, "L1");
    r.OMAGGI = omaggi;
    r.PREZZO = prezzo;
    return r;
}

// The editor's buffers and work files as its confirmation finds them: a new
// document, or (`salvato`) the modification of a stored one, whose lines were
// read into "DAMODIFICARE.DAT" when it was opened.
void componiMovimentato(const Movimentato& m, const REC_DOCUMENTO* salvato = nullptr)
{
    const QString temp = CARTELLA_TEMP;
    if (salvato) {
        DOCUMENTO_CORRENTE = *salvato;
        DOCUMENTO = *salvato;
        files::writeRecords(joinPath(temp, QStringLiteral("DAMODIFICARE.DAT")),
                            files::readRecords<REC_DETTAGLIO>(FILE_DEL_DOCUMENTO(*salvato, false, "DTT")));
    } else {
        AZZERA_DOCUMENTO(DOCUMENTO_CORRENTE);
        DOCUMENTO = documentoCentrale(m.tipo, m.numero, "15/03/2024");
        DOCUMENTO.MAGAZZINO_SCARICO = m.scarico;
        DOCUMENTO.MAGAZZINO_CARICO = m.carico;
        AZZERA_DATI_DOCUMENTO(DATI_DOCUMENTO);
        files::writeRecords(joinPath(temp, QStringLiteral("DAMODIFICARE.DAT")), std::vector<REC_DETTAGLIO>{});
    }
    DEPOSITO_DOCUMENTO = DOCUMENTO.MAGAZZINO_SCARICO;
    files::writeRecords(joinPath(temp, QStringLiteral("DETTAGLI.DAT")), m.righe);
}

// A step of a case: a new document saved, a stored one (the n-th saved by the
// case) modified with the lines of `documento`, or deleted.
struct Passo {
    enum { Nuovo, Modifica, Cancella } azione;
    Movimentato documento;
    std::size_t quale = 0;
};

Passo nuovo(Movimentato m) { return {Passo::Nuovo, std::move(m)}; }
Passo modifica(std::size_t quale, std::vector<REC_DETTAGLIO> righe)
{
    return {Passo::Modifica, {0, 0, 0, 0, std::move(righe)}, quale};
}
Passo cancella(std::size_t quale) { return {Passo::Cancella, {}, quale}; }

// Runs a step as the editor's confirmation or the deletion form does; the
// refusal, empty when done.
QString esegui(const Passo& p, std::vector<REC_DOCUMENTO>& salvati)
{
    bool fatto = false;
    switch (p.azione) {
    case Passo::Nuovo:
        componiMovimentato(p.documento);
        fatto = CONFERMA_DOCUMENTO(true);
        if (fatto)
            salvati.push_back(DOCUMENTO);
        break;
    case Passo::Modifica:
        componiMovimentato(p.documento, &salvati.at(p.quale));
        fatto = CONFERMA_DOCUMENTO(true);
        if (fatto)
            salvati.at(p.quale) = DOCUMENTO;
        break;
    case Passo::Cancella:
        componiMovimentato({}, &salvati.at(p.quale));
        fatto = CANCELLA_DOCUMENTO_CON_MOVIMENTI();
        break;
    }
    return fatto ? QString() : ERRORE_REGISTRAZIONE;
}

// A case: the lot L1 of the main warehouse and of the shop, the steps, what the
// last step is refused with (empty: it is done), the lots at the end.
struct CasoGiacenza {
    const char* nome;
    double principale;
    double spaccio;
    std::vector<Passo> passi;
    const char* rifiuto;
    const char* lotti;
};

// Every step but the last is done; the last is refused with nothing written, or done.
void provaCasi(const std::vector<CasoGiacenza>& casi)
{
    for (const CasoGiacenza& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder caso;
        ASSERT_TRUE(IMPOSTA_ANNO(data("01/01/2024")));
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("CODIFICHE.TAB")),
                            std::vector<REC_ARTICOLO>{ipa(1)});
        files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::PRINCIPALE),
                            std::vector<REC_ARTICOLO>{ipa(1, "L1", c.principale)});
        files::writeRecords(FILE_GIACENZE(CODICE_DEPOSITO::SPACCIO), std::vector<REC_ARTICOLO>{ipa(1, "L1", c.spaccio)});
        std::vector<REC_DOCUMENTO> salvati;
        for (std::size_t i = 0; i + 1 < c.passi.size(); ++i)
            ASSERT_EQ(esegui(c.passi[i], salvati).toStdString(), "") << "step " << i;
        const auto prima = dataFiles(caso.path());
        const QString rifiuto = esegui(c.passi.back(), salvati);
        EXPECT_EQ(rifiuto.toStdString(), c.rifiuto);
        if (!rifiuto.isEmpty()) {
            EXPECT_EQ(dataFiles(caso.path()), prima);
        }
        EXPECT_EQ(lottiDelDeposito(CODICE_DEPOSITO::PRINCIPALE) + " # " + lottiDelDeposito(CODICE_DEPOSITO::SPACCIO),
                  c.lotti);
    }
}

constexpr std::int32_t NESSUNO = CODICE_DEPOSITO::NESSUNO;
constexpr std::int32_t PRINCIPALE = CODICE_DEPOSITO::PRINCIPALE;
constexpr std::int32_t SPACCIO = CODICE_DEPOSITO::SPACCIO;

} // namespace

// Accompanying invoices (on fiscal paper, of the seat, of a deposit) and till
// takings take from their lots as transport documents do: a save that takes
// more than the lot holds at that moment is refused with nothing written,
// though the editor offered the lot before another save emptied it. Gifts
// within the lot, two lines of one lot, a corrected price and a lowered
// quantity go through.
TEST_F(Registrazione, AnInvoiceOrTakingsTakingMoreThanItsLotHoldsIsRefused)
{
    const std::string oltre = "Quantità superiore alla giacenza: IPA33 lotto L1 nel deposito ";
    const std::string principale = oltre + "MAGAZZINO PRINCIPALE (giacenza ";
    const std::string spaccio = oltre + "SPACCIO AZIENDALE (giacenza ";
    const std::vector<std::string> rifiuti = {
        principale + "10, richiesta 12)", spaccio + "10, richiesta 12)", principale + "5, richiesta 6)",
        principale + "5, richiesta 8)", principale + "10, richiesta 11)",
    };
    const std::vector<CasoGiacenza> casi = {
        {"accompanying invoice of the seat", 10, 0, {nuovo({5, 1, PRINCIPALE, NESSUNO, {birra(1, 12)}})},
         rifiuti[0].c_str(), "IPA33/L1:10 # IPA33/L1:0"},
        {"accompanying invoice on fiscal paper", 10, 0, {nuovo({4, 1, PRINCIPALE, NESSUNO, {birra(1, 12)}})},
         rifiuti[0].c_str(), "IPA33/L1:10 # IPA33/L1:0"},
        {"accompanying invoice of a deposit", 0, 10, {nuovo({6, 1, SPACCIO, NESSUNO, {birra(1, 12)}})},
         rifiuti[1].c_str(), "IPA33/L1:0 # IPA33/L1:10"},
        {"takings of the shop", 0, 10, {nuovo({9, 0, SPACCIO, NESSUNO, {birra(1, 12)}})}, rifiuti[1].c_str(),
         "IPA33/L1:0 # IPA33/L1:10"},
        {"invoice composed before a DDT took half the lot",
         10, 0,
         {nuovo({2, 1, PRINCIPALE, NESSUNO, {birra(1, 5)}}), nuovo({5, 1, PRINCIPALE, NESSUNO, {birra(1, 6)}})},
         rifiuti[2].c_str(), "IPA33/L1:5 # IPA33/L1:0"},
        {"takings composed before a DDT took half the lot",
         10, 0,
         {nuovo({2, 1, PRINCIPALE, NESSUNO, {birra(1, 5)}}), nuovo({9, 0, PRINCIPALE, NESSUNO, {birra(1, 6)}})},
         rifiuti[2].c_str(), "IPA33/L1:5 # IPA33/L1:0"},
        {"invoice raised from 5 to 8 after a DDT took the other 5",
         10, 0,
         {nuovo({5, 1, PRINCIPALE, NESSUNO, {birra(1, 5)}}), nuovo({2, 1, PRINCIPALE, NESSUNO, {birra(1, 5)}}),
          modifica(0, {birra(1, 8)})},
         rifiuti[3].c_str(), "IPA33/L1:0 # IPA33/L1:0"},
        {"gifts count", 10, 0, {nuovo({5, 1, PRINCIPALE, NESSUNO, {birra(1, 9, 2)}})}, rifiuti[4].c_str(),
         "IPA33/L1:10 # IPA33/L1:0"},
        {"gifts within the lot", 10, 0, {nuovo({5, 1, PRINCIPALE, NESSUNO, {birra(1, 8, 2)}})}, "",
         "IPA33/L1:0 # IPA33/L1:0"},
        {"two lines of one lot", 0, 10, {nuovo({9, 0, SPACCIO, NESSUNO, {birra(1, 5), birra(2, 5)}})}, "",
         "IPA33/L1:0 # IPA33/L1:0"},
        {"price corrected after the goods were sold",
         0, 10,
         {nuovo({6, 1, SPACCIO, NESSUNO, {birra(1, 5)}}), nuovo({10, 1, SPACCIO, NESSUNO, {birra(1, 5)}}),
          modifica(0, {birra(1, 5, 0, 3)})},
         "", "IPA33/L1:0 # IPA33/L1:0"},
        {"quantity lowered after the lot was emptied",
         10, 0,
         {nuovo({9, 0, PRINCIPALE, NESSUNO, {birra(1, 5)}}), nuovo({2, 1, PRINCIPALE, NESSUNO, {birra(1, 5)}}),
          modifica(0, {birra(1, 3)})},
         "", "IPA33/L1:2 # IPA33/L1:0"},
    };
    provaCasi(casi);
}

// A credit note's goods go back into their lot; once sold again, they are not
// taken out a second time: deleting the note, or lowering its quantity, beyond
// what the lot still holds is refused naming lot and deposit. Within it, and a
// price corrected or a quantity raised, go through.
TEST_F(Registrazione, ACreditNoteWhoseGoodsWereSoldAgainIsNotTakenBackBeyondTheLot)
{
    const std::string tolti = "La merce caricata dal documento non è più tutta nel deposito ";
    const std::string resto = " Nessuna modifica è stata registrata.";
    const std::vector<std::string> rifiuti = {
        tolti + "MAGAZZINO PRINCIPALE: del lotto L1 di IPA33 restano 0, il documento ne toglierebbe 3." + resto,
        tolti + "MAGAZZINO PRINCIPALE: del lotto L1 di IPA33 restano 0, il documento ne toglierebbe 2." + resto,
        tolti + "SPACCIO AZIENDALE: del lotto L1 di IPA33 restano 1, il documento ne toglierebbe 3." + resto,
    };
    // 10 sold, 3 given back by the note, sold again (or `ancora` of them)
    const auto resiEVenduti = [](double ancora, std::vector<Passo> poi) {
        std::vector<Passo> passi = {nuovo({5, 1, PRINCIPALE, NESSUNO, {birra(1, 10)}}),
                                    nuovo({8, 1, NESSUNO, PRINCIPALE, {birra(1, 3)}}),
                                    nuovo({2, 1, PRINCIPALE, NESSUNO, {birra(1, ancora)}})};
        passi.insert(passi.end(), poi.begin(), poi.end());
        return passi;
    };
    const std::vector<CasoGiacenza> casi = {
        {"note deleted", 10, 0, resiEVenduti(3, {cancella(1)}), rifiuti[0].c_str(), "IPA33/L1:0 # IPA33/L1:0"},
        {"note lowered from 3 to 1", 10, 0, resiEVenduti(3, {modifica(1, {birra(1, 1)})}), rifiuti[1].c_str(),
         "IPA33/L1:0 # IPA33/L1:0"},
        {"note into the shop deleted after takings",
         10, 0,
         {nuovo({5, 1, PRINCIPALE, NESSUNO, {birra(1, 10)}}), nuovo({8, 1, NESSUNO, SPACCIO, {birra(1, 3)}}),
          nuovo({9, 0, SPACCIO, NESSUNO, {birra(1, 2)}}), cancella(1)},
         rifiuti[2].c_str(), "IPA33/L1:0 # IPA33/L1:1"},
        {"note lowered within what is left", 10, 0, resiEVenduti(2, {modifica(1, {birra(1, 2)})}), "",
         "IPA33/L1:0 # IPA33/L1:0"},
        {"note's price corrected after its goods were sold again", 10, 0,
         resiEVenduti(3, {modifica(1, {birra(1, 3, 0, 1.5)})}), "", "IPA33/L1:0 # IPA33/L1:0"},
        {"note raised", 10, 0, resiEVenduti(3, {modifica(1, {birra(1, 5)})}), "", "IPA33/L1:2 # IPA33/L1:0"},
        {"note deleted while its goods are there",
         10, 0,
         {nuovo({5, 1, PRINCIPALE, NESSUNO, {birra(1, 10)}}), nuovo({8, 1, NESSUNO, PRINCIPALE, {birra(1, 3)}}),
          cancella(1)},
         "", "IPA33/L1:0 # IPA33/L1:0"},
    };
    provaCasi(casi);
}

// A kill at any call of a credit note's modification, whose lot is checked
// under its lock before the work ends: the next start leaves the files as
// before it or complete, no marker left behind.
TEST_F(Registrazione, AKillAtAnyCallOfACheckedCreditNoteModificationLeavesItWholeOrUndone)
{
    std::vector<REC_DOCUMENTO> salvati;
    const int punti = expectAKillAtEveryCallLeavesTheFilesBeforeOrAfter(
        [&] {
            SetUp();
            salvati.clear();
            ASSERT_EQ(esegui(nuovo({5, 1, PRINCIPALE, NESSUNO, {birra(1, 10)}}), salvati).toStdString(), "");
            ASSERT_EQ(esegui(nuovo({8, 1, NESSUNO, PRINCIPALE, {birra(1, 3)}}), salvati).toStdString(), "");
            componiMovimentato({0, 0, 0, 0, {birra(1, 1)}}, &salvati[1]);
        },
        [] { return CONFERMA_DOCUMENTO(true); });
    EXPECT_GT(punti, 20);
}

// Two workstations, one issuing accompanying invoices and one recording takings
// of 1 each, 15 apiece on one lot of 20: 20 are saved, the others refused in
// Italian naming lot and deposit, and the lot ends at 0, never below.
TEST_F(Registrazione, TwoWorkstationsSellingFromOneLotNeverTakeItBelowZero)
{
    constexpr int perProcesso = 15;
    files::writeRecords(FILE_GIACENZE(PRINCIPALE), std::vector<REC_ARTICOLO>{ipa(1, "L1", 20)});
    const QString rifiuto = QStringLiteral("Quantità superiore alla giacenza: IPA33 lotto L1 nel deposito MAGAZZINO "
                                           "PRINCIPALE (giacenza 0, richiesta 1)");
    postazioniInsieme(2, [&](int p) {
        int registrati = 0, rifiutati = 0;
        for (int i = 0; i < perProcesso; ++i) {
            const bool fattura = p == 0;
            componiMovimentato({fattura ? 5 : 9, fattura ? registrati + 1 : 0, PRINCIPALE, NESSUNO, {birra(1, 1)}});
            if (CONFERMA_DOCUMENTO(true))
                ++registrati;
            else if (ERRORE_REGISTRAZIONE == rifiuto)
                ++rifiutati;
            else
                std::fprintf(stderr, "%s\n", qPrintable(ERRORE_REGISTRAZIONE));
        }
        return registrati + rifiutati == perProcesso;
    });
    const auto registrati = [&](const char* registro) {
        return files::readRecords<REC_DOCUMENTO>(joinPath(anno2024, QLatin1String(registro) + "/REGISTRO.DAT")).size();
    };
    EXPECT_EQ(registrati("FATTURE_ACC") + registrati("SCONTRINI"), 20u);
    EXPECT_EQ(movimenti(PRINCIPALE).size(), 20u);
    EXPECT_EQ(lottiDelDeposito(PRINCIPALE), "IPA33/L1:0");
}
