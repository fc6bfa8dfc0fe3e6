/*
 * Writes the accept command for m_callId, with the other call's id beside it. The chat entries and
 * the access text are added just when set.
 */
#include "ZAZ/UI/AcceptPhoneCallAction.h"

#include "ZAZ/UI/NetPCM.h"

namespace ZAZ::UI {

AcceptPhoneCallAction::AcceptPhoneCallAction(bool transfer, uint64_t otherCallId)
    : PhoneCallAction("AcceptPhoneCall"), otherCallId(otherCallId), transfer(transfer)
{
}

PhoneCallAction::Packet AcceptPhoneCallAction::build() const
{
    Packet p = makePacket(PC_ACCEPT, m_callId, otherCallId);
    if (transfer) p->setU16At(18, 1);
    // One half of the chat id being non-zero is enough; the user and the chat id are sent together
    // or not at all.
    if (chatId.chatId.first != 0 || chatId.chatId.second != 0) {
        p->addU64(83, chatId.user);
        p->addChatID(22, chatId.chatId);
    }
    if (!ac.empty()) p->addString(131, Utils::StrSlice(ac));
    return p;
}

} // namespace ZAZ::UI
