#include "Media/Audio/AudioTransportImpl.h"

#include <algorithm>

namespace Media::Audio {

AudioTransportImpl::AudioTransportImpl(RefObj::Ptr<Mixer::AudioMixer> mixer,
                                       RefObj::Ptr<Processing::AudioProcessing> processing)
    : m_mixer(std::move(mixer)), m_processing(std::move(processing))
{}

void AudioTransportImpl::addSendSink(AudioSendSink* sink)
{
    Utils::MutexLock lock(m_sinkLock);
    if (std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end()) m_sinks.push_back(sink);
}

void AudioTransportImpl::removeSendSink(AudioSendSink* sink)
{
    Utils::MutexLock lock(m_sinkLock);
    std::erase(m_sinks, sink);
}

size_t AudioTransportImpl::sendSinkCount() const
{
    Utils::MutexLock lock(m_sinkLock);
    return m_sinks.size();
}

int32_t AudioTransportImpl::recordedDataAvailable(const int16_t* samples, size_t samplesPerChannel,
                                                  size_t bytesPerSample, size_t channels, uint32_t sampleRate,
                                                  uint32_t totalDelayMs, int32_t, uint32_t currentMicLevel, bool,
                                                  uint32_t& newMicLevel)
{
    newMicLevel = 0;
    Frame captured;
    if (bytesPerSample != 2 || sampleRate > uint32_t(Frame::kMaxSampleRate) ||
        !captured.reset(int(sampleRate), int(channels)) || samplesPerChannel != captured.samplesPerChannel())
        return -1;
    std::copy_n(samples, captured.sampleCount(), captured.samples().data());
    Utils::MutexLock lock(m_sinkLock);
    const int rate = sendRateLocked(int(sampleRate));
    Frame resampled;
    Frame& frame = rate == int(sampleRate) ? captured : resampled;
    if (&frame == &resampled && (!resampled.reset(rate, int(channels)) || !m_captureResampler.convert(captured, resampled)))
        return -1;
    if (m_processing) {
        Processing::GainControl* agc = m_processing->gainControl();
        const bool analog = agc->isEnabled() && agc->mode() == Processing::GainControl::kAdaptiveAnalog;
        if (analog) static_cast<void>(agc->setStreamAnalogLevel(int(std::min<uint32_t>(currentMicLevel, 255))));
        static_cast<void>(m_processing->setStreamDelayMs(int(totalDelayMs)));
        static_cast<void>(m_processing->processStream(frame));
        if (analog) {
            const int level = agc->streamAnalogLevel();
            if (level >= 0 && uint32_t(level) != currentMicLevel) newMicLevel = uint32_t(level);
        }
    }
    for (AudioSendSink* sink : m_sinks) sink->sendAudioData(frame);
    return 0;
}

int AudioTransportImpl::sendRateLocked(int captureRate) const
{
    int wanted = 0;
    for (const AudioSendSink* sink : m_sinks) {
        const int r = sink->sendSampleRate();
        wanted = std::max(wanted, r > 0 ? r : captureRate);
    }
    if (wanted == 0 || wanted >= captureRate) return captureRate;
    for (int native : {8000, 16000, 32000, 48000})
        if (wanted <= native) return std::min(native, captureRate);
    return captureRate;
}

bool AudioTransportImpl::mixTo(size_t frames, size_t channels, int sampleRate, int16_t* out, bool analyse)
{
    if (!Frame::validFormat(sampleRate, int(channels)) || frames != Frame::samplesPerChannelAt(sampleRate)) return false;
    // At the sources' rate: a 16 kHz call reaches the echo control at its processing rate unconverted.
    Frame mixed;
    m_mixer->mixAtSourceRate(mixed);
    if (analyse && m_processing) static_cast<void>(m_processing->processReverseStream(mixed));
    Utils::MutexLock lock(m_renderLock);
    // Straight into the device's block (at its format the one copy).
    return m_renderResampler.convert(mixed.samples(), mixed.sampleRate(), mixed.channels(), {out, frames * channels},
                                     sampleRate, int(channels));
}

int32_t AudioTransportImpl::needMorePlayData(size_t samplesPerChannel, size_t bytesPerSample, size_t channels,
                                             uint32_t sampleRate, int16_t* out, size_t& samplesOut,
                                             int64_t* elapsedTimeMs, int64_t* ntpTimeMs)
{
    if (elapsedTimeMs) *elapsedTimeMs = -1;
    if (ntpTimeMs) *ntpTimeMs = -1;
    samplesOut = 0;
    if (bytesPerSample != 2 || sampleRate > uint32_t(Frame::kMaxSampleRate) ||
        !mixTo(samplesPerChannel, channels, int(sampleRate), out, true))
        return -1;
    samplesOut = samplesPerChannel;
    return 0;
}

void AudioTransportImpl::pullRenderData(int bitsPerSample, int sampleRate, size_t channels, size_t frames, int16_t* out,
                                        int64_t* elapsedTimeMs, int64_t* ntpTimeMs)
{
    if (elapsedTimeMs) *elapsedTimeMs = -1;
    if (ntpTimeMs) *ntpTimeMs = -1;
    if (bitsPerSample != 16 || sampleRate > Frame::kMaxSampleRate || !mixTo(frames, channels, sampleRate, out, false))
        std::fill_n(out, frames * channels, int16_t(0));
}

} // namespace Media::Audio
