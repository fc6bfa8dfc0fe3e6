// The call history of a client against the local service over TLS, on the virtual clock: the
// first page and the new groups' pages, the synchronisation after a reconnect that holds paging
// back, alerts cleared by the answer and by the service's event, and a failed page that waits for the
// next connection.
#include "ServiceSupport/DevServiceFixture.h"
#include "ZAZ/UI/Calls/ACallHistory.h"
#include "ZAZ/UI/Calls/ACallHistoryGroup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ClientTest;
using DevService::Chat::CallHistory;
using DevService::Chat::CallRecord;

namespace {

// Each test seeds calls for alice on the service, connects a client and compares what both sides
// hold. HistoryClient creates a HistoryPersona, whose history is a RecordingHistory that notes
// each finished page in loads. Session finds that history through the client's main persona, while
// the fixture reads the service's record of received packets as pairs of command and count. Tests
// wait with until for a state to be reached, and change the history inside w.ui.run, on the UI
// thread that owns loads.
class RecordingHistory : public ZAZ::UI::ACallHistory {
public:
    using ACallHistory::ACallHistory;
    std::vector<std::string> loads; // UI thread

protected:
    void onLoadCompleted(uint32_t count, uint64_t) override { loads.push_back("page " + std::to_string(count)); }
};

// Creates the history and asks for the first 40 calls, as the program's persona does.
class HistoryPersona : public TestPersona {
public:
    using TestPersona::TestPersona;
    // The load starts as soon as the history exists, so a session has its page of 40 under way
    // without the test asking; connect() relies on this when it waits for loads to fill.
    ZAZ::UI::ACallHistory* createCallHistory() override
    {
        auto* h = new RecordingHistory(m_netClient.get(), 0);
        h->load(40);
        return h;
    }
};

class HistoryClient : public RecordingClient {
public:
    using RecordingClient::RecordingClient;
    ZAZ::UI::APersona* createPersona(uint64_t uid) override { return new HistoryPersona(netClient(), uid); }
};

struct Session : DevChatSession<HistoryClient> {
    // Null until the client has a main persona, so waits test it first. The static_cast is
    // unchecked and holds because HistoryClient creates only HistoryPersona, and that creates only
    // RecordingHistory.
    RecordingHistory* history() const
    {
        auto* p = client->mainPersona();
        return p ? static_cast<RecordingHistory*>(p->callHistory()) : nullptr;
    }
    // Dereferences history() without a test: call it after connect(), or behind a check of
    // history() in the same condition.
    ZAZ::UI::ACallHistoryGroup* group(uint64_t peer) const { return history()->findGroup({peer, false}); }
};

struct Sent {
    uint16_t command, count;
};

class CallHistoryDevService : public DevServiceTest {
protected:
    // Any flag also moves the status from 0 to 2, so a call made with kAlertFlag differs from a
    // plain one in both fields.
    CallRecord call(uint64_t peer, uint32_t flags = 0)
    {
        CallRecord r;
        r.peerId = peer;
        r.direction = 1;
        r.status = flags ? 2 : 0;
        r.flags = flags;
        return r;
    }
    // Call messages received so far: command and count.
    std::vector<Sent> sent()
    {
        std::vector<Sent> out;
        for (const auto& p : chat->received()) {
            // The count is the two bytes at offset 22, so 24 bytes is the shortest packet both
            // copies below can read.
            if (p.type != 39 || p.bytes.size() < 24) continue;
            uint16_t command = 0, count = 0;
            std::memcpy(&command, p.bytes.data() + 16, 2);
            std::memcpy(&count, p.bytes.data() + 22, 2);
            out.push_back({command, count});
        }
        return out;
    }
    // Counts over everything received since the last clearReceived(), so a test that doesn't clear
    // must include earlier messages in its expected number.
    size_t sentCount(uint16_t command, uint16_t count)
    {
        size_t n = 0;
        for (const Sent& s : sent()) n += s.command == command && s.count == count ? 1 : 0;
        return n;
    }
    // Returns void because the ASSERT macros need that in a helper.
    void connect(Session& s)
    {
        startAlice(s);
        ASSERT_TRUE(s.until([&] { return s.history() && !s.history()->loads.empty(); })) << "the first page";
    }
};

} // namespace

TEST_F(CallHistoryDevService, TheFirstPageAsksFortyAndEachNewGroupTwenty)
{
    // Three calls but two peers: the page reports 3, while the history ends with two groups, bob's
    // holding two calls.
    for (uint64_t peer : {bob.id, carol.id, bob.id}) chat->callHistory().addCall(alice.id, call(peer), false);
    Session s;
    connect(s);
    ASSERT_TRUE(s.until([&] { return s.group(bob.id) && s.group(bob.id)->size() == 2 && s.group(carol.id); }));
    EXPECT_EQ(sentCount(CallHistory::Page, 40), 1u);
    ASSERT_TRUE(s.until([&] { return sentCount(CallHistory::GroupPage, 20) == 2; })) << "one first page per new group";
    s.w.ui.run([&] {
        EXPECT_EQ(s.history()->loads, std::vector<std::string>{"page 3"});
        // Three calls came for a request of 40, and fewer than asked marks the end of the history.
        EXPECT_TRUE(s.history()->allLoaded()) << "a short page";
        EXPECT_EQ(s.history()->size(), 2u);
    });
}

