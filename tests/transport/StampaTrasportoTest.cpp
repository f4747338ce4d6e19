// The transport-document printer: saved and composed documents of every layout
// read back from a PDF file (pdftotext) or from the recording back end.

#include "transport/stampa/UDOC_STAMPA_TRASPORTO.h"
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
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace test_stampa_trasporto {

using files::joinPath;
using namespace FDOC_STAMPA_TRASPORTO;

using namespace test_pagina_trasporto;

// The date carried by the test documents, printed as 10/05/2024. The expiry test reuses it as a
// lot date that is not shown, and the damaged-lines case uses it to select the year.
const double DIECI_MAGGIO = giorno(2024, 5, 10);

// The tests drive the printer through files and globals. A test writes the settings with
// impostazioni, hands the document headers over with consegna, then builds a job and renders it.
// The job finds the lines and general data by itself: in the register for a saved document, in the
// DETTAGLI.DAT work file and the DATI_DOCUMENTO global for one made by composto. All of these must
// be in place before registra is called.
class StampaTrasporto : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The record files go in first, so that the settings written after them win over whatever
        // the fixture text holds for the same files.
        writeRecordFiles(fixturePath(QStringLiteral("stampa_trasporto.txt")), CARTELLA_BASE);
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT")),
                            std::vector<REC_TABELLA>{tabella(1, "1  2  3  4  5  6", {}, {}, {}, [](REC_TABELLA& t) {
                                // One text field holds two gift captions of 120 characters. The
                                // padding matters: it puts "Omaggio con IVA" at position 120, and
                                // the test with amounts expects that caption printed as a text of
                                // its own.
                                t.STR240 = QStringLiteral("Omaggio esente").leftJustified(120) + "Omaggio con IVA";
                            })});
        // With the default arguments the three options are 0: logo top left, no total in the
        // notes, no expiry dates. Tests that do not call impostazioni again rely on this.
        impostazioni("IMPDDT.DAT");
        // DA_MENU is a global that two tests below leave true. Without this reset the page
        // numbering would depend on the order in which the tests run.
        DA_MENU = false;
        DOCUMENTO.TIPO = 2;
    }

    // A settings file: the layout, the total in the notes, the expiry dates.
    static void impostazioni(const char* file, std::int32_t layout = 0, std::int32_t totale = 0,
                             std::int32_t scadenza = 0)
    {
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(file)),
                            std::vector<REC_TABELLA>{tabella(1, "", {}, {}, {}, [&](REC_TABELLA& t) {
                                // The slots do not follow the order of the parameters: the total
                                // is in slot 0, the layout in slot 1 and the expiry dates in slot
                                // 2. A call such as impostazioni(file, 0, 1) therefore sets
                                // INTERI[0] and asks for the total.
                                t.INTERI[0] = totale;
                                t.INTERI[1] = layout;
                                t.INTERI[2] = scadenza;
                            })});
    }

    // The DDT no. 12 of the fixture, from deposit 3, as a register holds it.
    static REC_DOCUMENTO ddt12(const Campi<REC_DOCUMENTO>& campi = {})
    {
        // The caller's changes run last, so they override the values set here. The discharge
        // deposit 3 yields the number "12/ sez.3", and the -1 as load deposit means that no
        // destination is added to the reason.
        return documento(12, 12, DIECI_MAGGIO, [&](REC_DOCUMENTO& d) {
            d.TIPO = 10;
            d.MAGAZZINO_SCARICO = 3;
            d.MAGAZZINO_CARICO = -1;
            d.RAGIONE_SOCIALE = "BAR ROSSI";
            d.PAESE_IVA = "IT";
            d.PARTITA_IVA = "09876543210";
            d.ESIGIBILITA_IVA = "I";
            if (campi)
                campi(d);
        });
    }

    // The DDT no. 7 of the fixture, from the main warehouse.
    static REC_DOCUMENTO ddt7(const Campi<REC_DOCUMENTO>& campi = {})
    {
        // Built on ddt12, so the customer, VAT number and date are the same and the two documents
        // can go into one job. The caller's changes again come after the ones made here.
        return ddt12([&](REC_DOCUMENTO& d) {
            d.ID = 7;
            d.NUMERO = 7;
            d.TIPO = 2;
            d.MAGAZZINO_SCARICO = 0;
            if (campi)
                campi(d);
        });
    }

    // A document composed in an editor: its general data and lines in the buffers.
    static REC_DOCUMENTO composto(std::int32_t tipo, const std::vector<REC_DETTAGLIO>& righe,
                                  const REC_DATI_DOCUMENTO& generali, const Campi<REC_DOCUMENTO>& campi = {})
    {
        // The lines and the general data have one buffer each, which the next call overwrites, so
        // a job can hold a single composed document.
        files::writeRecords(FILE_TEMP("DETTAGLI.DAT"), righe);
        DATI_DOCUMENTO = generali;
        return ddt12([&](REC_DOCUMENTO& d) {
            // ID 0 marks the document as not saved, so the job takes its data from the buffers
            // just filled. With an ID, as in ddt12, it reads the register and ignores
            // DATI_DOCUMENTO.
            d.ID = 0;
            d.TIPO = tipo;
            d.MAGAZZINO_SCARICO = 0;
            if (campi)
                campi(d);
        });
    }

    static void consegna(const std::vector<REC_DOCUMENTO>& testate)
    {
        // The whole hand-over file is replaced, so a job prints exactly the headers of the latest
        // call, in their order.
        files::writeRecords(FILE_TEMP("DOCUMENTO_TRASPORTO.DAT"), testate);
    }

    // Builds a fresh job and draws it on the recording back end, which keeps texts, positions and
    // fonts for checking. The kind given here selects the settings file, independently of the TIPO
    // in the document header. A file that cannot be read comes out as a FileError.
    static report::ReportDocument registra(std::int32_t tipo = 2)
    {
        STAMPA_TRASPORTO stampa(CARICA_DATI_STAMPA_TRASPORTO(tipo));
        return report::render(stampa);
    }

    // A line at 2,00 with 22 % VAT, so one piece adds 2,44 to the total with VAT. The description
    // ends with the code: for IPA the page shows "IPA - BIRRA IPA".
    static REC_DETTAGLIO riga(std::int32_t id, const QString& codice, double quantita, const Campi<REC_DETTAGLIO>& campi = {})
    {
        return dettaglio(id, codice, quantita, [&](REC_DETTAGLIO& r) {
            r.DESCRIZIONE = QStringLiteral("BIRRA ") + codice;
            r.UNITA_MISURA = "PZ";
            r.PREZZO = 2;
            r.ALIQUOTA_IVA = 22;
            if (campi)
                campi(r);
        });
    }

    TempFolder cartella;
};

