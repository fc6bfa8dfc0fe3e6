#pragma once
// ZAZ::UI::AddPhoneCallAction: the request that calls a further party into a call.
#include "ZAZ/UI/PhoneCallAction.h"

#include <string>

namespace ZAZ::UI {

class AddPhoneCallAction : public PhoneCallAction {
public:
    AddPhoneCallAction(std::string from, std::string to, uint32_t intent);

    Packet build() const override;

    std::string from;
    std::string to;
    // Set for a chat call.
    std::string ac;
    uint32_t intent = 0;
};

} // namespace ZAZ::UI
