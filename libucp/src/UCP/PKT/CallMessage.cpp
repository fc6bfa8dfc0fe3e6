#include "UCP/PKT/CallMessage.h"

namespace UCP::PKT {

CallMessage::CallMessage(uint16_t command, uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity)
{
    setCommand(command);
}

CallMessage::CallMessage(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* CallMessage::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small callmessage packet (%u bytes)");
    return new CallMessage(fromHeader, header);
}

} // namespace UCP::PKT
