// The sales document printer: saved and unsaved documents of every shape read
// back from the PDF file (pdftotext) or from the recording back end.

#include "sales/stampa/UFAT_STAMPA_ACCOMPAGNATORIA.h"

#include "core/UGLOBALI.h"
#include "core/UGLOBALI_LISTINI.h"
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/BitmapImage.h"
#include "tests/support/Records.h"
#include "tests/support/ReportDump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using files::joinPath;
using namespace FFAT_STAMPA_ACCOMPAGNATORIA;

// Saved documents are filed by the year of this date, so the expected paths contain "2024" and the
// expected titles "01/03/2024"; changing it means changing both.
const double PRIMO_MARZO = giorno(2024, 3, 1);

// Builds a line with the fields the printer needs; `campi` adds or replaces whatever a single test
// cares about.
REC_DETTAGLIO riga(std::int32_t id, const QString& codice, double quantita, double prezzo, double aliquota,
                   const Campi<REC_DETTAGLIO>& campi = {})
{
    return dettaglio(id, codice, quantita, [&](REC_DETTAGLIO& r) {
        r.PREZZO = prezzo;
        r.ALIQUOTA_IVA = aliquota;
        r.DESCRIZIONE = QStringLiteral("BIRRA ") + codice;
        r.UNITA_MISURA = "PZ";
        // A positive rate doubles as the VAT code, 22 giving "22". With rate 0 the code stays
        // unset, so an exempt line must name its own in `campi`, as CAMPIONE does with "N2".
        if (aliquota > 0)
            r.CODICE_IVA = QString::number(aliquota);
        // Runs last, so a value set by the caller wins over the ones above. The check is needed
        // because the default argument is an empty function.
        if (campi)
            campi(r);
    });
}

// The immediate invoice no. 12 of 01/03/2024: two lines at 22 %, one exempt N2,
// a gift that bears VAT.
std::vector<REC_DETTAGLIO> righeFattura()
{
    // The amounts these lines print: 10 x 2,50 = 25,00; 4 x 10,00 less 10 % = 36,00, less a
    // further 5 % = 34,20; 2 x 7,50 = 15,00 exempt; 2 gifts x 3,00 = 6,00, shown in brackets and
    // taken off again, though their VAT stays due.
    return {riga(1, "IPA", 10, 2.5, 22),
            riga(2, "BLANCHE", 4, 10, 22, [](REC_DETTAGLIO& r) { r.SCONTO1 = 10; r.SCONTO2 = 5; }),
            riga(3, "CAMPIONE", 2, 7.5, 0, [](REC_DETTAGLIO& r) { r.CODICE_IVA = "N2"; }),
            riga(4, "STOUT", 0, 3, 22, [](REC_DETTAGLIO& r) { r.OMAGGI = 2; r.IVA_OMAGGI = 1; })};
}

