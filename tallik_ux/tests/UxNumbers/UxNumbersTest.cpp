// The account's numbers, the number-lookup cache and the call history through the exports,
// against the local service: every callback runs from a drain of the window's queue; the records'
// offsets; slots and buying; one request at a time and its failure; alerts reported once.
#include "UxTestSupport/UxModelClient.h"
#include "TKD/Handle.h"
#include "ZAZ/UxClient.h"
#include "ZAZ/UI/Calls/ACallHistoryGroup.h"
#include "ZAZ/UI/Numbers/ANLCache.h"

#include "UxTestSupport/Texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ClientTest;
using namespace UxTest;
using DevService::Chat::AccountNumber;
using DevService::Chat::CallRecord;
using DevService::Chat::LookupResult;

namespace {

// What the C callbacks saw: "completed 1", "failed <code>", "changed", "group <refId> <flag>",
// "alert+", "alert-".
SeenEvents g_seen;
std::vector<void*> g_groups; // UI thread: the groups the callbacks named

void onFailed(tkd_zaz_error* error)
{
    g_seen.add("failed " + std::to_string(tkd_zaz_error_code(error)) + " " + text(tkd_zaz_error_message(error)));
}
void onCompleted(uint32_t code)
{
    g_seen.add("completed " + std::to_string(code));
}
void onChanged()
{
    g_seen.add("changed");
}
void onGroupChanged(int32_t refId, tkd_zaz_phg* group, int32_t flag)
{
    g_groups.push_back(group);
    g_seen.add("group " + std::to_string(refId) + " " + std::to_string(flag));
}
void onAlertAdded(int32_t, tkd_zaz_phg*)
{
    g_seen.add("alert+");
}
void onAlertRemoved(int32_t, tkd_zaz_phg*)
{
    g_seen.add("alert-");
}

// The interface's client adapter with its posts to the UI in a drained queue.
class QueueUxClient : public ZAZ::UxClient {
public:
    QueueUxClient(ASIO::EventLoop& loop, TestUiQueue& ui, ZAZ::UI::LoopClock::Ptr clock, uint32_t)
        : UxClient(nullptr, loop, std::move(clock)), queue(makeRef<DrainedQueue>(ui))
    {}
    void postToUI(Callable fn) override { queue->post(std::move(fn)); }
    void postToUISync(Callable fn) override { queue->postSync(std::move(fn)); }

