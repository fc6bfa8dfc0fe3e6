#pragma once
// Protocols::CountedPacket: a length-prefixed packet counted by its own atomic count, so one packet
// can sit in several send queues, or in a send queue and a pending request, at once. The count
// starts at 1 (the creator's reference); release() drops one and the last one deletes the packet.
// The header readers are little-endian.
#include "Protocols/LPPacket.h"

#include <atomic>
#include <cstdint>
#include <cstring>

namespace Protocols {

class CountedPacket : public LPPacket {
public:
    using LPPacket::LPPacket;

    void addRef() noexcept { m_refs.fetch_add(1); }
    // Drops one reference; the last one deletes the packet.
    void release() override
    {
        if (m_refs.fetch_sub(1) == 1) delete this;
    }
    int32_t refCount() const noexcept { return m_refs.load(); }

protected:
    static uint32_t le32(const uint8_t* p) noexcept
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    static void put32(uint8_t* p, uint32_t v) noexcept { std::memcpy(p, &v, 4); }

private:
    std::atomic<int32_t> m_refs{1};
};

} // namespace Protocols
