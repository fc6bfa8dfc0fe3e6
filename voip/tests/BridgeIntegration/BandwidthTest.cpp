// The bandwidth measurement against devservice's bandwidth gateway, over a gateway transport in
// mode 3 ("bwm.gw") on loopback.
#include "../MediaTestSupport/LoopThread.h"
#include "ASIO/ClientConnection.h"
#include "BWMProtocol.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Media/RtpGateway.h"
#include "GWTransport.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The measurement as the upper protocol of a gateway transport in mode 3: it starts once the
// transport reports the WebSocket open, takes every frame and sends its commands as text frames.
class BWMUpper : public Protocols::IProtocol {
public:
    BWMUpper(uint32_t tests, int32_t pings)
        : protocol({[this](const std::string& t) { gw->sendText(t); },
                    [this] {
                        done = true;
                        gw->close();
                    }},
                   tests, pings)
    {}
    void onConnected(ASIO::IOStream* stream) override
    {
        IProtocol::onConnected(stream);
        protocol.nextStep();
    }
    bool onDataReceived(ASIO::IOStream*, uint8_t*&, uint32_t&) override { return false; }
    void release(ASIO::IOStream*) override {} // the test owns it

    qv::GWTransport* gw = nullptr;
    qv::BWMProtocol protocol;
    std::atomic<bool> done{false};
};

TEST(BandwidthTest, PingsDownloadAndUploadAgainstTheGateway)
{
    DevService::Media::ConferenceBridge bridge;
    DevService::Media::RtpGateway gateway(bridge);
    // Before the loop, so the loop has stopped when the protocol goes.
    BWMUpper upper(qv::BWMProtocol::Ping | qv::BWMProtocol::Download | qv::BWMProtocol::Upload, 3);
    MediaTest::LoopThread loop;
    auto connection = loop.run([&] {
        upper.gw = new qv::GWTransport(loop.loop, &upper, {}, "/", "127.0.0.1", qv::GWTransport::Bandwidth);
        upper.gw->setFrameSink([&upper](uint32_t op, const uint8_t* data, uint32_t size) {
            upper.protocol.onFrame(op, data, size);
        });
        auto c = std::make_shared<ASIO::ClientConnection>(loop.loop, upper.gw, "ClientConnection");
        c->connectWithFlag8("127.0.0.1", gateway.port(), 5);
        return c;
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return upper.done.load(); }));
    loop.run([&] {
        EXPECT_EQ(upper.protocol.rttCount(), 3u);
        EXPECT_EQ(upper.protocol.bytesReceived(), 64u * (16384 + 4));
        EXPECT_GT(upper.protocol.downloadSpeed(), 0u);
        EXPECT_EQ(upper.protocol.state(), 5);
    });
    loop.run([&] { connection.reset(); });
}

} // namespace
