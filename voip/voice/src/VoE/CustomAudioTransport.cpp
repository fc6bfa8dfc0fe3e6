/*
 * Stands between the audio device and the next transport. Recorded sound is copied into an own
 * frame and passed on under a lock, and the packets this produces are sent after the lock is
 * released. Playout requests go straight through without that lock.
 */
#include "VoE/CustomAudioTransport.h"

#include "VoE/HeldSendTransport.h"

#include <algorithm>

namespace qv::VoE {

CustomAudioTransport::CustomAudioTransport(RefObj::Ptr<Media::Audio::Mixer::AudioMixer> mixer,
                                           RefObj::Ptr<Media::Audio::Processing::AudioProcessing> processing,
                                           Media::Audio::AudioTransport* next)
    : m_mixer(std::move(mixer)), m_processing(std::move(processing)), m_next(next)
{}

int32_t CustomAudioTransport::recordedDataAvailable(const int16_t* samples, size_t samplesPerChannel,
                                                    size_t bytesPerSample, size_t channels, uint32_t sampleRate,
                                                    uint32_t totalDelayMs, int32_t clockDrift, uint32_t currentMicLevel,
                                                    bool keyPressed, uint32_t& newMicLevel)
{
    // Declared outside the locked block so that it is still alive at send() below; moving the
    // sending inside would run network output under m_lock.
    HeldSendTransport::Pass pass; // the send stream's packets leave once the locks below are let go
    int32_t result;
    {
        Utils::MutexLock guard(m_lock);
        // A rate or channel count the frame refuses, or a block of another length than the
        // frame's, ends in -1 before anything is copied. The copy below relies on this, as it
        // takes its length from the frame and not from the caller.
        if (!m_frame.reset(static_cast<int>(sampleRate), static_cast<int>(channels)) ||
            samplesPerChannel != m_frame.samplesPerChannel())
            return -1;
        m_frame.setTimestamp(0);
        std::copy_n(samples, m_frame.sampleCount(), m_frame.samples().begin());
        result = m_next->recordedDataAvailable(m_frame.samples().data(), samplesPerChannel, bytesPerSample,
                                               static_cast<size_t>(m_frame.channels()), sampleRate, totalDelayMs,
                                               clockDrift, currentMicLevel, keyPressed, newMicLevel);
    }
    pass.send();
    return result;
}

int32_t CustomAudioTransport::needMorePlayData(size_t samplesPerChannel, size_t bytesPerSample, size_t channels,
                                               uint32_t sampleRate, int16_t* out, size_t& samplesOut,
                                               int64_t* elapsedTimeMs, int64_t* ntpTimeMs)
{
    return m_next->needMorePlayData(samplesPerChannel, bytesPerSample, channels, sampleRate, out, samplesOut,
                                    elapsedTimeMs, ntpTimeMs);
}

void CustomAudioTransport::pullRenderData(int bitsPerSample, int sampleRate, size_t channels, size_t frames,
                                          int16_t* out, int64_t* elapsedTimeMs, int64_t* ntpTimeMs)
{
    m_next->pullRenderData(bitsPerSample, sampleRate, channels, frames, out, elapsedTimeMs, ntpTimeMs);
}

} // namespace qv::VoE
