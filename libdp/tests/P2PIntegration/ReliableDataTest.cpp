// Reliable data between two linked nodes over loopback TCP: a packet lost on the way is resent
// when acknowledgements stall, and the receiver takes every packet once and in order.
#include "DP/Packets/P2PPackets.h"
#include "DP/RDataBuffer.h"
#include "DP/RDataIndex.h"
#include "DP/RDataManager.h"
#include "Loopback.h"
#include "Stream/StreamFixture.h"

#include <gtest/gtest.h>

using DP::Packets::P2PStrmRData;
using DPTest::Loopback;
using DPTest::TestHost;

namespace {

uint32_t g_now = 0;

// Sends through a resend buffer; drops the packets it is told to lose on their first way out.
class Sender : public DP::RDataManager {
public:
    Sender() : RDataManager("RDataSender") { buffer.resendTimeoutMs = 500; }
    void sendNewData(P2PStrmRData* p, bool requestAck) override
    {
        p->setRoute(1, 2, 7);
        p->setSeqIndex(buffer.nextIndex());
        p->setAckNow(requestAck);
        const bool lose = p->seqIndex() == loseIndex;
        if (!buffer.push(p, g_now) || lose || !destination) {
            p->release();
            return;
        }
        destination->sendBuffer(p);
    }
    void onDataAckReceived(DP::Packets::P2PStrmRDataAck* a) override { buffer.ackUpTo(a->index(), g_now); }

    DP::RDataBuffer buffer;
    ASIO::IOStream* destination = nullptr;
    uint32_t loseIndex = 0;
};

class Receiver : public DP::RDataManager {
public:
    Receiver() : RDataManager("RDataReceiver") {}
    void onNewDataReceived(P2PStrmRData* p, ASIO::IOStream* connection) override
    {
        if (index.accept(*p, g_now)) {
            delivered.emplace_back(reinterpret_cast<const char*>(p->payload()), p->payloadSize());
            index.next();
        }
        if (p->ackNow()) sendRDataAck(*p, index.lastAccepted(), connection);
    }
    DP::RDataIndex index;
    std::vector<std::string> delivered;
};

template <class M>
class WithRDM : public DPTest::Stream {
public:
    WithRDM(DP::BaseNode* n0) : Stream(1, 2, 1, "rdata", n0) {}
    DP::RDataManager* createRDM(uint32_t) override { return new M; }
    M& manager() { return *static_cast<M*>(rdm()); }
};

} // namespace

TEST(P2PReliableData, ALostPacketIsResentAndTheReceiverTakesAllInOrder)
{
    TestHost a{7, 0xA1, "7:a"}, b{9, 0xB2, "9:b"};
    a.nodes[9] = {0xB2, 0};
    b.nodes[7] = {0xA1, 0};
    auto n0 = makeRef<DPTest::Node>(7, 0xA1);
    auto out = makeRef<WithRDM<Sender>>(n0.get());
    auto in = makeRef<WithRDM<Receiver>>(n0.get());
    out->init();
    in->init();
    a.streams[2] = out;
    b.streams[2] = in;
    {
        Loopback lb(b);
        lb.dial(a, 9, 0xB2);
        ASSERT_TRUE(lb.pump([&] { return a.figures >= 1 && b.figures >= 1; }));
        Sender& sender = out->manager();
        sender.destination = lb.client.get();
        sender.loseIndex = 3;
        for (int i = 1; i <= 5; ++i) {
            const std::string text = "m" + std::to_string(i);
            sender.sendNewData(new P2PStrmRData(0, 1, text.data(), static_cast<uint32_t>(text.size())), true);
        }
        Receiver& receiver = in->manager();
        // 1 and 2 arrive and are acknowledged; 4 and 5 wait behind the gap.
        ASSERT_TRUE(lb.pump([&] { return sender.buffer.count() == 3; }));
        EXPECT_EQ(receiver.delivered, (std::vector<std::string>{"m1", "m2"}));
        // No acknowledgement for 500 ms: the queue goes again.
        g_now += 600;
        ASSERT_TRUE(sender.buffer.onTimer(g_now, lb.client.get()));
        ASSERT_TRUE(lb.pump([&] { return sender.buffer.count() == 0; }));
        EXPECT_EQ(receiver.delivered, (std::vector<std::string>{"m1", "m2", "m3", "m4", "m5"}));
        EXPECT_TRUE(lb.acceptedErrors.empty());
        EXPECT_TRUE(lb.connectingErrors.empty());
        sender.destination = nullptr;
    }
    a.streams.clear();
    b.streams.clear();
}
