#pragma once
// DevService::DataNet::Link: one framed DP connection (8-byte header: u32 length, u32 type) of
// the data-network server or its system proxy. Frames are made into libdp packets by the given
// factory, verified and handed to the owner one at a time; a frame of a bad length, an unknown
// type, a size the packet does not have, a failed verification or a handler that throws ends the
// connection with its message. Sending copies the packet's bytes into a queue that a delay may
// hold back; StartTLS switches the connection to TLS before the next frame is read. A link that
// sends nothing for the receive limit ends ("IO Timeout"); one that was written nothing for the
// keep-alive interval gets KeepAlive; a send queue past its bound ends the link.
// Thread: the I/O context's thread.
#include "DevService/IdleTimer.h"

#include "DP/Packets/BasePacket.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace DevService::DataNet {

class Link : public std::enable_shared_from_this<Link> {
public:
    using Factory = DP::Packets::BasePacket* (*)(uint32_t type, uint32_t bodySize);
    // The packet stays the caller's; throwing ends the connection with the exception's text.
    using Handler = std::function<void(Link&, const DP::Packets::BasePacket&)>;
    using Closed = std::function<void(Link&, const std::string& reason)>;
    struct Limits {
        std::chrono::milliseconds receive{20000};  // 0: none
        std::chrono::milliseconds keepAlive{5000}; // 0: none
        size_t queuedBytes = 8u * 1024 * 1024;
    };

    Link(boost::asio::ip::tcp::socket socket, Factory factory, std::string name, Limits limits);
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    void start(Handler handler, Closed closed);
    // Sends the packet (its bytes are copied; the packet stays the caller's).
    void send(const DP::Packets::BasePacket& packet);
    // Sends raw bytes as they are (the malformed-frame knob).
    void sendRaw(std::string bytes, bool closeAfter = false);
    // Sends the packet, then closes once it is written.
    void sendAndClose(const DP::Packets::BasePacket& packet);
    // From a handler: the TLS handshake (server side) runs before the next frame is read; then
    // done runs.
    void startTls(boost::asio::ssl::context& ctx, std::function<void()> done);
    void close(const std::string& reason);

    // Every frame sent from now is held back this long.
    void setDelay(std::chrono::milliseconds d) { m_delay = d; }
    bool open() const { return !m_closed; }
    bool secured() const { return m_tls != nullptr; }
    const std::string& name() const { return m_name; }
    uint32_t peerIPv4() const { return m_peerIPv4; }
    // The node bound to this link (0: none yet).
    uint32_t node = 0;
    // The owner's stage of the link.
    uint32_t stage = 0;

private:
    struct Out {
        std::string bytes;
        std::chrono::steady_clock::time_point due;
        bool closeAfter = false;
    };
    void readHeader();
    void readBody(DP::Packets::BasePacket* packet);
    void deliver(DP::Packets::BasePacket* packet);
    void pump();
    void keepAlive();
    template <class Buffers, class Done>
    void asyncRead(const Buffers& b, Done&& done);
    template <class Buffers, class Done>
    void asyncWrite(const Buffers& b, Done&& done);

    boost::asio::ip::tcp::socket m_socket;
    std::unique_ptr<boost::asio::ssl::stream<boost::asio::ip::tcp::socket&>> m_tls;
    boost::asio::steady_timer m_timer;
    IdleTimer m_receiveIdle;
    IdleTimer m_writeIdle;
    Limits m_limits;
    size_t m_queued = 0;
    Factory m_factory;
    std::string m_name;
    Handler m_handler;
    Closed m_closedHandler;
    uint8_t m_header[8] = {};
    std::deque<Out> m_out;
    bool m_writing = false;
    bool m_closed = false;
    bool m_overflowed = false;
    std::function<void()> m_tlsPending;
    boost::asio::ssl::context* m_tlsContext = nullptr;
    std::chrono::milliseconds m_delay{0};
    uint32_t m_peerIPv4 = 0;
};

} // namespace DevService::DataNet
