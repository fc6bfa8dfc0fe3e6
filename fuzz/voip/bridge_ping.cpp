// Arbitrary datagrams as the bridge sends them to the client's UDP channel of a call with keys:
// pings (first word zero and a ping length) update the statistics and the channel status, anything
// else goes to the transport as media, which checks and decrypts it. Each input gets a transport
// of its own with the keys of its suite; half the inputs are protected by the sender's keys first
// (Fuzz::SrtpInput). Nothing may crash or read past the datagram.
#include "ASIO/EventLoop.h"
#include "FuzzLog.h"
#include "MTE/P2B/BridgeRTPTransport.h"
#include "MTE/P2B/UDPRTPChannel.h"
#include "MTE/RTPAgent.h"
#include "SBCInfo.h"
#include "SrtpFuzzInput.h"

#include <cstdint>

namespace {

class NullAgent : public qv::MTE::RTPAgent {
public:
    void onRTPPacket(const uint8_t*, uint32_t) override {}
    void onRTCPPacket(const uint8_t*, uint32_t) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    static ASIO::EventLoop loop(false);
    static NullAgent agent;
    if (size < 1 || size > 1500) return 0;
    const Fuzz::SrtpInput in = Fuzz::srtpInput(data, size);
    auto transport = qv::MTE::P2B::BridgeRTPTransport::Ptr::adopt(
        new qv::MTE::P2B::BridgeRTPTransport(loop, std::make_shared<qv::SBCInfo>(), &agent, 1));
    transport->setMediaEncryption(Fuzz::srtpKeys(in.suite, true));
    if (!transport->channels().empty()) {
        const std::vector<uint8_t> datagram = Fuzz::srtpProtect(in);
        auto& channel = static_cast<qv::MTE::P2B::BridgeRTPChannel&>(*transport->channels().front());
        channel.onPacket(Fuzz::datagramBytes(datagram), static_cast<uint32_t>(datagram.size()), in.rtcp);
    }
    transport->close();
    return 0;
}
