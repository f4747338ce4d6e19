// The invoices mailed to the customers and the payment reminders, from their
// menu actions, against the local SMTP server of the fixture mail_servers: each
// customer gets his own PDF (read back with pdftotext), never a stale file of
// that name; only the documents sent get the state "sent by mail"; the retry
// dialog; the reminders' list; bad addresses and subjects; TLS asked of a
// server without STARTTLS; a state that cannot be written.

#include "einvoice/UFAT_INVIA_MAIL.h"
#include "einvoice/UFORMS_EINVOICE.h"
#include "tests/einvoice/InvioFattureProva.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/files/TextFile.h"
#include "platform/net/SmtpClient.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/Dialogs.h"

#include "tests/support/MailServers.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using files::joinPath;
using test_invio_fatture::immediate;
using test_invio_fatture::nelRegistro;

namespace test_invia_mail {

// Menu action numbers handed to useFromMenu. Both open TFFAT_INVIA_MAIL, and the number decides
// whether it comes up as the list of invoices to send or as the list of reminders.
constexpr int FATTURE_DI_CORTESIA = 162;
constexpr int SOLLECITI = 178;

// The host name written in the account and the one instrada routes to the local server; the two
// must stay the same, or the client would not be led to the fixture's listener.
const QString SERVER = QStringLiteral("smtp.prova.it");
// March 2024 holds the seeded invoices, dated for instance 15/03 and 20/03.
const QString DAL = QStringLiteral("01/03/2024");
const QString AL = QStringLiteral("31/03/2024");

// Built at each call, so that it follows the value CARTELLA_DATI_GEN has at that moment.
QString fileAccount()
{
    return joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPOSTA_MAIL.DAT"));
}

// The account: port choice (0 25, 1 465, 2 587) and TLS flag.
void account(std::int32_t porta, bool tls)
{
    // The three texts are server, user and password; a record without the third is what
    // NothingTickedOrNoAccountSendsNothing uses as an account that is not set up.
    REC_TABELLA t = tabella(0, SERVER, mail::user, mail::password);
    t.INTERI[0] = 0;
    t.INTERI[1] = porta;
    t.INTERI[2] = tls ? 1 : 0;
    t.INTERI[3] = 1;
    files::writeRecords(fileAccount(), std::vector<REC_TABELLA>{dati::padded(t)});
}

// Writes the seat file of customer `id` with a single record. A later call for the same customer
// changes his address, which the bad address cases do while the form is already open; an empty
// `indirizzo` gives a seat without mail.
void seggio(std::int32_t id, const QString& nome, const QString& indirizzo)
{
    files::writeRecords(PERCORSO_SEDE_LEGALE(id), std::vector<REC_SEDE>{sede(id, nome, [&](REC_SEDE& s) {
                            s.E_MAIL = indirizzo;
                        })});
}

// One way to reach the server. `porta` is the choice stored in the account and `numeroPorta` the
// port it stands for: they must agree, because the route is registered for the number while the
// form starts from the choice. `listener` is the key that gives the local port.
struct Ascolto {
    const char* nome;
    const char* listener;
    std::int32_t porta;
    int numeroPorta;
    bool tls;
};

// Tests pick entries by position, 0 for plain and 2 for implicit TLS, so the order matters. Only
// the first test goes through them all.
const Ascolto ASCOLTI[] = {
    {"plain on 25", "PLAIN", 0, 25, false},
    {"STARTTLS on 587", "STARTTLS", 2, 587, true},
    {"implicit TLS on 465", "SMTPS", 1, 465, true},
};

// Drops the routes of an earlier call first, so that in a loop over ASCOLTI only the current
// listener can be reached. The CA file goes with the route for the TLS listeners.
void instrada(const Ascolto& a)
{
    net::SmtpClient::clearTestRoutes();
    net::SmtpClient::routeForTests(SERVER, a.numeroPorta, mail::smtpPort(a.listener), mail::caFile());
}

// The immediate invoices 12 (MARIO ROSSI, customer 7) and 13 (COMUNE DI ALBA,
// customer 9) and 14 (customer 7) of March 2024, a credit note of customer 5
// (no seat) and a deposit's invoice of customer 11 (a seat without address).
struct Clienti {
    // Addresses made anew at each semina, so that counting the mails of an address counts those of
    // this run only.
    QString rossi;
    QString comune;
};

// Fills the current folder and returns the two addresses to look up afterwards. A given `comune`
// replaces the address of customer 9, which is how a test makes only invoice 13 fail. The common
// data come first, then the seats, the account and the route that this suite needs on top.
Clienti semina(const Ascolto& a, const QString& comune = {})
{
    test_invio_fatture::semina(0);
    Clienti c{mail::uniqueAddress(QStringLiteral("rossi")),
              comune.isEmpty() ? mail::uniqueAddress(QStringLiteral("comune")) : comune};
    seggio(7, QStringLiteral("MARIO ROSSI"), c.rossi);
    seggio(9, QStringLiteral("COMUNE DI ALBA"), c.comune);
    // Customers 11 and 5 are the two ways of having no address, an empty field and no seat file at
    // all; their documents must stay out of the list, which therefore has three rows.
    seggio(11, QStringLiteral("ENOTECA LANGHE SRL"), QString());
    QFile::remove(PERCORSO_SEDE_LEGALE(5));
    account(a.porta, a.tls);
    instrada(a);
    return c;
}

// The subject and body files as a sending rewrites them: a run writes them again byte for byte.
void testiSalvati()
{
    // The failing-steps test wants the files unchanged after a failure. With the subject and body
    // already stored as the sending writes them, rewriting them makes no difference. The subject
    // is the form's own default and the body is the text typed in that test, so all must be
    // changed together.
    files::TextWriter()
        .line(QStringLiteral("Trasmissione fatture e note di credito EMESSE in formato PDF"))
        .save(joinPath(CARTELLA_DATI_GEN, QStringLiteral("OGGETTO_MAIL_EMESSE.TXT")));
    const QByteArray rtf = dati::RTF_DA_TESTO(QStringLiteral("Gentile cliente,\nin allegato la fattura."));
    writeBytesFile(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TESTO_MAIL_EMESSE_IN_PDF.RTF")), rtf);
}

// The form from its menu action, the period typed, then `azione`; the boxes
// shown go into `testi` (a question answered by `risposte` in turn, then No).
void usaForm(int azione, const QString& dal, const QString& al, const std::function<void(TFFAT_INVIA_MAIL&)>& utente,
             QStringList* testi = nullptr, std::vector<ui::Button> risposte = {})
{
    // Done at every opening, which also puts back a form that a test had replaced with a stub of
    // its own.
    REGISTRA_FORMS_EINVOICE();
    DialogScript forms;
    QStringList mostrati;
    // Index of the next answer, moved on by questions only. With {Retry, No} the first question
    // gets Retry, the second No, and a third would get No because the list is used up.
    std::size_t prossima = 0;
    // Notes every box in the order shown, so that a test can check the number of boxes as well as
    // their text. Runtime errors are noted too and closed with Ok, so they turn up as an
    // unexpected entry.
    const ui::MessageHook prima = ui::setMessageHook([&](const ui::MessageRequest& r) {
        if (r.kind == ui::MessageKind::RuntimeError) {
            mostrati << r.text;
            return ui::Button::Ok;
        }
        mostrati << r.text;
        if (r.kind == ui::MessageKind::Question)
            return prossima < risposte.size() ? risposte[prossima++] : ui::Button::No;
        return r.defaultButton;
    });
    useFromMenu<TFFAT_INVIA_MAIL>(forms, azione, [&](TFFAT_INVIA_MAIL& f) {
        typePeriodIntoList(f, dal, al);
        utente(f);
    });
    // The hook refers to locals of this function and must be gone before it returns. A failed
    // ASSERT inside `utente` leaves only that lambda, so this line is still reached.
    ui::setMessageHook(prima);
    // Assigned, not appended: a caller may use the same list for a second run and find only the
    // boxes of that run.
    if (testi)
        *testi = mostrati;
}

QStringList voci(const TFFAT_INVIA_MAIL& f)
{
    QStringList v;
    for (int i = 0; i < f.ELENCO->count(); ++i)
        v << f.ELENCO->itemText(i);
    return v;
}

// Rows are positions in ELENCO: with the data of semina 0 is invoice 12, 1 is 13 and 2 is 14.
void spuntaEInvia(TFFAT_INVIA_MAIL& f, std::initializer_list<int> righe)
{
    for (int r : righe)
        tick(*f.ELENCO, r);
    click(f.BCONF);
}

// pdfText works on a file, so the received bytes go through a temporary folder that disappears on
// return.
QString testoPdf(const QByteArray& dati)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("allegato.pdf"));
    writeBytesFile(percorso, dati);
    return pdfText(percorso);
}

