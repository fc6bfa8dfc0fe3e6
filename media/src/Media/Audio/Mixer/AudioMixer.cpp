#include "Media/Audio/Mixer/AudioMixer.h"

#include <algorithm>
#include <array>

namespace Media::Audio::Mixer {

bool AudioMixer::addSource(Source* source)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const Entry& e : m_sources) {
        if (e.source == source) return false;
    }
    m_sources.push_back({source, std::make_unique<Resampler>()});
    return true;
}

void AudioMixer::removeSource(Source* source)
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::erase_if(m_sources, [source](const Entry& e) { return e.source == source; });
}

size_t AudioMixer::sourceCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_sources.size();
}

void AudioMixer::mix(Frame& out)
{
    static_cast<void>(out.reset(kMixRate, 1));
    out.setSsrc(0);
    std::array<int32_t, Frame::kMaxSamples> sum{};
    const size_t n = out.sampleCount();
    std::lock_guard<std::mutex> lock(m_lock);
    for (Entry& e : m_sources) {
        int rate = e.source->preferredSampleRate();
        if (!Frame::validFormat(rate, 1)) rate = kMixRate;
        Frame in;
        static_cast<void>(in.reset(rate, 1));
        if (e.source->getAudioFrame(rate, in) != Source::FrameKind::Normal) continue;
        Frame converted;
        static_cast<void>(converted.reset(kMixRate, 1));
        if (!e.resampler->convert(in, converted)) continue;
        auto s = converted.samples();
        for (size_t i = 0; i < n; ++i) sum[i] += s[i];
    }
    auto o = out.samples();
    for (size_t i = 0; i < n; ++i) o[i] = int16_t(std::clamp<int32_t>(sum[i], INT16_MIN, INT16_MAX));
}

} // namespace Media::Audio::Mixer
