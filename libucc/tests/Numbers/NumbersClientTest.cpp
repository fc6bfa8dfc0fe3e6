// The lookup and number requests on a client that is not connected: each request is refused by
// the session on the loop and its failure reaches the client's cache or manager on the UI side.
#include "ClientSupport/ClientHarness.h"
#include "TestSupport/LogCapture.h"
#include "ZAZ/UI/Calls/ACallHistory.h"
#include "ZAZ/UI/Numbers/ANLCache.h"
#include "UCP/PKT/PNMPacket.h"
#include "ZAZ/UI/Numbers/APhoneNumberManager.h"
#include "ZAZ/UI/Numbers/PNMRequests.h"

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

// A client of its own numbers manager and lookup cache, made and started on the UI queue.
std::unique_ptr<NumbersClient> startClient(World& w)
{
    std::unique_ptr<NumbersClient> client;
    w.ui.run([&] {
        client = std::make_unique<NumbersClient>(w.io.loop, w.ui, w.clock, 1);
        client->init(0);
    });
    return client;
}

template <class R>
bool isA(PNMRequest* request)
{
    return dynamic_cast<R*>(request) != nullptr;
}

} // namespace

// Each request code makes the request of its own class, named as the client names it, and each
// class builds the packet of its command.
TEST(NumbersOnAClient, EachCodeMakesTheRequestOfItsClass)
{
    World w;
    std::unique_ptr<NumbersClient> client = startClient(w);
    struct Row {
        uint32_t code;
        const char* name;
        bool (*is)(PNMRequest*);
        UCP::PKT::PNMPacket* packet;
        uint16_t command;
    };
    const Row rows[] = {
        {APhoneNumberManager::Load, "PNMLoad", isA<PNMLoadRequest>, PNMLoadRequest::makePacket(), 1},
        {APhoneNumberManager::NumberUpdate, "PNMNumberUpdate", isA<PNMNumberUpdateRequest>,
         PNMNumberUpdateRequest::makePacket(5, 9, "ab"), 2},
        {APhoneNumberManager::NumberRelease, "PNMNumberRelease", isA<PNMNumberReleaseRequest>,
         PNMNumberReleaseRequest::makePacket(5), 3},
        {APhoneNumberManager::ForceUpdate, "PNMForceUpdate", isA<PNMForceUpdateRequest>,
         PNMForceUpdateRequest::makePacket(), 4},
        {APhoneNumberManager::AddNumber, "PNMAddNumber", isA<PNMAddNumberRequest>,
         PNMAddNumberRequest::makePacket("+15551234", 0), 6},
        {APhoneNumberManager::NumberRestore, "PNMNumberRestore", isA<PNMNumberRestoreRequest>,
         PNMNumberRestoreRequest::makePacket(7), 7},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.packet->command(), r.command) << r.name;
        PNMRequest* request = PNMRequest::create(client->netClient(), 0, r.code, r.packet);
        ASSERT_NE(request, nullptr) << r.name;
        EXPECT_TRUE(r.is(request)) << r.name;
        EXPECT_STREQ(request->name(), r.name);
        EXPECT_EQ(request->code(), r.code);
        request->release();
    }
    EXPECT_EQ(PNMRequest::create(client->netClient(), 0, 9, PNMLoadRequest::makePacket()), nullptr);
    w.close(client);
}

TEST(NumbersOnAClient, RefusedRequestsEndOnTheUISide)
{
    World w;
    std::unique_ptr<NumbersClient> client = startClient(w);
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
    std::unique_ptr<NumbersClient> client = startClient(w);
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

TEST(NumbersOnAClient, ManagerAndHistoryHoldTheirClient)
{
    World w;
    std::unique_ptr<NumbersClient> client = startClient(w);
    NetClient* nc = client->netClient();
    using Make = RefObj* (*)(NetClient*);
    const Make makers[] = {
        [](NetClient* c) -> RefObj* { return new CountingNumbers(c); },
        [](NetClient* c) -> RefObj* { return new ACallHistory(c); },
    };
    for (Make make : makers) {
        w.ui.run([&] {
            const int32_t before = nc->refCount();
            RefObj* held = make(nc);
            EXPECT_EQ(nc->refCount(), before + 1);
            held->release();
            EXPECT_EQ(nc->refCount(), before);
        });
    }
}
