#include "UCP/PKT/ClientStatus.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"

namespace UCP::PKT {

ClientStatus::ClientStatus(uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity) {}

ClientStatus::ClientStatus(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* ClientStatus::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small ClientStatus packet (%u bytes)");
    return new ClientStatus(fromHeader, header);
}

ClientStatus::Texts ClientStatus::read() const
{
    Texts r;
    for (KVCursor c(*this); c.hasEntry(); c.next()) {
        switch (c.id()) {
        case 3: c.copyString(r.typeName); break;
        case 2: c.copyString(r.text); break;
        default: LOG_PNC("Ignore KV Entry 0x%08X in ClientStatus packet", c.key());
        }
    }
    return r;
}

} // namespace UCP::PKT
