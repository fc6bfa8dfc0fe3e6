#include "ZAZ/UI/HungupPhoneCallAction.h"

#include "ZAZ/UI/NetPCM.h"

namespace ZAZ::UI {

HungupPhoneCallAction::HungupPhoneCallAction() : PhoneCallAction("HungupPhoneCall") {}

PhoneCallAction::Packet HungupPhoneCallAction::build() const
{
    return makePacket(PC_HUNGUP, m_callId);
}

} // namespace ZAZ::UI
