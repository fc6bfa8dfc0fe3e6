#include "ZAZ/UI/UpgradePhoneCallAction.h"

#include "ZAZ/UI/NetPCM.h"

namespace ZAZ::UI {

UpgradePhoneCallAction::UpgradePhoneCallAction(uint64_t meetingId)
    : PhoneCallAction("UpgradePhoneCall"), meetingId(meetingId)
{
}

PhoneCallAction::Packet UpgradePhoneCallAction::build() const
{
    return makePacket(PC_UPGRADE, m_callId, meetingId);
}

} // namespace ZAZ::UI
