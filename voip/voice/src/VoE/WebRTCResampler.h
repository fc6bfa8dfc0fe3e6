#pragma once
// qv::VoE::AudioResampler and qv::VoE::WebRTCResampler: a stream of 16-bit interleaved samples,
// written in any pieces, converted into 10 ms frames of another rate and channel count. Written
// samples wait in a ring; each process() takes one input frame out, remixes it and resamples it
// (speexdsp, filter state kept between frames). Rates 8, 16, 32, 44.1, 48 and 96 kHz, 1, 2 or 4
// channels. One thread at a time.
#include "Utils/Result.h"
#include "VoE/AudioRingBuffer.h"
#include "VoE/Error.h"

#include <cstdint>
#include <string>
#include <vector>

struct SpeexResamplerState_;

namespace qv::VoE {

class AudioResampler {
public:
    virtual ~AudioResampler() = default;
    virtual void reset() {}
    virtual void write(const int16_t* samples, int32_t count) = 0;
    virtual bool process() = 0;
    virtual const int16_t* data() const = 0;
    virtual size_t size() const = 0;
    virtual uint32_t samplesPerChannel() const = 0;
};

class WebRTCResampler final : public AudioResampler {
public:
    WebRTCResampler() = default;
    ~WebRTCResampler() override;
    WebRTCResampler(const WebRTCResampler&) = delete;
    WebRTCResampler& operator=(const WebRTCResampler&) = delete;

    // Fails for a rate or channel count it does not serve.
    Utils::Result<void, Error> init(uint32_t inputRate, uint32_t inputChannels, uint32_t outputRate,
                                    uint32_t outputChannels);
    // The failure's text with the refused value, e.g. "unsupported input channels 3".
    static std::string failureText(Error error, uint32_t inputRate, uint32_t inputChannels, uint32_t outputRate,
                                   uint32_t outputChannels);
    void write(const int16_t* samples, int32_t count) override;
    bool process() override;
    const int16_t* data() const override { return m_output.data(); }
    size_t size() const override { return size_t(m_outputChannels) * m_outputFrame * 2; }
    uint32_t samplesPerChannel() const override { return m_outputFrame; }

    int32_t writeLimit() const { return m_writeLimit; }
    uint32_t ringCapacity() const { return m_ring.capacity(); }
    uint32_t buffered() const { return m_ring.fill(); }
    uint32_t inputFrameLength() const { return m_inputFrame; }

private:
    bool m_initialized = false;
    uint32_t m_inputRate = 0, m_outputRate = 0;
    uint32_t m_inputFrame = 0, m_inputChannels = 0;
    uint32_t m_outputFrame = 0, m_outputChannels = 0;
    SpeexResamplerState_* m_speex = nullptr;
    uint32_t m_speexIn = 0, m_speexOut = 0, m_speexChannels = 0;
    std::vector<int16_t> m_output;
    AudioRingBuffer m_ring;
    int32_t m_writeLimit = 0;
    std::vector<uint8_t> m_ringStorage;
    std::vector<uint8_t> m_staging;
    std::vector<int16_t> m_remixed;
    int32_t m_lastRead = 0;
};

} // namespace qv::VoE
