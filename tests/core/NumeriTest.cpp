#include "core/UGLOBALI_NUMERI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Doubles are compared exactly: every expected value is written as the literal
// whose nearest real the routine must produce.

TEST(RealeATesto, WritesFixedDecimalsWithCommaAndNoGrouping)
{
    struct Caso { int d; double x; const char* atteso; };
    const std::vector<Caso> casi = {
        {2, 0.125, "0,13"},        // exact half, raised
        {2, 2.675, "2,67"},        // stored just below 2.675
        {2, 9.995, "9,99"},        // stored just below 9.995
        {2, 0.005, "0,01"},        // stored just above 0.005
        {2, 0.0049, "0,00"},
        {2, 0.999, "1,00"},        // the carry adds an integer digit
        {2, -1234.5, "-1234,50"},
        {0, 2.5, "3"},
        {0, 0.4, "0"},
        {-2, 7.25, "7"},           // no decimals below 0 either
        {5, 1.0 / 3.0, "0,33333"},
        {5, 1e-7, "0,00000"},
        {3, 1234567.891, "1234567,891"},
        {2, 1e20, "100000000000000000000,00"},
        {2, 0.0, "0,00"},
        {5, 48.0, "48,00000"},     // whole numbers, as a quantity mostly is
        {0, -48.0, "-48"},
        {5, -0.0, "0,00000"},
        {2, 9007199254740991.0, "9007199254740991,00"},
        {3, -1e15, "-1000000000000000,000"},
        {1, 9007199254740992.0, "9007199254740992,0"},
        // the 18 digits of a real rounded on integers
        {0, 0.7, "1"},                       // every digit dropped, the first raising
        {3, 99999.9995, "100000,000"},       // the carry runs into the integer digits
        {10, 1.0 / 3.0, "0,3333333333"},
        {17, 0.1, "0,10000000000000001"},    // the eighteenth digit shows
        {2, -999.995, "-1000,00"},
        {2, -0.004, "-0,00"},                // a negative that rounds to zero keeps its sign
        // the 18 digits read from the binary value itself, below 2^20 and from 1e-11 on
        {17, 0.000000007450580596923828125, "0,00000000745058060"}, // 2^-27: nineteen digits, the last a 5
        {12, 1048575.9999999999, "1048575,999999999880"},
        {11, 1e-11, "0,00000000001"},
        {16, 0.99999999999999989, "0,9999999999999999"},           // the eighteenth digit carries into a tenth
        {10, 12.35 / 122 * 100, "10,1229508197"},
    };
    for (const auto& c : casi) {
        QString testo;
        REALE_A_TESTO(c.d, testo, c.x);
        EXPECT_EQ(testo, QString::fromLatin1(c.atteso)) << "x = " << c.x << ", d = " << c.d;
    }
}

TEST(TestoAIntero, CollectsTheDigitsOfTheFirstTwentyCharacters)
{
    struct Caso { QString testo; std::int32_t atteso; };
    const std::vector<Caso> casi = {
        {"1.234", 1234},
        {"12,5", 125},
        {"", 0},
        {"abc", 0},
        {"-42", -42},
        {"4-2", -42},               // a "-" anywhere makes it negative
        {"  7  ", 7},
        {QString(20, u' ') + "5", 0},  // digits after the 20th character are not read
        {QString(19, u' ') + "56", 5},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 2147483647},     // beyond the range: its nearest end
        {"99999999999999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : casi) {
        std::int32_t valore = -1;
        TESTO_A_INTERO(c.testo, valore);
        EXPECT_EQ(valore, c.atteso) << c.testo.toStdString();
    }
}

TEST(TestoAReale, ReadsADecimalCommaAndRoundsHalfAwayFromZero)
{
    struct Caso { QString testo; int d; double atteso; };
    const std::vector<Caso> casi = {
        {"1.234,5", 2, 1234.5},
        {"-0,5", 2, -0.5},
        {"12,3,4", 2, 12.34},        // later commas are skipped
        {"", 2, 0.0},
        {"-", 2, 0.0},
        {",5", 1, 0.5},
        {"2,675", 2, 2.68},          // the digits typed are rounded, not their binary value
        {"1,005", 2, 1.01},
        {"-2,675", 2, -2.68},
        {"99,995", 2, 100.0},
        {"3,14159", 0, 3.0},
        {"3,5", 0, 4.0},
        {"1,2.3", 2, 1.23},          // a second point among the decimals is skipped
        {"12 345,6", 1, 12345.6},
        {"1.234.567,891", 3, 1234567.891},
        {"1,23456789", 5, 1.23457},
        {"0,0000049", 5, 0.0},
        {"1234567890,123456789012", 9, 1234567890.123456789},  // only 20 characters read
    };
    for (const auto& c : casi) {
        double valore = -1;
        TESTO_A_REALE(c.testo, c.d, valore);
        EXPECT_EQ(valore, c.atteso) << c.testo.toStdString() << ", d = " << c.d;
    }
}

