// The TCP tunnel of the media gateway: a stream protocol over qv::GWTransport reaches a loopback
// TCP server (the stand-in of a TCP media server) through devservice's "tcp.gw" while UDP to the
// bridge is blocked, directly and through a real HTTP proxy; the gateway's answer must be exactly
// "CONNECTED", and targets off loopback are refused. A counting media connection counts its bytes.
#include "../MediaTestSupport/LoopThread.h"
#include "ASIO/ClientConnection.h"
#include "ASIO/HTTPProxyTransport.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "GWTransport.h"
#include "MTE/MediaClientConnection.h"
#include "TestSupport/AsioTestSupport.h"
#include "TestSupport/TempDir.h"
#include "TestSupport/Tinyproxy.h"
#include "TestSupport/WaitFor.h"
#include "Utils/StrBuffer.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <thread>

namespace {

using DevService::Media::ConferenceBridge;
using DevService::Media::RtpGateway;
using TestSupport::RecordingProtocol;
using TestSupport::waitFor;
using tcp = boost::asio::ip::tcp;

// Says "hello\n" to each client, then echoes what it reads.
class EchoServer {
public:
    EchoServer()
        : work(boost::asio::make_work_guard(io)),
          acceptor(io, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0))
    {
        accept();
        thread = std::thread([this] { io.run(); });
    }
    ~EchoServer()
    {
        work.reset();
        io.stop();
        thread.join();
    }
    uint16_t port() const { return acceptor.local_endpoint().port(); }

private:
    struct Peer : std::enable_shared_from_this<Peer> {
        explicit Peer(tcp::socket s) : socket(std::move(s)) {}
        void start()
        {
            auto self = shared_from_this();
            boost::asio::async_write(socket, boost::asio::buffer(hello), [self](boost::system::error_code ec, size_t) {
                if (!ec) self->read();
            });
        }
        void read()
        {
            auto self = shared_from_this();
            socket.async_read_some(boost::asio::buffer(buffer), [self](boost::system::error_code ec, size_t n) {
                if (ec) return;
                boost::asio::async_write(self->socket, boost::asio::buffer(self->buffer, n),
                                         [self](boost::system::error_code e, size_t) {
                                             if (!e) self->read();
                                         });
            });
        }
        tcp::socket socket;
        std::string hello = "hello\n";
        std::array<uint8_t, 4096> buffer{};
    };
    void accept()
    {
        acceptor.async_accept([this](boost::system::error_code ec, tcp::socket s) {
            if (ec) return;
            std::make_shared<Peer>(std::move(s))->start();
            accept();
        });
    }

    boost::asio::io_context io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
    tcp::acceptor acceptor;
    std::thread thread;
};

class TcpGatewayTest : public ::testing::Test {
protected:
    void SetUp() override { bridge.setBlockUdp(true); }
    void TearDown() override
    {
        loop.run([&] {
            if (connection) connection->close();
            connection.reset();
        });
    }

    // A tunnel in mode to target; through the HTTP proxy at proxyPort when not 0.
    void open(int32_t mode, const std::string& target, uint16_t proxyPort = 0)
    {
        loop.run([&] {
            upper = new RecordingProtocol(counters, 64);
            auto* gw = new qv::GWTransport(loop.loop, upper, target, "/", "127.0.0.1", mode);
            Protocols::IProtocol* top = gw;
            if (proxyPort) {
                auto* tunnel = new ASIO::HTTPProxyTransport(loop.loop, gw);
                tunnel->targetHost = "127.0.0.1";
                tunnel->targetPort = gateway.port();
                top = tunnel;
            }
            connection = std::make_shared<ASIO::ClientConnection>(loop.loop, top, "ClientConnection");
            connection->connectWithFlag8("127.0.0.1", proxyPort ? proxyPort : gateway.port(), 15);
        });
    }
    void send(const std::string& text)
    {
        loop.run([&] { upper->stream()->sendBuffer(new Utils::StrBuffer(text)); });
    }
    RecordingProtocol::Counters snapshot()
    {
        return loop.run([&] { return *counters; });
    }
    std::string target() const { return "127.0.0.1:" + std::to_string(echo.port()); }

    MediaTest::LoopThread loop;
    ConferenceBridge bridge;
    RtpGateway gateway{bridge};
    EchoServer echo;
    std::shared_ptr<RecordingProtocol::Counters> counters = std::make_shared<RecordingProtocol::Counters>();
    RecordingProtocol* upper = nullptr;
    std::shared_ptr<ASIO::ClientConnection> connection;
};

