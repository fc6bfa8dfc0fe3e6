#include "DevService/Listener.h"

#include <boost/asio/error.hpp>

#include <cerrno>
#include <iostream>

namespace DevService {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

Listener::Listener(asio::io_context& io, const std::string& host, uint16_t port, std::string name,
                   std::chrono::milliseconds backoff, Accepted accepted)
    : m_acceptor(io), m_retry(io), m_name(std::move(name)), m_backoff(backoff), m_accepted(std::move(accepted))
{
    tcp::endpoint ep(asio::ip::make_address(host), port);
    m_acceptor.open(ep.protocol());
    m_acceptor.set_option(tcp::acceptor::reuse_address(true));
    m_acceptor.bind(ep);
    m_acceptor.listen();
    m_port = m_acceptor.local_endpoint().port();
    accept();
}

Listener::~Listener()
{
    close();
}

void Listener::close()
{
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    m_retry.cancel();
}

void Listener::accept()
{
    // Closed: no accept is pending, so no handler comes after the owner's last turn.
    if (!m_acceptor.is_open()) return;
    m_acceptor.async_accept([this](const boost::system::error_code& ec, tcp::socket socket) {
        if (ec) return failed(ec);
        // Accepted just before the close: the connection is not handed on.
        if (!m_acceptor.is_open()) return;
        m_failing = false;
        m_accepted(std::move(socket));
        accept();
    });
}

void Listener::failed(const boost::system::error_code& ec)
{
    if (ec == asio::error::operation_aborted || !m_acceptor.is_open()) return;
    ++m_errors;
    // Out of descriptors or memory the next accept would fail at once again: pause first.
    const bool exhausted = ec == asio::error::no_descriptors || ec.value() == ENFILE ||
                           ec == asio::error::no_buffer_space || ec == asio::error::no_memory;
    if (!m_failing)
        std::cerr << "devservice: " << m_name << " accept failed: " << ec.message()
                  << (exhausted ? ", retrying after a pause\n" : ", retrying\n");
    m_failing = true;
    if (!exhausted) return accept();
    m_retry.expires_after(m_backoff);
    m_retry.async_wait([this](const boost::system::error_code& e) {
        if (!e) accept();
    });
}

} // namespace DevService
