#pragma once
// TKE::NotificationsSection: the "notifications" section.
#include "TKE/ConfigSection.h"

namespace TKE {

class NotificationsSection : public ConfigSection {
public:
    static constexpr const char* kName = "notifications";

    NotificationsSection() noexcept : ConfigSection(kName) {}

    void readKeys(const JSON::Object& object) override;
    void writeKeys(ConfigWriter& writer) const override;
    void copyFrom(const ConfigSection& other) override;

    bool ring_on_incoming_call_enabled = true;
    bool chat_notifications_enabled = true;
};

} // namespace TKE
