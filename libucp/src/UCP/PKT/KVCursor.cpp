#include "UCP/PKT/KVCursor.h"

#include "Exception.h"
#include "UCP/PKT/KVPacket.h"

#include <cstring>

namespace UCP::PKT {

namespace {

uint32_t load32(const uint8_t* p) noexcept
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

KVCursor::KVCursor(const KVPacket& packet) noexcept
{
    const uint32_t off = packet.entryOffset();
    const uint32_t n = packet.size();
    if (n > off) {
        m_ptr = packet.data() + off;
        m_left = n - off;
    }
}

uint32_t KVCursor::key() const
{
    if (m_left < 4) throwExceptionf("Bad entry in KVPacket, remain size is %u (less then 4 bytes)", m_left);
    return load32(m_ptr);
}

uint64_t KVCursor::entrySize() const
{
    const uint32_t k = key();
    switch (k >> 24) {
    case KVPacket::Group: return 4;
    case KVPacket::ShortString:
        if (m_left < 5)
            throwExceptionf("Bad entry in KVPacket, too small bytes for String %u (less then 5 bytes)", m_left);
        return 5 + uint64_t(m_ptr[4]);
    case KVPacket::LongString:
        if (m_left < 8)
            throwExceptionf("Bad entry in KVPacket, too small bytes for String %u (less then 5 bytes)", m_left);
        return 8 + uint64_t(load32(m_ptr + 4));
    case KVPacket::U32:
    case KVPacket::S32: return 8;
    case KVPacket::U64:
    case KVPacket::S64: return 12;
    case KVPacket::ChatId: return 20;
    case KVPacket::Pair: return 16;
    default: throwExceptionf("Bad entry in KVPacket unknown type for key 0x%08X", k);
    }
}

void KVCursor::check() const
{
    const uint64_t n = entrySize();
    if (n > m_left)
        throwExceptionf("Bad entry in KVPacket for key 0x%08X, remain size is %u but need %llu", key(), m_left,
                        static_cast<unsigned long long>(n));
}

bool KVCursor::hasEntry() const
{
    if (m_left == 0) return false;
    check();
    return true;
}

void KVCursor::skip()
{
    const uint64_t n = entrySize();
    if (n >= m_left) {
        m_ptr += m_left;
        m_left = 0;
    } else {
        m_ptr += n;
        m_left -= static_cast<uint32_t>(n);
    }
}

void KVCursor::next()
{
    if (m_left) skip();
}

void KVCursor::nextSibling()
{
    if (!m_left) return;
    if (!isGroupOpen()) {
        skip();
        return;
    }
    skip();
    uint32_t depth = 1;
    while (m_left && depth) {
        check();
        if (isGroupOpen())
            ++depth;
        else if (isGroupClose())
            --depth;
        skip();
    }
    if (m_left) check();
}

void KVCursor::need(uint32_t type, const char* name) const
{
    const uint32_t k = key();
    if ((k >> 24) != type) throwExceptionf("KV Entry 0x%08X type mismatch, need %s", k, name);
    check();
}

uint32_t KVCursor::getU32() const
{
    need(KVPacket::U32, "U32");
    return load32(m_ptr + 4);
}

int32_t KVCursor::getS32() const
{
    need(KVPacket::S32, "S32");
    return static_cast<int32_t>(load32(m_ptr + 4));
}

uint64_t KVCursor::getU64() const
{
    need(KVPacket::U64, "U64");
    uint64_t v;
    std::memcpy(&v, m_ptr + 4, 8);
    return v;
}

int64_t KVCursor::getS64() const
{
    need(KVPacket::S64, "S64");
    int64_t v;
    std::memcpy(&v, m_ptr + 4, 8);
    return v;
}

ChatID KVCursor::getChatID() const
{
    need(KVPacket::ChatId, "CHATID");
    ChatID v;
    std::memcpy(&v, m_ptr + 4, 16);
    return v;
}

Utils::StrSlice KVCursor::getString() const
{
    const uint32_t k = key();
    const uint32_t t = k >> 24;
    if (t != KVPacket::ShortString && t != KVPacket::LongString)
        throwExceptionf("KV Entry 0x%08X type mismatch, need %s", k, "String");
    check();
    if (t == KVPacket::ShortString) return Utils::StrSlice(m_ptr + 5, m_ptr[4]);
    const uint32_t n = load32(m_ptr + 4);
    if (n > 0x7FFFFFFFu) throwExceptionf("KV Entry 0x%08X string of %u bytes is too long", k, n);
    return Utils::StrSlice(m_ptr + 8, static_cast<int32_t>(n));
}

void KVCursor::copyString(std::string& out) const
{
    const Utils::StrSlice s = getString();
    out.assign(s.ptr ? s.ptr : "", static_cast<size_t>(s.len));
}

} // namespace UCP::PKT
