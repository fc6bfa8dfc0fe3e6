#pragma once
// qv::VoE::Codec and qv::VoE::Device: an entry of the voice engine's codec list and an audio
// device (name and guid, both texts of any length; devices are found by guid, byte for byte).
#include <cstdint>
#include <string>
#include <vector>

namespace qv::VoE {

struct Codec {
    int32_t payloadType = -1;
    int32_t clockRate = 0;
    std::string name;
    int32_t channels = 0;
};

struct Device {
    std::string name;
    std::string guid;

    bool empty() const { return name.empty() && guid.empty(); }
    bool operator==(const Device&) const = default;
};

using Devices = std::vector<Device>;

// A stream statistics level 0..32767 on the scale 0..9: floor unless the fraction exceeds 0.3.
int32_t toLevel09(int level);

} // namespace qv::VoE
