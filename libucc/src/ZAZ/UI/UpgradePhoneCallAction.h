#pragma once
// ZAZ::UI::UpgradePhoneCallAction: the request that turns a call into a group call.
#include "ZAZ/UI/PhoneCallAction.h"

namespace ZAZ::UI {

class UpgradePhoneCallAction : public PhoneCallAction {
public:
    explicit UpgradePhoneCallAction(uint64_t meetingId);

    Packet build() const override;

    uint64_t meetingId = 0;
};

} // namespace ZAZ::UI
