// The printed sales VAT register and the register of one revenue account as
// the user runs them from the menu ("Ricavi > Registro Fatture", "Registro per
// Piano dei Conti") on a year of every register (tests/fixtures/
// registro_fatture.txt): the sections and their pages read back from the PDF
// of the preview and from the recording, the periods refused, the files that
// fail, and the golden cases of both.

#include "reports/UFAT_REGISTRO.h"
#include "reports/UFAT_REGISTRO_PIANO_CONTI.h"
#include "reports/UFORMS_REPORTS.h"

#include "core/UFORMS_CORE.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/ULISTVIEW.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"

#include "tests/support/Golden.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MenuForms.h"
#include "tests/support/RecordText.h"
#include "tests/support/Registers.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include <functional>

namespace test_registro_fatture {

constexpr int REGISTRO_FATTURE = 304;
constexpr int REGISTRO_PIANO_CONTI = 375;

void prepara()
{
    REGISTRA_FORMS_CORE();
    REGISTRA_FORMS_REPORTS();
    writeRecordFiles(fixturePath(QStringLiteral("registro_fatture.txt")), CARTELLA_BASE);
}

// A run from the menu with the form kept open: the section chosen, the period
// and the first page typed, CONFERMA pressed; `prima` sets the form before.
// The preview printed into `pdf` when one is given; the printout returned.
template <class F>
std::optional<report::ReportDocument> daMenu(int azione, int sezione, const QString& dal, const QString& al,
                                             const QString& pagina, const QString& pdf = {},
                                             const std::function<void(F&)>& prima = {})
{
    std::optional<report::ReportDocument> stampata;
    DialogScript script;
    int anteprime = 0;
    useFromMenu<F>(
        script, azione,
        [&](F& f) {
            f.CLASCIAAPERTO->setChecked(true);
            if (prima)
                prima(f);
            chooseOption(*f.RSEZIONALE, sezione);
            f.DADAT->setText(dal);
            f.ADAT->setText(al);
            f.IDAPAG->setText(pagina);
            f.BCONF->setFocus();
            click(f.BCONF);
            if (f.stampa())
                stampata = report::render(*f.stampa());
        },
        {.meanwhile =
             [&](DialogScript& s) {
                 if (!pdf.isEmpty())
                     previewToPdf(s, pdf);
             },
         .previews = pdf.isEmpty() ? 1 : 0,
         .previewsOpened = &anteprime});
    return stampata;
}

QStringList testi(const report::ReportPage& pagina)
{
    return pageTexts(pagina);
}

class RegistroFatture : public testing::Test {
protected:
    void SetUp() override { prepara(); }
    void TearDown() override { ui::destroyForms(); }

