// Document totals with VAT: slots, discounts, returns, gifts, split payment, the
// purchase shares, the account filter, the trace and the documents refused.

#include "core/UGLOBALI.h"

#include "platform/files/DayCount.h"
#include "platform/files/FaultInjection.h"
#include "platform/files/Paths.h"
#include "platform/files/RecordFile.h"

#include "core/URICERCA_PERIODO.h"

#include "tests/support/Records.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using files::joinPath;

// Without a code the rate decides it: above 0 gives IVA, while 0 or less gives N2, so an exempt
// line such as riga(1, 7, 0) needs no code of its own. Discounts, returns and gifts are added by
// the caller through con.
REC_DETTAGLIO riga(double quantita, double prezzo, double aliquota, const char* codiceIva = nullptr)
{
    return dettaglio(0, {}, quantita, [&](REC_DETTAGLIO& r) {
        r.PREZZO = prezzo;
        r.ALIQUOTA_IVA = aliquota;
        r.CODICE_IVA = codiceIva ? codiceIva : (aliquota > 0 ? "IVA" : "N2");
    });
}

// Repeats the rule by which the file routines recognise a purchase, since the in-memory ones must
// be told by a flag. Only the folder holding the file counts, ignoring case, and something must
// follow ACQ_: 2024/acq_diversi/5.DTT is a purchase, ACQ_CARFAT/2024/FATTURE_IMM/5.DTT is not.
bool cartellaDiAcquisti(const QString& percorso)
{
    const QString cartella = QFileInfo(percorso).dir().dirName().toUpper();
    return cartella.startsWith(QStringLiteral("ACQ_")) && cartella != QStringLiteral("ACQ_");
}

// The totals of the same lines taken in memory are those of the file to the last
// bit: every output and every slot.
void siAccordaConLeRigheInMemoria(const QString& percorso, const QString& esigibilita,
                                  std::optional<std::pair<double, double>> conti = std::nullopt)
{
    const dati::Totali daFile = conti ? dati::CALCOLA_TOTALI_PERIODO(percorso, esigibilita, conti->first, conti->second)
                                      : dati::CALCOLA_TOTALI(percorso, esigibilita);
    // An unreadable file gives no lines to compare, so the check ends before they are read.
    if (daFile.esito == dati::EsitoTotali::FILE_ILLEGGIBILE)
        return;
    const auto righe = files::readRecords<REC_DETTAGLIO>(percorso);
    const bool acquisto = cartellaDiAcquisti(percorso);
    const dati::Totali t = conti ? dati::TOTALI_RIGHE_PERIODO(righe, esigibilita, acquisto, conti->first, conti->second)
                                 : dati::TOTALI_RIGHE(righe, esigibilita, acquisto);
    // Plain equality and not EXPECT_DOUBLE_EQ, which would accept a difference of a few units in
    // the last place: both ways must give the same number.
    EXPECT_EQ(t.esito, daFile.esito);
    EXPECT_EQ(t.messaggio, daFile.messaggio);
    EXPECT_EQ(t.totale, daFile.totale);
    EXPECT_EQ(t.imponibile, daFile.imponibile);
    EXPECT_EQ(t.iva, daFile.iva);
    // Slots are numbered from 1: the first five are for rates above 0 and the sixth for exempt
    // lines.
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(t.ALIQUOTA[s], daFile.ALIQUOTA[s]) << "slot " << s;
        EXPECT_EQ(t.IMPONIBILE_ALIQUOTA[s], daFile.IMPONIBILE_ALIQUOTA[s]) << "slot " << s;
        EXPECT_EQ(t.IVA_ALIQUOTA[s], daFile.IVA_ALIQUOTA[s]) << "slot " << s;
        EXPECT_EQ(t.IMPONIBILE_DETRAIBILE[s], daFile.IMPONIBILE_DETRAIBILE[s]) << "slot " << s;
        EXPECT_EQ(t.IVA_DETRAIBILE[s], daFile.IVA_DETRAIBILE[s]) << "slot " << s;
    }
    EXPECT_EQ(t.IMPONIBILE_OMAGGI, daFile.IMPONIBILE_OMAGGI);
    EXPECT_EQ(t.CODICI_ESENTI, daFile.CODICI_ESENTI);
}

