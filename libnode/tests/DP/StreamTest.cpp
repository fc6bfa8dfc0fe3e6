// Streams over the server link and a peer link on loopback: started, joined and stopped by the
// server's notices, and test data from the host reaching a viewer through its chosen seeder.
#include "DP/Net/Stream.h"

#include "DP/Net/CQorvaneSDM.h"
#include "DP/Net/CTestSDM.h"
#include "DP/Net/CnfManager.h"
#include "DP/Net/PathFinder.h"
#include "DP/Net/LibNodeDbg.h"
#include "Utils/StrSlice.h"
#include "DP/Net/Conference.h"
#include "DP/Net/QVStream.h"
#include "DP/Net/RDataSender.h"
#include "DP/Net/StrmDataImpl.h"
#include "DP/Net/Node.h"
#include "DP/Net/SessionImpl.h"
#include "FakeServer.h"
#include "DPTest/RecordingListener.h"

#include "ASIO/EventLoop.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Packets/StaticPacket.h"
#include "DP/Packets/Types.h"
#include "DP/Subscriber.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace T = DP::Packets::Type;
using DP::Packets::StaticPacket;
using TestSupport::pumpUntil;

constexpr uint32_t kCnf = 11;
// Goes into both the Welcome and the node descriptions, so the members take each other for nodes
// of one network. SeederRank::isCandidate() turns down participants of another one.
constexpr uint32_t kNet = 7;

// One session with its own server end, as node `did`.
struct Member {
    // Starts the session but connects nothing yet. With base port 0 the peer port is not known in
    // advance; tests read it back with client().p2pPort().
    Member(ASIO::EventLoop& loop, uint32_t did, uint32_t key) : loop(loop), did(did), key(key)
    {
        server = std::make_unique<DPTest::FakeServer>(loop.ioContext());
        session = new DP::Net::SessionImpl(nullptr, "dp://127.0.0.1/", loop);
        session->p2pListenAddress = "127.0.0.1";
        session->p2pBasePort = 0;
        session->start(&listener);
    }
    // Looks through the whole record, so an event seen once stays true. A test that waits for a
    // second event of the same text has to count instead.
    bool has(const std::string& e) const
    {
        auto ev = listener.events();
        return std::find(ev.begin(), ev.end(), e) != ev.end();
    }
    // Plays the server's side of the handshake in its order: accept, ready, the client's Hello,
    // then Welcome and CnfJoined. It returns false at the first step that does not happen, and
    // true when the listener has been told of conference 11. `mySeed` is sent here, so a test that
    // wants another value must set it before this call.
    bool joined()
    {
        if (session->connectToServer("127.0.0.1", server->port(), (std::to_string(did) + ":host").c_str(), 0) != 0)
            return false;
        if (!pumpUntil(loop, [&] { return server->accepted; })) return false;
        server->send(StaticPacket::ready());
        if (!pumpUntil(loop, [&] { return server->received(T::Hello); })) return false;
        server->send(new DP::Packets::Welcome(did, key, kNet));
        server->send(new DP::Packets::CnfJoined(kCnf, mySeed, "VOIP_1"));
        return pumpUntil(loop, [&] { return has("cnfJoined 11"); });
    }
    // The server describes another member to this one (port 0: nothing to dial).
    void describe(const Member& other, uint16_t port)
    {
        auto* info = new DP::Packets::NodeInfo(other.did, kCnf);
        info->addCStr(1, std::to_string(other.did) + ":host");
        info->addUInt32(3, other.key);
        info->addUInt32(4, kNet);
        info->addUInt32(6, 0x7F000001);
        info->addUInt16(7, port);
        // A node's id doubles as its seed priority: host 5, viewer 6, third 7. With the default
        // `mySeed` of 1 these are all too high for a participant, so a member can take the host
        // only because it is N0 of the stream. A `mySeed` of 10 opens the way to the viewer as
        // well.
        info->addUInt32(12, other.did);
        server->send(info);
    }
    void end()
    {
        session->release(true);
        session = nullptr;
    }

    ASIO::EventLoop& loop;
    uint32_t did, key;
    // This node's seed priority in the conference: it may take data from nodes of this value or below.
    uint32_t mySeed = 1;
    std::unique_ptr<DPTest::FakeServer> server;
    DP::Net::SessionImpl* session;
    DPTest::RecordingListener listener;
};

