#pragma once
// qv::VoE::DevicesListener: told by the voice engine's device monitor that the audio device list
// changed, and of the volume (percent) of the microphone or speaker in use. Called on the voice
// engine's worker.
#include <cstdint>

namespace qv::VoE {

class DevicesListener {
public:
    virtual ~DevicesListener() = default;
    virtual void onDevicesListChanged() = 0;
    virtual void onVolumeChanged(int32_t percent, bool isRecord) = 0;
};

} // namespace qv::VoE
