#pragma once
// TestSupport::LoopOrigin: a plain-HTTP origin on a loopback address, served on the test's own
// io_context (so it runs while the test pumps its loop). Each connection carries one request: the
// script gets the request's number (from 0) and head and returns the bytes to send, after which
// the connection is closed. A script may answer only part of an announced body to cut it short.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

class LoopOrigin {
public:
    using Script = std::function<std::string(unsigned index, const std::string& head)>;

    LoopOrigin(boost::asio::io_context& io, Script script, const char* address = "127.0.0.1")
        : m_acceptor(io, tcp::endpoint(boost::asio::ip::make_address(address), 0)), m_script(std::move(script))
    {
        accept();
    }
    ~LoopOrigin() { stop(); }

    uint16_t port() const { return m_port; }
    // "http://<host>:<port><path>"; host defaults to the bound address.
    std::string url(const std::string& path, const std::string& host = {}) const
    {
        const std::string h = host.empty() ? m_acceptor.local_endpoint().address().to_string() : host;
        return "http://" + h + ":" + std::to_string(m_port) + path;
    }
    // Every request head read, in order.
    const std::vector<std::string>& requests() const { return m_requests; }
    void stop()
    {
        boost::system::error_code ec;
        m_acceptor.close(ec);
        for (const auto& s : m_open)
            if (auto socket = s.lock()) socket->close(ec);
    }

private:
    using tcp = boost::asio::ip::tcp;
    struct Exchange {
        explicit Exchange(tcp::socket s) : socket(std::move(s)) {}
        tcp::socket socket;
        boost::asio::streambuf in;
        std::string out;
    };

    void accept()
    {
        m_acceptor.async_accept([this](boost::system::error_code ec, tcp::socket s) {
            if (ec) return;
            auto x = std::make_shared<Exchange>(std::move(s));
            m_open.push_back(std::shared_ptr<tcp::socket>(x, &x->socket));
            serve(x);
            accept();
        });
    }
    void serve(const std::shared_ptr<Exchange>& x)
    {
        boost::asio::async_read_until(x->socket, x->in, "\r\n\r\n", [this, x](boost::system::error_code ec, size_t n) {
            if (ec) return;
            std::string head(boost::asio::buffers_begin(x->in.data()),
                             boost::asio::buffers_begin(x->in.data()) + static_cast<std::ptrdiff_t>(n));
            m_requests.push_back(head);
            x->out = m_script(static_cast<unsigned>(m_requests.size() - 1), head);
            boost::asio::async_write(x->socket, boost::asio::buffer(x->out), [x](boost::system::error_code, size_t) {
                boost::system::error_code e;
                x->socket.shutdown(tcp::socket::shutdown_both, e);
                x->socket.close(e);
            });
        });
    }

    tcp::acceptor m_acceptor;
    uint16_t m_port = m_acceptor.local_endpoint().port();
    Script m_script;
    std::vector<std::string> m_requests;
    std::vector<std::weak_ptr<tcp::socket>> m_open;
};

} // namespace TestSupport
