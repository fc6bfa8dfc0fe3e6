#pragma once
// DevService::Listener: a TCP acceptor on loopback that keeps accepting whatever an accept
// reports. A failed accept is logged once per run of failures; while the process is out of
// descriptors (EMFILE, ENFILE) or buffers it waits a short back-off before the next try,
// otherwise it tries again at once. Thread: the I/O context's thread.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace DevService {

class Listener {
public:
    using Accepted = std::function<void(boost::asio::ip::tcp::socket)>;

    // Binds and listens; throws when the address cannot be bound. name labels the log lines.
    Listener(boost::asio::io_context& io, const std::string& host, uint16_t port, std::string name,
             std::chrono::milliseconds backoff, Accepted accepted);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    uint16_t port() const { return m_port; }
    // Stops accepting; on the I/O thread.
    void close();
    // Accepts that failed (for tests).
    uint64_t errors() const { return m_errors; }

private:
    void accept();
    void failed(const boost::system::error_code& ec);

    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_retry;
    std::string m_name;
    std::chrono::milliseconds m_backoff;
    Accepted m_accepted;
    uint16_t m_port = 0;
    bool m_failing = false;
    std::atomic<uint64_t> m_errors{0};
};

} // namespace DevService
