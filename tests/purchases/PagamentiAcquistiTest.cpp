// The payments due to suppliers and the search of the payments made, from the
// menu "Pagamenti": which documents and installments are still to pay (the
// 5,00 threshold in cents, the paid state, the due range, the down payment in
// what is printed), which payments a search lists (the registration date moved
// back, the registers read, the note's words), a document the totals refuse,
// and the lists as drawn. The CSVs and printouts are golden cases
// (tests/golden/FACQ_PAGAMENTI_*).

#include "purchases/UACQ_PAGAMENTI_DA_FARE.h"
#include "purchases/UACQ_PAGAMENTI_RICERCA.h"
#include "purchases/UFORMS_PURCHASES.h"

#include "core/UCSV.h"
#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/ReportDump.h"
#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <functional>
#include <optional>
#include <vector>

namespace test_pagamenti_acquisti {

constexpr int PAGAMENTI_DA_FARE = 233; // "Ricerca pagamenti da effettuare"
constexpr int RICERCA_PAGAMENTI = 232; // "Ricerca pagamento"
// The fixed time stamped on the lists drawn by these tests. It prints as "10/01/2025 09:30:15", so
// a stored report does not change from one run to the next.
const QDateTime MOMENTO(QDate(2025, 1, 10), QTime(9, 30, 15));

// The path starts from the folder named by TORVENAL_GOLDEN, so that variable must be set before
// the tests run; the fixtures folder lies beside the golden one.
QString fixture()
{
    return files::joinPath(qEnvironmentVariable("TORVENAL_GOLDEN"), QStringLiteral("../fixtures/pagamenti_acquisti.txt"));
}

// The day count of a date written as dd/MM/yyyy. The parse result is dereferenced with no check,
// so the text must be a valid date; callers with an optional date have to leave the call out.
double giorno(const QString& data)
{
    return *files::parseDayCount(data);
}

// Builds the period as the searches take it: the day counts of both ends and the year of each,
// worked out from those counts. 15/12/2023 to 15/01/2024 gives the years 2023 and 2024, so the two
// parts cannot disagree.
Periodo periodo(const QString& dal, const QString& al)
{
    return {giorno(dal), giorno(al), files::dateFromDayCount(giorno(dal)).year(),
            files::dateFromDayCount(giorno(al)).year()};
}

// "<number> <label> <due date>: <amount> / <paid> / <to pay>" of each row.
QStringList righe(const std::vector<dati::PagamentoDaFare>& r)
{
    QStringList out;
    // The three texts are filled in by one call, then each amount takes the lowest place still
    // free (%4, %5, %6), so the order of the calls decides the order printed. A document listed
    // whole has a blank label, which is why its row shows two spaces: "F-101  10/03/2024".
    for (const dati::PagamentoDaFare& p : r)
        out << QStringLiteral("%1 %2 %3: %4 / %5 / %6")
                   .arg(p.documento.RIFERIMENTO.text().trimmed(), p.documento.CODICE_DESTINATARIO.text().trimmed(),
                        files::formatDayCount(p.documento.DATA_SCADENZA))
                   .arg(p.importo, 0, 'f', 2)
                   .arg(p.pagato, 0, 'f', 2)
                   .arg(p.daPagare, 0, 'f', 2);
    return out;
}

// "<number>@<payment date>" of each payment found.
QStringList pagamenti(const dati::IncassiTrovati& t)
{
    QStringList out;
    // The order found is kept, so comparing these lists also checks the order in which registers
    // and years are read.
    for (const REC_PAGAMENTO& p : t.pagamenti)
        out << p.NOME.text().trimmed() + QLatin1Char('@') + files::formatDayCount(p.DATA_PAGAMENTO);
    return out;
}

// The payments due as the user asks for them: the period, the choice of STATOP
// and, for "In scadenza dal", the due range; the rows found.
std::vector<dati::PagamentoDaFare> daFareDalMenu(const QString& dal, const QString& al, int stato,
                                                 const QString& scadeDal = {}, const QString& scadeAl = {})
{
    // Registered here as well as in the test class, and matched by the destroyForms below, so a
    // caller needs no PagamentiAcquisti around it.
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_PURCHASES();
    std::vector<dati::PagamentoDaFare> trovate;
    DialogScript script;
    useFromMenu<TFACQ_PAGAMENTI_DA_FARE>(
        script, PAGAMENTI_DA_FARE,
        [&](TFACQ_PAGAMENTI_DA_FARE& f) {
            // The choice comes before the due dates because the form enables SCADEDAL and SCADEAL
            // only for choice 1.
            chooseOption(*f.STATOP, stato);
            // Without a range the two fields keep the dates the form opens with.
            if (!scadeDal.isEmpty()) {
                f.SCADEDAL->setText(scadeDal);
                f.SCADEAL->setText(scadeAl);
            }
            searchPeriod(f, dal, al);
            // Copied while the form is still open; the rows outlive the destroyForms that follows.
            trovate = f.righe();
        },
        {.previews = 1});
    ui::destroyForms();
    return trovate;
}

// FACQ_PAGAMENTI_DA_FARE <dal> <al> <STATOP> [<scade dal> <scade al>]. Outputs:
// RIC_PAGAMENTI_DA_FARE.CSV, and report.txt, the rows drawn at a fixed moment.
GoldenOutputs daFareGolden(const QStringList& parole, const TempFolder&)
{
    // The search has to run first, since it writes the CSV read below. value() gives an empty text
    // past the end of the list, so a case may leave out the last two words.
    const std::vector<dati::PagamentoDaFare> trovate =
        daFareDalMenu(parole.value(0), parole.value(1), parole.value(2).toInt(), parole.value(3), parole.value(4));
    StampaElencoStock stampa(ELENCO_PAGAMENTI_DA_FARE(trovate, QStringLiteral("Riceca i pagamenti da effettuare"),
                                                      MOMENTO));
    return {{QStringLiteral("RIC_PAGAMENTI_DA_FARE.CSV"), readBytes(PERCORSO_PAGAMENTI_DA_FARE_CSV())},
            {QStringLiteral("report.txt"), dumpReport(report::render(stampa)).toUtf8()}};
}

// FACQ_PAGAMENTI_RICERCA <dal> <al> <di fatture registrate dal>. Outputs:
// RIC_PAGAMENTI.CSV and report.txt.
GoldenOutputs ricercaGolden(const QStringList& parole, const TempFolder&)
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_PURCHASES();
    dati::IncassiTrovati trovati;
    DialogScript script;
    useFromMenu<TFACQ_PAGAMENTI_RICERCA>(
        script, RICERCA_PAGAMENTI,
        [&](TFACQ_PAGAMENTI_RICERCA& f) {
            // Set before searching because the search itself may change it: a registration date
            // later than the start of the period is moved back to that start.
            f.DALLAFATTURA->setText(parole.value(2));
            searchPeriod(f, parole.value(0), parole.value(1));
            trovati = f.trovati();
        },
        {.previews = 1});
    ui::destroyForms();
    // Drawn again from the copied result with the fixed MOMENTO, since the forms are already gone.
    StampaElencoStock stampa(ELENCO_PAGAMENTI_ACQUISTI(trovati, MOMENTO));
    return {{QStringLiteral("RIC_PAGAMENTI.CSV"), readBytes(PERCORSO_RIC_PAGAMENTI_CSV())},
            {QStringLiteral("report.txt"), dumpReport(report::render(stampa)).toUtf8()}};
}

