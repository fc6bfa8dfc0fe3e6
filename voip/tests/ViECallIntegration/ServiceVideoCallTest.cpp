// The video engine in a call made through the VoIP client: the started service runs the video
// engine and its facade factory, a client that offers video gets its qv::VideoEngine facade and,
// through devservice's session border controller, a video channel towards the conference bridge;
// the test camera chosen through the facade is sent once the bridge asks for flows (its RTCP
// protected with the answer's key, as the bridge protects its own).
#include "../../../devservice/tests/SbcIntegration/SbcDial.h"
#include "../Common/ServiceFixture.h"
#include "../MediaTestSupport/FakeEngines.h"
#include "../MediaTestSupport/ScopedMediaHalf.h"
#include "../ViETestSupport/QuietAgent.h"
#include "../../../devservice/testsupport/TestSupport/DevWebApi.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Sbc/Server.h"
#include "FacadeFactory.h"
#include "MTE/DualRTPTransport.h"
#include "MediaDispatcher.h"
#include "MediaEncryption.h"
#include "OLCManager.h"
#include "SBCInfo.h"
#include "SDES.h"
#include "ViE/Channel.h"
#include "ViE/Engine.h"
#include "ViE/VideoEngine.h"
#include "ViE/VideoFacadeFactory.h"
#include "VoIPService.h"
#include "VoIPSession.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnv.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using voiptest::pumpUntil;

uint32_t sidOf(voiptest::RecordingClient& c)
{
    auto info = c.session()->sbcInfo();
    Utils::MutexLock g(info->lock);
    return info->sid;
}

// The suite and key of the answer's video crypto line.
qv::CryptoParams videoCrypto(const std::string& answer)
{
    const size_t video = answer.find("m=video ");
    const size_t line = answer.find("a=crypto:", video);
    if (video == std::string::npos || line == std::string::npos) return {};
    const size_t suite = answer.find(' ', line) + 1;
    const size_t inlineKey = answer.find(" inline:", suite);
    const std::string name = answer.substr(suite, inlineKey - suite);
    const size_t key = inlineKey + 8;
    const std::string text = answer.substr(key, answer.find('\n', key) - key);
    return {1, name == "AES_CM_128_HMAC_SHA1_80" ? qv::CS_AES_CM_128_HMAC_SHA1_80 : qv::CS_AES_CM_128_HMAC_SHA1_32,
            qv::base64Decode(text).value()};
}

