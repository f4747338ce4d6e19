// The import of the online shop's orders through its routines: the pre-pass of
// the file, its lines and fields, the items of an order, the lots, and whole runs
// over tests/fixtures/importa_ordini.csv (a heading line, a note on two lines,
// five orders) against the records of importa_ordini.txt.

#include "transport/UKIT_IMPORTA_ORDINI.h"

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_CARTELLE.h"
#include "core/UGLOBALI_DITTE.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/URECORD.h"
#include "platform/files/DayCount.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "tests/support/RecordText.h"
#include "tests/support/Records.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>

#include <string>
#include <vector>

using files::joinPath;

namespace test_importa {

// A line of the order file: fields 1 to 38 as given (the rest empty), 38 separators.
std::string rigaFile(std::vector<std::pair<int, std::string>> campi)
{
    // Slot 0 stays unused so that a field's number is its index. A number above 38 would write
    // past the end.
    std::vector<std::string> f(39);
    // A number given twice keeps its later value, and one not given leaves its field empty.
    for (auto& [n, valore] : campi)
        f[static_cast<std::size_t>(n)] = valore;
    std::string riga;
    // The last field gets its separator too, so a line has 38 separators and not 37.
    for (int n = 1; n <= 38; ++n)
        riga += f[static_cast<std::size_t>(n)] + ';';
    return riga;
}

// The size is passed along with the bytes, so the text is the whole file, line endings included,
// as the import would receive it.
std::string fileFixture()
{
    const QByteArray b = readBytes(fixturePath(QStringLiteral("importa_ordini.csv")));
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// The register sits in the folder of the orders' year, and the path is built from CARTELLA_BASE at
// each call.
QString registroOrdini()
{
    return joinPath(joinPath(joinPath(CARTELLA_BASE, QStringLiteral("2025")), QStringLiteral("ORDINI")),
                    QStringLiteral("REGISTRO.DAT"));
}

// The register is searched by order number, but the file of lines beside it is named by the
// record's ID, so the number alone cannot lead to it. An order that is not registered gives an
// empty list, the same as an order without lines.
std::vector<REC_DETTAGLIO> righeOrdine(std::int32_t numero)
{
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registroOrdini())) {
        if (d.NUMERO == numero)
            return files::readRecords<REC_DETTAGLIO>(
                joinPath(QFileInfo(registroOrdini()).path(), QStringLiteral("%1.DTT").arg(d.ID)));
    }
    return {};
}

// What the tests compare of an order's line. The defaulted equality is exact on the doubles, so an
// expected price has to be written just as it is stored, as with -6.90164.
struct Riga {
    std::string codice;
    std::string lotto;
    double quantita;
    double prezzo;
    bool operator==(const Riga&) const = default;
};

// The padding of the fixed-width texts is trimmed here, so a comparison through this function does
// not see it. The order of the lines is kept and counts in the comparison.
std::vector<Riga> riassunto(const std::vector<REC_DETTAGLIO>& righe)
{
    std::vector<Riga> out;
    for (const REC_DETTAGLIO& r : righe)
        out.push_back({std::string(r.CODICE.trimmedBytes()), std::string(r.LOTTO.trimmedBytes()), r.QUANTITA,
                       r.PREZZO});
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Riga;
// without it a failure would print raw bytes. A stream shows six significant digits by default, so
// two prices that differ beyond them look alike in the message.
void PrintTo(const Riga& r, std::ostream* os)
{
    *os << r.codice << " " << r.lotto << " " << r.quantita << " @" << r.prezzo;
}

// The quantity of one lot in one warehouse. A lot with no record gives -1, which tells it apart
// from a lot whose record is still there with nothing left, as A1 of AMBRATA-75 is after the
// fixture run.
double quantitaLotto(std::int32_t deposito, const char* codice, const char* lotto)
{
    for (const REC_ARTICOLO& a : files::readRecords<REC_ARTICOLO>(FILE_GIACENZE(deposito))) {
        if (a.CODICE.trimmedBytes() == codice && a.LOTTO.trimmedBytes() == lotto)
            return a.QUANTITA;
    }
    return -1;
}

// A run of March 2025 over the prepared text.
QStringList importa(const std::string& file)
{
    // The two days are the first and the last of the period; an order dated after it is skipped
    // without a line in the result.
    dati::ImportazioneOrdini importazione(giorno(2025, 3, 1), giorno(2025, 3, 31));
    // An EXPECT and not an ASSERT, because the ASSERT macros return with no value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(importazione.listinoTrovato());
    // The pre-pass has to come first: the import takes its lines from the text as it is given, and
    // a note still holding its line feed would split one order line in two.
    importazione.importa(dati::PREPARA_FILE_ORDINI(file));
    return importazione.risultato();
}

// GoogleTest builds a new fixture object for each test, so no test sees the orders, customers or
// stock another one wrote.
class Importa : public ::testing::Test {
protected:
    void SetUp() override { writeRecordFiles(fixturePath(QStringLiteral("importa_ordini.txt")), CARTELLA_BASE); }

    // A member is constructed before SetUp runs, so the folder is there when the records are
    // written into it.
    TempFolder dati;
};

} // namespace test_importa

using namespace test_importa;

// ---- the file ----

