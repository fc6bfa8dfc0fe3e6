#include "UCP/PKT/MessageDeliveryStatus.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"

namespace UCP::PKT {

MessageDeliveryStatus::MessageDeliveryStatus(const ChatID& chat, uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
    setChatID(chat);
}

MessageDeliveryStatus::MessageDeliveryStatus(FromHeader, const uint8_t* header)
    : KVPacket(fromHeader, header, kFixedSize)
{}

BasePacket* MessageDeliveryStatus::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small MessageDeliveryStatus packet (%u bytes)");
    return new MessageDeliveryStatus(fromHeader, header);
}

MessageDeliveryStatus::Texts MessageDeliveryStatus::read() const
{
    Texts r;
    for (KVCursor c(*this); c.hasEntry(); c.next()) {
        switch (c.id()) {
        case 69: c.copyString(r.five); break;
        case 70: c.copyString(r.six); break;
        default: LOG_PNC("Unknown entry 0x%08x in MDS", c.key());
        }
    }
    return r;
}

} // namespace UCP::PKT
