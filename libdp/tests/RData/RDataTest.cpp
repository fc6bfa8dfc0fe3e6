// Reliable data: the in-order index, the capped resend buffer and its time-out, the destination rule.
#include "DP/Packets/P2PPackets.h"
#include "DP/RDataBuffer.h"
#include "DP/RDataIndex.h"
#include "DP/RDataManager.h"
#include "TestSupport/AsioTestSupport.h"
#include "TestSupport/Hex.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using DP::Packets::P2PStrmRData;

namespace {

// Makes a packet on route 3, 5 whose reference belongs to the caller, who must release() it. The
// tests release right after push() and still read the packet from the queue, so the buffer has to
// hold a reference of its own.
P2PStrmRData* rdata(uint32_t index, bool ack = false, uint32_t sender = 7)
{
    auto* p = new P2PStrmRData(0, index, "x", 1);
    p->setRoute(3, 5, sender);
    p->setSeqIndex(index);
    p->setAckNow(ack);
    return p;
}

bool accepts(DP::RDataIndex& ix, uint32_t index, uint32_t now = 0)
{
    P2PStrmRData* p = rdata(index);
    bool ok = ix.accept(*p, now);
    // accept() only judges the packet; next() moves the expected index on, and must not run for a
    // refused one.
    if (ok) ix.next();
    p->release();
    return ok;
}

// A stream that keeps what is sent on it, for the resend and acknowledgement checks.
struct Sink {
    boost::asio::io_context ctx;
    std::shared_ptr<TestSupport::TestStream> stream;
    Sink()
    {
        auto c = std::make_shared<TestSupport::RecordingProtocol::Counters>();
        stream = TestSupport::TestStream::create(ctx, new TestSupport::RecordingProtocol(c));
        stream->connect();
        TestSupport::pumpUntil(ctx, [&] { return stream->state() == ASIO::IOStream::Connected; });
    }
    ~Sink()
    {
        stream->close();
        TestSupport::drain(ctx);
    }
    // Sequence indexes (and the ack bit) of the P2PStrmRData frames written so far.
    std::vector<std::pair<uint32_t, bool>> sent()
    {
        // Pending writes must reach stream->written before it is parsed.
        TestSupport::drain(ctx);
        std::vector<std::pair<uint32_t, bool>> out;
        const std::string& w = stream->written;
        // Walks the frames by their own length, which includes the 8 header bytes, so other packet
        // types are stepped over whole.
        for (size_t at = 0; at + 8 <= w.size();) {
            uint32_t len, type, word, idx;
            std::memcpy(&len, w.data() + at, 4);
            std::memcpy(&type, w.data() + at + 4, 4);
            if (type == DP::Packets::Type::P2PStrmRData) {
                // The top bit of the word at offset 24 is the ack request; the sequence index
                // follows at offset 28.
                std::memcpy(&word, w.data() + at + 24, 4);
                std::memcpy(&idx, w.data() + at + 28, 4);
                out.emplace_back(idx, (word & 0x80000000u) != 0);
            }
            at += len;
        }
        // Clearing makes each call report only what was written since the last one.
        stream->written.clear();
        return out;
    }
};

using Sent = std::vector<std::pair<uint32_t, bool>>;

} // namespace

TEST(RDataIndex, ALateReceiverStartsAtTheFirstIndexItSees)
{
    TestSupport::LogCapture log;
    DP::RDataIndex ix;
    // A fresh index has no expectation yet, so 5 is taken and 6 comes next. After that a repeated
    // 5 is a plain warning, while 8, which skips 6 and 7, is logged at the higher level PNC.
    EXPECT_TRUE(accepts(ix, 5));
    EXPECT_EQ(ix.expected(), 6u);
    EXPECT_FALSE(accepts(ix, 5));
    EXPECT_EQ(log.texts(Log::WRN), std::vector<std::string>{"DP ignore RData from 7, idx 5 (expected 6)"});
    EXPECT_FALSE(accepts(ix, 8));
    EXPECT_EQ(log.texts(Log::PNC), std::vector<std::string>{"DP ignore RData from 7, idx 8 (expected 6)"});
    EXPECT_TRUE(accepts(ix, 6));
}