// Forms and routes outlive a test body, so TearDown drops both, also when an ASSERT ended the test
// early.
class InviaMail : public testing::Test {
protected:
    void TearDown() override
    {
        ui::destroyForms();
        net::SmtpClient::clearTestRoutes();
    }
};

TEST_F(InviaMail, EachCustomerGetsHisOwnPdfNeverAStaleOneAndOnlySentDocumentsAreMarked)
{
    // Each listener starts from a new folder and new addresses; otherwise the invoices marked as
    // sent in one pass would be missing from the list of the next.
    for (const Ascolto& a : ASCOLTI) {
        SCOPED_TRACE(a.nome);
        TempFolder cartella;
        const Clienti c = semina(a);
        // another register's invoice 12, printed earlier for somebody else
        const QByteArray vecchio = "%PDF-1.4 fattura 12 di un altro cliente";
        // Planted under the very name the attachment of invoice 12 will have, so that a sending
        // that picked up the existing file would be found out.
        writeBytesFile(FILE_TEMP(QStringLiteral("FATT_12.PDF")), vecchio);
        QStringList testi;
        usaForm(
            FATTURE_DI_CORTESIA, DAL, AL,
            [&](TFFAT_INVIA_MAIL& f) {
                EXPECT_EQ(f.windowTitle(), QStringLiteral("Invia le fatture e note di credito in formato PDF (solo per "
                                                          "clienti di cui è registrata la E-mail)"));
                const QStringList v = voci(f);
                // ASSERT rather than EXPECT, because the rows are indexed right below.
                ASSERT_EQ(v.size(), 3) << v.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(v[0].startsWith(QStringLiteral("12_"))) << v[0].toStdString();
                EXPECT_TRUE(v[0].endsWith(QStringLiteral(" del 15/03/2024 MARIO ROSSI"))) << v[0].toStdString();
                EXPECT_TRUE(v[1].startsWith(QStringLiteral("13_"))) << v[1].toStdString();
                EXPECT_TRUE(v[2].startsWith(QStringLiteral("14_"))) << v[2].toStdString();
                // Only the body is typed; the subject is left as the form proposes it and checked
                // on the mail received.
                f.TESTO->setPlainText(QStringLiteral("Gentile cliente,\nin allegato la fattura."));
                // Invoice 14 stays unticked on purpose: it shows that being listed is not enough
                // to be sent or marked.
                spuntaEInvia(f, {0, 1});
            },
            &testi);
        ASSERT_FALSE(testi.isEmpty());
        EXPECT_EQ(testi.last(), QStringLiteral("MAIL INVIATE: 2\nMAIL NON INVIATE 0"));

        const QList<mail::ReceivedMail> rossi = mail::mailTo(c.rossi);
        // One mail although customer 7 has two invoices in the list, since only his number 12 was
        // ticked.
        ASSERT_EQ(rossi.size(), 1);
        EXPECT_EQ(rossi[0].subject, QStringLiteral("Trasmissione fatture e note di credito EMESSE in formato PDF"));
        EXPECT_TRUE(rossi[0].text.contains(QStringLiteral("in allegato la fattura.")));
        ASSERT_EQ(rossi[0].attachments.size(), 1);
        EXPECT_EQ(rossi[0].attachments[0].fileName, QStringLiteral("FATT_12.PDF"));
        // The name is the same as the planted file's, so only the content can tell the new print
        // from the old one.
        EXPECT_NE(rossi[0].attachments[0].data, vecchio);
        const QString pdfRossi = testoPdf(rossi[0].attachments[0].data);
        EXPECT_TRUE(pdfRossi.contains(QStringLiteral("MARIO ROSSI"))) << pdfRossi.toStdString();
        EXPECT_TRUE(pdfRossi.contains(QStringLiteral("12"))) << pdfRossi.toStdString();

        const QList<mail::ReceivedMail> comune = mail::mailTo(c.comune);
        ASSERT_EQ(comune.size(), 1);
        ASSERT_EQ(comune[0].attachments.size(), 1);
        EXPECT_EQ(comune[0].attachments[0].fileName, QStringLiteral("FATT_13.PDF"));
        const QString pdfComune = testoPdf(comune[0].attachments[0].data);
        EXPECT_TRUE(pdfComune.contains(QStringLiteral("COMUNE DI ALBA"))) << pdfComune.toStdString();
        // The second PDF must not carry anything of the customer printed just before it.
        EXPECT_FALSE(pdfComune.contains(QStringLiteral("MARIO ROSSI")));

        // The numbers 1, 2 and 3 stand for invoices 12, 13 and 14 of the register.
        EXPECT_EQ(nelRegistro(immediate(), 1).STATO_DOCUMENTO, STATO_INVIO::MAIL);
        EXPECT_EQ(nelRegistro(immediate(), 2).STATO_DOCUMENTO, STATO_INVIO::MAIL);
        EXPECT_EQ(nelRegistro(immediate(), 3).STATO_DOCUMENTO, STATO_INVIO::DA_INVIARE);
        // Goes through the whole register, so the invoice that was not sent is checked for the
        // marker too.
        for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(immediate()))
            EXPECT_NE(d.ULTIMO_CODICE_SDI.bytes(), dati::MARCATORE_MAIL) << "the marker stays in the work files";

        // sent documents are listed again only when asked
        usaForm(FATTURE_DI_CORTESIA, DAL, AL, [&](TFFAT_INVIA_MAIL& f) {
            EXPECT_EQ(voci(f).size(), 1);
            // The tick alone refills the list, from the one unsent invoice to all three, without
            // pressing BCONF.
            tick(*f.ANCHE);
            EXPECT_EQ(voci(f).size(), 3);
        });
    }
}

