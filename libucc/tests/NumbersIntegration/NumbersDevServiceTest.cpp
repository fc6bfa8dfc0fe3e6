// The account's numbers and the number-lookup cache of a client against the local service over
// TLS, on the virtual clock: loads, one request at a time, the numbers-changed event, the hour of
// freshness, and lookups cached ten minutes and held while offline.
#include "ServiceSupport/DevServiceFixture.h"
#include "ZAZ/UI/Numbers/ANLCache.h"
#include "ZAZ/UI/Numbers/APhoneNumberManager.h"
#include "ZAZ/UI/Numbers/NLCEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ClientTest;
using DevService::Chat::AccountNumber;
using DevService::Chat::Numbers;

namespace {

// Only the callbacks are replaced, so requests really travel to the service. The events are filled
// on the UI thread, which is why the tests read them inside ui.run.
class RecordingNumbers : public ZAZ::UI::APhoneNumberManager {
public:
    using APhoneNumberManager::APhoneNumberManager;
    std::vector<std::string> events; // UI thread

protected:
    void onRequestCompleted(uint32_t code) override { events.push_back("completed " + std::to_string(code)); }
    void onRequestFailed(uint32_t code, ZAZ::Error2*) override { events.push_back("failed " + std::to_string(code)); }
    void onChanged() override { events.push_back("changed"); }
};

class RecordingCache : public ZAZ::UI::ANLCache {
public:
    using ANLCache::ANLCache;
    int updates = 0; // UI thread

protected:
    void onEntryUpdated(ZAZ::UI::NLCEntry*) override { ++updates; }
};

class NumbersClient : public RecordingClient {
public:
    using RecordingClient::RecordingClient;
    ZAZ::UI::APhoneNumberManager* createPhoneNumberManager() override { return new RecordingNumbers(netClient()); }
    ZAZ::UI::ANLCache* createNLCache() override { return new RecordingCache(netClient()); }
    // The casts in these two getters are unchecked and hold because the create methods above make
    // exactly these classes.
    RecordingNumbers* numbers() { return static_cast<RecordingNumbers*>(phoneNumberManager()); }
    RecordingCache* cache() { return static_cast<RecordingCache*>(nlCache()); }
};

using Session = DevChatSession<NumbersClient>;

class NumbersDevService : public DevServiceTest {
protected:
    // Type 45 is shared by all kinds of request the manager makes, so a release would count as
    // well as a load. The count is a running total, which is why a test expects 1, then 2, then 3.
    size_t pnmRequests()
    {
        size_t n = 0;
        for (const auto& p : chat->received()) n += p.type == 45 ? 1 : 0;
        return n;
    }
    AccountNumber number(const std::string& international)
    {
        AccountNumber n;
        n.international = international;
        return n;
    }
};

} // namespace

TEST_F(NumbersDevService, ALoadBringsSlotsVersionAndNumbersAndOneRequestRunsAtATime)
{
    chat->numbers().setSlots(alice.id, 3);
    // The last argument keeps put from sending the numbers-changed event, which the next test
    // relies on when it leaves the argument out.
    chat->numbers().put(alice.id, number("+15550001"), false);
    const uint64_t second = chat->numbers().put(alice.id, number("+15550002"), false);
    Session s;
    startAlice(s);
    // Both calls share one turn of the UI thread, so the reply cannot be handled between them and
    // the release is sure to meet a pending load.
    s.w.ui.run([&] {
        s.client->numbers()->tryUpdate(false);
        s.client->numbers()->releaseNumber(second); // refused: the load is pending
    });
    ASSERT_TRUE(s.until([&] { return s.client->numbers()->isLoaded(); }));
    s.w.ui.run([&] {
        RecordingNumbers* n = s.client->numbers();
        EXPECT_EQ(n->slots(), 3);
        EXPECT_EQ(n->version(), chat->numbers().version(alice.id));
        ASSERT_EQ(n->numbers().size(), 2u);
        EXPECT_EQ(n->numbers()[1].international, "+15550002");
        EXPECT_EQ(n->numbers()[1].state, 1u);
        EXPECT_EQ(n->events, (std::vector<std::string>{"completed 1", "changed"}));
    });
    EXPECT_EQ(pnmRequests(), 1u) << "the release was refused while the load ran";
    EXPECT_EQ(chat->numbers().numbers(alice.id)[1].state, Numbers::Active);

    // With nothing pending the same call goes through. A released number stays in the list and
    // moves from state 1 to 2, so index 1 still names it.
    s.w.ui.run([&] { s.client->numbers()->releaseNumber(second); });
    ASSERT_TRUE(s.until([&] {
        RecordingNumbers* n = s.client->numbers();
        return n->pendingRequest() == 0 && n->numbers()[1].state == 2;
    }));
    EXPECT_EQ(chat->numbers().numbers(alice.id)[1].state, Numbers::Released);
}

