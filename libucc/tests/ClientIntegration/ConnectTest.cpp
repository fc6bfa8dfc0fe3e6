// A client against the local chat service over TLS, on the virtual clock: the states and steps to
// ready, what the service received on the way, the flush requests, and after a reconnection one
// history sync and one event sync from the last flush time, whose events run before the persona
// learns that its missed events were processed.
#include "ZAZ/UI/Session/AClient.h"

#include "ClientSupport/ClientHarness.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "TestSupport/DevChat.h"
#include "UCP/PKT/EventPacket.h"
#include "UCP/PKT/HistoryRequest.h"
#include "UCP/PKT/Login.h"
#include "UCP/PKT/ObjectInfo.h"
#include "UCP/PKT/ResolveRequest.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

using namespace ClientTest;

namespace {

// The service keeps the bytes of what it receives up to this much.
constexpr size_t kRecordBytes = 4u << 20;

uint64_t le64(const std::string& b, size_t at)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

// The u64 value of the first entry with this id after the fixed part, or 0.
uint64_t entryU64(const std::string& b, size_t fixedEnd, uint32_t id)
{
    const uint32_t key = id | (5u << 24);
    for (size_t i = fixedEnd; i + 12 <= b.size(); ++i)
        if (std::memcmp(b.data() + i, &key, 4) == 0) return le64(b, i + 4);
    return 0;
}

class ConnectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_tmp.path.empty());
        m_dir = m_tmp.path;
        ASSERT_TRUE(TestSupport::startQuietChat(server, chat, m_dir));
        chat->recordPackets(kRecordBytes);
        url = "wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path;
        alice = demo("alice");
        ASSERT_NE(alice.id, 0u);
        w.ui.run([&] {
            client = std::make_unique<RecordingClient>(w.io.loop, w.ui, w.clock, 3);
            client->init(alice.id);
            client->connect(chatLogin(url, alice.login, alice.token), true);
        });
    }
    void TearDown() override
    {
        if (client) {
            w.ui.run([&] {
                client->shutdown();
                w.ui.markClosed();
            });
            w.settle();
            EXPECT_EQ(w.ui.lateTasks(), 0u) << "nothing reaches the UI queue after shutdown";
            w.ui.run([&] { client.reset(); });
        }
        w.io.stop();
        server->stop();
        chat.reset();
        server.reset();
    }
    DevService::Chat::Module::Demo demo(const std::string& login) const
    {
        for (const auto& d : chat->demoUsers())
            if (d.login == login) return d;
        return {};
    }
    // Settles until pred holds, moving the virtual time in steps of stepMs (bounded). Each step
    // first gives the real connection a millisecond: the virtual clock must not run out the
    // client's time-outs while a TLS handshake on a loaded machine is still under way.
    bool until(const std::function<bool()>& pred, uint64_t stepMs)
    {
        for (int i = 0; i < 2000; ++i) {
            w.settle();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            w.advance(stepMs, stepMs);
        }
        return false;
    }
    // Waits for a UI-side event (bounded), then settles.
    bool event(const std::function<bool()>& pred)
    {
        const bool ok = w.ui.waitFor(pred);
        w.settle();
        return ok;
    }
    // Waits until the service received count history requests (flushes and syncs).
    bool histories(size_t count)
    {
        const bool ok = chat->waitReceived(UCP::PKT::HistoryRequest::kType, count, std::chrono::seconds(10));
        w.settle();
        return ok;
    }
    size_t historyOfKind(uint8_t kind)
    {
        size_t n = 0;
        for (const auto& r : chat->received())
            if (r.type == UCP::PKT::HistoryRequest::kType && r.bytes.size() > 16 &&
                static_cast<uint8_t>(r.bytes[16]) == kind)
                ++n;
        return n;
    }
    size_t eventsSeen(const std::string& e, size_t from = 0)
    {
        auto ev = client->events();
        return static_cast<size_t>(std::count(ev.begin() + static_cast<long>(std::min(from, ev.size())), ev.end(), e));
    }
    long indexOf(const std::string& e, size_t from = 0)
    {
        auto ev = client->events();
        for (size_t i = from; i < ev.size(); ++i)
            if (ev[i] == e) return static_cast<long>(i);
        return -1;
    }

    TempDir m_tmp{"tk-connect"};
    World w;
    std::string m_dir, url;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    DevService::Chat::Module::Demo alice;
    std::unique_ptr<RecordingClient> client;
};

