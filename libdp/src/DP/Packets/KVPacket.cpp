/*
 * Reads and builds the key/value area behind a packet's fixed part. For reading, the iterator
 * steps from entry to entry, and valueSize() alone knows how long each kind of value is and checks
 * it against the bytes left; stepping and the typed getters both rely on it. Verification is a
 * walk to the end, so a malformed entry surfaces as an exception. For building, the add functions
 * pack kind and name into one key and pass the value to appendEntry(), which grows the packet
 * within the frame limit.
 */
#include "DP/Packets/KVPacket.h"

#include "Exception.h"

namespace DP::Packets {

namespace {

uint32_t rd32(const uint8_t* p)
{
    // Entries follow one another without padding, so a value can start at any address; copying
    // avoids a misaligned load.
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

// A packet that ends at or before the fixed part gives an empty area instead of a wrapped-around
// size. The iterator points into the packet's buffer and owns nothing, so the packet has to
// outlive it.
KVPacket::Iterator::Iterator(const KVPacket& packet)
    : m_pos(packet.data() + packet.m_kvOffset),
      m_size(packet.size() > packet.m_kvOffset ? packet.size() - packet.m_kvOffset : 0)
{}

bool KVPacket::Iterator::next()
{
    if (m_first)
        m_first = false;
    else
        nextPair();
    // This promises one remaining byte, not a whole key; key(), name() and nextPair() each make
    // their own four-byte check.
    return m_size > 0;
}

uint32_t KVPacket::Iterator::valueSize(uint32_t k) const
{
    const uint8_t* v = m_pos + 4;
    // Needs m_size >= 4, or the subtraction wraps. The getters ensure it by calling key() first,
    // nextPair() by its own test.
    const uint32_t r = m_size - 4;
    switch (k >> 24) {
    case KVT_CSTRING: {
        // The terminator must lie inside the area and counts towards the length: "ab" takes 3
        // bytes.
        const void* end = r ? std::memchr(v, 0, r) : nullptr;
        if (!end) throwExceptionf("KVPacket::Iterator::testCString() can't found end of CString for 0x%08X", k);
        return static_cast<uint32_t>(static_cast<const uint8_t*>(end) - v) + 1;
    }
    case KVT_UINT32:
        if (r < 4)
            throwExceptionf("KVPacket::Iterator::nextPair() data for 0x%08X (UINT32) less then 4 bytes %u", k, r);
        return 4;
    case KVT_UINT16:
        if (r < 2)
            throwExceptionf("KVPacket::Iterator::nextPair() data for 0x%08X (UINT16) less then 2 bytes %u", k, r);
        return 2;
    case KVT_SNM_ENTRY:
        if (r < 16)
            throwExceptionf("KVPacket::Iterator::nextPair() data for 0x%08X (SNM_ENTRY) less then %i bytes %u", k, 16,
                            r);
        return 16;
    case KVT_HWADDR:
        if (r < 6)
            throwExceptionf("KVPacket::Iterator::nextPair() data for 0x%08X (HWADDR) less then %u bytes %u", k, 6u, r);
        return 6;
    case KVT_BIN: {
        if (r < 4)
            throwExceptionf(
                "KVPacket::Iterator::nextPair() data for 0x%08X (BIN) less then size prefix length (4 bytes) - %u", k,
                r);
        const uint32_t n = rd32(v);
        // Compared with r - 4 because 4 + n could wrap: n = 0xFFFFFFFE would give 2 and pass as a
        // tiny value.
        if (n > r - 4)
            throwExceptionf("KVPacket::Iterator::nextPair() data for 0x%08X (BIN) less then %u bytes - %u", k, n,
                            r - 4);
        return 4 + n;
    }
    // Without a known length there is no way to find the next entry, so an unknown kind ends the
    // walk instead of being skipped.
    default: throwExceptionf("KVPacket::Iterator::nextPair() unknown KV Type 0x%08X", k);
    }
}

void KVPacket::Iterator::nextPair()
{
    if (m_size == 0) return;
    if (m_size < 4) throwExceptionf("KVPacket::Iterator::nextPair() remain size is %u (less then 4 bytes)", m_size);
    // A UINT16 entry advances 4 + 2 = 6 bytes, a BIN entry with 10 bytes of payload 4 + 4 + 10 =
    // 18. valueSize() has checked that the value fits, so m_size cannot wrap below zero.
    const uint32_t n = 4 + valueSize(rd32(m_pos));
    m_pos += n;
    m_size -= n;
}

uint32_t KVPacket::Iterator::key() const
{
    if (m_size < 4)
        throwExceptionf("KVPacket::Iterator::type() - try access to out of range element (m_size=%u)", m_size);
    return rd32(m_pos);
}

uint32_t KVPacket::Iterator::name() const
{
    if (m_size < 4)
        throwExceptionf("KVPacket::Iterator::name() - try access to out of range element (m_size=%u)", m_size);
    return rd32(m_pos) & kNameMask;
}

uint32_t KVPacket::Iterator::type() const
{
    return key() >> 24;
}

const char* KVPacket::Iterator::getCStr() const
{
    const uint32_t k = key();
    if ((k >> 24) != KVT_CSTRING)
        throwExceptionf("KVPacket::Iterator::getCStr() - current element (0x%08X) is not a CString", k);
    // Called only for its exception: the entry under the cursor is not measured until nextPair()
    // steps over it, so each getter checks the length itself. The returned pointer leads into the
    // packet.
    valueSize(k);
    return reinterpret_cast<const char*>(m_pos + 4);
}

uint32_t KVPacket::Iterator::getUInt32() const
{
    const uint32_t k = key();
    if ((k >> 24) != KVT_UINT32)
        throwExceptionf("KVPacket::Iterator::getUInt32() - current element (0x%08X) is not a UINT32", k);
    valueSize(k);
    return rd32(m_pos + 4);
}

uint16_t KVPacket::Iterator::getUInt16() const
{
    const uint32_t k = key();
    if ((k >> 24) != KVT_UINT16)
        throwExceptionf("KVPacket::Iterator::getUInt16() - current element (0x%08X) is not a UINT16", k);
    valueSize(k);
    uint16_t v;
    std::memcpy(&v, m_pos + 4, 2);
    return v;
}

SNMEntry KVPacket::Iterator::getSNMEntry() const
{
    const uint32_t k = key();
    if ((k >> 24) != KVT_SNM_ENTRY)
        throwExceptionf("KVPacket::Iterator::getSNMEntry() - current element (0x%08X) is not a SNM_ENTRY", k);
    valueSize(k);
    SNMEntry e;
    e.ln = rd32(m_pos + 4);
    e.sn = rd32(m_pos + 8);
    e.level = rd32(m_pos + 12);
    e.delay = rd32(m_pos + 16);
    return e;
}

HWAddr KVPacket::Iterator::getHWAddr() const
{
    const uint32_t k = key();
    if ((k >> 24) != KVT_HWADDR)
        throwExceptionf("KVPacket::Iterator::getHWAddr() - current element (0x%08X) is not a KVT_HWADDR", k);
    valueSize(k);
    HWAddr a;
    std::memcpy(a.bytes, m_pos + 4, 6);
    return a;
}

void KVPacket::Iterator::getBinary(uint32_t& size, const uint8_t*& bytes) const
{
    const uint32_t k = key();
    if ((k >> 24) != KVT_BIN)
        throwExceptionf("KVPacket::Iterator::getBinary() - current element (0x%08X) is not a KVT_BIN", k);
    valueSize(k);
    // The length prefix follows the key, and the payload follows the prefix. No copy is made, so
    // bytes is usable only while the packet's buffer is.
    size = rd32(m_pos + 4);
    bytes = m_pos + 8;
}

KVPacket::KVPacket(uint32_t type, uint32_t bodySize, uint32_t fixedSize)
    : BasePacket(type, bodySize, fixedSize), m_kvOffset(kHeaderSize + fixedSize)
{}

void KVPacket::verifyPacket() const
{
    BasePacket::verifyPacket();
    // An entry is checked when next() steps over it, so the loop must run until next() returns
    // false for the last entry to be covered.
    Iterator it(*this);
    while (it.next()) {}
}

void KVPacket::appendEntry(uint32_t key, const void* value, uint32_t n)
{
    const uint32_t at = size();
    // Summed in 64 bits so that a huge n reaches the limit check instead of wrapping to a small
    // size.
    const uint64_t end = uint64_t(at) + 4 + n;
    if (end > kFrameLimit)
        throwExceptionf("KVPacket::appendEntry() - packet %u would grow to %llu bytes", type(),
                        (unsigned long long)end);
    resize(static_cast<uint32_t>(end));
    // The entry goes where the packet ended before the resize; data() is fetched again afterwards,
    // so nothing depends on the buffer staying in place.
    put32(data() + at, key);
    if (n) std::memcpy(data() + at + 4, value, n);
}

void KVPacket::addCStr(uint32_t name, const char* text)
{
    // The shift binds tighter than the |, so name 16 becomes key 0x01000010. The terminator is
    // stored too, since the reader finds the end of the string by it.
    appendEntry((name & kNameMask) | KVT_CSTRING << 24, text, static_cast<uint32_t>(std::strlen(text)) + 1);
}

void KVPacket::addUInt32(uint32_t name, uint32_t value)
{
    appendEntry((name & kNameMask) | KVT_UINT32 << 24, &value, 4);
}

void KVPacket::addUInt16(uint32_t name, uint16_t value)
{
    appendEntry((name & kNameMask) | KVT_UINT16 << 24, &value, 2);
}

void KVPacket::addSNMEntry(uint32_t name, const SNMEntry& e)
{
    // The array sets the order that getSNMEntry() reads back, whatever the layout of the struct.
    uint32_t v[4] = {e.ln, e.sn, e.level, e.delay};
    appendEntry((name & kNameMask) | KVT_SNM_ENTRY << 24, v, 16);
}

void KVPacket::addHWAddr(uint32_t name, const HWAddr& a)
{
    appendEntry((name & kNameMask) | KVT_HWADDR << 24, a.bytes, 6);
}

void KVPacket::addBinary(uint32_t name, uint32_t n, const void* bytes)
{
    if (n > kFrameLimit) throwExceptionf("KVPacket::addBinary() - %u bytes do not fit a frame", n);
    const uint32_t at = size();
    // The length prefix goes in as an ordinary 4-byte value and the payload is appended behind it.
    // With n = 0 the prefix alone is a complete entry.
    appendEntry((name & kNameMask) | KVT_BIN << 24, &n, 4);
    if (n) {
        const uint64_t end = uint64_t(size()) + n;
        if (end > kFrameLimit) {
            // Takes the key and prefix back out, so that a caller who catches the exception does
            // not keep an entry that announces missing bytes.
            resize(at);
            throwExceptionf("KVPacket::addBinary() - packet %u would grow to %llu bytes", type(),
                            (unsigned long long)end);
        }
        const uint32_t from = size();
        resize(static_cast<uint32_t>(end));
        std::memcpy(data() + from, bytes, n);
    }
}

const char* KVPacket::getCStr(uint32_t name, const char* def) const
{
    // Entries with the right name but another kind are passed over. The scan stops at the first
    // match, so a malformed entry throws only if it is reached before that.
    Iterator it(*this);
    while (it.next())
        if (it.type() == KVT_CSTRING && it.name() == (name & kNameMask)) return it.getCStr();
    return def;
}

uint32_t KVPacket::getUInt32(uint32_t name, uint32_t def) const
{
    Iterator it(*this);
    while (it.next())
        if (it.type() == KVT_UINT32 && it.name() == (name & kNameMask)) return it.getUInt32();
    return def;
}

} // namespace DP::Packets