TEST(FormattaNumero, GroupsThousandsAndShowsDecimalsWithComma)
{
    struct Caso { double x; int w; int d; QString atteso; };
    const std::vector<Caso> casi = {
        {-1234.5, 0, 2, "-1.234,50"},
        {0, 0, 2, "0,00"},
        {0, 0, 0, "0"},
        {3.25, 0, 0, "3,25"},
        {1234567.891, 0, 0, "1.234.567,891"},
        {12.5, 8, 2, "       12,50"},
        {-0.001, 0, 2, "0,00"},
        {1.5, 0, 4, "1,5000"},
        {1.5, 0, 0, "1,5"},
        // automatic decimals: those of the fraction rounded to 5 decimals
        {0.12345, 0, 0, "0,12345"},
        {0.123456, 0, 0, "0,12346"},
        {0.999996, 0, 0, "1"},
        {2.999996, 0, 0, "3"},
        {0.000004, 0, 0, "0"},
        {-0.25, 0, 0, "-0,25"},
        {-0.004, 0, 0, "-0,004"},
        {-0.000001, 0, 0, "0"},
        // a whole number: no decimals, whatever its size or sign
        {1234, 0, 0, "1.234"},
        {-1234567, 0, 0, "-1.234.567"},
        {1e15, 0, 0, "1.000.000.000.000.000"},
        {-0.0, 0, 0, "0"},
        // no decimals
        {2.5, 0, -1, "3"},
        {-2.5, 0, -1, "-3"},
        {0.4, 0, -1, "0"},
        // grouping
        {999, 0, -1, "999"},
        {1234, 0, -1, "1.234"},
        {123456, 0, -1, "123.456"},
        {1234567, 0, -1, "1.234.567"},
        {123456789012.0, 0, -1, "123.456.789.012"},
        {1234567890123.0, 0, -1, "1.234.567.890.123"},
        {1e15, 0, -1, "1.000.000.000.000.000"},
        {-1234567890123.25, 0, 2, "-1.234.567.890.123,25"},
        // width: the signed integer part padded to w + 1 when it fits in w
        {-12.5, 4, 2, "  -12,50"},
        {123456789, 8, -1, "123.456.789"},
        {1234, 5, 0, " 1.234"},
        {12.5, 25, 2, QString(24, u' ') + "12,50"},
        // the fixed text rounds the stored value
        {2.675, 0, 2, "2,67"},
        {0.125, 0, 2, "0,13"},
    };
    for (const auto& c : casi) {
        QString testo;
        FORMATTA_NUMERO(testo, c.w, c.d, c.x);
        EXPECT_EQ(testo, c.atteso) << "x = " << c.x << ", w = " << c.w << ", d = " << c.d;
    }
}

TEST(Arrotonda, RoundsHalfAwayFromZero)
{
    struct Caso { double valore; int n; double atteso; };
    const std::vector<Caso> casi = {
        {2.345, 2, 2.35},
        {-2.345, 2, -2.35},
        {0.5, 0, 1.0},
        {-0.5, 0, -1.0},
        {1.5, 0, 2.0},
        {0.49, 0, 0.0},
        {2.675, 2, 2.68},     // stored below the half, rounded as written
        {-2.675, 2, -2.68},
        {1.005, 2, 1.01},
        {-1.005, 2, -1.01},
        {0.285, 2, 0.29},
        {1.115, 2, 1.12},
        {9.995, 2, 10.0},
        {1.23456789, 5, 1.23457},
        {0.000015, 5, 0.00002},
        {2.5, -1, 3.0},       // no decimals when n is 0 or less
        {-0.001, 2, 0.0},
        {0.1, 12, 0.1},
        {1e10, 10, 1e10},     // far beyond a 64-bit integer once scaled
        {-1e19, 0, -1e19},
        {1e300, 2, 1e300},
        {1.1 * 25, 5, 27.5},          // 27.500000000000004: rounded through its 18 digits
        {12.35 / 122 * 100, 2, 10.12},
        {-7.15 * 3, 2, -21.45},
        {899999.994999, 2, 899999.99},
    };
    for (const auto& c : casi) {
        double valore = c.valore;
        ARROTONDA(valore, c.n);
        EXPECT_EQ(valore, c.atteso) << c.valore << " to " << c.n << " decimals";
    }
}

