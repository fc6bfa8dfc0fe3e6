#include "UCP/PKT/MessageReadStatus.h"

namespace UCP::PKT {

MessageReadStatus::MessageReadStatus(const ChatID& chat, uint32_t chatIndex, uint64_t timestamp)
    : BasePacket(kType, kFixedSize, 0)
{
    setChatID(chat);
    setChatIndex(chatIndex);
    setTimestamp(timestamp);
}

MessageReadStatus::MessageReadStatus(FromHeader, const uint8_t* header) : BasePacket(fromHeader, header) {}

BasePacket* MessageReadStatus::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small MessageReadStatus packet (%u bytes)");
    return new MessageReadStatus(fromHeader, header);
}

} // namespace UCP::PKT