class StreamTest : public ::testing::Test {
protected:
    // Releasing only begins the end of a session; the loop they share must run on until the last
    // one is deleted. The members themselves, with the listeners and servers, are destroyed after
    // that.
    void TearDown() override
    {
        host.end();
        viewer.end();
        if (third) third->end();
        EXPECT_TRUE(pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
    }

    // The host in the conference with its own stream 3 "first" and stream 4 "second" of node 22.
    RefObj::Ptr<DP::Net::Conference> hostWithTwoStreams()
    {
        // Failures are returned as null and asserted by the caller, because the ASSERT macros work
        // only in functions that return void.
        if (!host.joined()) return nullptr;
        host.server->send(new DP::Packets::StrmStarted(3, kCnf, 1, host.did, "first"));
        host.server->send(new DP::Packets::StrmStarted(4, kCnf, 1, 22, "second"));
        // Waiting for stream 4 is enough: the two notices travel over one connection in order, so
        // stream 3 is there by then.
        if (!pumpUntil(loop, [&] { return host.has("strmStarted 11 4"); })) return nullptr;
        return host.session->cnfManager().findById(kCnf);
    }

    ASIO::EventLoop loop{false};
    Member host{loop, 5, 0x55};
    Member viewer{loop, 6, 0x66};
    std::unique_ptr<Member> third;
};

TEST_F(StreamTest, AStreamIsStartedJoinedAndStoppedByTheServer)
{
    ASSERT_TRUE(host.joined());
    // The answer says only that the request was accepted. The stream itself appears when the
    // server sends StrmStarted, which the test does below.
    ASSERT_EQ(host.session->startStream(kCnf, 1, "test"), DP::Net::Session::Done);
    ASSERT_EQ(host.session->startStream(kCnf + 1, 1, "test"), DP::Net::Session::NotFound);
    ASSERT_TRUE(pumpUntil(loop, [&] { return host.server->received(T::StrmStart); }));
    host.server->send(new DP::Packets::StrmStarted(3, kCnf, 1, host.did, "test"));
    host.server->send(new DP::Packets::StrmStarted(4, kCnf, 1, 22, "theirs")); // N0 unknown: a placeholder
    ASSERT_TRUE(pumpUntil(loop, [&] { return host.has("strmStarted 11 4"); }));
    // The host reports itself joined to its own stream.
    ASSERT_TRUE(pumpUntil(loop, [&] { return host.server->received(T::StrmJoined); }));
    // The word at byte 8 of the packet is the stream id.
    EXPECT_EQ(host.server->find(T::StrmJoined)->u32(8), 3u);
    // Stream 4 belongs to node 22, so this node may not stop it; stream 9 does not exist.
    EXPECT_EQ(host.session->stopStream(kCnf, 4), DP::Net::Session::NotOwner);
    EXPECT_EQ(host.session->stopStream(kCnf, 9), DP::Net::Session::NotFound);
    EXPECT_EQ(host.session->stopStream(kCnf, 3), DP::Net::Session::Done);
    ASSERT_TRUE(pumpUntil(loop, [&] { return host.server->received(T::StrmStoped); }));
    // Stopping is in two steps like starting: stopStream() sends the request, and the stream is
    // removed on the server's own notice.
    host.server->send(new DP::Packets::StrmStoped(kCnf, 3));
    ASSERT_TRUE(pumpUntil(loop, [&] { return host.has("strmStoped 11 3"); }));
    EXPECT_FALSE(host.session->cnfManager().findStream(kCnf, 3));
    // A kick closes the streams that are left.
    host.server->send(new DP::Packets::CnfKicked(kCnf));
    ASSERT_TRUE(pumpUntil(loop, [&] { return host.has("cnfKicked 11"); }));
    // The server sent no stop for stream 4, so this event comes from closing the conference.
    EXPECT_TRUE(host.has("strmStoped 11 4"));
}

TEST_F(StreamTest, ANodesSeedPriorityIsItsFirstEntry12OfTheNumberKind)
{
    ASSERT_TRUE(host.joined());
    auto* info = new DP::Packets::NodeInfo(9, kCnf);
    // Entry 12 comes three times: as text "3", then as the numbers 4 and 8. The text is passed
    // over for its kind and the first number wins, so the priority is 4.
    info->addCStr(12, "3");
    info->addUInt32(12, 4);
    info->addUInt32(12, 8);
    host.server->send(info);
    ASSERT_TRUE(pumpUntil(loop, [&] { return host.has("addNode 9 11"); }));
    RefObj::Ptr<DP::Net::Conference> cnf = host.session->cnfManager().findById(kCnf);
    ASSERT_TRUE(cnf);
    bool add = false;
    EXPECT_EQ(cnf->nodes().find(9, add).seedPriority, 4u);
}

TEST_F(StreamTest, TestDataFromTheHostReachesAViewerThroughItsSeeder)
{
    ASSERT_TRUE(host.joined());
    ASSERT_TRUE(viewer.joined());
    TestSupport::drain(loop);
    host.describe(viewer, 0);
    // Only the viewer learns a real port, so it is the viewer that dials and the pair ends up with
    // a single link.
    viewer.describe(host, host.session->client().p2pPort());
    host.server->send(new DP::Packets::StrmStarted(3, kCnf, 1, host.did, "test"));
    viewer.server->send(new DP::Packets::StrmStarted(3, kCnf, 1, host.did, "test"));
    // The values after the conference are the source node, the receiving node, its level and its
    // delay: the host receives from nobody at level 0. Without this entry the host has no level in
    // the viewer's node map and would not be considered as a seeder.
    viewer.server->send(new DP::Packets::StrmJoined(3, kCnf, 0, host.did, 0, 0));
    ASSERT_TRUE(pumpUntil(loop, [&] {
        RefObj::Ptr<DP::Net::Stream> s = viewer.session->cnfManager().findStream(kCnf, 3);
        return s && s->currentSeeder().node && s->currentSeeder().node->nodeId() == host.did;
    }));
    RefObj::Ptr<DP::Net::Stream> own = host.session->cnfManager().findStream(kCnf, 3);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->subscribers().size(), 1u);
    // The stream takes over the new packet, so the test does not release it.
    own->publish(new DP::Packets::P2PStrmData(kCnf, 3, 4, 1, "frame", 5));
    ASSERT_TRUE(pumpUntil(loop, [&] { return viewer.has("strmData 11 3"); }));
    RefObj::Ptr<DP::Net::Stream> seen = viewer.session->cnfManager().findStream(kCnf, 3);
    // A stream of type 1 has a CTestSDM behind it, and one of type 2 a CQorvaneSDM. A null result
    // here means the stream was created with another type.
    auto* sdm = dynamic_cast<DP::Net::CTestSDM*>(seen->sdm());
    ASSERT_NE(sdm, nullptr);
    DP::Packets::P2PStrmData* p = sdm->pop();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p->payload()), p->payloadSize()), "frame");
    p->release();
}

