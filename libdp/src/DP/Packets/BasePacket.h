#pragma once
// DP::Packets::BasePacket: one DP frame in one buffer: the 8-byte header (u32 length, header
// included, then u32 type) and the body. The used size always equals the header's length.
// Counted (Protocols::CountedPacket), so one packet can sit in the send queues of several
// connections at once; otherwise not locked.
#include "Protocols/CountedPacket.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace DP::Packets {

static_assert(std::endian::native == std::endian::little, "DP frames are read in place as little-endian");

// Selects the constructors of received packets: the body length comes from the frame header.
struct Incoming {
    explicit Incoming() = default;
};
inline constexpr Incoming incoming{};

class BasePacket : public Protocols::CountedPacket {
public:
    static constexpr uint32_t kHeaderSize = 8;
    static constexpr uint32_t kFrameLimit = 0x80000;

    // Fixed size: the body must be exactly bodySize bytes (zeroed here).
    BasePacket(uint32_t type, uint32_t bodySize);
    // Variable size: bodySize bytes now, at least minBody accepted by verifyPacket.
    BasePacket(uint32_t type, uint32_t bodySize, uint32_t minBody);
    ~BasePacket() override;

    // Sets the used size and the header's length together.
    void resize(uint32_t n) override;
    // Throws when the frame is shorter than the header plus the minimum body.
    virtual void verifyPacket() const;

    uint32_t length() const noexcept { return le32(data()); }
    uint32_t type() const noexcept { return le32(data() + 4); }
    uint32_t bodySize() const noexcept { return size() - kHeaderSize; }
    uint32_t minBodySize() const noexcept { return m_minBody; }

    static uint32_t headerLength(const uint8_t* h) noexcept { return le32(h); }
    static uint32_t headerType(const uint8_t* h) noexcept { return le32(h + 4); }

    // Fields by frame offset; a field past the used size throws.
    uint16_t u16At(uint32_t off) const { return get<uint16_t>(off); }
    uint32_t u32At(uint32_t off) const { return get<uint32_t>(off); }
    int32_t i32At(uint32_t off) const { return get<int32_t>(off); }
    void setU16At(uint32_t off, uint16_t v) { set(off, v); }
    void setU32At(uint32_t off, uint32_t v) { set(off, v); }
    void setI32At(uint32_t off, int32_t v) { set(off, v); }

protected:
    // Bounds check of a field; returns its address.
    const uint8_t* at(uint32_t off, uint32_t width) const;

    uint32_t m_minBody;

private:
    template <class T>
    T get(uint32_t off) const
    {
        T v;
        std::memcpy(&v, at(off, sizeof(T)), sizeof(T));
        return v;
    }
    template <class T>
    void set(uint32_t off, const T& v)
    {
        std::memcpy(const_cast<uint8_t*>(at(off, sizeof(T))), &v, sizeof(T));
    }
};

} // namespace DP::Packets
