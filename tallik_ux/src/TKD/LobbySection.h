#pragma once
// TKD::LobbySection: the "lobby" section: start with video, mute the microphone.
#include "TKE/ConfigSection.h"

namespace TKD {

class LobbySection : public TKE::ConfigSection {
public:
    static constexpr const char* kName = "lobby";

    LobbySection() noexcept : ConfigSection(kName) {}

    void readKeys(const JSON::Object& object) override;
    void writeKeys(TKE::ConfigWriter& writer) const override;
    void copyFrom(const ConfigSection& other) override;

    bool startVideo = false;
    bool muteMic = false;
};

} // namespace TKD