// The console's stream dump names each subscriber with the last index sent to it, and the node map
// of every node the path finder knows, with its partner's name when that one is known too.
TEST_F(StreamTest, TheStreamDumpListsSubscribersAndTheNodesConnectionsMap)
{
    ASSERT_TRUE(host.joined());
    ASSERT_TRUE(viewer.joined());
    TestSupport::drain(loop);
    // This member is described to the viewer but does not join. Port 0 leaves it without a link,
    // so it can stand in the node map but cannot become a seeder.
    third = std::make_unique<Member>(loop, 7, 0x77);
    host.describe(viewer, 0);
    viewer.describe(host, host.session->client().p2pPort());
    viewer.describe(*third, 0);
    host.server->send(new DP::Packets::StrmStarted(3, kCnf, 1, host.did, "test"));
    viewer.server->send(new DP::Packets::StrmStarted(3, kCnf, 1, host.did, "test"));
    viewer.server->send(new DP::Packets::StrmJoined(3, kCnf, 0, host.did, 0, 0));
    viewer.server->send(new DP::Packets::StrmJoined(3, kCnf, host.did, third->did, 1, 3));
    ASSERT_TRUE(pumpUntil(loop, [&] {
        RefObj::Ptr<DP::Net::Stream> s = viewer.session->cnfManager().findStream(kCnf, 3);
        // Both conditions are needed: the seeder for the data sent below, and the third node's
        // entry for the map lines in the dump.
        return s && s->currentSeeder().node && s->currentSeeder().node->nodeId() == host.did &&
               s->levelOf(third->did) == 1;
    }));
    RefObj::Ptr<DP::Net::Stream> own = host.session->cnfManager().findStream(kCnf, 3);
    ASSERT_TRUE(own);
    own->publish(new DP::Packets::P2PStrmData(kCnf, 3, 4, 1, "frame", 5));
    ASSERT_TRUE(pumpUntil(loop, [&] { return viewer.has("strmData 11 3"); }));
    ASSERT_EQ(own->subscribers().size(), 1u);
    const uint32_t sent = own->subscribers().begin()->second->lastIndexSent;
    EXPECT_NE(sent, 0u);
    std::string hostDump;
    own->dump(hostDump);
    EXPECT_NE(hostDump.find("  Subscriber 6, last sent dataIDX " + std::to_string(sent) + "\r\n"), std::string::npos)
        << hostDump;
    EXPECT_NE(hostDump.find("  Nodes connections map:\r\n"), std::string::npos) << hostDump;

    std::string dump;
    viewer.session->cnfManager().findStream(kCnf, 3)->dump(dump);
    const size_t map = dump.find("  Nodes connections map:\r\n");
    ASSERT_NE(map, std::string::npos) << dump;
    // The search starts at the heading, so the same text higher up in the dump would not count.
    // Source 0 is printed without a name, whereas a known partner's name follows its number, as in
    // the next check.
    EXPECT_NE(dump.find("    5 '5:host' receive from 0 with level 0, delay 0\r\n", map), std::string::npos) << dump;
    EXPECT_NE(dump.find("    7 '7:host' receive from 5 '5:host' with level 1, delay 3\r\n", map), std::string::npos)
        << dump;

    // A verbose fix-up (the console's fixstrm) logs each step of the seeder comparisons.
    TestSupport::LogCapture& log = TestSupport::LogCapture::get();
    log.clear();
    RefObj::Ptr<DP::Net::Stream> seen = viewer.session->cnfManager().findStream(kCnf, 3);
    // Switched on around this one pass only, so that earlier and later passes add no lines to the
    // log.
    viewer.session->pathFinder().verbose = true;
    viewer.session->pathFinder().fixUpStream(*seen);
    viewer.session->pathFinder().verbose = false;
    // The host is first compared with an empty choice and wins because that is invalid. It is then
    // compared with the seeder in use, which is the same node, so the result 0 means no change.
    // Node 7 is looked at next and turned down, since it has no link.
    const std::vector<std::string> expected{
        "PathFinder::updateSelectedSeeder(11, 3, 5: '5:host') ...",
        "  Validate new seeder ...",
        "    PathFinder::isValidSeeder node 5 '5:host' ...",
        "  Validate old seeder ...",
        "    INVALID: not exists or not connected",
        "  TRUE: Old seeder is invalid",
        "****** Compare with current seeder ******",
        "  TRUE: Same seeders",
        "PathFinder::updateSelectedSeeder(11, 3, 5: '5:host') RESULT: 0",
        "PathFinder::updateSelectedSeeder(11, 3, 7: '7:host') ...",
        "FALSE: New seeder is invalid",
    };
    std::vector<std::string> texts = log.texts();
    auto at = texts.begin();
    for (const std::string& line : expected) {
        // The search goes on from the last match, so the order is checked while other lines may
        // lie between. The match itself is not skipped, which does no harm because neighbouring
        // expected lines differ.
        at = std::find(at, texts.end(), line);
        ASSERT_NE(at, texts.end()) << "missing in order: " << line << "\n" << log.lines();
    }
}

