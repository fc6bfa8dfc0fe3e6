// The call history's requests on a client that is not connected: the session refuses each one on
// the loop; the refusal is only logged and the loads stay pending for the next setOnline.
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

TEST_F(CallHistoryOnAClient, RefusedLoadsStayPending)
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
    EXPECT_EQ(counting->pages.load(), 0);
    EXPECT_EQ(counting->groups.load(), 0);
    w.ui.run([&] {
        EXPECT_EQ(history->pendingLoad(), 40u);
        EXPECT_EQ(history->findGroup({7, false})->pendingCount(), 20u);
        history->load(40); // refused: "already have pending load"
        EXPECT_EQ(history->pendingLoad(), 40u);
        history = nullptr;
    });
    w.settle();
}
