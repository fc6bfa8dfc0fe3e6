#include "UCP/PKT/ChatTransaction.h"

namespace UCP::PKT {

ChatTransaction::ChatTransaction(const ChatID& chat, uint32_t chatIndex, const ChatMessageInfo& first,
                                 const ChatMessageInfo& second)
    : AMessage(kType, chat, chatIndex, first.textLength() + second.textLength() + 244)
{
    first.write(*this);
    if (!second.text.empty() || !second.text3.empty()) {
        endGroup();
        second.writeEntries(*this);
    }
}

ChatTransaction::ChatTransaction(FromHeader, const uint8_t* header) : AMessage(fromHeader, header) {}

BasePacket* ChatTransaction::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "ChatTransaction");
    return new ChatTransaction(fromHeader, header);
}

} // namespace UCP::PKT
