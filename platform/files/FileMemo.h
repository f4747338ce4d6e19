#pragma once

// What a process computed from one file's bytes, kept while the file keeps the
// identity (size, modification time, inode) it had when it was read: a reader
// run again reads no file that did not change since. Only a value read while
// the file stood still, last written long enough ago that no write can be under
// way in it or follow unseen within the same tick of its clock, is kept; inside
// a unit of work that changed the file, nothing kept is used. A file that does
// not stand as spelled is read every time. Not shared between threads. Example
// to copy:
// reports/UKIT_RICERCA_FATTURE.cpp (the totals of each document's lines).
//
//     files::FileMemo<Somma> somme;
//     const Somma s = somme.valueOf(percorso, [&] { return sommaDelFile(percorso); });

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

namespace files {

// A file's identity as the disk gives it.
struct FileIdentity {
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file whose value may be kept or used: none when it does
// not stand as spelled or the open unit of work changed it.
std::optional<FileIdentity> memoIdentity(const QString& path);

// Whether what was read of the file while it had `identity` is its content, to
// be kept: it has it still, and was last written long enough ago.
bool readWhileStill(const QString& path, const FileIdentity& identity);

template <class T>
class FileMemo {
public:
    // At most this many files kept; all are forgotten when one more comes.
    explicit FileMemo(std::size_t capacity = std::size_t(1) << 20)
        : m_capacity(capacity)
    {
    }

    // The value kept for the file when it has the identity it had then, else
    // `compute()`'s, kept when the file stood still meanwhile.
    template <class F>
    T valueOf(const QString& path, F&& compute)
    {
        const std::optional<FileIdentity> now = memoIdentity(path);
        if (!now)
            return compute();
        if (const auto it = m_kept.find(path); it != m_kept.end() && it->second.first == *now)
            return it->second.second;
        T value = compute();
        if (readWhileStill(path, *now)) {
            if (m_kept.size() >= m_capacity)
                m_kept.clear();
            m_kept.insert_or_assign(path, std::pair{*now, value});
        } else {
            m_kept.erase(path);
        }
        return value;
    }

private:
    std::size_t m_capacity;
    std::unordered_map<QString, std::pair<FileIdentity, T>> m_kept;
};

} // namespace files
