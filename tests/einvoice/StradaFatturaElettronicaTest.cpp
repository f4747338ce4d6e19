// The road of an issued e-invoice walked as the office walks it, from a data
// folder that holds only the company, its settings and two customers: the
// transmitter and the certified-mail account set in their forms, the invoices
// entered in the immediate invoice's editor. On the company's own certified
// mail: a business's invoice (FPR12) and a public administration's (FPA12,
// signed in the signing wait) sent by the sending driver through the fixture's
// SMTP server, and a third whose sending ends uncertain (the server drops the
// line after the data); then the SDI's notifications of both flows read from
// the fixture's IMAP server in three passes of one day, among them the discard
// of a second copy for its duplicate name, a large message on a slow line and
// an older mail of another sender that came last. Through an intermediary: an
// invoice generated at its confirmation, rejected, corrected, the program
// started again, generated anew. Every message box on the way speaks Italian.

#include "tests/einvoice/CasellaSdiProva.h"
#include "tests/einvoice/FirmaDiProva.h"
#include "tests/einvoice/InvioFattureProva.h"
#include "tests/einvoice/MessaggiSdiProva.h"
#include "tests/einvoice/SchemaFatturaPa.h"

#include "einvoice/UACCOUNT_PEC.h"
#include "einvoice/UFORMS_EINVOICE.h"
#include "einvoice/USDI_ATTESA_FIRMA.h"
#include "einvoice/USDI_CREAXML.h"
#include "einvoice/USDI_INVIA_PEC.h"
#include "einvoice/USDI_LEGGI_PEC.h"
#include "einvoice/USDI_LEGGI_TERZI.h"
#include "einvoice/UTRASMITTENTE.h"
#include "sales/UFAT_IMMEDIATA.h"
#include "sales/UFAT_SCEGLI.h"
#include "sales/UFORMS_SALES.h"

#include "core/UAZIONI.h"
#include "core/UGESTORI_AZIONI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/net/ImapClient.h"
#include "platform/net/SmtpClient.h"
#include "platform/shell/Shell.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Choosers.h"
#include "tests/support/DocumentEditor.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MailServers.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

// Texts shown as texts when a comparison fails.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& testo, std::ostream* os)
{
    *os << '"' << testo.toStdString() << '"';
}
QT_END_NAMESPACE

namespace test_strada_fattura_elettronica {

using files::joinPath;
using namespace std::chrono_literals;
using namespace test_casella_sdi_prova;
using namespace test_messaggi_sdi;

constexpr int FATTURA_IMMEDIATA = 159;      // "Fatture Immediate > Fattura Immediata per acconti/servizi/altro"
constexpr int MODIFICA_IMMEDIATA = 160;     // "Fatture Immediate > Modifica fattura immediata"
constexpr int ACCOUNT_PEC_BIRRIFICIO = 310; // "Configura > Account PEC birrificio"
constexpr int RICEVE_NOTIFICHE = 314;       // "Invia Fatture > Riceve Notifiche da Sdi"
constexpr int DATI_DEL_TRASMITTENTE = 317;  // "Configura > Dati del Trasmittente"
constexpr int LEGGI_TERZI = 338;            // "Sdi di Terzi > Registra le notifiche delle fatture clienti"
using test_invio_fatture::CREA_FIRMA_INVIA;
using test_invio_fatture::CREA_PER_TERZI;

constexpr std::int32_t BAR_ROSSI = 7;      // a business
constexpr std::int32_t COMUNE_DI_ALBA = 9; // a public administration

// names the fixture's certificate holds
const QString SERVER_PEC = QStringLiteral("smtps.pec.prova.it");
const QString SERVER_IMAP = QStringLiteral("imaps.pec.prova.it");
const QString ARCHIVIO = QStringLiteral("INBOX.Fatture_emesse");

QDate oggi()
{
    return QDate::currentDate();
}
QString giorno(const QDate& data = oggi())
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}
double giornoContato(const QDate& data = oggi())
{
    return files::dayCountFromDate(data);
}
QDateTime alle(int ora, int minuto = 0)
{
    return QDateTime(oggi(), QTime(ora, minuto));
}

// The progressive of the n-th file of this year, and its file as the company names it.
QString progressivo(int n)
{
    return QStringLiteral("A%1").arg(n, 3, 10, QLatin1Char('0')) + QChar(oggi().year() - 1953);
}
QString fileFattura(int n)
{
    return QStringLiteral("IT01234567897_") + progressivo(n) + QStringLiteral(".XML");
}
QString elettroniche()
{
    return joinPath(CARTELLA_BASE, QStringLiteral("_ELETTRONICHE"));
}
QString scambio()
{
    return joinPath(CARTELLA_BASE, QStringLiteral("SCAMBIO"));
}
QString cartellaImmediate()
{
    return joinPath(joinPath(CARTELLA_BASE, QString::number(oggi().year())), QStringLiteral("FATTURE_IMM"));
}

