// The accountant's archive: the issued e-invoices of a quarter gathered (those
// without a file left out, the work folder emptied first), archived by 7-Zip
// with exactly those files and mailed with the archive through the fixture's
// SMTP server; no archiver, or one that fails, mails nothing; the received
// invoices of the period taken by their reception date, its last day included.

#include "einvoice/UFORMS_EINVOICE.h"
#include "einvoice/UIMPOSTA_EMAIL.h"
#include "einvoice/USDI_FISCALISTA.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_FATTURA_PA.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/IoStats.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/net/SmtpClient.h"
#include "platform/shell/Shell.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/MailServers.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Programs.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace test_fiscalista {

using files::joinPath;

// Runs the form that sends the accountant a period's e-invoices, from the typed period to the mail
// that arrives. The fixture's constructor writes a mail account and routes its server to the test
// one, semina() fills the registers and the e-invoice folder, and usa() opens the form from the
// menu, has it gather the files and hands it to the test while still open. Message boxes and
// further forms are scripted before the click that raises them. Results are then read from the
// form's list, the temporary folder and the mailbox of an address made for the test.
constexpr int AZIONE_EMESSE = 329;
constexpr int AZIONE_RICEVUTE = 358;
const QString SERVER = QStringLiteral("smtp.prova.it");

// Creates the folder as well as naming the file, so a register can be written straight away. The
// year is fixed: a document of another year passed to it would still land in the 2024 register.
QString registro(const QString& cartella)
{
    const QString percorso = joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2024")), cartella);
    QDir().mkpath(percorso);
    return joinPath(percorso, QStringLiteral("REGISTRO.DAT"));
}

// The fields are set before RIEMPI is called on the record. An empty progressivo is accepted and
// makes a document that has no e-invoice to look for.
REC_DOCUMENTO documento(std::int32_t id, std::int32_t numero, const QDate& data, const char* progressivo, const char* nome)
{
    REC_DOCUMENTO d = dati::nuovo<REC_DOCUMENTO>();
    d.ID = id;
    d.NUMERO = numero;
    // Dates are kept in the record as a day count, not as text.
    d.DATA = files::dayCountFromDate(data);
    d.PROGRESSIVO_INVIO = QString::fromLatin1(progressivo);
    d.RAGIONE_SOCIALE = QString::fromUtf8(nome);
    dati::RIEMPI(d);
    return d;
}


// Gives the path, not the contents. The folder has to be a string literal known when compiling,
// because QStringLiteral takes nothing else.
QString esempio(const QString& nome)
{
    return joinPath(QStringLiteral(TORVENAL_ESEMPI_FATTURAPA), nome);
}

