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
#include <functional>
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
    explicit FileMemo(std::size_t capacity = std::size_t(1) << 18)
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

// A value per key of one file (a party's headers of a register, the article of
// a code), each found apart (through the file's index) and kept, as FileMemo
// keeps a whole file's, while the file keeps the identity it had: every key of
// a file is forgotten when the file changes. For a file that cannot be kept
// (not standing as spelled, or changed by the open unit of work) nothing is
// computed: the caller reads it its own way. Not shared between threads.
// Example to copy: stock/UKIT_REGISTRI.cpp (a party's headers of a register).
//
//     static files::KeyedFileMemo<std::int32_t, Testate> testate;
//     if (const std::optional<Testate> t = testate.valueOf(registro, ditta, [&] { return leggi(ditta); }))
//         ... *t ...
template <class K, class V, class Hash = std::hash<K>>
class KeyedFileMemo {
public:
    // At most `files` files kept, and `keys` keys of each: all files are
    // forgotten when one more file comes, all of a file's keys when one more key.
    explicit KeyedFileMemo(std::size_t files = 4096, std::size_t keys = 4096)
        : m_files(files)
        , m_keys(keys)
    {
    }

    // The value kept for the key of the file when the file has the identity it
    // had then, else `compute()`'s, kept when the file stood still meanwhile;
    // none, without computing, for a file that cannot be kept.
    template <class F>
    std::optional<V> valueOf(const QString& path, const K& key, F&& compute)
    {
        return valueOf(path, memoIdentity(path), key, std::forward<F>(compute));
    }

    // The same, with the file's identity as memoIdentity gave it at the start
    // of a run that looks many keys of the file up: the file is asked for once
    // a run, not once a key, and the run sees it as it stood then, as a run
    // that read it whole at its start would.
    template <class F>
    std::optional<V> valueOf(const QString& path, const std::optional<FileIdentity>& now, const K& key, F&& compute)
    {
        if (!now)
            return std::nullopt;
        if (const auto file = m_kept.find(path); file != m_kept.end() && file->second.identity == *now) {
            if (const auto kept = file->second.values.find(key); kept != file->second.values.end())
                return kept->second;
        }
        V value = compute();
        auto file = m_kept.find(path);
        if (!readWhileStill(path, *now)) {
            if (file != m_kept.end())
                m_kept.erase(file);
            return value;
        }
        if (file == m_kept.end()) {
            if (m_kept.size() >= m_files)
                m_kept.clear();
            file = m_kept.emplace(path, File{*now, {}}).first;
        } else if (!(file->second.identity == *now)) {
            file->second = File{*now, {}};
        }
        if (file->second.values.size() >= m_keys)
            file->second.values.clear();
        file->second.values.insert_or_assign(key, value);
        return value;
    }

private:
    struct File {
        FileIdentity identity;
        std::unordered_map<K, V, Hash> values;
    };
    std::size_t m_files;
    std::size_t m_keys;
    std::unordered_map<QString, File> m_kept;
};

} // namespace files