std::vector<REC_DOCUMENTO> registroImmediate()
{
    return files::readRecords<REC_DOCUMENTO>(joinPath(cartellaImmediate(), QStringLiteral("REGISTRO.DAT")));
}
REC_DOCUMENTO fattura(std::int32_t numero)
{
    for (const REC_DOCUMENTO& d : registroImmediate()) {
        if (d.NUMERO == numero)
            return d;
    }
    ADD_FAILURE() << "no invoice " << numero;
    return {};
}
std::vector<REC_STATO_SDI> vociStoria(std::int32_t numero)
{
    const QString file = joinPath(cartellaImmediate(), QString::number(fattura(numero).ID) + QStringLiteral(".SDI"));
    return files::fileExists(file) ? files::readRecords<REC_STATO_SDI>(file) : std::vector<REC_STATO_SDI>{};
}
// The history of the invoice, an entry a line: its code and the file it names.
QStringList storia(std::int32_t numero)
{
    QStringList voci;
    for (const REC_STATO_SDI& v : vociStoria(numero))
        voci << (v.CODICE_NOTIFICA.text() + QLatin1Char(' ') + v.NOME_FILE.text().trimmed());
    return voci;
}
QString identificativoSdi(std::int32_t numero)
{
    const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(
        joinPath(cartellaImmediate(), QString::number(fattura(numero).ID) + QStringLiteral(".DGD")));
    return generali.empty() ? QString() : generali[0].IDENTIFICATIVO_SDI.text().trimmed();
}

// Lines as one text, to compare and to show.
std::string testo(const QStringList& righe)
{
    return righe.join(QStringLiteral(" | ")).toStdString();
}

// ------------------------------------------------------------ what the user sees

// Words of the libraries' English texts (curl's, OpenSSL's, the system's) that
// no Italian message holds.
const QStringList PAROLE_INGLESI = {
    QStringLiteral("the"),       QStringLiteral("of"),        QStringLiteral("and"),       QStringLiteral("to"),
    QStringLiteral("from"),      QStringLiteral("with"),      QStringLiteral("for"),       QStringLiteral("is"),
    QStringLiteral("was"),       QStringLiteral("not"),       QStringLiteral("failed"),    QStringLiteral("failure"),
    QStringLiteral("error"),     QStringLiteral("connection"), QStringLiteral("refused"),  QStringLiteral("timed"),
    QStringLiteral("timeout"),   QStringLiteral("could"),     QStringLiteral("couldn't"),  QStringLiteral("unable"),
    QStringLiteral("invalid"),   QStringLiteral("received"),  QStringLiteral("receiving"), QStringLiteral("sending"),
    QStringLiteral("peer"),      QStringLiteral("resolve"),   QStringLiteral("returned"),  QStringLiteral("nothing"),
    QStringLiteral("operation"), QStringLiteral("denied"),    QStringLiteral("unknown"),   QStringLiteral("while"),
    QStringLiteral("closed"),    QStringLiteral("certificate"), QStringLiteral("response"), QStringLiteral("empty"),
};

// The English words of a message outside its parentheses, where the library's
// own text may stand.
QStringList paroleInglesi(const QString& messaggio)
{
    QString fuori;
    int livello = 0;
    for (const QChar c : messaggio) {
        if (c == QLatin1Char('('))
            ++livello;
        else if (c == QLatin1Char(')'))
            livello = std::max(0, livello - 1);
        else if (livello == 0)
            fuori += c;
    }
    static const QRegularExpression separatori(QStringLiteral("[^\\p{L}']+"));
    QStringList trovate;
    for (const QString& parola : fuori.split(separatori, Qt::SkipEmptyParts)) {
        if (PAROLE_INGLESI.contains(parola.toLower()))
            trovate << parola;
    }
    return trovate;
}

void tuttiInItaliano(const QStringList& messaggi)
{
    for (const QString& m : messaggi)
        EXPECT_EQ(testo(paroleInglesi(m)), "") << m.toStdString();
}

