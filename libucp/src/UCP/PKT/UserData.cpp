#include "UCP/PKT/UserData.h"

#include <cstring>

namespace UCP::PKT {

UserData::UserData(uint32_t refId, uint64_t value, uint32_t payloadLength, const void* payload)
    : BasePacket(kType, kFixedSize, payloadLength)
{
    setRefId(refId);
    setValue(value);
    resize(usedSize + payloadLength);
    put32(data(), usedSize);
    if (payloadLength) std::memcpy(data() + kPayloadOffset, payload, payloadLength);
}

UserData::UserData(FromHeader, const uint8_t* header) : BasePacket(fromHeader, header) {}

BasePacket* UserData::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "UserData");
    return new UserData(fromHeader, header);
}

} // namespace UCP::PKT
