// The certified-mail sending form, against the local SMTP server of the fixture
// mail_servers: an issued e-invoice or its signed copy, and the refusal of a
// received one, each with its texts as the server receives them; the SDI's
// address kept for the next time; an address without "@"; a failed sending
// that keeps the form open and a retry that sends once; a sending whose outcome
// is uncertain, closed as sent; the two "Non inviare" buttons; no account.

#include "einvoice/UFORMS_EINVOICE.h"
#include "einvoice/USDI_INVIA_PEC.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/net/SmtpClient.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/MailServers.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace test_invia_pec {

// Exercises the sending form through the globals it shares with its callers. The fixture puts the
// document, the file and the mode in globals; apri queues the user's actions and shows the form;
// the tests then read PEC_INVIATA, INTERROMPI and PEC_INVIO_INCERTO for the outcome and ask the
// mail server what arrived. Because the globals outlive a form, the looping tests give PEC_INVIATA
// a starting value in each pass. Messages are told apart by an address made for the case at hand,
// so mail of an earlier pass can't satisfy a later check.
const QString SERVER_PEC = QStringLiteral("smtps.pec.prova.it");
// The name has 26 characters, so 54 blanks follow it. The expected subjects, and the closing words
// of the invoice text, are built with the padded value: the blanks must arrive untrimmed.
const QString AZIENDA = QStringLiteral("Birrificio Torvenal S.r.l.").leftJustified(80);
const QString RIPROVA = QStringLiteral("Invio PEC non riuscito,\nverifica il collegamento a Internet e riprova");

QString fileSdiTxt()
{
    // Built at the call, from CARTELLA_DATI_GEN as it stands then; a constant would fix the path
    // before the test has its folder.
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("SDI.TXT"));
}

void scriviAccount()
{
    // The password goes in through the helper's argument, the server and the user through DENOM2
    // and ANNOTA. DENOM2 has to be SERVER_PEC, the one name instrada gives a route to.
    files::writeRecords(files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("ACCOUNT_PEC.DAT")),
                        std::vector<REC_DITTA>{ditta(1, mail::password, [](REC_DITTA& d) {
                            d.DENOM2 = SERVER_PEC;
                            d.ANNOTA = mail::user;
                        })});
}

// Every byte value, as a signed file may hold.
QByteArray contenutoBinario()
{
    QByteArray bytes;
    // 7 and 256 have no common factor, so the first 256 steps give 256 different values (i = 37
    // gives 259 % 256 = 3); 700 bytes are two full rounds and 188 more. Zeros and line-end bytes
    // are among them, so an attachment handled as text would not compare equal.
    for (int i = 0; i < 700; ++i)
        bytes.append(static_cast<char>((i * 7) % 256));
    return bytes;
}

struct Ricevuto {
    QString oggetto;
    QString testo;
};

