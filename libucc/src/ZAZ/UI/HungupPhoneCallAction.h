#pragma once
// ZAZ::UI::HungupPhoneCallAction: the request that hangs a call up.
#include "ZAZ/UI/PhoneCallAction.h"

namespace ZAZ::UI {

class HungupPhoneCallAction : public PhoneCallAction {
public:
    HungupPhoneCallAction();

    Packet build() const override;
};

} // namespace ZAZ::UI
