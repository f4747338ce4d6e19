// The product entry of a sales document: the price list in force, the candidate
// rows, the lines rebuilt under a filter, the price bands and the packages and
// weights, each read back from the work files it writes.

#include "core/UGLOBALI_ARTICOLI.h"
#include "core/UGLOBALI_DOCUMENTI.h"
#include "core/UGLOBALI_LISTINI.h"
#include "core/UGLOBALI_LISTINO_VIGORE.h"
#include "core/UGLOBALI_STATO.h"

#include "platform/files/FileError.h"
#include "platform/files/RecordFile.h"

#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// R is deduced from the vector, so one helper writes price rows, articles and VAT table rows
// alike. A bare braced list cannot be deduced, which is why callers spell out the std::vector
// type, even for an empty file.
template <class R>
void scrivi(const QString& percorso, const std::vector<R>& righe)
{
    files::writeRecords(percorso, righe);
}

// Reads every file as REC_DETTAGLIO whichever routine wrote it. The tests go back to the file
// through this helper after a routine has run, so they check what was stored rather than what is
// in memory.
std::vector<REC_DETTAGLIO> leggi(const QString& percorso)
{
    return files::readRecords<REC_DETTAGLIO>(percorso);
}

// Copies the trimmed field into a string of its own, so the result does not depend on the record's
// lifetime and compares directly with a literal.
std::string codice(const REC_DETTAGLIO& r)
{
    return std::string(r.CODICE.trimmedBytes());
}

// Keeps the order and the duplicates of the rows, so one comparison checks which codes are there,
// how often and in what sequence.
std::vector<std::string> codici(const std::vector<REC_DETTAGLIO>& righe)
{
    std::vector<std::string> out;
    for (const REC_DETTAGLIO& r : righe)
        out.push_back(codice(r));
    return out;
}

// A row of a price list: five band prices, four thresholds, VAT code and band rule.
REC_DETTAGLIO rigaListino(const QString& cod, std::vector<double> prezzi, std::vector<double> soglie = {},
                          const char* codiceIva = "22", std::int32_t fasciaSuTotale = 0)
{
    return dettaglio(0, cod, 0, [&](REC_DETTAGLIO& r) {
        // The vectors are taken by value because they are stretched here: missing prices become 0
        // and missing thresholds become SOGLIA_NON_USATA. So {20} means 20 for band 1 and 0 for
        // the other four.
        prezzi.resize(5, 0);
        soglie.resize(4, listini::SOGLIA_NON_USATA);
        for (int f = 1; f <= 5; ++f)
            listini::PREZZO(r, f) = prezzi[static_cast<std::size_t>(f - 1)];
        // Thresholds start at band 2, hence the offset of 2 where prices use 1. {100, 50, 200}
        // gives F2 = 100, F3 = 50, F4 = 200 and leaves F5 unused.
        for (int f = 2; f <= 5; ++f)
            listini::SOGLIA(r, f) = soglie[static_cast<std::size_t>(f - 2)];
        r.CODICE_IVA = codiceIva;
        r.FASCIA_SU_TOTALE = fasciaSuTotale;
    });
}

// A document line with id 0. The extra fields are applied after the lot and the quantity, so a
// callback can override either, as candidato does with the id.
REC_DETTAGLIO riga(const QString& cod, const QString& lotto, double quantita, const Campi<REC_DETTAGLIO>& campi = {})
{
    return dettaglio(0, cod, quantita, [&](REC_DETTAGLIO& r) {
        r.LOTTO = lotto;
        if (campi)
            campi(r);
    });
}

// Common ground of the tests: a temporary data folder, known globals and a VAT table. GoogleTest
// builds a new fixture for each test, so the article list starts empty, but the globals live on
// between tests and have to be reset by SetUp.
class ListinoVigore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Mode 3 silences the notice about a missing list and the band rule changes how totals are
        // summed, so a value left by an earlier test would alter the results of the next.
        MODO = 0;
        LISTINO_FASCIA_SU_TOTALE = false;
        // Maps the VAT codes used in the price rows to their rates. A row holds only the code, so
        // the rates the tests expect, such as 22 for code "22", are looked up in this table.
        scrivi(listini::FILE_ALIQUOTE_IVA(), std::vector<REC_TABELLA>{tabella(1, "10", "DIECI", {}, {10}),
                                                                       tabella(2, "22", "ORDINARIA", {}, {22}),
                                                                       tabella(3, "4", "MINIMA", {}, {4})});
    }

    // An article with its default line (none when `predefinita` is not given).
    void articoloConDescrizione(std::int32_t id, const QString& cod, std::int32_t classe, std::int32_t elenco,
                                const Campi<REC_DETTAGLIO>& predefinita = {}, const Campi<REC_ARTICOLO>& campi = {})
    {
        // The callback runs last, so it can add to or replace the class, list number and
        // description set before it.
        articoli.push_back(articolo(id, cod, [&](REC_ARTICOLO& a) {
            a.TIPO_ARTICOLO = classe;
            a.TIPO_MOVIMENTO = elenco;
            a.DESCRIZIONE = cod + QStringLiteral(" DESCRITTO");
            if (campi)
                campi(a);
        }));
        // The whole article file is rewritten from the accumulated vector on each call, so
        // articles declared earlier in the test stay in it.
        scrivi(FILE_CODIFICHE(), articoli);
        // Without a default line no file is written for the id at all. This is the state of GADGET
        // and SENZADSC in the candidates test.
        if (predefinita)
            scrivi(FILE_DESCRIZIONE(id), std::vector<REC_DETTAGLIO>{dettaglio(id, cod, 0, predefinita)});
    }

    // Being a member, the folder exists before SetUp writes its first file and goes away only
    // after the test body. It shares its name with the qualifier in calls such as dati::RIEMPI;
    // lookup before "::" ignores objects, so the two do not clash.
    TempFolder dati;
    std::vector<REC_ARTICOLO> articoli;
};

