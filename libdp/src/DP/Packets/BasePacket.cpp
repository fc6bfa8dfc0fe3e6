#include "DP/Packets/BasePacket.h"

#include "Exception.h"
#include "Log/Log.h"

namespace DP::Packets {

BasePacket::BasePacket(uint32_t type, uint32_t bodySize) : BasePacket(type, bodySize, bodySize) {}

BasePacket::BasePacket(uint32_t type, uint32_t bodySize, uint32_t minBody)
    : Protocols::CountedPacket(0), m_minBody(minBody)
{
    const uint64_t n = uint64_t(kHeaderSize) + bodySize;
    if (n > 0xFFFFFFFFu) throwExceptionf("DP packet of type %u too large (%llu bytes)", type, (unsigned long long)n);
    reserve(static_cast<uint32_t>(n));
    usedSize = static_cast<uint32_t>(n);
    std::memset(data(), 0, usedSize);
    put32(data(), usedSize);
    put32(data() + 4, type);
}

BasePacket::~BasePacket() = default;

void BasePacket::resize(uint32_t n)
{
    if (n < kHeaderSize) n = kHeaderSize;
    Protocols::CountedPacket::resize(n);
    put32(data(), n);
}

void BasePacket::verifyPacket() const
{
    if (size() < uint64_t(m_minBody) + kHeaderSize)
        throwExceptionf("BasePacket verification failed for packet %u. Packet body size is %u, but must be %u or more.",
                        type(), bodySize(), m_minBody);
}

const uint8_t* BasePacket::at(uint32_t off, uint32_t width) const
{
    if (uint64_t(off) + width > size())
        throwExceptionf("DP packet of type %u: field at %u (%u bytes) is past its %u bytes", type(), off, width,
                        size());
    return data() + off;
}

} // namespace DP::Packets
