#pragma once
// DP::Packets::KVPacket: a fixed part followed by a key/value area that runs to the end of the
// frame. An entry is a u32 key (bits 24-31 the value kind, bits 0-23 the name) and its value; the
// area has no count and no terminator, and a name may repeat (lists travel that way).
#include "DP/Packets/BasePacket.h"

#include <cstdint>
#include <string>

namespace DP::Packets {

// One stream node map entry: ln is fed by sn at the given tree level with the given delay (ms).
struct SNMEntry {
    uint32_t ln = 0;
    uint32_t sn = 0;
    uint32_t level = 0;
    uint32_t delay = 0;
};

struct HWAddr {
    uint8_t bytes[6] = {};
};

class KVPacket : public BasePacket {
public:
    enum Kind : uint32_t {
        KVT_CSTRING = 1,
        KVT_UINT32 = 2,
        KVT_UINT16 = 3,
        KVT_SNM_ENTRY = 4,
        KVT_HWADDR = 5,
        KVT_BIN = 6,
    };
    static constexpr uint32_t kNameMask = 0x00FFFFFF;

    // Walks the area entry by entry. Bounds are checked at each step, so an unverified area
    // throws instead of being read past its end.
    class Iterator {
    public:
        explicit Iterator(const KVPacket& packet);
        Iterator(const uint8_t* area, uint32_t size) : m_pos(area), m_size(size) {}

        // True while standing on an entry; the first call does not advance.
        bool next();
        // Steps over the current entry (the length checks of verification).
        void nextPair();

        uint32_t name() const;
        uint32_t type() const;
        const char* getCStr() const;
        uint32_t getUInt32() const;
        uint16_t getUInt16() const;
        SNMEntry getSNMEntry() const;
        HWAddr getHWAddr() const;
        // The payload of a BIN entry.
        void getBinary(uint32_t& size, const uint8_t*& bytes) const;

    private:
        uint32_t key() const;
        // Bytes the current entry's value takes; throws when the area ends inside it.
        uint32_t valueSize(uint32_t key) const;

        const uint8_t* m_pos;
        uint32_t m_size;
        bool m_first = true;
    };

    // Received: bodySize bytes from the frame; received or built: fixedSize bytes of fixed part.
    // Built for sending: bodySize is the capacity; call cutToFixed() before appending.
    KVPacket(uint32_t type, uint32_t bodySize, uint32_t fixedSize);

    void verifyPacket() const override;

    // Drops everything after the fixed part.
    void cutToFixed() { resize(m_kvOffset); }
    uint32_t kvOffset() const noexcept { return m_kvOffset; }

    void addCStr(uint32_t name, const char* text);
    void addCStr(uint32_t name, const std::string& text) { addCStr(name, text.c_str()); }
    void addUInt32(uint32_t name, uint32_t value);
    void addUInt16(uint32_t name, uint16_t value);
    void addSNMEntry(uint32_t name, const SNMEntry& entry);
    void addHWAddr(uint32_t name, const HWAddr& addr);
    void addBinary(uint32_t name, uint32_t size, const void* bytes);

    // The first entry of the wanted kind with that name, else the default.
    const char* getCStr(uint32_t name, const char* def) const;
    uint32_t getUInt32(uint32_t name, uint32_t def) const;

private:
    void appendEntry(uint32_t key, const void* value, uint32_t n);

    uint32_t m_kvOffset;
};

} // namespace DP::Packets