TEST_F(CallHistoryDevService, AReconnectSyncsAndItsGroupSyncsHoldPagingBack)
{
    chat->callHistory().addCall(alice.id, call(bob.id), false);
    Session s;
    connect(s);
    ASSERT_TRUE(s.until([&] { return s.group(bob.id) != nullptr; }));
    // Everything is loaded before the drop, yet the load(5) made below must still reach the
    // service.
    s.w.ui.run([&] { EXPECT_TRUE(s.history()->allLoaded()); });
    chat->dropAll();
    // The load has to be made after the history has left the ready state; on the old connection it
    // would go out at once and there would be no held page to observe.
    ASSERT_TRUE(s.until([&] { return !s.history()->isReady(); }));
    chat->callHistory().addCall(alice.id, call(bob.id), false); // made while the client was away
    // Drops the first connection's messages, so that order[0] below is the first call message of
    // the new one.
    chat->clearReceived();
    s.w.ui.run([&] {
        s.history()->loads.clear();
        s.history()->load(5);
    });
    ASSERT_TRUE(s.until([&] { return readyCount(*s.client) >= 2 && s.group(bob.id)->size() == 2; }));
    ASSERT_TRUE(s.until([&] { return !s.history()->syncDue(); }));
    // The held page goes out after the synchronisations: wait until the service has it.
    ASSERT_TRUE(s.until([&] {
        for (const auto& o : sent())
            if (o.command == CallHistory::Page && o.count == 5) return true;
        return false;
    }));
    const auto order = sent();
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0].command, CallHistory::Page);
    EXPECT_EQ(order[0].count, 0u) << "the synchronisation comes first";
    // The list's size stands for "not found". With Page 0, GroupPage 0, Page 5 received, groupSync
    // becomes 1 and page 2.
    size_t groupSync = order.size(), page = order.size();
    for (size_t i = 0; i < order.size(); ++i) {
        // A count of 0 marks a synchronisation in both commands; a page request carries the number
        // of calls wanted.
        const bool isGroupSync = order[i].command == CallHistory::GroupPage && order[i].count == 0;
        if (isGroupSync && groupSync == order.size()) groupSync = i;
        if (order[i].command == CallHistory::Page && order[i].count == 5) page = i;
    }
    EXPECT_LT(groupSync, order.size()) << "the changed group synchronises";
    EXPECT_LT(page, order.size());
    EXPECT_GT(page, groupSync) << "the page waits for the group's synchronisation";
}

TEST_F(CallHistoryDevService, AlertsAreClearedByTheAnswerAndByTheServicesEvent)
{
    chat->callHistory().addCall(alice.id, call(bob.id, CallHistory::kAlertFlag), false);
    chat->callHistory().addCall(alice.id, call(carol.id, CallHistory::kAlertFlag), false);
    // Two clients of the same user: s clears bob's alert itself, other clears carol's, and s must
    // learn of the second one from the service.
    Session s, other;
    connect(s);
    startReconnecting(other, url, alice);
    ASSERT_TRUE(s.until([&] { return s.group(bob.id) && s.group(carol.id); }));
    ASSERT_TRUE(other.until([&] { return other.history() && other.group(carol.id); }));
    s.w.ui.run([&] {
        EXPECT_TRUE(s.group(bob.id)->hasAlert());
        s.history()->clearAlert(s.group(bob.id));
    });
    // The alert and the pending mark are both awaited, so the test goes on only when the request
    // is finished too.
    ASSERT_TRUE(s.until([&] { return !s.group(bob.id)->hasAlert() && !s.history()->isHavePendingClearAlert(); }));

    other.w.ui.run([&] { other.history()->clearAlert(other.group(carol.id)); });
    ASSERT_TRUE(other.until([&] { return !other.group(carol.id)->hasAlert(); }));
    ASSERT_TRUE(s.until([&] { return !s.group(carol.id)->hasAlert(); })) << "event 105 reaches the other client";
    // Both calls are cleared by now, so the first one must have lost its flag on the service as
    // well, not just in the clients.
    EXPECT_EQ(chat->callHistory().calls(alice.id).at(0).flags & CallHistory::kAlertFlag, 0u);
}

TEST_F(CallHistoryDevService, AFailedPageStaysPendingUntilTheNextConnection)
{
    for (int i = 0; i < 3; ++i) chat->callHistory().addCall(alice.id, call(bob.id), false);
    chat->callHistory().knobs().split(CallHistory::Page, 1);
    Session s;
    connect(s);
    ASSERT_TRUE(s.until([&] { return s.group(bob.id) && s.group(bob.id)->size() == 3; }));
    for (int i = 0; i < 45; ++i) chat->callHistory().addCall(alice.id, call(carol.id), false);
    // Set before load(10) so that this request meets the refusal; the repeat after the reconnect
    // is answered, as the last wait shows.
    chat->callHistory().knobs().refuse(CallHistory::Page, 1, 500, "busy");
    s.w.ui.run([&] {
        s.history()->loads.clear();
        s.history()->load(10);
    });
    ASSERT_TRUE(s.until([&] { return sentCount(CallHistory::Page, 10) == 1; }));
    // The refusal is only logged: a second load is refused while the first stays pending.
    s.w.ui.run([&] { s.history()->load(7); });
    chat->dropAll();
    ASSERT_TRUE(s.until([&] { return !s.history()->isReady(); }));
    s.w.ui.run([&] {
        EXPECT_TRUE(s.history()->loads.empty()) << "no page end is reported";
        // Still 10, not 7 or 17: the second load neither replaced the pending one nor added to it.
        EXPECT_EQ(s.history()->pendingLoad(), 10u);
    });
    EXPECT_EQ(sentCount(CallHistory::Page, 7), 0u) << "already have pending load";
    // The record isn't cleared in this test, so 2 means the refused request and its repeat.
    ASSERT_TRUE(s.until([&] { return sentCount(CallHistory::Page, 10) == 2; })) << "sent again after the reconnect";
    ASSERT_TRUE(s.until([&] { return s.history()->loads.size() == 1; }));
}