TEST_F(InviaMail, NoInTheRetryDialogLeavesThatDocumentUnsentAndUnmarked)
{
    TempFolder cartella;
    // Customer 9 has an address the server refuses, so of the three ticked rows only invoice 13
    // fails.
    const Clienti c = semina(ASCOLTI[2], mail::refusedAddress);
    QStringList testi;
    usaForm(
        FATTURE_DI_CORTESIA, DAL, AL, [&](TFFAT_INVIA_MAIL& f) { spuntaEInvia(f, {0, 1, 2}); }, &testi,
        {ui::Button::Retry, ui::Button::No});
    // Two questions and the summary: the first attempt fails and is answered Retry, the second
    // fails and is answered No.
    ASSERT_EQ(testi.size(), 3) << testi.join(QLatin1Char('|')).toStdString();
    for (int i : {0, 1}) {
        EXPECT_TRUE(testi[i].startsWith(QStringLiteral("ERRORE: "))) << testi[i].toStdString();
        EXPECT_TRUE(testi[i].endsWith(QStringLiteral(" Premi \"RETRY\" per RIPROVARE l'invio ")));
    }
    EXPECT_TRUE(testi[2].startsWith(QStringLiteral("MAIL INVIATE: 2\nMAIL NON INVIATE 1"))) << testi[2].toStdString();
    EXPECT_TRUE(testi[2].contains(QStringLiteral("13 del 20/03/2024 COMUNE DI ALBA")));
    // Invoices 12 and 14, one mail each. The 14 comes after the refused one, so No gives up that
    // document and not the rest of the run.
    EXPECT_EQ(mail::mailTo(c.rossi).size(), 2);
    EXPECT_EQ(nelRegistro(immediate(), 1).STATO_DOCUMENTO, STATO_INVIO::MAIL);
    EXPECT_EQ(nelRegistro(immediate(), 2).STATO_DOCUMENTO, STATO_INVIO::DA_INVIARE);
    EXPECT_EQ(nelRegistro(immediate(), 3).STATO_DOCUMENTO, STATO_INVIO::MAIL);
}

