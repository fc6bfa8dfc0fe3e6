/*
 * Drives a client, its network side and its resolver on a virtual clock and checks timers,
 * reconnects, readiness, task queues, invites, searches, transfers and second clients. Work on UI
 * objects goes through w.ui.run and work on the network side through w.io.run, while w.settle lets
 * what the two posted to each other finish before a result is read. Tests that need a live session
 * call establish() first; others feed state changes or errors in directly. The evidence is what
 * the client recorded as event strings, what the clock recorded as timer arms, and captured log
 * lines.
 */
#include "ZAZ/UI/Session/AClient.h"

#include "ClientSupport/ClientHarness.h"
#include "KVC4D/StorageSettings.h"
#include "TestSupport/LogCapture.h"
#include "Utils/Random.h"
#include "ZAZ/StorageConfig.h"
#include "ZAZ/UI/Attachments/ClientStorage.h"
#include "ZAZ/ConnectionState.h"
#include "ZAZ/Error.h"
#include "ZAZ/UI/Calls/APhoneCallManager.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AChatsList.h"
#include "ZAZ/UI/Chats/ASearchRequest.h"
#include "ZAZ/UI/Calls/NetPCM.h"
#include "ZAZ/UI/Session/IOFResolveTask.h"
#include "ZAZ/UI/Session/Resolver.h"
#include "ZAZ/UI/Session/UITimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <regex>
#include <stdexcept>

using namespace ClientTest;
using namespace ZAZ::UI;
using TestSupport::LogCapture;

