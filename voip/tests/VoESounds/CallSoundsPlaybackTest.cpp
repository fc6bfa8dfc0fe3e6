// The call sounds the build makes (<build>/sounds), each played by the voice engine from its sounds folder to a null
// sink of a PulseAudio server of the test's own, and heard on that sink's monitor: every frequency of
// the sound's steps is there, and no frequency of the other sounds that this one lacks. The
// start-of-talk cue, mixed into the other side's first words, leaves them heard.
#include "Media/Audio/Devices/PulseAudioDeviceModule.h"
#include "Media/Audio/Mixer/WavReader.h"
#include "VoE/AudioCheckChannel.h"
#include "VoE/DeviceManager.h"
#include "VoE/Engine.h"
#include "VoIPService.h"
#include "TestSupport/TestPaths.h"

#include "../../../assets/tool/CallSounds.h"
#include "../../../media/tests/TestTone.h"
#include "TestSupport/PulseServer.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

namespace {

using Media::Audio::Devices::PulseAudioDeviceModule;
using TestSupport::waitFor;

// Keeps what one source records (mono, 48 kHz expected) and finds tones in 100 ms windows.
class Ear final : public Media::Audio::AudioTransport {
public:
    int32_t recordedDataAvailable(const int16_t* samples, size_t samplesPerChannel, size_t, size_t channels,
                                  uint32_t rate, uint32_t, int32_t, uint32_t, bool, uint32_t& newMicLevel) override
    {
        newMicLevel = 0;
        std::lock_guard<std::mutex> g(m_lock);
        m_rate = int(rate);
        for (size_t i = 0; i < samplesPerChannel; ++i) m_pcm.push_back(samples[i * channels]);
        return 0;
    }
    int32_t needMorePlayData(size_t, size_t, size_t, uint32_t, int16_t*, size_t& samplesOut, int64_t*,
                             int64_t*) override
    {
        samplesOut = 0;
        return 0;
    }
    void pullRenderData(int, int, size_t, size_t, int16_t*, int64_t*, int64_t*) override {}

    void clear()
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_pcm.clear();
    }
    size_t samples()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_pcm.size();
    }
    // Whether the last 200 ms recorded are silent: what the sink still held of a stopped sound has
    // played out.
    bool quiet()
    {
        std::lock_guard<std::mutex> g(m_lock);
        const size_t n = size_t(m_rate / 5);
        return m_pcm.size() >= n && rms(m_pcm.size() - n, n) < 100;
    }
    // The largest share of hz in a window of 100 ms, over the windows that sound fills from end to
    // end. A window that catches only a few ms of a tone at the sound's start or end sees it spread
    // over tens of Hz, which would read as a neighbouring tone.
    double loudest(double hz)
    {
        std::lock_guard<std::mutex> g(m_lock);
        const size_t window = size_t(m_rate / 10), step = size_t(m_rate / 100), edge = size_t(m_rate / 100);
        double best = 0;
        for (size_t at = 0; at + window <= m_pcm.size(); at += step) {
            if (rms(at, window) < 500 || rms(at, edge) < 500 || rms(at + window - edge, edge) < 500) continue;
            best = std::max(best, MediaTest::toneShare(m_pcm.data() + at, window, m_rate, hz));
        }
        return best;
    }

private:
    double rms(size_t at, size_t n) const
    {
        double energy = 0;
        for (size_t i = at; i < at + n; ++i) energy += double(m_pcm[i]) * m_pcm[i];
        return std::sqrt(energy / double(n));
    }

    std::mutex m_lock;
    int m_rate = 48000;
    std::vector<int16_t> m_pcm;
};

std::set<double> frequencies(const CallSounds::Sound& sound)
{
    std::set<double> out;
    for (const auto& s : sound.steps)
        for (double hz : {s.hz1, s.hz2})
            if (hz > 0) out.insert(hz);
    return out;
}

