// The sending driver over the invoices and credit notes of a period, from the
// four menu actions: the list and its texts (two years, a deposit's register, a
// credit note), the list kept while the period stays, the guard of CONFERMA;
// through an intermediary the files in its exchange folder and the state
// recorded without sending date (the own certified mail in InvioFatturePecTest);
// a refused document told and skipped; through an intermediary a write that
// fails leaves the document handed over and recorded, or neither; in the
// references mode the references form once per item.

#include "einvoice/USDI_CREAXML.h"
#include "tests/einvoice/InvioFattureProva.h"
#include "einvoice/USDI_INVIA_PEC.h"
#include "einvoice/USDI_MOD_RIF.h"
#include "einvoice/UFORMS_EINVOICE.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_STATO_SDI.h"
#include "core/UKIT_EDITORE_DOCUMENTO.h"
#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using files::joinPath;

namespace test_invio_fatture {

// Each test gets its own temporary folder. TearDown runs before the members are destroyed, so the
// forms are gone before the folder object is.
class InvioFatture : public testing::Test {
protected:
    void TearDown() override
    {
        // The injected failure is static state: left armed, it would reach into the writes of the
        // next test.
        files::FaultInjection::reset();
        ui::destroyForms();
    }
    TempFolder cartella;
};

// Opens the same period in both modes. Creation lists the five documents still to be sent; the
// references mode also lists number 14, which already has its progressive.
TEST_F(InvioFatture, TheListShowsThePeriodLaterYearFirstRegisterByRegisterAndKeepsItsTicksWhileThePeriodStays)
{
    semina(MODO_TRASMISSIONE::DA_TERZI);
    // The order is by year first, then by register: number 40 comes last although it belongs to
    // the same kind of register as number 12, because it is of 2023.
    const QStringList daInviare = {
        QStringLiteral("   12\\FATTURE_IMM del 15/03/2024 MARIO ROSSI   RSSMRA80A01H501U"),
        QStringLiteral("   13\\FATTURE_IMM del 20/03/2024 COMUNE DI ALBA UFFICIO ECONOMATO 00345670049 00345670049"),
        QStringLiteral("    8\\FATTURE_ACC_25 del 18/03/2024 ENOTECA LANGHE SRL  03456789012 "),
        QStringLiteral("    6\\NOTE_CREDITO del 22/03/2024 BAR DEL CORSO DI BIANCHI LUCA  02345678901 "),
        QStringLiteral("   40\\FATTURE_IMM del 28/12/2023 MARIO ROSSI   RSSMRA80A01H501U"),
    };
    DialogScript forms;
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usaDriver(forms, CREA_PER_TERZI, [&](TFSDI_CREAXML& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Genera i file XML da inviare al Sdi"));
        EXPECT_EQ(checkListLines(*f.ELENCO), daInviare);
        // item i is record i of the work file, with its register and deposit
        const auto elencati = files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("SDI.DAT")));
        ASSERT_EQ(elencati.size(), 5u);
        // Pairs of register type and deposit: 3 is FATTURE_IMM, 6 with deposit 25 is
        // FATTURE_ACC_25, 7 is NOTE_CREDITO. Types and deposits must follow the lines above one
        // for one.
        const std::vector<std::pair<std::int32_t, std::int32_t>> origini = {{3, 0}, {3, 0}, {6, 25}, {7, 0}, {3, 0}};
        for (std::size_t i = 0; i < origini.size(); ++i) {
            EXPECT_EQ(elencati[i].TIPO_ORIGINE, origini[i].first) << i;
            EXPECT_EQ(elencati[i].DEPOSITO_ORIGINE, origini[i].second) << i;
        }
        // The record id is not the printed number: this invoice is shown as number 8 and has id 5.
        EXPECT_EQ(elencati[2].ID, 5);
        // the same period again keeps the list and its ticks; another one rebuilds it
        tick(*f.ELENCO, 1);
        typePeriodIntoList(f, DAL, AL);
        EXPECT_TRUE(f.ELENCO->isChecked(1));
        typePeriodIntoList(f, QStringLiteral("01/01/2024"), AL);
        // Starting from January drops only the invoice of 28/12/2023, so the first four lines
        // remain; the tick set on item 1 is lost with the rebuild.
        EXPECT_EQ(checkListLines(*f.ELENCO), daInviare.mid(0, 4));
        EXPECT_FALSE(f.ELENCO->isChecked(1));
    });
    usaDriver(forms, MODIFICA_MANUALMENTE, [&](TFSDI_CREAXML& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica i riferimenti attribuiti dal Sdi"));
        const QStringList tutti = checkListLines(*f.ELENCO);
        ASSERT_EQ(tutti.size(), 6);
        // In this mode the progressive and a space come before the text. A document without one
        // has just the space, so its line is the earlier one shifted by a single character.
        EXPECT_EQ(tutti[0], QLatin1Char(' ') + daInviare[0]);
        EXPECT_EQ(tutti[2], QStringLiteral("A009G    14\\FATTURE_IMM del 21/03/2024 MARIO ROSSI   RSSMRA80A01H501U"));
        EXPECT_EQ(tutti[5], QLatin1Char(' ') + daInviare[4]);
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

// The driver is used once with a typed period and then opened again: the second opening must
// propose its own dates and not the ones typed before.
TEST_F(InvioFatture, TheFormProposesTheLastTwentyDaysNeverBefore2019)
{
    semina(MODO_TRASMISSIONE::DA_TERZI);
    DialogScript forms;
    usaDriver(forms, CREA_PER_TERZI, [&](TFSDI_CREAXML&) {});
    // This opening does not go through usaDriver, which would type a period over the proposed
    // dates, so the forms are registered here.
    REGISTRA_FORMS_EINVOICE();
    useFromMenu<TFSDI_CREAXML>(forms, CREA_PER_TERZI, [&](TFSDI_CREAXML& f) {
        const QDate dal = QDate::currentDate().addDays(-20);
        EXPECT_EQ(f.ALLADATA->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        // The start is today less twenty days, held at 01/01/2019: on 10/01/2019 the subtraction
        // would give 21/12/2018, and the first of January is expected instead.
        EXPECT_EQ(f.DALLADATA->text(),
                  (dal.year() < 2019 ? QDate(2019, 1, 1) : dal).toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        // The guard is already up on a form just opened, before the list has been touched.
        EXPECT_TRUE(f.guardia());
    });
}

// Three cases run through the same steps: prepare the data, choose in the list, confirm. Each must
// give exactly one message and leave the data files as they were.
TEST_F(InvioFatture, WithoutTransmitterOrWithNothingTickedNothingIsWritten)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::function<void(TFSDI_CREAXML&)> scegli;
        QString messaggio;
        QString fuoco;
    };
    const auto primo = [](TFSDI_CREAXML& f) { tick(*f.ELENCO, 0); };
    const std::vector<Caso> casi = {
        {"no transmitter", [] { QFile::remove(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT"))); },
         primo, QStringLiteral("ATTENZIONE NON SONO STATI INDICATI I DATI DEL TRASMITTENTE"), QString()},
        {"a transmitter without identifier",
         [] {
             // The file exists and has a mode, but no country or tax number: that counts as having
             // no transmitter, with the same message as a missing file.
             files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")),
                                 std::vector<REC_SEDE>{sede(0, QString(), [](REC_SEDE& s) { s.CHIRIF = 1; })});
         },
         primo, QStringLiteral("ATTENZIONE NON SONO STATI INDICATI I DATI DEL TRASMITTENTE"), QString()},
        {"nothing ticked", [] {},
         [](TFSDI_CREAXML& f) {
             // Ticked and then unticked, so the list has been used and the confirmation gets past
             // the guard to the check on an empty choice. With an untouched list it would stop
             // earlier, without a message.
             tick(*f.ELENCO, 0);
             tick(*f.ELENCO, 0);
         },
         QStringLiteral("Selezionare almeno un documento"), QStringLiteral("ELENCO")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A folder for each case, so that a transmitter removed or blanked by one does not carry
        // over to the next.
        TempFolder proprio;
        semina(MODO_TRASMISSIONE::DA_TERZI);
        caso.prepara();
        // Taken after the case has been prepared, so the change made by the preparation itself is
        // not counted as a write of the driver.
        const auto prima = dataFiles(CARTELLA_BASE);
        DialogScript forms;
        MessageScript messaggi;
        messaggi.allowUnscripted();
        usaDriver(forms, CREA_PER_TERZI, [&](TFSDI_CREAXML& f) {
            caso.scegli(f);
            click(f.BCONF);
            EXPECT_EQ(messaggi.texts(), QStringList{caso.messaggio});
            if (!caso.fuoco.isEmpty()) {
                EXPECT_EQ(focusedControl(f), caso.fuoco);
            }
        });
        EXPECT_TRUE(dataFiles(CARTELLA_BASE) == prima);
    }
}

// Follows a whole sending: first the guard, then five files generated, copied and recorded, and
// lastly the document sent earlier, which must not change.
TEST_F(InvioFatture, ThroughTheIntermediaryEachTickedFileIsCopiedAndRecordedWithoutSendingDate)
{
    semina(MODO_TRASMISSIONE::DA_TERZI);
    // Document 3 is the one already sent; its history is read before the run to be compared at the
    // end.
    const QByteArray storiaInviata = readBytes(accanto(immediate(), 3, "SDI"));
    DialogScript forms;
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usaDriver(forms, CREA_PER_TERZI, [&](TFSDI_CREAXML& f) {
        // the guard: a confirmation before the list is touched does nothing
        f.ELENCO->setAllChecked(true);
        click(f.BCONF);
        EXPECT_EQ(messaggi.texts(), QStringList());
        EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        EXPECT_EQ(files::listFolder(scambio()), QStringList());

        inviaTutti(f);
        EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("XML generati nella cartella ") + scambio()
                                                + QStringLiteral(": 5")});
        EXPECT_EQ(checkListLines(*f.ELENCO), QStringList()) << "what was handed over is no longer listed";
        // a second press right after only moves the focus
        click(f.BCONF);
        EXPECT_EQ(messaggi.texts().size(), 1);
    });
    // one file per document, progressives in list order, later year first
    struct Atteso {
        QString registro;
        std::int32_t id;
        const char* progressivo;
    };
    // The number runs on across registers and years, from 001 to 005, while the final letter goes
    // with the year: G for the 2024 documents, F for the one of 2023.
    const std::vector<Atteso> attesi = {{immediate(), 1, "A001G"},
                                        {immediate(), 2, "A002G"},
                                        {registro("2024", "FATTURE_ACC_25"), 5, "A003G"},
                                        {registro("2024", "NOTE_CREDITO"), 4, "A004G"},
                                        {registro("2023", "FATTURE_IMM"), 6, "A005F"}};
    QStringList files;
    for (const Atteso& a : attesi) {
        SCOPED_TRACE(a.progressivo);
        const QString nome = QStringLiteral("IT01234567890_") + QString::fromLatin1(a.progressivo)
            + QStringLiteral(".XML");
        files << nome;
        // The file kept in _ELETTRONICHE and the copy in the exchange folder must be identical.
        EXPECT_EQ(readBytes(joinPath(scambio(), nome)), readBytes(joinPath(elettroniche(), nome)));
        const REC_DOCUMENTO d = nelRegistro(a.registro, a.id);
        // The register keeps the progressive padded with blanks to ten characters: "A001G" is read
        // back with five blanks after it.
        EXPECT_EQ(d.PROGRESSIVO_INVIO.text(), QString::fromLatin1(a.progressivo).leftJustified(10));
        EXPECT_EQ(d.DATA_SDI, 0) << "no sending date through an intermediary";
        EXPECT_EQ(d.ULTIMO_CODICE_SDI.bytes(), std::string_view("  "));
        const auto storia = files::readRecords<REC_STATO_SDI>(accanto(a.registro, a.id, "SDI"));
        ASSERT_EQ(storia.size(), 1u);
        // The expected history entry is built from the file name and today's date, then compared
        // as raw bytes, so a difference in any field of the record shows.
        const REC_STATO_SDI voce = dati::VOCE_INVIO_SDI(nome, oggi());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&storia[0]), sizeof voce),
                  QByteArray(reinterpret_cast<const char*>(&voce), sizeof voce));
    }
    // The exchange folder must hold these five names and no other, so a stray or partial file
    // would fail here too.
    files.sort();
    EXPECT_EQ(files::listFolder(scambio()), files);
    EXPECT_EQ(nelRegistro(immediate(), 3).PROGRESSIVO_INVIO.text().trimmed(), QStringLiteral("A009G"));
    EXPECT_EQ(readBytes(accanto(immediate(), 3, "SDI")), storiaInviata) << "the one sent before is left alone";
}