namespace {

// Records the virtual time of each shot and changes its own interval from inside the first one.
class ShotTimer : public UITimer {
public:
    ShotTimer(NetClient* nc, VirtualClock& clock) : UITimer(nc, 0), m_clock(clock) {}
    bool onTimer() override
    {
        shots.push_back(m_clock.nowMs());
        // The change does not move the shot that follows: it still comes 10000 ms later, at 20000.
        // The gaps after that are 45000, which gives 65000 and 110000.
        if (shots.size() == 1) setInterval(45000);
        return true;
    }
    std::vector<uint64_t> shots;

private:
    VirtualClock& m_clock;
};

TEST_F(ClientFixture, RepeatingTimerShotsFollowTheIntervalChange)
{
    RefObj::Ptr<ShotTimer> timer;
    w.ui.run([&] {
        timer = makeRef<ShotTimer>(nc, *w.clock);
        timer->start(10000);
    });
    w.settle();
    // The clock moves in steps of 5000 ms, a divisor of both 10000 and 45000, so each expiry falls
    // exactly on a step and the recorded times can be compared for equality.
    w.advance(110000, 5000);
    w.ui.run([&] { timer->stop(); });
    w.settle();
    EXPECT_EQ(timer->shots, (std::vector<uint64_t>{10000, 20000, 65000, 110000}));
    w.advance(50000, 5000);
    EXPECT_EQ(timer->shots.size(), 4u) << "no shot after stop";
    // The test's reference is dropped on the UI queue, where the timer was also made, started and
    // stopped.
    w.ui.run([&] { timer = nullptr; });
}

TEST_F(ClientFixture, StopAfterExpirySuppressesTheShot)
{
    RefObj::Ptr<ShotTimer> timer;
    w.ui.run([&] {
        timer = makeRef<ShotTimer>(nc, *w.clock);
        timer->start(1000);
    });
    w.settle();
    // The UI thread is busy; the stop is queued there before the expiry posts the shot.
    std::promise<void> gate;
    // A shared future can be copied into the posted callable; a plain future could only be moved.
    std::shared_future<void> open = gate.get_future().share();
    w.ui.post([open] { open.wait(); });
    w.ui.post([&] { timer->stop(); });
    // The UI queue now holds the wait, then the stop, and this expiry adds the shot behind them.
    // Once the gate opens, the stop runs first, so the shot must notice on arrival that the timer
    // no longer runs. A check made only at expiry would let it through.
    w.io.run([&] { w.clock->advanceOnLoop(1000); });
    gate.set_value();
    w.settle();
    EXPECT_TRUE(timer->shots.empty());
    EXPECT_EQ(timer->interval(), 0u);
    w.ui.run([&] { timer = nullptr; });
}

TEST(ReconnectDelayTest, Table)
{
    // The expected delays follow 1500 + 5000 * retry, held at 120000. Retry 23 gives 116500 and is
    // still below the limit; retry 24 would give 121500 and is cut. Retry 1000 shows that the
    // delay stays at the limit for a large count.
    AClient::Delays d;
    struct Case {
        uint32_t retry, ms;
    } cases[] = {{0, 1500}, {1, 6500}, {2, 11500}, {23, 116500}, {24, 120000}, {25, 120000}, {1000, 120000}};
    for (const Case& c : cases) EXPECT_EQ(AClient::reconnectDelay(c.retry, d), c.ms) << c.retry;
}

TEST_F(ClientFixture, AuthenticationRefusalsAskForARefreshOnlyForCredentialCodes)
{
    // A refresh is expected only when the first code is 2, the detail has the bit 0x800000, and
    // the rest of the detail is 2, 6 or 10. The last three rows each break one of these
    // conditions: 14 instead of a listed value, 6 without the bit, and a first code of 3.
    struct Case {
        uint32_t first, detail;
        bool refresh;
    } cases[] = {
        {2, 0x800000 | 2, true},   {2, 0x800000 | 6, true}, {2, 0x800000 | 10, true},
        {2, 0x800000 | 14, false}, {2, 6, false},           {3, 0x800000 | 6, false},
    };
    for (const Case& c : cases) {
        bool pending = false;
        w.ui.run([&] {
            ZAZ::ClientConnectInfo s;
            s.refreshToken = "RT";
            // The settings supply the refresh token. Disconnecting straight away leaves the error
            // handed in below as the one under test, not one from a running attempt.
            client->connect(s, false);
            client->disconnect();
            client->onTokenUpdated("", "RT", 0); // clears a pending refresh of the last case
            ZAZ::Error e(3);
            std::string text = "Authentication failed.";
            e.set(c.first, text);
            e.detailCode = c.detail;
            client->onClientError(e);
            pending = client->isTokenRefreshPending();
        });
        EXPECT_EQ(pending, c.refresh) << c.first << " " << std::hex << c.detail;
    }
    w.settle();
}

TEST_F(ClientFixture, EstablishedSessionWalksTheReadinessChain)
{
    establish();
    auto ev = client->events();
    std::string all;
    for (auto& e : ev) all += e + "; ";
    ASSERT_TRUE(client->saw("ready")) << all;
    // Only the five steps of the chain are kept, since other events may be recorded between them.
    // The comparison therefore checks their relative order and that each one happens exactly once.
    std::vector<std::string> order;
    for (auto& e : ev)
        if (e == "state 3" || e == "state 4" || e == "state 5" || e == "sessionReady" || e == "ready")
            order.push_back(e);
    EXPECT_EQ(order, (std::vector<std::string>{"state 3", "state 4", "state 5", "sessionReady", "ready"}));
    bool ready = false;
    w.ui.run([&] { ready = client->isReady() && client->mainPersona()->isReady(); });
    EXPECT_TRUE(ready);

    // A loss clears readiness and schedules nothing without auto-reconnect.
    w.io.run([&] { nc->io_onStateChanged(ZAZ::Disconnected); });
    w.settle();
    // With || one of the two still being ready is enough to fail, whereas the check before the
    // loss needs both.
    w.ui.run([&] { ready = client->isReady() || client->mainPersona()->isReady(); });
    EXPECT_FALSE(ready);
}

TEST_F(ClientFixture, FlushRequestsAtTenAndTwentySecondsThenEveryFortyFive)
{
    establish();
    ASSERT_TRUE(client->saw("ready"));
    w.advance(110000, 5000);
    w.io.run([&] { nc->io_onStateChanged(ZAZ::Disconnected); });
    w.settle();
    // Left running, the timer armed at 110000 would fire in this span and arm again at 155000 and
    // 200000. The absence of those two entries shows that the loss stopped it.
    w.advance(100000, 5000);
    // An arm is the clock time at which a timer was started, paired with its delay. The flush
    // timer is recognised by its two delays, so {20000, 45000} means that the second request went
    // out at 20000 and the next one was set for 65000.
    std::vector<std::pair<uint64_t, uint32_t>> flush;
    for (auto& arm : w.clock->arms())
        if (arm.second == 10000 || arm.second == 45000) flush.push_back(arm);
    // Each arm waits for the next request; the loss stops them.
    EXPECT_EQ(flush, (std::vector<std::pair<uint64_t, uint32_t>>{{0, 10000},
                                                                 {10000, 10000},
                                                                 {20000, 45000},
                                                                 {65000, 45000},
                                                                 {110000, 45000}}));
}

TEST_F(ClientFixture, RefusedConnectionsRetryWithGrowingDelays)
{
    // Counts the recorded losses; the disconnected state shows up as "state 0".
    auto losses = [&] {
        size_t n = 0;
        for (auto& e : client->events()) n += e == "state 0" ? 1 : 0;
        return n;
    };
    // Picks the reconnect timer's arms out of all the clock's arms by the delays expected for
    // retries 0, 1 and 2. A different delay would be missing here and fail the size check in the
    // loop.
    auto reconnectArms = [&] {
        std::vector<uint32_t> out;
        for (auto& arm : w.clock->arms())
            if (arm.second == 1500 || arm.second == 6500 || arm.second == 11500) out.push_back(arm.second);
        return out;
    };
    w.ui.run([&] {
        ZAZ::ClientConnectInfo s;
        s.url = "wss://127.0.0.1:1/chat"; // nothing listens: every attempt is refused
        s.login = "1";
        s.token = "t";
        client->connect(s, true);
    });
    for (uint32_t attempt = 1; attempt <= 3; ++attempt) {
        // The refusal comes from a real connection attempt, which the virtual clock does not
        // drive, so the test has to wait for the event. Only the pause before the next attempt is
        // virtual time.
        ASSERT_TRUE(w.ui.waitFor([&] { return losses() >= attempt; })) << attempt;
        w.settle();
        ASSERT_EQ(reconnectArms().size(), attempt);
        // Advancing by the delay just armed starts the next attempt: 1500 ms after the first loss,
        // 6500 after the second and 11500 after the third.
        w.advance(reconnectArms().back(), 500);
    }
    EXPECT_EQ(reconnectArms(), (std::vector<uint32_t>{1500, 6500, 11500}));
    uint32_t retries = 0;
    w.ui.run([&] {
        retries = client->retryCount();
        client->forceReconnect();
        EXPECT_EQ(client->retryCount(), 0u) << "a forced reconnect starts the sequence again";
        client->disconnect();
    });
    // The last advance may already have led to a fourth refusal, so the count has a lower bound
    // and no exact value.
    EXPECT_GE(retries, 3u);
}

TEST_F(ClientFixture, ALossBeforeThePendingReadyStepCancelsIt)
{
    establish();
    ASSERT_TRUE(client->saw("ready"));
    bool ready = true;
    // Both calls are made in one UI task, so the ready step posted by the first cannot run before
    // the second has marked the loss.
    w.ui.run([&] {
        client->checkAllReady(client->mainPersona()); // posts a ready step behind the resolver's tasks
        client->onDisconnected();                     // a loss before it runs
    });
    w.settle();
    w.ui.run([&] { ready = client->isReady(); });
    EXPECT_FALSE(ready);
    // The one "ready" allowed is the one recorded by establish(); a second would come from the
    // step posted before the loss.
    size_t readies = 0;
    for (auto& e : client->events()) readies += e == "ready" ? 1 : 0;
    EXPECT_EQ(readies, 1u) << "the stale ready step is ignored";
}

TEST_F(ClientFixture, LockedResolverQueuesTasksAndRunTaskPassesTheLock)
{
    establish();
    std::vector<std::string> order;
    // The tasks append to the list outside the test's own thread, so writers and readers both take
    // this mutex.
    std::mutex m;
    auto note = [&](const char* what) {
        // The label is captured by value because the parameter is gone by the time the task runs.
        // The list and the mutex outlive the tasks and are captured by reference.
        return [&, what] {
            std::lock_guard<std::mutex> lock(m);
            order.push_back(what);
        };
    };
    // Lock the main resolver again as a loss would, but keep the client logged in.
    w.io.run([&] {
        Resolver* r = nc->mainResolver();
        r->reset();
        // The state has to count as logged in, because a resolver drops its tasks otherwise and
        // nothing would be left to queue.
        nc->io_onStateChanged(ZAZ::Authenticated);
        r->setChannel(0);
        r->addTask(new IOFResolveTask(note("queued 1")));
        r->addTask(new IOFResolveTask(note("queued 2")));
        // addTask respects the lock and leaves its two tasks in the queue, while runTask goes past
        // it. This task is therefore the only one to run before the unlock, although it was handed
        // over last.
        r->runTask(new IOFResolveTask(note("run at once")));
        EXPECT_EQ(r->queuedCount(), 2u);
    });
    w.settle();
    {
        std::lock_guard<std::mutex> lock(m);
        EXPECT_EQ(order, (std::vector<std::string>{"run at once"}));
    }
    // Unlocking releases the queue in the order in which the tasks were added.
    w.io.run([&] { nc->mainResolver()->unlock(); });
    w.settle();
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(order, (std::vector<std::string>{"run at once", "queued 1", "queued 2"}));
}

TEST_F(ClientFixture, TasksAreDroppedWhileNotLoggedIn)
{
    int ran = 0;
    // No session is established here, so being logged out wins even over runTask, which would pass
    // a locked resolver. The task is discarded and its callable is not called.
    w.io.run([&] { nc->mainResolver()->runTask(new IOFResolveTask([&] { ++ran; })); });
    w.settle();
    EXPECT_EQ(ran, 0);
}

TEST_F(ClientFixture, InstanceIdAndMessageIds)
{
    const std::string& id = nc->instanceId();
    // 32 hex digits and four dashes make 36 characters. The pattern below also fixes the version
    // digit at 4 and the variant digit to 8, 9, a or b, as in a random UUID.
    ASSERT_EQ(id.size(), 36u);
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_NE(id, NetClient::makeInstanceId());
    std::string uuid;
    nc->newUUID(uuid);
    // The length is 12 digits for the own contact's value, 4 to 8 for the random draw, 16 for the
    // own user id and 8 for the time: 40 at the least and 44 at the most.
    EXPECT_GE(uuid.size(), 40u);
    EXPECT_LE(uuid.size(), 44u);
    EXPECT_TRUE(std::regex_match(uuid, std::regex("[0-9a-f]+")));
    // The last 24 digits are the 16 of the user id and the 8 of the time. Without a session the
    // own user id is 0, so the 16 are all zeros.
    EXPECT_EQ(uuid.substr(uuid.size() - 24, 16), "0000000000000000") << "the own user id before the time";
}

TEST_F(ClientFixture, MessageIdsDrawFromTheClientsOwnGenerator)
{
    // The part between the own contact's value and the own user id is the client's generator's next draw.
    std::string first, second;
    nc->random().seed(7);
    nc->newUUID(first);
    // Seeding again before the second id makes its draw equal to the first one's, so both ids must
    // carry the same middle part.
    nc->random().seed(7);
    nc->newUUID(second);
    Utils::Random expected;
    expected.seed(7);
    char text[16];
    // The format pads to four digits but does not cut longer values, so a 32-bit draw takes 4 to 8
    // digits and fits the buffer with its terminator.
    snprintf(text, sizeof text, "%04x", expected.nextUInt());
    for (const std::string* uuid : {&first, &second}) {
        // This guards the subtraction below: size() - 36 is unsigned and would wrap around for a
        // shorter string. With 44 digits it gives 8, the longest possible draw.
        ASSERT_GE(uuid->size(), 40u);
        EXPECT_EQ(uuid->substr(12, uuid->size() - 36), text) << *uuid;
    }
}

TEST_F(ClientFixture, ServerTimeFromThePingAnswer)
{
    uint32_t before = 0, after = 0;
    w.io.run([&] {
        before = nc->io_serverTime();
        w.clock->advanceOnLoop(50000);
        // The answer carries whole seconds in its upper 32 bits, here 1000000. It is tied to the
        // clock's present reading, so the 50000 ms that passed before it do not count and the 7000
        // ms after it give 1000007.
        nc->io_onServerTime(static_cast<uint64_t>(1000000) << 32, w.clock->nowMs());
        w.clock->advanceOnLoop(7000);
    });
    // Until an answer has arrived, the server time is taken from the local wall clock.
    EXPECT_EQ(before, w.clock->wallBase);
    after = nc->serverTime();
    EXPECT_EQ(after, 1000007u);
}

TEST_F(ClientFixture, ShutdownTwiceIsHarmless)
{
    establish();
    // Both calls share one UI task, so the second comes before anything that the first posted to
    // this queue can run.
    w.ui.run([&] {
        client->shutdown();
        client->shutdown();
    });
    EXPECT_EQ(client->netClient(), nullptr);
}

TEST_F(ClientFixture, ASafeCallLogsWhatItsCallableThrowsAndTheNextTaskRuns)
{
    struct Case {
        std::function<void()> fn;
        std::string line;
    };
    // A thrown int is not a std::exception and has no message to print, so its line ends in
    // UNKNOWN.
    const std::vector<Case> cases = {
        {[] { throw std::runtime_error("boom"); }, "ZAZ::UI exception in safe call: boom"},
        {[] { throw 7; }, "ZAZ::UI exception in safe call: UNKNOWN"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        w.settle();
        // The count is taken after settling, when no earlier posted call should still hold a
        // reference. Comparing it again at the end shows that a call that threw gave its reference
        // back too.
        const int32_t refs = nc->refCount();
        bool next = false;
        w.ui.run([&] {
            nc->postToUI2(0, c.fn);
            // Posted behind the throwing call on the same queue, this one runs only if the
            // exception did not escape from the queue's task.
            nc->postToUI2(0, [&] { next = true; });
        });
        w.settle();
        EXPECT_EQ(log.count(c.line), 1u) << c.line;
        EXPECT_TRUE(next) << c.line;
        EXPECT_EQ(nc->refCount(), refs) << c.line;
    }
}

TEST_F(ClientFixture, ASafeCallRunsOnceAndOnlyForItsSide)
{
    w.settle();
    const int32_t refs = nc->refCount();
    struct Case {
        uint32_t channel;
        int runs;
    } cases[] = {{0, 1}, {3, 0}}; // the main client is there; no second client serves channel 3
    for (const Case& c : cases) {
        int ran = 0;
        w.ui.run([&] {
            // The call takes a reference to the network client when it is made and gives it back
            // the first time it is invoked. The second invocation must neither run the callable
            // nor release again. For channel 3 the callable is skipped, yet the reference is still
            // returned.
            NetClient::SafeCall call(nc, c.channel, [&] { ++ran; });
            EXPECT_EQ(nc->refCount(), refs + 1) << c.channel;
            call();
            call();
            EXPECT_EQ(nc->refCount(), refs) << c.channel;
        });
        EXPECT_EQ(ran, c.runs) << c.channel;
    }
}

TEST_F(ClientFixture, ATaskThatThrowsIsLoggedAndTheReadyTasksBehindItRun)
{
    establish();
    struct Case {
        std::function<void()> fn;
        std::string line;
    };
    const std::vector<Case> cases = {
        {[] { throw std::runtime_error("boom"); }, "error in ResolvTask [IOF]: boom"},
        {[] { throw 7; }, "error in ResolvTask [IOF]: UNKNOWN"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::atomic<int> ran{0};
        w.io.run([&] {
            nc->mainResolver()->runTask(new IOFResolveTask(c.fn));
            // This task stands behind the throwing one in the same resolver and shows that the
            // failure does not stop the ones that follow.
            nc->mainResolver()->runTask(new IOFResolveTask([&] { ++ran; }));
        });
        w.settle();
        EXPECT_EQ(log.count(Log::PNC, c.line), 1u) << c.line;
        EXPECT_EQ(ran.load(), 1) << c.line;
    }
}

TEST_F(ClientFixture, ANewChatIsTouchedEvenWithoutAnActivityTime)
{
    establish();
    LogCapture log;
    const ZAZ::UserChatID chat(ZAZ::ChatID(0x0100000000000001ull, 2), 0);
    w.io.run([&] { nc->mainResolver()->needChatInfo(chat, 0, false); });
    w.settle();
    // The activity time passed is 0 and the one on record is 0 too, so the touch changes nothing.
    // This log line is the proof that it was made at all. The id is printed without its leading
    // zero.
    EXPECT_EQ(log.count(Log::DBG, "ZAZ::UI ignore LA to 0 for chat P:100000000000001:2@0, have 0"), 1u);
}

TEST_F(ClientFixture, UnresolvedUserIsAskedThreeTimesThenTheSessionIsDropped)
{
    establish();
    ASSERT_TRUE(client->saw("ready"));
    // The session is not really connected: every resolve request fails at once.
    w.io.run([&] { nc->mainResolver()->runTask(new IOFResolveTask([] {})); });
    w.io.run([&] { nc->mainResolver()->needUserInfo(77); });
    // The first attempt has failed by now, at 0 ms. Each failure before the last only sets the
    // next attempt 1500 ms later; the session error comes with the third.
    w.settle();
    EXPECT_FALSE(client->saw("error 3/3 Resolve objects / 65540 Command aborted"));
    w.advance(1500, 100);
    EXPECT_FALSE(client->saw("error 3/3 Resolve objects / 65540 Command aborted")) << "second attempt at 1500 ms";
    w.advance(1500, 100);
    EXPECT_TRUE(client->saw("error 3/3 Resolve objects / 65540 Command aborted")) << "third attempt at 3000 ms fails";
}

TEST_F(ClientFixture, PersonalInviteLifetime)
{
    // Builds an invite from the fields that matter here: textOne is its id, numberOne its lifetime
    // in seconds and numberTwo its status.
    auto invite = [](const char* uuid, uint32_t lifetime, uint32_t status) {
        ZAZ::PersonalInviteInfo r;
        r.valueOne = 1;
        r.valueTwo = 2;
        r.textOne = uuid;
        r.numberOne = lifetime;
        r.numberTwo = status;
        return r;
    };
    LogCapture log;
    w.ui.run([&] {
        client->onPersonalInvite(invite("a", 30, 1));
        client->onPersonalInvite(invite("b", 0, 1));
        client->onPersonalInvite(invite("c", 30, 3)); // final status for an unknown invite
        client->onPersonalInvite(invite("a", 30, 1)); // known, not final
    });
    w.settle();
    EXPECT_TRUE(client->saw("inviteAdded a"));
    EXPECT_TRUE(client->saw("inviteAdded b"));
    EXPECT_FALSE(client->saw("inviteAdded c"));
    // A lifetime of 30 means 30000 ms, so "a" must still be there at 29900 and be gone 100 ms
    // later, removed with status 6. Invite "b" has lifetime 0, which sets no expiry, and stays
    // until a status ends it.
    w.advance(29900, 100);
    EXPECT_FALSE(client->saw("inviteRemoved a 6"));
    w.advance(100, 100);
    EXPECT_TRUE(client->saw("inviteRemoved a 6"));
    size_t toSession = 0;
    // The text is matched together with the source file, so the same words logged from elsewhere
    // do not count.
    for (const LogCapture::Record& r : log.records())
        toSession += r.text == "ZAZ:: personal invites not supported" && r.file.ends_with("ZAZ/Client.cpp");
    EXPECT_EQ(toSession, 1u) << "the expired invite's answer goes to the session";
    w.ui.run([&] { client->onPersonalInvite(invite("b", 0, 2)); });
    EXPECT_TRUE(client->saw("inviteRemoved b 2"));
    // Starting from 1 makes the check fail if the count is not read. Nothing is left because "a"
    // expired, "b" was ended by status 2 and "c" was not added.
    size_t left = 1;
    w.ui.run([&] { left = client->personalInviteCount(); });
    EXPECT_EQ(left, 0u);
}

TEST_F(ClientFixture, AStartedPersonaOwnsItsChatsListBeforeItIsRegistered)
{
    LogCapture log;
    bool owned = false;
    w.ui.run([&] {
        // The new persona arrives with a reference that the caller owns, so it is adopted and not
        // counted again.
        RefObj::Ptr<APersona> persona = RefObj::Ptr<APersona>::adopt(client->createPersona(77));
        persona->start();
        owned = persona->chatsList() && persona->chatsList()->owner() == persona.get();
    });
    EXPECT_TRUE(owned);
    // The client does not list this persona yet, so a lookup by its id during the start would
    // leave this line in the log. The list has to get its owner directly.
    EXPECT_EQ(log.count("ZAZ::UI persona 77 not found"), 0u);
}

class OrderedSearch : public ASearchRequest {
public:
    OrderedSearch(NetClient* nc, int tag, std::vector<int>& restarts)
        : ASearchRequest(nc, ZAZ::ChatID(0x1000000000000001ull, 5), 0), m_tag(tag), m_restarts(restarts)
    {}
    // Only notes which search was restarted; the base version is not called.
    void restart() override { m_restarts.push_back(m_tag); }

private:
    int m_tag;
    std::vector<int>& m_restarts;
};

TEST_F(ClientFixture, ANewSearchGoesToTheHeadOfTheOpenSearches)
{
    std::vector<int> restarts;
    RefObj::Ptr<OrderedSearch> first, second;
    // The searches are opened before the session exists, so both are waiting when it becomes ready
    // and are restarted then. The order of the restarts shows the order of the list: the later
    // search, 2, comes first.
    w.ui.run([&] {
        first = RefObj::Ptr<OrderedSearch>::adopt(new OrderedSearch(nc, 1, restarts));
        second = RefObj::Ptr<OrderedSearch>::adopt(new OrderedSearch(nc, 2, restarts));
    });
    establish();
    ASSERT_TRUE(client->saw("ready"));
    w.ui.run([&] {
        EXPECT_EQ(restarts, (std::vector<int>{2, 1}));
        // The searches refer to the local vector, so they are closed and let go before it goes out
        // of scope.
        first->close();
        second->close();
        first = nullptr;
        second = nullptr;
    });
}

TEST_F(ClientFixture, SecondClientBecomesReadyOnItsOwnThread)
{
    establish();
    ASSERT_TRUE(client->saw("ready"));
    TestUiQueue ui2;
    std::unique_ptr<RecordingClient2> second = startClient2(w, nc, ui2);
    EXPECT_EQ(nc->client2(), second.get()) << "init returns once the client is installed";
    EXPECT_EQ(second->readyCount.load(), 1);
    bool mainReady = false;
    // The second client's persona is read on that client's own queue, not on the main client's.
    ui2.run([&] { mainReady = second->mainPersona() && second->mainPersona()->isReady(); });
    EXPECT_TRUE(mainReady);
    // The second client is destroyed on its own queue, so the queue may be stopped only
    // afterwards.
    ui2.run([&] { second.reset(); });
    EXPECT_EQ(nc->client2(), nullptr) << "a destroyed second client is forgotten at once";
    ui2.stop();
}

TEST_F(ClientFixture, ANotificationWaitsInTheQueueOnceLoggedInAndIsDroppedBefore)
{
    const ZAZ::UserChatID key(ZAZ::ChatID(0x2000000000000009ull, 4), 0);
    // Both start at the opposite of what is expected, so a step that did not run cannot pass.
    size_t before = 1, after = 0;
    w.ui.run([&] {
        AChat* chat = client->needChat(key);
        chat->sendNotification(R"({"type":"typing", "timeout":10})");
        before = chat->firstAction() ? 1 : 0;
    });
    // This state alone gives a client that is logged in while its session is not yet established,
    // which is the case where a notification is kept.
    w.io.run([&] { nc->io_onStateChanged(ZAZ::Authenticated); });
    w.settle();
    w.ui.run([&] {
        // The chat made in the first step is still held by the client, so looking it up is enough.
        AChat* chat = client->findChat(key);
        chat->sendNotification(R"({"type":"typing", "timeout":10})");
        after = chat->firstAction() ? 1 : 0;
    });
    EXPECT_EQ(before, 0u) << "not logged in: dropped";
    EXPECT_EQ(after, 1u) << "logged in, not yet established: queued for the open";
}

TEST_F(ClientFixture, DumpsPrintTheObjectsButNoSecret)
{
    w.ui.run([&] {
        ZAZ::ClientConnectInfo s;
        s.url = "wss://127.0.0.1:1/chat";
        s.login = "42";
        s.token = "SECRET-WS-TOKEN";
        client->connect(s, false);
    });
    establish();
    w.ui.run([&] { client->needChat(ZAZ::UserChatID(ZAZ::ChatID(0x2000000000000009ull, 4), 0)); });
    std::string net, resolver, ui;
    // Each dump is taken on the side that owns the object: the network client and its resolver
    // here, the UI client on the UI queue.
    w.io.run([&] {
        nc->dump(net);
        nc->mainResolver()->dump(resolver);
    });
    w.ui.run([&] { client->dump(ui); });
    EXPECT_NE(net.find("Flags: 0x00000001, alive: YES"), std::string::npos) << net;
    EXPECT_NE(resolver.find("Resolver for owner 0 channel 0"), std::string::npos) << resolver;
    EXPECT_NE(ui.find("login: [42], passowrd: [***]"), std::string::npos) << ui;
    // Searching for the start of the token also catches a dump that prints only a part of it.
    EXPECT_EQ(ui.find("SECRET"), std::string::npos);
    EXPECT_NE(ui.find("Persona 0 chats: 1, roster size: "), std::string::npos) << ui;
}

// A phone-call manager that counts the live ones.
class CountedManager : public APhoneCallManager {
public:
    explicit CountedManager(NetClient* nc) : APhoneCallManager(nc) { ++alive; }
    ~CountedManager() override { --alive; }
    // The count is atomic because a manager may be made on one thread and destroyed on another. It
    // is shared by the tests of the process, so each test has to bring it back to 0.
    static inline std::atomic<int> alive{0};
};

class ManagedClient : public RecordingClient {
public:
    using RecordingClient::RecordingClient;
    APhoneCallManager* createPhoneCallManager() override { return new CountedManager(netClient()); }
};

// A client of w created and initialised on its UI queue, and its end there.
template <class C>
std::unique_ptr<C> startOnUi(World& w)
{
    std::unique_ptr<C> client;
    w.ui.run([&] {
        client = std::make_unique<C>(w.io.loop, w.ui, w.clock);
        client->init(0);
    });
    return client;
}

template <class C>
void endOnUi(World& w, std::unique_ptr<C>& client)
{
    w.ui.run([&] { client->shutdown(); });
    // What the shutdown posted to either side finishes here, while the client object still exists;
    // only then is it destroyed.
    w.settle();
    w.ui.run([&] { client.reset(); });
    w.settle();
}

TEST(PhoneCallManagerTest, TheClientsManagerEndsWithTheClient)
{
    World w;
    auto client = startOnUi<ManagedClient>(w);
    w.settle();
    EXPECT_EQ(CountedManager::alive.load(), 1);
    endOnUi(w, client);
    EXPECT_EQ(CountedManager::alive.load(), 0) << "no reference of the manager is left behind";
}

TEST(PhoneCallManagerTest, APersonaResolverMadeLaterSharesTheMainManager)
{
    World w;
    auto client = startOnUi<ManagedClient>(w);
    w.settle();
    NetClient* nc = client->netClient();
    APhoneCallManager *main = nullptr, *bySubChannel = nullptr, *byName = nullptr;
    // The resolvers belong to the network side, so they are made and asked there. One is created
    // with a sub-channel and the other is made on demand by its owner's id.
    w.io.run([&] {
        main = nc->mainResolver()->pcm().manager();
        bySubChannel = nc->createResolver(77, 5)->pcm().manager();
        byName = nc->needResolver(78)->pcm().manager();
    });
    // Without this check three null pointers would compare equal and the test would pass.
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(bySubChannel, main);
    EXPECT_EQ(byName, main);
    endOnUi(w, client);
    EXPECT_EQ(CountedManager::alive.load(), 0);
}

TEST(SecondClientTest, IdsCountUp)
{
    World w;
    auto client = startOnUi<RecordingClient>(w);
    EXPECT_EQ(client->netClient()->seq() > 0, true);
    endOnUi(w, client);
}

// Network flags with the bit that the connect settings' login value carries.
class RosterOptionInFlags : public ClientFixture {
protected:
    // Sets the option in the creator's flags on purpose, so that the test can show that the main
    // client does not take it from there.
    uint32_t netFlags() const override { return 1 | NetClient::kRosterInContacts; }
};

TEST_F(RosterOptionInFlags, OnlyTheLoginValueShowsTheRosterAsContactsOnTheMainClient)
{
    bool main = true, second = false;
    w.ui.run([&] {
        main = nc->isRosterInContacts(0);
        // No second client has been started; the answer is given for the channel number alone.
        second = nc->isRosterInContacts(2);
    });
    EXPECT_FALSE(main) << "the creator's flags carry no such option";
    EXPECT_TRUE(second) << "a second client always shows the roster as contacts";
}

TEST_F(ClientFixture, TransfersTakeTheDefaultStorageWithoutAuthorisationUntilTheServerAnnouncesOne)
{
    KVC4D::StorageSettings before, after;
    w.ui.run([&] {
        before = clientStorageSettings(*nc);
        // Of the announced record, the first field becomes the address for transfers and the third
        // is the token that turns the authorisation from NoAuth to Bearer.
        ZAZ::StorageConfig announced;
        announced.first = "https://storage.example/files";
        announced.third = "token";
        client->setAnnouncedStorage(announced);
        after = clientStorageSettings(*nc);
    });
    EXPECT_TRUE(before.url.empty());
    EXPECT_TRUE(before.containerSID.empty());
    EXPECT_EQ(before.authType, KVC4D::StorageSettings::NoAuth);
    EXPECT_EQ(before.lifecycleTTL, 31536000u);
    EXPECT_EQ(after.url, "https://storage.example/files");
    EXPECT_EQ(after.authType, KVC4D::StorageSettings::Bearer) << "the announced record authorises with its token";
}

} // namespace