// SetUp leaves a state from which a sending succeeds: account saved, route working, unsigned
// invoice on disk. A test therefore changes just the part it is about, and a failure points there.
class InviaPec : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_EINVOICE();
        // Stands in for the account form: it counts its openings and, when accountSalvato is true,
        // writes the account as a user who saves would. It captures the fixture, so the
        // registration must not outlive it; TearDown puts an empty function in its place.
        REGISTRA_FORM(QStringLiteral("FACCOUNT_PEC"), [this] {
            ++formAccount;
            if (accountSalvato)
                scriviAccount();
        });
        INTESTAZIONE = REC_SEDE{};
        INTESTAZIONE.RAGSOC = AZIENDA;
        scriviAccount();
        instrada(mail::smtpPort("SMTPS"), mail::caFile());

        cartellaElettroniche = cartella.file(QStringLiteral("_ELETTRONICHE"));
        QDir().mkpath(cartellaElettroniche);
        FILE_DA_INVIARE = files::joinPath(cartellaElettroniche, QStringLiteral("IT01234567897_A001H.xml"));
        writeBytesFile(FILE_DA_INVIARE, "<?xml version=\"1.0\"?>\r\n<p:FatturaElettronica/>\r\n");
        // With false the form attaches FILE_DA_INVIARE itself; with true it has to attach the
        // signed copy beside it.
        FIRMA_ESEGUITA = false;
        PEC_INVIATA = false;
        INTERROMPI = false;
        // 1 sends an e-invoice, 0 the refusal of a received one; the tests of refusals set 0
        // themselves.
        MODO_SCELTA = 1;
        // The stray blanks in the names and the VAT number are deliberate: the form's text is
        // expected without them, with VAT number and tax code joined by a single blank. The 7 is
        // the number shown as "N. 7", and TIPO 3 picks the register "\FATTURE_IMM".
        DOCUMENTO_LETTO = documento(12, 7, giorno(2026, 2, 3), [](REC_DOCUMENTO& d) {
            d.TIPO = 3;
            d.RAGIONE_SOCIALE = "Osteria del Borgo  ";
            d.DENOMINAZIONE_2 = " di Rossi Mario";
            d.PARTITA_IVA = "01234567897 ";
            d.CODICE_FISCALE = "RSSMRA80A01H501U";
            d.PROGRESSIVO_INVIO = "A001H";
        });
    }
    void TearDown() override
    {
        ui::destroyForms();
        net::SmtpClient::clearTestRoutes();
        REGISTRA_FORM(QStringLiteral("FACCOUNT_PEC"), {});
    }

    static void instrada(quint16 porta, const QString& ca)
    {
        // Clearing first leaves a single route, so a call replaces the server or the authority
        // instead of adding a second choice. The failure test relies on this both to break the
        // connection and to mend it.
        net::SmtpClient::clearTestRoutes();
        net::SmtpClient::routeForTests(SERVER_PEC, 465, porta, ca);
    }

    // Opens the form as its callers do, and lets `utente` act in it.
    void apri(const std::function<void(TFSDI_INVIA_PEC&)>& utente)
    {
        bool aperta = false;
        // The script must be queued before MOSTRA_FORM, which runs it. It holds references to
        // locals of this method and to the caller's lambda, so it has to run before apri returns;
        // aperta turns a form that never opened into a failure instead of a silent pass.
        forms.then<TFSDI_INVIA_PEC>([&](TFSDI_INVIA_PEC& f) {
            aperta = true;
            activate(f);
            utente(f);
            QCoreApplication::processEvents();
            // Reached also when an ASSERT inside `utente` fails, since that returns from the
            // lambda alone. Without the close, a form the user's part left open would stay open.
            if (f.isVisible())
                f.close();
        });
        MOSTRA_FORM(QStringLiteral("FSDI_INVIA_PEC"));
        EXPECT_TRUE(aperta);
    }

    // Declared before the dialog script, hence destroyed after it: the folder still exists while
    // the script is taken down.
    TempFolder cartella;
    DialogScript forms;
    QString cartellaElettroniche;
    int formAccount = 0;
    bool accountSalvato = true;
};

// The lines of the text, one under the other, as gtest shows them.
std::string righe(const TFSDI_INVIA_PEC& f)
{
    return f.RICHED->toPlainText().toStdString();
}

std::string righe(const QStringList& attese)
{
    // Joined without a final line end, as toPlainText gives its lines, so one blank line too many
    // in the form makes the comparison fail.
    return attese.join(QLatin1Char('\n')).toStdString();
}

