// The purchase document printer: registered, received and composed documents
// read back from a PDF file (pdftotext) or from the recording back end.

#include "purchases/stampa/UACQ_STAMPA_DOC.h"
#include "purchases/stampa/UACQ_STAMPA_PAGINA.h"

#include "core/UGLOBALI.h"
#include "core/UKIT_FORM.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportCanvas.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportOutput.h"
#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QPrintPreviewWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace test_stampa_acquisti {

using files::joinPath;
using namespace FACQ_STAMPA_DOC;

// The units of the page as the printer measures them.
MISURE misure()
{
    // The expected positions are multiples of the units MISURA_PAGINA gives for a portrait page,
    // so a case can say "18.1 h" or "column 82.5" and needs no millimetres.
    report::ReportCanvas pagina(QPageLayout::Portrait, {});
    return MISURA_PAGINA(pagina);
}

QStringList testi(const report::ReportPage& pagina)
{
    QStringList out;
    for (const auto& t : pagina.texts())
        out << t.text;
    return out;
}

// Every text of the page between "|", to look for a whole text.
QString tuttiITesti(const report::ReportPage& pagina)
{
    // The bars at both ends let the first and last text be searched as "|text|" like those
    // between. The failed checks also print this string to show what the page held.
    return QLatin1Char('|') + testi(pagina).join(QLatin1Char('|')) + QLatin1Char('|');
}

// Gives a copy of the first text, in the order of the recording, that begins with the words asked
// for, or nullopt. It serves for rows whose end depends on wrapping or on the fixture's data.
std::optional<report::TextItem> comincia(const report::ReportPage& pagina, const QString& inizio)
{
    for (const auto& t : pagina.texts())
        if (t.text.startsWith(inizio))
            return t;
    return std::nullopt;
}

// The builders below return headers whose ids point into the registers written by SetUp, while
// composto() makes a header of id 0 whose lines lie in the work file. Both reach the printer
// through the hand-over file, since the loading function takes no arguments. The work file and
// DATI_DOCUMENTO are shared by the whole job, so the order of the calls matters.
class StampaAcquisti : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Written again before each test because some tests damage or remove files of this folder.
        writeRecordFiles(fixturePath(QStringLiteral("stampa_acquisti.txt")), CARTELLA_BASE);
        // This global outlives a test. Two tests set it to true, and it changes how the pages are
        // numbered: "Pagina 1" per document from the menu, "Pagina 1 di 3" over the whole job
        // otherwise.
        DA_MENU = false;
    }

    // A header as the registers hold it: the supplier, its supplier's number and date.
    static REC_DOCUMENTO testata(std::int32_t tipo, std::int32_t id, std::int32_t numero, double data,
                                 const Campi<REC_DOCUMENTO>& campi = {})
    {
        // The common values are set first and the caller's function runs last, so a kind of
        // document or a case names only the fields in which it differs.
        return documento(id, numero, data, [&](REC_DOCUMENTO& d) {
            d.TIPO = tipo;
            d.RAGIONE_SOCIALE = "MALTERIA LOMBARDA SRL";
            d.PAESE_IVA = "IT";
            d.PARTITA_IVA = "11122233344";
            d.RIFERIMENTO = "B-44";
            d.DATA_RIFERIMENTO = giorno(2024, 5, 8);
            d.ESIGIBILITA_IVA = "I";
            d.MAGAZZINO_CARICO = -1;
            if (campi)
                campi(d);
        });
    }

    static REC_DOCUMENTO carico() // 11
    {
        // Deposit 10000 is the one printed as "SPACCIO AZIENDALE" in the left box, not a row
        // number of the deposit list.
        return testata(11, 3, 7, giorno(2024, 5, 10), [](REC_DOCUMENTO& d) { d.MAGAZZINO_CARICO = 10000; });
    }
    static REC_DOCUMENTO differita() // 12
    {
        return testata(12, 2, 15, giorno(2024, 5, 31), [](REC_DOCUMENTO& d) {
            d.RIFERIMENTO = "FD/9";
            d.DATA_RIFERIMENTO = giorno(2024, 5, 30);
        });
    }
    static REC_DOCUMENTO accompagnatoria() // 13
    {
        // With "R" the VAT is shown and then taken off the amount to pay: 207,00 less 27,00 leaves
        // 180,00.
        return testata(13, 1, 3, giorno(2024, 5, 15), [](REC_DOCUMENTO& d) {
            d.RIFERIMENTO = "A/100";
            d.MAGAZZINO_CARICO = 5;
            d.ESIGIBILITA_IVA = "R";
        });
    }
    static REC_DOCUMENTO altroDocumento() // 14, not yet registered
    {
        // Number 0 means not yet registered: the title then ends at the supplier's date, without
        // "registrato al n°".
        return testata(14, 1, 0, giorno(2024, 5, 16), [](REC_DOCUMENTO& d) {
            d.RIFERIMENTO = "SCONTRINO 5";
            d.MAGAZZINO_CARICO = 0;
        });
    }
    static REC_DOCUMENTO spese(const Campi<REC_DOCUMENTO>& campi = {}) // 15
    {
        // STATO_DOCUMENTO holds the number of installments here. Three of them need only two
        // SCADENZA_RATA dates, because the last one falls on DATA_SCADENZA.
        return testata(15, 1, 4, giorno(2024, 5, 20), [&](REC_DOCUMENTO& d) {
            d.RIFERIMENTO = "P/12";
            d.DATA_SCADENZA = giorno(2024, 8, 31);
            d.STATO_DOCUMENTO = 3;
            d.SCADENZA_RATA_1 = giorno(2024, 6, 30);
            d.SCADENZA_RATA_2 = giorno(2024, 7, 31);
            if (campi)
                campi(d);
        });
    }
    static REC_DOCUMENTO seiEsenzioni() // 15
    {
        return testata(15, 2, 5, giorno(2024, 5, 21));
    }
    static REC_DOCUMENTO notaCredito() // 16
    {
        return testata(16, 1, 2, giorno(2024, 5, 22), [](REC_DOCUMENTO& d) { d.RIFERIMENTO = "NC/3"; });
    }
    static REC_DOCUMENTO elettronica() // 98, as the e-invoice forms hand it
    {
        // Number and date of registration are both 0, so only the supplier's number and date are
        // left for the title. The -5 agrees with the "*omaggi  -5,00" expected of this header,
        // which brings 18,30 down to 13,30.
        return testata(98, 1, 0, 0, [](REC_DOCUMENTO& d) {
            d.RAGIONE_SOCIALE = "VETRERIA PIEMONTESE SPA";
            d.RIFERIMENTO = "2024/77";
            d.DATA_RIFERIMENTO = giorno(2024, 5, 3);
            d.VALORE_ELENCO = -5;
        });
    }

    static void consegna(const std::vector<REC_DOCUMENTO>& testate)
    {
        // This file is the only way the headers reach CARICA_DATI_STAMPA_ACQUISTI, so it has to be
        // written before that call. The order of the vector is the order of the printed documents.
        files::writeRecords(FILE_TEMP("DOCUMENTO_ACQUISTO.DAT"), testate);
    }

    static report::ReportDocument registra(const std::vector<REC_DOCUMENTO>& testate)
    {
        // The order is fixed: hand over, load, then draw. The result is a recording of pages whose
        // texts, lines and rectangles can be asked for their positions.
        consegna(testate);
        STAMPA_ACQUISTI stampa(CARICA_DATI_STAMPA_ACQUISTI());
        return report::render(stampa);
    }

    // A composed document of id 0: its lines in TEMP "DETTAGLI.DAT".
    static REC_DOCUMENTO composto(const std::vector<REC_DETTAGLIO>& righe, const Campi<REC_DOCUMENTO>& campi = {})
    {
        // Besides returning a header this call replaces the lines in the work file and resets
        // DATI_DOCUMENTO. A test that wants its own notes must therefore set them after it, and
        // two composed documents of one job share the lines written last.
        files::writeRecords(FILE_TEMP("DETTAGLI.DAT"), righe);
        DATI_DOCUMENTO = datiDocumento();
        return testata(15, 0, 0, giorno(2024, 5, 20), campi);
    }

    static REC_DETTAGLIO riga(std::int32_t id, const QString& codice, double quantita, double prezzo,
                              const Campi<REC_DETTAGLIO>& campi = {})
    {
        // The defaults give a line at 22 %, and campi runs after them. The description repeats the
        // code, so code "NUOVO" is printed as "NUOVO - ARTICOLO NUOVO".
        return dettaglio(id, codice, quantita, [&](REC_DETTAGLIO& r) {
            r.DESCRIZIONE = QStringLiteral("ARTICOLO ") + codice;
            r.UNITA_MISURA = "PZ";
            r.PREZZO = prezzo;
            r.ALIQUOTA_IVA = 22;
            r.CODICE_IVA = "22";
            if (campi)
                campi(r);
        });
    }

    static REC_DETTAGLIO esente(std::int32_t id, const QString& codiceIva, double quantita, double prezzo,
                                double omaggi = 0)
    {
        // A rate of 0 together with a VAT code makes the line exempt, and the code chooses the
        // exemption row it is added to. The gifts are a quantity of their own, apart from the
        // quantity charged.
        return riga(id, QStringLiteral("S%1").arg(id), quantita, prezzo, [&](REC_DETTAGLIO& r) {
            r.ALIQUOTA_IVA = 0;
            r.CODICE_IVA = codiceIva;
            r.OMAGGI = omaggi;
        });
    }

    // Holds the PDF of the one test that prints to a real file. The others use the recording.
    TempFolder cartella;
};

