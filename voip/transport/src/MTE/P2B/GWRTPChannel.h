#pragma once
// qv::MTE::P2B::GWRTPChannel: the bridge reached through the RTP gateway WebSocket, direct
// ("DIRECT_GW", 40000) or through the HTTP proxy ("PROXY_GW", 20000). Started with index i it
// connects after 2i ticks; a failed start retries after 80 ticks (20 s), a lost connection after
// 2 (500 ms). Status 1 while connecting, 2 once the gateway said "READY". Sends from the media
// threads are posted to the loop.
#include "MTE/P2B/BridgeRTPChannel.h"

#include <memory>
#include <string>

namespace ASIO {
class ClientConnection;
}

namespace qv::MTE::P2B {

class RTPGWProtocol;

class GWRTPChannel : public BridgeRTPChannel {
public:
    static constexpr int32_t kDirectType = 40000;
    static constexpr int32_t kProxyType = 20000;

    GWRTPChannel(BridgeRTPTransport& transport, bool proxied);
    ~GWRTPChannel() override;

    void start(int32_t index) override;
    void onTimer() override;
    void stop() override;
    void close() override;
    void activate() override;
    void deactivate() override;
    bool sendRTP(const uint8_t* data, uint32_t length) override { return post(false, data, length); }
    bool sendRTCP(const uint8_t* data, uint32_t length) override { return post(true, data, length); }
    bool sendRTPPing(const uint8_t* data, uint32_t length) override;
    bool sendRTCPPing(const uint8_t* data, uint32_t length) override { return sendRTPPing(data, length); }
    void restart() override {}

    void connect();
    void disconnect();
    void onConnectionLost();
    void onGatewayReady(RTPGWProtocol* protocol);
    const std::string& dstHost() const;
    uint16_t dstPort() const;

    int32_t countdown() const noexcept { return m_countdown; }
    bool proxied() const noexcept { return m_proxied; }

private:
    bool post(bool rtcp, const uint8_t* data, uint32_t length);

    const bool m_proxied;
    int32_t m_countdown = 0;
    std::shared_ptr<ASIO::ClientConnection> m_connection;
    RTPGWProtocol* m_connecting = nullptr; // the connection's protocol until it is gone
    RTPGWProtocol* m_protocol = nullptr;   // set once "READY" came
};

} // namespace qv::MTE::P2B
