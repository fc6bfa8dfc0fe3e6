// The screen data manager: what it refuses, the state it keeps, and what a subscriber that joins
// late, falls behind or speaks the older protocol is sent.
#include "DP/QVBlocks.h"
#include "DP/QVDMStat.h"
#include "DP/QorvaneSDM.h"
#include "StreamFixture.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using DP::QorvaneSDM;
using DPTest::block;
using DPTest::blocks;
using DPTest::Frame;
using DPTest::meta;

namespace {

struct Screen {
    boost::asio::io_context ctx;
    RefObj::Ptr<DPTest::Node> n0 = makeRef<DPTest::Node>(5, 0x55);
    RefObj::Ptr<DPTest::Stream> stream = makeRef<DPTest::Stream>(1, 2, 2, "5", n0.get());
    Screen() { stream->init(); }
    ~Screen() { TestSupport::drain(ctx); }
    QorvaneSDM& sdm() { return *static_cast<QorvaneSDM*>(stream->sdm()); }
    // Data from the seeder, as the peer link hands it over.
    void receive(DP::Packets::P2PStrmData* p)
    {
        stream->onSeederData(p);
        p->release();
    }
};

std::string kinds(const std::vector<Frame>& frames)
{
    std::string out;
    for (const Frame& f : frames) {
        if (!out.empty()) out += ' ';
        if (f.type == DP::Packets::Type::P2PStrmData)
            out +=
                std::to_string(f.kind) + "@" + std::to_string(f.index) + (f.count ? "x" + std::to_string(f.count) : "");
        else if (f.type == DP::Packets::Type::P2PStrmSubscribed)
            out += "subscribed";
        else if (f.type == DP::Packets::Type::P2PStrmPing)
            out += "ping";
        else
            out += "type" + std::to_string(f.type);
    }
    return out;
}

std::string blk(char c, size_t n = 10)
{
    return std::string(n, c);
}

} // namespace

