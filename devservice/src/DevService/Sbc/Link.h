#pragma once
// DevService::Sbc::Link: one WebSocket connection of the session border controller, plain or
// TLS. The upgrade request's target goes to the owner first, which accepts it, refuses it with a
// status (403, 404) or answers it with a redirect (3xx with a Location). Text messages go to the
// owner whole; sends are queued in order, up to maxQueuedBytes. A link's end says how it came (End): a closing handshake,
// the peer's transport ending without one, or anything else. Thread: the host's I/O thread.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace DevService::Sbc {

class Link {
public:
    // Sends queued past this many bytes drop the link.
    static constexpr size_t maxQueuedBytes = 4 * 1024 * 1024;

    struct Upgrade {
        int status = 101; // 101 accept; otherwise the HTTP status sent instead
        std::string location;
    };
    enum class End {
        Other,  // dropped here, timed out or failed otherwise (a peer gone silent ends so)
        Closed, // a closing handshake, either side's
        Cut,    // the peer's transport ended (end of stream, reset) without a close frame
    };
    struct Handlers {
        std::function<Upgrade(Link&, const std::string& target)> onUpgrade;
        std::function<void(Link&, const std::string& message)> onMessage;
        // Once per link, when it has ended for any reason.
        std::function<void(Link&)> onClosed;
    };

    virtual ~Link() = default;
    virtual void start() = 0;
    virtual void send(std::string message) = 0;
    // A closing handshake after what is queued.
    virtual void close() = 0;
    // Drops the TCP connection at once, without a closing handshake.
    virtual void drop() = 0;
    virtual bool open() const = 0;
    // How the link ended; Other until it has.
    End end() const { return m_end; }

    uint64_t id = 0;
    std::string target;
    uint32_t sid = 0;   // the WS2SIP session it serves, 0 before the upgrade is accepted
    std::string source; // the peer's address

protected:
    // The link's end, once: the upgrade and message handlers go, then the close handler runs; no
    // handler is called after it (the owner may be gone by then).
    void endOnce(Handlers& h, End how = End::Other)
    {
        if (m_ended) return;
        m_ended = true;
        m_end = how;
        auto closed = std::move(h.onClosed);
        h.onUpgrade = nullptr;
        h.onMessage = nullptr;
        if (closed) closed(*this);
    }
    bool m_ended = false;
    End m_end = End::Other;
};

// tls null: plain WebSocket.
std::shared_ptr<Link> makeLink(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context* tls, Link::Handlers h);

} // namespace DevService::Sbc