TEST(ImportaFile, ThePrePassJoinsTheNoteAndCutsItButLeavesTheRestAlone)
{
    // 198 letters and not 199, because the separator that opens the note counts as the first of
    // the 199. In the case below, the ABC that follows is therefore what gets cut.
    const std::string nota199(198, 'n');
    // The limit is counted on the text before the line feeds are taken out. With 150 a, a line
    // feed and 100 b, the separator, the a and the line feed make 152, which leaves room for 47 b;
    // the line feed then goes and 197 letters remain.
    const struct {
        const char* caso;
        std::string file;
        std::string preparato;
    } casi[] = {
        {"a line feed in the note goes, its carriage return stays", "1;;;d;riga\r\nseguito;x\r\n",
         "1;;;d;riga\rseguito;x\r\n"},
        {"line feeds outside the note stay", "1;;;d;nota;x\n2;", "1;;;d;nota;x\n2;"},
        {"the note keeps 199 characters, its separator the first", "1;;;d;" + nota199 + "ABC;x",
         "1;;;d;" + nota199 + ";x"},
        {"line feeds count among the 199", "1;;;d;\n" + nota199 + ";x", "1;;;d;" + nota199.substr(1) + ";x"},
        {"the count starts again after the 38th separator",
         std::string(38, ';') + "1;;;d;a\nb;" + std::string(33, ';') + "\n2;;;d;c\nd;",
         std::string(38, ';') + "1;;;d;ab;" + std::string(33, ';') + "\n2;;;d;cd;"},
        {"a note over three lines", "1;;;d;a\nb\nc" + std::string(34, ';'), "1;;;d;abc" + std::string(34, ';')},
        {"a long note over two lines keeps its first 199, the line feed among them",
         "1;;;d;" + std::string(150, 'a') + "\n" + std::string(100, 'b') + std::string(34, ';'),
         "1;;;d;" + std::string(150, 'a') + std::string(47, 'b') + std::string(34, ';')},
        {"a line cut in its note leaves the next order's note alone",
         "1;;;d;tagliata\n2;;;d;a\nb" + std::string(34, ';'), "1;;;d;tagliata\n2;;;d;ab" + std::string(34, ';')},
        {"nor does a line a column short",
         "1" + std::string(37, ';') + "\n2;;;d;a\nb" + std::string(34, ';'),
         "1" + std::string(37, ';') + "\n2;;;d;ab" + std::string(34, ';')},
        {"nor one a separator too many",
         "1" + std::string(39, ';') + "\n2;;;d;a\nb" + std::string(34, ';'),
         "1" + std::string(39, ';') + "\n2;;;d;ab" + std::string(34, ';')},
    };
    // The last three cases put a broken line before a good one. A bare count of 38 separators
    // would go wrong there: after a line with 37, the first separator of order 2 would pass for
    // the 38th, and the note would be looked for one column off. The line feed between the two
    // orders must stay as well, or they would become one line.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(dati::PREPARA_FILE_ORDINI(c.file), c.preparato);
    }
}

// The pre-pass takes only the line feed out of a note and leaves the carriage return, so it is
// this step that removes what is left of the break.
TEST(ImportaFile, LinesEndAtALineFeedAndOtherCarriageReturnsAreLeftOut)
{
    // The carriage return inside "c\rd" goes without ending the line, an empty line between two
    // others is kept, and the last line counts even without a line feed.
    EXPECT_EQ(dati::RIGHE_FILE_ORDINI("a\r\nb\nc\rd\r\n\ne"),
              (std::vector<std::string>{"a", "b", "cd", "", "e"}));
    // An empty text gives no line at all, not one empty line.
    EXPECT_TRUE(dati::RIGHE_FILE_ORDINI("").empty());
}

TEST(ImportaFile, AHeadingLineIsSkippedAndTheFieldsGoWhereTheyBelong)
{
    // A heading and an empty line give no order, and the import passes over them in silence. A
    // first field such as 301A is another matter: the import refuses that order with a message.
    EXPECT_FALSE(dati::LEGGI_RIGA_ORDINE("Numero ordine;Data;"));
    EXPECT_FALSE(dati::LEGGI_RIGA_ORDINE(""));

    const auto r = dati::LEGGI_RIGA_ORDINE(rigaFile({{1, "77"},
                                                     {4, "03/02/2025 18:00"},
                                                     {5, " consegna al mattino "},
                                                     {6, "rssmra80a01h501u"},
                                                     {8, "Mario"},
                                                     {9, "Rossi"},
                                                     {13, "to"},
                                                     {17, "333 1234567"},
                                                     {18, "Bianchi"},
                                                     {19, "Anna"},
                                                     {20, "Via Po 3"},
                                                     {21, "Torino"},
                                                     {22, "to"},
                                                     {23, "10100"},
                                                     {25, "paypal"},
                                                     {28, "6,10"},
                                                     {30, "-1.234,567"},
                                                     {32, "bionda-33"},
                                                     {33, "2"},
                                                     {35, "3,5"},
                                                     {36, "2,5"},
                                                     {37, "PROMO"}}));
    // The checks below look into the result, so an empty one has to stop the test here.
    ASSERT_TRUE(r);
    const REC_DOCUMENTO& d = r->documento;
    const REC_DATI_DOCUMENTO& g = r->datiDocumento;
    // The type and the two warehouses come from no field of the line; the reader sets them for
    // each order. Goods leave warehouse 0 and are set aside in 30000.
    EXPECT_EQ(d.TIPO, 17);
    EXPECT_EQ(d.MAGAZZINO_SCARICO, 0);
    EXPECT_EQ(d.MAGAZZINO_CARICO, 30000);
    EXPECT_EQ(d.NUMERO, 77);
    // The date is read day first, so 03/02 is the third of February, and the time after it is left
    // out.
    EXPECT_EQ(d.DATA, giorno(2025, 2, 3));
    EXPECT_EQ(g.NOTE.text().trimmed(), QStringLiteral("consegna al mattino"));
    EXPECT_EQ(d.CODICE_FISCALE.text(), QStringLiteral("RSSMRA80A01H501U"));
    // With field 10 empty the name is made of field 9 and then field 8.
    EXPECT_EQ(d.RAGIONE_SOCIALE.text().trimmed(), QStringLiteral("Rossi Mario")) << "no company name";
    EXPECT_EQ(g.PROVINCIA.text(), QStringLiteral("TO"));
    // Nothing in the line names a country, so IT is filled in for the address, the VAT number and
    // the delivery.
    EXPECT_EQ(g.NAZIONE.text(), QStringLiteral("IT"));
    EXPECT_EQ(d.PAESE_IVA.text(), QStringLiteral("IT"));
    EXPECT_EQ(g.RESA_NAZIONE.text(), QStringLiteral("IT"));
    // The delivery name is field 19 followed by field 18, so here the given name comes first,
    // unlike in the customer's name above.
    EXPECT_EQ(g.DESTINAZIONE[0].text().trimmed(), QStringLiteral("Anna Bianchi"));
    EXPECT_EQ(g.DESTINAZIONE[1].text().trimmed(), QStringLiteral("Via Po 3"));
    // One line of the address joins three fields in an order of its own: 23, then 21, then 22 in
    // capitals.
    EXPECT_EQ(g.DESTINAZIONE[2].text().trimmed(), QStringLiteral("10100 Torino TO"));
    EXPECT_EQ(g.DESTINAZIONE[3].text().trimmed(), QStringLiteral("TEL. 333 1234567"));
    EXPECT_EQ(g.DESTINAZIONE[4].text().trimmed(), QString());
    // The telephone number goes to two places: into the delivery address behind "TEL.", and here,
    // where it is only held for the customer. The run empties this field before it saves the
    // order.
    EXPECT_EQ(g.TRASPORTO_A_MEZZO.text().trimmed(), QStringLiteral("333 1234567"));
    EXPECT_EQ(g.NOTE_PAGAMENTO.text().trimmed(), QStringLiteral("PAYPAL"));
    EXPECT_EQ(g.SCONTO_A, 6.1);
    // The reader drops the thousands point and rounds to two decimals, so -1.234,567 becomes
    // -1234.57.
    EXPECT_EQ(g.RISERVATO_1832, -1234.57);
    // The coupon code travels in this field from the line to the step that writes the coupon's
    // line, and is not saved with the order.
    EXPECT_EQ(g.ASPETTO_BENI.text().trimmed(), QStringLiteral("PROMO"));
    EXPECT_EQ(r->articolo.CODICE.text().trimmed(), QStringLiteral("BIONDA-33"));
    // Field 33, the position of the line within its order, is carried in DEPOSITO_ORIGINE.
    EXPECT_EQ(r->articolo.DEPOSITO_ORIGINE, 2);
    EXPECT_EQ(r->articolo.QUANTITA, 3.5);
    EXPECT_EQ(r->articolo.PREZZO, 2.5);

    // A date that does not exist does not make the reading fail: it gives day 0, and a whole run
    // then refuses the order with "data non valida".
    const auto senzaData = dati::LEGGI_RIGA_ORDINE("5;;;31/02/2025;");
    ASSERT_TRUE(senzaData) << "missing trailing fields read empty";
    EXPECT_EQ(senzaData->documento.DATA, 0);
}