TEST(QorvaneSDM, MetaRecordsOutsideTheCodecsLimitsAreRefused)
{
    struct Case {
        uint16_t w, h, s, c;
        const char* why;
    };
    const Case cases[] = {
        {0, 700, 64, 5, "width, height and block size must be 1 or more"},
        {1000, 0, 64, 5, "width, height and block size must be 1 or more"},
        {1000, 700, 0, 5, "width, height and block size must be 1 or more"},
        {1000, 700, 81, 5, "block size above 80"},
        {1000, 700, 64, 4, "colour depth outside 5-8"},
        {1000, 700, 64, 9, "colour depth outside 5-8"},
        {65535, 65535, 80, 5, "picture too large"},
        {8192, 8192, 16, 5, "more than 65535 blocks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TestSupport::LogCapture log;
        Screen s;
        DPTest::Subscriber sub(s.ctx);
        s.stream->subscribe(sub.conn.get(), 0, 0x00010002);
        sub.frames(s.ctx);
        s.receive(meta(1, c.w, c.h, c.s, c.c));
        EXPECT_FALSE(s.sdm().hasMeta());
        EXPECT_EQ(log.countContaining(std::string("): ") + c.why), 1u);
        // Nothing refused travels on down the tree.
        EXPECT_EQ(kinds(sub.frames(s.ctx)), "");
    }
    Screen s;
    s.receive(meta(1, 1000, 700, 64));
    ASSERT_TRUE(s.sdm().hasMeta());
    EXPECT_EQ(s.sdm().geometry().totalBlocks, 176u); // 16 x 11
}

TEST(QorvaneSDM, TheGeometryIsTheFirstOneCompleteInTheRecord)
{
    // Width, height and block size, then a second width and block size: the geometry is taken
    // once all three were seen; the colour depth after it is still read.
    struct Case {
        std::vector<uint16_t> record;
        uint32_t width, height, blockSize, colorBits;
    };
    const Case cases[] = {
        {{0x0001, 1000, 0x0002, 700, 0x0003, 64, 0x0001, 64, 0x0003, 16, 0x0005, 6}, 1000, 700, 64, 6},
        // A width given twice before the height counts with its later value.
        {{0x0001, 64, 0x0001, 1000, 0x0002, 700, 0x0003, 64}, 1000, 700, 64, 0},
    };
    for (const Case& c : cases) {
        std::string payload(4 + c.record.size() * 2 + 12, '\0');
        const uint32_t n = static_cast<uint32_t>(c.record.size() * 2);
        std::memcpy(&payload[0], &n, 4);
        std::memcpy(&payload[4], c.record.data(), n);
        RefObj::Ptr<DP::Packets::P2PStrmData> p = RefObj::Ptr<DP::Packets::P2PStrmData>::adopt(
            new DP::Packets::P2PStrmData(1, 2, 1, 1, payload.data(), static_cast<uint32_t>(payload.size())));
        QorvaneSDM::Geometry g;
        const char* why = nullptr;
        ASSERT_TRUE(QorvaneSDM::readMeta(*p, g, why)) << why;
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(g.blockSize, c.blockSize);
        EXPECT_EQ(g.colorBits, c.colorBits);
    }
}

// The entries are read as far as the frame goes, whatever record length the packet states.
TEST(QorvaneSDM, TheGeometryIsReadByTheFramesLengthNotTheStatedRecordLength)
{
    const std::vector<uint16_t> record{0x0001, 1000, 0x0002, 700, 0x0003, 64};
    for (const uint32_t stated : {0u, 4u, 6u, 12u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(stated);
        std::string payload(4 + record.size() * 2 + 12, '\0');
        std::memcpy(&payload[0], &stated, 4);
        std::memcpy(&payload[4], record.data(), record.size() * 2);
        RefObj::Ptr<DP::Packets::P2PStrmData> p = RefObj::Ptr<DP::Packets::P2PStrmData>::adopt(
            new DP::Packets::P2PStrmData(1, 2, 1, 1, payload.data(), static_cast<uint32_t>(payload.size())));
        QorvaneSDM::Geometry g;
        const char* why = nullptr;
        ASSERT_TRUE(QorvaneSDM::readMeta(*p, g, why)) << why;
        EXPECT_EQ(g.width, 1000u);
        EXPECT_EQ(g.height, 700u);
        EXPECT_EQ(g.blockSize, 64u);
        EXPECT_EQ(g.totalBlocks, 176u);
    }
}

TEST(QorvaneSDM, ATruncatedOrHeadlessPacketIsRefused)
{
    TestSupport::LogCapture log;
    Screen s;
    // Before any META blocks are dropped.
    s.receive(block(1, false, 0, blk('a')));
    EXPECT_EQ(log.count("QorvaneSDM[1:2]::addData() - first data packet must be META."), 1u);
    s.receive(blocks(2, false, {{0, blk('a')}}));
    EXPECT_EQ(log.count("QorvaneSDM[1:2]::addBlocks() - first data packet must be META."), 1u);
    s.receive(meta(3, 64, 64, 32));
    // A kind 2 packet with 3 payload bytes has no room for its block number.
    s.receive(new DP::Packets::P2PStrmData(1, 2, 2, 4, "abc", 3));
    EXPECT_EQ(log.countContaining("block packet of 27 bytes has no block number"), 1u);
    // Block number 4 of 4 is out of range; a BLOCKS packet whose count passes its index too.
    s.receive(block(5, false, 4, blk('a')));
    EXPECT_EQ(log.count("QorvaneSDM::onStrmData() - block out of range 4 (max: 4)"), 1u);
    auto* bad = blocks(6, false, {{0, blk('a')}});
    bad->setBlockCount(7);
    s.receive(bad);
    EXPECT_EQ(log.countContaining("7 blocks cannot end at index 6"), 1u);
    EXPECT_EQ(s.sdm().blocksPresent(), 0u);
}

// The BLOCKS reader stops where the payload ends inside an entry and names the bytes missing.
TEST(QorvaneSDM, TheBlocksReaderReportsAShortPayload)
{
    struct Case {
        std::vector<uint8_t> payload;
        int entries;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{}, 0, "Too small bytes remain (-4 of 24) in data packet"},
        {{0, 0, 10, 0, 'a', 'b', 'c', 'd', 'e'}, 0, "Too small bytes remain (-5 of 33) in data packet"},
        {{1, 0, 3, 0, 'a', 'b', 'c', 0, 0}, 1, "Too small bytes (-2) remain in data packet"},
        {{1, 0, 3, 0, 'a', 'b', 'c', 2, 0, 9, 0, 'x'}, 1, "Too small bytes (-8) remain in data packet"},
        {{1, 0, 3, 0, 'a', 'b', 'c'}, 1, ""},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        auto* p = new DP::Packets::P2PStrmData(1, 2, 8, 1, c.payload.data(), static_cast<uint32_t>(c.payload.size()));
        DP::QVBlocks::Reader r;
        int entries = 0;
        for (bool on = r.begin(*p); on; on = r.next()) ++entries;
        p->release();
        EXPECT_EQ(entries, c.entries) << c.line;
        if (c.line.empty())
            EXPECT_EQ(log.countContaining("Too small bytes"), 0u) << log.lines();
        else
            EXPECT_EQ(log.count(c.line), 1u) << log.lines();
    }
}

TEST(QorvaneSDM, AnOlderBlockVersionIsIgnored)
{
    TestSupport::LogCapture log;
    Screen s;
    s.receive(meta(1, 64, 64, 32));
    s.receive(block(5, false, 0, blk('n')));
    // Stored directly (the publisher's path has no index check of its own).
    DP::Packets::P2PStrmData* old = block(3, false, 0, blk('o'));
    s.sdm().addData(old);
    old->release();
    EXPECT_EQ(log.count("Incomming screen block #0 to old 3 vs 5"), 1u);
    s.sdm().rewind();
    DP::Packets::P2PStrmData* meta1 = s.sdm().nextPacket(0);
    DP::Packets::P2PStrmData* b0 = s.sdm().nextPacket(1);
    ASSERT_TRUE(meta1 && b0);
    EXPECT_EQ(b0->index(), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b0->payload()) + 4, 10), blk('n'));
    meta1->release();
    b0->release();
}

