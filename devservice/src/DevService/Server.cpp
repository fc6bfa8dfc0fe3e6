#include "DevService/Server.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <sys/stat.h>

#include <cctype>
#include <iostream>

namespace DevService {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

std::string HttpRequest::header(const std::string& lowerName) const
{
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

std::string percentDecode(const std::string& s, bool plusIsSpace)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else if (plusIsSpace && s[i] == '+') {
            out.push_back(' ');
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

namespace {

std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') ++i;
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        if (j > i) out.push_back(path.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string websocketAccept(const std::string& key)
{
    std::string in = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(in.data()), in.size(), digest);
    unsigned char out[64];
    int n = EVP_EncodeBlock(out, digest, SHA_DIGEST_LENGTH);
    return std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n));
}

// One accepted HTTPS connection: TLS handshake, then requests until close or upgrade.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(Server& server, tcp::socket socket)
        : m_server(server), m_stream(std::move(socket), server.tls()), m_timer(server.io())
    {
    }

    void start()
    {
        auto self = shared_from_this();
        m_stream.async_handshake(asio::ssl::stream_base::server, [self](beast::error_code ec) {
            if (!ec) self->read();
        });
    }

private:
    void read()
    {
        m_parser.emplace();
        m_parser->body_limit(256u * 1024 * 1024);
        m_parser->header_limit(64 * 1024);
        auto self = shared_from_this();
        http::async_read(m_stream, m_buffer, *m_parser, [self](beast::error_code ec, size_t) {
            if (ec) return self->shutdown();
            self->handle(self->m_parser->release());
        });
    }

    void handle(http::request<http::string_body> msg)
    {
        m_server.countRequest();
        HttpRequest req;
        req.method = std::string(msg.method_string());
        req.target = std::string(msg.target());
        std::string rawPath = req.target.substr(0, req.target.find('?'));
        req.rawPath = rawPath;
        req.path = percentDecode(rawPath);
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
        bool keepAlive = msg.keep_alive();

        if (const UpgradeHandler* up = m_server.upgradeFor(req.path);
            up && beast::iequals(req.header("upgrade"), "websocket")) {
            return upgrade(*up, std::move(req));
        }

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
        if (res->delayMs) {
            auto self = shared_from_this();
            m_timer.expires_after(std::chrono::milliseconds(res->delayMs));
            m_timer.async_wait([self, res, keepAlive](beast::error_code ec) {
                if (!ec) self->write(*res, keepAlive);
            });
            return;
        }
        write(*res, keepAlive);
    }

    void write(const HttpResponse& r, bool keepAlive)
    {
        auto msg = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(r.status), 11);
        msg->set(http::field::server, "devservice");
        if (!r.contentType.empty()) msg->set(http::field::content_type, r.contentType);
        for (const auto& [k, v] : r.headers) msg->set(k, v);
        msg->body() = r.body;
        msg->keep_alive(keepAlive && !r.close);
        msg->prepare_payload();
        auto self = shared_from_this();
        http::async_write(m_stream, *msg, [self, msg](beast::error_code ec, size_t) {
            if (ec || !msg->keep_alive()) return self->shutdown();
            self->read();
        });
    }

    // Keeps the connection open and reads (and drops) whatever comes until the peer closes.
    void silent()
    {
        auto self = shared_from_this();
        m_stream.async_read_some(asio::buffer(m_sink), [self](beast::error_code ec, size_t) {
            if (!ec) self->silent();
        });
    }

    void upgrade(const UpgradeHandler& handler, HttpRequest req)
    {
        std::string key = req.header("sec-websocket-key");
        auto head = std::make_shared<std::string>(
            "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Accept: " + websocketAccept(key) + "\r\n\r\n");
        auto self = shared_from_this();
        asio::async_write(m_stream, asio::buffer(*head),
                          [self, head, handler, req = std::move(req)](beast::error_code ec, size_t) mutable {
                              if (ec) return;
                              auto up = std::make_shared<UpgradedStream>(std::move(self->m_stream));
                              auto data = self->m_buffer.data();
                              up->leftover.assign(static_cast<const char*>(data.data()), data.size());
                              up->request = std::move(req);
                              handler(up);
                          });
    }

