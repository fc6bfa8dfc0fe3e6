#pragma once
// TKE::Conf::VoicePort: what the media settings and the audio preview ask of the voice and video
// engines: the device lists, the two volumes and the device-check channels with their level
// reports. The product's port is installed by the voice engine's owner; without one the lists are
// empty and the levels stay 0. Engine thread; level and end callbacks may come from any thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TKE::Conf {

struct DeviceEntry {
    std::string id;
    std::string name;

    bool operator==(const DeviceEntry&) const = default;
};

class VoicePort {
public:
    using Level = std::function<void(uint32_t level)>; // 0..9
    using Ended = std::function<void()>;

    virtual ~VoicePort() = default;
    // In the engines' order: the system's default communications device first.
    virtual std::vector<DeviceEntry> recordingDevices() = 0;
    virtual std::vector<DeviceEntry> playoutDevices() = 0;
    virtual std::vector<DeviceEntry> videoDevices() = 0;
    // 0..255.
    virtual void setMicVolume(uint32_t volume) = 0;
    virtual void setSpeakerVolume(uint32_t volume) = 0;
    // Makes a device the voice engine's current microphone or speaker (every channel switches to
    // it); followsDefault: it stands for the system default. Nothing without a voice engine.
    virtual void selectRecordingDevice(const std::string& /*deviceId*/, bool /*followsDefault*/) {}
    virtual void selectPlayoutDevice(const std::string& /*deviceId*/, bool /*followsDefault*/) {}
    // The microphone check on a device, reporting its level until stopped.
    virtual void startMicCheck(const std::string& deviceId, Level level) = 0;
    virtual void stopMicCheck() = 0;
    // Plays file once on a device, reporting its level, then ended.
    virtual void startPlayoutCheck(const std::string& deviceId, const std::string& file, Level level, Ended ended) = 0;
    virtual void stopPlayoutCheck() = 0;
};

} // namespace TKE::Conf