// Three documents are ticked and the middle one cannot be generated. The run must go on to the
// credit note, and the summary counts only the two that succeeded.
TEST_F(InvioFatture, ARefusedDocumentIsToldAndSkippedTheOthersGoOnWithoutAProgressiveSpent)
{
    semina(MODO_TRASMISSIONE::DA_TERZI);
    const QString dgd = accanto(immediate(), 2, "DGD");
    auto dati = files::readRecords<REC_DATI_DOCUMENTO>(dgd);
    // Blanking the document type in the data file beside the register is what makes invoice 13
    // refused; its register record is not touched.
    dati[0].TIPO_DOCUMENTO_FE = QString();
    files::writeRecords(dgd, dati);
    DialogScript forms;
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usaDriver(forms, CREA_PER_TERZI, [&](TFSDI_CREAXML& f) {
        inviaTre(f);
        const QStringList testi = messaggi.texts();
        ASSERT_EQ(testi.size(), 2);
        // Documents are named by number and register type: 13/3 is number 13 of type 3. No
        // progressive appears, as the refusal comes before one is spent.
        EXPECT_TRUE(testi[0].startsWith(
            QStringLiteral("Fattura elettronica del documento n° 13/3 del 20/03/2024 non generata:\n")))
            << testi[0].toStdString();
        EXPECT_EQ(testi[1], QStringLiteral("XML generati nella cartella ") + scambio() + QStringLiteral(": 2"));
        // Of the five listed, 12 and 6 have gone. The refused 13 stays beside the two that were
        // never ticked, ready to be sent again.
        EXPECT_EQ(checkListLinesToDate(*f.ELENCO),
                  QStringList({QStringLiteral("   13\\FATTURE_IMM del 20/03/2024"),
                               QStringLiteral("    8\\FATTURE_ACC_25 del 18/03/2024"),
                               QStringLiteral("   40\\FATTURE_IMM del 28/12/2023")}));
    });
    EXPECT_EQ(nelRegistro(immediate(), 1).PROGRESSIVO_INVIO.text().trimmed(), QStringLiteral("A001G"));
    EXPECT_EQ(nelRegistro(immediate(), 2).PROGRESSIVO_INVIO.text().trimmed(), QString());
    // The credit note was third in the choice but takes the second progressive; had the refusal
    // used one up, it would be A003G.
    EXPECT_EQ(nelRegistro(registro("2024", "NOTE_CREDITO"), 4).PROGRESSIVO_INVIO.text().trimmed(),
              QStringLiteral("A002G"))
        << "the refused one spent no progressive";
}

