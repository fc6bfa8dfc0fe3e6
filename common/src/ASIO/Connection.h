#pragma once
// ASIO::Connection: a BaseIOStream over one TCP socket. Reads exactly what its protocol asks for,
// writes its send queue in gather writes, exposes socket options and addresses.
// Created closed; the acceptor or the client connection opens the socket, start() makes it live.
// Thread: its event loop only; postClose() from anywhere.
#include "ASIO/BaseIOStream.h"

#include <boost/asio/ip/tcp.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace ASIO {

// "host:port", an IPv6 address in brackets.
std::string endpointText(const boost::asio::ip::tcp::endpoint& ep);

class Connection : public BaseIOStream {
public:
    // Note the order: protocol before name.
    Connection(boost::asio::io_context& context, Protocols::IProtocol* protocol, const char* name);
    ~Connection() override;

    // Makes a freshly connected or accepted socket live: I/O timer, queued data, onConnected.
    void start();

    std::string localAddress() override;
    std::string remoteAddress() override;
    void setNoDelay(bool on) override;
    int setSysSNDBuf(int size) override;
    int getSysSNDBuf() override;
    int setSysRCVBuf(int size) override;
    int getSysRCVBuf() override;
    void requestData(uint8_t* data, uint32_t size) override;
    void sendBuffer(Utils::IBuffer* buffer) override;
    void close() override;
    // Completion of every read.
    virtual void onReadComplete(uint8_t* data, const boost::system::error_code& ec, uint32_t bytes);

    // Address queries; each throws boost::system::system_error on a closed socket or failure.
    uint32_t getLocalIPv4();
    bool isLocalIPv6();
    uint16_t getLocalPort();
    uint32_t getRemoteIPv4();
    std::array<uint8_t, 16> getRemoteIPv6();
    uint16_t getRemotePort();

    boost::asio::ip::tcp::socket& socket() noexcept { return m_socket; }

    // Live connections of the process (memstat).
    static inline std::atomic<int32_t> liveCount{0};

protected:
    // Starts one gather write of the queue; false when it is empty.
    bool startWrite();
    void iosWriteComplete(const boost::system::error_code& ec, std::size_t bytes);

    boost::asio::ip::tcp::socket m_socket;
};

using ConnectionPtr = std::shared_ptr<Connection>;

} // namespace ASIO
