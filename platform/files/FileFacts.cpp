#include "FileFacts.h"

#include "UnitOfWork.h"
#include "detail/Journal.h"
#include "detail/UnitFiles.h"

#include <QFile>
#include <QSaveFile>

#include <map>

namespace files {

namespace {

struct Kept {
    FileStamp stamp;
    FileFacts facts;
};

struct Store {
    QString file;
    bool loaded = false;
    std::map<QString, Kept> kept;
    std::map<QString, FileFacts> noted; // by the open unit
};

Store& store()
{
    static Store s;
    return s;
}

void load()
{
    Store& s = store();
    if (s.loaded)
        return;
    s.loaded = true;
    QFile f(s.file);
    if (s.file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    // path \t size mtime inode \t maxId lastDate inOrder inSecondOrder
    while (!f.atEnd()) {
        const QList<QByteArray> parts = f.readLine().trimmed().split('\t');
        if (parts.size() != 3)
            continue;
        const QList<QByteArray> st = parts[1].split(' ');
        const QList<QByteArray> fa = parts[2].split(' ');
        if (st.size() != 3 || fa.size() != 4)
            continue;
        Kept k;
        k.stamp = {true, st[0].toLongLong(), st[1].toLongLong(), st[2].toLongLong()};
        k.facts = {fa[0].toInt(), fa[1].toDouble(), fa[2] == "1", fa[3] == "1"};
        s.kept[QString::fromUtf8(parts[0])] = k;
    }
}

void save()
{
    Store& s = store();
    if (s.file.isEmpty())
        return;
    QSaveFile f(s.file);
    if (!f.open(QIODevice::WriteOnly))
        return; // only a speed-up: the next scan recomputes what is lost
    for (const auto& [path, k] : s.kept) {
        QByteArray line = path.toUtf8() + '\t';
        line += QByteArray::number(static_cast<qlonglong>(k.stamp.size)) + ' '
            + QByteArray::number(static_cast<qlonglong>(k.stamp.mtimeNs)) + ' '
            + QByteArray::number(static_cast<qlonglong>(k.stamp.inode)) + '\t';
        line += QByteArray::number(k.facts.maxId) + ' ' + QByteArray::number(k.facts.lastDate, 'g', 17) + ' '
            + (k.facts.inOrder ? "1" : "0") + ' ' + (k.facts.inSecondOrder ? "1" : "0") + '\n';
        f.write(line);
    }
    f.commit();
}

} // namespace

void setFactsFile(const QString& path)
{
    Store& s = store();
    s.file = path;
    s.loaded = false;
    s.kept.clear();
    s.noted.clear();
}

FileFacts factsOf(const QString& path, const std::function<FileFacts(bool inUnit)>& scan)
{
    Store& s = store();
    if (UnitOfWork::active()) {
        if (const auto it = s.noted.find(path); it != s.noted.end())
            return it->second;
        // the unit may have changed the file without noting: nothing kept is sure then
        if (const CachedFile* c = UnitFiles::cachedFile(path); c && c->dirty)
            return scan(true);
    }
    load();
    const FileStamp now = stampOf(path);
    if (const auto it = s.kept.find(path); it != s.kept.end() && it->second.stamp == now)
        return it->second.facts;
    const FileFacts facts = scan(false);
    if (now.exists && stampOf(path) == now) {
        s.kept[path] = {now, facts};
        save();
    }
    return facts;
}

void noteFacts(const QString& path, const FileFacts& facts)
{
    Store& s = store();
    if (!UnitOfWork::active())
        return;
    const bool first = s.noted.empty();
    s.noted[path] = facts;
    if (!first)
        return;
    UnitOfWork::onCommit([] {
        // Written and still locked by the unit: the file's identity now is the one
        // these facts belong to.
        Store& st = store();
        load();
        for (const auto& [p, f] : st.noted) {
            const FileStamp now = stampOf(p);
            if (now.exists)
                st.kept[p] = {now, f};
        }
        st.noted.clear();
        save();
    });
    UnitOfWork::onFinish([] { store().noted.clear(); });
}

} // namespace files
