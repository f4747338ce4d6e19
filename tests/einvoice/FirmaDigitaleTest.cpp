// Signing: the path of the user's signing program from "Configura > Percorso
// avvio software firma digitale" (the file made blank at the first opening, the
// path stored padded), and the wait for the signed copy: found at the first
// check when already there, found whatever the case of ".P7M", checked on a
// timer while the form answers its buttons, given up without touching the
// caller's result, the signing program started or opened, the texts of an
// issued e-invoice and of a refusal.

#include "einvoice/UFORMS_EINVOICE.h"
#include "einvoice/UPERCORSO_SOFT_FIRMA.h"
#include "einvoice/USDI_ATTESA_FIRMA.h"
#include "einvoice/USDI_INVIA_PEC.h"

#include "core/UFORM_REGISTRO.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_STATO.h"
#include "core/UGLOBALI_TABELLE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace test_firma_digitale {

using namespace std::chrono_literals;

constexpr int PERCORSO_AVVIO_FIRMA = 311; // "Configura > Percorso avvio software firma digitale"

QString fileImpostazione()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("FIRMA_DIGITALE.PFD"));
}

// The record's memory as it lies in the file. Comparing a whole file with it checks the padding
// too, and that the file holds exactly one record.
QByteArray bytes(const REC_TABELLA& r)
{
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

// The path sits in STR250; an empty path gives the blank record expected after the first opening.
REC_TABELLA impostazione(const QString& percorso)
{
    return record<REC_TABELLA>(0, [&](REC_TABELLA& r) { r.STR250 = percorso; });
}

class PercorsoFirma : public testing::Test {
protected:
    void SetUp() override { REGISTRA_FORMS_EINVOICE(); }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
};

// Three openings work on the same setting file in turn: one abandoned, one storing a path, one
// showing that path again and then clearing it.
TEST_F(PercorsoFirma, TheFirstOpeningMakesTheBlankSettingAndAConfirmationStoresThePathPadded)
{
    useFromMenu<TFPERCORSO_SOFT_FIRMA>(forms, PERCORSO_AVVIO_FIRMA, [](TFPERCORSO_SOFT_FIRMA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Percorso d'avvio del software di Firma Digitale"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("LE0"));
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        EXPECT_EQ(f.LE0->text(), QString());
    });
    EXPECT_EQ(readBytes(fileImpostazione()), bytes(impostazione(QString())))
        << "one blank record, even when the form is abandoned";

    // The folder name contains a space, so the path must come back whole and not cut at the first
    // blank.
    QDir().mkpath(cartella.file(QStringLiteral("Firma Digitale")));
    const QString programma = cartella.file(QStringLiteral("Firma Digitale/firma.sh"));
    writeBytesFile(programma, QByteArray("#!/bin/sh\n"));
    useFromMenu<TFPERCORSO_SOFT_FIRMA>(forms, PERCORSO_AVVIO_FIRMA, [&](TFPERCORSO_SOFT_FIRMA& f) {
        retypeText(f.LE0, programma);
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    // The file holds the padded record while LEGGI_SOFT_FIRMA gives the path back without the
    // padding.
    EXPECT_EQ(readBytes(fileImpostazione()), bytes(impostazione(programma)));
    EXPECT_EQ(LEGGI_SOFT_FIRMA(), programma);

    useFromMenu<TFPERCORSO_SOFT_FIRMA>(forms, PERCORSO_AVVIO_FIRMA, [&](TFPERCORSO_SOFT_FIRMA& f) {
        EXPECT_EQ(f.LE0->text(), programma) << "shown again, trimmed";
        // The answer to the file dialog is set up before the click that opens it, because the
        // dialog appears while that click is still being handled.
        forms.then<QFileDialog>([&](QFileDialog& d) {
            EXPECT_EQ(d.selectedFiles().value(0), programma) << "the dialog starts from the path shown";
            d.reject();
        });
        click(f.BLE0);
        EXPECT_EQ(f.LE0->text(), programma) << "a dialog left changes nothing";
        retypeText(f.LE0, QString());
        click(f.BCONF);
    });
    EXPECT_EQ(readBytes(fileImpostazione()), bytes(impostazione(QString()))) << "an empty path stores blanks";
}

// The e-invoice waiting for its signature, or the refusal, as the callers set them.
class AttesaFirma : public testing::Test {
protected:
    // Sets the globals a caller fills before showing the wait: the file to sign, the result flag,
    // the mode and the document read. The hooks then take the place of the desktop for the whole
    // test.
    void SetUp() override
    {
        REGISTRA_FORMS_EINVOICE();
        // The wait checks every 5 ms instead of its normal interval, so several checks fit in a
        // short test. The call hands back the earlier value, which TearDown restores.
        intervalloPrecedente = IMPOSTA_INTERVALLO_ATTESA_FIRMA(5ms);
        QDir().mkpath(cartella.file(QStringLiteral("_ELETTRONICHE")));
        FILE_DA_INVIARE = cartella.file(QStringLiteral("_ELETTRONICHE/IT01234567897_A001H.XML"));
        writeBytesFile(FILE_DA_INVIARE, QByteArray("<p:FatturaElettronica/>"));
        FIRMA_ESEGUITA = false;
        MODO_SCELTA = 1;
        DOCUMENTO_LETTO = documento(12, 12, giorno(2025, 2, 3), [](REC_DOCUMENTO& d) {
            d.TIPO = 3;
            d.RAGIONE_SOCIALE = "Osteria del Ponte";
            d.DENOMINAZIONE_2 = "di Rossi Mario";
            d.PARTITA_IVA = "01234567897";
            d.CODICE_FISCALE = "RSSMRA80A01H501U";
            d.PROGRESSIVO_INVIO = "A001H";
        });
        // Records the program and reports success without starting anything. The open hook below
        // does the same for files.
        vecchiAvvii = shell::setStartHook([this](const QString& programma, const QStringList&) {
            avviati << programma;
            return true;
        });
        vecchieAperture = shell::setOpenHook([this](const QString& file) {
            aperti << file;
            return true;
        });
    }
    // Interval and hooks are global and outlive the fixture. The hooks capture this object, so
    // they must be put back before it goes away.
    void TearDown() override
    {
        IMPOSTA_INTERVALLO_ATTESA_FIRMA(intervalloPrecedente);
        shell::setStartHook(vecchiAvvii);
        shell::setOpenHook(vecchieAperture);
        ui::destroyForms();
    }

    // The wait shown as its callers show it; `utente` acts in it and leaves it
    // closed, by the signed file or by "Abbandona".
    void attendi(const std::function<void(TFSDI_ATTESA_FIRMA&)>& utente)
    {
        // The handler is registered first because it has to act while MOSTRA_FORM is showing the
        // form. The flag catches a form that never appeared, whose expectations would otherwise go
        // unchecked.
        bool aperta = false;
        forms.then<TFSDI_ATTESA_FIRMA>([&](TFSDI_ATTESA_FIRMA& f) {
            aperta = true;
            activate(f);
            utente(f);
        });
        MOSTRA_FORM(QStringLiteral("FSDI_ATTESA_FIRMA"));
        EXPECT_TRUE(aperta);
    }

    // Waiting this way keeps processing events, which the timer needs in order to fire. The result
    // is false if the form is still visible after 5 seconds.
    static bool chiusa(TFSDI_ATTESA_FIRMA& f) { return QTest::qWaitFor([&] { return !f.isVisible(); }, 5000); }

    TempFolder cartella;
    DialogScript forms;
    std::chrono::milliseconds intervalloPrecedente{};
    shell::StartHook vecchiAvvii;
    std::function<bool(const QString&)> vecchieAperture;
    QStringList avviati;
    QStringList aperti;
};

TEST_F(AttesaFirma, ASignedFileAlreadyThereIsFoundAtTheFirstCheckTwoSecondsApart)
{
    // SetUp has already shortened the interval, so the normal one can only be seen in the value it
    // saved.
    EXPECT_EQ(intervalloPrecedente, 2000ms);
    // The extension is added to the full name, giving "IT01234567897_A001H.XML.P7M".
    writeBytesFile(FILE_DA_INVIARE + QStringLiteral(".P7M"), QByteArray("firmato"));
    attendi([](TFSDI_ATTESA_FIRMA& f) {
        EXPECT_EQ(f.ATTESA->interval(), 5) << "the first check comes one interval after the wait starts";
        ASSERT_TRUE(chiusa(f));
        // One attempt is enough: the file is seen at the first tick, and the label then holds the
        // outcome instead of the attempt number.
        EXPECT_EQ(f.TENTATIVO, 1);
        EXPECT_EQ(f.Label4->text(), QStringLiteral("file firmato trovato"));
    });
    EXPECT_TRUE(FIRMA_ESEGUITA);
}

// Each round starts without a signed file, lets at least three checks fail, then writes the file
// under one spelling of the extension. On a file system that tells case apart these are three
// different names.
TEST_F(AttesaFirma, TheWaitGoesOnUntilTheSignedFileAppearsWhateverTheCaseOfItsExtension)
{
    for (const char* estensione : {".p7m", ".P7m", ".P7M"}) {
        SCOPED_TRACE(estensione);
        FIRMA_ESEGUITA = false;
        const QString firmato = FILE_DA_INVIARE + QString::fromLatin1(estensione);
        attendi([&](TFSDI_ATTESA_FIRMA& f) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.TENTATIVO >= 3; }, 5000));
            EXPECT_TRUE(f.isVisible());
            EXPECT_FALSE(FIRMA_ESEGUITA);
            // The counter cannot advance between the two readings, since no events are processed
            // here; label and counter must therefore agree.
            EXPECT_EQ(f.Label4->text(), QString::number(f.TENTATIVO));
            writeBytesFile(firmato, QByteArray("firmato"));
            ASSERT_TRUE(chiusa(f));
        });
        EXPECT_TRUE(FIRMA_ESEGUITA);
        // Left in place, this file would end the next round at its first check, before the three
        // attempts it waits for.
        QFile::remove(firmato);
    }
}

