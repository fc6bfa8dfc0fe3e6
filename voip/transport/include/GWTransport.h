#pragma once
// qv::GWTransport: a TCP stream tunnelled through a media gateway's WebSocket. A layer of the
// transport chain (like TLS or the HTTP proxy transport): towards the stream below it speaks
// WebSocket, towards the protocol above it is an ordinary stream. After the upgrade to
// path + "tcp.gw" it sends "CONNECT <target>"; the gateway answers exactly "CONNECTED" (any other
// text closes the tunnel with the bad-command error), mode 1 then sends "FORWARD_MY_IP", and the
// protocol above is told it is connected. Every buffer the protocol above sends goes out as one
// binary frame; binary frames received are its stream data. Mode 3 opens path + "bwm.gw",
// reports connected at once and hands every frame to the frame sink (the bandwidth protocol).
// Before the tunnel is up the idle steps ping the gateway. Thread: the chain's event loop.
#include "ASIO/IOTransport.h"
#include "ASIO/ReadBuffer.h"
#include "Protocols/WEBSocket.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qv {

class GWTransport : public ASIO::IOTransport {
public:
    enum Mode : int32_t { ForwardMyIP = 1, Tunnel = 2, Bandwidth = 3 };
    using FrameSink = std::function<void(uint32_t opcode, const uint8_t* data, uint32_t size)>;

    GWTransport(ASIO::EventLoop& loop, Protocols::IProtocol* upperProtocol, std::string target, std::string path,
                std::string host, int32_t mode);
    ~GWTransport() override;

    using ASIO::IOTransport::close;
    using ASIO::IOTransport::onConnected;
    using ASIO::IOTransport::onDataReceived;

    // Stream side (the protocol above).
    void requestData(uint8_t* data, uint32_t size) override;
    void sendBuffer(Utils::IBuffer* buffer) override;
    void close() override;

    // Protocol side (the stream below).
    void onConnected(ASIO::IOStream* stream) override;
    bool onDataReceived(ASIO::IOStream* stream, uint8_t*& data, uint32_t& size) override;
    void onAllDataSent(ASIO::IOStream* stream) override;
    void onDisconnected(ASIO::IOStream* stream) override;
    bool onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t writeIdleTicks) override;

    // Mode 3: where the frames go, and a text command to the gateway.
    void setFrameSink(FrameSink sink) { m_frameSink = std::move(sink); }
    void sendText(const std::string& text);

    int32_t mode() const noexcept { return m_mode; }
    bool webSocketOpen() const noexcept { return m_socket.connState == Protocols::WEBSocket::Open; }

private:
    class Socket : public Protocols::WEBSocket {
    public:
        // Frames of the reserved data opcodes (3..7) reach onFrame too, which drops them.
        explicit Socket(GWTransport& owner) : WEBSocket(16384, 1048576), m_owner(owner)
        {
            extraDataOpcodes = kReservedDataOpcodes;
        }
        void onOpen() override { m_owner.onOpen(); }
        void onFrameData(uint32_t op, const uint8_t* data, uint32_t size) override { m_owner.onFrame(op, data, size); }
        // The chain releases the transport, which holds this socket.
        void release(ASIO::IOStream*) override {}

    private:
        GWTransport& m_owner;
    };

    void onOpen();
    void onFrame(uint32_t opcode, const uint8_t* data, uint32_t size);
    void reportConnected();

    std::string m_target, m_path, m_host;
    const int32_t m_mode;
    Socket m_socket;
    ASIO::ReadBuffer m_reader;
    FrameSink m_frameSink;
    bool m_reported = false;
};

} // namespace qv
