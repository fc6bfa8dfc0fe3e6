#include "UCP/PKT/PersonalNotification.h"

namespace UCP::PKT {

PersonalNotification::PersonalNotification(uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity) {}

PersonalNotification::PersonalNotification(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize)
{}

BasePacket* PersonalNotification::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "PersonalNotification");
    return new PersonalNotification(fromHeader, header);
}

} // namespace UCP::PKT
