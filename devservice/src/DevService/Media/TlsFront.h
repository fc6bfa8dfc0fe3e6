#pragma once
// DevService::Media::TlsFront: a TLS listener on a loopback port that ends TLS with the service's
// server certificate and pipes each connection's plaintext to a plain TCP port on the same host,
// so that the media gateway is also reachable as "wss://". Runs on a thread of its own; a
// connection whose handshake fails or whose target refuses is closed.
#include <boost/asio/ssl/context.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace DevService::Media {

class TlsFront {
public:
    // tls is the server context (certificate and key loaded); it must outlive the front.
    TlsFront(boost::asio::ssl::context& tls, uint16_t targetPort, const std::string& host = "127.0.0.1");
    ~TlsFront();
    TlsFront(const TlsFront&) = delete;
    TlsFront& operator=(const TlsFront&) = delete;

    uint16_t port() const noexcept { return m_port; }
    // Connections whose handshake completed so far.
    uint32_t handshakes() const noexcept;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
    uint16_t m_port = 0;
};

} // namespace DevService::Media
