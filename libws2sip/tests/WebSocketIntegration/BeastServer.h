/*
 * Runs the peer side of the tests inside the test process. Each accepted socket gets a
 * BeastConnImpl, which does the TLS handshake if there is one, reads the HTTP upgrade request,
 * accepts it and then loops: read a message, pass it to BeastServer::onMessage, read again.
 * Replies go into a queue per connection and are written one at a time. Connection state has no
 * lock, because it belongs to the server thread; other threads must go through post() or
 * withLast().
 */
#pragma once
// BeastServer: a WebSocket server of Boost.Beast on 127.0.0.1 and an ephemeral port, plain or
// over TLS, run by its own thread. Each message goes to the handler (default: echo with the same
// opcode). Counters are read by tests from their own thread; commands are posted to the server
// thread.
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wsit {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

class BeastServer;

// One accepted client. Server thread only.
class BeastConn {
public:
    virtual ~BeastConn() = default;
    virtual void start() = 0;
    virtual void send(std::string msg, bool binary = false) = 0;
    virtual void ping(std::string payload) = 0;
    // Call it from the message handler: the closing handshake then reads the peer's answer.
    virtual void close(uint16_t code = websocket::close_code::normal) = 0;
    // Drops the TCP connection without a closing handshake.
    virtual void drop() = 0;
    // Outgoing messages split into frames of at most n bytes.
    virtual void fragmentAt(size_t n) = 0;

    std::string requestTarget;
};

class BeastServer {
public:
    using Handler = std::function<void(BeastConn&, const std::string&, bool binary)>;

    // With certFile and keyFile set, the server speaks TLS.
    explicit BeastServer(Handler handler = {}, const std::string& certChainFile = {}, const std::string& keyFile = {});
    ~BeastServer();

    uint16_t port() const { return m_port; }
    void post(std::function<void()> f) { net::post(m_io, std::move(f)); }
    // Runs f on the server thread with the newest connection, if any.
    void withLast(std::function<void(BeastConn&)> f)
    {
        // f is copied into the posted handler and runs later; nothing happens if no client has
        // been accepted by then. Whatever f captures by reference must live until it has run.
        post([this, f] {
            if (!m_conns.empty()) f(*m_conns.back());
        });
    }

    // Server thread.
    void onMessage(BeastConn& c, const std::string& msg, bool binary)
    {
        messages.fetch_add(1);
        if (m_handler)
            m_handler(c, msg, binary);
        else
            c.send(msg, binary);
    }
    void setLastUserAgent(std::string ua)
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        m_lastUserAgent = std::move(ua);
    }
    std::string lastUserAgent()
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        return m_lastUserAgent;
    }

    std::atomic<int> accepted{0}; // upgrades completed
    std::atomic<int> messages{0};
    std::atomic<int> pongs{0};
    std::atomic<int> pongPayloadOk{0};
    std::atomic<int> closesReceived{0};
    std::atomic<int> readEnded{0};
    std::atomic<int> closesCompleted{0}; // own closing handshakes completed
    std::string expectedPong;            // server thread

private:
    void doAccept();

    net::io_context m_io;
    std::optional<net::ssl::context> m_tls;
    tcp::acceptor m_acceptor;
    Handler m_handler;
    uint16_t m_port = 0;
    std::thread m_thread;
    // Grows by one per accepted socket and is emptied only by the handler posted in the
    // destructor. A connection that has ended keeps its place, so back() is the newest one, not
    // necessarily a live one.
    std::vector<std::shared_ptr<BeastConn>> m_conns;
    std::mutex m_mutex;
    std::string m_lastUserAgent;
};

// Next is the layer under the WebSocket stream: a TCP socket, or a TLS stream over one. The
// asynchronous operations capture a shared pointer to the connection, so the object outlives its
// pending handlers.
template <class Next>
class BeastConnImpl : public BeastConn, public std::enable_shared_from_this<BeastConnImpl<Next>> {
public:
    template <class... Args>
    BeastConnImpl(BeastServer& server, Args&&... args) : m_server(server), m_ws(std::forward<Args>(args)...)
    {}

