#include "Media/Audio/Processing/SplitBandEchoCanceller.h"

#include <algorithm>

namespace Media::Audio::Processing {

namespace {

double energy(const float* block, size_t frames)
{
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) sum += double(block[i]) * block[i];
    return sum;
}

} // namespace

SplitBandEchoCanceller::SplitBandEchoCanceller() : m_low(kBandRate) {}

void SplitBandEchoCanceller::analyzeRender(AudioBuffer& render)
{
    if (render.frames() != kFrames) return;
    const int channels = render.channels();
    for (size_t i = 0; i < kFrames; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += render.channel(c)[i];
        m_renderFull[i] = AudioBuffer::toSample(channels == 1 ? sum : sum / float(channels));
    }
    m_renderDown.process(m_renderFull, m_renderLow);
    float* band = m_renderBand.channel(0);
    for (size_t i = 0; i < kBandFrames; ++i) band[i] = float(m_renderLow[i]);
    m_low.analyzeRender(m_renderBand);
}

void SplitBandEchoCanceller::analyzeCapture(AudioBuffer&)
{
    // The low band's filter analyses its capture inside processCapture().
}

void SplitBandEchoCanceller::processCapture(AudioBuffer& capture, bool echoPathChange)
{
    if (capture.frames() != kFrames) return;
    float* ch = capture.channel(0);
    float* delayed = m_delayed.data();
    for (size_t i = 0; i < kFrames; ++i) {
        m_full[i] = AudioBuffer::toSample(ch[i]);
        delayed[kSplitDelay + i] = float(m_full[i]);
    }
    m_captureDown.process(m_full, m_lowIn);

    // The band above 8 kHz: the capture, held as long as its low band's way down and up, less that band.
    m_captureUp.process(m_lowIn, m_up);
    float* high = m_highNext.data();
    for (size_t i = 0; i < kFrames; ++i) high[i] = delayed[i] - float(m_up[i]);
    std::copy_n(delayed + kFrames, kSplitDelay, delayed);

    float* band = m_captureBand.channel(0);
    for (size_t i = 0; i < kBandFrames; ++i) band[i] = float(m_lowIn[i]);
    m_low.processCapture(m_captureBand, echoPathChange);
    for (size_t i = 0; i < kBandFrames; ++i) m_lowOut[i] = AudioBuffer::toSample(band[i]);
    m_outputUp.process(m_lowOut, m_up);

    // The low band comes out one block later: so does the band above, with the gain the low band kept.
    const float from = m_gain, to = std::min(1.0f, m_low.outputGain());
    const double in = energy(ch, kFrames);
    for (size_t i = 0; i < kFrames; ++i) {
        const float gain = from + (to - from) * float(i + 1) / float(kFrames);
        ch[i] = float(m_up[i]) + gain * m_high[i];
    }
    m_gain = to;
    m_high.swap(m_highNext);

    std::lock_guard<std::mutex> lock(m_metricsLock);
    m_inEnergy += in;
    m_outEnergy += energy(ch, kFrames);
    if (++m_windowBlocks >= EchoCanceller::kMetricsWindowBlocks) {
        m_erle = EchoCanceller::lossDb(m_inEnergy, m_outEnergy);
        m_inEnergy = m_outEnergy = 0;
        m_windowBlocks = 0;
    }
}

EchoControl::Metrics SplitBandEchoCanceller::metrics() const
{
    Metrics m = m_low.metrics();
    std::lock_guard<std::mutex> lock(m_metricsLock);
    m.echoReturnLossEnhancement = m_erle;
    return m;
}

void SplitBandEchoCanceller::setAudioBufferDelay(int delayMs)
{
    m_low.setAudioBufferDelay(delayMs);
}

} // namespace Media::Audio::Processing