// Article A is in both lists and is merged field by field, B is only in the category's list, and D
// only in the customer's list and so is added at the end. The price comparison includes its limit:
// 0.0001 replaces 9, while 9e-5 leaves 10 in place.
TEST_F(ListinoVigore, CustomerPricesAboveTheMinimumAndEveryThresholdReplaceTheCategorysAndCustomerOnlyArticlesFollow)
{
    scrivi(*listini::PERCORSO_LISTINO_CATEGORIA("BAR"),
           std::vector<REC_DETTAGLIO>{
               con(rigaListino("A", {10, 9, 8, 7, 6}, {100, 200, 300, 400}), [](REC_DETTAGLIO& r) {
                   // The quantity and the note are filled in to show that the list in force does
                   // not carry them over: they must come back as 0 and as blanks.
                   r.QUANTITA = 5;
                   r.NOTE = "NOTA";
               }),
               rigaListino("B", {20}, {}, "10", 1),
           });
    // The thresholds replace the category's without the minimum that prices must reach: 0, 50,
    // unused and 0 take the place of 100, 200, 300 and 400. An unused threshold therefore switches
    // off a band the category had.
    scrivi(listini::PERCORSO_LISTINO_CLIENTE(7),
           std::vector<REC_DETTAGLIO>{
               rigaListino("A", {9e-5, 0.0001, 0, 5, 0}, {0, 50, listini::SOGLIA_NON_USATA, 0}, "4"),
               rigaListino("D", {3}, {}, "22"),
           });

    CARICA_LISTINO(QStringLiteral("BAR"), 7);

    const std::vector<REC_DETTAGLIO> listino = leggi(FILE_LISTINO_TMP());
    ASSERT_EQ(codici(listino), (std::vector<std::string>{"A", "B", "D"}));
    const REC_DETTAGLIO& a = listino[0];
    EXPECT_EQ(a.PREZZO_F1, 10);      // 9e-5 is not above the minimum
    EXPECT_EQ(a.PREZZO_F2, 0.0001);
    EXPECT_EQ(a.PREZZO_F3, 8);
    EXPECT_EQ(a.PREZZO_F4, 5);
    EXPECT_EQ(a.PREZZO_F5, 6);
    EXPECT_EQ(a.SOGLIA_F2, 0);       // a threshold of 0 replaces too
    EXPECT_EQ(a.SOGLIA_F3, 50);
    EXPECT_EQ(a.SOGLIA_F4, listini::SOGLIA_NON_USATA);
    EXPECT_EQ(a.SOGLIA_F5, 0);
    EXPECT_EQ(a.CODICE_IVA.trimmedBytes(), "22"); // the code stays, the customer's rate comes
    EXPECT_EQ(a.ALIQUOTA_IVA, 4);
    EXPECT_EQ(a.QUANTITA, 0);
    // The untrimmed field is compared, so the note must be filled with blanks to its full 250
    // bytes and not merely look empty once trimmed.
    EXPECT_EQ(a.NOTE.bytes(), std::string(250, ' '));
    EXPECT_EQ(listino[1].ALIQUOTA_IVA, 10);
    EXPECT_EQ(listino[2].PREZZO_F1, 3);
    EXPECT_EQ(listino[2].ALIQUOTA_IVA, 22);
    // B, the last category row, asks for the rule on the total, but D is read after it and does
    // not. The flag follows the reading order, not the majority of rows or the category.
    EXPECT_FALSE(LISTINO_FASCIA_SU_TOTALE); // the customer's last row
}

