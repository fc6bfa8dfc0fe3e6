#pragma once
// DevService::HttpSession: one accepted HTTPS connection of a DevService::Server: TLS handshake,
// then requests until close or upgrade. A connection that stays quiet past the server's idle limit
// (no handshake, no request, a keep-alive wait, an answer the client does not take) is closed;
// a body longer than the limit is refused with 413 from its Content-Length before it is read;
// large JSON bodies are parsed on the server's worker threads, once the route admits the caller. Thread: the server's I/O thread.
#include "DevService/Http.h"
#include "DevService/IdleTimer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <memory>
#include <optional>

namespace DevService {

class Server;

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(Server& server, boost::asio::ip::tcp::socket socket);

    void start();

private:
    using Message = boost::beast::http::request<boost::beast::http::string_body>;

    void read();
    void received(Message msg);
    void respond(HttpRequest& req, bool keepAlive);
    void write(const HttpResponse& r, bool keepAlive);
    void refuse(int status, const char* text);
    void silent();
    // After a refusal sent before the body: reads and drops up to left bytes of what the client
    // still sends, so it gets to read the answer instead of a reset, then shuts down.
    void drain(size_t left);
    void upgrade(const UpgradeHandler& handler, HttpRequest req);
    void shutdown();
    void watch();
    void idle();

    Server& m_server;
    boost::asio::ssl::stream<boost::asio::ip::tcp::socket> m_stream;
    boost::beast::flat_buffer m_buffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> m_parser;
    boost::asio::steady_timer m_timer;
    IdleTimer m_idle;
    char m_sink[4096];
    // Set by refuse(): the answer went out before the request's body was read.
    bool m_drainAfterAnswer = false;
};

// The request line, headers and body of msg as a route sees them.
HttpRequest toRequest(boost::beast::http::request<boost::beast::http::string_body>& msg);

} // namespace DevService
