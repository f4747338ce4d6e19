/*
 * Turns texts, day counts and numbers into the strings a FatturaPA file holds. The three XML text
 * functions first pass through latino1, which leaves Latin-1 characters only; they then differ in
 * what becomes a numeric reference and in whether the ends are trimmed. TESTO_NOME_FILE takes the
 * raw text instead and substitutes character by character. Nothing is kept between calls, so the
 * functions can be used in any order.
 */
#include "einvoice/fatturapa/UTESTO_XML.h"

#include "core/UGLOBALI_NUMERI.h"
#include "platform/files/DayCount.h"

#include <QDate>

namespace {

struct TestoXmlAscii {
    char16_t carattere;
    const char* ascii;
};

// The characters Windows-1252 keeps at 0x80-0x9F, in their ASCII form.
constexpr TestoXmlAscii TESTO_XML_ASCII[] = {
    {u'\u20AC', "EUR"}, {u'\u201A', ","}, {u'\u0192', "f"},   {u'\u201E', "\""}, {u'\u2026', "..."},
    {u'\u2020', "+"},   {u'\u2021', "+"}, {u'\u02C6', "^"},   {u'\u2030', "o/oo"}, {u'\u0160', "S"},
    {u'\u2039', "<"},   {u'\u0152', "OE"}, {u'\u017D', "Z"},  {u'\u2018', "'"},  {u'\u2019', "'"},
    {u'\u201C', "\""},  {u'\u201D', "\""}, {u'\u2022', "-"},  {u'\u2013', "-"},  {u'\u2014', "-"},
    {u'\u02DC', "~"},   {u'\u2122', "TM"}, {u'\u0161', "s"},  {u'\u203A', ">"},  {u'\u0153', "oe"},
    {u'\u017E', "z"},   {u'\u0178', "Y"},
};

// The text with every character beyond Latin-1 in its ASCII form (a letter
// without its accent when it has one; else "?"), every control character but
// the carriage return and the line feed as a blank.
QString latino1(const QString& testo)
{
    QString r;
    r.reserve(testo.size());
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        // CR and LF pass untouched, because the callers treat them differently: two make them
        // blanks, TESTO_COME_SALVATO writes them as references.
        if (u == u'\r' || u == u'\n' || (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF)) {
            r += c;
            continue;
        }
        if (u < 0x20 || (u >= 0x7F && u < 0xA0)) {
            r += QLatin1Char(' ');
            continue;
        }
        const TestoXmlAscii* trovato = nullptr;
        for (const TestoXmlAscii& t : TESTO_XML_ASCII)
            if (t.carattere == u)
                trovato = &t;
        if (trovato) {
            r += QLatin1String(trovato->ascii);
            continue;
        }
        // Canonical decomposition puts the base letter first: "č" becomes "c" plus a combining
        // caron, and "c" is kept. A Greek alpha has no Latin-1 base and gives "?".
        const QString base = QString(c).normalized(QString::NormalizationForm_D);
        r += !base.isEmpty() && base.at(0).unicode() < 0x100 && base.at(0).unicode() >= 0x20 ? base.at(0)
                                                                                               : QLatin1Char('?');
    }
    return r;
}

// The cut is made on the converted text: "ab€" cut to 4 is "abEU", since the euro sign already
// counts as three characters.
QString tagliato(const QString& testo, int lunghezza)
{
    return lunghezza > 0 ? testo.left(lunghezza) : testo;
}

// The code is decimal: "&" gives "&#38;" and "à" gives "&#224;".
QString riferimento(QChar c)
{
    return QStringLiteral("&#") + QString::number(c.unicode()) + QLatin1Char(';');
}

// The hyphen is not in this set, so TESTO_XML writes it as "&#45;", while TESTO_NOME_FILE has to
// admit it separately.
bool passaPulito(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'.' || u == u'@' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')
        || (u >= u'a' && u <= u'z');
}

} // namespace

QString TESTO_XML(const QString& testo, int lunghezza)
{
    QString r;
    // Cutting before the references are made keeps each reference whole and lets `lunghezza` count
    // characters as a reader sees them.
    for (QChar c : tagliato(latino1(testo), lunghezza)) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
        r += passaPulito(c) ? QString(c) : riferimento(c);
    }
    return r.trimmed();
}

QString TESTO_XML_IN_CHIARO(const QString& testo)
{
    QString r = latino1(testo);
    for (QChar& c : r)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    // blanks only: a no-break space is a character of the text, written as &#160;
    qsizetype inizio = 0;
    // CR and LF have each become a blank by now, so a line break at either end goes too. In a text
    // of blanks only, `inizio` reaches `fine` and the result is empty.
    qsizetype fine = r.size();
    while (inizio < fine && r.at(inizio) == QLatin1Char(' '))
        ++inizio;
    while (fine > inizio && r.at(fine - 1) == QLatin1Char(' '))
        --fine;
    return r.mid(inizio, fine - inizio);
}

QString TESTO_COME_SALVATO(const QString& testo, int lunghezza)
{
    QString r;
    for (const QChar c : tagliato(latino1(testo), lunghezza)) {
        // Blanks at the ends stay, as nothing is trimmed here, and CR and LF come out as "&#13;"
        // and "&#10;".
        const bool daRiferire = c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>')
            || c.unicode() > 0x7E || c.unicode() < 0x20;
        r += daRiferire ? riferimento(c) : QString(c);
    }
    return r;
}

QString TESTO_NOME_FILE(const QString& testo)
{
    QString r;
    for (QChar c : testo) {
        // Each character is replaced by exactly one other: AB/12"è becomes "AB-12 e". Accented
        // capitals have no case here and end as blanks below.
        switch (c.unicode()) {
        case u'"':
        case u'<':
        case u'>':
        case u'\u00B0': c = QLatin1Char(' '); break;
        case u'/':
        case u'\\': c = QLatin1Char('-'); break;
        case u'\u00E0': c = QLatin1Char('a'); break;
        case u'\u00E8':
        case u'\u00E9': c = QLatin1Char('e'); break;
        case u'\u00EC': c = QLatin1Char('i'); break;
        case u'\u00F2': c = QLatin1Char('o'); break;
        case u'\u00F9': c = QLatin1Char('u'); break;
        default: break;
        }
        if (!passaPulito(c) && c != QLatin1Char('-'))
            c = QLatin1Char(' ');
        r += c;
    }
    return r.trimmed();
}

QString DATA_ISO(double data)
{
    return files::dateFromDayCount(data).toString(QStringLiteral("yyyy-MM-dd"));
}

QString NUMERO_XML(double valore, int decimali)
{
    // Rounding comes first, so that a value such as -0.004 at 2 decimals is already a zero when
    // compared, and is written "0.00".
    const double arrotondato = numeri::ARROTONDA(valore, decimali);
    // no "-0.00"
    return QString::number(arrotondato == 0 ? 0.0 : arrotondato, 'f', decimali);
}