TEST(ImportaFile, AnItemOfACodeAlreadyOrderedIsSummedAndTakesTheLaterPrice)
{
    // The quantities add up, 12 and 3 making 15, while the price is replaced and not averaged: 2.5
    // takes the place of 20. The code keeps the place where it first appeared, so A stays before
    // B.
    std::vector<REC_DETTAGLIO> articoli;
    const auto articolo = [](const char* codice, double quantita, double prezzo) {
        return con(dettaglio(0, codice, quantita), [&](REC_DETTAGLIO& d) { d.PREZZO = prezzo; });
    };
    dati::AGGIUNGI_ARTICOLO(articoli, articolo("A", 12, 20));
    dati::AGGIUNGI_ARTICOLO(articoli, articolo("B", 12, 20));
    dati::AGGIUNGI_ARTICOLO(articoli, articolo("A", 3, 2.5));
    ASSERT_EQ(articoli.size(), 2u);
    EXPECT_EQ(articoli[0].CODICE.trimmedBytes(), "A");
    EXPECT_EQ(articoli[0].QUANTITA, 15);
    EXPECT_EQ(articoli[0].PREZZO, 2.5);
    EXPECT_EQ(articoli[1].CODICE.trimmedBytes(), "B");
}

TEST(ImportaFile, AQuantityTakesTheLotsInTheirOrder)
{
    // For each case: what the lots hold, the quantity asked, what each lot gives, what each keeps
    // and what could not be served.
    const struct {
        const char* caso;
        std::vector<double> lotti;
        double quantita;
        std::vector<double> prese;
        std::vector<double> restano;
        double resto;
    } casi[] = {
        {"the first lot, then the rest from the second", {4, 8}, 10, {4, 6}, {0, 2}, 0},
        {"not enough", {7}, 10, {7}, {0}, 3},
        {"a lot short of less than 0.001 gives it all", {9.9995, 5}, 10, {10}, {0, 5}, 0},
        {"an empty lot is passed by", {0.00005, 3}, 2, {2}, {0.00005, 1}, 0},
        {"three decimals", {1.23456, 5}, 2, {1.235, 0.765}, {0, 4.235}, 0},
    };
    // With lots of 1.23456 and 5 and 2 asked, the first gives its quantity rounded to 1.235, and
    // the second gives the missing 0.765 and keeps 4.235. With 9.9995 against 10 only 0.0005 is
    // short, so the first lot counts as giving all 10 and the second is not touched.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        std::vector<dati::LottoInVendita> lotti;
        std::vector<std::size_t> delCodice;
        for (double q : c.lotti) {
            // The index is taken before the lot is added, so it is the place the lot is about to
            // get. The assignment works through these indexes, and its parts name their lot by
            // them too.
            delCodice.push_back(lotti.size());
            lotti.push_back({q, 0, 5, 0, {}});
        }
        // The call lowers the quantities in `lotti` itself, which is why the lots are checked
        // again after it.
        const dati::Assegnazione a = dati::ASSEGNA_LOTTI(lotti, delCodice, c.quantita);
        std::vector<double> prese;
        for (const auto& p : a.parti) {
            prese.push_back(p.quantita);
            // what a refused order gives back to the lot
            EXPECT_EQ(p.prima, c.lotti[p.lotto]) << p.lotto;
        }
        // A wrong number of parts is reported here without stopping the test, so the loop below
        // goes only as far as the shorter of the two lists.
        EXPECT_EQ(prese.size(), c.prese.size());
        for (std::size_t i = 0; i < std::min(prese.size(), c.prese.size()); ++i)
            EXPECT_NEAR(prese[i], std::round(c.prese[i] * 1000) / 1000, 1e-9) << i;
        // The tolerance is a little over a thousandth because a lot can give slightly more than it
        // holds: 10 out of 9.9995, or 1.235 out of 1.23456.
        for (std::size_t i = 0; i < lotti.size(); ++i)
            EXPECT_NEAR(lotti[i].quantita, c.restano[i], 0.0011) << i;
        EXPECT_NEAR(a.resto, c.resto, 1e-6);
    }
}

