#pragma once
// Media::Audio::Processing::SplitBandEchoCanceller: the echo control of a 48 kHz capture path. The
// adaptive filter (an EchoCanceller at 16 kHz) runs on the 0-8 kHz band only, a third of the samples:
// capture and render are brought down to 16 kHz by the same polyphase filter, and the band above
// (the capture less its low band brought up again, held as long as the low band's path) gets the
// gain the filter left the low band with, ramped over each 10 ms block. Without an echo the two
// bands add up to the capture 3 ms (the two conversions) and one 10 ms block later.
// Render on the playout thread, capture on the capture thread, as EchoControl says.
#include "Media/Audio/PolyphaseResampler.h"
#include "Media/Audio/Processing/EchoCanceller.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Media::Audio::Processing {

class SplitBandEchoCanceller final : public EchoControl {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kBandRate = 16000;
    // Samples at 48 kHz by which the low band brought down and up again lags the capture.
    static constexpr size_t kSplitDelay = 144;

    SplitBandEchoCanceller();

    const EchoCanceller& lowBand() const { return m_low; }

    void analyzeRender(AudioBuffer& render) override;
    void analyzeCapture(AudioBuffer& capture) override;
    void processCapture(AudioBuffer& capture, bool echoPathChange) override;
    Metrics metrics() const override;
    void setAudioBufferDelay(int delayMs) override;

private:
    static constexpr size_t kFrames = kSampleRate / 100;
    static constexpr size_t kBandFrames = kBandRate / 100;

    EchoCanceller m_low;

    // Playout thread.
    PolyphaseResampler m_renderDown{PolyphaseResampler::Direction::Down};
    AudioBuffer m_renderBand{kBandRate, 1};
    std::vector<int16_t> m_renderFull = std::vector<int16_t>(kFrames), m_renderLow = std::vector<int16_t>(kBandFrames);

    // Capture thread; metrics() reads the figures under m_metricsLock.
    PolyphaseResampler m_captureDown{PolyphaseResampler::Direction::Down};
    PolyphaseResampler m_captureUp{PolyphaseResampler::Direction::Up};
    PolyphaseResampler m_outputUp{PolyphaseResampler::Direction::Up};
    AudioBuffer m_captureBand{kBandRate, 1};
    std::vector<int16_t> m_full = std::vector<int16_t>(kFrames), m_lowIn = std::vector<int16_t>(kBandFrames),
                         m_lowOut = std::vector<int16_t>(kBandFrames), m_up = std::vector<int16_t>(kFrames);
    // The capture of the last kSplitDelay samples before the block, and the high band of the last
    // block and of this one.
    std::vector<float> m_delayed = std::vector<float>(kSplitDelay + kFrames), m_high = std::vector<float>(kFrames),
                       m_highNext = std::vector<float>(kFrames);
    float m_gain = 1;
    mutable std::mutex m_metricsLock;
    double m_inEnergy = 0, m_outEnergy = 0;
    int m_windowBlocks = 0;
    double m_erle = 0;
};

} // namespace Media::Audio::Processing
