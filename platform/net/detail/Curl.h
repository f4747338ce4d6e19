#pragma once

// What the libcurl clients of this folder share; not for use outside platform/net.

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <chrono>
#include <climits>
#include <map>
#include <memory>
#include <mutex>

namespace net::detail {

inline void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What setConnection keeps for a handle as long as the handle lives (its
// CURLOPT_PRIVATE, freed with it by EasyDeleter): where the server's lines go,
// and the watch on the server's silence. A transfer is cut only when nothing
// has come from the server or gone to it for the whole time-out: a message
// that takes minutes to come, or to go, is never cut while it moves. (curl's
// own server-response time-out counts from the command, so it cuts a long
// message at its end, and its low-speed limit averages; both are left wide.)
struct Exchange {
    QByteArray* received = nullptr;
    std::chrono::milliseconds silenceAllowed{};
    std::chrono::steady_clock::time_point lastMoved{};
    curl_off_t down = 0;
    curl_off_t up = 0;
    curl_socket_t socket = CURL_SOCKET_BAD;
    int unsent = 0; // bytes the system still holds to send

    void moved() { lastMoved = std::chrono::steady_clock::now(); }
};

inline Exchange* exchangeOf(CURL* h)
{
    char* data = nullptr;
    curl_easy_getinfo(h, CURLINFO_PRIVATE, &data);
    return reinterpret_cast<Exchange*>(data);
}

// Before each transfer of a handle: the silence counts from now.
inline void restartSilenceWatch(CURL* h)
{
    if (Exchange* exchange = exchangeOf(h)) {
        exchange->down = 0;
        exchange->up = 0;
        exchange->moved();
    }
}

struct EasyDeleter {
    void operator()(CURL* easy) const
    {
        Exchange* exchange = exchangeOf(easy);
        curl_easy_cleanup(easy);
        delete exchange;
    }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;

// curl_slist_append returns a new head only on success; on failure the old list
// stays ours, whole.
inline bool appendLine(List& list, const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        return false;
    list.release();
    list.reset(grown);
    return true;
}

// A write callback: what curl receives appended to the QByteArray that is the write data.
inline size_t collectBody(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// The test seam of a client class: connections to host:port go to
// 127.0.0.1:localPort, the server's certificate checked against caFile.
struct TestRoute {
    quint16 localPort = 0;
    QByteArray caFile;
};

class TestRoutes {
public:
    void set(const QString& host, int port, quint16 localPort, const QString& caFile)
    {
        const std::lock_guard lock(m_mutex);
        m_routes[key(host, port)] = TestRoute{localPort, caFile.toUtf8()};
    }
    void clear()
    {
        const std::lock_guard lock(m_mutex);
        m_routes.clear();
    }
    TestRoute find(const QString& host, int port) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_routes.find(key(host, port));
        return found == m_routes.end() ? TestRoute{} : found->second;
    }

private:
    static QString key(const QString& host, int port) { return host.toLower() + QLatin1Char(':') + QString::number(port); }
    mutable std::mutex m_mutex;
    std::map<QString, TestRoute> m_routes;
};

// Every byte that comes or goes moves the watch on; the server's lines as
// they arrive are appended to `received`. The password goes out, never in, so
// nothing sent is kept.
inline int collectServerLines(CURL*, curl_infotype type, char* data, size_t size, void* target)
{
    Exchange* exchange = static_cast<Exchange*>(target);
    if (type != CURLINFO_TEXT)
        exchange->moved();
    if (type == CURLINFO_HEADER_IN)
        exchange->received->append(data, static_cast<qsizetype>(size));
    return 0;
}

// Called by curl at least once a second while it waits, and as bytes move:
// a transfer that moved nothing for the whole time-out is cut (curl then
// fails with CURLE_ABORTED_BY_CALLBACK, which failureText tells as a server
// that does not answer: no other callback of these clients aborts).
// What the system still holds to send counts as moving while it goes out.
inline int watchSilence(void* target, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up)
{
    Exchange* exchange = static_cast<Exchange*>(target);
    int unsent = 0;
    if (exchange->socket != CURL_SOCKET_BAD && ::ioctl(exchange->socket, SIOCOUTQ, &unsent) != 0)
        unsent = 0;
    if (down != exchange->down || up != exchange->up || unsent != exchange->unsent) {
        exchange->down = down;
        exchange->up = up;
        exchange->unsent = unsent;
        exchange->moved();
        return 0;
    }
    return std::chrono::steady_clock::now() - exchange->lastMoved > exchange->silenceAllowed ? 1 : 0;
}

// The socket of the handle's newest connection, for watchSilence.
inline int noteSocket(void* target, curl_socket_t socket, curlsocktype)
{
    static_cast<Exchange*>(target)->socket = socket;
    return CURL_SOCKOPT_OK;
}

// TLS from 1.2 up with the server's certificate and host name verified (the
// system's store, or a test route's CA file), the time-out for connecting
// (the log-in included) and for the server's silence once connected, no
// signals, and the server's lines collected into `received`. `connectTo` keeps
// the route's list alive as long as the handle uses it. False when out of memory.
inline bool setConnection(CURL* h, const QString& host, int port, std::chrono::milliseconds timeout, const TestRoute& route,
                          List& connectTo, QByteArray* received, char* errorText)
{
    if (route.localPort != 0
        && !appendLine(connectTo,
                       host.toUtf8() + ":" + QByteArray::number(port) + ":127.0.0.1:" + QByteArray::number(route.localPort)))
        return false;
    delete exchangeOf(h); // a handle set up again
    auto* watched = new Exchange;
    watched->received = received;
    watched->silenceAllowed = timeout;
    watched->moved();
    curl_easy_setopt(h, CURLOPT_PRIVATE, watched);
    const long timeoutMs = static_cast<long>(timeout.count());
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (route.localPort != 0) {
        curl_easy_setopt(h, CURLOPT_CONNECT_TO, connectTo.get());
        curl_easy_setopt(h, CURLOPT_CAINFO, route.caFile.constData());
        curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // The silence is watched here, not from the command sent. A connection
    // left open would be closed by curl's own closing handle, which has no
    // watch: its log-out (QUIT) would wait for the wide time-out. So the
    // connection closes at the end of the transfer, under the watch; a client
    // that keeps its session clears this and closes it the same way at its end.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(INT_MAX / 1000));
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, watchSilence);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, watched);
    curl_easy_setopt(h, CURLOPT_SOCKOPTFUNCTION, noteSocket);
    curl_easy_setopt(h, CURLOPT_SOCKOPTDATA, watched);
    // The window thread waits in here: no signals, which would interrupt it.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, collectServerLines);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, watched);
    return true;
}

// What the user is told of an exchange with a server that failed: its likely
// cause in Italian, then in parentheses the server's refusal line when it gave
// one, else the library's own text.
QString failureText(CURLcode result, const char* errorText, const QString& serverRefusal = {});

} // namespace net::detail
