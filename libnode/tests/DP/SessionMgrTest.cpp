/*
 * Checks how SessionMgr hands out, parks and drops sessions, and how a session treats its listener
 * when it is started, stopped or released, also from inside a callback. release(false) parks a
 * session so that getSession() can return it again for the same address, while release(true) ends
 * it. Parking and deletion are finished by the event loop, so the tests pump it before they look
 * at the counts.
 */
#include "DP/Net/SessionMgr.h"

#include "DP/Net/SessionImpl.h"
#include "DPTest/RecordingListener.h"

#include "ASIO/EventLoop.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DPTest::RecordingListener;
using TestSupport::pumpUntil;

class SessionMgrTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Parked sessions belong to the manager's free list and would keep the live count above 0.
        // That count covers the sessions of the whole process, so one left behind would also upset
        // the tests that follow.
        mgr.doClearFreeList();
        EXPECT_TRUE(pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
    }

    // Drops a session that is not parked and waits for its deletion.
    void destroy(DP::Net::SessionImpl* s) { s->release(true); }

    // Declared before `mgr` so that it is destroyed after it; the sessions work on this loop.
    ASIO::EventLoop loop{false};
    DP::Net::SessionMgr mgr;
};

// Records what a session asks of its network manager.
class RecordingNetwork : public DP::Net::NetworkManager {
public:
    uint32_t getLocalIp(ASIO::IOStream*) override { return 0; }
    std::shared_ptr<ASIO::IOStream> createConnection(const std::string& host, uint32_t port, const std::string& fp,
                                                     const std::string& second, uint32_t options, Kind kind,
                                                     ASIO::EventLoop&, Protocols::IProtocol*) override
    {
        // Puts the arguments on one line in a fixed order. An empty string leaves its separators,
        // so two empty ones show up as three blanks in a row.
        asked.push_back(host + ":" + std::to_string(port) + " " + fp + " " + second + " " + std::to_string(options) +
                        " " + std::to_string(kind));
        return nullptr;
    }
    std::vector<std::string> asked;
};

TEST_F(SessionMgrTest, AConnectionToAnAddressAsksTheNetworkForItsDottedText)
{
    RecordingNetwork network;
    DP::Net::SessionImpl* s = mgr.getSession("dp://h:1/", loop, &network);
    // The highest byte of the address comes first in the text: 0x0A000102 becomes 10.0.1.2.
    s->openConnection(0x0A000102u, 5041, "fp", "two", 10, DP::Net::NetworkManager::Peer, nullptr);
    s->openConnection(0xC0A8FF07u, 5040, "", "", 10, DP::Net::NetworkManager::SystemProxy, nullptr);
    EXPECT_EQ(network.asked, (std::vector<std::string>{"10.0.1.2:5041 fp two 10 3", "192.168.255.7:5040   10 2"}));
    destroy(s);
}

TEST_F(SessionMgrTest, AParkedSessionIsHandedOutAgainAndTheLaterOfTwoIsKept)
{
    DP::Net::SessionImpl* a = mgr.getSession("dp://h:1/", loop, nullptr);
    DP::Net::SessionImpl* b = mgr.getSession("dp://h:1/", loop, nullptr);
    ASSERT_NE(a, b);
    a->release(false);
    // Waits until `a` is parked before releasing `b`, so it is certain which of the two is the
    // earlier.
    ASSERT_TRUE(pumpUntil(loop, [&] { return mgr.parkedCount() == 1; }));
    b->release(false);
    // The earlier parked one is dropped and deleted on the loop.
    ASSERT_TRUE(pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 1; }));
    EXPECT_EQ(mgr.parkedCount(), 1u);
    EXPECT_EQ(mgr.getSession("dp://h:1/", loop, nullptr), b);
    EXPECT_EQ(mgr.parkedCount(), 0u);
    DP::Net::SessionImpl* other = mgr.getSession("dp://h:2/", loop, nullptr);
    EXPECT_NE(other, b);
    destroy(b);
    destroy(other);
}

