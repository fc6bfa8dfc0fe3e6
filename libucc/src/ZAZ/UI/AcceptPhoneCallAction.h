#pragma once
// ZAZ::UI::AcceptPhoneCallAction: the request that takes a call on this device, or accepts it into another call
// (a merge). Flags bit 0 asks for a transfer to this client.
#include "ZAZ/UI/PhoneCallAction.h"
#include "ZAZ/ChatID.h"

#include <string>

namespace ZAZ::UI {

class AcceptPhoneCallAction : public PhoneCallAction {
public:
    AcceptPhoneCallAction(bool transfer, uint64_t otherCallId);

    Packet build() const override;

    uint64_t otherCallId = 0;
    bool transfer = false;
    // Set by a merge into a chat call.
    ZAZ::UserChatID chatId;
    std::string ac;
};

} // namespace ZAZ::UI
