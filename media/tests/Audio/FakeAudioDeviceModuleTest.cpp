/*
 * Drives the fake audio device module through its public calls, covering device lists, volumes,
 * playout, capture, threading and creation by the factory. With the manual clock a test moves the
 * audio itself through runPlayout or runCapture, so block counts are exact. The threading test
 * takes the default options instead and has to wait for a device thread to make progress. Audio
 * crosses through CountingTransport, which counts the blocks in both directions. A side is
 * initialised before it is started, and playout started without that returns -1.
 */
#include "Media/Audio/Devices/FakeAudioDeviceModule.h"

#include "Media/Audio/Devices/AudioDeviceModuleFactory.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace Media::Audio::Devices;

class CountingObserver final : public DeviceChangeObserver {
public:
    void onDevicesChanged() override { ++changes; }
    int changes = 0;
};

TEST(FakeAudioDeviceModuleTest, ListsSelectsAndFollowsScriptedChanges)
{
    FakeAudioDeviceModule::Options options;
    options.clock = FakeAudioDeviceModule::Clock::Manual;
    options.playout = {{"Speaker A", "a"}, {"Speaker B", "b"}};
    auto adm = makeRef<FakeAudioDeviceModule>(options);
    ASSERT_EQ(adm->init(), 0);
    CountingObserver observer;
    adm->setDeviceChangeObserver(&observer);
    ASSERT_EQ(adm->playoutDevices(), 2);
    std::string name, guid;
    // kDefaultDevice is accepted in place of an index and resolves here to the first list entry,
    // guid "a".
    ASSERT_EQ(adm->playoutDeviceName(AudioDeviceModule::kDefaultDevice, name, guid), 0);
    EXPECT_EQ(guid, "a");
    ASSERT_EQ(adm->playoutDeviceName(1, name, guid), 0);
    EXPECT_EQ(name, "Speaker B");
    EXPECT_EQ(adm->playoutDeviceName(2, name, guid), -1);
    EXPECT_EQ(adm->setPlayoutDevice(2), -1);
    ASSERT_EQ(adm->setPlayoutDevice(1), 0);
    EXPECT_FALSE(adm->speakerIsInitialized());
    ASSERT_EQ(adm->initSpeaker(), 0);

    adm->setPlayoutDeviceList({{"Headset", "h"}});
    // The observer has already been called when setPlayoutDeviceList returns, so no waiting is
    // needed.
    EXPECT_EQ(observer.changes, 1);
    // The lists change only when the owner re-reads them.
    EXPECT_EQ(adm->playoutDevices(), 2);
    ASSERT_EQ(adm->refreshDevices(), 0);
    EXPECT_EQ(adm->playoutDevices(), 1);
    // Options named no recording devices, so the list holds the module's one built-in microphone.
    EXPECT_EQ(adm->recordingDevices(), 1);
    ASSERT_EQ(adm->recordingDeviceName(0, name, guid), 0);
    EXPECT_EQ(guid, "fake-microphone");
}

TEST(FakeAudioDeviceModuleTest, VolumesRoundTripWithinTheirRange)
{
    auto adm = makeRef<FakeAudioDeviceModule>(FakeAudioDeviceModule::Options{});
    uint32_t v = 0;
    ASSERT_EQ(adm->maxSpeakerVolume(v), 0);
    EXPECT_EQ(v, 255u);
    for (uint32_t set : {0u, 128u, 255u}) {
        ASSERT_EQ(adm->setSpeakerVolume(set), 0);
        ASSERT_EQ(adm->speakerVolume(v), 0);
        EXPECT_EQ(v, set);
        ASSERT_EQ(adm->setMicrophoneVolume(set), 0);
        ASSERT_EQ(adm->microphoneVolume(v), 0);
        EXPECT_EQ(v, set);
    }
    // 256 is the first value above the maximum of 255; it is refused with -1, not clamped.
    EXPECT_EQ(adm->setSpeakerVolume(256), -1);
    EXPECT_EQ(adm->setMicrophoneVolume(256), -1);
}

TEST(FakeAudioDeviceModuleTest, PlayoutNeedsAnInitialisedDeviceAndFillsTheRing)
{
    FakeAudioDeviceModule::Options options;
    options.clock = FakeAudioDeviceModule::Clock::Manual;
    options.ringSamples = 960;
    auto adm = makeRef<FakeAudioDeviceModule>(options);
    EXPECT_EQ(adm->startPlayout(), -1);
    ASSERT_EQ(adm->initPlayout(), 0);
    ASSERT_EQ(adm->startPlayout(), 0);
    // Five blocks of 480 samples make 2400, of which the 960-sample ring can hold 960. No
    // transport is registered, yet the ring still fills.
    adm->runPlayout(5);
    // Bounded: only the last two blocks are kept.
    EXPECT_EQ(adm->playedAvailable(), 960u);
    EXPECT_EQ(adm->takePlayed(2000).size(), 960u);
    EXPECT_EQ(adm->playedAvailable(), 0u);
}