TEST_F(ConnectTest, StatesToReadyAndWhatTheServiceReceived)
{
    ASSERT_TRUE(until([&] { return client->saw("ready"); }, 10));
    std::vector<std::string> steps;
    for (auto& e : client->events())
        if (e == "state 1" || e == "state 3" || e == "state 4" || e == "state 5" || e == "sessionReady" || e == "ready")
            steps.push_back(e);
    EXPECT_EQ(steps, (std::vector<std::string>{"state 1", "state 3", "state 4", "state 5", "sessionReady", "ready"}));
    EXPECT_EQ(chat->receivedCount(UCP::PKT::Login::kType), 1u);
    bool rosterAsked = false, ownResolved = false;
    for (const auto& r : chat->received()) {
        if (r.type == UCP::PKT::ObjectInfo::kType && r.bytes.size() > 18 && static_cast<uint8_t>(r.bytes[16]) == 6)
            rosterAsked = true;
        if (r.type == UCP::PKT::ResolveRequest::kType && entryU64(r.bytes, 48, 65) == alice.id) ownResolved = true;
    }
    EXPECT_TRUE(rosterAsked);
    EXPECT_TRUE(ownResolved);
}

TEST_F(ConnectTest, FlushRequestsAfterReadyAndSyncsAfterAReconnection)
{
    ASSERT_TRUE(until([&] { return client->saw("ready"); }, 10));
    const uint64_t readyAt = w.clock->nowMs();
    w.advance(9000, 1000);
    EXPECT_EQ(historyOfKind(4), 0u);
    w.advance(1000, 1000);
    ASSERT_TRUE(histories(1));
    w.advance(10000, 1000);
    ASSERT_TRUE(histories(2));
    w.advance(44000, 1000);
    EXPECT_EQ(historyOfKind(4), 2u) << "the third request waits 45 s";
    w.advance(1000, 1000);
    ASSERT_TRUE(histories(3));
    EXPECT_EQ(historyOfKind(4), 3u);
    (void)readyAt;

    // Missed while away: a chat removal (104) and a service event (107).
    std::string entries;
    auto key = [&](uint32_t id, uint32_t type) {
        const uint32_t k = id | (type << 24);
        entries.append(reinterpret_cast<const char*>(&k), 4);
    };
    key(22, 6);
    entries.append(16, '\x01');
    key(13, 5);
    entries.append(8, '\x02');
    uint64_t personaSync = 0, eventsSync = 0;
    w.ui.run([&] { personaSync = client->mainPersona()->syncTime(); });
    w.io.run([&] { eventsSync = client->netClient()->mainResolver()->events().syncTime(); });
    chat->events().queue(alice.id, 104, entries);
    chat->events().queue(alice.id, 107, std::string());
    chat->clearReceived();
    const size_t before = client->events().size();
    chat->dropAll();
    ASSERT_TRUE(event([&] { return eventsSeen("state 0", before) >= 1; }));
    w.advance(1500, 500);
    const std::string processedText = "missedEventsProcessed " + std::to_string(alice.id);
    ASSERT_TRUE(until([&] { return eventsSeen("ready", before) >= 1 && eventsSeen(processedText, before) >= 1; }, 10));

    EXPECT_EQ(historyOfKind(3), 1u) << "one history sync";
    size_t eventSyncs = 0;
    uint64_t eventSince = 0, historySince = 0;
    for (const auto& r : chat->received()) {
        if (r.type == UCP::PKT::EventPacket::kType) {
            ++eventSyncs;
            eventSince = le64(r.bytes, 24);
        }
        if (r.type == UCP::PKT::HistoryRequest::kType && static_cast<uint8_t>(r.bytes[16]) == 3)
            historySince = entryU64(r.bytes, 32, 19);
    }
    EXPECT_EQ(eventSyncs, 1u) << "one event sync";
    EXPECT_NE(eventsSync, 0u);
    EXPECT_NE(personaSync, 0u);
    EXPECT_EQ(eventSince, eventsSync);
    EXPECT_EQ(historySince, personaSync);
    const long service = indexOf("serviceEvent", before);
    const long processed = indexOf("missedEventsProcessed " + std::to_string(alice.id), before);
    ASSERT_GE(service, 0);
    EXPECT_LT(service, processed) << "missed events run before the persona hears of them";
}

} // namespace

