// The delivery state of the issued invoices set by hand: the list of a period
// over a year end (newest first, the states it shows), "&CONFERMA" held until a
// state is chosen, the marking of the ticked documents found by id wherever
// they moved, the list emptied after it, and a failing write that leaves the
// registers as they were.

#include "einvoice/UFAT_INVIATE.h"
#include "einvoice/UFORMS_EINVOICE.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"

#include "tests/support/MenuForms.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace test_fatture_inviate {

constexpr int AZIONE_IMMEDIATE = 168; // "Fatture Immediate", MODO 3

// Creates the year's folder on the way, so a register can be written or read without any other
// preparation.
QString registro(int anno)
{
    const QString cartella = files::joinPath(files::joinPath(CARTELLA_BASE, QString::number(anno)),
                                             QStringLiteral("FATTURE_IMM"));
    QDir().mkpath(cartella);
    return files::joinPath(cartella, QStringLiteral("REGISTRO.DAT"));
}

// Only the fields that tell one invoice from another are parameters; type and VAT number are the
// same for all. RIEMPI runs last, once each field has its value.
REC_DOCUMENTO fattura(std::int32_t id, std::int32_t numero, const QDate& data, std::int32_t stato, const char* nome)
{
    REC_DOCUMENTO d = dati::nuovo<REC_DOCUMENTO>();
    d.ID = id;
    d.TIPO = 3;
    d.NUMERO = numero;
    d.DATA = files::dayCountFromDate(data);
    d.STATO_DOCUMENTO = stato;
    d.RAGIONE_SOCIALE = QString::fromUtf8(nome);
    d.PARTITA_IVA = QStringLiteral("01234567897");
    dati::RIEMPI(d);
    return d;
}

// November 2023 to January 2024 and a document either side; invoice 30 already
// went by post.
void semina()
{
    // Ids restart in each register: 1, 2 and 3 exist in both 2023 and 2024, so a document is
    // identified by year and id together. Invoice 27 of 31/10 and invoice 3 of 01/02 fall one day
    // outside the period that periodo types.
    files::writeRecords(registro(2023), std::vector<REC_DOCUMENTO>{
                                            fattura(1, 27, QDate(2023, 10, 31), 0, "PRIMA"),
                                            fattura(2, 28, QDate(2023, 11, 1), 0, "BAR ROSSI"),
                                            fattura(3, 29, QDate(2023, 12, 5), 0, "PUB VERDI"),
                                            fattura(4, 30, QDate(2023, 12, 20), 2, "BIRRERIA NERI"),
                                        });
    files::writeRecords(registro(2024), std::vector<REC_DOCUMENTO>{
                                            fattura(1, 1, QDate(2024, 1, 10), 0, "OSTERIA BIANCHI"),
                                            fattura(2, 2, QDate(2024, 1, 31), 1, "ENOTECA GIALLI"),
                                            fattura(3, 3, QDate(2024, 2, 1), 0, "DOPO"),
                                        });
}

// Reads the register again from disk, so a test sees what was stored and not what the form holds.
// A missing id marks the test as failed but lets it go on, with -1 as the returned state.
std::int32_t stato(int anno, std::int32_t id)
{
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registro(anno))) {
        if (d.ID == id)
            return d.STATO_DOCUMENTO;
    }
    ADD_FAILURE() << "document " << id << " of " << anno << " not found";
    return -1;
}

void periodo(TFFAT_INVIATE& f)
{
    typePeriodIntoList(f, QStringLiteral("01/11/2023"), QStringLiteral("31/01/2024"));
}

class FattureInviate : public testing::Test {
protected:
    // The members are built before this body runs, so the temporary folder exists when semina
    // writes. The destructor body likewise destroys the forms while folder and script are still
    // alive.
    FattureInviate()
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_EINVOICE();
        semina();
    }
    ~FattureInviate() override { ui::destroyForms(); }

    void usa(const std::function<void(TFFAT_INVIATE&)>& utente)
    {
        // The expectations live in the callback: if the form never opened they would be skipped
        // and the test would pass, so the flag makes that a failure.
        bool aperta = false;
        useFromMenu<TFFAT_INVIATE>(forms, AZIONE_IMMEDIATE, [&](TFFAT_INVIATE& f) {
            aperta = true;
            utente(f);
        });
        EXPECT_TRUE(aperta);
    }

    TempFolder cartella;
    DialogScript forms;
};