TEST_F(InvioFatture, AFileNotCopiedIntoTheExchangeFolderIsNoHandOver)
{
    semina(MODO_TRASMISSIONE::DA_TERZI);
    // Undoes the folder made by semina, so the XML can be generated but its copy has nowhere to
    // go.
    QDir(scambio()).removeRecursively();
    const QByteArray prima = readBytes(immediate());
    DialogScript forms;
    MessageScript messaggi;
    messaggi.allowUnscripted();
    usaDriver(forms, CREA_PER_TERZI, [&](TFSDI_CREAXML& f) {
        tick(*f.ELENCO, 0);
        click(f.BCONF);
        const QStringList testi = messaggi.texts();
        ASSERT_EQ(testi.size(), 2);
        // Unlike a refused document, this one is named with its progressive, since the failure
        // comes after A001G was assigned.
        EXPECT_TRUE(testi[0].startsWith(QStringLiteral(
            "Fattura elettronica del documento n° 12/3 del 15/03/2024 (progressivo A001G) non generata:\n")))
            << testi[0].toStdString();
        EXPECT_EQ(testi[1], QStringLiteral("XML generati nella cartella ") + scambio() + QStringLiteral(": 0"));
        EXPECT_EQ(f.ELENCO->count(), 5) << "still to be sent";
    });
    // The register must match byte for byte and no history file may appear, so the document can be
    // sent again as if never tried.
    EXPECT_EQ(readBytes(immediate()), prima);
    EXPECT_FALSE(files::fileExists(accanto(immediate(), 1, "SDI")));
}