    TempFolder cartella;
};

TEST_F(RegistroFatture, TuttiForTheSecondQuarterPrintsEverySectionWithItsTotals)
{
    const QString pdf = cartella.file(QStringLiteral("registro.pdf"));
    const std::optional<report::ReportDocument> d = daMenu<TFFAT_REGISTRO>(
        REGISTRO_FATTURE, 0, QStringLiteral("01/04/2024"), QStringLiteral("30/06/2024"), QStringLiteral("5"), pdf);
    ASSERT_TRUE(d);
    const QString t = pdfText(pdf);
    const QString periodo = QStringLiteral(" dal 01/04/2024 al 30/06/2024"); // pdftotext collapses the two blanks
    for (const char* sezione :
         {"Fatture di Bolle Accompagnatorie (XAB)", "Fatture Immediate", "Fatture accompagn. NON fiscali SEDE",
          "Fatture accomp. NON fiscali FUORI SEDE", "Note di Credito", "Autofatture Reverse Charge",
          "Autofatture acquisti Intra CEE"})
        EXPECT_TRUE(t.contains(QStringLiteral("Registro ") + QString::fromLatin1(sezione) + periodo)) << sezione;
    EXPECT_FALSE(t.contains(QStringLiteral("Fatture di DDT"))) << "a register the year does not keep prints nothing";
    for (const char* atteso :
         {"BIRRIFICIO TORVENAL SRL VIA DEI LUPPOLI 12 12051 ALBA CN - 01234567890 - 01234567890 * Pag. 5",
          "FUORI SEDE dal 01/04/2024 al 30/06/2024 SPACCIO AZIENDALE",
          "FUORI SEDE dal 01/04/2024 al 30/06/2024 TENTATA VENDITA", "OSTERIA DEL PONTE DI BIANCHI LUCA",
          "Riporti vendite dal 01/01/2024 al 31/03/2024", "Totali vendite dal 01/01/2024 al 30/06/2024",
          "Split payment", "-61,00", "-22,00", "N4"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(atteso))) << atteso << " in " << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("15/07/2024"))) << "after the period";
    EXPECT_FALSE(t.contains(QStringLiteral("SMITH LTD"))) << "outside the EU: no self-invoice";

    ASSERT_EQ(d->pageCount(), 9) << "XAB, two of FATTURE_IMM, SEDE, two deposits, credit notes, two self-invoices";
    for (int p = 0; p < 9; ++p)
        EXPECT_TRUE(testi(d->pages[p]).join('|').contains(QStringLiteral("     * Pag. %1").arg(p + 5))) << p;
    // FATTURE_IMM: the 4 % rate is met on its second page only
    EXPECT_TRUE(testi(d->pages[1]).contains(QStringLiteral("Aliquota __%")));
    EXPECT_FALSE(testi(d->pages[1]).contains(QStringLiteral("Aliquota 4%")));
    EXPECT_TRUE(testi(d->pages[2]).contains(QStringLiteral("Aliquota 4%")));
    EXPECT_TRUE(testi(d->pages[1]).contains(QStringLiteral("Aliquota 10%"))) << "claimed by a carried invoice";
    // the deposits run on: the second deposit's totals hold the first's
    EXPECT_NE(d->pages[4].findText(QStringLiteral("97,60")), nullptr);
    EXPECT_NE(d->pages[5].findText(QStringLiteral("196,60")), nullptr) << "97,60 + 99,00";
    EXPECT_NE(d->pages[5].findText(QStringLiteral("73,20")), nullptr) << "carried from January";
    // credit notes bold and negative, a total included
    const report::TextItem* nota = d->pages[6].findText(QStringLiteral("-61,00"));
    ASSERT_NE(nota, nullptr);
    EXPECT_TRUE(nota->font.bold);
    EXPECT_TRUE(d->pages[6].findText(QStringLiteral("12/05/2024"))->font.bold);
    EXPECT_NE(d->pages[6].findText(QStringLiteral("-83,00")), nullptr) << "the section's total";
    // the intra-EU credit note negative
    EXPECT_TRUE(d->pages[8].findText(QStringLiteral("-36,60"))->font.bold);
}

// Where the page puts its texts, in widths of "Z" from the table's left edge.
TEST_F(RegistroFatture, ThePageStandsOnTheColumnsOfTheRegister)
{
    const std::optional<report::ReportDocument> d = daMenu<TFFAT_REGISTRO>(
        REGISTRO_FATTURE, 1, QStringLiteral("01/04/2024"), QStringLiteral("30/06/2024"), QString());
    ASSERT_TRUE(d);
    ASSERT_EQ(d->pageCount(), 1);
    EXPECT_EQ(d->orientation, QPageLayout::Landscape);
    report::ReportCanvas c(QPageLayout::Landscape, QString());
    c.setFont(QStringLiteral("Times New Roman"), 8);
    const double u = c.textWidth(QStringLiteral("Z"));
    const double h = c.lineHeight();
    const double x0 = c.pageWidth() / 2 - 75 * u;
    const report::ReportPage& p = d->pages[0];
    const struct {
        const char* testo;
        double x; // in u from the left edge
        double y; // in h from the top
        report::Align align;
        bool grassetto;
    } attesi[] = {
        // the company line: an empty second name leaves its two blanks
        {"Aliquota 22%", 69, 9, report::Align::Center, true},
        {"Imponibile", 67.5, 9.8, report::Align::Center, true},
        {"Aliquota 10%", 81, 9, report::Align::Center, true},
        {"Split payment", 128.5, 9, report::Align::Center, true},
        {"fuori campo", 143, 10.6, report::Align::Center, true},
        {"10/04/2024", 4.5, 12, report::Align::Center, false},
        {"OSTERIA DEL PONTE DI BIANCHI LUCA", 30, 12, report::Align::Center, false},
        {"250,00", 71, 12, report::Align::Right, false},
        {"55,00", 74.5, 12.8, report::Align::Right, false},
        {"80,00", 83, 12, report::Align::Right, false},
        {"393,00", 62, 12, report::Align::Right, false},
        {"Totali vendite dal 01/04/2024 al 30/06/2024", 30, 13 + 1.5, report::Align::Center, true},
        {"Riporti vendite dal 01/01/2024 al 31/03/2024", 30, 13 + 2.3 + 1.5, report::Align::Center, false},
        {"Registro Fatture di Bolle Accompagnatorie (XAB) dal 01/04/2024  al 30/06/2024", 75, 7,
         report::Align::Center, false},
        {"BIRRIFICIO TORVENAL SRL  VIA DEI LUPPOLI 12 12051 ALBA CN - 01234567890 - 01234567890", 152, 5,
         report::Align::Right, false},
    };
    for (const auto& a : attesi) {
        const report::TextItem* t = p.findText(QString::fromLatin1(a.testo));
        ASSERT_NE(t, nullptr) << a.testo;
        EXPECT_NEAR(t->pos.x(), x0 + a.x * u, 0.01) << a.testo;
        EXPECT_NEAR(t->pos.y(), a.y * h, 0.01) << a.testo;
        EXPECT_EQ(t->align, a.align) << a.testo;
        EXPECT_EQ(t->font.bold, a.grassetto) << a.testo;
    }
}

