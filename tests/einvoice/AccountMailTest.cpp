// The company's ordinary mail account from "Dati Aziendali > Imposta Account
// mail Aziendale": the record at the places the mail forms read, the lower-case
// fields, the pause in steps of 200 ms, the two checks of the confirmation, the
// server and protection each port and TLS choice gives, a write that fails
// leaving the old account; and the five web links of "Configura > Indirizzi
// WEB Agenzia delle Entrate", kept in LINK.TXT and opened by the shell.

#include "einvoice/UIMPOSTA_EMAIL.h"
#include "einvoice/ULINK_WEB_ADE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Form.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/einvoice/FormDalMenu.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtEndian>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace test_account_mail {

constexpr int IMPOSTA_ACCOUNT_MAIL = 356; // "Dati Aziendali > Imposta Account mail Aziendale"
constexpr int LINK_WEB_ADE = 312;         // "Configura > Indirizzi WEB Agenzia delle Entrate"

// Gives the record's memory as it stands, filling included, so that comparing it with a file
// checks every byte and not just the fields.
QByteArray bytes(const REC_TABELLA& r)
{
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

// Reads four bytes at any offset, aligned or not, without checking the length: the caller must
// first make sure that the array reaches offset + 4.
qint32 interoA(const QByteArray& b, int offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

// The account that the first test types by hand, so the file can be compared with it directly.
// STR200 is the server, STR240 the mailbox, STR250 the password; INTERI holds the pause in steps
// of 200 ms, the index of the port choice, TLS and authentication.
REC_TABELLA accountDiProva()
{
    return record<REC_TABELLA>(0, [](REC_TABELLA& r) {
        r.STR200 = "smtp.posta.it";
        r.STR240 = "ufficio@birrificio.it";
        r.STR250 = "Segreto 01";
        r.INTERI[0] = 5;
        r.INTERI[1] = 2;
        r.INTERI[2] = 1;
        r.INTERI[3] = 0;
    });
}

using AccountMail = FormDalMenu<TFIMPOSTA_EMAIL, IMPOSTA_ACCOUNT_MAIL>;

TEST_F(AccountMail, AFirstConfirmationWritesTheRecordAtThePlacesTheMailFormsRead)
{
    usaForm([](TFIMPOSTA_EMAIL& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Impostazione dell'account di posta elettronica dell'azienda"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("STR200"));
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        EXPECT_EQ(f.interi2->itemIndex(), 0) << "no account yet: port 25";
        EXPECT_FALSE(f.INTERI3->isChecked());
        EXPECT_FALSE(f.INTERI4->isChecked());
        EXPECT_TRUE(f.ESEMPI->isReadOnly());
        EXPECT_TRUE(f.ESEMPI->toPlainText().startsWith(QStringLiteral("Esempi di configurazione della propria mail:")));
        // Capitals turn small while typing, but the trailing blanks stay in the field and go only
        // when the record is saved.
        typeText(f.STR200, QStringLiteral("SMTP.Posta.IT  "));
        EXPECT_EQ(f.STR200->text(), QStringLiteral("smtp.posta.it  "));
        typeText(f.STR240, QStringLiteral("Ufficio@Birrificio.IT"));
        EXPECT_EQ(f.STR240->text(), QStringLiteral("ufficio@birrificio.it"));
        typeText(f.STR250, QStringLiteral("Segreto 01"));
        typeText(f.INTERI1, QStringLiteral("5x"));
        EXPECT_EQ(f.INTERI1->text(), QStringLiteral("5")) << "digits only";
        chooseOption(*f.interi2, 2);
        tick(*f.INTERI3);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    const QByteArray scritto = readBytes(PERCORSO_ACCOUNT_MAIL());
    // The size is asserted before the offsets are read, because interoA would run past the end of
    // a shorter file.
    ASSERT_EQ(scritto.size(), 800) << "one record of 800 bytes";
    EXPECT_EQ(scritto, bytes(accountDiProva()));
    // Each text is a length byte followed by its characters. C8 is 200, the full width and not the
    // 13 letters typed, so the next text begins at 8 + 1 + 200 = 209 and the password at 209 + 1 +
    // 240 = 450, with its first letter at 451. That one ends at 701, and the integers start at the
    // next multiple of eight, 704.
    EXPECT_EQ(scritto.mid(8, 14), QByteArray("\xc8smtp.posta.it", 14)) << "server, trimmed, at 8";
    EXPECT_EQ(scritto.mid(209, 22), QByteArray("\xf0ufficio@birrificio.it", 22)) << "mailbox at 209";
    EXPECT_EQ(scritto.mid(451, 10), QByteArray("Segreto 01")) << "password as typed, at 450";
    EXPECT_EQ(interoA(scritto, 704), 5) << "pause";
    EXPECT_EQ(interoA(scritto, 708), 2) << "port 587";
    EXPECT_EQ(interoA(scritto, 712), 1) << "TLS";
    EXPECT_EQ(interoA(scritto, 716), 0) << "authentication unticked";

    // Reading back through LEGGI_ACCOUNT_MAIL removes the filling blanks, which the server data
    // built from the record depend on.
    const std::optional<REC_TABELLA> letto = LEGGI_ACCOUNT_MAIL();
    ASSERT_TRUE(letto.has_value());
    EXPECT_EQ(letto->STR240.text(), QStringLiteral("ufficio@birrificio.it")) << "trimmed";
    EXPECT_TRUE(ACCOUNT_MAIL_COMPLETO(*letto));
    EXPECT_EQ(PAUSA_ACCOUNT_MAIL(*letto), std::chrono::milliseconds(1000)) << "5 pauses one second";
    const net::SmtpServer server = SERVER_ACCOUNT_MAIL(*letto);
    EXPECT_EQ(server.user, QStringLiteral("ufficio@birrificio.it")) << "logs in whatever the authentication box";
    EXPECT_EQ(server.password, QStringLiteral("Segreto 01"));
}

TEST_F(AccountMail, TheStoredAccountIsShownAgainThePasswordOnlyAsStars)
{
    // Authentication is ticked here, unlike in the sample account, so that the fourth integer is
    // seen to reach its own box.
    files::writeRecords(PERCORSO_ACCOUNT_MAIL(), std::vector<REC_TABELLA>{con(accountDiProva(), [](REC_TABELLA& r) {
                            r.INTERI[3] = 1;
                        })});
    usaForm([](TFIMPOSTA_EMAIL& f) {
        EXPECT_EQ(f.STR200->text(), QStringLiteral("smtp.posta.it"));
        EXPECT_EQ(f.STR240->text(), QStringLiteral("ufficio@birrificio.it"));
        EXPECT_EQ(f.STR250->text(), QStringLiteral("Segreto 01"));
        // text() still returns the real password, which a later confirmation needs; only what is
        // displayed is masked, one star for each of its 10 characters.
        EXPECT_EQ(f.STR250->displayText(), QString(10, QLatin1Char('*')));
        for (const QLabel* l : f.findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains(QStringLiteral("Segreto")));
        EXPECT_EQ(f.INTERI1->text(), QStringLiteral("5"));
        EXPECT_EQ(f.interi2->itemIndex(), 2);
        EXPECT_TRUE(f.INTERI3->isChecked());
        EXPECT_TRUE(f.INTERI4->isChecked());
    });
    // The form was closed without pressing BCONF, so the file must equal the record stored at the
    // start.
    EXPECT_EQ(readBytes(PERCORSO_ACCOUNT_MAIL()),
              bytes(con(accountDiProva(), [](REC_TABELLA& r) { r.INTERI[3] = 1; })))
        << "abandoned: nothing written";
}

TEST_F(AccountMail, TheConfirmationSendsTheFocusBackToAServerOrMailboxThatCannotBe)
{
    struct Caso {
        QString server;
        QString casella;
        QString fuoco; // where the focus goes; empty: saved
    };
    // A server is refused when empty or when it begins with a dash or a blank, a mailbox when it
    // has no @. The last case shows how little the form asks: "localhost" is saved here, though
    // ACCOUNT_MAIL_COMPLETO rejects a server without a dot.
    const std::vector<Caso> casi{
        {QString(), QStringLiteral("a@b.it"), QStringLiteral("STR200")},
        {QStringLiteral("-smtp.it"), QStringLiteral("a@b.it"), QStringLiteral("STR200")},
        {QStringLiteral(" smtp.it"), QStringLiteral("a@b.it"), QStringLiteral("STR200")},
        {QStringLiteral("smtp.it"), QStringLiteral("ab.it"), QStringLiteral("STR240")},
        {QStringLiteral("smtp.it"), QString(), QStringLiteral("STR240")},
        {QStringLiteral("localhost"), QStringLiteral("a@b"), QString()},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.server + QLatin1Char('|') + c.casella).toStdString());
        // The file of an earlier case is removed, so that its existence at the end tells whether
        // this confirmation saved.
        QFile::remove(PERCORSO_ACCOUNT_MAIL());
        usaForm([&](TFIMPOSTA_EMAIL& f) {
            retypeText(f.STR200, c.server);
            retypeText(f.STR240, c.casella);
            click(f.BCONF);
            // The form stays open exactly when a field is refused, and the focus then tells which
            // one.
            EXPECT_EQ(f.isVisible(), !c.fuoco.isEmpty());
            if (!c.fuoco.isEmpty()) {
                EXPECT_EQ(focusedControl(f), c.fuoco);
            }
        });
        EXPECT_EQ(QFile::exists(PERCORSO_ACCOUNT_MAIL()), c.fuoco.isEmpty());
    }
}

TEST_F(AccountMail, AWriteThatFailsLeavesTheOldAccountAndTheFormOpen)
{
    // The helper receives three things: how to store the old account, which change to type, and
    // the button that confirms. A changed password is enough to make the new record differ from
    // the old one.
    confermaCheFallisceLasciaIlFileELaFormAperta(
        [] { files::writeRecords(PERCORSO_ACCOUNT_MAIL(), std::vector<REC_TABELLA>{accountDiProva()}); },
        [](TFIMPOSTA_EMAIL& f) { retypeText(f.STR250, QStringLiteral("Nuova")); }, &TFIMPOSTA_EMAIL::BCONF);
}

TEST(AccountMailServer, EachPortAndTlsChoiceGivesItsPortAndProtection)
{
    struct Caso {
        std::int32_t porta; // PORTA_SMTP as stored
        std::int32_t tls;
        int attesa;
        net::SmtpSecurity protezione;
    };
    // The stored choice 0, 1 or 2 means port 25, 465 or 587, and any other number, such as 7 or
    // -1, falls back to 25. With TLS, port 465 is encrypted from the start and the others switch
    // by STARTTLS; without it even 465 stays plain.
    const std::vector<Caso> casi{
        {0, 1, 25, net::SmtpSecurity::StartTls},   {1, 1, 465, net::SmtpSecurity::ImplicitTls},
        {2, 1, 587, net::SmtpSecurity::StartTls},  {0, 0, 25, net::SmtpSecurity::Plain},
        {1, 0, 465, net::SmtpSecurity::Plain},     {2, 0, 587, net::SmtpSecurity::Plain},
        {7, 1, 25, net::SmtpSecurity::StartTls},   {-1, 0, 25, net::SmtpSecurity::Plain},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.porta << " " << c.tls);
        REC_TABELLA account = con(accountDiProva(), [&](REC_TABELLA& r) {
            r.INTERI[1] = c.porta;
            r.INTERI[2] = c.tls;
        });
        // The texts are blank-filled in the record, so they are trimmed before use; otherwise the
        // host would carry its filling into the comparison below.
        TOGLI_SPAZI_TABELLA(account);
        const net::SmtpServer server = SERVER_ACCOUNT_MAIL(account);
        EXPECT_EQ(server.port, c.attesa);
        EXPECT_EQ(server.security, c.protezione);
        EXPECT_EQ(server.host, QStringLiteral("smtp.posta.it"));
        // The name given in the SMTP greeting is the server's own, not that of this computer.
        EXPECT_EQ(server.heloName, QStringLiteral("smtp.posta.it"));
        EXPECT_EQ(server.user, QStringLiteral("ufficio@birrificio.it"));
        EXPECT_EQ(server.timeout, std::chrono::seconds(10));
    }
}

TEST(AccountMailServer, CompleteWithADottedServerAndAMailboxWithAtAndThePauseIn200MsSteps)
{
    // Builds a trimmed record with only the fields under test, leaving port and protection at the
    // defaults of the record helper.
    const auto account = [](const char* server, const char* casella, std::int32_t pausa) {
        REC_TABELLA r = record<REC_TABELLA>(0, [&](REC_TABELLA& t) {
            t.STR200 = server;
            t.STR240 = casella;
            t.INTERI[0] = pausa;
        });
        TOGLI_SPAZI_TABELLA(r);
        return r;
    };
    EXPECT_TRUE(ACCOUNT_MAIL_COMPLETO(account("smtp.posta.it", "a@b.it", 0)));
    EXPECT_FALSE(ACCOUNT_MAIL_COMPLETO(account("localhost", "a@b.it", 0)));
    EXPECT_FALSE(ACCOUNT_MAIL_COMPLETO(account("smtp.posta.it", "ab.it", 0)));
    EXPECT_FALSE(ACCOUNT_MAIL_COMPLETO(account("", "", 0)));
    // The pause does not depend on the account being complete. One step gives 200 ms, and a
    // negative number counts as no pause, so -3 gives 0 and not -600 ms.
    EXPECT_EQ(PAUSA_ACCOUNT_MAIL(account("", "", 0)), std::chrono::milliseconds(0));
    EXPECT_EQ(PAUSA_ACCOUNT_MAIL(account("", "", 1)), std::chrono::milliseconds(200));
    EXPECT_EQ(PAUSA_ACCOUNT_MAIL(account("", "", -3)), std::chrono::milliseconds(0));
}

using LinkWeb = FormDalMenu<TFLINK_WEB_ADE, LINK_WEB_ADE>;

QString fileLink()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("LINK.TXT"));
}

