#pragma once
// TKE::Conf::VoicePort: what the media settings and the audio preview ask of the voice and video
// engines: the device lists, the two volumes and the device-check channels with their level
// reports. The product's port is installed by the voice engine's owner; without one the lists are
// empty and no check runs. Engine thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {
class AudioCheckChannel;
} // namespace qv

namespace TKE::Conf {

struct DeviceEntry {
    std::string id;
    std::string name;

    bool operator==(const DeviceEntry&) const = default;
};

class VoicePort {
public:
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
    // A device-check channel on the VoIP service's loop; null while there is none. Its owner sets
    // the listener that receives the levels and clears it before it drops the channel.
    virtual std::shared_ptr<qv::AudioCheckChannel> createCheckChannel() = 0;
    // The channel's recording check on a device (its level until stopped), or its playout check
    // (the test sound once, its level, then finished).
    virtual void checkRecording(qv::AudioCheckChannel& channel, const std::string& deviceId) = 0;
    virtual void checkPlayout(qv::AudioCheckChannel& channel, const std::string& deviceId) = 0;
    virtual void stopCheck(qv::AudioCheckChannel& channel) = 0;
};

} // namespace TKE::Conf
