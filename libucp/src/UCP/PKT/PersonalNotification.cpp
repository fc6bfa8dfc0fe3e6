#include "UCP/PKT/PersonalNotification.h"

namespace UCP::PKT {

PersonalNotification::PersonalNotification(uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
}

PersonalNotification::PersonalNotification(const uint8_t* header) : KVPacket(header, kFixedSize) {}

BasePacket* PersonalNotification::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "PersonalNotification");
    return new PersonalNotification(header);
}

} // namespace UCP::PKT
