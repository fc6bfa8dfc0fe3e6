// Two voice channels through devservice's conference bridge on a PulseAudio server of the test's
// own, each on null sinks of its own: a tone played into a sink stands for the microphone (the
// channel records its monitor), the channel plays out to a second sink whose monitor the test
// records. Each side hears the other's tone and not its own.
#include "../VoESupport/PulseRig.h"
#include "../VoESupport/VoEFixture.h"

#include "DevService/Media/ConferenceBridge.h"
#include "Media/Audio/Devices/PulseAudioDeviceModule.h"
#include "MediaEncryption.h"
#include "SBCInfo.h"
#include "VoE/Channel.h"

#include "TestSupport/PulseServer.h"
#include "TestSupport/WaitFor.h"

namespace {

using Media::Audio::Devices::PulseAudioDeviceModule;
using TestSupport::waitFor;

std::string key(char c)
{
    return std::string(30, c);
}

TEST(VoiceCallOnPulseAudioTest, EachSideHearsTheOtherThroughNullSinks)
{
    TestSupport::PulseServer pulse("tk-voe-call-pulse");
    ASSERT_TRUE(pulse.ready());
    for (const char* sink : {"a_spk", "a_mic", "b_spk", "b_mic"})
        ASSERT_FALSE(pulse.pactl(std::string("load-module module-null-sink sink_name=") + sink).empty()) << sink;
    const std::string address = pulse.address();
    qv::VoE::DeviceManager::setModuleFactory([address]() -> qv::VoE::DeviceManager::Module {
        return makeRef<PulseAudioDeviceModule>(address);
    });
    TestSupport::LogCapture log;
    qv::VoE::Engine::createInstance();
    auto engine = qv::VoE::Engine::sharedInstance();
    ASSERT_TRUE(engine->isStarted());
    int32_t g722 = -1;
    auto codecs = engine->getCodecs();
    for (size_t i = 0; i < codecs.size(); ++i)
        if (codecs[i].payloadType == 9) g722 = int32_t(i);

    // The microphones: tones played into a_mic and b_mic; the ears: the speakers' monitors.
    VoETest::PulseRig micA(address, true, "a_mic", 1000), micB(address, true, "b_mic", 1500);
    VoETest::PulseRig earA(address, false, "a_spk.monitor", 0), earB(address, false, "b_spk.monitor", 0);

    // The engine's first device check (the monitor's) moves the channels to the engine's devices:
    // let it pass before the channels choose their own.
    ASSERT_TRUE(waitFor([&] { return log.has("DeviceMonitor got device list changed event"); }));
    DevService::Media::ConferenceBridge bridge;
    auto join = [&](uint32_t sid, const std::string& side) {
        const char own = char('a' + sid % 20), theirs = char('A' + sid % 20);
        const uint16_t port =
            bridge.addParticipant("pulse", sid, sid, {qv::CS_AES_CM_128_HMAC_SHA1_80, key(own), key(theirs)}, 9);
        auto sbc = std::make_shared<qv::SBCInfo>();
        {
            Utils::MutexLock sbcLock(sbc->lock);
            sbc->sid = sid;
            sbc->mediaKey = sid;
        }
        auto channel = engine->createChannel();
        channel->setSession(nullptr, sbc);
        channel->setMediaEncryption(
            std::make_shared<qv::MediaEncryption>(qv::CryptoList{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, key(own)}},
                                                  qv::CryptoList{{2, qv::CS_AES_CM_128_HMAC_SHA1_80, key(theirs)}}));
        qv::VoE::Channel::Settings s;
        s.endpoint = {boost::asio::ip::make_address("127.0.0.1"), port};
        s.sessionId = sid;
        s.codec = g722;
        s.playoutDevice = side + "_spk";
        s.recordingDevice = side + "_mic.monitor";
        channel->setup(s);
        return channel;
    };
    auto a = join(0x71, "a");
    auto b = join(0x72, "b");
    EXPECT_EQ(log.countContaining(") set record device to [Monitor of Null Output]: guid=a_mic.monitor"), 1u);
    EXPECT_TRUE(waitFor([&] { return earB.probe->share(1000) > 0.3 && earB.probe->share(1500) < 0.05; }))
        << "B hears A";
    EXPECT_TRUE(waitFor([&] { return earA.probe->share(1500) > 0.3 && earA.probe->share(1000) < 0.05; }))
        << "A hears B";
    a->stop();
    b->stop();
    a.reset();
    b.reset();
    qv::VoE::Engine::destroyInstance();
    qv::VoE::DeviceManager::setModuleFactory({});
}

} // namespace
