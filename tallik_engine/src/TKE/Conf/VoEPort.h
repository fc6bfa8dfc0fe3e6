#pragma once
// TKE::Conf::VoEPort: the voice and sound ports over the process-wide voice engine (qv::VoE): its
// device lists and volumes, its device-check channels (qv::AudioCheckChannel, on the VoIP
// service's loop, whose reports reach the listener their owner set) and its file players on the
// media settings' effective output. Answers nothing while the voice engine does not exist. Engine
// thread.
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/VoicePort.h"

namespace TKE::Conf {

class VoEPort : public VoicePort, public SoundPort {
public:
    VoEPort();
    ~VoEPort() override;

    std::vector<DeviceEntry> recordingDevices() override;
    std::vector<DeviceEntry> playoutDevices() override;
    // The video engine's cameras by unique id (none while it does not run).
    std::vector<DeviceEntry> videoDevices() override;
    void setMicVolume(uint32_t volume) override;
    void setSpeakerVolume(uint32_t volume) override;
    void selectRecordingDevice(const std::string& deviceId, bool followsDefault) override;
    void selectPlayoutDevice(const std::string& deviceId, bool followsDefault) override;
    std::shared_ptr<qv::AudioCheckChannel> createCheckChannel() override;
    void checkRecording(qv::AudioCheckChannel& channel, const std::string& deviceId) override;
    void checkPlayout(qv::AudioCheckChannel& channel, const std::string& deviceId) override;
    void stopCheck(qv::AudioCheckChannel& channel) override;

    uint32_t playFile(const std::string& file, bool loop, float volume) override;
    void stopPlayer(uint32_t playerId) override;
};

} // namespace TKE::Conf
