// Two voice channels through devservice's conference bridge on a PulseAudio server of the test's
// own, each on null sinks of its own: a tone played into a sink stands for the microphone (the
// channel records its monitor), the channel plays out to a second sink whose monitor the test
// records. Each side hears the other's tone and not its own.
#include "../VoESupport/VoEFixture.h"

#include "DevService/Media/ConferenceBridge.h"
#include "Media/Audio/Devices/PulseAudioDeviceModule.h"
#include "MediaEncryption.h"
#include "SBCInfo.h"
#include "VoE/Channel.h"

#include "TestSupport/PulseServer.h"
#include "TestSupport/WaitFor.h"

#include <cmath>

namespace {

using Media::Audio::Devices::PulseAudioDeviceModule;
using TestSupport::waitFor;

// Plays a tone into a sink, or keeps the last 100 ms recorded from a source.
class Probe final : public Media::Audio::AudioTransport {
public:
    explicit Probe(double hz) : m_hz(hz) {}
    int32_t recordedDataAvailable(const int16_t* samples, size_t samplesPerChannel, size_t, size_t channels, uint32_t,
                                  uint32_t, int32_t, uint32_t, bool, uint32_t& newMicLevel) override
    {
        newMicLevel = 0;
        std::lock_guard<std::mutex> g(m_lock);
        for (size_t i = 0; i < samplesPerChannel; ++i) m_recent.push_back(samples[i * channels]);
        if (m_recent.size() > 4800) m_recent.erase(m_recent.begin(), m_recent.end() - 4800);
        return 0;
    }
    int32_t needMorePlayData(size_t samplesPerChannel, size_t, size_t channels, uint32_t rate, int16_t* out,
                             size_t& samplesOut, int64_t*, int64_t*) override
    {
        for (size_t i = 0; i < samplesPerChannel; ++i, ++m_n)
            for (size_t c = 0; c < channels; ++c)
                out[i * channels + c] = int16_t(8000 * std::sin(2 * M_PI * m_hz * double(m_n) / rate));
        samplesOut = samplesPerChannel;
        return 0;
    }
    void pullRenderData(int, int, size_t, size_t, int16_t*, int64_t*, int64_t*) override {}
    double share(double hz)
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_recent.size() == 4800 ? MediaTest::toneShare(m_recent, 48000, hz) : -1;
    }

private:
    double m_hz;
    long m_n = 0;
    std::mutex m_lock;
    std::vector<int16_t> m_recent;
};

int16_t indexOf(Media::Audio::Devices::AudioDeviceModule& adm, bool playout, const std::string& guid)
{
    const int n = playout ? adm.playoutDevices() : adm.recordingDevices();
    for (int i = 0; i < n; ++i) {
        std::string name, g;
        if (playout)
            adm.playoutDeviceName(uint16_t(i), name, g);
        else
            adm.recordingDeviceName(uint16_t(i), name, g);
        if (g == guid) return int16_t(i);
    }
    return -1;
}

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
    struct Rig {
        RefObj::Ptr<PulseAudioDeviceModule> adm;
        std::unique_ptr<Probe> probe;
    };
    auto rig = [&](bool play, const std::string& device, double hz) {
        Rig r{makeRef<PulseAudioDeviceModule>(address), std::make_unique<Probe>(hz)};
        EXPECT_EQ(r.adm->init(), 0);
        r.adm->registerAudioCallback(r.probe.get());
        const int16_t index = indexOf(*r.adm, play, device);
        EXPECT_GE(index, 0) << device;
        if (play) {
            r.adm->setPlayoutDevice(uint16_t(index));
            r.adm->initPlayout();
            r.adm->startPlayout();
        } else {
            r.adm->setRecordingDevice(uint16_t(index));
            r.adm->initRecording();
            r.adm->startRecording();
        }
        return r;
    };
    Rig micA = rig(true, "a_mic", 1000), micB = rig(true, "b_mic", 1500);
    Rig earA = rig(false, "a_spk.monitor", 0), earB = rig(false, "b_spk.monitor", 0);

    // The engine's first device check (the monitor's) moves the channels to the engine's devices:
    // let it pass before the channels choose their own.
    ASSERT_TRUE(waitFor([&] { return log.has("DeviceMonitor got device list changed event"); }));
    DevService::Media::ConferenceBridge bridge;
    auto join = [&](uint32_t sid, const std::string& side) {
        const char own = char('a' + sid % 20), theirs = char('A' + sid % 20);
        const uint16_t port =
            bridge.addParticipant("pulse", sid, sid, {qv::CS_AES_CM_128_HMAC_SHA1_80, key(own), key(theirs)}, 9);
        auto sbc = std::make_shared<qv::SBCInfo>();
        sbc->sid = sid;
        sbc->mediaKey = sid;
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
    for (Rig* r : {&micA, &micB}) r->adm->stopPlayout();
    for (Rig* r : {&earA, &earB}) r->adm->stopRecording();
}

} // namespace
