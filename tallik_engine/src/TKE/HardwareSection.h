#pragma once
// TKE::HardwareSection: the "hardware" section: selected devices and audio/video effects.
#include "TKE/ConfigSection.h"

#include <string>

namespace TKE {

class HardwareSection : public ConfigSection {
public:
    static constexpr const char* kName = "hardware";

    HardwareSection() noexcept : ConfigSection(kName) {}

    void readKeys(const JSON::Object& object) override;
    void writeKeys(ConfigWriter& writer) const override;
    void copyFrom(const ConfigSection& other) override;

    std::string audio_input_device;
    std::string audio_output_device;
    std::string video_input_device;
    std::string virtual_background_effect;
    bool noise_reduction = true;
};

} // namespace TKE
