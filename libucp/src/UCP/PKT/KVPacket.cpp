#include "UCP/PKT/KVPacket.h"

#include "Exception.h"
#include "UCP/PKT/KVCursor.h"

namespace UCP::PKT {

KVPacket::KVPacket(uint32_t type, uint32_t fixedSize, uint32_t extraCapacity)
    : BasePacket(type, fixedSize, extraCapacity), m_entryOffset(kHeaderSize + fixedSize)
{}

KVPacket::KVPacket(FromHeader, const uint8_t* header, uint32_t fixedSize)
    : BasePacket(fromHeader, header), m_entryOffset(kHeaderSize + fixedSize)
{}

KVPacket::KVPacket(FromHeader, const uint8_t* header, uint32_t fixedSize, uint32_t minCapacity)
    : BasePacket(fromHeader, header, minCapacity), m_entryOffset(kHeaderSize + fixedSize)
{}

uint8_t* KVPacket::appendRaw(uint64_t n)
{
    const uint64_t newSize = uint64_t(usedSize) + n;
    if (newSize > 0xFFFFFFFFu)
        throwExceptionf("UCP packet of type %u cannot grow to %llu bytes", type(),
                        static_cast<unsigned long long>(newSize));
    const uint32_t old = usedSize;
    if (newSize > capacity) reserve(static_cast<uint32_t>(newSize));
    usedSize = static_cast<uint32_t>(newSize);
    put32(data(), usedSize);
    return data() + old;
}

uint8_t* KVPacket::appendKey(uint32_t key, uint64_t valueSize)
{
    uint8_t* p = appendRaw(4 + valueSize);
    put32(p, key);
    return p + 4;
}

void KVPacket::beginGroup(uint32_t id)
{
    appendKey(makeKey(id, Group), 0);
}

void KVPacket::endGroup()
{
    appendKey(0, 0);
}

uint8_t* KVPacket::reserveString(uint32_t id, uint32_t n)
{
    if (n <= kMaxShortString) {
        uint8_t* p = appendKey(makeKey(id, ShortString), 1 + uint64_t(n));
        p[0] = static_cast<uint8_t>(n);
        return p + 1;
    }
    uint8_t* p = appendKey(makeKey(id, LongString), 4 + uint64_t(n));
    put32(p, n);
    return p + 4;
}

void KVPacket::addString(uint32_t id, const void* bytes, uint32_t n)
{
    uint8_t* p = reserveString(id, n);
    if (n) std::memcpy(p, bytes, n);
}

void KVPacket::addU32(uint32_t id, uint32_t v)
{
    std::memcpy(appendKey(makeKey(id, U32), 4), &v, 4);
}

void KVPacket::addS32(uint32_t id, int32_t v)
{
    std::memcpy(appendKey(makeKey(id, S32), 4), &v, 4);
}

void KVPacket::addU64(uint32_t id, uint64_t v)
{
    std::memcpy(appendKey(makeKey(id, U64), 8), &v, 8);
}

void KVPacket::addChatID(uint32_t id, const ChatID& v)
{
    std::memcpy(appendKey(makeKey(id, ChatId), 16), &v, 16);
}

void KVPacket::addPair(uint32_t id, uint32_t u, uint64_t v)
{
    uint8_t* p = appendKey(makeKey(id, Pair), 12);
    std::memcpy(p, &u, 4);
    std::memcpy(p + 4, &v, 8);
}

Utils::StrSlice KVPacket::getString(uint32_t id) const
{
    for (KVCursor c(*this); c.hasEntry(); c.next()) {
        const uint32_t t = c.entryType();
        if (c.id() == id && (t == ShortString || t == LongString)) return c.getString();
    }
    return {};
}

uint64_t KVPacket::getU64(uint32_t id, uint64_t def) const
{
    const uint32_t want = makeKey(id, U64);
    for (KVCursor c(*this); c.hasEntry(); c.next())
        if (c.key() == want) return c.getU64();
    return def;
}

} // namespace UCP::PKT