TEST(CallSoundsPlaybackTest, EachSoundIsHeardOnTheSpeakerWithItsOwnTones)
{
    TestSupport::PulseServer pulse("tk-call-sounds");
    ASSERT_TRUE(pulse.ready());
    ASSERT_FALSE(pulse.pactl("load-module module-null-sink sink_name=spk").empty());
    const std::string address = pulse.address();
    qv::VoE::DeviceManager::setModuleFactory(
        [address]() -> qv::VoE::DeviceManager::Module { return makeRef<PulseAudioDeviceModule>(address); });
    qv::VoE::Engine::createInstance();
    ASSERT_TRUE(qv::VoE::Engine::sharedInstance()->isStarted());

    // As the application sets it: the sounds folder below the assets root.
    const std::filesystem::path sounds = std::filesystem::path(TK_BINARY_DIR) / "sounds";
    qv::ResourcesManager& resources = qv::VoIPService::instance().getResourcesManager();
    resources.setRoot(sounds.parent_path().string());
    resources.setSoundsFolder(sounds.filename().string());

    auto ear = std::make_unique<Ear>();
    auto adm = makeRef<PulseAudioDeviceModule>(address);
    ASSERT_EQ(adm->init(), 0);
    adm->registerAudioCallback(ear.get());
    int16_t monitor = -1;
    for (int i = 0; i < adm->recordingDevices(); ++i) {
        std::string name, guid;
        adm->recordingDeviceName(uint16_t(i), name, guid);
        if (guid == "spk.monitor") monitor = int16_t(i);
    }
    ASSERT_GE(monitor, 0);
    adm->setRecordingDevice(uint16_t(monitor));
    adm->initRecording();
    adm->startRecording();

    const auto all = CallSounds::all();
    std::set<double> everyTone;
    for (const auto& s : all) everyTone.merge(frequencies(s));
    for (const CallSounds::Sound& sound : all) {
        ASSERT_TRUE(std::filesystem::exists(sounds / sound.file)) << sound.file;
        const std::set<double> own = frequencies(sound);
        ear->clear();
        const int32_t player = qv::VoE::playFile("spk", std::string(sound.file), false, 1.0f, false);
        ASSERT_NE(player, 0) << sound.file;
        EXPECT_TRUE(waitFor([&] {
            for (double hz : own)
                if (ear->loudest(hz) < 0.3) return false;
            return true;
        })) << sound.file << " is heard";
        qv::VoE::stopPlayer(player);
        for (double hz : everyTone) {
            bool near = false;
            for (double o : own) near = near || std::abs(o - hz) < 30;
            if (!near) {
                EXPECT_LT(ear->loudest(hz), 0.1) << sound.file << " has no " << hz << " Hz";
            }
        }
        // The next sound is heard from silence: on a busy machine the sink plays out what it held of
        // this one after the stop, which would read as a tone of the next.
        EXPECT_TRUE(waitFor([&] { return ear->quiet(); })) << sound.file << " is stopped";
    }

    adm->stopRecording();
    adm->registerAudioCallback(nullptr);
    qv::VoE::Engine::destroyInstance();
    qv::VoE::DeviceManager::setModuleFactory({});
}

// The cue that plays as the talk starts is mixed into the other side's first words: a 1 kHz voice
// at about -30 dBFS (how the two-program runs' far-end tone reaches the speaker after its sender's
// noise suppression) keeps its share of every 100 ms of the mix above the runs' ear threshold.
TEST(CallSoundsPlaybackTest, TheStartOfTalkCueLeavesTheOtherSideHeard)
{
    Media::Audio::Mixer::WavReader wav;
    ASSERT_TRUE(wav.open((std::filesystem::path(TK_BINARY_DIR) / "sounds" / "start_talk.wav").string()));
    ASSERT_EQ(wav.channels(), 1);
    const int rate = wav.sampleRate();
    std::vector<int16_t> mix(size_t(wav.totalSamples()));
    ASSERT_EQ(wav.readSamples(mix), mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        mix[i] =
            int16_t(std::clamp(mix[i] + 1414.0 * std::sin(2 * M_PI * 1000.0 * double(i) / rate), -32768.0, 32767.0));
    const size_t window = size_t(rate / 10);
    ASSERT_GE(mix.size(), window);
    for (size_t at = 0; at + window <= mix.size(); at += window / 10)
        EXPECT_GT(MediaTest::toneShare(mix.data() + at, window, rate, 1000.0), 0.3)
            << "at " << at * 1000 / rate << " ms";
}

} // namespace
