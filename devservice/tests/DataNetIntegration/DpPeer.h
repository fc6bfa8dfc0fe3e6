#pragma once
// Test support for the data-network server: a DP peer over loopback (the client link or a link
// to the system proxy) that writes libdp packets and reads frames back with bounded waits.
#include "DevService/DataNet/Server.h"
#include "DevService/Server.h"
#include "DevServiceTest/TempDir.h"

#include "DP/Packets/BasePackets.h"
#include "DP/Packets/ControlPackets.h"
#include "DP/Packets/Factory.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Packets/StaticPacket.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace DataNetTest {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;
namespace P = DP::Packets;
namespace T = DP::Packets::Type;

struct Release {
    void operator()(P::BasePacket* p) const { p->release(); }
};
using PacketPtr = std::unique_ptr<P::BasePacket, Release>;

// One received frame: its bytes, and the libdp packet made of them.
struct Frame {
    std::string bytes;
    PacketPtr packet;
    uint32_t type() const { return packet ? packet->type() : 0; }
    template <class Packet>
    const Packet& as() const
    {
        return static_cast<const Packet&>(*packet);
    }
};

class DpPeer {
public:
    using Factory = P::BasePacket* (*)(uint32_t, uint32_t);
    explicit DpPeer(uint16_t port, Factory factory = &P::makeControlPacket) : m_socket(m_io), m_factory(factory)
    {
        m_socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    }

    // StartTLS in the clear, then the TLS handshake trusting only the service's CA.
    bool startTls(const std::string& caPath)
    {
        send(P::StartTLS());
        m_ctx = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
        m_ctx->load_verify_file(caPath);
        m_ctx->set_verify_mode(asio::ssl::verify_peer);
        m_tls = std::make_unique<asio::ssl::stream<tcp::socket&>>(m_socket, *m_ctx);
        SSL_set1_host(m_tls->native_handle(), "localhost");
        bool done = false;
        boost::system::error_code ec;
        m_tls->async_handshake(asio::ssl::stream_base::client, [&](boost::system::error_code e) {
            ec = e;
            done = true;
        });
        return run(10s, done) && !ec;
    }

    void send(const P::BasePacket& p) { sendRaw(std::string(reinterpret_cast<const char*>(p.data()), p.size())); }
    void sendRaw(const std::string& bytes)
    {
        if (m_tls)
            asio::write(*m_tls, asio::buffer(bytes));
        else
            asio::write(m_socket, asio::buffer(bytes));
    }

    // The next frame within limit; none on time-out or when the link ended.
    std::optional<Frame> next(std::chrono::milliseconds limit = 10s)
    {
        uint8_t header[8];
        if (!read(header, 8, limit)) return std::nullopt;
        const uint32_t length = P::BasePacket::headerLength(header);
        if (length < 8 || length > P::BasePacket::kFrameLimit) return std::nullopt;
        Frame f;
        f.bytes.assign(reinterpret_cast<char*>(header), 8);
        f.bytes.resize(length);
        if (length > 8 && !read(reinterpret_cast<uint8_t*>(&f.bytes[8]), length - 8, limit)) return std::nullopt;
        P::BasePacket* p = m_factory(P::BasePacket::headerType(header), length - 8);
        if (p && p->size() == length) {
            if (length > 8) std::memcpy(p->data() + 8, f.bytes.data() + 8, length - 8);
            p->verifyPacket();
            f.packet.reset(p);
        } else if (p) {
            p->release();
        }
        return f;
    }
    // The next frame of the type, skipping others (keep-alives, notices) within limit.
    std::optional<Frame> waitFor(uint32_t type, std::chrono::milliseconds limit = 10s)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            auto f =
                next(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
            if (!f) return std::nullopt;
            if (f->type() == type) return f;
        }
        return std::nullopt;
    }
    // True when the server ends the link within limit (frames before the end are skipped).
    bool ended(std::chrono::milliseconds limit = 10s)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        uint8_t byte;
        while (std::chrono::steady_clock::now() < end) {
            boost::system::error_code ec;
            bool done = false;
            auto handler = [&](boost::system::error_code e, size_t) {
                ec = e;
                done = true;
            };
            if (m_tls)
                m_tls->async_read_some(asio::buffer(&byte, 1), handler);
            else
                m_socket.async_read_some(asio::buffer(&byte, 1), handler);
            if (!run(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()),
                     done))
                return false;
            if (ec) return true;
        }
        return false;
    }

private:
    bool read(uint8_t* to, size_t n, std::chrono::milliseconds limit)
    {
        bool done = false;
        boost::system::error_code ec;
        auto handler = [&](boost::system::error_code e, size_t) {
            ec = e;
            done = true;
        };
        if (m_tls)
            asio::async_read(*m_tls, asio::buffer(to, n), handler);
        else
            asio::async_read(m_socket, asio::buffer(to, n), handler);
        return run(limit, done) && !ec;
    }
    bool run(std::chrono::milliseconds limit, bool& done)
    {
        m_io.restart();
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done && std::chrono::steady_clock::now() < end) m_io.run_one_until(end);
        if (!done) {
            boost::system::error_code ignored;
            m_socket.cancel(ignored);
            m_io.restart();
            m_io.run();
            // A read cut off mid-frame leaves the stream unusable; later reads fail.
            return false;
        }
        return true;
    }

    asio::io_context m_io;
    tcp::socket m_socket;
    std::unique_ptr<asio::ssl::context> m_ctx;
    std::unique_ptr<asio::ssl::stream<tcp::socket&>> m_tls;
    Factory m_factory;
};

// A devservice host with its data-network server on ephemeral ports.
struct Fixture {
    DevServiceTest::TempDir dir;
    DevService::Server host{[this] {
        DevService::Server::Options o;
        o.dataDir = dir.path;
        return o;
    }()};
    std::unique_ptr<DevService::DataNet::Server> net;
    // Plain links get Ready at once unless the test waits for StartTLS.
    static DevService::DataNet::Settings plain()
    {
        DevService::DataNet::Settings s;
        s.startTlsWindow = std::chrono::milliseconds(0);
        return s;
    }
    explicit Fixture(DevService::DataNet::Settings s = plain())
    {
        net = std::make_unique<DevService::DataNet::Server>(host, s);
        host.start();
    }
    ~Fixture()
    {
        net.reset();
        host.stop();
    }
};

// A node on the client link: Ready, Hello, Welcome.
struct Node {
    DpPeer link;
    uint32_t did = 0, key = 0, net = 0;
    Node(Fixture& f, const std::string& name, uint32_t localIPv4 = 0x7F000001) : link(f.net->port())
    {
        auto ready = link.next();
        if (!ready || ready->type() != T::Ready) return;
        P::Hello hello(0, localIPv4, 5040);
        hello.addCStr(1, name);
        link.send(hello);
        auto welcome = link.next();
        if (!welcome || welcome->type() != T::Welcome) return;
        did = welcome->as<P::Welcome>().did();
        key = welcome->as<P::Welcome>().key();
        net = welcome->as<P::Welcome>().net();
    }
    // Joins and returns the conference id (0: no CnfJoined came).
    uint32_t join(const std::string& name)
    {
        link.send(P::CnfJoin(name));
        auto joined = link.waitFor(T::CnfJoined);
        return joined ? joined->as<P::CnfJoined>().conferenceId() : 0;
    }
};

} // namespace DataNetTest
