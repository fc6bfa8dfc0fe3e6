#pragma once
// UCP::PKT::KVPacket: a UCP packet whose fixed part is followed by key/value entries up to the
// packet length. The writers append one entry each, in call order; KVCursor reads them.
#include "UCP/PKT/BasePacket.h"
#include "Utils/StrSlice.h"

#include <cstdint>

namespace UCP::PKT {

class KVPacket : public BasePacket {
public:
    // Entry types: bits 24-31 of a key.
    enum EntryType : uint32_t {
        Group = 0,
        ShortString = 1,
        LongString = 2,
        U32 = 3,
        S32 = 4,
        U64 = 5,
        ChatId = 6,
        Pair = 7,
        S64 = 8,
    };
    static constexpr uint32_t kMaxShortString = 254;

    static constexpr uint32_t makeKey(uint32_t id, uint32_t type) noexcept { return (id & 0xFFFFFF) | (type << 24); }

    KVPacket(uint32_t type, uint32_t fixedSize, uint32_t extraCapacity);
    KVPacket(FromHeader, const uint8_t* header, uint32_t fixedSize);
    // A received packet with at least minCapacity bytes allocated (see BasePacket).
    KVPacket(FromHeader, const uint8_t* header, uint32_t fixedSize, uint32_t minCapacity);

    uint32_t entryOffset() const noexcept { return m_entryOffset; }

    // Writers.
    void beginGroup(uint32_t id);
    void endGroup();
    void addString(uint32_t id, const void* bytes, uint32_t n);
    void addString(uint32_t id, Utils::StrSlice s)
    {
        addString(id, s.ptr, s.len > 0 ? static_cast<uint32_t>(s.len) : 0);
    }
    // Writes the key and length of an n-byte string and returns where its n bytes go; the
    // caller fills them before the next write (which may move the buffer).
    uint8_t* reserveString(uint32_t id, uint32_t n);
    void addU32(uint32_t id, uint32_t v);
    void addS32(uint32_t id, int32_t v);
    void addU64(uint32_t id, uint64_t v);
    void addChatID(uint32_t id, const ChatID& v);
    void addPair(uint32_t id, uint32_t u, uint64_t v);

    // Lookups over every entry, group contents included. Both throw on a malformed entry.
    // The first string (type 1 or 2) with this id; a null slice when there is none.
    Utils::StrSlice getString(uint32_t id) const;
    // The first U64 with this id; def when there is none.
    uint64_t getU64(uint32_t id, uint64_t def) const;

private:
    // Grows the packet by n bytes and returns where they start.
    uint8_t* appendRaw(uint64_t n);
    uint8_t* appendKey(uint32_t key, uint64_t valueSize);

    uint32_t m_entryOffset;
};

} // namespace UCP::PKT