TEST_F(StampaAcquisti, EveryKindReadBackFromThePdfOfOneJobFromTheMenu)
{
    // Set before the data are loaded, as the menu would have it, so that the job numbers the pages
    // of each document on its own.
    DA_MENU = true;
    consegna({carico(), differita(), accompagnatoria(), altroDocumento(), spese(), seiEsenzioni(), notaCredito(),
              elettronica()});
    STAMPA_ACQUISTI stampa(CARICA_DATI_STAMPA_ACQUISTI());
    // This goes through a real PDF and not the recording, so it also covers what the file back end
    // does to the accents, the degree signs and the page breaks.
    const QString pdf = cartella.file(QStringLiteral("acquisti.pdf"));
    report::writePdf(stampa, pdf);
    const QString testo = pdfText(pdf);
    // pdftotext reads every run of blanks as one blank
    for (const char* atteso : {
             "DDT n° B-44 del 08/05/2024 -- registrato al n° 7 in data 10/05/2024",
             "Fattura differita n° FD/9 del 30/05/2024 -- registrato al n° 15 in data 31/05/2024",
             "Fattura accompagnatoria n° A/100 del 08/05/2024 -- registrato al n° 3 in data 15/05/2024",
             "N°/Tipo documento: SCONTRINO 5 del 08/05/2024",
             "Doc. altri costi e spese n° P/12 del 08/05/2024 -- registrato al n° 4 in data 20/05/2024",
             "Nota di credito emessa dal fornitore n° NC/3 del 08/05/2024 -- registrato al n° 2 in data 22/05/2024",
             "Fattura elettronica n° 2024/77 del 03/05/2024",
             "12,00", "12,50", "12,125", "Omaggio", "DDT n. 4 del 02/05/2024", "DDT n. 5 del 09/05/2024",
             "DDT n. 6 del 16/05/2024", "reverse charge -27,00", "*omaggi -8,00", "*omaggi -5,00",
             "acconto -100,00", "SPACCIO AZIENDALE", "DEPOSITO NORD VIA PO 3 CN CN", "MAGAZZINO PRINCIPALE",
             "Committente", "BIRRIFICIO TORVENAL", "P.IVA 01234567890 Cod.Fisc. RSSMRA80A01A479X",
             "MALTERIA LOMBARDA SRL", "VIA DEI MALTI 9", "20100 MILANO MI", "P.IVA IT11122233344",
             "Altre esenzioni", "65,00", "scadenza 31/08/2024", "n.3 rate 30/06/2024 - 31/07/2024",
             "SCARICO AL MAGAZZINO SUL RETRO", "MALTO - MALTO PILS L. M24 scad. 31/12/2025"})
        EXPECT_TRUE(testo.contains(QString::fromUtf8(atteso))) << atteso << "\n" << testo.toStdString();
    EXPECT_FALSE(testo.contains("NON STAMPATA"));
    EXPECT_FALSE(testo.contains("SCONTRINO 5 del 08/05/2024 -- registrato")) << "number 0 is not registered";
    // From the menu each document numbers its own pages: eight documents of one page each.
    EXPECT_EQ(testo.count(QStringLiteral("Pagina 1")), 8) << testo.toStdString();
    // Eight documents of one page each may give neither a second page nor a page count: "di"
    // belongs to jobs not started from the menu.
    EXPECT_FALSE(testo.contains("Pagina 2"));
    EXPECT_FALSE(testo.contains("Pagina 1 di"));
}

