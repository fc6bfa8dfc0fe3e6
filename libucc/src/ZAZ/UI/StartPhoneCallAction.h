#pragma once
// ZAZ::UI::StartPhoneCallAction: the request that starts an outgoing call. It keeps the call's record and
// number as they were when it was scheduled; the service answers with its own PC_START.
#include "ZAZ/UI/PhoneCallAction.h"
#include "ZAZ/UI/PhoneCallInfo.h"

namespace ZAZ::UI {

class StartPhoneCallAction : public PhoneCallAction {
public:
    StartPhoneCallAction();

    void schedule(PhoneCall* call, NetClient* client) override;
    Packet build() const override;
    // The record and number the request carries (schedule takes them from the call).
    void setRecord(PhoneCallInfo* record, uint32_t number);

    PhoneCallInfo::Ptr record;
    uint32_t number = 0;
};

} // namespace ZAZ::UI
