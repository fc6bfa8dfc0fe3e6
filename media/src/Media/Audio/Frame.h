#pragma once
// Media::Audio::Frame: 10 ms of interleaved 16-bit PCM with its format and the stream it belongs to
// (SSRC, RTP timestamp of its first sample). A plain value with inline storage: copied between
// threads, owned by whoever holds it. A new frame is 48 kHz mono silence.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Media::Audio {

class Frame {
public:
    static constexpr int kDurationMs = 10;
    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 48000;
    static constexpr int kMaxChannels = 2;
    static constexpr size_t kMaxSamples = size_t(kMaxSampleRate) / 100 * kMaxChannels;

    static constexpr size_t samplesPerChannelAt(int sampleRate) { return size_t(sampleRate) / 100; }
    // True for a rate in 8000..48000 that divides into 10 ms and for one or two channels.
    static bool validFormat(int sampleRate, int channels);

    // Sets the format and zeroes the samples. False, frame unchanged, for a format that is not valid.
    [[nodiscard]] bool reset(int sampleRate, int channels);

    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    size_t samplesPerChannel() const { return samplesPerChannelAt(m_sampleRate); }
    size_t sampleCount() const { return samplesPerChannel() * size_t(m_channels); }

    // The sampleCount() interleaved samples of this frame.
    std::span<int16_t> samples() { return {m_data.data(), sampleCount()}; }
    std::span<const int16_t> samples() const { return {m_data.data(), sampleCount()}; }

    uint32_t ssrc() const { return m_ssrc; }
    void setSsrc(uint32_t ssrc) { m_ssrc = ssrc; }
    uint32_t timestamp() const { return m_timestamp; }
    void setTimestamp(uint32_t timestamp) { m_timestamp = timestamp; }

private:
    int m_sampleRate = kMaxSampleRate;
    int m_channels = 1;
    uint32_t m_ssrc = 0;
    uint32_t m_timestamp = 0;
    std::array<int16_t, kMaxSamples> m_data{};
};

} // namespace Media::Audio
