/*
 * Checks a conference's node list and the session's node cache without a server: the fixture sets
 * the client's identity itself and feeds in node descriptions. Announcing a node finds or adds its
 * list entry and applies the description to the node. A node that no list uses moves to the path
 * finder's unused cache. The list is built on the session, so it is created after the session and
 * taken down before it.
 */
#include "DP/Net/CnfNodeList.h"

#include "DP/Net/Node.h"
#include "DP/Net/PathFinder.h"
#include "DP/Net/SessionImpl.h"

#include "ASIO/EventLoop.h"
#include "DP/Packets/ControlPackets.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kMe = 100;
constexpr uint32_t kNet = 7;

struct Announce {
    uint32_t id;
    uint32_t priority;
    bool proxy = false;
    uint32_t net = kNet;
};

class NodeListTest : public ::testing::Test {
protected:
    void SetUp() override { make({}); }
    void TearDown() override { drop(); }

    void make(const DP::Net::Session::Options& options)
    {
        session = new DP::Net::SessionImpl(nullptr, "dp://h:1/", loop, options);
        session->client().setIdentity(kMe, 0x1234, kNet);
        list = std::make_unique<DP::Net::CnfNodeList>(*session);
    }
    void drop()
    {
        // The list refers to the session, so it goes before the release. Pumping until no session
        // lives keeps the old one from overlapping the next that make builds.
        list->clear();
        list.reset();
        session->release(true);
        EXPECT_TRUE(TestSupport::pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
    }
    // The server describes a node of the conference.
    RefObj::Ptr<DP::Net::Node> announce(const Announce& a)
    {
        // add goes in as a request to create the entry and comes back false when the entry was
        // already there; the priority counts only for a new entry.
        bool add = true;
        DP::Net::CnfNode rec = list->find(a.id, add, a.priority);
        DP::Packets::NodeInfo info(a.id, 1);
        info.addCStr(1, std::to_string(a.id) + ":host");
        info.addUInt32(2, a.proxy ? DP::BaseNode::kSystemProxy : 0);
        info.addUInt32(4, a.net);
        info.addUInt32(6, 0x7F000001);
        info.addUInt16(7, 5040);
        rec.node->applyInfo(info);
        return rec.node;
    }

    ASIO::EventLoop loop{false};
    DP::Net::SessionImpl* session = nullptr;
    std::unique_ptr<DP::Net::CnfNodeList> list;
};

TEST_F(NodeListTest, BestSeedNode)
{
    struct Case {
        const char* name;
        std::vector<Announce> nodes;
        uint32_t excluded;
        uint32_t want;
    };
    // Excluding 0 rules out no node here, and an answer of 0 means no candidate is left. In the
    // first case the priorities are 3, 1 and 2, so node 6 wins.
    const std::vector<Case> cases = {
        {"lowest priority value", {{5, 3}, {6, 1}, {7, 2}}, 0, 6},
        {"a tie answers the lower id", {{9, 1}, {4, 1}}, 0, 4},
        {"the proxy never counts", {{2, 0, true}, {3, 5}}, 0, 3},
        {"the excluded node never counts", {{3, 0}, {8, 4}}, 3, 8},
        {"only the proxy and the excluded node", {{2, 0, true}, {3, 1}}, 3, 0},
    };
    for (const auto& c : cases) {
        for (const auto& a : c.nodes) announce(a);
        EXPECT_EQ(list->bestSeedNode(c.excluded), c.want) << c.name;
        // The cases share one session, so the list is emptied between them. Node 3 comes back in
        // later cases with another priority, which belongs to the entry and not to the node.
        list->clear();
    }
}

TEST_F(NodeListTest, TheLocalNodeIsPreferredWhenItRanksFirst)
{
    announce({kMe, 1});
    announce({5, 2});
    EXPECT_TRUE(list->isPreferredSeedNode(9));
    announce({4, 0});
    // Node 4 with priority 0 now ranks before the local node with 1; excluding node 4 puts the
    // local node first again.
    EXPECT_FALSE(list->isPreferredSeedNode(9));
    EXPECT_TRUE(list->isPreferredSeedNode(4));
}

TEST_F(NodeListTest, FindingAPresentNodeKeepsItsPriority)
{
    announce({5, 3});
    bool add = true;
    DP::Net::CnfNode rec = list->find(5, add, 9);
    EXPECT_FALSE(add);
    EXPECT_EQ(rec.seedPriority, 3u);
    add = false;
    EXPECT_FALSE(list->find(6, add).node);
    EXPECT_EQ(list->size(), 1u);
}

TEST_F(NodeListTest, ADeclineOfARemovedNodeChangesNothing)
{
    announce({5, 3});
    list->setDecline4(5, 2, 500);
    bool add = false;
    EXPECT_EQ(list->find(5, add).declineReason, 2u);
    DP::Net::CnfNode gone = list->remove(5);
    ASSERT_TRUE(gone.node);
    // The removed record still carries the list's use of the node, and the caller has to give it
    // back.
    gone.node->decUse();
    list->setDecline4(5, 3, 900);
    EXPECT_FALSE(list->find(5, add).node);
}

TEST_F(NodeListTest, TheSystemProxyIsFoundUnlessExcluded)
{
    announce({5, 3});
    announce({2, 0, true});
    ASSERT_TRUE(list->findSysProxy(0));
    EXPECT_EQ(list->findSysProxy(0)->nodeId(), 2u);
    EXPECT_FALSE(list->findSysProxy(2));
}

TEST_F(NodeListTest, ANodeNoConferenceHoldsWaitsInTheCacheAndComesBackAsTheSameObject)
{
    // This pointer does not count as a use, so clearing the list is enough to send the node to the
    // cache.
    RefObj::Ptr<DP::Net::Node> n = announce({5, 3});
    list->clear();
    DP::Net::PathFinder& pf = session->pathFinder();
    EXPECT_TRUE(pf.getUsedNodes().empty());
    ASSERT_EQ(pf.getUnusedNodes().size(), 1u);
    EXPECT_EQ(pf.getNode(5, false), n);
    EXPECT_EQ(pf.getUnusedNodes().size(), 1u); // a look-up changes nothing
    EXPECT_EQ(announce({5, 1}), n);
    EXPECT_EQ(pf.getUsedNodes().size(), 1u);
    EXPECT_TRUE(pf.getUnusedNodes().empty());
}

TEST_F(NodeListTest, TheCacheDropsItsOldestNodeBeyond256)
{
    DP::Net::PathFinder& pf = session->pathFinder();
    for (uint32_t id = 1; id <= DP::Net::PathFinder::kMaxUnused + 1; ++id) {
        // getNode with true counts a use, and giving it back at once puts the node in the cache.
        // One id more than the cache holds is added, so id 1, the first one in, is pushed out.
        pf.getNode(id, true)->decUse();
    }
    const auto unused = pf.getUnusedNodes();
    ASSERT_EQ(unused.size(), DP::Net::PathFinder::kMaxUnused);
    EXPECT_EQ(unused.front()->nodeId(), DP::Net::PathFinder::kMaxUnused + 1); // newest first
    EXPECT_EQ(unused.back()->nodeId(), 2u);
    EXPECT_FALSE(pf.getNode(1, false));
}

TEST_F(NodeListTest, WhichNodesMayBeDialled)
{
    struct Case {
        const char* name;
        bool allowSameNet;
        Announce node;
        bool want;
    };
    const std::vector<Case> cases = {
        {"ordinary node of my network", true, {5, 1}, true},
        {"ordinary node of another network", true, {5, 1, false, kNet + 1}, false},
        {"system proxy of another network", true, {2, 0, true, kNet + 1}, true},
        {"ordinary node with P2P off", false, {5, 1}, false},
        {"system proxy with P2P off", false, {2, 0, true}, true},
        {"myself", true, {kMe, 1}, false},
    };
    for (const auto& c : cases) {
        // Options are passed in when a session is built, so each case replaces the session;
        // TearDown drops the last one.
        drop();
        DP::Net::Session::Options o;
        o.allowSameNetP2P = c.allowSameNet;
        make(o);
        EXPECT_EQ(announce(c.node)->canConnect(), c.want) << c.name;
    }
}

TEST_F(NodeListTest, BadSeederStatisticsOnANodeInUse)
{
    RefObj::Ptr<DP::Net::Node> n = announce({5, 1});
    // The balance starts at 0, so 1200 bad gives -1200 and 100 good brings it to -1100. For the
    // system proxy below, the same 100 gives 1000.
    EXPECT_EQ(n->onBadStat(1200), -1200);
    n->onGoodStat(100);
    EXPECT_EQ(n->standing().balance, -1100);
    RefObj::Ptr<DP::Net::Node> proxy = announce({2, 0, true});
    proxy->onGoodStat(100);
    EXPECT_EQ(proxy->standing().balance, 1000);
}

} // namespace
