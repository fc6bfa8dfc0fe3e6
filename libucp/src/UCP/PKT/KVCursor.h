#pragma once
// UCP::PKT::KVCursor: a reading position over the entries of a KVPacket: the current entry and
// the bytes left. A plain value that never owns the packet; string views point into it and stay
// valid while the packet is held. Every read is checked against the bytes left and throws
// Exception on a malformed entry.
#include "UCP/ChatID.h"
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace UCP::PKT {

class KVPacket;

class KVCursor {
public:
    KVCursor() noexcept = default;
    explicit KVCursor(const KVPacket& packet) noexcept;
    KVCursor(const KVPacket* packet) noexcept : KVCursor(*packet) {}
    // Over raw entry bytes.
    KVCursor(const uint8_t* entries, uint32_t size) noexcept : m_ptr(entries), m_left(size) {}

    // False when no byte is left; throws when the entry at the cursor is not whole.
    bool hasEntry() const;
    uint32_t key() const;
    uint32_t id() const { return key() & 0xFFFFFF; }
    uint32_t entryType() const { return key() >> 24; }
    bool isGroupOpen() const { return key() < 0x01000000 && id() != 0; }
    bool isGroupClose() const { return key() == 0; }
    // Size of the entry at the cursor, key included; throws on an unknown type or a string
    // header cut short.
    uint64_t entrySize() const;
    // Moves past the entry; a group opener alone, so the group's entries come next.
    void next();
    // Moves past the entry; past the whole group (nested groups included) on a group opener.
    void nextSibling();

    uint32_t getU32() const;
    int32_t getS32() const;
    uint64_t getU64() const;
    int64_t getS64() const;
    ChatID getChatID() const;
    Utils::StrSlice getString() const;
    void copyString(std::string& out) const;

    const uint8_t* position() const noexcept { return m_ptr; }
    uint32_t bytesLeft() const noexcept { return m_left; }

private:
    void need(uint32_t type, const char* name) const;
    void check() const;
    void skip();

    const uint8_t* m_ptr = nullptr;
    uint32_t m_left = 0;
};

} // namespace UCP::PKT
