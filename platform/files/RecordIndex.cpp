// The records of a file found by an integer field (an id, a party's id) or a text
// field (an article's code) through
// an index of value to record that the process keeps across writes: made by one
// scan, then taught each change from what its writer told (the ranges its unit
// changed, here or in the facts another workstation shared), by reading those
// records alone.

#include "RecordFile.h"

#include "FileError.h"
#include "IoStats.h"
#include "UnitOfWork.h"
#include "detail/FileChanges.h"
#include "detail/Journal.h"
#include "detail/RawIo.h"
#include "detail/UnitFiles.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <stdexcept>
#include <string_view>
#include <tuple>

namespace files {

int diskFdOf(const RecordFileBase& f)
{
    return f.diskFd();
}

namespace {

// A value and the index of a record that holds it.
using Entry = std::pair<std::int32_t, std::int32_t>;

// The index of one file by one field. `values` holds the field of every record,
// by its place: an entry is true while the record at its place still holds its
// value. The entries of the records a change reached go to `recent`, kept apart
// while they are few, so that learning a registration costs the records it
// wrote and never a pass over the whole index; the entries a change made false
// are dropped when `recent` joins `entries`.
struct Index {
    FileStamp stamp;
    std::vector<Entry> entries; // by value, then by place
    std::vector<Entry> recent;  // the same, of the records changed since
    std::vector<std::int32_t> values;
    std::uint64_t used = 0;

