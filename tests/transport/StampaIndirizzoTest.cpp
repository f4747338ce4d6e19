// The shipping-address sheet of the multiple printing: shown as the batch shows
// it, its buttons, and its page read back from a PDF file and the recording.

#include "transport/UDOC_STAMPA_INDIRIZZO.h"
#include "transport/UDOC_STAMPA_INDIRIZZO_STAMPA.h"

#include "core/UGLOBALI.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportOutput.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserActions.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>

namespace test_stampa_indirizzo {

// The rows of the sheet: r11 and r19 the line heights of Times New Roman 11 and
// bold 19, o the width of "O" in Times New Roman 11.
struct Righe {
    // Half the page height, where the second copy begins, and half the page width, the axis the
    // sender block is placed from.
    double r11, r19, o, meta, centro;
};

// Measures the fonts at run time instead of fixing numbers, so the expected positions follow the
// metrics of the machine that runs the test.
Righe righe()
{
    const report::FontMetrics t11({QStringLiteral("TIMES NEW ROMAN"), 11});
    report::ReportFont grassetto{QStringLiteral("TIMES NEW ROMAN"), 19};
    grassetto.bold = true;
    const report::ReportCanvas pagina(QPageLayout::Portrait, {});
    return {t11.lineHeight(), report::FontMetrics(grassetto).lineHeight(), t11.width(QStringLiteral("O")),
            pagina.pageHeight() / 2, pagina.pageWidth() / 2};
}

// Matches the whole text of an item, not a part of it, and keeps the order of the page. The tests
// rely on that order: index 0 is the copy in the upper half, index 1 the one in the lower half.
QList<report::TextItem> tutti(const report::ReportPage& pagina, const QString& testo)
{
    QList<report::TextItem> trovati;
    for (const auto& t : pagina.texts())
        if (t.text == testo)
            trovati << t;
    return trovati;
}

class StampaIndirizzo : public ::testing::Test {
protected:
    // The form takes its data from these globals, so they must be filled before it is shown.
    void SetUp() override
    {
        INTESTAZIONE = sede(0, "BIRRIFICIO TORVENAL", [](REC_SEDE& s) {
            s.DENOM2 = "SOCIETA' AGRICOLA";
            s.INDIRI = "VIA LUPPOLO";
            s.NUMCIV = "2";
            s.CODPST = "14100";
            s.LOCALI = "ASTI";
            s.PROVIN = "AT";
        });
        TOGLI_SPAZI_SEDE(INTESTAZIONE);
        // Entries 2 and 4 of the destination stay unset, so the memo must show them as empty lines
        // rather than close the gap.
        DATI_DOCUMENTO = datiDocumento([](REC_DATI_DOCUMENTO& g) {
            g.NUMERO_RIFERITO = 12;
            g.DESTINAZIONE[0] = "BAR ROSSI";
            g.DESTINAZIONE[1] = "VIA ROMA 1";
            g.DESTINAZIONE[3] = "14100 ASTI AT";
        });
        // This is a global and keeps its value between tests; the stop button sets it to true.
        INTERROMPI = false;
    }

    // The batch shows the sheet, in which `utente` acts and which it leaves.
    static void mostra(const std::function<void(TFDOC_STAMPA_INDIRIZZO&)>& utente)
    {
        DialogScript moduli;
        // The handler is queued before the call that shows the form, because it runs during that
        // call and has to close the form for the call to return.
        moduli.then<TFDOC_STAMPA_INDIRIZZO>([&](TFDOC_STAMPA_INDIRIZZO& f) {
            activate(f);
            utente(f);
        });
        MOSTRA_DOC_STAMPA_INDIRIZZO();
    }

