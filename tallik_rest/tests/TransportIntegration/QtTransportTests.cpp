#include "RestSupport/DevServiceRest.h"
#include "TallikRest/QtHttpTransport.h"
#include "TallikRest/ServerRequest.h"

#include <QHostAddress>

using namespace TallikRest;

namespace {

class QtTransportTest : public RestSupport::DevServiceRest {
protected:
    Completion<Json>::Ptr getTime()
    {
        auto r = std::make_shared<ServerRequest>(*ctx, nullptr, base, "/time");
        return r->execute(r->url(), {}, Performs::get(*ctx));
    }
};

} // namespace

TEST_F(QtTransportTest, AnswersOverVerifiedTlsWithTheExtraAuthority)
{
    auto c = getTime();
    ASSERT_TRUE(waitFor([&] { return c->done(); }));
    ASSERT_NE(c->value(), nullptr);
    EXPECT_EQ(JsonRead::integer(*c->value(), "retcode", -1), 0);
    EXPECT_TRUE(c->value()->contains("_t"));
}

TEST_F(QtTransportTest, UnknownAuthorityIsRefused)
{
    ctx->single<HttpClient>().setTransport(nullptr);
    ctx->single<HttpClient>().setExtraCaFile({});
    auto c = getTime();
    ASSERT_TRUE(waitFor([&] { return c->done(); }));
    EXPECT_EQ(c->value(), nullptr);
    try {
        std::rethrow_exception(c->error());
    } catch (const ServerApiNetworkException& e) {
        EXPECT_FALSE(e.errors().isEmpty());
    } catch (...) {
        ADD_FAILURE() << "expected a network failure";
    }
}

TEST_F(QtTransportTest, PeerAddressIsFetchedFromTheCheckedAddressUnderItsOwnName)
{
    // Loopback stands in for a public host: the request goes to the address checked, with the
    // name for Host and for the certificate (which names 127.0.0.1 and localhost).
    QtHttpTransport transport(QString::fromStdString(server->certs().caCertPath()),
                              [](const QHostAddress& a) { return a.isLoopback(); });
    const QString path = base.mid(base.indexOf('/', QString("https://").size())) + "/time";
    for (const QString& host : {QString("127.0.0.1"), QString("localhost")}) {
        SCOPED_TRACE(host.toStdString());
        HttpRequest r;
        r.method = "GET";
        r.url = QString("https://%1:%2%3").arg(host).arg(server->port()).arg(path);
        r.peerAddress = true;
        r.maxBodyBytes = 64 * 1024;
        auto exchange = transport.send(std::move(r));
        auto c = exchange->result();
        ASSERT_TRUE(waitFor([&] { return c->done(); }));
        ASSERT_NE(c->value(), nullptr);
        EXPECT_EQ(c->value()->status, 200);
        EXPECT_TRUE(c->value()->body.contains("retcode")) << c->value()->body.toStdString();
    }
}