TEST_F(ListinoVigore, TheListInForceComesFromTheListsThatCanBeReadAndTheBandRuleFromTheLastRowRead)
{
    struct Caso {
        const char* nome;
        const char* categoria;
        std::int32_t cliente;
        std::int32_t modo;
        std::vector<std::string> righe;
        bool fasciaSuTotale;
        bool avviso;
    };
    // Without a category list the customer's list is not used on its own: category PUB with
    // customer 7 gives no rows although that customer has a file. Mode 3 has the same empty result
    // and only drops the message.
    const Caso casi[] = {
        {"category and customer", "BAR", 7, 0, {"A", "B", "C"}, true, false},
        {"category trimmed", "  BAR ", 7, 0, {"A", "B", "C"}, true, false},
        {"no customer list", "BAR", 8, 0, {"A", "B"}, false, false},
        {"id 0 reads no customer list", "BAR", 0, 0, {"A", "B"}, false, false},
        {"no category list", "PUB", 7, 0, {}, false, true},
        {"no category list, mode 3", "PUB", 7, 3, {}, false, false},
        {"a name that names no file", "../BAR", 7, 0, {}, false, true},
        {"no category", "", 7, 0, {}, false, true},
    };
    // In the category list the rule goes from 1 to 0 and in the customer's from 0 to 1. The flag
    // thus ends false when only the category is read and true when the customer's list follows.
    scrivi(*listini::PERCORSO_LISTINO_CATEGORIA("BAR"),
           std::vector<REC_DETTAGLIO>{rigaListino("A", {1}, {}, "22", 1), rigaListino("B", {2}, {}, "22", 0)});
    // A file is written for id 0 as well, so the case with id 0 shows that the id itself stops the
    // reading and not the absence of a file.
    for (const std::int32_t id : {7, 0})
        scrivi(listini::PERCORSO_LISTINO_CLIENTE(id),
               std::vector<REC_DETTAGLIO>{rigaListino("C", {4}, {}, "22", 0), rigaListino("A", {5}, {}, "22", 1)});
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        scrivi(FILE_LISTINO_TMP(), std::vector<REC_DETTAGLIO>{rigaListino("VECCHIO", {1})});
        // Starts from the opposite of the expected value, so a routine that left the flag alone
        // would fail in each case. The VECCHIO row does the same for the file.
        LISTINO_FASCIA_SU_TOTALE = !caso.fasciaSuTotale;
        MODO = caso.modo;
        MessageScript messaggi;
        messaggi.allowUnscripted();

        CARICA_LISTINO(QString::fromLatin1(caso.categoria), caso.cliente);

        EXPECT_EQ(codici(leggi(FILE_LISTINO_TMP())), caso.righe);
        EXPECT_EQ(LISTINO_FASCIA_SU_TOTALE, caso.fasciaSuTotale);
        // The count is an ASSERT because front() on an empty list of requests would be undefined
        // behaviour.
        ASSERT_EQ(messaggi.requests().size(), caso.avviso ? 1u : 0u);
        if (caso.avviso) {
            EXPECT_EQ(messaggi.requests().front().text, QStringLiteral("Nessun listino in memoria"));
        }
    }
}

// The order inside CARICA_LISTINO matters here: the old list and the flag have to be cleared by
// the time the read throws, or the next document would be priced with rows loaded for someone
// else.
TEST_F(ListinoVigore, AListThatCannotBeReadLeavesNoListInForceRatherThanThePreviousCustomers)
{
    scrivi(FILE_LISTINO_TMP(), std::vector<REC_DETTAGLIO>{rigaListino("VECCHIO", {1})});
    // Ten bytes do not make a whole record, so the file exists but its reading fails. This differs
    // from a missing category list, which gives an empty list and a message without an exception.
    writeBytesFile(*listini::PERCORSO_LISTINO_CATEGORIA("BAR"), QByteArray(10, 'x'));
    LISTINO_FASCIA_SU_TOTALE = true;

    EXPECT_THROW(CARICA_LISTINO(QStringLiteral("BAR"), 7), files::FileError);

    EXPECT_TRUE(leggi(FILE_LISTINO_TMP()).empty());
    EXPECT_FALSE(LISTINO_FASCIA_SU_TOTALE);
}