// A real that is already a decimal of at most n decimals comes back as it is;
// one a hair away from it is rounded through its digits.
TEST(Arrotonda, ADecimalOfAtMostNDecimalsIsItsOwnRounding)
{
    for (int n = 0; n <= 10; ++n) {
        for (int d = 0; d <= n; ++d) {
            const double scala = POTENZA(d, 10.0);
            for (const double k : {1.0, 7.0, 345.0, 2675.0, 99999.0, 1234567.0, 131071.0 * scala - 1}) {
                const double valore = k / scala;
                EXPECT_EQ(numeri::ARROTONDA(valore, n), valore) << k << "e-" << d << " to " << n << " decimals";
                EXPECT_EQ(numeri::ARROTONDA(-valore, n), -valore) << -k << "e-" << d << " to " << n << " decimals";
            }
        }
    }
    EXPECT_EQ(numeri::ARROTONDA(std::nextafter(2.675, 3.0), 2), 2.68);
    EXPECT_EQ(numeri::ARROTONDA(std::nextafter(2.67, 2.0), 2), 2.67);
    EXPECT_EQ(numeri::ARROTONDA(std::nextafter(1.5, 1.0), 0), 2.0); // its 18 digits read 1.5
}

TEST(Potenza, MultipliesTheBaseNTimes)
{
    struct Caso { std::int32_t n; double x; double atteso; };
    const std::vector<Caso> casi = {
        {0, 10.0, 1.0}, {-3, 10.0, 1.0}, {1, 10.0, 10.0}, {3, 10.0, 1000.0},
        {10, 10.0, 1e10}, {2, 1.5, 2.25}, {3, -2.0, -8.0},
    };
    for (const auto& c : casi)
        EXPECT_EQ(POTENZA(c.n, c.x), c.atteso) << c.x << "^" << c.n;
}

// Each valid code with its check character replaced by the next one in turn.
QString conAltroControllo(const QString& codice, QChar primo, QChar ultimo)
{
    QString errato = codice;
    const QChar c = errato.back();
    errato.back() = c == ultimo ? primo : QChar(c.unicode() + 1);
    return errato;
}

TEST(ControllaCodiceFiscale, AcceptsTheCheckLetterOnly)
{
    const std::vector<QString> validi = {
        "RSSMRA85T10A562S",
        "BNCLRA90A41F205I",
        "VRDGPP80E15H501Q",
        "RSSMRA85T10A56NH",   // omocodia: digits replaced by letters
        "RSSMRA85T10A5SNT",
        "RSSMRAURTMLASRNO",
    };
    for (const auto& codice : validi) {
        EXPECT_TRUE(CONTROLLA_CODICE_FISCALE(codice)) << codice.toStdString();
        const QString errato = conAltroControllo(codice, u'A', u'Z');
        EXPECT_FALSE(CONTROLLA_CODICE_FISCALE(errato)) << errato.toStdString();
    }

    const std::vector<QString> errati = {
        "",
        "RSSMRA85T10A562",      // 15 characters
        "RSSMRA85T10A562SX",    // 17
        " RSSMRA85T10A562",
        "rssmra85t10a562s",     // lower case
        "RSSMRA85T10A5621",     // a digit as check character
        "RSSMRA85T10A56:N",     // punctuation with its check letter computed as 0
        "RSSMRA85T10A5?2M",
        "RSSMRA85T10A56 S",
        "RSS MRA80A01H501",     // a blank among the letters
        "ABC",
        "12345",
        // Right check letters on texts that are no fiscal code: each character
        // where it does not belong.
        "RSSMR180A01H501V",     // a digit among the surname and name letters
        "RSSMRA80101H501T",     // a digit for the month letter
        "RSSMRA8XA01H501R",     // a letter for a digit that stands for no digit
        "RSSMRA80A01H5O1I",     // "O" for zero
        "123456789012345A",
    };
    for (const auto& codice : errati)
        EXPECT_FALSE(CONTROLLA_CODICE_FISCALE(codice)) << codice.toStdString();
}