    void shutdown()
    {
        auto self = shared_from_this();
        m_stream.async_shutdown([self](beast::error_code) {
            beast::error_code ignored;
            self->m_stream.next_layer().close(ignored);
        });
    }

    Server& m_server;
    asio::ssl::stream<tcp::socket> m_stream;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    asio::steady_timer m_timer;
    char m_sink[4096];
};

} // namespace

struct Server::Acceptor {
    explicit Acceptor(asio::io_context& io) : acceptor(io) {}
    tcp::acceptor acceptor;
};

Server::Server(Options options)
    : m_options(std::move(options)),
      m_certs((::mkdir(m_options.dataDir.c_str(), 0700), m_options.dataDir + "/tls")),
      m_store(m_options.dataDir + "/devservice.sqlite"),
      m_tls(asio::ssl::context::tls_server)
{
    m_tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                      asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                      asio::ssl::context::no_tlsv1_1);
    m_tls.use_certificate_chain_file(m_certs.serverCertPath());
    m_tls.use_private_key_file(m_certs.serverKeyPath(), asio::ssl::context::pem);
}

Server::~Server()
{
    stop();
}

void Server::route(const std::string& method, const std::string& pattern, Handler handler)
{
    m_routes.push_back(Route{method, splitPath(pattern), std::move(handler)});
}

void Server::upgrade(const std::string& path, UpgradeHandler handler)
{
    m_upgrades.emplace_back(path, std::move(handler));
}

const Server::Route* Server::match(HttpRequest& req) const
{
    std::vector<std::string> segs = splitPath(req.rawPath.empty() ? req.path : req.rawPath);
    for (auto& seg : segs) seg = percentDecode(seg);
    for (const Route& r : m_routes) {
        if (r.method != "*" && r.method != req.method) continue;
        std::vector<std::string> params;
        bool ok = true;
        size_t i = 0;
        for (; i < r.segments.size(); ++i) {
            const std::string& p = r.segments[i];
            if (p == "**") {
                std::string rest;
                for (size_t k = i; k < segs.size(); ++k) rest += (k > i ? "/" : "") + segs[k];
                params.push_back(rest);
                i = segs.size();
                break;
            }
            if (i >= segs.size()) { ok = false; break; }
            if (p == "*") params.push_back(segs[i]);
            else if (p != segs[i]) { ok = false; break; }
        }
        if (!ok || (i != segs.size() && (r.segments.empty() || r.segments.back() != "**"))) continue;
        if (i < segs.size()) continue;
        req.params = std::move(params);
        return &r;
    }
    return nullptr;
}

const UpgradeHandler* Server::upgradeFor(const std::string& path) const
{
    for (const auto& [p, h] : m_upgrades)
        if (p == path) return &h;
    return nullptr;
}

void Server::start()
{
    m_acceptor = std::make_unique<Acceptor>(m_io);
    tcp::endpoint ep(asio::ip::make_address(m_options.host), m_options.port);
    m_acceptor->acceptor.open(ep.protocol());
    m_acceptor->acceptor.set_option(tcp::acceptor::reuse_address(true));
    m_acceptor->acceptor.bind(ep);
    m_acceptor->acceptor.listen();
    m_port = m_acceptor->acceptor.local_endpoint().port();
    accept();
    m_thread = std::thread([this] {
        for (;;) {
            try {
                m_io.run();
                break;
            } catch (const std::exception& e) {
                std::cerr << "devservice: " << e.what() << "\n";
            }
        }
    });
}

void Server::accept()
{
    m_acceptor->acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec) return;
        std::make_shared<Session>(*this, std::move(socket))->start();
        accept();
    });
}

void Server::post(std::function<void()> fn)
{
    asio::post(m_io, std::move(fn));
}

void Server::stop()
{
    if (!m_thread.joinable()) return;
    post([this] {
        beast::error_code ec;
        m_acceptor->acceptor.close(ec);
        m_io.stop();
    });
    m_thread.join();
}

std::string Server::baseUrl() const
{
    return "https://" + m_options.host + ":" + std::to_string(m_port);
}

} // namespace DevService