TEST(RDataIndex, AGapThatOutlastsItsTimeOutIsLoggedAsLossAndResynchronises)
{
    TestSupport::LogCapture log;
    DP::RDataIndex ix;
    // The wait runs from the first refused packet, at 100: at 1099 only 999 have passed, at 1100
    // the full 1000. Index 5 is then accepted and 2, 3 and 4 count as lost, although 3 and 4 did
    // arrive and were refused.
    ix.gapTimeoutMs = 1000;
    EXPECT_TRUE(accepts(ix, 1, 0));
    EXPECT_FALSE(accepts(ix, 3, 100)); // 2 may still be resent
    EXPECT_FALSE(accepts(ix, 4, 1099));
    EXPECT_TRUE(accepts(ix, 5, 1100)); // 2 to 4 are given up
    EXPECT_EQ(ix.expected(), 6u);
    EXPECT_EQ(log.count("DP RData from 7 lost 3 packet(s) before idx 5, resynchronise"), 1u);
    // A gap filled in time never resynchronises.
    EXPECT_FALSE(accepts(ix, 7, 2000));
    // 6 closes the gap that 7 opened at 2000. The 8 at 5000 opens a new gap with a wait of its
    // own, so it is refused even though 3000 have passed since the earlier one.
    EXPECT_TRUE(accepts(ix, 6, 2500));
    EXPECT_FALSE(accepts(ix, 8, 5000));
}

TEST(RDataBuffer, AcknowledgementDropsThePacketsUpToItsIndex)
{
    DP::RDataBuffer b;
    // The queue may begin at any index, here 2; only the packets after the first must follow on.
    for (uint32_t i = 2; i <= 4; ++i) {
        P2PStrmRData* p = rdata(i);
        EXPECT_TRUE(b.push(p, 0));
        p->release();
    }
    b.ackUpTo(3, 0);
    ASSERT_EQ(b.count(), 1u);
    EXPECT_EQ(b.queued().front()->seqIndex(), 4u);
    // Counts the packets dropped, 2 and 3, and is not the acknowledged index.
    EXPECT_EQ(b.acknowledged(), 2u);
}

TEST(RDataBuffer, OnlyTheNextIndexIsQueuedAndOnlyTheNewestAsksForAnAck)
{
    DP::RDataBuffer b;
    P2PStrmRData* one = rdata(1, true);
    P2PStrmRData* two = rdata(2, true);
    P2PStrmRData* four = rdata(4, true);
    // Each push takes the ack request, and the no-delay flag with it, away from the packet queued
    // before. 4 is refused because 3 is missing, and a refused push leaves the flags of 2 alone.
    EXPECT_TRUE(b.push(one, 0));
    EXPECT_TRUE(b.push(two, 0));
    EXPECT_FALSE(b.push(four, 0));
    EXPECT_EQ(b.count(), 2u);
    EXPECT_FALSE(one->ackNow());
    EXPECT_EQ(one->sendFlags & Utils::IBuffer::BUF_NODELAY, 0u);
    EXPECT_TRUE(two->ackNow());
    for (auto* p : {one, two, four}) p->release();
}

TEST(RDataBuffer, AFullBufferRefusesFurtherPackets)
{
    TestSupport::LogCapture log;
    DP::RDataBuffer b;
    b.limit = 2;
    for (uint32_t i = 1; i <= 3; ++i) {
        P2PStrmRData* p = rdata(i);
        EXPECT_EQ(b.push(p, 0), i <= 2);
        p->release();
    }
    EXPECT_EQ(b.count(), 2u);
    EXPECT_EQ(log.countContaining("packets wait for acknowledgement (limit 2), refuse idx 3"), 1u);
    // One acknowledged packet makes room for one more. The refused 3 did not use up its index, so
    // a new packet with index 3 still fits.
    b.ackUpTo(1, 0);
    P2PStrmRData* p = rdata(3);
    EXPECT_TRUE(b.push(p, 0));
    p->release();
}

