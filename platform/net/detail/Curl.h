#pragma once

// What the libcurl clients of this folder share; not for use outside platform/net.

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>

namespace net::detail {

inline void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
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

// The server's lines as they arrive, appended to the QByteArray that is the
// debug data; the password goes out, never in, so nothing sent is kept.
inline int collectServerLines(CURL*, curl_infotype type, char* data, size_t size, void* target)
{
    if (type == CURLINFO_HEADER_IN)
        static_cast<QByteArray*>(target)->append(data, static_cast<qsizetype>(size));
    return 0;
}

// TLS from 1.2 up with the server's certificate and host name verified (the
// system's store, or a test route's CA file), the time-outs, no signals, and
// the server's lines collected into `received`. `connectTo` keeps the route's
// list alive as long as the handle uses it. False when out of memory.
inline bool setConnection(CURL* h, const QString& host, int port, std::chrono::milliseconds timeout, const TestRoute& route,
                          List& connectTo, QByteArray* received, char* errorText)
{
    if (route.localPort != 0
        && !appendLine(connectTo,
                       host.toUtf8() + ":" + QByteArray::number(port) + ":127.0.0.1:" + QByteArray::number(route.localPort)))
        return false;
    const long timeoutMs = static_cast<long>(timeout.count());
    const long timeoutSeconds = std::max(1L, (timeoutMs + 999) / 1000);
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
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, timeoutSeconds);
    // The window thread waits in here: no signals, which would interrupt it.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, collectServerLines);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, received);
    return true;
}

// What the user is told of an exchange with a server that failed: its likely
// cause in Italian, then in parentheses the server's refusal line when it gave
// one, else the library's own text.
QString failureText(CURLcode result, const char* errorText, const QString& serverRefusal = {});

} // namespace net::detail
