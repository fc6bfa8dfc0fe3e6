#include "UCP/PKT/PChatLaunch.h"

namespace UCP::PKT {

PChatLaunch::PChatLaunch(uint64_t peerUserId, uint32_t value) : KVPacket(kType, kFixedSize, 0)
{
    setPeerUserId(peerUserId);
    setValue(value);
    setChatIndex(0xFFFFFFFF);
}

PChatLaunch::PChatLaunch(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* PChatLaunch::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small PChatLaunch packet (%u bytes)");
    return new PChatLaunch(fromHeader, header);
}

} // namespace UCP::PKT