    void start() override
    {
        m_ws.read_message_max(16 * 1024 * 1024);
        m_ws.control_callback([this](websocket::frame_type kind, beast::string_view payload) {
            if (kind == websocket::frame_type::pong) {
                // The payload counter goes up before the pong counter: a test waits for pongs and
                // then reads pongPayloadOk at once, so the other order could show it a stale 0.
                if (std::string(payload) == m_server.expectedPong) m_server.pongPayloadOk.fetch_add(1);
                m_server.pongs.fetch_add(1);
            } else if (kind == websocket::frame_type::close) {
                m_server.closesReceived.fetch_add(1);
            }
        });
        auto self = this->shared_from_this();
        // This has to be if constexpr: a TCP socket has no async_handshake, so the other branch
        // would not compile for it.
        if constexpr (std::is_same_v<Next, tcp::socket>) {
            self->readRequest();
        } else {
            m_ws.next_layer().async_handshake(net::ssl::stream_base::server, [self](beast::error_code ec) {
                if (!ec) self->readRequest();
            });
        }
    }
    void send(std::string msg, bool binary) override
    {
        m_out.push_back({std::move(msg), binary});
        if (!m_writing) pumpWrites();
    }
    void ping(std::string payload) override
    {
        auto self = this->shared_from_this();
        // ping_data holds at most 125 bytes, the limit for a control frame, and c_str() ends the
        // payload at its first zero byte.
        m_ws.async_ping(websocket::ping_data(payload.c_str()), [self](beast::error_code) {});
    }
    void close(uint16_t code) override
    {
        if (m_closing) return;
        // Set before the message handler returns: doRead tests it after onMessage and then starts
        // no new read, which would compete with the reading done by async_close.
        m_closing = true;
        auto self = this->shared_from_this();
        m_ws.async_close(websocket::close_reason(code), [self](beast::error_code ec) {
            if (!ec) self->m_server.closesCompleted.fetch_add(1);
        });
    }
    void drop() override
    {
        beast::error_code ec;
        beast::get_lowest_layer(m_ws).close(ec);
    }
    void fragmentAt(size_t n) override
    {
        // Splitting follows the size of the write buffer, so the buffer size sets the frame size.
        // With n = 1000 a message of 20000 bytes leaves in at least 20 frames.
        m_ws.auto_fragment(true);
        m_ws.write_buffer_bytes(n);
    }

private:
    void readRequest()
    {
        auto self = this->shared_from_this();
        auto req = std::make_shared<beast::http::request<beast::http::string_body>>();
        beast::http::async_read(m_ws.next_layer(), m_buffer, *req, [self, req](beast::error_code ec, std::size_t) {
            if (ec) return;
            self->requestTarget = std::string(req->target());
            self->m_server.setLastUserAgent(std::string((*req)[beast::http::field::user_agent]));
            self->m_ws.async_accept(*req, [self](beast::error_code ec2) {
                if (ec2) return;
                // Counted once the 101 response has been written; connect() in the tests waits for
                // this.
                self->m_server.accepted.fetch_add(1);
                self->doRead();
            });
        });
    }
    void doRead()
    {
        auto self = this->shared_from_this();
        m_ws.async_read(m_buffer, [self](beast::error_code ec, std::size_t) {
            if (ec) {
                self->m_server.readEnded.fetch_add(1);
                return;
            }
            std::string msg = beast::buffers_to_string(self->m_buffer.data());
            // Emptied before the next read, which appends to the buffer; otherwise the following
            // message would start with this one's bytes.
            self->m_buffer.consume(self->m_buffer.size());
            self->m_server.onMessage(*self, msg, self->m_ws.got_binary());
            // A close started by the handler reads the peer's answer itself.
            if (!self->m_closing) self->doRead();
        });
    }
    void pumpWrites()
    {
        if (m_out.empty()) {
            m_writing = false;
            return;
        }
        m_writing = true;
        auto self = this->shared_from_this();
        m_ws.binary(m_out.front().binary);
        // The stream allows one async_write at a time, and the write uses the string in place, so
        // the element stays at the front until the handler pops it. Adding to the back of a deque
        // does not move existing elements, so send() may queue more meanwhile.
        m_ws.async_write(net::buffer(m_out.front().data), [self](beast::error_code ec, std::size_t) {
            self->m_out.pop_front();
            if (ec) {
                self->m_writing = false;
                return;
            }
            self->pumpWrites();
        });
    }

    BeastServer& m_server;
    websocket::stream<Next> m_ws;
    beast::flat_buffer m_buffer;
    struct Out {
        std::string data;
        bool binary;
    };
    std::deque<Out> m_out;
    bool m_writing = false;
    bool m_closing = false;
};

inline BeastServer::BeastServer(Handler handler, const std::string& certChainFile, const std::string& keyFile)
    : m_acceptor(m_io), m_handler(std::move(handler))
{
    if (!certChainFile.empty()) {
        m_tls.emplace(net::ssl::context::tls_server);
        m_tls->use_certificate_chain_file(certChainFile);
        m_tls->use_private_key_file(keyFile, net::ssl::context::pem);
    }
    tcp::endpoint ep(net::ip::make_address("127.0.0.1"), 0);
    m_acceptor.open(ep.protocol());
    m_acceptor.bind(ep);
    m_acceptor.listen();
    m_port = m_acceptor.local_endpoint().port();
    // Armed before the thread starts: run() returns as soon as there is no work, and the pending
    // accept is what keeps it going. The port is already stored by then, so port() needs no lock.
    doAccept();
    m_thread = std::thread([this] { m_io.run(); });
}

inline BeastServer::~BeastServer()
{
    net::post(m_io, [this] {
        beast::error_code ec;
        m_acceptor.close(ec);
        for (auto& c : m_conns) c->drop();
        m_conns.clear();
    });
    m_io.stop();
    m_thread.join();
}

inline void BeastServer::doAccept()
{
    m_acceptor.async_accept([this](beast::error_code ec, tcp::socket s) {
        if (ec) return;
        beast::error_code ignored;
        s.set_option(tcp::no_delay(true), ignored);
        std::shared_ptr<BeastConn> c;
        if (m_tls)
            c = std::make_shared<BeastConnImpl<beast::ssl_stream<tcp::socket>>>(*this, std::move(s), *m_tls);
        else
            c = std::make_shared<BeastConnImpl<tcp::socket>>(*this, std::move(s));
        m_conns.push_back(c);
        // Not part of the constructor, because start() calls shared_from_this, which needs the
        // shared pointer to exist first.
        c->start();
        doAccept();
    });
}

} // namespace wsit