TEST(RDataBuffer, StalledAcknowledgementsResendTheQueueAskingForAnAck)
{
    Sink sink;
    DP::RDataBuffer b;
    b.resendTimeoutMs = 500;
    for (uint32_t i = 1; i <= 3; ++i) {
        P2PStrmRData* p = rdata(i);
        b.push(p, 100);
        p->release();
    }
    // Pushed at 100 with a time-out of 500: 499 have passed at 599, 500 at 600. None of the
    // packets was made with an ack request; the resend sets it on the last one.
    EXPECT_FALSE(b.onTimer(599, sink.stream.get()));
    EXPECT_TRUE(b.onTimer(600, sink.stream.get()));
    EXPECT_EQ(sink.sent(), (Sent{{1, false}, {2, false}, {3, true}}));
    // An acknowledgement restarts the wait.
    b.ackUpTo(2, 900);
    EXPECT_FALSE(b.onTimer(1399, sink.stream.get()));
    EXPECT_TRUE(b.onTimer(1400, sink.stream.get()));
    EXPECT_EQ(sink.sent(), (Sent{{3, true}}));
    b.ackUpTo(3, 1500);
    // An empty queue never times out, however late it is.
    EXPECT_FALSE(b.onTimer(99999, sink.stream.get()));
}

TEST(RDataBuffer, DataArrivesInOrderAcrossALoss)
{
    // Sender buffer -> (packet 3 lost) -> receiver index with cumulative acknowledgements.
    DP::RDataBuffer sender;
    sender.resendTimeoutMs = 500;
    DP::RDataIndex receiver;
    std::vector<uint32_t> delivered;
    uint32_t now = 0;
    // The acknowledgement names the last index taken in order, even when the packet that asks for
    // it is refused. With 3 lost, both 4 and 5 acknowledge 2 again, so 3 to 5 stay queued.
    auto arrive = [&](P2PStrmRData* p) {
        if (receiver.accept(*p, now)) {
            delivered.push_back(p->seqIndex());
            receiver.next();
        }
        if (p->ackNow()) sender.ackUpTo(receiver.lastAccepted(), now);
    };
    for (uint32_t i = 1; i <= 5; ++i) {
        P2PStrmRData* p = rdata(i, true);
        sender.push(p, now);
        if (i != 3) arrive(p);
        p->release();
    }
    EXPECT_EQ(delivered, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(sender.count(), 3u); // 3, 4 and 5 wait
    now = 600;
    Sink sink;
    ASSERT_TRUE(sender.onTimer(now, sink.stream.get()));
    // Copied because arrive() can acknowledge, which removes entries from the queue being walked.
    // The bare pointers hold long enough because only the newest packet, 5, still asks for an ack,
    // and it comes last.
    std::vector<P2PStrmRData*> resent(sender.queued().begin(), sender.queued().end());
    for (auto* p : resent) arrive(p);
    EXPECT_EQ(delivered, (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(sender.count(), 0u);
}

namespace {

// Holds a destination and passes it to updateDstConnection(), so the rule can be tested without a
// stream object.
struct Dst : DP::RDataManager {
    Dst() : RDataManager("RDataSender") {}
    std::shared_ptr<ASIO::IOStream> destination;
    bool update(ASIO::IOStream* lost, ASIO::IOStream* now) { return updateDstConnection(destination, lost, now); }
};

} // namespace

TEST(RDataManager, TheDestinationFollowsTheN0Connection)
{
    Sink a, b;
    Dst m;
    // The result tells whether the destination changed: a new connection is taken, and only the
    // loss of the one in use clears it.
    EXPECT_TRUE(m.update(nullptr, a.stream.get()));
    EXPECT_EQ(m.destination.get(), a.stream.get());
    EXPECT_FALSE(m.update(b.stream.get(), nullptr)); // not ours
    EXPECT_EQ(m.destination.get(), a.stream.get());
    EXPECT_TRUE(m.update(a.stream.get(), nullptr));
    EXPECT_EQ(m.destination, nullptr);
}

TEST(RDataManager, AnAcknowledgementCarriesTheRouteOfTheData)
{
    Sink s;
    P2PStrmRData* p = rdata(9);
    // The data has index 9, but the frame carries the 8 passed in, behind the route 3, 5 and
    // sender 7 copied from the data. The call with 0 must write nothing, or the comparison with a
    // single 28-byte frame fails.
    DP::RDataManager::sendRDataAck(*p, 8, s.stream.get());
    DP::RDataManager::sendRDataAck(*p, 0, s.stream.get()); // nothing taken yet: nothing to acknowledge
    p->release();
    TestSupport::drain(s.ctx);
    EXPECT_EQ(TestSupport::toHex(reinterpret_cast<const uint8_t*>(s.stream->written.data()), s.stream->written.size()),
              TestSupport::toHex(TestSupport::hex("1C000000 10100000 03000000 05000000 07000000 00000000 08000000")));
}