TEST_F(StampaAcquisti, TheTitlesKeepTheirBlanksInTheRecording)
{
    // The recording keeps the strings as they were drawn, so the two blanks on each side of the
    // dashes can be checked here. The three documents cover a title with a registration, one
    // without a number and one of an electronic invoice.
    const auto stampa = registra({carico(), altroDocumento(), elettronica()});
    ASSERT_EQ(stampa.pageCount(), 3);
    const MISURE m = misure();
    const QString titoli[] = {
        QStringLiteral("DDT n° B-44 del 08/05/2024  --  registrato al n° 7 in data 10/05/2024"),
        QStringLiteral("N°/Tipo documento: SCONTRINO 5 del 08/05/2024"),
        QStringLiteral("Fattura elettronica n° 2024/77 del 03/05/2024"),
    };
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const report::TextItem* titolo = stampa.pages[p].findText(titoli[p]);
        ASSERT_NE(titolo, nullptr) << tuttiITesti(stampa.pages[p]).toStdString();
        // For a centred text the recorded x is the middle of the text and not its left edge, so it
        // is compared with the centre of the page.
        EXPECT_NEAR(titolo->pos.x(), m.C, 0.01);
        EXPECT_NEAR(titolo->pos.y(), 14.5 * m.h, 0.01);
        EXPECT_EQ(titolo->align, report::Align::Center);
        EXPECT_EQ(titolo->font.pointSize, 10);
        // DA_MENU is false here, so the numbering runs through the job: three documents of one
        // page each give "Pagina 1 di 3" to "Pagina 3 di 3".
        EXPECT_NE(stampa.pages[p].findText(QStringLiteral("Pagina %1 di 3").arg(p + 1)), nullptr);
    }
}

TEST_F(StampaAcquisti, EachNumberStandsInItsColumn)
{
    // The page is copied on purpose. The document returned by registra() is gone at the end of
    // this statement, and a reference to its first page would dangle.
    const auto pagina = registra({carico()}).pages.front();
    const MISURE m = misure();
    struct Atteso {
        const char* testo;
        double colonna;
        report::Align allineamento;
        bool corsivo;
    };
    for (const Atteso& atteso : {
             // Quantities, units and rates are centred on their column, while prices and amounts
             // end at theirs, so that the decimals line up. The gift row is in italics and has
             // "Omaggio" where the others have a price.
             Atteso{"KG", 63.5, report::Align::Center, false}, Atteso{"10", 70.5, report::Align::Center, false},
             Atteso{"12,00", 82.5, report::Align::Right, false}, Atteso{"120,00", 99.5, report::Align::Right, false},
             Atteso{"12,50", 82.5, report::Align::Right, false}, Atteso{"25,00", 99.5, report::Align::Right, false},
             Atteso{"12,125", 82.5, report::Align::Right, false}, Atteso{"22", 101, report::Align::Center, false},
             Atteso{"100", 70.5, report::Align::Center, true}, Atteso{"Omaggio", 82.5, report::Align::Right, true},
             Atteso{"Prezzo Un.", 78.5, report::Align::Center, false}}) {
        SCOPED_TRACE(atteso.testo);
        const report::TextItem* t = pagina.findText(QString::fromUtf8(atteso.testo));
        ASSERT_NE(t, nullptr) << tuttiITesti(pagina).toStdString();
        // The recorded x is the anchor of the text: the right edge for Align::Right, the middle
        // for Align::Center. The width of the figures therefore does not enter the comparison.
        EXPECT_NEAR(t->pos.x(), m.colonna(atteso.colonna), 0.01);
        EXPECT_EQ(t->align, atteso.allineamento);
        EXPECT_EQ(t->font.italic, atteso.corsivo);
    }
    // The first row stands 1.1 h under row 17, its description beside it.
    const auto prima = comincia(pagina, "MALTO - MALTO PILS");
    ASSERT_TRUE(prima);
    EXPECT_NEAR(prima->pos.y(), 18.1 * m.h, 0.01);
    EXPECT_NEAR(prima->pos.x(), m.colonna(9.5), 0.01);
    // A gift without VAT shows neither its value nor its rate.
    EXPECT_FALSE(tuttiITesti(pagina).contains("(2,00)*"));
    // 157,125 at 22 %: one VAT row.
    EXPECT_NE(pagina.findText("157,13"), nullptr);
    EXPECT_NE(pagina.findText("34,57"), nullptr);
    // The total adds amounts already rounded: 157,13 + 34,57 = 191,70. Rounding only at the end
    // would turn 157,125 + 34,5675 = 191,6925 into 191,69.
    EXPECT_NE(pagina.findText("191,70"), nullptr) << tuttiITesti(pagina).toStdString();
}

