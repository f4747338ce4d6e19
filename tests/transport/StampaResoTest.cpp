// The returns printer: saved and composed transport documents read back from a
// PDF file (pdftotext) or from the recording back end.

#include "transport/stampa/UDOC_STAMPA_RESO.h"
#include "transport/stampa/UKIT_IMPOSTAZIONI_TRASPORTO.h"

#include "core/UGLOBALI.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/BitmapImage.h"
#include "tests/support/RecordText.h"
#include "tests/transport/PaginaTrasporto.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace test_stampa_reso {

using files::joinPath;
using namespace FDOC_STAMPA_RESO;

using namespace test_pagina_trasporto;

// Checks the returns printer by writing document headers and lines as record files, running the
// job on them and comparing the text, positions and images of its pages. A test hands over its
// headers with consegna, and registra then builds a job that reads them and renders it to recorded
// pages. Lines come from a register file for the documents of the fixture, or from the work file
// DETTAGLI.DAT for one built by composto. Tests share those files and globals such as DA_MENU and
// DATI_DOCUMENTO, so files, settings and globals must be in place before the job is built.
const double DIECI_MAGGIO = giorno(2024, 5, 10);

// The bars around the text make this match a whole text item: "7" is not found inside "Pagina 7".
// Use contains on tuttiITesti directly when a fragment is enough.
bool haTesto(const report::ReportPage& pagina, const QString& testo)
{
    return tuttiITesti(pagina).contains(QLatin1Char('|') + testo + QLatin1Char('|'));
}

class StampaReso : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeRecordFiles(fixturePath(QStringLiteral("stampa_reso.txt")), CARTELLA_BASE);
        impostazioni();
        // DA_MENU is a global that some tests leave true, so each test starts again from false.
        DA_MENU = false;
    }

    // The invoice settings, which the multiple printing's returns modes read:
    // the logo position and the expiry dates.
    static void impostazioni(std::int32_t layout = 0, std::int32_t scadenza = 1, double zoom = 0)
    {
        // The zoom is a percentage, with 0 standing for never set. INTERI[1] is the layout, 0 for
        // the logo at the top left and 1 for the logo across the page; INTERI[2] is 1 when expiry
        // dates are to be printed.
        files::writeRecords(dati::FILE_IMPOSTAZIONI_TRASPORTO(19),
                            std::vector<REC_TABELLA>{tabella(1, "", {}, {}, {zoom}, [&](REC_TABELLA& t) {
                                t.INTERI[1] = layout;
                                t.INTERI[2] = scadenza;
                            })});
    }

    // The DDT no. 12 of the fixture, from deposit 3, as a register holds it.
    static REC_DOCUMENTO ddt12(const Campi<REC_DOCUMENTO>& campi = {})
    {
        // The caller's changes run last, so they win over the values set here.
        return documento(12, 12, DIECI_MAGGIO, [&](REC_DOCUMENTO& d) {
            d.TIPO = 10;
            d.MAGAZZINO_SCARICO = 3;
            d.MAGAZZINO_CARICO = -1;
            d.RAGIONE_SOCIALE = "BAR ROSSI";
            d.PAESE_IVA = "IT";
            d.PARTITA_IVA = "09876543210";
            if (campi)
                campi(d);
        });
    }

    // The DDT no. 7 of the fixture, from the main warehouse.
    static REC_DOCUMENTO ddt7(const Campi<REC_DOCUMENTO>& campi = {})
    {
        // Builds on ddt12: its values come first, then those of no. 7, then the caller's. Whatever
        // is not overridden here, such as the date and the VAT number, stays that of no. 12.
        return ddt12([&](REC_DOCUMENTO& d) {
            d.ID = 7;
            d.NUMERO = 7;
            d.TIPO = 2;
            d.MAGAZZINO_SCARICO = 0;
            d.RAGIONE_SOCIALE = "PUB VERDI";
            if (campi)
                campi(d);
        });
    }

    // A document composed in an editor: its lines in TEMP "DETTAGLI.DAT".
    static REC_DOCUMENTO composto(const std::vector<REC_DETTAGLIO>& righe, const Campi<REC_DOCUMENTO>& campi = {})
    {
        // There is one work file for all composed documents, and a job also leaves its returned
        // lines in it. Compose again before each job, and hand over at most one composed document
        // at a time.
        files::writeRecords(FILE_TEMP("DETTAGLI.DAT"), righe);
        DATI_DOCUMENTO = datiDocumento();
        return ddt7([&](REC_DOCUMENTO& d) {
            // With the id at 0 the lines are taken from the work file and not from the register,
            // where no. 7 has a file of its own.
            d.ID = 0;
            if (campi)
                campi(d);
        });
    }

    static void consegna(const std::vector<REC_DOCUMENTO>& testate)
    {
        files::writeRecords(FILE_TEMP("DOCUMENTO_TRASPORTO.DAT"), testate);
    }

    static report::ReportDocument registra()
    {
        // A new job is built on each call, so it reads the headers and settings as they are at
        // that moment. A damaged or absent file surfaces from here as an exception.
        STAMPA_RESO stampa(CARICA_DATI_STAMPA_RESO(19));
        return report::render(stampa);
    }

    static REC_DETTAGLIO resa(std::int32_t id, const QString& codice, double reso, const QString& descrizione = {})
    {
        // RESO is the returned quantity, and a line with 0 there is left out of the print. Without
        // a description the code supplies one: "IPA" prints as "IPA - BIRRA IPA".
        return dettaglio(id, codice, 10, [&](REC_DETTAGLIO& r) {
            r.DESCRIZIONE = descrizione.isEmpty() ? QStringLiteral("BIRRA ") + codice : descrizione;
            r.UNITA_MISURA = "PZ";
            r.RESO = reso;
        });
    }

    // Being a member, it is built before SetUp runs and outlives the test body.
    TempFolder cartella;
};

