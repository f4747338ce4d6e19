// The certified-mail account from "Configura > Account PEC birrificio": the
// record at its place in "ACCOUNT_PEC.DAT", the servers a provider fills in only
// once the user has typed something, "Altro" and providers typed by hand, the
// lower-case fields, the password never on screen, a write that fails leaving
// the old account, and the reader that asks for the account when there is none.

#include "einvoice/UACCOUNT_PEC.h"
#include "einvoice/UFORMS_EINVOICE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextEdit.h"

#include "tests/einvoice/FormDalMenu.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtEndian>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace test_account_pec {

// Drives the account form through typing, focus changes and clicks, then checks both the fields on
// screen and the bytes of the file it leaves behind. Expected records are built in memory and
// compared with the file as raw bytes, so a change in a field that a test doesn't name shows up
// too. Most tests open the form through the shared fixture, while the last lets
// ACCOUNT_PEC_O_IMPOSTA open it. Filling in the servers depends on a key having been pressed and
// on focus moving, so the order of the steps inside each test matters.
constexpr int ACCOUNT_PEC_BIRRIFICIO = 310; // "Configura > Account PEC birrificio"

QString fileAccount()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("ACCOUNT_PEC.DAT"));
}

// Copies the record's whole memory image, sizeof r bytes, so a comparison covers every field and
// any filler between them, not just the fields a test sets.
QByteArray bytes(const REC_DITTA& r)
{
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

// A stored account: what a confirmation writes, a fresh record with these fields.
REC_DITTA account(const Campi<REC_DITTA>& campi)
{
    return record<REC_DITTA>(0, campi);
}

// The expected result of several tests. CHIRIF holds the provider's position in the form's list,
// counted from 0: this provider is 0, and the item chosen by index 1 elsewhere is stored as 1. The
// address is already in lower case, as a confirmation stores it.
REC_DITTA arubaDiProva()
{
    return account([](REC_DITTA& r) {
        r.CHIRIF = 0;
        r.RAGSOC = "Segreto-01";
        r.DENOM2 = "smtps.pec.aruba.it";
        r.LOCALI = "imaps.pec.aruba.it";
        r.ANNOTA = "birrificio@pec.it";
    });
}

struct Server {
    QString smtp;
    QString imap;
};

// DENOM2 holds the SMTP server and LOCALI the IMAP server, whatever their names suggest.
Server server(const TFACCOUNT_PEC& f)
{
    return {f.DENOM2->text(), f.LOCALI->text()};
}

using AccountPec = FormDalMenu<TFACCOUNT_PEC, ACCOUNT_PEC_BIRRIFICIO>;

TEST_F(AccountPec, AConfirmationWritesTheOneRecordAtTheOffsetsOtherWorkstationsRead)
{
    usaForm([](TFACCOUNT_PEC& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Impostazione dell'account della PEC"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("GESTORE"));
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        EXPECT_EQ(f.GESTORE->currentText(), QString()) << "no account yet: everything empty";
        retypeText(f.ANNOTA, QStringLiteral("Birrificio@PEC.it"));
        retypeText(f.RAGSOC, QStringLiteral("Segreto-01"));
        // The provider is typed after the other fields, so the next focus change is the one that
        // leaves it with keys already pressed.
        retypeText(f.GESTORE, QStringLiteral("Aruba"));
        f.DENOM2->setFocus(); // entering the SMTP field fills in the provider's servers
        EXPECT_EQ(f.DENOM2->text(), QStringLiteral("smtps.pec.aruba.it"));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    const QByteArray scritto = readBytes(fileAccount());
    // Stops the test on a shorter file, because the checks below read at fixed offsets from
    // constData().
    ASSERT_EQ(scritto.size(), 560) << "one record of 560 bytes";
    EXPECT_EQ(scritto, bytes(arubaDiProva()));
    // the places the other workstations read, byte by byte
    EXPECT_EQ(qFromLittleEndian<qint32>(scritto.constData() + 4), 0) << "GESTORE_PEC";
    EXPECT_EQ(scritto.mid(62, 10), QByteArray("Segreto-01")) << "password, as typed";
    EXPECT_EQ(scritto.mid(143, 18), QByteArray("smtps.pec.aruba.it"));
    EXPECT_EQ(scritto.mid(204, 18), QByteArray("imaps.pec.aruba.it"));
    EXPECT_EQ(scritto.mid(268, 17), QByteArray("birrificio@pec.it")) << "the address in lower case";
    // The address field starts at 268 and is 250 bytes wide. The 17 characters typed end at 285,
    // leaving 233 blanks up to 518.
    EXPECT_EQ(scritto.mid(285, 250 - 17), QByteArray(250 - 17, ' ')) << "padded with blanks";
}

TEST_F(AccountPec, AProviderFillsInItsServersOnlyOnceTheUserHasTyped)
{
    usaForm([](TFACCOUNT_PEC& f) {
        chooseItem(*f.GESTORE, 1); // "Legalmail", with the mouse, right after opening
        pressTab(f);
        f.DENOM2->setFocus();
        EXPECT_EQ(server(f).smtp, QString()) << "no key pressed yet: nothing filled in";
        EXPECT_EQ(server(f).imap, QString());

        // Any key counts, even one typed in a field that the fill then overwrites: the "x" is gone
        // once the IMAP server is filled in.
        typeText(f.LOCALI, QStringLiteral("x"));
        // Focus has to return to the provider first, since the fill happens on leaving it and the
        // earlier departure came before any key.
        f.GESTORE->setFocus();
        f.ANNOTA->setFocus(); // leaving the provider fills them now
        EXPECT_EQ(server(f).smtp, QStringLiteral("sendm.cert.legalmail.it"));
        EXPECT_EQ(server(f).imap, QStringLiteral("mbox.cert.legalmail.it"));
    });
}

// Covers exact list names, the same name in lower case, three domain-like spellings that lead to
// one provider's servers, and names that fill in nothing.
TEST_F(AccountPec, EachProviderOfTheListFillsBothServersTheOthersKeepWhatWasTyped)
{
    const Server typed{QStringLiteral("smtp.mio.it"), QStringLiteral("imap.mio.it")};
    const Server postecert{QStringLiteral("mail.postecert.it"), QStringLiteral("mail.postecert.it")};
    struct Caso {
        QString gestore; // as typed into the combo
        Server atteso;
    };
    const std::vector<Caso> casi{
        {QStringLiteral("Aruba"), {QStringLiteral("smtps.pec.aruba.it"), QStringLiteral("imaps.pec.aruba.it")}},
        {QStringLiteral("Postecert"), postecert},
        {QStringLiteral("poste.it"), postecert},
        {QStringLiteral("postel.it"), postecert},
        {QStringLiteral("postecert.it"), postecert},
        {QStringLiteral("aruba"), {QStringLiteral("smtps.pec.aruba.it"), QStringLiteral("imaps.pec.aruba.it")}},
        {QStringLiteral("Altro"), typed},
        {QStringLiteral("Kolst"), typed},
        {QStringLiteral("Gestore locale"), typed},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.gestore.toStdString());
        usaForm([&](TFACCOUNT_PEC& f) {
            // Both servers are typed before the provider, so each case starts from known text: a
            // fill must replace both values, and a provider without servers must leave both alone.
            retypeText(f.DENOM2, typed.smtp);
            retypeText(f.LOCALI, typed.imap);
            retypeText(f.GESTORE, c.gestore);
            pressTab(f);
            EXPECT_EQ(server(f).smtp, c.atteso.smtp);
            EXPECT_EQ(server(f).imap, c.atteso.imap);
        });
    }
}

// The index alone is stored for the provider: 9 for "Altro" and -1 for a name that isn't in the
// list. The typed name itself is not kept in the record.
TEST_F(AccountPec, AltroAndATypedProviderKeepTheTypedServersAndAreStoredBy9AndMinus1)
{
    struct Caso {
        QString gestore;
        std::int32_t indice;
    };
    // Nothing is cleared between the two passes, so the second opens on the account the first one
    // stored; that is why every field is retyped.
    for (const Caso& c : {Caso{QStringLiteral("Altro"), 9}, Caso{QStringLiteral("Gestore locale"), -1}}) {
        SCOPED_TRACE(c.gestore.toStdString());
        usaForm([&](TFACCOUNT_PEC& f) {
            retypeText(f.GESTORE, c.gestore);
            retypeText(f.DENOM2, QStringLiteral("SMTP.Mio.IT"));
            retypeText(f.LOCALI, QStringLiteral("IMAP.Mio.IT"));
            retypeText(f.ANNOTA, QStringLiteral("PEC@Mio.IT"));
            retypeText(f.RAGSOC, QStringLiteral("AbC dEf"));
            click(f.BCONF);
        });
        EXPECT_EQ(readBytes(fileAccount()), bytes(account([&](REC_DITTA& r) {
                      r.CHIRIF = c.indice;
                      r.RAGSOC = "AbC dEf";
                      r.DENOM2 = "smtp.mio.it";
                      r.LOCALI = "IMAP.Mio.IT";
                      r.ANNOTA = "pec@mio.it";
                  })))
            << "SMTP server and address in lower case, the IMAP server and the password as typed";
        // Reopening shows what survives the round trip: neither 9 nor -1 selects an item, so the
        // provider comes back empty while the servers come back as stored.
        usaForm([](TFACCOUNT_PEC& f) {
            EXPECT_EQ(f.GESTORE->currentText(), QString()) << "no provider of the list to show";
            EXPECT_EQ(server(f).smtp, QStringLiteral("smtp.mio.it"));
            EXPECT_EQ(server(f).imap, QStringLiteral("IMAP.Mio.IT"));
        });
    }
}

TEST_F(AccountPec, TheStoredAccountIsShownAgainThePasswordOnlyAsStars)
{
    // The record pairs provider 1 with the servers of provider 0 on purpose. If opening the form
    // refilled the servers, the SMTP field would show provider 1's server and the check below
    // would fail.
    files::writeRecords(fileAccount(), std::vector<REC_DITTA>{con(arubaDiProva(), [](REC_DITTA& r) { r.CHIRIF = 1; })});
    usaForm([](TFACCOUNT_PEC& f) {
        EXPECT_EQ(f.GESTORE->currentText(), QStringLiteral("Legalmail"));
        EXPECT_EQ(server(f).smtp, QStringLiteral("smtps.pec.aruba.it")) << "shown as stored, not refilled";
        EXPECT_EQ(f.ANNOTA->text(), QStringLiteral("birrificio@pec.it"));
        EXPECT_EQ(f.RAGSOC->text(), QStringLiteral("Segreto-01"));
        // text() still returns the real password, which a confirmation needs; only displayText()
        // is masked, with one star for each of the 10 characters.
        EXPECT_EQ(f.RAGSOC->displayText(), QString(10, QLatin1Char('*')));
        for (const QLabel* l : f.findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains(QStringLiteral("Segreto")));
        // A newly typed character must be masked at once too, making 11 stars, rather than showing
        // until the next key.
        typeText(f.RAGSOC, QStringLiteral("2"));
        EXPECT_EQ(f.RAGSOC->displayText(), QString(11, QLatin1Char('*')));
    });
    EXPECT_EQ(readBytes(fileAccount()), bytes(con(arubaDiProva(), [](REC_DITTA& r) { r.CHIRIF = 1; })))
        << "abandoned: nothing written";
}

TEST_F(AccountPec, TheLibraryButtonTellsTheSystemsLibrariesAreUsedAndDownloadsNothing)
{
    MessageScript messaggi;
    // The answer is queued before the click, since the message box appears while the click is
    // being handled.
    messaggi.answer(ui::Button::Ok);
    const auto prima = folderSnapshot(cartella.path());
    usaForm([](TFACCOUNT_PEC& f) { click(f.BSSL); });
    ASSERT_EQ(messaggi.texts().size(), 1);
    EXPECT_TRUE(messaggi.texts().front().contains(QStringLiteral("librerie SSL/TLS del sistema")));
    EXPECT_EQ(folderSnapshot(cartella.path()), prima) << "no file written anywhere";
}

// The arguments are the account stored beforehand, the edit to confirm and the button that
// confirms it. The new password differs from the stored one, so a write that got through would
// change the file.
TEST_F(AccountPec, AWriteThatFailsLeavesTheOldAccountAndTheFormOpen)
{
    confermaCheFallisceLasciaIlFileELaFormAperta(
        [] { files::writeRecords(fileAccount(), std::vector<REC_DITTA>{arubaDiProva()}); },
        [](TFACCOUNT_PEC& f) { retypeText(f.RAGSOC, QStringLiteral("Nuova")); }, &TFACCOUNT_PEC::BCONF);
}

TEST_F(AccountPec, TheReaderAsksForTheAccountOnlyWhenThereIsNone)
{
    // The form's script is queued before the call because the reader opens the form itself and
    // returns only after it is closed.
    forms.then<TFACCOUNT_PEC>([](TFACCOUNT_PEC& f) { click(f.BABBAN); });
    EXPECT_EQ(ACCOUNT_PEC_O_IMPOSTA(), std::nullopt) << "left without saving: no account";

    forms.then<TFACCOUNT_PEC>([](TFACCOUNT_PEC& f) {
        // The servers are filled in on a focus change, and Qt widgets get focus events only in the
        // active window.
        activate(f);
        retypeText(f.GESTORE, QStringLiteral("Aruba"));
        // Moving from the provider to the address fills in the servers, which this script never
        // types.
        retypeText(f.ANNOTA, QStringLiteral("birrificio@pec.it"));
        retypeText(f.RAGSOC, QStringLiteral("Segreto-01"));
        click(f.BCONF);
    });
    const std::optional<REC_DITTA> impostato = ACCOUNT_PEC_O_IMPOSTA();
    ASSERT_TRUE(impostato.has_value());
    EXPECT_EQ(impostato->DENOM2.text(), QStringLiteral("smtps.pec.aruba.it")) << "trimmed";
    // The reader returns trimmed fields, so they are padded again before the comparison with the
    // stored layout.
    EXPECT_EQ(bytes(dati::padded(*impostato)), bytes(arubaDiProva())) << "as stored";

    // with an account the form does not open (an unscripted form would fail the test)
    const std::optional<REC_DITTA> letto = ACCOUNT_PEC_O_IMPOSTA();
    // No script is queued for this second call, so the value can only come from the file written
    // above.
    ASSERT_TRUE(letto.has_value());
    EXPECT_EQ(letto->ANNOTA.text(), QStringLiteral("birrificio@pec.it"));
    EXPECT_EQ(letto->RAGSOC.text(), QStringLiteral("Segreto-01"));
}

} // namespace test_account_pec
