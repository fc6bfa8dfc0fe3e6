#include "DevService/Server.h"

#include "DevService/HttpSession.h"
#include "DevService/PrivateFiles.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/error.hpp>

#include <cctype>
#include <iostream>
#include <stdexcept>

namespace DevService {

namespace asio = boost::asio;
namespace beast = boost::beast;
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

} // namespace

Server::Server(Options options)
    : m_options(std::move(options)),
      m_certs(privateFolder(m_options.dataDir) + "/tls"),
      m_store(privateStore(m_options.dataDir + "/devservice.sqlite")),
      m_tls(asio::ssl::context::tls_server)
{
    m_tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                      asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    beast::error_code ec;
    m_tls.use_certificate_chain_file(m_certs.serverCertPath(), ec);
    if (ec) throw std::runtime_error("cannot use certificate " + m_certs.serverCertPath() + ": " + ec.message());
    m_tls.use_private_key_file(m_certs.serverKeyPath(), asio::ssl::context::pem, ec);
    if (ec) throw std::runtime_error("cannot use key " + m_certs.serverKeyPath() + ": " + ec.message());
}

Server::~Server()
{
    stop();
}

void Server::route(const std::string& method, const std::string& pattern, Handler handler, Admit admit)
{
    m_routes.push_back(Route{method, splitPath(pattern), std::move(handler), std::move(admit)});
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
            if (i >= segs.size()) {
                ok = false;
                break;
            }
            if (p == "*")
                params.push_back(segs[i]);
            else if (p != segs[i]) {
                ok = false;
                break;
            }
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
    try {
        m_listener = std::make_unique<Listener>(m_io, m_options.host, m_options.port, "https", m_options.acceptBackoff,
                                                [this](tcp::socket socket) {
                                                    std::make_shared<HttpSession>(*this, std::move(socket))->start();
                                                });
    } catch (const boost::system::system_error& e) {
        throw std::runtime_error("cannot listen on " + m_options.host + ":" + std::to_string(m_options.port) + ": " +
                                 e.code().message());
    }
    m_port = m_listener->port();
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

uint64_t Server::acceptErrors() const
{
    return m_listener ? m_listener->errors() : 0;
}

void Server::work(std::function<void()> fn)
{
    asio::post(m_workers, std::move(fn));
}

void Server::post(std::function<void()> fn)
{
    asio::post(m_io, std::move(fn));
}

void Server::stop()
{
    if (!m_thread.joinable()) return;
    post([this] {
        m_listener->close();
        m_io.stop();
    });
    m_thread.join();
    m_workers.join();
}

std::string Server::baseUrl() const
{
    return "https://" + m_options.host + ":" + std::to_string(m_port);
}

} // namespace DevService
