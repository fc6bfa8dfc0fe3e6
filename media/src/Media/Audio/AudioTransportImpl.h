#pragma once
// Media::Audio::AudioTransportImpl: the standard transport of an AudioState. Capture: the block is
// brought down to the send rate (the highest rate a sink encodes at, never above the device's,
// rounded up to a processing rate), goes through the processing module (analog level in,
// recommended level out) and on to every send sink.
// Playout: the mixer's block, at the rate its sources prefer (a 16 kHz call stays at 16 kHz), is
// analysed as render by the processing module, then converted to the device's format. Sinks are added and removed on any thread.
#include "Media/Audio/AudioSendSink.h"
#include "Media/Audio/AudioTransport.h"
#include "Media/Audio/Mixer/AudioMixer.h"
#include "Media/Audio/Processing/AudioProcessing.h"
#include "Media/Audio/Resampler.h"

#include "Utils/Mutex.h"

#include <vector>

namespace Media::Audio {

class AudioTransportImpl final : public AudioTransport {
public:
    AudioTransportImpl(RefObj::Ptr<Mixer::AudioMixer> mixer, RefObj::Ptr<Processing::AudioProcessing> processing);

    void addSendSink(AudioSendSink* sink);
    void removeSendSink(AudioSendSink* sink);
    size_t sendSinkCount() const;

    int32_t recordedDataAvailable(const int16_t* samples, size_t samplesPerChannel, size_t bytesPerSample,
                                  size_t channels, uint32_t sampleRate, uint32_t totalDelayMs, int32_t clockDrift,
                                  uint32_t currentMicLevel, bool keyPressed, uint32_t& newMicLevel) override;
    int32_t needMorePlayData(size_t samplesPerChannel, size_t bytesPerSample, size_t channels, uint32_t sampleRate,
                             int16_t* out, size_t& samplesOut, int64_t* elapsedTimeMs, int64_t* ntpTimeMs) override;
    void pullRenderData(int bitsPerSample, int sampleRate, size_t channels, size_t frames, int16_t* out,
                        int64_t* elapsedTimeMs, int64_t* ntpTimeMs) override;

private:
    // The rate capture is processed at: the sinks' highest, at most the device's.
    int sendRateLocked(int captureRate) const TK_REQUIRES(m_sinkLock);
    bool mixTo(size_t frames, size_t channels, int sampleRate, int16_t* out, bool analyse);

    RefObj::Ptr<Mixer::AudioMixer> m_mixer;
    RefObj::Ptr<Processing::AudioProcessing> m_processing;
    mutable Utils::Mutex m_sinkLock;
    std::vector<AudioSendSink*> m_sinks TK_GUARDED_BY(m_sinkLock);
    Resampler m_captureResampler TK_GUARDED_BY(m_sinkLock); // the capture thread's
    Utils::Mutex m_renderLock;
    Resampler m_renderResampler TK_GUARDED_BY(m_renderLock);
};

} // namespace Media::Audio