TEST(ServiceVideoCall, ACallThroughTheClientSendsTheFacadesCameraThroughItsVideoChannelToTheBridge)
{
    TestSupport::ScopedEnv camera{"TK_TEST_CAMERA", "1"};
    TestSupport::LogCapture log;
    TestSupport::TempDir dir("tk-vie-call");
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    ASSERT_TRUE(TestSupport::startQuietWebApi(server, webApi, dir.path));
    DevService::Media::ConferenceBridge bridge;
    DevService::Sbc::Settings settings;
    settings.bridge = &bridge;
    DevService::Sbc::Server sbc(*server, settings);

    auto& loop = voiptest::serviceLoop();
    ASSERT_NE(qv::ViE::Engine::instance(), nullptr);
    MediaTest::ScopedFakeEngines engines; // a fake voice channel that opens no transport
    MediaTest::ScopedMediaHalf media(loop);

    const auto tokens = webApi->issueTokens(webApi->demoSubscriptionId(), "Ann");
    auto client = std::make_unique<voiptest::RecordingClient>();
    auto* facade = dynamic_cast<qv::VideoEngine*>(client->getVideoEngine());
    ASSERT_NE(facade, nullptr);
    ViETest::QuietAgent agent;
    facade->setAgent(&agent);
    facade->setCaptureDevice(qv::ViE::Device("test-pattern-camera", "Test Pattern Camera"),
                             {1280, 720, 30, qv::ViE::PF_I420, 0});
    facade->applySettings();
    client->addMedia({{1, qv::MediaState{1, 0, 5}}, {4, qv::MediaState{4, 0, -1}}});
    qv::VoIPClient::LineInfo li;
    li.sbcUrl = sbc.url();
    li.toNumber = "900";
    li.userName = "Ann";
    li.userNumber = std::to_string(tokens.subscriptionId);
    li.userToken = tokens.wsToken;
    client->startCall(li, "Ann");
    ASSERT_TRUE(pumpUntil([&] { return client->reached(4); }));
    const uint32_t sid = sidOf(*client);
    const auto answer = sbc.session(sid).lastAnswer;
    ASSERT_NE(answer.find("m=video "), std::string::npos) << answer;

    auto dispatcher = std::dynamic_pointer_cast<qv::MediaDispatcher>(
        qv::OLCManager::instance().getMediaDispatcher(client->session()));
    ASSERT_TRUE(dispatcher);
    std::shared_ptr<qv::ViE::Channel> channel;
    ASSERT_TRUE(pumpUntil([&] {
        channel = std::dynamic_pointer_cast<qv::ViE::Channel>(dispatcher->getEngine(8));
        return channel && channel->transport();
    }));
    // The camera runs and the video transport (the only one: the voice is a fake) pings the bridge.
    ASSERT_TRUE(pumpUntil([&] {
        return log.countContaining("Updating confimed capture settings: (-1,Unknown) => (2,I420)") > 0 &&
               bridge.view(sid).rtcpPings > 0;
    }));
    EXPECT_EQ(channel->transport()->media(), 8);
    EXPECT_EQ(channel->transport()->bridge().dstPort(), bridge.view(sid).videoRtpPort);

    // VEXA subtype 2: 720p, 360p and 180p wanted, protected as the bridge's RTCP is.
    const qv::CryptoParams key = videoCrypto(answer);
    ASSERT_NE(key.suite, qv::CS_NONE) << answer;
    qv::MediaEncryption protect({key}, {key});
    const uint8_t vexa[] = {0x82, 0xcc, 0, 3, 0, 0, 0, 1, 'V', 'E', 'X', 'A', 3, 0x13, 0x19, 0x1c};
    uint8_t wire[sizeof vexa + qv::MediaEncryption::kTrailerRoom];
    uint32_t size = 0;
    ASSERT_TRUE(protect.encrypt(vexa, sizeof vexa, wire, sizeof wire, size, true));
    bridge.sendRawVideo(sid, std::string(reinterpret_cast<const char*>(wire), size), true);
    ASSERT_TRUE(pumpUntil([&] {
        return log.countContaining("Starting send stream for channel(id=") > 0 && bridge.view(sid).videoRtpRecv >= 30;
    }));
    // Every start of the send stream sends the three flows (on a busy machine a scaled-down capture
    // restarts it once more with a new encoder size).
    EXPECT_GE(log.countContaining("flows_mask=7"), 1u);
    EXPECT_EQ(log.countContaining("flows_mask=7"), log.countContaining("Starting send stream for channel(id="));
    EXPECT_EQ(log.countContaining(" - capture device: [NONE] => [Test Pattern Camera]"), 1u);

    client->terminateCall(-1);
    ASSERT_TRUE(pumpUntil([&] { return client->reached(7); }));
    facade->setAgent(nullptr);
    channel.reset();
    dispatcher.reset();
    client.reset();
    TestSupport::drain(loop.ioContext());
}

TEST(ServiceVideoCall, TheServiceStopsTheVideoEngineAndStartsItAgainWithItsFacades)
{
    auto& loop = voiptest::serviceLoop();
    auto& service = qv::VoIPService::instance();
    ASSERT_NE(qv::ViE::Engine::instance(), nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<qv::ViE::VideoFacadeFactory>(qv::FacadeFactory::current()));
    bool stopped = false;
    loop.post([&] {
        service.stop();
        stopped = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return stopped; }));
    EXPECT_EQ(qv::ViE::Engine::instance(), nullptr);
    EXPECT_FALSE(std::dynamic_pointer_cast<qv::ViE::VideoFacadeFactory>(qv::FacadeFactory::current()));
    {
        voiptest::RecordingClient client;
        EXPECT_EQ(client.getVideoEngine(), nullptr);
    }
    ASSERT_TRUE(service.start(&loop, "").ok());
    ASSERT_NE(qv::ViE::Engine::instance(), nullptr);
    EXPECT_TRUE(qv::ViE::Engine::instance()->ready());
    voiptest::RecordingClient client;
    EXPECT_NE(dynamic_cast<qv::VideoEngine*>(client.getVideoEngine()), nullptr);
}

} // namespace
