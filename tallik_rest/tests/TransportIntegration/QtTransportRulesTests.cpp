#include "DevService/CertAuthority.h"
#include "RestSupport/LoopbackHttpServer.h"
#include "TallikRest/QtHttpTransport.h"
#include "TallikRest/TransportAddress.h"
#include "TestSupport/QtPump.h"
#include "TestSupport/TempDir.h"

#include <QCoreApplication>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace TallikRest;
using RestSupport::LoopbackHttpServer;

namespace {

class QtTransportRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "rest_transport_tests";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        transport = std::make_unique<QtHttpTransport>();
    }

    static bool waitFor(const std::function<bool()>& done) { return TestSupport::pumpQtUntil(done); }

    // Sends r and waits for its end: the answer, or the failure's kind in error.
    std::optional<HttpResponse> run(HttpRequest r, std::string* error = nullptr)
    {
        auto exchange = transport->send(std::move(r));
        auto c = exchange->result();
        EXPECT_TRUE(waitFor([&] { return c->done(); })) << "pending";
        if (c->value()) return *c->value();
        try {
            if (c->error()) std::rethrow_exception(c->error());
        } catch (const HttpRefusedError& e) {
            if (error) *error = std::string("refused: ") + e.what();
        } catch (const std::exception& e) {
            if (error) *error = e.what();
        }
        return std::nullopt;
    }

    static LoopbackHttpServer::Answer ok(const QByteArray& body = "ok")
    {
        return {"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                "\r\nConnection: close\r\n\r\n" + body};
    }
    static LoopbackHttpServer::Answer moved(int status, const QString& location)
    {
        return {"HTTP/1.1 " + QByteArray::number(status) + " Moved\r\nLocation: " + location.toLatin1() +
                "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"};
    }
    static bool isPath(const QByteArray& head, const char* path) { return head.split(' ').value(1) == path; }

    std::unique_ptr<QtHttpTransport> transport; // after the application
};

} // namespace

