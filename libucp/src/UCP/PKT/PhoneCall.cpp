#include "UCP/PKT/PhoneCall.h"

namespace UCP::PKT {

PhoneCall::PhoneCall(uint64_t id, uint16_t command, uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity)
{
    setCommand(command);
    setCallId(id);
}

PhoneCall::PhoneCall(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* PhoneCall::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small PhoneCall packet (%u bytes)");
    return new PhoneCall(fromHeader, header);
}

} // namespace UCP::PKT