// A seeder that catches this node up skips the indexes of superseded block versions: a gap is no
// loss here and is not reported, and the data after it is taken as usual.
TEST(QorvaneSDM, AGapInTheIndexesIsNotReportedAsLoss)
{
    TestSupport::LogCapture log;
    Screen s;
    s.receive(meta(1, 64, 64, 32));
    s.receive(blocks(6, true, {{0, blk('a')}, {3, blk('d')}}));
    s.receive(block(9, false, 1, blk('b')));
    EXPECT_EQ(log.countContaining("onDataLost"), 0u) << log.lines();
    EXPECT_EQ(s.sdm().blocksPresent(), 3u);
    EXPECT_EQ(s.sdm().frames(), 1u);
}

TEST(QorvaneSDM, ALateSubscriberGetsMetaThenTheLatestBlocksMergedBelow2000Bytes)
{
    Screen s;
    s.receive(meta(1, 96, 32, 32)); // 3 blocks
    s.receive(blocks(4, true, {{0, blk('a', 900)}, {1, blk('b', 900)}, {2, blk('c', 900)}}));
    DPTest::Subscriber sub(s.ctx);
    ASSERT_TRUE(s.stream->subscribe(sub.conn.get(), 0, 0x00010002));
    // The stored BLOCKS packet of the last frame goes whole.
    EXPECT_EQ(kinds(sub.frames(s.ctx)), "subscribed 1@1 9@4x3 ping");

    // The next frame changes block 1 only: the BLOCKS of the previous frame are purged, and a new
    // subscriber gets block 0 and 2 merged (two blocks of 900 bytes stay below 2000) and the new frame.
    s.receive(blocks(5, true, {{1, blk('B', 900)}}));
    DPTest::Subscriber late(s.ctx);
    ASSERT_TRUE(s.stream->subscribe(late.conn.get(), 0, 0x00010002));
    const auto got = late.frames(s.ctx);
    EXPECT_EQ(kinds(got), "subscribed 1@1 8@4x2 9@5x1 ping");
    // Merged entries: block 0 then block 2, their newest bytes.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[2].body.substr(16, 4), std::string("\x00\x00\x84\x03", 4));
    EXPECT_EQ(got[2].body.substr(20, 900), blk('a', 900));
    EXPECT_EQ(got[2].body.substr(920, 2), std::string("\x02\x00", 2));
}

TEST(QorvaneSDM, MergingStopsBefore2000BytesAndEndsWithTheFrameEnd)
{
    Screen s;
    s.receive(meta(1, 96, 32, 32));
    // Kind 2 and 3 blocks arrive one by one and are stored per block.
    s.receive(block(2, false, 0, blk('a', 900)));
    s.receive(block(3, false, 1, blk('b', 900)));
    s.receive(block(4, true, 2, blk('c', 900)));
    DPTest::Subscriber sub(s.ctx);
    s.stream->subscribe(sub.conn.get(), 0, 0x00010002);
    EXPECT_EQ(kinds(sub.frames(s.ctx)), "subscribed 1@1 8@3x2 9@4x1 ping");
}

TEST(QorvaneSDM, AnOlderPeerGetsEachBlockInAPacketOfItsOwn)
{
    Screen s;
    s.receive(meta(1, 96, 32, 32));
    DPTest::Subscriber sub(s.ctx);
    s.stream->subscribe(sub.conn.get(), 1, 0x00010001);
    sub.frames(s.ctx);
    s.receive(blocks(4, true, {{0, blk('a')}, {1, blk('b')}, {2, blk('c')}}));
    const auto got = sub.frames(s.ctx);
    EXPECT_EQ(kinds(got), "2@2 2@3 3@4 ping");
    ASSERT_GE(got.size(), 3u);
    // Bytes, then the block number as trailing u32.
    EXPECT_EQ(got[1].body.substr(16), blk('b') + std::string("\x01\x00\x00\x00", 4));
}

