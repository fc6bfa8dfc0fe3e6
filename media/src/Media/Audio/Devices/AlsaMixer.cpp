#include "Media/Audio/Devices/AlsaMixer.h"

#include "Media/Audio/Devices/AudioDeviceModule.h"

#include <algorithm>
#include <cctype>

namespace Media::Audio::Devices {

namespace {

constexpr const char* kPlayback[] = {"Master", "PCM", "Speaker", "Headphone"};
constexpr const char* kCapture[] = {"Capture", "Mic", "Internal Mic"};

} // namespace

std::string AlsaMixer::deviceOf(const std::string& pcm)
{
    if (const size_t at = pcm.find("CARD="); at != std::string::npos) {
        const size_t from = at + 5;
        const std::string card = pcm.substr(from, pcm.find(',', from) - from);
        return card.empty() ? std::string() : "hw:CARD=" + card;
    }
    for (const char* prefix : {"hw:", "plughw:"}) {
        const std::string p(prefix);
        if (pcm.compare(0, p.size(), p) != 0) continue;
        const std::string rest = pcm.substr(p.size());
        const std::string card = rest.substr(0, rest.find(','));
        const bool digits = !card.empty() &&
                            std::all_of(card.begin(), card.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
        return digits ? "hw:" + card : std::string();
    }
    if (pcm == "default" || pcm == "sysdefault") return "default";
    return {};
}

std::optional<AlsaMixer::Control> AlsaMixer::control(const std::string& pcm, bool playback) const
{
    const std::string device = deviceOf(pcm);
    if (device.empty()) return std::nullopt;
    const std::vector<std::string> elements = m_io->elements(device, playback);
    if (elements.empty()) return std::nullopt;
    auto pick = [&](const auto& names) {
        for (const char* name : names)
            if (std::find(elements.begin(), elements.end(), name) != elements.end()) return std::string(name);
        return elements.front();
    };
    const std::string element = playback ? pick(kPlayback) : pick(kCapture);
    const auto range = m_io->range(device, element, playback);
    if (!range || range->max <= range->min) return std::nullopt;
    return Control{device, element, *range};
}

int32_t AlsaMixer::volume(const std::string& pcm, bool playback, uint32_t& volume) const
{
    volume = 0;
    const auto c = control(pcm, playback);
    if (!c) return -1;
    const auto raw = m_io->volume(c->device, c->element, playback);
    if (!raw) return -1;
    const long span = c->range.max - c->range.min;
    const long v = std::clamp(*raw, c->range.min, c->range.max) - c->range.min;
    volume = uint32_t((v * long(AudioDeviceModule::kMaxVolume) + span / 2) / span);
    return 0;
}

int32_t AlsaMixer::setVolume(const std::string& pcm, bool playback, uint32_t volume) const
{
    if (volume > AudioDeviceModule::kMaxVolume) return -1;
    const auto c = control(pcm, playback);
    if (!c) return -1;
    const long span = c->range.max - c->range.min;
    const long kMax = long(AudioDeviceModule::kMaxVolume);
    const long raw = c->range.min + (long(volume) * span + kMax / 2) / kMax;
    return m_io->setVolume(c->device, c->element, playback, raw) ? 0 : -1;
}

} // namespace Media::Audio::Devices