TEST(StradaFatturaElettronicaItaliano, EnglishWordsAreFoundOutsideParenthesesOnly)
{
    const struct {
        const char* messaggio;
        QStringList inglesi;
    } casi[] = {
        {"ERRORE: il server ha chiuso la connessione (Failure when receiving data from the peer)", {}},
        {"ERRORE: Failure when receiving data from the peer",
         {QStringLiteral("Failure"), QStringLiteral("receiving"), QStringLiteral("from"), QStringLiteral("the"),
          QStringLiteral("peer")}},
        {"l'esito dell'invio è incerto: attendi la ricevuta di accettazione della PEC", {}},
        {"Connection refused (((nested) still inside) the)", {QStringLiteral("Connection"), QStringLiteral("refused")}},
        {"XML generati: 3 -- Fatture inviate: 3", {}},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(paroleInglesi(QString::fromUtf8(caso.messaggio)), caso.inglesi) << caso.messaggio;
}

// --------------------------------------------------------------------- the road

// The form closes by itself once its work is done.
bool chiusa(QWidget& f)
{
    return QTest::qWaitFor([&] { return !f.isVisible(); }, 5000);
}

class StradaFatturaElettronica : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_SALES();
        REGISTRA_FORMS_EINVOICE();
        writeRecordFiles(fixturePath(QStringLiteral("strada_fattura_elettronica.txt")), CARTELLA_BASE);
        MODO_STAMPA = QLatin1Char(' ');
        messaggi.allowUnscripted();
        m_attesaFirma = IMPOSTA_INTERVALLO_ATTESA_FIRMA(10ms);
        m_pausa = IMPOSTA_PAUSA_CHIUSURA_CASELLA(1ms);
        m_apertura = shell::setOpenHook([this](const QString& file) {
            aperti << file;
            return true;
        });
    }
    void TearDown() override
    {
        // every box shown on the way, whatever the test checked of them
        tuttiInItaliano(messaggi.texts());
        ui::destroyForms();
        IMPOSTA_INTERVALLO_ATTESA_FIRMA(m_attesaFirma);
        IMPOSTA_PAUSA_CHIUSURA_CASELLA(m_pausa);
        shell::setOpenHook(m_apertura);
        net::SmtpClient::clearTestRoutes();
        net::ImapClient::clearTestRoutes();
    }

    // "Configura > Dati del Trasmittente": the company's data proposed; "In
    // proprio" confirmed, or "Da terzi" with the intermediary's identifier and
    // its exchange folder typed.
    void trasmittente(int modo, const QString& cartella = {})
    {
        useFromMenu<TFTRASMITTENTE>(forms, DATI_DEL_TRASMITTENTE, [&](TFTRASMITTENTE& f) {
            EXPECT_EQ(f.pariva->text(), QStringLiteral("01234567897"));
            chooseOption(*f.CHIRIF, modo);
            if (modo == MODO_TRASMISSIONE::DA_TERZI) {
                retypeText(f.IDPIVA, QStringLiteral("IT"));
                retypeText(f.pariva, QStringLiteral("12345678903"));
                retypeText(f.P_E_C_, cartella);
            }
            click(f.BCONF);
            EXPECT_FALSE(f.isVisible());
        });
    }

    // A new immediate invoice of today entered in its editor: the number, the
    // customer picked from the list, one line of service, no printout; with
    // `xml` the e-invoice box ticked.
    void nuovaFattura(int numero, std::int32_t cliente, double prezzo, bool xml = false)
    {
        forms.then<TFFAT_IMMEDIATA>([&](TFFAT_IMMEDIATA& f) {
            activate(f);
            replaceText(f.DATDOC, giorno());
            replaceText(f.NUMDOC, QString::number(numero));
            pickCustomer(forms, f, cliente);
            scriviRighe(QStringLiteral("Servizio di spillatura"), prezzo);
            if (f.cstampa->isChecked())
                tick(*f.cstampa);
            f.PCBOLLA->setCurrentWidget(f.TabSheet3);
            if (xml) {
                EXPECT_TRUE(f.CXML->isVisibleTo(&f)) << "an intermediary's box";
                if (!f.CXML->isChecked())
                    tick(*f.CXML);
            }
            confirmOnSummary(f);
            EXPECT_FALSE(f.isVisible()) << "the invoice " << numero << " was not saved";
        });
        ESEGUI_GESTORE(*CERCA_AZIONE(FATTURA_IMMEDIATA));
    }

    // The lines as the line editor leaves them in its work file.
    static void scriviRighe(const QString& descrizione, double prezzo)
    {
        files::writeRecords(FILE_TEMP(QStringLiteral("DETTAGLI.DAT")),
                            std::vector<REC_DETTAGLIO>{dettaglio(1, QStringLiteral("+"), 2, [&](REC_DETTAGLIO& r) {
                                r.TIPO_ARTICOLO = 4;
                                r.DESCRIZIONE = descrizione;
                                r.UNITA_MISURA = "PZ";
                                r.PREZZO = prezzo;
                                r.CODICE_IVA = "22";
                                r.ALIQUOTA_IVA = 22;
                            })});
    }

    TempFolder cartella;
    DialogScript forms;
    MessageScript messaggi;
    QStringList aperti;

private:
    std::chrono::milliseconds m_attesaFirma{};
    std::chrono::milliseconds m_pausa{};
    std::function<bool(const QString&)> m_apertura;
};

// ----------------------------------------------------- on the company's own PEC

class StradaInProprio : public StradaFatturaElettronica {
protected:
    void SetUp() override
    {
        StradaFatturaElettronica::SetUp();
        casella = mail::nuovaCasella(QStringLiteral("strada"));
        sdi = mail::uniqueAddress(QStringLiteral("sdi-strada"));
        cadente = mail::dropAfterDataAddress(QStringLiteral("sdi-strada"));
        net::SmtpClient::routeForTests(SERVER_PEC, 465, mail::smtpPort("SMTPS"), mail::caFile());
    }