// Members are built before the constructor's body runs, so the temporary folder exists by the time
// the account file is written, and each test starts with an account and an address of its own.
class Fiscalista : public testing::Test {
protected:
    Fiscalista()
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_EINVOICE();
        REC_TABELLA account = dati::nuovo<REC_TABELLA>();
        account.STR200 = SERVER;
        account.STR240 = mail::user;
        account.STR250 = mail::password;
        account.INTERI[1] = 1; // port 465
        account.INTERI[2] = 1; // TLS
        dati::RIEMPI(account);
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPOSTA_MAIL.DAT")),
                            std::vector<REC_TABELLA>{account});
        // Server name and port must be the pair the account above leads to: STR200 holds SERVER
        // and INTERI[1] = 1 selects port 465. If either changes alone, the route no longer matches
        // what the form connects to.
        net::SmtpClient::routeForTests(SERVER, 465, mail::smtpPort("SMTPS"), mail::caFile());
        // An address for this test alone, so that counting its mails doesn't pick up those of
        // another test.
        commercialista = mail::uniqueAddress(QStringLiteral("fiscalista"));
    }
    ~Fiscalista() override
    {
        // The routes are static state that would outlast the test. This body runs before the
        // members are destroyed, so the forms go while the temporary folder is still there.
        net::SmtpClient::clearTestRoutes();
        ui::destroyForms();
    }

    // A company by its VAT number; the first quarter of 2024 and a document
    // either side, some without e-invoice file.
    void semina()
    {
        // The same header is saved and then used below to name the e-invoice files. Changing the
        // VAT number on one side only would give names the form doesn't look for.
        REC_SEDE intestazione = dati::CARICA_INTESTAZIONE();
        intestazione.TIPOSO = 2;
        intestazione.PARIVA = QStringLiteral("01234567897");
        dati::RIEMPI(intestazione);
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TIMBRO.DAT")),
                            std::vector<REC_SEDE>{intestazione});
        // In the first quarter only 1 and 4 can be gathered: 2 has a progressivo but no file is
        // written for it, 3 has no progressivo, and 5 has a file but is dated one day too late.
        files::writeRecords(registro(QStringLiteral("FATTURE_IMM")),
                            std::vector<REC_DOCUMENTO>{
                                documento(1, 1, QDate(2024, 1, 15), "A0001", "BAR ROSSI"),
                                documento(2, 2, QDate(2024, 2, 1), "A0002", "SENZA FILE"),
                                documento(3, 3, QDate(2024, 2, 20), "", "SENZA PROGRESSIVO"),
                                documento(4, 4, QDate(2024, 3, 10), "A0004", "PUB VERDI"),
                                documento(5, 5, QDate(2024, 4, 1), "A0005", "DOPO"),
                            });
        // Dated on the quarter's last day, and with the same ID and number as the first invoice,
        // so the two differ by register.
        files::writeRecords(registro(QStringLiteral("NOTE_CREDITO")),
                            std::vector<REC_DOCUMENTO>{documento(1, 1, QDate(2024, 3, 31), "A0006", "BAR ROSSI")});
        const QString elettroniche = joinPath(CARTELLA_BASE, QStringLiteral("_ELETTRONICHE"));
        QDir().mkpath(elettroniche);
        // A0002 is left out on purpose. Each file contains its own progressivo, as in "<fattura
        // A0004/>", so a copy can be traced to its source whatever its name.
        for (const char* p : {"A0001", "A0004", "A0005", "A0006"}) {
            const QString nome = dati::NOME_FILE_FATTURA_PA(intestazione, QString::fromLatin1(p));
            attese[QString::fromLatin1(p)] = nome;
            writeBytesFile(joinPath(elettroniche, nome), QByteArray("<fattura ") + p + "/>");
        }
        // A leftover in the work folder: if it weren't cleared, it would turn up among the
        // archive's entries, which are compared exactly.
        QDir().mkpath(joinPath(CARTELLA_TEMP, QStringLiteral("EMESSE")));
        writeBytesFile(joinPath(CARTELLA_TEMP, QStringLiteral("EMESSE/VECCHIA.XML")), "of the last sending");
    }

    // The form of the action, the period typed, the files gathered; then `poi`.
    void usa(int azione, const QString& dal, const QString& al, const std::function<void(TFSDI_FISCALISTA&)>& poi)
    {
        // Period and address are typed before BALLEGATO is clicked, because the gathering uses the
        // dates. `poi` runs inside the callback, with the form open and the list already filled.
        useFromMenu<TFSDI_FISCALISTA>(forms, azione, [&](TFSDI_FISCALISTA& f) {
            f.DADAT->setText(dal);
            f.ADAt->setText(al);
            f.MAILCOMM->setText(commercialista);
            click(f.BALLEGATO);
            poi(f);
        });
    }

    // The click returns only when the sending has ended, so the answers to its messages must be
    // queued beforehand and the form's visibility can be checked right after.
    void invia(TFSDI_FISCALISTA& f)
    {
        f.BCONF->setFocus();
        click(f.BCONF);
    }

    // Declared first and therefore destroyed last, after the scripts and strings below.
    TempFolder cartella;
    DialogScript forms;
    // Typed into the form by usa(), so a test that needs another address must replace it before
    // that call.
    QString commercialista;
    // E-invoice file name by progressivo, filled by semina(). Without that call, operator[] would
    // quietly give an empty name.
    std::map<QString, QString> attese;
};

