// The base stream, its test data manager and node map, and the base node with its maps.
#include "DP/N2NMap.h"
#include "DP/Node2Streams.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/TestSDM.h"
#include "StreamFixture.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using DP::Packets::P2PStrmData;

namespace {

// A test stream below node 5 whose time is the clock member, so a test moves time by hand. The
// clock is installed before init(), so the stream has it from the start.
struct Fixture {
    boost::asio::io_context ctx;
    RefObj::Ptr<DPTest::Node> n0 = makeRef<DPTest::Node>(5, 0x55);
    RefObj::Ptr<DPTest::Stream> stream = makeRef<DPTest::Stream>(1, 2, 1, "test", n0.get());
    uint32_t clock = 1000;
    Fixture()
    {
        stream->clock = [this] { return clock; };
        stream->init();
    }
    ~Fixture() { TestSupport::drain(ctx); }
    void data(uint32_t index)
    {
        // The reference made here is given up after the call; what the stream wants to keep it
        // must hold itself.
        auto* p = new P2PStrmData(1, 2, 4, index, "d", 1);
        stream->onSeederData(p);
        p->release();
    }
};

std::vector<uint32_t> indexes(const std::vector<DPTest::Frame>& frames, uint32_t type)
{
    std::vector<uint32_t> out;
    for (auto& f : frames)
        if (f.type == type) {
            uint32_t v;
            // The wanted number lies 8 bytes into the body of a subscription confirmation and 12
            // bytes into a data packet, after conference, stream and kind.
            std::memcpy(&v, f.body.data() + (type == DP::Packets::Type::P2PStrmSubscribed ? 8 : 12), 4);
            out.push_back(v);
        }
    return out;
}

} // namespace

TEST(BaseStream, ANewSubscriberOfATestStreamGetsTheLastFivePackets)
{
    Fixture f;
    // Of seven stored packets the newest five are 3 to 7, and the confirmation names 3 as the
    // first to come. Subscribing the same connection again is refused.
    for (uint32_t i = 1; i <= 7; ++i) f.data(i);
    DPTest::Subscriber sub(f.ctx);
    ASSERT_TRUE(f.stream->subscribe(sub.conn.get(), 0, 0x00010002));
    const auto frames = sub.frames(f.ctx);
    EXPECT_EQ(indexes(frames, DP::Packets::Type::P2PStrmSubscribed), std::vector<uint32_t>{3});
    EXPECT_EQ(indexes(frames, DP::Packets::Type::P2PStrmData), (std::vector<uint32_t>{3, 4, 5, 6, 7}));
    EXPECT_FALSE(f.stream->subscribe(sub.conn.get(), 0, 0x00010002));
}

TEST(BaseStream, SeederDataOutOfOrderIsReportedAsLostOrIgnored)
{
    TestSupport::LogCapture log;
    Fixture f;
    // The loss report gives the last index received and the new one, not the missing range: 5 then
    // 7 means only 6 is gone. A first packet above 1 is reported too, counted from 0.
    f.data(5);
    f.data(7);
    f.data(7);
    EXPECT_EQ(log.texts(Log::WRN),
              (std::vector<std::string>{
                  "AbstractSDM::onDataLost(0, 5)", "AbstractSDM::onDataLost(5, 7)",
                  "AbstractSDM::onIgnorePacket() - ignore packet (packet IDX: 7, last received IDX: 7)"}));
    EXPECT_EQ(f.stream->lastIndex(), 7u);
}

TEST(BaseStream, TheNodeMapDropsANodeUpdatedToNothing)
{
    Fixture f;
    f.stream->update(11, 9, 2, 40);
    EXPECT_EQ(f.stream->partnerOf(11), 9u);
    // Partner 0 with level -1 removes the entry. The delay of 5 is not kept: delayOf() falls back
    // to 1000000, its answer for an unknown node.
    f.stream->update(11, 0, -1, 5);
    EXPECT_EQ(f.stream->partnerOf(11), 0u);
    EXPECT_EQ(f.stream->levelOf(11), -1);
    EXPECT_EQ(f.stream->delayOf(11), 1000000u);
    // A StrmInfo's SNM entries fill it.
    DP::Packets::StrmInfo info(1, 2, 1, 5);
    info.addCStr(1, "test");
    info.addSNMEntry(9, {12, 5, 1, 30});
    f.stream->applyStrmInfo(info);
    EXPECT_EQ(f.stream->partnerOf(12), 5u);
    EXPECT_EQ(f.stream->levelOf(12), 1);
}

