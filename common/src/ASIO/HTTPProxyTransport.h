#pragma once
// ASIO::HTTPProxyTransport: opens a tunnel through an HTTP proxy with CONNECT. Sits directly
// above the client connection to the proxy; once the proxy answers 200 it takes itself out of
// the chain and the layer above learns only then that it is connected. Until then the layer
// above can neither read nor write. Refusals throw from the read path of the connection.
// The target is checked before it goes on the wire: a host name or IPv4 literal without
// spaces or control characters, or an IPv6 literal (sent in brackets); a port of 1 to 65535.
// Thread: the event loop of the connection.
#include "ASIO/IOTransport.h"
#include "Protocols/HTTP/HeadReader.h"
#include "Utils/Buffer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ASIO {

class HTTPProxyTransport : public IOTransport {
public:
    HTTPProxyTransport(EventLoop& loop, Protocols::IProtocol* upperProtocol);
    ~HTTPProxyTransport() override;

    using IOTransport::onConnected;
    using IOTransport::onDataReceived;

    // Stream side: not allowed while the tunnel is being opened.
    void requestData(uint8_t* data, uint32_t size) override;
    void sendBuffer(Utils::IBuffer* buffer) override;

    // Protocol side (the connection to the proxy).
    void onConnected(IOStream* stream) override;
    bool onDataReceived(IOStream* stream, uint8_t*& data, uint32_t& size) override;

    // The target as written after CONNECT and Host (IPv6 in brackets); throws Exception when
    // the host or port cannot be sent safely.
    static std::string authority(const std::string& host, uint32_t port);

    // Set by the creator before the connection below is started.
    std::string targetHost;
    uint32_t targetPort = 0;

private:
    static void completeProxyConnection(const std::shared_ptr<HTTPProxyTransport>& transport,
                                        const std::shared_ptr<IOStream>& stream);

    // The reply head may fill the response buffer, no more.
    static constexpr uint32_t kResponseBuffer = 4096;

    Utils::Buffer m_response;
    Protocols::HTTP::HeadReader m_headReader;
};

} // namespace ASIO
