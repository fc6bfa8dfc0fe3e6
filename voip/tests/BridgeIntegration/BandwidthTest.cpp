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

// The measurement's creator: it starts the tests once the transport reports the WebSocket open
// and owns the protocol; the protocol takes the transport's frames and sends on it by itself.
class BWMUpper : public qv::BWMProtocol {
public:
    BWMUpper(uint32_t tests, int32_t pings) : qv::BWMProtocol(tests, pings) {}
    void onConnected(ASIO::IOStream* stream) override
    {
        qv::BWMProtocol::onConnected(stream);
        nextStep();
    }
    void release(ASIO::IOStream*) override {} // the test owns it

    std::atomic<bool> done{false};

protected:
    void setState(int32_t state) override
    {
        qv::BWMProtocol::setState(state);
        if (state == 5) done = true;
    }
};

TEST(BandwidthTest, PingsDownloadAndUploadAgainstTheGateway)
{
    DevService::Media::ConferenceBridge bridge;
    DevService::Media::RtpGateway gateway(bridge);
    // Before the loop, so the loop has stopped when the protocol goes.
    BWMUpper upper(qv::BWMProtocol::Ping | qv::BWMProtocol::Download | qv::BWMProtocol::Upload, 3);
    MediaTest::LoopThread loop;
    auto connection = loop.run([&] {
        auto* gw = new qv::GWTransport(loop.loop, &upper, {}, "/", "127.0.0.1", qv::GWTransport::Bandwidth);
        auto c = std::make_shared<ASIO::ClientConnection>(loop.loop, gw, "ClientConnection");
        c->connectWithFlag8("127.0.0.1", gateway.port(), 5);
        return c;
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return upper.done.load(); }));
    loop.run([&] {
        EXPECT_EQ(upper.rttCount(), 3u);
        EXPECT_EQ(upper.bytesReceived(), 64u * (16384 + 4));
        EXPECT_GT(upper.downloadSpeed(), 0u);
        EXPECT_EQ(upper.state(), 5);
    });
    loop.run([&] { connection.reset(); });
}

} // namespace
