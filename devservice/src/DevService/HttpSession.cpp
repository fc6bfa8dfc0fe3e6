#include "DevService/HttpSession.h"
#include "DevService/JsonDepth.h"

#include "DevService/Server.h"

#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <nlohmann/json.hpp>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cctype>
#include <iostream>

namespace DevService {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

std::string websocketAccept(const std::string& key)
{
    std::string in = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(in.data()), in.size(), digest);
    unsigned char out[64];
    int n = EVP_EncodeBlock(out, digest, SHA_DIGEST_LENGTH);
    return std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n));
}

bool isJson(const HttpRequest& req)
{
    const std::string type = req.header("content-type");
    return beast::iequals(type.substr(0, type.find(';')), "application/json");
}

} // namespace

HttpRequest toRequest(http::request<http::string_body>& msg)
{
    HttpRequest req;
    req.method = std::string(msg.method_string());
    req.target = std::string(msg.target());
    req.rawPath = req.target.substr(0, req.target.find('?'));
    req.path = percentDecode(req.rawPath);
    if (auto q = req.target.find('?'); q != std::string::npos) {
        std::string qs = req.target.substr(q + 1);
        size_t i = 0;
        while (i <= qs.size()) {
            size_t amp = qs.find('&', i);
            if (amp == std::string::npos) amp = qs.size();
            std::string kv = qs.substr(i, amp - i);
            if (!kv.empty()) {
                size_t eq = kv.find('=');
                req.query[percentDecode(kv.substr(0, eq), true)] =
                    eq == std::string::npos ? std::string() : percentDecode(kv.substr(eq + 1), true);
            }
            i = amp + 1;
        }
    }
    for (const auto& f : msg) {
        std::string name(f.name_string());
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        req.headers[name] = std::string(f.value());
    }
    req.body = std::move(msg.body());
    return req;
}

HttpSession::HttpSession(Server& server, tcp::socket socket)
    : m_server(server),
      m_stream(std::move(socket), server.tls()),
      m_timer(server.io()),
      m_idle(server.io().get_executor())
{}

void HttpSession::start()
{
    watch();
    auto self = shared_from_this();
    m_stream.async_handshake(asio::ssl::stream_base::server, [self](beast::error_code ec) {
        if (!ec) self->read();
    });
}

void HttpSession::watch()
{
    m_idle.start(m_server.options().idleTimeout, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->idle();
    });
}

namespace {
// What a refused sender may still send before the connection is closed.
constexpr size_t kDrainBytes = 1024 * 1024;
} // namespace

void HttpSession::idle()
{
    // Pending reads and writes end with an error and release the session.
    beast::error_code ignored;
    m_stream.next_layer().close(ignored);
}

void HttpSession::read()
{
    m_idle.touch();
    m_parser.emplace();
    m_parser->body_limit(m_server.options().maxBodyBytes);
    m_parser->header_limit(64 * 1024);
    auto self = shared_from_this();
    http::async_read(m_stream, m_buffer, *m_parser, [self](beast::error_code ec, size_t) {
        // The parser checks a Content-Length against the limit before any body byte is read.
        if (ec == http::error::body_limit) return self->refuse(413, "request body too large");
        if (ec) return self->shutdown();
        self->received(self->m_parser->release());
    });
}

void HttpSession::received(Message msg)
{
    m_server.countRequest();
    const bool keepAlive = msg.keep_alive();
    HttpRequest req = toRequest(msg);

    if (const UpgradeHandler* up = m_server.upgradeFor(req.path);
        up && beast::iequals(req.header("upgrade"), "websocket")) {
        return upgrade(*up, std::move(req));
    }
    if (req.body.size() <= m_server.options().inlineJsonBytes || !isJson(req)) return respond(req, keepAlive);
    // The caller first: a large body of one the route would refuse is not worth parsing.
    if (const Server::Route* route = m_server.match(req); route && route->admit && !route->admit(req)) {
        req.jsonRefused = true;
        return respond(req, keepAlive);
    }
    // The server's own work, not the client's silence: no idle limit meanwhile.
    m_idle.stop();
    auto shared = std::make_shared<HttpRequest>(std::move(req));
    m_server.work([self = shared_from_this(), shared, keepAlive] {
        shared->json = std::make_shared<nlohmann::json>(parseClientJson<nlohmann::json>(shared->body));
        self->m_server.post([self, shared, keepAlive]() mutable {
            self->watch();
            self->respond(*shared, keepAlive);
            // Freeing a large document takes long too: not on this thread either.
            self->m_server.work([done = std::move(shared)] {});
        });
    });
}

