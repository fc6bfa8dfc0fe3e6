#pragma once
// DevService::Chat::Wire: small helpers between raw packet bytes and the UCP packet classes.
#include "UCP/PKT/AMessage.h"
#include "UCP/PKT/KVPacket.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace DevService::Chat::Wire {

constexpr uint32_t kHeaderSize = UCP::PKT::BasePacket::kHeaderSize;

// Fields of the header.
inline uint32_t u32At(const std::string& b, size_t off)
{
    uint32_t v = 0;
    if (off + 4 <= b.size()) std::memcpy(&v, b.data() + off, 4);
    return v;
}
inline uint64_t u64At(const std::string& b, size_t off)
{
    uint64_t v = 0;
    if (off + 8 <= b.size()) std::memcpy(&v, b.data() + off, 8);
    return v;
}
inline uint16_t u16At(const std::string& b, size_t off)
{
    uint16_t v = 0;
    if (off + 2 <= b.size()) std::memcpy(&v, b.data() + off, 2);
    return v;
}
inline uint32_t type(const std::string& b)
{
    return u32At(b, 8);
}
inline uint32_t flagsWord(const std::string& b)
{
    return u32At(b, 4);
}
inline uint32_t requestId(const std::string& b)
{
    return u32At(b, 12);
}
inline uint32_t channel(const std::string& b)
{
    return flagsWord(b) >> 24;
}

// raw (a whole packet) with its channel byte set.
std::string onChannel(std::string raw, uint32_t channel);
// raw as a response to req: response flag (and final), request id and channel of the request.
std::string asResponse(std::string raw, const std::string& req, bool final);

// The whole packet as bytes.
inline std::string bytesOf(const UCP::PKT::BasePacket& p)
{
    return std::string(reinterpret_cast<const char*>(p.data()), p.size());
}

// A received packet as a key/value packet whose entries start after fixedSize bytes; the fields
// past the end of a short packet read as 0. bytes must hold at least 16 + fixedSize bytes.
std::unique_ptr<UCP::PKT::KVPacket> readKV(const std::string& bytes, uint32_t fixedSize);
// A received packet as the libucp class P, whose minimum length bytes holds.
template <class P>
std::unique_ptr<P> readAs(const std::string& bytes)
{
    auto p = std::make_unique<P>(UCP::PKT::fromHeader, reinterpret_cast<const uint8_t*>(bytes.data()));
    std::memcpy(p->data() + 16, bytes.data() + 16, bytes.size() - 16);
    return p;
}
// A received packet of the chat-message family (at least 96 bytes).
std::unique_ptr<UCP::PKT::AMessage> readMessage(const std::string& bytes);

} // namespace DevService::Chat::Wire
