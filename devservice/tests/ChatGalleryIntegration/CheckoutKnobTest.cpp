// The invoice checkout of the web API and its knob that leaves the address out.
#include "WebApiIntegration/WebApiSupport.h"

namespace {

using namespace WebApiTest;

using InvoiceCheckout = WebApi;

} // namespace

TEST_F(InvoiceCheckout, AnswersWithoutTheAddressAsOftenAsTheKnobSays)
{
    const std::string token = api->issueTokens(api->demoSubscriptionId()).accessToken;
    auto checkout = [&] {
        return send(http::verb::post, "/api/v4/tallik/stripe/connect/checkout", {{"message_id", "4242"}}, token).json();
    };
    const Json normal = checkout();
    EXPECT_EQ(normal["retcode"], 0);
    EXPECT_EQ(normal["url"], server->baseUrl() + "/stripe/checkout/invoice-4242");

    api->answerNextInvoiceCheckoutsWithoutUrl(2);
    for (int i = 0; i < 2; ++i) {
        const Json bare = checkout();
        EXPECT_EQ(bare["retcode"], 0);
        EXPECT_FALSE(bare.contains("url")) << bare.dump();
    }
    EXPECT_EQ(checkout()["url"], normal["url"]);
    // Without a bearer there is no checkout at all.
    EXPECT_NE(send(http::verb::post, "/api/v4/tallik/stripe/connect/checkout", {{"message_id", "4242"}}).status, 200);
}
