#pragma once

// A record's disk image written byte by byte, for the hand-made fixtures that the
// written records are compared with: int32 and real64 little-endian, text[n] as
// the length byte, the characters and blanks up to n (or, as typed, zeros after
// the characters); everything else zero.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class RecordImage {
public:
    explicit RecordImage(std::size_t size)
        : m_bytes(size, '\0')
    {
    }

    void int32(std::size_t at, std::int32_t value)
    {
        const auto u = static_cast<std::uint32_t>(value);
        for (std::size_t i = 0; i < 4; ++i)
            m_bytes.at(at + i) = static_cast<char>((u >> (8 * i)) & 0xFF);
    }

    void real64(std::size_t at, double value)
    {
        std::uint64_t u;
        std::memcpy(&u, &value, sizeof u);
        for (std::size_t i = 0; i < 8; ++i)
            m_bytes.at(at + i) = static_cast<char>((u >> (8 * i)) & 0xFF);
    }

    // The text in Windows-1252, blank-filled to the capacity.
    void text(std::size_t at, std::size_t capacity, const std::string& cp1252)
    {
        m_bytes.at(at) = static_cast<char>(capacity);
        for (std::size_t i = 0; i < capacity; ++i)
            m_bytes.at(at + 1 + i) = i < cp1252.size() ? cp1252[i] : ' ';
    }

    // The text as typed: its length byte and its characters, zeros after them.
    void textAsTyped(std::size_t at, const std::string& cp1252)
    {
        m_bytes.at(at) = static_cast<char>(cp1252.size());
        for (std::size_t i = 0; i < cp1252.size(); ++i)
            m_bytes.at(at + 1 + i) = cp1252[i];
    }

    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};
