/*
 * Runs the PulseAudio device module against a server started for each test, whose only sink at
 * first is a null sink. The monitor of that sink is the recording source, so what the module plays
 * comes back as its own capture. ToneLoop uses this to check the audio, thread names, delays and
 * microphone levels, and further tests cover device lists, volumes, change events and a server
 * that dies. The callbacks arrive on the module's threads, so the helpers keep their results under
 * a mutex and wake the test through a condition variable.
 */
#include "Media/Audio/Devices/PulseAudioDeviceModule.h"
#include "Media/Audio/AudioState.h"
#include "Media/Audio/Processing/AudioProcessingBuilder.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/PulseServer.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <pulse/volume.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {

using namespace Media::Audio;
using Devices::AudioDeviceModule;
using Devices::PulseAudioDeviceModule;

std::string threadName()
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// Counts the change events. waitFor returns as soon as at least n have come, so it cannot show
// that there were no more; the tests read count after a round trip to the server for that.
class CountingObserver final : public Devices::DeviceChangeObserver {
public:
    void onDevicesChanged() override
    {
        std::lock_guard<std::mutex> lock(m);
        ++changes;
        cv.notify_all();
    }
    bool waitFor(int n)
    {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return changes >= n; });
    }
    int count()
    {
        std::lock_guard<std::mutex> lock(m);
        return changes;
    }

private:
    std::mutex m;
    std::condition_variable cv;
    int changes = 0;
};

// Returns the guids in list order, so a comparison checks the order of the devices as well as
// which ones there are.
std::vector<std::string> guids(AudioDeviceModule& adm, bool playout)
{
    std::vector<std::string> out;
    const int n = playout ? adm.playoutDevices() : adm.recordingDevices();
    for (int i = 0; i < n; ++i) {
        std::string name, guid;
        EXPECT_EQ(playout ? adm.playoutDeviceName(uint16_t(i), name, guid)
                          : adm.recordingDeviceName(uint16_t(i), name, guid),
                  0);
        out.push_back(guid);
    }
    return out;
}

class PulseAudioDeviceModuleTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so the tests can rely on a
        // live server and an initialised module.
        ASSERT_TRUE(server.ready()) << "pulseaudio did not start";
        adm = makeRef<PulseAudioDeviceModule>(server.address());
        ASSERT_EQ(adm->init(), 0);
    }
    // The server is declared before the module. Members are destroyed in reverse order, so the
    // fixture lets go of the module while the server object still exists.
    TestSupport::PulseServer server{"media-pulse"};
    RefObj::Ptr<PulseAudioDeviceModule> adm;
};

TEST_F(PulseAudioDeviceModuleTest, ListsSinksAndSourcesWithTheDefaultFirst)
{
    ASSERT_EQ(adm->playoutDevices(), 1);
    std::string name, guid;
    ASSERT_EQ(adm->playoutDeviceName(AudioDeviceModule::kDefaultDevice, name, guid), 0);
    EXPECT_EQ(guid, "null");
    EXPECT_EQ(name, "Null Output");
    EXPECT_EQ(guids(*adm, false), std::vector<std::string>{"null.monitor"});
    // There is one sink, so index 1 is the first one past the end.
    EXPECT_EQ(adm->playoutDeviceName(1, name, guid), -1);
    // A new default moves to the front once the lists are read again.
    ASSERT_FALSE(server.pactl("load-module module-null-sink sink_name=second").empty());
    // pactl prints nothing when this command succeeds, whereas load-module prints the number of
    // the new module. Hence the empty string here and the non-empty one above.
    ASSERT_EQ(server.pactl("set-default-sink second"), "");
    ASSERT_EQ(adm->refreshDevices(), 0);
    EXPECT_EQ(guids(*adm, true), (std::vector<std::string>{"second", "null"}));
}

