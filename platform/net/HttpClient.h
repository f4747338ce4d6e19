#pragma once

// A blocking HTTP(S) client that answers in Italian when it fails. Used by the
// update check (core/UAGGIORNAMENTO.cpp, the example).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>

namespace net {

// What a request brought back.
struct HttpReply {
    int status = 0;   // the HTTP status of the last response, 0 when none arrived
    QByteArray body;  // the body of a successful response
    QString error;    // why the request failed (Italian), empty when it did not

    // A 2xx response arrived in full.
    bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
};

// A blocking HTTP(S) client: each request runs to its end, or to the timeout,
// before the call returns. Redirects are followed, to http and https only.
class HttpClient {
public:
    explicit HttpClient(std::chrono::milliseconds timeout = std::chrono::seconds(30));

    // Sent with every request; replaces the client's own header of that name.
    void setRawHeader(const QByteArray& name, const QByteArray& value);
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // GET into memory. A status outside 2xx is a failure with its status set.
    HttpReply get(const QString& url) const;

private:
    std::chrono::milliseconds m_timeout;
    QList<QPair<QByteArray, QByteArray>> m_headers;
};

} // namespace net
