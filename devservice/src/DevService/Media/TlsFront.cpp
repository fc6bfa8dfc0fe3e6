#include "DevService/Media/TlsFront.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <atomic>
#include <thread>

namespace DevService::Media {

namespace {

using tcp = boost::asio::ip::tcp;
namespace ssl = boost::asio::ssl;

// One accepted connection: the TLS side and the plain side, each read into its own buffer and
// written whole to the other before the next read, so neither side buffers more than one chunk.
class Pipe : public std::enable_shared_from_this<Pipe> {
public:
    Pipe(tcp::socket socket, ssl::context& tls, tcp::endpoint target, std::atomic<uint32_t>& handshakes)
        : m_tls(std::move(socket), tls), m_plain(m_tls.get_executor()), m_target(target), m_handshakes(handshakes)
    {
    }

    void start()
    {
        auto self = shared_from_this();
        m_tls.async_handshake(ssl::stream_base::server, [self](boost::system::error_code ec) {
            if (ec) return self->close();
            ++self->m_handshakes;
            self->m_plain.async_connect(self->m_target, [self](boost::system::error_code ec2) {
                if (ec2) return self->close();
                self->readTls();
                self->readPlain();
            });
        });
    }

private:
    void readTls()
    {
        auto self = shared_from_this();
        m_tls.async_read_some(boost::asio::buffer(m_fromTls), [self](boost::system::error_code ec, size_t n) {
            if (ec) return self->close();
            boost::asio::async_write(self->m_plain, boost::asio::buffer(self->m_fromTls, n),
                                     [self](boost::system::error_code ec2, size_t) {
                                         if (ec2) return self->close();
                                         self->readTls();
                                     });
        });
    }

    void readPlain()
    {
        auto self = shared_from_this();
        m_plain.async_read_some(boost::asio::buffer(m_fromPlain), [self](boost::system::error_code ec, size_t n) {
            if (ec) return self->close();
            boost::asio::async_write(self->m_tls, boost::asio::buffer(self->m_fromPlain, n),
                                     [self](boost::system::error_code ec2, size_t) {
                                         if (ec2) return self->close();
                                         self->readPlain();
                                     });
        });
    }

    void close()
    {
        boost::system::error_code ignored;
        m_plain.close(ignored);
        m_tls.lowest_layer().close(ignored);
    }

    ssl::stream<tcp::socket> m_tls;
    tcp::socket m_plain;
    tcp::endpoint m_target;
    std::atomic<uint32_t>& m_handshakes;
    std::array<uint8_t, 16384> m_fromTls{}, m_fromPlain{};
};

} // namespace

class TlsFront::Impl {
public:
    Impl(ssl::context& tls, uint16_t targetPort, const std::string& host)
        : tls(tls), work(io.get_executor()), acceptor(io, tcp::endpoint(boost::asio::ip::make_address(host), 0)),
          target(boost::asio::ip::make_address(host), targetPort)
    {
        accept();
        thread = std::thread([this] { io.run(); });
    }

    ~Impl()
    {
        boost::asio::post(io, [this] {
            boost::system::error_code ignored;
            acceptor.close(ignored);
        });
        work.reset();
        io.stop();
        thread.join();
    }

    void accept()
    {
        acceptor.async_accept([this](boost::system::error_code ec, tcp::socket socket) {
            if (!acceptor.is_open()) return;
            if (!ec) std::make_shared<Pipe>(std::move(socket), tls, target, handshakes)->start();
            accept();
        });
    }

    ssl::context& tls;
    boost::asio::io_context io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
    tcp::acceptor acceptor;
    tcp::endpoint target;
    std::atomic<uint32_t> handshakes{0};
    std::thread thread;
};

TlsFront::TlsFront(ssl::context& tls, uint16_t targetPort, const std::string& host)
    : m_impl(std::make_unique<Impl>(tls, targetPort, host))
{
    m_port = m_impl->acceptor.local_endpoint().port();
}

TlsFront::~TlsFront() = default;

uint32_t TlsFront::handshakes() const noexcept
{
    return m_impl->handshakes.load();
}

} // namespace DevService::Media