TEST_F(PulseAudioDeviceModuleTest, VolumesRoundTripThroughTheServer)
{
    ASSERT_EQ(adm->setPlayoutDevice(0), 0);
    ASSERT_EQ(adm->setRecordingDevice(0), 0);
    // Both ends, their neighbours and the middle: a conversion that rounds differently on the way
    // out and back would be off by one at some of these.
    for (uint32_t v : {0u, 1u, 128u, 254u, 255u}) {
        SCOPED_TRACE(v);
        // 999 is outside the range of volumes, so a call that returns 0 without filling in the
        // value is noticed.
        uint32_t got = 999;
        ASSERT_EQ(adm->setSpeakerVolume(v), 0);
        ASSERT_EQ(adm->speakerVolume(got), 0);
        EXPECT_EQ(got, v);
        ASSERT_EQ(adm->setMicrophoneVolume(v), 0);
        ASSERT_EQ(adm->microphoneVolume(got), 0);
        EXPECT_EQ(got, v);
    }
    EXPECT_EQ(PulseAudioDeviceModule::toDevice(255), PA_VOLUME_NORM);
    // A source or sink can be set above the normal volume; such a figure is reported as 255. In
    // the other direction nothing is clamped: 256 is refused.
    EXPECT_EQ(PulseAudioDeviceModule::fromDevice(PA_VOLUME_NORM * 2), 255u);
    EXPECT_EQ(adm->setSpeakerVolume(256), -1);
    // The server's own figure for 128: 50 %.
    ASSERT_EQ(adm->setSpeakerVolume(128), 0);
    // 128 of 255 is 50.2 %, which the server prints as 50%.
    EXPECT_NE(server.pactl("get-sink-volume null").find("50%"), std::string::npos);
}

TEST_F(PulseAudioDeviceModuleTest, LoadingAndUnloadingASinkGivesOneEventEach)
{
    CountingObserver observer;
    adm->setDeviceChangeObserver(&observer);
    // The printed module number is kept because unload-module needs it. A null sink brings a
    // monitor source with it, so both device lists change, and still just one event is expected.
    const std::string module = server.pactl("load-module module-null-sink sink_name=extra");
    ASSERT_FALSE(module.empty());
    ASSERT_TRUE(observer.waitFor(1));
    // A round trip after the event: every event of the load has arrived by its answer.
    ASSERT_EQ(adm->refreshDevices(), 0);
    EXPECT_EQ(observer.count(), 1);
    // The default sink has not changed, so the new one comes after it.
    EXPECT_EQ(guids(*adm, true), (std::vector<std::string>{"null", "extra"}));

    ASSERT_EQ(server.pactl("unload-module " + module), "");
    ASSERT_TRUE(observer.waitFor(2));
    ASSERT_EQ(adm->refreshDevices(), 0);
    EXPECT_EQ(observer.count(), 2);
    EXPECT_EQ(guids(*adm, true), std::vector<std::string>{"null"});
    // A volume change is no change of the lists.
    ASSERT_EQ(adm->setSpeakerVolume(10), 0);
    ASSERT_EQ(adm->refreshDevices(), 0);
    EXPECT_EQ(observer.count(), 2);
    // The observer is a local and goes before the fixture's module does, so it is taken out first.
    adm->setDeviceChangeObserver(nullptr);
}

// Plays a 1 kHz tone and records what comes back from the sink's monitor.
class ToneLoop final : public AudioTransport {
public:
    // Runs on the capture thread. It notes the delay and level of every block and checks its shape
    // and loudness. newMicLevel is the answer to the module: the level the test wants from now on.
    int32_t recordedDataAvailable(const int16_t* samples, size_t samplesPerChannel, size_t, size_t channels,
                                  uint32_t rate, uint32_t totalDelayMs, int32_t, uint32_t currentMicLevel, bool,
                                  uint32_t& newMicLevel) override
    {
        std::lock_guard<std::mutex> lock(m);
        delays.push_back(totalDelayMs);
        captureThread = threadName();
        if (stopped) ++late;
        levels.push_back(currentMicLevel);
        newMicLevel = askLevel;
        if (rate != 48000 || channels != 1 || samplesPerChannel != 480) ++badBlocks;
        int peak = 0;
        // The tone peaks at 8000 and a 10 ms block holds ten of its periods, so a block that
        // carries it passes 4000 with ease while silence does not.
        for (size_t i = 0; i < samplesPerChannel; ++i) peak = std::max(peak, std::abs(int(samples[i])));
        if (peak > 4000) ++loudBlocks;
        cv.notify_all();
        return 0;
    }
    int32_t needMorePlayData(size_t samplesPerChannel, size_t, size_t, uint32_t rate, int16_t* out, size_t& samplesOut,
                             int64_t*, int64_t*) override
    {
        // The sample count n runs on from block to block, which keeps the sine free of jumps at
        // the block edges. Only this callback uses n, so it is advanced outside the lock.
        for (size_t i = 0; i < samplesPerChannel; ++i)
            out[i] = int16_t(8000 * std::sin(2 * M_PI * 1000 * double(n++) / rate));
        samplesOut = samplesPerChannel;
        std::lock_guard<std::mutex> lock(m);
        playThread = threadName();
        if (stopped) ++late;
        return 0;
    }
    void pullRenderData(int, int, size_t, size_t, int16_t*, int64_t*, int64_t*) override {}