TEST_F(FattureInviate, APeriodOverAYearEndListsTheNewestFirstAndTheStatesOnlyWhenAsked)
{
    usa([](TFFAT_INVIATE& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Fatture Immediate per acconti, servizi, altro - DA INVIARE"));
        // Before anything is typed the period runs from 1 January of the current year to today.
        EXPECT_EQ(f.ALLADATA->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(f.DALLADATA->text(), QDate(QDate::currentDate().year(), 1, 1).toString(QStringLiteral("dd/MM/yyyy")));
        periodo(f);
        // Date decides the order, not number: invoice 1 of 2024 precedes 29 of 2023. Invoices 30
        // and 2 lie inside the period but are missing because their state is no longer 0.
        EXPECT_EQ(checkListLines(*f.ELENCO),
                  (QStringList{QStringLiteral("    1 del 10/01/2024 da inviare OSTERIA BIANCHI  01234567897 "),
                               QStringLiteral("   29 del 05/12/2023 da inviare PUB VERDI  01234567897 "),
                               QStringLiteral("   28 del 01/11/2023 da inviare BAR ROSSI  01234567897 ")}));
        // The tick alone lists the period again, with no date retyped; the two sent invoices take
        // their place by date among the others.
        tick(*f.ANCHE);
        EXPECT_EQ(checkListLinesToDate(*f.ELENCO),
                  (QStringList{QStringLiteral("    2 del 31/01/2024"), QStringLiteral("    1 del 10/01/2024"),
                               QStringLiteral("   30 del 20/12/2023"), QStringLiteral("   29 del 05/12/2023"),
                               QStringLiteral("   28 del 01/11/2023")}));
        EXPECT_TRUE(f.ELENCO->itemText(2).contains(QStringLiteral(" inviate per posta BIRRERIA NERI")));
        EXPECT_TRUE(f.ELENCO->itemText(0).contains(QStringLiteral(" inviate per mail ENOTECA GIALLI")));
    });
}

TEST_F(FattureInviate, ConfirmWaitsForAStateAndMarksOnlyTheTickedDocuments)
{
    // another workstation inserted a record before invoice 29 meanwhile: it is found by its id
    usa([](TFFAT_INVIATE& f) {
        periodo(f);
        EXPECT_FALSE(f.BCONF->isEnabled());
        // Rows 0 and 1 are invoice 1 of 2024 and invoice 29 of 2023, so one confirmation has to
        // write two registers.
        tick(*f.ELENCO, 0);
        tick(*f.ELENCO, 1);
        EXPECT_FALSE(f.BCONF->isEnabled()) << "a ticked list without a state";
        std::vector<REC_DOCUMENTO> spostati = files::readRecords<REC_DOCUMENTO>(registro(2023));
        // Invoice 29 moves from index 2 to index 3 and invoice 28 takes its old place. Marking by
        // the position read earlier would hit id 2, which the checks after the form closes expect
        // untouched.
        spostati.insert(spostati.begin(), fattura(9, 26, QDate(2023, 10, 2), 0, "NUOVA"));
        files::writeRecords(registro(2023), spostati);
        chooseOption(*f.STADOC, STATO_INVIO::A_MANO);
        ASSERT_TRUE(f.BCONF->isEnabled());
        click(f.BCONF);
        // A confirmation clears the list and the chosen state together, which brings the button
        // back to disabled.
        EXPECT_EQ(f.ELENCO->count(), 0);
        EXPECT_EQ(f.STADOC->itemIndex(), -1);
        EXPECT_FALSE(f.BCONF->isEnabled());
        // the same period lists nothing until a date changes
        f.ALLADATA->setFocus();
        // Focus passes through the date field and leaves it with the same text, which must not
        // fill the list again.
        f.ELENCO->setFocus();
        EXPECT_EQ(f.ELENCO->count(), 0);
        // Ending one day earlier counts as a change and reloads the list. Invoices 1 and 29 are
        // now marked, so 28 is the only one still to send.
        typePeriodIntoList(f, QStringLiteral("01/11/2023"), QStringLiteral("30/01/2024"));
        EXPECT_EQ(checkListLinesToDate(*f.ELENCO), QStringList{QStringLiteral("   28 del 01/11/2023")});
    });
    EXPECT_EQ(stato(2024, 1), STATO_INVIO::A_MANO);
    EXPECT_EQ(stato(2023, 3), STATO_INVIO::A_MANO);
    EXPECT_EQ(stato(2023, 2), STATO_INVIO::DA_INVIARE);
    EXPECT_EQ(stato(2023, 4), STATO_INVIO::POSTA);
    // The record inserted while the form was open survives, so the write started from the register
    // as it was at that moment, not from the copy read for the list.
    EXPECT_EQ(stato(2023, 9), STATO_INVIO::DA_INVIARE);
    EXPECT_EQ(stato(2024, 2), STATO_INVIO::MAIL);
}

// A chosen state is enough to enable the button, so the empty selection is caught only after the
// click, by a message. The three rows stay listed for another try.
TEST_F(FattureInviate, NothingTickedIsRefused)
{
    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    // Taken before the form opens, so the final comparison also covers files that opening or
    // listing might touch.
    const std::map<QString, QByteArray> prima = dataFiles(CARTELLA_BASE);
    usa([](TFFAT_INVIATE& f) {
        periodo(f);
        chooseOption(*f.STADOC, STATO_INVIO::POSTA);
        click(f.BCONF);
        EXPECT_EQ(f.ELENCO->count(), 3);
    });
    EXPECT_EQ(messaggi.texts(), QStringList{QStringLiteral("Selezionare almeno un documento")});
    EXPECT_EQ(dataFiles(CARTELLA_BASE), prima);
}

TEST_F(FattureInviate, AFailingWriteLeavesBothYearsRegisters)
{
    // The body registers, opens and destroys the forms itself and uses its own script, so each run
    // starts afresh and leaves no form behind. It returns the number of write steps the
    // confirmation took.
    expectEveryFailingStepLeavesTheFiles(semina, [&](const std::function<void()>& primaDiScrivere) {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_EINVOICE();
        int passi = 0;
        DialogScript script;
        useFromMenu<TFFAT_INVIATE>(script, AZIONE_IMMEDIATE, [&](TFFAT_INVIATE& f) {
            periodo(f);
            f.BTUTTI->click();
            chooseOption(*f.STADOC, STATO_INVIO::ELETTRONICA);
            // Only the click on confirm is measured; whatever opening the form or filling the list
            // does stays outside the count.
            passi = writeStepsOf(primaDiScrivere, [&] { click(f.BCONF); });
        });
        ui::destroyForms();
        return passi;
    });
}

} // namespace test_fatture_inviate
