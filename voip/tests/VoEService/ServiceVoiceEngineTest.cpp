// A VoIP service that puts its own media half in place carries calls' audio on the voice engine: the
// engine starts and stops with the service, makes the audio (type 1) engines and the sessions'
// audio facades.
#include "../Common/ServiceAside.h"
#include "../VoESupport/VoEFixture.h"

#include "ASIO/EventLoop.h"
#include "FacadeFactory.h"
#include "MediaEngineFactory.h"
#include "VoE/AudioEngine.h"
#include "VoE/Channel.h"
#include "VoIPSession.h"
#include "VoIPService.h"

#include "TestSupport/Pump.h"

using namespace qv::VoE;

namespace {

class VoEServiceTest : public VoETest::EngineFixture {
protected:
    voiptest::ServiceAside aside; // the program's service and its factories: this test starts its own
};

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
        ASSERT_TRUE(service.start(&loop, "").ok());
        ASSERT_TRUE(qv::VoIPService::isStarted());
        auto engine = Engine::sharedInstance();
        ASSERT_NE(engine, nullptr);
        EXPECT_TRUE(engine->isStarted());
        auto audio = qv::MediaEngineFactory::current()->createVoiceChannel(loop);
        ASSERT_NE(std::dynamic_pointer_cast<Channel>(audio), nullptr) << "round " << round;
        EXPECT_EQ(audio->mediaType(), 1);
        auto facades = qv::FacadeFactory::current();
        ASSERT_NE(facades, nullptr);
        EXPECT_NE(std::dynamic_pointer_cast<qv::AudioEngine>(facades->createAudio(std::make_shared<qv::VoIPSession>())),
                  nullptr);
        audio.reset();
        engine.reset();
        ASSERT_TRUE(stopService());
        EXPECT_EQ(Engine::instance(), nullptr);
    }
    EXPECT_EQ(VoETest::voiceThreads(), 0u);
}

} // namespace