TEST_F(QtTransportRulesTest, CredentialsStayWithTheFirstOrigin)
{
    LoopbackHttpServer other([](const QByteArray&) { return ok("there"); });
    struct Case {
        const char* name;
        int status;
        QByteArray method;
        bool sameOrigin;
    };
    const Case cases[] = {
        {"302 to another port", 302, "GET", false},
        {"307 of a POST to another port", 307, "POST", false},
        {"308 to another port", 308, "GET", false},
        {"302 within the origin", 302, "GET", true},
        {"307 of a POST within the origin", 307, "POST", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        other.heads.clear();
        QString target;
        LoopbackHttpServer first([&](const QByteArray& head) {
            return isPath(head, "/start") ? moved(c.status, target) : ok("here");
        });
        target = c.sameOrigin ? first.url("/next") : other.url("/next");
        HttpRequest r;
        r.method = c.method;
        r.url = first.url("/start");
        r.headers = {{"Authorization", "Bearer secret-token"}, {"Cookie", "sid=1"}, {"X-Kept", "yes"}};
        if (c.method == "POST") r.body = "{}";
        const auto answer = run(std::move(r));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        const LoopbackHttpServer& landed = c.sameOrigin ? first : other;
        ASSERT_FALSE(landed.heads.empty());
        const QByteArray& head = landed.heads.back();
        EXPECT_TRUE(isPath(head, "/next")) << head.toStdString();
        EXPECT_TRUE(head.startsWith(c.method + ' ')) << head.toStdString();
        EXPECT_EQ(LoopbackHttpServer::header(head, "X-Kept"), "yes");
        EXPECT_EQ(LoopbackHttpServer::header(head, "Authorization").isEmpty(), !c.sameOrigin) << head.toStdString();
        EXPECT_EQ(LoopbackHttpServer::header(head, "Cookie").isEmpty(), !c.sameOrigin) << head.toStdString();
    }
}

TEST_F(QtTransportRulesTest, RedirectLoopEnds)
{
    LoopbackHttpServer loop([&](const QByteArray&) { return moved(302, "/again"); });
    HttpRequest r;
    r.method = "GET";
    r.url = loop.url("/start");
    std::string error;
    EXPECT_FALSE(run(std::move(r), &error));
    EXPECT_EQ(error.rfind("refused: ", 0), 0u) << error;
    EXPECT_LE(loop.heads.size(), 11u);
}

TEST_F(QtTransportRulesTest, BodyOverItsLimitEndsTheExchange)
{
    constexpr qint64 kLimit = 4096;
    struct Case {
        const char* name;
        LoopbackHttpServer::Answer answer;
        bool refused;
    };
    const QByteArray atLimit(kLimit, 'a');
    const QByteArray overLimit(kLimit * 16, 'b');
    const Case cases[] = {
        {"2 GiB announced, head only", {"HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\n", true}, true},
        {"announced one byte over", {"HTTP/1.1 200 OK\r\nContent-Length: 4097\r\n\r\n", true}, true},
        {"unannounced, sent past the limit",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + QByteArray::number(overLimit.size(), 16) + "\r\n" +
              overLimit + "\r\n",
          true},
         true},
        {"exactly at the limit", ok(atLimit), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server([&](const QByteArray&) { return c.answer; });
        HttpRequest r;
        r.method = "GET";
        r.url = server.url("/picture");
        r.maxBodyBytes = kLimit;
        std::string error;
        const auto answer = run(std::move(r), &error);
        EXPECT_EQ(!answer, c.refused) << error;
        if (c.refused) {
            EXPECT_EQ(error.rfind("refused: ", 0), 0u) << error;
        } else if (answer) {
            EXPECT_EQ(answer->body, atLimit);
        }
    }
}

TEST_F(QtTransportRulesTest, PeerAddressReachesNoLocalHost)
{
    LoopbackHttpServer server([](const QByteArray&) { return ok(); });
    const QString port = QString::number(server.port());
    const QString urls[] = {
        "https://127.0.0.1:" + port + "/a.png", // loopback
        "https://localhost:" + port + "/a.png", // a name that resolves to loopback
        "https://[::1]:" + port + "/a.png",
        "https://[::ffff:127.0.0.1]:" + port + "/a.png",
        "https://10.1.2.3/a.png",
        "https://169.254.169.254/latest",
        "https://224.0.0.1/a.png",
        "http://127.0.0.1:" + port + "/a.png", // not https
        "ftp://example.org/a.png",
    };
    for (const QString& url : urls) {
        SCOPED_TRACE(url.toStdString());
        HttpRequest r;
        r.method = "GET";
        r.url = url;
        r.peerAddress = true;
        std::string error;
        EXPECT_FALSE(run(std::move(r), &error));
        EXPECT_EQ(error.rfind("refused: ", 0), 0u) << error;
    }
    EXPECT_EQ(server.connections, 0);
}

TEST_F(QtTransportRulesTest, PeerAddressRulesHoldOnEveryHop)
{
    // Over TLS with the local authority; the loopback addresses stand in for public hosts.
    TestSupport::TempDir dir;
    const DevService::CertAuthority ca(dir.path);
    auto standIn = [](const QHostAddress& a) {
        return a == QHostAddress(QHostAddress::LocalHost) || a == QHostAddress(QHostAddress::LocalHostIPv6);
    };
    transport = std::make_unique<QtHttpTransport>(QString::fromStdString(ca.caCertPath()), standIn);
    QString next;
    LoopbackHttpServer server(
        [&](const QByteArray& head) { return isPath(head, "/start") ? moved(302, next) : ok("picture"); },
        QString::fromStdString(ca.serverCertPath()), QString::fromStdString(ca.serverKeyPath()));
    const QString port = QString::number(server.port());
    struct Case {
        const char* name;
        QString first;
        QString next;
        bool refused;
    };
    const Case cases[] = {
        {"by name, within the host", server.url("/start", "localhost"), "/picture", false},
        {"by address, to the name", server.url("/start"), server.url("/picture", "localhost"), false},
        {"to a private address", server.url("/start"), "https://10.0.0.1/picture", true},
        {"to another loopback address", server.url("/start"), "https://127.0.0.2:" + port + "/picture", true},
        {"to http", server.url("/start"), "http://127.0.0.1:" + port + "/picture", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.heads.clear();
        next = c.next;
        HttpRequest r;
        r.method = "GET";
        r.url = c.first;
        r.peerAddress = true;
        std::string error;
        const auto answer = run(std::move(r), &error);
        if (c.refused) {
            EXPECT_FALSE(answer);
            EXPECT_EQ(error.rfind("refused: ", 0), 0u) << error;
            EXPECT_EQ(server.heads.size(), 1u);
            continue;
        }
        ASSERT_TRUE(answer) << error;
        EXPECT_EQ(answer->body, "picture");
        ASSERT_EQ(server.heads.size(), 2u);
        const QString host = QUrl(c.next.startsWith('/') ? c.first : c.next).host();
        EXPECT_EQ(LoopbackHttpServer::header(server.heads[1], "Host"), (host + ":" + port).toLatin1());
    }
}

TEST(TransportAddressTest, PublicAddresses)
{
    const std::pair<const char*, bool> cases[] = {
        {"93.184.216.34", true},
        {"8.8.8.8", true},
        {"2606:4700::1111", true},
        {"127.0.0.1", false},
        {"127.8.9.10", false},
        {"0.0.0.0", false},
        {"10.0.0.1", false},
        {"172.16.0.1", false},
        {"172.31.255.255", false},
        {"172.32.0.1", true},
        {"192.168.1.1", false},
        {"169.254.169.254", false},
        {"100.64.0.1", false},
        {"224.0.0.251", false},
        {"239.255.255.250", false},
        {"255.255.255.255", false},
        {"::", false},
        {"::1", false},
        {"fe80::1", false},
        {"fc00::1", false},
        {"fd12:3456::1", false},
        {"ff02::1", false},
        {"::ffff:127.0.0.1", false},
        {"::ffff:8.8.8.8", true},
        {"64:ff9b::a00:1", false},
        {"2002:c0a8:101::1", false},
        {"fec0::1", false},
    };
    for (const auto& [text, open] : cases)
        EXPECT_EQ(TransportAddress::isPublic(QHostAddress(QString(text))), open) << text;
}