namespace {

TEST_F(ConnectTest, AnIdLeftUnresolvedGivesUpAfterThreeAttempts)
{
    ASSERT_TRUE(until([&] { return client->saw("ready"); }, 10));
    const uint64_t hidden = 987654321;
    chat->resolver().leaveOut({hidden}, {});
    chat->clearReceived();
    const size_t before = client->events().size();
    w.ui.run([&] { client->netClient()->requestResolveUser(alice.id, hidden); });
    auto resolves = [&](size_t n) {
        const bool ok = chat->waitReceived(UCP::PKT::ResolveRequest::kType, n, std::chrono::seconds(10));
        w.settle();
        return ok;
    };
    // Each empty answer arms the next attempt 1500 ms after it arrived.
    ASSERT_TRUE(resolves(1));
    ASSERT_TRUE(w.clock->waitArmed(1500, 1));
    w.advance(1400, 100);
    EXPECT_EQ(chat->receivedCount(UCP::PKT::ResolveRequest::kType), 1u);
    w.advance(100, 100);
    ASSERT_TRUE(resolves(2));
    ASSERT_TRUE(w.clock->waitArmed(1500, 2));
    w.advance(1500, 100);
    ASSERT_TRUE(resolves(3));
    const std::string error = "error 3/3 Resolve objects / 1 Zero objects was resolved";
    ASSERT_TRUE(event([&] { return eventsSeen(error, before) == 1 && eventsSeen("state 0", before) >= 1; }));
    EXPECT_EQ(chat->receivedCount(UCP::PKT::ResolveRequest::kType), 3u);
    bool reconnecting = false;
    w.ui.run([&] { reconnecting = client->autoReconnect() && client->retryCount() == 1; });
    EXPECT_TRUE(reconnecting) << "the reconnect is scheduled";
}

TEST_F(ConnectTest, SubChannelPersonaComesAndGoes)
{
    const DevService::Chat::Module::Demo bob = demo("bob");
    ASSERT_NE(bob.id, 0u);
    ASSERT_TRUE(until([&] { return client->saw("ready"); }, 10));
    chat->clearReceived();
    ASSERT_EQ(chat->subChannels().assign(alice.id, 3, bob.id, "token-3"), 1u);
    const std::string added = "personaAdded " + std::to_string(bob.id);
    ASSERT_TRUE(until([&] { return client->saw(added); }, 10));
    int32_t channel = -1;
    ASSERT_TRUE(until(
        [&] {
            w.ui.run([&] {
                auto* p = client->findPersona(bob.id);
                channel = p ? p->channel() : -1;
            });
            return channel == 3;
        },
        10));
    bool onThree = false;
    for (const auto& r : chat->received()) onThree |= r.channel == 3;
    EXPECT_TRUE(onThree) << "the persona's requests carry channel 3";

    chat->subChannels().release(alice.id, 3);
    const std::string removed = "personaRemoved " + std::to_string(bob.id);
    ASSERT_TRUE(until([&] { return client->saw(removed); }, 10));
    bool known = false;
    w.ui.run([&] { known = client->isKnownPersona(bob.id); });
    EXPECT_TRUE(known) << "a removed persona stays registered";
}

} // namespace

namespace {

TEST_F(ConnectTest, SecondClientOnAThirdThreadGetsThePersonasAndBecomesReady)
{
    const DevService::Chat::Module::Demo bob = demo("bob");
    ASSERT_NE(bob.id, 0u);
    ASSERT_TRUE(until([&] { return client->saw("ready"); }, 10));
    ASSERT_EQ(chat->subChannels().assign(alice.id, 3, bob.id, "token-3"), 1u);
    ASSERT_TRUE(until([&] { return client->saw("personaAdded " + std::to_string(bob.id)); }, 10));

    ZAZ::UI::NetClient* nc = client->netClient();
    TestUiQueue ui2;
    std::unique_ptr<RecordingClient2> second = startClient2(w, nc, ui2);
    EXPECT_EQ(nc->client2(), second.get()) << "init returns once the client is installed";
    EXPECT_EQ(second->readyCount.load(), 1);
    bool mainReady = false, bobKnown = false;
    ui2.run([&] {
        mainReady = second->mainPersona() && second->mainPersona()->isReady();
        bobKnown = second->findPersona(bob.id) != nullptr;
    });
    EXPECT_TRUE(mainReady);
    EXPECT_TRUE(bobKnown) << "the personas are replayed";
    ui2.run([&] { second.reset(); });
    EXPECT_EQ(nc->client2(), nullptr);
    ui2.stop();
}

TEST_F(ConnectTest, ShutdownTwiceAfterReadyIsHarmless)
{
    ASSERT_TRUE(until([&] { return client->saw("ready"); }, 10));
    const size_t logins = chat->receivedCount(UCP::PKT::Login::kType);
    w.ui.run([&] {
        client->shutdown();
        client->shutdown();
    });
    const uint64_t ran = w.ui.drain();
    EXPECT_EQ(client->netClient(), nullptr);
    EXPECT_TRUE(chat->waitSessions(alice.id, 0, std::chrono::seconds(10))) << "the session ends";
    w.advance(120000, 10000);
    w.settle();
    EXPECT_EQ(w.ui.drain(), ran) << "nothing reaches the UI queue after shutdown";
    EXPECT_EQ(chat->receivedCount(UCP::PKT::Login::kType), logins) << "no reconnect after shutdown";
}

} // namespace
