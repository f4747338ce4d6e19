// The deletion of a party chosen in the party chooser: its summary, "SI" that
// removes the index record and empties the legal seat and the operating seats
// (the files stay), any other answer that deletes nothing, and a deletion that
// fails at any write step and leaves every file of the parties as it was.

#include "masterdata/UCANCELLA_DITTA.h"
#include "masterdata/USCEGLI_DITTA.h"
#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_DITTE.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/TextEdit.h"

#include "tests/masterdata/EditoriTabelle.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>

namespace {

// ALBERGO BIANCHI (1) with his legal seat and two operating seats; ROSSI (2).
class CancellaDitta : public EditoriTabelle {
protected:
    // Five files are written before each test: the index, then a legal seat file and an operating
    // seats file for each of the two parties. The failure test asserts that count, so a file added
    // here changes it.
    CancellaDitta()
    {
        // ALBERGO BIANCHI has to be the first entry the chooser lists, because `cancella` always
        // picks item 0.
        files::writeRecords(PERCORSO_DITTE(), std::vector<REC_DITTA>{ditta(1, "ALBERGO BIANCHI", [](REC_DITTA& d) {
                                                                        d.CLIENT = 1;
                                                                        d.DENOM2 = "HOTEL";
                                                                        d.CODFIS = "01234567890";
                                                                        d.IDPIVA = "IT";
                                                                        d.PARIVA = "01234567890";
                                                                        d.LOCALI = "ASTI";
                                                                        d.PROVIN = "AT";
                                                                    }),
                                                                    ditta(2, "ROSSI")});
        // The town and province are set on the index record and not here, while the postcode is
        // set here: the summary line "14100 ASTI AT" needs both records.
        files::writeRecords(PERCORSO_SEDE_LEGALE(1), std::vector<REC_SEDE>{sede(0, "ALBERGO BIANCHI", [](REC_SEDE& s) {
                                                         s.CODELE = "ABC1234";
                                                         s.INDIRI = "VIA ROMA 3";
                                                         s.CODPST = "14100";
                                                         s.TELEFO = "0141 1";
                                                         s.CELLUL = "333 2";
                                                         s.E_MAIL = "info@bianchi.it";
                                                         s.P_E_C_ = "bianchi@pec.it";
                                                     })});
        files::writeRecords(PERCORSO_SEDI_OPERATIVE(1), std::vector<REC_SEDE>{sede(1, "MAGAZZINO", [](REC_SEDE& s) {
                                                                                  s.INDIRI = "VIA PO 1";
                                                                                  s.CODPST = "14100";
                                                                                  s.LOCALI = "ASTI";
                                                                                  s.PROVIN = "AT";
                                                                              }),
                                                                              sede(2, "DEPOSITO", [](REC_SEDE& s) {
                                                                                  // This seat gets no address or postcode, so its
                                                                                  // summary line must close up to "DEPOSITO MILANO
                                                                                  // MI".
                                                                                  s.LOCALI = "MILANO";
                                                                                  s.PROVIN = "MI";
                                                                              })});
        // The second party is the control: its two files must come through the deletion byte for
        // byte.
        files::writeRecords(PERCORSO_SEDE_LEGALE(2), std::vector<REC_SEDE>{sede(0, "ROSSI")});
        files::writeRecords(PERCORSO_SEDI_OPERATIVE(2), std::vector<REC_SEDE>{sede(1, "ROSSI DEPOSITO")});
    }

