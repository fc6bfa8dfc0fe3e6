#include "UCP/PKT/ContactCmd.h"

namespace UCP::PKT {

ContactCmd::ContactCmd(uint16_t command, uint64_t id, uint32_t extraCapacity)
    : KVPacket(kType, kFixedSize, extraCapacity)
{
    setCommand(command);
    setId(id);
}

ContactCmd::ContactCmd(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* ContactCmd::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "ContactCmd");
    return new ContactCmd(fromHeader, header);
}

} // namespace UCP::PKT
