#include "DevService/WebApi/DownloadHost.h"

#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <memory>

namespace DevService::WebApi {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

std::string replyHead(const HttpResponse& res, size_t contentLength)
{
    std::string reason(http::obsolete_reason(static_cast<http::status>(res.status)));
    std::string head = "HTTP/1.1 " + std::to_string(res.status) + " " + reason + "\r\nServer: devservice\r\n";
    if (!res.contentType.empty()) head += "Content-Type: " + res.contentType + "\r\n";
    for (const auto& [k, v] : res.headers) head += k + ": " + v + "\r\n";
    head += "Content-Length: " + std::to_string(contentLength) + "\r\nConnection: close\r\n\r\n";
    return head;
}

namespace {

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket s, asio::ssl::context& tls, DownloadHost::Answer& answer,
               DownloadHost::DropAfter& drop)
        : m_stream(std::move(s), tls), m_answer(answer), m_drop(drop)
    {
    }

    void start()
    {
        auto self = shared_from_this();
        m_stream.async_handshake(asio::ssl::stream_base::server, [self](beast::error_code ec) {
            if (ec) return;
            http::async_read(self->m_stream, self->m_buffer, self->m_req, [self](beast::error_code ec2, size_t) {
                if (!ec2) self->handle();
            });
        });
    }

private:
    void handle()
    {
        HttpRequest req;
        req.method = std::string(m_req.method_string());
        req.target = std::string(m_req.target());
        req.rawPath = req.target.substr(0, req.target.find('?'));
        req.path = percentDecode(req.rawPath);
        for (const auto& f : m_req) {
            std::string name(f.name_string());
            for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            req.headers[name] = std::string(f.value());
        }
        // The download paths have one final segment: the file name.
        auto slash = req.path.rfind('/');
        req.params.push_back(slash == std::string::npos ? req.path : req.path.substr(slash + 1));
        HttpResponse res;
        m_answer(req, res);
        bool head = req.method == "HEAD";
        size_t cutAt = res.body.size();
        if (!head)
            if (auto d = m_drop(); d.has_value() && *d < cutAt) cutAt = *d;
        bool dropped = !head && cutAt < res.body.size();
        m_out = replyHead(res, res.body.size());
        if (!head) m_out.append(res.body, 0, cutAt);
        auto self = shared_from_this();
        asio::async_write(m_stream, asio::buffer(m_out), [self, dropped](beast::error_code, size_t) {
            beast::error_code ignored;
            if (dropped) {
                // Cut the TCP connection without a TLS close: the peer sees a truncated body.
                self->m_stream.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
                self->m_stream.next_layer().close(ignored);
                return;
            }
            self->m_stream.async_shutdown([self](beast::error_code) {
                beast::error_code ig;
                self->m_stream.next_layer().close(ig);
            });
        });
    }

    asio::ssl::stream<tcp::socket> m_stream;
    DownloadHost::Answer& m_answer;
    DownloadHost::DropAfter& m_drop;
    beast::flat_buffer m_buffer;
    http::request<http::string_body> m_req;
    std::string m_out;
};

} // namespace

DownloadHost::DownloadHost(asio::io_context& io, asio::ssl::context& tls, const std::string& host, Answer answer,
                           DropAfter dropAfter)
    : m_tls(tls), m_acceptor(io), m_answer(std::move(answer)), m_dropAfter(std::move(dropAfter))
{
    tcp::endpoint ep(asio::ip::make_address(host), 0);
    m_acceptor.open(ep.protocol());
    m_acceptor.bind(ep);
    m_acceptor.listen();
    m_port = m_acceptor.local_endpoint().port();
    accept();
}

DownloadHost::~DownloadHost()
{
    beast::error_code ec;
    m_acceptor.close(ec);
}

void DownloadHost::accept()
{
    m_acceptor.async_accept([this](beast::error_code ec, tcp::socket s) {
        if (ec) return;
        std::make_shared<Connection>(std::move(s), m_tls, m_answer, m_dropAfter)->start();
        accept();
    });
}

} // namespace DevService::WebApi