// ---- a run ----

TEST_F(Importa, TheFixtureFileRegistersThreeOrdersAndSaysWhatItDid)
{
    // The missing value includes VAT at 22%. Order 103 asks for 10 SCURA-75 at 1,00 and the lot
    // has 7, so 3 x 1,00 x 1,22 = 3,66 is missing. An incomplete order is still registered and
    // counted, a rejected one is not, and the order outside the period gets no message.
    EXPECT_EQ(importa(fileFixture()),
              QStringList({QStringLiteral("NUOVO CLIENTE ord. 102 ENOTECA NUOVA SRL"),
                           QStringLiteral("INCOMPLETO ord. 103 prodotto SCURA-75 NON DISPONIBILE ROSSI MARIO - "
                                          "valore mancante 3,66"),
                           QStringLiteral("INCOMPLETO ord. 103 codice prodotto ZZZ NON TROVATO ROSSI MARIO - "
                                          "valore mancante 1,22"),
                           QStringLiteral("SCARTATO ord. 104 partita IVA errata DITTA ERRATA SAS"),
                           QStringLiteral("TOTALE ORDINI REGISTRATI: 3")}));

    // The extra lines are stored without VAT. The allowance of order 102 is 2,44 / 1,22 = 2. For
    // the coupon of order 103, 13,42 less 5,00 leaves 8,42, and 8,42 / 1,22 gives 6.90164 to five
    // decimals.
    const auto registro = files::readRecords<REC_DOCUMENTO>(registroOrdini());
    ASSERT_EQ(registro.size(), 3u) << "the order after the end date is skipped";

    // The pack of 2 x (6 + 6) and 3 more blonde: one line a code, at the prices of the list.
    EXPECT_EQ(riassunto(righeOrdine(101)), (std::vector<Riga>{{"BIONDA-33", "B1", 15, 2},
                                                              {"ROSSA-33", "R1", 12, 1.5},
                                                              {"+TR101", "", 1, 5}}));
    // 10 against lots of 4 and 8; an allowance of 2,44 with VAT.
    EXPECT_EQ(riassunto(righeOrdine(102)), (std::vector<Riga>{{"AMBRATA-75", "A1", 4, 3},
                                                              {"AMBRATA-75", "A2", 6, 3},
                                                              {"+AB", "", 1, -2}}));
    // 10 against 7 and an unknown article: the coupon takes off what the 5,00
    // of the order leave of the 13,42 it held, the goods missing counted.
    EXPECT_EQ(riassunto(righeOrdine(103)), (std::vector<Riga>{{"SCURA-75", "S1", 7, 1},
                                                              {"+SC103", "", 1, -6.90164}}));

    for (const REC_DOCUMENTO& d : registro) {
        SCOPED_TRACE(d.NUMERO);
        EXPECT_EQ(d.TIPO, 17);
        EXPECT_EQ(d.MAGAZZINO_CARICO, 30000);
        // The general data of an order are one record in a file named by the register's ID, like
        // the file of its lines.
        const auto generali = files::readRecords<REC_DATI_DOCUMENTO>(
            joinPath(QFileInfo(registroOrdini()).path(), QStringLiteral("%1.DGD").arg(d.ID)));
        ASSERT_EQ(generali.size(), 1u);
        const REC_DATI_DOCUMENTO& g = generali[0];
        // what was held for the customer and the extra lines is not saved
        EXPECT_EQ(g.RIFERIMENTI.text().trimmed(), QString());
        EXPECT_EQ(g.TRASPORTO_A_MEZZO.text().trimmed(), QString());
        EXPECT_EQ(g.CONTO_CORRENTE.text().trimmed(), QString());
        EXPECT_EQ(g.ASPETTO_BENI.text().trimmed(), QString());
        EXPECT_EQ(g.SCONTO_A + g.SCONTO_B + g.SCONTO_E + g.RISERVATO_1832, 0);
        if (d.NUMERO == 101) {
            EXPECT_EQ(d.CODICE_DITTA, 1);
            // The name saved is that of the customer's record; the file calls the same customer
            // "Bar Centrale snc".
            EXPECT_EQ(d.RAGIONE_SOCIALE.text().trimmed(), QStringLiteral("BAR CENTRALE"));
            EXPECT_EQ(g.INDIRIZZO.text().trimmed(), QStringLiteral("PIAZZA ALFIERI")) << "the customer's seat";
            // The two lines of the note are joined with nothing between them, since the line break
            // is dropped and no space takes its place.
            EXPECT_EQ(g.NOTE.text().trimmed(), QStringLiteral("CitofonareBar Centrale"));
        }
        if (d.NUMERO == 102) {
            // The new customer gets ID 8, the number that its own files in DITTE carry.
            EXPECT_EQ(d.CODICE_DITTA, 8);
        }
        if (d.NUMERO == 103) {
            EXPECT_EQ(d.CODICE_DITTA, 2) << "found by fiscal code, neither has a VAT number";
            // The sentence about the coupon goes in front of the note the customer wrote.
            EXPECT_EQ(g.NOTE.text().trimmed(), QStringLiteral("Applicato sconto PROMO5 Lasciare al vicino"));
        }
    }

    // The goods set aside: out of the main warehouse, into 30000.
    EXPECT_EQ(quantitaLotto(0, "AMBRATA-75", "A1"), 0);
    // The lot held 8 and order 102 took 6 of it, after emptying A1.
    EXPECT_EQ(quantitaLotto(0, "AMBRATA-75", "A2"), 2);
    EXPECT_EQ(quantitaLotto(0, "BIONDA-33", "B1"), 85);
    // The goods keep their code and lot in warehouse 30000, so what left one warehouse can be
    // matched with what entered the other.
    EXPECT_EQ(quantitaLotto(30000, "AMBRATA-75", "A2"), 6);
    EXPECT_EQ(quantitaLotto(30000, "SCURA-75", "S1"), 7);
}