// Candidates come in three groups, in this order: the lines of the document being modified, the
// lots in stock not already among them, then the services. Each article covers one way of being
// kept, dropped or completed.
TEST_F(ListinoVigore, CandidatesAreTheModifiedLinesTheLotsInStockAndTheServicesOffered)
{
    articoloConDescrizione(1, "BIONDA", TIPO_ARTICOLO::BF, 0, [](REC_DETTAGLIO& d) {
        d.CODICE_IVA = "22";
        d.PESO_LORDO = 0.6;
        d.VOLUME = 0.33;
        d.PEZZI_CONFEZIONE = 24;
    }, [](REC_ARTICOLO& a) { a.TIPO_BIRRA = "BLONDE ALE"; });
    articoloConDescrizione(2, "CARTONE6", TIPO_ARTICOLO::CB, 0, [](REC_DETTAGLIO& d) {
        d.CODICE_IVA = "22";
        d.PESO_LORDO = 5;
    });
    articoloConDescrizione(3, "GADGET", TIPO_ARTICOLO::PF, 1); // no default line
    articoloConDescrizione(4, "TRASPORTO", TIPO_ARTICOLO::SV, 0, [](REC_DETTAGLIO& d) {
        d.CODICE_IVA = "10";
        d.TIPO_ARTICOLO = TIPO_ARTICOLO::SV;
        d.PREZZO = 7; // the average cost of a default line
    });
    // INTERNO has list number 1 and SENZADSC has no default line; either is enough to keep a
    // service out. CAUZIONE would qualify, but it already comes in as a modified line and must not
    // appear twice.
    articoloConDescrizione(5, "INTERNO", TIPO_ARTICOLO::SV, 1, [](REC_DETTAGLIO& d) { d.CODICE_IVA = "22"; });
    articoloConDescrizione(6, "CAUZIONE", TIPO_ARTICOLO::SV, 0, [](REC_DETTAGLIO& d) { d.CODICE_IVA = "22"; });
    articoloConDescrizione(7, "SENZADSC", TIPO_ARTICOLO::SV, 0);
    const double scadenza = giorno(2027, 6, 30);
    const QString giacenze = FILE_GIACENZE(CODICE_DEPOSITO::TENTATA_VENDITA);
    // The stock limit is 1e-5 inclusive: L3 holds exactly that and stays, while L2 with 9e-6 is
    // dropped. The 7.5 in VALORE1 of the CARTONE6 lot takes precedence over the gross weight 5 of
    // its default line.
    scrivi(giacenze, std::vector<REC_ARTICOLO>{
                         articolo(1, "BIONDA", "L1", scadenza, 10),
                         articolo(2, "BIONDA", "L2", scadenza, 9e-6),
                         articolo(3, "BIONDA", "L3", scadenza, 1e-5),
                         articolo(4, "CARTONE6", "L1", scadenza, 4, [](REC_ARTICOLO& a) { a.VALORE1 = 7.5; }),
                         articolo(5, "GADGET", "L9", scadenza, 2),
                     });
    // The stock no longer contains what the document took, so its lines are given back: for BIONDA
    // L1, 10 in stock + 3 sold + 1 gift - 2 returned = 12 available. The L4 line has no quantity
    // and no stock and yields no candidate.
    scrivi(FILE_DAMODIFICARE(), std::vector<REC_DETTAGLIO>{
                                    riga("BIONDA", "L1", 3, [](REC_DETTAGLIO& r) {
                                        r.OMAGGI = 1;
                                        r.RESO = 2;
                                        r.PREZZO = 1.5;
                                        r.DESCRIZIONE = "COME REGISTRATA";
                                    }),
                                    riga("CAUZIONE", "", 1, [](REC_DETTAGLIO& r) { r.TIPO_ARTICOLO = TIPO_ARTICOLO::SV; }),
                                    riga("BIONDA", "L4", 0),
                                });

    PREPARA_GIACENZE_DOCUMENTO(giacenze);

    struct Atteso {
        const char* codice;
        const char* lotto;
        double disponibile;
        double quantita;
        double prezzo;
        std::int32_t classe;
        double pesoLordo;
        double aliquota;
        const char* descrizione;
    };
    // GADGET keeps class 0 because the class comes from the default line, which it lacks.
    // TRASPORTO shows price 0, not the 7 of its default line. An empty description here means that
    // the field is not checked, not that it must be blank.
    const Atteso attesi[] = {
        {"BIONDA", "L1", 12, 3, 1.5, TIPO_ARTICOLO::BF, 0.6, 22, "BIONDA DESCRITTO"},
        {"CAUZIONE", "", 1, 1, 0, TIPO_ARTICOLO::SV, 0, 0, ""},
        {"BIONDA", "L3", 1e-5, 0, 0, TIPO_ARTICOLO::BF, 0.6, 22, "BIONDA DESCRITTO"},
        {"CARTONE6", "L1", 4, 0, 0, TIPO_ARTICOLO::CB, 7.5, 22, "CARTONE6 DESCRITTO"},
        {"GADGET", "L9", 2, 0, 0, 0, 0, 0, ""},
        {"TRASPORTO", "", 0, 0, 0, TIPO_ARTICOLO::SV, 0, 10, ""},
    };
    const std::vector<REC_DETTAGLIO> righe = leggi(FILE_GIACENZE_DOCUMENTO());
    // The loop below indexes attesi by the rows read, so the sizes must agree before it starts.
    ASSERT_EQ(righe.size(), std::size(attesi));
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const REC_DETTAGLIO& r = righe[i];
        const Atteso& a = attesi[i];
        SCOPED_TRACE(a.codice + std::string("/") + a.lotto);
        // Rows are numbered from 1 in the order written; the ids of the stock records are not
        // kept.
        EXPECT_EQ(r.ID, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(codice(r), a.codice);
        EXPECT_EQ(r.LOTTO.trimmedBytes(), a.lotto);
        // The availability is the result of sums, so it is compared within rounding; the fields
        // after it are expected to match exactly.
        EXPECT_DOUBLE_EQ(r.DISPONIBILE, a.disponibile);
        EXPECT_EQ(r.QUANTITA, a.quantita);
        EXPECT_EQ(r.PREZZO, a.prezzo);
        EXPECT_EQ(r.TIPO_ARTICOLO, a.classe);
        EXPECT_EQ(r.PESO_LORDO, a.pesoLordo);
        EXPECT_EQ(r.ALIQUOTA_IVA, a.aliquota);
        if (*a.descrizione) {
            EXPECT_EQ(r.DESCRIZIONE.trimmedBytes(), a.descrizione);
        }
    }
    EXPECT_EQ(righe[0].ORIGINE.trimmedBytes(), "BLONDE ALE");
    EXPECT_EQ(righe[2].SCADENZA_LOTTO, scadenza);
    EXPECT_EQ(righe[2].PEZZI_CONFEZIONE, 24);

    // a document saved without stock movements took nothing: its lines are
    // offered for what their lots hold, and stay rows
    PREPARA_GIACENZE_DOCUMENTO(giacenze, false);
    const std::vector<REC_DETTAGLIO> senzaMovimenti = leggi(FILE_GIACENZE_DOCUMENTO());
    ASSERT_EQ(senzaMovimenti.size(), righe.size());
    EXPECT_DOUBLE_EQ(senzaMovimenti[0].DISPONIBILE, 10);
    EXPECT_EQ(senzaMovimenti[0].QUANTITA, 3);
    EXPECT_EQ(codice(senzaMovimenti[1]), "CAUZIONE");
    // A service has no stock to fall back on. Its availability was 1 only through the quantity
    // given back, and becomes 0 when nothing is given back.
    EXPECT_DOUBLE_EQ(senzaMovimenti[1].DISPONIBILE, 0);
}