TEST_F(StampaReso, ADepositDdtGoesToPdfWithItsReturnedLinesOnlyWithOrWithoutALogo)
{
    struct Caso {
        const char* nome;
        QByteArray logo; // empty: no file
        int immagini;
    };
    const Caso casi[] = {
        {"no LOGO.BMP", {}, 0},
        {"an unreadable LOGO.BMP", "not a bitmap", 0},
        {"a logo", *ui::encodeBitmap(QImage(600, 200, QImage::Format_RGB32)), 1},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Removes the logo of the previous case, so that the case without a file really has none.
        files::removeFile(PERCORSO_LOGO());
        if (!caso.logo.isEmpty())
            writeBytesFile(PERCORSO_LOGO(), caso.logo);
        consegna({ddt12()});
        STAMPA_RESO stampa(CARICA_DATI_STAMPA_RESO(19));
        const QString pdf = cartella.file(QStringLiteral("reso.pdf"));
        report::writePdf(stampa, pdf);
        const QString testo = pdfText(pdf);
        for (const char* atteso :
             {"RESO di DDT", "12/ sez.3", "10/05/2024", "BIRRIFICIO TORVENAL",
              "REA AT-123456 Cap.Soc. € 10.000,00 Socio Unico", "Destinazione merce",
              "RESTITUZIONE al magazzino di questo birrificio:", "12051 ALBA", "DEPOSITO NORD",
              "Cliente che rende la merce", "BAR ROSSI", "VIA ROMA 1", "P.IVA IT09876543210",
              "IPA - BIRRA IPA 33 CL L. L001 scad. 31/12/2049", "STOUT - BIRRA STOUT FUSTO AMMACCATO", "1,5",
              "Pagina 1 di 1"})
            EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n" << testo.toStdString();
        EXPECT_FALSE(testo.contains("APA")) << "a line returned nothing is not printed";
        EXPECT_FALSE(testo.contains("DEPOSITO SUD")) << "the deposit is found by its code, not by its record id";
        // The PDF text says nothing about images, so the same job is rendered a second time to the
        // recording back end and its images are counted there.
        EXPECT_EQ(report::render(stampa).pages.front().images().size(), caso.immagini);
    }
    // The job leaves the returned lines of the document in the work file.
    const auto righe = files::readRecords<REC_DETTAGLIO>(FILE_TEMP("DETTAGLI.DAT"));
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].CODICE.text().trimmed(), "IPA");
    EXPECT_EQ(righe[1].CODICE.text().trimmed(), "STOUT");
}

