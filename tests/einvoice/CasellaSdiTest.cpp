// The two readers of the company's certified mailbox, from their menu actions,
// against the fixture's IMAP server (dovecot) with certified-mail envelopes put
// into a mailbox of the test's own: the SDI's notifications listed then
// registered (registers, histories, general data, DATE.SDI, the copies in the
// year's SDI folder, the messages moved once into the issued-invoices mailbox
// and flagged deleted, those only looked at still unread); a rejection; a
// registration that fails leaving its message where it was; the supplier
// e-invoices downloaded into their folders and their messages moved once, an
// invoice received already neither offered nor downloaded again; hostile attachment names and envelopes; a wrong password; an empty sender
// filter; a message older than the start date passed over, years-old mail not
// read; a message moved or a notification recorded not handled again, but a
// message the opening that made the archive could not move moved by the next; a pass
// that tells a fault keeping the form open and its lines in the log; through
// a relay, a slow message taken whole, one the server stops giving told by a
// line, and a connection lost told once.

#include "tests/einvoice/CasellaSdiProva.h"
#include "tests/einvoice/MessaggiSdiProva.h"

#include "einvoice/UFORMS_EINVOICE.h"
#include "einvoice/UKIT_CASELLA_SDI.h"
#include "einvoice/USDI_FORNITORI.h"
#include "einvoice/USDI_LEGGI_PEC.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UGLOBALI_TABELLE.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/net/ImapClient.h"
#include "platform/net/MailMessage.h"
#include "platform/shell/Shell.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/MailServers.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TcpRelay.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>
#include <vector>

// Texts shown as texts when a comparison fails.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& testo, std::ostream* os)
{
    *os << '"' << testo.toStdString() << '"';
}
QT_END_NAMESPACE

namespace test_casella_sdi {

using files::joinPath;
// the envelopes of the SDI's messages, the readers driven, the relay
using namespace test_messaggi_sdi;
using namespace test_casella_sdi_prova;

constexpr int RICEVE_NOTIFICHE = 314; // "Invia Fatture > Riceve Notifiche da Sdi"
constexpr int SCARICA_FORNITORI = 318; // "Riceve Fatture > Scarica fatture fornitori"

const QString SERVER_IMAP = QStringLiteral("imaps.pec.prova.it");
const QString SDI = QStringLiteral("posta-certificata@pec.fatturapa.it");
const QString EMESSE = QStringLiteral("INBOX.Fatture_emesse");
const QString RICEVUTE = QStringLiteral("INBOX.Fatture_ricevute");

QDateTime il(int giorno, int mese, int ora, int minuto = 0)
{
    return QDateTime(QDate(2024, mese, giorno), QTime(ora, minuto));
}

double giorno(int g, int m, int a = 2024)
{
    return files::dayCountFromDate(QDate(a, m, g));
}

double giornoEOra(const QDateTime& quando)
{
    return giorno(quando.date().day(), quando.date().month(), quando.date().year())
        + quando.time().msecsSinceStartOfDay() / 86400000.0;
}

// A notification of the SDI as it names and writes it: its root element and
// its fields.
QByteArray notifica(const char* radice, const QString& nomeFile, const QString& identificativo, const QString& campi)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<types:") + QLatin1String(radice)
            + QStringLiteral(" xmlns:types=\"http://www.fatturapa.gov.it/sdi/messaggi/v1.0\" versione=\"1.0\">\r\n"
                             "  <IdentificativoSdI>")
            + identificativo + QStringLiteral("</IdentificativoSdI>\r\n  <NomeFile>") + nomeFile
            + QStringLiteral("</NomeFile>\r\n") + campi + QStringLiteral("</types:") + QLatin1String(radice)
            + QStringLiteral(">\r\n"))
        .toUtf8();
}

// The SDI's message of one notification of a file of the company, named as the
// SDI names it ("IT01234567890_A001G_RC_001.xml" for "IT01234567890_A001G.xml").
mail::BustaPec bustaNotifica(const QDateTime& quando, const QString& oggetto, const QString& nome, const char* radice,
                             const QString& identificativo, const QString& campi = {},
                             const QString& testo = QStringLiteral("Il file e' stato consegnato."))
{
    const QString file = nome.left(nome.indexOf(QLatin1Char('_'), nome.indexOf(QLatin1Char('_')) + 1)) + QStringLiteral(".xml");
    return busta(quando, oggetto, {allegato(nome, notifica(radice, file, identificativo, campi))}, testo);
}

// A user's certified-mail account on the fixture's server.
void account(const QString& utente, const QString& password)
{
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("ACCOUNT_PEC.DAT")),
                        std::vector<REC_DITTA>{ditta(1, password, [&](REC_DITTA& d) {
                            d.DENOM2 = QStringLiteral("smtps.pec.prova.it");
                            d.LOCALI = SERVER_IMAP;
                            d.ANNOTA = utente;
                        })});
}

// After a pass that told a fault the form stays open, its lines in sight.
template <class F>
void restaAperta(F& f)
{
    EXPECT_TRUE(f.isVisible() && !f.CHIUSURA->isActive()) << "the form closes after a pass that told a fault";
}

// The files an operation changed, added or removed, by their path.
QStringList cambiati(const std::map<QString, QByteArray>& prima, const std::map<QString, QByteArray>& dopo)
{
    QStringList diversi;
    for (const auto& [percorso, byte] : prima) {
        const auto trovato = dopo.find(percorso);
        if (trovato == dopo.end() || trovato->second != byte)
            diversi << percorso;
    }
    for (const auto& voce : dopo) {
        if (!prima.count(voce.first))
            diversi << voce.first;
    }
    return diversi;
}

std::vector<REC_TABELLA> uidElencati()
{
    return files::readRecords<REC_TABELLA>(FILE_TEMP(QStringLiteral("THEUID.TAB")));
}

class CasellaSdi : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_EINVOICE();
        writeRecordFiles(fixturePath(QStringLiteral("fattura_xml.txt")), CARTELLA_BASE);
        writeRecordFiles(fixturePath(QStringLiteral("casella_sdi.txt")), CARTELLA_BASE);
        dati::SALVA_DATA_SDI(dati::DataSdi::NOTIFICHE, giorno(20, 3));
        dati::SALVA_DATA_SDI(dati::DataSdi::FORNITORI, giorno(20, 3));
        casella = mail::nuovaCasella(QStringLiteral("sdi"));
        account(casella.user, mail::password);
        mail::instradaImap(SERVER_IMAP);
        pausa = IMPOSTA_PAUSA_CHIUSURA_CASELLA(std::chrono::milliseconds(1));
        apertura = shell::setOpenHook([this](const QString& file) {
            aperti << file;
            return true;
        });
    }
    void TearDown() override
    {
        ui::destroyForms();
        net::ImapClient::clearTestRoutes();
        shell::setOpenHook(apertura);
        IMPOSTA_PAUSA_CHIUSURA_CASELLA(pausa);
        files::FaultInjection::reset();
    }

    // The folders and flags of the messages whose bytes hold `segno`.
    QStringList dove(const QString& segno) const { return test_casella_sdi_prova::dove(casella, segno); }

    TempFolder dati;
    DialogScript forms;
    MessageScript messaggi;
    mail::CasellaImap casella;
    QStringList aperti;
    std::chrono::milliseconds pausa{};
    std::function<bool(const QString&)> apertura;
};

// ---------------------------------------------------------------- notifications

const QString RC_A001G = QStringLiteral("IT01234567890_A001G_RC_001.xml");
const QString NS_A002G = QStringLiteral("IT01234567890_A002G_NS_001.xml");
const QString NE_A004G = QStringLiteral("IT01234567890_A004G_NE_001.xml");
const QString MC_A099G = QStringLiteral("IT01234567890_A099G_MC_001.xml");

class NotificheSdi : public CasellaSdi {
protected:
    void SetUp() override
    {
        CasellaSdi::SetUp();
        QDir().mkpath(elettroniche());
        for (const char* nome : {"IT01234567890_A001G.xml", "IT01234567890_A002G.xml", "IT01234567890_A002G.xml.p7m"})
            writeBytesFile(joinPath(elettroniche(), QString::fromLatin1(nome)), "<fattura/>");
    }