// Counts the blocks each side hands over and keeps the captured samples.
class CountingTransport final : public Media::Audio::AudioTransport {
public:
    int32_t recordedDataAvailable(const int16_t* samples, size_t perChannel, size_t, size_t channels, uint32_t,
                                  uint32_t, int32_t, uint32_t, bool, uint32_t&) override
    {
        // In real time this runs on the device thread. The tone test reads captured without the
        // lock, which works because runCapture has delivered its blocks by then.
        std::lock_guard<std::mutex> g(lock);
        captured.insert(captured.end(), samples, samples + perChannel * channels);
        ++recorded;
        return 0;
    }
    int32_t needMorePlayData(size_t perChannel, size_t, size_t channels, uint32_t, int16_t* out, size_t& got,
                             int64_t*, int64_t*) override
    {
        std::fill(out, out + perChannel * channels, int16_t(100));
        // got counts samples per channel, while the fill above covers perChannel * channels
        // interleaved values.
        got = perChannel;
        ++played;
        return 0;
    }
    void pullRenderData(int, int, size_t, size_t, int16_t*, int64_t*, int64_t*) override {}

    std::mutex lock;
    std::vector<int16_t> captured;
    // Atomic because the test thread polls these counts while the device thread raises them.
    std::atomic<int> recorded{0}, played{0};
};

// The tone is the sine of its sample index within one step, over ten seconds and for tones whose
// period is not a whole number of samples.
TEST(FakeAudioDeviceModuleTest, TheMicrophonesToneIsItsSineWithinOneStep)
{
    // At 48000 Hz the periods are 48, 32 and about 108.77 samples. The last never repeats on a
    // block boundary, so a tone restarted with each block would fail.
    for (const double hz : {1000.0, 1500.0, 441.3}) {
        SCOPED_TRACE(hz);
        FakeAudioDeviceModule::Options options;
        options.clock = FakeAudioDeviceModule::Clock::Manual;
        options.toneHz = hz;
        auto adm = makeRef<FakeAudioDeviceModule>(options);
        CountingTransport transport;
        adm->registerAudioCallback(&transport);
        ASSERT_EQ(adm->initRecording(), 0);
        ASSERT_EQ(adm->startRecording(), 0);
        adm->runCapture(1000);
        ASSERT_EQ(transport.captured.size(), 480000u);
        int worst = 0;
        for (size_t n = 0; n < transport.captured.size(); ++n) {
            // The index n runs on across all 1000 blocks, so phase error that builds up would show
            // in the late samples. The cast drops the fraction, and the one-step tolerance absorbs
            // a different rounding.
            const int exact = int16_t(options.toneAmplitude * std::sin(2 * M_PI * hz * double(n) / 48000));
            worst = std::max(worst, std::abs(transport.captured[n] - exact));
        }
        EXPECT_LE(worst, 1);
        // The transport is declared after adm and so destroyed before it; capture is stopped while
        // the callback target still exists.
        adm->stopRecording();
    }
}

// Real time: one device thread ticks both sides; a side that stops hands over no block after its
// stop returns while the other goes on, and both stopped, the thread ends.
TEST(FakeAudioDeviceModuleTest, EachSideStopsAloneOnTheOneDeviceThread)
{
    auto threads = [] {
        size_t n = 0;
        // Linux lists one entry here per thread of the process. A thread that ends between the
        // listing and exists() adds 0.
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) n += entry.exists();
        return n;
    };
    // Taken before the module exists, so threads the process already had cancel out in the
    // comparisons below.
    const size_t threadsBefore = threads();
    auto adm = makeRef<FakeAudioDeviceModule>(FakeAudioDeviceModule::Options{});
    CountingTransport transport;
    adm->registerAudioCallback(&transport);
    auto waitFor = [](const std::function<bool()>& done) {
        // Polls for at least 10 seconds (2000 waits of 5 ms) before giving up; the final done()
        // decides the result.
        for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    };
    ASSERT_EQ(adm->initPlayout(), 0);
    ASSERT_EQ(adm->initRecording(), 0);
    ASSERT_EQ(adm->startPlayout(), 0);
    ASSERT_EQ(adm->startRecording(), 0);
    ASSERT_TRUE(waitFor([&] { return transport.recorded > 3 && transport.played > 3; }));
    EXPECT_EQ(threads(), threadsBefore + 1);
    ASSERT_EQ(adm->stopPlayout(), 0);
    // Read only after stopPlayout has returned, since a block may still arrive while the stop is
    // under way.
    const int played = transport.played;
    const int recorded = transport.recorded;
    ASSERT_TRUE(waitFor([&] { return transport.recorded > recorded + 3; })) << "capture goes on";
    EXPECT_EQ(transport.played, played);
    ASSERT_EQ(adm->initPlayout(), 0);
    ASSERT_EQ(adm->startPlayout(), 0);
    ASSERT_TRUE(waitFor([&] { return transport.played > played + 3; })) << "and playout again";
    ASSERT_EQ(adm->stopRecording(), 0);
    ASSERT_EQ(adm->stopPlayout(), 0);
    // A joined thread's task stays listed for a moment after the join returns.
    EXPECT_TRUE(waitFor([&] { return threads() == threadsBefore; })) << "the device thread has ended";
}

TEST(FakeAudioDeviceModuleTest, TheSettingSelectsTheFakeModule)
{
    ::setenv("TK_FAKE_AUDIO", "1", 1);
    // The variable is set around this one call and removed before the assertions, because a
    // failing ASSERT leaves the test at once and would pass the setting on to later tests.
    auto adm = AudioDeviceModuleFactory::create();
    ::unsetenv("TK_FAKE_AUDIO");
    ASSERT_TRUE(adm);
    EXPECT_NE(dynamic_cast<FakeAudioDeviceModule*>(adm.get()), nullptr);
}

} // namespace
