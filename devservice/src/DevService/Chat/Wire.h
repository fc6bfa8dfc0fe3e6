#pragma once
// DevService::Chat::Wire: small helpers between raw packet bytes and the UCP packet classes.
#include "UCP/PKT/AMessage.h"
#include "UCP/PKT/KVPacket.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace DevService::Chat::Wire {

// Offsets of the 16-byte header.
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
inline uint32_t type(const std::string& b) { return u32At(b, 8); }
inline uint32_t flagsWord(const std::string& b) { return u32At(b, 4); }
inline uint32_t requestId(const std::string& b) { return u32At(b, 12); }

// The whole packet as bytes.
inline std::string bytesOf(const UCP::PKT::BasePacket& p)
{
    return std::string(reinterpret_cast<const char*>(p.data()), p.size());
}

// A received packet as a key/value packet whose entries start after fixedSize bytes; the fields
// past the end of a short packet read as 0. bytes must hold at least 16 + fixedSize bytes.
std::unique_ptr<UCP::PKT::KVPacket> readKV(const std::string& bytes, uint32_t fixedSize);
// A received packet of the chat-message family (at least 96 bytes).
std::unique_ptr<UCP::PKT::AMessage> readMessage(const std::string& bytes);

} // namespace DevService::Chat::Wire
