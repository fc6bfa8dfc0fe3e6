#pragma once
// UCP::PKT::BasePacket: one UCP packet in one buffer: the 16-byte header, the fixed part of its
// type and, for key/value packets, the entries. The used size always equals the header's length.
// Counted (Protocols::CountedPacket), so the send queue and a pending request can hold it at
// once. Built on any thread, then touched by one thread at a time.
#include "Protocols/CountedPacket.h"
#include "UCP/ChatID.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace UCP::PKT {

static_assert(std::endian::native == std::endian::little, "UCP packets are read in place as little-endian");

// Selects the constructors of received packets (built from a 16-byte header).
struct FromHeader {
    explicit FromHeader() = default;
};
inline constexpr FromHeader fromHeader{};

class BasePacket : public Protocols::CountedPacket {
public:
    static constexpr uint32_t kHeaderSize = 16;
    static constexpr uint32_t kTypeCount = 46;

    // Bits of the header's flags word (the u32 at offset 4).
    enum Flags : uint32_t {
        Response = 0x1,
        Final = 0x2,
        History = 0x8,
        FlagMask = 0xFFFFFF,
    };

    // An outgoing packet: 16 + fixedSize bytes used (fixed part zero), room for extra more.
    BasePacket(uint32_t type, uint32_t fixedSize, uint32_t extraCapacity);
    // A received packet: header's length bytes, the 16 header bytes copied in, the rest to be read.
    BasePacket(FromHeader, const uint8_t* header);
    // As above with at least minCapacity bytes allocated; the bytes past the header are zeroed.
    BasePacket(FromHeader, const uint8_t* header, uint32_t minCapacity);
    ~BasePacket() override;

    // Header fields of a raw 16-byte header.
    static uint32_t headerLength(const uint8_t* h) noexcept { return le32(h); }
    static uint32_t headerFlags(const uint8_t* h) noexcept { return le32(h + 4) & FlagMask; }
    static uint32_t headerChannel(const uint8_t* h) noexcept { return h[7]; }
    static uint32_t headerType(const uint8_t* h) noexcept { return le32(h + 8); }
    static uint32_t headerRequestId(const uint8_t* h) noexcept { return le32(h + 12); }

    // Header fields of this packet.
    uint32_t length() const noexcept { return le32(data()); }
    uint32_t type() const noexcept { return le32(data() + 8); }
    uint32_t requestId() const noexcept { return le32(data() + 12); }
    void setRequestId(uint32_t id) noexcept { put32(data() + 12, id); }
    // The whole u32 at offset 4: flags in bits 0-23, channel in bits 24-31.
    uint32_t flagsWord() const noexcept { return le32(data() + 4); }
    void setFlagsWord(uint32_t v) noexcept { put32(data() + 4, v); }
    uint32_t flags() const noexcept { return flagsWord() & FlagMask; }
    bool hasFlag(uint32_t bits) const noexcept { return (flagsWord() & bits & FlagMask) != 0; }
    void addFlags(uint32_t bits) noexcept { setFlagsWord(flagsWord() | (bits & FlagMask)); }
    void clearFlags(uint32_t bits) noexcept { setFlagsWord(flagsWord() & ~(bits & FlagMask)); }
    uint32_t channel() const noexcept { return data()[7]; }
    // ORs the channel index into bits 24-31.
    void orChannel(uint32_t channel) noexcept { setFlagsWord(flagsWord() | (channel << 24)); }

    // Fixed-part fields by packet offset; an offset past the allocated buffer throws.
    uint8_t u8At(uint32_t off) const { return *at(off, 1); }
    uint16_t u16At(uint32_t off) const { return get<uint16_t>(off); }
    uint32_t u32At(uint32_t off) const { return get<uint32_t>(off); }
    uint64_t u64At(uint32_t off) const { return get<uint64_t>(off); }
    ChatID chatIDAt(uint32_t off) const { return get<ChatID>(off); }
    void setU8At(uint32_t off, uint8_t v) { *at(off, 1) = v; }
    void setU16At(uint32_t off, uint16_t v) { set(off, v); }
    void setU32At(uint32_t off, uint32_t v) { set(off, v); }
    void setU64At(uint32_t off, uint64_t v) { set(off, v); }
    void setChatIDAt(uint32_t off, const ChatID& v) { set(off, v); }

protected:
    // Throws the too-short text (a printf format with one %u, or "%s ... %u" when name is given)
    // when the header's length is below minLength.
    static void checkMinimum(const uint8_t* header, uint32_t minLength, const char* format, const char* name = nullptr);


private:
    const uint8_t* at(uint32_t off, uint32_t width) const;
    uint8_t* at(uint32_t off, uint32_t width) { return const_cast<uint8_t*>(std::as_const(*this).at(off, width)); }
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
        std::memcpy(at(off, sizeof(T)), &v, sizeof(T));
    }
};

// Holds one reference of a packet. adopt() takes over the creator's reference.
template <class T>
class Ptr {
public:
    Ptr() noexcept = default;
    Ptr(T* p) noexcept : m_p(p) // adds a reference
    {
        if (m_p) m_p->addRef();
    }
    Ptr(const Ptr& o) noexcept : Ptr(o.m_p) {}
    Ptr(Ptr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    ~Ptr() { reset(); }
    Ptr& operator=(Ptr o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }
    static Ptr adopt(T* p) noexcept
    {
        Ptr r;
        r.m_p = p;
        return r;
    }
    void reset() noexcept
    {
        if (m_p) std::exchange(m_p, nullptr)->release();
    }
    T* detach() noexcept { return std::exchange(m_p, nullptr); }
    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    T& operator*() const noexcept { return *m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

} // namespace UCP::PKT