    static QString elettroniche() { return joinPath(CARTELLA_BASE, QStringLiteral("_ELETTRONICHE")); }
    static QString registro(const char* cartella)
    {
        return joinPath(joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2024")), QString::fromLatin1(cartella)),
                        QStringLiteral("REGISTRO.DAT"));
    }
    static QString accanto(const char* cartella, const char* nome)
    {
        return joinPath(joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2024")), QString::fromLatin1(cartella)),
                        QString::fromLatin1(nome));
    }
    static REC_DOCUMENTO documento(const char* cartella, std::int32_t id)
    {
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registro(cartella))) {
            if (d.ID == id)
                return d;
        }
        ADD_FAILURE() << "no document " << id;
        return {};
    }
    static QStringList storia(const char* cartella, const char* nome)
    {
        QStringList voci;
        for (const REC_STATO_SDI& v : files::readRecords<REC_STATO_SDI>(accanto(cartella, nome)))
            voci << (v.CODICE_NOTIFICA.text() + QLatin1Char(' ') + v.ALLEGATO.text()).trimmed();
        return voci;
    }

    void consegna(const mail::BustaPec& b, const QString& cartella = QStringLiteral("INBOX"))
    {
        mail::consegna(casella, b, cartella);
    }

    // The mailbox of the acceptance: a delivery receipt read twice, a rejection,
    // an outcome that refuses, a notification of no document, a message of
    // another sender, and under them (delivered first) one in the period that
    // a message older than the start date hides.
    void riempiCasella()
    {
        consegna(bustaNotifica(il(21, 3, 9), QStringLiteral("nascosta"), QStringLiteral("IT01234567890_A001G_DT_001.xml"),
                               "NotificaDecorrenzaTermini", QStringLiteral("4711")));
        consegna(bustaNotifica(il(10, 3, 9), QStringLiteral("vecchia"), QStringLiteral("IT01234567890_A001G_MC_001.xml"),
                               "NotificaMancataConsegna", QStringLiteral("4711")));
        consegna(bustaNotifica(il(22, 3, 9), QStringLiteral("consegna prima lettura"), RC_A001G, "RicevutaConsegna",
                               QStringLiteral("4711"), QStringLiteral("  <Note>Consegnata</Note>\r\n"),
                               QStringLiteral("Consegnata.\r\nIf you have received this message in error, delete it.")));
        consegna(bustaNotifica(il(23, 3, 11), QStringLiteral("scarto"), NS_A002G, "NotificaScarto", QStringLiteral("4712"),
                               QStringLiteral("  <ListaErrori><Errore><Codice>00200</Codice><Descrizione>File non "
                                              "conforme</Descrizione></Errore></ListaErrori>\r\n"),
                               QStringLiteral("Il file e' stato scartato.")));
        consegna(bustaNotifica(il(24, 3, 8), QStringLiteral("esito"), NE_A004G, "NotificaEsito", QStringLiteral("4714"),
                               QStringLiteral("  <EsitoCommittente><Esito>EC02</Esito><Descrizione>Rifiutata"
                                              "</Descrizione></EsitoCommittente>\r\n"),
                               QStringLiteral("Esito del committente.")));
        consegna(bustaNotifica(il(24, 3, 9), QStringLiteral("di nessuno"), MC_A099G, "NotificaMancataConsegna",
                               QStringLiteral("4799")));
        mail::BustaPec altro = busta(il(24, 3, 10), QStringLiteral("altro mittente"),
                                     {allegato(QStringLiteral("IT01234567890_A001G_RC_002.xml"), "<x/>")});
        altro.from = QStringLiteral("qualcuno@pec.altrove.it");
        consegna(altro);
        consegna(bustaNotifica(il(25, 3, 23), QStringLiteral("consegna seconda lettura"), RC_A001G, "RicevutaConsegna",
                               QStringLiteral("4711"), QStringLiteral("  <Note>Consegnata</Note>\r\n"),
                               QStringLiteral("Consegnata di nuovo.")));
        // an archive of the issued invoices that the mailbox already had
        consegna(busta(il(1, 2, 9), QStringLiteral("archiviata"), {}), EMESSE);
    }

    // The reader from the menu, the period up to 25/03/2024, INBOX listed.
    void elenca(TFSDI_LEGGI_PEC& f)
    {
        EXPECT_EQ(f.Label1->text(), QStringLiteral("CONNESSO"));
        EXPECT_EQ(f.DALLADATA->text(), QStringLiteral("20/03/2024"));
        f.ALLADATA->setText(QStringLiteral("25/03/2024"));
        scegliCasella(f, QStringLiteral("INBOX"));
    }
};

