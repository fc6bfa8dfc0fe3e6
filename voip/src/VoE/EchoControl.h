#pragma once
// qv::VoE::EchoControl: the echo controller that VoE::EchoControlFactory makes for one processing
// rate. init() runs first in every operation and, under a spin lock, makes the canceller once (at
// 16 kHz or more). The processing module calls in with its own lock held, so nothing here calls it. Render on the playout thread, capture on the capture thread.
#include "Media/Audio/Processing/EchoCanceller.h"

#include <atomic>
#include <memory>

namespace qv::VoE {

class Channel;

class EchoControl final : public Media::Audio::Processing::EchoControl {
public:
    EchoControl(int sampleRate, Channel* channel);
    ~EchoControl() override;

    void init(int channels);
    bool hasCanceller() const { return m_canceller != nullptr; }

    void analyzeRender(Media::Audio::Processing::AudioBuffer& render) override;
    void analyzeCapture(Media::Audio::Processing::AudioBuffer& capture) override;
    void processCapture(Media::Audio::Processing::AudioBuffer& capture, bool echoPathChange) override;
    Metrics metrics() const override;
    void setAudioBufferDelay(int delayMs) override;

private:
    const int m_sampleRate;
    std::unique_ptr<Media::Audio::Processing::EchoCanceller> m_canceller;
    std::atomic<int> m_initLock{0};
    std::atomic<bool> m_ready{false};
};

} // namespace qv::VoE