    // "Configura > Account PEC birrificio": a provider not in the list, its
    // servers, the company's address and its password typed.
    void account()
    {
        useFromMenu<TFACCOUNT_PEC>(forms, ACCOUNT_PEC_BIRRIFICIO, [&](TFACCOUNT_PEC& f) {
            retypeText(f.GESTORE, QStringLiteral("Altro"));
            retypeText(f.DENOM2, SERVER_PEC);
            retypeText(f.LOCALI, SERVER_IMAP);
            retypeText(f.ANNOTA, casella.user);
            retypeText(f.RAGSOC, mail::password);
            click(f.BCONF);
            EXPECT_FALSE(f.isVisible());
        });
    }

    // The sending form as the user meets it: the SDI's address it proposes
    // noted, `indirizzo` typed over it when given, "&INVIA  PEC".
    void inviaPec(const QString& indirizzo = {})
    {
        forms.then<TFSDI_INVIA_PEC>([this, indirizzo](TFSDI_INVIA_PEC& f) {
            activate(f);
            proposti << f.PECSDI->text();
            if (!indirizzo.isEmpty())
                retypeText(f.PECSDI, indirizzo);
            click(f.BCONF);
            EXPECT_TRUE(chiusa(f));
        });
    }

    // The signing wait: the document noted, the user's signing program saves
    // the signed copy beside the file, which the wait finds.
    void firma()
    {
        forms.then<TFSDI_ATTESA_FIRMA>([this](TFSDI_ATTESA_FIRMA& f) {
            activate(f);
            firmati.push_back(DOCUMENTO_LETTO.NUMERO);
            test_firma::firmaAccanto(FILE_DA_INVIARE);
            EXPECT_TRUE(chiusa(f));
        });
    }

    mail::CasellaImap casella;
    QString sdi;
    QString cadente;
    QStringList proposti;
    std::vector<std::int32_t> firmati;
};

// The notification of the company's file of the n-th progressive, its name as
// the SDI gives it.
QString nomeNotifica(int n, const char* codice)
{
    return QStringLiteral("IT01234567897_") + progressivo(n) + u'_' + QLatin1String(codice) + QStringLiteral("_001.xml");
}

