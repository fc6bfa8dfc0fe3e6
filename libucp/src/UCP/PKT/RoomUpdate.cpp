#include "UCP/PKT/RoomUpdate.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"

namespace UCP::PKT {

RoomUpdate::RoomUpdate(const ChatID& chat, uint32_t chatIndex, uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
    setChatID(chat);
    setChatIndex(chatIndex);
}

RoomUpdate::RoomUpdate(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* RoomUpdate::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small RoomUpdate packet (%u bytes)");
    return new RoomUpdate(fromHeader, header);
}

RoomUpdate::Texts RoomUpdate::read() const
{
    Texts r;
    for (KVCursor c(*this); c.hasEntry(); c.next()) {
        switch (c.id()) {
        case 14: c.copyString(r.subject); break;
        case 64: c.copyString(r.info); break;
        default: LOG_PNC("Ignore KV Entry 0x%08X in RoomUpdate packet", c.key());
        }
    }
    return r;
}

} // namespace UCP::PKT
