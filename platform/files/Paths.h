#pragma once

// Paths and whole-file operations of the data folder: joining names, finding a
// name in any letter case, creating folders, copying and moving files. Used
// everywhere a path is made: never concatenate strings. Example to copy:
// core/UGLOBALI_CARTELLE.cpp.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace files {

struct FileStamp;

// Joins a folder and a name with the platform separator.
QString joinPath(const QString& folder, const QString& name);
// The same in place: `name` joined to the folder `path`, for a path made of
// several names in one text.
void appendToPath(QString& path, QStringView name);
void appendToPath(QString& path, QLatin1StringView name);

// The data files were written on a file system that ignores letter case, and the
// system names some files in two spellings. An existing file or folder is found
// whatever the case of its name; a path that matches nothing is returned as given,
// so new files get the spelling the system specifies.
QString resolveCase(const QString& path);
// resolveCase of a name known not to stand as spelled: its folder searched alone.
QString resolveMissing(const QString& path);

// A name the program makes itself where no other spelling of it can stand (a new
// progressive, a temporary name of its own): for the rest of the open unit of
// work it is taken as spelled, and its folder is not searched for another case.
// Returns the path. Outside a unit it changes nothing.
QString ownName(const QString& path);

bool fileExists(const QString& path);
bool folderExists(const QString& path);
qint64 fileSize(const QString& path);

// What an entry looked like, taken as spelled in one stat: its times of change
// (nanoseconds since 1970) and its size; `exists` false when nothing stands there.
struct EntryStamp {
    bool exists = false;
    qint64 size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const EntryStamp&) const = default;
};
EntryStamp entryStamp(const QString& path);

// Creates the folder when missing (not its parents). Throws FileError on failure.
void ensureFolder(const QString& path);
// Creates the folder and any missing parent.
void ensureFolderTree(const QString& path);

void copyFile(const QString& from, const QString& to);   // replaces `to`
void moveFile(const QString& from, const QString& to);   // replaces `to`
void removeFile(const QString& path);                    // a missing file is no error

// Creates an empty file only when none exists, in one atomic step.
// True when this call created it; false when it already existed.
bool createExclusive(const QString& path);

// Removes what an interrupted save of `file` through QSaveFile left beside it
// (`<file>.XXXXXX`): only for a file that no other running process saves.
void removeUnfinishedSaves(const QString& file);

// Whether a name matches a wildcard pattern as the data files' system matched
// them: "*" any run of characters, "?" one character, everything else itself,
// letter case aside; a pattern ending in ".*" also matches the name without that
// part ("*.XML.*" matches "x.xml" and "x.xml.p7m", "*.*" every name).
bool wildcardMatches(const QString& name, const QString& pattern);

// Names in the folder (files and folders, not hidden) matching a wildcard
// pattern as wildcardMatches does, sorted.
QStringList listFolder(const QString& folder, const QString& pattern = QStringLiteral("*"));

// The names of a folder as the disk holds them, listed once: a routine that reads
// a file of every party asks here whether the file stands and under which
// spelling, where resolveCase would search the whole folder again for each
// missing one.
class FolderNames {
public:
    // When the folder is listed: at once, or at the first name not found as
    // spelled (a routine that asks for a few names of a large folder, which
    // mostly stand as the system spells them); before it, the first few
    // missing names of few letters are tried in their other spellings.
    enum class Listing { AtOnce, OnFirstMiss };

    // A folder that cannot be listed holds nothing.
    explicit FolderNames(const QString& folder, Listing listing = Listing::AtOnce);

    // A folder named as the disk spells it (a path that path() gave): the case
    // of its name is not looked up again.
    struct AsOnDisk {};
    FolderNames(const QString& folder, Listing listing, AsOnDisk);

    // The path of the entry of that name, the letters A to Z in either case;
    // empty when the folder held none when it was listed. A name with other
    // letters is looked for as resolveCase does.
    QString path(const QString& name) const;

    // Whether the folder was listed: path() then asks the disk nothing.
    bool listed() const { return m_listed; }

    struct Names {
        std::unordered_set<std::string> spelled;                   // as on the disk
        std::unordered_map<std::string, std::string> byCapitals;   // a-z in capitals -> a spelling
    };

private:
    // The folder's names: a listing this process made is used again while the
    // folder keeps the identity it had (an entry made, removed or renamed in it
    // changes its modification time), unless the folder was changed in these
    // very moments, when one more change could follow unseen within the same tick.
    void list() const;
    // The listing this process made of the folder, taken while the folder's
    // identity is `now`'s; also at the first look-up, so that a report that walks
    // the same register folders again asks the disk nothing of their names, a
    // missing one included.
    bool adoptKeptListing(const FileStamp& now) const;

    QString m_folder;
    mutable bool m_listed = false;
    mutable bool m_keptLooked = false;
    mutable int m_spellingsTried = 0; // missing names tried in their spellings, unlisted
    mutable std::shared_ptr<const Names> m_names;
};

} // namespace files
