#pragma once
// UdpSocket: a UDP socket on 127.0.0.1 with an ephemeral port, for the interop tests' peers, and
// UdpTransport: our RTP from it to a peer's port (of one SSRC only, when given); RTCP goes nowhere
// (the peer pipelines take RTP only).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Media/Streams/Transport.h"

#include <cstdint>
#include <optional>

namespace MediaTest {

class UdpSocket {
public:
    UdpSocket()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~UdpSocket() { ::close(m_fd); }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    int fd() const { return m_fd; }
    uint16_t port = 0;

private:
    int m_fd = -1;
};

class UdpTransport final : public Media::Streams::Transport {
public:
    UdpTransport(const UdpSocket& socket, uint16_t port, std::optional<uint32_t> onlySsrc = std::nullopt)
        : m_socket(socket), m_onlySsrc(onlySsrc)
    {
        m_to.sin_family = AF_INET;
        m_to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_to.sin_port = htons(port);
    }
    bool SendRtp(const uint8_t* packet, size_t length, const Media::Streams::PacketOptions&) override
    {
        if (m_onlySsrc && (length < 12 || ((uint32_t(packet[8]) << 24) | (uint32_t(packet[9]) << 16) |
                                           (uint32_t(packet[10]) << 8) | packet[11]) != *m_onlySsrc))
            return true;
        ++sent;
        return ::sendto(m_socket.fd(), packet, length, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&m_to),
                        sizeof m_to) == ssize_t(length);
    }
    bool SendRtcp(const uint8_t*, size_t) override { return true; }
    int sent = 0;

private:
    const UdpSocket& m_socket;
    std::optional<uint32_t> m_onlySsrc;
    sockaddr_in m_to{};
};

} // namespace MediaTest