    bool waitForLoud(int blocks)
    {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return loudBlocks >= blocks; });
    }

    // Counts every capture block through levels, loud or not, so it also works when nothing is
    // played.
    bool waitForBlocks(size_t blocks)
    {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return levels.size() >= blocks; });
    }

    std::mutex m;
    std::condition_variable cv;
    int loudBlocks = 0;
    int badBlocks = 0;
    long n = 0;
    std::vector<uint32_t> levels;
    std::vector<uint32_t> delays; // totalDelayMs of each block
    uint32_t askLevel = 0;
    std::string captureThread, playThread;
    bool stopped = false; // set once both directions have stopped
    int late = 0;         // calls after that
};

TEST_F(PulseAudioDeviceModuleTest, PlayoutReachesTheSinkAndCaptureReadsItsMonitor)
{
    TestSupport::LogCapture log; // threads are named through the logger
    ToneLoop loop;
    adm->registerAudioCallback(&loop);
    // An ASSERT inside a lambda leaves only the lambda. The calls are therefore wrapped in
    // ASSERT_NO_FATAL_FAILURE, which ends the test as well.
    const auto startBoth = [&] {
        ASSERT_EQ(adm->initPlayout(), 0);
        ASSERT_EQ(adm->startPlayout(), 0);
        ASSERT_EQ(adm->initRecording(), 0);
        ASSERT_EQ(adm->startRecording(), 0);
    };
    ASSERT_NO_FATAL_FAILURE(startBoth());
    EXPECT_TRUE(adm->playing());
    EXPECT_TRUE(adm->recording());
    // 20 loud blocks are 200 ms of tone that went through the sink and came back from its monitor.
    EXPECT_TRUE(loop.waitForLoud(20));
    ASSERT_EQ(adm->stopRecording(), 0);
    ASSERT_EQ(adm->stopPlayout(), 0);
    EXPECT_FALSE(adm->playing());
    {
        // The flag is set under the lock the callbacks take, and only after both stops have
        // returned. A callback that still arrives adds to late, which is checked at the end of the
        // test, after the second run has given it time to happen.
        std::lock_guard<std::mutex> lock(loop.m);
        loop.stopped = true;
        EXPECT_EQ(loop.badBlocks, 0);
        EXPECT_EQ(loop.captureThread, "PAREC");
        EXPECT_EQ(loop.playThread, "PAPLAY");
    }
    // Started again with another transport, the loop goes on: the stopped one hears nothing more,
    // so a transport may go once the streams have stopped.
    ToneLoop next;
    adm->registerAudioCallback(&next);
    ASSERT_NO_FATAL_FAILURE(startBoth());
    EXPECT_TRUE(next.waitForLoud(20));
    ASSERT_EQ(adm->stopRecording(), 0);
    ASSERT_EQ(adm->stopPlayout(), 0);
    std::lock_guard<std::mutex> lock(loop.m);
    EXPECT_EQ(loop.late, 0);
}

