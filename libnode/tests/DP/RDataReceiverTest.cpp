/*
 * Feeds hand-built packets to an RDataReceiver and checks which of them are queued, announced to
 * the session's listener and acknowledged on the link; the later tests check the Data records that
 * wrap such packets. SetUp starts a session with a recording listener and connects a recording
 * stream. A test pushes packets in through receive() and reads the outcome from popAll(), acks()
 * and listener.events(). The session works on `loop` and the link on `ctx`, so they have to be
 * pumped separately.
 */
#include "DP/Net/RDataReceiver.h"

#include "DP/Net/NodeDataImpl.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Net/SessionImpl.h"
#include "DP/Net/StrmRDataImpl.h"
#include "DPTest/RecordingListener.h"

#include "ASIO/EventLoop.h"
#include "TestSupport/AsioTestSupport.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using DP::Packets::P2PStrmRData;
using TestSupport::pumpUntil;

// The stream id is 5 with the top bit set, so a record built from this packet must report sid() 5
// and not 0x80000005. The route 3, 9 is what shows up in the listener as "strmRData 3 9". The
// caller owns the returned reference.
P2PStrmRData* rdata(uint32_t sender, uint32_t index, bool ack = false, const char* text = "x")
{
    auto* p = new P2PStrmRData(4, 0x80000005u, text, static_cast<uint32_t>(std::strlen(text)));
    p->setRoute(3, 9, sender);
    p->setSeqIndex(index);
    p->setAckNow(ack);
    return p;
}

class RDataReceiverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = new DP::Net::SessionImpl(nullptr, "dp://h:1/", loop);
        ASSERT_EQ(session->start(&listener), DP::Net::Session::Done);
        auto c = std::make_shared<TestSupport::RecordingProtocol::Counters>();
        link = TestSupport::TestStream::create(ctx, new TestSupport::RecordingProtocol(c));
        link->connect();
        ASSERT_TRUE(pumpUntil(ctx, [&] { return link->state() == ASIO::IOStream::Connected; }));
    }
    void TearDown() override
    {
        link->close();
        TestSupport::drain(ctx);
        session->release(true);
        EXPECT_TRUE(pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
    }

    // Hands a packet over as the protocol would (it keeps and drops its own reference).
    void receive(DP::Net::RDataReceiver& r, P2PStrmRData* p)
    {
        r.onNewDataReceived(p, link.get());
        p->release();
    }
    // Indexes of the acknowledgements written on the link so far.
    std::vector<uint32_t> acks()
    {
        // Runs what is pending on the link's context first, so that acknowledgements still on
        // their way are in `written`.
        TestSupport::drain(ctx);
        std::vector<uint32_t> out;
        const std::string& w = link->written;
        // The length word at the start of a packet covers the whole packet, header included, so
        // adding it leads to the next one. The walk starts at the first byte again on each call,
        // so the result covers the link's whole life and not just what is new.
        for (size_t at = 0; at + 8 <= w.size();) {
            uint32_t len, type, idx;
            std::memcpy(&len, w.data() + at, 4);
            std::memcpy(&type, w.data() + at + 4, 4);
            if (type == DP::Packets::Type::P2PStrmRDataAck) {
                std::memcpy(&idx, w.data() + at + 24, 4);
                out.push_back(idx);
            }
            at += len;
        }
        return out;
    }
    // The sequence index of every packet popped, in order.
    std::vector<uint32_t> popAll(DP::Net::RDataReceiver& r)
    {
        std::vector<uint32_t> out;
        // pop() answers null once the queue is empty, and the popped reference is the caller's to
        // release.
        while (P2PStrmRData* p = r.pop()) {
            out.push_back(p->seqIndex());
            p->release();
        }
        return out;
    }

    ASIO::EventLoop loop{false};
    boost::asio::io_context ctx;
    std::shared_ptr<TestSupport::TestStream> link;
    DPTest::RecordingListener listener;
    DP::Net::SessionImpl* session = nullptr;
};

TEST_F(RDataReceiverTest, PacketsAreQueuedInOrderOncePerIndexAndEachIsAnnounced)
{
    DP::Net::RDataReceiver r(*session);
    receive(r, rdata(7, 1));
    receive(r, rdata(7, 2));
    receive(r, rdata(7, 2)); // repeated
    receive(r, rdata(8, 1)); // another sender counts on its own
    receive(r, rdata(7, 3));
    // The repeated index 2 of sender 7 is gone, while index 1 of sender 8 is kept although sender
    // 7 already used it. Four queued packets go with four events, so the repeated one is not
    // announced either.
    EXPECT_EQ(popAll(r), (std::vector<uint32_t>{1, 2, 1, 3}));
    EXPECT_EQ(listener.events(),
              (std::vector<std::string>{"strmRData 3 9", "strmRData 3 9", "strmRData 3 9", "strmRData 3 9"}));
}

