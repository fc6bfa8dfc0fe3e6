/*
 * Runs the ALSA device module without sound hardware. The test finds the null PCM in both device
 * lists, selects it, registers a BlockCounter and starts playout and recording. The module then
 * calls the counter from its own threads, while the test thread waits on the condition variable
 * until enough blocks have passed each way.
 */
#include "Media/Audio/Devices/AlsaAudioDeviceModule.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <string>

namespace {

using namespace Media::Audio;
using Devices::AlsaAudioDeviceModule;

// Gives the name of the calling thread, so it has to be called inside the callbacks to tell which
// thread the module used.
std::string threadName()
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

class BlockCounter final : public AudioTransport {
public:
    int32_t recordedDataAvailable(const int16_t*, size_t samplesPerChannel, size_t, size_t, uint32_t rate, uint32_t,
                                  int32_t, uint32_t, bool, uint32_t& newMicLevel) override
    {
        newMicLevel = 0;
        std::lock_guard<std::mutex> lock(m);
        captureThread = threadName();
        // 480 samples at 48000 Hz are 10 ms. A block of another shape is not counted, so a wrong
        // block size shows up as a timeout in waitFor.
        if (samplesPerChannel == 480 && rate == 48000) ++captured;
        cv.notify_all();
        return 0;
    }
    int32_t needMorePlayData(size_t samplesPerChannel, size_t, size_t, uint32_t, int16_t* out, size_t& samplesOut,
                             int64_t*, int64_t*) override
    {
        std::fill_n(out, samplesPerChannel, int16_t(100));
        samplesOut = samplesPerChannel;
        std::lock_guard<std::mutex> lock(m);
        playThread = threadName();
        ++played;
        cv.notify_all();
        return 0;
    }
    void pullRenderData(int, int, size_t, size_t, int16_t*, int64_t*, int64_t*) override {}

    // Both directions must reach the count. It returns false after 10 seconds, so a stream that
    // delivers nothing fails the test and does not hang it.
    bool waitFor(int blocks)
    {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return captured >= blocks && played >= blocks; });
    }

    std::mutex m;
    std::condition_variable cv;
    int captured = 0;
    int played = 0;
    std::string captureThread, playThread;
};

// ALSA's "null" PCM exists without hardware: both directions open and run in 10 ms blocks.
TEST(AlsaAudioDeviceModuleTest, ListsPcmsAndRunsBothDirectionsOnTheNullPcm)
{
    TestSupport::LogCapture log; // threads are named through the logger
    auto adm = makeRef<AlsaAudioDeviceModule>();
    ASSERT_EQ(adm->init(), 0);
    // Looks the PCM up by guid because its index depends on what else the machine lists; -1 means
    // it is not there.
    auto find = [&](bool playout) {
        const int n = playout ? adm->playoutDevices() : adm->recordingDevices();
        for (int i = 0; i < n; ++i) {
            std::string name, guid;
            EXPECT_EQ(playout ? adm->playoutDeviceName(uint16_t(i), name, guid)
                              : adm->recordingDeviceName(uint16_t(i), name, guid),
                      0);
            if (guid == "null") return i;
        }
        return -1;
    };
    const int out = find(true);
    const int in = find(false);
    if (out < 0 || in < 0) GTEST_SKIP() << "no ALSA null PCM listed";
    ASSERT_EQ(adm->setPlayoutDevice(uint16_t(out)), 0);
    ASSERT_EQ(adm->setRecordingDevice(uint16_t(in)), 0);
    BlockCounter counter;
    adm->registerAudioCallback(&counter);
    ASSERT_EQ(adm->initPlayout(), 0);
    ASSERT_EQ(adm->startPlayout(), 0);
    ASSERT_EQ(adm->initRecording(), 0);
    ASSERT_EQ(adm->startRecording(), 0);
    // A failed wait does not end the test here, so both streams are still stopped before the
    // counter goes out of scope.
    EXPECT_TRUE(counter.waitFor(10));
    adm->stopRecording();
    adm->stopPlayout();
    EXPECT_EQ(counter.captureThread, "ALSAREC");
    EXPECT_EQ(counter.playThread, "ALSAPLAY");
    EXPECT_FALSE(adm->playing());
    EXPECT_FALSE(adm->recording());
    uint32_t v = 0;
    // A speaker volume is not available from this module: the call answers -1.
    EXPECT_EQ(adm->speakerVolume(v), -1);
}

} // namespace