// Each capture block carries the capture and playout delays the server reports: the playout's
// 40 ms buffer and the capture's 20 ms fragments at most, with the null sink's period on top.
TEST_F(PulseAudioDeviceModuleTest, CaptureBlocksCarryTheStreamsDelays)
{
    ToneLoop loop;
    adm->registerAudioCallback(&loop);
    ASSERT_EQ(adm->initPlayout(), 0);
    ASSERT_EQ(adm->startPlayout(), 0);
    ASSERT_EQ(adm->initRecording(), 0);
    ASSERT_EQ(adm->startRecording(), 0);
    // 200 blocks of 10 ms are two seconds; the first half is left out of the check.
    EXPECT_TRUE(loop.waitForBlocks(200));
    ASSERT_EQ(adm->stopRecording(), 0);
    ASSERT_EQ(adm->stopPlayout(), 0);
    std::lock_guard<std::mutex> lock(loop.m);
    // The last second: timing has settled.
    std::vector<uint32_t> last(loop.delays.end() - 100, loop.delays.end());
    // Once sorted, the front and the back are the smallest and the largest delay, so two
    // comparisons cover all 100 values.
    std::sort(last.begin(), last.end());
    EXPECT_GE(last.front(), 10u);
    EXPECT_LE(last.back(), 500u);
}

// An echo control that keeps the buffer delays it is given.
class DelayRecordingEcho final : public Processing::EchoControl {
public:
    // Kept apart from the echo control because the factory hands that over as a unique_ptr. The
    // test owns this part and can still read it whatever becomes of the echo control.
    struct Seen {
        std::mutex m;
        std::condition_variable cv;
        std::vector<int> delays;
    };
    explicit DelayRecordingEcho(Seen& seen) : m_seen(seen) {}
    void analyzeRender(Processing::AudioBuffer&) override {}
    void analyzeCapture(Processing::AudioBuffer&) override {}
    void processCapture(Processing::AudioBuffer&, bool) override {}
    Metrics metrics() const override { return {}; }
    void setAudioBufferDelay(int delayMs) override
    {
        // The call comes from the audio processing while the test thread waits, so the list is
        // only touched under the lock.
        std::lock_guard<std::mutex> lock(m_seen.m);
        m_seen.delays.push_back(delayMs);
        m_seen.cv.notify_all();
    }

private:
    Seen& m_seen;
};

// Every echo control it creates writes to the same Seen, so the test sees the delays even if more
// than one is made.
class DelayRecordingFactory final : public Processing::EchoControlFactory {
public:
    explicit DelayRecordingFactory(DelayRecordingEcho::Seen& seen) : m_seen(seen) {}
    std::unique_ptr<Processing::EchoControl> create(int) override
    {
        return std::make_unique<DelayRecordingEcho>(m_seen);
    }

private:
    DelayRecordingEcho::Seen& m_seen;
};

// A far end that always has a mono frame ready at the rate asked for, so that playout has a stream
// to play.
class Silence final : public Mixer::AudioMixer::Source {
public:
    FrameKind getAudioFrame(int rate, Frame& frame) override
    {
        static_cast<void>(frame.reset(rate, 1));
        return FrameKind::Normal;
    }
    uint32_t ssrc() const override { return 7; }
    int preferredSampleRate() const override { return 48000; }
};

// Drops the captured audio. It is there to give the audio state a sending stream, since the delays
// come with the capture blocks.
class NullSink final : public AudioSendSink {
public:
    void sendAudioData(const Frame&) override {}
    int sendSampleRate() const override { return 48000; }
};

// In a call's audio state the echo control gets the delays the server reports with each block.
TEST_F(PulseAudioDeviceModuleTest, TheEchoControlGetsTheDelaysTheServerReports)
{
    // Declared before the processing and the audio state, which reach it by reference through the
    // factory, so it is destroyed after them.
    DelayRecordingEcho::Seen seen;
    auto processing =
        Processing::AudioProcessingBuilder().setEchoControlFactory(std::make_unique<DelayRecordingFactory>(seen)).create();
    Silence far;
    NullSink sink;
    {
        auto state = makeRef<AudioState>(AudioState::Config{makeRef<Mixer::AudioMixer>(), processing, adm});
        // The test never starts the device itself. With a receiving and a sending stream added,
        // the audio state is expected to run both directions.
        state->addReceivingStream(&far);
        state->addSendingStream(&sink);
        {
            // The lock ends with this inner scope, before the streams are removed.
            // setAudioBufferDelay takes the same mutex, so a removal that waits for the capture to
            // end could otherwise hang.
            std::unique_lock<std::mutex> lock(seen.m);
            EXPECT_TRUE(seen.cv.wait_for(lock, std::chrono::seconds(10), [&] { return seen.delays.size() >= 200; }));
        }
        state->removeSendingStream(&sink);
        state->removeReceivingStream(&far);
    }
    std::lock_guard<std::mutex> lock(seen.m);
    // This has to end the test when it fails: the next line steps 100 values back from the end.
    ASSERT_GE(seen.delays.size(), 200u);
    std::vector<int> last(seen.delays.end() - 100, seen.delays.end());
    std::sort(last.begin(), last.end());
    EXPECT_GE(last.front(), 10);
    EXPECT_LE(last.back(), 500);
}