TEST(BaseStream, AFreshStreamReportsNoLevelAndNoDelay)
{
    Fixture f;
    f.stream->reportJoined();
    ASSERT_EQ(f.stream->joined.size(), 1u);
    // Level and delay of a stream that has no seeder yet; the delay differs from the 1000000 the
    // node map gives for an unknown node.
    EXPECT_EQ(f.stream->joined[0], (std::pair<int32_t, uint32_t>{-1000000, 2000000}));
}

TEST(BaseStream, StatsFromTheSeederAreReportedOnTheFirstSampleAndOnLargeChanges)
{
    TestSupport::LogCapture log;
    Fixture f;
    DPTest::Subscriber seederLink(f.ctx), sub(f.ctx);
    auto seeder = makeRef<DPTest::Node>(8, 0x88);
    seeder->setConnection(seederLink.conn.get());
    f.stream->subscribe(sub.conn.get(), 0, 0x00010002);
    // The seeder reports level 1 and a delay of 20, which puts this stream one level below it, at
    // 2.
    DP::Packets::P2PStrmSubscribed confirm(1, 2, 0, 1, 20);
    f.stream->onSubscribed(&confirm, seeder.get());
    EXPECT_EQ(f.stream->level(), 2);
    // Reads away the frames sent so far, so the count below covers only what the first stat
    // causes.
    sub.frames(f.ctx);
    f.stream->joined.clear();
    auto stat = [&](uint32_t delay, ASIO::IOStream* on) {
        DP::Packets::P2PStrmStat s(1, 2, delay);
        f.stream->onStat(&s, on);
    };
    stat(110, seederLink.conn.get()); // first sample: reported
    ASSERT_EQ(f.stream->joined.size(), 1u);
    EXPECT_EQ(f.stream->joined[0].second, 130u); // own 110 + seeder's 20
    EXPECT_EQ(indexes(sub.frames(f.ctx), DP::Packets::Type::P2PStrmSubscribed).size(), 1u);
    f.clock += 40000;
    stat(90, seederLink.conn.get()); // average 100 against 110: 9 % of the mean, not reported
    EXPECT_EQ(f.stream->joined.size(), 1u);
    // (110 + 90 + 220) / 3 is 140. It is compared with the last reported average, 110, and not
    // with the 100 in between: a difference of 30 over their mean of 125 is 24 %.
    stat(220, seederLink.conn.get()); // average 140: 24 %
    EXPECT_EQ(f.stream->joined.size(), 2u);
    // A stat on another connection is not the seeder's.
    stat(5, sub.conn.get());
    EXPECT_EQ(f.stream->delayStat().count, 3u);
    EXPECT_EQ(log.countContaining("BaseStream::onStat() - receive stat from"), 1u);
    // The fixture is declared first and so outlives both links; the seeder lets go of its
    // connection while that still exists.
    seeder->setConnection(nullptr);
}

TEST(BaseStream, ANewSeederConnectionClearsTheDelayStatisticsButTheMaximum)
{
    Fixture f;
    DPTest::Subscriber first(f.ctx), second(f.ctx);
    auto seeder = makeRef<DPTest::Node>(8, 0x88);
    seeder->setConnection(first.conn.get());
    DP::Packets::P2PStrmSubscribed confirm(1, 2, 0, 1, 20);
    f.stream->onSubscribed(&confirm, seeder.get());
    for (uint32_t d : {40u, 90u}) {
        DP::Packets::P2PStrmStat s(1, 2, d);
        f.stream->onStat(&s, first.conn.get());
    }
    ASSERT_EQ(f.stream->delayStat().max, 90u);
    seeder->setConnection(second.conn.get());
    // The node already has its new connection when the stream is told. Count, sum, average,
    // minimum and last go back to 0, while the maximum of 90 stays.
    f.stream->onSeederConnectionUpdated(seeder.get(), false);
    const auto& st = f.stream->delayStat();
    EXPECT_EQ(st.count, 0u);
    EXPECT_EQ(st.sum, 0u);
    EXPECT_EQ(st.avg, 0u);
    EXPECT_EQ(st.min, 0u);
    EXPECT_EQ(st.last, 0u);
    EXPECT_EQ(st.max, 90u);
    // Without a connection the same fields go.
    seeder->setConnection(nullptr);
    f.stream->onSeederConnectionUpdated(seeder.get(), false);
    EXPECT_EQ(f.stream->delayStat().max, 90u);
    // The next first sample sets both ends again.
    seeder->setConnection(first.conn.get());
    f.stream->onSeederConnectionUpdated(seeder.get(), false);
    DP::Packets::P2PStrmStat s(1, 2, 30);
    f.stream->onStat(&s, first.conn.get());
    // The first sample after a reset sets minimum and maximum alike, so the kept 90 gives way to
    // 30 although it is larger.
    EXPECT_EQ(f.stream->delayStat().min, 30u);
    EXPECT_EQ(f.stream->delayStat().max, 30u);
    seeder->setConnection(nullptr);
}