TEST_F(StampaReso, TheKindNamesTheTitleAndTheSourceDepositTheDestination)
{
    // The transport editor leaves a list of its own, without the van sales; the
    // job makes the list of every deposit again.
    files::writeRecords(FILE_TEMP("MAGAZZINI.TAB"),
                        std::vector<REC_DITTA>{ditta(0, "MAGAZZINO PRINCIPALE")});
    struct Caso {
        const char* nome;
        REC_DOCUMENTO testata;
        QString titolo;
        QString numero;
        QStringList destinazione; // from its first row down; empty: the caption alone
        double primaRiga;         // of the destination, logo at the top left
    };
    // Kinds 2 and 10 are both titled DDT; the source deposit decides the rest. Deposit 0 gives the
    // plain number and a caption on row 8, any other gives "/ sez." with its code and a caption on
    // row 7, and number 0 prints "anteprima". An empty string in the destination is a blank row
    // that still takes up its height.
    const Caso casi[] = {
        {"XAB", ddt7([](REC_DOCUMENTO& d) { d.TIPO = 1; }), "RESO di XAB", "7",
         {"RESTITUZIONE al magazzino principale"}, 8},
        {"DDT of the seat", ddt7(), "RESO di DDT", "7", {"RESTITUZIONE al magazzino principale"}, 8},
        {"delivery note", ddt7([](REC_DOCUMENTO& d) { d.TIPO = 3; }), "RESO di Nota di consegna", "7",
         {"RESTITUZIONE al magazzino principale"}, 8},
        {"DDT of a deposit", ddt12(), "RESO di DDT", "12/ sez.3",
         {"RESTITUZIONE al magazzino di questo birrificio:", "12051 ALBA", "DEPOSITO NORD"}, 7},
        {"DDT of van sales", ddt12([](REC_DOCUMENTO& d) { d.MAGAZZINO_SCARICO = 20000; }), "RESO di DDT",
         "12/ sez.20000", {"RESTITUZIONE al magazzino di questo birrificio:", "", "TENTATA VENDITA"}, 7},
        {"a deposit no longer listed", ddt12([](REC_DOCUMENTO& d) { d.MAGAZZINO_SCARICO = 8; }), "RESO di DDT",
         "12/ sez.8", {}, 7},
        {"preview", ddt7([](REC_DOCUMENTO& d) { d.NUMERO = 0; }), "RESO di DDT", "anteprima",
         {"RESTITUZIONE al magazzino principale"}, 8},
    };
    const Misure m = misure();
    for (const int layout : {0, 1}) {
        impostazioni(layout);
        for (const Caso& caso : casi) {
            SCOPED_TRACE(std::string(caso.nome) + (layout == 0 ? ", logo top left" : ", logo across"));
            consegna({caso.testata});
            const auto pagina = registra().pages.front();
            EXPECT_TRUE(haTesto(pagina, caso.titolo)) << tuttiITesti(pagina).toStdString();
            const report::TextItem* numero = pagina.findText(caso.numero);
            ASSERT_NE(numero, nullptr) << tuttiITesti(pagina).toStdString();
            EXPECT_NEAR(numero->pos.x(), m.colonna(layout == 0 ? 24 : 59), 0.01);
            EXPECT_TRUE(haTesto(pagina, "Destinazione merce"));
            EXPECT_TRUE(haTesto(pagina, "Cliente che rende la merce"));
            // The logo across the page pushes the block down by 7 rows. For the deposit DDT the
            // three lines stand on rows 7, 8 and 9 with the logo at the top left, and on 14, 15
            // and 16 with it across.
            double riga = caso.primaRiga + (layout == 0 ? 0 : 7);
            for (const QString& linea : caso.destinazione) {
                if (!linea.isEmpty()) {
                    const report::TextItem* t = pagina.findText(linea);
                    ASSERT_NE(t, nullptr) << linea.toStdString() << "\n" << tuttiITesti(pagina).toStdString();
                    EXPECT_NEAR(t->pos.x(), m.colonna(layout == 0 ? 42.2 : 6), 0.01) << linea.toStdString();
                    EXPECT_NEAR(t->pos.y(), riga * m.h, 0.01) << linea.toStdString();
                }
                // Advances for a blank row too: "TENTATA VENDITA" is expected two rows below its
                // caption, not one.
                riga += 1;
            }
            if (caso.destinazione.isEmpty()) {
                EXPECT_FALSE(tuttiITesti(pagina).contains("RESTITUZIONE"));
            }
        }
    }
}

TEST_F(StampaReso, TheLotIsAlwaysPrintedAndTheExpiryWhenAskedForAndWithinItsRange)
{
    struct Caso {
        std::int32_t scadenza;
        double data;
        bool mostrata;
    };
    // The last day of 2049 is still printed and the day after is not; nor is an expiry equal to
    // the document's own date. The second case has a printable date but the setting off.
    for (const Caso caso : {Caso{1, giorno(2049, 12, 31), true}, Caso{0, giorno(2049, 12, 31), false},
                            Caso{1, giorno(2050, 1, 1), false}, Caso{1, DIECI_MAGGIO, false}}) {
        SCOPED_TRACE(caso.data);
        impostazioni(0, caso.scadenza);
        REC_DETTAGLIO riga = resa(1, "IPA", 2);
        riga.LOTTO = "L001";
        riga.SCADENZA_LOTTO = caso.data;
        consegna({composto({riga})});
        const QString testo = tuttiITesti(registra().pages.front());
        EXPECT_TRUE(testo.contains("IPA - BIRRA IPA L. L001")) << testo.toStdString();
        EXPECT_EQ(testo.contains(" scad. "), caso.mostrata) << testo.toStdString();
    }
}

