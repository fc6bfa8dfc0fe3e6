#pragma once
// DevService::WebApi::DownloadHost: a minimal HTTPS listener on loopback for installer downloads,
// one request per connection, that can close a body part-way (the dropped-download knob). Runs on
// the server's I/O context; destroy it before the server.
#include "DevService/Http.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <functional>
#include <optional>
#include <string>

namespace DevService::WebApi {

class DownloadHost {
public:
    // answer: the reply to a request; dropAfter: consulted per reply, the body bytes to send
    // before the connection is cut (nullopt: the whole body).
    using Answer = std::function<void(const HttpRequest&, HttpResponse&)>;
    using DropAfter = std::function<std::optional<size_t>()>;

    DownloadHost(boost::asio::io_context& io, boost::asio::ssl::context& tls, const std::string& host,
                 Answer answer, DropAfter dropAfter);
    ~DownloadHost();

    uint16_t port() const { return m_port; }

private:
    void accept();

    boost::asio::ssl::context& m_tls;
    boost::asio::ip::tcp::acceptor m_acceptor;
    Answer m_answer;
    DropAfter m_dropAfter;
    uint16_t m_port = 0;
};

// Head of an HTTP/1.1 reply with the given body length (the reason text from the status).
std::string replyHead(const HttpResponse& res, size_t contentLength);

} // namespace DevService::WebApi
