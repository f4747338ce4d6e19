/*
 * Opens loopback sockets on free ports for three kinds of peer: one that answers HTTP, one that
 * refuses connections and one that stays silent. The HTTP server's thread waits on its listener
 * and on a stop pipe, and handles one connection at a time. The replies and the request log are
 * shared with the test's thread under one mutex.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

int boundLocalSocket(quint16* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

void sendAll(int fd, const QByteArray& data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the client into an error instead of a SIGPIPE that would end the test program.
        const ssize_t n = ::send(fd, data.constData() + sent, static_cast<size_t>(data.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

} // namespace

LocalHttpServer::LocalHttpServer()
{
    m_listener = boundLocalSocket(&m_port);
    if (::listen(m_listener, 8) != 0 || ::pipe(m_stop) != 0)
        throw std::runtime_error("listen");
    // The thread starts last because run() uses the listener and the pipe at once.
    m_thread = std::thread([this] { run(); });
}

LocalHttpServer::~LocalHttpServer()
{
    const char stop = 's';
    // The byte wakes the poll in run(), which has no time-out. The descriptors are closed only
    // after the join, when the thread no longer uses them.
    [[maybe_unused]] const ssize_t written = ::write(m_stop[1], &stop, 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_stop[0]);
    ::close(m_stop[1]);
}

void LocalHttpServer::serve(const QByteArray& path, const QByteArray& body, int status)
{
    const std::lock_guard lock(m_mutex);
    // The key has no leading slash, as answer() strips it; serving a path again replaces its
    // reply.
    m_replies[path] = Reply{status, body};
}

QString LocalHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

QList<QByteArray> LocalHttpServer::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

void LocalHttpServer::run()
{
    for (;;) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            return;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        answer(connection);
        ::close(connection);
    }
}

void LocalHttpServer::answer(int connection)
{
    QByteArray head;
    char buffer[4096];
    // The end of the head may be split between two reads, so the search covers all that has
    // arrived.
    while (!head.contains("\r\n\r\n")) {
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        head.append(buffer, n);
    }
    head.truncate(head.indexOf("\r\n\r\n"));
    // "GET /a/b HTTP/1.1" gives the path "a/b".
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    QByteArray path = requestLine.size() > 1 ? requestLine[1] : QByteArray();
    if (path.startsWith('/'))
        path.remove(0, 1);

    Reply reply{404, "not found"};
    {
        // The request is logged before the reply goes out, so a client that has its answer finds
        // it in requests(). The reply is copied, and the sending happens outside the lock.
        const std::lock_guard lock(m_mutex);
        m_requests.append(head);
        if (m_replies.contains(path))
            reply = m_replies.value(path);
    }
    sendAll(connection, "HTTP/1.1 " + QByteArray::number(reply.status) + " Test\r\nContent-Type: application/octet-stream\r\n"
                            "Content-Length: " + QByteArray::number(reply.body.size()) +
                            "\r\nConnection: close\r\n\r\n" + reply.body);
}

RefusingLocalPort::RefusingLocalPort()
{
    // in the body: a member initialiser would run before m_port's own, which zeroes it
    m_socket = boundLocalSocket(&m_port);
}

RefusingLocalPort::~RefusingLocalPort()
{
    ::close(m_socket);
}

QString RefusingLocalPort::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

SilentLocalPort::SilentLocalPort()
{
    m_socket = boundLocalSocket(&m_port);
    // the system completes the connections into the backlog: nobody accepts them
    if (::listen(m_socket, 8) != 0) {
        ::close(m_socket);
        throw std::runtime_error("listen");
    }
}

SilentLocalPort::~SilentLocalPort()
{
    ::close(m_socket);
}