TEST_F(InviaPec, AnEInvoiceOrItsSignedCopyReachesEveryAddressWithTheTextsShown)
{
    struct Caso {
        const char* nome;
        bool firmata;
        QString allegato; // the name on disk
        std::int32_t tipo;
        QString registro;
    };
    // TIPO decides the register named in the text: 3, 7 and 2 give three different ones. Nothing
    // in this test deletes the ".p7m" of the second case, so where file names differ by case the
    // third finds both copies and expects ".P7M".
    const Caso casi[] = {
        {"unsigned invoice", false, QStringLiteral("IT01234567897_A001H.xml"), 3, QStringLiteral("\\FATTURE_IMM")},
        {"signed credit note, .p7m", true, QStringLiteral("IT01234567897_A001H.xml.p7m"), 7,
         QStringLiteral("\\NOTE_CREDITO")},
        {"signed invoice, .P7M", true, QStringLiteral("IT01234567897_A001H.xml.P7M"), 2,
         QStringLiteral("\\FATTURE_DDT")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString primo = mail::uniqueAddress(QStringLiteral("Sdi"));
        const QString secondo = mail::uniqueAddress(QStringLiteral("copia"));
        const QString percorsoAllegato = files::joinPath(cartellaElettroniche, caso.allegato);
        if (caso.firmata)
            writeBytesFile(percorsoAllegato, contenutoBinario());
        FIRMA_ESEGUITA = caso.firmata;
        PEC_INVIATA = false;
        DOCUMENTO_LETTO.TIPO = caso.tipo;
        QStringList aperti;
        // The hook refers to `aperti`, a local of this pass, so the previous hook is kept and put
        // back as soon as the form is done.
        const auto primoGancio = shell::setOpenHook([&](const QString& documento) {
            aperti.append(documento);
            return true;
        });
        QString oggettoAtteso;
        QString testoAtteso;

        apri([&](TFSDI_INVIA_PEC& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Invia documento tramite e-mail"));
            EXPECT_EQ(focusedControl(f), QStringLiteral("PECSDI"));
            EXPECT_EQ(f.BMOSTRA->text(), QStringLiteral("Mostra la fattura elettronica da inviare"));
            EXPECT_TRUE(f.BNEXT->isVisibleTo(&f));
            EXPECT_EQ(f.Label7->text(), QStringLiteral("A001H"));
            EXPECT_EQ(righe(f), righe(QStringList({QStringLiteral("allegato: ") + caso.allegato,
                                             caso.registro + QStringLiteral(" N. 7 del 03/02/2026"),
                                             QStringLiteral("Osteria del Borgo"), QStringLiteral("di Rossi Mario"),
                                             QStringLiteral("01234567897 RSSMRA80A01H501U")})));
            // Just the first pass can see the default address: its sending writes SDI.TXT, and
            // from then on the form offers what that file holds.
            if (&caso == &casi[0]) {
                EXPECT_EQ(f.PECSDI->text(), QStringLiteral("sdi01@pec.fatturapa.it")) << "before any sending";
            }
            click(f.BMOSTRA);
            // what the user adds to the text goes with it
            f.RICHED->appendPlainText(QStringLiteral("Nota aggiunta"));
            // The blanks check two different trimmings. The recipients must arrive clean one by
            // one, while SDI.TXT keeps the typed text trimmed at its ends alone, so the blank
            // before the comma is still there in the saved line.
            retypeText(f.PECSDI, QStringLiteral("  %1 , %2 ").arg(primo, secondo));
            oggettoAtteso = QStringLiteral("Invio fattura elettronica ") + caso.allegato + QLatin1Char(' ') + AZIENDA;
            // Taken after the note is added and before the click, while the form still holds the
            // text to be sent. The company's name follows even what the user typed last.
            testoAtteso = QStringLiteral("In allegato la fattura elettronica di cui in oggetto. ")
                          + f.RICHED->toPlainText() + QStringLiteral(". Inviata da: ") + AZIENDA;
            click(f.BCONF);
            EXPECT_FALSE(f.isVisible());
        });
        shell::setOpenHook(primoGancio);

        EXPECT_TRUE(PEC_INVIATA);
        EXPECT_FALSE(INTERROMPI);
        EXPECT_EQ(FILE_ALLEGATO, percorsoAllegato);
        EXPECT_EQ(aperti, QStringList({FILE_DA_INVIARE})) << "Mostra opens the unsigned file";
        const QList<mail::ReceivedMail> ricevuti = mail::mailTo(primo);
        // ASSERT and not EXPECT, because first() must not be called on an empty list. One message
        // is expected for two recipients, not a copy for each.
        ASSERT_EQ(ricevuti.size(), 1);
        const mail::ReceivedMail& m = ricevuti.first();
        EXPECT_EQ(m.listener, QStringLiteral("smtps"));
        EXPECT_EQ(m.auth, QStringLiteral("LOGIN ") + mail::user);
        EXPECT_EQ(m.mailFrom, mail::user);
        EXPECT_EQ(m.rcptTos, QStringList({primo, secondo}));
        EXPECT_EQ(m.rawHeaders.value(QStringLiteral("Subject")), oggettoAtteso);
        // The editor separates lines with a bare line feed, the message as received with carriage
        // return and line feed.
        testoAtteso.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        EXPECT_EQ(m.text, testoAtteso);
        ASSERT_EQ(m.attachments.size(), 1);
        EXPECT_EQ(m.attachments[0].fileName, caso.allegato);
        EXPECT_EQ(m.attachments[0].data, readBytes(percorsoAllegato));
        EXPECT_EQ(readBytes(fileSdiTxt()), (primo + QStringLiteral(" , ") + secondo + QStringLiteral("\r\n")).toLatin1());
    }

    // The address of the last sending is offered again.
    apri([&](TFSDI_INVIA_PEC& f) {
        EXPECT_TRUE(f.PECSDI->text().endsWith(QStringLiteral("@prova.it")));
        // Each sending rewrites the file, so it holds the addresses of the third pass; trimmed()
        // takes off the line end that the field doesn't show.
        EXPECT_EQ(f.PECSDI->text(), QString::fromLatin1(readBytes(fileSdiTxt())).trimmed());
        click(f.BNEXT);
    });
}

TEST_F(InviaPec, ARefusalNamesTheSupplierDocumentAndItsReason)
{
    const QString fileRifiuto =
        files::joinPath(cartella.file(QStringLiteral("_RIFIUTATE")), QStringLiteral("IT09876543210_RIF01.xml"));
    QDir().mkpath(cartella.file(QStringLiteral("_RIFIUTATE")));
    writeBytesFile(fileRifiuto, "<EsitoCommittente/>");
    // The form shows the received invoice through TEMP1.XML in this folder, so the folder must
    // exist before the click on BMOSTRA.
    QDir().mkpath(cartella.file(QStringLiteral("SDI_DOWNLOAD")));
    struct Caso {
        const char* nome;
        std::int32_t tipo;
        QString prima;
    };
    // TIPO chooses the wording: 12 reads "Fattura", 99 "Nota di credito".
    const Caso casi[] = {
        {"invoice", 12, QStringLiteral("RIFIUTO della Fattura n. FT/123 del 15/01/2026")},
        {"credit note", 99, QStringLiteral("RIFIUTO della Nota di credito n. FT/123 del 15/01/2026")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        MODO_SCELTA = 0;
        PEC_INVIATA = false;
        FILE_DA_INVIARE = fileRifiuto;
        // The file shown and the file sent differ here: the user looks at the supplier's invoice,
        // while the attachment is the outcome message in FILE_DA_INVIARE.
        FILE_DA_MOSTRARE = files::joinPath(TORVENAL_ESEMPI_FATTURAPA, QStringLiteral("IT01234567890_FPR01.xml"));
        // The document's own number is 0 and its date 01/02/2026, so the expected "FT/123 del
        // 15/01/2026" can come from nothing but RIFERIMENTO and DATA_RIFERIMENTO.
        DOCUMENTO_LETTO = documento(0, 0, giorno(2026, 2, 1), [&](REC_DOCUMENTO& d) {
            d.TIPO = caso.tipo;
            d.RIFERIMENTO = " FT/123 ";
            d.DATA_RIFERIMENTO = giorno(2026, 1, 15);
            d.RAGIONE_SOCIALE = "Malteria Alpina ";
        });
        DATI_DOCUMENTO = datiDocumento([](REC_DATI_DOCUMENTO& d) { d.NOTE = "Merce mai ordinata  "; });
        const QString sdi = mail::uniqueAddress(QStringLiteral("sdi"));
        QStringList aperti;
        const auto primoGancio = shell::setOpenHook([&](const QString& documento) {
            aperti.append(documento);
            return true;
        });

        apri([&](TFSDI_INVIA_PEC& f) {
            EXPECT_EQ(f.BMOSTRA->text(), QStringLiteral("Mostra la fattura elettronica da rifiutare"));
            EXPECT_FALSE(f.BNEXT->isVisibleTo(&f));
            EXPECT_TRUE(f.BSTOP->isVisibleTo(&f));
            EXPECT_EQ(f.Label7->text(), QString());
            EXPECT_EQ(righe(f), righe(QStringList({caso.prima, QStringLiteral("Malteria Alpina"),
                                             QStringLiteral("Motivo del rifiuto: ") + DATI_DOCUMENTO.NOTE.text()})));
            click(f.BMOSTRA);
            retypeText(f.PECSDI, sdi);
            // Adds a last line of blanks. The received text must end at "ordinata", which shows
            // that the end of the whole text is trimmed before sending.
            f.RICHED->appendPlainText(QStringLiteral("   "));
            click(f.BCONF);
        });
        shell::setOpenHook(primoGancio);

        EXPECT_TRUE(PEC_INVIATA);
        ASSERT_EQ(aperti.size(), 1);
        EXPECT_TRUE(aperti.first().endsWith(QStringLiteral("/SDI_DOWNLOAD/TEMP1.XML"))) << aperti.first().toStdString();
        const QList<mail::ReceivedMail> ricevuti = mail::mailTo(sdi);
        ASSERT_EQ(ricevuti.size(), 1);
        EXPECT_EQ(ricevuti.first().rawHeaders.value(QStringLiteral("Subject")),
                  QStringLiteral("Invio messaggio di rifiuto fatturazione elettronica IT09876543210_RIF01.xml da ")
                      + AZIENDA);
        EXPECT_EQ(ricevuti.first().text, caso.prima + QStringLiteral("\r\nMalteria Alpina\r\nMotivo del rifiuto: Merce "
                                                                     "mai ordinata"));
        ASSERT_EQ(ricevuti.first().attachments.size(), 1);
        EXPECT_EQ(ricevuti.first().attachments[0].fileName, QStringLiteral("IT09876543210_RIF01.xml"));
        EXPECT_EQ(ricevuti.first().attachments[0].data, QByteArray("<EsitoCommittente/>"));
    }
}

TEST_F(InviaPec, AnAddressWithoutAtIsAskedAgainAndNothingIsWrittenOrSent)
{
    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    // Turning "@" into "." leaves a text that is neither empty nor odd in other ways, so the
    // missing sign alone can cause the message.
    const QString dominio = mail::uniqueAddress(QStringLiteral("senza")).replace(QLatin1Char('@'), QLatin1Char('.'));

    apri([&](TFSDI_INVIA_PEC& f) {
        retypeText(f.PECSDI, dominio);
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("PECSDI"));
        click(f.BNEXT);
    });

    EXPECT_EQ(messaggi.texts(), QStringList({QStringLiteral("Indica l'indirizzo PEC del Sdi assegnato")}));
    // The address is checked before it is saved: a wrong one must not be offered the next time.
    EXPECT_FALSE(QFile::exists(fileSdiTxt()));
    EXPECT_FALSE(PEC_INVIATA);
    EXPECT_FALSE(INTERROMPI);
}

TEST_F(InviaPec, AFailedSendingKeepsTheFormOpenAndARetrySendsOnce)
{
    const RefusingLocalPort portaChiusa;
    struct Caso {
        const char* nome;
        // Run after the working route is set, so it changes one thing in a setup that would
        // otherwise send.
        std::function<void()> guasta;
        // The refused address is added after a good one. The good recipient must get nothing
        // either, or the retry would reach it twice.
        bool destinatarioRifiutato;
        QString errore; // empty: any text
    };
    const Caso casi[] = {
        {"a recipient refused", [] {}, true,
         QStringLiteral("ERRORE: richiesta rifiutata dal server (550 5.1.1 <rifiutato@prova.it>: Recipient address "
                        "rejected: User unknown)")},
        {"a certificate of another authority", [] { instrada(mail::smtpPort("SMTPS"), mail::otherCaFile()); }, false,
         {}},
        {"a stopped server", [&] { instrada(QUrl(portaChiusa.baseUrl()).port(), mail::caFile()); }, false, {}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        PEC_INVIATA = false;
        instrada(mail::smtpPort("SMTPS"), mail::caFile());
        caso.guasta();
        const QString sdi = mail::uniqueAddress(QStringLiteral("riprova"));
        MessageScript messaggi;
        // Two messages belong to the failed attempt, the error and then the advice to retry. The
        // retry must add none, which the count still at 2 after the form closes confirms.
        messaggi.answerTimes(2, ui::Button::Ok);

        apri([&](TFSDI_INVIA_PEC& f) {
            retypeText(f.PECSDI, caso.destinatarioRifiutato ? sdi + QStringLiteral(",") + mail::refusedAddress : sdi);
            click(f.BCONF);
            EXPECT_TRUE(f.isVisible());
            EXPECT_FALSE(PEC_INVIATA);
            ASSERT_EQ(messaggi.texts().size(), 2);
            if (!caso.errore.isEmpty()) {
                EXPECT_EQ(messaggi.texts()[0], caso.errore);
            }
            EXPECT_TRUE(messaggi.texts()[0].startsWith(QStringLiteral("ERRORE: "))) << messaggi.texts()[0].toStdString();
            EXPECT_EQ(messaggi.texts()[1], RIPROVA);
            EXPECT_TRUE(mail::mailTo(sdi).isEmpty());

            // Mends the route while the same form is open, so the second click has to connect
            // afresh; in the first case it is the retyped address that removes the fault.
            instrada(mail::smtpPort("SMTPS"), mail::caFile());
            retypeText(f.PECSDI, sdi);
            click(f.BCONF);
            EXPECT_FALSE(f.isVisible());
        });

        EXPECT_TRUE(PEC_INVIATA);
        EXPECT_TRUE(PEC_INVIO_INCERTO.isEmpty());
        EXPECT_EQ(messaggi.texts().size(), 2);
        EXPECT_EQ(mail::mailTo(sdi).size(), 1);
    }
}

// The server dropped the connection once it had the message: it may have taken
// it, so the form tells the user to wait for the acceptance receipt and closes
// as sent, offering no second sending, in both modes.
TEST_F(InviaPec, AnUncertainSendingClosesAsSentAndSaysToWaitForTheAcceptanceReceipt)
{
    const QString fileRifiuto =
        files::joinPath(cartella.file(QStringLiteral("_RIFIUTATE")), QStringLiteral("IT09876543210_RIF01.xml"));
    QDir().mkpath(cartella.file(QStringLiteral("_RIFIUTATE")));
    writeBytesFile(fileRifiuto, "<EsitoCommittente/>");
    struct Caso {
        const char* nome;
        std::function<void()> modo;
    };
    // The order matters: the e-invoice case uses the file SetUp left in FILE_DA_INVIARE, and the
    // refusal replaces it with nothing to put it back.
    const Caso casi[] = {
        {"e-invoice", [] { MODO_SCELTA = 1; }},
        {"refusal",
         [&] {
             MODO_SCELTA = 0;
             FILE_DA_INVIARE = fileRifiuto;
             DATI_DOCUMENTO = datiDocumento([](REC_DATI_DOCUMENTO& d) { d.NOTE = "Merce mai ordinata"; });
         }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        caso.modo();
        PEC_INVIATA = false;
        // A leftover from an earlier sending. Opening the form has to clear it, otherwise a caller
        // would take a normal sending for an uncertain one.
        PEC_INVIO_INCERTO = QStringLiteral("di un invio precedente");
        const QString sdi = mail::dropAfterDataAddress(QStringLiteral("incerto"));
        MessageScript messaggi;
        messaggi.answer(ui::Button::Ok);

        apri([&](TFSDI_INVIA_PEC& f) {
            EXPECT_TRUE(PEC_INVIO_INCERTO.isEmpty()) << "nothing of an earlier use";
            retypeText(f.PECSDI, sdi);
            click(f.BCONF);
            EXPECT_FALSE(f.isVisible());
        });

        ASSERT_EQ(messaggi.texts().size(), 1);
        // One message with two lines, the error and then the advice; a second box, as after a
        // plain failure, would invite the user to send again.
        const QStringList righe = messaggi.texts().first().split(QLatin1Char('\n'));
        ASSERT_EQ(righe.size(), 2) << messaggi.texts().first().toStdString();
        EXPECT_TRUE(righe[0].startsWith(QStringLiteral("ERRORE: "))) << righe[0].toStdString();
        EXPECT_EQ(righe[1], QStringLiteral("l'esito dell'invio è incerto: attendi la ricevuta di accettazione della PEC "
                                           "prima di inviarla di nuovo"));
        // True in spite of the error shown, so that the caller doesn't send the document again;
        // PEC_INVIO_INCERTO carries the reason for the doubt.
        EXPECT_TRUE(PEC_INVIATA);
        EXPECT_TRUE(PEC_INVIO_INCERTO.contains(QStringLiteral("il server potrebbe aver accettato")))
            << PEC_INVIO_INCERTO.toStdString();
        EXPECT_EQ(mail::mailTo(sdi).size(), 1) << "the server holds it once";
    }
}

TEST_F(InviaPec, TheButtonsThatDoNotSendTellTheCallerWhetherToGoOn)
{
    struct Caso {
        const char* nome;
        // A pointer to member lets the table name a button before any form exists;
        // f.*caso.pulsante then finds it in the form just opened.
        QPushButton* TFSDI_INVIA_PEC::*pulsante;
        bool interrompi;
    };
    const Caso casi[] = {
        {"next", &TFSDI_INVIA_PEC::BNEXT, false},
        {"stop", &TFSDI_INVIA_PEC::BSTOP, true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        INTERROMPI = false;
        PEC_INVIATA = true; // the caller's clearing is not relied on
        const QString sdi = mail::uniqueAddress(QStringLiteral("nessuno"));

        apri([&](TFSDI_INVIA_PEC& f) {
            // A valid address is typed so that a sending made by mistake would succeed and be
            // found under it.
            retypeText(f.PECSDI, sdi);
            click(f.*caso.pulsante);
            EXPECT_FALSE(f.isVisible());
        });

        EXPECT_FALSE(PEC_INVIATA);
        EXPECT_EQ(INTERROMPI, caso.interrompi);
        EXPECT_TRUE(mail::mailTo(sdi).isEmpty());
        EXPECT_FALSE(QFile::exists(fileSdiTxt()));
    }
}

TEST_F(InviaPec, WithoutAnAccountItsFormOpensAndLeftUnsavedNothingIsSent)
{
    const QString account = files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("ACCOUNT_PEC.DAT"));

    // Removes the account SetUp wrote. The stub saves it again when opened, and the form must then
    // go on to send with it.
    QFile::remove(account);
    accountSalvato = true;
    const QString sdi = mail::uniqueAddress(QStringLiteral("account"));
    apri([&](TFSDI_INVIA_PEC& f) {
        retypeText(f.PECSDI, sdi);
        click(f.BCONF);
    });
    EXPECT_EQ(formAccount, 1);
    EXPECT_TRUE(PEC_INVIATA);
    EXPECT_EQ(mail::mailTo(sdi).size(), 1);

    QFile::remove(account);
    formAccount = 0;
    accountSalvato = false;
    PEC_INVIATA = false;
    // Starts as true, so the false expected below can come only from the script having run.
    bool visibile = true;
    apri([&](TFSDI_INVIA_PEC& f) {
        // Lets a close still waiting in the event queue take effect before the visibility is read.
        // apri does the same after the script, too late for this reading, and would then close the
        // form itself and hide the difference.
        QCoreApplication::processEvents();
        visibile = f.isVisible();
    });
    EXPECT_EQ(formAccount, 1);
    EXPECT_FALSE(visibile);
    EXPECT_FALSE(PEC_INVIATA);
}

} // namespace test_invia_pec