// Candidate rows as PREPARA_GIACENZE_DOCUMENTO leaves them.
REC_DETTAGLIO candidato(std::int32_t id, const QString& cod, const QString& lotto, std::int32_t classe,
                        std::int32_t elenco)
{
    // The list number of the article travels in TIPO_DOC_ORIGINE, which is where the sales filter
    // finds it: 0 is offered for sale and 1, as for GADGET, is not.
    return riga(cod, lotto, 0, [&](REC_DETTAGLIO& r) {
        r.ID = id;
        r.TIPO_ARTICOLO = classe;
        r.TIPO_DOC_ORIGINE = elenco;
    });
}

// Adds five candidates and a price list to the base fixture. The candidates cover the classes the
// filters tell apart, an article not for sale and a "+" row, the code of a line typed by hand.
class GrigliaProdotti : public ListinoVigore {
protected:
    void SetUp() override
    {
        // The override hides the base version, so it must be called explicitly; otherwise the
        // globals and the VAT table would not be prepared.
        ListinoVigore::SetUp();
        scrivi(FILE_GIACENZE_DOCUMENTO(), std::vector<REC_DETTAGLIO>{
                                              candidato(1, "BIONDA", "L1", TIPO_ARTICOLO::BF, 0),
                                              candidato(2, "GADGET", "L9", TIPO_ARTICOLO::PF, 1),
                                              candidato(3, "CARTONE6", "L1", TIPO_ARTICOLO::CB, 0),
                                              candidato(4, "TRASPORTO", "", TIPO_ARTICOLO::SV, 0),
                                              candidato(5, "+", "", TIPO_ARTICOLO::SV, 0),
                                          });
        // CARTONE6 appears twice, first at 0 and then at 9. A lookup that went past the first row
        // would wrongly count it as priced.
        scrivi(FILE_LISTINO_TMP(), std::vector<REC_DETTAGLIO>{rigaListino("BIONDA", {2.5}), rigaListino("CARTONE6", {0}),
                                                              rigaListino("CARTONE6", {9}), rigaListino("TRASPORTO", {1})});
    }
};

TEST_F(GrigliaProdotti, EachFilterOffersItsRowsButNeverAHandTypedCode)
{
    // The number -1 matches none of the named filters and behaves like TUTTI. The "+" candidate is
    // missing from each result because hand-typed lines return from the entered lines and not from
    // the candidates.
    const std::pair<std::int32_t, std::vector<std::string>> casi[] = {
        {FILTRO_PRODOTTI::SOLO_VENDITA, {"BIONDA", "CARTONE6", "TRASPORTO"}},
        {FILTRO_PRODOTTI::TUTTI, {"BIONDA", "GADGET", "CARTONE6", "TRASPORTO"}},
        {FILTRO_PRODOTTI::SOLO_BIRRA, {"BIONDA", "CARTONE6"}},
        {FILTRO_PRODOTTI::SOLO_IN_LISTINO, {"BIONDA", "TRASPORTO"}}, // the first row of a code counts
        {-1, {"BIONDA", "GADGET", "CARTONE6", "TRASPORTO"}},
    };
    for (const auto& [tipo, offerti] : casi) {
        SCOPED_TRACE(tipo);
        // The routine carries entered lines over into the new grid, so the file is emptied to keep
        // the rows of one case out of the next.
        scrivi(FILE_DETTAGLI_DOCUMENTO(), std::vector<REC_DETTAGLIO>{});
        PREPARA_DETTAGLI_GRIGLIA(tipo);
        EXPECT_EQ(codici(leggi(FILE_DETTAGLI_DOCUMENTO())), offerti);
    }
}