// Fixture for the print run. Tests place a document with `salva`, or by hand with `consegna`, then
// either print it through the button handler with `testoPdf` or record its pages in memory with
// `registra`. The run takes its input from files and from globals such as DOCUMENTO,
// DATI_DOCUMENTO, MODO_STAMPA and DA_MENU, so the document must be in place before either is
// called.
class StampaDocumento : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Descriptions of the VAT codes. "N2" is the only exemption listed here; tests that use
        // other codes, such as "N9", count on their being unknown.
        files::writeRecords(listini::FILE_ALIQUOTE_IVA(),
                            std::vector<REC_TABELLA>{tabella(1, "N2", "Non soggette ad IVA - altri casi"),
                                                     tabella(2, "22", "Aliquota ordinaria", {}, {22})});
        impostazioni(0);
        files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{sede(1, "BIRRIFICIO TORVENAL", [](REC_SEDE& s) {
                                                          s.PARIVA = "01234567890";
                                                          s.COIBAN = "IT60X0542811101000000123456";
                                                      })});
        // These two are globals and outlive a test: some tests leave DA_MENU true, and the next
        // one would number its pages differently without this reset.
        MODO_STAMPA = QLatin1Char(' ');
        DA_MENU = false;
    }

    // The invoice settings: suffix "A" for immediate invoices, "B" for kind 6.
    void impostazioni(std::int32_t numerazioneUnica)
    {
        // The suffixes sit in slots of three characters, and the slot follows the kind: kind 3
        // reads the third ("A") and kind 6 the sixth ("B"). Moving a character in this string
        // shifts the suffixes the titles expect.
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT")),
                            std::vector<REC_TABELLA>{tabella(1, "1  2  A  4  5  B", {}, {}, {}, [&](REC_TABELLA& t) {
                                t.CHIRIF = numerazioneUnica;
                                // Two gift texts share one field: the first is padded to 120
                                // characters so that the second starts exactly at position 120.
                                t.STR240 = QStringLiteral("Omaggio esente").leftJustified(120) + "Omaggio con IVA";
                            })});
    }

    static REC_DOCUMENTO fattura(std::int32_t tipo = 3, std::int32_t id = 12, std::int32_t numero = 12)
    {
        // ID and number are separate arguments because the files on disk are named by ID while the
        // title and the PDF name show the number. The customer name also ends up in the PDF name.
        return documento(id, numero, PRIMO_MARZO, [&](REC_DOCUMENTO& d) {
            d.TIPO = tipo;
            d.RAGIONE_SOCIALE = "BAR ROSSI";
            d.PAESE_IVA = "IT";
            d.PARTITA_IVA = "09876543210";
            d.ESIGIBILITA_IVA = "I";
        });
    }

    // A saved document: its general data and lines in its register, its header the only one to print.
    static void salva(const REC_DOCUMENTO& testata, const std::vector<REC_DETTAGLIO>& righe,
                      const REC_DATI_DOCUMENTO& dati = datiDocumento([](REC_DATI_DOCUMENTO& g) { g.NAZIONE = "IT"; }))
    {
        // Must come before the path is built below, since CARTELLA_ANNO depends on the year set
        // here.
        IMPOSTA_ANNO(testata.DATA);
        QString registro = testata.TIPO == 3 ? QStringLiteral("FATTURE_IMM") : testata.TIPO == 7 ? QStringLiteral("NOTE_CREDITO")
                           : testata.TIPO == 1                                ? QStringLiteral("FATTURE_XAB")
                           : testata.TIPO == 5                                ? QStringLiteral("FATTURE_ACC")
                                                                              : QStringLiteral("FATTURE_ACC_%1").arg(testata.MAGAZZINO_SCARICO);
        // The register folder follows the kind; kinds without a branch of their own go to a folder
        // that carries the deposit, so kind 6 with deposit 5 is saved under FATTURE_ACC_5.
        const QString cartella = joinPath(CARTELLA_ANNO, registro);
        files::ensureFolderTree(cartella);
        const QString nome = QString::number(testata.ID);
        // General data and lines share the ID as their base name, so saving a second document with
        // the same ID in the same register replaces the first.
        files::writeRecords(joinPath(cartella, nome + ".DGD"), std::vector<REC_DATI_DOCUMENTO>{dati});
        files::writeRecords(joinPath(cartella, nome + ".DTT"), righe);
        consegna({testata});
    }

    // Hands the headers to the run: the file lists the documents to print, in order, and DOCUMENTO
    // holds the first of them. The list must not be empty, because `front()` is taken from it.
    static void consegna(const std::vector<REC_DOCUMENTO>& testate)
    {
        files::writeRecords(FILE_TEMP("DOCUMENTO_TRASPORTO.DAT"), testate);
        DOCUMENTO = testate.front();
    }

    // The run in PDF mode: the text of the file written.
    static QString testoPdf(const QString& percorso)
    {
        // The mode has to be set before each click, because the run puts it back to blank when it
        // ends; that reset is checked here too.
        MODO_STAMPA = QLatin1Char('R');
        BSTAMPAClick();
        EXPECT_EQ(MODO_STAMPA, QLatin1Char(' '));
        // EXPECT and not ASSERT: a GoogleTest ASSERT returns without a value, which a function
        // returning QString does not allow.
        EXPECT_TRUE(files::fileExists(percorso)) << percorso.toStdString();
        return pdfText(percorso);
    }

    static QString pdfDellaFattura()
    {
        // The name is made of register, number and customer, the blank of "BAR ROSSI" becoming an
        // underscore. It matches `fattura()` with its default arguments only.
        return joinPath(CARTELLA_BASE, QStringLiteral("2024/PDF/FATT_IMM_12-BAR_ROSSI.PDF"));
    }

    static report::ReportDocument registra()
    {
        // The data must be loaded before the report is rendered. No PDF is involved on this path,
        // so positions, fonts and images can be checked directly on the recorded pages.
        CARICA_DATI_STAMPA();
        STAMPA_DOCUMENTI stampa;
        return report::render(stampa);
    }

    // The texts of a page in the order they were recorded. `contains` on this list compares whole
    // texts, whereas `filter` looks for a part of them; the tests rely on the difference.
    static QStringList testi(const report::ReportPage& pagina)
    {
        QStringList out;
        for (const auto& t : pagina.texts())
            out << t.text;
        return out;
    }

    // The row height of bold Arial 8 pt, the unit of the line table.
    static double riga8()
    {
        return report::FontMetrics({QStringLiteral("ARIAL"), 8, true}).lineHeight();
    }

    // GoogleTest builds a new fixture object for each test, and this member exists before SetUp
    // writes its files.
    TempFolder cartella;
};

TEST_F(StampaDocumento, ASavedInvoiceGoesToItsPdfWithEveryAmountAndTheTotalOfThePayments)
{
    salva(fattura(), righeFattura());
    const QString testo = testoPdf(pdfDellaFattura());

    // Read after the run on purpose: `salva` writes the lines under the register only, and it is
    // the run that brings them into the work file used here. "I" repeats the VAT mode set by
    // `fattura()`.
    const dati::Totali totali = dati::CALCOLA_TOTALI(FILE_TEMP("DETTAGLI.DAT"), "I");
    ASSERT_TRUE(totali.calcolati());
    for (const QString& atteso :
         {QStringLiteral("Fattura n° 12/A -- DATA 01/03/2024"), QStringLiteral("25,00"), QStringLiteral("10+5"),
          QStringLiteral("34,20"), QStringLiteral("15,00"), QStringLiteral("(6,00)*"),
          QStringLiteral("(E)-Non soggette ad IVA - altri casi"), QStringLiteral("*omaggi -6,00"),
          QStringLiteral("Omaggio con IVA"), QStringLiteral("P.IVA IT01234567890"),
          QStringLiteral("IBAN: IT60X0542811101000000123456"), numeri::FORMATTA_NUMERO(0, 2, totali.totale)})
        EXPECT_TRUE(testo.contains(atteso)) << atteso.toStdString() << "\n" << testo.toStdString();
    // Goods 25,00 + 34,20 + 15,00 = 74,20. VAT at 22 % is due on 25,00 + 34,20 + 6,00 of gifts =
    // 65,20, which gives 14,34; together 88,54. The fixed figure keeps the test from merely
    // comparing the calculation with itself.
    EXPECT_EQ(numeri::FORMATTA_NUMERO(0, 2, totali.totale), QStringLiteral("88,54"));
}

