#pragma once
// Media::Audio::Devices::AlsaMixer: the volume of an ALSA PCM through its card's mixer, on the
// device module's scale (0 to AudioDeviceModule::kMaxVolume). A PCM on card x ("CARD=x" in its
// name, or hw:N) has the mixer "hw:CARD=x" (hw:N), the default PCMs the "default" mixer; any other
// PCM (null, a plug-in without a card) has none. The element: for playback "Master", "PCM",
// "Speaker" or "Headphone", for capture "Capture", "Mic" or "Internal Mic", the first the mixer has,
// else its first element with a volume of that direction. Volumes map linearly onto the element's
// range, rounded. Stateless past its seam; any thread.

#include "Media/Audio/Devices/AlsaMixerIo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Media::Audio::Devices {

class AlsaMixer {
public:
    explicit AlsaMixer(std::shared_ptr<AlsaMixerIo> io = AlsaMixerIo::machine()) : m_io(std::move(io)) {}

    // Empty: the PCM has no mixer.
    static std::string deviceOf(const std::string& pcm);

    // -1 when the PCM has no mixer element of that direction or the mixer fails.
    int32_t volume(const std::string& pcm, bool playback, uint32_t& volume) const;
    // -1 as volume, and for a volume above the scale.
    int32_t setVolume(const std::string& pcm, bool playback, uint32_t volume) const;

private:
    struct Control {
        std::string device, element;
        AlsaMixerIo::Range range;
    };
    std::optional<Control> control(const std::string& pcm, bool playback) const;

    std::shared_ptr<AlsaMixerIo> m_io;
};

} // namespace Media::Audio::Devices