TEST_F(GrigliaProdotti, EnteredValuesFollowTheirCodeAndLotAndAFilterDropsTheLinesOfRowsItHides)
{
    // Lines count as entered when they carry a quantity or gifts, so CARTONE6 with 0 is not saved.
    // The second "+" has only a gift: it reaches the work file, but a hand-typed line needs a
    // quantity to return to the grid.
    scrivi(FILE_DETTAGLI_DOCUMENTO(),
           std::vector<REC_DETTAGLIO>{
               riga("BIONDA", "L1", 2, [](REC_DETTAGLIO& r) {
                   r.PREZZO = 3;
                   r.PREZZO_F4 = 1.25;
                   r.SCONTO1 = 5;
                   r.OMAGGI = 1;
                   r.RESO = 1;
                   r.NOTE = "SCONTO FIERA";
                   r.DESCRIZIONE = "BIONDA 33 CL";
               }),
               riga("GADGET", "L9", 1),
               riga("CARTONE6", "L1", 0),
               riga("+", "", 1, [](REC_DETTAGLIO& r) { r.DESCRIZIONE = "TRASFERTA"; }),
               riga("+", "", 0, [](REC_DETTAGLIO& r) { r.OMAGGI = 1; }),
           });

    PREPARA_DETTAGLI_GRIGLIA(FILTRO_PRODOTTI::SOLO_VENDITA);

    std::vector<REC_DETTAGLIO> righe = leggi(FILE_DETTAGLI_DOCUMENTO());
    ASSERT_EQ(codici(righe), (std::vector<std::string>{"BIONDA", "CARTONE6", "TRASPORTO", "+"}));
    // This refers into righe and stops being valid when the vector is assigned again after the
    // second filter; later checks index righe directly.
    const REC_DETTAGLIO& bionda = righe[0];
    EXPECT_EQ(bionda.QUANTITA, 2);
    EXPECT_EQ(bionda.OMAGGI, 1);
    EXPECT_EQ(bionda.RESO, 1);
    EXPECT_EQ(bionda.PREZZO, 3);
    EXPECT_EQ(bionda.PREZZO_F4, 1.25);
    EXPECT_EQ(bionda.SCONTO1, 5);
    EXPECT_EQ(bionda.NOTE.trimmedBytes(), "SCONTO FIERA");
    EXPECT_EQ(bionda.DESCRIZIONE.trimmedBytes(), "BIONDA 33 CL");
    EXPECT_EQ(bionda.ID, 1); // the row's own number
    EXPECT_EQ(righe[3].DESCRIZIONE.trimmedBytes(), "TRASFERTA");
    // The work file holds what was entered before filtering, including GADGET, which the filter
    // then hides. It is rewritten on the next call, so it cannot bring the hidden quantity back.
    EXPECT_EQ(codici(leggi(FILE_APPOGGIO())), (std::vector<std::string>{"BIONDA", "GADGET", "+", "+"}));

    PREPARA_DETTAGLI_GRIGLIA(FILTRO_PRODOTTI::TUTTI);

    // The second call starts from the lines the first one wrote. GADGET was not among them, so it
    // returns as a candidate with its quantity lost, while BIONDA keeps 2.
    righe = leggi(FILE_DETTAGLI_DOCUMENTO());
    ASSERT_EQ(codici(righe), (std::vector<std::string>{"BIONDA", "GADGET", "CARTONE6", "TRASPORTO", "+"}));
    EXPECT_EQ(righe[0].QUANTITA, 2);
    EXPECT_EQ(righe[1].QUANTITA, 0); // dropped by the previous filter
}

