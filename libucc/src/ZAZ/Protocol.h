#pragma once
// ZAZ::Protocol: the chat protocol on the session connection. Upgrades the connection with a
// WebSocket handshake, then reads and writes plain UCP packets (no WebSocket frames), routes
// responses to the transport and other packets to the processors, and sends keep-alive Pings.
// One per connection attempt; holds a reference to the client core. Thread: the connection's loop.
#include "UCP/BaseProtocol.h"
#include "Utils/Buffer.h"

#include <cstdint>
#include <string>

namespace ZAZ {

class ClientImpl;

class Protocol : public UCP::BaseProtocol {
public:
    static constexpr uint32_t kSizeLimit = 0x800000;
    static constexpr uint32_t kHandshakeBufferSize = 4096;
    // I/O time-out once the connection is up, seconds (in 4 steps: a Ping each step).
    static constexpr uint32_t kIOTimeoutSec = 240;

    explicit Protocol(ClientImpl* client);
    ~Protocol() override;

    bool onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t writeIdleTicks) override;
    void onConnected(ASIO::IOStream* stream) override;
    bool onDataReceived(ASIO::IOStream* stream, uint8_t*& data, uint32_t& size) override;
    void onAllDataSent(ASIO::IOStream* stream) override;
    void onIOError(ASIO::IOStream* stream, uint32_t op, const ASIO::Error& error) override;
    void onDisconnected(ASIO::IOStream* stream) override;
    bool onPacket(Protocols::LPPacket* packet) override;

    ClientImpl* client() const noexcept { return m_client; }
    bool handshakePending() const noexcept { return m_handshakePending; }

    // Set by the transport before connecting; an empty host means: no upgrade handshake.
    std::string host;
    std::string path;
    uint32_t ioTimeoutSec = kIOTimeoutSec;

private:
    bool onHandshakeData(ASIO::IOStream* stream, uint32_t size);
    static void startPackets(const std::shared_ptr<ASIO::IOStream>& stream);

    ClientImpl* m_client;
    Utils::Buffer m_handshake;
    bool m_handshakePending = false;
};

} // namespace ZAZ
