// The print settings of transport documents from the four menu actions that
// open them: the kind's file created blank when missing, the zoom at least 50,
// the logo items of the kind, the fields the form does not show written back as
// they were read, and a write that fails leaving the old file and the form open.

#include "transport/UDOC_TRASPORTO_NOTE.h"
#include "transport/UFORMS_TRANSPORT.h"
#include "transport/stampa/UKIT_IMPOSTAZIONI_TRASPORTO.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/MemoEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordImage.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace test_trasporto_note {

// The numbers of the menu actions that open the form. The two DDT actions lead to the same
// IMPDDT.DAT, so what is confirmed from one is what the other shows.
constexpr int STAMPA_XAB = 92;             // "XAB sede > Imposta la stampa degli XAB"
constexpr int STAMPA_DDT_SEDE = 102;       // "DDT sede > Imposta la stampa dei DDT"
constexpr int STAMPA_DDT_FUORI_SEDE = 113; // "DDT fuori sede > Imposta la stampa dei DDT"
constexpr int STAMPA_NOTE_CONSEGNA = 123;  // "Note di Consegna > Imposta la stampa delle Note di Consegna"

QString fileDi(const char* nome)
{
    // The path is put together at each call because CARTELLA_DATI_GEN changes when a test creates
    // another TempFolder.
    return files::joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(nome));
}

// The record's disk image, field by field; the blank record by default.
struct Immagine {
    std::int32_t id = 0;
    std::int32_t chirif = 0;
    std::string str200;
    std::string str240;
    std::string str250;
    // The record has room for exactly 13 integers and 5 reals. Longer vectors would write past
    // their areas in the image.
    std::vector<std::int32_t> interi = std::vector<std::int32_t>(13, 0);
    std::vector<double> doubl = std::vector<double>(5, 0);

    std::string bytes() const
    {
        // A text takes one byte more than its capacity: 8 + 201 = 209, 209 + 241 = 450, and 450 +
        // 251 = 701, rounded up to 704 for the integers. These end at 704 + 52 = 756, rounded up
        // to 760 for the reals, and 760 + 40 gives the 800 bytes.
        RecordImage r(800);
        r.int32(0, id);
        r.int32(4, chirif);
        r.text(8, 200, str200);
        r.text(209, 240, str240);
        r.text(450, 250, str250);
        for (std::size_t i = 0; i < interi.size(); ++i)
            r.int32(704 + 4 * i, interi[i]);
        for (std::size_t i = 0; i < doubl.size(); ++i)
            r.real64(760 + 8 * i, doubl[i]);
        return r.bytes();
    }
};

// Collects the captions in button order, so that one comparison covers their number, wording and
// order.
QStringList vociLogo(const TFDOC_TRASPORTO_NOTE& f)
{
    QStringList voci;
    for (int i = 0; i < f.INTERI2->count(); ++i)
        voci << f.INTERI2->button(i)->text();
    return voci;
}

// The forms must be registered before a menu action can open one. They are destroyed in TearDown,
// which runs before the members go, so the folder still exists while the forms close.
class TrasportoNote : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_TRANSPORT(); }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
};

