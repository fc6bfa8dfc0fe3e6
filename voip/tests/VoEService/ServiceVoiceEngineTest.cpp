// A VoIP service that puts its own media half in place carries calls' audio on the voice engine: the
// engine starts and stops with the service and makes the audio (type 1) engines.
#include "../VoESupport/VoEFixture.h"

#include "ASIO/EventLoop.h"
#include "MediaEngineFactory.h"
#include "VoE/Channel.h"
#include "VoIPService.h"

#include "TestSupport/Pump.h"

using namespace qv::VoE;

namespace {

class VoEServiceTest : public VoETest::EngineFixture {};

TEST_F(VoEServiceTest, AStartedServicesAudioEngineIsTheVoiceEngineUntilItStops)
{
    ASIO::EventLoop loop(false);
    auto& service = qv::VoIPService::instance();
    auto stopService = [&] {
        bool stopped = false;
        loop.post([&] {
            service.stop();
            stopped = true;
        });
        return TestSupport::pumpUntil(loop, [&] { return stopped; });
    };
    for (int round = 0; round < 2; ++round) {
        service.start(&loop, "");
        ASSERT_TRUE(qv::VoIPService::isStarted());
        auto engine = Engine::sharedInstance();
        ASSERT_NE(engine, nullptr);
        EXPECT_TRUE(engine->isStarted());
        auto audio = qv::MediaEngineFactory::current()->createVoiceChannel(loop);
        ASSERT_NE(std::dynamic_pointer_cast<Channel>(audio), nullptr) << "round " << round;
        EXPECT_EQ(audio->mediaType(), 1);
        audio.reset();
        engine.reset();
        ASSERT_TRUE(stopService());
        EXPECT_EQ(Engine::instance(), nullptr);
    }
    EXPECT_EQ(VoETest::voiceThreads(), 0u);
    qv::MediaEngineFactory::install(nullptr);
}

} // namespace