TEST_F(Fiscalista, AQuarterOfIssuedInvoicesIsArchivedAndMailed)
{
    if (shell::findProgram(QStringLiteral("7z")).isEmpty())
        GTEST_SKIP() << "7-Zip is not installed";
    semina();
    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    // The period becomes part of the name with its slashes turned into underscores: 01/01/2024
    // gives 01_01_2024.
    const QString archivio =
        joinPath(CARTELLA_TEMP, QStringLiteral("EMESSE/FATTURE_EMESSE_DAL_01_01_2024_AL_31_03_2024.7Z"));
    bool chiusa = false;
    usa(AZIONE_EMESSE, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"), [&](TFSDI_FISCALISTA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Invia le fatture e note di credito elettroniche EMESSE"));
        // Invoices come first, then credit notes, each with its own numbering, hence the second
        // "1".
        EXPECT_EQ(f.ELENCO->toPlainText().split(u'\n'),
                  (QStringList{QStringLiteral("1 del 15/01/2024 A0001 BAR ROSSI"),
                               QStringLiteral("4 del 10/03/2024 A0004 PUB VERDI"),
                               QStringLiteral("1 del 31/03/2024 A0006 BAR ROSSI")}));
        EXPECT_EQ(f.ARCHIVIO(), archivio);
        invia(f);
        // Read inside the callback, where the reference to the form is certainly valid.
        chiusa = !f.isVisible();
    });
    EXPECT_TRUE(chiusa);
    EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("MAIL INVIATA")});
    QStringList raccolte{attese[QStringLiteral("A0001")], attese[QStringLiteral("A0004")], attese[QStringLiteral("A0006")]};
    // Both lists are sorted because the order of entries inside the archive doesn't matter, only
    // which ones are there.
    raccolte.sort();
    QStringList archiviate = archiveEntries(archivio);
    archiviate.sort();
    EXPECT_EQ(archiviate, raccolte);

    const QList<mail::ReceivedMail> arrivate = mail::mailTo(commercialista);
    // Stops the test here if the mail is missing, since the lines below index the first element.
    ASSERT_EQ(arrivate.size(), 1);
    EXPECT_EQ(arrivate[0].subject, QStringLiteral("Trasmissione fatture e note di credito EMESSE"));
    ASSERT_EQ(arrivate[0].attachments.size(), 1);
    EXPECT_EQ(arrivate[0].attachments[0].fileName, QStringLiteral("FATTURE_EMESSE_DAL_01_01_2024_AL_31_03_2024.7Z"));
    EXPECT_EQ(arrivate[0].attachments[0].data, readBytes(archivio));
    // The address used is also saved to a file, ended by CR LF.
    EXPECT_EQ(readBytes(joinPath(CARTELLA_DATI_GEN, QStringLiteral("MAIL_FISCALISTA.TXT"))),
              commercialista.toLatin1() + "\r\n");
}

// The period's e-invoices are looked for in one listing of the folder of every
// year's e-invoices at most, whatever it holds: one kept under another spelling
// by an older archive is still gathered.
TEST_F(Fiscalista, TheIssuedInvoicesOfAPeriodAreFoundWithOneListingAtMost)
{
    semina();
    const QString elettroniche = joinPath(CARTELLA_BASE, QStringLiteral("_ELETTRONICHE"));
    const QString vecchia = attese[QStringLiteral("A0004")];
    // Only the file on disk changes to lower case; `vecchia` keeps the spelling derived from the
    // register.
    ASSERT_TRUE(QDir(elettroniche).rename(vecchia, vecchia.toLower()));
    // Names from B000 to B199 with the company's own VAT number, none matching a document: they
    // make the folder large without changing the expected list.
    for (int i = 0; i < 200; ++i)
        writeBytesFile(joinPath(elettroniche, QStringLiteral("IT01234567897_B%1F.XML").arg(i, 3, 10, QLatin1Char('0'))),
                       "<fattura/>");
    // Reset after the seeding, so that only what the form does is counted.
    files::resetIoStats();
    usa(AZIONE_EMESSE, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"), [&](TFSDI_FISCALISTA& f) {
        EXPECT_EQ(f.ELENCO->toPlainText().split(u'\n'),
                  (QStringList{QStringLiteral("1 del 15/01/2024 A0001 BAR ROSSI"),
                               QStringLiteral("4 del 10/03/2024 A0004 PUB VERDI"),
                               QStringLiteral("1 del 31/03/2024 A0006 BAR ROSSI")}));
    });
    EXPECT_LE(files::ioStats().listingsPerFolder[elettroniche], 1);
    // The copy takes the spelling derived from the register, not the one found on disk, and its
    // content shows it is the right file.
    EXPECT_EQ(readBytes(joinPath(CARTELLA_TEMP, QStringLiteral("EMESSE/") + vecchia)), "<fattura A0004/>");
}

