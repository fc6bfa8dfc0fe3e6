// The call history's requests on a client that is not connected: the session refuses each one on
// the loop, and the refusal ends the load on the history's UI side instead of leaving it pending.
#include "ClientSupport/ClientHarness.h"
#include "ZAZ/UI/Calls/ACallHistory.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace ClientTest;
using namespace ZAZ::UI;

namespace {

class CountingHistory : public ACallHistory {
public:
    using ACallHistory::ACallHistory;
    std::atomic<int> pages{0};
    std::atomic<int> groups{0};

protected:
    void onLoadCompleted(uint32_t, uint64_t) override { pages.fetch_add(1); }
    void onGroupLoadCompleted(ACallHistoryGroup*, uint32_t, uint64_t) override { groups.fetch_add(1); }
};

class CallHistoryOnAClient : public ClientFixture {};

} // namespace

TEST_F(CallHistoryOnAClient, RefusedLoadsEndWithNothingLoaded)
{
    ACallHistory::Ptr history;
    CountingHistory* counting = nullptr;
    w.ui.run([&] {
        counting = new CountingHistory(nc);
        history = ACallHistory::Ptr::adopt(counting);
        history->setOnline(0);
        history->load(40);
        CallPeerInfo call;
        call.peerId = call.peerUserId = 7;
        call.ts = 3;
        history->applyRecord(call, false); // a new group asks for its first page
    });
    w.settle();
    EXPECT_EQ(counting->pages.load(), 1);
    EXPECT_EQ(counting->groups.load(), 1);
    w.ui.run([&] {
        EXPECT_EQ(history->pendingLoad(), 0u);
        EXPECT_FALSE(history->allLoaded());
        EXPECT_EQ(history->findGroup({7, false})->pendingCount(), 0u);
        history = nullptr;
    });
}
