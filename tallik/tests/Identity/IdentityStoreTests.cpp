// The identity store over a scripted subscription list and transport: the status of the main
// subscription followed (only its changes, a verified one fetching the identities), one fetch at
// a time, the name match, the 5-second status loop, the verification page opened through the
// opener (logged by host), the delete, and observers that may leave while they are told.
#include "Profile/ProfileFixture.h"
#include "TKD/TkdSubscriptionList.h"
#include "Tallik/Identity/IdentityController.h"

#include <string>
#include <vector>

using Tallik::Identity::IdentityController;
using Tallik::Identity::IdentityControllerObserver;

namespace {

struct Counter : IdentityControllerObserver {
    int data = 0, status = 0;
    std::function<void()> onData;
    void onIdentityDataUpdate() override
    {
        ++data;
        if (onData) onData();
    }
    void onVerificationStatusUpdate() override { ++status; }
};

class IdentityStoreTests : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        useTestApi();
        TKD_FAKE_ON(tkd_sl_listSize, [](void*) { return int32_t(1); });
        TKD_FAKE_ON(tkd_sl_at, [this](void*, int32_t) {
            tkd_SubscriptionInfo info{};
            info.id = mainId;
            info.svs = tkd_EString{svs.data(), int32_t(svs.size()), 0};
            return info;
        });
        TKD::TkdSubscriptionList::create(ctx(), TKDFake::Handle{&m_list}, mainId);
    }
    IdentityController& store() { return IdentityController::shared(ctx()); }
    void changed(uint64_t id)
    {
        TKD::TkdSubscriptionList::__onSubscriptionChanged(ctx(), id);
        settle();
    }

    uint64_t mainId = 42;
    std::string svs = "processing";
    int m_list = 0;
};

const char* kList = R"({"retcode":0,"verifications":[
    {"id":1,"source":"auto","document":{"status":"verified","first_name":"Ann","last_name":"Lee"}},
    {"id":2,"source":"manual","document":{"status":"requires_input","first_name":"Bo","last_name":"Ng"}},
    {"id":1,"source":"auto","document":{"status":"verified","first_name":"Ann","last_name":"Lee"}}]})";

} // namespace

TEST_F(IdentityStoreTests, OnlyTheMainSubscriptionsChangesCountAndAVerifiedOneFetches)
{
    EXPECT_EQ(store().status(), "processing");
    Counter c;
    store().addObserver(&c);
    changed(7); // another subscription
    svs = "processing";
    changed(42); // the same status
    EXPECT_EQ(c.status, 0);
    svs = "requires_input";
    changed(42);
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(sentCount("verifications"), 0u);
    svs = "verified";
    changed(42);
    EXPECT_EQ(c.status, 2);
    ASSERT_EQ(sentCount("verifications"), 1u);
    EXPECT_TRUE(store().isFetching());
    store().fetchVerifications(); // one at a time
    EXPECT_EQ(sentCount("verifications"), 1u);
    sentTo("verifications")->answer(200, kList);
    settle();
    EXPECT_FALSE(store().isFetching());
    ASSERT_EQ(store().verifications().size(), 3u);
    EXPECT_TRUE(store().hasVerifiedNameMatching("Ann Lee"));
    EXPECT_FALSE(store().hasVerifiedNameMatching("ann lee"));
    EXPECT_FALSE(store().hasVerifiedNameMatching("Bo Ng")); // not verified
    store().removeObserver(&c);
}

TEST_F(IdentityStoreTests, AfterSigningOutAndInAgainTheStoreFollowsTheNewSessionsList)
{
    Counter c;
    store().addObserver(&c);
    svs = "verified";
    changed(42);
    sentTo("verifications")->answer(200, kList);
    settle();
    ASSERT_EQ(store().verifications().size(), 3u);
    const int heard = c.status;

    // Signed out, and in as another account: the new session brings its own subscription list.
    mainId = 43;
    svs = "requires_input";
    int second = 0;
    TKD::TkdSubscriptionList::create(ctx(), TKDFake::Handle{&second}, mainId);
    EXPECT_EQ(store().status(), "requires_input");
    EXPECT_TRUE(store().verifications().empty()) << "the first account's identities are not the second's";
    EXPECT_EQ(c.status, heard + 1);
    // The new list's changes reach the store, and the loop refreshes the new main subscription.
    svs = "verified";
    changed(43);
    EXPECT_EQ(store().status(), "verified");
    EXPECT_EQ(c.status, heard + 2);
    EXPECT_EQ(sentCount("verifications"), 2u);
    store().removeObserver(&c);
}

