#include "ZAZ/UI/DropMemberPhoneCallAction.h"

#include "ZAZ/UI/NetPCM.h"

namespace ZAZ::UI {

DropMemberPhoneCallAction::DropMemberPhoneCallAction(uint64_t memberId)
    : PhoneCallAction("DropMember"), memberId(memberId)
{
}

PhoneCallAction::Packet DropMemberPhoneCallAction::build() const
{
    return makePacket(PC_DROP_MEMBER, m_callId, memberId);
}

} // namespace ZAZ::UI
