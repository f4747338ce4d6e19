// How texts, codes, dates and numbers are written into an e-invoice file: only
// characters the schema takes, the Windows-1252 extras in their ASCII form.

#include "einvoice/fatturapa/UTESTO_XML.h"

#include "platform/files/DayCount.h"

#include <gtest/gtest.h>

#include <QDate>

#include <vector>

TEST(TestoXml, CleansEveryTextToTheCharactersTheFileTakes)
{
    struct Caso {
        QString testo;
        int lunghezza;
        QString pulito;
        QString comeSalvato;
        QString inChiaro; // as the file's reader reads the whole text cleaned
    };
    const std::vector<Caso> casi = {
        {QStringLiteral("Birra & Co. s.r.l."), 0, QStringLiteral("Birra &#38; Co. s.r.l."),
         QStringLiteral("Birra &#38; Co. s.r.l."), QStringLiteral("Birra & Co. s.r.l.")},
        {QStringLiteral("Caff\u00e8 \u00e0 Perugia"), 0, QStringLiteral("Caff&#232; &#224; Perugia"),
         QStringLiteral("Caff&#232; &#224; Perugia"), QStringLiteral("Caff\u00e8 \u00e0 Perugia")},
        {QStringLiteral("5\u20ac l\u2019oste \u2013 sempre"), 0, QStringLiteral("5EUR l&#39;oste &#45; sempre"),
         QStringLiteral("5EUR l'oste - sempre"), QStringLiteral("5EUR l'oste - sempre")},
        {QStringLiteral("  riga\r\ndue\x01  "), 0, QStringLiteral("riga  due"), QStringLiteral("  riga&#13;&#10;due   "),
         QStringLiteral("riga  due")},
        {QStringLiteral("<a>"), 0, QStringLiteral("&#60;a&#62;"), QStringLiteral("&#60;a&#62;"), QStringLiteral("<a>")},
        {QStringLiteral("\u00e0bcdef"), 3, QStringLiteral("&#224;bc"), QStringLiteral("&#224;bc"), QStringLiteral("\u00e0bcdef")},
        // the length counts the text as the file holds it: the euro sign as "EUR"
        {QStringLiteral("\u20ac123"), 4, QStringLiteral("EUR1"), QStringLiteral("EUR1"), QStringLiteral("EUR123")},
        {QStringLiteral("\u0100\u4e2d"), 0, QStringLiteral("A&#63;"), QStringLiteral("A?"), QStringLiteral("A?")},
        // a no-break space is a character of the text, not a blank to trim
        {QStringLiteral("\u00a0x\u2026 "), 0, QStringLiteral("&#160;x..."), QStringLiteral("&#160;x... "),
         QStringLiteral("\u00a0x...")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(TESTO_XML(c.testo, c.lunghezza), c.pulito);
        EXPECT_EQ(TESTO_COME_SALVATO(c.testo, c.lunghezza), c.comeSalvato);
        EXPECT_EQ(TESTO_XML_IN_CHIARO(c.testo), c.inChiaro);
        EXPECT_EQ(TESTO_XML(TESTO_XML_IN_CHIARO(c.testo), c.lunghezza), c.pulito) << "cleaning the clear text changes nothing";
    }
}

TEST(TestoXml, AnArticleCodeIsMadePlain)
{
    EXPECT_EQ(TESTO_NOME_FILE(QStringLiteral("IPA/33 \"bott.\" 5\u00b0 \u00e8#x@")), QStringLiteral("IPA-33  bott.  5  e x@"));
    EXPECT_EQ(TESTO_NOME_FILE(QStringLiteral(" a\\b ")), QStringLiteral("a-b"));
}

TEST(TestoXml, DatesAndNumbersAsTheSchemaWritesThem)
{
    EXPECT_EQ(DATA_ISO(files::dayCountFromDate(QDate(2019, 3, 5))), QStringLiteral("2019-03-05"));
    struct Caso {
        double valore;
        int decimali;
        const char* testo;
    };
    const std::vector<Caso> casi = {
        {1234567.891, 2, "1234567.89"}, {-1.5, 2, "-1.50"}, {-0.001, 2, "0.00"},
        {0.123456, 5, "0.12346"},       {2.675, 2, "2.68"}, {10, 0, "10"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(NUMERO_XML(c.valore, c.decimali), QString::fromLatin1(c.testo)) << c.valore;
}