TEST_F(IdentityStoreTests, DeleteRemovesEveryEntryOfTheIdAndTellsOnceObserversMayLeaveWhileTold)
{
    store().fetchVerifications();
    sentTo("verifications")->answer(200, kList);
    settle();
    Counter a, b;
    a.onData = [&] { store().removeObserver(&a); }; // leaves while told
    store().addObserver(&a);
    store().addObserver(&b);
    store().deleteVerification(1);
    ASSERT_TRUE(sentTo("verifications/1"));
    EXPECT_EQ(sentTo("verifications/1")->request.method, "DELETE");
    sentTo("verifications/1")->answer(200, R"({"retcode":0})");
    settle();
    ASSERT_EQ(store().verifications().size(), 1u);
    EXPECT_EQ(store().verifications()[0].id, 2);
    EXPECT_EQ(a.data, 1);
    EXPECT_EQ(b.data, 1);
    store().removeObserver(&b);
}

TEST_F(IdentityStoreTests, TheLoopRefreshesTheMainSubscriptionAndTheNameCheckAnswers)
{
    store().startStripeStatusLoopFetch();
    store().startStripeStatusLoopFetch(); // one timer
    clock().advance(IdentityController::kStatusLoopMs);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_sl_refreshSubscription"), 1u);
    store().stopStripeStatusLoopFetch();
    clock().advance(IdentityController::kStatusLoopMs * 3);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_sl_refreshSubscription"), 1u);

    std::optional<bool> verified;
    store().checkNameVerified("Ann Lee", [&](bool v) { verified = v; });
    EXPECT_TRUE(store().isCheckingName());
    ASSERT_TRUE(sentTo("verifications/check_name"));
    EXPECT_TRUE(sentTo("check_name")->request.url.contains("name=Ann"));
    sentTo("check_name")->answer(200, R"({"retcode":0,"result":"verified"})");
    settle();
    EXPECT_EQ(verified, std::optional<bool>(true));
    EXPECT_FALSE(store().isCheckingName());
}

// Name checks are not serialised: each sets the flag and each answer clears it, so the first
// answer of two overlapping checks clears it while the second still runs.
TEST_F(IdentityStoreTests, EachNameCheckSetsAndEachAnswerClearsTheFlag)
{
    Counter observer;
    store().addObserver(&observer);
    std::vector<bool> answers;
    store().checkNameVerified("Ann Lee", [&](bool v) { answers.push_back(v); });
    store().checkNameVerified("Bo Ng", [&](bool v) { answers.push_back(v); });
    EXPECT_TRUE(store().isCheckingName());
    EXPECT_EQ(sentCount("check_name"), 2u);
    EXPECT_EQ(observer.data, 2);
    sentTo("name=Ann")->answer(200, R"({"retcode":0,"result":"verified"})");
    settle();
    EXPECT_FALSE(store().isCheckingName());
    EXPECT_EQ(observer.data, 3);
    sentTo("name=Bo")->answer(500, R"({"retcode":1})");
    settle();
    EXPECT_FALSE(store().isCheckingName());
    EXPECT_EQ(observer.data, 4);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    store().removeObserver(&observer);
}

TEST_F(IdentityStoreTests, TheVerificationPageOpensOverHttpsAndIsLoggedByHostOnly)
{
    store().startVerification();
    ASSERT_TRUE(sentTo("stripe/verification_session"));
    sentTo("verification_session")
        ->answer(200, R"({"retcode":0,"verification_session_url":"https://verify.test/s/abc?token=secret-1"})");
    settle();
    ASSERT_TRUE(TKDFake::Core::instance().last("tkd_openUrl"));
    // The opener logs the page by scheme and host only.
    bool logged = false;
    for (const auto& line : logs("info"))
        if (line.find("ServicePageOpener") != std::string::npos) {
            logged = true;
            EXPECT_EQ(line.find("secret-1"), std::string::npos) << line;
            EXPECT_NE(line.find("https://verify.test"), std::string::npos) << line;
        }
    EXPECT_TRUE(logged);
}
