#include "MTE/AUDPSocket.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "MTE/WinTOS.h"
#include "SBCInfo.h"

#include <boost/asio/ip/address.hpp>

#include <cstdio>

namespace qv::MTE {

using boost::asio::ip::udp;

AUDPSocket::AUDPSocket(ASIO::EventLoop& loop) : m_socket(loop.ioContext())
{
    LOG_MA1("MTE::AUDPSocket[%p]::AUDPSocket()", static_cast<void*>(this));
}

AUDPSocket::~AUDPSocket()
{
    LOG_MA1("MTE::AUDPSocket[%p]::~AUDPSocket()", static_cast<void*>(this));
    if (m_open) closeSocket();
}

void AUDPSocket::succeed() noexcept
{
    int32_t v = m_errorBalance.load();
    while (v < 20 && !m_errorBalance.compare_exchange_weak(v, v + 1)) {}
}

void AUDPSocket::fail() noexcept
{
    int32_t v = m_errorBalance.load();
    while (v > -20 && !m_errorBalance.compare_exchange_weak(v, v - 1)) {}
}

uint16_t AUDPSocket::localPort() const
{
    boost::system::error_code ec;
    auto ep = m_socket.local_endpoint(ec);
    return ec ? 0 : ep.port();
}

bool AUDPSocket::bind(bool smallSendBuffer)
{
    try {
        m_socket.open(udp::v4());
        m_socket.bind(udp::endpoint(boost::asio::ip::address_v4::any(), 0));
        m_socket.non_blocking(true);
        m_socket.set_option(boost::asio::socket_base::send_buffer_size(smallSendBuffer ? 16384 : 262144));
        LOG_DBG("MTE:: UDP socket ready on port %u", static_cast<unsigned>(localPort()));
        return true;
    } catch (const boost::system::system_error& e) {
        LOG_FLT("MTE:: can't bind UDP socket: %s", e.what());
        return false;
    }
}

std::string AUDPSocket::mapIPv4(const std::string& prefix, const std::string& host)
{
    boost::system::error_code ec;
    auto address = boost::asio::ip::make_address_v4(host, ec);
    if (ec) return {};
    auto b = address.to_bytes();
    char groups[32];
    std::snprintf(groups, sizeof(groups), "%x%02x:%x%02x", b[0], b[1], b[2], b[3]);
    return prefix + groups;
}

bool AUDPSocket::connect(const std::string& host, uint16_t port, const std::shared_ptr<SBCInfo>& sbc, bool audio,
                         bool qos)
{
    LOG_DBG("MTE:: AUDPSocket[%p] connect socket to %s:%u ...", static_cast<void*>(this), host.c_str(),
            static_cast<unsigned>(port));
    std::string prefix;
    if (sbc) {
        Utils::MutexLock guard(sbc->lock);
        prefix = sbc->ipv6Prefix;
    }
    try {
        if (prefix.empty()) {
            auto address = boost::asio::ip::make_address_v4(host);
            m_socket.open(udp::v4());
            m_socket.connect(udp::endpoint(address, port));
        } else {
            std::string mapped = mapIPv4(prefix, host);
            if (mapped.empty()) {
                // Worded as the address parser words a text it refuses.
                LOG_FLT("MTE:: can't connect UDP socket: make_address: %s",
                        boost::system::error_code(boost::asio::error::invalid_argument).message().c_str());
                return false;
            }
            auto address = boost::asio::ip::make_address_v6(mapped);
            LOG_INF("MTE:: map IPv4 address [%s:%u] to IPv6 address [%s] for RTP endpoint", host.c_str(),
                    static_cast<unsigned>(port), address.to_string().c_str());
            m_socket.open(udp::v6());
            m_socket.connect(udp::endpoint(address, port));
        }
        m_socket.non_blocking(true);
        m_socket.set_option(boost::asio::socket_base::send_buffer_size(audio ? 16384 : 262144));
        // Not after the QoS instance has gone.
        if (audio && qos)
            if (WinTOS* tos = WinTOS::instance()) {
                m_qosFlowId = tos->addSocket(m_socket.native_handle());
                m_inQoSFlow = true;
                LOG_DBG("UDP socket added to QOS with flow ID %u", m_qosFlowId);
            }
        return true;
    } catch (const boost::system::system_error& e) {
        LOG_FLT("MTE:: can't connect UDP socket: %s", e.what());
        return false;
    }
}

void AUDPSocket::startReceive()
{
    if (!m_open || !m_socket.is_open()) return;
    RefObj::Ptr<AUDPSocket> self(this);
    m_socket.async_receive_from(boost::asio::buffer(m_buffer, kBufferSize), m_sender,
                                [self](const boost::system::error_code& error, size_t n) {
                                    if (error == boost::asio::error::operation_aborted) return;
                                    self->onReceived(error, n);
                                });
}

bool AUDPSocket::checkReceive(const boost::system::error_code& error)
{
    if (!error) {
        succeed();
        return true;
    }
    if (m_errorBalance.load() <= -20) return false;
    fail();
    LOG_FLT("MTE:: fail reaceive UDP packet %i [%s] (balance: %i)", error.value(), error.message().c_str(),
            m_errorBalance.load());
    return false;
}

bool AUDPSocket::send(const uint8_t* data, uint32_t length)
{
    boost::system::error_code ec;
    size_t n = 0;
    if (!m_socket.is_open())
        ec = boost::asio::error::bad_descriptor;
    else
        n = m_socket.send(boost::asio::buffer(data, length), 0, ec);
    if (!ec && n == length) {
        succeed();
        return true;
    }
    LOG_WRN("MTE:: drop %i RTP/RTCP bytes. Send return %i, error: %i (%s)", static_cast<int>(length),
            ec ? -1 : static_cast<int>(n), ec.value(), ec.message().c_str());
    fail();
    return false;
}

bool AUDPSocket::sendTo(const uint8_t* data, uint32_t length, const udp::endpoint& to)
{
    boost::system::error_code ec;
    size_t n = 0;
    if (!m_socket.is_open())
        ec = boost::asio::error::bad_descriptor;
    else
        n = m_socket.send_to(boost::asio::buffer(data, length), to, 0, ec);
    if (!ec && n == length) {
        succeed();
        return true;
    }
    LOG_WRN("MTE:: drop %i RTP/RTCP bytes. SendTo return %i, error: %i (%s)", static_cast<int>(length),
            ec ? -1 : static_cast<int>(n), ec.value(), ec.message().c_str());
    fail();
    return false;
}

void AUDPSocket::close()
{
    closeSocket();
}

void AUDPSocket::closeSocket()
{
    m_open = false;
    if (m_inQoSFlow) {
        if (WinTOS* tos = WinTOS::instance()) tos->removeSocket(m_qosFlowId);
        m_qosFlowId = 0;
        m_inQoSFlow = false;
    }
    if (m_socket.is_open()) {
        boost::system::error_code ignored;
        m_socket.cancel(ignored);
        m_socket.close(ignored);
    }
}

} // namespace qv::MTE
