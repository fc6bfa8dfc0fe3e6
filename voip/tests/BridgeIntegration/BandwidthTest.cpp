// The bandwidth measurement against devservice's bandwidth gateway over a WebSocket on loopback.
#include "../MediaTestSupport/LoopThread.h"
#include "ASIO/ClientConnection.h"
#include "BWMProtocol.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "Protocols/WEBSocket.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The WebSocket under the measurement: frames to the protocol, its texts out as text frames.
class BWMSocket : public Protocols::WEBSocket {
public:
    BWMSocket(uint32_t tests, int32_t pings)
        : WEBSocket(16384, 1048576),
          protocol({[this](const std::string& t) { sendFrame(true, Text, t.data(), static_cast<uint32_t>(t.size())); },
                    [this] {
                        done = true;
                        if (m_stream) close(m_stream);
                    }},
                   tests, pings)
    {}
    void onConnected(ASIO::IOStream* stream) override
    {
        WEBSocket::onConnected(stream);
        sendHandshake("/bwm.gw", "127.0.0.1");
    }
    void onOpen() override { protocol.nextStep(); }
    void onFrameData(uint32_t op, const uint8_t* data, uint32_t size) override { protocol.onFrame(op, data, size); }

    qv::BWMProtocol protocol;
    std::atomic<bool> done{false};
};

TEST(BandwidthTest, PingsDownloadAndUploadAgainstTheGateway)
{
    DevService::Media::ConferenceBridge bridge;
    DevService::Media::RtpGateway gateway(bridge);
    MediaTest::LoopThread loop;
    auto* socket = new BWMSocket(qv::BWMProtocol::Ping | qv::BWMProtocol::Download | qv::BWMProtocol::Upload, 3);
    auto connection = loop.run([&] {
        auto c = std::make_shared<ASIO::ClientConnection>(loop.loop, socket, "ClientConnection");
        c->connectWithFlag8("127.0.0.1", gateway.port(), 5);
        return c;
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return socket->done.load(); }));
    loop.run([&] {
        EXPECT_EQ(socket->protocol.rttCount(), 3u);
        EXPECT_EQ(socket->protocol.bytesReceived(), 64u * (16384 + 4));
        EXPECT_GT(socket->protocol.downloadSpeed(), 0u);
        EXPECT_EQ(socket->protocol.state(), 5);
    });
    loop.run([&] { connection.reset(); });
}

} // namespace