TEST_F(StampaAcquisti, TwoRatesAndOneExemptionCloseTheRowsAt72)
{
    const auto pagina = registra({accompagnatoria()}).pages.front();
    const MISURE m = misure();
    const double YT = 72 * m.h;
    // One horizontal line from column 9 to column 102 at 72 h is enough. The others on the page do
    // not matter, hence the |= over all of them.
    bool regola = false;
    for (const auto& l : pagina.lines())
        regola |= std::abs(l.from.y() - YT) < 0.01 && std::abs(l.to.y() - YT) < 0.01
                  && std::abs(l.from.x() - m.colonna(9)) < 0.01 && std::abs(l.to.x() - m.colonna(102)) < 0.01;
    EXPECT_TRUE(regola) << dumpReport({QString(), QPageLayout::Portrait, {pagina}}).toStdString();
    struct Atteso {
        const char* testo;
        double colonna;
        double riga;
    };
    // The figures hang together: 100,00 at 22 % gives 22,00 and 50,00 at 10 % gives 5,00. With the
    // exempt 30,00 that makes 207,00, and without the 27,00 of VAT it makes 180,00.
    for (const Atteso& atteso : {Atteso{"100,00", 71.5, 70.5}, Atteso{"22,00", 87.5, 70.5}, Atteso{"50,00", 71.5, 71.5},
                                 Atteso{"5,00", 87.5, 71.5}, Atteso{"ESENTE ART. 10", 10, 70.3},
                                 Atteso{"Totale da pagare", 95, 73}, Atteso{"207,00", 101.5, 74.6},
                                 Atteso{"reverse charge -27,00", 101.5, 75.4}, Atteso{"180,00", 101.5, 76.6}}) {
        SCOPED_TRACE(atteso.testo);
        // The matches are counted at the exact place because an amount such as 100,00 may also
        // stand elsewhere on the page. Searching by text alone could find the wrong one, and a
        // second copy drawn on top would go unnoticed.
        int trovati = 0;
        for (const auto& t : pagina.texts())
            trovati += t.text == QString::fromUtf8(atteso.testo) && std::abs(t.pos.x() - m.colonna(atteso.colonna)) < 0.01
                       && std::abs(t.pos.y() - atteso.riga * m.h) < 0.01;
        EXPECT_EQ(trovati, 1) << tuttiITesti(pagina).toStdString();
    }
    // The exempt line carries the description of its code; the total before the reverse charge.
    EXPECT_NE(pagina.findText("(E)-ESENTE ART. 10"), nullptr);
    EXPECT_NE(pagina.findText("30,00"), nullptr);
}

TEST_F(StampaAcquisti, ExemptLinesShareTheRowOfTheirCode)
{
    // One case is a set of lines, the exemption rows it should give and the number of "(E)-"
    // lines. The two can differ, as a code may be named among the descriptions without having a
    // row of its own.
    struct Caso {
        const char* nome;
        std::vector<REC_DETTAGLIO> righe;
        QStringList righeEsenzioni; // description and amount of each exemption row, in order
        const char* totaleEsente;
        int righeE; // "(E)-" lines among the descriptions
    };
    // Lines of one code are summed, 10 + 20 = 30,00, and the code is described once. A code with
    // gifts only amounts to 0, so the next code takes over its row although both are described.
    // With six codes the sixth goes to "Altre esenzioni", here 10 + 2,50 = 12,50, and has no
    // "(E)-" line. A code not in the table has an empty description, which is recorded all the
    // same.
    const Caso casi[] = {
        {"two lines of one code", {esente(1, "E1", 1, 10), esente(2, "E1", 2, 10)}, {"ESENZIONE UNO", "30,00"}, "30,00", 1},
        {"a code met first with gifts only keeps its row from the next code",
         {esente(1, "E1", 0, 10, 3), esente(2, "E2", 1, 7)},
         {"ESENZIONE DUE", "7,00"},
         "7,00",
         2},
        {"a code not in the VAT table", {esente(1, "ZZ", 1, 4)}, {"", "4,00"}, "4,00", 0},
        {"six codes",
         {esente(1, "E1", 1, 10), esente(2, "E2", 1, 10), esente(3, "E3", 1, 10), esente(4, "E4", 1, 10),
          esente(5, "E5", 1, 10), esente(6, "E6", 1, 10), esente(7, "E6", 1, 2.5)},
         {"ESENZIONE UNO", "10,00", "ESENZIONE DUE", "10,00", "ESENZIONE TRE", "10,00", "ESENZIONE QUATTRO", "10,00",
          "ESENZIONE CINQUE", "10,00", "Altre esenzioni", "12,50"},
         "62,50",
         5},
    };
    const MISURE m = misure();
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto pagina = registra({composto(caso.righe)}).pages.front();
        QStringList righe;
        for (const auto& t : pagina.texts()) {
            // The exemption table is picked out by place: descriptions at column 10, amounts at
            // column 59, both between 69.5 h and 82 h. Picking by text would miss a row too many
            // or one with an empty description.
            const bool descrizione = std::abs(t.pos.x() - m.colonna(10)) < 0.01 && t.pos.y() > 69.5 * m.h
                                     && t.pos.y() < 82 * m.h;
            const bool importo = std::abs(t.pos.x() - m.colonna(59)) < 0.01 && t.pos.y() < 82 * m.h
                                 && t.pos.y() > 69.5 * m.h;
            if (descrizione || importo)
                righe << t.text;
        }
        // the exempt total stands in the same column, under the rows
        ASSERT_FALSE(righe.isEmpty());
        // Taken off first, so that what is left in the list are the pairs of description and
        // amount compared below.
        EXPECT_EQ(righe.takeLast(), QString::fromLatin1(caso.totaleEsente));
        EXPECT_EQ(righe, caso.righeEsenzioni);
        EXPECT_EQ(testi(pagina).filter(QRegularExpression("^\\(E\\)-")).size(), caso.righeE);
        // the amount to pay takes every exempt amount
        EXPECT_NE(pagina.findText(QString::fromLatin1(caso.totaleEsente)), nullptr);
        // Exempt lines bear no VAT, so the amount to pay equals the exempt total. It must stand
        // once at column 101.5: a second one there would be a gross amount with nothing to take
        // off.
        int totali = 0;
        for (const auto& t : pagina.texts())
            totali += t.text == QLatin1String(caso.totaleEsente) && std::abs(t.pos.x() - m.colonna(101.5)) < 0.01;
        EXPECT_EQ(totali, 1) << tuttiITesti(pagina).toStdString();
    }
}

