#include "RestSupport/DevServiceRest.h"
#include "TallikRest/ServerRequest.h"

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