// A fiscal code as the party and company forms take it: a person's 16
// characters, or the 11 digits of a company, which are a VAT number.
TEST(CodiceFiscaleAccettato, IsAPersonsCodeOrACompanysNumber)
{
    const struct {
        const char* codice;
        bool accettato;
    } casi[] = {
        {"RSSMRA80A01H501U", true},  {"RSSMRA80A0LH501Y", true}, // L stands for 0
        {"01234567897", true},       {"RSSMRA80A01H501X", false}, {"01234567890", false},
        {"IT01234567897", false},    {"00000000000", false},      {"ABC", false},
        {"12345", false},            {"RSS MRA80A01H501", false}, {"", false},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(CODICE_FISCALE_ACCETTATO(QString::fromLatin1(caso.codice)), caso.accettato) << caso.codice;
}

TEST(ControllaPartitaIva, AcceptsElevenDigitsWithTheirCheckDigit)
{
    const std::vector<QString> validi = {
        "01234567897",
        "12345678903",
        "98765432103",
        "07740000646",
        "IT12345678903",
        "IT07740000646",
    };
    for (const auto& numero : validi) {
        EXPECT_TRUE(CONTROLLA_PARTITA_IVA(numero)) << numero.toStdString();
        const QString errato = conAltroControllo(numero, u'0', u'9');
        EXPECT_FALSE(CONTROLLA_PARTITA_IVA(errato)) << errato.toStdString();
    }

    const std::vector<QString> errati = {
        "",
        "IT",
        "1234567890",           // 10 digits
        "123456789033",         // 12
        "1234567890A",
        "it12345678903",
        " 12345678903",
        "12345678903 ",
        "IT12345678903XYZ",     // trailing characters after the number
        "AB12345678903IT",      // "IT" elsewhere than in front
        "IT 12345678903",
        "00000000000",          // its check digit is right, but no number is all zeros
        "IT00000000000",
    };
    for (const auto& numero : errati)
        EXPECT_FALSE(CONTROLLA_PARTITA_IVA(numero)) << numero.toStdString();
}

TEST(Iban, LettersBecomeTheirNumbers)
{
    const std::vector<std::pair<QString, QString>> casi = {
        {"IT60X", "18296033"}, {"AZ", "1035"}, {"a1", "a1"}, {"", ""}, {"12-B", "12-11"},
    };
    for (const auto& [testo, atteso] : casi) {
        QString risultato;
        IBAN_LETTERE_A_NUMERI(testo, risultato);
        EXPECT_EQ(risultato, atteso) << testo.toStdString();
    }
}

TEST(Iban, RemainderModulo97)
{
    const std::vector<std::pair<QString, int>> casi = {
        {"IT60X0542811101000000123456", 1},
        {"it60x0542811101000000123456", 1},
        {"IBANIT60X0542811101000000123456", 1},
        {"IT61X0542811101000000123456", 2},
        {"IT60X0542811101000000123457", 28},
        {"", 0},
        {"IT60X05428111010000001234!6", 0},   // a character that is no letter or digit
        {"IT60 X054", 0},                      // blanks are the caller's to remove
    };
    for (const auto& [testo, atteso] : casi)
        EXPECT_EQ(IBAN_MODULO_97(testo), atteso) << testo.toStdString();
}

TEST(Iban, ControllaIbanAcceptsValidIbansInAnyWriting)
{
    const std::vector<QString> validi = {
        "IT60X0542811101000000123456",
        "IT06A0306909606100000063283",
        "DE89370400440532013000",
        "GB82WEST12345698765432",
        "NO9386011117947",                          // the shortest there are
        "IT93X05428111010000001234567890123",       // 34 characters, the most
        "IT60 X054 2811 1010 0000 0123 456",
        "it60x0542811101000000123456",
        "IBAN IT60 X054 2811 1010 0000 0123 456",
        "IT60X0542811101000000123456" + QString(7, u' '),
    };
    for (const auto& iban : validi)
        EXPECT_TRUE(CONTROLLA_IBAN(iban)) << iban.toStdString();

    const std::vector<QString> errati = {
        "IT61X0542811101000000123456",
        "IT60X0542811101000000123457",
        "IT60-X054-2811-1010-0000-0123-456",
        "",
        "1",                                        // remainder 1, yet no IBAN
        "98",
        "IT2012345",                                // check digits right, too short
        "IT45X0542811101000000123456789012345",     // check digits right, too long
        "1203X0542811101000000123456",              // remainder 1, digits for the country
    };
    for (const auto& iban : errati)
        EXPECT_FALSE(CONTROLLA_IBAN(iban)) << iban.toStdString();
}

} // namespace
