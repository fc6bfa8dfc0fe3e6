#pragma once
// ZAZ::UI::DropMemberPhoneCallAction: the request that drops one member of a call.
#include "ZAZ/UI/PhoneCallAction.h"

namespace ZAZ::UI {

class DropMemberPhoneCallAction : public PhoneCallAction {
public:
    explicit DropMemberPhoneCallAction(uint64_t memberId);

    Packet build() const override;

    uint64_t memberId = 0;
};

} // namespace ZAZ::UI
