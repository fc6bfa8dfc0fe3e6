#pragma once
// qv::MTE::P2B::RTPGWProtocol: the WebSocket of one RTP gateway connection. After the upgrade it
// names the bridge ("SETDST host:port"); the gateway answers "READY". RTP and the bridge pings
// travel in frames of opcode 3, RTCP in opcode 4. Holds its channel without a count; the channel
// detaches itself before it goes. Thread: the transport's loop.
#include "Protocols/WEBSocket.h"

#include <string>

namespace qv::MTE::P2B {

class GWRTPChannel;

class RTPGWProtocol : public Protocols::WEBSocket {
public:
    static constexpr uint32_t kRtpOpcode = 3;
    static constexpr uint32_t kRtcpOpcode = 4;

    RTPGWProtocol(GWRTPChannel* channel, std::string path, std::string host);
    ~RTPGWProtocol() override;

    void onConnected(ASIO::IOStream* stream) override;
    void onOpen() override;
    void onFrameData(uint32_t opcode, const uint8_t* data, uint32_t size) override;
    void onDisconnected(ASIO::IOStream* stream) override;

    void sendText(const std::string& text);
    // "ACTIVATE" / "DEACTIVATE": the channel became the active one, or stopped being it.
    void sendActivate();
    void sendDeactivate();
    void sendPacket(bool rtcp, const uint8_t* data, uint32_t size);
    // Forgets the channel and closes the WebSocket (a close frame when open, else the stream).
    void detachChannel();
    bool isOpen() const noexcept { return connState == Open; }

private:
    void onCommand(const std::string& text);

    std::string m_path, m_host;
    GWRTPChannel* m_channel;
};

} // namespace qv::MTE::P2B