TEST_F(LinkWeb, TheFiveLinksSurviveSavingAndReopeningWithoutSurroundingBlanks)
{
    // The third address is left empty on purpose: it must keep its own line in the file, or the
    // fourth and fifth would move up one field on reopening.
    const QStringList indirizzi{QStringLiteral("https://area.esempio.it/fatture"), QStringLiteral("www.esempio.it/info"),
                                QString(), QStringLiteral("https://verifica.esempio.it"),
                                QStringLiteral("https://guida.esempio.it")};
    usaForm([&](TFLINK_WEB_ADE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Link alle pagine web utili"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("L0"));
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        for (int n = 0; n < NUMERO_LINK_WEB; ++n) {
            EXPECT_EQ(f.L[n]->text(), QString()) << "no file: empty";
            EXPECT_EQ(f.B[n]->text(), QStringLiteral("VAI"));
            retypeText(f.L[n], QStringLiteral("  ") + indirizzi[n] + QStringLiteral("   "));
        }
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    // Each address is trimmed and then written with one blank and CR LF, so the empty one becomes
    // a line holding just a blank.
    EXPECT_EQ(readBytes(fileLink()), QByteArray("https://area.esempio.it/fatture \r\nwww.esempio.it/info \r\n \r\n"
                                                "https://verifica.esempio.it \r\nhttps://guida.esempio.it \r\n"));
    // Destroying the forms discards what the fields hold in memory, so the second opening can only
    // show what the file gave. The forms must then be registered again before one can be opened.
    ui::destroyForms();
    REGISTRA_FORMS_EINVOICE();
    usaForm([&](TFLINK_WEB_ADE& f) {
        for (int n = 0; n < NUMERO_LINK_WEB; ++n)
            EXPECT_EQ(f.L[n]->text(), indirizzi[n]);
    });
}

TEST_F(LinkWeb, AShortFileFillsItsLinesOnlyAndVaiOpensTheTypedAddress)
{
    // Three lines for five fields: the first has blanks around it and the second is empty. The
    // form trims what it shows but does not rewrite the file.
    writeBytesFile(fileLink(), QByteArray(" https://uno.esempio.it \r\n\r\nmailto:fatture@esempio.it\r\n"));
    QStringList aperti;
    // The hook stands in for the shell and records each request; returning true reports the
    // opening as done. The previous hook is kept in primo.
    const auto primo = shell::setOpenHook([&](const QString& documento) {
        aperti.append(documento);
        return true;
    });
    usaForm([](TFLINK_WEB_ADE& f) {
        retypeText(f.L[3], QStringLiteral("www.quattro.esempio.it"));
        EXPECT_EQ(f.L[0]->text(), QStringLiteral("https://uno.esempio.it"));
        EXPECT_EQ(f.L[1]->text(), QString());
        for (int n = 0; n < NUMERO_LINK_WEB; ++n)
            click(f.B[n]);
    });
    // The forms are not destroyed this time, so the text typed in field 3 is still there: loading
    // touches only the fields that have a line in the file.
    usaForm([](TFLINK_WEB_ADE& f) {
        EXPECT_EQ(f.L[3]->text(), QStringLiteral("www.quattro.esempio.it")) << "past the file's lines: as it was";
        EXPECT_EQ(f.L[2]->text(), QStringLiteral("mailto:fatture@esempio.it"));
    });
    // The hook holds a reference to the local list, so the previous one must be back before the
    // test returns.
    shell::setOpenHook(primo);
    EXPECT_EQ(aperti, QStringList({QStringLiteral("https://uno.esempio.it"), QStringLiteral("mailto:fatture@esempio.it"),
                                   QStringLiteral("https://www.quattro.esempio.it")}))
        << "empty links open nothing; an address without a scheme opens in the browser, never as a file";
    EXPECT_EQ(readBytes(fileLink()), QByteArray(" https://uno.esempio.it \r\n\r\nmailto:fatture@esempio.it\r\n"))
        << "abandoned: nothing written";
}

} // namespace test_account_mail