    std::size_t weight() const { return entries.size() + recent.size() + values.size() / 2; }
    bool holds(const Entry& e) const
    {
        return e.second >= 0 && static_cast<std::size_t>(e.second) < values.size() && values[std::size_t(e.second)] == e.first;
    }
};

// An index is of a file, read as records of a size, by the field at an offset
// (an integer, or a text of that capacity).
using Key = std::tuple<QString, std::size_t, std::size_t, std::size_t>;

// The indexes kept together weigh at most this many entries (8 bytes each); the
// least used goes first.
constexpr std::size_t kMaxEntries = std::size_t(8) << 20;

struct Indexes {
    std::map<Key, Index> kept;
    std::size_t entries = 0;
    std::uint64_t clock = 0;
};

Indexes& indexes()
{
    static Indexes all;
    return all;
}

std::int32_t intAt(const char* record, std::size_t offset)
{
    std::int32_t v;
    std::memcpy(&v, record + offset, sizeof v);
    return v;
}

// The field an index is by: the 32-bit integer at `offset`, or (`text` above 0)
// the ShortString<text> there (a length byte, then its characters), valued by a
// hash of its characters trimmed of blanks and controls: equal texts give equal
// values, and a record found by the value is checked against the text.
struct Field {
    std::size_t offset = 0;
    std::size_t text = 0;
};

// Characters of code 32 or lower and the no-break blank (0xA0) at both ends go:
// whatever a caller trims, texts it finds equal stay equal here.
std::string_view trimmedText(std::string_view s)
{
    const auto blank = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 32 || u == 0xA0;
    };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view textAt(const char* record, const Field& field)
{
    const auto length = std::min<std::size_t>(static_cast<unsigned char>(record[field.offset]), field.text);
    return trimmedText(std::string_view(record + field.offset + 1, length));
}

std::int32_t textValue(std::string_view text)
{
    std::uint32_t h = 2166136261u; // FNV-1a
    for (const char c : text)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<std::int32_t>(h);
}

std::int32_t valueAt(const char* record, const Field& field)
{
    return field.text == 0 ? intAt(record, field.offset) : textValue(textAt(record, field));
}

void forget(const Key& key)
{
    Indexes& all = indexes();
    if (const auto it = all.kept.find(key); it != all.kept.end()) {
        all.entries -= it->second.weight();
        all.kept.erase(it);
    }
}

const Index& keep(const Key& key, Index index)
{
    Indexes& all = indexes();
    forget(key);
    while (!all.kept.empty() && all.entries + index.weight() > kMaxEntries) {
        const auto oldest = std::min_element(all.kept.begin(), all.kept.end(), [](const auto& a, const auto& b) {
            return a.second.used < b.second.used;
        });
        all.entries -= oldest->second.weight();
        all.kept.erase(oldest);
    }
    index.used = ++all.clock;
    all.entries += index.weight();
    return all.kept[key] = std::move(index);
}

// Whether the file at `stamp` cannot be in the middle of another's write.
bool stillFor(const RecordFileBase& f, const FileStamp& stamp)
{
    return !writtenJustNow(stamp.mtimeNs) || UnitFiles::asWrittenHere(f.path(), stamp);
}

// Whether an index made at `stamp` may be kept: the file stood still and cannot
// be in the middle of another's write.
bool steady(const RecordFileBase& f, const FileStamp& stamp)
{
    return stampOf(f.path()) == stamp && stillFor(f, stamp);
}

// The whole file scanned into an index.
Index scanned(const RecordFileBase& f, const Field& field, const FileStamp& now)
{
    Index made;
    made.stamp = now;
    const std::size_t count = static_cast<std::size_t>(now.size) / f.recordSize();
    made.entries.reserve(count);
    made.values.reserve(count);
    std::int32_t at = 0;
    f.scanBlocks([&](const char* records, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t v = valueAt(records + i * f.recordSize(), field);
            made.entries.emplace_back(v, at++);
            made.values.push_back(v);
        }
        return true;
    });
    if (!std::is_sorted(made.entries.begin(), made.entries.end()))
        std::sort(made.entries.begin(), made.entries.end());
    return made;
}

// Reads the records [from, to) of the file on the disk into `out`.
bool readOnDisk(int fd, const RecordFileBase& f, std::int64_t from, std::int64_t to, std::vector<char>& out)
{
    const std::size_t bytes = static_cast<std::size_t>(to - from) * f.recordSize();
    out.resize(bytes);
    try {
        readAllAt(fd, out.data(), bytes, from * static_cast<std::int64_t>(f.recordSize()), f.path());
    } catch (const FileError&) {
        return false;
    }
    ioStats().bytesRead += static_cast<std::int64_t>(bytes);
    ++ioStats().readCalls;
    return true;
}

// The index learns the change that led the file from the stamp it was made of to
// `now` by reading the records the change reached, and nothing else: the tail
// from its first changed record and the records rewritten before it. False when
// it cannot (the file does not read, or more than a quarter of it changed: a
// scan then costs as much).
bool learn(Index& index, const RecordFileBase& f, const Field& field, const FileChange& change, const FileStamp& now)
{
    const auto size = static_cast<std::int64_t>(f.recordSize());
    if (now.size % size != 0)
        return false;
    const std::int64_t count = now.size / size;
    const std::int64_t from = std::min(change.from / size, count);
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges; // records rewritten before the tail
    std::int64_t changed = count - from;
    for (const auto& [at, length] : change.rewritten) {
        const std::int64_t first = at / size, last = std::min((at + std::max<std::int64_t>(length, 1) - 1) / size + 1, from);
        if (first >= last)
            continue;
        if (!ranges.empty() && first <= ranges.back().second)
            ranges.back().second = std::max(ranges.back().second, last);
        else
            ranges.emplace_back(first, last);
    }
    for (const auto& r : ranges)
        changed += r.second - r.first;
    if (changed > 64 && changed * 4 > count)
        return false;
    if (static_cast<std::size_t>(from) > index.values.size())
        return false; // the index knows less of the file than the change leaves as it was
    // read through the file as the caller holds it open: whether it is the file
    // at `now` and stood still is asked of it once the records are read
    int fd = -1;
    try {
        fd = diskFdOf(f);
    } catch (const FileError&) {
        return false;
    }
    std::vector<char> bytes;
    auto place = [&](std::int64_t at, std::int32_t v) {
        const auto i = static_cast<std::size_t>(at);
        if (i < index.values.size() && index.values[i] == v)
            return; // its entry stands
        if (i < index.values.size())
            index.values[i] = v;
        else
            index.values.push_back(v);
        const Entry e{v, static_cast<std::int32_t>(at)};
        index.recent.insert(std::upper_bound(index.recent.begin(), index.recent.end(), e), e);
    };
    for (const auto& [first, last] : ranges) {
        if (!readOnDisk(fd, f, first, last, bytes))
            return false;
        for (std::int64_t i = first; i < last; ++i)
            place(i, valueAt(bytes.data() + (i - first) * size, field));
    }
    // the tail: the places past the new end are no records any more
    const std::size_t oldCount = index.values.size();
    std::vector<std::int32_t> tail(index.values.begin() + std::min<std::size_t>(std::size_t(from), oldCount),
                                   index.values.end());
    index.values.resize(static_cast<std::size_t>(from));
    if (count > from && !readOnDisk(fd, f, from, count, bytes))
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !(stampOf(st) == now))
        return false; // another file under the name, or changed while read
    for (std::int64_t i = from; i < count; ++i) {
        const std::int32_t v = valueAt(bytes.data() + (i - from) * size, field);
        const std::size_t k = static_cast<std::size_t>(i - from);
        index.values.push_back(v);
        if (k < tail.size() && tail[k] == v)
            continue;
        const Entry e{v, static_cast<std::int32_t>(i)};
        index.recent.insert(std::upper_bound(index.recent.begin(), index.recent.end(), e), e);
    }
    if (index.recent.size() > std::max<std::size_t>(4096, index.entries.size() / 8)) {
        std::vector<Entry> all;
        all.reserve(index.entries.size() + index.recent.size());
        std::merge(index.entries.begin(), index.entries.end(), index.recent.begin(), index.recent.end(),
                   std::back_inserter(all));
        all.erase(std::unique(all.begin(), all.end()), all.end());
        std::erase_if(all, [&](const Entry& e) { return !index.holds(e); });
        index.entries = std::move(all);
        index.recent.clear();
    }
    index.stamp = now;
    return true;
}

