#pragma once
// TKE::Conf::MediaChoice: the devices and voice processing a leg uses, as the media settings give
// them (an empty device id: the system default).
#include <string>

namespace TKE::Conf {

struct MediaChoice {
    std::string recordingDevice;
    std::string playoutDevice;
    std::string cameraId;
    std::string effect;
    bool recordingDefault = true;
    bool playoutDefault = true;
    bool noiseReduction = false;
    bool autoLevel = false;
};

} // namespace TKE::Conf
