/*
 * Drives the Stripe status cache and the refill flow over a fake HTTP layer and a fake clock. A
 * test calls a manager, finds the resulting request in http().sent and answers it by hand, so
 * callbacks, observer events and dialog changes can be checked right after the answer. The fixture
 * is itself the status listener, but it hears updates only in tests that pass it to addObserver.
 */
#include "RestSupport/RestFixture.h"
#include "TKDFake/Core.h"
#include "Tallik/Mw/StripePaymentManager.h"
#include "Tallik/Utils/StripeStatusManager.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <string>
#include <vector>

using namespace Tallik::Utils;
using Tallik::Mw::StripePaymentManager;
using Tallik::Widgets::TallikProgressDialog;
using Tallik::Widgets::TallikWarningDialog;

namespace {

class StripeServicesTest : public RestSupport::RestFixture, public StripeStatusChangeListenerMixin {
protected:
    void SetUp() override
    {
        RestFixture::SetUp();
        // The fake returns a pointer to this string's bytes, so the string must outlive SetUp;
        // static storage gives it that.
        static const std::string api = "https://api.test/v4";
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
        // Capturing this rather than a value lets a test move the clock by changing now after
        // setup.
        TKD_FAKE_ON(tkd_appTime, [this] { return now; });
    }
    void onStripeStatusUpdated(int64_t id) override { updated.push_back(id); }
    StripeStatusManager& manager() { return StripeStatusManager::of(ctx()); }
    void answerStatus(const char* status)
    {
        // Answers the newest request only. The status is pasted into the JSON unescaped, so pass a
        // plain word.
        http().sent.back()->answer(200, std::string(R"({"retcode":0,"status":")") + status + R"(","active":true})");
    }

    // Milliseconds: adding 29000, 1000 and 1000 puts the freshness test at 29, 30 and 31 s after
    // the answer.
    uint64_t now = 1000;
    std::vector<int64_t> updated;
};

} // namespace

TEST_F(StripeServicesTest, StatusIsFreshForThirtySeconds)
{
    manager().addObserver(this);
    EXPECT_FALSE(manager().statusForSubId(7).has_value());
    ASSERT_EQ(http().sent.size(), 1u);
    answerStatus("charges_enabled");
    EXPECT_EQ(updated, std::vector<int64_t>{7});

    now += 29000;
    int done = 0;
    // The callback must run before the call returns, with the cached status, since no request is
    // sent that could trigger it later.
    auto cached = manager().statusForSubId(7, false, [&](const auto& s) { done += s && s->isChargesAllowed(); });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(cached && cached->isChargesAllowed());
    EXPECT_EQ(http().sent.size(), 1u);

    now += 1000; // exactly 30 s: still fresh
    manager().statusForSubId(7);
    EXPECT_EQ(http().sent.size(), 1u);

    now += 1000; // 31 s: the old status once more, and a new request
    cached = manager().statusForSubId(7);
    EXPECT_TRUE(cached && cached->isChargesAllowed());
    EXPECT_EQ(http().sent.size(), 2u);
}

TEST_F(StripeServicesTest, OneRequestPerSubscriptionAndOnlyTheFirstCallerHears)
{
    int first = 0, second = 0;
    manager().statusForSubId(
        9, false, [&](const auto&) { ++first; }, true);
    // Passing true here asks for a new request even when the cache is fresh, yet a request already
    // under way for the same id is shared, and this callback is dropped.
    manager().statusForSubId(9, true, [&](const auto&) { ++second; });
    EXPECT_EQ(http().sent.size(), 1u);
    EXPECT_TRUE(TallikProgressDialog::isShown(ctx()));
    answerStatus("onboarding");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(TallikProgressDialog::isShown(ctx()));
}

TEST_F(StripeServicesTest, FailedStatusKeepsTheCacheAndShowsTheError)
{
    manager().addObserver(this);
    manager().statusForSubId(3);
    answerStatus("details_submitted");
    // The outer optional tells whether the callback ran at all; the inner one is what it was
    // given, which is empty on failure.
    std::optional<std::optional<StripeStatusManager::Status>> got;
    manager().statusForSubId(3, true, [&](const auto& s) { got = s; });
    http().sent.back()->answer(500, "{}", {}, "Internal");
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->has_value());
    ASSERT_TRUE(TallikWarningDialog::last(ctx()).has_value());
    EXPECT_EQ(TallikWarningDialog::last(ctx())->first, "Failed to get Stripe status");
    // The one update comes from the first, successful answer; the failure notifies no observer.
    EXPECT_EQ(updated.size(), 1u);
    now += 1;
    auto kept = manager().statusForSubId(3);
    EXPECT_TRUE(kept && kept->isReviewInProgress());
}

TEST_F(StripeServicesTest, TopUpOpensTheWebPageOnceAtATime)
{
    int launched = 0;
    StripePaymentManager::of(ctx()).stripeRefill(nullptr, [&] { ++launched; });
    StripePaymentManager::of(ctx()).stripeRefill(nullptr, [&] { ++launched; });
    // The second refill is ignored while the first still waits for its answer, so its callback
    // never counts.
    ASSERT_EQ(http().sent.size(), 1u);
    http().sent[0]->answer(200, R"({"retcode":0,"url":"https://checkout.test/1"})");
    EXPECT_EQ(launched, 1);
    const auto* open = TKDFake::Core::instance().last("tkd_openUrl");
    ASSERT_NE(open, nullptr);
    EXPECT_NE(open->args.at(0).find("https://checkout.test/1"), std::string::npos);
    EXPECT_FALSE(StripePaymentManager::of(ctx()).isStarting());

    // Anything but a web page is not opened.
    StripePaymentManager::of(ctx()).stripeRefill(nullptr, [&] { ++launched; });
    http().sent.back()->answer(200, R"({"retcode":0,"url":"file:///etc/passwd"})");
    EXPECT_EQ(launched, 1);
    // The count covers the whole test, so the 1 is the checkout page opened earlier.
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_openUrl"), 1u);
}

TEST_F(StripeServicesTest, FraudRefusalGoesToTheMainWindow)
{
    int shown = 0;
    StripePaymentManager::of(ctx()).stripeRefill([&] { ++shown; });
    // The HTTP status is 200, so the refusal has to be recognised from the body.
    http().sent[0]->answer(200, R"({"retcode":11,"error_description":{"softphone_fraud_detected":["suspended"]}})");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_openUrl"), 0u);
}