// The index of the file on the disk by the field: the one kept while the file
// has the identity it was made of; else the kept one taught what changed since,
// when the writers told it (this process's units, or the facts another
// workstation shared); else made now by one scan. Kept when the file stood still
// meanwhile and cannot be in the middle of another's write.
const Index& indexOf(const RecordFileBase& f, const Field& field, bool again)
{
    static Index none; // a file that is not there, or whose index is not kept
    const Key key{f.path(), field.offset, f.recordSize(), field.text};
    const FileStamp now = stampOf(f.path());
    if (!now.exists) {
        forget(key);
        none = {};
        return none;
    }
    Indexes& all = indexes();
    if (const auto it = all.kept.find(key); it != all.kept.end() && !again) {
        Index& index = it->second;
        if (index.stamp == now) {
            index.used = ++all.clock;
            return index;
        }
        FileChange change;
        if (changeBetween(f.path(), index.stamp, now, change)) {
            if (writtenJustNow(now.mtimeNs) && !UnitFiles::asWrittenHere(f.path(), now)) {
                // another may be writing still: what a copy learns serves this look-up
                // alone, and the index kept learns again once the file stands still
                Index once = index;
                if (learn(once, f, field, change, now)) {
                    none = std::move(once);
                    return none;
                }
            } else {
                const std::size_t weight = index.weight();
                const bool learnt = learn(index, f, field, change, now); // asks the file whether it stood still
                all.entries = all.entries - weight + index.weight();
                if (learnt && stillFor(f, now)) {
                    index.used = ++all.clock;
                    return index;
                }
            }
        }
    }
    Index made = scanned(f, field, now);
    if (steady(f, now))
        return keep(key, std::move(made));
    forget(key);
    none = std::move(made);
    return none;
}

