#include "UCP/PKT/MessageUserData.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"

namespace UCP::PKT {

MessageUserData::MessageUserData(const ChatID& chat, uint32_t chatIndex, Utils::StrSlice text)
    : AMessage(kType, chat, chatIndex, static_cast<uint32_t>(text.len > 0 ? text.len : 0) + 8)
{
    if (!text.empty()) addString(17, text);
}

MessageUserData::MessageUserData(FromHeader, const uint8_t* header) : AMessage(fromHeader, header) {}

BasePacket* MessageUserData::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "MessageUserData");
    return new MessageUserData(fromHeader, header);
}

std::string MessageUserData::read() const
{
    std::string text;
    for (KVCursor c(*this); c.hasEntry(); c.next()) {
        if (c.id() == 17)
            c.copyString(text);
        else
            LOG_PNC("UCP:: skip entry 0x%08x in MessageUserData", c.key());
    }
    return text;
}

} // namespace UCP::PKT
