/*
 * Runs a WebSocket connection over plain TCP or TLS as a chain of asynchronous steps: a TLS
 * handshake where needed, the upgrade request, the owner's decision, the accept, then one read
 * after another. Each pending step holds a shared pointer to the link, which keeps it alive until
 * the handler has run. Outgoing messages wait in a queue that a single write loop drains, and a
 * requested close waits for that loop. Failures, refusals, drops and finished closes all meet in
 * ended(), which reports to the owner once.
 */
#include "DevService/Sbc/Link.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>

namespace DevService::Sbc {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

// A close frame ends a read with error::closed; a peer whose socket closed without one (its
// program ended or was killed: its kernel closes the socket) ends it with the stream's end or reset.
Link::End endOf(const beast::error_code& ec)
{
    if (ec == websocket::error::closed) return Link::End::Closed;
    if (ec == boost::asio::error::eof || ec == boost::asio::error::connection_reset ||
        ec == boost::asio::error::broken_pipe || ec == boost::asio::ssl::error::stream_truncated)
        return Link::End::Cut;
    return Link::End::Other;
}

template <class Next>
class LinkImpl : public Link, public std::enable_shared_from_this<LinkImpl<Next>> {
public:
    template <class... Args>
    LinkImpl(Handlers h, Args&&... args) : m_h(std::move(h)), m_ws(std::forward<Args>(args)...)
    {}

