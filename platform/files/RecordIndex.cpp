// The records of a file found by an integer field (an id, a party's id) through
// what the process learnt of the file at its last scan: an index of value to
// record, kept while the file keeps its identity.

#include "RecordFile.h"

#include "UnitOfWork.h"
#include "detail/Journal.h"
#include "detail/UnitFiles.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <tuple>

namespace files {

namespace {

// A value and the index of a record that holds it.
using Entry = std::pair<std::int32_t, std::int32_t>;

struct Index {
    FileStamp stamp;
    std::vector<Entry> entries; // by value, then by index: a value's records in file order
    std::uint64_t used = 0;
};

// An index is of a file, read as records of a size, by the field at an offset.
using Key = std::tuple<QString, std::size_t, std::size_t>;

// The indexes kept together hold at most this many entries (8 bytes each); the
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

void forget(const Key& key)
{
    Indexes& all = indexes();
    if (const auto it = all.kept.find(key); it != all.kept.end()) {
        all.entries -= it->second.entries.size();
        all.kept.erase(it);
    }
}

const Index& keep(const Key& key, Index index)
{
    Indexes& all = indexes();
    forget(key);
    while (!all.kept.empty() && all.entries + index.entries.size() > kMaxEntries) {
        const auto oldest = std::min_element(all.kept.begin(), all.kept.end(), [](const auto& a, const auto& b) {
            return a.second.used < b.second.used;
        });
        all.entries -= oldest->second.entries.size();
        all.kept.erase(oldest);
    }
    index.used = ++all.clock;
    all.entries += index.entries.size();
    return all.kept[key] = std::move(index);
}

// The index of the file on the disk by the field: the one kept while the file
// has the identity it was made of, else made now by one scan and kept when the
// file stood still meanwhile and cannot be in the middle of another's write.
const Index& indexOf(const RecordFileBase& f, std::size_t offset, bool again)
{
    static Index none; // a file that is not there, or whose index is not kept
    const Key key{f.path(), offset, f.recordSize()};
    const FileStamp now = stampOf(f.path());
    if (!now.exists) {
        forget(key);
        none = {};
        return none;
    }
    Indexes& all = indexes();
    if (const auto it = all.kept.find(key); it != all.kept.end() && it->second.stamp == now && !again) {
        it->second.used = ++all.clock;
        return it->second;
    }
    Index made;
    made.stamp = now;
    made.entries.reserve(static_cast<std::size_t>(now.size) / f.recordSize());
    std::int32_t at = 0;
    f.scanBlocks([&](const char* records, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            made.entries.emplace_back(intAt(records + i * f.recordSize(), offset), at++);
        return true;
    });
    if (!std::is_sorted(made.entries.begin(), made.entries.end()))
        std::sort(made.entries.begin(), made.entries.end());
    const bool sure = stampOf(f.path()) == now
        && (!writtenJustNow(now.mtimeNs) || UnitFiles::asWrittenHere(f.path(), now));
    if (sure)
        return keep(key, std::move(made));
    forget(key);
    none = std::move(made);
    return none;
}

// The records holding the value, as `index` gives them, read and checked: false
// when one of them does not hold it (the file changed under the index).
bool readIndexed(RecordFileBase& f, const Index& index, std::size_t offset, std::int32_t value, bool onlyFirst,
                 std::vector<std::int64_t>& found, std::vector<char>& records)
{
    found.clear();
    records.clear();
    const auto from = std::lower_bound(index.entries.begin(), index.entries.end(), value,
                                       [](const Entry& e, std::int32_t v) { return e.first < v; });
    const auto to = std::upper_bound(from, index.entries.end(), value,
                                     [](std::int32_t v, const Entry& e) { return v < e.first; });
    for (auto e = from; e != to; ++e) {
        if (e->second >= f.count())
            return false;
        const std::size_t at = records.size();
        records.resize(at + f.recordSize());
        f.readRaw(e->second, records.data() + at);
        if (intAt(records.data() + at, offset) != value)
            return false;
        found.push_back(e->second);
        if (onlyFirst)
            break;
    }
    return true;
}

std::vector<std::int64_t> findWith(RecordFileBase& f, std::size_t offset, std::int32_t value, bool onlyFirst,
                                   std::vector<char>& records)
{
    if (offset + sizeof(std::int32_t) > f.recordSize())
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
                    if (intAt(r, offset) == value) {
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
    if (readIndexed(f, indexOf(f, offset, false), offset, value, onlyFirst, found, records))
        return found;
    if (readIndexed(f, indexOf(f, offset, true), offset, value, onlyFirst, found, records))
        return found;
    scan(true); // the file changed under the index made again: a scan, as it stands
    return found;
}

} // namespace

std::optional<std::int64_t> RecordFileBase::findFirstWith(std::size_t offset, std::int32_t value, void* record)
{
    std::vector<char> bytes;
    const auto found = findWith(*this, offset, value, true, bytes);
    if (found.empty())
        return std::nullopt;
    std::memcpy(record, bytes.data(), m_recordSize);
    return found.front();
}

std::vector<std::int64_t> RecordFileBase::findAllWith(std::size_t offset, std::int32_t value, std::vector<char>& records)
{
    return findWith(*this, offset, value, false, records);
}

} // namespace files