TEST_F(StampaDocumento, TheTitleFollowsTheNumbering)
{
    struct Caso {
        const char* nome;
        std::int32_t tipo;
        std::int32_t numero;
        std::int32_t numerazioneUnica;
        QString atteso;
    };
    // Single numbering drops both the suffix and the deposit. Without it only kind 6 shows the
    // deposit, though each case has one; the credit note has no suffix in either setting. Number 0
    // prints as "anteprima", even though the ID here is 1.
    const Caso casi[] = {
        {"suffix of the register", 3, 12, 0, QStringLiteral("Fattura n° 12/A  --  DATA 01/03/2024")},
        {"single numbering", 3, 12, 1, QStringLiteral("Fattura n° 12  --  DATA 01/03/2024")},
        {"deposit after the suffix", 6, 3, 0, QStringLiteral("Fattura accompagnatoria n° 3/B_5  --  DATA 01/03/2024")},
        {"single numbering, deposit", 6, 3, 1, QStringLiteral("Fattura accompagnatoria n° 3  --  DATA 01/03/2024")},
        {"credit note", 7, 4, 0, QStringLiteral("Nota di Credito n° 4  --  DATA 01/03/2024")},
        {"preview", 3, 0, 0, QStringLiteral("Fattura n° anteprima  --  DATA 01/03/2024")},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Replaces the settings written by SetUp, so it has to come before the pages are recorded.
        impostazioni(caso.numerazioneUnica);
        REC_DOCUMENTO testata = fattura(caso.tipo, 1, caso.numero);
        testata.MAGAZZINO_SCARICO = 5;
        salva(testata, {riga(1, "IPA", 1, 1, 22)});
        const auto stampa = registra();
        // The recorded title keeps two blanks on each side of the dashes, while the PDF text in
        // the first test is matched with one.
        EXPECT_NE(stampa.pages.front().findText(caso.atteso), nullptr) << testi(stampa.pages.front()).join("|").toStdString();
    }
}

TEST_F(StampaDocumento, TheTotalsZoneSaysWhatTheDocumentOwes)
{
    struct Caso {
        const char* nome;
        std::function<void(REC_DOCUMENTO&, REC_DATI_DOCUMENTO&)> prepara;
        QStringList presenti;
        QStringList assenti;
    };
    // Each case prints one line of 40 x 2,50 = 100,00 with 22,00 of VAT. Normally the customer
    // owes 122,00; under split payment the VAT is taken off again and 100,00 is left. The legal
    // wording changes with TIPO_SOGGETTO, so each of the two split payment cases also excludes the
    // text of the other.
    const Caso casi[] = {
        {"split payment of a public body",
         [](REC_DOCUMENTO& d, REC_DATI_DOCUMENTO&) { d.ESIGIBILITA_IVA = "S"; },
         {"split payment -22,00", "100,00", "ai sensi dell’art.1 D.L. 50/2017", "scissione dei pagamenti"},
         {"17 –ter"}},
        {"split payment of a party of kind 2",
         [](REC_DOCUMENTO& d, REC_DATI_DOCUMENTO& g) { d.ESIGIBILITA_IVA = "S"; g.TIPO_SOGGETTO = 2; },
         {"split payment -22,00", "art. 17 –ter D.P.R. 633/1972"},
         {"50/2017"}},
        {"sent as an e-invoice",
         [](REC_DOCUMENTO& d, REC_DATI_DOCUMENTO&) { d.PROGRESSIVO_INVIO = "00012"; },
         {"122,00", "Questo documento non ha validità ai fini fiscali.", "La Fattura Elettronica fiscalmente valida (00012)"},
         {"split payment"}},
        {"credit note sent as an e-invoice",
         [](REC_DOCUMENTO& d, REC_DATI_DOCUMENTO&) { d.TIPO = 7; d.PROGRESSIVO_INVIO = "00012"; },
         {"Nota di Credito n° 4", "122,00"},
         {"validità"}},
        {"not yet sent", [](REC_DOCUMENTO&, REC_DATI_DOCUMENTO&) {}, {"122,00"}, {"validità", "split payment"}},
        {"customer with the company's own VAT number",
         [](REC_DOCUMENTO& d, REC_DATI_DOCUMENTO& g) { d.PARTITA_IVA = "01234567890"; g.CAUSALE = "VENDITA"; },
         {"AUTO-FATTURA - VENDITA"}, {}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        REC_DOCUMENTO testata = fattura(3, 4, 4);
        REC_DATI_DOCUMENTO dati = datiDocumento([](REC_DATI_DOCUMENTO& g) { g.NAZIONE = "IT"; });
        // Has to run before `salva`, which writes both records to disk; a change of TIPO also
        // decides the register folder and the PDF name.
        caso.prepara(testata, dati);
        salva(testata, {riga(1, "IPA", 40, 2.5, 22)}, dati);
        // Asked of the program instead of spelled out, because the credit note gets a different
        // name. It reads DOCUMENTO, which `salva` has just set.
        const QString percorso = *dati::NOME_PDF(DOCUMENTO);
        const QString testo = testoPdf(percorso);
        for (const QString& atteso : caso.presenti)
            EXPECT_TRUE(testo.contains(atteso)) << atteso.toStdString() << "\n" << testo.toStdString();
        for (const QString& escluso : caso.assenti)
            EXPECT_FALSE(testo.contains(escluso)) << escluso.toStdString();
        // Several cases share kind, number and customer, and so the same file name. Without the
        // removal, a PDF left by one case could pass for the output of the next.
        files::removeFile(percorso);
    }
}

TEST_F(StampaDocumento, PricesShowTwoDecimalsAtLeastAndDiscountsTheirSum)
{
    // Line B has only its second discount, hence "+5" with nothing before the sign, and 2,50 less
    // 5 % = 2,375 keeps its third decimal. In line E the 4 returned pieces first use up the 2
    // sold, then 2 of the 3 gifts.
    salva(fattura(), {riga(1, "A", 1, 3, 22), riga(2, "B", 1, 2.5, 22, [](REC_DETTAGLIO& r) { r.SCONTO2 = 5; }),
                      riga(3, "C", 1, 1.2345, 22), riga(4, "D", 10, 2, 22, [](REC_DETTAGLIO& r) { r.RESO = 4; }),
                      riga(5, "E", 2, 5, 22, [](REC_DETTAGLIO& r) { r.OMAGGI = 3; r.RESO = 4; })});
    const QStringList stampati = testi(registra().pages.front());
    for (const QString& atteso : {QStringLiteral("3,00"), QStringLiteral("2,50"), QStringLiteral("+5"),
                                  QStringLiteral("2,375"), QStringLiteral("1,2345"),
                                  // 10 less 4 returned: 6 at 2,00
                                  QStringLiteral("6"), QStringLiteral("12,00"),
                                  // 2 less 4 returned: nothing sold, the gifts down to 1
                                  QStringLiteral("0,00"), QStringLiteral("Omaggio")})
        EXPECT_TRUE(stampati.contains(atteso)) << atteso.toStdString() << "\n" << stampati.join("|").toStdString();
    // The two lines with returns, D and E, each carry the note once; it is matched as a part of
    // the line text.
    EXPECT_TRUE(stampati.filter("(reso 4)").size() == 2);
}

TEST_F(StampaDocumento, TheLineTextCarriesLotExpiryDegreesAndNotes)
{
    struct Caso {
        const char* nome;
        std::int32_t mostraScadenza;
        QString nazione;
        QString presente;
        QString assente;
    };
    // Alcohol and Plato degrees are set on the line in each case but printed only for the foreign
    // customer. The expiry date depends on the setting alone, the lot appears in each case.
    const Caso casi[] = {
        {"lot and expiry", 1, "IT", "IPA - BIRRA IPA L. L24 scad. 01/01/2025 FUSTO", "%Vol"},
        {"expiry not asked for", 0, "IT", "IPA - BIRRA IPA L. L24 FUSTO", "scad."},
        {"foreign customer", 0, "DE", "IPA - BIRRA IPA 5,5%Vol 12°Pl L. L24 FUSTO", "scad."},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT")),
                            std::vector<REC_TABELLA>{tabella(1, "", {}, {}, {}, [&](REC_TABELLA& t) { t.INTERI[2] = caso.mostraScadenza; })});
        // The nation is written both in the header and in the general data, so the two agree
        // whichever one the printer consults.
        REC_DOCUMENTO testata = fattura();
        testata.PAESE_IVA = caso.nazione;
        salva(testata,
              {riga(1, "IPA", 1, 1, 22, [](REC_DETTAGLIO& r) {
                  r.LOTTO = "L24";
                  r.SCADENZA_LOTTO = giorno(2025, 1, 1);
                  r.GRADO_ALCOLICO = 5.5;
                  r.GRADO_PLATO = 12;
                  r.NOTE = "FUSTO";
              })},
              datiDocumento([&](REC_DATI_DOCUMENTO& g) { g.NAZIONE = caso.nazione; }));
        // The line text may be recorded in several pieces when it wraps; joining them and
        // collapsing the blanks lets the expected sentence match wherever the breaks fall.
        const QString testo = testi(registra().pages.front()).join(' ').simplified();
        EXPECT_TRUE(testo.contains(caso.presente)) << testo.toStdString();
        EXPECT_FALSE(testo.contains(caso.assente));
    }
}

