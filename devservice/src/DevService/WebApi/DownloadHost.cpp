#include "DevService/WebApi/DownloadHost.h"

#include "DevService/HttpSession.h"
#include "DevService/IdleTimer.h"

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
    Connection(tcp::socket s, Server& server, DownloadHost::Answer& answer, DownloadHost::DropAfter& drop)
        : m_stream(std::move(s), server.tls()),
          m_answer(answer),
          m_drop(drop),
          m_idle(server.io().get_executor()),
          m_idleLimit(server.options().idleTimeout)
    {}

    void start()
    {
        m_idle.start(m_idleLimit, [weak = weak_from_this()] {
            if (auto self = weak.lock()) {
                beast::error_code ignored;
                self->m_stream.next_layer().close(ignored);
            }
        });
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
        HttpRequest req = toRequest(m_req);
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
    IdleTimer m_idle;
    std::chrono::milliseconds m_idleLimit;
    beast::flat_buffer m_buffer;
    http::request<http::string_body> m_req;
    std::string m_out;
};

} // namespace

DownloadHost::DownloadHost(Server& server, Answer answer, DropAfter dropAfter)
    : m_server(server),
      m_answer(std::move(answer)),
      m_dropAfter(std::move(dropAfter)),
      m_listener(server.io(), server.options().host, 0, "download host", server.options().acceptBackoff,
                 [this](tcp::socket s) {
                     std::make_shared<Connection>(std::move(s), m_server, m_answer, m_dropAfter)->start();
                 })
{}

DownloadHost::~DownloadHost() = default;

} // namespace DevService::WebApi
