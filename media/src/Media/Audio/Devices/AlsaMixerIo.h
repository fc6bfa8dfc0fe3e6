#pragma once
// Media::Audio::Devices::AlsaMixerIo: the ALSA simple-mixer calls the device module makes, so that
// a scripted mixer can stand behind them. machine() goes to libasound and opens the mixer device
// ("hw:CARD=x", "default") for each call. Thread-safe.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Media::Audio::Devices {

class AlsaMixerIo {
public:
    struct Range {
        long min = 0, max = 0;
    };

    virtual ~AlsaMixerIo() = default;

    // The simple elements with a volume of that direction, in the mixer's order; empty when the
    // mixer does not open.
    virtual std::vector<std::string> elements(const std::string& device, bool playback) = 0;
    virtual std::optional<Range> range(const std::string& device, const std::string& element, bool playback) = 0;
    // The first channel's volume.
    virtual std::optional<long> volume(const std::string& device, const std::string& element, bool playback) = 0;
    // Every channel's volume.
    virtual bool setVolume(const std::string& device, const std::string& element, bool playback, long value) = 0;

    static std::shared_ptr<AlsaMixerIo> machine();
};

} // namespace Media::Audio::Devices