    // The user chooses ALBERGO BIANCHI for "Cancella ditta", answers the deletion
    // form as `risponde` says, and is back in the chooser, which `dopo` looks at.
    void cancella(const std::function<void(TFCANCELLA_DITTA&)>& risponde,
                  const std::function<void(TFSCEGLI_DITTA&)>& dopo = {})
    {
        usa<TFSCEGLI_DITTA>(voce::CANCELLA_DITTA, [&](TFSCEGLI_DITTA& f) {
            chooseItem(*f.CELENCO, 0);
            // The handler is queued before BCONF is clicked, since that click is what brings up
            // the deletion form.
            forms.then<TFCANCELLA_DITTA>([&](TFCANCELLA_DITTA& c) {
                activate(c);
                risponde(c);
                EXPECT_FALSE(c.isVisible()) << "the form closes after any answer";
                // EXPECT_FALSE does not stop the test, so a form still open after a failed check
                // is left through BABBANDONA and the chooser can carry on.
                if (c.isVisible())
                    click(c.BABBANDONA);
            });
            click(f.BCONF);
            // `dopo` is optional, and calling an empty std::function would throw. It runs after
            // the click on BCONF, so it sees the list as the answer left it.
            if (dopo)
                dopo(f);
        });
    }
};

QStringList nomiInElenco(const TFSCEGLI_DITTA& f)
{
    QStringList nomi;
    // Only the text before the first space is kept, so an entry starting "ALBERGO BIANCHI" gives
    // "ALBERGO" and the rest of the row does not matter.
    for (int i = 0; i < f.CELENCO->count(); ++i)
        nomi << f.CELENCO->itemText(i).section(QLatin1Char(' '), 0, 0);
    return nomi;
}

TEST_F(CancellaDitta, OnlySiDeletesThePartyAndItsSeatFilesStayEmpty)
{
    // One snapshot serves all three refusals: as none may write anything, the same party can be
    // chosen again on each pass.
    const auto prima = folderSnapshot(CARTELLA_DITTE);
    // Nothing typed, a plain no, and "s", which shows that the beginning of "SI" is not enough.
    for (const char* risposta : {"", "no", "s"}) {
        SCOPED_TRACE(risposta);
        cancella([&](TFCANCELLA_DITTA& c) {
            EXPECT_EQ(focusedControl(c), QStringLiteral("ECONF"));
            typeText(c.ECONF, QString::fromLatin1(risposta));
            pressEnter(c);
        });
        EXPECT_EQ(folderSnapshot(CARTELLA_DITTE), prima);
    }

    cancella(
        [](TFCANCELLA_DITTA& c) {
            // The text is compared whole, so the line holding one space and the leading blanks
            // before "id. 1" and the dashes count. Number and prefix join as "IT 01234567890", and
            // the two telephone numbers share one line.
            EXPECT_EQ(c.RICHNOME->toPlainText(), QStringLiteral("ALBERGO BIANCHI\nHOTEL\n"
                                                                "codice fiscale: 01234567890\n"
                                                                "partita I.V.A.: IT 01234567890\n"
                                                                "Id. fatt. el.: ABC1234\n"
                                                                "VIA ROMA 3\n"
                                                                "14100 ASTI AT\n"
                                                                "telefono 0141 1 333 2\n"
                                                                "info@bianchi.it\n"
                                                                "bianchi@pec.it\n"
                                                                " \n"
                                                                " id. 1\n"
                                                                " ----------------------- Altre sedi: \n"
                                                                "MAGAZZINO VIA PO 1 14100 ASTI AT\n"
                                                                "DEPOSITO MILANO MI"));
            // Lower case is typed on purpose: the field turns it into "SI", so the refusal of "s"
            // above is not a matter of case.
            typeText(c.ECONF, QStringLiteral("si"));
            EXPECT_EQ(c.ECONF->text(), QStringLiteral("SI"));
            pressEnter(c);
        },
        [](TFSCEGLI_DITTA& f) {
            EXPECT_EQ(nomiInElenco(f), QStringList{QStringLiteral("ROSSI")}) << "the list no longer shows him";
        });

    const auto ditte = files::readRecords<REC_DITTA>(PERCORSO_DITTE());
    // This must be an ASSERT, because the next line reads element 0.
    ASSERT_EQ(ditte.size(), 1u);
    EXPECT_EQ(ditte[0].ID, 2);
    // Existence and size are checked apart, so that a deletion which removed the files instead of
    // emptying them would fail here.
    for (const QString& file : {PERCORSO_SEDE_LEGALE(1), PERCORSO_SEDI_OPERATIVE(1)}) {
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        EXPECT_EQ(files::fileSize(file), 0) << file.toStdString();
    }
    for (const QString& file : {PERCORSO_SEDE_LEGALE(2), PERCORSO_SEDI_OPERATIVE(2)})
        EXPECT_EQ(readBytes(file), prima.at(file)) << "another party's files";
}

// The deletion fails at each of its write steps in turn, until one run gets through.
TEST_F(CancellaDitta, ADeletionThatFailsAtAnyStepLeavesThePartysFilesAsTheyWere)
{
    const auto prima = folderSnapshot(CARTELLA_DITTE);
    // Guards the comparisons below: two snapshots of an empty folder would also be equal.
    ASSERT_EQ(prima.size(), 5u);
    messaggi.allowUnscripted(); // the error box of each failed run
    int fallite = 0;
    // Each pass moves the failure one step further. If the deletion had 6 steps, passes 1 to 6
    // would fail and pass 7 would succeed with `fallite` at 6. The limit of 40 ends the loop if no
    // pass ever succeeds.
    for (int passo = 1; passo < 40; ++passo) {
        SCOPED_TRACE(passo);
        cancella([passo](TFCANCELLA_DITTA& c) {
            typeText(c.ECONF, QStringLiteral("SI"));
            // The fault is armed after the typing and cleared right after Enter, so it covers the
            // deletion alone and not the later steps of the test.
            files::FaultInjection::failAtStep(passo);
            pressEnter(c);
            files::FaultInjection::reset();
        });
        // The index starts with two records, so one left means this pass went through. Leaving
        // before the increment keeps the successful pass out of `fallite`.
        if (files::readRecords<REC_DITTA>(PERCORSO_DITTE()).size() == 1)
            break;
        ++fallite;
        // The count is a running total, one error box for each failed pass.
        EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), fallite);
        EXPECT_EQ(folderSnapshot(CARTELLA_DITTE), prima);
    }
    EXPECT_GE(fallite, 3) << "the index and both seat files are written";
    // Messages of every kind are counted here, so the pass that succeeds must show none.
    EXPECT_EQ(messaggi.requests().size(), static_cast<std::size_t>(fallite));
    // After all the failed attempts, the last pass must still reach the same end as an undisturbed
    // deletion.
    EXPECT_EQ(files::fileSize(PERCORSO_SEDE_LEGALE(1)), 0);
    EXPECT_EQ(files::fileSize(PERCORSO_SEDI_OPERATIVE(1)), 0);
}

} // namespace