TEST_F(StampaAcquisti, TheGiftsAndTheDownPaymentComeOffTheAmountToPay)
{
    struct Caso {
        const char* nome;
        REC_DOCUMENTO testata;
        QStringList righe; // the texts ending at column 101.5, top to bottom
    };
    // The first text is the gross amount, then comes what is taken off, then the rest: 70,76 -
    // 8,00 = 62,76, 610,00 - 100,00 = 510,00 and 18,30 - 5,00 = 13,30. With nothing to take off
    // the amount stands alone.
    const Caso casi[] = {
        {"gifts with VAT", notaCredito(), {"70,76", "*omaggi  -8,00", "62,76"}},
        {"down payment", spese(), {"610,00", "acconto -100,00", "510,00"}},
        {"received e-invoice", elettronica(), {"18,30", "*omaggi  -5,00", "13,30"}},
        {"nothing to take off", seiEsenzioni(), {"65,00"}},
    };
    const MISURE m = misure();
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto pagina = registra({caso.testata}).pages.front();
        QList<report::TextItem> destra;
        for (const auto& t : pagina.texts())
            if (std::abs(t.pos.x() - m.colonna(101.5)) < 0.01)
                destra << t;
        // The recording follows the order of drawing, which need not be that of the page, so the
        // texts are sorted by height before they are read as a sum.
        std::sort(destra.begin(), destra.end(), [](const auto& a, const auto& b) { return a.pos.y() < b.pos.y(); });
        QStringList righe;
        for (const auto& t : destra)
            righe << t.text;
        // Comparing the whole list also shows that nothing else ends at this column, such as a
        // deduction of zero.
        EXPECT_EQ(righe, caso.righe);
        // the remaining total bold Arial 12; the gross one, if any, Times 9 italic
        EXPECT_EQ(destra.back().font.pointSize, 12);
        // With a single text, front() and back() are the same one, and that is the final amount in
        // its own font.
        if (destra.size() > 1) {
            EXPECT_EQ(destra.front().font.pointSize, 9);
            EXPECT_TRUE(destra.front().font.italic);
        }
    }
}

TEST_F(StampaAcquisti, TheDueDateAndTheInstallments)
{
    struct Caso {
        const char* nome;
        // Handed to spese(), which runs it after setting its own fields. An empty function leaves
        // the document with three installments as it is.
        std::function<void(REC_DOCUMENTO&)> campi;
        QStringList attesi;
    };
    // The count is one more than the dates listed, since the last installment is the due date
    // itself: 5 goes with four dates. With one installment, or with COPIA_STAMPA in the same
    // field, no list is printed, although spese() has filled in the first two dates.
    const Caso casi[] = {
        {"three installments", {}, {"scadenza 31/08/2024", "n.3 rate 30/06/2024 - 31/07/2024"}},
        {"five installments",
         [](REC_DOCUMENTO& d) {
             d.STATO_DOCUMENTO = 5;
             d.SCADENZA_RATA_3 = giorno(2024, 8, 1);
             d.SCADENZA_RATA_4 = giorno(2024, 8, 15);
         },
         {"scadenza 31/08/2024", "n.5 rate 30/06/2024 - 31/07/2024 - 01/08/2024 - 15/08/2024"}},
        {"one installment", [](REC_DOCUMENTO& d) { d.STATO_DOCUMENTO = 1; }, {"scadenza 31/08/2024"}},
        {"a copy", [](REC_DOCUMENTO& d) { d.STATO_DOCUMENTO = COPIA_STAMPA; }, {"scadenza 31/08/2024"}},
        {"due before the supplier's date",
         [](REC_DOCUMENTO& d) {
             // The supplier's date is 8 May, so a due date of 1 May lies before it and no
             // "scadenza" is printed.
             d.DATA_SCADENZA = giorno(2024, 5, 1);
             d.STATO_DOCUMENTO = 0;
         },
         {}},
        {"no dates at all",
         [](REC_DOCUMENTO& d) {
             // A date of 0 stands for no date. With both at 0 the due date is not printed as a day
             // either.
             d.DATA_SCADENZA = 0;
             d.DATA_RIFERIMENTO = 0;
             d.STATO_DOCUMENTO = 0;
         },
         {}},
    };
    const MISURE m = misure();
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const auto pagina = registra({spese(caso.campi)}).pages.front();
        QStringList trovati;
        // Column 10 also holds the descriptions of the exemptions, but these stand higher, at 70.3
        // h for instance. The limit of 72 h keeps them out.
        for (const auto& t : pagina.texts())
            if (std::abs(t.pos.x() - m.colonna(10)) < 0.01 && t.pos.y() > 72 * m.h)
                trovati << t.text;
        EXPECT_EQ(trovati, caso.attesi);
    }
}

TEST_F(StampaAcquisti, TheDeferredInvoiceHeadsTheLinesOfEachTransportDocument)
{
    const auto pagina = registra({differita()}).pages.front();
    const MISURE m = misure();
    QList<double> titoli;
    for (const char* titolo : {"DDT n. 4 del 02/05/2024", "DDT n. 5 del 09/05/2024", "DDT n. 6 del 16/05/2024"}) {
        const report::TextItem* t = pagina.findText(titolo);
        ASSERT_NE(t, nullptr) << tuttiITesti(pagina).toStdString();
        EXPECT_NEAR(t->pos.x(), m.colonna(9.5), 0.01);
        titoli << t->pos.y();
    }
    // the first heading opens the page: no rule; a rule before each of the others
    EXPECT_NEAR(titoli[0], 17.3 * m.h, 0.01);
    int regole = 0;
    // A rule between headings is known by its two ends and by lying between 16.5 h and 64 h, the
    // part of the page used by the rows. The lines of the frame and of the totals are left out in
    // this way.
    for (const auto& l : pagina.lines())
        if (std::abs(l.from.x() - m.colonna(9)) < 0.01 && std::abs(l.to.x() - (m.R - 4.5 * m.wX)) < 0.01
            && l.from.y() > 16.5 * m.h && l.from.y() < 64 * m.h)
            ++regole;
    EXPECT_EQ(regole, 2);
    // the lines of a heading follow it: 0.5 h, then 1.1 h
    const auto malto = comincia(pagina, "MALTO - MALTO PILS");
    ASSERT_TRUE(malto);
    // This comes to 18.6 h, against 18.1 h on a page without headings: the heading moves the rows
    // below it down by half a unit.
    EXPECT_NEAR(malto->pos.y(), 17 * m.h + 0.5 * m.h + 1.1 * m.h, 0.01);
}

