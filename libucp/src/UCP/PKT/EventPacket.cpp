#include "UCP/PKT/EventPacket.h"

namespace UCP::PKT {

EventPacket::EventPacket(uint64_t value, uint32_t eventKind, uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
    setEventKind(eventKind);
    setValue(value);
}

EventPacket::EventPacket(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* EventPacket::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small Event packet (%u bytes)");
    return new EventPacket(fromHeader, header);
}

} // namespace UCP::PKT