TEST_F(Importa, TheNewCustomerIsSavedAsTheFixtureHasIt)
{
    importa(fileFixture());
    // The expected files go into a second folder only after the import has run, and both sides are
    // then read through their own TempFolder and not through CARTELLA_BASE.
    TempFolder atteso;
    writeRecordFiles(fixturePath(QStringLiteral("importa_ordini_nuovo_cliente.txt")), atteso.path());
    for (const char* file : {"DITTE/DITTE.DAT", "DITTE/8.DTT", "DITTE/8.SOP"}) {
        SCOPED_TRACE(file);
        // Whole files are compared byte by byte, so the padding of the texts and the fields nobody
        // sets must match as well.
        EXPECT_EQ(readBytes(dati.file(QString::fromLatin1(file))), readBytes(atteso.file(QString::fromLatin1(file))));
    }
}

TEST_F(Importa, TheSameFileAgainRejectsEveryOrderAndChangesNothing)
{
    importa(fileFixture());
    const auto prima = dataFiles(dati.path());
    // The names are written as in the file, where the INCOMPLETO lines of a first run use the name
    // on the customer's record. Order 104 fails on its VAT number again, as it was never
    // registered.
    EXPECT_EQ(importa(fileFixture()),
              QStringList({QStringLiteral("SCARTATO ord. 101 numero ordine già registrato Bar Centrale snc"),
                           QStringLiteral("SCARTATO ord. 102 numero ordine già registrato ENOTECA NUOVA SRL"),
                           QStringLiteral("SCARTATO ord. 103 numero ordine già registrato Rossi Mario"),
                           QStringLiteral("SCARTATO ord. 104 partita IVA errata DITTA ERRATA SAS"),
                           QStringLiteral("TOTALE ORDINI REGISTRATI: 0")}));
    EXPECT_EQ(dataFiles(dati.path()), prima);
}

// A new customer whose fiscal code another party holds is refused with its
// order: no party, no order, and the lots it would have taken go to the next one.
TEST_F(Importa, ARefusedOrderCreatesNothingAndLeavesItsLotsToTheNext)
{
    // The two orders differ only in number and VAT number. Their total is 4 x 3 x 1,22 = 14,64,
    // and the 4 pieces are exactly what lot A1 holds, so the second order can have A1 only if the
    // first kept nothing.
    const auto ordine = [](const char* numero, const char* partitaIva) {
        return rigaFile({{1, numero},
                         {4, "10/03/2025"},
                         {6, "RSSMRA80A01H501U"},
                         {7, partitaIva},
                         {10, "MARIO ROSSI SRL"},
                         {30, "14,64"},
                         {32, "AMBRATA-75"},
                         {33, "1"},
                         {35, "4"},
                         {36, "3"}})
            + "\r\n";
    };
    const auto ditte = readBytes(PERCORSO_DITTE());
    // Order 201 has a VAT number no customer has, so it needs a new customer, and the fiscal code
    // already belongs to ROSSI MARIO. Order 202 has the same fiscal code but goes through, because
    // its VAT number finds an existing customer.
    EXPECT_EQ(importa(ordine("201", "02345678904") + ordine("202", "01234567897")),
              QStringList({QStringLiteral("SCARTATO ord. 201 codice fiscale già attribuito a: ROSSI MARIO "
                                          "MARIO ROSSI SRL"),
                           QStringLiteral("TOTALE ORDINI REGISTRATI: 1")}));
    EXPECT_EQ(readBytes(PERCORSO_DITTE()), ditte);
    // 8 is the ID a new customer would have been given, so its seat file must not exist.
    EXPECT_FALSE(files::fileExists(PERCORSO_SEDE_LEGALE(8)));
    EXPECT_EQ(riassunto(righeOrdine(202)), (std::vector<Riga>{{"AMBRATA-75", "A1", 4, 3}}));
    EXPECT_TRUE(righeOrdine(201).empty());
}

// ---- the shapes the shop's file comes in ----

namespace test_importa {

// A line of an order of March 2025 of the customer with VAT number 01234567897:
// 3 BIONDA-33 at the list's 2,00 and a total of 7,32; `cambiati` replace fields.
std::string rigaOrdine(const char* numero, const std::vector<std::pair<int, std::string>>& cambiati = {})
{
    // The total agrees with the goods: 3 x 2,00 x 1,22 = 7,32. A test that changes the quantity or
    // the price usually has to change field 30 with it.
    std::map<int, std::string> campi{{1, numero},     {4, "10/03/2025 09:30"}, {7, "01234567897"},
                                     {10, "Bar Centrale snc"}, {30, "7,32"}, {32, "BIONDA-33"},
                                     {33, "1"},        {35, "3"},        {36, "2,00"}};
    // Replacements are applied in order, so the last one for a field wins. An empty text empties
    // the field.
    for (const auto& [n, valore] : cambiati)
        campi[n] = valore;
    return rigaFile({campi.begin(), campi.end()}) + "\r\n";
}

std::vector<std::int32_t> numeriRegistrati()
{
    std::vector<std::int32_t> numeri;
    for (const REC_DOCUMENTO& d : files::readRecords<REC_DOCUMENTO>(registroOrdini()))
        numeri.push_back(d.NUMERO);
    return numeri;
}

// The result is turned into UTF-8, so it can be compared with plain literals, accented letters
// included, and a failure prints it as text.
std::vector<std::string> testi(const QStringList& righe)
{
    std::vector<std::string> out;
    for (const QString& r : righe)
        out.push_back(r.toStdString());
    return out;
}

// The data folder of the fixture, anew.
struct Cartella {
    // The body of the constructor runs after the member is built, so the folder exists when the
    // records are written. Declared inside a loop, it gives each case fresh data.
    Cartella() { writeRecordFiles(fixturePath(QStringLiteral("importa_ordini.txt")), CARTELLA_BASE); }
    TempFolder dati;
};

} // namespace test_importa