TEST_F(StampaAcquisti, LinesThatDoNotFitGoOnAPageWhoseRowsStartAt32)
{
    std::vector<REC_DETTAGLIO> righe;
    for (int i = 1; i <= 60; ++i)
        righe.push_back(riga(i, QStringLiteral("ART%1").arg(i, 2, 10, QLatin1Char('0')), 1, 1));
    // Both documents have id 0 and read the same work file, so composto() is given the same 60
    // lines twice. Each takes two pages, which makes four in all.
    const auto stampa = registra({composto(righe), composto(righe)});
    const MISURE m = misure();
    ASSERT_EQ(stampa.pageCount(), 4);
    int stampate = 0;
    for (int p = 0; p < stampa.pageCount(); ++p) {
        SCOPED_TRACE(p);
        QList<double> y;
        for (const auto& t : stampa.pages[p].texts())
            if (t.text.startsWith(QLatin1String("ART")))
                y << t.pos.y();
        stampate += int(y.size());
        // With two pages for each document, the even indexes are first pages and the odd ones
        // continuations.
        const bool prima = p % 2 == 0;
        // The first row stands 1.1 h below the start of the rows, which is 17 h on a first page
        // and 32 h on the next: 18.1 and 33.1.
        EXPECT_NEAR(*std::min_element(y.begin(), y.end()), (prima ? 18.1 : 33.1) * m.h, 0.01);
        EXPECT_LE(*std::max_element(y.begin(), y.end()), 64 * m.h);
        // the totals on the last page of each document only
        EXPECT_EQ(stampa.pages[p].findText("Totale da pagare") != nullptr, !prima);
        EXPECT_NE(stampa.pages[p].findText("Fornitore"), nullptr);
        EXPECT_NE(stampa.pages[p].findText(QStringLiteral("Pagina %1 di 4").arg(p + 1)), nullptr);
    }
    // Twice 60 lines: none was lost or printed twice where the page changes.
    EXPECT_EQ(stampate, 120);
}

TEST_F(StampaAcquisti, AComposedDocumentPrintsTheWorkFilesAsTheyStand)
{
    const REC_DOCUMENTO d = composto({riga(1, "NUOVO", 3, 2.5)});
    // This has to follow composto(), which resets DATI_DOCUMENTO and would wipe the address and
    // the notes.
    DATI_DOCUMENTO = datiDocumento([](REC_DATI_DOCUMENTO& g) {
        g.INDIRIZZO = "VIA NUOVA";
        g.NOTE = "NOTA DELL'EDITORE";
    });
    // The bytes are taken before the job runs, to compare them once it is over. The printer may
    // read the caller's work file but not rewrite it for a composed document.
    const QByteArray righe = readBytes(FILE_TEMP("DETTAGLI.DAT"));
    const auto pagina = registra({d}).pages.front();
    for (const char* atteso : {"NUOVO - ARTICOLO NUOVO", "7,50", "NOTA DELL'EDITORE", "Doc. altri costi e spese n° B-44 del 08/05/2024"})
        EXPECT_NE(pagina.findText(QString::fromUtf8(atteso)), nullptr) << atteso << tuttiITesti(pagina).toStdString();
    EXPECT_EQ(readBytes(FILE_TEMP("DETTAGLI.DAT")), righe) << "the caller's lines stay";
}

TEST_F(StampaAcquisti, ARegisteredDocumentLeavesItsLinesInTheWorkFile)
{
    // Lines and notes of an earlier document are left in place on purpose: a registered document
    // must replace both with its own and not mix them.
    files::writeRecords(FILE_TEMP("DETTAGLI.DAT"), std::vector<REC_DETTAGLIO>{riga(1, "VECCHIA", 1, 1)});
    DATI_DOCUMENTO = datiDocumento([](REC_DATI_DOCUMENTO& g) { g.NOTE = "NON QUESTA"; });
    const auto pagina = registra({differita(), carico()}).pages.back();
    EXPECT_EQ(pagina.findText("NON QUESTA"), nullptr);
    const auto rimaste = files::readRecords<REC_DETTAGLIO>(FILE_TEMP("DETTAGLI.DAT"));
    // The five lines and the notes below belong to the goods-in, the last document of the job. The
    // size is asserted first because the next check reads element 0.
    ASSERT_EQ(rimaste.size(), 5u);
    EXPECT_EQ(rimaste[0].CODICE.text().trimmed(), QStringLiteral("MALTO"));
    EXPECT_EQ(DATI_DOCUMENTO.NOTE.text(), QStringLiteral("SCARICO AL MAGAZZINO SUL RETRO"));
    // the deposit list rebuilt in the temporary folder
    const auto depositi = files::readRecords<REC_DITTA>(FILE_TEMP("MAGAZZINI.TAB"));
    ASSERT_EQ(depositi.size(), 3u);
    // The place in the list and the number of a deposit are different things: the third record has
    // number 5, the one accompagnatoria() loads into.
    EXPECT_EQ(depositi[2].INTER1, 5);
}

TEST_F(StampaAcquisti, ADocumentWhoseFilesAreNotThereIsPrintedBlankAndNoFolderMade)
{
    struct Caso {
        const char* nome;
        REC_DOCUMENTO testata;
    };
    // Each case fails at a different step: the folder of the year, the range of years, the id in
    // the register, the kind itself. In all four the job goes on and prints the header alone.
    const Caso casi[] = {
        {"a year without folders", testata(12, 2, 15, giorno(2019, 5, 31))},
        {"a year the program does not keep", testata(12, 2, 15, giorno(1999, 5, 31))},
        {"an id not in the register", testata(12, 99, 15, giorno(2024, 5, 31))},
        {"a kind without a register", testata(19, 2, 15, giorno(2024, 5, 31))},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The headers are handed over before the listing is taken, so that a difference found
        // later can only come from the job. registra() then writes the same records again.
        consegna({caso.testata});
        const auto prima = dataFiles(CARTELLA_BASE);
        const auto stampa = registra({caso.testata});
        ASSERT_EQ(stampa.pageCount(), 1);
        const auto& pagina = stampa.pages.front();
        EXPECT_EQ(comincia(pagina, "MALTO"), std::nullopt);
        // The supplier's name comes from the header handed over, so it is printed even though the
        // lines and the general data cannot be found.
        EXPECT_NE(pagina.findText("MALTERIA LOMBARDA SRL"), nullptr);
        EXPECT_NE(pagina.findText("Totale da pagare"), nullptr);
        EXPECT_EQ(dataFiles(CARTELLA_BASE), prima);
        // The work file must end up empty, or the lines of the case before could pass for those of
        // this document.
        EXPECT_TRUE(files::readRecords<REC_DETTAGLIO>(FILE_TEMP("DETTAGLI.DAT")).empty());
    }
    EXPECT_FALSE(QDir(joinPath(CARTELLA_BASE, QStringLiteral("2019"))).exists());
}

