#pragma once
// TKD::UISection: the "ui" section: three call-button texts, the splitter positions and the
// invite tab.
#include "TKE/ConfigSection.h"

#include <cstdint>
#include <string>

namespace TKD {

class UISection : public TKE::ConfigSection {
public:
    static constexpr const char* kName = "ui";

    UISection() noexcept : ConfigSection(kName) {}

    void readKeys(const JSON::Object& object) override;
    void writeKeys(TKE::ConfigWriter& writer) const override;
    void copyFrom(const ConfigSection& other) override;

    std::string button3;
    std::string button4;
    std::string button5;
    uint32_t homeTab = 0;
    uint32_t phoneTab = 0;
    uint32_t contactsTab = 0;
    uint32_t chatTab = 0;
    uint32_t groupTab = 0;
    uint32_t confAttendee = 0;
    uint32_t inviteTab = 0;
};

} // namespace TKD
