#pragma once
// LossEar: records one program's speaker (the monitor of its "spk" sink) from the moment it is made
// and keeps, for every 100 ms part of it, the share of the peer's tone in that part; a part hears
// the peer as the call runs' ears do (share above 0.3).
#include "../../../voip/tests/VoESupport/PulseRig.h"

#include <mutex>
#include <string>
#include <vector>

namespace CallRun {

class LossEar final : public Media::Audio::AudioTransport {
public:
    static constexpr size_t kPart = 4800; // 100 ms at 48 kHz

    LossEar(const std::string& pulseAddress, double peerHz)
        : m_hz(peerHz), m_adm(makeRef<Media::Audio::Devices::PulseAudioDeviceModule>(pulseAddress))
    {
        if (m_adm->init() != 0) return;
        m_adm->registerAudioCallback(this);
        const int16_t index = VoETest::deviceIndex(*m_adm, false, "spk.monitor");
        if (index < 0) return;
        m_adm->setRecordingDevice(uint16_t(index));
        m_adm->initRecording();
        m_running = m_adm->startRecording() == 0;
    }
    ~LossEar() override
    {
        m_adm->stopRecording();
        m_adm->registerAudioCallback(nullptr);
    }
    LossEar(const LossEar&) = delete;
    LossEar& operator=(const LossEar&) = delete;

    bool running() const { return m_running; }
    // The peer tone's share of each complete part so far.
    std::vector<double> parts() const
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_parts;
    }

    int32_t recordedDataAvailable(const int16_t* samples, size_t samplesPerChannel, size_t, size_t channels, uint32_t,
                                  uint32_t, int32_t, uint32_t, bool, uint32_t& newMicLevel) override
    {
        newMicLevel = 0;
        std::lock_guard<std::mutex> g(m_lock);
        for (size_t i = 0; i < samplesPerChannel; ++i) {
            m_part.push_back(samples[i * channels]);
            if (m_part.size() == kPart) {
                m_parts.push_back(MediaTest::toneShare(m_part, 48000, m_hz));
                m_part.clear();
            }
        }
        return 0;
    }
    int32_t needMorePlayData(size_t, size_t, size_t, uint32_t, int16_t*, size_t& samplesOut, int64_t*,
                             int64_t*) override
    {
        samplesOut = 0;
        return 0;
    }
    void pullRenderData(int, int, size_t, size_t, int16_t*, int64_t*, int64_t*) override {}

private:
    double m_hz;
    RefObj::Ptr<Media::Audio::Devices::PulseAudioDeviceModule> m_adm;
    bool m_running = false;
    mutable std::mutex m_lock;
    std::vector<int16_t> m_part;
    std::vector<double> m_parts;
};

} // namespace CallRun
