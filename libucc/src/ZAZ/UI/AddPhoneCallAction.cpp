/*
 * Writes the further party as a start command that carries the id of the existing call, m_callId.
 * An intent of 0 and empty texts are left out, so the packet holds just what was given.
 */
#include "ZAZ/UI/AddPhoneCallAction.h"

#include "ZAZ/UI/NetPCM.h"

#include <utility>

namespace ZAZ::UI {

AddPhoneCallAction::AddPhoneCallAction(std::string from, std::string to, uint32_t intent)
    : PhoneCallAction("AddPhoneCall"), from(std::move(from)), to(std::move(to)), intent(intent)
{
}

PhoneCallAction::Packet AddPhoneCallAction::build() const
{
    Packet p = makePacket(PC_START, m_callId);
    if (intent) p->addU32(121, intent);
    if (!from.empty()) p->addString(120, Utils::StrSlice(from));
    if (!to.empty()) p->addString(134, Utils::StrSlice(to));
    if (!ac.empty()) p->addString(131, Utils::StrSlice(ac));
    return p;
}

} // namespace ZAZ::UI