// The source keeps the last five test packets it published: a viewer that subscribes afterwards
// gets them, oldest first.
TEST_F(StreamTest, AViewerSubscribingAfterTheSourcePublishedGetsItsLastFiveTestPackets)
{
    ASSERT_TRUE(host.joined());
    ASSERT_TRUE(viewer.joined());
    TestSupport::drain(loop);
    host.describe(viewer, 0);
    viewer.describe(host, host.session->client().p2pPort());
    host.server->send(new DP::Packets::StrmStarted(3, kCnf, 1, host.did, "test"));
    ASSERT_TRUE(pumpUntil(loop, [&] { return host.session->cnfManager().findStream(kCnf, 3) != nullptr; }));
    RefObj::Ptr<DP::Net::Stream> own = host.session->cnfManager().findStream(kCnf, 3);
    // Nobody is subscribed yet. Of the seven packets 1 and 2 fall out and 3 to 7 are kept.
    for (uint32_t i = 1; i <= 7; ++i) own->publish(new DP::Packets::P2PStrmData(kCnf, 3, 4, i, "frame", 5));
    TestSupport::drain(loop);
    // The viewer hears of the stream only now, so that its subscription surely comes after the
    // publishing.
    viewer.server->send(new DP::Packets::StrmStarted(3, kCnf, 1, host.did, "test"));
    viewer.server->send(new DP::Packets::StrmJoined(3, kCnf, 0, host.did, 0, 0));
    // Kept outside the lambda because the data manager fetched from it is a plain pointer that is
    // used on after the wait.
    RefObj::Ptr<DP::Net::Stream> seen;
    ASSERT_TRUE(pumpUntil(loop, [&] {
        seen = viewer.session->cnfManager().findStream(kCnf, 3);
        auto* sdm = seen ? dynamic_cast<DP::Net::CTestSDM*>(seen->sdm()) : nullptr;
        return sdm && sdm->queued() == 5;
    }));
    auto* sdm = dynamic_cast<DP::Net::CTestSDM*>(seen->sdm());
    for (uint32_t i = 3; i <= 7; ++i) {
        DP::Packets::P2PStrmData* p = sdm->pop();
        ASSERT_NE(p, nullptr);
        // The order shows that the kept packets are sent oldest first and keep the numbers they
        // were published with.
        EXPECT_EQ(p->index(), i);
        p->release();
    }
}

