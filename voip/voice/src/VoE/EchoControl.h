#pragma once
// qv::VoE::EchoControl: the echo controller that VoE::EchoControlFactory makes for one processing
// rate. init() runs first in every operation and, under a spin lock, makes the canceller once (at
// 16 kHz or more). The processing module calls in with its own lock held, so nothing here calls it. Render on the playout thread, capture on the capture thread.
// While the switch (when given) is off, audio passes unchanged and the metrics are 0; switched on
// again, the canceller starts over (the echo path may have changed meanwhile).
#include "Media/Audio/Processing/EchoCanceller.h"

#include <atomic>
#include <memory>

namespace qv::VoE {

class Channel;

class EchoControl final : public Media::Audio::Processing::EchoControl {
public:
    EchoControl(int sampleRate, Channel* channel, std::shared_ptr<const std::atomic<bool>> on = nullptr);
    ~EchoControl() override;

    void init(int channels);
    bool hasCanceller() const { return m_canceller != nullptr; }

    void analyzeRender(Media::Audio::Processing::AudioBuffer& render) override;
    void analyzeCapture(Media::Audio::Processing::AudioBuffer& capture) override;
    void processCapture(Media::Audio::Processing::AudioBuffer& capture, bool echoPathChange) override;
    Metrics metrics() const override;
    void setAudioBufferDelay(int delayMs) override;
    size_t outputLagBlocks() const override;
    // Seen off, the canceller starts over once it is on again, whether or not it was given blocks.
    bool active() const override;

private:
    bool on() const { return !m_on || m_on->load(std::memory_order_relaxed); }

    const int m_sampleRate;
    const std::shared_ptr<const std::atomic<bool>> m_on;
    mutable std::atomic<bool> m_wasOff{false};
    std::unique_ptr<Media::Audio::Processing::EchoCanceller> m_canceller;
    std::atomic<int> m_initLock{0};
    std::atomic<bool> m_ready{false};
};

} // namespace qv::VoE
