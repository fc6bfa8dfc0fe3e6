#pragma once
// ZAZ::UI::TransferPhoneCallAction: the request that transfers a call to another call or to a number.
#include "ZAZ/UI/PhoneCallAction.h"

#include <string>

namespace ZAZ::UI {

class TransferPhoneCallAction : public PhoneCallAction {
public:
    TransferPhoneCallAction(uint64_t targetCallId, std::string number);

    Packet build() const override;

    uint64_t targetCallId = 0;
    std::string number;
};

} // namespace ZAZ::UI