TEST_F(StreamTest, AScreenStreamThroughTheHandleNumbersWhatTheHostSendsAndReachesTheViewer)
{
    ASSERT_TRUE(host.joined());
    ASSERT_TRUE(viewer.joined());
    TestSupport::drain(loop);
    host.describe(viewer, 0);
    viewer.describe(host, host.session->client().p2pPort());
    host.server->send(new DP::Packets::StrmStarted(3, kCnf, 2, host.did, "screen"));
    viewer.server->send(new DP::Packets::StrmStarted(3, kCnf, 2, host.did, "screen"));
    viewer.server->send(new DP::Packets::StrmJoined(3, kCnf, 0, host.did, 0, 0));
    ASSERT_TRUE(pumpUntil(loop, [&] { return host.session->cnfManager().findStream(kCnf, 3) != nullptr; }));
    // An own screen stream costs 14 of the budget of 20.
    EXPECT_EQ(host.session->limits().value(), 6);
    // getQVStream() returns a handle the caller must delete.
    std::unique_ptr<DP::Net::QVStream> sender(host.session->getQVStream(kCnf, 3));
    ASSERT_TRUE(sender);
    EXPECT_STREQ(sender->getName(), "screen");
    // Nothing has been added yet, so there is nothing to flush and the answer is false.
    EXPECT_FALSE(sender->flush());
    ASSERT_TRUE(pumpUntil(loop, [&] {
        RefObj::Ptr<DP::Net::Stream> s = viewer.session->cnfManager().findStream(kCnf, 3);
        return s && s->currentSeeder().node && s->currentSeeder().node->nodeId() == host.did;
    }));
    EXPECT_EQ(host.session->limits().value(), 5); // one subscriber fed
    bool ready = false;
    // Asked on the loop's side through a post. The drain that follows makes sure the answer has
    // been written before `ready` is read.
    loop.post([&] { ready = sender->hasReadySubscriber(); });
    TestSupport::drain(loop);
    EXPECT_TRUE(ready);
    const uint8_t a1[] = {'a', '1'};
    const uint8_t block[996] = {};
    sender->sendAppData(a1, 2);
    // The first block has 996 bytes, the size of the whole buffer, and the other four have 10.
    // They are gathered until flush(), which answers true this time.
    for (uint16_t i = 0; i < 5; ++i) sender->sendBlock(i, block, i == 0 ? 996 : 10);
    EXPECT_TRUE(sender->flush());
    sender->sendAppData(a1, 2);
    TestSupport::drain(loop);
    // The blocks packet counts as its five blocks: the second application data is number 7.
    auto* sdm = dynamic_cast<DP::Net::CQorvaneSDM*>(host.session->cnfManager().findStream(kCnf, 3)->sdm());
    ASSERT_NE(sdm, nullptr);
    std::vector<uint32_t> numbers;
    // nextPacket() returns the packet that follows the given number, or null at the end. Each
    // result must be released, so only the number is carried on to the next round.
    for (uint32_t from = 0; DP::Packets::P2PStrmData* p = sdm->nextPacket(from);) {
        from = p->index();
        numbers.push_back(from);
        p->release();
    }
    ASSERT_GE(numbers.size(), 2u);
    EXPECT_EQ(numbers.front(), 1u);
    EXPECT_EQ(numbers.back(), 7u);
    RefObj::Ptr<DP::Net::Data> first = sender->getNextData();
    ASSERT_TRUE(first);
    // The record handed out must be the kind that wraps a stream packet, not just some Data.
    EXPECT_NE(dynamic_cast<DP::Net::StrmDataImpl*>(first.get()), nullptr);
    EXPECT_EQ(sender->getNextRData(), nullptr); // the host's receiver is empty
    ASSERT_TRUE(pumpUntil(loop, [&] { return viewer.has("strmData 11 3"); }));
    std::unique_ptr<DP::Net::QVStream> receiver(viewer.session->getQVStream(kCnf, 3));
    ASSERT_TRUE(receiver);
    RefObj::Ptr<DP::Net::Data> got = receiver->getNextData();
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(got->data()), got->size()), "a1");
    EXPECT_EQ(receiver->getNextRData(), nullptr); // a viewer sends reliable data, it does not receive it
    // Reliable data goes back to the host over the viewer's link to it, in order.
    receiver->sendRData(0x1FFFFFFF, 4, a1, 2, false);
    receiver->sendRData(7, 5, a1, 1, true);
    // has() would be satisfied by the first packet, so the events are counted until both have
    // arrived.
    ASSERT_TRUE(pumpUntil(loop, [&] {
        auto ev = host.listener.events();
        return std::count(ev.begin(), ev.end(), "strmRData 11 3") == 2;
    }));
    RefObj::Ptr<DP::Net::Data> r1 = sender->getNextRData();
    RefObj::Ptr<DP::Net::Data> r2 = sender->getNextRData();
    ASSERT_TRUE(r1 && r2);
    // 0x1FFFFFFF has 29 bits set. The highest is dropped, which leaves room above the id for flag
    // bits such as the acknowledge bit.
    EXPECT_EQ(r1->sid(), 0x0FFFFFFFu); // cut to 28 bits
    EXPECT_EQ(r1->rdataType(), 4u);
    EXPECT_EQ(r2->sid(), 7u);
    EXPECT_EQ(r2->size(), 1u);
    // The acknowledgement empties the viewer's resend buffer.
    auto* rds = dynamic_cast<DP::Net::RDataSender*>(viewer.session->cnfManager().findStream(kCnf, 3)->rdm());
    ASSERT_NE(rds, nullptr);
    EXPECT_TRUE(pumpUntil(loop, [&] { return rds->buffer().count() == 0; }));
}