// The records holding the value, as `index` gives them, read and checked: false
// when one of them does not hold it (the file changed under the index). Of a
// text field, a record of another text with the same value is passed by.
bool readIndexed(RecordFileBase& f, const Index& index, const Field& field, std::int32_t value, std::string_view text,
                 bool onlyFirst, std::vector<std::int64_t>& found, std::vector<char>& records)
{
    found.clear();
    records.clear();
    std::vector<std::int32_t> places;
    for (const std::vector<Entry>* list : {&index.entries, &index.recent}) {
        const auto from = std::lower_bound(list->begin(), list->end(), value,
                                           [](const Entry& e, std::int32_t v) { return e.first < v; });
        for (auto e = from; e != list->end() && e->first == value; ++e) {
            if (index.holds(*e))
                places.push_back(e->second);
        }
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    for (const std::int32_t at : places) {
        if (at >= f.count())
            return false;
        const std::size_t here = records.size();
        records.resize(here + f.recordSize());
        f.readRaw(at, records.data() + here);
        if (valueAt(records.data() + here, field) != value)
            return false;
        if (field.text != 0 && textAt(records.data() + here, field) != text) {
            records.resize(here);
            continue;
        }
        found.push_back(at);
        if (onlyFirst)
            break;
    }
    return true;
}

std::vector<std::int64_t> findWith(RecordFileBase& f, const Field& field, std::int32_t value, std::string_view text,
                                   bool onlyFirst, std::vector<char>& records)
{
    if (field.offset + (field.text == 0 ? sizeof(std::int32_t) : 1 + field.text) > f.recordSize())
        throw std::logic_error("a record field beyond the record");
    std::vector<std::int64_t> found;
    records.clear();
    // What a scan from the first record finds: in the open unit's copy of a file
    // the unit changed, which no index of the disk tells.
    auto scan = [&](bool asTheUnitSeesIt) {
        found.clear();
        records.clear();
        std::int64_t at = 0;
        f.scanBlocks(
            [&](const char* block, std::size_t count) {
                for (std::size_t i = 0; i < count; ++i, ++at) {
                    const char* r = block + i * f.recordSize();
                    if (valueAt(r, field) == value && (field.text == 0 || textAt(r, field) == text)) {
                        found.push_back(at);
                        records.insert(records.end(), r, r + f.recordSize());
                        if (onlyFirst)
                            return false;
                    }
                }
                return true;
            },
            asTheUnitSeesIt);
    };
    if (UnitOfWork::active()) {
        if (const CachedFile* c = UnitFiles::cachedFile(f.path()); c && (c->dirty || !c->existsNow)) {
            scan(true);
            return found;
        }
    }
    if (readIndexed(f, indexOf(f, field, false), field, value, text, onlyFirst, found, records))
        return found;
    if (readIndexed(f, indexOf(f, field, true), field, value, text, onlyFirst, found, records))
        return found;
    scan(true); // the file changed under the index made again: a scan, as it stands
    return found;
}

} // namespace

std::optional<std::int64_t> RecordFileBase::findFirstWith(std::size_t offset, std::int32_t value, void* record)
{
    std::vector<char> bytes;
    const auto found = findWith(*this, Field{offset, 0}, value, {}, true, bytes);
    if (found.empty())
        return std::nullopt;
    std::memcpy(record, bytes.data(), m_recordSize);
    return found.front();
}

std::vector<std::int64_t> RecordFileBase::findAllWith(std::size_t offset, std::int32_t value, std::vector<char>& records)
{
    return findWith(*this, Field{offset, 0}, value, {}, false, records);
}

std::vector<std::int64_t> RecordFileBase::findAllWithText(std::size_t offset, std::size_t capacity, std::string_view text,
                                                          std::vector<char>& records)
{
    const std::string_view sought = trimmedText(text);
    return findWith(*this, Field{offset, std::max<std::size_t>(capacity, 1)}, textValue(sought), sought, false, records);
}

} // namespace files
