#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <mutex>
#include <thread>

// A small HTTP server on 127.0.0.1, on a free port, answering GET requests from its
// own thread with the bodies a test gave it; every other path is a 404.
class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Answers GET /<path> with this status and body.
    void serve(const QByteArray& path, const QByteArray& body, int status = 200);

    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;

    // The head of every request received (request line and headers).
    QList<QByteArray> requests() const;

private:
    struct Reply {
        int status;
        QByteArray body;
    };
    void run();
    void answer(int connection);

    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    quint16 m_port = 0;
    mutable std::mutex m_mutex;
    QMap<QByteArray, Reply> m_replies;
    QList<QByteArray> m_requests;
    std::thread m_thread;
};

// A port on 127.0.0.1 that is held but never listens, for as long as this lives:
// a connection to it is refused.
class RefusingLocalPort {
public:
    RefusingLocalPort();
    ~RefusingLocalPort();
    RefusingLocalPort(const RefusingLocalPort&) = delete;
    RefusingLocalPort& operator=(const RefusingLocalPort&) = delete;

    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

// A port on 127.0.0.1 that takes connections and never says a word, for as
// long as this lives: a client waits for it until its time-out.
class SilentLocalPort {
public:
    SilentLocalPort();
    ~SilentLocalPort();
    SilentLocalPort(const SilentLocalPort&) = delete;
    SilentLocalPort& operator=(const SilentLocalPort&) = delete;

    quint16 port() const { return m_port; }

private:
    int m_socket = -1;
    quint16 m_port = 0;
};