TEST_F(StradaInProprio, SentSignedAndUncertainThenTheNotificationsOfBothFlowsReadThreeTimesInADay)
{
    trasmittente(MODO_TRASMISSIONE::PEC_AZIENDA);
    account();
    nuovaFattura(1, BAR_ROSSI, 100);
    nuovaFattura(2, COMUNE_DI_ALBA, 55);
    nuovaFattura(3, BAR_ROSSI, 40);
    EXPECT_EQ(testo(messaggi.texts()), "") << "the settings and the invoices saved without a word";
    ASSERT_EQ(registroImmediate().size(), 3u);

    // ---- 1. the sending driver: one message for each file, the last one uncertain
    QStringList elencoDopo;
    useFromMenu<TFSDI_CREAXML>(forms, CREA_FIRMA_INVIA, [&](TFSDI_CREAXML& f) {
        ASSERT_EQ(f.ELENCO->count(), 3);
        inviaPec(sdi);
        firma();
        inviaPec();
        inviaPec(cadente);
        click(f.BTUTTI);
        click(f.BCONF);
        elencoDopo = checkListLines(*f.ELENCO);
    });
    EXPECT_EQ(testo(elencoDopo), "") << "none offered again";
    EXPECT_EQ(firmati, std::vector<std::int32_t>{2}) << "only the public administration's is signed";
    EXPECT_EQ(proposti, (QStringList{INDIRIZZO_PEC_SDI, sdi, sdi})) << "the address of the last sending offered";

    const QStringList inviati = messaggi.texts();
    ASSERT_EQ(inviati.size(), 2) << testo(inviati);
    EXPECT_TRUE(inviati[0].startsWith(QStringLiteral("ERRORE: "))) << inviati[0].toStdString();
    EXPECT_TRUE(inviati[0].endsWith(QStringLiteral("\n") + ESITO_PEC_INCERTO)) << inviati[0].toStdString();
    EXPECT_EQ(inviati[1],
              QStringLiteral("XML generati: 3 -- Fatture inviate: 3\n\nFattura elettronica ") + fileFattura(3)
                  + QStringLiteral(" del documento n° 3/3 del ") + giorno()
                  + QStringLiteral(": l'esito dell'invio è incerto, registrata come inviata con il progressivo ")
                  + progressivo(3)
                  + QStringLiteral(".\nSe nella posta inviata della PEC manca la ricevuta di accettazione, togliere il "
                                   "progressivo con \"Modifica i riferimenti Sdi\" e inviarla di nuovo."));

    // exactly one message at the server for each file, from the company's account
    const QList<mail::ReceivedMail> alSdi = mail::mailTo(sdi);
    const QList<mail::ReceivedMail> allaCadente = mail::mailTo(cadente);
    ASSERT_EQ(alSdi.size(), 2);
    ASSERT_EQ(allaCadente.size(), 1);
    const struct {
        const mail::ReceivedMail& ricevuto;
        QString allegato;
        const char* formato;
    } attesi[] = {
        {alSdi[0], fileFattura(1), "FPR12"},
        {alSdi[1], fileFattura(2) + QStringLiteral(".p7m"), "FPA12"},
        {allaCadente[0], fileFattura(3), "FPR12"},
    };
    for (const auto& a : attesi) {
        SCOPED_TRACE(a.allegato.toStdString());
        EXPECT_EQ(a.ricevuto.auth, QStringLiteral("LOGIN ") + casella.user);
        EXPECT_EQ(a.ricevuto.mailFrom, casella.user);
        ASSERT_EQ(a.ricevuto.attachments.size(), 1);
        EXPECT_EQ(a.ricevuto.attachments[0].fileName, a.allegato);
        EXPECT_EQ(a.ricevuto.attachments[0].data, readBytes(joinPath(elettroniche(), a.allegato))) << "byte for byte";
        const QByteArray xml = readBytes(joinPath(elettroniche(), a.allegato.left(fileFattura(1).size())));
        EXPECT_TRUE(xml.contains(QByteArray("<FormatoTrasmissione>") + a.formato + "</FormatoTrasmissione>"));
        EXPECT_EQ(test_fatturapa::erroriSchema(xml).toStdString(), "");
    }

    // each recorded as sent today, the uncertain one with the missing confirmation
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const REC_DOCUMENTO d = fattura(n);
        EXPECT_EQ(d.PROGRESSIVO_INVIO.text(), progressivo(n).leftJustified(10));
        EXPECT_EQ(d.DATA_SDI, giornoContato());
        EXPECT_EQ(d.ULTIMO_CODICE_SDI.text(), QStringLiteral("  "));
    }
    EXPECT_EQ(storia(1), QStringList{QStringLiteral("-- ") + fileFattura(1)});
    EXPECT_EQ(storia(2), QStringList{QStringLiteral("-- ") + fileFattura(2)});
    EXPECT_EQ(storia(3), (QStringList{QStringLiteral("-- ") + fileFattura(3), QStringLiteral("-- ") + fileFattura(3)}));
    EXPECT_EQ(vociStoria(3).at(1).TESTO_STATO.text().trimmed(),
              QStringLiteral("Conferma del server PEC mancante: esito dell'invio incerto"));

    // the driver opened again the next time: nothing left to send
    useFromMenu<TFSDI_CREAXML>(forms, CREA_FIRMA_INVIA, [&](TFSDI_CREAXML& f) {
        EXPECT_EQ(testo(checkListLines(*f.ELENCO)), "");
    });

    // ---- 2. the SDI answers, in both flows: the business's receipt and the
    // discard of a second copy of its file (another identifier, the name a
    // duplicate), the administration's receipt and its acceptance (a large
    // message), the receipt of the uncertain one; delivered out of their order,
    // an ordinary mail of another sender dated yesterday coming last
    const QByteArray file1 = fileFattura(1).toLatin1();
    const QByteArray file2 = fileFattura(2).toLatin1() + ".p7m";
    const QByteArray file3 = fileFattura(3).toLatin1();
    const auto notifica = [](int n, const char* codice, Flusso flusso, const QByteArray& identificativo,
                             const QByteArray& nomeFile) {
        MessaggioSdi m{QString::fromLatin1(codice), flusso, identificativo};
        m.nomeFile = nomeFile;
        m.errori = "00002"; // a discard's: "Nome file duplicato"
        return allegato(nomeNotifica(n, codice), messaggioSdi(m));
    };
    const mail::BustaPec consegna1 = busta(alle(9), QStringLiteral("consegna privati"),
                                           {notifica(1, "RC", Flusso::PRIVATI, "4711", file1)});
    const mail::BustaPec duplicato1 = busta(alle(9, 30), QStringLiteral("seconda copia"),
                                            {notifica(1, "NS", Flusso::PRIVATI, "4712", file1)},
                                            QStringLiteral("Il file e' stato scartato."));
    const mail::BustaPec consegna2 =
        busta(alle(10), QStringLiteral("consegna ente"), {notifica(2, "RC", Flusso::PA, "4713", file2)});
    const mail::BustaPec consegna3 =
        busta(alle(10, 30), QStringLiteral("consegna incerta"), {notifica(3, "RC", Flusso::PRIVATI, "4715", file3)});
    const mail::BustaPec esito2 = grande(busta(alle(11), QStringLiteral("esito ente"),
                                               {notifica(2, "NE", Flusso::PA, "4713", file2)},
                                               QStringLiteral("Esito del committente.")),
                                         300);
    mail::BustaPec ordinaria = busta(QDateTime(oggi().addDays(-1), QTime(18, 0)), QStringLiteral("posta ordinaria"), {});
    ordinaria.from = QStringLiteral("fornitore@posta.altrove.it");
    for (const mail::BustaPec* b : {&duplicato1, &esito2, &consegna3, &consegna1, &consegna2,
                                    static_cast<const mail::BustaPec*>(&ordinaria)})
        mail::consegna(casella, *b);
    // what the listing shows of a message of the SDI
    const auto elencata = [](const mail::BustaPec& b) {
        const char* testi[][2] = {{"_RC_", "RC Ricevuta di consegna "},
                                  {"_NS_", "NS Notifica di scarto "},
                                  {"_NE_", "NE Notifica esito cedente / prestatore "}};
        for (const auto& [marcatore, stato] : testi) {
            if (b.allegati[0].fileName.contains(QLatin1String(marcatore)))
                return QLatin1String(stato) + b.allegati[0].fileName.toUpper();
        }
        return QString();
    };
    const auto daSpostare = [](const mail::BustaPec& b) {
        return QStringLiteral("Già elaborato, da spostare in ") + ARCHIVIO + QStringLiteral(": messaggio del ")
            + DATA_LOG_SDI(giornoContato(b.date.date()) + b.date.time().msecsSinceStartOfDay() / 86400000.0)
            + QStringLiteral(" \"") + b.subject + QLatin1Char('"');
    };
    // the messages of the SDI, the last delivered first
    const std::vector<const mail::BustaPec*> dellSdi = {&consegna2, &consegna1, &consegna3, &esito2, &duplicato1};

    // the reader on a slow line: the large message comes over three seconds
    LineaDiProva linea(SERVER_IMAP);
    linea.relay.limitRate(100 * 1024);
    const qsizetype primaDellaLettura = messaggi.texts().size();
    // a reading from the menu: the start date proposed, then the day the invoices went
    struct Lettura : LetturaCasella {
        QString dal;
        QByteArray log; // MESSAGGI.TXT as opened at the close
    };
    const auto leggi = [&] {
        Lettura l;
        aperti.clear();
        useFromMenu<TFSDI_LEGGI_PEC>(forms, RICEVE_NOTIFICHE, [&](TFSDI_LEGGI_PEC& f) {
            EXPECT_EQ(f.Label1->text(), QStringLiteral("CONNESSO"));
            l.dal = f.DALLADATA->text();
            f.DALLADATA->setText(giorno());
            scegliCasella(f, QStringLiteral("INBOX"));
            static_cast<LetturaCasella&>(l) = elaboraSeOfferto(f);
        });
        if (!aperti.isEmpty())
            l.log = readBytes(aperti.last());
        return l;
    };

    const Lettura prima = leggi();
    EXPECT_EQ(prima.dal, QStringLiteral("01/01/2019")) << "no reading before";
    QStringList elencate{QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 5 messaggi da eleborare 5")};
    for (const mail::BustaPec* b : dellSdi)
        elencate << elencata(*b);
    EXPECT_EQ(testo(prima.elenco), testo(elencate));
    // registered in the order the SDI sent them
    const QString consegnata = QStringLiteral("SCARTATO UN ALTRO INVIO DELLO STESSO FILE, LA FATTURA RESTA CONSEGNATA: ");
    const QStringList fatte = {
        QStringLiteral("1 RC Ricevuta di consegna fattura n.1 del ") + giorno() + QStringLiteral(" BAR ROSSI 4711 "),
        QStringLiteral("2 ") + consegnata + QStringLiteral("NS Notifica di scarto fattura n.1 del ") + giorno()
            + QStringLiteral(" BAR ROSSI 4712 Nome file duplicato"),
        QStringLiteral("3 RC Ricevuta di consegna fattura n.2 del ") + giorno() + QStringLiteral(" COMUNE DI ALBA 4713 "),
        QStringLiteral("4 RC Ricevuta di consegna fattura n.3 del ") + giorno() + QStringLiteral(" BAR ROSSI 4715 "),
        QStringLiteral("5 NE Notifica esito cedente / prestatore fattura n.2 del ") + giorno()
            + QStringLiteral(" COMUNE DI ALBA 4713 Accettata"),
    };
    ASSERT_EQ(prima.fatte.size(), fatte.size()) << testo(prima.fatte);
    for (qsizetype i = 0; i < fatte.size(); ++i)
        EXPECT_TRUE(prima.fatte[i].startsWith(fatte[i])) << prima.fatte[i].toStdString();
    // the lines readable afterwards, each after the SDI's text of its message
    for (const QString& riga : prima.fatte)
        EXPECT_TRUE(prima.log.contains(riga.toLatin1() + "\r\n")) << riga.toStdString() << "\n" << prima.log.constData();
    EXPECT_TRUE(prima.log.contains("Esito del committente.\r\n")) << prima.log.constData();

    // the same day again: nothing new; the messages the first pass could not
    // move (it made the archive) moved by the second, none left for the third
    const Lettura seconda = leggi();
    const Lettura terza = leggi();
    QStringList daSpostareOra{QStringLiteral("LETTURA MESSAGGI TERMINATA, mail lette: 5 messaggi da eleborare 0")};
    for (const mail::BustaPec* b : dellSdi)
        daSpostareOra << daSpostare(*b);
    EXPECT_EQ(testo(seconda.elenco), testo(daSpostareOra));
    EXPECT_EQ(testo(terza.elenco), "LETTURA MESSAGGI TERMINATA, mail lette: 0 messaggi da eleborare 0");
    for (const Lettura* l : {&seconda, &terza}) {
        EXPECT_EQ(l->dal, giorno()) << "the day of the newest notification registered";
        EXPECT_EQ(testo(l->fatte), "") << "nothing registered again";
    }
    EXPECT_EQ(testo(messaggi.texts().mid(primaDellaLettura)), "") << "no box on the way";

    // every notification recorded once; the second copy's discard leaves the
    // invoice delivered: its progressive, its file and its last code
    EXPECT_EQ(storia(1), (QStringList{QStringLiteral("-- ") + file1, QStringLiteral("RC ") + file1,
                                      QStringLiteral("NS ") + file1}));
    EXPECT_EQ(storia(2), (QStringList{QStringLiteral("-- ") + fileFattura(2), QStringLiteral("RC ") + file2,
                                      QStringLiteral("NE ") + file2}));
    EXPECT_EQ(storia(3), (QStringList{QStringLiteral("-- ") + file3, QStringLiteral("-- ") + file3,
                                      QStringLiteral("RC ") + file3}))
        << "the uncertain one delivered";
    const struct {
        int n;
        const char* ultimoCodice;
        const char* identificativo;
        QString file;
    } stati[] = {
        {1, "RC", "4711", fileFattura(1)},
        {2, "NE", "4713", fileFattura(2) + QStringLiteral(".p7m")},
        {3, "RC", "4715", fileFattura(3)},
    };
    for (const auto& stato : stati) {
        SCOPED_TRACE(stato.n);
        EXPECT_EQ(fattura(stato.n).PROGRESSIVO_INVIO.text().trimmed(), progressivo(stato.n));
        EXPECT_EQ(fattura(stato.n).ULTIMO_CODICE_SDI.text(), QLatin1String(stato.ultimoCodice));
        EXPECT_EQ(identificativoSdi(stato.n), QLatin1String(stato.identificativo));
        EXPECT_TRUE(files::fileExists(joinPath(elettroniche(), stato.file)));
    }

    // the archive holds each message of the SDI once; the other sender's stays unread
    for (const mail::BustaPec* b : dellSdi)
        EXPECT_EQ(dove(casella, b->subject), (QStringList{QStringLiteral("INBOX:T"), ARCHIVIO + QLatin1Char(':')}))
            << b->subject.toStdString();
    EXPECT_EQ(dove(casella, ordinaria.subject), QStringList{QStringLiteral("INBOX:")});
}