// Each write step of the confirmation failing in turn, through the intermediary:
// the file, its copy and the record of the hand-over are one work, so the
// document stands either handed over and recorded (a step of the list rebuilt
// after) or as it was, with neither file nor copy, told "non generata"; never a
// copy the register does not know, nor a document named "inviata ma non
// registrata".
TEST_F(InvioFatture, EveryFailingStepThroughTheIntermediaryLeavesTheDocumentHandedOverAndRecordedOrNeither)
{
    // Runs one confirmation of the first document and returns how many write steps it took. Only
    // the click is measured: seeding and typing the period come before it and are not counted.
    const auto invia = [](const std::function<void()>& primaDiScrivere, QStringList* testi) {
        int passi = 0;
        DialogScript forms;
        MessageScript messaggi;
        messaggi.allowUnscripted();
        usaDriver(forms, CREA_PER_TERZI, [&](TFSDI_CREAXML& f) {
            tick(*f.ELENCO, 0);
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
        });
        if (testi)
            *testi = messaggi.texts();
        return passi;
    };
    int passiTotali = 0;
    {
        // A first run without failures gives the number of steps to go through; its folder ends
        // with this block, so the later runs start clean of it.
        TempFolder prova;
        semina(MODO_TRASMISSIONE::DA_TERZI);
        passiTotali = invia([] {}, nullptr);
    }
    // With too low a count the loop below would hardly run and the test would pass without having
    // tried anything.
    ASSERT_GT(passiTotali, 3);
    const QString file = QStringLiteral("IT01234567890_A001G.XML");
    int nonGenerati = 0;
    for (int passo = 1; passo <= passiTotali; ++passo) {
        SCOPED_TRACE(passo);
        TempFolder proprio;
        // Seeded anew for each step, so every run meets the same writes in the same order and step
        // n is the same write as in the counting run.
        semina(MODO_TRASMISSIONE::DA_TERZI);
        const auto prima = dataFiles(CARTELLA_BASE);
        QStringList testi;
        invia(
            [&] {
                // Armed only now, just before the click, so the steps are counted from the
                // confirmation and the seeding cannot use them up.
                files::FaultInjection::reset();
                files::FaultInjection::failAtStep(passo);
            },
            &testi);
        // Disarmed before the checks, and before the next round seeds its folder.
        files::FaultInjection::reset();
        const bool copiato = files::fileExists(joinPath(scambio(), file));
        const bool registrato = !nelRegistro(immediate(), 1).PROGRESSIVO_INVIO.text().trimmed().isEmpty();
        const QString tutti = testi.join(u'|');
        EXPECT_FALSE(tutti.contains(QStringLiteral("inviata ma non registrata"))) << tutti.toStdString();
        EXPECT_EQ(copiato, registrato);
        // The failing step came after the hand-over was recorded, so the data have rightly changed
        // and there is no unchanged state to compare.
        if (registrato)
            continue;
        ++nonGenerati;
        EXPECT_TRUE(dataFiles(CARTELLA_BASE) == prima) << "no file, no copy, the counter and the register as they were";
        EXPECT_TRUE(tutti.contains(QStringLiteral(" non generata:\n"))) << tutti.toStdString();
    }
    EXPECT_GE(nonGenerati, 5) << "the counter's, the file's, the copy's, the register's and the history's steps at least";
}

