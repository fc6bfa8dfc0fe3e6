#pragma once
// Test support for the HTTPS server: a temporary data folder, a blocking TLS client that trusts
// only the service's CA, and bounded waits for a connection's end.
#include "DevService/Server.h"
#include "DevServiceTest/TempDir.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace ServerTest {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

using DevServiceTest::TempDir;

// A blocking TLS client that trusts only the service's CA and checks the host name.
struct Client {
    // How far the constructor goes: a socket only, a TCP connection, or a TLS session.
    enum Stage { Opened, Connected, Secured };
    explicit Client(const DevService::Server& s, Stage stage = Secured)
        : ctx(asio::ssl::context::tls_client), stream(io, ctx), port(s.port())
    {
        ctx.load_verify_file(s.certs().caCertPath());
        ctx.set_verify_mode(asio::ssl::verify_peer);
        SSL_set1_host(stream.native_handle(), "localhost");
        stream.next_layer().open(tcp::v4());
        if (stage >= Connected) connect();
        if (stage >= Secured) stream.handshake(asio::ssl::stream_base::client);
    }
    void connect() { stream.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port)); }
    // Completes the TLS handshake within limit.
    bool handshake(std::chrono::milliseconds limit = 10s)
    {
        bool done = false;
        boost::system::error_code ec;
        stream.async_handshake(asio::ssl::stream_base::client, [&](boost::system::error_code e) {
            ec = e;
            done = true;
        });
        return run(limit, done) && !ec;
    }
    // The next response, read within limit.
    std::optional<http::response<http::string_body>> response(std::chrono::milliseconds limit = 10s)
    {
        http::response<http::string_body> res;
        bool done = false;
        boost::system::error_code ec;
        http::async_read(stream, buf, res, [&](boost::system::error_code e, size_t) {
            ec = e;
            done = true;
        });
        if (!run(limit, done) || ec) return std::nullopt;
        return res;
    }
    // True when the server ends the connection within limit (nothing is sent meanwhile).
    template <class Stream>
    bool endsWithin(Stream& s, std::chrono::milliseconds limit = 10s)
    {
        bool done = false;
        boost::system::error_code ec;
        s.async_read_some(asio::buffer(chunk), [&](boost::system::error_code e, size_t) {
            ec = e;
            done = true;
        });
        return run(limit, done) && ec;
    }
    bool endsWithin(std::chrono::milliseconds limit = 10s) { return endsWithin(stream, limit); }
    http::response<http::string_body> request(http::verb v, const std::string& target, std::string body = {})
    {
        http::request<http::string_body> req(v, target, 11);
        req.set(http::field::host, "localhost");
        req.body() = std::move(body);
        req.prepare_payload();
        http::write(stream, req);
        http::response<http::string_body> res;
        http::read(stream, buf, res);
        return res;
    }
    // Runs the client's handlers until done or limit; a late operation is cancelled.
    bool run(std::chrono::milliseconds limit, const bool& done)
    {
        io.restart();
        io.run_for(limit);
        if (done) return true;
        stream.lowest_layer().cancel();
        io.restart();
        io.run();
        return false;
    }

    asio::io_context io;
    asio::ssl::context ctx;
    asio::ssl::stream<tcp::socket> stream;
    boost::beast::flat_buffer buf;
    uint16_t port;
    char chunk[4096];
};

} // namespace ServerTest