TEST_F(StreamTest, AHostWithoutBudgetDeclinesAndItsLimitsInfoBringsTheViewerBack)
{
    ASSERT_TRUE(host.joined());
    ASSERT_TRUE(viewer.joined());
    TestSupport::drain(loop);
    // Uses up the whole budget of 20 before the viewer can ask, so the host has to decline it.
    host.session->limits().take(20);
    host.describe(viewer, 0);
    viewer.describe(host, host.session->client().p2pPort());
    host.server->send(new DP::Packets::StrmStarted(3, kCnf, 1, host.did, "test"));
    viewer.server->send(new DP::Packets::StrmStarted(3, kCnf, 1, host.did, "test"));
    viewer.server->send(new DP::Packets::StrmJoined(3, kCnf, 0, host.did, 0, 0));
    RefObj::Ptr<DP::Net::Conference> cnf;
    ASSERT_TRUE(pumpUntil(loop, [&] {
        cnf = viewer.session->cnfManager().findById(kCnf);
        bool add = false;
        // Reason 2 marks the decline. SeederRank::declineSeconds() gives it 120 seconds, so the
        // return below is meant to come from the limits notice and not from the decline running
        // out.
        return cnf && cnf->nodes().find(host.did, add).declineReason == 2;
    }));
    RefObj::Ptr<DP::Net::Stream> seen = viewer.session->cnfManager().findStream(kCnf, 3);
    EXPECT_FALSE(seen->currentSeeder().node);
    // Budget again: the host tells its links, the viewer lifts the decline and subscribes.
    host.session->limits().change(1);
    ASSERT_TRUE(pumpUntil(loop, [&] { return seen->currentSeeder().node != nullptr; }));
    bool add = false;
    EXPECT_EQ(cnf->nodes().find(host.did, add).declineReason, 0u);
}

TEST_F(StreamTest, AViewerSwitchesToAParticipantAndBackToTheHostWhenThatLinkIsClosed)
{
    third = std::make_unique<Member>(loop, 7, 0x77);
    Member& other = *third;
    // Must be set before joined(), which sends it. The viewer has priority 6, which is within 10
    // but above the default of 1, so without this line the other node would refuse the viewer as a
    // seeder.
    other.mySeed = 10;
    ASSERT_TRUE(host.joined());
    ASSERT_TRUE(viewer.joined());
    ASSERT_TRUE(other.joined());
    TestSupport::drain(loop);
    const uint16_t hostPort = host.session->client().p2pPort();
    const uint16_t viewerPort = viewer.session->client().p2pPort();
    // For each pair only one side is given a port: the viewer and the other node dial the host,
    // and the other node dials the viewer. That avoids two links between the same nodes.
    host.describe(viewer, 0);
    host.describe(other, 0);
    viewer.describe(host, hostPort);
    viewer.describe(other, 0);
    other.describe(host, hostPort);
    other.describe(viewer, viewerPort);
    for (Member* m : {&host, &viewer, &other})
        m->server->send(new DP::Packets::StrmStarted(3, kCnf, 1, host.did, "test"));
    viewer.server->send(new DP::Packets::StrmJoined(3, kCnf, 0, host.did, 0, 0));
    other.server->send(new DP::Packets::StrmJoined(3, kCnf, 0, host.did, 0, 0));
    // Answers 0 as long as the stream is not there or has no seeder; no member uses 0 as its id.
    auto seederOf = [&](Member& m) -> uint32_t {
        RefObj::Ptr<DP::Net::Stream> s = m.session->cnfManager().findStream(kCnf, 3);
        return (s && s->currentSeeder().node) ? s->currentSeeder().node->nodeId() : 0;
    };
    // Both must be fed by the host first, so that the change to the viewer below is a real switch
    // and not the first choice.
    ASSERT_TRUE(pumpUntil(loop, [&] { return seederOf(viewer) == host.did && seederOf(other) == host.did; }));
    // The server tells the other node that the viewer receives at level 1: a participant beats N0.
    other.server->send(new DP::Packets::StrmJoined(3, kCnf, host.did, viewer.did, 1, 0));
    ASSERT_TRUE(pumpUntil(loop, [&] { return seederOf(other) == viewer.did; }));
    std::string dump;
    other.session->pathFinder().getNode(viewer.did, false)->dump(dump);
    // The 6 is the viewer's id again, as describe() uses it for the priority.
    EXPECT_NE(dump.find(" Stream 3 'test' level 1 from 5 '5:host', seed priority: 6"), std::string::npos) << dump;
    // Closing that link by hand sends the other node back to the host.
    std::string reply;
    loop.post([&] {
        // Must stay alive until the command returns, because the slice in `words` refers to this
        // text and `args` in turn refers to `words`.
        const std::string did = std::to_string(viewer.did);
        std::vector<Utils::StrSlice> words{Utils::StrSlice(did)};
        Protocols::AppDebug::Args args{words.data(), 1};
        // Posted, so that the link is closed from the loop that also runs it. `reply` only records
        // that the command has run; the return to the host is waited for separately.
        other.session->client().dbgPlugin()->onCommand(nullptr, Utils::StrSlice("CloseP2PConnection"), args);
        reply = "ran";
    });
    ASSERT_TRUE(pumpUntil(loop, [&] { return reply == "ran"; }));
    ASSERT_TRUE(pumpUntil(loop, [&] { return seederOf(other) == host.did; }));
}

