// The SDI references of an issued document corrected by hand, from "Modifica i
// riferimenti Sdi": the document shown (its number with suffix and deposit, its
// total from its lines, its customer), the progressive stored with its case, the
// sending date and the identifier into the general data, the last code and the
// history untouched; a blank progressive lists the document for sending again;
// no general data, none made; a date that does not read writes nothing; the
// copy previewed; every failing write step leaves every file as it was.

#include "einvoice/USDI_CREAXML.h"
#include "einvoice/USDI_MOD_RIF.h"
#include "einvoice/UFORMS_EINVOICE.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_STATO.h"
#include "platform/files/DayCount.h"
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

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using files::joinPath;

namespace test_riferimenti_sdi {

// Drives the form that corrects the SDI references of an issued document and then checks the files
// on disk. semina() writes the documents, modifica() places one in the global DOCUMENTO_LETTO and
// shows the form, and nelRegistro() and accanto() lead back to the register and to the files kept
// beside it. One test instead reaches the form from the list of documents, as a user would. The
// actions on a form are scripted before it is shown, and each test works under CARTELLA_BASE in
// its own temporary folder.
constexpr int MODIFICA_RIFERIMENTI = 316;
// Opens the same TFSDI_CREAXML list as the entry above, but for sending, so it shows whether a
// document waits to be sent.
constexpr int CREA_FIRMA_INVIA = 313;

QString immediate()
{
    return joinPath(joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2024")), QStringLiteral("FATTURE_IMM")),
                    QStringLiteral("REGISTRO.DAT"));
}
// The register of a separate deposit; its number 25 returns in the document number shown by the
// form, 8/6_25.
QString deposito25()
{
    return joinPath(joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2024")), QStringLiteral("FATTURE_ACC_25")),
                    QStringLiteral("REGISTRO.DAT"));
}
// Files of a single document lie in the folder of its register and are named by its ID: document 5
// with DGD gives FATTURE_ACC_25/5.DGD.
QString accanto(const QString& registro, std::int32_t id, const char* estensione)
{
    return joinPath(QFileInfo(registro).path(), QString::number(id) + u'.' + QString::fromLatin1(estensione));
}

// CARTELLA_BASE is read at each call, so the temporary folder must exist by then. The failing-step
// test also passes this function on as the starting state of its files.
void semina()
{
    writeRecordFiles(fixturePath(QStringLiteral("fattura_xml.txt")), CARTELLA_BASE);
    writeRecordFiles(fixturePath(QStringLiteral("invio_fatture.txt")), CARTELLA_BASE);
}

// Reads the file anew at each call, so it sees what was saved and not what a form still holds.
REC_DOCUMENTO nelRegistro(const QString& percorso, std::int32_t id)
{
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(percorso)) {
        if (d.ID == id)
            return d;
    }
    // ADD_FAILURE records the failure without stopping, so a blank record is returned and the
    // caller goes on.
    ADD_FAILURE() << "no document " << id;
    return {};
}

// The references form of the document, as the driver opens it.
void modifica(DialogScript& forms, const REC_DOCUMENTO& documento, const std::function<void(TFSDI_MOD_RIF&)>& azione)
{
    REGISTRA_FORMS_EINVOICE();
    // The script is queued before MOSTRA_FORM, because the actions have to be ready when the form
    // appears.
    forms.then<TFSDI_MOD_RIF>([&](TFSDI_MOD_RIF& f) {
        activate(f);
        azione(f);
        // A confirmed form has already closed itself; one that is still open, as after a preview,
        // is abandoned here so that it does not stay open.
        if (f.isVisible())
            click(f.BABBANDONA);
    });
    // The form receives its document through this global and not as an argument, so it must be set
    // before the form is shown.
    DOCUMENTO_LETTO = documento;
    MOSTRA_FORM(QStringLiteral("FSDI_MOD_RIF"));
}

class RiferimentiSdi : public testing::Test {
protected:
    // TearDown runs before the members of the fixture are destroyed, so the forms go while the
    // temporary folder still exists.
    void TearDown() override { ui::destroyForms(); }
    TempFolder cartella;
};