namespace {

// Writes each change of destination as one line, such as "s1:none->new". The log is only
// referenced and must outlive the manager.
struct DstLog : DP::RDataManager {
    explicit DstLog(std::vector<std::string>& log, std::string name)
        : RDataManager("RDataSender"), log(log), who(std::move(name))
    {}
    void onDstConnectionChanged(ASIO::IOStream* o, ASIO::IOStream* n) override
    {
        log.push_back(who + (o ? ":old" : ":none") + (n ? "->new" : "->none"));
    }
    std::vector<std::string>& log;
    std::string who;
};

struct Published : DPTest::Stream {
    Published(std::vector<std::string>& log, uint32_t id, DP::BaseNode* n0)
        : Stream(1, id, 1, "s" + std::to_string(id), n0), log(log)
    {}
    // Puts the logging manager in place of the stream's usual one, labelled with the stream's
    // name.
    DP::RDataManager* createRDM(uint32_t) override { return new DstLog(log, name()); }
    std::vector<std::string>& log;
};

} // namespace

TEST(BaseNode, DescriptionsConnectionsAndUse)
{
    boost::asio::io_context ctx;
    auto node = makeRef<DPTest::Node>(9, 0);
    DP::Packets::NodeInfo info(9, 1);
    // The short name is the part before the colon, "hosta". The string added later under id 2 does
    // not displace the number there, and the unknown id 42 is passed over.
    info.addCStr(1, "hosta:5040");
    info.addUInt32(2, 2);
    info.addUInt32(3, 0xBEEF);
    info.addCStr(2, "ignored: wrong kind");
    info.addUInt32(42, 1);
    node->applyInfo(info);
    EXPECT_EQ(node->shortName(), "hosta");
    EXPECT_EQ(node->key(), 0xBEEFu);
    EXPECT_TRUE(node->isSystemProxy());
    DP::Packets::NodeInfo plain(9, 1);
    plain.addCStr(1, "hosta");
    node->applyInfo(plain);
    // A name without a colon gives no short name, and the new description replaces the earlier one
    // instead of keeping "hosta".
    EXPECT_EQ(node->shortName(), "");

    node->incUse();
    node->decUse();
    EXPECT_EQ(node->unused, 1);
    // The count goes from 0 to -1 and the node is told again that it is unused, so this happens on
    // every drop to zero or below.
    node->decUse();
    EXPECT_EQ(node->unused, 2);
    EXPECT_EQ(node->useCount(), -1);

    // A new connection reaches the reliable-data managers of its streams, newest first.
    std::vector<std::string> log;
    {
        auto s1 = makeRef<Published>(log, 1, node.get());
        s1->init();
        auto s2 = makeRef<Published>(log, 2, node.get());
        s2->init();
        DPTest::Subscriber link(ctx);
        node->setConnection(link.conn.get());
        node->setConnection(nullptr);
        EXPECT_EQ(log, (std::vector<std::string>{"s2:none->new", "s1:none->new", "s2:old->none", "s1:old->none"}));
    }
    // The node does not keep its streams alive: once the block's references are gone, its list is
    // empty.
    EXPECT_TRUE(node->myStreams().empty());
    TestSupport::drain(ctx);
}

TEST(NodeMaps, DefaultsAndRemoval)
{
    DP::N2NMap m;
    // A node never added yields a default entry: not connected, with every round-trip time at the
    // largest 32-bit value, so an unmeasured node cannot pass for a fast one.
    auto e = m.get(4);
    EXPECT_EQ(e.balance, 0);
    EXPECT_FALSE(e.connected);
    EXPECT_EQ(e.minRtt, 0xFFFFFFFFu);
    EXPECT_EQ(e.avgRtt, 0xFFFFFFFFu);
    EXPECT_EQ(e.maxRtt, 0xFFFFFFFFu);
    DP::Node2Streams n;
    n.add(7, 3, 9);
    n.add(8, 3, 9);
    n.add(8, 3, 10);
    // Takes stream 9 of conference 3 from every node. Node 7 had nothing else and disappears,
    // while node 8 keeps stream 10.
    n.removeStream(3, 9);
    EXPECT_FALSE(n.hasNode(7));
    std::vector<DP::Node2Streams::StreamKey> left;
    n.streamsOf(8, left);
    EXPECT_EQ(left, (std::vector<DP::Node2Streams::StreamKey>{{3, 10}}));
}