// The cases share one seeded folder and one address, so the mailbox is checked once, after the
// last of them.
TEST_F(Fiscalista, WithoutAWorkingArchiverNothingIsMailed)
{
    struct Caso {
        const char* nome;
        QByteArray archiviatore; // none: no 7-Zip on the PATH
        const char* motivo;
    };
    // An exit code of 0 isn't enough: the third script succeeds without writing anything, and the
    // form must notice that the archive isn't there.
    const Caso casi[] = {
        {"missing", {}, "non si trova"},
        {"failing", "exit 2\n", "terminato con il codice 2 (errore grave)"},
        {"no archive", "exit 0\n", "non ha creato l'archivio"},
    };
    semina();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Declared before the PATH override, so the override ends before its folder is deleted.
        QTemporaryDir programmi;
        if (!c.archiviatore.isEmpty())
            writeScript(joinPath(programmi.path(), QStringLiteral("7z")), c.archiviatore);
        // The search is limited to this folder, so a 7-Zip installed on the machine can't make the
        // "missing" case pass as a sending.
        const PathOverride path(programmi.path());
        MessageScript messaggi;
        messaggi.answer(ui::Button::Ok);
        bool aperta = false;
        usa(AZIONE_EMESSE, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"), [&](TFSDI_FISCALISTA& f) {
            invia(f);
            aperta = f.isVisible();
        });
        EXPECT_TRUE(aperta);
        ASSERT_EQ(messaggi.texts().size(), 1);
        EXPECT_TRUE(messaggi.texts()[0].startsWith(QStringLiteral("Impossibile creare l'allegato della mail: ")));
        EXPECT_TRUE(messaggi.texts()[0].contains(QString::fromUtf8(c.motivo))) << messaggi.texts()[0].toStdString();
        EXPECT_FALSE(files::fileExists(
            joinPath(CARTELLA_TEMP, QStringLiteral("EMESSE/FATTURE_EMESSE_DAL_01_01_2024_AL_31_03_2024.7Z"))));
    }
    EXPECT_TRUE(mail::mailTo(commercialista).isEmpty());
}

// Without a complete account the account form opens instead, and an address
// without "@" keeps the focus: nothing is archived or mailed either way.
TEST_F(Fiscalista, AnIncompleteAccountOrAddressSendsNothing)
{
    semina();
    const QString archivio =
        joinPath(CARTELLA_TEMP, QStringLiteral("EMESSE/FATTURE_EMESSE_DAL_01_01_2024_AL_31_03_2024.7Z"));
    // Removes the account the fixture's constructor wrote.
    files::removeFile(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPOSTA_MAIL.DAT")));
    bool conto = false;
    usa(AZIONE_EMESSE, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"), [&](TFSDI_FISCALISTA& f) {
        // Scripted before the click that opens it. Rejecting it leaves the account missing, so the
        // sending can't go on.
        forms.then<TFIMPOSTA_EMAIL>([&](TFIMPOSTA_EMAIL& a) {
            conto = true;
            a.reject();
        });
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("OGGETTO"));
    });
    EXPECT_TRUE(conto);
    EXPECT_FALSE(files::fileExists(archivio));

    // This account has a server and a user but no password, and no account form is scripted: the
    // click is expected to stop at the address.
    REC_TABELLA account = dati::nuovo<REC_TABELLA>();
    account.STR200 = SERVER;
    account.STR240 = mail::user;
    dati::RIEMPI(account);
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPOSTA_MAIL.DAT")), std::vector<REC_TABELLA>{account});
    usa(AZIONE_EMESSE, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"), [&](TFSDI_FISCALISTA& f) {
        // Replaces the valid address usa() typed, after the files have been gathered.
        f.MAILCOMM->setText(QStringLiteral("commercialista.prova.it"));
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("MAILCOMM"));
    });
    EXPECT_FALSE(files::fileExists(archivio));
    EXPECT_TRUE(mail::mailTo(commercialista).isEmpty());
}