TEST_F(GrigliaProdotti, TwoLinesOfOneCodeAndLotGoBackOntoTwoRowsNotBothOntoTheFirst)
{
    struct Caso {
        const char* nome;
        std::vector<double> inserite;
        std::vector<double> attese;
    };
    // Each entered line is used once. With 2 and 5 the second row must get the second line, and
    // with a single line it must stay at 0 and not repeat the 2.
    const Caso casi[] = {
        {"two lines", {2, 5}, {2, 5}},
        {"one line", {2}, {2, 0}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        scrivi(FILE_GIACENZE_DOCUMENTO(), std::vector<REC_DETTAGLIO>{candidato(1, "BIONDA", "L1", TIPO_ARTICOLO::BF, 0),
                                                                     candidato(2, "BIONDA", "L1", TIPO_ARTICOLO::BF, 0)});
        std::vector<REC_DETTAGLIO> dettagli;
        for (const double q : caso.inserite)
            dettagli.push_back(riga("BIONDA", "L1", q));
        scrivi(FILE_DETTAGLI_DOCUMENTO(), dettagli);

        PREPARA_DETTAGLI_GRIGLIA(FILTRO_PRODOTTI::TUTTI);

        std::vector<double> quantita;
        for (const REC_DETTAGLIO& r : leggi(FILE_DETTAGLI_DOCUMENTO()))
            quantita.push_back(r.QUANTITA);
        EXPECT_EQ(quantita, caso.attese);
    }
}

// Bands are tried in order, and one takes effect only if the total is strictly above its threshold
// and that threshold is above the previous one. With 150, F2 (100) passes, F3 (50) does not rise
// and F4 (200) is not reached, so F2 applies.
TEST_F(ListinoVigore, TheLastBandWhoseThresholdTheTotalPassesAndRisesAboveThePreviousOneSetsThePrice)
{
    // F3's threshold is not above F2's: F3 never applies.
    scrivi(FILE_LISTINO_TMP(), std::vector<REC_DETTAGLIO>{
                                   rigaListino("ALTRA", {99}),
                                   rigaListino("BIONDA", {1, 2.123456, 3, 4, 5}, {100, 50, 200}),
                                   rigaListino("BIONDA", {7, 7, 7, 7, 7}, {1, 1, 1, 1}),
                               });
    struct Caso {
        const char* nome;
        bool sulTotale;
        std::vector<REC_DETTAGLIO> righe; // line 1 is priced
        double prezzo;
        const char* testo;
    };
    const auto bionda = [](double q, double reso = 0, double omaggi = 0) {
        return riga("BIONDA", "L1", q, [&](REC_DETTAGLIO& r) {
            r.RESO = reso;
            r.OMAGGI = omaggi;
        });
    };
    // The line gets the price rounded to four decimals, 2.123456 to 2.1235, and the text has a
    // decimal comma without trailing zeros. Under the rule on the total 60 + 60 = 120 reaches F2,
    // while a return of 30 brings it to 90 and back to F1. An article not in the list loses its
    // old price of 8.
    const Caso casi[] = {
        {"150 gives F2", false, {bionda(150)}, 2.1235, "2,1235"},
        {"250 gives F4", false, {bionda(250)}, 4, "4"},
        {"exactly 100 gives F1", false, {bionda(100)}, 1, "1"},
        {"gifts do not count", false, {bionda(100, 0, 50)}, 1, "1"},
        {"returns lower the total", false, {bionda(260, 20), bionda(0)}, 4, "4"},
        {"the code's lines add up", false, {bionda(60), riga("ROSSA", "", 60), bionda(60, 0)}, 2.1235, "2,1235"},
        {"other codes do not count", false, {bionda(60), riga("ROSSA", "", 60)}, 1, "1"},
        {"on the total other codes count", true, {bionda(60), riga("ROSSA", "", 60)}, 2.1235, "2,1235"},
        {"a return on another code lowers it", true, {bionda(60), riga("ROSSA", "", 60, [](REC_DETTAGLIO& r) { r.RESO = 30; })}, 1, "1"},
        {"an article missing from the list", false, {riga("ROSSA", "", 500, [](REC_DETTAGLIO& r) { r.PREZZO = 8; })}, 0, "0"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        std::vector<REC_DETTAGLIO> prima = caso.righe;
        prima[0].NOTE = "INTATTA";
        // Done before the line is both written and kept as the expected copy, so the later byte
        // comparison starts from the same record on either side.
        dati::RIEMPI(prima[0]);
        scrivi(FILE_DETTAGLI_DOCUMENTO(), prima);
        LISTINO_FASCIA_SU_TOTALE = caso.sulTotale;
        QString testo = QStringLiteral("vecchio");

        PREZZO_PER_QUANTITA(FILE_DETTAGLI_DOCUMENTO(), 1, testo);

        EXPECT_EQ(testo, QString::fromLatin1(caso.testo));
        std::vector<REC_DETTAGLIO> dopo = leggi(FILE_DETTAGLI_DOCUMENTO());
        EXPECT_EQ(dopo[0].PREZZO, caso.prezzo);
        prima[0].PREZZO = caso.prezzo;
        ASSERT_EQ(dopo.size(), prima.size());
        // After the new price is put into the expected copy, whole records are compared byte for
        // byte. Any other field touched by the pricing, or any change to another line, shows up
        // here.
        for (std::size_t i = 0; i < dopo.size(); ++i)
            EXPECT_EQ(std::memcmp(&dopo[i], &prima[i], sizeof(REC_DETTAGLIO)), 0) << "line " << i + 1;
    }

    // A line the file does not hold changes nothing.
    QString testo = QStringLiteral("vecchio");
    PREZZO_PER_QUANTITA(FILE_DETTAGLI_DOCUMENTO(), 2, testo);
    EXPECT_EQ(testo, QStringLiteral("vecchio"));
}

TEST_F(ListinoVigore, PackagesRoundUpPerCodeAndAPackWeighsItsComponents)
{
    articoloConDescrizione(1, "BIONDA", TIPO_ARTICOLO::BF, 0, [](REC_DETTAGLIO& d) {
        d.PESO_LORDO = 0.6;
        d.VOLUME = 0.33;
    });
    articoloConDescrizione(2, "CARTONE", TIPO_ARTICOLO::CN, 0, [](REC_DETTAGLIO& d) { d.PESO_LORDO = 0.2; });
    // The 99 on the two packs is a decoy: a pack's weight comes from its components, so neither
    // this value nor the 7.5 on the document line may show up in the totals.
    articoloConDescrizione(3, "CART6", TIPO_ARTICOLO::CB, 0, [](REC_DETTAGLIO& d) { d.PESO_LORDO = 99; });
    articoloConDescrizione(4, "CARTNOKIT", TIPO_ARTICOLO::CB, 0, [](REC_DETTAGLIO& d) { d.PESO_LORDO = 99; });
    // One pack weighs 6 x 0.6 + 1 x 0.2 = 3.8 gross, and its net weight is 6 x 0.33 = 1.98 from
    // the volumes; two packs give 7.6 and 3.96. The unknown article and the component with
    // quantity 0 add nothing.
    scrivi(FILE_COMPOSIZIONE(3), std::vector<REC_ARTICOLO>{
                                     articolo(1, "BIONDA", [](REC_ARTICOLO& a) { a.QUANTITA = 6; }),
                                     articolo(2, "CARTONE", [](REC_ARTICOLO& a) { a.QUANTITA = 1; }),
                                     articolo(3, "SCONOSCIUTO", [](REC_ARTICOLO& a) { a.QUANTITA = 4; }),
                                     articolo(4, "BIONDA", [](REC_ARTICOLO& a) { a.QUANTITA = 0; }),
                                 });

    const auto linea = [](const char* cod, std::int32_t classe, double q, double pezzi = 0, double peso = 0,
                          double volume = 0, double omaggi = 0) {
        return riga(QString::fromLatin1(cod), "", q, [&](REC_DETTAGLIO& r) {
            r.TIPO_ARTICOLO = classe;
            r.PEZZI_CONFEZIONE = pezzi;
            r.PESO_LORDO = peso;
            r.VOLUME = volume;
            r.OMAGGI = omaggi;
            r.RESO = 3; // never deducted
        });
    };
    struct Caso {
        const char* nome;
        std::vector<REC_DETTAGLIO> righe;
        std::int32_t colli;
        double lordo;
        double netto;
    };
    // 25 / 12 = 2.08 rounds up to 3, while 24.0000001 / 12 is first cut to five decimals and stays
    // 2. With no units per package each unit is a package, so 2.5 gives 3. Class 0 gives 2
    // instead, but its weight still uses the full 2.5, and its net weight is 5 although its volume
    // is 0.
    const Caso casi[] = {
        {"25 at 12 a package", {linea("A", TIPO_ARTICOLO::PF, 25, 12, 1, 0.5)}, 3, 25, 12.5},
        {"24 at 12 a package", {linea("A", TIPO_ARTICOLO::PF, 24, 12)}, 2, 0, 0},
        {"a fraction beyond 5 decimals", {linea("A", TIPO_ARTICOLO::PF, 24.0000001, 12)}, 2, 0, 0},
        {"no units per package", {linea("A", TIPO_ARTICOLO::BF, 2.5)}, 3, 0, 0},
        {"lines and gifts of a code add up", {linea("A", TIPO_ARTICOLO::BF, 20, 12), linea("A", TIPO_ARTICOLO::BF, 0, 12, 0, 0, 5)}, 3, 0, 0},
        {"class 0 counts its whole part", {linea("M", TIPO_ARTICOLO::MP, 2.5, 0, 2)}, 2, 5, 5},
        {"services are left out", {linea("S", TIPO_ARTICOLO::SV, 4, 0, 1)}, 0, 0, 0},
        {"a pack without composition weighs 0", {linea("CARTNOKIT", TIPO_ARTICOLO::CB, 2, 0, 7.5, 1)}, 2, 0, 0},
        {"a pack weighs its components", {linea("CART6", TIPO_ARTICOLO::CB, 2, 0, 7.5)}, 2, 7.6, 3.96},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        scrivi(FILE_DETTAGLI_DOCUMENTO(), caso.righe);
        // Kept as raw bytes to prove that the calculation only reads the lines.
        const QByteArray dettagli = readBytes(FILE_DETTAGLI_DOCUMENTO());
        // Values no case expects, so a total left unwritten is noticed, also where the right
        // answer is 0.
        DATI_DOCUMENTO.NUMERO_COLLI = 99;
        DATI_DOCUMENTO.PESO_LORDO = 99;
        DATI_DOCUMENTO.PESO_NETTO = 99;

        CALCOLA_COLLI_PESI();

        EXPECT_EQ(DATI_DOCUMENTO.NUMERO_COLLI, caso.colli);
        // The weights are sums of products such as 0.6 x 6, which have no exact binary form, hence
        // the tolerance.
        EXPECT_NEAR(DATI_DOCUMENTO.PESO_LORDO, caso.lordo, 1e-9);
        EXPECT_NEAR(DATI_DOCUMENTO.PESO_NETTO, caso.netto, 1e-9);
        EXPECT_EQ(readBytes(FILE_DETTAGLI_DOCUMENTO()), dettagli);
    }
    // The last case has one pack, and the work file has one row for it: its components are weighed
    // without getting rows of their own.
    EXPECT_EQ(leggi(FILE_APPOGGIO()).size(), 1u);
}


// The work files the routines rewrite may hold records of another form under
// the same name (the VAT settlement's 440-byte rows, the mailing list's
// 416-byte documents in "APPOGGIO.DAT") or a half record: each is replaced
// whole, its old content neither read nor checked.
TEST_F(GrigliaProdotti, AWorkFileIsReplacedWhateverItHeld)
{
    // Only one line has a quantity, so both routines that use the work file must leave a single
    // row. It stays so on repeated runs, because the grid they work from has 0 on its other rows.
    scrivi(FILE_DETTAGLI_DOCUMENTO(), std::vector<REC_DETTAGLIO>{riga("BIONDA", "L1", 2)});
    // The order matters: the first routine needs the candidates written by SetUp, which the third
    // replaces with an empty file. The last two expect 0 rows because this test has no articles,
    // no stock file for that depot and no BAR list.
    const struct {
        const char* nome;
        QString file;
        std::function<void()> routine;
        std::size_t righe;
    } casi[] = {
        {"the lines entered", FILE_APPOGGIO(), [] { dati::PREPARA_DETTAGLI_GRIGLIA(FILTRO_PRODOTTI::TUTTI); }, 1},
        {"the quantities per code", FILE_APPOGGIO(), [] { dati::CALCOLA_COLLI_PESI(); }, 1},
        {"the candidates", FILE_GIACENZE_DOCUMENTO(),
         [] { dati::PREPARA_GIACENZE_DOCUMENTO(FILE_GIACENZE(10000)); }, 0},
        {"the list in force", FILE_LISTINO_TMP(), [] { dati::CARICA_LISTINO(QStringLiteral("BAR"), 0); }, 0},
    };
    for (const auto& c : casi) {
        for (const int byte : {440, 832, 975}) {
            SCOPED_TRACE(std::string(c.nome) + " over " + std::to_string(byte) + " bytes");
            QFile f(c.file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(byte, 'x'));
            // QFile buffers what it writes, so the file is closed to get the bytes onto disk
            // before the routine opens it.
            f.close();
            EXPECT_NO_THROW(c.routine());
            EXPECT_EQ(leggi(c.file).size(), c.righe);
        }
    }
}

} // namespace
