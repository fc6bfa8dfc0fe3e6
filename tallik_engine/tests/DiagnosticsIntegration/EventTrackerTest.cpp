// Usage events from the application's tracker to the web API's track_events over TLS: the first
// session start's initiation event and subscription check, one request per event, the identity's
// current token only while a user session runs, session renewal, and the logged refusals.
#include "DiagFixture.h"

#include "TKE/EventTracker/Tracker.h"
#include "TKE/IdentitySection.h"
#include "TestSupport/WaitFor.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <regex>
#include <set>

using DevService::WebApi::EventReply;
using TestSupport::waitFor;
using TestUtil::LogCapture;

namespace {

// The versions and the clock are fixed here, so the tests can compare an event's fields with exact
// values.
struct EventTrackerTest : DiagTest::DiagFixture {
    void SetUp() override
    {
        DiagFixture::SetUp();
        // The capture is shared by the whole process, so lines of an earlier test must go first.
        LogCapture::get().clear();
        app = std::make_unique<DiagTest::MainThreadApp>();
        ASSERT_TRUE(app->setupDataDir(dir.file("data")));
        app->version = Utils::Version(6, 2, 17);
        TKE::Application::osVersion() = Utils::Version(10, 0, 19045);
        app->start();
        tracker = TKE::EventTracker::Tracker::instance();
        ASSERT_NE(tracker, nullptr);
        // Set before anything is posted to the engine thread.
        tracker->clock = [this] { return now.load(); };
        tracker->isCallActive = [this] { return callActive.load(); };
    }
    void TearDown() override
    {
        // The application ends while the server still runs; the base TearDown, which stops the
        // server, therefore comes last.
        app->stop();
        app.reset();
        DiagFixture::TearDown();
    }
    // Loads the section before changing its one field, so the identity's other values survive the
    // save.
    void storeAccessToken(const std::string& token)
    {
        TKE::IdentitySection id;
        app->config()->loadSection(id);
        id.access_token = token;
        app->config()->saveSection(id, 0);
    }
    // Waits for the nth posted document and returns its events.
    nlohmann::json eventsOf(size_t n)
    {
        // The index counts from zero: eventsOf(1) waits for two posted bodies. On a timeout the
        // expectation fails and an empty array is returned.
        EXPECT_TRUE(waitFor([&] { return events->posted().size() >= n + 1; }));
        // One copy serves both the size check and the index, so they look at the same list.
        auto posted = events->posted();
        if (posted.size() <= n) return nlohmann::json::array();
        return nlohmann::json::parse(posted[n].body)["events"];
    }
    // Runs a step on the engine thread after everything posted before it.
    void drainEngine() { ASSERT_TRUE(TestUtil::drain(*TKE::EngineThread::instance())); }

