#pragma once

// A TCP relay on 127.0.0.1 in front of a server of the fixture (dovecot,
// aiosmtpd): what a slow line or a server gone silent does to a client. The
// relay only passes bytes, so the client still speaks TLS with the server
// itself. Each connection is relayed by a thread of its own, which passes the
// bytes at most at the rate set, or stops passing any once the connection has
// gone silent, and keeps it open: the client sees no end, only silence.
// Used by tests/platform/NetFailureTest.cpp and tests/einvoice/CasellaSdiProva.h.

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

class TcpRelay {
public:
    explicit TcpRelay(quint16 serverPort)
        : m_serverPort(serverPort)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // a small window, as a slow line's: what the relay has not passed on
        // waits in the client's own send queue, not in the relay's
        const int window = 16 * 1024;
        sockaddr_in address = local(0);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &window, sizeof window) != 0
            || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0
            || ::listen(m_listener, 16) != 0) {
            if (m_listener >= 0)
                ::close(m_listener);
            throw std::runtime_error("TcpRelay: no port to listen on");
        }
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { accept(); });
    }

    ~TcpRelay()
    {
        m_stop = true;
        m_acceptor.join();
        const std::lock_guard lock(m_mutex);
        for (std::thread& connection : m_connections)
            connection.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }

    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    quint16 port() const { return m_port; }

    // At most this many bytes a second each way, a twentieth of it at most at
    // a time; 0: as fast as they come.
    void limitRate(qint64 bytesPerSecond) { m_rate = bytesPerSecond; }

    // Each connection goes silent before the server's byte number `bytes` + 1
    // passes: a transfer stopped half-way. Every connection counts its own.
    void silenceAfterServerBytes(qint64 bytes) { m_serverLimit = bytes; }
    // Each connection goes silent before the client's byte number `bytes` + 1 passes.
    void silenceAfterClientBytes(qint64 bytes) { m_clientLimit = bytes; }
    // Each connection goes silent when its client speaks for the `turn`-th time
    // (its bytes after the server's), before those bytes pass. An IMAP client
    // over implicit TLS speaks its TLS hello, its TLS finish, CAPABILITY, then
    // logs in at its 4th turn.
    void silenceAtClientTurn(int turn) { m_turnLimit = turn; }
    // The connections open now go silent; those made later pass.
    void silenceOpenConnections() { ++m_silencing; }
    // The connections open now go silent before the server's byte number
    // `bytes` + 1 from now on passes; those made later pass.
    void silenceOpenConnectionsAfterServerBytes(qint64 bytes)
    {
        m_more = bytes;
        ++m_moreGeneration;
    }
    // Every connection, open or to come, goes silent: the line is lost.
    void silenceAll() { m_allSilent = true; }
    // The connections to come are refused: the server cannot be reached again.
    void refuseNewConnections() { m_refusing = true; }

private:
    static sockaddr_in local(quint16 port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }

    static bool sendAll(int fd, const char* data, qint64 size)
    {
        while (size > 0) {
            const ssize_t n = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            data += n;
            size -= n;
        }
        return true;
    }

    void accept()
    {
        while (!m_stop) {
            if (m_refusing) {
                // no one listens: a connection is refused
                ::close(m_listener);
                m_listener = -1;
                return;
            }
            pollfd listener{m_listener, POLLIN, 0};
            if (::poll(&listener, 1, 20) <= 0)
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in address = local(m_serverPort);
            if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ::close(client);
                if (server >= 0)
                    ::close(server);
                continue;
            }
            const std::lock_guard lock(m_mutex);
            m_connections.emplace_back([this, client, server] { relay(client, server); });
        }
    }

    // One connection, both ways, until either end closes or the relay ends.
    void relay(int client, int server)
    {
        const int silencedAt = m_silencing;
        const int moreAt = m_moreGeneration;
        bool silent = false;
        qint64 clientBytes = 0;
        qint64 serverBytes = 0;
        qint64 ownServerLimit = -1;
        int turns = 0;
        bool clientSpokeLast = false;
        std::vector<char> buffer(64 * 1024);
        while (!m_stop) {
            silent = silent || m_allSilent || m_silencing != silencedAt;
            if (m_moreGeneration != moreAt && ownServerLimit < 0)
                ownServerLimit = serverBytes + m_more;
            if (silent) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(ends, 2, 20) <= 0)
                continue;
            const qint64 rate = m_rate;
            const qint64 step = rate > 0 ? std::max<qint64>(1, rate / 20) : static_cast<qint64>(buffer.size());
            qint64 passed = 0;
            bool closed = false;
            for (int i = 0; i < 2 && !closed && !silent; ++i) {
                if (!ends[i].revents)
                    continue;
                const bool fromClient = i == 0;
                qint64& sent = fromClient ? clientBytes : serverBytes;
                qint64 wanted = std::min<qint64>(step, static_cast<qint64>(buffer.size()));
                for (const qint64 limit : {fromClient ? m_clientLimit.load() : m_serverLimit.load(),
                                           fromClient ? qint64(-1) : ownServerLimit}) {
                    if (limit >= 0)
                        wanted = std::min(wanted, limit - sent);
                }
                if (wanted <= 0) {
                    silent = true;
                    break;
                }
                const ssize_t n = ::recv(ends[i].fd, buffer.data(), static_cast<size_t>(wanted), 0);
                if (n <= 0) {
                    closed = true;
                    break;
                }
                if (fromClient && !clientSpokeLast && ++turns == m_turnLimit) {
                    silent = true;
                    break;
                }
                clientSpokeLast = fromClient;
                if (!sendAll(fromClient ? server : client, buffer.data(), n)) {
                    closed = true;
                    break;
                }
                sent += n;
                passed += n;
            }
            if (closed)
                break;
            // the time those bytes take at the rate
            if (rate > 0 && passed > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(passed * 1000000 / rate));
        }
        ::close(client);
        ::close(server);
    }

    quint16 m_serverPort;
    quint16 m_port = 0;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_rate{0};
    std::atomic<qint64> m_serverLimit{-1};
    std::atomic<qint64> m_clientLimit{-1};
    std::atomic<int> m_turnLimit{0};
    std::atomic<int> m_silencing{0};
    std::atomic<qint64> m_more{0};
    std::atomic<int> m_moreGeneration{0};
    std::atomic<bool> m_allSilent{false};
    std::atomic<bool> m_refusing{false};
    std::mutex m_mutex;
    std::list<std::thread> m_connections;
    std::thread m_acceptor;
};