// Two items are ticked, one already sent and one not, to show that this mode opens the references
// form for both, in list order.
TEST_F(InvioFatture, TheReferencesModeOpensTheReferencesFormOncePerTickedItem)
{
    semina(MODO_TRASMISSIONE::PEC_AZIENDA);
    DialogScript forms;
    MessageScript messaggi;
    messaggi.allowUnscripted();
    QStringList aperti;
    usaDriver(forms, MODIFICA_RIFERIMENTI, [&](TFSDI_CREAXML& f) {
        // Both forms are scripted before the confirmation, because they open while the click is
        // still being handled.
        for (int i = 0; i < 2; ++i) {
            forms.then<TFSDI_MOD_RIF>([&](TFSDI_MOD_RIF& r) {
                aperti << r.NUMDOC->text() + u'|' + r.PRUNEL->text();
                // Each form is left without saving, so all six items must still be listed
                // afterwards.
                click(r.BABBANDONA);
            });
        }
        tick(*f.ELENCO, 2);
        tick(*f.ELENCO, 3);
        click(f.BCONF);
        EXPECT_EQ(f.ELENCO->count(), 6);
    });
    // Each entry is the document, a bar and its progressive. A deposit's register adds the deposit
    // after the type, as in 8/6_25, and that invoice has no progressive yet, so nothing follows
    // the bar.
    EXPECT_EQ(aperti, QStringList({QStringLiteral("14/3|A009G"), QStringLiteral("8/6_25|")}));
    EXPECT_EQ(messaggi.texts(), QStringList()) << "no summary in this mode";
}

} // namespace test_invio_fatture