TEST_F(StampaDocumento, PagesBreakAtTheirLastRowAndAreNumbered)
{
    struct Caso {
        std::int32_t tipo;
        double ultimaRiga;
    };
    // Kind 5 stops its line table at row 58 and kind 3 at row 64; the 70 lines are enough to
    // overflow both.
    for (const Caso caso : {Caso{5, 58}, Caso{3, 64}}) {
        SCOPED_TRACE(caso.tipo);
        std::vector<REC_DETTAGLIO> righe;
        for (int i = 1; i <= 70; ++i)
            righe.push_back(riga(i, QStringLiteral("ART%1").arg(i, 2, 10, QLatin1Char('0')), 1, 1, 22));
        salva(fattura(caso.tipo, 7, 7), righe);
        const auto stampa = registra();
        ASSERT_GT(stampa.pageCount(), 1);
        const double r = riga8();
        int stampate = 0;
        for (int p = 0; p < stampa.pageCount(); ++p) {
            SCOPED_TRACE(p);
            QList<double> righePagina;
            // The text of a line begins with its code, so the prefix "ART" picks out the article
            // lines and their heights on the page.
            for (const auto& t : stampa.pages[p].texts())
                if (t.text.startsWith(QLatin1String("ART")))
                    righePagina << t.pos.y();
            // Must stop the test here: the largest and smallest elements below are dereferenced,
            // which is invalid for an empty list.
            ASSERT_FALSE(righePagina.isEmpty());
            stampate += int(righePagina.size());
            const double ultima = *std::max_element(righePagina.begin(), righePagina.end());
            EXPECT_LE(ultima, caso.ultimaRiga * r);
            // Continuation pages start their lines at the same height as the first page, 33.1 rows
            // down.
            EXPECT_NEAR(*std::min_element(righePagina.begin(), righePagina.end()), 33.1 * r, 0.01);
            // Together with the upper limit above, this shows that a page is filled before it
            // breaks. For kind 3 the last line of a full page must lie above row 62.5 and not
            // beyond row 64.
            if (p + 1 < stampa.pageCount()) {
                // The next line would have passed the last row.
                EXPECT_GT(ultima + 1.2 * r, caso.ultimaRiga * r - 0.3 * r);
                EXPECT_EQ(stampa.pages[p].findText("Totale da pagare"), nullptr) << "a page that goes on has no totals";
            }
            const QString numero = QStringLiteral("Pagina %1 di %2").arg(p + 1).arg(stampa.pageCount());
            EXPECT_NE(stampa.pages[p].findText(numero), nullptr) << numero.toStdString();
        }
        // The count over all pages proves that no line is lost or printed twice at a break.
        EXPECT_EQ(stampate, 70);
        EXPECT_NE(stampa.pages.back().findText("Totale da pagare"), nullptr);
    }
}