TEST_F(StampaReso, RowsThatDoNotFitMoveWholeToTheNextPageUnderTheFullHeader)
{
    // Rows of two wrapped lines, in both widths of the descriptions.
    const QString lunga = QStringLiteral("BIRRA ARTIGIANALE DOPPIO MALTO NON FILTRATA RIFERMENTATA IN BOTTIGLIA "
                                         "CON LUPPOLI AMERICANI E NEOZELANDESI DA SERVIRE FRESCA");
    std::vector<REC_DETTAGLIO> righe;
    // The number is padded to two digits so that every code has five characters, which is what
    // left(5) takes below.
    for (int i = 1; i <= 40; ++i)
        righe.push_back(resa(i, QStringLiteral("ART%1").arg(i, 2, 10, QLatin1Char('0')), 1, lunga));
    const Misure m = misure();
    // STATO_DOCUMENTO selects between the two description widths, and the text is long enough to
    // wrap in both.
    for (const std::int32_t importi : {0, 1}) {
        SCOPED_TRACE(importi);
        consegna({composto(righe, [&](REC_DOCUMENTO& d) { d.STATO_DOCUMENTO = importi; })});
        const auto stampa = registra();
        // On a single page the checks on page breaks would prove nothing.
        ASSERT_GT(stampa.pageCount(), 1);
        QStringList codici;
        for (int p = 0; p < stampa.pageCount(); ++p) {
            const auto& pagina = stampa.pages[p];
            // The trailing space of the last caption is needed, because haTesto compares whole
            // items.
            for (const char* intestazione : {"RESO di DDT", "Cliente che rende la merce", "PUB VERDI",
                                             "Codice - Descrizione prodotto", "Firma Destinatario "})
                EXPECT_TRUE(haTesto(pagina, intestazione)) << intestazione << " on page " << p + 1;
            QList<double> y;
            for (const auto& t : pagina.texts()) {
                if (t.text.startsWith(QLatin1String("ART"))) {
                    codici << t.text.left(5);
                    y << t.pos.y();
                }
                // the second line of a description stands on the page of its first
                if (t.text.startsWith(QLatin1String("ART")) || t.text.contains(QLatin1String("SERVIRE"))) {
                    EXPECT_LE(t.pos.y(), m.B) << t.text.toStdString();
                }
            }
            // Stops the test before min_element, whose result could not be dereferenced on an
            // empty list.
            ASSERT_FALSE(y.isEmpty());
            // The topmost row starts at the same height on every page, since continuation pages
            // repeat the full header.
            EXPECT_NEAR(*std::min_element(y.begin(), y.end()), 25.3 * m.h, 0.01) << p;
            int seconde = 0;
            for (const auto& t : pagina.texts())
                seconde += t.text.contains(QLatin1String("SERVIRE"));
            // One closing line per code: a row split by the page break would leave this page with
            // one closing line too few.
            EXPECT_EQ(seconde, y.size()) << "every row whole on page " << p + 1;
        }
        // The total over all pages shows a row lost or printed twice at a break, and the two ends
        // show the order.
        EXPECT_EQ(codici.size(), 40);
        EXPECT_EQ(codici.front(), "ART01");
        EXPECT_EQ(codici.back(), "ART40");
    }
}

TEST_F(StampaReso, FromTheMenuEachDocumentNumbersItsOwnPages)
{
    // a document composed in an editor of several pages, then the DDT no. 7
    std::vector<REC_DETTAGLIO> righe;
    for (int i = 1; i <= 40; ++i)
        righe.push_back(resa(i, QStringLiteral("ART%1").arg(i), 1));
    for (const bool daMenu : {false, true}) {
        SCOPED_TRACE(daMenu);
        DA_MENU = daMenu;
        // The composed document must be made anew on each pass, since the job for no. 7 that
        // follows it writes its own lines to the same work file.
        consegna({composto(righe, [](REC_DOCUMENTO& d) { d.RAGIONE_SOCIALE = "BAR ROSSI"; }), ddt7()});
        const auto stampa = registra();
        const int pagine = stampa.pageCount();
        // No. 7 takes the last page, so three pages are the least that give the first document a
        // second one.
        ASSERT_GE(pagine, 3);
        for (int p = 0; p < pagine; ++p) {
            const bool ultima = p + 1 == pagine;
            // With three pages, the menu gives "Pagina 1", "Pagina 2", "Pagina 1", without a
            // total; otherwise the count runs through the whole job, from "Pagina 1 di 3" to
            // "Pagina 3 di 3".
            const QString numero = daMenu ? QStringLiteral("Pagina %1").arg(ultima ? 1 : p + 1)
                                          : QStringLiteral("Pagina %1 di %2").arg(p + 1).arg(pagine);
            EXPECT_TRUE(haTesto(stampa.pages[p], numero)) << tuttiITesti(stampa.pages[p]).toStdString();
            EXPECT_TRUE(haTesto(stampa.pages[p], ultima ? "PUB VERDI" : "BAR ROSSI")) << p;
        }
        EXPECT_TRUE(haTesto(stampa.pages[pagine - 1], "RESTITUZIONE al magazzino principale"));
    }
}

