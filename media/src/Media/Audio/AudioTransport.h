#pragma once
// Media::Audio::AudioTransport: the callback a device module drives. recordedDataAvailable() runs
// on the device's capture thread with each captured block; needMorePlayData() on its playout
// thread for each block to play. Samples are interleaved 16-bit; blocks are 10 ms.
#include <cstddef>
#include <cstdint>

namespace Media::Audio {

class AudioTransport {
public:
    virtual ~AudioTransport() = default;

    // currentMicLevel is the microphone volume (0..255); newMicLevel receives the level the
    // device should take, or 0 for no change. Answers 0, or -1 for a block it cannot take.
    virtual int32_t recordedDataAvailable(const int16_t* samples, size_t samplesPerChannel, size_t bytesPerSample,
                                          size_t channels, uint32_t sampleRate, uint32_t totalDelayMs,
                                          int32_t clockDrift, uint32_t currentMicLevel, bool keyPressed,
                                          uint32_t& newMicLevel) = 0;

    // Fills out with samplesPerChannel × channels samples; samplesOut receives samples per channel.
    virtual int32_t needMorePlayData(size_t samplesPerChannel, size_t bytesPerSample, size_t channels,
                                     uint32_t sampleRate, int16_t* out, size_t& samplesOut, int64_t* elapsedTimeMs,
                                     int64_t* ntpTimeMs) = 0;

    // The mix without render analysis, for consumers other than the device.
    virtual void pullRenderData(int bitsPerSample, int sampleRate, size_t channels, size_t frames, int16_t* out,
                                int64_t* elapsedTimeMs, int64_t* ntpTimeMs) = 0;
};

} // namespace Media::Audio