TEST_F(TrasportoNote, EachMenuActionCreatesItsKindsFileBlankAndShowsZoom50)
{
    const QString sinistra = QStringLiteral("Posiziona il logo in alto a sinistra");
    const QString larghezza = QStringLiteral("Posiziona il logo in alto per tutta la larghezza del foglio");
    const QString predisposti = QStringLiteral("Stampa su fogli con logo e griglie predisposti");
    struct Caso {
        int azione;
        const char* file;
        QString titolo;
        QString etichetta;
        QStringList loghi;
        int altezzaLoghi;
    };
    // The pre-printed sheets are offered for the XAB alone. Its logo box has three items and is 85
    // high, against 65 for the two items of the other kinds.
    const Caso casi[] = {
        {STAMPA_XAB, "IMPXAB.DAT", "Imposta la stampa degli XAB", "Nota di default per gli XAB",
         {sinistra, larghezza, predisposti}, 85},
        {STAMPA_DDT_SEDE, "IMPDDT.DAT", "Imposta la stampa degli DDT", "Nota di default per i DDT",
         {sinistra, larghezza}, 65},
        {STAMPA_DDT_FUORI_SEDE, "IMPDDT.DAT", "Imposta la stampa degli DDT", "Nota di default per i DDT",
         {sinistra, larghezza}, 65},
        {STAMPA_NOTE_CONSEGNA, "IMPNOTE_CONSEGNA.DAT", "Imposta la stampa delle Note di Consegna",
         "Nota di default per le Note di Consegna", {sinistra, larghezza}, 65},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.file);
        // A new folder for each case: the two DDT actions would otherwise share a file, and the
        // check on the other kinds' files would find those of earlier rounds.
        TempFolder fresca;
        // Records that the callback ran. If the form did not open, the expectations inside it
        // would be skipped without a failure.
        bool aperta = false;
        useFromMenu<TFDOC_TRASPORTO_NOTE>(forms, caso.azione, [&](TFDOC_TRASPORTO_NOTE& f) {
            aperta = true;
            EXPECT_EQ(readBytes(fileDi(caso.file)).toStdString(), Immagine{}.bytes()) << "created at opening";
            EXPECT_EQ(f.windowTitle(), caso.titolo);
            EXPECT_EQ(ui::captionOf(f.STR250)->text(), caso.etichetta);
            EXPECT_EQ(vociLogo(f), caso.loghi);
            EXPECT_EQ(f.INTERI2->height(), caso.altezzaLoghi);
            // The form shows 50 while the file just created still holds 0, as the comparison above
            // proves. The minimum is applied to what is shown, and reaches the file with a
            // confirmation.
            EXPECT_EQ(f.DOUBL1->text(), QStringLiteral("50"));
            EXPECT_EQ(f.CHIRIF->itemIndex(), 0);
            EXPECT_EQ(f.INTERI2->itemIndex(), 0);
            EXPECT_FALSE(f.CINTERI1->isChecked());
            EXPECT_FALSE(f.CINTERI3->isChecked());
            EXPECT_EQ(f.STR250->toPlainText(), QString());
            EXPECT_EQ(focusedControl(f), QStringLiteral("CHIRIF"));
            EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        });
        EXPECT_TRUE(aperta);
        EXPECT_EQ(readBytes(fileDi(caso.file)).toStdString(), Immagine{}.bytes()) << "abandoning writes nothing";
        // the printer reads the never-confirmed file with the lowest zoom, not 0
        EXPECT_EQ(PARAMETRI_STAMPA_TRASPORTO(dati::LEGGI_IMPOSTAZIONI_TRASPORTO(caso.azione == STAMPA_XAB ? 1 : 2)).zoom,
                  50);
        // Opening one kind must not create the settings of another.
        for (const char* altro : {"IMPXAB.DAT", "IMPDDT.DAT", "IMPNOTE_CONSEGNA.DAT"}) {
            if (QString::fromLatin1(altro) != QString::fromLatin1(caso.file)) {
                EXPECT_FALSE(files::fileExists(fileDi(altro))) << altro;
            }
        }
    }
}

TEST_F(TrasportoNote, AnEmptyFileShowsTheBlankRecordAndStaysAsItIsUntilConfirmed)
{
    // A file that exists but is empty is a different case from a missing one: opening the form
    // shows the same defaults but does not write the blank record into it.
    writeBytesFile(fileDi("IMPDDT.DAT"), {});
    useFromMenu<TFDOC_TRASPORTO_NOTE>(forms, STAMPA_DDT_SEDE, [](TFDOC_TRASPORTO_NOTE& f) {
        EXPECT_EQ(f.DOUBL1->text(), QStringLiteral("50"));
        EXPECT_EQ(f.INTERI2->itemIndex(), 0);
    });
    EXPECT_EQ(readBytes(fileDi("IMPDDT.DAT")), QByteArray());
}