// --------------------------------------------------------- through an intermediary

TEST_F(StradaFatturaElettronica, ThroughAnIntermediaryARejectedInvoiceIsCorrectedAndGeneratedAnewOnce)
{
    QDir().mkpath(scambio());
    trasmittente(MODO_TRASMISSIONE::DA_TERZI, scambio());
    nuovaFattura(1, BAR_ROSSI, 100, true);
    EXPECT_EQ(testo(messaggi.texts()),
              testo({QStringLiteral("XML (") + progressivo(1) + QStringLiteral(")generato nella cartella ") + scambio()}));
    EXPECT_EQ(readBytes(joinPath(scambio(), fileFattura(1))), readBytes(joinPath(elettroniche(), fileFattura(1))));
    EXPECT_EQ(test_fatturapa::erroriSchema(readBytes(joinPath(scambio(), fileFattura(1)))).toStdString(), "");
    EXPECT_EQ(storia(1), QStringList{QStringLiteral("-- ") + fileFattura(1)});

    // the SDI rejects it: its discard, signed, left by the intermediary beside the file
    MessaggioSdi scarto{QStringLiteral("NS"), Flusso::PRIVATI, "4720"};
    scarto.nomeFile = fileFattura(1).toLatin1();
    scarto.firmatoIl = oggi().toString(Qt::ISODate).toLatin1() + "T08:00:00Z";
    const QString nomeScarto = QStringLiteral("IT01234567897_") + progressivo(1) + QStringLiteral("_NS_001.xml.p7m");
    const QByteArray scartoFirmato = test_firma::firmatoDer(messaggioSdi(scarto));
    writeBytesFile(joinPath(scambio(), nomeScarto), scartoFirmato);
    qsizetype visti = messaggi.texts().size();
    useFromMenu<TFSDI_LEGGI_TERZI>(forms, LEGGI_TERZI, [&](TFSDI_LEGGI_TERZI& f) {
        click(f.BCONF);
        EXPECT_EQ(f.MESSAGGI->toPlainText(),
                  QStringLiteral("\\FATTURE_IMM1 del ") + giorno() + QStringLiteral(" NS Notifica di scarto"));
    });
    EXPECT_EQ(testo(messaggi.texts().mid(visti)), "Registrati 1 messaggi");
    EXPECT_EQ(fattura(1).PROGRESSIVO_INVIO.text().trimmed(), QString()) << "to be corrected and sent again";
    EXPECT_EQ(fattura(1).ULTIMO_CODICE_SDI.text(), QStringLiteral("NS"));
    EXPECT_EQ(storia(1), (QStringList{QStringLiteral("-- ") + fileFattura(1), QStringLiteral("NS ") + fileFattura(1)}));
    EXPECT_DOUBLE_EQ(vociStoria(1).at(1).DATA, giornoContato()) << "dated by its signature";
    EXPECT_TRUE(files::fileExists(joinPath(scambio(), fileFattura(1)))) << "the intermediary left the rejected file";
    EXPECT_FALSE(files::fileExists(joinPath(scambio(), nomeScarto))) << "taken from the exchange folder";
    EXPECT_EQ(readBytes(joinPath(joinPath(joinPath(CARTELLA_BASE, QString::number(oggi().year())), QStringLiteral("SDI")),
                                 nomeScarto.toUpper())),
              scartoFirmato)
        << "kept in the year's folder";

    // corrected in its editor, the e-invoice box left as it is
    const std::int32_t id = fattura(1).ID;
    visti = messaggi.texts().size();
    modificaScelto<TFFAT_SCEGLI, TFFAT_IMMEDIATA>(
        forms, MODIFICA_IMMEDIATA, id,
        [&](TFFAT_IMMEDIATA& f) {
            activate(f);
            scriviRighe(QStringLiteral("Servizio di spillatura corretto"), 100);
            if (f.cstampa->isChecked())
                tick(*f.cstampa);
            f.PCBOLLA->setCurrentWidget(f.TabSheet3);
            EXPECT_FALSE(f.CXML->isChecked());
            confirmOnSummary(f);
            EXPECT_FALSE(f.isVisible());
        },
        QString::number(oggi().year()));
    EXPECT_EQ(testo(messaggi.texts().mid(visti)), "");
    EXPECT_EQ(fattura(1).ID, id);
    EXPECT_EQ(storia(1), (QStringList{QStringLiteral("-- ") + fileFattura(1), QStringLiteral("NS ") + fileFattura(1)}))
        << "the correction keeps the history";

    // the next morning: the rejected file named once, and not taken for the corrected invoice
    const QString nominato = QStringLiteral("Il file ") + fileFattura(1) + QStringLiteral(" della cartella di scambio ")
        + scambio() + QStringLiteral(" è stato scartato dal Sdi (documento n° 1/3 del ") + giorno()
        + QStringLiteral(", che va generato di nuovo una volta corretto): non viene registrato su alcun documento e "
                         "non sarà segnalato di nuovo.");
    visti = messaggi.texts().size();
    cartella.startProgram();
    EXPECT_EQ(testo(messaggi.texts().mid(visti)), testo({nominato}));
    EXPECT_EQ(fattura(1).PROGRESSIVO_INVIO.text().trimmed(), QString()) << "still to be sent";
    EXPECT_EQ(storia(1).size(), 2);

    // generated again by the driver: a progressive of its own, after the history
    visti = messaggi.texts().size();
    useFromMenu<TFSDI_CREAXML>(forms, CREA_PER_TERZI, [&](TFSDI_CREAXML& f) {
        ASSERT_EQ(f.ELENCO->count(), 1);
        click(f.BTUTTI);
        click(f.BCONF);
        EXPECT_EQ(f.ELENCO->count(), 0);
    });
    EXPECT_EQ(testo(messaggi.texts().mid(visti)),
              testo({QStringLiteral("XML generati nella cartella ") + scambio() + QStringLiteral(": 1")}));
    EXPECT_EQ(fattura(1).PROGRESSIVO_INVIO.text().trimmed(), progressivo(2));
    EXPECT_EQ(storia(1), (QStringList{QStringLiteral("-- ") + fileFattura(1), QStringLiteral("NS ") + fileFattura(1),
                                      QStringLiteral("-- ") + fileFattura(2)}));
    EXPECT_TRUE(readBytes(joinPath(scambio(), fileFattura(2))).contains("Servizio di spillatura corretto"));
    EXPECT_EQ(test_fatturapa::erroriSchema(readBytes(joinPath(scambio(), fileFattura(2)))).toStdString(), "");

    // started again: nothing more to tell, nothing recorded
    const auto primaDellAvvio = dataFiles(CARTELLA_BASE);
    visti = messaggi.texts().size();
    cartella.startProgram();
    EXPECT_EQ(testo(messaggi.texts().mid(visti)), "") << "named once";
    EXPECT_EQ(fattura(1).PROGRESSIVO_INVIO.text().trimmed(), progressivo(2));
    EXPECT_EQ(storia(1).size(), 3);
    EXPECT_EQ(testo(files::listFolder(scambio(), QStringLiteral("*.XML"))), testo({fileFattura(1), fileFattura(2)}));
    EXPECT_EQ(files::readRecords<REC_TABELLA>(joinPath(CARTELLA_DATI_GEN, QStringLiteral("NPU_SDI.TAB"))).at(0).ID, 2)
        << "one new progressive";
    EXPECT_TRUE(dataFiles(CARTELLA_BASE) == primaDellAvvio) << "nothing written";
}

} // namespace test_strada_fattura_elettronica