TEST_F(StampaDocumento, EachHeaderIsADocumentOfItsOwnPagesAndWatermarks)
{
    // Two previews of the editors (ID 0) over the same lines: 70 lines, two pages each.
    std::vector<REC_DETTAGLIO> righe;
    for (int i = 1; i <= 70; ++i)
        righe.push_back(riga(i, QStringLiteral("ART%1").arg(i), 1, 1, 22));
    files::writeRecords(FILE_TEMP("DETTAGLI.DAT"), righe);
    // With ID 0 there are no saved files to load, so the test supplies the lines in the work file
    // and the general data in the global itself.
    DATI_DOCUMENTO = datiDocumento();
    REC_DOCUMENTO anteprima = fattura(3, 0, 0);
    REC_DOCUMENTO copia = fattura(3, 0, 9);
    // This state is what prints "COPIA"; the number 9 keeps the title of the copy apart from that
    // of the preview.
    copia.STATO_DOCUMENTO = -1000;
    consegna({anteprima, copia});

    for (bool daMenu : {false, true}) {
        DA_MENU = daMenu;
        const auto stampa = registra();
        const int pagine = stampa.pageCount();
        // Both headers print the same lines and so take the same number of pages: the total is
        // even, and its first half belongs to the preview.
        ASSERT_EQ(pagine % 2, 0);
        ASSERT_GT(pagine, 2);
        for (int p = 0; p < pagine; ++p) {
            SCOPED_TRACE(p);
            const bool primo = p < pagine / 2;
            // From the menu each document counts its own pages and shows no total; otherwise the
            // count runs through the whole run. With four pages, p = 2 gives "Pagina 1" in the
            // first case and "Pagina 3 di 4" in the second.
            const QString numero = daMenu ? QStringLiteral("Pagina %1").arg(p % (pagine / 2) + 1)
                                          : QStringLiteral("Pagina %1 di %2").arg(p + 1).arg(pagine);
            const QStringList sullaPagina = testi(stampa.pages[p]);
            EXPECT_TRUE(sullaPagina.contains(numero)) << sullaPagina.join("|").toStdString();
            EXPECT_EQ(sullaPagina.contains("ANTEPRIMA DI STAMPA"), primo);
            EXPECT_EQ(sullaPagina.contains("COPIA"), !primo);
            EXPECT_EQ(sullaPagina.contains("Fattura n° anteprima  --  DATA 01/03/2024"), primo);
        }
    }
}

TEST_F(StampaDocumento, DrawnAgainFromThePreviewTheRunGivesTheSamePages)
{
    salva(fattura(), righeFattura());
    DA_MENU = true;
    CARICA_DATI_STAMPA();
    STAMPA_DOCUMENTI stampa;
    const QString prima = dumpReport(report::render(stampa));
    const QByteArray dettagli = readBytes(FILE_TEMP("DETTAGLI.DAT"));
    // The same report object is rendered again without reloading the data, so anything it counts
    // or accumulates while drawing has to start afresh each time.
    EXPECT_EQ(dumpReport(report::render(stampa)), prima);
    EXPECT_EQ(readBytes(FILE_TEMP("DETTAGLI.DAT")), dettagli);
    // The work file still holds just the four lines of the invoice: drawing neither adds lines nor
    // alters them.
    EXPECT_EQ(dettagli.size(), qsizetype(4 * sizeof(REC_DETTAGLIO)));
}

TEST_F(StampaDocumento, TheMailOutMarkerSendsThePdfToTheWorkFolder)
{
    struct Caso {
        std::int32_t tipo;
        std::int32_t numero;
        QString nome;
    };
    // In the work folder the name is shorter, without the customer. Kinds 3 and 8 share the prefix
    // "FATT_", the credit note has its own.
    for (const Caso& caso : {Caso{3, 12, "FATT_12.PDF"}, Caso{8, 5, "FATT_5.PDF"}, Caso{7, 4, "NOTA_CRED_4.PDF"}}) {
        SCOPED_TRACE(caso.nome.toStdString());
        REC_DOCUMENTO testata = fattura(caso.tipo, caso.numero, caso.numero);
        // The marker is a pair of raw bytes, written with `setBytes` and an explicit length so
        // that no text conversion can change them.
        testata.ULTIMO_CODICE_SDI.setBytes(std::string_view("\xF9\xEC", 2));
        salva(testata, {riga(1, "IPA", 1, 1, 22)});
        EXPECT_FALSE(testoPdf(FILE_TEMP(caso.nome)).isEmpty());
    }
}

TEST_F(StampaDocumento, ADeferredInvoiceGroupsItsLinesUnderTheirTransportDocuments)
{
    auto daBolla = [](std::int32_t numero) {
        // `numero` is captured by value because the inner function runs after `daBolla` has
        // returned.
        return [numero](REC_DETTAGLIO& r) {
            r.NUMERO_DOC_ORIGINE = numero;
            r.TIPO_DOC_ORIGINE = 1;
            r.DATA_DOC_ORIGINE = giorno(2024, 2, 28);
        };
    };
    salva(fattura(1, 2, 2), {riga(1, "IPA", 1, 1, 22, daBolla(5)), riga(2, "APA", 1, 1, 22, daBolla(5)),
                             riga(3, "ALE", 1, 1, 22, daBolla(6))});
    const QStringList stampati = testi(registra().pages.front());
    EXPECT_EQ(stampati.filter("Bolla XAB n. 5 del 28/02/2024").size(), 1);
    EXPECT_EQ(stampati.filter("Bolla XAB n. 6 del 28/02/2024").size(), 1);
}

