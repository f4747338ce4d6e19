// The transmitter settings from "Configura > Dati del Trasmittente": the file
// made at the first opening with the company's data proposed, the country and
// identifier checks on leaving the fields and on confirmation, the mode that
// skips them, the company's data emptied and refilled as the mode changes, the
// customer exchange folder kept only in mode 1, and a write that fails leaving
// the old file and the form open.

#include "einvoice/UFORMS_EINVOICE.h"
#include "einvoice/UTRASMITTENTE.h"

#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace test_trasmittente {

// Drives the real settings form through its menu entry: useFromMenu opens it and hands it to a
// lambda that types, clicks and checks the screen, and the file is then read back to see what was
// stored. The fixture writes the company record before each test, because the form takes its
// proposals from there. What the screen shows goes through mostrato and atteso, while whole
// records go through trasmittente, bytes and scritto. Within a test the file outlives each
// opening, so the order of the openings matters, and some loops delete it to start afresh.
constexpr int DATI_DEL_TRASMITTENTE = 317; // "Configura > Dati del Trasmittente"

// The last digit must be a right check digit, as this number is proposed and then confirmed in
// tests that expect a save. Digits in odd places give 0+2+4+6+8=20, those in even places, doubled
// and with 9 taken off above 9, give 2+6+1+5+9=23; 43 needs 7 to reach 50.
const QString PARTITA_IVA_AZIENDA = QStringLiteral("01234567897");

// Builds the path at each call, so that it follows the data folder in force while the test runs; a
// constant here would be set before the fixture exists.
QString fileTrasmittente()
{
    return files::joinPath(CARTELLA_DATI_GEN, QStringLiteral("TRASMITTENTE.DAT"));
}

// The company: a company by its VAT number, with its telephone and e-mail.
void intestazione()
{
    files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{sede(0, QStringLiteral("Birrificio Torvenal"),
                                                                           [](REC_SEDE& s) {
                                                                               s.TIPOSO = 2;
                                                                               s.IDPIVA = "IT";
                                                                               s.PARIVA = PARTITA_IVA_AZIENDA;
                                                                               s.TELEFO = "0141 123456";
                                                                               s.E_MAIL = "info@torvenal.it";
                                                                           })});
}

// What a confirmation writes: a fresh record with these fields, blank-filled.
REC_SEDE trasmittente(const Campi<REC_SEDE>& campi)
{
    return sede(0, QString(), campi);
}

