#pragma once
// TKE::Conf::VoEPort: the voice and sound ports over the process-wide voice engine (qv::VoE): its
// device lists and volumes, its device checks (one qv::AudioCheckChannel per check, on the VoIP
// service's loop) and its file players on the media settings' effective output. Answers nothing
// while the voice engine does not exist. Engine thread; the check reports come from the VoIP
// service's loop and only store levels through the callbacks.
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/VoicePort.h"

#include <memory>

namespace qv {
class AudioCheckChannel;
} // namespace qv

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
    void startMicCheck(const std::string& deviceId, Level level) override;
    void stopMicCheck() override;
    void startPlayoutCheck(const std::string& deviceId, const std::string& file, Level level, Ended ended) override;
    void stopPlayoutCheck() override;

    uint32_t playFile(const std::string& file, bool loop, float volume) override;
    void stopPlayer(uint32_t playerId) override;

private:
    struct Check;
    std::shared_ptr<Check> start(const std::string& deviceId, bool playout, Level level, Ended ended);

    std::shared_ptr<Check> m_mic;
    std::shared_ptr<Check> m_playout;
};

} // namespace TKE::Conf