// Each refused order is one of a new customer: had anything of it been written,
// DITTE.DAT would show it. The order after it has its note on two lines.
TEST(ImportaForma, AnOrderTheFileGivesInAShapeThatCannotBeReadIsRefusedWholeAndTheNextGoesOn)
{
    // The changes of a case come after the new customer's two fields, so a case could replace
    // those as well.
    const auto rifiutato = [](const std::vector<std::pair<int, std::string>>& cambiati = {}) {
        std::vector<std::pair<int, std::string>> campi{{7, "02345678904"}, {10, "Enoteca Nuova srl"}};
        campi.insert(campi.end(), cambiati.begin(), cambiati.end());
        return rigaOrdine("301", campi);
    };
    // Three separators follow the order number, and the first two of them are replaced by
    // `quanti`: with 1 the line is left with 37, with 3 it has 39.
    const auto conSeparatori = [](std::string riga, int quanti) {
        // fields 2 and 3 are not read: a column there shifts all the others
        riga.replace(riga.find(";;"), 2, std::string(static_cast<std::size_t>(quanti), ';'));
        return riga;
    };
    // A message about the number of fields carries a company name only when an earlier line of the
    // order was whole, as in the case of the second line. A bad second line refuses the whole
    // order, its good first line included.
    const struct {
        const char* caso;
        std::string file;
        const char* scartato;
    } casi[] = {
        {"a decimal point in the shipping cost", rifiutato({{28, "6.10"}}),
         "SCARTATO ord. 301 campo spedizione non valido (6.10) Enoteca Nuova srl"},
        {"a decimal point in the total", rifiutato({{30, "13.42"}}),
         "SCARTATO ord. 301 campo totale non valido (13.42) Enoteca Nuova srl"},
        {"a decimal point in a quantity", rifiutato({{35, "3.5"}}),
         "SCARTATO ord. 301 campo quantità non valido (3.5) Enoteca Nuova srl"},
        {"thousands in a price", rifiutato({{36, "1.234,50"}}),
         "SCARTATO ord. 301 campo prezzo non valido (1.234,50) Enoteca Nuova srl"},
        {"two commas in the allowance", rifiutato({{29, "2,4,4"}}),
         "SCARTATO ord. 301 campo abbuono non valido (2,4,4) Enoteca Nuova srl"},
        {"a minus that does not lead", rifiutato({{26, "1-"}}),
         "SCARTATO ord. 301 campo sconto non valido (1-) Enoteca Nuova srl"},
        {"a position with a decimal", rifiutato({{33, "1,0"}}),
         "SCARTATO ord. 301 campo riga non valido (1,0) Enoteca Nuova srl"},
        {"a letter in the order number", rigaOrdine("301A", {{7, "02345678904"}, {10, "Enoteca Nuova srl"}}),
         "SCARTATO ord. 301A campo numero ordine non valido (301A) Enoteca Nuova srl"},
        {"an empty total", rifiutato({{30, ""}}), "SCARTATO ord. 301 campo totale vuoto Enoteca Nuova srl"},
        {"a date that does not exist", rifiutato({{4, "31/02/2025"}}),
         "SCARTATO ord. 301 data non valida Enoteca Nuova srl"},
        {"a date the other way round", rifiutato({{4, "2025-03-10"}}),
         "SCARTATO ord. 301 data non valida Enoteca Nuova srl"},
        {"a column missing", conSeparatori(rifiutato(), 1), "SCARTATO ord. 301 riga con 37 campi invece di 38"},
        {"a separator too many", conSeparatori(rifiutato(), 3), "SCARTATO ord. 301 riga con 39 campi invece di 38"},
        {"its second line a separator too many",
         rifiutato() + conSeparatori(rifiutato({{32, "ROSSA-33"}, {33, "2"}}), 3),
         "SCARTATO ord. 301 riga con 39 campi invece di 38 Enoteca Nuova srl"},
        {"a line cut in its note", "301;web;completato;10/03/2025;Citofonare\r\n",
         "SCARTATO ord. 301 riga con 5 campi invece di 38"},
        {"no first line", rifiutato({{33, "2"}}),
         "SCARTATO ord. 301 prima riga dell'ordine mancante Enoteca Nuova srl"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Cartella cartella;
        const QByteArray ditte = readBytes(PERCORSO_DITTE());
        // Order 302 follows the broken one in the same text, so its note on two lines is joined
        // properly only if the pre-pass finds its place again after a line with too few or too
        // many separators.
        EXPECT_EQ(testi(importa(c.file + rigaOrdine("302", {{5, "Citofonare\r\nal secondo piano"}}))),
                  (std::vector<std::string>{c.scartato, "TOTALE ORDINI REGISTRATI: 1"}));
        EXPECT_EQ(numeriRegistrati(), std::vector<std::int32_t>{302});
        EXPECT_EQ(riassunto(righeOrdine(302)), (std::vector<Riga>{{"BIONDA-33", "B1", 3, 2}}));
        EXPECT_EQ(readBytes(PERCORSO_DITTE()), ditte);
    }
}

// The shop may leave the unit price to its "ECOMMERCE" list: an empty price
// field takes the list's price for a code the list has, a pack's beers
// included; a code the list lacks needs the field, and its order is refused
// whole while the next one goes on.
TEST(ImportaForma, AnEmptyPriceIsTheListsAndRefusesTheOrderOnlyForACodeTheListLacks)
{
    // The totals follow the list's prices. One pack is 6 x 2 + 6 x 1,50 = 21, which with VAT is
    // 25,62; in the third case the 7,32 of the first line and 3 x 1,22 = 3,66 make 10,98.
    const struct {
        const char* caso;
        std::string file;
        std::vector<std::string> risultato;
        std::vector<Riga> righe; // of order 301
    } casi[] = {
        {"a beer of the list", rigaOrdine("301", {{36, ""}}), {"TOTALE ORDINI REGISTRATI: 2"}, {{"BIONDA-33", "B1", 3, 2}}},
        {"a pack whose beers are in the list",
         rigaOrdine("301", {{30, "25,62"}, {32, "CARTONE-MISTO"}, {35, "1"}, {36, ""}}),
         {"TOTALE ORDINI REGISTRATI: 2"},
         {{"BIONDA-33", "B1", 6, 2}, {"ROSSA-33", "R1", 6, 1.5}}},
        {"a second line of a beer the list lacks",
         rigaOrdine("301", {{30, "10,98"}})
             + rigaOrdine("301", {{30, "10,98"}, {32, "AMBRATA-75"}, {33, "2"}, {35, "1"}, {36, ""}}),
         {"SCARTATO ord. 301 campo prezzo vuoto Bar Centrale snc", "TOTALE ORDINI REGISTRATI: 1"},
         {}},
        {"a code nobody knows", rigaOrdine("301", {{32, "ZZZ"}, {36, ""}}),
         {"SCARTATO ord. 301 campo prezzo vuoto Bar Centrale snc", "TOTALE ORDINI REGISTRATI: 1"}, {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Cartella cartella;
        EXPECT_EQ(testi(importa(c.file + rigaOrdine("302"))), c.risultato);
        // A refused order is not in the register, so its lines read as an empty list.
        EXPECT_EQ(riassunto(righeOrdine(301)), c.righe);
        EXPECT_EQ(riassunto(righeOrdine(302)), (std::vector<Riga>{{"BIONDA-33", "B1", 3, 2}}));
    }
}

TEST(ImportaForma, ALastFieldWithoutItsSeparatorStillMakesAWholeLine)
{
    std::string riga = rigaOrdine("301", {{38, "1,5"}});
    // Removing the last separator leaves 37 of them with "1,5" after the last, and that text still
    // counts as field 38. A line with 37 separators and nothing after them is refused as having 37
    // fields.
    riga.erase(riga.rfind(';'), 1);
    Cartella cartella;
    EXPECT_EQ(testi(importa(riga + rigaOrdine("302"))), std::vector<std::string>{"TOTALE ORDINI REGISTRATI: 2"});
}

TEST(ImportaForma, AVatNumberWithItsCountryFindsTheCustomerAndANewOneIsSavedWithoutIt)
{
    // The country code may be in small letters and spaces may stand anywhere in the number; all
    // three forms must lead to customer 1.
    for (const char* partitaIva : {"IT01234567897", "IT 01234567897", "it 012 345 678 97"}) {
        SCOPED_TRACE(partitaIva);
        Cartella cartella;
        const QByteArray ditte = readBytes(PERCORSO_DITTE());
        EXPECT_EQ(testi(importa(rigaOrdine("301", {{7, partitaIva}}))),
                  std::vector<std::string>{"TOTALE ORDINI REGISTRATI: 1"});
        EXPECT_EQ(readBytes(PERCORSO_DITTE()), ditte) << "no second customer";
        const auto registro = files::readRecords<REC_DOCUMENTO>(registroOrdini());
        ASSERT_EQ(registro.size(), 1u);
        EXPECT_EQ(registro[0].CODICE_DITTA, 1);
        // The order is saved with the bare number too, not with the text of the file.
        EXPECT_EQ(registro[0].PARTITA_IVA.trimmedBytes(), "01234567897");
    }

    Cartella cartella;
    EXPECT_EQ(testi(importa(rigaOrdine("302", {{7, "IT 02345678904"}, {10, "Enoteca Nuova srl"}}))),
              (std::vector<std::string>{"NUOVO CLIENTE ord. 302 Enoteca Nuova srl", "TOTALE ORDINI REGISTRATI: 1"}));
    const auto ditte = files::readRecords<REC_DITTA>(PERCORSO_DITTE());
    const auto nuova = std::find_if(ditte.begin(), ditte.end(), [](const REC_DITTA& d) { return d.ID == 8; });
    // The iterator is dereferenced below, so the test has to stop if the customer was not written.
    ASSERT_NE(nuova, ditte.end());
    EXPECT_EQ(nuova->PARIVA.trimmedBytes(), "02345678904");
    // The country taken off the number is not lost: it is kept in a field of its own on the
    // customer's record.
    EXPECT_EQ(nuova->IDPIVA.trimmedBytes(), "IT");
    const auto sede = files::readRecords<REC_SEDE>(PERCORSO_SEDE_LEGALE(nuova->ID));
    ASSERT_EQ(sede.size(), 1u);
    EXPECT_EQ(sede[0].PARIVA.trimmedBytes(), "02345678904");
    EXPECT_EQ(files::readRecords<REC_DOCUMENTO>(registroOrdini()).at(0).PARTITA_IVA.trimmedBytes(), "02345678904");
}

// The shop's total is that of everything ordered: what is missing is told with
// its value and left out of the coupon line, which keeps only the discount.
TEST(ImportaForma, GoodsMissingAreToldWithTheirValueAndNotChargedThroughTheCoupon)
{
    const std::string scura = "SCURA-75";
    // In the last case 10 pieces at 1,00 are 12,20 with VAT, and the coupon of 1,22 brings the
    // total to 10,98. The 7 pieces delivered are worth 8,54 and the 3 missing 3,66; together they
    // exceed the total by 1,22, which without VAT is the -1 of the coupon line. If the missing
    // goods were not counted, the coupon would come out wrong.
    const struct {
        const char* caso;
        std::string file;
        const char* incompleto;
        std::vector<Riga> righe;
    } casi[] = {
        {"an unknown article",
         rigaOrdine("301", {{30, "10,98"}})
             + rigaOrdine("301", {{30, "10,98"}, {32, "ZZZ"}, {33, "2"}, {35, "2"}, {36, "1,50"}}),
         "INCOMPLETO ord. 301 codice prodotto ZZZ NON TROVATO BAR CENTRALE - valore mancante 3,66",
         {{"BIONDA-33", "B1", 3, 2}}},
        {"an article short of stock", rigaOrdine("301", {{30, "12,20"}, {32, scura}, {35, "10"}, {36, "1,00"}}),
         "INCOMPLETO ord. 301 prodotto SCURA-75 NON DISPONIBILE BAR CENTRALE - valore mancante 3,66",
         {{"SCURA-75", "S1", 7, 1}}},
        {"short of stock, with a coupon of 1,22",
         rigaOrdine("301", {{30, "10,98"}, {32, scura}, {35, "10"}, {36, "1,00"}, {37, "PROMO"}}),
         "INCOMPLETO ord. 301 prodotto SCURA-75 NON DISPONIBILE BAR CENTRALE - valore mancante 3,66",
         {{"SCURA-75", "S1", 7, 1}, {"+SC301", "", 1, -1}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Cartella cartella;
        EXPECT_EQ(testi(importa(c.file)),
                  (std::vector<std::string>{c.incompleto, "TOTALE ORDINI REGISTRATI: 1"}));
        EXPECT_EQ(riassunto(righeOrdine(301)), c.righe);
    }
}

TEST(ImportaForma, AFileWithNoOrderSaysSoAndWritesNothing)
{
    // None of these texts holds a line that can be taken for an order. The lines that start with
    // digits but have no separator are not reported as orders with too few fields either.
    const struct {
        const char* caso;
        std::string file;
    } casi[] = {
        {"ten megabytes on one line, no separator", std::string(10 << 20, 'x')},
        {"digits and no separator", "20250310 ordine 101\r\n20250311 ordine 102\r\n"},
        {"a heading alone", "Numero ordine" + std::string(38, ';') + "\r\n"},
        {"nothing", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Cartella cartella;
        // The files are read after the fixture's records are written, so the comparison shows only
        // what the run itself changed.
        const auto prima = dataFiles(cartella.dati.path());
        EXPECT_EQ(testi(importa(c.file)), (std::vector<std::string>{"Il file non contiene ordini nel formato atteso",
                                                                   "TOTALE ORDINI REGISTRATI: 0"}));
        EXPECT_EQ(dataFiles(cartella.dati.path()), prima);
    }
}

// The second order of a customer the run created, and a line of a code an order
// before had, come from what the run kept: the same customer and seat, and the
// same line, byte for byte, padded as the first.
TEST(ImportaForma, ALaterOrderOfANewCustomerAndOfACodeAlreadyReadIsBuiltAsTheFirst)
{
    Cartella c;
    const auto ordine = [](const char* numero, const char* quantita) {
        return rigaOrdine(numero, {{7, "09876543217"}, {10, "BIRRERIA NUOVA"}, {11, "VIA PO 1"},
                                   {32, "AMBRATA-75"}, {35, quantita}});
    };
    // The customer is announced once: the second order finds the one the first created, although
    // both come from the same file.
    EXPECT_EQ(testi(importa(ordine("301", "1") + ordine("302", "4"))),
              (std::vector<std::string>{"NUOVO CLIENTE ord. 301 BIRRERIA NUOVA", "TOTALE ORDINI REGISTRATI: 2"}));
    const auto registro = files::readRecords<REC_DOCUMENTO>(registroOrdini());
    ASSERT_EQ(registro.size(), 2u);
    EXPECT_EQ(registro[1].CODICE_DITTA, registro[0].CODICE_DITTA);
    // `at` throws when the file has no record, so a missing one fails the test instead of being
    // read out of bounds.
    const auto generali = [](const REC_DOCUMENTO& d) {
        return files::readRecords<REC_DATI_DOCUMENTO>(
                   joinPath(QFileInfo(registroOrdini()).path(), QStringLiteral("%1.DGD").arg(d.ID)))
            .at(0);
    };
    EXPECT_EQ(generali(registro[1]).INDIRIZZO.text().trimmed(), QStringLiteral("VIA PO 1")) << "the seat kept";
    const auto prima = righeOrdine(301);
    // A copy that can be changed, since the quantity of its first line is overwritten before the
    // bytes are compared.
    auto seconda = righeOrdine(302);
    ASSERT_FALSE(prima.empty());
    ASSERT_GE(seconda.size(), 2u);
    EXPECT_EQ(riassunto({prima[0]}), (std::vector<Riga>{{"AMBRATA-75", "A1", 1, 2}}));
    // Lot A1 holds 4 and order 301 took 1, so order 302 gets the remaining 3 from it and its
    // fourth piece from A2.
    EXPECT_EQ(riassunto({seconda[0], seconda[1]}),
              (std::vector<Riga>{{"AMBRATA-75", "A1", 3, 2}, {"AMBRATA-75", "A2", 1, 2}}));
    // the first lot's line as the first order's but for its quantity
    seconda[0].QUANTITA = 1;
    // The raw record is compared because the trimmed texts used above would hide a difference in
    // padding or in a field that Riga leaves out.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&seconda[0]), sizeof(REC_DETTAGLIO)),
              QByteArray(reinterpret_cast<const char*>(&prima[0]), sizeof(REC_DETTAGLIO)));
    // Equal records could both lack the padding, so the first one is checked by itself: its texts
    // must fill their whole width.
    EXPECT_EQ(prima[0].CODICE.length(), prima[0].CODICE.capacity) << "padded";
    EXPECT_EQ(prima[0].LOTTO.length(), prima[0].LOTTO.capacity) << "padded";
}
