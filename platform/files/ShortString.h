#pragma once

// The strings of a record as stored: a length byte and up to N Windows-1252
// characters. Every record struct of core/ declares its texts with it. Example to
// copy: core/UGLOBALI_DITTE.h.

#include "Cp1252.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace files {

// Trims every character of code 32 or lower at both ends.
inline std::string_view trimControls(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32)
        ++b;
    // A text is stored blank-filled to its capacity (a description of 250): its
    // trailing blanks go eight at a time.
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;
    for (std::uint64_t w; e - b >= 8; e -= 8) {
        std::memcpy(&w, s.data() + e - 8, 8);
        if (w != kEightBlanks)
            break;
    }
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
        --e;
    return s.substr(b, e - b);
}

// A fixed-capacity string as stored in a record: one length byte, then up to N
// Windows-1252 characters. The bytes after the length carry no meaning; the
// setters keep them zero so that records written are reproducible.
template <std::size_t N>
struct ShortString {
    static_assert(N >= 1 && N <= 255);
    static constexpr std::size_t capacity = N;

    // Trivial on purpose: records are unions of roles and plain disk images.
    // A record is created zeroed ({}) or initialised by its AZZERA_ routine.
    std::uint8_t L;
    char C[N];

    std::size_t length() const { return std::min<std::size_t>(L, N); }
    std::string_view bytes() const { return {C, length()}; }
    std::string_view trimmedBytes() const { return trimControls(bytes()); }
    QString text() const { return fromCp1252(bytes()); }
    bool empty() const { return length() == 0; }

    // Stores the bytes, cut to the capacity.
    void setBytes(std::string_view b)
    {
        const std::size_t n = std::min(b.size(), N);
        if (n > 0) // an empty view may carry no pointer at all
            std::memcpy(C, b.data(), n);
        std::memset(C + n, 0, N - n);
        L = static_cast<std::uint8_t>(n);
    }

    // Stores the text, cut to the capacity. Input fields refuse characters that
    // Windows-1252 cannot hold, so meeting one here is a programming error.
    void setText(const QString& t)
    {
        const auto b = toCp1252(t);
        if (!b)
            throw std::invalid_argument("text not representable in Windows-1252");
        setBytes(*b);
    }

    ShortString& operator=(const QString& t)
    {
        setText(t);
        return *this;
    }
    ShortString& operator=(const char* latin1)
    {
        setText(QString::fromLatin1(latin1));
        return *this;
    }

    // The text followed by blanks up to the capacity (L = N).
    void fillBlanks()
    {
        const std::size_t n = length();
        std::memset(C + n, ' ', N - n);
        L = static_cast<std::uint8_t>(N);
    }

    // Removes characters of code 32 or lower at both ends.
    void trim()
    {
        const std::string_view t = trimmedBytes();
        if (t.size() == length() && t.data() == C)
            return;
        // in place, the bytes after the text zero as setBytes leaves them
        if (t.data() != C && !t.empty())
            std::memmove(C, t.data(), t.size());
        std::memset(C + t.size(), 0, N - t.size());
        L = static_cast<std::uint8_t>(t.size());
    }

    // N blanks.
    void blank()
    {
        std::memset(C, ' ', N);
        L = static_cast<std::uint8_t>(N);
    }

    bool operator==(std::string_view other) const { return bytes() == other; }
};

// Equality of two texts compared trimmed, as the record searches do.
template <std::size_t A, std::size_t B>
bool equalTrimmed(const ShortString<A>& a, const ShortString<B>& b)
{
    return a.trimmedBytes() == b.trimmedBytes();
}

// Compares two texts as stored blank-filled to the capacity, byte by byte
// (unsigned), as the sorted files order them. Negative, zero or positive.
template <std::size_t N>
int comparePadded(const ShortString<N>& a, const ShortString<N>& b)
{
    char pa[N], pb[N];
    std::memset(pa, ' ', N);
    std::memset(pb, ' ', N);
    std::memcpy(pa, a.C, a.length());
    std::memcpy(pb, b.C, b.length());
    return std::memcmp(pa, pb, N);
}

} // namespace files
