#include "RestSupport/RestFixture.h"
#include "TKDFake/Core.h"
#include "TallikRest/Stripe/StripeApi.h"

using namespace TallikRest;
using namespace TallikRest::Stripe;

namespace {

class StripeApiTest : public RestSupport::RestFixture {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        static const std::string api = "https://api.test/v4";
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
    }
};

} // namespace

TEST_F(StripeApiTest, RefillSendsTheSubscriptionAndReadsTheAddress)
{
    std::optional<StripeRefillResult> got;
    StripeApi::shared(ctx())
        .refillWithStripe({"tok"}, "77")
        ->then([&](const StripeRefillResult* r, std::exception_ptr) { got = *r; });
    auto& s = *http().sent.at(0);
    EXPECT_EQ(s.request.url, "https://api.test/v4/tallik/stripe/reload_checkout_session");
    EXPECT_EQ(s.request.body, R"({"subscription_id":"77"})");
    EXPECT_EQ(s.header("Authorization"), "Bearer tok");
    s.answer(200, R"({"retcode":0,"url":"https://checkout.test/s/1"})");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->url.value_or(""), "https://checkout.test/s/1");
    EXPECT_FALSE(got->fraudDetectedStatus.has_value());
}

TEST_F(StripeApiTest, RefusedRefillCarriesTheFraudStatusOrNothing)
{
    struct Case {
        std::string body;
        std::optional<QString> fraud;
    } cases[] = {
        {R"({"retcode":11,"error_description":{"softphone_fraud_detected":["x","y"]}})", QString("x")},
        {R"({"retcode":11,"error_description":{"softphone_fraud_detected":"blocked"}})", QString("blocked")},
        {R"({"retcode":11,"error_description":"plain text"})", std::nullopt},
        {R"({"retcode":11,"error_description":{"softphone_fraud_detected":7}})", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<StripeRefillResult> got;
        StripeApi::shared(ctx())
            .refillWithStripe({"tok"}, "77")
            ->then([&](const StripeRefillResult* r, std::exception_ptr) { got = *r; });
        http().sent.back()->answer(200, c.body);
        ASSERT_TRUE(got.has_value()) << c.body;
        EXPECT_FALSE(got->url.has_value()) << c.body;
        EXPECT_EQ(got->fraudDetectedStatus, c.fraud) << c.body;
    }
}

TEST_F(StripeApiTest, InvoiceAddressOrNothing)
{
    std::vector<std::optional<QString>> got;
    auto ask = [&] {
        StripeApi::shared(ctx())
            .getInvoicePaymentUrl({"tok"}, "9001")
            ->then([&](const std::optional<QString>* url, std::exception_ptr) { got.push_back(*url); });
    };
    ask();
    EXPECT_EQ(http().sent.back()->request.body, R"({"message_id":"9001"})");
    http().sent.back()->answer(200, R"({"retcode":0,"url":"https://pay.test/i"})");
    ask();
    http().sent.back()->answer(200, R"({"retcode":4})");
    ask();
    http().sent.back()->refuse();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].value_or(""), "https://pay.test/i");
    EXPECT_FALSE(got[1].has_value());
    EXPECT_FALSE(got[2].has_value());
}