TEST(QorvaneSDM, ASubscriberStillWritingIsPausedAndResumesWithTheNewestContentOnly)
{
    Screen s;
    s.receive(meta(1, 96, 32, 32));
    DPTest::Subscriber sub(s.ctx);
    s.stream->subscribe(sub.conn.get(), 1, 0x00010002);
    sub.frames(s.ctx);
    // The frame end goes out while the connection still has it queued: paused.
    s.receive(blocks(2, true, {{0, blk('a')}}));
    s.receive(blocks(3, true, {{1, blk('b')}}));
    s.receive(blocks(4, true, {{1, blk('c')}}));
    EXPECT_EQ(kinds(sub.frames(s.ctx)), "9@2x1 ping");
    // Everything was written: resume from the last index sent; block 1 once, at its newest.
    s.stream->onSubscriberAllBuffersWriten(sub.conn.get());
    const auto got = sub.frames(s.ctx);
    EXPECT_EQ(kinds(got), "9@4x1 ping");
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].body.substr(20), blk('c'));
}

TEST(QorvaneSDM, TheLocalConsumerPullsTheStoredStateInOrder)
{
    Screen s;
    s.receive(meta(1, 96, 32, 32));
    s.receive(blocks(4, true, {{0, blk('a')}, {1, blk('b')}, {2, blk('c')}}));
    s.receive(blocks(5, true, {{1, blk('B')}}));
    std::vector<std::string> pulled;
    s.sdm().rewind();
    uint32_t last = 0;
    while (DP::Packets::P2PStrmData* p = s.sdm().nextPacket(last)) {
        pulled.push_back(std::to_string(p->kind()) + "@" + std::to_string(p->index()));
        last = p->index();
        p->release();
    }
    EXPECT_EQ(pulled, (std::vector<std::string>{"1@1", "8@4", "9@5"}));
}

TEST(QorvaneSDM, TheQualityScoreWeighsDelayAndSkippedFrames)
{
    Screen s;
    auto stat = [&](uint32_t delay, uint32_t skipped) {
        DP::Packets::P2PStrmStat st(1, 2, delay);
        if (skipped) st.addUInt32(DP::Packets::P2PStrmStat::kSkippedFrames, skipped);
        s.sdm().onStat(&st);
    };
    stat(30, 0);
    stat(30, 1);
    EXPECT_EQ(s.stream->scores, (std::vector<std::string>{"good(20,20)", "bad(180,20)"}));
}

TEST(QorvaneSDM, SideChannelsKeepTheirNewestPackets)
{
    Screen s;
    auto data = [](uint16_t kind, uint32_t index, uint32_t key) {
        return new DP::Packets::P2PStrmData(1, 2, kind, index, &key, 4);
    };
    s.receive(data(6, 1, 77));
    s.receive(data(5, 2, 0));
    s.receive(data(6, 3, 78));
    s.receive(data(6, 4, 77)); // replaces key 77
    s.receive(data(5, 5, 0));  // replaces the latest-only slot
    DPTest::Subscriber sub(s.ctx);
    s.stream->subscribe(sub.conn.get(), 0, 0x00010002);
    EXPECT_EQ(kinds(sub.frames(s.ctx)), "subscribed 6@3 6@4 5@5");
}

TEST(QorvaneSDM, TheConsoleCountersFollowWhatWasReceivedAndSent)
{
    auto& c = DP::QVDMStat::counters;
    const uint64_t rxBlocks = c.rxNewBlocks, rxCount = c.rxBlocksCount, txSplit = c.txSplit;
    Screen s;
    s.receive(meta(1, 96, 32, 32));
    DPTest::Subscriber old(s.ctx);
    s.stream->subscribe(old.conn.get(), 1, 0x00010001);
    s.receive(blocks(3, true, {{0, blk('a')}, {1, blk('b')}}));
    EXPECT_EQ(c.rxNewBlocks - rxBlocks, 1u);
    EXPECT_EQ(c.rxBlocksCount - rxCount, 2u);
    EXPECT_EQ(c.txSplit - txSplit, 1u);
    const std::string text = DP::QVDMStat::text();
    EXPECT_EQ(text.rfind("Receive stats:\r\n  Old 'block'  packets: ", 0), 0u);
    EXPECT_NE(text.find("\r\nSend stats:\r\n  Splited 'BLOCKS' packets: "), std::string::npos);
    EXPECT_NE(text.find("  Droped frames      count: "), std::string::npos);
    std::string dump;
    s.sdm().dump(dump);
    EXPECT_EQ(
        dump.rfind(
            "  Meta packet IDX: 1 (W: 96, H: 32)\r\n  Have 2 of 3 blocks in last frame\r\n  Current EOF Block IDX: 3\r\n",
            0),
        0u);
}