// The server sizes the device's period from the playout stream's buffer: one packet's 20 ms, so
// the device and the loop wake once per packet (a request as large as half the buffer would leave
// the device no period and wake the server and the loop thousands of times a second).
TEST_F(PulseAudioDeviceModuleTest, PlayoutLeavesTheSinkAPeriodOfSomeMilliseconds)
{
    ToneLoop loop;
    adm->registerAudioCallback(&loop);
    ASSERT_EQ(adm->initPlayout(), 0);
    ASSERT_EQ(adm->startPlayout(), 0);
    // "Latency: 9986 usec, configured 10000 usec"
    const std::string line = server.pactl("list sinks | grep -m1 'Latency:'");
    // The latency was read while the stream was still playing; the stop comes only now because the
    // figure depends on the open stream.
    ASSERT_EQ(adm->stopPlayout(), 0);
    const size_t at = line.find("configured ");
    ASSERT_NE(at, std::string::npos) << line;
    // "configured " has 11 characters, so the number starts at at + 11, and stol stops at the
    // space after it: "configured 10000 usec" gives 10000.
    const long configuredUs = std::stol(line.substr(at + 11));
    EXPECT_GE(configuredUs, 19000) << line;
    EXPECT_LE(configuredUs, 25000) << line;
}

// The loop thread hands the capture over: a server that goes away mid-capture fails the stream,
// which ends the capture thread's wait; the stop joins it and the module closes.
TEST_F(PulseAudioDeviceModuleTest, ACaptureWhoseServerDiesStops)
{
    ToneLoop loop;
    adm->registerAudioCallback(&loop);
    ASSERT_EQ(adm->initRecording(), 0);
    ASSERT_EQ(adm->startRecording(), 0);
    // Waits for 200 ms of capture first, so that the server dies under a running stream and not
    // while it is being set up.
    EXPECT_TRUE(loop.waitForBlocks(20));
    // SIGKILL cannot be handled, so the server gets no chance to close the connection in an
    // orderly way.
    ASSERT_EQ(::kill(server.pid(), SIGKILL), 0);
    // The stop reports success even though there is no server left to answer it.
    ASSERT_EQ(adm->stopRecording(), 0);
    EXPECT_FALSE(adm->recording());
    EXPECT_EQ(adm->terminate(), 0);
    std::lock_guard<std::mutex> lock(loop.m);
    EXPECT_EQ(loop.badBlocks, 0);
}

TEST_F(PulseAudioDeviceModuleTest, CaptureReportsTheSourceVolumeAndTakesTheLevelAskedFor)
{
    ToneLoop loop;
    // Set before the transport is registered, so the very first block already asks for 77.
    loop.askLevel = 77;
    adm->registerAudioCallback(&loop);
    ASSERT_EQ(adm->setMicrophoneVolume(200), 0);
    ASSERT_EQ(adm->initRecording(), 0);
    ASSERT_EQ(adm->startRecording(), 0);
    EXPECT_TRUE(loop.waitForBlocks(20));
    ASSERT_EQ(adm->stopRecording(), 0);
    // Playout was never started here; stopping it is still expected to return 0.
    ASSERT_EQ(adm->stopPlayout(), 0);
    {
        std::lock_guard<std::mutex> lock(loop.m);
        ASSERT_GE(loop.levels.size(), 2u);
        // The first block reports the 200 set beforehand, because no answer has been given yet.
        // That block's answer asks for 77, and by the last block the source reports it.
        EXPECT_EQ(loop.levels[0], 200u);
        EXPECT_EQ(loop.levels.back(), 77u);
    }
    // The level asked for was set on the source itself, so it remains after the capture has
    // stopped.
    uint32_t v = 0;
    ASSERT_EQ(adm->microphoneVolume(v), 0);
    EXPECT_EQ(v, 77u);
}

} // namespace
