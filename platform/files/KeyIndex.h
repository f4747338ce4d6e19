#pragma once

// Positions found by a short key of bytes (a code, a code and its lot): for a
// report that looks up a row for each of hundreds of thousands of records. The
// table is open-addressed and each slot holds its key and the key's hash, so a
// look-up reads one slot of 64 bytes where a node-based map follows a chain of
// pointers through memory. A key longer than a slot holds goes to a map of its
// own.
//
//     files::KeyIndex righe;
//     const auto [posto, nuovo] = righe.insert(codice, tabella.size());
//     if (nuovo) tabella.push_back(riga);
//     tabella[posto].QUANTITA += m.QUANTITA;

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace files {

class KeyIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The position stored for `key`; npos when none is.
    std::size_t find(std::string_view key) const
    {
        if (key.size() > kLongestInSlot) {
            const auto i = m_long.find(std::string(key));
            return i == m_long.end() ? npos : i->second;
        }
        if (m_slots.empty())
            return npos;
        const std::uint64_t h = hash(key);
        for (std::size_t i = h & m_mask;; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (s.position == kEmpty)
                return npos;
            if (s.hash == h && s.length == key.size() && std::memcmp(s.key, key.data(), key.size()) == 0)
                return s.position;
        }
    }

    // The position stored for `key`, and false; or, for a key not yet stored,
    // `position` stored for it, and true. The first position stored for a key
    // stays. A position is an index of rows, below 4,294,967,295.
    std::pair<std::size_t, bool> insert(std::string_view key, std::size_t position)
    {
        if (key.size() > kLongestInSlot) {
            const auto [i, inserted] = m_long.emplace(std::string(key), position);
            return {i->second, inserted};
        }
        if ((m_used + 1) * 2 > m_slots.size())
            grow();
        const std::uint64_t h = hash(key);
        std::size_t i = h & m_mask;
        for (;; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (s.position == kEmpty)
                break;
            if (s.hash == h && s.length == key.size() && std::memcmp(s.key, key.data(), key.size()) == 0)
                return {s.position, false};
        }
        place(h, key, static_cast<std::uint32_t>(position));
        return {position, true};
    }

    std::size_t size() const { return m_used + m_long.size(); }

    void reserve(std::size_t keys)
    {
        std::size_t wanted = 16;
        while (wanted < keys * 2)
            wanted *= 2;
        if (wanted > m_slots.size())
            rehash(wanted);
    }

private:
    static constexpr std::size_t kLongestInSlot = 51;
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

    struct Slot {
        std::uint64_t hash;
        std::uint32_t position;
        std::uint8_t length;
        char key[kLongestInSlot];
    };
    static_assert(sizeof(Slot) == 64);

    static std::uint64_t hash(std::string_view key)
    {
        // eight bytes at a time, each word mixed by a multiplication
        constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
        std::uint64_t h = key.size() * kMultiplier;
        std::size_t i = 0;
        for (; i + 8 <= key.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, key.data() + i, 8);
            h = (h ^ w) * kMultiplier;
            h ^= h >> 29;
        }
        if (i < key.size()) {
            std::uint64_t w = 0;
            std::memcpy(&w, key.data() + i, key.size() - i);
            h = (h ^ w) * kMultiplier;
            h ^= h >> 29;
        }
        return h ^ (h >> 32);
    }

    void place(std::uint64_t h, std::string_view key, std::uint32_t position)
    {
        std::size_t i = h & m_mask;
        while (m_slots[i].position != kEmpty)
            i = (i + 1) & m_mask;
        Slot& s = m_slots[i];
        s.hash = h;
        s.position = position;
        s.length = static_cast<std::uint8_t>(key.size());
        if (!key.empty())
            std::memcpy(s.key, key.data(), key.size());
        ++m_used;
    }

    void grow() { rehash(m_slots.empty() ? 16 : m_slots.size() * 2); }

    void rehash(std::size_t count)
    {
        std::vector<Slot> old(count, Slot{0, kEmpty, 0, {}});
        old.swap(m_slots);
        m_mask = count - 1;
        m_used = 0;
        for (const Slot& s : old) {
            if (s.position != kEmpty)
                place(s.hash, {s.key, s.length}, s.position);
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_used = 0;
    std::unordered_map<std::string, std::size_t> m_long;
};

} // namespace files
