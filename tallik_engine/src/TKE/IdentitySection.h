#pragma once
// TKE::IdentitySection: the "identity" section: subscription, tokens, device and selections.
#include "TKE/ConfigSection.h"

#include <cstdint>
#include <string>

namespace TKE {

class IdentitySection : public ConfigSection {
public:
    static constexpr const char* kName = "identity";

    IdentitySection() noexcept : ConfigSection(kName) {}

    // The five token fields come from the nested object "access_token".
    void readKeys(const JSON::Object& object) override;
    void writeKeys(ConfigWriter& writer) const override;
    void copyFrom(const ConfigSection& other) override;
    // Every value back to its default except device_id.
    void resetKeepingDevice();

    std::string subscription_id;
    std::string ws_token;
    std::string device_id;
    std::string selected_persona;
    std::string selected_number;
    std::string access_token;
    std::string token_type;
    uint64_t expires_at = 0;
    std::string refresh_token;
    bool is_ws_token = false;
};

} // namespace TKE
