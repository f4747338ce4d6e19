/*
 * Converts text between Windows-1252 bytes and UTF-16, and searches such bytes without regard to
 * their case. Decoding turns each byte into one unit, through kHigh for 0x80 to 0x9F and by plain
 * value elsewhere. Encoding goes one character at a time through cp1252Byte, on which the
 * representability checks rest too.
 */
#include "Cp1252.h"

#include <algorithm>
#include <array>

namespace files {

namespace {

// Code points of bytes 0x80..0x9F; the undefined bytes map to themselves.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString fromCp1252(std::string_view bytes)
{
    QString out;
    out.resize(static_cast<qsizetype>(bytes.size()));
    fromCp1252(bytes, reinterpret_cast<char16_t*>(out.data()));
    return out;
}

char16_t* fromCp1252(std::string_view bytes, char16_t* out)
{
    for (unsigned char b : bytes)
        *out++ = (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : char16_t(b);
    return out;
}

std::optional<char> cp1252Byte(QChar ch)
{
    const char16_t u = ch.unicode();
    // Code points 0x80 to 0x9F are left to the table search: U+20AC is entry 0 and gives 0x80,
    // U+0081 is entry 1 and gives 0x81, while U+0080 has no entry and gives nothing.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == u)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

bool isCp1252Representable(QChar ch)
{
    return cp1252Byte(ch).has_value();
}

bool isCp1252Representable(const QString& text)
{
    for (QChar ch : text) {
        if (!cp1252Byte(ch))
            return false;
    }
    return true;
}

std::optional<std::string> toCp1252(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // A character outside the basic plane arrives as two surrogate units; neither has a byte, so
    // the whole text is refused.
    for (QChar ch : text) {
        const auto b = cp1252Byte(ch);
        if (!b)
            return std::nullopt;
        out.push_back(*b);
    }
    return out;
}

bool upperContains(std::string_view bytes, const QString& what)
{
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    // Past ASCII, upper-casing can change the length, as ß becomes SS, so comparing byte by byte
    // would not do.
    if (!ascii || what.isEmpty())
        return fromCp1252(bytes).toUpper().contains(what);
    // upper-casing plain ASCII moves a-z alone, and a character past ASCII in
    // `what` matches none of these bytes
    const std::size_t n = static_cast<std::size_t>(what.size());
    // Written as a sum because the sizes are unsigned: with 3 bytes and n = 5, bytes.size() - n
    // would wrap round, while 0 + 5 <= 3 ends the loop at once.
    for (std::size_t at = 0; at + n <= bytes.size(); ++at) {
        std::size_t i = 0;
        for (; i < n; ++i) {
            char16_t c = static_cast<unsigned char>(bytes[at + i]);
            if (c >= u'a' && c <= u'z')
                c -= u'a' - u'A';
            // Only the bytes are upper-cased. A lower-case a to z in `what` matches nothing, so
            // callers pass it in capitals.
            if (what[static_cast<qsizetype>(i)].unicode() != c)
                break;
        }
        if (i == n)
            return true;
    }
    return false;
}

} // namespace files
