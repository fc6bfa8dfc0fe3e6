/*
 * Checks how outgoing peer links are limited: a request either takes a pending place and is
 * dialled, or waits in a queue until a place is freed. The dial step is overridden to record the
 * node id, so no connection is opened and the addresses and ports are arbitrary.
 */
#include "DP/Net/P2PConManager.h"

#include "DP/Net/SessionImpl.h"

#include "ASIO/EventLoop.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Records what would be dialled; nodes in `gone` no longer want a link.
class RecordingConManager : public DP::Net::P2PConManager {
public:
    using DP::Net::P2PConManager::P2PConManager;
    std::vector<uint32_t> dialled;
    std::set<uint32_t> gone;

protected:
    // Answering false means the node is no longer wanted: its request takes no pending place and
    // the manager goes on to the next in the queue.
    bool dial(const CR& r) override
    {
        if (gone.count(r.nodeId)) return false;
        dialled.push_back(r.nodeId);
        return true;
    }
};

class P2PConManagerTest : public ::testing::Test {
protected:
    void SetUp() override { session = new DP::Net::SessionImpl(nullptr, "dp://h:1/", loop); }
    void TearDown() override
    {
        session->release(true);
        EXPECT_TRUE(TestSupport::pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
    }
    // Fills every pending place with nodes 1..15.
    void fill(RecordingConManager& m)
    {
        for (uint32_t id = 1; id <= DP::Net::P2PConManager::kMaxPending; ++id) m.tryConnectTo(id, 0, 1, 5040, false);
    }

    ASIO::EventLoop loop{false};
    DP::Net::SessionImpl* session = nullptr;
};

TEST_F(P2PConManagerTest, TheSixteenthRequestWaitsButTheSystemProxyNever)
{
    // The manager refers to the session; as a local it is destroyed before TearDown releases the
    // session.
    RecordingConManager m(*session);
    fill(m);
    m.tryConnectTo(16, 0, 1, 5040, false);
    EXPECT_EQ(m.pendingCount(), 15u);
    EXPECT_EQ(m.queuedCount(), 1u);
    // The last argument marks the system proxy, which is dialled past the limit: 15 pending become
    // 16.
    m.tryConnectTo(99, 0, 1, 5040, true);
    EXPECT_EQ(m.pendingCount(), 16u);
    EXPECT_EQ(m.dialled.back(), 99u);
}

TEST_F(P2PConManagerTest, AskingAgainChangesNothing)
{
    RecordingConManager m(*session);
    fill(m);
    m.tryConnectTo(16, 0, 0x0A000001, 5040, false);
    // Node 16 is queued and node 3 is pending. Neither repeat dials, and the queued request keeps
    // its first address and port.
    m.tryConnectTo(16, 0, 0x0A000002, 6000, false);
    m.tryConnectTo(3, 0, 0x0A000002, 6000, false);
    EXPECT_EQ(m.dialled.size(), 15u);
    ASSERT_NE(m.queued(16), nullptr);
    EXPECT_EQ(m.queued(16)->address, 0x0A000001u);
    EXPECT_EQ(m.queued(16)->port, 5040u);
}

TEST_F(P2PConManagerTest, OnlyAnOutgoingLinkEndsItsPendingRequest)
{
    RecordingConManager m(*session);
    fill(m);
    m.tryConnectTo(16, 0, 1, 5040, false);
    m.finishPending(4, false); // an accepted link of node 4
    EXPECT_TRUE(m.isPending(4));
    EXPECT_EQ(m.queuedCount(), 1u);
    // Ending node 4's request frees a place, and the same call dials the waiting node 16.
    m.finishPending(4, true);
    EXPECT_FALSE(m.isPending(4));
    EXPECT_TRUE(m.isPending(16));
    EXPECT_EQ(m.queuedCount(), 0u);
}

TEST_F(P2PConManagerTest, TheQueueIsFirstInFirstOutAndSkipsNodesThatLeft)
{
    RecordingConManager m(*session);
    fill(m);
    for (uint32_t id : {20u, 21u, 22u}) m.tryConnectTo(id, 0, 1, 5040, false);
    m.gone.insert(20);
    // Forgets the 15 ids recorded by fill, so that dialled shows only what leaves the queue.
    m.dialled.clear();
    m.finishPending(1, true);
    // 20 left: its request is dropped and 21 takes the place in the same pass.
    EXPECT_EQ(m.dialled, std::vector<uint32_t>{21});
    EXPECT_EQ(m.queuedCount(), 1u);
    m.finishPending(2, true);
    EXPECT_EQ(m.dialled, (std::vector<uint32_t>{21, 22}));
    m.clear();
    EXPECT_EQ(m.pendingCount() + m.queuedCount(), 0u);
}

} // namespace