TEST_F(StreamTest, OnlyScreenStreamsHaveAHandle)
{
    ASSERT_TRUE(host.joined());
    host.server->send(new DP::Packets::StrmStarted(3, kCnf, 1, host.did, "test"));
    ASSERT_TRUE(pumpUntil(loop, [&] { return host.has("strmStarted 11 3"); }));
    // Stream 3 exists but is of type 1, and stream 4 does not exist; both answer null.
    EXPECT_EQ(host.session->getQVStream(kCnf, 3), nullptr);
    EXPECT_EQ(host.session->getQVStream(kCnf, 4), nullptr);
}

TEST_F(StreamTest, TheHostsDelayIsWhatTheNodeMapHoldsForTheSystemProxy)
{
    ASSERT_TRUE(host.joined());
    host.server->send(new DP::Packets::StrmStarted(3, kCnf, 2, host.did, "screen"));
    ASSERT_TRUE(pumpUntil(loop, [&] { return host.has("strmStarted 11 3"); }));
    std::unique_ptr<DP::Net::QVStream> sender(host.session->getQVStream(kCnf, 3));
    ASSERT_TRUE(sender);
    // 1000000 is the answer as long as no delay is known. It stays so after the proxy's
    // description arrives, because the delay comes from the node map and not from the node itself.
    EXPECT_EQ(sender->getDelay(), 1000000u); // no system proxy
    auto* info = new DP::Packets::NodeInfo(9, kCnf);
    info->addCStr(1, "9:proxy");
    info->addUInt32(2, 2); // a system proxy
    info->addUInt32(3, 0x99);
    info->addUInt32(12, 1);
    host.server->send(info);
    ASSERT_TRUE(pumpUntil(loop, [&] { return host.has("addNode 9 11"); }));
    EXPECT_EQ(sender->getDelay(), 1000000u); // no entry for it
    // An entry that reports no level yet still carries its delay.
    host.server->send(new DP::Packets::StrmJoined(3, kCnf, 0, 9, -1000000, 2000000));
    ASSERT_TRUE(pumpUntil(loop, [&] { return sender->getDelay() != 1000000u; }));
    EXPECT_EQ(sender->getDelay(), 2000000u);
    // The same node again, now receiving from the host at level 1: its entry is updated, and the
    // handle reads the new delay without being fetched anew.
    host.server->send(new DP::Packets::StrmJoined(3, kCnf, host.did, 9, 1, 40));
    ASSERT_TRUE(pumpUntil(loop, [&] { return sender->getDelay() == 40u; }));
}

TEST_F(StreamTest, AStreamInformationLooksOnlyAtTheNodesItNamesForASystemProxy)
{
    ASSERT_TRUE(viewer.joined());
    viewer.server->send(new DP::Packets::StrmStarted(3, kCnf, 2, host.did, "screen"));
    ASSERT_TRUE(pumpUntil(loop, [&] { return viewer.has("strmStarted 11 3"); }));
    TestSupport::LogCapture& log = TestSupport::LogCapture::get();
    log.clear();
    // Node 40 joins the map through a notice; a later information names node 41 only.
    viewer.server->send(new DP::Packets::StrmJoined(3, kCnf, host.did, 40, 1, 5));
    // Nodes 40 and 41 are not described to the viewer, so looking one up leaves this message. The
    // test uses it as a trace of which nodes were looked at.
    ASSERT_TRUE(pumpUntil(loop, [&] { return log.has("Node 40 not found"); }));
    auto* info = new DP::Packets::StrmInfo(kCnf, 3, 2, host.did);
    info->addCStr(1, "screen");
    DP::Packets::SNMEntry entry;
    entry.ln = 41;
    entry.sn = host.did;
    entry.level = 1;
    entry.delay = 7;
    info->addSNMEntry(9, entry);
    viewer.server->send(info);
    ASSERT_TRUE(pumpUntil(loop, [&] { return log.has("Node 41 not found"); }));
    // Lets the handling of the information finish, so that a second message about node 40 would be
    // in the log before it is counted.
    TestSupport::drain(loop);
    // Still the one message from the first notice. Going through the whole map for the later
    // information would have made it two.
    EXPECT_EQ(log.count("Node 40 not found"), 1u) << log.lines();
    EXPECT_EQ(viewer.session->cnfManager().findStream(kCnf, 3)->levelOf(40), 1); // still in the map
}