TEST_F(TrasportoNote, AConfirmationStoresTheShownFieldsWithTheZoomAtLeast50)
{
    struct Caso {
        const char* zoom;
        double memorizzato;
    };
    // The decimal sign is the comma, so "120,5" is stored as 120.5. An empty field and 49,99 both
    // end up at 50, and 50 itself is accepted as it is.
    const Caso casi[] = {{"30", 50}, {"120,5", 120.5}, {"", 50}, {"49,99", 50}, {"50", 50}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.zoom);
        TempFolder fresca;
        bool chiusa = false;
        useFromMenu<TFDOC_TRASPORTO_NOTE>(forms, STAMPA_XAB, [&](TFDOC_TRASPORTO_NOTE& f) {
            chooseOption(*f.CHIRIF, 1);
            retypeText(f.STR250, QStringLiteral("Merce viaggiante a rischio del destinatario"));
            tick(*f.CINTERI1);
            chooseOption(*f.INTERI2, 2);
            tick(*f.CINTERI3);
            retypeText(f.DOUBL1, QString::fromLatin1(caso.zoom));
            click(f.BCONF);
            // Visibility is read inside the callback, right after the click, while the form can
            // still be asked.
            chiusa = !f.isVisible();
        });
        EXPECT_TRUE(chiusa);
        // The fields not set here stay at zero, so the comparison also shows that confirming a new
        // file leaves the undisplayed part blank. The radio groups store the index of the chosen
        // item: the third logo item becomes 2.
        Immagine attesa;
        attesa.chirif = 1;
        attesa.str250 = "Merce viaggiante a rischio del destinatario";
        attesa.interi[0] = 1;
        attesa.interi[1] = 2;
        attesa.interi[2] = 1;
        attesa.doubl[0] = caso.memorizzato;
        EXPECT_EQ(readBytes(fileDi("IMPXAB.DAT")).toStdString(), attesa.bytes());
    }
}

TEST_F(TrasportoNote, ANoteStopsAt250Characters)
{
    // 26 characters repeated 10 times make 260, ten more than the field accepts.
    const QString digitata = QString(26, QLatin1Char('x')).repeated(10);
    useFromMenu<TFDOC_TRASPORTO_NOTE>(forms, STAMPA_DDT_FUORI_SEDE, [&](TFDOC_TRASPORTO_NOTE& f) {
        retypeText(f.STR250, digitata);
        // The limit applies while typing, so the user sees the text that will be stored; the file
        // is then read back to confirm it.
        EXPECT_EQ(f.STR250->toPlainText(), digitata.left(250));
        click(f.BCONF);
    });
    EXPECT_EQ(files::readRecords<REC_TABELLA>(fileDi("IMPDDT.DAT")).at(0).STR250.text(), digitata.left(250));
}

// Settings stored by an earlier version: the id, the two unused texts, the unused
// integers and reals all set, beside the shown fields.
Immagine memorizzate()
{
    Immagine r;
    r.id = 7;
    r.chirif = 1;
    r.str200 = "RISERVATO 200";
    r.str240 = "RISERVATO 240";
    r.str250 = "Nota di prima";
    // Distinct values, 13 to 22 in slots 3 to 12, so that an integer written back to the wrong
    // slot is noticed. The first three are then set to 1, a value the form can display.
    for (std::size_t i = 0; i < r.interi.size(); ++i)
        r.interi[i] = static_cast<std::int32_t>(10 + i);
    r.interi[0] = 1;
    r.interi[1] = 1;
    r.interi[2] = 1;
    // The zoom is above 50, so the minimum does not alter it, and the comparison of the bytes can
    // expect it unchanged.
    r.doubl = {135.25, 1.5, -2.25, 3.125, 4e6};
    return r;
}