TEST_F(TcpGatewayTest, TheTunnelCarriesTheStreamBothWaysInEitherMode)
{
    struct Case {
        int32_t mode;
        uint32_t forwardMyIp;
    };
    for (const Case c : {Case{qv::GWTransport::ForwardMyIP, 1}, Case{qv::GWTransport::Tunnel, 0}}) {
        SCOPED_TRACE(c.mode);
        loop.run([&] { *counters = {}; });
        const auto before = gateway.view();
        open(c.mode, target());
        ASSERT_TRUE(waitFor([&] { return snapshot().received == "hello\n"; })) << snapshot().received;
        EXPECT_EQ(snapshot().connected, 1);
        send("media-1 ");
        send("media-2");
        ASSERT_TRUE(waitFor([&] { return snapshot().received == "hello\nmedia-1 media-2"; })) << snapshot().received;
        const auto v = gateway.view();
        ASSERT_EQ(v.tunnels.size(), before.tunnels.size() + 1);
        EXPECT_EQ(v.tunnels.back(), target());
        EXPECT_EQ(v.forwardMyIp - before.forwardMyIp, c.forwardMyIp);
        EXPECT_EQ(v.tunnelBytesIn - before.tunnelBytesIn, 15u);
        EXPECT_EQ(v.tunnelBytesOut - before.tunnelBytesOut, 21u);
        EXPECT_EQ(bridge.view(1).rtpRecv, 0u); // nothing of this went over UDP
        loop.run([&] {
            connection->close();
            connection.reset();
        });
    }
}

TEST_F(TcpGatewayTest, AnAnswerOtherThanConnectedClosesTheTunnel)
{
    gateway.setTunnelReply("CONNECTED x");
    open(qv::GWTransport::Tunnel, target());
    ASSERT_TRUE(waitFor([&] { return !snapshot().errors.empty() || snapshot().disconnected > 0; }));
    const auto s = snapshot();
    EXPECT_EQ(s.connected, 0);
    EXPECT_EQ(s.received, "");
    ASSERT_FALSE(s.errors.empty());
    EXPECT_NE(s.errors.front().message.find("Receive bad command [CONNECTED x] from WSGW server"), std::string::npos)
        << s.errors.front().message;
    EXPECT_EQ(gateway.view().tunnelsConnected, 1u);
}

TEST_F(TcpGatewayTest, AFrameOfAnUnknownOpcodeIsDroppedAndTheTunnelStands)
{
    gateway.setFrameBeforeAnswer(5);
    open(qv::GWTransport::Tunnel, target());
    ASSERT_TRUE(waitFor([&] { return snapshot().received == "hello\n" || snapshot().disconnected > 0; }));
    const auto s = snapshot();
    EXPECT_EQ(s.received, "hello\n");
    EXPECT_EQ(s.connected, 1);
    EXPECT_EQ(s.disconnected, 0);
    EXPECT_TRUE(s.errors.empty());
}

TEST_F(TcpGatewayTest, TheGatewayRefusesTargetsOffLoopback)
{
    open(qv::GWTransport::Tunnel, "192.0.2.1:80");
    ASSERT_TRUE(waitFor([&] { return gateway.view().tunnelsRefused == 1 && gateway.view().open == 0; }));
    EXPECT_EQ(gateway.view().tunnelsConnected, 0u);
    EXPECT_EQ(snapshot().connected, 0);
}

TEST_F(TcpGatewayTest, TheTunnelWorksThroughTinyproxy)
{
    TestSupport::TempDir dir("tk-tcpgw-proxy");
    uint16_t proxyPort = 0;
    auto proxy = TestUtil::startTinyproxy(dir.path, gateway.port(), proxyPort);
    ASSERT_TRUE(proxy) << "tinyproxy did not start";
    open(qv::GWTransport::ForwardMyIP, target(), proxyPort);
    ASSERT_TRUE(waitFor([&] { return snapshot().received == "hello\n"; })) << proxy->output();
    send("through the proxy");
    ASSERT_TRUE(waitFor([&] { return snapshot().received == "hello\nthrough the proxy"; })) << snapshot().received;
    EXPECT_EQ(gateway.view().forwardMyIp, 1u);
}

TEST_F(TcpGatewayTest, ACountingConnectionCountsWhatItSendsAndReads)
{
    auto stats = makeRef<qv::MTE::TCPStats>();
    std::shared_ptr<qv::MTE::MediaClientConnection> counting;
    loop.run([&] {
        upper = new RecordingProtocol(counters, 64);
        counting = std::make_shared<qv::MTE::MediaClientConnection>(stats, loop.loop, upper, "MediaClientConnection");
        counting->connectWithFlag8("127.0.0.1", echo.port(), 15);
    });
    ASSERT_TRUE(waitFor([&] { return snapshot().received == "hello\n"; }));
    send("media-1");
    ASSERT_TRUE(waitFor([&] { return snapshot().received == "hello\nmedia-1"; }));
    EXPECT_EQ(stats->bytesSent.load(), 7u);
    EXPECT_EQ(stats->bytesReceived.load(), 13u);
    loop.run([&] {
        counting->close();
        counting.reset();
    });
}

} // namespace