    TempFolder cartella;
};

TEST_F(StampaIndirizzo, TheSheetShowsSenderAddresseeDestinationAndNoteTwice)
{
    QString pdf;
    mostra([&](TFDOC_STAMPA_INDIRIZZO& f) {
        // the destination lines, each followed by a blank line
        EXPECT_EQ(f.Memo1->toPlainText().split('\n'),
                  (QStringList{"BAR ROSSI", " ", "VIA ROMA 1", " ", "", " ", "14100 ASTI AT", " ", "", " "}));
        EXPECT_EQ(f.Edit1->text(), "*******   FRAGILE   *******");
        EXPECT_EQ(focusedControl(f), "Memo1");
        // the user adds to the first line and types a sixth line after the fifth
        QTextCursor cursore = f.Memo1->textCursor();
        // textCursor() hands out a copy, so the move has no effect on the memo until the cursor is
        // set back.
        cursore.movePosition(QTextCursor::EndOfLine);
        f.Memo1->setTextCursor(cursore);
        typeKeys(f, " - RETRO");
        // The end of the memo lies after the blank line that follows the fifth destination line,
        // so Enter there opens a new line for the typed text.
        f.Memo1->moveCursor(QTextCursor::End);
        pressEnter(f);
        typeKeys(f, "ITALIA");
        // The focus is still in the memo, so Enter was taken as a line break and did not move on
        // to another control.
        EXPECT_EQ(focusedControl(f), "Memo1");
        // The sheet is built from what the form holds now, edits included, and so has to be taken
        // before the form is left.
        STAMPA_INDIRIZZO foglio = f.FOGLIO_INDIRIZZO();
        pdf = cartella.file(QStringLiteral("indirizzo.pdf"));
        report::writePdf(foglio, pdf);
        click(f.BABBANDONA);
    });
    const QString testo = pdfText(pdf);
    for (const char* atteso : {"Doc. n. 12 Mittente:", "BIRRIFICIO TORVENAL", "SOCIETA' AGRICOLA", "VIA LUPPOLO 2",
                               "14100 ASTI AT", "Spett.le", "BAR ROSSI - RETRO", "VIA ROMA 1", "ITALIA",
                               "*******   FRAGILE   *******"}) {
        // pdfText makes one blank of every run of blanks
        const int volte = int(testo.count(QString::fromUtf8(atteso).simplified()));
        // the company's town and the destination's are the same text
        EXPECT_EQ(volte, QLatin1String(atteso) == QLatin1String("14100 ASTI AT") ? 4 : 2)
            << atteso << "\n" << testo.toStdString();
    }
}

TEST_F(StampaIndirizzo, EachHalfStandsAtItsRowsAndALongLineShrinksToItsWidth)
{
    const Righe r = righe();
    const QString lunga = QStringLiteral("BIRRERIA ARTIGIANALE DEL CENTRO STORICO - INGRESSO DAL CORTILE INTERNO");
    struct Caso {
        const char* nome;
        QStringList destinazione;
        REC_SEDE intestazione;
        // Lines of the sender block with its "Doc. n." heading counted: heading, name, second
        // name, street and town make 5, and 4 without the second name.
        int righeMittente;
    };
    REC_SEDE senzaDenominazione = INTESTAZIONE;
    senzaDenominazione.DENOM2 = "";
    const Caso casi[] = {
        {"a long line", {"BAR ROSSI", " ", lunga, " "}, INTESTAZIONE, 5},
        {"no destination, no second name", {"", " ", "", " "}, senzaDenominazione, 4},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        STAMPA_INDIRIZZO foglio(caso.intestazione, "12", caso.destinazione, "FRAGILE");
        const auto stampa = report::render(foglio);
        ASSERT_EQ(stampa.pageCount(), 1);
        const auto& pagina = stampa.pages.front();
        const auto mittenti = tutti(pagina, "Doc. n. 12 Mittente:");
        ASSERT_EQ(mittenti.size(), 2);
        EXPECT_NEAR(mittenti[0].pos.y(), 3 * r.r11, 0.01);
        // The lower copy starts one row below the middle while the upper one starts at row 3, so
        // its rows are two less: "Spett.le" is at row 8 above and at row 6 below, five rows under
        // the heading in both.
        EXPECT_NEAR(mittenti[1].pos.y(), r.meta + r.r11, 0.01);
        EXPECT_NEAR(mittenti[0].pos.x(), r.centro - 35 * r.o, 0.01);
        const auto citta = tutti(pagina, "14100 ASTI AT");
        ASSERT_EQ(citta.size(), 2);
        // The town is the last sender line: row 3 + 5 - 1 = 7 with a second name, row 6 without.
        // "Spett.le" stays at row 8 either way.
        EXPECT_NEAR(citta[0].pos.y(), (3 + caso.righeMittente - 1) * r.r11, 0.01);
        const auto spettabili = tutti(pagina, "Spett.le");
        ASSERT_EQ(spettabili.size(), 2);
        EXPECT_NEAR(spettabili[0].pos.y(), 8 * r.r11, 0.01);
        EXPECT_NEAR(spettabili[1].pos.y(), r.meta + 6 * r.r11, 0.01);
        // each line of text r19 lower, each blank line r11; the note 2 r19 lower
        double y = 8 * r.r11;
        // y follows the baseline down the upper copy. In the first case "BAR ROSSI" is at 8 r11 +
        // r19, the long line at 9 r11 + 2 r19, and the blank after it leaves y at 10 r11 + 2 r19,
        // so the note is at 10 r11 + 4 r19. In the second case four blanks give 12 r11.
        for (const QString& linea : caso.destinazione) {
            y += linea.trimmed().isEmpty() ? r.r11 : r.r19;
            if (linea.trimmed().isEmpty())
                continue;
            const auto stampate = tutti(pagina, linea);
            ASSERT_EQ(stampate.size(), 2) << linea.toStdString();
            EXPECT_NEAR(stampate[0].pos.y(), y, 0.01) << linea.toStdString();
            EXPECT_EQ(stampate[0].align, report::Align::Center);
            EXPECT_TRUE(stampate[0].font.bold);
            // The limit is 73 widths of "O" at size 11, whatever size the line itself ends up
            // with.
            EXPECT_LE(report::FontMetrics(stampate[0].font).width(linea), 73 * r.o);
            if (linea == lunga) {
                EXPECT_LT(stampate[0].font.pointSize, 19);
                // Twice the size is a whole number, so the size goes down in half points; 14.5,
                // for instance, gives 29.
                EXPECT_EQ(stampate[0].font.pointSize * 2, std::round(stampate[0].font.pointSize * 2));
                report::ReportFont mezzoPuntoInPiu = stampate[0].font;
                mezzoPuntoInPiu.pointSize += 0.5;
                // Half a point more would overflow, which proves the size chosen is the largest
                // that fits and not just a small enough one.
                EXPECT_GT(report::FontMetrics(mezzoPuntoInPiu).width(linea), 73 * r.o);
            } else {
                EXPECT_EQ(stampate[0].font.pointSize, 19);
            }
        }
        const auto note = tutti(pagina, "FRAGILE");
        ASSERT_EQ(note.size(), 2);
        // nothing else: the sender, "Spett.le", the destination's lines and the note, twice
        const auto piene = caso.destinazione.size() - caso.destinazione.filter(QRegularExpression("^ *$")).size();
        // The first case has two lines that are not blank, so 2 * (5 + 2 + 2) = 18 items; the
        // second has none, so 2 * (4 + 2 + 0) = 12. Blank lines must therefore leave no text item
        // on the page.
        EXPECT_EQ(pagina.texts().size(), 2 * (caso.righeMittente + 2 + piene));
        EXPECT_NEAR(note[0].pos.y(), y + 2 * r.r19, 0.01);
        EXPECT_EQ(note[0].font.pointSize, 24);
    }
    // A line that does not fit even at the smallest size is printed whole at it.
    const QString enorme = QString(200, QLatin1Char('W'));
    STAMPA_INDIRIZZO foglio(INTESTAZIONE, "12", {enorme}, "FRAGILE");
    const auto pagina = report::render(foglio).pages.front();
    const auto stampate = tutti(pagina, enorme);
    // The search is for the full 200 letters, so a cut or wrapped line would not be found.
    ASSERT_EQ(stampate.size(), 2);
    EXPECT_EQ(stampate[0].font.pointSize, 4.5);
}

TEST_F(StampaIndirizzo, OnlyConfermaPrintsOnceAShowingAndOnlyTheStopButtonEndsTheBatch)
{
    struct Caso {
        const char* nome;
        // A pointer to member, because the table is built before any form exists; it is applied to
        // the form of each showing.
        QPushButton* TFDOC_STAMPA_INDIRIZZO::*pulsante;
        int anteprime;
        int risultato;
        bool interrompi;
    };
    // Skipping, stopping and leaving all end with Rejected, so the result can't tell them apart:
    // INTERROMPI is what marks the stop.
    const Caso casi[] = {
        {"CONFERMA, and again while the preview is open", &TFDOC_STAMPA_INDIRIZZO::BCONF, 1, QDialog::Accepted, false},
        {"Non STAMPARE e passa al successivo", &TFDOC_STAMPA_INDIRIZZO::BNEXT, 0, QDialog::Rejected, false},
        {"Non STAMPARE e interrompi tutto", &TFDOC_STAMPA_INDIRIZZO::BSTOP, 0, QDialog::Rejected, true},
        {"Abbandona", &TFDOC_STAMPA_INDIRIZZO::BABBANDONA, 0, QDialog::Rejected, false},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Without this the true left by the stop row would carry over into the "Abbandona" row.
        INTERROMPI = false;
        int anteprime = 0;
        // a form left open, or a preview not queued here, fails the test
        DialogScript moduli;
        moduli.then<TFDOC_STAMPA_INDIRIZZO>([&](TFDOC_STAMPA_INDIRIZZO& f) {
            activate(f);
            // The preview opens inside the click below, so its handler has to be queued first.
            // Rows with no preview queue nothing.
            for (int k = 0; k < caso.anteprime; ++k)
                moduli.then<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
                    ++anteprime;
                    EXPECT_NEAR(d.findChild<QPrintPreviewWidget*>()->zoomFactor(), 1.2, 0.001);
                    EXPECT_EQ(d.windowTitle(), QStringLiteral("Print Preview: Stampa l'indirizzo per la spedizione"));
                    // A second confirmation while the preview is open must be ignored; another
                    // preview would find no handler in the script.
                    click(f.BCONF);
                    // Closing the preview lets the outer click return, after which the form's
                    // result can be checked.
                    d.reject();
                });
            click(f.*caso.pulsante);
            EXPECT_EQ(f.result(), caso.risultato);
        });
        MOSTRA_DOC_STAMPA_INDIRIZZO();
        EXPECT_EQ(anteprime, caso.anteprime);
        EXPECT_EQ(INTERROMPI, caso.interrompi);
    }
    // The next showing prints again.
    int anteprime = 0;
    DialogScript moduli;
    moduli.then<TFDOC_STAMPA_INDIRIZZO>([&](TFDOC_STAMPA_INDIRIZZO& f) {
        activate(f);
        click(f.BCONF);
    });
    // Queued after the form's own handler, in the order the windows open, and counts the preview
    // it closes.
    closePreviews(moduli, 1, &anteprime);
    MOSTRA_DOC_STAMPA_INDIRIZZO();
    EXPECT_EQ(anteprime, 1);
}

} // namespace test_stampa_indirizzo
