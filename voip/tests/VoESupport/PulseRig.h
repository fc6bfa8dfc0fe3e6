#pragma once
// Null sinks of a private PulseAudio server as a test's microphones and ears: a Probe plays a tone
// into a sink (a channel records that sink's monitor) or keeps the last 100 ms recorded from a
// source; a PulseRig is one such device module started on one device of the server.
#include "Media/Audio/Devices/PulseAudioDeviceModule.h"

#include "../../../media/tests/TestTone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace VoETest {

// The amplitude of a probe's tone.
inline constexpr double kToneAmplitude = 8000;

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
                out[i * channels + c] = int16_t(kToneAmplitude * std::sin(2 * M_PI * m_hz * double(m_n) / rate));
        samplesOut = samplesPerChannel;
        return 0;
    }
    void pullRenderData(int, int, size_t, size_t, int16_t*, int64_t*, int64_t*) override {}
    double share(double hz)
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_recent.size() == 4800 ? MediaTest::toneShare(m_recent, 48000, hz) : -1;
    }
    void clear()
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_recent.clear();
    }

private:
    double m_hz;
    long m_n = 0;
    std::mutex m_lock;
    std::vector<int16_t> m_recent;
};

inline int16_t deviceIndex(Media::Audio::Devices::AudioDeviceModule& adm, bool playout, const std::string& guid)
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

// Plays hz into the sink `device` (play) or records the source `device`, until destroyed.
struct PulseRig {
    PulseRig(const std::string& address, bool play, const std::string& device, double hz)
        : adm(makeRef<Media::Audio::Devices::PulseAudioDeviceModule>(address)),
          probe(std::make_unique<Probe>(hz)),
          playing(play)
    {
        EXPECT_EQ(adm->init(), 0);
        adm->registerAudioCallback(probe.get());
        const int16_t index = deviceIndex(*adm, play, device);
        EXPECT_GE(index, 0) << device;
        if (play) {
            adm->setPlayoutDevice(uint16_t(index));
            adm->initPlayout();
            adm->startPlayout();
        } else {
            adm->setRecordingDevice(uint16_t(index));
            adm->initRecording();
            adm->startRecording();
        }
    }
    ~PulseRig()
    {
        if (playing)
            adm->stopPlayout();
        else
            adm->stopRecording();
        adm->registerAudioCallback(nullptr);
    }
    PulseRig(const PulseRig&) = delete;
    PulseRig& operator=(const PulseRig&) = delete;

    RefObj::Ptr<Media::Audio::Devices::PulseAudioDeviceModule> adm;
    std::unique_ptr<Probe> probe;
    bool playing;
};

} // namespace VoETest
