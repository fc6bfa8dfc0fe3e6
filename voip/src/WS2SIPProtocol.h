#pragma once
// qv::WS2SIPProtocol: the WebSocket protocol object of one signalling connection attempt: sends
// the upgrade request, follows an HTTP 3xx of the upgrade as a redirect (never from TLS to
// plain), hands the open connection to its channel and sends an acknowledgement frame while the
// link is idle. Holds its channel weakly. Thread: the SIP engine's.
#include "XFL/WSProtocol.h"

#include <memory>
#include <string>

namespace qv {

class WSChannel;

class WS2SIPProtocol : public XFL::WSProtocol {
public:
    WS2SIPProtocol(std::weak_ptr<WSChannel> channel, std::string path, std::string host);

    void onConnected(ASIO::IOStream* stream) override;
    void checkUpgradeResponse(const uint8_t* data, uint32_t size) override;
    void onOpen() override;
    void onDisconnected(ASIO::IOStream* stream) override;
    bool onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t writeIdleTicks) override;

    // The connection at the bottom of the stack this protocol tops (with TLS or a proxy, the
    // stream it sees is the transport above it): what the channel knows as its connection.
    ASIO::IOStream* connection = nullptr;

private:
    std::weak_ptr<WSChannel> m_channel;
    std::string m_path, m_host;
};

} // namespace qv