    DrainedQueue::Ptr queue;
};

void onClientReady(int32_t context)
{
    g_seen.add("ready " + std::to_string(context));
}
void onNLEntryUpdate(int32_t context, const tkd_zaz_NLCEntry* e)
{
    g_seen.add("entry " + std::to_string(context) + " " + text(e->number) + " " + std::to_string(e->result) + " " +
               std::to_string(e->callPrice) + " " + std::to_string(e->answered));
}

class UxNumbers : public DevServiceTest {
protected:
    void SetUp() override
    {
        DevServiceTest::SetUp();
        g_seen.clear();
        g_groups.clear();
        g_historyLink = {};
    }
    tkd_zaz_pnm* pnm(UxSession& s) { return TKD::handleOf<tkd_zaz_pnm>(s.client->phoneNumberManager()); }
    tkd_zaz_ph* history(UxSession& s) { return TKD::handleOf<tkd_zaz_ph>(s.client->history()); }
    AccountNumber number(const std::string& international, uint32_t type, uint32_t state)
    {
        AccountNumber n;
        n.international = international;
        n.country = "US";
        n.name = "desk " + international;
        n.type = type;
        n.state = state;
        return n;
    }
    // Links the manager on the UI thread and loads the list.
    void loadNumbers(UxSession& s)
    {
        s.w.ui.run([&] {
            const tkd_zaz_PNMLink link{&onFailed, &onCompleted, &onChanged};
            tkd_zaz_pnm_setLink(pnm(s), &link);
            tkd_zaz_pnm_tryUpdate(pnm(s), 0);
        });
        ASSERT_TRUE(s.until([&] { return g_seen.count("completed 1") == 1; }));
    }
    CallRecord call(uint64_t peer, uint32_t direction, uint32_t status, uint32_t flags = 0)
    {
        CallRecord r;
        r.peerId = peer;
        r.direction = direction;
        r.status = status;
        r.flags = flags;
        r.time = 1700000100;
        r.duration = 42;
        r.cost = -250;
        r.localNumber = "+15550100";
        r.peerNumber = "+15550199";
        r.peerName = "Bob B";
        return r;
    }
};

TEST(UxNumberRecords, OffsetsMatchTheirDescription)
{
    expectLayout({
        {"sizeof tkd_zaz_NLCEntry", sizeof(tkd_zaz_NLCEntry), 40},
        {"tkd_zaz_NLCEntry.number", offsetof(tkd_zaz_NLCEntry, number), 16},
        {"tkd_zaz_NLCEntry.answered", offsetof(tkd_zaz_NLCEntry, answered), 32},
        {"sizeof tkd_zaz_PNMLink", sizeof(tkd_zaz_PNMLink), 24},
        {"tkd_zaz_PNMLink.onChanged", offsetof(tkd_zaz_PNMLink, onChanged), 16},
        {"sizeof tkd_zaz_PNMNumber", sizeof(tkd_zaz_PNMNumber), 96},
        {"tkd_zaz_PNMNumber.local", offsetof(tkd_zaz_PNMNumber, local), 56},
        {"tkd_zaz_PNMNumber.value65", offsetof(tkd_zaz_PNMNumber, value65), 72},
        {"tkd_zaz_PNMNumber.value29", offsetof(tkd_zaz_PNMNumber, value29), 88},
        {"sizeof tkd_zaz_PhoneHistoryLink", sizeof(tkd_zaz_PhoneHistoryLink), 32},
        {"tkd_zaz_PhoneHistoryLink.onAlertRemoved", offsetof(tkd_zaz_PhoneHistoryLink, onAlertRemoved), 24},
        {"sizeof tkd_zaz_PHItemInfo", sizeof(tkd_zaz_PHItemInfo), 88},
        {"tkd_zaz_PHItemInfo.entriesCount", offsetof(tkd_zaz_PHItemInfo, entriesCount), 20},
        {"tkd_zaz_PHItemInfo.localNumber", offsetof(tkd_zaz_PHItemInfo, localNumber), 72},
        {"sizeof tkd_zaz_PHGroupEntryInfo", sizeof(tkd_zaz_PHGroupEntryInfo), 24},
        {"tkd_zaz_PHGroupEntryInfo.cost", offsetof(tkd_zaz_PHGroupEntryInfo, cost), 16},
    });
}

TEST_F(UxNumbers, ALoadReachesTheLinkFromTheQueueAndTheRecordsCarryEachNumber)
{
    chat->numbers().setSlots(alice.id, 2);
    const uint64_t first = chat->numbers().put(alice.id, number("+15550001", 2, 1), false);
    chat->numbers().put(alice.id, number("+15550002", 1, 1), false);
    UxSession s;
    startAlice(s);
    loadNumbers(s);
    EXPECT_FALSE(g_seen.outsideDrain()) << "callbacks only from a drain of the window's queue";
    EXPECT_GE(g_seen.count("changed"), 1u);
    s.w.ui.run([&] {
        ASSERT_EQ(tkd_zaz_pnm_size(pnm(s)), 2u);
        EXPECT_EQ(tkd_zaz_pnm_slotsCount(pnm(s)), 2);
        EXPECT_EQ(tkd_zaz_pnm_isHavePendingRequest(pnm(s)), 0);
        const tkd_zaz_PNMNumber n = tkd_zaz_pnm_number(pnm(s), 0);
        EXPECT_EQ(n.id, first);
        EXPECT_EQ(text(n.number), "desk +15550001");
        EXPECT_EQ(text(n.international), "+15550001");
        EXPECT_EQ(text(n.country), "US");
        EXPECT_EQ(n.type, 2u);
        EXPECT_EQ(n.state, 1u);
        const tkd_zaz_PNMNumber past = tkd_zaz_pnm_number(pnm(s), 2);
        const tkd_zaz_PNMNumber zero{};
        EXPECT_EQ(std::memcmp(&past, &zero, sizeof zero), 0) << "an index past the end reads zeros";
        EXPECT_EQ(tkd_zaz_pnm_isAbleBuyMoreNumbers(pnm(s)), 1) << "one of two slots taken";
        // Fresh for an hour: without force nothing is sent.
        tkd_zaz_pnm_tryUpdate(pnm(s), 0);
        EXPECT_EQ(tkd_zaz_pnm_isHavePendingRequest(pnm(s)), 0);
        tkd_zaz_pnm_tryUpdate(pnm(s), 1);
        EXPECT_EQ(tkd_zaz_pnm_isHavePendingRequest(pnm(s)), 1);
        tkd_zaz_pnm_releaseNumber(pnm(s), first); // ignored while the load runs
    });
    ASSERT_TRUE(s.until([&] { return g_seen.count("completed 1") == 2; }));
    s.w.ui.run([&] { EXPECT_EQ(tkd_zaz_pnm_number(pnm(s), 0).state, 1u) << "the release was not sent"; });
}

TEST_F(UxNumbers, BuyingIsAllowedWhileActiveServiceNumbersStayBelowTheSlots)
{
    struct Case {
        int32_t slots;
        std::vector<std::pair<uint32_t, uint32_t>> numbers; // type, state
        int32_t allowed;
    };
    const Case cases[] = {
        {2, {{2, 1}}, 1}, {2, {{2, 1}, {2, 1}}, 0},          {2, {{2, 1}, {2, 2}, {1, 1}}, 1},
        {0, {}, 0},       {-1, {{2, 1}, {2, 1}, {2, 1}}, 1},
    };
    UxSession s;
    startAlice(s);
    for (const Case& c : cases) {
        s.w.ui.run([&] {
            std::vector<ZAZ::UI::APhoneNumberManager::NumberInfo> list;
            for (auto [type, state] : c.numbers) {
                ZAZ::UI::APhoneNumberManager::NumberInfo n;
                n.type = type;
                n.state = state;
                list.push_back(n);
            }
            s.client->phoneNumberManager()->onLoaded(0, 1, c.slots, std::move(list));
            EXPECT_EQ(tkd_zaz_pnm_isAbleBuyMoreNumbers(pnm(s)), c.allowed)
                << "slots " << c.slots << ", numbers " << c.numbers.size();
        });
    }
}

TEST_F(UxNumbers, AFailedRequestReachesTheLinkAndStaysReadableUntilReset)
{
    UxSession s;
    startAlice(s);
    loadNumbers(s);
    chat->numbers().knobs().refuse(DevService::Chat::ReplyKnobs::kAnyCommand, 1, 7, "no such number");
    NativeText wanted("+15550777");
    s.w.ui.run([&] { tkd_zaz_pnm_addNumber(pnm(s), wanted.handle(), 1); });
    ASSERT_TRUE(s.until([&] { return g_seen.count("failed 7 no such number") == 1; }));
    EXPECT_FALSE(g_seen.outsideDrain());
    s.w.ui.run([&] {
        EXPECT_EQ(tkd_zaz_pnm_failedRequest(pnm(s)), 5u) << "the add request";
        EXPECT_EQ(tkd_zaz_pnm_isHavePendingRequest(pnm(s)), 0);
        tkd_zaz_pnm_resetError(pnm(s));
        EXPECT_EQ(tkd_zaz_pnm_failedRequest(pnm(s)), 0u);
        EXPECT_EQ(s.client->phoneNumberManager()->error(), nullptr);
    });
}

TEST_F(UxNumbers, AnUpdatedLookupEntryReachesTheClientsReporterAsItsRecord)
{
    LookupResult r;
    r.userId = bob.id;
    r.callPrice = 900;
    r.messagePrice = 40;
    chat->numbers().putLookup("15550123", r);
    UxSession s;
    startAlice(s);
    s.w.ui.run([&] { s.client->nlCache()->getEntry(Utils::StrSlice("+15550123")); });
    ASSERT_TRUE(s.until([&] { return !s.client->entries.empty(); }));
    s.w.ui.run([&] {
        const SeenEntry& e = s.client->entries.front();
        EXPECT_EQ(e.result, bob.id);
        EXPECT_EQ(e.callPrice, 900);
        EXPECT_EQ(e.messagePrice, 40);
        EXPECT_EQ(e.number, "+15550123");
        EXPECT_EQ(e.answered, 1u);
        EXPECT_TRUE(e.inDrain);
    });
}

TEST_F(UxNumbers, CallHistoryGroupsReadThroughTheExportsAndAnAlertIsReportedOnceEachWay)
{
    chat->callHistory().addCall(alice.id, call(bob.id, 2, 0), false);
    chat->callHistory().addCall(alice.id, call(bob.id, 1, 2, DevService::Chat::CallHistory::kAlertFlag), false);
    g_historyLink = {7, &onGroupChanged, &onAlertAdded, &onAlertRemoved};
    UxSession s;
    startAlice(s);
    ASSERT_TRUE(s.until([&] { return tkd_zaz_ph_size(history(s)) == 1 && g_seen.count("alert+") == 1; }));
    ASSERT_TRUE(s.until([&] {
        auto* g = tkd_zaz_ph_group(history(s), 0);
        return g && tkd_zaz_ph_itemInfo(g).entriesCount == 2;
    }));
    EXPECT_FALSE(g_seen.outsideDrain());
    EXPECT_GE(g_seen.count("group 7 1"), 1u) << "a new group, with the link's reference id";
    s.w.ui.run([&] {
        EXPECT_EQ(tkd_zaz_ph_ownerUID(history(s)), alice.id);
        auto* g = tkd_zaz_ph_group(history(s), 0);
        EXPECT_EQ(tkd_zaz_ph_group(history(s), 1), nullptr);
        const tkd_zaz_PHItemInfo info = tkd_zaz_ph_itemInfo(g);
        EXPECT_EQ(info.peerId, bob.id);
        EXPECT_EQ(info.flags, 1u | 8u) << "a real user with a missed-call alert";
        EXPECT_EQ(info.groupKind, 1u);
        EXPECT_EQ(text(info.name), "Bob B");
        EXPECT_EQ(text(info.callNumber), "+15550199");
        EXPECT_EQ(text(info.displayNumber), "+15550199") << "no local form: the international one";
        EXPECT_EQ(text(info.localNumber), "+15550100");
        const tkd_zaz_PHGroupEntryInfo missed = tkd_zaz_ph_groupEntryInfo(g, 0);
        const tkd_zaz_PHGroupEntryInfo out = tkd_zaz_ph_groupEntryInfo(g, 1);
        EXPECT_EQ(missed.kind, 3u) << "incoming in state 2";
        EXPECT_EQ(out.kind, 2u);
        EXPECT_EQ(missed.duration, 42u);
        EXPECT_EQ(missed.time, 1700000100u);
        EXPECT_EQ(missed.cost, -250);
        const tkd_zaz_PHGroupEntryInfo past = tkd_zaz_ph_groupEntryInfo(g, 2);
        const tkd_zaz_PHGroupEntryInfo zero{};
        EXPECT_EQ(std::memcmp(&past, &zero, sizeof zero), 0);
        tkd_zaz_ph_clearAlert(history(s), g);
        tkd_zaz_ph_clearAlert(history(s), nullptr); // not held: logged
    });
    ASSERT_TRUE(s.until([&] { return g_seen.count("alert-") == 1; }));
    s.w.ui.run([&] {
        EXPECT_EQ(tkd_zaz_ph_isHavePendingClearAlert(history(s)), 0);
        EXPECT_EQ(tkd_zaz_ph_itemInfo(tkd_zaz_ph_group(history(s), 0)).flags, 1u);
    });
    // A second missed call raises the alert again, once.
    chat->callHistory().addCall(alice.id, call(bob.id, 1, 3, DevService::Chat::CallHistory::kAlertFlag), true);
    ASSERT_TRUE(s.until([&] { return g_seen.count("alert+") == 2; }));
    s.w.settle();
    EXPECT_EQ(g_seen.count("alert+"), 2u);
    EXPECT_EQ(g_seen.count("alert-"), 1u);
}

TEST_F(UxNumbers, TheClientAdapterBuildsTheNumberAdaptersAndAnAnsweredLookupReachesItsLink)
{
    LookupResult r;
    r.userId = bob.id;
    r.callPrice = 900;
    chat->numbers().putLookup("15550124", r);
    chat->numbers().put(alice.id, number("+15550003", 2, 1), false);
    ClientTest::DevChatSession<QueueUxClient> s;
    s.w.ui.run([&] {
        s.client = std::make_unique<QueueUxClient>(s.w.io.loop, s.w.ui, s.w.clock, 3);
        tkd_zaz_ClientLink link{};
        link.context = 21;
        link.callbacks.onClientReady = &onClientReady;
        link.callbacks.onNLEntryUpdate = &onNLEntryUpdate;
        s.client->setLink(link);
        s.client->init(alice.id);
        s.client->connect(chatLogin(url, alice.login, alice.token), true);
    });
    ASSERT_TRUE(s.until([&] { return g_seen.count("ready 21") >= 1; }));
    auto* manager = tkd_zaz_cli_pnm(TKD::handleOf<tkd_zaz_cli>(s.client.get()));
    ASSERT_NE(dynamic_cast<ZAZ::UxPNM*>(TKD::objectOrNull<ZAZ::UI::APhoneNumberManager>(manager)), nullptr);
    s.w.ui.run([&] {
        const tkd_zaz_PNMLink link{&onFailed, &onCompleted, &onChanged};
        tkd_zaz_pnm_setLink(manager, &link);
        tkd_zaz_pnm_tryUpdate(manager, 1);
        // The export creates the entry and starts its lookup; until the answer it reads unanswered.
        tkd_string* number = UxTest::nativeText("+15550124");
        const tkd_zaz_NLCEntry first = tkd_zaz_cli_getNLCEntry(TKD::handleOf<tkd_zaz_cli>(s.client.get()), number);
        EXPECT_EQ(first.result, 0u);
        EXPECT_EQ(first.callPrice, -1);
        EXPECT_EQ(first.answered, 0u);
        EXPECT_EQ(text(first.number), "+15550124");
        tkd_destroyStdString(number);
    });
    ASSERT_TRUE(s.until([&] { return g_seen.count("completed 1") == 1; }));
    const std::string entry = "entry 21 +15550124 " + std::to_string(bob.id) + " 900 1";
    ASSERT_TRUE(s.until([&] { return g_seen.count(entry) == 1; }));
    EXPECT_FALSE(g_seen.outsideDrain());
    s.w.ui.run([&] {
        EXPECT_EQ(text(tkd_zaz_pnm_number(manager, 0).international), "+15550003");
        tkd_string* number = UxTest::nativeText("+15550124");
        const tkd_zaz_NLCEntry answered = tkd_zaz_cli_getNLCEntry(TKD::handleOf<tkd_zaz_cli>(s.client.get()), number);
        EXPECT_EQ(answered.result, bob.id);
        EXPECT_EQ(answered.callPrice, 900);
        EXPECT_EQ(answered.answered, 1u);
        tkd_destroyStdString(number);
    });
}

TEST(UxNumbersExports, NullHandlesAnswerEmptyValues)
{
    EXPECT_EQ(tkd_zaz_pnm_size(nullptr), 0u);
    EXPECT_EQ(tkd_zaz_pnm_number(nullptr, 0).id, 0u);
    EXPECT_EQ(tkd_zaz_ph_size(nullptr), 0u);
    EXPECT_EQ(tkd_zaz_ph_group(nullptr, 0), nullptr);
    EXPECT_EQ(tkd_zaz_ph_itemInfo(nullptr).peerId, 0u);
    EXPECT_EQ(tkd_zaz_ph_isInAddressBook(nullptr, 1), 0);
}

} // namespace