void HttpSession::respond(HttpRequest& req, bool keepAlive)
{
    auto res = std::make_shared<HttpResponse>();
    if (const Server::Route* route = m_server.match(req)) {
        try {
            route->handler(req, *res);
        } catch (const std::exception& e) {
            res->json(500, std::string("{\"retcode\":500,\"error_description\":\"internal error\"}"));
            std::cerr << "devservice: handler of " << req.path << " failed: " << e.what() << "\n";
        }
    } else {
        res->json(404, "{\"retcode\":404,\"error_description\":\"not found\"}");
    }
    if (res->silent) return silent();
    if (res->drop) return idle();
    if (res->later) {
        m_idle.stop();
        auto answered = std::make_shared<bool>(false);
        auto hold = std::move(res->later);
        hold([self = shared_from_this(), answered, keepAlive](HttpResponse r) {
            if (*answered) return;
            *answered = true;
            self->watch();
            self->write(r, keepAlive);
        });
        return;
    }
    if (res->delayMs) {
        m_idle.stop();
        auto self = shared_from_this();
        m_timer.expires_after(std::chrono::milliseconds(res->delayMs));
        m_timer.async_wait([self, res, keepAlive](beast::error_code ec) {
            if (ec) return;
            self->watch();
            self->write(*res, keepAlive);
        });
        return;
    }
    write(*res, keepAlive);
}

void HttpSession::write(const HttpResponse& r, bool keepAlive)
{
    m_idle.touch();
    auto msg = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(r.status), 11);
    msg->set(http::field::server, "devservice");
    if (!r.contentType.empty()) msg->set(http::field::content_type, r.contentType);
    for (const auto& [k, v] : r.headers) msg->set(k, v);
    msg->body() = r.body;
    msg->keep_alive(keepAlive && !r.close && !r.unframed);
    if (!r.unframed) msg->prepare_payload();
    auto self = shared_from_this();
    http::async_write(m_stream, *msg, [self, msg](beast::error_code ec, size_t) {
        if (!ec && self->m_drainAfterAnswer) return self->drain(kDrainBytes);
        if (ec || !msg->keep_alive()) return self->shutdown();
        self->read();
    });
}

void HttpSession::refuse(int status, const char* text)
{
    HttpResponse r;
    r.json(status, std::string("{\"retcode\":") + std::to_string(status) + ",\"error_description\":\"" + text + "\"}");
    r.close = true;
    m_drainAfterAnswer = true;
    write(r, false);
}

void HttpSession::drain(size_t left)
{
    // The idle limit, not touched here, bounds the time this takes.
    auto self = shared_from_this();
    m_stream.async_read_some(asio::buffer(m_sink), [self, left](beast::error_code ec, size_t n) {
        if (ec || n >= left) return self->shutdown();
        self->drain(left - n);
    });
}

// Keeps the connection open and reads (and drops) whatever comes until the peer closes: the knob
// of a service that never answers, so no idle limit applies.
void HttpSession::silent()
{
    m_idle.stop();
    auto self = shared_from_this();
    m_stream.async_read_some(asio::buffer(m_sink), [self](beast::error_code ec, size_t) {
        if (!ec) self->silent();
    });
}

void HttpSession::upgrade(const UpgradeHandler& handler, HttpRequest req)
{
    std::string key = req.header("sec-websocket-key");
    auto head = std::make_shared<std::string>(
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        websocketAccept(key) + "\r\n\r\n");
    m_idle.touch();
    auto self = shared_from_this();
    asio::async_write(m_stream, asio::buffer(*head),
                      [self, head, handler, req = std::move(req)](beast::error_code ec, size_t) mutable {
                          if (ec) return;
                          // The upgraded connection keeps its own time-outs.
                          self->m_idle.stop();
                          auto up = std::make_shared<UpgradedStream>(std::move(self->m_stream));
                          auto data = self->m_buffer.data();
                          up->leftover.assign(static_cast<const char*>(data.data()), data.size());
                          up->request = std::move(req);
                          handler(up);
                      });
}

void HttpSession::shutdown()
{
    auto self = shared_from_this();
    m_stream.async_shutdown([self](beast::error_code) {
        beast::error_code ignored;
        self->m_stream.next_layer().close(ignored);
    });
}

} // namespace DevService