TEST_F(StampaDocumento, WithoutALogoAndWithASixthExemptionTheFileIsWrittenWithItsWholeTotal)
{
    std::vector<REC_DETTAGLIO> righe;
    // Six lines of 10,00, each with its own exemption code, one more than the summary has rows
    // for.
    for (int i = 1; i <= 6; ++i)
        righe.push_back(riga(i, QStringLiteral("E%1").arg(i), 1, 10, 0, [i](REC_DETTAGLIO& r) { r.CODICE_IVA = QStringLiteral("N%1").arg(i); }));
    righe.push_back(riga(7, "IPA", 10, 10, 22));
    QString pdf;
    // First no logo file at all, then one that cannot be decoded as a bitmap. Both must print the
    // same page, without an image.
    for (const QByteArray& logo : {QByteArray(), QByteArray("not a bitmap")}) {
        SCOPED_TRACE(logo.constData());
        if (!logo.isEmpty())
            writeBytesFile(PERCORSO_LOGO(), logo);
        salva(fattura(), righe);
        pdf = cartella.file(QStringLiteral("2024/PDF/FATT_IMM_12-BAR_ROSSI.PDF"));
        // The second pass would otherwise find the PDF of the first already in the snapshot taken
        // below.
        files::removeFile(pdf);
        // Taken after `salva`, so that the comparison shows only what the run itself writes.
        const auto prima = dataFiles(cartella.path());
        EXPECT_FALSE(testoPdf(pdfDellaFattura()).isEmpty());
        auto dopo = dataFiles(cartella.path());
        EXPECT_EQ(dopo.erase(pdf), 1u);
        // A file is listed when its name is new or its bytes differ from those before the run.
        QStringList nuovi;
        for (const auto& [nome, byte] : dopo)
            if (!prima.contains(nome) || prima.at(nome) != byte)
                nuovi << nome;
        EXPECT_TRUE(nuovi.isEmpty()) << "a run writes nothing but its file and the work files: "
                                     << nuovi.join(' ').toStdString();

        const auto pagina = registra().pages.front();
        EXPECT_TRUE(pagina.images().isEmpty());
        // 60,00 exempt over six codes (five summary rows and the sixth code's
        // "Altre esenzioni", adding up to the exempt total), 100,00 taxable, 22,00 VAT.
        const double riga = riga8();
        // From here to the end of the loop body this local hides the function `riga`, so no more
        // lines can be built with it below.
        const report::TextItem* esente = pagina.findText("60,00");
        ASSERT_NE(esente, nullptr);
        EXPECT_NE(pagina.findText("182,00"), nullptr);
        // The article table prints 10,00 as well; only texts below row 69 belong to the VAT
        // summary.
        int righeEsenzioni = 0;
        for (const auto& t : pagina.texts())
            righeEsenzioni += t.text == QLatin1String("10,00") && t.pos.y() > 69 * riga;
        EXPECT_EQ(righeEsenzioni, 6);
        const report::TextItem* altre = pagina.findText("Altre esenzioni");
        ASSERT_NE(altre, nullptr);
        EXPECT_NEAR(altre->pos.y(), (69.3 + 6) * riga, 0.01);
        // The company name stands one row below a logo of height 0.
        const report::TextItem* ditta = pagina.findText("BIRRIFICIO TORVENAL");
        ASSERT_NE(ditta, nullptr);
        EXPECT_NEAR(ditta->pos.y(), 4 * report::FontMetrics({QStringLiteral("Times New Roman"), 10, true}).lineHeight(), 0.01);
    }
}