// Shares a temporary folder, the three outputs and the message script among the methods of a test.
// A test writes its lines with scrivi, totals them with calcola, then reads the outputs and the
// global slots, which hold the results of the last call.
class Totali : public ::testing::Test {
protected:
    QString dettagliTemp() const { return joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT")); }
    QString traccia() const { return joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.TXT")); }

    // Stores the lines, creating the folders.
    QString scrivi(const QString& percorso, const std::vector<REC_DETTAGLIO>& righe) const
    {
        QDir().mkpath(QFileInfo(percorso).path());
        files::writeRecords(percorso, righe);
        return percorso;
    }

    QString scrivi(const std::vector<REC_DETTAGLIO>& righe) const { return scrivi(dettagliTemp(), righe); }

    // Runs CALCOLA_TOTALI into the outputs below; the lines totalled in memory
    // must give the same.
    bool calcola(const QString& percorso, const QString& esigibilita = QStringLiteral("I"))
    {
        // The comparison goes first, so the globals and the trace read after this method come from
        // the named routine called last.
        siAccordaConLeRigheInMemoria(percorso, esigibilita);
        return CALCOLA_TOTALI(percorso, esigibilita, totale, imponibile, iva);
    }

    void siAspettaTuttoAZero() const
    {
        EXPECT_EQ(totale, 0.0);
        EXPECT_EQ(imponibile, 0.0);
        EXPECT_EQ(iva, 0.0);
        for (int s = 1; s <= 6; ++s) {
            EXPECT_EQ(ALIQUOTA[s], 0.0) << "slot " << s;
            EXPECT_EQ(IMPONIBILE_ALIQUOTA[s], 0.0) << "slot " << s;
            EXPECT_EQ(IVA_ALIQUOTA[s], 0.0) << "slot " << s;
            EXPECT_EQ(IMPONIBILE_DETRAIBILE[s], 0.0) << "slot " << s;
            EXPECT_EQ(IVA_DETRAIBILE[s], 0.0) << "slot " << s;
        }
        EXPECT_EQ(IMPONIBILE_OMAGGI, 0.0);
        EXPECT_TRUE(CODICI_ESENTI.isEmpty());
    }

    // Leaves a purchase's results in every global and output, so that a later
    // call must clear them.
    void calcolaUnAltroDocumento()
    {
        // The folder makes it a purchase, which fills the deductible shares too. One piece and one
        // gift with VAT at 100 give a taxable amount of 200, VAT of 44 and gifts of 100; the
        // second line leaves an exemption code.
        const QString acquisto = joinPath(CARTELLA_BASE, QStringLiteral("2024/ACQ_CARFAT/1.DTT"));
        scrivi(acquisto, {con(riga(1, 100, 22), [](auto& r) { r.OMAGGI = 1; r.IVA_OMAGGI = 1; }),
                          riga(1, 10, 0, "N2")});
        ASSERT_TRUE(calcola(acquisto));
        ASSERT_NE(IVA_ALIQUOTA[1], 0.0);
        ASSERT_NE(IMPONIBILE_DETRAIBILE[1], 0.0);
        ASSERT_NE(IMPONIBILE_OMAGGI, 0.0);
        ASSERT_FALSE(CODICI_ESENTI.isEmpty());
    }

    TempFolder cartella;
    MessageScript messaggi; // a message nobody expects fails the test
    // Starting at -1 keeps an output that was not written from passing for a zero total.
    double totale = -1;
    double imponibile = -1;
    double iva = -1;
};

TEST_F(Totali, RatesTakeSlotsInOrderOfFirstOccurrenceAndNearRatesJoinTheirSlot)
{
    // The first slot collects 100 + 50 + 1 = 151 although the last of these has rate 21.99995: it
    // lies 0.00005 from 22 and takes the slot's rate. 10.0002 lies 0.0002 from 10 and opens slot
    // 4. The line at rate 0 goes to slot 6, leaving slot 5 empty.
    calcola(scrivi({
        riga(1, 100, 22),
        riga(1, 100, 10),
        riga(1, 50, 22),
        riga(1, 10, 4),
        riga(1, 7, 0),
        riga(1, 1, 21.99995), // within 1e-4 of 22
        riga(1, 2, 10.0002),  // not within 1e-4 of 10: a slot of its own
    }));

    // Index 0 of these arrays is slot 1. VAT is taken per slot and rounded to cents: 2 at 10.0002%
    // gives 0.2, and 33.22 + 10 + 0.4 + 0.2 makes 43.82.
    const double aliquote[] = {22, 10, 4, 10.0002, 0, 0};
    const double imponibili[] = {151, 100, 10, 2, 0, 7};
    const double ive[] = {33.22, 10, 0.4, 0.2, 0, 0};
    for (int s = 1; s <= 6; ++s) {
        EXPECT_DOUBLE_EQ(ALIQUOTA[s], aliquote[s - 1]) << "slot " << s;
        EXPECT_DOUBLE_EQ(IMPONIBILE_ALIQUOTA[s], imponibili[s - 1]) << "slot " << s;
        EXPECT_DOUBLE_EQ(IVA_ALIQUOTA[s], ive[s - 1]) << "slot " << s;
    }
    EXPECT_DOUBLE_EQ(imponibile, 263); // the exempt slot is not taxable
    EXPECT_DOUBLE_EQ(iva, 43.82);
    EXPECT_DOUBLE_EQ(totale, 7 + 263 + 43.82);
}

// One VAT slot: what lands in it, in the VAT and in the total.
TEST(TotaliDiUnaAliquota, LinesDiscountsReturnsGiftsAndCollectability)
{
    // The total is the slot's taxable amount, less the gifts, plus the VAT unless the
    // collectability is S. Three pieces and two gifts with VAT at 5 give 25 - 10 + 5.5 = 20.5, and
    // with S 25 - 10 = 15.
    struct Caso {
        const char* nome;
        std::vector<REC_DETTAGLIO> righe;
        const char* esigibilita;
        double imponibileSlot;
        double ivaSlot;
        double omaggi;
        double totale;
    };
    // Cascaded discounts apply one after the other: 100 x 0.9 x 0.95 = 85.5, not 85. Rounding once
    // on the slot matters with three lines of 0.10: 22% of 0.30 is 0.066, so 0.07, while 0.02 a
    // line would make 0.06. With 10 pieces, 2 gifts and 11 returned, the quantity falls to -1,
    // which takes one gift, and the gift left gives a taxable 5, VAT of 1.1 and a total of 1.1.
    // Discounts adding up to 0.0001 are ignored; applied, they would take 1 off the million.
    const std::vector<Caso> casi = {
        {"discounts are cascaded",
         {con(riga(1, 100, 22), [](auto& r) { r.SCONTO1 = 10; r.SCONTO2 = 5; })}, "I", 85.5, 18.81, 0, 104.31},
        {"discounts summing to 1e-4 leave the price as it is",
         {con(riga(10000, 100, 22), [](auto& r) { r.SCONTO1 = 0.00005; r.SCONTO2 = 0.00005; })}, "I", 1000000,
         220000, 0, 1220000},
        {"the net price keeps 10 decimals",
         {con(riga(100000, 1, 10), [](auto& r) { r.SCONTO1 = 33.333333; })}, "I", 66666.67, 6666.67, 0, 73333.34},
        {"VAT is computed once on the slot, not line by line",
         {riga(1, 0.10, 22), riga(1, 0.10, 22), riga(1, 0.10, 22)}, "I", 0.30, 0.07, 0, 0.37},
        {"returns come off the quantity",
         {con(riga(10, 5, 22), [](auto& r) { r.RESO = 4; })}, "I", 30, 6.6, 0, 36.6},
        {"returns beyond the quantity eat into the gifts",
         {con(riga(10, 5, 22), [](auto& r) { r.OMAGGI = 2; r.RESO = 11; r.IVA_OMAGGI = 1; })}, "I", 5, 1.1, 5, 1.1},
        {"gifts never go below zero",
         {con(riga(1, 5, 22), [](auto& r) { r.OMAGGI = 2; r.RESO = 9; r.IVA_OMAGGI = 1; })}, "I", 0, 0, 0, 0},
        {"gifts with VAT are taxable but only their VAT is paid",
         {con(riga(3, 5, 22), [](auto& r) { r.OMAGGI = 2; r.IVA_OMAGGI = 1; })}, "I", 25, 5.5, 10, 20.5},
        {"gifts alone with VAT",
         {con(riga(0, 5, 22), [](auto& r) { r.OMAGGI = 2; r.IVA_OMAGGI = 1; })}, "I", 10, 2.2, 10, 2.2},
        {"gifts without VAT count nowhere",
         {con(riga(3, 5, 22), [](auto& r) { r.OMAGGI = 2; })}, "I", 15, 3.3, 0, 18.3},
        {"a line of neither quantity nor gifts above 0 is skipped", {riga(-2, 5, 22)}, "I", 0, 0, 0, 0},
        {"split payment leaves the VAT out of the total", {riga(1, 100, 22)}, "S", 100, 22, 0, 100},
        {"reverse charge keeps the VAT in the total", {riga(1, 100, 22)}, "R", 100, 22, 0, 122},
        {"split payment with gifts with VAT",
         {con(riga(3, 5, 22), [](auto& r) { r.OMAGGI = 2; r.IVA_OMAGGI = 1; })}, "S", 25, 5.5, 10, 15},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        TempFolder cartella;
        MessageScript messaggi;
        const QString percorso = joinPath(CARTELLA_TEMP, QStringLiteral("DETTAGLI.DAT"));
        files::writeRecords(percorso, c.righe);
        double totale = -1, imponibile = -1, iva = -1;
        siAccordaConLeRigheInMemoria(percorso, QString::fromLatin1(c.esigibilita));
        ASSERT_TRUE(CALCOLA_TOTALI(percorso, QString::fromLatin1(c.esigibilita), totale, imponibile, iva));
        EXPECT_DOUBLE_EQ(IMPONIBILE_ALIQUOTA[1], c.imponibileSlot);
        EXPECT_DOUBLE_EQ(imponibile, c.imponibileSlot);
        EXPECT_DOUBLE_EQ(iva, c.ivaSlot);
        if (c.imponibileSlot != 0) {
            EXPECT_DOUBLE_EQ(IVA_ALIQUOTA[1], c.ivaSlot);
        }
        EXPECT_DOUBLE_EQ(IMPONIBILE_OMAGGI, c.omaggi);
        EXPECT_DOUBLE_EQ(totale, c.totale);
    }
}

TEST_F(Totali, ExemptLinesFillSlotSixAndTheirCodesAreCutAtTwentyCharacters)
{
    // Slot 6 adds 10 + 20 + 1 + 1 + 1 + 1 = 34; the line of quantity 0 adds neither amount nor
    // code.
    calcola(scrivi({
        riga(1, 10, 0, "N2"),
        riga(1, 20, 22),
        riga(2, 10, 0, "N2"),
        riga(1, 1, 0, "ART15"),
        riga(0, 1, 0, "SALTATA"), // not counted: no code either
        riga(1, 1, 0, "ART10"),
        riga(1, 1, -1, "N3.1"),   // a rate below 0 is exempt too
        riga(1, 1, 0, "N4"),
    }));

    // Codes are joined in line order, repeated ones included, with a blank between. Whole, the
    // text would be N2 N2 ART15 ART10 N3.1 N4; the cut at 20 characters falls inside N3.1.
    EXPECT_EQ(CODICI_ESENTI, QStringLiteral("N2 N2 ART15 ART10 N3"));
    EXPECT_DOUBLE_EQ(IMPONIBILE_ALIQUOTA[6], 34);
    EXPECT_EQ(ALIQUOTA[6], 0.0);
    EXPECT_EQ(ALIQUOTA[2], 0.0);
    EXPECT_DOUBLE_EQ(imponibile, 20);
    EXPECT_DOUBLE_EQ(iva, 4.4);
    EXPECT_DOUBLE_EQ(totale, 34 + 20 + 4.4);
}

TEST_F(Totali, DeductibleSharesOnlyForLinesStoredInAPurchaseRegisterFolder)
{
    // The share counted is what remains after PERC_DEDUCIBILE: 100 at 100 leaves 0 and 200 at 40
    // leaves 120, so slot 1 expects 120 with VAT of 26.4; the exempt 30 at 50 leaves 15.
    const std::vector<REC_DETTAGLIO> righe = {
        con(riga(2, 50, 22), [](auto& r) { r.PERC_DEDUCIBILE = 100; }),
        con(riga(1, 200, 22), [](auto& r) { r.PERC_DEDUCIBILE = 40; }),
        con(riga(1, 30, 0), [](auto& r) { r.PERC_DEDUCIBILE = 50; }),
    };
    struct Caso {
        QString cartella;
        bool acquisto;
    };
    // Only the folder directly holding the file decides: ACQ_ higher up the path, in the middle of
    // a name or one level above does not make a purchase.
    const std::vector<Caso> casi = {
        {"2024/ACQ_CARFAT", true},
        {"2024/ACQ_NOTE_CRED", true},
        {"2024/acq_diversi", true},               // folder names ignore case
        {"TEMP_TORVENAL", false},                 // a purchase being edited
        {"ACQ_CARFAT/2024/FATTURE_IMM", false},   // sales under an installation path with "ACQ_"
        {"DATI_ACQ_2024/FATTURE_IMM", false},
        {"2024/ACQ_CARFAT/COPIA", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cartella.toStdString());
        ASSERT_TRUE(calcola(scrivi(joinPath(joinPath(CARTELLA_BASE, c.cartella), QStringLiteral("5.DTT")), righe)));
        EXPECT_DOUBLE_EQ(IMPONIBILE_DETRAIBILE[1], c.acquisto ? 120 : 0);
        EXPECT_DOUBLE_EQ(IVA_DETRAIBILE[1], c.acquisto ? 26.4 : 0);
        EXPECT_DOUBLE_EQ(IMPONIBILE_DETRAIBILE[6], c.acquisto ? 15 : 0);
        EXPECT_EQ(IVA_DETRAIBILE[6], 0.0);
        // the shares never change the document's totals
        EXPECT_DOUBLE_EQ(imponibile, 300);
        EXPECT_DOUBLE_EQ(totale, 30 + 300 + 66);
    }
}

TEST_F(Totali, PeriodCountsOnlyTheLinesOfTheAccount)
{
    // The amounts are powers of two, so a sum tells which lines were counted: 3 can only be 1 + 2.
    // Account 101.00008 still matches 101, 101.0001 does not, and the line of 8 has 101 as its
    // sales account, so a search for the purchase account passes it over.
    const QString percorso = scrivi({
        con(riga(1, 1, 22), [](auto& r) { r.CONTO_ACQUISTI = 101; }),
        con(riga(1, 2, 22), [](auto& r) { r.CONTO_ACQUISTI = 101.00008; }),
        con(riga(1, 4, 22), [](auto& r) { r.CONTO_ACQUISTI = 101.0001; }),
        con(riga(1, 8, 22), [](auto& r) { r.CONTO_VENDITE = 101; }),
        con(riga(1, 16, 0), [](auto& r) { r.CONTO_VENDITE = 205; }),
        riga(1, 32, 22), // no account
    });
    struct Caso {
        const char* nome;
        double contoAcquisti;
        double contoVendite;
        double imponibile;
        double esenti;
    };
    // The two accounts are alternatives: a line counts if either matches, so 101 and 205 give 3
    // taxable and 16 exempt. An account of 0 means none asked for; it does not match the line of
    // 32, which has no account.
    const std::vector<Caso> casi = {
        {"purchase account within 9e-5", 101, 0, 3, 0},
        {"sales account", 0, 101, 8, 0},
        {"sales account of an exempt line", 0, 205, 0, 16},
        {"either account", 101, 205, 3, 16},
        {"no account counts no line", 0, 0, 0, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        siAccordaConLeRigheInMemoria(percorso, QStringLiteral("I"), std::pair{c.contoAcquisti, c.contoVendite});
        ASSERT_TRUE(CALCOLA_TOTALI_PERIODO(percorso, QStringLiteral("I"), totale, c.contoAcquisti, c.contoVendite,
                                           imponibile, iva));
        EXPECT_DOUBLE_EQ(imponibile, c.imponibile);
        EXPECT_DOUBLE_EQ(IMPONIBILE_ALIQUOTA[6], c.esenti);
    }
}

TEST_F(Totali, TraceHoldsOneFixedWidthLinePerLineCounted)
{
    // The number opening each trace line is the position in the file, so the skipped first line
    // makes the trace begin at 2.
    calcola(scrivi({
        con(riga(0, 1, 22), [](auto& r) { r.CODICE = "SALTATA"; }),
        con(riga(12, 1.5, 22), [](auto& r) {
            r.CODICE = "BIRRA01";
            r.LOTTO = "L24";
            r.DESCRIZIONE = "BIONDA 33CL";
            r.RESO = 2;
        }),
        con(riga(3, 0.5, 0, "ESENTE_ART_10"), [](auto& r) {
            r.CODICE = "+";
            r.DESCRIZIONE = QString(90, QLatin1Char('D'));
        }),
        con(riga(1234.5, 123456.78901, 22), [](auto& r) { r.CODICE = "X"; }),
    }));

    // A line holds 80 characters of description, 26 of amounts, a bar and CRLF, 109 bytes in all.
    // The quantity is net of returns, 12 - 2 = 10, and an empty lot leaves two blanks after the
    // code.
    const auto blanks = [](int n) { return std::string(static_cast<std::size_t>(n), ' '); };
    const std::string riga2 = "2 BIRRA01 L24 BIONDA 33CL reso 2";
    const std::string importi2 = " | 10 x 1,5 + IVA 22%";
    const std::string riga3 = "3 +  " + std::string(75, 'D');
    const std::string importi3 = " | 3 x 0,5 ESENTE_ART";
    const std::string riga4 = "4 X  ";
    // The amounts are cut at 26 characters, which here falls right after the price and drops the
    // VAT.
    const std::string importi4 = " | 1.234,5 x 123.456,78901 + IVA 22%";
    const std::string atteso = riga2 + blanks(80 - static_cast<int>(riga2.size())) + importi2
        + blanks(26 - static_cast<int>(importi2.size())) + "|\r\n" + riga3 + importi3
        + blanks(26 - static_cast<int>(importi3.size())) + "|\r\n" + riga4 + blanks(80 - static_cast<int>(riga4.size()))
        + importi4.substr(0, 26) + "|\r\n";
    EXPECT_EQ(readBytes(traccia()).toStdString(), atteso);
}

TEST_F(Totali, UnreadableLinesFileGivesZeroTotalsAndFails)
{
    const QString danneggiato = joinPath(CARTELLA_TEMP, QStringLiteral("DANNEGGIATO.DAT"));
    writeBytesFile(danneggiato, QByteArray(100, 'x')); // not a whole number of lines
    // Missing and damaged files must be treated alike. Before each, another document is totalled,
    // so that zeros and an empty trace can come only from the failing call.
    for (const QString& percorso : {joinPath(CARTELLA_TEMP, QStringLiteral("MANCA.DAT")), danneggiato}) {
        SCOPED_TRACE(percorso.toStdString());
        calcolaUnAltroDocumento();
        EXPECT_FALSE(calcola(percorso));
        siAspettaTuttoAZero();
        EXPECT_TRUE(QFileInfo::exists(traccia()));
        EXPECT_TRUE(readBytes(traccia()).isEmpty());
        EXPECT_EQ(dati::CALCOLA_TOTALI(percorso, QStringLiteral("I")).esito, dati::EsitoTotali::FILE_ILLEGGIBILE);
    }
    EXPECT_TRUE(messaggi.requests().empty());
}

TEST_F(Totali, FiveRatesFitAndASixthRefusesTheDocument)
{
    // 4.00001 joins the slot of 4 and the rate 0 goes to slot 6, so five rates are in use and the
    // document passes: the taxable amount is 6 x 100 = 600.
    std::vector<REC_DETTAGLIO> righe = {riga(1, 100, 4), riga(1, 100, 5), riga(1, 100, 10), riga(1, 100, 22),
                                        riga(1, 100, 7.5), riga(1, 100, 0), riga(1, 100, 4.00001)};
    EXPECT_TRUE(calcola(scrivi(righe)));
    EXPECT_DOUBLE_EQ(imponibile, 600);

    righe.push_back(riga(1, 100, 1));
    scrivi(righe);
    // The line at 1% brings the sixth rate. The routine returning a struct refuses by its outcome
    // and leaves the amounts at 0, without a message.
    const dati::Totali rifiutati = dati::CALCOLA_TOTALI(dettagliTemp(), QStringLiteral("I"));
    EXPECT_EQ(rifiutati.esito, dati::EsitoTotali::TROPPE_ALIQUOTE);
    EXPECT_EQ(rifiutati.totale, 0.0);
    EXPECT_EQ(rifiutati.IMPONIBILE_ALIQUOTA[1], 0.0);
    EXPECT_TRUE(messaggi.requests().empty()); // only the named routine tells the user

    calcolaUnAltroDocumento();
    // The answer must be queued before the call that shows the message. calcola also totals twice
    // through the dati routines, which stay silent, so exactly one request is recorded.
    messaggi.answer(ui::Button::Ok);
    EXPECT_FALSE(calcola(dettagliTemp()));
    ASSERT_EQ(messaggi.requests().size(), 1u);
    EXPECT_EQ(messaggi.requests()[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(messaggi.requests()[0].text,
              QStringLiteral("IL DOCUMENTO HA PIÙ DI CINQUE ALIQUOTE IVA DIVERSE (LA SESTA È 1%): "
                             "NON È POSSIBILE CALCOLARNE I TOTALI"));
    siAspettaTuttoAZero();
    EXPECT_TRUE(readBytes(traccia()).isEmpty());
}

// A register's year totalled in memory: two thousand documents, no work file
// written, no trace.
TEST_F(Totali, TotallingLinesInMemoryWritesNoFile)
{
    std::vector<std::vector<REC_DETTAGLIO>> documenti;
    for (int d = 0; d < 2000; ++d)
        documenti.push_back({riga(d % 7 + 1, 10.5, 22), riga(1, d, 10), riga(2, 3, 0, "N2")});
    // The snapshot precedes the loop, and reset brings the step count back to 0, so the checks
    // below see only what the loop itself does to files.
    const auto prima = folderSnapshot(cartella.path());
    files::FaultInjection::reset();

    double somma = 0;
    for (const auto& righe : documenti)
        somma += dati::TOTALI_RIGHE(righe, QStringLiteral("I"), false).totale;

    EXPECT_EQ(files::FaultInjection::stepsSoFar(), 0);
    EXPECT_EQ(folderSnapshot(cartella.path()), prima);
    EXPECT_FALSE(QFileInfo::exists(traccia()));
    EXPECT_GT(somma, 0);
    EXPECT_TRUE(messaggi.requests().empty());
}

// A report meeting a document it cannot total stops and names it; the search's
// CSV is not written and no preview opens.
TEST_F(Totali, AReportStopsAtADocumentItCannotTotalAndNamesIt)
{
    std::vector<REC_DETTAGLIO> righe;
    // The order matters to the message: 1% comes last and is therefore the sixth rate it names.
    for (double aliquota : {4.0, 5.0, 10.0, 22.0, 7.5, 1.0})
        righe.push_back(riga(1, 100, aliquota));
    const REC_DOCUMENTO fattura = documento(3, 12, *files::parseDayCount(QStringLiteral("15/03/2024")),
                                            [](REC_DOCUMENTO& d) { d.RAGIONE_SOCIALE = "Birreria Centrale"; });
    const REC_DOCUMENTO acquisto = con(fattura, [](REC_DOCUMENTO& d) { d.RIFERIMENTO = "A/77"; });
    const QString attesoVendita = QStringLiteral("IL DOCUMENTO N. 12 DEL 15/03/2024 DI Birreria Centrale HA PIÙ DI "
                                                 "CINQUE ALIQUOTE IVA DIVERSE (LA SESTA È 1%): NON È POSSIBILE "
                                                 "CALCOLARNE I TOTALI: L'ELABORAZIONE È INTERROTTA");
    const QString attesoAcquisto = QString(attesoVendita).replace(QStringLiteral("15/03/2024 DI"),
                                                                  QStringLiteral("15/03/2024 (RIF. A/77) DI"));
    for (const auto& [doc, atteso] : {std::pair{fattura, attesoVendita}, std::pair{acquisto, attesoAcquisto}}) {
        try {
            dati::TOTALI_DEL_DOCUMENTO(doc, righe, false);
            ADD_FAILURE() << "the document was totalled";
        } catch (const TotaliRifiutati& e) {
            EXPECT_EQ(e.messaggio(), atteso);
        }
    }
    EXPECT_EQ(dati::TOTALI_DEL_DOCUMENTO_PERIODO(fattura, righe, false, 0, 0).totale, 0.0)
        << "no line of the account: nothing to refuse";

    messaggi.answer(ui::Button::Ok);
    std::unique_ptr<report::ReportJob> stampa;
    // The body writes a CSV field before it throws, so the missing file at the end shows that a
    // search stopped halfway leaves no CSV behind. ESEGUI_RICERCA catches the exception itself,
    // shows its text and returns false.
    const bool riuscita = ESEGUI_RICERCA(QStringLiteral("RIC_PROVA.CSV"), [&](FileCsv& csv) {
        csv.testo(QStringLiteral("12"));
        dati::TOTALI_DEL_DOCUMENTO(fattura, righe, false);
        return std::unique_ptr<report::ReportJob>();
    }, stampa);
    EXPECT_FALSE(riuscita);
    ASSERT_EQ(messaggi.requests().size(), 1u);
    EXPECT_EQ(messaggi.requests()[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(messaggi.requests()[0].text, attesoVendita);
    EXPECT_FALSE(QFileInfo::exists(joinPath(CARTELLA_TEMP, QStringLiteral("RIC_PROVA.CSV"))));
}

} // namespace