// Works on the download folder alone, so semina() isn't called. The form is never confirmed, which
// is why the work folder ends up with the invoices and no archive.
TEST_F(Fiscalista, ReceivedInvoicesAreTakenByTheirReceptionDay)
{
    const QString download = joinPath(CARTELLA_BASE, QStringLiteral("SDI_DOWNLOAD"));
    QDir().mkpath(download);
    // Writes the reception file, which carries the date, and the invoice beside it only if asked.
    // The name is cut at the first dot: IT01234567890_00001.xml gives
    // IT01234567890_00001_DR_001.xml.
    const auto ricevuta = [&](const QString& fattura, const QString& data, bool conFile) {
        const QString base = fattura.left(fattura.indexOf(u'.'));
        writeBytesFile(joinPath(download, base + QStringLiteral("_DR_001.xml")),
                       QStringLiteral("<?xml version=\"1.0\"?>\r\n<NomeFile>%1</NomeFile>\r\n<DATA_RICEZIONE>%2</DATA_RICEZIONE>\r\n")
                           .arg(fattura, data)
                           .toLatin1());
        if (conFile)
            writeBytesFile(joinPath(download, fattura), readBytes(esempio(QStringLiteral("IT01234567890_FPR01.xml"))));
    };
    // Both ends of the period and the day just outside each: 00001 and 00003 are taken, 00002 and
    // 00004 are not. 00005 falls inside but has no invoice file, so it isn't listed.
    ricevuta(QStringLiteral("IT01234567890_00001.xml"), QStringLiteral("01/01/2024"), true);
    ricevuta(QStringLiteral("IT01234567890_00002.xml"), QStringLiteral("31/12/2023"), true);
    ricevuta(QStringLiteral("IT01234567890_00003.xml"), QStringLiteral("31/03/2024"), true);
    ricevuta(QStringLiteral("IT01234567890_00004.xml"), QStringLiteral("01/04/2024"), true);
    ricevuta(QStringLiteral("IT01234567890_00005.xml"), QStringLiteral("15/02/2024"), false);
    usa(AZIONE_RICEVUTE, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"), [&](TFSDI_FISCALISTA& f) {
        EXPECT_EQ(f.LDAL->text(), QStringLiteral("Fatture e note pervenute dal Sdi dal"));
        EXPECT_EQ(f.ELENCO->toPlainText().split(u'\n'),
                  (QStringList{QStringLiteral("IT01234567890_00001.xml ricevuta il 01/01/2024 da: SOCIETA' ALPHA SRL"),
                               QStringLiteral("IT01234567890_00003.xml ricevuta il 31/03/2024 da: SOCIETA' ALPHA SRL")}));
        EXPECT_EQ(f.ARCHIVIO(),
                  joinPath(CARTELLA_TEMP, QStringLiteral("RICEVUTE/FATTURE_RICEVUTE_DAL_01_01_2024_AL_31_03_2024.7Z")));
    });
    EXPECT_EQ(files::listFolder(joinPath(CARTELLA_TEMP, QStringLiteral("RICEVUTE"))),
              (QStringList{QStringLiteral("IT01234567890_00001.xml"), QStringLiteral("IT01234567890_00003.xml")}));
}

// The server took the archive and dropped the connection before its reply: not
// told as a failed sending, but as one whose outcome is uncertain.
TEST_F(Fiscalista, AnArchiveTheServerMayHaveTakenIsToldUncertain)
{
    if (shell::findProgram(QStringLiteral("7z")).isEmpty())
        GTEST_SKIP() << "7-Zip is not installed";
    semina();
    // Set before usa(), which types it into the form.
    commercialista = mail::dropAfterDataAddress(QStringLiteral("fiscalista"));
    MessageScript messaggi;
    // Two messages are expected in turn, the reason from the connection and then the advice to the
    // user.
    messaggi.answerTimes(2, ui::Button::Ok);
    usa(AZIONE_EMESSE, QStringLiteral("01/01/2024"), QStringLiteral("31/03/2024"), [&](TFSDI_FISCALISTA& f) { invia(f); });
    ASSERT_EQ(messaggi.texts().size(), 2);
    EXPECT_TRUE(messaggi.texts()[0].contains(QStringLiteral("il server potrebbe aver accettato")))
        << messaggi.texts()[0].toStdString();
    EXPECT_EQ(messaggi.texts()[1], QStringLiteral("L'ESITO DELL'INVIO DELLA MAIL È INCERTO: verifica con il "
                                                  "commercialista se l'ha ricevuta prima di inviarla di nuovo"));
    // Exactly one mail arrived: the archive was delivered, and the lost reply didn't cause a
    // second sending.
    EXPECT_EQ(mail::mailTo(commercialista).size(), 1);
}

} // namespace test_fiscalista