TEST_F(StreamTest, AClosingConferenceClosesItsStreamsOneAtATimeTheRestStayingFindable)
{
    RefObj::Ptr<DP::Net::Conference> cnf = hostWithTwoStreams();
    ASSERT_TRUE(cnf);
    std::vector<bool> laterFindable;
    host.listener.hook = [&](const std::string& what) {
        // Runs while a stream's stop is being reported. During the notice for stream 3, stream 4
        // is still found; during its own notice it is gone already, hence true and then false.
        if (what == "strmStoped") laterFindable.push_back(cnf->getStream(4) != nullptr);
    };
    host.server->send(new DP::Packets::CnfKicked(kCnf));
    ASSERT_TRUE(pumpUntil(loop, [&] { return host.has("cnfKicked 11"); }));
    // The hook refers to locals of this test, and the listener goes on receiving events during
    // TearDown, so it must be removed before they go out of scope.
    host.listener.hook = nullptr;
    EXPECT_EQ(laterFindable, (std::vector<bool>{true, false}));
}

TEST_F(StreamTest, TheStreamListDumpsOneLinePerStreamAndTheConferenceDumpUsesIt)
{
    RefObj::Ptr<DP::Net::Conference> cnf = hostWithTwoStreams();
    ASSERT_TRUE(cnf);
    std::string list;
    cnf->streams().dump(list);
    EXPECT_EQ(list, "  Stream 3 'first' (node0: 5, leeches (hav/had): NO/NO)\r\n"
                    "  Stream 4 'second' (node0: 22, leeches (hav/had): NO/NO)\r\n");
    std::string whole;
    cnf->dump(whole);
    const std::string tail = "\r\nStreams:\r\n" + list;
    // Guards the subtraction below, which is unsigned and would wrap round if the dump were
    // shorter than the expected end.
    ASSERT_GE(whole.size(), tail.size());
    EXPECT_EQ(whole.substr(whole.size() - tail.size()), tail);
}

TEST_F(StreamTest, ARDataPacketTheFullResendBufferRefusesLeavesItsIndexToTheNextPacket)
{
    ASSERT_TRUE(viewer.joined());
    viewer.server->send(new DP::Packets::StrmStarted(3, kCnf, 1, host.did, "test"));
    ASSERT_TRUE(pumpUntil(loop, [&] { return viewer.has("strmStarted 11 3"); }));
    auto* rds = dynamic_cast<DP::Net::RDataSender*>(viewer.session->cnfManager().findStream(kCnf, 3)->rdm());
    ASSERT_NE(rds, nullptr);
    ASSERT_EQ(rds->proxyConnection(), nullptr); // no system proxy: everything waits in the buffer
    const uint8_t item[] = {'w'};
    const uint32_t limit = rds->buffer().limit;
    // Runs limit + 1 times, that is 1025 with a limit of 1024, so just the last packet finds the
    // buffer full.
    for (uint32_t i = 0; i <= limit; ++i) rds->sendNewData(new DP::Packets::P2PStrmRData(0, 1, item, 1), false);
    ASSERT_EQ(rds->buffer().count(), limit);
    std::string text;
    rds->dump(text);
    // The last index is 1024 and not 1025: the refused packet did not use one up.
    EXPECT_EQ(text, "  Packets in RDataSender: 1024\r\n  Last packet IDX in RDataSender: 1024\r\n");
    // The host acknowledges all; the next packet carries the index the refused one left.
    DP::Packets::P2PStrmRDataAck ack(kCnf, 3, viewer.did, limit);
    rds->onDataAckReceived(&ack);
    ASSERT_EQ(rds->buffer().count(), 0u);
    rds->sendNewData(new DP::Packets::P2PStrmRData(0, 1, item, 1), false);
    ASSERT_EQ(rds->buffer().count(), 1u);
    // 1025 follows 1024 directly. A gap here would stop the stream, because RDataReceiver refuses
    // a packet whose predecessor is missing.
    EXPECT_EQ(rds->buffer().queued().front()->seqIndex(), limit + 1);
}

} // namespace