TEST_F(NotificheSdi, ListedThenRegisteredAndMovedOnceIntoTheIssuedInvoicesMailbox)
{
    riempiCasella();
    useFromMenu<TFSDI_LEGGI_PEC>(forms, RICEVE_NOTIFICHE, [&](TFSDI_LEGGI_PEC& f) {
        elenca(f);
        // newest first; the notification of 21/03 under the older message is
        // read too, the other sender's message not at all
        EXPECT_EQ(righe(f.MESSAGGI),
                  (QStringList{QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 7 messaggi da eleborare 6"),
                               QStringLiteral("RC Ricevuta di consegna ") + RC_A001G.toUpper(),
                               QStringLiteral("MC Notifica di mancata consegna ") + MC_A099G.toUpper(),
                               QStringLiteral("NE Notifica esito cedente / prestatore ") + NE_A004G.toUpper(),
                               QStringLiteral("NS Notifica di scarto ") + NS_A002G.toUpper(),
                               QStringLiteral("RC Ricevuta di consegna ") + RC_A001G.toUpper(),
                               QStringLiteral("DT Notifica decorrenza termini IT01234567890_A001G_DT_001.XML")}));
        EXPECT_EQ(uidElencati().size(), 6u);
        EXPECT_TRUE(f.BCONF->isEnabled());
        // only looked at: every message still unread
        for (const mail::MessaggioInCasella& m : mail::contenutoCasella(casella))
            EXPECT_FALSE(m.flags.contains(QLatin1Char('S'))) << m.cartella.toStdString();

        click(f.BCONF);
        // the notification of no document stays in the mailbox: the form stays open
        restaAperta(f);
        // registered oldest first, as the SDI sent them
        const QStringList fatte = righe(f.MESSAGGI);
        ASSERT_EQ(fatte.size(), 6);
        EXPECT_TRUE(fatte[0].startsWith(QStringLiteral("1 DT Notifica decorrenza termini fattura n.12 del 15/03/2024")))
            << fatte[0].toStdString();
        EXPECT_TRUE(fatte[1].startsWith(QStringLiteral("2 RC Ricevuta di consegna fattura n.12 del 15/03/2024 MARIO ROSSI 4711")))
            << fatte[1].toStdString();
        EXPECT_TRUE(fatte[2].startsWith(QStringLiteral("3 SCARTATA 00200  NS Notifica di scarto fattura n.13")))
            << fatte[2].toStdString();
        EXPECT_TRUE(fatte[3].startsWith(QStringLiteral("4 SCARTATA  EC02 NE Notifica esito")))
            << fatte[3].toStdString();
        EXPECT_TRUE(fatte[4].startsWith(QStringLiteral("5 NON TROVATA ??? fattura ") + MC_A099G)) << fatte[4].toStdString();
        EXPECT_TRUE(fatte[5].startsWith(QStringLiteral("6 RC Ricevuta di consegna fattura n.12"))) << fatte[5].toStdString();
    });

    // the registers, the histories (the receipt read twice: one entry) and the identifier
    EXPECT_EQ(documento("FATTURE_IMM", 1).ULTIMO_CODICE_SDI.text().trimmed(), QStringLiteral("RC"));
    EXPECT_EQ(storia("FATTURE_IMM", "1.SDI"),
              (QStringList{QStringLiteral("--"), QStringLiteral("DT IT01234567890_A001G_DT_001.xml"),
                           QStringLiteral("RC ") + RC_A001G}));
    const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(accanto("FATTURE_IMM", "1.DGD"));
    ASSERT_EQ(generali.size(), 1u);
    EXPECT_EQ(generali[0].IDENTIFICATIVO_SDI.text().trimmed(), QStringLiteral("4711"));
    // the rejection and the refusing outcome: progressive blanked, only that
    // document's files deleted
    EXPECT_EQ(documento("FATTURE_IMM", 2).PROGRESSIVO_INVIO.text().trimmed(), QString());
    EXPECT_EQ(storia("FATTURE_IMM", "2.SDI"), (QStringList{QStringLiteral("--"), QStringLiteral("NS ") + NS_A002G}));
    EXPECT_EQ(documento("NOTE_CREDITO", 4).PROGRESSIVO_INVIO.text().trimmed(), QString());
    EXPECT_EQ(QDir(elettroniche()).entryList(QDir::Files), QStringList{QStringLiteral("IT01234567890_A001G.xml")});
    // the copies in the year's SDI folder, the unknown one too
    EXPECT_EQ(QDir(joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2024")), QStringLiteral("SDI"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("IT01234567890_A001G_DT_001.xml"), RC_A001G, NS_A002G, NE_A004G, MC_A099G}));
    // the next start: the newest notification registered
    EXPECT_DOUBLE_EQ(dati::DATA_PROPOSTA_SDI(dati::DataSdi::NOTIFICHE), giornoEOra(il(25, 3, 23)));

    // each message of a document copied once and flagged deleted, not expunged;
    // the others where they were, unread
    EXPECT_EQ(dove(QStringLiteral("consegna seconda lettura")), (QStringList{QStringLiteral("INBOX:T"), EMESSE + QStringLiteral(":")}));
    EXPECT_EQ(dove(QStringLiteral("consegna prima lettura")), (QStringList{QStringLiteral("INBOX:T"), EMESSE + QStringLiteral(":")}));
    EXPECT_EQ(dove(QStringLiteral("scarto")), (QStringList{QStringLiteral("INBOX:T"), EMESSE + QStringLiteral(":")}));
    EXPECT_EQ(dove(QStringLiteral("di nessuno")), QStringList{QStringLiteral("INBOX:")});
    EXPECT_EQ(dove(QStringLiteral("altro mittente")), QStringList{QStringLiteral("INBOX:")});
    EXPECT_EQ(dove(QStringLiteral("nascosta")), (QStringList{QStringLiteral("INBOX:T"), EMESSE + QStringLiteral(":")}));

    // the SDI's texts, cut where its boilerplate begins, each followed by the
    // lines of its message, opened at the close
    ASSERT_EQ(aperti, QStringList{FILE_TEMP(QStringLiteral("MESSAGGI.TXT"))});
    const QByteArray log = readBytes(aperti[0]);
    const QByteArray separatore = QByteArray(81, '=') + "\r\n";
    EXPECT_FALSE(log.contains("If you"));
    EXPECT_TRUE(log.contains("consegna prima lettura\r\n22 mar 2024 09:00:00\r\nConsegnata.\r\n2 RC Ricevuta di consegna "
                             "fattura n.12 del 15/03/2024 MARIO ROSSI 4711  Consegnata\r\n"
                             + separatore))
        << log.constData();
    EXPECT_TRUE(log.contains("di nessuno\r\n24 mar 2024 09:00:00\r\nIl file e' stato consegnato.\r\n5 NON TROVATA ??? "
                             "fattura " + MC_A099G.toUtf8()))
        << log.constData();
    EXPECT_TRUE(log.endsWith("consegna seconda lettura\r\n25 mar 2024 23:00:00\r\nConsegnata di nuovo.\r\n6 RC Ricevuta "
                             "di consegna fattura n.12 del 15/03/2024 MARIO ROSSI 4711  Consegnata\r\n"
                             + separatore))
        << log.constData();
}

// The archives made at the first opening receive nothing from its pass; the
// next opening lists the message that pass left, registers nothing again and
// moves it; the one after finds nothing.
TEST_F(NotificheSdi, FoldersCreatedAtThisOpeningReceiveNothingUntilTheNext)
{
    consegna(bustaNotifica(il(22, 3, 9), QStringLiteral("consegna"), RC_A001G, "RicevutaConsegna", QStringLiteral("4711")));
    useFromMenu<TFSDI_LEGGI_PEC>(forms, RICEVE_NOTIFICHE, [&](TFSDI_LEGGI_PEC& f) {
        // the two archives are no mailbox to read
        QStringList voci;
        for (int i = 0; i < f.CASELLA->count(); ++i)
            voci << f.CASELLA->button(i)->text();
        EXPECT_EQ(voci, QStringList{QStringLiteral("INBOX")});
        elenca(f);
        click(f.BCONF);
        attendiChiusura(f);
    });
    const QStringList registrata{QStringLiteral("--"), QStringLiteral("RC ") + RC_A001G};
    EXPECT_EQ(storia("FATTURE_IMM", "1.SDI"), registrata);
    EXPECT_EQ(dove(QStringLiteral("consegna")), QStringList{QStringLiteral("INBOX:")});
    net::ImapClient client({SERVER_IMAP, 993, casella.user, mail::password});
    ASSERT_TRUE(client.connect());
    const std::optional<QStringList> cartelle = client.mailboxes();
    ASSERT_TRUE(cartelle);
    EXPECT_TRUE(cartelle->contains(EMESSE));
    EXPECT_TRUE(cartelle->contains(RICEVUTE));
    ASSERT_EQ(aperti.size(), 1) << "the log of the registration";

    for (int apertura = 2; apertura <= 3; ++apertura) {
        SCOPED_TRACE(apertura);
        useFromMenu<TFSDI_LEGGI_PEC>(forms, RICEVE_NOTIFICHE, [&](TFSDI_LEGGI_PEC& f) {
            f.DALLADATA->setText(QStringLiteral("20/03/2024"));
            elenca(f);
            if (apertura == 3) {
                EXPECT_EQ(righe(f.MESSAGGI),
                          QStringList{QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 0 messaggi da eleborare 0")});
                EXPECT_FALSE(f.BCONF->isEnabled());
                return;
            }
            EXPECT_EQ(righe(f.MESSAGGI),
                      (QStringList{QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 1 messaggi da eleborare 0"),
                                   QStringLiteral("Già elaborato, da spostare in ") + EMESSE
                                       + QStringLiteral(": messaggio del 22 mar 2024 09:00:00 \"POSTA CERTIFICATA: "
                                                        "consegna\"")}));
            ASSERT_TRUE(f.BCONF->isEnabled());
            click(f.BCONF);
            attendiChiusura(f);
            EXPECT_EQ(f.MESSAGGI->toPlainText(), QString()) << "nothing registered again";
        });
        EXPECT_EQ(storia("FATTURE_IMM", "1.SDI"), registrata);
        EXPECT_EQ(dove(QStringLiteral("consegna")), (QStringList{QStringLiteral("INBOX:T"), EMESSE + QStringLiteral(":")}));
    }
    EXPECT_EQ(aperti.size(), 1) << "no log of a pass that only moves";
}

TEST_F(NotificheSdi, AMessageOfTwoNotificationsIsListedTwiceButRegisteredAndMovedOnce)
{
    const QString mc = QStringLiteral("IT01234567890_A001G_MC_001.xml");
    const QString dt = QStringLiteral("IT01234567890_A001G_DT_001.xml");
    consegna(busta(il(22, 3, 9), QStringLiteral("due notifiche"),
                   {allegato(mc, notifica("NotificaMancataConsegna", QStringLiteral("IT01234567890_A001G.xml"),
                                          QStringLiteral("4711"), {})),
                    allegato(dt, notifica("NotificaDecorrenzaTermini", QStringLiteral("IT01234567890_A001G.xml"),
                                          QStringLiteral("4711"), QStringLiteral("  <Note>Decorsi</Note>\r\n")))}));
    consegna(busta(il(1, 2, 9), QStringLiteral("archiviata"), {}), EMESSE);
    useFromMenu<TFSDI_LEGGI_PEC>(forms, RICEVE_NOTIFICHE, [&](TFSDI_LEGGI_PEC& f) {
        elenca(f);
        EXPECT_EQ(uidElencati().size(), 2u);
        click(f.BCONF);
        attendiChiusura(f);
        const QStringList fatte = righe(f.MESSAGGI);
        ASSERT_EQ(fatte.size(), 2) << f.MESSAGGI->toPlainText().toStdString();
        EXPECT_TRUE(fatte[0].startsWith(QStringLiteral("1 MC "))) << fatte[0].toStdString();
        EXPECT_TRUE(fatte[1].startsWith(QStringLiteral("2 DT "))) << fatte[1].toStdString();
    });
    EXPECT_EQ(storia("FATTURE_IMM", "1.SDI"),
              (QStringList{QStringLiteral("--"), QStringLiteral("MC ") + mc, QStringLiteral("DT ") + dt}));
    EXPECT_EQ(dove(QStringLiteral("due notifiche")), (QStringList{QStringLiteral("INBOX:T"), EMESSE + QStringLiteral(":")}));
}

// The registration of the first message fails on a data file: a line says so,
// nothing of it is written, it stays unread where it was; the pass goes on
// with the next message. The form stays open on the line, which the log keeps.
TEST_F(NotificheSdi, ARegistrationThatFailsIsALineAndLeavesItsMessageWhereItWasWhileThePassGoesOn)
{
    consegna(bustaNotifica(il(22, 3, 9), QStringLiteral("consegna"), RC_A001G, "RicevutaConsegna", QStringLiteral("4711")));
    consegna(bustaNotifica(il(23, 3, 11), QStringLiteral("scarto"), NS_A002G, "NotificaScarto", QStringLiteral("4712")));
    consegna(busta(il(1, 2, 9), QStringLiteral("archiviata"), {}), EMESSE);
    const REC_DOCUMENTO primo = documento("FATTURE_IMM", 1);
    QStringList fatte;
    useFromMenu<TFSDI_LEGGI_PEC>(forms, RICEVE_NOTIFICHE, [&](TFSDI_LEGGI_PEC& f) {
        elenca(f);
        files::FaultInjection::failAtStep(1);
        click(f.BCONF);
        files::FaultInjection::reset();
        restaAperta(f);
        fatte = righe(f.MESSAGGI);
        ASSERT_EQ(fatte.size(), 2) << f.MESSAGGI->toPlainText().toStdString();
        EXPECT_TRUE(fatte[0].startsWith(QStringLiteral("ERRORE, messaggio del 22 mar 2024 09:00:00 \"POSTA CERTIFICATA: "
                                                       "consegna\" non elaborato, resta nella casella: ")))
            << fatte[0].toStdString();
        EXPECT_TRUE(fatte[1].startsWith(QStringLiteral("1 SCARTATA   NS Notifica di scarto fattura n.13")))
            << fatte[1].toStdString();
    });
    ASSERT_EQ(aperti, QStringList{FILE_TEMP(QStringLiteral("MESSAGGI.TXT"))});
    const QByteArray log = readBytes(aperti[0]);
    for (const QString& riga : fatte)
        EXPECT_TRUE(log.contains(riga.toLatin1() + "\r\n")) << riga.toStdString() << "\n" << log.constData();
    // no box: the fault was one message's
    EXPECT_TRUE(messaggi.texts().isEmpty()) << messaggi.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(storia("FATTURE_IMM", "1.SDI"), QStringList{QStringLiteral("--")});
    EXPECT_EQ(storia("FATTURE_IMM", "2.SDI"), (QStringList{QStringLiteral("--"), QStringLiteral("NS ") + NS_A002G}));
    // the first document as it was, no copy of its notification
    const REC_DOCUMENTO dopo = documento("FATTURE_IMM", 1);
    EXPECT_EQ(std::memcmp(&dopo, &primo, sizeof dopo), 0);
    EXPECT_FALSE(QFile::exists(joinPath(joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2024")), QStringLiteral("SDI")),
                                        RC_A001G)));
    EXPECT_DOUBLE_EQ(dati::DATA_PROPOSTA_SDI(dati::DataSdi::NOTIFICHE), giornoEOra(il(23, 3, 11)));
    EXPECT_EQ(dove(QStringLiteral("consegna")), QStringList{QStringLiteral("INBOX:")});
    EXPECT_EQ(dove(QStringLiteral("scarto")), (QStringList{QStringLiteral("INBOX:T"), EMESSE + QStringLiteral(":")}));
}

// The Date header of a message written by hand, at a local time.
QByteArray dataPosta(const QDateTime& quando)
{
    const int minuti = quando.offsetFromUtc() / 60;
    const QString zona = QStringLiteral("%1%2%3")
                             .arg(minuti < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(minuti) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(minuti) % 60, 2, 10, QLatin1Char('0'));
    return QLocale::c().toString(quando, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() + zona.toLatin1();
}

// An envelope of the SDI written by hand around the SDI's message `interno`,
// itself cut short or spoilt as the case needs; the outer multipart has no
// closing delimiter when the inner one is cut short.
QByteArray bustaGrezza(const QDateTime& quando, const QString& oggetto, const QByteArray& interno, bool troncata)
{
    const QByteArray testa = "From: " + SDI.toUtf8() + "\r\nDate: " + dataPosta(quando) + "\r\nSubject: POSTA CERTIFICATA: "
                             + oggetto.toUtf8() + "\r\nContent-Type: multipart/mixed; boundary=\"e\"\r\n\r\n"
                             + "--e\r\nContent-Type: text/plain\r\n\r\nBusta\r\n"
                             + "--e\r\nContent-Type: message/rfc822\r\n"
                               "Content-Disposition: attachment; filename=\"postacert.eml\"\r\n\r\n"
                             + "Subject: " + oggetto.toUtf8() + "\r\nContent-Type: multipart/mixed; boundary=\"i\"\r\n\r\n"
                             + "--i\r\nContent-Type: text/plain\r\n\r\nNotifica\r\n" + interno;
    return troncata ? testa : testa + "\r\n--i--\r\n\r\n--e--\r\n";
}

// What comes in the mailbox among the SDI's good messages, each named as a
// notification of A001G (whose identifier is 4711), and what the reader says
// of it.
struct MessaggioGuasto {
    const char* oggetto;
    QDateTime quando;
    std::function<void(const mail::CasellaImap&, const QString& oggetto, const QDateTime& quando)> consegna;
    QString riga; // the listing's line
};

TEST_F(NotificheSdi, BadMessagesAmongGoodOnesAreLinesAndThePassRegistersTheGoodOnesInTheOrderTheSdiSentThem)
{
    const QByteArray rc = notifica("RicevutaConsegna", QStringLiteral("IT01234567890_A001G.xml"), QStringLiteral("9999"), {});
    const auto grezzo = [](const QByteArray& interno, bool troncata) {
        return [interno, troncata](const mail::CasellaImap& c, const QString& oggetto, const QDateTime& quando) {
            mail::consegnaGrezzo(c, bustaGrezza(quando, oggetto, interno, troncata));
        };
    };
    const auto allegatoSolo = [](const QString& nome, const QByteArray& dati) {
        return [nome, dati](const mail::CasellaImap& c, const QString& oggetto, const QDateTime& quando) {
            mail::consegna(c, busta(quando, oggetto, {allegato(nome, dati)}));
        };
    };
    const QString lungo = QStringLiteral("IT01234567890_RC_") + QString(280, QLatin1Char('G')) + QStringLiteral(".xml");
    const auto nonValida = [](const char* nome, const char* motivo, const char* quando, const char* oggetto) {
        return QStringLiteral("Notifica non valida, ignorata: %1 (%2) nel messaggio del %3 \"POSTA CERTIFICATA: %4\"")
            .arg(QLatin1String(nome), QString::fromUtf8(motivo), QLatin1String(quando), QLatin1String(oggetto));
    };
    const std::vector<MessaggioGuasto> guasti = {
        {"troncata", il(22, 3, 10),
         grezzo("--i\r\nContent-Type: application/xml\r\n"
                "Content-Disposition: attachment; filename=\"IT01234567890_A001G_RC_002.xml\"\r\n\r\n"
                + rc.left(rc.indexOf("<IdentificativoSdI>") + 21),
                true),
         nonValida("IT01234567890_A001G_RC_002.xml", "non è un file XML ben formato", "22 mar 2024 10:00:00", "troncata")},
        {"senza due punti", il(22, 3, 11),
         grezzo("--i\r\nContent-Type: application/xml\r\n"
                "Content-Disposition: attachment; filename=\"IT01234567890_A001G_RC_003.xml\"\r\n"
                "Content-Transfer-Encoding base64\r\n\r\n"
                + rc.toBase64() + "\r\n",
                false),
         nonValida("IT01234567890_A001G_RC_003.xml", "non è un file XML ben formato", "22 mar 2024 11:00:00",
                   "senza due punti")},
        {"sei byte", il(22, 3, 12), allegatoSolo(QStringLiteral("IT01234567890_A001G_RC_004.xml"), "<?xml "),
         nonValida("IT01234567890_A001G_RC_004.xml", "non è un file XML ben formato", "22 mar 2024 12:00:00", "sei byte")},
        {"senza identificativo", il(22, 3, 13),
         allegatoSolo(QStringLiteral("IT01234567890_A001G_RC_005.xml"),
                      notifica("RicevutaConsegna", QStringLiteral("IT01234567890_A001G.xml"), QString(), {})),
         nonValida("IT01234567890_A001G_RC_005.xml", "senza IdentificativoSdI", "22 mar 2024 13:00:00",
                   "senza identificativo")},
        {"nome lungo", il(22, 3, 14), allegatoSolo(lungo, rc),
         QStringLiteral("Allegato con nome non valido, ignorato: ") + lungo},
    };
    // delivered out of their order: the decorrenza first, the receipt after the long name
    consegna(bustaNotifica(il(24, 3, 9), QStringLiteral("decorrenza"), QStringLiteral("IT01234567890_A001G_DT_001.xml"),
                           "NotificaDecorrenzaTermini", QStringLiteral("4711")));
    guasti[4].consegna(casella, QLatin1String(guasti[4].oggetto), guasti[4].quando);
    consegna(bustaNotifica(il(22, 3, 9), QStringLiteral("consegna"), RC_A001G, "RicevutaConsegna", QStringLiteral("4711")));
    consegna(bustaNotifica(il(23, 3, 9), QStringLiteral("rifiuto dell'ente"), NE_A004G, "NotificaEsito",
                           QStringLiteral("4712"),
                           QStringLiteral("  <EsitoCommittente><Esito>EC02</Esito></EsitoCommittente>\r\n")));
    for (std::size_t i = 0; i < 4; ++i)
        guasti[i].consegna(casella, QLatin1String(guasti[i].oggetto), guasti[i].quando);
    consegna(busta(il(1, 2, 9), QStringLiteral("archiviata"), {}), EMESSE);

    // listed as they lie in the mailbox, the last delivered first
    const QStringList elencate{QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 8 messaggi da eleborare 3"),
                               guasti[3].riga,
                               guasti[2].riga,
                               guasti[1].riga,
                               guasti[0].riga,
                               QStringLiteral("NE Notifica esito cedente / prestatore ") + NE_A004G.toUpper(),
                               QStringLiteral("RC Ricevuta di consegna ") + RC_A001G.toUpper(),
                               guasti[4].riga,
                               QStringLiteral("DT Notifica decorrenza termini IT01234567890_A001G_DT_001.XML")};

    // the second reading of the mailbox is not stopped by what the first left,
    // and no longer reads the messages the first moved
    const QStringList rimaste{QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 5 messaggi da eleborare 0"),
                              guasti[3].riga, guasti[2].riga, guasti[1].riga, guasti[0].riga, guasti[4].riga};
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        useFromMenu<TFSDI_LEGGI_PEC>(forms, RICEVE_NOTIFICHE, [&](TFSDI_LEGGI_PEC& f) {
            f.DALLADATA->setText(QStringLiteral("20/03/2024"));
            elenca(f);
            if (volta == 2) {
                EXPECT_EQ(righe(f.MESSAGGI), rimaste);
                EXPECT_FALSE(f.BCONF->isEnabled());
                return;
            }
            EXPECT_EQ(righe(f.MESSAGGI), elencate);
            click(f.BCONF);
            attendiChiusura(f);
            const QStringList fatte = righe(f.MESSAGGI);
            ASSERT_EQ(fatte.size(), 3) << f.MESSAGGI->toPlainText().toStdString();
            EXPECT_TRUE(fatte[0].startsWith(QStringLiteral("1 RC Ricevuta di consegna fattura n.12 del 15/03/2024 "
                                                           "MARIO ROSSI 4711")))
                << fatte[0].toStdString();
            EXPECT_TRUE(fatte[1].startsWith(QStringLiteral("2 SCARTATA  EC02 NE Notifica esito"))) << fatte[1].toStdString();
            EXPECT_TRUE(fatte[2].startsWith(QStringLiteral("3 DT Notifica decorrenza termini fattura n.12")))
                << fatte[2].toStdString();
        });
        EXPECT_TRUE(messaggi.texts().isEmpty()) << messaggi.texts().join(QLatin1Char('\n')).toStdString();

        // the last code the latest notification's, the identifier never blanked
        EXPECT_EQ(documento("FATTURE_IMM", 1).ULTIMO_CODICE_SDI.text().trimmed(), QStringLiteral("DT"));
        EXPECT_EQ(storia("FATTURE_IMM", "1.SDI"),
                  (QStringList{QStringLiteral("--"), QStringLiteral("RC ") + RC_A001G,
                               QStringLiteral("DT IT01234567890_A001G_DT_001.xml")}));
        const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(accanto("FATTURE_IMM", "1.DGD"));
        ASSERT_EQ(generali.size(), 1u);
        EXPECT_EQ(generali[0].IDENTIFICATIVO_SDI.text().trimmed(), QStringLiteral("4711"));
        EXPECT_EQ(documento("NOTE_CREDITO", 4).PROGRESSIVO_INVIO.text().trimmed(), QString());
        EXPECT_DOUBLE_EQ(dati::DATA_PROPOSTA_SDI(dati::DataSdi::NOTIFICHE), giornoEOra(il(24, 3, 9)));

        // the good ones moved once, the bad ones left unread where they were
        for (const char* buona : {"decorrenza", "POSTA CERTIFICATA: consegna", "rifiuto dell'ente"})
            EXPECT_EQ(dove(QString::fromLatin1(buona)), (QStringList{QStringLiteral("INBOX:T"), EMESSE + QStringLiteral(":")}))
                << buona;
        for (const MessaggioGuasto& guasto : guasti)
            EXPECT_EQ(dove(QStringLiteral("POSTA CERTIFICATA: ") + QLatin1String(guasto.oggetto)),
                      QStringList{QStringLiteral("INBOX:")})
                << guasto.oggetto;
    }
}

// A message dated before the start date, wherever it lies in the mailbox,
// hides no newer one: neither an ordinary mail of another sender that came
// last, nor a late message of the SDI. The server picks the messages of the
// period and of the sender: the years-old ones are not even read.
TEST_F(NotificheSdi, AnOldDatedMailHidesNoNewerNotificationAndYearsOldMailIsNotRead)
{
    for (int giornoVecchio = 1; giornoVecchio <= 3; ++giornoVecchio) {
        mail::BustaPec vecchia = bustaNotifica(QDateTime(QDate(2022, 5, giornoVecchio), QTime(9, 0)),
                                               QStringLiteral("del 2022"),
                                               QStringLiteral("IT01234567890_A001G_MC_00%1.xml").arg(giornoVecchio),
                                               "NotificaMancataConsegna", QStringLiteral("4711"));
        vecchia.arrivo = vecchia.date;
        consegna(vecchia);
    }
    mail::BustaPec ricevuta = bustaNotifica(il(22, 3, 9), QStringLiteral("consegna"), RC_A001G, "RicevutaConsegna",
                                            QStringLiteral("4711"));
    ricevuta.arrivo = ricevuta.date;
    consegna(ricevuta);
    mail::BustaPec scarto = bustaNotifica(il(23, 3, 11), QStringLiteral("scarto"), NS_A002G, "NotificaScarto",
                                          QStringLiteral("4712"));
    scarto.arrivo = scarto.date;
    consegna(scarto);
    // after them, today: a late message of the SDI and a mail of another sender,
    // both dated before the start date
    consegna(bustaNotifica(il(15, 3, 9), QStringLiteral("in ritardo"), MC_A099G, "NotificaMancataConsegna",
                           QStringLiteral("4799")));
    mail::BustaPec ordinaria = busta(il(10, 3, 9), QStringLiteral("posta ordinaria"), {});
    ordinaria.from = QStringLiteral("fornitore@posta.altrove.it");
    consegna(ordinaria);
    consegna(busta(il(1, 2, 9), QStringLiteral("archiviata"), {}), EMESSE);

    useFromMenu<TFSDI_LEGGI_PEC>(forms, RICEVE_NOTIFICHE, [&](TFSDI_LEGGI_PEC& f) {
        elenca(f);
        EXPECT_EQ(righe(f.MESSAGGI),
                  (QStringList{QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 3 messaggi da eleborare 2"),
                               QStringLiteral("NS Notifica di scarto ") + NS_A002G.toUpper(),
                               QStringLiteral("RC Ricevuta di consegna ") + RC_A001G.toUpper()}));
        click(f.BCONF);
        attendiChiusura(f);
        EXPECT_EQ(righe(f.MESSAGGI).size(), 2) << f.MESSAGGI->toPlainText().toStdString();
    });
    EXPECT_EQ(storia("FATTURE_IMM", "1.SDI"), (QStringList{QStringLiteral("--"), QStringLiteral("RC ") + RC_A001G}));
    EXPECT_EQ(storia("FATTURE_IMM", "2.SDI"), (QStringList{QStringLiteral("--"), QStringLiteral("NS ") + NS_A002G}));
}

// A notification recorded before is neither listed nor registered again:
// messages that stayed in the mailbox (its archive made at the first opening)
// read the same day again, the rejection whose invoice's progressive is blank
// now included, are only moved into the archive; a new one beside them is
// registered.
TEST_F(NotificheSdi, ANotificationRecordedBeforeIsNeitherListedNorRegisteredAgain)
{
    consegna(bustaNotifica(il(22, 3, 9), QStringLiteral("consegna"), RC_A001G, "RicevutaConsegna", QStringLiteral("4711")));
    consegna(bustaNotifica(il(23, 3, 11), QStringLiteral("scarto"), NS_A002G, "NotificaScarto", QStringLiteral("4712")));
    using Lettura = LetturaCasella;
    const auto leggi = [&] {
        Lettura l;
        useFromMenu<TFSDI_LEGGI_PEC>(forms, RICEVE_NOTIFICHE, [&](TFSDI_LEGGI_PEC& f) {
            f.DALLADATA->setText(QStringLiteral("20/03/2024"));
            elenca(f);
            l = elaboraSeOfferto(f);
        });
        return l;
    };
    const Lettura prima = leggi();
    ASSERT_EQ(prima.fatte.size(), 2) << prima.fatte.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(prima.fatte[1].startsWith(QStringLiteral("2 SCARTATA "))) << prima.fatte[1].toStdString();
    ASSERT_EQ(documento("FATTURE_IMM", 2).PROGRESSIVO_INVIO.text().trimmed(), QString());

    const Lettura seconda = leggi();
    const auto daSpostare = [](const char* quando, const char* oggetto) {
        return QStringLiteral("Già elaborato, da spostare in ") + EMESSE + QStringLiteral(": messaggio del ")
            + QLatin1String(quando) + QStringLiteral(" \"POSTA CERTIFICATA: ") + QLatin1String(oggetto)
            + QLatin1Char('"');
    };
    EXPECT_EQ(seconda.elenco,
              (QStringList{QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 2 messaggi da eleborare 0"),
                           daSpostare("23 mar 2024 11:00:00", "scarto"), daSpostare("22 mar 2024 09:00:00", "consegna")}));
    EXPECT_EQ(seconda.fatte, QStringList{});

    consegna(bustaNotifica(il(24, 3, 9), QStringLiteral("decorrenza"), QStringLiteral("IT01234567890_A001G_DT_001.xml"),
                           "NotificaDecorrenzaTermini", QStringLiteral("4711")));
    const Lettura terza = leggi();
    EXPECT_EQ(terza.elenco, (QStringList{QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 1 messaggi da eleborare 1"),
                                         QStringLiteral("DT Notifica decorrenza termini IT01234567890_A001G_DT_001.XML")}));
    ASSERT_EQ(terza.fatte.size(), 1);
    EXPECT_TRUE(terza.fatte[0].startsWith(QStringLiteral("1 DT Notifica decorrenza termini fattura n.12")))
        << terza.fatte[0].toStdString();

    EXPECT_EQ(storia("FATTURE_IMM", "1.SDI"),
              (QStringList{QStringLiteral("--"), QStringLiteral("RC ") + RC_A001G,
                           QStringLiteral("DT IT01234567890_A001G_DT_001.xml")}));
    EXPECT_EQ(storia("FATTURE_IMM", "2.SDI"), (QStringList{QStringLiteral("--"), QStringLiteral("NS ") + NS_A002G}));
    // each message moved once
    for (const char* oggetto : {"decorrenza", "scarto", "consegna"})
        EXPECT_EQ(dove(QStringLiteral("POSTA CERTIFICATA: ") + QLatin1String(oggetto)),
                  (QStringList{QStringLiteral("INBOX:T"), EMESSE + QStringLiteral(":")}))
            << oggetto;
}

// A message that comes slowly, over several times the time-out, still moving,
// is listed and registered whole.
TEST_F(NotificheSdi, AMessageThatComesSlowlyIsListedAndRegisteredWhole)
{
    consegna(grande(bustaNotifica(il(23, 3, 11), QStringLiteral("scarto lento"), NS_A002G, "NotificaScarto",
                                  QStringLiteral("4712")),
                    120));
    consegna(bustaNotifica(il(22, 3, 9), QStringLiteral("consegna"), RC_A001G, "RicevutaConsegna", QStringLiteral("4711")));
    consegna(busta(il(1, 2, 9), QStringLiteral("archiviata"), {}), EMESSE);
    LineaDiProva linea(SERVER_IMAP);
    linea.relay.limitRate(100 * 1024);
    useFromMenu<TFSDI_LEGGI_PEC>(forms, RICEVE_NOTIFICHE, [&](TFSDI_LEGGI_PEC& f) {
        elenca(f);
        EXPECT_EQ(righe(f.MESSAGGI),
                  (QStringList{QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 2 messaggi da eleborare 2"),
                               QStringLiteral("RC Ricevuta di consegna ") + RC_A001G.toUpper(),
                               QStringLiteral("NS Notifica di scarto ") + NS_A002G.toUpper()}));
        click(f.BCONF);
        attendiChiusura(f);
        const QStringList fatte = righe(f.MESSAGGI);
        ASSERT_EQ(fatte.size(), 2) << f.MESSAGGI->toPlainText().toStdString();
        EXPECT_TRUE(fatte[1].startsWith(QStringLiteral("2 SCARTATA   NS Notifica di scarto fattura n.13")))
            << fatte[1].toStdString();
    });
    EXPECT_TRUE(messaggi.texts().isEmpty()) << messaggi.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dove(QStringLiteral("scarto lento")), (QStringList{QStringLiteral("INBOX:T"), EMESSE + QStringLiteral(":")}));
}

// A message the server stops giving half-way is a line naming it, and the
// listing goes on with the next; the same in the registration, where the line
// keeps the form open and goes into the log. The message stays where it was.
TEST_F(NotificheSdi, AMessageTheServerStopsGivingIsALineAndThePassesGoOn)
{
    const auto fermo = [](const char* quando, const char* oggetto) {
        return QStringLiteral("ERRORE, messaggio del %1 \"POSTA CERTIFICATA: %2\" non letto, resta nella casella: il server "
                              "non risponde (")
            .arg(QLatin1String(quando), QLatin1String(oggetto));
    };
    consegna(bustaNotifica(il(22, 3, 9), QStringLiteral("consegna"), RC_A001G, "RicevutaConsegna", QStringLiteral("4711")));
    consegna(grande(bustaNotifica(il(23, 3, 11), QStringLiteral("scarto grande"), NS_A002G, "NotificaScarto",
                                  QStringLiteral("4712")),
                    200));
    consegna(bustaNotifica(il(24, 3, 9), QStringLiteral("decorrenza"), QStringLiteral("IT01234567890_A001G_DT_001.xml"),
                           "NotificaDecorrenzaTermini", QStringLiteral("4711")));
    consegna(busta(il(1, 2, 9), QStringLiteral("archiviata"), {}), EMESSE);
    LineaDiProva linea(SERVER_IMAP);

    // the listing's connection stops inside the large message
    linea.relay.silenceAfterServerBytes(120 * 1024);
    useFromMenu<TFSDI_LEGGI_PEC>(forms, RICEVE_NOTIFICHE, [&](TFSDI_LEGGI_PEC& f) {
        elenca(f);
        const QStringList elencate = righe(f.MESSAGGI);
        ASSERT_EQ(elencate.size(), 4) << f.MESSAGGI->toPlainText().toStdString();
        EXPECT_EQ(elencate[0], QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 3 messaggi da eleborare 2"));
        EXPECT_EQ(elencate[1], QStringLiteral("DT Notifica decorrenza termini IT01234567890_A001G_DT_001.XML"));
        EXPECT_TRUE(elencate[2].startsWith(fermo("23 mar 2024 11:00:00", "scarto grande"))) << elencate[2].toStdString();
        EXPECT_EQ(elencate[3], QStringLiteral("RC Ricevuta di consegna ") + RC_A001G.toUpper());
        EXPECT_EQ(f.Label1->text(), QStringLiteral("CONNESSO"));
        click(f.BCONF);
        attendiChiusura(f);
    });
    EXPECT_EQ(dove(QStringLiteral("scarto grande")), QStringList{QStringLiteral("INBOX:")});

    // the registration's connection stops inside it
    linea.relay.silenceAfterServerBytes(-1);
    consegna(bustaNotifica(il(24, 3, 10), QStringLiteral("esito"), NE_A004G, "NotificaEsito", QStringLiteral("4714"),
                           QStringLiteral("  <EsitoCommittente><Esito>EC01</Esito></EsitoCommittente>\r\n")));
    QStringList fatte;
    useFromMenu<TFSDI_LEGGI_PEC>(forms, RICEVE_NOTIFICHE, [&](TFSDI_LEGGI_PEC& f) {
        f.DALLADATA->setText(QStringLiteral("20/03/2024"));
        elenca(f);
        EXPECT_EQ(righe(f.MESSAGGI).value(0),
                  QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 2 messaggi da eleborare 2"));
        linea.relay.silenceOpenConnectionsAfterServerBytes(60 * 1024);
        click(f.BCONF);
        restaAperta(f);
        fatte = righe(f.MESSAGGI);
        ASSERT_EQ(fatte.size(), 2) << f.MESSAGGI->toPlainText().toStdString();
        EXPECT_TRUE(fatte[0].startsWith(fermo("23 mar 2024 11:00:00", "scarto grande"))) << fatte[0].toStdString();
        EXPECT_TRUE(fatte[1].startsWith(QStringLiteral("1 NE Notifica esito cedente / prestatore fattura n.6")))
            << fatte[1].toStdString();
        EXPECT_EQ(f.Label1->text(), QStringLiteral("CONNESSO"));
    });
    EXPECT_TRUE(messaggi.texts().isEmpty()) << messaggi.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dove(QStringLiteral("scarto grande")), QStringList{QStringLiteral("INBOX:")});
    EXPECT_EQ(storia("FATTURE_IMM", "2.SDI"), QStringList{QStringLiteral("--")});
    ASSERT_FALSE(aperti.isEmpty());
    const QByteArray log = readBytes(aperti.last());
    EXPECT_TRUE(log.contains(fatte.value(0).toLatin1())) << log.constData();
}

// A connection lost for good in the middle of a pass is told once, Label1 says
// so, and the pass ends: no line for each message it did not reach, nothing
// taken after it, the form left open.
TEST_F(NotificheSdi, AConnectionLostInAPassIsToldOnceAndSaidByLabel1)
{
    consegna(bustaNotifica(il(22, 3, 9), QStringLiteral("consegna"), RC_A001G, "RicevutaConsegna", QStringLiteral("4711")));
    consegna(grande(bustaNotifica(il(23, 3, 11), QStringLiteral("scarto grande"), NS_A002G, "NotificaScarto",
                                  QStringLiteral("4712")),
                    200));
    consegna(busta(il(1, 2, 9), QStringLiteral("archiviata"), {}), EMESSE);
    const struct {
        const char* nome;
        bool inElenco;
        std::function<void(TcpRelay&)> perdi; // when the line goes
        const char* causa;
    } casi[] = {
        {"the line goes silent inside a message of the listing", true,
         [](TcpRelay& r) {
             r.silenceAfterServerBytes(120 * 1024);
             r.silenceAtClientTurn(1);
         },
         "ERRORE: il server non risponde ("},
        {"the line stops inside a message of the registration, the server refuses a new one", false,
         [](TcpRelay& r) {
             r.silenceOpenConnectionsAfterServerBytes(2 * 1024);
             r.refuseNewConnections();
         },
         "ERRORE: connessione rifiutata dal server ("},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        LineaDiProva linea(SERVER_IMAP);
        const qsizetype avvisiPrima = messaggi.texts().size();
        messaggi.answer(ui::Button::Ok);
        useFromMenu<TFSDI_LEGGI_PEC>(forms, RICEVE_NOTIFICHE, [&](TFSDI_LEGGI_PEC& f) {
            if (caso.inElenco)
                caso.perdi(linea.relay);
            elenca(f);
            if (!caso.inElenco) {
                EXPECT_TRUE(f.BCONF->isEnabled());
                caso.perdi(linea.relay);
                click(f.BCONF);
            }
            EXPECT_EQ(f.Label1->text(), QStringLiteral("CONNESSIONE PERSA"));
            EXPECT_EQ(righe(f.MESSAGGI).filter(QStringLiteral("messaggio")), QStringList{})
                << f.MESSAGGI->toPlainText().toStdString();
            EXPECT_TRUE(f.isVisible() && !f.CHIUSURA->isActive());
        });
        const QStringList avvisi = messaggi.texts().mid(avvisiPrima);
        ASSERT_EQ(avvisi.size(), 1) << avvisi.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(avvisi[0].startsWith(QLatin1String(caso.causa))) << avvisi[0].toStdString();
        EXPECT_EQ(storia("FATTURE_IMM", "1.SDI"), QStringList{QStringLiteral("--")});
        EXPECT_DOUBLE_EQ(dati::DATA_PROPOSTA_SDI(dati::DataSdi::NOTIFICHE), giorno(20, 3));
    }
}

// ------------------------------------------------------------ supplier invoices

QByteArray fatturaDiProva()
{
    QFile f(QStringLiteral(TORVENAL_ESEMPI_FATTURAPA) + QStringLiteral("/IT01234567890_FPR01.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QByteArray metadati(const QString& fattura)
{
    return notifica("MetadatiInvioFile", fattura, QStringLiteral("5500"),
                    QStringLiteral("  <CodiceDestinatario>0000000</CodiceDestinatario>\r\n"));
}

const QString FATTURA = QStringLiteral("IT09876543210_00001.xml");
const QString METADATI = QStringLiteral("IT09876543210_00001_MT_001.xml");
const QString FIRMATA = QStringLiteral("IT09876543210_00002.xml.p7m");

class FattureFornitori : public CasellaSdi {
protected:
    static QString scaricate(const QString& nome)
    {
        return joinPath(joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD")), nome);
    }
    static QString daRegistrare(const QString& nome)
    {
        return joinPath(joinPath(CARTELLA_BASE, QStringLiteral("SDI_DA_REGISTRARE")), nome);
    }
    static QString registrate(const QString& nome)
    {
        return joinPath(joinPath(CARTELLA_BASE, QStringLiteral("SDI_REGISTRATE")), nome);
    }
    void elenca(TFSDI_FORNITORI& f)
    {
        EXPECT_EQ(f.Label1->text(), QStringLiteral("CONNESSO"));
        f.ALLADATA->setText(QStringLiteral("25/03/2024"));
        scegliCasella(f, QStringLiteral("INBOX"));
    }

    // One reading of the mailbox from the menu, as the user reads it again:
    // the period from 20/03/2024 listed, then downloaded when the form offers it.
    struct Lettura {
        QStringList elenco;
        std::size_t accodati = 0;
        QStringList scaricate;
    };
    Lettura leggi()
    {
        Lettura l;
        useFromMenu<TFSDI_FORNITORI>(forms, SCARICA_FORNITORI, [&](TFSDI_FORNITORI& f) {
            f.DALLADATA->setText(QStringLiteral("20/03/2024"));
            elenca(f);
            l.elenco = righe(f.MESSAGGI);
            l.accodati = uidElencati().size();
            if (f.BCONF->isEnabled()) {
                click(f.BCONF);
                attendiChiusura(f);
                l.scaricate = righe(f.MESSAGGI);
            }
        });
        return l;
    }
};

TEST_F(FattureFornitori, DownloadedIntoTheirFoldersAndEachMessageMovedOnce)
{
    // an invoice and its metadata in a message whose text comes last, and one
    // whose text comes first
    mail::BustaPec prima = busta(il(22, 3, 9), QStringLiteral("fattura e metadati"),
                                 {allegato(FATTURA, fatturaDiProva()), allegato(METADATI, metadati(FATTURA))});
    prima.testoPrima = false;
    mail::consegna(casella, prima);
    mail::consegna(casella, busta(il(23, 3, 9), QStringLiteral("firmata"), {allegato(FIRMATA, "0\x82" "firmata")}));
    // a notification is never taken here
    mail::consegna(casella, busta(il(24, 3, 9), QStringLiteral("notifica"),
                                  {allegato(QStringLiteral("IT01234567890_A001G_NS_001.xml"), "<x/>")}));
    mail::consegna(casella, busta(il(1, 2, 9), QStringLiteral("archiviata"), {}), RICEVUTE);

    useFromMenu<TFSDI_FORNITORI>(forms, SCARICA_FORNITORI, [&](TFSDI_FORNITORI& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Scarica le fatture dei fornitori"));
        EXPECT_EQ(f.BCONF->text(), QStringLiteral("Scarica le fatture fornitori ricevute"));
        elenca(f);
        const QStringList elencate = righe(f.MESSAGGI);
        ASSERT_EQ(elencate.size(), 4);
        EXPECT_EQ(elencate[0], QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 3 messaggi da scaricare 3"));
        EXPECT_EQ(elencate[1], FIRMATA.toUpper() + QLatin1Char(' '));
        EXPECT_TRUE(elencate[2].startsWith(FATTURA.toUpper() + QStringLiteral(" €")));
        EXPECT_EQ(elencate[3], METADATI.toUpper() + QStringLiteral("  Id. Sdi 5500"));
        // one record a message
        EXPECT_EQ(uidElencati().size(), 2u);

        click(f.BCONF);
        attendiChiusura(f);
        EXPECT_EQ(righe(f.MESSAGGI),
                  (QStringList{QStringLiteral("1 SCARICATA ") + FIRMATA + QLatin1Char(' '),
                               QStringLiteral("2 SCARICATA ") + FATTURA + QLatin1Char(' ')
                                   + RIEPILOGO_ALLEGATO_SDI(fatturaDiProva())}));
    });

    EXPECT_EQ(readBytes(scaricate(FATTURA)), fatturaDiProva());
    EXPECT_EQ(readBytes(daRegistrare(FATTURA)), fatturaDiProva());
    EXPECT_EQ(readBytes(daRegistrare(FIRMATA)), QByteArray("0\x82" "firmata"));
    EXPECT_EQ(readBytes(scaricate(METADATI)), metadati(FATTURA));
    EXPECT_FALSE(QFile::exists(daRegistrare(METADATI)));
    EXPECT_TRUE(readBytes(scaricate(QStringLiteral("IT09876543210_00001_DR_001.xml")))
                    .contains("</types:MetadatiInvioFile><DATA_RICEZIONE>22/03/2024</DATA_RICEZIONE>"))
        << readBytes(scaricate(QStringLiteral("IT09876543210_00001_DR_001.xml"))).constData();
    EXPECT_DOUBLE_EQ(dati::DATA_PROPOSTA_SDI(dati::DataSdi::FORNITORI), giornoEOra(il(23, 3, 9)));

    EXPECT_EQ(dove(QStringLiteral("fattura e metadati")), (QStringList{QStringLiteral("INBOX:T"), RICEVUTE + QStringLiteral(":")}));
    EXPECT_EQ(dove(QStringLiteral("firmata")), (QStringList{QStringLiteral("INBOX:T"), RICEVUTE + QStringLiteral(":")}));
    EXPECT_EQ(dove(QStringLiteral("notifica")), QStringList{QStringLiteral("INBOX:")});
}

// A part that cannot be saved is a line: its message stays where it was, and
// the download goes on with the next message; the form stays open on the line.
TEST_F(FattureFornitori, APartThatCannotBeSavedLeavesTheMessageWhereItWasWhileTheDownloadGoesOn)
{
    mail::consegna(casella, busta(il(22, 3, 9), QStringLiteral("fattura e metadati"),
                                  {allegato(FATTURA, fatturaDiProva()), allegato(METADATI, metadati(FATTURA))}));
    mail::consegna(casella, busta(il(21, 3, 9), QStringLiteral("firmata"), {allegato(FIRMATA, "0\x82" "firmata")}));
    mail::consegna(casella, busta(il(1, 2, 9), QStringLiteral("archiviata"), {}), RICEVUTE);
    // a folder where the metadata file goes: its saving fails
    QDir().mkpath(scaricate(METADATI));
    useFromMenu<TFSDI_FORNITORI>(forms, SCARICA_FORNITORI, [&](TFSDI_FORNITORI& f) {
        elenca(f);
        click(f.BCONF);
        restaAperta(f);
        const QStringList fatte = righe(f.MESSAGGI);
        // the last delivered first
        ASSERT_EQ(fatte.size(), 3) << f.MESSAGGI->toPlainText().toStdString();
        EXPECT_EQ(fatte[0], QStringLiteral("1 SCARICATA ") + FIRMATA + QLatin1Char(' '));
        EXPECT_TRUE(fatte[1].startsWith(QStringLiteral("2 SCARICATA ") + FATTURA)) << fatte[1].toStdString();
        EXPECT_EQ(fatte[2], QStringLiteral("ERRORE, messaggio del 22 mar 2024 09:00:00 \"POSTA CERTIFICATA: fattura e "
                                           "metadati\" non elaborato, resta nella casella: al posto del file c'è una "
                                           "cartella (")
                                + scaricate(METADATI) + QLatin1Char(')'));
    });
    EXPECT_TRUE(messaggi.texts().isEmpty()) << messaggi.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(readBytes(daRegistrare(FATTURA)), fatturaDiProva());
    EXPECT_EQ(readBytes(daRegistrare(FIRMATA)), QByteArray("0\x82" "firmata"));
    // the next start: the newest message taken whole
    EXPECT_DOUBLE_EQ(dati::DATA_PROPOSTA_SDI(dati::DataSdi::FORNITORI), giornoEOra(il(21, 3, 9)));
    EXPECT_EQ(dove(QStringLiteral("fattura e metadati")), QStringList{QStringLiteral("INBOX:")});
    EXPECT_EQ(dove(QStringLiteral("firmata")), (QStringList{QStringLiteral("INBOX:T"), RICEVUTE + QStringLiteral(":")}));
}

// A message moved before (only flagged deleted) is not read again; an invoice
// registered since (moved to SDI_REGISTRATE), or waiting, is neither offered nor
// downloaded again, whether it comes under its name in another case or under
// another name with its SDI identifier; a new invoice beside it is.
TEST_F(FattureFornitori, AnInvoiceReceivedAlreadyIsNeitherOfferedNorDownloadedAgain)
{
    mail::consegna(casella, busta(il(22, 3, 9), QStringLiteral("prima volta"),
                                  {allegato(FATTURA, fatturaDiProva()), allegato(METADATI, metadati(FATTURA))}));
    mail::consegna(casella, busta(il(1, 2, 9), QStringLiteral("archiviata"), {}), RICEVUTE);
    ASSERT_EQ(leggi().scaricate.filter(QStringLiteral("SCARICATA")).size(), 1);
    ASSERT_TRUE(QDir().mkpath(registrate(QString())));
    ASSERT_TRUE(QFile::rename(daRegistrare(FATTURA), registrate(FATTURA)));

    // the same SDI identifier (5500) under another name
    const QString altroNome = QStringLiteral("IT09876543210_00007.xml");
    mail::consegna(casella, busta(il(23, 3, 9), QStringLiteral("stesso identificativo"),
                                  {allegato(altroNome, fatturaDiProva()),
                                   allegato(QStringLiteral("IT09876543210_00007_MT_001.xml"), metadati(altroNome))}));
    mail::consegna(casella, busta(il(24, 3, 9), QStringLiteral("nuova e vecchia"),
                                  {allegato(FIRMATA, "0\x82" "firmata"),
                                   allegato(QStringLiteral("it09876543210_00001.XML"), fatturaDiProva())}));

    const auto giaRicevuta = [](const char* nome) {
        return QLatin1String(nome) + QStringLiteral(" GIÀ RICEVUTA, non scaricata di nuovo");
    };
    for (int volta = 1; volta <= 3; ++volta) {
        SCOPED_TRACE(volta);
        const Lettura l = leggi();
        // newest first: the new and the old invoice (moved after the first
        // reading), the other name (never taken: read each time)
        const QStringList elenco =
            volta == 1 ? QStringList{QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 2 messaggi da scaricare 1"),
                                     FIRMATA.toUpper() + QLatin1Char(' '), giaRicevuta("IT09876543210_00001.XML"),
                                     giaRicevuta("IT09876543210_00007.XML")}
                       : QStringList{QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 1 messaggi da scaricare 0"),
                                     giaRicevuta("IT09876543210_00007.XML")};
        EXPECT_EQ(l.elenco, elenco);
        EXPECT_EQ(l.accodati, volta == 1 ? 1u : 0u);
        if (volta == 1)
            EXPECT_EQ(l.scaricate, (QStringList{QStringLiteral("1 SCARICATA ") + FIRMATA + QLatin1Char(' '),
                                                giaRicevuta("it09876543210_00001.XML")}));
        else
            EXPECT_EQ(l.scaricate, QStringList{});
        EXPECT_EQ(QDir(daRegistrare(QString())).entryList(QDir::Files), QStringList{FIRMATA});
        EXPECT_EQ(QDir(registrate(QString())).entryList(QDir::Files), QStringList{FATTURA});
    }
    EXPECT_EQ(readBytes(registrate(FATTURA)), fatturaDiProva());
    // the messages taken were moved once; the one never taken stays
    const QStringList spostato{QStringLiteral("INBOX:T"), RICEVUTE + QStringLiteral(":")};
    EXPECT_EQ(dove(QStringLiteral("prima volta")), spostato);
    EXPECT_EQ(dove(QStringLiteral("nuova e vecchia")), spostato);
    EXPECT_EQ(dove(QStringLiteral("stesso identificativo")), QStringList{QStringLiteral("INBOX:")});
}

// ------------------------------------------------------- bad and hostile input

TEST_F(FattureFornitori, HostileNamesAndEnvelopesAreToldAndNothingIsWrittenOutsideTheFolders)
{
    // a name longer than the file system takes too
    const QString lungo = QStringLiteral("IT09876543210_") + QString(280, QLatin1Char('G')) + QStringLiteral(".xml");
    mail::consegna(casella, busta(il(21, 3, 9), QStringLiteral("nomi ostili"),
                                  {allegato(QStringLiteral("../../DATI_GEN/TIMBRO.DAT"), "x"),
                                   allegato(QStringLiteral("/etc/x"), "x"),
                                   allegato(QStringLiteral("a\\..\\b.xml"), "x"),
                                   allegato(lungo, fatturaDiProva()),
                                   allegato(FATTURA, fatturaDiProva())}));
    mail::BustaPec senzaEml = busta(il(22, 3, 9), QStringLiteral("senza eml"), {allegato(FATTURA, "x")});
    senzaEml.nomeEml.clear();
    mail::consegna(casella, senzaEml);
    mail::consegnaGrezzo(casella, "From: " + SDI.toUtf8() + "\r\nDate: Sat, 23 Mar 2024 09:00:00 +0100\r\n"
                                  "Content-Type: multipart/mixed; boundary=\"x\r\n\r\n--x\r\nContent-Type: message/rfc822;"
                                  " name=\"postacert.eml\"\r\nContent-Transfer-Encoding: base64\r\n\r\n!!!\r\n");
    // a name holding NUL, as RFC 2231 lets a sender write it
    mail::consegnaGrezzo(casella, "From: " + SDI.toUtf8() + "\r\nDate: Sun, 24 Mar 2024 09:00:00 +0100\r\n"
                                  "Subject: nul\r\nContent-Type: multipart/mixed; boundary=\"e\"\r\n\r\n"
                                  "--e\r\nContent-Type: message/rfc822\r\n"
                                  "Content-Disposition: attachment; filename=\"postacert.eml\"\r\n\r\n"
                                  "Subject: nul\r\nContent-Type: multipart/mixed; boundary=\"i\"\r\n\r\n"
                                  "--i\r\nContent-Type: application/xml\r\n"
                                  "Content-Disposition: attachment; filename*=utf-8''IT0_%00.xml\r\n\r\n<x/>\r\n"
                                  "--i--\r\n\r\n--e--\r\n");
    std::map<QString, QByteArray> prima;
    useFromMenu<TFSDI_FORNITORI>(forms, SCARICA_FORNITORI, [&](TFSDI_FORNITORI& f) {
        elenca(f);
        const QStringList elencate = righe(f.MESSAGGI);
        EXPECT_TRUE(elencate.contains(QStringLiteral("Messaggio senza allegato .EML, ignorato: POSTA CERTIFICATA: senza eml")))
            << f.MESSAGGI->toPlainText().toStdString();
        for (const QString& nome : {QStringLiteral("../../DATI_GEN/TIMBRO.DAT"), QStringLiteral("/etc/x"),
                                    QStringLiteral("a\\..\\b.xml"), QStringLiteral("IT0_?.xml"), lungo})
            EXPECT_TRUE(elencate.contains(QStringLiteral("Allegato con nome non valido, ignorato: ") + nome))
                << nome.toStdString() << "\n" << f.MESSAGGI->toPlainText().toStdString();
        prima = dataFiles(dati.path());
        click(f.BCONF);
        restaAperta(f);
        EXPECT_EQ(righe(f.MESSAGGI).filter(QStringLiteral("SCARICATA")).size(), 1);
    });

    // only the good invoice was written, and only into its two folders; the
    // start date moved on
    auto dopo = dataFiles(dati.path());
    for (const QString& nome : {scaricate(FATTURA), daRegistrare(FATTURA)})
        EXPECT_EQ(dopo.erase(nome), 1u) << nome.toStdString();
    const QString date = joinPath(CARTELLA_DATI_GEN, QStringLiteral("DATE.SDI"));
    dopo[date] = prima[date];
    EXPECT_EQ(cambiati(prima, dopo), QStringList{});
}

TEST_F(FattureFornitori, AnEmptySenderFilterMatchesNoMessage)
{
    mail::consegna(casella, busta(il(22, 3, 9), QStringLiteral("fattura"), {allegato(FATTURA, fatturaDiProva())}));
    useFromMenu<TFSDI_FORNITORI>(forms, SCARICA_FORNITORI, [&](TFSDI_FORNITORI& f) {
        EXPECT_EQ(f.MITTENTE->text(), dati::MITTENTE_SDI);
        f.MITTENTE->clear();
        elenca(f);
        EXPECT_EQ(righe(f.MESSAGGI),
                  QStringList{QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 1 messaggi da scaricare 0")});
        EXPECT_FALSE(f.BCONF->isEnabled());
    });
    // the filter kept is the last one given
    EXPECT_EQ(dati::FILTRO_MITTENTE_SDI(), dati::MITTENTE_SDI);
}

// The two readers share the connection: a wrong password told in Italian, the
// connection said failed, no mailbox offered.
TEST_F(CasellaSdi, AWrongPasswordIsToldAndOffersNoMailbox)
{
    account(casella.user, QStringLiteral("sbagliata"));
    messaggi.answerTimes(2, ui::Button::Ok);
    useFromMenu<TFSDI_LEGGI_PEC>(forms, RICEVE_NOTIFICHE, [&](TFSDI_LEGGI_PEC& f) {
        EXPECT_EQ(f.CASELLA->count(), 0);
        EXPECT_FALSE(f.BCONF->isEnabled());
        EXPECT_EQ(f.Label1->text(), QStringLiteral("CONNESSIONE NON RIUSCITA"));
    });
    useFromMenu<TFSDI_FORNITORI>(forms, SCARICA_FORNITORI, [&](TFSDI_FORNITORI& f) {
        EXPECT_EQ(f.CASELLA->count(), 0);
        EXPECT_EQ(f.Label1->text(), QStringLiteral("CONNESSIONE NON RIUSCITA"));
    });
    ASSERT_EQ(messaggi.texts().size(), 2);
    for (const QString& testo : messaggi.texts()) {
        EXPECT_TRUE(testo.startsWith(QStringLiteral("ERRORE: accesso rifiutato dal server: controllare l'indirizzo e "
                                                    "la password (")))
            << testo.toStdString();
        for (const QChar c : testo)
            EXPECT_GT(c.unicode(), 13);
    }
}

TEST_F(CasellaSdi, WithoutAnAccountTheAccountFormOpensInsteadOfAConnection)
{
    QFile::remove(joinPath(CARTELLA_DATI_GEN, QStringLiteral("ACCOUNT_PEC.DAT")));
    int formAccount = 0;
    REGISTRA_FORM(QStringLiteral("FACCOUNT_PEC"), [&] { ++formAccount; });
    useFromMenu<TFSDI_FORNITORI>(forms, SCARICA_FORNITORI, [&](TFSDI_FORNITORI& f) {
        EXPECT_EQ(f.CASELLA->count(), 0);
        EXPECT_EQ(f.Label1->text(), QStringLiteral("Connessione in corso"));
    });
    REGISTRA_FORMS_EINVOICE();
    EXPECT_EQ(formAccount, 1);
}

// ------------------------------------------------------------- without a server

TEST(KitCasellaSdi, TheLogWritesTheDateWithTheItalianMonth)
{
    const struct {
        QDateTime quando;
        const char* atteso;
    } casi[] = {
        {il(3, 1, 0), "03 gen 2024 00:00:00"},
        {il(25, 3, 23, 5), "25 mar 2024 23:05:00"},
        {QDateTime(QDate(2024, 12, 31), QTime(9, 8, 7)), "31 dic 2024 09:08:07"},
        {QDateTime(QDate(2024, 5, 1), QTime(14, 30, 59)), "01 mag 2024 14:30:59"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(DATA_LOG_SDI(giornoEOra(caso.quando)), QLatin1String(caso.atteso)) << caso.atteso;
}

TEST(KitCasellaSdi, TheDownloadTakesFilesNamedXmlThatAreNoNotification)
{
    const struct {
        const char* nome;
        bool preso;
    } casi[] = {
        {"IT09876543210_00001.xml", true},          {"IT09876543210_00001.XML.P7M", true},
        {"IT09876543210_00001_MT_001.xml", true},   {"IT09876543210_00001_NS_001.xml", false},
        {"it09876543210_00001_rc_001.xml", false},  {"IT09876543210_00001_AT_001.xml", false},
        {"IT09876543210_00001.pdf", false},         {"daticert.txt", false},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(FILE_FORNITORE_SDI(QString::fromLatin1(caso.nome)), caso.preso) << caso.nome;
}

TEST(KitCasellaSdi, TheSdiMessageIsReadFromItsEnvelopeInMemory)
{
    const QByteArray interno = "From: sdi01@pec.fatturapa.it\r\nSubject: Notifica\r\n"
                               "Content-Type: multipart/mixed; boundary=\"i\"\r\n\r\n"
                               "--i\r\nContent-Type: text/plain\r\n\r\nTesto\r\n"
                               "--i\r\nContent-Type: application/xml\r\n"
                               "Content-Disposition: attachment; filename=\"../../DATI_GEN/TIMBRO.DAT\"\r\n\r\n<x/>\r\n"
                               "--i\r\nContent-Type: application/xml\r\n"
                               "Content-Disposition: attachment; filename=\"IT01234567890_A001G_RC_001.xml\"\r\n\r\n<y/>\r\n"
                               "--i--\r\n";
    const QByteArray busta = "From: posta-certificata@pec.fatturapa.it\r\nSubject: POSTA CERTIFICATA: Notifica\r\n"
                             "Content-Type: multipart/mixed; boundary=\"e\"\r\n\r\n"
                             "--e\r\nContent-Type: text/plain\r\n\r\nBusta\r\n"
                             "--e\r\nContent-Type: application/xml\r\n"
                             "Content-Disposition: attachment; filename=\"daticert.xml\"\r\n\r\n<d/>\r\n"
                             "--e\r\nContent-Type: message/rfc822; name=\"postacert.eml\"\r\n"
                             "Content-Disposition: attachment; filename=\"postacert.eml\"\r\n\r\n"
                             + interno + "\r\n--e--\r\n";
    // the system's temporary folder is the test's own, which nothing else writes into
    const QTemporaryDir propria;
    const std::optional<QByteArray> tmpdir =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", QFile::encodeName(propria.path()));
    const QString temp = QDir::tempPath();
    const QStringList primaTemp = QDir(temp).entryList(QDir::Files);
    QStringList scartati;
    const QList<net::MailPart> parti = PARTI_MESSAGGIO_SDI(net::MailMessage::parse(busta), scartati);
    const QStringList dopoTemp = QDir(temp).entryList(QDir::Files);
    if (tmpdir)
        qputenv("TMPDIR", *tmpdir);
    else
        qunsetenv("TMPDIR");
    ASSERT_EQ(parti.size(), 2);
    EXPECT_FALSE(parti[0].attachment);
    EXPECT_EQ(parti[1].fileName, QStringLiteral("IT01234567890_A001G_RC_001.xml"));
    EXPECT_EQ(scartati, QStringList{QStringLiteral("Allegato con nome non valido, ignorato: ../../DATI_GEN/TIMBRO.DAT")});
    EXPECT_EQ(dopoTemp, primaTemp);
}

} // namespace test_casella_sdi