// Takes the record's raw memory, so a comparison also covers the fields a test does not name and
// the blanks that fill each text.
QByteArray bytes(const REC_SEDE& r)
{
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

// Gives the bytes of the stored record only when the file holds exactly one; otherwise it gives a
// short text such as "records: 2", which matches no record and tells the count in the failure
// message.
QByteArray scritto()
{
    const auto r = files::readRecords<REC_SEDE>(fileTrasmittente());
    return r.size() == 1 ? bytes(r[0]) : QByteArray("records: ") + QByteArray::number(static_cast<int>(r.size()));
}

// The user leaves a field: Enter, which moves the focus on.
void esci(TFTRASMITTENTE& f)
{
    pressEnter(f);
}

// The tests fill this by position in braces, so a change in the order of the fields must be
// carried into mostrato and every expected list.
struct Mostrato {
    QString paese;
    QString identificativo;
    QString telefono;
    QString email;
    int modo;
    bool cartellaClienti;
};

Mostrato mostrato(const TFTRASMITTENTE& f)
{
    // isVisibleTo asks whether the folder field would show if the form did, so the answer does not
    // depend on the form itself being on screen.
    return {f.IDPIVA->text(), f.pariva->text(),  f.TELEFO->text(),
            f.E_MAIL->text(), f.CHIRIF->itemIndex(), f.P_E_C_->isVisibleTo(&f)};
}

// Compares field by field with EXPECT, so one run reports every field that differs. A failure is
// reported at these lines, not at the caller's.
void atteso(const Mostrato& m, const Mostrato& a)
{
    EXPECT_EQ(m.paese, a.paese);
    EXPECT_EQ(m.identificativo, a.identificativo);
    EXPECT_EQ(m.telefono, a.telefono);
    EXPECT_EQ(m.email, a.email);
    EXPECT_EQ(m.modo, a.modo);
    EXPECT_EQ(m.cartellaClienti, a.cartellaClienti);
}

// GoogleTest builds a new fixture for each test, and its members before SetUp, so the temporary
// folder is there when the company record is written. TearDown runs before the members are
// destroyed, so the forms go while the folder and the dialog script still exist.
class Trasmittente : public testing::Test {
protected:
    void SetUp() override
    {
        REGISTRA_FORMS_EINVOICE();
        intestazione();
    }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
    DialogScript forms;
};

TEST_F(Trasmittente, TheFirstOpeningCreatesTheBlankRecordAndProposesTheCompanysData)
{
    // Set inside the lambda and checked after it: if the form never opened, the expectations in
    // the lambda would not run and the test would pass without checking anything.
    bool aperta = false;
    useFromMenu<TFTRASMITTENTE>(forms, DATI_DEL_TRASMITTENTE, [&](TFTRASMITTENTE& f) {
        aperta = true;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Dati del trasmittente al Sdi"));
        EXPECT_EQ(focusedControl(f), QStringLiteral("IDPIVA"));
        EXPECT_EQ(buttonsOutOfReach(f), QStringList());
        atteso(mostrato(f), {"IT", PARTITA_IVA_AZIENDA, "0141 123456", "info@torvenal.it", 0, false});
        EXPECT_FALSE(f.BP_E_C_->isVisibleTo(&f));
    });
    EXPECT_TRUE(aperta);
    // The proposals seen on the screen are not in the file: opening stores only the country, and
    // the VAT number, telephone and e-mail wait for a confirmation.
    EXPECT_EQ(scritto(), bytes(trasmittente([](REC_SEDE& s) { s.IDPIVA = "IT"; })))
        << "one blank record with country IT, mode 0, even when the form is abandoned";
}

TEST_F(Trasmittente, AConfirmationStoresTheCountryTypedInLowerCaseAsUpperCase)
{
    useFromMenu<TFTRASMITTENTE>(forms, DATI_DEL_TRASMITTENTE, [&](TFTRASMITTENTE& f) {
        retypeText(f.IDPIVA, QStringLiteral("it"));
        // Checked before the focus moves, so the capitals must appear as the text is typed, not on
        // leaving the field.
        EXPECT_EQ(f.IDPIVA->text(), QStringLiteral("IT"));
        tick(*f.INTER1);
        retypeText(f.WEBIND, QStringLiteral("/scambio/fornitori/"));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    // The whole record is compared: the proposed data are stored although nobody typed them, and
    // the fields not listed must stay blank or zero.
    EXPECT_EQ(scritto(), bytes(trasmittente([](REC_SEDE& s) {
                  s.IDPIVA = "IT";
                  s.PARIVA = PARTITA_IVA_AZIENDA;
                  s.TELEFO = "0141 123456";
                  s.E_MAIL = "info@torvenal.it";
                  s.WEBIND = "/scambio/fornitori/";
                  s.INTER1 = 1;
              })));
}

TEST_F(Trasmittente, ACountryThatIsNotTwoCapitalLettersIsRefusedSilentlyOnLeavingIt)
{
    MessageScript messaggi;
    useFromMenu<TFTRASMITTENTE>(forms, DATI_DEL_TRASMITTENTE, [&](TFTRASMITTENTE& f) {
        // A digit in second place, a single letter and an empty text. Each refusal leaves the
        // focus on the country, so the same form serves for the next try.
        for (const char* paese : {"I1", "I", ""}) {
            SCOPED_TRACE(paese);
            retypeText(f.IDPIVA, QString::fromLatin1(paese));
            esci(f);
            EXPECT_EQ(focusedControl(f), QStringLiteral("IDPIVA"));
        }
        // The counterpart of the refusals: with two letters the same Enter does move on, which
        // shows that it was the check that held the focus.
        retypeText(f.IDPIVA, QStringLiteral("DE"));
        esci(f);
        EXPECT_EQ(focusedControl(f), QStringLiteral("pariva"));
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
}

TEST_F(Trasmittente, AnItalianIdentifierIsCheckedByItsThirdCharacterOnLeavingAndOnConfirming)
{
    struct Caso {
        const char* nome;
        const char* identificativo;
        QStringList messaggi; // on leaving the field, then on confirming
        bool salvato;
    };
    // The third character picks the check. In "IT01234567890" it is the digit 0, so the text is
    // taken as a VAT number, whose last digit would have to be 7; in "RSSMRA80A01H501X" it is the
    // letter S, so it is taken as a fiscal code. "AB" has no third character and is refused with
    // no message.
    const Caso casi[] = {
        {"VAT number with IT and a wrong check digit", "IT01234567890",
         {"Partita I.V.A. errata", "Partita I.V.A. errata"}, false},
        {"fiscal code with a wrong check character", "RSSMRA80A01H501X",
         {"Codice fiscale errato", "Codice fiscale errato"}, false},
        {"AB alone", "AB", {}, false},
        {"a fiscal code", "RSSMRA80A01H501U", {}, true},
        {"a VAT number", "12345678903", {}, true},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(fileTrasmittente());
        // Opens and abandons the form so that the blank record is already on disk. The bytes read
        // next are then a baseline that the second opening must leave alone, and a refused
        // confirmation too.
        useFromMenu<TFTRASMITTENTE>(forms, DATI_DEL_TRASMITTENTE, [](TFTRASMITTENTE&) {});
        const QByteArray prima = readBytes(fileTrasmittente());
        MessageScript messaggi;
        messaggi.answerTimes(static_cast<int>(caso.messaggi.size()), ui::Button::Ok);
        bool aperta = false;
        useFromMenu<TFTRASMITTENTE>(forms, DATI_DEL_TRASMITTENTE, [&](TFTRASMITTENTE& f) {
            retypeText(f.pariva, QString::fromLatin1(caso.identificativo));
            // One click gives both messages: it takes the focus out of the identifier, which runs
            // the check on leaving, and then asks for the confirmation, which runs it again.
            click(f.BCONF);
            aperta = f.isVisible();
            if (aperta) {
                EXPECT_EQ(focusedControl(f), QStringLiteral("IDPIVA"));
            }
        });
        EXPECT_EQ(messaggi.texts(), caso.messaggi);
        EXPECT_EQ(aperta, !caso.salvato);
        if (caso.salvato)
            EXPECT_EQ(files::readRecords<REC_SEDE>(fileTrasmittente()).at(0).PARIVA.text().trimmed(),
                      QString::fromLatin1(caso.identificativo));
        else
            EXPECT_EQ(readBytes(fileTrasmittente()), prima) << "nothing written";
    }
}

TEST_F(Trasmittente, NotObligedSavesWithoutAnyCheck)
{
    MessageScript messaggi;
    useFromMenu<TFTRASMITTENTE>(forms, DATI_DEL_TRASMITTENTE, [&](TFTRASMITTENTE& f) {
        // The mode comes first because a change of mode can rewrite the identifier, and because
        // the click on BCONF also leaves that field, whose check must already find mode 2. The
        // same "AB" is refused in mode 0.
        chooseOption(*f.CHIRIF, 2);
        retypeText(f.pariva, QStringLiteral("AB"));
        click(f.BCONF);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(messaggi.texts(), QStringList());
    const REC_SEDE r = files::readRecords<REC_SEDE>(fileTrasmittente()).at(0);
    EXPECT_EQ(r.CHIRIF, 2);
    EXPECT_EQ(r.PARIVA.text().trimmed(), QStringLiteral("AB"));
}

TEST_F(Trasmittente, AnIntermediaryEmptiesTheCompanysDataAndShowsItsFolderAndTheCompanyRefillsThem)
{
    useFromMenu<TFTRASMITTENTE>(forms, DATI_DEL_TRASMITTENTE, [&](TFTRASMITTENTE& f) {
        chooseOption(*f.CHIRIF, 1);
        // Only the identifier, telephone and e-mail are emptied; the country stays.
        atteso(mostrato(f), {"IT", "", "", "", 1, true});
        EXPECT_TRUE(f.BP_E_C_->isVisibleTo(&f));
        chooseOption(*f.CHIRIF, 0);
        atteso(mostrato(f), {"IT", PARTITA_IVA_AZIENDA, "0141 123456", "info@torvenal.it", 0, false});

        // an intermediary of its own identifier keeps it when the mode changes
        chooseOption(*f.CHIRIF, 1);
        retypeText(f.pariva, QStringLiteral("12345678903"));
        chooseOption(*f.CHIRIF, 2);
        // Leaving mode 1 for mode 2 refills the fields just as mode 0 does: the typed 12345678903
        // gives way to the company's own number.
        atteso(mostrato(f), {"IT", PARTITA_IVA_AZIENDA, "0141 123456", "info@torvenal.it", 2, false});
    });
}

TEST_F(Trasmittente, TheCustomerFolderIsStoredInMode1OnlyAndShownAgainWithIt)
{
    struct Caso {
        const char* nome;
        int modoFinale;
        const char* cartellaScritta;
    };
    // The case with mode 0 must stay last, since the opening after the loop reads the file it
    // leaves.
    const Caso casi[] = {{"mode 1 keeps it", 1, "/scambio/clienti/"}, {"mode 0 blanks it", 0, ""}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(fileTrasmittente());
        useFromMenu<TFTRASMITTENTE>(forms, DATI_DEL_TRASMITTENTE, [&](TFTRASMITTENTE& f) {
            chooseOption(*f.CHIRIF, 1);
            // Mode 1 has just emptied the identifier, and a confirmation in this mode still checks
            // it, so a valid one is typed. In the second case the return to mode 0 replaces it
            // with the company's.
            retypeText(f.pariva, QStringLiteral("12345678903"));
            retypeText(f.P_E_C_, QStringLiteral("/scambio/clienti/"));
            chooseOption(*f.CHIRIF, caso.modoFinale);
            click(f.BCONF);
            EXPECT_FALSE(f.isVisible());
        });
        const REC_SEDE r = files::readRecords<REC_SEDE>(fileTrasmittente()).at(0);
        EXPECT_EQ(r.CHIRIF, caso.modoFinale);
        EXPECT_EQ(r.P_E_C_.text().trimmed(), QString::fromLatin1(caso.cartellaScritta));
    }
    useFromMenu<TFTRASMITTENTE>(forms, DATI_DEL_TRASMITTENTE, [&](TFTRASMITTENTE& f) {
        atteso(mostrato(f), {"IT", PARTITA_IVA_AZIENDA, "0141 123456", "info@torvenal.it", 0, false});
    });
    // Written straight to the file, with no telephone or e-mail, to show that a stored mode 1
    // record is displayed as it is: the two fields stay empty and are not filled from the company.
    files::writeRecords(fileTrasmittente(), std::vector<REC_SEDE>{trasmittente([](REC_SEDE& s) {
                            s.CHIRIF = 1;
                            s.IDPIVA = "IT";
                            s.PARIVA = "12345678903";
                            s.P_E_C_ = "/scambio/clienti/";
                        })});
    useFromMenu<TFTRASMITTENTE>(forms, DATI_DEL_TRASMITTENTE, [&](TFTRASMITTENTE& f) {
        atteso(mostrato(f), {"IT", "12345678903", "", "", 1, true});
        EXPECT_EQ(f.P_E_C_->text(), QStringLiteral("/scambio/clienti/"));
    });
}

TEST_F(Trasmittente, AFolderChosenInTheDialogReplacesTheTextWithItsFolderEndingWithTheSeparator)
{
    struct Caso {
        const char* nome;
        int modo;
        const char* proposto;
        std::function<QPushButton*(TFTRASMITTENTE&)> bottone;
        std::function<ui::TextEdit*(TFTRASMITTENTE&)> campo;
    };
    const Caso casi[] = {
        {"customers", 1, "SCAMBIO_DATI_CLIENTI", [](TFTRASMITTENTE& f) { return f.BP_E_C_; },
         [](TFTRASMITTENTE& f) { return f.P_E_C_; }},
        {"suppliers", 0, "SCAMBIO_DATI_FORNITORI", [](TFTRASMITTENTE& f) { return f.BWEBIND; },
         [](TFTRASMITTENTE& f) { return f.WEBIND; }},
    };
    const QString scelta = files::joinPath(cartella.path(), QStringLiteral("INTERMEDIARIO"));
    QDir().mkpath(scelta);
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        useFromMenu<TFTRASMITTENTE>(forms, DATI_DEL_TRASMITTENTE, [&](TFTRASMITTENTE& f) {
            // The button for the customers' folder shows only in mode 1, so the mode is set before
            // the click. No opening here is confirmed, so each one starts again from the stored
            // blank record.
            chooseOption(*f.CHIRIF, caso.modo);
            QString proposto;
            // The handler is queued before the click because the dialog runs inside it. It notes
            // the proposed name first, since selectFile replaces the selection.
            forms.then<QFileDialog>([&](QFileDialog& d) {
                proposto = QFileInfo(d.selectedFiles().value(0)).fileName();
                d.selectFile(files::joinPath(scelta, QStringLiteral("QUALSIASI.XML")));
                // QFileDialog declares accept as protected, so it is called by name through the
                // meta-object; the direct connection runs it at once, within the handler.
                QMetaObject::invokeMethod(&d, "accept", Qt::DirectConnection);
            });
            click(caso.bottone(f));
            EXPECT_EQ(proposto, QString::fromLatin1(caso.proposto));
            EXPECT_EQ(caso.campo(f)->text(), scelta + QLatin1Char('/'));
            forms.then<QFileDialog>([](QFileDialog& d) { d.reject(); });
            click(caso.bottone(f));
            EXPECT_EQ(caso.campo(f)->text(), scelta + QLatin1Char('/')) << "a dialog left changes nothing";
        });
    }
}

TEST_F(Trasmittente, AWriteThatFailsAtAnyStepLeavesTheOldFileAndTheFormOpen)
{
    // One entry for each run of the second lambda: entry 0 is the run where nothing fails, entry i
    // the run whose write step i fails.
    std::vector<bool> aperta;
    expectEveryFailingStepLeavesTheFiles(
        [] {
            intestazione();
            files::writeRecords(fileTrasmittente(), std::vector<REC_SEDE>{trasmittente([](REC_SEDE& s) {
                                    s.IDPIVA = "IT";
                                    s.PARIVA = "12345678903";
                                })});
        },
        [&](const std::function<void()>& primaDiScrivere) {
            int passi = 0;
            DialogScript script;
            useFromMenu<TFTRASMITTENTE>(script, DATI_DEL_TRASMITTENTE, [&](TFTRASMITTENTE& f) {
                retypeText(f.TELEFO, QStringLiteral("011 999"));
                    // Only the click is measured, so writes made while the form opens are neither
                    // counted nor made to fail.
                    passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
                aperta.push_back(f.isVisible());
            });
            return passi;
        });
    // Stops here unless at least one failing run took place: front() needs an entry, and with a
    // single one the loop below would check nothing.
    ASSERT_GE(aperta.size(), 2u);
    EXPECT_FALSE(aperta.front()) << "the confirmation that succeeds closes the form";
    for (std::size_t i = 1; i < aperta.size(); ++i)
        EXPECT_TRUE(aperta[i]) << "failed at step " << i;
}

} // namespace test_trasmittente
