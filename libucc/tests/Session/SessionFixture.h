#pragma once
// Test support of the session tests: a log capture, a listener that records events as text, a
// scripted loopback peer on the same event loop, and pumpUntil. Everything runs on the test thread.
#include "ASIO/EventLoop.h"
#include "Log/Handler.h"
#include "Log/Logger.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"
#include "ZAZ/Client.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/Error.h"
#include "ZAZ/StorageConfig.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <cstring>
#include "TestSupport/LogCapture.h"
#include "TestSupport/NullClientListener.h"
#include "TestSupport/Pump.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace SessionTest {

using TestSupport::drain;
using TestSupport::LogCapture;
using TestSupport::pumpUntil;


// Records the session events it hears, one text each.
class RecordingListener : public TestSupport::NullClientListener {
public:
    explicit RecordingListener(std::vector<std::string>& events) : m_events(events) {}
    void zazRequestSent(uint32_t id) override { add("sent:" + std::to_string(id)); }
    void zazRequestDone(uint32_t id) override { add("done:" + std::to_string(id)); }
    void zazServerTime(uint64_t t) override { add("time:" + std::to_string(t)); }
    void zazStateChanged(ZAZ::ConnectionState s) override { add("state:" + std::to_string(s)); }
    void zazError(RefObj::Ptr<ZAZ::Error>& e) override
    {
        add("error:" + std::to_string(e->reason) + ":" + e->text + ":" + std::to_string(e->detailCode) + ":" +
            e->detailText);
    }
    void zazStorageInfo(const ZAZ::StorageConfig& c) override
    {
        add("storage:" + c.first + ":" + c.second + ":" + c.third + ":" + std::to_string(c.lifetime));
    }
    void zazOnSubChannelReady(uint32_t ch, uint64_t user, const std::string& token) override
    {
        add("subchannel:" + std::to_string(ch) + ":" + std::to_string(user) + ":" + token);
    }

private:
    void add(std::string e) { m_events.push_back(std::move(e)); }
    std::vector<std::string>& m_events;
};

// One received UCP packet.
struct RxPacket {
    std::vector<uint8_t> bytes;
    uint32_t type() const { return get32(8); }
    uint32_t flagsWord() const { return get32(4); }
    uint32_t requestId() const { return get32(12); }
    uint32_t get32(size_t off) const
    {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + off, 4);
        return v;
    }
    // The entries after a fixed part of the given size.
    UCP::PKT::KVCursor entries(uint32_t fixedSize) const
    {
        return UCP::PKT::KVCursor(bytes.data() + 16 + fixedSize, static_cast<uint32_t>(bytes.size() - 16 - fixedSize));
    }
};

// A scripted chat server on 127.0.0.1 (ephemeral port) on the test's loop: it accepts one
// connection, keeps everything it receives and writes what the test gives it.
class Peer {
public:
    explicit Peer(ASIO::EventLoop& loop)
        : m_loop(loop),
          m_acceptor(loop.ioContext(), boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)),
          m_socket(loop.ioContext())
    {
        m_acceptor.async_accept(m_socket, [this](const boost::system::error_code& ec) {
            if (ec) return;
            accepted = true;
            readMore();
        });
    }
    ~Peer()
    {
        close();
        boost::system::error_code ec;
        m_acceptor.close(ec);
        // The cancelled handlers still refer to this peer: let them run first.
        drain(m_loop);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    uint16_t port() const { return m_acceptor.local_endpoint().port(); }
    std::string url(const char* path = "/ws") const { return "ws://127.0.0.1:" + std::to_string(port()) + path; }

    void write(const void* data, size_t n)
    {
        auto buf = std::make_shared<std::string>(static_cast<const char*>(data), n);
        boost::asio::async_write(m_socket, boost::asio::buffer(*buf),
                                 [buf](const boost::system::error_code&, size_t) {});
    }
    void write(const std::string& s) { write(s.data(), s.size()); }
    void write(const UCP::PKT::BasePacket& p) { write(p.data(), p.size()); }
    void close()
    {
        boost::system::error_code ec;
        m_socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
        m_socket.close(ec);
    }

    // The request head received so far, once complete ("" before).
    std::string head() const
    {
        std::string s(m_in.begin(), m_in.end());
        size_t end = s.find("\r\n\r\n");
        return end == std::string::npos ? std::string() : s.substr(0, end + 4);
    }
    // Drops the request head from the received bytes.
    void takeHead()
    {
        std::string h = head();
        m_in.erase(m_in.begin(), m_in.begin() + static_cast<long>(h.size()));
    }
    // The next whole packet, if it has arrived.
    std::optional<RxPacket> takePacket()
    {
        if (m_in.size() < 16) return std::nullopt;
        uint32_t len = 0;
        std::memcpy(&len, m_in.data(), 4);
        if (len < 16 || m_in.size() < len) return std::nullopt;
        RxPacket p{std::vector<uint8_t>(m_in.begin(), m_in.begin() + len)};
        m_in.erase(m_in.begin(), m_in.begin() + len);
        return p;
    }

    bool accepted = false;
    bool eof = false;

private:
    void readMore()
    {
        m_socket.async_read_some(boost::asio::buffer(m_chunk), [this](const boost::system::error_code& ec, size_t n) {
            if (ec) {
                eof = true;
                return;
            }
            m_in.insert(m_in.end(), m_chunk, m_chunk + n);
            readMore();
        });
    }

    ASIO::EventLoop& m_loop;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::ip::tcp::socket m_socket;
    uint8_t m_chunk[4096];
    std::vector<uint8_t> m_in;
};

} // namespace SessionTest
