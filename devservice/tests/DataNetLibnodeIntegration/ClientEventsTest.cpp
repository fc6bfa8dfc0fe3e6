// A libnode session against devservice's data-network server: the events of a join, the members
// it learns from node info, streams started and stopped, every decline, a kick, a leave and a
// disconnect, in the order raised.
#include "DataNetIntegration/DpPeer.h"
#include "DPTest/Member.h"

#include "ASIO/EventLoop.h"
#include "DP/Net/SessionImpl.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using TestSupport::pumpUntil;

class DataNetLibnodeClient : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (auto* m : {&a, &b, &c}) m->end();
        EXPECT_TRUE(pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
    }
    // Waits until the member's listener got the event line.
    bool saw(DPTest::Member& m, const std::string& line)
    {
        return pumpUntil(loop, [&] {
            const auto e = m.listener.events();
            return std::find(e.begin(), e.end(), line) != e.end();
        });
    }
    // The member's events that start with one of the words, in order.
    static std::vector<std::string> only(DPTest::Member& m, const std::vector<std::string>& words)
    {
        std::vector<std::string> out;
        for (const std::string& e : m.listener.events())
            for (const std::string& w : words)
                if (e.rfind(w + " ", 0) == 0) out.push_back(e);
        return out;
    }
    std::string id(DPTest::Member& m) { return std::to_string(m.session->getMyNodeId()); }

    // The server link is under test: no peer links between the members (the system proxy still).
    static DP::Net::Session::Options serverLinkOnly()
    {
        DP::Net::Session::Options o;
        o.allowSameNetP2P = o.listenP2P = false;
        return o;
    }

    DataNetTest::Fixture f;
    ASIO::EventLoop loop{false};
    DPTest::Member a{loop, "1:a", serverLinkOnly()}, b{loop, "2:b", serverLinkOnly()}, c{loop, "3:c", serverLinkOnly()};
};

TEST_F(DataNetLibnodeClient, AJoinItsMembersAStreamStartedAndStoppedAndALeave)
{
    ASSERT_TRUE(a.joined(f.net->port(), "VOIP_e"));
    ASSERT_TRUE(b.joined(f.net->port(), "VOIP_e"));
    const std::string cnf = std::to_string(a.listener.cnf);
    const std::string proxy = std::to_string(f.net->proxyNode().did);
    ASSERT_TRUE(saw(a, "addNode " + id(b) + " " + cnf));
    ASSERT_EQ(a.session->startStream(a.listener.cnf, DPTest::kTest, "t"), DP::Net::Session::Done);
    ASSERT_TRUE(pumpUntil(loop, [&] { return !b.listener.started.empty(); }));
    const std::string sid = std::to_string(b.listener.started.begin()->first);
    ASSERT_TRUE(saw(a, "strmStarted " + cnf + " " + sid));
    ASSERT_EQ(a.session->stopStream(a.listener.cnf, b.listener.started.begin()->first), DP::Net::Session::Done);
    ASSERT_TRUE(saw(b, "strmStoped " + cnf + " " + sid));
    ASSERT_TRUE(saw(a, "strmStoped " + cnf + " " + sid));
    ASSERT_EQ(a.session->leaveConference(a.listener.cnf), DP::Net::Session::Done);
    ASSERT_TRUE(saw(b, "nodeLeave " + id(a) + " " + cnf));
    ASSERT_TRUE(saw(a, "cnfKicked " + cnf));
    const std::vector<std::string> words{"srv", "cnfJoined", "addNode", "strmStarted", "strmStoped", "cnfKicked"};
    // The server's node info names the system proxy and every member, the joining node included.
    EXPECT_EQ(only(a, words),
              (std::vector<std::string>{"srv 1", "srv 2", "srv 3", "cnfJoined " + cnf, "addNode " + proxy + " " + cnf,
                                        "addNode " + id(a) + " " + cnf, "addNode " + id(b) + " " + cnf,
                                        "strmStarted " + cnf + " " + sid, "strmStoped " + cnf + " " + sid,
                                        "cnfKicked " + cnf}));
    EXPECT_EQ(only(b, words),
              (std::vector<std::string>{"srv 1", "srv 2", "srv 3", "cnfJoined " + cnf, "addNode " + proxy + " " + cnf,
                                        "addNode " + id(a) + " " + cnf, "addNode " + id(b) + " " + cnf,
                                        "strmStarted " + cnf + " " + sid, "strmStoped " + cnf + " " + sid}));
}

TEST_F(DataNetLibnodeClient, EveryDeclineAKickAndADisconnectReachTheListeners)
{
    ASSERT_TRUE(a.joined(f.net->port(), "VOIP_e"));
    ASSERT_TRUE(b.joined(f.net->port(), "VOIP_e"));
    const uint32_t cnfId = a.listener.cnf;
    const std::string cnf = std::to_string(cnfId);
    // A stream start declined with the server's reason.
    f.net->declineStreams("no streams now");
    ASSERT_EQ(a.session->startStream(cnfId, DPTest::kTest, "u"), DP::Net::Session::Done);
    ASSERT_TRUE(saw(a, "strmDeclined " + cnf + " u no streams now"));
    // A kick: the kicked node is told, the others see it leave.
    const std::string bId = id(b);
    f.net->kick(cnfId, b.session->getMyNodeId());
    ASSERT_TRUE(saw(b, "cnfKicked " + cnf));
    ASSERT_TRUE(saw(a, "nodeLeave " + bId + " " + cnf));
    // A join declined with the server's reason.
    f.net->declineJoins("full");
    ASSERT_EQ(b.session->join2Conference("VOIP_e"), DP::Net::Session::Done);
    ASSERT_TRUE(saw(b, "cnfDeclined VOIP_e full"));
    // A hello declined: the server link is lost before any identity.
    f.net->declineHellos("closed");
    ASSERT_EQ(c.session->connectToServer("127.0.0.1", f.net->port(), "3:c", 0), 0);
    ASSERT_TRUE(saw(c, "srv 4"));
    EXPECT_EQ(c.session->getMyNodeId(), 0u);
    // A disconnect says Bye: the others see the node leave.
    const std::string aId = id(a);
    ASSERT_EQ(b.session->join2Conference("VOIP_e"), DP::Net::Session::Done);
    ASSERT_TRUE(pumpUntil(loop, [&] {
        const auto e = b.listener.events();
        return std::count(e.begin(), e.end(), "cnfJoined " + cnf) == 2;
    }));
    ASSERT_EQ(a.session->disconnect(), DP::Net::Session::Done);
    ASSERT_TRUE(saw(b, "nodeLeave " + aId + " " + cnf));
    ASSERT_TRUE(saw(a, "srv 4"));
}

} // namespace
