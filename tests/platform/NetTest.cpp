/*
 * Drives the HTTP client through real GET requests, most of them to a server local to the test,
 * and checks both ends: the reply handed back and, for headers, the raw request the server
 * recorded. A failure must show as ok() false with an empty body or an error text, with nothing
 * thrown.
 */
#include "platform/net/HttpClient.h"

#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

TEST(HttpClient, GetBringsBackTheBodyByteForByte)
{
    LocalHttpServer server;
    // The length is given because the body opens with a zero byte: taken as a C string it would be
    // empty.
    const QByteArray body("\x00\x01\xff\r\n\x80 end", 10);
    server.serve("FILE.DAT", body);

    const net::HttpReply reply = net::HttpClient().get(server.baseUrl() + QStringLiteral("FILE.DAT"));

    EXPECT_TRUE(reply.ok()) << reply.error.toStdString();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, body);
}

TEST(HttpClient, AStatusOutsideSuccessIsAFailureWithoutBody)
{
    LocalHttpServer server;
    server.serve("GONE.DAT", "12345678", 404);
    server.serve("BROKEN.DAT", "12345678", 500);

    // NEVER.DAT is not served at all, so the server's own 404 is covered too.
    for (const char* path : {"GONE.DAT", "BROKEN.DAT", "NEVER.DAT"}) {
        SCOPED_TRACE(path);
        const net::HttpReply reply = net::HttpClient().get(server.baseUrl() + QLatin1String(path));
        EXPECT_FALSE(reply.ok());
        EXPECT_FALSE(reply.error.isEmpty());
        EXPECT_TRUE(reply.body.isEmpty());
    }
}

TEST(HttpClient, ARefusedConnectionIsAFailure)
{
    const RefusingLocalPort port;

    const net::HttpReply reply = net::HttpClient().get(port.baseUrl() + QStringLiteral("FILE.DAT"));

    EXPECT_FALSE(reply.ok());
    // No status line ever arrived, so the status stays 0.
    EXPECT_EQ(reply.status, 0);
    EXPECT_FALSE(reply.error.isEmpty());
}

TEST(HttpClient, HeadersSetReplaceTheClientsOwn)
{
    LocalHttpServer server;
    server.serve("A", "x");
    net::HttpClient http;
    http.setRawHeader("Accept", "text/html, */*");
    http.setRawHeader("User-Agent", "Agent/1.0");
    // Header names match in any letter case, so this replaces the value above: one User-Agent line
    // goes out, with Agent/2.0.
    http.setRawHeader("user-agent", "Agent/2.0");

    ASSERT_TRUE(http.get(server.baseUrl() + QStringLiteral("A")).ok());

    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray head = server.requests().first();
    EXPECT_TRUE(head.startsWith("GET /A HTTP/1.1\r\n")) << head.toStdString();
    EXPECT_EQ(head.count("Accept:"), 1) << head.toStdString();
    EXPECT_TRUE(head.contains("\r\nAccept: text/html, */*")) << head.toStdString();
    EXPECT_EQ(head.count("User-Agent:"), 1) << head.toStdString();
    EXPECT_TRUE(head.contains("\r\nUser-Agent: Agent/2.0")) << head.toStdString();
}

TEST(HttpClient, OnlyHttpAddressesAreFetched)
{
    const net::HttpReply reply = net::HttpClient().get(QStringLiteral("file:///etc/hostname"));

    EXPECT_FALSE(reply.ok());
    EXPECT_TRUE(reply.body.isEmpty());
}