TEST_F(NumbersDevService, ANewerVersionEventReloadsAndAFreshListWaitsAnHour)
{
    chat->numbers().put(alice.id, number("+15550001"), false);
    Session s;
    startAlice(s);
    s.w.ui.run([&] { s.client->numbers()->tryUpdate(false); });
    ASSERT_TRUE(s.until([&] { return s.client->numbers()->isLoaded(); }));
    s.w.ui.run([&] { s.client->numbers()->tryUpdate(false); });
    // Traffic is left to finish before the count; otherwise a request wrongly sent could still be
    // on its way and go unseen.
    s.w.settle();
    EXPECT_EQ(pnmRequests(), 1u) << "fresh for an hour";

    chat->numbers().put(alice.id, number("+15550003")); // event 106 with the new version
    // The event marks the list but loads nothing, so the test still has to ask; the mark lets
    // tryUpdate through within the hour.
    ASSERT_TRUE(s.until([&] { return s.client->numbers()->needsUpdate(); }));
    s.w.ui.run([&] { s.client->numbers()->tryUpdate(false); });
    ASSERT_TRUE(s.until([&] { return s.client->numbers()->numbers().size() == 2; }));
    EXPECT_EQ(pnmRequests(), 2u);

    // One second over the hour, because a list aged exactly an hour is still fresh. The test then
    // waits for a ready connection before it asks.
    s.w.advance(3601 * 1000, 600 * 1000);
    ASSERT_TRUE(s.until([&] { return s.client->netClient()->isReady(0); }));
    s.w.ui.run([&] { s.client->numbers()->tryUpdate(false); });
    ASSERT_TRUE(s.until([&] { return pnmRequests() == 3; })) << "an hour later the list loads again";
}

TEST_F(NumbersDevService, ALookupIsCachedTenMinutesAndOneAskedOfflineGoesOutAtReady)
{
    chat->numbers().putLookup("15550199", {bob.id, 1500, 800});
    Session s;
    startAlice(s);
    ZAZ::UI::NLCEntry* entry = nullptr;
    // getEntry returns at once, before the answer is known. The same object is filled in later, so
    // the pointer can be kept and read after the update.
    s.w.ui.run([&] { entry = s.client->cache()->getEntry(Utils::StrSlice("+1 555-0199")); });
    ASSERT_TRUE(s.until([&] { return s.client->cache()->updates == 1; }));
    s.w.ui.run([&] {
        EXPECT_EQ(entry->userId, bob.id);
        EXPECT_EQ(entry->callPrice, 1500);
        EXPECT_EQ(entry->messagePrice, 800);
        EXPECT_EQ(s.client->cache()->getEntry(Utils::StrSlice("15550199")), entry) << "one entry per digits";
    });
    s.w.settle();
    EXPECT_EQ(chat->numbers().lookups(), 1u) << "fresh: no second lookup";
    // One millisecond past the ten minutes, so the next getEntry finds the entry stale.
    s.w.advance(600001, 100000);
    ASSERT_TRUE(s.until([&] { return s.client->netClient()->isReady(0); }));
    s.w.ui.run([&] { s.client->cache()->getEntry(Utils::StrSlice("15550199")); });
    ASSERT_TRUE(s.until([&] { return chat->numbers().lookups() == 2; })) << "stale after ten minutes";

    chat->dropAll();
    bool asked = false;
    // The client reconnects by itself and may not be offline for long, so the number is asked
    // inside the very check that first sees it not ready, not after the wait.
    ASSERT_TRUE(s.until([&] {
        if (!s.client->netClient()->isReady(0)) {
            s.client->cache()->getEntry(Utils::StrSlice("+44 20 0000"));
            asked = true;
        }
        return asked;
    }));
    EXPECT_EQ(chat->numbers().lookups(), 2u) << "held while offline";
    // No answer was put for this number, yet the service counts the lookup, so the third one shows
    // that the held request went out.
    ASSERT_TRUE(s.until([&] { return readyCount(*s.client) >= 2 && chat->numbers().lookups() == 3; }))
        << "sent at ready";
}