TEST_F(StampaAcquisti, TheLeftBoxShowsTheReceivingDepositOrTheOwnCompany)
{
    struct Caso {
        std::int32_t tipo;
        std::int32_t deposito;
        QString titolo;
        QString testo; // empty: no left box
    };
    // The kind decides whether there is a box, the deposit only what it says. Kinds 12 and 16 have
    // none even with deposit 5, and kind 98 shows the own company. Deposit 8 gives the same text
    // as 0, the main one.
    const Caso casi[] = {
        {11, 10000, "Magazzino di carico ", "SPACCIO AZIENDALE"},
        {13, 5, "Magazzino di carico ", "DEPOSITO NORD VIA PO 3 CN CN"},
        {14, 0, "Magazzino di carico ", "MAGAZZINO PRINCIPALE"},
        {14, 8, "Magazzino di carico ", "MAGAZZINO PRINCIPALE"},
        {98, -1, "Committente ", "BIRRIFICIO TORVENAL"},
        {12, 5, "", ""},
        {16, 5, "", ""},
    };
    const MISURE m = misure();
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.tipo);
        // A composed document takes any kind without needing a register for it, so only kind and
        // deposit vary between the cases. The recording is kept in a variable because the page
        // below is a reference into it.
        const auto stampa =
            registra({composto({riga(1, "A", 1, 1)}, [&](REC_DOCUMENTO& d) {
                d.TIPO = caso.tipo;
                d.MAGAZZINO_CARICO = caso.deposito;
            })});
        const auto& pagina = stampa.pages.front();
        int riquadri = 0;
        // The boxes are the rectangles with rounded corners. The supplier's is there in each case,
        // so one means no left box and two mean there is one.
        for (const auto& r : pagina.rects())
            riquadri += r.radius > 0;
        EXPECT_EQ(riquadri, caso.testo.isEmpty() ? 1 : 2);
        if (caso.testo.isEmpty()) {
            EXPECT_EQ(pagina.findText("Magazzino di carico "), nullptr);
            EXPECT_EQ(pagina.findText("Committente "), nullptr);
            continue;
        }
        const auto titolo = comincia(pagina, caso.titolo);
        ASSERT_TRUE(titolo);
        EXPECT_NEAR(titolo->pos.x(), m.L + 8 * m.wO, 0.01);
        EXPECT_NEAR(titolo->pos.y(), 5 * m.hH, 0.01);
        const auto testo = comincia(pagina, caso.testo);
        ASSERT_TRUE(testo) << tuttiITesti(pagina).toStdString();
        EXPECT_NEAR(testo->pos.x(), m.L + 8 * m.wO, 0.01);
        EXPECT_NEAR(testo->pos.y(), 6 * m.hH, 0.01);
    }
}

TEST_F(StampaAcquisti, NoTextHangsThePrinterAndLongNotesShrinkToTwoLines)
{
    // A word of 250 letters has no blank to break at, so it can be neither wrapped nor made to fit
    // by a reasonable size. Merely reaching the checks shows that the fitting ends.
    const QString parola = QStringLiteral("X").repeated(250);
    // The sentence has 44 characters, so six of them make 264 and the cut at 240 falls inside the
    // last one. The end of the note is thus a piece of a word, which must be printed too.
    const QString note = QStringLiteral("CONSEGNARE AL MATTINO, CITOFONARE AL RETRO. ").repeated(6).left(240);
    const REC_DOCUMENTO d = composto({riga(1, "LUNGA", 1, 1, [&](REC_DETTAGLIO& r) {
                                         r.DESCRIZIONE = parola;
                                         r.UNITA_MISURA = "CONFEZIONI";
                                         r.SCONTO1 = 12.3456;
                                         r.SCONTO2 = 7.891;
                                     })},
                                     [&](REC_DOCUMENTO& t) { t.RAGIONE_SOCIALE = parola.left(80); });
    DATI_DOCUMENTO = datiDocumento([&](REC_DATI_DOCUMENTO& g) { g.NOTE = note; });
    const auto pagina = registra({d}).pages.front();
    // Texts shrink to fit their space, but not below 4 points, even if they are then still too
    // wide.
    for (const auto& t : pagina.texts())
        EXPECT_GE(t.font.pointSize, 4) << t.text.toStdString();
    QStringList righe;
    for (const auto& t : pagina.texts())
        if (t.text.contains(QLatin1String("CITOFONARE")))
            righe << t.text;
    EXPECT_LE(righe.size(), 2);
    // Joined again, the two lines must give the whole note, so shrinking may not drop its end.
    // Blanks are evened out because the one at the break may be lost.
    EXPECT_EQ(righe.join(' ').simplified(), note.simplified());
}

TEST_F(StampaAcquisti, TheFirstLinesBreakAt380PixelsAndEachIsFitted)
{
    const QString descrizione = QStringLiteral("BIRRA ARTIGIANALE DOPPIO MALTO NON FILTRATA RIFERMENTATA IN BOTTIGLIA "
                                               "CON LUPPOLI AMERICANI");
    const auto pagina = registra({composto({riga(1, "LUNGA", 1, 1, [&](REC_DETTAGLIO& r) { r.DESCRIZIONE = descrizione; })})})
                            .pages.front();
    report::ReportFont font;
    font.family = ARIAL;
    font.pointSize = 8;
    font.bold = true;
    // The expected breaks come from the same wrapText, with the font of the rows and the two
    // blanks after the description. These blanks count in the width, so leaving them out could
    // move a break.
    const QStringList attese = report::wrapText(font, QStringLiteral("LUNGA - ") + descrizione + QStringLiteral("  "),
                                                report::screenPixelsToMillimetres(380));
    // If the text fitted on one line the loop below would prove nothing about the breaks.
    ASSERT_GT(attese.size(), 1);
    const MISURE m = misure();
    double y = 18.1 * m.h;
    for (const QString& linea : attese) {
        const report::TextItem* t = pagina.findText(linea);
        ASSERT_NE(t, nullptr) << linea.toStdString() << tuttiITesti(pagina).toStdString();
        EXPECT_NEAR(t->pos.y(), y, 0.01);
        // Breaking at 380 pixels does not by itself make a line fit the column, so each one is
        // also held to 50 wX. The next stands 0.8 h lower, closer than the 1.1 h between rows.
        EXPECT_LE(t->width, 50 * m.wX + 0.01);
        y += 0.8 * m.h;
    }
}

