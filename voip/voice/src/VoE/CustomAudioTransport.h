#pragma once
// qv::VoE::CustomAudioTransport: the audio callback a voice channel registers with its device
// module. Capture: each block is copied into a frame under the transport's lock and handed on to
// the audio state's own transport inside a capture pass (HeldSendTransport::Pass), so the packets
// it makes leave after that lock; playout is the audio state's transport's, unchanged.
#include "Media/Audio/AudioTransport.h"
#include "Media/Audio/Frame.h"
#include "Media/Audio/Mixer/AudioMixer.h"
#include "Media/Audio/Processing/AudioProcessing.h"
#include "Utils/Mutex.h"

namespace qv::VoE {

class CustomAudioTransport final : public Media::Audio::AudioTransport {
public:
    CustomAudioTransport(RefObj::Ptr<Media::Audio::Mixer::AudioMixer> mixer,
                         RefObj::Ptr<Media::Audio::Processing::AudioProcessing> processing,
                         Media::Audio::AudioTransport* next);

    int32_t recordedDataAvailable(const int16_t* samples, size_t samplesPerChannel, size_t bytesPerSample,
                                  size_t channels, uint32_t sampleRate, uint32_t totalDelayMs, int32_t clockDrift,
                                  uint32_t currentMicLevel, bool keyPressed, uint32_t& newMicLevel) override;
    int32_t needMorePlayData(size_t samplesPerChannel, size_t bytesPerSample, size_t channels, uint32_t sampleRate,
                             int16_t* out, size_t& samplesOut, int64_t* elapsedTimeMs, int64_t* ntpTimeMs) override;
    void pullRenderData(int bitsPerSample, int sampleRate, size_t channels, size_t frames, int16_t* out,
                        int64_t* elapsedTimeMs, int64_t* ntpTimeMs) override;

private:
    RefObj::Ptr<Media::Audio::Mixer::AudioMixer> m_mixer;
    RefObj::Ptr<Media::Audio::Processing::AudioProcessing> m_processing;
    Media::Audio::AudioTransport* m_next;
    Utils::Mutex m_lock;
    Media::Audio::Frame m_frame TK_GUARDED_BY(m_lock);
};

} // namespace qv::VoE