TEST_F(RDataReceiverTest, AnAcknowledgementNeverCoversARefusedPacket)
{
    DP::Net::RDataReceiver r(*session);
    receive(r, rdata(7, 1, true));
    receive(r, rdata(7, 3, true)); // 2 is missing: refused, acknowledged up to 1
    receive(r, rdata(7, 2, true));
    // Packet 1 is answered with 1, packet 3 with 1 again because 2 is still missing, and packet 2
    // with 2. Packet 3 is not held back for later: the queue ends at 2, so the sender has to send
    // it again.
    EXPECT_EQ(acks(), (std::vector<uint32_t>{1, 1, 2}));
    EXPECT_EQ(popAll(r), (std::vector<uint32_t>{1, 2}));
}

TEST_F(RDataReceiverTest, APulledRecordOutlivesTheSessionStopAndThenLetsItGo)
{
    auto r = std::make_unique<DP::Net::RDataReceiver>(*session);
    receive(*r, rdata(7, 1, false, "hello"));
    // The record takes over the reference that pop() returned, so there is no release here.
    // NodeDataImpl differs: its callers still release their own reference after building the
    // record.
    auto rec = RefObj::Ptr<DP::Net::Data>::adopt(new DP::Net::StrmRDataImpl(*session, r->pop()));
    r.reset();
    session->release(true);
    session = nullptr;
    TestSupport::drain(loop);
    // The receiver is gone and the session released, yet the record still keeps the session alive.
    // The count drops to 0 only after `rec` is cleared and the loop has run.
    EXPECT_EQ(DP::Net::SessionImpl::liveCount(), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec->data()), rec->size()), "hello");
    EXPECT_EQ(rec->sid(), 5u); // the acknowledge bit is not part of the id
    EXPECT_EQ(rec->rdataType(), 4u);
    EXPECT_EQ(rec->flags(), 0u);
    rec = nullptr;
    EXPECT_TRUE(pumpUntil(loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }));
    session = new DP::Net::SessionImpl(nullptr, "dp://h:1/", loop); // for TearDown
}

TEST_F(RDataReceiverTest, NodeDataShowsItsPayloadAndFlags)
{
    auto* p = new DP::Packets::P2PNodeData(3, 11, 12, "ab", 2);
    // The word at byte 20 of the packet is the one flags() returns.
    p->setU32At(20, 0x55);
    auto rec = RefObj::Ptr<DP::Net::Data>::adopt(new DP::Net::NodeDataImpl(*session, p));
    p->release();
    EXPECT_EQ(rec->size(), 2u);
    EXPECT_EQ(std::memcmp(rec->data(), "ab", 2), 0);
    EXPECT_EQ(rec->flags(), 0x55u);
    DP::Net::Data::Block b;
    EXPECT_FALSE(rec->readBlock(b));
    EXPECT_EQ(rec->sid(), 0u);
}

TEST_F(RDataReceiverTest, EachUnexpectedCallOfARecordLogsItsOwnText)
{
    auto* n = new DP::Packets::P2PNodeData(3, 11, 12, "ab", 2);
    auto node = RefObj::Ptr<DP::Net::Data>::adopt(new DP::Net::NodeDataImpl(*session, n));
    n->release();
    auto r = RefObj::Ptr<DP::Net::Data>::adopt(new DP::Net::StrmRDataImpl(*session, rdata(11, 1)));
    DP::Net::Data::Block b;
    const struct {
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {[&] { node->openBlocks(); }, "Unexpected call NodeDataImpl::openBlocks()"},
        {[&] { node->readBlock(b); }, "Unexpected call NodeDataImpl::readBlock()"},
        {[&] { node->sid(); }, "Unexpected call "},
        {[&] { node->rdataType(); }, "Unexpected call NodeDataImpl::rdataType()"},
        {[&] { r->flags(); }, "Unexpected call StrmRDataImpl::flags()"},
        {[&] { r->openBlocks(); }, "Unexpected call StrmRDataImpl::openBlocks()"},
        {[&] { r->readBlock(b); }, "Unexpected call StrmRDataImpl::readBlock()"},
    };
    TestSupport::LogCapture& log = TestSupport::LogCapture::get();
    for (const auto& c : cases) {
        // Clearing before the call leaves just that call's messages, and comparing the whole list
        // also catches a second message. The text for sid() on node data is the bare prefix with
        // its trailing blank; the other texts name class and method.
        log.clear();
        c.call();
        EXPECT_EQ(log.texts(Log::PNC), std::vector<std::string>{c.text}) << c.text;
    }
}

} // namespace