    std::unique_ptr<DiagTest::MainThreadApp> app;
    TKE::EventTracker::Tracker* tracker = nullptr;
    // Atomic, because the tracker's callbacks can read these on the engine thread while the test
    // changes them.
    std::atomic<int64_t> now{1700000000};
    std::atomic<bool> callActive{false};
};

TEST_F(EventTrackerTest, TheFirstSessionStartSendsTheInitiationThenChecksTheSubscription)
{
    // Subscription 0 with an empty token: the event must report "0" and go without a bearer token.
    tracker->onUserSessionStarted(0, "", "dev-1");
    auto list = eventsOf(0);
    ASSERT_EQ(list.size(), 1u);
    const auto& e = list[0];
    EXPECT_EQ(e["category"], "initiation");
    EXPECT_EQ(e["action"], "session_gen");
    EXPECT_EQ(e["client"], "desktop");
    EXPECT_EQ(e["message"], "tallik event");
    EXPECT_EQ(e["os_platform"], "win");
    EXPECT_EQ(e["os_version"], "10.0.19045");
    EXPECT_EQ(e["app_version"], "6.2.17");
    EXPECT_EQ(e["device_id"], "dev-1");
    EXPECT_EQ(e["subscription_id"], "0");
    EXPECT_EQ(e["timestamp"], 1700000000);
    EXPECT_FALSE(e.contains("hardware"));
    // The pattern of a random (version 4) UUID in lower case: the third group starts with 4 and
    // the fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(e["session_id"].get<std::string>(),
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    auto body = nlohmann::json::parse(events->posted()[0].body);
    EXPECT_EQ(body["_t"], 1700000000);
    // Awaited separately, since the event's arrival at the server does not show that the check has
    // run yet.
    EXPECT_TRUE(waitFor([&] { return app->subscriptionChecks == 1; }));
    EXPECT_FALSE(events->posted()[0].bearer);
}

TEST_F(EventTrackerTest, EveryEventGoesAtOnceInARequestOfItsOwn)
{
    tracker->trackEvent("profile", "error", "first banner");
    // The inner quotes must come back unchanged, which needs them escaped in the JSON body.
    tracker->trackEvent("profile", "error", "second \"banner\"");
    auto one = eventsOf(0);
    auto two = eventsOf(1);
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(two.size(), 1u);
    // Each goes out on its own request at once, so the two may reach the server in either order.
    std::set<std::string> banners{one[0]["banner"].get<std::string>(), two[0]["banner"].get<std::string>()};
    EXPECT_EQ(banners, (std::set<std::string>{"first banner", "second \"banner\""}));
    // Before any session: no session id and no Authorization.
    EXPECT_FALSE(one[0].contains("session_id"));
    EXPECT_FALSE(events->posted()[0].bearer);
    EXPECT_FALSE(events->posted()[1].bearer);
}

TEST_F(EventTrackerTest, EachRequestCarriesTheIdentitysCurrentToken)
{
    int64_t demo = module->demoSubscriptionId();
    auto first = module->issueTokens(demo, "dev-1");
    storeAccessToken(first.accessToken);
    tracker->onUserSessionStarted(static_cast<uint64_t>(demo), first.accessToken, "dev-1");
    auto init = eventsOf(0);
    EXPECT_EQ(init[0]["subscription_id"], std::to_string(demo));
    // The stored token and the one passed at the session start are equal here, so this cannot tell
    // which was used; the refreshed token below does.
    EXPECT_EQ(events->posted()[0].authorization, "Bearer " + first.accessToken);
    EXPECT_TRUE(events->posted()[0].liveToken);

    // The token owner refreshed: the next event carries the new token, not the session start's.
    auto second = module->issueTokens(demo, "dev-1");
    storeAccessToken(second.accessToken);
    tracker->trackEvent("profile", "error", "after refresh");
    eventsOf(1);
    EXPECT_EQ(events->posted()[1].authorization, "Bearer " + second.accessToken);
    EXPECT_TRUE(events->posted()[1].liveToken);

    // The identity still stores the second token, so it is the end of the user session that
    // removes the authorisation.
    tracker->onUserSessionStopped();
    tracker->trackEvent("profile", "error", "signed out");
    eventsOf(2);
    EXPECT_FALSE(events->posted()[2].bearer);
}

TEST_F(EventTrackerTest, ASessionIsRenewedOnlyAfterItsLifetimeAndOutsideCalls)
{
    tracker->onUserSessionStarted(0, "", "dev-1");
    std::string firstId = eventsOf(0)[0]["session_id"];

    // An age of exactly 7200 seconds does not renew the session yet.
    now += 7200;
    tracker->onIdleStateChanged();
    now += 1;
    // The age is now 7201, past the lifetime, so the active call alone holds the renewal back.
    callActive = true;
    tracker->onIdleStateChanged();
    // Ending and starting a user session during the call must not renew the session either.
    tracker->onUserSessionStopped();
    tracker->onUserSessionStarted(0, "", "dev-1");
    // The second drain covers steps that the first round's steps posted themselves, so a late
    // initiation event would have had its turn.
    drainEngine();
    drainEngine();
    EXPECT_EQ(events->posted().size(), 1u);
    EXPECT_EQ(tracker->sessionId(), firstId);

    // Nothing but the call state changes: the clock still gives an age of 7201, and the next idle
    // change renews.
    callActive = false;
    tracker->onIdleStateChanged();
    auto renewed = eventsOf(1);
    EXPECT_EQ(renewed[0]["action"], "session_gen");
    EXPECT_NE(renewed[0]["session_id"], firstId);
    EXPECT_TRUE(waitFor([&] { return app->subscriptionChecks == 2; }));
}

TEST_F(EventTrackerTest, AFailedRandomSourceKeepsTheSessionAndTriesAgain)
{
    std::atomic<bool> fail{true};
    // Fills the buffer even when it reports failure, so the tracker has to go by the return value
    // and not by the bytes.
    tracker->randomBytes = [&](uint8_t* out, size_t n) {
        std::fill(out, out + n, uint8_t(7));
        return !fail.load();
    };
    // With no session yet, an idle change is enough to try to start one; the failed attempt must
    // leave the id empty and post nothing.
    tracker->onIdleStateChanged();
    drainEngine();
    EXPECT_TRUE(events->posted().empty());
    EXPECT_TRUE(tracker->sessionId().empty());
    fail = false;
    tracker->onIdleStateChanged();
    // Sixteen bytes of 07 with the UUID marks set: the seventh byte gets version 4 in its high
    // half (07 becomes 47), the ninth the variant bits 10 at its top (07 becomes 87).
    EXPECT_EQ(eventsOf(0)[0]["session_id"], "07070707-0707-4707-8707-070707070707");
}

TEST_F(EventTrackerTest, RefusedDeliveriesAreLogged)
{
    struct Case {
        EventReply reply;
        std::string line;
    };
    // The expected lines show the fallbacks: a reply without a readable retcode is logged as -1,
    // and a connection dropped without a reply has status 0.
    const Case cases[] = {
        {EventReply::Retcode5, "EventRequest failed with statuscode = 200, retcode = 5 and message: "},
        {EventReply::NotJson, "EventRequest failed with statuscode = 200, retcode = -1 and message: "},
        {EventReply::Drop, "EventRequest failed with statuscode = 0, retcode = -1 and message: "},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a line of an earlier delivery cannot satisfy the wait.
        LogCapture::get().clear();
        // Must come before trackEvent, which sends at once and would otherwise meet the normal
        // reply.
        events->setNext(c.reply);
        tracker->trackEvent("profile", "error", "x");
        EXPECT_TRUE(waitFor([&] { return LogCapture::get().has(Log::FLT, c.line); })) << c.line;
    }
}

// Once the application stops the session hooks post nothing; a tracked event still goes.
TEST_F(EventTrackerTest, OnceTheApplicationStopsOnlyTrackedEventsArePosted)
{
    // Only the flag changes; the engine thread still runs, so the drain below shows that the
    // hooks' steps post nothing rather than that they are still waiting.
    TKE::Application::setRunningForTests(false);
    tracker->onUserSessionStarted(0, "", "dev-1");
    tracker->onIdleStateChanged();
    drainEngine();
    EXPECT_TRUE(events->posted().empty());
    tracker->trackEvent("profile", "error", "late");
    auto late = eventsOf(0);
    // Comes before the first ASSERT, which would return from the test and leave the flag off while
    // TearDown stops the application.
    TKE::Application::resetRunningForTests();
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0]["banner"], "late");
    EXPECT_EQ(events->posted().size(), 1u) << "no initiation event";
}

} // namespace
