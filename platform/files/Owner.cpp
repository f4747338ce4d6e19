/*
 * Identifies a process by host, boot, pid and start time, and judges from such an identity whether
 * it still runs. thisProcess builds the identity once and keeps it until a fork; token writes it
 * as text and fromToken reads it back. liveness compares an owner with thisProcess, and asks the
 * kernel and /proc only when host and boot agree.
 */
#include "Owner.h"

#include <QFile>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <unistd.h>

namespace files {

namespace {

// Dropping "~" with the other characters keeps the token's separator out of host and boot: "Sala
// 3~b" becomes "Sala3b".
QString cleanName(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c;
        else if (c == QLatin1Char('.') || c == QLatin1Char('-'))
            out += c;
    }
    return out.isEmpty() ? QStringLiteral("POSTAZIONE") : out;
}

QString hostName()
{
    const QString configured = qEnvironmentVariable("TORVENAL_POSTAZIONE");
    if (!configured.isEmpty())
        return cleanName(configured);
    char name[256] = {};
    // One byte less than the buffer, so that a name cut short still ends in a zero.
    if (::gethostname(name, sizeof name - 1) != 0)
        return cleanName(QString());
    return cleanName(QString::fromLocal8Bit(name));
}

QString bootId()
{
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("0");
    return cleanName(QString::fromLatin1(f.readAll().trimmed().left(8)));
}

struct ProcessInfo {
    qint64 start = 0;     // field 22 of /proc/<pid>/stat: clock ticks after boot; 0 when unknown
    bool zombie = false;  // ended, not yet waited for
};

ProcessInfo processInfo(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    const int close = stat.lastIndexOf(')'); // the command name may hold spaces
    if (close < 0)
        return {};
    // Skipping ") " puts field 3, the state, at index 0, so field 22, the start time, is at 19.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' '); // from field 3 on
    ProcessInfo info;
    info.zombie = !fields.isEmpty() && (fields[0] == "Z" || fields[0] == "X");
    if (fields.size() > 19)
        info.start = fields[19].toLongLong();
    return info;
}

} // namespace

QString Owner::token() const
{
    return QStringLiteral("%1~%2~%3~%4").arg(host, boot).arg(pid).arg(start);
}

std::optional<Owner> Owner::fromToken(const QString& token)
{
    const QStringList parts = token.split(QLatin1Char('~'));
    if (parts.size() != 4 || parts[0].isEmpty() || parts[1].isEmpty())
        return std::nullopt;
    bool ok1 = false, ok2 = false;
    Owner o{parts[0], parts[1], parts[2].toLongLong(&ok1), parts[3].toLongLong(&ok2)};
    // kill takes 0 and negative numbers for process groups, so such a pid is refused here.
    if (!ok1 || !ok2 || o.pid <= 0)
        return std::nullopt;
    return o;
}

namespace {

// The forks that led to the process running now, counted in each child: whether
// the process is still the one computed is known with no system call.
std::atomic<unsigned> g_forks{0};

void countFork()
{
    g_forks.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

const Owner& thisProcess()
{
    static Owner me;
    static unsigned forks = 0;
    static const bool counted = ::pthread_atfork(nullptr, nullptr, countFork) == 0;
    const unsigned now = g_forks.load(std::memory_order_relaxed);
    // Only when the fork handler could not be registered is the pid itself compared on each call.
    if (me.pid == 0 || forks != now || (!counted && me.pid != ::getpid())) {
        me = Owner{hostName(), bootId(), ::getpid(), processInfo(::getpid()).start};
        forks = now;
    }
    return me;
}

Liveness liveness(const Owner& owner)
{
    const Owner& me = thisProcess();
    // A pid means nothing on another workstation, so this test comes first.
    if (owner.host != me.host)
        return Liveness::Unknown;
    if (owner == me)
        return Liveness::Alive;
    if (owner.boot != me.boot)
        return Liveness::Dead;
    // Signal 0 only probes; an error such as EPERM still means that the pid exists.
    if (::kill(static_cast<pid_t>(owner.pid), 0) != 0 && errno == ESRCH)
        return Liveness::Dead;
    const ProcessInfo info = processInfo(owner.pid);
    if (info.zombie)
        return Liveness::Dead;
    // A start time of 0 is unknown and proves nothing: the owner then counts as alive.
    if (info.start != 0 && owner.start != 0 && info.start != owner.start)
        return Liveness::Dead; // the pid went to another process
    return Liveness::Alive;
}

} // namespace files