TEST_F(RiferimentiSdi, TheDocumentIsShownAndALowerCaseProgressiveIsStoredWithItsCase)
{
    semina();
    const QString dgd = accanto(deposito25(), 5, "DGD");
    DialogScript forms;
    MessageScript messaggi;
    // Unexpected messages do not stop the test; they are collected, and the check for an empty
    // list at the end reports them.
    messaggi.allowUnscripted();
    modifica(forms, nelRegistro(deposito25(), 5), [&](TFSDI_MOD_RIF& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Modifica i riferimenti Sdi"));
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("8/6_25"));
        EXPECT_EQ(f.DATDOC->text(), QStringLiteral("18/03/2024"));
        // 3 x 1,30 is 3,90; 22% of it is 0,858, rounded to 0,86; together 4,76.
        EXPECT_EQ(f.TOTFAT->text(), QStringLiteral("4,76")) << "3 x 1.30 and 22% VAT";
        EXPECT_EQ(f.CLIENTE->toPlainText(),
                  QStringLiteral("ENOTECA LANGHE SRL\nVIA MAESTRA 40\n12042 BRA CN\nP.IVA:IT03456789012 - "));
        EXPECT_EQ(f.PRUNEL->text(), QString());
        EXPECT_EQ(focusedControl(f), QStringLiteral("PRUNEL"));
        // The blanks around the typed text must go while the small letters stay: the register is
        // expected to hold b012g, neither shifted nor turned into B012G.
        replaceText(f.PRUNEL, QStringLiteral(" b012g "));
        replaceText(f.DATPEC, QStringLiteral("19/03/2024"));
        replaceText(f.ID_SDI, QStringLiteral("  987654321 "));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
    const REC_DOCUMENTO d = nelRegistro(deposito25(), 5);
    // The field is ten characters wide, so five letters are followed by five blanks.
    EXPECT_EQ(d.PROGRESSIVO_INVIO.bytes(), std::string_view("b012g     "));
    EXPECT_EQ(d.DATA_SDI, *files::parseDayCount(QStringLiteral("19/03/2024")));
    // Setting a progressive by hand does not count as an answer from the SDI: the last code stays
    // two blanks.
    EXPECT_EQ(d.ULTIMO_CODICE_SDI.bytes(), std::string_view("  "));
    // The identifier is kept in the general data file, not in the register, padded with blanks to
    // 30 characters.
    EXPECT_EQ(files::readRecords<REC_DATI_DOCUMENTO>(dgd).at(0).IDENTIFICATIVO_SDI.text(),
              QStringLiteral("987654321").leftJustified(30));
    EXPECT_FALSE(files::fileExists(accanto(deposito25(), 5, "SDI"))) << "no history made";
}

TEST_F(RiferimentiSdi, BlankingTheProgressiveListsTheDocumentForSendingAgainAndKeepsItsHistory)
{
    semina();
    QFile::remove(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")));
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT")),
                        std::vector<REC_SEDE>{sede(0, QString(), [](REC_SEDE& s) {
                            s.CHIRIF = 0;
                            s.IDPIVA = "IT";
                            s.PARIVA = "01234567890";
                        })});
    // Taken before the form opens, to be compared byte for byte after the save.
    const QByteArray storia = readBytes(accanto(immediate(), 3, "SDI"));
    DialogScript forms;
    MessageScript messaggi;
    messaggi.allowUnscripted();
    REGISTRA_FORMS_EINVOICE();
    useFromMenu<TFSDI_CREAXML>(forms, MODIFICA_RIFERIMENTI, [&](TFSDI_CREAXML& f) {
        typePeriodIntoList(f, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
        // Rows count from 0, so this is the third. The test stops if it is not document 14,
        // because the steps below tick this row by its position.
        ASSERT_TRUE(f.ELENCO->itemText(2).startsWith(QStringLiteral("A009G    14\\FATTURE_IMM")));
        // Queued from inside the list's own actions, since the click on BCONF further down is what
        // opens the references form.
        forms.then<TFSDI_MOD_RIF>([&](TFSDI_MOD_RIF& r) {
            activate(r);
            EXPECT_EQ(r.PRUNEL->text(), QStringLiteral("A009G"));
            EXPECT_EQ(r.DATPEC->text(), QStringLiteral("21/03/2024"));
            EXPECT_EQ(r.ID_SDI->text(), QStringLiteral("1234567"));
            replaceText(r.PRUNEL, QString());
            click(r.BCONF);
        });
        tick(*f.ELENCO, 2);
        click(f.BCONF);
        // The row now begins with blanks where A009G stood, without the period being typed again.
        EXPECT_TRUE(f.ELENCO->itemText(2).startsWith(QStringLiteral("    14\\FATTURE_IMM"))) << "listed again at once";
    });
    // Blank means ten spaces in the register.
    EXPECT_EQ(nelRegistro(immediate(), 3).PROGRESSIVO_INVIO.bytes(), std::string_view("          "));
    EXPECT_EQ(nelRegistro(immediate(), 3).ULTIMO_CODICE_SDI.text(), QStringLiteral("RC"));
    EXPECT_EQ(readBytes(accanto(immediate(), 3, "SDI")), storia);
    useFromMenu<TFSDI_CREAXML>(forms, CREA_FIRMA_INVIA, [&](TFSDI_CREAXML& f) {
        typePeriodIntoList(f, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
        // The rows are joined into one text, so the document is found whatever its position in the
        // sending list.
        EXPECT_TRUE(checkListLines(*f.ELENCO).join(u'|').contains(QStringLiteral("   14\\FATTURE_IMM del 21/03/2024")));
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(RiferimentiSdi, WithoutGeneralDataTheRegisterChangesAloneAndADateThatDoesNotReadWritesNothing)
{
    semina();
    const QString dgd = accanto(immediate(), 1, "DGD");
    // Removed after seeding and before the form opens, so the form meets a document without its
    // general data.
    QFile::remove(dgd);
    DialogScript forms;
    MessageScript messaggi;
    messaggi.allowUnscripted();
    const QByteArray prima = readBytes(immediate());
    modifica(forms, nelRegistro(immediate(), 1), [&](TFSDI_MOD_RIF& f) {
        EXPECT_EQ(f.NUMDOC->text(), QStringLiteral("12/3"));
        EXPECT_FALSE(f.DATPEC->dayCount()) << "never sent: no date shown";
        replaceText(f.PRUNEL, QStringLiteral("A001G"));
        // February 2024 has 29 days, so this date does not exist. The progressive typed before it
        // is valid, yet the register must stay as it was: nothing is written until all the fields
        // can be read.
        replaceText(f.DATPEC, QStringLiteral("31/02/2024"));
        click(f.BCONF);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(focusedControl(f), QStringLiteral("DATPEC"));
        EXPECT_EQ(readBytes(immediate()), prima);
        // a blank date is no date sent
        f.DATPEC->clear();
        // With no general data file this identifier has nowhere to be stored; the save must still
        // succeed and must not create the file.
        replaceText(f.ID_SDI, QStringLiteral("555"));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    const REC_DOCUMENTO d = nelRegistro(immediate(), 1);
    EXPECT_EQ(d.PROGRESSIVO_INVIO.text().trimmed(), QStringLiteral("A001G"));
    // An empty date field is stored as 0, the same value that the form shows as no date.
    EXPECT_EQ(d.DATA_SDI, 0);
    EXPECT_FALSE(files::fileExists(dgd)) << "no general data made";
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(RiferimentiSdi, ShowDocumentPreviewsTheSavedDocumentMarkedAsACopy)
{
    semina();
    DialogScript forms;
    int anteprime = 0;
    modifica(forms, nelRegistro(immediate(), 2), [&](TFSDI_MOD_RIF& f) {
        // Set up before the click, because the preview opens while BANTE is being handled.
        closePreviews(forms, 1, &anteprime);
        click(f.BANTE);
    });
    EXPECT_EQ(anteprime, 1);
    // The printing reads its document from this temporary file, so the file shows which document
    // was handed over and that it was marked as a copy.
    const auto stampati = files::readRecords<REC_DOCUMENTO>(FILE_TEMP(QStringLiteral("DOCUMENTO_TRASPORTO.DAT")));
    ASSERT_EQ(stampati.size(), 1u);
    EXPECT_EQ(stampati[0].ID, 2);
    EXPECT_EQ(stampati[0].STATO_DOCUMENTO, COPIA_STAMPA);
}

TEST_F(RiferimentiSdi, EveryFailingWriteStepLeavesEveryFileAsItWas)
{
    // The helper repeats the whole action, failing at one write step after another, and compares
    // the files with those semina() made. It needs the number of steps returned to know when it
    // has tried them all.
    expectEveryFailingStepLeavesTheFiles(semina, [&](const std::function<void()>& primaDiScrivere) {
        int passi = 0;
        DialogScript forms;
        modifica(forms, nelRegistro(immediate(), 3), [&](TFSDI_MOD_RIF& f) {
            // Both fields are changed so that the save has to write the register and the general
            // data; a failure between the two must undo both.
            replaceText(f.PRUNEL, QStringLiteral("a777g"));
            replaceText(f.ID_SDI, QStringLiteral("42"));
            // Only the confirming click is measured, so seeding the files and opening the form do
            // not count as write steps.
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
        });
        // The action runs several times within one test, so the forms are destroyed after each run
        // and not left to TearDown.
        ui::destroyForms();
        return passi;
    });
}

} // namespace test_riferimenti_sdi