TEST_F(InviaMail, RemindersListOverdueInvoicesNotPaidInFullAndNeverACreditNote)
{
    TempFolder cartella;
    semina(ASCOLTI[0]);
    // Being overdue is judged against today, so the data are built around the current date instead
    // of the fixed period of 2024.
    const QDate oggi = QDate::currentDate();
    const double g = files::dayCountFromDate(oggi);
    const QString anno = QString::number(oggi.year());
    const auto registro = [&](const char* cartella) {
        return joinPath(joinPath(joinPath(CARTELLA_BASE, anno), QString::fromLatin1(cartella)),
                        QStringLiteral("REGISTRO.DAT"));
    };
    // The registers lie under the folder of the current year, which has to exist before the
    // records are written.
    QDir().mkpath(QFileInfo(registro("FATTURE_IMM")).path());
    QDir().mkpath(QFileInfo(registro("NOTE_CREDITO")).path());
    const auto fattura = [&](std::int32_t id, std::int32_t numero, double scadenza, std::int32_t pagamento,
                             std::int32_t stato) {
        // The document date is today for every record, so it falls in the current year and in the
        // proposed period whatever day the test runs; only the due date moves. Customer 7 has a
        // seat with an address, so due date and payment alone decide.
        return dati::padded(documento(id, numero, g, [&](REC_DOCUMENTO& d) {
            d.TIPO = 3;
            d.CODICE_DITTA = 7;
            d.RAGIONE_SOCIALE = "MARIO ROSSI";
            d.DATA_SCADENZA = scadenza;
            d.STATO_PAGAMENTO = pagamento;
            d.STATO_DOCUMENTO = stato;
        }));
    };
    // Expected outcome: 1 is out because due today is not yet overdue, 2 stays because part is
    // still owed, 3 is out as paid, 4 stays because having been mailed does not stop a reminder.
    files::writeRecords(registro("FATTURE_IMM"),
                        std::vector<REC_DOCUMENTO>{fattura(101, 1, g, 0, 0),        // due today
                                                   fattura(102, 2, g - 1, 2, 0),    // yesterday, partly paid
                                                   fattura(103, 3, g - 1, 1, 0),    // yesterday, paid
                                                   fattura(104, 4, g - 30, 0, 1)}); // already mailed once
    // Overdue and unpaid like an invoice that would be listed; only its type and register differ,
    // so nothing else can explain its absence.
    REC_DOCUMENTO nota = fattura(105, 5, g - 1, 0, 0);
    nota.TIPO = 8;
    files::writeRecords(registro("NOTE_CREDITO"), std::vector<REC_DOCUMENTO>{nota});

    REGISTRA_FORMS_EINVOICE();
    DialogScript forms;
    // Opened without usaForm, which would type a period over the one proposed by the form, checked
    // below as starting on 1 January.
    useFromMenu<TFFAT_INVIA_MAIL>(forms, SOLLECITI, [&](TFFAT_INVIA_MAIL& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Invia solleciti per le fatture non saldate e scadute (solo per "
                                                  "clienti di cui è registrata la E-mail)"));
        EXPECT_EQ(f.OGGETTO->text(), QStringLiteral("Avviso scadenza pagamento"));
        // isVisibleTo asks whether the box itself is hidden, whether or not the form is on the
        // screen.
        EXPECT_FALSE(f.ANCHE->isVisibleTo(&f));
        EXPECT_EQ(f.DALLADATA->text(), QStringLiteral("01/01/") + anno);
        QStringList numeri;
        // A row starts with the number and an underscore, so the part before the first underscore
        // is the document number.
        for (const QString& v : voci(f))
            numeri << v.section(QLatin1Char('_'), 0, 0);
        EXPECT_EQ(numeri, (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    });
}

TEST_F(InviaMail, ABadAddressOrSubjectOrAMissingSeatIsNamedAndNothingIsSent)
{
    struct Caso {
        const char* nome;
        QString indirizzo; // of customer 7 at the sending; empty: his seat removed
        QString oggetto;
        // A fragment the reason in the summary must contain, enough to show that the right cause
        // was named.
        const char* motivo;
    };
    const Caso casi[] = {
        {"line feed in the address", QStringLiteral("a@prova.it\nBcc: b@prova.it"), QString(), "a capo"},
        {"carriage return in the address", QStringLiteral("a@prova.it\rX"), QString(), "a capo"},
        {"an address without @", QStringLiteral("a@prova.it, senzachiocciola"), QString(), "senzachiocciola"},
        {"line feed in the subject", QString(), QStringLiteral("Fattura\nBcc: b@prova.it"), "oggetto"},
        {"no seat", QStringLiteral("-"), QString(), "sede"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        TempFolder cartella;
        const Clienti c = semina(ASCOLTI[0]);
        QStringList testi;
        usaForm(
            FATTURE_DI_CORTESIA, DAL, AL,
            [&](TFFAT_INVIA_MAIL& f) {
                // The seat is changed only now, after the list was filled with a good address, so
                // the check under test is the one made at the sending. "-" removes the seat, while
                // an empty text leaves the address written by semina.
                if (caso.indirizzo == QStringLiteral("-"))
                    QFile::remove(PERCORSO_SEDE_LEGALE(7));
                else if (!caso.indirizzo.isEmpty())
                    seggio(7, QStringLiteral("MARIO ROSSI"), caso.indirizzo);
                if (!caso.oggetto.isEmpty())
                    f.OGGETTO->setText(caso.oggetto);
                spuntaEInvia(f, {0});
            },
            &testi);
        // The summary is the only box: data that are wrong in themselves get no retry question,
        // unlike an error from the server.
        ASSERT_EQ(testi.size(), 1) << testi.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(testi[0].startsWith(QStringLiteral("MAIL INVIATE: 0\nMAIL NON INVIATE 1")));
        EXPECT_TRUE(testi[0].contains(QStringLiteral("12 del 15/03/2024 MARIO ROSSI"))) << testi[0].toStdString();
        EXPECT_TRUE(testi[0].contains(QString::fromLatin1(caso.motivo))) << testi[0].toStdString();
        EXPECT_TRUE(mail::mailTo(c.rossi).isEmpty());
        EXPECT_TRUE(mail::mailTo(QStringLiteral("b@prova.it")).isEmpty());
        EXPECT_EQ(nelRegistro(immediate(), 1).STATO_DOCUMENTO, STATO_INVIO::DA_INVIARE);
    }
}

TEST_F(InviaMail, TlsAskedOfAServerWithoutStartTlsSendsNothingAndSaysWhy)
{
    TempFolder cartella;
    const Clienti c = semina(ASCOLTI[0]);
    // Rewrites only the account; the route set by semina still leads port 25 to the plain
    // listener, so the server is reached and it is the TLS request that fails.
    account(0, true); // port 25 with TLS, on the plain listener
    QStringList testi;
    usaForm(FATTURE_DI_CORTESIA, DAL, AL, [&](TFFAT_INVIA_MAIL& f) { spuntaEInvia(f, {0}); }, &testi);
    // The retry question, answered No because no answers were given, and then the summary.
    ASSERT_EQ(testi.size(), 2) << testi.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(testi[0].startsWith(QStringLiteral("ERRORE: "))) << testi[0].toStdString();
    // The fixed words, the prefix and the retry sentence, make 45 characters. More than 9 + 60 =
    // 69 therefore leaves at least 25 for the reason itself.
    EXPECT_GT(testi[0].size(), QStringLiteral("ERRORE:  ").size() + 60) << "the error text is shown";
    EXPECT_TRUE(testi[1].startsWith(QStringLiteral("MAIL INVIATE: 0\nMAIL NON INVIATE 1")));
    EXPECT_TRUE(mail::mailTo(c.rossi).isEmpty());
    EXPECT_EQ(nelRegistro(immediate(), 1).STATO_DOCUMENTO, STATO_INVIO::DA_INVIARE);
}

TEST_F(InviaMail, NothingTickedOrNoAccountSendsNothing)
{
    TempFolder cartella;
    semina(ASCOLTI[0]);
    QStringList testi;
    // No document falls in January 2022, so the list is empty and BCONF has nothing to send.
    usaForm(FATTURE_DI_CORTESIA, QStringLiteral("01/01/2022"), QStringLiteral("31/01/2022"),
            [&](TFFAT_INVIA_MAIL& f) {
                EXPECT_EQ(f.ELENCO->count(), 0);
                click(f.BCONF);
            },
            &testi);
    EXPECT_EQ(testi, QStringList{QStringLiteral("Non ci sono selezioni")});

    // Replaces the account with a record holding only a server and a user, no password.
    files::writeRecords(fileAccount(), std::vector<REC_TABELLA>{dati::padded(tabella(0, QStringLiteral("server"),
                                                                                     QStringLiteral("senza")))});
    int apertura = 0;
    usaForm(
        FATTURE_DI_CORTESIA, DAL, AL,
        [&](TFFAT_INVIA_MAIL& f) {
            // Registered from inside the open form, because usaForm registers the real forms at
            // its start and would overwrite a stub set earlier.
            REGISTRA_FORM(QStringLiteral("FIMPOSTA_EMAIL"), [&] { ++apertura; });
            // A row is ticked, so the sending is stopped by the account and not by an empty
            // selection.
            spuntaEInvia(f, {0});
            EXPECT_TRUE(f.isVisible()) << "the form stays open";
        },
        &testi);
    // Puts the real account form back, since the stub refers to the local counter and must not
    // outlive it.
    REGISTRA_FORMS_EINVOICE();
    EXPECT_EQ(apertura, 1) << "the account form opens instead of sending";
    EXPECT_TRUE(testi.isEmpty()) << testi.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(nelRegistro(immediate(), 1).STATO_DOCUMENTO, STATO_INVIO::DA_INVIARE);
}

TEST_F(InviaMail, AStateThatCannotBeWrittenLeavesTheRegisterAndIsNotCountedAsSent)
{
    // Kept outside the repeated run, so it gathers the summaries of all runs in order.
    std::vector<QString> riepiloghi;
    expectEveryFailingStepLeavesTheFiles(
        [] {
            semina(ASCOLTI[0]);
            testiSalvati();
        },
        [&](const std::function<void()>& primaDiScrivere) {
            int passi = 0;
            REGISTRA_FORMS_EINVOICE();
            DialogScript forms;
            // Declared before the hook is set because the lambda itself uses it: runtime errors
            // are passed on to the hook that was there before, and only the other boxes are
            // handled here.
            ui::MessageHook esterno;
            esterno = ui::setMessageHook([&](const ui::MessageRequest& r) {
                if (r.kind == ui::MessageKind::RuntimeError)
                    return esterno(r);
                if (r.text.startsWith(QStringLiteral("MAIL INVIATE")))
                    riepiloghi.push_back(r.text);
                // No to every question, the retry included, so a failing run makes one attempt and
                // ends.
                return ui::Button::No;
            });
            useFromMenu<TFFAT_INVIA_MAIL>(forms, FATTURE_DI_CORTESIA, [&](TFFAT_INVIA_MAIL& f) {
                typePeriodIntoList(f, DAL, AL);
                f.TESTO->setPlainText(QStringLiteral("Gentile cliente,\nin allegato la fattura."));
                tick(*f.ELENCO, 0);
                // Only the click is wrapped, so the steps counted are the writes of the sending
                // and not those of opening and filling the form.
                passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
            });
            ui::setMessageHook(esterno);
            return passi;
        },
        1);
    // The first summary is that of the run in which nothing fails; each later one belongs to a run
    // with a failed write and must count the invoice as not sent.
    ASSERT_FALSE(riepiloghi.empty());
    EXPECT_EQ(riepiloghi.front(), QStringLiteral("MAIL INVIATE: 1\nMAIL NON INVIATE 0"));
    for (std::size_t i = 1; i < riepiloghi.size(); ++i)
        EXPECT_TRUE(riepiloghi[i].startsWith(QStringLiteral("MAIL INVIATE: 0\nMAIL NON INVIATE 1")))
            << riepiloghi[i].toStdString();
    // Not every failure gives this text, hence any_of: it belongs to a write that fails when the
    // mail has already left. The document is then counted as not sent, but the reason tells the
    // user that the customer has it.
    EXPECT_TRUE(std::any_of(riepiloghi.begin(), riepiloghi.end(), [](const QString& r) {
        return r.contains(QStringLiteral("12 del 15/03/2024 MARIO ROSSI: mail inviata ma stato d'invio non registrato"));
    })) << "a state write that fails after the sending is told";
}

TEST(TestoRtf, PlainTextGoesThroughTheBodyFileUnchangedAndAWordPadFileReadsAsItsText)
{
    // Braces and backslash are RTF's own signs and must be escaped on writing; accented letters,
    // the euro and Ω test characters outside ASCII, the last also outside code page 1252.
    for (const QString& testo : {QStringLiteral("Gentile cliente,\nin allegato la fattura n° 12 {già} \\ pagata."),
                                 QStringLiteral("Perché €? Ω"), QString()}) {
        EXPECT_EQ(dati::TESTO_DA_RTF(dati::RTF_DA_TESTO(testo)), testo);
    }
    const QByteArray wordpad =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang16 Gentile cliente,\\par\r\n"
        "in allegato la fattura\\'e8 \\b pronta\\b0 .\\u8364?\\par\r\n}\r\n";
    EXPECT_EQ(dati::TESTO_DA_RTF(wordpad), QStringLiteral("Gentile cliente,\nin allegato la fatturaè pronta.€\n"));
    // Bytes that do not begin as RTF are taken as the text itself.
    EXPECT_EQ(dati::TESTO_DA_RTF("testo semplice"), QStringLiteral("testo semplice"));
}

// The server took the copy of invoice 13 and dropped the connection before its
// reply: the customer may have it, so no retry is offered; the summary says the
// outcome is uncertain and the document keeps its state.
TEST_F(InviaMail, ACopyTheServerMayHaveTakenIsToldUncertainWithoutARetry)
{
    TempFolder cartella;
    // Customer 9 gets the address on which the server drops the connection after the data; the
    // other two rows go through normally.
    const Clienti c = semina(ASCOLTI[2], mail::dropAfterDataAddress(QStringLiteral("comune")));
    QStringList testi;
    // A Retry is kept ready: if the question did come, the mail would go out again and both the
    // number of boxes and the count of copies would show it.
    usaForm(
        FATTURE_DI_CORTESIA, DAL, AL, [&](TFFAT_INVIA_MAIL& f) { spuntaEInvia(f, {0, 1, 2}); }, &testi,
        {ui::Button::Retry});
    ASSERT_EQ(testi.size(), 1) << testi.join(QLatin1Char('|')).toStdString();
    // The uncertain document has a line of its own and is in neither of the other two counts: 2
    // sent, 0 not sent, 1 uncertain make the three rows ticked.
    EXPECT_TRUE(testi[0].startsWith(QStringLiteral("MAIL INVIATE: 2\nMAIL NON INVIATE 0\nMAIL CON ESITO INCERTO 1\n\n"
                                                   "13 del 20/03/2024 COMUNE DI ALBA: esito incerto, ")))
        << testi[0].toStdString();
    EXPECT_TRUE(testi[0].contains(QStringLiteral("il server potrebbe aver accettato")));
    EXPECT_EQ(mail::mailTo(c.comune).size(), 1) << "sent once";
    EXPECT_EQ(mail::mailTo(c.rossi).size(), 2);
    EXPECT_EQ(nelRegistro(immediate(), 2).STATO_DOCUMENTO, STATO_INVIO::DA_INVIARE);
}

} // namespace test_invia_mail
