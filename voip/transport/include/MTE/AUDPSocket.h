#pragma once
// qv::MTE::AUDPSocket: the UDP endpoint of the media channels on a transport's loop. The bridge
// channel connects one per flow; the direct channels bind one and send to peers. An error
// balance (start 2, +1 per success up to 20, -1 per failure down to -20) tells its owner when to
// restart. Audio sockets connected with QoS join the voice QoS flow of WinTOS while it lives, and
// leave it when they close. An IPv4 media address is mapped under the SBC's IPv6 prefix when the
// signalling runs over IPv6.
#include "RefObj.h"

#include <boost/asio/ip/udp.hpp>

#include <atomic>
#include <cstdint>
#include <string>

namespace ASIO {
class EventLoop;
}

namespace qv {
struct SBCInfo;
}

namespace qv::MTE {

class AUDPSocket : public RefObj {
public:
    using Ptr = RefObj::Ptr<AUDPSocket>;
    static constexpr uint32_t kBufferSize = 1500;

    explicit AUDPSocket(ASIO::EventLoop& loop);
    ~AUDPSocket() override;

    bool bind(bool smallSendBuffer);
    bool connect(const std::string& host, uint16_t port, const std::shared_ptr<SBCInfo>& sbc, bool audio, bool qos);
    void startReceive();
    bool checkReceive(const boost::system::error_code& error);
    bool send(const uint8_t* data, uint32_t length);
    bool sendTo(const uint8_t* data, uint32_t length, const boost::asio::ip::udp::endpoint& to);
    virtual void close();

    bool isOpen() const noexcept { return m_open; }
    int32_t errorBalance() const noexcept { return m_errorBalance.load(); }
    bool inQoSFlow() const noexcept { return m_inQoSFlow; }
    uint32_t qosFlowId() const noexcept { return m_qosFlowId; }
    uint16_t localPort() const;
    boost::asio::ip::udp::socket& socket() noexcept { return m_socket; }
    const uint8_t* buffer() const noexcept { return m_buffer; }
    const boost::asio::ip::udp::endpoint& sender() const noexcept { return m_sender; }

    // "64:ff9b::" + "10.0.0.1" gives "64:ff9b::a00:001"; empty when host is not dotted IPv4.
    static std::string mapIPv4(const std::string& prefix, const std::string& host);

protected:
    // A completed receive of n bytes into buffer() from sender(); the subclass delivers it.
    virtual void onReceived(const boost::system::error_code& error, size_t n) = 0;

private:
    void succeed() noexcept;
    void fail() noexcept;
    void closeSocket();

    bool m_open = true;
    uint8_t m_buffer[kBufferSize];
    std::atomic<int32_t> m_errorBalance{2};
    boost::asio::ip::udp::socket m_socket;
    boost::asio::ip::udp::endpoint m_sender;
    uint32_t m_qosFlowId = 0;
    bool m_inQoSFlow = false;
};

} // namespace qv::MTE
