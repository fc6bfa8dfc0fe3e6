#include "DevService/Storage/Listener.h"

#include "DevService/IdleTimer.h"
#include "DevService/WebApi/Crypto.h"
#include "DevService/WebApi/DownloadHost.h"

#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace DevService::Storage {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket s, Server& server, const Listener::Answer& answer, uint64_t maxBody, uint32_t sendChunk,
               const std::string& spoolDir)
        : m_stream(std::move(s), server.tls()),
          m_answer(answer),
          m_maxBody(maxBody),
          m_chunk(sendChunk),
          m_spoolDir(spoolDir),
          m_idle(server.io().get_executor()),
          m_idleLimit(server.options().idleTimeout)
    {}
    ~Connection()
    {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_spooled.empty()) ::unlink(m_spooled.c_str());
    }

    void start()
    {
        watch();
        auto self = shared_from_this();
        m_stream.async_handshake(asio::ssl::stream_base::server, [self](beast::error_code ec) {
            if (!ec) self->readHead();
        });
    }

private:
    // A connection quiet past the idle limit (no handshake, head or body bytes, an answer the peer
    // does not take, a TLS close it does not answer) is closed; pending operations then end.
    void watch()
    {
        m_idle.start(m_idleLimit, [weak = weak_from_this()] {
            if (auto self = weak.lock()) {
                beast::error_code ignored;
                self->m_stream.next_layer().close(ignored);
            }
        });
    }

    void readHead()
    {
        m_idle.touch();
        m_parser.emplace();
        m_parser->header_limit(64 * 1024);
        m_parser->body_limit(m_maxBody);
        auto self = shared_from_this();
        http::async_read_header(m_stream, m_buffer, *m_parser, [self](beast::error_code ec, size_t) {
            if (ec) return self->close(false);
            auto length = self->m_parser->content_length();
            if (length && *length > self->m_maxBody) return self->refuseTooLarge();
            const bool expectContinue = beast::iequals(self->m_parser->get()[http::field::expect], "100-continue");
            if (!self->spool()) return self->close(true);
            if (!expectContinue) return self->readBody();
            static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            asio::async_write(self->m_stream, asio::buffer(kContinue), [self](beast::error_code ec2, size_t) {
                if (ec2) return self->close(false);
                self->readBody();
            });
        });
    }

    // On a spooling listener a request with a body gets it written to a new file as it streams in,
    // so a large upload takes no more memory than a read's worth. False when the file cannot be made.
    bool spool()
    {
        if (m_spoolDir.empty() || m_parser->is_done()) return true;
        const std::string path = m_spoolDir + "/.incoming-" + WebApi::randomHex(16);
        m_filed.emplace(std::move(*m_parser));
        m_parser.reset();
        m_filed->body_limit(m_maxBody);
        beast::error_code ec;
        m_filed->get().body().open(path.c_str(), beast::file_mode::write_new, ec);
        if (ec) return false;
        m_spooled = path;
        return true;
    }

    // Piece by piece, so a long body that keeps coming is not taken for a quiet connection.
    void readBody()
    {
        if (m_filed) return readBodyOf(*m_filed);
        readBodyOf(*m_parser);
    }
    template <class Parser>
    void readBodyOf(Parser& parser)
    {
        m_idle.touch();
        if (parser.is_done()) return handle();
        auto self = shared_from_this();
        http::async_read_some(m_stream, m_buffer, parser, [self](beast::error_code ec, size_t) {
            if (ec == http::error::body_limit) return self->refuseTooLarge();
            if (ec) return self->close(false);
            self->readBody();
        });
    }

    void refuseTooLarge()
    {
        Reply r;
        r.json(413, "{\"error\":\"file too large\"}");
        send(r);
    }

    template <class Message>
    static HttpRequest requestOf(Message& msg)
    {
        HttpRequest req;
        req.method = std::string(msg.method_string());
        req.target = std::string(msg.target());
        req.rawPath = req.target.substr(0, req.target.find('?'));
        req.path = percentDecode(req.rawPath);
        for (const auto& f : msg) {
            std::string name(f.name_string());
            for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            req.headers[name] = std::string(f.value());
        }
        return req;
    }

    void handle()
    {
        HttpRequest req;
        if (m_filed) {
            req = requestOf(m_filed->get());
            m_filed->get().body().close();
            req.bodyFile = m_spooled;
        } else {
            req = requestOf(m_parser->get());
            req.body = std::move(m_parser->get().body());
        }
        Reply r;
        try {
            m_answer(req, r);
        } catch (const std::exception&) {
            r = Reply();
            r.json(500, "{\"error\":\"internal error\"}");
        }
        if (r.later) {
            // Work of the service's own (off this thread): no idle limit meanwhile.
            m_idle.stop();
            auto later = std::move(r.later);
            auto self = shared_from_this();
            return later([self](HttpResponse answer) {
                Reply reply;
                static_cast<HttpResponse&>(reply) = std::move(answer);
                self->watch();
                self->send(reply);
            });
        }
        if (r.hold) {
            // The service's own wait, not the peer's silence: no idle limit meanwhile.
            m_idle.stop();
            auto hold = std::move(r.hold);
            r.hold = nullptr;
            auto self = shared_from_this();
            return hold([self, r] {
                self->watch();
                self->send(r);
            });
        }
        send(r);
    }

    void send(const Reply& r)
    {
        m_idle.touch();
        if (r.silent) return sink();
        const bool fromFile = !r.filePath.empty();
        const uint64_t length = fromFile ? r.fileLength : r.body.size();
        uint64_t limit = r.cutAfter ? std::min(*r.cutAfter, length) : length;
        m_cut = limit < length;
        m_out = WebApi::replyHead(r, static_cast<size_t>(length));
        if (fromFile) {
            m_fd = ::open(r.filePath.c_str(), O_RDONLY | O_CLOEXEC);
            if (m_fd < 0) return close(true);
            m_pos = r.fileOffset;
            m_left = limit;
        } else {
            m_out.append(r.body, 0, static_cast<size_t>(limit));
        }
        auto self = shared_from_this();
        asio::async_write(m_stream, asio::buffer(m_out), [self](beast::error_code ec, size_t) {
            if (ec) return self->close(true);
            self->sendFile();
        });
    }

    void sendFile()
    {
        if (m_fd < 0 || m_left == 0) return close(m_cut);
        m_idle.touch();
        size_t n = static_cast<size_t>(std::min<uint64_t>(m_chunk, m_left));
        m_data.resize(n);
        ssize_t got = ::pread(m_fd, m_data.data(), n, static_cast<off_t>(m_pos));
        if (got <= 0) return close(true);
        m_pos += static_cast<uint64_t>(got);
        m_left -= static_cast<uint64_t>(got);
        auto self = shared_from_this();
        asio::async_write(m_stream, asio::buffer(m_data.data(), static_cast<size_t>(got)),
                          [self](beast::error_code ec, size_t) {
                              if (ec) return self->close(true);
                              self->sendFile();
                          });
    }

    // Keeps the connection open and drops whatever comes until the peer closes: the knob of a
    // storage that never answers, so no idle limit applies.
    void sink()
    {
        m_idle.stop();
        auto self = shared_from_this();
        m_stream.async_read_some(asio::buffer(m_sink), [self](beast::error_code ec, size_t) {
            if (!ec) self->sink();
        });
    }

    // abrupt: the TCP connection goes without a TLS close, so the peer sees a cut body.
    void close(bool abrupt)
    {
        beast::error_code ignored;
        if (abrupt) {
            m_stream.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
            m_stream.next_layer().close(ignored);
            return;
        }
        auto self = shared_from_this();
        m_stream.async_shutdown([self](beast::error_code) {
            beast::error_code ig;
            self->m_stream.next_layer().close(ig);
        });
    }

    asio::ssl::stream<tcp::socket> m_stream;
    Listener::Answer m_answer;
    uint64_t m_maxBody;
    uint32_t m_chunk;
    std::string m_spoolDir;
    std::string m_spooled; // the body's file, removed with the connection
    std::optional<http::request_parser<http::file_body>> m_filed;
    IdleTimer m_idle;
    std::chrono::milliseconds m_idleLimit;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    std::string m_out;
    std::vector<char> m_data;
    int m_fd = -1;
    uint64_t m_pos = 0;
    uint64_t m_left = 0;
    bool m_cut = false;
    char m_sink[4096];
};

} // namespace

Listener::Listener(Server& server, const std::string& host, std::string name, uint64_t maxBody, uint32_t sendChunk,
                   Answer answer, std::string spoolDir, uint16_t port)
    : m_server(server),
      m_maxBody(maxBody),
      m_sendChunk(sendChunk),
      m_answer(std::move(answer)),
      m_spoolDir(std::move(spoolDir)),
      m_listener(server.io(), host, port, std::move(name), server.options().acceptBackoff, [this](tcp::socket s) {
          std::make_shared<Connection>(std::move(s), m_server, m_answer, m_maxBody, m_sendChunk, m_spoolDir)->start();
      })
{}

Listener::~Listener() = default;

} // namespace DevService::Storage