TEST_F(StampaDocumento, TheFrameShowsTheCompanyThePartiesAndTheTransport)
{
    // Fills each optional company field. In PERPDC the register number takes the first 22
    // characters, and the "S" after them is what prints "Socio Unico".
    auto sedeCompleta = [](REC_SEDE& s) {
        s.TELEFO = "0123 456";
        s.FAXNUM = "789";
        s.WEBIND = "www.torvenal.it";
        s.E_MAIL = "info@torvenal.it";
        s.PERPDC = QStringLiteral("TO-123456").leftJustified(22) + "S";
        s.SCONTB = 10000;
        s.CODFIS = "01234567890";
        s.LIBER1 = "Via Luppolo 2";
        s.LIBER2 = "Magazzino nord";
    };
    struct Caso {
        const char* nome;
        std::int32_t layout;
        std::int32_t tipo;
        std::function<void(REC_SEDE&, REC_DATI_DOCUMENTO&)> prepara;
        QStringList presenti; // whole texts between "|"
        QStringList assenti;
    };
    // An account in the document replaces the IBAN of the company: the first case expects
    // "IT00DOC" and excludes the other, the second sets none and gets the company's. Bars on both
    // sides demand a whole text; a string without them may be part of a longer one.
    const Caso casi[] = {
        {"logo on the left, every company line", 0, 3,
         [&](REC_SEDE& s, REC_DATI_DOCUMENTO& g) { sedeCompleta(s); g.CONTO_CORRENTE = "IT00DOC"; },
         {"|Tel./Cell.0123 456  Fax 789|", "|www.torvenal.it|", "|REA TO-123456 Cap.Soc. € 10.000,00 Socio Unico|",
          "|P.IVA  IT01234567890 Cod.Fisc.01234567890|", "|IBAN: IT00DOC|", "|Sede op. Via Luppolo 2|",
          "|Magazzino nord|", "|P.IVA IT09876543210|"},
         {"Cliente", "IT60X0542811101000000123456"}},
        {"logo across the page, the company's IBAN", 1, 3, [&](REC_SEDE& s, REC_DATI_DOCUMENTO&) { sedeCompleta(s); },
         {"|Cliente|", "IBAN: IT60X0542811101000000123456", "Socio Unico",
          "|P.IVA IT09876543210 |"},
         {"Destinatario"}},
        {"accompanying invoice with its transport", 0, 5,
         [](REC_SEDE&, REC_DATI_DOCUMENTO& g) {
             g.DATA_RITIRO = giorno(2024, 3, 2);
             // The time is a fraction of a day: 10.5 / 24 = 0.4375, printed as 10:30.
             g.ORA_RITIRO = 10.5 / 24;
             g.NUMERO_COLLI = 3;
             g.PESO_LORDO = 12.5;
             g.TRASPORTO_A_MEZZO = "VETTORE";
             g.PORTO = "FRANCO";
             g.VETTORE = "CORRIERE ROSSI";
             g.DESTINAZIONE[0] = "MAGAZZINO BAR";
         },
         {"|02/03/2024 -- 10:30|", "|3|", "|12,5|", "|VETTORE - PORTO FRANCO|", "|CORRIERE ROSSI|", "|Firma vettore|",
          "|Destinatario:|", "|MAGAZZINO BAR|", "|Fattura accompagnatoria n° 4  --  DATA 01/03/2024|"},
         {}},
        {"a pick-up of long ago is not printed", 0, 5,
         [](REC_SEDE&, REC_DATI_DOCUMENTO& g) { g.DATA_RITIRO = giorno(2006, 1, 1); },
         {"|Aspetto esteriore dei beni|"}, {"01/01/2006"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        REC_SEDE ditta = sede(1, "BIRRIFICIO TORVENAL", [](REC_SEDE& s) {
            s.PARIVA = "01234567890";
            s.COIBAN = "IT60X0542811101000000123456";
        });
        REC_DATI_DOCUMENTO dati = datiDocumento([](REC_DATI_DOCUMENTO& g) { g.NAZIONE = "IT"; });
        // Works on records that already hold their defaults, and before they are written, so a
        // case can override the company as well as the document.
        caso.prepara(ditta, dati);
        files::writeRecords(PERCORSO_INTESTAZIONE(), std::vector<REC_SEDE>{ditta});
        // INTERI[1] selects the layout of the logo. This record has no suffixes, which is why the
        // expected title reads "n° 4" with nothing after it.
        files::writeRecords(joinPath(CARTELLA_DATI_GEN, QStringLiteral("IMPFATTURE.DAT")),
                            std::vector<REC_TABELLA>{tabella(1, "", {}, {}, {}, [&](REC_TABELLA& t) { t.INTERI[1] = caso.layout; })});
        salva(fattura(caso.tipo, 4, 4), {riga(1, "IPA", 1, 1, 22)}, dati);
        // The bars at both ends let the first and the last text be matched as whole texts too.
        const QString testo = QLatin1Char('|') + testi(registra().pages.front()).join(QLatin1Char('|')) + QLatin1Char('|');
        for (const QString& atteso : caso.presenti)
            EXPECT_TRUE(testo.contains(atteso)) << atteso.toStdString() << "\n" << testo.toStdString();
        for (const QString& escluso : caso.assenti)
            EXPECT_FALSE(testo.contains(escluso)) << escluso.toStdString();
    }
}

TEST_F(StampaDocumento, TheLogoKeepsItsProportionsAndTheCompanyLinesStandBelowIt)
{
    // An image four times as wide as it is high: at a width of 20 "O" its height must be 5 "O".
    writeBytesFile(PERCORSO_LOGO(), *ui::encodeBitmap(QImage(400, 100, QImage::Format_RGB32)));
    salva(fattura(), {riga(1, "IPA", 1, 1, 22)});
    const auto pagina = registra().pages.front();
    ASSERT_EQ(pagina.images().size(), 1);
    const double o = report::FontMetrics({QStringLiteral("Times New Roman"), 10}).width("O");
    const double rT = report::FontMetrics({QStringLiteral("Times New Roman"), 10, true}).lineHeight();
    const QRectF logo = pagina.images().front().rect;
    EXPECT_NEAR(logo.width(), 20 * o, 0.01);
    EXPECT_NEAR(logo.height(), 5 * o, 0.01);
    EXPECT_NEAR(logo.top(), 3 * rT, 0.01);
    // The logo starts 3 rows down and is 5 "O" high, and the company name stands one row below it:
    // 4 rows plus 5 "O". With no logo the same rule gives the 4 rows expected in the test above.
    EXPECT_NEAR(pagina.findText("BIRRIFICIO TORVENAL")->pos.y(), 4 * rT + 5 * o, 0.01);
}

TEST_F(StampaDocumento, LongNotesShrinkIntoTwoLines)
{
    // Six repetitions of 44 characters make 264; the cut at 240 falls inside a word of the last
    // one, so a note that does not end neatly is covered too.
    const QString note = QStringLiteral("CONSEGNARE AL MATTINO, CITOFONARE AL RETRO. ").repeated(6).left(240);
    salva(fattura(), {riga(1, "IPA", 1, 1, 22)}, datiDocumento([&](REC_DATI_DOCUMENTO& g) { g.NOTE = note; }));
    const auto pagina = registra().pages.front();
    QStringList righe;
    double corpo = 0;
    for (const auto& t : pagina.texts()) {
        // The printed lines of the note are recognised by this word, which the text repeats often
        // enough to appear in each of them.
        if (t.text.contains(QLatin1String("CITOFONARE"))) {
            righe << t.text;
            corpo = t.font.pointSize;
        }
    }
    EXPECT_LE(righe.size(), 2) << righe.join("\n").toStdString();
    EXPECT_LT(corpo, 8) << righe.join("\n").toStdString();
    EXPECT_GE(corpo, 5);
    // The pieces joined again must equal the whole note: the smaller type has to make it fit
    // without cutting anything.
    EXPECT_EQ(righe.join(' ').simplified(), note.simplified());
}

TEST_F(StampaDocumento, ALongWordAndAnUnknownExemptionPrintWhole)
{
    const QString parola(250, QLatin1Char('W'));
    salva(fattura(), {riga(1, "LUNGA", 1, 1, 22, [&](REC_DETTAGLIO& r) { r.DESCRIZIONE = parola; }),
                      riga(2, "ESENTE", 1, 4, 0, [](REC_DETTAGLIO& r) { r.CODICE_IVA = "N9"; })});
    const auto stampa = registra();
    QString descrizione;
    for (const auto& t : stampa.pages.front().texts()) {
        // Accepts only texts with a W and no blank, which leaves the pieces of the long word.
        if (t.text.contains(QLatin1Char('W')) && !t.text.contains(QLatin1Char(' '))) {
            descrizione += t.text;
            EXPECT_EQ(t.font.pointSize, 4) << "a word wider than the box prints whole at the smallest size";
        }
    }
    EXPECT_EQ(descrizione, parola) << "the word on one line, uncut";
    const QStringList stampati = testi(stampa.pages.front());
    // "N9" is not in the table written by SetUp, so there is no description to print after the
    // "(E)-" mark.
    EXPECT_TRUE(stampati.filter("(E)-").isEmpty());
    EXPECT_TRUE(stampati.contains("4,00")) << "the exemption takes its slot with a blank description";
}

TEST_F(StampaDocumento, AConfirmedDocumentPrintsItsFileThenOpensThePreview)
{
    salva(fattura(), righeFattura());
    DialogScript forms;
    int anteprime = 0;
    // Closes the one preview expected and counts it, so the counter tells which of the two clicks
    // opened it.
    closePreviews(forms, 1, &anteprime);
    MODO_STAMPA = QLatin1Char('R');
    BSTAMPAClick();
    EXPECT_EQ(anteprime, 0);
    EXPECT_TRUE(files::fileExists(pdfDellaFattura()));
    // The mode is not set again: the first click has put it back to blank, and in that state the
    // same button opens the preview.
    BSTAMPAClick();
    EXPECT_EQ(anteprime, 1);
}

TEST_F(StampaDocumento, AYearWithoutFoldersIsToldAndNothingWritten)
{
    REC_DOCUMENTO testata = fattura();
    // ID 0 marks an unsaved document. `salva` is avoided because it would create the folders of
    // the year, which must be absent here.
    testata.ID = 0;
    testata.DATA = giorno(1999, 3, 1);
    files::writeRecords(FILE_TEMP("DETTAGLI.DAT"), std::vector<REC_DETTAGLIO>{riga(1, "IPA", 1, 1, 22)});
    consegna({testata});
    // Taken once the input files are in place, so that any difference afterwards comes from the
    // run.
    const auto prima = folderSnapshot(cartella.path());
    MessageScript messaggi;
    messaggi.answer(ui::Button::Ok);
    MODO_STAMPA = QLatin1Char('R');
    BSTAMPAClick();
    // Must stop the test when there is no message, since the next check reads the first one.
    ASSERT_EQ(messaggi.texts().size(), 1);
    EXPECT_TRUE(messaggi.texts().front().contains(QLatin1String("1999"))) << messaggi.texts().front().toStdString();
    EXPECT_EQ(folderSnapshot(cartella.path()), prima);
    EXPECT_EQ(MODO_STAMPA, QLatin1Char(' '));
}

TEST_F(StampaDocumento, ADamagedLinesFileStopsTheRunBeforeAnyPdf)
{
    salva(fattura(), righeFattura());
    IMPOSTA_ANNO(PRIMO_MARZO);
    const QString linee = joinPath(CARTELLA_ANNO, "FATTURE_IMM/12.DTT");
    // Overwrites the lines that `salva` stored with filler bytes; the header and the general data
    // stay valid, so the error has to name this file.
    writeBytesFile(linee, QByteArray(100, 'x'));
    MODO_STAMPA = QLatin1Char('R');
    try {
        BSTAMPAClick();
        ADD_FAILURE() << "the run went on";
    } catch (const files::FileError& e) {
        EXPECT_TRUE(e.path().endsWith("12.DTT")) << e.path().toStdString();
    }
    EXPECT_FALSE(files::fileExists(pdfDellaFattura()));
    // The mode must go back to blank even when the run ends with an exception, or the next click
    // would print to PDF again.
    EXPECT_EQ(MODO_STAMPA, QLatin1Char(' '));
}

} // namespace

// Without its header file the run has nothing to print: a failed read, named,
// told as a read and not as a failed write.
TEST_F(StampaDocumento, AMissingHeaderFileIsAFailedReadNamed)
{
    // SetUp writes no header file either; the removal states the condition the test depends on.
    files::removeFile(FILE_TEMP("DOCUMENTO_TRASPORTO.DAT"));
    try {
        BSTAMPAClick();
        ADD_FAILURE() << "the run went on";
    } catch (const files::FileError& e) {
        EXPECT_TRUE(e.path().endsWith("DOCUMENTO_TRASPORTO.DAT")) << e.path().toStdString();
        // The same exception type serves reads and writes, so the kind of failure is checked apart
        // from the path.
        EXPECT_TRUE(e.isRead());
    }
}