TEST_F(StampaAcquisti, ThePreviewOpensAtTheSettingsZoomAndAtLeastAt50)
{
    struct Caso {
        std::optional<double> memorizzato; // no settings file
        double atteso;
    };
    // The setting is a percentage, so 120 opens at 1.2. Without a file, or with 0 in it, the
    // preview opens at the minimum of 0.5.
    for (const Caso& caso : {Caso{std::nullopt, 0.5}, Caso{0, 0.5}, Caso{120, 1.2}}) {
        SCOPED_TRACE(caso.atteso);
        const QString impostazioni = joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT"));
        // Removed in each round, so that the case without settings does not read a file left from
        // before.
        files::removeFile(impostazioni);
        if (caso.memorizzato)
            files::writeRecords(impostazioni, std::vector<REC_TABELLA>{tabella(1, "", {}, {}, {*caso.memorizzato})});
        consegna({carico()});
        DialogScript forms;
        double zoom = 0;
        // The script must be ready before the click, because the dialog is answered while
        // BSTAMPAClick is still running. Rejecting it lets the click return. If no preview opened,
        // zoom would stay 0 and the check would fail.
        forms.then<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            zoom = d.findChild<QPrintPreviewWidget*>()->zoomFactor();
            d.reject();
        });
        BSTAMPAClick();
        EXPECT_NEAR(zoom, caso.atteso, 1e-9);
    }
}

TEST_F(StampaAcquisti, ADamagedFileEndsTheJobNamedAndNothingIsWritten)
{
    struct Caso {
        const char* nome;
        std::function<void()> guasto;
        const char* file;
    };
    const Caso casi[] = {
        {"no hand-over", [] { files::removeFile(FILE_TEMP("DOCUMENTO_ACQUISTO.DAT")); }, "DOCUMENTO_ACQUISTO.DAT"},
        {"damaged hand-over", [] { writeBytesFile(FILE_TEMP("DOCUMENTO_ACQUISTO.DAT"), QByteArray(500, 'x')); },
         "DOCUMENTO_ACQUISTO.DAT"},
        {"damaged general data",
         [] { writeBytesFile(joinPath(CARTELLA_BASE, "2024/ACQ_DIFFERITE/2.DGD"), QByteArray(100, 'x')); }, "2.DGD"},
        {"damaged lines",
         [] { writeBytesFile(joinPath(CARTELLA_BASE, "2024/ACQ_DIFFERITE/2.DTT"), QByteArray(100, 'x')); }, "2.DTT"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Repairs what the case before damaged, so that each one has a single broken file.
        writeRecordFiles(fixturePath(QStringLiteral("stampa_acquisti.txt")), CARTELLA_BASE);
        files::writeRecords(FILE_TEMP("DETTAGLI.DAT"), std::vector<REC_DETTAGLIO>{riga(1, "DEL CHIAMANTE", 1, 1)});
        // the deferred invoice after the goods-in: the first document's files are fine
        consegna({carico(), differita()});
        // The damage comes after the hand-over, since two of the cases remove or spoil that very
        // file. The snapshot is taken later still and so already includes the damage.
        caso.guasto();
        const auto prima = folderSnapshot(CARTELLA_BASE);
        try {
            // The goods-in, first in the job, can be read without trouble. The error of the second
            // document must still leave nothing of the first behind.
            CARICA_DATI_STAMPA_ACQUISTI();
            ADD_FAILURE() << "the job went on";
        } catch (const files::FileError& e) {
            EXPECT_TRUE(e.path().endsWith(caso.file)) << e.path().toStdString();
        }
        EXPECT_EQ(folderSnapshot(CARTELLA_BASE), prima) << "nothing written";
        // from a form: the error box, no preview
        MessageScript messaggi;
        // The boxes are let through without a script and counted afterwards, so a wrong or extra
        // message shows up as a failed count.
        messaggi.allowUnscripted();
        EXPECT_FALSE(OPERAZIONE_PROTETTA([] { BSTAMPAClick(); }));
        EXPECT_EQ(messaggi.count(ui::MessageKind::RuntimeError), 1);
        EXPECT_EQ(messaggi.requests().size(), 1u);
        EXPECT_EQ(folderSnapshot(CARTELLA_BASE), prima);
    }
}

TEST_F(StampaAcquisti, ADocumentOfSixRatesIsRefusedNamedAndNothingIsWritten)
{
    std::vector<REC_DETTAGLIO> righe;
    // Six rates, from 1 to 6 %, are one more than a document may have. Each line has its own, so
    // none can be merged with another.
    for (int i = 1; i <= 6; ++i)
        righe.push_back(riga(i, QStringLiteral("R%1").arg(i), 1, 10, [i](REC_DETTAGLIO& r) { r.ALIQUOTA_IVA = i; }));
    // The valid document comes first, so the refusal of the second must also undo or prevent what
    // the first would have written.
    consegna({carico(), composto(righe)});
    const auto prima = folderSnapshot(CARTELLA_BASE);
    MessageScript messaggi;
    messaggi.allowUnscripted();
    EXPECT_FALSE(OPERAZIONE_PROTETTA([] { BSTAMPAClick(); }));
    ASSERT_EQ(messaggi.texts().size(), 1);
    EXPECT_TRUE(messaggi.texts()[0].contains("HA PIÙ DI CINQUE ALIQUOTE IVA DIVERSE")) << messaggi.texts()[0].toStdString();
    EXPECT_EQ(folderSnapshot(CARTELLA_BASE), prima);
}

TEST_F(StampaAcquisti, DrawnAgainFromThePreviewTheJobGivesTheSamePages)
{
    DA_MENU = true;
    // The composed document stands between two registered ones, which leave their lines in the
    // same work file. A second drawing that read that file again could find other lines there.
    consegna({differita(), composto({riga(1, "A", 1, 1)}), carico()});
    STAMPA_ACQUISTI stampa(CARICA_DATI_STAMPA_ACQUISTI());
    const QString prima = dumpReport(report::render(stampa));
    // The data are loaded once and drawn twice from the same object, as a preview does. Page
    // numbers, row positions and totals must start afresh each time, or the second dump would
    // differ.
    EXPECT_EQ(dumpReport(report::render(stampa)), prima);
}

} // namespace test_stampa_acquisti