TEST_F(RegistroFatture, APeriodFromTheFirstOfJanuaryCarriesNothing)
{
    const std::optional<report::ReportDocument> d = daMenu<TFFAT_REGISTRO>(
        REGISTRO_FATTURE, 3, QStringLiteral("01/01/2024"), QStringLiteral("30/06/2024"), QStringLiteral("0"));
    ASSERT_TRUE(d);
    QString t;
    for (const report::ReportPage& p : d->pages)
        t += testi(p).join('|');
    EXPECT_TRUE(t.contains(QStringLiteral("Totali vendite dal 01/01/2024 al 30/06/2024")));
    EXPECT_FALSE(t.contains(QStringLiteral("Riporti"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Pag."))) << "0: no page numbers";
}

TEST_F(RegistroFatture, APeriodOfTwoYearsOrOfAYearWithoutFolderOrNoSectionRunsNothing)
{
    ASSERT_TRUE(IMPOSTA_ANNO(*files::parseDayCount(QStringLiteral("01/01/2024"))));
    const auto prima = dataFiles(CARTELLA_BASE);
    const QString anno = CARTELLA_ANNO;
    const struct {
        const char* dal;
        const char* al;
        int sezione;
        const char* fuoco;
    } casi[] = {{"01/04/2024", "30/06/2024", -1, "RSEZIONALE"}, // none chosen when the form is first shown
                {"01/12/2023", "31/01/2024", 0, "DADAT"},
                {"01/01/2040", "31/01/2040", 0, "DADAT"},
                {"30/06/2024", "01/04/2024", 0, "DADAT"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.dal);
        MessageScript messaggi; // a box would fail the test
        DialogScript script;
        useFromMenu<TFFAT_REGISTRO>(script, REGISTRO_FATTURE, [&](TFFAT_REGISTRO& f) {
            if (c.sezione >= 0)
                chooseOption(*f.RSEZIONALE, c.sezione);
            f.DADAT->setText(QString::fromLatin1(c.dal));
            f.ADAT->setText(QString::fromLatin1(c.al));
            f.BCONF->setFocus();
            click(f.BCONF);
            EXPECT_EQ(focusedControl(f), c.fuoco);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.stampa(), nullptr);
        }); // no preview queued: one would fail the test
        EXPECT_TRUE(messaggi.texts().isEmpty());
        EXPECT_EQ(CARTELLA_ANNO, anno) << "the year's folder kept";
    }
    EXPECT_EQ(dataFiles(CARTELLA_BASE), prima);
    EXPECT_FALSE(QFile::exists(FILE_TEMP(QStringLiteral("ACQ_UISTI.DAT")))) << "no self-invoice built";
}

// A register or lines file that cannot be read, or a document the totals
// refuse: the error box names it, no preview; the run mark stays set until a
// date is typed into.
TEST_F(RegistroFatture, AFileThatFailsOrADocumentRefusedStopsTheRunNamingIt)
{
    const QString imm = files::joinPath(registri::cartellaAnno(2024), QStringLiteral("FATTURE_IMM"));
    const struct {
        const char* nome;
        std::function<void()> guasta;
        const char* nominato;
    } casi[] = {
        {"register cut short",
         [&] { QFile(files::joinPath(imm, QStringLiteral("REGISTRO.DAT"))).resize(1000); }, "REGISTRO.DAT"},
        {"lines file cut short", [&] { QFile(files::joinPath(imm, QStringLiteral("3.DTT"))).resize(100); }, "3.DTT"},
        {"six rates in one invoice",
         [&] {
             writeRecordFiles(fixturePath(QStringLiteral("registro_fatture.txt")), CARTELLA_BASE);
             std::vector<REC_DETTAGLIO> righe = files::readRecords<REC_DETTAGLIO>(files::joinPath(imm, QStringLiteral("4.DTT")));
             for (const double aliquota : {4.0, 5.0, 10.0, 21.0, 19.0}) {
                 righe.push_back(righe.front());
                 righe.back().ID = std::int32_t(righe.size());
                 righe.back().ALIQUOTA_IVA = aliquota;
             }
             files::writeRecords(files::joinPath(imm, QStringLiteral("4.DTT")), righe);
         },
         "N. 103"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        c.guasta();
        MessageScript messaggi;
        messaggi.answer(ui::Button::Ok);
        DialogScript script;
        useFromMenu<TFFAT_REGISTRO>(script, REGISTRO_FATTURE, [&](TFFAT_REGISTRO& f) {
            f.CLASCIAAPERTO->setChecked(true);
            chooseOption(*f.RSEZIONALE, 3);
            f.DADAT->setText(QStringLiteral("01/04/2024"));
            f.ADAT->setText(QStringLiteral("30/06/2024"));
            f.BCONF->setFocus();
            click(f.BCONF);
            EXPECT_EQ(f.stampa(), nullptr);
            EXPECT_EQ(focusedControl(f), "DADAT");
            // the run mark left set: CONFERMA runs nothing until a date is typed into
            writeRecordFiles(fixturePath(QStringLiteral("registro_fatture.txt")), CARTELLA_BASE);
            f.BCONF->setFocus();
            click(f.BCONF);
            EXPECT_EQ(f.stampa(), nullptr);
            EXPECT_EQ(focusedControl(f), "DADAT");
            retypeText(f.DADAT, QStringLiteral("01/04/2024"));
            f.BCONF->setFocus();
            click(f.BCONF);
            EXPECT_NE(f.stampa(), nullptr) << "a key in a date clears it";
        }, {.previews = 1});
        ASSERT_EQ(messaggi.texts().size(), 1);
        EXPECT_TRUE(messaggi.texts()[0].contains(QString::fromLatin1(c.nominato))) << messaggi.texts()[0].toStdString();
    }
}

TEST_F(RegistroFatture, TheRegisterOfOneAccountCountsOnlyItsLines)
{
    const auto tutto = [](const report::ReportDocument& d) {
        QString t;
        for (const report::ReportPage& p : d.pages)
            t += testi(p).join('|') + QLatin1Char('|');
        return t;
    };
    std::optional<report::ReportDocument> d = daMenu<TFFAT_REGISTRO_PIANO_CONTI>(
        REGISTRO_PIANO_CONTI, 0, QStringLiteral("01/04/2024"), QStringLiteral("30/06/2024"), QString(), {},
        [](TFFAT_REGISTRO_PIANO_CONTI& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Registro fatture per Piano dei Conti"));
            EXPECT_EQ(focusedControl(f), "CATEGO");
            f.BCONF->setFocus();
            EXPECT_EQ(focusedControl(f), "CATEGO") << "no account given yet";
            typeKeys(f, QStringLiteral("12.0003"));
            EXPECT_EQ(f.CATEGO->text(), QStringLiteral("12,0003"));
            pressEnter(f);
            EXPECT_EQ(f.DCATEGO->text().trimmed(), QStringLiteral("BIRRE IN FUSTO"));
        });
    ASSERT_TRUE(d);
    QString t = tutto(*d);
    EXPECT_TRUE(t.contains(QStringLiteral(
        "Registro Fatture Immediate dal 01/04/2024  al 30/06/2024 piano dei conti: 12,0003 BIRRE IN FUSTO")));
    EXPECT_TRUE(t.contains(QStringLiteral(
        "Registro Fatture accomp. NON fiscali FUORI SEDE dal 01/04/2024  al 30/06/2024 piano dei conti: 12,0003 BIRRE IN FUSTO|")))
        << "no deposit named";
    for (const char* atteso : {"RISTORANTE AL CASTELLO", "366,00", "MULLER GMBH", "-36,60"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(atteso))) << atteso;
    for (const char* assente : {"146,40", "OSTERIA DEL PONTE", "COMUNE DI ALBA", "Riporti"})
        EXPECT_FALSE(t.contains(QString::fromLatin1(assente))) << assente;
    EXPECT_EQ(d->pageCount(), 8) << "each file from a new page, its totals always";

    d = daMenu<TFFAT_REGISTRO_PIANO_CONTI>(
        REGISTRO_PIANO_CONTI, 3, QStringLiteral("01/04/2024"), QStringLiteral("30/06/2024"), QString(), {},
        [](TFFAT_REGISTRO_PIANO_CONTI& f) {
            DialogScript lista;
            lista.then<TFLISTVIEW>(pickRecord(2));
            click(f.BCATEGO);
            EXPECT_EQ(f.CATEGO->text(), QStringLiteral("12,0005"));
        });
    ASSERT_TRUE(d);
    t = tutto(*d);
    for (const char* atteso : {"RISTORANTE AL CASTELLO", "146,40", "COMUNE DI ALBA", "Riporti vendite dal 01/01/2024"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(atteso))) << atteso;
    EXPECT_FALSE(t.contains(QStringLiteral("366,00")));
}

// The preview's window names the register, and the account of a register of
// one; the print job keeps its title.
TEST_F(RegistroFatture, ThePreviewIsNamedAfterTheRegister)
{
    const auto esegui = [](auto& f) {
        chooseOption(*f.RSEZIONALE, 3);
        f.DADAT->setText(QStringLiteral("01/04/2024"));
        f.ADAT->setText(QStringLiteral("30/06/2024"));
        f.BCONF->setFocus();
        click(f.BCONF);
        ASSERT_NE(f.stampa(), nullptr);
        EXPECT_EQ(report::render(*f.stampa()).title, QStringLiteral("SCHEDA PERSONALE"));
    };
    QStringList titoli;
    DialogScript script;
    useFromMenu<TFFAT_REGISTRO>(script, REGISTRO_FATTURE, esegui,
                                {.meanwhile = [&](DialogScript& s) { closePreviewsNamed(s, titoli); }});
    useFromMenu<TFFAT_REGISTRO_PIANO_CONTI>(
        script, REGISTRO_PIANO_CONTI,
        [&](TFFAT_REGISTRO_PIANO_CONTI& f) {
            typeKeys(f, QStringLiteral("12,0003"));
            pressEnter(f);
            esegui(f);
        },
        {.meanwhile = [&](DialogScript& s) { closePreviewsNamed(s, titoli); }});
    EXPECT_EQ(titoli.join(QLatin1Char('|')).toStdString(),
              "Print Preview: Registro fatture|"
              "Print Preview: Registro fatture piano dei conti: 12,0003 BIRRE IN FUSTO");
}

TEST_F(RegistroFatture, AfterARunKeptOpenTheAccountIsAskedAgain)
{
    DialogScript script;
    useFromMenu<TFFAT_REGISTRO_PIANO_CONTI>(
        script, REGISTRO_PIANO_CONTI,
        [&](TFFAT_REGISTRO_PIANO_CONTI& f) {
            f.CLASCIAAPERTO->setChecked(true);
            typeKeys(f, QStringLiteral("12,0003"));
            pressEnter(f);
            chooseOption(*f.RSEZIONALE, 1);
            f.DADAT->setText(QStringLiteral("01/04/2024"));
            f.ADAT->setText(QStringLiteral("30/06/2024"));
            f.BCONF->setFocus();
            click(f.BCONF);
            ASSERT_NE(f.stampa(), nullptr);
            EXPECT_EQ(focusedControl(f), "CATEGO");
            EXPECT_TRUE(f.CATEGO->text().isEmpty());
            EXPECT_TRUE(f.DCATEGO->text().isEmpty());
            f.BCONF->setFocus();
            EXPECT_EQ(focusedControl(f), "CATEGO") << "CONFERMA only sends the focus back";
        },
        {.previews = 1});
}

// FFAT_REGISTRO <section> <from> <to> <first page> and FFAT_REGISTRO_PIANO_CONTI
// <section> <from> <to> <account as typed>: report.txt.
GoldenOutputs registroGolden(const QStringList& parole, const TempFolder&)
{
    prepara();
    const std::optional<report::ReportDocument> d =
        daMenu<TFFAT_REGISTRO>(REGISTRO_FATTURE, parole.value(0).toInt(), parole.value(1), parole.value(2),
                               parole.value(3));
    ui::destroyForms();
    return {{QStringLiteral("report.txt"), d ? dumpReport(*d).toUtf8() : QByteArray()}};
}

GoldenOutputs pianoContiGolden(const QStringList& parole, const TempFolder&)
{
    prepara();
    const QString conto = parole.value(3);
    const std::optional<report::ReportDocument> d = daMenu<TFFAT_REGISTRO_PIANO_CONTI>(
        REGISTRO_PIANO_CONTI, parole.value(0).toInt(), parole.value(1), parole.value(2), QString(), {},
        [&](TFFAT_REGISTRO_PIANO_CONTI& f) {
            typeKeys(f, conto);
            pressEnter(f);
        });
    ui::destroyForms();
    return {{QStringLiteral("report.txt"), d ? dumpReport(*d).toUtf8() : QByteArray()}};
}

} // namespace test_registro_fatture
