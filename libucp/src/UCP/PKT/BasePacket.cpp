#include "UCP/PKT/BasePacket.h"

#include "Exception.h"
#include "Log/Log.h"

namespace UCP::PKT {

BasePacket::BasePacket(uint32_t type, uint32_t fixedSize, uint32_t extraCapacity) : Protocols::CountedPacket(0)
{
    const uint64_t used = uint64_t(kHeaderSize) + fixedSize;
    const uint64_t cap = used + extraCapacity;
    if (cap > 0xFFFFFFFFu)
        throwExceptionf("UCP packet of type %u too large (%llu bytes)", type, static_cast<unsigned long long>(cap));
    reserve(static_cast<uint32_t>(cap));
    usedSize = static_cast<uint32_t>(used);
    std::memset(data(), 0, usedSize);
    put32(data(), usedSize);
    put32(data() + 8, type);
    LOG_MA2("UCP::PKT::BasePacket[%p]::BasePacket(%u:0x%x, %u, %u) >", static_cast<void*>(this), type, type, fixedSize,
            extraCapacity);
}

BasePacket::BasePacket(FromHeader, const uint8_t* header)
    : Protocols::CountedPacket(headerLength(header), header, kHeaderSize)
{
    LOG_MA2("UCP::PKT::BasePacket[%p]::BasePacket(%u:0x%x, %u) req: %u <", static_cast<void*>(this), headerType(header),
            headerType(header), headerLength(header), headerRequestId(header));
}

BasePacket::BasePacket(FromHeader, const uint8_t* header, uint32_t minCapacity) : Protocols::CountedPacket(0)
{
    const uint32_t n = headerLength(header);
    const uint32_t cap = n > minCapacity ? n : minCapacity;
    reserve(cap < kHeaderSize ? kHeaderSize : cap);
    std::memset(data(), 0, getCapacity());
    std::memcpy(data(), header, kHeaderSize);
    usedSize = n;
    LOG_MA2("UCP::PKT::BasePacket[%p]::BasePacket(%u:0x%x, %u/%u) req: %u <", static_cast<void*>(this),
            headerType(header), headerType(header), n, minCapacity, headerRequestId(header));
}

BasePacket::~BasePacket()
{
    LOG_MA2("UCP::PKT::BasePacket::~BasePacket(%p)", static_cast<void*>(this));
}

void BasePacket::checkMinimum(const uint8_t* header, uint32_t minLength, const char* format, const char* name)
{
    const uint32_t n = headerLength(header);
    if (n >= minLength) return;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if (name)
        throwExceptionf(format, name, n);
    else
        throwExceptionf(format, n);
#pragma GCC diagnostic pop
}

const uint8_t* BasePacket::at(uint32_t off, uint32_t width) const
{
    if (uint64_t(off) + width > getCapacity())
        throwExceptionf("UCP packet of type %u: field at %u (%u bytes) is past its %u bytes", type(), off, width,
                        getCapacity());
    return data() + off;
}

} // namespace UCP::PKT
