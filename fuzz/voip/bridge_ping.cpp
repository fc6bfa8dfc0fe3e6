// Arbitrary datagrams as the bridge sends them to the client's UDP channel: pings (first word
// zero and a ping length) update the statistics and the channel status, anything else goes to
// the transport as media. Nothing may crash or read past the datagram.
#include "ASIO/EventLoop.h"
#include "FuzzLog.h"
#include "MTE/P2B/BridgeRTPTransport.h"
#include "MTE/P2B/UDPRTPChannel.h"
#include "MTE/RTPAgent.h"
#include "SBCInfo.h"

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
    static auto transport = qv::MTE::P2B::BridgeRTPTransport::Ptr::adopt(
        new qv::MTE::P2B::BridgeRTPTransport(loop, std::make_shared<qv::SBCInfo>(), &agent, 1));
    if (size < 1 || size > 1500 || transport->channels().empty()) return 0;
    auto& channel = static_cast<qv::MTE::P2B::BridgeRTPChannel&>(*transport->channels().front());
    channel.onPacket(data + 1, static_cast<uint32_t>(size - 1), data[0] & 1);
    return 0;
}
