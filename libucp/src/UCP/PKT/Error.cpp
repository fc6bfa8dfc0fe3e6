#include "UCP/PKT/Error.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"

namespace UCP::PKT {

Error::Error(uint32_t extraCapacity) : KVPacket(kType, kFixedSize, extraCapacity) {}

Error::Error(uint32_t code, Utils::StrSlice text)
    : KVPacket(kType, kFixedSize, 16 + static_cast<uint32_t>(text.len > 0 ? text.len : 0))
{
    addU32(1, code);
    addString(2, text);
}

Error::Error(FromHeader, const uint8_t* header) : KVPacket(fromHeader, header, kFixedSize) {}

BasePacket* Error::create(const uint8_t* header)
{
    checkMinimum(header, kMinLength, "Too small %s packet(%u bytes)", "Error");
    return new Error(fromHeader, header);
}

Error::Info Error::read() const
{
    Info r;
    for (KVCursor c(*this); c.hasEntry(); c.next()) {
        switch (c.id()) {
        case 1: r.code = c.getU32(); break;
        case 2: c.copyString(r.text); break;
        default: LOG_PNC("Ignore KV Entry 0x%08X in error packet", c.key());
        }
    }
    return r;
}

} // namespace UCP::PKT