// Gives each test its own temporary folder filled with the records of the fixture, so a test may
// damage or rewrite files without touching the next one. The folder is a member, hence built
// before the constructor's body writes into it.
class PagamentiAcquisti : public testing::Test {
protected:
    PagamentiAcquisti()
    {
        REGISTRA_FORMS_CORE();
        REGISTRA_FORMS_PURCHASES();
        writeRecordFiles(fixture(), cartella.path());
    }
    // Runs even when an ASSERT ended the test early, and before the folder member is destroyed, so
    // no form outlives the files it worked on.
    void TearDown() override { ui::destroyForms(); }

    // Turns a path such as "2024/ACQ_CARFAT/1.DTT" into the full one under this test's folder.
    QString percorso(const char* relativo) const { return files::joinPath(cartella.path(), QLatin1String(relativo)); }

    TempFolder cartella;
};

// Calls the search directly with a given "today", so the rows do not depend on the clock. Two ways
// of being listed are told apart: whole, with a blank label and the last due date, or by one
// installment, with a label such as "2^rata" and that installment's date.
TEST_F(PagamentiAcquisti, ADocumentIsDueWholeByItsLastDateOrByItsLatestInstallmentOwingMoreThanFiveEuros)
{
    using enum dati::ScadenzeCercate;
    // dal and al are filled in only for IN_SCADENZA. The expected rows are in the order the search
    // must return them.
    struct Caso {
        const char* nome;
        dati::ScadenzeCercate scadenze;
        const char* oggi;
        const char* dal; // the due range
        const char* al;
        const char* fine; // of the registration period, from 01/01/2024
        QStringList attese;
    };
    // A/8 shows the two bases. Its choice uses the full 122,00: half is 61,00, less 55,99 paid
    // leaves 5,01, just over the threshold. Its printed figures use 112,00, after the down
    // payment: 56,00 less 55,99 gives 0,01. A/9 has 61,00 less 56,00, exactly 5,00, and stays out.
    // A/7 owes 12,20 less 7,20, also 5,00, at its first installment, but 24,40 less 7,20, so
    // 17,20, at its second. Amounts exactly on the threshold would show a comparison made on
    // unrounded fractions instead of cents.
    const Caso casi[] = {
        {"due today listed whole, ACCONTO too; first installments owing 5,00 (36,60 / 3 - 7,20 and 61 - 56) "
         "not listed, 5,01 listed",
         GIA_SCADUTE, "15/03/2024", "", "", "31/12/2024",
         {"F-101  10/03/2024: 122.00 / 0.00 / 122.00", "A/8 1^rata 06/03/2024: 112.00 / 55.99 / 0.01",
          "DOC 3  15/03/2024: 122.00 / 50.00 / 72.00"}},
        {"the highest installment already due, T not reduced by the down payment in the choice", GIA_SCADUTE,
         "10/04/2024", "", "", "31/12/2024",
         {"F-101  10/03/2024: 122.00 / 0.00 / 122.00", "A/7 2^rata 05/04/2024: 36.60 / 7.20 / 17.20",
          "A/8 1^rata 06/03/2024: 112.00 / 55.99 / 0.01", "DOC 3  15/03/2024: 122.00 / 50.00 / 72.00"}},
        {"a last date in the range listed whole with no look at its payments; 07/06 not within 0,1 of 06/06",
         IN_SCADENZA, "15/03/2024", "01/06/2024", "06/06/2024", "31/12/2024",
         {"A/8  06/06/2024: 112.00 / 55.99 / 56.01"}},
        {"every unpaid document of two years, whole, the years in order", TUTTE, "15/03/2024", "", "", "31/12/2025",
         {"F-101  10/03/2024: 122.00 / 0.00 / 122.00", "A/7  05/05/2024: 36.60 / 7.20 / 29.40",
          "A/8  06/06/2024: 112.00 / 55.99 / 56.01", "A/9  07/06/2024: 122.00 / 56.00 / 66.00",
          "DOC 3  15/03/2024: 122.00 / 50.00 / 72.00", "C-1  10/04/2025: 122.00 / 20.00 / 102.00"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        dati::CriteriPagamentiDaFare criteri;
        criteri.periodo = periodo(QStringLiteral("01/01/2024"), QLatin1String(c.fine));
        criteri.scadenze = c.scadenze;
        criteri.oggi = giorno(QLatin1String(c.oggi));
        // The other cases have no due range, and giorno needs a real date.
        if (c.scadenze == IN_SCADENZA) {
            criteri.scadeDal = giorno(QLatin1String(c.dal));
            criteri.scadeAl = giorno(QLatin1String(c.al));
        }
        const std::vector<dati::PagamentoDaFare> trovate = dati::PAGAMENTI_DA_FARE(criteri);
        EXPECT_EQ(righe(trovate), c.attese);
        // The search also leaves its documents in a file. It must hold the same records in the
        // same order as the returned rows.
        const std::vector<REC_DOCUMENTO> scritte = files::readRecords<REC_DOCUMENTO>(PERCORSO_DOCUMENTI_PAGAMENTI_DA_FARE());
        // An ASSERT, not an EXPECT, because the loop uses the index of one list on the other.
        ASSERT_EQ(scritte.size(), trovate.size());
        for (std::size_t i = 0; i < scritte.size(); ++i) {
            EXPECT_EQ(scritte[i].CODICE_DESTINATARIO.bytes(), trovate[i].documento.CODICE_DESTINATARIO.bytes());
            // Checked on the raw bytes because righe trims the label, so missing blanks would not
            // show in the rows compared above.
            EXPECT_EQ(scritte[i].CODICE_DESTINATARIO.bytes().size(), 10u) << "the label blank-filled";
            EXPECT_EQ(scritte[i].VALORE_ELENCO, trovate[i].documento.VALORE_ELENCO);
        }
    }
}

// Each year of a period read once: across the new year, and up to 2038, which
// has no year folder of its own and must not read 2037 again.
TEST_F(PagamentiAcquisti, EachYearOfThePeriodIsReadOnceAndAYearNotManagedNotAtAll)
{
    // The fixture's folder gets a year 2037 made by hand: a register with one document, its lines
    // and its payment.
    const QString cartella = percorso("2037/ACQ_DIFFERITE");
    files::ensureFolderTree(cartella);
    // Registered on 20/12/2037, inside the period that runs into 2038, and due on the last day of
    // the year.
    files::writeRecords(files::joinPath(cartella, QStringLiteral("REGISTRO.DAT")),
                        std::vector<REC_DOCUMENTO>{documento(1, 1, giorno(QStringLiteral("20/12/2037")),
                                                             [](REC_DOCUMENTO& d) {
                                                                 d.TIPO = 12;
                                                                 d.RIFERIMENTO = "F-2037";
                                                                 d.DATA_SCADENZA = giorno(QStringLiteral("31/12/2037"));
                                                             })});
    // One line of 100 at a price of 1 with 22% VAT makes the 122.00 expected below.
    files::writeRecords(files::joinPath(cartella, QStringLiteral("1.DTT")),
                        std::vector<REC_DETTAGLIO>{dettaglio(1, QStringLiteral("MALTO"), 100, [](REC_DETTAGLIO& r) {
                            r.PREZZO = 1;
                            r.ALIQUOTA_IVA = 22;
                        })});
    // A payment of 10 leaves 112.00 due. Its date, 28/12/2037, also falls in the period, so the
    // same document serves both searches.
    files::writeRecords(files::joinPath(cartella, QStringLiteral("1.PGM")),
                        std::vector<REC_PAGAMENTO>{datiDocumento([](REC_PAGAMENTO& p) {
                            p.NUMERO_PAGAMENTO = 1;
                            p.DATA_PAGAMENTO = giorno(QStringLiteral("28/12/2037"));
                            p.IMPORTO = 10;
                        })});
    struct Caso {
        const char* dal;
        const char* al;
        QStringList dovuti;
        QStringList pagati;
    };
    // A year read twice would list its rows twice. In the first case F-090, registered in 2023, is
    // found through its payment of 15/01/2024 but is missing from the documents due, being paid
    // already.
    const Caso casi[] = {
        {"15/12/2023", "15/01/2024", {"F-101  10/03/2024: 122.00 / 0.00 / 122.00"}, {"F-090@15/01/2024"}},
        {"01/12/2037", "31/01/2038", {"F-2037  31/12/2037: 122.00 / 10.00 / 112.00"}, {"F-2037@28/12/2037"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dal);
        dati::CriteriPagamentiDaFare criteri;
        criteri.periodo = periodo(QLatin1String(c.dal), QLatin1String(c.al));
        criteri.scadenze = dati::ScadenzeCercate::TUTTE;
        EXPECT_EQ(righe(dati::PAGAMENTI_DA_FARE(criteri)), c.dovuti);
        dati::CriteriIncassi pagati;
        // Same period for both searches, with the registration date at its start, so the payments
        // come from the same years as the documents due.
        pagati.periodo = criteri.periodo;
        pagati.dallaFattura = criteri.periodo.dal;
        EXPECT_EQ(pagamenti(dati::PAGAMENTI_ACQUISTI(pagati)), c.pagati);
    }
    // Checked after both searches, so neither of them may create the folder while looking for a
    // register.
    EXPECT_FALSE(QFileInfo::exists(percorso("2038"))) << "no folder made for a year not managed";
}

// Goes through the form, which takes today from the clock. The rows expected need a current date
// not earlier than 10/01/2025, when the first installment of C-1 falls due.
TEST_F(PagamentiAcquisti, InScadenzaDalListsByItsInstallmentADocumentWhoseLastDateIsOutsideTheRange)
{
    DialogScript script;
    int anteprime = 0;
    const QDate oggi = QDate::currentDate();
    // What the form must look like each time it opens. It is called with 0 on the first use and
    // with 1 on the second: the choice is remembered, while the due dates go back to today and 45
    // days later and the open button is hidden again, although the first use changed them all.
    const auto vista = [&](TFACQ_PAGAMENTI_DA_FARE& f, int stato) {
        EXPECT_EQ(f.STATOP->itemIndex(), stato) << "the choice kept from the last use";
        EXPECT_EQ(f.SCADEDAL->isEnabled(), stato == 1);
        EXPECT_EQ(f.SCADEAL->isEnabled(), stato == 1);
        EXPECT_EQ(f.SCADEDAL->text(), oggi.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(f.SCADEAL->text(), oggi.addDays(45).toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ") + PERCORSO_PAGAMENTI_DA_FARE_CSV());
        EXPECT_FALSE(f.BAPRI->isVisible());
    };
    useFromMenu<TFACQ_PAGAMENTI_DA_FARE>(
        script, PAGAMENTI_DA_FARE,
        [&](TFACQ_PAGAMENTI_DA_FARE& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Riceca i pagamenti da effettuare"));
            EXPECT_EQ(buttonsOutOfReach(f), QStringList());
            vista(f, 0);
            chooseOption(*f.STATOP, 1);
            EXPECT_TRUE(f.SCADEDAL->isEnabled());

            // a reversed due range: the focus back on its start, nothing searched
            f.SCADEDAL->setText(QStringLiteral("31/03/2024"));
            f.SCADEAL->setText(QStringLiteral("01/03/2024"));
            // The registration period is valid here, so only the reversed due range can stop the
            // search; the missing CSV shows that it stopped before writing.
            searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2025"));
            EXPECT_EQ(focusedControl(f), QStringLiteral("SCADEDAL"));
            EXPECT_FALSE(QFileInfo::exists(PERCORSO_PAGAMENTI_DA_FARE_CSV()));

            f.SCADEAL->setText(QStringLiteral("31/03/2024"));
            f.SCADEDAL->setText(QStringLiteral("01/03/2024"));
            searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2025"));
            // F-101 and DOC 3 have their last date in March and are listed whole. The last dates
            // of A/7, A/8 and C-1 fall outside, so an installment before the last one is used: for
            // C-1 that is half of 122,00, 61,00, less 20,00 paid, so 41,00. A/9 is missing because
            // its first half owes exactly 5,00.
            EXPECT_EQ(righe(f.righe()), (QStringList{"F-101  10/03/2024: 122.00 / 0.00 / 122.00",
                                                     "A/7 2^rata 05/04/2024: 36.60 / 7.20 / 17.20",
                                                     "A/8 1^rata 06/03/2024: 112.00 / 55.99 / 0.01",
                                                     "DOC 3  15/03/2024: 122.00 / 50.00 / 72.00",
                                                     "C-1 1^rata 10/01/2025: 122.00 / 20.00 / 41.00"}))
                << "last dates in March whole; the others by their latest installment due today";
            EXPECT_TRUE(f.BAPRI->isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
        },
        {.previews = 1, .previewsOpened = &anteprime});
    // One preview for two searches: the refused one opened none.
    EXPECT_EQ(anteprime, 1);
    // A second use from the menu, without a search, to see what was remembered and that choice 2
    // disables the due dates again.
    useFromMenu<TFACQ_PAGAMENTI_DA_FARE>(script, PAGAMENTI_DA_FARE, [&](TFACQ_PAGAMENTI_DA_FARE& f) {
        vista(f, 1);
        chooseOption(*f.STATOP, 2);
        EXPECT_FALSE(f.SCADEDAL->isEnabled());
    });
}

// A document the totals refuse and a register that cannot be read end the
// search with their message and nothing written; the search runs again once
// the file is mended.
TEST_F(PagamentiAcquisti, ARefusedDocumentOrADamagedRegisterStopsTheSearchAndTheNextOneRuns)
{
    // guasta damages the file given by its path; tipo is the kind of message expected and testo a
    // part of its text, enough to name the document or the register at fault.
    struct Caso {
        const char* nome;
        const char* file;
        std::function<void(const QString&)> guasta;
        ui::MessageKind tipo;
        QString testo;
    };
    const Caso casi[] = {
        {"six VAT rates", "2024/ACQ_CARFAT/1.DTT",
         [](const QString& file) {
             // Six lines with the rates 4 to 9, one each, replace the lines of A/7. The file
             // itself stays readable; it is the calculation of the totals that refuses the
             // document, hence an Information message and not a RuntimeError.
             std::vector<REC_DETTAGLIO> r;
             for (int i = 0; i < 6; ++i)
                 r.push_back(record<REC_DETTAGLIO>(i + 1, [i](REC_DETTAGLIO& d) {
                     d.CODICE = "BOTTIGLIE";
                     d.QUANTITA = 1;
                     d.PREZZO = 10;
                     d.ALIQUOTA_IVA = 4 + i;
                 }));
             files::writeRecords(file, r);
         },
         ui::MessageKind::Information, QStringLiteral("IL DOCUMENTO N. 1 DEL 05/02/2024 (RIF. A/7) DI VETRERIA BIANCHI")},
        {"a register of half a record", "2024/ACQ_CARALT/REGISTRO.DAT",
         [](const QString& file) {
             // One byte more leaves a length that is not a whole number of records. The file is
             // closed when f goes out of scope, before the search reads it.
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("x", 1);
         },
         ui::MessageKind::RuntimeError, QStringLiteral("REGISTRO.DAT")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString file = percorso(c.file);
        // The sound bytes are kept before the damage, to be put back inside the callback.
        const QByteArray buono = readBytes(file);
        c.guasta(file);
        // The second search of the first case writes both files. Without removing them, the checks
        // that nothing was written would fail in the next case.
        QFile::remove(PERCORSO_PAGAMENTI_DA_FARE_CSV());
        QFile::remove(PERCORSO_DOCUMENTI_PAGAMENTI_DA_FARE());
        MessageScript messaggi;
        // Lets the search show its message without an answer prepared, so that it can be counted
        // and read afterwards.
        messaggi.allowUnscripted();
        DialogScript script;
        int anteprime = 0;
        useFromMenu<TFACQ_PAGAMENTI_DA_FARE>(
            script, PAGAMENTI_DA_FARE,
            [&](TFACQ_PAGAMENTI_DA_FARE& f) {
                chooseOption(*f.STATOP, 2);
                searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
                // A failed ASSERT leaves only this callback, not the test; the checks after the
                // form still run.
                ASSERT_EQ(messaggi.count(c.tipo), 1);
                EXPECT_TRUE(messaggi.texts().value(0).contains(c.testo)) << messaggi.texts().value(0).toStdString();
                EXPECT_FALSE(f.BAPRI->isVisible());
                EXPECT_FALSE(QFileInfo::exists(PERCORSO_PAGAMENTI_DA_FARE_CSV())) << "no CSV of half a search";
                EXPECT_FALSE(QFileInfo::exists(PERCORSO_DOCUMENTI_PAGAMENTI_DA_FARE()));

                // Mended with the form still open, so the second search shows that the failed one
                // left nothing behind in the form that would block it.
                QFile riparato(file);
                ASSERT_TRUE(riparato.open(QIODevice::WriteOnly | QIODevice::Truncate));
                riparato.write(buono);
                riparato.close();
                searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
                // The five unpaid documents of 2024: F-101, A/7, A/8, A/9 and DOC 3. C-1 belongs
                // to 2025.
                EXPECT_EQ(f.righe().size(), 5u);
                EXPECT_TRUE(f.BAPRI->isVisible());
            },
            {.previews = 1, .previewsOpened = &anteprime});
        // Only the search that succeeded opens a preview.
        EXPECT_EQ(anteprime, 1);
        ui::destroyForms();
    }
}

// Each case narrows one criterion while the others stay open, so a wrong list points to the
// criterion at fault. The period applies to the payment's date, dallaFattura to the document's
// registration.
TEST_F(PagamentiAcquisti, APaymentIsFoundByItsDateModeSupplierAndNoteOfDocumentsRegisteredFromTheirDate)
{
    // A supplier of 0 and a mode left empty mean no filter; the mode is optional so that "no mode
    // asked" is distinct from every real mode.
    struct Caso {
        const char* nome;
        const char* dal;
        const char* al;
        const char* dallaFattura;
        std::int32_t fornitore;
        std::optional<std::int32_t> modalita;
        const char* note;
        QStringList attesi;
    };
    // Rows follow the registers, not the payment dates: A/9 paid on 07/03 comes after A/8 paid on
    // 08/03. F-090 is missing from the first case although paid in January 2024, because it was
    // registered in 2023; moving the registration date back to 01/12/2023 in the second case
    // brings it in.
    const Caso casi[] = {
        {"two years of the documents of 2024 on: kinds 12 to 15, year after year; no DDT or credit note",
         "01/01/2024", "31/12/2025", "01/01/2024", 0, {}, "",
         {"F-102@20/02/2024", "A/7@10/02/2024", "A/8@06/03/2024", "A/8@08/03/2024", "A/9@07/03/2024",
          "DOC 3@01/03/2024", "DOC 3@20/03/2024", "C-1@20/01/2025"}},
        {"a document of 2023 paid in 2024 from its registration on", "01/01/2024", "31/01/2024", "01/12/2023", 0, {},
         "", {"F-090@15/01/2024"}},
        {"no upper bound on the registration: DOC 3 of 15/03 paid on 01/03", "01/03/2024", "10/03/2024",
         "01/01/2024", 0, {}, "", {"A/8@06/03/2024", "A/8@08/03/2024", "A/9@07/03/2024", "DOC 3@01/03/2024"}},
        {"a supplier", "01/01/2024", "31/12/2025", "01/01/2024", 1, {}, "", {"F-102@20/02/2024", "C-1@20/01/2025"}},
        {"a mode", "01/01/2024", "31/12/2025", "01/01/2024", 0, MODALITA_PAGAMENTO::CASSA, "",
         {"A/7@10/02/2024", "A/8@08/03/2024", "DOC 3@01/03/2024"}},
        {"ACC before a blank or at the note's end, in any case; not inside ACCONTO", "01/01/2024", "31/12/2025",
         "01/01/2024", 0, {}, " acc ", {"A/8@06/03/2024", "A/8@08/03/2024"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        dati::CriteriIncassi criteri;
        criteri.periodo = periodo(QLatin1String(c.dal), QLatin1String(c.al));
        criteri.dallaFattura = giorno(QLatin1String(c.dallaFattura));
        // The criteria hold the supplier in the field called cliente.
        criteri.cliente = c.fornitore;
        criteri.modalita = c.modalita;
        criteri.note = QLatin1String(c.note);
        const dati::IncassiTrovati t = dati::PAGAMENTI_ACQUISTI(criteri);
        EXPECT_EQ(pagamenti(t), c.attesi);
        // The search also writes the payments to a file. The records read back are wrapped in a
        // result with its second member empty, so that the same function can print and compare
        // them.
        EXPECT_EQ(pagamenti({files::readRecords<REC_PAGAMENTO>(PERCORSO_DOCUMENTI_INCASSI()), {}}), c.attesi);
    }
}

// A note that fills its 100 characters: found by its last word, and listed by
// a search without words although it holds no blank.
TEST_F(PagamentiAcquisti, ANoteFillingItsFieldIsFoundByItsLastWordAndWithoutWords)
{
    // The only payment of C-1. Record 0 is rewritten and a second one added from the same values,
    // so both keep the date 20/01/2025 and print the same; the number of rows tells how many were
    // found.
    files::RecordFile<REC_PAGAMENTO> pgm(percorso("2025/ACQ_DIVERSI/1.PGM"));
    REC_PAGAMENTO p = pgm.read(0);
    p.NOTE_PAGAMENTO.setText(QString(100, QLatin1Char('Y')));
    pgm.write(0, p);
    p.NUMERO_PAGAMENTO = 2;
    // 96 letters, a blank and "ACC" make exactly 100 characters, so nothing follows the last word
    // in the field.
    p.NOTE_PAGAMENTO.setText(QString(96, QLatin1Char('X')) + QStringLiteral(" ACC"));
    pgm.write(1, p);
    // No words must list both payments, the one without any blank included; "ACC" must list only
    // the second.
    for (const auto& [note, attesi] : {std::pair{"", QStringList{"C-1@20/01/2025", "C-1@20/01/2025"}},
                                       std::pair{"ACC", QStringList{"C-1@20/01/2025"}}}) {
        SCOPED_TRACE(note);
        dati::CriteriIncassi criteri;
        criteri.periodo = periodo(QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025"));
        criteri.dallaFattura = criteri.periodo.dal;
        criteri.note = QLatin1String(note);
        EXPECT_EQ(pagamenti(dati::PAGAMENTI_ACQUISTI(criteri)), attesi);
    }
}

// Follows one search from the form to the page drawn. The list opened by the filter button is
// answered by the script given in meanwhile, which picks a record while the click is still
// running.
TEST_F(PagamentiAcquisti, ThePaymentSearchMovesALaterRegistrationDateBackAndSumsOnlyTheModesUsed)
{
    DialogScript script;
    int anteprime = 0;
    dati::IncassiTrovati trovati;
    useFromMenu<TFACQ_PAGAMENTI_RICERCA>(
        script, RICERCA_PAGAMENTI,
        [&](TFACQ_PAGAMENTI_RICERCA& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricerca pagamenti"));
            EXPECT_EQ(buttonsOutOfReach(f), QStringList());
            EXPECT_EQ(f.BLISTA->text(), QStringLiteral("Filtra per fornitore"));
            EXPECT_EQ(f.FILTRO->text(), QStringLiteral("TUTTI"));
            EXPECT_EQ(f.TIPORD->itemIndex(), 10) << "TUTTI";
            EXPECT_EQ(f.lfile->text(), QStringLiteral("La ricerca verrà salvata nel file: ") + PERCORSO_RIC_PAGAMENTI_CSV());
            // The click returns once the list has been answered, so the chosen supplier can be
            // read at once.
            click(f.BLISTA);
            EXPECT_EQ(f.FILTRO->text(), QStringLiteral("VETRERIA BIANCHI ASTI AT 09876543210"));
            // June is later than the start of the period. Taken as it stands, it would shut out
            // documents registered earlier in the year, such as A/7 of 05/02/2024; the search
            // moves it to 01/01/2024 and shows the new date in the field.
            f.DALLAFATTURA->setText(QStringLiteral("01/06/2024"));
            searchPeriod(f, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
            EXPECT_EQ(f.DALLAFATTURA->text(), QStringLiteral("01/01/2024"));
            // F-102, paid in the same period, is missing because it belongs to another supplier.
            EXPECT_EQ(pagamenti(f.trovati()),
                      (QStringList{"A/7@10/02/2024", "A/8@06/03/2024", "A/8@08/03/2024", "A/9@07/03/2024",
                                   "DOC 3@01/03/2024", "DOC 3@20/03/2024"}));
            EXPECT_EQ(f.FILTRO->text(), QStringLiteral("VETRERIA BIANCHI ASTI AT 09876543210"))
                << "the supplier kept after a search";
            EXPECT_TRUE(f.BAPRI->isVisible());
            EXPECT_EQ(focusedControl(f), QStringLiteral("DALLADATA"));
            trovati = f.trovati();
        },
        {.meanwhile = [](DialogScript& s) { s.then<TFLISTVIEW>(pickRecord(2)); },
         .previews = 1,
         .previewsOpened = &anteprime});
    EXPECT_EQ(anteprime, 1);
    StampaElencoStock stampa(ELENCO_PAGAMENTI_ACQUISTI(trovati, MOMENTO));
    const report::ReportDocument pagine = report::render(stampa);
    ASSERT_EQ(pagine.pageCount(), 1);
    // p refers to a page inside pagine, which must stay alive as long as the texts found on it are
    // used.
    const report::ReportPage& p = pagine.pages.first();
    EXPECT_TRUE(p.findText(QStringLiteral("Ricerca pagamenti (10/01/2025 09:30:15)")));
    // Only four modes appear, those with payments. Cash is 7,20 of A/7, 5,99 of A/8 and 20,00 of
    // DOC 3, so 33,19; with 50,00, 56,00 and 30,00 the total below is 169,19.
    const report::TextItem* riepilogo =
        p.findText(QStringLiteral("Riepilogo:  cassa 33,19  -  bonifico 50,00  -  ri.ba. 56,00  -  assegno 30,00  - "));
    ASSERT_TRUE(riepilogo);
    EXPECT_EQ(riepilogo->font.pointSize, 10);
    const report::TextItem* totale = p.findText(QStringLiteral("      169,19"));
    ASSERT_TRUE(totale);
    EXPECT_EQ(totale->align, report::Align::Right);
    // the mode over its amount: the name centred in its column, the amount
    // against the column's right edge
    const report::TextItem* modo = p.findText(QStringLiteral("bonifico"));
    const report::TextItem* importo = p.findText(QStringLiteral("50,00"));
    // Both must be found before their positions are read.
    ASSERT_TRUE(modo && importo);
    EXPECT_EQ(modo->align, report::Align::Center);
    EXPECT_EQ(importo->align, report::Align::Right);
    // Heights grow downwards on the page, so a greater y puts the amount under the name.
    EXPECT_GT(importo->pos.y(), modo->pos.y());
    // A centred name ends short of the column's right edge, which the amount reaches.
    EXPECT_GT(importo->right(), modo->right());
    EXPECT_NEAR(totale->pos.x(), importo->pos.x(), 0.01) << "the total under the amounts";
}

// What is due is what the supplier is paid, not the document's total: no VAT
// of a reverse charge (self-assessed) or of a split payment (the Treasury's),
// the withholding tax off and the social-security charge on; the share of an
// installment compared over that, and the period's sums over the rows.
TEST(PagamentiDovuti, WhatIsDueIsWhatTheSupplierIsPaid)
{
    // Uses its own records and no form, so it stands outside the PagamentiAcquisti class and
    // registers nothing.
    TempFolder cartella;
    writeRecordFiles(files::joinPath(qEnvironmentVariable("TORVENAL_GOLDEN"),
                                     QStringLiteral("../fixtures/pagamenti_dovuti.txt")),
                     cartella.path());
    struct Caso {
        const char* nome;
        dati::ScadenzeCercate scadenze;
        QStringList attese;
        const char* totali; // the sums under the last row: owed, paid, still to pay
    };
    // Half of RC-2 is 150,00, less 148,00 paid leaves 2,00, under the threshold, so the first case
    // leaves it out. Counting VAT that the supplier never receives would make that share larger
    // and could list it wrongly. With RC-2 the sums go from 300 + 300 + 1.000 = 1.600,00 to
    // 1.900,00 owed, less 148,00 paid, so 1.752,00.
    const Caso casi[] = {
        {"already due on 15/03/2024: RC-2's first half of 300,00 owes 2,00", dati::ScadenzeCercate::GIA_SCADUTE,
         {"RC-1  10/03/2024: 300.00 / 0.00 / 300.00", "SP-1  10/03/2024: 300.00 / 0.00 / 300.00",
          "PARC-1  10/03/2024: 1000.00 / 0.00 / 1000.00"},
         "TOTALE       1.600,00|    0,00|    1.600,00"},
        {"all of them, whole", dati::ScadenzeCercate::TUTTE,
         {"RC-1  10/03/2024: 300.00 / 0.00 / 300.00", "SP-1  10/03/2024: 300.00 / 0.00 / 300.00",
          "RC-2  10/06/2024: 300.00 / 148.00 / 152.00", "PARC-1  10/03/2024: 1000.00 / 0.00 / 1000.00"},
         "TOTALE       1.900,00|  148,00|    1.752,00"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        dati::CriteriPagamentiDaFare criteri;
        criteri.periodo = periodo(QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
        criteri.scadenze = c.scadenze;
        criteri.oggi = giorno(QStringLiteral("15/03/2024"));
        const std::vector<dati::PagamentoDaFare> trovate = dati::PAGAMENTI_DA_FARE(criteri);
        // Joined into one standard string, which the test framework prints readably when the lists
        // differ.
        EXPECT_EQ(righe(trovate).join(QLatin1Char('|')).toStdString(), c.attese.join(QLatin1Char('|')).toStdString());
        const ElencoStock elenco = ELENCO_PAGAMENTI_DA_FARE(trovate, QStringLiteral("Riceca i pagamenti da effettuare"),
                                                            MOMENTO);
        // The first three columns of the totals row are skipped. simplified() reduces each run of
        // blanks to one on both sides, so the amounts are compared without depending on how wide
        // they are padded.
        EXPECT_EQ(elenco.totali.mid(3).join(QLatin1Char('|')).simplified().toStdString(),
                  QString::fromLatin1(c.totali).simplified().toStdString());
    }
}

} // namespace test_pagamenti_acquisti