TEST_F(SessionMgrTest, StartTwiceKeepsTheFirstListenerAndStopTwiceAnswersNotPossible)
{
    RecordingListener first, second;
    DP::Net::SessionImpl* s = mgr.getSession("dp://h:1/", loop, nullptr);
    EXPECT_EQ(s->start(&first), DP::Net::Session::Done);
    EXPECT_EQ(s->start(&second), DP::Net::Session::Already);
    // The event reaches only the first listener. The one sent after stop() reaches neither, which
    // is why no "cnfJoined 4" is expected.
    s->events().onCnfJoined(3);
    EXPECT_EQ(s->stop(), DP::Net::Session::Done);
    EXPECT_EQ(s->stop(), DP::Net::Session::NotPossible);
    s->events().onCnfJoined(4);
    EXPECT_EQ(first.events(), (std::vector<std::string>{"cnfJoined 3", "destroyed"}));
    EXPECT_TRUE(second.events().empty());
    destroy(s);
}

TEST_F(SessionMgrTest, StopFromInsideADeliveryReturnsAndTheNoticeFollowsOnTheLoop)
{
    RecordingListener l;
    DP::Net::SessionImpl* s = mgr.getSession("dp://h:1/", loop, nullptr);
    uint8_t stopped = 0xFF;
    l.hook = [&](const std::string& what) {
        // The hook runs within the delivery that stop() would have to wait for, so stop() must
        // return at once. The "destroyed" notice then comes from a later turn of the loop.
        if (what == "cnfJoined") stopped = s->stop();
    };
    ASSERT_EQ(s->start(&l), DP::Net::Session::Done);
    loop.post([s] { s->events().onCnfJoined(9); });
    ASSERT_TRUE(pumpUntil(loop, [&] { return l.destroyed() == 1; }));
    EXPECT_EQ(stopped, DP::Net::Session::Done);
    EXPECT_FALSE(s->isStarted());
    EXPECT_EQ(l.events(), (std::vector<std::string>{"cnfJoined 9", "destroyed"}));
    destroy(s);
}

TEST_F(SessionMgrTest, ReleaseFromInsideADeliveryParksTheSessionForReuse)
{
    RecordingListener l, again;
    DP::Net::SessionImpl* s = mgr.getSession("dp://h:1/", loop, nullptr);
    l.hook = [&](const std::string& what) {
        if (what == "strmStoped") s->release(false);
    };
    ASSERT_EQ(s->start(&l), DP::Net::Session::Done);
    loop.post([s] { s->events().onStrmStoped(1, 2); });
    // Waits for both the parking and the old listener's last notice, so that nothing meant for `l`
    // is outstanding when the session is started again with `again`.
    ASSERT_TRUE(pumpUntil(loop, [&] { return mgr.parkedCount() == 1 && l.destroyed() == 1; }));
    ASSERT_EQ(mgr.getSession("dp://h:1/", loop, nullptr), s);
    EXPECT_EQ(s->start(&again), DP::Net::Session::Done);
    s->events().onCnfJoined(5);
    EXPECT_EQ(again.events(), (std::vector<std::string>{"cnfJoined 5"}));
    destroy(s);
    // `again` is a local that the session still points to, so its last notice has to arrive before
    // the test returns.
    ASSERT_TRUE(pumpUntil(loop, [&] { return again.destroyed() == 1; }));
}

TEST_F(SessionMgrTest, ClearingAnEmptyFreeListDoesNothingAndAFullOneDropsEverySession)
{
    mgr.doClearFreeList();
    EXPECT_EQ(mgr.parkedCount(), 0u);
    // The addresses differ, so both sessions stay parked; with the same address only the later one
    // would be kept.
    mgr.getSession("dp://a:1/", loop, nullptr)->release(false);
    mgr.getSession("dp://b:1/", loop, nullptr)->release(false);
    ASSERT_TRUE(pumpUntil(loop, [&] { return mgr.parkedCount() == 2; }));
    mgr.doClearFreeList();
    EXPECT_TRUE(pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
}

} // namespace