TEST_F(StampaReso, ADocumentReturningNothingPrintsOnePageWithItsFrameAndNoRows)
{
    // Replaces the register lines of no. 7 with a single one whose returned quantity is 0.
    files::writeRecords(joinPath(CARTELLA_BASE, "2024/DDT/7.DTT"), std::vector<REC_DETTAGLIO>{resa(1, "IPA", 0)});
    consegna({ddt7()});
    const auto stampa = registra();
    ASSERT_EQ(stampa.pageCount(), 1);
    EXPECT_TRUE(haTesto(stampa.pages[0], "Codice - Descrizione prodotto"));
    EXPECT_FALSE(tuttiITesti(stampa.pages[0]).contains("IPA"));
    EXPECT_TRUE(files::readRecords<REC_DETTAGLIO>(FILE_TEMP("DETTAGLI.DAT")).empty());
}

TEST_F(StampaReso, DrawnAgainFromThePreviewTheJobGivesTheSamePages)
{
    // Two documents with numbering per document, so a page counter or document position not reset
    // between renderings would change the second dump.
    consegna({ddt12(), ddt7()});
    DA_MENU = true;
    STAMPA_RESO stampa(CARICA_DATI_STAMPA_RESO(19));
    const QString prima = dumpReport(report::render(stampa));
    EXPECT_EQ(dumpReport(report::render(stampa)), prima);
}

TEST_F(StampaReso, ThePreviewOpensAtTheSettingsZoomAndAtHalfWhenNeverSet)
{
    struct Caso {
        const char* nome;
        std::optional<double> zoom; // none: no settings file
        double atteso;
    };
    const Caso casi[] = {{"no settings file", std::nullopt, 0.5}, {"settings never confirmed", 0.0, 0.5},
                         {"120 %", 120.0, 1.2}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        files::removeFile(dati::FILE_IMPOSTAZIONI_TRASPORTO(19));
        if (caso.zoom)
            impostazioni(0, 1, *caso.zoom);
        consegna({ddt12()});
        // The click handler takes no argument, so the kind reaches it through this global; 19 is
        // also the number used for the settings file and the loader.
        DOCUMENTO.TIPO = 19;
        // Stays 0 if the preview never opens, which fails the comparison below because no case
        // expects 0.
        double zoom = 0;
        // The script is queued before the click, and it rejects the preview so that the handler
        // can return.
        DialogScript anteprime;
        anteprime.then<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            zoom = d.findChild<QPrintPreviewWidget*>()->zoomFactor();
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Print Preview: RESO di DDT"));
            d.reject();
        });
        BSTAMPAClick();
        EXPECT_NEAR(zoom, caso.atteso, 0.001);
    }
}

TEST_F(StampaReso, AMissingHandOverOrADamagedRegisterFileEndsTheJobNamed)
{
    struct Caso {
        const char* nome;
        void (*guasto)();
        const char* file;
    };
    const Caso casi[] = {
        {"no hand-over", [] { files::removeFile(FILE_TEMP("DOCUMENTO_TRASPORTO.DAT")); }, "DOCUMENTO_TRASPORTO.DAT"},
        {"damaged lines", [] { writeBytesFile(joinPath(CARTELLA_BASE, "2024/DDT_3/12.DTT"), QByteArray(100, 'x')); },
         "12.DTT"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        consegna({ddt12()});
        // The damage is done after the hand-over, which would otherwise write the removed file
        // again.
        caso.guasto();
        try {
            registra();
            ADD_FAILURE() << "the job went on";
        } catch (const files::FileError& e) {
            // The exception must carry the path of the file at fault; only the ending is compared,
            // as the folder varies.
            EXPECT_TRUE(e.path().endsWith(caso.file)) << e.path().toStdString();
        }
    }
}

} // namespace test_stampa_reso
