#include "RestSupport/DevServiceRuns.h"
#include "TKL/Stripe/TSRStripeRequests.h"
#include "TallikRest/Stripe/StripeApi.h"

#include <any>

using namespace TallikRest;
using namespace TallikRest::Stripe;
using namespace TKL::Stripe;

namespace {

class StripeServiceTest : public RestSupport::DevServiceRuns {
protected:
    void SetUp() override
    {
        DevServiceRest::SetUp();
        sub = module->demoSubscriptionId();
        token = QString::fromStdString(module->issueTokens(sub).accessToken);
    }
    TKL::TallikWsServerRequest::TokenSource source()
    {
        return [this] { return token; };
    }
    int64_t sub = 0;
    QString token;
};

} // namespace

TEST_F(StripeServiceTest, TopUpGivesACheckoutUnlessFraudWasDetected)
{
    std::optional<StripeRefillResult> got;
    StripeApi::shared(*ctx)
        .refillWithStripe({token}, QString::number(sub))
        ->then([&](const StripeRefillResult* r, std::exception_ptr) { got = *r; });
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
    EXPECT_TRUE(got->url.value_or("").startsWith("https://127.0.0.1:"));

    module->setFraudDetected("suspended");
    got.reset();
    StripeApi::shared(*ctx)
        .refillWithStripe({token}, QString::number(sub))
        ->then([&](const StripeRefillResult* r, std::exception_ptr) { got = *r; });
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
    EXPECT_FALSE(got->url.has_value());
    EXPECT_EQ(got->fraudDetectedStatus.value_or(""), "suspended");
}

TEST_F(StripeServiceTest, PayoutAccountFromLinkToRemoval)
{
    auto status = [&] {
        auto r = std::make_shared<TSRStripeGetBankStatus>(*ctx, source(), base, sub);
        EXPECT_FALSE(run(r).has_value());
        return std::any_cast<TSRStripeBankStatus>(r->result());
    };
    EXPECT_TRUE(status().isNotConnected());
    auto link = std::make_shared<TSRStripeGetAccountUrl>(*ctx, source(), base);
    ASSERT_FALSE(run(link).has_value());
    EXPECT_TRUE(std::any_cast<QString>(link->result()).contains("/stripe/connect/"));
    EXPECT_TRUE(status().isUncompleted());

    auto del = std::make_shared<TSRStripeDeleteBank>(*ctx, source(), base);
    ASSERT_FALSE(run(del).has_value());
    EXPECT_TRUE(status().isNotConnected());
    auto again = run(std::make_shared<TSRStripeDeleteBank>(*ctx, source(), base));
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->isObjectNotFound());
}

TEST_F(StripeServiceTest, MoneyGoesOnlyToAnAccountThatTakesCharges)
{
    const int64_t receiver = module->createAccount("+15550123", "Bea");
    auto send = [&] {
        return std::make_shared<TSRStripeSendMoney>(*ctx, source(), base, 1250, "Lunch", receiver, uint64_t(sub));
    };
    auto refused = run(send());
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->type, 4);
    module->setStripeAccount(receiver, "charges_enabled", true);
    auto r = send();
    ASSERT_FALSE(run(r).has_value());
    EXPECT_TRUE(std::any_cast<TSRStripeSendMoneyData>(r->result()).url.has_value());
}