TEST_F(TrasportoNote, TheFieldsTheFormDoesNotShowAreWrittenBackAsRead)
{
    writeBytesFile(fileDi("IMPNOTE_CONSEGNA.DAT"), QByteArray::fromStdString(memorizzate().bytes()));
    useFromMenu<TFDOC_TRASPORTO_NOTE>(forms, STAMPA_NOTE_CONSEGNA, [](TFDOC_TRASPORTO_NOTE& f) {
        EXPECT_EQ(f.CHIRIF->itemIndex(), 1);
        EXPECT_EQ(f.STR250->toPlainText(), QStringLiteral("Nota di prima"));
        EXPECT_TRUE(f.CINTERI1->isChecked());
        EXPECT_EQ(f.INTERI2->itemIndex(), 1);
        EXPECT_TRUE(f.CINTERI3->isChecked());
        EXPECT_EQ(f.DOUBL1->text(), QStringLiteral("135,25"));
        retypeText(f.STR250, QStringLiteral("Nota nuova"));
        // The box was read as ticked, so this clears it, and the expected image has 0 in that
        // slot.
        tick(*f.CINTERI3);
        click(f.BCONF);
    });
    Immagine attesa = memorizzate();
    attesa.str250 = "Nota nuova";
    attesa.interi[2] = 0;
    EXPECT_EQ(readBytes(fileDi("IMPNOTE_CONSEGNA.DAT")).toStdString(), attesa.bytes());
}

// A write that fails at any step: the old settings stay, byte for byte, the
// error shows once and the form stays open with what was typed.
TEST_F(TrasportoNote, AWriteThatFailsAtAnyStepLeavesTheOldFileAndTheFormOpen)
{
    // One entry for each run: the first is the run that succeeds, the following ones are those in
    // which a write step was made to fail.
    std::vector<bool> aperta;
    expectEveryFailingStepLeavesTheFiles(
        [] { writeBytesFile(fileDi("IMPXAB.DAT"), QByteArray::fromStdString(memorizzate().bytes())); },
        [&](const std::function<void()>& primaDiScrivere) {
            int passi = 0;
            DialogScript script;
            useFromMenu<TFDOC_TRASPORTO_NOTE>(script, STAMPA_XAB, [&](TFDOC_TRASPORTO_NOTE& f) {
                retypeText(f.DOUBL1, QStringLiteral("80"));
                // Just the confirmation is measured. The steps counted are those that store the
                // settings, and their number is returned so that each can be made to fail in turn.
                passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
                aperta.push_back(f.isVisible());
                if (f.isVisible()) {
                    EXPECT_EQ(f.DOUBL1->text(), QStringLiteral("80"));
                }
            });
            return passi;
        });
    // At least one failing run besides the good one; with fewer, the loop below would have nothing
    // to check.
    ASSERT_GE(aperta.size(), 2u);
    EXPECT_FALSE(aperta.front()) << "the confirmation that succeeds closes the form";
    for (std::size_t i = 1; i < aperta.size(); ++i)
        EXPECT_TRUE(aperta[i]) << "failed at step " << i;
}

// The blank file that cannot be created at opening: no file at all, the error
// once, nothing to confirm over.
TEST_F(TrasportoNote, AFileThatCannotBeCreatedAtOpeningLeavesNoFile)
{
    expectEveryFailingStepLeavesTheFiles(
        [] {},
        [](const std::function<void()>& primaDiScrivere) {
            DialogScript script;
            // Here the opening itself is measured, since it is the opening that writes the blank
            // file. The callback is empty because nothing has to be done in the form.
            return writeStepsOf(primaDiScrivere, [&] {
                useFromMenu<TFDOC_TRASPORTO_NOTE>(script, STAMPA_DDT_SEDE, [](TFDOC_TRASPORTO_NOTE&) {});
            });
        },
        1);
}

} // namespace test_trasporto_note