TEST_F(StampaTrasporto, ASavedDocumentGoesToPdfFromItsRegisterFolder)
{
    consegna({ddt12()});
    // A decoy: these general data belong to no document of the job. If the printer used the buffer
    // instead of the register, NON QUESTA would appear as the reason for transport.
    DATI_DOCUMENTO = datiDocumento([](REC_DATI_DOCUMENTO& g) { g.CAUSALE = "NON QUESTA"; });
    STAMPA_TRASPORTO stampa(CARICA_DATI_STAMPA_TRASPORTO(10));
    const QString pdf = cartella.file(QStringLiteral("ddt.pdf"));
    report::writePdf(stampa, pdf);
    const QString testo = pdfText(pdf);
    for (const char* atteso : {"Documento di trasporto", "12/ sez.3", "10/05/2024", "BIRRIFICIO TORVENAL",
                               "IBAN: IT60X0542811101000000123456", "Destinazione merce", "BAR ROSSI", "VIA ROMA 1",
                               "P.IVA IT09876543210", "Causale trasporto:", "VENDITA", "IPA - BIRRA IPA 33 CL L. L001",
                               "TRASPORTI ALPI", "CONSEGNA AL MATTINO", "Pagina 1 di 1"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n" << testo.toStdString();
    EXPECT_FALSE(testo.contains("NON QUESTA")) << "a saved document is read again from its register";
    EXPECT_FALSE(testo.contains("NON STAMPATA"));
    EXPECT_FALSE(testo.contains("ANTEPRIMA"));
    // The job leaves the lines of the last saved document in the work file.
    EXPECT_EQ(files::readRecords<REC_DETTAGLIO>(FILE_TEMP("DETTAGLI.DAT")).size(), 5u);
}

TEST_F(StampaTrasporto, TheLayoutDecidesTheHeaderAndTheNumberItsSuffix)
{
    struct Caso {
        const char* nome;
        std::int32_t layout;
        REC_DOCUMENTO testata;
        // A text counts as present when it fills a whole text item, not when it is part of a
        // longer one.
        QStringList presenti; // whole texts
        QStringList assenti;
    };
    // The number suffix depends on the layout as well as on the kind. DDT 7 is "7/DDT" with the
    // logo top left, a bare "7" with the logo across the sheet and "7/XAB" on pre-printed sheets.
    // Documents from deposit 3 show "12/ sez.3" in the three layouts, and number 0 turns the page
    // into a preview without a number.
    const Caso casi[] = {
        {"logo top left, DDT", 0, ddt7(),
         {"7/DDT", "Documento di trasporto", "N.", "del", "Destinazione merce", "Cliente", "BIRRIFICIO TORVENAL",
          "P.IVA  IT01234567890", "Causale trasporto:", "Codice - Descrizione prodotto", "Firma Vettore "},
         {}},
        {"logo top left, XAB", 0, ddt7([](REC_DOCUMENTO& d) { d.TIPO = 1; }), {"7/XAB", "Bolla di accompagnamento"}, {}},
        {"logo top left, delivery note", 0,
         ddt7([](REC_DOCUMENTO& d) {
             d.TIPO = 3;
             d.RIFERIMENTO = "TV 4";
             d.DATA_RIFERIMENTO = giorno(2024, 5, 9);
         }),
         {"7/nc", "Nota di consegna", "Dati della Nota di consegna compilata a mano:",
          "Riferimento documento di TENTATA VENDITA:", "TV 4 del 09/05/2024"},
         {"Causale trasporto:"}},
        {"logo across the sheet", 1, ddt7(), {"7", "Documento di trasporto", "Cliente", "Destinazione merce"}, {"7/DDT"}},
        {"pre-printed sheets", 2, ddt7(), {"7/XAB", "CONTO VISIONE"},
         {"Documento di trasporto", "Cliente", "Destinazione merce", "BIRRIFICIO TORVENAL", "Causale trasporto:",
          "Codice - Descrizione prodotto", "Firma Vettore "}},
        {"another deposit, logo top left", 0, ddt12(), {"12/ sez.3"}, {}},
        {"another deposit, logo across", 1, ddt12(), {"12/ sez.3"}, {}},
        {"another deposit, pre-printed", 2, ddt12(), {"12/ sez.3"}, {}},
        {"preview", 0, ddt12([](REC_DOCUMENTO& d) { d.NUMERO = 0; }), {"anteprima", "ANTEPRIMA DI STAMPA"},
         {"12/ sez.3", "0/ sez.3"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        impostazioni("IMPDDT.DAT", caso.layout);
        consegna({caso.testata});
        // The job kind stays 2 for the XAB and the delivery note too, so the layout comes from the
        // IMPDDT.DAT written above. What changes between these cases is the TIPO in the header.
        const QString testo = tuttiITesti(registra().pages.front());
        // The bars around the text force a whole match. Without them the bare "7" of the layout
        // across the sheet would also be found in "7/DDT" and the check would prove nothing.
        for (const QString& atteso : caso.presenti)
            EXPECT_TRUE(testo.contains(QLatin1Char('|') + atteso + QLatin1Char('|')))
                << atteso.toStdString() << "\n" << testo.toStdString();
        for (const QString& escluso : caso.assenti)
            EXPECT_FALSE(testo.contains(QLatin1Char('|') + escluso + QLatin1Char('|'))) << escluso.toStdString();
    }
}

TEST_F(StampaTrasporto, TheReasonNamesTheDepositsTheGoodsLeaveAndReach)
{
    // The deposit numbers as the expected texts show them: 0 is the main warehouse, 10000 the
    // shop, 20000 the travelling sale, -1 none, and 5 a deposit from the list. Leaving from the
    // main warehouse is not mentioned, so 0 to 20000 gives "VENDITA( mag. tentata vendita)", while
    // 10000 to 20000 names both ends. The uneven blanks belong to the expected text.
    struct Caso {
        std::int32_t scarico;
        std::int32_t carico;
        QString atteso;
    };
    const Caso casi[] = {
        {10000, 20000, "VENDITA (dallo spaccio -  mag. tentata vendita)"},
        {0, 20000, "VENDITA( mag. tentata vendita)"},
        {0, 0, "VENDITA( al mag.principale)"},
        {0, -1, "VENDITA"},
        {10000, -1, "VENDITA (dallo spaccio - )"},
        {20000, 10000, "VENDITA (da tentata vendita -  allo spaccio)"},
        {5, 0, "VENDITA (da ALBA DEPOSITO NORD -  al mag.principale)"},
        {0, 5, "VENDITA( al ALBA DEPOSITO NORD)"},
        // a deposit not in the list: no text, and no bracket left open or closed alone
        {8, -1, "VENDITA"},
        {0, 8, "VENDITA"},
        {5, 8, "VENDITA (da ALBA DEPOSITO NORD - )"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.atteso.toStdString());
        consegna({composto(2, {riga(1, "IPA", 1)}, datiDocumento([](REC_DATI_DOCUMENTO& g) { g.CAUSALE = "VENDITA"; }),
                           [&](REC_DOCUMENTO& d) {
                               d.MAGAZZINO_SCARICO = caso.scarico;
                               d.MAGAZZINO_CARICO = caso.carico;
                           })});
        const auto pagina = registra().pages.front();
        // The search compares the whole text, so a missing bracket or an extra blank fails here,
        // and the assertion prints what the page holds instead.
        const report::TextItem* causale = pagina.findText(caso.atteso);
        ASSERT_NE(causale, nullptr) << tuttiITesti(pagina).toStdString();
        const Misure m = misure();
        // The reason stays on its line whichever deposits are named.
        EXPECT_NEAR(causale->pos.y(), 21 * m.h, 0.01);
    }
}

TEST_F(StampaTrasporto, WithAmountsEveryRowShowsPriceDiscountAmountAndRateInItsColumn)
{
    // STATO_DOCUMENTO 1 is what makes the printer show amounts; with 0 the same lines show
    // quantities.
    consegna({ddt12([](REC_DOCUMENTO& d) { d.STATO_DOCUMENTO = 1; })});
    const auto pagina = registra(10).pages.front();
    const Misure m = misure();
    struct Atteso {
        const char* testo;
        double colonna;
        report::Align allineamento;
    };
    // The amounts tie in with the total checked below: 72,00 + 28,50 + 8,00 for the gift make the
    // 108,50 taxable. The exempt row keeps its three decimals, 2,469, but enters the total as
    // 2,47.
    for (const Atteso& atteso : {Atteso{"3,00", 59.5, report::Align::Right}, Atteso{"72,00", 71.5, report::Align::Right},
                                 Atteso{"2,50", 59.5, report::Align::Right}, Atteso{"+5", 62.5, report::Align::Center},
                                 Atteso{"28,50", 71.5, report::Align::Right}, Atteso{"1,2345", 59.5, report::Align::Right},
                                 Atteso{"2,469", 71.5, report::Align::Right}, Atteso{"E", 73, report::Align::Center},
                                 Atteso{"(8,00)*", 71, report::Align::Right}, Atteso{"Omaggio con IVA", 6, report::Align::Left},
                                 Atteso{"Prezzo Un.", 57, report::Align::Center}}) {
        SCOPED_TRACE(atteso.testo);
        const report::TextItem* t = pagina.findText(QString::fromUtf8(atteso.testo));
        ASSERT_NE(t, nullptr) << tuttiITesti(pagina).toStdString();
        // The recorded position is the point the text is aligned to, not its left edge. That is
        // why "3,00" and "1,2345", of different widths, are both expected at column 59.5.
        EXPECT_NEAR(t->pos.x(), m.colonna(atteso.colonna), 0.01);
        EXPECT_EQ(t->align, atteso.allineamento);
    }
    // The rows start on line 25.3; with amounts the total is printed.
    const auto prima = comincia(pagina, "IPA - BIRRA IPA 33 CL L. L001");
    ASSERT_TRUE(prima) << tuttiITesti(pagina).toStdString();
    EXPECT_NEAR(prima->pos.y(), 25.3 * m.h, 0.01);
    // 108,50 taxable at 22 % with the gift, 23,87 VAT, 2,47 exempt, less the gift's 8,00
    EXPECT_NE(pagina.findText("Totale ivato: 126,84 € -"), nullptr) << tuttiITesti(pagina).toStdString();
    // "Omaggio con IVA" is on this same page, so the check depends on findText comparing whole
    // texts rather than parts of them.
    EXPECT_EQ(pagina.findText("Omaggio"), nullptr) << "with amounts the gift column has no heading";
}

// Two settings can bring the total out: the option stored in the settings file, or a document with
// amounts. Either one is enough.
TEST_F(StampaTrasporto, TheTotalIsPrintedOnTheLastPageWhenAskedForOrWithAmounts)
{
    struct Caso {
        const char* nome;
        std::int32_t totaleNelleNote;
        std::int32_t importi;
        bool stampato;
    };
    const Caso casi[] = {
        {"quantities only", 0, 0, false},
        {"quantities, total asked for", 1, 0, true},
        {"amounts", 0, 1, true},
    };
    std::vector<REC_DETTAGLIO> righe;
    // Forty lines at 2,00 make 80,00, plus 17,60 of VAT gives the 97,60 looked for below. They are
    // also enough to fill more than one page.
    for (int i = 1; i <= 40; ++i)
        righe.push_back(riga(i, QStringLiteral("ART%1").arg(i), 1));
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        impostazioni("IMPDDT.DAT", 0, caso.totaleNelleNote);
        consegna({composto(2, righe, datiDocumento(), [&](REC_DOCUMENTO& d) { d.STATO_DOCUMENTO = caso.importi; })});
        const auto stampa = registra();
        // On a single page, "the last page" and "every page" would be the same thing and the test
        // could not tell them apart.
        ASSERT_GT(stampa.pageCount(), 1);
        for (int p = 0; p < stampa.pageCount(); ++p) {
            const bool ultima = p + 1 == stampa.pageCount();
            // The comparison works both ways: it fails when the total is missing from the last
            // page and also when it turns up on an earlier one or in a case that should not print
            // it.
            EXPECT_EQ(stampa.pages[p].findText("Totale ivato: 97,60 € -") != nullptr, caso.stampato && ultima) << p;
        }
    }
}

TEST_F(StampaTrasporto, ThePickUpDateAndTimeAreShownWhenSet)
{
    struct Caso {
        double data;
        double ora;
        QString atteso; // empty: nothing at "Data e ora: "
    };
    // Times are fractions of a day: 10.5 / 24 is 10:30 and 0.5 / 24 is 00:30. The half hour after
    // midnight prints the date and the dashes with the time left blank, and a date of 0 suppresses
    // the whole text even if a time is set.
    const Caso casi[] = {
        {giorno(2024, 5, 11), 0.5 / 24, "11/05/2024 --  "},
        {giorno(2024, 5, 11), 10.5 / 24, "11/05/2024 -- 10:30"},
        {0, 10.5 / 24, ""},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.atteso.toStdString());
        consegna({composto(2, {riga(1, "IPA", 1)}, datiDocumento([&](REC_DATI_DOCUMENTO& g) {
                               g.DATA_RITIRO = caso.data;
                               g.ORA_RITIRO = caso.ora;
                           }))});
        const auto pagina = registra().pages.front();
        // The dashes pick out the pick-up text whatever its date, so an unexpected one is noticed
        // in the case that wants none.
        const QStringList ritiro = testi(pagina).filter(" -- ");
        if (caso.atteso.isEmpty()) {
            EXPECT_TRUE(ritiro.isEmpty()) << ritiro.join('|').toStdString();
        } else {
            ASSERT_EQ(ritiro, QStringList{caso.atteso});
            const Misure m = misure();
            EXPECT_NEAR(pagina.findText(caso.atteso)->pos.x(), m.colonna(57), 0.01);
            EXPECT_NEAR(pagina.findText(caso.atteso)->pos.y(), m.B + 3 * m.h, 0.01);
        }
    }
    consegna({composto(2, {riga(1, "IPA", 1)}, datiDocumento([&](REC_DATI_DOCUMENTO& g) {
                           g.DATA_RITIRO = giorno(2024, 5, 11);
                           g.ORA_RITIRO = 0.5 / 24;
                       }))});
    STAMPA_TRASPORTO stampa(CARICA_DATI_STAMPA_TRASPORTO(2));
    const QString pdf = cartella.file(QStringLiteral("ritiro.pdf"));
    report::writePdf(stampa, pdf);
    // The comparison stops at the dashes and leaves out the trailing blanks that the recording
    // back end could check exactly.
    EXPECT_TRUE(pdfText(pdf).contains("11/05/2024 --"));
}

TEST_F(StampaTrasporto, TheGiftHeadingCarriesOnIntoTheNextDocumentOfTheJob)
{
    // DDT 12 has a gift line, DDT 7 none; quantities only.
    for (bool daMenu : {false, true}) {
        SCOPED_TRACE(daMenu);
        DA_MENU = daMenu;
        // The order matters: the document with the gift must come first for its heading to carry
        // over to the one without.
        consegna({ddt12(), ddt7()});
        STAMPA_TRASPORTO stampa(CARICA_DATI_STAMPA_TRASPORTO(2));
        const auto doppia = report::render(stampa);
        ASSERT_EQ(doppia.pageCount(), 2);
        for (int p = 0; p < 2; ++p) {
            EXPECT_NE(doppia.pages[p].findText("Omaggio"), nullptr) << p;
            // Opened from the menu, each document is numbered on its own, so both pages say
            // "Pagina 1". Otherwise the numbering runs through the job: "Pagina 1 di 2", then
            // "Pagina 2 di 2".
            const QString numero = daMenu ? QStringLiteral("Pagina 1") : QStringLiteral("Pagina %1 di 2").arg(p + 1);
            EXPECT_NE(doppia.pages[p].findText(numero), nullptr) << numero.toStdString();
        }
        EXPECT_TRUE(stampa.OMAGGI_PRESENTI);
        // The gift quantity stands in its column.
        const Misure m = misure();
        int quantitaOmaggio = 0;
        // The quantity "2" could also appear elsewhere on the page, so a text is counted only if
        // it stands at column 61 as well. The condition adds 1 or 0.
        for (const auto& t : doppia.pages[0].texts())
            quantitaOmaggio += t.text == QLatin1String("2") && std::abs(t.pos.x() - m.colonna(61)) < 0.01;
        EXPECT_EQ(quantitaOmaggio, 1);

        // A job of the second alone: no heading.
        consegna({ddt7()});
        // The same job object is drawn again after the hand-over file has changed. This shows that
        // a render reads the file anew and clears the gift flag left by the previous one.
        EXPECT_EQ(report::render(stampa).pages.front().findText("Omaggio"), nullptr);
        EXPECT_FALSE(stampa.OMAGGI_PRESENTI);
    }
}

TEST_F(StampaTrasporto, EachKindReadsItsOwnSettingsFile)
{
    struct Caso {
        std::int32_t tipo;
        const char* file;
    };
    // Kinds 2, 7 and 10 share the DDT file, while 0 and 28 both lead to the invoice settings.
    for (const Caso caso : {Caso{1, "IMPXAB.DAT"}, Caso{2, "IMPDDT.DAT"}, Caso{7, "IMPDDT.DAT"}, Caso{10, "IMPDDT.DAT"},
                            Caso{3, "IMPNOTE_CONSEGNA.DAT"}, Caso{28, "IMPFATTURE.DAT"}, Caso{0, "IMPFATTURE.DAT"}}) {
        SCOPED_TRACE(caso.tipo);
        EXPECT_EQ(dati::FILE_IMPOSTAZIONI_TRASPORTO(caso.tipo), joinPath(CARTELLA_DATI_GEN, QString::fromLatin1(caso.file)));
    }
    // Kind 28 (the DDTs of other deposits printed together) takes the invoice
    // settings: here the pre-printed sheets, while the DDT settings say logo top left.
    files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT")),
                        std::vector<REC_TABELLA>{tabella(1, "", {}, {}, {}, [](REC_TABELLA& t) { t.INTERI[1] = 2; })});
    consegna({ddt12()});
    EXPECT_EQ(registra(28).pages.front().findText("BIRRIFICIO TORVENAL"), nullptr);
    EXPECT_NE(registra(10).pages.front().findText("BIRRIFICIO TORVENAL"), nullptr);
    // Without a settings file every option is 0 and the preview opens at the lowest zoom.
    files::removeFile(dati::FILE_IMPOSTAZIONI_TRASPORTO(1));
    // A missing file is not an error here: the reader returns a record of zeros, and
    // PARAMETRI_STAMPA_TRASPORTO raises the zoom to 50.
    const REC_TABELLA vuote = dati::LEGGI_IMPOSTAZIONI_TRASPORTO(1);
    const PARAMETRI_STAMPA_TRASPORTO parametri(vuote);
    EXPECT_EQ(parametri.posizioneLogo, 0);
    EXPECT_FALSE(parametri.totaleNelleNote);
    EXPECT_EQ(parametri.zoom, 50);
    // A file created by the settings form and never confirmed holds zoom 0.
    for (const double memorizzato : {0.0, 49.99, 135.25}) {
        // The stored zoom has a lower limit of 50: 0 and 49.99 become 50, while 135.25 passes
        // unchanged.
        SCOPED_TRACE(memorizzato);
        files::writeRecords(dati::FILE_IMPOSTAZIONI_TRASPORTO(1),
                            std::vector<REC_TABELLA>{tabella(0, "", {}, {}, {memorizzato})});
        EXPECT_EQ(PARAMETRI_STAMPA_TRASPORTO(dati::LEGGI_IMPOSTAZIONI_TRASPORTO(1)).zoom,
                  std::max(memorizzato, 50.0));
    }
}

TEST_F(StampaTrasporto, WithoutALogoTheBoxStaysEmptyAndTheRestInPlace)
{
    const Misure m = misure();
    struct Caso {
        const char* nome;
        std::int32_t layout;
        QByteArray logo; // empty: no file
        double rigaDitta; // the company's first line, in h
        int immagini;
    };
    // The sides are 3 to 1, which gives the 15 by 5 proportion checked at the end.
    const QByteArray logo600x200 = *ui::encodeBitmap(QImage(600, 200, QImage::Format_RGB32));
    const Caso casi[] = {
        {"no logo, top left", 0, {}, 10, 0},
        {"not a bitmap, top left", 0, "not a bitmap", 10, 0},
        {"600 x 200, top left", 0, logo600x200, 10, 1},
        {"no logo, across", 1, {}, 4.8, 0},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The logo is removed in each round, because the last case wants none and the one before
        // it has just written the 600 x 200 bitmap.
        files::removeFile(PERCORSO_LOGO());
        if (!caso.logo.isEmpty())
            writeBytesFile(PERCORSO_LOGO(), caso.logo);
        impostazioni("IMPDDT.DAT", caso.layout);
        consegna({ddt12()});
        const auto pagina = registra().pages.front();
        // A file that is not a bitmap must count as no logo and let the job go on. The assertion
        // also protects the access to the first image further down.
        ASSERT_EQ(pagina.images().size(), caso.immagini);
        const report::TextItem* ditta = caso.layout == 0 ? pagina.findText("BIRRIFICIO TORVENAL")
                                                          : nullptr;
        if (caso.layout == 0) {
            ASSERT_NE(ditta, nullptr);
            EXPECT_NEAR(ditta->pos.y(), caso.rigaDitta * m.h, 0.01);
        } else {
            bool trovata = false;
            // Across the sheet, the company's name is the beginning of a longer line, so a search
            // for the whole text would not find it.
            for (const auto& t : pagina.texts())
                if (t.text.startsWith(QLatin1String("BIRRIFICIO TORVENAL"))) {
                    EXPECT_NEAR(t.pos.y(), caso.rigaDitta * m.h, 0.01);
                    trovata = true;
                }
            // Without this flag a page lacking the company line would pass, since the loop would
            // have nothing to compare.
            EXPECT_TRUE(trovata);
        }
        if (caso.immagini == 1) {
            // 600 x 200 brought to 15 u wide, 5 u high, then stretched to 4 h.
            const QRectF rettangolo = pagina.images().front().rect;
            EXPECT_NEAR(rettangolo.left(), m.colonna(5), 0.01);
            EXPECT_NEAR(rettangolo.top(), 5 * m.h, 0.01);
            EXPECT_NEAR(rettangolo.width(), 15 * m.u, 0.01);
            EXPECT_NEAR(rettangolo.height(), 4 * m.h, 0.01);
        }
        // Everything else in place.
        for (const char* atteso : {"12/ sez.3", "Destinazione merce", "BAR ROSSI", "VENDITA", "TRASPORTI ALPI"})
            EXPECT_NE(pagina.findText(atteso), nullptr) << atteso;
    }
}

TEST_F(StampaTrasporto, RowsBreakBeforeTheLowerLimitAndStartOnLine25)
{
    std::vector<REC_DETTAGLIO> righe;
    // The code opens each row's text, so the prefix "ART" is enough to recognise the rows on the
    // page.
    for (int i = 1; i <= 60; ++i)
        righe.push_back(riga(i, QStringLiteral("ART%1").arg(i, 2, 10, QLatin1Char('0')), 1));
    for (std::int32_t importi : {0, 1}) {
        SCOPED_TRACE(importi);
        consegna({composto(2, righe, datiDocumento(), [&](REC_DOCUMENTO& d) {
            d.STATO_DOCUMENTO = importi;
            // Number 0 makes it a preview, which lets the same pages serve for checking the mark.
            d.NUMERO = 0;
        })});
        const auto stampa = registra();
        const Misure m = misure();
        ASSERT_GT(stampa.pageCount(), 1);
        int stampate = 0;
        for (int p = 0; p < stampa.pageCount(); ++p) {
            QList<double> y;
            for (const auto& t : stampa.pages[p].texts())
                if (t.text.startsWith(QLatin1String("ART")))
                    y << t.pos.y();
            ASSERT_FALSE(y.isEmpty());
            // The rows are added up over the pages and must come to 60, so a row dropped or
            // printed twice at a page break shows up.
            stampate += int(y.size());
            // Continuation pages start their rows on the same line as the first page.
            EXPECT_NEAR(*std::min_element(y.begin(), y.end()), 25.3 * m.h, 0.01) << p;
            EXPECT_LE(*std::max_element(y.begin(), y.end()), m.B) << p;
            // a preview: the mark on every page
            const report::TextItem* marchio = stampa.pages[p].findText("ANTEPRIMA DI STAMPA");
            ASSERT_NE(marchio, nullptr) << p;
            EXPECT_NEAR(marchio->pos.x(), m.colonna(12), 0.01);
            EXPECT_NEAR(marchio->pos.y(), 45 * m.h, 0.01);
            EXPECT_EQ(marchio->font.rotation, 45);
        }
        EXPECT_EQ(stampate, 60);
    }
}

TEST_F(StampaTrasporto, ALongDescriptionMakesEveryDescriptionOfTheDocumentSmaller)
{
    const QString lunga = QStringLiteral("BIRRA ARTIGIANALE DOPPIO MALTO NON FILTRATA RIFERMENTATA IN BOTTIGLIA "
                                         "CON LUPPOLI AMERICANI");
    // The short line comes first on purpose. It must already be drawn in the reduced size, so the
    // size has to be known from the whole document before the first row is printed.
    consegna({composto(2, {riga(1, "IPA", 1), riga(2, "LUNGA", 1, [&](REC_DETTAGLIO& r) { r.DESCRIZIONE = lunga; })},
                       datiDocumento())});
    const auto pagina = registra().pages.front();
    const auto corta = comincia(pagina, "IPA - BIRRA IPA");
    ASSERT_TRUE(corta) << tuttiITesti(pagina).toStdString();
    EXPECT_LT(corta->font.pointSize, 9);
    const Misure m = misure();
    for (const auto& t : pagina.texts()) {
        if (t.text.startsWith(QLatin1String("LUNGA"))) {
            EXPECT_EQ(t.font.pointSize, corta->font.pointSize);
            // The width is measured with the font recorded on the page, so the reduced size must
            // really make the long text fit its column.
            EXPECT_LE(report::FontMetrics(t.font).width(t.text), 46 * m.u);
        }
    }
}

TEST_F(StampaTrasporto, LongNotesShrinkToTwoLinesAndNothingIsLost)
{
    // The sentence has 44 characters; six make 264, cut to 240. The note thus holds five whole
    // sentences and a last one that breaks off in the middle of a word.
    const QString note = QStringLiteral("CONSEGNARE AL MATTINO, CITOFONARE AL RETRO. ").repeated(6).left(240);
    consegna({composto(2, {riga(1, "IPA", 1)}, datiDocumento([&](REC_DATI_DOCUMENTO& g) { g.NOTE = note; }))});
    const auto pagina = registra().pages.front();
    QStringList righe;
    double corpo = 0;
    for (const auto& t : pagina.texts()) {
        // With five occurrences spread over the note, the word serves to collect its lines from
        // among the other texts of the page.
        if (t.text.contains(QLatin1String("CITOFONARE"))) {
            righe << t.text;
            corpo = t.font.pointSize;
        }
    }
    EXPECT_LE(righe.size(), 2) << righe.join("\n").toStdString();
    EXPECT_LT(corpo, 10);
    EXPECT_GE(corpo, 4);
    // A line break may take the place of a blank, so the lines are joined with one and both sides
    // are compared with their blanks reduced.
    EXPECT_EQ(righe.join(' ').simplified(), note.simplified());
}

TEST_F(StampaTrasporto, AnExpiryIsShownWhenAskedForAndWithinItsRange)
{
    struct Caso {
        std::int32_t scadenza;
        double data;
        bool mostrata;
    };
    // 31/12/2049 is still shown and 01/01/2050 no longer is. A lot that expires on the document's
    // own date is left out too, and with the option at 0 even a date within the range is not
    // printed.
    for (const Caso caso : {Caso{1, giorno(2049, 12, 31), true}, Caso{0, giorno(2049, 12, 31), false},
                            Caso{1, giorno(2050, 1, 1), false}, Caso{1, DIECI_MAGGIO, false}}) {
        SCOPED_TRACE(caso.data);
        impostazioni("IMPDDT.DAT", 0, 0, caso.scadenza);
        consegna({composto(2, {riga(1, "IPA", 1, [&](REC_DETTAGLIO& r) {
                                   r.LOTTO = "L001";
                                   r.SCADENZA_LOTTO = caso.data;
                               })},
                           datiDocumento())});
        const QString testo = testi(registra().pages.front()).join(' ');
        // The lot itself must be printed in the four cases; the option and the range affect just
        // the expiry.
        EXPECT_TRUE(testo.contains("IPA - BIRRA IPA L. L001")) << testo.toStdString();
        EXPECT_EQ(testo.contains("scad. "), caso.mostrata) << testo.toStdString();
    }
}

TEST_F(StampaTrasporto, DrawnAgainFromThePreviewTheJobGivesTheSamePages)
{
    consegna({ddt12(), ddt7()});
    DA_MENU = true;
    STAMPA_TRASPORTO stampa(CARICA_DATI_STAMPA_TRASPORTO(2));
    const QString prima = dumpReport(report::render(stampa));
    // The preview draws the same job more than once, so whatever the job keeps while printing,
    // such as page numbers and the gift flag, has to start afresh. The dumps compare the full
    // recorded output.
    EXPECT_EQ(dumpReport(report::render(stampa)), prima);
}

TEST_F(StampaTrasporto, AFileThatCannotBeReadEndsTheJobNamed)
{
    struct Caso {
        const char* nome;
        std::function<void()> guasto;
        const char* file;
    };
    const Caso casi[] = {
        {"no hand-over", [] { files::removeFile(FILE_TEMP("DOCUMENTO_TRASPORTO.DAT")); }, "DOCUMENTO_TRASPORTO.DAT"},
        {"damaged lines",
         [] {
             // The register's path lies under CARTELLA_ANNO, so the year of the document is set
             // before the path is put together.
             IMPOSTA_ANNO(DIECI_MAGGIO);
             writeBytesFile(joinPath(CARTELLA_ANNO, "DDT_3/12.DTT"), QByteArray(100, 'x'));
         },
         "12.DTT"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The hand-over is written before the damage is done. This order also restores the file
        // that the first case deletes, so the second one fails on the lines and not on the header.
        consegna({ddt12()});
        caso.guasto();
        try {
            registra(10);
            ADD_FAILURE() << "the job went on";
        } catch (const files::FileError& e) {
            // The error must carry the path of the file at fault, so that the user can be told
            // which one could not be read.
            EXPECT_TRUE(e.path().endsWith(caso.file)) << e.path().toStdString();
        }
    }
}

} // namespace test_stampa_trasporto
