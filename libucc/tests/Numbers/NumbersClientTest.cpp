// The lookup and number requests on a client that is not connected: each request is refused by
// the session on the loop and its failure reaches the client's cache or manager on the UI side.
#include "ClientSupport/ClientHarness.h"
#include "TestSupport/LogCapture.h"
#include "ZAZ/UI/Numbers/ANLCache.h"
#include "ZAZ/UI/Numbers/APhoneNumberManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

using namespace ClientTest;
using namespace ZAZ::UI;

namespace {

class CountingCache : public ANLCache {
public:
    using ANLCache::ANLCache;
    std::atomic<int> updates{0};

protected:
    void onEntryUpdated(NLCEntry*) override { updates.fetch_add(1); }
};

class CountingNumbers : public APhoneNumberManager {
public:
    using APhoneNumberManager::APhoneNumberManager;
    std::atomic<int> failures{0};
    uint32_t kind = 0;

protected:
    void onRequestFailed(uint32_t, ZAZ::Error2* e) override
    {
        kind = e->kind;
        failures.fetch_add(1);
    }
};

class NumbersClient : public RecordingClient {
public:
    using RecordingClient::RecordingClient;
    ANLCache* createNLCache() override { return new CountingCache(netClient()); }
    APhoneNumberManager* createPhoneNumberManager() override { return new CountingNumbers(netClient()); }
};

} // namespace

TEST(NumbersOnAClient, RefusedRequestsEndOnTheUISide)
{
    World w;
    std::unique_ptr<NumbersClient> client;
    w.ui.run([&] {
        client = std::make_unique<NumbersClient>(w.io.loop, w.ui, w.clock, 1);
        client->init(0);
    });
    auto* cache = static_cast<CountingCache*>(client->nlCache());
    auto* numbers = static_cast<CountingNumbers*>(client->phoneNumberManager());
    ASSERT_TRUE(cache && numbers);
    NLCEntry* entry = nullptr;
    w.ui.run([&] {
        cache->sendPending();
        entry = cache->getEntry("+1 555 0100");
        numbers->tryUpdate(false);
    });
    w.settle();
    EXPECT_EQ(cache->updates.load(), 0) << "a lookup the session could not send has no answer";
    EXPECT_EQ(cache->pendingCount(), 1u) << "it stays pending for the next ready";
    EXPECT_FALSE(entry->hasResult);
    EXPECT_EQ(entry->userId, 0u);
    EXPECT_EQ(entry->callPrice, -1);
    w.ui.run([&] { EXPECT_EQ(cache->getEntry("15550100"), entry); });
    w.settle();
    EXPECT_EQ(cache->pendingCount(), 1u) << "asked again while pending: no second request";
    EXPECT_EQ(numbers->failures.load(), 1);
    EXPECT_EQ(numbers->kind, ZAZ::Error2::Aborted);
    EXPECT_EQ(numbers->pendingRequest(), 0u);
    EXPECT_EQ(numbers->failedRequest(), APhoneNumberManager::Load);
    w.close(client);
}

// A number looked up for the dialler reaches the log, at every level, masked to its last digits.
TEST(NumbersOnAClient, ALookedUpNumberStaysOutOfTheLog)
{
    TestSupport::LogCapture log;
    World w;
    std::unique_ptr<NumbersClient> client;
    w.ui.run([&] {
        client = std::make_unique<NumbersClient>(w.io.loop, w.ui, w.clock, 1);
        client->init(0);
    });
    auto* cache = static_cast<CountingCache*>(client->nlCache());
    ASSERT_TRUE(cache);
    w.ui.run([&] {
        cache->getEntry("+1 202 555 0177");
        cache->sendPending();
    });
    w.settle();
    EXPECT_EQ(cache->pendingCount(), 1u) << "not sendable here: kept for the next ready";
    EXPECT_EQ(log.countContaining("create NLCEntry for number [+*********77]"), 1u) << log.lines();
    EXPECT_EQ(log.lines().find("2025550177"), std::string::npos) << log.lines();
    EXPECT_EQ(log.lines().find("202 555 0177"), std::string::npos) << log.lines();
    w.close(client);
}
