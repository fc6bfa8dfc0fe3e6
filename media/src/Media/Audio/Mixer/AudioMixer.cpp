#include "Media/Audio/Mixer/AudioMixer.h"

#include <algorithm>
#include <array>

namespace Media::Audio::Mixer {

bool AudioMixer::addSource(Source* source)
{
    Utils::MutexLock lock(m_lock);
    for (const Entry& e : m_sources) {
        if (e.source == source) return false;
    }
    m_sources.push_back({source, std::make_unique<Resampler>()});
    return true;
}

void AudioMixer::removeSource(Source* source)
{
    Utils::MutexLock lock(m_lock);
    std::erase_if(m_sources, [source](const Entry& e) { return e.source == source; });
}

size_t AudioMixer::sourceCount() const
{
    Utils::MutexLock lock(m_lock);
    return m_sources.size();
}

void AudioMixer::mix(Frame& out)
{
    Utils::MutexLock lock(m_lock);
    mixLocked(out, kMixRate);
}

void AudioMixer::mixAtSourceRate(Frame& out)
{
    Utils::MutexLock lock(m_lock);
    int wanted = 0;
    for (const Entry& e : m_sources) wanted = std::max(wanted, e.source->preferredSampleRate());
    int rate = kMixRate;
    for (int native : {8000, 16000, 32000, 48000}) {
        if (wanted <= native) {
            rate = native;
            break;
        }
    }
    mixLocked(out, wanted > 0 ? rate : kMixRate);
}

void AudioMixer::mixLocked(Frame& out, int mixRate)
{
    if (m_sources.size() == 1 && mixOneLocked(m_sources.front(), out, mixRate)) return;
    static_cast<void>(out.reset(mixRate, 1));
    out.setSsrc(0);
    std::array<int32_t, Frame::kMaxSamples> sum{};
    const size_t n = out.sampleCount();
    for (Entry& e : m_sources) {
        int rate = e.source->preferredSampleRate();
        if (!Frame::validFormat(rate, 1)) rate = mixRate;
        Frame in;
        static_cast<void>(in.reset(rate, 1));
        if (e.source->getAudioFrame(rate, in) != Source::FrameKind::Normal) continue;
        const Frame* add = &in;
        Frame converted;
        if (in.sampleRate() != mixRate || in.channels() != 1) {
            static_cast<void>(converted.reset(mixRate, 1));
            if (!e.resampler->convert(in, converted)) continue;
            add = &converted;
        }
        auto s = add->samples();
        for (size_t i = 0; i < n; ++i) sum[i] += s[i];
    }
    auto o = out.samples();
    for (size_t i = 0; i < n; ++i) o[i] = int16_t(std::clamp<int32_t>(sum[i], INT16_MIN, INT16_MAX));
}

bool AudioMixer::mixOneLocked(Entry& e, Frame& out, int mixRate)
{
    // A lone source at the mix rate is the mix: it is read straight into out, with no sum and no clamp.
    int rate = e.source->preferredSampleRate();
    if (!Frame::validFormat(rate, 1)) rate = mixRate;
    if (rate != mixRate) return false;
    const uint32_t timestamp = out.timestamp();
    static_cast<void>(out.reset(mixRate, 1));
    if (e.source->getAudioFrame(rate, out) != Source::FrameKind::Normal) {
        static_cast<void>(out.reset(mixRate, 1));
    } else if (out.sampleRate() != mixRate || out.channels() != 1) {
        const Frame in = out;
        static_cast<void>(out.reset(mixRate, 1));
        if (!e.resampler->convert(in, out)) static_cast<void>(out.reset(mixRate, 1));
    }
    out.setSsrc(0);
    out.setTimestamp(timestamp);
    return true;
}

} // namespace Media::Audio::Mixer