    void start() override
    {
        m_ws.read_message_max(1024 * 1024);
        auto self = this->shared_from_this();
        // A plain socket has no async_handshake, so the TLS branch has to be discarded at compile
        // time.
        if constexpr (std::is_same_v<Next, tcp::socket>) {
            readRequest();
        } else {
            m_ws.next_layer().async_handshake(boost::asio::ssl::stream_base::server, [self](beast::error_code ec) {
                if (ec) return self->ended(endOf(ec));
                self->readRequest();
            });
        }
    }
    // Messages sent before the upgrade completes wait for it.
    void send(std::string message) override
    {
        if (m_ended) return;
        // A peer that reads nothing is dropped rather than queued for without end.
        if (m_outBytes + message.size() > maxQueuedBytes) return drop();
        // A message counts until its write completes, so the one being written still weighs on the
        // limit.
        m_outBytes += message.size();
        m_out.push_back(std::move(message));
        // Beast allows one write at a time; a loop already running picks the message up itself.
        if (m_open && !m_writing) pump();
    }
    void close() override
    {
        // Before the upgrade completes this does nothing; drop() is the way to end a link then.
        if (!m_open || m_closing) return;
        m_closing = true;
        if (!m_writing) startClose();
    }
    void drop() override
    {
        beast::error_code ec;
        // Closing the socket cancels what is pending on it. Those handlers call ended() again, and
        // endOnce ignores the repeat.
        beast::get_lowest_layer(m_ws).close(ec);
        ended(End::Other);
    }
    bool open() const override { return m_open; }

private:
    void readRequest()
    {
        auto self = this->shared_from_this();
        // The request, like the response below, must outlive the asynchronous call, so the handler
        // holds a share of it.
        auto req = std::make_shared<http::request<http::string_body>>();
        http::async_read(m_ws.next_layer(), m_buffer, *req, [self, req](beast::error_code ec, std::size_t) {
            if (ec) return self->ended(endOf(ec));
            if (self->m_ended) return; // dropped while the request came
            self->target = std::string(req->target());
            // The owner is asked before the request is checked to be a WebSocket upgrade, so a
            // target it accepted can still be answered with 400. With no handler the default
            // status, 101, accepts.
            const Upgrade up = self->m_h.onUpgrade ? self->m_h.onUpgrade(*self, self->target) : Upgrade{};
            if (up.status != 101 || !websocket::is_upgrade(*req)) {
                auto res = std::make_shared<http::response<http::string_body>>(
                    static_cast<http::status>(up.status == 101 ? 400 : up.status), req->version());
                if (!up.location.empty()) res->set(http::field::location, up.location);
                res->set(http::field::connection, "close");
                res->prepare_payload();
                http::async_write(self->m_ws.next_layer(), *res, [self, res](beast::error_code, std::size_t) {
                    beast::error_code ignored;
                    beast::get_lowest_layer(self->m_ws).shutdown(tcp::socket::shutdown_both, ignored);
                    self->ended(End::Other);
                });
                return;
            }
            self->m_ws.async_accept(*req, [self](beast::error_code ec2) {
                if (ec2) return self->ended(endOf(ec2));
                self->m_open = true;
                // Sends made during the upgrade were only queued, since send() starts no write
                // until m_open is set; this starts the loop for them.
                if (!self->m_out.empty() && !self->m_writing) self->pump();
                self->readNext();
            });
        });
    }
    void readNext()
    {
        auto self = this->shared_from_this();
        m_ws.async_read(m_buffer, [self](beast::error_code ec, std::size_t) {
            if (ec) return self->ended(endOf(ec));
            std::string msg = beast::buffers_to_string(self->m_buffer.data());
            // The buffer keeps its bytes until they are consumed; left there, they would stand in
            // front of the next message.
            self->m_buffer.consume(self->m_buffer.size());
            if (self->m_h.onMessage) self->m_h.onMessage(*self, msg);
            // The owner may have dropped the link inside onMessage, which clears m_open and must
            // end the reading.
            if (self->m_open) self->readNext();
        });
    }
    void pump()
    {
        // Comes here again after each successful write. An empty queue ends the loop, and only
        // then does a waiting close begin, so queued messages go out before the close frame.
        if (m_out.empty()) {
            m_writing = false;
            if (m_closing) startClose();
            return;
        }
        m_writing = true;
        auto self = this->shared_from_this();
        m_ws.text(true);
        // The message stays at the front during the write, which reads straight from it. A deque
        // keeps references to its elements valid while send() appends at the back.
        m_ws.async_write(boost::asio::buffer(m_out.front()), [self](beast::error_code ec, std::size_t) {
            self->m_outBytes -= self->m_out.front().size();
            self->m_out.pop_front();
            if (ec) {
                self->m_writing = false;
                return self->ended(endOf(ec));
            }
            self->pump();
        });
    }
    void startClose()
    {
        auto self = this->shared_from_this();
        // Whatever the handshake's result, the socket is closed and the link reported as Closed,
        // unless it has already ended another way: the first end recorded stays.
        m_ws.async_close(websocket::close_code::normal, [self](beast::error_code) {
            beast::error_code ignored;
            beast::get_lowest_layer(self->m_ws).close(ignored);
            self->ended(End::Closed);
        });
    }
    void ended(End how)
    {
        // Cleared before the owner is told, so that open() is already false in its close handler.
        m_open = false;
        this->endOnce(m_h, how);
    }

    Handlers m_h;
    websocket::stream<Next> m_ws;
    beast::flat_buffer m_buffer;
    std::deque<std::string> m_out;
    size_t m_outBytes = 0;
    bool m_open = false, m_writing = false, m_closing = false;
};

} // namespace

std::shared_ptr<Link> makeLink(tcp::socket socket, boost::asio::ssl::context* tls, Link::Handlers h)
{
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    // Read before the socket moves into the link; a failure gives a default endpoint instead of an
    // exception.
    const auto peer = socket.remote_endpoint(ignored);
    std::shared_ptr<Link> link;
    if (tls)
        link = std::make_shared<LinkImpl<beast::ssl_stream<tcp::socket>>>(std::move(h), std::move(socket), *tls);
    else
        link = std::make_shared<LinkImpl<tcp::socket>>(std::move(h), std::move(socket));
    link->source = peer.address().to_string();
    return link;
}

} // namespace DevService::Sbc