TEST_F(AttesaFirma, AbandonedTheWaitStopsAndLeavesTheResultAsTheCallerSetIt)
{
    // Both starting values are needed: with false alone, a form that cleared the flag on closing
    // would pass unnoticed.
    for (const bool datoDalChiamante : {false, true}) {
        SCOPED_TRACE(datoDalChiamante);
        FIRMA_ESEGUITA = datoDalChiamante;
        attendi([](TFSDI_ATTESA_FIRMA& f) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.TENTATIVO >= 2; }, 5000));
            click(f.BABBANDONA);
            EXPECT_FALSE(f.isVisible());
            EXPECT_FALSE(f.ATTESA->isActive());
        });
        // The signed file arrives only after the form has closed. The 30 ms that follow are six
        // intervals, time enough for a timer still running to find it and set the flag.
        writeBytesFile(FILE_DA_INVIARE + QStringLiteral(".P7M"), QByteArray("firmato"));
        QTest::qWait(30);
        EXPECT_EQ(FIRMA_ESEGUITA, datoDalChiamante) << "no check after the form closed";
        QFile::remove(FILE_DA_INVIARE + QStringLiteral(".P7M"));
    }
}

TEST_F(AttesaFirma, TheStartButtonStartsAProgramOpensAnythingElseAndTellsAMissingPath)
{
    const QString eseguibile = cartella.file(QStringLiteral("firma.sh"));
    writeBytesFile(eseguibile, QByteArray("#!/bin/sh\n"));
    // The execute permission is what sets this file apart from the ".lnk" one below, which gets
    // none and is expected to be opened instead of started.
    QFile::setPermissions(eseguibile, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString documento = cartella.file(QStringLiteral("Firma.lnk"));
    writeBytesFile(documento, QByteArray("collegamento"));

    struct Caso {
        const char* nome;
        // No value and an empty string are different cases: the first leaves the setting file out,
        // the second writes one blank record. Both must end in the same message.
        std::optional<QString> impostato; // none: no setting file at all
        QStringList avviati;
        QStringList aperti;
        bool messaggio;
    };
    const std::vector<Caso> casi{
        {"no setting", std::nullopt, {}, {}, true},
        {"a blank path", QString(), {}, {}, true},
        {"an executable", eseguibile, {eseguibile}, {}, false},
        {"a file that is no program", documento, {}, {documento}, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Removes the setting of the previous case, so that "no setting" really means a missing
        // file whatever the order of the table.
        QFile::remove(fileImpostazione());
        if (c.impostato)
            files::writeRecords(fileImpostazione(), std::vector<REC_TABELLA>{impostazione(*c.impostato)});
        avviati.clear();
        aperti.clear();
        MessageScript messaggi;
        if (c.messaggio)
            messaggi.answer(ui::Button::Ok);
        attendi([](TFSDI_ATTESA_FIRMA& f) {
            click(f.BFIRMA);
            // Starting the program does not end the wait. No signed file ever arrives in this
            // test, so the form has to be left with its own button.
            EXPECT_TRUE(f.ATTESA->isActive()) << "the wait goes on";
            click(f.BABBANDONA);
        });
        EXPECT_EQ(avviati, c.avviati);
        EXPECT_EQ(aperti, c.aperti);
        const QStringList attesi{QStringLiteral("Non è stato indicato il percorso del software di firma digitale")};
        // The cases without a message are checked too: their list of texts must be empty.
        EXPECT_EQ(messaggi.texts(), c.messaggio ? attesi : QStringList());
    }
}

// Empty lines are kept by the split, so a stray blank line in the text makes the comparison fail.
QStringList righe(const QPlainTextEdit* testo)
{
    return testo->toPlainText().split(QLatin1Char('\n'));
}

TEST_F(AttesaFirma, AnIssuedEInvoiceShowsItsRegisterNumberCustomerAndFolder)
{
    attendi([&](TFSDI_ATTESA_FIRMA& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Attesa del file da firmare"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("BFIRMA"));
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        EXPECT_EQ(f.Label2->text(), FILE_DA_INVIARE);
        // The folder alone, without the file name, while Label2 shows the full path.
        EXPECT_EQ(f.Label6->text(), files::joinPath(cartella.path(), QStringLiteral("_ELETTRONICHE")));
        EXPECT_EQ(f.Label7->text(), QStringLiteral("A001H"));
        // The first line joins register folder, number and date; each part of the name has its own
        // line, and VAT number and tax code share the last one.
        EXPECT_EQ(righe(f.RICHED), (QStringList{QStringLiteral("\\FATTURE_IMM N. 12 del 03/02/2025"),
                                                QStringLiteral("Osteria del Ponte"), QStringLiteral("di Rossi Mario"),
                                                QStringLiteral("01234567897 RSSMRA80A01H501U")}));
        EXPECT_EQ(f.BMOSTRA->text(), QStringLiteral("Mostra la fattura elettronica da firmare"));
        click(f.BMOSTRA);
        click(f.BABBANDONA);
    });
    // The open hook stored the path, so it can still be checked after the form has closed.
    EXPECT_EQ(aperti, QStringList{FILE_DA_INVIARE}) << "the file to sign opened with the desktop";
}

// Mode 3 turns the same form into the refusal of a received document. The XML to sign is never
// written here: the test only reads the names derived from its path and leaves by abandoning.
TEST_F(AttesaFirma, ARefusalShowsTheSuppliersDocumentAndTheReason)
{
    MODO_SCELTA = 3;
    // The copy opened by the show button is written in this folder, so it has to exist beforehand.
    QDir().mkpath(cartella.file(QStringLiteral("SDI_DOWNLOAD")));
    FILE_DA_INVIARE = cartella.file(QStringLiteral("_RIFIUTATE/RIFIUTO.XML"));
    // The received invoice to show is a different file from the refusal waiting for its signature.
    FILE_DA_MOSTRARE = files::joinPath(QStringLiteral(TORVENAL_ESEMPI_FATTURAPA),
                                       QStringLiteral("IT01234567890_FPR01.xml"));
    DATI_DOCUMENTO = datiDocumento([](REC_DATI_DOCUMENTO& d) { d.NOTE = "Merce mai ordinata"; });
    struct Caso {
        std::int32_t tipo;
        const char* prima;
    };
    // Type 99 is worded as a credit note and 98 as an invoice. Number and date come from
    // RIFERIMENTO and DATA_RIFERIMENTO: the text says 28/01/2025, not the document's own
    // 03/02/2025.
    for (const Caso& c : {Caso{99, "RIFIUTO della Nota di credito n. FT/77 del 28/01/2025"},
                          Caso{98, "RIFIUTO della Fattura n. FT/77 del 28/01/2025"}}) {
        SCOPED_TRACE(c.tipo);
        DOCUMENTO_LETTO = documento(0, 0, giorno(2025, 2, 3), [&](REC_DOCUMENTO& d) {
            d.TIPO = c.tipo;
            d.RIFERIMENTO = "FT/77";
            d.DATA_RIFERIMENTO = giorno(2025, 1, 28);
            d.RAGIONE_SOCIALE = "Malteria Alpina";
            d.PARTITA_IVA = "09876543217";
            d.PROGRESSIVO_INVIO = "A001H";
        });
        aperti.clear();
        attendi([&](TFSDI_ATTESA_FIRMA& f) {
            EXPECT_EQ(f.Label2->text(), FILE_DA_INVIARE);
            EXPECT_EQ(f.Label6->text(), files::joinPath(cartella.path(), QStringLiteral("_RIFIUTATE")));
            // Blank even though the record carries "A001H": the sending code is shown for an
            // issued invoice, not for a refusal.
            EXPECT_EQ(f.Label7->text(), QString());
            // The reason on the last line is the NOTE set in DATI_DOCUMENTO above.
            EXPECT_EQ(righe(f.RICHED), (QStringList{QString::fromUtf8(c.prima), QStringLiteral("Malteria Alpina"),
                                                    QStringLiteral("09876543217"),
                                                    QStringLiteral("Motivo del rifiuto: Merce mai ordinata")}));
            EXPECT_EQ(f.BMOSTRA->text(), QStringLiteral("Mostra la fattura elettronica da rifiutare"));
            click(f.BMOSTRA);
            click(f.BABBANDONA);
        });
        // Stops here if nothing was opened, since front() on an empty list is undefined.
        ASSERT_EQ(aperti.size(), 1);
        // What opens is TEMP1.XML in the download folder, not the received file itself; its
        // content is checked next because the name alone would not show that the invoice was
        // copied into it.
        EXPECT_EQ(aperti.front(), cartella.file(QStringLiteral("SDI_DOWNLOAD/TEMP1.XML")));
        EXPECT_TRUE(readBytes(aperti.front()).contains("<Numero>")) << "the received invoice, as the viewer shows it";
    }
}

} // namespace test_firma_digitale
