#include "ZAZ/UI/TransferPhoneCallAction.h"

#include "ZAZ/UI/NetPCM.h"

#include <utility>

namespace ZAZ::UI {

TransferPhoneCallAction::TransferPhoneCallAction(uint64_t targetCallId, std::string number)
    : PhoneCallAction("TransferPhoneCall"), targetCallId(targetCallId), number(std::move(number))
{
}

PhoneCallAction::Packet TransferPhoneCallAction::build() const
{
    Packet p = makePacket(PC_TRANSFER, m_callId);
    if (targetCallId) p->addU64(37, targetCallId);
    if (!number.empty()) p->addString(71, Utils::StrSlice(number));
    return p;
}

} // namespace ZAZ::UI
