// Arbitrary datagrams from the peer's endpoint to a direct channel of a call with keys: PING and
// PONG records (96 bytes, first word 0, type 1), STUN answers (36 bytes, type 2), other command
// packets and media, which the transport checks and decrypts. Each input gets a transport of its
// own with the keys of its suite; half the inputs are protected by the sender's keys first
// (Fuzz::SrtpInput). Bit 3 of the first byte sends the datagram from the STUN responder's endpoint
// to the STUN channel instead (its answers reach only that channel), and bit 4 writes this end's
// own id, key and stream into a STUN answer, as a real responder echoes them, so that it is taken
// rather than declined. Probes with wrong ids are declined; nothing may crash or read past the
// datagram.
#include "ASIO/EventLoop.h"
#include "FuzzLog.h"
#include "MTE/P2P/DirectRTPChannel.h"
#include "MTE/P2P/DirectRTPTransport.h"
#include "MTE/RTPAgent.h"
#include "MTE/Wire.h"
#include "SBCInfo.h"
#include "SrtpFuzzInput.h"
#include "TestSupport/Pump.h"

#include <cstdint>

namespace {

class NullAgent : public qv::MTE::RTPAgent {
public:
    void onRTPPacket(const uint8_t*, uint32_t) override {}
    void onRTCPPacket(const uint8_t*, uint32_t) override {}
};

qv::MTE::P2P::DirectRTPTransport::Ptr make(ASIO::EventLoop& loop, NullAgent& agent)
{
    auto sbc = std::make_shared<qv::SBCInfo>();
    {
        Utils::MutexLock sbcLock(sbc->lock);
        sbc->sid = 5;
        sbc->mediaKey = 50;
        sbc->localIPv4 = "7F000001";
        sbc->stunServer = "127.0.0.1:9";
    }
    auto t = qv::MTE::P2P::DirectRTPTransport::Ptr::adopt(new qv::MTE::P2P::DirectRTPTransport(loop, sbc, &agent, 1));
    t->start(nullptr);
    t->setPeerInfo("id:6,key:60,strm:7,sec:cHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBw");
    t->addPeerICE("type:1,id:1,priority:80000,ip4:7F000001,port:9");
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    static ASIO::EventLoop loop(false);
    static NullAgent agent;
    if (size < 1 || size > 1500) return 0;
    const Fuzz::SrtpInput in = Fuzz::srtpInput(data, size);
    auto transport = make(loop, agent);
    transport->setMediaEncryption(Fuzz::srtpKeys(in.suite, true));
    std::vector<uint8_t> datagram = Fuzz::srtpProtect(in);
    if (data[0] & 8) {
        // The STUN responder the SBC record names (127.0.0.1:9).
        const boost::asio::ip::udp::endpoint responder(boost::asio::ip::make_address("127.0.0.1"), 9);
        if ((data[0] & 16) && datagram.size() >= 36) {
            const auto& my = transport->my();
            qv::MTE::putLE32(datagram.data() + 20, my.id);
            qv::MTE::putLE32(datagram.data() + 24, my.key);
            qv::MTE::putLE32(datagram.data() + 28, my.strm);
            qv::MTE::putLE32(datagram.data() + 32, 0);
        }
        for (const auto& channel : transport->channels())
            if (auto* stun = dynamic_cast<qv::MTE::P2P::STUNRTPChannel*>(channel.get()))
                stun->onPacket(Fuzz::datagramBytes(datagram), static_cast<uint32_t>(datagram.size()), responder);
    } else if (!transport->channels().empty()) {
        auto& lan = static_cast<qv::MTE::P2P::DirectRTPChannel&>(*transport->channels().front());
        lan.onPacket(Fuzz::datagramBytes(datagram), static_cast<uint32_t>(datagram.size()), lan.peerEndpoint());
    }
    transport->close();
    // What the start and the close queued runs now: left on the loop, which never runs, it piled
    // up with each input and made every input a leak check.
    transport = nullptr;
    TestSupport::drain(loop);
    return 0;
}
